/*
 * Turns typed and computed euro amounts into money and back, stores receipt lines as JSON, works
 * out discounts, and runs the checkout's small dialogs and the server writes behind them. A typed
 * amount goes through LeesBedrag to a double, and both RondBedrag overloads end in NaarCenten, so
 * the rule for half cents lives in one place. The two JSON functions must agree on their short
 * member names, and KortingKeuzes and KortingUitkomst on the order of the choices. Writes whose
 * answer can get lost run through a TSchrijfActie under a key. The actions for mails and care
 * notes are static and shared by all callers, while the voucher's action belongs to its caller.
 */
#include "uFmxKassaHulp.h"

#include "uClientSession.h"
#include "uEntities.h"
#include "uFactuurData.h"
#include "uFout.h"
#include "uGebruikersTekst.h"
#include "uJsonSchrijver.h"
#include "uKlok.h"
#include "uKvlBouw.h"
#include "uKvlEenmaal.h"
#include "uKvlPdf.h"
#include "uKvlVenster.h"
#include "uZorgData.h"

#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPointer>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The largest amount in euros that money can hold.
constexpr double GrootsteEuro = double(std::numeric_limits<qint64>::max() / Currency::Schaal);

// Not the same as QString::trimmed: control characters such as U+0001 go too, while a no-break
// space (U+00A0) stays. Text made up entirely of such characters gives an empty string, as the
// second loop stops at b.
QString Trim(const QString& s)
{
    // Characters up to U+0020 at both ends, as the amount fields send them.
    qsizetype b = 0, e = s.size();
    while (b < e && s.at(b).unicode() <= 0x20)
        ++b;
    while (e > b && s.at(e - 1).unicode() <= 0x20)
        --e;
    return s.mid(b, e - b);
}

// Brings a barcode to the form in which BarcodeGelijk compares it. "00123" becomes "123", while
// "ab 0012" becomes "AB0012" and keeps its zeros because it holds letters.
QString Normaal(const QString& code)
{
    QString s;
    s.reserve(code.size());
    for (QChar c : code)
        if (c.unicode() > 0x20)
            s.append(c);
    s = s.toUpper();
    // An empty code must not count as all digits, as the zero stripping below assumes at least one
    // character.
    bool cijfers = !s.isEmpty();
    for (QChar c : s)
        if (c < u'0' || c > u'9') {
            cijfers = false;
            break;
        }
    if (cijfers) {
        qsizetype i = 0;
        // Stops before the last character, so "000" becomes "0" and not an empty code.
        while (i < s.size() - 1 && s.at(i) == u'0')
            ++i;
        s = s.mid(i);
    }
    return s;
}

// A JSON number as money; missing, of another kind or beyond money: standaard.
Currency LeesGeld(const QJsonValue& v, Currency standaard)
{
    if (!v.isDouble())
        return standaard;
    const double d = v.toDouble();
    if (!std::isfinite(d) || std::fabs(d) > GrootsteEuro)
        return standaard;
    return Currency::VanDouble(d);
}

} // namespace

QString BedragTekst(Currency bedrag)
{
    // The sign comes as a flag beside the count of cents, so it is put in front of the finished
    // text.
    const Currency::TCenten c = bedrag.Centen();
    return (c.Negatief ? QStringLiteral("-") : QString()) + Currency::CentenTekst(c.Aantal, u",", u".");
}

// The comma decides how points are read: "1.234,50" becomes 1234.50, but "1.234" without a comma
// is read as 1.234. A second comma leaves two points in the text, which fails to parse and gives
// standaard.
double LeesBedrag(const QString& tekst, double standaard)
{
    QString s = Trim(tekst);
    s.remove(QChar(0x20AC));
    s.remove(QChar(0x20));
    if (s.contains(u',')) {
        s.remove(u'.');
        s.replace(u',', u'.');
    }
    if (s.isEmpty())
        return standaard;
    // Plain decimal notation only: digits, one point, a sign in front, an
    // exponent; no thousands separator.
    bool ok = false;
    const double d = QLocale::c().toDouble(s, &ok);
    if (!ok || !std::isfinite(d) || std::fabs(d) > GrootsteEuro)
        return standaard;
    return d;
}

