/*
 * Bundles the open invoices of a client group into one collective invoice and handles the
 * collective invoices that exist already. The upper grid shows the open invoices of the group
 * chosen in the combo box, the lower grid the collective invoices; both are filled from vectors
 * fetched from the server, and row ids tie the grids to those vectors. Groups have to be loaded
 * before open invoices, because the chosen group decides which ones are fetched. Callbacks behind
 * a question hold the screen through a QPointer and work on copied ids, since a reload replaces
 * the records.
 */
#include "uFmxVerzamel.h"

#include "uFout.h"
#include "uGebruikersTekst.h"
#include "uKvlEenMelding.h"
#include "uKvlEenmaal.h"
#include "uKlok.h"
#include "uKvlGrid.h"
#include "uKvlPdf.h"
#include "uKvlRapport.h"

#include <QComboBox>
#include <QFileInfo>
#include <QPointer>
#include <algorithm>
#include <QPushButton>
#include <QSplitter>

TFmxVerzamel::TFmxVerzamel(QObject* eigenaar, QWidget* vorm, QWidget* ouder)
    : TFmxVerzamelBasis(eigenaar, vorm, ouder), FForm(vorm)
{
    // FLayout has to exist before Bouw, which hangs the filter bar and the splitter on it.
    FLayout = KvlVulVlak(ouder);
    Bouw();
}

void TFmxVerzamel::Bouw()
{
    auto* balk = new TKvlFilterBalk(FLayout);
    FCbGroep = balk->Keuze(QStringLiteral("Groep"), {}, 260, [this] { GroepWijzig(); }, 0);
    balk->Knop(QStringLiteral("Alles aan/uit"), 100, [this] { AllesTik(); });
    balk->Knop(QStringLiteral("Verzamelfactuur maken"), 165, [this] { MaakTik(); });
    FKnopGroepen = balk->Knop(QStringLiteral("Groepen beheren..."), 140, [this] { GroepenTik(); }, true);

    auto* splitter = new QSplitter(Qt::Vertical, FLayout);
    // Neither list can be dragged shut: the handle stops at the minimum height of 120 that both
    // halves get below.
    splitter->setChildrenCollapsible(false);
    splitter->setHandleWidth(5);
    KvlDock(splitter, KvlUitlijn::Vullen);

    auto* boven = new QWidget(splitter);
    boven->setMinimumHeight(120);
    TKvlDock::Van(boven);
    FGridOpen = new TKvlGrid(boven, QStringLiteral("verzamel-open"));
    FGridOpen->setAccessibleName(QStringLiteral("Openstaande facturen"));
    KvlDock(FGridOpen, KvlUitlijn::Vullen);
    // The ticks in this column decide what MaakTik sends; which row is selected plays no part in
    // it.
    FGridOpen->ZetVinkKolom(true);
    FGridOpen->Kolom(QStringLiteral("Datum"), 100, TKvlKolSoort::ksDatum);
    FGridOpen->Kolom(QStringLiteral("Factuur"), 120, TKvlKolSoort::ksTekst);
    FGridOpen->Kolom(QStringLiteral("Klant"), 300, TKvlKolSoort::ksTekst);
    FGridOpen->Kolom(QStringLiteral("Totaal"), 100, TKvlKolSoort::ksBedrag);
    FGridOpen->Kolom(QStringLiteral("Open"), 100, TKvlKolSoort::ksBedrag);
    FGridOpen->ZetStrekKolom(2);
    FGridOpen->OnVink = [this] { ToonSelectie(); };

    auto* onder = new QWidget(splitter);
    onder->setMinimumHeight(120);
    TKvlDock::Van(onder);
    auto* balk2 = new TKvlFilterBalk(onder);
    balk2->Knop(QStringLiteral("PDF tonen"), 85, [this] { PdfTik(); });
    balk2->Knop(QStringLiteral("Excel-overzicht opslaan..."), 180, [this] { CsvTik(); });
    balk2->Knop(QStringLiteral("Mailen naar groep"), 130, [this] { MailTik(); });
    balk2->Knop(QStringLiteral("Betaald"), 75, [this] { BetaaldTik(); });
    balk2->Knop(QStringLiteral("Intrekken"), 80, [this] { IntrekkenTik(); });
    balk2->Knop(QStringLiteral("Excel..."), 75, [this] { ExcelTik(); }, true);
    balk2->Knop(QStringLiteral("Afdrukken"), 85, [this] { AfdrukTik(); }, true);
    FGridVerzamel = new TKvlGrid(onder, QStringLiteral("verzamel-lijst"));
    FGridVerzamel->setAccessibleName(QStringLiteral("Verzamelfacturen"));
    KvlDock(FGridVerzamel, KvlUitlijn::Vullen);
    FGridVerzamel->Kolom(QStringLiteral("Nummer"), 120, TKvlKolSoort::ksTekst);
    FGridVerzamel->Kolom(QStringLiteral("Datum"), 100, TKvlKolSoort::ksDatum);
    FGridVerzamel->Kolom(QStringLiteral("Vervaldatum"), 100, TKvlKolSoort::ksDatum);
    FGridVerzamel->Kolom(QStringLiteral("Groep"), 240, TKvlKolSoort::ksTekst);
    FGridVerzamel->Kolom(QStringLiteral("Facturen"), 75, TKvlKolSoort::ksGetal);
    FGridVerzamel->Kolom(QStringLiteral("Totaal"), 100, TKvlKolSoort::ksBedrag);
    FGridVerzamel->Kolom(QStringLiteral("Status"), 80, TKvlKolSoort::ksTekst);
    FGridVerzamel->Kolom(QStringLiteral("Betaald op"), 100, TKvlKolSoort::ksDatum);
    FGridVerzamel->Kolom(QStringLiteral("Opmerking"), 200, TKvlKolSoort::ksTekst);
    // Columns count from 0, so 8 is Opmerking, the last one. Adding a column before it means
    // changing this number as well.
    FGridVerzamel->ZetStrekKolom(8);
    // The row id is ignored because PdfTik reads the selected row from the grid itself.
    FGridVerzamel->OnOpen = [this](int) { PdfTik(); };
    // Looks the record up by row id in FLijst and gives a collective invoice that is no longer
    // open its own text colour, in whichever column is being drawn.
    FGridVerzamel->OnOpmaak = [this](int id, int, TKvlCelOpmaak& o) {
        for (const TVerzamelInfo& v : FLijst)
            if (v.Id == id) {
                if (!v.IsOpen())
                    o.Tekstkleur = 0xFF008000;
                return;
            }
    };
    // QSplitter treats these as weights when the real height differs, so the lists keep a ratio of
    // about 4 to 5 in favour of the lower one.
    splitter->setSizes({320, 400});
}

