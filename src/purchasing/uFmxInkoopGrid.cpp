/*
 * Shows purchase invoices in a grid where each unfolds into its lines, keeps the attachments of
 * the current invoice in a pane below, and turns files into concept invoices. Laad fetches a
 * period into FFacturen and Vul draws the rows from it, using cached texts and row ids that tell
 * invoices, headings, lines and "new line" rows apart. FHuidigId is the invoice that the pane, the
 * info text and many of the buttons work on. Changes are written to the server, after which the
 * list or the pane is read again instead of being patched here. Files to read in go one by one
 * through FWachtrij: StartInlezen sends one, InleesKlaar takes the answer and Afronden reports it
 * and starts the next. Callbacks that may come after the screen is gone ask InkoopGridLeeft first.
 */
#include "uFmxInkoopGrid.h"

#include "uClientSession.h"
#include "uFmxInkoopBewerk.h"
#include "uFmxVoorraad.h"
#include "uFout.h"
#include "uGebruikersTekst.h"
#include "uInkoopRegels.h"
#include "uKlok.h"
#include "uKvlEenmaal.h"
#include "uKvlFoto.h"
#include "uKvlPdf.h"
#include "uKvlVenster.h"
#include "uNakijken.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <algorithm>
#include <memory>

namespace {

// The error lists put this in front of each entry, so a list can follow straight after its heading
// and an empty string still means that nothing went wrong.
const QString CrLf = QStringLiteral("\r\n");
const QString GeenVerbinding = QStringLiteral("Dit kan alleen met verbinding.");

// The screens that exist now: the constructor adds itself and the destructor takes itself out. As
// a static inside a function it is made on first use, whatever the order in which other statics
// are set up. It has no lock, so work on the pool must stay away from it.
QList<const TFmxInkoopGrid*>& Levend()
{
    static QList<const TFmxInkoopGrid*> lijst;
    return lijst;
}

QString Aanhalen(const QString& s)
{
    return u'"' + s + u'"';
}

// Asked before sending something again whose previous read-in got no answer. That one may have
// made a concept already, so yes can lead to a second one.
QString InleesVraag(const QString& naam)
{
    return Aanhalen(naam) + QStringLiteral(" is misschien al ingelezen: het antwoord van de server kwam niet aan. Kijk "
                                           "bij de facturen en de ongekoppelde documenten. Toch nog een keer inlezen?");
}

} // namespace

// Compares the pointer with the list and never follows it, so a stale pointer gives false. The
// destructor takes the screen out of the list as its first step, so the answer is also false while
// the screen is being torn down, when a QPointer to it is not yet null.
bool InkoopGridLeeft(const TFmxInkoopGrid* scherm)
{
    return scherm && Levend().contains(scherm);
}

// Bouw draws a grid without invoices, because FFacturen is still empty here; fetching them is left
// to Laad.
TFmxInkoopGrid::TFmxInkoopGrid(QObject* eigenaar, QWidget* vorm, QWidget* ouder)
    : TFmxScherm(eigenaar, vorm, ouder), FForm(vorm), FInleesTaak(this), FOvernemenTaak(this)
{
    FLayout = KvlVulVlak(ouder);
    FVlakWacht = FLayout;
    Levend().append(this);
    Bouw();
}

// The order counts. Leaving the list first makes late callbacks turn back, then the drop targets
// and the running tasks are let go, and the controls go last but still inside the body, while the
// members they call into exist. If the parent widget already deleted the surface, the delete gets
// null and does nothing.
TFmxInkoopGrid::~TFmxInkoopGrid()
{
    Levend().removeAll(this);
    KvlBestandDropWeg(FLayout);
    KvlBestandDropWeg(FDocsVlak);
    FInleesTaak.Vergeet();
    FOvernemenTaak.Vergeet();
    // the controls call into this object: they go with it
    delete FVlakWacht.data();
}

// BouwDocs has to run before the splitter is made, since the splitter is given FDocsVlak, and Vul
// at the end needs FGrid to be complete with its columns and handlers.
void TFmxInkoopGrid::Bouw()
{
    auto* balk = new TKvlFilterBalk(FLayout);
    balk->Knop(QStringLiteral("Nieuwe factuur"), 110, [this] { NieuweFactuurTik(); });
    balk->Knop(QStringLiteral("Factuur/bon inlezen..."), 160, [this] { InlezenTik(); });
    balk->Knop(QStringLiteral("Ongekoppelde documenten..."), 190, [this] { InboxTik(); });
    balk->Knop(QStringLiteral("Boeken"), 75, [this] { BoekenTik(); });
    balk->Knop(QStringLiteral("Terug naar concept"), 140, [this] { ConceptTik(); });
    balk->Knop(QStringLiteral("Betaald..."), 85, [this] { BetaaldTik(); });
    balk->Knop(QStringLiteral("Factuur verwijderen"), 140, [this] { VerwijderTik(); });
    balk->Knop(QStringLiteral("Excel..."), 75, [this] { ExcelTik(); }, true);
    balk->Knop(QStringLiteral("Afdrukken"), 85, [this] { AfdrukTik(); }, true);

    auto* balk2 = new TKvlFilterBalk(FLayout);
    KvlZetMarges(balk2, QMargins(0, 1, 0, 0));
    // The period starts as the whole current calendar year: opened on any day of 2026 it runs from
    // 1-1-2026 to 31-12-2026.
    const int jaar = Klok::Vandaag().year();
    // The position in this list is what Past hands to InkoopPast and what ToonNieuw compares with
    // skAlle, skGeboekt and skBetaald, so the order of the texts must stay in step with those
    // codes.
    FStatus = balk2->Keuze(QStringLiteral("Status"),
                           {QStringLiteral("Alle"), QStringLiteral("Concept"), QStringLiteral("Geboekt"),
                            QStringLiteral("Betaald"), QStringLiteral("Niet betaald")},
                           110, [this] { FilterWijzig(); }, 0);
    FVan = balk2->Datum(QStringLiteral("Van"), QDate(jaar, 1, 1), 115, [this] { PeriodeWijzig(); });
    FTot = balk2->Datum(QStringLiteral("Tot en met"), QDate(jaar, 12, 31), 115, [this] { PeriodeWijzig(); });
    FZoek = balk2->Zoek(QStringLiteral("Filter"), QStringLiteral("leverancier, nummer, omschrijving"), 170);
    // Status and search text only choose among invoices already loaded and redraw; the two dates
    // above decide what is loaded and go to the server again through PeriodeWijzig.
    connect(FZoek, &QLineEdit::textChanged, this, [this] { FilterWijzig(); });
    FAuto = balk2->Vink(QStringLiteral("Uitklappen bij selecteren"), true, 175);
    balk2->Knop(QStringLiteral("Alles uitklappen"), 115, [this] { AllesUitTik(); });
    balk2->Knop(QStringLiteral("Alles inklappen"), 110, [this] { AllesInTik(); });
    balk2->Knop(QStringLiteral("Nieuwe regel"), 100, [this] { NieuweRegelTik(); });
    balk2->Knop(QStringLiteral("Regel verwijderen"), 125, [this] { RegelWegTik(); });

    BouwDocs();
    auto* splitser = new TKvlPaneelSplitser(FLayout, FDocsVlak);
    KvlDock(splitser, KvlUitlijn::Onder, {}, -1, 5);

    FGrid = new TKvlGrid(FLayout, QStringLiteral("inkoopbrevan"));
    FGrid->setAccessibleName(QStringLiteral("Inkoopfacturen"));
    KvlDock(FGrid, KvlUitlijn::Vullen);
    FGrid->ZetVinkKolom(true);
    // The rows of an open invoice belong to it only because they stand right below it; sorting
    // would scatter them.
    FGrid->ZetSorteren(false);
    // Counted from 0, so 14 is Notitie, the last column. The row texts in MaakTeksten and Vul are
    // matched to the columns by position too: adding or moving a column means changing those lists
    // as well.
    FGrid->ZetStrekKolom(14);
    using K = TKvlKolSoort;
    FGrid->Kolom(QString(), 24, K::ksTekst);
    FGrid->Kolom(QStringLiteral("Datum"), 82, K::ksDatum);
    FGrid->Kolom(QStringLiteral("Leverancier"), 200, K::ksTekst);
    FGrid->Kolom(QStringLiteral("Nummer"), 110, K::ksTekst);
    FGrid->Kolom(QStringLiteral("Omschrijving"), 190, K::ksTekst);
    FGrid->Kolom(QStringLiteral("Excl."), 85, K::ksBedrag);
    FGrid->Kolom(QStringLiteral("Btw %"), 55, K::ksGetal);
    FGrid->Kolom(QStringLiteral("Btw"), 75, K::ksBedrag);
    FGrid->Kolom(QStringLiteral("Incl."), 85, K::ksBedrag);
    FGrid->Kolom(QStringLiteral("Btw-behandeling"), 150, K::ksTekst);
    FGrid->Kolom(QStringLiteral("Betaalwijze"), 105, K::ksTekst);
    FGrid->Kolom(QStringLiteral("Vervaldatum"), 95, K::ksDatum);
    FGrid->Kolom(QStringLiteral("Status"), 70, K::ksTekst);
    FGrid->Kolom(QStringLiteral("Bron"), 70, K::ksTekst);
    FGrid->Kolom(QStringLiteral("Notitie"), 220, K::ksTekst);
    // Extra rows carry an id with an offset added, from InkoopKopRij upwards, so an id below it is
    // an invoice and only those rows get a tick box.
    FGrid->VinkBij = [](int id) { return id < InkoopKopRij; };
    FGrid->OnOpmaak = [this](int id, int kolom, TKvlCelOpmaak& o) { Opmaak(id, kolom, o); };
    FGrid->OnKlik = [this](int id, int kolom) {
        // the "+" of an invoice that this very click chose and so opened
        // stays open: one click, one toggle
        if (kolom == 0 && InkoopRijSoort(id) == TInkoopRijSoort::Factuur
            && !(FGrid->KlikKoos() && FKiesOpen == id))
            Wissel(id);
    };
    FGrid->OnKies = [this](int id) { Gekozen(id); };
    FGrid->OnOpen = [this](int id) {
        if (InkoopRijSoort(id) == TInkoopRijSoort::Nieuw) {
            // NieuweRegelTik works on the current invoice, so the one this row belongs to has to
            // become current first.
            FHuidigId = FactuurVanRij(id);
            NieuweRegelTik();
            return;
        }
        // A double click on a heading or a line leads to the dialog of the invoice it belongs to,
        // just like one on the invoice row.
        const int f = FactuurVanRij(id);
        if (f > 0)
            Wijzig(f);
    };
    FGrid->OnRechtsKlik = [this](const QPoint& p) { ToonMenu(p); };

    Vul();
    ToonInfo();
    const QPointer<TFmxInkoopGrid> zelf(this);
    // There are two drop targets with different results: a file dropped on the screen itself is
    // read in as a new invoice, while one dropped on the attachments pane is added to the current
    // invoice.
    KvlBestandDropDoel(
        FLayout,
        [zelf](const QPoint&) {
            if (!zelf || !zelf->IsOnline())
                return QString();
            return QStringLiteral("Loslaten om in te lezen\n(inkoopfactuur of bon, pdf of foto)");
        },
        [zelf](const std::vector<TKvlBestand>& b, const QPoint&, const QString& noten) {
            if (InkoopGridLeeft(zelf))
                zelf->LeesIn(b, noten);
        });
    KvlBestandDropDoel(
        FDocsVlak,
        [zelf](const QPoint&) {
            if (!zelf || !zelf->IsOnline())
                return QString();
            // Looked up each time the text is asked for, so the hint names the invoice that is
            // current during the drag and not the one from when the pane was built.
            const TInkoopGridFactuur* f = zelf->Factuur(zelf->FHuidigId);
            if (!f)
                return QString();
            return QStringLiteral("Loslaten om als bijlage toe te voegen\naan ") +
                   (f->Leverancier.isEmpty() ? QStringLiteral("deze factuur") : f->Leverancier);
        },
        [zelf](const std::vector<TKvlBestand>& b, const QPoint&, const QString& noten) {
            if (InkoopGridLeeft(zelf))
                zelf->VoegBijlagenToe(b, noten);
        });
}

