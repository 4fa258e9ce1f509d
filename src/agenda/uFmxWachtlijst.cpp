/*
 * Keeps the waiting list as a copy in FLijst, read from the server by Laad, and draws it from
 * there through VulLijst, so searching costs no server call. OpenDetail copies one entry into
 * FDetail, and the card and its buttons work on that copy rather than on the grid's selection.
 * Adding, planning in and removing run through dialogs that return at once; their callbacks hold a
 * QPointer and stop when the screen is gone. After a successful change Laad runs again, because
 * the grid shows no more than what was last read.
 */
#include "uFmxWachtlijst.h"

#include "uAgendaBewerk.h"
#include "uAgendaData.h"
#include "uClientSession.h"
#include "uDatum.h"
#include "uFmxRooster.h"
#include "uFout.h"
#include "uGebruikersTekst.h"
#include "uKlok.h"
#include "uKvlGrid.h"
#include "uKvlKiesKlant.h"
#include "uRechten.h"

#include <QLineEdit>

namespace {

int Px(float v) { return qRound(v); }

const QString kLeeg = QStringLiteral("Kies een klant op de wachtlijst.");
const QString kAlleenOnline = QStringLiteral("Dit kan alleen met verbinding.");

bool MagAgenda() { return TClientSession::Instance().Mag(TRecht::rAgenda); }

} // namespace

// An entry without a real date counts as wanting the first possible moment. The grid asks without
// "vanaf" because its column heading already says so; the card asks with it.
QString WachtVanafTekst(const TWachtInfo& w, bool metVanaf)
{
    if (!kvl::IsEchteDatum(w.VanafDatum))
        return QStringLiteral("z.s.m.");
    return (metVanaf ? QStringLiteral("vanaf ") : QString()) + DatumTekst(w.VanafDatum);
}

bool WachtPast(const TWachtInfo& w, const QString& zoek)
{
    // The search text is matched as one phrase, not word by word. The fields are joined with a
    // space, so a phrase may run over two neighbouring fields: "jansen diab" finds client "P.
    // Jansen" with treatment "Diabetische voet".
    const QString filter = zoek.trimmed().toLower();
    if (filter.isEmpty())
        return true;
    const QString alles = QStringList{w.KlantNaam, w.Behandeling, w.MedewerkerNaam, w.Voorkeur, w.Notitie, w.Telefoon}
                              .join(u' ')
                              .toLower();
    return alles.contains(filter);
}

// FLD must exist before BouwDesktop, which hangs the bar and the grid in it, and before
// LeegDetail, which writes the hint in the detail pane. Nothing is read from the server here; the
// grid stays empty until Laad.
TFmxWachtlijst::TFmxWachtlijst(QObject* eigenaar, QWidget* vorm, QWidget* ouder)
    : TFmxWachtlijstBasis(eigenaar, vorm, ouder), FForm(vorm)
{
    FLD = new TKvlLijstDetail(ouder);
    // The parent widget may be destroyed before this object. The QPointer then turns null, and the
    // delete in the destructor does nothing instead of freeing the pane twice.
    FVlak = FLD;
    FLD->ZetAlleenLijst(true);
    BouwDesktop();
    LeegDetail();
}

TFmxWachtlijst::~TFmxWachtlijst()
{
    // The controls call back into this object: they go with it.
    delete FVlak.data();
}

