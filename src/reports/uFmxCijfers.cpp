/*
 * Shows one kind of figures at a time in a grid of its own; all four grids share one panel.
 * Choosing a kind sets FSoort, refills the period list and loads; choosing a period stores it for
 * that kind and loads. Laad lets FSoort pick both the grid and the loader, which asks
 * TKantoorData, fills the rows and writes the info line. FPerioden must be filled before
 * BouwDesktop, which ends by building the first period list from it.
 */
#include "uFmxCijfers.h"

#include "uDataHulp.h"
#include "uKlok.h"
#include "uKvlBouw.h"
#include "uKvlDock.h"
#include "uRapportGrids.h"

#include <QComboBox>
#include <QSignalBlocker>
#include <algorithm>

// The 0 comes first and is also the starting value of FWeken, so the view opens on the treatment
// advice.
const std::array<int, 6> CijferWeken{0, 6, 8, 12, 16, 26};

// The order matters, because FPeriode stores indexes into this list: 0 and 1 are the years, 2 to 9
// the quarters. The VAT view starts at index 3, the quarter before the current one: on 15 May 2024
// that is Kwartaal 1 2024.
std::vector<TCijferPeriode> MaakPerioden(const QDate& vandaag)
{
    std::vector<TCijferPeriode> p;
    p.reserve(10);
    // Tot is the start of the last day, not its end; the quarters below follow the same rule.
    for (int jaar : {vandaag.year(), vandaag.year() - 1})
        p.push_back({QString::number(jaar), QDate(jaar, 1, 1).startOfDay(), QDate(jaar, 12, 31).startOfDay(), jaar});
    int jaar = vandaag.year();
    // The integer division groups the months by three: March gives 2 / 3 + 1 = 1, November gives
    // 10 / 3 + 1 = 4.
    int kwartaal = (vandaag.month() - 1) / 3 + 1;
    for (int i = 0; i < 8; ++i) {
        // The first month of the quarter: 3 * 4 - 2 = 10, October. Three months on and one day
        // back is then 31 December, so the length of the last month needs no table.
        const QDate van(jaar, 3 * kwartaal - 2, 1);
        p.push_back({QStringLiteral("Kwartaal %1 %2").arg(kwartaal).arg(jaar), van.startOfDay(),
                     van.addMonths(3).addDays(-1).startOfDay(), jaar});
        // Before the first quarter comes the fourth of the year before.
        if (--kwartaal == 0) {
            kwartaal = 4;
            --jaar;
        }
    }
    return p;
}

// A name without a space comes back whole.
QString MaandKort(const QString& naam)
{
    const qsizetype spatie = naam.indexOf(u' ');
    return spatie < 0 ? naam : naam.left(spatie);
}

QString TariefTekst(double percentage)
{
    return DataHulp::GetalTekst(percentage, 1) + QStringLiteral("% btw");
}

// The text starts with two spaces because it is put behind a sentence that is already there.
QString AangifteTekst(const TBtwAangifteInfo& a)
{
    QString s = QStringLiteral("  Aangifte: verschuldigd %1, voorbelasting %2")
                    .arg(EuroTekst(a.VerschuldigdeBtw), EuroTekst(a.TotaalAftrekbaar));
    // Exactly zero counts as an amount to pay. A negative amount is money back and is shown
    // without its minus sign.
    if (a.TeBetalen >= Currency())
        s += QStringLiteral(", te betalen ") + EuroTekst(a.TeBetalen) + u'.';
    else
        s += QStringLiteral(", terug te krijgen ") + EuroTekst(-a.TeBetalen) + u'.';
    return s;
}

namespace {

// The place of a kind in FPeriode. That array has four slots, one for each value of the enum in
// the order of its declaration.
constexpr size_t Idx(TCijferSoort s)
{
    return size_t(s);
}

} // namespace

