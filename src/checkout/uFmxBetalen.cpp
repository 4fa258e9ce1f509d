// The card-terminal window and the payment window of the checkout.

#include "uFmxKassaHulp.h"

#include "uClientSession.h"
#include "uEntities.h"
#include "uFactuurData.h"
#include "uFout.h"
#include "uGebruikersTekst.h"
#include "uGebruikersTekstStil.h"
#include "uKlok.h"
#include "uKvlBouw.h"
#include "uKvlEenmaal.h"
#include "uKvlGrid.h"
#include "uKvlVenster.h"
#include "uLogboek.h"
#include "uLokaleInstellingen.h"
#include "uServiceInterfacesFactuur.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace {

constexpr quint32 Blauw = 0xFF0060B0;
constexpr quint32 Rood = 0xFFC00000;
constexpr quint32 Groen = 0xFF008000;

// Status texts are compared exactly with what the server sends, so this text and the one below
// must match its values letter for letter. A run counts as live only while FStatus equals this
// one.
const QString& Bezig()
{
    static const QString s = QStringLiteral("BEZIG");
    return s;
}
const QString& Betaald()
{
    static const QString s = QStringLiteral("BETAALD");
    return s;
}

// An answer without an object is a failure, not an ended run.
TPinResultaat Antwoord(const std::optional<TPinResultaat>& a)
{
    if (!a)
        throw EKvlFout(QStringLiteral("Geen antwoord van de server."));
    return *a;
}

// The amount as the proposal shows it: whole cents.
Currency OpCenten(Currency c)
{
    const Currency::TCenten k = c.Centen();
    const qint64 e = qint64(k.Aantal) * (Currency::Schaal / 100);
    return Currency::VanEenheden(k.Negatief ? -e : e);
}

// The caption label that TKvlVenster::Veld put above a control.
TKvlLabel* KopVan(QWidget* c, const QString& kop)
{
    TKvlLabel* uit = nullptr;
    if (QWidget* body = c->parentWidget())
        for (auto* l : body->findChildren<TKvlLabel*>(Qt::FindDirectChildrenOnly))
            if (l->text() == kop)
                uit = l;
    return uit;
}

} // namespace

// ---------------------------------------------------------------- terminal

TFmxPin::TFmxPin(TKvlVenster* v, int factuurId, Currency bedrag)
    : QObject(v), FV(v), FFactuurId(factuurId), FBedrag(bedrag)
{
    // Single-shot on purpose: Peil starts the timer again itself once an answer is handled. A
    // request slower than 1.5 seconds thus delays the next poll instead of overlapping it.
    FTimer = new QTimer(this);
    FTimer->setInterval(1500);
    FTimer->setSingleShot(true);
    connect(FTimer, &QTimer::timeout, this, [this] { Peil(); });
}

TFmxPin::~TFmxPin()
{
    FTimer->stop();
}

// Builds the window, hooks up its closing and the Esc key, notes the open amount and leaves the
// start to the event loop. It returns before the payment has begun; klaar hears the outcome when
// the window closes. TFmxPin is a child of the window and is destroyed with it.
void FmxPinBetaling(QWidget* vorm, int factuurId, Currency bedrag, const QString& omschrijving,
                    std::function<void(bool)> klaar)
{
    const TKvlThema t = Thema();
    auto* v = new TKvlVenster(vorm, QStringLiteral("Pinbetaling"), 460, 520);
    auto* p = new TFmxPin(v, factuurId, bedrag);
    p->FKlaar = std::move(klaar);
    v->Tekst(omschrijving, t.TekstZacht);
    TKvlLabel* som = v->Tekst(EuroTekst(bedrag), t.Tekst);
    som->ZetLetter(26, true);
    p->FLblStatus = v->Tekst(QString(), Blauw);
    p->FLblStatus->ZetLetter(15, true);
    p->FBon = v->Tekstvak(QStringLiteral("Kassabon"), QString(), 220);
    p->FBon->setReadOnly(true);
    p->FBon->hide();
    // The caption is looked up so that it can be hidden and shown together with the receipt box;
    // otherwise it would stand alone above an empty space until a receipt arrives.
    p->FBonKop = KopVan(p->FBon, QStringLiteral("Kassabon"));
    if (p->FBonKop)
        p->FBonKop->hide();
    p->FSluit = v->Knop(QStringLiteral("Sluiten"), [p] { p->SluitTik(); }, true, true, 100);
    p->FOpnieuw = v->Knop(QStringLiteral("Opnieuw"), [p] { p->OpnieuwTik(); }, false, true, 100);
    p->FAnnuleer = v->Knop(QStringLiteral("Annuleren"), [p] { p->AnnuleerTik(); }, false, true, 100);
    v->OnGesloten = [p] { p->Gesloten(); };
    // Esc during a run asks the terminal to stop and closes once the run has
    // ended, so that a payment made meanwhile is still reported; after the
    // no-reaction warning it closes at once.
    auto vorige = v->Dim()->OpToets;
    v->Dim()->OpToets = [p, vorige](QKeyEvent* e) {
        // A start whose answer was lost is not left by Esc without asking.
        if (e->key() == Qt::Key_Escape && p->FStartOnbekend) {
            // Goes through SluitTik, which asks what the terminal shows. Returning true keeps the
            // key from the previous handler.
            p->SluitTik();
            return true;
        }
        if (e->key() == Qt::Key_Escape && p->FStatus == Bezig() && p->FTransactieId != 0 && !p->FWaarschuwing) {
            // Remembers the wish to close; Verwerk acts on it once an answer ends the run. If a
            // cancel is already under way its button is disabled, and a second Esc then sends no
            // second request.
            p->FSluitBijEinde = true;
            if (p->FAnnuleer->isEnabled())
                p->AnnuleerTik();
            return true;
        }
        return vorige ? vorige(e) : false;
    };
    // This baseline has to be read before the start: BetaaldVolgensServer recognises a payment by
    // a drop below it. If the read fails it stays empty and no payment is ever inferred from the
    // invoice, but the payment itself can still go ahead.
    try {
        p->FOpenBijStart = TClientSession::Instance().Facturen().OpenBedrag(factuurId);
    } catch (const std::exception&) {
        p->FOpenBijStart.reset();
    }
    v->Toon();
    // The window is on screen before the first request.
    QTimer::singleShot(0, p, [p] { p->StartBetaling(); });
}

