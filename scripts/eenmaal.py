#!/usr/bin/env python3
"""One door for every write. A request under src/ that creates, books, pays,
sends or deletes goes through the write-once mechanism (a TSchrijfActie's
Voer or VoerMetVooraf, PostEenmaal, VoerVerwijdering), which finds what a
lost answer made before it writes again, or it says on its line (or in the
comment right above it) why a repeat changes nothing:

    client.Put(b); // herhaalbaar: puts the fields as shown

A write that runs elsewhere (a pool task) behind an action names it instead,
"// eenmaal: FActie"; the file must show that action checking or asking
first (EerstNakijken, KvlEerstVragen) and keeping a lost answer (ZetOnzeker).

Requests are entity Post, Put and Delete (and their raw PostJson, PutJson and
DeleteJson, and the merging kvl::PutSamengevoegd), every contract method declared
with KVL_POST, raw PostServiceLang calls and requests built with a POST, PUT
or DELETE verb. One is through the door when it stands inside the
parentheses of a door call, or in a function or a named lambda that is used
only there: the check climbs from a function to its callers (a data-access
function to the screens that call it). A request in a lambda handed to
something else (a button's action) has no caller to climb to.

    scripts/eenmaal.py          lists what fails; exit 1 when anything does
    scripts/eenmaal.py --lijst  every request and how it is covered
"""

import bisect
import os
import re
import sys

WORTEL = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
DEUR = {"Voer", "VoerMetVooraf", "PostEenmaal", "VoerVerwijdering"}
REDEN = re.compile(r"//.*\bherhaalbaar:\s*\S")
# A write that runs elsewhere (a pool task) behind an action's first step:
# "// eenmaal: FActie". The file must show that action check or ask first
# (EerstNakijken, KvlEerstVragen) and keep a lost answer (ZetOnzeker).
ACHTER = re.compile(r"//.*\beenmaal:\s*(\w+)")
# The transport itself and the contracts' declarations.
BUITEN = re.compile(r"^src/core/(uXDataClient\.(h|cpp)|uHttp\.(h|cpp)|uServiceInterfaces\w*\.h)$")
# The transport's entity writes, the typed ones and the raw JSON ones beside them.
# The merging put (kvl::PutSamengevoegd) is a put as well.
ENTITEIT = {"Post", "Put", "Delete", "PostJson", "PutJson", "DeleteJson", "PutSamengevoegd"}
# A function of these names passes its request on; its callers are requests themselves.
DOORGEVERS = {"Post", "Put", "Delete", "PostServiceLang", "PutSamengevoegd"}
GEEN_FUNCTIE = {"if", "for", "while", "switch", "catch", "return", "sizeof", "decltype", "defined", "alignof",
                "static_assert", "noexcept"}
KWALIFICATIES = r"(?:\s|\bconst\b|\bnoexcept\b|\boverride\b|\bfinal\b|\bmutable\b|->\s*[\w:<>,*&\s]+)*"
MAX_DIEPTE = 10


def kaal(tekst):
    """The text with comments, strings and character literals blanked (same
    length, line breaks kept), so that positions stay valid."""
    uit = list(tekst)
    i, n = 0, len(tekst)

    def wis(van, tot):
        for k in range(van, min(tot, n)):
            if uit[k] != "\n":
                uit[k] = " "

    while i < n:
        c = tekst[i]
        if tekst.startswith("//", i):
            j = tekst.find("\n", i)
            j = n if j < 0 else j
            wis(i, j)
            i = j
        elif tekst.startswith("/*", i):
            j = tekst.find("*/", i + 2)
            j = n if j < 0 else j + 2
            wis(i, j)
            i = j
        elif tekst.startswith('R"', i) and (i == 0 or not (tekst[i - 1].isalnum() or tekst[i - 1] == "_")):
            m = re.match(r'R"([^(\s]*)\(', tekst[i:])
            if not m:
                i += 1
                continue
            eind = ")" + m.group(1) + '"'
            j = tekst.find(eind, i + m.end())
            j = n if j < 0 else j + len(eind)
            wis(i + 1, j)
            i = j
        elif c == '"' or (c == "'" and re.search(r"(^|[^\w])(u8|[uUL])?$", tekst[max(0, i - 3):i])):
            j = i + 1
            while j < n and tekst[j] != c and tekst[j] != "\n":
                j += 2 if tekst[j] == "\\" else 1
            wis(i + 1, j)
            i = j + 1
        else:
            i += 1
    return "".join(uit)


