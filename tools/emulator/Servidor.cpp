/*
 * Runs the emulator's single-threaded TCP server. Escuchar binds the listening socket and, if
 * asked, opens the OSC receiver and the recording; Ejecutar then loops on ppoll until stopped.
 * Each pass reads client sockets, console lines and OSC packets and accepts newcomers. Then, at
 * one shared moment, it checks OSC, advances every client's session into its output buffer, sends
 * what each socket takes and drops closed clients. Console orders and OSC actions reach all
 * clients through Anunciar, and the live state FVivo feeds every session. Only the first client
 * accepted while the recording is open is ever recorded.
 */
#include "Servidor.h"

#include "EnlaceRemoto.h"
#include "Ordenes.h"
#include "Protocolo.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace emulador {

namespace {

    // Connections past this count are still accepted, then let go without a session, so they do
    // not sit in the listen backlog.
    constexpr std::size_t ClientesMaximos = 32;
    // A client that leaves this much unread is dropped rather than buffered forever.
    constexpr std::size_t SalidaMaxima = 1024 * 1024;
    // Longer console lines keep only their first 512 characters; the rest, up to the line break,
    // is dropped.
    constexpr std::size_t LineaConsolaMaxima = 512;
    // Places in the poll list; the clients follow.
    constexpr std::size_t IndiceEscucha = 0;
    // When the console has ended its slot holds fd -1, which poll ignores, so every index here
    // stays fixed.
    constexpr std::size_t IndiceConsola = 1;
    constexpr std::size_t IndiceOsc = 2;
    constexpr std::size_t PrimerCliente = 3;
    // Longest and shortest wait of one pass, in seconds.
    constexpr double EsperaMaxima = 0.5;
    // This floor keeps high rates from spinning ppoll: at Tasa 2000 the period of 0.0005 s is
    // clamped up to 0.001 s.
    constexpr double EsperaMinima = 0.001;
    constexpr double EsperaOscMaxima = 0.01;
    // Packets taken per pass, so a flood never starves the clients.
    constexpr int PaquetesOscPorPasada = 64;

    // Seconds since the steady clock's epoch; only differences between two such values mean
    // anything.
    double Segundos(std::chrono::steady_clock::time_point t)
    {
        return std::chrono::duration<double>(t.time_since_epoch()).count();
    }

    void Registrar(const std::string& texto)
    {
        std::fprintf(stderr, "gedanko-emulador: %s\n", texto.c_str());
        std::fflush(stderr);
    }

    // Empty answers print nothing, so orders without text leave no blank line on stdout.
    void Responder(const std::string& texto)
    {
        if (!texto.empty()) {
            std::fprintf(stdout, "%s\n", texto.c_str());
            std::fflush(stdout);
        }
    }

    std::string NombreDe(const sockaddr_in& dir)
    {
        char ip[INET_ADDRSTRLEN] = "?";
        ::inet_ntop(AF_INET, &dir.sin_addr, ip, sizeof ip);
        return std::string(ip) + ":" + std::to_string(ntohs(dir.sin_port));
    }

} // namespace

// The scenario and options are held by reference, so both must outlive the server.
TServidor::TServidor(const edk::TEscenario& escenario, const TOpciones& opciones, const TMapaOsc* mapa)
    : FEscenario(escenario),
      FOpciones(opciones),
      FMapa(mapa),
      FFiltroOsc(opciones.OscDesde, opciones.OscDesdeTexto)
{
}