void TFmxPin::ZetStatus(const QString& tekst, quint32 kleur)
{
    FLblStatus->setText(tekst);
    FLblStatus->ZetKleur(kleur);
}

// Begins a run, both the first time and after Opnieuw. Success stores the transaction number and
// starts polling; an exception goes to Mislukt, which offers another try.
void TFmxPin::StartBetaling()
{
    if (FV->Gesloten())
        return;
    // State of an earlier try must not leak into this one: an old FWaarschuwing would let Esc skip
    // the cancel, and an old FSluitBijEinde would close the window as soon as the new run ends. A
    // zero transaction number means there is nothing on the server to cancel yet.
    FTransactieId = 0;
    FStatus = Bezig();
    FWaarschuwing = false;
    FSluitBijEinde = false;
    FBon->hide();
    if (FBonKop)
        FBonKop->hide();
    FOpnieuw->hide();
    FSluit->hide();
    FAnnuleer->show();
    FAnnuleer->setEnabled(true);
    ZetStatus(QStringLiteral("Verbinden met de pinautomaat..."), Blauw);
    try {
        const TPinResultaat a =
            // herhaalbaar: a start whose answer was lost is checked against the invoice and asked first (NaOnbekendeStart)
            Antwoord(TClientSession::Instance().Pin().Start(FFactuurId, FBedrag, LeesPinTerminal()));
        FTransactieId = a.TransactieId;
        // The waiting time counts from the answer to the start, so a slow connection does not use
        // up part of the three minutes that Peil allows.
        FGestart = Klok::Nu();
        Verwerk(a);
        // The first answer may already end the run; polling starts only when it did not.
        if (FStatus == Bezig())
            FTimer->start();
    } catch (const std::exception& e) {
        // Refused or never sent: nothing runs. Sent without an answer: the
        // terminal may be taking this payment now.
        FStartOnbekend = IsOnbekend(e);
        Mislukt(FStartOnbekend ? QStringLiteral("Het is niet zeker of de pinautomaat de betaling heeft gestart:\n") +
                                     GebruikersTekst(e) + QStringLiteral("\nKijk op de pinautomaat.")
                               : QStringLiteral("De pinbetaling kon niet starten:\n") + GebruikersTekst(e));
    }
}

// Compares the present open amount with the one at opening: 42.50 then and 0.00 now means paid,
// 42.50 both times does not. False means "not shown to be paid", since a missing baseline or a
// failed read gives the same result.
bool TFmxPin::BetaaldVolgensServer()
{
    if (!FOpenBijStart)
        return false;
    try {
        return TClientSession::Instance().Facturen().OpenBedrag(FFactuurId) < *FOpenBijStart;
    } catch (const std::exception&) {
        return false;
    }
}

// The paid end state when the invoice, not the terminal's status, gives the proof. Setting
// FBetaald makes Gesloten report success, and clearing FStartOnbekend lets Sluiten close without a
// question.
void TFmxPin::ToonBetaald()
{
    FStatus = Betaald();
    FBetaald = true;
    FStartOnbekend = false;
    FAnnuleer->hide();
    FOpnieuw->hide();
    FSluit->show();
    ZetStatus(QStringLiteral("Betaald - de betaling is geboekt."), Groen);
}

// Before charging again, two checks guard against a double payment: an uncertain start goes to the
// question for the user, and a run that ended in Mislukt is first compared with the invoice.
void TFmxPin::OpnieuwTik()
{
    if (FStartOnbekend) {
        NaOnbekendeStart(true);
        return;
    }
    // A start that failed on the way back may still have charged the card:
    // when the invoice owes less than when the window opened, it did.
    if (FStatus == QStringLiteral("MISLUKT") && BetaaldVolgensServer()) {
        ToonBetaald();
        return;
    }
    StartBetaling();
}

