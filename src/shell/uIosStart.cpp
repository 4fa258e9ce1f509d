/*
 * Runs the first-start screens that link this installation to a practice or create a new one. Each
 * page is built from scratch by BouwPagina, filled with the Voeg helpers and finished by
 * PaginaKlaar; the field pointers are set only while their page is current. Click handlers check
 * the input and hand server work to OpAchtergrond, which runs one task at a time and decides
 * whether an answer still counts once the user has moved on. A successful link closes the page and
 * reports through OnKlaar.
 */
#include "uIosStart.h"
#include "uKlok.h"

#include "uFout.h"
#include "uKvlSchaduw.h"
#include "uKvlVenster.h"
#include "uLogboek.h"

#include <QApplication>
#include <QListWidget>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <utility>

namespace {

// The page title: counts clicks for the hidden developer option.
class TTitelLabel : public TKvlLabel {
public:
    using TKvlLabel::TKvlLabel;
    std::function<void()> OpKlik;

protected:
    // Accepting the press makes Qt send the matching release to this label instead of offering the
    // press to its parent.
    void mousePressEvent(QMouseEvent* e) override { e->accept(); }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        e->accept();
        // A release outside the label does not count as a click.
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && OpKlik) {
            auto f = OpKlik; // the click may rebuild the page
            f();
        }
    }
};

QString HintTekst()
{
    return QStringLiteral("Kijk in uw mail (ook bij ongewenste mail) en vul de code van 6 cijfers in.");
}

constexpr int kKaartBreedte = 480; // about 65 characters a line
constexpr int kZijMarge = 12;
constexpr int kBovenMarge = 44;
constexpr int kOnderMarge = 24;
constexpr int kKaartOpvulling = 6; // above and below the scrolling content

// Holds work back until the page has been painted once.
class TNaEersteBeeld : public QObject {
public:
    TNaEersteBeeld(QWidget* pagina, std::function<void()> doe) : QObject(pagina), FDoe(std::move(doe))
    {
        pagina->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* e) override
    {
        // The paint event itself still goes through, as the filter returns false. FDoe is emptied
        // by the exchange below, so a second paint before deleteLater takes effect cannot schedule
        // the work twice.
        if (e->type() == QEvent::Paint && FDoe) {
            // A timer, then one more turn of the event loop: the frame is
            // delivered and what was queued during it runs first.
            QObject* pagina = parent();
            // The timer is a child of the page and the page is the context of both steps, so the
            // work is dropped when the page is destroyed first.
            auto* na = new QTimer(pagina);
            na->setSingleShot(true);
            QObject::connect(na, &QTimer::timeout, pagina, [na, pagina, doe = std::exchange(FDoe, nullptr)] {
                na->deleteLater();
                QTimer::singleShot(0, pagina, doe);
            });
            na->start(0);
            deleteLater();
        }
        return false;
    }

private:
    std::function<void()> FDoe;
};

// On a window that is about to appear for the first time (the program's
// start), doe waits for the page's first frame: a question to the server
// loads the network and TLS libraries, which would hold up that frame.
// Anywhere else doe runs at once.
void NaEersteBeeld(QWidget* pagina, std::function<void()> doe)
{
    const QWidget* venster = pagina->window();
    const QWindow* scherm = venster->windowHandle();
    // A visible window without a native handle yet counts as not exposed and also waits.
    if (venster->isVisible() && !(scherm && scherm->isExposed()))
        new TNaEersteBeeld(pagina, std::move(doe));
    else
        doe();
}

} // namespace

// A window 390 wide gives 366, one of 800 gives the maximum 480, and one narrower than both
// margins gives 0 rather than a negative width.
int IosKaartBreedte(int vensterBreedte)
{
    return std::clamp(vensterBreedte - 2 * kZijMarge, 0, kKaartBreedte);
}

