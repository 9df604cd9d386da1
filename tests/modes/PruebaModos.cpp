// Operating modes and window state: what each of the three states enables,
// shows and colours, the engine choice, the requests handed to the control
// loop, and switching port output on and off.
#include "VentanaConduccion.h"

#include "MotorPrueba.h"

#include "Gauge.h"
#include "Grafica.h"
#include "RadioGroup.h"
#include "Shape.h"

#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QSlider>
#include <QTimer>

namespace {

using Modos = VentanaConduccion;

// Each case sets a mode and engine, writes connected-looking values over the window, calls
// ActualizarVentana, and checks every control against the case's row. The connected case does all
// of this inside a live run.
TEST_F(Modos, CadaEstadoHabilitaMuestraYColoreaSusControles)
{
    struct TCaso {
        const char* nombre;
        bool casco, conectado;
        int motor; // the engine item chosen beforehand
        bool conectarHabilitado, conectarVisible, desconectarVisible, motorHabilitado, servidor;
        const char* estado;
        bool graficaActiva;
        int muestras;
        TColor fondoGrafica;
        const char* tiempo;
        int fuerza; // what the power gauge keeps of a shown 7
    };
    // There are four rows. In manual mode engine 1 stays chosen, but the engine group and server
    // edits are locked. Headset mode with engine 0 unlocks only the group. Headset mode with
    // engine 1 also unlocks the server edits. Connected locks both and keeps the chart's sample.
    const TCaso casos[] = {
        {.nombre = "manual con EmoComposer elegido",
         .casco = false,
         .conectado = false,
         .motor = 1,
         .conectarHabilitado = false,
         .conectarVisible = true,
         .desconectarVisible = false,
         .motorHabilitado = false,
         .servidor = false,
         .estado = "Desconectado",
         .graficaActiva = false,
         .muestras = 0,
         .fondoGrafica = clSilver,
         .tiempo = "",
         .fuerza = 0},
        {.nombre = "casco con EmoEngine",
         .casco = true,
         .conectado = false,
         .motor = 0,
         .conectarHabilitado = true,
         .conectarVisible = true,
         .desconectarVisible = false,
         .motorHabilitado = true,
         .servidor = false,
         .estado = "Desconectado",
         .graficaActiva = false,
         .muestras = 0,
         .fondoGrafica = clBtnFace,
         .tiempo = "12.345",
         .fuerza = 0},
        {.nombre = "casco con EmoComposer",
         .casco = true,
         .conectado = false,
         .motor = 1,
         .conectarHabilitado = true,
         .conectarVisible = true,
         .desconectarVisible = false,
         .motorHabilitado = true,
         .servidor = true,
         .estado = "Desconectado",
         .graficaActiva = false,
         .muestras = 0,
         .fondoGrafica = clBtnFace,
         .tiempo = "12.345",
         .fuerza = 0},
        // A hidden action is disabled too.
        {.nombre = "casco conectado",
         .casco = true,
         .conectado = true,
         .motor = 1,
         .conectarHabilitado = false,
         .conectarVisible = false,
         .desconectarVisible = true,
         .motorHabilitado = false,
         .servidor = false,
         .estado = "Conectado",
         .graficaActiva = true,
         .muestras = 1,
         .fondoGrafica = clWhite,
         .tiempo = "12.345",
         .fuerza = 7},
    };
    // PulsarActuador switches port output on, which writes a 0x00 stop (see the actuator test
    // below). OlvidarBytes drops that byte, so the final check sees only bytes written by the
    // state changes.
    MotorPrueba().Reiniciar();
    PulsarActuador();
    OlvidarBytes();

    // The window shows "Conectado", a time, a silver chart with one sample,
    // lit arrows and a profile; then the state is brought into line.
    const auto ensuciarYActualizar = [this] {
        // Every value set here is wrong for some row, so each row's expectation holds only if
        // ActualizarVentana rewrote it. For example, the manual row still expects the silver chart
        // background and an empty time, while the headset rows expect clBtnFace and keep 12.345.
        FVentana.MostrarEstado(ecConectado);
        FVentana.MostrarTiempo(12.345f);
        FVentana.MostrarEntrenamiento(QStringLiteral("/perfiles/ana.emu"), 0.5f);
        // These lit arrows must read index 0 afterwards in every row.
        FVentana.MostrarFlechas(dirAvance, giroDerecha, true, true);
        FijarColorFondo(ui.PaintBoxGrafica, clSilver);
        // The chart is made inactive and given one sample. The connected row expects it active
        // again with that sample; the other rows expect it inactive and empty.
        FVentana.Grafica()->Activar(false);
        FVentana.Grafica()->Borrar();
        FVentana.Grafica()->AnadirMuestra({1, 2, 3, 4, 5, 6});
        FVentana.ActualizarVentana();
    };
    // c is the connected state, which most rules hang on: mode buttons are off while connected,
    // and sliders, indicators and the profile and centre buttons are on only then.
    const auto comprobar = [this](const TCaso& caso) {
        const bool c = caso.conectado;
        EXPECT_EQ(FVentana.ModoManual(), !caso.casco);
        EXPECT_EQ(ui.ActionCasco->isChecked(), caso.casco);
        EXPECT_EQ(ui.ActionManual->isChecked(), !caso.casco);
        EXPECT_EQ(ui.BitBtnConectar->isEnabled(), caso.conectarHabilitado);
        EXPECT_EQ(!ui.BitBtnConectar->isHidden(), caso.conectarVisible);
        EXPECT_EQ(!ui.BitBtnDesconectar->isHidden(), caso.desconectarVisible);
        EXPECT_EQ(ui.ToolButtonManual->isEnabled(), !c);
        EXPECT_EQ(ui.ToolButtonCasco->isEnabled(), !c);
        // The actuator button stays usable in every state.
        EXPECT_TRUE(ui.ToolButtonActuador->isEnabled());
        EXPECT_EQ(ui.RadioGroupMotor->isEnabled(), caso.motorHabilitado);
        EXPECT_EQ(ui.RadioGroupMotor->IndiceElemento(), caso.motor);
        for (QLineEdit* edit : {ui.EditIp1, ui.EditIp2, ui.EditIp3, ui.EditIp4, ui.EditPuerto}) {
            SCOPED_TRACE(edit->objectName().toStdString());
            EXPECT_EQ(edit->isEnabled(), caso.servidor);
            // An enabled server edit has the window colour; a disabled one has the button face.
            EXPECT_EQ(ColorFondo(edit), C(caso.servidor ? clWindow : clBtnFace));
        }
        for (QSlider* barra : {ui.TrackBarUmbralAvRet, ui.TrackBarUmbralGiro, ui.TrackBarAvance, ui.TrackBarRetroceso})
            EXPECT_EQ(barra->isEnabled(), c) << barra->objectName().toStdString();
        EXPECT_EQ(!ui.ShapeIndicadorFuerza->isHidden(), c);
        EXPECT_EQ(!ui.ShapeIndicadorGiro->isHidden(), c);
        EXPECT_EQ(ui.SpeedButtonPerfil->isEnabled(), c);
        EXPECT_EQ(ui.SpeedButtonCentrarCasco->isEnabled(), c);

        EXPECT_EQ(ui.LabelTiempoConexionEtq->isEnabled(), c);
        EXPECT_EQ(ui.LabelTiempoConexion->isEnabled(), c);
        // The time label is white while connected and gray otherwise. Its text comes from the row,
        // so in manual mode the 12.345 shown earlier is blanked, while headset mode keeps it.
        EXPECT_EQ(ColorFondo(ui.LabelTiempoConexion), C(c ? clWindow : clGray));
        EXPECT_EQ(ui.LabelTiempoConexion->text(), QString::fromUtf8(caso.tiempo));
        EXPECT_EQ(ui.LabelFicheroPerfil->isEnabled(), c);
        EXPECT_EQ(ColorFondo(ui.LabelFicheroPerfil), C(c ? clRed : clGray)); // no profile loaded
        EXPECT_EQ(ui.LabelFicheroPerfil->text(), QString());
        EXPECT_EQ(ui.ProgressBarEntrenamiento->value(), 0);

        EXPECT_EQ(ui.LabelEstado->text(), QString::fromUtf8(caso.estado));
        EXPECT_EQ(FVentana.Grafica()->Activa(), caso.graficaActiva);
        EXPECT_EQ(FVentana.Grafica()->NumMuestras(), caso.muestras);
        EXPECT_EQ(ColorFondo(ui.PaintBoxGrafica), C(caso.fondoGrafica));
        // Arrows lit before ActualizarVentana read dark in every row.
        EXPECT_EQ(IndiceAvRet(), 0);
        EXPECT_EQ(IndiceGiro(), 0);
        // The 7 shown survives only in the connected row. The other rows read 0, because the run
        // that showed it has ended.
        EXPECT_EQ(ui.CGaugeFuerza->Progreso(), caso.fuerza);
    };

    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // The connected state exists only inside MientrasConectado, so dirtying and checking both
        // run there.
        if (caso.conectado) {
            MientrasConectado(FVentana, [&] {
                FVentana.MostrarFuerza(7);
                ensuciarYActualizar();
                comprobar(caso);
            });
            continue;
        }
        // The power gauge shows 7 only while connected: a run ends first.
        MientrasConectado(FVentana, [&] { FVentana.MostrarFuerza(7); });
        (caso.casco ? ui.ActionCasco : ui.ActionManual)->trigger();
        ui.RadioGroupMotor->FijarIndiceElemento(caso.motor);
        ensuciarYActualizar();
        comprobar(caso);
    }
    // Changing the window state never drives: the stops of leaving manual
    // mode and of the runs' ends, nothing else.
    for (const unsigned byte : Bytes())
        EXPECT_EQ(byte, 0x00u);
}