// Settles a start whose answer was lost. The invoice decides if it shows a payment; otherwise the
// user says what the terminal displays. The flag opnieuw tells what follows an aborted payment:
// true starts a new run, false closes the window.
void TFmxPin::NaOnbekendeStart(bool opnieuw)
{
    if (BetaaldVolgensServer()) {
        ToonBetaald();
        return;
    }
    QWidget* vorm = qobject_cast<QWidget*>(FV->parent());
    if (!vorm)
        return;
    // The choice is answered later, when this window may already be gone; the guarded pointer then
    // turns the answer into a no-op.
    QPointer<TFmxPin> zelf(this);
    KvlKeuze(vorm,
             QStringLiteral("Het antwoord op het starten van de betaling kwam niet aan. Wat toont de pinautomaat?"),
             {QStringLiteral("Afgebroken of mislukt"), QStringLiteral("Betaald")}, [zelf, opnieuw](int keuze) {
                 // A negative choice leaves FStartOnbekend set, so the next press on Sluiten or
                 // Opnieuw asks again.
                 if (!zelf || zelf->FV->Gesloten() || keuze < 0)
                     return;
                 // What the server holds goes first.
                 if (zelf->BetaaldVolgensServer()) {
                     zelf->ToonBetaald();
                     return;
                 }
                 // The terminal says paid but the invoice does not show it yet. Opnieuw is hidden
                 // so that the card is not charged twice, and FStartOnbekend is cleared so that
                 // Sluiten works. FBetaald stays as it was: the payment has not been seen on the
                 // invoice.
                 if (keuze == 1) {
                     zelf->ZetStatus(QStringLiteral("De pinautomaat meldt betaald, maar de betaling staat nog niet op "
                                                    "de factuur. Start geen nieuwe pinbetaling; kijk bij Facturen of "
                                                    "ze binnenkomt."),
                                     Rood);
                     zelf->FOpnieuw->hide();
                     zelf->FStartOnbekend = false;
                     return;
                 }
                 zelf->FStartOnbekend = false;
                 if (opnieuw)
                     zelf->StartBetaling();
                 else
                     zelf->FV->Sluit();
             });
}

// Handles the answers to start, poll and cancel alike. Busy leaves the window waiting; any other
// status ends the run, and anything but the paid status counts as not paid and offers Opnieuw. It
// does not start the timer: the callers do that when the status is still busy.
void TFmxPin::Verwerk(const TPinResultaat& antwoord)
{
    FStatus = antwoord.Status;
    // An answer without a receipt leaves the one already shown in place, so a later poll does not
    // wipe it.
    if (!antwoord.Bon.isEmpty()) {
        FBon->setPlainText(antwoord.Bon);
        FBon->show();
        if (FBonKop)
            FBonKop->show();
    }
    if (FStatus == Bezig()) {
        ZetStatus(QStringLiteral("Volg de instructies op de pinautomaat..."), Blauw);
        return;
    }
    FTimer->stop();
    FAnnuleer->hide();
    FSluit->show();
    if (FStatus == Betaald()) {
        FBetaald = true;
        ZetStatus(QStringLiteral("Betaald - de betaling is geboekt."), Groen);
    } else {
        ZetStatus(antwoord.Melding.isEmpty() ? QStringLiteral("Niet betaald.") : antwoord.Melding, Rood);
        FOpnieuw->show();
    }
    // Comes last, because closing leads to Gesloten, which reports FBetaald and cancels a run that
    // is still busy; status and result must be final by then.
    if (FSluitBijEinde)
        FV->Sluit();
}

// End state for a start that failed. The status set here is what OpnieuwTik looks for before it
// charges again. The window stays open so that the message can be read.
void TFmxPin::Mislukt(const QString& tekst)
{
    FTimer->stop();
    FStatus = QStringLiteral("MISLUKT");
    FAnnuleer->hide();
    FOpnieuw->show();
    FSluit->show();
    ZetStatus(tekst, Rood);
}

// One poll. Each pass stops the timer, asks for the status and starts the timer again only while
// the run is busy and the window open. A failed request leaves FStatus busy, so polling goes on
// through an outage.
void TFmxPin::Peil()
{
    if (FV->Gesloten())
        return;
    FTimer->stop();
    // Logged out meanwhile: no request without the user's session.
    if (TClientSession::Instance().Token().isEmpty())
        return;
    try {
        const TPinResultaat antwoord = Antwoord(TClientSession::Instance().Pin().Status(FTransactieId));
        // FStoring marks an outage, so the log gets one entry at its start and one at its end
        // instead of one for each poll.
        if (FStoring) {
            FStoring = false;
            LogInfo(QStringLiteral("Pinstatus opvragen weer gelukt"));
        }
        Verwerk(antwoord);
    } catch (const std::exception& e) {
        // Polled every few seconds: an outage is logged when it starts.
        if (!FStoring) {
            FStoring = true;
            LogUitzondering(e, QStringLiteral("Pinstatus opvragen mislukt"));
        }
        ZetStatus(QStringLiteral("Status opvragen mislukt, opnieuw proberen...\n") + GebruikersTekstStil(e), Blauw);
    }
    if (FStatus != Bezig() || FV->Gesloten())
        return;
    // From 181 seconds on, each poll puts the warning back over the text Verwerk has just set.
    // Polling goes on, so a late payment is still picked up; the flag also hands Esc back to the
    // window's own handler.
    if (FGestart.secsTo(Klok::Nu()) > 180) {
        FWaarschuwing = true;
        ZetStatus(QStringLiteral("Geen reactie van de pinautomaat. Controleer de terminal of annuleer."), Rood);
    }
    FTimer->start();
}

