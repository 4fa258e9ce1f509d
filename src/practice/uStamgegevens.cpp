/*
 * Describes the master-data lists as configurations for one general list screen: what to load,
 * what a new record starts with, which fields to show and edit, what to refuse and which extra
 * buttons to offer. Records travel as TBeheerObj and field values as text; the callbacks cast back
 * to the entity with Als and convert each way. They run after the building function has returned,
 * so they capture by value or through a guarded pointer. Shared helpers parse times, compute the
 * VAT of recurring costs and supply name tables and reference lists.
 */
#include "uStamgegevens.h"

#include "uBeheerVelden.h"
#include "uDatum.h"
#include "uEntities.h"
#include "uFmxStamgegevens.h"
#include "uFout.h"
#include "uGebruikersTekst.h"
#include "uInkoopBewerkData.h"
#include "uInkoopData.h"
#include "uKlok.h"
#include "uKvlBouw.h"
#include "uRechten.h"
#include "uServiceInterfacesInkoop.h"

#include <QRegularExpression>

using namespace BeheerVeldMakers;

namespace {

// Makes a QString from a zero-terminated UTF-16 table entry, such as a block code.
QString L(const char16_t* s) { return QString::fromUtf16(s); }

// E appears in no parameter, so the caller has to name it. It must be the entity type that Lijst,
// Nieuw and the fields of the same config use.
template <class E>
TBeheerConfig Basis(const QString& naam, const QString& titel, const QString& enkelvoud)
{
    TBeheerConfig c;
    c.Naam = naam;
    c.Titel = titel;
    c.Enkelvoud = enkelvoud;
    IdVan<E>(c);
    return c;
}

// A required text edited in a memo.
template <class E>
TBeheerVeld MemoTekst(const QString& kop, float breedte, QString E::*lid)
{
    // The member pointer is captured by value, so both functions keep working after this call has
    // returned.
    return BeheerVeld<E>(
        kop, S::bsMemo, breedte, [lid](const E& e) { return e.*lid; }, [lid](E& e, const QString& v) { e.*lid = v; });
}

// A time of a block as shown and typed; an unreadable text leaves no valid
// time, so the order check refuses it instead of keeping the old one.
TBeheerVeld BlokTijd(const QString& kop, QDateTime TBlokkade::*lid)
{
    // Shown and typed text share one layout, so 24-12-2026 09:00 reads back as the same minute;
    // seconds are not kept. A date that IsEchteDatum rejects shows as empty text.
    return BeheerVeld<TBlokkade>(
        kop, S::bsTekst, 125,
        [lid](const TBlokkade& b) {
            return kvl::IsEchteDatum(b.*lid) ? (b.*lid).toString(QStringLiteral("dd-MM-yyyy HH:mm")) : QString();
        },
        [lid](TBlokkade& b, const QString& v) {
            QDateTime t;
            // For 31-02-2026 the pattern matches but the date does not exist, so the member
            // becomes an invalid QDateTime and the Controle in BlokkadesConfig refuses the record.
            b.*lid = LeesBlokkadeTijd(v, t) ? t : QDateTime();
        });
}

} // namespace

// ---------- shared tables and rules ----------

const QStringList& MeldingSoorten()
{
    // The words are stored in the record as they stand, while WkkgzConfig relies on the positions:
    // 0 is the default and 1 the one it tests for.
    static const QStringList soorten{QStringLiteral("Incident"), QStringLiteral("Klacht")};
    return soorten;
}

// Monday comes first, so the index is QDate::dayOfWeek() less one: Monday gives 1 and index 0,
// Sunday 7 and index 6.
const QStringList& DagNamen()
{
    static const QStringList namen{QStringLiteral("Maandag"),   QStringLiteral("Dinsdag"), QStringLiteral("Woensdag"),
                                   QStringLiteral("Donderdag"), QStringLiteral("Vrijdag"), QStringLiteral("Zaterdag"),
                                   QStringLiteral("Zondag")};
    return namen;
}

