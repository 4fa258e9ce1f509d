#include "uKvlGrid.h"
#include "uKvlDatumTypen.h"
#include "uKlok.h"

#include "uClientSession.h"
#include "uCsv.h"
#include "uIniBestand.h"
#include "uKvlCelTip.h"
#include "uKvlRapport.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFont>
#include <QStyleOption>
#include <QCheckBox>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QFontMetrics>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

const QString Aan = QString(QChar(0x2611));
const QString Uit = QString(QChar(0x2610));
const int RijHoogte = 24;
const int FilterHoogte = 26;

std::vector<TKvlGrid*>& LevendeGrids()
{
    static std::vector<TKvlGrid*> lijst;
    return lijst;
}

QColor Kleur(TAlphaColor c)
{
    return QColor::fromRgba(c);
}

// Digits, "," and "-" only, read with a decimal comma.
bool LeesGetal(const QString& t, double& waarde)
{
    QString s;
    for (QChar c : t)
        if (c.isDigit() || c == QLatin1Char(',') || c == QLatin1Char('-'))
            s += c;
    s.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    waarde = s.toDouble(&ok);
    return ok && !s.isEmpty();
}

// A wall-clock value (in UTC, where no clock changes): a time the clock
// skips on the last Sunday of March still sorts between its neighbours.
bool LeesDatum(const QString& t, QDateTime& d)
{
    const QString s = t.trimmed();
    const qsizetype spatie = s.indexOf(u' ');
    const QString datumDeel = spatie < 0 ? s : s.left(spatie);
    QDate datum = QDate::fromString(datumDeel, QStringLiteral("dd-MM-yyyy"));
    if (!datum.isValid())
        datum = QDate::fromString(datumDeel, QStringLiteral("d-M-yyyy"));
    QTime tijd(0, 0);
    if (spatie >= 0) {
        const QString tijdDeel = s.mid(spatie + 1);
        tijd = QTime::fromString(tijdDeel, QStringLiteral("HH:mm:ss"));
        if (!tijd.isValid())
            tijd = QTime::fromString(tijdDeel, QStringLiteral("HH:mm"));
    }
    d = QDateTime(datum, tijd, Qt::UTC);
    return datum.isValid() && tijd.isValid();
}

template <typename T> int Cmp(bool okA, bool okB, T a, T b)
{
    if (okA && okB)
        return a < b ? -1 : b < a ? 1 : 0;
    if (okA == okB)
        return 0;
    return okA ? 1 : -1;
}

// Without the warning sign, trimmed, a..z as capitals: what text sorts on.
QString SchoneTekst(QString s)
{
    if (s.startsWith(QChar(0x26A0)))
        s.remove(0, 1);
    s = s.trimmed();
    for (QChar& c : s)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 32);
    return s;
}

QString CsvVeld(QString t, TKvlKolSoort soort)
{
    const QString euro = QString(QChar(0x20AC));
    if (t.startsWith(euro + QLatin1Char(' ')))
        t.remove(0, 2);
    else if (t.startsWith(QStringLiteral("-") + euro + QLatin1Char(' ')) || t.startsWith(euro + QStringLiteral(" -")))
        t = QLatin1Char('-') + t.mid(3);
    const bool getal = soort == TKvlKolSoort::ksGetal || soort == TKvlKolSoort::ksBedrag;
    return CsvVeilig(t, !getal);
}

// The grid lines' colour, otherwise the application's style. A style sheet
// on the view would give the same look, but under one every painted cell
// first looks up the sheet's rules.
class TGridStijl : public QProxyStyle {
public:
    TGridStijl() : QProxyStyle(QApplication::style()->name()) { setParent(qApp); }
    int styleHint(StyleHint hint, const QStyleOption* opt, const QWidget* w, QStyleHintReturn* terug) const override
    {
        if (hint == SH_Table_GridLineColor)
            return int(0xFFDCDCDC);
        return QProxyStyle::styleHint(hint, opt, w, terug);
    }
};

// The application's colours, every role of every group set, so that the
// colours of the parents (a window's own) do not reach the widget: as under
// a style sheet on its parent.
void ZetEigenPalet(QWidget* w)
{
    QPalette p = QApplication::palette(w);
    for (int g = 0; g < QPalette::NColorGroups; ++g)
        for (int r = 0; r < QPalette::NColorRoles; ++r) {
            const auto groep = QPalette::ColorGroup(g);
            const auto rol = QPalette::ColorRole(r);
            p.setBrush(groep, rol, p.brush(groep, rol));
        }
    w->setPalette(p);
}

// The rows' colours: white ground, dark text and the blue selection, the
// same whether the grid has the focus or is disabled. The header and the
// scroll bars keep the application's colours.
void ZetRijKleuren(QTableView* v)
{
    ZetEigenPalet(v->horizontalHeader());
    ZetEigenPalet(v->horizontalScrollBar());
    ZetEigenPalet(v->verticalScrollBar());
    QPalette p = v->palette();
    for (const auto groep : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        for (const auto rol : {QPalette::Base, QPalette::Window, QPalette::Button})
            p.setColor(groep, rol, Qt::white);
        for (const auto rol : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
            p.setColor(groep, rol, QColor(0x1E, 0x1E, 0x1E));
        p.setColor(groep, QPalette::Highlight, QColor(0x00, 0x78, 0xD7));
        p.setColor(groep, QPalette::HighlightedText, Qt::white);
    }
    v->setPalette(p);
    static TGridStijl* stijl = new TGridStijl;
    v->setStyle(stijl);
}

} // namespace

// The click sequence on a grid's rows: from a left press until the
// double-click interval after its release has passed, or until the release
// of the double-click. A refill asked for meanwhile that would move the
// pressed row waits until the sequence has ended: else the second click of
// a double-click lands on another row.
class TKvlGrid::TKlikReeks : public QObject {
public:
    TKlikReeks(TKvlGrid* grid) : QObject(grid), FGrid(grid)
    {
        FTimer.setSingleShot(true);
        QObject::connect(&FTimer, &QTimer::timeout, this, [this] {
            if (FNeer && (QGuiApplication::mouseButtons() & Qt::LeftButton))
                FTimer.start(QApplication::doubleClickInterval());
            else
                Einde();
        });
        FView = grid->Grid();
        FViewport = FView->viewport();
        FViewport->installEventFilter(this);
    }
    bool Bezig() const { return FBezig; }
    QPoint DrukPunt() const { return FDrukPunt; }
    bool Wacht() const { return FWacht; }
    void Houd() { FWacht = true; }
    void Laat() { FWacht = false, FKies = -1; }
    // The row to choose once the held refill is shown: 0 for none.
    void KiesStraks(int id) { FKies = id; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        const QEvent::Type t = e->type();
        // A key, or a press anywhere else (seen while the sequence runs):
        // the user is no longer double-clicking these rows.
        if (FBezig && o != FViewport && o->isWidgetType()
            && (t == QEvent::KeyPress || t == QEvent::MouseButtonPress || t == QEvent::MouseButtonDblClick)) {
            Einde();
            return QObject::eventFilter(o, e);
        }
        if (o != FViewport
            || (t != QEvent::MouseButtonPress && t != QEvent::MouseButtonDblClick && t != QEvent::MouseButtonRelease)
            || static_cast<QMouseEvent*>(e)->button() != Qt::LeftButton)
            return QObject::eventFilter(o, e);
        // a double-click on the tick column does nothing of its own
        if (t == QEvent::MouseButtonPress && FGrid->VinkKolom()
            && FView->columnAt(static_cast<QMouseEvent*>(e)->position().toPoint().x()) == 0)
            return QObject::eventFilter(o, e);
        if (t == QEvent::MouseButtonRelease) {
            FNeer = false;
            // after the double-click's release, once the view has handled it
            FTimer.start(FDubbel ? 0 : QApplication::doubleClickInterval());
        } else {
            FNeer = true;
            FDubbel = t == QEvent::MouseButtonDblClick;
            if (!FDubbel) {
                if (!FBezig)
                    qApp->installEventFilter(this);
                FBezig = true;
                FDrukPunt = static_cast<QMouseEvent*>(e)->position().toPoint();
            }
            // a release that never comes (a dialog took the mouse) ends it too
            FTimer.start(QApplication::doubleClickInterval());
        }
        return QObject::eventFilter(o, e);
    }

private:
    void Einde()
    {
        FTimer.stop();
        if (FBezig)
            qApp->removeEventFilter(this);
        FBezig = false;
        FDubbel = false;
        if (!FWacht)
            return;
        // What the user saw chosen is what the screen could read meanwhile;
        // it hears when the rows now shown change that.
        const int gezien = FGrid->GekozenId();
        const int kies = FKies;
        Laat();
        FGrid->Klaar();
        if (kies > 0)
            FGrid->Kies(kies);
        else if (kies == 0)
            FGrid->KiesGeen();
        const int nu = FGrid->GekozenId();
        if (nu == gezien || !FGrid->OnKies)
            return;
        // Told from the event loop: the end may come inside the application's
        // event filter, where a handler must not open a box or refill again.
        // Not when the grid went meanwhile, nor when another row was chosen.
        QTimer::singleShot(0, FGrid, [grid = FGrid, nu] {
            if (grid->GekozenId() == nu && grid->OnKies)
                grid->OnKies(nu);
        });
    }

