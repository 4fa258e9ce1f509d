#!/usr/bin/env bash
# Installs what is needed, builds optimised and runs the benchmarks; each
# pair prints how many times slower our layer is than the bare library.
# Each benchmark runs 5 times; the two sides take turns within one loop,
# each iteration timing both. A pair's aim is judged on the median over the
# repetitions of both sides of each repetition's median ratio of its steps,
# printed with the lowest and highest of those and the ratio of the fastest
# repetitions. The run ends with the aims met and those missed (and exits 1
# when one was missed). Extra arguments go to the benchmark program
# after these and win (e.g. --benchmark_filter=Grid, --benchmark_repetitions=1).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/installeer-pakketten.sh libbenchmark-dev
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DKRAVELIN_TESTS=ON -DKRAVELIN_BENCH=ON >/dev/null
cmake --build build/bench --target kvl_bench kravelin
export QT_QPA_PLATFORM=offscreen
exec build/bench/tests/bench/kvl_bench --benchmark_repetitions=5 "$@"
