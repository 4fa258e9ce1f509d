/*
 * Maintains the basis of the practice's prices on four tabs: yearly starting points, assets with
 * their depreciation, treatments with the material they use, and articles. The cost build-up and
 * the proposed prices come from server calls; the screen fetches records into lists such as
 * FMiddelen, FBeh, FMat and FArt and fills its grids from them. A grid row carries only the
 * record's id, so handlers look the chosen id up in the matching list before they act. After a
 * change is sent, the affected lists are fetched again rather than patched in place.
 * FUitgangGelezen blocks saving starting points that were not read, and FStil silences the
 * selection handler while the treatments are refilled.
 */
#include "uFmxPrijsberekening.h"

#include "uBoekHulp.h"
#include "uFout.h"
#include "uGebruikersTekst.h"
#include "uKlok.h"
#include "uKvlEenMelding.h"
#include "uKvlVenster.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QTabWidget>
#include <algorithm>
#include <memory>

namespace {

// One column for ZetKolommen: caption, width and kind. The order of the entries is the column
// numbering that the OnOpmaak handlers and ZetStrekKolom rely on, so inserting a column means
// renumbering there.
struct TKolomDef {
    const char16_t* Kop;
    int Breedte;
    TKvlKolSoort Soort;
};

// The definitions need to live only for the duration of the call, because fromUtf16 copies each
// caption into its own QString.
void ZetKolommen(TKvlGrid* g, std::initializer_list<TKolomDef> kolommen)
{
    for (const auto& k : kolommen)
        g->Kolom(QString::fromUtf16(k.Kop), k.Breedte, k.Soort);
}

// The combo box gets the texts in the order of AfrondingTeksten, and AfrondingCode later uses the
// chosen position as an index into AfrondingCodes. The two tables must therefore keep the same
// order.
QStringList AfrondingLijst()
{
    QStringList l;
    for (const auto* t : AfrondingTeksten)
        l << QString::fromUtf16(t);
    return l;
}

// Turns the chosen position back into the code that is stored. A combo box without a choice has
// index -1; that, like an index past the table, gives the code at position 0 instead of reading
// outside the array.
QString AfrondingCode(const QComboBox* cb)
{
    const int i = cb->currentIndex();
    return QString::fromUtf16(AfrondingCodes[size_t(i >= 0 && i < int(AfrondingCodes.size()) ? i : 0)]);
}

} // namespace

// Builds the controls only; no data is fetched until Laad runs. FLayout must exist before Bouw,
// which hangs the tabs on it.
TFmxPrijsberekening::TFmxPrijsberekening(QObject* eigenaar, QWidget* vorm, QWidget* ouder)
    : TFmxScherm(eigenaar, vorm, ouder)
{
    FLayout = KvlVulVlak(ouder);
    Bouw();
}

TFmxPrijsberekening::~TFmxPrijsberekening()
{
    // The controls call back into the screen: they go with it.
    delete FLayout.data();
}

// Builds all four tabs at once, because Laad fills the grids of every tab and not just the visible
// one. The names and the page pointers are matched by position: page 2 is the one that BouwBeh
// fills under "Behandelingen".
void TFmxPrijsberekening::Bouw()
{
    FTabs = new QTabWidget(FLayout);
    KvlDock(FTabs, KvlUitlijn::Vullen);
    FTabs->setTabPosition(QTabWidget::North);
    const char16_t* namen[] = {u"Uitgangspunten", u"Afschrijvingen", u"Behandelingen", u"Artikelen"};
    QWidget* tabs[4];
    for (int i = 0; i < 4; ++i) {
        tabs[i] = new QWidget;
        TKvlDock::Van(tabs[i]);
        FTabs->addTab(tabs[i], QString::fromUtf16(namen[i]));
    }
    BouwUitgang(tabs[0]);
    BouwMiddelen(tabs[1]);
    BouwBeh(tabs[2]);
    BouwArt(tabs[3]);
    FTabs->setCurrentIndex(0);
}

// ---------- starting points ----------

