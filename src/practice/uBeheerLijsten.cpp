/*
 * Builds the descriptions of master-data lists: a routine fills a TBeheerConfig with callbacks
 * that load, start, identify and edit one entity type. Building one of the six defined here sends
 * no request; rows are fetched when Lijst is called, and the resulting objects then pass through
 * IdVan, the readers and writers in Velden and, for VAT rates and categories, Controle. The order
 * in which fields are pushed matters, because StrekKolom is a position among them. The symbol
 * table and the routine table are the only data kept between calls. BeheerConfigVan turns a
 * routine name into a freshly built configuration.
 */
#include "uBeheerLijsten.h"
#include "uKvlBouw.h"

#include "uBeheerVelden.h"
#include "uStamgegevens.h"

#include "uDatum.h"
#include "uEntities.h"
#include "uKlok.h"

#include <QHash>
#include <algorithm>
#include <functional>

using namespace BeheerVeldMakers;
using S = TBeheerSoort;

// ---------- VAT rates and insurers ----------

TBeheerConfig BtwTarievenConfig()
{
    TBeheerConfig c;
    c.Naam = QStringLiteral("btwtarieven");
    c.Titel = QStringLiteral("Btw-tarieven");
    c.Enkelvoud = QStringLiteral("btw-tarief");
    c.Info = QStringLiteral("Een nieuw tarief met een latere \"geldig vanaf\" gaat vanzelf in op die datum (gepland).");
    // The flag for inactive rows is ignored: this configuration sets no IsActief or ZetActief, and
    // its rates are told apart by date. Within one code the latest start date comes first, so a
    // planned rate stands above the one it will follow.
    c.Lijst = [](bool) { return TBeheerData::Lijst<TBtwTarief>(QStringLiteral("$orderby=Code,GeldigVanaf desc")); };
    // Starts on today's date, so a new rate only needs its code to get past Controle.
    c.Nieuw = [] {
        TBtwTarief t;
        t.GeldigVanaf = Klok::Vandaag();
        return BeheerObject(std::move(t));
    };
    // The type given here must be the one Lijst and Nieuw wrap. Als throws a logic_error when a
    // callback meets an object of another type, and the compiler cannot catch that because
    // TBeheerObj hides the type.
    IdVan<TBtwTarief>(c);
    // Counted from zero over the fields pushed below, 3 is Omschrijving. A field inserted before
    // it moves the count, so this number has to move along.
    c.StrekKolom = 3;
    // The writer keeps the first 20 characters and drops the rest without a message; Controle sees
    // the text after that cut.
    c.Velden.push_back(Verplicht(KortTekst(QStringLiteral("Code"), 90, &TBtwTarief::Code, 20)));
    c.Velden.push_back(Decimaal(QStringLiteral("Percentage"), 90, &TBtwTarief::Percentage));
    c.Velden.push_back(BeheerVeld<TBtwTarief>(
        QStringLiteral("Geldig vanaf"), S::bsDatum, 100,
        [](const TBtwTarief& t) { return BeheerDatumTekst(t.GeldigVanaf); },
        [](TBtwTarief& t, const QString& v) { t.GeldigVanaf = BeheerDatum(v); }));
    c.Velden.push_back(OptioneleTekst(QStringLiteral("Omschrijving"), S::bsTekst, 250, &TBtwTarief::Omschrijving));
    // A status column worked out from the date. The empty writer makes it read-only and AlleenGrid
    // keeps it out of the edit window, so it never reaches the entity.
    c.Velden.push_back(AlleenGrid(BeheerVeld<TBtwTarief>(
        QString(), S::bsTekst, 80,
        [](const TBtwTarief& t) {
            // The comparison is strict: a rate that starts tomorrow shows "gepland", one that
            // starts today or earlier shows nothing. Today is read at each call, so the mark
            // disappears by itself once the date arrives.
            return t.GeldigVanaf.isValid() && t.GeldigVanaf > Klok::Vandaag() ? QStringLiteral("gepland") : QString();
        },
        {})));
    // Gives the text of the first check that fails, or an empty string when there is no objection.
    c.Controle = [](const TBeheerObj& o) {
        const TBtwTarief& t = Als<TBtwTarief>(o);
        // Trimmed for the test only, so a code of nothing but spaces counts as not filled in.
        if (t.Code.trimmed().isEmpty())
            return QStringLiteral("Vul de code in (bv. HOOG, LAAG, NUL).");
        // BeheerDatum does not raise and gives a null date when there is none, so a date left
        // empty is caught here and not in the field's writer.
        if (!kvl::IsEchteDatum(t.GeldigVanaf))
            return QStringLiteral("Vul de datum \"geldig vanaf\" in.");
        return QString();
    };
    return c;
}

