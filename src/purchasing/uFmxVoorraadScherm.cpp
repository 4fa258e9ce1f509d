// The stock screen and its article card, count, stock per location and
// transfer.
#include "uFmxVoorraad.h"

#include "uClientSession.h"
#include "uKvlVeld.h"
#include "uRechten.h"
#include "uFout.h"
#include "uGebruikersTekst.h"
#include "uKvlEenMelding.h"
#include "uKlok.h"
#include "uKvlGrid.h"
#include "uKvlPdf.h"
#include "uKvlVenster.h"
#include "uNakijken.h"
#include "uVoorraadRegels.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <memory>

namespace {

const QString KiesArtikel = QStringLiteral("Kies eerst een artikel.");
// Starts with a full stop because VulArtikelen pastes it straight after the location text in the
// grid's info line.
const QString OnderTekst = QStringLiteral(". Klik op foto of doc om te openen; dubbelklik = wijzigen.");

// A kind the client does not know as it came, or "onbekend".
QString MutatieSoortTekst(const kvl::TEnumWaarde<TMutatieSoort>& s)
{
    // The index is checked on both sides before it reaches the name table, so a kind outside the
    // table falls through to EnumTekst instead of reading past the end.
    const int i = s.Index();
    return i >= 0 && i < int(MutatieSoortNamen.size()) ? QString::fromUtf16(MutatieSoortNamen[size_t(i)])
                                                       : kvl::EnumTekst(s);
}

} // namespace

// A thin bar that resizes the panel passed as onder. It only remembers the pointer and the panel
// height at the press; each move derives the new height from that pair, so rounding does not add
// up during a drag.
TKvlPaneelSplitser::TKvlPaneelSplitser(QWidget* ouder, QWidget* onder) : QWidget(ouder), FOnder(onder)
{
    setCursor(Qt::SizeVerCursor);
}

// Global coordinates are needed here: the bar itself moves while the panel is resized, so a
// position relative to the bar would shift under the pointer.
void TKvlPaneelSplitser::mousePressEvent(QMouseEvent* e)
{
    FStartY = e->globalPosition().y();
    FStartH = KvlHoogteVan(FOnder);
}

void TKvlPaneelSplitser::mouseMoveEvent(QMouseEvent* e)
{
    if (!(e->buttons() & Qt::LeftButton))
        return;
    // Leaves 160 pixels for what lies above the panel. The outer max keeps the upper bound at 80
    // or more, because std::clamp is undefined when its upper bound is below the lower one: a
    // parent 200 high gives 40, which becomes 80.
    const int max = std::max(80, parentWidget()->height() - 160);
    // Moving up makes the panel taller, hence the subtraction. Pressed at y 500 with height 210
    // and dragged to y 450: 210 - (450 - 500) = 260. In a parent 600 high the result stays between
    // 80 and 440.
    const int h = std::clamp(int(FStartH - (e->globalPosition().y() - FStartY)), 80, max);
    KvlZetHoogte(FOnder, h);
}

TFmxVoorraad::TFmxVoorraad(QObject* eigenaar, QWidget* vorm, QWidget* ouder)
    : TFmxVoorraadBasis(eigenaar, vorm, ouder), FForm(vorm)
{
    FLayout = KvlVulVlak(ouder);
    // A guarded pointer to the same widget as FLayout. If the parent widget destroys the layout
    // first, it becomes null and the delete in the destructor does nothing.
    FVlakWacht = FLayout;
    Bouw();
}

TFmxVoorraad::~TFmxVoorraad()
{
    // the controls call into this object: they go with it
    delete FVlakWacht.data();
}

// Asks the session on each call and stores nothing. Bouw uses the answer to decide which buttons
// exist, while the actions that change something ask again when they run.
bool TFmxVoorraad::MagBeheer() const
{
    return TClientSession::Instance().Mag(TRecht::rVoorraadBeheer);
}

