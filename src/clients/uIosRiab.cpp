// The risk-inventory page of the client card: the client's forms, one form
// page by page with a control per question, saving, finishing, copying,
// the referral letter and the form's own foot chart.

#include "uIosDossier.h"

#include "uClientSession.h"
#include "uDatum.h"
#include "uFout.h"
#include "uGebruikersTekst.h"
#include "uKlok.h"
#include "uKvlPdf.h"
#include "uKvlVeld.h"
#include "uServiceInterfacesKlant.h"
#include "uVerwijdering.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// Holds a rebuilt page's scroll position while its layout settles: each
// change of the bar's range (the new content got its height) puts it back,
// until the user scrolls, another value is set on purpose, or the page is
// rebuilt again.
class THoudPositie : public QObject {
public:
    // The hold is a child of the bar, so it goes when the bar goes. The object name lets LaatLos
    // find it among the bar's other children.
    THoudPositie(QScrollBar* balk, int pos) : QObject(balk)
    {
        setObjectName(Naam());
        // setValue cuts pos down to the current maximum, so a page that is still growing is
        // followed step by step until pos fits. FAan is tested because a released hold still lives
        // until the event loop deletes it.
        connect(balk, &QScrollBar::rangeChanged, this, [this, balk, pos] {
            if (FAan)
                balk->setValue(pos);
        });
        connect(balk, &QScrollBar::actionTriggered, this, [this] { Los(); });
        // While the page is shorter than pos the bar stands at its end;
        // any other value is someone else's (a focus moved with Tab).
        connect(balk, &QScrollBar::valueChanged, this, [this, balk, pos](int waarde) {
            // Example with pos 400: at maximum 250 the bar stands at 250, which equals min(400,
            // 250), so the hold stays; at maximum 900 it goes to 400. A value of 300 at that point
            // matches neither and ends the hold.
            if (FAan && waarde != std::min(pos, balk->maximum()))
                Los();
        });
        // Set after the connections are made; the resulting value is the one the valueChanged
        // handler expects, so this does not release the hold itself.
        balk->setValue(pos);
    }
    static QString Naam() { return QStringLiteral("houdPositie"); }
    // Drops a hold of the bar, if any.
    static void LaatLos(QScrollBar* balk)
    {
        // Los() defers the deletion, so the list of children does not change while this loop walks
        // it.
        for (QObject* c : balk->children())
            if (auto* h = dynamic_cast<THoudPositie*>(c); h && c->objectName() == Naam())
                h->Los();
    }

private:
    void Los()
    {
        if (!FAan)
            return;
        // The flag stops the handlers at once; deleteLater is needed because Los() can run inside
        // one of the bar's own signals.
        FAan = false;
        deleteLater();
    }
    bool FAan = true;
};

// Where the pointer was at the last mouse event the program saw (a click
// on a box included).
class TMuisVolger : public QObject {
public:
    static void Zorg()
    {
        // One filter serves the whole program, however many pages are made. It belongs to qApp,
        // and the QPointer in Een() turns null when it is deleted.
        if (!Een() && qApp) {
            Een() = new TMuisVolger(qApp);
            qApp->installEventFilter(Een());
        }
    }
    // Without a follower the cursor's present position is the answer.
    static QPoint Plek() { return Een() ? Een()->FPlek : QCursor::pos(); }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::MouseMove:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
            // The cast is valid for just the three event types listed above it. The position is
            // kept in global coordinates, the same as the question's rectangle in MeldingInZicht.
            FPlek = static_cast<QMouseEvent*>(e)->globalPosition().toPoint();
            break;
        default:
            break;
        }
        // The event goes on to its receiver; this filter just looks.
        return false;
    }

private:
    using QObject::QObject;
    static QPointer<TMuisVolger>& Een()
    {
        static QPointer<TMuisVolger> een;
        return een;
    }
    QPoint FPlek = QCursor::pos();
};

// Shows a warning block in full, moving the page as little as it can; a
// control with the keyboard's focus stays in view as well.
void ToonBlok(TKvlScroll* scroll, QWidget* blok)
{
    // The order matters: the focused control comes second, so where both do not fit in the view it
    // wins over the block.
    scroll->ensureWidgetVisible(blok, 0, 8);
    if (QWidget* f = QApplication::focusWidget(); f && scroll->widget()->isAncestorOf(f))
        scroll->ensureWidgetVisible(f, 0, 8);
}

// A warning that came above the question just answered while the pointer
// rests on that question: the page holds still, so the next click lands on
// the box the user aims at, and the warning comes into view once the
// pointer or the focus leaves the question. A scroll of the user's own
// drops it (the user then chooses where to look).
class TMeldingWacht : public QObject {
public:
    // `vraag` is in global coordinates, because the event filter compares it with the global mouse
    // position. The controls are kept as weak pointers, since a rebuild can delete them while the
    // wait is on.
    TMeldingWacht(TKvlScroll* scroll, QWidget* blok, const QRect& vraag, const QList<QWidget*>& velden)
        : QObject(scroll), FScroll(scroll), FBlok(blok), FVraag(vraag)
    {
        setObjectName(Naam());
        for (QWidget* v : velden)
            FVelden << v;
        // The filter sits on the application because the pointer leaves the question over other
        // widgets, whose events the page itself would not get.
        qApp->installEventFilter(this);
        // `nu` is null when no widget of the program has the focus, for instance after a switch to
        // another window; the wait then goes on.
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* nu) {
            if (nu && !InVraag(nu))
                Toon();
        });
        // Ends the wait without showing the block. actionTriggered comes from the user's handling
        // of the bar, not from a setValue in code, so the program's own scrolling does not end the
        // wait here.
        connect(scroll->verticalScrollBar(), &QScrollBar::actionTriggered, this, [this] { Klaar(); });
    }
    static QString Naam() { return QStringLiteral("meldingWacht"); }
    // Ends the wait of the page, if any; whether one was waiting.
    static bool Stop(TKvlScroll* scroll)
    {
        // Herbouw uses the result: a warning that was still waiting gets a new turn after the
        // rebuild, although its text is then no longer new. Waits already finished but not yet
        // deleted do not count.
        bool was = false;
        for (QObject* c : scroll->children())
            if (auto* w = dynamic_cast<TMeldingWacht*>(c); w && c->objectName() == Naam() && !w->FKlaar) {
                w->Klaar();
                was = true;
            }
        return was;
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::MouseMove && !FVraag.contains(static_cast<QMouseEvent*>(e)->globalPosition().toPoint()))
            Toon();
        return false;
    }

private:
    // A control counts with its inner widgets, because the focus may sit in a child of it.
    // Controls deleted in the meantime are skipped.
    bool InVraag(const QWidget* w) const
    {
        for (const QPointer<QWidget>& v : FVelden)
            if (v && (v == w || v->isAncestorOf(w)))
                return true;
        return false;
    }
    void Toon()
    {
        if (FKlaar)
            return;
        // Scrolling to the block gives the bar another value than the held one, which also makes a
        // THoudPositie let go; otherwise the hold would pull the page back.
        if (FBlok && FScroll)
            ToonBlok(FScroll, FBlok);
        Klaar();
    }
    void Klaar()
    {
        if (FKlaar)
            return;
        // Set before the deferred deletion, so that a focus change or scroll arriving in between
        // does nothing. The filter is taken off at once for the same reason.
        FKlaar = true;
        qApp->removeEventFilter(this);
        deleteLater();
    }
    QPointer<TKvlScroll> FScroll;
    QPointer<QWidget> FBlok;
    QRect FVraag;
    QList<QPointer<QWidget>> FVelden;
    bool FKlaar = false;
};