void TFmxPrijsberekening::BouwUitgang(QWidget* tab)
{
    // The page has three areas: the button bar on top, a panel with the cost build-up and its
    // explanation on the right, and the scrolling form in what is left. The panel's width of 470
    // is only a start; eventFilter adjusts it when the page is resized.
    auto* balk = new TKvlFilterBalk(tab);
    KvlDock(balk, KvlUitlijn::Boven, {}, -1, 44);
    balk->Knop(QStringLiteral("Opslaan en herberekenen"), 175, [this] { BewaarUitgang(); });
    balk->Tekst(QStringLiteral("Alles hieronder is per jaar en excl. btw."));

    auto* paneel = new QWidget(tab);
    KvlDock(paneel, KvlUitlijn::Rechts, {}, 470);
    TKvlDock::Van(paneel);
    // The explanation at its foot stays beside the window's round help button.
    KvlHoudHoekVrij(paneel);
    FMemToelichting = new QPlainTextEdit(paneel);
    FMemToelichting->setReadOnly(true);
    FMemToelichting->setAccessibleName(QStringLiteral("Toelichting"));
    FMemToelichting->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    KvlDock(FMemToelichting, KvlUitlijn::Onder, QMargins(6, 4, 6, 6), -1, 170);
    FGridOpbouw = new TKvlGrid(paneel, QStringLiteral("prijs-opbouw"));
    FGridOpbouw->setAccessibleName(QStringLiteral("Kostenopbouw"));
    KvlDock(FGridOpbouw, KvlUitlijn::Vullen);
    // The rows form a calculation with its totals in between, so sorting would pull the totals
    // away from the amounts they belong to.
    FGridOpbouw->ZetSorteren(false);
    FGridOpbouw->Kolom(QStringLiteral("Kostenopbouw"), 300);
    FGridOpbouw->Kolom(QStringLiteral("Per jaar"), 105, TKvlKolSoort::ksBedrag);
    FGridOpbouw->ZetStrekKolom(0);
    // Row ids from 100 up mark the totals. LaadOpbouw hands out 1 to 7 for plain lines and 100 and
    // 101 for the yearly total and the hourly rate, which come out bold.
    FGridOpbouw->OnOpmaak = [](int id, int, TKvlCelOpmaak& o) {
        if (id >= 100)
            o.Vet = true;
    };
    FGridOpbouw->Klaar();

    auto* scroll = new TKvlScroll(tab);
    KvlDock(scroll, KvlUitlijn::Vullen);
    QWidget* inhoud = scroll->Inhoud();
    inhoud->setContentsMargins(8, 10, 8, 8);
    // Collects the captions so that their width can be set once the longest is known. The lambda
    // below holds it by reference, so that lambda may not outlive this method.
    std::vector<TKvlLabel*> koppen;
    // Puts a caption and a control side by side in a row of its own. The control arrives without a
    // parent and gets the row as its parent here, which also makes Qt delete it along with the
    // form.
    auto rij = [inhoud, &koppen](const QString& kop, QWidget* c, int breedte) {
        auto* r = new QWidget(inhoud);
        KvlDock(r, KvlUitlijn::Boven, {}, -1, 32);
        TKvlDock::Van(r);
        auto* lbl = new TKvlLabel(r, kop + QStringLiteral(" : "));
        lbl->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        KvlDock(lbl, KvlUitlijn::Links, {}, 250);
        koppen.push_back(lbl);
        c->setParent(r);
        KvlDock(c, KvlUitlijn::Links, QMargins(4, 3, 0, 3), breedte);
        KvlLabelVoor(lbl, c);
    };
    // Makes a text field with its caption and returns it for the member that keeps it. The caption
    // doubles as the object name, so rewording a caption also changes the name by which the field
    // can be found.
    auto edit = [&](const QString& kop) {
        auto* e = new QLineEdit;
        e->setObjectName(kop);
        rij(kop, e, 120);
        return e;
    };
    EdInkomen = edit(QStringLiteral("Gewenst inkomen (€)"));
    EdOverig = edit(QStringLiteral("Overige kosten (€)"));
    EdWeken = edit(QStringLiteral("Werkweken per jaar"));
    EdDagen = edit(QStringLiteral("Werkdagen per week"));
    EdUren = edit(QStringLiteral("Behandeluren per dag"));
    EdBezetting = edit(QStringLiteral("Bezetting (%)"));
    EdKmTarief = edit(QStringLiteral("Kilometertarief (€)"));
    EdKm = edit(QStringLiteral("Km per afspraak aan huis"));
    EdReistijd = edit(QStringLiteral("Reistijd per afspraak aan huis (min)"));
    EdFactor = edit(QStringLiteral("Standaardfactor artikelen"));
    // The number kind is set per field, by what it holds: amounts, quantities, percentages or a
    // plain number. BewaarUitgang has KvlGetallenGoed check the input before it reads any field.
    for (QLineEdit* e : {EdInkomen, EdOverig, EdKmTarief})
        KvlZetGetal(e, TKvlGetal::Bedrag);
    for (QLineEdit* e : {EdWeken, EdDagen, EdUren, EdKm, EdReistijd})
        KvlZetGetal(e, TKvlGetal::Aantal);
    KvlZetGetal(EdBezetting, TKvlGetal::Percentage);
    KvlZetGetal(EdFactor, TKvlGetal::Getal);
    FCbAfrArt = new QComboBox;
    FCbAfrArt->addItems(AfrondingLijst());
    rij(QStringLiteral("Afronding artikelen"), FCbAfrArt, 200);
    FCbAfrBeh = new QComboBox;
    FCbAfrBeh->addItems(AfrondingLijst());
    rij(QStringLiteral("Afronding behandelingen"), FCbAfrBeh, 200);
    FVkProRataAuto = new QCheckBox(QStringLiteral("Pro-rata automatisch (uit de omzet)"), inhoud);
    // The left margin of 254 is the provisional caption width of 250 plus the 4 in front of a
    // field. Both are replaced further down, once the captions have been measured.
    KvlDock(FVkProRataAuto, KvlUitlijn::Boven, QMargins(254, 0, 0, 0), -1, 28);
    EdProRata = edit(QStringLiteral("Pro-rata belaste omzet (%)"));
    KvlZetGetal(EdProRata, TKvlGetal::Percentage);
    // The manual percentage can be typed only while the automatic choice is off. The signal fires
    // on a change of the box only, which is why LaadUitgang also sets the enabled state itself.
    connect(FVkProRataAuto, &QCheckBox::toggled, this, [this](bool aan) { EdProRata->setEnabled(!aan); });
    // The captions as wide as the longest, the box under the fields.
    int kop = 0;
    // Measured after the last row was made, so that the pro-rata caption counts too. The 4 extra
    // pixels keep the text from touching the edge of its label.
    for (const TKvlLabel* l : koppen)
        kop = std::max(kop, l->fontMetrics().horizontalAdvance(l->text()) + 4);
    for (TKvlLabel* l : koppen)
        KvlZetBreedte(l, kop);
    KvlZetMarges(FVkProRataAuto, QMargins(kop + 4, 0, 0, 0));
    const QMargins m = inhoud->contentsMargins();
    // The width the form needs to show a full row: margins, caption, gap, the wider of a 200 pixel
    // combo box and the checkbox, and the scroll bar. With a caption of 230, a checkbox of 220 and
    // a scroll bar of 16 this is 8 + 230 + 4 + 220 + 8 + 16 = 486.
    FVormNodig = m.left() + kop + 4 + std::max(200, FVkProRataAuto->sizeHint().width()) + m.right() +
                 scroll->verticalScrollBar()->sizeHint().width();
    FUitgangTab = tab;
    FPaneel = paneel;
    // Installed last, when FUitgangTab, FPaneel and FVormNodig all have their values, because the
    // filter uses the three together.
    tab->installEventFilter(this);
}

bool TFmxPrijsberekening::eventFilter(QObject* o, QEvent* e)
{
    // The panel gets what the form leaves over, but at least 330 and at most 470. If the form
    // needs 486, a page of 900 gives the panel 414, a page of 1200 gives 470 and a page of 700
    // gives 330, where the form has to scroll. The event is still passed on, so the page lays
    // itself out as usual.
    if (o == FUitgangTab && e->type() == QEvent::Resize)
        KvlZetBreedte(FPaneel, std::clamp(FUitgangTab->width() - FVormNodig, 330, 470));
    return TFmxScherm::eventFilter(o, e);
}

// Fetches everything the four tabs show; also the last step of BewaarUitgang, since new starting
// points can change the hourly rate and the proposals. Each loader catches its own failure, so one
// list that cannot be fetched does not stop the next. Offline the controls are left as they are.
void TFmxPrijsberekening::Laad()
{
    if (!Online())
        return;
    // Against a failing server: one message, not one box per list.
    TKvlEenMelding eenMelding;
    LaadUitgang();
    LaadOpbouw();
    LaadMiddelen();
    LaadBehandelingen();
    LaadArtikelen();
}

// Reads the starting points into the fields. On failure the fields keep their old contents and
// FUitgangGelezen goes to false, which makes BewaarUitgang refuse until a later read succeeds.
void TFmxPrijsberekening::LaadUitgang()
{
    TPrijsUitgang u;
    try {
        u = TPrijsData::Uitgangspunten();
    } catch (const std::exception& e) {
        FUitgangGelezen = false;
        KvlMelding(QStringLiteral("Uitgangspunten ophalen mislukt: ") + GebruikersTekst(e));
        return;
    }
    FUitgangGelezen = true;
    EdInkomen->setText(BedragInvoer(u.GewenstInkomen));
    EdOverig->setText(BedragInvoer(u.OverigeKosten));
    EdWeken->setText(QString::number(u.Werkweken));
    EdDagen->setText(GetalTekst(u.DagenPerWeek));
    EdUren->setText(GetalTekst(u.UrenPerDag));
    EdBezetting->setText(GetalTekst(u.Bezetting));
    EdKmTarief->setText(BedragInvoer(u.KmTarief));
    EdKm->setText(GetalTekst(u.KmAanHuis));
    EdReistijd->setText(QString::number(u.ReistijdAanHuis));
    EdFactor->setText(GetalTekst(u.FactorStandaard));
    FCbAfrArt->setCurrentIndex(AfrondingIndex(u.AfrondingArtikel));
    FCbAfrBeh->setCurrentIndex(AfrondingIndex(u.AfrondingBehandeling));
    // A negative ProRataHandmatig means automatic. So -1 ticks the box and leaves the field empty
    // and disabled, while 35 clears the box and shows an enabled "35". A manual 0 is a real
    // percentage and is shown as "0".
    FVkProRataAuto->setChecked(u.ProRataHandmatig < 0);
    EdProRata->setText(u.ProRataHandmatig < 0 ? QString() : QString::number(u.ProRataHandmatig));
    // Needed besides the toggled handler: when the box already had this state, setChecked sends no
    // signal and the field would keep its earlier enabled state.
    EdProRata->setEnabled(!FVkProRataAuto->isChecked());
}

