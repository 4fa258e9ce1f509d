#pragma once
// The sales invoices of a period: a grid with search, ticks and a totals
// row, one invoice in detail with its lines, totals and payments, the
// actions the user's rights and the invoice allow, PDFs and mail of the
// ticked invoices in one go, printing and export of the list, and the sale
// of gift vouchers.

#include "uFactuurData.h"
#include "uFactuurLogica.h"
#include "uKvlGrid.h"
#include "uSchermen.h"
#include "uUitkomst.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

class QComboBox;
class QLineEdit;
class QPushButton;

// Whole days from the due date to today, truncated towards zero.
int DagenTeLaat(const QDateTime& vervaldatum, const QDate& vandaag);
// The style of one cell of the invoice grid by the row's status text.
TKvlCelOpmaak FactuurCelOpmaak(const QString& statusTekst, bool credit, int kolom);
// "0.#" in Dutch form: "21", "9,5".
QString PercentageTekst(double waarde);
// "1 factuur", "%d facturen".
QString FactuurAantalTekst(int n);

class TFmxFacturen : public TFmxFacturenBasis {
    Q_OBJECT
public:
    TFmxFacturen(QObject* eigenaar, QWidget* vorm, QWidget* ouder);
    ~TFmxFacturen() override;

    void Laad() override;
    bool Terug() override;
    // The nine characters a file name may not hold, each as "-".
    static QString VeiligeBestandsnaam(const QString& naam);

    void OpenTik();
    void ActiesTik();
    void VinkTik();
    void LijstTik();
    void CadeaubonVerkopenTik();
    void ToonFactuur(int id);
    void ToonActieMenu(const QPoint& scherm);
    void VoerActieUit(int n);
    void PdfAangevinkt();
    void MailAangevinkt();
    // Shows these invoices as a load of the period would (no server call).
    void ToonLijst(std::vector<TFactuurInfo> lijst);

    TFactuurPeriode Periode() const { return FPeriode; }
    const TFactuurDetail& Detail() const { return FDetail; }
    int DetailId() const { return FDetailId; }
    // The folder of the last bulk PDF (empty when none was made).
    const QString& LaatsteMap() const { return FLaatsteMap; }

    TKvlLijstDetail* FLD = nullptr;
    QLineEdit* FZoek = nullptr;
    QComboBox* FPeriodeKeuze = nullptr;
    TKvlGrid* FGrid = nullptr;
    QPushButton* FActiesKnop = nullptr;
    QPushButton* FVinkKnop = nullptr;
    QPushButton* FLijstKnop = nullptr;
    QPushButton* FCadeaubonKnop = nullptr;

private:
    bool Online() const { return IsOnline(); }
    void BouwDesktop();
    void VulLijst();
    void VulGrid();
    void ZoekWijzig();
    // Shows the rows that match the search with their totals; answers how many.
    int Zoek();
    void ZetLijstInfo(int aantal);
    bool Getoond(int plaats) const;
    void OpmaakCel(int id, int kolom, TKvlCelOpmaak& opmaak);
    void VinkInfo();
    void PeriodeWijzig();
    void ToonFout(const std::exception& e);
    bool LaadDetail(int id);
    void BouwDetail();
    void Ververs(bool lijstOok);
    std::vector<int> GekozenIds() const;
    std::vector<int> TeVerwerken() const;
    void Boek(const std::function<void()>& doe, bool lijstOok);
    QString NummerVan(int id) const;

    void DoePdf();
    void DoeMail();
    void DoeBetaalverzoek();
    void DoeBetaling();
    // After a lost answer of the booking under `sleutel` its check runs
    // first and the invoice is read again: whether that booking was done
    // (false too when none is pending); none when the check failed (told).
    std::optional<bool> VorigeNagekeken(const QString& sleutel);
    // What is open on the invoice now; none after telling why not, ending
    // on what was therefore not done.
    std::optional<Currency> OpenNu(int id, const QString& niets = QStringLiteral("er is niets geboekt"));
    void DoeCadeaubon();
    void DoeZorgnota();
    void MaakZorgnota(int trajectId, const QString& naam);
    void DoeCredit();

    QWidget* FForm;
    TFactuurPeriode FPeriode = TFactuurPeriode::fpOpenstaand;
    std::vector<TFactuurInfo> FLijst;
    TFactuurDetail FDetail;
    int FDetailId = 0;
    // Per invoice id its place in FLijst, and per place the status text of
    // the last fill: the style of a cell asks for both.
    QHash<int, int> FPerId;
    std::vector<QString> FStatussen;
    // Per place in FLijst its search key, made when the list changes, and
    // whether the search shows it.
    std::vector<TFactuurZoekSleutel> FZoekSleutels;
    std::vector<bool> FGetoond;
    QString FLaatsteMap;
    // Bookings (payments, vouchers) and payment requests per invoice id,
    // and the gift vouchers sold: found after a lost answer, not repeated.
    TSchrijfActie<> FBoeking;
    TSchrijfActie<QString> FVerzoek;
    TSchrijfActie<QString> FCadeaubon{
        QStringLiteral("De cadeaubon is misschien al aangemaakt. Toch nog een keer aanmaken?")};
};