// Builds the controls once, from the constructor, and connects them to the methods below. Combo
// and tick box handlers may already fire here; FilterWijzig and PeriodeWijzig ignore them until
// FGeladen is set by the first load. The two fill calls at the end therefore draw empty grids with
// their info texts.
void TFmxVoorraad::Bouw()
{
    // A role without stock management is not offered what it may not do.
    const bool mag = MagBeheer();
    auto* balk = new TKvlFilterBalk(FLayout);
    if (mag)
        balk->Knop(QStringLiteral("Nieuw artikel"), 100, [this] { NieuwArtikel(); });
    // Offered to every role: without the management right, Artikel opens the same card read-only.
    balk->Knop(QStringLiteral("Wijzigen..."), 85, [this] {
        if (const TProduct* p = GekozenProduct())
            Artikel(*p, false);
        else
            KvlMelding(KiesArtikel);
    });
    if (mag)
        balk->Knop(QStringLiteral("Telling..."), 80, [this] {
            if (const TProduct* p = GekozenProduct())
                Telling(*p);
            else
                KvlMelding(KiesArtikel);
        });
    FKnActies = balk->Knop(QStringLiteral("Acties \u25BE"), 80, [this] { ActiesTik(); });
    FKnLijst = balk->Knop(QStringLiteral("Lijst \u25BE"), 70, [this] { LijstTik(); }, true);

    auto* balk2 = new TKvlFilterBalk(FLayout);
    KvlZetMarges(balk2, QMargins(0, 1, 0, 0));
    FZoek = balk2->Zoek(QStringLiteral("Zoeken"), QStringLiteral("naam of barcode (scanner)"), 190);
    connect(FZoek, &QLineEdit::textChanged, this, [this] { FilterWijzig(FZoek); });
    // Routes key presses in the search box through eventFilter, which catches Enter for the
    // barcode lookup.
    FZoek->installEventFilter(this);
    FCbGroep = balk2->Keuze(QStringLiteral("Groep"), {QStringLiteral("Alle groepen")}, 150,
                            [this] { FilterWijzig(FCbGroep); });
    FCbLocatie = balk2->Keuze(QStringLiteral("Locatie"), {QStringLiteral("Alle locaties")}, 180,
                              [this] { FilterWijzig(FCbLocatie); });
    // Stays off until VulKeuzes has found at least two locations; with fewer there is nothing to
    // choose between.
    FCbLocatie->setEnabled(false);
    FVkInactief = balk2->Vink(QStringLiteral("Ook inactieve"), false, 110);
    connect(FVkInactief, &QCheckBox::toggled, this, [this] { FilterWijzig(FVkInactief); });
    // The last argument preselects index 1, one year. LaadArtikelen hands the index to
    // PeriodeStart, so the order of these texts carries meaning.
    FCbPeriode = balk2->Keuze(QStringLiteral("Mutaties"),
                              {QStringLiteral("3 maanden"), QStringLiteral("1 jaar"), QStringLiteral("2 jaar")}, 100,
                              [this] { PeriodeWijzig(); }, 1);

    auto* onder = new QWidget(FLayout);
    KvlDock(onder, KvlUitlijn::Onder, {}, -1, 210);
    TKvlDock::Van(onder);
    auto* splitser = new TKvlPaneelSplitser(FLayout, onder);
    KvlDock(splitser, KvlUitlijn::Onder, {}, -1, 5);

    using K = TKvlKolSoort;
    FGridMut = new TKvlGrid(onder, QStringLiteral("voorraad-mutaties"));
    FGridMut->setAccessibleName(QStringLiteral("Mutaties"));
    KvlDock(FGridMut, KvlUitlijn::Vullen);
    FGridMut->ZetStrekKolom(4);
    FGridMut->Kolom(QStringLiteral("Datum"), 130, K::ksDatum);
    FGridMut->Kolom(QStringLiteral("Soort"), 110, K::ksTekst);
    FGridMut->Kolom(QStringLiteral("Aantal"), 70, K::ksGetal);
    FGridMut->Kolom(QStringLiteral("Locatie"), 160, K::ksTekst);
    FGridMut->Kolom(QStringLiteral("Referentie"), 300, K::ksTekst);

    FGrid = new TKvlGrid(FLayout, QStringLiteral("voorraad"));
    FGrid->setAccessibleName(QStringLiteral("Artikelen"));
    KvlDock(FGrid, KvlUitlijn::Vullen);
    FGrid->ZetStrekKolom(0);
    // The column order is a contract: MaakRijTeksten and the totals row in VulArtikelen supply
    // thirteen cells in this order, and the handlers below use positions 7 (stock), 10 (photo) and
    // 11 (document) as bare numbers.
    FGrid->Kolom(QStringLiteral("Naam"), 240, K::ksTekst);
    FGrid->Kolom(QStringLiteral("Barcode"), 120, K::ksTekst);
    FGrid->Kolom(QStringLiteral("Groep"), 120, K::ksTekst);
    FGrid->Kolom(QStringLiteral("Soort"), 120, K::ksTekst);
    FGrid->Kolom(QStringLiteral("Inkoop"), 80, K::ksBedrag);
    FGrid->Kolom(QStringLiteral("Verkoop"), 80, K::ksBedrag);
    FGrid->Kolom(QStringLiteral("Btw %"), 55, K::ksGetal);
    FGrid->Kolom(QStringLiteral("Voorraad"), 75, K::ksGetal);
    FGrid->Kolom(QStringLiteral("Min."), 50, K::ksGetal);
    FGrid->Kolom(QStringLiteral("Waarde"), 85, K::ksBedrag);
    FGrid->Kolom(QStringLiteral("Foto"), 40, K::ksTekst);
    FGrid->Kolom(QStringLiteral("Info"), 40, K::ksTekst);
    FGrid->Kolom(QStringLiteral("Actief"), 50, K::ksTekst);
    FGrid->OnKies = [this](int) { VulMutaties(); };
    // The grid hands over the article id, not a row number, so the lookup still works when
    // filtering has changed the rows. An id that is no longer loaded is ignored.
    FGrid->OnOpen = [this](int id) {
        if (const TProduct* p = ProductMetId(id))
            Artikel(*p, false);
    };
    FGrid->OnKlik = [this](int id, int kolom) {
        const TProduct* p = ProductMetId(id);
        if (!p)
            return;
        // A click opens a file only when the article has one; an empty photo or document cell does
        // nothing instead of raising a message.
        if (kolom == 10 && p->FotoMimeType)
            Foto(*p, 0);
        else if (kolom == 11 && p->InfoBestandsnaam)
            Info(*p, 0);
    };
    FGrid->OnOpmaak = [this](int id, int kolom, TKvlCelOpmaak& o) {
        const TProduct* p = ProductMetId(id);
        if (!p)
            return;
        // Grey for inactive comes first, so an inactive article never turns red. For the others a
        // minimum of 5 with a stock of 3 colours the whole row red and makes column 7 bold; a
        // stock of exactly 5 stays normal, and a minimum of 0 switches the signal off.
        if (!p->Actief) {
            o.Tekstkleur = 0xFF909090;
        } else if (p->MinimumVoorraad > 0 && StandVan(*p) < p->MinimumVoorraad) {
            o.Tekstkleur = 0xFFC00000;
            o.Vet = kolom == 7;
        }
    };
    FGrid->OnRechtsKlik = [this](const QPoint& punt) {
        const TProduct* p = GekozenProduct();
        // The menu callback gets the id and not the pointer: a reload rebuilds FProducten, after
        // which a pointer into it would dangle. Actie looks the id up again and reports when it is
        // 0 or gone.
        const int id = p ? p->Id : 0;
        const QPointer<TFmxVoorraad> zelf(this);
        KvlMenu(FGrid, punt, ActieItems(), [zelf, id](int k) {
            if (zelf)
                zelf->Actie(k, id);
        });
    };
    VulArtikelen();
    VulMutaties();
}

// Enter in the search box is treated as the end of a barcode scan. Once the articles are loaded
// the key is consumed whether or not a barcode matched; before that ZoekToets returns false and
// the key goes on to the base class.
bool TFmxVoorraad::eventFilter(QObject* o, QEvent* e)
{
    if (o == FZoek && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && ZoekToets())
            return true;
    }
    return TFmxVoorraadBasis::eventFilter(o, e);
}

// Offline it returns at once and leaves what is on screen. The choice lists are refreshed before
// the articles, because LaadArtikelen reads the chosen location and period from the combo boxes.
void TFmxVoorraad::Laad()
{
    if (!IsOnline())
        return;
    VulKeuzes();
    const TProduct* p = GekozenProduct();
    LaadArtikelen(p ? p->Id : 0);
}

