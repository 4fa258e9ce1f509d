/*
 * Builds a maintenance screen from a TBeheerConfig: a filter bar, a grid and a card dialog, driven
 * by the field descriptions in FC.Velden. Laad fetches the objects into FLijst, MaakTeksten turns
 * them into cell texts once per load, and Vul puts the rows that match the search in the grid.
 * Bewerk opens the dialog and keeps its state in a shared TDialoog; Opslaan checks the input,
 * writes it into the object through SchrijfVelden and Waarde, sends it and loads the list again.
 * Values pass between objects and widgets as strings, through the Lees and Schrijf functions of a
 * field. FLijst, FIds and FCellen share one row index, and the vectors of TDialoog share the index
 * of FC.Velden.
 */
#include "uFmxBeheer.h"

#include <QFontMetrics>

#include "uFout.h"
#include "uGebruikersTekst.h"
#include "uKlok.h"
#include "uKvlKiesKlant.h"
#include "uKvlVeld.h"
#include "uUitkomst.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <algorithm>

namespace {

// The first item of a reference choice. It takes position 0, so the references themselves start at
// position 1, and Waarde stores it as "0".
const QString kGeen = QStringLiteral("(geen)");
constexpr TAlphaColor kInactiefKleur = 0xFF6D6D6D;

// False for an empty text, for "12a" and for a number that does not fit an int; n is then 0. Base
// 10 is given so that "010" reads as ten.
bool HeelGetal(const QString& s, int& n)
{
    bool ok = false;
    n = s.toInt(&ok, 10);
    return ok;
}

// The kinds whose control Opslaan casts to QLineEdit, so a kind added here must get a line edit in
// Bewerk. bsKlant belongs to them because its control is the read-only edit with the name: a
// required customer is checked by that shown name.
bool IsInvoerSoort(TBeheerSoort s)
{
    using S = TBeheerSoort;
    return s == S::bsTekst || s == S::bsGetal || s == S::bsDecimaal || s == S::bsBedrag || s == S::bsKlant ||
           s == S::bsKleur;
}

// What a number field of the list holds, for the plausibility check of
// every number field: a price, a percentage (its caption says so) or
// another number (a duration, an order, a factor).
TKvlGetal GetalSoort(const TBeheerVeld& v)
{
    switch (v.Soort) {
    case TBeheerSoort::bsBedrag:
        return TKvlGetal::Bedrag;
    case TBeheerSoort::bsDecimaal:
        // The first letter is left out so that both "Percentage" and "percentage" match.
        return v.Kop.contains(u'%') || v.Kop.contains(QStringLiteral("ercentage")) ? TKvlGetal::Percentage
                                                                                  : TKvlGetal::Getal;
    case TBeheerSoort::bsGetal:
        return TKvlGetal::Getal;
    default:
        return TKvlGetal::Geen;
    }
}

QString Hoofdletter(const QString& s) { return s.isEmpty() ? s : s.left(1).toUpper() + s.mid(1); }

QString Aanhalen(const QString& s) { return u'"' + s + u'"'; }

} // namespace

// Rounds to the given number of decimals and drops the zeros that say nothing: with 2 decimals
// 12.5 goes from "12.50" to "12,5", and 3 goes from "3.00" to "3".
QString BeheerDecimaalTekst(double d, int decimalen)
{
    QString s = QString::number(d, 'f', decimalen);
    // Zeros are only dropped behind a decimal point; without this test 100 with no decimals would
    // shrink to "1".
    if (s.contains(u'.')) {
        while (s.endsWith(u'0'))
            s.chop(1);
        if (s.endsWith(u'.'))
            s.chop(1);
    }
    // A small negative number rounds to a signed zero: -0.001 with 2 decimals is "-0.00", which
    // the loop cuts to "-0".
    if (s == u"-0")
        s = QStringLiteral("0");
    // Comes last, since the steps above look for the point.
    s.replace(u'.', u',');
    return s;
}

// The text for the input box of an amount. The sign comes from the separate Negatief flag and is
// put in front by hand.
QString BeheerBedragInvoerTekst(const QString& waarde)
{
    const Currency::TCenten c = BeheerBedrag(waarde).Centen();
    return (c.Negatief ? QStringLiteral("-") : QString()) + Currency::CentenTekst(c.Aantal, u",");
}

// Returns the message for the user, or an empty text when the input is acceptable. The order
// matters: first required, then empty, then the form of the text, and only for a well-formed text
// whether the number is plausible.
QString BeheerControleerInvoer(const TBeheerVeld& veld, const QString& tekst)
{
    const QString t = tekst.trimmed();
    if (veld.Verplicht && t.isEmpty())
        return QStringLiteral("Vul ") + Aanhalen(veld.Kop) + QStringLiteral(" in.");
    // An optional field may stay empty, so the checks below always have some text to judge.
    if (t.isEmpty())
        return {};
    switch (veld.Soort) {
    case TBeheerSoort::bsGetal: {
        int n = 0;
        if (!HeelGetal(t, n))
            return Aanhalen(veld.Kop) + QStringLiteral(" moet een heel getal zijn.");
        break;
    }
    case TBeheerSoort::bsDecimaal:
        if (!BeheerDecimaalInvoer(t))
            return Aanhalen(veld.Kop) + QStringLiteral(" moet een getal zijn.");
        break;
    case TBeheerSoort::bsBedrag: {
        Currency c;
        if (!LeesEuro(t, c))
            return Aanhalen(veld.Kop) + QStringLiteral(" moet een bedrag zijn, bv. 12,50.");
        break;
    }
    default:
        break;
    }
    // A number that cannot be meant (a barcode scanned into the price).
    return KvlGetalFout(GetalSoort(veld), t);
}

// ---------- the open card dialog ----------

