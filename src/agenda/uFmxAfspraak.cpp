/*
 * Builds and drives the dialog in which an appointment is made, changed, cancelled or taken to
 * payment. Nieuw and Wijzig create the object, let Bouw make the controls and load the lists, and
 * then fill the fields; FG holds the appointment as loaded or last saved. The buttons go through
 * LeesVelden, which turns the controls into a TAfspraakGegevens, and then to the server through
 * TAgendaData. Combo boxes and their vectors share row numbers, so they have to be refilled
 * together, and FVullen silences the change handlers meanwhile. Each successful route ends in
 * Sluit, which schedules the object's deletion, so callbacks are copied out before it runs.
 */
#include "uFmxAfspraak.h"

#include "uAgendaBewerk.h"
#include "uClientSession.h"
#include "uDatum.h"
#include "uFout.h"
#include "uGebruikersTekst.h"
#include "uKvlDatumTypen.h"
#include "uKvlEenmaal.h"
#include "uRechten.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTimeEdit>
#include <QTimer>
#include <algorithm>

namespace {

int Px(float v) { return qRound(v); }

// Compares without regard to case, so "asvoltooid" and "asVoltooid" count as the same status.
bool IsStatus(const QString& status, const char16_t* code) { return status.compare(code, Qt::CaseInsensitive) == 0; }

bool MagAgenda() { return TClientSession::Instance().Mag(TRecht::rAgenda); }

// The fields a create sends, compared with what a later press would send.
bool ZelfdeAfspraak(const TAfspraakGegevens& a, const TAfspraakGegevens& b)
{
    // A KamerId of -1 (no room) and 0 (automatic choice) compare as equal through std::max, while
    // 0 against 3 is a difference. KlantNaam is left out, because KlantId already settles who the
    // client is.
    return a.KlantId == b.KlantId && a.MedewerkerId == b.MedewerkerId && a.BehandelingTypeId == b.BehandelingTypeId &&
           a.Start == b.Start && a.DuurMinuten == b.DuurMinuten && a.Notitie == b.Notitie && a.AanHuis == b.AanHuis &&
           a.VestigingId == b.VestigingId && std::max(a.KamerId, 0) == std::max(b.KamerId, 0);
}

// The series after the first appointment failed. The editor is closed by
// then and nobody presses again, so a lost answer is read back at once.
QString HerhalingMislukt(const std::exception& e, const TAfspraakGegevens& g, int weken, int aantal)
{
    // `aantal` includes the first appointment, which already exists, so the lookup asks for aantal
    // - 1 follow-ups and the text adds 1 again. With aantal 6 and 5 found, it reads "6 van 6". An
    // error that is not an uncertain one skips the lookup and is reported as a plain failure.
    const QString kop = QStringLiteral("De eerste afspraak is ingepland, maar de herhaling niet: ");
    if (!IsOnbekend(e))
        return kop + GebruikersTekst(e);
    // The lookup has three outcomes: a series found gives its count, an empty result means no
    // follow-ups are in the agenda, and an exception falls through to the last text, which leaves
    // the outcome open.
    try {
        if (const auto h = TAgendaData::ZoekHerhaling(g.KlantId, g.MedewerkerId, g.Start, weken, aantal - 1))
            return QStringLiteral("%1 van %2 afspraken ingepland.").arg(h->Aangemaakt + 1).arg(aantal);
        return kop + QStringLiteral("het antwoord van de server ging verloren en de agenda toont geen vervolgafspraken.");
    } catch (const std::exception&) {
        // Not known either way: say so.
    }
    return QStringLiteral("De eerste afspraak is ingepland; of de herhaling ook is ingepland, is niet bekend: ") +
           GebruikersTekst(e) + QStringLiteral(" Kijk het na in de agenda voordat u opnieuw herhaalt.");
}

// Clears the flag when the block ends, also by an exception.
struct TVlag {
    // A reference to the caller's flag, so the flag has to outlive this object. The destructor
    // writes false and does not restore an earlier value: a nested TVlag on the same flag would
    // end the outer one's protection early.
    bool& V;
    explicit TVlag(bool& v) : V(v) { V = true; }
    ~TVlag() { V = false; }
};

} // namespace

// The form is the QObject parent, so it destroys a dialog that is still open when the form itself
// goes. The single-shot timer restarts at each typed character, so a search runs only after 450 ms
// without typing.
TFmxAfspraak::TFmxAfspraak(QWidget* vorm, const std::vector<TMedewerkerKort>& medewerkers)
    : QObject(vorm), FForm(vorm), FMedewerkers(medewerkers)
{
    FZoekTimer = new QTimer(this);
    FZoekTimer->setInterval(450);
    FZoekTimer->setSingleShot(true);
    connect(FZoekTimer, &QTimer::timeout, this, [this] { ZoekKlant(); });
}

TFmxAfspraak::~TFmxAfspraak()
{
    // The controls call back into this object: they go with it.
    delete FDim.data();
}

// Tells whether the dialog is still on screen. The answers to questions test this too, because
// between Sluit and the deferred deletion the object still exists while its layer is already
// hidden.
bool TFmxAfspraak::Open() const { return FDim && FDim->isVisible(); }