TFmxCijfers::TFmxCijfers(QObject* eigenaar, QWidget* vorm, QWidget* ouder)
    : TFmxScherm(eigenaar, vorm, ouder), FForm(vorm)
{
    // The same order as the names given to BouwDesktop below, since SoortGewijzigd uses the
    // position in the combo box as index here.
    FSoorten = {TCijferSoort::csOmzet, TCijferSoort::csBtw, TCijferSoort::csKosten, TCijferSoort::csTerugkomen};
    FPerioden = MaakPerioden(Klok::Vandaag());
    FLD = new TKvlLijstDetail(ouder);
    FLD->ZetAlleenLijst(true);
    BouwDesktop({QStringLiteral("Omzet"), QStringLiteral("Btw"), QStringLiteral("Kosten"),
                 QStringLiteral("Terugkomen")});
}

bool TFmxCijfers::Terug()
{
    return FLD->Terug();
}

void TFmxCijfers::BouwDesktop(const QStringList& namen)
{
    auto* balk = new TKvlFilterBalk(FLD->LijstBoven());
    // The bar grows when its controls go onto a second line.
    TKvlDock::Van(FLD->FLijstVlak)->ZetAutoHoogte(FLD->LijstBoven(), true);
    FSoortKeuze = balk->Keuze(QStringLiteral("Toon"), namen, 120, [this] { SoortGewijzigd(); }, 0);
    // The dash only fills the list until VulPeriodeLijst replaces it at the end of this method.
    FPeriodeLijst = balk->Keuze(QStringLiteral("Periode"), {QStringLiteral("-")}, 230, [this] { PeriodeGewijzigd(); }, 0);
    balk->Knop(QStringLiteral("Vernieuwen"), 95, [this] { Laad(); });

    // The list of the list-detail control itself is not used; the four grids stand in its panel
    // instead.
    FLD->Lijst()->hide();
    QWidget* paneel = FLD->FLijstVlak;
    auto maak = [paneel](const char* naam) { return RapportGrid(paneel, naam); };
    FGridOmzet = maak("cijfersomzet");
    FGridOmzet->Kolom(QStringLiteral("Maand"), 110);
    FGridOmzet->Kolom(QStringLiteral("Facturen"), 75, TKvlKolSoort::ksGetal);
    FGridOmzet->Kolom(QStringLiteral("Behandelingen"), 125, TKvlKolSoort::ksBedrag);
    FGridOmzet->Kolom(QStringLiteral("Producten"), 100, TKvlKolSoort::ksBedrag);
    FGridOmzet->Kolom(QStringLiteral("Btw"), 90, TKvlKolSoort::ksBedrag);
    FGridOmzet->Kolom(QStringLiteral("Omzet"), 110, TKvlKolSoort::ksBedrag);
    FGridOmzet->Kolom(QString(), 100);
    // Column numbers start at 0, so this is the last column, the one without a caption. It takes
    // the spare width and the amounts keep theirs. LaadOmzet must give seven cells a row in this
    // order.
    FGridOmzet->ZetStrekKolom(6);

    FGridBtw = maak("cijfersbtw");
    FGridBtw->Kolom(QStringLiteral("Tarief"), 120);
    FGridBtw->Kolom(QStringLiteral("Omzet"), 120, TKvlKolSoort::ksBedrag);
    FGridBtw->Kolom(QStringLiteral("Regels"), 75, TKvlKolSoort::ksGetal);
    FGridBtw->Kolom(QStringLiteral("Btw"), 110, TKvlKolSoort::ksBedrag);
    FGridBtw->Kolom(QString(), 100);
    FGridBtw->ZetStrekKolom(4);

    FGridKosten = maak("cijferskosten");
    FGridKosten->Kolom(QStringLiteral("Kostensoort"), 260);
    FGridKosten->Kolom(QStringLiteral("Facturen"), 75, TKvlKolSoort::ksGetal);
    FGridKosten->Kolom(QStringLiteral("Excl. btw"), 110, TKvlKolSoort::ksBedrag);
    FGridKosten->Kolom(QStringLiteral("Btw"), 90, TKvlKolSoort::ksBedrag);
    FGridKosten->Kolom(QStringLiteral("Incl. btw"), 110, TKvlKolSoort::ksBedrag);
    FGridKosten->Kolom(QString(), 100);
    FGridKosten->ZetStrekKolom(5);

    FGridTerug = maak("cijfersterug");
    FGridTerug->Kolom(QStringLiteral("Klant"), 220);
    FGridTerug->Kolom(QStringLiteral("Laatste bezoek"), 100, TKvlKolSoort::ksDatum);
    FGridTerug->Kolom(QStringLiteral("Details"), 400);
    FGridTerug->ZetStrekKolom(2);
    // The row id is the client's id here, not a row number as in the other grids.
    FGridTerug->OnOpen = [this](int id) { OpenTerug(id); };

    // The revenue grid stays visible, as FSoort starts at csOmzet.
    for (auto* g : {FGridBtw, FGridKosten, FGridTerug})
        g->hide();
    VulPeriodeLijst();
}

