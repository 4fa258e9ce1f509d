/*
 * Shows the proposal worked out from a dictated note as a dialog over the window: transcript, foot
 * markings as checkboxes and report, which the user corrects before anything is processed. Toon
 * creates the object and stores the proposal, Bouw makes the controls and Vul fills them; Vul runs
 * again when a re-work delivers a new proposal. A successful processing or a rejection ends in
 * Sluit, which hides the dialog and tells the caller the outcome once. The text of FBezig doubles
 * as the busy flag: while it is not empty the button handlers return at once.
 */
#include "uFmxSpraakVoorstel.h"

#include "uFout.h"
#include "uGebruikersTekst.h"
#include "uKlantData.h"
#include "uKvlBouw.h"
#include "uKvlEenmaal.h"
#include "uKvlOpschrift.h"
#include "uKvlTaak.h"
#include "uKvlThema.h"
#include "uKvlVeld.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGraphicsOpacityEffect>
#include <QPlainTextEdit>

#include <algorithm>
#include <cmath>

namespace {

// Rounds to the nearest pixel, halves away from zero: 12.5 becomes 13.
int Px(float f) { return int(std::lround(f)); }

// Builds a checkbox caption such as "[nieuw] (?) place: kind – note". The question mark shows that
// the marking is uncertain, and the note part drops out when empty.
QString VinkTekst(const TSpraakMarkering& m)
{
    // Any action other than "bijwerken" is captioned as new.
    QString s = m.Actie == u"bijwerken" ? QStringLiteral("[bijwerken] ") : QStringLiteral("[nieuw] ");
    if (!m.Zeker)
        s += QStringLiteral("(?) ");
    s += m.Plek() + QStringLiteral(": ") + m.Soort();
    if (!m.Notitie.isEmpty())
        s += QStringLiteral(" \u2013 ") + m.Notitie;
    return s;
}

} // namespace

TFmxSpraakVoorstel::TFmxSpraakVoorstel(QWidget* form)
    : QObject(form), FForm(form), FTaak(std::make_unique<TKvlTaak>(this))
{
}

TFmxSpraakVoorstel::~TFmxSpraakVoorstel()
{
    // The controls call back into this object: they go with it.
    delete FDim.data();
}

// The dialog deletes itself after Sluit, so a caller that keeps the returned pointer must reckon
// with it going stale. The fields are set before Vul, which reads FVoorstel.
TFmxSpraakVoorstel* TFmxSpraakVoorstel::Toon(QWidget* form, const QString& klantNaam, int klantId, int openKaartId,
                                             const TSpraakVoorstelInfo& voorstel, TSpraakKlaarProc onKlaar)
{
    auto* v = new TFmxSpraakVoorstel(form);
    v->FKlantId = klantId;
    v->FKaartId = openKaartId;
    v->FVoorstel = voorstel;
    v->FOnKlaar = std::move(onKlaar);
    v->Bouw(klantNaam);
    v->Vul();
    return v;
}

// Tells of the background re-work alone. During the blocking call in Verwerk the task is not used,
// and just the text of FBezig shows that work is going on.
bool TFmxSpraakVoorstel::Bezig() const { return FTaak->Bezig(); }

