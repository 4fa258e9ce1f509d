/*
 * Fills three grids over the client register: overdue visits, possible duplicates and billed
 * treatments without a report. The base screen makes the layout, bar and grid; each derived
 * constructor adds its filter, buttons and columns, and its LaadLijst fetches the rows. Loading
 * goes through Laad, which tests the connection first and turns a failure into an info line over
 * an emptied grid. Row ids carry the link back to the data: in the recall list the id is the
 * client id, while the other two number their rows from 1 and look the client up in a member
 * refilled on each load.
 */
#include "uFmxKlantBeheer.h"

#include "uClientSession.h"
#include "uDatum.h"
#include "uEntities.h"
#include "uFout.h"
#include "uGebruikersTekst.h"
#include "uKantoorData.h"
#include "uKlok.h"
#include "uKvlBouw.h"
#include "uKvlDock.h"
#include "uKvlGrid.h"
#include "uRechten.h"
#include "uServiceInterfacesKlant.h"

#include <QComboBox>
#include <QPushButton>
#include <QTableView>

// Counts calendar days, not hours, and the division drops a started week: 13 days ago gives 1, 14
// days gives 2. A date up to six days ahead gives 0.
int WekenGeleden(const QDateTime& laatsteBezoek, const QDate& vandaag)
{
    if (!kvl::IsEchteDatum(laatsteBezoek))
        return -1;
    return int(laatsteBezoek.date().daysTo(vandaag) / 7);
}

QString RecallDetails(const QString& details)
{
    // replace edits the string it is called on, so it works on a copy.
    return QString(details).replace(QStringLiteral("; "), QStringLiteral("  ·  "));
}

QDate LegeVerslagenVan(int keuze, const QDate& vandaag)
{
    // Choice 1 has no case of its own: it shares the default of 30 days with values out of range,
    // such as the -1 of a combo box without a choice. Seen from 10 March, choice 0 gives 3 March
    // and choice 3 gives 1 January of the same year.
    switch (keuze) {
    case 0: return vandaag.addDays(-7);
    case 2: return vandaag.addDays(-90);
    case 3: return QDate(vandaag.year(), 1, 1);
    default: return vandaag.addDays(-30);
    }
}

// ---------- the shared list ----------

TFmxBeheerLijst::TFmxBeheerLijst(QObject* eigenaar, QWidget* vorm, QWidget* ouder, const QString& titel,
                                 const QString& naam)
    : TFmxKlantLijst(eigenaar, vorm, ouder), FForm(vorm), FTitel(titel)
{
    // The bar and the grid are both built in this one widget, so the destructor has a single thing
    // to delete.
    FLayout = KvlVulVlak(ouder);
    FBalk = new TKvlFilterBalk(FLayout);
    FGrid = new TKvlGrid(FLayout, naam);
    // Takes the row id as the client id. A list that numbers its rows must put its own handler
    // here, as the duplicates and missing reports do.
    FGrid->OnOpen = [this](int id) { OpenKaart(id); };
}

// FLayout is a QPointer: when the parent widget has already destroyed the layout it reads null,
// and the delete does nothing.
TFmxBeheerLijst::~TFmxBeheerLijst()
{
    // The controls call back into this object; they go with it.
    delete FLayout.data();
}

bool TFmxBeheerLijst::IsOnline() const
{
    // Without an OpOnline handler the list counts as online.
    return !OpOnline || OpOnline();
}

void TFmxBeheerLijst::Laad()
{
    // Offline, LaadLijst is not called at all; the old rows go, so they cannot pass for current
    // ones.
    if (!IsOnline()) {
        FGrid->Leeg();
        FGrid->Klaar();
        FGrid->ZetInfo(QStringLiteral("Dit onderdeel werkt alleen met verbinding."));
        return;
    }
    try {
        LaadLijst();
    } catch (const std::exception& e) {
        // LaadLijst can throw before it has emptied the grid, which would leave the rows of the
        // previous load standing with the error text.
        FGrid->Leeg();
        FGrid->Klaar();
        FGrid->ZetInfo(QStringLiteral("Ophalen is niet gelukt: ") + GebruikersTekst(e));
    }
}

void TFmxBeheerLijst::OpenKaart(int klantId)
{
    // An id of 0 means that no client was found for the row, and is ignored.
    if (klantId > 0 && OnKlantkaart)
        OnKlantkaart(klantId);
}

// The derived constructors call this after placing their own filter and buttons, so these two come
// last in the bar.
void TFmxBeheerLijst::GewoneKnoppen()
{
    FLijstKnop = FBalk->Knop(QStringLiteral("Lijst  ▾"), 80, [this] { LijstTik(); });
    FBalk->Knop(QStringLiteral("Vernieuwen"), 95, [this] { Laad(); });
}

