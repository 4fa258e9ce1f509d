#pragma once
// The care side of the practice: the ZorgMail mailbox with its treatment
// plans, the claimable care per client and year, and the care trajectories
// and refund care notes of invoices. Static operations only.

#include "uCurrency.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <vector>

struct TZmStatus {
    bool Ingesteld = false;
    QString Adres;
    QString LaatsteOphaal; // as the server writes it
    QString Melding;
    int Ongelezen = 0;
    QString Klantnummer;
    bool SleutelIngesteld = false; // the key itself never comes back
};

struct TZmBericht {
    int Id = 0;
    bool Inkomend = false;
    QString Van;
    QString Aan;
    QString Onderwerp;
    QString Tekst;
    QDateTime Datum;
    bool Gelezen = false;
    int KlantId = 0; // 0: not linked
    QString KlantNaam;
    QString Status;
    QString Fout;
    int AantalBijlagen = 0;
    QString PlanStatus;
};

struct TZmBijlage {
    int Id = 0;
    QString Naam;
    QString MimeType;
    int Grootte = 0; // bytes
};

struct TZmAdres {
    QString Naam;
    QString Adres;
    QString Organisatie;
    QString Plaats;
};

struct TDeclaratieRegel {
    QDateTime Datum;
    QString Soort;
    QString Titel;
    QString Details;
    Currency Bedrag;
};

struct TZorgtrajectInfo {
    int Id = 0;
    QString Nummer;
    QString Naam;
    QDateTime Start;
};

struct TZorgnotaUitslag {
    QString TrajectNummer;
    QString Ontbreekt; // empty when nothing is missing
};

class TZorgMailData {
public:
    TZorgMailData() = delete;

    static TZmStatus Status();
    static std::vector<TZmBericht> Berichten(bool inkomend, const QString& zoek);
    // Raises "Bericht niet gevonden." when the server has no such message.
    static TZmBericht Bericht(int id);
    static std::vector<TZmBijlage> Bijlagen(int berichtId);
    static QByteArray BijlageInhoud(int id);
    static QString Ophalen();
    static QString Verstuur(const QString& aan, const QString& onderwerp, const QString& tekst, int klantId);
    // KlantId 0 unlinks.
    static void KoppelKlant(int berichtId, int klantId);
    // The new dossier document's id.
    static int BijlageNaarDossier(int bijlageId, int klantId, const QString& omschrijving);
    static std::vector<TZmAdres> Adresboek(const QString& zoek);
    // An empty key keeps the stored one.
    static void Instellen(const QString& klantnummer, const QString& adres, const QString& sleutel);
    static QString Test();
    // The plan as the server reads it. Makes its own connection; may run on
    // a pool thread.
    static QString LeesBehandelplan(int berichtId, bool opnieuw);
    static QString PlanBehandelplan(const QString& json);
    static QString VerwerkBehandelplan(int berichtId, const QString& json);
    static void NegeerBehandelplan(int berichtId);
};

class TDeclaratieData {
public:
    TDeclaratieData() = delete;

    static std::vector<TDeclaratieRegel> Overzicht(int klantId, int jaar);
};

class TZorgnotaData {
public:
    TZorgnotaData() = delete;

    // The client's active trajectories, newest start first.
    static std::vector<TZorgtrajectInfo> Trajecten(int klantId);
    // What the invoice lacks for a note; empty when nothing.
    static QString Controleer(int factuurId);
    // TrajectId 0 with a name starts a new trajectory.
    static TZorgnotaUitslag Maak(int factuurId, int trajectId, const QString& naam, const QDateTime& start);
};

// "1023 B", "2 kB", "1,5 MB".
QString GrootteTekst(qint64 grootte);
