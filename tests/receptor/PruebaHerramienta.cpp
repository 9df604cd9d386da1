// gedanko-receptor as a process: a backlog that piled up while the receiver
// itself was stopped never drives, over UDP only frames with its key do,
// each answered, and never without a key; a restarted receiver draws a new
// session that a recording of the last one cannot drive; a new key for the
// operator. Its own time stamps say when the last frame it took came.
#include "AyudaTrama.h"
#include "ProcesoHijo.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <netinet/in.h>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace std::chrono_literals;

double Ahora()
{
    timespec t {};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct TLinea {
    int Avance = 0;
    int Enlace = 0;
    double Ultima = 0;
};

// gedanko-receptor, its announcement and its lines of outputs read back.
class Receptor {
public:
    explicit Receptor(std::vector<std::string> argumentos) : FProceso(RECEPTOR_RUTA, std::move(argumentos)) { }

    // Where it listens, and the session it drew, from its announcement.
    std::string Nombre()
    {
        const std::optional<std::string> linea = FProceso.Linea(Limite(5000), true);
        const std::string prefijo = "gedanko-receptor: escuchando en ";
        if (!linea || linea->rfind(prefijo, 0) != 0)
            return "";
        const std::optional<std::string> sesion = FProceso.Linea(Limite(5000), true);
        unsigned valor = 0;
        if (sesion && std::sscanf(sesion->c_str(), "gedanko-receptor: sesión %x", &valor) == 1)
            FSesion = valor;
        return linea->substr(prefijo.size());
    }
    std::uint32_t Sesion() const { return FSesion; }

    std::optional<TLinea> Cambio(int limiteMs)
    {
        const std::optional<std::string> linea = FProceso.Linea(Limite(limiteMs));
        TLinea l;
        double instante = 0;
        int otros[3];
        if (!linea
            || std::sscanf(linea->c_str(), "%lf avance=%d retroceso=%d izquierda=%d derecha=%d enlace=%d ultima=%lf",
                           &instante, &l.Avance, &otros[0], &otros[1], &otros[2], &l.Enlace, &l.Ultima)
                   != 7)
            return std::nullopt;
        return l;
    }

    void Senal(int senal) { FProceso.Senal(senal); }
    TProcesoHijo& Proceso() { return FProceso; }

private:
    static TProcesoHijo::TReloj::time_point Limite(int limiteMs)
    {
        return TProcesoHijo::TReloj::now() + std::chrono::milliseconds(limiteMs);
    }

    TProcesoHijo FProceso;
    std::uint32_t FSesion = trama::SinSesion;
};

// A UDP socket of the test that sends to the receiver and reads its answers.
class EmisorUdp {
public:
    explicit EmisorUdp(const std::string& nombre)
    {
        FFd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        FDestino.sin_family = AF_INET;
        FDestino.sin_port = htons(static_cast<std::uint16_t>(std::stoi(nombre.substr(nombre.rfind(':') + 1))));
        ::inet_pton(AF_INET, "127.0.0.1", &FDestino.sin_addr);
    }
    ~EmisorUdp() { ::close(FFd); }
    EmisorUdp(const EmisorUdp&) = delete;
    EmisorUdp& operator=(const EmisorUdp&) = delete;

    void Enviar(const Bytes& bytes) const
    {
        ::sendto(FFd, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&FDestino), sizeof FDestino);
    }
    // The next datagram, if one comes within the limit.
    std::optional<Bytes> Recibir(int limiteMs) const
    {
        pollfd p {FFd, POLLIN, 0};
        if (::poll(&p, 1, limiteMs) != 1)
            return std::nullopt;
        Bytes bytes(trama::LongitudTrama + 1);
        const ssize_t n = ::recv(FFd, bytes.data(), bytes.size(), 0);
        if (n < 0)
            return std::nullopt;
        bytes.resize(static_cast<std::size_t>(n));
        return bytes;
    }

private:
    int FFd = -1;
    sockaddr_in FDestino {};
};