// Gives an empty text when the block is not on the page, so a comparison before and after a
// rebuild treats no block as a block without lines.
QString BlokTekst(const QWidget* inhoud, const QString& naam)
{
    const QWidget* blok = inhoud->findChild<QWidget*>(naam);
    const auto* l = blok ? blok->findChild<TKvlLabel*>(QStringLiteral("blokTekst")) : nullptr;
    return l ? l->text() : QString();
}

// Whether the block now says something it did not say before.
bool MeldtIetsNieuws(const QString& oud, const QString& nu)
{
    // Compared line by line, so a warning that left or moved is not news. From "A\r\nB" to "B"
    // gives false; from "A\r\nB" to "A\r\nC" gives true because of C.
    const QStringList was = oud.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    for (const QString& r : nu.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        if (!was.contains(r))
            return true;
    return false;
}

// After a change that brought a new warning, the tab's warning block is
// seen in full: at once, or, while the pointer is on the question just
// answered, once it leaves it.
void MeldingInZicht(TKvlScroll* scroll, const QString& anker)
{
    QWidget* inhoud = scroll->Inhoud();
    auto* blok = inhoud->findChild<QWidget*>(QStringLiteral("tabMeldingen"));
    if (!blok)
        return;
    QWidget* vp = scroll->viewport();
    // The block already stands wholly inside the view, so nothing has to move.
    if (vp->rect().contains(QRect(blok->mapTo(vp, QPoint()), blok->size())))
        return;
    // The question's controls carry its code, then "." or "#" and the rest.
    const QString code = anker.section(QRegularExpression(QStringLiteral("[.#]")), 0, 0);
    QList<QWidget*> velden;
    QRect vraag;
    // Collects what is visible of the question and the rectangle around it. With a changed control
    // named "v3#2" the code is "v3": "v3", "v3.l" and "v3#0" match, while "v31" does not, thanks
    // to the separator in the test.
    for (QWidget* w : inhoud->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        const QString n = w->objectName();
        if (w->isVisible() && (n == code || n.startsWith(code + u'.') || n.startsWith(code + u'#'))) {
            velden << w;
            vraag |= QRect(w->mapToGlobal(QPoint()), w->size());
        }
    }
    // Eight pixels of slack around the controls, so a pointer just beside a box still counts as
    // being on the question.
    vraag.adjust(-8, -8, 8, 8);
    // The test for an empty list must stay: with no control found the widened rectangle is a small
    // square around the screen's origin and could contain the pointer.
    if (!velden.isEmpty() && vraag.contains(TMuisVolger::Plek()))
        new TMeldingWacht(scroll, blok, vraag, velden);
    else
        ToonBlok(scroll, blok);
}

using namespace IosKleur;
const TAlphaColor LeesKleur = 0xFFF4F6F8;
// Joins the lines of the blocks. MeldtIetsNieuws splits on the same pair, so the two have to stay
// equal.
const char* const Nl = "\r\n";

// Asked from the session at each call; no service object is kept between calls.
IRiabFormulierService Riab()
{
    return TClientSession::Instance().Service<IRiabFormulierService>();
}

// Any status other than "concept", in whatever case, counts as finished, and Open then shows the
// form as read-only.
bool IsConcept(const TRiabFormulierInfo& f)
{
    return f.Status.compare(QStringLiteral("concept"), Qt::CaseInsensitive) == 0;
}

// What a new form or a copy makes after a lost answer: a concept of the
// client that was not in the list.
TSchrijfActie<int>::TZoek NieuwConceptZoek(int klant, const std::vector<TRiabFormulierInfo>& lijst)
{
    // The ids are copied into the search, because it can run when the list it was made from has
    // been replaced.
    std::vector<int> bekend;
    for (const TRiabFormulierInfo& f : lijst)
        bekend.push_back(f.Id);
    // Example: with 4 and 7 known and 4, 7 and a concept 9 now on the server, the search gives 9.
    // Without such a concept it gives nothing, which means the earlier attempt left no trace.
    return [klant, bekend]() -> std::optional<int> {
        for (const TRiabFormulierInfo& f : Riab().Lijst(klant))
            if (IsConcept(f) && std::find(bekend.begin(), bekend.end(), f.Id) == bekend.end())
                return f.Id;
        return std::nullopt;
    };
}

// The default covers reInfo and any value without a case of its own.
TAlphaColor ErnstKleur(TRiabErnst e)
{
    switch (e) {
    case reLetOp:
        return 0xFFFFEBD2;
    case reRood:
        return 0xFFFDE3E3;
    default:
        return 0xFFE4EEF9;
    }
}

bool Gelijk(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The control's answer key, for the handlers and for finding it again.
template <class W>
W* MetSleutel(W* w, const QString& sleutel)
{
    // Herbouw looks up the changed and the focused control by this name with findChild, which
    // gives the first match, so a key must occur once on a page.
    w->setObjectName(sleutel);
    w->setProperty("riabSleutel", sleutel);
    return w;
}

} // namespace

TIosRiab::TIosRiab(QWidget* vorm) : FForm(vorm)
{
    // Started with the page object, so the pointer's place is known before the first answer is
    // changed.
    TMuisVolger::Zorg();
}

TIosRiab::~TIosRiab()
{
    // Deleted directly, not with Sluit(), which waits for the event loop: the buttons' callbacks
    // hold `this` and must not outlive it.
    delete FScherm.data();
}

void TIosRiab::Toon(int klantId, const QString& klantNaam)
{
    // A changed form, also one hidden behind its chart, is asked about as
    // its own "Sluiten" does before the list comes.
    if (FormGewijzigd() && klantId == FKlantId) {
        // Both answers of that question can end in ToonLijst for the same client, so this call
        // stops here.
        SluitFormClick();
        return;
    }
    FKlantId = klantId;
    FKlantNaam = klantNaam;
    ToonLijst();
}

// ---------- forms ----------

void TIosRiab::ToonLijst()
{
    // Remembered before the pointer is cleared: a page chooser means that a form was open, and its
    // going has to be reported below.
    const bool formWeg = FCbPagina != nullptr;
    // Cleared by hand, because the old frame frees itself a turn later and the weak pointer would
    // stay set until then. With it null, FormGewijzigd() is false.
    FCbPagina = nullptr;
    if (FScherm)
        FScherm->Sluit();
    FScherm = new TIosScherm(FForm, QStringLiteral("RIAB – ") + FKlantNaam);
    // Called when FScherm is already the new frame, so a chart's way back, which compares frames,
    // can no longer bring up the old form.
    if (formWeg && OnFormWeg)
        OnFormWeg();
    FLijst.clear();
    try {
        FLijst = Riab().Lijst(FKlantId);
    } catch (const std::exception& e) {
        FLijst.clear();
        KvlMelding(QStringLiteral("RIAB's ophalen mislukt: ") + GebruikersTekst(e));
    }
    // Checked again because the callback, the service call and the message above come between
    // making the frame and drawing on it; the weak pointer tells whether it still exists.
    if (!FScherm)
        return;
    FScherm->Tekst(QStringLiteral("Risico-inventarisatie, analyse en behandelplan. Tik op een RIAB om het te openen."),
                   13, false, Grijs);
    const QString nl = QString::fromLatin1(Nl);
    for (size_t i = 0; i < FLijst.size(); ++i) {
        const TRiabFormulierInfo& f = FLijst[i];
        const bool ontwerp = IsConcept(f);
        QStringList regels;
        // A concept shows the date it was made; a finished form shows that date and the date it
        // was finished.
        regels << DossierDatum(f.Aangemaakt) + (ontwerp ? QStringLiteral("  –  Concept")
                                                         : QStringLiteral("  –  Afgerond ") + DossierDatum(f.Ingevuld));
        if (!f.MedewerkerNaam.isEmpty())
            regels << QStringLiteral("Behandelaar: ") + f.MedewerkerNaam;
        QString r = f.Risicovoet ? QStringLiteral("RISICOVOET") : QStringLiteral("Geen risicovoet");
        if (f.Doorverwijzen)
            r += QStringLiteral(" · doorverwijzen");
        // Zero is a real value here and is shown; a negative number leaves the part out. The care
        // profile below differs: there zero also means no text.
        if (f.Sims >= 0)
            r += QStringLiteral(" · Sims ") + QString::number(f.Sims);
        if (f.Zorgprofiel > 0)
            r += QStringLiteral(" · Zorgprofiel ") + QString::number(f.Zorgprofiel);
        regels << r;
        if (f.AantalWaarschuwingen > 0)
            regels << QString::number(f.AantalWaarschuwingen) + QStringLiteral(" waarschuwing(en)");
        // The formatted text decides: when DossierDatum gives nothing for the date, the whole line
        // is left out.
        if (!DossierDatum(f.VolgendeScreening).isEmpty())
            regels << QStringLiteral("Volgende screening: ") + DossierDatum(f.VolgendeScreening);
        // The click comes later, when FLijst may have been replaced, so the handler keeps the
        // number and not the reference.
        const int id = f.Id;
        FScherm->Blok(regels.join(nl), ontwerp ? Geel : Wit, [this, id](int) { Open(id); }, int(i));
    }
    if (FLijst.empty())
        FScherm->Tekst(QStringLiteral("Nog geen RIAB bij deze klant."), 14, false, Grijs);
    FScherm->Ruimte(12);
    FScherm->Knop(QStringLiteral("+ Nieuw RIAB"), [this] { NieuwClick(); }, 0);
    FScherm->Knop(QStringLiteral("Sluiten"), [this] { Vergeet(); }, 1);
}

void TIosRiab::Vergeet()
{
    // Takes the same steps as the start of ToonLijst, but no new frame follows. FScherm is set to
    // null at once, so a rebuild still waiting in the event loop finds no page and does nothing.
    const bool formWeg = FCbPagina != nullptr;
    if (FScherm)
        FScherm->Sluit();
    FScherm = nullptr;
    FCbPagina = nullptr;
    // Without the flag there is nothing left to ask about, so the next Toon goes straight to the
    // list.
    FGewijzigd = false;
    if (formWeg && OnFormWeg)
        OnFormWeg();
}

void TIosRiab::NieuwClick()
{
    // The latest finished form; of equal dates the first in the list.
    const TRiabFormulierInfo* laatste = nullptr;
    // Lower than the value given to an undated form, so that even such a form is picked when it is
    // the sole finished one.
    qint64 beste = LLONG_MIN;
    for (const TRiabFormulierInfo& f : FLijst) {
        if (IsConcept(f))
            continue;
        // A finished form without a real date gets LLONG_MIN + 1: it beats the starting value but
        // loses to every form with a real date.
        const qint64 d = kvl::IsEchteDatum(f.Ingevuld) ? f.Ingevuld.toMSecsSinceEpoch() : LLONG_MIN + 1;
        // Strictly greater, so of equal dates the first one found stays.
        if (d > beste) {
            beste = d;
            laatste = &f;
        }
    }
    // Makes the form on the server and opens it; both answers of the question below and the case
    // without a finished form come through here. After a failure the list stays as it is.
    auto maak = [this](bool kopie, int bron) {
        int id = 0;
        try {
            const int klant = FKlantId;
            // The client's number is the key, and KopieClick uses the same action, key and search,
            // so a lost answer of one is also looked up by the other.
            id = FNieuwConcept.Voer(
                QString::number(klant),
                [kopie, bron, klant] { return kopie ? Riab().Kopieer(bron) : Riab().Nieuw(klant); },
                NieuwConceptZoek(klant, FLijst));
        } catch (const std::exception& e) {
            KvlMelding(QStringLiteral("Nieuw RIAB maken mislukt: ") + GebruikersTekst(e));
            return;
        }
        Open(id);
    };
    if (!laatste) {
        maak(false, 0);
        return;
    }
    // Copied out because `laatste` points into FLijst, which can be replaced before the answer
    // comes.
    const int bron = laatste->Id;
    KvlVraag3(QStringLiteral("Er is al een afgerond RIAB. De antwoorden daarvan overnemen?\r\n\r\n"
                             "Ja = kopie (evaluatie en toestemming leeg)\r\nNee = leeg RIAB"),
              [maak, bron] { maak(true, bron); }, [maak] { maak(false, 0); });
}

void TIosRiab::Open(int id)
{
    // Everything is read before any state changes: when the call fails or the form does not exist,
    // the present page stays as it was.
    std::optional<TRiabFormulierInfo> info;
    try {
        info = Riab().Haal(id);
    } catch (const std::exception& e) {
        KvlMelding(QStringLiteral("RIAB openen mislukt: ") + GebruikersTekst(e));
        return;
    }
    if (!info)
        return;
    FInfo = std::move(info);
    // Emptied first, so that no answer of the form opened before can stay behind in this one.
    FA.Clear();
    FA.LeesJson(FInfo->AntwoordenJson);
    // The mode follows from the status alone and decides the buttons below, the editable tabs and
    // which save call Bewaar makes.
    FAlleenLezen = !IsConcept(*FInfo);
    FGewijzigd = false;
    // No page code and index 0 make BouwPaginas start at the first visible page.
    FPagina.clear();
    FPaginaIdx = 0;
    FCbPagina = nullptr;
    if (FScherm)
        FScherm->Sluit();
    FScherm = new TIosScherm(FForm, QStringLiteral("RIAB ") + DossierDatum(FInfo->Aangemaakt) + QStringLiteral(" – ") + FKlantNaam);

    QWidget* balk = FScherm->Balk();
    auto* vorige = new QPushButton(QStringLiteral("<"), balk);
    vorige->setObjectName(QStringLiteral("riabVorige"));
    vorige->setAccessibleName(QStringLiteral("Vorige pagina"));
    vorige->setToolTip(vorige->accessibleName());
    KvlDock(vorige, KvlUitlijn::Links, {}, 48);
    connect(vorige, &QPushButton::clicked, this, [this] { VorigeClick(); });
    auto* volgende = new QPushButton(QStringLiteral(">"), balk);
    volgende->setObjectName(QStringLiteral("riabVolgende"));
    volgende->setAccessibleName(QStringLiteral("Volgende pagina"));
    volgende->setToolTip(volgende->accessibleName());
    KvlDock(volgende, KvlUitlijn::Rechts, {}, 48);
    connect(volgende, &QPushButton::clicked, this, [this] { VolgendeClick(); });
    FCbPagina = new QComboBox(balk);
    FCbPagina->setObjectName(QStringLiteral("riabPagina"));
    FCbPagina->setAccessibleName(QStringLiteral("Pagina"));
    KvlDock(FCbPagina, KvlUitlijn::Vullen, QMargins(6, 0, 6, 0));
    // Also fires while BouwPaginas refills the chooser; PaginaChange leaves those signals alone
    // through FVullen.
    connect(FCbPagina.data(), &QComboBox::currentIndexChanged, this, [this](int i) { PaginaChange(i); });

    // A finished form offers saving the evaluation and copying; finishing and deleting exist for a
    // concept only.
    if (FAlleenLezen) {
        FScherm->Knop(QStringLiteral("Evaluatie opslaan"), [this] { OpslaanClick(); }, 0);
        FScherm->Knop(QStringLiteral("Kopie maken"), [this] { KopieClick(); }, 0);
    } else {
        FScherm->Knop(QStringLiteral("Opslaan"), [this] { OpslaanClick(); }, 0);
        FScherm->Knop(QStringLiteral("Klaar & afronden"), [this] { KlaarClick(); }, 0);
        FScherm->Knop(QStringLiteral("Verwijderen"), [this] { VerwijderClick(); }, 1);
    }
    FScherm->Knop(QStringLiteral("Verwijsbrief"), [this] { VerwijsbriefClick(); }, 1);
    FScherm->Knop(QStringLiteral("Sluiten"), [this] { SluitFormClick(); }, 1);
    // Fills the chooser and draws the first page, from the top. It needs the frame and the chooser
    // made above.
    Herbouw(false);
}

void TIosRiab::WisOnzichtbaar()
{
    // The hidden questions are gathered first and cleared afterwards. Clearing while looping would
    // change the answers on which the visibility of later questions is judged, and the result
    // would depend on their order.
    QStringList codes;
    for (const auto& t : RiabDefinitie().Tabbladen())
        for (const auto& v : t->Vragen)
            if (!TRiabDefinitie::VraagZichtbaar(*t, *v, FA))
                codes << v->Code;
    // These are the keys under which one question can hold answers: for code "v3" they are "v3",
    // "v3.l", "v3.r", "v3.ng" and "v3.reden". A new kind of suffix has to be added here too, or
    // its answer stays when the question is hidden.
    for (const QString& c : codes)
        for (const char* achter : {"", ".l", ".r", ".ng", ".reden"})
            FA.Zet(QString(c + QLatin1String(achter)), QString());
}

// Returns true only when the server took the answers. On a failure FGewijzigd stays as it was, and
// callers that want to leave the form stay on it.
bool TIosRiab::Bewaar()
{
    if (!FInfo)
        return false;
    // Must come before AlsJson(), so that answers to hidden questions are not sent along.
    WisOnzichtbaar();
    try {
        if (FAlleenLezen)
            Riab().SlaEvaluatieOp(FInfo->Id, FA.AlsJson()); // herhaalbaar: stores the answers on this form
        else
            Riab().SlaOp(FInfo->Id, FA.AlsJson()); // herhaalbaar: stores the answers on this form
    } catch (const std::exception& e) {
        KvlMelding(QStringLiteral("Opslaan mislukt: ") + GebruikersTekst(e));
        return false;
    }
    // Reset before the callback, so whoever asks from there sees a form without open changes.
    FGewijzigd = false;
    if (OnGewijzigd)
        OnGewijzigd();
    return true;
}

void TIosRiab::OpslaanClick()
{
    if (!Bewaar())
        return;
    KvlMelding(FAlleenLezen ? QStringLiteral("De evaluatie is opgeslagen.") : QStringLiteral("Opgeslagen als concept."));
    // Saving can have emptied answers through WisOnzichtbaar, so the page is drawn again from FA;
    // true keeps the scroll position.
    Herbouw(true);
}

void TIosRiab::KlaarClick()
{
    if (!FInfo || FAlleenLezen)
        return;
    // Done before the check on empty questions, so both that check and the finishing work on the
    // cleaned answers.
    WisOnzichtbaar();
    const QStringList leeg = RiabDefinitie().Ontbrekend(FA);
    if (!leeg.isEmpty()) {
        QString t = QStringLiteral("Deze verplichte vragen zijn nog leeg:\r\n\r\n");
        for (const QString& v : leeg)
            t += QStringLiteral("- ") + v + QString::fromLatin1(Nl);
        KvlMelding(t);
        return;
    }
    Bevestig(QStringLiteral("RIAB afronden?\r\n\r\nDaarna kun je het alleen nog inzien (de evaluatie blijft invulbaar). "
                            "Verandert er later iets bij de cliënt, maak dan een kopie."),
             [this] {
                 // The confirmation is answered later, so the form is tested again and its number
                 // read then.
                 if (!FInfo)
                     return;
                 const int id = FInfo->Id;
                 QString rest;
                 try {
                     // Finished, the form is no longer a concept.
                     const QString json = FA.AlsJson();
                     // The search gives the same as a finish without remarks: an empty text when
                     // the form is no longer a concept. No value means it still is one.
                     rest = FAfronden.Voer(
                         QString::number(id), [id, &json] { return Riab().Afronden(id, json); },
                         [id]() -> std::optional<QString> {
                             const std::optional<TRiabFormulierInfo> f = Riab().Haal(id);
                             if (f && !IsConcept(*f))
                                 return QString();
                             return std::nullopt;
                         });
                 } catch (const std::exception& e) {
                     KvlMelding(QStringLiteral("Afronden mislukt: ") + GebruikersTekst(e));
                     return;
                 }
                 // Reached when the call succeeded, also when the form was not finished because
                 // questions are empty: the answers are stored in both cases.
                 FGewijzigd = false;
                 if (OnGewijzigd)
                     OnGewijzigd();
                 if (!rest.isEmpty()) {
                     KvlMelding(QStringLiteral("Opgeslagen, maar nog niet afgerond. Deze verplichte vragen zijn leeg:\r\n\r\n") +
                                rest);
                     return;
                 }
                 KvlMelding(QStringLiteral("Het RIAB is afgerond."));
                 // Reads the form anew, so its status, date and buttons become those of a finished
                 // form.
                 Open(id);
             });
}

void TIosRiab::KopieClick()
{
    if (!FInfo)
        return;
    Bevestig(QStringLiteral("Een nieuw concept maken met dezelfde antwoorden? Evaluatie en toestemming worden leeg gemaakt."),
             [this] {
                 if (!FInfo)
                     return;
                 int id = 0;
                 try {
                     // Both numbers are copied, so the write and its search do not depend on the
                     // members while they run.
                     const int bron = FInfo->Id, klant = FKlantId;
                     id = FNieuwConcept.Voer(
                         QString::number(klant), [bron] { return Riab().Kopieer(bron); }, NieuwConceptZoek(klant, FLijst));
                 } catch (const std::exception& e) {
                     KvlMelding(QStringLiteral("Kopiëren mislukt: ") + GebruikersTekst(e));
                     return;
                 }
                 if (OnGewijzigd)
                     OnGewijzigd();
                 // Puts the new concept in the place of the form it was copied from.
                 Open(id);
             });
}

void TIosRiab::VerwijderClick()
{
    if (!FInfo || FAlleenLezen)
        return;
    Bevestig(QStringLiteral("Dit concept-RIAB verwijderen?"), [this] {
        if (!FInfo)
            return;
        // After a lost answer the concept gone from the server is the delete done.
        const int id = FInfo->Id;
        try {
            // The second function tells whether the delete has already happened: the form can no
            // longer be fetched.
            VoerVerwijdering(
                FVerwijderen, QString::number(id), [id] { Riab().Verwijder(id); },
                [id] { return !Riab().Haal(id).has_value(); });
        } catch (const std::exception& e) {
            KvlMelding(QStringLiteral("Verwijderen mislukt: ") + GebruikersTekst(e));
            return;
        }
        // The changes went with the concept; there is nothing left to save when the list comes.
        FGewijzigd = false;
        if (OnGewijzigd)
            OnGewijzigd();
        ToonLijst();
    });
}

void TIosRiab::SluitFormClick()
{
    // Nothing to lose, so the list comes without a question.
    if (!FGewijzigd) {
        ToonLijst();
        return;
    }
    // Yes goes to the list only after a successful save, so a failed one leaves the form open with
    // its changes. No drops them. With neither answer the form simply stays.
    KvlVraag3(FAlleenLezen ? QStringLiteral("Evaluatie opslaan?") : QStringLiteral("Wijzigingen opslaan (als concept)?"),
              [this] {
                  if (Bewaar())
                      ToonLijst();
              },
              [this] {
                  FGewijzigd = false;
                  ToonLijst();
              });
}

void TIosRiab::VerwijsbriefClick()
{
    if (!FInfo || !FScherm)
        return;
    // The letter is requested by the form's number alone, so changes have to be on the server
    // first. A failed save stops here and no letter is shown.
    if (FGewijzigd && !Bewaar())
        return;
    try {
        // The service gives the PDF as base64 text, which is plain ASCII, so toLatin1 loses
        // nothing; the decoded bytes go to the viewer.
        const QByteArray pdf = QByteArray::fromBase64(Riab().VerwijsbriefPdf(FInfo->Id).toLatin1());
        // Inside the page's overlay, which takes every click outside itself.
        ToonPdfBytes(FScherm ? static_cast<QWidget*>(FScherm->Venster()) : FForm, pdf, QStringLiteral("Verwijsbrief"));
    } catch (const std::exception& e) {
        KvlMelding(QStringLiteral("Verwijsbrief maken mislukt: ") + GebruikersTekst(e));
    }
}

void TIosRiab::KaartClick()
{
    if (!FInfo)
        return;
    int kaart = 0;
    try {
        kaart = Riab().Voetenkaart(FInfo->Id); // herhaalbaar: reads the form's own foot chart
    } catch (const std::exception& e) {
        KvlMelding(QStringLiteral("Voetenkaart openen mislukt: ") + GebruikersTekst(e));
        return;
    }
    // Zero or less means that there is no chart. This is settled before the form is hidden, so the
    // user keeps the page in view.
    if (kaart <= 0) {
        KvlMelding(QStringLiteral("Bij dit RIAB is geen voetenkaart vastgelegd."));
        return;
    }
    if (!OnKaart || !FScherm)
        return;
    // Both pointers are weak, because the way back can be called long after this method, when the
    // page or this object has gone.
    QPointer<TIosScherm> scherm = FScherm;
    QPointer<TIosRiab> zelf(this);
    // Hidden, not closed: the answers, the chooser and the scroll position stay, and
    // FormGewijzigd() keeps reporting unsaved changes.
    scherm->Verberg();
    auto terug = [zelf, scherm] {
        // The frame returns only while it is still the current one. If the list or another form
        // has taken its place, the call does nothing.
        if (zelf && scherm && zelf->FScherm == scherm)
            scherm->Toon();
    };
    try {
        OnKaart(kaart, FAlleenLezen, terug);
    } catch (const std::exception& e) {
        // Never leave the form hidden.
        terug();
        KvlMelding(QStringLiteral("Voetenkaart openen mislukt: ") + GebruikersTekst(e));
    }
}

// ---------- pages ----------

bool TIosRiab::Bewerkbaar(const TRiabTabblad& tab) const
{
    // A concept can be edited on every tab; of a finished form only the tab "evaluatie" can.
    return !FAlleenLezen || Gelijk(tab.Code, QStringLiteral("evaluatie"));
}

void TIosRiab::BouwPaginas()
{
    // Made again at each rebuild, because the answers decide which tabs are visible. FPaginas and
    // FTitels are filled in step: the same index means the same page.
    FPaginas.clear();
    FTitels.clear();
    for (const auto& t : RiabDefinitie().Tabbladen()) {
        if (!TRiabDefinitie::TabZichtbaar(*t, FA))
            continue;
        FPaginas << t->Code;
        FTitels << t->Titel;
        // The chart's page is no tab of the definition. It is added after "onderzoek", and
        // BouwInhoud draws it by its code before it looks for a tab.
        if (Gelijk(t->Code, QStringLiteral("onderzoek"))) {
            FPaginas << QStringLiteral("voetenkaart");
            FTitels << QStringLiteral("Voetenkaart");
        }
    }
    const int n = int(FPaginas.size());
    // The page is found by code first, so it stays the same when a tab before it goes. On the
    // third of A, B, C, losing B gives index 1, still C.
    int idx = -1;
    if (!FPagina.isEmpty())
        for (int i = 0; i < n; ++i)
            if (Gelijk(FPaginas[i], FPagina))
                idx = i;
    // The current page itself has gone: take the one now at its old place, or the last. Index 2
    // with two pages left becomes 1. The test on n is needed because clamp requires a lower bound
    // not above the upper one.
    if (idx < 0)
        idx = n == 0 ? 0 : std::clamp(FPaginaIdx, 0, n - 1);
    FPaginaIdx = idx;
    FPagina = n > 0 ? FPaginas[idx] : QString();
    if (FCbPagina) {
        // Clearing and filling the chooser sends index changes. Without this flag PaginaChange
        // would take them for the user's choice and post another rebuild, which would fill it
        // again.
        FVullen = true;
        FCbPagina->clear();
        // Gives texts such as "2/7  Titel". The title is put in last, so a percent sign with a
        // digit in it is not taken for a place to fill.
        for (int i = 0; i < n; ++i)
            FCbPagina->addItem(QStringLiteral("%1/%2  %3").arg(i + 1).arg(n).arg(FTitels[i]));
        FCbPagina->setCurrentIndex(n > 0 ? idx : -1);
        FVullen = false;
    }
}

void TIosRiab::BouwInhoud()
{
    FScherm->NieuweInhoud();
    // The held room comes first, above all other content, so it pushes every question down by the
    // same amount.
    if (FAnkerRuimte > 0)
        FScherm->Ruimte(FAnkerRuimte);
    if (FAlleenLezen && FInfo)
        FScherm->Tekst(QStringLiteral("Afgerond op ") + DossierDatumTijd(FInfo->Ingevuld) +
                           QStringLiteral(" – alleen inzien. De evaluatie kun je nog invullen."),
                       12, false, Grijs);
    if (Gelijk(FPagina, QStringLiteral("voetenkaart"))) {
        KvlZetMarges(FScherm->Tekst(QStringLiteral("Voetenkaart"), 16, true, Zwart), QMargins(16, 10, 16, 0));
        FScherm->Tekst(FAlleenLezen ? QStringLiteral("De eigen voetenkaart van dit RIAB. Het RIAB is afgerond: de kaart kun je "
                                                     "alleen bekijken.")
                                    : QStringLiteral("Elk RIAB heeft een eigen voetenkaart. Die staat niet bij de gewone "
                                                     "voetenkaarten en wordt bij het afronden vergrendeld."),
                       14, false, Grijs);
        FScherm->ScrollKnop(QStringLiteral("Voetenkaart van dit RIAB openen"), [this] { KaartClick(); });
    } else if (const TRiabTabblad* tab = RiabDefinitie().ZoekTab(FPagina); tab && !FPagina.isEmpty()) {
        if (!tab->Intro.isEmpty())
            FScherm->Tekst(tab->Intro, 13, false, Grijs);
        // Worked out anew from the answers at each rebuild, so the warnings follow the last
        // change.
        const TRiabUitkomst u = RiabDefinitie().Evalueer(FA);
        // The inventory tab shows the outcome with the warnings of all tabs; any other tab shows
        // just its own.
        if (tab->Inventarisatie)
            ToonUitkomst(u);
        else
            ToonTabMeldingen(*tab, u);
        for (const auto& v : tab->Vragen)
            if (TRiabDefinitie::VraagZichtbaar(*tab, *v, FA))
                VraagVeld(*tab, *v);
    }
    FScherm->Ruimte(24);
    // Called last, when all controls of the page exist, and again for every rebuild because the
    // controls are new each time.
    if (OnVelden)
        OnVelden(FScherm->Scroll());
}

void TIosRiab::Herbouw(bool houd, const QString& anker, int ankerY)
{
    if (!FScherm)
        return;
    // Released first, or the old hold would answer the range changes of the new content with the
    // old position.
    THoudPositie::LaatLos(FScherm->Scroll()->verticalScrollBar());
    // A warning not yet seen stays one to show after this rebuild.
    const bool wachtte = TMeldingWacht::Stop(FScherm->Scroll());
    // The old warning text, the scroll position and the name of the focused control are read here,
    // before BouwInhoud throws the old content away.
    const QString oudeMelding = BlokTekst(FScherm->Scroll()->Inhoud(), QStringLiteral("tabMeldingen"));
    int pos = houd ? FScherm->Scroll()->verticalScrollBar()->value() : 0;
    // The control with the keys goes with the old content: its twin in the
    // new one takes them, so a tick keeps the user's place.
    QString focusNaam;
    if (const QWidget* f = QApplication::focusWidget(); f && FScherm->Scroll()->Inhoud()->isAncestorOf(f))
        focusNaam = f->objectName();
    // Both are needed: HerbouwLater passes -1 when the changed control could not be found.
    const bool metAnker = !anker.isEmpty() && ankerY >= 0;
    if (!metAnker)
        FAnkerRuimte = 0;
    // The pages come first, because BouwInhoud draws the page that FPagina names and that page may
    // just have changed.
    BouwPaginas();
    BouwInhoud();
    if (metAnker) {
        // A warning block that came or went above the changed control moved
        // it: scroll by what it moved, or hold the room of a block that left.
        const auto ankerPlek = [this, &anker]() -> int {
            // The layout has to be settled now, otherwise the position read below would not be
            // that of the finished page.
            FScherm->Schik();
            const QWidget* w = FScherm->Scroll()->Inhoud()->findChild<QWidget*>(anker);
            return w ? w->mapTo(FScherm->Scroll()->Inhoud(), QPoint()).y() : -1;
        };
        // Example: the control stood at 300 in the view and now lies at 500 in the content, so a
        // scroll of 200 puts it back at 300. When the control is gone, y is -1 and the old scroll
        // position is kept.
        int y = ankerPlek();
        // The scroll that puts it back: below zero it needs room above.
        int verschuif = y - ankerY;
        // With a shift of -40 and no room, 40 is added above and the shift becomes 0. With a shift
        // of 30 and room 50, the room shrinks to 20 and the shift is 0 again. With a shift of 80
        // and room 50, the room goes and a scroll of 30 remains.
        if (y >= 0 && (verschuif < 0 || (verschuif > 0 && FAnkerRuimte > 0))) {
            FAnkerRuimte = std::max(0, FAnkerRuimte - verschuif);
            BouwInhoud();
            y = ankerPlek();
            verschuif = y - ankerY;
        }
        if (y >= 0) {
            QScrollBar* balk = FScherm->Scroll()->verticalScrollBar();
            // The page is too short to scroll that far: at maximum 100 and a shift of 160, 60 is
            // added at the bottom so that the maximum can reach 160.
            if (verschuif > balk->maximum()) {
                FScherm->Ruimte(verschuif - balk->maximum());
                FScherm->Schik();
            }
            pos = std::clamp(verschuif, 0, balk->maximum());
            balk->setValue(pos);
        }
    }
    // The twin is found by name. It may be missing when the change removed the question, and one
    // that takes no focus is passed over.
    if (!focusNaam.isEmpty())
        if (auto* w = FScherm->Scroll()->Inhoud()->findChild<QWidget*>(focusNaam); w && w->focusPolicy() != Qt::NoFocus)
            w->setFocus(Qt::OtherFocusReason);
    // Placed after the focus is set, so a scroll caused by that is undone, and before the warning
    // is shown, whose scroll must be able to release it.
    if (houd)
        new THoudPositie(FScherm->Scroll()->verticalScrollBar(), pos);
    if (metAnker && (wachtte || MeldtIetsNieuws(oudeMelding, BlokTekst(FScherm->Scroll()->Inhoud(), QStringLiteral("tabMeldingen")))))
        MeldingInZicht(FScherm->Scroll(), anker);
}

void TIosRiab::HerbouwLater(const QString& anker)
{
    // Remembered to see, a turn later, whether the same frame is still the current one.
    QPointer<TIosScherm> scherm = FScherm;
    // Where the changed control stands in the view now, before anything moves.
    int ankerY = -1;
    if (FScherm && !anker.isEmpty())
        if (const QWidget* w = FScherm->Scroll()->Inhoud()->findChild<QWidget*>(anker))
            ankerY = w->mapTo(FScherm->Scroll()->viewport(), QPoint()).y();
    // Put off to the next turn, because the caller is handling a signal of a control that the
    // rebuild deletes.
    QTimer::singleShot(0, this, [this, scherm, anker, ankerY] {
        if (FScherm && FCbPagina && scherm == FScherm)
            Herbouw(true, anker, ankerY);
    });
}

void TIosRiab::PaginaChange(int index)
{
    if (FVullen || !FCbPagina)
        return;
    if (index < 0 || index >= int(FPaginas.size()))
        return;
    // Page and index change together and at once, so a rebuild already waiting draws the new page
    // too.
    FPaginaIdx = index;
    FPagina = FPaginas[index];
    QPointer<TIosScherm> scherm = FScherm;
    // Put off because the rebuild clears and refills the chooser whose signal is being handled
    // here.
    QTimer::singleShot(0, this, [this, scherm] {
        if (FScherm && scherm == FScherm)
            Herbouw(false);
    });
}

void TIosRiab::VorigeClick()
{
    if (FPaginaIdx < 1)
        return;
    --FPaginaIdx;
    FPagina = FPaginas.value(FPaginaIdx);
    // Can be done directly, unlike in PaginaChange: the button stands in the bar, which the
    // rebuild leaves in place.
    Herbouw(false);
}

void TIosRiab::VolgendeClick()
{
    // The size is made an int before the subtraction, so an empty list gives -1 and the method
    // returns.
    if (FPaginaIdx >= int(FPaginas.size()) - 1)
        return;
    ++FPaginaIdx;
    FPagina = FPaginas.value(FPaginaIdx);
    Herbouw(false);
}

void TIosRiab::ToonTabMeldingen(const TRiabTabblad& tab, const TRiabUitkomst& u)
{
    QStringList regels;
    // Starts at reInfo and is raised by std::max on the enum's values, so the block takes the
    // colour of its highest warning.
    TRiabErnst hoogste = reInfo;
    for (const TRiabMelding& m : u.Meldingen) {
        if (!Gelijk(m.TabCode, tab.Code))
            continue;
        regels << RiabMeldingSoortTekst(m.Ernst) + QStringLiteral(": ") + m.Tekst;
        hoogste = std::max(hoogste, m.Ernst);
    }
    // Without warnings there is no block at all. Herbouw reads the text under this name before and
    // after a rebuild to see whether something new is reported.
    if (!regels.isEmpty())
        FScherm->Blok(regels.join(QString::fromLatin1(Nl)), ErnstKleur(hoogste), {}, 0)->setObjectName(QStringLiteral("tabMeldingen"));
}

void TIosRiab::ToonUitkomst(const TRiabUitkomst& u)
{
    const QString nl = QString::fromLatin1(Nl);
    QString t = u.Risicovoet ? QStringLiteral("Voorstel uit de antwoorden: RISICOVOET")
                             : QStringLiteral("Voorstel uit de antwoorden: geen risicovoet gevonden");
    if (u.Doorverwijzen)
        t += QStringLiteral(" – doorverwijzen aanbevolen");
    // Four has its own wording and must be tested before the general case. A value of 2 gives
    // "Sims 2" with the explanation in brackets; a negative one shows the explanation alone, or
    // nothing when that is empty too.
    if (u.SimsVoorstel == 4)
        t += nl + QStringLiteral("Sims: actief ulcus (") + u.SimsUitleg + QLatin1Char(')');
    else if (u.SimsVoorstel >= 0)
        t += nl + QStringLiteral("Sims-voorstel: Sims %1 (%2)").arg(u.SimsVoorstel).arg(u.SimsUitleg);
    else if (!u.SimsUitleg.isEmpty())
        t += nl + QStringLiteral("Sims-voorstel: ") + u.SimsUitleg;
    const QString functie = FInfo ? FInfo->MedewerkerFunctie : QString();
    // Looks for "medisch" anywhere in the function, in any case. An unknown function gives no
    // remark.
    if (u.Risicovoet && !functie.isEmpty() && !functie.toLower().contains(QStringLiteral("medisch")))
        t += nl + QStringLiteral("Let op: de functie van de behandelaar is \"") + functie +
             QStringLiteral("\". Een risicovoet hoort bij een medisch pedicure.");
    // This block and those below do not carry the name "tabMeldingen", so on this page a rebuild
    // does not scroll to a warning.
    FScherm->Blok(t, u.Risicovoet ? 0xFFFDE3E3 : 0xFFE4EEF9, {}, 0)->setObjectName(QStringLiteral("uitkomst"));
    KvlZetMarges(FScherm->Tekst(QStringLiteral("Alle waarschuwingen"), 15, true, Zwart), QMargins(16, 12, 16, 0));
    for (const TRiabMelding& m : u.Meldingen) {
        QString b = RiabMeldingSoortTekst(m.Ernst) + QStringLiteral(" – ") + m.TabTitel + nl + m.Tekst;
        if (!m.VraagTekst.isEmpty())
            b += nl + m.VraagTekst + QStringLiteral(": ") + m.Antwoord;
        FScherm->Blok(b, ErnstKleur(m.Ernst), {}, 0)->setObjectName(QStringLiteral("melding"));
    }
    if (u.Meldingen.empty())
        FScherm->Tekst(QStringLiteral("Geen waarschuwingen uit de antwoorden."), 14, false, Grijs);
}

void TIosRiab::VraagVeld(const TRiabTabblad& tab, const TRiabVraag& vr)
{
    const bool bewerk = Bewerkbaar(tab);
    // The star marks a required question only where it can still be answered.
    TKvlLabel* kop = FScherm->Tekst(vr.Verplicht && bewerk ? vr.Tekst + QStringLiteral(" *") : vr.Tekst, 15, true, Zwart);
    kop->setObjectName(QStringLiteral("vraag"));
    KvlZetMarges(kop, QMargins(16, 14, 16, 0));
    if (!vr.Uitleg.isEmpty())
        FScherm->Tekst(vr.Uitleg, 12, false, Grijs);
    // Read-only answers are drawn as text without any control, so nothing on such a tab can change
    // FA; an empty answer shows as a dash.
    if (!bewerk) {
        QString a = TRiabDefinitie::AntwoordTekst(vr, FA).trimmed();
        if (a.isEmpty())
            a = QStringLiteral("-");
        FScherm->Blok(a, LeesKleur, {}, 0)->setObjectName(QStringLiteral("antwoord.") + vr.Code);
        return;
    }
    if (vr.NietGedaan) {
        const QString code = vr.Code;
        auto* chk = MetSleutel(new QCheckBox(QStringLiteral("Test niet gedaan")), code + QStringLiteral(".ng"));
        const bool aan = FA.Waarde(code + QStringLiteral(".ng")) == QStringLiteral("1");
        // Set before the signal is connected, so filling the box does not count as a change by the
        // user. The other controls follow the same order.
        chk->setChecked(aan);
        FScherm->Plaats(chk, 30, 16, 2);
        connect(chk, &QCheckBox::toggled, this, [this, code](bool a) { NietGedaanWijzig(code, a); });
        // A test not done asks for a reason in place of the answer, so the method ends here
        // without the answer controls. The tick rebuilds the page, which is how this field
        // appears.
        if (aan) {
            const QString sleutel = code + QStringLiteral(".reden");
            auto* ed = MetSleutel(new QLineEdit, sleutel);
            ed->setPlaceholderText(QStringLiteral("Reden"));
            ed->setText(FA.Waarde(sleutel));
            FScherm->Plaats(ed, 36, 16, 4);
            connect(ed, &QLineEdit::textChanged, this, [this, sleutel](const QString& t) { TekstWijzig(sleutel, t); });
            return;
        }
    }
    if (vr.PerVoet) {
        for (int kant = 0; kant < 2; ++kant) {
            TKvlLabel* l = FScherm->Tekst(kant == 0 ? QStringLiteral("Links") : QStringLiteral("Rechts"), 13, true, Blauw);
            KvlZetMarges(l, QMargins(16, 6, 16, 0));
            // Each foot has its own key: code "v3" gives "v3.l" and "v3.r".
            VraagControls(vr, vr.Code + (kant == 0 ? QStringLiteral(".l") : QStringLiteral(".r")));
        }
    } else {
        VraagControls(vr, vr.Code);
    }
}

void TIosRiab::VraagControls(const TRiabVraag& vr, const QString& sleutel)
{
    const QString waarde = TRiabDefinitie::ControlWaarde(vr, FA, sleutel);
    switch (vr.VraagType) {
    case rvTekst: {
        auto* ed = MetSleutel(new QLineEdit, sleutel);
        ed->setText(waarde);
        FScherm->Plaats(ed, 36, 16, 4);
        connect(ed, &QLineEdit::textChanged, this, [this, sleutel](const QString& t) { TekstWijzig(sleutel, t); });
        break;
    }
    case rvMemo: {
        auto* m = MetSleutel(new QPlainTextEdit, sleutel);
        m->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        m->setPlainText(waarde);
        FScherm->Plaats(m, 96, 16, 4);
        connect(m, &QPlainTextEdit::textChanged, this,
                [this, sleutel, m, waarde] { TekstWijzig(sleutel, KvlMemoTekst(m, waarde)); });
        if (!vr.SnelTeksten.isEmpty()) {
            // The first item is a prompt, not an answer. The suffix ".snel" is just the control's
            // name; the chosen text is stored under the memo's own key.
            auto* cb = MetSleutel(new QComboBox, sleutel + QStringLiteral(".snel"));
            cb->addItem(QStringLiteral("+ Tekst toevoegen…"));
            cb->addItems(vr.SnelTeksten);
            cb->setCurrentIndex(0);
            FScherm->Plaats(cb, 34, 16, 4);
            connect(cb, &QComboBox::currentIndexChanged, this, [this, sleutel, cb](int) { SnelTekstWijzig(sleutel, cb); });
        }
        break;
    }
    case rvKeuze: {
        auto* cb = MetSleutel(new QComboBox, sleutel);
        cb->addItem(QString());
        cb->addItems(vr.Opties);
        // Index 0 is the empty choice, so options start at 1. With options A and B, "B" gives 2. A
        // stored "C" is not found, is added as an extra item and gets index 3, so the present
        // answer stays visible.
        int idx = 0;
        if (!waarde.isEmpty()) {
            idx = int(vr.Opties.indexOf(waarde)) + 1;
            if (idx <= 0) {
                cb->addItem(waarde);
                idx = cb->count() - 1;
            }
        }
        cb->setCurrentIndex(idx);
        FScherm->Plaats(cb, 36, 16, 4);
        connect(cb, &QComboBox::currentIndexChanged, this, [this, sleutel, cb](int) { KeuzeWijzig(sleutel, cb); });
        break;
    }
    case rvMeerkeuze: {
        const QStringList delen = waarde.split(QLatin1Char('|'));
        for (int i = 0; i < int(vr.Opties.size()); ++i) {
            const QString& optie = vr.Opties[i];
            // The number after "#" is the option's place in the definition; MeerkeuzeWijzig builds
            // the same name to find the box after the rebuild.
            auto* c = MetSleutel(new QCheckBox(optie), sleutel + QLatin1Char('#') + QString::number(i));
            c->setChecked(DossierInLijst(delen, optie));
            // At least 30 high, more for an option that wraps: an estimate of 34.2 gives 42.2 with
            // the margin, rounded up to 43.
            const int h = std::max(30, int(std::ceil(FScherm->SchatHoogte(optie, 14, 80) + 8)));
            FScherm->Plaats(c, h, 16, 0);
            // Points into the form's definition, which therefore has to live as long as these
            // boxes.
            const TRiabVraag* v = &vr;
            connect(c, &QCheckBox::toggled, this, [this, v, sleutel, i](bool aan) { MeerkeuzeWijzig(v, sleutel, i, aan); });
        }
        break;
    }
    case rvDatum: {
        auto* rij = new QWidget;
        TKvlDock::Van(rij);
        auto* knop = new QPushButton(QStringLiteral("Vandaag"), rij);
        knop->setObjectName(sleutel + QStringLiteral(".vandaag"));
        KvlDock(knop, KvlUitlijn::Rechts, QMargins(8, 0, 0, 0), 90);
        auto* ed = MetSleutel(new QLineEdit(rij), sleutel);
        ed->setPlaceholderText(QStringLiteral("dd-mm-jjjj"));
        ed->setInputMethodHints(Qt::ImhPreferNumbers);
        KvlDock(ed, KvlUitlijn::Vullen);
        QDate d;
        // A value that cannot be read as a date is shown as it stands, so it is not lost from
        // sight.
        ed->setText(RiabDatumLees(waarde, d) ? d.toString(QStringLiteral("dd-MM-yyyy")) : waarde);
        FScherm->Plaats(rij, 36, 16, 4);
        connect(ed, &QLineEdit::textChanged, this, [this, sleutel](const QString& t) { DatumWijzig(sleutel, t); });
        connect(knop, &QPushButton::clicked, this, [this, sleutel, ed] {
            const QDate vandaag = Klok::Vandaag();
            ed->setText(vandaag.toString(QStringLiteral("dd-MM-yyyy")));
            // Stored directly as well, because setText sends no signal when the field already
            // shows today's date.
            Zet(sleutel, RiabDatumTekst(vandaag));
        });
        break;
    }
    }
}

void TIosRiab::Zet(const QString& sleutel, const QString& waarde)
{
    // At the first change of a per-foot question that an older build answered
    // under its bare code, each foot keeps what it showed, under its own key.
    if (sleutel.endsWith(QLatin1String(".l")) || sleutel.endsWith(QLatin1String(".r"))) {
        // Cuts off ".l" or ".r" to get the question's code. Example: "v3" holds "ja" and "v3.l"
        // becomes "nee": both feet first get "ja", "v3" is emptied, and then the left foot gets
        // "nee" while the right keeps "ja".
        const TRiabVraag* vr = RiabDefinitie().ZoekVraag(QStringView(sleutel).chopped(2));
        const QString oud = vr ? TRiabDefinitie::OudVoetAntwoord(*vr, FA) : QString();
        if (!oud.isEmpty()) {
            FA.Zet(QString(vr->Code + QLatin1String(".l")), oud);
            FA.Zet(QString(vr->Code + QLatin1String(".r")), oud);
            FA.Zet(vr->Code, QString());
        }
    }
    // Has to follow the step above, or the old answer would overwrite the new one.
    FA.Zet(sleutel, waarde);
    MarkeerGewijzigd();
}

void TIosRiab::TekstWijzig(const QString& sleutel, const QString& tekst)
{
    if (FVullen)
        return;
    // Typing does not rebuild the page, so the field keeps its cursor; warnings that depend on the
    // text follow at the next rebuild.
    Zet(sleutel, tekst);
}

void TIosRiab::DatumWijzig(const QString& sleutel, const QString& tekst)
{
    if (FVullen)
        return;
    const QString t = tekst.trimmed();
    QDate d;
    if (t.isEmpty())
        Zet(sleutel, QString());
    else if (DossierLeesDatum(t, d))
        Zet(sleutel, RiabDatumTekst(d));
}

void TIosRiab::KeuzeWijzig(const QString& sleutel, QComboBox* cb)
{
    if (FVullen)
        return;
    // The empty first item clears the answer.
    Zet(sleutel, cb->currentIndex() <= 0 ? QString() : cb->currentText());
    HerbouwLater(cb->objectName());
}

void TIosRiab::MeerkeuzeWijzig(const TRiabVraag* vr, const QString& sleutel, int optie, bool aan)
{
    if (FVullen || !vr || optie < 0 || optie >= int(vr->Opties.size()))
        return;
    QStringList delen;
    // The present choice comes from the answers, not from the boxes. Splitting an empty text gives
    // one empty part, which is skipped here.
    for (const QString& d : TRiabDefinitie::ControlWaarde(*vr, FA, sleutel).split(QLatin1Char('|')))
        if (!d.trimmed().isEmpty())
            delen << d.trimmed();
    const QString gekozen = vr->Opties[optie];
    auto weg = [&delen](const QString& s) {
        delen.removeIf([&s](const QString& d) { return Gelijk(d, s); });
    };
    // "Geen" excludes the rest: ticking it turns "A|B" into "Geen", and ticking A afterwards turns
    // "Geen" into "A". The boxes show this after the rebuild.
    if (aan) {
        if (Gelijk(gekozen, QStringLiteral("Geen")))
            delen.clear();
        else
            weg(QStringLiteral("Geen"));
        delen << gekozen;
    } else {
        weg(gekozen);
    }
    // Written in the order of the definition and once per option, whatever the order of ticking:
    // with C chosen, ticking A gives "A|C".
    QStringList uit;
    for (const QString& o : vr->Opties)
        if (DossierInLijst(delen, o))
            uit << o;
    Zet(sleutel, uit.join(QLatin1Char('|')));
    HerbouwLater(sleutel + QLatin1Char('#') + QString::number(optie));
}

void TIosRiab::NietGedaanWijzig(const QString& code, bool aan)
{
    if (FVullen)
        return;
    if (aan) {
        // VraagVeld tests for exactly this "1". Unticking also clears the reason, whose field is
        // then no longer shown.
        Zet(code + QStringLiteral(".ng"), QStringLiteral("1"));
    } else {
        Zet(code + QStringLiteral(".ng"), QString());
        Zet(code + QStringLiteral(".reden"), QString());
    }
    HerbouwLater(code + QStringLiteral(".ng"));
}

void TIosRiab::SnelTekstWijzig(const QString& sleutel, QComboBox* cb)
{
    // The prompt at index 0 is not a text to add.
    if (FVullen || cb->currentIndex() <= 0)
        return;
    // The answers hold what was typed so far, since TekstWijzig stores each change. A space is put
    // between only where needed: "a" plus "x" gives "a x", while an empty text or one ending in a
    // space or line break gets none.
    QString t = FA.Waarde(sleutel);
    if (!t.isEmpty() && !t.endsWith(QLatin1Char(' ')) && !t.endsWith(QLatin1Char('\r')) && !t.endsWith(QLatin1Char('\n')))
        t += QLatin1Char(' ');
    t += cb->currentText();
    Zet(sleutel, t);
    // The rebuild shows the longer text in the memo and sets the chooser back on its prompt, so
    // the same text can be picked again.
    HerbouwLater(cb->objectName());
}