QString BedragTeGroot(const QString& tekst)
{
    // The decimals are the reading's to round; the whole euros are checked.
    const QString t = tekst.trimmed();
    // Cuts at the comma if there is one, else at the first point, the same choice of decimal sign
    // as in LeesBedrag: "1.234,50" is checked as "1.234" and "12.50" as "12".
    const qsizetype komma = t.indexOf(t.contains(u',') ? u',' : u'.');
    return KvlGetalFout(TKvlGetal::Bedrag, komma < 0 ? t : t.left(komma));
}

// Rounds first and then strips zeros from the printed text: with two decimals 1.5 prints as "1.50"
// and ends as "1,5", and 3 ends as "3". Infinity and NaN give "0".
QString KortGetalTekst(double waarde, int decimalen)
{
    static constexpr double Schaal[] = {1.0, 10.0, 100.0, 1000.0, 10000.0};
    // Keeps the index inside the table of five scales below.
    decimalen = std::clamp(decimalen, 0, 4);
    if (!std::isfinite(waarde))
        return QStringLiteral("0");
    const double schaal = Schaal[decimalen];
    // A small negative such as -0.004 at two decimals rounds to minus zero here, which would print
    // with a sign; the test that follows replaces it.
    double r = std::round(waarde * schaal) / schaal;
    if (r == 0)
        r = 0; // no "-0"
    QString s = QString::number(r, 'f', decimalen);
    // Zeros may be stripped only behind a decimal point; without this test 100 at zero decimals
    // would become "1".
    if (s.contains(u'.')) {
        while (s.endsWith(u'0'))
            s.chop(1);
        if (s.endsWith(u'.'))
            s.chop(1);
    }
    s.replace(u'.', u',');
    return s;
}

QString AantalTekst(double waarde)
{
    return KortGetalTekst(waarde, 2);
}

namespace {

// A count in units of 10^-schaal to whole cents (10^-2), halves away from
// zero, kept within the money range.
Currency NaarCenten(__int128 eenheden, int schaal)
{
    // The number of units in one cent: 10^6 for schaal 8, 10^7 for schaal 9. For schaal 2 it stays
    // 1, so there is no remainder and nothing is rounded.
    __int128 deler = 1;
    for (int i = 2; i < schaal; ++i)
        deler *= 10;
    const bool negatief = eenheden < 0;
    const __int128 abs = negatief ? -eenheden : eenheden;
    // Works on the absolute value, so both signs round alike: 1.045 arrives at schaal 9 as
    // 1045000000, which is 104 cents with remainder 5000000, exactly half, so it becomes 105. With
    // a minus sign it becomes -105.
    __int128 centen = abs / deler + (abs % deler * 2 >= deler ? 1 : 0);
    if (negatief)
        centen = -centen;
    // The largest count of cents that can still be multiplied by 100, to get back to
    // ten-thousandths, without overflowing qint64.
    constexpr qint64 grens = std::numeric_limits<qint64>::max() / 100;
    centen = std::clamp<__int128>(centen, -grens, grens);
    return Currency::VanEenheden(qint64(centen) * 100);
}

} // namespace

// NaN and infinity give zero, while a finite value too large for money gives the last whole cent
// at that end of the range.
Currency RondBedrag(double waarde)
{
    if (!std::isfinite(waarde))
        return {};
    // Has to come before the digits are read: a huge double prints more digits than __int128 can
    // hold. The maximum passed here is cut back by the clamp in NaarCenten.
    if (std::abs(waarde) >= GrootsteEuro)
        return NaarCenten(__int128(waarde < 0 ? -1 : 1) * std::numeric_limits<qint64>::max(), 2);
    // The decimal value the double stands for, to nine decimals: far below
    // the half cent, so the one rounding to cents sees 1,00495 as it was
    // typed and a product such as 0,5 x 2,09 with its half cent.
    const QString t = QString::number(waarde, 'f', 9);
    const qsizetype punt = t.indexOf(u'.');
    // Reads the digits without the point as one integer of 10^-9 units. For 1.00495 that is
    // 1004950000: 100 cents and a remainder of 4950000, under half of 10^7, so 1.00. Rounding to
    // four decimals first would make it 1.0050 and then 1.01.
    __int128 e = 0;
    for (QChar c : t)
        if (c.isDigit())
            e = e * 10 + (c.unicode() - u'0');
    if (punt < 0)
        for (int i = 0; i < 9; ++i)
            e *= 10;
    return NaarCenten(t.startsWith(u'-') ? -e : e, 9);
}