struct TFmxBeheer::TDialoog {
    // Becomes null when the window is destroyed, so code that runs after a close has to test it
    // first.
    QPointer<TKvlVenster> V;
    bool Nieuw = false;
    // For an existing record this is the list's own object, not a copy. Opslaan writes into it
    // before sending, which is why closing the dialog loads the list again.
    TBeheerObj O;
    // The object as loaded: what another desk saved since stays.
    TBeheerObj Geladen;
    std::vector<QWidget*> Controls;  // per field; null when not in the dialog
    // A stored choice or reference the dialog cannot offer goes back as it
    // came, unless the user picks another.
    std::vector<QString> Oud;
    // When set, Waarde returns the text in Oud and does not read the control.
    std::vector<char> Behoud;
    // The chosen customer per field, 0 for none. The line edit only shows a name, so the id has to
    // be kept here.
    std::vector<int> KlantId;
    // Set once, by NaSluiten or by a successful save. Late answers and a second press of the save
    // button test it and do nothing.
    bool Gesloten = false;
    // The post of a new object: after a lost answer the next "Opslaan"
    // looks for what it made first.
    TSchrijfActie<TBeheerObj> Aanmaak;
};

// ---------- construction ----------

qreal BeheerKolomBreedte(qreal breedte, const QString& kop, const QFontMetrics& kopLetter)
{
    // The header's 4-px padding on both sides, its 1-px border and a pixel to spare.
    const qreal nodig = kopLetter.horizontalAdvance(kop) + 10;
    // A header text of 95 pixels needs 105: a configured width of 80 grows to 105, while 120 stays
    // as it is.
    return breedte < nodig ? nodig : breedte;
}

// The config is moved into FC, so the body must read FC and not the parameter. The lambdas made
// here hold this object, and the destructor therefore deletes the widgets.
TFmxBeheer::TFmxBeheer(QObject* eigenaar, QWidget* vorm, QWidget* ouder, TBeheerConfig config)
    : TFmxScherm(eigenaar, vorm, ouder), FForm(vorm), FC(std::move(config))
{
    TKvlDock::Van(ouder);
    FLayout = KvlVulVlak(ouder);
    FLayout->setObjectName(QStringLiteral("Beheer.") + FC.Naam);

    FBalk = new TKvlFilterBalk(FLayout);
    FZoek = FBalk->Zoek(QStringLiteral("Zoeken"), QStringLiteral("Zoek in de lijst"), 200);
    QObject::connect(FZoek, &QLineEdit::textChanged, this, [this] { Vul(); });
    if (!FC.AlleenLezen) {
        if (FC.Nieuw)
            FBalk->Knop(QStringLiteral("Nieuw..."), 80, [this] { NieuwTik(); });
        FBalk->Knop(QStringLiteral("Wijzigen..."), 90, [this] { WijzigTik(); });
        // Switching active goes before deleting when the config allows both. WegTik tests
        // ZetActief first as well, so the caption and the action agree; change them together.
        if (FC.ZetActief)
            FBalk->Knop(QStringLiteral("Actief / inactief"), 120, [this] { WegTik(); });
        else if (FC.MagVerwijderen)
            FBalk->Knop(QStringLiteral("Verwijderen..."), 105, [this] { WegTik(); });
    }
    for (size_t i = 0; i < FC.Knoppen.size(); ++i) {
        const TBeheerKnop& k = FC.Knoppen[i];
        // The lambda keeps the index, not the reference k, and KnopTik looks the button up again.
        // A width of 0 or less falls back to 110.
        QPushButton* b = FBalk->Knop(k.Tekst, k.Breedte > 0 ? int(k.Breedte) : 110, [this, i] { KnopTik(int(i)); });
        b->setProperty("tag", int(i));
    }
    FLijstKnop = FBalk->Knop(QStringLiteral("Lijst  \u25BE"), 80, [this] { LijstTik(); });
    if (FC.IsActief) {
        FInactief = FBalk->Vink(FC.InactiefTekst.isEmpty() ? QStringLiteral("Ook inactieve") : FC.InactiefTekst,
                                false, 110);
        KvlZetMarges(FInactief, QMargins(0, 0, 14, 0));
        // Unlike the search, this fetches again, because Laad passes the state of the box on to
        // FC.Lijst.
        QObject::connect(FInactief, &QCheckBox::toggled, this, [this] { Laad(); });
    }

    FGrid = new TKvlGrid(FLayout, FC.Naam);
    for (const TBeheerVeld& v : FC.Velden) {
        // A width of 0 or less keeps a field out of the grid. MaakTeksten and KolomAantal use the
        // same test; if they differed, cells would land under the wrong header.
        if (v.Breedte <= 0)
            continue;
        TKvlKolSoort soort = TKvlKolSoort::ksTekst;
        if (v.Soort == TBeheerSoort::bsGetal || v.Soort == TBeheerSoort::bsDecimaal)
            soort = TKvlKolSoort::ksGetal;
        else if (v.Soort == TBeheerSoort::bsBedrag)
            soort = TKvlKolSoort::ksBedrag;
        else if (v.Soort == TBeheerSoort::bsDatum)
            soort = TKvlKolSoort::ksDatum;
        // The configured width is a minimum: the column grows when its header needs more room.
        qreal breedte = BeheerKolomBreedte(v.Breedte, v.Kop, FGrid->Kop()->fontMetrics());
        // A choice column shows each of its texts whole, in the cells' letter.
        if (v.Soort == TBeheerSoort::bsKeuze) {
            const QFontMetrics fm = FGrid->Grid()->fontMetrics();
            for (const QString& k : v.Keuzes)
                breedte = std::max<qreal>(breedte, fm.horizontalAdvance(k) + 10);
        }
        FGrid->Kolom(v.Kop, breedte, soort);
    }
    FGrid->ZetStrekKolom(FC.StrekKolom);
    // The grid only knows ids, so the object is looked up in FPerId; an id that is not there opens
    // nothing.
    FGrid->OnOpen = [this](int id) {
        const auto i = FPerId.find(id);
        if (i != FPerId.end())
            Bewerk(i->second, false);
    };
    if (FC.IsActief)
        FGrid->OnOpmaak = [this](int id, int, TKvlCelOpmaak& opmaak) {
            // The column number is ignored, so an inactive object gets the grey text colour in
            // whichever cell is asked for.
            const auto i = FPerId.find(id);
            if (i != FPerId.end() && !FC.IsActief(i->second))
                opmaak.Tekstkleur = kInactiefKleur;
        };
}

