// gedanko-receptor: the vehicle's receiver on the host. Reads frames from a
// serial device, a pseudo-terminal or a UDP port, runs the board's own
// decoder and failsafe (Receptor.h), and prints the four outputs with a
// time stamp whenever they change:
//   12.345678 avance=1 retroceso=0 izquierda=0 derecha=0 enlace=1 ultima=12.345678
// "ultima" is when the last valid frame came. Times are seconds of the
// system's monotonic clock. Each start draws a new session from the
// system's random source, as a board does at boot, and answers as a board
// does: a hello down a serial line at start, every frame taken over UDP,
// and a frame not taken when its answer is due. Each wake-up reads
// everything waiting, so only the newest frame decides; a backlog left by a
// pause of the receiver itself is dropped unread, since its frames may no
// longer be current. With --clave-nueva it only prints a new key.
#include "FuenteBytes.h"
#include "Receptor.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <poll.h>
#include <string>
#include <sys/random.h>
#include <vector>

namespace {

const char* const Uso
    = "uso: gedanko-receptor --pty [ENLACE] | --serie DISPOSITIVO [--baudios N]\n"
      "                        | --udp [EQUIPO:]PUERTO --clave CLAVE | --clave-nueva [EQUIPO:PUERTO]\n"
      "  --pty [ENLACE]        crea un pseudoterminal (y, si se da, ENLACE apuntando a él)\n"
      "  --serie DISPOSITIVO   lee un dispositivo serie, a 115200 baudios salvo --baudios N\n"
      "  --udp [EQUIPO:]PUERTO escucha en UDP con la clave del enlace (32 cifras hexadecimales)\n"
      "  --clave-nueva         escribe una clave nueva y la línea Destino para gedanko.ini\n"
      "                        (con EQUIPO:PUERTO, el del receptor; por defecto, el de la ESP32)\n";
const char* const SinClaveUdp = "gedanko-receptor: --udp necesita --clave CLAVE, la misma que tras el puerto en "
                                "Destino;\ncree una con: gedanko-receptor --clave-nueva\n";
const char* const ClaveNoValida = "gedanko-receptor: la clave debe tener 32 cifras hexadecimales y no ser todo ceros;\n"
                                  "cree una con: gedanko-receptor --clave-nueva\n";
const char* const ReceptorPorDefecto = "192.168.4.1:4210";

// Microseconds of the monotonic clock; the receiver's milliseconds derive
// from it.
long long Microsegundos()
{
    timespec t {};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
}

std::uint32_t Milisegundos(long long microsegundos)
{
    return static_cast<std::uint32_t>(microsegundos / 1000);
}

void Mostrar(const TReceptor& receptor, long long ahora, long long ultima)
{
    const std::uint8_t s = receptor.Salidas();
    std::printf("%lld.%06lld avance=%d retroceso=%d izquierda=%d derecha=%d enlace=%d ultima=%lld.%06lld\n",
                ahora / 1000000, ahora % 1000000, (s & trama::BitAvance) ? 1 : 0, (s & trama::BitRetroceso) ? 1 : 0,
                (s & trama::BitIzquierda) ? 1 : 0, (s & trama::BitDerecha) ? 1 : 0, receptor.Enlace() ? 1 : 0,
                ultima / 1000000, ultima % 1000000);
}

[[noreturn]] void Salir(const char* texto, int codigo)
{
    std::fputs(texto, codigo == 0 ? stdout : stderr);
    std::exit(codigo);
}

[[noreturn]] void MostrarUso()
{
    Salir(Uso, 2);
}

// Bytes from the system's random source; exits when it has none.
void Azar(void* destino, std::size_t cuantos)
{
    auto* bytes = static_cast<std::uint8_t*>(destino);
    while (cuantos > 0) {
        const ssize_t leidos = ::getrandom(bytes, cuantos, 0);
        if (leidos < 0 && errno == EINTR)
            continue;
        if (leidos <= 0) {
            std::fprintf(stderr, "gedanko-receptor: sin fuente de azar: %s\n", std::strerror(errno));
            std::exit(1);
        }
        bytes += leidos;
        cuantos -= static_cast<std::size_t>(leidos);
    }
}

std::uint32_t SortearSesion()
{
    std::uint32_t sesion = trama::SinSesion;
    while (sesion == trama::SinSesion)
        Azar(&sesion, sizeof sesion);
    return sesion;
}

// A new key and the lines that take it, for gedanko.ini and the receiver.
[[noreturn]] void ClaveNueva(const char* receptor)
{
    trama::TClave clave {};
    while (trama::ClaveNula(clave))
        Azar(clave.Bytes, sizeof clave.Bytes);
    char texto[trama::DigitosClave + 1];
    trama::EscribirClave(clave, texto);
    std::printf("%s\n[SALIDA]\nDestino=udp:%s,%s\n", texto, receptor, texto);
    std::fputs("gedanko-receptor: clave nueva; las dos últimas líneas van en gedanko.ini, la clave en CLAVE_ENLACE "
               "del sketch o tras --clave. Guárdela como una contraseña.\n",
               stderr);
    std::exit(0);
}

bool Abrir(TFuenteBytes& fuente, TReceptor& receptor, int argc, char** argv)
{
    const std::vector<std::string> a(argv + 1, argv + argc);
    const std::string modo = a.empty() ? "" : a[0];
    if (modo == "--help" || modo == "-h")
        Salir(Uso, 0);
    if (modo == "--clave-nueva" && a.size() <= 2)
        ClaveNueva(a.size() == 2 ? a[1].c_str() : ReceptorPorDefecto);
    if (modo == "--pty" && a.size() <= 2)
        return fuente.AbrirPty(a.size() == 2 ? a[1] : std::string());
    if (modo == "--serie" && (a.size() == 2 || (a.size() == 4 && a[2] == "--baudios")))
        return fuente.AbrirSerie(a[1], a.size() == 4 ? static_cast<std::uint32_t>(std::atol(a[3].c_str()))
                                                     : trama::BaudiosPorDefecto);
    if (modo == "--udp" && !(a.size() == 4 && a[2] == "--clave"))
        Salir(SinClaveUdp, 2);
    if (modo == "--udp") {
        trama::TClave clave {};
        if (!trama::LeerClave(a[3].c_str(), clave))
            Salir(ClaveNoValida, 2);
        receptor.FijarClave(clave);
        return fuente.AbrirUdp(a[1]);
    }
    MostrarUso();
}

// One read each: a datagram, or a stretch of the stream.
struct TTrozo {
    std::vector<std::uint8_t> Bytes;
    TFuenteBytes::TRemitente Remitente;
};
using TTrozos = std::vector<TTrozo>;

// Everything waiting; false on a read error.
bool LeerTodo(TFuenteBytes& fuente, TTrozos& trozos)
{
    trozos.clear();
    std::uint8_t bytes[512];
    TFuenteBytes::TRemitente remitente;
    long leidos = 0;
    while ((leidos = fuente.Leer(bytes, sizeof bytes, remitente)) > 0)
        trozos.push_back({{bytes, bytes + leidos}, remitente});
    return leidos == 0;
}

void Responder(TFuenteBytes& fuente, const TReceptor& receptor, const TFuenteBytes::TRemitente& remitente)
{
    std::uint8_t acuse[trama::LongitudTrama];
    receptor.Acuse(acuse);
    fuente.Responder(acuse, sizeof acuse, remitente);
}

// True when a valid frame was among them. Over UDP each frame taken is
// answered, as the board does, and so is one not taken when due.
bool Recibir(TFuenteBytes& fuente, TReceptor& receptor, const TTrozos& trozos, std::uint32_t ahoraMs)
{
    const std::uint32_t antes = receptor.TramasValidas();
    for (const TTrozo& trozo : trozos) {
        if (!fuente.Datagramas()) {
            for (std::uint8_t byte : trozo.Bytes)
                receptor.Recibir(byte, ahoraMs);
            continue;
        }
        const std::uint32_t tramas = receptor.TramasValidas();
        receptor.RecibirDatagrama(trozo.Bytes.data(), static_cast<std::uint16_t>(trozo.Bytes.size()), ahoraMs);
        if (receptor.TramasValidas() != tramas || receptor.PideAcuse(ahoraMs))
            Responder(fuente, receptor, trozo.Remitente);
    }
    return receptor.TramasValidas() != antes;
}

} // namespace

