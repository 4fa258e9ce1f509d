#!/usr/bin/env bash
# scripts/start.sh --server: a plain http address of another machine is
# refused before anything is installed, built or written; https and http to
# this machine itself reach the settings file. Runs a copy of the script in
# a folder of its own, with the installer and cmake replaced by stubs.
set -uo pipefail
BRON="$1"
MAP="$(mktemp -d)"
trap 'rm -rf "$MAP"' EXIT
mkdir -p "$MAP/scripts" "$MAP/stubs"
cp "$BRON/scripts/start.sh" "$MAP/scripts/start.sh"
printf '#!/usr/bin/env bash\ntouch "%s/gebouwd"\n' "$MAP" >"$MAP/scripts/installeer-pakketten.sh"
# The build makes the program's folder, where the settings file goes.
printf '#!/usr/bin/env bash\ntouch "%s/gebouwd"\nmkdir -p build/release/src/app\n' "$MAP" >"$MAP/stubs/cmake"
chmod +x "$MAP/stubs/cmake"
INI="$MAP/build/release/src/app/tolmaren-client.ini"
fouten=0

fout() {
  echo "FOUT: $*" >&2
  fouten=$((fouten + 1))
}

for adres in "http://192.0.2.7:8080/tolmaren" "HTTP://praktijk.example/tolmaren" "http://127.0.0.1.example/x" \
  "http://localhost.example/x" "http://127.0.0.300/x" "ftp://127.0.0.1/x" "http://user@192.0.2.7/x" "geen-adres"; do
  rm -f "$MAP/gebouwd" "$INI"
  uit="$(PATH="$MAP/stubs:$PATH" bash "$MAP/scripts/start.sh" --server "$adres" 2>&1 >/dev/null)"
  code=$?
  [ "$code" -eq 2 ] || fout "$adres: afsluitcode $code, verwacht 2"
  [ -e "$MAP/gebouwd" ] && fout "$adres: toch geïnstalleerd of gebouwd"
  [ -e "$INI" ] && fout "$adres: toch in het instellingenbestand geschreven"
  case "$uit" in
    *"Het adres $adres is geweigerd"*"wachtwoord onversleuteld over het netwerk."*) ;;
    *) fout "$adres: melding '$uit'" ;;
  esac
done

for adres in "https://praktijk.example/tolmaren" "http://127.0.0.1:8080/tolmaren" "http://localhost/tolmaren" \
  "http://[::1]:8080/tolmaren" "HTTP://LOCALHOST:1/x"; do
  rm -f "$MAP/gebouwd" "$INI"
  # The program itself is not there: the script stops at its start, after
  # writing the address.
  PATH="$MAP/stubs:$PATH" bash "$MAP/scripts/start.sh" --server "$adres" >/dev/null 2>&1
  [ -e "$MAP/gebouwd" ] || fout "$adres: niet gebouwd"
  grep -qF "OntwikkelUrl=$adres" "$INI" 2>/dev/null || fout "$adres: niet in het instellingenbestand"
done

[ "$fouten" -eq 0 ] && echo "geslaagd"
exit "$fouten"