void TFmxPin::AnnuleerTik()
{
    // Without a transaction number there is nothing to cancel on the server. The status must leave
    // busy first, or SluitTik would refuse to close.
    if (FTransactieId == 0) {
        FStatus = QStringLiteral("GEANNULEERD");
        SluitTik();
        return;
    }
    // Polling pauses during the cancel, so that a poll cannot replace the text or handle an answer
    // in between. Both the busy answer and the failure start it again, because the terminal may
    // still finish the payment.
    FTimer->stop();
    FAnnuleer->setEnabled(false);
    ZetStatus(QStringLiteral("Annuleren..."), Blauw);
    try {
        // herhaalbaar: cancels the run; a cancelled run stays cancelled
        Verwerk(Antwoord(TClientSession::Instance().Pin().Annuleer(FTransactieId)));
        if (FStatus == Bezig() && !FV->Gesloten())
            FTimer->start();
    } catch (const std::exception& e) {
        FAnnuleer->setEnabled(true);
        ZetStatus(QStringLiteral("Annuleren mislukt: ") + GebruikersTekst(e) +
                      QStringLiteral("\nBreek de betaling zo nodig af op de pinautomaat."),
                  Rood);
        FTimer->start();
    }
}

// Closes only from a settled state. The uncertain start is tested first, because its status is no
// longer busy and it would otherwise close without the question.
void TFmxPin::SluitTik()
{
    if (FStartOnbekend) {
        NaOnbekendeStart(false);
        return;
    }
    if (FStatus == Bezig()) {
        KvlMelding(QStringLiteral("De betaling loopt nog. Wacht op de pinautomaat of klik op Annuleren."));
        return;
    }
    FV->Sluit();
}

// Runs on every way of closing. A run still busy is cancelled here, and the answer goes through
// Verwerk: if the payment got through just before the cancel, FBetaald becomes true and the caller
// still hears of it.
void TFmxPin::Gesloten()
{
    FTimer->stop();
    if (FStatus == Bezig() && FTransactieId > 0) {
        try {
            // herhaalbaar: cancels the run; a cancelled run stays cancelled
            Verwerk(Antwoord(TClientSession::Instance().Pin().Annuleer(FTransactieId)));
        } catch (const std::exception&) {
            // The window goes anyway; the server keeps the run's outcome.
        }
        FTimer->stop();
    }
    // The callback is taken out of the member before it is called, so a second pass through here
    // finds nothing and cannot report twice.
    auto klaar = std::move(FKlaar);
    FKlaar = nullptr;
    if (klaar)
        klaar(FBetaald);
}

// ---------------------------------------------------------------- payment

namespace {

// The order is a contract: BetaalTik switches on the index, WijzeGewijzigd enables the amount for
// 0 and 1, and startWijze is an index into this list. Inserting a line means changing those too.
const QStringList& Wijzen()
{
    static const QStringList w{QStringLiteral("Pin"), QStringLiteral("Contant"), QStringLiteral("Cadeaubon"),
                               QStringLiteral("Betaalverzoek per e-mail (online betalen)"),
                               QStringLiteral("Rest op rekening laten staan")};
    return w;
}

// A server action of the payment window: clicks and keys that queued up
// while the call held the UI thread do not repeat it on the new proposal.
template <class F>
void Afgeschermd(TFmxBetalen* b, F&& actie)
{
    KvlAfgeschermd(b, &TFmxBetalen::FInRoep, std::forward<F>(actie));
}

} // namespace

TFmxBetalen::TFmxBetalen(QObject* eigenaar) : QObject(eigenaar) {}