TBeheerConfig VerzekeraarsConfig()
{
    TBeheerConfig c;
    c.Naam = QStringLiteral("verzekeraars");
    c.Titel = QStringLiteral("Verzekeraars");
    c.Enkelvoud = QStringLiteral("verzekeraar");
    // With metInactief false the query becomes "$filter=Actief eq true&$orderby=Naam"; with true
    // only the ordering is sent and inactive insurers come along.
    c.Lijst = [](bool metInactief) {
        return TBeheerData::Lijst<TVerzekeraar>(MetActiefFilter(metInactief, QStringLiteral("$orderby=Naam")));
    };
    c.Nieuw = [] {
        TVerzekeraar v;
        // Without this a new insurer could be saved as inactive and would then be missing from the
        // list, which asks for active rows by default.
        v.Actief = true;
        return BeheerObject(std::move(v));
    };
    IdVan<TVerzekeraar>(c);
    c.StrekKolom = 4;
    Actief<TVerzekeraar>(c);
    c.Velden.push_back(Verplicht(Tekst(QStringLiteral("Naam"), 220, &TVerzekeraar::Naam)));
    c.Velden.push_back(Tekst(QStringLiteral("UZOVI-code"), 90, &TVerzekeraar::UzoviCode));
    c.Velden.push_back(OptioneleTekst(QStringLiteral("Telefoon"), S::bsTekst, 120, &TVerzekeraar::Telefoon));
    c.Velden.push_back(OptioneleTekst(QStringLiteral("Website"), S::bsTekst, 200, &TVerzekeraar::Website));
    c.Velden.push_back(OptioneleTekst(QStringLiteral("Opmerking"), S::bsMemo, 250, &TVerzekeraar::Opmerking));
    // Works on the same member as the IsActief and ZetActief callbacks, so ticking the box and
    // switching the row through those callbacks change one and the same flag.
    c.Velden.push_back(JaNee(QStringLiteral("Actief"), 60, &TVerzekeraar::Actief));
    return c;
}

// ---------- foot-chart categories and client groups ----------

const QStringList& SymboolCodes()
{
    // Built once, on the first call, so the returned reference stays valid for callers. The
    // position is the choice index used on screen, while the entity stores the code text. The
    // first entry is also what SymboolIndex falls back on, so putting another code in front
    // changes how unknown codes are shown.
    static const QStringList codes{
        QStringLiteral("cirkel"),          QStringLiteral("driehoek"),
        QStringLiteral("vierkant"),        QStringLiteral("kruis"),
        QStringLiteral("ruit"),            QStringLiteral("cirkel_gevuld"),
        QStringLiteral("driehoek_omgekeerd"), QStringLiteral("dubbele_cirkel"),
        QStringLiteral("vierkant_gevuld"), QStringLiteral("plus"),
        QStringLiteral("vierkant_diagonaal"), QStringLiteral("ster"),
        QStringLiteral("boog"),            QStringLiteral("dubbel_vierkant"),
        QStringLiteral("pijl"),            QStringLiteral("dakje"),
        QStringLiteral("driehoek_gevuld"), QStringLiteral("dubbele_streep"),
        QStringLiteral("golf")};
    return codes;
}

int SymboolIndex(const QString& code)
{
    const QStringList& codes = SymboolCodes();
    // For example "Ruit" matches "ruit" and gives 4. An empty or unknown code runs through the
    // whole table and ends at 0, "cirkel".
    for (int i = 0; i < codes.size(); ++i)
        if (codes[i].compare(code, Qt::CaseInsensitive) == 0)
            return i;
    return 0;
}