// Example: 1.5 pieces at 2.09 is 15000 x 20900 = 313500000 units, or 313 cents and exactly half a
// cent, so 3.14. The product is taken in __int128 because two 64-bit factors can exceed qint64.
Currency RondBedrag(double aantal, Currency prijs)
{
    if (!std::isfinite(aantal))
        return {};
    // Quantity in ten-thousandths (as fixed point as the price) times the
    // price in ten-thousandths: the exact line total in units of 10^-8,
    // rounded once.
    const double tienduizendsten = std::round(aantal * 10000.0);
    // The limit lies just under the qint64 maximum of about 9.22e18, so the cast below is always
    // defined. Larger quantities go through the double version, which ends at the edge of the
    // money range.
    if (std::abs(tienduizendsten) >= 9.0e18)
        return RondBedrag(aantal * prijs.NaarDouble());
    return NaarCenten(__int128(qint64(tienduizendsten)) * prijs.Eenheden(), 8);
}

Currency BedragSom(Currency a, Currency b)
{
    qint64 uit = 0;
    // An addition can overflow only when both amounts have the same sign, so the sign of b alone
    // tells which end was passed.
    if (__builtin_add_overflow(a.Eenheden(), b.Eenheden(), &uit))
        uit = b.Eenheden() > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    return Currency::VanEenheden(uit);
}

QString RegelsNaarJson(const std::vector<TFactuurRegelInput>& regels, const std::vector<Currency>& origPrijzen)
{
    TJsonSchrijver s;
    s.ZetStuurtekensAlsU(true);
    s.BeginLijst();
    for (size_t i = 0; i < regels.size(); ++i) {
        const TFactuurRegelInput& r = regels[i];
        const Currency org = i < origPrijzen.size() ? origPrijzen[i] : r.Stuksprijs;
        // RegelsUitJson reads these member names back, and receipts already parked hold them, so a
        // changed name would make it use its default for that member. Money is written from its
        // own text as a number literal, not by way of a double.
        s.BeginObject()
            .Naam(u"o").Tekst(r.Omschrijving)
            .Naam(u"a").Getal(r.Aantal)
            .Naam(u"p").GetalLiteraal(r.Stuksprijs.NaarTekst())
            .Naam(u"b").Getal(r.BtwPercentage)
            .Naam(u"pid").Getal(qint64(r.ProductId))
            .Naam(u"bid").Getal(qint64(r.BehandelingTypeId))
            .Naam(u"k").GetalLiteraal(r.KortingBedrag.NaarTekst())
            .Naam(u"ko").Tekst(r.KortingOmschrijving)
            .Naam(u"org").GetalLiteraal(org.NaarTekst())
            .EindObject();
    }
    s.EindLijst();
    return s.ResultaatTekst();
}

// The two vectors match by index only if regels comes in empty, since lines are appended to it
// while origPrijzen starts afresh.
void RegelsUitJson(const QString& json, std::vector<TFactuurRegelInput>& regels, std::vector<Currency>& origPrijzen)
{
    // Cleared before parsing, so a text that cannot be read leaves no prices from an earlier
    // receipt, while regels stays untouched.
    origPrijzen.clear();
    QJsonParseError fout;
    const QJsonDocument doc = QJsonDocument::fromJson(json.toUtf8(), &fout);
    if (fout.error != QJsonParseError::NoError || !doc.isArray())
        return;
    const QJsonArray lijst = doc.array();
    for (const QJsonValue& el : lijst) {
        const QJsonObject o = el.toObject(); // not an object: every member missing
        TFactuurRegelInput r;
        const QJsonValue omschrijving = o.value(u"o");
        r.Omschrijving = omschrijving.isString() ? omschrijving.toString() : QString();
        const QJsonValue aantal = o.value(u"a");
        // Without a usable quantity the line counts one piece. An array element that is not an
        // object therefore still adds a line: one piece at price zero with 21% VAT.
        r.Aantal = aantal.isDouble() && std::isfinite(aantal.toDouble()) ? aantal.toDouble() : 1.0;
        r.Stuksprijs = LeesGeld(o.value(u"p"), Currency());
        const QJsonValue btw = o.value(u"b");
        r.BtwPercentage = btw.isDouble() ? btw.toDouble() : 21.0;
        // toInt gives 0 for text, for a fraction and for a number outside the range of int.
        r.ProductId = o.value(u"pid").toInt(0);
        r.BehandelingTypeId = o.value(u"bid").toInt(0);
        r.KortingBedrag = LeesGeld(o.value(u"k"), Currency());
        const QJsonValue ko = o.value(u"ko");
        r.KortingOmschrijving = ko.isString() ? ko.toString() : QString();
        // Uses the price just read when org is missing, so such a line counts as undiscounted.
        // Each line adds one price, which keeps both vectors growing in step.
        origPrijzen.push_back(LeesGeld(o.value(u"org"), r.Stuksprijs));
        regels.push_back(std::move(r));
    }
}

