// Dictation on the client card: the consent gate, recording with its clock,
// the typing dialog without a microphone, the working out in the background
// and the review of the proposal.

#include "uFmxKlantKaart.h"
#include "uSamenvoegen.h"

#include "uFmxSpraakVoorstel.h"
#include "uFmxVoetenkaart.h"
#include "uFout.h"
#include "uGebruikersTekst.h"
#include "uKlantData.h"
#include "uKlok.h"
#include "uKvlEenmaal.h"
#include "uKvlTaak.h"
#include "uSpraakOpname.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <cmath>

namespace {

// Five minutes. OpnameTik compares the clock with this once a second and sends the recording by
// itself when it is reached.
constexpr int kOpnameMaxSec = 300;

// Rounds to the nearest whole pixel, halves away from zero: 7.5 becomes 8, where a plain cast
// would give 7.
int Px(float f)
{
    return int(std::lround(f));
}

QString WerkTekst()
{
    return QStringLiteral("Bezig met uitwerken...");
}

} // namespace

// Has to run before any dictation: it makes FOpnameTimer and FSpraakTaak, and the methods below
// take a null pointer there as a sign that dictation is off for this card.
void TFmxKlantKaart::BouwSpraak()
{
    FVoetenkaart->KnopInspreken()->show();
    FKnopInsprekenBeh->OpKlik = [this] { InsprekenTik(); };
    FKnopInsprekenBeh->show();
    FOpnameTimer = new QTimer(this);
    FOpnameTimer->setInterval(1000);
    connect(FOpnameTimer, &QTimer::timeout, this, [this] { OpnameTik(); });
    // Answers that arrive after the card is gone are dropped.
    FSpraakTaak = std::make_unique<TKvlTaak>(this);
    ZetSpraakKnoppen();
}

// Keeps the chart's button and the treatment button in step, so either one shows the same state.
// An empty text puts back the resting captions, which depend on whether recording is possible
// here; any other text goes on both unchanged.
void TFmxKlantKaart::ZetSpraakKnoppen(const QString& tekst, bool aan)
{
    QString kaart = tekst;
    QString beh = tekst;
    if (tekst.isEmpty()) {
        if (TSpraakOpname::Beschikbaar()) {
            kaart = QStringLiteral("Inspreken");
            beh = QString::fromUtf8("Inspreken (verslag en voetenkaart in één keer)");
        } else {
            kaart = QStringLiteral("Typen / dicteren...");
            beh = QString::fromUtf8("Bevindingen typen of dicteren (verslag en voetenkaart in één keer)");
        }
    }
    QPushButton* k = FVoetenkaart->KnopInspreken();
    k->setText(kaart);
    k->setEnabled(aan);
    FKnopInsprekenBeh->FTekst->setText(beh);
    FKnopInsprekenBeh->setAccessibleName(beh);
    FKnopInsprekenBeh->setEnabled(aan);
    // The drawn button does not grey itself.
    FKnopInsprekenBeh->FTekst->ZetKleur(aan ? Thema().Primair : Thema().TekstZacht);
}

// A snapshot of client, today's chart and name. Recording, working out and review carry this along
// instead of reading the card, which may show another client by the time they need it.
TFmxKlantKaart::TSpraakDoel TFmxKlantKaart::HuidigDoel() const
{
    return TSpraakDoel{FKlant.Id, FVoetenkaart->KaartVanVandaag(), FKlant.VolledigeNaam()};
}

int TFmxKlantKaart::KaartVanVandaag(const TSpraakDoel& doel) const
{
    // Asked now, so a chart made since the dictation began is the one used;
    // a card that moved on to another client keeps the one known.
    return KlantId() == doel.KlantId ? FVoetenkaart->KaartVanVandaag() : doel.KaartId;
}

// One button starts and stops. While an answer is being worked out a click does nothing, and a
// running recording is stopped before the checks on saving and consent, since those only guard a
// start.
void TFmxKlantKaart::InsprekenTik()
{
    if (!FOpnameTimer || FSpraakBezig || !FHeeftKlant)
        return;
    if (TSpraakOpname::Bezig()) {
        StopEnVerstuur();
        return;
    }
    if (FIsNieuw) {
        KvlMelding(QStringLiteral("Sla de klant eerst op."));
        return;
    }
    // Consent counts only from the saved record. A tick that is not saved yet leads to the
    // question below, and StartNaVraag is reached only once FOpgeslagen carries it.
    if (FOpgeslagen.ToestemmingAi) {
        StartNaVraag();
        return;
    }
    if (chkAi->isChecked()) {
        KvlVraag(QStringLiteral("De toestemming voor externe AI is aangevinkt maar nog niet opgeslagen. Nu opslaan?"),
                 [this] { BewaarToestemming(); });
        return;
    }
    KvlMelding(QStringLiteral("Inspreken stuurt de opname naar Mistral AI (EU) om uit te werken. Daarvoor is "
                              "toestemming van de klant nodig.\r\n\r\nVraag de klant om toestemming en vink op het "
                              "tabblad Gegevens de toestemming voor externe AI aan."));
}

