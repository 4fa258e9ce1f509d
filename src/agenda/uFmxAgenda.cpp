/*
 * Shows appointments in a day or week grid and lets the user make, move, cancel and check them
 * out. Laad reads one period into FRegels and VulPlanner turns the lines into planner items, each
 * holding its line's index in Data. Drags and arrow keys change planner items only;
 * ControleerWijzigingen then compares items with lines, sends the differences and loads again.
 * Indexes hold until the next load, so the selection (FToetsId, FKeuze) and most deferred actions
 * carry appointment ids. Questions run while other events are handled, so code after one checks
 * that the screen still exists.
 */
#include "uFmxAgenda.h"

#include "uAgendaAfdruk.h"
#include "uAgendaRegels.h"
#include "uKvlRapport.h"
#include "uLogboek.h"
#include "uClientSession.h"
#include "uDatum.h"
#include "uEnumeraties.h"
#include "uMacVeeg.h"
#include "uRechten.h"
#include "uFout.h"
#include "uGebruikersTekst.h"
#include "uServiceInterfacesFactuur.h"
#include "uFactuurData.h"
#include "uKlok.h"
#include "uKvlDatumTypen.h"
#include "uKvlDruk.h"
#include "uKvlItemToegang.h"
#include "uKvlOpschrift.h"
#include "uLokaleInstellingen.h"

#include <QComboBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QLayout>
#include <QMouseEvent>
#include <QApplication>
#include <QPainter>
#include <QThreadPool>
#include <QSignalBlocker>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace {

// The day line: the days' figures on one line, broken between days onto
// more lines where the planner is too narrow for them, so that no day's
// figure is cut.
class TDagRegel : public TKvlLabel {
public:
    using TKvlLabel::TKvlLabel;
    // Keeps the unbroken line before fitting it: each later resize breaks FRegel afresh, never the
    // text already cut into lines.
    void ZetRegel(const QString& regel)
    {
        FRegel = regel;
        Schik();
    }

protected:
    void resizeEvent(QResizeEvent* e) override
    {
        TKvlLabel::resizeEvent(e);
        // Setting a height here can bring a new resize event. The two comparisons in Schik end
        // that round, because text and height are written only when they differ.
        Schik();
    }

private:
    // The width the line has across its parent: while hidden a label keeps
    // a stale size, and the line is set before it shows.
    int Ruimte() const
    {
        // Without a parent there is no outer width to work from, so the label's own contents width
        // serves.
        if (!parentWidget())
            return contentsRect().width();
        const QMargins pad = TKvlDock::Van(parentWidget())->contentsMargins();
        const QMargins m = KvlMargesVan(this);
        const QMargins eigen = contentsMargins();
        // Takes the parent's padding, this label's dock margins and its own contents margins off
        // the parent's width. A parent of 1000 with margins of 16 on both sides and nothing else
        // leaves 968.
        return parentWidget()->width() - pad.left() - pad.right() - m.left() - m.right() - eigen.left() - eigen.right();
    }
    void Schik()
    {
        const QFontMetrics fm(font());
        const QStringList regels =
            DagRegelRegels(FRegel, [&fm](const QString& t) { return fm.horizontalAdvance(t); }, Ruimte());
        const QString tekst = regels.join(QLatin1Char('\n'));
        if (tekst != text())
            setText(tekst);
        // Each line takes 20 pixels and an empty text still counts as one: no text gives 20, three
        // lines give 60.
        const int hoogte = int(std::max<qsizetype>(1, regels.size())) * 20;
        if (KvlHoogteVan(this) != hoogte)
            KvlZetHoogte(this, hoogte);
    }
    QString FRegel;
};

int Px(float v) { return qRound(v); }

// Clears the flag when the load ends, also by an exception.
struct TLaadVlag {
    // Refers to the caller's flag, which must outlive this guard. In Laad it is a member, so a
    // nested Laad sees it set.
    bool& Vlag;
    explicit TLaadVlag(bool& v) : Vlag(v) { Vlag = true; }
    ~TLaadVlag() { Vlag = false; }
};

// Keeps the painter's pen and brush for the caller, also when drawing fails.
struct TBewaarPen {
    QPainter& P;
    explicit TBewaarPen(QPainter& p) : P(p) { P.save(); }
    ~TBewaarPen() { P.restore(); }
};

// A single day has the width for the written-out day and month; with more days the columns get the
// short form.
QString DagPatroon(int dagen) { return dagen == 1 ? QStringLiteral("dddd d mmmm") : QStringLiteral("ddd d-m"); }

} // namespace

// FKlaar is set last. Until then Laad returns at once, so no signal raised while the controls are
// being built can start a load. Building reads no appointments: the first load has to be asked for
// afterwards.
TFmxAgenda::TFmxAgenda(QObject* eigenaar, QWidget* vorm, QWidget* ouder) : TFmxAgendaBasis(eigenaar, vorm, ouder)
{
    FVlak = KvlVulVlak(ouder);
    Bouw();
    FKlaar = true;
}

TFmxAgenda::~TFmxAgenda()
{
    // A travel answer still on its way carries an older number and will no longer match.
    ++FReisGeneratie;
    // The swipe callback holds this object, so it is unhooked while the planner still exists,
    // before FVlak and everything in it is deleted.
    MacVeegOntkoppel(FPlanner);
    if (FDialoog)
        delete FDialoog.data();
    if (FMenu)
        delete FMenu.data();
    // The controls call back into this object: they go with it.
    delete FVlak.data();
}

// Builds the controls once and ties them to the methods below. The combo boxes get their first
// values before their signals are connected, and both timers belong to this object, so they end
// with it.
void TFmxAgenda::Bouw()
{
    const TKvlThema t = Thema();
    const int m = Px(t.Marge);

    // ---- the top bar ----
    FBalk = new QWidget(FVlak);
    KvlDock(FBalk, KvlUitlijn::Boven, QMargins(m, 0, m, 0), -1, 52);
    // Narrower than its buttons (a scaled screen), the bar takes a second
    // line rather than cut "Wachtlijst" and "Afdrukken" off.
    TKvlDock::Van(FBalk)->ZetOmslaan(true, 0);
    FBalk->setAttribute(Qt::WA_NoSystemBackground);
    // Makes a button docked to the left of the bar; rechts is the gap that follows it, and the
    // margins of 9 above and below centre it in a bar of 52, leaving 34 of height.
    const auto knop = [&](const QString& tekst, int breedte, int rechts, TProc actie) {
        TKvlKnopVlak* k = KvlKnop(FBalk, tekst, 1, std::move(actie));
        KvlZetUitlijn(k, KvlUitlijn::Links);
        KvlZetBreedte(k, breedte);
        KvlZetMarges(k, QMargins(0, 9, rechts, 9));
        return k;
    };
    const auto veld = [&](QWidget* w, int breedte, int rechts) {
        KvlDock(w, KvlUitlijn::Links, QMargins(0, 10, rechts, 10), breedte);
    };
    // The arrows and the fields carry no caption: their names say what they are.
    knop(QStringLiteral("‹"), 38, 2, [this] { GaNaarDatum(dtDatum->date().addDays(-Stap())); })
        ->setAccessibleName(QStringLiteral("Vorige periode"));
    knop(QStringLiteral("Vandaag"), 86, 2, [this] { GaNaarDatum(Klok::Vandaag()); });
    dtDatum = new QDateEdit(FBalk);
    dtDatum->setLocale(QLocale(QLocale::Dutch, QLocale::Netherlands));
    dtDatum->setDisplayFormat(QStringLiteral("ddd dd-MM-yyyy"));
    dtDatum->setCalendarPopup(true);
    dtDatum->setDate(Klok::Vandaag());
    veld(dtDatum, 140, 2);
    dtDatum->setAccessibleName(QStringLiteral("Datum"));
    knop(QStringLiteral("›"), 38, 18, [this] { GaNaarDatum(dtDatum->date().addDays(Stap())); })
        ->setAccessibleName(QStringLiteral("Volgende periode"));
    cbWeergave = new QComboBox(FBalk);
    cbWeergave->addItems({QStringLiteral("Dag"), QStringLiteral("Werkweek"), QStringLiteral("Week (ma-zo)"),
                          QStringLiteral("Compact")});
    // A stored view outside the list is pulled to its nearest end: -1 becomes 0 (Dag) and 9
    // becomes 3 (Compact). WeergaveInfo is later asked with this index, so the order of the
    // entries matters.
    cbWeergave->setCurrentIndex(std::clamp(LeesWeergave(QStringLiteral("AgendaWeergave"), 1), 0, 3));
    veld(cbWeergave, 130, 8);
    cbWeergave->setAccessibleName(QStringLiteral("Weergave"));
    cbMedewerker = new QComboBox(FBalk);
    // This entry has to stay first: GekozenMedewerker reads index 0 as everybody and index i as
    // FMedewerkers[i - 1].
    cbMedewerker->addItem(QStringLiteral("Alle medewerkers"));
    veld(cbMedewerker, 210, 14);
    cbMedewerker->setAccessibleName(QStringLiteral("Medewerker"));
    knop(QStringLiteral("Maand"), 76, 4, [this] { MaandTik(); });
    knop(QStringLiteral("Wachtlijst"), 100, 4, [this] { WachtlijstTik(); });
    knop(QStringLiteral("Afdrukken"), 100, 4, [this] { PrintTik(); });
    auto* rechts = new QWidget(FBalk);
    KvlDock(rechts, KvlUitlijn::Rechts, {}, 190);
    TKvlDock::Van(rechts);
    TKvlKnopVlak* nieuw = KvlKnop(rechts, QStringLiteral("+  Nieuwe afspraak"), 0, [this] { NieuwTik(); });
    KvlZetUitlijn(nieuw, KvlUitlijn::Rechts);
    KvlZetBreedte(nieuw, 186);
    KvlZetMarges(nieuw, QMargins(0, 9, 0, 9));
    nieuw->setAccessibleName(QStringLiteral("Nieuwe afspraak"));
    // A typed date loads once it is whole, not at each section on the way.
    KvlDatumTypen(dtDatum, [this] { DatumGewijzigd(); });
    // Any change of index loads again, also one made from code. LaadMedewerkers therefore blocks
    // the box's signals while it refills it.
    connect(cbWeergave, &QComboBox::currentIndexChanged, this, [this] { Laad(); });
    connect(cbMedewerker, &QComboBox::currentIndexChanged, this, [this] { Laad(); });

    // ---- the information lines ----
    FInfo = new TKvlLabel(FVlak);
    FInfo->ZetLetter(t.KleinGrootte);
    FInfo->ZetKleur(t.TekstZacht);
    FInfo->ZetAfkappen(true);
    KvlDock(FInfo, KvlUitlijn::Boven, QMargins(m, 0, m, 2), -1, 22);
    FDagInfo = new TDagRegel(FVlak);
    FDagInfo->ZetLetter(t.KleinGrootte, true);
    FDagInfo->ZetKleur(t.Primair);
    FDagInfo->ZetAfkappen(true);
    KvlDock(FDagInfo, KvlUitlijn::Boven, QMargins(m, 0, m, 2), -1, 20);
    // Stays hidden until ToonDagInfo has a text for it; with employees side by side it is not used
    // at all.
    FDagInfo->hide();

    // ---- the middle: waiting list, planner, month ----
    FMidden = KvlVulVlak(FVlak);
    // Planner and waiting list leave a lane for the window's round help
    // button in its corner.
    KvlHoudHoekVrij(FMidden);
    FWachtVlak = new TKvlVlak(FMidden);
    FWachtVlak->ZetVulling(t.Achtergrond);
    KvlDock(FWachtVlak, KvlUitlijn::Rechts, {}, 380);
    TKvlDock::Van(FWachtVlak);
    KvlDock(new TKvlLijn(FWachtVlak, TKvlLijn::Soort::Links, t.Lijn), KvlUitlijn::Links, {}, 1);
    auto* wachtKop = new QWidget(FWachtVlak);
    KvlDock(wachtKop, KvlUitlijn::Boven, {}, -1, 40);
    TKvlDock::Van(wachtKop);
    // The cross and the button in the top bar share one toggle, so both keep the panel, its
    // contents and the column widths in step.
    TKvlKnopVlak* sluit = KvlKnop(wachtKop, QStringLiteral("✕"), 1, [this] { WachtlijstTik(); });
    sluit->setAccessibleName(QStringLiteral("Wachtlijst sluiten"));
    sluit->setToolTip(sluit->accessibleName());
    KvlZetUitlijn(sluit, KvlUitlijn::Rechts);
    KvlZetBreedte(sluit, 36);
    KvlZetMarges(sluit, QMargins(0, 6, 8, 6));
    TKvlLabel* wachtTitel = KvlTekst(wachtKop, QStringLiteral("Wachtlijst"), t.KopGrootte, t.Tekst, true);
    wachtTitel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    KvlZetUitlijn(wachtTitel, KvlUitlijn::Vullen);
    KvlZetMarges(wachtTitel, QMargins(m, 0, 0, 0));
    FWachtInhoud = KvlVulVlak(FWachtVlak);
    FWachtVlak->hide();

    FPlanner = new TAgendaPlanner(FMidden);
    KvlDock(FPlanner, KvlUitlijn::Vullen, QMargins(4, 2, 4, 4));
    FPlanner->OnCelGrijs = [this](const QDateTime& tijd, int kolom) { return IsNietBeschikbaar(tijd, kolom); };
    FPlanner->OnNaTekenItem = [this](QPainter& p, const QRectF& r, const TPlannerItem& it) { TekenItem(p, r, it); };
    FPlanner->OnItemHint = [this](int i) { return ItemHint(i); };
    FPlanner->OnKolomHint = [this](int c) { return KolomHint(c); };
    FPlanner->OnMuis = [this](TAgendaPlanner::TMuis s, QMouseEvent* e) { return PlannerMuis(s, e); };
    FPlanner->OnToets = [this](int toets, Qt::KeyboardModifiers shift) { return PlannerToets(toets, shift); };
    FPlanner->OnVerlaat = [this] {
        // Forgetting the hovered line makes PlannerMove write its text again when the mouse comes
        // back to the same appointment. The help text returns only without a marked slot, whose
        // own message must stay.
        FHintIdx = -1;
        if (FSelKolom < 0)
            ToonHulpregel();
    };
    FPlanner->OnGrootte = [this] { PasBreedteAan(); };
    FPlanner->OnWiel = [this](QWheelEvent* e) { return PlannerWiel(e); };
    FPlanner->OnFocus = [this](bool aan) {
        // A negative x means that the keyboard has no cell yet. Later visits keep the cell where
        // the user left it.
        if (aan && FCursor.x() < 0)
            PlaatsCursor();
        ToonToetsenbord();
    };
    FPlanner->setAccessibleName(QStringLiteral("Agenda"));
    // The accessible items are numbered as the planner's items are, so the same index serves
    // ToegangItem and KvlItemFocus.
    KvlToegankelijkeItems(FPlanner, {QAccessible::List, [this] { return FPlanner->AantalItems(); },
                                     [this](int i) { return ToegangItem(i); }});

    // Collects arrow moves into one save. Each press restarts the 900 ms in PijltjesToets: presses
    // at 0, 400 and 800 ms are saved once, at about 1700 ms. A mouse press on an appointment stops
    // the timer, because the drop saves them too.
    FToetsTimer = new QTimer(this);
    FToetsTimer->setInterval(900);
    FToetsTimer->setSingleShot(true);
    connect(FToetsTimer, &QTimer::timeout, this, [this] { ControleerWijzigingen(); });
    KoppelVeeg();

    // Ticks once a minute to repaint the planner; it reads no data. A successful load starts the
    // minute anew.
    FTijdTimer = new QTimer(this);
    FTijdTimer->setInterval(60000);
    connect(FTijdTimer, &QTimer::timeout, this, [this] { TijdTik(); });
    FTijdTimer->start();

    FMaand = new TFmxAgendaMaand(this, FMidden);
    // Index 0 is the day view. When another view was shown, setting it loads through the signal
    // with the date still in the field; GaNaarDatum then loads the picked day.
    FMaand->OnKiesDag = [this](QDate d) {
        FMaand->Verberg();
        cbWeergave->setCurrentIndex(0);
        GaNaarDatum(d);
    };
}

// ---- loading ----