void TFmxInkoopGrid::BouwDocs()
{
    const TKvlThema t = Thema();
    FDocsVlak = new QWidget(FLayout);
    KvlDock(FDocsVlak, KvlUitlijn::Onder, {}, -1, 190);
    KvlZetOpvulling(FDocsVlak, QMargins(6, 0, 6, 6));
    auto* kop = new QWidget(FDocsVlak);
    KvlDock(kop, KvlUitlijn::Boven, {}, -1, 36);
    TKvlDock::Van(kop);
    FDocsKop = new TKvlLabel(kop, QStringLiteral("Bijlagen"));
    FDocsKop->ZetLetter(t.TekstGrootte, true);
    FDocsKop->setWordWrap(false);
    FDocsKop->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // "Bijlagen – " and the supplier's name: the room left of the buttons,
    // not 220 alone, so the name shows whole.
    KvlDock(FDocsKop, KvlUitlijn::Vullen, QMargins(0, 0, 6, 0));
    // Ties the text, width and handler of a button together, so that one loop can make them all
    // and a new button takes one line in the table.
    struct TKnop {
        const char16_t* Tekst;
        int Breedte;
        void (TFmxInkoopGrid::*Actie)();
    };
    const TKnop knoppen[] = {
        {u"Bijlage toevoegen...", 150, &TFmxInkoopGrid::DocToevoegTik},
        {u"Openen", 80, &TFmxInkoopGrid::DocOpenTik},
        {u"Herkenning", 100, &TFmxInkoopGrid::HerkenningTik},
        {u"Gegevens overnemen (Mistral)", 210, &TFmxInkoopGrid::OvernemenTik},
        {u"Ontkoppelen", 110, &TFmxInkoopGrid::DocOntkoppelTik},
    };
    // right-aligned: the rightmost is docked first
    for (auto it = std::rbegin(knoppen); it != std::rend(knoppen); ++it) {
        auto* k = new QPushButton(QString::fromUtf16(it->Tekst), kop);
        KvlDock(k, KvlUitlijn::Rechts, QMargins(0, 4, 6, 4), it->Breedte);
        // Copied out of the table because the table is a local: the click comes long after
        // BouwDocs has returned, and a captured iterator would point at nothing by then.
        const auto actie = it->Actie;
        connect(k, &QPushButton::clicked, this, [this, actie] { (this->*actie)(); });
    }
    FDocs = new TKvlGrid(FDocsVlak, QStringLiteral("inkoopbijlagen"));
    FDocs->setAccessibleName(QStringLiteral("Bijlagen"));
    KvlDock(FDocs, KvlUitlijn::Vullen);
    FDocs->Kolom(QStringLiteral("Soort"), 80, TKvlKolSoort::ksTekst);
    FDocs->Kolom(QStringLiteral("Bestand"), 330, TKvlKolSoort::ksTekst);
    FDocs->Kolom(QStringLiteral("Grootte"), 80, TKvlKolSoort::ksGetal);
    FDocs->Kolom(QStringLiteral("Ontvangen"), 120, TKvlKolSoort::ksDatum);
    FDocs->Kolom(QStringLiteral("Opmerking"), 400, TKvlKolSoort::ksTekst);
    FDocs->ZetStrekKolom(4);
    FDocs->ZetFilteren(false); // a few rows: no filter row
    FDocs->OnOpen = [this](int) { DocOpenTik(); };
    FDocs->Klaar();
}

// ---------- data ----------

const TInkoopGridFactuur* TFmxInkoopGrid::Factuur(int id) const
{
    // FPerId holds positions in FFacturen and is only rebuilt by MaakTeksten. Between a Laad that
    // replaced the list and that rebuild a position can lie beyond the end, for example 7 in a
    // list just emptied; the size check turns that into nullptr. The pointer returned is good
    // until the next Laad, so callers that reload or wait for an answer keep the id instead.
    const auto i = FPerId.constFind(id);
    if (i == FPerId.constEnd() || *i < 0 || size_t(*i) >= FFacturen.size())
        return nullptr;
    return &FFacturen[size_t(*i)];
}

int TFmxInkoopGrid::FactuurVanRij(int rijId) const
{
    // A line row holds the id of the line and not of its invoice, hence the map that MaakTeksten
    // fills. The leading :: is needed, because the bare name would find this member and not the
    // free function.
    return ::FactuurVanRij(rijId, FRegelFactuur);
}

void TFmxInkoopGrid::Laad()
{
    // Lowered before anything else, so that Vul rebuilds the texts and both lookup maps. Positions
    // from the previous list would otherwise point at the wrong invoices.
    FTekstenGemaakt = false;
    if (!IsOnline()) {
        FFacturen.clear();
        Vul();
        FGrid->ZetInfo(QStringLiteral("Inkoop is alleen met verbinding te gebruiken."));
        return;
    }
    try {
        FFacturen = TInkoopBewerkData::Periode(KvlDatum(FVan), KvlDatum(FTot));
    } catch (const std::exception& e) {
        // After a failed fetch the list is emptied, so that invoices of the previous period do not
        // stay on screen under the new dates.
        FFacturen.clear();
        KvlMelding(QStringLiteral("Ophalen is niet gelukt: ") + GebruikersTekst(e));
    }
    // Choosing goes by id because ids survive a reload and row positions do not.
    const int huidig = FHuidigId;
    Vul();
    if (huidig > 0)
        FGrid->Kies(huidig);
    // No invoice has id -1, so VulDocs sees a difference and reads the attachments again even
    // though the current invoice is the same one.
    FDocsVoorId = -1;
    VulDocs(FHuidigId);
    ToonInfo();
}

bool TFmxInkoopGrid::Past(const TInkoopGridFactuur& f) const
{
    return InkoopPast(f, FStatus->currentIndex(), FZoek->text());
}