// Rebuilds the list for the current kind together with FPeriodeIdx, which holds for each position
// the value behind it: a number of weeks for the returning clients, otherwise an index into
// FPerioden. The two must grow in step, so add entries through voegToe only.
void TFmxCijfers::VulPeriodeLijst()
{
    // Filling is no choice of the user: it must not load.
    const QSignalBlocker stil(FPeriodeLijst);
    FPeriodeLijst->clear();
    FPeriodeIdx.clear();
    // Stays at the first entry when no entry matches the stored choice.
    int kies = 0;
    auto voegToe = [this, &kies](const QString& tekst, int waarde, bool gekozen) {
        // The count before adding is the position the new entry will get.
        if (gekozen)
            kies = FPeriodeLijst->count();
        FPeriodeLijst->addItem(tekst);
        FPeriodeIdx.push_back(waarde);
    };
    // VAT and costs offer years and quarters, ten entries; revenue is shown by whole year and
    // offers just the two years.
    const bool kwartaal = FSoort == TCijferSoort::csBtw || FSoort == TCijferSoort::csKosten;
    if (FSoort == TCijferSoort::csTerugkomen) {
        for (int w : CijferWeken)
            voegToe(w == 0 ? QStringLiteral("Volgens het behandeladvies")
                           : QStringLiteral("Langer dan %1 weken niet geweest").arg(w),
                    w, w == FWeken);
    } else {
        const int gekozen = FPeriode[Idx(FSoort)];
        for (int i = 0; i < int(FPerioden.size()); ++i) {
            const QString& t = FPerioden[size_t(i)].Tekst;
            // Quarters are recognised by the start of their text, so this word must stay equal to
            // the one in MaakPerioden.
            const bool isKwartaal = t.startsWith(QStringLiteral("Kwartaal"));
            if (!kwartaal && isKwartaal)
                continue;
            // Stores i and not the position in the list, as the two differ once quarters are
            // skipped. A year reads "Heel 2024" among quarters and "Jaar 2024" without them.
            voegToe(isKwartaal ? t : (kwartaal ? QStringLiteral("Heel ") : QStringLiteral("Jaar ")) + t, i,
                    i == gekozen);
        }
    }
    FPeriodeLijst->setCurrentIndex(kies);
}

void TFmxCijfers::SoortGewijzigd()
{
    const int i = FSoortKeuze->currentIndex();
    if (i < 0 || i >= int(FSoorten.size()))
        return;
    // FSoort goes first, because both the period list and Laad read it. The filling is silent, so
    // Laad has to be called here.
    FSoort = FSoorten[size_t(i)];
    VulPeriodeLijst();
    Laad();
}

void TFmxCijfers::PeriodeGewijzigd()
{
    const int i = FPeriodeLijst->currentIndex();
    // A combo box without a selection gives -1.
    if (i < 0 || i >= int(FPeriodeIdx.size()))
        return;
    // Each kind keeps its own choice, so going back to a kind finds its period again.
    if (FSoort == TCijferSoort::csTerugkomen)
        FWeken = FPeriodeIdx[size_t(i)];
    else
        FPeriode[Idx(FSoort)] = FPeriodeIdx[size_t(i)];
    Laad();
}