// Does nothing offline, so lists that were loaded earlier stay on screen.
void TFmxVerzamel::Laad()
{
    if (!Online())
        return;
    // Checked at each load and not while building, because OnGroepen can be set after the
    // constructor has run.
    FKnopGroepen->setVisible(bool(OnGroepen));
    // Against a failing server: one message, not one box per list.
    TKvlEenMelding eenMelding;
    // LaadGroepen comes first: it settles the chosen group, and LaadOpen fetches the invoices of
    // that group.
    LaadGroepen();
    LaadOpen();
    LaadLijst();
}

// Translates the combo box position into a group id, which only works while the box and FGroepen
// have the same order. Returns 0 when nothing is chosen or the position lies outside FGroepen;
// callers treat 0 as no group.
int TFmxVerzamel::GekozenGroepId() const
{
    const int i = FCbGroep->currentIndex();
    return i >= 0 && size_t(i) < FGroepen.size() ? FGroepen[size_t(i)].Id : 0;
}

// Refills the combo box and keeps the chosen group by id, since its position can change when
// groups are added or removed.
void TFmxVerzamel::LaadGroepen()
{
    // Has to be read before the box is cleared and FGroepen is replaced, as the id is derived from
    // both.
    const int vorige = GekozenGroepId();
    // Clearing and filling the box changes its current index; FStil keeps GroepWijzig from
    // fetching invoices for each of those steps.
    FStil = true;
    FCbGroep->clear();
    try {
        FGroepen = TVerzamelData::Groepen();
    } catch (const std::exception& e) {
        FGroepen.clear();
        KvlMelding(QStringLiteral("Klantgroepen ophalen mislukt: ") + GebruikersTekst(e));
    }
    for (const TVerzamelGroep& g : FGroepen)
        FCbGroep->addItem(g.Naam);
    // QComboBox selects the first item by itself when an empty box is filled. Resetting to -1 lets
    // the code below tell whether the earlier group was found again.
    FCbGroep->setCurrentIndex(-1);
    for (size_t i = 0; i < FGroepen.size(); ++i)
        if (FGroepen[i].Id == vorige)
            FCbGroep->setCurrentIndex(int(i));
    // The earlier group is gone or there was none, so the first group is taken. With no groups at
    // all the index stays -1 and GekozenGroepId gives 0.
    if (FCbGroep->currentIndex() < 0 && FCbGroep->count() > 0)
        FCbGroep->setCurrentIndex(0);
    FStil = false;
}