// Refills the group and location lists while trying to keep the user's choice. A failed read is
// not reported: the list is emptied and the combo box falls back to its fixed entries.
void TFmxVoorraad::VulKeuzes()
{
    FStil = true;
    // Clears FStil on every way out, including an exception. Without that reset FilterWijzig and
    // PeriodeWijzig would stay deaf for good; without FStil itself, each clear and addItem below
    // could trigger a refill halfway.
    struct Los {
        bool& b;
        ~Los() { b = false; }
    } los{FStil};
    const QString groepWas = FCbGroep->currentText();
    try {
        FGroepen = TVoorraadData::Groepen();
    } catch (...) {
        FGroepen.clear();
    }
    FCbGroep->clear();
    FCbGroep->addItem(QStringLiteral("Alle groepen"));
    FCbGroep->addItem(QStringLiteral("(zonder groep)"));
    for (const TRefRec& g : FGroepen)
        FCbGroep->addItem(g.Naam);
    // The group is restored by its text, which also works for the fixed entries. A group that has
    // been renamed or removed falls back to index 0, all groups.
    const int gi = FCbGroep->findText(groepWas, Qt::MatchExactly);
    FCbGroep->setCurrentIndex(gi >= 0 ? gi : 0);

    // Must be read before FLocaties is replaced: GekozenLocatie translates the combo index through
    // that vector, and the old index against the new list could point to another location.
    const int locWas = GekozenLocatie();
    try {
        FLocaties = TVoorraadData::Locaties(true);
    } catch (...) {
        FLocaties.clear();
    }
    FCbLocatie->clear();
    FCbLocatie->addItem(QStringLiteral("Alle locaties"));
    int kies = 0;
    for (size_t i = 0; i < FLocaties.size(); ++i) {
        FCbLocatie->addItem(FLocaties[i].Omschrijving());
        // Restored by id, so a renamed location stays chosen. The extra one skips "Alle locaties":
        // the location at position 2 of the vector sits at combo index 3.
        if (locWas != 0 && FLocaties[i].Id == locWas)
            kies = int(i) + 1;
    }
    FCbLocatie->setCurrentIndex(kies);
    FCbLocatie->setEnabled(FLocaties.size() >= 2);
}

// Returns the id of the chosen location, or 0 for "Alle locaties" and for an index outside the
// list. Callers use 0 as the sign that no location is chosen.
int TFmxVoorraad::GekozenLocatie() const
{
    const int i = FCbLocatie->currentIndex() - 1;
    return i >= 0 && i < int(FLocaties.size()) ? FLocaties[size_t(i)].Id : 0;
}

// Fetches the stock per article for the chosen location into FStand. It must run whenever the
// location or the articles change, and VulArtikelen must follow it to show the result.
void TFmxVoorraad::LaadStand()
{
    FStand.clear();
    // Emptying the row texts is what invalidates the cache: VulArtikelen rebuilds them when their
    // number differs from that of the articles. This happens before the early return, since going
    // back to all locations changes the stock figures too.
    FRijTeksten.clear();
    const int loc = GekozenLocatie();
    if (loc == 0)
        return;
    try {
        for (const TStandRec& s : TVoorraadData::Standen(0, loc, 0))
            FStand.insert(s.ProductId, s.Aantal);
    } catch (const std::exception& e) {
        KvlMelding(QStringLiteral("Voorraad per locatie ophalen mislukt: ") + GebruikersTekst(e));
    }
}

int TFmxVoorraad::StandVan(const TProduct& p) const
{
    return ::StandVan(p, GekozenLocatie() != 0, FStand);
}

// Reloads everything the two grids show and then selects the given article again; 0 selects
// nothing. Dialogs call it after a successful save, so the lists always come from a fresh read and
// not from values patched in place. Pointers to articles obtained earlier are invalid after this
// call.
void TFmxVoorraad::LaadArtikelen(int id)
{
    // With a location chosen this is two loads: one message for both.
    TKvlEenMelding eenMelding;
    // The derived containers are emptied together with the data: FPerId and FMutPerProduct hold
    // positions in FProducten and FMutaties, and FSleutels runs parallel to FProducten.
    FProducten.clear();
    FMutaties.clear();
    FMutPerProduct.clear();
    FPerId.clear();
    FSleutels.clear();
    const QDate start = PeriodeStart(Klok::Vandaag(), FCbPeriode->currentIndex());
    try {
        // The order matters on failure: if only the movements cannot be read, the articles already
        // assigned stay and are shown with an empty movements grid.
        FProducten = TVoorraadData::Producten();
        FMutaties = TVoorraadData::Mutaties(start);
    } catch (const std::exception& e) {
        KvlMelding(QStringLiteral("Artikelen ophalen mislukt: ") + GebruikersTekst(e));
    }
    // Set after a failed read as well, so the filters respond and changing the period can start a
    // new attempt.
    FGeladen = true;
    FSleutels.reserve(FProducten.size());
    for (size_t i = 0; i < FProducten.size(); ++i) {
        FPerId.insert(FProducten[i].Id, int(i));
        FSleutels.push_back(ArtikelSleutel(FProducten[i]));
    }
    for (size_t i = 0; i < FMutaties.size(); ++i)
        FMutPerProduct[FMutaties[i].Product.Id()].push_back(int(i));
    // Comes before VulArtikelen because it supplies the location stock and drops the cached row
    // texts that the fill depends on.
    LaadStand();
    VulArtikelen();
    if (id > 0)
        FGrid->Kies(id);
    // Follows the selection, since VulMutaties takes its article from the row chosen in the grid.
    VulMutaties();
}

// Tests a single article against the current filter controls, with the search text as typed.
// VulArtikelen does not use this method for its loop: it prepares the filter and the search text
// once and passes the stored key of each article.
bool TFmxVoorraad::ArtikelPast(const TProduct& p) const
{
    TArtikelFilter f;
    f.OokInactief = FVkInactief->isChecked();
    f.GroepIndex = std::max(0, FCbGroep->currentIndex());
    f.GroepTekst = FCbGroep->currentText();
    f.Zoek = FZoek->text();
    return ::ArtikelPast(p, f);
}

// Formats each article once, so typing in the search box only filters and does not format again.
// FStanden and FRijTeksten stay parallel to FProducten, whatever the filter hides.
void TFmxVoorraad::MaakRijTeksten()
{
    FRijTeksten.clear();
    FStanden.clear();
    FRijTeksten.reserve(FProducten.size());
    FStanden.reserve(FProducten.size());
    for (const TProduct& p : FProducten) {
        const int stand = StandVan(p);
        const int soort = p.ArtikelSoort;
        FStanden.push_back(stand);
        // The cells follow the column order set up in Bouw. A kind outside 0 to 2 gives an empty
        // cell, and a group that was not loaded along with the article does too.
        FRijTeksten.push_back({p.Naam, p.Barcode.value_or(QString()),
                               p.Groep.IsGeladen() ? p.Groep.Waarde().Naam : QString(),
                               soort >= 0 && soort <= 2 ? QString::fromUtf16(ArtikelSoortNamen[size_t(soort)]) : QString(),
                               EuroTekst(p.Inkoopprijs), EuroTekst(p.Verkoopprijs), VoorraadPercentageTekst(p.BtwPercentage),
                               QString::number(stand), QString::number(p.MinimumVoorraad),
                               EuroTekst(p.Inkoopprijs * stand), p.FotoMimeType ? QStringLiteral("foto") : QString(),
                               p.InfoBestandsnaam ? QStringLiteral("doc") : QString(),
                               p.Actief ? QStringLiteral("ja") : QStringLiteral("nee")});
    }
}

