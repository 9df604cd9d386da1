// The OSC input's sender filter: packets from one address only, the first
// sender's or the one --osc-desde names; the others dropped, counted and
// told once.
#include "FiltroEmisorOsc.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using emulador::TFiltroEmisorOsc;

// Packs four octets with the first in the high byte; for example, Ip(192, 168, 1, 20) is
// 0xC0A80114.
constexpr std::uint32_t Ip(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d)
{
    return a << 24 | b << 16 | c << 8 | d;
}

// Direccion is what the filter checks. Nombre, which includes the port, is the text it puts in a
// warning.
struct TPaquete {
    std::uint32_t Direccion;
    std::string Nombre;
};

// Aceptados holds one verdict per packet, in order. Avisos holds every warning expected from the
// whole case.
struct CasoFiltro {
    const char* Nombre;
    std::optional<std::uint32_t> SoloDesde;
    std::vector<TPaquete> Paquetes;
    std::vector<bool> Aceptados;
    std::vector<std::string> Avisos;
};

// Lets gtest print a case by its name.
void PrintTo(const CasoFiltro& caso, std::ostream* salida)
{
    *salida << caso.Nombre;
}

class FiltroEmisorOsc : public testing::TestWithParam<CasoFiltro> { };

TEST_P(FiltroEmisorOsc, SoloLlegaUnaDireccion)
{
    const CasoFiltro& caso = GetParam();
    // With an address fixed, the second argument is its text as the warning shows it; without one
    // it is empty.
    TFiltroEmisorOsc filtro(caso.SoloDesde, caso.SoloDesde ? "192.168.1.20" : "");
    std::vector<bool> aceptados;
    for (const TPaquete& paquete : caso.Paquetes)
        aceptados.push_back(filtro.Aceptar(paquete.Direccion, paquete.Nombre));
    EXPECT_EQ(aceptados, caso.Aceptados);
    EXPECT_EQ(filtro.TomarAvisos(), caso.Avisos);
    // TomarAvisos hands the warnings over and empties them, so a second call returns none.
    EXPECT_TRUE(filtro.TomarAvisos().empty());
    std::uint64_t descartados = 0;
    for (bool aceptado : caso.Aceptados)
        descartados += aceptado ? 0 : 1;
    EXPECT_EQ(filtro.Descartados(), descartados);
}

const TPaquete Movil {Ip(192, 168, 1, 20), "192.168.1.20:5000"};
// Same address as Movil on another port, so it is accepted as the same sender.
const TPaquete MovilOtroPuerto {Ip(192, 168, 1, 20), "192.168.1.20:41234"};
const TPaquete Vecino {Ip(192, 168, 1, 77), "192.168.1.77:5000"};
const TPaquete OtroVecino {Ip(10, 0, 0, 9), "10.0.0.9:9000"};

// Each instance is named after its case. In the first case, three drops from two addresses produce
// a single warning, naming only the first sender dropped.
INSTANTIATE_TEST_SUITE_P(
    Emulador, FiltroEmisorOsc,
    testing::Values(
        CasoFiltro {"ElPrimeroFijaLaDireccion",
                    std::nullopt,
                    {Movil, Vecino, Movil, OtroVecino, Vecino},
                    {true, false, true, false, false},
                    {"aviso: se descartan los datos OSC de 192.168.1.77:5000: la entrada OSC quedó fijada a "
                     "192.168.1.20, la de su primer emisor (--osc-desde IP elige otra); no se vuelve a avisar"}},
        CasoFiltro {
            "OtroPuertoDelMismoEquipoEsElMismoEmisor", std::nullopt, {Movil, MovilOtroPuerto}, {true, true}, {}},
        CasoFiltro {"OscDesdeManda",
                    Ip(192, 168, 1, 20),
                    {Vecino, Movil, Vecino},
                    {false, true, false},
                    {"aviso: se descartan los datos OSC de 192.168.1.77:5000 (solo se aceptan de 192.168.1.20, "
                     "--osc-desde); no se vuelve a avisar"}}),
    [](const testing::TestParamInfo<CasoFiltro>& caso) { return caso.param.Nombre; });

} // namespace