// The reference points into FPerioden, which does not change after the constructor. The clamp
// needs a list that is not empty; MaakPerioden gives ten entries.
const TCijferPeriode& TFmxCijfers::HuidigePeriode() const
{
    const int i = std::clamp(FPeriode[Idx(FSoort)], 0, int(FPerioden.size()) - 1);
    return FPerioden[size_t(i)];
}

TKvlGrid* TFmxCijfers::HuidigGrid() const
{
    switch (FSoort) {
    case TCijferSoort::csOmzet: return FGridOmzet;
    case TCijferSoort::csBtw: return FGridBtw;
    case TCijferSoort::csKosten: return FGridKosten;
    case TCijferSoort::csTerugkomen: break;
    }
    return FGridTerug;
}

// The loaders catch nothing, so an exception from a server call passes through them to
// LaadRapportGrid.
void TFmxCijfers::Laad()
{
    LaadRapportGrid(HuidigGrid(), {FGridOmzet, FGridBtw, FGridKosten, FGridTerug}, Online(),
                    QStringLiteral("De cijfers zijn alleen met verbinding te bekijken."), [this] {
                        switch (FSoort) {
                        case TCijferSoort::csOmzet: LaadOmzet(); break;
                        case TCijferSoort::csBtw: LaadBtw(); break;
                        case TCijferSoort::csKosten: LaadKosten(); break;
                        case TCijferSoort::csTerugkomen: LaadTerugkomen(); break;
                        }
                    });
}

void TFmxCijfers::LaadOmzet()
{
    const int jaar = HuidigePeriode().Jaar;
    const auto maanden = TKantoorData::OmzetPerMaand(jaar);
    // The info line's call may fail too; ask it before anything is shown.
    const Currency open = TKantoorData::Debiteuren();
    const QDate vandaag = Klok::Vandaag();
    FGridOmzet->Leeg();
    int facturen = 0;
    Currency beh, prod, btw, totaal;
    int n = 0;
    for (const auto& m : maanden) {
        // The month number is counted from the position, so the server's list has to start at
        // January and skip no month.
        ++n;
        facturen += m.Facturen;
        beh += m.Behandelingen;
        prod += m.Producten;
        btw += m.Btw;
        totaal += m.Totaal;
        // Months still to come get no row: in May rows 6 to 12 are left out. The test stands after
        // the additions, so amounts in those months do count in the total.
        if (jaar == vandaag.year() && n > vandaag.month())
            continue;
        FGridOmzet->Rij(n, {MaandKort(m.Naam), QString::number(m.Facturen), EuroTekst(m.Behandelingen),
                            EuroTekst(m.Producten), EuroTekst(m.Btw), EuroTekst(m.Totaal), QString()});
    }
    FGridOmzet->Totaal({QStringLiteral("Jaar ") + QString::number(jaar), QString::number(facturen), EuroTekst(beh),
                        EuroTekst(prod), EuroTekst(btw), EuroTekst(totaal), QString()});
    FGridOmzet->Klaar();
    FGridOmzet->ZetInfo(QStringLiteral("Nog te ontvangen (alle openstaande facturen): ") + EuroTekst(open) +
                        QStringLiteral(".  Omzet zonder creditfacturen."));
}

