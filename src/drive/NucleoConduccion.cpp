#include "NucleoConduccion.h"

#include <algorithm>

namespace {

// Regions of the arrows in the images' own coordinates, bounds included.
struct TRegion {
    int X1, X2, Y1, Y2;
    bool Contiene(int x, int y) const { return x >= X1 && x <= X2 && y >= Y1 && y <= Y2; }
};

constexpr TRegion RegionArriba {6, 28, 10, 60};
constexpr TRegion RegionAbajo {6, 28, 100, 150};
constexpr TRegion RegionIzquierda {10, 60, 6, 28};
constexpr TRegion RegionDerecha {100, 150, 6, 28};

} // namespace

void TNucleoConduccion::CambiarModo(bool manual)
{
    FManual = manual;
    OlvidarManual();
    FDecidida = {};
    FFlechasDecididas = {};
}

void TNucleoConduccion::CambiarSalida(bool activa)
{
    FSalidaActiva = activa;
    OlvidarManual();
}

bool TNucleoConduccion::Parar()
{
    const bool nueva = !FParada;
    FParada = true;
    FNeutralTrasParada = false;
    // Keys stay known as held: their repeats are not a new press.
    FFlecha = dirNinguna;
    FTeclaFlecha.reset();
    FGiroManual = giroNinguno;
    FEsperandoEntrada = false;
    FConduccion.SoltarGiro();
    FDecidida = {};
    FFlechasDecididas = {};
    return nueva;
}

void TNucleoConduccion::Latir(std::int64_t ahora)
{
    Resolver(ahora);
    if (FFlecha != dirNinguna && !FEsperandoEntrada && ahora - FUltimoLatido > PausaMaxima) {
        FEsperandoEntrada = true;
        FEstancamiento = ahora;
    }
    FUltimoLatido = ahora;
}

void TNucleoConduccion::EntradaLeida(std::int64_t ahora)
{
    Latir(ahora);
    if (!FEsperandoEntrada || ahora - FEstancamiento < AsentamientoEntrada)
        return;
    FEsperandoEntrada = false;
    // A key whose release came in with the queued input was let go during
    // the stall: its grace is for repeats, not for an old command.
    for (TEstadoTecla& tecla : FTeclas)
        if (tecla.SoltadaEn)
            tecla.SoltadaEn = ahora - GraciaSoltarTecla;
    Resolver(ahora);
}

std::optional<std::int64_t> TNucleoConduccion::ProximoCambio(std::int64_t ahora) const
{
    std::optional<std::int64_t> proximo;
    const auto antes = [&proximo, ahora](std::int64_t t) {
        if (t > ahora)
            proximo = proximo ? std::min(*proximo, t) : t;
    };
    for (const TEstadoTecla& tecla : FTeclas)
        if (tecla.SoltadaEn)
            antes(*tecla.SoltadaEn + GraciaSoltarTecla);
    if (FEsperandoEntrada)
        antes(FEstancamiento + AsentamientoEntrada);
    return proximo;
}

bool TNucleoConduccion::PulsarArribaAbajo(int x, int y, bool viva, std::int64_t ahora)
{
    Latir(ahora);
    if (!FManual || !viva)
        return false;
    if (RegionArriba.Contiene(x, y))
        FFlecha = dirAvance;
    else if (RegionAbajo.Contiene(x, y))
        FFlecha = dirRetroceso;
    else
        return false;
    FTeclaFlecha.reset();
    ConducirManual();
    return true;
}

// Forward and backward last only while the button is held; the turn stays.
bool TNucleoConduccion::SoltarArribaAbajo(std::int64_t ahora)
{
    Latir(ahora);
    if (!FManual)
        return false;
    if (!FTeclaFlecha)
        FFlecha = dirNinguna;
    return true;
}

// The lit arrow switches the turn off, the other switches sides, anywhere
// else on the image switches it off.
bool TNucleoConduccion::PulsarIzquierdaDerecha(int x, int y, bool viva, std::int64_t ahora)
{
    Latir(ahora);
    if (!FManual || !viva)
        return false;
    TGiro giro = giroNinguno;
    if (RegionIzquierda.Contiene(x, y) && FGiroManual != giroIzquierda)
        giro = giroIzquierda;
    else if (RegionDerecha.Contiene(x, y) && FGiroManual != giroDerecha)
        giro = giroDerecha;
    FGiroManual = giro;
    if (giro != giroNinguno)
        ConducirManual();
    return true;
}