    TKvlGrid* FGrid;
    QTableView* FView;
    QWidget* FViewport;
    QTimer FTimer;
    bool FBezig = false;
    bool FNeer = false;
    bool FDubbel = false;
    bool FWacht = false;
    int FKies = -1;
    QPoint FDrukPunt;
};

namespace {

// Whether showing the rows `ids`/`rijen` now would move the row at `p` of
// the view (sorted or filtered, a row's place follows its texts).
bool SchuiftRij(const QTableView* view, const TKvlGridModel* model, const TKvlGridProxy* proxy, QPoint p,
                const std::vector<int>& ids, const std::vector<QStringList>& rijen)
{
    const QModelIndex i = view->indexAt(p);
    if (!i.isValid())
        return false;
    const int oud = model->rowCount();
    const auto zelfde = [&](int r) { return model->Id(r) == ids[size_t(r)]; };
    if (proxy->sortColumn() >= 0 || proxy->HeeftFilter()) {
        if (int(ids.size()) != oud)
            return true;
        for (int r = 0; r < oud; ++r)
            if (!zelfde(r) || model->Waarden(r) != rijen[size_t(r)])
                return true;
        return false;
    }
    const int rij = i.row();
    if (rij >= int(ids.size()))
        return true;
    for (int r = 0; r <= rij; ++r)
        if (!zelfde(r))
            return true;
    // fewer rows can pull a scrolled list down
    return int(ids.size()) < oud && view->verticalScrollBar()->value() > 0;
}

} // namespace

TKvlSorteerSleutel KvlSorteerSleutel(TKvlKolSoort soort, const QString& t)
{
    TKvlSorteerSleutel k;
    switch (soort) {
    case TKvlKolSoort::ksGetal:
    case TKvlKolSoort::ksBedrag:
        k.Ok = LeesGetal(t, k.Getal);
        break;
    case TKvlKolSoort::ksDatum: {
        QDateTime d;
        k.Ok = LeesDatum(t, d);
        k.Tijd = k.Ok ? d.toMSecsSinceEpoch() : 0;
        break;
    }
    case TKvlKolSoort::ksTekst:
        k.Tekst = SchoneTekst(t);
        break;
    }
    return k;
}

int KvlVergelijk(TKvlKolSoort soort, const TKvlSorteerSleutel& a, const TKvlSorteerSleutel& b)
{
    switch (soort) {
    case TKvlKolSoort::ksGetal:
    case TKvlKolSoort::ksBedrag:
        return Cmp(a.Ok, b.Ok, a.Getal, b.Getal);
    case TKvlKolSoort::ksDatum:
        return Cmp(a.Ok, b.Ok, a.Tijd, b.Tijd);
    case TKvlKolSoort::ksTekst:
        break;
    }
    return a.Tekst.compare(b.Tekst);
}

int KvlVergelijk(TKvlKolSoort soort, const QString& a, const QString& b)
{
    return KvlVergelijk(soort, KvlSorteerSleutel(soort, a), KvlSorteerSleutel(soort, b));
}

// ---------- model ----------

TKvlGridModel::TKvlGridModel(TKvlGrid* grid, bool totaal, QObject* ouder)
    : QAbstractTableModel(ouder), FGrid(grid), FTotaal(totaal)
{
    for (int vet = 0; vet < 2; ++vet)
        for (int cursief = 0; cursief < 2; ++cursief) {
            QFont& f = FLetter[vet][cursief];
            f.setPixelSize(12);
            f.setBold(vet);
            f.setItalic(cursief);
        }
    FVinkLetter.setPixelSize(15);
}

int TKvlGridModel::rowCount(const QModelIndex& p) const
{
    return p.isValid() ? 0 : int(FRijen.size());
}

int TKvlGridModel::columnCount(const QModelIndex& p) const
{
    return p.isValid() ? 0 : FGrid->DataKolommen() + FGrid->Off();
}

QVariant TKvlGridModel::data(const QModelIndex& i, int rol) const
{
    if (!checkIndex(i, CheckIndexOption::IndexIsValid))
        return {};
    const int off = FGrid->Off();
    const int kolom = i.column() - off;
    const int id = FIds[size_t(i.row())];
    const bool vinkKolom = kolom < 0;
    switch (rol) {
    case Qt::DisplayRole:
        if (vinkKolom) {
            if (FTotaal || !FGrid->MagVinken(id))
                return QString();
            return FGrid->Gevinkt(id) ? Aan : Uit;
        }
        return kolom < FRijen[size_t(i.row())].size() ? FRijen[size_t(i.row())][kolom] : QString();
    case Qt::UserRole:
        return id;
    case Qt::TextAlignmentRole: {
        if (vinkKolom)
            return int(Qt::AlignCenter);
        const auto s = FGrid->Soort(i.column());
        if (s == TKvlKolSoort::ksGetal || s == TKvlKolSoort::ksBedrag)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    }
    case Qt::FontRole: {
        if (vinkKolom)
            return FVinkLetter;  // its cell in the totals row is empty
        if (FTotaal)
            return FLetter[1][0];
        if (FGrid->OnOpmaak && id > 0) {
            TKvlCelOpmaak o;
            FGrid->OnOpmaak(id, kolom, o);
            if (o.Vet || o.Cursief)
                return FLetter[o.Vet ? 1 : 0][o.Cursief ? 1 : 0];
        }
        // A plain cell has the view's own font: a font here would be
        // resolved against it again for every painted cell.
        return {};
    }
    case Qt::BackgroundRole:
    case Qt::ForegroundRole: {
        if (FTotaal || vinkKolom || !FGrid->OnOpmaak || id <= 0)
            return {};
        TKvlCelOpmaak o;
        FGrid->OnOpmaak(id, kolom, o);
        const TAlphaColor c = rol == Qt::BackgroundRole ? o.Achtergrond : o.Tekstkleur;
        if (c == 0)
            return {};
        return QBrush(Kleur(c));
    }
    default:
        return {};
    }
}

QVariant TKvlGridModel::headerData(int sectie, Qt::Orientation o, int rol) const
{
    if (o != Qt::Horizontal || sectie < 0 || sectie >= columnCount())
        return QAbstractTableModel::headerData(sectie, o, rol);
    const int kolom = sectie - FGrid->Off();
    if (rol == Qt::DisplayRole)
        return kolom < 0 ? QString() : FGrid->Koppen().value(kolom);
    if (rol == Qt::TextAlignmentRole && kolom >= 0) {
        const auto s = FGrid->Soort(sectie);
        if (s == TKvlKolSoort::ksGetal || s == TKvlKolSoort::ksBedrag)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    }
    return {};
}

