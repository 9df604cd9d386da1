/*
 * Measures how long frames take to reach a separately spawned receiver process, over a
 * pseudo-terminal and over UDP loopback. TReceptorProceso spawns the receiver with its output and
 * error output piped back and splits what it writes into lines. CambioA scans those lines for the
 * next output change to a wanted forward state and returns its time stamp. Medir times each
 * TActuador::Mover call against that stamp, and MedirReinicios kills and respawns the receiver to
 * time its first driving frame; both append p50, p99 and max figures to a TFiguras that each
 * public entry prints after running the pty link and then the UDP link.
 */
#include "MedidaSalida.h"
#include "Actuador.h"
#include "Proceso.h"
#include "Salida.h"
#include "Trama.h"

#include <QCoreApplication>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Deadline shared by every wait here: for a line from the receiver, or for the actuator to become
// operational.
constexpr int EsperaLineaMs = 2000;
// The UDP receiver's key.
const char* const ClaveUdp = "0123456789abcdef0123456789abcdef";

long long Microsegundos()
{
    timespec t {};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    // Microseconds on the monotonic clock, the same base as the receiver's printed stamps, so the
    // two can be subtracted; tv_sec 3 with tv_nsec 1500000 gives 3001500.
    return static_cast<long long>(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
}

// gedanko-receptor from the program's folder (<build>/bin beside <build>/banco),
// its output and error output on one pipe.
class TReceptorProceso {
public:
    // The receiver's path comes from this executable's own path with its file name cut off;
    // /x/build/banco/gedanko-banco gives /x/build/banco/../bin/gedanko-receptor. If posix_spawn
    // fails, FPid is -1, so Matar and the destructor send no signal.
    explicit TReceptorProceso(std::vector<std::string> argumentos)
    {
        char propio[PATH_MAX] = {};
        // readlink does not terminate the text; reading at most size - 1 bytes and building the
        // string from the returned length keeps it bounded.
        const ssize_t n = ::readlink("/proc/self/exe", propio, sizeof propio - 1);
        std::string ruta(propio, n > 0 ? static_cast<std::size_t>(n) : 0);
        ruta = ruta.substr(0, ruta.rfind('/')) + "/../bin/gedanko-receptor";
        int tubo[2];
        // O_CLOEXEC keeps both ends out of other children; the dup2 copies onto standard output
        // and error output do not carry the flag, so the receiver keeps them across exec.
        if (::pipe2(tubo, O_CLOEXEC) != 0)
            return;
        posix_spawn_file_actions_t acciones;
        posix_spawn_file_actions_init(&acciones);
        posix_spawn_file_actions_adddup2(&acciones, tubo[1], STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&acciones, tubo[1], STDERR_FILENO);
        // The receiver's own path becomes its argv[0], ahead of the caller's arguments.
        argumentos.insert(argumentos.begin(), ruta);
        std::vector<char*> argv = Punteros(argumentos);
        if (::posix_spawn(&FPid, ruta.c_str(), &acciones, nullptr, argv.data(), environ) != 0)
            FPid = -1;
        posix_spawn_file_actions_destroy(&acciones);
        ::close(tubo[1]);
        FLectura = tubo[0];
    }
    ~TReceptorProceso()
    {
        // The child is killed and reaped before its pipe is closed.
        Matar();
        ::close(FLectura);
    }
    TReceptorProceso(const TReceptorProceso&) = delete;
    TReceptorProceso& operator=(const TReceptorProceso&) = delete;

    // The next line; with `bombear`, the program's own event loop runs while
    // it waits, so that its timers and answers go on.
    std::optional<std::string> Linea(bool bombear = false)
    {
        // One deadline for the whole call, not for each poll, so a stream of partial lines cannot
        // extend the wait beyond EsperaLineaMs.
        const long long limite = Microsegundos() + EsperaLineaMs * 1000LL;
        for (;;) {
            // Text left over from an earlier read is checked first, so a line already buffered is
            // returned without polling.
            const std::size_t fin = FTexto.find('\n');
            if (fin != std::string::npos) {
                std::string linea = FTexto.substr(0, fin);
                FTexto.erase(0, fin + 1);
                return linea;
            }
            if (Microsegundos() > limite)
                return std::nullopt;
            pollfd p {FLectura, POLLIN, 0};
            // With bombear, each poll waits only 1 ms and events are processed between polls until
            // the overall deadline; without it, a single poll takes the whole timeout, and a
            // timeout returns no line.
            if (::poll(&p, 1, bombear ? 1 : EsperaLineaMs) != 1) {
                if (!bombear)
                    return std::nullopt;
                QCoreApplication::processEvents();
                continue;
            }
            char buf[512];
            const ssize_t n = ::read(FLectura, buf, sizeof buf);
            // 0 means the receiver closed its output (it exited) and a negative value is a read
            // error; either ends the wait with no line.
            if (n <= 0)
                return std::nullopt;
            FTexto.append(buf, static_cast<std::size_t>(n));
        }
    }

    void Matar()
    {
        // FPid is reset to -1 after reaping, so a second call, or the destructor after an explicit
        // kill, does nothing.
        if (FPid <= 0)
            return;
        ::kill(FPid, SIGKILL);
        ::waitpid(FPid, nullptr, 0);
        FPid = -1;
    }

private:
    // -1 when no child is running.
    pid_t FPid = -1;
    // Read end of the pipe carrying both of the child's outputs.
    int FLectura = -1;
    // Bytes read but not yet returned as a complete line.
    std::string FTexto;
};

// The next output change with forward on or off as asked; its time stamp in
// microseconds.
std::optional<long long> CambioA(TReceptorProceso& receptor, int avance, bool bombear = false)
{
    // Lines that do not parse, or that report the other forward state, are skipped; the loop ends
    // when Linea times out or the receiver's output ends. The line "12.345678 avance=1" with
    // avance 1 returns 12345678.
    while (const std::optional<std::string> linea = receptor.Linea(bombear)) {
        double instante = 0;
        int a = 0;
        if (std::sscanf(linea->c_str(), "%lf avance=%d", &instante, &a) == 2 && a == avance)
            return std::llround(instante * 1e6);
    }
    return std::nullopt;
}

double Percentil(std::vector<double> valores, double p)
{
    std::sort(valores.begin(), valores.end());
    // Nearest rank by index floor(p·n), clamped to the last element: with 2000 values, p 0.99
    // picks index 1980; with 4 values, p 0.5 picks index 2. The vector is taken by value, so
    // sorting leaves the caller's order unchanged.
    return valores[std::min(valores.size() - 1, static_cast<std::size_t>(p * double(valores.size())))];
}

bool Medir(const char* nombre, const std::vector<std::string>& argumentos, const std::string& prefijo, int ordenes,
           TFiguras& figuras)
{
    TReceptorProceso receptor(argumentos);
    const std::optional<std::string> anuncio = receptor.Linea();
    const std::string marca = "escuchando en ";
    if (!anuncio || anuncio->find(marca) == std::string::npos) {
        std::fprintf(stderr, "%s: gedanko-receptor did not start\n", nombre);
        return false;
    }
    const QString destino = QString::fromStdString(prefijo + anuncio->substr(anuncio->find(marca) + marca.size())
                                                   + (prefijo == "udp:" ? std::string(",") + ClaveUdp : ""));
    TActuador actuador(destino, nullptr);
    if (!actuador.Habilitar(true)) {
        std::fprintf(stderr, "%s: %s\n", nombre, qPrintable(actuador.CausaError()));
        return false;
    }
    // The session first: the commands measured all drive.
    const long long limite = Microsegundos() + EsperaLineaMs * 1000LL;
    while (!actuador.Operativo() && Microsegundos() < limite)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 1);
    if (!actuador.Operativo()) {
        std::fprintf(stderr, "%s: the receiver never answered\n", nombre);
        return false;
    }
    std::vector<double> latencias;
    for (int i = 0; i < ordenes; ++i) {
        // Forward and stop alternate (1, 0, 1, …) so every command changes the output and produces
        // a line to wait for.
        const int avance = i % 2 == 0 ? 1 : 0;
        // Stamped before Mover, so the latency includes Mover's own work as well as the transport.
        const long long decision = Microsegundos();
        actuador.Mover(avance ? dirAvance : dirNinguna, giroNinguno);
        const std::optional<long long> cambio = CambioA(receptor, avance);
        if (!cambio) {
            std::fprintf(stderr, "%s: command %d never reached the receiver\n", nombre, i);
            return false;
        }
        latencias.push_back(double(*cambio - decision));
        // Events are processed once per command, after its change has been seen.
        QCoreApplication::processEvents();
    }
    const double maximo = *std::max_element(latencias.begin(), latencias.end());
    std::fprintf(stderr, "%s: %d commands, latency p50 %.3f ms, p99 %.3f ms, max %.3f ms\n", nombre, ordenes,
                 Percentil(latencias, 0.50) / 1e3, Percentil(latencias, 0.99) / 1e3, maximo / 1e3);
    // Names such as "pty_p50_us" and "udp_p99_us" are the keys banco.cpp reads back from this
    // child.
    figuras.emplace_back(std::string(nombre) + "_p50_us", Percentil(latencias, 0.50));
    figuras.emplace_back(std::string(nombre) + "_p99_us", Percentil(latencias, 0.99));
    figuras.emplace_back(std::string(nombre) + "_max_us", maximo);
    return true;
}

