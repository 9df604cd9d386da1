// Where gedanko-receptor reads frames from and answers to: a serial device,
// a new pseudo-terminal (the program opens its other end) or a UDP port.
// Plain POSIX; every descriptor is owned.
#pragma once

#include "Descriptor.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <sys/socket.h>

class TFuenteBytes {
public:
    // Each false with FMensajeError set.
    bool AbrirSerie(const std::string& dispositivo, std::uint32_t baudios);
    // With a path, that path also becomes a link to the pseudo-terminal's
    // other end, replaced at once: a receiver started again there looks to
    // the program like a board unplugged and plugged in again.
    bool AbrirPty(const std::string& enlace = {});
    // "port" or "host:port"; port 0 takes a free one.
    bool AbrirUdp(const std::string& direccion);

    int Fd() const { return FFd.Fd(); }
    // What the sender should open: the pty's other end, or "host:port".
    const std::string& Nombre() const { return FNombre; }
    const std::string& MensajeError() const { return FMensajeError; }
    // UDP: each read is one datagram.
    bool Datagramas() const { return FDatagramas; }

    // Where a datagram came from.
    struct TRemitente {
        sockaddr_storage Direccion {};
        socklen_t Largo = 0;
    };

    // Reads what is there (one datagram at most, and who sent it); -1 on an
    // error, 0 when nothing came.
    long Leer(std::uint8_t* destino, std::size_t capacidad, TRemitente& remitente);
    // Sends `bytes` back: to the datagram's sender over UDP, down the line
    // otherwise.
    void Responder(const std::uint8_t* bytes, std::size_t cuantos, const TRemitente& remitente);

private:
    bool Fallar(const std::string& mensaje);

    TDescriptor FFd;
    // The pty's other end stays open here so that a sender that dies never
    // turns the reading end into an error.
    TDescriptor FEsclavo;
    bool FDatagramas = false;
    std::string FNombre;
    std::string FMensajeError;
};