// Prepares, once per loaded list, what redrawing needs: invoice id to position, line id to invoice
// id, and the texts of each invoice row. Unfolding, folding and filtering then redraw without
// formatting dates and amounts again. The texts of the lines are left to Vul, which makes them
// when an invoice is first opened.
void TFmxInkoopGrid::MaakTeksten()
{
    FPerId.clear();
    FRegelFactuur.clear();
    FTeksten.clear();
    FPerId.reserve(qsizetype(FFacturen.size()));
    FTeksten.resize(FFacturen.size());
    for (size_t i = 0; i < FFacturen.size(); ++i) {
        const TInkoopGridFactuur& f = FFacturen[i];
        FPerId.insert(f.Id, int(i));
        for (const TInkoopRegelBewerk& r : f.Regels)
            FRegelFactuur.insert(r.Id, f.Id);
        TRijTeksten& t = FTeksten[i];
        // Column 6, the VAT percentage, stays blank on an invoice row, since the percentage is
        // kept per line.
        t.Dicht = {QStringLiteral("+"), DatumTekst(f.Datum), f.Leverancier, f.Nummer, f.Omschrijving,
                   RegelBedrag(f.Excl), QString(), RegelBedrag(f.Btw), RegelBedrag(f.Incl),
                   EnumTabelTekst(AftrekTeksten, f.AftrekType), EnumTabelTekst(InkoopBetaalwijzeTeksten, f.Betaalwijze),
                   DatumTekst(f.Verval), EnumTabelTekst(InkoopStatusTeksten, f.Status), EnumTabelTekst(InkoopBronTeksten, f.Bron),
                   f.Notitie};
        // The open form of the row differs from the closed one in column 0 alone, which gets a
        // minus sign (U+2212) in place of the plus.
        t.Open = t.Dicht;
        t.Open[0] = QString(QChar(0x2212));
    }
    FTekstenGemaakt = true;
}

// Rebuilds all rows from FFacturen without asking the server. The choice in the grid is not put
// back here: callers follow up with Kies where they want it.
void TFmxInkoopGrid::Vul()
{
    // While this is up, Gekozen ignores what the grid reports, so emptying and refilling the rows
    // cannot change the current invoice or unfold something.
    FBezigVullen = true;
    // Lowers the flag on each way out, also when an exception leaves halfway; a flag left up would
    // make Gekozen ignore the user from then on.
    struct TTerug {
        bool& b;
        ~TTerug() { b = false; }
    } terug{FBezigVullen};

    // The captions of the lines share the columns of the invoices: the quantity stands under
    // Datum, the line's description under Leverancier, its cost type under Nummer and the stock
    // article under Omschrijving. The amounts keep their own columns.
    static const QStringList Kop{QString(), QStringLiteral("Aantal"), QStringLiteral("Omschrijving regel"),
                                 QStringLiteral("Kostensoort"), QStringLiteral("Voorraadartikel"), QStringLiteral("Excl."),
                                 QStringLiteral("Btw %"), QStringLiteral("Btw"), QStringLiteral("Incl."),
                                 QStringLiteral("Btw-behandeling"), QString(), QString(), QString(), QString(),
                                 QString()};
    static const QStringList Nieuw{QString(), QString(), QStringLiteral("+ nieuwe regel  (dubbelklik)"), QString(),
                                   QString(), QString(), QString(), QString(), QString(), QString(), QString(),
                                   QString(), QString(), QString(), QString()};
    if (!FTekstenGemaakt)
        MaakTeksten();
    FGrid->Leeg();
    // An upper bound for the number of rows. An open invoice with 3 lines counts for 1 + 2 + 3 =
    // 6: itself, the heading, the "new line" row and its lines. It can come out too high, because
    // filtered invoices are counted too and only a concept gets the "new line" row.
    int rijen = 0;
    for (const TInkoopGridFactuur& f : FFacturen)
        rijen += 1 + (FOpen.contains(f.Id) ? 2 + int(f.Regels.size()) : 0);
    FGrid->Reserveer(rijen);
    int aantal = 0;
    Currency excl, btw, incl;
    for (size_t i = 0; i < FFacturen.size(); ++i) {
        const TInkoopGridFactuur& f = FFacturen[i];
        if (!Past(f))
            continue;
        TRijTeksten& t = FTeksten[i];
        const bool open = FOpen.contains(f.Id);
        FGrid->Rij(f.Id, open ? t.Open : t.Dicht);
        ++aantal;
        // Added up after the filter and from the invoice amounts alone, so the totals cover the
        // invoices shown and stay the same when one of them is unfolded.
        excl += f.Excl;
        btw += f.Btw;
        incl += f.Incl;
        if (!open)
            continue;
        // Each kind of extra row has its own offset, from which InkoopRijSoort reads the kind
        // back. Heading and "new line" rows add it to the invoice id, line rows to the line id.
        FGrid->Rij(f.Id + InkoopKopRij, Kop);
        // Made the first time the invoice is drawn open and kept until the next load; invoices
        // that stay closed cost nothing here.
        if (!t.RegelsGemaakt) {
            t.Regels.reserve(f.Regels.size());
            // The amount including VAT of a line is worked out for display as Excl plus Btw:
            // 100,00 and 21,00 show as 121,00.
            for (const TInkoopRegelBewerk& r : f.Regels)
                t.Regels.push_back({QString(), RegelGetal(r.Aantal), r.Omschrijving, r.Kostensoort, r.Artikel,
                                    RegelBedrag(r.Excl), RegelGetal(r.BtwPercentage), RegelBedrag(r.Btw),
                                    RegelBedrag(r.Excl + r.Btw), EnumTabelTekst(AftrekTeksten, r.AftrekType), QString(),
                                    QString(), QString(), QString(), QString()});
            t.RegelsGemaakt = true;
        }
        for (size_t k = 0; k < f.Regels.size(); ++k)
            FGrid->Rij(f.Regels[k].Id + InkoopRegelRij, t.Regels[k]);
        // The row to add a line appears for a concept only, the same condition that NieuweRegelTik
        // checks.
        if (f.Status == TInkoopStatus::ikConcept)
            FGrid->Rij(f.Id + InkoopNieuwRij, Nieuw);
    }
    FGrid->Totaal({QString(), QString(), FacturenTekst(aantal), QString(), QString(), RegelBedrag(excl), QString(),
                   RegelBedrag(btw), RegelBedrag(incl), QString(), QString(), QString(), QString(), QString(),
                   QString()});
    FGrid->Klaar();
}

// Vul makes new rows, so the chosen one has to be chosen again. FHuidigId itself is not touched
// here, also when the filter now hides that invoice.
void TFmxInkoopGrid::FilterWijzig()
{
    Vul();
    if (FHuidigId > 0)
        FGrid->Kies(FHuidigId);
}

void TFmxInkoopGrid::PeriodeWijzig()
{
    Laad();
}

void TFmxInkoopGrid::Opmaak(int id, int kolom, TKvlCelOpmaak& o) const
{
    // Heading and line rows are styled from the invoice they belong to, so the row is traced back
    // to it first. When no loaded invoice is found, the cell keeps the layout it came with.
    const int fid = FactuurVanRij(id);
    const TInkoopGridFactuur* f = Factuur(fid);
    if (!f)
        return;
    o = InkoopOpmaak(InkoopRijSoort(id), kolom, *f, FOpen.contains(fid), Klok::Vandaag());
}

// Follows the choice in the grid: makes the invoice current, refreshes pane and info text, and
// unfolds the invoice when the box is ticked.
void TFmxInkoopGrid::Gekozen(int id)
{
    // Cleared at every choice, so that FKiesOpen names an invoice only if this very choice is
    // about to open it. OnKlik uses it to keep the same click from closing that invoice again.
    FKiesOpen = 0;
    if (FBezigVullen || id <= 0)
        return;
    const int fid = FactuurVanRij(id);
    if (fid > 0) {
        // The attachments come from the server, so they are fetched only when the invoice really
        // changes; moving between the lines of one invoice asks nothing.
        const int vorig = FHuidigId;
        FHuidigId = fid;
        if (fid != vorig) {
            VulDocs(fid);
            ToonInfo();
        }
    }
    if (FAuto->isChecked() && InkoopRijSoort(id) == TInkoopRijSoort::Factuur && !FOpen.contains(id)) {
        FKiesOpen = id;
        const QPointer<TFmxInkoopGrid> zelf(this);
        // Unfolding rebuilds all the rows, while the grid is still busy reporting this choice. The
        // timer with 0 puts it off until control is back in the event loop, and by then the screen
        // may be gone.
        QTimer::singleShot(0, this, [zelf, id] {
            if (!InkoopGridLeeft(zelf))
                return;
            // With automatic unfolding one invoice is open at a time. Emptying the set also makes
            // sure that Wissel finds this one closed and therefore opens it. The Kies at the end
            // of Wissel does not start another round, because the id is in FOpen by then.
            zelf->FOpen.clear();
            zelf->Wissel(id);
        });
    }
}

// Takes the id of an invoice, not of one of its extra rows, because FOpen is keyed by invoice. The
// invoice toggled also becomes the current one.
void TFmxInkoopGrid::Wissel(int id)
{
    if (FOpen.contains(id))
        FOpen.remove(id);
    else
        FOpen.insert(id);
    FHuidigId = id;
    Vul();
    FGrid->Kies(id);
}

