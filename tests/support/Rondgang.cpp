/*
 * Drives a live main window against a test server as one user, going depth first from the menu
 * screens into whatever their controls open, and hands the places it reaches to the checks. A
 * place is kept as a screen key plus a list of captions; Ga gets back to it by making the screen
 * anew and replaying those presses. Verken presses an opener, then compares layers, screen and
 * buttons with those before to decide whether to go deeper. Dialog questions arrive in Vraag while
 * a press is still running, so FDruk must point at that press meanwhile. Loop sets the hooks
 * before the window exists and restores them once it is gone.
 */
#include "Rondgang.h"

#include "ProefPraktijk.h"
#include "TestOmgeving.h"
#include "Wachten.h"
#include "uClientSession.h"
#include "uFmxLogin.h"
#include "uFmxZijmenu.h"
#include "uFrmMainFmx.h"
#include "uKvlGrid.h"
#include "uKvlDruk.h"
#include "uKvlRapport.h"
#include "uKvlVenster.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

namespace {

// A static inside the function is built at first use, so checks that register during static
// initialisation of other source files find the list ready, whatever the order of those files.
std::vector<std::pair<QString, TRondgangMaker>>& Register()
{
    static std::vector<std::pair<QString, TRondgangMaker>> lijst;
    return lijst;
}

// Closing captions: a dialog's way out, no opener.
bool IsUitweg(const QString& tekst)
{
    // The whole caption must match after trimming: " Sluiten " counts, "Sluiten..." does not.
    static const QStringList uit{QStringLiteral("Annuleren"), QStringLiteral("Sluiten"), QStringLiteral("Terug"),
                                 QStringLiteral("Klaar"), QStringLiteral("Nee")};
    return uit.contains(tekst.trimmed());
}

// The search starts at w itself and stops before tot, so a root that is itself of the class does
// not count.
bool InKlasse(const QWidget* w, const char* klasse, const QWidget* tot)
{
    for (const QWidget* p = w; p && p != tot; p = p->parentWidget())
        if (p->inherits(klasse))
            return true;
    return false;
}

// The dialog layer a widget lies in (the nearest), or null.
TKvlDimLaag* LaagVan(QWidget* w)
{
    // Starts at the widget itself, so a layer is its own layer and the controls directly in it
    // compare equal to it.
    for (QWidget* p = w; p; p = p->parentWidget())
        if (auto* l = qobject_cast<TKvlDimLaag*>(p))
            return l;
    return nullptr;
}

QString KnopTekst(QWidget* w)
{
    // A button answers with its text even when that is empty; the accessible name is tried only
    // for other widgets. An icon button without text therefore has no caption, and Openers passes
    // over it.
    if (auto* k = qobject_cast<QAbstractButton*>(w))
        return k->text();
    if (auto* k = qobject_cast<TKvlKnopVlak*>(w))
        return k->Tekst();
    if (!w->accessibleName().isEmpty())
        return w->accessibleName();
    for (TKvlLabel* l : w->findChildren<TKvlLabel*>())
        if (!l->text().isEmpty())
            return l->text();
    return {};
}

// A control whose click may open something.
bool IsOpener(QWidget* w)
{
    if (qobject_cast<QCheckBox*>(w))
        return false;
    if (qobject_cast<QPushButton*>(w) || qobject_cast<QToolButton*>(w))
        return true;
    // A plain surface counts only when it has a click handler. Layers, sheets and side menu items
    // are excluded even with one: the walk reaches or leaves those by other means (SluitLagen,
    // NaarScherm).
    auto* v = qobject_cast<TKvlVlak*>(w);
    return v && v->OpKlik && !qobject_cast<TKvlDimLaag*>(w) && !qobject_cast<TKvlBlad*>(w) &&
           !qobject_cast<TZijmenuItem*>(w);
}

// The pointer is good only until the screen is made anew, and turns null when the widget is
// deleted. The caption is what identifies an opener over time.
struct TOpener {
    QString Tekst;
    QPointer<QWidget> Control;
};

// One step down from a place: the opener with this caption (the first one).
struct TStap {
    // Besides a button's caption this may be the text of a menu item, or a list's name with the
    // RijOpen or RijMenu suffix.
    QString Tekst;
};

} // namespace

void RondgangRegistreer(const QString& naam, TRondgangMaker maker)
{
    // Names are not checked for duplicates: two checks under one name both run.
    Register().emplace_back(naam, std::move(maker));
}

QStringList RondgangControles()
{
    QStringList uit;
    for (const auto& [naam, maker] : Register())
        uit << naam;
    return uit;
}

std::vector<QWidget*> RondgangControls(QWidget* wortel, const std::function<bool(QWidget*)>& soort)
{
    std::vector<QWidget*> uit;
    if (!wortel)
        return uit;
    // For a screen this is null, for a dialog its own layer. Comparing against it keeps the
    // controls of one level together.
    TKvlDimLaag* eigen = LaagVan(wortel);
    for (QWidget* w : wortel->findChildren<QWidget*>()) {
        // isVisible is also false under a hidden parent, so controls on a page not in front turn
        // up only after the press that shows it.
        if (!w->isVisible() || !w->isEnabled())
            continue;
        // A dialog over the place is a place of its own.
        if (LaagVan(w) != eigen)
            continue;
        if (soort(w))
            uit.push_back(w);
    }
    return uit;
}