void TFmxKlantKaart::BewaarToestemming()
{
    // Only the consent goes to the server: the client as last loaded or
    // saved, not the card's client that may hold unsaved edits.
    TKlant k = FOpgeslagen;
    k.ToestemmingAi = true;
    k.ToestemmingAiDatum = Klok::Vandaag();
    try {
        // herhaalbaar: an existing client: only its fields are put
        TKlantData::Bewaar(k, &FOpgeslagen, KaartSamenvoegTekst());
    } catch (const std::exception& e) {
        // FOpgeslagen is still untouched here, so after a failed save the next click finds no
        // consent and cannot start a recording.
        FKlant.ToestemmingAi = false;
        KvlMelding(QStringLiteral("Opslaan mislukt: ") + GebruikersTekst(e));
        return;
    }
    // Replaced only after the save went through. FKlant then takes just the two consent fields,
    // which leaves other unsaved edits on the card as they were.
    FOpgeslagen = k;
    FKlant.ToestemmingAi = true;
    FKlant.ToestemmingAiDatum = k.ToestemmingAiDatum;
    ZetAiTekst();
    StartNaVraag();
}

void TFmxKlantKaart::StartNaVraag()
{
    // A dictation whose answer was lost may have been worked out (and paid
    // for) already; no read finds its proposal, so the user says whether
    // another one is made.
    KvlEerstVragen(this, FUitwerken, QString::number(FKlant.Id),
                   QStringLiteral("Het vorige inspreken is misschien al uitgewerkt, maar het voorstel kwam niet aan. "
                                  "Toch opnieuw inspreken?"),
                   [zelf = QPointer<TFmxKlantKaart>(this)] {
                       // The card may be destroyed while the question is open; the QPointer is
                       // null then and nothing starts.
                       if (zelf)
                           zelf->StartOpname();
                   });
}

void TFmxKlantKaart::StartOpname()
{
    if (!FOpnameTimer)
        return;
    if (!TSpraakOpname::Beschikbaar()) {
        TypInspreken();
        return;
    }
    QString melding;
    if (!TSpraakOpname::Start(melding)) {
        KvlMelding(melding);
        return;
    }
    // The target is fixed at the start, so moving to another client during the recording does not
    // send the audio to the wrong one.
    FOpnameDoel = HuidigDoel();
    ZetSpraakKnoppen(QStringLiteral("Stop opname (0:00)"), true);
    FOpnameTimer->start();
}

void TFmxKlantKaart::OpnameTik()
{
    if (!TSpraakOpname::Bezig()) {
        FOpnameTimer->stop();
        return;
    }
    const int s = TSpraakOpname::Seconden();
    // Seconds are padded to two digits: 65 seconds shows as 1:05.
    ZetSpraakKnoppen(QStringLiteral("Stop opname (%1:%2)").arg(s / 60).arg(s % 60, 2, 10, QLatin1Char('0')), true);
    if (s >= kOpnameMaxSec)
        StopEnVerstuur();
}

// Reached from the button and from OpnameTik at the time limit. Without audio the buttons return
// to rest and nothing is sent, so FSpraakBezig is never set on that path.
void TFmxKlantKaart::StopEnVerstuur()
{
    // Without the right the card never starts a recording.
    if (!FOpnameTimer)
        return;
    FOpnameTimer->stop();
    QString mimeType;
    QString melding;
    int duur = 0;
    const QByteArray audio = TSpraakOpname::Stop(mimeType, duur, melding);
    if (audio.isEmpty()) {
        ZetSpraakKnoppen();
        if (!melding.isEmpty())
            KvlMelding(melding);
        return;
    }
    FSpraakDoel = FOpnameDoel;
    // Looked up again because today's chart may have been made while the recording ran.
    FSpraakDoel.KaartId = KaartVanVandaag(FOpnameDoel);
    // Plain copies for the lambda, so the work in the background does not touch the card's fields.
    const int klantId = FSpraakDoel.KlantId;
    const int kaartId = FSpraakDoel.KaartId;
    StuurSpraak([klantId, kaartId, audio, mimeType, duur] {
        return SpraakTranscribeer(klantId, kaartId, audio, mimeType, duur); // eenmaal: FUitwerken
    });
}