void TFmxWachtlijst::BouwDesktop()
{
    // The bar wraps in the narrow side panel; the pane above the list
    // takes the bar's height.
    auto* balk = new TKvlFilterBalk(FLD->LijstBoven());
    TKvlDock::Van(FLD->FLijstVlak)->ZetAutoHoogte(FLD->LijstBoven(), true);
    FZoek = balk->Zoek(QStringLiteral("Zoeken"), QStringLiteral("Klant, behandeling of voorkeur"), 200);
    // Filters the entries already in memory on every change of the text. VulLijst uses FGrid,
    // which is made further down, so the search box must not be given a text before this method is
    // done.
    connect(FZoek, &QLineEdit::textChanged, this, [this] { VulLijst(); });
    balk->Knop(QStringLiteral("Op de wachtlijst zetten"), 170, [this] { NieuwTik(); });
    balk->Knop(QStringLiteral("Openen"), 80, [this] {
        if (FGrid->GekozenId() > 0)
            OpenDetail(FGrid->GekozenId());
    });
    balk->Knop(QStringLiteral("Vernieuwen"), 95, [this] { Laad(); });

    // The built-in list of the pane makes way for the grid, which fills the same area.
    FLD->Lijst()->hide();
    FGrid = new TKvlGrid(FLD->FLijstVlak, QStringLiteral("wachtlijst"));
    KvlDock(FGrid, KvlUitlijn::Vullen);
    // The order of these columns is a contract: VulLijst passes its texts in this order, OnOpmaak
    // counts on "Vanaf" being number 4, and the stretching column 7 is "Notitie". Inserting a
    // column means changing all three.
    FGrid->Kolom(QStringLiteral("Klant"), 190);
    // Wide enough for a treatment such as "Diabetische voet (zorgprofiel 1)".
    FGrid->Kolom(QStringLiteral("Behandeling"), 220);
    FGrid->Kolom(QStringLiteral("Medewerker"), 120);
    FGrid->Kolom(QStringLiteral("Voorkeur"), 180);
    FGrid->Kolom(QStringLiteral("Vanaf"), 85, TKvlKolSoort::ksDatum);
    FGrid->Kolom(QStringLiteral("Wacht sinds"), 95, TKvlKolSoort::ksDatum);
    FGrid->Kolom(QStringLiteral("Telefoon"), 110);
    FGrid->Kolom(QStringLiteral("Notitie"), 220);
    FGrid->ZetStrekKolom(7);
    FGrid->OnOpen = [this](int id) { OpenDetail(id); };
    // The grid passes a row id and not an index, because with a filter on the row positions differ
    // from those in FLijst.
    FGrid->OnOpmaak = [this](int id, int kolom, TKvlCelOpmaak& o) {
        if (kolom != 4)
            return;
        for (const TWachtInfo& w : FLijst)
            if (w.Id == id) {
                // Marks entries whose wait is over: with today 5 March, "vanaf" 3 March or 5 March
                // stands out and 6 March does not. An entry shown as "z.s.m." has no real date and
                // keeps the normal style.
                if (kvl::IsEchteDatum(w.VanafDatum) && w.VanafDatum.date() <= Klok::Vandaag()) {
                    o.Tekstkleur = 0xFF008000;
                    o.Vet = true;
                }
                return;
            }
    };
}

void TFmxWachtlijst::Laad()
{
    // Emptied first, so that offline OpenDetail finds no entry left over from an earlier read.
    FLijst.clear();
    // Returns before VulLijst, which would replace this message with its own info text.
    if (!IsOnline()) {
        FGrid->LeegMetInfo(QStringLiteral("De wachtlijst is alleen met verbinding te gebruiken."));
        return;
    }
    try {
        FLijst = TPraktijkData::Wachtlijst();
    } catch (const std::exception& e) {
        FLijst.clear();
        KvlMelding(GebruikersTekst(e));
    }
    VulLijst();
}

void TFmxWachtlijst::VulLijst()
{
    // Empties the grid, adds the rows that pass the filter and closes with Klaar. The info line
    // counts the rows shown: 12 entries of which 3 match the search gives "3 op de wachtlijst".
    FGrid->Leeg();
    int aantal = 0;
    for (const TWachtInfo& w : FLijst) {
        if (!WachtPast(w, FZoek->text()))
            continue;
        FGrid->Rij(w.Id, {w.KlantNaam, w.Behandeling, w.MedewerkerNaam, w.Voorkeur, WachtVanafTekst(w, false),
                          w.Toegevoegd.isValid() ? DatumTekst(w.Toegevoegd) : QString(), w.Telefoon, w.Notitie});
        ++aantal;
    }
    FGrid->Klaar();
    FGrid->ZetInfo(FLijst.empty()
                       ? QStringLiteral("Er staat niemand op de wachtlijst.")
                       : QStringLiteral("%1 op de wachtlijst. Dubbelklik op een regel (of Enter) om in te plannen of "
                                        "van de lijst te halen.")
                             .arg(aantal));
}

void TFmxWachtlijst::LeegDetail()
{
    // Zero means that no card is open; PlanTik and VerwijderTik then do nothing.
    FDetailId = 0;
    FLD->LeegDetail(kLeeg);
}

bool TFmxWachtlijst::Terug() { return FLD->Terug(); }

void TFmxWachtlijst::OpenDetail(int id)
{
    // Works on a copy, since Laad replaces the contents of FLijst while the card may still be
    // open. An id that is not in the list leaves the current card as it is.
    for (const TWachtInfo& w : FLijst)
        if (w.Id == id) {
            FDetail = w;
            FDetailId = id;
            VulDetail();
            FLD->ToonDetail();
            return;
        }
}

