/*
 * Runs an ATmega328P in simavr as a test board. Cargar must come first: it loads the ELF, silences
 * console output from UART 0 and hooks that UART's output so each sent byte lands in FEnviados.
 * Every other method dereferences FAvr. CorrerHasta calls avr_run repeatedly and calls Observar
 * after each call. Observar samples the port registers, counts resets, re-applies port C pins that
 * are held low, and logs each change of the outputs or LED with its simulated time.
 */
#include "PlacaSimulada.h"

#include <avr_eeprom.h>
#include <avr_ioport.h>
#include <avr_uart.h>
#include <sim_avr.h>
#include <sim_elf.h>
#include <sim_io.h>

namespace {

constexpr double Frecuencia = 16000000.0;
constexpr unsigned Baudios = 115200;
// Data-space addresses of the ATmega328P's port registers.
constexpr std::uint16_t DirPinC = 0x26;
constexpr std::uint16_t DirPortB = 0x25, DirDdrB = 0x24, DirPortD = 0x2B, DirDdrD = 0x2A;
// D2..D5 are PD2..PD5; the LED on D13 is PB5.
constexpr std::uint8_t DesplazamientoSalidas = 2;
constexpr std::uint8_t BitLed = 1U << 5;
constexpr std::uint32_t TamanoEeprom = 1024;

} // namespace

bool TPlacaSimulada::Cargar(const std::string& elf)
{
    elf_firmware_t firmware {};
    if (elf_read_firmware(elf.c_str(), &firmware) != 0) {
        FError = "cannot read " + elf;
        return false;
    }
    FAvr = avr_make_mcu_by_name("atmega328p");
    if (!FAvr) {
        FError = "simavr has no atmega328p";
        return false;
    }
    avr_init(FAvr);
    FAvr->log = LOG_NONE;
    FAvr->frequency = static_cast<std::uint32_t>(Frecuencia);
    avr_load_firmware(FAvr, &firmware);
    // Set again after the load, so that Ms and CorrerHasta, which divide by Frecuencia, match the
    // chip's clock whatever the load wrote.
    FAvr->frequency = static_cast<std::uint32_t>(Frecuencia);
    // The board's answers are bytes for the test, not lines for the console.
    std::uint32_t banderas = 0;
    avr_ioctl(FAvr, AVR_IOCTL_UART_GET_FLAGS('0'), &banderas);
    banderas &= ~std::uint32_t(AVR_UART_FLAG_STDIO);
    avr_ioctl(FAvr, AVR_IOCTL_UART_SET_FLAGS('0'), &banderas);
    // AlEnviar gets this object back through the void pointer.
    avr_irq_register_notify(avr_io_getirq(FAvr, AVR_IOCTL_UART_GETIRQ('0'), UART_IRQ_OUTPUT), &AlEnviar, this);
    Observar();
    return true;
}

void TPlacaSimulada::AlEnviar(avr_irq_t*, std::uint32_t valor, void* placa)
{
    static_cast<TPlacaSimulada*>(placa)->FEnviados.push_back(static_cast<std::uint8_t>(valor));
}

std::vector<std::uint8_t> TPlacaSimulada::TomarEnviados()
{
    std::vector<std::uint8_t> enviados;
    // Swapping leaves FEnviados empty, so the next call returns only bytes sent after this one.
    enviados.swap(FEnviados);
    return enviados;
}

std::vector<std::uint8_t> TPlacaSimulada::Eeprom() const
{
    avr_eeprom_desc_t descripcion {nullptr, 0, TamanoEeprom};
    avr_ioctl(FAvr, AVR_IOCTL_EEPROM_GET, &descripcion);
    if (!descripcion.ee)
        return {};
    return {descripcion.ee, descripcion.ee + TamanoEeprom};
}

