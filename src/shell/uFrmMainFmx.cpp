/*
 * Builds the main window and runs it from login to logout. After a login BouwMenu registers a
 * TScherm for every screen the user's rights allow and ties it to a menu item. Choosing the item
 * leads to ToonScherm, which makes the screen at its first visit and loads it at each one.
 * FSchermen owns the registered screens, FHuidig points to the one shown, and FWeg keeps closed
 * ones until no box is running any more. Keys come in through a filter on the whole application,
 * and other screens are reached by their menu key.
 */
#include "uFrmMainFmx.h"
#include "uKlok.h"

#include "uKvlBestandDrop.h"

#include "uClientSession.h"
#include "uFmxSupport.h"
#include "uFmxVraag.h"
#include "uFout.h"
#include "uGebruikersTekst.h"
#include "uHelpKlassen.h"
#include "uHelpModus.h"
#include "uKvlGrid.h"
#include "uKvlOpenDialoog.h"
#include "uLogboek.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLocale>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <stdexcept>

// Set at the start of the constructor and cleared by the destructor, so it is null when there is
// no main window.
TFrmMainFmx* FrmMainFmx = nullptr;

// The locale is fixed, so day and month names are Dutch whatever the computer is set to: the first
// of May can read "woensdag 1 mei" followed by the year.
QString StatusDatumTekst(const QDate& d)
{
    return QLocale(QLocale::Dutch, QLocale::Netherlands).toString(d, QStringLiteral("dddd d MMMM yyyy"));
}

// Fits the designed size into the free part of the screen. With 1400 x 860 on a free area of 1120
// x 688 at 0,0 the margins leave 1104 x 648, so Maximaal becomes true and the size is cut to that.
// Centring puts the top at 20, which is then moved down to 32; the bottom margin of 8 is still
// kept. On 1920 x 1040 the room is 1904 x 1000 and the size stays as designed.
TVensterPlek VensterPlek(QSize ontwerp, QRect vrij)
{
    // Room for a title bar and borders, which the window manager adds.
    const QMargins rand(8, 32, 8, 8);
    const QSize ruimte = vrij.marginsRemoved(rand).size();
    TVensterPlek plek;
    plek.Maximaal = ontwerp.width() > ruimte.width() || ontwerp.height() > ruimte.height();
    // A free area smaller than the margins gives a negative room; the second bound keeps the size
    // at zero or more.
    const QSize maat = ontwerp.boundedTo(ruimte).expandedTo(QSize(0, 0));
    QRect g(QPoint(0, 0), maat);
    g.moveCenter(vrij.center());
    // Centring a size that only just fits may put the frame off an edge.
    g.moveLeft(std::max(g.left(), vrij.left() + rand.left()));
    g.moveTop(std::max(g.top(), vrij.top() + rand.top()));
    plek.Geometrie = g;
    return plek;
}

// The screen object was made on the panel, so it goes first, while the panel and the controls on
// it still exist. After RuimSchermenOp both pointers are null and these deletes do nothing.
TScherm::~TScherm()
{
    delete Obj;
    delete Vlak;
}

TZijdeVlak::TZijdeVlak(QWidget* ouder, TAlphaColor vulling, TAlphaColor lijn, Qt::Edges zijden)
    : QWidget(ouder), FVulling(vulling), FLijn(lijn), FZijden(zijden)
{
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
}

// A fill of 0 paints no background, so the parent shows through, as in the cells of the status
// bar. The lines run along the outermost pixels inside the widget; top, bottom and right can be
// asked for.
void TZijdeVlak::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (FVulling)
        p.fillRect(rect(), KvlKleur(FVulling));
    p.setPen(KvlKleur(FLijn));
    const QRect r = rect();
    if (FZijden & Qt::TopEdge)
        p.drawLine(r.topLeft(), r.topRight());
    if (FZijden & Qt::BottomEdge)
        p.drawLine(r.bottomLeft(), r.bottomRight());
    if (FZijden & Qt::RightEdge)
        p.drawLine(r.topRight(), r.bottomRight());
}

TFrmMainFmx::TFrmMainFmx(QWidget* ouder) : QWidget(ouder)
{
    FrmMainFmx = this;
    const TKvlThema t = Thema();
    setObjectName(QStringLiteral("FrmMainFmx"));
    setWindowTitle(QStringLiteral("Kravelin"));
    // The designed 1400 x 860 where the screen holds it; with a scaled
    // screen (125 % of 1400 x 860 is 1120 x 688) the window stays on it.
    resize(1400, 860);
    // Without a primary screen the designed size stays and FMaximaal keeps its initial value.
    if (const QScreen* scherm = QGuiApplication::primaryScreen()) {
        const TVensterPlek plek = VensterPlek(size(), scherm->availableGeometry());
        setGeometry(plek.Geometrie);
        // Only noted here; the constructor does not maximise the window itself.
        FMaximaal = plek.Maximaal;
    }
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, KvlKleur(t.Achtergrond));
    setPalette(p);
    TKvlDock::Van(this);
    TClientSession::Instance();

    FApp = new QWidget(this);
    FApp->setObjectName(QStringLiteral("FApp"));
    KvlDock(FApp, KvlUitlijn::Inhoud);
    TKvlDock::Van(FApp);
    // A visible FApp stands for being logged in: NaInloggen shows it, Uitloggen hides it, and
    // StatusTik and Toets go by it.
    FApp->hide();
    MaakStatusbalk();
    FMenu = new TFmxZijmenu(this, FApp);
    // The top bar spans only the width right of the side menu.
    FRechts = KvlVulVlak(FApp);
    MaakBalk();
    FInhoud = new QWidget(FRechts);
    FInhoud->setObjectName(QStringLiteral("FInhoud"));
    // The screens reach down to the status bar; the round help button floats
    // over their lower right corner.
    KvlDock(FInhoud, KvlUitlijn::Vullen);
    TKvlDock::Van(FInhoud);

    FLogin = MaakLogin(this);
    KvlDock(FLogin, KvlUitlijn::Inhoud);
    // Set before Toon, so the login screen is never on view without a handler for a successful
    // login.
    FLogin->OnIngelogd = [this] { NaInloggen(); };
    FLogin->Toon();
    MaakHulp();

    // Sees every key before the focused control does.
    qApp->installEventFilter(this);
    LogInfo(QStringLiteral("Kravelin Desktop (FMX) gestart"));
}

