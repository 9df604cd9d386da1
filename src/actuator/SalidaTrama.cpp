#include "SalidaTrama.h"
#include "OrdenVehiculo.h"

namespace {

QString TextoSesion(std::uint32_t sesion)
{
    return QStringLiteral("%1").arg(sesion, 8, 16, QLatin1Char('0'));
}

} // namespace

TSalidaTrama::TSalidaTrama(std::unique_ptr<TEnlaceTrama> enlace, QString nombre)
    : FEnlace(std::move(enlace)),
      FNombre(std::move(nombre))
{
    FLatido.setInterval(trama::IntervaloLatidoMs);
    FLatido.setTimerType(Qt::PreciseTimer);
    QObject::connect(&FLatido, &QTimer::timeout, [this] { Repetir(); });
    FReintento.setInterval(IntervaloReintentoMs);
    QObject::connect(&FReintento, &QTimer::timeout, [this] { Reintentar(); });
    // Queued: the link reports from inside its own calls.
    FEnlace->FijarAlPerder([this] { QTimer::singleShot(0, &FReintento, [this] { Perder(); }); });
    FEnlace->FijarAlContestar(
        [this](const TAcuse& acuse) { QTimer::singleShot(0, &FReintento, [this, acuse] { Contestar(acuse); }); });
}

TSalidaTrama::~TSalidaTrama()
{
    if (FLatido.isActive())
        Enviar(OrdenParada);
}

bool TSalidaTrama::Abrir()
{
    FAbierto = FEnlace->Abrir();
    if (!FAbierto) {
        FMensajeError = FEnlace->MensajeError();
        return false;
    }
    EnviarActual();
    return true;
}

bool TSalidaTrama::Enviar(std::uint8_t orden)
{
    // Current even while the link is down: the first frame that drives once
    // it is back carries it.
    FOrden = orden;
    if (!FAbierto)
        return false;
    return EnviarActual();
}

void TSalidaTrama::Latir(bool activo)
{
    if (activo)
        FLatido.start();
    else
        FLatido.stop();
}

void TSalidaTrama::Repetir()
{
    if (!FLatido.isActive())
        return;
    if (FVigente)
        FOrden = FVigente();
    EnviarActual();
}

// The current command for the receiver's session, or the question while the
// session is not known; true when a frame that drives went out.
bool TSalidaTrama::EnviarActual()
{
    if (!FAbierto)
        return false;
    std::uint8_t bytes[trama::LongitudTrama];
    if (FSesion)
        trama::Codificar(FOrden, *FSesion, ++FSecuencia, FClave, bytes);
    else
        trama::CodificarPregunta(FClave, bytes);
    if (!FEnlace->Enviar(bytes, trama::LongitudTrama)) {
        Perder();
        return false;
    }
    VigilarRespuesta();
    return FSesion.has_value();
}

// A receiver's answer: the session the frames must name, and where its
// numbers stand.
void TSalidaTrama::Contestar(const TAcuse& acuse)
{
    if (!FAbierto)
        return;
    if (FSesion == acuse.Sesion) {
        // Another sender, or this program before a restart, numbered further.
        if (trama::Posterior(acuse.Secuencia, FSecuencia))
            FSecuencia = acuse.Secuencia;
        return;
    }
    if (!FSesionConocida)
        Avisar(false,
               QStringLiteral("Salida %1: receptor preparado (sesión %2)").arg(FNombre, TextoSesion(acuse.Sesion)));
    else if (*FSesionConocida != acuse.Sesion)
        Avisar(false, QStringLiteral("Salida %1: el receptor arrancó de nuevo (sesión %2)")
                          .arg(FNombre, TextoSesion(acuse.Sesion)));
    FSesion = acuse.Sesion;
    FSesionConocida = acuse.Sesion;
    FSecuencia = acuse.Secuencia;
    // The new session starts all off: what is current goes out now.
    if (!FLatido.isActive())
        return;
    if (FVigente)
        FOrden = FVigente();
    EnviarActual();
}

void TSalidaTrama::VigilarRespuesta()
{
    const bool responde = FEnlace->Responde();
    if (responde == FResponde)
        return;
    FResponde = responde;
    Avisar(!responde, responde ? QStringLiteral("Salida %1: el receptor responde").arg(FNombre)
                               : QStringLiteral("Salida %1: el receptor no responde").arg(FNombre));
}

void TSalidaTrama::Perder()
{
    if (!FAbierto)
        return;
    FAbierto = false;
    // Whatever was current when the link broke is stale once it is back,
    // and the receiver may have started again meanwhile.
    FOrden = OrdenParada;
    FSesion.reset();
    FEnlace->Cerrar();
    Avisar(
        true,
        QStringLiteral("Salida %1 perdida: %2; se reintenta hasta que vuelva").arg(FNombre, FEnlace->MensajeError()));
    FReintento.start();
}

void TSalidaTrama::Reintentar()
{
    if (!FEnlace->Abrir())
        return;
    FReintento.stop();
    FAbierto = true;
    Avisar(false, QStringLiteral("Salida %1 recuperada").arg(FNombre));
    // What is current now, not at the last beat.
    if (FLatido.isActive() && FVigente)
        FOrden = FVigente();
    EnviarActual();
}

// Queued, so that the log's own pumping never runs inside a send.
void TSalidaTrama::Avisar(bool error, const QString& linea) const
{
    if (FAviso)
        QTimer::singleShot(0, &FReintento, [aviso = FAviso, error, linea] { aviso(error, linea); });
}