Qt::ItemFlags TKvlGridModel::flags(const QModelIndex& i) const
{
    if (!i.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

bool TKvlGridModel::Zet(std::vector<QStringList> rijen, std::vector<int> ids)
{
    // Rows that stay (the same ids from the top and from the bottom) are
    // updated where they are and only the rows between are removed and
    // inserted: a reset would make the view forget its pressed row, and the
    // second click of a double-click whose first click refilled the grid
    // would count as a new single click.
    const size_t oud = FIds.size();
    const size_t nieuw = ids.size();
    size_t voor = 0;
    while (voor < oud && voor < nieuw && FIds[voor] == ids[voor])
        ++voor;
    size_t na = 0;
    while (na < oud - voor && na < nieuw - voor && FIds[oud - 1 - na] == ids[nieuw - 1 - na])
        ++na;
    // Outside a click sequence, where most rows change a reset is cheaper
    // than removing and inserting them.
    const size_t tussen = std::max(oud, nieuw) - voor - na;
    if (voor + na == 0 || (tussen > voor + na && !(FGrid && FGrid->KlikLoopt()))) {
        beginResetModel();
        FRijen = std::move(rijen);
        FIds = std::move(ids);
        endResetModel();
        return true;
    }
    const int kolommen = columnCount();
    // The kept rows show their old texts until the rows between are done.
    const auto midden = std::ptrdiff_t(voor);
    if (oud - na > voor) {
        beginRemoveRows({}, int(voor), int(oud - na - 1));
        FRijen.erase(FRijen.begin() + midden, FRijen.begin() + std::ptrdiff_t(oud - na));
        FIds.erase(FIds.begin() + midden, FIds.begin() + std::ptrdiff_t(oud - na));
        endRemoveRows();
    }
    if (nieuw - na > voor) {
        beginInsertRows({}, int(voor), int(nieuw - na - 1));
        FRijen.insert(FRijen.begin() + midden, rijen.begin() + midden, rijen.begin() + std::ptrdiff_t(nieuw - na));
        FIds.insert(FIds.begin() + midden, ids.begin() + midden, ids.begin() + std::ptrdiff_t(nieuw - na));
        endInsertRows();
    }
    FRijen = std::move(rijen);
    FIds = std::move(ids);
    // Kept rows may differ in text, and in look through the grid's style callback.
    if (kolommen > 0 && voor > 0)
        emit dataChanged(index(0, 0), index(int(voor) - 1, kolommen - 1));
    if (kolommen > 0 && na > 0)
        emit dataChanged(index(int(nieuw - na), 0), index(int(nieuw) - 1, kolommen - 1));
    return false;
}

int TKvlGridModel::Id(int rij) const
{
    return rij >= 0 && rij < int(FIds.size()) ? FIds[size_t(rij)] : 0;
}

void TKvlGridModel::VinkGewijzigd(int rij)
{
    if (FGrid->Off() > 0)
        emit dataChanged(index(rij, 0), index(rij, 0), {Qt::DisplayRole});
}

void TKvlGridModel::Ververs()
{
    if (rowCount() > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

// ---------- proxy ----------

TKvlGridProxy::TKvlGridProxy(TKvlGrid* grid, QObject* ouder) : QSortFilterProxyModel(ouder), FGrid(grid)
{
    // The sort keys go with every change of the rows, before the proxy
    // (connected later, by setSourceModel) sorts again on them.
    const QAbstractItemModel* model = grid->Model();
    if (!model)
        return;
    const auto vergeet = [this] { FSleutelKolom = -1; };
    connect(model, &QAbstractItemModel::modelAboutToBeReset, this, vergeet);
    connect(model, &QAbstractItemModel::rowsAboutToBeInserted, this, vergeet);
    connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this, vergeet);
    connect(model, &QAbstractItemModel::dataChanged, this, vergeet);
}

void TKvlGridProxy::ZetFilter(int kolom, const QString& tekst)
{
    if (kolom < 0)
        return;
    if (size_t(kolom) >= FFilters.size())
        FFilters.resize(size_t(kolom) + 1);
    FFilters[size_t(kolom)] = tekst.trimmed();
    invalidateFilter();
}

void TKvlGridProxy::WisFilters()
{
    FFilters.clear();
    invalidateFilter();
}

void TKvlGridProxy::ZetZicht(std::vector<bool> zicht, bool nu)
{
    // The runs of rows that come or go (a row beyond a list shows).
    const size_t rijen = sourceModel() ? size_t(sourceModel()->rowCount()) : 0;
    size_t runs = 0;
    bool inRun = false;
    for (size_t r = 0; r < rijen; ++r) {
        const bool anders = (r >= FZicht.size() || FZicht[r]) != (r >= zicht.size() || zicht[r]);
        runs += anders && !inRun;
        inRun = anders;
    }
    FZicht = std::move(zicht);
    if (!nu || runs == 0)
        return;
    // Qt's refilter takes out and puts back each run of rows apart: cheap
    // for a few, seconds for a first letter over 100,000 scattered rows.
    // One new mapping of all rows costs a sort of them all when sorted.
    if (runs <= 16)
        invalidateFilter();
    else
        invalidate();
}

bool TKvlGridProxy::HeeftFilter() const
{
    for (const QString& f : FFilters)
        if (!f.isEmpty())
            return true;
    return false;
}

const TKvlSorteerSleutel& TKvlGridProxy::Sleutel(int rij, int kolom, TKvlKolSoort soort) const
{
    if (FSleutelKolom != kolom || FSleutelSoort != soort) {
        FSleutels.clear();
        FSleutelKolom = kolom;
        FSleutelSoort = soort;
    }
    const auto* model = static_cast<const TKvlGridModel*>(sourceModel());
    if (size_t(rij) >= FSleutels.size())
        FSleutels.resize(size_t(std::max(rij + 1, model->rowCount())));
    TKvlSorteerSleutel& sl = FSleutels[size_t(rij)];
    if (!sl.Gezet) {
        const int k = kolom - FGrid->Off();
        const QStringList& w = model->Waarden(rij);
        sl = KvlSorteerSleutel(soort, k >= 0 && k < w.size() ? w[k] : sourceModel()->index(rij, kolom).data().toString());
        sl.Gezet = true;
    }
    return sl;
}

bool TKvlGridProxy::lessThan(const QModelIndex& a, const QModelIndex& b) const
{
    // Each cell's text is read into its key once, not on every one of the
    // many comparisons (a money column of 10,000 rows took 70 ms).
    const int kolom = a.column();
    const TKvlKolSoort soort = FGrid->Soort(kolom);
    const TKvlSorteerSleutel& x = Sleutel(a.row(), kolom, soort);
    const TKvlSorteerSleutel& y = Sleutel(b.row(), kolom, soort);
    if (const int c = KvlVergelijk(soort, x, y))
        return c < 0;
    // Equal cells keep the rows' own order, either way: a row that a
    // filter brings back then lands where a sort of all rows puts it.
    return sortOrder() == Qt::AscendingOrder ? a.row() < b.row() : a.row() > b.row();
}

bool TKvlGridProxy::filterAcceptsRow(int rij, const QModelIndex& ouder) const
{
    if (ouder.isValid())
        return true;
    if (size_t(rij) < FZicht.size() && !FZicht[size_t(rij)])
        return false;
    const QStringList& w = static_cast<const TKvlGridModel*>(sourceModel())->Waarden(rij);
    for (size_t k = 0; k < FFilters.size(); ++k) {
        if (FFilters[k].isEmpty())
            continue;
        const qsizetype d = qsizetype(k) - FGrid->Off();
        if (d < 0 || d >= w.size() || !w[d].contains(FFilters[k], Qt::CaseInsensitive))
            return false;
    }
    return true;
}

// ---------- header with filter row ----------

TKvlFilterKop::TKvlFilterKop(QWidget* ouder) : QHeaderView(Qt::Horizontal, ouder)
{
    setSectionsClickable(true);
    setHighlightSections(false);
    // The filter row lies outside the captions' viewport: the refill of a
    // search repaints the captions, not the editors above the same area.
    setAutoFillBackground(true);
    connect(this, &QHeaderView::sectionResized, this, [this] { Schik(); });
    connect(this, &QHeaderView::sectionMoved, this, [this] { Schik(); });
}

void TKvlFilterKop::ZetFilterAan(bool aan)
{
    FAan = aan;
    setViewportMargins(0, 0, 0, aan ? FilterHoogte : 0);
    for (QLineEdit* e : FEditors)
        if (e)
            e->setVisible(aan);
    updateGeometry();
    Schik();
}

int TKvlFilterKop::KopHoogte() const
{
    return QHeaderView::sizeHint().height();
}

QSize TKvlFilterKop::sizeHint() const
{
    QSize s = QHeaderView::sizeHint();
    if (FAan)
        s.setHeight(s.height() + FilterHoogte);
    return s;
}

void TKvlFilterKop::MaakEditors(int aantal, int vanaf)
{
    for (QLineEdit* e : FEditors)
        delete e;
    FEditors.assign(size_t(aantal), nullptr);
    for (int k = vanaf; k < aantal; ++k) {
        auto* e = new QLineEdit(FRij ? FRij : static_cast<QWidget*>(this));
        e->setPlaceholderText(QStringLiteral("Filter"));
        e->setClearButtonEnabled(true);
        e->setVisible(FAan);
        connect(e, &QLineEdit::textChanged, this, [this, k](const QString& t) {
            if (OpFilter)
                OpFilter(k, t);
        });
        if (model())
            e->setAccessibleName(QStringLiteral("Filter ") + model()->headerData(k, Qt::Horizontal).toString());
        FEditors[size_t(k)] = e;
    }
    // Tab: the filters, then the rows, then on out of the grid.
    QWidget* vorige = nullptr;
    for (QLineEdit* e : FEditors)
        if (e) {
            if (vorige)
                QWidget::setTabOrder(vorige, e);
            vorige = e;
        }
    if (vorige && parentWidget())
        QWidget::setTabOrder(vorige, parentWidget());
    Schik();
}

QLineEdit* TKvlFilterKop::Editor(int kolom) const
{
    return kolom >= 0 && size_t(kolom) < FEditors.size() ? FEditors[size_t(kolom)] : nullptr;
}

void TKvlFilterKop::WisEditors()
{
    for (QLineEdit* e : FEditors)
        if (e) {
            QSignalBlocker blok(e);
            e->clear();
        }
}

void TKvlFilterKop::updateGeometries()
{
    QHeaderView::updateGeometries();
    Schik();
}

void TKvlFilterKop::paintSection(QPainter* p, const QRect& r, int sectie) const
{
    // As the header draws a section, but a caption wider than its column
    // ends in "…" instead of being cut off (the style sheet's style does
    // not shorten it).
    QStyleOptionHeaderV2 opt;
    initStyleOption(&opt);
    initStyleOptionForIndex(&opt, sectie);
    opt.rect = r;
    const QRect tekst = style()->subElementRect(QStyle::SE_HeaderLabel, &opt, this);
    opt.text = fontMetrics().elidedText(opt.text, Qt::ElideRight, tekst.width());
    const QPointF oud = p->brushOrigin();
    p->setBrushOrigin(opt.rect.topLeft());
    style()->drawControl(QStyle::CE_Header, &opt, p, this);
    p->setBrushOrigin(oud);
}

void TKvlFilterKop::Schik()
{
    Leg();
    // Called from the header's own signals, which may come while it is
    // still changing: its pass over the stretching columns tells of a new
    // size before it holds it, so the columns right of a dragged edge would
    // keep the editors of the step before. Once more when this event is done.
    if (!FNogEens) {
        FNogEens = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                FNogEens = false;
                Leg();
            },
            Qt::QueuedConnection);
    }
}

void TKvlFilterKop::ZetRijOuder(QWidget* ouder)
{
    if (FRij || !ouder)
        return;
    FRij = new QWidget(ouder);
    FRij->setObjectName(QStringLiteral("kvlFilterRij"));
    FRij->setAccessibleName(QStringLiteral("Filters"));
    FRij->setFont(font());
    FRij->hide();
}

void TKvlFilterKop::changeEvent(QEvent* e)
{
    QHeaderView::changeEvent(e);
    // The editors keep the captions' letter, as when they were the header's.
    if (e->type() == QEvent::FontChange && FRij)
        FRij->setFont(font());
}

void TKvlFilterKop::moveEvent(QMoveEvent* e)
{
    QHeaderView::moveEvent(e);
    Leg();
}

void TKvlFilterKop::showEvent(QShowEvent* e)
{
    QHeaderView::showEvent(e);
    Leg();
}

void TKvlFilterKop::hideEvent(QHideEvent* e)
{
    QHeaderView::hideEvent(e);
    if (FRij)
        FRij->hide();
}

void TKvlFilterKop::Leg()
{
    const int boven = height() - FilterHoogte;
    if (FRij && FRij->parentWidget() && FRij->parentWidget()->isAncestorOf(this)) {
        // Over the whole header, so that the editors stand where they would
        // as its children; only the filter band takes clicks and paints.
        const QRect r(mapTo(FRij->parentWidget(), QPoint(0, 0)), size());
        if (FRij->geometry() != r)
            FRij->setGeometry(r);
        const QRegion band(0, std::max(boven, 0), width(), FilterHoogte);
        if (FRij->mask() != band)
            FRij->setMask(band);
        FRij->setVisible(FAan && isVisible());
    }
    for (size_t k = 0; k < FEditors.size(); ++k) {
        QLineEdit* e = FEditors[k];
        if (!e)
            continue;
        if (isSectionHidden(int(k))) {
            e->hide();
            continue;
        }
        e->setGeometry(sectionViewportPosition(int(k)) + 1, boven + 1, sectionSize(int(k)) - 2, FilterHoogte - 2);
        e->setVisible(FAan);
    }
}

// ---------- grid ----------

namespace {
const QMargins kGridOpvulling(6, 6, 6, 4);

// The line under a grid: one line 22 px high, more lines where its text
// does not fit the width.
class TKvlInfoRegel : public TKvlLabel {
public:
    using TKvlLabel::TKvlLabel;
    void PasHoogteAan()
    {
        const int nodig = std::max({22, FHoek.Hoogte, heightForWidth(width())});
        if (KvlHoogteVan(this) != nodig)
            KvlZetHoogte(this, nodig);
    }
    // Under the window's free corner the text keeps beside it, and the line
    // reaches up to its top, so the totals and rows end above it.
    void ZetHoek(TKvlHoekRuimte hoek)
    {
        if (hoek == FHoek)
            return;
        FHoek = hoek;
        KvlZetMarges(this, QMargins(0, 0, hoek.Rechts, 0));
        setAlignment(Qt::AlignLeft | (hoek.Hoogte > 0 ? Qt::AlignTop : Qt::AlignVCenter));
        PasHoogteAan();
    }

protected:
    void resizeEvent(QResizeEvent* e) override
    {
        TKvlLabel::resizeEvent(e);
        if (e->size().width() != e->oldSize().width())
            PasHoogteAan();
    }

private:
    TKvlHoekRuimte FHoek;
};

// The totals row, a view of its own under the grid. It does not scroll by
// itself: its cells take the offset of the grid's header, and its viewport
// spans the grid's viewport, so the grid's vertical scroll bar (which the
// totals row lacks) neither widens it nor moves its cells off their columns
// when the grid scrolls a column at a time.
class TKvlVoetRij : public QTableView {
public:
    using QTableView::QTableView;
    void Volg(QTableView* grid) { FGrid = grid; }
    void Sync()
    {
        if (!FGrid)
            return;
        const QRect vak = contentsRect();
        const int links = FGrid->viewport()->mapTo(window(), QPoint(0, 0)).x() - mapTo(window(), vak.topLeft()).x();
        const int rechts = vak.width() - links - FGrid->viewport()->width();
        FMarges = QMargins(std::max(links, 0), 0, std::max(rechts, 0), 0);
        if (viewportMargins() != FMarges)
            setViewportMargins(FMarges);
        NeemOffset();
    }

protected:
    void scrollContentsBy(int, int) override {}
    void updateGeometries() override
    {
        // The table view puts its headers' margins back each time.
        QTableView::updateGeometries();
        if (viewportMargins() != FMarges)
            setViewportMargins(FMarges);
    }
    void paintEvent(QPaintEvent* e) override
    {
        // The grid's header can move on a resize that changes no scroll value.
        NeemOffset();
        QTableView::paintEvent(e);
    }

private:
    void NeemOffset()
    {
        if (FGrid && horizontalHeader()->offset() != FGrid->horizontalHeader()->offset()) {
            horizontalHeader()->setOffset(FGrid->horizontalHeader()->offset());
            viewport()->update();
        }
    }
    QPointer<QTableView> FGrid;
    QMargins FMarges;
};
} // namespace

TKvlGrid::TKvlGrid(QWidget* ouder, const QString& naam) : QWidget(ouder), FNaam(naam)
{
    if (ouder)
        KvlDock(this, KvlUitlijn::Vullen);
    auto* dock = TKvlDock::Van(this);
    dock->setContentsMargins(kGridOpvulling);

    FInfo = new TKvlInfoRegel(this);
    FInfo->ZetLetter(12);
    FInfo->ZetKleur(0xFF6D6D6D);
    dock->Voeg(FInfo, KvlUitlijn::Onder, {}, -1, 22);
    // In a narrow pane the text wraps instead of being cut at the edge.
    FInfo->setWordWrap(true);

    FModel = new TKvlGridModel(this, false, this);
    FTotaalModel = new TKvlGridModel(this, true, this);
    FProxy = new TKvlGridProxy(this, this);
    FProxy->setSourceModel(FModel);

    auto* voet = new TKvlVoetRij(this);
    FVoet = voet;
    FVoet->setModel(FTotaalModel);
    FVoet->horizontalHeader()->hide();
    FVoet->verticalHeader()->hide();
    FVoet->verticalHeader()->setDefaultSectionSize(RijHoogte);
    FVoet->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FVoet->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FVoet->setSelectionMode(QAbstractItemView::NoSelection);
    FVoet->setFocusPolicy(Qt::NoFocus);
    FVoet->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FVoet->setStyleSheet(QStringLiteral("QTableView{background:#F0F0F0;gridline-color:#C8C8C8;color:#1E1E1E;"
                                        "border:1px solid #C8C8C8;border-top:0}"));
    dock->Voeg(FVoet, KvlUitlijn::Onder, {}, -1, RijHoogte + 2);
    FVoet->hide();

    FGrid = new QTableView(this);
    FKop = new TKvlFilterKop(FGrid);
    FGrid->setHorizontalHeader(FKop);
    FKop->ZetRijOuder(this);
    // A current row that a filter or a refill takes away leaves no row
    // chosen: Qt would make its neighbour current, a choice the user did
    // not make. Connected before the view's selection model is, so that
    // this is known before it moves.
    connect(FProxy, &QAbstractItemModel::rowsAboutToBeRemoved, this, [this](const QModelIndex& ouder, int eerste, int laatste) {
        const QModelIndex nu = FGrid->currentIndex();
        if (!FBezig && !ouder.isValid() && nu.isValid() && nu.row() >= eerste && nu.row() <= laatste)
            FVerlaat = true;
    });
    connect(FProxy, &QAbstractItemModel::rowsRemoved, this, [this] {
        if (!FVerlaat)
            return;
        FVerlaat = false;
        KiesGeen();
    });
    FGrid->setModel(FProxy);
    FGrid->verticalHeader()->hide();
    FGrid->verticalHeader()->setDefaultSectionSize(RijHoogte);
    FGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    FGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    FGrid->setWordWrap(false);
    // Tab and Shift+Tab go on to the next control; the arrows move the row.
    FGrid->setTabKeyNavigation(false);
    FKop->setSectionResizeMode(QHeaderView::Interactive);
    FKop->setMinimumSectionSize(8);
    FVoet->horizontalHeader()->setMinimumSectionSize(8);
    QFont letter = FGrid->font();
    letter.setPixelSize(12);
    FGrid->setFont(letter);
    ZetRijKleuren(FGrid);
    FKop->setStyleSheet(QStringLiteral("QHeaderView::section{background:#F0F0F0;color:#1E1E1E;"
                                       "border:0;border-right:1px solid #C8C8C8;border-bottom:1px solid #C8C8C8;"
                                       "padding:0 4px}"));
    // The captions' font on the header itself, not in the style sheet: the
    // header shortens a caption that does not fit with the widget's font,
    // so a bold sheet font would be cut off instead of ending in "…".
    QFont kopLetter = FKop->font();
    kopLetter.setPixelSize(12);
    kopLetter.setBold(true);
    FKop->setFont(kopLetter);
    dock->Voeg(FGrid, KvlUitlijn::Vullen);

    FKop->OpFilter = [this](int k, const QString& t) { FProxy->ZetFilter(k, t); };
    connect(FKop, &QHeaderView::sectionResized, this, [this](int k, int, int nieuw) {
        FVoet->setColumnWidth(k, nieuw);
    });
    voet->Volg(FGrid);
    connect(FGrid->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { SyncVoet(); });
    // The filter editors are the header's own children, not its viewport's:
    // a sideways scroll moves the captions only, so they follow it here.
    connect(FGrid->horizontalScrollBar(), &QScrollBar::valueChanged, FKop, [this] { FKop->Schik(); });
    connect(FGrid->horizontalScrollBar(), &QScrollBar::rangeChanged, this, [this] { SyncVoet(); });

    connect(FGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& nu, const QModelIndex&) {
                if (FBezig || FVerlaat || !nu.isValid())
                    return;
                const int id = IdVanProxy(nu.row());
                // the user's choice holds over one asked for by a held refill
                if (FReeks && FReeks->Wacht())
                    FReeks->KiesStraks(id);
                if (id > 0 && OnKies)
                    OnKies(id);
            });
    connect(FGrid, &QAbstractItemView::clicked, this, [this](const QModelIndex& i) {
        if (FVink && i.column() == 0) {
            WisselVink(i.row());
            return;
        }
        const int id = IdVanProxy(i.row());
        FKlikKoos = id != FVoorDruk;
        if (OnKlik && id > 0)
            OnKlik(id, i.column() - FOff);
        FKlikKoos = false;
        if (OpenBijKlik && id > 0 && OnOpen)
            OnOpen(id);
    });
    connect(FGrid, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& i) {
        if (FVink && i.column() == 0)
            return;
        const int id = IdVanProxy(i.row());
        if (id > 0 && OnOpen)
            OnOpen(id);
    });
    FGrid->installEventFilter(this);
    FGrid->viewport()->installEventFilter(this);
    FVoet->installEventFilter(this);
    FKop->viewport()->installEventFilter(this);
    FKop->installEventFilter(this);
    FReeks = new TKlikReeks(this);
    LevendeGrids().push_back(this);
    KvlVolgVrijeHoek(this, [this] { VolgVrijeHoek(); });
}