// The receiver killed and started again, `veces` times, while the program
// drives forward: from the new receiver's power-up to its first output
// driven, both on its own clock. Over UDP it starts on the same port; over
// the pseudo-terminal the same link path points to its new terminal, as a
// board unplugged and plugged in again.
bool MedirReinicios(const char* nombre, int veces, TFiguras& figuras)
{
    // The name chooses the transport: "udp" uses UDP, anything else uses the pseudo-terminal link
    // path.
    const bool udp = std::string(nombre) == "udp";
    // The bench's process id makes the link path unique to this run.
    const std::string enlace = "/tmp/gedanko-banco-" + std::to_string(::getpid());
    auto argumentos = [&](const std::string& puerto) {
        return udp ? std::vector<std::string> {"--udp", puerto, "--clave", ClaveUdp}
                   : std::vector<std::string> {"--pty", enlace};
    };
    // Port 0 lets the system choose; the announced address is reused for every restart, so the
    // actuator's destination never changes.
    auto receptor = std::make_unique<TReceptorProceso>(argumentos("127.0.0.1:0"));
    const std::optional<std::string> anuncio = receptor->Linea();
    const std::string marca = "escuchando en ";
    if (!anuncio || anuncio->find(marca) == std::string::npos) {
        std::fprintf(stderr, "%s: gedanko-receptor did not start\n", nombre);
        return false;
    }
    const std::string donde = anuncio->substr(anuncio->find(marca) + marca.size());
    const QString destino = QString::fromStdString(udp ? "udp:" + donde + "," + ClaveUdp : "serie:" + enlace);
    TActuador actuador(destino, nullptr);
    // The lambda returns trama::BitAvance on every call, so forward is the command in force for
    // the whole measurement.
    actuador.FijarVigente([] { return trama::BitAvance; });
    // The first forward change is awaited with events processed, so the actuator's timers keep
    // running and sending while the bench waits.
    if (!actuador.Habilitar(true) || !CambioA(*receptor, 1, true)) {
        std::fprintf(stderr, "%s: the program never drove the receiver\n", nombre);
        return false;
    }
    std::vector<double> tiempos;
    for (int i = 0; i < veces; ++i) {
        // The old receiver is killed and reaped before its successor is spawned, so it no longer
        // holds the port or writes to the link.
        receptor->Matar();
        receptor = std::make_unique<TReceptorProceso>(argumentos(donde));
        // Its power-up line carries the time it was ready.
        const std::optional<long long> arranque = CambioA(*receptor, 0, true);
        const std::optional<long long> conduce = CambioA(*receptor, 1, true);
        if (!arranque || !conduce) {
            std::fprintf(stderr, "%s: restart %d never drove\n", nombre, i);
            return false;
        }
        // Both stamps come from the new receiver's own output, so the difference is its wait from
        // power-up to driving, in microseconds.
        tiempos.push_back(double(*conduce - *arranque));
    }
    ::unlink(enlace.c_str());
    const double maximo = *std::max_element(tiempos.begin(), tiempos.end());
    std::fprintf(stderr, "%s: %d restarts, first driving frame p50 %.1f ms, max %.1f ms\n", nombre, veces,
                 Percentil(tiempos, 0.50) / 1e3, maximo / 1e3);
    figuras.emplace_back(std::string(nombre) + "_reinicio_p50_us", Percentil(tiempos, 0.50));
    figuras.emplace_back(std::string(nombre) + "_reinicio_max_us", maximo);
    return true;
}

} // namespace

