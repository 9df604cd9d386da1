// The receiver's real Uno firmware in the AVR simulator: each power-up draws
// a session of its own from a counter in EEPROM and greets with it, every
// thing off from power-up to the first valid frame, a valid frame sets the
// pins, all off 300 ms (within a millisecond) after the last valid frame,
// bad, opposite, foreign, older and forged frames never drive, nor does a
// recording of a drive, in the same boot or after a power cycle. Times are
// simulated, so a loaded machine only makes the run slower.
#include "PlacaSimulada.h"
#include "Trama.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Trama(std::uint8_t orden, std::uint32_t sesion, std::uint32_t secuencia)
{
    Bytes bytes(trama::LongitudTrama);
    trama::Codificar(orden, sesion, secuencia, trama::TClave {}, bytes.data());
    return bytes;
}

// Power-up and the Arduino core's start take a few milliseconds; frames
// begin after this.
constexpr double Arranque = 200;

// The sessions in the board's answers among the bytes it sent.
std::vector<std::uint32_t> Sesiones(const Bytes& enviados)
{
    std::vector<std::uint32_t> sesiones;
    for (std::size_t i = 0; i + trama::LongitudTrama <= enviados.size(); ++i)
        if (trama::ComprobarAcuse(trama::TClave {}, enviados.data() + i))
            sesiones.push_back(trama::LeerSesion(enviados.data() + i));
    return sesiones;
}

// Powers a board up with the given EEPROM (none: as it leaves the factory)
// and returns the session its hello tells.
std::uint32_t Encender(TPlacaSimulada& placa, const Bytes& eeprom = {})
{
    if (!placa.Cargar(FIRMWARE_UNO)) {
        ADD_FAILURE() << placa.Error();
        return trama::SinSesion;
    }
    if (!eeprom.empty())
        placa.FijarEeprom(eeprom);
    placa.CorrerHasta(Arranque);
    const std::vector<std::uint32_t> saludo = Sesiones(placa.TomarEnviados());
    EXPECT_EQ(saludo.size(), 1U) << "one hello at power-up";
    return saludo.empty() ? trama::SinSesion : saludo.front();
}

class Placa : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FPlaca.Cargar(FIRMWARE_UNO)) << FPlaca.Error();
        FPlaca.CorrerHasta(Arranque);
        const std::vector<std::uint32_t> saludo = Sesiones(FPlaca.TomarEnviados());
        ASSERT_EQ(saludo.size(), 1U);
        FSesion = saludo.front();
    }

    Bytes Trama(std::uint8_t orden, std::uint32_t secuencia) const { return ::Trama(orden, FSesion, secuencia); }

    // The heartbeat of a drive: one frame every 50 ms for `ms`.
    void Latir(std::uint8_t orden, double ms)
    {
        for (double t = 0; t < ms; t += trama::IntervaloLatidoMs) {
            FPlaca.Enviar(Trama(orden, ++FSecuencia));
            FUltimaLlegada = FPlaca.Ms() + trama::LongitudTrama * FPlaca.MsPorByte();
            FPlaca.Correr(trama::IntervaloLatidoMs);
        }
    }

    bool AlgunaVezConduce(double desde = 0) const
    {
        for (const TPlacaSimulada::TCambio& cambio : FPlaca.Cambios())
            if (cambio.Ms >= desde && cambio.Salidas != 0)
                return true;
        return false;
    }

    TPlacaSimulada FPlaca;
    std::uint32_t FSesion = trama::SinSesion;
    std::uint32_t FSecuencia = 1000;
    double FUltimaLlegada = 0;
};

TEST_F(Placa, ApagadaHastaLaPrimeraTramaValidaQueLaEnciende)
{
    FPlaca.CorrerHasta(Arranque + 500);
    EXPECT_FALSE(AlgunaVezConduce());
    EXPECT_FALSE(FPlaca.Led());
    FPlaca.Enviar(Trama(trama::BitAvance | trama::BitIzquierda, 1));
    const double envio = FPlaca.Ms();
    FPlaca.Correr(5);
    ASSERT_EQ(FPlaca.Salidas(), trama::BitAvance | trama::BitIzquierda);
    EXPECT_TRUE(FPlaca.Led());
    // The frame's transfer, then the check's SipHash on the 16 MHz chip.
    const double cambio = FPlaca.Cambios().back().Ms;
    EXPECT_LT(cambio - envio, trama::LongitudTrama * FPlaca.MsPorByte() + 1.0);
    std::printf("driving %.3f ms after the frame's first byte\n", cambio - envio);
}

TEST_F(Placa, TodoApagado300msTrasLaUltimaTramaValida)
{
    FPlaca.CorrerHasta(Arranque);
    Latir(trama::BitRetroceso | trama::BitDerecha, 1000);
    FPlaca.Correr(trama::CaducidadMs + 50);
    EXPECT_EQ(FPlaca.Salidas(), 0);
    EXPECT_FALSE(FPlaca.Led());
    // The pins change one after the other within microseconds; it drove
    // without a break until the first of them went off.
    double apagado = 0;
    for (const TPlacaSimulada::TCambio& cambio : FPlaca.Cambios()) {
        if (apagado == 0 && cambio.Salidas != (trama::BitRetroceso | trama::BitDerecha) && cambio.Ms > Arranque + 10)
            apagado = cambio.Ms;
    }
    const double tras = apagado - FUltimaLlegada;
    EXPECT_NEAR(tras, trama::CaducidadMs, 1.0);
    std::printf("off %.3f ms after the last valid frame came whole\n", tras);
}