bool TServidor::Escuchar()
{
    std::uint32_t ip = 0;
    if (!edk::LeerDireccionIPv4(FOpciones.Direccion.c_str(), ip)) {
        FError = "dirección no válida: " + FOpciones.Direccion;
        return false;
    }
    FEscucha = TDescriptor(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (FEscucha.Fd() < 0) {
        FError = std::string("no se puede crear el socket: ") + std::strerror(errno);
        return false;
    }
    // SO_REUSEADDR lets a restarted emulator bind while old connections linger; a failure here is
    // ignored.
    const int si = 1;
    ::setsockopt(FEscucha.Fd(), SOL_SOCKET, SO_REUSEADDR, &si, sizeof si);
    sockaddr_in dir {};
    dir.sin_family = AF_INET;
    dir.sin_port = htons(FOpciones.Puerto);
    dir.sin_addr.s_addr = htonl(ip);
    socklen_t largo = sizeof dir;
    if (::bind(FEscucha.Fd(), reinterpret_cast<const sockaddr*>(&dir), sizeof dir) != 0
        || ::listen(FEscucha.Fd(), 8) != 0
        || ::getsockname(FEscucha.Fd(), reinterpret_cast<sockaddr*>(&dir), &largo) != 0) {
        FError = "no se puede escuchar en " + FOpciones.Direccion + ":" + std::to_string(FOpciones.Puerto) + ": "
                 + std::strerror(errno);
        return false;
    }
    // getsockname gives the real port, so with Puerto 0 the port chosen by the kernel is what
    // Puerto() reports.
    FPuerto = ntohs(dir.sin_port);
    // OSC needs both a port and a map; without the map the port option has no effect and
    // FEntradaOsc stays null, which RevisarOsc and the wait choice rely on.
    if (FOpciones.PuertoOsc && FMapa) {
        if (!FReceptorOsc.Abrir(*FOpciones.PuertoOsc)) {
            FError = FReceptorOsc.Error();
            return false;
        }
        FEntradaOsc = std::make_unique<TEntradaOsc>(*FMapa, Segundos(TReloj::now()));
    }
    // An empty path means no recording.
    if (!FOpciones.Grabar.empty() && !FGrabadora.Abrir(FOpciones.Grabar)) {
        FError = FGrabadora.Error();
        return false;
    }
    return true;
}

void TServidor::Ejecutar(const sigset_t& mascaraEspera, const volatile std::sig_atomic_t& parar)
{
    const double periodo = 1.0 / FOpciones.Tasa;
    // With OSC on, pulse holds and the freshness watch end on time at any rate.
    const double maxima = FEntradaOsc ? EsperaOscMaxima : EsperaMaxima;
    // The period is clamped into the wait range: at Tasa 10 the 0.1 s period is used as is without
    // OSC, but with OSC it is cut to 0.01 s.
    const timespec espera {0, static_cast<long>(std::clamp(periodo, EsperaMinima, maxima) * 1e9)};
    std::vector<pollfd> fds;
    while (!parar && !FSalir) {
        fds.clear();
        fds.push_back({FEscucha.Fd(), POLLIN, 0});
        fds.push_back({FConsolaAbierta ? STDIN_FILENO : -1, POLLIN, 0});
        fds.push_back({FReceptorOsc.Fd(), POLLIN, 0});
        for (const TCliente& c : FClientes)
            fds.push_back({c.Socket.Fd(), static_cast<short>(POLLIN | (c.Salida.empty() ? 0 : POLLOUT)), 0});

        // ppoll installs mascaraEspera only for the wait, so a signal that sets parar arrives
        // there and ends the wait with EINTR.
        const int r = ::ppoll(fds.data(), fds.size(), &espera, &mascaraEspera);
        if (r < 0 && errno != EINTR) {
            Registrar(std::string("error de poll: ") + std::strerror(errno));
            break;
        }
        // Checked right after the wait, so a stop request does not serve one more pass.
        if (parar)
            break;
        if (r > 0) {
            // Clients are read before Aceptar runs, because fds lines up with FClientes only until
            // Aceptar appends a client that has no pollfd yet.
            for (std::size_t i = 0; i < FClientes.size(); ++i)
                if (fds[i + PrimerCliente].revents & (POLLIN | POLLHUP | POLLERR))
                    Recibir(FClientes[i]);
            if (fds[IndiceConsola].revents & (POLLIN | POLLHUP | POLLERR))
                LeerConsola();
            if (fds[IndiceOsc].revents & POLLIN)
                LeerOsc();
            if (fds[IndiceEscucha].revents & POLLIN)
                Aceptar();
        }
        // One moment for the whole pass: the head's movement is summed up to
        // the very time the EmoStates are served at.
        const TReloj::time_point ahora = TReloj::now();
        // OSC is checked before the sessions advance, so its actions and immediate changes reach
        // clients in this same pass; closed clients are removed last, after every send.
        RevisarOsc(ahora);
        AvanzarClientes(ahora);
        RetirarCerrados();
    }
    std::string resumen = "clientes conectados: " + std::to_string(FClientes.size());
    if (FFiltroOsc.Descartados() > 0)
        resumen += "; paquetes OSC descartados de otras direcciones: " + std::to_string(FFiltroOsc.Descartados());
    Registrar("deteniendo el emulador (" + resumen + ")");
    // Dropping the clients here ends their connections before Ejecutar returns.
    FClientes.clear();
}

void TServidor::Aceptar()
{
    sockaddr_in dir {};
    socklen_t largo = sizeof dir;
    TDescriptor socket(
        ::accept4(FEscucha.Fd(), reinterpret_cast<sockaddr*>(&dir), &largo, SOCK_NONBLOCK | SOCK_CLOEXEC));
    // Failed accepts, such as EAGAIN after another wake-up, are ignored until the next readable
    // event.
    if (socket.Fd() < 0)
        return;
    const std::string nombre = NombreDe(dir);
    if (FClientes.size() >= ClientesMaximos) {
        Registrar("cliente rechazado: " + nombre + " (ya hay " + std::to_string(FClientes.size())
                  + " clientes conectados)");
        return;
    }
    TCliente c;
    c.Socket = std::move(socket);
    c.Nombre = nombre;
    c.Inicio = TReloj::now();
    c.Sesion = std::make_unique<TSesion>(FEscenario, FOpciones.Tasa, FOpciones.Bucle);
    // The greeting is only queued; it goes out on the next AvanzarClientes pass with the first
    // scenario output.
    c.Salida = edk::Saludo() + "\n";
    // FGrabacionAsignada is never cleared, so at most one client per run is recorded.
    c.Grabado = FGrabadora.Activa() && !FGrabacionAsignada;
    FGrabacionAsignada = FGrabacionAsignada || c.Grabado;
    FClientes.push_back(std::move(c));
    Registrar("cliente conectado: " + nombre + " (clientes conectados: " + std::to_string(FClientes.size()) + ")");
}

void TServidor::Recibir(TCliente& cliente)
{
    // Clients have nothing to say; whatever they send is read and dropped.
    char basura[512];
    const ssize_t n = ::recv(cliente.Socket.Fd(), basura, sizeof basura, MSG_DONTWAIT);
    // n == 0 means the peer closed; EAGAIN, EWOULDBLOCK and EINTR leave the client open.
    if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
        // The flag guards the log, so a client that keeps signalling hang-up is reported only
        // once.
        if (!cliente.Cerrar)
            Registrar("cliente desconectado: " + cliente.Nombre);
        cliente.Cerrar = true;
    }
}