void TFmxInkoopGrid::AllesUitTik()
{
    // Goes over all loaded invoices, including those the filter hides now, so they appear unfolded
    // once the filter is widened.
    for (const TInkoopGridFactuur& f : FFacturen)
        FOpen.insert(f.Id);
    Vul();
    if (FHuidigId > 0)
        FGrid->Kies(FHuidigId);
}

void TFmxInkoopGrid::AllesInTik()
{
    FOpen.clear();
    Vul();
    if (FHuidigId > 0)
        FGrid->Kies(FHuidigId);
}

void TFmxInkoopGrid::ToonInfo()
{
    FGrid->ZetInfo(InkoopInfoTekst(Factuur(FHuidigId)));
}

// The invoices a bulk action works on. Ticks win over the chosen row: with 12 and 15 ticked while
// 20 is current the result is 12 and 15, and without ticks it is 20. With neither it is empty, and
// the callers answer that with a message.
std::vector<int> TFmxInkoopGrid::GekozenIds() const
{
    std::vector<int> uit;
    for (int id : FGrid->Aangevinkt())
        if (InkoopRijSoort(id) == TInkoopRijSoort::Factuur)
            uit.push_back(id);
    if (uit.empty() && FHuidigId > 0)
        uit.push_back(FHuidigId);
    return uit;
}

// Makes the given invoice current and unfolded, and loosens filters that could hide it, before
// loading the list.
void TFmxInkoopGrid::ToonNieuw(int id)
{
    FHuidigId = id;
    FOpen.clear();
    FOpen.insert(id);
    const QDate vandaag = Klok::Vandaag();
    {
        // Each of these changes would otherwise start its own redraw or fetch through FilterWijzig
        // or PeriodeWijzig. Blocked, they lead to the single Laad at the end, which sees all the
        // new values together.
        const QSignalBlocker b1(FVan), b2(FTot), b3(FStatus), b4(FZoek);
        // The period is widened only on the side that leaves today out. On 10-3-2026 with a period
        // of 1-1-2025 to 31-12-2025, the end moves to 31-12-2026 and the start stays as it was.
        if (FVan->date() > vandaag)
            FVan->setDate(QDate(vandaag.year(), 1, 1));
        if (FTot->date() < vandaag)
            FTot->setDate(QDate(vandaag.year(), 12, 31));
        // These two choices would hide a concept; the other ones are left as the user set them.
        if (FStatus->currentIndex() == skGeboekt || FStatus->currentIndex() == skBetaald)
            FStatus->setCurrentIndex(skAlle);
        FZoek->clear();
    }
    Laad();
}

// ---------- invoice actions ----------

void TFmxInkoopGrid::NieuweFactuurTik()
{
    if (!IsOnline()) {
        KvlMelding(GeenVerbinding);
        return;
    }
    int id = 0;
    try {
        // After a lost answer, the concept among the invoices above the
        // highest id before the post is the one it made.
        id = FNieuw.VoerMetVooraf(
            {}, [] { return HoogsteId<TInkoopFactuur>(); }, [] { return TInkoopBewerkData::Nieuw(); },
            [](int voor) { return TInkoopBewerkData::NieuwNa(voor); });
    } catch (const std::exception& e) {
        KvlMelding(GebruikersTekst(e));
        return;
    }
    // Loads the list first, so that Wijzig finds the new invoice in it and can check its status.
    ToonNieuw(id);
    Wijzig(id);
}

void TFmxInkoopGrid::Wijzig(int factuurId)
{
    if (factuurId <= 0) {
        KvlMelding(QStringLiteral("Kies eerst een factuur."));
        return;
    }
    if (!IsOnline()) {
        KvlMelding(GeenVerbinding);
        return;
    }
    // What may be edited depends on the status, so an unknown one is refused instead of guessed
    // at. An invoice that is not in the loaded list gives null here and passes, since the dialog
    // reads the invoice itself.
    if (const TInkoopGridFactuur* f = Factuur(factuurId); f && !f->Status.IsBekend()) {
        KvlMelding(QStringLiteral("Deze factuur heeft een status die dit programma niet kent (") + kvl::EnumTekst(f->Status) +
                   QStringLiteral("); wijzigen kan hier niet."));
        return;
    }
    const QPointer<TFmxInkoopGrid> zelf(this);
    // Open returns at once and the callback runs later, only after something was saved. By then
    // another row may have been chosen, so the edited invoice is made current again before
    // loading.
    TFmxInkoopBewerk::Open(FForm, factuurId, [zelf, factuurId] {
        if (!InkoopGridLeeft(zelf))
            return;
        zelf->FHuidigId = factuurId;
        zelf->Laad();
    });
}

void TFmxInkoopGrid::BoekenTik()
{
    std::vector<int> ids;
    // Ticked invoices that are no concept are passed over without a word; the question below gives
    // the number that is left.
    for (int id : GekozenIds())
        if (const TInkoopGridFactuur* f = Factuur(id); f && f->Status == TInkoopStatus::ikConcept)
            ids.push_back(id);
    if (ids.empty()) {
        KvlMelding(QStringLiteral("Vink conceptfacturen aan (of kies er een) om te boeken."));
        return;
    }
    const int n = int(ids.size());
    // The ids are copied into the question: ticks, current row and even the loaded list can change
    // before the answer comes.
    KvlVraag(QStringLiteral("%1 conceptfactu%2 boeken? Daarna tellen ze mee in de btw-aangifte.")
                 .arg(n)
                 .arg(FactuEinde(n)),
             [this, zelf = QPointer<TFmxInkoopGrid>(this), ids] {
                 // A sign-out while the question is open frees the screen.
                 if (!InkoopGridLeeft(zelf))
                     return;
                 int geboekt = 0;
                 QString fouten;
                 // Each invoice is booked on its own. A failure is added to the list and the next
                 // one still gets its turn, so part of them can end up booked.
                 for (int id : ids) {
                     try {
                         // After a lost answer the invoice's status tells.
                         FStap.Voer(
                             QString::number(id) + QStringLiteral("/boek"), [id] { TInkoopData::Boek(id); },
                             [id] {
                                 // Any status other than concept proves that the booking arrived;
                                 // the invoice may have been marked as paid since, so a test for
                                 // booked alone would be too narrow.
                                 return TInkoopBewerkData::LeesInkoopFactuur(id).Status != TInkoopStatus::ikConcept;
                             });
                         ++geboekt;
                     } catch (const std::exception& e) {
                         // Looked up again by id, because no pointer into the list was kept over
                         // the question. If the invoice is no longer loaded, the error is listed
                         // without supplier and number.
                         const TInkoopGridFactuur* f = Factuur(id);
                         fouten += CrLf + QStringLiteral("\u2022 ") +
                                   (f ? f->Leverancier + u' ' + f->Nummer + QStringLiteral(": ") : QString()) +
                                   GebruikersTekst(e);
                     }
                 }
                 FGrid->VinkAlles(false);
                 Laad();
                 if (!fouten.isEmpty())
                     KvlMelding(QStringLiteral("%1 geboekt. Niet gelukt:").arg(geboekt) + fouten);
             });
}

// Works on the current invoice alone and pays no attention to ticks, unlike booking and paying.
void TFmxInkoopGrid::ConceptTik()
{
    const TInkoopGridFactuur* f = Factuur(FHuidigId);
    if (!f || f->Status != TInkoopStatus::ikGeboekt) {
        KvlMelding(QStringLiteral("Kies een geboekte (nog niet betaalde) factuur."));
        return;
    }
    const int id = f->Id;
    KvlVraag(QStringLiteral("Terug naar concept? De factuur telt dan niet meer mee in de btw-aangifte en de voorraad "
                            "van de artikelregels wordt teruggedraaid."),
             [this, zelf = QPointer<TFmxInkoopGrid>(this), id] {
                 if (!InkoopGridLeeft(zelf))
                     return;
                 try {
                     // The key joins the id and the step. FStap is shared by booking, paying and
                     // going back to concept, so an uncertain outcome of one step is not mistaken
                     // for that of another on the same invoice.
                     FStap.Voer(
                         QString::number(id) + QStringLiteral("/concept"), [id] { TInkoopData::TerugNaarConcept(id); },
                         [id] { return TInkoopBewerkData::LeesInkoopFactuur(id).Status == TInkoopStatus::ikConcept; });
                 } catch (const std::exception& e) {
                     KvlMelding(GebruikersTekst(e));
                 }
                 // Loads after a failure as well, because the server may have made the change even
                 // though its answer was lost. The screen is checked again since a message may
                 // have come in between.
                 if (InkoopGridLeeft(zelf))
                     Laad();
             });
}