// Centres the card and limits its height to the room between the margins. In a 390 x 844 window,
// content of 400 gives a card 412 high at y 216. Content of 900 is cut to 776, where centring
// would give y 34; the top margin wins with 44, and the card ends at 820, exactly 24 above the
// bottom.
QRect IosKaartPlek(const QSize& venster, int inhoudHoogte)
{
    const int breedte = IosKaartBreedte(venster.width());
    const int ruimte = std::max(0, venster.height() - kBovenMarge - kOnderMarge);
    const int hoogte = std::min(std::max(0, inhoudHoogte) + 2 * kKaartOpvulling, ruimte);
    const int y = std::max(kBovenMarge, (venster.height() - hoogte) / 2);
    return {(venster.width() - breedte) / 2, y, breedte, hoogte};
}

TIosStart::TIosStart(QWidget* vorm) : QObject(vorm), FForm(vorm)
{
    // The clock that TitelTik reads; being a replaceable function, it lets the time between clicks
    // be set from outside.
    Nu = [] { return Klok::Nu(); };
}

TIosStart::~TIosStart()
{
    // OpAchtergrond pushed an override cursor for the running task; Qt keeps these on a stack, so
    // the push needs its own restore here.
    if (FTaak.Bezig())
        QApplication::restoreOverrideCursor();
    // The pages are children of the window, not of this object, so they have to be deleted
    // explicitly. The guarded pointers are null if the window already destroyed them, and deleting
    // null does nothing.
    delete FVenster.data();
    delete FOudVenster.data();
}

void TIosStart::Toon()
{
    // Starting over forgets the practices an earlier code gave, so KoppelClick asks the server
    // again. Remembered field texts such as FEmail stay.
    FKeuzes.clear();
    FKeuzeEmail.clear();
    FKeuzeCode.clear();
    ToonWelkom();
}

// ---------- page frame and builders ----------

void TIosStart::Sluit()
{
    // Retires the current page in two steps: it is hidden and kept as FOudVenster, and goes to
    // Opruimen only when a next page is closed. A handler on a button of the closing page can
    // therefore finish normally.
    if (!FVenster)
        return;
    FVenster->hide();
    // Never the page whose click handler may be running: that is FVenster.
    Opruimen(FOudVenster.data());
    FOudVenster = FVenster;
    FVenster = nullptr;
    FKaart = nullptr;
    FInhoud = nullptr;
    // Null here means "not on the current page"; BouwPagina and the click handlers test these
    // pointers before they read a field.
    edEmail = edCode = edPraktijk = edNaam = edWw = edWw2 = edAgentCode = nullptr;
    lbKeuzes = nullptr;
    lblInfo = nullptr;
}

void TIosStart::BouwPagina(const QString& titel, bool terug)
{
    // Saves what was typed on the outgoing page, so that the next page can show it again. This
    // must come before Sluit, which clears the pointers. A field that was not on the page leaves
    // its remembered value untouched.
    if (edEmail)
        FEmail = edEmail->text().trimmed();
    if (edPraktijk)
        FPraktijk = edPraktijk->text().trimmed();
    if (edNaam)
        FNaam = edNaam->text().trimmed();
    if (edAgentCode)
        FAgentCode = edAgentCode->text().trimmed();
    // Not trimmed, unlike the other fields: blanks can be part of a password.
    if (edWw)
        FWw = edWw->text();
    Sluit();

    auto* venster = new TKvlVlak(FForm);
    venster->setObjectName(QStringLiteral("IosStartVenster"));
    venster->ZetVulling(0xFFF2F4F5);
    // It paints every pixel of the window: what lies beneath (the sign-in
    // card) need not be painted first.
    venster->setAttribute(Qt::WA_OpaquePaintEvent);
    venster->ZetRaakbaar(true);
    KvlDock(venster, KvlUitlijn::Inhoud);
    FVenster = venster;

    // Placed by hand (PlaatsKaart): its height follows the page's content.
    auto* kaart = new TKvlVlak(venster);
    kaart->setObjectName(QStringLiteral("IosStartKaart"));
    kaart->ZetVulling(0xFFFFFFFF);
    kaart->ZetHoek(14);
    KvlGeefSchaduw(kaart, 14);
    FKaart = kaart;
    // Lets eventFilter place the card again whenever the page changes size.
    venster->installEventFilter(this);

    auto* scroll = new TKvlScroll(kaart);
    KvlDock(scroll, KvlUitlijn::Vullen, QMargins(0, kKaartOpvulling, 0, kKaartOpvulling));
    FInhoud = scroll->Inhoud();
    // Room below the last button, inside what scrolls.
    KvlZetOpvulling(FInhoud, QMargins(0, 0, 0, 16));
    FY = 0;

    if (terug) {
        auto* knop = new QPushButton(QStringLiteral("‹ Terug"), FInhoud);
        Voeg(knop, QMargins(16, 8, 200, 0), 36);
        // The list exists only on the choice page, so from there Back leads to the link page with
        // its code step; from the other pages it leads to the welcome page. The test is made at
        // the click, when the page is complete.
        QObject::connect(knop, &QPushButton::clicked, this, [this] {
            if (lbKeuzes)
                ToonKoppelen(true);
            else
                ToonWelkom();
        });
    }

    auto* kop = new TTitelLabel(FInhoud, titel);
    kop->setObjectName(QStringLiteral("IosStartTitel"));
    kop->setWordWrap(true);
    kop->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    kop->ZetLetter(20, true);
    kop->ZetRaakbaar(true);
    kop->OpKlik = [this] { TitelTik(); };
    Voeg(kop, QMargins(16, 14, 16, 0), 30);

    venster->show();
    venster->raise();
}