// Collects the invoices, builds the window and reads the open amounts before showing anything.
// With nothing to pay the window closes unseen and klaar gets true; when no amount can be read it
// closes with a message and klaar gets false.
void FmxBetalen(QWidget* vorm, const std::vector<int>& ids, int startWijze, std::function<void(bool)> klaar)
{
    const TKvlThema t = Thema();
    auto* v = new TKvlVenster(vorm, QStringLiteral("Betalen"), 760, 620);
    auto* b = new TFmxBetalen(v);
    b->FForm = vorm;
    b->FV = v;
    TXDataClient& c = TClientSession::Instance().Client();
    for (int id : ids) {
        // Skips invalid and repeated ids: 12, 12, 0, 15 becomes 12, 15. A repeated id would count
        // its open amount twice in NogOpen.
        if (id <= 0 || std::find(b->FIds.begin(), b->FIds.end(), id) != b->FIds.end())
            continue;
        b->FIds.push_back(id);
        QString nummer;
        try {
            if (const auto f = c.Get<TFactuur>(id))
                nummer = f->Nummer;
        } catch (const std::exception&) {
            nummer.clear();
        }
        // The number is for display only; when it cannot be read or is empty the id stands in, and
        // the payment can still go on.
        b->FNummers[id] = nummer.isEmpty() ? QString::number(id) : nummer;
        b->FOpen[id] = Currency();
    }

    b->FFacturen = new TKvlGrid(v->Inhoud()->Inhoud(), QStringLiteral("kassabetalen"));
    b->FFacturen->setAccessibleName(QStringLiteral("Facturen"));
    b->FFacturen->ZetStrekKolom(0);
    b->FFacturen->ZetFilteren(false);
    b->FFacturen->Kolom(QStringLiteral("Factuur"), 300, TKvlKolSoort::ksTekst);
    b->FFacturen->Kolom(QStringLiteral("Open"), 120, TKvlKolSoort::ksBedrag);
    v->Veld(QString(), b->FFacturen, 140);
    b->FRest = v->Tekst(QString(), t.Tekst);
    b->FRest->ZetLetter(20, true);
    QWidget* rij = v->Rij(56);
    // An index outside the list falls back to the first way of paying.
    const int start = startWijze >= 0 && startWijze < Wijzen().size() ? startWijze : 0;
    b->FWijze = v->Keuze(QStringLiteral("Betaalwijze"), Wijzen(), start, rij, 320);
    b->FBedrag = v->Invoer(QStringLiteral("Bedrag"), QString(), rij, 120);
    KvlZetGetal(b->FBedrag, TKvlGetal::Bedrag);
    b->FBetaalKnop = new QPushButton(QStringLiteral("Betalen"), rij);
    v->Kolom(rij, QStringLiteral(" "), b->FBetaalKnop, 120, false);
    b->FBetaald = new TKvlGrid(v->Inhoud()->Inhoud(), QStringLiteral("kassabetaald"));
    b->FBetaald->setAccessibleName(QStringLiteral("Betaald"));
    b->FBetaald->ZetStrekKolom(2);
    b->FBetaald->ZetFilteren(false);
    b->FBetaald->ZetSorteren(false);
    b->FBetaald->Kolom(QStringLiteral("Betaald"), 220, TKvlKolSoort::ksTekst);
    b->FBetaald->Kolom(QStringLiteral("Bedrag"), 100, TKvlKolSoort::ksBedrag);
    b->FBetaald->Kolom(QStringLiteral("Toelichting"), 300, TKvlKolSoort::ksTekst);
    v->Veld(QStringLiteral("Betaald"), b->FBetaald, 170);
    v->Knop(QStringLiteral("Klaar"), [b] { b->Klaar(); }, false, true, 100);

    QObject::connect(b->FWijze, &QComboBox::currentIndexChanged, b, [b] { b->WijzeGewijzigd(); });
    QObject::connect(b->FBetaalKnop, &QPushButton::clicked, b, [b] { b->BetaalTik(); });
    b->FBedrag->installEventFilter(b);
    // FBetaaldIets means that something was done, not that the invoices are settled: a part
    // payment or a mailed payment request sets it too.
    v->OnGesloten = [b, klaar = std::move(klaar)] {
        if (klaar)
            klaar(b->FBetaaldIets);
    };

    // The signal was connected after the start choice was set, so the amount box needs this one
    // call to match it.
    b->WijzeGewijzigd();
    // A start at which not one open amount can be read is a failure, not
    // "nothing open".
    QString fout;
    // An empty list counts as read, since there was nothing that could fail; it then takes the
    // nothing-open branch below.
    bool gelezen = b->FIds.empty();
    for (int id : b->FIds) {
        QString f;
        if (b->LeesOpenStart(id, &f))
            gelezen = true;
        else
            fout = f;
    }
    if (!gelezen) {
        KvlMelding(QStringLiteral("Betaling mislukt: ") + fout);
        v->Sluit();
        return;
    }
    // The amounts were read just above, so this only draws them.
    b->Vernieuw(false);
    if (b->NogOpen() > Currency()) {
        v->Toon();
        if (b->FBedrag->isEnabled())
            b->FBedrag->setFocus(Qt::OtherFocusReason);
    } else {
        b->FBetaaldIets = true;
        v->Sluit();
    }
}