TFmxBeheer::~TFmxBeheer()
{
    // The widgets call back into this object: they go with it.
    delete FVenster.data();
    // The dialog was made on FForm and not inside this layout, so deleting the layout alone would
    // leave it behind with callbacks into a destroyed screen.
    delete FLayout.data();
}

int TFmxBeheer::KolomAantal() const
{
    int n = 0;
    // Counts the fields that get a grid column; the comparison adds 1 or 0.
    for (const TBeheerVeld& v : FC.Velden)
        n += v.Breedte > 0;
    return n;
}

// ---------- loading and filling ----------

void TFmxBeheer::Laad()
{
    // Everything derived from the previous load is dropped first, so that each way out of this
    // method shows a grid that matches FLijst. The references are fetched again when next needed.
    FLijst.clear();
    FTekstenGemaakt = false;
    FRefCache.clear();
    if (!Online()) {
        // Vul writes its own info line, so the message has to be set after it. The same goes for
        // the failure below.
        Vul();
        FGrid->ZetInfo(QStringLiteral("Dit onderdeel werkt alleen met verbinding."));
        return;
    }
    QString fout;
    try {
        if (FC.Lijst)
            FLijst = FC.Lijst(FInactief && FInactief->isChecked());
    } catch (const std::exception& e) {
        fout = GebruikersTekst(e);
    } catch (...) {
        fout = QStringLiteral("onbekende fout");
    }
    // Tests for null and not for empty: an exception whose text is empty but not null still counts
    // as a failure.
    if (!fout.isNull()) {
        FLijst.clear();
        Vul();
        FGrid->ZetInfo(QStringLiteral("Ophalen is niet gelukt: ") + fout);
        return;
    }
    Vul();
}

// Fills FIds and FCellen in the order of FLijst, and FPerId for the way back from an id to its
// object. When two objects have the same id, the last one stays in FPerId.
void TFmxBeheer::MaakTeksten()
{
    FPerId.clear();
    FIds.clear();
    FCellen.clear();
    FZoekRegels.clear();
    FIds.reserve(FLijst.size());
    FCellen.reserve(FLijst.size());
    for (const TBeheerObj& o : FLijst) {
        QStringList cellen;
        cellen.reserve(KolomAantal());
        for (size_t i = 0; i < FC.Velden.size(); ++i) {
            if (FC.Velden[i].Breedte <= 0)
                continue;
            cellen << CelTekst(int(i), o);
        }
        // Without IdVan each row gets id 0, which GekozenObject reads as nothing chosen.
        const int id = FC.IdVan ? FC.IdVan(o) : 0;
        FPerId[id] = o;
        FIds.push_back(id);
        FCellen.push_back(std::move(cellen));
    }
    FTekstenGemaakt = true;
}

// Joins the cells of a row into one lower-case text, with a space before each cell. A search
// therefore looks in all columns at once, and words with a space between them can match across two
// neighbouring columns.
void TFmxBeheer::MaakZoekRegels()
{
    // Made on the first search of a load: most loads are never searched.
    FZoekRegels.clear();
    FZoekRegels.reserve(FCellen.size());
    for (const QStringList& cellen : FCellen) {
        QString regel;
        for (const QString& c : cellen)
            regel += u' ' + c;
        FZoekRegels.push_back(regel.toLower());
    }
}

void TFmxBeheer::Vul()
{
    // A keystroke of the search only chooses among the texts of the load.
    if (!FTekstenGemaakt)
        MaakTeksten();
    FGrid->Leeg();
    FGrid->Reserveer(int(FLijst.size()));
    const QString zoek = FZoek->text().trimmed().toLower();
    // MaakTeksten empties the search lines, so a difference in size means they still have to be
    // made for this load. With an empty list both sizes are 0 and there is nothing to make.
    if (!zoek.isEmpty() && FZoekRegels.size() != FCellen.size())
        MaakZoekRegels();
    int aantal = 0;
    for (size_t i = 0; i < FLijst.size(); ++i) {
        // Case plays no part, since both sides were made lower case.
        if (!zoek.isEmpty() && !FZoekRegels[i].contains(zoek))
            continue;
        // The row gets its id along, through which a choice or a double click finds the object
        // again.
        FGrid->Rij(FIds[i], FCellen[i]);
        ++aantal;
    }
    FGrid->Klaar();
    QString info;
    // With a text of its own the list shows the count in front of it, as "1 regel. " or "3 regels.
    // ".
    if (!FC.Info.isEmpty())
        info = QStringLiteral("%1 %2. ").arg(aantal).arg(aantal == 1 ? QStringLiteral("regel") : QStringLiteral("regels")) +
               FC.Info;
    else if (FC.AlleenLezen)
        info = QStringLiteral("%1 regels.").arg(aantal);
    else
        info = QStringLiteral("%1 regels. Dubbelklik (of Enter) om te wijzigen.").arg(aantal);
    FGrid->ZetInfo(info);
}