void TFmxCijfers::LaadBtw()
{
    const TCijferPeriode& p = HuidigePeriode();
    // Both calls come before Leeg, so when one throws this method has not touched the grid yet.
    const auto tarieven = TKantoorData::BtwPerTarief(p.Van, p.Tot);
    const TBtwAangifteInfo aangifte = TKantoorData::BtwAangifte(p.Van, p.Tot);
    FGridBtw->Leeg();
    Currency grondslag, btw;
    int regels = 0;
    for (size_t i = 0; i < tarieven.size(); ++i) {
        const auto& t = tarieven[i];
        FGridBtw->Rij(int(i) + 1, {TariefTekst(t.Percentage), EuroTekst(t.Grondslag), QString::number(t.Regels),
                                   EuroTekst(t.Btw), QString()});
        grondslag += t.Grondslag;
        regels += t.Regels;
        btw += t.Btw;
    }
    // Without rates there is no total row; the info line says that there was no revenue, and still
    // shows the return.
    if (!tarieven.empty())
        FGridBtw->Totaal({QStringLiteral("Samen"), EuroTekst(grondslag), QString::number(regels), EuroTekst(btw),
                          QString()});
    FGridBtw->Klaar();
    QString info = DatumTekst(p.Van) + QStringLiteral(" t/m ") + DatumTekst(p.Tot) + u'.';
    if (tarieven.empty())
        info += QStringLiteral(" Geen omzet in deze periode.");
    FGridBtw->ZetInfo(info + AangifteTekst(aangifte));
}

void TFmxCijfers::LaadKosten()
{
    const TCijferPeriode& p = HuidigePeriode();
    const auto kosten = TKantoorData::Kosten(p.Van, p.Tot);
    FGridKosten->Leeg();
    Currency excl, btw, incl;
    int facturen = 0;
    for (size_t i = 0; i < kosten.size(); ++i) {
        const auto& k = kosten[i];
        // Costs without a type keep a row of their own, so that the rows add up to the total.
        FGridKosten->Rij(int(i) + 1, {k.Kostensoort.isEmpty() ? QStringLiteral("(geen soort)") : k.Kostensoort,
                                      QString::number(k.Facturen), EuroTekst(k.Excl), EuroTekst(k.Btw),
                                      EuroTekst(k.Incl), QString()});
        facturen += k.Facturen;
        excl += k.Excl;
        btw += k.Btw;
        incl += k.Incl;
    }
    if (!kosten.empty())
        FGridKosten->Totaal({QStringLiteral("Samen"), QString::number(facturen), EuroTekst(excl), EuroTekst(btw),
                             EuroTekst(incl), QString()});
    FGridKosten->Klaar();
    FGridKosten->ZetInfo(kosten.empty()
                             ? QStringLiteral("Geen geboekte kosten in deze periode.")
                             : DatumTekst(p.Van) + QStringLiteral(" t/m ") + DatumTekst(p.Tot) +
                                   QStringLiteral(". Alleen geboekte en betaalde inkoopfacturen; concepten tellen "
                                                  "niet mee."));
}

void TFmxCijfers::LaadTerugkomen()
{
    // Kept in a member because OpenTerug looks the clicked client up in it, without asking the
    // server again.
    FTerug = TKantoorData::Terugkomen(FWeken);
    FGridTerug->Leeg();
    // The details arrive as one text split by "; ". The grid puts them on one line with dots
    // between; OpenTerug gives each its own line.
    for (const auto& t : FTerug)
        FGridTerug->Rij(t.KlantId, {t.Naam, DatumTekst(t.LaatsteBezoek),
                                    QString(t.Details).replace(QStringLiteral("; "), QStringLiteral("  ·  "))});
    FGridTerug->Klaar();
    FGridTerug->ZetInfo(FTerug.empty()
                            ? QStringLiteral("Iedereen is op tijd geweest of heeft al een afspraak.")
                            : QStringLiteral("%1 klanten zonder afspraak. Een uitnodiging sturen kan met de "
                                             "bezoekversneller of een mailing (Marketing).")
                                  .arg(FTerug.size()));
}

void TFmxCijfers::OpenTerug(int id)
{
    const auto it = std::find_if(FTerug.begin(), FTerug.end(), [id](const TTerugkomInfo& t) { return t.KlantId == id; });
    // An id that is not in the last loaded list is ignored.
    if (it == FTerug.end())
        return;
    KvlMelding(it->Naam + QStringLiteral("\r\nLaatste bezoek: ") + DatumTekst(it->LaatsteBezoek) +
               QStringLiteral("\r\n") + QString(it->Details).replace(QStringLiteral("; "), QStringLiteral("\r\n")));
}