void TFmxPrijsberekening::BewaarUitgang()
{
    // Fields that were never read hold blanks and defaults: saving them would
    // overwrite the practice's price basis.
    if (!FUitgangGelezen) {
        KvlMelding(QStringLiteral("Opslaan kan nu niet: de uitgangspunten konden niet worden gelezen. Laad het "
                                  "scherm opnieuw (F5) zodra de verbinding er weer is."));
        return;
    }
    // Stops before anything is read from the fields, so a rejected entry leaves both the form and
    // the stored values untouched.
    if (!KvlGetallenGoed(Ouder()))
        return;
    // The record is built completely from the form and sent as a whole. A field added to
    // TPrijsUitgang therefore has to be filled here as well as in LaadUitgang, or saving would
    // send its default value.
    TPrijsUitgang u;
    u.GewenstInkomen = Geld(LeesInvoer(EdInkomen->text(), 0));
    u.OverigeKosten = Geld(LeesInvoer(EdOverig->text(), 0));
    u.Werkweken = HeelGetal(EdWeken->text(), 42);
    u.DagenPerWeek = LeesInvoer(EdDagen->text(), 4);
    u.UrenPerDag = LeesInvoer(EdUren->text(), 6);
    u.Bezetting = LeesInvoer(EdBezetting->text(), 80);
    u.KmTarief = Geld(LeesInvoer(EdKmTarief->text(), 0));
    u.KmAanHuis = LeesInvoer(EdKm->text(), 0);
    u.ReistijdAanHuis = HeelGetal(EdReistijd->text(), 0);
    u.FactorStandaard = LeesInvoer(EdFactor->text(), 2);
    u.AfrondingArtikel = AfrondingCode(FCbAfrArt);
    u.AfrondingBehandeling = AfrondingCode(FCbAfrBeh);
    // Folds the checkbox and the field into the single stored number, the counterpart of the sign
    // test in LaadUitgang.
    u.ProRataHandmatig = ProRataOpslag(FVkProRataAuto->isChecked(), EdProRata->text());
    try {
        TPrijsData::ZetUitgangspunten(u);
    } catch (const std::exception& e) {
        KvlMelding(QStringLiteral("Opslaan mislukt: ") + GebruikersTekst(e));
        return;
    }
    // A full reload, not just of this tab: the treatments and articles are fetched again too, and
    // the fields then show the values as they were stored.
    Laad();
}

// Fills the cost build-up beside the form. The grid is emptied before the request, so after a
// failure no old figures stay next to the error. That error goes into the explanation box instead
// of a message, and the next successful load overwrites it.
void TFmxPrijsberekening::LaadOpbouw()
{
    FGridOpbouw->Leeg();
    TPrijsOpbouw o;
    try {
        o = TPrijsData::Opbouw();
    } catch (const std::exception& e) {
        FGridOpbouw->Klaar();
        FMemToelichting->setPlainText(QStringLiteral("Kostenopbouw ophalen mislukt: ") + GebruikersTekst(e));
        return;
    }
    const QLocale nl(QLocale::Dutch, QLocale::Netherlands);
    // The ids only decide which rows are bold; the order on screen is the order of these calls.
    // That is why 100 can stand between 4 and 5.
    FGridOpbouw->Rij(1, {QStringLiteral("Vaste lasten (%1)").arg(o.AantalVasteLasten), EuroTekst(o.VasteLasten)});
    FGridOpbouw->Rij(2, {QStringLiteral("Afschrijvingen (%1)").arg(o.AantalBedrijfsmiddelen),
                         EuroTekst(o.Afschrijvingen)});
    FGridOpbouw->Rij(3, {QStringLiteral("Overige kosten"), EuroTekst(o.OverigeKosten)});
    FGridOpbouw->Rij(4, {QStringLiteral("Gewenst inkomen"), EuroTekst(o.GewenstInkomen)});
    FGridOpbouw->Rij(100, {QStringLiteral("Totaal per jaar"), EuroTekst(o.TotaleKosten)});
    // Rounded to whole hours for display only. In the default rounding mode nearbyint takes a half
    // to the even side, so 1234.5 becomes 1234, which the Dutch locale writes as "1.234".
    FGridOpbouw->Rij(5, {QStringLiteral("Productieve uren per jaar"), nl.toString(std::nearbyint(o.ProductieveUren), 'f', 0)});
    FGridOpbouw->Rij(101, {QStringLiteral("Uurtarief (kostendekkend, excl. btw)"), EuroTekst(o.Uurtarief)});
    FGridOpbouw->Rij(6, {QStringLiteral("Per minuut"), EuroTekst(PerMinuut(o.Uurtarief))});
    FGridOpbouw->Rij(7, {QStringLiteral("Pro-rata belaste omzet (") +
                             (o.ProRataAutomatisch ? QStringLiteral("automatisch") : QStringLiteral("handmatig")) + u')',
                         QString::number(o.ProRataPercentage) + u'%'});
    FGridOpbouw->Klaar();
    FMemToelichting->setPlainText(o.Toelichting);
}

// ---------- assets ----------