void TFmxSpraakVoorstel::Bouw(const QString& klantNaam)
{
    const TKvlThema t = Thema();
    const int m = Px(t.Marge);

    FDim = new TKvlDimLaag(FForm);
    FDim->setObjectName(QStringLiteral("SpraakVoorstel"));
    auto* kaart = new TKvlVlak(FDim);
    kaart->ZetVulling(t.Vlak);
    kaart->ZetHoek(t.Hoek);
    kaart->ZetRaakbaar(true);
    // The card follows the window's height within limits: a form of 700 gives 650, one of 500
    // gives 480 instead of 450, and one of 1000 stops at 760.
    KvlDock(kaart, KvlUitlijn::Midden, {}, 900, std::clamp(FForm->height() - 50, 480, 760));

    TKvlLabel* titel = KvlTekst(kaart, QStringLiteral("Ingesproken notitie \u2013 ") + klantNaam, t.KopGrootte + 2,
                                t.Tekst, true);
    titel->setObjectName(QStringLiteral("titel"));
    KvlZetMarges(titel, QMargins(m, 14, m, 2));

    FKnoppen = new QWidget(kaart);
    KvlDock(FKnoppen, KvlUitlijn::Onder, QMargins(m - 4, 6, m - 4, 14), -1, Px(t.KnopHoogte));
    TKvlDock::Van(FKnoppen);
    const auto knop = [&](const QString& tekst, int soort, int breedte, KvlUitlijn kant, TProc actie) {
        TKvlKnopVlak* k = KvlKnop(FKnoppen, tekst, soort, std::move(actie));
        KvlZetUitlijn(k, kant);
        KvlZetBreedte(k, breedte);
        KvlZetMarges(k, QMargins(4, 0, 4, 0));
        if (soort != 0)
            k->ZetRand(t.Lijn, 1);
        // ZetBezig reaches the buttons through this list; a button left out of it would stay
        // enabled during work.
        FKnopLijst.push_back(k);
        return k;
    };
    knop(QStringLiteral("Verwerken"), 0, 140, KvlUitlijn::Rechts, [this] { VerwerkTik(); });
    knop(QStringLiteral("Tekst opnieuw uitwerken"), 1, 210, KvlUitlijn::Rechts, [this] { OpnieuwTik(); });
    knop(QStringLiteral("Afwijzen"), 2, 110, KvlUitlijn::Links, [this] { AfwijzenTik(); });
    FBezig = new TKvlLabel(FKnoppen);
    FBezig->setObjectName(QStringLiteral("bezig"));
    FBezig->ZetLetter(t.TekstGrootte);
    FBezig->ZetKleur(t.Primair);
    FBezig->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    FBezig->ZetAfkappen(true);
    KvlDock(FBezig, KvlUitlijn::Vullen, QMargins(12, 0, 0, 0));

    FDienst = KvlTekst(kaart, QString(), t.KleinGrootte, t.TekstZacht, false);
    FDienst->setObjectName(QStringLiteral("dienst"));
    KvlZetUitlijn(FDienst, KvlUitlijn::Onder);
    KvlZetMarges(FDienst, QMargins(m, 0, m, 0));

    FScroll = new TKvlScroll(kaart);
    KvlDock(FScroll, KvlUitlijn::Vullen);
    QWidget* lijst = FScroll->Inhoud();
    const auto kop = [&](const QString& tekst) {
        auto* l = new TKvlLabel(lijst, tekst);
        l->ZetLetter(t.TekstGrootte, true);
        l->ZetKleur(t.Tekst);
        l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        l->ZetAfkappen(true);
        KvlDock(l, KvlUitlijn::Boven, QMargins(m, 10, m, 0), -1, 24);
    };
    const auto memo = [&](const QString& naam, int hoogte) {
        auto* e = new QPlainTextEdit(lijst);
        e->setObjectName(naam);
        e->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        // Tab moves to the next control instead of typing a tab into the text.
        e->setTabChangesFocus(true);
        KvlDock(e, KvlUitlijn::Boven, QMargins(m, 2, m, 0), -1, hoogte);
        return e;
    };
    kop(QStringLiteral("Wat er gezegd is (corrigeer zo nodig en kies \"Tekst opnieuw uitwerken\")"));
    memTekst = memo(QStringLiteral("memTekst"), 100);
    kop(QStringLiteral("Markeringen voor de voetenkaart (vink uit wat niet klopt)"));
    FMarkVak = new QWidget(lijst);
    FMarkVak->setObjectName(QStringLiteral("markeringen"));
    KvlDock(FMarkVak, KvlUitlijn::Boven, QMargins(m, 2, m, 0), -1, 28);
    TKvlDock::Van(FMarkVak);
    FOnduidelijk = KvlTekst(lijst, QString(), t.TekstGrootte, t.Fout, false);
    FOnduidelijk->setObjectName(QStringLiteral("onduidelijk"));
    KvlZetMarges(FOnduidelijk, QMargins(m, 4, m, 0));
    kop(QStringLiteral("Verslag (komt bij de behandeling van vandaag; leeg = geen verslag)"));
    memVerslag = memo(QStringLiteral("memVerslag"), 180);
    KvlRuimte(lijst, 12);

    FDim->show();
    FDim->raise();
}