// Fills the article grid with the rows that pass the filter and totals only those rows. It reads
// nothing from the server, so it can run on every keystroke.
void TFmxVoorraad::VulArtikelen()
{
    if (FRijTeksten.size() != FProducten.size())
        MaakRijTeksten();
    FGrid->Leeg();
    int rijen = 0;
    qint64 stuks = 0;
    Currency waarde;
    const bool metLoc = GekozenLocatie() != 0;
    TArtikelFilter f;
    f.OokInactief = FVkInactief->isChecked();
    f.GroepIndex = std::max(0, FCbGroep->currentIndex());
    f.GroepTekst = FCbGroep->currentText();
    // Trimmed and lowered once, outside the loop, and compared with the keys in FSleutels. This
    // text is passed separately, which is why f.Zoek is left unset.
    const QString zoek = FZoek->text().trimmed().toLower();
    for (size_t i = 0; i < FProducten.size(); ++i) {
        const TProduct& p = FProducten[i];
        if (!::ArtikelPast(p, FSleutels[i], f, zoek))
            continue;
        const int stand = FStanden[i];
        FGrid->Rij(p.Id, FRijTeksten[i]);
        ++rijen;
        stuks += stand;
        // Value at purchase price: 4 pieces at 2.50 add 10.00. The sum uses the same stock figure
        // as the row, so with a location chosen it is the value at that location.
        waarde = waarde + p.Inkoopprijs * stand;
    }
    FGrid->Totaal({QStringLiteral("%1 artikelen").arg(rijen), {}, {}, {}, {}, {}, {}, QString::number(stuks), {},
                   EuroTekst(waarde), {}, {}, {}});
    FGrid->Klaar();
    FGrid->ZetInfo(metLoc ? QStringLiteral("Voorraad op ") + FCbLocatie->currentText() + OnderTekst
                          : QStringLiteral("Voorraad over alle locaties") + OnderTekst);
}

// Shows the movements of the selected article from the positions LaadArtikelen collected, without
// a new read. Only movements within the chosen period were loaded, which is why the info line
// names that period.
void TFmxVoorraad::VulMutaties()
{
    FGridMut->Leeg();
    const TProduct* p = GekozenProduct();
    if (p) {
        for (int i : FMutPerProduct.value(p->Id)) {
            const TVoorraadMutatie& m = FMutaties[size_t(i)];
            FGridMut->Rij(m.Id, {m.Datum.toString(QStringLiteral("dd-MM-yyyy HH:mm")), MutatieSoortTekst(m.Soort),
                                 QString::number(m.Aantal),
                                 m.Locatie.IsGeladen() ? m.Locatie.Waarde().Naam : QString(),
                                 m.Referentie.value_or(QString())});
        }
    }
    FGridMut->Klaar();
    FGridMut->ZetInfo(p ? QStringLiteral("Mutaties van ") + p->Naam + QStringLiteral(" (") + FCbPeriode->currentText() +
                              u')'
                        : QStringLiteral("Kies een artikel om de mutaties te zien."));
}

// Returns a pointer into FProducten, or null for an unknown id, including the 0 used for "no
// selection". It is valid only until the next LaadArtikelen; anything that outlives a reload must
// copy the article or keep its id.
const TProduct* TFmxVoorraad::ProductMetId(int id) const
{
    const auto it = FPerId.constFind(id);
    return it == FPerId.constEnd() ? nullptr : &FProducten[size_t(*it)];
}

const TProduct* TFmxVoorraad::GekozenProduct() const
{
    return ProductMetId(FGrid->GekozenId());
}

// Common handler of the search box, group, location and inactive filters. Only another location
// needs a read from the server; the others work on what is loaded. The movements are refreshed as
// well, because refilling the grid can change the selection.
void TFmxVoorraad::FilterWijzig(QObject* bron)
{
    if (FStil || !FGeladen)
        return;
    if (bron == FCbLocatie)
        LaadStand();
    VulArtikelen();
    VulMutaties();
}

// Another period needs a full reload, since movements are fetched only from the start date on. The
// selected article is remembered by id across it.
void TFmxVoorraad::PeriodeWijzig()
{
    if (FStil || !FGeladen)
        return;
    const TProduct* p = GekozenProduct();
    LaadArtikelen(p ? p->Id : 0);
}

// Looks up the typed or scanned text as a whole barcode, ignoring case, among all loaded articles,
// also those the filters hide. If several share the barcode, the last one loaded wins. Returns
// true when the key has been handled, even without a match.
bool TFmxVoorraad::ZoekToets()
{
    if (!FGeladen)
        return false;
    const QString code = FZoek->text().trimmed();
    int gevonden = 0;
    for (const TProduct& p : FProducten)
        if (p.Barcode && !code.isEmpty() && p.Barcode->compare(code, Qt::CaseInsensitive) == 0)
            gevonden = p.Id;
    if (gevonden > 0) {
        {
            // Keeps the clearing from running FilterWijzig, because the grid is filled explicitly
            // below. The empty box is also ready for the next scan.
            const QSignalBlocker stil(FZoek);
            FZoek->clear();
        }
        VulArtikelen();
        FGrid->Kies(gevonden);
        VulMutaties();
    }
    return true;
}

// Opens the card on a blank article that starts active and at 21 percent VAT. The right is checked
// here too, so the method does not depend on the button being hidden.
void TFmxVoorraad::NieuwArtikel()
{
    if (!MagBeheer()) {
        KvlMelding(RechtVoorraadBeheerNodig);
        return;
    }
    TProduct p;
    p.Actief = true;
    p.BtwPercentage = 21;
    Artikel(p, true);
}

// The position in this list is the number Actie receives, and headings and separators count: "Foto
// openen" is 6 because 4 is a line and 5 a heading. Inserting or moving an entry means changing
// the switch in Actie and the greyed positions below. The optional entry stands last, at 18, so
// leaving it out shifts nothing.
TKvlMenuItems TFmxVoorraad::ActieItems() const
{
    QStringList items{QStringLiteral("!Artikel"),
                      QStringLiteral("Wijzigen..."),
                      QStringLiteral("Telling..."),
                      QStringLiteral("Kopi\u00EBren als nieuw artikel"),
                      QStringLiteral("-"),
                      QStringLiteral("!Foto"),
                      QStringLiteral("Foto openen"),
                      QStringLiteral("Foto kiezen..."),
                      QStringLiteral("Foto verwijderen"),
                      QStringLiteral("-"),
                      QStringLiteral("!Informatiedocument"),
                      QStringLiteral("Document openen"),
                      QStringLiteral("Document kiezen..."),
                      QStringLiteral("Document verwijderen"),
                      QStringLiteral("-"),
                      QStringLiteral("!Locaties"),
                      QStringLiteral("Voorraad per locatie..."),
                      QStringLiteral("Overboeken...")};
    if (OnLocaties)
        items << QStringLiteral("Locaties beheren...");
    // Shown, greyed: what changes stock, the article or its files.
    if (!MagBeheer())
        for (int i : {2, 3, 7, 8, 12, 13, 17})
            items[i].prepend(u'!');
    return TKvlMenuItems(items.cbegin(), items.cend());
}

