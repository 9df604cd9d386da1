/*
 * Finds keyed answers in a stream by sliding over buffered bytes, and checks a datagram as a
 * whole.
 */
#include "LectorAcuses.h"

std::vector<TAcuse> TLectorAcuses::Flujo(const std::uint8_t* bytes, std::size_t cuantos)
{
    std::vector<TAcuse> acuses;
    FPendientes.insert(FPendientes.end(), bytes, bytes + cuantos);
    std::size_t desde = 0;
    while (FPendientes.size() - desde >= trama::LongitudTrama) {
        const std::uint8_t* candidato = FPendientes.data() + desde;
        // A match consumes a whole frame. A mismatch moves on one byte, so an answer that starts
        // after noise is still found.
        if (trama::ComprobarAcuse(FClave, candidato)) {
            acuses.push_back({trama::LeerSesion(candidato), trama::LeerSecuencia(candidato)});
            desde += trama::LongitudTrama;
        } else {
            ++desde;
        }
    }
    // What is left may still begin an answer.
    FPendientes.erase(FPendientes.begin(), FPendientes.begin() + static_cast<std::ptrdiff_t>(desde));
    return acuses;
}

std::optional<TAcuse> TLectorAcuses::Datagrama(const std::uint8_t* bytes, std::size_t cuantos) const
{
    // The datagram must be exactly one frame long.
    if (cuantos != trama::LongitudTrama || !trama::ComprobarAcuse(FClave, bytes))
        return std::nullopt;
    return TAcuse {trama::LeerSesion(bytes), trama::LeerSecuencia(bytes)};
}