void TServidor::LeerConsola()
{
    char buf[512];
    const ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
    // A read error other than EINTR is treated like end of input.
    if (n <= 0) {
        if (n < 0 && errno == EINTR)
            return;
        // End of input: the server keeps serving, without a console.
        FConsolaAbierta = false;
        // A last line without a line break is still executed before the console closes.
        if (!FConsola.empty())
            Ordenar(std::exchange(FConsola, {}));
        return;
    }
    // Partial lines carry over between reads: "sal" and then "ir\n" give a single
    // Ordenar("salir").
    for (ssize_t i = 0; i < n; ++i) {
        if (buf[i] == '\n') {
            Ordenar(std::exchange(FConsola, {}));
        } else if (FConsola.size() < LineaConsolaMaxima) {
            FConsola += buf[i];
        }
    }
}

void TServidor::Ordenar(const std::string& linea)
{
    const TRespuestaOrden r = TOrdenes::Ejecutar(linea, FVivo);
    Responder(r.Texto);
    // FSalir only stops the loop at its next check, so the rest of this pass still runs.
    if (r.Accion == aoSalir) {
        FSalir = true;
        return;
    }
    if (r.Accion != aoNinguna)
        Anunciar(r.Accion);
}

void TServidor::Anunciar(TAccionOrden accion)
{
    for (TCliente& c : FClientes) {
        // The offset lets Anotar record only the lines this announcement appended.
        const std::size_t desde = c.Salida.size();
        c.Sesion->Anunciar(accion, c.Salida);
        Anotar(c, desde);
    }
}

void TServidor::LeerOsc()
{
    std::size_t tamano = 0;
    sockaddr_in origen {};
    // At most 64 packets per call; any left keep the socket readable, so the next ppoll returns at
    // once.
    for (int i = 0; i < PaquetesOscPorPasada && FReceptorOsc.Recibir(FPaquete, tamano, origen); ++i)
        if (FFiltroOsc.Aceptar(ntohl(origen.sin_addr.s_addr), NombreDe(origen)))
            FCambioInmediato
                = FEntradaOsc->Paquete(FPaquete.data(), tamano, Segundos(TReloj::now()), FVivo) || FCambioInmediato;
    for (const std::string& aviso : FFiltroOsc.TomarAvisos())
        Registrar(aviso);
}