void TFmxPrijsberekening::BouwMiddelen(QWidget* tab)
{
    // Three buttons and one grid. "Wijzigen..." and opening a row both end in the same window,
    // Middel, which also serves for a new asset.
    auto* balk = new TKvlFilterBalk(tab);
    KvlDock(balk, KvlUitlijn::Boven, {}, -1, 44);
    balk->Knop(QStringLiteral("Nieuw bedrijfsmiddel"), 150, [this] {
        // Starting values for a new asset: bought today, a life of five years and active. The Id
        // is not set here; Middel takes an Id that is not above 0 as a new asset.
        TMiddel m;
        m.Aanschafdatum = Klok::Vandaag().startOfDay();
        m.LevensduurJaren = 5;
        m.Actief = true;
        Middel(m);
    });
    balk->Knop(QStringLiteral("Wijzigen..."), 85, [this] {
        const int id = FGridMiddel->GekozenId();
        // A chosen id of 0 means that no row is chosen, which leads to the message below. The
        // handler returns straight after Middel, so the loop does not go on through FMiddelen once
        // the window's code has run.
        for (const auto& m : FMiddelen)
            if (m.Id == id && id != 0) {
                Middel(m);
                return;
            }
        KvlMelding(QStringLiteral("Kies eerst een bedrijfsmiddel."));
    });
    balk->Knop(QStringLiteral("Verwijderen"), 90, [this] { VerwijderMiddel(); });
    FGridMiddel = new TKvlGrid(tab, QStringLiteral("prijs-middelen"));
    KvlDock(FGridMiddel, KvlUitlijn::Vullen);
    FGridMiddel->Kolom(QStringLiteral("Omschrijving"), 260);
    FGridMiddel->Kolom(QStringLiteral("Aanschaf"), 90, TKvlKolSoort::ksDatum);
    FGridMiddel->Kolom(QStringLiteral("Waarde"), 100, TKvlKolSoort::ksBedrag);
    FGridMiddel->Kolom(QStringLiteral("Restwaarde"), 100, TKvlKolSoort::ksBedrag);
    FGridMiddel->Kolom(QStringLiteral("Jaren"), 60, TKvlKolSoort::ksGetal);
    FGridMiddel->Kolom(QStringLiteral("Per jaar"), 100, TKvlKolSoort::ksBedrag);
    FGridMiddel->Kolom(QStringLiteral("Actief"), 60);
    FGridMiddel->Kolom(QStringLiteral("Notitie"), 200);
    FGridMiddel->ZetStrekKolom(7);
    FGridMiddel->OnOpen = [this](int id) {
        for (const auto& m : FMiddelen)
            if (m.Id == id) {
                Middel(m);
                return;
            }
    };
    FGridMiddel->Klaar();
}

// Refills the asset grid and its total. The choice is read before Leeg empties the grid and is put
// back after Klaar, so a reload does not lose the user's row.
void TFmxPrijsberekening::LaadMiddelen()
{
    HaalLijst(FMiddelen, [] { return TPrijsData::Middelen(); }, QStringLiteral("Bedrijfsmiddelen ophalen mislukt: "));
    const int gekozen = FGridMiddel->GekozenId();
    // The date is taken once and used for both the rows and the total, so the two agree even when
    // midnight passes during the fill. It matters because an asset stops counting after its life.
    const QDate vandaag = Klok::Vandaag();
    FGridMiddel->Leeg();
    for (const auto& m : FMiddelen)
        FGridMiddel->Rij(m.Id, {m.Omschrijving, DatumTekst(m.Aanschafdatum), EuroTekst(m.Aanschafwaarde),
                                EuroTekst(m.Restwaarde), QString::number(m.LevensduurJaren),
                                EuroTekst(Currency::VanDouble(AfschrijvingPerJaar(m, vandaag))),
                                m.Actief ? QStringLiteral("ja") : QStringLiteral("nee"), m.Notitie});
    // The yearly sum stands in the sixth cell, under "Per jaar". By the formula in the info line,
    // an asset of 6000 with a residual value of 1000 and a life of 5 years adds 1000 to it while
    // it still counts.
    FGridMiddel->Totaal({QStringLiteral("Afschrijving per jaar"), QString(), QString(), QString(), QString(),
                         EuroTekst(AfschrijvingTotaal(FMiddelen, vandaag)), QString(), QString()});
    FGridMiddel->Klaar();
    if (gekozen > 0)
        FGridMiddel->Kies(gekozen);
    FGridMiddel->ZetInfo(QStringLiteral("(aanschafwaarde - restwaarde) / levensduur; na de levensduur telt een "
                                        "bedrijfsmiddel niet meer mee."));
}

// Asks first and deletes in the answer. The id is copied into the callback, so the asset named by
// the choice at the time of asking is the one deleted, whatever row is chosen by then.
void TFmxPrijsberekening::VerwijderMiddel()
{
    const int id = FGridMiddel->GekozenId();
    if (id == 0)
        return;
    // A sign-out while the question is open frees the screen.
    KvlVraag(QStringLiteral("Dit bedrijfsmiddel verwijderen?"), [this, zelf = QPointer<TFmxPrijsberekening>(this), id] {
        if (!zelf)
            return;
        TKvlEenMelding eenMelding;
        try {
            TPrijsData::VerwijderMiddel(id);
        } catch (const std::exception& e) {
            KvlMelding(QStringLiteral("Verwijderen mislukt: ") + GebruikersTekst(e));
        }
        // Runs after a failure too: the grid then shows what the server really holds, and the cost
        // build-up follows because depreciation is one of its lines.
        LaadMiddelen();
        LaadOpbouw();
    });
}

// The window for a new or an existing asset. It works on copies: m can refer to an element of
// FMiddelen, which a reload replaces, so the save handler captures the record by value. Input that
// is refused or fails to save leaves the window open with what was typed.
void TFmxPrijsberekening::Middel(const TMiddel& m)
{
    auto* v = new TKvlVenster(Vorm(), m.Id > 0 ? QStringLiteral("Bedrijfsmiddel") : QStringLiteral("Nieuw bedrijfsmiddel"),
                              560, 420);
    QLineEdit* oms = v->Invoer(QStringLiteral("Omschrijving"), m.Omschrijving);
    oms->setObjectName(QStringLiteral("omschrijving"));
    QWidget* rij = v->Rij(50);
    TKvlDatumVeld* datum = v->Datum(QStringLiteral("Aanschafdatum"), m.Aanschafdatum.date(), rij, 140);
    datum->setObjectName(QStringLiteral("aanschafdatum"));
    QLineEdit* waarde = v->Getal(QStringLiteral("Aanschafwaarde (€)"), BedragInvoer(m.Aanschafwaarde), TKvlGetal::Bedrag, rij, 140);
    waarde->setObjectName(QStringLiteral("waarde"));
    QLineEdit* rest = v->Getal(QStringLiteral("Restwaarde (€)"), BedragInvoer(m.Restwaarde), TKvlGetal::Bedrag, rij, 0);
    rest->setObjectName(QStringLiteral("restwaarde"));
    QLineEdit* jaren = v->Getal(QStringLiteral("Levensduur (jaren)"), QString::number(m.LevensduurJaren), TKvlGetal::Aantal);
    jaren->setObjectName(QStringLiteral("levensduur"));
    QLineEdit* notitie = v->Invoer(QStringLiteral("Notitie"), m.Notitie);
    notitie->setObjectName(QStringLiteral("notitie"));
    QCheckBox* actief = v->Vink(QStringLiteral("Actief"), m.Actief);
    actief->setObjectName(QStringLiteral("actief"));
    // Becomes null when the window is destroyed, which the save handler tests before closing it.
    QPointer<TKvlVenster> vp = v;
    const int id = m.Id;
    v->Knop(QStringLiteral("Opslaan"), [this, vp, id, m, oms, datum, waarde, rest, jaren, notitie, actief] {
        TMiddel n;
        n.Id = id;
        n.Omschrijving = oms->text().trimmed();
        if (n.Omschrijving.isEmpty()) {
            KvlMelding(QStringLiteral("Vul een omschrijving in."));
            return;
        }
        // The check also delivers the parsed number in LevensduurJaren. The life is the divisor of
        // the yearly depreciation, so less than one year is refused before anything is sent.
        if (!LeesLevensduur(jaren->text(), n.LevensduurJaren)) {
            KvlMelding(QStringLiteral("De levensduur moet minstens 1 jaar zijn."));
            return;
        }
        n.Aanschafdatum = KvlDatum(datum).startOfDay();
        n.Aanschafwaarde = Geld(LeesInvoer(waarde->text(), 0));
        n.Restwaarde = Geld(LeesInvoer(rest->text(), 0));
        n.Notitie = notitie->text().trimmed();
        n.Actief = actief->isChecked();
        try {
            // An existing asset is sent together with the record as it was when the window opened.
            // For a new one FNieuwMiddel goes along; it belongs to the screen and not to the
            // window, so another attempt after a failure passes the same object again.
            if (n.Id > 0)
                TPrijsData::BewaarMiddel(n, &m); // herhaalbaar: an asset that exists: puts its fields
            else
                TPrijsData::NieuwMiddel(FNieuwMiddel, n);
        } catch (const std::exception& e) {
            KvlMelding(QStringLiteral("Opslaan mislukt: ") + GebruikersTekst(e));
            return;
        }
        if (vp)
            vp->Sluit();
        TKvlEenMelding eenMelding;
        // An asset changes the depreciation, the depreciation changes the yearly costs and hourly
        // rate, and those feed the cost prices of the treatments. Hence three reloads; the
        // articles are left alone.
        LaadMiddelen();
        LaadOpbouw();
        LaadBehandelingen();
    }, true, true, 110);
    KnopAnnuleren(v);
    v->Toon();
}