int TFmxAgenda::GekozenMedewerker() const
{
    const int i = cbMedewerker->currentIndex();
    // Index 0, no choice and an index beyond the list all give 0, which stands for everybody.
    // Index 3 gives the id of FMedewerkers[2].
    if (i <= 0 || size_t(i) > FMedewerkers.size())
        return 0;
    return FMedewerkers[size_t(i - 1)].Id;
}

// Side by side needs three things: nobody in particular is chosen, there is more than one
// employee, and the stored setting is 1. Laad asks this once per load and keeps the outcome in
// FKolMed, which the other methods go by.
bool TFmxAgenda::NaastElkaar() const
{
    return GekozenMedewerker() == 0 && FMedewerkers.size() > 1 &&
           LeesWeergave(QStringLiteral("AgendaMedewerkersNaastElkaar"), 1) == 1;
}

bool TFmxAgenda::IsCompact() const { return WeergaveInfo(cbWeergave->currentIndex()).Compact; }

int TFmxAgenda::Stap() const { return WeergaveInfo(cbWeergave->currentIndex()).Stap; }

QDate TFmxAgenda::Datum() const { return dtDatum->date(); }

// Fills the choice of employees and puts it on the user's own entry where there is one, otherwise
// on everybody. Laad calls it while FMedewerkers is empty, before it reads the choice, so the very
// first load is already limited to that employee.
void TFmxAgenda::LaadMedewerkers()
{
    FMedewerkers = TPraktijkData::Medewerkers();
    {
        // Clearing and refilling changes the current index, and each change would ask for a load.
        const QSignalBlocker stil(cbMedewerker);
        cbMedewerker->clear();
        cbMedewerker->addItem(QStringLiteral("Alle medewerkers"));
        for (const TMedewerkerKort& m : FMedewerkers)
            cbMedewerker->addItem(m.Naam);
        cbMedewerker->setCurrentIndex(0);
        const int eigen = TPraktijkData::EigenMedewerkerId();
        // The position in the list is one less than in the box: an own id found at position 2
        // selects index 3.
        if (eigen > 0)
            for (size_t i = 0; i < FMedewerkers.size(); ++i)
                if (FMedewerkers[i].Id == eigen)
                    cbMedewerker->setCurrentIndex(int(i) + 1);
    }
    try {
        // The number of locations only affects the titles of the appointments, so a failure here
        // counts as one location and does not stop the load.
        FAantalVestigingen = int(TAgendaData::Vestigingen().size());
    } catch (const std::exception&) {
        FAantalVestigingen = 1;
    }
}

// Reads the period for the chosen view, date and employee, rebuilds the planner and starts the
// travel times. It is also the way back after a refused or failed change: unsaved moves in the
// planner vanish because the items are made again from the server's lines.
void TFmxAgenda::Laad()
{
    // FLaden stops a load inside a load. The guard below lives until the method ends, so a load
    // asked for while the error message is open does nothing either.
    if (FLaden || !FKlaar)
        return;
    // A reload under a held appointment would renumber the lines the drag
    // points at; it runs once the drop has been saved.
    if (FSleepIdx >= 0 && !SleepLosgelaten()) {
        FLaadNaSleep = true;
        return;
    }
    // This load also settles one that was put off during a drag.
    FLaadNaSleep = false;
    // Offline, the lines read earlier stay on screen and only the information line changes.
    if (!IsOnline()) {
        FInfo->setText(QStringLiteral("Geen verbinding: de agenda is alleen online te gebruiken."));
        return;
    }
    const TLaadVlag vlag(FLaden);
    try {
        // An empty list is tried again at each load; once filled it is kept for the life of the
        // screen.
        if (FMedewerkers.empty())
            LaadMedewerkers();
        const int weergave = cbWeergave->currentIndex();
        const QDate startDag = EersteDag(weergave, dtDatum->date());
        const int dagen = WeergaveInfo(weergave).Dagen;
        const int medewerkerId = GekozenMedewerker();
        // Stays empty unless the employees stand side by side. Three employees give FKolMed 3, so
        // a week of five days has fifteen columns; an empty list gives one column for each day.
        std::vector<int> kolMedIds;
        if (NaastElkaar())
            for (const TMedewerkerKort& m : FMedewerkers)
                kolMedIds.push_back(m.Id);
        // The period fields change only with the lines they describe, so a
        // failed load leaves cells and columns fitting the items shown.
        std::vector<TAgendaRegel> regels = TAgendaData::Periode(startDag.startOfDay(), dagen, medewerkerId);
        FRegels = std::move(regels);
        FStartDag = startDag;
        FDagen = dagen;
        FMedewerkerId = medewerkerId;
        FKolMed = kolMedIds.empty() ? 1 : int(kolMedIds.size());
        FKolMedIds = std::move(kolMedIds);
        // Travel figures and blocked hours belong to the previous period and must not be shown
        // with the new lines. The travel figures come back later through ZetReis.
        FReisDagen.clear();
        FNB.clear();
        try {
            if (FKolMed < 2) {
                FNB = TAgendaData::NietBeschikbaar(FMedewerkerId, FStartDag.startOfDay(), FDagen);
            } else {
                for (int id : FKolMedIds) {
                    auto deel = TAgendaData::NietBeschikbaar(id, FStartDag.startOfDay(), FDagen);
                    FNB.insert(FNB.end(), deel.begin(), deel.end());
                }
            }
        } catch (const std::exception&) {
            // Part of the employees may have been read already. Greying some columns and not
            // others would mislead, so all of it is dropped; the appointments are still shown.
            FNB.clear();
        }
        VulPlanner();
        // The scroll position and the keyboard's cell start afresh only when the first day, the
        // number of days or the columns differ from what was last shown. A reload after a save
        // leaves the user where they were.
        if (FStartDag != FGetoondStart || FDagen != FGetoondDagen || FKolMed != FGetoondKolMed) {
            FGetoondStart = FStartDag;
            FGetoondDagen = FDagen;
            FGetoondKolMed = FKolMed;
            ToonVandaag();
            // Another period or other columns: the keyboard starts afresh.
            FCursor = QPoint(-1, -1);
            if (FPlanner->HeeftFocus())
                PlaatsCursor();
            ToonToetsenbord();
        }
        ToonHulpregel();
        // Comes after VulPlanner because the answer is written into the lines and items made
        // there.
        StartReis();
        if (Herinneraar)
            Herinneraar->Ververs();
        FTijdTimer->start();
    } catch (const std::exception& e) {
        const QString tekst = QStringLiteral("Agenda laden mislukt: ") + GebruikersTekst(e);
        FInfo->setText(tekst);
        KvlMelding(tekst);
    }
}

// Makes all planner items anew from FRegels. An item's Data is the index of its line, so lines and
// items have to be replaced together; RegelIndex, ItemVanRegel and the drag code depend on it.
void TFmxAgenda::VulPlanner()
{
    const TRasterBereik bereik = RasterBereik(FRegels);
    const QString patroon = DagPatroon(FDagen);
    FPlanner->BeginUpdate();
    try {
        FPlanner->WisItems();
        FPlanner->ZetBereik(bereik.Start, bereik.Eind, IsCompact() ? 14 : 24);
        FPlanner->ZetPeriode(FStartDag, FDagen, FKolMed);
        // With one column a day, the headings are the days. Side by side, the days become groups
        // and the employees repeat beneath them: two days and three employees give two groups and
        // six headings.
        std::vector<QString> koppen;
        std::vector<QString> groepen;
        for (int d = 0; d < FDagen; ++d) {
            const QString dag = NlDatum(FStartDag.addDays(d), patroon);
            if (FKolMed < 2) {
                koppen.push_back(dag);
            } else {
                groepen.push_back(dag);
                for (int id : FKolMedIds)
                    koppen.push_back(MedewerkerNaam(id));
            }
        }
        FPlanner->ZetKoppen(std::move(koppen));
        FPlanner->ZetGroepen(std::move(groepen));
        for (size_t k = 0; k < FRegels.size(); ++k) {
            const TAgendaRegel& r = FRegels[k];
            // A line left out here makes item numbers and line numbers differ. Code must therefore
            // translate with RegelIndex or ItemVanRegel and never use one as the other.
            if (!RegelZichtbaar(r, FStartDag, FDagen))
                continue;
            TPlannerItem item;
            item.Start = r.Start;
            item.Eind = r.Eind;
            item.Resource = FKolMed > 1 ? KolomVanRegel(r) : 0;
            item.Data = int(k);
            OpmaakItem(item, r);
            FPlanner->VoegItem(std::move(item));
        }
    } catch (...) {
        // Every BeginUpdate needs its EndUpdate, also when building stops half-way; the exception
        // then goes on to Laad, which reports it.
        FPlanner->EndUpdate();
        throw;
    }
    FPlanner->EndUpdate();
    // The selection is found again by id, since the item numbers are new. When the appointment is
    // no longer on show, the keyboard lets go of it.
    if (FToetsId > 0) {
        const int item = ItemVanId(FToetsId);
        if (item >= 0)
            FPlanner->Selecteer(item);
        else
            FToetsId = 0;
    }
    // The keyboard's cell stays where it was, within the new grid.
    const TPlannerGeometrie& g = FPlanner->Geometrie();
    // A cell on row 40 of a grid that now has 36 rows moves to row 35; the column is held to the
    // last one in the same way.
    if (FCursor.x() >= 0)
        FCursor = QPoint(std::min(FCursor.x(), g.Kolommen() - 1), std::clamp(FCursor.y(), 0, g.Rijen() - 1));
    ToonToetsenbord();
    // Told once the items and the selection are in place, so that assistive tools read the new
    // list.
    KvlItemsGewijzigd(FPlanner);
    PasBreedteAan();
    ToonDagInfo();
}

void TFmxAgenda::ToonVandaag()
{
    // Passes the columns of today to the planner. With a period starting on Monday, today a
    // Wednesday and three employees, dag is 2, so the first column is 6 and the width is 3.
    // Outside the period -1 and 0 are passed.
    const qint64 dag = FStartDag.daysTo(Klok::Vandaag());
    const int k = std::max(FKolMed, 1);
    if (dag >= 0 && dag < FDagen)
        FPlanner->HoudInBeeld(int(dag) * k, k);
    else
        FPlanner->HoudInBeeld(-1, 0);
}

void TFmxAgenda::StartReis()
{
    // Raised before the test for home visits, so that an answer for the previous period is also
    // dropped when the new one needs no travel times.
    const int generatie = ++FReisGeneratie;
    const bool aanHuis = std::any_of(FRegels.begin(), FRegels.end(),
                                     [](const TAgendaRegel& r) { return r.AanHuis() && !r.Geannuleerd(); });
    if (!aanHuis)
        return;
    // The task holds values only; the answer finds the screen through a
    // guarded pointer on the UI thread, so a late one neither touches nor
    // keeps alive a closed agenda.
    const QDateTime van = FStartDag.startOfDay();
    // Copied to locals because the task runs on a pool thread and must not read members that the
    // UI thread may be changing.
    const int dagen = FDagen;
    const int medewerker = FMedewerkerId;
    QPointer<TFmxAgenda> zelf(this);
    QThreadPool::globalInstance()->start([zelf, generatie, van, dagen, medewerker] {
        TReisAgenda reis;
        try {
            reis = TAgendaData::Reis(van, dagen, medewerker);
        } catch (...) {
            // An exception must not leave a pool task, as that would end the program. Without
            // travel lines the agenda is still complete enough to use.
            return; // no travel lines, no message
        }
        QMetaObject::invokeMethod(
            qApp, [zelf, generatie, reis = std::move(reis)] {
                // Equal numbers mean that no load has started travel times since this request, so
                // the answer belongs to the lines now shown. The pointer is tested here, on the UI
                // thread, where the screen is also destroyed.
                if (zelf && zelf->FReisGeneratie == generatie)
                    zelf->ZetReis(reis);
            },
            Qt::QueuedConnection);
    });
}

// Adds the travel text to the lines and restyles their items. Each item is copied as it stands and
// OpmaakItem changes only texts and colours, so an arrow move that is still waiting to be saved
// keeps its new place.
void TFmxAgenda::ZetReis(const TReisAgenda& reis)
{
    FReisDagen = reis.Dagen;
    FPlanner->BeginUpdate();
    try {
        for (const TReisAfspraak& a : reis.Afspraken) {
            const int k = IndexVanId(a.AfspraakId);
            // An appointment in the answer that is not among the loaded lines is skipped.
            if (k < 0)
                continue;
            FRegels[size_t(k)].ReisRegel = a.Regel;
            for (int i = 0; i < FPlanner->AantalItems(); ++i)
                if (FPlanner->Item(i).Data == k) {
                    TPlannerItem item = FPlanner->Item(i);
                    OpmaakItem(item, FRegels[size_t(k)]);
                    FPlanner->WijzigItem(i, item);
                }
        }
    } catch (...) {
        FPlanner->EndUpdate();
        throw;
    }
    FPlanner->EndUpdate();
    ToonDagInfo();
}

// ---- dates, views and panels ----

void TFmxAgenda::GaNaarDatum(const QDate& d)
{
    {
        // Without the blocker the date field's own change could start a second load next to the
        // one below.
        const QSignalBlocker stil(dtDatum);
        dtDatum->setDate(d);
    }
    // A marked slot names a column of the old grid and would point at another day after the load.
    WisTijdvak();
    Laad();
    if (OnDatum)
        OnDatum(dtDatum->date());
}

// The path for a date the user changed in the field itself: the field already holds it, so only
// the steps after setting it remain.
void TFmxAgenda::DatumGewijzigd()
{
    WisTijdvak();
    Laad();
    if (OnDatum)
        OnDatum(dtDatum->date());
}

void TFmxAgenda::MaandTik()
{
    if (FMaand->Zichtbaar())
        FMaand->Verberg();
    else
        FMaand->Toon(dtDatum->date(), GekozenMedewerker());
}

void TFmxAgenda::WachtlijstTik()
{
    // The list is created at its first opening and kept after that, hidden or not. Until then
    // FWacht is empty, which HerlaadWachtlijst and Terug allow for.
    if (!FWacht) {
        TSchermArgs args;
        args.Vorm = Vorm();
        args.Ouder = FWachtInhoud;
        FWacht = MaakScherm<TFmxWachtlijstBasis>(QStringLiteral("TFmxWachtlijst"), args);
        FWacht->setParent(this);
        FWacht->OpOnline = OpOnline;
        // A change made in the list can concern appointments, so the agenda is read again.
        FWacht->OnGewijzigd = [this] { Laad(); };
    }
    // isVisibleTo asks for the panel's own state within FMidden. isVisible would say no whenever
    // the whole page is hidden, and the toggle would then always open.
    FWachtVlak->setVisible(!FWachtVlak->isVisibleTo(FMidden));
    if (FWachtVlak->isVisibleTo(FMidden))
        FWacht->Laad();
    // The layout is worked out at once, because PasBreedteAan reads the width the planner has
    // beside the opened or closed panel.
    if (QLayout* l = FMidden->layout())
        l->activate();
    PasBreedteAan();
}


void TFmxAgenda::TijdTik()
{
    // Repaints without reading anything, and does so only while the page is on show.
    if (FVlak && FVlak->isVisible())
        FPlanner->viewport()->update();
}

// ---- columns, cells and lines ----

int TFmxAgenda::KolomMedewerker(int kolom) const
{
    // Columns run through the employees day by day, so the remainder gives the employee: with
    // three of them, column 7 is 7 % 3 = 1, the second. With one column a day the answer is the
    // loaded employee, where 0 stands for everybody.
    if (FKolMed >= 2 && FKolMedIds.size() == size_t(FKolMed) && kolom >= 0)
        return FKolMedIds[size_t(kolom % FKolMed)];
    return FMedewerkerId;
}

QString TFmxAgenda::MedewerkerNaam(int id) const
{
    for (const TMedewerkerKort& m : FMedewerkers)
        if (m.Id == id)
            return m.Naam;
    // An id that is not in the list, 0 included, gives an empty name, which callers put into their
    // texts as it is.
    return {};
}

// At least 1, so that the step used for drags and arrow keys is never zero.
int TFmxAgenda::EenheidMinuten() const { return std::max(FPlanner->Geometrie().EenheidMinuten, 1); }

QDateTime TFmxAgenda::CelTijd(const QPoint& cel) const { return FPlanner->Geometrie().CelTijd(cel.x(), cel.y()); }

