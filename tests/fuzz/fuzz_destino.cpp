// Fuzz target: the output destination's parser. Any text is either refused
// with a reason, leaving the parallel port, or taken as a destination whose
// own text (with the key, for UDP, which needs one) reads back as the same
// destination.
#include "Comprobar.h"
#include "DestinoSalida.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t tamano)
{
    const QString texto = QString::fromUtf8(reinterpret_cast<const char*>(datos), static_cast<qsizetype>(tamano));
    TDestinoSalida destino;
    if (!destino.Interpretar(texto)) {
        Comprobar(!destino.MensajeError().isEmpty());
        Comprobar(destino.Tipo() == TDestinoSalida::tdParalelo);
        return 0;
    }
    Comprobar(destino.MensajeError().isEmpty());
    if (destino.Tipo() == TDestinoSalida::tdSerie)
        Comprobar(destino.Baudios() >= TDestinoSalida::BaudiosMinimos
                  && destino.Baudios() <= TDestinoSalida::BaudiosMaximos);
    QString leido = destino.Texto();
    if (destino.Tipo() == TDestinoSalida::tdUdp) {
        Comprobar(destino.Puerto() != 0);
        // Never without a key; the text the operator reads never shows it.
        Comprobar(!trama::ClaveNula(destino.Clave()));
        char clave[trama::DigitosClave + 1];
        trama::EscribirClave(destino.Clave(), clave);
        Comprobar(!leido.contains(QLatin1Char(',')));
        leido += QLatin1Char(',') + QLatin1String(clave);
    }
    TDestinoSalida otra;
    Comprobar(otra.Interpretar(leido));
    Comprobar(otra.Texto() == destino.Texto());
    return 0;
}