TEST_F(Placa, TramasMalasOpuestasAjenasYAtrasadasNoConducen)
{
    FPlaca.CorrerHasta(Arranque);
    Latir(trama::BitAvance, 100);
    Latir(0, 100);
    const double desde = FPlaca.Ms();
    Bytes mala = Trama(trama::BitAvance, ++FSecuencia);
    mala.back() ^= 0x01;
    Bytes ajena(trama::LongitudTrama);
    trama::Codificar(trama::BitAvance, FSesion, ++FSecuencia, trama::TClave {{7}}, ajena.data());
    const Bytes antigua = {trama::Sincronia, trama::BitAvance, 0x89};
    const Bytes sinSesion = {trama::Sincronia, 0x82, trama::BitAvance, 0x10, 0, 0, 0, 1, 2, 3, 4};
    const Bytes casos[] = {mala,
                           Trama(trama::BitAvance | trama::BitRetroceso, ++FSecuencia),
                           ajena,
                           antigua,
                           sinSesion,
                           ::Trama(trama::BitAvance, FSesion + 1, ++FSecuencia),
                           Trama(trama::BitAvance, 1001)};
    for (const Bytes& caso : casos) {
        FPlaca.Enviar(caso);
        FPlaca.Correr(trama::IntervaloLatidoMs);
    }
    // Line noise: random bytes, a little over a second of them at full rate.
    std::mt19937 azar(4210);
    for (int trozo = 0; trozo < 200; ++trozo) {
        Bytes ruido(60);
        for (std::uint8_t& b : ruido)
            b = static_cast<std::uint8_t>(azar());
        FPlaca.Enviar(ruido);
        FPlaca.Correr(60 * FPlaca.MsPorByte());
    }
    EXPECT_FALSE(AlgunaVezConduce(desde));
}

// Each power-up draws a session no earlier one had, from a counter in the
// EEPROM that survives the power cycle; noise is mixed in below it.
TEST(Arranques, CadaArranqueSorteaUnaSesionNueva)
{
    std::vector<std::uint32_t> sesiones;
    Bytes eeprom;
    std::uint32_t contador = 0;
    for (int arranque = 0; arranque < 3; ++arranque) {
        TPlacaSimulada placa;
        sesiones.push_back(Encender(placa, eeprom));
        eeprom = placa.Eeprom();
        ASSERT_EQ(eeprom.size(), 1024U);
        const std::uint32_t ahora = trama::LeerPalabra(eeprom.data() + 1020, 0);
        if (arranque > 0) {
            EXPECT_EQ(ahora, contador + 1) << "the counter grows by one each boot";
        }
        contador = ahora;
    }
    for (std::size_t i = 0; i < sesiones.size(); ++i) {
        EXPECT_NE(sesiones[i], trama::SinSesion);
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_NE(sesiones[i], sesiones[j]) << i << " and " << j;
    }
}

// A minute of a drive recorded off the wire and played back: neither the
// board that took it, nor the same board after a power cycle, is driven by
// any of it. The frames arrive at the line's pace.
class Repeticion : public testing::TestWithParam<bool> { };

TEST_P(Repeticion, UnMinutoGrabadoNoConduce)
{
    const bool apagarYEncender = GetParam();
    TPlacaSimulada placa;
    const std::uint32_t sesion = Encender(placa);
    std::vector<Bytes> grabacion;
    for (std::uint32_t i = 1; i <= 60 * 1000 / trama::IntervaloLatidoMs; ++i)
        grabacion.push_back(Trama(i % 40 < 30 ? trama::BitAvance : trama::BitAvance | trama::BitIzquierda, sesion, i));
    auto enviar = [](TPlacaSimulada& destino, const std::vector<Bytes>& tramas) {
        for (const Bytes& trama : tramas) {
            destino.Enviar(trama);
            destino.Correr(2);
        }
    };
    // The drive that was recorded: the board took all of it.
    enviar(placa, grabacion);
    ASSERT_NE(placa.Salidas(), 0);
    placa.Correr(trama::CaducidadMs + 50);
    ASSERT_EQ(placa.Salidas(), 0);

    TPlacaSimulada otra;
    TPlacaSimulada* destino = &placa;
    std::uint32_t suya = sesion;
    if (apagarYEncender) {
        suya = Encender(otra, placa.Eeprom());
        EXPECT_NE(suya, sesion);
        destino = &otra;
    }
    const double desde = destino->Ms();
    destino->TomarEnviados();
    enviar(*destino, grabacion);
    for (const TPlacaSimulada::TCambio& cambio : destino->Cambios())
        EXPECT_TRUE(cambio.Ms < desde || cambio.Salidas == 0) << "driven at " << cambio.Ms << " ms";
    // It read them: it answered, with its own session.
    const std::vector<std::uint32_t> acuses = Sesiones(destino->TomarEnviados());
    ASSERT_FALSE(acuses.empty());
    for (std::uint32_t acuse : acuses)
        EXPECT_EQ(acuse, suya);
}

INSTANTIATE_TEST_SUITE_P(Placa, Repeticion, testing::Values(false, true), [](const testing::TestParamInfo<bool>& caso) {
    return caso.param ? "TrasApagarYEncender" : "EnElMismoArranque";
});

} // namespace
