#!/usr/bin/env bash
# Installs clang and libFuzzer, builds the fuzz targets and runs each one for
# a bounded time (seconds, default 600), as many at once as there are cores.
# Names after the time run only those targets: fuzz.sh 600 mail helpteksten
# Findings land in build/fuzz/vondsten/<target>/; the corpus grows in
# build/fuzz/corpus/<target>/, seeded from tests/fuzz/zaden/<target>/.
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDEN="${1:-600}"
shift || true
bash scripts/installeer-pakketten.sh clang libclang-rt-dev
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
BOUW=build/fuzz
cmake -S . -B "$BOUW" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DKRAVELIN_FUZZ=ON -DKRAVELIN_TESTS=OFF >/dev/null
doelen=()
if [ $# -gt 0 ]; then
  for naam in "$@"; do
    [ -f "tests/fuzz/fuzz_$naam.cpp" ] || { echo "geen fuzz-doel: $naam" >&2; exit 2; }
    doelen+=("fuzz_$naam")
  done
else
  for bron in tests/fuzz/fuzz_*.cpp; do
    doelen+=("$(basename "$bron" .cpp)")
  done
fi
cmake --build "$BOUW" --target "${doelen[@]}"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export QT_QPA_PLATFORM=offscreen
parallel="$(nproc)"
fout=0
draai() {
  local doel="$1"
  local corpus="$BOUW/corpus/${doel#fuzz_}" vondsten="$BOUW/vondsten/${doel#fuzz_}"
  mkdir -p "$corpus" "$vondsten"
  local zaden="tests/fuzz/zaden/${doel#fuzz_}"
  [ -d "$zaden" ] || zaden=""
  if "$BOUW/tests/fuzz/$doel" -max_total_time="$SECONDEN" -timeout=10 -rss_limit_mb=2048 \
       -artifact_prefix="$vondsten/" -print_final_stats=1 "$corpus" $zaden \
       >"$BOUW/$doel.log" 2>&1; then
    echo "$doel: geen vondst ($(grep -o 'stat::number_of_executed_units: *[0-9]*' "$BOUW/$doel.log" | grep -o '[0-9]*$') invoeren)"
  else
    echo "$doel: VONDST, zie $BOUW/$doel.log en $vondsten/"
    return 1
  fi
}
pids=()
for doel in "${doelen[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$parallel" ]; do sleep 1; done
  draai "$doel" & pids+=($!)
done
for p in "${pids[@]}"; do wait "$p" || fout=1; done
exit $fout