// Takes day, month and a four-digit year, with an optional time after white space. 1-2-2026 gives
// midnight on 1 February and 1-2-2026 9:05 is accepted, but times such as 9:5 and 24:00 are
// refused. A text that does not parse leaves tijd as it was, so callers must go by the answer.
bool LeesBlokkadeTijd(const QString& tekst, QDateTime& tijd)
{
    static const QRegularExpression patroon(
        QStringLiteral("^(\\d{1,2})-(\\d{1,2})-(\\d{4})(?:\\s+(\\d{1,2}):(\\d{2}))?$"));
    const QRegularExpressionMatch m = patroon.match(tekst.trimmed());
    if (!m.hasMatch())
        return false;
    const QDate d(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    // QTime(0, 0) is midnight and valid; a default QTime is invalid and would make a date without
    // a time fail the check below.
    QTime t(0, 0);
    if (m.hasCaptured(4))
        t = QTime(m.captured(4).toInt(), m.captured(5).toInt());
    // The pattern only checks the shape: 99-99-2026 25:61 passes it and is stopped here.
    if (!d.isValid() || !t.isValid())
        return false;
    tijd = QDateTime(d, t);
    return tijd.isValid();
}

// 9:00, 09:00 and 09:00:30 pass; 9, 9:5, 24:00 and an empty text do not. It only judges: the
// caller gets no parsed or tidied time back.
bool IsWerktijd(const QString& tekst)
{
    static const QRegularExpression patroon(QStringLiteral("^(\\d{1,2}):(\\d{2})(?::(\\d{2}))?$"));
    const QRegularExpressionMatch m = patroon.match(tekst.trimmed());
    if (!m.hasMatch())
        return false;
    const int s = m.hasCaptured(3) ? m.captured(3).toInt() : 0;
    return QTime(m.captured(1).toInt(), m.captured(2).toInt(), s).isValid();
}

// Rounds to whole cents, an exact half going to the even cent. For 10.50 at 21 percent, 105000 x
// 210000 / 10^8 is 220 with half a cent left; 220 is even, so the VAT is 2.20. For 11.50 it is 241
// and a half, and the odd 241 goes up to 2.42.
Currency VasteLastBtw(Currency netto, double percentage)
{
    // The percentage to 1/10000, then everything on integers: the VAT in
    // cents is netto(1/10000 euro) x pct(1/10000) / 10^8.
    const __int128 pct = std::llround(percentage * 10000.0);
    // The product of two 64-bit numbers may not fit in 64 bits, hence the wider type.
    const __int128 teller = __int128(netto.Eenheden()) * pct;
    const __int128 noemer = 100000000;
    __int128 centen = teller / noemer;
    __int128 rest = teller % noemer;
    // Division cuts towards zero, so a negative amount leaves a negative remainder. The shift
    // makes the rest count up from the lower cent: -220.5 becomes -221 with half a cent over, and
    // as -221 is odd it goes to -220, the mirror of the positive case.
    if (rest < 0) {
        rest += noemer;
        --centen;
    }
    if (rest * 2 > noemer || (rest * 2 == noemer && (centen % 2 != 0)))
        ++centen;
    // Currency counts in 1/10000 euro, so a cent is 100 units: 220 cents become 22000.
    return Currency::VanEenheden(qint64(centen * 100));
}

QString VasteLastenGemaaktTekst(int aantal)
{
    // The stem takes "ur" for exactly one and "ren" for other counts, so 0 gives "0
    // inkoopfacturen".
    return QStringLiteral("%1 inkoopfactu%2 gemaakt (zie Inkoop > Concept).")
        .arg(aantal)
        .arg(aantal == 1 ? QStringLiteral("ur") : QStringLiteral("ren"));
}

// Offers active suppliers only, sorted by name, and asks for them again on each call. The config
// passes this function uncalled, which leaves the moment of fetching to the field.
std::vector<TBeheerRef> LeverancierRefs()
{
    std::vector<TBeheerRef> uit;
    for (const TLeverancier& l :
         TClientSession::Instance().Client().List<TLeverancier>(QStringLiteral("$filter=Actief eq true&$orderby=Naam")))
        uit.push_back({l.Id, l.Naam});
    return uit;
}

// Works like LeverancierRefs, for staff; the block list uses it to choose whose time is blocked.
std::vector<TBeheerRef> MedewerkerRefs()
{
    std::vector<TBeheerRef> uit;
    for (const TMedewerker& m :
         TClientSession::Instance().Client().List<TMedewerker>(QStringLiteral("$filter=Actief eq true&$orderby=Naam")))
        uit.push_back({m.Id, m.Naam});
    return uit;
}

// ---------- cost types and article groups ----------

TBeheerConfig KostensoortenConfig()
{
    using K = TKostensoort;
    TBeheerConfig c = Basis<K>(QStringLiteral("kostensoorten"), QStringLiteral("Kostensoorten"), QStringLiteral("kostensoort"));
    // The ledger account is a reference shown in a column, so the query asks for it with $expand.
    c.Lijst = [](bool metInactief) {
        return TBeheerData::Lijst<K>(
            MetActiefFilter(metInactief, QStringLiteral("$orderby=Volgorde,Naam&$expand=Grootboekrekening")));
    };
    // A new cost type starts active, at 21 percent and with atBelast100; the fields below let the
    // user change all three.
    c.Nieuw = [] {
        K k;
        k.Actief = true;
        k.StandaardBtwPercentage = 21.0;
        k.StandaardAftrekType = TAftrekType::atBelast100;
        return BeheerObject(std::move(k));
    };
    // Counted from zero over the fields in the order they are pushed: 1 is Naam, after Code. A
    // field put in front of it means raising this number.
    c.StrekKolom = 1;
    Actief<K>(c);
    c.Velden.push_back(KortTekst(QStringLiteral("Code"), 70, &K::Code, 20));
    c.Velden.push_back(Verplicht(Tekst(QStringLiteral("Naam"), 200, &K::Naam)));
    c.Velden.push_back(Referentie(QStringLiteral("Grootboekrekening"), 200, GrootboekRefs, &K::Grootboekrekening));
    // Only names are handed over, without values, so their order has to follow that of the enum.
    c.Velden.push_back(
        KeuzeEnum(QStringLiteral("Btw-behandeling"), Teksten(AftrekTypeNamenInkoop), 170, &K::StandaardAftrekType));
    c.Velden.push_back(Decimaal(QStringLiteral("Btw %"), 60, &K::StandaardBtwPercentage));
    c.Velden.push_back(JaNee(QStringLiteral("Vaste last"), 70, &K::IsVasteLast));
    c.Velden.push_back(HeelGetal(QStringLiteral("Volgorde"), 65, &K::Volgorde));
    c.Velden.push_back(OptioneleTekst(QStringLiteral("Omschrijving"), S::bsMemo, 0, &K::Omschrijving));
    c.Velden.push_back(JaNee(QStringLiteral("Actief"), 55, &K::Actief));
    return c;
}

TBeheerConfig ArtikelgroepenConfig()
{
    using A = TArtikelGroep;
    // AlleenLezen is worked out once, from the session's role when this config is built; a later
    // change of role needs a fresh config.
    TBeheerConfig c =
        Basis<A>(QStringLiteral("artikelgroepen"), QStringLiteral("Artikelgroepen"), QStringLiteral("artikelgroep"));
    c.Info = QStringLiteral("De factor rekent de verkoopprijs uit de inkoopprijs (bv. 2 = twee keer de inkoopprijs).");
    c.Lijst = [](bool metInactief) {
        return TBeheerData::Lijst<A>(MetActiefFilter(metInactief, QStringLiteral("$orderby=Volgorde,Naam")));
    };
    // With the starting factor of 2, a purchase price of 5.00 gives a sales price of 10.00.
    c.Nieuw = [] {
        A a;
        a.Actief = true;
        a.Factor = 2.0;
        return BeheerObject(std::move(a));
    };
    c.StrekKolom = 0;
    Actief<A>(c);
    c.Velden.push_back(Verplicht(Tekst(QStringLiteral("Naam"), 250, &A::Naam)));
    c.Velden.push_back(Decimaal(QStringLiteral("Factor"), 80, &A::Factor));
    c.Velden.push_back(HeelGetal(QStringLiteral("Volgorde"), 70, &A::Volgorde));
    c.Velden.push_back(JaNee(QStringLiteral("Actief"), 60, &A::Actief));
    // The menu shows this list to everyone who may view stock; only who may
    // manage stock changes the price factors.
    c.AlleenLezen = !RolMag(TClientSession::Instance().Rol(), TRecht::rVoorraadBeheer);
    return c;
}

// ---------- suppliers ----------

TBeheerConfig LeveranciersConfig()
{
    using Lv = TLeverancier;
    TBeheerConfig c = Basis<Lv>(QStringLiteral("leveranciers"), QStringLiteral("Leveranciers"), QStringLiteral("leverancier"));
    // The default cost type is a column of this list, so it is expanded along with each supplier.
    c.Lijst = [](bool metInactief) {
        return TBeheerData::Lijst<Lv>(
            MetActiefFilter(metInactief, QStringLiteral("$orderby=Naam&$expand=StandaardKostensoort")));
    };
    c.Nieuw = [] {
        Lv l;
        l.Actief = true;
        l.StandaardAftrekType = TAftrekType::atBelast100;
        return BeheerObject(std::move(l));
    };
    c.StrekKolom = 0;
    Actief<Lv>(c);
    c.VensterBreedte = 640;
    // Shorthand for the optional one-line texts. The memo fields below call OptioneleTekst
    // directly because their kind differs.
    const auto opt = [](const QString& kop, float breedte, std::optional<QString> Lv::*lid) {
        return OptioneleTekst(kop, S::bsTekst, breedte, lid);
    };
    c.Velden.push_back(Verplicht(Tekst(QStringLiteral("Naam"), 200, &Lv::Naam)));
    c.Velden.push_back(opt(QStringLiteral("Plaats"), 110, &Lv::Plaats));
    c.Velden.push_back(opt(QStringLiteral("Telefoon"), 110, &Lv::Telefoon));
    c.Velden.push_back(opt(QStringLiteral("Mobiel"), 110, &Lv::Mobiel));
    // No fallback to Mobiel is applied here; the caption only tells the user what an empty number
    // means.
    c.Velden.push_back(opt(QStringLiteral("WhatsApp (leeg = mobiel)"), 0, &Lv::WhatsApp));
    c.Velden.push_back(opt(QStringLiteral("E-mail"), 180, &Lv::Email));
    c.Velden.push_back(
        Referentie(QStringLiteral("Standaard kostensoort"), 150, KostensoortRefs, &Lv::StandaardKostensoort));
    c.Velden.push_back(
        KeuzeEnum(QStringLiteral("Btw-behandeling"), Teksten(AftrekTypeNamenInkoop), 0, &Lv::StandaardAftrekType));
    c.Velden.push_back(HeelGetal(QStringLiteral("Betaaltermijn (dagen)"), 0, &Lv::BetaaltermijnDagen));
    c.Velden.push_back(opt(QStringLiteral("Adres"), 0, &Lv::Adres));
    c.Velden.push_back(opt(QStringLiteral("Postcode"), 0, &Lv::Postcode));
    c.Velden.push_back(opt(QStringLiteral("Website"), 0, &Lv::Website));
    c.Velden.push_back(opt(QStringLiteral("KvK-nummer"), 0, &Lv::KvkNummer));
    c.Velden.push_back(opt(QStringLiteral("Btw-nummer"), 0, &Lv::BtwNummer));
    c.Velden.push_back(opt(QStringLiteral("IBAN"), 0, &Lv::Iban));
    c.Velden.push_back(
        OptioneleTekst(QStringLiteral("Instructies bij inlezen (Mistral)"), S::bsMemo, 0, &Lv::Inleesinstructies));
    c.Velden.push_back(OptioneleTekst(QStringLiteral("Notitie"), S::bsMemo, 0, &Lv::Notitie));
    c.Velden.push_back(JaNee(QStringLiteral("Actief"), 55, &Lv::Actief));
    return c;
}

// ---------- locations and rooms ----------

TBeheerConfig VestigingenConfig(QWidget* vorm)
{
    using V = TVestiging;
    TBeheerConfig c = Basis<V>(QStringLiteral("vestigingen"), QStringLiteral("Vestigingen"), QStringLiteral("vestiging"));
    c.Lijst = [](bool metInactief) {
        return TBeheerData::Lijst<V>(MetActiefFilter(metInactief, QStringLiteral("$orderby=Volgorde,Naam")));
    };
    // A new location starts active and open to online booking, so one that must not be booked
    // online has to be unticked before it is saved.
    c.Nieuw = [] {
        V v;
        v.Actief = true;
        v.OnlineBoekbaar = true;
        return BeheerObject(std::move(v));
    };
    c.StrekKolom = 1;
    Actief<V>(c);
    c.Velden.push_back(Verplicht(Tekst(QStringLiteral("Naam"), 180, &V::Naam)));
    c.Velden.push_back(OptioneleTekst(QStringLiteral("Adres"), S::bsTekst, 180, &V::Adres));
    c.Velden.push_back(OptioneleTekst(QStringLiteral("Postcode"), S::bsTekst, 80, &V::Postcode));
    c.Velden.push_back(OptioneleTekst(QStringLiteral("Plaats"), S::bsTekst, 120, &V::Plaats));
    c.Velden.push_back(OptioneleTekst(QStringLiteral("Telefoon"), S::bsTekst, 110, &V::Telefoon));
    c.Velden.push_back(OptioneleTekst(QStringLiteral("Mobiel"), S::bsTekst, 110, &V::Mobiel));
    c.Velden.push_back(OptioneleTekst(QStringLiteral("WhatsApp (leeg = mobiel)"), S::bsTekst, 0, &V::WhatsApp));
    c.Velden.push_back(JaNee(QStringLiteral("Online boekbaar"), 100, &V::OnlineBoekbaar));
    c.Velden.push_back(HeelGetal(QStringLiteral("Volgorde"), 65, &V::Volgorde));
    c.Velden.push_back(JaNee(QStringLiteral("Actief"), 55, &V::Actief));
    // The config may live longer than the form. Once the form is destroyed this pointer is null
    // and a click on the button opens nothing.
    QPointer<QWidget> form = vorm;
    // The object is empty when no row is chosen, so it must be tested before Als reads Id and Naam
    // from it.
    c.Knoppen.push_back({QStringLiteral("Kamers..."), 90, [form](const TBeheerObj& o) {
                             if (!o) {
                                 KvlMelding(QStringLiteral("Kies eerst een vestiging."));
                                 return;
                             }
                             if (form)
                                 KamersVenster(form, Als<V>(o).Id, Als<V>(o).Naam);
                         }});
    return c;
}

// The location id is fixed in both Lijst and Nieuw, so the rooms shown and the rooms added belong
// to the same location. No field offers the location, so a room cannot be moved from this list.
TBeheerConfig KamersConfig(int vestigingId)
{
    using K = TBehandelkamer;
    TBeheerConfig c = Basis<K>(QStringLiteral("kamers"), QStringLiteral("Behandelkamers"), QStringLiteral("kamer"));
    // The filter is written out because it combines the location with the active flag. For
    // location 7 it becomes $filter=Vestiging/Id eq 7 and Actief eq true&$orderby=Volgorde,Naam;
    // when inactive rooms are wanted, the "and" part drops out.
    c.Lijst = [vestigingId](bool metInactief) {
        return TBeheerData::Lijst<K>(QStringLiteral("$filter=Vestiging/Id eq %1%2&$orderby=Volgorde,Naam")
                                         .arg(vestigingId)
                                         .arg(metInactief ? QString() : QStringLiteral(" and Actief eq true")));
    };
    c.Nieuw = [vestigingId] {
        K k;
        k.Actief = true;
        // A room without its location would be lost to every list of rooms.
        TBeheerObj v = TBeheerData::Haal<TVestiging>(vestigingId);
        // The location is fetched again for each new room; if it is gone by then, the exception
        // prevents an incomplete room from being handed out.
        if (!v)
            throw EKvlFout(QStringLiteral("De vestiging is niet gevonden."));
        k.Vestiging.Zet(Als<TVestiging>(v));
        return BeheerObject(std::move(k));
    };
    c.StrekKolom = 0;
    Actief<K>(c);
    c.Velden.push_back(Verplicht(Tekst(QStringLiteral("Naam"), 200, &K::Naam)));
    c.Velden.push_back(HeelGetal(QStringLiteral("Volgorde"), 70, &K::Volgorde));
    c.Velden.push_back(JaNee(QStringLiteral("Actief"), 55, &K::Actief));
    return c;
}

// ---------- incidents and discounts ----------

TBeheerConfig WkkgzConfig()
{
    using W = TWkkgzMelding;
    TBeheerConfig c = Basis<W>(QStringLiteral("wkkgz"), QStringLiteral("Wkkgz-register"), QStringLiteral("melding"));
    c.Info = QStringLiteral(
        "Incidenten en klachten (Wet kwaliteit, klachten en geschillen zorg). Open meldingen staan bovenaan.");
    // The flag is ignored, as a report has no active state. False sorts before true, so open
    // reports come first, the newest on top within each group. Beyond 500 reports the tail is cut
    // off, which starts with the oldest handled ones.
    c.Lijst = [](bool) {
        return TBeheerData::Lijst<W>(QStringLiteral("$orderby=Afgehandeld,Datum desc&$top=500&$expand=Klant"));
    };
    // The reporter is the signed-in user. The field "Gemeld door" has no write function, so this
    // value cannot be edited in the list.
    c.Nieuw = [] {
        W w;
        w.Datum = Klok::Vandaag();
        w.Soort = MeldingSoorten()[0];
        w.GemeldDoor = TClientSession::Instance().VolledigeNaam();
        w.Afgehandeld = false;
        return BeheerObject(std::move(w));
    };
    c.StrekKolom = 3;
    c.VensterBreedte = 640;
    c.Velden.push_back(Datum(QStringLiteral("Datum"), 90, &W::Datum));
    // The field works with the positions 0 and 1 as text, the record with the word itself. A
    // stored word other than Klacht, case ignored, reads as 0; a position out of range is clamped,
    // so 5 becomes 1.
    c.Velden.push_back(BeheerKeuzeVeld<W>(
        QStringLiteral("Soort"), MeldingSoorten(), 80,
        [](const W& w) {
            return w.Soort.compare(MeldingSoorten()[1], Qt::CaseInsensitive) == 0 ? QStringLiteral("1")
                                                                                  : QStringLiteral("0");
        },
        [](W& w, const QString& v) { w.Soort = MeldingSoorten()[std::clamp(BeheerInt(v), 0, 1)]; }));
    // The value of this field is the client's id as text. Zero or less clears the reference;
    // otherwise the client is fetched to fill it, and an id that finds nothing raises an error, so
    // the old client is not kept without notice.
    TBeheerVeld klant = BeheerVeld<W>(
        QStringLiteral("Klant"), S::bsKlant, 170, [](const W& w) { return BeheerIntTekst(w.Klant.Id()); },
        [](W& w, const QString& v) {
            const int id = BeheerInt(v);
            if (id <= 0) {
                w.Klant.Wis();
                return;
            }
            TBeheerObj k = TBeheerData::Haal<TKlant>(id);
            if (!k)
                throw EKvlFout(QStringLiteral("De gekozen klant is niet gevonden."));
            w.Klant.Zet(Als<TKlant>(k));
        });
    // Does the same lookup as the write function but answers with a message, empty when there is
    // no objection. An id of 0 passes, since a report may have no client.
    klant.Weigering = [](const QString& v) {
        const int id = BeheerInt(v);
        return id > 0 && !TBeheerData::Haal<TKlant>(id) ? QStringLiteral("De gekozen klant is niet gevonden.")
                                                        : QString();
    };
    // Supplies the name to show, because the value itself is only an id.
    klant.Toon = BeheerLeesVan<W>([](const W& w) {
        if (!w.Klant)
            return QString();
        // Reaching through the reference can throw; a client that cannot be read then leaves this
        // one text empty and the rest of the list still shows.
        try {
            return w.Klant->VolledigeNaam();
        } catch (const std::exception&) {
            return QString();
        }
    });
    c.Velden.push_back(klant);
    c.Velden.push_back(Verplicht(MemoTekst(QStringLiteral("Omschrijving"), 300, &W::Omschrijving)));
    c.Velden.push_back(OptioneleTekst(QStringLiteral("Maatregel"), S::bsMemo, 0, &W::Maatregel));
    c.Velden.push_back(BeheerVeld<W>(
        QStringLiteral("Gemeld door"), S::bsTekst, 120, [](const W& w) { return w.GemeldDoor; }, {}));
    c.Velden.push_back(BeheerVeld<W>(
        QStringLiteral("Afgehandeld"), S::bsVink, 0, [](const W& w) { return BeheerBoolTekst(w.Afgehandeld); },
        [](W& w, const QString& v) {
            // The old state is compared before it is overwritten, so the date is set only when a
            // report goes from open to handled. Saving a report handled last week keeps last
            // week's date; unticking clears it, and ticking again later gives the date of that
            // day.
            const bool aan = BeheerBool(v);
            if (aan && !w.Afgehandeld)
                w.AfgehandeldOp = Klok::Vandaag();
            else if (!aan)
                w.AfgehandeldOp = std::nullopt;
            w.Afgehandeld = aan;
        }));
    // Derived from Afgehandeld and AfgehandeldOp, for the grid alone and without a write function.
    // A handled report that has no date shows just the word.
    c.Velden.push_back(AlleenGrid(BeheerVeld<W>(
        QStringLiteral("Status"), S::bsTekst, 140,
        [](const W& w) {
            if (!w.Afgehandeld)
                return QStringLiteral("OPEN");
            return QStringLiteral("Afgehandeld ") + (w.AfgehandeldOp ? DatumTekst(*w.AfgehandeldOp) : QString());
        },
        {})));
    return c;
}

TBeheerConfig KortingenConfig()
{
    using K = TKortingSoort;
    TBeheerConfig c = Basis<K>(QStringLiteral("kortingen"), QStringLiteral("Vaste kortingen (kassa)"), QStringLiteral("korting"));
    c.Info = QStringLiteral("Vul een percentage of een vast bedrag in; ze zijn te kiezen bij het afrekenen.");
    c.Lijst = [](bool metInactief) {
        return TBeheerData::Lijst<K>(MetActiefFilter(metInactief, QStringLiteral("$orderby=Volgorde,Naam")));
    };
    c.Nieuw = [] {
        K k;
        k.Actief = true;
        return BeheerObject(std::move(k));
    };
    c.StrekKolom = 0;
    Actief<K>(c);
    c.Velden.push_back(Verplicht(Tekst(QStringLiteral("Naam"), 220, &K::Naam)));
    c.Velden.push_back(Decimaal(QStringLiteral("Percentage"), 90, &K::Percentage));
    c.Velden.push_back(Bedrag(QStringLiteral("Bedrag"), 90, &K::Bedrag));
    c.Velden.push_back(HeelGetal(QStringLiteral("Volgorde"), 70, &K::Volgorde));
    c.Velden.push_back(JaNee(QStringLiteral("Actief"), 55, &K::Actief));
    // An empty answer accepts the record. Ten percent without an amount passes, ten percent with
    // 2.50 is refused, and with both at zero this check has no objection.
    c.Controle = [](const TBeheerObj& o) {
        const K& k = Als<K>(o);
        if (k.Percentage != 0 && k.Bedrag != Currency())
            return QStringLiteral("Vul een percentage \u00F3f een bedrag in, niet allebei.");
        return QString();
    };
    return c;
}

// ---------- staff ----------

TBeheerConfig MedewerkersConfig(QWidget* vorm)
{
    using M = TMedewerker;
    TBeheerConfig c = Basis<M>(QStringLiteral("medewerkers"), QStringLiteral("Medewerkers"), QStringLiteral("medewerker"));
    c.Info = QStringLiteral("Elke pedicure heeft een eigen agendakleur en werktijden (knop Werktijden). Een inlogaccount "
                            "maakt u bij Gebruikers.");
    c.Lijst = [](bool metInactief) {
        return TBeheerData::Lijst<M>(MetActiefFilter(metInactief, QStringLiteral("$orderby=Naam")));
    };
    // The colour is text in the #RRGGBB form its field asks for, so a new staff member has an
    // agenda colour before anything is typed.
    c.Nieuw = [] {
        M m;
        m.Actief = true;
        m.Functie = QStringLiteral("Pedicure");
        m.AgendaKleur = QStringLiteral("#2E86C1");
        return BeheerObject(std::move(m));
    };
    c.StrekKolom = 0;
    Actief<M>(c);
    c.VensterBreedte = 620;
    const auto opt = [](const QString& kop, float breedte, std::optional<QString> M::*lid) {
        return OptioneleTekst(kop, S::bsTekst, breedte, lid);
    };
    c.Velden.push_back(Verplicht(Tekst(QStringLiteral("Naam (in de agenda)"), 180, &M::Naam)));
    c.Velden.push_back(Tekst(QStringLiteral("Functie"), 130, &M::Functie));
    c.Velden.push_back(KortTekst(QStringLiteral("Agendakleur (#RRGGBB)"), 120, &M::AgendaKleur, 9));
    c.Velden.push_back(opt(QStringLiteral("Voorletters"), 0, &M::Voorletters));
    c.Velden.push_back(opt(QStringLiteral("Tussenvoegsel"), 0, &M::Tussenvoegsel));
    c.Velden.push_back(opt(QStringLiteral("Achternaam"), 0, &M::Achternaam));
    c.Velden.push_back(opt(QStringLiteral("AGB-code"), 90, &M::AgbCode));
    c.Velden.push_back(opt(QStringLiteral("KvK / registratie"), 120, &M::KvkRegistratie));
    c.Velden.push_back(opt(QStringLiteral("Mobiel"), 110, &M::Mobiel));
    c.Velden.push_back(opt(QStringLiteral("WhatsApp (leeg = mobiel)"), 0, &M::WhatsApp));
    c.Velden.push_back(opt(QStringLiteral("Vertrekadres (reiskilometers)"), 0, &M::VertrekAdres));
    c.Velden.push_back(opt(QStringLiteral("Vertrek postcode"), 0, &M::VertrekPostcode));
    c.Velden.push_back(opt(QStringLiteral("Vertrek plaats"), 0, &M::VertrekPlaats));
    c.Velden.push_back(JaNee(QStringLiteral("Actief"), 55, &M::Actief));
    // Guarded as in VestigingenConfig, because the button can be used after the form has gone.
    QPointer<QWidget> form = vorm;
    // Working hours are not among the fields of this record: the button passes only id and name,
    // and WerktijdenVenster reads the week itself.
    c.Knoppen.push_back({QStringLiteral("Werktijden..."), 100, [form](const TBeheerObj& o) {
                             if (!o) {
                                 KvlMelding(QStringLiteral("Kies eerst een medewerker."));
                                 return;
                             }
                             if (form)
                                 WerktijdenVenster(form, Als<M>(o).Id, Als<M>(o).Naam);
                         }});
    return c;
}

// ---------- recurring costs ----------

TBeheerConfig VasteLastenConfig()
{
    using Vl = TVasteLast;
    TBeheerConfig c = Basis<Vl>(QStringLiteral("vastelasten"), QStringLiteral("Vaste lasten"), QStringLiteral("vaste last"));
    c.Info = QStringLiteral("Terugkerende kosten (huur, verzekering, abonnementen). Met \"Inkoopfacturen maken\" komen de "
                            "vervallen termijnen als inkoopfactuur in Inkoop.");
    // Cost type and supplier are both columns, so both references are expanded.
    c.Lijst = [](bool metInactief) {
        return TBeheerData::Lijst<Vl>(
            MetActiefFilter(metInactief, QStringLiteral("$orderby=Omschrijving&$expand=Kostensoort,Leverancier")));
    };
    // The first due date is today, so a cost saved unchanged already counts as due when
    // "Inkoopfacturen maken" is pressed the same day. A cost that starts later needs a later due
    // date.
    c.Nieuw = [] {
        Vl v;
        v.Actief = true;
        v.Frequentie = TFrequentie::fqMaand;
        v.Startdatum = Klok::Vandaag();
        v.VolgendeVervaldatum = Klok::Vandaag();
        v.BtwPercentage = 21.0;
        v.AftrekType = TAftrekType::atBelast100;
        v.Betaalwijze = TInkoopBetaalwijze::biIncasso;
        return BeheerObject(std::move(v));
    };
    c.StrekKolom = 0;
    Actief<Vl>(c);
    c.VensterBreedte = 640;
    c.Velden.push_back(Verplicht(Tekst(QStringLiteral("Omschrijving"), 220, &Vl::Omschrijving)));
    c.Velden.push_back(Referentie(QStringLiteral("Leverancier"), 160, LeverancierRefs, &Vl::Leverancier));
    c.Velden.push_back(Referentie(QStringLiteral("Kostensoort"), 140, KostensoortRefs, &Vl::Kostensoort));
    c.Velden.push_back(Bedrag(QStringLiteral("Bedrag excl. btw"), 100, &Vl::BedragExclBtw));
    c.Velden.push_back(Decimaal(QStringLiteral("Btw %"), 60, &Vl::BtwPercentage));
    // Nothing here links a name to its TFrequentie value except its position, so the two orders
    // have to stay equal.
    c.Velden.push_back(KeuzeEnum(QStringLiteral("Frequentie"),
                                 {QStringLiteral("Per week"), QStringLiteral("Per maand"), QStringLiteral("Per twee maanden"),
                                  QStringLiteral("Per kwartaal"), QStringLiteral("Per halfjaar"), QStringLiteral("Per jaar")},
                                 110, &Vl::Frequentie));
    c.Velden.push_back(Datum(QStringLiteral("Startdatum"), 0, &Vl::Startdatum));
    c.Velden.push_back(Datum(QStringLiteral("Volgende vervaldatum"), 120, &Vl::VolgendeVervaldatum));
    c.Velden.push_back(OptioneleDatum(QStringLiteral("Einddatum"), 0, &Vl::Einddatum));
    c.Velden.push_back(OptioneleTekst(QStringLiteral("Contractnummer"), S::bsTekst, 0, &Vl::Contractnummer));
    c.Velden.push_back(OptioneleDatum(QStringLiteral("Contract loopt af"), 110, &Vl::ContractEinddatum));
    c.Velden.push_back(HeelGetal(QStringLiteral("Opzegtermijn (dagen)"), 0, &Vl::OpzegtermijnDagen));
    c.Velden.push_back(KeuzeEnum(QStringLiteral("Btw-behandeling"), Teksten(AftrekTypeNamenInkoop), 0, &Vl::AftrekType));
    c.Velden.push_back(KeuzeEnum(QStringLiteral("Betaalwijze"), Teksten(InkoopBetaalwijzeNamen), 0, &Vl::Betaalwijze));
    c.Velden.push_back(JaNee(QStringLiteral("Automatisch boeken"), 0, &Vl::AutomatischBoeken));
    c.Velden.push_back(OptioneleTekst(QStringLiteral("Notitie"), S::bsMemo, 0, &Vl::Notitie));
    c.Velden.push_back(JaNee(QStringLiteral("Actief"), 55, &Vl::Actief));
    // VAT and total have no field of their own; deriving them at each save keeps them in step with
    // the amount and the percentage. For 10.50 at 21 percent they become 2.20 and 12.70. The
    // record is changed in place through the reference.
    c.VoorOpslaan = [](const TBeheerObj& o, bool) {
        Vl& v = Als<Vl>(o);
        v.BtwBedrag = VasteLastBtw(v.BedragExclBtw, v.BtwPercentage);
        v.BedragInclBtw = v.BedragExclBtw + v.BtwBedrag;
    };
    // Works on all recurring costs that are due, so the chosen row is ignored and none is needed.
    c.Knoppen.push_back({QStringLiteral("Inkoopfacturen maken"), 150, [](const TBeheerObj&) {
                             // The work sits in the callback of the question, so pressing the
                             // button alone makes no invoices.
                             KvlVraag(QStringLiteral("Inkoopfacturen (concept) maken voor alle vaste lasten die tot en "
                                                     "met vandaag vervallen zijn?"),
                                      [] {
                                          int aantal = 0;
                                          try {
                                              // herhaalbaar: makes the concepts of terms due; a term made is due no more
                                              aantal = TClientSession::Instance().Inkoop().GenereerVasteLasten(
                                                  Klok::Vandaag().startOfDay());
                                          } catch (const std::exception& e) {
                                              // Returning here keeps the closing message from
                                              // reporting 0 invoices after a failure.
                                              KvlMelding(GebruikersTekst(e));
                                              return;
                                          }
                                          KvlMelding(VasteLastenGemaaktTekst(aantal));
                                      });
                         }});
    return c;
}

// ---------- blocks and the access log ----------

TBeheerConfig BlokkadesConfig()
{
    using B = TBlokkade;
    TBeheerConfig c = Basis<B>(QStringLiteral("blokkades"), QStringLiteral("Blokkades"), QStringLiteral("blokkade"));
    c.Info = QStringLiteral("Afwezigheid, feestdagen en andere tijden waarop geen afspraken gemaakt worden (zonder "
                            "medewerker = de hele praktijk).");
    // The flag here means past blocks as well; that list has the latest start first and stops at
    // 1000. The normal list counts from midnight today, so a block that ended at 09:00 is still
    // loaded in the afternoon.
    c.Lijst = [](bool ookVoorbij) {
        if (ookVoorbij)
            return TBeheerData::Lijst<B>(QStringLiteral("$orderby=StartTijd desc&$top=1000&$expand=Medewerker"));
        return TBeheerData::Lijst<B>(QStringLiteral("$filter=EindTijd ge %1T00:00:00&$orderby=StartTijd&$expand=Medewerker")
                                         .arg(Klok::Vandaag().toString(QStringLiteral("yyyy-MM-dd"))));
    };
    // Proposes the whole of tomorrow: on 10 March it runs from 11 March 00:00 to 12 March 00:00,
    // the end being the first moment after the block.
    c.Nieuw = [] {
        B b;
        const QDate morgen = Klok::Vandaag().addDays(1);
        b.StartTijd = morgen.startOfDay();
        b.EindTijd = morgen.addDays(1).startOfDay();
        // Takes the code at position 5, so the table must keep at least six entries.
        b.Soort = L(BlokkadeCodes[5]);
        return BeheerObject(std::move(b));
    };
    c.StrekKolom = 4;
    // A block has no Actief field; it counts as active until its end has passed. This looks at the
    // exact time where Lijst looks at the day, so a block that ended this morning is in the list
    // but no longer active.
    c.IsActief = [](const TBeheerObj& o) {
        const QDateTime& eind = Als<B>(o).EindTijd;
        return eind.isValid() && eind >= Klok::Nu();
    };
    // The only configuration here that switches deleting on.
    c.MagVerwijderen = true;
    c.InactiefTekst = QStringLiteral("Ook voorbij");
    c.Velden.push_back(BlokTijd(QStringLiteral("Van (dd-mm-jjjj uu:mm)"), &B::StartTijd));
    c.Velden.push_back(BlokTijd(QStringLiteral("Tot (dd-mm-jjjj uu:mm)"), &B::EindTijd));
    TBeheerVeld mw = Referentie(QStringLiteral("Medewerker (leeg = hele praktijk)"), 150, MedewerkerRefs, &B::Medewerker);
    // Replaces only the shown text. An empty reference has a meaning here, the whole practice, so
    // it is spelled out; a staff member that cannot be read gives an empty text, which keeps the
    // two cases apart.
    mw.Toon = BeheerLeesVan<B>([](const B& b) {
        if (!b.Medewerker)
            return QStringLiteral("(hele praktijk)");
        try {
            return b.Medewerker->Naam;
        } catch (const std::exception&) {
            return QString();
        }
    });
    c.Velden.push_back(mw);
    // The record keeps a code, the field its position, and the user sees the name at that
    // position, so BlokkadeCodes and BlokkadeSoortNamen must run in the same order.
    c.Velden.push_back(BeheerKeuzeVeld<B>(
        QStringLiteral("Soort"), Teksten(BlokkadeSoortNamen), 180,
        [](const B& b) { return BeheerIntTekst(BlokkadeSoortIndex(b.Soort.value_or(QString()))); },
        [](B& b, const QString& v) {
            // The clamp keeps the index inside the table: a position below or beyond it gives the
            // first or the last code.
            b.Soort = L(BlokkadeCodes[size_t(std::clamp(BeheerInt(v), 0, int(BlokkadeCodes.size()) - 1))]);
        }));
    c.Velden.push_back(OptioneleTekst(QStringLiteral("Reden"), S::bsTekst, 220, &B::Reden));
    // Validity is tested along with the order, because BlokTijd turns unreadable text into an
    // invalid time. Equal times are refused too: 09:00 to 09:00 on one day is no block.
    c.Controle = [](const TBeheerObj& o) {
        const B& b = Als<B>(o);
        if (!b.StartTijd.isValid() || !b.EindTijd.isValid() || b.StartTijd >= b.EindTijd)
            return QStringLiteral("De eindtijd moet na de begintijd liggen. Schrijf de tijden als 24-12-2026 09:00.");
        return QString();
    };
    return c;
}

TBeheerConfig ToegangslogConfig()
{
    using A = TAuditLog;
    TBeheerConfig c = Basis<A>(QStringLiteral("toegangslog"), QStringLiteral("Toegangslog"), QStringLiteral("regel"));
    c.Info = QStringLiteral("De laatste 1000 regels: wie heeft wanneer ingelogd en wat gedaan (AVG).");
    // Newest lines first, cut at 1000, so older ones cannot be reached from this list. The flag is
    // ignored because a log line has no inactive state.
    c.Lijst = [](bool) { return TBeheerData::Lijst<A>(QStringLiteral("$orderby=Tijdstip desc&$top=1000")); };
    c.StrekKolom = 3;
    // There is no Nieuw either, and the fields made with lees below have no write function.
    c.AlleenLezen = true;
    const auto lees = [](const QString& kop, TBeheerSoort soort, float breedte, std::function<QString(const A&)> f) {
        return BeheerVeld<A>(kop, soort, breedte, std::move(f), {});
    };
    // Wide enough for the seconds in the grid's font.
    c.Velden.push_back(lees(QStringLiteral("Tijdstip"), S::bsTekst, 150, [](const A& a) {
        return kvl::IsEchteDatum(a.Tijdstip) ? a.Tijdstip.toString(QStringLiteral("dd-MM-yyyy HH:mm:ss")) : QString();
    }));
    c.Velden.push_back(lees(QStringLiteral("Gebruiker"), S::bsTekst, 130, [](const A& a) { return a.Gebruiker; }));
    c.Velden.push_back(lees(QStringLiteral("Actie"), S::bsTekst, 160, [](const A& a) { return a.Actie; }));
    // Details, device and address can be absent from a log line, which is why they are read
    // through LeesNullTekst.
    c.Velden.push_back(
        lees(QStringLiteral("Details"), S::bsMemo, 300, [](const A& a) { return LeesNullTekst(a.Details); }));
    // Kind and name are joined with a blank and then trimmed, so a line that has only one of them
    // shows no loose blank.
    c.Velden.push_back(lees(QStringLiteral("Apparaat"), S::bsTekst, 140, [](const A& a) {
        return (LeesNullTekst(a.ApparaatSoort) + u' ' + LeesNullTekst(a.ApparaatNaam)).trimmed();
    }));
    c.Velden.push_back(
        lees(QStringLiteral("IP-adres"), S::bsTekst, 110, [](const A& a) { return LeesNullTekst(a.IpAdres); }));
    return c;
}
