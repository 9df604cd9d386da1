// The receiver's failsafe on an injected millisecond clock: all off at
// power-up, after the timeout without a valid frame, also across the wrap of
// the board's counter; the heartbeat keeps a command alive; only frames of
// this boot's session with a newer number drive, and the others are
// answered at a trickle.
#include "AyudaTrama.h"
#include "Receptor.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

namespace {

void Enviar(TReceptor& receptor, std::uint8_t orden, std::uint32_t secuencia, std::uint32_t ahora)
{
    for (std::uint8_t byte : Trama(orden, secuencia))
        receptor.Recibir(byte, ahora);
}

TEST(Receptor, ApagadoYSinEnlaceAlArrancar)
{
    TReceptorPrueba receptor;
    EXPECT_EQ(receptor.Salidas(), 0);
    EXPECT_FALSE(receptor.Enlace());
    receptor.Vigilar(0xFFFFFFFF);
    EXPECT_EQ(receptor.Salidas(), 0);
    EXPECT_EQ(receptor.RestoHastaCaducar(0), 0U);
}

class Caducidad : public testing::TestWithParam<std::uint32_t> { };

TEST_P(Caducidad, ApagaALos300msDeLaUltimaTrama)
{
    const std::uint32_t inicio = GetParam();
    TReceptorPrueba receptor;
    Enviar(receptor, trama::BitAvance, 1, inicio);
    ASSERT_EQ(receptor.Salidas(), trama::BitAvance);
    EXPECT_EQ(receptor.RestoHastaCaducar(inicio + 100), trama::CaducidadMs - 100U);
    receptor.Vigilar(inicio + trama::CaducidadMs - 1);
    EXPECT_EQ(receptor.Salidas(), trama::BitAvance);
    EXPECT_TRUE(receptor.Enlace());
    receptor.Vigilar(inicio + trama::CaducidadMs);
    EXPECT_EQ(receptor.Salidas(), 0);
    EXPECT_FALSE(receptor.Enlace());
    // The same frame again, late, does not bring it back.
    Enviar(receptor, trama::BitAvance, 1, inicio + 400);
    EXPECT_EQ(receptor.Salidas(), 0);
}

// Counter values near its wrap after 49.7 days, and an ordinary one.
INSTANTIATE_TEST_SUITE_P(Receptor, Caducidad, testing::Values(1000U, 0xFFFFFF00U, 0xFFFFFFFFU),
                         [](const testing::TestParamInfo<std::uint32_t>& caso) {
                             return "Desde" + std::to_string(caso.param);
                         });

TEST(Receptor, ElLatidoMantieneLaOrdenYSuFaltaLaApaga)
{
    TReceptorPrueba receptor;
    std::uint32_t ahora = 5000;
    for (std::uint32_t i = 0; i < 100; ++i, ahora += trama::IntervaloLatidoMs) {
        Enviar(receptor, trama::BitRetroceso | trama::BitDerecha, 1000 + i, ahora);
        receptor.Vigilar(ahora + trama::IntervaloLatidoMs - 1);
        ASSERT_EQ(receptor.Salidas(), trama::BitRetroceso | trama::BitDerecha) << i;
    }
    // Bytes that make no valid frame do not count as a heartbeat.
    receptor.Recibir(0x00, ahora + 100);
    receptor.Recibir(trama::Sincronia, ahora + 200);
    receptor.Vigilar(ahora - trama::IntervaloLatidoMs + trama::CaducidadMs);
    EXPECT_EQ(receptor.Salidas(), 0);
    EXPECT_EQ(receptor.TramasValidas(), 100U);
}

TEST(Receptor, UnaTramaMalaApagaPeroElEnlaceSigue)
{
    TReceptorPrueba receptor;
    Enviar(receptor, trama::BitAvance, 1, 10);
    Bytes mala = Trama(trama::BitAvance, 2);
    mala.back() ^= 1;
    for (std::uint8_t byte : mala)
        receptor.Recibir(byte, 20);
    EXPECT_EQ(receptor.Salidas(), 0);
    // The next good frame drives again at once.
    Enviar(receptor, trama::BitAvance, 3, 30);
    EXPECT_EQ(receptor.Salidas(), trama::BitAvance);
    EXPECT_EQ(receptor.UltimaTrama(), 30U);
}

// A receiver never forgets the last number it took in its session: a
// recorded frame stays refused however long the link has been gone.
class SinOlvido : public testing::TestWithParam<std::uint32_t> { };

TEST_P(SinOlvido, UnaTramaAntiguaNoConduceNiTrasHorasSinEnlace)
{
    TReceptorPrueba receptor;
    Enviar(receptor, trama::BitAvance, 5000, 0);
    const std::uint32_t despues = GetParam();
    for (std::uint32_t t = 0; t < despues; t += 60000)
        receptor.Vigilar(t);
    receptor.Vigilar(despues);
    Enviar(receptor, trama::BitAvance, 7, despues);
    EXPECT_EQ(receptor.Salidas(), 0);
    EXPECT_EQ(receptor.TramasAtrasadas(), 1U);
}

INSTANTIATE_TEST_SUITE_P(Receptor, SinOlvido, testing::Values(3599999U, 3600001U, 0x80000000U),
                         [](const testing::TestParamInfo<std::uint32_t>& caso) {
                             return "Tras" + std::to_string(caso.param) + "ms";
                         });

// A receiver that has not drawn its session drives nothing.
TEST(Receptor, SinSesionNoConduceNunca)
{
    TReceptor receptor;
    for (std::uint32_t sesion : {trama::SinSesion, SesionPrueba})
        for (std::uint8_t byte : Trama(trama::BitAvance, 1, {}, sesion))
            receptor.Recibir(byte, 10);
    for (std::uint8_t byte : Pregunta())
        receptor.Recibir(byte, 10);
    EXPECT_EQ(receptor.Salidas(), 0);
    EXPECT_EQ(receptor.TramasValidas(), 0U);
}

// What each frame under the key does: only one of this session with a newer
// number drives; the others are ignored and answered, so that the program
// learns the session and where the numbers stand. A bad frame draws no
// answer.
struct CasoSesion {
    const char* Nombre;
    Bytes Trama;
    std::uint8_t Salidas; // left turn held before it
    bool Contesta;
};

void PrintTo(const CasoSesion& caso, std::ostream* salida)
{
    *salida << caso.Nombre;
}

class Sesion : public testing::TestWithParam<CasoSesion> { };

TEST_P(Sesion, SoloTomaTramasDeSuSesionYContestaLasDemas)
{
    const CasoSesion& caso = GetParam();
    TReceptorPrueba receptor;
    Enviar(receptor, trama::BitIzquierda, 5, 10);
    ASSERT_FALSE(receptor.PideAcuse(10));
    for (std::uint8_t byte : caso.Trama)
        receptor.Recibir(byte, 20);
    EXPECT_EQ(receptor.Salidas(), caso.Salidas);
    EXPECT_EQ(receptor.PideAcuse(20), caso.Contesta);
    std::uint8_t acuse[trama::LongitudTrama];
    receptor.Acuse(acuse);
    EXPECT_TRUE(trama::ComprobarAcuse({}, acuse));
    EXPECT_EQ(trama::LeerSesion(acuse), SesionPrueba);
    EXPECT_EQ(trama::LeerSecuencia(acuse), caso.Salidas == trama::BitAvance ? 6U : 5U);
}

Bytes EtiquetaRota(Bytes bytes)
{
    bytes.back() ^= 1;
    return bytes;
}

INSTANTIATE_TEST_SUITE_P(Receptor, Sesion,
                         testing::Values(CasoSesion {"Nueva", Trama(trama::BitAvance, 6), trama::BitAvance, false},
                                         CasoSesion {"Pregunta", Pregunta(), trama::BitIzquierda, true},
                                         CasoSesion {"DeOtraSesion", Trama(trama::BitAvance, 6, {}, SesionPrueba + 1),
                                                     trama::BitIzquierda, true},
                                         CasoSesion {"Repetida", Trama(trama::BitAvance, 5), trama::BitIzquierda, true},
                                         CasoSesion {"Atrasada", Trama(trama::BitAvance, 4), trama::BitIzquierda, true},
                                         // A bad frame turns everything off, as ever, and draws no answer.
                                         CasoSesion {"EtiquetaRotaSinRespuesta",
                                                     EtiquetaRota(Trama(trama::BitAvance, 6)), 0, false}),
                         [](const testing::TestParamInfo<CasoSesion>& caso) { return caso.param.Nombre; });

// Replayed frames draw at most one answer per interval, each the size of a
// frame: the receiver is no amplifier.
TEST(Receptor, ContestaComoMuchoUnaVezPorIntervalo)
{
    TReceptorPrueba receptor;
    const Bytes ajena = Trama(trama::BitAvance, 1, {}, SesionPrueba + 1);
    int respuestas = 0;
    for (std::uint32_t ahora = 1000; ahora < 1000 + 10 * trama::IntervaloAcuseMs; ++ahora) {
        for (std::uint8_t byte : ajena)
            receptor.Recibir(byte, ahora);
        respuestas += receptor.PideAcuse(ahora) ? 1 : 0;
    }
    EXPECT_EQ(respuestas, 10);
    EXPECT_EQ(receptor.TramasAjenas(), 10U * trama::IntervaloAcuseMs);
    // What came since the last answer draws one more, then nothing is due.
    EXPECT_TRUE(receptor.PideAcuse(5000));
    EXPECT_FALSE(receptor.PideAcuse(6000));
}

} // namespace
