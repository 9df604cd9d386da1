/*
 * Turns the operator's destination text into a TDestinoSalida, either parallel, serial or UDP.
 * Interpretar clears the object, chooses a parser by prefix and, when that parser leaves its cause
 * in FMensajeError, has Fallar wrap the cause with the whole text. Texto builds the text back from
 * the fields.
 */
#include "DestinoSalida.h"

namespace {

const QString PrefijoSerie = QStringLiteral("serie:");
const QString PrefijoUdp = QStringLiteral("udp:");
const QString NombreParalelo = QStringLiteral("paralelo");

// Only plain decimal digits: "0x10" or "+5" in a baud rate or port is a typo.
bool Digitos(QStringView texto)
{
    // More than nine digits could overflow toInt, so the size limit keeps every accepted value
    // within int32.
    if (texto.isEmpty() || texto.size() > 9)
        return false;
    for (QChar c : texto)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

} // namespace

bool TDestinoSalida::Interpretar(QStringView texto)
{
    *this = TDestinoSalida();
    const QStringView limpio = texto.trimmed();
    if (limpio.isEmpty() || limpio.compare(NombreParalelo, Qt::CaseInsensitive) == 0)
        return true;
    if (limpio.startsWith(PrefijoSerie, Qt::CaseInsensitive))
        return InterpretarSerie(limpio.mid(PrefijoSerie.size())) || Fallar(limpio, FMensajeError);
    if (limpio.startsWith(PrefijoUdp, Qt::CaseInsensitive))
        return InterpretarUdp(limpio.mid(PrefijoUdp.size())) || Fallar(limpio, FMensajeError);
    return Fallar(limpio, QStringLiteral("use paralelo, serie:/dev/ttyACM0[,baudios] o udp:equipo:puerto,clave"));
}

bool TDestinoSalida::InterpretarSerie(QStringView resto)
{
    // Only the first comma splits. "/dev/ttyACM0,115200" gives the device "/dev/ttyACM0" and the
    // rate "115200", while "115200,1" fails Digitos.
    const qsizetype coma = resto.indexOf(u',');
    const QStringView dispositivo = (coma < 0 ? resto : resto.left(coma)).trimmed();
    // A lone "/" is refused by the size check.
    if (!dispositivo.startsWith(u'/') || dispositivo.size() < 2) {
        FMensajeError = QStringLiteral("el dispositivo serie debe ser una ruta como /dev/ttyACM0");
        return false;
    }
    auto baudios = static_cast<std::int32_t>(trama::BaudiosPorDefecto);
    if (coma >= 0) {
        const QStringView texto = resto.mid(coma + 1).trimmed();
        // Text that is not plain digits becomes 0, which is below BaudiosMinimos, so one message
        // covers both cases. For example, "9600" passes and "1200" is refused.
        const std::int32_t valor = Digitos(texto) ? texto.toInt() : 0;
        if (valor < BaudiosMinimos || valor > BaudiosMaximos) {
            FMensajeError
                = QStringLiteral("velocidad serie no válida (%1..%2 baudios)").arg(BaudiosMinimos).arg(BaudiosMaximos);
            return false;
        }
        baudios = valor;
    }
    FTipo = tdSerie;
    FDispositivo = dispositivo.toString();
    FBaudios = baudios;
    return true;
}

bool TDestinoSalida::InterpretarUdp(QStringView direccion)
{
    const qsizetype coma = direccion.indexOf(u',');
    // The key is read first, so a bad key is reported before a bad host or port.
    if (coma >= 0 && !InterpretarClave(direccion.mid(coma + 1).trimmed()))
        return false;
    const QStringView resto = coma < 0 ? direccion : direccion.left(coma);
    const qsizetype dosPuntos = resto.lastIndexOf(u':');
    const QStringView equipo = dosPuntos < 0 ? QStringView() : resto.left(dosPuntos).trimmed();
    const QStringView puerto = dosPuntos < 0 ? QStringView() : resto.mid(dosPuntos + 1).trimmed();
    if (equipo.isEmpty() || equipo.contains(u' ') || equipo.contains(u':')) {
        FMensajeError = QStringLiteral("falta el equipo: udp:192.168.4.1:4210");
        return false;
    }
    const int valor = Digitos(puerto) ? puerto.toInt() : 0;
    if (valor < 1 || valor > 65535) {
        FMensajeError = QStringLiteral("puerto UDP no válido (1..65535)");
        return false;
    }
    // A missing key is checked last, so a bad host or port is reported first.
    if (coma < 0) {
        FMensajeError = QStringLiteral("falta la clave tras el puerto; cree una con gedanko-receptor --clave-nueva");
        return false;
    }
    FTipo = tdUdp;
    FEquipo = equipo.toString();
    // valor is within 1..65535 here, so it fits in uint16.
    FPuerto = static_cast<std::uint16_t>(valor);
    return true;
}

bool TDestinoSalida::InterpretarClave(QStringView texto)
{
    if (!trama::LeerClave(texto.toLatin1().constData(), FClave)) {
        FMensajeError = QStringLiteral("la clave debe tener %1 cifras hexadecimales y no ser todo ceros")
                            .arg(trama::DigitosClave);
        return false;
    }
    return true;
}

// The message is made before the reset: `causa` may be FMensajeError itself.
bool TDestinoSalida::Fallar(QStringView texto, const QString& causa)
{
    const QString mensaje = QStringLiteral("Destino de salida no válido «%1»: %2").arg(texto.toString(), causa);
    *this = TDestinoSalida();
    FMensajeError = mensaje;
    return false;
}

QString TDestinoSalida::Texto() const
{
    switch (FTipo) {
    case tdSerie:
        return PrefijoSerie + FDispositivo + QLatin1Char(',') + QString::number(FBaudios);
    case tdUdp:
        return PrefijoUdp + FEquipo + QLatin1Char(':') + QString::number(FPuerto);
    case tdParalelo:
        break;
    }
    // tdParalelo, and any value no case names, give "paralelo".
    return NombreParalelo;
}
