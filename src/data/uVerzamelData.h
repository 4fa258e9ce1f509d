#pragma once
// Collective invoices: open invoices of a client group combined into one
// invoice to the group, with its PDF, CSV, mailing, payment and withdrawal.
// Static operations only.

#include "uCurrency.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <vector>

struct TVerzamelGroep {
    int Id = 0;
    QString Naam;
    QString Email; // empty when none
};

// One open invoice of a group.
struct TVerzamelOpen {
    int FactuurId = 0;
    QString Nummer;
    QString KlantNaam;
    QDateTime Datum;
    Currency Totaal;
    Currency Open;
};

// One collective invoice.
struct TVerzamelInfo {
    int Id = 0;
    QString Nummer;
    QDateTime Datum;
    QDateTime Vervaldatum;
    int GroepId = 0; // 0: no group
    QString GroepNaam;
    int Aantal = 0; // invoices it combines
    Currency Totaal;
    QString Status;
    QDateTime BetaaldOp; // invalid: not paid
    QString Opmerking;

    bool IsOpen() const { return Status.compare(u"betaald", Qt::CaseInsensitive) != 0; }
};

class TVerzamelData {
public:
    TVerzamelData() = delete;

    static std::vector<TVerzamelGroep> Groepen();
    static std::vector<TVerzamelOpen> OpenFacturen(int groepId);
    // The newest 200, newest first.
    static std::vector<TVerzamelInfo> Lijst();
    // The new collective invoice's id.
    static int Maak(int groepId, const std::vector<int>& factuurIds, const QString& opmerking);
    static QByteArray Pdf(int id);
    static QString Csv(int id);
    static QString Mail(int id);
    static void Betaald(int id);
    static void Intrekken(int id);
};

// The ids as the server reads them: each followed by a comma ("12,15,20,").
QString FactuurIdsTekst(const std::vector<int>& factuurIds);