// Reads one open amount into FOpen and returns whether that worked. For an invoice marked
// uncertain it does not read by itself: it returns false, or with nakijken runs the check kept in
// FBoeking, which fills FOpen.
bool TFmxBetalen::LeesOpenStart(int id, QString* fout, bool nakijken)
{
    const QString sleutel = QString::number(id);
    try {
        // What a lost answer did, read at the user's next press (not in the
        // same breath as the failure): its check reads the open amount.
        if (FBoeking.Onzeker(sleutel)) {
            if (!nakijken)
                return false;
            FBoeking.KijkNa(sleutel);
            return true;
        }
        FOpen[id] = TClientSession::Instance().Facturen().OpenBedrag(id);
        return true;
    } catch (const std::exception& e) {
        const QString tekst = GebruikersTekst(e);
        if (fout)
            *fout = tekst;
        // Only after this window acted on the invoice may its amount have
        // moved; before that the last known amount stands.
        if (FGeraakt.count(id) && !FBoeking.Onzeker(sleutel))
            FBoeking.ZetOnzeker(sleutel, [this, id] {
                FOpen[id] = TClientSession::Instance().Facturen().OpenBedrag(id);
                return false;
            });
        return false;
    }
}

bool TFmxBetalen::Onbekend(int id) const
{
    return FBoeking.Onzeker(QString::number(id));
}

bool TFmxBetalen::IetsOnbekend() const
{
    return std::any_of(FIds.begin(), FIds.end(), [this](int id) { return Onbekend(id); });
}

// Writes one payment and makes sure geboekt runs for it, also when the answer was lost. Pass the
// part for a known amount, or zero when the server decides the amount, as with a voucher. FOpen
// must still hold the amount from before the payment.
void TFmxBetalen::Boek(int id, Currency deel, const std::function<void()>& schrijf,
                       const std::function<void()>& geboekt)
{
    FGeraakt.insert(id);
    const Currency voor = FOpen[id];
    // Kept by FBoeking, which lives as long as this window. It runs after a
    // lost answer: right away, or before the next payment.
    auto zoek = [this, id, voor, deel, geboekt] {
        const Currency nu = TClientSession::Instance().Facturen().OpenBedrag(id);
        FOpen[id] = nu;
        // With 50.00 open and a part of 20.00, a reading of 30.00 or less proves the booking and
        // 50.00 does not. For a part of zero any drop is proof.
        const bool gedaan = deel > Currency() ? nu <= voor - deel : nu < voor;
        if (gedaan)
            geboekt();
        return gedaan;
    };
    FBoeking.Voer(QString::number(id), schrijf, zoek);
    // When the check has already run it has called geboekt itself; calling it here as well would
    // log the payment twice.
    if (!FBoeking.Nagekeken())
        geboekt();
}

QString TFmxBetalen::Nummer(int id) const
{
    const auto it = FNummers.find(id);
    return it == FNummers.end() ? QString::number(id) : it->second;
}

// Adds the last known amounts without asking the server. While an invoice is uncertain its share
// may be out of date, so callers that decide on payment test IetsOnbekend first.
Currency TFmxBetalen::NogOpen() const
{
    Currency som;
    for (int id : FIds) {
        const auto it = FOpen.find(id);
        if (it != FOpen.end())
            som = BedragSom(som, it->second);
    }
    return som;
}

// Redraws both grids and proposes the amount to pay. With lezen it asks the server for each
// invoice first; one failure does not stop the others, and fout then keeps the last message.
void TFmxBetalen::Vernieuw(bool lezen, QString* fout, bool nakijken)
{
    FFacturen->Leeg();
    for (int id : FIds) {
        if (lezen)
            LeesOpenStart(id, fout, nakijken);
        FFacturen->Rij(id, {QStringLiteral("Factuur ") + Nummer(id),
                            Onbekend(id) ? QStringLiteral("onbekend") : BedragTekst(FOpen[id])});
    }
    FFacturen->Klaar();
    FBetaald->Leeg();
    for (size_t i = 0; i < FLog.size(); ++i)
        FBetaald->Rij(int(i) + 1, {FLog[i][0], FLog[i][1], FLog[i][2]});
    FBetaald->Klaar();
    // Tested before the total, because the total would still contain the amount from before the
    // uncertain payment.
    if (IetsOnbekend()) {
        // Never propose what was open before the payment.
        FRest->setText(QStringLiteral("Wat er nog open staat kon niet worden opgehaald"));
        FBedrag->clear();
    } else if (NogOpen() <= Currency()) {
        FRest->setText(QStringLiteral("Alles is betaald"));
        FBedrag->setText(BedragTekst(Currency()));
    } else {
        FRest->setText(QStringLiteral("Nog te betalen: ") + EuroTekst(NogOpen()));
        FBedrag->setText(BedragTekst(NogOpen()));
    }
}

void TFmxBetalen::LogRegel(const QString& wijze, Currency bedrag, const QString& toelichting)
{
    FLog.push_back({wijze, BedragTekst(bedrag), toelichting});
}

// Cash and pin take a typed amount; the other ways do not use it, so the box is closed for them.
void TFmxBetalen::WijzeGewijzigd()
{
    const int i = FWijze->currentIndex();
    FBedrag->setEnabled(i == 0 || i == 1);
}

bool TFmxBetalen::eventFilter(QObject* o, QEvent* e)
{
    if (o == FBedrag && e->type() == QEvent::KeyPress) {
        const int toets = static_cast<QKeyEvent*>(e)->key();
        if (toets == Qt::Key_Return || toets == Qt::Key_Enter) {
            BetaalTik();
            // The key stops here, so the same Enter does not also reach the rest of the window.
            return true;
        }
    }
    return QObject::eventFilter(o, e);
}