// A zero-delay timer queued before the call must have fired by the time ActualizarVentana returns,
// so the call processes pending events rather than only repainting.
TEST_F(Modos, ActualizarVentanaAtiendeLosMensajesPendientesAntesDeVolver)
{
    // While connected, handlers reach the window only through such pumps.
    bool atendido = false;
    QTimer::singleShot(0, &FVentana, [&] { atendido = true; });
    FVentana.ActualizarVentana();
    EXPECT_TRUE(atendido);
}

// The profile label is yellow when a loaded profile is enabled and gray when disabled. Once the
// run has ended it is red when enabled, since nothing counts as loaded.
TEST_F(Modos, LaEtiquetaDePerfilEsAmarillaConPerfilCargadoYRojaSinEl)
{
    MotorPrueba().Reiniciar();
    ui.ActionCasco->trigger();
    ui.RadioGroupMotor->FijarIndiceElemento(TFMain::ItemEmoComposer);
    bool pedido = false;
    bool comprobado = false;
    // The profile chosen while connected is loaded by the loop's next pass.
    EXPECT_CALL(*FDialogos, ElegirFicheroAbrir(&FVentana)).WillOnce(testing::Return(QStringLiteral("/p/ana.emu")));
    // The predicate runs on each pass of the connection loop, and returning false keeps the run
    // going. It waits for the disconnect action to show, requests a profile once, then waits until
    // the loop has loaded it before checking the colours and returning true.
    EjecutarConexion(FVentana, [&] {
        if (!ui.ActionDesconectar->isVisible())
            return false;
        if (!pedido) {
            pedido = true;
            ui.ActionCargaPerfil->trigger();
            return false;
        }
        if (!FVentana.PerfilCargado())
            return false;
        FVentana.HabilitarPerfil(true);
        EXPECT_EQ(ColorFondo(ui.LabelFicheroPerfil), C(clYellow));
        FVentana.HabilitarPerfil(false);
        EXPECT_EQ(ColorFondo(ui.LabelFicheroPerfil), C(clGray));
        comprobado = true;
        return true;
    });
    // This fails if the run ended before the predicate reached its checks.
    EXPECT_TRUE(comprobado);
    FVentana.HabilitarPerfil(true);
    EXPECT_EQ(ColorFondo(ui.LabelFicheroPerfil), C(clRed));
}

