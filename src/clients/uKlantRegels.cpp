/*
 * Turns client values into the texts, sizes and choices the client card shows, without touching a
 * widget. The functions get all they need as arguments and keep no state, so they can be called in
 * any order. Heights are estimated from line breaks and character counts, not measured with a
 * font. Where a text is both shown and searched, one function makes it for both: ZoekVerzekeraar
 * compares with what VerzekeraarTekst returns.
 */
#include "uKlantRegels.h"

#include "uDatum.h"
#include "uKvlBouw.h"
#include "uMarketingTeksten.h"

#include <algorithm>

namespace {
QString Tekst(const std::optional<QString>& t)
{
    return t.value_or(QString());
}
} // namespace

int LetOpRegels(const QString& tekst)
{
    // Counts about 120 characters to a line: 250 characters with one line break give 1 + 2 + 1 = 4
    // lines, so a height of 90. An empty text still counts as one line.
    const int regels = int(tekst.count(u'\n')) + int(tekst.size()) / 120 + 1;
    return std::min(regels, 5);
}

int LetOpHoogte(const QString& tekst)
{
    return LetOpRegels(tekst) * 18 + 18;
}

int TegelHoogte(const QString& body)
{
    // Here a line holds about 110 characters: 230 without a break give 0 + 2 + 1 = 3 lines and a
    // height of 88. A blank body leaves 34.
    const int regels = body.trimmed().isEmpty() ? 0 : int(body.count(u'\n')) + int(body.size()) / 110 + 1;
    return regels * 18 + 34;
}

int KlantLijstBreedte(int beschikbaar, int gekozen, int minimum, int kaartNodig)
{
    // The minimum is applied last and so wins over the card: with 1000 available, 400 chosen and
    // 700 needed the list gets 300, but a minimum of 320 makes it 320.
    return std::max(minimum, std::min(gekozen, beschikbaar - kaartNodig));
}

std::vector<bool> KlantKolommenZichtbaar(int breedte, const std::vector<int>& kolommen,
                                         const std::vector<bool>& vast)
{
    std::vector<bool> uit(kolommen.size(), false);
    if (kolommen.empty())
        return uit;
    // A `vast` shorter than the columns, or left empty, means the rest are not fixed.
    const auto isVast = [&vast](size_t i) { return i < vast.size() && vast[i]; };
    uit[0] = true;
    int rest = breedte - kolommen[0];
    // Fixed columns take their room first, even when that leaves less than nothing for the others.
    for (size_t i = 1; i < kolommen.size(); ++i)
        if (isVast(i)) {
            uit[i] = true;
            rest -= kolommen[i];
        }
    for (size_t i = 1; i < kolommen.size(); ++i) {
        if (isVast(i))
            continue;
        // Stops at the first that does not fit. With width 300 and columns 120, 80, 150, 40, the
        // 150 exceeds the 100 left, so the 40 stays hidden too.
        if (kolommen[i] > rest)
            break;
        uit[i] = true;
        rest -= kolommen[i];
    }
    return uit;
}

QString KlantSamenvatting(const TKlant& k)
{
    QStringList delen;
    if (k.Geboortedatum && kvl::IsEchteDatum(*k.Geboortedatum))
        delen << QStringLiteral("geb. ") + DatumTekst(*k.Geboortedatum);
    if (!k.Plaats.isEmpty())
        delen << k.Plaats;
    const QString mobiel = Tekst(k.Mobiel);
    const QString telefoon = Tekst(k.Telefoon);
    if (!mobiel.isEmpty())
        delen << mobiel;
    else if (!telefoon.isEmpty())
        delen << telefoon;
    delen << QStringLiteral("Simm's %1").arg(k.SimmsClassificatie);
    if (k.Diabetes)
        delen << QStringLiteral("diabetes");
    // A landline does not prevent this warning.
    if (Tekst(k.Email).trimmed().isEmpty() && mobiel.trimmed().isEmpty())
        delen << QStringLiteral("⚠ let op: geen e-mail en geen mobiel");
    return delen.join(QStringLiteral("   ·   "));
}

QString BehandelingTitel(const TBehandelingRegel& b)
{
    QString t = b.Datum.toString(QStringLiteral("dd-MM-yyyy HH:mm")) + QStringLiteral("   ") + b.Behandeling;
    if (!b.Medewerker.isEmpty())
        t += QStringLiteral("  –  ") + b.Medewerker;
    return t;
}

QString AnamneseTitel(const TAnamneseRegel& a)
{
    return DatumTekst(a.Datum.date()) + QStringLiteral("   ") + a.Hoofdklacht;
}

QString HistorieTitel(const THistorieRegel& h)
{
    return h.Datum.toString(QStringLiteral("dd-MM-yyyy HH:mm")) + QStringLiteral("   ") + h.Soort +
           QStringLiteral(":  ") + h.Titel;
}

QString VerzekeraarTekst(const TVerzekeraar& v)
{
    return QStringLiteral("%1 (%2)").arg(v.Naam, v.UzoviCode);
}

int ZoekVerzekeraar(const std::vector<TVerzekeraar>& lijst, const QString& tekst)
{
    const QString t = tekst.trimmed();
    int gevonden = -1;
    for (size_t i = 0; i < lijst.size(); ++i)
        if (VerzekeraarTekst(lijst[i]).compare(t, Qt::CaseInsensitive) == 0)
            gevonden = int(i);
    return gevonden;
}

QString BerichtenUitNa(const QString& oud, const std::array<bool, 7>& aan)
{
    QString lijst = oud;
    // The list names what is switched off, hence the negation.
    for (size_t i = 1; i < BerichtSoortCodes.size(); ++i)
        lijst = ZetTagInLijst(lijst, BerichtSoortCodes[i], !aan[i]);
    return lijst;
}

int DeclaratieJaar(const QString& antwoord, int huidig)
{
    bool ok = false;
    // Empty text, letters or a number too large for an int all fall back to huidig.
    const int jaar = antwoord.trimmed().toInt(&ok);
    return ok ? jaar : huidig;
}

Currency DeclaratieTotaal(const std::vector<THistorieRegel>& regels)
{
    Currency som;
    for (const THistorieRegel& r : regels)
        som += r.Bedrag;
    return som;
}

QString BsnOpslag(const QString& tekst)
{
    QString t = tekst;
    t.remove(u' ');
    t.remove(u'.');
    t = t.trimmed();
    // Only the length is tested: "1234.56.78" becomes "12345678" and then "012345678".
    if (t.size() == 8)
        t.prepend(u'0');
    return t;
}

QString VoegSamen(const QString& veld, const QString& nieuw)
{
    if (nieuw.isEmpty() || veld.contains(nieuw, Qt::CaseInsensitive))
        return veld;
    const QString oud = veld.trimmed();
    return oud.isEmpty() ? nieuw.trimmed() : oud + QStringLiteral("; ") + nieuw.trimmed();
}

QRect FotoVak(const QSize& beeld, const QRect& vak)
{
    if (beeld.isEmpty() || vak.isEmpty())
        return {};
    // Small pictures are enlarged too. A 400 × 200 picture in a 100 × 100 box becomes 100 × 50,
    // placed 25 from the top.
    const QSize s = beeld.scaled(vak.size(), Qt::KeepAspectRatio);
    return QRect(vak.x() + (vak.width() - s.width()) / 2, vak.y() + (vak.height() - s.height()) / 2, s.width(),
                 s.height());
}