void TFmxWachtlijst::VulDetail()
{
    // Builds the card anew from FDetail on each call. Wish, telephone and note are left out when
    // empty, and a duration below one minute shows as no duration.
    const TKvlThema t = Thema();
    TKvlScroll* paneel = FLD->NieuwDetail();
    TKvlLabel* naam = KvlTekst(paneel, FDetail.KlantNaam, t.TitelGrootte, t.Tekst, true);
    KvlZetMarges(naam, QMargins(Px(t.Marge), 16, Px(t.Marge), 4));
    auto* groep = new TKvlGroep(paneel, QStringLiteral("Wachtlijst"));
    groep->Rij(1, QStringLiteral("Behandeling"),
               FDetail.DuurMinuten >= 1 ? QString::number(FDetail.DuurMinuten) + QStringLiteral(" minuten") : QString(),
               FDetail.Behandeling);
    groep->Rij(2, QStringLiteral("Medewerker"), QString(),
               FDetail.MedewerkerNaam.isEmpty() ? QStringLiteral("maakt niet uit") : FDetail.MedewerkerNaam);
    groep->Rij(3, QStringLiteral("Wanneer"), QString(), WachtVanafTekst(FDetail, true));
    if (!FDetail.Voorkeur.isEmpty())
        groep->Rij(4, QStringLiteral("Voorkeur"), QString(), FDetail.Voorkeur);
    if (!FDetail.Telefoon.isEmpty())
        groep->Rij(5, QStringLiteral("Telefoon"), QString(), FDetail.Telefoon);
    groep->Rij(6, QStringLiteral("Op de lijst sinds"), QString(), DatumTekst(FDetail.Toegevoegd));
    groep->Klaar();
    if (!FDetail.Notitie.isEmpty()) {
        auto* notitie = new TKvlGroep(paneel, QStringLiteral("Notitie"));
        notitie->TekstRij(FDetail.Notitie);
        notitie->Klaar();
    }
    KvlRuimte(paneel, 8);
    KvlKnop(paneel, QStringLiteral("Inplannen"), 0, [this] { PlanTik(); });
    KvlKnop(paneel, QStringLiteral("Van de wachtlijst halen"), 2, [this] { VerwijderTik(); });
    KvlRuimte(paneel, 32);
}

void TFmxWachtlijst::NieuwTik()
{
    // The steps are client, treatment, employee and wish, each dialog opened from the callback of
    // the one before. Nothing is stored until ZetOp at the end, so cancelling halfway leaves the
    // list untouched.
    if (!IsOnline()) {
        KvlMelding(kAlleenOnline);
        return;
    }
    if (!MagAgenda())
        return;
    // The screen can be closed while a dialog is open, so each callback tests this pointer before
    // it touches the object.
    QPointer<TFmxWachtlijst> self(this);
    KvlKiesKlant(FForm, false, [self](int klantId, const QString& naam) {
        if (!self)
            return;
        std::vector<TBehandelingKort> soorten;
        try {
            soorten = TPraktijkData::Behandelingen();
        } catch (const std::exception& e) {
            KvlMelding(GebruikersTekst(e));
            return;
        }
        QStringList opties;
        for (const TBehandelingKort& s : soorten)
            opties << s.Naam + QStringLiteral(" (%1 min)").arg(s.DuurMinuten);
        KvlKeuze(self->FForm, QStringLiteral("Welke behandeling voor ") + naam + u'?', opties,
                 [self, klantId, naam, soorten](int i) {
                     // The answer is an index into the options, which were made in the order of
                     // soorten. The callback holds its own copy of that vector, so the index still
                     // fits when the answer comes.
                     if (!self || i < 0 || size_t(i) >= soorten.size())
                         return;
                     const int typeId = soorten[size_t(i)].Id;
                     // "Maakt niet uit" answers with id 0, which is stored as the employee of the
                     // entry; PlanTik asks for a real one later.
                     KvlKiesMedewerker(self->FForm, true, QStringLiteral("Maakt niet uit"),
                                       [self, klantId, naam, typeId](int medewerkerId, const QString&) {
                                           if (!self)
                                               return;
                                           KvlInvoer(QStringLiteral("Voorkeur"),
                                                     QStringLiteral("Bv. ochtend, di/do, na 15:00 (mag leeg)"), QString(),
                                                     [self, klantId, naam, typeId, medewerkerId](const QString& voorkeur) {
                                                         if (self)
                                                             self->ZetOp(klantId, naam, typeId, medewerkerId, voorkeur);
                                                     });
                                       });
                 });
    });
}

