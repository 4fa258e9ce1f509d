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

# The program's own rule for a server address: https, or plain http only to
# this machine itself (localhost, 127.x.x.x, [::1]); over the network the
# password would travel in clear.
toegestaan_adres() {
  local adres="$1" rest host
  case "${adres,,}" in
    https://?*) return 0 ;;
    http://?*) ;;
    *) return 1 ;;
  esac
  rest="${adres#*://}"
  host="${rest%%[/?#]*}"
  host="${host##*@}"
  host="${host,,}"
  case "$host" in
    "[::1]" | "[::1]:"*) return 0 ;;
  esac
  host="${host%:*}"
  [ "$host" = "localhost" ] && return 0
  if [[ "$host" =~ ^127\.([0-9]{1,3})\.([0-9]{1,3})\.([0-9]{1,3})$ ]]; then
    local deel
    for deel in "${BASH_REMATCH[@]:1}"; do
      [ "$((10#$deel))" -le 255 ] || return 1
    done
    return 0
  fi
  return 1
}

if [ -n "$SERVER" ] && ! toegestaan_adres "$SERVER"; then
  echo "Het adres $SERVER is geweigerd: het moet met https:// beginnen; http:// mag alleen naar deze computer" \
    "(localhost of 127.0.0.1), anders gaat het wachtwoord onversleuteld over het netwerk." >&2
  exit 2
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
