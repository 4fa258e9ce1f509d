/*
 * Holds the Dutch wording and the code lists of the customer messages, with the helpers that look
 * codes up and edit lists of them. The tables are constants, and the functions keep no state, so
 * they can be called in any order. MktSoortIndex turns a code into a row of MktSoorten, and
 * MailSoortNaam builds on it for display. TagInLijst and ZetTagInLijst both take a list apart with
 * Stukken and compare through Gelijk, so a code matches in either letter case.
 */
#include "uMarketingTeksten.h"

#include <QStringList>

// The three numbers of a row are default, minimum and maximum, in the unit its label names: the
// first row starts at 6 weeks and allows 2 to 26, while the birthday and review rows count in
// days. MktSoortIndex hands out row positions, so moving a row changes the index callers get.
const std::array<TMktSoort, 5> MktSoorten = {{
    {QStringLiteral("bezoek"), QStringLiteral("Bezoekversneller"),
     QStringLiteral("Een paar weken na het laatste bezoek een uitnodiging om weer een afspraak te maken. Alleen als "
                    "de klant nog geen nieuwe afspraak heeft; één keer per bezoek."),
     QStringLiteral("weken na het laatste bezoek"), 6, 2, 26},
    {QStringLiteral("verloren"), QStringLiteral("Verloren klanten"),
     QStringLiteral("Klanten die lang niet zijn geweest en geen afspraak hebben krijgen één keer een \"we missen "
                    "je\"-bericht (niet als het laatste bezoek langer dan twee jaar geleden is)."),
     QStringLiteral("weken niet geweest"), 20, 8, 104},
    {QStringLiteral("jarig"), QStringLiteral("Verjaardag"),
     QStringLiteral("Een felicitatie op of vlak voor de verjaardag van de klant (alleen als de geboortedatum bekend "
                    "is)."),
     QStringLiteral("dagen van tevoren (0 = op de dag zelf)"), 0, 0, 7},
    {QStringLiteral("product"), QStringLiteral("Product nabestellen"),
     QStringLiteral("Een tijd na de aankoop van een product (bv. crème) de vraag of de klant het weer wil hebben. "
                    "Eén keer per aankoop."),
     QStringLiteral("weken na de aankoop"), 8, 2, 26},
    {QStringLiteral("review"), QStringLiteral("Reviewverzoek"),
     QStringLiteral("Na een bezoek de vraag om een review achter te laten. Hoogstens één keer per drie maanden per "
                    "klant; alleen als de reviewlink is ingevuld."),
     QStringLiteral("dagen na het bezoek"), 1, 0, 14},
}};

// Runs parallel to BerichtSoortNamen: a code and its name share a position, so an insertion or
// move must be made in both. Positions differ from MktSoorten, because "herinnering" comes first:
// "bezoek" is 1 here and 0 there.
const std::array<QString, 7> BerichtSoortCodes = {
    QStringLiteral("herinnering"), QStringLiteral("bezoek"), QStringLiteral("verloren"), QStringLiteral("jarig"),
    QStringLiteral("product"),     QStringLiteral("review"), QStringLiteral("mailing"),
};

// Same order as BerichtSoortCodes; position 6, for example, pairs "mailing" with "Mailings /
// nieuwsbrief".
const std::array<QString, 7> BerichtSoortNamen = {
    QStringLiteral("Afspraakherinnering"), QStringLiteral("Bezoekversneller"),
    QStringLiteral("Verloren klanten"),    QStringLiteral("Verjaardag"),
    QStringLiteral("Product nabestellen"), QStringLiteral("Reviewverzoek"),
    QStringLiteral("Mailings / nieuwsbrief"),
};

// The built-in texts below spell their placeholders exactly as here, braces included. Renaming one
// means changing those texts too.
const std::array<QString, 11> MktVelden = {
    QStringLiteral("{aanhef}"),   QStringLiteral("{voornaam}"),  QStringLiteral("{achternaam}"),
    QStringLiteral("{naam}"),     QStringLiteral("{praktijk}"),  QStringLiteral("{telefoon}"),
    QStringLiteral("{boeklink}"), QStringLiteral("{reviewlink}"), QStringLiteral("{producten}"),
    QStringLiteral("{laatstebezoek}"), QStringLiteral("{weken}"),
};

