/*
 * Resolves practice settings by key, reading and writing through the functions the caller passes
 * in. A key is tried against the alias groups first, then the combined postcode-and-place key, the
 * separate postcode and place keys, and last the departure keys; any other key goes straight to
 * the reader or writer. LeesPraktijkGegeven and SchrijfPraktijkGegeven walk that same order, so a
 * special key must be handled in both. Nothing is cached here, so a result depends on what the
 * reader returns at that moment.
 */
#include "uPraktijkGegevens.h"

#include <QRegularExpression>

namespace {

const QString PostcodePlaatsSleutel = QStringLiteral("PraktijkPostcodePlaats");

QStringList PostcodeSleutels()
{
    return {QStringLiteral("PraktijkPostcode"), QStringLiteral("WebPostcode")};
}

QStringList PlaatsSleutels()
{
    return {QStringLiteral("PraktijkPlaats"), QStringLiteral("WebPlaats")};
}

bool Is(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString ZonderSpaties(QString s)
{
    s.remove(u' ');
    return s;
}

} // namespace

// Aliases are listed in the order they are tried: for PraktijkAgbCode, WebAgb is read before
// AgbCode.
std::vector<TGroep> PraktijkGroepen()
{
    return {
        {QStringLiteral("PraktijkTelefoon"), {QStringLiteral("WebTelefoon")}},
        {QStringLiteral("PraktijkAdres"), {QStringLiteral("WebStraat")}},
        {QStringLiteral("KvkNummer"), {QStringLiteral("WebKvk")}},
        {QStringLiteral("PraktijkAgbCode"), {QStringLiteral("WebAgb"), QStringLiteral("AgbCode")}},
        {QStringLiteral("PraktijkWebsite"), {QStringLiteral("WebAdres")}},
    };
}

bool SleutelInLijst(const QString& sleutel, const QStringList& sleutels)
{
    for (const QString& s : sleutels)
        if (Is(sleutel, s))
            return true;
    return false;
}

// Matches on the main key as well as on an alias, so asking for WebKvk yields the KvkNummer group.
// On false, groep keeps what the caller put in it.
bool ZoekGroep(const QString& sleutel, TGroep& groep)
{
    for (const TGroep& g : PraktijkGroepen())
        if (Is(sleutel, g.Vast) || SleutelInLijst(sleutel, g.Aliassen)) {
            groep = g;
            return true;
        }
    return false;
}

bool IsPraktijkGegeven(const QString& sleutel)
{
    // Only the yes or no counts; the group found is dropped. The tests mirror the keys that the
    // read and write methods treat specially, so a key added there belongs here too.
    TGroep g;
    return ZoekGroep(sleutel, g) || Is(sleutel, PostcodePlaatsSleutel) || SleutelInLijst(sleutel, PostcodeSleutels()) ||
           SleutelInLijst(sleutel, PlaatsSleutels()) ||
           SleutelInLijst(sleutel, {QStringLiteral("ReisVertrekAdres"), QStringLiteral("ReisVertrekPostcode"),
                                    QStringLiteral("ReisVertrekPlaats")});
}

void SplitsPostcodePlaats(const QString& tekst, QString& postcode, QString& plaats)
{
    postcode.clear();
    plaats.clear();
    const QString t = tekst.trimmed();
    // The word boundary requires the two letters to stand alone: "1234ab, Utrecht" gives "1234 AB"
    // and "Utrecht", while "1234 Abcoude" does not match and becomes all place. The comma and
    // blanks between the parts are swallowed. Being static, the pattern is built once.
    static const QRegularExpression patroon(QStringLiteral("^(\\d{4})\\s*([A-Za-z]{2})\\b[\\s,]*(.*)$"));
    const QRegularExpressionMatch m = patroon.match(t);
    if (m.hasMatch()) {
        postcode = m.captured(1) + u' ' + m.captured(2).toUpper();
        plaats = m.captured(3).trimmed();
    } else {
        plaats = t;
    }
}

QString PostcodePlaatsSamen(const QString& postcode, const QString& plaats)
{
    // The pattern wants something after the letters; " x" stands in for it.
    QString pc, rest;
    SplitsPostcodePlaats(postcode.trimmed() + QStringLiteral(" x"), pc, rest);
    // A postcode that is not of the Dutch form is kept rather than lost, only trimmed and put in
    // capitals: "b-1000" becomes "B-1000".
    if (pc.isEmpty())
        pc = postcode.trimmed().toUpper();
    // The outer trim removes the joining blank when one of the two parts is empty.
    return (pc + u' ' + plaats.trimmed()).trimmed();
}

QString LeesPostcodePlaats(const TInstellingLezer& lezer)
{
    const QString samen = lezer(PostcodePlaatsSleutel).trimmed();
    if (!samen.isEmpty())
        return samen;
    return PostcodePlaatsSamen(lezer(QStringLiteral("WebPostcode")), lezer(QStringLiteral("WebPlaats")));
}

QString LeesPraktijkGegeven(const QString& sleutel, const TInstellingLezer& lezer)
{
    TGroep g;
    if (ZoekGroep(sleutel, g)) {
        QString w = lezer(g.Vast).trimmed();
        // The first value that is not blank wins; when the main key and its aliases are all blank,
        // the result is empty.
        for (const QString& alias : g.Aliassen) {
            if (!w.isEmpty())
                break;
            w = lezer(alias).trimmed();
        }
        return w;
    }
    if (Is(sleutel, PostcodePlaatsSleutel))
        return LeesPostcodePlaats(lezer);
    // Both postcode keys return the half split off the combined text, so a stored WebPostcode
    // counts only while that combined text is blank.
    if (SleutelInLijst(sleutel, PostcodeSleutels())) {
        QString pc, plaats;
        SplitsPostcodePlaats(LeesPostcodePlaats(lezer), pc, plaats);
        return pc;
    }
    if (SleutelInLijst(sleutel, PlaatsSleutels())) {
        QString pc, plaats;
        SplitsPostcodePlaats(LeesPostcodePlaats(lezer), pc, plaats);
        return plaats;
    }
    // A departure value of its own goes first, else the practice's is read by calling this
    // function again. That goes one level deep, because the practice keys passed below are handled
    // by the branches above.
    const auto eigenOfPraktijk = [&](const QString& praktijkSleutel) {
        const QString eigen = lezer(sleutel).trimmed();
        return eigen.isEmpty() ? LeesPraktijkGegeven(praktijkSleutel, lezer) : eigen;
    };
    if (Is(sleutel, QStringLiteral("ReisVertrekAdres")))
        return eigenOfPraktijk(QStringLiteral("PraktijkAdres"));
    if (Is(sleutel, QStringLiteral("ReisVertrekPostcode")))
        return eigenOfPraktijk(QStringLiteral("PraktijkPostcode"));
    if (Is(sleutel, QStringLiteral("ReisVertrekPlaats")))
        return eigenOfPraktijk(QStringLiteral("PraktijkPlaats"));
    return lezer(sleutel).trimmed();
}

void SchrijfReisVertrek(const QString& vertrekSleutel, const QString& praktijkSleutel, const QString& waarde,
                        const TInstellingLezer& lezer, const TInstellingSchrijver& schrijver)
{
    // The comparison is with the value as read, fallbacks included, so "1234ab" equals a practice
    // postcode "1234 AB" and is stored as empty.
    const QString praktijk = LeesPraktijkGegeven(praktijkSleutel, lezer);
    if (Is(ZonderSpaties(waarde), ZonderSpaties(praktijk)))
        schrijver(vertrekSleutel, QString());
    else
        schrijver(vertrekSleutel, waarde);
}

void SchrijfPraktijkGegeven(const QString& sleutel, const QString& waarde, const TInstellingLezer& lezer,
                            const TInstellingSchrijver& schrijver)
{
    const QString w = waarde.trimmed();
    TGroep g;
    if (ZoekGroep(sleutel, g)) {
        // Written under the main key even when the caller named an alias. The alias keeps its old
        // value, which reads pass over as long as the main key is filled.
        schrijver(g.Vast, w);
        return;
    }
    if (Is(sleutel, PostcodePlaatsSleutel)) {
        QString pc, plaats;
        // Splitting and joining again normalises the text: "1234ab Utrecht" is stored as "1234 AB
        // Utrecht".
        SplitsPostcodePlaats(w, pc, plaats);
        schrijver(PostcodePlaatsSleutel, PostcodePlaatsSamen(pc, plaats));
        return;
    }
    if (SleutelInLijst(sleutel, PostcodeSleutels())) {
        QString pc, plaats;
        // The stored text holds both halves, so the current place is read first and written back
        // with the new postcode. When postcode and place are saved one after the other, the reader
        // must already see the first write, or the second puts the old half back.
        SplitsPostcodePlaats(LeesPostcodePlaats(lezer), pc, plaats);
        schrijver(PostcodePlaatsSleutel, PostcodePlaatsSamen(w, plaats));
        return;
    }
    if (SleutelInLijst(sleutel, PlaatsSleutels())) {
        QString pc, plaats;
        SplitsPostcodePlaats(LeesPostcodePlaats(lezer), pc, plaats);
        schrijver(PostcodePlaatsSleutel, PostcodePlaatsSamen(pc, w));
        return;
    }
    // The key is passed as a literal, so it is written in this spelling whatever case the caller
    // used.
    if (Is(sleutel, QStringLiteral("ReisVertrekAdres")))
        return SchrijfReisVertrek(QStringLiteral("ReisVertrekAdres"), QStringLiteral("PraktijkAdres"), w, lezer, schrijver);
    if (Is(sleutel, QStringLiteral("ReisVertrekPostcode")))
        return SchrijfReisVertrek(QStringLiteral("ReisVertrekPostcode"), QStringLiteral("PraktijkPostcode"), w, lezer,
                                  schrijver);
    if (Is(sleutel, QStringLiteral("ReisVertrekPlaats")))
        return SchrijfReisVertrek(QStringLiteral("ReisVertrekPlaats"), QStringLiteral("PraktijkPlaats"), w, lezer,
                                  schrijver);
    schrijver(sleutel, w);
}
