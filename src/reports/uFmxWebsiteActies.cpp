#include "uFmxWebsiteActies.h"

#include <QLocale>

const std::array<const char16_t*, 3> KnopKeuzes = {u"Geen knop", u"Afspraak maken (boekingspagina)",
                                                   u"Eigen link (https://...)"};

namespace {

// A date counts once it lies after the platform's day 0 (30-12-1899).
bool Gezet(const QDate& d)
{
    return d.isValid() && d > QDate(1899, 12, 30);
}

} // namespace

TActieStand ActieStand(const TWebsiteActie& a, const QDate& vandaag)
{
    if (!a.Actief)
        return TActieStand::Uit;
    if (Gezet(a.Van) && vandaag < a.Van)
        return TActieStand::Gepland;
    if (Gezet(a.Tot) && vandaag > a.Tot)
        return TActieStand::Verlopen;
    return TActieStand::Zichtbaar;
}

QString ActieStandTekst(TActieStand s)
{
    switch (s) {
    case TActieStand::Uit: return QStringLiteral("Uit");
    case TActieStand::Gepland: return QStringLiteral("Gepland");
    case TActieStand::Verlopen: return QStringLiteral("Verlopen");
    case TActieStand::Zichtbaar: break;
    }
    return QStringLiteral("Zichtbaar");
}

QString ActieStatusRegel(const TWebsiteActie& a, const QDate& vandaag)
{
    switch (ActieStand(a, vandaag)) {
    case TActieStand::Uit: return QStringLiteral("Uit (niet op de website)");
    case TActieStand::Gepland:
        return QStringLiteral("Gepland: vanaf ") + QLocale(QLocale::Dutch).toString(a.Van, QStringLiteral("d MMMM yyyy"));
    case TActieStand::Verlopen: return QStringLiteral("Verlopen (niet meer op de website)");
    case TActieStand::Zichtbaar: break;
    }
    return QStringLiteral("Staat nu op de website");
}

bool ActieKleurGeldig(const QString& kleur)
{
    const QString k = kleur.trimmed();
    if (k.isEmpty())
        return true;
    if (k.size() != 7 || k[0] != u'#')
        return false;
    for (qsizetype i = 1; i < 7; ++i)
        if (!QStringLiteral("0123456789abcdefABCDEF").contains(k[i]))
            return false;
    return true;
}

bool ActieLinkGeldig(const QString& link)
{
    const QString l = link.trimmed();
    return l.toLower().startsWith(u"https://") && !l.contains(u' ');
}

int KopieJaren(const QDate& tot, const QDate& vandaag)
{
    if (!Gezet(tot) || vandaag <= tot)
        return 0;
    int n = 1;
    while (tot.addYears(n) < vandaag)
        ++n;
    return n;
}

QDate Moederdag(int jaar)
{
    const QDate eerste(jaar, 5, 1);
    const int totZondag = (7 - eerste.dayOfWeek()) % 7;
    return eerste.addDays(totZondag + 7);
}

TActieVoorbeeld ActieVoorbeeld(int nummer, const QDate& vandaag)
{
    auto periode = [&](int jaar) -> std::pair<QDate, QDate> {
        switch (nummer) {
        case 1: return {QDate(jaar, 11, 10), QDate(jaar, 12, 5)};
        case 2: return {QDate(jaar, 12, 6), QDate(jaar, 12, 31)};
        case 3: return {QDate(jaar, 4, 1), QDate(jaar, 5, 31)};
        default: break;
        }
        const QDate tot = Moederdag(jaar);
        return {tot.addDays(-21), tot};
    };
    auto [van, tot] = periode(vandaag.year());
    if (vandaag > tot)
        std::tie(van, tot) = periode(vandaag.year() + 1);
    const QString alinea = QStringLiteral("\r\n\r\n");
    TActieVoorbeeld v{van, tot, {}, {}, {}, {}};
    switch (nummer) {
    case 1:
        v.Titel = QStringLiteral("Sinterklaasactie");
        v.Ondertitel = QStringLiteral("Verras iemand met verzorgde voeten");
        v.Tekst = QStringLiteral("Op zoek naar een cadeau voor in de schoen? Geef een cadeaubon voor een "
                                 "pedicurebehandeling.") + alinea +
                  QStringLiteral("Tot en met 5 december krijgt u 10% extra tegoed op elke cadeaubon. Vraag ernaar "
                                 "bij uw volgende afspraak.");
        v.Kleur = QStringLiteral("#b3262d");
        break;
    case 2:
        v.Titel = QStringLiteral("Kerstcadeau: een cadeaubon");
        v.Ondertitel = QStringLiteral("Ontspanning en verzorging onder de boom");
        v.Tekst = QStringLiteral("Geef dit jaar een cadeaubon voor een pedicurebehandeling: een cadeau waar voeten "
                                 "blij van worden.") + alinea +
                  QStringLiteral("Cadeaubonnen zijn verkrijgbaar in de praktijk, in elk bedrag.");
        v.Kleur = QStringLiteral("#1f6b45");
        break;
    case 3:
        v.Titel = QStringLiteral("Klaar voor de slippers?");
        v.Ondertitel = QStringLiteral("Maak nu een afspraak voor verzorgde voeten");
        v.Tekst = QStringLiteral("Na de winter in dichte schoenen verdienen uw voeten extra aandacht: eelt, droge "
                                 "huid en nagels. Plan nu uw behandeling, dan bent u klaar voor de zomer.");
        break;
    default:
        v.Titel = QStringLiteral("Moederdag");
        v.Ondertitel = QStringLiteral("Verwen haar met een pedicurebehandeling");
        v.Tekst = QStringLiteral("Geef moeder een cadeaubon voor een ontspannende pedicurebehandeling. "
                                 "Verkrijgbaar in de praktijk.");
        v.Kleur = QStringLiteral("#a0457e");
        break;
    }
    return v;
}