// ---------- treatments ----------

void TFmxPrijsberekening::BouwBeh(QWidget* tab)
{
    // Treatments above, the materials of the chosen treatment below. The two checkboxes do not
    // filter the grid; NeemBehOver reads them to decide which of the two prices are taken over.
    auto* balk = new TKvlFilterBalk(tab);
    KvlDock(balk, KvlUitlijn::Boven, {}, -1, 44);
    FVkSalon = balk->Vink(QStringLiteral("Salonprijs"), true, 95);
    FVkAanHuis = balk->Vink(QStringLiteral("Prijs aan huis"), true, 115);
    balk->Knop(QStringLiteral("Voorstel overnemen"), 140, [this] { NeemBehOver(false); });
    balk->Knop(QStringLiteral("Alle voorstellen overnemen"), 185, [this] { NeemBehOver(true); });

    auto* splitter = new QSplitter(Qt::Vertical, tab);
    KvlDock(splitter, KvlUitlijn::Vullen);
    splitter->setHandleWidth(5);
    splitter->setChildrenCollapsible(false);

    FGridBeh = new TKvlGrid(splitter, QStringLiteral("prijs-behandelingen"));
    FGridBeh->setAccessibleName(QStringLiteral("Behandelingen"));
    ZetKolommen(FGridBeh, {
        {u"Behandeling", 220, TKvlKolSoort::ksTekst},   {u"Min.", 45, TKvlKolSoort::ksGetal},
        {u"Arbeid", 80, TKvlKolSoort::ksBedrag},         {u"Materiaal", 80, TKvlKolSoort::ksBedrag},
        {u"Reis", 70, TKvlKolSoort::ksBedrag},           {u"Kostprijs salon", 100, TKvlKolSoort::ksBedrag},
        {u"Kostprijs huis", 100, TKvlKolSoort::ksBedrag}, {u"Voorstel salon", 100, TKvlKolSoort::ksBedrag},
        {u"Huidig salon", 95, TKvlKolSoort::ksBedrag},    {u"Voorstel huis", 100, TKvlKolSoort::ksBedrag},
        {u"Huidig huis", 95, TKvlKolSoort::ksBedrag},
    });
    FGridBeh->ZetStrekKolom(0);
    // Choosing another treatment fetches its materials. While LaadBehandelingen refills the grid
    // FStil holds this back, because that method loads the materials itself at the end.
    FGridBeh->OnKies = [this](int) {
        if (!FStil)
            LaadMaterialen();
    };
    // Columns 8 and 10 are the current salon and home price, counted from 0 in the list above.
    // Inactive comes first, so an inactive treatment is dimmed across the whole row and gets no
    // red price, even if that price is below cost.
    FGridBeh->OnOpmaak = [this](int id, int kolom, TKvlCelOpmaak& o) {
        for (const auto& b : FBeh)
            if (b.Id == id) {
                if (!b.Actief)
                    o.Tekstkleur = 0xFF909090;
                else if ((kolom == 8 && SalonOnderKostprijs(b)) || (kolom == 10 && AanHuisOnderKostprijs(b)))
                    o.Tekstkleur = 0xFFC00000;
                return;
            }
    };
    FGridBeh->Klaar();

    auto* onder = new QWidget(splitter);
    TKvlDock::Van(onder);
    auto* mbalk = new TKvlFilterBalk(onder);
    KvlDock(mbalk, KvlUitlijn::Boven, {}, -1, 44);
    mbalk->Tekst(QStringLiteral("Verbruiksmateriaal per behandeling"));
    mbalk->Knop(QStringLiteral("Toevoegen..."), 90, [this] { MateriaalToevoegen(); });
    mbalk->Knop(QStringLiteral("Aantal..."), 70, [this] { MateriaalAantal(); });
    mbalk->Knop(QStringLiteral("Verwijderen"), 90, [this] { MateriaalWeg(); });
    FGridMat = new TKvlGrid(onder, QStringLiteral("prijs-materiaal"));
    FGridMat->setAccessibleName(QStringLiteral("Materiaal bij de behandeling"));
    KvlDock(FGridMat, KvlUitlijn::Vullen);
    FGridMat->Kolom(QStringLiteral("Artikel"), 260);
    FGridMat->Kolom(QStringLiteral("Aantal"), 70, TKvlKolSoort::ksGetal);
    FGridMat->Kolom(QStringLiteral("Per stuk"), 90, TKvlKolSoort::ksBedrag);
    FGridMat->Kolom(QStringLiteral("Kosten"), 90, TKvlKolSoort::ksBedrag);
    FGridMat->ZetStrekKolom(0);
    FGridMat->OnOpen = [this](int) { MateriaalAantal(); };
    FGridMat->Klaar();
    splitter->addWidget(FGridBeh);
    splitter->addWidget(onder);
    // The indexes exist only after both parts have been added. Extra height goes to the
    // treatments, while the material part keeps its size until the user drags the handle.
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 0);
    splitter->setSizes({500, 220});
}