// Reacts to a choice by the user; changes that LaadGroepen makes itself are held back by FStil.
void TFmxVerzamel::GroepWijzig()
{
    if (!FStil && Online())
        LaadOpen();
}

// Fetches the open invoices of the chosen group and ticks them all, so earlier ticks are lost at
// every reload. Without a group no request is made and the grid stays empty.
void TFmxVerzamel::LaadOpen()
{
    FOpen.clear();
    FGridOpen->Leeg();
    const int groep = GekozenGroepId();
    if (groep > 0) {
        try {
            FOpen = TVerzamelData::OpenFacturen(groep);
        } catch (const std::exception& e) {
            FOpen.clear();
            KvlMelding(QStringLiteral("Openstaande facturen ophalen mislukt: ") + GebruikersTekst(e));
        }
    }
    for (const TVerzamelOpen& o : FOpen)
        FGridOpen->Rij(o.FactuurId,
                       {DatumTekst(o.Datum), o.Nummer, o.KlantNaam, EuroTekst(o.Totaal), EuroTekst(o.Open)});
    FGridOpen->Klaar();
    FGridOpen->VinkAlles(true);
    ToonSelectie();
}

// Puts the selection in the info line of the upper grid. The sum is built from the amounts still
// open, not from the invoice totals: with 10.00, 25.50 and 4.00 open and the first two ticked it
// reports 2 of 3 invoices and 35.50.
void TFmxVerzamel::ToonSelectie()
{
    if (FGroepen.empty()) {
        FGridOpen->ZetInfo(QStringLiteral("Er zijn nog geen klantgroepen. Maak eerst een groep (verpleeghuis, "
                                          "podotherapeut) en zet de klanten erin."));
        return;
    }
    if (FOpen.empty()) {
        FGridOpen->ZetInfo(QStringLiteral("Geen openstaande facturen voor deze groep."));
        return;
    }
    const std::vector<int> gevinkt = FGridOpen->Aangevinkt();
    Currency som;
    for (const TVerzamelOpen& o : FOpen)
        if (std::find(gevinkt.begin(), gevinkt.end(), o.FactuurId) != gevinkt.end())
            som += o.Open;
    FGridOpen->ZetInfo(QStringLiteral("%1 van %2 facturen gekozen, samen %3")
                           .arg(gevinkt.size())
                           .arg(FOpen.size())
                           .arg(EuroTekst(som)));
}

