// The drive core: tables of what happened, with times, and what every output
// must hold and the window show afterwards. Each row is a case where an old
// command could otherwise reach the vehicle, or the window could show as
// sent what was not.
#include "NucleoConduccion.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

// One EmoState as the loop hands it over: the gates, then the reading.
struct TEstadoPrueba {
    // Passed to EstadoLeido as its profile argument; when false the core ends at ecSinPerfil
    // without asking the reader anything, as the gate test at the end shows.
    bool PerfilOEmulador = true;
    // nsMala and nsSinSenal both end in ecNoEnlazado before the contacts are asked; nsBuena lets
    // the state on to the contacts.
    TNivelSenal Senal = nsBuena;
    // What the reader answers for usable contacts; false gives ecSenalRuidosa and the reading is
    // never asked for.
    bool Contactos = true;
    // The reading handed back once the gates before it have passed.
    TLectura Lectura;
};

// Adapts one table row to the core's reader interface, so a TEstadoPrueba can stand for an
// EmoState.
class TLectorPrueba : public TLectorEstado {
public:
    explicit TLectorPrueba(const TEstadoPrueba& estado) : FEstado(estado) { }
    bool ContactosUtilizables() override { return FEstado.Contactos; }
    TLectura Lectura() override { return FEstado.Lectura; }

private:
    // A reference, not a copy: the state must outlive the reader. In TAplicador the reader lives
    // only within one sEstado step, while the step's state stays in the case's vector.
    const TEstadoPrueba& FEstado;
};

// The same value goes into both threshold parameters of EstadoLeido; readings of 8 count as a
// clench and AprietaFlojo's 2 does not, so under a stop it counts as relaxing.
constexpr unsigned Umbral = 5;

// Forward at 8 with no turn, passing every gate: the ordinary clench of the tables.
const TEstadoPrueba Aprieta {true, nsBuena, true, {dirAvance, 8, giroNinguno, 0}};
// As Aprieta but turning right at 8; the last state of Arranque, which latches the right turn.
const TEstadoPrueba AprietaGirando {true, nsBuena, true, {dirAvance, 8, giroDerecha, 8}};
// No clench and no turn: the current reading that must come before a clench lifts a stop.
const TEstadoPrueba Neutral {true, nsBuena, true, {dirNeutral, 0, giroNinguno, 0}};
const TEstadoPrueba AprietaFlojo {true, nsBuena, true, {dirAvance, 2, giroNinguno, 0}};
// Each of these three fails one gate (contacts, signal, profile) while still carrying a clench, so
// a forward order in a result could only come from an older reading.
const TEstadoPrueba SinContacto {true, nsBuena, false, {dirNeutral, 0, giroNinguno, 0}};
const TEstadoPrueba MalaSenal {true, nsMala, true, {dirAvance, 8, giroNinguno, 0}};
const TEstadoPrueba SinPerfil {false, nsBuena, true, {dirAvance, 8, giroNinguno, 0}};

// Each kind stands for one call, or one fixed sequence of calls, on the core; TAplicador holds the
// mapping.
enum TSuceso {
    sModoManual,
    sModoCasco,
    sSalida, // switched, with Valor: active afterwards
    sParar,
    sLatir,
    sEntradaLeida,
    sPulsarAA, // the up/down image at X, Y
    sSoltarAA,
    sPulsarID, // the left/right image at X, Y
    sTecla, // Tecla pressed; Valor: an auto-repeat by the toolkit's flag
    sSoltarTecla,
    sPerderVentana,
    sNoViva, // the next press comes on a window that is not live
    sIniciar,
    sTerminar,
    sPaso,
    sColaVacia,
    sEstado, // an EmoState read and decided
    sOtroEvento, // another event read and decided
    sEliminado,
    sPerderEnlace,
    sSilencio,
    sIniciarCentrado,
    sTerminarCentrado,
};

// One row of a table: the kind of event, its time in milliseconds, and the fields that kind reads;
// the rest keep their defaults.
struct TPaso {
    TSuceso Suceso;
    std::int64_t Ahora = 0;
    TEstadoPrueba Estado = {};
    int X = 0, Y = 0;
    TTecla Tecla = tcArriba;
    bool Valor = false;
};

using TPasos = std::vector<TPaso>;