// Puts FVoorstel into the controls, overwriting what the user typed or ticked. It must therefore
// run only for a proposal that is new to the dialog.
void TFmxSpraakVoorstel::Vul()
{
    memTekst->setPlainText(FVoorstel.Transcriptie);
    memVerslag->setPlainText(FVoorstel.Verslag);

    const QObjectList oud = FMarkVak->children(); // a copy: Opruimen unparents
    for (QObject* c : oud)
        if (auto* w = qobject_cast<QWidget*>(c))
            Opruimen(w);
    // The old checkboxes are gone, so their pointers go too. The list is refilled in the order of
    // FVoorstel.Markeringen, because Verwerk pairs checkbox i with marking i.
    FVinkjes.clear();
    for (const TSpraakMarkering& mk : FVoorstel.Markeringen) {
        auto* v = KvlMetOpschrift<QCheckBox>(VinkTekst(mk), FMarkVak);
        // An uncertain marking starts unticked, so it is skipped unless the user ticks it.
        v->setChecked(mk.Zeker);
        KvlDock(v, KvlUitlijn::Boven, {}, -1, 26);
        // On a re-work the box is already on screen, and Qt keeps a child added to a visible
        // parent hidden until it is shown.
        v->show();
        FVinkjes.push_back(v);
    }
    if (FVinkjes.empty()) {
        const TKvlThema t = Thema();
        auto* l = new TKvlLabel(FMarkVak, QStringLiteral("(geen plekken op de voet genoemd)"));
        l->setObjectName(QStringLiteral("geenMarkeringen"));
        l->ZetLetter(t.TekstGrootte);
        l->ZetKleur(t.TekstZacht);
        l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        KvlDock(l, KvlUitlijn::Boven, {}, -1, 24);
        l->show();
        KvlZetHoogte(FMarkVak, 28);
    } else {
        // 26 pixels per checkbox plus 4 spare: three markings give 82.
        KvlZetHoogte(FMarkVak, 26 * int(FVinkjes.size()) + 4);
    }

    FOnduidelijk->setText(QStringLiteral("Let op: ") + FVoorstel.Onduidelijk);
    FOnduidelijk->setVisible(!FVoorstel.Onduidelijk.isEmpty());
    FDienst->setText(QStringLiteral("Uitgewerkt door ") + FVoorstel.Dienst + QStringLiteral(". Er wordt pas ") +
                     QStringLiteral("iets opgeslagen na \"Verwerken\". De opname zelf is niet bewaard."));
}

// A text means busy and disables the buttons; an empty text ends the work and enables them again.
// Every path that leaves the dialog open after work has to come back here with an empty text, or
// the handlers keep refusing.
void TFmxSpraakVoorstel::ZetBezig(const QString& tekst)
{
    FBezig->setText(tekst);
    const bool aan = tekst.isEmpty();
    for (TKvlKnopVlak* k : FKnopLijst) {
        k->setEnabled(aan);
        // A drawn button looks the same when disabled: fade it.
        if (aan) {
            // Qt deletes the installed effect when it is replaced, also by null, so the fade needs
            // no cleaning up.
            k->setGraphicsEffect(nullptr);
        } else {
            auto* vaag = new QGraphicsOpacityEffect(k);
            vaag->setOpacity(0.45);
            k->setGraphicsEffect(vaag);
        }
    }
}

void TFmxSpraakVoorstel::VerwerkTik()
{
    if (FKlaar || !FBezig->text().isEmpty())
        return;
    // Without a report no read tells whether a lost answer processed the
    // proposal: the next press asks first.
    KvlEerstVragen(this, FVerwerk, QString(),
                   QStringLiteral("Het voorstel is misschien al verwerkt. Toch nog een keer verwerken?"),
                   [zelf = QPointer<TFmxSpraakVoorstel>(this)] {
                       if (zelf)
                           zelf->Verwerk();
                   });
}

// Sends the report and the unticked markings in one blocking call and closes the dialog when it
// succeeds. The busy test is repeated here because the question in VerwerkTik may be answered
// after the state has changed.
void TFmxSpraakVoorstel::Verwerk()
{
    if (FKlaar || !FBezig->text().isEmpty())
        return;
    std::vector<int> overslaan;
    for (size_t i = 0; i < FVinkjes.size() && i < FVoorstel.Markeringen.size(); ++i)
        if (!FVinkjes[i]->isChecked())
            overslaan.push_back(FVoorstel.Markeringen[i].Index);
    ZetBezig(QStringLiteral("Bezig met verwerken..."));
    // Drawn before the call blocks; clicks wait until it is done.
    const QPointer<TFmxSpraakVoorstel> zelf = this;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // Handling events may have closed or destroyed the dialog, so the pointer is tested before a
    // member is touched.
    if (!zelf || FKlaar)
        return;
    int kaartId = 0;
    QString melding;
    const QString verslag = KvlMemoTekst(memVerslag, FVoorstel.Verslag, KvlMemoSchoon::Rand);
    // Processed, the report stands on today's treatment of the client.
    TSchrijfActie<QString>::TZoek zoek;
    // Without a report there is nothing to recognise on the treatment, so the read-back stays
    // empty.
    if (!verslag.isEmpty())
        zoek = [klant = FKlantId, verslag]() -> std::optional<QString> {
            int laatste = 0;
            const std::optional<TBehandeling> b = TKlantData::BehandelingVandaag(klant, laatste);
            QString staat = b ? b->Verslag.value_or(QString()) : QString();
            QString deel = verslag;
            // Line endings are made equal on both sides, so that "a\r\nb" stored still matches
            // "a\nb" typed.
            staat.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            deel.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            // Containing is enough, as today's treatment may hold other text around this report.
            // An empty string means found with no message to show; nullopt means not found.
            if (b && staat.contains(deel))
                return QString();
            return std::nullopt;
        };
    try {
        const int notitie = FVoorstel.NotitieId, kaart = FKaartId;
        melding = FVerwerk.Voer(
            [&] { return SpraakVerwerk(notitie, kaart, verslag, overslaan, kaartId); }, zoek);
        // The read-back yields no chart id, so the chart the dialog was opened for is reported
        // instead.
        if (FVerwerk.Nagekeken())
            kaartId = FKaartId;
    } catch (const std::exception& e) {
        // The dialog stays open with the user's ticks and text, ready for another try.
        ZetBezig(QString());
        KvlMelding(QStringLiteral("Verwerken mislukt: ") + GebruikersTekst(e));
        return;
    }
    ZetBezig(QString());
    if (!melding.isEmpty())
        KvlMelding(melding);
    if (zelf)
        Sluit(true, kaartId);
}