// Reloads the collective invoices and counts the open ones for the info line. Of three invoices of
// 100, 50 and 25 with the last two open, it reports 3 invoices, 2 open and an amount of 75.
void TFmxVerzamel::LaadLijst()
{
    FLijst.clear();
    FGridVerzamel->Leeg();
    try {
        FLijst = TVerzamelData::Lijst();
    } catch (const std::exception& e) {
        FLijst.clear();
        KvlMelding(QStringLiteral("Verzamelfacturen ophalen mislukt: ") + GebruikersTekst(e));
    }
    int open = 0;
    Currency som;
    for (const TVerzamelInfo& v : FLijst) {
        FGridVerzamel->Rij(v.Id, {v.Nummer, DatumTekst(v.Datum), DatumTekst(v.Vervaldatum), v.GroepNaam,
                                  QString::number(v.Aantal), EuroTekst(v.Totaal), v.Status,
                                  v.BetaaldOp.isValid() ? DatumTekst(v.BetaaldOp) : QString(), v.Opmerking});
        if (v.IsOpen()) {
            ++open;
            som += v.Totaal;
        }
    }
    FGridVerzamel->Klaar();
    FGridVerzamel->ZetInfo(
        QStringLiteral("%1 verzamelfacturen, waarvan %2 open (%3)").arg(FLijst.size()).arg(open).arg(EuroTekst(som)));
}

// The returned pointer points into FLijst and is valid only until LaadLijst runs again. Handlers
// that put a question first therefore copy the id and pass that on to their callback.
const TVerzamelInfo* TFmxVerzamel::ZoekGekozen() const
{
    const int id = FGridVerzamel->GekozenId();
    if (id > 0)
        for (const TVerzamelInfo& v : FLijst)
            if (v.Id == id)
                return &v;
    KvlMelding(QStringLiteral("Kies eerst een verzamelfactuur in de onderste lijst."));
    return nullptr;
}

void TFmxVerzamel::AllesTik()
{
    // Ticks everything as long as one row is unticked, and unticks only when all are ticked: 3 of
    // 5 becomes 5, and 5 of 5 becomes 0.
    FGridOpen->VinkAlles(int(FGridOpen->Aangevinkt().size()) < FGridOpen->Aantal());
}

void TFmxVerzamel::GroepenTik()
{
    if (OnGroepen)
        OnGroepen();
}

// Checks connection, group and ticks in turn, asks for an optional remark and then has the server
// make the invoice. Group and ticked ids are copied before the question, so the answer applies to
// what was chosen at the click.
void TFmxVerzamel::MaakTik()
{
    if (!Online()) {
        KvlMelding(QStringLiteral("Een verzamelfactuur maken kan alleen met verbinding."));
        return;
    }
    const int groep = GekozenGroepId();
    if (groep == 0) {
        KvlMelding(QStringLiteral("Kies eerst een klantgroep."));
        return;
    }
    const std::vector<int> ids = FGridOpen->Aangevinkt();
    if (ids.empty()) {
        KvlMelding(QStringLiteral("Vink eerst de facturen aan."));
        return;
    }
    // Becomes null when the screen is destroyed while the question is open; the callback then
    // stops without touching it.
    QPointer<TFmxVerzamel> zelf(this);
    KvlInvoer(QStringLiteral("Verzamelfactuur"), QStringLiteral("Opmerking (optioneel):"), QString(),
              [zelf, groep, ids](const QString& opmerking) {
                  if (!zelf)
                      return;
                  int nieuw = 0;
                  try {
                      // Made, none of these invoices is open for the group
                      // any more; the group's collective invoice above those
                      // listed now then is this one.
                      int hoogste = 0;
                      for (const TVerzamelInfo& v : zelf->FLijst)
                          if (v.GroepId == groep)
                              hoogste = std::max(hoogste, v.Id);
                      // The group id is the key of this write. The first function makes the
                      // invoice, the second reads back whether an attempt with a lost answer
                      // succeeded after all.
                      nieuw = zelf->FMaak.Voer(
                          QString::number(groep),
                          [groep, ids, opmerking] { return TVerzamelData::Maak(groep, ids, opmerking.trimmed()); },
                          [groep, ids, hoogste]() -> std::optional<int> {
                              // One of the chosen invoices still being open for the group means
                              // that the collective invoice was not made.
                              for (const TVerzamelOpen& o : TVerzamelData::OpenFacturen(groep))
                                  if (std::find(ids.begin(), ids.end(), o.FactuurId) != ids.end())
                                      return std::nullopt;
                              // Takes the highest id of this group above hoogste. With 4 and 9
                              // listed before and 4, 9 and 12 now, the result is 12; without a
                              // newer one there is no result.
                              int id = 0;
                              for (const TVerzamelInfo& v : TVerzamelData::Lijst())
                                  if (v.GroepId == groep && v.Id > hoogste)
                                      id = std::max(id, v.Id);
                              return id > 0 ? std::optional<int>(id) : std::nullopt;
                          });
                  } catch (const std::exception& e) {
                      KvlMelding(QStringLiteral("Maken mislukt: ") + GebruikersTekst(e));
                      // Returns without reloading, so the ticks remain and the same selection can
                      // be tried again.
                      return;
                  }
                  // The bundled invoices leave the upper list and the new one appears in the
                  // lower. Kies comes last because its row exists only after LaadLijst.
                  zelf->LaadOpen();
                  zelf->LaadLijst();
                  zelf->FGridVerzamel->Kies(nieuw);
                  KvlMelding(QStringLiteral("Verzamelfactuur gemaakt. Kies hieronder PDF tonen, Excel-overzicht of "
                                            "Mailen naar groep."));
              });
}

