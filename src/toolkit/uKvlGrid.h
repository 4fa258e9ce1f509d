#pragma once
// The column grid of every list screen: declared columns with a kind, rows
// of texts each carrying a hidden record id, an optional tick column and a
// fixed totals row, sorting by kind, a filter row under the headers, column
// widths kept per grid in "grids.ini", printing and CSV export; it keeps out
// of the window's free corner (uKvlDock.h). Also the filter bar above it and
// the popup menu.

#include "uKvlBouw.h"
#include "uKvlOpschrift.h"

#include <QFont>
#include <QAbstractTableModel>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QSet>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <functional>
#include <vector>

class QCheckBox;
class QLineEdit;
class QPushButton;

enum class TKvlKolSoort { ksTekst, ksGetal, ksBedrag, ksDatum };

// What a cell sorts on, read once from its text.
struct TKvlSorteerSleutel {
    bool Ok = false;  // a number or date could be read
    double Getal = 0;
    qint64 Tijd = 0;  // ms since the epoch
    QString Tekst;    // text columns: the cleaned text
    bool Gezet = false;
};
TKvlSorteerSleutel KvlSorteerSleutel(TKvlKolSoort soort, const QString& tekst);
int KvlVergelijk(TKvlKolSoort soort, const TKvlSorteerSleutel& a, const TKvlSorteerSleutel& b);

struct TKvlCelOpmaak {
    TAlphaColor Achtergrond = 0;
    TAlphaColor Tekstkleur = 0;
    bool Vet = false;
    bool Cursief = false;
};
using TKvlGridOpmaakEvent = std::function<void(int id, int kolom, TKvlCelOpmaak& opmaak)>;

class TKvlGrid;

// Rows of the grid (or its one totals row): tick column when there is one,
// then the data columns; the ids stay out of sight.
class TKvlGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    TKvlGridModel(TKvlGrid* grid, bool totaal, QObject* ouder);
    int rowCount(const QModelIndex& p = {}) const override;
    int columnCount(const QModelIndex& p = {}) const override;
    QVariant data(const QModelIndex& i, int rol) const override;
    QVariant headerData(int sectie, Qt::Orientation o, int rol) const override;
    Qt::ItemFlags flags(const QModelIndex& i) const override;

    // Answers whether the rows were reset rather than updated in place.
    bool Zet(std::vector<QStringList> rijen, std::vector<int> ids);
    int Id(int rij) const;
    const QStringList& Waarden(int rij) const { return FRijen[size_t(rij)]; }
    void VinkGewijzigd(int rij);
    void Ververs();
    // The font of a bold or italic cell.
    const QFont& Letter(bool vet, bool cursief) const { return FLetter[vet][cursief]; }

private:
    TKvlGrid* FGrid;
    bool FTotaal;
    std::vector<QStringList> FRijen;
    std::vector<int> FIds;
    // The cell fonts, made once: a view asks for one per painted cell.
    QFont FLetter[2][2];  // [bold][italic]
    QFont FVinkLetter;
};

// Sorts by the column's kind and filters on the texts of the filter row.
class TKvlGridProxy : public QSortFilterProxyModel {
    Q_OBJECT
public:
    TKvlGridProxy(TKvlGrid* grid, QObject* ouder);
    void ZetFilter(int kolom, const QString& tekst);
    void WisFilters();
    bool HeeftFilter() const;
    // Per source row whether the screen shows it (rows beyond show); with
    // `nu` the rows shown are filtered again at once.
    void ZetZicht(std::vector<bool> zicht, bool nu);
    const std::vector<bool>& Zicht() const { return FZicht; }

protected:
    bool lessThan(const QModelIndex& a, const QModelIndex& b) const override;
    bool filterAcceptsRow(int rij, const QModelIndex& ouder) const override;

private:
    TKvlGrid* FGrid;
    const TKvlSorteerSleutel& Sleutel(int rij, int kolom, TKvlKolSoort soort) const;
    // Sort keys of the source rows for one column; -1: none kept.
    mutable std::vector<TKvlSorteerSleutel> FSleutels;
    mutable int FSleutelKolom = -1;
    mutable TKvlKolSoort FSleutelSoort = TKvlKolSoort::ksTekst;
    std::vector<QString> FFilters;
    std::vector<bool> FZicht;
};

// Compares two cell texts by kind: <0, 0, >0.
int KvlVergelijk(TKvlKolSoort soort, const QString& a, const QString& b);