// Shared by recording and typing; the caller fills FSpraakDoel first, because the key for
// FUitwerken is taken from it here. The busy flag and the disabled buttons hold until SpraakKlaar,
// where success and failure both end.
void TFmxKlantKaart::StuurSpraak(std::function<TSpraakVoorstelInfo()> werk)
{
    FSpraakBezig = true;
    ZetSpraakKnoppen(WerkTekst(), false);
    FSpraakTaak->Start<TSpraakVoorstelInfo>(
        std::move(werk), [this](TSpraakVoorstelInfo voorstel) { SpraakKlaar(voorstel, QString()); },
        [this, sleutel = QString::number(FSpraakDoel.KlantId)](const QString& fout) {
            // SpraakKlaar reads an empty error as success, so a failure without a text needs one
            // here.
            QString tekst = fout.isEmpty() ? QStringLiteral("Onbekende fout") : fout;
            if (FSpraakTaak->UitkomstOnbekend()) {
                // The request may have been carried out although no answer came. Marking the
                // client's key lets StartNaVraag ask before a second one is made; it looks under
                // the same id written as text.
                FUitwerken.ZetOnzeker(sleutel, {});
                tekst += SpraakOnbekendVervolg();
            }
            SpraakKlaar(TSpraakVoorstelInfo(), tekst);
        });
}

void TFmxKlantKaart::TypInspreken()
{
    if (!FSpraakTaak || !FHeeftKlant)
        return;
    const TKvlThema t = Thema();
    const int m = Px(t.Marge);
    // The client shown now, even when the card moves on before OK.
    const TSpraakDoel doel = HuidigDoel();
    // The OK handler is made before the text box exists, as the box needs the dialog's content as
    // its parent. Both share this holder, which is filled at the very end and turns null if the
    // box is destroyed.
    auto memo = std::make_shared<QPointer<QPlainTextEdit>>();
    QWidget* inhoud = MaakDialoog(QStringLiteral("Bevindingen typen of dicteren"), 620, 400, [this, doel, memo] {
        // A blank text, or a dictation that is still being worked out, sends nothing and leaves
        // FSpraakDoel alone.
        if (!*memo || FSpraakBezig)
            return false;
        const QString tekst = (*memo)->toPlainText().trimmed();
        if (tekst.isEmpty())
            return false;
        FSpraakDoel = doel;
        // eenmaal: FUitwerken
        StuurSpraak([doel, tekst] { return SpraakAnalyseerTekst(doel.KlantId, doel.KaartId, tekst); });
        return true;
    });
    auto* hint = new TKvlLabel(
        inhoud, QStringLiteral("Vertel wat je ziet, bv. \"likdoorn onder de grote teen rechts, kloven bij de hiel "
                               "links\". Kravelin zet het op de voetenkaart en maakt er een verslag van; je "
                               "controleert het eerst. Op de Mac kun je dicteren: druk twee keer op Fn."));
    hint->setObjectName(QStringLiteral("hint"));
    hint->setWordWrap(true);
    hint->ZetLetter(t.KleinGrootte);
    hint->ZetKleur(t.TekstZacht);
    KvlDock(hint, KvlUitlijn::Boven, QMargins(m, 4, m, 4));
    KvlZetAutoHoogte(hint, true);
    auto* mem = new QPlainTextEdit(inhoud);
    mem->setObjectName(QStringLiteral("bevindingen"));
    mem->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    KvlDock(mem, KvlUitlijn::Boven, QMargins(m, 4, m, 0), -1, 220);
    hint->show();
    mem->show();
    mem->setFocus();
    *memo = mem;
}

void TFmxKlantKaart::SpraakKlaar(const TSpraakVoorstelInfo& voorstel, const QString& fout)
{
    // Released before the error check, so a failed dictation also leaves the buttons ready for
    // another try.
    FSpraakBezig = false;
    ZetSpraakKnoppen();
    if (!fout.isEmpty()) {
        KvlMelding(QStringLiteral("Inspreken mislukt: ") + fout);
        return;
    }
    // A copy, since a next dictation may overwrite FSpraakDoel while this review is still open.
    // The chart is asked once more in case one was made during the working out.
    TSpraakDoel doel = FSpraakDoel;
    doel.KaartId = KaartVanVandaag(doel);
    const QPointer<TFmxKlantKaart> kaart = this;
    TFmxSpraakVoorstel::Toon(FForm, doel.Naam, doel.KlantId, doel.KaartId, voorstel,
                             [kaart, klantId = doel.KlantId](bool verwerkt, int kaartId) {
                                 if (kaart && verwerkt)
                                     kaart->NaVerwerken(klantId, kaartId);
                             });
}

void TFmxKlantKaart::NaVerwerken(int klantId, int kaartId)
{
    // The card may show another client by now; that one stays as it is.
    if (KlantId() != klantId)
        return;
    VulBehandelingen();
    VulDossier();
    // A positive id means there is a chart to show, so the card opens it on tab 4; zero or less
    // goes to tab 1.
    if (kaartId > 0) {
        FVoetenkaart->ToonKaart(kaartId);
        FTabs->ZetIndex(4);
        ToonTab(4);
    } else {
        FTabs->ZetIndex(1);
        ToonTab(1);
    }
}
