#!/usr/bin/env bash
# Checks the files under src/ that changed since BASIS, and the files that
# include a changed header directly, with three analysers:
#   - g++ -fsyntax-only with the project's flags, -Werror and no precompiled
#     header (a file must include what it uses);
#   - clazy-standalone: Qt lifetime, connect and temporary mistakes;
#   - clang-tidy: bugprone-*, performance-*, modernize-use-override.
# Any finding fails the script. Before them, over the whole tree whatever
# changed, scripts/eenmaal.py: every create, booking, payment, send or
# delete request in src/ goes through the write-once door or says on its
# line why a repeat changes nothing; and scripts/samenvoegen.py: every
# entity put goes through the merge (kvl::PutSamengevoegd) or says on its
# line why it is no save of a record loaded earlier.
#
#   scripts/analyse.sh            what the last commit changed (a merge: all
#                                 it brought in), as CI runs it
#   scripts/analyse.sh main       what this branch changed since it left main
#                                 (committed or not)
#   scripts/analyse.sh all        every file
#
# KRAVELIN_ANALYSE_BASIS gives the base instead of the argument (a CI that
# knows the commit before the push); KRAVELIN_ANALYSE_TAKEN the number of
# files checked at once (default: the number of cores).
set -euo pipefail
cd "$(dirname "$0")/.."
WORTEL="$PWD"
BASIS="${KRAVELIN_ANALYSE_BASIS:-${1:-}}"
TAKEN="${KRAVELIN_ANALYSE_TAKEN:-$(nproc)}"
BOUW=build/analyse

# clazy: level1 without the checks that only restate style or weigh
# performance. What stays catches Qt lifetime, connect and temporary
# mistakes: lambda-in-connect, connect-3arg-lambda, connect-non-signal,
# temporary-iterator, detaching-temporary, writing-to-temporary,
# returning-data-from-temporary, incorrect-emit, skipped-base-method,
# wrong-qevent-cast, qstring-arg, strict-iterators and the rest of the level.
# clang-tidy: bugprone-*, performance-* and modernize-use-override without
# the checks that here fire only on harmless code (index and size
# conversions, by-value parameters, moves that do not happen, reserve
# hints, intended whole-number division, small table values) or restate
# style (swappable parameters, cloned branches, reserved names; that last
# one also took a sixth of the time).
CLAZY_CHECKS="level1,no-non-pod-global-static,no-qstring-left,no-range-loop-reference,no-range-loop-detach,no-foreach,no-rule-of-two-soft,no-qhash-namespace,no-qproperty-without-notify,no-connect-not-normalized,no-qt-macros,no-empty-qstringliteral,no-qcolor-from-literal,no-qstring-insensitive-allocation,no-use-static-qregularexpression,no-container-anti-pattern,no-qdatetime-utc,no-qfileinfo-exists,no-qgetenv,no-qmap-with-pointer-key,no-qdeleteall,no-qenums,no-qstring-ref,no-lowercase-qml-type-name"
TIDY_CHECKS="-*,bugprone-*,performance-*,modernize-use-override,-bugprone-easily-swappable-parameters,\
-bugprone-narrowing-conversions,-bugprone-implicit-widening-of-multiplication-result,-bugprone-misplaced-widening-cast,\
-bugprone-integer-division,-bugprone-signed-char-misuse,-bugprone-branch-clone,-bugprone-reserved-identifier,\
-performance-unnecessary-value-param,-performance-no-automatic-move,-performance-implicit-conversion-in-loop,\
-performance-inefficient-vector-operation,-performance-unnecessary-copy-initialization,-performance-move-const-arg"

# ---- writes that a lost answer may repeat ----
python3 scripts/eenmaal.py
# ---- saves of a loaded record keep what another desk changed meanwhile ----
python3 scripts/samenvoegen.py

# ---- the base ----
basis=""
if [ "$BASIS" != "all" ]; then
  if ! git rev-parse --git-dir >/dev/null 2>&1; then
    echo "analyse: geen git-geschiedenis; niets te vergelijken"
    exit 0
  fi
  if [ -z "$BASIS" ]; then
    # The first parent: for a merge that is the line it was merged into, so
    # everything the merge brought in counts. A shallow clone fetches it.
    if ! git rev-parse -q --verify 'HEAD^1' >/dev/null \
        && [ "$(git rev-parse --is-shallow-repository)" = "true" ]; then
      git fetch -q --deepen=1 2>/dev/null || true
    fi
    if ! git rev-parse -q --verify 'HEAD^1' >/dev/null; then
      echo "analyse: de laatste commit heeft geen ouder in deze kloon; niets te vergelijken"
      exit 0
    fi
    basis="$(git rev-parse 'HEAD^1')"
  else
    git rev-parse -q --verify "$BASIS^{commit}" >/dev/null \
      || { echo "analyse: onbekende basis: $BASIS" >&2; exit 2; }
    basis="$(git merge-base "$BASIS" HEAD 2>/dev/null || git rev-parse "$BASIS^{commit}")"
  fi
fi

# ---- what to check ----
if [ -z "$basis" ]; then
  mapfile -t kandidaten < <(find src -name '*.cpp' | sort)
