// The frame that carries the command byte to the vehicle's receiver over a
// serial line or UDP (docs/trama.md): sync, version, command, the
// receiver's session, a sequence number and a keyed tag that is also the
// check. Each boot of a receiver draws a new session and tells it in its
// answers; a frame made for another session never drives. The program's
// encoder and the receiver's decoder both include this one definition; it
// uses no standard library, since the AVR toolchain has none.
#pragma once

#include "SipHash.h"

#include <stdint.h>

namespace trama {

// The first byte of every frame. Never a valid command byte (those keep the
// high nibble clear).
constexpr uint8_t Sincronia = 0xA5;
// This layout's version; not a command byte either, so that a receiver of
// an older layout takes it for a bad frame and turns off.
constexpr uint8_t Version = 0x84;

// The receiver's answer: the same layout with this version, no command, its
// own session and the last sequence number it took in it. It goes out at
// boot over a serial line (the hello), for every frame taken over UDP, and
// for a frame of another session or an older one, so that the program
// learns the session and where the numbers stand.
constexpr uint8_t VersionAcuse = 0x85;

// Byte positions.
constexpr uint8_t PosVersion = 1;
constexpr uint8_t PosOrden = 2;
constexpr uint8_t PosSesion = 3; // 32 bits, least significant first
constexpr uint8_t PosSecuencia = 7; // 32 bits, least significant first
constexpr uint8_t PosEtiqueta = 11; // 32 bits of SipHash-2-4 over bytes 0..10
constexpr uint8_t LongitudEtiqueta = 4;
constexpr uint8_t LongitudTrama = PosEtiqueta + LongitudEtiqueta;

// No session: a receiver never draws it. A frame for it, with no command
// and sequence number 0, is the question a program asks while it does not
// know the receiver's session; it never drives.
constexpr uint32_t SinSesion = 0;

// The command byte's four bits, as on the parallel port's data lines.
constexpr uint8_t BitAvance = 0x01;
constexpr uint8_t BitRetroceso = 0x02;
constexpr uint8_t BitIzquierda = 0x04;
constexpr uint8_t BitDerecha = 0x08;
constexpr uint8_t BitsOrden = BitAvance | BitRetroceso | BitIzquierda | BitDerecha;

// The sender repeats the current command at least this often; the receiver
// turns everything off once no valid frame has come for the timeout.
constexpr uint16_t IntervaloLatidoMs = 50;
constexpr uint16_t CaducidadMs = 300;
// Two bytes of one frame never lie further apart than this: a frame leaves
// in one write, taking under a millisecond at 115200 baud.
constexpr uint16_t PausaMaximaMs = 5;
// Bytes that waited unread for longer than this are not current: a
// receiver that fell this far behind drops its backlog.
constexpr uint16_t RetrasoMaximoLecturaMs = 20;
// A receiver answers frames it does not take at most this often, so that
// replayed frames draw no more than a trickle of answers.
constexpr uint16_t IntervaloAcuseMs = 20;

// Serial settings the receiver's sketch opens with; the program defaults to
// the same.
constexpr uint32_t BaudiosPorDefecto = 115200;

// The key shared by sender and receiver. All zero is "no key": a serial link
// goes without one, and the tag is then only a strong check.
struct TClave {
    uint8_t Bytes[siphash::LongitudClave];
};
constexpr uint8_t DigitosClave = 2 * siphash::LongitudClave;

// A command the vehicle can act on: only the four bits, and never two
// opposite ones together.
inline bool OrdenValida(uint8_t orden)
{
    if ((orden & ~BitsOrden) != 0)
        return false;
    const bool avanceYRetroceso = (orden & BitAvance) && (orden & BitRetroceso);
    const bool izquierdaYDerecha = (orden & BitIzquierda) && (orden & BitDerecha);
    return !avanceYRetroceso && !izquierdaYDerecha;
}

// `secuencia` comes after `anterior`, across the wrap of the counter.
inline bool Posterior(uint32_t secuencia, uint32_t anterior)
{
    const uint32_t avance = secuencia - anterior;
    return avance != 0 && avance < 0x80000000UL;
}

inline uint32_t LeerPalabra(const uint8_t* trama, uint8_t posicion)
{
    uint32_t valor = 0;
    for (uint8_t i = 4; i > 0; --i)
        valor = (valor << 8) | trama[posicion + i - 1];
    return valor;
}

inline void EscribirPalabra(uint32_t valor, uint8_t* trama, uint8_t posicion)
{
    for (uint8_t i = 0; i < 4; ++i)
        trama[posicion + i] = static_cast<uint8_t>(valor >> (8 * i));
}

inline uint32_t LeerSesion(const uint8_t* trama)
{
    return LeerPalabra(trama, PosSesion);
}

inline uint32_t LeerSecuencia(const uint8_t* trama)
{
    return LeerPalabra(trama, PosSecuencia);
}

// The tag of a frame whose first PosEtiqueta bytes are filled in.
inline uint32_t Etiqueta(const TClave& clave, const uint8_t* trama)
{
    return static_cast<uint32_t>(siphash::Calcular(clave.Bytes, trama, PosEtiqueta));
}

// The layout of a frame or an answer.
inline void CodificarCon(uint8_t version, uint8_t orden, uint32_t sesion, uint32_t secuencia, const TClave& clave,
                         uint8_t* salida)
{
    salida[0] = Sincronia;
    salida[PosVersion] = version;
    salida[PosOrden] = orden;
    EscribirPalabra(sesion, salida, PosSesion);
    EscribirPalabra(secuencia, salida, PosSecuencia);
    EscribirPalabra(Etiqueta(clave, salida), salida, PosEtiqueta);
}

// Writes the frame of `orden` for the receiver's `sesion` into `salida`
// (LongitudTrama bytes).
inline void Codificar(uint8_t orden, uint32_t sesion, uint32_t secuencia, const TClave& clave, uint8_t* salida)
{
    CodificarCon(Version, orden, sesion, secuencia, clave, salida);
}

// The question of a program that does not know the receiver's session.
inline void CodificarPregunta(const TClave& clave, uint8_t* salida)
{
    Codificar(0, SinSesion, 0, clave, salida);
}

// Writes a receiver's answer: its session and the last number it took.
inline void CodificarAcuse(uint32_t sesion, uint32_t secuencia, const TClave& clave, uint8_t* salida)
{
    CodificarCon(VersionAcuse, 0, sesion, secuencia, clave, salida);
}

inline bool EtiquetaCorrecta(const TClave& clave, const uint8_t* trama)
{
    const uint32_t etiqueta = Etiqueta(clave, trama);
    for (uint8_t i = 0; i < LongitudEtiqueta; ++i)
        if (trama[PosEtiqueta + i] != static_cast<uint8_t>(etiqueta >> (8 * i)))
            return false;
    return true;
}

// A whole answer from a receiver that holds the key.
inline bool ComprobarAcuse(const TClave& clave, const uint8_t* trama)
{
    return trama[0] == Sincronia && trama[PosVersion] == VersionAcuse && trama[PosOrden] == 0
           && LeerSesion(trama) != SinSesion && EtiquetaCorrecta(clave, trama);
}

// A whole frame under the key: sync, version, a valid command and the tag.
// It drives only a receiver whose session it names (Receptor.h).
inline bool Comprobar(const TClave& clave, const uint8_t* trama)
{
    return trama[0] == Sincronia && trama[PosVersion] == Version && OrdenValida(trama[PosOrden])
           && EtiquetaCorrecta(clave, trama);
}

// All zero: no key.
inline bool ClaveNula(const TClave& clave)
{
    uint8_t algo = 0;
    for (uint8_t byte : clave.Bytes)
        algo |= byte;
    return algo == 0;
}

// Writes the key as DigitosClave lower-case hexadecimal digits and a final
// zero into `texto`.
inline void EscribirClave(const TClave& clave, char* texto)
{
    const char* const cifras = "0123456789abcdef";
    for (uint8_t i = 0; i < siphash::LongitudClave; ++i) {
        texto[2 * i] = cifras[clave.Bytes[i] >> 4];
        texto[2 * i + 1] = cifras[clave.Bytes[i] & 0x0F];
    }
    texto[DigitosClave] = '\0';
}

// A board without a random source draws its session from a boot counter
// kept in non-volatile memory, mixed with what noise it has: the counter's
// low half in the high half, so that 65536 boots in a row never repeat a
// session whatever the noise, and the noise below it, so that a counter
// wiped back to an earlier value rarely meets an earlier session. Never
// SinSesion.
inline uint32_t SesionDeArranque(uint32_t contador, uint16_t ruido)
{
    const uint32_t sesion = (contador << 16) | ruido;
    return sesion == SinSesion ? 1 : sesion;
}

// Reads a key written as DigitosClave hexadecimal digits; false on anything
// else, and on all zero, which would be no key at all.
inline bool LeerClave(const char* texto, TClave& clave)
{
    uint8_t algo = 0;
    for (uint8_t i = 0; i < DigitosClave; ++i) {
        const char c = texto[i];
        uint8_t cifra = 0;
        if (c >= '0' && c <= '9')
            cifra = static_cast<uint8_t>(c - '0');
        else if (c >= 'a' && c <= 'f')
            cifra = static_cast<uint8_t>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            cifra = static_cast<uint8_t>(c - 'A' + 10);
        else
            return false;
        uint8_t& byte = clave.Bytes[i / 2];
        byte = (i % 2 == 0) ? static_cast<uint8_t>(cifra << 4) : static_cast<uint8_t>(byte | cifra);
        algo |= cifra;
    }
    return texto[DigitosClave] == '\0' && algo != 0;
}

} // namespace trama