class Bestand:
    def __init__(self, pad):
        self.pad = pad
        with open(os.path.join(WORTEL, pad), encoding="utf-8") as f:
            self.tekst = f.read()
        self.kaal = kaal(self.tekst)
        self.regels = self.tekst.split("\n")
        self.regelbegin = [0]
        for r in self.regels:
            self.regelbegin.append(self.regelbegin[-1] + len(r) + 1)
        # Bracket pairs [open, close, kind], by opening, and the pair around each.
        self.blokken, self.ouder, self.sluit = [], [], {}
        stapel = []
        for i, c in enumerate(self.kaal):
            if c in "({[":
                self.ouder.append(stapel[-1] if stapel else -1)
                stapel.append(len(self.blokken))
                self.blokken.append([i, len(self.kaal), c])
            elif c in ")}]" and stapel:
                k = stapel.pop()
                self.blokken[k][1] = i
                self.sluit[self.blokken[k][0]] = i
        self.opent = {c: o for o, c in self.sluit.items()}
        self.openingen = [b[0] for b in self.blokken]
        self.namen = {}
        # Every "naam(" of the file by name, with what stands before it.
        self.aanroepen = {}
        for m in re.finditer(r"\b(\w+)\s*(?:<[^;{}()]*>)?\s*\(", self.kaal):
            self.aanroepen.setdefault(m.group(1), []).append(m.start(1))
        # A function handed on by its address ("&TKlasse::Naam") is used there.
        self.verwijzingen = set()
        for m in re.finditer(r"&\s*(?:\w+\s*::\s*)+(\w+)\b(?!\s*\()", self.kaal):
            self.aanroepen.setdefault(m.group(1), []).append(m.start(1))
            self.verwijzingen.add(m.start(1))

    def regel(self, pos):
        return bisect.bisect_right(self.regelbegin, pos)

    def omhullend(self, pos):
        """The indexes of the bracket pairs around pos, innermost first."""
        k = bisect.bisect_left(self.openingen, pos) - 1
        while k >= 0 and not (self.blokken[k][0] < pos <= self.blokken[k][1]):
            k = self.ouder[k]
        uit = []
        while k >= 0:
            uit.append(k)
            k = self.ouder[k]
        return uit

    def naam_voor(self, pos):
        """The identifier (with its qualification) right before pos."""
        m = re.search(r"((?:\w+\s*::\s*)*~?\w+)\s*(?:<[^;{}()]*>)?\s*$", self.kaal[max(0, pos - 200):pos])
        return re.sub(r"\s+", "", m.group(1)) if m else ""

    def naam(self, k):
        """A "(" is named by the identifier before it; a "{" is ("functie",
        name), ("lambda", name) for a lambda stored under a name, ("anoniem",
        "") for any other lambda, or None for any other block."""
        if k not in self.namen:
            o, _, soort = self.blokken[k]
            self.namen[k] = self.naam_voor(o) if soort == "(" else self.blok_naam(o)
        return self.namen[k]

    def blok_naam(self, o):
        s = self.kaal
        voor = s[max(0, o - 400):o]
        m = re.search(r"\bnamespace\s*([\w:]*)\s*$", voor)
        if m:
            return ("naamruimte", m.group(1))
        m = re.search(r"([)\]])(" + KWALIFICATIES + r")$", voor)
        if not m:
            return None
        sluit = o - len(voor) + m.start(1)
        if m.group(1) == "]":
            return self.lambda_naam(self.opent.get(sluit))
        open_ = self.opent.get(sluit)
        if open_ is None:
            return None
        # "[..](..) {"
        v = s[:open_].rstrip()
        if v.endswith("]"):
            return self.lambda_naam(self.opent.get(len(v) - 1))
        naam = self.naam_voor(open_)
        if not naam or naam.split("::")[-1] in GEEN_FUNCTIE:
            return None
        return ("functie", naam)

    def lambda_naam(self, open_):
        if open_ is None:
            return None
        m = re.search(r"(?:\bauto|\bT\w+|>)\s*&?\s*(\w+)\s*=\s*$", self.kaal[max(0, open_ - 200):open_])
        return ("lambda", m.group(1)) if m else ("anoniem", "")

    def na_haakje(self, pos):
        """The text right after the ")" of the "(" at or after pos."""
        o = self.kaal.find("(", pos)
        c = self.sluit.get(o)
        return None if c is None else self.kaal[c + 1:c + 200]

    def is_definitie(self, pos):
        na = self.na_haakje(pos)
        return na is not None and re.match(KWALIFICATIES + r"(?::[^;{}]*)?\{", na) is not None

    def is_verklaring(self, pos):
        # "static int Naam(..);", "void Naam(..) override;"
        begin = self.kaal.rfind("\n", 0, pos) + 1
        voor = self.kaal[begin:pos].strip()
        na = self.na_haakje(pos)
        if na is None or not voor or voor.endswith("::") or \
                re.search(r"\breturn\b|=|\bthrow\b|\bnew\b|\bdelete\b|[.(,]|->\s*$", voor):
            return False
        return re.match(r"^[\w:<>,*&\s~]+$", voor) is not None and \
            re.match(r"\s*(const\s*)?(noexcept\s*)?(override\s*)?(=\s*\w+\s*)?;", na) is not None