void TKvlGrid::VolgVrijeHoek()
{
    // The grid's inner area, where its rows, totals and info line lie.
    const QRect binnen = rect().marginsRemoved(kGridOpvulling);
    const QWidget* venster = window();
    TKvlHoekRuimte r;
    if (venster != this)
        r = KvlHoekRuimte(QRect(mapTo(venster, binnen.topLeft()), binnen.size()), KvlVrijeHoek(venster));
    // A tall list gives the corner's height to its info line; a short pane
    // would lose too many of its rows that way and leaves a lane instead.
    const bool baan = r.Hoogte > 0 && r.Hoogte * 4 > binnen.height();
    QMargins opvulling = kGridOpvulling;
    if (baan)
        opvulling.setRight(opvulling.right() + r.Rechts);
    if (layout()->contentsMargins() != opvulling)
        layout()->setContentsMargins(opvulling);
    static_cast<TKvlInfoRegel*>(FInfo)->ZetHoek(baan ? TKvlHoekRuimte{} : r);
}

void TKvlGrid::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    VolgVrijeHoek();
}

void TKvlGrid::moveEvent(QMoveEvent* e)
{
    QWidget::moveEvent(e);
    VolgVrijeHoek();
}

void TKvlGrid::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    VolgVrijeHoek();
    // Assistive technology reads the table by its name: one the screen
    // gave it, else the place it stands in (its tab, the card's title, the
    // screen's title).
    if (FGrid->accessibleName().isEmpty() || FGrid->property("kvlPlaatsNaam").toBool())
        for (QWidget* w = this; w; w = w->parentWidget()) {
            QString naam = w->accessibleName();
            auto* tabs = w->parentWidget() ? qobject_cast<QTabWidget*>(w->parentWidget()->parentWidget()) : nullptr;
            if (naam.isEmpty() && tabs && tabs->indexOf(w) >= 0)
                naam = QString(tabs->tabText(tabs->indexOf(w))).replace(QStringLiteral("&&"), QStringLiteral("\x01"))
                           .remove(u'&')
                           .replace(u'\x01', u'&');
            if (!naam.isEmpty()) {
                FGrid->setAccessibleName(naam);
                FGrid->setProperty("kvlPlaatsNaam", true);
                break;
            }
        }
}

