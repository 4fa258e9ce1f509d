/*
 * Shows one day's payments with their totals, compares the typed cash count with the expected
 * cash, and stores the closing of the day. A change of day, by the date field or by ZetDag, leads
 * to Laad, which fills the grid, FTotalen and the closing fields and ends in Herbereken. Typing in
 * the two amount fields runs Herbereken again on the same totals. AfsluitTik relies on what Laad
 * left behind: FGelezen must be true and FAfgesloten false before a closing is posted, and Laad
 * runs again afterwards.
 */
#include "uFmxKasboek.h"

#include "uClientSession.h"
#include "uEntities.h"
#include "uFmxKassaHulp.h"
#include "uFout.h"
#include "uGebruikersTekst.h"
#include "uUitkomst.h"
#include "uKlok.h"
#include "uKvlGrid.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

namespace {

constexpr TAlphaColor Rood = 0xFFC00000;
constexpr TAlphaColor Groen = 0xFF008000;

} // namespace

// Cash is kept apart because it alone feeds the expected drawer amount. A known method that is
// neither cash nor card lands in Overig. Laad still lists a payment with an unknown method, so the
// total row can then differ from the sum of the rows above it.
void TKasTotalen::Tel(TBetaalwijze wijze, Currency bedrag)
{
    // A method this client does not know belongs to no total.
    if (kvl::EnumNaam(wijze).isEmpty())
        return;
    if (wijze == TBetaalwijze::bwContant)
        Contant = BedragSom(Contant, bedrag);
    else if (wijze == TBetaalwijze::bwPin)
        Pin = BedragSom(Pin, bedrag);
    else
        Overig = BedragSom(Overig, bedrag);
}

Currency TKasTotalen::Som() const
{
    return BedragSom(BedragSom(Contant, Pin), Overig);
}

// An opening balance of 100.00 and 250.50 in cash give 350.50. The typed amount is rounded before
// the addition, exactly as AfsluitTik rounds it for BeginKas, so the stored opening balance and
// expected cash agree.
Currency KasVerwacht(const QString& beginKas, Currency contant)
{
    return BedragSom(RondBedrag(LeesBedrag(beginKas, 0)), contant);
}

// A negative result means too little in the drawer: 340.00 counted against 350.50 expected gives
// -10.50. An empty count reads as 0, so until something is typed the whole expected amount shows
// as the difference.
Currency KasVerschil(const QString& geteld, Currency verwacht)
{
    return BedragSom(RondBedrag(LeesBedrag(geteld, 0)), -verwacht);
}

// Besides the queries, this text is the key under which FAfsluiting tracks a closing, so it must
// stay unique per day.
QString IsoDag(const QDate& dag)
{
    return dag.toString(QStringLiteral("yyyy-MM-dd"));
}

QString LangeDagTekst(const QDate& dag)
{
    return QLocale(QLocale::Dutch, QLocale::Netherlands).toString(dag, QStringLiteral("dddd d MMMM yyyy"));
}

// ---- screen ----