// Refills the treatments, restores the choice and then loads the materials that go with it. The
// material handlers call this rather than LaadMaterialen alone, because a changed quantity also
// alters the material cost, cost price and proposal of the treatment.
void TFmxPrijsberekening::LaadBehandelingen()
{
    const int gekozen = FGridBeh->GekozenId();
    HaalLijst(FBeh, [] { return TPrijsData::Behandelingen(); }, QStringLiteral("Behandelingen ophalen mislukt: "));
    // Without this, emptying the grid and choosing the row again could each set off a request for
    // materials in the middle of the fill.
    FStil = true;
    FGridBeh->Leeg();
    for (const auto& b : FBeh)
        FGridBeh->Rij(b.Id, {b.Naam, QString::number(b.DuurMinuten), EuroTekst(b.Arbeid), EuroTekst(b.Materiaal),
                             EuroOfLeeg(b.Reiskosten), EuroTekst(b.KostprijsSalon), EuroOfLeeg(b.KostprijsAanHuis),
                             EuroTekst(b.VoorstelSalon), EuroOfLeeg(b.HuidigSalon), EuroOfLeeg(b.VoorstelAanHuis),
                             EuroOfLeeg(b.HuidigAanHuis)});
    FGridBeh->Klaar();
    if (gekozen > 0)
        FGridBeh->Kies(gekozen);
    FStil = false;
    FGridBeh->ZetInfo(QStringLiteral("Kostprijzen excl. btw, voorstellen en huidige prijzen incl. btw. Rood: de "
                                     "huidige prijs dekt de kosten niet."));
    // Called once, with FStil off again and the choice final. If the chosen treatment has
    // disappeared from the list, this leaves the material grid empty.
    LaadMaterialen();
}

// Returns a pointer into FBeh, or null without a choice. It holds only until LaadBehandelingen
// replaces the list, so callers that wait for an answer copy the id or name first.
const TPrijsBeh* TFmxPrijsberekening::HuidigeBehandeling() const
{
    const int id = FGridBeh->GekozenId();
    for (const auto& b : FBeh)
        if (b.Id == id && id != 0)
            return &b;
    return nullptr;
}

// Shows the materials of the chosen treatment with their sum. Clearing FMat and the grid first
// means that without a chosen treatment nothing of the previous one remains, and the total reads
// as zero. Lines of 0.50 and 1.25 give a total of 1.75.
void TFmxPrijsberekening::LaadMaterialen()
{
    FMat.clear();
    FGridMat->Leeg();
    Currency som;
    if (const TPrijsBeh* b = HuidigeBehandeling()) {
        HaalLijst(FMat, [b] { return TPrijsData::Materialen(b->Id); }, QStringLiteral("Materialen ophalen mislukt: "));
        for (const auto& m : FMat) {
            FGridMat->Rij(m.ProductId, {m.Naam, GetalTekst(m.Aantal), EuroTekst(m.KostenPerStuk), EuroTekst(m.Kosten)});
            som += m.Kosten;
        }
    }
    FGridMat->Totaal({QStringLiteral("Totaal"), QString(), QString(), EuroTekst(som)});
    FGridMat->Klaar();
}

void TFmxPrijsberekening::MateriaalToevoegen()
{
    const TPrijsBeh* b = HuidigeBehandeling();
    if (!b) {
        KvlMelding(QStringLiteral("Kies eerst een behandeling."));
        return;
    }
    // The two lists run in parallel: position i in the combo box belongs to ids[i]. Active
    // articles of a kind other than 0 are offered. With active articles of kinds 0, 1 and 2 the
    // box shows the last two, and its index 1 stands for the article of kind 2.
    std::vector<int> ids;
    QStringList namen;
    for (const auto& a : FArt)
        if (a.Actief && a.ArtikelSoort != 0) {
            ids.push_back(a.ProductId);
            namen << a.Naam;
        }
    auto* v = new TKvlVenster(Vorm(), QStringLiteral("Materiaal bij ") + b->Naam, 520, 300);
    QComboBox* cb = v->Keuze(QStringLiteral("Verbruiksartikel"), namen, -1);
    cb->setObjectName(QStringLiteral("artikel"));
    // No article is chosen beforehand, so pressing the button right away gives the message instead
    // of adding the first article by accident.
    cb->setCurrentIndex(-1);
    if (ids.empty())
        v->Tekst(QStringLiteral("Er zijn nog geen artikelen met de soort Verbruiksmateriaal of Verkoop en verbruik "
                                "(tabblad Artikelen, Wijzigen)."),
                 Thema().Fout)
            ->setObjectName(QStringLiteral("geenartikelen"));
    QLineEdit* aantal = v->Getal(QStringLiteral("Aantal per behandeling (bv. 0,5)"), QStringLiteral("1"), TKvlGetal::Aantal);
    aantal->setObjectName(QStringLiteral("aantal"));
    QPointer<TKvlVenster> vp = v;
    const int behId = b->Id;
    // The handler holds its own copy of ids, so a reload of the articles while the window is open
    // cannot shift the positions of the combo box.
    v->Knop(QStringLiteral("Toevoegen"), [this, vp, behId, ids, cb, aantal] {
        const int i = cb->currentIndex();
        if (i < 0 || i >= int(ids.size())) {
            KvlMelding(QStringLiteral("Kies een artikel."));
            return;
        }
        const double n = LeesInvoer(aantal->text(), 0);
        // Zero is not a quantity here: ZetMateriaal with 0 is how MateriaalWeg removes a line.
        if (n <= 0) {
            KvlMelding(QStringLiteral("Vul een aantal groter dan 0 in."));
            return;
        }
        try {
            TPrijsData::ZetMateriaal(behId, ids[size_t(i)], n);
        } catch (const std::exception& e) {
            KvlMelding(QStringLiteral("Toevoegen mislukt: ") + GebruikersTekst(e));
            return;
        }
        if (vp)
            vp->Sluit();
        LaadBehandelingen();
    }, true, true, 110);
    KnopAnnuleren(v);
    v->Toon();
}

// Changes the quantity of the chosen material; also the action on opening a row in the material
// grid. The ids and the current quantity are copied before the question, since b and mat point
// into lists that a reload replaces.
void TFmxPrijsberekening::MateriaalAantal()
{
    const TPrijsBeh* b = HuidigeBehandeling();
    if (!b)
        return;
    const int pid = FGridMat->GekozenId();
    const TPrijsMat* mat = nullptr;
    for (const auto& m : FMat)
        if (m.ProductId == pid && pid != 0)
            mat = &m;
    if (!mat) {
        KvlMelding(QStringLiteral("Kies eerst een materiaal."));
        return;
    }
    const int behId = b->Id;
    const double huidig = mat->Aantal;
    KvlInvoer(QStringLiteral("Aantal"), mat->Naam + QStringLiteral(": aantal per behandeling (0 = weg)"),
              GetalTekst(mat->Aantal),
              [this, zelf = QPointer<TFmxPrijsberekening>(this), behId, pid, huidig](const QString& tekst) {
                  if (!zelf)
                      return;
                  // The current quantity is handed to the reader as its default, and a negative
                  // result is raised to 0. So -2 has the same effect as 0: the material is removed
                  // from the treatment, as the question announces.
                  const double n = std::max(0.0, LeesInvoer(tekst, huidig));
                  // A failure and the reload after it: one message.
                  TKvlEenMelding eenMelding;
                  try {
                      TPrijsData::ZetMateriaal(behId, pid, n);
                  } catch (const std::exception& e) {
                      KvlMelding(QStringLiteral("Wijzigen mislukt: ") + GebruikersTekst(e));
                  }
                  // Also after a failure, so that the grids return to the stored quantity.
                  LaadBehandelingen();
              },
              TKvlGetal::Aantal);
}

