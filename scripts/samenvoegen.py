#!/usr/bin/env python3
"""One way to save a loaded record. An entity put under src/ goes through the
merge (kvl::PutSamengevoegd, or kvl::VoegSamenGevraagd for a save by a
contract call), which reads the record again and keeps what another desk
changed meanwhile. A put that is not of a record loaded earlier (a value over
a key, a flag just read, what a lost post made and was just found) says so on
its line or in the comment right above it:

    client.Put(i); // geen samenvoegen: puts the value over the key read

Puts are entity Put and PutJson calls and requests built with the PUT verb.
The transport and the merge itself are exempt.

    scripts/samenvoegen.py          lists what fails; exit 1 when anything does
    scripts/samenvoegen.py --lijst  every put and its reason
"""

import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from eenmaal import WORTEL, kaal  # noqa: E402

REDEN = re.compile(r"//.*\bgeen samenvoegen:\s*\S")
BUITEN = re.compile(r"^src/core/(uXDataClient\.(h|cpp)|uHttp\.(h|cpp)|uSamenvoegen\.(h|cpp))$")
PUT = re.compile(r"(?:(?:\.|->)\s*Put\s*(?:<[^;()]*>)?\s*\(|\bPutJson\s*\(|\bTHttpVerb::Put\b)")


def bestanden():
    for map_, _, namen in os.walk(os.path.join(WORTEL, "src")):
        for n in sorted(namen):
            if n.endswith((".h", ".cpp")):
                yield os.path.relpath(os.path.join(map_, n), WORTEL).replace(os.sep, "/")


def main():
    lijst = "--lijst" in sys.argv[1:]
    open_ = 0
    for pad in sorted(bestanden()):
        if BUITEN.match(pad):
            continue
        with open(os.path.join(WORTEL, pad), encoding="utf-8") as f:
            tekst = f.read()
        leeg = kaal(tekst)
        regels = tekst.split("\n")
        gezien = set()
        for m in PUT.finditer(leeg):
            nr = leeg.count("\n", 0, m.start())
            if nr in gezien:
                continue
            gezien.add(nr)
            # A test of a request's verb is none.
            if "THttpVerb::Put" in m.group(0) and re.search(r"[=!]=\s*$", leeg[max(0, m.start() - 20):m.start()]):
                continue
            reden = None
            k = nr
            while k >= 0 and (k == nr or regels[k].strip().startswith("//")):
                if REDEN.search(regels[k]):
                    reden = regels[k].split("geen samenvoegen:", 1)[1].strip()
                    break
                k -= 1
            if reden is None:
                open_ += 1
                print(f"{pad}:{nr + 1}: een put buiten kvl::PutSamengevoegd, zonder te zeggen waarom "
                      f"('// geen samenvoegen: ...'): wat een andere plek intussen wijzigde gaat verloren")
            elif lijst:
                print(f"{pad}:{nr + 1}: {reden}")
    if open_:
        print(f"samenvoegen: {open_} puts buiten de samenvoeging zonder reden", file=sys.stderr)
        return 1
    print("samenvoegen: elke put van een geladen record gaat door de samenvoeging of zegt waarom niet")
    return 0


if __name__ == "__main__":
    sys.exit(main())
