// Fuzz target: the program's reader of a receiver's answers, which reads
// whatever comes back on a serial line or a socket. Every answer it finds is
// a whole one under the key, found where it lies in the stream however the
// bytes are split; a datagram is one only when it is exactly one.
#include "Comprobar.h"
#include "LectorAcuses.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t tamano)
{
    const trama::TClave clave {};
    TLectorAcuses entero(clave);
    const std::vector<TAcuse> deUnaVez = entero.Flujo(datos, tamano);
    // The same bytes in pieces whose sizes come from the data itself.
    TLectorAcuses partido(clave);
    std::vector<TAcuse> aTrozos;
    for (std::size_t i = 0; i < tamano;) {
        const std::size_t trozo = std::min<std::size_t>(tamano - i, 1 + datos[i] % 17);
        for (const TAcuse& acuse : partido.Flujo(datos + i, trozo))
            aTrozos.push_back(acuse);
        i += trozo;
    }
    Comprobar(deUnaVez.size() == aTrozos.size());
    for (std::size_t i = 0; i < deUnaVez.size() && i < aTrozos.size(); ++i) {
        Comprobar(deUnaVez[i].Sesion == aTrozos[i].Sesion && deUnaVez[i].Secuencia == aTrozos[i].Secuencia);
        Comprobar(deUnaVez[i].Sesion != trama::SinSesion);
        std::uint8_t esperado[trama::LongitudTrama];
        trama::CodificarAcuse(deUnaVez[i].Sesion, deUnaVez[i].Secuencia, clave, esperado);
        Comprobar(trama::ComprobarAcuse(clave, esperado));
    }
    const std::optional<TAcuse> datagrama = entero.Datagrama(datos, tamano);
    Comprobar(!datagrama || (tamano == trama::LongitudTrama && trama::ComprobarAcuse(clave, datos)));
    return 0;
}