void TIosStart::Voeg(QWidget* c, QMargins marges, int hoogte)
{
    // Docked in the order added, so controls stack as they are built.
    KvlDock(c, KvlUitlijn::Boven, marges, -1, hoogte);
    c->show(); // the page may already be on screen
    ++FY;
}

TKvlLabel* TIosStart::VoegTekst(const QString& tekst, int hoogte)
{
    auto* l = new TKvlLabel(FInhoud, tekst);
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Voeg(l, QMargins(16, 8, 16, 0), hoogte);
    return l;
}

// Adds a heading and an input under it. The caller keeps the returned pointer in the matching
// member, which is how the click handlers and BouwPagina find the text.
QLineEdit* TIosStart::VoegVeld(const QString& kop, const QString& waarde, Qt::InputMethodHints toetsenbord,
                               bool wachtwoord)
{
    VoegTekst(kop, 20);
    auto* e = new QLineEdit(FInhoud);
    e->setText(waarde);
    e->setInputMethodHints(toetsenbord);
    if (wachtwoord)
        e->setEchoMode(QLineEdit::Password);
    Voeg(e, QMargins(16, 2, 16, 0), 40);
    return e;
}

QPushButton* TIosStart::VoegKnop(const QString& tekst, std::function<void()> opKlik, bool hoofd)
{
    auto* k = new QPushButton(tekst, FInhoud);
    if (hoofd) {
        QFont f = k->font();
        f.setBold(true);
        k->setFont(f);
        k->setDefault(true);
    }
    Voeg(k, QMargins(16, 12, 16, 0), 46);
    // This object is the connection's context, so a click after its destruction no longer reaches
    // the captured function.
    QObject::connect(k, &QPushButton::clicked, this, [opKlik = std::move(opKlik)] {
        if (opKlik) {
            auto f = opKlik; // the click may rebuild the page
            f();
        }
    });
    return k;
}

// Must be the last call of a page: the card's height is measured from the content added so far,
// and OnVelden receives the page with its fields in place.
void TIosStart::PaginaKlaar()
{
    PlaatsKaart();
    if (FVenster && OnVelden)
        OnVelden(FVenster);
}

void TIosStart::PlaatsKaart()
{
    if (!FVenster || !FKaart || !FInhoud)
        return;
    const QSize maat = FVenster->size();
    QLayout* inhoud = FInhoud->layout();
    // The content is measured at the width the card will get, because wrapped texts grow taller on
    // a narrow screen.
    const int hoogte = inhoud ? inhoud->heightForWidth(IosKaartBreedte(maat.width())) : 0;
    FKaart->setGeometry(IosKaartPlek(maat, hoogte));
}

