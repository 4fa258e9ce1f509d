#!/usr/bin/env bash
# Installs what is needed, builds everything with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs all tests.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/installeer-pakketten.sh
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
BOUW="${KRAVELIN_TESTBOUW:-build/test}"
cmake -S . -B "$BOUW" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKRAVELIN_SANITIZE=ON -DKRAVELIN_TESTS=ON \
  -DKRAVELIN_WERROR=ON >/dev/null
cmake --build "$BOUW"
export QT_QPA_PLATFORM=offscreen
# The practices' time zone, so every test sees the daylight-saving changes
# the users see.
export TZ=Europe/Amsterdam
# intercept_tls_get_addr=0: with this glibc the leak checker's own tracking
# of dynamically loaded libraries' TLS can read a stale range and crash at
# exit (seen when a program loads Qt's image plugins late).
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1:intercept_tls_get_addr=0"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
cd "$BOUW"
ctest --output-on-failure -j "$(nproc)" "$@"
