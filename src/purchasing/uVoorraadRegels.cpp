/*
 * Decides what the stock and packing slip screens show, preselect, allow and refuse, working only
 * on the records and lists passed in. Choices come back as indexes into the caller's list, with -1
 * for no choice, so that list must keep its order while the index is in use. Refusals come back as
 * text, where empty means allowed. For packing slips, the right and the receipt together decide
 * what may change, and PakbonHoudtOpslag compares a stored slip along that same division.
 */
#include "uVoorraadRegels.h"

#include "uFmxVoorraad.h"

#include <cmath>

TArtikelSleutel ArtikelSleutel(const TProduct& p)
{
    // A missing barcode becomes an empty text, which no non-empty search matches.
    return {p.Naam.toLower(), p.Barcode ? p.Barcode->toLower() : QString()};
}

bool ArtikelPast(const TProduct& p, const TArtikelSleutel& s, const TArtikelFilter& f, const QString& zoekLaag)
{
    if (!f.OokInactief && !p.Actief)
        return false;
    if (f.GroepIndex == 1) {
        if (p.Groep.Heeft())
            return false;
    } else if (f.GroepIndex > 1) {
        // The group is compared by name, which needs the loaded record; a product whose group is
        // not loaded drops out of the list.
        if (!p.Groep.Heeft() || !p.Groep.IsGeladen() ||
            p.Groep.Waarde().Naam.compare(f.GroepTekst, Qt::CaseInsensitive) != 0)
            return false;
    }
    if (zoekLaag.isEmpty())
        return true;
    return s.NaamLaag.contains(zoekLaag) || s.BarcodeLaag.contains(zoekLaag);
}

bool ArtikelPast(const TProduct& p, const TArtikelFilter& f)
{
    // Prepares the key and the search text for a single product. A caller filtering a list can do
    // both once and use the other overload.
    return ArtikelPast(p, ArtikelSleutel(p), f, f.Zoek.trimmed().toLower());
}

int StandVan(const TProduct& p, bool metLocatie, const QHash<int, int>& stand)
{
    return metLocatie ? stand.value(p.Id, 0) : p.Voorraad;
}

QDate PeriodeStart(const QDate& vandaag, int index)
{
    // addMonths takes the month's last day where the day does not exist
    if (index == 0)
        return vandaag.addMonths(-3);
    if (index == 2)
        return vandaag.addMonths(-24);
    return vandaag.addMonths(-12);
}

QString VoorraadPercentageTekst(double pct)
{
    const qint64 honderdsten = std::llround(pct * 100);
    QString s = QString::number(std::llabs(honderdsten) / 100);
    const int rest = int(std::llabs(honderdsten) % 100);
    if (rest != 0) {
        QString d = QString::number(rest).rightJustified(2, u'0');
        // Removing one zero is enough, since a remainder of 0 never gets here: 5.5 leaves "50" and
        // becomes "5,5".
        if (d.endsWith(u'0'))
            d.chop(1);
        s += u',' + d;
    }
    // Taken from the rounded number, so -0.001 shows as "0" without a sign.
    return (honderdsten < 0 ? QStringLiteral("-") : QString()) + s;
}

TBtwKeuze BtwKeuzes(const std::vector<double>& tarieven, double pct)
{
    TBtwKeuze k;
    for (double t : tarieven) {
        k.Teksten << VoorraadPercentageTekst(t) + u'%';
        k.Tarieven.push_back(t);
        // The test on Index keeps the first match when two rates are equal.
        if (k.Index < 0 && std::fabs(t - pct) < 0.001)
            k.Index = int(k.Tarieven.size()) - 1;
    }
    // Adding the product's own rate keeps it selectable and ensures Index is valid on return. With
    // rates 0, 9 and 21 and a product at 6, "Huidig (6%)" is added at index 3.
    if (k.Index < 0) {
        k.Teksten << QStringLiteral("Huidig (%1%)").arg(VoorraadPercentageTekst(pct));
        k.Tarieven.push_back(pct);
        k.Index = int(k.Tarieven.size()) - 1;
    }
    return k;
}

