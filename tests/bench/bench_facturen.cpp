// The invoices screen with 10,000 invoices against a bare QTableView on a
// plain model under a QSortFilterProxyModel: the fill (statuses, overdue
// days, the ten texts and the totals), one keystroke of the search (at
// 1,000, 10,000 and 100,000 invoices; one row, rows all over the list, and
// a sorted list), a sort on "Totaal" and painting one screenful with the
// status styles.

#include "BenchMeting.h"
#include "BenchOpzet.h"
#include "TestOmgeving.h"
#include "uClientSession.h"
#include "uFactuurLogica.h"
#include "uFmxFacturen.h"
#include "uFmxKassaHulp.h"
#include "uKlok.h"
#include "uKvlBouw.h"
#include "uKvlGrid.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QFont>
#include <QLineEdit>
#include <QSortFilterProxyModel>
#include <QHeaderView>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

constexpr int Facturen = 10000;

const QDate Vandaag(2026, 6, 10);

// Numbered "2026-" and as many digits as the count has: "2026-0" matches
// all but the last.
std::vector<TFactuurInfo> Lijst(int aantal = Facturen)
{
    static const char* const namen[] = {"Jansen", "de Vries", "Bakker", "Visser", "Smit", "Meijer"};
    const int cijfers = int(QString::number(aantal).size());
    std::vector<TFactuurInfo> uit;
    uit.reserve(size_t(aantal));
    for (int i = 1; i <= aantal; ++i) {
        TFactuurInfo f;
        f.Id = i;
        f.Nummer = QStringLiteral("2026-%1").arg(i, cijfers, 10, QLatin1Char('0'));
        f.Datum = Vandaag.addDays(-(i % 300)).startOfDay();
        if (i % 9)
            f.Vervaldatum = Vandaag.addDays(14 - i % 300).startOfDay();
        if (i % 13)
            f.KlantId = i, f.KlantNaam = QStringLiteral("Klant%1 ").arg(i) + QString::fromUtf8(namen[i % 6]);
        f.Status = i % 4 == 0 ? TFactuurStatus::fsBetaald : i % 17 == 0 ? TFactuurStatus::fsCredit : TFactuurStatus::fsOpen;
        f.Totaal = Currency::VanEenheden((i % 97 + 10) * 10000 + i % 100 * 100) * (f.Status == TFactuurStatus::fsCredit ? -1 : 1);
        f.Btw = Currency::VanEenheden(f.Totaal.Eenheden() * 21 / 121);
        f.Subtotaal = f.Totaal - f.Btw;
        if (i % 5 == 0)
            f.Opmerking = QStringLiteral("Afspraak aan huis");
        uit.push_back(std::move(f));
    }
    return uit;
}

// The bare side: ten texts per row and a background per status.
struct TKaleRij {
    QStringList Tekst;
    QString Status;
    double Totaal = 0; // what the bare proxy sorts "Totaal" on
    QString Zoek;      // what the bare proxy's search filters on
};

// The bare search's filter role.
constexpr int ZoekRol = Qt::UserRole + 1;

class TKaalModel : public QAbstractTableModel {
public:
    void Zet(std::vector<TKaleRij> r)
    {
        beginResetModel();
        FRijen = std::move(r);
        endResetModel();
    }
    // As the screen shows them: a tick box before the ten texts, the
    // numbers aligned right and the box in its own larger letter.
    void ZetZoalsScherm()
    {
        beginResetModel();
        FVink = 1;
        FVinkLetter.setPixelSize(15);
        endResetModel();
    }
    int rowCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : int(FRijen.size()); }
    int columnCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : 10 + FVink; }
    QVariant data(const QModelIndex& i, int rol) const override
    {
        const TKaleRij& r = FRijen[size_t(i.row())];
        const int kolom = i.column() - FVink;
        if (kolom < 0) {
            if (rol == Qt::DisplayRole)
                return QString(QChar(0x2610));
            if (rol == Qt::TextAlignmentRole)
                return int(Qt::AlignCenter);
            if (rol == Qt::FontRole)
                return FVinkLetter;
            return {};
        }
        if (rol == Qt::DisplayRole)
            return r.Tekst[kolom];
        if (rol == ZoekRol)
            return r.Zoek;
        if (rol == Qt::UserRole)
            return kolom == 5 ? QVariant(r.Totaal) : QVariant(r.Tekst[kolom]);
        if (rol == Qt::TextAlignmentRole && FVink)
            return int((kolom >= 3 && kolom <= 5) || kolom == 7 ? Qt::AlignRight | Qt::AlignVCenter
                                                                : Qt::AlignLeft | Qt::AlignVCenter);
        const TKvlCelOpmaak o = FactuurCelOpmaak(r.Status, r.Status == u"Credit", kolom);
        if (rol == Qt::BackgroundRole && o.Achtergrond)
            return QColor::fromRgba(o.Achtergrond);
        if (rol == Qt::ForegroundRole && o.Tekstkleur)
            return QColor::fromRgba(o.Tekstkleur);
        if (rol == Qt::FontRole && o.Vet) {
            QFont f;
            f.setBold(true);
            return f;
        }
        return {};
    }