void TPlacaSimulada::FijarEeprom(std::vector<std::uint8_t> contenido)
{
    // Shorter contents are padded with 0xFF and longer ones truncated, so the simulator always
    // gets exactly 1024 bytes. For example, 10 bytes become those 10 followed by 1014 bytes of
    // 0xFF.
    contenido.resize(TamanoEeprom, 0xFF);
    avr_eeprom_desc_t descripcion {contenido.data(), 0, TamanoEeprom};
    avr_ioctl(FAvr, AVR_IOCTL_EEPROM_SET, &descripcion);
}

TPlacaSimulada::~TPlacaSimulada()
{
    if (FAvr)
        avr_terminate(FAvr);
}

double TPlacaSimulada::Ms() const
{
    // 16,000,000 cycles make 1000 ms, so 16,000 cycles make 1 ms.
    return static_cast<double>(FAvr->cycle) * 1000.0 / Frecuencia;
}

double TPlacaSimulada::MsPorByte() const
{
    // Each byte takes ten bits on the line: start, eight data and stop. At 115200 baud that is
    // about 0.0868 ms.
    return 10 * 1000.0 / Baudios;
}

void TPlacaSimulada::CorrerHasta(double ms)
{
    // For example, ms = 200 gives 3,200,000 cycles. If the CPU reports done or crashed, the loop
    // stops and the clock stays short of this target.
    const auto fin = static_cast<avr_cycle_count_t>(ms * Frecuencia / 1000.0);
    while (FAvr->cycle < fin) {
        const int estado = avr_run(FAvr);
        if (estado == cpu_Done || estado == cpu_Crashed)
            break;
        Observar();
    }
}

void TPlacaSimulada::Observar()
{
    // A jump back to the reset vector from elsewhere is a reset.
    if (FAvr->pc == 0 && FPcAnterior != 0)
        ++FReinicios;
    // A pin held low that reads high in PINC has lost the low level, so it is driven again.
    if ((FAvr->data[DirPinC] & FBajosC) != 0)
        AplicarPinesC();
    FPcAnterior = static_cast<std::uint16_t>(FAvr->pc);
    // A pin counts as on only when both its PORT bit and its DDR bit are set. For example, PORTD
    // 0x14 with DDRD 0x3C gives d = 0x14 and salidas = 0b0101.
    const std::uint8_t d = FAvr->data[DirPortD] & FAvr->data[DirDdrD];
    const auto salidas = static_cast<std::uint8_t>((d >> DesplazamientoSalidas) & 0x0F);
    const bool led = (FAvr->data[DirPortB] & FAvr->data[DirDdrB] & BitLed) != 0;
    if (salidas != FSalidas || led != FLed) {
        FSalidas = salidas;
        FLed = led;
        FCambios.push_back({Ms(), salidas, led});
    }
}

void TPlacaSimulada::Enviar(const std::vector<std::uint8_t>& bytes)
{
    avr_irq_t* entrada = avr_io_getirq(FAvr, AVR_IOCTL_UART_GETIRQ('0'), UART_IRQ_INPUT);
    for (std::uint8_t byte : bytes)
        avr_raise_irq(entrada, byte);
}

void TPlacaSimulada::FijarPinC(std::uint8_t bit, bool bajo)
{
    const auto mascara = static_cast<std::uint8_t>(1U << bit);
    FBajosC = bajo ? (FBajosC | mascara) : (FBajosC & ~mascara);
    // Held low means a driven 0; released means floating, with 1 as the value.
    avr_raise_irq_float(avr_io_getirq(FAvr, AVR_IOCTL_IOPORT_GETIRQ('C'), bit), bajo ? 0 : 1, !bajo);
}

void TPlacaSimulada::AplicarPinesC()
{
    // Raised twice: simavr passes on only a change of an IRQ's value.
    for (std::uint8_t bit = 0; bit < 8; ++bit) {
        if (FBajosC & (1U << bit)) {
            avr_irq_t* pin = avr_io_getirq(FAvr, AVR_IOCTL_IOPORT_GETIRQ('C'), bit);
            avr_raise_irq_float(pin, 1, 1);
            avr_raise_irq_float(pin, 0, 0);
        }
    }
}