// Closes only when every amount is known and nothing is open. An uncertain invoice keeps the
// window open until the next press on Betalen has checked it.
void TFmxBetalen::NaBetaling()
{
    Vernieuw(true);
    if (!IetsOnbekend() && NogOpen() <= Currency())
        FV->Sluit();
}

// Entry for the button and for Enter. It first refuses a second action, then settles uncertain
// invoices, then closes if nothing is open, and only then pays. The uncertain step comes before
// the total because the total relies on those amounts.
void TFmxBetalen::BetaalTik()
{
    if (FBezig || FInRoep || FV->Gesloten())
        return;
    if (IetsOnbekend()) {
        // Read what the lost answers did first; pay only on an amount the
        // user has seen.
        QString fout;
        Afgeschermd(this, [this, &fout] { Vernieuw(true, &fout, true); });
        if (IetsOnbekend())
            KvlMelding(QStringLiteral("Betaling mislukt: ") + fout);
        // Returns even when the check succeeded: the new amount is now on screen and the user has
        // to press again to pay it.
        return;
    }
    if (NogOpen() <= Currency()) {
        FV->Sluit();
        return;
    }
    // A barcode scanned into the amount is no payment.
    const int wijze = FWijze->currentIndex();
    if ((wijze == 0 || wijze == 1) && !KvlGetalGoed(FBedrag))
        return;
    switch (wijze) {
    case 0: Afgeschermd(this, [this] { BetaalHand(true); }); break;
    case 1: Afgeschermd(this, [this] { BetaalHand(false); }); break;
    // Not shielded here because it first asks for a code; the shield goes around the work that
    // follows the answer.
    case 2: Cadeaubon(); break;
    case 3: Afgeschermd(this, [this] { Betaalverzoek(); }); break;
    case 4: FV->Sluit(); break;
    default: break;
    }
}

// Handles cash and pin. Cash, and pin without a configured terminal, is booked directly and spread
// over the invoices in order; pin with a terminal opens its window for one invoice.
void TFmxBetalen::BetaalHand(bool pin)
{
    Currency b = Currency::VanDouble(LeesBedrag(FBedrag->text(), 0));
    if (b <= Currency()) {
        KvlMelding(QStringLiteral("Vul een bedrag in."));
        return;
    }
    const Currency open = NogOpen();
    // Against the proposal in whole cents; never more than exactly open.
    const Currency gegeven = b;
    // Too much is refused for pin but accepted for cash, where the surplus becomes change.
    if (b > OpCenten(open)) {
        if (pin) {
            KvlMelding(QStringLiteral("Het bedrag is hoger dan wat er open staat."));
            return;
        }
    }
    // The proposal in whole cents may lie a fraction above the exact amount; this brings it back,
    // and also caps cash at what is owed.
    b = std::min(b, open);
    const QString terminal = pin ? LeesPinTerminal() : QString();
    if (!pin || terminal.isEmpty()) {
        Currency geboekt, onzeker;
        for (int id : FIds) {
            if (b <= Currency())
                break;
            // With 35.00 for invoices of 30.00 and 12.50, the first gets 30.00 and the second the
            // remaining 5.00.
            const Currency deel = std::min(b, FOpen[id]);
            if (deel <= Currency())
                continue;
            try {
                Boek(
                    id, deel,
                    [id, deel, pin] { TFactuurData::Betaling(id, deel, pin ? TBetaalwijze::bwPin : TBetaalwijze::bwContant); },
                    [this, id, deel, pin] {
                        LogRegel(pin ? QStringLiteral("Pin") : QStringLiteral("Contant"), deel,
                                 QStringLiteral("Factuur ") + Nummer(id));
                        FBetaaldIets = true;
                    });
            } catch (const std::exception& e) {
                // Perhaps booked: that money stays in the drawer until a
                // read tells.
                if (IsOnbekend(e))
                    onzeker += deel;
                KvlMelding(QStringLiteral("Betaling mislukt: ") + GebruikersTekst(e));
                // Stops at the first failure, so no further invoice is paid on top of an unclear
                // or refused one.
                break;
            }
            b -= deel;
            geboekt += deel;
        }
        // What was handed over and not booked goes back to the client.
        if (!pin) {
            // With 50.00 for invoices of 30.00 and 12.50 the change is 7.50. If the second booking
            // is refused it is 20.00; if its answer is lost it stays 7.50, because the 12.50 may
            // have been booked.
            const Currency wissel = gegeven - OpCenten(geboekt + onzeker);
            if (wissel > Currency())
                KvlMelding(QStringLiteral("Wisselgeld teruggeven: ") + EuroTekst(wissel));
        }
        NaBetaling();
        return;
    }
    // The terminal takes one invoice at a time, the first with something open. Any rest is
    // proposed again when its window closes.
    int pinId = 0;
    for (int id : FIds)
        if (FOpen[id] > Currency()) {
            pinId = id;
            break;
        }
    if (pinId == 0)
        return;
    const Currency deel = std::min(b, FOpen[pinId]);
    // FInRoep covers only the call itself, while the terminal window lives on after this method
    // returns; FBezig blocks this window until the callback clears it.
    FBezig = true;
    // Marked before the run, so a failed read afterwards makes the amount uncertain instead of
    // leaving the old one standing.
    FGeraakt.insert(pinId);
    const QString nr = QStringLiteral("Factuur ") + Nummer(pinId);
    QPointer<TFmxBetalen> zelf(this);
    FmxPinBetaling(FForm, pinId, deel, nr, [zelf, deel, nr](bool betaald) {
        if (!zelf)
            return;
        zelf->FBezig = false;
        if (betaald) {
            zelf->LogRegel(QStringLiteral("Pin (pinautomaat)"), deel, nr);
            zelf->FBetaaldIets = true;
        }
        // Also after an unpaid report, because the invoice may show a payment that the terminal
        // window could not confirm.
        zelf->NaBetaling();
    });
}

