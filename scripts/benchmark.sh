#!/usr/bin/env bash
# Installs what is needed, builds optimised and runs the benchmarks; each
# pair prints how many times slower our layer is than the bare library.
# Extra arguments go to the benchmark program (e.g. --benchmark_filter=Grid).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/installeer-pakketten.sh libbenchmark-dev
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DKRAVELIN_TESTS=ON -DKRAVELIN_BENCH=ON >/dev/null
cmake --build build/bench --target kvl_bench kravelin
export QT_QPA_PLATFORM=offscreen
exec build/bench/tests/bench/kvl_bench "$@"