private:
    std::vector<TKaleRij> FRijen;
    int FVink = 0;
    QFont FVinkLetter;
};

std::vector<TKaleRij> KaleRijen(const std::vector<TFactuurInfo>& lijst, const QString& zoek, QStringList& totaal)
{
    std::vector<TKaleRij> rijen;
    rijen.reserve(lijst.size());
    Currency sub, btw, tot;
    // The same match done plainly: every row's texts lower-cased as they
    // are compared.
    const QString z = zoek.trimmed().toLower();
    QString zBedrag = z;
    zBedrag.replace(u'.', u',');
    for (const TFactuurInfo& f : lijst) {
        if (!z.isEmpty() && !f.Nummer.toLower().contains(z) && !f.KlantNaam.toLower().contains(z)
            && !ZoekBedragTekst(f.Totaal).contains(zBedrag))
            continue;
        const QString status = FactuurStatusTekst(f);
        const int d = status == u"Vervallen" ? DagenTeLaat(f.Vervaldatum, Vandaag) : 0;
        rijen.push_back({{f.Nummer, DatumTekst(f.Datum), f.KlantNaam.isEmpty() ? QStringLiteral("(geen klant)") : f.KlantNaam,
                          EuroTekst(f.Subtotaal), EuroTekst(f.Btw), EuroTekst(f.Totaal), DatumTekst(f.Vervaldatum),
                          d > 0 ? QString::number(d) : QString(), status, f.Opmerking},
                         status, f.Totaal.NaarDouble(), QString()});
        sub = BedragSom(sub, f.Subtotaal);
        btw = BedragSom(btw, f.Btw);
        tot = BedragSom(tot, f.Totaal);
    }
    totaal = {QString(), QString(), FactuurAantalTekst(int(rijen.size())), EuroTekst(sub), EuroTekst(btw), EuroTekst(tot)};
    return rijen;
}

// The same match as one text per row for a fixed-string filter, lower-cased
// once: number, client and the total with a decimal comma and with a point
// (a point typed matches the comma). The line breaks keep a match within
// one of them: the field has one line.
void ZetZoekteksten(std::vector<TKaleRij>& rijen, const std::vector<TFactuurInfo>& lijst)
{
    for (size_t i = 0; i < rijen.size(); ++i) {
        const TFactuurInfo& f = lijst[i];
        QString bedrag = ZoekBedragTekst(f.Totaal);
        rijen[i].Zoek = f.Nummer.toLower() + u'\n' + f.KlantNaam.toLower() + u'\n' + bedrag + u'\n'
                        + bedrag.replace(u',', u'.');
    }
}

struct TOpzet {
    explicit TOpzet(int aantal = Facturen)
    {
        MaakSessieOp(QStringLiteral("http://127.0.0.1:9"), map.path());
        ouder = ToonVorm(vorm, 1150, 860);
        scherm = std::make_unique<TFmxFacturen>(nullptr, &vorm, ouder);
        proxy.setSourceModel(&model);
        proxy.setFilterKeyColumn(-1);
        proxy.setSortRole(Qt::UserRole);
        ToonTabel(kaal, &proxy, 1150, 760);
        lijst = Lijst(aantal);
        QApplication::processEvents();
    }
    ~TOpzet()
    {
        scherm.reset();
        TClientSession::Release();
        TClientSession::ZetOmgeving({});
    }
    TVasteKlok klok{QDateTime(Vandaag, QTime(11, 0))};
    QTemporaryDir map;
    QWidget vorm;
    QWidget* ouder = nullptr;
    std::unique_ptr<TFmxFacturen> scherm;
    TKaalModel model;
    QSortFilterProxyModel proxy;
    QTableView kaal;
    std::vector<TFactuurInfo> lijst;
    QStringList totaal;
};

bool Klaar()
{
    QApplication::processEvents();
    return true;
}

