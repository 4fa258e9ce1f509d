#pragma once
// The practice's ZorgMail mailbox: received and sent messages, attachments,
// client links, replies and new messages, and the mailbox settings.

#include "uSchermen.h"
#include "uUitkomst.h"
#include "uZorgData.h"

#include <QPointer>
#include <vector>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class TKvlGrid;
class TKvlRij;

// "Re: " before a subject unless it already begins with "re:".
QString ZmAntwoordOnderwerp(const QString& onderwerp);
// The quoted text of a reply.
QString ZmAntwoordTekst(const QString& van, const QDateTime& datum, const QString& tekst);
// The status column of a message.
QString ZmStatusTekst(const TZmBericht& b);

class TFmxZorgMail : public TFmxScherm {
    Q_OBJECT
public:
    TFmxZorgMail(QObject* eigenaar, QWidget* vorm, QWidget* ouder);
    ~TFmxZorgMail() override;

    void Laad() override;
    bool Terug() override;

    TKvlLijstDetail* FLD = nullptr;
    QLineEdit* FZoek = nullptr;
    TKvlGrid* FGrid = nullptr;
    QComboBox* FMapKeuze = nullptr;
    // Fields of the compose page: gone when the page is replaced.
    QPointer<QLineEdit> FAan;
    QPointer<QLineEdit> FOnderwerp;
    QPointer<QPlainTextEdit> FTekst;
    QPointer<TKvlRij> FKlantRij;

    void OpenBericht(int id);
    void BijlageTik(int index);
    void KoppelTik();
    void BehandelplanTik();
    void Beantwoord();
    void NieuwTik();
    void AdresboekTik();
    void VerstuurTik();
    void AnnuleerTik();
    void OphalenTik();
    void InstellingenTik();

private:
    bool Online() const { return IsOnline(); }
    void BouwDesktop();
    void VulGrid();
    void MapWijzig();
    void ToonDetail();
    void Opstellen(const QString& aan, const QString& onderwerp, const QString& tekst, int klantId,
                   const QString& klantNaam);
    void ZetNieuwKlant(int id, const QString& naam);

    QWidget* FForm;
    bool FInkomend = true;
    TZmStatus FStatus;
    std::vector<TZmBericht> FLijst;
    TZmBericht FDetail;
    std::vector<TZmBijlage> FBijlagen;
    int FDetailId = 0;
    int FNieuwKlantId = 0;
    QString FNieuwKlantNaam;
    bool FStil = false;
    // A send whose answer may be lost, per address and subject: no read
    // tells whether it went, so the next press asks first.
    TSchrijfActie<QString> FVerstuur;
    // An attachment filed in a client's dossier, keyed by attachment and
    // client: after a lost answer the next filing finds the document made.
    TSchrijfActie<int> FNaarDossier{
        QStringLiteral("De bijlage staat misschien al in het dossier. Toch nog een keer toevoegen?")};
};