bool TIosStart::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::Resize && o == FVenster.data())
        PlaatsKaart();
    return QObject::eventFilter(o, e);
}

// ---------- pages ----------

void TIosStart::ToonWelkom()
{
    BouwPagina(QStringLiteral("Welkom bij Kravelin"), false);
    VoegTekst(QStringLiteral("Werkt uw praktijk al met Kravelin? Koppel deze telefoon of tablet dan aan uw praktijk. "
                             "Nieuw? Maak in een paar minuten uw eigen praktijk aan en begin direct."),
              84);
    VoegKnop(QStringLiteral("Ik ben al klant"), [this] { ToonKoppelen(false); }, true);
    QPushButton* nieuw = VoegKnop(QStringLiteral("Nieuwe praktijk starten"), [this] { ToonNieuw(false); }, false);
    // The page does not wait for the server: the button shows when the server
    // allows it, or cannot be reached (then the user may try).
    nieuw->hide();
    // Both the page and the button are captured, because the answer can come after the user left.
    // A retired page may still exist for a while, so the button's guard alone does not tell; the
    // comparison with FVenster does.
    NaEersteBeeld(FVenster, [this, pagina = FVenster, knop = QPointer<QPushButton>(nieuw)] {
        if (!knop || FVenster != pagina)
            return; // the page was left before its first frame
        // Uses its own task object rather than FTaak, so this question neither blocks the buttons'
        // work nor shows the busy cursor.
        FAanmelden.Start<bool>([] { return TClientSession::Instance().StartAanmeldenMogelijk(); },
                               [this, knop](bool mag) {
                                   if (!knop || !mag)
                                       return;
                                   knop->show();
                                   // The extra button makes the content taller, so the card has to
                                   // be measured again.
                                   PlaatsKaart();
                               });
    });
    TClientSession& s = TClientSession::Instance();
    // Leaving without a choice is offered only when a linked practice already exists to fall back
    // on.
    if (s.IsGekoppeld())
        VoegKnop(QStringLiteral("Annuleren"), [this] { Sluit(); }, false);
    if (s.OntwikkelModus()) {
        TKvlLabel* l = VoegTekst(QStringLiteral("Testserver: ") + ZonderGebruiker(s.ServerUrl()), 40);
        l->ZetKleur(0xFFFF0000);
    }
    PaginaKlaar();
}

void TIosStart::ToonKoppelen(bool codeGestuurd)
{
    BouwPagina(QStringLiteral("Koppelen aan uw praktijk"), true);
    VoegTekst(QStringLiteral("Vul het e-mailadres in waarmee u bij uw praktijk bekend bent. U krijgt een code per "
                             "mail; zo weten we zeker dat u het bent."),
              66);
    edEmail = VoegVeld(QStringLiteral("E-mailadres"), FEmail, Qt::ImhEmailCharactersOnly, false);
    // With codeGestuurd false the page only offers to send a code; with true it also has the code
    // field and the button that links.
    VoegCodeStap(codeGestuurd, [this] { KlantCodeClick(); }, QStringLiteral("Koppelen"), [this] { KoppelClick(); });
    PaginaKlaar();
}