// Goes through three stages, each waiting for the user: which invoices, how they were paid, and on
// what date. The ids are fixed at the first stage, and each later stage checks first that the
// screen still exists.
void TFmxInkoopGrid::BetaaldTik()
{
    std::vector<int> ids;
    for (int id : GekozenIds())
        if (const TInkoopGridFactuur* f = Factuur(id); f && f->Status == TInkoopStatus::ikGeboekt)
            ids.push_back(id);
    if (ids.empty()) {
        KvlMelding(QStringLiteral("Vink geboekte (nog niet betaalde) facturen aan, of kies er een."));
        return;
    }
    const int n = int(ids.size());
    QStringList opties;
    for (const char16_t* t : InkoopBetaalKeuzes)
        opties << QString::fromUtf16(t);
    const QPointer<TFmxInkoopGrid> zelf(this);
    KvlKeuze(FForm, QStringLiteral("Hoe is er betaald? (%1 factu%2)").arg(n).arg(FactuEinde(n)), opties,
             [zelf, ids](int keuze) {
                 if (keuze < 0 || keuze >= int(InkoopBetaalCodes.size()) || !InkoopGridLeeft(zelf))
                     return;
                 // InkoopBetaalKeuzes, which supplied the options, and InkoopBetaalCodes belong
                 // together by position: the index chosen from the one picks the code from the
                 // other, so both must keep the same order.
                 const QString code = QString::fromUtf16(InkoopBetaalCodes[size_t(keuze)]);
                 KvlInvoer(QStringLiteral("Betaald..."), QStringLiteral("Betaald op (dd-mm-jjjj)"),
                           Klok::Vandaag().toString(QStringLiteral("dd-MM-yyyy")), [zelf, ids, code](const QString& t) {
                               if (!InkoopGridLeeft(zelf))
                                   return;
                               QDate datum;
                               // A date that cannot be read ends the action with a message before
                               // anything is sent. One that can is used for all the invoices in
                               // the list.
                               if (!LeesBetaalDatum(t, datum)) {
                                   KvlMelding(QStringLiteral("Schrijf de datum als 15-11-2026."));
                                   return;
                               }
                               QString fouten;
                               for (int id : ids) {
                                   try {
                                       zelf->FStap.Voer(
                                           QString::number(id) + QStringLiteral("/betaald"),
                                           [id, datum, code] { TInkoopData::Betaald(id, datum, code); },
                                           [id] {
                                               return TInkoopBewerkData::LeesInkoopFactuur(id).Status ==
                                                      TInkoopStatus::ikBetaald;
                                           });
                                   } catch (const std::exception& e) {
                                       fouten += CrLf + QStringLiteral("\u2022 ") + GebruikersTekst(e);
                                   }
                               }
                               zelf->FGrid->VinkAlles(false);
                               zelf->Laad();
                               if (!fouten.isEmpty())
                                   KvlMelding(QStringLiteral("Niet alles is vastgelegd:") + fouten);
                           });
             });
}

void TFmxInkoopGrid::VerwijderTik()
{
    const TInkoopGridFactuur* f = Factuur(FHuidigId);
    if (!f || f->Status != TInkoopStatus::ikConcept) {
        KvlMelding(QStringLiteral("Alleen een conceptfactuur kan verwijderd worden."));
        return;
    }
    // Copied because f points into FFacturen, which a reload can replace before the question is
    // answered.
    const int id = f->Id;
    KvlVraag(QStringLiteral("Conceptfactuur van ") + f->Leverancier +
                 QStringLiteral(" verwijderen? Bijlagen blijven bewaard bij de ongekoppelde documenten."),
             [this, zelf = QPointer<TFmxInkoopGrid>(this), id] {
                 if (!InkoopGridLeeft(zelf))
                     return;
                 try {
                     TInkoopBewerkData::Verwijder(id);
                 } catch (const std::exception& e) {
                     KvlMelding(QStringLiteral("Verwijderen is niet gelukt: ") + GebruikersTekst(e));
                     return;
                 }
                 // The invoice no longer exists, so there is no current one. Laad then chooses no
                 // row and VulDocs(0) empties the pane. After a failure the method has already
                 // returned and the choice stays.
                 FHuidigId = 0;
                 Laad();
             });
}

void TFmxInkoopGrid::NieuweRegelTik()
{
    const TInkoopGridFactuur* f = Factuur(FHuidigId);
    if (!f || f->Status != TInkoopStatus::ikConcept) {
        KvlMelding(QStringLiteral("Kies eerst een conceptfactuur."));
        return;
    }
    // f points into FFacturen and Laad below replaces that list, so only the id is used from there
    // on.
    const int id = f->Id;
    int voor = 0;
    for (const TInkoopRegelBewerk& r : f->Regels)
        voor = std::max(voor, r.Id);
    try {
        // After a lost answer, a new line above the invoice's lines as
        // loaded is the one it made.
        FNieuweRegel.Voer(
            QString::number(id), [id] { return TInkoopBewerkData::NieuweRegel(id); },
            [id, voor] { return TInkoopBewerkData::NieuweRegelNa(id, voor); });
    } catch (const std::exception& e) {
        KvlMelding(GebruikersTekst(e));
        return;
    }
    // Opened in advance so that the new line is visible after the load. FOpen holds ids and is not
    // emptied by Laad.
    FOpen.insert(id);
    Laad();
    Wijzig(id);
}

// Starts from the row chosen in the grid and not from FHuidigId, because the current invoice does
// not tell which line is meant.
void TFmxInkoopGrid::RegelWegTik()
{
    const int rij = FGrid->GekozenId();
    if (InkoopRijSoort(rij) != TInkoopRijSoort::Regel) {
        KvlMelding(QStringLiteral("Kies eerst een regel (klap de factuur open met +)."));
        return;
    }
    const int fid = FactuurVanRij(rij);
    const TInkoopGridFactuur* f = Factuur(fid);
    if (!f || f->Status != TInkoopStatus::ikConcept) {
        KvlMelding(QStringLiteral("Regels verwijderen kan alleen bij een concept."));
        return;
    }
    KvlVraag(QStringLiteral("Deze regel verwijderen?"), [this, zelf = QPointer<TFmxInkoopGrid>(this), fid, rij] {
        if (!InkoopGridLeeft(zelf))
            return;
        try {
            TInkoopBewerkData::VerwijderRegel(fid, rij - InkoopRegelRij);
        } catch (const std::exception& e) {
            KvlMelding(GebruikersTekst(e));
        }
        if (InkoopGridLeeft(zelf))
            Laad();
    });
}

void TFmxInkoopGrid::AfdrukTik()
{
    try {
        FGrid->DrukAf(FForm, QStringLiteral("Inkoopfacturen"),
                      QStringLiteral("%1 t/m %2  \u00B7  %3")
                          .arg(DatumTekst(KvlDatum(FVan)), DatumTekst(KvlDatum(FTot)), FStatus->currentText()));
    } catch (const std::exception& e) {
        KvlMelding(QStringLiteral("Afdrukken is niet gelukt: ") + GebruikersTekst(e));
    }
}

void TFmxInkoopGrid::ExcelTik()
{
    try {
        FGrid->NaarExcel(QStringLiteral("Inkoopfacturen ") + Klok::Vandaag().toString(QStringLiteral("yyyy-MM-dd")));
    } catch (const std::exception& e) {
        KvlMelding(GebruikersTekst(e));
    }
}

// The menu depends on the status of the invoice under the chosen row, also when that row is a
// heading or a line.
void TFmxInkoopGrid::ToonMenu(const QPoint& punt)
{
    const int rij = FGrid->GekozenId();
    const TInkoopGridFactuur* f = Factuur(FactuurVanRij(rij));
    if (!f)
        return;
    // Several of the actions below take no id and work on the current invoice, so the one the menu
    // belongs to is made current now.
    FHuidigId = f->Id;
    const int id = f->Id;
    TKvlMenuItems items;
    std::vector<TProc> acties;
    // Adds a text and its action together, so that both lists stay equally long and the index from
    // the menu finds the right action. The title and the separators get an empty action for that
    // reason.
    auto voeg = [&](const QString& t, TProc p) {
        items << t;
        acties.push_back(std::move(p));
    };
    voeg(u'!' + f->Leverancier + (f->Nummer.isEmpty() ? QString() : QStringLiteral("  \u2013  ") + f->Nummer), {});
    voeg(QStringLiteral("-"), {});
    if (f->Status.IsBekend())
        voeg(QStringLiteral("Wijzigen..."), [this, id] { Wijzig(id); });
    voeg(FOpen.contains(id) ? QStringLiteral("Inklappen") : QStringLiteral("Uitklappen"), [this, id] { Wissel(id); });
    if (f->Status == TInkoopStatus::ikConcept) {
        voeg(QStringLiteral("Nieuwe regel"), [this] { NieuweRegelTik(); });
        voeg(QStringLiteral("Regel verwijderen"), [this] { RegelWegTik(); });
        voeg(QStringLiteral("-"), {});
        voeg(QStringLiteral("Boeken"), [this, id] {
            FHuidigId = id;
            // Boeken prefers ticked invoices over the current one. Without clearing the ticks, the
            // menu would book those and not the invoice it was opened on; Betaald below does the
            // same.
            FGrid->VinkAlles(false);
            BoekenTik();
        });
        voeg(QStringLiteral("Factuur verwijderen..."), [this] { VerwijderTik(); });
    } else if (f->Status == TInkoopStatus::ikGeboekt) {
        voeg(QStringLiteral("-"), {});
        voeg(QStringLiteral("Betaald..."), [this, id] {
            FHuidigId = id;
            FGrid->VinkAlles(false);
            BetaaldTik();
        });
        voeg(QStringLiteral("Terug naar concept..."), [this] { ConceptTik(); });
    }
    const QPointer<TFmxInkoopGrid> zelf(this);
    // The actions are copied into the callback because this method has returned by the time of a
    // choice. An index outside the list or an entry without an action does nothing.
    KvlMenu(FGrid, punt, items, [zelf, acties](int k) {
        if (!InkoopGridLeeft(zelf) || k < 0 || size_t(k) >= acties.size() || !acties[size_t(k)])
            return;
        acties[size_t(k)]();
    });
}

