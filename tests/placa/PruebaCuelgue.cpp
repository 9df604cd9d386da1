// A test build of the receiver's Uno firmware that hangs for good while A0
// is held low: the hardware watchdog resets the board, and from the hang on
// nothing is driven although frames keep coming; let go, it boots with a new
// session and drives again once the frames name it.
#include "PlacaSimulada.h"
#include "Trama.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// The session of the last answer among the bytes the board sent.
std::uint32_t UltimaSesion(const Bytes& enviados, std::uint32_t otra)
{
    std::uint32_t sesion = otra;
    for (std::size_t i = 0; i + trama::LongitudTrama <= enviados.size(); ++i)
        if (trama::ComprobarAcuse(trama::TClave {}, enviados.data() + i))
            sesion = trama::LeerSesion(enviados.data() + i);
    return sesion;
}

TEST(Cuelgue, ElVigilanteReiniciaYDejaTodoApagado)
{
    TPlacaSimulada placa;
    ASSERT_TRUE(placa.Cargar(FIRMWARE_UNO_CUELGUE)) << placa.Error();
    placa.CorrerHasta(200);
    // The program learns the session from the board's hello and answers, as
    // it does after the board resets.
    std::uint32_t sesion = UltimaSesion(placa.TomarEnviados(), trama::SinSesion);
    ASSERT_NE(sesion, trama::SinSesion);
    const std::uint32_t primera = sesion;
    std::uint32_t secuencia = 0;
    auto latir = [&](double ms) {
        for (double t = 0; t < ms; t += trama::IntervaloLatidoMs) {
            const std::uint32_t aprendida = UltimaSesion(placa.TomarEnviados(), sesion);
            if (aprendida != sesion) {
                sesion = aprendida;
                secuencia = 0;
            }
            Bytes bytes(trama::LongitudTrama);
            trama::Codificar(trama::BitAvance, sesion, ++secuencia, trama::TClave {}, bytes.data());
            placa.Enviar(bytes);
            placa.Correr(trama::IntervaloLatidoMs);
        }
    };
    latir(200);
    ASSERT_EQ(placa.Salidas(), trama::BitAvance);
    placa.FijarPinC(0, true);
    const double cuelgue = placa.Ms();
    latir(1500);
    EXPECT_GE(placa.Reinicios(), 1);
    EXPECT_EQ(placa.Salidas(), 0);
    // Off from the watchdog's reset on: its period is 250 ms (the simulated
    // 128 kHz oscillator's 32768 cycles: 256 ms).
    double apagado = 0;
    for (const TPlacaSimulada::TCambio& cambio : placa.Cambios()) {
        if (cambio.Ms <= cuelgue)
            continue;
        if (apagado == 0 && cambio.Salidas == 0)
            apagado = cambio.Ms;
        if (apagado != 0) {
            EXPECT_EQ(cambio.Salidas, 0) << cambio.Ms;
        }
    }
    ASSERT_GT(apagado, 0);
    EXPECT_LT(apagado - cuelgue, trama::CaducidadMs);
    std::printf("hung at %.1f ms, off through a reset %.1f ms later\n", cuelgue, apagado - cuelgue);

    // Let go, it boots with a session of its own, and drives again once
    // the frames name it.
    placa.FijarPinC(0, false);
    latir(300);
    EXPECT_NE(sesion, primera);
    EXPECT_EQ(placa.Salidas(), trama::BitAvance);
}

} // namespace