// Translates a planner item into its line and gives -1 for no item or an index outside FRegels.
// Callers test for a negative value before they touch the line.
int TFmxAgenda::RegelIndex(int item) const
{
    if (item < 0 || item >= FPlanner->AantalItems())
        return -1;
    const int k = FPlanner->Item(item).Data;
    return k >= 0 && size_t(k) < FRegels.size() ? k : -1;
}

// Finds the line by id, or -1 when the last load did not bring it. Deferred actions come through
// here because an index kept from before a reload may mean another appointment.
int TFmxAgenda::IndexVanId(int id) const
{
    for (size_t k = 0; k < FRegels.size(); ++k)
        if (FRegels[k].AfspraakId == id)
            return int(k);
    return -1;
}

int TFmxAgenda::ItemVanId(int id) const
{
    // FToetsId is 0 when nothing is chosen, so 0 must never find an item.
    if (id <= 0)
        return -1;
    for (int i = 0; i < FPlanner->AantalItems(); ++i) {
        const int k = RegelIndex(i);
        if (k >= 0 && FRegels[size_t(k)].AfspraakId == id)
            return i;
    }
    return -1;
}

int TFmxAgenda::RegelOpXY(const QPointF& p) const { return RegelIndex(FPlanner->ItemOp(p)); }

int TFmxAgenda::KolomVanRegel(const TAgendaRegel& r) const
{
    // The column within one day, from 0, not the column in the whole grid; CelVanItem adds the
    // days before it.
    return FKolMed >= 2 ? KolomVanMedewerker(FKolMedIds, r.MedewerkerId) : 0;
}

// ---- appearance ----

void TFmxAgenda::OpmaakItem(TPlannerItem& item, const TAgendaRegel& r) const
{
    // Sets texts and colours only. Times, Resource and Data belong to VulPlanner and the moves, so
    // this can be called again on an item that has been moved.
    const TItemKleuren k = ItemKleuren(r, Thema());
    item.Titel = ItemTitel(r, FKolMed, FAantalVestigingen);
    item.Tekst = ItemTekst(r, IsCompact());
    item.TitelVulling = k.Basis;
    item.TitelLetter = k.TitelLetter;
    item.Rand = k.Basis;
    item.Vulling = k.Vulling;
    item.Letter = k.Letter;
}

// Draws on top of an item: a strip of 4 pixels at the left in the colour of the status, and a
// frame when the appointment is chosen. The selection is read from the ids at each painting, so
// changing it needs a repaint of the viewport and no new items.
void TFmxAgenda::TekenItem(QPainter& p, const QRectF& rect, const TPlannerItem& item) const
{
    if (item.Data < 0 || size_t(item.Data) >= FRegels.size())
        return;
    const TAgendaRegel& r = FRegels[size_t(item.Data)];
    const TBewaarPen bewaar(p);
    p.setPen(Qt::NoPen);
    p.setBrush(KvlKleur(StatusKleur(r.Status, Thema())));
    p.drawRect(QRectF(rect.left(), rect.top(), 4, rect.height()));
    const bool gekozen =
        r.AfspraakId == FToetsId || std::find(FKeuze.begin(), FKeuze.end(), r.AfspraakId) != FKeuze.end();
    // FToetsId is 0 without a selection and would equal the id of a line that has none; such a
    // line gets no frame.
    if (gekozen && r.AfspraakId > 0) {
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(KvlKleur(KleurSelectie), 2.5, Qt::SolidLine));
        p.drawRect(rect.adjusted(1, 1, -1, -1));
    }
}

QString TFmxAgenda::ItemHint(int item) const
{
    const int k = RegelIndex(item);
    return k >= 0 ? AgendaRegelTip(FRegels[size_t(k)]) : QString();
}

QString TFmxAgenda::KolomHint(int kolom) const
{
    if (kolom < 0)
        return {};
    // The whole part of the division gives the day and the remainder the employee: column 7 with
    // three employees is day 2, employee 1, both counted from 0.
    const int k = std::max(FKolMed, 1);
    const int m = KolomMedewerker(kolom);
    return KolomHintTekst(FStartDag.addDays(kolom / k), FKolMed >= 2, m, MedewerkerNaam(m), FRegels, FNB);
}

// Works out the figures for the days from lines, blocked hours and travel times. VulPlanner calls
// it for each new grid and ZetReis once more when travel times arrive. With one column a day the
// result goes to the day line, otherwise into the headings.
void TFmxAgenda::ToonDagInfo()
{
    TDagInfoInvoer in;
    in.StartDag = FStartDag;
    in.Dagen = FDagen;
    in.MedewerkerId = FMedewerkerId;
    if (FKolMed >= 2) {
        in.KolMedIds = FKolMedIds;
        for (int id : FKolMedIds)
            in.KolMedNamen.push_back(MedewerkerNaam(id));
    }
    const TPlannerGeometrie& g = FPlanner->Geometrie();
    in.DisplayStart = g.DisplayStart;
    in.DisplayEind = g.DisplayEind;
    in.EenheidMinuten = EenheidMinuten();
    const TDagInfo info = DagInfo(in, FRegels, FNB, FReisDagen);
    if (FKolMed >= 2) {
        // DagInfo gives one set of employee headings, while the planner wants one for each column.
        // Two employees over five days give ten entries.
        std::vector<QString> koppen;
        for (int d = 0; d < FDagen; ++d)
            koppen.insert(koppen.end(), info.Resources.begin(), info.Resources.end());
        FPlanner->BeginUpdate();
        FPlanner->ZetGroepen(info.Groepen);
        FPlanner->ZetKoppen(std::move(koppen));
        FPlanner->EndUpdate();
    }
    static_cast<TDagRegel*>(FDagInfo)->ZetRegel(info.Regel);
    FDagInfo->setVisible(FKolMed < 2 && !info.Regel.isEmpty());
}

void TFmxAgenda::PasBreedteAan()
{
    // The number of columns is days times employees, so this runs after a load as well as after a
    // change of width.
    const TKolomBreedte b =
        KolomBreedte(FPlanner->viewport()->width(), FDagen * std::max(FKolMed, 1), FKolMed >= 2);
    FPlanner->ZetKolomBreedte(b.Rekken, b.Breedte);
}

void TFmxAgenda::ToonHulpregel() { FInfo->setText(HulpRegelTekst(dtDatum->date(), FKlembordId, FKlembordTekst)); }

// ---- availability ----

bool TFmxAgenda::IsNietBeschikbaar(const QDateTime& t, int kolom) const
{
    // The leading :: reaches the free function; without it the name would find this member.
    return ::IsNietBeschikbaar(FNB, t, FKolMed >= 2, KolomMedewerker(kolom));
}

bool TFmxAgenda::NietBeschikbaarOp(const QDateTime& moment, int medewerkerId, QString& reden) const
{
    return ::NietBeschikbaarOp(FNB, moment, FKolMed >= 2, medewerkerId, reden);
}

bool TFmxAgenda::ConflictInPeriode(const QDateTime& start, const QDateTime& eind, int medewerkerId,
                                   QString& reden) const
{
    return ::ConflictInPeriode(FNB, start, eind, FKolMed >= 2, medewerkerId, reden);
}


// ---- deferred work and rights ----

namespace {

// Nothing is kept here: the session is asked at each call. That is why some methods ask again
// after a question, during which the user may have been logged out.
bool Mag(TRecht r) { return TClientSession::Instance().Mag(r); }

bool IsStatus(const QString& status, const char16_t* code) { return status.compare(code, Qt::CaseInsensitive) == 0; }

// Milliseconds since the first call, which itself returns about 0. As 32 bits the count starts
// again after some 49.7 days, so only differences between two values mean anything.
quint32 Tikken()
{
    static QElapsedTimer klok;
    if (!klok.isValid())
        klok.start();
    return quint32(klok.elapsed());
}

const QString kOpslaanHint = QStringLiteral("  ·  loslaten om op te slaan");

} // namespace

// This object is the timer's context: when the screen is destroyed first, the action does not run.
// Callers can therefore capture a bare this.
void TFmxAgenda::Later(std::function<void()> actie)
{
    // Runs after the event that asked for it has been handled.
    QTimer::singleShot(0, this, std::move(actie));
}

void TFmxAgenda::NogNiet() { KvlMelding(NogNietBeschikbaarTekst()); }

namespace {

// Fits all rows of the shown range in the planner's height for as long as
// it lives; the row height goes back whatever happens in between.
class TPassendeRijen {
public:
    explicit TPassendeRijen(TAgendaPlanner* planner) : FPlanner(planner)
    {
        const TPlannerGeometrie& g = planner->Geometrie();
        // The height is remembered as a whole number of pixels, since ZetBereik takes it back as
        // such.
        FCel = int(std::lround(g.CelHoogte));
        // At least one row, so that an empty range does not give a division by zero when the
        // height is shared out.
        const int rijen = std::max(g.DisplayEind - g.DisplayStart, 1);
        planner->BeginUpdate();
        planner->ZetBereik(g.DisplayStart, g.DisplayEind, PassendeCelHoogte(planner->viewport()->height(), rijen));
        planner->EndUpdate();
    }
    ~TPassendeRijen()
    {
        // The shown range is read again and only the row height goes back, so a range changed in
        // the meantime is kept.
        const TPlannerGeometrie& g = FPlanner->Geometrie();
        FPlanner->BeginUpdate();
        FPlanner->ZetBereik(g.DisplayStart, g.DisplayEind, FCel);
        FPlanner->EndUpdate();
    }
    // A copy would put the height back a second time, at a moment of its own.
    TPassendeRijen(const TPassendeRijen&) = delete;
    TPassendeRijen& operator=(const TPassendeRijen&) = delete;

private:
    TAgendaPlanner* FPlanner;
    int FCel = 24;
};

} // namespace

QString TFmxAgenda::AfdrukTitel() const
{
    return AgendaAfdrukTitel(FStartDag, FDagen, FMedewerkerId > 0 ? MedewerkerNaam(FMedewerkerId) : QString());
}

void TFmxAgenda::PrintTik()
{
    QPointer<TFmxAgenda> zelf(this);
    KvlKeuze(Vorm(), QStringLiteral("Agenda afdrukken"),
             {QStringLiteral("Afdrukken..."), QStringLiteral("Opslaan als PDF...")}, [zelf](int i) {
                 // The range test also covers a box closed without a choice. Entry 1 is the PDF.
                 if (zelf && i >= 0 && i <= 1)
                     zelf->Afdrukken(i == 1);
             });
}

// Writes the planner's picture to a new temporary folder and opens it. An exception from any step
// goes to Afdrukken, which then tries a PDF printer.
QString TFmxAgenda::MaakPdf(const QString& titel)
{
    const QString pad = KvlNieuweTempMap() + u'/' + AgendaPdfNaam(FStartDag, FDagen);
    SchrijfAgendaPdf(pad, titel, FPlanner->Beeld());
    KvlStaOpenenToe(pad);
    KvlOpen(pad);
    return pad;
}

// Prints the shown period or makes a PDF of it. The PDF is first written directly; when that
// fails, the failure is logged and the job goes to an installed PDF printer, and without one the
// user is told. Printing on paper takes only the last part.
void TFmxAgenda::Afdrukken(bool alsPdf)
{
    TKvlDrukOpdracht opdracht;
    opdracht.Titel = AfdrukTitel();
    opdracht.Liggend = true;
    if (alsPdf) {
        try {
            // Lives until the PDF is written or has failed, so the rows have their usual height
            // again before any printer is looked for.
            TPassendeRijen passend(FPlanner);
            MaakPdf(opdracht.Titel);
            return;
        } catch (const std::exception& e) {
            LogUitzondering(e, QStringLiteral("Agenda PDF-export"));
        }
        opdracht.Printer = KiesPdfPrinter(KvlPrinterNamen());
        if (opdracht.Printer.isEmpty()) {
            KvlMelding(QStringLiteral("Er is geen PDF-printer gevonden. Zet in Windows \"Microsoft Print to PDF\" aan "
                                      "(Instellingen > Printers) of kies Afdrukken en een andere PDF-printer."));
            return;
        }
    }
    // The picture is taken once the printer is chosen, with every row fitted.
    opdracht.Teken = [this, titel = opdracht.Titel](QPainter& p, const QRectF& pagina) {
        QImage beeld;
        {
            // The inner block ends before the page is drawn: the fitted rows are needed only while
            // the picture is taken.
            TPassendeRijen passend(FPlanner);
            beeld = FPlanner->Afdrukbeeld();
        }
        TekenAfdrukPagina(p, pagina, titel, beeld);
    };
    KvlDrukAf(Vorm(), opdracht);
}

void TFmxAgenda::HerlaadWachtlijst(bool alleenZichtbaar)
{
    // With alleenZichtbaar a closed panel is left alone, as WachtlijstTik reads the list at each
    // opening.
    if (FWacht && (!alleenZichtbaar || FWachtVlak->isVisibleTo(FMidden)))
        FWacht->Laad();
}

void TFmxAgenda::KoppelVeeg()
{
    MacVeegKoppel(Vorm(), FPlanner, [this](float delta, bool begin, bool eind) { return Veeg(delta, begin, eind); });
}

// ---- opening and new appointments ----

void TFmxAgenda::OpenAfspraak(int id)
{
    // One editor at a time: while FDialoog is set, a second request is ignored.
    if (id <= 0 || FDialoog)
        return;
    const int k = IndexVanId(id);
    // The note comes from the loaded line; for an appointment outside the shown period it is
    // empty.
    const QString letOp = k >= 0 ? FRegels[size_t(k)].Spiekbriefje : QString();
    QPointer<TFmxAgenda> self(this);
    TProcInt afrekenen;
    // Without the right to the till the callback stays empty and the editor is given nothing to
    // check out with.
    if (Mag(TRecht::rKassa))
        afrekenen = [self](int afspraakId) {
            if (self)
                self->Afrekenen(afspraakId);
        };
    FDialoog = TFmxAfspraak::Wijzig(Vorm(), FMedewerkers, id, letOp,
                                    [self] {
                                        if (self)
                                            self->Laad();
                                    },
                                    std::move(afrekenen));
    // Wijzig returns null after its own message when the appointment cannot be read. The closing
    // callback empties FDialoog at once; the editor object itself goes a turn of the event loop
    // later, and until then it would block a new one.
    if (FDialoog)
        FDialoog->OnGesloten = [self] {
            if (self)
                self->FDialoog = nullptr;
        };
}

// Opens the editor for a new appointment from the buttons, the menu, a double click or the
// keyboard. Blocked hours do not forbid it: the user is asked, and a yes goes on.
void TFmxAgenda::NieuweAfspraak(const QDateTime& start, int duurMinuten, int medewerkerId)
{
    if (FDialoog || !Mag(TRecht::rAgenda))
        return;
    QString reden;
    if (NietBeschikbaarOp(start, medewerkerId, reden)) {
        bool ja = false;
        KvlVraag(NieuweAfspraakVraag(start, medewerkerId, reden), [&ja] { ja = true; });
        // FDialoog is tested again because another editor may have been opened while the question
        // was on screen.
        if (!ja || FDialoog)
            return;
    }
    // NieuwTik and NieuwOpCel pass FSelVan itself as start. Clearing the slot therefore must not
    // empty that member before the editor has been made; WisTijdvak leaves it alone and resets
    // only the column and the anchor.
    WisTijdvak();
    QPointer<TFmxAgenda> self(this);
    FDialoog = TFmxAfspraak::Nieuw(Vorm(), FMedewerkers, start, duurMinuten, medewerkerId, [self] {
        if (self)
            self->Laad();
    });
    FDialoog->OnGesloten = [self] {
        if (self)
            self->FDialoog = nullptr;
    };
    // The new appointment is the chosen one once the agenda shows it: the
    // arrows move it at once, as after a click on it.
    FDialoog->OnGemaakt = [self](int id) {
        if (!self || id <= 0)
            return;
        // Set before the reload that follows: VulPlanner then finds the new id and selects it, or
        // drops it when the appointment lies outside the shown period.
        self->FToetsId = id;
        self->FKeuze = {id};
    };
}

void TFmxAgenda::NieuwTik()
{
    // A marked slot gives start, length and employee: 09:00 to 09:45 passes 45 minutes. Without
    // one, the start is 09:00 on the date in the field, with length 0 and the loaded employee.
    if (FSelKolom >= 0) {
        NieuweAfspraak(FSelVan, int(kvl::WandklokMinuten(FSelVan, FSelTot)), KolomMedewerker(FSelKolom));
        return;
    }
    NieuweAfspraak(QDateTime(dtDatum->date(), QTime(9, 0)), 0, FMedewerkerId);
}