// Runs once per object, before Nieuw or Wijzig touches a control. It makes the controls from top
// to bottom, connects the handlers, shows the layer and only then fetches the lists, so a failed
// fetch leaves an open dialog with empty lists.
void TFmxAfspraak::Bouw()
{
    const TKvlThema t = Thema();
    const int m = Px(t.Marge);

    FDim = new TKvlDimLaag(FForm);
    // Returning true marks the key as handled; every key but Escape gives false and goes on its
    // normal way.
    FDim->OpToets = [this](QKeyEvent* e) {
        if (e->key() == Qt::Key_Escape) {
            Sluit();
            return true;
        }
        return false;
    };
    FKaart = new TKvlVlak(FDim);
    FKaart->ZetVulling(t.Vlak);
    FKaart->ZetHoek(t.Hoek);
    // The card is 60 lower than the form, within 420 to 760: a form of 700 gives 640, one of 450
    // gives 420 and one of 1000 gives 760.
    KvlDock(FKaart, KvlUitlijn::Midden, {}, 600, std::clamp(FForm->height() - 60, 420, 760));

    FTitel = new TKvlLabel(FKaart);
    FTitel->ZetLetter(t.KopGrootte + 2, true);
    FTitel->ZetKleur(t.Tekst);
    FTitel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    KvlDock(FTitel, KvlUitlijn::Boven, QMargins(m, 14, m, 6), -1, 30);

    auto* balk = new QWidget(FKaart);
    KvlDock(balk, KvlUitlijn::Onder, QMargins(m - 4, 8, m - 4, 14), -1, Px(t.KnopHoogte));
    TKvlDock::Van(balk);
    const auto knop = [&](const QString& tekst, int soort, int breedte, KvlUitlijn kant, TProc actie) {
        TKvlKnopVlak* k = KvlKnop(balk, tekst, soort, std::move(actie));
        KvlZetUitlijn(k, kant);
        KvlZetBreedte(k, breedte);
        KvlZetMarges(k, QMargins(4, 0, 4, 0));
        return k;
    };
    FKnopOpslaan = knop(QStringLiteral("Opslaan"), 0, 150, KvlUitlijn::Rechts, [this] { OpslaanTik(); });
    knop(QStringLiteral("Sluiten"), 1, 100, KvlUitlijn::Rechts, [this] { Sluit(); });
    FKnopAnnuleer = knop(QStringLiteral("Afspraak annuleren"), 2, 170, KvlUitlijn::Links, [this] { AnnuleerTik(); });
    FKnopAfrekenen = knop(QStringLiteral("Afrekenen"), 1, 120, KvlUitlijn::Links, [this] { AfrekenenTik(); });

    FScroll = new TKvlScroll(FKaart);
    KvlDock(FScroll, KvlUitlijn::Vullen);
    QWidget* lijst = FScroll->Inhoud();

    const auto kop = [&](QWidget* ouder, const QString& tekst, QMargins marges) {
        auto* l = new TKvlLabel(ouder, tekst);
        l->ZetLetter(t.KleinGrootte);
        l->ZetKleur(t.TekstZacht);
        l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        KvlDock(l, KvlUitlijn::Boven, marges, -1, 20);
        return l;
    };
    // A caption names its field for assistive technology.
    const auto veld = [&](const QString& tekst, QWidget* c, int hoogte, int boven = 2) {
        if (!tekst.isEmpty())
            KvlLabelVoor(kop(lijst, tekst, QMargins(m, 8, m, 0)), c);
        KvlDock(c, KvlUitlijn::Boven, QMargins(m, boven, m, 0), -1, hoogte);
        return c;
    };
    const auto rij = [&]() {
        auto* r = new QWidget(lijst);
        KvlDock(r, KvlUitlijn::Boven, QMargins(m, 8, m, 0), -1, 54);
        TKvlDock::Van(r);
        return r;
    };
    // Puts a caption above a control inside a row made by `rij`. A width of 0 lets the column fill
    // what is left of the row. The control may be created without a parent, because setParent
    // hands it to the column, which then owns it.
    const auto kolom = [&](QWidget* r, const QString& tekst, QWidget* c, int breedte) {
        auto* k = new QWidget(r);
        if (breedte > 0)
            KvlDock(k, KvlUitlijn::Links, QMargins(0, 0, 10, 0), breedte);
        else
            KvlDock(k, KvlUitlijn::Vullen);
        TKvlDock::Van(k);
        KvlLabelVoor(kop(k, tekst, {}), c);
        c->setParent(k);
        KvlDock(c, KvlUitlijn::Boven, {}, -1, 32);
        return c;
    };

    // 1. the attention banner
    FLetOp = new TKvlVlak(lijst);
    FLetOp->ZetVulling(0xFFFFF4CC);
    FLetOp->ZetRand(0xFFE8C766, 1);
    FLetOp->ZetHoek(6);
    KvlDock(FLetOp, KvlUitlijn::Boven, QMargins(m, 2, m, 0), -1, 40);
    TKvlDock::Van(FLetOp);
    FLetOpTekst = new TKvlLabel(FLetOp);
    FLetOpTekst->setWordWrap(true);
    FLetOpTekst->ZetLetter(t.KleinGrootte);
    FLetOpTekst->ZetKleur(0xFF6B4E00);
    FLetOpTekst->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    KvlDock(FLetOpTekst, KvlUitlijn::Vullen, QMargins(10, 4, 10, 4));
    FLetOp->hide();

    // 2. client search
    TKvlLabel* zoekKop = kop(lijst, QStringLiteral("Klant zoeken (naam, plaats, telefoon)"), QMargins(m, 8, m, 0));
    auto* zoekRij = new QWidget(lijst);
    KvlDock(zoekRij, KvlUitlijn::Boven, QMargins(m, 2, m, 0), -1, 32);
    TKvlDock::Van(zoekRij);
    TKvlKnopVlak* zoek = KvlKnop(zoekRij, QStringLiteral("Zoek"), 1, [this] { ZoekKlant(); });
    KvlZetUitlijn(zoek, KvlUitlijn::Rechts);
    KvlZetBreedte(zoek, 80);
    KvlZetMarges(zoek, QMargins(8, 0, 0, 0));
    edZoek = new QLineEdit(zoekRij);
    edZoek->setPlaceholderText(QStringLiteral("bv. Jansen"));
    KvlDock(edZoek, KvlUitlijn::Vullen);
    KvlLabelVoor(zoekKop, edZoek);
    // textEdited comes only from typing, not from setText, so filling the field from code starts
    // no delayed search. Enter and the "Zoek" button search at once.
    connect(edZoek, &QLineEdit::textEdited, this, [this] { FZoekTimer->start(); });
    connect(edZoek, &QLineEdit::returnPressed, this, [this] { ZoekKlant(); });

    // 3.-6.
    cbKlant = new QComboBox(lijst);
    veld(QStringLiteral("Klant *"), cbKlant, 32);
    cbMedewerker = new QComboBox(lijst);
    for (const TMedewerkerKort& mw : FMedewerkers)
        cbMedewerker->addItem(mw.Naam);
    // Row i of this box is FMedewerkers[i]; LeesVelden and both openers rely on that. An empty
    // list gives -1, which LeesVelden refuses for a new appointment.
    cbMedewerker->setCurrentIndex(FMedewerkers.empty() ? -1 : 0);
    veld(QStringLiteral("Pedicure *"), cbMedewerker, 32);
    chkAanHuis = new QCheckBox(QStringLiteral("Aan huis (ambulant)"), lijst);
    veld(QString(), chkAanHuis, 28, 10);
    cbType = new QComboBox(lijst);
    veld(QStringLiteral("Behandeling *"), cbType, 32);

    // 7. location and room
    QWidget* r7 = rij();
    cbVestiging = new QComboBox;
    kolom(r7, QStringLiteral("Vestiging"), cbVestiging, 260);
    cbKamer = new QComboBox;
    kolom(r7, QStringLiteral("Behandelkamer"), cbKamer, 0);

    // 8. date, time, duration
    QWidget* r8 = rij();
    dtDatum = new QDateEdit;
    dtDatum->setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
    dtDatum->setCalendarPopup(true);
    dtDatum->setLocale(QLocale(QLocale::Dutch, QLocale::Netherlands));
    KvlDatumTypen(dtDatum);
    kolom(r8, QStringLiteral("Datum"), dtDatum, 170);
    tmTijd = new QTimeEdit;
    tmTijd->setDisplayFormat(QStringLiteral("HH:mm"));
    KvlTijdTypen(tmTijd);
    kolom(r8, QStringLiteral("Begintijd"), tmTijd, 110);
    edDuur = new QLineEdit;
    edDuur->setInputMethodHints(Qt::ImhDigitsOnly);
    kolom(r8, QStringLiteral("Duur (minuten)"), edDuur, 120);

    // 9. note
    edNotitie = new QLineEdit(lijst);
    veld(QStringLiteral("Notitie"), edNotitie, 32);

    // 10. the series
    FHerhaal = rij();
    edWeken = new QLineEdit;
    edWeken->setInputMethodHints(Qt::ImhDigitsOnly);
    edWeken->setPlaceholderText(QStringLiteral("bv. 6"));
    kolom(FHerhaal, QStringLiteral("Herhalen: elke ... weken"), edWeken, 190);
    edAantal = new QLineEdit;
    edAantal->setInputMethodHints(Qt::ImhDigitsOnly);
    edAantal->setText(QStringLiteral("1"));
    kolom(FHerhaal, QStringLiteral("Aantal keer (1 = eenmalig)"), edAantal, 200);
    // Counts: what a scan typed into them would be is refused; the repeat
    // count's clamp to 52 stays for what may be meant.
    for (QLineEdit* e : {edDuur, edWeken, edAantal})
        KvlZetGetal(e, TKvlGetal::Aantal);

    // 11.-12.
    chkBevestiging = new QCheckBox(QStringLiteral("Bevestiging mailen naar de klant"), lijst);
    chkBevestiging->setChecked(true);
    veld(QString(), chkBevestiging, 28, 8);
    KvlRuimte(lijst, 16);

    // toggled also fires when Wijzig sets the box from code, so the price texts and the room box
    // follow in both cases.
    connect(chkAanHuis, &QCheckBox::toggled, this, [this] {
        VulTypes();
        cbKamer->setEnabled(!chkAanHuis->isChecked());
    });
    // FKamerGekozen may be set only by the user's own hand. clicked, and activated on the boxes
    // below, do not fire for changes made from code; with toggled or currentIndexChanged, merely
    // opening an appointment would count as choosing a room.
    connect(chkAanHuis, &QCheckBox::clicked, this, [this] { FKamerGekozen = true; });
    // A new treatment brings its own duration. During a refill FVullen holds this back, otherwise
    // rebuilding the list would overwrite a duration the user typed.
    connect(cbType, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!FVullen && i >= 0 && size_t(i) < FTypes.size())
            edDuur->setText(QString::number(FTypes[size_t(i)].DuurMinuten));
    });
    connect(cbVestiging, &QComboBox::currentIndexChanged, this, [this] {
        if (!FVullen)
            VulKamers();
    });
    connect(cbVestiging, &QComboBox::activated, this, [this] { FKamerGekozen = true; });
    connect(cbKamer, &QComboBox::activated, this, [this] { FKamerGekozen = true; });

    FDim->show();
    FDim->raise();

    // Both fetches share one try: when the treatments fail, the locations are not asked for
    // either, and when only the locations fail, the treatments are kept.
    try {
        FTypes = TAgendaData::Behandelingen();
        FVestigingen = TAgendaData::Vestigingen();
    } catch (const std::exception& e) {
        KvlMelding(QStringLiteral("Gegevens ophalen mislukt: ") + GebruikersTekst(e));
    }
    VulTypes();
    {
        // The flag keeps the first addItem and the setCurrentIndex from loading rooms through the
        // change handler; VulKamers is called once afterwards instead.
        const TVlag vlag(FVullen);
        for (const TKeuzeKort& v : FVestigingen)
            cbVestiging->addItem(v.Naam);
        cbVestiging->setCurrentIndex(FVestigingen.empty() ? -1 : 0);
    }
    VulKamers();
}

