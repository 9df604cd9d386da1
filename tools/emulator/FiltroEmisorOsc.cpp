/*
 * Fixes the OSC source for the filter's lifetime, either to the operator's address or to the first
 * packet's address. Packets from that address pass; every other packet is dropped and counted.
 * Only the first drop queues a console warning, which TomarAvisos hands out.
 */
#include "FiltroEmisorOsc.h"

namespace emulador {

namespace {

    // The address part of "a.b.c.d:port".
    std::string Equipo(const std::string& nombre)
    {
        // rfind cuts off the port; with no colon, npos makes substr return the whole name.
        return nombre.substr(0, nombre.rfind(':'));
    }

} // namespace

TFiltroEmisorOsc::TFiltroEmisorOsc(std::optional<std::uint32_t> soloDesde, std::string soloDesdeTexto)
    : FFijada(soloDesde),
      FFijadaTexto(std::move(soloDesdeTexto)),
      FElegidaPorElOperador(soloDesde.has_value())
{
}

bool TFiltroEmisorOsc::Aceptar(std::uint32_t direccion, const std::string& nombre)
{
    // With no operator's address, the first packet fixes it here, so that first packet is always
    // accepted.
    if (!FFijada) {
        FFijada = direccion;
        FFijadaTexto = Equipo(nombre);
    }
    if (direccion == *FFijada)
        return true;
    // Post-increment: only when the count was still 0 is a warning queued.
    if (FDescartados++ == 0)
        FAvisos.push_back(FElegidaPorElOperador
                              ? "aviso: se descartan los datos OSC de " + nombre + " (solo se aceptan de "
                                    + FFijadaTexto + ", --osc-desde); no se vuelve a avisar"
                              : "aviso: se descartan los datos OSC de " + nombre + ": la entrada OSC quedó fijada a "
                                    + FFijadaTexto
                                    + ", la de su primer emisor (--osc-desde IP elige otra); no se vuelve a avisar");
    return false;
}

std::vector<std::string> TFiltroEmisorOsc::TomarAvisos()
{
    std::vector<std::string> avisos;
    // The swap hands over the queued lines and leaves FAvisos empty for the next call.
    avisos.swap(FAvisos);
    return avisos;
}

} // namespace emulador