void TFmxVoorraad::ActiesTik()
{
    const TProduct* p = GekozenProduct();
    const int id = p ? p->Id : 0;
    const QPointer<TFmxVoorraad> zelf(this);
    KvlMenuBij(FKnActies, ActieItems(), [zelf, id](int k) {
        if (zelf)
            zelf->Actie(k, id);
    });
}

// Carries out an entry of ActieItems for the article that was selected when the menu opened.
// Managing locations is handled first, because it needs no article.
void TFmxVoorraad::Actie(int index, int productId)
{
    if (index == 18) {
        if (OnLocaties)
            OnLocaties();
        return;
    }
    const TProduct* p = ProductMetId(productId);
    if (!p) {
        KvlMelding(KiesArtikel);
        return;
    }
    // A copy, because the dialogs and reloads started from here can replace FProducten while the
    // article is still being used.
    const TProduct kopie = *p;
    switch (index) {
    case 1: Artikel(kopie, false); break;
    case 2: Telling(kopie); break;
    case 3:
        if (!MagBeheer()) {
            KvlMelding(RechtVoorraadBeheerNodig);
            return;
        }
        Artikel(KopieVan(kopie), true);
        break;
    case 6: Foto(kopie, 0); break;
    case 7: Foto(kopie, 1); break;
    case 8: Foto(kopie, 2); break;
    case 11: Info(kopie, 0); break;
    case 12: Info(kopie, 1); break;
    case 13: Info(kopie, 2); break;
    case 16: PerLocatie(kopie); break;
    case 17: Overboeken(kopie, 0); break;
    default: break;
    }
}

// The numbers are positions in the menu with the separator counted, so Excel export starts at 3.
// The exceptions are caught inside the callback, since it runs after this method may have
// returned.
void TFmxVoorraad::LijstTik()
{
    const QPointer<TFmxVoorraad> zelf(this);
    KvlMenuBij(FKnLijst,
               {QStringLiteral("Lijst afdrukken"), QStringLiteral("Mutaties afdrukken"), QStringLiteral("-"),
                QStringLiteral("Lijst naar Excel..."), QStringLiteral("Mutaties naar Excel...")},
               [zelf](int k) {
                   if (!zelf)
                       return;
                   try {
                       const QString vandaag = DatumTekst(Klok::Vandaag());
                       if (k == 0)
                           zelf->FGrid->DrukAf(zelf->FForm, QStringLiteral("Artikelen en voorraad"),
                                               zelf->FCbLocatie->currentText() + QStringLiteral(" \u00B7 ") + vandaag);
                       else if (k == 1)
                           zelf->FGridMut->DrukAf(zelf->FForm, QStringLiteral("Voorraadmutaties"), vandaag);
                       else if (k == 3)
                           zelf->FGrid->NaarExcel(QStringLiteral("Voorraad"));
                       else if (k == 4)
                           zelf->FGridMut->NaarExcel(QStringLiteral("Voorraadmutaties"));
                   } catch (const std::exception& e) {
                       KvlMelding(GebruikersTekst(e));
                   }
               });
}

// ---- article card ----

