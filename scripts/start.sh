#!/usr/bin/env bash
# Installs what is needed, builds the program and starts it.
#
#   bash scripts/start.sh [--server URL] [argument...]
#
# Without a configured server (no tolmaren-client.ini beside the program)
# and without --server, it starts the sample practice on 127.0.0.1 and the
# program against it (scripts/proefpraktijk.sh; the arguments go to the
# sample server). --server URL writes that address into the settings file
# beside the program, so later starts use it too; the arguments go to the
# program.
set -euo pipefail
cd "$(dirname "$0")/.."
BOUW=build/release
INI="$BOUW/src/app/tolmaren-client.ini"

SERVER=""
if [ "${1:-}" = "--server" ]; then
  if [ -z "${2:-}" ]; then
    echo "gebruik: $0 [--server URL] [argument...]" >&2
    exit 2
  fi
  SERVER="$2"
  shift 2
fi

if [ -z "$SERVER" ] && [ ! -f "$INI" ]; then
  echo "Geen server ingesteld: de proefpraktijk wordt gestart."
  exec bash scripts/proefpraktijk.sh "$@"
fi

bash scripts/installeer-pakketten.sh
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
cmake -S . -B "$BOUW" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKRAVELIN_TESTS=OFF >/dev/null
cmake --build "$BOUW" --target kravelin

if [ -n "$SERVER" ]; then
  # Only the address changes; the other settings (the linked administration) stay.
  NIEUW="$INI.nieuw"
  { [ -f "$INI" ] && cat "$INI"; true; } | awk -v url="$SERVER" '
    /^OntwikkelUrl=/ { next }
    { print }
    /^\[Server\]/ { print "OntwikkelUrl=" url "\r"; gezet = 1 }
    END { if (!gezet) { print "[Server]\r"; print "OntwikkelUrl=" url "\r" } }' >"$NIEUW"
  mv "$NIEUW" "$INI"
fi
exec "$BOUW/src/app/kravelin" "$@"
