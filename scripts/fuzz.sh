#!/usr/bin/env bash
# Builds the libFuzzer targets (tests/fuzz/fuzz_*.cpp) with clang in build-fuzz
# and runs each for the given number of seconds (default 600) on its seed
# corpus tests/fuzz/corpus/<name>. New inputs go to build-fuzz/corpus/<name>;
# crashing inputs to build-fuzz/hallazgos/. With --guardar, each target's
# seeds and new inputs are then merged into the smallest set that keeps
# their coverage, which replaces tests/fuzz/corpus/<name> (commit it).
# Names after the seconds run only those targets. Exits non-zero if any
# target failed.
# Usage: scripts/fuzz.sh [--guardar] [seconds] [fuzz_name...]
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
guardar=0
if [ "${1:-}" = "--guardar" ]; then
    guardar=1
    shift
fi
segundos="${1:-600}"
[ $# -gt 0 ] && shift
dir="$raiz/build-fuzz"

if ! command -v clang++ > /dev/null; then
    echo "fuzz.sh: clang++ is needed" >&2
    exit 2
fi

objetivos=("$@")
if [ ${#objetivos[@]} -eq 0 ]; then
    for fuente in "$raiz"/tests/fuzz/fuzz_*.cpp; do
        [ -e "$fuente" ] && objetivos+=("$(basename "$fuente" .cpp)")
    done
fi
if [ ${#objetivos[@]} -eq 0 ]; then
    echo "fuzz.sh: no fuzz targets in tests/fuzz" >&2
    exit 2
fi

CC=clang CXX=clang++ cmake -S "$raiz" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DGEDANKO_FUZZ=ON -DGEDANKO_SANITIZE=ON -DGEDANKO_BENCH=OFF > /dev/null
cmake --build "$dir" --target "${objetivos[@]}" -j"$(nproc)"

mkdir -p "$dir/hallazgos"
fallos=0
for objetivo in "${objetivos[@]}"; do
    nombre="${objetivo#fuzz_}"
    semillas="$raiz/tests/fuzz/corpus/$nombre"
    trabajo="$dir/corpus/$nombre"
    mkdir -p "$semillas" "$trabajo"
    echo "== $objetivo, ${segundos} s"
    if ! "$dir/bin/$objetivo" -max_total_time="$segundos" -max_len=4096 -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$dir/hallazgos/$objetivo-" "$trabajo" "$semillas"; then
        echo "fuzz.sh: $objetivo failed; see $dir/hallazgos" >&2
        fallos=1
        continue
    fi
    if [ $guardar -eq 1 ]; then
        fusion="$dir/fusion/$nombre"
        rm -rf "$fusion"
        mkdir -p "$fusion"
        "$dir/bin/$objetivo" -merge=1 -max_len=4096 "$fusion" "$semillas" "$trabajo" 2> "$dir/fusion-$nombre.log"
        rm -rf "$semillas"
        mv "$fusion" "$semillas"
        echo "fuzz.sh: $(ls "$semillas" | wc -l) inputs kept in tests/fuzz/corpus/$nombre"
    fi
done
exit $fallos