TProduct KopieVan(const TProduct& bron)
{
    TProduct p;
    p.Naam = bron.Naam + QStringLiteral(" (kopie)");
    p.Groep = bron.Groep;
    p.ArtikelSoort = bron.ArtikelSoort;
    p.Inkoopprijs = bron.Inkoopprijs;
    p.Verkoopprijs = bron.Verkoopprijs;
    p.BtwPercentage = bron.BtwPercentage;
    p.AftrekType = bron.AftrekType;
    p.MinimumVoorraad = bron.MinimumVoorraad;
    p.Omschrijving = bron.Omschrijving;
    // The copy is active even when its source is not. Fields not assigned here keep the defaults
    // of a new product.
    p.Actief = true;
    return p;
}

int TellingLocatieIndex(const std::vector<TLocatieRec>& locs, int filterLocatieId)
{
    // Id 0 means no location filter and skips this loop. A filtered location that is not in the
    // list falls through to the main location.
    for (size_t i = 0; filterLocatieId != 0 && i < locs.size(); ++i)
        if (locs[i].Id == filterLocatieId)
            return int(i);
    for (size_t i = 0; i < locs.size(); ++i)
        if (locs[i].Hoofdlocatie)
            return int(i);
    return locs.empty() ? -1 : 0;
}

TOverboekKeuze OverboekKeuze(const std::vector<TLocatieRec>& locs, int vanLocatieId)
{
    TOverboekKeuze k;
    if (locs.empty())
        return k;
    k.Van = 0;
    bool gevonden = false;
    // A given id is matched by id alone; only with 0 does the main location count. Without a match
    // Van stays at the first entry.
    for (size_t i = 0; i < locs.size() && !gevonden; ++i)
        if (vanLocatieId != 0 ? locs[i].Id == vanLocatieId : locs[i].Hoofdlocatie) {
            k.Van = int(i);
            gevonden = true;
        }
    // Picks the first location other than Van: 1 when Van is 0, else 0. With a single location
    // both are 0, a pair OverboekFout refuses.
    k.Naar = k.Van == 0 ? (locs.size() > 1 ? 1 : 0) : 0;
    return k;
}

QString OverboekWeigering(const std::vector<TLocatieRec>& locs, int vanLocatieId)
{
    if (locs.size() < 2)
        return QStringLiteral("Overboeken kan pas als er meer dan \u00E9\u00E9n voorraadlocatie is (Locaties beheren).");
    // Without this refusal OverboekKeuze would quietly preset the first location in place of the
    // one asked for.
    if (vanLocatieId != 0 &&
        std::none_of(locs.begin(), locs.end(), [&](const TLocatieRec& l) { return l.Id == vanLocatieId; }))
        return QStringLiteral("Overboeken kan alleen vanaf een actieve locatie.");
    return {};
}

int TellingAantal(const QString& tekst, QString& fout)
{
    const int n = LeesGetal(tekst, -1);
    // Zero is a valid count, so only negative results are refused. fout is cleared on success, so
    // an earlier message does not linger.
    fout = n < 0 ? QStringLiteral("Vul het getelde aantal in (0 of meer).") : QString();
    return n < 0 ? -1 : n;
}

QString OverboekFout(const QString& aantal, int vanIndex, int naarIndex, int& n)
{
    // n is written even when the input is refused, so use it only after an empty result.
    n = LeesGetal(aantal, 0);
    if (n <= 0)
        return QStringLiteral("Vul een aantal groter dan 0 in.");
    if (vanIndex == naarIndex)
        return QStringLiteral("Kies twee verschillende locaties.");
    return {};
}

QString PakbonStatusZin(const TPakbonRec& p)
{
    if (p.Id == 0)
        return QStringLiteral("Nieuwe pakbon (concept)");
    if (!p.Ontvangen)
        return QStringLiteral("Concept: verandert de voorraad nog niet. Koppel de regels aan voorraadartikelen en boek "
                              "daarna de ontvangst.");
    QString s = QStringLiteral("Ontvangen op %1 door %2.").arg(DatumTekst(p.OntvangenOp), p.OntvangenDoor);
    // Only a received slip gets this far, so a concept never mentions its invoice.
    if (p.InkoopFactuurId > 0)
        s += QStringLiteral(" Gekoppeld aan inkoopfactuur ") + p.InkoopFactuurOmschrijving + u'.';
    return s;
}

bool PakbonKanWijzigen(const TPakbonRec& p, bool mag)
{
    return mag && !p.Ontvangen;
}