TBeheerConfig CategorieenConfig()
{
    TBeheerConfig c;
    c.Naam = QStringLiteral("categorieen");
    c.Titel = QStringLiteral("Categorieën (voetenkaart)");
    c.Enkelvoud = QStringLiteral("categorie");
    c.Lijst = [](bool metInactief) {
        return TBeheerData::Lijst<TMarkeringCategorie>(MetActiefFilter(metInactief, QStringLiteral("$orderby=Volgorde")));
    };
    // The starting symbol is a code from the table and the starting colour has the #RRGGBB form,
    // so a new category passes Controle as soon as it is made.
    c.Nieuw = [] {
        TMarkeringCategorie m;
        m.Actief = true;
        m.Symbool = QStringLiteral("cirkel");
        m.KleurHex = QStringLiteral("#FF0000");
        return BeheerObject(std::move(m));
    };
    IdVan<TMarkeringCategorie>(c);
    c.StrekKolom = 0;
    Actief<TMarkeringCategorie>(c);
    c.Velden.push_back(Verplicht(Tekst(QStringLiteral("Naam"), 220, &TMarkeringCategorie::Naam)));
    c.Velden.push_back(BeheerKeuzeVeld<TMarkeringCategorie>(
        QStringLiteral("Symbool"), SymboolCodes(), 130,
        [](const TMarkeringCategorie& m) { return BeheerIntTekst(SymboolIndex(m.Symbool)); },
        [](TMarkeringCategorie& m, const QString& v) {
            // The index is limited before the lookup, because reading past the end of the list is
            // not allowed: 25 becomes 18, "golf", and -1 becomes 0, "cirkel". The size is cast to
            // int since std::clamp wants its three arguments of one type.
            m.Symbool = SymboolCodes()[std::clamp(BeheerInt(v), 0, int(SymboolCodes().size()) - 1)];
        }));
    // Cut at 9 and not at 7, so a text that is too long still reaches Controle as too long.
    // "#FF000080" arrives whole and is refused, where a cut at 7 would quietly turn it into
    // "#FF0000".
    c.Velden.push_back(KortTekst(QStringLiteral("Kleur (#RRGGBB)"), 100, &TMarkeringCategorie::KleurHex, 9));
    c.Velden.push_back(HeelGetal(QStringLiteral("Volgorde"), 65, &TMarkeringCategorie::Volgorde));
    c.Velden.push_back(JaNee(QStringLiteral("Actief"), 55, &TMarkeringCategorie::Actief));
    c.Controle = [](const TBeheerObj& o) {
        const QString k = Als<TMarkeringCategorie>(o).KleurHex.trimmed();
        if (k.size() != 7 || !k.startsWith(u'#'))
            return QStringLiteral("Schrijf de kleur als #RRGGBB, bv. #E03030.");
        return QString();
    };
    return c;
}