void TIosStart::ToonKeuzes()
{
    BouwPagina(QStringLiteral("Kies uw praktijk"), true);
    VoegTekst(QStringLiteral("Uw e-mailadres hoort bij meer dan één praktijk. Welke wilt u op dit apparaat gebruiken?"),
              46);
    lbKeuzes = new QListWidget(FInhoud);
    for (const TStartKeuze& k : FKeuzes) {
        auto* item = new QListWidgetItem(k.Naam, lbKeuzes);
        item->setSizeHint(QSize(0, 48));
    }
    // Selects the first practice, so that the button below works without a tap on the list.
    if (lbKeuzes->count() > 0)
        lbKeuzes->setCurrentRow(0);
    Voeg(lbKeuzes, QMargins(16, 8, 16, 0), 220);
    VoegKnop(QStringLiteral("Deze praktijk gebruiken"),
             [this] {
                 if (!lbKeuzes)
                     return;
                 const int i = lbKeuzes->currentRow();
                 // currentRow is -1 without a current item, and an item can be current without
                 // being selected; both cases do nothing.
                 if (lbKeuzes->currentItem() && lbKeuzes->currentItem()->isSelected() && i >= 0 &&
                     i < int(FKeuzes.size())) {
                     // A copy, because Kies takes a reference and ends in the OnKlaar callback; a
                     // restart through Toon would empty FKeuzes while that reference is in use.
                     const TStartKeuze keuze = FKeuzes[size_t(i)];
                     Kies(keuze);
                 }
             },
             true);
    PaginaKlaar();
}

void TIosStart::ToonNieuw(bool codeGestuurd)
{
    BouwPagina(QStringLiteral("Nieuwe praktijk starten"), true);
    edPraktijk = VoegVeld(QStringLiteral("Naam van de praktijk"), FPraktijk, Qt::ImhNone, false);
    edNaam = VoegVeld(QStringLiteral("Uw naam"), FNaam, Qt::ImhNone, false);
    edEmail = VoegVeld(QStringLiteral("E-mailadres"), FEmail, Qt::ImhEmailCharactersOnly, false);
    edWw = VoegVeld(QStringLiteral("Wachtwoord (minimaal 10 tekens, letters en cijfers)"), FWw, Qt::ImhNone, true);
    edWw2 = VoegVeld(QStringLiteral("Herhaal wachtwoord"), FWw, Qt::ImhNone, true);
    edAgentCode = VoegVeld(QStringLiteral("Kortingscode (optioneel, geen opstartkosten)"), FAgentCode, Qt::ImhNone,
                           false);
    edAgentCode->setMaxLength(20);
    VoegCodeStap(codeGestuurd, [this] { NieuwCodeClick(); }, QStringLiteral("Praktijk aanmaken"),
                 [this] { MaakClick(); });
    PaginaKlaar();
}

// Builds the part shared by linking and creating. Before a code is sent there is one button, for
// sending it. Afterwards there are a resend button, the hint, the code field and the button that
// goes on; lblInfo and edCode exist only in that second form.
void TIosStart::VoegCodeStap(bool codeGestuurd, const std::function<void()>& stuur, const QString& verder,
                             std::function<void()> opVerder)
{
    if (!codeGestuurd) {
        VoegKnop(QStringLiteral("Code sturen"), stuur, true);
        return;
    }
    VoegKnop(QStringLiteral("Nieuwe code sturen"), stuur, false);
    lblInfo = VoegTekst(HintTekst(), 46);
    edCode = VoegVeld(QStringLiteral("Code uit de mail"), QString(), Qt::ImhDigitsOnly, false);
    // Matches the handlers, which refuse a code that is not exactly 6 characters after trimming.
    edCode->setMaxLength(6);
    VoegKnop(verder, std::move(opVerder), true);
}

// ---------- actions ----------

void TIosStart::VraagCode(const QString& email, const QString& doel, std::function<void()> toonCodeStap)
{
    // The worker function captures plain values only, so it touches no widgets or members of this
    // object.
    OpAchtergrond([email, doel] { return TClientSession::Instance().StartVraagCode(email, doel); },
                  [this, toon = std::move(toonCodeStap)](const QString& tekst) {
                      // The page is built first, because that creates lblInfo; the server's text
                      // then replaces the standard hint in it.
                      toon();
                      if (lblInfo)
                          lblInfo->setText(tekst);
                  });
}

void TIosStart::KlantCodeClick()
{
    const QString e = edEmail ? edEmail->text().trimmed() : QString();
    // Only the presence of an "@" is checked here.
    if (!e.contains(u'@')) {
        KvlMelding(QStringLiteral("Vul uw e-mailadres in."));
        return;
    }
    if (Bezig())
        return;
    FEmail = e;
    VraagCode(e, QStringLiteral("koppelen"), [this] { ToonKoppelen(true); });
}

