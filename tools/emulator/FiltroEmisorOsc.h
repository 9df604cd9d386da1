// Which OSC packets reach the served state: those of one IPv4 address only.
// With --osc-desde that address; without it, the address of the first
// packet after start-up, for as long as the emulator runs. Another port of
// that address (the app started again, or oscsend's new port each time) is
// the same sender. Packets from any other address are dropped and counted,
// and the operator is told once. This keeps out a second sender on the
// network, not one that forges its source address. Plain C++, no sockets.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace emulador {

class TFiltroEmisorOsc {
public:
    // `soloDesde` in host order, with its text for the messages.
    TFiltroEmisorOsc(std::optional<std::uint32_t> soloDesde, std::string soloDesdeTexto);

    // True when the packet from `direccion` (host order), named `nombre`
    // ("a.b.c.d:port"), is taken.
    bool Aceptar(std::uint32_t direccion, const std::string& nombre);
    // Lines for the console since the last call.
    std::vector<std::string> TomarAvisos();
    std::uint64_t Descartados() const { return FDescartados; }

private:
    std::optional<std::uint32_t> FFijada;
    std::string FFijadaTexto;
    bool FElegidaPorElOperador;
    std::uint64_t FDescartados = 0;
    std::vector<std::string> FAvisos;
};

} // namespace emulador