// Fetches the references of a field at most once between two loads. A failed fetch is kept too, as
// an empty list, so it is not tried again for every cell. The result refers into FRefCache and is
// no longer valid after Laad clears it.
const std::vector<TBeheerRef>& TFmxBeheer::RefsVan(int veld)
{
    auto i = FRefCache.find(veld);
    if (i != FRefCache.end())
        return i->second;
    std::vector<TBeheerRef> refs;
    const TBeheerVeld& v = FC.Velden[size_t(veld)];
    if (v.Refs) {
        try {
            refs = v.Refs();
        } catch (...) {
            // A list that cannot be fetched offers no references.
            refs.clear();
        }
    }
    return FRefCache.emplace(veld, std::move(refs)).first->second;
}

QString TFmxBeheer::CelTekst(int veld, const TBeheerObj& o)
{
    const TBeheerVeld& v = FC.Velden[size_t(veld)];
    // A field's own Toon goes before everything else; the kinds below only matter for fields
    // without it.
    if (v.Toon)
        return v.Toon(o);
    if (!v.Lees)
        return {};
    QString w = v.Lees(o);
    int n = 0;
    switch (v.Soort) {
    case TBeheerSoort::bsMemo:
        return w.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    case TBeheerSoort::bsDecimaal:
        // Two decimals in the list, while the card shows up to four.
        return BeheerDecimaalTekst(BeheerGetal(w), 2);
    case TBeheerSoort::bsBedrag:
        return EuroTekst(BeheerBedrag(w));
    case TBeheerSoort::bsVink:
        return w == u"1" ? QStringLiteral("Ja") : QString();
    case TBeheerSoort::bsDatum:
        return DatumTekst(BeheerDatum(w));
    case TBeheerSoort::bsKeuze:
        // The stored value is a position in Keuzes. With three choices 0 to 2 give a text; 3, -1
        // or something that is not a number goes to OnbekendTekst, or to an empty cell.
        if (HeelGetal(w, n) && n >= 0 && n < v.Keuzes.size())
            return v.Keuzes[n];
        return v.OnbekendTekst ? v.OnbekendTekst(o) : QString();
    case TBeheerSoort::bsRef:
        // An id of 0 or lower means no reference, so the list of references is not even fetched.
        if (!HeelGetal(w, n) || n <= 0)
            return {};
        for (const TBeheerRef& r : RefsVan(veld))
            if (r.Id == n)
                return r.Naam;
        return {};
    default:
        return w;
    }
}

kvl::TSamenvoegTekst TFmxBeheer::SamenvoegTekst() const
{
    return {QStringLiteral("Deze ") + FC.Enkelvoud, {}};
}

// Makes the function that tells which fields clash when a save is merged. It holds this screen as
// well as the two objects, so it may only be called while the screen exists.
TBeheerObject::TBeschrijf TFmxBeheer::Beschrijf(const TBeheerObj& geladen, const TBeheerObj& eigen)
{
    // Told by the fields of the dialog, as its list shows them.
    return [this, geladen, eigen](const TBeheerObj& nu) {
        std::vector<kvl::TVerschil> uit;
        for (size_t i = 0; i < FC.Velden.size(); ++i) {
            const TBeheerVeld& v = FC.Velden[i];
            if (!v.Lees)
                continue;
            const QString g = v.Lees(geladen), n = v.Lees(nu), e = v.Lees(eigen);
            // Only a field that both sides changed, each to something else, is a clash. Loaded 10,
            // now 12 and own 15 is reported; loaded 10, now 12 and own 10 is not, nor is 12 on
            // both sides.
            if (n == g || e == g || e == n)
                continue;
            auto toon = [&](const TBeheerObj& o) {
                // The list leaves a box that is off empty; in a comparison it has to be named.
                if (v.Soort == TBeheerSoort::bsVink)
                    return v.Lees(o) == u"1" ? QStringLiteral("Ja") : QStringLiteral("Nee");
                const QString t = CelTekst(int(i), o);
                return t.isEmpty() ? QStringLiteral("(leeg)") : t;
            };
            uit.push_back({v.Kop, toon(geladen), toon(nu), toon(eigen)});
        }
        return uit;
    };
}

// Gives an empty object when no row is chosen or the id is unknown, so callers must test the
// result before using it.
TBeheerObj TFmxBeheer::GekozenObject() const
{
    const int id = FGrid->GekozenId();
    if (id == 0)
        return {};
    const auto i = FPerId.find(id);
    return i == FPerId.end() ? TBeheerObj() : i->second;
}

// ---------- the bar ----------

void TFmxBeheer::NieuwTik()
{
    if (!Online()) {
        KvlMelding(QStringLiteral("Dit kan alleen met verbinding."));
        return;
    }
    if (!FC.Nieuw)
        return;
    TBeheerObj nieuw;
    try {
        // Only makes the object in memory for the dialog; the post follows in MaakNieuw.
        // Exceptions other than EKvlFout pass through.
        nieuw = FC.Nieuw();
    } catch (const EKvlFout& e) {
        // A refusal of the list itself ("De vestiging is niet gevonden.").
        KvlMelding(GebruikersTekst(e));
        return;
    }
    Bewerk(nieuw, true);
}

void TFmxBeheer::WijzigTik()
{
    const TBeheerObj o = GekozenObject();
    if (!o) {
        KvlMelding(QStringLiteral("Kies eerst een ") + FC.Enkelvoud + QStringLiteral(" in de lijst."));
        return;
    }
    Bewerk(o, false);
}

