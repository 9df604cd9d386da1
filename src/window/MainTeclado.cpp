// The keyboard: an emergency stop on Space, Esc and the keypad's 0 in every
// mode and in every window of the program (the main window, the help
// window, dialogs and message boxes), and in manual mode the arrow keys of
// the main window, which drive as the arrow images do (up and down while
// held, left and right toggle the turn). The drive core decides what each
// key does; this only tells it which key it is.
#include "Main.h"

#include <QKeyEvent>
#include <QWindow>
#include <optional>

namespace {

std::optional<TTecla> TeclaConduccion(const QKeyEvent& tecla)
{
    const bool numerico = tecla.modifiers() & Qt::KeypadModifier;
    switch (tecla.key()) {
    case Qt::Key_Space:
    case Qt::Key_Escape:
        return tcParada;
    case Qt::Key_0:
    case Qt::Key_Insert: // the keypad's 0 without Num Lock
        return numerico ? std::optional(tcParada) : std::nullopt;
    case Qt::Key_Up:
        return tcArriba;
    case Qt::Key_Down:
        return tcAbajo;
    case Qt::Key_Left:
        return tcIzquierda;
    case Qt::Key_Right:
        return tcDerecha;
    default:
        return std::nullopt;
    }
}

} // namespace

// All off at once, whatever the mode and state, held until the operator
// drives again; the line says so when the hold begins. Logging pumps the
// window's messages, which must not run inside the key's own delivery (its
// release would reach a widget before its press): the line follows.
void TFMain::ParadaEmergencia()
{
    const bool nueva = FNucleo.Parar();
    Aplicar(true);
    if (nueva)
        QMetaObject::invokeMethod(
            this,
            [this] {
                Registrar(nrError,
                          QStringLiteral("Parada de emergencia: vehículo detenido hasta que vuelva a conducir"));
            },
            Qt::QueuedConnection);
}

// Each key reaches this once, at the platform window it was typed in, before
// any widget: the stop comes first and the key then goes on to its usual
// job there (a focused button, a dialog's Esc). The arrow keys of the main
// window are taken in manual mode.
bool TFMain::AtenderTecla(const QObject* ventana, const QKeyEvent& evento)
{
    const std::optional<TTecla> tecla = TeclaConduccion(evento);
    if (!tecla)
        return false;
    const bool pulsada = evento.type() == QEvent::KeyPress;
    if (*tecla == tcParada) {
        if (pulsada)
            ParadaEmergencia();
        return false;
    }
    if (ventana != static_cast<const QObject*>(windowHandle()))
        return false;
    const std::int64_t ahora = FDependencias.Reloj();
    if (pulsada)
        FNucleo.PulsarTecla(*tecla, evento.isAutoRepeat(), VentanaViva(), ahora);
    else
        FNucleo.SoltarTecla(*tecla, ahora);
    Aplicar(false);
    return FNucleo.Manual();
}