void TFmxBeheerLijst::LijstTik()
{
    KvlMenuBij(FLijstKnop, {QStringLiteral("Lijst afdrukken"), QStringLiteral("Exporteren naar Excel...")},
               [this](int keuze) {
                   // An answer other than 0 or 1 does nothing. The export name is the title, a
                   // space and today's date with the year first, so that names sort by day.
                   if (keuze == 0)
                       FGrid->DrukAf(FForm, FTitel, QString());
                   else if (keuze == 1)
                       FGrid->NaarExcel(FTitel + u' ' + Klok::Vandaag().toString(QStringLiteral("yyyy-MM-dd")));
               });
}

// ---------- recall ----------

TFmxRecall::TFmxRecall(QObject* eigenaar, QWidget* vorm, QWidget* ouder)
    : TFmxBeheerLijst(eigenaar, vorm, ouder, QStringLiteral("Recall-lijst"), QStringLiteral("recall"))
{
    // These choices must keep the order and number of RecallWeken, since LaadLijst uses the chosen
    // index directly: index 3, "Langer dan 12 weken", reads 12 there.
    FWeken = FBalk->Keuze(QStringLiteral("Termijn"),
                          {QStringLiteral("Volgens het behandeladvies"), QStringLiteral("Langer dan 6 weken"),
                           QStringLiteral("Langer dan 8 weken"), QStringLiteral("Langer dan 12 weken"),
                           QStringLiteral("Langer dan 16 weken"), QStringLiteral("Langer dan 26 weken")},
                          220, [this] { Laad(); }, 0);
    GewoneKnoppen();
    FGrid->Kolom(QStringLiteral("Klant"), 220);
    FGrid->Kolom(QStringLiteral("Laatste bezoek"), 115, TKvlKolSoort::ksDatum);
    FGrid->Kolom(QStringLiteral("Weken geleden"), 115, TKvlKolSoort::ksGetal);
    FGrid->Kolom(QStringLiteral("Details"), 400);
    // Columns count from 0, so 3 is "Details".
    FGrid->ZetStrekKolom(3);
}

void TFmxRecall::LaadLijst()
{
    const int keuze = FWeken->currentIndex();
    // An index out of range, also the -1 of no choice, falls back to entry 0, each client's own
    // advice.
    const int weken = RecallWeken[size_t(keuze >= 0 && keuze < int(RecallWeken.size()) ? keuze : 0)];
    const auto lijst = TKantoorData::Terugkomen(weken);
    const QDate vandaag = Klok::Vandaag();
    FGrid->Leeg();
    for (const TTerugkomInfo& t : lijst) {
        const int w = WekenGeleden(t.LaatsteBezoek, vandaag);
        // The row id is the client id, so the base double click opens the right card. A client
        // without a last visit gets an empty weeks cell instead of -1.
        FGrid->Rij(t.KlantId, {t.Naam, DatumTekst(t.LaatsteBezoek), w < 0 ? QString() : QString::number(w),
                               RecallDetails(t.Details)});
    }
    FGrid->Klaar();
    FGrid->ZetInfo(lijst.empty()
                       ? QStringLiteral("Iedereen is op tijd geweest of heeft al een afspraak.")
                       : QStringLiteral("%1 klanten zonder afspraak, langst weggebleven bovenaan. Dubbelklik opent de "
                                        "klantkaart; een uitnodiging sturen kan met de bezoekversneller of een mailing "
                                        "(Marketing).")
                             .arg(lijst.size()));
}

// ---------- duplicates ----------

TFmxDubbeleKlanten::TFmxDubbeleKlanten(QObject* eigenaar, QWidget* vorm, QWidget* ouder)
    : TFmxBeheerLijst(eigenaar, vorm, ouder, QStringLiteral("Dubbele klanten"), QStringLiteral("dubbel"))
{
    // Merging joins two medical dossiers: only for users who may see them.
    if (TClientSession::Instance().Mag(TRecht::rDossier))
        FSamenvoegKnop = FBalk->Knop(QStringLiteral("Samenvoegen..."), 120, [this] { SamenvoegTik(); });
    FBalk->Knop(QStringLiteral("Is een andere klant"), 140, [this] { NietDubbelTik(); });
    GewoneKnoppen();
    FGrid->Kolom(QStringLiteral("Klant 1"), 170);
    FGrid->Kolom(QStringLiteral("Gegevens 1"), 300);
    FGrid->Kolom(QStringLiteral("Klant 2"), 170);
    FGrid->Kolom(QStringLiteral("Gegevens 2"), 300);
    FGrid->Kolom(QStringLiteral("Waarom"), 180);
    FGrid->ZetStrekKolom(4);
    // Replaces the base handler, because ids here are positions from 1: row 1 is FLijst[0]. The
    // range test also drops an id that no longer fits the list.
    FGrid->OnOpen = [this](int id) {
        if (id >= 1 && id <= int(FLijst.size()))
            OpenKaart(FLijst[size_t(id - 1)].KlantId1);
    };
}