TKvlGrid::~TKvlGrid()
{
    auto& l = LevendeGrids();
    l.erase(std::remove(l.begin(), l.end(), this), l.end());
    delete FReeks;
    FReeks = nullptr;
    // QWidget's own destructor still hides the views (a shown grid that is a
    // window of its own closes then); by that time this grid's columns are
    // gone, so the views must no longer ask the models for them.
    if (FGrid)
        FGrid->setModel(nullptr);
    if (FVoet)
        FVoet->setModel(nullptr);
}

TKvlKolSoort TKvlGrid::Soort(int modelKolom) const
{
    const int k = modelKolom - FOff;
    if (k < 0)
        return TKvlKolSoort::ksTekst;
    if (size_t(k) >= FSoorten.size())
        return TKvlKolSoort::ksGetal;
    return FSoorten[size_t(k)];
}

void TKvlGrid::Kolom(const QString& kop, qreal breedte, TKvlKolSoort soort)
{
    FKoppen << kop;
    FSoorten.push_back(soort);
    FBreedtes.push_back(breedte);
    FHuidig.push_back(breedte);
}

void TKvlGrid::Leeg()
{
    FRijen.clear();
    FIds.clear();
    FZicht.clear();
    FGevuld = false;
    FTotalen.clear();
    FMetTotaal = false;
}

int TKvlGrid::Aantal() const
{
    const size_t n = FRijen.size();
    if (FZicht.size() < n)
        return int(n - FZicht.size()) + int(std::count(FZicht.begin(), FZicht.end(), true));
    return int(std::count(FZicht.begin(), FZicht.begin() + std::ptrdiff_t(n), true));
}

void TKvlGrid::ZetZichtbaar(std::vector<bool> zicht)
{
    FZicht = std::move(zicht);
    if (!FOpgezet || !FGevuld)
        return;
    const int vorig = GekozenId();
    FProxy->ZetZicht(FZicht, true);
    ZetVoet();
    // A chosen row that still shows stays chosen, in sight as after a fill;
    // one that is gone leaves none chosen.
    if (vorig > 0 && GekozenId() == vorig)
        Kies(vorig);
    else
        KiesGeen();
}

void TKvlGrid::ZetVoet()
{
    if (FMetTotaal)
        FTotaalModel->Zet({FTotalen}, {0});
    else
        FTotaalModel->Zet({}, {});
    FVoet->setVisible(FMetTotaal);
    SyncVoet();
}