void TFmxBeheer::WegTik()
{
    const TBeheerObj o = GekozenObject();
    if (!o) {
        KvlMelding(QStringLiteral("Kies eerst een ") + FC.Enkelvoud + QStringLiteral(" in de lijst."));
        return;
    }
    if (!Online()) {
        KvlMelding(QStringLiteral("Dit kan alleen met verbinding."));
        return;
    }
    if (FC.ZetActief) {
        // The new state is the opposite of the present one. Without IsActief the object counts as
        // inactive, so the question is then about making it active.
        const bool nieuw = !(FC.IsActief && FC.IsActief(o));
        const QString vraag = nieuw ? QStringLiteral("Weer actief maken?")
                                    : QStringLiteral("Inactief maken? Dan is deze ") + FC.Enkelvoud +
                                          QStringLiteral(" niet meer te kiezen; bestaande gegevens blijven bewaard.");
        // A sign-out while the question is open frees the screen.
        KvlVraag(vraag, [this, zelf = QPointer<TFmxBeheer>(this), o, nieuw] {
            // The pointer is tested before any member is used, as the screen may have gone while
            // the question was open.
            if (!zelf)
                return;
            try {
                // The copy must be made before ZetActief changes the object, or the merge would
                // see no difference between loaded and own.
                const TBeheerObj geladen = o->Kopie();
                FC.ZetActief(o, nieuw);
                o->PutSamengevoegd(*geladen, SamenvoegTekst(), Beschrijf(geladen, o)); // herhaalbaar: sets the active flag
            } catch (const std::exception& e) {
                KvlMelding(QStringLiteral("Opslaan is niet gelukt: ") + GebruikersTekst(e));
            }
            // Also after a failure: the flag was already changed in the list's own object, and
            // loading again brings back what is stored.
            if (zelf)
                Laad();
        });
        return;
    }
    KvlVraag(QStringLiteral("Deze ") + FC.Enkelvoud + QStringLiteral(" verwijderen?"), [this, zelf = QPointer<TFmxBeheer>(this), o] {
        if (!zelf)
            return;
        try {
            o->Delete(); // herhaalbaar: gone stays gone
        } catch (const std::exception& e) {
            KvlMelding(QStringLiteral("Verwijderen is niet gelukt (wordt hij nog gebruikt?): ") + GebruikersTekst(e));
        }
        if (zelf)
            Laad();
    });
}

void TFmxBeheer::KnopTik(int index)
{
    if (index < 0 || index >= int(FC.Knoppen.size()))
        return;
    const TBeheerKnop& k = FC.Knoppen[size_t(index)];
    // The action gets an empty object when no row is chosen and has to deal with that itself.
    if (k.Actie)
        k.Actie(GekozenObject());
}

void TFmxBeheer::LijstTik()
{
    KvlMenuBij(FLijstKnop, {QStringLiteral("Lijst afdrukken"), QStringLiteral("Exporteren naar Excel...")},
               [this](int keuze) {
                   // The numbers follow the order of the menu texts above; change the two
                   // together.
                   if (keuze == 0)
                       FGrid->DrukAf(FForm, FC.Titel, QString());
                   else if (keuze == 1)
                       FGrid->NaarExcel(FC.Titel + u' ' + Klok::Vandaag().toString(QStringLiteral("yyyy-MM-dd")));
               });
}

// ---------- the card dialog ----------