// ---------- read-in ----------

void TFmxInkoopGrid::InlezenTik()
{
    if (!IsOnline()) {
        KvlMelding(GeenVerbinding);
        return;
    }
    const QPointer<TFmxInkoopGrid> zelf(this);
    try {
        KvlKiesFoto(FForm, true, [zelf](const QByteArray& bytes, const QString& naam, const QString& mime) {
            if (InkoopGridLeeft(zelf))
                zelf->LeesIn({TKvlBestand{naam, mime, bytes}}, QString());
        });
    } catch (const std::exception& e) {
        KvlMelding(GebruikersTekst(e));
    }
}

// Entry for dropped and picked files alike. noten holds what there is to say about files that did
// not come along. If recognition is available the files join the queue; if not, the user may have
// them stored as unlinked documents.
void TFmxInkoopGrid::LeesIn(const std::vector<TKvlBestand>& bestanden, const QString& noten)
{
    if (bestanden.empty()) {
        if (!noten.isEmpty())
            KvlMelding(QStringLiteral("Er is niets ingelezen:") + noten);
        return;
    }
    if (!IsOnline()) {
        KvlMelding(GeenVerbinding);
        return;
    }
    QString reden;
    try {
        reden = TInkoopData::HerkenningStatus();
    } catch (const std::exception& e) {
        // An empty reden means that recognition works. An exception without a text must therefore
        // still get one, or the failure would pass for a yes.
        reden = GebruikersTekst(e);
        if (reden.isEmpty())
            reden = QStringLiteral("onbekende fout");
    }
    if (!reden.isEmpty()) {
        const QPointer<TFmxInkoopGrid> zelf(this);
        KvlVraag(QStringLiteral("Automatisch inlezen kan nu niet (") + reden +
                     QStringLiteral("). De bestanden bewaren bij de ongekoppelde documenten?"),
                 [zelf, bestanden] {
                     if (!InkoopGridLeeft(zelf))
                         return;
                     for (const TKvlBestand& b : bestanden) {
                         try {
                             // After a lost answer, an unlinked document of
                             // that name and size that was not there before
                             // is the one it stored.
                             const QString naam = b.Naam;
                             const int grootte = int(b.Bytes.size());
                             // The 0 in the key stands for no invoice, as in the call below.
                             // VoegBijlagenToe puts the invoice id in that place, so the same file
                             // name on an invoice is a separate case in the shared FBijlage.
                             zelf->FBijlage.VoerMetVooraf(
                                 QStringLiteral("0/") + naam,
                                 [] {
                                     // The ids in the inbox before the file is sent; an older
                                     // document with the same name and size is thereby not taken
                                     // for the one just stored.
                                     std::vector<int> ids;
                                     for (const TInkoopBijlage& d : TInkoopData::Inbox())
                                         ids.push_back(d.Id);
                                     return ids;
                                 },
                                 [&b] { return TInkoopData::VoegBijlageToe(0, b.Bytes, b.Naam, b.Mime, QString()); },
                                 [naam, grootte](const std::vector<int>& bekend) -> std::optional<int> {
                                     for (const TInkoopBijlage& d : TInkoopData::Inbox())
                                         if (d.Bestandsnaam == naam && d.Grootte == grootte &&
                                             std::find(bekend.begin(), bekend.end(), d.Id) == bekend.end())
                                             return d.Id;
                                     return std::nullopt;
                                 });
                         } catch (const std::exception& e) {
                             KvlMelding(b.Naam + QStringLiteral(": ") + GebruikersTekst(e));
                         }
                         if (!InkoopGridLeeft(zelf))
                             return;
                     }
                     if (InkoopGridLeeft(zelf))
                         zelf->InboxTik();
                 });
        return;
    }
    // Kept for the report at the end of the queue, where Afronden shows it together with the
    // results.
    if (!noten.isEmpty())
        FVerzameld += CrLf + CrLf + QStringLiteral("Niet ingelezen:") + noten;
    for (const TKvlBestand& b : bestanden)
        FWachtrij.push_back(b);
    // One read-in runs at a time. Three files dropped while idle start the first and leave two
    // waiting; dropped during a read-in, all three wait and Afronden gets to them.
    if (FBezig)
        FGrid->ZetInfo(QStringLiteral("Bezig met inlezen\u2026 (nog %1 in de wachtrij)").arg(FWachtrij.size()));
    else
        VolgendeUitWachtrij();
}

// Takes the first file from the queue and sends it. Each way through ends in StartInlezen, in
// Afronden, which carries on with the rest, or in a return when the queue is empty or the screen
// is gone.
void TFmxInkoopGrid::VolgendeUitWachtrij()
{
    if (FWachtrij.empty())
        return;
    // Moved out into a local first, because pop_front destroys the entry it came from.
    const TKvlBestand b = std::move(FWachtrij.front());
    FWachtrij.pop_front();
    FInleesNaam = b.Naam;
    QString body;
    try {
        body = TInkoopData::ScanBody(b.Bytes, b.Naam, b.Mime);
    } catch (const std::exception& e) {
        Afronden(QStringLiteral("Inlezen is niet gelukt: ") + GebruikersTekst(e));
        return;
    }
    QString voortgang = Aanhalen(b.Naam) +
                        QStringLiteral(" wordt ingelezen\u2026 Dit kan een halve minuut duren. U kunt intussen verder werken.");
    // The file being sent has already left the queue, so with three dropped together the first one
    // shows 2 waiting.
    if (!FWachtrij.empty())
        voortgang += QStringLiteral(" (nog %1 in de wachtrij)").arg(FWachtrij.size());
    const QString naam = b.Naam;
    if (!FInlezen.Onzeker(naam)) {
        StartInlezen(QStringLiteral("inkoop/ScanEnMaakConcept"), body, voortgang, naam);
        return;
    }
    // Its last read-in went out without an answer: the user says whether
    // another one is made; no goes on with the queue. Busy while asked, so
    // that a drop meanwhile waits in the queue.
    FBezig = true;
    const QPointer<TFmxInkoopGrid> zelf(this);
    bool opnieuw = false;
    // opnieuw is a local captured by reference and is read right below, so this relies on KvlVraag
    // coming back only after the answer. Anything but yes leaves it false.
    KvlVraag(InleesVraag(naam), [&opnieuw] { opnieuw = true; });
    if (!InkoopGridLeeft(zelf))
        return;
    FBezig = false;
    if (!opnieuw) {
        Afronden(QStringLiteral("Niet opnieuw ingelezen."));
        return;
    }
    // Clears the mark of the earlier attempt, since the user accepted the risk; the new attempt
    // sets it again if its answer is lost too.
    FInlezen.Vergeet(naam);
    StartInlezen(QStringLiteral("inkoop/ScanEnMaakConcept"), body, voortgang, naam);
}

void TFmxInkoopGrid::StartInlezen(const QString& pad, const QString& body, const QString& voortgang,
                                  const QString& sleutel)
{
    // Each read-in gets its own number, by which InleesKlaar recognises the answer it is waiting
    // for.
    const int nr = ++FScanNr;
    FBezig = true;
    FGrid->ZetInfo(voortgang);
    // only the request runs on the pool; it works on its own copies
    FInleesTaak.Start<QString>(
        [pad, body] { return TClientSession::Instance().PostServiceLang(pad, body, 300000); }, // eenmaal: FInlezen
        [this, nr](QString antw) { InleesKlaar(nr, antw, QString()); },
        [this, nr, sleutel](const QString& fout) {
            // Asked before InleesKlaar is called, because that one, through Afronden, may start
            // the next file on this same task and so replace the outcome.
            const bool onbekend = FInleesTaak.UitkomstOnbekend();
            // Remembers the file name or document key, so that the user is asked before the same
            // thing is sent again.
            if (onbekend)
                FInlezen.ZetOnzeker(sleutel, {});
            InleesKlaar(nr, QString(), fout, onbekend);
        });
}