TFrmMainFmx::~TFrmMainFmx()
{
    // The filter goes first, so that no key reaches eventFilter while the window is being taken
    // down. The help hook is emptied for the same reason: it holds a lambda that uses this window.
    qApp->removeEventFilter(this);
    KvlBestandDropUit();
    HelpSchermKlassen = nullptr;
    StopHelpModus();
    // This moves the screens to FWeg and plans their removal for when all boxes have closed. The
    // direct call to RuimSchermenOp does not wait for that; a planned call that comes later finds
    // its QPointer null, or FWeg empty, and does nothing.
    SluitSchermen();
    // The window goes: what still waited for a box goes with it.
    RuimSchermenOp();
    if (FrmMainFmx == this)
        FrmMainFmx = nullptr;
}

void TFrmMainFmx::MaakBalk()
{
    const TKvlThema t = Thema();
    FBalk = new TZijdeVlak(FRechts, t.Vlak, t.Lijn, Qt::BottomEdge);
    KvlDock(FBalk, KvlUitlijn::Boven, {}, -1, 56);
    TKvlDock::Van(FBalk);
    const QMargins knopMarges(8, 10, 0, 10);
    FTerugKnop = KvlKnop(FBalk, QStringLiteral("‹ Terug"), 1, [this] { Terug(); });
    KvlZetUitlijn(FTerugKnop, KvlUitlijn::Links);
    KvlZetBreedte(FTerugKnop, 90);
    KvlZetMarges(FTerugKnop, knopMarges);
    auto* rechts = new QWidget(FBalk);
    // The buttons of 110 and 100 with a left margin of 8 each need at most 226 of these 230
    // pixels, so a wider or third button asks for a larger number here.
    KvlDock(rechts, KvlUitlijn::Rechts, {}, 230);
    TKvlDock::Van(rechts);
    FVerversKnop = KvlKnop(rechts, QStringLiteral("Verversen"), 1, [this] { Ververs(); });
    KvlZetUitlijn(FVerversKnop, KvlUitlijn::Links);
    KvlZetBreedte(FVerversKnop, 110);
    KvlZetMarges(FVerversKnop, knopMarges);
    FUitlogKnop = KvlKnop(rechts, QStringLiteral("Uitloggen"), 1, [this] { UitlogTik(); });
    KvlZetUitlijn(FUitlogKnop, KvlUitlijn::Links);
    KvlZetBreedte(FUitlogKnop, 100);
    KvlZetMarges(FUitlogKnop, knopMarges);
    FTitel = new TKvlLabel(FBalk);
    FTitel->ZetLetter(20, true);
    FTitel->ZetKleur(t.Tekst);
    FTitel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Docked as the filling part, the title gets the width that the back button and the right-hand
    // group leave.
    KvlDock(FTitel, KvlUitlijn::Vullen, QMargins(16, 0, 0, 0));
}

void TFrmMainFmx::MaakStatusbalk()
{
    const TKvlThema t = Thema();
    FStatus = new TZijdeVlak(FApp, t.Vlak, t.Lijn, Qt::TopEdge);
    FStatus->setAttribute(Qt::WA_TransparentForMouseEvents);
    KvlDock(FStatus, KvlUitlijn::Onder, {}, -1, 24);
    TKvlDock::Van(FStatus);
    // A width of -1 marks the cell that takes the rest and has no line at its right. The four
    // fixed cells use 770 pixels, so a bar 1400 wide leaves 630 for the last one.
    const int breedtes[5] = {90, 220, 200, 260, -1};
    for (int i = 0; i < 5; ++i) {
        auto* vak = new TZijdeVlak(FStatus, 0, t.Lijn, breedtes[i] > 0 ? Qt::RightEdge : Qt::Edges());
        vak->setAttribute(Qt::WA_TransparentForMouseEvents);
        if (breedtes[i] > 0)
            KvlDock(vak, KvlUitlijn::Links, {}, breedtes[i]);
        else
            KvlDock(vak, KvlUitlijn::Vullen);
        TKvlDock::Van(vak);
        auto* tekst = new TKvlLabel(vak);
        tekst->ZetLetter(12);
        tekst->ZetKleur(t.TekstZacht);
        tekst->ZetAfkappen(true);
        tekst->ZetRaakbaar(false);
        tekst->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        KvlDock(tekst, KvlUitlijn::Vullen, QMargins(8, 0, 6, 0));
        // The index is the meaning of the cell: WerkStatusBij writes week, date, agenda week, user
        // and server to 0 up to 4 in that order.
        FStatusVak[size_t(i)] = tekst;
    }
    FStatusTimer = new QTimer(this);
    // Once a minute is enough to bring week and date up to date within 60 seconds after midnight
    // in a program that stays open.
    FStatusTimer->setInterval(60000);
    connect(FStatusTimer, &QTimer::timeout, this, [this] { StatusTik(); });
    FStatusTimer->start();
}

void TFrmMainFmx::StatusTik()
{
    // The timer runs from the constructor on, so it also ticks while the login screen is shown;
    // there is no user to report on then.
    if (FApp->isVisible())
        WerkStatusBij();
}

// Gives an empty text for a number outside 0 to 4 and for a cell that has not been made.
QString TFrmMainFmx::StatusTekst(int vak) const
{
    return vak >= 0 && vak < 5 && FStatusVak[size_t(vak)] ? FStatusVak[size_t(vak)]->text() : QString();
}

void TFrmMainFmx::WerkStatusBij()
{
    if (!FStatusVak[0])
        return;
    const QDate vandaag = Klok::Vandaag();
    // QDate counts weeks by ISO 8601, so the first days of January can still belong to week 52 or
    // 53 of the year before.
    FStatusVak[0]->setText(QStringLiteral("Week %1").arg(vandaag.weekNumber()));
    FStatusVak[1]->setText(StatusDatumTekst(vandaag));
    TFmxAgendaBasis* agenda = Agenda();
    // The agenda object exists only after the agenda has been opened once since login; until then
    // this cell is empty.
    FStatusVak[2]->setText(agenda ? QStringLiteral("Agenda: week %1").arg(agenda->Datum().weekNumber()) : QString());
    const TClientSession& sessie = TClientSession::Instance();
    FStatusVak[3]->setText(QStringLiteral("Ingelogd: ") + sessie.VolledigeNaam());
    FStatusVak[4]->setText(ZonderGebruiker(sessie.ServerUrl()));
}