TEST_F(Modos, LaEleccionDelMotorHabilitaElServidorSoloConEmoComposerEnModoCasco)
{
    // Checks that the five server edits share EditIp1's enabled state and colour, reports any that
    // differ, and returns whether the group is enabled.
    auto servidorHabilitado = [this] {
        for (QLineEdit* edit : {ui.EditIp1, ui.EditIp2, ui.EditIp3, ui.EditIp4, ui.EditPuerto})
            if (edit->isEnabled() != ui.EditIp1->isEnabled() || ColorFondo(edit) != ColorFondo(ui.EditIp1))
                ADD_FAILURE() << edit->objectName().toStdString() << " differs from EditIp1";
        EXPECT_EQ(ColorFondo(ui.EditIp1), C(ui.EditIp1->isEnabled() ? clWindow : clBtnFace));
        return ui.EditIp1->isEnabled();
    };
    auto elegir = [this](int indice) {
        QRadioButton* boton = ui.RadioGroupMotor->Boton(indice);
        // A real mouse click at x = 6 and mid-height goes through the button's own handling
        // instead of setting the index directly; the assertion confirms it took.
        QTest::mouseClick(boton, Qt::LeftButton, {}, QPoint(6, boton->height() / 2));
        ASSERT_EQ(ui.RadioGroupMotor->IndiceElemento(), indice);
    };

    // Right after switching to headset mode the server is disabled; only engine 1 enables it.
    ui.ActionCasco->trigger();
    EXPECT_FALSE(servidorHabilitado());
    elegir(1);
    EXPECT_TRUE(servidorHabilitado());
    elegir(0);
    EXPECT_FALSE(servidorHabilitado());
    elegir(1);
    // Back in manual mode the choice stays, the edits do not.
    ui.ActionManual->trigger();
    // The engine choice survives the switch back to manual, yet the server edits lock, and they
    // unlock again on returning to headset mode.
    EXPECT_EQ(ui.RadioGroupMotor->IndiceElemento(), 1);
    EXPECT_FALSE(servidorHabilitado());
    ui.ActionCasco->trigger();
    EXPECT_TRUE(servidorHabilitado());
}

