/*
 * Opens and runs the byte source that the receiver reads: a serial device set to raw mode, a new
 * pseudo-terminal whose other end is also held open, or a bound UDP socket. Each Abrir method
 * fills FFd and FNombre, or returns false through Fallar with a message. AbrirUdp also sets
 * FDatagramas, which decides whether Leer and Responder use recvfrom and sendto or plain read and
 * write. FFd is opened non-blocking in every case, so Leer returns 0 instead of waiting.
 */
#include "FuenteBytes.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

namespace {

speed_t Velocidad(std::uint32_t baudios)
{
    // Any unlisted number, such as 0 or 4800, falls back to 115200, which is also how 115200
    // itself is served.
    switch (baudios) {
    case 9600:
        return B9600;
    case 19200:
        return B19200;
    case 38400:
        return B38400;
    case 57600:
        return B57600;
    case 230400:
        return B230400;
    default:
        return B115200;
    }
}

// Raw bytes both ways: no echo, no line editing, no CR/LF translation.
bool Crudo(int fd, speed_t velocidad)
{
    termios modo {};
    // tcgetattr fails on anything that is not a terminal, which AbrirSerie reports as not being a
    // serial device.
    if (::tcgetattr(fd, &modo) != 0)
        return false;
    ::cfmakeraw(&modo);
    ::cfsetispeed(&modo, velocidad);
    ::cfsetospeed(&modo, velocidad);
    // CLOCAL ignores the modem control lines and CREAD turns the receiver on; cfmakeraw sets
    // neither.
    modo.c_cflag |= CLOCAL | CREAD;
    return ::tcsetattr(fd, TCSANOW, &modo) == 0;
}

std::string Causa()
{
    // Must be called right after the failing call, before anything else can change errno.
    return std::strerror(errno);
}

} // namespace

bool TFuenteBytes::Fallar(const std::string& mensaje)
{
    FMensajeError = mensaje;
    return false;
}

bool TFuenteBytes::AbrirSerie(const std::string& dispositivo, std::uint32_t baudios)
{
    // O_NOCTTY keeps the device from becoming this process's controlling terminal.
    FFd = TDescriptor(::open(dispositivo.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK));
    if (FFd.Fd() < 0)
        return Fallar("no se puede abrir " + dispositivo + ": " + Causa());
    if (!Crudo(FFd.Fd(), Velocidad(baudios)))
        return Fallar(dispositivo + " no es un dispositivo serie: " + Causa());
    FNombre = dispositivo;
    return true;
}

bool TFuenteBytes::AbrirPty(const std::string& enlace)
{
    FFd = TDescriptor(::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK));
    // grantpt and unlockpt must both succeed before the other end can be opened.
    if (FFd.Fd() < 0 || ::grantpt(FFd.Fd()) != 0 || ::unlockpt(FFd.Fd()) != 0)
        return Fallar("no se puede crear un pseudoterminal: " + Causa());
    const char* esclavo = ::ptsname(FFd.Fd());
    if (!esclavo)
        return Fallar("el pseudoterminal no tiene nombre: " + Causa());
    FNombre = esclavo;
    FEsclavo = TDescriptor(::open(esclavo, O_RDWR | O_NOCTTY | O_CLOEXEC));
    // The terminal settings belong to the pty pair, so making this end raw keeps the bytes read on
    // FFd untranslated.
    if (FEsclavo.Fd() < 0 || !Crudo(FEsclavo.Fd(), B115200))
        return Fallar("no se puede preparar " + FNombre + ": " + Causa());
    if (enlace.empty())
        return true;
    // The link is built under a temporary name and renamed over the path, so the path is replaced
    // in one step; a stale temporary link is removed first because symlink fails if it exists.
    const std::string nuevo = enlace + ".nuevo";
    ::unlink(nuevo.c_str());
    if (::symlink(FNombre.c_str(), nuevo.c_str()) != 0 || ::rename(nuevo.c_str(), enlace.c_str()) != 0)
        return Fallar("no se puede enlazar " + enlace + " con " + FNombre + ": " + Causa());
    FNombre = enlace;
    return true;
}

bool TFuenteBytes::AbrirUdp(const std::string& direccion)
{
    const std::size_t dosPuntos = direccion.rfind(':');
    const std::string equipo = dosPuntos == std::string::npos ? "0.0.0.0" : direccion.substr(0, dosPuntos);
    const std::string puerto = dosPuntos == std::string::npos ? direccion : direccion.substr(dosPuntos + 1);
    sockaddr_in local {};
    local.sin_family = AF_INET;
    char* fin = nullptr;
    const long numero = std::strtol(puerto.c_str(), &fin, 10);
    // The end pointer must reach the end of the string, so "" or "42x" is rejected.
    if (puerto.empty() || *fin != '\0' || numero < 0 || numero > 65535
        || ::inet_pton(AF_INET, equipo.c_str(), &local.sin_addr) != 1)
        return Fallar("dirección UDP no válida: " + direccion);
    local.sin_port = htons(static_cast<std::uint16_t>(numero));
    FFd = TDescriptor(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (FFd.Fd() < 0 || ::bind(FFd.Fd(), reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0)
        return Fallar("no se puede escuchar en UDP " + direccion + ": " + Causa());
    socklen_t largo = sizeof local;
    ::getsockname(FFd.Fd(), reinterpret_cast<sockaddr*>(&local), &largo);
    FNombre = equipo + ":" + std::to_string(ntohs(local.sin_port));
    FDatagramas = true;
    return true;
}

long TFuenteBytes::Leer(std::uint8_t* destino, std::size_t capacidad, TRemitente& remitente)
{
    // Reset on every call because recvfrom shrinks it to the size of the sender's address.
    remitente.Largo = sizeof remitente.Direccion;
    const ssize_t leidos = FDatagramas ? ::recvfrom(FFd.Fd(), destino, capacidad, 0,
                                                    reinterpret_cast<sockaddr*>(&remitente.Direccion), &remitente.Largo)
                                       : ::read(FFd.Fd(), destino, capacidad);
    if (leidos >= 0)
        return leidos;
    // EAGAIN and EINTR both mean nothing is there now and give 0, as does a read that returns 0.
    return errno == EAGAIN || errno == EINTR ? 0 : -1;
}

void TFuenteBytes::Responder(const std::uint8_t* bytes, std::size_t cuantos, const TRemitente& remitente)
{
    if (!FDatagramas) {
        // A full line drops the answer: the next one is due soon.
        [[maybe_unused]] const ssize_t escritos = ::write(FFd.Fd(), bytes, cuantos);
        return;
    }
    // A default TRemitente has Largo 0, so over UDP nothing is sent when no sender is known.
    if (remitente.Largo > 0)
        ::sendto(FFd.Fd(), bytes, cuantos, 0, reinterpret_cast<const sockaddr*>(&remitente.Direccion), remitente.Largo);
}