void TFmxDubbeleKlanten::LaadLijst()
{
    // Row ids are positions: after a reload the chosen id may be another
    // pair, and "Is een andere klant" asks nothing. Keep the pair, not the id.
    int gekozen1 = 0, gekozen2 = 0;
    // Must be read before FLijst is cleared: the id only has a meaning against the list the grid
    // was filled from.
    if (const int vorig = FGrid->GekozenId(); vorig >= 1 && vorig <= int(FLijst.size())) {
        gekozen1 = FLijst[size_t(vorig - 1)].KlantId1;
        gekozen2 = FLijst[size_t(vorig - 1)].KlantId2;
    }
    // Cleared before the service call, so that after a failed call no row id still leads to an old
    // pair.
    FLijst.clear();
    const auto paren = TClientSession::Instance().Service<IKlantBeheerService>().Dubbelen();
    for (const TDubbelPaar& p : paren)
        FLijst.push_back({p.KlantId1, p.KlantId2, p.Naam1, p.Info1, p.Naam2, p.Info2, p.Reden});
    FGrid->Leeg();
    for (size_t i = 0; i < FLijst.size(); ++i) {
        const TDubbelInfo& d = FLijst[i];
        FGrid->Rij(int(i) + 1, {d.Naam1, d.Info1, d.Naam2, d.Info2, d.Reden});
    }
    FGrid->Klaar();
    // Looks the remembered pair up by both client ids, in the same order. If it stood on row 3 and
    // now comes second, nieuw becomes 2; 0 means that it is gone or that nothing was chosen.
    int nieuw = 0;
    for (size_t i = 0; i < FLijst.size() && gekozen1 > 0; ++i)
        if (FLijst[i].KlantId1 == gekozen1 && FLijst[i].KlantId2 == gekozen2)
            nieuw = int(i) + 1;
    if (nieuw > 0) {
        FGrid->Kies(nieuw);
    } else {
        // Qt keeps the current index and the selection apart, so both are cleared. Otherwise a
        // next click on a button could act on a row the user never chose.
        FGrid->Grid()->setCurrentIndex(QModelIndex());
        FGrid->Grid()->clearSelection();
    }
    FGrid->ZetInfo(FLijst.empty()
                       ? QStringLiteral("Geen dubbele klanten gevonden.")
                       : QStringLiteral("%1 mogelijke dubbele klanten. Controleer eerst of het echt dezelfde persoon is "
                                        "(bv. moeder en dochter met hetzelfde e-mailadres zijn géén dubbele klant). "
                                        "Dubbelklik opent klant 1.")
                             .arg(FLijst.size()));
}

// Hands out a copy of the pair, so a reload while a question is open cannot change what the user
// is answering about.
bool TFmxDubbeleKlanten::GekozenPaar(TDubbelInfo& paar) const
{
    const int id = FGrid->GekozenId();
    if (id < 1 || id > int(FLijst.size())) {
        KvlMelding(QStringLiteral("Kies eerst een regel in de lijst."));
        return false;
    }
    paar = FLijst[size_t(id - 1)];
    return true;
}

void TFmxDubbeleKlanten::SamenvoegTik()
{
    TDubbelInfo paar;
    if (!GekozenPaar(paar))
        return;
    // The answers arrive through callbacks, by which time the screen may be gone; each callback
    // tests this pointer before using it.
    QPointer<TFmxDubbeleKlanten> zelf(this);
    KvlKeuze(FForm,
             QStringLiteral("Welke kaart wilt u houden? Afspraken, facturen en het hele dossier gaan naar de kaart die u "
                            "houdt; lege velden worden aangevuld en medische gegevens samengevoegd. De andere kaart wordt "
                            "inactief."),
             {paar.Naam1 + QStringLiteral("  (") + paar.Info1 + u')',
              paar.Naam2 + QStringLiteral("  (") + paar.Info2 + u')'},
             [zelf, paar](int keuze) {
                 if (!zelf || (keuze != 0 && keuze != 1))
                     return;
                 // With clients 12 and 40, answer 1 keeps 40 and lets 12 go. The service call
                 // takes them in that order, the card to keep first.
                 const int behoud = keuze == 0 ? paar.KlantId1 : paar.KlantId2;
                 const int weg = keuze == 0 ? paar.KlantId2 : paar.KlantId1;
                 const QString naam = keuze == 0 ? paar.Naam1 : paar.Naam2;
                 KvlVraag(QStringLiteral("Samenvoegen in ") + naam + QStringLiteral("? Dit kan niet ongedaan worden gemaakt."),
                          [zelf, behoud, weg] {
                              if (!zelf)
                                  return;
                              try {
                                  // Merged, the card that goes is inactive.
                                  KvlMelding(zelf->FSamenvoegen.Voer(
                                      QStringLiteral("%1/%2").arg(behoud).arg(weg),
                                      [behoud, weg] {
                                          return TClientSession::Instance().Service<IKlantBeheerService>().Samenvoegen(
                                              behoud, weg);
                                      },
                                      [weg]() -> std::optional<QString> {
                                          // Tells whether an earlier attempt did get through: a
                                          // card that is still active gives nullopt, not merged
                                          // yet; an inactive or absent one counts as merged and
                                          // supplies the message.
                                          const auto k = TClientSession::Instance().Client().Get<TKlant>(weg);
                                          if (k && k->Actief)
                                              return std::nullopt;
                                          return QStringLiteral("De kaarten zijn samengevoegd; de andere kaart is nu inactief.");
                                      }));
                              } catch (const std::exception& e) {
                                  KvlMelding(QStringLiteral("Samenvoegen is niet gelukt: ") + GebruikersTekst(e));
                              }
                              // Reloads after a failure too, since the merge may have been done
                              // although its answer was lost.
                              if (zelf)
                                  zelf->Laad();
                          });
             });
}