TBeheerConfig KlantgroepenConfig()
{
    TBeheerConfig c;
    c.Naam = QStringLiteral("klantgroepen");
    c.Titel = QStringLiteral("Klantgroepen");
    c.Enkelvoud = QStringLiteral("klantgroep");
    c.Info = QStringLiteral("Bv. een zorginstelling of woongroep: één factuuradres voor meerdere klanten.");
    c.Lijst = [](bool metInactief) {
        return TBeheerData::Lijst<TKlantGroep>(MetActiefFilter(metInactief, QStringLiteral("$orderby=Naam")));
    };
    c.Nieuw = [] {
        TKlantGroep g;
        g.Actief = true;
        return BeheerObject(std::move(g));
    };
    IdVan<TKlantGroep>(c);
    c.StrekKolom = 0;
    Actief<TKlantGroep>(c);
    using G = TKlantGroep;
    c.Velden.push_back(Verplicht(Tekst(QStringLiteral("Naam"), 200, &G::Naam)));
    c.Velden.push_back(OptioneleTekst(QStringLiteral("Contactpersoon"), S::bsTekst, 150, &G::Contactpersoon));
    c.Velden.push_back(OptioneleTekst(QStringLiteral("E-mail"), S::bsTekst, 180, &G::Email));
    c.Velden.push_back(OptioneleTekst(QStringLiteral("Telefoon"), S::bsTekst, 110, &G::Telefoon));
    c.Velden.push_back(OptioneleTekst(QStringLiteral("Mobiel"), S::bsTekst, 110, &G::Mobiel));
    // Width 0 keeps this field out of the grid and out of the search. The same goes for Adres and
    // AgbCode below.
    c.Velden.push_back(OptioneleTekst(QStringLiteral("WhatsApp (leeg = mobiel)"), S::bsTekst, 0, &G::WhatsApp));
    c.Velden.push_back(OptioneleTekst(QStringLiteral("Adres"), S::bsTekst, 0, &G::Adres));
    c.Velden.push_back(OptioneleTekst(QStringLiteral("Postcode en plaats"), S::bsTekst, 150, &G::PostcodePlaats));
    c.Velden.push_back(OptioneleTekst(QStringLiteral("AGB-code"), S::bsTekst, 0, &G::AgbCode));
    c.Velden.push_back(JaNee(QStringLiteral("Actief"), 55, &G::Actief));
    return c;
}

// ---------- treatments ----------

TBeheerConfig BehandelingenConfig()
{
    using B = TBehandelingType;
    TBeheerConfig c;
    c.Naam = QStringLiteral("behandelingen");
    c.Titel = QStringLiteral("Behandelingen en tarieven");
    c.Enkelvoud = QStringLiteral("behandeling");
    c.Lijst = [](bool metInactief) {
        return TBeheerData::Lijst<B>(MetActiefFilter(metInactief, QStringLiteral("$orderby=Naam")));
    };
    // Starting values only: 45 minutes and 21 percent can both be changed in their fields before
    // the treatment is saved.
    c.Nieuw = [] {
        B b;
        b.Actief = true;
        b.DuurMinuten = 45;
        b.BtwPercentage = 21.0;
        return BeheerObject(std::move(b));
    };
    IdVan<B>(c);
    c.StrekKolom = 0;
    Actief<B>(c);
    c.VensterBreedte = 640;
    c.Velden.push_back(Verplicht(Tekst(QStringLiteral("Naam"), 220, &B::Naam)));
    c.Velden.push_back(HeelGetal(QStringLiteral("Duur (min)"), 75, &B::DuurMinuten));
    // Prices pass through the Currency converters, exact to 1/10000, whereas the VAT percentage
    // below is a double and uses the decimal ones.
    c.Velden.push_back(Bedrag(QStringLiteral("Prijs"), 80, &B::Prijs));
    c.Velden.push_back(Bedrag(QStringLiteral("Prijs aan huis"), 95, &B::PrijsAmbulant));
    c.Velden.push_back(Decimaal(QStringLiteral("Btw %"), 60, &B::BtwPercentage));
    c.Velden.push_back(JaNee(QStringLiteral("Declarabel"), 80, &B::Declarabel));
    c.Velden.push_back(OptioneleTekst(QStringLiteral("Omschrijving"), S::bsMemo, 0, &B::Omschrijving));
    // True or nothing: the practice's default stands unless hidden here.
    c.Velden.push_back(BeheerVeld<B>(
        QStringLiteral("Niet online boekbaar (wel op de tarievenlijst)"), S::bsVink, 0,
        [](const B& b) { return BeheerBoolTekst(b.OnlineVerborgen.value_or(false)); },
        [](B& b, const QString& v) { b.OnlineVerborgen = BeheerBool(v) ? std::optional<bool>(true) : std::nullopt; }));
    // Choice 0, "Standaard", stands for no value of its own on the treatment. Reading therefore
    // turns an absent value into 0, and limits a stored number to 0..3 so that it always points at
    // one of the four texts: a stored 7 shows as the last one.
    c.Velden.push_back(BeheerKeuzeVeld<B>(
        QStringLiteral("Online: betaling vooraf"),
        {QStringLiteral("Standaard"), QStringLiteral("Geen betaling vooraf"), QStringLiteral("Aanbetaling voor iedereen"),
         QStringLiteral("Volledig vooraf betalen")},
        0, [](const B& b) { return BeheerIntTekst(std::clamp(b.OnlineBetaling.value_or(0), 0, 3)); },
        [](B& b, const QString& v) {
            const int n = BeheerInt(v);
            // Choosing "Standaard" clears the member instead of storing 0; choices 1 to 3 are
            // stored as their index.
            b.OnlineBetaling = n <= 0 ? std::nullopt : std::optional<int>(n);
        }));
    // A text field and not a number field, because empty has its own meaning here: no value means
    // the general setting applies, while "0" is a stored rest time of zero minutes.
    c.Velden.push_back(BeheerVeld<B>(
        QStringLiteral("Online: rusttijd na behandeling (minuten, leeg = instelling)"), S::bsTekst, 0,
        [](const B& b) { return b.BufferMinuten ? BeheerIntTekst(*b.BufferMinuten) : QString(); },
        [](B& b, const QString& v) {
            // The empty case is tested before the conversion, otherwise it could not be told from
            // a typed number. "300" is stored as 240 and "-5" as 0.
            if (v.trimmed().isEmpty())
                b.BufferMinuten = std::nullopt;
            else
                b.BufferMinuten = std::clamp(BeheerInt(v), 0, 240);
        }));
    // Clamped to 240 as typed; what cannot be meant as minutes at all (a
    // barcode scanned into it) is refused.
    c.Velden.back().Weigering = [](const QString& v) { return KvlGetalFout(TKvlGetal::Aantal, v); };
    c.Velden.push_back(OptioneleTekst(QStringLiteral("Prestatiecode (zorg)"), S::bsTekst, 0, &B::Prestatiecode));
    c.Velden.push_back(OptioneleTekst(QStringLiteral("Prestatie-omschrijving"), S::bsTekst, 0, &B::PrestatieOmschrijving));
    c.Velden.push_back(OptioneleTekst(QStringLiteral("Diagnosecode (zorg)"), S::bsTekst, 0, &B::Diagnosecode));
    c.Velden.push_back(JaNee(QStringLiteral("Actief"), 55, &B::Actief));
    return c;
}

