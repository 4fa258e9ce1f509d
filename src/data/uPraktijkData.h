#pragma once
// Practice-wide data around the agenda: staff, treatments, the weekly
// roster, absences, the waiting list, online bookings and travel days.
// Static operations only; every call goes to the server, nothing is kept.

#include "uCurrency.h"

#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

struct TMedewerkerKort {
    int Id = 0;
    QString Naam;
};

struct TBehandelingKort {
    int Id = 0;
    QString Naam;
    int DuurMinuten = 0;
};

struct TRoosterDag {
    int MedewerkerId = 0;
    QString MedewerkerNaam;
    QDateTime Datum;
    QString Werk;
    QString Online;
    QString OnlineBlokken;
    QString Pauze;
    QString Opmerking;
    QString Afwezigheid;
    bool Afwijkend = false;
    int WerkMinuten = 0;
    int AfwezigMinuten = 0;
};

// One blocked period as seen from one day.
struct TAfwezigInfo {
    int Id = 0;
    QDateTime Van;
    QDateTime Tot;
    int SoortIndex = 6; // index into BlokkadeCodes / BlokkadeSoortNamen
    QString Reden;
    bool Praktijk = false; // holds for the whole practice

    // The line for the day of `datum`: times or "Hele dag", kind, reason,
    // whole practice and, for more than a day, the span.
    QString Tekst(const QDateTime& datum) const;
    // The roster dialog's name for the same line.
    QString Omschrijving(const QDateTime& datum) const { return Tekst(datum); }
};

struct TWachtInfo {
    int Id = 0;
    int KlantId = 0;
    int BehandelingTypeId = 0;
    int DuurMinuten = 0;
    int MedewerkerId = 0; // 0: any employee
    QString KlantNaam;
    QString Telefoon;
    QString Behandeling;
    QString MedewerkerNaam;
    QString Voorkeur;
    QString Notitie;
    QDateTime Toegevoegd;
    QDateTime VanafDatum; // invalid: as soon as possible
};

struct TOnlineBoeking {
    int Id = 0;
    int AfspraakId = 0;
    QDateTime Aangemaakt;
    QDateTime AfspraakStart;
    QString KlantNaam;
    QString Behandelingen;
    QString Status;
    QString StatusTekst;
    QString GeannuleerdDoor;
    QString Melding;
    Currency Bedrag;
    bool NieuweKlant = false;
};

struct TReisStopInfo {
    QString Soort;
    QString Omschrijving;
    QString Adres;
    QString Melding;
    QDateTime Tijd;
    double Km = 0;
    int Minuten = 0;
    bool Geschat = false;
};

struct TReisDagInfo {
    QDateTime Datum;
    int MedewerkerId = 0;
    QString MedewerkerNaam;
    QString Melding;
    double TotaalKm = 0;
    int TotaalMinuten = 0;
    bool Geschat = false;
    std::vector<TReisStopInfo> Stops;
};

class TPraktijkData {
public:
    TPraktijkData() = delete;

    // The logged-in user's employee; 0 when the user has none.
    static int EigenMedewerkerId();
    // Active staff and treatment types, by name.
    static std::vector<TMedewerkerKort> Medewerkers();
    static std::vector<TBehandelingKort> Behandelingen();

    static std::vector<TRoosterDag> WeekRooster(const QDateTime& maandag, int medewerkerId);
    // Vast: the times become the fixed roster of that weekday.
    static void ZetRooster(int medewerkerId, const QDateTime& datum, const QString& werk, const QString& online,
                           const QString& pauze, const QString& opmerking, bool vast);
    static void HerstelRooster(int medewerkerId, const QDateTime& datum);

    // The blocks overlapping the day that hold for the employee or for the
    // whole practice, by start.
    static std::vector<TAfwezigInfo> Afwezigheid(int medewerkerId, const QDateTime& datum);
    // Employee 0: the block holds for the whole practice. SoortIndex outside
    // 0..6 leaves the kind empty.
    static void VoegAfwezigToe(int medewerkerId, const QDateTime& van, const QDateTime& tot, int soortIndex,
                               const QString& reden);
    // Deletes the block; an id that no longer exists does nothing.
    static void VerwijderAfwezig(int id);
    // The block is no longer stored (a lost delete's answer read back).
    static bool AfwezigWeg(int id);
    // A block as VoegAfwezigToe would store it is there (a lost answer read back).
    static bool ZoekAfwezig(int medewerkerId, const QDateTime& van, const QDateTime& tot, int soortIndex,
                            const QString& reden);

    static std::vector<TWachtInfo> Wachtlijst();
    // The new entry's id. Vanaf invalid: as soon as possible.
    static int ZetOpWachtlijst(int klantId, int behandelingTypeId, int medewerkerId, const QDateTime& vanaf,
                               const QString& voorkeur, const QString& notitie);
    static void HaalVanWachtlijst(int id);
    // The entry of the client for this treatment, employee and wish, as
    // ZetOpWachtlijst would store it; nothing when the list has none.
    static std::optional<int> ZoekOpWachtlijst(int klantId, int behandelingTypeId, int medewerkerId,
                                               const QString& voorkeur, const QString& notitie);
    // The new appointment's id.
    static int PlanIn(int id, int medewerkerId, const QDateTime& start);

    // Bookings of the days Van up to and including Tot.
    static std::vector<TOnlineBoeking> OnlineBoekingen(const QDateTime& van, const QDateTime& tot);
    // Travel days of the days Van up to and including Tot (employee 0: all).
    // Makes its own connection; may run on a pool thread.
    static std::vector<TReisDagInfo> Reisdagen(const QDateTime& van, const QDateTime& tot, int medewerkerId);
};

// "2:30 u" for 150.
QString MinutenTekst(int minuten);
// "9:05" or "9.05" to minutes (hours 0..24, minutes 0..59); false leaves
// `minuten` untouched.
bool LeesTijd(const QString& tekst, int& minuten);
// "9:00-12:30, 13.00-17.00" to "09:00-12:30;13:00-17:00"; an empty text is
// valid. False at the first bad block (`uit` then holds the blocks before).
bool NormaliseerTijdblokken(const QString& tekst, QString& uit);
// "5-3-26 9:30" (day, month, year; a year below 100 is 20xx) to a moment.
bool LeesDatumTijd(const QString& tekst, QDateTime& waarde);
