#!/usr/bin/env bash
# Builds the program and the sample server, starts a small sample practice
# on 127.0.0.1 and the program pointed at it. Extra arguments go to the
# server (--ongekoppeld: start with onboarding instead of a linked practice).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/installeer-pakketten.sh
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
BOUW=build/proef
# The sample server builds without the test suite.
cmake -S . -B "$BOUW" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKRAVELIN_TESTS=OFF \
  -DKRAVELIN_PROEFSERVER=ON >/dev/null
cmake --build "$BOUW" --target kravelin kravelin-proefserver
INI="$BOUW/src/app/tolmaren-client.ini"
rm -f "$INI"
"$BOUW/tests/support/kravelin-proefserver" --ini "$INI" "$@" &
SERVER=$!
trap 'kill "$SERVER" 2>/dev/null || true' EXIT
for _ in $(seq 1 100); do
  [ -f "$INI" ] && break
  kill -0 "$SERVER" 2>/dev/null || exit 1
  sleep 0.1
done
# Without the settings file the program would go to the built-in server.
[ -f "$INI" ] || { echo "De proefserver startte niet binnen 10 seconden." >&2; exit 1; }
"$BOUW/src/app/kravelin"
