// The command byte as frames over a link (Trama.h). Before it drives, the
// program learns the receiver's session from its answers (the hello of a
// board on a serial line, the answer to a question over UDP): until then
// only the question goes out, which never drives. Each command is sent at
// once and, while the heartbeat is on, the command current at each beat is
// repeated (FijarVigente), so that the receiver's failsafe never times out
// during a drive and never outlives the command's source. A receiver that
// starts again draws a new session and answers the old one's frames: the
// program learns the new session and sends the current command at once.
// Frames are numbered from where the receiver's answer says it stands, so
// that a restarted program goes on too. A link that breaks is reported once
// and tried again until it is back; its first frame that drives then
// carries the command current then: the heartbeat's source, else the last
// command given (all off when none came since the loss). A receiver that
// stops answering (over UDP) is reported once, and once more when it
// answers again. Timers run on the main thread's event loop, so the
// heartbeat goes on while a modal dialog is open.
#pragma once

#include "EnlaceTrama.h"
#include "Trama.h"

#include <QString>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class TSalidaTrama {
public:
    // An error line (error true) or a note, for the log.
    using TAviso = std::function<void(bool error, const QString& linea)>;

    // A device that comes back (a board plugged in again) is found within
    // this.
    static constexpr int IntervaloReintentoMs = 50;

    TSalidaTrama(std::unique_ptr<TEnlaceTrama> enlace, QString nombre);
    // All off once more when the heartbeat was on.
    ~TSalidaTrama();
    TSalidaTrama(const TSalidaTrama&) = delete;
    TSalidaTrama& operator=(const TSalidaTrama&) = delete;

    // False when the link cannot be opened; MensajeError says why. Not
    // tried again: the program runs on without output. Asks the receiver
    // for its session.
    bool Abrir();
    const QString& MensajeError() const { return FMensajeError; }
    void FijarAviso(TAviso aviso) { FAviso = std::move(aviso); }
    // The key the frames are tagged with; none (all zero) by default.
    void FijarClave(const trama::TClave& clave) { FClave = clave; }

    // Makes `orden` the current command and sends its frame now; false when
    // nothing that drives went out (the link is down, or the receiver's
    // session is not known yet).
    bool Enviar(std::uint8_t orden);
    // Starts or stops repeating the current command.
    void Latir(bool activo);
    // Asked at every beat for the command that is current then; without
    // it the last one sent is repeated.
    void FijarVigente(std::function<std::uint8_t()> vigente) { FVigente = std::move(vigente); }
    // One beat now (while the heartbeat is on).
    void Repetir();
    bool Abierto() const { return FAbierto; }
    // Open, and the receiver's session known: frames drive.
    bool Listo() const { return FAbierto && FSesion.has_value(); }

private:
    bool EnviarActual();
    void Contestar(const TAcuse& acuse);
    void VigilarRespuesta();
    void Perder();
    void Reintentar();
    void Avisar(bool error, const QString& linea) const;

    std::unique_ptr<TEnlaceTrama> FEnlace;
    QString FNombre;
    QString FMensajeError;
    TAviso FAviso;
    std::function<std::uint8_t()> FVigente;
    QTimer FLatido;
    QTimer FReintento;
    std::uint8_t FOrden = 0;
    bool FAbierto = false;
    trama::TClave FClave = {};
    bool FResponde = true;
    // The receiver's session while known, the last one learned (to tell a
    // restarted receiver in the log) and the last number used or learned.
    std::optional<std::uint32_t> FSesion;
    std::optional<std::uint32_t> FSesionConocida;
    std::uint32_t FSecuencia = 0;
};
