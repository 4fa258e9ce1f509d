/*
 * Small derivations on the entity types: a full name, an invoice line total, the index of a
 * blocking code and the text for a place on the foot.
 */
#include "uEntities.h"

#include <cmath>

QString TKlant::VolledigeNaam() const
{
    // An empty infix counts as absent, which avoids a double space.
    if (Tussenvoegsel && !Tussenvoegsel->isEmpty())
        return Voornaam + u' ' + *Tussenvoegsel + u' ' + Achternaam;
    return Voornaam + u' ' + Achternaam;
}

Currency TFactuurRegel::Totaal() const
{
    // In units of 1/10000; nearbyint rounds to nearest, ties to even.
    const double eenheden = std::nearbyint(Aantal * double(Stuksprijs.Eenheden()));
    if (std::isnan(eenheden))
        return {};
    return Currency::VanEenheden(qint64(eenheden));
}

int BlokkadeSoortIndex(const QString& code)
{
    // The position found also indexes BlokkadeSoortNamen, so both tables must keep the same order.
    for (size_t i = 0; i < BlokkadeCodes.size(); ++i)
        if (code.compare(QStringView(BlokkadeCodes[i]), Qt::CaseInsensitive) == 0)
            return int(i);
    return 6;
}

bool IsVoetZijdeLinks(TVoetZijde zijde)
{
    return zijde == TVoetZijde::vzLinks;
}

QString VoetPositieTekst(TVoetZijde zijde, double relatieveHoogte)
{
    return VoetPositieTekst(kvl::TEnumWaarde<TVoetZijde>(zijde), relatieveHoogte);
}

QString VoetPositieTekst(const kvl::TEnumWaarde<TVoetZijde>& zijde, double relatieveHoogte)
{
    QString t;
    if (zijde == TVoetZijde::vzLinks)
        t = QStringLiteral("Links");
    else if (zijde == TVoetZijde::vzRechts)
        t = QStringLiteral("Rechts");
    else
        t = zijde.IsBekend() ? QStringLiteral("onbekend") : kvl::EnumTekst(zijde);
    // Exactly 0.46 reads as the sole.
    t += relatieveHoogte < 0.46 ? QStringLiteral(" (bovenkant)") : QStringLiteral(" (zool)");
    return t;
}