class Wacht:
    def __init__(self):
        self.alle = {}
        for map_, _, namen in os.walk(os.path.join(WORTEL, "src")):
            for n in sorted(namen):
                if n.endswith((".h", ".cpp")):
                    pad = os.path.relpath(os.path.join(map_, n), WORTEL)
                    self.alle[pad] = Bestand(pad)
        self.post_namen = set()
        for b in self.alle.values():
            if b.pad.endswith(".h"):
                self.post_namen.update(re.findall(r"KVL_POST\((\w+)", b.kaal))
        # Names a contract method shares with a function of our own: such a
        # call counts only on a proxy.
        self.gedeeld = set()
        for b in self.alle.values():
            if BUITEN.match(b.pad):
                continue
            for naam in self.post_namen:
                if any(b.is_definitie(p) or b.is_verklaring(p) for p in b.aanroepen.get(naam, [])):
                    self.gedeeld.add(naam)
        # What gives a proxy: functions returning one, variables holding one.
        self.proxy_functies = {"Service"}
        self.proxy_namen = set()
        for b in self.alle.values():
            self.proxy_functies.update(re.findall(r"\bI\w+Service\s+(\w+)\s*\(", b.kaal))
        for b in self.alle.values():
            self.proxy_namen.update(re.findall(r"\bI\w+Service\s+(\w+)\s*[=;({]", b.kaal))
            for m in re.finditer(r"\bauto\s*&?\s*(\w+)\s*=\s*([^;]*?)\(\s*\)\s*;", b.kaal):
                if re.search(r"\b(" + "|".join(self.proxy_functies) + r")\s*(<[^;()]*>)?\s*$", m.group(2)):
                    self.proxy_namen.add(m.group(1))
        self.deuren = self.afgeleide_deuren()
        self.cache = {}

    def afgeleide_deuren(self):
        """The door and the functions that hand one of their parameters (the
        write) to a door call: a call of one of them is a door too."""
        deuren = set(DEUR)
        functies = []
        for b in self.alle.values():
            for k, (o, c, soort) in enumerate(b.blokken):
                if soort != "{":
                    continue
                naam = b.naam(k)
                if not naam or naam[0] != "functie":
                    continue
                sluit = b.kaal.rfind(")", 0, o)
                open_ = b.opent.get(sluit)
                if open_ is None:
                    continue
                # Parameters that hold code to run: std::function, TProc,
                # a TSchrijf, a template's callable.
                params = set()
                for decl in b.kaal[open_ + 1:sluit].split(","):
                    m = re.search(r"(function\s*<|\bTProc\w*|\bT\w*Schrijf\w*|\bF\w*\s*&&|^\s*(const\s+)?F\w*\s*&?)"
                                  r"[^=]*?(\w+)\s*(=.*)?$", decl.strip())
                    if m:
                        params.add(m.group(3))
                    # a function pointer: "R (*naam)(..)"
                    m = re.search(r"\(\s*\*\s*(\w+)\s*\)", decl)
                    if m:
                        params.add(m.group(1))
                functies.append((b, k, naam[1].split("::")[-1], params))
        nieuw = True
        while nieuw:
            nieuw = False
            for b, k, naam, params in functies:
                if naam in deuren or not params:
                    continue
                o, c, _ = b.blokken[k]
                for j in range(k + 1, len(b.blokken)):
                    oo, cc, ss = b.blokken[j]
                    if oo > c:
                        break
                    if ss == "(" and b.naam(j) in deuren and \
                            any(re.search(r"\b" + re.escape(p) + r"\b", b.kaal[oo + 1:cc]) for p in params):
                        deuren.add(naam)
                        nieuw = True
                        break
        return deuren

    def op_proxy(self, b, pos):
        """Whether the call whose "." or "->" ends right before pos is made
        on a proxy."""
        voor = b.kaal[:pos].rstrip()
        voor = voor[:-2] if voor.endswith("->") else voor[:-1]
        voor = voor.rstrip()
        if voor.endswith(")"):
            open_ = b.opent.get(len(voor) - 1)
            return open_ is not None and b.naam_voor(open_).split("::")[-1] in self.proxy_functies
        m = re.search(r"(\w+)$", voor)
        return bool(m) and m.group(1) in self.proxy_namen

    def verzoeken(self):
        lid = re.compile(r"(?:\.|->)\s*(\w+)\s*(?:<[^;()]*>)?\s*\(")
        for b in self.alle.values():
            if BUITEN.match(b.pad):
                continue
            for m in lid.finditer(b.kaal):
                naam = m.group(1)
                if naam in ENTITEIT or \
                        (naam in self.post_namen and (naam not in self.gedeeld or self.op_proxy(b, m.start(1)))):
                    yield b, m.start(1), naam
            for m in re.finditer(r"\bPostServiceLang\s*\(", b.kaal):
                if not b.is_verklaring(m.start()) and not b.is_definitie(m.start()):
                    yield b, m.start(), "PostServiceLang"
            for m in re.finditer(r"(?<![.>\w])\s*(?:kvl\s*::\s*)?\bPutSamengevoegd\s*\(", b.kaal):
                p = m.start() + m.group(0).index("PutSamengevoegd")
                if not b.is_verklaring(p) and not b.is_definitie(p):
                    yield b, p, "PutSamengevoegd"
            for m in re.finditer(r"\bTHttpVerb::(Post|Put|Delete)\b", b.kaal):
                # A test of a request's verb is none.
                if not re.search(r"[=!]=\s*$", b.kaal[max(0, m.start() - 20):m.start()]):
                    yield b, m.start(1), "THttpVerb::" + m.group(1)

    def aanroepers(self, functie, b_def, k_def):
        """Where a function is called: with its class anywhere, plainly (or
        on zelf/self/this) in its own source and header; a free function
        anywhere, unless it is the file's own (static, or in an unnamed
        namespace)."""
        delen = functie.split("::")
        kort, klasse = delen[-1], (delen[-2] if len(delen) > 1 else "")
        eigen = {b_def.pad, re.sub(r"\.cpp$", ".h", b_def.pad), re.sub(r"\.h$", ".cpp", b_def.pad)}
        o = b_def.blokken[k_def][0]
        regel = b_def.kaal[b_def.kaal.rfind("\n", 0, b_def.kaal.rfind("(", 0, b_def.kaal.rfind(")", 0, o))) + 1:o]
        lokaal = re.match(r"\s*static\b", regel) is not None or \
            any(b_def.naam(x) == ("naamruimte", "") for x in b_def.omhullend(o))
        if lokaal:
            eigen = {b_def.pad}
        uit = []
        for b in self.alle.values():
            if lokaal and b.pad not in eigen:
                continue
            for pos in b.aanroepen.get(kort, []):
                voor = b.kaal[max(0, pos - 80):pos].rstrip()
                if klasse and re.search(r"\b" + re.escape(klasse) + r"\s*::\s*(Instance\s*\(\s*\)\s*\.\s*)?$", voor):
                    pass
                elif (b.pad in eigen or not klasse) and (not re.search(r"(\.|->|::)$", voor) or
                                                         re.search(r"\b(zelf|self|this)\s*->$", voor)):
                    pass
                else:
                    continue
                if pos not in b.verwijzingen and (b.is_definitie(pos) or b.is_verklaring(pos)):
                    continue
                uit.append((b, pos))
        return uit

    def dekking(self, b, pos, diepte=0):
        """How the code at pos is covered: ("deur", where), ("reden", where),
        ("doorgever", where) or ("open", the places climbed through)."""
        regel = b.regel(pos)
        waar = f"{b.pad}:{regel}"
        k = regel - 1
        while k >= 0 and (k == regel - 1 or b.regels[k].strip().startswith("//")):
            if REDEN.search(b.regels[k]):
                return ("reden", waar)
            m = ACHTER.search(b.regels[k])
            if m and self.achter_actie(b, m.group(1)):
                return ("deur", f"{waar} achter {m.group(1)}")
            k -= 1
        blokken = b.omhullend(pos)
        for k in blokken:
            if b.blokken[k][2] == "(" and b.naam(k) in self.deuren:
                return ("deur", f"{b.pad}:{b.regel(b.blokken[k][0])}")
        for k in blokken:
            if b.blokken[k][2] != "{" or not b.naam(k):
                continue
            aard, wie = b.naam(k)
            if aard == "naamruimte":
                continue
            if aard == "anoniem":
                return ("open", [waar])
            if aard == "functie" and wie.split("::")[-1] in DOORGEVERS:
                return ("doorgever", waar)
            sleutel = (b.pad, b.blokken[k][0])
            if sleutel in self.cache:
                return self.cache[sleutel]
            if diepte >= MAX_DIEPTE:
                return ("open", [waar, "(te diep)"])
            self.cache[sleutel] = ("open", [waar, "(kring)"])
            if aard == "lambda":
                # Its uses after it, in the function it stands in.
                functie = next((x for x in b.omhullend(b.blokken[k][0])
                                if b.blokken[x][2] == "{" and (b.naam(x) or ("",))[0] == "functie"), None)
                eind = b.blokken[functie][1] if functie is not None else len(b.kaal)
                van = b.blokken[k][1]
                plekken = [(b, van + m.start()) for m in re.finditer(r"\b" + re.escape(wie) + r"\b", b.kaal[van:eind])]
            else:
                plekken = self.aanroepers(wie, b, k)
            uitkomst = self.samen(plekken, diepte, waar)
            self.cache[sleutel] = uitkomst
            return uitkomst
        return ("open", [waar])

    @staticmethod
    def achter_actie(b, actie):
        a = re.escape(actie)
        # Kept on a lost answer: by name, or handed by address to what keeps it.
        houdt = re.search(r"\b" + a + r"\s*(\.|->)\s*ZetOnzeker\s*\(", b.kaal) or \
            (re.search(r"&\s*" + a + r"\b", b.kaal) and re.search(r"->\s*ZetOnzeker\s*\(", b.kaal))
        eerst = re.search(r"\b" + a + r"\s*(\.|->)\s*EerstNakijken\s*\(", b.kaal) or \
            re.search(r"\bKvlEerstVragen\s*\([^;]*?\b" + a + r"\b", b.kaal)
        return bool(houdt and eerst)

    def samen(self, plekken, diepte, waar):
        if not plekken:
            return ("open", [waar, "(geen aanroep gevonden)"])
        soorten, plaatsen = set(), set()
        for bb, p in plekken:
            u = self.dekking(bb, p, diepte + 1)
            if u[0] == "open":
                return ("open", [waar] + u[1])
            soorten.add(u[0])
            plaatsen.add(u[1])
        soort = "deur" if "deur" in soorten else ("reden" if "reden" in soorten else "doorgever")
        lijst = sorted(plaatsen)
        return (soort, ", ".join(lijst[:3]) + (f" en {len(lijst) - 3} meer" if len(lijst) > 3 else ""))


def main():
    lijst = "--lijst" in sys.argv[1:]
    w = Wacht()
    open_ = 0
    gezien = set()
    for b, pos, wat in sorted(w.verzoeken(), key=lambda x: (x[0].pad, x[1])):
        regel = b.regel(pos)
        if (b.pad, regel, wat) in gezien:
            continue
        gezien.add((b.pad, regel, wat))
        soort, waar = w.dekking(b, pos)
        if soort == "open":
            open_ += 1
            via = " <- ".join(waar[1:])
            print(f"{b.pad}:{regel}: {wat} schrijft buiten de eenmaal-deur en zegt niet waarom herhalen niets "
                  f"verandert ('// herhaalbaar: ...')" + (f"; via {via}" if via else ""))
        elif lijst:
            print(f"{b.pad}:{regel}: {wat}: {soort} ({waar})")
    if open_:
        print(f"eenmaal: {open_} schrijvende verzoeken buiten de deur zonder reden", file=sys.stderr)
        return 1
    print("eenmaal: elk schrijvend verzoek gaat door de deur of zegt waarom herhalen niets verandert")
    return 0


if __name__ == "__main__":
    sys.exit(main())