void TFmxBeheer::Bewerk(const TBeheerObj& o, bool nieuw)
{
    if (!o)
        return;
    auto d = std::make_shared<TDialoog>();
    d->Nieuw = nieuw;
    d->O = o;
    // Taken before any field is written. This untouched copy is the base against which
    // PutSamengevoegd and Beschrijf compare; a new object has none.
    if (!nieuw)
        d->Geladen = o->Kopie();
    d->Aanmaak = TSchrijfActie<TBeheerObj>(QStringLiteral("Deze ") + FC.Enkelvoud +
                                           QStringLiteral(" is misschien al opgeslagen. Toch nog een keer opslaan?"));
    const size_t n = FC.Velden.size();
    d->Controls.assign(n, nullptr);
    d->Oud.assign(n, QString());
    d->Behoud.assign(n, 0);
    d->KlantId.assign(n, 0);

    // The card's height follows its fields; the dialog caps it to the form.
    int hoogte = 46 + 50 + 16;
    // The start of 112 covers the fixed parts. A card with one memo and two text fields comes to
    // 112 + 108 + 2 * 58 = 336.
    for (const TBeheerVeld& v : FC.Velden) {
        if (!v.InVenster)
            continue;
        switch (v.Soort) {
        case TBeheerSoort::bsMemo: hoogte += 108; break;
        case TBeheerSoort::bsVink: hoogte += 32; break;
        case TBeheerSoort::bsKlant: hoogte += 56; break;
        default: hoogte += 58; break;
        }
        // One extra line of 16 is counted per full 70 characters: an explanation of 150 characters
        // adds 28 + 2 * 16 = 60.
        if (!v.Uitleg.isEmpty())
            hoogte += 28 + 16 * int(v.Uitleg.size() / 70);
    }
    const QString titel = (nieuw ? QStringLiteral("Nieuw: ") : QString()) + Hoofdletter(FC.Enkelvoud);
    auto* V = new TKvlVenster(FForm, titel, FC.VensterBreedte > 0 ? int(FC.VensterBreedte) : 600, hoogte);
    d->V = V;
    FVenster = V;
    FDialoog = d;

    for (size_t i = 0; i < n; ++i) {
        const TBeheerVeld& v = FC.Velden[i];
        if (!v.InVenster)
            continue;
        const QString w = v.Lees ? v.Lees(o) : QString();
        d->Oud[i] = w;
        const bool alleenLezen = v.AlleenLezen || FC.AlleenLezen;
        QWidget* c = nullptr;
        int getal = 0;
        switch (v.Soort) {
        case TBeheerSoort::bsMemo:
            c = V->Tekstvak(v.Kop, w, 80);
            break;
        case TBeheerSoort::bsDecimaal:
            // Four decimals, so that opening and saving does not cut a value back to the two of
            // the list: 0.1234 shows there as 0,12 and here as 0,1234.
            c = V->Invoer(v.Kop, w.isEmpty() ? QString() : BeheerDecimaalTekst(BeheerGetal(w), 4));
            break;
        case TBeheerSoort::bsBedrag:
            c = V->Invoer(v.Kop, w.isEmpty() ? QString() : BeheerBedragInvoerTekst(w));
            break;
        case TBeheerSoort::bsVink:
            c = V->Vink(v.Kop, w == u"1");
            break;
        case TBeheerSoort::bsDatum:
            c = V->Datum(v.Kop, BeheerDatum(w));
            break;
        case TBeheerSoort::bsKeuze: {
            // A stored text that is not a number counts as the first choice. A number outside the
            // choices, such as 7 with three of them, is marked to be kept.
            const int index = HeelGetal(w, getal) ? getal : 0;
            auto* cb = V->Keuze(v.Kop, v.Keuzes, index);
            d->Behoud[i] = index < 0 || index >= v.Keuzes.size();
            // Shown as what a save keeps: the stored value as it came.
            if (d->Behoud[i] && v.OnbekendTekst)
                cb->setPlaceholderText(v.OnbekendTekst(o));
            c = cb;
            break;
        }
        case TBeheerSoort::bsRef: {
            const std::vector<TBeheerRef>& refs = RefsVan(int(i));
            QStringList items{kGeen};
            int gekozen = 0;
            for (size_t r = 0; r < refs.size(); ++r) {
                items << refs[r].Naam;
                // The references start behind the "(geen)" item, so reference r is at position r +
                // 1.
                if (QString::number(refs[r].Id) == w)
                    gekozen = int(r) + 1;
            }
            // A positive id that is not among the offered references is kept; 0 or an unreadable
            // value simply shows "(geen)".
            d->Behoud[i] = gekozen == 0 && HeelGetal(w, getal) && getal > 0;
            if (d->Behoud[i]) {
                // Shown as what a save keeps: the stored reference by name.
                QString naam;
                // The name is only for show, so a failure to get it does not stop the dialog; the
                // item then reads "(inactief)".
                try {
                    naam = v.RefNaam ? v.RefNaam(o) : QString();
                } catch (const std::exception&) {
                }
                items << (naam.isEmpty() ? QStringLiteral("(inactief)") : naam + QStringLiteral(" (inactief)"));
                gekozen = int(items.size()) - 1;
            }
            c = V->Keuze(v.Kop, items, gekozen);
            break;
        }
        case TBeheerSoort::bsKlant: {
            QWidget* rij = V->Rij(50);
            auto* e = new QLineEdit(V->Inhoud()->Inhoud());
            e->setReadOnly(true);
            e->setText(v.Toon ? v.Toon(o) : QString());
            d->KlantId[i] = HeelGetal(w, getal) ? getal : 0;
            V->Kolom(rij, v.Kop, e, 360, false);
            auto* kies = new QPushButton(QStringLiteral("Kiezen..."), V->Inhoud()->Inhoud());
            V->Kolom(rij, QStringLiteral(" "), kies, 90, false);
            kies->setEnabled(!alleenLezen);
            // The customer screen may answer after the dialog was closed. The weak pointer and
            // Gesloten are tested before e is touched, because e goes with the window.
            std::weak_ptr<TDialoog> zwak = d;
            QObject::connect(kies, &QPushButton::clicked, e, [this, zwak, i, e] {
                KvlKiesKlant(FForm, true, [zwak, i, e](int id, const QString& naam) {
                    auto dd = zwak.lock();
                    if (!dd || dd->Gesloten)
                        return;
                    // An answer of 0 or lower clears the choice, both the id and the name shown.
                    dd->KlantId[i] = id > 0 ? id : 0;
                    e->setText(id > 0 ? naam : QString());
                });
            });
            c = e;
            break;
        }
        default:
            c = V->Invoer(v.Kop, w);
            break;
        }
        c->setObjectName(v.Kop);
        if (auto* e = qobject_cast<QLineEdit*>(c))
            KvlZetGetal(e, GetalSoort(v));
        if (alleenLezen)
            c->setEnabled(false);
        if (auto* cb = qobject_cast<QComboBox*>(c); cb && d->Behoud[i]) {
            // Kept while the stored value's own item is chosen again.
            std::weak_ptr<TDialoog> zwak = d;
            // The item selected now is the stored value's own. Choosing another lets Waarde read
            // the control, and coming back to it keeps the stored value again. Index -1 is no item
            // and never counts.
            QObject::connect(cb, &QComboBox::currentIndexChanged, cb, [zwak, i, eigen = cb->currentIndex()](int index) {
                if (auto dd = zwak.lock())
                    dd->Behoud[i] = index >= 0 && index == eigen;
            });
        }
        // Fields that are not in the dialog were skipped above and stay null; the save code uses
        // that to pass them over.
        d->Controls[i] = c;
        if (!v.Uitleg.isEmpty())
            V->Tekst(v.Uitleg, 0);
    }

    if (!FC.AlleenLezen) {
        V->Knop(QStringLiteral("Opslaan"), [this] { OpslaanTik(); }, true, true, 100);
        // This lambda holds the state by a strong pointer and so keeps it alive once Bewerk
        // returns. FDialoog and the other handlers only hold weak ones, so if this were weak too,
        // the save button would find nothing.
        V->Knop(QStringLiteral("Annuleren"), [d] { if (d->V) d->V->Sluit(); }, false, true, 100);
    } else {
        V->Knop(QStringLiteral("Sluiten"), [d] { if (d->V) d->V->Sluit(); }, false, true, 100);
    }
    // Esc, "Annuleren" and "Sluiten" all end here.
    std::weak_ptr<TDialoog> zwak = d;
    V->OnGesloten = [this, zwak] {
        if (auto dd = zwak.lock())
            NaSluiten(dd);
    };
    V->Toon();
}

