// The random generator of the stand-in Arduino API: the values the test
// queued, then a fixed one.
#pragma once

#include "Arduino.h"

constexpr std::uint32_t AzarFijo = 0x5EC10A11;

inline std::uint32_t esp_random()
{
    std::deque<std::uint32_t>& azar = simulado::Placa().Azar;
    if (azar.empty())
        return AzarFijo;
    const std::uint32_t valor = azar.front();
    azar.pop_front();
    return valor;
}