void TFmxVerzamel::ToonPdf(const TVerzamelInfo& v)
{
    try {
        ToonPdfBytes(FForm, TVerzamelData::Pdf(v.Id), QStringLiteral("Verzamelfactuur ") + v.Nummer);
    } catch (const std::exception& e) {
        KvlMelding(QStringLiteral("PDF ophalen mislukt: ") + GebruikersTekst(e));
    }
}

void TFmxVerzamel::PdfTik()
{
    if (const TVerzamelInfo* v = ZoekGekozen())
        ToonPdf(*v);
}

// Saves the overview of one collective invoice as the server supplies it, whereas ExcelTik exports
// the rows of the lower grid. The content is fetched before the file is asked for, so a failed
// fetch never leads to a file dialog.
void TFmxVerzamel::CsvTik()
{
    const TVerzamelInfo* v = ZoekGekozen();
    if (!v)
        return;
    QString tekst;
    try {
        tekst = TVerzamelData::Csv(v->Id);
    } catch (const std::exception& e) {
        KvlMelding(QStringLiteral("Overzicht ophalen mislukt: ") + GebruikersTekst(e));
        return;
    }
    KvlBestandVraag vraag;
    vraag.bewaren = true;
    vraag.titel = QStringLiteral("Excel-overzicht opslaan");
    vraag.filter = QStringLiteral("Excel (CSV) (*.csv)");
    vraag.voorstel = QStringLiteral("Verzamelfactuur-") + v->Nummer + QStringLiteral(".csv");
    QString pad = KvlVraagBestand(FForm, vraag);
    if (pad.isEmpty())
        return;
    // A name typed without an extension gets one: "mei" becomes "mei.csv", while "mei.txt" is left
    // alone. The text itself is written with a UTF-8 byte-order mark in front, by which Excel
    // recognises the encoding.
    if (QFileInfo(pad).suffix().isEmpty())
        pad += QStringLiteral(".csv");
    // Whole or nothing: a failed write leaves an older file as it was.
    const QString fout = KvlSchrijfBestand(pad, QByteArray("\xEF\xBB\xBF") + tekst.toUtf8());
    if (!fout.isEmpty())
        KvlMelding(QStringLiteral("Opslaan mislukt: ") + fout);
}