Currency BonTotaalUitJson(const QString& json)
{
    std::vector<TFactuurRegelInput> regels;
    std::vector<Currency> prijzen;
    RegelsUitJson(json, regels, prijzen);
    // Each line is rounded before it is added, so two lines of 1.5 x 2.09 give 3.14 + 3.14 = 6.28,
    // not the 6.27 of the unrounded sum. The stored unit price is used as it is; KortingBedrag is
    // not subtracted from it.
    Currency totaal;
    for (const TFactuurRegelInput& r : regels)
        totaal = BedragSom(totaal, RondBedrag(r.Aantal, r.Stuksprijs));
    return totaal;
}

bool BarcodeGelijk(const QString& a, const QString& b)
{
    // Without this test two empty codes would be equal, and an empty scan would match a product
    // without a barcode. Checking a is enough: it keeps at least one character in Normaal, so an
    // empty b cannot equal it.
    if (Trim(a).isEmpty())
        return false;
    return Normaal(a) == Normaal(b);
}

// ---- discounts ----

QStringList KortingKeuzes(const std::vector<TVasteKorting>& vast)
{
    // The position in this list is the keuze that KortingUitkomst gets: 0 to 2 are these three,
    // and fixed discount n, counted from 0, is 3 + n. A new built-in choice shifts those numbers
    // there and in FmxKiesKorting.
    QStringList items{QStringLiteral("Geen korting"), QStringLiteral("Handmatig percentage"),
                      QStringLiteral("Handmatig bedrag per stuk")};
    // Name and value go into a single arg call, so a name that itself contains "%2" is not filled
    // in again.
    for (const TVasteKorting& k : vast) {
        if (k.Percentage > 0)
            items << QStringLiteral("%1 (%2%)").arg(k.Naam, AantalTekst(k.Percentage));
        else
            items << QStringLiteral("%1 (%2)").arg(k.Naam, EuroTekst(k.Bedrag));
    }
    return items;
}

TKortingUitkomst KortingUitkomst(Currency prijs, int keuze, double waarde, const std::vector<TVasteKorting>& vast)
{
    // The starting point is the unchanged price without text, which is what remains for choice 0,
    // for -1 and for an index past the fixed discounts.
    TKortingUitkomst u{prijs, QString()};
    // For example 20.00 with 12.5 typed gives 20 x 0.875 = 17.50 and the text "12,5% korting".
    if (keuze == 1) {
        u.Prijs = RondBedrag(prijs.NaarDouble() * (1.0 - waarde / 100.0));
        u.Tekst = AantalTekst(waarde) + QStringLiteral("% korting");
    } else if (keuze == 2) {
        u.Prijs = prijs - RondBedrag(waarde);
        u.Tekst = EuroTekst(Currency::VanDouble(waarde)) + QStringLiteral(" korting");
    } else if (keuze >= 3 && size_t(keuze - 3) < vast.size()) {
        const TVasteKorting& k = vast[size_t(keuze - 3)];
        if (k.Percentage > 0)
            u.Prijs = RondBedrag(prijs.NaarDouble() * (1.0 - k.Percentage / 100.0));
        else
            u.Prijs = prijs - k.Bedrag;
        u.Tekst = k.Naam;
    }
    // A percentage above 100, or an amount higher than the price, would end below zero.
    if (u.Prijs < Currency())
        u.Prijs = Currency();
    return u;
}