// Trades address and code for the list of practices. One practice is linked at once, several lead
// to the choice page, none gives a message.
void TIosStart::KoppelClick()
{
    const QString e = edEmail ? edEmail->text().trimmed() : QString();
    const QString c = edCode ? edCode->text().trimmed() : QString();
    if (c.size() != 6) {
        KvlMelding(QStringLiteral("Vul de code van 6 cijfers uit de mail in."));
        return;
    }
    if (Bezig())
        return;
    FEmail = e;
    // The server takes a code once: the practices it named are offered again
    // for the same address and code, without asking for them.
    if (FKeuzes.size() > 1 && e == FKeuzeEmail && c == FKeuzeCode) {
        ToonKeuzes();
        return;
    }
    // The list travels outside the task's string result: the worker fills the shared vector, and
    // the callback reads it after the work is done.
    auto keuzes = std::make_shared<std::vector<TStartKeuze>>();
    const QPointer<QWidget> pagina(FVenster.data());
    OpAchtergrond(
        [e, c, keuzes] {
            *keuzes = TClientSession::Instance().StartKoppel(e, c);
            return QString();
        },
        // The code is used up: one practice is linked and a choice of several
        // is offered whatever page shows; the message only on the page that asked.
        [this, keuzes, pagina, e, c](const QString&) {
            // With nothing to link or choose, the answer is dropped if the page that asked is no
            // longer the current one.
            if (keuzes->empty() && !(pagina && FVenster.data() == pagina.data()))
                return;
            // Stored together with the address and code they came from; the shortcut above applies
            // only when both still match.
            FKeuzes = *keuzes;
            FKeuzeEmail = e;
            FKeuzeCode = c;
            if (FKeuzes.size() == 1) {
                const TStartKeuze keuze = FKeuzes.front();
                Kies(keuze);
            } else if (FKeuzes.size() > 1) {
                ToonKeuzes();
                // Set after ToonKeuzes, because BouwPagina inside it overwrites FEmail with
                // whatever the outgoing page's address field holds by then.
                FEmail = e; // back on the link page, the address they belong to
            } else {
                // The code was accepted, yet this address belongs to no practice.
                KvlMelding(QStringLiteral("Bij dit e-mailadres is geen praktijk gevonden. Controleer het "
                                          "e-mailadres of vraag uw praktijk u als gebruiker toe te voegen."));
            }
        },
        TNaVertrek::Voltooien);
}

// Links the installation, then closes the page before OnKlaar runs, so the receiver finds no start
// page in front of it.
void TIosStart::Kies(const TStartKeuze& keuze)
{
    TClientSession::Instance().KoppelAdministratie(keuze.Code);
    Sluit();
    if (OnKlaar)
        OnKlaar(keuze.Gebruikersnaam);
}

void TIosStart::NieuwCodeClick()
{
    const QString p = edPraktijk ? edPraktijk->text().trimmed() : QString();
    const QString n = edNaam ? edNaam->text().trimmed() : QString();
    const QString e = edEmail ? edEmail->text().trimmed() : QString();
    const QString w = edWw ? edWw->text() : QString();
    const QString w2 = edWw2 ? edWw2->text() : QString();
    // The checks run from top to bottom of the form and stop at the first failure, so one message
    // shows at a time. Nothing is remembered or sent until all of them pass.
    if (p.size() < 2) {
        KvlMelding(QStringLiteral("Vul de naam van uw praktijk in."));
        return;
    }
    if (n.size() < 2) {
        KvlMelding(QStringLiteral("Vul uw naam in."));
        return;
    }
    if (!e.contains(u'@')) {
        KvlMelding(QStringLiteral("Vul uw e-mailadres in."));
        return;
    }
    if (w.size() < 10) {
        KvlMelding(QStringLiteral("Kies een wachtwoord van minimaal 10 tekens met letters en cijfers."));
        return;
    }
    if (w != w2) {
        KvlMelding(QStringLiteral("De twee wachtwoorden zijn niet gelijk."));
        return;
    }
    if (Bezig())
        return;
    FEmail = e;
    FPraktijk = p;
    FNaam = n;
    FWw = w;
    VraagCode(e, QStringLiteral("nieuw"), [this] { ToonNieuw(true); });
}