// The header with one filter editor per column under the captions.
class TKvlFilterKop : public QHeaderView {
    Q_OBJECT
public:
    explicit TKvlFilterKop(QWidget* ouder);
    void ZetFilterAan(bool aan);
    bool FilterAan() const { return FAan; }
    void MaakEditors(int aantal, int vanaf);
    QLineEdit* Editor(int kolom) const;
    void WisEditors();
    std::function<void(int kolom, const QString& tekst)> OpFilter;
    int KopHoogte() const;
    // Lays the editors under their columns' current positions.
    void Schik();
    // The editors lie in a row of their own over the header, a child of
    // this widget (an ancestor of the header), so that assistive technology
    // finds them: a table shows it its cells, not the header's children.
    void ZetRijOuder(QWidget* ouder);
    QWidget* Rij() const { return FRij; }

    QSize sizeHint() const override;

protected:
    void updateGeometries() override;
    void paintSection(QPainter* p, const QRect& r, int sectie) const override;
    void moveEvent(QMoveEvent* e) override;
    void changeEvent(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    void Leg();
    QWidget* FRij = nullptr;
    bool FAan = false;
    bool FNogEens = false; // a second pass is asked for
    std::vector<QLineEdit*> FEditors; // per model column; null where none
};

class TKvlGrid : public QWidget {
    Q_OBJECT
public:
    TKvlGrid(QWidget* ouder, const QString& naam);
    ~TKvlGrid() override;

    void Kolom(const QString& kop, qreal breedte, TKvlKolSoort soort = TKvlKolSoort::ksTekst);
    void Leeg();
    // Room for this many rows before a fill of known size.
    void Reserveer(int rijen);
    void Rij(int id, const QStringList& waarden);
    void Totaal(const QStringList& waarden);
    // Which collected rows show, per row in the order collected (rows
    // beyond show; none given: all): a search over rows kept. Before Klaar
    // it goes with that fill; after it, it filters the rows now shown at
    // once, with the totals row set since, and keeps them, their order and
    // the chosen row where it still shows. Leeg forgets it.
    void ZetZichtbaar(std::vector<bool> zicht);
    void Klaar();
    // Shows no rows and no totals, with a line saying why.
    void LeegMetInfo(const QString& info);
    int GekozenId() const;
    void Kies(int id);
    // Leaves no row chosen (without OnKies), so a click on the row that was
    // chosen reports it again.
    void KiesGeen();
    // The rows collected and shown by ZetZichtbaar.
    int Aantal() const;
    QStringList Koppen() const { return FKoppen; }
    QString KopBij(const QPoint& p) const;
    std::vector<int> Aangevinkt() const;
    void VinkAlles(bool aan);
    void WisFilter();
    void Inhoud(QStringList& koppen, std::vector<QStringList>& rijen, QStringList& totaal) const;
    void Standaard();
    // Answers the report's path.
    QString DrukAf(QWidget* vorm, const QString& titel, const QString& ondertitel);
    // Answers the file written, empty when the user cancelled.
    QString NaarExcel(const QString& bestandsnaam);

    void ZetVinkKolom(bool aan);
    bool VinkKolom() const { return FVink; }
    void ZetInfo(const QString& tekst);
    void ZetStrekKolom(int kolom) { FStrekKolom = kolom; }
    int StrekKolom() const { return FStrekKolom; }
    void ZetSorteren(bool aan) { FSorteren = aan; }
    void ZetFilteren(bool aan) { FFilteren = aan; }
    bool Opgezet() const { return FOpgezet; }
    const QString& Naam() const { return FNaam; }
    bool MetTotaal() const { return FMetTotaal; }
    // Saves changed widths (as after releasing the mouse over the header).
    void BewaarBreedtes();
    std::vector<qreal> HuidigeBreedtes() const { return FHuidig; }

    QTableView* Grid() const { return FGrid; }
    QTableView* TotaalRij() const { return FVoet; }
    TKvlFilterKop* Kop() const { return FKop; }
    TKvlGridModel* Model() const { return FModel; }
    TKvlGridProxy* Proxy() const { return FProxy; }
    TKvlLabel* InfoLabel() const { return FInfo; }

    bool OpenBijKlik = false;
    // The user chose another row; also when rows held during a click show
    // and the chosen row has changed with them (0: none chosen).
    TProcInt OnKies;
    TProcInt OnOpen;
    TKvlGridOpmaakEvent OnOpmaak;
    TProc OnVink;
    std::function<void(const QPoint& scherm)> OnRechtsKlik;
    std::function<bool(int id)> VinkBij;
    std::function<void(int id, int kolom)> OnKlik;
    // While OnKlik runs: whether the press of this click chose its row.
    bool KlikKoos() const { return FKlikKoos; }

