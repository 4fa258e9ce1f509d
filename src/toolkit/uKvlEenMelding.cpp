/*
 * Living collectors form a stack linked through FVorige; a text goes to the innermost and moves
 * outward as each ends.
 */
#include "uKvlEenMelding.h"

#include "uKvlBouw.h"

namespace {
TKvlEenMelding* Huidig = nullptr;
}

TKvlEenMelding::TKvlEenMelding() : FVorige(Huidig)
{
    Huidig = this;
}

TKvlEenMelding::~TKvlEenMelding()
{
    // Done first, so that the texts below reach the enclosing collector instead of this one.
    Huidig = FVorige;
    if (FTeksten.isEmpty())
        return;
    // An enclosing collector shows them with its own.
    if (FVorige) {
        for (const QString& t : FTeksten)
            Neem(t);
        return;
    }
    KvlMelding(FTeksten.join(QStringLiteral("\r\n")));
}

bool TKvlEenMelding::Neem(const QString& tekst)
{
    if (!Huidig)
        return false;
    if (!Huidig->FTeksten.contains(tekst))
        Huidig->FTeksten << tekst;
    return true;
}