bool TNucleoConduccion::PulsarTecla(TTecla tecla, bool repeticion, bool viva, std::int64_t ahora)
{
    Latir(ahora);
    if (tecla == tcParada)
        return Parar();
    TEstadoTecla& estado = FTeclas[tecla];
    // A press that follows its own release within the grace is the key
    // repeating: it was never let go.
    if (estado.SoltadaEn) {
        estado.SoltadaEn.reset();
        return false;
    }
    const bool nueva = !estado.Pulsada && !repeticion;
    estado.Pulsada = true;
    if (!nueva || !FManual || !viva)
        return false;
    switch (tecla) {
    case tcArriba:
    case tcAbajo:
        FFlecha = tecla == tcArriba ? dirAvance : dirRetroceso;
        FTeclaFlecha = tecla;
        ConducirManual();
        break;
    case tcIzquierda:
    case tcDerecha:
        AlternarGiro(tecla == tcIzquierda ? giroIzquierda : giroDerecha);
        break;
    case tcParada:
        break;
    }
    return false;
}

void TNucleoConduccion::SoltarTecla(TTecla tecla, std::int64_t ahora)
{
    Latir(ahora);
    TEstadoTecla& estado = FTeclas[tecla];
    if (estado.Pulsada && !estado.SoltadaEn)
        estado.SoltadaEn = ahora;
}

void TNucleoConduccion::PerderVentana()
{
    OlvidarManual();
}

void TNucleoConduccion::OlvidarManual()
{
    FFlecha = dirNinguna;
    FTeclaFlecha.reset();
    FGiroManual = giroNinguno;
    FTeclas = {};
    FEsperandoEntrada = false;
}

// Releases whose grace has passed take effect.
void TNucleoConduccion::Resolver(std::int64_t ahora)
{
    for (std::size_t i = 0; i < FTeclas.size(); ++i) {
        TEstadoTecla& estado = FTeclas[i];
        if (!Soltada(estado, ahora))
            continue;
        estado = {};
        if (FTeclaFlecha == static_cast<TTecla>(i)) {
            FFlecha = dirNinguna;
            FTeclaFlecha.reset();
        }
    }
}

bool TNucleoConduccion::Soltada(const TEstadoTecla& tecla, std::int64_t ahora) const
{
    return tecla.SoltadaEn && ahora - *tecla.SoltadaEn >= GraciaSoltarTecla;
}

TDireccion TNucleoConduccion::FlechaManual(std::int64_t ahora) const
{
    if (FEsperandoEntrada)
        return dirNinguna;
    if (FTeclaFlecha && Soltada(FTeclas[*FTeclaFlecha], ahora))
        return dirNinguna;
    return FFlecha;
}

// A fresh act of the operator on a live window: the stop's hold ends.
void TNucleoConduccion::ConducirManual()
{
    FParada = false;
    FEsperandoEntrada = false;
}

void TNucleoConduccion::AlternarGiro(TGiro giro)
{
    FGiroManual = FGiroManual == giro ? giroNinguno : giro;
    ConducirManual();
}

void TNucleoConduccion::IniciarEjecucion(std::int64_t ahora)
{
    FEnEjecucion = true;
    FAlDia = true;
    FEnlacePerdido = false;
    FLecturaCompleta = false;
    FNeutralTrasParada = false;
    FUltimoPaso = ahora;
    FUltimoEvento = ahora;
    FConduccion.Iniciar();
    FDecidida = {};
    FFlechasDecididas = {};
    FEstadoCasco = ecDesconectado;
}

void TNucleoConduccion::TerminarEjecucion()
{
    FEnEjecucion = false;
    FDecidida = {};
    FFlechasDecididas = {};
}

void TNucleoConduccion::Paso(std::int64_t ahora)
{
    if (ahora - FUltimoPaso > PausaMaxima)
        Detener();
    FUltimoPaso = ahora;
}

void TNucleoConduccion::ColaVacia()
{
    FAlDia = true;
}

void TNucleoConduccion::EventoLeido(std::int64_t ahora)
{
    FUltimoEvento = ahora;
    FEnlacePerdido = false;
    FLecturaCompleta = false;
}

void TNucleoConduccion::EstadoLeido(TLectorEstado& lector, bool perfilOEmulador, TNivelSenal senal,
                                    unsigned umbralAvRet, unsigned umbralGiro)
{
    FLecturaCompleta = false;
    if (!perfilOEmulador)
        FEstadoCasco = ecSinPerfil;
    else if (senal != nsBuena)
        FEstadoCasco = ecNoEnlazado;
    else if (!lector.ContactosUtilizables())
        FEstadoCasco = ecSenalRuidosa;
    else
        FEstadoCasco = ecConectado;
    if (FEstadoCasco != ecConectado) {
        FConduccion.Rechazar();
        return;
    }
    // A state read while the loop catches up after a pause is shown, but
    // neither drives nor turns.
    const TLectura lectura = lector.Lectura();
    if (FAlDia)
        FConduccion.LecturaCompleta(lectura, umbralAvRet, umbralGiro);
    else
        FConduccion.LecturaAtrasada(lectura, umbralAvRet);
    FLecturaCompleta = true;
    ActualizarParada(FAlDia);
}