// Rewrites the treatment texts with the at-home or the practice price. FTypes itself does not
// change here, so the old row number still points to the same treatment and can be put back. The
// flag keeps the duration as it is.
void TFmxAfspraak::VulTypes()
{
    const int vorige = cbType->currentIndex();
    {
        const TVlag vlag(FVullen);
        cbType->clear();
        const bool aanHuis = chkAanHuis->isChecked();
        // One pass over the pattern: a "%1" in a treatment's name stays text.
        for (const TBehandelingPrijs& tp : FTypes)
            cbType->addItem(aanHuis ? QStringLiteral("%1 (%2 min, %3 aan huis)")
                                          .arg(tp.Naam, QString::number(tp.DuurMinuten), EuroTekst(tp.PrijsAanHuis))
                                    : QStringLiteral("%1 (%2 min, %3 praktijk)")
                                          .arg(tp.Naam, QString::number(tp.DuurMinuten), EuroTekst(tp.Prijs)));
        if (vorige >= 0 && vorige < cbType->count())
            cbType->setCurrentIndex(vorige);
        else
            cbType->setCurrentIndex(FTypes.empty() ? -1 : 0);
    }
}

// Reloads the rooms of the chosen location and resets the choice to the automatic row. No location
// or a failed fetch leaves only that row, so an appointment can still be saved without naming a
// room.
void TFmxAfspraak::VulKamers()
{
    {
        const TVlag vlag(FVullen);
        cbKamer->clear();
        // This extra row shifts the rest by one: FKamers[i] is in row i + 1. LeesVelden subtracts
        // the 1 and Wijzig adds it.
        cbKamer->addItem(QStringLiteral("(automatisch een vrije kamer)"));
        FKamers.clear();
        const int v = cbVestiging->currentIndex();
        if (v >= 0 && size_t(v) < FVestigingen.size()) {
            try {
                FKamers = TAgendaData::Kamers(FVestigingen[size_t(v)].Id);
            } catch (const std::exception&) {
                FKamers.clear();
            }
        }
        for (const TKeuzeKort& k : FKamers)
            cbKamer->addItem(k.Naam);
        cbKamer->setCurrentIndex(0);
    }
    // An appointment at the client's home uses no treatment room. This is repeated here because
    // the location may change while the "Aan huis" box stays ticked.
    cbKamer->setEnabled(!chkAanHuis->isChecked());
}

