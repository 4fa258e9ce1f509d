#pragma once
// The agenda's rules as plain functions: Dutch date texts, the views, the
// time range of the grid, the texts and colours of items, the day line, the
// column widths and the availability rules. No widgets, no server.

#include "uAgendaData.h"
#include "uKvlThema.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

// ---- Dutch dates ----

// A date or time in the agenda's patterns: "dddd d mmmm", "ddd d-m",
// "hh:nn", "mmmm yyyy" ("m" month, "n" minute, "h" 24-hour), Dutch names
// whatever the machine's locale is.
QString NlDatum(const QDate& dag, const QString& patroon);
QString NlDatum(const QDateTime& moment, const QString& patroon);
// The pattern in Qt's letters.
QString QtPatroon(const QString& patroon);
// "hh:nn" of a moment; a moment at midnight of the next day stays "00:00".
QString UurTekst(const QDateTime& moment);

// ---- views ----

struct TWeergaveInfo {
    int Dagen = 1;
    int Stap = 1;      // days of "‹" and "›"
    int CelHoogte = 24;
    bool Compact = false;
};
// View 0 "Dag", 1 "Werkweek", 2 "Week (ma-zo)", 3 "Compact"; others clamp.
TWeergaveInfo WeergaveInfo(int index);
// The first day shown: the date itself for "Dag", else the Monday of its week.
QDate EersteDag(int index, const QDate& datum);
// The Monday on or before the date.
QDate MaandagVan(const QDate& datum);

// ---- the grid ----

// Rows of 15 minutes: Start up to (not including) Eind, 0..96.
struct TRasterBereik {
    int Start = 32;
    int Eind = 72;
};
// 08:00 to 18:00, widened to the quarter before the earliest start and after
// the latest end of every line that is not cancelled; an end on a later day
// than its start runs the grid to 24:00.
TRasterBereik RasterBereik(const std::vector<TAgendaRegel>& regels);
// Not cancelled, and its start day is one of the shown days.
bool RegelZichtbaar(const TAgendaRegel& r, const QDate& startDag, int dagen);
// The column within a day of an employee: the first match, 0 when none.
int KolomVanMedewerker(const std::vector<int>& kolMedIds, int medewerkerId);

// ---- items ----

struct TItemKleuren {
    TKleur Basis = 0;       // title fill, title stroke and item stroke
    TKleur TitelLetter = 0;
    TKleur Vulling = 0;
    TKleur Letter = 0;
};
TItemKleuren ItemKleuren(const TAgendaRegel& r, const TKvlThema& t);
// The colour of the strip along an item's left edge.
TKleur StatusKleur(const QString& status, const TKvlThema& t);
// "☑", "✓", "✗" or empty.
QString StatusTeken(const QString& status);
// kolMed: columns per day (1: staff not side by side).
QString ItemTitel(const TAgendaRegel& r, int kolMed, int aantalVestigingen);
QString ItemTekst(const TAgendaRegel& r, bool compact);
// The information line while the mouse is over the item.
QString HoverTekst(const TAgendaRegel& r);

constexpr TKleur KleurSelectie = 0xFF0078D7;
constexpr TKleur KleurVoltooid = 0xFF9E9E9E;

// ---- hints, day line, widths, help line ----

// The hint of a column header: naast: staff side by side, then medewerker and
// naam are the column's employee.
QString KolomHintTekst(const QDate& dag, bool naast, int medewerker, const QString& naam,
                       const std::vector<TAgendaRegel>& regels, const std::vector<TNietBeschikbaar>& nb);

// Booked minutes of the day as a percentage of the window's available
// minutes, capped at 100; -1 when less than one minute is available.
int Bezetting(const QDate& dag, int displayStart, int displayEind, int eenheidMinuten,
              const std::vector<TAgendaRegel>& regels, const std::vector<TNietBeschikbaar>& nb);

struct TKm {
    double Km = 0;
    bool Geschat = false;
};
TKm DagKm(const QDate& dag, const std::vector<TReisDagTotaal>& reis);
double MedewerkerKm(int medewerkerId, const std::vector<TReisDagTotaal>& reis);
// "12 km" and "*" when estimated.
QString KmTekst(const TKm& km);

struct TDagInfo {
    QString Regel;                 // the day line; empty: hidden
    std::vector<QString> Groepen;  // side by side: the header of each day
    std::vector<QString> Resources; // side by side: the header of each column employee
};
struct TDagInfoInvoer {
    QDate StartDag;
    int Dagen = 1;
    int MedewerkerId = 0;
    std::vector<int> KolMedIds; // empty: not side by side
    std::vector<QString> KolMedNamen;
    int DisplayStart = 32;
    int DisplayEind = 72;
    int EenheidMinuten = 15;
};
TDagInfo DagInfo(const TDagInfoInvoer& in, const std::vector<TAgendaRegel>& regels,
                 const std::vector<TNietBeschikbaar>& nb, const std::vector<TReisDagTotaal>& reis);
// The day line over lines no wider than `ruimte` (`breedte` measures a
// text): broken only between days, where the separator goes; a day wider
// than a line has that line to itself.
QStringList DagRegelRegels(const QString& regel, const std::function<int(const QString&)>& breedte, int ruimte);

struct TKolomBreedte {
    bool Rekken = true;
    int Breedte = 120; // the width of every column when not stretched
};
TKolomBreedte KolomBreedte(int plannerBreedte, int kolommen, bool naastElkaar);

QString HulpRegelTekst(const QDate& datum, int klembordId, const QString& klembordTekst);

// ---- availability ----

// Rule 1: the cell starting at t in a column; naast: staff side by side and
// medewerker the column's employee.
bool IsNietBeschikbaar(const std::vector<TNietBeschikbaar>& nb, const QDateTime& t, bool naast, int medewerker);
// Rule 2: only the start moment counts.
bool NietBeschikbaarOp(const std::vector<TNietBeschikbaar>& nb, const QDateTime& moment, bool naast,
                       int medewerkerId, QString& reden);
// Rule 3: the whole interval; periods of employee 0 count for everybody.
bool ConflictInPeriode(const std::vector<TNietBeschikbaar>& nb, const QDateTime& start, const QDateTime& eind,
                       bool naast, int medewerkerId, QString& reden);
// The questions of rules 2 and 3.
QString NieuweAfspraakVraag(const QDateTime& moment, int medewerkerId, const QString& reden);
QString WijzigingVraag(const QString& klant, const QDateTime& start, const QDateTime& eind, int medewerkerId,
                       const QString& reden, int aantal);

// ---- the month ----

// The appointments of each of the 42 days from the first shown day, in list
// order; cancelled ones dropped.
std::vector<std::vector<TAgendaRegel>> VerdeelMaand(const std::vector<TAgendaRegel>& regels, const QDate& eerste);
// "6" or "6   3 afspr."
QString MaandDagTekst(int dag, int aantal);
// "09:30 Jan Jansen"
QString MaandRegelTekst(const TAgendaRegel& r);
QString MaandMeerTekst(int aantal);
// What a month cell of that height lists of its day's appointments: lines
// of 16 under the 22 of the day line, at most four, and "+ n meer" for the
// rest, each whole inside the cell.
struct TMaandCelRegels {
    int regels = 0;
    bool meer = false;
};
TMaandCelRegels MaandCelRegels(int aantal, int celHoogte);
// The first of the month of the date moved by stappen months.
QDate MaandStap(const QDate& maand, int stappen);