void TFrmMainFmx::NaInloggen()
{
    FLogin->Verberg();
    FMenu->ZetGebruiker(TClientSession::Instance().VolledigeNaam());
    // The menu has to be built before Kies below can find the agenda, since BouwMenu registers the
    // screens and their items anew at each login.
    BouwMenu();
    FApp->show();
    Vraag()->ZetZichtbaar(true);
    // Made at the first login and kept for later ones; the agenda screen takes this pointer when
    // it is made, so it must be set before the agenda is chosen.
    if (!FHerinneraar) {
        FHerinneraar = MaakHerinneraar(this);
        FHerinneraar->OnOpenAfspraak = [this](int id) {
            // Choosing the menu item comes first, because Agenda() gives null until the screen has
            // been made.
            FMenu->Kies(QStringLiteral("agenda"));
            if (TFmxAgendaBasis* a = Agenda())
                a->OpenAfspraak(id);
        };
    }
    // Uitloggen stops the reminder, so at a next login its own setting is applied again.
    FHerinneraar->ZetAan(FHerinneraar->Aan());
    // Files and mail attachments dropped from other programs.
    KvlBestandDropAan(this);
    FMenu->Kies(QStringLiteral("agenda"));
    WerkStatusBij();
}

void TFrmMainFmx::UitlogTik()
{
    // The questions are gathered inside the callback, after the first answer, so they match what
    // the screens hold at that moment. A screen that was never opened has no object; the cast then
    // gives null and it is passed over.
    KvlVraag(QStringLiteral("Uitloggen?"), [this] {
        // What the open screens hold goes with them: each one's own
        // question first (the client card's, the till's receipt).
        QStringList vragen;
        for (const auto& [sleutel, s] : FSchermen)
            if (const auto* scherm = qobject_cast<const TFmxScherm*>(s->Obj))
                if (const QString v = scherm->UitlogVraag(); !v.isEmpty())
                    vragen << v;
        VraagEnLogUit(vragen);
    });
}

// Asks the questions one after the other, each next step hanging on the answer to the one before.
// With two questions the first call asks the first and passes on a list of one, the second call
// asks the other and passes on an empty list, and the third logs out. If a callback is not run the
// chain ends there and the user stays logged in. The list goes by value, so each step shortens its
// own copy.
void TFrmMainFmx::VraagEnLogUit(QStringList vragen)
{
    if (vragen.isEmpty()) {
        Uitloggen();
        return;
    }
    const QString vraag = vragen.takeFirst();
    KvlVraag(vraag, [this, vragen] { VraagEnLogUit(vragen); });
}

// Boxes close before the session ends and before the screens are put away, so code that waits on a
// box gets its cancel while its screen still exists. The menu is emptied after that, and the login
// screen comes last.
void TFrmMainFmx::Uitloggen()
{
    if (FHerinneraar)
        FHerinneraar->Stop();
    // A box open now closes as cancelled: what it asked is not done.
    KvlSluitDialogen();
    TClientSession::Instance().Uitloggen();
    // The question panel is made on demand, so it may not exist; if it does, it stays for the next
    // login and is hidden and wiped here instead of deleted.
    if (FVraag) {
        FVraag->ZetZichtbaar(false);
        FVraag->Wis();
    }
    FApp->hide();
    SluitSchermen();
    FMenu->Leeg();
    FLogin->Toon();
}

void TFrmMainFmx::Terug()
{
    // The object is tested as well as the function: a screen that could not be made is still the
    // current one, but has nothing to go back in.
    if (FHuidig && FHuidig->Terug && FHuidig->Obj)
        FHuidig->Terug();
}

void TFrmMainFmx::Ververs()
{
    if (FHuidig && FHuidig->Laad && FHuidig->Obj)
        FHuidig->Laad();
}

TScherm* TFrmMainFmx::Scherm(const QString& sleutel) const
{
    const auto i = FSchermen.find(sleutel);
    return i == FSchermen.end() ? nullptr : i->second.get();
}

// Null has two causes: the key is not registered, as when the user lacks the right, or the screen
// has not been made yet. Callers must test for it.
QObject* TFrmMainFmx::Object(const QString& sleutel) const
{
    TScherm* s = Scherm(sleutel);
    return s ? s->Obj : nullptr;
}

TFmxAgendaBasis* TFrmMainFmx::Agenda() const { return qobject_cast<TFmxAgendaBasis*>(Object(QStringLiteral("agenda"))); }

bool TFrmMainFmx::Mag(TRecht recht) const { return TClientSession::Instance().Mag(recht); }

// Online here means that the session holds a token; the server is not asked.
bool TFrmMainFmx::IsOnline() { return !TClientSession::Instance().Token().isEmpty(); }

// Only stores the recipe for a screen; its panel and object are made by ToonScherm. The pointer
// returned stays owned by FSchermen and is good until the key is registered again or the screens
// are cleaned up.
TScherm* TFrmMainFmx::Registreer(const QString& sleutel, const QString& titel,
                                 std::function<QObject*(QWidget*)> maak, TProc laad, std::function<bool()> terug)
{
    auto s = std::make_unique<TScherm>();
    s->Sleutel = sleutel;
    s->Titel = titel;
    s->Maak = std::move(maak);
    s->Laad = std::move(laad);
    s->Terug = std::move(terug);
    // Taken before the move below, after which s is empty.
    TScherm* uit = s.get();
    // Storing under an existing key destroys the old TScherm, so FHuidig may not go on pointing to
    // it.
    if (FHuidig && FHuidig->Sleutel == sleutel)
        FHuidig = nullptr;
    FSchermen[sleutel] = std::move(s);
    return uit;
}