void TFmxAgenda::NieuwOpPunt(const QPointF& p) { NieuwOpCel(FPlanner->CelOp(p)); }

void TFmxAgenda::NieuwOpCel(const QPoint& cel)
{
    if (cel.x() < 0 || cel.y() < 0)
        return;
    const QDateTime moment = CelTijd(cel);
    const int mw = KolomMedewerker(cel.x());
    // The end does not belong to the slot: in 09:00 to 10:00 the row of 09:45 uses the whole slot,
    // while the row of 10:00 starts an appointment of its own with length 0.
    if (cel.x() == FSelKolom && FSelVan <= moment && moment < FSelTot)
        NieuweAfspraak(FSelVan, int(kvl::WandklokMinuten(FSelVan, FSelTot)), mw);
    else
        NieuweAfspraak(moment, 0, mw);
}

// ---- the context menu ----

QAction* TFmxAgenda::MenuItem(QMenu* ouder, const QString& tekst, bool vink, TProc actie)
{
    // A name from data is never a separator: an entry with an action is
    // an entry.
    if (tekst == u"-" && !actie)
        return ouder->addSeparator();
    QAction* a = KvlMenuItem(ouder, tekst);
    // An entry can show a tick only when vink is true; callers that want an unticked but tickable
    // entry set that themselves afterwards.
    a->setCheckable(vink);
    a->setChecked(vink);
    if (actie) {
        // The action goes into a list and the menu entry carries its index: the third one stored
        // gets 2. MenuKlik uses that number to find it.
        FMenuProcs.push_back(std::move(actie));
        a->setData(int(FMenuProcs.size()) - 1);
        connect(a, &QAction::triggered, this, [this, a] { MenuKlik(a); });
    }
    return a;
}

void TFmxAgenda::MenuKlik(QAction* a)
{
    bool ok = false;
    const int i = a->data().toInt(&ok);
    if (!ok || i < 0 || size_t(i) >= FMenuProcs.size())
        return;
    // Copied out of the list before it runs, because the next menu clears FMenuProcs. It runs
    // after the click has been handled, when the menu has closed.
    TProc actie = FMenuProcs[size_t(i)];
    if (FMenu)
        FMenu->close();
    Later(std::move(actie));
}

void TFmxAgenda::ToonMenu(const QPointF& p) { ToonMenuBij(FPlanner->CelOp(p), RegelOpXY(p), p); }

void TFmxAgenda::ToonMenuBij(const QPoint& cel, int idx, const QPointF& p)
{
    // Neither a line nor a cell under the point, such as on the headings, gives no menu.
    if (idx < 0 && (cel.x() < 0 || cel.y() < 0))
        return;
    // The previous menu is deleted later and not here, as this may be running while one of its own
    // events is still being handled.
    if (FMenu) {
        FMenu->close();
        FMenu->deleteLater();
    }
    // Emptied before the new menu is built, so that its entries number their actions from 0.
    FMenuProcs.clear();
    FMenu = new QMenu(Vorm());
    if (idx < 0)
        BouwLegeMenu(cel.x(), CelTijd(cel));
    else
        BouwAfspraakMenu(FRegels[size_t(idx)]);
    FMenu->popup(FPlanner->viewport()->mapToGlobal(p.toPoint()));
}

// Fills the menu for an empty cell. Each action carries the moment and the employee of that cell
// by value, and a guarded pointer to the screen, because it runs after the menu has closed and a
// load may have come between.
void TFmxAgenda::BouwLegeMenu(int kolom, const QDateTime& moment)
{
    QPointer<TFmxAgenda> self(this);
    const int mw = KolomMedewerker(kolom);
    QString kop = NlDatum(moment, QStringLiteral("dddd d mmmm, hh:nn"));
    if (mw > 0)
        kop += QStringLiteral("  –  ") + MedewerkerNaam(mw);
    MenuItem(FMenu, kop, false, {})->setEnabled(false);
    MenuItem(FMenu, QStringLiteral("-"), false, {});
    // Decided when the menu opens and copied with the slot, so that the entry does what the user
    // saw even if the slot is cleared before the click.
    const bool inSelectie = kolom == FSelKolom && FSelVan <= moment && moment < FSelTot;
    const QDateTime selVan = FSelVan;
    const int selMin = int(kvl::WandklokMinuten(FSelVan, FSelTot));
    MenuItem(FMenu, QStringLiteral("Nieuwe afspraak hier..."), false, [self, inSelectie, selVan, selMin, moment, mw] {
        if (!self)
            return;
        if (inSelectie)
            self->NieuweAfspraak(selVan, selMin, mw);
        else
            self->NieuweAfspraak(moment, 0, mw);
    });
    if (FKlembordId > 0)
        MenuItem(FMenu, QStringLiteral("Plakken: ") + FKlembordTekst, false, [self, mw, moment] {
            if (self)
                self->Plak(mw, moment);
        });
    std::vector<TWachtInfo> wacht;
    try {
        wacht = TPraktijkData::Wachtlijst();
    } catch (const std::exception&) {
        // When the waiting list cannot be read, its submenu is greyed and the rest of the menu
        // still opens.
        wacht.clear();
    }
    QMenu* sub = FMenu->addMenu(QStringLiteral("Wachtlijst hier inplannen"));
    sub->setEnabled(!wacht.empty());
    // At most the first twenty entries are offered, in the order in which the list was read.
    for (size_t i = 0; i < wacht.size() && i < 20; ++i) {
        // Copied for the action, since the list itself ends with this method.
        const TWachtInfo w = wacht[i];
        QString tekst = w.KlantNaam;
        if (!w.Behandeling.isEmpty())
            tekst += QStringLiteral("  –  ") + w.Behandeling;
        MenuItem(sub, tekst, false, [self, w, mw, moment] {
            if (self)
                self->PlanWachtlijst(w, mw, moment);
        });
    }
    MenuItem(FMenu, QStringLiteral("-"), false, {});
    MenuItem(FMenu, QStringLiteral("Medewerkers naast elkaar tonen"),
             LeesWeergave(QStringLiteral("AgendaMedewerkersNaastElkaar"), 1) == 1, [self] {
                 // One minus the stored value turns 1 into 0 and 0 into 1. The setting is written
                 // even if the screen has gone; only the reload needs it.
                 SchrijfWeergave(QStringLiteral("AgendaMedewerkersNaastElkaar"),
                                 1 - LeesWeergave(QStringLiteral("AgendaMedewerkersNaastElkaar"), 1));
                 if (self)
                     self->Laad();
             });
    if (Herinneraar) {
        QPointer<TFmxHerinneraarBasis> h(Herinneraar);
        QMenu* her = FMenu->addMenu(QStringLiteral("Herinneringen op het bureaublad"));
        MenuItem(her, QStringLiteral("Aan"), Herinneraar->Aan(), [h] {
            if (h)
                h->ZetAan(!h->Aan());
        });
        MenuItem(her, QStringLiteral("Minuten vooraf: %1...").arg(Herinneraar->Minuten()), false, [h] {
            if (!h)
                return;
            KvlInvoer(QStringLiteral("Herinneringen"), QStringLiteral("Hoeveel minuten voor de afspraak:"),
                      QString::number(h->Minuten()), [h](const QString& tekst) {
                          // Text that is not a number falls back to the minutes now set.
                          if (h)
                              h->ZetMinuten(LeesGeheel(tekst, h->Minuten()));
                      },
                      TKvlGetal::Aantal);
        });
    }
    MenuItem(FMenu, QStringLiteral("-"), false, {});
    MenuItem(FMenu, QStringLiteral("Maandoverzicht..."), false, [self] {
        if (self)
            self->MaandTik();
    });
    if (OnReisroute)
        MenuItem(FMenu, QStringLiteral("Reisroute van deze dag..."), false, [self, moment, mw] {
            // Tested when the menu is built and again at the click, since the handler can be taken
            // away in between.
            if (self && self->OnReisroute)
                self->OnReisroute(moment.date(), mw);
        });
    MenuItem(FMenu, QStringLiteral("Afdrukken..."), false, [self] {
        if (self)
            self->Afdrukken(false);
    });
    MenuItem(FMenu, QStringLiteral("Opslaan als PDF..."), false, [self] {
        if (self)
            self->Afdrukken(true);
    });
}

// Fills the menu for an appointment. The reference r points into FRegels and holds only while the
// menu is built: actions carry the id, single values or a copy of the line, because a reload
// replaces the lines.
void TFmxAgenda::BouwAfspraakMenu(const TAgendaRegel& r)
{
    QPointer<TFmxAgenda> self(this);
    const int id = r.AfspraakId;
    MenuItem(FMenu, UurTekst(r.Start) + QStringLiteral("  ") + r.KlantNaam, false, {})->setEnabled(false);
    MenuItem(FMenu, QStringLiteral("-"), false, {});
    MenuItem(FMenu, QStringLiteral("Openen / wijzigen..."), false, [self, id] {
        if (self)
            self->OpenAfspraak(id);
    });
    // Cancelling is not among these states. It has an entry of its own further down, with a
    // question about the mail to the client.
    static const std::pair<const char16_t*, const char16_t*> kStatussen[] = {
        {u"asGepland", u"Gepland"},
        {u"asBevestigd", u"Bevestigd"},
        {u"asVoltooid", u"Voltooid"},
        {u"asNoShow", u"Niet verschenen (no-show)"}};
    QMenu* status = FMenu->addMenu(QStringLiteral("Status"));
    for (const auto& [code, tekst] : kStatussen) {
        const QString c = QString::fromUtf16(code);
        QAction* a = MenuItem(status, QString::fromUtf16(tekst), false, [self, id, c] {
            if (self)
                self->WijzigStatus(id, c);
        });
        // Made tickable after the entry exists, because MenuItem does that only for entries that
        // start ticked.
        a->setCheckable(true);
        a->setChecked(IsStatus(r.Status, code));
    }
    // Rooms are offered only for an appointment at a location: one that is not ambulant and has a
    // location id.
    if (!IsStatus(r.Locatie, u"Ambulant") && r.VestigingId > 0) {
        QMenu* kamer = FMenu->addMenu(QStringLiteral("Behandelkamer"));
        // The number sent to WijzigKamer has three meanings: 0 asks for any free room, -1 for no
        // room, and a positive number is the room itself.
        const auto kamerActie = [self, id](int kamerId) {
            return [self, id, kamerId] {
                if (self)
                    self->WijzigKamer(id, kamerId);
            };
        };
        MenuItem(kamer, QStringLiteral("Automatisch een vrije kamer"), false, kamerActie(0))->setCheckable(true);
        QAction* geen = MenuItem(kamer, QStringLiteral("Geen kamer"), false, kamerActie(-1));
        geen->setCheckable(true);
        geen->setChecked(r.KamerId == 0);
        std::vector<TKeuzeKort> kamers;
        try {
            kamers = TAgendaData::Kamers(r.VestigingId);
        } catch (const std::exception&) {
            // The choices for a free room and for no room stay available when the list of rooms
            // cannot be read.
            kamers.clear();
        }
        if (!kamers.empty())
            MenuItem(kamer, QStringLiteral("-"), false, {});
        for (const TKeuzeKort& k : kamers) {
            QAction* a = MenuItem(kamer, k.Naam, false, kamerActie(k.Id));
            a->setCheckable(true);
            a->setChecked(k.Id == r.KamerId);
        }
    }
    MenuItem(FMenu, QStringLiteral("-"), false, {});
    if (Mag(TRecht::rKlanten) && OnKlantkaart) {
        const int klant = r.KlantId;
        MenuItem(FMenu, QStringLiteral("Patiëntenkaart"), false, [self, klant] {
            if (self && self->OnKlantkaart)
                self->OnKlantkaart(klant);
        });
    }
    // A status the client does not know is read-only: a checkout would mark
    // it completed.
    if (Mag(TRecht::rKassa) && kvl::EnumUitNaam<TAfspraakStatus>(r.Status)) {
        const bool voltooid = IsStatus(r.Status, u"asVoltooid");
        MenuItem(FMenu, QStringLiteral("Afrekenen..."), false, [self, id, voltooid] {
            if (!self)
                return;
            // A completed appointment may have been paid already, so checking it out again needs a
            // yes first.
            if (voltooid)
                KvlVraag(QStringLiteral("Deze afspraak is al voltooid (mogelijk al afgerekend). Toch afrekenen?"),
                         [self, id] {
                             if (self)
                                 self->Afrekenen(id);
                         });
            else
                self->Afrekenen(id);
        });
    }
    MenuItem(FMenu, QStringLiteral("-"), false, {});
    // Kopieer needs the client, the treatment and the names, so the whole line goes along and not
    // just the id.
    const TAgendaRegel kopie = r;
    MenuItem(FMenu, QStringLiteral("Kopiëren (daarna plakken op een lege plek)"), false, [self, kopie] {
        if (self)
            self->Kopieer(kopie);
    });
    MenuItem(FMenu, QStringLiteral("Herhalen..."), false, [self, id] {
        if (self)
            self->Herhaal(id);
    });
    if (r.ReeksId > 0)
        MenuItem(FMenu, QStringLiteral("Reeks annuleren vanaf deze afspraak..."), false, [self, id] {
            if (self)
                self->ReeksAnnuleren(id);
        });
    MenuItem(FMenu, QStringLiteral("Klant op de wachtlijst zetten..."), false, [self, id] {
        // The id is turned into an index at the click. When the appointment is gone by then the
        // index is -1 and OpWachtlijst does nothing.
        if (self)
            self->OpWachtlijst(self->IndexVanId(id));
    });
    if (OnReisroute) {
        const QDate dag = r.Start.date();
        const int mw = r.MedewerkerId;
        MenuItem(FMenu, QStringLiteral("Reisroute van deze dag..."), false, [self, dag, mw] {
            if (self && self->OnReisroute)
                self->OnReisroute(dag, mw);
        });
    }
    MenuItem(FMenu, QStringLiteral("-"), false, {});
    const std::vector<int> ids = GekozenIds();
    // Offered only when more than one is chosen and this appointment is one of them, so that a
    // right click on another does not seem to concern the chosen ones.
    if (ids.size() > 1 && IsGekozen(id))
        MenuItem(FMenu, QStringLiteral("Gekozen afspraken (%1) annuleren...").arg(ids.size()), false, [self] {
            if (self)
                self->AnnuleerKeuze();
        });
    MenuItem(FMenu, QStringLiteral("Afspraak annuleren..."), false, [self, id] {
        if (self)
            self->Annuleer(self->IndexVanId(id));
    });
}

// Sends a new status after a look at what the server has now. A line that is not loaded has
// nothing to compare with and is sent directly. Success and failure both end in a load, so the
// screen shows the state the server has.
void TFmxAgenda::WijzigStatus(int id, const QString& status)
{
    if (!Mag(TRecht::rAgenda))
        return;
    const QPointer<TFmxAgenda> zelf(this);
    if (const int i = IndexVanId(id); i >= 0) {
        // A copy, because a question can be open inside the call below and a load during it would
        // replace the lines.
        const TAgendaRegel r = FRegels[size_t(i)];
        if (!StatusNogTeZetten(id, r.KlantNaam, r.Status, status)) {
            if (zelf)
                Laad();
            return;
        }
        if (!zelf)
            return;
    }
    try {
        TAgendaData::ZetStatus(id, status);
    } catch (const std::exception& e) {
        KvlMelding(QStringLiteral("Status wijzigen mislukt: ") + GebruikersTekst(e));
    }
    Laad();
}

