// Reads a receiver's answers (Trama.h) out of what comes back on a link: a
// serial stream, where answers may arrive split and among other bytes (a
// board's boot text), or one datagram. Only whole answers under the key
// count. Plain C++.
#pragma once

#include "Trama.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

struct TAcuse {
    std::uint32_t Sesion;
    std::uint32_t Secuencia;
};

class TLectorAcuses {
public:
    explicit TLectorAcuses(const trama::TClave& clave) : FClave(clave) { }

    // The answers completed by these bytes of a stream, in order.
    std::vector<TAcuse> Flujo(const std::uint8_t* bytes, std::size_t cuantos);
    // The answer a datagram holds, if it is exactly one.
    std::optional<TAcuse> Datagrama(const std::uint8_t* bytes, std::size_t cuantos) const;
    // Forgets a stretch begun: the link was closed.
    void Vaciar() { FPendientes.clear(); }

private:
    trama::TClave FClave;
    // Fewer bytes than an answer, from a possible start on.
    std::vector<std::uint8_t> FPendientes;
};
