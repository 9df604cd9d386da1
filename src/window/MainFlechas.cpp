// Manual driving with the two arrow images, and the pictures that show a
// command on them in every mode: yellow for what is sent, lime for what is
// only detected.
#include "Main.h"

#include "Actuador.h"
#include "Imagenes.h"
#include "ui_Main.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QWindow>

#include <algorithm>

namespace {

// Sent commands take the second, yellow half of each picture list.
constexpr std::uint16_t DesplazamientoAvRetActivo = 3;
constexpr std::uint16_t DesplazamientoGiroActivo = 2;

} // namespace

void TFMain::MostrarFlechas(TDireccion direccion, TGiro giro, bool avRetActivo, bool giroActivo)
{
    std::uint16_t indiceAvRet = direccion;
    if (avRetActivo && direccion != dirNinguna)
        indiceAvRet += DesplazamientoAvRetActivo;
    std::uint16_t indiceGiro = giro;
    if (giroActivo && giro != giroNinguno)
        indiceGiro += DesplazamientoGiroActivo;

    // Called for every engine event: draw only what changed.
    if (indiceAvRet != FIndiceAvRet) {
        FIndiceAvRet = indiceAvRet;
        ui->ImageFlechasArribaAbajo->FijarImagen(ImagenFlechasArribaAbajo(indiceAvRet));
    }
    if (indiceGiro != FIndiceGiro) {
        FIndiceGiro = indiceGiro;
        ui->ImageFlechasIzquierdaDerecha->FijarImagen(ImagenFlechasIzquierdaDerecha(indiceGiro));
    }
}

// Writes what every output must hold now, then shows it. The watchdog runs
// while a drive bit is held, so that a source gone quiet cannot leave it on;
// a second timer wakes the window when the core's answer changes by itself.
void TFMain::Aplicar(bool siempre)
{
    const std::int64_t ahora = FDependencias.Reloj();
    const TOrdenVigente orden = FNucleo.Orden(ahora);
    if (siempre || orden != FOrdenEscrita) {
        FOrdenEscrita = orden;
        if (FActuador)
            FActuador->Mover(orden.Direccion, orden.Giro);
    }
    if (!orden.Mueve())
        FGuardia.stop();
    else if (!FGuardia.isActive())
        FGuardia.start();
    if (const std::optional<std::int64_t> cambio = FNucleo.ProximoCambio(ahora))
        FCambio.start(static_cast<int>(std::max<std::int64_t>(0, *cambio - ahora)));
    else if (FCambio.isActive())
        FCambio.stop();
    MostrarNucleo(ahora);
}

// The output takes commands: switched on, its link up.
bool TFMain::SalidaActiva() const
{
    return FActuador && FActuador->Operativo();
}

void TFMain::MostrarNucleo(std::int64_t ahora)
{
    const TFlechasMostradas flechas = FNucleo.Flechas(ahora);
    MostrarFlechas(flechas.Direccion, flechas.Giro, flechas.AvRetActivo, flechas.GiroActivo);
    ui->LabelParada->setVisible(FNucleo.Parada());
    MostrarEstadoNucleo(ahora);
}

// During a run the state label is the core's; it changes rarely, while this
// runs for every event.
void TFMain::MostrarEstadoNucleo(std::int64_t ahora)
{
    const std::optional<TEstadoCasco> estado = FNucleo.EstadoCasco(ahora);
    if (!estado || *estado == FEstadoMostrado)
        return;
    if (*estado == ecSinDatos)
        MostrarDatosPerdidos(ecSinDatos);
    else
        MostrarEstado(*estado);
}

void TFMain::EnviarOrden()
{
    Aplicar(true);
}

void TFMain::ImageFlechasArribaAbajoMouseDown(int x, int y)
{
    if (FNucleo.PulsarArribaAbajo(x, y, VentanaViva(), FDependencias.Reloj()))
        Aplicar(true);
}

// Forward and backward last only while the button is held. Outside manual
// mode the release does nothing: the headset mode holds no manual command.
void TFMain::ImageFlechasArribaAbajoMouseUp(int, int)
{
    if (FNucleo.SoltarArribaAbajo(FDependencias.Reloj()))
        Aplicar(true);
}

void TFMain::ImageFlechasIzquierdaDerechaMouseDown(int x, int y)
{
    if (FNucleo.PulsarIzquierdaDerecha(x, y, VentanaViva(), FDependencias.Reloj()))
        Aplicar(true);
}

// A manual command is current only while the operator has the window: shown,
// not minimised, on screen, with no popup or dialog over it. Losing the
// activation ends it too (changeEvent); a press may come a moment before a
// window manager activates the window it clicked, so it is not asked here.
bool TFMain::VentanaViva() const
{
    const QWindow* ventana = windowHandle();
    return isVisible() && !isMinimized() && ventana && ventana->isExposed() && !QApplication::activePopupWidget()
           && !QApplication::activeModalWidget();
}

// The window can no longer see a button's or a key's release: nothing held
// on it is current. All off at once, the manual turn released.
void TFMain::PerderVentana()
{
    FNucleo.PerderVentana();
    Aplicar(false);
}

// The watchdog's tick while a drive bit is held, and the moment the core's
// answer changes by itself: a window that lost the operator, a loop that
// stands still, an engine gone silent or a key let go drops it.
void TFMain::Vigilar()
{
    const std::int64_t ahora = FDependencias.Reloj();
    FNucleo.Latir(ahora);
    if (!VentanaViva())
        FNucleo.PerderVentana();
    Aplicar(false);
}

// The event loop is about to wait: whatever queued during a stall has been
// dispatched.
void TFMain::LeerEntradaPendiente()
{
    if (!FNucleo.EsperandoEntrada())
        return;
    FNucleo.EntradaLeida(FDependencias.Reloj());
    Aplicar(false);
}

void TFMain::ConectarFlechas()
{
    connect(ui->ImageFlechasArribaAbajo, &TImagen::RatonPulsado, this,
            [this](Qt::MouseButton, int x, int y) { ImageFlechasArribaAbajoMouseDown(x, y); });
    connect(ui->ImageFlechasArribaAbajo, &TImagen::RatonSoltado, this,
            [this](Qt::MouseButton, int x, int y) { ImageFlechasArribaAbajoMouseUp(x, y); });
    connect(ui->ImageFlechasIzquierdaDerecha, &TImagen::RatonPulsado, this,
            [this](Qt::MouseButton, int x, int y) { ImageFlechasIzquierdaDerechaMouseDown(x, y); });
    FGuardia.setInterval(IntervaloGuardia);
    FGuardia.setTimerType(Qt::PreciseTimer);
    connect(&FGuardia, &QTimer::timeout, this, [this] { Vigilar(); });
    FCambio.setSingleShot(true);
    FCambio.setTimerType(Qt::PreciseTimer);
    connect(&FCambio, &QTimer::timeout, this, [this] { Vigilar(); });
    // After a stall, a manual command waits until the input queued
    // meanwhile has been read.
    connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
            [this] { LeerEntradaPendiente(); });
}