void TFmxAfspraak::ZoekKlant()
{
    // Enter or the button may come while the delay is still running; without this stop the same
    // search would run a second time.
    FZoekTimer->stop();
    // The result goes into a local first: if the search throws, FKlanten and the rows of cbKlant
    // stay as they were and still match each other.
    std::vector<TAgendaData::TKlantKort> hits;
    try {
        hits = TAgendaData::ZoekKlanten(edZoek->text());
    } catch (const std::exception& e) {
        KvlMelding(QStringLiteral("Klanten zoeken mislukt: ") + GebruikersTekst(e));
        return;
    }
    FKlanten = std::move(hits);
    const TVlag vlag(FVullen);
    cbKlant->clear();
    for (const auto& k : FKlanten)
        cbKlant->addItem(k.Plaats.isEmpty() ? k.Naam : k.Naam + QStringLiteral(" – ") + k.Plaats);
    cbKlant->setCurrentIndex(FKlanten.empty() ? -1 : 0);
}

// Selects a client by id and not by name, since a surname can yield several people. A client
// missing from the results goes to the front of both the vector and the box, which keeps row i
// equal to FKlanten[i].
void TFmxAfspraak::KiesKlant(int id, const QString& naam)
{
    for (size_t i = 0; i < FKlanten.size(); ++i)
        if (FKlanten[i].Id == id) {
            cbKlant->setCurrentIndex(int(i));
            return;
        }
    TAgendaData::TKlantKort k;
    k.Id = id;
    k.Naam = naam;
    FKlanten.insert(FKlanten.begin(), k);
    cbKlant->insertItem(0, naam);
    cbKlant->setCurrentIndex(0);
}

// Text of only spaces counts as none and hides the banner.
void TFmxAfspraak::ZetLetOp(const QString& tekst)
{
    const QString schoon = tekst.trimmed();
    FLetOp->setVisible(!schoon.isEmpty());
    if (schoon.isEmpty())
        return;
    FLetOpTekst->setText(QStringLiteral("LET OP: ") + schoon);
    KvlZetHoogte(FLetOp, AfspraakLetOpHoogte(tekst));
}