void TFmxAgenda::WijzigKamer(int id, int kamerId)
{
    if (!Mag(TRecht::rAgenda))
        return;
    if (const int i = IndexVanId(id); i >= 0) {
        // Another desk may have given it a room, cancelled or removed it
        // since the agenda was read: read now, and ask before overwriting.
        const TAgendaRegel r = FRegels[size_t(i)];
        const QPointer<TFmxAgenda> zelf(this);
        // Two failures are kept apart: an exception means that the appointment could not be read,
        // an empty value that it no longer exists. Neither sends anything; only the second
        // reloads.
        std::optional<TAfspraakGegevens> nu;
        try {
            nu = TAgendaData::AfspraakNu(id);
        } catch (const std::exception& e) {
            KvlMelding(QStringLiteral("De afspraak van ") + r.KlantNaam +
                       QStringLiteral(" kon niet worden nagelezen; er is niets gewijzigd. ") + GebruikersTekst(e));
            return;
        }
        if (!nu) {
            KvlMelding(QStringLiteral("De afspraak van ") + r.KlantNaam +
                       QStringLiteral(" is intussen verwijderd; er is niets gewijzigd."));
            if (zelf)
                Laad();
            return;
        }
        QString kamerNu;
        // The name of the room is looked up only when the server has another room than the loaded
        // line, as the question then mentions it.
        if (nu->KamerId > 0 && nu->KamerId != r.KamerId) {
            try {
                for (const TKeuzeKort& k : TAgendaData::Kamers(nu->VestigingId))
                    if (k.Id == nu->KamerId)
                        kamerNu = k.Naam;
            } catch (const std::exception&) {
                kamerNu.clear(); // asked without its name
            }
        }
        if (const QString vraag = KamerVraag(r, *nu, kamerNu); !vraag.isEmpty()) {
            bool ja = false;
            KvlVraag(vraag, [&ja] { ja = true; });
            if (!zelf)
                return;
            // The right is asked again, because it may have changed while the question was open.
            // Without a yes the screen is loaded afresh and the other desk's change becomes
            // visible.
            if (!ja || !Mag(TRecht::rAgenda)) {
                Laad();
                return;
            }
        }
    }
    try {
        TAgendaData::ZetKamer(id, kamerId);
    } catch (const std::exception& e) {
        KvlMelding(QStringLiteral("Kamer wijzigen mislukt: ") + GebruikersTekst(e));
    }
    Laad();
}

// ---- cancel, series, waiting list, copy, checkout ----

void TFmxAgenda::Annuleer(int index)
{
    // Also catches the -1 that IndexVanId gives for an appointment no longer loaded.
    if (index < 0 || size_t(index) >= FRegels.size())
        return;
    // Copied before the question: the lines may be reloaded while it is open, and the id must
    // remain that of the appointment named in the text.
    const TAgendaRegel r = FRegels[size_t(index)];
    bool ja = false;
    KvlVraag(QStringLiteral("Afspraak van %1 op %2 annuleren?\r\nDe klant krijgt (indien ingesteld) een annuleringsmail.")
                 .arg(r.KlantNaam, NlDatum(r.Start, QStringLiteral("dddd d mmmm hh:nn"))),
             [&ja] { ja = true; });
    if (!ja || !Mag(TRecht::rAgenda))
        return;
    const QPointer<TFmxAgenda> zelf(this);
    try {
        ZetGeannuleerd(r.AfspraakId);
    } catch (const std::exception& e) {
        KvlMelding(QStringLiteral("Annuleren mislukt: ") + GebruikersTekst(e));
    }
    if (!zelf)
        return;
    Laad();
    // Only the open list is read again; a closed one is read when it opens.
    HerlaadWachtlijst(true);
}

// Cancels one appointment for Annuleer and AnnuleerKeuze. It returns quietly when the user has
// been told or has refused, and throws when sending fails, so callers must catch. The id is the
// key under which an uncertain attempt is remembered.
void TFmxAgenda::ZetGeannuleerd(int id)
{
    // After a lost answer the check below finds what this desk made; the
    // status read now would tell it as another's.
    if (const int i = IndexVanId(id); i >= 0 && !FAnnulering.Onzeker(QString::number(id))) {
        const QPointer<TFmxAgenda> zelf(this);
        const TAgendaRegel r = FRegels[size_t(i)];
        if (!StatusNogTeZetten(id, r.KlantNaam, r.Status, QStringLiteral("asGeannuleerd")) || !zelf)
            return;
    }
    // The cancellation mail goes once: a lost answer is read back first.
    FAnnulering.Voer(
        QString::number(id), [id] { TAgendaData::ZetStatus(id, QStringLiteral("asGeannuleerd")); },
        [id] { return TAgendaData::IsGeannuleerd(id); });
}

void TFmxAgenda::Herhaal(int id)
{
    if (!Mag(TRecht::rAgenda))
        return;
    QString weken;
    QString aantal;
    bool ok = false;
    KvlInvoer2(QStringLiteral("Afspraak herhalen"), QStringLiteral("Elke hoeveel weken"), QStringLiteral("6"),
               QStringLiteral("Aantal vervolgafspraken"), QStringLiteral("5"),
               [&](const QString& a, const QString& b) {
                   ok = true;
                   weken = a;
                   aantal = b;
               });
    if (!ok)
        return;
    // Text that is not a number becomes 0 and is then refused by the range test below.
    const int w = LeesGeheel(weken, 0);
    const int n = LeesGeheel(aantal, 0);
    if (w < 1 || w > 52 || n < 1 || n > 52) {
        KvlMelding(QStringLiteral("Vul 1 t/m 52 weken en 1 t/m 52 afspraken in."));
        return;
    }
    // The repeats fall on the appointment's own time every w weeks: after a
    // lost answer those dates tell whether the series was made.
    TSchrijfActie<THerhaling>::TZoek zoek;
    if (const int i = IndexVanId(id); i >= 0) {
        const TAgendaRegel& r = FRegels[size_t(i)];
        // Values are captured, not the line, since the search may run after a reload. A start on 3
        // June at 10:00 with 6 weeks and 2 repeats is looked for on 15 July and 26 August at
        // 10:00. When the appointment is not loaded, zoek stays empty.
        zoek = [k = r.KlantId, m = r.MedewerkerId, s = r.Start, w, n] {
            return TAgendaData::ZoekHerhaling(k, m, s, w, n);
        };
    }
    try {
        const THerhaling h = FHerhaling.Voer(
            QString::number(id), [id, w, n] { return TAgendaData::Herhaal(id, w, n, false); }, zoek);
        // Reports how many were made out of the number asked for; the ones passed over follow in
        // the server's own words.
        QString tekst = QStringLiteral("%1 van %2 vervolgafspraken ingepland (elke %3 weken).").arg(h.Aangemaakt).arg(n).arg(w);
        if (!h.Overgeslagen.isEmpty())
            tekst += QStringLiteral("\r\n\r\nOvergeslagen:\r\n") + h.Overgeslagen;
        KvlMelding(tekst);
    } catch (const std::exception& e) {
        KvlMelding(QStringLiteral("Herhalen mislukt: ") + GebruikersTekst(e));
    }
    Laad();
}

void TFmxAgenda::ReeksAnnuleren(int id)
{
    if (!Mag(TRecht::rAgenda))
        return;
    bool ja = false;
    KvlVraag(QStringLiteral("Deze afspraak en alle latere afspraken van deze reeks annuleren?\r\nKlanten krijgen "
                            "(indien ingesteld) een annuleringsmail."),
             [&ja] { ja = true; });
    if (!ja)
        return;
    try {
        // The server decides which appointments belong to the rest of the series and returns their
        // number; the screen learns the details from the load below.
        KvlMelding(QStringLiteral("%1 afspraken geannuleerd.").arg(TAgendaData::AnnuleerReeks(id)));
    } catch (const std::exception& e) {
        KvlMelding(QStringLiteral("Annuleren mislukt: ") + GebruikersTekst(e));
    }
    Laad();
}

void TFmxAgenda::OpWachtlijst(int index)
{
    if (index < 0 || size_t(index) >= FRegels.size() || !Mag(TRecht::rAgenda))
        return;
    // The callback keeps this copy, because the line's index may mean something else by the time
    // the wish has been typed.
    const TAgendaRegel r = FRegels[size_t(index)];
    QPointer<TFmxAgenda> self(this);
    KvlInvoer(QStringLiteral("Op de wachtlijst"),
              r.KlantNaam + QStringLiteral(" (") + r.Behandeling + QStringLiteral(")\r\n") +
                  QStringLiteral("Voorkeur (bv. \"liefst dinsdagochtend\", mag leeg):"),
              QString(), [self, r](const QString& voorkeur) {
                  if (!self)
                      return;
                  try {
                      // The client on the list for this treatment with this wish is what the add makes.
                      const QString wens = voorkeur.trimmed();
                      // The key is made of client, treatment, employee and wish, for example
                      // "12/3/5/dinsdag". The same request after a lost answer is looked up first,
                      // while another wish counts as a new request.
                      self->FOpWachtlijst.Voer(
                          QStringLiteral("%1/%2/%3/").arg(r.KlantId).arg(r.BehandelingTypeId).arg(r.MedewerkerId) + wens,
                          [&r, &wens] {
                              return TPraktijkData::ZetOpWachtlijst(r.KlantId, r.BehandelingTypeId, r.MedewerkerId,
                                                                    Klok::Vandaag().startOfDay(), wens, QString());
                          },
                          [k = r.KlantId, t = r.BehandelingTypeId, m = r.MedewerkerId, wens] {
                              return TPraktijkData::ZoekOpWachtlijst(k, t, m, wens, QString());
                          });
                  } catch (const std::exception& e) {
                      KvlMelding(QStringLiteral("Op de wachtlijst zetten mislukt: ") + GebruikersTekst(e));
                      return;
                  }
                  KvlMelding(r.KlantNaam + QStringLiteral(" staat op de wachtlijst."));
                  // Tested again because the message box before it lets other events run, and the
                  // screen may have closed meanwhile.
                  if (self)
                      self->HerlaadWachtlijst(true);
              });
}

// Makes an appointment from a waiting-list entry at the clicked cell. It needs an employee and a
// treatment; without either the user is told what to do, and nothing is sent.
void TFmxAgenda::PlanWachtlijst(const TWachtInfo& w, int medewerkerId, const QDateTime& moment)
{
    if (!Mag(TRecht::rAgenda))
        return;
    std::vector<int> ids;
    for (const TMedewerkerKort& m : FMedewerkers)
        ids.push_back(m.Id);
    // Chooses from the employee of the cell, the one named on the list and the ids known here.
    // Zero or less means that none could be settled on.
    const int mw = PlanMedewerker(medewerkerId, w.MedewerkerId, ids);
    if (mw <= 0) {
        KvlMelding(QStringLiteral("Kies eerst een pedicure in de agenda, of zet \"Medewerkers naast elkaar\" aan "
                                  "(rechtermuisklik)."));
        return;
    }
    if (w.BehandelingTypeId == 0) {
        KvlMelding(QStringLiteral("Voor ") + w.KlantNaam + QStringLiteral(" is nog geen behandeling gekozen. ") +
                   QStringLiteral("Maak de afspraak via \"Nieuwe afspraak hier\"."));
        return;
    }
    QString reden;
    // Blocked hours are mentioned in the question and do not prevent the planning.
    const QString letOp =
        NietBeschikbaarOp(moment, mw, reden) ? QStringLiteral("\r\nLet op: ") + reden + u'.' : QString();
    bool ja = false;
    KvlVraag(QStringLiteral("%1 (%2) inplannen op %3 om %4 bij %5?%6")
                 .arg(w.KlantNaam, w.Behandeling, NlDatum(moment, QStringLiteral("dddd d mmmm")), UurTekst(moment),
                      MedewerkerNaam(mw), letOp),
             [&ja] { ja = true; });
    if (!ja)
        return;
    try {
        // Planned, the client has this appointment at that time.
        FInplannen.Voer(
            QString::number(w.Id), [&w, mw, &moment] { return TPraktijkData::PlanIn(w.Id, mw, moment); },
            [k = w.KlantId, mw, moment, t = w.BehandelingTypeId] { return TAgendaData::ZoekAfspraak(k, mw, moment, t); });
    } catch (const std::exception& e) {
        KvlMelding(QStringLiteral("Inplannen niet gelukt: ") + GebruikersTekst(e));
        return;
    }
    // With false a closed list is read again too, since the planned client may no longer belong on
    // it.
    HerlaadWachtlijst(false);
    Laad();
}

// Remembers ids and a text and sends nothing. They stay after pasting, so one copy can be pasted
// in several places.
void TFmxAgenda::Kopieer(const TAgendaRegel& r)
{
    FKlembordId = r.AfspraakId;
    FKlembordKlant = r.KlantId;
    FKlembordTekst = r.KlantNaam + QStringLiteral(" (") + r.Behandeling + u')';
    ToonHulpregel();
}

void TFmxAgenda::Plak(int medewerkerId, const QDateTime& moment)
{
    if (FKlembordId <= 0 || !Mag(TRecht::rAgenda))
        return;
    int id = 0;
    try {
        // The copy is the same client at the chosen place.
        const int bron = FKlembordId;
        // The key joins the source, the employee and the moment, such as
        // "41/3/2024-06-03T10:00:00". Pasting the same copy elsewhere is a new action; repeating
        // it at the same place after a lost answer first looks for the copy made before.
        id = FPlakken.Voer(
            QStringLiteral("%1/%2/").arg(bron).arg(medewerkerId) + moment.toString(Qt::ISODate),
            [bron, medewerkerId, &moment] { return TAgendaData::Kopieer(bron, medewerkerId, moment); },
            [k = FKlembordKlant, medewerkerId, moment] { return TAgendaData::ZoekAfspraak(k, medewerkerId, moment); });
    } catch (const std::exception& e) {
        KvlMelding(QStringLiteral("Plakken niet gelukt: ") + GebruikersTekst(e));
        return;
    }
    if (id <= 0) {
        // Nothing was made: say so instead of staying silent.
        KvlMelding(QStringLiteral("Plakken niet gelukt: er is geen afspraak gemaakt."));
        return;
    }
    Laad();
    // Written after the load, because Laad ends by putting the help text on this line.
    FInfo->setText(QStringLiteral("Geplakt: ") + FKlembordTekst + QStringLiteral(" op ") +
                   NlDatum(moment, QStringLiteral("ddd d-m hh:nn")));
}

void TFmxAgenda::Afrekenen(int id)
{
    // A handler from outside takes the whole checkout over; without one the short route with three
    // choices is used.
    if (OnAfrekenen)
        OnAfrekenen(id);
    else
        SnelAfrekenen(id);
}

void TFmxAgenda::SnelAfrekenen(int id)
{
    TAfrekenGegevens g;
    try {
        // Nothing has been invoiced at this point, so a failure ends here with a message and
        // leaves nothing to go on from.
        g = TAgendaData::AfrekenGegevens(id);
    } catch (const std::exception& e) {
        KvlMelding(QStringLiteral("Afrekenen mislukt: ") + GebruikersTekst(e));
        return;
    }
    QString titel = g.KlantNaam + QStringLiteral(" – ") + g.Omschrijving + QStringLiteral(" – ") + EuroTekst(g.Prijs);
    const QString notitie = TAgendaData::Spiekbriefje(g.KlantId, true);
    if (!notitie.isEmpty())
        titel = QStringLiteral("LET OP: ") + notitie + QStringLiteral("\r\n") + titel;
    QPointer<TFmxAgenda> self(this);
    KvlKeuze(Vorm(), titel,
             {QStringLiteral("Pin"), QStringLiteral("Contant"), QStringLiteral("Op rekening (factuur)")},
             [self, g](int keuze) {
                 // The choices are 0 for card, 1 for cash and 2 for an invoice that stays open;
                 // anything else is a closed box.
                 if (!self || keuze < 0 || keuze > 2)
                     return;
                 self->RekenSnelAf(g, keuze);
             });
}