void TIosStart::MaakClick()
{
    const QString code = edCode ? edCode->text().trimmed() : QString();
    const QString w = edWw ? edWw->text() : QString();
    const QString w2 = edWw2 ? edWw2->text() : QString();
    if (code.size() != 6) {
        KvlMelding(QStringLiteral("Vul de code van 6 cijfers uit de mail in."));
        return;
    }
    // Compared again, since both password fields are still editable after the code was sent.
    if (w != w2) {
        KvlMelding(QStringLiteral("De twee wachtwoorden zijn niet gelijk."));
        return;
    }
    if (Bezig())
        return;
    const QString e = edEmail ? edEmail->text().trimmed() : QString();
    const QString p = edPraktijk ? edPraktijk->text().trimmed() : QString();
    const QString n = edNaam ? edNaam->text().trimmed() : QString();
    // Read at this click, so a code typed after the mail was requested still goes along.
    if (edAgentCode)
        FAgentCode = edAgentCode->text().trimmed();
    const QString ac = FAgentCode;
    if (lblInfo)
        lblInfo->setText(QStringLiteral("Uw praktijk wordt aangemaakt, een ogenblik..."));
    // Carries the three output values of StartNieuwePraktijk from the worker to the callback;
    // shared ownership keeps it alive until both are done with it.
    struct TUitslag {
        QString Administratie, Gebruikersnaam, Melding;
    };
    auto uit = std::make_shared<TUitslag>();
    OpAchtergrond(
        [e, code, p, n, w, ac, uit] {
            TClientSession::Instance().StartNieuwePraktijk(e, code, p, n, w, ac, uit->Administratie,
                                                           uit->Gebruikersnaam, uit->Melding);
            return QString();
        },
        // The practice exists on the server: this installation is linked to
        // it and onboarding ends, whatever page the user went to meanwhile.
        [this, uit](const QString&) {
            TClientSession::Instance().KoppelAdministratie(uit->Administratie);
            // Forgets the password once it has served. Sluit does not copy fields back, so the
            // value stays cleared.
            FWw.clear();
            Sluit();
            KvlMelding(uit->Melding);
            if (OnKlaar)
                OnKlaar(uit->Gebruikersnaam);
        },
        TNaVertrek::Voltooien);
}

// ---------- developer option ----------

void TIosStart::TitelTik()
{
    const QDateTime nu = Nu();
    // The limit applies between two clicks, not to the whole series: a pause over 4000 ms restarts
    // the count, while slower series with shorter pauses go on. An invalid time means there was no
    // click yet.
    if (!FTikTijd.isValid() || FTikTijd.msecsTo(nu) > 4000)
        FTikken = 0;
    FTikTijd = nu;
    ++FTikken;
    // The seventh click in a row opens the option, and the count starts again from 0.
    if (FTikken > 6) {
        FTikken = 0;
        OntwikkelaarsOptie();
    }
}