// Takes the left side by value and appends to that copy, so tables are built as sums like
// Arranque() + Lee(110, Aprieta) without changing the shared constants.
TPasos operator+(TPasos a, const TPasos& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A pass of the loop that reads one EmoState and decides.
TPasos Lee(std::int64_t ahora, const TEstadoPrueba& estado)
{
    // The loop's pass comes first, then the state at the same moment, as a pass that reads one
    // event does.
    return {{sPaso, ahora}, {sEstado, ahora, estado}};
}

TPasos Tecla(std::int64_t ahora, TTecla tecla, bool repeticion = false)
{
    // The toolkit's auto-repeat flag travels in Valor.
    return {{.Suceso = sTecla, .Ahora = ahora, .Tecla = tecla, .Valor = repeticion}};
}

TPasos SueltaTecla(std::int64_t ahora, TTecla tecla)
{
    return {{.Suceso = sSoltarTecla, .Ahora = ahora, .Tecla = tecla}};
}

TPasos Pulsa(std::int64_t ahora, int x, int y)
{
    // In the tables the up/down image is hit at X 17: Y 30 gives forward, Y 120 back, and Y 80
    // falls outside both arrows and drives nothing.
    return {{.Suceso = sPulsarAA, .Ahora = ahora, .X = x, .Y = y}};
}

TPasos Gira(std::int64_t ahora, int x)
{
    // Y is fixed at 17; X 30 gives a left turn and X 120 a right turn, as the manual cases show.
    return {{.Suceso = sPulsarID, .Ahora = ahora, .X = x, .Y = 17}};
}

// Replays one step at a time on a core; its only state of its own is whether the window counts as
// live for the next step.
class TAplicador {
public:
    explicit TAplicador(TNucleoConduccion& nucleo) : FNucleo(nucleo) { }

    void operator()(const TPaso& paso)
    {
        // Liveness is read and then set back to true, so an sNoViva step affects only the single
        // step that follows it.
        const bool viva = FViva;
        FViva = true;
        const std::int64_t t = paso.Ahora;
        switch (paso.Suceso) {
        case sModoManual:
            FNucleo.CambiarModo(true);
            break;
        case sModoCasco:
            FNucleo.CambiarModo(false);
            break;
        case sSalida:
            FNucleo.CambiarSalida(paso.Valor);
            break;
        case sParar:
            FNucleo.Parar();
            break;
        case sLatir:
            FNucleo.Latir(t);
            break;
        case sEntradaLeida:
            FNucleo.EntradaLeida(t);
            break;
        case sPulsarAA:
            FNucleo.PulsarArribaAbajo(paso.X, paso.Y, viva, t);
            break;
        case sSoltarAA:
            FNucleo.SoltarArribaAbajo(t);
            break;
        case sPulsarID:
            FNucleo.PulsarIzquierdaDerecha(paso.X, paso.Y, viva, t);
            break;
        case sTecla:
            FNucleo.PulsarTecla(paso.Tecla, paso.Valor, viva, t);
            break;
        case sSoltarTecla:
            FNucleo.SoltarTecla(paso.Tecla, t);
            break;
        case sPerderVentana:
            FNucleo.PerderVentana();
            break;
        // Calls nothing on the core; it only marks the next step's window as not live.
        case sNoViva:
            FViva = false;
            break;
        case sIniciar:
            FNucleo.IniciarEjecucion(t);
            break;
        case sTerminar:
            FNucleo.TerminarEjecucion();
            break;
        case sPaso:
            FNucleo.Paso(t);
            break;
        case sColaVacia:
            FNucleo.ColaVacia();
            break;
        // Event read, state taken, decision made: the order of a loop pass. The reader is scoped
        // to this block because it holds a reference to the step's state.
        case sEstado: {
            TLectorPrueba lector(paso.Estado);
            FNucleo.EventoLeido(t);
            FNucleo.EstadoLeido(lector, paso.Estado.PerfilOEmulador, paso.Estado.Senal, Umbral, Umbral);
            FNucleo.Decidir(t);
            break;
        }
        // The same pass without a state: the decision is made again on what the core already
        // holds.
        case sOtroEvento:
            FNucleo.EventoLeido(t);
            FNucleo.Decidir(t);
            break;
        // The removal comes between reading the event and deciding, so the decision already sees
        // the headset gone.
        case sEliminado:
            FNucleo.EventoLeido(t);
            FNucleo.UsuarioEliminado();
            FNucleo.Decidir(t);
            break;
        case sPerderEnlace:
            FNucleo.PerderEnlace();
            break;
        case sSilencio:
            FNucleo.Silencio(t);
            break;
        case sIniciarCentrado:
            FNucleo.IniciarCentrado();
            break;
        case sTerminarCentrado:
            FNucleo.TerminarCentrado(t);
            break;
        }
    }

private:
    TNucleoConduccion& FNucleo;
    bool FViva = true;
};

// A fresh core fed the steps in order, so each case starts from the default state and no case
// leaks into another.
TNucleoConduccion Tras(const TPasos& pasos)
{
    TNucleoConduccion nucleo;
    TAplicador aplicar(nucleo);
    for (const TPaso& paso : pasos)
        aplicar(paso);
    return nucleo;
}

// Headset mode with output on: a run whose loop has found the queue empty,
// ten still clenches and one turning right: forward with a right turn
// latched, decided at 100.
TPasos Arranque()
{
    // Headset mode, output on, a run started at 0 and the queue found empty once; the loop below
    // adds reads at 0, 10, … 90 and a turning read at 100, so the last decision falls at 100.
    TPasos pasos {{sModoCasco}, {.Suceso = sSalida, .Valor = true}, {sIniciar, 0}, {sColaVacia}};
    for (int i = 0; i < 10; ++i)
        pasos = pasos + Lee(10 * i, Aprieta);
    return pasos + Lee(100, AprietaGirando);
}

// Manual mode with output on.
const TPasos Manual {{sModoManual}, {.Suceso = sSalida, .Valor = true}};

// The orders compared against Orden: all off, forward only, right turn only, forward with right
// turn.
const TOrdenVigente Parada {};
const TOrdenVigente Avance {dirAvance, giroNinguno};
const TOrdenVigente SoloDerecha {dirNinguna, giroDerecha};
const TOrdenVigente AvanceDerecha {dirAvance, giroDerecha};

struct TCaso {
    const char* Nombre;
    TPasos Pasos;
    std::int64_t Consulta; // when the core is asked
    TOrdenVigente Esperada;
};

void PrintTo(const TCaso& caso, std::ostream* salida)
{
    *salida << caso.Nombre;
}

// Test names may hold only letters, digits and underscores, so every other character becomes '_':
// "el bucle decide" becomes el_bucle_decide. The cast keeps isalnum defined for bytes above 127.
std::string NombreCaso(const char* nombre)
{
    std::string texto = nombre;
    for (char& c : texto)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return texto;
}

class Nucleo : public testing::TestWithParam<TCaso> { };

// Each row replays its steps on a new core and asks for the order at Consulta rather than at the
// last step's time, so a pause is set up just by asking late.
TEST_P(Nucleo, SoloLoVigenteLlegaAlVehiculo)
{
    const TCaso& caso = GetParam();
    EXPECT_EQ(Tras(caso.Pasos).Orden(caso.Consulta), caso.Esperada);
}

// In the headset rows the last decision is at 100: asking at 150 still drives forward, asking at
// 201 is past the allowed pause and only the latched turn remains.
const TCaso Casos[] = {
    // Headset mode: the loop deciding on current readings.
    {"el bucle decide", Arranque(), 150, AvanceDerecha},
    {"bucle parado mas de la pausa maxima: sin avance, el giro queda", Arranque(), 201, SoloDerecha},
    {"proceso parado y reanudado: lo primero no es el avance viejo", Arranque(), 60000, SoloDerecha},
    {"tras la pausa lo encolado no conduce", Arranque() + Lee(500, Aprieta) + Lee(501, Aprieta), 502, SoloDerecha},
    {"tras la pausa conduce el primero despues de vaciar la cola",
     Arranque() + Lee(500, Aprieta) + TPasos {{sColaVacia}} + Lee(510, Aprieta), 510, AvanceDerecha},
    {"la pausa deja el avance apagado aunque el bucle vuelva", Arranque() + TPasos {{sPaso, 400}, {sColaVacia}}, 400,
     SoloDerecha},
    {"silencio del motor con el bucle vivo",
     Arranque() + TPasos {{sPaso, 150}, {sPaso, 200}, {sPaso, 250}, {sPaso, 300}}, 1100, SoloDerecha},
    {"regla del silencio: el avance no vuelve",
     Arranque() + TPasos {{sSilencio, 1100}, {sPaso, 1100}, {sOtroEvento, 1100}}, 1100, SoloDerecha},
    {"lectura rechazada: sin avance, el giro queda", Arranque() + Lee(110, SinContacto), 110, SoloDerecha},
    {"mala senal y sin perfil tambien", Arranque() + Lee(110, MalaSenal) + Lee(120, SinPerfil), 120, SoloDerecha},
    {"casco retirado: sin avance, el giro queda", Arranque() + TPasos {{sEliminado, 110}}, 110, SoloDerecha},
    {"otro evento reenvia la decision", Arranque() + TPasos {{sOtroEvento, 110}}, 110, AvanceDerecha},
    {"recentrado: se para antes de esperar, el giro queda", Arranque() + TPasos {{sIniciarCentrado}}, 100, SoloDerecha},
    {"recentrado: el estado en mano no conduce",
     Arranque() + TPasos {{sIniciarCentrado}, {sTerminarCentrado, 2100}} + Lee(2100, Aprieta), 2100, SoloDerecha},
    {"enlace perdido: todo apagado", Arranque() + TPasos {{sPerderEnlace}}, 100, Parada},
    {"enlace recuperado: lo que trae no conduce", Arranque() + TPasos {{sPerderEnlace}} + Lee(110, Aprieta), 110,
     SoloDerecha},
    {"fin de la ejecucion: todo apagado", Arranque() + TPasos {{sTerminar}}, 100, Parada},
    {"modo casco sin ejecucion", {{sModoCasco}}, 0, Parada},
    {"salir del modo casco", Arranque() + TPasos {{sModoManual}}, 100, Parada},

    // The emergency stop in a run holds until a current reading without a
    // clench is followed by one with it.
    {"parada: todo apagado, tambien el giro", Arranque() + TPasos {{sParar}}, 100, Parada},
    {"parada: el apreton que sigue no conduce", Arranque() + TPasos {{sParar}} + Lee(110, Aprieta), 110, Parada},
    {"parada: un giro nuevo no la levanta",
     Arranque() + TPasos {{sParar}} + Lee(110, AprietaGirando) + Lee(120, AprietaGirando), 120, Parada},
    {"parada: lo atrasado tras un dialogo no la levanta",
     Arranque() + TPasos {{sParar}} + Lee(700, Neutral) + Lee(701, Aprieta) + Lee(702, Aprieta), 702, Parada},
    {"parada: lo atrasado tras un tropiezo del equipo no la levanta",
     Arranque() + TPasos {{sParar}} + Lee(230, Neutral) + TPasos {{sColaVacia}} + Lee(240, Aprieta), 240, Parada},
    {"parada: un rechazo no cuenta como relajarse",
     Arranque() + TPasos {{sParar}} + Lee(110, SinContacto) + Lee(120, Aprieta), 120, Parada},
    {"parada: otro evento no cuenta como relajarse",
     Arranque() + TPasos {{sParar}, {sOtroEvento, 110}} + Lee(120, Aprieta), 120, Parada},
    {"parada: un apreton bajo el umbral es relajarse",
     Arranque() + TPasos {{sParar}} + Lee(110, AprietaFlojo) + Lee(120, Aprieta), 120, Avance},
    {"parada: relajarse y apretar de nuevo conduce",
     Arranque() + TPasos {{sParar}} + Lee(110, Aprieta) + Lee(120, Neutral) + Lee(130, Aprieta), 130, Avance},
    {"parada: tras un dialogo, relajarse al dia y apretar conduce",
     Arranque() + TPasos {{sParar}} + Lee(700, Neutral) + TPasos {{sColaVacia}} + Lee(710, Neutral) + Lee(720, Aprieta),
     720, Avance},
    {"parada al conectar: el apreton del primer estado no conduce",
     TPasos {{sModoCasco}, {sParar}, {sIniciar, 0}, {sColaVacia}} + Lee(10, Aprieta) + Lee(20, Aprieta), 20, Parada},
    {"parada al conectar: relajarse y apretar conduce",
     TPasos {{sModoCasco}, {sParar}, {sIniciar, 0}, {sColaVacia}} + Lee(10, Neutral) + Lee(20, Aprieta), 20, Avance},
    {"parada: dura tras desconectar y conectar",
     Arranque() + TPasos {{sParar}, {sTerminar}, {sIniciar, 1000}, {sColaVacia}} + Lee(1010, Aprieta), 1010, Parada},

    // Manual mode: an arrow held on a live window.
    {"flecha pulsada", Manual + Gira(0, 30) + Pulsa(0, 17, 30), 5000, {dirAvance, giroIzquierda}},
    {"flecha soltada: el giro queda",
     Manual + Gira(0, 30) + Pulsa(0, 17, 30) + TPasos {{sSoltarAA, 10}},
     10,
     {dirNinguna, giroIzquierda}},
    {"pulsar fuera de las flechas no conduce", Manual + Pulsa(0, 17, 80), 0, Parada},
    {"pulsar en una ventana que no esta viva no conduce", Manual + TPasos {{sNoViva}} + Pulsa(0, 17, 30), 0, Parada},
    {"ventana perdida con la flecha pulsada: todo apagado",
     Manual + Gira(0, 30) + Pulsa(0, 17, 30) + TPasos {{sPerderVentana}}, 0, Parada},
    {"pulsar de nuevo tras perder la ventana",
     Manual + Pulsa(0, 17, 30) + TPasos {{sPerderVentana}} + Pulsa(0, 17, 120),
     0,
     {dirRetroceso, giroNinguno}},
    {"el giro manual no vuelve tras un cambio de modo",
     Manual + Gira(0, 30) + TPasos {{sModoCasco}, {sModoManual}} + Pulsa(0, 17, 30), 0, Avance},
    {"salida conmutada: el giro manual se suelta", Manual + Gira(0, 120) + TPasos {{.Suceso = sSalida, .Valor = true}},
     0, Parada},
    {"parada con la flecha pulsada", Manual + Gira(0, 30) + Pulsa(0, 17, 30) + TPasos {{sParar}}, 0, Parada},
    {"parada: el boton que sigue pulsado no conduce al soltarlo",
     Manual + Pulsa(0, 17, 30) + TPasos {{sParar}, {sSoltarAA, 10}}, 10, Parada},
    {"parada: una pulsacion nueva conduce",
     Manual + Pulsa(0, 17, 30) + TPasos {{sParar}} + Pulsa(10, 17, 120),
     10,
     {dirRetroceso, giroNinguno}},
    {"parada: un giro nuevo conduce", Manual + TPasos {{sParar}} + Gira(10, 120), 10, SoloDerecha},

    // The keys: X repeats a held key as a release and a press.
    {"tecla pulsada", Manual + Tecla(0, tcArriba), 1000, Avance},
    {"tecla sostenida: cada par soltar-pulsar de la repeticion no la apaga",
     Manual + Tecla(0, tcArriba) + SueltaTecla(40, tcArriba) + Tecla(40, tcArriba) + SueltaTecla(70, tcArriba)
         + Tecla(71, tcArriba),
     120, Avance},
    {"tecla soltada: sigue durante la gracia", Manual + Tecla(0, tcArriba) + SueltaTecla(100, tcArriba),
     100 + TNucleoConduccion::GraciaSoltarTecla - 1, Avance},
    {"tecla soltada: se apaga al acabar la gracia", Manual + Tecla(0, tcArriba) + SueltaTecla(100, tcArriba),
     100 + TNucleoConduccion::GraciaSoltarTecla, Parada},
    {"otra tecla tras la gracia: la soltada sigue apagada",
     Manual + Tecla(0, tcArriba) + SueltaTecla(100, tcArriba) + Tecla(200, tcIzquierda),
     200,
     {dirNinguna, giroIzquierda}},
    {"el giro de una tecla sostenida no se alterna con sus repeticiones",
     Manual + Tecla(0, tcIzquierda) + SueltaTecla(40, tcIzquierda) + Tecla(40, tcIzquierda, false)
         + SueltaTecla(80, tcIzquierda) + Tecla(81, tcIzquierda, true),
     200,
     {dirNinguna, giroIzquierda}},
    {"parada con la tecla sostenida: su repeticion no conduce aunque no se marque",
     Manual + Tecla(0, tcArriba) + TPasos {{sParar}} + SueltaTecla(40, tcArriba) + Tecla(40, tcArriba)
         + Tecla(80, tcArriba),
     80, Parada},
    {"parada: la tecla soltada y pulsada de nuevo conduce",
     Manual + Tecla(0, tcArriba) + TPasos {{sParar}} + SueltaTecla(500, tcArriba) + Tecla(600, tcArriba), 600, Avance},
    {"una repeticion sin pulsacion vista no conduce", Manual + Tecla(0, tcArriba, true), 0, Parada},
    {"la tecla de parada para", Manual + Tecla(0, tcArriba) + Tecla(10, tcParada), 10, Parada},

    // A stall of the program (SIGSTOP/SIGCONT, a long pause of the window).
    {"tras un tropiezo el boton sostenido no sale antes de leer la entrada",
     Manual + Pulsa(0, 17, 30) + TPasos {{sLatir, 20}, {sLatir, 1020}}, 1020, Parada},
    {"tras un tropiezo el boton soltado mientras tanto queda apagado",
     Manual + Pulsa(0, 17, 30) + TPasos {{sLatir, 20}, {sLatir, 1020}, {sSoltarAA, 1021}, {sEntradaLeida, 1050}}, 1050,
     Parada},
    {"tras un tropiezo, leida la entrada, el boton aun sostenido conduce",
     Manual + Pulsa(0, 17, 30) + TPasos {{sLatir, 20}, {sLatir, 1020}, {sEntradaLeida, 1040}}, 1040, Avance},
    {"la entrada se da por leida solo tras asentarse",
     Manual + Pulsa(0, 17, 30) + TPasos {{sLatir, 20}, {sLatir, 1020}, {sEntradaLeida, 1039}}, 1039, Parada},
    {"la tecla soltada durante el tropiezo queda apagada",
     Manual + Tecla(0, tcArriba) + TPasos {{sLatir, 20}} + SueltaTecla(1020, tcArriba) + TPasos {{sEntradaLeida, 1040}},
     1040, Parada},
    {"latidos seguidos no son un tropiezo",
     Manual + Pulsa(0, 17, 30) + TPasos {{sLatir, 100}, {sLatir, 200}, {sLatir, 300}}, 300, Avance},
};

INSTANTIATE_TEST_SUITE_P(Casos, Nucleo, testing::ValuesIn(Casos), [](const testing::TestParamInfo<TCaso>& parametro) {
    return NombreCaso(parametro.param.Nombre);
});

// What the window shows: yellow only for what the output holds now, the
// stop's indicator, the state label.
struct TCasoVista {
    const char* Nombre;
    TPasos Pasos;
    std::int64_t Consulta;
    // Direction and turn shown, then two flags; as the rows read, the first is set while the
    // direction is being sent and the second while the turn is.
    TFlechasMostradas Flechas;
    // Whether the stop indicator shows.
    bool Parada;
    // The headset state label; nullopt outside a headset run.
    std::optional<TEstadoCasco> Estado;
};

void PrintTo(const TCasoVista& caso, std::ostream* salida)
{
    *salida << caso.Nombre;
}

class Vista : public testing::TestWithParam<TCasoVista> { };

// Three views of the same replayed core: the arrows at Consulta, the stop indicator, and the state
// label at Consulta.
TEST_P(Vista, LaVentanaMuestraLoQueSeLeDiceAlVehiculo)
{
    const TCasoVista& caso = GetParam();
    const TNucleoConduccion nucleo = Tras(caso.Pasos);
    EXPECT_EQ(nucleo.Flechas(caso.Consulta), caso.Flechas);
    EXPECT_EQ(nucleo.Parada(), caso.Parada);
    EXPECT_EQ(nucleo.EstadoCasco(caso.Consulta), caso.Estado);
}

// At 201 with the loop stopped the forward is still shown but no longer flagged as sent, while the
// turn is; at 1100 with no data the label becomes ecSinDatos.
const TCasoVista CasosVista[] = {
    {"conduciendo: amarillo", Arranque(), 150, {dirAvance, giroDerecha, true, true}, false, ecConectado},
    {"con la salida apagada: solo detectado",
     Arranque() + TPasos {{.Suceso = sSalida, .Valor = false}},
     150,
     {dirAvance, giroDerecha, false, false},
     false,
     ecConectado},
    {"bucle parado: el avance solo detectado",
     Arranque(),
     201,
     {dirAvance, giroDerecha, false, true},
     false,
     ecConectado},
    {"parada: nada en amarillo y PARADA",
     Arranque() + TPasos {{sParar}} + Lee(110, Aprieta),
     110,
     {dirAvance, giroNinguno, false, false},
     true,
     ecConectado},
    {"parada levantada: amarillo de nuevo",
     Arranque() + TPasos {{sParar}} + Lee(110, Neutral) + Lee(120, Aprieta),
     120,
     {dirAvance, giroNinguno, true, false},
     false,
     ecConectado},
    {"sin datos durante un segundo", Arranque(), 1100, {dirAvance, giroDerecha, false, true}, false, ecSinDatos},
    {"los datos vuelven",
     Arranque() + TPasos {{sSilencio, 1100}} + Lee(1200, Neutral),
     1200,
     {dirNeutral, giroDerecha, false, true},
     false,
     ecConectado},
    {"enlace perdido", Arranque() + TPasos {{sPerderEnlace}}, 100, {}, false, ecError},
    {"rechazos por su motivo",
     Arranque() + Lee(110, MalaSenal),
     110,
     {dirNinguna, giroDerecha, false, true},
     false,
     ecNoEnlazado},
    {"casco retirado",
     Arranque() + TPasos {{sEliminado, 110}},
     110,
     {dirNinguna, giroDerecha, false, true},
     false,
     ecSinCasco},
    {"sin datos desde la conexion", TPasos {{sModoCasco}, {sIniciar, 0}}, 1000, {}, false, ecSinDatos},
    {"fuera de una ejecucion no hay estado", Arranque() + TPasos {{sTerminar}}, 100, {}, false, std::nullopt},
    {"manual: lo enviado en amarillo",
     Manual + Gira(0, 30) + Pulsa(0, 17, 30),
     0,
     {dirAvance, giroIzquierda, true, true},
     false,
     std::nullopt},
    {"manual sin salida: solo detectado",
     TPasos {{sModoManual}} + Gira(0, 30) + Pulsa(0, 17, 30),
     0,
     {dirAvance, giroIzquierda, false, false},
     false,
     std::nullopt},
    {"manual: parada", Manual + Gira(0, 30) + Pulsa(0, 17, 30) + TPasos {{sParar}}, 0, {}, true, std::nullopt},
    {"manual: la parada se levanta al pulsar",
     Manual + TPasos {{sParar}} + Pulsa(10, 17, 30),
     10,
     {dirAvance, giroNinguno, true, false},
     false,
     std::nullopt},
    {"la parada sigue al cambiar de modo", Manual + TPasos {{sParar}, {sModoCasco}}, 0, {}, true, std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(Casos, Vista, testing::ValuesIn(CasosVista),
                         [](const testing::TestParamInfo<TCasoVista>& parametro) {
                             return NombreCaso(parametro.param.Nombre);
                         });

// What the caller reports and when it must ask again.
TEST(NucleoAvisos, ElSilencioElEnlacePerdidoYLaParadaSeAvisanUnaVez)
{
    TNucleoConduccion nucleo = Tras(Arranque());
    // The last decision of Arranque is at 100, so silence is reported only at exactly 100 +
    // SilencioMaximo: one millisecond earlier it is not yet due, one later it was already
    // reported.
    EXPECT_FALSE(nucleo.Silencio(100 + TNucleoConduccion::SilencioMaximo - 1));
    EXPECT_TRUE(nucleo.Silencio(100 + TNucleoConduccion::SilencioMaximo));
    EXPECT_FALSE(nucleo.Silencio(100 + TNucleoConduccion::SilencioMaximo + 1));

    // A lost link is reported once; an event read at 2000 lets it be reported again.
    EXPECT_TRUE(nucleo.PerderEnlace());
    EXPECT_FALSE(nucleo.PerderEnlace());
    nucleo.EventoLeido(2000);
    EXPECT_TRUE(nucleo.PerderEnlace());

    // A second Parar, and the stop key pressed while already stopped, answer false: only the stop
    // that begins is reported.
    EXPECT_TRUE(nucleo.Parar());
    EXPECT_FALSE(nucleo.Parar()) << "a held stop key repeats";
    EXPECT_FALSE(nucleo.PulsarTecla(tcParada, false, true, 2000));

    // Under the stop the silence stops no drive: nothing to report.
    nucleo = Tras(Arranque() + TPasos {{sParar}} + Lee(110, Aprieta));
    // This core has a stop in force, so nothing is driving and the silence has nothing to report.
    EXPECT_FALSE(nucleo.Silencio(110 + TNucleoConduccion::SilencioMaximo));
}

TEST(NucleoAvisos, PideQueSeLePregunteCuandoSuRespuestaCambiaSola)
{
    // The key is released at 100 below, so the order changes by itself once the grace runs out,
    // with no event to prompt it.
    constexpr std::int64_t Soltada = 100 + TNucleoConduccion::GraciaSoltarTecla;
    TNucleoConduccion nucleo = Tras(Manual + Tecla(0, tcArriba));
    // While the key is held no change is pending.
    EXPECT_EQ(nucleo.ProximoCambio(0), std::nullopt);
    nucleo.SoltarTecla(tcArriba, 100);
    EXPECT_EQ(nucleo.ProximoCambio(100), Soltada);
    EXPECT_EQ(nucleo.Orden(Soltada), Parada);
    // Once due, it is never asked for again: a timer set for it would fire
    // over and over.
    EXPECT_EQ(nucleo.ProximoCambio(Soltada), std::nullopt);
    // A tick at the due time settles the release, after which no change is pending even when asked
    // at 0.
    nucleo.Latir(Soltada);
    EXPECT_EQ(nucleo.ProximoCambio(0), std::nullopt) << "the tick settles the release";

    // After a stall: the input settles; the loop about to wait then confirms.
    constexpr std::int64_t Asentada = 500 + TNucleoConduccion::AsentamientoEntrada;
    // A press at 0, then a tick at 500 with none before it, treated like the table's stalls: the
    // core waits for input and asks to be woken when it settles.
    nucleo = Tras(Manual + Pulsa(0, 17, 30) + TPasos {{sLatir, 500}});
    EXPECT_TRUE(nucleo.EsperandoEntrada());
    EXPECT_EQ(nucleo.ProximoCambio(500), Asentada);
    nucleo.Latir(Asentada);
    EXPECT_EQ(nucleo.ProximoCambio(Asentada), std::nullopt);
    // Settling alone does not end the wait; only EntradaLeida does, after which the press still
    // held drives again.
    EXPECT_TRUE(nucleo.EsperandoEntrada());
    nucleo.EntradaLeida(Asentada);
    EXPECT_FALSE(nucleo.EsperandoEntrada());
    EXPECT_EQ(nucleo.Orden(Asentada), Avance);
}

TEST(NucleoAvisos, SoloUnaColaVaciaDevuelveLosEstadosAlDia)
{
    // A pass exactly PausaMaxima after the last is no pause.
    TNucleoConduccion nucleo = Tras(Arranque() + Lee(100 + TNucleoConduccion::PausaMaxima, Aprieta));
    EXPECT_EQ(nucleo.Orden(200), AvanceDerecha);
    // One millisecond later it is a pause: neither that read nor the one at 202 drives, though the
    // turn stays.
    nucleo = Tras(Arranque() + Lee(101 + TNucleoConduccion::PausaMaxima, Aprieta) + Lee(202, Aprieta));
    EXPECT_EQ(nucleo.Orden(202), SoloDerecha);
    EXPECT_TRUE(nucleo.LecturaCompleta()) << "an out-of-date reading is still shown";
    // Only after ColaVacia does a fresh pass at 203 drive again.
    nucleo.ColaVacia();
    TLectorPrueba lector(Aprieta);
    nucleo.Paso(203);
    nucleo.EventoLeido(203);
    nucleo.EstadoLeido(lector, true, nsBuena, Umbral, Umbral);
    nucleo.Decidir(203);
    EXPECT_EQ(nucleo.Orden(203), AvanceDerecha);
}

// The gates ask the headset only as far as they need: reading the gyro
// changes what it answers next.
TEST(NucleoAvisos, LasPuertasPreguntanSoloLoQueNecesitan)
{
    // Counts how often each question is asked, to check which gates reach the reader.
    class TLectorContado : public TLectorEstado {
    public:
        bool ContactosUtilizables() override
        {
            ++Contactos;
            return Utilizables;
        }
        TLectura Lectura() override
        {
            ++Lecturas;
            return {};
        }
        bool Utilizables = true;
        int Contactos = 0, Lecturas = 0;
    };
    // Each row: the gates' inputs, how many times the contacts and the reading are expected to be
    // asked, and the label. A failing profile or signal asks the reader nothing; unusable contacts
    // stop before the reading.
    const struct {
        bool perfil;
        TNivelSenal senal;
        bool utilizables;
        int contactos, lecturas;
        TEstadoCasco estado;
    } casos[] = {
        {false, nsBuena, true, 0, 0, ecSinPerfil},    {true, nsMala, true, 0, 0, ecNoEnlazado},
        {true, nsSinSenal, true, 0, 0, ecNoEnlazado}, {true, nsBuena, false, 1, 0, ecSenalRuidosa},
        {true, nsBuena, true, 1, 1, ecConectado},
    };
    // Each row gets its own core, in headset mode with a run started at 0.
    for (const auto& caso : casos) {
        TNucleoConduccion nucleo;
        nucleo.CambiarModo(false);
        nucleo.IniciarEjecucion(0);
        TLectorContado lector;
        lector.Utilizables = caso.utilizables;
        nucleo.EventoLeido(0);
        nucleo.EstadoLeido(lector, caso.perfil, caso.senal, Umbral, Umbral);
        EXPECT_EQ(lector.Contactos, caso.contactos);
        EXPECT_EQ(lector.Lecturas, caso.lecturas);
        EXPECT_EQ(nucleo.EstadoCasco(0), caso.estado);
        // A complete reading exists exactly when the reader's Lectura was called.
        EXPECT_EQ(nucleo.LecturaCompleta(), caso.lecturas == 1);
    }
}

} // namespace