int main(int argc, char** argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    TFuenteBytes fuente;
    TReceptor receptor;
    if (!Abrir(fuente, receptor, argc, argv)) {
        std::fprintf(stderr, "gedanko-receptor: %s\n", fuente.MensajeError().c_str());
        return 1;
    }
    receptor.FijarSesion(SortearSesion());
    std::fprintf(stderr, "gedanko-receptor: escuchando en %s\n", fuente.Nombre().c_str());
    std::fprintf(stderr, "gedanko-receptor: sesión %08x\n", static_cast<unsigned>(receptor.Sesion()));
    std::fflush(stderr);
    // A board greets down its line at boot: the program learns the session.
    if (!fuente.Datagramas())
        Responder(fuente, receptor, {});

    long long ultima = 0;
    std::uint8_t salidas = receptor.Salidas();
    bool enlace = receptor.Enlace();
    Mostrar(receptor, Microsegundos(), ultima);
    // The clock is read before and after each wait and after each read:
    // a gap longer than expected between two readings means this process
    // was held up, and what waits may be that old.
    const long long retraso = trama::RetrasoMaximoLecturaMs * 1000LL;
    long long leidoAntes = Microsegundos();
    TTrozos trozos;
    for (;;) {
        // Wake when the failsafe or an answer is due, or at least once a
        // second.
        const long long antes = Microsegundos();
        const std::uint32_t resto = receptor.RestoHastaCaducar(Milisegundos(antes));
        int espera = resto > 0 ? static_cast<int>(resto) : 1000;
        if (receptor.AcusePendiente() && espera > trama::IntervaloAcuseMs)
            espera = trama::IntervaloAcuseMs;
        pollfd p {fuente.Fd(), POLLIN, 0};
        ::poll(&p, 1, espera);
        const long long despues = Microsegundos();
        if (!LeerTodo(fuente, trozos)) {
            std::perror("gedanko-receptor: lectura");
            return 1;
        }
        const long long leido = Microsegundos();
        const bool atrasado
            = antes - leidoAntes > retraso || despues - antes > espera * 1000LL + retraso || leido - despues > retraso;
        leidoAntes = leido;
        if (atrasado)
            receptor.Descartar();
        else if (Recibir(fuente, receptor, trozos, Milisegundos(leido)))
            ultima = leido;
        // Down a line, the answer to a frame not taken, once due.
        if (!fuente.Datagramas() && receptor.PideAcuse(Milisegundos(leido)))
            Responder(fuente, receptor, {});
        receptor.Vigilar(Milisegundos(Microsegundos()));
        if (receptor.Salidas() != salidas || receptor.Enlace() != enlace) {
            salidas = receptor.Salidas();
            enlace = receptor.Enlace();
            Mostrar(receptor, Microsegundos(), ultima);
        }
    }
}