// Removes the chosen material without asking, by setting its quantity to 0. Without a treatment or
// material chosen it does nothing. The treatments are reloaded whether or not the call succeeded.
void TFmxPrijsberekening::MateriaalWeg()
{
    const TPrijsBeh* b = HuidigeBehandeling();
    const int pid = FGridMat->GekozenId();
    if (!b || pid == 0)
        return;
    TKvlEenMelding eenMelding;
    try {
        TPrijsData::ZetMateriaal(b->Id, pid, 0);
    } catch (const std::exception& e) {
        KvlMelding(QStringLiteral("Verwijderen mislukt: ") + GebruikersTekst(e));
    }
    LaadBehandelingen();
}

// Takes over proposed treatment prices, for the chosen treatment or for all of them. The
// checkboxes and the id are read before the question and copied into the action, so the answer
// applies to what the question was about.
void TFmxPrijsberekening::NeemBehOver(bool alle)
{
    const bool salon = FVkSalon->isChecked();
    const bool aanHuis = FVkAanHuis->isChecked();
    if (!salon && !aanHuis) {
        KvlMelding(QStringLiteral("Vink salonprijs en/of prijs aan huis aan."));
        return;
    }
    // An id of 0 goes to the server as "all treatments". That is why the single case must stop
    // when nothing is chosen: going on with 0 would change every price.
    int id = 0;
    QString vraag;
    if (alle) {
        vraag = QStringLiteral("De voorgestelde prijzen overnemen voor ALLE actieve behandelingen? (aan huis alleen "
                               "waar al een prijs aan huis is)");
    } else {
        const TPrijsBeh* b = HuidigeBehandeling();
        if (!b) {
            KvlMelding(QStringLiteral("Kies eerst een behandeling."));
            return;
        }
        id = b->Id;
        vraag = QStringLiteral("De voorgestelde prijs overnemen voor %1?").arg(b->Naam);
    }
    VraagEnMeld(
        this, vraag, QStringLiteral("Overnemen mislukt: "),
        [id, salon, aanHuis] { return TPrijsData::NeemBehandelingOver(id, salon, aanHuis); },
        [this] { LaadBehandelingen(); });
}

// ---------- articles ----------

void TFmxPrijsberekening::BouwArt(QWidget* tab)
{
    // The filter works on the articles already fetched: choosing another entry calls VulArtikelen,
    // with no request to the server. The positions of its entries are the numbers that
    // ArtikelZichtbaar receives.
    auto* balk = new TKvlFilterBalk(tab);
    KvlDock(balk, KvlUitlijn::Boven, {}, -1, 44);
    FCbArtFilter = balk->Keuze(QStringLiteral("Toon"),
                               {QStringLiteral("Verkoopartikelen"), QStringLiteral("Voorstel wijkt af van de prijs"),
                                QStringLiteral("Verbruiksmateriaal"), QStringLiteral("Alle artikelen")},
                               230, [this] { VulArtikelen(); }, 0);
    balk->Knop(QStringLiteral("Wijzigen..."), 85, [this] { ArtikelWijzig(); });
    balk->Knop(QStringLiteral("Voorstel overnemen"), 140, [this] { NeemArtOver(false); });
    balk->Knop(QStringLiteral("Alle voorstellen overnemen"), 185, [this] { NeemArtOver(true); });
    FGridArt = new TKvlGrid(tab, QStringLiteral("prijs-artikelen"));
    KvlDock(FGridArt, KvlUitlijn::Vullen);
    ZetKolommen(FGridArt, {
        {u"Artikel", 220, TKvlKolSoort::ksTekst},      {u"Soort", 110, TKvlKolSoort::ksTekst},
        {u"Groep", 110, TKvlKolSoort::ksTekst},        {u"Inkoop", 75, TKvlKolSoort::ksBedrag},
        {u"Btw", 45, TKvlKolSoort::ksGetal},           {u"Factor", 55, TKvlKolSoort::ksGetal},
        {u"Bron", 90, TKvlKolSoort::ksTekst},          {u"Advies", 75, TKvlKolSoort::ksBedrag},
        {u"Voorstel", 80, TKvlKolSoort::ksBedrag},     {u"Huidig", 80, TKvlKolSoort::ksBedrag},
        {u"Marge voorst.", 85, TKvlKolSoort::ksGetal}, {u"Marge huidig", 85, TKvlKolSoort::ksGetal},
        {u"Vast", 45, TKvlKolSoort::ksTekst},          {u"Opmerking", 200, TKvlKolSoort::ksTekst},
    });
    FGridArt->ZetStrekKolom(13);
    FGridArt->OnOpen = [this](int) { ArtikelWijzig(); };
    // Column 8 is the proposal. It is bold when there is one, it differs from the current price
    // and the price is not fixed: a proposal of 12.50 against a current 11.95 stands out, the same
    // pair on a fixed price does not. Inactive articles are dimmed over the whole row instead.
    FGridArt->OnOpmaak = [this](int id, int kolom, TKvlCelOpmaak& o) {
        for (const auto& a : FArt)
            if (a.ProductId == id) {
                if (!a.Actief)
                    o.Tekstkleur = 0xFF909090;
                else if (kolom == 8 && a.Voorstel > Currency() && a.Voorstel != a.Huidig && !a.PrijsVast)
                    o.Vet = true;
                return;
            }
    };
    FGridArt->Klaar();
}

// Fetches the articles and the article groups that the edit window offers. Both go into local
// variables first and are moved to the members only when both have arrived, so new articles are
// never combined with groups that failed to load. After a failure the article list is empty.
void TFmxPrijsberekening::LaadArtikelen()
{
    try {
        auto art = TPrijsData::Artikelen();
        auto groepen = TVoorraadData::Groepen();
        FArt = std::move(art);
        FGroepen = std::move(groepen);
    } catch (const std::exception& e) {
        FArt.clear();
        KvlMelding(QStringLiteral("Artikelen ophalen mislukt: ") + GebruikersTekst(e));
    }
    if (FCbArtFilter->currentIndex() < 0)
        FCbArtFilter->setCurrentIndex(0);
    VulArtikelen();
}