void TFmxInkoopGrid::InleesKlaar(int nr, const QString& antw, const QString& fout, bool onbekend)
{
    // An answer that belongs to an earlier read-in is dropped; handling it would end the current
    // one too soon.
    if (nr != FScanNr)
        return;
    // Lowered before Afronden is reached, which may start the next file and raise it again.
    FBezig = false;
    if (!fout.isEmpty()) {
        // A concept the lost answer made shows in the list; the server marks
        // a second read-in of the same file as a possible double.
        if (onbekend)
            Laad();
        ToonInfo();
        Afronden(QStringLiteral("Inlezen is niet gelukt: ") + fout + CrLf +
                 QStringLiteral("Kijk bij de ongekoppelde documenten of het bestand er staat."));
        return;
    }
    THerkenningInfo h;
    try {
        h = TInkoopData::HerkenningUitJson(antw);
    } catch (const std::exception& e) {
        ToonInfo();
        Afronden(GebruikersTekst(e));
        return;
    }
    // Shows the concept that was made, or else the invoice this file seems to repeat. With
    // InkoopFactuurId 0 and DubbelVanFactuurId 88, invoice 88 is shown while the report still says
    // that no concept was made.
    const int toon = h.InkoopFactuurId > 0 ? h.InkoopFactuurId : h.DubbelVanFactuurId;
    if (toon > 0)
        ToonNieuw(toon);
    else
        Laad();
    if (h.InkoopFactuurId > 0)
        Afronden(QStringLiteral("Ingelezen:") + CrLf + h.Tekst());
    else
        Afronden(QStringLiteral("Ingelezen, maar er is geen concept gemaakt (zie de ongekoppelde documenten):") + CrLf +
                 h.Tekst());
}

// Closes one file and decides what follows. With files still waiting, the report is saved and the
// next one starts; after the last, the user gets all reports in a single message. With two files,
// the first report is thus held back until the second is done.
void TFmxInkoopGrid::Afronden(const QString& verslag)
{
    QString v = verslag;
    // The name goes in front of the report once and is then cleared, so that it cannot end up
    // before the report of another file.
    if (!FInleesNaam.isEmpty()) {
        v = FInleesNaam + QStringLiteral(": ") + v;
        FInleesNaam.clear();
    }
    if (FWachtrij.empty()) {
        const QString alles = (FVerzameld + CrLf + CrLf + v).trimmed();
        // Emptied before the message appears, so whatever is gathered while it is open belongs to
        // the next report. The trimmed above removes the blank lines at the start when nothing was
        // saved up.
        FVerzameld.clear();
        KvlMelding(alles);
    } else {
        FVerzameld += CrLf + CrLf + v;
        // This calls back into the method that may have called this one. It comes to an end
        // because each round takes a file from the queue.
        VolgendeUitWachtrij();
    }
}

// ---------- documents ----------

bool GekozenBijlage(const TKvlGrid* grid, const std::vector<TInkoopBijlage>& lijst, TInkoopBijlage& bijlage)
{
    // Used for the pane and for the inbox window. The caller gets a copy, which stays valid when
    // the list is read again, and needs no message of its own: a missing choice is reported here.
    const int id = grid->GekozenId();
    for (const TInkoopBijlage& b : lijst)
        if (id > 0 && b.Id == id) {
            bijlage = b;
            return true;
        }
    KvlMelding(QStringLiteral("Kies eerst een bijlage."));
    return false;
}

void OpenBijlage(QWidget* vorm, const TInkoopBijlage& bijlage)
{
    try {
        // The MIME type is passed along with the stored name to arrive at the file name used for
        // opening, while the window title prefers the description and falls back on the stored
        // name.
        const QString naam = BijlageBestandsnaam(bijlage.Bestandsnaam, bijlage.MimeType);
        const QByteArray bytes = TInkoopData::BijlageInhoud(bijlage.Id);
        const QString titel = bijlage.Omschrijving.isEmpty() ? bijlage.Bestandsnaam : bijlage.Omschrijving;
        ToonBestandBytes(vorm, bytes, naam, titel);
    } catch (const std::exception& e) {
        KvlMelding(QStringLiteral("Openen is niet gelukt: ") + GebruikersTekst(e));
    }
}

void ToonHerkenning(QWidget* vorm, const QString& naam, const QString& tekst)
{
    auto* v = new TKvlVenster(vorm, QStringLiteral("Herkenning \u2013 ") + naam, 900, 650);
    QPlainTextEdit* t = v->Tekstvak(QString(), tekst, 500);
    t->setReadOnly(true);
    // Without wrapping and in a fixed-width font, the lines and columns of the text stay aligned
    // as they were received.
    t->setLineWrapMode(QPlainTextEdit::NoWrap);
    t->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    v->Knop(QStringLiteral("Sluiten"), [v] { v->Sluit(); }, true, true, 100);
    v->Knop(QStringLiteral("Kopi\u00EBren"), [tekst] {
        if (QClipboard* c = QGuiApplication::clipboard())
            c->setText(tekst);
    }, false, false, 100);
    v->Toon();
}

void TFmxInkoopGrid::VulDocs(int id)
{
    // Prevents a new request when the pane already belongs to this invoice. After a change to the
    // attachments, callers set FDocsVoorId to -1 to get past this. A failed fetch also counts as
    // done, since the id is noted before the request.
    if (id == FDocsVoorId)
        return;
    FDocsVoorId = id;
    FBijlagen.clear();
    FDocs->Leeg();
    if (id > 0 && IsOnline()) {
        try {
            FBijlagen = TInkoopData::Detail(id).Bijlagen;
        } catch (...) {
            FBijlagen.clear(); // the pane stays empty; the grid shows the invoice anyway
        }
    }
    for (const TInkoopBijlage& b : FBijlagen)
        FDocs->Rij(b.Id, {DocSoort(b.Soort), b.Bestandsnaam, DocGrootte(b.Grootte),
                          b.Ontvangen.toString(QStringLiteral("dd-MM-yyyy HH:mm")), b.Omschrijving});
    FDocs->Klaar();
    FDocs->ZetInfo(QStringLiteral("Dubbelklik om te openen; sleep bestanden hierheen om ze aan de factuur toe te voegen."));
    const TInkoopGridFactuur* f = Factuur(id);
    FDocsKop->setText(f ? QStringLiteral("Bijlagen \u2013 ") + f->Leverancier : QStringLiteral("Bijlagen"));
}

void TFmxInkoopGrid::VoegBijlagenToe(const std::vector<TKvlBestand>& bestanden, const QString& noten)
{
    if (FHuidigId <= 0) {
        KvlMelding(QStringLiteral("Kies eerst een factuur."));
        return;
    }
    // Starts with the remarks on files that were not accepted, so these are reported even if every
    // upload succeeds.
    QString fouten = noten;
    QString onzeker; // files the server may have stored: checked at the next drop
    int gelukt = 0;
    // Fixed at the start, so that all files of one drop go to the same invoice.
    const int fid = FHuidigId;
    std::vector<int> bekend;
    // The pane's list says what was there before, provided that it belongs to this invoice. If it
    // showed a scan.pdf with id 9 and the answer to a new scan.pdf is lost, a document with id 12
    // of the same name and size counts as stored, and 9 does not.
    if (FDocsVoorId == fid)
        for (const TInkoopBijlage& b : FBijlagen)
            bekend.push_back(b.Id);
    for (const TKvlBestand& b : bestanden) {
        try {
            // After a lost answer, a document of that name and size that the
            // pane did not show is the one it stored.
            const QString naam = b.Naam;
            const int grootte = int(b.Bytes.size());
            FBijlage.Voer(
                QString::number(fid) + u'/' + naam,
                [fid, &b] { return TInkoopData::VoegBijlageToe(fid, b.Bytes, b.Naam, b.Mime, QString()); },
                [fid, naam, grootte, bekend]() -> std::optional<int> {
                    for (const TInkoopBijlage& d : TInkoopData::Detail(fid).Bijlagen)
                        if (d.Bestandsnaam == naam && d.Grootte == grootte &&
                            std::find(bekend.begin(), bekend.end(), d.Id) == bekend.end())
                            return d.Id;
                    return std::nullopt;
                });
            ++gelukt;
        } catch (const std::exception& e) {
            (IsOnbekend(e) ? onzeker : fouten) += CrLf + QStringLiteral("\u2022 ") + b.Naam + QStringLiteral(": ") +
                                                   GebruikersTekst(e);
        }
    }
    // Read again whatever the outcome, because some of the files may have been stored.
    FDocsVoorId = -1;
    VulDocs(FHuidigId);
    // Without uncertain files, a drop that went well is silent: the new rows in the pane are the
    // answer.
    if (onzeker.isEmpty()) {
        if (!fouten.isEmpty())
            KvlMelding(QStringLiteral("%1 bijlage(n) toegevoegd. Niet gelukt:").arg(gelukt) + fouten);
        return;
    }
    // The count holds only the files that certainly went.
    QStringList delen;
    if (gelukt > 0)
        delen << QStringLiteral("%1 bijlage(n) toegevoegd.").arg(gelukt);
    if (!fouten.isEmpty())
        delen << QStringLiteral("Niet gelukt:") + fouten;
    delen << QStringLiteral("Niet bekend of het gelukt is:") + onzeker;
    KvlMelding(delen.join(CrLf));
}

void TFmxInkoopGrid::DocToevoegTik()
{
    if (FHuidigId <= 0) {
        KvlMelding(QStringLiteral("Kies eerst een factuur."));
        return;
    }
    const QPointer<TFmxInkoopGrid> zelf(this);
    try {
        KvlKiesFoto(FForm, true, [zelf](const QByteArray& bytes, const QString& naam, const QString& mime) {
            if (InkoopGridLeeft(zelf))
                zelf->VoegBijlagenToe({TKvlBestand{naam, mime, bytes}}, QString());
        });
    } catch (const std::exception& e) {
        KvlMelding(GebruikersTekst(e));
    }
}