void TFmxSpraakVoorstel::OpnieuwTik()
{
    if (FKlaar || !FBezig->text().isEmpty())
        return;
    // This copy is what the question is about and what is sent, even if the field changes in
    // between. Blank text does nothing.
    const QString tekst = memTekst->toPlainText().trimmed();
    if (tekst.isEmpty())
        return;
    // A re-work of this text whose answer was lost may have made its
    // proposal already; none can be read back, so the user says first.
    KvlEerstVragen(this, FOpnieuw, tekst,
                   QStringLiteral("De tekst is misschien al opnieuw uitgewerkt, maar het nieuwe voorstel kwam niet "
                                  "aan. Toch nog een keer uitwerken?"),
                   [zelf = QPointer<TFmxSpraakVoorstel>(this), tekst] {
                       if (zelf)
                           zelf->Opnieuw(tekst);
                   });
}

// Has the corrected text worked out in the background. Success replaces the whole proposal,
// including ticks and report edits; failure leaves the dialog as it was.
void TFmxSpraakVoorstel::Opnieuw(const QString& tekst)
{
    if (FKlaar || !FBezig->text().isEmpty())
        return;
    ZetBezig(QStringLiteral("Bezig met uitwerken..."));
    // Copies, so the work does not read this object's fields while it runs.
    const int klantId = FKlantId;
    const int kaartId = FKaartId;
    FTaak->Start<TSpraakVoorstelInfo>(
        // eenmaal: FOpnieuw
        [klantId, kaartId, tekst] { return SpraakAnalyseerTekst(klantId, kaartId, tekst); },
        [this](TSpraakVoorstelInfo nieuw) {
            if (FKlaar)
                return;
            ZetBezig(QString());
            // The old proposal's note goes only once its successor exists.
            SpraakVerwerp(FVoorstel.NotitieId);
            // Comes after the discard above, which still needs the old proposal's note id.
            FVoorstel = std::move(nieuw);
            Vul();
        },
        [this, tekst](const QString& fout) {
            if (FKlaar)
                return;
            ZetBezig(QString());
            QString melding = QStringLiteral("Uitwerken mislukt: ") + fout;
            if (FTaak->UitkomstOnbekend()) {
                // Remembers this text as possibly worked out already, which is what OpnieuwTik
                // asks about on the next press.
                FOpnieuw.ZetOnzeker(tekst, {});
                melding += SpraakOnbekendVervolg();
            }
            KvlMelding(melding);
        });
}

// Discards the note and reports "not processed" with chart id 0.
void TFmxSpraakVoorstel::AfwijzenTik()
{
    if (FKlaar || !FBezig->text().isEmpty())
        return;
    SpraakVerwerp(FVoorstel.NotitieId);
    Sluit(false, 0);
}

void TFmxSpraakVoorstel::Sluit(bool verwerkt, int kaartId)
{
    if (FKlaar)
        return;
    // Set before the callback runs, so a second Sluit or a late answer finds the dialog finished
    // and returns.
    FKlaar = true;
    FTaak->Vergeet();
    if (FDim)
        FDim->hide();
    // Deleted later, not here: Sluit can run inside the click of a button that belongs to this
    // dialog.
    deleteLater();
    if (FOnKlaar) {
        // A local copy keeps the function alive if the callback destroys this object while it
        // runs.
        const TSpraakKlaarProc klaar = FOnKlaar;
        klaar(verwerkt, kaartId);
    }
}