else
  mapfile -t veranderd < <({ git diff --name-only --diff-filter=d "$basis" -- src/
                             git ls-files --others --exclude-standard -- src/; } | sort -u)
  kandidaten=()
  for f in "${veranderd[@]}"; do
    case "$f" in
      *.cpp) kandidaten+=("$f") ;;
      *.h) mapfile -t -O "${#kandidaten[@]}" kandidaten \
             < <(grep -rlF --include='*.cpp' "#include \"$(basename "$f")\"" src/ || true) ;;
    esac
  done
fi
if [ ${#kandidaten[@]} -eq 0 ]; then
  echo "analyse: niets veranderd onder src/${basis:+ sinds ${basis:0:12}}"
  exit 0
fi

bash scripts/installeer-pakketten.sh
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
cmake -S . -B "$BOUW" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKRAVELIN_PCH=OFF -DKRAVELIN_UNITY=OFF -DKRAVELIN_TESTS=OFF \
  -DKRAVELIN_PROEFSERVER=OFF -DKRAVELIN_SANITIZE=OFF >/dev/null
DB="$BOUW/compile_commands.json"

# Of those, the files this build compiles (once each).
mapfile -t bestanden < <(comm -12 <(printf '%s\n' "${kandidaten[@]}" | sort -u) \
  <(jq -r '.[].file' "$DB" | sed -n "s#^$WORTEL/\(src/.*\.cpp\)\$#\1#p" | sort -u))
if [ ${#bestanden[@]} -eq 0 ]; then
  echo "analyse: geen gebouwde bestanden onder src/ veranderd${basis:+ sinds ${basis:0:12}}"
  exit 0
fi
echo "analyse: ${#bestanden[@]} bestanden${basis:+ sinds ${basis:0:12}}, $TAKEN tegelijk"

# What a file includes from moc ("x.moc", "moc_x.cpp"): its library's moc
# is run, without building what the library depends on.
declare -A gemoct=()
for f in "${bestanden[@]}"; do
  grep -qE '^#include "(moc_[^"]*\.cpp|[^"]*\.moc)"' "$f" || continue
  cmd="$(jq -r --arg f "$WORTEL/$f" 'map(select(.file == $f))[0].command' "$DB")"
  auto="$(printf '%s\n' "$cmd" | grep -oE -- "-I[^ ]*/[A-Za-z0-9_]+_autogen/include" | head -1 | sed 's/^-I//')"
  [ -n "$auto" ] && [ -z "${gemoct[$auto]:-}" ] || continue
  gemoct[$auto]=1
  doel="$(basename "$(dirname "$auto")")"
  map="$(dirname "$(dirname "$auto")")"
  (cd "$map" && cmake -E cmake_autogen "$map/CMakeFiles/$doel.dir/AutogenInfo.json" Debug) >/dev/null
done

# ---- one file, three analysers ----
UIT="$BOUW/bevindingen"
rm -rf "$UIT"
mkdir -p "$UIT"
export WORTEL BOUW DB UIT CLAZY_CHECKS TIDY_CHECKS
controleer() {
  local f="$1" log
  log="$UIT/$(echo "$f" | tr '/' '_').log"
  local cmd map
  cmd="$(jq -r --arg f "$WORTEL/$f" 'map(select(.file == $f))[0].command' "$DB")"
  map="$(jq -r --arg f "$WORTEL/$f" 'map(select(.file == $f))[0].directory' "$DB")"
  # The compile command without its output: syntax only, warnings as errors.
  cmd="$(printf '%s' "$cmd" | sed -e 's# -o [^ ]*# #' -e 's# -c # #')"
  local fout=0
  (cd "$map" && eval "$cmd -fsyntax-only -Werror") >"$log.gcc" 2>&1 || fout=1
  clazy-standalone -p "$WORTEL/$BOUW" -checks="$CLAZY_CHECKS" \
    -header-filter="^$WORTEL/src/" -ignore-dirs="$WORTEL/$BOUW" "$WORTEL/$f" >"$log.clazy" 2>&1 || fout=1
  grep -q 'warning:\|error:' "$log.clazy" && fout=1
  clang-tidy -p "$WORTEL/$BOUW" --quiet --checks="$TIDY_CHECKS" --warnings-as-errors='*' \
    --header-filter="^$WORTEL/src/" "$WORTEL/$f" >"$log.tidy" 2>&1 || fout=1
  if [ $fout -ne 0 ]; then
    {
      echo "== $f"
      grep -h -A3 'warning:\|error:' "$log.gcc" "$log.clazy" "$log.tidy" | grep -v '^--$' || cat "$log.gcc" "$log.clazy" "$log.tidy"
    } >"$log"
  fi
}
export -f controleer
start=$SECONDS
printf '%s\n' "${bestanden[@]}" | xargs -P "$TAKEN" -I{} bash -c 'controleer "$1"' _ {}
duur=$((SECONDS - start))

if compgen -G "$UIT/*.log" >/dev/null; then
  cat "$UIT"/*.log
  n=$(ls "$UIT"/*.log | wc -l)
  echo "analyse: bevindingen in $n van ${#bestanden[@]} bestanden (${duur} s)" >&2
  exit 1
fi
echo "analyse: geen bevindingen in ${#bestanden[@]} bestanden (${duur} s)"