TPakbonStand PakbonStandVan(const TPakbonRec& p, bool mag)
{
    TPakbonStand s;
    const bool kan = PakbonKanWijzigen(p, mag);
    // Date, location and scan lock once the receipt is booked, while the supplier, numbers and
    // note depend on the right alone and stay editable.
    s.Datum = s.Locatie = s.Scan = kan;
    s.Leverancier = mag;
    s.KopBewerkbaar = mag;
    s.Knoppen << QStringLiteral("Sluiten");
    // The buttons follow the right and not the receipt, so "Ontvangst boeken" and "Terugdraaien"
    // appear together in either state.
    if (mag)
        s.Knoppen << QStringLiteral("Opslaan") << QStringLiteral("Ontvangst boeken") << QStringLiteral("Terugdraaien")
                  << QStringLiteral("Foto/PDF inlezen...") << QStringLiteral("Verwijderen");
    s.Knoppen << QStringLiteral("Document");
    return s;
}

QString PakbonDocExtensie(const QString& mime)
{
    if (mime == u"application/pdf")
        return QStringLiteral(".pdf");
    if (mime == u"image/png")
        return QStringLiteral(".png");
    return QStringLiteral(".jpg");
}

int KoppelVoorkeur(const std::vector<int>& ids, const std::vector<QString>& barcodes, const TPakbonRegelRec& r)
{
    // An existing link takes precedence. If that product is not in the list the result is -1,
    // without trying the article code, which might point to a different product.
    if (r.ProductId > 0) {
        for (size_t i = 0; i < ids.size(); ++i)
            if (ids[i] == r.ProductId)
                return int(i);
        return -1;
    }
    // An empty code would otherwise match the first product without a barcode.
    if (r.Artikelcode.isEmpty())
        return -1;
    for (size_t i = 0; i < barcodes.size(); ++i)
        if (barcodes[i].compare(r.Artikelcode, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

int PakbonLocatieIndex(const std::vector<TLocatieRec>& locs, int locatieId)
{
    if (locatieId != 0) {
        for (size_t i = 0; i < locs.size(); ++i)
            if (locs[i].Id == locatieId)
                return int(i);
        return -1;
    }
    for (size_t i = 0; i < locs.size(); ++i)
        if (locs[i].Hoofdlocatie)
            return int(i);
    return locs.empty() ? -1 : 0;
}

namespace {

// Line ends as the server may store them.
QString ZonderCr(QString s)
{
    // Makes "a\r\nb" and "a\nb" compare as equal, so a difference in line ends alone does not
    // count as a changed note.
    s.remove(u'\r');
    return s.trimmed();
}

} // namespace

bool PakbonHoudtOpslag(const TPakbonRec& opgeslagen, const TPakbonRec& verstuurd)
{
    const TPakbonRec& o = opgeslagen;
    const TPakbonRec& v = verstuurd;
    if (o.LeverancierNaam.trimmed().compare(v.LeverancierNaam.trimmed(), Qt::CaseInsensitive) != 0 ||
        o.Pakbonnummer.trimmed() != v.Pakbonnummer.trimmed() || o.Bestelnummer.trimmed() != v.Bestelnummer.trimmed() ||
        ZonderCr(o.Notitie) != ZonderCr(v.Notitie))
        return false;
    // After the receipt only the header texts above can still be edited, so date, location and
    // lines are left out of the comparison.
    if (o.Ontvangen)
        return true;
    // A sent location of 0 leaves the choice open and accepts whatever was stored. The equal line
    // counts checked here also keep the index into v.Regels within range below.
    if (o.Datum.date() != v.Datum.date() || (v.LocatieId != 0 && o.LocatieId != v.LocatieId) ||
        o.Regels.size() != v.Regels.size())
        return false;
    for (size_t i = 0; i < o.Regels.size(); ++i) {
        const TPakbonRegelRec& a = o.Regels[i];
        const TPakbonRegelRec& b = v.Regels[i];
        // Lines are compared by position, so the same lines in another order count as different. A
        // sent ProductId of 0 accepts any stored link.
        if (a.Omschrijving.trimmed() != b.Omschrijving.trimmed() || a.Artikelcode.trimmed() != b.Artikelcode.trimmed() ||
            a.Aantal != b.Aantal || a.Inkoopprijs != b.Inkoopprijs || (b.ProductId != 0 && a.ProductId != b.ProductId))
            return false;
    }
    return true;
}

int PakbonStuks(const TPakbonRec& p)
{
    int n = 0;
    // Adds up quantities, not lines: two lines of 3 and 5 give 8.
    for (const TPakbonRegelRec& r : p.Regels)
        n += r.Aantal;
    return n;
}