// Redeems one code on the invoices in order until one stays open. The checks are repeated in the
// callback because the window's state can change while the input is open.
void TFmxBetalen::Cadeaubon()
{
    QPointer<TFmxBetalen> zelf(this);
    KvlInvoer(QStringLiteral("Cadeaubon"), QStringLiteral("Boncode:"), QString(), [zelf](const QString& code) {
        if (!zelf || zelf->FBezig || zelf->FInRoep || zelf->FV->Gesloten() || code.trimmed().isEmpty())
            return;
        Afgeschermd(zelf.data(), [b = zelf.data(), code] {
            const QString getoond = QStringLiteral("Cadeaubon ") + code.trimmed().toUpper();
            for (int id : b->FIds) {
                if (b->FOpen[id] <= Currency())
                    continue;
                try {
                    // Shared by the write and the log callback. If the answer is lost the write
                    // never fills it, and the default text goes into the log.
                    auto tekst = std::make_shared<QString>(QStringLiteral("Verzilverd"));
                    b->Boek(
                        id, Currency(), [id, code, tekst] { *tekst = TFactuurData::Verzilver(id, code); },
                        [b, getoond, tekst] {
                            b->LogRegel(getoond, Currency(), *tekst);
                            b->FBetaaldIets = true;
                        });
                    // After a lost answer the check has already refreshed FOpen. Otherwise it is
                    // read here, because the test below decides on the new amount whether the code
                    // goes on to the next invoice.
                    if (!b->FBoeking.Nagekeken())
                        b->FOpen[id] = TClientSession::Instance().Facturen().OpenBedrag(id);
                } catch (const std::exception& e) {
                    KvlMelding(QStringLiteral("Cadeaubon: ") + GebruikersTekst(e));
                    break;
                }
                // Still open: the voucher is used up.
                if (b->FOpen[id] > Currency())
                    break;
            }
            b->NaBetaling();
        });
    });
}

// Mails a request for each invoice with something open. The open amounts do not change by this;
// the window closes because the client pays later.
void TFmxBetalen::Betaalverzoek()
{
    for (int id : FIds) {
        if (FOpen[id] <= Currency())
            continue;
        try {
            // A request sent stamps the invoice: that tells a lost answer.
            FVerzoek.VoerMetVooraf(
                QString::number(id), [id] { return TFactuurData::Sporen(id).BetaalverzoekOp; },
                [id] { TFactuurData::Betaalverzoek(id); },
                [id](const QDateTime& voor) {
                    const QDateTime nu = TFactuurData::Sporen(id).BetaalverzoekOp;
                    // The stamp must exist and differ from the one read beforehand. An invoice
                    // that already had a request thus counts as sent only when its stamp has
                    // changed.
                    return nu.isValid() && nu != voor;
                });
        } catch (const std::exception& e) {
            KvlMelding(QStringLiteral("Betaalverzoek mislukt: ") + GebruikersTekst(e));
            Vernieuw(true);
            return;
        }
        LogRegel(QStringLiteral("Betaalverzoek"), FOpen[id], QStringLiteral("Factuur ") + Nummer(id));
        FBetaaldIets = true;
    }
    KvlMelding(QStringLiteral(
        "Het betaalverzoek is gemaild. De klant betaalt online; de betaling wordt automatisch geboekt."));
    FV->Sluit();
}

// Leaves with a question when something is still open. The answer comes later, so the window is
// tested again before it is closed.
void TFmxBetalen::Klaar()
{
    if (FBezig || FInRoep || FV->Gesloten())
        return;
    if (NogOpen() <= Currency()) {
        FV->Sluit();
        return;
    }
    QPointer<TFmxBetalen> zelf(this);
    KvlVraag(QStringLiteral("Er staat nog ") + EuroTekst(NogOpen()) + QStringLiteral(" open. Blijft dat op ") +
                 QStringLiteral("rekening staan?"),
             [zelf] {
                 if (zelf && !zelf->FV->Gesloten())
                     zelf->FV->Sluit();
             });
}