static QStringList Pas(const QStringList& waarden, int n)
{
    QStringList r = waarden.mid(0, n);
    while (r.size() < n)
        r << QString();
    return r;
}

void TKvlGrid::Reserveer(int rijen)
{
    FRijen.reserve(size_t(std::max(rijen, 0)));
    FIds.reserve(size_t(std::max(rijen, 0)));
}

void TKvlGrid::Rij(int id, const QStringList& waarden)
{
    // A row of the right length is shared, not copied.
    FRijen.push_back(waarden.size() == DataKolommen() ? waarden : Pas(waarden, DataKolommen()));
    FIds.push_back(id);
}

void TKvlGrid::Totaal(const QStringList& waarden)
{
    FTotalen = Pas(waarden, DataKolommen());
    FMetTotaal = true;
}

void TKvlGrid::ZetVinkKolom(bool aan)
{
    if (FOpgezet)
        return;
    FVink = aan;
    FOff = aan ? 1 : 0;
}

void TKvlGrid::ZetInfo(const QString& tekst)
{
    FInfo->setText(tekst);
    static_cast<TKvlInfoRegel*>(FInfo)->PasHoogteAan();
}

void TKvlGrid::ZetOp()
{
    // The models must know the column count before widths are applied.
    FModel->Zet({}, {});
    FTotaalModel->Zet({}, {});
    FKop->MaakEditors(DataKolommen() + FOff, FOff);
    if (FVink)
        FGrid->setColumnWidth(0, 26);
    TIniBestand ini;
    if (!FNaam.isEmpty())
        ini.Laad(KvlGridsBestand());
    const QString sectie = QStringLiteral("Grid.") + FNaam;
    // A date column holds a date also in the bold of a chosen row: 4 px of
    // padding on either side and the column's line, measured in the letter.
    const int datum = QFontMetrics(FModel->Letter(true, false)).horizontalAdvance(QStringLiteral("00-00-0000")) + 9;
    for (int i = 0; i < DataKolommen(); ++i) {
        if (FSoorten[size_t(i)] == TKvlKolSoort::ksDatum)
            FBreedtes[size_t(i)] = std::max<qreal>(FBreedtes[size_t(i)], datum);
        qreal b = FBreedtes[size_t(i)];
        if (!FNaam.isEmpty())
            b = ini.LeesGetal(sectie, KvlGridSleutel(i, FKoppen[i]), int(std::lround(b)));
        b = std::max<qreal>(b, 20);
        FHuidig[size_t(i)] = b;
        FGrid->setColumnWidth(i + FOff, int(std::lround(b)));
    }
    // Rows stay in the order poured in until the user clicks a header.
    FKop->setSortIndicator(-1, Qt::AscendingOrder);
    FGrid->setSortingEnabled(FSorteren);
    FKop->setSortIndicatorShown(FSorteren);
    FKop->ZetFilterAan(FFilteren && FSorteren);
    if (FStrekKolom >= 0 && FStrekKolom < DataKolommen())
        FKop->setSectionResizeMode(FStrekKolom + FOff, QHeaderView::Stretch);
    FOpgezet = true;
}

void TKvlGrid::PasBreedtesToe()
{
    for (int i = 0; i < DataKolommen(); ++i) {
        if (i == FStrekKolom)
            continue;
        if (std::abs(FGrid->columnWidth(i + FOff) - FHuidig[size_t(i)]) >= 1)
            FGrid->setColumnWidth(i + FOff, int(std::lround(FHuidig[size_t(i)])));
    }
}

void TKvlGrid::SyncVoet()
{
    for (int k = 0; k < FTotaalModel->columnCount(); ++k)
        FVoet->setColumnWidth(k, FGrid->columnWidth(k));
    static_cast<TKvlVoetRij*>(FVoet)->Sync();
}

void TKvlGrid::PasDatumKolommen()
{
    // A date with its time ("18-12-2026 09:00") shows whole as well, also in
    // bold: the column widens to the longest date it got, never narrows.
    const QFontMetrics vet(FModel->Letter(true, false));
    for (int i = 0; i < DataKolommen(); ++i) {
        if (FSoorten[size_t(i)] != TKvlKolSoort::ksDatum || i == FStrekKolom)
            continue;
        const QString* langst = nullptr;
        for (const QStringList& r : FRijen)
            if (i < r.size() && (!langst || r[i].size() > langst->size()))
                langst = &r[i];
        if (!langst || langst->size() <= 10)
            continue;
        const int nodig = vet.horizontalAdvance(*langst) + 9;
        if (FHuidig[size_t(i)] < nodig) {
            FHuidig[size_t(i)] = nodig;
            FGrid->setColumnWidth(i + FOff, nodig);
        }
    }
}

void TKvlGrid::Klaar()
{
    if (!FOpgezet)
        ZetOp();
    else
        PasBreedtesToe();
    PasDatumKolommen();
    if (FReeks && FReeks->Bezig()
        && (FZicht != FProxy->Zicht() || SchuiftRij(FGrid, FModel, FProxy, FReeks->DrukPunt(), FIds, FRijen))) {
        FReeks->Houd();
        return;
    }
    if (FReeks)
        FReeks->Laat();
    const int vorig = GekozenId();
    FBezig = true;
    // After a reset the view lays its rows out on a zero timer, and that
    // layout repaints the whole viewport once more after the reset's own
    // repaint: laid out now, a refill such as a search keystroke paints once.
    FProxy->ZetZicht(FZicht, false);
    if (FModel->Zet(FRijen, FIds))
        FGrid->doItemsLayout();
    FGevuld = true;
    ZetVoet();
    FBezig = false;
    // Rows kept by the refill keep their place in the selection; a chosen
    // row that is gone leaves none chosen.
    if (vorig > 0 && ProxyRijVan(vorig) >= 0)
        Kies(vorig);
    else
        KiesGeen();
}

void TKvlGrid::LeegMetInfo(const QString& info)
{
    Leeg();
    Klaar();
    ZetInfo(info);
}

int TKvlGrid::IdVanProxy(int proxyRij) const
{
    if (!FOpgezet || proxyRij < 0 || proxyRij >= FProxy->rowCount())
        return 0;
    return FModel->Id(FProxy->mapToSource(FProxy->index(proxyRij, 0)).row());
}

bool TKvlGrid::KlikLoopt() const
{
    return FReeks && FReeks->Bezig();
}

// While a refill is held this is the row chosen in the rows still shown.
int TKvlGrid::GekozenId() const
{
    if (!FOpgezet)
        return 0;
    const QModelIndex i = FGrid->currentIndex();
    return i.isValid() ? IdVanProxy(i.row()) : 0;
}

int TKvlGrid::ProxyRijVan(int id) const
{
    if (!FOpgezet)
        return -1;
    // The ids are looked up in the model and only the hits are mapped: a
    // search row by row through the proxy asked every row for its id.
    int beste = -1;
    for (int r = 0; r < FModel->rowCount(); ++r) {
        if (FModel->Id(r) != id)
            continue;
        const int p = FProxy->mapFromSource(FModel->index(r, 0)).row();
        if (p >= 0 && (beste < 0 || p < beste))
            beste = p;
    }
    return beste;
}

// Makes i the current cell with its row chosen, without the view's own
// scroll to the cell.
static void KiesZonderScrollen(QTableView* v, const QModelIndex& i)
{
    const bool scrollen = v->hasAutoScroll();
    v->setAutoScroll(false);
    v->selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    v->setAutoScroll(scrollen);
}

void TKvlGrid::Kies(int id)
{
    if (!FOpgezet)
        return;
    // While a refill is held the row is chosen in the rows still shown when
    // it is there, without scrolling them under the mouse, and again once
    // the held rows show.
    const bool houd = FReeks && FReeks->Wacht();
    if (houd)
        FReeks->KiesStraks(id);
    const int r = ProxyRijVan(id);
    if (r < 0)
        return;
    FBezig = true;
    const QModelIndex i = FProxy->index(r, FOff < FProxy->columnCount() ? FOff : 0);
    // A row partly in sight stays where it is (the view itself would scroll
    // it into full view): it may be under the mouse that just clicked it.
    KiesZonderScrollen(FGrid, i);
    // Only a row out of sight above or below scrolls, and only up or down:
    // the first column may be out of sight of a grid scrolled sideways, and
    // scrolling back would put another cell under the mouse.
    const QRect rij = FGrid->visualRect(i);
    if (!houd && (rij.bottom() < 0 || rij.top() >= FGrid->viewport()->height())) {
        const int opzij = FGrid->horizontalScrollBar()->value();
        FGrid->scrollTo(i);
        FGrid->horizontalScrollBar()->setValue(opzij);
    }
    FBezig = false;
}