// Both buttons only leave requests for the loop: CentrarPendiente turns true and Continuar stays
// true. After disconnect, Continuar is false, but the run, the button, the log and the bytes are
// left as they were.
TEST_F(Modos, DesconectarYCentrarSoloDejanSuPeticionAlBucle)
{
    MotorPrueba().Reiniciar();
    MientrasConectado(FVentana, [&] {
        // Log and bytes are cleared so the last two checks see only what the two clicks produce.
        FVentana.ActionLimpiarExecute();
        OlvidarBytes();
        ASSERT_FALSE(ui.BitBtnDesconectar->isHidden());

        QTest::mouseClick(ui.SpeedButtonCentrarCasco, Qt::LeftButton);
        EXPECT_TRUE(FVentana.CentrarPendiente());
        EXPECT_TRUE(FVentana.Continuar());

        QTest::mouseClick(ui.BitBtnDesconectar, Qt::LeftButton);
        EXPECT_FALSE(FVentana.Continuar());
        // The loop ends the run and brings the window back; the handler does not.
        EXPECT_TRUE(FVentana.Conectado());
        EXPECT_FALSE(ui.BitBtnDesconectar->isHidden());
        EXPECT_EQ(Lineas(), QStringList());
        EXPECT_EQ(Bytes(), std::vector<unsigned> {});
    });
}

// Switching output on logs a line and writes a 0x00 stop. With forward held, output is switched
// off; the bytes stop at exactly three, so switching off writes the stop and the later release
// adds nothing.
TEST_F(Modos, ElActuadorEscribeLaParadaAlEncenderseYAlApagarseAunqueElVehiculoSeMueva)
{
    PulsarActuador();
    EXPECT_TRUE(ui.ActionActuador->isChecked());
    EXPECT_EQ(Bytes(), std::vector<unsigned> {0x00});
    EXPECT_EQ(Lineas(), QStringList {"Actuador Habilitado"});

    // The point (17, 30) on the arrows image drives forward, which writes 0x01.
    QTest::mousePress(ui.ImageFlechasArribaAbajo, Qt::LeftButton, {}, QPoint(17, 30));
    PulsarActuador(); // switched off while forward is held
    QTest::mouseRelease(ui.ImageFlechasArribaAbajo, Qt::LeftButton, {}, QPoint(17, 30));
    EXPECT_FALSE(ui.ActionActuador->isChecked());
    EXPECT_EQ(Bytes(), (std::vector<unsigned> {0x00, 0x01, 0x00}));
    EXPECT_EQ(Lineas(), (QStringList {"Actuador Habilitado", "Actuador Inhabilitado"}));
}

// A port library that cannot be loaded: output cannot be switched on and its
// button does not stay down; manual driving still shows the commands.
TEST(ModosSinActuador, LaSalidaNoSeEnciendeYSeDesmarca)
{
    TEjecutableTemporal ejecutable;
    TFMain::TDependencias dependencias = ejecutable.Dependencias();
    // This library name does not exist, so port output has nothing to load.
    dependencias.LibreriaPuerto = QStringLiteral("libgedanko_no_existe.so");
    // This window is built here from its own dependencies, not by the fixture.
    TFMain ventana(std::move(dependencias));
    ventana.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ventana));
    const TFormularioMain ui(ventana);
    // The recording starts only now and must stay empty: with no port library, the press below
    // sends nothing.
    TGrabacion grabacion;
    ventana.ActionLimpiarExecute();
    // The click tries to switch output on. It fails, leaving both the action and the button
    // unchecked and only the disable line in the log.
    QTest::mouseClick(ui.ToolButtonActuador, Qt::LeftButton);
    EXPECT_FALSE(ui.ActionActuador->isChecked());
    EXPECT_FALSE(ui.ToolButtonActuador->isChecked());
    EXPECT_EQ(ui.RichEditRegistro->TextoCompleto(), QStringLiteral("Actuador Inhabilitado"));
    // Pressed, not sent: lime.
    QTest::mousePress(ui.ImageFlechasArribaAbajo, Qt::LeftButton, {}, QPoint(17, 120));
    // Frame 3 of the NumImagenesFlechasArribaAbajo images is the lime one: pressed but not sent.
    EXPECT_EQ(IndiceMostrado(ui.ImageFlechasArribaAbajo, ImagenFlechasArribaAbajo, NumImagenesFlechasArribaAbajo), 3);
    QTest::mouseRelease(ui.ImageFlechasArribaAbajo, Qt::LeftButton, {}, QPoint(17, 120));
    EXPECT_EQ(grabacion.Valores(), std::vector<unsigned> {});
}

} // namespace