void TIosStart::OntwikkelaarsOptie()
{
    TClientSession& s = TClientSession::Instance();
    // With a development server set, the only offer is to go back to the standard one; the input
    // dialog is for when none is set.
    if (s.OntwikkelModus()) {
        KvlVraag(QStringLiteral("Nu ingesteld: ") + ZonderGebruiker(s.ServerUrl()) + QStringLiteral("\r\n\r\nTerug naar de Kravelin-server?"),
                 [this] {
                     TClientSession::Instance().WisOntwikkelServer();
                     Toon();
                 });
        return;
    }

    auto* dlg = new TKvlVenster(FForm, QStringLiteral("Ontwikkelaarsoptie"), 440, 300);
    QLineEdit* adres = dlg->Invoer(QStringLiteral("Adres van de server"), s.StandaardServer());
    QLineEdit* sleutel = dlg->Invoer(QStringLiteral("MasterSleutel van die server"), QString());
    sleutel->setEchoMode(QLineEdit::Password);
    QLineEdit* admin = dlg->Invoer(QStringLiteral("Administratie (code, leeg = later kiezen)"), QString());
    QPointer<TKvlVenster> venster(dlg);
    QPointer<TIosStart> zelf(this);
    dlg->Knop(QStringLiteral("OK"),
              [this, zelf, venster, adres, sleutel, admin] {
                  // Two guards, because either can go first: the dialog's fields must still exist
                  // to be read, and this object must exist to run the task.
                  if (!venster || !zelf)
                      return; // the dialog belongs to the window and may outlive this screen
                  // The texts are copied before the dialog closes, since the fields belong to it.
                  const QString a = adres->text();
                  const QString k = sleutel->text();
                  const QString code = admin->text().trimmed();
                  venster->Sluit();
                  OpAchtergrond(
                      [a, k, code] {
                          const QString fout = TClientSession::Instance().ZetOntwikkelServer(a, k, code);
                          // The call reports failure as a text. Throwing it sends it down the
                          // failure path of OpAchtergrond, so the success callback runs only when
                          // the server was set.
                          if (!fout.isEmpty())
                              throw EKvlFout(fout);
                          return QString();
                      },
                      [this](const QString&) {
                          TClientSession& sessie = TClientSession::Instance();
                          // With an administration linked, onboarding ends and OnKlaar gets an
                          // empty name, as no user is known here. Otherwise the pages start over,
                          // now against the new server.
                          if (sessie.IsGekoppeld()) {
                              Sluit();
                              if (OnKlaar)
                                  OnKlaar(QString());
                              KvlMelding(QStringLiteral("Gekoppeld aan administratie ") + sessie.Administratie() +
                                         QStringLiteral(". Log nu in."));
                          } else {
                              KvlMelding(QStringLiteral("Server ingesteld. Koppel nu aan een praktijk op die server."));
                              Toon();
                          }
                      },
                      TNaVertrek::Altijd);
              },
              true, true, 90);
    dlg->Knop(QStringLiteral("Annuleren"),
              [venster] {
                  if (venster)
                      venster->Sluit();
              },
              false, true, 90);
    dlg->Toon();
    adres->setFocus();
}

// ---------- background work ----------

void TIosStart::OpAchtergrond(std::function<QString()> werk, std::function<void(const QString&)> klaar,
                              TNaVertrek naVertrek)
{
    // One task at a time: a second request is dropped without either callback, so callers test
    // Bezig before they change anything.
    if (FTaak.Bezig())
        return;
    FBlijvend = naVertrek != TNaVertrek::Vervalt;
    QApplication::setOverrideCursor(Qt::BusyCursor);
    // The page that asks is noted now. On arrival the guard is null if it was deleted, and differs
    // from FVenster if it was only replaced.
    const QPointer<QWidget> pagina(FVenster.data());
    // Runs first on every answer; false when the user has moved on and the
    // answer belongs to a page that is gone.
    auto aangekomen = [this, pagina](bool welVoltooien) {
        // Restored before the page test, so that a dropped answer also takes its busy cursor away.
        QApplication::restoreOverrideCursor();
        return welVoltooien || (pagina && FVenster.data() == pagina.data());
    };
    // The three modes differ once the user has left the page. Vervalt drops both the result and
    // the error, Voltooien still handles the result but drops the error, and Altijd handles both.
    FTaak.Start<QString>(
        std::move(werk),
        [aangekomen, naVertrek, klaar = std::move(klaar)](const QString& uitslag) {
            // The arrival check stands first in the condition, so the cursor is restored even when
            // klaar is empty.
            if (aangekomen(naVertrek != TNaVertrek::Vervalt) && klaar)
                klaar(uitslag);
        },
        [aangekomen, naVertrek](const QString& fout) {
            if (aangekomen(naVertrek == TNaVertrek::Altijd))
                KvlMelding(fout);
        });
}