TFmxKasboek::TFmxKasboek(QObject* eigenaar, QWidget* vorm, QWidget* ouder) : TFmxScherm(eigenaar, vorm, ouder)
{
    FLayout = KvlVulVlak(ouder);
    // The parent widget may delete the layout first. This guarded pointer then becomes null, while
    // FLayout would dangle.
    FLayoutWacht = FLayout;

    // 1. the day
    auto* balk = new TKvlFilterBalk(FLayout);
    // FStil is set while ZetDag changes the date itself, so that one change of day does not load
    // twice.
    FDag = balk->Datum(QStringLiteral("Dag"), Klok::Vandaag(), 120, [this] {
        if (!FStil)
            Laad();
    });
    FVorige = balk->Knop(QStringLiteral("\u25C0"), 34, [this] { ZetDag(Dag().addDays(-1)); });
    FVolgende = balk->Knop(QStringLiteral("\u25B6"), 34, [this] { ZetDag(Dag().addDays(1)); });
    // Read as words, not as arrows.
    FVorige->setAccessibleName(QStringLiteral("Vorige dag"));
    FVolgende->setAccessibleName(QStringLiteral("Volgende dag"));
    FVandaag = balk->Knop(QStringLiteral("Vandaag"), 75, [this] { ZetDag(Klok::Vandaag()); });
    // Right to left: "Excel..." at the far end.
    balk->Knop(QStringLiteral("Excel..."), 75, [this] { ExcelTik(); }, true);
    balk->Knop(QStringLiteral("Afdrukken"), 85, [this] { DrukAfTik(); }, true);

    // 2. totals and the count
    auto* paneel = new TKvlVlak(FLayout);
    paneel->ZetVulling(0xFFF7F7F7);
    KvlDock(paneel, KvlUitlijn::Rechts, {}, 340);
    KvlDock(new TKvlLijn(paneel, TKvlLijn::Soort::Links, 0xFFD0D0D0), KvlUitlijn::Inhoud);
    KvlZetOpvulling(paneel, QMargins(16, 12, 16, 12));
    const auto tekst = [paneel](const QString& s, qreal grootte, bool vet, int boven) {
        auto* l = new TKvlLabel(paneel, s);
        l->ZetLetter(grootte, vet);
        l->ZetKleur(Thema().Tekst);
        l->setWordWrap(true);
        KvlDock(l, KvlUitlijn::Boven, QMargins(0, boven, 0, 0));
        KvlZetAutoHoogte(l, true);
        return l;
    };
    const auto veld = [paneel, &tekst](const QString& kop) {
        TKvlLabel* l = tekst(kop, 13, false, 10);
        auto* e = new QLineEdit(paneel);
        KvlLabelVoor(l, e);
        KvlDock(e, KvlUitlijn::Boven, QMargins(0, 2, 0, 0), -1, 30);
        return e;
    };
    tekst(QStringLiteral("Ontvangen op deze dag"), 15, true, 0);
    FLblContant = tekst(QString(), 13, false, 4);
    FLblPin = tekst(QString(), 13, false, 2);
    FLblOverig = tekst(QString(), 13, false, 2);
    tekst(QStringLiteral("Kastelling"), 15, true, 18);
    FBeginKas = veld(QStringLiteral("Beginkas (\u20AC)"));
    FGeteld = veld(QStringLiteral("Geteld in kas (\u20AC)"));
    KvlZetGetal(FBeginKas, TKvlGetal::Bedrag);
    KvlZetGetal(FGeteld, TKvlGetal::Bedrag);
    FLblVerwacht = tekst(QString(), 13, false, 10);
    FLblVerschil = tekst(QString(), 15, true, 4);
    FOpmerking = veld(QStringLiteral("Opmerking"));
    FAfsluiten = new QPushButton(QStringLiteral("Dag afsluiten"), paneel);
    KvlDock(FAfsluiten, KvlUitlijn::Boven, QMargins(0, 14, 0, 0), -1, 34);
    connect(FAfsluiten, &QPushButton::clicked, this, [this] { AfsluitTik(); });
    FLblStatus = new TKvlLabel(paneel);
    FLblStatus->ZetLetter(12);
    FLblStatus->ZetKleur(Thema().TekstZacht);
    FLblStatus->setWordWrap(true);
    FLblStatus->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    KvlDock(FLblStatus, KvlUitlijn::Boven, QMargins(0, 10, 0, 0), -1, 70);
    // These signals also come when Laad fills the fields by code, so the labels already follow
    // during a load.
    connect(FBeginKas, &QLineEdit::textChanged, this, [this] { Herbereken(); });
    connect(FGeteld, &QLineEdit::textChanged, this, [this] { Herbereken(); });

    // 3. the payments
    FGrid = new TKvlGrid(FLayout, QStringLiteral("kasboek"));
    FGrid->Kolom(QStringLiteral("Tijd"), 60, TKvlKolSoort::ksTekst);
    FGrid->Kolom(QStringLiteral("Factuur"), 120, TKvlKolSoort::ksTekst);
    FGrid->Kolom(QStringLiteral("Betaalwijze"), 130, TKvlKolSoort::ksTekst);
    FGrid->Kolom(QStringLiteral("Bedrag"), 100, TKvlKolSoort::ksBedrag);
    FGrid->ZetStrekKolom(2);

    // Gives the two result labels a text before the first load; with empty fields and no totals
    // both amounts are zero.
    Herbereken();
}

TFmxKasboek::~TFmxKasboek()
{
    // Takes the controls along, whose handlers capture this object. If the layout is already gone,
    // the pointer is null and the delete does nothing.
    delete FLayoutWacht.data();
}

QDate TFmxKasboek::Dag() const
{
    return FDag->date();
}

// Loads exactly once, also when the date is the one already shown: the date field would report no
// change then, so the load cannot be left to its signal.
void TFmxKasboek::ZetDag(const QDate& dag)
{
    FStil = true;
    FDag->setDate(dag);
    FStil = false;
    Laad();
}