// Two fills in turns so that each step replaces a full list.
void Vullen(benchmark::State& state, bool meetEigen)
{
    TOpzet o;
    const std::vector<TFactuurInfo> min1(o.lijst.begin() + 1, o.lijst.end());
    bool eigenVol = false, kaalVol = false;
    BeurtOmBeurt(state, meetEigen,
                 [&] {
                     eigenVol = !eigenVol;
                     o.scherm->ToonLijst(eigenVol ? o.lijst : min1);
                     return Klaar() && o.scherm->FGrid->Aantal() == (eigenVol ? Facturen : Facturen - 1);
                 },
                 [&] {
                     kaalVol = !kaalVol;
                     o.model.Zet(KaleRijen(kaalVol ? o.lijst : min1, QString(), o.totaal));
                     return Klaar() && o.model.rowCount() == (kaalVol ? Facturen : Facturen - 1);
                 });
}

// One key: "2026-0" typed after "2026-", then taken back, in turns (all
// but one and all hits): the rows stay, each step filters them all. The
// bare side is the plain Qt way: its rows kept, a key in a plain QLineEdit
// only sets the proxy's fixed string on a filter role holding the same
// match; it has no totals row to update. Spread: "j" typed into an empty
// field and taken back (Jansen, Meijer): a third of the invoices show
// and the rows hidden and brought back lie in runs all over the list.
// Sorted: the one key with both lists sorted on "Totaal".
enum class TZoekGeval { Nummer, Verspreid, Gesorteerd };

void Zoeken(benchmark::State& state, bool meetEigen, TZoekGeval geval)
{
    const bool verspreid = geval == TZoekGeval::Verspreid;
    const int n = int(state.range(0));
    TOpzet o(n);
    o.scherm->ToonLijst(o.lijst);
    const QString begin = verspreid ? QString() : QStringLiteral("2026-");
    const Qt::Key toets = verspreid ? Qt::Key_J : Qt::Key_0;
    int treffers = 0;
    for (const TFactuurInfo& f : o.lijst)
        treffers += verspreid ? f.KlantNaam.contains(u'j', Qt::CaseInsensitive) : f.Nummer.startsWith(u"2026-0");
    QTest::keyClicks(o.scherm->FZoek, begin);
    std::vector<TKaleRij> rijen = KaleRijen(o.lijst, QString(), o.totaal);
    ZetZoekteksten(rijen, o.lijst);
    o.model.Zet(std::move(rijen));
    o.proxy.setFilterRole(ZoekRol);
    o.proxy.setFilterKeyColumn(0);
    // The plain field: each change of its text sets the proxy's filter.
    QLineEdit kaalZoek;
    QObject::connect(&kaalZoek, &QLineEdit::textChanged, &o.proxy,
                     [&](const QString& t) { o.proxy.setFilterFixedString(t.trimmed().toLower()); });
    kaalZoek.resize(o.scherm->FZoek->size());
    kaalZoek.show();
    QTest::keyClicks(&kaalZoek, begin);
    if (geval == TZoekGeval::Gesorteerd) {
        o.scherm->FGrid->Grid()->sortByColumn(5 + o.scherm->FGrid->Off(), Qt::AscendingOrder);
        o.kaal.sortByColumn(5, Qt::AscendingOrder);
    }
    Klaar();
    const QSortFilterProxyModel* eigen = o.scherm->FGrid->Proxy();
    bool eigenLang = false, kaalLang = false;
    BeurtOmBeurt(state, meetEigen,
                 [&] {
                     eigenLang = !eigenLang;
                     QTest::keyClick(o.scherm->FZoek, eigenLang ? toets : Qt::Key_Backspace);
                     return Klaar() && eigen->rowCount() == (eigenLang ? treffers : n);
                 },
                 [&] {
                     kaalLang = !kaalLang;
                     QTest::keyClick(&kaalZoek, kaalLang ? toets : Qt::Key_Backspace);
                     return Klaar() && o.proxy.rowCount() == (kaalLang ? treffers : n);
                 });
}

// A click on the "Totaal" header, up and down in turns.
void Sorteren(benchmark::State& state, bool meetEigen)
{
    TOpzet o;
    o.scherm->ToonLijst(o.lijst);
    o.model.Zet(KaleRijen(o.lijst, QString(), o.totaal));
    Klaar();
    const int kolom = 5 + o.scherm->FGrid->Off();
    int eigenBeurt = 0, kaalBeurt = 0;
    BeurtOmBeurt(state, meetEigen,
                 [&] {
                     o.scherm->FGrid->Grid()->sortByColumn(kolom, eigenBeurt++ % 2 ? Qt::DescendingOrder : Qt::AscendingOrder);
                     return Klaar();
                 },
                 [&] {
                     o.kaal.sortByColumn(5, kaalBeurt++ % 2 ? Qt::DescendingOrder : Qt::AscendingOrder);
                     return Klaar();
                 });
}