// ---------- chart of accounts ----------

TBeheerConfig RekeningschemaConfig()
{
    using R = TGrootboekrekening;
    TBeheerConfig c;
    c.Naam = QStringLiteral("rekeningschema");
    c.Titel = QStringLiteral("Rekeningschema");
    c.Enkelvoud = QStringLiteral("grootboekrekening");
    c.Lijst = [](bool metInactief) {
        return TBeheerData::Lijst<R>(MetActiefFilter(metInactief, QStringLiteral("$orderby=Nummer")));
    };
    c.Nieuw = [] {
        R r;
        r.Actief = true;
        r.Soort = TRekeningSoort::rsKosten;
        r.Toewijzing = TBtwToewijzing::btAlgemeen;
        return BeheerObject(std::move(r));
    };
    IdVan<R>(c);
    // Position 1 is Naam, the second field; Nummer before it keeps its own width.
    c.StrekKolom = 1;
    Actief<R>(c);
    c.VensterBreedte = 620;
    c.Velden.push_back(Verplicht(KortTekst(QStringLiteral("Nummer"), 80, &R::Nummer, 20)));
    c.Velden.push_back(Verplicht(Tekst(QStringLiteral("Naam"), 250, &R::Naam)));
    // The texts must stand in the order of the enumeration's values, since the ordinal itself is
    // the choice index: picking the third text, "Omzet", writes ordinal 2. Changing the order here
    // would show and save a different kind for existing accounts.
    c.Velden.push_back(Keuze4(QStringLiteral("Soort"),
                              {QStringLiteral("Activa (balans)"), QStringLiteral("Passiva (balans)"),
                               QStringLiteral("Omzet"), QStringLiteral("Kosten")},
                              120, &R::Soort));
    c.Velden.push_back(Decimaal(QStringLiteral("Btw %"), 60, &R::BtwPercentage));
    // The highest ordinal that can be written follows from the number of texts. With four it is 3;
    // with one text removed, a 3 would be written as 2.
    c.Velden.push_back(Keuze4(QStringLiteral("Btw-toewijzing"),
                              {QStringLiteral("Belast"), QStringLiteral("Vrijgesteld"),
                               QStringLiteral("Algemeen (pro rata)"), QStringLiteral("Geen btw")},
                              130, &R::Toewijzing));
    c.Velden.push_back(OptioneleTekst(QStringLiteral("RGS-code"), S::bsTekst, 110, &R::RgsCode));
    // The bookkeeping's own: shown, never written.
    TBeheerVeld rol =
        BeheerVeld<R>(QStringLiteral("Rol"), S::bsTekst, 0, [](const R& r) { return LeesNullTekst(r.Rol); }, {});
    // The field maker has no parameter for help text, so it is set on the local variable first.
    // The push below stores a copy, and a change to the local after that would not reach the
    // configuration.
    rol.Uitleg = QStringLiteral("De rol (bv. debiteuren, kas) wordt door de boekhouding gebruikt en is hier niet te wijzigen.");
    c.Velden.push_back(rol);
    c.Velden.push_back(OptioneleTekst(QStringLiteral("Omschrijving"), S::bsMemo, 0, &R::Omschrijving));
    // Can be edited but has no column; the list itself is sorted by Nummer.
    c.Velden.push_back(HeelGetal(QStringLiteral("Volgorde"), 0, &R::Volgorde));
    c.Velden.push_back(JaNee(QStringLiteral("Actief"), 55, &R::Actief));
    return c;
}