void TFmxVoorraad::Artikel(const TProduct& bron, bool nieuw)
{
    const bool mag = MagBeheer();
    // the card edits a copy: the list changes only through the reload
    auto P = std::make_shared<TProduct>(bron);
    // The stored group id is kept apart from its position in the list, because a group that is no
    // longer offered has no position and shows as "(geen groep)".
    const int groepWas = P->Groep.Heeft() ? P->Groep.Id() : 0;
    std::vector<double> tarieven;
    try {
        tarieven = TVoorraadData::BtwTarieven();
    } catch (...) {
        tarieven = {0, 9, 21};
    }
    const TBtwKeuze btw = BtwKeuzes(tarieven, P->BtwPercentage);

    auto* V = new TKvlVenster(FForm, nieuw ? QStringLiteral("Nieuw artikel") : QStringLiteral("Artikel - ") + P->Naam,
                              640, 0);
    auto* edNaam = V->Invoer(QStringLiteral("Naam"), P->Naam);
    QWidget* rij = V->Rij(50);
    auto* edBarcode = V->Invoer(QStringLiteral("Barcode / EAN"), P->Barcode.value_or(QString()), rij, 220);
    QStringList soorten;
    for (const char16_t* s : ArtikelSoortNamen)
        soorten << QString::fromUtf16(s);
    auto* cbSoort = V->Keuze(QStringLiteral("Soort"), soorten, std::clamp(P->ArtikelSoort, 0, 2), rij, 0);
    QStringList groepen{QStringLiteral("(geen groep)")};
    int groepIndex = 0;
    for (size_t i = 0; i < FGroepen.size(); ++i) {
        groepen << FGroepen[i].Naam;
        if (groepWas != 0 && FGroepen[i].Id == groepWas)
            groepIndex = int(i) + 1;
    }
    auto* cbGroep = V->Keuze(QStringLiteral("Artikelgroep"), groepen, groepIndex);
    QWidget* rij2 = V->Rij(50);
    auto* edInkoop = V->Getal(QStringLiteral("Inkoopprijs (excl. btw)"), BedragInvoerTekst(P->Inkoopprijs), TKvlGetal::Bedrag, rij2, 180);
    auto* edVerkoop =
        V->Getal(QStringLiteral("Verkoopprijs (incl. btw)"), BedragInvoerTekst(P->Verkoopprijs), TKvlGetal::Bedrag, rij2, 180);
    auto* cbBtw = V->Keuze(QStringLiteral("Btw"), btw.Teksten, btw.Index, rij2, 0);
    QStringList aftrek;
    for (const char16_t* s : AftrekTypeNamenVoorraad)
        aftrek << QString::fromUtf16(s);
    // A value this client does not know shows as it came and stays unless chosen.
    auto* cbAftrek = V->Keuze(QStringLiteral("Btw-behandeling inkoop"), aftrek, P->AftrekType.Index());
    cbAftrek->setPlaceholderText(kvl::EnumTekst(P->AftrekType));
    auto* edMin = V->Getal(QStringLiteral("Minimumvoorraad"), QString::number(P->MinimumVoorraad), TKvlGetal::Aantal);
    auto* vkActief = V->Vink(QStringLiteral("Actief"), P->Actief);
    auto* memOms = V->Tekstvak(QStringLiteral("Omschrijving (samenstelling, gebruik, advies)"),
                               P->Omschrijving.value_or(QString()), 90);
    if (!nieuw)
        V->Tekst(QStringLiteral("Voorraad: %1 stuks (wijzigen met Telling...). Foto en informatiedocument: menu Acties.")
                     .arg(P->Voorraad));

    if (!mag) {
        // looking only: every field read-only, one way out
        for (QLineEdit* e : {edNaam, edBarcode, edInkoop, edVerkoop, edMin})
            e->setReadOnly(true);
        for (QComboBox* c : {cbSoort, cbGroep, cbBtw, cbAftrek})
            c->setEnabled(false);
        vkActief->setEnabled(false);
        memOms->setReadOnly(true);
        V->Knop(QStringLiteral("Sluiten"), [V] { V->Sluit(); }, true, true, 110);
        V->Toon();
        return;
    }

    const QPointer<TFmxVoorraad> zelf(this);
    const QPointer<TKvlVenster> venster(V);
    V->Knop(QStringLiteral("Opslaan"), [=] {
        // The handler holds raw pointers to the fields, which live in the window, so it may touch
        // them only while both the screen and the window still exist.
        if (!zelf || !venster)
            return;
        const QString naam = edNaam->text().trimmed();
        if (naam.isEmpty()) {
            KvlMelding(QStringLiteral("Naam is verplicht."));
            return;
        }
        // Starts from the stored article so that whatever the card does not show is kept; the
        // fields are then laid over it. P keeps its old values, so a failed save can simply be
        // tried again.
        TProduct w = *P;
        w.Naam = naam;
        const QString bc = edBarcode->text().trimmed();
        w.Barcode = bc.isEmpty() ? std::nullopt : std::optional<QString>(bc);
        w.ArtikelSoort = std::max(0, cbSoort->currentIndex());
        w.Inkoopprijs = LeesBedragOfNul(edInkoop->text());
        w.Verkoopprijs = LeesBedragOfNul(edVerkoop->text());
        const int bi = cbBtw->currentIndex();
        // Without a valid choice the rate already in the article stays, so an empty combo box
        // cannot turn it into 0.
        if (bi >= 0 && bi < int(btw.Tarieven.size()))
            w.BtwPercentage = btw.Tarieven[size_t(bi)];
        w.AftrekType.ZetIndex(cbAftrek->currentIndex());
        w.MinimumVoorraad = LeesGetal(edMin->text(), 0);
        w.Actief = vkActief->isChecked();
        w.Omschrijving = KvlMemoNullTekst(memOms, P->Omschrijving, KvlMemoSchoon::Staart);
        // A new article is created without a group, which matters for a copy that brought one
        // along. The chosen group is set in a separate call once the article has an id.
        if (nieuw)
            w.Groep.Wis();
        try {
            // The second condition separates creating from a repeated press. If the article was
            // made but a later step in this block failed, P already has its id and the next press
            // updates that article instead of making a second one.
            if (nieuw && P->Id == 0) {
                // After a lost answer the products above the highest id
                // the screen loaded show by name, barcode and prices whether
                // it made the article; then this save puts the values as
                // they are now over it. Once made, the card edits that
                // article.
                int voor = 0;
                // With loaded ids up to 120, only products from 121 on are considered in the
                // check. An older article with the same name, barcode and prices is therefore not
                // mistaken for the new one.
                for (const TProduct& p : zelf->FProducten)
                    voor = std::max(voor, p.Id);
                // Copied out of w because the check works on its own values, while the create step
                // changes w through the reference.
                const std::optional<QString> barcode = w.Barcode;
                const Currency inkoop = w.Inkoopprijs;
                const Currency verkoop = w.Verkoopprijs;
                w.Id = zelf->FNieuwArtikel.Voer(
                    naam,
                    [&w] {
                        TVoorraadData::Bewaar(w, true);
                        return w.Id;
                    },
                    [voor, naam, barcode, inkoop, verkoop] {
                        return EersteNaId<TProduct>(voor, [&](const TProduct& p) {
                            return p.Naam == naam && p.Barcode == barcode && p.Inkoopprijs == inkoop &&
                                   p.Verkoopprijs == verkoop;
                        });
                    });
                // Stored before the follow-up save, so that a failure there does not lose the id.
                P->Id = w.Id;
                // When the article was found by the check and not made by this press, the fields
                // may have been changed since the first attempt; this puts the current values over
                // it.
                if (zelf->FNieuwArtikel.Nagekeken())
                    TVoorraadData::Bewaar(w, false); // herhaalbaar: an existing article: only its fields are put
            } else {
                // herhaalbaar: an existing article: only its fields are put
                TVoorraadData::Bewaar(w, false, P.get());
            }
        } catch (const std::exception& e) {
            KvlMelding(QStringLiteral("Opslaan mislukt: ") + GebruikersTekst(e));
            // The window stays open after a failure, so nothing typed is lost and the user can
            // press again.
            return;
        }
        const int gi = cbGroep->currentIndex();
        // Combo index 3 belongs to FGroepen[2], as index 0 is "(geen groep)". An index outside the
        // list counts as no group.
        const int groep = gi <= 0 || gi > int(zelf->FGroepen.size()) ? 0 : zelf->FGroepen[size_t(gi - 1)].Id;
        // only a choice the user changed goes out: an unchanged save keeps a
        // group that is no longer offered
        const bool gewijzigd = gi != groepIndex;
        // A new article sends a group only when one was chosen. For an existing one, say with
        // stored group 7 that is no longer offered, the combo box opens at index 0 and an
        // untouched save finds 0 equal to groepIndex and sends nothing. Deliberately going from an
        // offered group to "(geen groep)" sends 0.
        if ((nieuw && groep > 0) || (!nieuw && gewijzigd && groep != groepWas)) {
            try {
                TVoorraadData::WijzigVeld(w.Id, QStringLiteral("GroepId"), QString::number(groep));
            } catch (const std::exception& e) {
                // The article itself is stored by now, so this is only reported; the window still
                // closes and the list reloads.
                KvlMelding(QStringLiteral("Het artikel is opgeslagen, maar de artikelgroep niet: ") + GebruikersTekst(e));
            }
        }
        const int id = w.Id;
        venster->Sluit();
        if (zelf)
            zelf->LaadArtikelen(id);
    }, true, true, 110);
    V->Knop(QStringLiteral("Annuleren"), [V] { V->Sluit(); }, false, true, 110);
    V->Toon();
    edNaam->setFocus();
}

// ---- count ----

