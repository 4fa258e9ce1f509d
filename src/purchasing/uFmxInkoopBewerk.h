#pragma once
// The edit dialog of one purchase invoice: its header and lines, drawn as a
// card over the window. Every change is written to the server at once; a
// concept is freely editable, a booked invoice only takes its note, its VAT
// treatment, article links and logged corrections of a line.

#include "uInkoopBewerkData.h"
#include "uKvlBouw.h"
#include "uUitkomst.h"

#include <QObject>
#include <functional>
#include <vector>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class TKvlDatumVeld;
class TKvlGrid;
class TKvlLabel;
class TKvlVenster;

// Position of the first entry with the id, -1 when absent.
int KeuzeIndex(const std::vector<TInkoopKeuze>& lijst, int id);
// The optional first text, then every name.
QStringList KeuzeTeksten(const std::vector<TInkoopKeuze>& lijst, const QString& eerste = QString());

class TFmxInkoopBewerk : public QObject {
    Q_OBJECT
public:
    // Loads the invoice and shows the dialog; returns at once. OnKlaar runs
    // once after closing, and only when something was saved.
    static void Open(QWidget* vorm, int factuurId, TProc onKlaar);

private:
    TFmxInkoopBewerk(QWidget* vorm, int id, TProc onKlaar);
    void Bouw();
    void ToonRegels();
    void LeverancierGewijzigd();
    void BedragVerlaten(int veld);
    bool LeesKop(TInkoopKop& k);
    bool BewaarKop(bool geenVraag);
    void VoegRegelToe();
    void VerwijderRegel(int id);
    // One change of the lines on the server, then the lines read again and
    // shown; false, with the message shown, when either fails.
    bool WijzigRegels(const std::function<void()>& wijziging);
    void WijzigRegel(int id);
    void Klaar();

    QWidget* FForm;
    int FId;
    TInkoopKop FKop;
    std::vector<TInkoopRegelBewerk> FRegels;
    std::vector<TInkoopKeuze> FLeveranciers;
    std::vector<TInkoopKeuze> FSoorten;
    std::vector<TInkoopKeuze> FArtikelen;
    TProc FOnKlaar;
    bool FGewijzigd = false;
    // A new line whose answer may be lost: the next press first reads the
    // lines.
    TSchrijfActie<int> FNieuweRegel;
    // A booked line's correction and its article link, per line and what
    // was sent: after a lost answer the stored line tells.
    TSchrijfActie<QString> FCorrectie;
    TSchrijfActie<QString> FKoppeling;
    bool FConcept = false;
    TKvlVenster* FV = nullptr;
    QComboBox* edLev = nullptr;
    QLineEdit* edNummer = nullptr;
    QLineEdit* edOms = nullptr;
    QLineEdit* edExcl = nullptr;
    QLineEdit* edBtw = nullptr;
    QLineEdit* edIncl = nullptr;
    TKvlDatumVeld* dtDatum = nullptr;
    TKvlDatumVeld* dtVerval = nullptr;
    QComboBox* cbBetaal = nullptr;
    QComboBox* cbAftrek = nullptr;
    QPlainTextEdit* meNotitie = nullptr;
    TKvlGrid* FGrid = nullptr;
    TKvlLabel* FTotaal = nullptr;
};