// Shows one screen and hides the others without destroying them, so a screen keeps its state
// between visits; its data is loaded again each time. An unknown key changes nothing.
void TFrmMainFmx::ToonScherm(const QString& sleutel)
{
    TScherm* s = Scherm(sleutel);
    if (!s)
        return;
    for (auto& [k, ander] : FSchermen)
        if (ander.get() != s && ander->Vlak)
            ander->Vlak->hide();
    // True at the first visit only. The panel also remains when making the screen fails, so a next
    // visit shows it empty and does not try again; the following login registers the screen anew.
    if (!s->Vlak) {
        s->Vlak = new QWidget(FInhoud);
        s->Vlak->setObjectName(QStringLiteral("Scherm.") + sleutel);
        KvlDock(s->Vlak, KvlUitlijn::Vullen);
        TKvlDock::Van(s->Vlak);
        // Caught here and not in notify, so that the switch is completed and title, buttons and
        // FHuidig agree with the panel on view.
        try {
            s->Obj = s->Maak(s->Vlak);
        } catch (const std::exception& e) {
            s->Obj = nullptr;
            LogUitzondering(e, QStringLiteral("Scherm ") + sleutel + QStringLiteral(" maken"));
            KvlMelding(QStringLiteral("Dit onderdeel kon niet worden geopend: ") + GebruikersTekst(e));
        }
    }
    s->Vlak->show();
    // Set before loading, because callbacks during Laad may already ask which screen is current.
    FHuidig = s;
    FTitel->setText(s->Titel);
    FTerugKnop->setVisible(bool(s->Terug));
    FVerversKnop->setVisible(bool(s->Laad));
    LogInfo(QStringLiteral("Scherm: ") + s->Titel);
    // Laad can run a box, and the user's session and screens may be gone when it returns. From
    // there on s may no longer be valid, so only this guarded pointer is used.
    const QPointer<QWidget> vlak = s->Vlak;
    if (s->Laad && s->Obj)
        s->Laad();
    // Work goes on in the screen just opened: its main control, else its
    // first control has the focus, unless the screen chose one itself or a
    // box asks something first.
    if (vlak && vlak->isVisible() && !DialoogOpen()) {
        const QWidget* nu = QApplication::focusWidget();
        // Focus already inside the panel was put there by the screen, or stayed there from before,
        // and is left alone.
        if (!nu || !vlak->isAncestorOf(nu)) {
            QWidget* doel = KvlHoofdControl(vlak);
            if (!doel)
                doel = KvlEersteFocus(vlak);
            if (doel)
                doel->setFocus(Qt::OtherFocusReason);
        }
    }
}

void TFrmMainFmx::SluitSchermen()
{
    // The screens leave FSchermen here, so the pointer to the current one is dropped before they
    // move.
    FHuidig = nullptr;
    for (auto& [k, s] : FSchermen) {
        if (s->Vlak)
            s->Vlak->hide();
        FWeg.push_back(std::move(s));
    }
    // The moved entries are empty now. Clearing them makes lookups such as Agenda() give null at
    // once, and lets BouwMenu use the same keys again while the old screens still wait in FWeg.
    FSchermen.clear();
    // A screen that opened a box runs on when the box closes: the screens
    // go once every box has returned (at once when none is open).
    KvlNaDialogen([venster = QPointer<TFrmMainFmx>(this)] {
        if (venster)
            venster->RuimSchermenOp();
    });
}

void TFrmMainFmx::RuimSchermenOp()
{
    // The list is swapped out first: if deleting a screen leads back here, that call finds FWeg
    // empty and does not touch the screens being removed.
    std::vector<std::unique_ptr<TScherm>> weg;
    weg.swap(FWeg);
    for (auto& s : weg) {
        QObject* obj = s->Obj;
        // The field is emptied before the delete, and Vlak likewise below, so the destructor of
        // TScherm does not delete the same thing twice.
        s->Obj = nullptr;
        delete obj;
        if (QWidget* vlak = s->Vlak) {
            s->Vlak = nullptr;
            vlak->setParent(nullptr);
            delete vlak;
        }
    }
}

// ---- help ----

void TFrmMainFmx::MaakHulp()
{
    auto* vak = new QWidget(FMenu->Balk());
    KvlDock(vak, KvlUitlijn::Onder, {}, -1, 40);
    TKvlDock::Van(vak);
    KvlZetOpvulling(vak, QMargins(20, 8, 8, 8));
    FHelpVink = new QCheckBox(QStringLiteral("Helpmodus"), vak);
    // Light text on the dark side menu, whatever the style says.
    QFont f = FHelpVink->font();
    f.setPixelSize(13);
    FHelpVink->setFont(f);
    QPalette p = FHelpVink->palette();
    p.setColor(QPalette::WindowText, QColor(0xDC, 0xEF, 0xF2));
    p.setColor(QPalette::ButtonText, QColor(0xDC, 0xEF, 0xF2));
    FHelpVink->setPalette(p);
    FHelpVink->setToolTip(QStringLiteral("Uitleg bij knoppen en velden als je de muis er even stil boven houdt"));
    KvlDock(FHelpVink, KvlUitlijn::Vullen);
    FHelpVink->setChecked(HelpModusBewaard());
    connect(FHelpVink, &QCheckBox::toggled, this, [](bool aan) { ZetHelpModus(aan); });
    // setChecked ran before the signal was connected, and a box that stays unchecked sends no
    // signal at all, so the saved setting is applied by hand.
    ZetHelpModus(FHelpVink->isChecked());
    // This global function holds the window; the destructor empties it.
    HelpSchermKlassen = [this] { return HelpKlassen(); };
}

// Makes the question panel at its first use and returns the same one afterwards. The functions
// given to it look up the current screen and menu when called, so they stay right after another
// screen is chosen.
TFmxVraag* TFrmMainFmx::Vraag()
{
    if (FVraag)
        return FVraag;
    FVraag = new TFmxVraag(this, this);
    // Its button stays above the status bar.
    FVraag->ZetOnderMarge(KvlHoogteVan(FStatus));
    FVraag->SchermKlassen = [this] { return HelpKlassen(); };
    // Before a screen has been shown there is no panel to point at, so the whole content area
    // stands in.
    FVraag->SchermRoot = [this]() -> QWidget* { return FHuidig && FHuidig->Vlak ? FHuidig->Vlak : FInhoud; };
    FVraag->MenuPaden = [this] { return FMenu->Paden(); };
    FVraag->GaNaarMenu = [this](const QString& pad, QString& melding) { return GaNaarMenu(pad, melding); };
    return FVraag;
}