// Checks out in three steps: make or find the invoice, book the payment, mark the appointment
// completed. The attempt is kept in FAfrekenPoging under the appointment until payment has
// succeeded, so that pressing again after a failure continues with the same invoice and does not
// make a second one.
void TFmxAgenda::RekenSnelAf(const TAfrekenGegevens& g, int keuze)
{
    QPointer<TFmxAgenda> self(this);
    const QString sleutel = QString::number(g.AfspraakId);
    // An earlier attempt for this appointment goes on from what it made.
    TAfrekenGegevens& a = FAfrekenPoging.try_emplace(g.AfspraakId, g).first->second;
    // An empty number means that no invoice is known for this attempt. Once there is one, the
    // status is no longer asked about, for the remaining work is to get that invoice paid.
    if (a.Nummer.isEmpty()) {
        // Nothing invoiced yet: what another desk did to it meanwhile first.
        std::optional<QString> status;
        try {
            if (const auto nu = TAgendaData::AfspraakNu(g.AfspraakId))
                status = nu->Status;
        } catch (const std::exception& e) {
            KvlMelding(QStringLiteral("Afrekenen mislukt: de afspraak kon niet worden nagelezen; er is niets "
                                      "afgerekend. ") +
                       GebruikersTekst(e));
            return;
        }
        const int i = IndexVanId(g.AfspraakId);
        // The status to compare with is the one on screen; for an appointment not loaded it is the
        // one read with the checkout data.
        const QString geladen = i >= 0 ? FRegels[size_t(i)].Status : g.Status;
        if (const QString vraag = AfrekenVraag(status, geladen, g.KlantNaam); !vraag.isEmpty()) {
            bool ja = false;
            KvlVraag(vraag, [&ja] { ja = true; });
            if (!self)
                return;
            if (!ja) {
                // Removing the attempt also ends the reference a, so nothing below this point may
                // use it; the method returns after the load.
                FAfrekenPoging.erase(g.AfspraakId);
                Laad();
                return;
            }
        }
    }
    try {
        if (a.Nummer.isEmpty()) {
            // Should the answer be lost: the client's first invoice above
            // their newest now, of this price.
            a = FSnelFactuur.VoerMetVooraf(
                sleutel, [klant = a.KlantId] { return TFactuurData::LaatsteFactuurId(klant); },
                [&a] {
                    // Fills in number and id on the kept attempt itself. The result is returned as
                    // well, because after a lost answer the search below has to deliver the same
                    // kind of value.
                    TAgendaData::MaakAfrekenFactuur(a);
                    return a;
                },
                [basis = a](int voor) -> std::optional<TAfrekenGegevens> {
                    // With newest invoice 120 noted beforehand, this looks for a later one of the
                    // same client at this price. Finding none means that the earlier attempt made
                    // nothing.
                    const auto f = TFactuurData::FactuurNa(basis.KlantId, voor, basis.Prijs);
                    if (!f)
                        return std::nullopt;
                    TAfrekenGegevens b = basis;
                    b.Nummer = f->Nummer;
                    b.FactuurId = f->Id;
                    // The amount to pay becomes what is still open, so that a part already paid is
                    // not booked again.
                    b.Prijs = TClientSession::Instance().Facturen().OpenBedrag(f->Id);
                    return b;
                });
        } else if (a.FactuurId > 0) {
            // Paid meanwhile, perhaps by the attempt before: what is open now.
            a.Prijs = TClientSession::Instance().Facturen().OpenBedrag(a.FactuurId);
        } else {
            TAgendaData::MaakAfrekenFactuur(a); // herhaalbaar: Nummer is set: it only looks the invoice up
        }
        // An invoice on account needs no payment step and goes straight on to completing the
        // appointment.
        if (keuze == 0 || keuze == 1) {
            const int factuur = a.FactuurId;
            // The payment has a memory of its own under the same key, apart from that of the
            // invoice: either step can lose its answer while the other is already settled.
            FSnelBetaling.Voer(
                sleutel, [&a, keuze] { TAgendaData::Betaal(a, keuze == 0 ? QStringLiteral("bwPin") : QStringLiteral("bwContant")); },
                // The whole open amount is paid: booked when nothing is open.
                [factuur] { return TClientSession::Instance().Facturen().OpenBedrag(factuur) <= Currency(); });
        }
    } catch (const std::exception& e) {
        // The attempt is not removed here: the next press finds it and goes on with the invoice it
        // has, if any.
        QString tekst = QStringLiteral("Afrekenen mislukt: ") + GebruikersTekst(e);
        // "Open" only once the server says so.
        if (!a.Nummer.isEmpty() && a.FactuurId > 0) {
            try {
                const Currency open = TClientSession::Instance().Facturen().OpenBedrag(a.FactuurId);
                tekst += open > Currency() ? QStringLiteral("\r\nFactuur ") + a.Nummer + QStringLiteral(" staat nog open.")
                                           : QStringLiteral("\r\nFactuur ") + a.Nummer + QStringLiteral(" is betaald.");
            } catch (const std::exception&) {
                // When even the open amount cannot be read, the message says so and does not call
                // the invoice open or paid.
                tekst += QStringLiteral("\r\nOf factuur ") + a.Nummer + QStringLiteral(" nog open staat, is niet bekend.");
            }
        } else if (!a.Nummer.isEmpty()) {
            tekst += QStringLiteral("\r\nFactuur ") + a.Nummer + QStringLiteral(" is aangemaakt.");
        }
        KvlMelding(tekst);
        if (self)
            self->Laad();
        return;
    }
    // Copied before the erase, which destroys the entry that a refers to; the messages below still
    // need the number.
    const TAfrekenGegevens klaar = a;
    FAfrekenPoging.erase(g.AfspraakId);
    bool voltooid = false;
    bool gemeld = false;
    try {
        // False means that the appointment kept another status, which is not an error. An
        // exception means that completing failed although the money is booked, and then gemeld
        // prevents a second message.
        voltooid = TAgendaData::ZetVoltooid(klaar.AfspraakId);
    } catch (const std::exception& e) {
        gemeld = true;
        KvlMelding(QStringLiteral("Afgerekend, maar de afspraak kon niet op voltooid gezet worden: ") +
                   GebruikersTekst(e));
    }
    if (self)
        self->Laad();
    if (keuze == 2)
        KvlMelding(QStringLiteral("Factuur ") + klaar.Nummer + QStringLiteral(" is aangemaakt en staat open."));
    else if (voltooid)
        KvlMelding(QStringLiteral("Afgerekend (factuur ") + klaar.Nummer +
                   QStringLiteral(") en de afspraak is voltooid."));
    else if (!gemeld)
        KvlMelding(QStringLiteral("Afgerekend (factuur ") + klaar.Nummer +
                   QStringLiteral("). De afspraak houdt de status die hij intussen kreeg."));
}

// ---- selection ----

std::vector<int> TFmxAgenda::GekozenIds() const
{
    // Joins the chosen ids and the one with the keyboard, without doubles: {4, 9} with FToetsId 7
    // gives {4, 9, 7}, with FToetsId 9 just {4, 9}.
    std::vector<int> ids = FKeuze;
    if (FToetsId > 0 && std::find(ids.begin(), ids.end(), FToetsId) == ids.end())
        ids.push_back(FToetsId);
    return ids;
}

bool TFmxAgenda::IsGekozen(int id) const
{
    // Looks in FKeuze alone. The appointment with the keyboard may be missing there, whereas
    // GekozenIds includes it.
    return id > 0 && std::find(FKeuze.begin(), FKeuze.end(), id) != FKeuze.end();
}

// Adds an appointment to the chosen ones or takes it out, and moves the keyboard along. With 7
// chosen, Shift on 9 gives {7, 9} with the keyboard on 9; Shift on 9 again gives {7} with the
// keyboard back on 7.
void TFmxAgenda::WisselKeuze(int id)
{
    // The current appointment counts as chosen from the first Shift click. It is added before the
    // search below, because adding could invalidate the iterator found there.
    if (FToetsId > 0 && !IsGekozen(FToetsId))
        FKeuze.push_back(FToetsId);
    const auto it = std::find(FKeuze.begin(), FKeuze.end(), id);
    if (it != FKeuze.end()) {
        FKeuze.erase(it);
        // Taking out the one with the keyboard hands it to the last of the others, or to none when
        // the list is empty.
        if (id == FToetsId)
            FToetsId = FKeuze.empty() ? 0 : FKeuze.back();
    } else {
        FKeuze.push_back(id);
        FToetsId = id;
    }
    if (FKeuze.size() > 1)
        FInfo->setText(QStringLiteral("%1 afspraken gekozen  ·  slepen of pijltjes verschuiven ze samen  ·  "
                                      "rechtermuisklik: samen annuleren")
                           .arg(FKeuze.size()));
}

void TFmxAgenda::AnnuleerKeuze()
{
    const std::vector<int> ids = GekozenIds();
    if (ids.empty() || !Mag(TRecht::rAgenda))
        return;
    bool ja = false;
    KvlVraag(QStringLiteral("%1 afspraken annuleren?\nDe klanten krijgen (indien ingesteld) een annuleringsmail.")
                 .arg(ids.size()),
             [&ja] { ja = true; });
    if (!ja)
        return;
    QString fouten;
    const QPointer<TFmxAgenda> zelf(this);
    for (int id : ids) {
        // Each appointment is tried by itself, so that one failure does not hold up the rest; the
        // errors are gathered into one message.
        try {
            ZetGeannuleerd(id);
        } catch (const std::exception& e) {
            fouten += u'\n' + GebruikersTekst(e);
        }
        if (!zelf)
            return;
    }
    if (!fouten.isEmpty())
        KvlMelding(QStringLiteral("Niet alles is geannuleerd:") + fouten);
    FKeuze.clear();
    FToetsId = 0;
    Laad();
    HerlaadWachtlijst(true);
}

// ---- saving moves ----

void TFmxAgenda::ControleerWijzigingen()
{
    // A save has begun, so the timer must not start another for the same moves. The method is also
    // called directly, by Enter and after a mouse release.
    FToetsTimer->stop();
    // Under a drag the planner shows a half-way place: the drop saves.
    if (FSleepIdx >= 0) {
        // True only when the drag turns out to have ended without its release; the load then puts
        // the appointment back. A drag still going on returns without saving, and its drop comes
        // here again.
        if (SleepLosgelaten())
            Laad();
        return;
    }
    // One save at a time: a second one while a question is open sends nothing.
    if (FBewaren)
        return;
    std::vector<TWijzigItem> items;
    for (int i = 0; i < FPlanner->AantalItems(); ++i) {
        const int k = RegelIndex(i);
        if (k < 0)
            continue;
        const TPlannerItem& it = FPlanner->Item(i);
        // Pairs each line as it was loaded with the place and length its item has now. Unsaved
        // moves exist nowhere else than in these differences.
        items.push_back({FRegels[size_t(k)], it.Start, it.Eind, it.Resource});
    }
    // The employee ids go along only when columns stand for employees; otherwise a column says
    // nothing about who does the treatment.
    std::vector<TWijziging> lijst = VerzamelWijzigingen(items, FKolMed >= 2 ? FKolMedIds : std::vector<int>{});
    // A plain click also arrives here after the mouse release. Nothing differs then, and no load
    // is needed.
    if (lijst.empty())
        return;
    // Counted before appointments drop out below, so that the closing message speaks of one or of
    // several as the user moved them.
    const size_t aantal = lijst.size();
    QString fouten;
    {
        // Another desk may have moved, cancelled or deleted it since the
        // agenda was read: each is read now, and where it changed the user
        // is asked; one that cannot be read is not sent blind.
        FBewaren = true;
        const QPointer<TFmxAgenda> zelf(this);
        std::vector<TWijziging> door;
        for (const TWijziging& w : lijst) {
            std::optional<TAfspraakGegevens> nu;
            try {
                nu = TAgendaData::AfspraakNu(w.Id);
            } catch (const std::exception& e) {
                fouten += u'\n' + w.Klant + QStringLiteral(": de afspraak kon niet worden nagelezen, dus hij is niet ") +
                          QStringLiteral("verzet. ") + GebruikersTekst(e);
                // An appointment that cannot be checked is left out of this round; the others go
                // on, and the load at the end puts it back.
                continue;
            }
            if (!nu) {
                fouten += u'\n' + w.Klant + QStringLiteral(": de afspraak is intussen verwijderd.");
                continue;
            }
            const int k = IndexVanId(w.Id);
            const QString vraag = k < 0 ? QString()
                                        : VerzetVraag(FRegels[size_t(k)], *nu, MedewerkerNaam(nu->MedewerkerId),
                                                      w.Start, w.Eind);
            if (!vraag.isEmpty()) {
                bool ja = false;
                KvlVraag(vraag, [&ja] { ja = true; });
                // The members are gone with the screen, so FBewaren must not be reset on this
                // path.
                if (!zelf)
                    return;
                if (!ja)
                    continue;
            }
            door.push_back(w);
        }
        FBewaren = false;
        lijst = std::move(door);
    }
    QString conflict;
    // Stops at the first conflict: one question covers the whole batch and names the number of
    // appointments in it.
    for (const TWijziging& w : lijst) {
        QString reden;
        if (ConflictInPeriode(w.Start, w.Eind, w.Medewerker(), reden)) {
            conflict = WijzigingVraag(w.Klant, w.Start, w.Eind, w.Medewerker(), reden, int(lijst.size()));
            break;
        }
    }
    if (!conflict.isEmpty()) {
        bool ja = false;
        FBewaren = true;
        // The page may be closed while the question is open (a logout):
        // then nothing is saved and nothing of it is touched.
        const QPointer<TFmxAgenda> zelf(this);
        KvlVraag(conflict, [&ja] { ja = true; });
        if (!zelf)
            return;
        FBewaren = false;
        // A no to the conflict empties the batch. The method still runs to its end, so that the
        // load puts all moved items back.
        if (!ja)
            lijst.clear();
    }
    for (const TWijziging& w : lijst) {
        try {
            // One change can take several calls, sent in the order given. When one fails, the
            // remaining calls for that appointment are skipped and the next appointment is still
            // tried.
            for (const TWijzigAanroep& a : WijzigAanroepen(w)) {
                switch (a.Soort) {
                case TAanroepSoort::WijzigTijd:
                    TAgendaData::WijzigTijd(a.Id, a.Start, a.Eind);
                    break;
                case TAanroepSoort::NaarMedewerker:
                    TAgendaData::Verplaats(a.Id, a.MedewerkerId, a.Start);
                    break;
                case TAanroepSoort::Verplaats:
                    // Passes 0 for the employee, where the case above passes the new one.
                    TAgendaData::Verplaats(a.Id, 0, a.Start);
                    break;
                }
            }
        } catch (const std::exception& e) {
            fouten += u'\n' + w.Klant + QStringLiteral(": ") + GebruikersTekst(e);
        }
    }
    if (!fouten.isEmpty())
        KvlMelding((aantal == 1 ? QStringLiteral("Wijzigen niet gelukt:") : QStringLiteral("Niet alles is gelukt:")) +
                   fouten);
    // Loads after success and failure alike: what was saved is shown as the server has it, and
    // what was not saved returns to its place.
    Laad();
}

// ---- mouse ----

int TFmxAgenda::ItemVanRegel(int k) const
{
    // The way back from line to item. It gives -1 for a line that VulPlanner left out of the grid.
    for (int i = 0; i < FPlanner->AantalItems(); ++i)
        if (FPlanner->Item(i).Data == k)
            return i;
    return -1;
}

bool TFmxAgenda::OpOnderrand(int item, const QPointF& p) const
{
    // The grip at the lower edge decides whether a drag changes the length or the place. The press
    // and the cursor shape use this same test, so they agree.
    return item >= 0 && TPlannerGeometrie::GreepRect(FPlanner->ItemRect(item)).contains(p);
}

bool TFmxAgenda::PlannerMuis(TAgendaPlanner::TMuis soort, QMouseEvent* e)
{
    using M = TAgendaPlanner::TMuis;
    switch (soort) {
    case M::Neer:
        PlannerDown(e);
        return true;
    case M::Op:
        PlannerUp(e);
        return true;
    case M::Beweeg:
        PlannerMove(e);
        return false;
    case M::Dubbel:
        if (e->button() == Qt::LeftButton) {
            const QPointF p = e->position();
            const int k = RegelOpXY(p);
            if (k >= 0) {
                // The id is taken now and the editor opens after the event: a save or load may
                // come first and renumber the lines.
                const int id = FRegels[size_t(k)].AfspraakId;
                Later([this, id] { OpenAfspraak(id); });
            } else {
                Later([this, p] { NieuwOpPunt(p); });
            }
            return true;
        }
        return false;
    }
    return false;
}

