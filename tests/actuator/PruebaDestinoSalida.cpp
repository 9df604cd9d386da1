// The output destination as written in gedanko.ini: what each text names,
// and the Spanish reason for a value that names nothing.
#include "DestinoSalida.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

// One table row: Texto goes to Interpretar, Valido is the result it must return, and Nombre names
// the generated test.
struct CasoDestino {
    std::string Nombre;
    QString Texto;
    bool Valido;
    // The destination read back as text, or a piece of the error.
    QString Esperado;
    // gtest prints a parameter through PrintTo in failure output, so a failing row shows its
    // Nombre instead of the struct's raw bytes.
    friend void PrintTo(const CasoDestino& caso, std::ostream* salida) { *salida << caso.Nombre; }
};

class Destino : public testing::TestWithParam<CasoDestino> { };

// For a valid row, Texto() must equal Esperado in its written-back form: a lower-case kind, no
// blanks, 115200 baud filled in when a serial rate is missing, and the UDP key left out.
TEST_P(Destino, SeInterpretaComoSeEspera)
{
    const CasoDestino& caso = GetParam();
    TDestinoSalida destino;
    // ASSERT ends the case on a wrong result, printing the message, so the branch below never runs
    // on the other kind of row.
    ASSERT_EQ(destino.Interpretar(caso.Texto), caso.Valido) << destino.MensajeError().toStdString();
    if (caso.Valido) {
        EXPECT_EQ(destino.Texto(), caso.Esperado);
        EXPECT_TRUE(destino.MensajeError().isEmpty());
        return;
    }
    // A bad value leaves the parallel port and says what was wrong with what.
    EXPECT_EQ(destino.Tipo(), TDestinoSalida::tdParalelo);
    EXPECT_TRUE(destino.MensajeError().startsWith(QStringLiteral("Destino de salida no válido «")))
        << destino.MensajeError().toStdString();
    // Esperado is only a fragment, so the wording around it can change without breaking the row.
    EXPECT_TRUE(destino.MensajeError().contains(caso.Esperado)) << destino.MensajeError().toStdString();
}