void TServidor::RevisarOsc(TReloj::time_point ahora)
{
    if (!FEntradaOsc)
        return;
    // Revisar comes first in the || for the same reason: it must run on every pass.
    FCambioInmediato = FEntradaOsc->Revisar(Segundos(ahora), FVivo) || FCambioInmediato;
    for (const std::string& aviso : FEntradaOsc->TomarAvisos())
        Registrar(aviso);
    for (const TAccionOrden accion : FEntradaOsc->TomarAcciones())
        Anunciar(accion);
}

void TServidor::Anotar(TCliente& cliente, std::size_t desde)
{
    if (!cliente.Grabado || !FGrabadora.Activa())
        return;
    // Each complete line appended since desde is recorded without its '\n'; with "x\ny\n"
    // appended, "x" and "y" are written. A trailing piece with no '\n' is not recorded.
    std::size_t inicio = desde;
    for (std::size_t fin = cliente.Salida.find('\n', inicio); fin != std::string::npos;
         fin = cliente.Salida.find('\n', inicio)) {
        if (!FGrabadora.Linea(std::string_view(cliente.Salida).substr(inicio, fin - inicio))) {
            // A failed write closes the recording for good, not just for this line.
            DejarDeGrabar(FGrabadora.Error());
            return;
        }
        inicio = fin + 1;
    }
}

void TServidor::DejarDeGrabar(const std::string& motivo)
{
    FGrabadora.Cerrar();
    Registrar(motivo + " (" + FOpciones.Grabar + ")");
}

void TServidor::AvanzarClientes(TReloj::time_point ahora)
{
    for (TCliente& c : FClientes) {
        if (c.Cerrar)
            continue;
        const std::size_t omitidos = c.Sesion->Omitidos();
        const std::size_t desde = c.Salida.size();
        // Each session is given its own elapsed time since it connected, so every client starts
        // its playback from zero.
        c.Sesion->Avanzar(std::chrono::duration<double>(ahora - c.Inicio).count(), FVivo, c.Salida, FCambioInmediato);
        Anotar(c, desde);
        // Only the first omission per client is logged: it fires when the count leaves zero.
        if (c.Sesion->Omitidos() != omitidos && omitidos == 0)
            Registrar("un evento del escenario no cabe en el protocolo y se omite (" + c.Nombre + ")");
        Enviar(c);
    }
    // Cleared only after every client has seen the immediate change of this pass.
    FCambioInmediato = false;
}

void TServidor::Enviar(TCliente& cliente)
{
    // Keeps sending until the buffer is empty or the socket would block; a return of 0 or any
    // other error closes the client.
    while (!cliente.Salida.empty()) {
        const ssize_t n
            = ::send(cliente.Socket.Fd(), cliente.Salida.data(), cliente.Salida.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            cliente.Salida.erase(0, static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
            break;
        Registrar("cliente desconectado: " + cliente.Nombre);
        cliente.Cerrar = true;
        return;
    }
    // What stays unsent counts against the limit: with more than 1 MiB waiting, the client is
    // dropped.
    if (cliente.Salida.size() > SalidaMaxima) {
        Registrar("cliente desconectado por no leer a tiempo: " + cliente.Nombre);
        cliente.Cerrar = true;
    }
}

void TServidor::RetirarCerrados()
{
    // Checked before removal, because remove_if discards the Grabado flag along with the closed
    // client.
    if (FGrabadora.Activa()
        && std::any_of(FClientes.begin(), FClientes.end(), [](const TCliente& c) { return c.Cerrar && c.Grabado; }))
        DejarDeGrabar("grabación terminada: el cliente grabado se ha ido");
    const auto fin = std::remove_if(FClientes.begin(), FClientes.end(), [](const TCliente& c) { return c.Cerrar; });
    // Nothing was closed, so the count is not logged again.
    if (fin == FClientes.end())
        return;
    FClientes.erase(fin, FClientes.end());
    Registrar("clientes conectados: " + std::to_string(FClientes.size()));
}

} // namespace emulador