// The fixed discounts are read from the server on each opening, and the OK handler keeps its own
// copy of them, so the chosen index refers to the list that was shown. klaar gets the new unit
// price and the discount text.
void FmxKiesKorting(QWidget* vorm, Currency prijs, std::function<void(Currency, const QString&)> klaar,
                    std::function<void()> gesloten)
{
    std::vector<TVasteKorting> vast;
    try {
        const auto lijst = TClientSession::Instance().Client().List<TKortingSoort>(
            QStringLiteral("$filter=Actief eq true&$orderby=Volgorde,Naam"));
        for (const TKortingSoort& k : lijst)
            vast.push_back({k.Naam, k.Percentage, k.Bedrag});
    } catch (const std::exception&) {
        // Without the fixed discounts the three built-in choices remain.
        vast.clear();
    }
    auto* v = new TKvlVenster(vorm, QStringLiteral("Korting (prijs ") + EuroTekst(prijs) + u')', 460, 280);
    // Preselects the first fixed discount (index 3), or the manual percentage (index 1) when there
    // are none.
    QComboBox* keuze = v->Keuze(QStringLiteral("Korting"), KortingKeuzes(vast), vast.empty() ? 1 : 3);
    QLineEdit* waarde = v->Invoer(QStringLiteral("Waarde bij handmatig (procent of bedrag)"), QString());
    // A percentage for the manual percentage, else an amount (a preset
    // ignores the value, but a scan typed into it is refused all the same).
    const auto soort = [waarde, keuze] {
        KvlZetGetal(waarde, keuze->currentIndex() == 1 ? TKvlGetal::Percentage : TKvlGetal::Bedrag);
    };
    // Called once by hand, because the signal connected below fires only on a later change and the
    // field needs its kind from the start.
    soort();
    QObject::connect(keuze, &QComboBox::currentIndexChanged, waarde, soort);
    v->Tekst(QStringLiteral("Vaste kortingen beheert u bij Stamgegevens \u203A Vaste kortingen."), Thema().TekstZacht);
    v->Knop(
        QStringLiteral("OK"),
        [v, keuze, waarde, prijs, vast, klaar] {
            // The outcome is worked out while the dialog is still open; klaar runs after the close
            // and may be empty. Text that is not a number counts as 0, so a manual choice then
            // leaves the price as it was.
            const TKortingUitkomst u = KortingUitkomst(prijs, keuze->currentIndex(), LeesBedrag(waarde->text(), 0), vast);
            v->Sluit();
            if (klaar)
                klaar(u.Prijs, u.Tekst);
        },
        true, true, 100);
    v->Knop(QStringLiteral("Annuleren"), [v] { v->Sluit(); }, false, true, 100);
    // Runs however the dialog closes (OK, Annuleren, Esc).
    v->OnGesloten = std::move(gesloten);
    v->Toon();
    keuze->setFocus();
}

// ---- writes of the checkout whose answer may be lost ----

QString VerkoopCadeaubonEenmaal(TSchrijfActie<QString>& actie, int klantId, Currency waarde)
{
    // Read before the sale: the check afterwards accepts only an invoice newer than this one. If
    // this read throws, nothing has been sold yet.
    const int voor = TFactuurData::LaatsteFactuurId(klantId);
    // The key joins client and value in ten-thousandths of a euro, so 25 euro for client 7 is
    // "7/250000". Another value or another client is a separate sale.
    return actie.Voer(
        QStringLiteral("%1/%2").arg(klantId).arg(waarde.Eenheden()),
        [klantId, waarde] { return TFactuurData::VerkoopCadeaubon(klantId, waarde); },
        // A voucher is sold as an invoice of its value.
        [klantId, voor, waarde]() -> std::optional<QString> {
            const auto f = TFactuurData::FactuurNa(klantId, voor, waarde);
            if (!f || f->Totaal != waarde)
                return std::nullopt;
            return QStringLiteral("Cadeaubon van ") + EuroTekst(waarde) + QStringLiteral(" aangemaakt op factuur ") +
                   f->Nummer + QStringLiteral("; de code staat op de factuur.");
        });
}