void TKvlGrid::KiesGeen()
{
    if (!FOpgezet)
        return;
    if (FReeks && FReeks->Wacht())
        FReeks->KiesStraks(0);
    FBezig = true;
    FGrid->selectionModel()->clear();
    FBezig = false;
}

QString TKvlGrid::KopBij(const QPoint& p) const
{
    if (!FOpgezet || p.y() < 0 || p.y() > FKop->KopHoogte() + 2)
        return {};
    const int k = FKop->logicalIndexAt(p.x() - FGrid->frameWidth());
    if (k < 0)
        return {};
    if (FVink && k == 0)
        return QStringLiteral("Aanvinken");
    return FKoppen.value(k - FOff);
}

std::vector<int> TKvlGrid::Aangevinkt() const
{
    std::vector<int> r;
    for (int i = 0; i < FProxy->rowCount(); ++i) {
        const int id = IdVanProxy(i);
        if (id > 0 && FGevinkt.contains(id))
            r.push_back(id);
    }
    return r;
}

void TKvlGrid::WisselVink(int proxyRij)
{
    const int id = IdVanProxy(proxyRij);
    if (!FVink || !MagVinken(id))
        return;
    if (FGevinkt.contains(id))
        FGevinkt.remove(id);
    else
        FGevinkt.insert(id);
    FModel->VinkGewijzigd(FProxy->mapToSource(FProxy->index(proxyRij, 0)).row());
    if (OnVink)
        OnVink();
}

void TKvlGrid::VinkAlles(bool aan)
{
    if (!FOpgezet || !FVink)
        return;
    for (size_t i = 0; i < FIds.size(); ++i) {
        const int id = FIds[i];
        if (!MagVinken(id) || (i < FZicht.size() && !FZicht[i]))
            continue;
        if (aan)
            FGevinkt.insert(id);
        else
            FGevinkt.remove(id);
    }
    FModel->Ververs();
    if (OnVink)
        OnVink();
}

void TKvlGrid::WisFilter()
{
    if (!FOpgezet)
        return;
    FKop->WisEditors();
    FProxy->WisFilters();
}

void TKvlGrid::Inhoud(QStringList& koppen, std::vector<QStringList>& rijen, QStringList& totaal) const
{
    koppen = FKoppen;
    rijen.clear();
    totaal.clear();
    for (int r = 0; r < FProxy->rowCount(); ++r) {
        QStringList rij;
        for (int k = 0; k < DataKolommen(); ++k)
            rij << FProxy->index(r, k + FOff).data().toString();
        rijen.push_back(rij);
    }
    if (FMetTotaal)
        totaal = FTotalen;
}

void TKvlGrid::Standaard()
{
    for (size_t i = 0; i < FBreedtes.size(); ++i)
        FHuidig[i] = std::max<qreal>(FBreedtes[i], 20);
    if (FOpgezet)
        for (int i = 0; i < DataKolommen(); ++i)
            FGrid->setColumnWidth(i + FOff, int(std::lround(FHuidig[size_t(i)])));
}

void TKvlGrid::BewaarBreedtes()
{
    if (!FOpgezet || FNaam.isEmpty())
        return;
    bool gewijzigd = false;
    for (int i = 0; i < DataKolommen(); ++i) {
        if (i == FStrekKolom)
            continue;
        const int b = FGrid->columnWidth(i + FOff);
        if (b >= 20 && std::abs(b - FHuidig[size_t(i)]) >= 1) {
            FHuidig[size_t(i)] = b;
            gewijzigd = true;
        }
    }
    if (!gewijzigd)
        return;
    TIniBestand ini(KvlGridsBestand());
    const QString sectie = QStringLiteral("Grid.") + FNaam;
    for (int i = 0; i < DataKolommen(); ++i)
        if (i != FStrekKolom)
            ini.SchrijfGetal(sectie, KvlGridSleutel(i, FKoppen[i]), int(std::lround(FHuidig[size_t(i)])));
    ini.Bewaar();
}