// Fills g from the controls, and returns true only when everything may be sent. On false g can be
// partly filled and must not be used; the user has then been told what is wrong for the checks
// made here.
bool TFmxAfspraak::LeesVelden(TAfspraakGegevens& g)
{
    // Starting from FG carries along what the dialog has no control for, such as the Id and the
    // Status of a loaded appointment.
    g = FG;
    if (!KvlGetallenGoed(FKaart))
        return false;
    // currentIndex is -1 when nothing is chosen, so each index is tested before it is cast to
    // size_t; the cast would turn -1 into a huge number.
    const int k = cbKlant->currentIndex();
    const int mw = cbMedewerker->currentIndex();
    const int ty = cbType->currentIndex();
    const bool klantOk = k >= 0 && size_t(k) < FKlanten.size();
    // A loaded employee or type missing from the lists stays as it was.
    const bool mwOk = (mw >= 0 && size_t(mw) < FMedewerkers.size()) || (!FNieuw && mw < 0 && FG.MedewerkerId > 0);
    const bool tyOk = (ty >= 0 && size_t(ty) < FTypes.size()) || (!FNieuw && ty < 0 && FG.BehandelingTypeId > 0);
    if (!klantOk || !mwOk || !tyOk) {
        KvlMelding(QStringLiteral("Kies klant, pedicure en behandeling."));
        return false;
    }
    const int duur = LeesGeheel(edDuur->text(), 0);
    // 4 is refused and 5 is the first duration accepted.
    if (duur <= 4) {
        KvlMelding(QStringLiteral("Vul een duur van minimaal 5 minuten in."));
        return false;
    }
    g.KlantId = FKlanten[size_t(k)].Id;
    g.KlantNaam = FKlanten[size_t(k)].Naam;
    if (mw >= 0)
        g.MedewerkerId = FMedewerkers[size_t(mw)].Id;
    if (ty >= 0)
        g.BehandelingTypeId = FTypes[size_t(ty)].Id;
    // A half-typed time ("10:3") is taken as the field shows it on leaving:
    // the drawn "Opslaan" takes no focus from it.
    tmTijd->interpretText();
    const QTime tijd = tmTijd->time();
    // Rebuilt from hour and minute only, so seconds that the "HH:mm" field does not show cannot
    // end up in the start: 10:30:45 becomes 10:30.
    const QTime start(tijd.hour(), tijd.minute());
    // The night the clock goes forward skips an hour; no appointment starts in it.
    if (kvl::InKlokGat(dtDatum->date(), start)) {
        KvlMelding(QStringLiteral("Deze tijd bestaat niet: die nacht gaat de klok een uur vooruit. Kies een andere tijd."));
        return false;
    }
    g.Start = QDateTime(dtDatum->date(), start);
    g.DuurMinuten = duur;
    g.Notitie = edNotitie->text().trimmed();
    g.AanHuis = chkAanHuis->isChecked();
    // A loaded location that is not in the list shows as -1 and keeps its id from FG. A new
    // appointment without a location gets 0.
    const int v = cbVestiging->currentIndex();
    if (v >= 0 && size_t(v) < FVestigingen.size())
        g.VestigingId = FVestigingen[size_t(v)].Id;
    else if (FNieuw)
        g.VestigingId = 0;
    // 0 asks for an automatic room, and is also what an appointment at home gets. Row 3 of the
    // box, for example, gives FKamers[2].
    g.KamerId = 0;
    const int kamer = cbKamer->currentIndex();
    if (!g.AanHuis && kamer >= 1 && size_t(kamer - 1) < FKamers.size())
        g.KamerId = FKamers[size_t(kamer - 1)].Id;
    // A room the user left alone stays; no room stays no room (-1), not
    // the automatic choice.
    if (!FNieuw && !g.AanHuis && !FKamerGekozen)
        g.KamerId = FG.KamerId > 0 ? FG.KamerId : -1;
    return true;
}