// One screenful painted, with the status styles asked per cell.
void Tekenen(benchmark::State& state, bool meetEigen)
{
    TOpzet o;
    o.scherm->ToonLijst(o.lijst);
    o.model.Zet(KaleRijen(o.lijst, QString(), o.totaal));
    o.model.ZetZoalsScherm();
    // The same screenful on both sides: the screen's letter, row height,
    // column widths and visible area, one line per cell.
    QTableView* scherm = o.scherm->FGrid->Grid();
    o.kaal.setFont(scherm->font());
    o.kaal.setWordWrap(false);
    o.kaal.verticalHeader()->hide();
    o.kaal.verticalHeader()->setDefaultSectionSize(scherm->verticalHeader()->defaultSectionSize());
    for (int k = 0; k < o.model.columnCount(); ++k)
        o.kaal.setColumnWidth(k, scherm->columnWidth(k));
    Klaar();
    o.kaal.resize(o.kaal.size() + scherm->viewport()->size() - o.kaal.viewport()->size());
    Klaar();
    QWidget* eigen = scherm->viewport();
    QWidget* kaal = o.kaal.viewport();
    if (kaal->size() != eigen->size() || o.kaal.rowAt(kaal->height() - 1) != scherm->rowAt(eigen->height() - 1)) {
        state.SkipWithError("niet hetzelfde scherm");
        return;
    }
    BeurtOmBeurt(state, meetEigen,
                 [&] {
                     eigen->repaint();
                     return true;
                 },
                 [&] {
                     kaal->repaint();
                     return true;
                 });
}

const bool Geregistreerd = [] {
    RegistreerBeide("Facturen_Vullen", Vullen, 1.2);
    // The search grows with the list: the same pair at three sizes, the
    // aim at the two large ones.
    for (const TZoekGeval geval : {TZoekGeval::Nummer, TZoekGeval::Verspreid, TZoekGeval::Gesorteerd}) {
        const bool verspreid = geval == TZoekGeval::Verspreid;
        const std::string naam = verspreid ? "BM_Facturen_ZoekenVerspreid"
                                           : geval == TZoekGeval::Gesorteerd ? "BM_Facturen_ZoekenGesorteerd"
                                                                             : "BM_Facturen_Zoeken";
        for (const bool meetEigen : {false, true}) {
            const std::string kant = naam + (meetEigen ? "_Eigen" : "_Kaal");
            auto* b = benchmark::RegisterBenchmark(kant.c_str(), Zoeken, meetEigen, geval)
                          ->Unit(benchmark::kMillisecond)
                          ->UseManualTime()
                          ->Arg(1000)
                          ->Arg(10000);
            if (!verspreid) {
                b->Arg(100000);
                continue;
            }
            // The bare refilter takes seconds a key at 100,000 here, and each
            // iteration runs both sides: one key typed and taken back.
            benchmark::RegisterBenchmark(kant.c_str(), Zoeken, meetEigen, geval)
                ->Unit(benchmark::kMillisecond)
                ->UseManualTime()
                ->Arg(100000)
                ->Iterations(2);
        }
    }
    RegistreerPaar("BM_Facturen_Zoeken_Eigen/1000", "BM_Facturen_Zoeken_Kaal/1000", 0);
    RegistreerPaar("BM_Facturen_Zoeken_Eigen/10000", "BM_Facturen_Zoeken_Kaal/10000", 1.2);
    RegistreerPaar("BM_Facturen_Zoeken_Eigen/100000", "BM_Facturen_Zoeken_Kaal/100000", 1.2);
    RegistreerPaar("BM_Facturen_ZoekenVerspreid_Eigen/1000", "BM_Facturen_ZoekenVerspreid_Kaal/1000", 0);
    RegistreerPaar("BM_Facturen_ZoekenVerspreid_Eigen/10000", "BM_Facturen_ZoekenVerspreid_Kaal/10000", 1.2);
    RegistreerPaar("BM_Facturen_ZoekenVerspreid_Eigen/100000", "BM_Facturen_ZoekenVerspreid_Kaal/100000", 1.2);
    RegistreerPaar("BM_Facturen_ZoekenGesorteerd_Eigen/1000", "BM_Facturen_ZoekenGesorteerd_Kaal/1000", 0);
    RegistreerPaar("BM_Facturen_ZoekenGesorteerd_Eigen/10000", "BM_Facturen_ZoekenGesorteerd_Kaal/10000", 1.2);
    RegistreerPaar("BM_Facturen_ZoekenGesorteerd_Eigen/100000", "BM_Facturen_ZoekenGesorteerd_Kaal/100000", 1.2);
    RegistreerBeide("Facturen_Sorteren", Sorteren, 1.2);
    // One screenful takes a few milliseconds: many of them per repetition
    // keep a busy moment of the machine from deciding the median.
    RegistreerBeide("Facturen_Tekenen", Tekenen, 1.2, benchmark::kMillisecond, 150);
    return true;
}();

} // namespace