QStringList TFrmMainFmx::HelpKlassen() const { return SchermHelpKlassen(FHuidig ? FHuidig->Sleutel : QString()); }

QWidget* TFrmMainFmx::GaNaarMenu(const QString& pad, QString& melding)
{
    TZijmenuItem* item = FMenu->ItemVoorPad(pad);
    if (!item) {
        melding = QStringLiteral("Menu \"") + pad + QStringLiteral("\" niet gevonden (misschien heb je er geen ") +
                  QStringLiteral("rechten voor).");
        return nullptr;
    }
    // Written before the item is chosen, because choosing runs its action, and the item may be
    // gone after that.
    melding = QStringLiteral("Geopend: ") + item->Titel();
    // Null is returned for an unknown path, but also when the item did not survive being chosen;
    // melding tells the two apart.
    const QPointer<TZijmenuItem> gekozen(item);
    FMenu->Kies(item->Sleutel());
    return gekozen.data();
}

// ---- keys ----

bool TFrmMainFmx::DialoogOpen() const
{
    if (QApplication::activeModalWidget() || QApplication::activePopupWidget())
        return true;
    // These layers lie inside the window itself, so Qt's modal and popup checks do not cover them.
    // Hidden ones may still exist and do not count.
    for (const TKvlDimLaag* d : findChildren<TKvlDimLaag*>())
        if (d->isVisible())
            return true;
    return false;
}

bool TFrmMainFmx::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease)
        return false;
    // The filter sits on the application and sees events for all objects; those that are no
    // widget, or belong to another window, pass untouched.
    auto* w = qobject_cast<QWidget*>(o);
    if (!w || w->window() != this)
        return false;
    if (e->type() == QEvent::KeyRelease) {
        // Forgetting the key at its release makes a new press of the same key count as new.
        FLaatsteToets = {};
        return false;
    }
    // A key no control takes travels up from the focused control and passes
    // here at every parent; look at it once. Qt makes the next key event
    // where the last one lived, so a key is known by what it is and by going
    // up from where it was last seen, not by its address.
    auto* k = static_cast<QKeyEvent*>(e);
    // Esc clears or cancels in the control that has it (the checkout's scan
    // box); only an Esc no control took reaches the window and goes back.
    if (k->key() == Qt::Key_Escape && w != this)
        return false;
    const TGezieneToets nu{k->key(), k->modifiers(), k->isAutoRepeat(), k->timestamp(), w};
    // Take F5 in an edit box on a panel. At the edit box nothing below it was seen, so the key
    // goes to Toets. If that leaves it, the event comes by again at the panel: it is an ancestor
    // of the edit box, and key, modifiers, repeat and time are equal, so it is skipped.
    const bool opWeg = FLaatsteToets.Bij && w->isAncestorOf(FLaatsteToets.Bij) && nu.Toets == FLaatsteToets.Toets
                       && nu.Standen == FLaatsteToets.Standen && nu.Herhaling == FLaatsteToets.Herhaling
                       && nu.Tijd == FLaatsteToets.Tijd;
    // Stored before each return below, so the last place climbs along with the key and a key
    // ignored because of a box is not looked at again higher up.
    FLaatsteToets = nu;
    if (opWeg)
        return false;
    if (DialoogOpen())
        return false;
    return Toets(k);
}

// Returns true when the key is used up, which stops it from travelling on. The order sets who goes
// first: the question panel, then the agenda when it is on view, and only then the general meaning
// of Esc and F5. The agenda can thus give these keys a meaning of its own.
bool TFrmMainFmx::Toets(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F1 && FApp->isVisible()) {
        Vraag()->Wissel();
        return true;
    }
    if (e->key() == Qt::Key_Escape && FVraag && FVraag->IsOpen()) {
        FVraag->Sluit();
        return true;
    }
    if (!FApp->isVisible())
        return false;
    if (FHuidig && FHuidig->Sleutel == QStringLiteral("agenda"))
        if (TFmxAgendaBasis* a = Agenda())
            if (a->Toets(e->key(), e->modifiers()))
                return true;
    // Reached only when the event is at the window itself, since eventFilter lets Esc pass at the
    // controls.
    if (e->key() == Qt::Key_Escape) {
        Terug();
        return true;
    }
    if (e->key() == Qt::Key_F5) {
        Ververs();
        return true;
    }
    return false;
}

// ---- navigation ----

void TFrmMainFmx::NaarKlantkaart(int klantId)
{
    // Going through the menu makes the screen if needed, so the object can be looked up
    // afterwards. If it could not be made the cast gives null and nothing is opened. The two till
    // methods below work the same way, and there the item may also be absent for lack of rights.
    FMenu->Kies(QStringLiteral("klanten"));
    if (auto* k = qobject_cast<TFmxKlantenBasis*>(Object(QStringLiteral("klanten"))))
        k->OpenKlant(klantId);
}

void TFrmMainFmx::NaarKassaVanAfspraak(int afspraakId)
{
    FMenu->Kies(QStringLiteral("kassa"));
    if (auto* k = qobject_cast<TFmxKassaBasis*>(Object(QStringLiteral("kassa"))))
        k->VanAfspraak(afspraakId);
}

void TFrmMainFmx::NaarKassaVanBon(int bonId)
{
    FMenu->Kies(QStringLiteral("kassa"));
    if (auto* k = qobject_cast<TFmxKassaBasis*>(Object(QStringLiteral("kassa"))))
        k->VanGeparkeerd(bonId);
}

// Does nothing while the agenda has not been opened yet; ToonScherm loads it at its first visit
// anyway.
void TFrmMainFmx::HerlaadAgenda()
{
    if (TFmxAgendaBasis* a = Agenda())
        a->Laad();
}

void TFrmMainFmx::KiesMenu(const QString& sleutel) { FMenu->Kies(sleutel); }

void TFrmMainFmx::KolombreedtesTik()
{
    // This menu item is an action without a screen of its own, so FHuidig still names the screen
    // on view. Its key is kept to choose that item again afterwards.
    const QString vorige = FHuidig ? FHuidig->Sleutel : QString();
    KvlVraag(QStringLiteral("De kolombreedtes van alle lijsten op deze computer terugzetten naar de standaard?"), [] {
        KvlGridsStandaard();
        KvlMelding(QStringLiteral("De kolombreedtes zijn teruggezet naar de standaard."));
    });
    if (!vorige.isEmpty())
        FMenu->Kies(vorige);
}