void TFmxVerzamel::MailTik()
{
    const TVerzamelInfo* v = ZoekGekozen();
    if (!v)
        return;
    // Comes from the group of the collective invoice, which need not be the group chosen in the
    // combo box. It only appears in the question; the mail call passes nothing but the invoice id.
    QString adres;
    for (const TVerzamelGroep& g : FGroepen)
        if (g.Id == v->GroepId)
            adres = g.Email;
    const int id = v->Id;
    const QString nummer = v->Nummer;
    QPointer<TFmxVerzamel> zelf(this);
    KvlVraag(QStringLiteral("Verzamelfactuur ") + v->Nummer + QStringLiteral(" (PDF) mailen") +
                 (adres.isEmpty() ? QString() : QStringLiteral(" naar ") + adres) + u'?',
             [zelf, id, nummer] {
                 if (!zelf)
                     return;
                 const QString sleutel = QString::number(id);
                 // Puts an extra question when an earlier mailing of this same invoice ended
                 // without an answer, so that a second mail goes out only by the user's choice.
                 KvlEerstVragen(zelf, zelf->FMail, sleutel,
                                QStringLiteral("Het is niet zeker of verzamelfactuur ") + nummer +
                                    QStringLiteral(" al is gemaild: het antwoord van de server kwam niet aan. Toch "
                                                   "nog een keer mailen?"),
                                [zelf, id, sleutel] {
                                    if (!zelf)
                                        return;
                                    try {
                                        // No read-back function is passed, because nothing on the
                                        // server can be read that shows whether the mail went out.
                                        KvlMelding(zelf->FMail.Voer(
                                            sleutel, [id] { return TVerzamelData::Mail(id); }, nullptr));
                                    } catch (const std::exception& e) {
                                        KvlMelding(QStringLiteral("Mailen mislukt: ") + GebruikersTekst(e));
                                    }
                                });
             });
}

void TFmxVerzamel::BetaaldTik()
{
    const TVerzamelInfo* v = ZoekGekozen();
    if (!v)
        return;
    // Judged by the list as last loaded; the same test guards IntrekkenTik.
    if (!v->IsOpen()) {
        KvlMelding(QStringLiteral("Verzamelfactuur ") + v->Nummer + QStringLiteral(" is al betaald."));
        return;
    }
    const int id = v->Id;
    QPointer<TFmxVerzamel> zelf(this);
    KvlVraag(QStringLiteral("Verzamelfactuur ") + v->Nummer + QStringLiteral(" (") + EuroTekst(v->Totaal) +
                 QStringLiteral(") is ontvangen? Alle onderliggende facturen worden betaald gezet (overschrijving)."),
             [zelf, id] {
                 if (!zelf)
                     return;
                 try {
                     TVerzamelData::Betaald(id);
                 } catch (const std::exception& e) {
                     KvlMelding(QStringLiteral("Mislukt: ") + GebruikersTekst(e));
                 }
                 // Reloaded after a failure as well, so the row shows the state the server has.
                 // Refilling the grid is followed by Kies to put the selection back on the same
                 // invoice.
                 zelf->LaadLijst();
                 zelf->FGridVerzamel->Kies(id);
             });
}

void TFmxVerzamel::IntrekkenTik()
{
    const TVerzamelInfo* v = ZoekGekozen();
    if (!v)
        return;
    if (!v->IsOpen()) {
        KvlMelding(QStringLiteral("Verzamelfactuur ") + v->Nummer +
                   QStringLiteral(" is al betaald en kan niet meer ingetrokken worden."));
        return;
    }
    const int id = v->Id;
    QPointer<TFmxVerzamel> zelf(this);
    KvlVraag(QStringLiteral("Verzamelfactuur ") + v->Nummer +
                 QStringLiteral(" intrekken? De facturen komen weer los te staan."),
             [zelf, id] {
                 if (!zelf)
                     return;
                 try {
                     TVerzamelData::Intrekken(id);
                 } catch (const std::exception& e) {
                     KvlMelding(QStringLiteral("Mislukt: ") + GebruikersTekst(e));
                 }
                 // Withdrawn invoices can be open for their group again, so the upper list is
                 // reloaded too; BetaaldTik refreshes only the lower one.
                 zelf->LaadOpen();
                 zelf->LaadLijst();
             });
}

// Prints the lower grid as it is filled now, without asking the server for anything.
void TFmxVerzamel::AfdrukTik()
{
    try {
        FGridVerzamel->DrukAf(FForm, QStringLiteral("Verzamelfacturen"),
                              QStringLiteral("Afgedrukt op ") + DatumTekst(Klok::Vandaag()));
    } catch (const std::exception& e) {
        KvlMelding(GebruikersTekst(e));
    }
}

void TFmxVerzamel::ExcelTik()
{
    try {
        FGridVerzamel->NaarExcel(QStringLiteral("Verzamelfacturen"));
    } catch (const std::exception& e) {
        KvlMelding(GebruikersTekst(e));
    }
}