void TFmxBeheer::OpslaanTik()
{
    if (auto d = FDialoog.lock())
        Opslaan(d);
}

void TFmxBeheer::NaSluiten(const std::shared_ptr<TDialoog>& d)
{
    // After a successful save Opslaan has already set Gesloten and loads the list itself, so the
    // close that follows must do nothing here.
    if (d->Gesloten)
        return;
    d->Gesloten = true;
    // A new object whose post went unanswered may be there after all: the
    // list shows what the server holds.
    const bool onzeker = d->Aanmaak.IetsOnzeker();
    if (d->Nieuw)
        d->O.reset();
    if (!d->Nieuw || onzeker)
        Laad();  // values a refused save wrote into the object disappear
}

// The fields that can be both read back and written from the dialog. Kenmerk calls Lees without a
// test and relies on this selection.
std::vector<size_t> TFmxBeheer::KenmerkVelden(const TDialoog& d) const
{
    std::vector<size_t> uit;
    for (size_t i = 0; i < FC.Velden.size(); ++i) {
        const TBeheerVeld& v = FC.Velden[i];
        if (d.Controls[i] && v.Lees && v.Schrijf && !v.AlleenLezen)
            uit.push_back(i);
    }
    return uit;
}

// The values come in the order of velden, so two results for the same selection can be compared
// item by item.
QStringList TFmxBeheer::Kenmerk(const std::vector<size_t>& velden, const TBeheerObj& o) const
{
    QStringList uit;
    for (size_t i : velden)
        uit << FC.Velden[i].Lees(o);
    return uit;
}

// Writes in the order of FC.Velden. When a Schrijf throws, the fields before it are already in the
// object. MaakNieuw also uses this with another target than the dialog's own object.
void TFmxBeheer::SchrijfVelden(const TDialoog& d, const TBeheerObj& doel) const
{
    for (size_t i = 0; i < FC.Velden.size(); ++i) {
        const TBeheerVeld& v = FC.Velden[i];
        if (!d.Controls[i] || v.AlleenLezen || FC.AlleenLezen || !v.Schrijf)
            continue;
        // An untouched memo leaves the stored text as it came.
        if (v.Soort == TBeheerSoort::bsMemo && !d.Behoud[i] &&
            KvlMemoToont(static_cast<QPlainTextEdit*>(d.Controls[i]), d.Oud[i]))
            continue;
        v.Schrijf(doel, Waarde(d, int(i)));
    }
}

// Turns a control back into the text form that Schrijf takes. The casts rely on Bewerk having made
// the matching control for each kind.
QString TFmxBeheer::Waarde(const TDialoog& d, int veld) const
{
    const TBeheerVeld& v = FC.Velden[size_t(veld)];
    QWidget* c = d.Controls[size_t(veld)];
    // Has to come before the switch: the item of a kept value has no matching place in the choices
    // or references.
    if (d.Behoud[size_t(veld)])
        return d.Oud[size_t(veld)];
    switch (v.Soort) {
    case TBeheerSoort::bsMemo:
        return KvlMemoTekst(static_cast<QPlainTextEdit*>(c), d.Oud[size_t(veld)]);
    case TBeheerSoort::bsGetal:
        return BeheerIntTekst(BeheerInt(static_cast<QLineEdit*>(c)->text()));
    case TBeheerSoort::bsDecimaal:
        // Opslaan has refused unreadable text before it writes, so the fallback to "0" serves a
        // field that was left empty. The amount below falls back in the same way.
        return BeheerDecimaalInvoer(static_cast<QLineEdit*>(c)->text()).value_or(QStringLiteral("0"));
    case TBeheerSoort::bsBedrag: {
        Currency bedrag;
        if (!LeesEuro(static_cast<QLineEdit*>(c)->text(), bedrag))
            bedrag = Currency();
        return BeheerBedragTekst(bedrag);
    }
    case TBeheerSoort::bsVink:
        return BeheerBoolTekst(static_cast<QCheckBox*>(c)->isChecked());
    case TBeheerSoort::bsDatum:
        return BeheerDatumTekst(KvlDatum(static_cast<QDateEdit*>(c)));
    case TBeheerSoort::bsKeuze:
        // A box without a selected item gives -1, which is stored as the first choice.
        return BeheerIntTekst(std::max(0, static_cast<QComboBox*>(c)->currentIndex()));
    case TBeheerSoort::bsRef: {
        const int pos = static_cast<QComboBox*>(c)->currentIndex();
        auto i = FRefCache.find(veld);
        // Position 0 is "(geen)". Position 3 stands for the third reference, index 2; a position
        // beyond the list gives no reference.
        if (pos <= 0 || i == FRefCache.end() || pos > int(i->second.size()))
            return QStringLiteral("0");
        return BeheerIntTekst(i->second[size_t(pos - 1)].Id);
    }
    case TBeheerSoort::bsKlant:
        return BeheerIntTekst(d.KlantId[size_t(veld)]);
    default:
        return static_cast<QLineEdit*>(c)->text().trimmed();
    }
}