// Stores a change or makes a new appointment, with its series if asked for. On refused input or a
// failed call the dialog stays open with its contents, so the user can correct them and press
// again.
void TFmxAfspraak::OpslaanTik()
{
    if (FAlleenLezen || FBezig || !MagAgenda())
        return;
    if (!FNieuw) {
        if (SlaWijzigingOp())
            Klaar();
        return;
    }
    TAfspraakGegevens g;
    if (!LeesVelden(g))
        return;
    const int weken = LeesGeheel(edWeken->text(), 0);
    const int aantal = LeesAantalKeer(edAantal->text());
    // The interval matters only for a series: with aantal 1 an empty weeks field is accepted, with
    // aantal 2 it has to be 1 to 52.
    if (aantal > 1 && (weken < 1 || weken > 52)) {
        KvlMelding(QStringLiteral("Vul bij herhaling het aantal weken tussen de afspraken in (1 t/m 52)."));
        return;
    }
    const bool bevestiging = chkBevestiging->isChecked();
    int id = 0;
    bool gelukt = false;
    // The dialog can be destroyed while the guarded call runs. This pointer then turns null, and
    // the test after the call stops before any member is touched.
    const QPointer<TFmxAfspraak> zelf(this);
    // Clicks queued during the call are let through while FBezig stands.
    KvlAfgeschermd(this, &TFmxAfspraak::FBezig, [&] {
        try {
            // An appointment is its client at its start with its employee and
            // treatment: after a lost answer the day tells whether it exists.
            id = FMaak.Voer(
                [this, &g, bevestiging] {
                    // Recorded before sending, so it survives a lost answer. When a later press
                    // finds the appointment by lookup, this shows what the server was given at the
                    // time.
                    FVerstuurd = g;
                    return TAgendaData::Maak(g, bevestiging);
                },
                [k = g.KlantId, m = g.MedewerkerId, s = g.Start, t = g.BehandelingTypeId] {
                    return TAgendaData::ZoekAfspraak(k, m, s, t);
                });
            // The lost create stored what it sent; what was changed since goes over it.
            if (FMaak.Nagekeken() && !ZelfdeAfspraak(g, FVerstuurd)) {
                // Suppose 30 minutes were sent, the answer was lost and the user then typed 45.
                // Client, employee, start and treatment still match, so the lookup finds the
                // appointment, and this call stores the 45 under its id.
                TAfspraakGegevens w = g;
                w.Id = id;
                TAgendaData::Wijzig(w);
            }
            // Set last, so an exception in the create or in the change after it leaves the dialog
            // open.
            gelukt = true;
        } catch (const std::exception& e) {
            KvlMelding(QStringLiteral("Inplannen mislukt: ") + GebruikersTekst(e));
        }
    });
    if (!zelf || !gelukt)
        return;
    FBezig = true;
    // Both callbacks and the values read earlier are locals, because Sluit hides the dialog and
    // schedules its deletion. The callbacks run only after the series has been booked or reported
    // as failed, first `gemaakt` with the new id, then `klaar`.
    TProc klaar = FOnKlaar;
    const TProcInt gemaakt = OnGemaakt;
    Sluit();
    if (aantal > 1) {
        try {
            // herhaalbaar: not repeated from here (the dialog has closed); a lost answer is looked up (HerhalingMislukt)
            const THerhaling h = TAgendaData::Herhaal(id, weken, aantal - 1, false);
            // Aangemaakt counts only the follow-ups. With aantal 6, five are requested; if one is
            // skipped, 4 + 1 gives "5 van 6" and the skipped ones are listed below it.
            QString tekst = QStringLiteral("%1 van %2 afspraken ingepland.").arg(h.Aangemaakt + 1).arg(aantal);
            if (!h.Overgeslagen.isEmpty())
                tekst += QStringLiteral("\r\n\r\nOvergeslagen:\r\n") + h.Overgeslagen;
            KvlMelding(tekst);
        } catch (const std::exception& e) {
            KvlMelding(HerhalingMislukt(e, g, weken, aantal));
        }
    }
    if (gemaakt)
        gemaakt(id);
    if (klaar)
        klaar();
    FBezig = false;
}

// Passes both the loaded state FG and the screen's values g, so the merge can tell what this user
// changed from what was changed elsewhere. Returns false when the input is refused or the call
// fails; FG then stays the same and a next press starts from the same base.
bool TFmxAfspraak::SlaWijzigingOp()
{
    TAfspraakGegevens g;
    if (!LeesVelden(g))
        return false;
    try {
        // herhaalbaar: sets the appointment's fields over what the server holds now
        g = TAgendaData::WijzigSamengevoegd(FG, g, SamenvoegTekst(), [this](const QString& lid, int id) {
            // Works for all these lists, as their elements share Id and Naam. An id that is not in
            // the list gives an empty name.
            auto zoek = [id](const auto& lijst) {
                for (const auto& e : lijst)
                    if (e.Id == id)
                        return e.Naam;
                return QString();
            };
            if (lid == u"MedewerkerId")
                return zoek(FMedewerkers);
            if (lid == u"BehandelingTypeId")
                return zoek(FTypes);
            if (lid == u"VestigingId")
                return zoek(FVestigingen);
            return lid == u"KamerId" ? zoek(FKamers) : QString();
        });
    } catch (const std::exception& e) {
        KvlMelding(QStringLiteral("Wijzigen mislukt: ") + GebruikersTekst(e));
        return false;
    }
    // The merged result becomes the new base, so a following save is compared with what was last
    // stored and not with what was first loaded.
    FG = g;
    return true;
}

// Couples each field name with the caption the user sees on the dialog. The field names are the
// same strings that the name lookup in SlaWijzigingOp tests, so the two have to change together.
kvl::TSamenvoegTekst TFmxAfspraak::SamenvoegTekst()
{
    return {QStringLiteral("De afspraak"),
            {{QStringLiteral("KlantId"), QStringLiteral("Klant")},
             {QStringLiteral("MedewerkerId"), QStringLiteral("Pedicure")},
             {QStringLiteral("BehandelingTypeId"), QStringLiteral("Behandeling")},
             {QStringLiteral("Start"), QStringLiteral("Datum en begintijd")},
             {QStringLiteral("DuurMinuten"), QStringLiteral("Duur (minuten)")},
             {QStringLiteral("Notitie"), QStringLiteral("Notitie")},
             {QStringLiteral("AanHuis"), QStringLiteral("Aan huis (ambulant)")},
             {QStringLiteral("VestigingId"), QStringLiteral("Vestiging")},
             {QStringLiteral("KamerId"), QStringLiteral("Behandelkamer")}}};
}

// Takes a copy of the callback before closing, and calls it last, when the dialog is already off
// the screen.
void TFmxAfspraak::Klaar()
{
    TProc klaar = FOnKlaar;
    Sluit();
    if (klaar)
        klaar();
}