// The QCoreApplication lives on this stack frame for the whole measurement, with argc and argv
// declared before it. Both links are measured even if the first fails, since both calls run before
// their results are combined; the exit status is 0 only when both succeed.
int TMedidaSalida::EjecutarReinicios(int veces)
{
    int argc = 1;
    char nombre[] = "gedanko-banco";
    char* argv[] = {nombre, nullptr};
    QCoreApplication aplicacion(argc, argv);
    TFiguras figuras;
    const bool pty = MedirReinicios("pty", veces, figuras);
    const bool udp = MedirReinicios("udp", veces, figuras);
    ImprimirFiguras(figuras);
    return pty && udp ? 0 : 1;
}

// As EjecutarReinicios, but timing ordenes alternating commands per link; the pty receiver creates
// its own terminal, and the UDP receiver listens on a port the system chooses.
int TMedidaSalida::Ejecutar(int ordenes)
{
    int argc = 1;
    char nombre[] = "gedanko-banco";
    char* argv[] = {nombre, nullptr};
    QCoreApplication aplicacion(argc, argv);
    TFiguras figuras;
    const bool pty = Medir("pty", {"--pty"}, "serie:", ordenes, figuras);
    const bool udp = Medir("udp", {"--udp", "127.0.0.1:0", "--clave", ClaveUdp}, "udp:", ordenes, figuras);
    ImprimirFiguras(figuras);
    return pty && udp ? 0 : 1;
}
