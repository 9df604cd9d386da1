// Frames as byte vectors for the receiver's tests, and a receiver in a known
// session.
#pragma once

#include "Receptor.h"
#include "Trama.h"

#include <cstdint>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

// The session of the receivers these tests build.
constexpr std::uint32_t SesionPrueba = 0x5E510001;

inline Bytes Trama(std::uint8_t orden, std::uint32_t secuencia, const trama::TClave& clave = {},
                   std::uint32_t sesion = SesionPrueba)
{
    Bytes bytes(trama::LongitudTrama);
    trama::Codificar(orden, sesion, secuencia, clave, bytes.data());
    return bytes;
}

inline Bytes Pregunta(const trama::TClave& clave = {})
{
    Bytes bytes(trama::LongitudTrama);
    trama::CodificarPregunta(clave, bytes.data());
    return bytes;
}

inline Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A receiver as a board is once booted: in SesionPrueba.
class TReceptorPrueba : public TReceptor {
public:
    TReceptorPrueba() { FijarSesion(SesionPrueba); }
};