namespace {

// Ignores letter case but not blanks, so " jarig" and "jarig" differ unless the caller trims
// first.
bool Gelijk(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Lists are written by hand as often as by the program: any of ",", ";"
// and blanks separates the codes.
QStringList Stukken(const QString& lijst)
{
    QStringList uit;
    // Without this return the append after the loop would turn an empty list into one empty piece.
    if (lijst.isEmpty())
        return uit;
    QString stuk;
    for (const QChar c : lijst) {
        if (c == u',' || c == u';' || c == u' ') {
            // Adjacent separators give an empty piece: "bezoek, jarig" is cut into "bezoek", ""
            // and "jarig". ZetTagInLijst drops such pieces.
            uit.append(stuk);
            stuk.clear();
        } else {
            stuk += c;
        }
    }
    // The last code has no separator behind it, so it is still waiting in stuk when the loop ends.
    uit.append(stuk);
    return uit;
}

} // namespace

int MktSoortIndex(const QString& code)
{
    const QString c = code.trimmed();
    for (int i = 0; i < int(MktSoorten.size()); ++i)
        if (Gelijk(c, MktSoorten[size_t(i)].Code))
            return i;
    return -1;
}

QString MailSoortNaam(const QString& code)
{
    // The automatic kinds take their title from MktSoorten, so a changed title shows here too. The
    // codes compared below have no row in that table.
    const int i = MktSoortIndex(code);
    if (i >= 0)
        return MktSoorten[size_t(i)].Titel;
    if (Gelijk(code, QStringLiteral("mailing")))
        return QStringLiteral("Mailing");
    if (Gelijk(code, QStringLiteral("afmelding")))
        return QStringLiteral("Afmelding");
    if (Gelijk(code, QStringLiteral("test")))
        return QStringLiteral("Testmail");
    // A code without a name of its own is shown as it came in, rather than as an empty text.
    return code;
}

// Both outputs are overwritten whatever the code. "REVIEW" gives the review text because case is
// ignored; "mailing" has no branch of its own and takes the last one.
void StandaardMailTekst(const QString& code, QString& onderwerp, QString& tekst)
{
    onderwerp.clear();
    tekst.clear();
    if (Gelijk(code, QStringLiteral("bezoek"))) {
        onderwerp = QStringLiteral("Tijd voor uw volgende behandeling? - {praktijk}");
        tekst = QStringLiteral(
            "Beste {voornaam},\r\n\r\nUw laatste behandeling was op {laatstebezoek}, alweer {weken} weken "
            "geleden. Voor gezonde voeten is het fijn om regelmatig te komen.\r\n\r\nU kunt eenvoudig een nieuwe "
            "afspraak maken via {boeklink} of bel ons op {telefoon}.\r\n\r\nMet vriendelijke groet,\r\n{praktijk}");
    } else if (Gelijk(code, QStringLiteral("verloren"))) {
        onderwerp = QStringLiteral("We hebben u al een tijd niet gezien - {praktijk}");
        tekst = QStringLiteral(
            "Beste {voornaam},\r\n\r\nWe hebben u al even niet gezien in de praktijk. Hoe gaat het met uw "
            "voeten?\r\n\r\nU bent van harte welkom. Maak een afspraak via {boeklink} of bel ons op "
            "{telefoon}.\r\n\r\nMet vriendelijke groet,\r\n{praktijk}");
    } else if (Gelijk(code, QStringLiteral("jarig"))) {
        onderwerp = QStringLiteral("Gefeliciteerd, {voornaam}! - {praktijk}");
        tekst = QStringLiteral(
            "Beste {voornaam},\r\n\r\nVan harte gefeliciteerd met uw verjaardag! We wensen u een fijne "
            "dag.\r\n\r\nMet vriendelijke groet,\r\n{praktijk}");
    } else if (Gelijk(code, QStringLiteral("product"))) {
        onderwerp = QStringLiteral("Is uw product bijna op? - {praktijk}");
        tekst = QStringLiteral(
            "Beste {voornaam},\r\n\r\nEen tijdje geleden kocht u bij ons:\r\n{producten}\r\n\r\nBevalt het? Is "
            "het bijna op, dan leggen we het graag voor u klaar. Beantwoord deze mail of bel ons op {telefoon}; u "
            "kunt het ook meenemen bij uw volgende afspraak.\r\n\r\nMet vriendelijke groet,\r\n{praktijk}");
    } else if (Gelijk(code, QStringLiteral("review"))) {
        onderwerp = QStringLiteral("Hoe was uw bezoek? - {praktijk}");
        tekst = QStringLiteral(
            "Beste {voornaam},\r\n\r\nBedankt voor uw bezoek aan onze praktijk. Wij horen graag wat u ervan "
            "vond. Wilt u een korte review achterlaten? Dat helpt ons en andere klanten "
            "enorm:\r\n{reviewlink}\r\n\r\nMet vriendelijke groet,\r\n{praktijk}");
    } else {
        onderwerp = QStringLiteral("Nieuws van {praktijk}");
        // The empty lines between greeting and closing leave room for the message itself.
        tekst = QStringLiteral("Beste {voornaam},\r\n\r\n\r\n\r\nMet vriendelijke groet,\r\n{praktijk}");
    }
}

// Compares whole pieces, so "product" is not found in a list that holds just "producten".
bool TagInLijst(const QString& lijst, const QString& code)
{
    const QString c = code.trimmed();
    for (const QString& stuk : Stukken(lijst))
        if (Gelijk(stuk.trimmed(), c))
            return true;
    return false;
}

// Rebuilds the list instead of editing it in place, which also tidies separators and case.
// "Bezoek; jarig" with code "bezoek" becomes "jarig" when aan is false and "jarig,bezoek" when it
// is true.
QString ZetTagInLijst(const QString& lijst, const QString& code, bool aan)
{
    const QString c = code.trimmed();
    QString uit;
    for (const QString& stuk : Stukken(lijst)) {
        const QString s = stuk.trimmed();
        // The code itself is skipped even when aan is true; the append below then puts it back
        // once, however often it occurred before.
        if (s.isEmpty() || Gelijk(s, c))
            continue;
        if (!uit.isEmpty())
            uit += u',';
        uit += s.toLower();
    }
    if (aan) {
        // A comma goes in just when something precedes it, so the result never starts with one.
        if (!uit.isEmpty())
            uit += u',';
        uit += c.toLower();
    }
    return uit;
}