    // for the models
    TKvlKolSoort Soort(int modelKolom) const;
    int Off() const { return FOff; }
    int DataKolommen() const { return int(FKoppen.size()); }
    bool Gevinkt(int id) const { return FGevinkt.contains(id); }
    bool MagVinken(int id) const { return id != 0 && (!VinkBij || VinkBij(id)); }
    int ProxyRijVan(int id) const;
    // A click sequence on the rows is running.
    bool KlikLoopt() const;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    // Rows, totals and info text stay out of the window's free corner: a
    // tall list gives the corner's height to its info line, a short pane
    // keeps a lane beside it.
    void VolgVrijeHoek();
    void PasDatumKolommen();
    void ZetOp();
    // The Menu key or Shift+F10: OnRechtsKlik for the focused row.
    bool MenuVanToetsenbord();
    void PasBreedtesToe();
    void WisselVink(int proxyRij);
    int IdVanProxy(int proxyRij) const;
    void SyncVoet();
    void ZetVoet();

    class TKlikReeks;
    TKlikReeks* FReeks = nullptr;
    int FVoorDruk = 0;  // the row chosen before the last left press
    bool FKlikKoos = false;
    QString FNaam;
    QTableView* FGrid = nullptr;
    TKvlFilterKop* FKop = nullptr;
    QTableView* FVoet = nullptr;
    TKvlGridModel* FModel = nullptr;
    TKvlGridModel* FTotaalModel = nullptr;
    TKvlGridProxy* FProxy = nullptr;
    TKvlLabel* FInfo = nullptr;
    QStringList FKoppen;
    std::vector<TKvlKolSoort> FSoorten;
    std::vector<qreal> FBreedtes;
    std::vector<qreal> FHuidig;
    bool FKopNeer = false;
    std::vector<QStringList> FRijen;
    std::vector<int> FIds;
    std::vector<bool> FZicht;
    bool FGevuld = false; // the collected rows are the ones shown
    QStringList FTotalen;
    bool FMetTotaal = false;
    bool FOpgezet = false;
    int FStrekKolom = -1;
    bool FBezig = false;
    bool FVerlaat = false; // the current row leaves the shown rows
    bool FVink = false;
    int FOff = 0;
    QSet<int> FGevinkt;
    bool FSorteren = true;
    bool FFilteren = true;
};

QString KvlGridsBestand();
QString KvlGridSleutel(int index, const QString& kop);
void KvlGridsStandaard();
// The CSV file of a grid's contents: ";" between fields, CRLF after every
// line, UTF-8 with byte-order mark. Kinds per data column: text cells that a
// spreadsheet would run as a formula get a leading apostrophe.
QByteArray KvlCsv(const QStringList& koppen, const std::vector<QStringList>& rijen, const QStringList& totaal,
                  const std::vector<TKvlKolSoort>& soorten);

// The bar of filter controls above a grid; controls stand in the order added.
class TKvlFilterBalk : public TKvlVlak {
    Q_OBJECT
public:
    explicit TKvlFilterBalk(QWidget* ouder);
    TKvlLabel* Tekst(const QString& s);
    QComboBox* Keuze(const QString& kop, const QStringList& items, int breedte, TProc opWijzig, int start = 0);
    QLineEdit* Zoek(const QString& kop, const QString& hint, int breedte);
    // Captions shown as written (uKvlOpschrift).
    QPushButton* Knop(const TKvlOpschrift& s, int breedte, TProc opKlik, bool rechts = false);
    QDateEdit* Datum(const QString& kop, const QDate& d, int breedte, TProc opWijzig);
    QCheckBox* Vink(const TKvlOpschrift& s, bool aan, int breedte);
    void Ruimte(int breedte);

private:
    void Plaats(QWidget* c, int breedte, bool rechts, int rechterMarge = 6);
};

// A popup menu at a screen point; "-" is a separator, "!text" a disabled
// item, every text shown as written (uKvlOpschrift); OpKies gets the
// entry's index after the menu has closed.
class QMenu;
QMenu* KvlMenu(QWidget* control, const QPoint& scherm, const TKvlMenuItems& items, TProcInt opKies);
QMenu* KvlMenuBij(QWidget* control, const TKvlMenuItems& items, TProcInt opKies);
// The menu currently held (tests).
QMenu* KvlHuidigMenu();