// ---------- by routine name ----------

std::optional<TBeheerConfig> BeheerConfigVan(const QString& routine, QWidget* vorm)
{
    // The table is filled once and holds the routines, not their results, so each lookup still
    // builds a new configuration. Each entry accepts the form to give them one signature, but only
    // VestigingenConfig and MedewerkersConfig receive it.
    static const QHash<QString, std::function<TBeheerConfig(QWidget*)>> tabel{
        {QStringLiteral("BtwTarievenConfig"), [](QWidget*) { return BtwTarievenConfig(); }},
        {QStringLiteral("VerzekeraarsConfig"), [](QWidget*) { return VerzekeraarsConfig(); }},
        {QStringLiteral("CategorieenConfig"), [](QWidget*) { return CategorieenConfig(); }},
        {QStringLiteral("KlantgroepenConfig"), [](QWidget*) { return KlantgroepenConfig(); }},
        {QStringLiteral("BehandelingenConfig"), [](QWidget*) { return BehandelingenConfig(); }},
        {QStringLiteral("RekeningschemaConfig"), [](QWidget*) { return RekeningschemaConfig(); }},
        {QStringLiteral("KostensoortenConfig"), [](QWidget*) { return KostensoortenConfig(); }},
        {QStringLiteral("ArtikelgroepenConfig"), [](QWidget*) { return ArtikelgroepenConfig(); }},
        {QStringLiteral("LeveranciersConfig"), [](QWidget*) { return LeveranciersConfig(); }},
        {QStringLiteral("VestigingenConfig"), [](QWidget* v) { return VestigingenConfig(v); }},
        {QStringLiteral("WkkgzConfig"), [](QWidget*) { return WkkgzConfig(); }},
        {QStringLiteral("KortingenConfig"), [](QWidget*) { return KortingenConfig(); }},
        {QStringLiteral("MedewerkersConfig"), [](QWidget* v) { return MedewerkersConfig(v); }},
        {QStringLiteral("VasteLastenConfig"), [](QWidget*) { return VasteLastenConfig(); }},
        {QStringLiteral("BlokkadesConfig"), [](QWidget*) { return BlokkadesConfig(); }},
        {QStringLiteral("ToegangslogConfig"), [](QWidget*) { return ToegangslogConfig(); }},
    };
    // The name must match exactly, including case. The end check has to come before the call,
    // because the end iterator may not be dereferenced; an unknown name gives no configuration
    // instead of an error.
    const auto i = tabel.constFind(routine);
    if (i == tabel.constEnd())
        return std::nullopt;
    return (*i)(vorm);
}