void TFmxVoorraad::Telling(const TProduct& p)
{
    if (!MagBeheer()) {
        KvlMelding(RechtVoorraadBeheerNodig);
        return;
    }
    // The window keeps its own copy: its combo index refers to this list, and a refresh of the
    // screen may replace FLocaties while the window is open.
    const std::vector<TLocatieRec> locs = FLocaties;
    std::vector<TStandRec> standen;
    if (locs.size() >= 2) {
        try {
            standen = TVoorraadData::Standen(p.Id, 0, 0);
        } catch (...) {
            standen.clear();
        }
    }
    const int productId = p.Id;
    const int totaal = p.Voorraad;
    auto* V = new TKvlVenster(FForm, QStringLiteral("Telling - ") + p.Naam, 520, 380);
    V->Tekst(QStringLiteral("Vul in hoeveel er geteld is. Het verschil wordt als correctiemutatie vastgelegd."));
    QComboBox* cbLoc = nullptr;
    if (locs.size() >= 2) {
        QStringList namen;
        for (const TLocatieRec& l : locs)
            namen << l.Omschrijving();
        cbLoc = V->Keuze(QStringLiteral("Locatie"), namen, TellingLocatieIndex(locs, GekozenLocatie()));
    }
    TKvlLabel* lbl = V->Tekst(QString());
    auto* edAantal = V->Getal(QStringLiteral("Geteld aantal"), QString(), TKvlGetal::Aantal);
    auto* edReden = V->Invoer(QStringLiteral("Reden"), QStringLiteral("Telling"));
    // Captures copies, so it stays usable as a change handler after Telling has returned. A
    // location without a stock row shows 0.
    auto toonStand = [=] {
        if (!cbLoc) {
            lbl->setText(QStringLiteral("Nu in voorraad: %1").arg(totaal));
            return;
        }
        const int i = cbLoc->currentIndex();
        int aantal = 0;
        if (i >= 0 && i < int(locs.size()))
            for (const TStandRec& s : standen)
                if (s.LocatieId == locs[size_t(i)].Id)
                    aantal = s.Aantal;
        lbl->setText(QStringLiteral("Nu op deze locatie: %1").arg(aantal));
    };
    // Called once by hand, because the handler connected below only responds to later changes.
    toonStand();
    if (cbLoc)
        KvlBijWijzig(cbLoc, toonStand);
    const QPointer<TFmxVoorraad> zelf(this);
    const QPointer<TKvlVenster> venster(V);
    V->Knop(QStringLiteral("Vastleggen"), [=] {
        if (!zelf || !venster)
            return;
        // TellingAantal reports a refused entry through this text; n counts only while it is
        // empty.
        QString fout;
        const int n = TellingAantal(edAantal->text(), fout);
        if (!fout.isEmpty()) {
            KvlMelding(fout);
            return;
        }
        QString antwoord;
        try {
            if (cbLoc) {
                const int i = cbLoc->currentIndex();
                const int loc = i >= 0 && i < int(locs.size()) ? locs[size_t(i)].Id : 0;
                antwoord = TVoorraadData::CorrectieOpLocatie(productId, loc, n, edReden->text().trimmed());
            } else {
                TVoorraadData::Correctie(productId, n, edReden->text().trimmed());
            }
        } catch (const std::exception& e) {
            KvlMelding(QStringLiteral("Vastleggen mislukt: ") + GebruikersTekst(e));
            return;
        }
        // Only the correction per location gives a text to show; the one on the total leaves it
        // empty.
        if (!antwoord.isEmpty())
            KvlMelding(antwoord);
        if (venster)
            venster->Sluit();
        if (zelf)
            zelf->LaadArtikelen(productId);
    }, true, true, 110);
    V->Knop(QStringLiteral("Annuleren"), [V] { V->Sluit(); }, false, true, 110);
    V->Toon();
    edAantal->setFocus();
}

// ---- stock per location ----

void TFmxVoorraad::PerLocatie(const TProduct& p)
{
    std::vector<TStandRec> standen;
    try {
        standen = TVoorraadData::Standen(p.Id, 0, 0);
    } catch (const std::exception& e) {
        KvlMelding(QStringLiteral("Ophalen mislukt: ") + GebruikersTekst(e));
        return;
    }
    auto* V = new TKvlVenster(FForm, QStringLiteral("Voorraad per locatie - ") + p.Naam, 560, 420);
    auto* G = new TKvlGrid(V->Inhoud()->Inhoud(), QStringLiteral("voorraad-perlocatie"));
    V->Veld(QString(), G, 260);
    G->ZetStrekKolom(0);
    G->Kolom(QStringLiteral("Locatie"), 220, TKvlKolSoort::ksTekst);
    G->Kolom(QStringLiteral("Vestiging"), 160, TKvlKolSoort::ksTekst);
    G->Kolom(QStringLiteral("Aantal"), 80, TKvlKolSoort::ksGetal);
    qint64 som = 0;
    for (const TStandRec& s : standen) {
        G->Rij(s.LocatieId, {s.LocatieNaam, s.VestigingNaam, QString::number(s.Aantal)});
        som += s.Aantal;
    }
    G->Totaal({QStringLiteral("Totaal"), QString(), QString::number(som)});
    G->Klaar();
    const QPointer<TFmxVoorraad> zelf(this);
    const TProduct kopie = p;
    V->Knop(QStringLiteral("Sluiten"), [V] { V->Sluit(); }, false, true, 110);
    if (MagBeheer())
        V->Knop(QStringLiteral("Overboeken..."), [=] {
            // Read before the window closes, because the grid belongs to that window. No chosen
            // row must arrive as 0, the value Actie also passes when there is no preferred source
            // location.
            const int van = std::max(0, G->GekozenId());
            V->Sluit();
            if (zelf)
                zelf->Overboeken(kopie, van);
        }, false, false, 120);
    V->Toon();
}

// ---- transfer ----