void TFmxWachtlijst::ZetOp(int klantId, const QString& naam, int typeId, int medewerkerId, const QString& voorkeur)
{
    // Trimmed before it becomes part of the key, so that "ochtend" with or without a trailing
    // space counts as the same request. Client 12, treatment 3, no employee and that wish give the
    // key "12/3/0/ochtend".
    const QString wens = voorkeur.trimmed();
    try {
        // The client on the list for this treatment with this wish is what the add makes.
        FToevoegen.Voer(
            QStringLiteral("%1/%2/%3/").arg(klantId).arg(typeId).arg(medewerkerId) + wens,
            [=] { return TPraktijkData::ZetOpWachtlijst(klantId, typeId, medewerkerId, QDateTime(), wens, QString()); },
            [=] { return TPraktijkData::ZoekOpWachtlijst(klantId, typeId, medewerkerId, wens, QString()); });
    } catch (const std::exception& e) {
        KvlMelding(GebruikersTekst(e));
        return;
    }
    KvlMelding(naam + QStringLiteral(" staat op de wachtlijst."));
    // The new entry shows up by reading the list again; it is not added to FLijst by hand.
    Laad();
}

void TFmxWachtlijst::PlanTik()
{
    if (!IsOnline()) {
        KvlMelding(kAlleenOnline);
        return;
    }
    if (FDetailId <= 0 || !MagAgenda())
        return;
    // The dialogs keep this copy, so opening another card meanwhile does not change which entry is
    // planned.
    const TWachtInfo w = FDetail;
    const QDateTime voorstel = VoorstelMoment(Klok::Vandaag(), w.VanafDatum);
    QPointer<TFmxWachtlijst> self(this);
    KvlInvoer(QStringLiteral("Inplannen"), QStringLiteral("Datum en tijd (dd-mm-jjjj uu:mm)"),
              voorstel.toString(QStringLiteral("dd-MM-yyyy HH:mm")), [self, w](const QString& tekst) {
                  if (!self)
                      return;
                  QDateTime moment;
                  // A text that cannot be read ends the action with an example of the format; the
                  // user presses the button again.
                  if (!LeesDatumTijd(tekst, moment)) {
                      KvlMelding(QStringLiteral("Schrijf de datum en tijd als 24-11-2026 10:30."));
                      return;
                  }
                  // An entry that names an employee is planned for that one.
                  if (w.MedewerkerId > 0) {
                      self->PlanInOp(w.Id, w.MedewerkerId, moment);
                      return;
                  }
                  // Offered without the "Maakt niet uit" choice, because an appointment needs an
                  // actual employee.
                  KvlKiesMedewerker(self->FForm, false, QString(), [self, w, moment](int medewerkerId, const QString&) {
                      if (self)
                          self->PlanInOp(w.Id, medewerkerId, moment);
                  });
              });
}

void TFmxWachtlijst::PlanInOp(int id, int medewerkerId, const QDateTime& moment)
{
    // Planned, the client has this appointment at that time.
    TSchrijfActie<int>::TZoek zoek;
    // The lookup needs the client and the treatment, which the id alone does not give, so they are
    // taken from the list entry. They are captured by value, independent of later changes to
    // FLijst.
    for (const TWachtInfo& w : FLijst)
        if (w.Id == id)
            zoek = [k = w.KlantId, t = w.BehandelingTypeId, medewerkerId, moment] {
                return TAgendaData::ZoekAfspraak(k, medewerkerId, moment, t);
            };
    try {
        FInplannen.Voer(
            QString::number(id), [=] { return TPraktijkData::PlanIn(id, medewerkerId, moment); }, zoek);
    } catch (const std::exception& e) {
        KvlMelding(GebruikersTekst(e));
        return;
    }
    KvlMelding(QStringLiteral("Ingepland op ") + moment.toString(QStringLiteral("dd-MM-yyyy 'om' HH:mm")) +
               QStringLiteral(" en van de wachtlijst gehaald."));
    // The planned entry has left the list, so its card closes before the reload; otherwise its
    // buttons would still act on the old id. The listener, if one is set, is told last, when this
    // screen is up to date.
    LeegDetail();
    Laad();
    if (OnGewijzigd)
        OnGewijzigd();
}

void TFmxWachtlijst::VerwijderTik()
{
    if (FDetailId <= 0 || !MagAgenda())
        return;
    // Held apart from FDetailId, which may change while the question is open: the entry named in
    // the question is the one removed.
    const int id = FDetailId;
    QPointer<TFmxWachtlijst> self(this);
    KvlVraag(FDetail.KlantNaam + QStringLiteral(" van de wachtlijst halen?"), [self, id] {
        if (!self)
            return;
        try {
            TPraktijkData::HaalVanWachtlijst(id);
        } catch (const std::exception& e) {
            KvlMelding(GebruikersTekst(e));
            return;
        }
        self->LeegDetail();
        self->Laad();
    });
}