TSchrijfActie<QString>& FactuurMailActie()
{
    // A single object for the whole program, so a mail with an unknown outcome on one screen is
    // also known on the others.
    static TSchrijfActie<QString> actie;
    return actie;
}

void MailFactuurEenmaal(QObject* eigenaar, int id, const QString& nummer, std::function<void(const QString&)> klaar,
                        std::function<void(const std::exception&)> mislukt)
{
    // Must be the same text for the question and for the write; under different keys the question
    // would not concern this mail.
    const QString sleutel = QString::number(id);
    KvlEerstVragen(eigenaar, FactuurMailActie(), sleutel,
                   QStringLiteral("Het is niet zeker of factuur ") + nummer +
                       QStringLiteral(" al is gemaild: het antwoord van de server kwam niet aan. Toch nog een keer "
                                      "mailen?"),
                   [id, sleutel, klaar = std::move(klaar), mislukt = std::move(mislukt)] {
                       QString tekst;
                       try {
                           // The nullptr stands where the other writes pass their check: no read
                           // can settle a lost mail, so the user is asked instead.
                           tekst = FactuurMailActie().Voer(sleutel, [id] { return TFactuurData::Mail(id); }, nullptr);
                       } catch (const std::exception& e) {
                           if (mislukt)
                               mislukt(e);
                           return;
                       }
                       // Stands outside the try, so an exception thrown by klaar itself is not
                       // reported as a failed mail.
                       if (klaar)
                           klaar(tekst);
                   });
}

// A trajectId of 0 asks for a new trajectory with the given name. The write uses the arguments by
// reference, while the check holds copies.
TZorgnotaUitslag MaakZorgnotaEenmaal(int factuurId, int trajectId, const QString& naam, const QDateTime& start)
{
    static TSchrijfActie<TZorgnotaUitslag> actie;
    // A note made gives the invoice its trajectory: the one chosen, or a
    // new one. What it had before, when that can be read.
    std::optional<int> voor;
    // A failure here does not stop the note; it only leaves voor empty, which differs from every
    // number in the comparisons below.
    try {
        voor = TFactuurData::Sporen(factuurId).ZorgtrajectId;
    } catch (const std::exception&) {
        voor.reset();
    }
    return actie.Voer(
        QString::number(factuurId), [&] { return TZorgnotaData::Maak(factuurId, trajectId, naam, start); },
        [factuurId, trajectId, voor]() -> std::optional<TZorgnotaUitslag> {
            const TFactuurSporen nu = TFactuurData::Sporen(factuurId);
            // Looks for a change, not just for a trajectory. With 5 chosen, 3 before and 5 now
            // means the note was made; 5 before and 5 now proves nothing, so it counts as not
            // made. For a new trajectory, any id above 0 that differs from the earlier one counts.
            const bool gemaakt = trajectId > 0 ? nu.ZorgtrajectId == trajectId && voor != trajectId
                                               : nu.ZorgtrajectId > 0 && voor != nu.ZorgtrajectId;
            if (!gemaakt)
                return std::nullopt;
            // A note found this way has only its trajectory number; the second text, the missing
            // data, stays empty, so FmxZorgnota shows no list of it.
            return TZorgnotaUitslag{nu.ZorgtrajectNummer, QString()};
        });
}

void FmxNaAfrekenen(QWidget* vorm, int id, const QString& nr, int klant, bool zorg)
{
    const QString bekijk = QStringLiteral("Factuur bekijken / afdrukken");
    const QString mail = QStringLiteral("Mailen naar de klant");
    const QString nota = QStringLiteral("Restitutienota (zorgverzekeraar)");
    QStringList opties{bekijk, mail};
    if (zorg)
        opties << nota;
    opties << QStringLiteral("Klaar");
    // The choice is made later, when the window may already be gone; the QPointer is then null and
    // the handler does nothing.
    QPointer<QWidget> pv(vorm);
    KvlKeuze(
        vorm, QStringLiteral("Factuur ") + nr + QStringLiteral(" aangemaakt. Afdrukken of mailen?"), opties,
        [=](int i) {
            if (i < 0 || i >= opties.size() || id <= 0 || !pv)
                return;
            // Compared by text because the positions shift: index 2 is the refund note when zorg
            // is true, and "Klaar" otherwise. "Klaar" matches none of the tests and so does
            // nothing.
            const QString& o = opties[i];
            const auto mislukt = [](const std::exception& e) {
                KvlMelding(QStringLiteral("Mislukt: ") + GebruikersTekst(e) + QStringLiteral("\r\n") +
                           QStringLiteral("Afdrukken of mailen kan ook later via Facturen."));
            };
            if (o == mail) {
                MailFactuurEenmaal(pv, id, nr, [](const QString& t) { KvlMelding(t); }, mislukt);
            } else if (o == bekijk) {
                try {
                    ToonPdfBytes(pv, TFactuurData::Pdf(id), QStringLiteral("Factuur ") + nr);
                } catch (const std::exception& e) {
                    mislukt(e);
                }
            }
            if (o == nota)
                FmxZorgnota(pv, id, klant);
        },
        -1);
}