// Reads the appointment's present status just before a new one is set, as it may have changed
// since loading. True means the change may be sent: at once, or after the user agreed to the
// question. When the status cannot be read, nothing is sent.
bool StatusNogTeZetten(int id, const QString& klant, const QString& geladen, const QString& naar)
{
    // Stays empty when the server returns no appointment; StatusNu receives that as a case of its
    // own, apart from any status text.
    std::optional<QString> status;
    try {
        if (const auto nu = TAgendaData::AfspraakNu(id))
            status = nu->Status;
    } catch (const std::exception& e) {
        KvlMelding(QStringLiteral("De afspraak van ") + klant +
                   QStringLiteral(" kon niet worden nagelezen; er is niets gewijzigd. ") + GebruikersTekst(e));
        return false;
    }
    const TStatusNu s = StatusNu(klant, geladen, status, naar);
    if (s.Versturen)
        return true;
    // `ja` is returned straight after the question, and the answer writes to it by reference, so
    // KvlVraag has to be finished with the answer before it returns.
    bool ja = false;
    if (s.Vragen)
        KvlVraag(s.Tekst, [&ja] { ja = true; });
    else
        KvlMelding(s.Tekst);
    return ja;
}

// Cancels after a confirmation. The dialog may be closed or gone by the time an answer comes, so
// the lambda holds a QPointer and tests it again after the status check, which can itself put a
// question to the user.
void TFmxAfspraak::AnnuleerTik()
{
    if (FNieuw || FAlleenLezen || !MagAgenda())
        return;
    KvlVraag(QStringLiteral("Deze afspraak annuleren?\r\nDe klant krijgt (indien ingesteld) een annuleringsmail."),
             [self = QPointer<TFmxAfspraak>(this)] {
                 if (!self || !self->Open())
                     return;
                 // After a lost answer the check below finds what this desk
                 // made; the status read now would tell it as another's.
                 if (!self->FAnnuleren.Onzeker() &&
                     (!StatusNogTeZetten(self->FG.Id, self->FG.KlantNaam, self->FG.Status,
                                         QStringLiteral("asGeannuleerd")) ||
                      !self || !self->Open()))
                     return;
                 try {
                     // The cancellation mail goes once: a lost answer is read back first.
                     const int id = self->FG.Id;
                     self->FAnnuleren.Voer([id] { TAgendaData::ZetStatus(id, QStringLiteral("asGeannuleerd")); },
                                           [id] { return TAgendaData::IsGeannuleerd(id); });
                 } catch (const std::exception& e) {
                     KvlMelding(QStringLiteral("Annuleren mislukt: ") + GebruikersTekst(e));
                     return;
                 }
                 self->Klaar();
             });
}

// Nothing happens for a new appointment, without a payment callback, or when the appointment holds
// an unknown value. A completed one may have been paid already, so that needs a confirmation
// first.
void TFmxAfspraak::AfrekenenTik()
{
    if (FNieuw || !FOnAfrekenen || !FG.Onbekend.isEmpty())
        return;
    if (IsStatus(FG.Status, u"asVoltooid")) {
        KvlVraag(QStringLiteral("Deze afspraak is al voltooid (mogelijk al afgerekend). Toch afrekenen?"),
                 [self = QPointer<TFmxAfspraak>(this)] {
                     if (self && self->Open())
                         self->Afrekenen();
                 });
        return;
    }
    Afrekenen();
}

// Stores pending changes before paying, so the payment starts from what is on the screen; a failed
// save stops here with the dialog open. A read-only appointment skips the save and goes straight
// on. Afterwards `klaar` runs before `afrekenen`.
void TFmxAfspraak::Afrekenen()
{
    // Without the right to change the agenda the fields are not stored.
    if (!FAlleenLezen && MagAgenda() && !SlaWijzigingOp())
        return;
    const int id = FG.Id;
    TProcInt afrekenen = FOnAfrekenen;
    TProc klaar = FOnKlaar;
    Sluit();
    if (klaar)
        klaar();
    if (afrekenen)
        afrekenen(id);
}

// Every way out comes through here. The visibility test makes a second call do nothing, so
// OnGesloten runs once and deletion is requested once.
void TFmxAfspraak::Sluit()
{
    if (!FDim || !FDim->isVisible())
        return;
    FDim->hide();
    FZoekTimer->stop();
    // Taken out of the member and cleared before it is called, so the callback cannot be started
    // again through this object.
    TProc gesloten = std::move(OnGesloten);
    OnGesloten = nullptr;
    if (gesloten)
        gesloten();
    // Deferred, because Sluit is often called from a click or key handler of the dialog's own
    // controls. The destructor deletes those controls, and an immediate delete would remove them
    // while their handler is still running.
    deleteLater();
}

// Opens an empty dialog at the given moment. The object deletes itself after closing, so a caller
// that keeps the pointer has to guard it.
TFmxAfspraak* TFmxAfspraak::Nieuw(QWidget* vorm, const std::vector<TMedewerkerKort>& medewerkers,
                                  const QDateTime& start, int duurMinuten, int medewerkerId, TProc onKlaar)
{
    auto* a = new TFmxAfspraak(vorm, medewerkers);
    a->FNieuw = true;
    a->FOnKlaar = std::move(onKlaar);
    a->Bouw();
    a->FTitel->setText(QStringLiteral("Nieuwe afspraak"));
    a->FKnopAfrekenen->hide();
    a->FKnopAnnuleer->hide();
    a->dtDatum->setDate(start.date());
    a->tmTijd->setTime(QTime(start.time().hour(), start.time().minute()));
    // An id below 1 means no employee was given, and the user's own is tried. If that id is not in
    // the list either, the first employee that Bouw selected stays.
    if (medewerkerId < 1)
        medewerkerId = TPraktijkData::EigenMedewerkerId();
    for (size_t i = 0; i < a->FMedewerkers.size(); ++i)
        if (a->FMedewerkers[i].Id == medewerkerId) {
            a->cbMedewerker->setCurrentIndex(int(i));
            break;
        }
    // Bouw filled the treatments with the handler silenced, so the duration is still empty and is
    // set here. A given length then takes precedence: a first treatment of 30 and a duurMinuten of
    // 45 end up as 45.
    if (!a->FTypes.empty())
        a->edDuur->setText(QString::number(a->FTypes.front().DuurMinuten));
    if (duurMinuten > 0)
        a->edDuur->setText(QString::number(duurMinuten));
    a->ZoekKlant();
    a->edZoek->setFocus();
    return a;
}