void TFmxInkoopGrid::DocOpenTik()
{
    TInkoopBijlage b;
    if (GekozenBijlage(FDocs, FBijlagen, b))
        OpenBijlage(FForm, b);
}

void TFmxInkoopGrid::HerkenningTik()
{
    TInkoopBijlage b;
    if (!GekozenBijlage(FDocs, FBijlagen, b))
        return;
    try {
        ToonHerkenning(FForm, b.Bestandsnaam, TInkoopBewerkData::Herkenning(b.Id));
    } catch (const std::exception& e) {
        KvlMelding(QStringLiteral("Herkenning ophalen is niet gelukt: ") + GebruikersTekst(e));
    }
}

void TFmxInkoopGrid::OvernemenTik()
{
    const TInkoopGridFactuur* f = Factuur(FHuidigId);
    if (!f || f->Status != TInkoopStatus::ikConcept) {
        KvlMelding(QStringLiteral("Kies eerst een bijlage van een conceptfactuur."));
        return;
    }
    TInkoopBijlage b;
    if (!GekozenBijlage(FDocs, FBijlagen, b))
        return;
    // Stops a second press while the first is still running.
    if (FOvernemenTaak.Bezig())
        return;
    // The work gets just these two ids and neither this object nor the list, both of which could
    // change or vanish while it runs.
    const int fid = f->Id;
    const int did = b.Id;
    KvlMetWachtLaag(
        FOvernemenTaak, FForm, this, QStringLiteral("Bezig met inlezen\u2026"),
        [fid, did] { return TInkoopBewerkData::NeemOver(fid, did); },
        [this](const QString& samenvatting) {
            Laad();
            KvlMelding(samenvatting);
        },
        [](const QString& fout) { KvlMelding(QStringLiteral("Inlezen is niet gelukt: ") + fout); });
}

void TFmxInkoopGrid::DocOntkoppelTik()
{
    TInkoopBijlage b;
    if (!GekozenBijlage(FDocs, FBijlagen, b))
        return;
    const int did = b.Id;
    KvlVraag(QStringLiteral("Bijlage ") + Aanhalen(b.Bestandsnaam) +
                 QStringLiteral(" ontkoppelen? Hij blijft bewaard bij de ongekoppelde documenten."),
             [this, zelf = QPointer<TFmxInkoopGrid>(this), did] {
                 if (!InkoopGridLeeft(zelf))
                     return;
                 try {
                     TInkoopBewerkData::Ontkoppel(did);
                 } catch (const std::exception& e) {
                     KvlMelding(QStringLiteral("Ontkoppelen is niet gelukt: ") + GebruikersTekst(e));
                 }
                 if (!InkoopGridLeeft(zelf))
                     return;
                 // Reading the pane again is enough: the invoice rows show nothing about
                 // attachments, so the list is not reloaded.
                 FDocsVoorId = -1;
                 VulDocs(FHuidigId);
             });
}

// Shows the documents without an invoice in a window of their own, where they can be opened, read
// in, linked to the current invoice or deleted.
void TFmxInkoopGrid::InboxTik()
{
    if (!IsOnline()) {
        KvlMelding(GeenVerbinding);
        return;
    }
    auto* v = new TKvlVenster(FForm, QStringLiteral("Ongekoppelde documenten"), 900, 560);
    v->setObjectName(QStringLiteral("inkoopinbox"));
    v->Tekst(QStringLiteral("Bijlagen die nog bij geen factuur horen (bv. uit de mail of een scan die niet gelukt "
                            "is). Inlezen maakt er een conceptfactuur van."),
             0xFF000000);
    auto* grid = new TKvlGrid(v->Inhoud()->Inhoud(), QStringLiteral("inkoopinboxbrevan"));
    v->Veld(QString(), grid, 380);
    grid->Kolom(QStringLiteral("Ontvangen"), 120, TKvlKolSoort::ksDatum);
    grid->Kolom(QStringLiteral("Soort"), 80, TKvlKolSoort::ksTekst);
    grid->Kolom(QStringLiteral("Bestand"), 300, TKvlKolSoort::ksTekst);
    grid->Kolom(QStringLiteral("Grootte"), 80, TKvlKolSoort::ksGetal);
    grid->Kolom(QStringLiteral("Opmerking"), 200, TKvlKolSoort::ksTekst);
    grid->ZetStrekKolom(4);
    grid->ZetFilteren(false);
    // Shared by the handlers below, which go on working after this method has returned. They look
    // up the chosen row in the same list that vul filled the grid from.
    auto lijst = std::make_shared<std::vector<TInkoopBijlage>>();
    // Reads the inbox again and redraws it. After a failure the list is emptied along with the
    // grid, so no old rows remain to act on.
    auto vul = [grid, lijst] {
        try {
            *lijst = TInkoopData::Inbox();
        } catch (const std::exception& e) {
            lijst->clear();
            KvlMelding(GebruikersTekst(e));
        }
        grid->Leeg();
        for (const TInkoopBijlage& b : *lijst)
            grid->Rij(b.Id, {b.Ontvangen.toString(QStringLiteral("dd-MM-yyyy HH:mm")), DocSoort(b.Soort),
                             b.Bestandsnaam, DocGrootte(b.Grootte),
                             b.MogelijkDubbel ? QStringLiteral("mogelijk dubbel") : b.Omschrijving});
        grid->Klaar();
        grid->ZetInfo(QStringLiteral("%1 document(en). Dubbelklik om te openen.").arg(lijst->size()));
    };
    const QPointer<TFmxInkoopGrid> zelf(this);
    QWidget* vorm = FForm;
    auto open = [grid, lijst, vorm] {
        TInkoopBijlage b;
        if (GekozenBijlage(grid, *lijst, b))
            OpenBijlage(vorm, b);
    };
    grid->OnOpen = [open](int) { open(); };
    v->Knop(QStringLiteral("Sluiten"), [v] { v->Sluit(); }, true, true, 100);
    v->Knop(QStringLiteral("Openen"), open, false, false, 80);
    v->Knop(QStringLiteral("Inlezen (concept)"), [zelf, grid, lijst, v] {
        TInkoopBijlage b;
        if (!GekozenBijlage(grid, *lijst, b) || !InkoopGridLeeft(zelf))
            return;
        // Refused and not queued: FWachtrij holds files with their contents, while this is a
        // document already on the server that is sent by its id.
        if (zelf->FBezig) {
            KvlMelding(QStringLiteral("Er wordt al een document ingelezen. Even geduld."));
            return;
        }
        // FInlezen also keeps the names of files from the queue. The prefix keeps a document id
        // apart from a file that happens to be called by that number.
        const QString sleutel = QStringLiteral("document/") + QString::number(b.Id);
        KvlEerstVragen(zelf, zelf->FInlezen, sleutel, InleesVraag(b.Bestandsnaam), [zelf, b, sleutel] {
            // Checked a second time, because another read-in may have started or the screen may
            // have closed while the question was open.
            if (!InkoopGridLeeft(zelf) || zelf->FBezig)
                return;
            zelf->FInleesNaam = b.Bestandsnaam;
            zelf->StartInlezen(QStringLiteral("inkoop/LeesDocumentIn"), TInkoopData::InleesBody(b.Id),
                               Aanhalen(b.Bestandsnaam) +
                                   QStringLiteral(" wordt ingelezen\u2026 Dit kan een halve minuut duren."),
                               sleutel);
        });
        // The progress is shown in the info line of the main grid, so this window is no longer
        // needed.
        v->Sluit();
    }, false, false, 130);
    v->Knop(QStringLiteral("Aan huidige factuur koppelen"), [zelf, grid, lijst, vul] {
        TInkoopBijlage b;
        if (!GekozenBijlage(grid, *lijst, b) || !InkoopGridLeeft(zelf))
            return;
        if (zelf->FHuidigId <= 0) {
            KvlMelding(QStringLiteral("Kies eerst een factuur in de tabel."));
            return;
        }
        try {
            TInkoopBewerkData::Koppel(b.Id, zelf->FHuidigId);
        } catch (const std::exception& e) {
            KvlMelding(GebruikersTekst(e));
            return;
        }
        // A link changes two lists: the inbox, from which the document should disappear, and the
        // pane of the current invoice, which is made to read again.
        vul();
        zelf->FDocsVoorId = -1;
        zelf->VulDocs(zelf->FHuidigId);
    }, false, false, 200);
    v->Knop(QStringLiteral("Verwijderen"), [grid, lijst, vul] {
        TInkoopBijlage b;
        if (!GekozenBijlage(grid, *lijst, b))
            return;
        const int id = b.Id;
        KvlVraag(Aanhalen(b.Bestandsnaam) + QStringLiteral(" definitief verwijderen?"), [id, vul] {
            try {
                TInkoopData::VerwijderBijlage(id);
            } catch (const std::exception& e) {
                KvlMelding(GebruikersTekst(e));
            }
            // Runs after a failure as well, so the window shows what the server holds now.
            vul();
        });
    }, false, false, 100);
    vul();
    v->Toon();
}