// Stopped for a second while forward frames kept coming, then resumed half
// a second after the last one: that backlog is no longer current.
TEST(Herramienta, LoAcumuladoMientrasEstabaParadoNoConduce)
{
    Receptor receptor({"--pty"});
    const std::string pty = receptor.Nombre();
    ASSERT_FALSE(pty.empty());
    const int fd = ::open(pty.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(receptor.Cambio(5000)); // the power-up line
    std::uint32_t secuencia = 1;
    auto enviar = [&] {
        const Bytes trama = Trama(trama::BitAvance, secuencia++, {}, receptor.Sesion());
        ASSERT_EQ(::write(fd, trama.data(), trama.size()), static_cast<ssize_t>(trama.size()));
    };
    enviar();
    const std::optional<TLinea> avance = receptor.Cambio(5000);
    ASSERT_TRUE(avance && avance->Avance == 1);

    receptor.Senal(SIGSTOP);
    const double parado = Ahora();
    for (int i = 0; i < 20; ++i) {
        enviar();
        std::this_thread::sleep_for(50ms);
    }
    std::this_thread::sleep_for(500ms);
    receptor.Senal(SIGCONT);
    const std::optional<TLinea> apagado = receptor.Cambio(5000);
    ASSERT_TRUE(apagado);
    EXPECT_EQ(apagado->Avance, 0);
    EXPECT_EQ(apagado->Enlace, 0);
    EXPECT_LT(apagado->Ultima, parado) << "a frame of the backlog was taken";
    EXPECT_FALSE(receptor.Cambio(500)) << "nothing drives afterwards";
    ::close(fd);
}

TEST(Herramienta, PorUdpSoloConduceUnaTramaEnteraConSuClave)
{
    const char* const texto = "8899aabbccddeeff0011223344556677";
    trama::TClave clave {};
    ASSERT_TRUE(trama::LeerClave(texto, clave));
    Receptor receptor({"--udp", "127.0.0.1:0", "--clave", texto});
    const std::string nombre = receptor.Nombre();
    ASSERT_FALSE(nombre.empty());
    ASSERT_TRUE(receptor.Cambio(5000));
    const EmisorUdp emisor(nombre);
    emisor.Enviar(Trama(trama::BitAvance, 1, {}, receptor.Sesion()));
    const Bytes avance = Trama(trama::BitAvance, 2, clave, receptor.Sesion());
    emisor.Enviar(Bytes(avance.begin(), avance.begin() + 5));
    emisor.Enviar(Bytes(avance.begin() + 5, avance.end()));
    EXPECT_FALSE(receptor.Cambio(300));
    emisor.Enviar(avance);
    const std::optional<TLinea> conduce = receptor.Cambio(5000);
    ASSERT_TRUE(conduce);
    EXPECT_EQ(conduce->Avance, 1);
    // Only the frame it took is answered, under the key, with the session.
    const std::optional<Bytes> acuse = emisor.Recibir(5000);
    ASSERT_TRUE(acuse && acuse->size() == trama::LongitudTrama);
    EXPECT_TRUE(trama::ComprobarAcuse(clave, acuse->data()));
    EXPECT_EQ(trama::LeerSesion(acuse->data()), receptor.Sesion());
    EXPECT_EQ(trama::LeerSecuencia(acuse->data()), 2U);
    EXPECT_FALSE(emisor.Recibir(0));
}

// A minute of a drive recorded off the air (or the wire), sent again to the
// receiver started anew, with the same key: its new session takes none of
// it. It reads them all, and answers with its new session.
class Reinicio : public testing::TestWithParam<bool> { };

TEST_P(Reinicio, UnMinutoGrabadoNoConduceAlReceptorReiniciado)
{
    const bool udp = GetParam();
    const char* const texto = "00112233445566778899aabbccddeeff";
    trama::TClave clave {};
    if (udp) {
        ASSERT_TRUE(trama::LeerClave(texto, clave));
    }
    std::string puerto = "127.0.0.1:0";
    auto arrancar = [&] {
        return std::make_unique<Receptor>(udp ? std::vector<std::string> {"--udp", puerto, "--clave", texto}
                                              : std::vector<std::string> {"--pty"});
    };
    std::unique_ptr<Receptor> receptor = arrancar();
    std::string nombre = receptor->Nombre();
    ASSERT_FALSE(nombre.empty());
    puerto = nombre;
    const std::uint32_t primera = receptor->Sesion();
    ASSERT_NE(primera, trama::SinSesion);

    std::vector<Bytes> grabacion;
    for (std::uint32_t i = 1; i <= 60 * 1000 / trama::IntervaloLatidoMs; ++i) {
        const std::uint8_t orden = i % 40 < 30 ? trama::BitAvance : trama::BitAvance | trama::BitIzquierda;
        grabacion.push_back(Trama(orden, i, clave, primera));
    }
    // Sent now, a frame each millisecond so that none waits as a backlog.
    auto enviarGrabacion = [&](const std::function<void(const Bytes&)>& enviar) {
        for (const Bytes& trama : grabacion) {
            enviar(trama);
            std::this_thread::sleep_for(1ms);
        }
    };
    auto emitir = [&](const std::string& destino) -> std::function<void(const Bytes&)> {
        if (udp) {
            auto emisor = std::make_shared<EmisorUdp>(destino);
            return [emisor](const Bytes& bytes) { emisor->Enviar(bytes); };
        }
        const int fd = ::open(destino.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
        auto cerrar = std::shared_ptr<int>(new int(fd), [](int* p) {
            ::close(*p);
            delete p;
        });
        return [cerrar](const Bytes& bytes) { ::write(*cerrar, bytes.data(), bytes.size()); };
    };
    ASSERT_TRUE(receptor->Cambio(5000)); // the power-up line
    {
        const std::function<void(const Bytes&)> enviar = emitir(nombre);
        enviar(grabacion.front());
        const std::optional<TLinea> conduce = receptor->Cambio(5000);
        ASSERT_TRUE(conduce && conduce->Avance == 1) << "the recording drove the first receiver";
    }

    receptor->Senal(SIGKILL);
    receptor = arrancar();
    nombre = receptor->Nombre();
    ASSERT_FALSE(nombre.empty());
    EXPECT_NE(receptor->Sesion(), primera);
    ASSERT_TRUE(receptor->Cambio(5000));
    if (udp) {
        EmisorUdp emisor(nombre);
        enviarGrabacion([&](const Bytes& bytes) { emisor.Enviar(bytes); });
        // Read, and answered with the new session at a trickle.
        const std::optional<Bytes> acuse = emisor.Recibir(1000);
        ASSERT_TRUE(acuse && acuse->size() == trama::LongitudTrama);
        EXPECT_TRUE(trama::ComprobarAcuse(clave, acuse->data()));
        EXPECT_EQ(trama::LeerSesion(acuse->data()), receptor->Sesion());
    } else {
        enviarGrabacion(emitir(nombre));
    }
    EXPECT_FALSE(receptor->Cambio(500)) << "a recorded frame drove the new session";
}

INSTANTIATE_TEST_SUITE_P(Herramienta, Reinicio, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& caso) { return caso.param ? "Udp" : "Pty"; });

// Without a key over UDP anyone on the network could drive: the receiver
// does not start, and says how to make a key.
TEST(Herramienta, SinClavePorUdpNoArrancaYDiceComoCrearUna)
{
    const std::vector<std::vector<std::string>> casos = {
        {"--udp", "127.0.0.1:0"},
        {"--udp", "127.0.0.1:0", "--klave", "00112233445566778899aabbccddeeff"},
        {"--udp", "127.0.0.1:0", "--clave", "00000000000000000000000000000000"},
        {"--udp", "127.0.0.1:0", "--clave", "0011"},
    };
    for (const std::vector<std::string>& argumentos : casos) {
        SCOPED_TRACE(argumentos.size() > 2 ? argumentos[2] + " " + argumentos[3] : "sin clave");
        TProcesoHijo proceso(RECEPTOR_RUTA, argumentos);
        EXPECT_EQ(proceso.Esperar(TProcesoHijo::TReloj::now() + 5s), 2);
        std::string errores;
        while (const std::optional<std::string> linea = proceso.Linea(TProcesoHijo::TReloj::now() + 1s, true))
            errores += *linea + "\n";
        EXPECT_NE(errores.find("gedanko-receptor --clave-nueva"), std::string::npos) << errores;
        EXPECT_EQ(errores.find("escuchando"), std::string::npos) << errores;
    }
}

// A new random key each time, and the lines of gedanko.ini that take it.
TEST(Herramienta, ClaveNuevaDaUnaClaveYLasLineasDelIni)
{
    std::vector<std::string> claves;
    for (const std::vector<std::string>& argumentos :
         {std::vector<std::string> {"--clave-nueva"}, std::vector<std::string> {"--clave-nueva", "10.0.0.7:5000"}}) {
        TProcesoHijo proceso(RECEPTOR_RUTA, argumentos);
        const auto limite = TProcesoHijo::TReloj::now() + 5s;
        const std::optional<std::string> clave = proceso.Linea(limite);
        const std::optional<std::string> seccion = proceso.Linea(limite);
        const std::optional<std::string> destino = proceso.Linea(limite);
        ASSERT_TRUE(clave && seccion && destino);
        trama::TClave leida {};
        EXPECT_TRUE(trama::LeerClave(clave->c_str(), leida)) << *clave;
        EXPECT_EQ(*seccion, "[SALIDA]");
        const std::string receptor = argumentos.size() == 2 ? argumentos[1] : "192.168.4.1:4210";
        EXPECT_EQ(*destino, "Destino=udp:" + receptor + "," + *clave);
        EXPECT_EQ(proceso.Esperar(limite), 0);
        claves.push_back(*clave);
    }
    EXPECT_NE(claves[0], claves[1]);
}

} // namespace