void FmxZorgnota(QWidget* vorm, int id, int klantId)
{
    QString controle;
    std::vector<TZorgtrajectInfo> trajecten;
    // Both reads must succeed before anything is asked. Incomplete data reported by Controleer
    // does not block the note; it is only shown in the title.
    try {
        controle = TZorgnotaData::Controleer(id);
        trajecten = TZorgnotaData::Trajecten(klantId);
    } catch (const std::exception& e) {
        KvlMelding(QStringLiteral("Zorgnota: ") + GebruikersTekst(e));
        return;
    }
    QStringList opties{QStringLiteral("Nieuw zorgtraject (eerste behandeling)")};
    for (const TZorgtrajectInfo& t : trajecten)
        opties << t.Nummer + QStringLiteral(" - ") + t.Naam + QStringLiteral(" (sinds ") + DatumTekst(t.Start) + u')';
    QString titel = QStringLiteral("Zorgnota: voor welk zorgtraject?");
    if (!controle.isEmpty()) {
        QString c = controle;
        // Puts the lines of the report on one row: "A\r\nB" becomes "A; B". Without removing the
        // carriage return first, it would stay behind in the text.
        c.remove(u'\r');
        c.replace(u'\n', QStringLiteral("; "));
        titel += QStringLiteral("\r\nNog niet compleet: ") + c;
    }
    // Catches its own exceptions, because it runs from a dialog callback, after the try above has
    // ended. It holds only the invoice id, so it does not depend on vorm still existing.
    const auto maak = [id](int trajectId, const QString& naam) {
        try {
            const TZorgnotaUitslag u = MaakZorgnotaEenmaal(id, trajectId, naam, Klok::Vandaag().startOfDay());
            QString t = QStringLiteral("Restitutienota gemaakt (zorgtraject ") + u.TrajectNummer +
                        QStringLiteral("). Met Factuur bekijken of Mailen gaat de nota naar de klant.");
            if (!u.Ontbreekt.isEmpty())
                t += QStringLiteral("\r\n\r\nDeze gegevens ontbreken nog (de nota wordt na aanvullen opnieuw "
                                    "opgebouwd):\r\n") +
                     u.Ontbreekt;
            KvlMelding(t);
        } catch (const std::exception& e) {
            KvlMelding(QStringLiteral("Zorgnota: ") + GebruikersTekst(e));
        }
    };
    KvlKeuze(
        vorm, titel, opties,
        [maak, trajecten](int i) {
            if (i < 0)
                return;
            // Option 0 is the new trajectory, so option i belongs to trajecten[i - 1]. The handler
            // keeps a copy of that list, which matches what was shown.
            if (i == 0) {
                KvlInvoer(QStringLiteral("Nieuw zorgtraject"), QStringLiteral("Naam (intern), bv. Behandeling kloven hiel"),
                          QString(), [maak](const QString& tekst) {
                              // A new trajectory needs a name; blanks alone end here with a
                              // message and nothing is sent. An existing one is passed by its id
                              // with an empty name.
                              if (tekst.trimmed().isEmpty()) {
                                  KvlMelding(QStringLiteral("Vul een naam voor het zorgtraject in."));
                                  return;
                              }
                              maak(0, tekst);
                          });
            } else if (size_t(i - 1) < trajecten.size()) {
                maak(trajecten[size_t(i - 1)].Id, QString());
            }
        },
        -1);
}