bool TKvlGrid::eventFilter(QObject* o, QEvent* e)
{
    if (o == FGrid && e->type() == QEvent::FocusIn && FOpgezet && !FGrid->currentIndex().isValid()) {
        // Qt makes the first row current when the focus comes in. That is
        // no choice of the user's: a button that acts on the chosen row
        // would act on it unasked. The first arrow key chooses it.
        {
            const QSignalBlocker stil(FGrid->selectionModel());
            static_cast<QObject*>(FGrid)->event(e);
            if (!FGrid->selectionModel()->isSelected(FGrid->currentIndex()))
                FGrid->selectionModel()->clearCurrentIndex();
        }
        FGrid->viewport()->update();
        return true;
    }
    if ((o == FKop->viewport() || o == FKop) && e->type() == QEvent::MouseButtonPress) {
        auto* m = static_cast<QMouseEvent*>(e);
        FKopNeer = m->button() == Qt::LeftButton;
    } else if ((o == FKop->viewport() || o == FKop) && e->type() == QEvent::MouseButtonRelease) {
        if (FKopNeer) {
            FKopNeer = false;
            try {
                BewaarBreedtes();
            } catch (...) {
                // tried again at the next release
            }
        }
    } else if (e->type() == QEvent::Resize && (o == FGrid->viewport() || o == FVoet)) {
        // A vertical scroll bar coming or going, or a narrower window.
        SyncVoet();
    } else if (e->type() == QEvent::ToolTip && (o == FGrid->viewport() || o == FKop->viewport())) {
        auto* h = static_cast<QHelpEvent*>(e);
        return o == FKop->viewport() ? KvlKopTip(FKop, h) : KvlCelTip(FGrid, h);
    } else if (o == FGrid->viewport() && e->type() == QEvent::MouseButtonPress) {
        auto* m = static_cast<QMouseEvent*>(e);
        if (m->button() == Qt::LeftButton)
            FVoorDruk = GekozenId();
        if (m->button() == Qt::RightButton && OnRechtsKlik) {
            // The menu is about the row under the mouse: it becomes the
            // chosen one first (with OnKies, as a left click would).
            const QModelIndex i = FGrid->indexAt(m->position().toPoint());
            if (i.isValid() && i.row() != FGrid->currentIndex().row())
                KiesZonderScrollen(FGrid, FProxy->index(i.row(), FOff < FProxy->columnCount() ? FOff : 0));
            OnRechtsKlik(m->globalPosition().toPoint());
        }
    } else if (o == FGrid && e->type() == QEvent::ContextMenu
               && static_cast<QContextMenuEvent*>(e)->reason() == QContextMenuEvent::Keyboard) {
        // The Menu key, as the window system reports it.
        return MenuVanToetsenbord();
    } else if (o == FGrid && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        const Qt::KeyboardModifiers standen = k->modifiers() & ~Qt::KeypadModifier;
        if ((k->key() == Qt::Key_Menu && standen == Qt::NoModifier)
            || (k->key() == Qt::Key_F10 && standen == Qt::ShiftModifier))
            return MenuVanToetsenbord();
        if (FVink && k->key() == Qt::Key_Space) {
            const QModelIndex i = FGrid->currentIndex();
            if (i.isValid())
                WisselVink(i.row());
            return true;
        }
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && GekozenId() > 0 && OnOpen) {
            OnOpen(GekozenId());
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

bool TKvlGrid::MenuVanToetsenbord()
{
    if (!OnRechtsKlik)
        return false;
    // The menu of the focused row, below its first cell; without a row
    // at the top of the rows.
    const QModelIndex i = FGrid->currentIndex();
    QRect r = i.isValid() ? FGrid->visualRect(FProxy->index(i.row(), FOff < FProxy->columnCount() ? FOff : 0)) : QRect();
    if (!r.isValid() || !FGrid->viewport()->rect().intersects(r))
        r = QRect(0, 0, 0, 0);
    OnRechtsKlik(FGrid->viewport()->mapToGlobal(QPoint(r.left() + 8, r.bottom())));
    return true;
}

QString TKvlGrid::DrukAf(QWidget* vorm, const QString& titel, const QString& ondertitel)
{
    QStringList koppen, totaal;
    std::vector<QStringList> rijen;
    Inhoud(koppen, rijen, totaal);
    if (FMetTotaal)
        rijen.push_back(totaal);
    std::vector<int> rechts;
    for (int i = 0; i < DataKolommen(); ++i)
        if (FSoorten[size_t(i)] == TKvlKolSoort::ksGetal || FSoorten[size_t(i)] == TKvlKolSoort::ksBedrag)
            rechts.push_back(i);
    TKvlRapport r(titel);
    r.Kop(titel, 1);
    if (!ondertitel.isEmpty())
        r.Regel(ondertitel, true);
    r.Tabel(koppen, rijen, rechts);
    r.Voet(QStringLiteral("Afgedrukt op ") + Klok::Nu().toString(QStringLiteral("dd-MM-yyyy HH:mm")));
    return r.Toon(vorm);
}

QByteArray KvlCsv(const QStringList& koppen, const std::vector<QStringList>& rijen, const QStringList& totaal,
                  const std::vector<TKvlKolSoort>& soorten)
{
    QString uit;
    auto regel = [&](const QStringList& velden, bool kop) {
        QStringList v;
        for (int i = 0; i < velden.size(); ++i) {
            const TKvlKolSoort s = kop || size_t(i) >= soorten.size() ? TKvlKolSoort::ksTekst : soorten[size_t(i)];
            v << CsvVeld(velden[i], s);
        }
        uit += v.join(QLatin1Char(';')) + QStringLiteral("\r\n");
    };
    regel(koppen, true);
    for (const QStringList& r : rijen)
        regel(r, false);
    if (!totaal.isEmpty())
        regel(totaal, false);
    return QByteArray("\xEF\xBB\xBF") + uit.toUtf8();
}

QString TKvlGrid::NaarExcel(const QString& bestandsnaam)
{
    QStringList koppen, totaal;
    std::vector<QStringList> rijen;
    Inhoud(koppen, rijen, totaal);
    KvlBestandVraag v;
    v.bewaren = true;
    v.titel = QStringLiteral("Exporteren naar Excel");
    v.filter = QStringLiteral("Excel (CSV) (*.csv)");
    v.voorstel = bestandsnaam + QStringLiteral(".csv");
    QString pad = KvlVraagBestand(window(), v);
    if (pad.isEmpty())
        return {};
    if (QFileInfo(pad).suffix().isEmpty())
        pad += QStringLiteral(".csv");
    // All or nothing: a failed write leaves an older export as it was.
    const QString fout = KvlSchrijfBestand(pad, KvlCsv(koppen, rijen, FMetTotaal ? totaal : QStringList(), FSoorten));
    if (!fout.isEmpty())
        throw std::runtime_error(QStringLiteral("Het bestand kon niet worden geschreven: %1").arg(fout).toStdString());
    KvlStaOpenenToe(pad);
    KvlOpen(pad);
    return pad;
}

QString KvlGridsBestand()
{
    return GebruikersMap() + QStringLiteral("/grids.ini");
}

QString KvlGridSleutel(int index, const QString& kop)
{
    QString k = kop;
    for (QChar c : QStringLiteral("\r\n;=[]"))
        k.replace(c, QLatin1Char('_'));
    return (QStringLiteral("K") + QString::number(index) + QLatin1Char('.') + k).trimmed();
}

void KvlGridsStandaard()
{
    const QString pad = KvlGridsBestand();
    if (QFile::exists(pad))
        QFile::remove(pad);
    for (TKvlGrid* g : LevendeGrids())
        g->Standaard();
}

// ---------- filter bar ----------

TKvlFilterBalk::TKvlFilterBalk(QWidget* ouder) : TKvlVlak(ouder)
{
    KvlDock(this, KvlUitlijn::Boven, {}, -1, 42);
    ZetVulling(0xFFF0F0F0);
    TKvlDock::Van(this)->setContentsMargins(8, 8, 8, 8);
    // At a narrow window the controls go onto a second line, not off the end.
    TKvlDock::Van(this)->ZetOmslaan(true);
    auto* lijn = new TKvlLijn(this, TKvlLijn::Soort::Onder, 0xFFC8C8C8);
    KvlDock(lijn, KvlUitlijn::Inhoud);
}

void TKvlFilterBalk::Plaats(QWidget* c, int breedte, bool rechts, int rechterMarge)
{
    if (rechts)
        KvlDock(c, KvlUitlijn::Rechts, QMargins(6, 0, 0, 0), breedte);
    else
        KvlDock(c, KvlUitlijn::Links, QMargins(0, 0, rechterMarge, 0), breedte);
}

TKvlLabel* TKvlFilterBalk::Tekst(const QString& s)
{
    auto* l = new TKvlLabel(this, s);
    l->ZetLetter(12);
    l->setWordWrap(false);
    // Measured, not estimated: a caption such as "Zoeken" must not touch its field.
    Plaats(l, QFontMetrics(l->font()).horizontalAdvance(s) + 4, false);
    return l;
}

QComboBox* TKvlFilterBalk::Keuze(const QString& kop, const QStringList& items, int breedte, TProc opWijzig, int start)
{
    TKvlLabel* l = kop.isEmpty() ? nullptr : Tekst(kop);
    auto* c = new QComboBox(this);
    KvlLabelVoor(l, c);
    c->addItems(items);
    if (start >= 0 && start < items.size())
        c->setCurrentIndex(start);
    Plaats(c, breedte, false, 14);
    if (opWijzig)
        connect(c, &QComboBox::currentIndexChanged, c, [opWijzig] { opWijzig(); });
    return c;
}

QLineEdit* TKvlFilterBalk::Zoek(const QString& kop, const QString& hint, int breedte)
{
    TKvlLabel* l = kop.isEmpty() ? nullptr : Tekst(kop);
    auto* e = new QLineEdit(this);
    KvlLabelVoor(l, e);
    e->setPlaceholderText(hint);
    // The whole hint shows (the frame and margins take 16 px): the field is
    // that wide and gives way no further.
    const int heel = e->fontMetrics().horizontalAdvance(hint) + 16;
    e->setMinimumWidth(std::min(heel, 400));
    Plaats(e, std::max(breedte, heel), false, 14);
    return e;
}

QPushButton* TKvlFilterBalk::Knop(const TKvlOpschrift& s, int breedte, TProc opKlik, bool rechts)
{
    auto* b = KvlMetOpschrift<QPushButton>(s, this);
    if (opKlik)
        connect(b, &QPushButton::clicked, b, [opKlik] { opKlik(); });
    Plaats(b, breedte, rechts);
    return b;
}

QDateEdit* TKvlFilterBalk::Datum(const QString& kop, const QDate& d, int breedte, TProc opWijzig)
{
    TKvlLabel* l = kop.isEmpty() ? nullptr : Tekst(kop);
    auto* e = new QDateEdit(d, this);
    KvlLabelVoor(l, e);
    e->setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
    e->setCalendarPopup(true);
    Plaats(e, breedte, false, 14);
    // A typed date reloads once, when it is whole.
    KvlDatumTypen(e, opWijzig);
    return e;
}

QCheckBox* TKvlFilterBalk::Vink(const TKvlOpschrift& s, bool aan, int breedte)
{
    auto* c = KvlMetOpschrift<QCheckBox>(s, this);
    c->setChecked(aan);
    Plaats(c, breedte, false, 10);
    return c;
}

void TKvlFilterBalk::Ruimte(int breedte)
{
    Plaats(new QWidget(this), breedte, false);
}

// ---------- popup menu ----------

namespace {
QPointer<QMenu>& HuidigMenu()
{
    static QPointer<QMenu> menu;
    return menu;
}
} // namespace

QMenu* KvlHuidigMenu()
{
    return HuidigMenu();
}

QMenu* KvlMenu(QWidget* control, const QPoint& scherm, const TKvlMenuItems& items, TProcInt opKies)
{
    delete HuidigMenu().data();
    auto* menu = new QMenu(control ? control->window() : nullptr);
    menu->setAttribute(Qt::WA_DeleteOnClose, false);
    HuidigMenu() = menu;
    for (int i = 0; i < items.size(); ++i) {
        // "-" and "!" read the same in Qt's form.
        const QString& t = items[i].VoorQt();
        if (t == QStringLiteral("-")) {
            menu->addSeparator()->setData(i);
            continue;
        }
        QAction* a = menu->addAction(t.startsWith(QLatin1Char('!')) ? t.mid(1) : t);
        a->setData(i);
        if (t.startsWith(QLatin1Char('!'))) {
            a->setEnabled(false);
            continue;
        }
        // The choice runs after the menu has closed; not when the control
        // (and the screen it belongs to) went meanwhile.
        const QPointer<QWidget> wie(control);
        QObject::connect(a, &QAction::triggered, menu, [opKies, i, wie, metControl = control != nullptr] {
            if (!opKies || (metControl && !wie))
                return;
            QObject* context = metControl ? static_cast<QObject*>(wie.data()) : qApp;
            QTimer::singleShot(0, context, [opKies, i] { opKies(i); });
        });
    }
    menu->popup(scherm);
    return menu;
}

QMenu* KvlMenuBij(QWidget* control, const TKvlMenuItems& items, TProcInt opKies)
{
    const QPoint p = control ? control->mapToGlobal(QPoint(0, control->height())) : QPoint();
    return KvlMenu(control, p, items, opKies);
}