// ---- menu ----

void TFrmMainFmx::BouwMenu()
{
    FMenu->Leeg();
    TZijmenuGroep* groep = nullptr;
    const auto online = [] { return TFrmMainFmx::IsOnline(); };

    // Adds to the group that nieuweGroep opened last, since groep is held by reference; the order
    // of the calls below is therefore the order in the menu. The callback keeps its own copy of
    // the key because it outlives this method.
    const auto voeg = [this, &groep](const QString& sleutel, const QString& tekst) {
        FMenu->Item(groep, sleutel, tekst, [this, sleutel] { ToonScherm(sleutel); });
    };
    const auto args = [this](QWidget* vlak, bool extra = false, const QString& config = QString()) {
        TSchermArgs a;
        a.Vorm = this;
        a.Ouder = vlak;
        a.Extra = extra;
        a.Config = config;
        return a;
    };
    // A screen of class T whose events `vul` fills.
    const auto scherm = [&, this]<class T>(const QString& sleutel, const QString& tekst, const QString& titel,
                                           const QString& klasse, bool extra, std::function<void(T*)> vul) {
        // The functions stored here run long after BouwMenu has returned, so the maker copies what
        // it needs with [=]; references to these local helpers would dangle. Loading and going
        // back look the object up by key at each call and cope with a screen that is not made.
        Registreer(
            sleutel, titel,
            [=](QWidget* vlak) -> QObject* {
                T* s = MaakScherm<T>(klasse, args(vlak, extra));
                // The online check and the events from vul are in place before Laad, which
                // ToonScherm calls only after this function has returned.
                s->OpOnline = online;
                if (vul)
                    vul(s);
                return s;
            },
            [this, sleutel] {
                if (auto* s = qobject_cast<TFmxScherm*>(Object(sleutel)))
                    s->Laad();
            },
            [this, sleutel] {
                auto* s = qobject_cast<TFmxScherm*>(Object(sleutel));
                return s && s->Terug();
            });
        voeg(sleutel, tekst);
    };
    // An empty titel means that the top bar shows the menu text. The marketing screen differs: its
    // item reads "Resultaten, mailings en log" and its title "Marketing".
    const auto gewoon = [&](const QString& sleutel, const QString& tekst, const QString& klasse, bool extra = false,
                            const QString& titel = QString()) {
        scherm.template operator()<TFmxScherm>(sleutel, tekst, titel.isEmpty() ? tekst : titel, klasse, extra, {});
    };
    const auto klantLijst = [&, this](const QString& sleutel, const QString& tekst, const QString& klasse) {
        scherm.template operator()<TFmxKlantLijst>(sleutel, tekst, tekst, klasse, false, [this](TFmxKlantLijst* s) {
            s->OnKlantkaart = [this](int id) { NaarKlantkaart(id); };
        });
    };
    // For screens without a step back: Terug is a fixed false, so the back button and Esc leave
    // them as they are.
    const auto simpel = [&, this](const QString& sleutel, const QString& tekst, const QString& klasse,
                                  bool extra = false) {
        Registreer(
            sleutel, tekst,
            [=](QWidget* vlak) -> QObject* {
                TFmxScherm* s = MaakScherm<TFmxScherm>(klasse, args(vlak, extra));
                s->OpOnline = online;
                return s;
            },
            [this, sleutel] {
                if (auto* s = qobject_cast<TFmxScherm*>(Object(sleutel)))
                    s->Laad();
            },
            [] { return false; });
        voeg(sleutel, tekst);
    };
    // All these screens are of one class and differ by the config name. The common registration
    // comes first, and then its maker is replaced by one that passes the config; no screen is
    // opened in between, so the first maker is not run.
    const auto beheer = [&](const QString& sleutel, const QString& tekst, const QString& config) {
        scherm.template operator()<TFmxScherm>(sleutel, tekst, tekst, QStringLiteral("TFmxBeheer"), false, {});
        Scherm(sleutel)->Maak = [=](QWidget* vlak) -> QObject* {
            TFmxScherm* s = MaakScherm<TFmxScherm>(QStringLiteral("TFmxBeheer"), args(vlak, false, config));
            s->OpOnline = online;
            return s;
        };
    };
    // Returns the condition, so the caller can skip the whole block. Without the right no group is
    // made and groep is null, which means items may be added only inside the if.
    const auto nieuweGroep = [&, this](const QString& titel, bool voorwaarde) {
        groep = voorwaarde ? FMenu->Groep(titel) : nullptr;
        return voorwaarde;
    };
    using R = TRecht;
    // Makes a callback that goes through the menu and not straight to ToonScherm, so that the
    // marked item and the screen on view stay the same.
    const auto kiesMenu = [this](const QString& sleutel) { return [this, sleutel] { KiesMenu(sleutel); }; };

    if (nieuweGroep(QStringLiteral("Agenda"), true)) {
        scherm.template operator()<TFmxAgendaBasis>(
            QStringLiteral("agenda"), QStringLiteral("Agenda"), QStringLiteral("Agenda"), QStringLiteral("TFmxAgenda"),
            false, [this, kiesMenu](TFmxAgendaBasis* a) {
                // This function runs when the agenda is first opened, not while the menu is built;
                // NaInloggen has made the reminder by then.
                a->Herinneraar = FHerinneraar;
                a->OnDatum = [this](QDate) { WerkStatusBij(); };
                a->OnKlantkaart = [this](int id) { NaarKlantkaart(id); };
                // "reizen" is registered further down, under Rapporten. The test works because the
                // agenda is made after the whole menu is there, and it fails for a user without
                // rFinancieel.
                if (Scherm(QStringLiteral("reizen")))
                    a->OnReisroute = [f = kiesMenu(QStringLiteral("reizen"))](QDate, int) { f(); };
                if (Mag(R::rKassa))
                    a->OnAfrekenen = [this](int id) { NaarKassaVanAfspraak(id); };
            });
        if (Mag(R::rAgenda))
            scherm.template operator()<TFmxWachtlijstBasis>(QStringLiteral("wachtlijst"), QStringLiteral("Wachtlijst"),
                                                       QStringLiteral("Wachtlijst"), QStringLiteral("TFmxWachtlijst"),
                                                       false, [this](TFmxWachtlijstBasis* w) {
                                                           // A change in the waiting list can touch the agenda,
                                                           // so an agenda already opened is loaded again.
                                                           w->OnGewijzigd = [this] { HerlaadAgenda(); };
                                                       });
        gewoon(QStringLiteral("online"), QStringLiteral("Online boekingen"), QStringLiteral("TFmxOnlineBoekingen"));
    }
    if (nieuweGroep(QStringLiteral("Beschikbaarheid"), Mag(R::rRooster))) {
        gewoon(QStringLiteral("rooster"), QStringLiteral("Rooster"), QStringLiteral("TFmxRooster"));
        beheer(QStringLiteral("blokkades"), QStringLiteral("Blokkades"), QStringLiteral("BlokkadesConfig"));
    }
    if (nieuweGroep(QStringLiteral("Klanten"), true)) {
        scherm.template operator()<TFmxKlantenBasis>(QStringLiteral("klanten"), QStringLiteral("Klanten en patiëntenkaart"),
                                                QStringLiteral("Klanten en patiëntenkaart"),
                                                QStringLiteral("TFmxKlanten"), false, {});
        if (Mag(R::rKassa))
            scherm.template operator()<TFmxKassaBasis>(
                QStringLiteral("kassa"), QStringLiteral("Kassa / afrekenen"), QStringLiteral("Kassa / afrekenen"),
                QStringLiteral("TFmxKassa"), false, [this, kiesMenu](TFmxKassaBasis* k) {
                    k->OnKlantkaart = [this](int id) { NaarKlantkaart(id); };
                    k->OnGeparkeerd = kiesMenu(QStringLiteral("geparkeerd"));
                    k->OnAfgerekend = [this] { HerlaadAgenda(); };
                });
        klantLijst(QStringLiteral("recall"), QStringLiteral("Recall-lijst"), QStringLiteral("TFmxRecall"));
        if (Mag(R::rDossier))
            klantLijst(QStringLiteral("legeverslagen"), QStringLiteral("Ontbrekende verslagen"),
                       QStringLiteral("TFmxLegeVerslagen"));
        klantLijst(QStringLiteral("dubbel"), QStringLiteral("Dubbele klanten"), QStringLiteral("TFmxDubbeleKlanten"));
        if (Mag(R::rKlanten))
            beheer(QStringLiteral("klantgroepen"), QStringLiteral("Klantgroepen"), QStringLiteral("KlantgroepenConfig"));
    }
    if (nieuweGroep(QStringLiteral("Facturen"), Mag(R::rFacturen))) {
        scherm.template operator()<TFmxFacturenBasis>(QStringLiteral("facturen"), QStringLiteral("Facturen"),
                                                 QStringLiteral("Facturen"), QStringLiteral("TFmxFacturen"), false,
                                                 [this](TFmxFacturenBasis* f) {
                                                     f->OnKlantkaart = [this](int id) { NaarKlantkaart(id); };
                                                 });
        // The group already asked for rFacturen, so these three screens need both rights.
        if (Mag(R::rKassa)) {
            gewoon(QStringLiteral("kasboek"), QStringLiteral("Kasboek"), QStringLiteral("TFmxKasboek"));
            scherm.template operator()<TFmxGeparkeerdBasis>(
                QStringLiteral("geparkeerd"), QStringLiteral("Geparkeerde bonnen"), QStringLiteral("Geparkeerde bonnen"),
                QStringLiteral("TFmxGeparkeerd"), false, [this](TFmxGeparkeerdBasis* g) {
                    g->OnOpenInKassa = [this](int id) { NaarKassaVanBon(id); };
                });
            scherm.template operator()<TFmxVerzamelBasis>(
                QStringLiteral("verzamel"), QStringLiteral("Verzamelfacturen"), QStringLiteral("Verzamelfacturen"),
                QStringLiteral("TFmxVerzamel"), false, [this, kiesMenu](TFmxVerzamelBasis* v) {
                    // The client groups screen is registered only with rKlanten, so the link to it
                    // is set under the same right.
                    if (Mag(R::rKlanten))
                        v->OnGroepen = kiesMenu(QStringLiteral("klantgroepen"));
                });
        }
    }
    if (nieuweGroep(QStringLiteral("Zorg"), Mag(R::rDossier))) {
        gewoon(QStringLiteral("zorgmail"), QStringLiteral("ZorgMail"), QStringLiteral("TFmxZorgMail"));
        gewoon(QStringLiteral("declaraties"), QStringLiteral("Declaraties"), QStringLiteral("TFmxDeclaraties"));
    }
    if (nieuweGroep(QStringLiteral("Marketing"), Mag(R::rKlanten))) {
        // The right itself is passed as the extra flag, and is read while the menu is built.
        gewoon(QStringLiteral("marketing"), QStringLiteral("Resultaten, mailings en log"),
               QStringLiteral("TFmxMarketing"), Mag(R::rInstellingen), QStringLiteral("Marketing"));
        if (Mag(R::rInstellingen))
            simpel(QStringLiteral("websiteacties"), QStringLiteral("Acties op de website"),
                   QStringLiteral("TFmxWebsiteActies"));
    }
    if (nieuweGroep(QStringLiteral("Behandelingen"), Mag(R::rBehandelingen)))
        beheer(QStringLiteral("behandelingen"), QStringLiteral("Behandelingen en tarieven"),
               QStringLiteral("BehandelingenConfig"));
    if (nieuweGroep(QStringLiteral("Voorraad"), Mag(R::rVoorraad))) {
        scherm.template operator()<TFmxVoorraadBasis>(
            QStringLiteral("voorraad"), QStringLiteral("Artikelen en voorraad"), QStringLiteral("Artikelen en voorraad"),
            QStringLiteral("TFmxVoorraad"), false, [this, kiesMenu](TFmxVoorraadBasis* v) {
                // Same right as the item "locaties" below, so the event is set only when there is
                // a screen to go to.
                if (Mag(R::rVoorraadBeheer))
                    v->OnLocaties = kiesMenu(QStringLiteral("locaties"));
            });
        gewoon(QStringLiteral("pakbonnen"), QStringLiteral("Pakbonnen"), QStringLiteral("TFmxPakbonnen"));
        beheer(QStringLiteral("artikelgroepen"), QStringLiteral("Artikelgroepen"), QStringLiteral("ArtikelgroepenConfig"));
        if (Mag(R::rVoorraadBeheer))
            gewoon(QStringLiteral("locaties"), QStringLiteral("Voorraadlocaties"),
                   QStringLiteral("TFmxVoorraadLocaties"));
    }
    if (nieuweGroep(QStringLiteral("Rapporten"), Mag(R::rFinancieel))) {
        gewoon(QStringLiteral("cijfers"), QStringLiteral("Omzet, btw, kosten"), QStringLiteral("TFmxCijfers"), true,
               QStringLiteral("Cijfers"));
        simpel(QStringLiteral("btwaangifte"), QStringLiteral("Btw-aangifte (afdrukken)"),
               QStringLiteral("TFmxBtwAangifte"));
        simpel(QStringLiteral("export"), QStringLiteral("Boekhoudexport"), QStringLiteral("TFmxBoekhoudExport"));
        gewoon(QStringLiteral("reizen"), QStringLiteral("Kilometerregistratie"), QStringLiteral("TFmxReizen"));
    }
    if (nieuweGroep(QStringLiteral("Inkoop en kosten"), Mag(R::rFinancieel))) {
        gewoon(QStringLiteral("inkoop"), QStringLiteral("Inkoopfacturen"), QStringLiteral("TFmxInkoopGrid"));
        beheer(QStringLiteral("vastelasten"), QStringLiteral("Vaste lasten"), QStringLiteral("VasteLastenConfig"));
        beheer(QStringLiteral("kostensoorten"), QStringLiteral("Kostensoorten"), QStringLiteral("KostensoortenConfig"));
        beheer(QStringLiteral("leveranciers"), QStringLiteral("Leveranciers"), QStringLiteral("LeveranciersConfig"));
        gewoon(QStringLiteral("prijsberekening"), QStringLiteral("Prijsberekening"),
               QStringLiteral("TFmxPrijsberekening"));
    }
    if (nieuweGroep(QStringLiteral("Boekhouding"), Mag(R::rFinancieel))) {
        simpel(QStringLiteral("bank"), QStringLiteral("Bank"), QStringLiteral("TFmxBank"));
        simpel(QStringLiteral("journaal"), QStringLiteral("Journaal en boekingen"), QStringLiteral("TFmxJournaal"));
        simpel(QStringLiteral("financieel"), QStringLiteral("Financiële overzichten"), QStringLiteral("TFmxFinancieel"));
        beheer(QStringLiteral("rekeningschema"), QStringLiteral("Rekeningschema"), QStringLiteral("RekeningschemaConfig"));
    }
    if (nieuweGroep(QStringLiteral("Praktijk"), true)) {
        if (Mag(R::rInstellingen))
            simpel(QStringLiteral("instellingen"), QStringLiteral("Instellingen"), QStringLiteral("TFmxInstellingen"));
        if (Mag(R::rStamgegevens)) {
            beheer(QStringLiteral("medewerkers"), QStringLiteral("Medewerkers"), QStringLiteral("MedewerkersConfig"));
            beheer(QStringLiteral("vestigingen"), QStringLiteral("Vestigingen en kamers"),
                   QStringLiteral("VestigingenConfig"));
            beheer(QStringLiteral("verzekeraars"), QStringLiteral("Verzekeraars"), QStringLiteral("VerzekeraarsConfig"));
            beheer(QStringLiteral("btwtarieven"), QStringLiteral("Btw-tarieven"), QStringLiteral("BtwTarievenConfig"));
            beheer(QStringLiteral("categorieen"), QStringLiteral("Categorieën voetenkaart"),
                   QStringLiteral("CategorieenConfig"));
        }
        // The right is asked a second time because items appear in the order they are added: the
        // settings come first, then the master data, then these.
        if (Mag(R::rInstellingen)) {
            beheer(QStringLiteral("kortingen"), QStringLiteral("Vaste kortingen (kassa)"),
                   QStringLiteral("KortingenConfig"));
            simpel(QStringLiteral("factuuropmaak"), QStringLiteral("Factuuropmaak (PDF)"),
                   QStringLiteral("TFmxFactuurOpmaak"));
            simpel(QStringLiteral("intake"), QStringLiteral("Intakeformulieren"), QStringLiteral("TFmxIntakeFormulieren"));
            // The same class as "instellingen", told apart by the extra flag; with its own key it
            // is a separate screen with its own object.
            simpel(QStringLiteral("website"), QStringLiteral("Website"), QStringLiteral("TFmxInstellingen"), true);
        }
        if (Mag(R::rWkkgz))
            beheer(QStringLiteral("wkkgz"), QStringLiteral("Wkkgz-register"), QStringLiteral("WkkgzConfig"));
    }
    if (nieuweGroep(QStringLiteral("Beheer"), true)) {
        if (Mag(R::rGebruikers))
            simpel(QStringLiteral("gebruikers"), QStringLiteral("Gebruikers en rechten"), QStringLiteral("TFmxGebruikers"));
        if (Mag(R::rToegangslog))
            beheer(QStringLiteral("toegangslog"), QStringLiteral("Toegangslog"), QStringLiteral("ToegangslogConfig"));
        // Added without Registreer, since it runs an action; ToonScherm would not know this key.
        FMenu->Item(groep, QStringLiteral("kolombreedtes"), QStringLiteral("Kolombreedtes standaard"),
                    [this] { KolombreedtesTik(); });
        const QString support = QStringLiteral("support");
        // Built by its own constructor and not through MaakScherm, so it is registered by hand,
        // with nothing to load and no step back.
        Registreer(
            support, QStringLiteral("Logboek naar support sturen"),
            [this](QWidget* vlak) -> QObject* { return new TFmxSupport(nullptr, this, vlak); }, [] {},
            [] { return false; });
        voeg(support, QStringLiteral("Logboek naar support sturen"));
    }
    FMenu->Klaar();
}