// Opens an existing appointment, and returns nullptr after a message when it cannot be fetched.
// Fetching comes before the dialog is made, so nothing has to be taken down on failure. The order
// of filling below matters, since some choices set off handlers that overwrite other fields.
TFmxAfspraak* TFmxAfspraak::Wijzig(QWidget* vorm, const std::vector<TMedewerkerKort>& medewerkers, int afspraakId,
                                   const QString& letOp, TProc onKlaar, TProcInt onAfrekenen)
{
    TAfspraakGegevens g;
    try {
        g = TAgendaData::Afspraak(afspraakId);
    } catch (const std::exception& e) {
        KvlMelding(QStringLiteral("Afspraak openen mislukt: ") + GebruikersTekst(e));
        return nullptr;
    }
    auto* a = new TFmxAfspraak(vorm, medewerkers);
    a->FG = g;
    a->FOnKlaar = std::move(onKlaar);
    a->FOnAfrekenen = std::move(onAfrekenen);
    a->Bouw();
    a->FHerhaal->hide();
    a->chkBevestiging->hide();
    QString titel = QStringLiteral("Afspraak wijzigen");
    // Payment needs a callback, an appointment that is not cancelled and no unknown value. For a
    // completed one the button stays, and AfrekenenTik asks first.
    a->FKnopAfrekenen->setVisible(a->FOnAfrekenen && !IsStatus(g.Status, u"asGeannuleerd") && g.Onbekend.isEmpty());
    a->chkAanHuis->setChecked(g.AanHuis);
    {
        const QSignalBlocker stil(a->edZoek);
        a->edZoek->setText(g.KlantAchternaam);
    }
    // The surname fills the list with likely clients and selects the first; KiesKlant then moves
    // to the right one by id, adding it if the search failed or missed it.
    a->ZoekKlant();
    a->KiesKlant(g.KlantId, g.KlantNaam);
    // A choice missing from its list stays blank, and the save keeps the id.
    const auto kies = [](QComboBox* c, int index) { c->setCurrentIndex(index); };
    int mw = -1;
    for (size_t i = 0; i < a->FMedewerkers.size(); ++i)
        if (a->FMedewerkers[i].Id == g.MedewerkerId)
            mw = int(i);
    kies(a->cbMedewerker, mw);
    int ty = -1;
    for (size_t i = 0; i < a->FTypes.size(); ++i)
        if (a->FTypes[i].Id == g.BehandelingTypeId)
            ty = int(i);
    kies(a->cbType, ty);
    a->dtDatum->setDate(g.Start.date());
    a->tmTijd->setTime(g.Start.time());
    // Has to come after the treatment is chosen: that choice puts the treatment's standard
    // duration in this field, and the stored one, say 50 instead of 30, must win.
    a->edDuur->setText(QString::number(g.DuurMinuten));
    a->edNotitie->setText(g.Notitie);
    int v = -1;
    for (size_t i = 0; i < a->FVestigingen.size(); ++i)
        if (a->FVestigingen[i].Id == g.VestigingId)
            v = int(i);
    {
        // Silenced so the rooms are not loaded twice. The explicit VulKamers below is needed in
        // any case, as no signal comes when the index stays the same.
        const TVlag vlag(a->FVullen);
        a->cbVestiging->setCurrentIndex(v);
    }
    a->VulKamers();
    // Comes after VulKamers, which resets the box to row 0. A room that is not found leaves the
    // automatic row showing, yet LeesVelden still keeps the stored room as long as FKamerGekozen
    // is false.
    for (size_t i = 0; i < a->FKamers.size(); ++i)
        if (a->FKamers[i].Id == g.KamerId)
            a->cbKamer->setCurrentIndex(int(i) + 1);
    // Completed and cancelled appointments open for reading only. Hiding the buttons is for the
    // eye; the flag is what OpslaanTik, AnnuleerTik and Afrekenen test before they store anything.
    if (IsStatus(g.Status, u"asVoltooid") || IsStatus(g.Status, u"asGeannuleerd")) {
        a->FAlleenLezen = true;
        a->FKnopOpslaan->hide();
        a->FKnopAnnuleer->hide();
        titel += IsStatus(g.Status, u"asVoltooid") ? QStringLiteral(" (voltooid – alleen lezen)")
                                                    : QStringLiteral(" (geannuleerd – alleen lezen)");
    } else if (!g.Onbekend.isEmpty()) {
        // A save would send the unknown value back as a known one.
        a->FAlleenLezen = true;
        a->FKnopOpslaan->hide();
        a->FKnopAnnuleer->hide();
        titel += QStringLiteral(" (") + g.Onbekend + QStringLiteral(" – alleen lezen)");
    }
    a->FTitel->setText(titel);
    // A text passed in by the caller wins; only without one is the client's own note fetched. If
    // that is blank too, the banner stays hidden.
    a->ZetLetOp(!letOp.isEmpty() ? letOp : TAgendaData::Spiekbriefje(g.KlantId, false));
    return a;
}