// Shows the articles that pass the filter. MateriaalToevoegen reads FArt and not this grid, so the
// filter does not limit which materials can be added.
void TFmxPrijsberekening::VulArtikelen()
{
    const int gekozen = FGridArt->GekozenId();
    const int filter = FCbArtFilter->currentIndex();
    FGridArt->Leeg();
    for (const auto& a : FArt) {
        if (!ArtikelZichtbaar(a, filter))
            continue;
        FGridArt->Rij(a.ProductId,
                      {a.Naam, ArtikelSoortNaam(a.ArtikelSoort), a.GroepNaam, EuroOfLeeg(a.Inkoopprijs),
                       GetalTekst(a.BtwPercentage), GetalTekst(a.Factor), a.FactorBron, EuroOfLeeg(a.Adviesprijs),
                       EuroOfLeeg(a.Voorstel), EuroOfLeeg(a.Huidig),
                       a.Voorstel > Currency() ? MargeTekst(a.MargeVoorstel) : QString(),
                       a.Huidig > Currency() ? MargeTekst(a.MargeHuidig) : QString(),
                       a.PrijsVast ? QStringLiteral("ja") : QString(), a.Opmerking});
    }
    FGridArt->Klaar();
    if (gekozen > 0)
        FGridArt->Kies(gekozen);
    FGridArt->ZetInfo(QStringLiteral("Voorstel = inkoop x factor + btw, afgerond, nooit boven de adviesprijs. Vet: "
                                     "voorstel wijkt af van de huidige prijs."));
}

// Returns a pointer into FArt that holds until the next LaadArtikelen, or null without a choice.
// ArtikelWijzig copies the record for that reason.
const TPrijsArt* TFmxPrijsberekening::HuidigArtikel() const
{
    const int id = FGridArt->GekozenId();
    for (const auto& a : FArt)
        if (a.ProductId == id && id != 0)
            return &a;
    return nullptr;
}

void TFmxPrijsberekening::ArtikelWijzig()
{
    const TPrijsArt* gekozen = HuidigArtikel();
    if (!gekozen) {
        KvlMelding(QStringLiteral("Kies eerst een artikel."));
        return;
    }
    // Copies of the article and the groups, which the save handler takes along. The group list
    // must stay the one that filled the combo box, because the choice is translated back by
    // position.
    const TPrijsArt a = *gekozen;
    const std::vector<TRefRec> groepen = FGroepen;
    auto* v = new TKvlVenster(Vorm(), QStringLiteral("Prijsgegevens - ") + a.Naam, 540, 430);
    QComboBox* soort = v->Keuze(QStringLiteral("Soort"),
                                {ArtikelSoortNaam(0), ArtikelSoortNaam(1), ArtikelSoortNaam(2)},
                                std::clamp(a.ArtikelSoort, 0, 2));
    soort->setObjectName(QStringLiteral("soort"));
    QStringList gnamen{QStringLiteral("(geen groep)")};
    // Position 0 is "(geen groep)", so groups sit one higher in the box than in the list. With
    // group ids 12 and 7 and an article in group 7, i is 1 and gi becomes 2; on saving, position 2
    // leads back to groepen[1], id 7. The test on gi keeps the first match.
    int gi = 0;
    for (size_t i = 0; i < groepen.size(); ++i) {
        gnamen << groepen[i].Naam;
        if (groepen[i].Id == a.GroepId && gi == 0)
            gi = int(i) + 1;
    }
    QComboBox* groep = v->Keuze(QStringLiteral("Artikelgroep (eigen factor)"), gnamen, gi);
    groep->setObjectName(QStringLiteral("groep"));
    // An article without its own factor shows an empty field rather than 0. Saving reads empty as
    // 0 again, so the group or standard factor stays in force. The recommended price below works
    // the same way.
    QLineEdit* factor = v->Invoer(QStringLiteral("Eigen factor (leeg = groep of standaard)"),
                                  a.ArtikelFactor > 0 ? GetalTekst(a.ArtikelFactor) : QString());
    KvlZetGetal(factor, TKvlGetal::Getal);
    factor->setObjectName(QStringLiteral("factor"));
    QLineEdit* advies = v->Invoer(QStringLiteral("Adviesprijs leverancier incl. btw (leeg = geen)"),
                                  a.Adviesprijs > Currency() ? BedragInvoer(a.Adviesprijs) : QString());
    KvlZetGetal(advies, TKvlGetal::Bedrag);
    advies->setObjectName(QStringLiteral("advies"));
    QCheckBox* vast = v->Vink(QStringLiteral("Prijs vast (overslaan bij alle voorstellen overnemen)"), a.PrijsVast);
    vast->setObjectName(QStringLiteral("vast"));
    QPointer<TKvlVenster> vp = v;
    v->Knop(QStringLiteral("Opslaan"), [this, vp, a, groepen, soort, groep, factor, advies, vast] {
        const int s = std::max(soort->currentIndex(), 0);
        const int g = groep->currentIndex();
        const int groepId = g >= 1 && g <= int(groepen.size()) ? groepen[size_t(g - 1)].Id : 0;
        const double f = LeesInvoer(factor->text(), 0);
        const Currency adv = Geld(LeesInvoer(advies->text(), 0));
        // Both limits are allowed: 0 stands for no factor of its own, and 20 is the highest that
        // passes. The check comes before the first write, so a refused factor leaves the other
        // fields unsaved too.
        if (f < 0 || f > 20) {
            KvlMelding(QStringLiteral("De factor moet tussen 0 en 20 liggen (leeg = standaard)."));
            return;
        }
        // The old record and the new values go in, and pairs of field and value come out, each
        // written with its own call. The first failure ends the loop with the window still open,
        // so the input is not lost.
        for (const auto& [veld, waarde] : ArtikelWijzigingen(a, s, groepId, f, adv, vast->isChecked())) {
            try {
                TVoorraadData::WijzigVeld(a.ProductId, veld, waarde);
            } catch (const std::exception& e) {
                KvlMelding(QStringLiteral("Opslaan mislukt: ") + GebruikersTekst(e));
                return;
            }
        }
        if (vp)
            vp->Sluit();
        TKvlEenMelding eenMelding;
        LaadArtikelen();
        // The kind decides whether an article counts as material, so only a change of kind brings
        // the treatments up to date as well.
        if (s != a.ArtikelSoort)
            LaadBehandelingen();
    }, true, true, 110);
    KnopAnnuleren(v);
    v->Toon();
}

// The article counterpart of NeemBehOver, with the same meaning of id 0: all articles. The single
// question quotes the proposal from the list as last loaded, and the articles are fetched again
// afterwards.
void TFmxPrijsberekening::NeemArtOver(bool alle)
{
    int id = 0;
    QString vraag;
    if (alle) {
        vraag = QStringLiteral("De voorgestelde verkoopprijzen overnemen voor ALLE actieve verkoopartikelen? (behalve "
                               "prijs vast en artikelen zonder inkoopprijs)");
    } else {
        const TPrijsArt* a = HuidigArtikel();
        if (!a) {
            KvlMelding(QStringLiteral("Kies eerst een artikel."));
            return;
        }
        id = a->ProductId;
        vraag = QStringLiteral("De voorgestelde prijs (%1) overnemen voor %2?").arg(EuroTekst(a->Voorstel), a->Naam);
    }
    VraagEnMeld(this, vraag, QStringLiteral("Overnemen mislukt: "), [id] { return TPrijsData::NeemArtikelOver(id); },
                [this] { LaadArtikelen(); });
}
