// The drive core: every rule that decides what reaches the vehicle and what
// the window shows of it, as a function of timed events. The window feeds it
// what happens (headset events and their age, arrow presses and releases,
// keys, the window lost, the emergency stop, a run's start and end, the
// program stalling) with the time on its own clock, and applies its answer:
// the command every output writes (the byte after an event, the watchdog,
// the frame heartbeat), whether the emergency stop holds, the arrows and the
// state label. A command is current only while its source is live: the loop
// deciding on current readings, or an arrow held on a live window.
#pragma once

#include "EstadoConduccion.h"
#include "Tipos.h"

#include <array>
#include <cstdint>
#include <optional>

// What every output must hold now.
struct TOrdenVigente {
    TDireccion Direccion = dirNinguna;
    TGiro Giro = giroNinguno;

    bool Mueve() const { return Direccion == dirAvance || Direccion == dirRetroceso; }
    bool operator==(const TOrdenVigente&) const = default;
};

// What the two arrow images show: lime for what is detected, yellow (the
// Activo flags) only for what the outputs hold.
struct TFlechasMostradas {
    TDireccion Direccion = dirNinguna;
    TGiro Giro = giroNinguno;
    bool AvRetActivo = false;
    bool GiroActivo = false;

    bool operator==(const TFlechasMostradas&) const = default;
};

// The headset's answers for one EmoState, asked only as far as the gates
// need them and in their order (reading the gyro changes what it answers
// next time).
class TLectorEstado {
public:
    virtual ~TLectorEstado() = default;
    // Every channel's contact is usable (the caller shows the contacts).
    virtual bool ContactosUtilizables() = 0;
    virtual TLectura Lectura() = 0;
};

// The keys the core knows; the window maps the toolkit's keys to them.
enum TTecla : std::uint8_t { tcArriba, tcAbajo, tcIzquierda, tcDerecha, tcParada };

// What the outputs of one engine event are.
struct TSalidasEvento {
    TOrdenVigente Orden;
    TFlechasMostradas Flechas;
    TMuestraGrafica Muestra;
};

class TNucleoConduccion {
public:
    // A program that has not run for longer than this no longer holds a
    // command: the loop's forward or backward is dropped and the states that
    // queued meanwhile are out of date; a manual command waits for the input
    // queued meanwhile.
    static constexpr std::int64_t PausaMaxima = 100;
    // Without any engine event for this long, forward and backward stop and
    // the state label says so.
    static constexpr std::int64_t SilencioMaximo = 1000;
    // A key held down repeats as a release and a press: a release takes
    // effect only when no press of the same key follows within this.
    static constexpr std::int64_t GraciaSoltarTecla = 40;
    // After a stall, the input queued meanwhile counts as read only once the
    // window has found its queue empty at least this long after the stall
    // was noticed.
    static constexpr std::int64_t AsentamientoEntrada = 20;

    // Modes and output. The output was switched on or off (a manual command
    // held before is not current afterwards); `activa`: it takes commands now
    // (switched on, its link up). Only then do the arrows show a command as
    // sent.
    void CambiarModo(bool manual);
    void CambiarSalida(bool activa);
    void FijarSalidaActiva(bool activa) { FSalidaActiva = activa; }
    bool Manual() const { return FManual; }

    // The emergency stop: all off at once, and held until a fresh act: a new
    // press of an arrow (manual mode), or in a run a current reading without
    // forward or backward followed by a current one with it. True when the
    // hold begins (a key held down repeats).
    bool Parar();
    bool Parada() const { return FParada; }

    // The program is running now (any timer, the heartbeat): a gap longer
    // than PausaMaxima while a manual arrow is held is a stall.
    void Latir(std::int64_t ahora);
    // The window has dispatched everything queued so far.
    void EntradaLeida(std::int64_t ahora);
    bool EsperandoEntrada() const { return FEsperandoEntrada; }
    // When, after `ahora`, the answer changes by itself (a key's release
    // taking effect, the input settling after a stall); none when it does
    // not.
    std::optional<std::int64_t> ProximoCambio(std::int64_t ahora) const;