// Works without a confirmation, so the choice kept by LaadLijst decides which pair gets marked.
// The reload at the end also runs after a failure.
void TFmxDubbeleKlanten::NietDubbelTik()
{
    TDubbelInfo paar;
    if (!GekozenPaar(paar))
        return;
    try {
        // herhaalbaar: marks the pair; a marked pair stays marked
        TClientSession::Instance().Service<IKlantBeheerService>().NietDubbel(paar.KlantId1, paar.KlantId2);
    } catch (const std::exception& e) {
        KvlMelding(QStringLiteral("Opslaan is niet gelukt: ") + GebruikersTekst(e));
    }
    Laad();
}

// ---------- missing reports ----------

TFmxLegeVerslagen::TFmxLegeVerslagen(QObject* eigenaar, QWidget* vorm, QWidget* ouder)
    : TFmxBeheerLijst(eigenaar, vorm, ouder, QStringLiteral("Ontbrekende verslagen"), QStringLiteral("legeverslagen"))
{
    // The order must match the cases in LegeVerslagenVan, which gets the bare index.
    FPeriode = FBalk->Keuze(QStringLiteral("Periode"),
                            {QStringLiteral("Laatste 7 dagen"), QStringLiteral("Laatste 30 dagen"),
                             QStringLiteral("Laatste 90 dagen"), QStringLiteral("Dit jaar")},
                            150, [this] { Laad(); }, 1);
    GewoneKnoppen();
    FGrid->Kolom(QStringLiteral("Datum"), 95, TKvlKolSoort::ksDatum);
    FGrid->Kolom(QStringLiteral("Klant"), 220);
    FGrid->Kolom(QStringLiteral("Behandeling"), 220);
    FGrid->Kolom(QStringLiteral("Factuur"), 120);
    FGrid->Kolom(QStringLiteral("Behandelaar"), 160);
    FGrid->ZetStrekKolom(2);
    // A row id missing from FKlant gives 0, which OpenKaart ignores.
    FGrid->OnOpen = [this](int id) { OpenKaart(FKlant.value(id, 0)); };
}

void TFmxLegeVerslagen::LaadLijst()
{
    const QDate vandaag = Klok::Vandaag();
    const QDate van = LegeVerslagenVan(FPeriode->currentIndex(), vandaag);
    // One client can have several treatments without a report, so the client id cannot serve as
    // row id; FKlant is rebuilt together with the numbered rows.
    FKlant.clear();
    FGrid->Leeg();
    // The end is the start of tomorrow, so that the whole of today falls within the period: on the
    // 10th, "Laatste 7 dagen" asks from the start of the 3rd to the start of the 11th.
    const auto lijst = TClientSession::Instance().Service<IKlantBeheerService>().LegeVerslagen(
        van.startOfDay(), vandaag.addDays(1).startOfDay());
    int id = 0;
    for (const TLeegVerslag& v : lijst) {
        ++id;
        FKlant.insert(id, v.KlantId);
        FGrid->Rij(id, {DatumTekst(v.Datum), v.KlantNaam, v.Behandeling, v.FactuurNummer, v.Medewerker});
    }
    FGrid->Klaar();
    FGrid->ZetInfo(lijst.empty()
                       ? QStringLiteral("Bij alle afgerekende behandelingen in deze periode staat een verslag.")
                       : QStringLiteral("%1 behandelingen zonder verslag. Dubbelklik opent de klantkaart (tabblad "
                                        "Behandelingen).")
                             .arg(lijst.size()));
}
