// A clock for whole runs on a busy test machine: the real clock in
// milliseconds, with every jump between two readings cut to Tramo. A stall of
// the machine itself (other tests taking both cores) then never counts as a
// pause of the program, which would rightly stop a drive and make the run's
// bytes depend on the machine's load; a real wait made of short steps, as
// the control loop's idle waits are, still takes its real time.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>

class TRelojSinTropiezos {
public:
    // Well under the pause after which the program no longer drives.
    static constexpr std::int64_t Tramo = 50;

    std::int64_t operator()() const
    {
        const std::int64_t real = Real();
        if (FEstado->UltimoReal >= 0)
            FEstado->Ahora += std::clamp<std::int64_t>(real - FEstado->UltimoReal, 0, Tramo);
        FEstado->UltimoReal = real;
        return FEstado->Ahora;
    }

private:
    static std::int64_t Real()
    {
        using namespace std::chrono;
        return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    }

    // Shared by the copies a std::function makes.
    struct TEstado {
        std::int64_t Ahora = 0;
        std::int64_t UltimoReal = -1;
    };
    std::shared_ptr<TEstado> FEstado = std::make_shared<TEstado>();
};