void TFmxBeheer::MaakNieuw(const std::shared_ptr<TDialoog>& d)
{
    // What identifies the new object: the values typed into it. The ones
    // left empty may come back as a default and tell nothing.
    const std::vector<size_t> velden = KenmerkVelden(*d);
    const QStringList waarden = Kenmerk(velden, d->O);
    std::vector<std::pair<size_t, QString>> kenmerk;
    for (size_t k = 0; k < velden.size(); ++k)
        if (!waarden.at(qsizetype(k)).isEmpty())
            kenmerk.emplace_back(velden[k], waarden.at(qsizetype(k)));
    const TBeheerObj o = d->O;
    // Three steps are handed over: read the highest id before the post, do the post, and look for
    // what an earlier post made. That last step goes through the objects after the remembered id
    // and takes the first one whose typed values all match.
    const TBeheerObj gemaakt = d->Aanmaak.VoerMetVooraf(
        {}, [o] { return o->HoogsteId(); },
        [o] {
            o->Post();
            return o;
        },
        [this, o, kenmerk](int voor) -> std::optional<TBeheerObj> {
            for (const TBeheerObj& c : o->NaId(voor)) {
                const bool zelfde = std::all_of(kenmerk.begin(), kenmerk.end(), [&](const auto& w) {
                    return FC.Velden[w.first].Lees(c) == w.second;
                });
                if (zelfde)
                    return c;
            }
            return std::nullopt;
        });
    // Without such a look back the object itself was posted, and d->O is already the right one.
    if (!d->Aanmaak.Nagekeken())
        return;
    // Found what the lost post made; what was typed since goes over it.
    if (Kenmerk(velden, gemaakt) != waarden) {
        try {
            SchrijfVelden(*d, gemaakt);
            // The record exists by now, hence false. The found object is another one than d->O, so
            // it needs this preparation as well.
            if (FC.VoorOpslaan)
                FC.VoorOpslaan(gemaakt, false);
            // geen samenvoegen: what the lost post made was just read
            gemaakt->Put(); // herhaalbaar: puts what was typed over what the lost post made
        } catch (...) {
            // The next press reads the same object again and puts over it.
            if (const int id = FC.IdVan ? FC.IdVan(gemaakt) : 0; id > 0)
                d->Aanmaak.ZetOnzeker({}, [this, o, id]() -> std::optional<TBeheerObj> {
                    // Asking from id - 1 includes the object itself: for 41 the search starts
                    // after 40.
                    for (const TBeheerObj& c : o->NaId(id - 1))
                        if (FC.IdVan(c) == id)
                            return c;
                    return std::nullopt;
                });
            // Passed on so that Opslaan shows the message and leaves the dialog open for another
            // press.
            throw;
        }
    }
    // From here on the found object is the dialog's own, and Opslaan takes the id to select from
    // it.
    d->O = gemaakt;
}

void TFmxBeheer::Opslaan(const std::shared_ptr<TDialoog>& d)
{
    // Stops a press that arrives after the dialog was closed or its window destroyed.
    if (d->Gesloten || !d->V)
        return;
    const size_t n = FC.Velden.size();
    // 1. The typed texts, first failure only; the object stays untouched.
    for (size_t i = 0; i < n; ++i) {
        const TBeheerVeld& v = FC.Velden[i];
        QWidget* c = d->Controls[i];
        // The same conditions as in SchrijfVelden: a field that will not be written is not checked
        // either.
        if (!c || v.AlleenLezen || FC.AlleenLezen || !v.Schrijf)
            continue;
        QString fout;
        if (IsInvoerSoort(v.Soort))
            fout = BeheerControleerInvoer(v, static_cast<QLineEdit*>(c)->text());
        else if (v.Soort == TBeheerSoort::bsMemo && v.Verplicht &&
                 static_cast<QPlainTextEdit*>(c)->toPlainText().trimmed().isEmpty())
            fout = QStringLiteral("Vul ") + Aanhalen(v.Kop) + QStringLiteral(" in.");
        // The field's own check only sees input that passed the general one, in the form in which
        // it would be stored.
        if (fout.isEmpty() && v.Weigering) {
            try {
                fout = v.Weigering(Waarde(*d, int(i)));
            } catch (const std::exception& e) {
                fout = QStringLiteral("Opslaan is niet gelukt: ") + GebruikersTekst(e);
            }
        }
        if (!fout.isEmpty()) {
            KvlMelding(fout);
            return;
        }
    }
    // 2. Into the object. A writer may ask the server again (the client of
    // an incident): when that fails nothing is sent and the dialog stays;
    // what was written so far goes with the reload when it closes. Any
    // other exception of a writer is not ours to catch.
    try {
        SchrijfVelden(*d, d->O);
    } catch (const EKvlFout& e) {
        KvlMelding(QStringLiteral("Opslaan is niet gelukt: ") + GebruikersTekst(e));
        return;
    }
    // 3. The list's own checks.
    if (FC.Controle) {
        // The checks judge the complete object, so they can only run after the fields are written.
        // After a refusal the dialog stays open and the next press writes the fields again.
        const QString fout = FC.Controle(d->O);
        if (!fout.isEmpty()) {
            KvlMelding(fout);
            return;
        }
    }
    if (FC.VoorOpslaan)
        FC.VoorOpslaan(d->O, d->Nieuw);
    try {
        if (d->Nieuw)
            MaakNieuw(d);
        else
            // herhaalbaar: an existing record: puts it as shown over what the server holds now
            d->O->PutSamengevoegd(*d->Geladen, SamenvoegTekst(), Beschrijf(d->Geladen, d->O));
    } catch (const std::exception& e) {
        KvlMelding(QStringLiteral("Opslaan is niet gelukt: ") + GebruikersTekst(e));
        return;
    }
    // Only reached when the save succeeded, as every failure above returns.
    if (FC.NaOpslaan)
        FC.NaOpslaan(d->O);
    // Read before the object is released below. It stays 0 for an existing record, which is then
    // not selected again.
    const int id = d->Nieuw && FC.IdVan ? FC.IdVan(d->O) : 0;
    if (d->Nieuw)
        d->O.reset();
    // Must be set before Sluit, so that NaSluiten does not load the list a second time.
    d->Gesloten = true;
    if (d->V)
        d->V->Sluit();
    Laad();
    // Selecting has to wait until Laad has filled the grid, since the new row is not there before.
    if (id != 0)
        FGrid->Kies(id);
}