void TFmxKasboek::Laad()
{
    if (!Online())
        return;
    const QDate d = Dag();
    FTotalen = {};
    FGrid->Leeg();
    TXDataClient& client = TClientSession::Instance().Client();
    bool betalingenGelezen = false;
    try {
        // The upper bound is the next day, exclusive, so every time on the day counts: for 1 March
        // 2024 from 2024-03-01 up to but not including 2024-03-02. Factuur is expanded because its
        // number is shown in the row.
        const auto lijst = client.List<TBetaling>(
            QStringLiteral("$filter=Datum ge %1 and Datum lt %2&$orderby=Datum&$expand=Factuur")
                .arg(IsoDag(d), IsoDag(d.addDays(1))));
        for (const TBetaling& b : lijst) {
            FGrid->Rij(b.Id, {b.Datum.toString(QStringLiteral("HH:mm")), b.Factuur ? b.Factuur->Nummer : QString(),
                              BetaalwijzeTekst(b.Wijze),
                              BedragTekst(b.Bedrag)});
            FTotalen.Tel(b.Wijze, b.Bedrag);
        }
        betalingenGelezen = true;
    } catch (const std::exception& e) {
        // The load goes on after this message, but betalingenGelezen stays false and that keeps
        // the day from being closed on incomplete totals.
        KvlMelding(QStringLiteral("Betalingen ophalen mislukt: ") + GebruikersTekst(e));
    }
    FGrid->Totaal({QString(), QStringLiteral("Totaal"), QString(), BedragTekst(FTotalen.Som())});
    FGrid->Klaar();
    FGrid->ZetInfo(QStringLiteral("Betalingen van ") + LangeDagTekst(d));
    FLblContant->setText(QStringLiteral("Contant ontvangen: ") + EuroTekst(FTotalen.Contant));
    FLblPin->setText(QStringLiteral("Pin: ") + EuroTekst(FTotalen.Pin));
    FLblOverig->setText(QStringLiteral("Overig (bank, online e.d.): ") + EuroTekst(FTotalen.Overig));

    // What belonged to the day shown before is dropped first, including a count or remark typed
    // but not stored.
    FAfgesloten = false;
    FLblStatus->clear();
    FGeteld->clear();
    FOpmerking->clear();
    bool dagGelezen = false;
    try {
        const auto dag = client.List<TKasAfsluiting>(QStringLiteral("$filter=Datum eq %1").arg(IsoDag(d)));
        // Set before the earlier closing is looked up. That lookup only proposes an opening
        // balance, so its failure does not block the closing.
        dagGelezen = true;
        if (!dag.empty()) {
            const TKasAfsluiting& a = dag.front();
            FAfgesloten = true;
            FBeginKas->setText(BedragTekst(a.BeginKas));
            FGeteld->setText(BedragTekst(a.GeteldKas));
            FOpmerking->setText(a.Opmerking.value_or(QString()));
            FLblStatus->setText(QStringLiteral("Deze dag is afgesloten door ") + a.AfgeslotenDoor +
                                QStringLiteral(": verwacht ") + EuroTekst(a.VerwachtKas) + QStringLiteral(", geteld ") +
                                EuroTekst(a.GeteldKas) + QStringLiteral(", verschil ") + EuroTekst(a.Verschil) +
                                QStringLiteral("."));
        } else {
            FBeginKas->clear();
            // Takes the latest closing before this day, however long ago: when Friday was the last
            // day closed, Monday starts from Friday's count. The counted cash is carried over, not
            // the expected cash.
            const auto vorige = client.List<TKasAfsluiting>(
                QStringLiteral("$filter=Datum lt %1&$orderby=Datum desc&$top=1").arg(IsoDag(d)));
            if (!vorige.empty()) {
                FBeginKas->setText(BedragTekst(vorige.front().GeteldKas));
                FLblStatus->setText(QStringLiteral("Beginkas voorgesteld uit de afsluiting van ") +
                                    DatumTekst(vorige.front().Datum) + QStringLiteral("."));
            }
        }
    } catch (const std::exception&) {
        // The day then counts as open, but may not be closed: what it
        // would store was not all read.
    }
    FGelezen = betalingenGelezen && dagGelezen;
    FAfsluiten->setEnabled(!FAfgesloten && FGelezen);
    for (QLineEdit* e : {FBeginKas, FGeteld, FOpmerking})
        e->setReadOnly(FAfgesloten);
    // Needed although the fields have their own signals: a field whose text stayed the same
    // reports nothing, while FTotalen may have changed.
    Herbereken();
}

Currency TFmxKasboek::Verwacht() const
{
    return KasVerwacht(FBeginKas->text(), FTotalen.Contant);
}