// Only current readings of the person end the hold: out-of-date ones, those
// the gates rejected and events of other kinds say nothing about them.
void TNucleoConduccion::ActualizarParada(bool alDia)
{
    if (!FParada || !alDia)
        return;
    if (FConduccion.Salidas().DireccionEnviada == dirNinguna)
        FNeutralTrasParada = true;
    else if (FNeutralTrasParada)
        FParada = false;
}

void TNucleoConduccion::UsuarioAnadido()
{
    FEstadoCasco = ecConectado;
}

void TNucleoConduccion::UsuarioEliminado()
{
    FConduccion.Rechazar();
    FEstadoCasco = ecSinCasco;
}

TSalidasEvento TNucleoConduccion::Decidir(std::int64_t ahora)
{
    TSalidasConduccion salidas = FConduccion.Salidas();
    if (!FAlDia) {
        salidas.AvRetActivo = false;
        salidas.DireccionEnviada = dirNinguna;
    }
    FDecidida = {salidas.DireccionEnviada, salidas.GiroEnviado};
    FFlechasDecididas = {salidas.Direccion, salidas.GiroMostrado, salidas.AvRetActivo, salidas.GiroFijado};
    return {Orden(ahora), Flechas(ahora), salidas.Muestra};
}

bool TNucleoConduccion::PerderEnlace()
{
    FAlDia = false;
    FDecidida = {};
    FFlechasDecididas = {};
    FConduccion.Rechazar();
    const bool nuevo = !FEnlacePerdido;
    FEnlacePerdido = true;
    return nuevo;
}

bool TNucleoConduccion::Silencio(std::int64_t ahora)
{
    if (!FEnEjecucion || !FDecidida.Mueve() || ahora - FUltimoEvento < SilencioMaximo)
        return false;
    Detener();
    FConduccion.Rechazar();
    const TSalidasConduccion salidas = FConduccion.Salidas();
    FFlechasDecididas = {salidas.Direccion, salidas.GiroMostrado, salidas.AvRetActivo, salidas.GiroFijado};
    // Under the emergency stop nothing was going out.
    return !FParada;
}

void TNucleoConduccion::IniciarCentrado()
{
    Detener();
    FFlechasDecididas.AvRetActivo = false;
}

// The waits are the operator's doing, not a silent engine.
void TNucleoConduccion::TerminarCentrado(std::int64_t ahora)
{
    FUltimoEvento = ahora;
    FUltimoPaso = ahora;
}

void TNucleoConduccion::Detener()
{
    FAlDia = false;
    FDecidida.Direccion = dirNinguna;
}

// A loop that stands still (a modal dialog, a blocking step, a stopped
// process) or an engine gone silent no longer decides forward or backward.
bool TNucleoConduccion::Bloqueado(std::int64_t ahora) const
{
    return ahora - FUltimoPaso > PausaMaxima || ahora - FUltimoEvento >= SilencioMaximo;
}

TOrdenVigente TNucleoConduccion::Orden(std::int64_t ahora) const
{
    if (FParada)
        return {};
    if (FManual)
        return {FlechaManual(ahora), FGiroManual};
    if (!FEnEjecucion)
        return {};
    TOrdenVigente orden = FDecidida;
    if (Bloqueado(ahora))
        orden.Direccion = dirNinguna;
    return orden;
}

TFlechasMostradas TNucleoConduccion::Flechas(std::int64_t ahora) const
{
    // Yellow only for what the output holds now; nothing lit is never yellow.
    const TOrdenVigente orden = Orden(ahora);
    TFlechasMostradas flechas;
    if (FManual) {
        flechas = {orden.Direccion, orden.Giro, FSalidaActiva, FSalidaActiva};
    } else if (FEnEjecucion) {
        flechas = FFlechasDecididas;
        const bool enviada = FSalidaActiva && !FParada;
        flechas.AvRetActivo = flechas.AvRetActivo && enviada && orden.Direccion == FDecidida.Direccion;
        flechas.GiroActivo = flechas.GiroActivo && enviada && orden.Giro == FDecidida.Giro;
    }
    flechas.AvRetActivo = flechas.AvRetActivo && flechas.Direccion != dirNinguna;
    flechas.GiroActivo = flechas.GiroActivo && flechas.Giro != giroNinguno;
    return flechas;
}

std::optional<TEstadoCasco> TNucleoConduccion::EstadoCasco(std::int64_t ahora) const
{
    if (!FEnEjecucion)
        return std::nullopt;
    if (FEnlacePerdido)
        return ecError;
    if (ahora - FUltimoEvento >= SilencioMaximo)
        return ecSinDatos;
    return FEstadoCasco;
}