// Records where the button went down and settles the selection. It may prepare a drag but does not
// start one; PlannerMove does that once the mouse has moved far enough, and PlannerUp ends it.
void TFmxAgenda::PlannerDown(QMouseEvent* e)
{
    const QPointF p = e->position();
    const int idx = RegelOpXY(p);
    FDownOpItem = idx >= 0;
    FDownCel = FPlanner->CelOp(p);
    FSleepIdx = -1;
    FSleepBezig = false;
    const bool shift = e->modifiers().testFlag(Qt::ShiftModifier);
    // A right click, or a left click with Ctrl, leaves the selection alone; PlannerUp opens the
    // menu for it.
    if (e->button() != Qt::LeftButton || e->modifiers().testFlag(Qt::ControlModifier))
        return;
    Kies(idx, shift);
    // Kies may have given the keyboard to another appointment than the clicked one, so the item is
    // looked up by FToetsId.
    FPlanner->Selecteer(ItemVanId(FToetsId));
    // The keyboard goes on from the clicked cell.
    if (FDownCel.x() >= 0 && FDownCel.y() >= 0)
        FCursor = FDownCel;
    ToonToetsenbord();
    FPlanner->viewport()->update();
    // Without the right to change the agenda a drag never starts.
    if (idx >= 0 && FDownCel.x() >= 0 && FDownCel.y() >= 0 && Mag(TRecht::rAgenda)) {
        const TAgendaRegel& r = FRegels[size_t(idx)];
        // Arrow moves still waiting are saved with the drop, not half-way.
        FToetsTimer->stop();
        FSleepIdx = idx;
        FSleepPunt = p;
        FSleepDuur = OpOnderrand(ItemVanRegel(idx), p);
        // The distance from the start to the grabbed cell, in seconds on the wall clock: an
        // appointment of 10:00 grabbed at 10:30 gives 1800. It lets the appointment move with the
        // point where it is held, and not jump its start to the mouse.
        FSleepVerschil = kvl::Wandklok(r.Start).secsTo(kvl::Wandklok(CelTijd(FDownCel)));
    }
}

void TFmxAgenda::PlannerMove(QMouseEvent* e)
{
    // The swipe may not have been hooked up when the screen was built, so it is tried again on
    // mouse moves until it is.
    if (!MacVeegGekoppeld())
        KoppelVeeg();
    const QPointF p = e->position();
    // A drag without its button has missed its release; the load puts the appointment back.
    if (FSleepIdx >= 0 && !(e->buttons() & Qt::LeftButton) && SleepLosgelaten()) {
        Laad();
        return;
    }
    if (FSleepIdx >= 0 && (e->buttons() & Qt::LeftButton)) {
        // Only more than 5 pixels in either direction counts as a drag: 5 is still a click, 6 is
        // not. Small shakes of the hand thus move nothing.
        if (!FSleepBezig && (std::abs(p.x() - FSleepPunt.x()) > 5 || std::abs(p.y() - FSleepPunt.y()) > 5)) {
            FSleepBezig = true;
            FPlanner->ZetCursor(FSleepDuur ? Qt::SizeVerCursor : Qt::SizeAllCursor);
        }
        if (FSleepBezig)
            SleepBij(p);
        return;
    }
    // With a button held but no appointment in hand, a slot may be in the making, so neither
    // cursor nor text changes.
    if (e->buttons() & (Qt::LeftButton | Qt::RightButton))
        return;
    const int item = FPlanner->ItemOp(p);
    FPlanner->ZetCursor(OpOnderrand(item, p) ? Qt::SizeVerCursor : Qt::ArrowCursor);
    const int idx = RegelOpXY(p);
    // Written only when the mouse reaches another line, so that messages from elsewhere are not
    // overwritten at each small move.
    if (idx != FHintIdx) {
        FHintIdx = idx;
        if (idx >= 0)
            FInfo->setText(HoverTekst(FRegels[size_t(idx)]));
        else if (FSelKolom < 0)
            ToonHulpregel();
    }
}

// Shows the dragged appointment at the cell under the mouse. Only the planner item changes; the
// line in FRegels keeps the loaded place, which is what ControleerWijzigingen later compares with.
void TFmxAgenda::SleepBij(const QPointF& p)
{
    if (FSleepIdx < 0 || size_t(FSleepIdx) >= FRegels.size())
        return;
    const QPoint cel = FPlanner->CelOp(p);
    if (cel.x() < 0 || cel.y() < 0)
        return;
    const int item = ItemVanRegel(FSleepIdx);
    if (item < 0)
        return;
    const TAgendaRegel r = FRegels[size_t(FSleepIdx)];
    // Counted from the loaded times each time and not from the item's last place, so the steps of
    // one drag do not add up.
    const TTijdvakNieuw n = SleepTijden(FSleepDuur, r.Start, r.Eind, CelTijd(cel), FSleepVerschil, EenheidMinuten());
    const int k = std::max(FKolMed, 1);
    const bool naast = FKolMed >= 2;
    const int res = cel.x() % k;
    TPlannerItem it = FPlanner->Item(item);
    // Within the same cell nothing differs from what is shown, and the update is skipped. The
    // employee counts only when a whole appointment is moved.
    if (!TijdAnders(it.Start, n.Start) && !TijdAnders(it.Eind, n.Eind) && !(naast && !FSleepDuur && res != it.Resource))
        return;
    FPlanner->BeginUpdate();
    try {
        it.Start = n.Start;
        it.Eind = n.Eind;
        if (naast && !FSleepDuur)
            it.Resource = res;
        FPlanner->WijzigItem(item, it);
        // The other chosen ones get the total shift from the loaded place, in time and in columns.
        // A change of length concerns the dragged one alone.
        if (!FSleepDuur)
            VerschuifKeuze(r.AfspraakId, kvl::Wandklok(r.Start).secsTo(kvl::Wandklok(n.Start)),
                           naast ? res - KolomVanRegel(r) : 0);
    } catch (...) {
        FPlanner->EndUpdate();
        throw;
    }
    FPlanner->EndUpdate();
    if (FSleepDuur)
        FInfo->setText(QStringLiteral("Duur: %1 – %2 (%3 min)").arg(UurTekst(n.Start), UurTekst(n.Eind)).arg(kvl::WandklokMinuten(n.Start, n.Eind)) +
                       kOpslaanHint);
    else
        FInfo->setText(QStringLiteral("Verplaatsen naar %1 %2 – %3%4")
                           .arg(NlDatum(n.Start, QStringLiteral("ddd d-m")), UurTekst(n.Start), UurTekst(n.Eind),
                                naast && KolomMedewerker(cel.x()) != r.MedewerkerId ? QStringLiteral(" (andere pedicure)")
                                                                                    : QString()) +
                       kOpslaanHint);
}

// The others move by the same change of date and wall-clock time, also
// across a clock change; each keeps its own length on the wall clock.
void TFmxAgenda::VerschuifKeuze(int behalve, qint64 deltaSec, int dkol)
{
    const bool naast = FKolMed >= 2;
    // Each appointment is judged by itself: one that cannot make the move keeps the place its item
    // has, while the others go on.
    for (int id : GekozenIds()) {
        if (id == behalve)
            continue;
        const int k = IndexVanId(id);
        const int item = ItemVanId(id);
        if (k < 0 || item < 0)
            continue;
        const TAgendaRegel& o = FRegels[size_t(k)];
        // The shift is added to the wall-clock time and then turned back into a real moment, so
        // that 10:00 stays 10:00 across a clock change. A time that does not exist that day is
        // invalid and skipped.
        const QDateTime nieuw = kvl::LokaalMoment(kvl::Wandklok(o.Start).addSecs(deltaSec));
        if (!nieuw.isValid())
            continue;
        const qint64 dag = FStartDag.daysTo(nieuw.date());
        if (dag < 0 || dag >= FDagen)
            continue;
        // With three employees, a shift of one takes column 1 to 2, but column 2 to 3, which is
        // beyond the day, so that one stays.
        const int kolom = dkol + KolomVanRegel(o);
        if (naast && (kolom < 0 || kolom >= FKolMed))
            continue;
        TPlannerItem it = FPlanner->Item(item);
        it.Start = AfrondenOpMinuut(nieuw);
        it.Eind = VerplaatstEind(it.Start, o.Start, o.Eind);
        if (naast)
            it.Resource = kolom;
        FPlanner->WijzigItem(item, it);
    }
}

// A drag whose release never came (a box opened while the button was held)
// is over once the button is up: it ends as a cancelled one, and the load
// that follows puts the appointment back where it was.
bool TFmxAgenda::SleepLosgelaten()
{
    // Gives true only when it has just ended a drag itself. Callers must then load, or have a load
    // under way, because the item still stands at its half-way place.
    if (FSleepIdx < 0 || (QGuiApplication::mouseButtons() & Qt::LeftButton))
        return false;
    FSleepIdx = -1;
    FSleepBezig = false;
    FPlanner->ZetCursor(Qt::ArrowCursor);
    return true;
}

void TFmxAgenda::PlannerUp(QMouseEvent* e)
{
    const QPointF p = e->position();
    // Ctrl with the left button does the same as the right button.
    if (e->button() == Qt::RightButton ||
        (e->button() == Qt::LeftButton && e->modifiers().testFlag(Qt::ControlModifier))) {
        Later([this, p] { ToonMenu(p); });
        return;
    }
    if (e->button() != Qt::LeftButton)
        return;
    if (FSleepIdx >= 0) {
        // The release may come at another point than the last move, so that place is taken over
        // first.
        if (FSleepBezig)
            SleepBij(p);
        // Ended before the deferred save runs, as ControleerWijzigingen does not save while a drag
        // is on.
        FSleepIdx = -1;
        FSleepBezig = false;
        FPlanner->ZetCursor(Qt::ArrowCursor);
    }
    if (FDownOpItem) {
        Later([this] {
            const QPointer<TFmxAgenda> zelf(this);
            ControleerWijzigingen();
            // A load put off during the drag is made up here. When the save has already loaded,
            // Laad has cleared the flag.
            if (zelf && FLaadNaSleep)
                Laad();
        });
        return;
    }
    const QPoint cel = FPlanner->CelOp(p);
    if (cel.x() < 0 || cel.y() < 0)
        return;
    // A slot stays within one column and needs at least two rows; a press and release in one cell
    // is a click.
    if (cel.x() == FDownCel.x() && cel.y() != FDownCel.y() && FDownCel.y() >= 0) {
        const QPoint boven(cel.x(), std::min(cel.y(), FDownCel.y()));
        const QPoint onder(cel.x(), std::max(cel.y(), FDownCel.y()));
        // The end is the start of the row below the last one. With rows of a quarter of an hour,
        // dragging from 09:00 to the row of 09:45, or back up, marks 09:00 to 10:00.
        ZetTijdvak(cel.x(), CelTijd(boven), CelTijd(QPoint(onder.x(), onder.y() + 1)));
        FInfo->setText(QStringLiteral("Tijdvak %1 – %2: dubbelklik of Enter voor een nieuwe afspraak (Esc = wissen)")
                           .arg(UurTekst(FSelVan), UurTekst(FSelTot)));
        return;
    }
    const QDateTime t = CelTijd(cel);
    // A click inside the slot keeps it, so that a double click there can still use it.
    if (!(cel.x() == FSelKolom && FSelVan <= t && t < FSelTot))
        WisTijdvak();
}

// ---- keys, back and swipe ----

bool TFmxAgenda::PijltjesToets(int toets, Qt::KeyboardModifiers shift)
{
    // False means that the arrows are not used here, and Toets then offers the key to the second
    // round.
    if (FDialoog || FToetsId <= 0)
        return false;
    TPijl pijl;
    switch (toets) {
    case Qt::Key_Left: pijl = TPijl::Links; break;
    case Qt::Key_Right: pijl = TPijl::Rechts; break;
    case Qt::Key_Up: pijl = TPijl::Op; break;
    case Qt::Key_Down: pijl = TPijl::Neer; break;
    default: return false;
    }
    const bool sh = shift.testFlag(Qt::ShiftModifier);
    const bool ctrl = shift.testFlag(Qt::ControlModifier);
    // Ctrl alone and any combination with Alt or Meta are left for others; Shift, and Shift with
    // Ctrl, are passed on to PijlStap.
    if ((ctrl && !sh) || shift.testFlag(Qt::AltModifier) || shift.testFlag(Qt::MetaModifier) ||
        !Mag(TRecht::rAgenda))
        return false;
    std::vector<int> items;
    for (int id : GekozenIds()) {
        const int item = ItemVanId(id);
        if (item >= 0)
            items.push_back(item);
    }
    if (items.empty())
        return false;
    // The places are copied out, shifted together and written back in the same order, so that
    // entry i of both lists stays the same appointment. The count starts from what the planner
    // shows, so several presses before a save add up.
    std::vector<TPijlItem> stap;
    for (int item : items)
        stap.push_back({FPlanner->Item(item).Start, FPlanner->Item(item).Eind, FPlanner->Item(item).Resource});
    PijlStap(stap, pijl, sh, ctrl, std::max(FKolMed, 1), FDagen, FStartDag, EenheidMinuten());
    FPlanner->BeginUpdate();
    for (size_t i = 0; i < items.size(); ++i) {
        TPlannerItem it = FPlanner->Item(items[i]);
        it.Start = stap[i].Start;
        it.Eind = stap[i].Eind;
        it.Resource = stap[i].Resource;
        FPlanner->WijzigItem(items[i], it);
    }
    FPlanner->EndUpdate();
    int focus = ItemVanId(FToetsId);
    // When the appointment with the keyboard is not on show, the message describes the first one
    // that moved.
    if (focus < 0)
        focus = items.front();
    const TPlannerItem& f = FPlanner->Item(focus);
    QString naam;
    if (FKolMed >= 2)
        naam = QStringLiteral("  ·  ") + MedewerkerNaam(KolomMedewerker(std::min(f.Resource, FKolMed - 1)));
    FInfo->setText(QStringLiteral("%1%2 %3 – %4%5  ·  wordt zo opgeslagen (Enter = nu, Esc = terug)")
                       .arg(items.size() >= 2 ? QStringLiteral("%1 afspraken  ·  ").arg(items.size()) : QString(),
                            NlDatum(f.Start, QStringLiteral("ddd d-m")), UurTekst(f.Start), UurTekst(f.Eind), naam));
    // Each press starts the waiting time afresh; the save follows the last one.
    FToetsTimer->stop();
    FToetsTimer->start();
    return true;
}

// Handles a key in two rounds over the same state. The first deals with waiting moves and with
// arrows for a chosen appointment; the second has the general keys. True means that the key has
// been used.
bool TFmxAgenda::Toets(int toets, Qt::KeyboardModifiers shift)
{
    TToetsStaat s;
    s.Editor = FDialoog != nullptr;
    s.Wachtend = FToetsTimer->isActive();
    s.PlannerFocus = FPlanner->HeeftFocus();
    s.Selectie = FSelKolom >= 0;
    s.Afspraak = AfspraakHeeftToetsen();
    switch (ToetsDaad(s, toets, shift, false)) {
    case TToetsDaad::Geen:
        return false;
    case TToetsDaad::Opslaan:
        ControleerWijzigingen();
        return true;
    case TToetsDaad::Terugzetten:
        // Stopped before the load, or the timer could still go off for moves that have just been
        // dropped.
        FToetsTimer->stop();
        Laad();
        return true;
    case TToetsDaad::Pijltjes:
        // When the arrows refuse, for instance without the right to change the agenda, the second
        // round can still use the key to move the cell.
        if (PijltjesToets(toets, shift)) {
            VolgToetsAfspraak();
            return true;
        }
        break;
    default:
        break;
    }
    switch (ToetsDaad(s, toets, shift, true)) {
    case TToetsDaad::Vorige:
        GaNaarDatum(dtDatum->date().addDays(-Stap()));
        return true;
    case TToetsDaad::Volgende:
        GaNaarDatum(dtDatum->date().addDays(Stap()));
        return true;
    case TToetsDaad::Vandaag:
        GaNaarDatum(Klok::Vandaag());
        return true;
    case TToetsDaad::Nieuw:
        NieuwTik();
        return true;
    case TToetsDaad::Cursor:
        CursorToets(toets);
        return true;
    case TToetsDaad::Tijdvak:
        TijdvakToets(toets);
        return true;
    case TToetsDaad::Kiezen:
        KiesInCel(shift.testFlag(Qt::ShiftModifier));
        return true;
    case TToetsDaad::Openen:
        OpenMetToetsen();
        return true;
    case TToetsDaad::Menu:
        MenuMetToetsen();
        return true;
    default:
        return false;
    }
}

// ---- the keyboard's selection ----

bool TFmxAgenda::AfspraakHeeftToetsen() const { return ItemVanId(FToetsId) >= 0; }