// The lambda turns each Nombre into its test's name, so every Nombre must be unique and hold only
// letters, digits or underscores. The rows probe both sides of each bound: 2400 baud passes and
// 1200 fails, port 65535 passes while 0, 65536 and -1 fail, and a hex or overflowing rate fails.
INSTANTIATE_TEST_SUITE_P(
    Salida, Destino,
    testing::Values(
        CasoDestino {"Vacio", "", true, "paralelo"}, CasoDestino {"Blancos", "  \t", true, "paralelo"},
        CasoDestino {"Paralelo", "paralelo", true, "paralelo"},
        CasoDestino {"ParaleloMayusculas", " PARALELO ", true, "paralelo"},
        CasoDestino {"Serie", "serie:/dev/ttyACM0", true, "serie:/dev/ttyACM0,115200"},
        CasoDestino {"SerieConBaudios", "Serie:/dev/ttyUSB0, 57600", true, "serie:/dev/ttyUSB0,57600"},
        CasoDestino {"Udp", "udp:192.168.4.1:4210,00112233445566778899aabbccddeeff", true, "udp:192.168.4.1:4210"},
        CasoDestino {"UdpNombre", "UDP:coche.local:1,00112233445566778899aabbccddeeff", true, "udp:coche.local:1"},
        CasoDestino {"UdpPuertoMaximo", "udp:127.0.0.1:65535,00112233445566778899aabbccddeeff", true,
                     "udp:127.0.0.1:65535"},
        // Without a key anyone on the network could drive.
        CasoDestino {"UdpSinClave", "udp:192.168.4.1:4210", false,
                     "falta la clave tras el puerto; cree una con gedanko-receptor --clave-nueva"},
        CasoDestino {"Desconocido", "usb", false, "use paralelo, serie:"},
        CasoDestino {"SerieSinRuta", "serie:", false, "/dev/ttyACM0"},
        CasoDestino {"SerieRutaRelativa", "serie:ttyACM0", false, "/dev/ttyACM0"},
        CasoDestino {"SerieBaudiosTexto", "serie:/dev/ttyACM0,rapido", false, "velocidad"},
        CasoDestino {"SerieBaudiosHex", "serie:/dev/ttyACM0,0x1C200", false, "velocidad"},
        CasoDestino {"SerieBaudiosCero", "serie:/dev/ttyACM0,0", false, "velocidad"},
        // Too slow for a frame's bytes to come together.
        CasoDestino {"SerieDemasiadoLenta", "serie:/dev/ttyACM0,1200", false, "(2400..4000000 baudios)"},
        CasoDestino {"SerieLaMasLenta", "serie:/dev/ttyACM0,2400", true, "serie:/dev/ttyACM0,2400"},
        CasoDestino {"SerieBaudiosEnormes", "serie:/dev/ttyACM0,99999999999", false, "velocidad"},
        CasoDestino {"UdpSinPuerto", "udp:192.168.4.1", false, "equipo"},
        CasoDestino {"UdpPuertoCero", "udp:192.168.4.1:0", false, "puerto UDP"},
        CasoDestino {"UdpPuertoGrande", "udp:192.168.4.1:65536", false, "puerto UDP"},
        CasoDestino {"UdpPuertoNegativo", "udp:192.168.4.1:-1", false, "puerto UDP"},
        CasoDestino {"UdpSinEquipo", "udp::4210", false, "equipo"},
        CasoDestino {"UdpEquipoConBlanco", "udp:mi coche:4210", false, "equipo"},
        // The key never shows in the text the operator reads.
        CasoDestino {"UdpConClave", "udp:192.168.4.1:4210, 00112233445566778899aabbccddeeFF", true,
                     "udp:192.168.4.1:4210"},
        CasoDestino {"UdpClaveCorta", "udp:192.168.4.1:4210,0011", false, "32 cifras hexadecimales"},
        CasoDestino {"UdpClaveNula", "udp:192.168.4.1:4210,00000000000000000000000000000000", false, "todo ceros"},
        CasoDestino {"UdpClaveVacia", "udp:192.168.4.1:4210,", false, "clave"}),
    [](const testing::TestParamInfo<CasoDestino>& caso) { return caso.param.Nombre; });

TEST(Destino, LaClaveSeLeeEnBytesYNoQuedaDeUnValorAnterior)
{
    TDestinoSalida destino;
    // Each pair of hex digits becomes one byte, in order, so this key reads back as bytes equal to
    // their own index.
    ASSERT_TRUE(destino.Interpretar(u"udp:coche:4210,000102030405060708090a0b0c0d0e0f"));
    for (std::uint8_t i = 0; i < 16; ++i)
        EXPECT_EQ(destino.Clave().Bytes[i], i);
    // The same object is reused, so the check below shows that a later serial destination keeps no
    // byte of the earlier key.
    ASSERT_TRUE(destino.Interpretar(u"serie:/dev/ttyACM0"));
    for (std::uint8_t byte : destino.Clave().Bytes)
        EXPECT_EQ(byte, 0);
}

TEST(Destino, ElErrorCitaElValorYNoQuedaNadaDelAnterior)
{
    TDestinoSalida destino;
    ASSERT_TRUE(destino.Interpretar(u"serie:/dev/ttyACM0,9600"));
    // 99999 is above 65535, so the port is rejected.
    ASSERT_FALSE(destino.Interpretar(u"udp:equipo:99999"));
    EXPECT_EQ(destino.MensajeError(),
              QStringLiteral("Destino de salida no válido «udp:equipo:99999»: puerto UDP no válido (1..65535)"));
    // The serial device and baud rate from the earlier successful call are cleared, not left
    // behind.
    EXPECT_TRUE(destino.Dispositivo().isEmpty());
    EXPECT_EQ(destino.Baudios(), 0);
}

} // namespace