QString RondgangVeldNaam(QWidget* veld)
{
    if (!veld)
        return {};
    if (!veld->accessibleName().isEmpty())
        return veld->accessibleName();
    // Only labels directly beside the field, in the same parent, are looked at. The text comes
    // back as set, including the ampersand of a shortcut.
    if (QWidget* ouder = veld->parentWidget())
        for (QLabel* l : ouder->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
            if (l->buddy() == veld)
                return l->text();
    if (auto* e = qobject_cast<QLineEdit*>(veld))
        return e->placeholderText();
    return {};
}

// ---------- the walk ----------

class TRondgang {
public:
    TRondgang(const TRondgangOpdracht& opdracht, std::vector<std::unique_ptr<TRondgangControle>> controles)
        : FOpdracht(opdracht), FControles(std::move(controles))
    {
    }
    TRondgangVerslag Loop();

    // Only ever appended to during a walk, so a place can remember a position in it and later read
    // what came after.
    QStringList FMeldingen;
    // Declared before FPraktijk and FVenster, so it is destroyed after both of them.
    TNepServer FServer;

private:
    friend struct TRondgangPlek;
    bool LogIn();
    void Scherm(const QString& sleutel);
    // Back at the screen as the menu opens it, freshly made.
    bool NaarScherm(const QString& sleutel);
    // The screen, then the steps: the place they lead to; false when one
    // cannot be taken.
    bool Ga(const QString& sleutel, const std::vector<TStap>& stappen);
    // bekend: openers of the place above (a view of the same screen)
    void Verken(const QString& sleutel, std::vector<TStap> stappen, const QString& pad, int diepte,
                const std::set<QString>& bekend = {});
    void RoepControles(TRondgangPlek& plek);
    TRondgangPlek MaakPlek(const QString& sleutel, const std::vector<TStap>& stappen, const QString& pad);
    std::vector<TOpener> Openers(QWidget* wortel, bool scherm) const;
    QWidget* Wortel() const;
    std::vector<TKvlDimLaag*> Lagen() const;
    void SluitLagen(size_t tot);
    void KiesRijen(QWidget* wortel);
    void Druk(QWidget* w, const QString& tekst = {});
    bool MenuOpen() const;
    QStringList MenuItems() const;
    bool KiesInMenu(const QString& item);
    void SluitMenu();
    KvlDialoogAntwoord Vraag(const KvlDialoog& d);

    TRondgangOpdracht FOpdracht;
    std::vector<std::unique_ptr<TRondgangControle>> FControles;
    std::unique_ptr<TProefPraktijk> FPraktijk;
    std::unique_ptr<TFrmMainFmx> FVenster;
    QTemporaryDir FMap;
    TRondgangVerslag FVerslag;
    // The press under way: where input dialogs it asks belong.
    struct TDruk {
        QString Pad;
        QString Scherm;
        std::vector<TStap> Stappen;
        // This count and the next are taken before the press, so a check on an input dialog also
        // sees what the press did before asking.
        size_t Verzoeken = 0;
        qsizetype Meldingen = 0;
        QString Beantwoord; // caption and prompt of an answered input
        // Held by pointer and kept beyond the check's call, because Verken runs their Daarna
        // functions after the press has returned.
        std::vector<std::unique_ptr<TRondgangPlek>> Invoeren;
    };
    // Points at a local of Verken while a press runs and is null otherwise; with null, Vraag
    // cancels input dialogs without calling a check.
    TDruk* FDruk = nullptr;
    // While a screen is made ready: its own answers to inputs.
    std::function<std::optional<KvlDialoogAntwoord>(const KvlDialoog&)> FInvullen;
};

void TRondgangPlek::Wacht()
{
    QApplication::processEvents();
    KvlWachtTotStil();
    // processEvents does not by itself carry out a deleteLater asked for at this same loop level.
    // Sending those events explicitly deletes closed dialogs now, so that QPointers to them turn
    // null before the walk looks again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

std::vector<TOpgenomenVerzoek> TRondgangPlek::Verzoeken() const
{
    std::vector<TOpgenomenVerzoek> alle = Server ? Server->Verzoeken() : std::vector<TOpgenomenVerzoek>{};
    // With VerzoekenVanaf 5 and eight requests recorded, the last three are returned; at eight or
    // beyond, none.
    if (VerzoekenVanaf >= alle.size())
        return {};
    return {alle.begin() + qsizetype(VerzoekenVanaf), alle.end()};
}

QStringList TRondgangPlek::Meldingen() const
{
    return Ronde ? Ronde->FMeldingen.mid(MeldingenVanaf) : QStringList();
}

void TRondgangPlek::Merk()
{
    if (Server)
        VerzoekenVanaf = Server->Aantal();
    if (Ronde)
        MeldingenVanaf = Ronde->FMeldingen.size();
}

bool TRondgangPlek::Heropen()
{
    // An input dialog has no widgets and lives inside a running press, so it cannot be replayed.
    if (!Ronde || Invoer)
        return false;
    // The steps are kept in the path: the screen key, then the captions.
    QStringList delen = Pad.split(u'/');
    if (delen.size() < 2)
        return false;
    std::vector<TStap> stappen;
    // From "admin/facturen/Acties/Betaling boeken" parts 0 and 1 are the user and the screen, and
    // the steps are "Acties" and "Betaling boeken". This relies on button and menu captions with a
    // slash being left out by Openers and MenuItems.
    for (qsizetype i = 2; i < delen.size(); ++i)
        stappen.push_back({delen[i]});
    if (!Ronde->Ga(Scherm, stappen))
        return false;
    const TRondgangPlek nieuw = Ronde->MaakPlek(Scherm, stappen, Pad);
    // Only the widgets are taken over, not the counters: what the reopening itself requested or
    // showed still counts for this place until the next Merk.
    Wortel = nieuw.Wortel;
    Dialoog = nieuw.Dialoog;
    Venster = nieuw.Venster;
    Blad = nieuw.Blad;
    return Wortel != nullptr;
}

KvlDialoogAntwoord TRondgang::Vraag(const KvlDialoog& d)
{
    // Runs inside the press that asked, and its return value is the user's answer. Only the two
    // input kinds get past this switch.
    switch (d.soort) {
    case KvlDialoog::Soort::Melding:
        FMeldingen << d.tekst;
        return {true, {}};
    case KvlDialoog::Soort::Vraag:
        return {false, {}};
    case KvlDialoog::Soort::Vraag3:
        return {false, {}, {}, true};
    case KvlDialoog::Soort::Invoer:
    case KvlDialoog::Soort::Invoer2:
        break;
    }
    // Answers given while a screen is made ready come first and are no place of the walk: no path
    // is noted and no check is called.
    if (FInvullen) {
        if (auto a = FInvullen(d))
            return *a;
    }
    // The separator keeps caption and prompt apart: "ab" with "c" and "a" with "bc" would
    // otherwise give the same key.
    const QString wie = d.tekst + u'\x1f' + d.prompt;
    // Code that repeats its question until the input is valid would otherwise loop for as long as
    // a check gives the same answer. Only the last answered dialog is remembered; a cancelled one
    // goes to the checks again.
    if (!FDruk || FDruk->Beantwoord == wie)
        return {false, {}}; // asked again after an answer: cancelled
    auto plek = std::make_unique<TRondgangPlek>();
    // A slash separates the steps of a path, so a caption "In/uit" becomes "In-uit" here.
    plek->Pad = FDruk->Pad + u'/' + QString(d.tekst).replace(u'/', u'-');
    plek->Gebruiker = FOpdracht.Gebruiker;
    plek->Scherm = FDruk->Scherm;
    plek->Hoofd = FVenster.get();
    plek->Server = &FServer;
    plek->Ronde = this;
    plek->Wortel = Wortel();
    plek->Invoer = &d;
    plek->VerzoekenVanaf = FDruk->Verzoeken;
    plek->MeldingenVanaf = FDruk->Meldingen;
    FVerslag.Paden << plek->Pad;
    for (auto& c : FControles)
        c->Plek(*plek);
    // The dialog belongs to the caller and is gone once this returns, while the place lives on in
    // Invoeren.
    plek->Invoer = nullptr;
    const KvlDialoogAntwoord a = plek->Antwoord.value_or(KvlDialoogAntwoord{false, {}});
    if (a.ok)
        FDruk->Beantwoord = wie;
    // The answer was copied out above, as plek is empty after the move.
    FDruk->Invoeren.push_back(std::move(plek));
    return a;
}

bool TRondgang::LogIn()
{
    const TProefGegevens& g = FPraktijk->Gegevens();
    const TProefGebruiker* u = nullptr;
    // The user must be one of the sample practice's own, since the password comes from there too;
    // an unknown name ends the walk before anything is typed.
    for (const TProefGebruiker& k : g.Gebruikers)
        if (k.Gebruikersnaam == FOpdracht.Gebruiker)
            u = &k;
    if (!u)
        return false;
    const auto open = [this](const QString& naam) -> TKvlVenster* {
        for (TKvlVenster* v : FVenster->findChildren<TKvlVenster*>())
            if (v->objectName() == naam && !v->Gesloten())
                return v;
        return nullptr;
    };
    // Clicks the buttons with exactly this text on the card and handles pending events once.
    // Waiting for the result is left to the caller.
    const auto klik = [](TKvlVenster* v, const QString& tekst) {
        for (QPushButton* k : v->Kaart()->findChildren<QPushButton*>())
            if (k->text() == tekst)
                QTest::mouseClick(k, Qt::LeftButton);
        QApplication::processEvents();
    };
    auto* login = qobject_cast<TFmxLogin*>(FVenster->Login());
    if (!login)
        return false;
    login->Gebruiker()->setText(u->Gebruikersnaam);
    login->Wachtwoord()->setText(u->Wachtwoord);
    QTest::mouseClick(login->InlogKnop(), Qt::LeftButton);
    // Three outcomes are possible after the password: the program itself, the code window or the
    // terms window. Waiting for the program alone would hang on the other two until the time ran
    // out.
    KvlWachtTot([&] {
        return FVenster->App()->isVisible() || open(QStringLiteral("MfaVenster")) ||
               open(QStringLiteral("VoorwaardenVenster"));
    });
    if (TKvlVenster* code = open(QStringLiteral("MfaVenster"))) {
        code->Kaart()->findChild<QLineEdit*>(QStringLiteral("EdCode"))->setText(g.MfaCode);
        klik(code, QStringLiteral("Inloggen"));
    }
    // After a code the terms may still follow. Without a code window this condition normally holds
    // already and the wait ends at once.
    KvlWachtTot([&] { return FVenster->App()->isVisible() || open(QStringLiteral("VoorwaardenVenster")); });
    if (TKvlVenster* termen = open(QStringLiteral("VoorwaardenVenster"))) {
        for (QCheckBox* vink : termen->Kaart()->findChildren<QCheckBox*>())
            vink->setChecked(true);
        termen->Kaart()->findChild<QLineEdit*>(QStringLiteral("EdFunctie"))->setText(QStringLiteral("eigenaar"));
        klik(termen, QStringLiteral("Akkoord"));
    }
    // Earlier waits are not judged; whether the sign-in worked is decided here alone.
    return KvlWachtTot([&] { return FVenster->App()->isVisible(); });
}

QWidget* TRondgang::Wortel() const
{
    // The newest dialog hides what lies below it, so the screen is the root only when no layer is
    // open. Null when there is neither.
    const std::vector<TKvlDimLaag*> lagen = Lagen();
    if (!lagen.empty())
        return lagen.back();
    TScherm* s = FVenster->Huidig();
    return s ? s->Vlak : nullptr;
}

std::vector<TKvlDimLaag*> TRondgang::Lagen() const
{
    // In the order they were opened: the newest lies on top.
    std::vector<TKvlDimLaag*> uit;
    // Only direct children of the window count, and a hidden layer no longer counts as open even
    // if it has yet to be deleted.
    for (QObject* o : FVenster->children())
        if (auto* l = qobject_cast<TKvlDimLaag*>(o); l && l->isVisible())
            uit.push_back(l);
    return uit;
}

void TRondgang::SluitLagen(size_t tot)
{
    SluitMenu();
    // Takes one layer per round from the top until tot are left: with three open and tot 1, two
    // rounds close and the third returns. The limit of eight ends the work when closing one dialog
    // keeps opening another.
    for (int ronde = 0; ronde < 8; ++ronde) {
        std::vector<TKvlDimLaag*> lagen = Lagen();
        if (lagen.size() <= tot)
            return;
        TKvlDimLaag* laag = lagen.back();
        // Closing may delete the layer, so afterwards it is reached through this pointer only.
        const QPointer<TKvlDimLaag> wacht(laag);
        bool gedaan = false;
        // The ways out go from specific to crude: the card's own Sluit, a sheet's Kies(-1), a
        // closing button, then Escape, and at last hiding the layer by force.
        for (TKvlVenster* v : FVenster->findChildren<TKvlVenster*>())
            if (v->Dim() == laag && !v->Gesloten()) {
                v->Sluit();
                gedaan = true;
            }
        if (!gedaan)
            for (TKvlBlad* b : laag->findChildren<TKvlBlad*>())
                if (b->FOnKeuze) {
                    b->Kies(-1);
                    gedaan = true;
                }
        if (!gedaan) {
            // Another kind of dialog: its own way out.
            for (QPushButton* k : laag->findChildren<QPushButton*>())
                if (k->isVisible() && k->isEnabled() && IsUitweg(k->text()) && LaagVan(k) == laag) {
                    QTest::mouseClick(k, Qt::LeftButton);
                    gedaan = true;
                    break;
                }
        }
        TRondgangPlek::Wacht();
        if (wacht && wacht->isVisible()) {
            // Escape goes to the focused control when it lies in this layer, as it would for a
            // user, and otherwise to the layer itself.
            QWidget* f = QApplication::focusWidget();
            QTest::keyClick(f && laag->isAncestorOf(f) ? f : laag, Qt::Key_Escape);
            TRondgangPlek::Wacht();
        }
        if (wacht && wacht->isVisible()) {
            // Nothing closed it. The walk notes this as a problem and removes the layer, so that
            // one stubborn dialog does not stop all that follows.
            FVerslag.Problemen << QStringLiteral("dialoog bleef open: ") + KnopTekst(laag);
            wacht->hide();
            wacht->deleteLater();
            TRondgangPlek::Wacht();
        }
    }
}

void TRondgang::KiesRijen(QWidget* wortel)
{
    // A button that needs a row finds one chosen.
    for (TKvlGrid* g : wortel->findChildren<TKvlGrid*>())
        if (g->isVisible() && g->Aantal() > 0 && g->GekozenId() == 0 && LaagVan(g) == LaagVan(wortel)) {
            // The list's own count and the view's model are asked separately; without a valid
            // first cell the list stays without a choice.
            const QModelIndex i = g->Grid()->model()->index(0, 0);
            if (i.isValid()) {
                const QRect r = g->Grid()->visualRect(i);
                // visualRect gives viewport coordinates, so the click must go to the viewport and
                // not to the grid around it.
                QTest::mouseClick(g->Grid()->viewport(), Qt::LeftButton, {}, r.center());
                KvlKlikreeksVoorbij(g);
            }
        }
    TRondgangPlek::Wacht();
}

// A list's chosen row is opened as a keyboard user does: Enter for what a
// double-click opens, the Menu key for what a right-click offers.
const QString RijOpen = QStringLiteral(" [Enter]");
const QString RijMenu = QStringLiteral(" [menu]");

void TRondgang::Druk(QWidget* w, const QString& tekst)
{
    // One list can carry two openers, so for a list the caption's suffix decides which key is
    // pressed; an empty caption means Enter. For buttons and surfaces the caption plays no part.
    if (auto* g = qobject_cast<TKvlGrid*>(w)) {
        g->Grid()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(g->Grid(), tekst.endsWith(RijMenu) ? Qt::Key_Menu : Qt::Key_Return);
    } else if (auto* k = qobject_cast<QAbstractButton*>(w)) {
        QTest::mouseClick(k, Qt::LeftButton);
    } else if (auto* v = qobject_cast<TKvlVlak*>(w)) {
        QTest::mouseClick(v, Qt::LeftButton, {}, v->rect().center());
    }
}

std::vector<TOpener> TRondgang::Openers(QWidget* wortel, bool scherm) const
{
    std::vector<TOpener> uit;
    std::set<QString> gezien;
    for (QWidget* w : RondgangControls(wortel, IsOpener)) {
        // The inner buttons of lists, spin boxes and combo boxes are parts of a control. Lists are
        // added separately below.
        if (InKlasse(w, "TKvlGrid", wortel) || InKlasse(w, "QAbstractSpinBox", wortel) ||
            InKlasse(w, "QComboBox", wortel))
            continue;
        const QString tekst = KnopTekst(w).trimmed();
        // Without a caption an opener cannot be found again, and a slash would break the path in
        // Heropen.
        if (tekst.isEmpty() || tekst.contains(u'/'))
            continue;
        if (!scherm) {
            // Applies to dialogs only: on a screen a button "Terug" or "Sluiten" is pressed like
            // the others.
            if (IsUitweg(tekst))
                continue;
            // A dialog's main button stores it: not a way into more.
            if (auto* k = qobject_cast<QPushButton*>(w); k && k->isDefault())
                continue;
        }
        // Of a list's rows the first stands for them all.
        if (qobject_cast<TKvlRij*>(w) && w->parentWidget()) {
            // Looks for a visible row earlier among the siblings. With a hidden row A and visible
            // rows B and C, B finds none before it and is kept, while C finds B and is dropped.
            bool eerste = true;
            for (QObject* o : w->parentWidget()->children()) {
                if (o == w)
                    break;
                if (auto* r = qobject_cast<TKvlRij*>(o); r && r->isVisible())
                    eerste = false;
            }
            if (!eerste)
                continue;
        }
        // Captions in the result are unique and the first control wins, so Ga and Verken can look
        // an opener up by caption alone.
        if (!gezien.insert(tekst).second)
            continue;
        uit.push_back({tekst, w});
    }
    for (TKvlGrid* g : wortel->findChildren<TKvlGrid*>()) {
        if (!g->isVisible() || g->Aantal() == 0 || LaagVan(g) != LaagVan(wortel))
            continue;
        const QString naam = g->accessibleName().isEmpty() ? g->Naam() : g->accessibleName();
        // A list "Facturen" with both handlers gives "Facturen [Enter]" and "Facturen [menu]" on
        // the same control. An empty list gives neither, as there is no row to open.
        if (g->OnOpen && gezien.insert(naam + RijOpen).second)
            uit.push_back({naam + RijOpen, g});
        if (g->OnRechtsKlik && gezien.insert(naam + RijMenu).second)
            uit.push_back({naam + RijMenu, g});
    }
    return uit;
}

bool TRondgang::NaarScherm(const QString& sleutel)
{
    // Dialogs go first, since they may still work with the screen that is about to be closed.
    SluitLagen(0);
    // Freshly made: what an earlier step changed on the screen is gone.
    FVenster->SluitSchermen();
    TRondgangPlek::Wacht();
    FVenster->BouwMenu();
    TRondgangPlek::Wacht();
    // A key that neither the menu nor the window knows is refused before it is chosen.
    if (!FVenster->Menu()->ItemVoorPad(sleutel) && !FVenster->Scherm(sleutel))
        return false;
    FVenster->Menu()->Kies(sleutel);
    TRondgangPlek::Wacht();
    TScherm* s = FVenster->Huidig();
    // Choosing an item need not lead to its screen; then the current one has another key, or there
    // is none.
    if (!s || s->Sleutel != sleutel)
        return false;
    // The checkout's buttons need a client and a line on the receipt.
    if (sleutel == QStringLiteral("kassa")) {
        // Only this one input is answered; for others the empty result sends Vraag on to its usual
        // handling.
        FInvullen = [](const KvlDialoog& d) -> std::optional<KvlDialoogAntwoord> {
            if (d.tekst == QStringLiteral("Klant kiezen"))
                return KvlDialoogAntwoord{true, QStringLiteral("Aalbers")};
            return std::nullopt;
        };
        for (const TOpener& o : Openers(s->Vlak, true))
            if (o.Tekst == QStringLiteral("Klant kiezen...") && o.Control) {
                Druk(o.Control, o.Tekst);
                TRondgangPlek::Wacht();
                // When the name leads to a sheet of choices, its first option is taken.
                for (TKvlDimLaag* laag : Lagen())
                    for (TKvlBlad* b : laag->findChildren<TKvlBlad*>())
                        if (b->FOnKeuze)
                            b->Kies(0);
                TRondgangPlek::Wacht();
                // What choosing the client asks further (a receipt parked
                // for them) is left.
                SluitLagen(0);
                // The opener list dates from before the press, so its other entries may no longer
                // exist.
                break;
            }
        // Must be cleared, or the same dialog in a later press would be answered here and never
        // reach the checks.
        FInvullen = nullptr;
        if (auto* scan = qobject_cast<QLineEdit*>(KvlHoofdControl(s->Vlak))) {
            scan->setFocus();
            QTest::keyClicks(scan, QStringLiteral("08712345000260"));
            QTest::keyClick(scan, Qt::Key_Return);
            TRondgangPlek::Wacht();
        }
    }
    // Comes last, so that lists filled by the steps above also get a row chosen.
    KiesRijen(s->Vlak);
    return true;
}

bool TRondgang::Ga(const QString& sleutel, const std::vector<TStap>& stappen)
{
    if (!NaarScherm(sleutel))
        return false;
    // Takes the steps one by one from the fresh screen. For "Acties" and "Betaling boeken" the
    // first press opens a menu, and the second step then finds MenuOpen true and is taken as an
    // item of it.
    for (const TStap& stap : stappen) {
        if (MenuOpen()) {
            TDruk* vorig = std::exchange(FDruk, nullptr);
            const bool gekozen = KiesInMenu(stap.Tekst);
            TRondgangPlek::Wacht();
            FDruk = vorig;
            if (!gekozen)
                return false;
            continue;
        }
        // Looked up anew for each step, because the step before may have put a dialog on top.
        QWidget* wortel = Wortel();
        if (!wortel)
            return false;
        const bool scherm = Lagen().empty();
        QWidget* doel = nullptr;
        for (const TOpener& o : Openers(wortel, scherm))
            if (o.Tekst == stap.Tekst)
                doel = o.Control;
        if (!doel)
            return false;
        // Input dialogs on the way are cancelled (no press under way).
        TDruk* vorig = std::exchange(FDruk, nullptr);
        Druk(doel, stap.Tekst);
        TRondgangPlek::Wacht();
        FDruk = vorig;
        // A dialog just opened may hold lists of its own, and its buttons may need a row as well.
        if (QWidget* nu = Wortel())
            KiesRijen(nu);
    }
    return true;
}

TRondgangPlek TRondgang::MaakPlek(const QString& sleutel, const std::vector<TStap>& stappen, const QString& pad)
{
    (void)stappen;
    TRondgangPlek p;
    p.Pad = pad;
    p.Gebruiker = FOpdracht.Gebruiker;
    p.Scherm = sleutel;
    p.Hoofd = FVenster.get();
    p.Server = &FServer;
    p.Ronde = this;
    // Describes what is open at this moment, so the caller must have reached the place already;
    // sleutel and pad are taken as given.
    p.Wortel = Wortel();
    const std::vector<TKvlDimLaag*> lagen = Lagen();
    if (!lagen.empty()) {
        p.Dialoog = lagen.back();
        for (TKvlVenster* v : FVenster->findChildren<TKvlVenster*>())
            if (v->Dim() == p.Dialoog && !v->Gesloten())
                p.Venster = v;
        for (TKvlBlad* b : p.Dialoog->findChildren<TKvlBlad*>())
            if (b->FOnKeuze)
                p.Blad = b;
    }
    // Counting starts now: requests and messages of the presses that led here lie before the mark.
    p.Merk();
    return p;
}

void TRondgang::RoepControles(TRondgangPlek& plek)
{
    FVerslag.Paden << plek.Pad;
    // The number of layers is the measure for the checks below: a different number, or a root that
    // is gone, means the place must be reopened. If that fails, the remaining checks are skipped
    // for this place.
    const size_t lagen = Lagen().size();
    for (auto& c : FControles) {
        // A check before closed or changed the place: the next gets it anew.
        if (!plek.Wortel || Lagen().size() != lagen) {
            if (!plek.Heropen()) {
                FVerslag.Problemen << QStringLiteral("niet weer te openen: ") + plek.Pad;
                return;
            }
        }
        // Marked again before each check, so that it does not see the traffic of the check before
        // it or of a reopening.
        plek.Merk();
        c->Plek(plek);
        TRondgangPlek::Wacht();
    }
}

void TRondgang::Verken(const QString& sleutel, std::vector<TStap> stappen, const QString& pad, int diepte,
                       const std::set<QString>& bekend)
{
    TRondgangPlek plek = MaakPlek(sleutel, stappen, pad);
    if (!plek.Wortel)
        return;
    RoepControles(plek);
    // The checks have run by now, so the deepest level is checked but not explored. With Diepte 2
    // a screen (0) and its dialogs (1) have their openers pressed, and what those dialogs open (2)
    // is only checked.
    if (diepte >= FOpdracht.Diepte)
        return;
    // The place as it was reached, for the openers' list and each opener.
    if (!Ga(sleutel, stappen))
        return;
    const size_t lagen = Lagen().size();
    const bool scherm = lagen == 0;
    // Captions are kept instead of widgets, since going back to the place makes the widgets anew.
    std::vector<QString> teksten;
    // Starts with the openers of the view above, so that a second view of the same screen presses
    // only what is new in it.
    std::set<QString> hier = bekend;
    // Declared ahead of probeer because the two call each other: a press that opens a menu tries
    // each item through probeerMenu, which calls probeer again with that item.
    std::function<void(const QString&, const QString&)> probeerMenu;
    for (const TOpener& o : Openers(Wortel(), scherm))
        if (hier.insert(o.Tekst).second)
            teksten.push_back(o.Tekst);
    if (qEnvironmentVariableIsSet("KVL_RONDGANG_TOON"))
        qInfo("%s: %s", qPrintable(pad), qPrintable(QStringList(teksten.begin(), teksten.end()).join(QStringLiteral(" | "))));
    // Presses the opener (and the item of the menu it opened) and walks on
    // into what opened; answers whether the place is still as it was.
    const auto probeer = [&](const QString& tekst, const QString& item) {
        QWidget* doel = nullptr;
        for (const TOpener& o : Openers(Wortel(), scherm))
            if (o.Tekst == tekst)
                doel = o.Control;
        if (!doel)
            return false;
        const QPointer<TKvlDimLaag> boven = lagen ? Lagen().back() : nullptr;
        // On "admin/facturen", opener "Acties" with item "Betaling boeken" gives
        // "admin/facturen/Acties/Betaling boeken", and verder gets the same two captions as steps.
        const QString sub = pad + u'/' + tekst + (item.isEmpty() ? QString() : u'/' + item);
        std::vector<TStap> verder = stappen;
        verder.push_back({tekst});
        TDruk druk;
        druk.Pad = sub;
        druk.Scherm = sleutel;
        druk.Verzoeken = FServer.Aantal();
        druk.Meldingen = FMeldingen.size();
        if (!item.isEmpty()) {
            // This press only brings the menu back. FDruk is still null, so an input dialog it
            // asks is cancelled; the press without an item has already shown it to the checks.
            Druk(doel, tekst);
            TRondgangPlek::Wacht();
            verder.push_back({item});
        }
        // Set just before the press that counts, because hooks called from within it look here.
        FDruk = &druk;
        if (item.isEmpty())
            Druk(doel, tekst);
        else if (!KiesInMenu(item))
            FVerslag.Problemen << QStringLiteral("menu-item niet gevonden: ") + sub;
        TRondgangPlek::Wacht();
        // Cleared before the Daarna functions run, so an input dialog that one of them causes is
        // cancelled. It must not outlive druk either.
        FDruk = nullptr;
        for (auto& invoer : druk.Invoeren)
            for (auto& daarna : invoer->Daarna)
                daarna(*invoer);
        TRondgangPlek::Wacht();
        if (qEnvironmentVariableIsSet("KVL_RONDGANG_TOON"))
            qInfo("  %s -> %s", qPrintable(sub), qPrintable(FMeldingen.mid(druk.Meldingen).join(QStringLiteral(" | "))));
        const std::vector<TKvlDimLaag*> nu = Lagen();
        const TScherm* huidig = FVenster->Huidig();
        const bool zelfdeScherm = huidig && huidig->Sleutel == sleutel;
        bool nieuweKnoppen = false;
        // Only a screen without dialogs can change its view in this sense; a caption not in hier
        // is enough to tell.
        if (scherm && zelfdeScherm && nu.empty())
            for (const TOpener& o : Openers(Wortel(), true))
                nieuweKnoppen = nieuweKnoppen || !hier.count(o.Tekst);
        if (item.isEmpty() && MenuOpen()) {
            // A menu of choices: each is a way of its own.
            const QStringList items = MenuItems();
            SluitMenu();
            for (const QString& i : items) {
                if (!Ga(sleutel, stappen))
                    return false;
                probeerMenu(tekst, i);
            }
            return false;
        }
        // Goes deeper only when a layer was added and the former top layer is still among them. A
        // dialog that closed itself and was replaced by others is not a step below this place.
        if (zelfdeScherm && nu.size() > lagen && (lagen == 0 || std::find(nu.begin(), nu.end(), boven) != nu.end())) {
            Verken(sleutel, verder, sub, diepte + 1);
            return false;
        }
        if (nieuweKnoppen) {
            // Another view of the screen (a row's detail, a tab): its own
            // buttons are explored there.
            Verken(sleutel, verder, sub, diepte + 1, hier);
            return false;
        }
        // Nothing opened (or the press went elsewhere): the place is still
        // there when the layers and the screen are.
        return zelfdeScherm && nu.size() == lagen && (lagen == 0 || nu.back() == boven.data());
    };
    probeerMenu = [&](const QString& tekst, const QString& item) {
        if (!probeer(tekst, item))
            SluitLagen(0);
    };
    // The first opener uses the place as Ga above left it. In a dialog the next one does so too if
    // nothing changed; on a screen each later one starts anew.
    bool opPlek = true, eerste = true;
    for (const QString& tekst : teksten) {
        // A screen's press may have changed what the next one finds (a
        // receipt parked, a row gone): each starts from the screen as made.
        if ((!opPlek || (scherm && !eerste)) && !Ga(sleutel, stappen))
            return;
        eerste = false;
        opPlek = probeer(tekst, QString());
        SluitMenu();
        if (!opPlek)
            SluitLagen(0);
    }
}

bool TRondgang::MenuOpen() const
{
    const QMenu* m = KvlHuidigMenu();
    return m && m->isVisible();
}

QStringList TRondgang::MenuItems() const
{
    // Disabled items are left out because KiesInMenu would refuse them.
    QStringList uit;
    if (const QMenu* m = KvlHuidigMenu())
        for (const QAction* a : m->actions())
            if (!a->isSeparator() && a->isEnabled() && !a->text().isEmpty() && !a->text().contains(u'/'))
                uit << a->text();
    return uit;
}

bool TRondgang::KiesInMenu(const QString& item)
{
    QMenu* m = KvlHuidigMenu();
    if (!m || !m->isVisible())
        return false;
    for (QAction* a : m->actions())
        if (a->text() == item && a->isEnabled()) {
            // As a click on the item: the menu closes, then the choice runs.
            m->hide();
            // The choice runs within this call, so FDruk must be right beforehand. It may also
            // rebuild the menu, hence the return without another look at its actions.
            a->trigger();
            return true;
        }
    return false;
}

void TRondgang::SluitMenu()
{
    if (QMenu* m = KvlHuidigMenu(); m && m->isVisible()) {
        m->hide();
        TRondgangPlek::Wacht();
    }
}

TRondgangVerslag TRondgang::Loop()
{
    // Must come before the window is made: LogIn can only work with a TFmxLogin.
    ZetLoginMaker([](QWidget* vorm) { return new TFmxLogin(vorm, vorm); });
    FServer.ZetZonderWachten(true);
    FPraktijk = std::make_unique<TProefPraktijk>(FServer);
    MaakSessieOp(FServer.BasisUrl(), FMap.path(), FPraktijk->Gegevens().Administratie);
    // Set before the window exists, so that a dialog during start-up does not wait for a user. The
    // hook captures this object and therefore has to be taken out again before the walk ends.
    const KvlDialoogHaak vorigeVraag = KvlZetDialoogHaak([this](const KvlDialoog& d) { return Vraag(d); });
    const KvlPrintHaak vorigePrint = KvlZetPrintHaak([](QPrinter&) { return false; });
    const KvlOpenHaak vorigeOpen = KvlZetOpenHaak([](const QString&) { return true; });
    const KvlBestandHaak vorigeBestand = KvlZetBestandHaak([](const KvlBestandVraag&) { return QString(); });

    FVenster = std::make_unique<TFrmMainFmx>();
    FVenster->resize(1400, 860);
    FVenster->show();
    if (QTest::qWaitForWindowExposed(FVenster.get()) && LogIn()) {
        FVerslag.Ingelogd = true;
        // Keys are gathered first and the items not kept, since NaarScherm rebuilds the menu for
        // each screen.
        QStringList sleutels;
        for (const QString& menuPad : FVenster->Menu()->Paden())
            if (TZijmenuItem* item = FVenster->Menu()->ItemVoorPad(menuPad))
                sleutels << item->Sleutel();
        for (const QString& sleutel : sleutels) {
            if (!FOpdracht.Schermen.isEmpty() && !FOpdracht.Schermen.contains(sleutel))
                continue;
            // Checked after Schermen, so a key in both lists is left out.
            if (FOpdracht.Zonder.contains(sleutel))
                continue;
            // (An item that only asks something, as "kolombreedtes", opens no screen.)
            if (!NaarScherm(sleutel))
                continue;
            // The walk of a screen starts without steps at depth 0, with a path such as
            // "admin/kassa".
            Verken(sleutel, {}, FOpdracht.Gebruiker + u'/' + sleutel, 0);
            SluitLagen(0);
        }
        // Runs only after a successful sign-in, so a check need not take an empty walk for a
        // finished one.
        for (auto& c : FControles)
            c->Einde(FVerslag.Paden);
    }
    // Also reached when the sign-in failed. The hooks stay in place while dialogs close, the user
    // is signed out and the window is destroyed, so that a question asked then is still answered.
    SluitLagen(0);
    FVenster->Uitloggen();
    TRondgangPlek::Wacht();
    FVenster.reset();
    // Carries out deletions the window left behind, before the hooks and the session they might
    // use are gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    KvlZetBestandHaak(vorigeBestand);
    KvlZetOpenHaak(vorigeOpen);
    KvlZetPrintHaak(vorigePrint);
    KvlZetDialoogHaak(vorigeVraag);
    TClientSession::Release();
    TClientSession::ZetOmgeving({});
    return FVerslag;
}

TRondgangVerslag RondgangLoop(const TRondgangOpdracht& opdracht, std::vector<std::unique_ptr<TRondgangControle>> controles)
{
    if (controles.empty()) {
        // Only registered checks are filtered. "a,,b" gives a and b, an unset variable gives an
        // empty list and so all of them, and a name that matches nothing adds no check.
        const QStringList alleen = qEnvironmentVariable("KVL_RONDGANG_CONTROLES").split(u',', Qt::SkipEmptyParts);
        for (const auto& [naam, maker] : Register())
            if (alleen.isEmpty() || alleen.contains(naam))
                controles.push_back(maker());
    }
    // A new object for each walk: messages, server and report start empty, and the checks now
    // belong to it.
    TRondgang ronde(opdracht, std::move(controles));
    return ronde.Loop();
}