QPoint TFmxAgenda::CelVanItem(int item) const
{
    if (item < 0 || item >= FPlanner->AantalItems())
        return {-1, -1};
    const TPlannerGeometrie& g = FPlanner->Geometrie();
    const TPlannerItem& it = FPlanner->Item(item);
    const int k = std::max(g.K, 1);
    // Days before it times employees, plus its own column: day 2 with three employees and Resource
    // 1 is column 7.
    const int kolom = int(g.StartDag.daysTo(it.Start.date())) * k + std::clamp(it.Resource, 0, k - 1);
    const QTime t = it.Start.time();
    // DisplayStart counts rows from midnight. With rows of 15 minutes, 10:30 is 630 / 15 = 42, and
    // a grid starting at row 32 gives row 10.
    const int rij = (t.hour() * 60 + t.minute()) / std::max(g.EenheidMinuten, 1) - g.DisplayStart;
    // An appointment that begins outside the shown hours gets the nearest row, so that the
    // keyboard always has a cell in the grid.
    return {std::clamp(kolom, 0, g.Kolommen() - 1), std::clamp(rij, 0, std::max(g.Rijen() - 1, 0))};
}

void TFmxAgenda::PlaatsCursor()
{
    const TPlannerGeometrie& g = FPlanner->Geometrie();
    // An empty grid leaves the cell as it was, possibly at -1; callers that go on to use it test
    // it again.
    if (g.Kolommen() <= 0 || g.Rijen() <= 0)
        return;
    // The chosen appointment comes first, then a marked slot, then today, then the first column.
    if (const int item = ItemVanId(FToetsId); item >= 0) {
        FCursor = CelVanItem(item);
        return;
    }
    // Today's first column when shown, at the first row in view.
    const qint64 dag = g.StartDag.daysTo(Klok::Vandaag());
    int kolom = dag >= 0 && dag < g.Dagen ? int(dag) * std::max(g.K, 1) : 0;
    // Rounded up to the first row that is wholly in view: scrolled 60 pixels with rows of 24 gives
    // 2.5, so row 3.
    int rij = int(std::ceil(g.ScrollY / g.CelHoogte));
    if (FSelKolom >= 0 && FSelKolom < g.Kolommen()) {
        kolom = FSelKolom;
        const QTime t = FSelVan.time();
        rij = (t.hour() * 60 + t.minute()) / std::max(g.EenheidMinuten, 1) - g.DisplayStart;
    }
    FCursor = QPoint(kolom, std::clamp(rij, 0, g.Rijen() - 1));
}

void TFmxAgenda::ToonToetsenbord()
{
    // Either an appointment or a cell has the keyboard. While an appointment is chosen the cell
    // mark is taken away, but FCursor keeps its value for later.
    FPlanner->ZetCursorCel(AfspraakHeeftToetsen() ? QPoint(-1, -1) : FCursor);
}

// The slot runs from van up to but not including tot. The anchor is not set here: TijdvakToets
// does that afterwards, and a slot made with the mouse may leave an older anchor behind.
void TFmxAgenda::ZetTijdvak(int kolom, const QDateTime& van, const QDateTime& tot)
{
    FSelKolom = kolom;
    FSelVan = van;
    FSelTot = tot;
    FPlanner->ZetSelectie(kolom, van, tot);
}

void TFmxAgenda::WisTijdvak()
{
    // A column of -1 is what marks the slot as absent; the two times keep their old values and
    // must not be read without testing the column first.
    FSelKolom = -1;
    FSelAnker = -1;
    FPlanner->ZetSelectie(-1, {}, {});
}

namespace {

TPijl PijlVan(int toets)
{
    switch (toets) {
    case Qt::Key_Left: return TPijl::Links;
    case Qt::Key_Right: return TPijl::Rechts;
    case Qt::Key_Up: return TPijl::Op;
    // Any key other than the three above counts as Down, so callers should pass arrow keys only.
    default: return TPijl::Neer;
    }
}

} // namespace

// The keyboard's cell is shown, in view; the information line says what
// it stands on.
void TFmxAgenda::VolgToetsAfspraak()
{
    const int item = ItemVanId(FToetsId);
    if (item < 0)
        return;
    // The cell follows the appointment, so that the keyboard goes on from the right place once it
    // is let go.
    FCursor = CelVanItem(item);
    FPlanner->ZorgZichtbaar(FPlanner->ItemRect(item));
    ToonToetsenbord();
    KvlItemFocus(FPlanner, item);
}

// An appointment the arrows cannot move (no right to) lets the keyboard go
// on from its cell.
void TFmxAgenda::LaatAfspraakLos()
{
    if (const int item = ItemVanId(FToetsId); item >= 0) {
        // Does nothing when the chosen appointment is not on show. Callers that need the ids
        // cleared in that case as well, such as Terug, do so themselves.
        FCursor = CelVanItem(item);
        FToetsId = 0;
        FKeuze.clear();
        FPlanner->Selecteer(-1);
    }
}

void TFmxAgenda::CursorToets(int toets)
{
    LaatAfspraakLos();
    const TPlannerGeometrie& g = FPlanner->Geometrie();
    // The first press only places the cell; the next ones move it.
    if (FCursor.x() < 0)
        PlaatsCursor();
    else
        FCursor = CursorStap(FCursor, PijlVan(toets), g.Kolommen(), g.Rijen());
    if (FCursor.x() < 0)
        return;
    // Moving without marking drops the slot, which would otherwise be used for the next new
    // appointment.
    if (FSelKolom >= 0)
        WisTijdvak();
    ToonToetsenbord();
    FPlanner->ZorgZichtbaar(g.CelRect(FCursor.x(), FCursor.y()));
    const int item = FPlanner->ItemInCel(FCursor);
    if (const int k = RegelIndex(item); k >= 0) {
        FInfo->setText(HoverTekst(FRegels[size_t(k)]));
        KvlItemFocus(FPlanner, item);
    } else {
        const int mw = KolomMedewerker(FCursor.x());
        QString tekst = NlDatum(CelTijd(FCursor), QStringLiteral("dddd d mmmm, hh:nn"));
        if (mw > 0)
            tekst += QStringLiteral("  –  ") + MedewerkerNaam(mw);
        FInfo->setText(tekst);
    }
}

void TFmxAgenda::TijdvakToets(int toets)
{
    const TPlannerGeometrie& g = FPlanner->Geometrie();
    LaatAfspraakLos();
    if (FCursor.x() < 0)
        PlaatsCursor();
    if (FCursor.x() < 0)
        return;
    // Left and Right keep the slot in its column: used up, nothing moves.
    if (toets == Qt::Key_Left || toets == Qt::Key_Right) {
        // The key counts as handled, though the slot and the cell stay as they are.
        ToonToetsenbord();
        return;
    }
    const int kolom = FCursor.x();
    // A slot the keyboard did not start (or another column's) starts anew
    // from the keyboard's cell.
    const bool eigen = FSelKolom == kolom && FSelAnker >= 0 && FSelAnker < g.Rijen() &&
                       (CelTijd(QPoint(kolom, FSelAnker)) == FSelVan ||
                        CelTijd(QPoint(kolom, FSelAnker + 1)) == FSelTot);
    // The anchor is the row where marking began and the cell is the moving end. Starting on row
    // 10, Down twice marks rows 10 to 12; Up once brings it back to 11, and going above row 10
    // extends the slot upwards with row 10 still in it.
    const int anker = eigen ? FSelAnker : FCursor.y();
    FCursor = CursorStap(FCursor, PijlVan(toets), g.Kolommen(), g.Rijen());
    const int boven = std::min(anker, FCursor.y());
    const int onder = std::max(anker, FCursor.y());
    ZetTijdvak(kolom, CelTijd(QPoint(kolom, boven)), CelTijd(QPoint(kolom, onder + 1)));
    // Set after ZetTijdvak, together with the slot it belongs to. The next press compares the two
    // to see whether the slot is still its own.
    FSelAnker = anker;
    ToonToetsenbord();
    FPlanner->ZorgZichtbaar(g.CelRect(kolom, FCursor.y()));
    FInfo->setText(QStringLiteral("Tijdvak %1 – %2: dubbelklik of Enter voor een nieuwe afspraak (Esc = wissen)")
                       .arg(UurTekst(FSelVan), UurTekst(FSelTot)));
}

// A click or Space on a line (-1: an empty cell): with Shift it is added to
// or taken from the chosen ones; without, it becomes the one with the
// keyboard (a click inside the chosen ones keeps them all).
void TFmxAgenda::Kies(int idx, bool shift)
{
    if (idx >= 0) {
        const int id = FRegels[size_t(idx)].AfspraakId;
        if (shift) {
            WisselKeuze(id);
        } else {
            // Inside a group the choice is kept, so that a press on one of them can begin a drag
            // of all.
            if (!IsGekozen(id))
                FKeuze = {id};
            FToetsId = id;
        }
    } else if (!shift) {
        // An empty cell clears the choice; with Shift held it leaves the choice as it is.
        FToetsId = 0;
        FKeuze.clear();
    }
}

void TFmxAgenda::KiesInCel(bool shift)
{
    if (FCursor.x() < 0)
        PlaatsCursor();
    // The chosen appointment goes before the first one in the cell, since several can share it.
    int item = AfspraakHeeftToetsen() ? ItemVanId(FToetsId) : FPlanner->ItemInCel(FCursor);
    // Space on a chosen appointment that shares its cell goes on to the
    // next one there: otherwise the keyboard never reaches the others.
    if (!shift && AfspraakHeeftToetsen()) {
        const std::vector<int> hier = FPlanner->ItemsInCel(FCursor);
        const auto waar = std::find(hier.begin(), hier.end(), item);
        // Goes round the appointments in the cell: with items 4, 7 and 9 there, 7 follows 4 and 4
        // follows 9. When the cell holds only the chosen one, it is simply chosen again.
        if (hier.size() > 1 && waar != hier.end())
            item = *(std::next(waar) == hier.end() ? hier.begin() : std::next(waar));
    }
    Kies(RegelIndex(item), shift);
    if (RegelIndex(item) >= 0)
        KvlItemFocus(FPlanner, item);
    FPlanner->Selecteer(ItemVanId(FToetsId));
    ToonToetsenbord();
    FPlanner->viewport()->update();
}

void TFmxAgenda::OpenMetToetsen()
{
    // Enter opens the chosen appointment, else the one in the keyboard's cell, else a new one on
    // that cell. All three wait until the key has been handled, and the first two carry an id.
    if (AfspraakHeeftToetsen()) {
        const int id = FToetsId;
        Later([this, id] { OpenAfspraak(id); });
        return;
    }
    if (FCursor.x() < 0)
        PlaatsCursor();
    const int k = RegelIndex(FPlanner->ItemInCel(FCursor));
    if (k >= 0) {
        const int id = FRegels[size_t(k)].AfspraakId;
        Later([this, id] { OpenAfspraak(id); });
        return;
    }
    const QPoint cel = FCursor;
    Later([this, cel] { NieuwOpCel(cel); });
}

void TFmxAgenda::MenuMetToetsen()
{
    int item = ItemVanId(FToetsId);
    QPoint cel;
    QRectF vak;
    if (item >= 0) {
        FPlanner->ZorgZichtbaar(FPlanner->ItemRect(item));
        // Asked for after scrolling, which moves the rectangle within the viewport; the menu has
        // to open at the new place.
        vak = FPlanner->ItemRect(item);
        cel = CelVanItem(item);
    } else {
        if (FCursor.x() < 0)
            PlaatsCursor();
        if (FCursor.x() < 0)
            return;
        cel = FCursor;
        FPlanner->ZorgZichtbaar(FPlanner->Geometrie().CelRect(cel.x(), cel.y()));
        item = FPlanner->ItemInCel(cel);
        vak = FPlanner->Geometrie().CelRect(cel.x(), cel.y());
    }
    // The menu opens on what the keyboard stands on, as a right click there.
    const QPointF punt(vak.left() + std::min(12.0, vak.width() / 2), vak.top() + std::min(10.0, vak.height() / 2));
    const int idx = RegelIndex(item);
    Later([this, cel, idx, punt] { ToonMenuBij(cel, idx, punt); });
}

TKvlToegangItem TFmxAgenda::ToegangItem(int item) const
{
    TKvlToegangItem uit;
    const int k = RegelIndex(item);
    // An item without a line gives an empty description.
    if (k < 0)
        return uit;
    const TAgendaRegel& r = FRegels[size_t(k)];
    const TPlannerItem& it = FPlanner->Item(item);
    // Where the planner shows it now, a move not yet saved included.
    uit.Naam = NlDatum(it.Start, QStringLiteral("dddd d mmmm")) + QStringLiteral(", ") + UurTekst(it.Start) +
               QStringLiteral("–") + UurTekst(it.Eind) + QStringLiteral(", ") + r.KlantNaam;
    uit.Beschrijving = HoverTekst(r);
    // The planner gives the rectangle within its viewport, while the accessible item needs it
    // within the whole widget. Cut to the visible part, an appointment that has been scrolled away
    // gives an empty rectangle.
    const QRectF vak = FPlanner->ItemRect(item).translated(FPlanner->viewport()->pos());
    uit.Vak = vak.toAlignedRect().intersected(FPlanner->viewport()->geometry());
    const std::vector<int> ids = GekozenIds();
    uit.Gekozen = std::find(ids.begin(), ids.end(), r.AfspraakId) != ids.end();
    // One item at most has the focus: the chosen appointment, or the one the planner finds in the
    // keyboard's cell.
    uit.Focus = AfspraakHeeftToetsen() ? r.AfspraakId == FToetsId : FPlanner->ItemInCel(FCursor) == item;
    return uit;
}

bool TFmxAgenda::PlannerToets(int toets, Qt::KeyboardModifiers shift) { return Toets(toets, shift); }

// Undoes one thing for each call, in the order that TerugDaad sets. False tells the caller that
// nothing was open or chosen here.
bool TFmxAgenda::Terug()
{
    TTerugStaat s;
    s.Editor = FDialoog != nullptr;
    s.Maand = FMaand->Zichtbaar();
    s.Wachtlijst = FWachtVlak->isVisibleTo(FMidden);
    // The waiting list is asked only when it is its turn.
    s.WachtlijstTerug = !s.Editor && !s.Maand && s.Wachtlijst && FWacht && FWacht->Terug();
    s.Selectie = FSelKolom >= 0;
    s.Gekozen = FToetsId > 0 || !FKeuze.empty();
    switch (TerugDaad(s)) {
    case TTerugDaad::SluitEditor:
        FDialoog->Sluit();
        return true;
    case TTerugDaad::VerbergMaand:
        FMaand->Verberg();
        return true;
    // The list has already done its step while the state was being gathered, so there is nothing
    // left to do.
    case TTerugDaad::WachtlijstTerug:
        return true;
    case TTerugDaad::VerbergWachtlijst:
        WachtlijstTik();
        return true;
    case TTerugDaad::WisSelectie:
        WisTijdvak();
        ToonHulpregel();
        return true;
    case TTerugDaad::WisKeuze:
        // The keyboard goes on from the cell of the appointment it stood on.
        LaatAfspraakLos();
        // Cleared here as well, because the call above does nothing for an appointment that is not
        // on show.
        FToetsId = 0;
        FKeuze.clear();
        ToonToetsenbord();
        ToonHulpregel();
        return true;
    case TTerugDaad::Niets:
        break;
    }
    return false;
}

bool TFmxAgenda::Veeg(float delta, bool begin, bool eind)
{
    // Columns of a fixed width can be wider together than the window, so the movement is not taken
    // as paging then.
    if (!FPlanner->Geometrie().Rekken)
        return false;
    // Taken but not used: paging under the month view or during a drag would load another period
    // beneath it.
    if (FMaand->Zichtbaar() || FSleepBezig)
        return true;
    // VeegStap gathers the small movements in FVeeg and gives a direction once there is one.
    // Positive goes forward by the view's own step, negative goes back, and 0 does nothing yet.
    const int richting = VeegStap(FVeeg, delta, begin, eind, Tikken());
    if (richting > 0)
        GaNaarDatum(dtDatum->date().addDays(Stap()));
    else if (richting < 0)
        GaNaarDatum(dtDatum->date().addDays(-Stap()));
    return true;
}

bool TFmxAgenda::PlannerWiel(QWheelEvent* e)
{
    const QPoint d = e->angleDelta();
    // A wheel that mainly turns up or down is left to the planner. Equal amounts count as
    // sideways: 120 across and 120 down passes on half of it, 60, while 60 across and 120 down
    // passes on nothing.
    if (d.x() == 0 || std::abs(d.x()) < std::abs(d.y()))
        return false;
    // Qt's delta for a tilt to the right (the one that moves a horizontal
    // scroll bar right) is negative; the swipe counts right as negative too,
    // so tilting right pages forward.
    return Veeg(0.5f * float(d.x()), false, false);
}