void TFmxVoorraad::Overboeken(const TProduct& p, int vanLocatieId)
{
    if (!MagBeheer()) {
        KvlMelding(RechtVoorraadBeheerNodig);
        return;
    }
    const std::vector<TLocatieRec> locs = FLocaties;
    // Reasons that make a transfer impossible are reported before the window is built, so the user
    // does not fill in a form for nothing.
    const QString weigering = OverboekWeigering(locs, vanLocatieId);
    if (!weigering.isEmpty()) {
        KvlMelding(weigering);
        return;
    }
    const TOverboekKeuze keuze = OverboekKeuze(locs, vanLocatieId);
    QStringList namen;
    for (const TLocatieRec& l : locs)
        namen << l.Omschrijving();
    const int productId = p.Id;
    auto* V = new TKvlVenster(FForm, QStringLiteral("Overboeken - ") + p.Naam, 560, 360);
    QWidget* rij = V->Rij(50);
    auto* cbVan = V->Keuze(QStringLiteral("Van"), namen, keuze.Van, rij, 250);
    auto* cbNaar = V->Keuze(QStringLiteral("Naar"), namen, keuze.Naar, rij, 0);
    auto* edAantal = V->Getal(QStringLiteral("Aantal"), QStringLiteral("1"), TKvlGetal::Aantal);
    auto* edNotitie = V->Invoer(QStringLiteral("Notitie"), QString());
    const QPointer<TFmxVoorraad> zelf(this);
    const QPointer<TKvlVenster> venster(V);
    V->Knop(QStringLiteral("Overboeken"), [=] {
        if (!zelf || !venster)
            return;
        int n = 0;
        // Checks the quantity and both choices together and fills n. The two lines that index locs
        // rely on it having refused a missing choice, since they do no check of their own.
        const QString fout = OverboekFout(edAantal->text(), cbVan->currentIndex(), cbNaar->currentIndex(), n);
        if (!fout.isEmpty()) {
            KvlMelding(fout);
            return;
        }
        const int van = locs[size_t(cbVan->currentIndex())].Id;
        const int naar = locs[size_t(cbNaar->currentIndex())].Id;
        const QString notitie = edNotitie->text().trimmed();
        QString antwoord;
        try {
            // A transfer books two movements of the product: after a lost
            // answer, its movements since the newest one before it tell
            // whether this one went through.
            const QString filter = QStringLiteral("Product/Id eq %1").arg(productId);
            // The highest movement id is taken before the transfer is sent. If the answer gets
            // lost, the last function looks only above that id: with 500 as the highest, a
            // transfer movement 502 to the same location with the same quantity counts as this
            // one. No match gives nullopt, meaning there is no proof that it went through.
            antwoord = zelf->FOverboeking.VoerMetVooraf(
                QString::number(productId), [filter] { return HoogsteId<TVoorraadMutatie>(filter); },
                [=] { return TVoorraadData::Overboeken(productId, van, naar, n, notitie); },
                [=](int voor) -> std::optional<QString> {
                    for (const TVoorraadMutatie& m : NaId<TVoorraadMutatie>(voor, filter))
                        if (m.Soort == TMutatieSoort::msOverboeking && m.Locatie.Id() == naar && m.Aantal == n)
                            return QStringLiteral("De overboeking van %1 stuks is verwerkt.").arg(n);
                    return std::nullopt;
                });
        } catch (const std::exception& e) {
            KvlMelding(QStringLiteral("Overboeken mislukt: ") + GebruikersTekst(e));
            return;
        }
        venster->Sluit();
        if (!antwoord.isEmpty())
            KvlMelding(antwoord);
        if (zelf)
            zelf->LaadArtikelen(productId);
    }, true, true, 110);
    V->Knop(QStringLiteral("Annuleren"), [V] { V->Sluit(); }, false, true, 110);
    V->Toon();
}

// ---- photo and information document ----

// The photo and the information document are opened, replaced and removed
// alike; only their texts and calls differ.
struct TFmxVoorraad::TBijlageSoort {
    bool Aanwezig;
    QString Geen;
    QString OpenenMislukt;
    std::function<void()> Toon;
    QString KiesTitel;
    bool AlleenFoto;
    QString OpslaanMislukt;
    std::function<void(const QString& bestand, const QString& mime, const QByteArray& bytes)> Zet;
    QString VraagWeg;
    std::function<void()> Wis;
};

// Runs one of three actions: 0 opens, 1 replaces, and any other value asks and then removes.
// Opening comes before the rights check, so a role without stock management can still view the
// files. After a change the articles are reloaded, as the photo and document marks in the grid
// come from there.
void TFmxVoorraad::Bijlage(int id, int actie, const TBijlageSoort& soort)
{
    if (actie == 0) {
        if (!soort.Aanwezig) {
            KvlMelding(soort.Geen);
            return;
        }
        try {
            soort.Toon();
        } catch (const std::exception& e) {
            KvlMelding(soort.OpenenMislukt + GebruikersTekst(e));
        }
        return;
    }
    if (!MagBeheer()) {
        KvlMelding(RechtVoorraadBeheerNodig);
        return;
    }
    const QPointer<TFmxVoorraad> zelf(this);
    if (actie == 1) {
        QString bestand, mime;
        QByteArray bytes;
        try {
            // Cancelling the file choice leaves without a message and without a reload. Choosing
            // is inside the try block so that a file that cannot be read is reported like a failed
            // save.
            if (!KiesBestand(soort.KiesTitel, soort.AlleenFoto, bestand, mime, bytes))
                return;
            soort.Zet(bestand, mime, bytes);
        } catch (const std::exception& e) {
            KvlMelding(soort.OpslaanMislukt + GebruikersTekst(e));
            return;
        }
        LaadArtikelen(id);
        return;
    }
    // The function is copied into the callback: soort is a temporary of Foto or Info and may be
    // gone by the time the question is answered.
    KvlVraag(soort.VraagWeg, [zelf, id, wis = soort.Wis] {
        try {
            wis();
        } catch (const std::exception& e) {
            KvlMelding(QStringLiteral("Verwijderen mislukt: ") + GebruikersTekst(e));
            return;
        }
        if (zelf)
            zelf->LaadArtikelen(id);
    });
}

void TFmxVoorraad::Foto(const TProduct& p, int actie)
{
    const int id = p.Id;
    Bijlage(id, actie,
            {p.FotoMimeType.has_value(), QStringLiteral("Dit artikel heeft geen foto."),
             QStringLiteral("Foto openen mislukt: "),
             [this, &p] {
                 const QByteArray b = TVoorraadData::FotoBytes(p);
                 ToonBestandBytes(FForm, b, QStringLiteral("artikelfoto") + ExtensieVoorMime(*p.FotoMimeType), p.Naam);
             },
             QStringLiteral("Foto kiezen"), true, QStringLiteral("Foto opslaan mislukt: "),
             [id](const QString&, const QString& mime, const QByteArray& bytes) {
                 TVoorraadData::ZetFoto(id, mime, bytes);
             },
             QStringLiteral("De foto van ") + p.Naam + QStringLiteral(" verwijderen?"),
             [id] { TVoorraadData::ZetFoto(id, QString(), QByteArray()); }});
}

void TFmxVoorraad::Info(const TProduct& p, int actie)
{
    const int id = p.Id;
    Bijlage(id, actie,
            {p.InfoBestandsnaam.has_value(), QStringLiteral("Dit artikel heeft geen informatiedocument."),
             QStringLiteral("Document openen mislukt: "),
             [this, &p] {
                 const QByteArray b = TVoorraadData::InfoBytes(p);
                 // The optional file name may be dereferenced here because Bijlage calls this only
                 // when Aanwezig is true, which was set from the same field.
                 ToonBestandBytes(FForm, b, *p.InfoBestandsnaam, p.Naam);
             },
             QStringLiteral("Informatiedocument kiezen"), false, QStringLiteral("Document opslaan mislukt: "),
             [id](const QString& bestand, const QString& mime, const QByteArray& bytes) {
                 TVoorraadData::ZetInfo(id, bestand, mime, bytes);
             },
             QStringLiteral("Het informatiedocument van ") + p.Naam + QStringLiteral(" verwijderen?"),
             [id] { TVoorraadData::ZetInfo(id, QString(), QString(), QByteArray()); }});
}