    // Manual mode: the arrow images (points in their own coordinates), and
    // the keys. `viva`: the window is shown, exposed and has no dialog or
    // popup over it; a press on anything else is not the operator's. True
    // when the press or release is taken: the caller writes the command.
    bool PulsarArribaAbajo(int x, int y, bool viva, std::int64_t ahora);
    bool SoltarArribaAbajo(std::int64_t ahora);
    bool PulsarIzquierdaDerecha(int x, int y, bool viva, std::int64_t ahora);
    // True when a stop key began the hold (the caller logs it).
    bool PulsarTecla(TTecla tecla, bool repeticion, bool viva, std::int64_t ahora);
    void SoltarTecla(TTecla tecla, std::int64_t ahora);
    // The window can no longer see a release: nothing held on it is current.
    void PerderVentana();
    TGiro GiroManual() const { return FGiroManual; }

    // Headset mode: one run of the control loop.
    void IniciarEjecucion(std::int64_t ahora);
    void TerminarEjecucion();
    // A pass of the loop begins.
    void Paso(std::int64_t ahora);
    // A poll found the engine's queue empty: the next state read is current.
    void ColaVacia();
    // Any engine event read.
    void EventoLeido(std::int64_t ahora);
    // An EmoState: the gates (a profile loaded or the emulator, a good
    // signal, every contact usable), then a full reading, current or out of
    // date. The reading's thresholds are the bars' positions now.
    void EstadoLeido(TLectorEstado& lector, bool perfilOEmulador, TNivelSenal senal, unsigned umbralAvRet,
                     unsigned umbralGiro);
    // A reading was full; its power and turn magnitude go to the gauges.
    bool LecturaCompleta() const { return FLecturaCompleta; }
    void UsuarioAnadido();
    // The headset is gone: the direction drops, a latched turn stays.
    void UsuarioEliminado();
    // What every event read produces.
    TSalidasEvento Decidir(std::int64_t ahora);
    // A poll failed with an error: all off; what the link brings once back
    // is out of date. True the first time since the last event read.
    bool PerderEnlace();
    // True once when the engine's silence stops a drive (the caller logs it).
    bool Silencio(std::int64_t ahora);
    // A gyro re-zero's still waits: forward and backward off first; the
    // state in hand and those queued during the waits are out of date.
    void IniciarCentrado();
    void TerminarCentrado(std::int64_t ahora);
    std::int64_t UltimoEvento() const { return FUltimoEvento; }
    const TEstadoConduccion& Conduccion() const { return FConduccion; }

    // The answers.
    TOrdenVigente Orden(std::int64_t ahora) const;
    TFlechasMostradas Flechas(std::int64_t ahora) const;
    // The state label during a run; none outside one.
    std::optional<TEstadoCasco> EstadoCasco(std::int64_t ahora) const;

private:
    // What a key is doing: held as far as the window has seen (a release
    // may wait for its grace), and since when its release waits.
    struct TEstadoTecla {
        bool Pulsada = false;
        std::optional<std::int64_t> SoltadaEn;
    };

    void OlvidarManual();
    void Resolver(std::int64_t ahora);
    bool Soltada(const TEstadoTecla& tecla, std::int64_t ahora) const;
    TDireccion FlechaManual(std::int64_t ahora) const;
    void ConducirManual();
    void AlternarGiro(TGiro giro);
    void Detener();
    void ActualizarParada(bool alDia);
    bool Bloqueado(std::int64_t ahora) const;

    bool FManual = true;
    bool FSalidaActiva = false;
    bool FParada = false;
    // In a run, a current reading without forward or backward came after
    // the stop: the next current one with it ends the hold.
    bool FNeutralTrasParada = false;

    // Manual mode. FFlecha is what an arrow holds, from the mouse or a key
    // (FTeclaFlecha); FEsperandoEntrada, that a stall left it unconfirmed.
    TDireccion FFlecha = dirNinguna;
    std::optional<TTecla> FTeclaFlecha;
    TGiro FGiroManual = giroNinguno;
    std::array<TEstadoTecla, tcParada + 1> FTeclas {};
    std::int64_t FUltimoLatido = 0;
    bool FEsperandoEntrada = false;
    std::int64_t FEstancamiento = 0;

    // Headset mode.
    bool FEnEjecucion = false;
    bool FAlDia = true;
    bool FEnlacePerdido = false;
    bool FLecturaCompleta = false;
    std::int64_t FUltimoPaso = 0;
    std::int64_t FUltimoEvento = 0;
    TEstadoConduccion FConduccion;
    TOrdenVigente FDecidida;
    TFlechasMostradas FFlechasDecididas;
    TEstadoCasco FEstadoCasco = ecDesconectado;
};
