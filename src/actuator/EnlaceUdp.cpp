/*
 * Carries frames as datagrams to one host and port, which Abrir resolves once, and collects the
 * receiver's answers. readyRead drives LeerRespuestas, which keeps only datagrams from that
 * address and port and passes them to FLector. FEnviando starts at the first send after opening,
 * and FUltimaRespuesta restarts with each valid answer. Responde compares the two timers with
 * EsperaRespuestaMs, and Cerrar clears both so the next opening gets a fresh wait.
 */
#include "EnlaceUdp.h"

#include <QHostInfo>

TEnlaceUdp::TEnlaceUdp(QString equipo, std::uint16_t puerto, const trama::TClave& clave)
    : FEquipo(std::move(equipo)),
      FPuerto(puerto),
      FClave(clave),
      FLector(clave)
{
    QObject::connect(&FSocket, &QUdpSocket::readyRead, [this] { LeerRespuestas(); });
}

QString TEnlaceUdp::Nombre() const
{
    return FEquipo + QLatin1Char(':') + QString::number(FPuerto);
}

bool TEnlaceUdp::Abrir()
{
    if (trama::ClaveNula(FClave))
        return Fallar(QStringLiteral("sin clave, cualquiera en la red podría conducir: cree una con "
                                     "gedanko-receptor --clave-nueva"));
    // A QHostAddress built from a name that is not an address literal is null, so the lookup runs
    // only for names.
    FDireccion = QHostAddress(FEquipo);
    if (FDireccion.isNull()) {
        // A name is looked up once, at opening.
        const QList<QHostAddress> direcciones = QHostInfo::fromName(FEquipo).addresses();
        if (direcciones.isEmpty())
            return Fallar(QStringLiteral("no se encuentra el equipo %1: revise Destino en gedanko.ini").arg(FEquipo));
        FDireccion = direcciones.front();
    }
    // The local socket takes the target's address family. Port 0 lets the system choose the port.
    const QHostAddress local
        = FDireccion.protocol() == QAbstractSocket::IPv6Protocol ? QHostAddress::AnyIPv6 : QHostAddress::AnyIPv4;
    // A socket that is still bound is reused instead of being bound again.
    if (FSocket.state() != QAbstractSocket::BoundState && !FSocket.bind(local, 0))
        return Fallar(
            QStringLiteral("no se puede abrir un socket UDP hacia %1: %2").arg(Nombre(), FSocket.errorString()));
    return true;
}

void TEnlaceUdp::Cerrar()
{
    FSocket.close();
    FEnviando.invalidate();
    FUltimaRespuesta.invalidate();
}

bool TEnlaceUdp::Enviar(const std::uint8_t* bytes, int cuantos)
{
    if (FSocket.state() != QAbstractSocket::BoundState)
        return false;
    // A failed write (-1) or a short write returns false with a message.
    if (FSocket.writeDatagram(reinterpret_cast<const char*>(bytes), cuantos, FDireccion, FPuerto) != cuantos)
        return Fallar(QStringLiteral("no se puede enviar a %1: %2").arg(Nombre(), FSocket.errorString()));
    // The timer starts once and is not restarted on each frame, so it measures time since the
    // first frame.
    if (!FEnviando.isValid())
        FEnviando.start();
    return true;
}

bool TEnlaceUdp::Responde()
{
    // With 1000 ms and a first frame at t=0, this is true until t=1000. After that, it needs an
    // answer within the last 1000 ms.
    if (!FEnviando.isValid() || FEnviando.elapsed() < EsperaRespuestaMs)
        return true;
    return FUltimaRespuesta.isValid() && FUltimaRespuesta.elapsed() < EsperaRespuestaMs;
}

// Anything else that comes (a stranger's datagram, a bad answer) is dropped.
void TEnlaceUdp::LeerRespuestas()
{
    while (FSocket.hasPendingDatagrams()) {
        // The extra byte lets an oversized datagram come in longer than a frame, so Datagrama
        // rejects it by length instead of seeing a cut-down frame.
        std::uint8_t bytes[trama::LongitudTrama + 1];
        QHostAddress remitente;
        quint16 puerto = 0;
        const qint64 leidos = FSocket.readDatagram(reinterpret_cast<char*>(bytes), sizeof bytes, &remitente, &puerto);
        // TolerantConversion lets an IPv4-mapped IPv6 sender match an IPv4 target.
        const bool delReceptor = puerto == FPuerto && remitente.isEqual(FDireccion, QHostAddress::TolerantConversion);
        if (leidos < 0 || !delReceptor)
            continue;
        if (const std::optional<TAcuse> acuse = FLector.Datagrama(bytes, static_cast<std::size_t>(leidos))) {
            FUltimaRespuesta.start();
            Contestado(*acuse);
        }
    }
}