void TFmxKasboek::Herbereken()
{
    const Currency verwacht = Verwacht();
    const Currency verschil = KasVerschil(FGeteld->text(), verwacht);
    FLblVerwacht->setText(QStringLiteral("Verwacht in kas: ") + EuroTekst(verwacht));
    FLblVerschil->setText(QStringLiteral("Verschil: ") + EuroTekst(verschil));
    // Only an exact zero is green; a surplus is as red as a shortage.
    FLblVerschil->ZetKleur(verschil == Currency() ? Groen : Rood);
}

void TFmxKasboek::AfsluitTik()
{
    if (FAfgesloten || !FGelezen)
        return;
    if (!Online()) {
        KvlMelding(QStringLiteral("Afsluiten kan alleen met verbinding."));
        return;
    }
    // An empty field would otherwise read as 0 and be stored as a drawer counted empty.
    if (FGeteld->text().trimmed().isEmpty()) {
        KvlMelding(QStringLiteral("Vul eerst in wat er geteld is in de kas."));
        return;
    }
    // A count that cannot be meant is not closed with.
    if (!KvlGetalGoed(FBeginKas) || !KvlGetalGoed(FGeteld))
        return;
    // The day is fixed here and compared again in the answer, because the question names this day
    // and the screen may have moved on by then.
    const QDate d = Dag();
    QPointer<TFmxKasboek> zelf(this);
    KvlVraag(QStringLiteral("De dag ") + DatumTekst(d) + QStringLiteral(" afsluiten? Daarna kan de ") +
                 QStringLiteral("kastelling niet meer gewijzigd worden."),
             [zelf, d] {
                 // Only for the day that was asked about, as it was loaded.
                 if (!zelf || zelf->Dag() != d || zelf->FAfgesloten || !zelf->FGelezen)
                     return;
                 TKasAfsluiting a;
                 a.Datum = d;
                 // The fields are read when the question is answered, not when it was asked, and
                 // with the same rounding that Verwacht uses.
                 a.BeginKas = RondBedrag(LeesBedrag(zelf->FBeginKas->text(), 0));
                 a.ContantOntvangen = zelf->FTotalen.Contant;
                 a.VerwachtKas = zelf->Verwacht();
                 a.GeteldKas = RondBedrag(LeesBedrag(zelf->FGeteld->text(), 0));
                 a.Verschil = BedragSom(a.GeteldKas, -a.VerwachtKas);
                 const QString opmerking = zelf->FOpmerking->text().trimmed();
                 // A blank remark leaves the optional value unset rather than storing an empty
                 // text.
                 if (!opmerking.isEmpty())
                     a.Opmerking = opmerking;
                 a.AfgeslotenDoor = TClientSession::Instance().VolledigeNaam();
                 try {
                     // A day has one closing: after a lost answer, the day's
                     // closing on the server tells whether this one is it.
                     zelf->FAfsluiting.Voer(
                         IsoDag(d), [&a] { TClientSession::Instance().Client().Post(a); },
                         [d] {
                             // True once the server holds a closing for this day.
                             return !TClientSession::Instance()
                                         .Client()
                                         .List<TKasAfsluiting>(QStringLiteral("$filter=Datum eq %1").arg(IsoDag(d)))
                                         .empty();
                         });
                     KvlMelding(QStringLiteral("Dag afgesloten. Verschil: ") + EuroTekst(a.Verschil));
                 } catch (const std::exception& e) {
                     KvlMelding(QStringLiteral("Afsluiten mislukt (dag mogelijk al afgesloten): ") + GebruikersTekst(e));
                 }
                 // Reloads after a failure as well: if the day turns out to be closed, its stored
                 // figures appear and the fields lock.
                 if (zelf)
                     zelf->Laad();
             });
}

// Joins the label texts themselves, so the printed subtitle shows the same figures as the screen.
QString TFmxKasboek::Ondertitel() const
{
    return QStringList{FLblContant->text(), FLblPin->text(), FLblOverig->text(), FLblVerwacht->text(),
                       FLblVerschil->text()}
        .join(QStringLiteral("   \u00B7   "));
}

void TFmxKasboek::DrukAfTik()
{
    try {
        FGrid->DrukAf(Vorm(), QStringLiteral("Kasboek ") + DatumTekst(Dag()), Ondertitel());
    } catch (const std::exception& e) {
        KvlMelding(QStringLiteral("Afdrukken mislukt: ") + GebruikersTekst(e));
    }
}

// Uses the ISO day in the title, where printing uses DatumTekst, and passes no subtitle with the
// totals.
void TFmxKasboek::ExcelTik()
{
    try {
        FGrid->NaarExcel(QStringLiteral("Kasboek ") + IsoDag(Dag()));
    } catch (const std::exception& e) {
        KvlMelding(QStringLiteral("Exporteren mislukt: ") + GebruikersTekst(e));
    }
}
