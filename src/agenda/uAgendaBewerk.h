#pragma once
// The agenda's editing rules as plain functions: drags, arrow steps, the
// changes to save and how each is sent, the editor's numbers, the proposed
// plan-in moment, the swipe and the order of keys and of "back".

#include "uAgendaData.h"

#include <QDateTime>
#include <QPoint>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

// ---- times ----

QDateTime AfrondenOpMinuut(const QDateTime& t);
// Differs by 30 seconds or more (either side invalid counts as different
// only when the other is valid).
bool TijdAnders(const QDateTime& a, const QDateTime& b);

// The length a move keeps, in seconds: the length on the wall clock, as the
// planner shows it (01:30-02:30 on the night the clock goes back is an
// hour, 01:30-03:30 on the night it skips an hour is two), in every
// process; only a time that ends before it starts on the wall clock (02:45
// summer to 02:00 winter time) keeps its real length.
qint64 KlokLengte(const QDateTime& start, const QDateTime& eind);
// The end of an appointment moved to a new start: that length kept,
// whatever day it comes from or goes to.
QDateTime VerplaatstEind(const QDateTime& nieuweStart, const QDateTime& start, const QDateTime& eind);

// ---- drags ----

struct TTijdvakNieuw {
    QDateTime Start;
    QDateTime Eind;
};
// The new times of a dragged line. duur: the lower edge is dragged;
// celTijd: the cell under the mouse; verschilSec: the grabbed cell's time
// minus the line's start on the wall clock; eenheid: minutes of one cell.
TTijdvakNieuw SleepTijden(bool duur, const QDateTime& start, const QDateTime& eind, const QDateTime& celTijd,
                          qint64 verschilSec, int eenheid);

// ---- arrow keys ----

struct TPijlItem {
    QDateTime Start;
    QDateTime Eind;
    int Resource = 0;
};
enum class TPijl { Links, Rechts, Op, Neer };
// Moves the items in place by one step of the key. k: columns per day;
// dagen: days shown from startDag. Left/Right with a shift key, or past an
// edge for any item, move nothing.
void PijlStap(std::vector<TPijlItem>& items, TPijl pijl, bool shift, bool ctrl, int k, int dagen,
              const QDate& startDag, int eenheid);

// ---- saving changes ----

struct TWijzigItem {
    TAgendaRegel Regel; // server times
    QDateTime Start;    // the item's current times
    QDateTime Eind;
    int Resource = 0;
};
struct TWijziging {
    int Id = 0;
    int NieuweMed = 0;
    QDateTime Start;
    QDateTime Eind;
    bool DuurAnders = false;
    bool MedAnders = false;
    QString Klant;
    int OudeMed = 0; // the line's employee
    // The employee after the change, for the availability check.
    int Medewerker() const { return MedAnders ? NieuweMed : OudeMed; }
};
// The changed items, in item order. kolMedIds: the column employees when
// staff stand side by side, else empty.
std::vector<TWijziging> VerzamelWijzigingen(const std::vector<TWijzigItem>& items, const std::vector<int>& kolMedIds);

// One server call of a change.
enum class TAanroepSoort { WijzigTijd, Verplaats, NaarMedewerker };
struct TWijzigAanroep {
    TAanroepSoort Soort = TAanroepSoort::Verplaats;
    int Id = 0;
    int MedewerkerId = 0;
    QDateTime Start;
    QDateTime Eind;
};
// A duration change sends the new times; a move the start, to the new
// employee when that changed; both: the move, then the times.
std::vector<TWijzigAanroep> WijzigAanroepen(const TWijziging& w);

// The question before a change is saved when the appointment as the server
// holds it now is no longer where the agenda loaded it, or was cancelled or
// closed meanwhile: where it is now, as the user reads it, and where the
// change puts it. Empty when nothing changed. medewerkerNu: the name of its
// employee now, told when that changed.
QString VerzetVraag(const TAgendaRegel& geladen, const TAfspraakGegevens& nu, const QString& medewerkerNu,
                    const QDateTime& naarStart, const QDateTime& naarEind);

// The question before a room is set when another desk gave the appointment
// another room (kamerNu: its name), or cancelled or closed it, since the
// agenda loaded it. Empty when nothing changed.
QString KamerVraag(const TAgendaRegel& geladen, const TAfspraakGegevens& nu, const QString& kamerNu);

// Before a status is set (naar): what the appointment's status now (none:
// gone) asks of it when it is not the one loaded. Versturen: send; else
// Tekst is asked (Vragen) or told, and nothing is sent.
struct TStatusNu {
    bool Versturen = true;
    bool Vragen = false;
    QString Tekst;
};
TStatusNu StatusNu(const QString& klant, const QString& geladen, const std::optional<QString>& nu, const QString& naar);

// ---- the editor's numbers ----

// The trimmed text as an integer, or the default when it is no integer.
int LeesGeheel(const QString& tekst, int standaard);
// "Aantal keer": 1 when no number, clamped to 1..52.
int LeesAantalKeer(const QString& tekst);
// The attention banner's height for a text (untrimmed).
int AfspraakLetOpHoogte(const QString& tekst);

// ---- the waiting list ----

// Tomorrow, or the start day when later; never on a weekend; at 09:00.
QDateTime VoorstelMoment(const QDate& vandaag, const QDateTime& vanaf);
// The entry's employee when the user chose none in the agenda; the only
// employee of the practice when the entry names none either; 0 otherwise.
int PlanMedewerker(int gekozen, int vanEntry, const std::vector<int>& medewerkers);

// ---- swipe ----

struct TVeegStaat {
    float Som = 0;
    quint32 Laatst = 0;
    bool Gedaan = false;
};
// One swipe event at tick nu (ms); answers -1 back, +1 forward, 0 nothing.
int VeegStap(TVeegStaat& s, float delta, bool begin, bool eind, quint32 nu);

// ---- keys and back ----

struct TToetsStaat {
    bool Editor = false;      // an appointment editor is open
    bool Wachtend = false;    // arrow moves wait for their save
    bool PlannerFocus = false;
    bool Selectie = false;    // a slot is selected
    bool Afspraak = false;    // a shown appointment has the keyboard
};
// Verder: nothing yet, ask again with naPijl. Cursor: the keyboard's cell
// one step on; Tijdvak: the slot selection from that cell, one row longer
// or shorter; Kiezen: the appointment in that cell chosen (a click);
// Openen: the appointment with the keyboard (or in the cell) opened, or a
// new one in the empty cell; Menu: its context menu.
enum class TToetsDaad {
    Geen, Verder, Opslaan, Terugzetten, Pijltjes, Vorige, Volgende, Vandaag, Nieuw,
    Cursor, Tijdvak, Kiezen, Openen, Menu
};
// What the key does before the arrows are asked (Pijltjes: ask them) and,
// with naPijl, what it does when they did not take it. Keys without Ctrl
// act only while the planner has the focus: in the view choice, the date
// field or any other control they stay that control's.
TToetsDaad ToetsDaad(const TToetsStaat& s, int toets, Qt::KeyboardModifiers shift, bool naPijl);

// The keyboard's cell one step on within the grid (kolommen x rijen).
QPoint CursorStap(const QPoint& cel, TPijl pijl, int kolommen, int rijen);

enum class TTerugDaad { SluitEditor, VerbergMaand, WachtlijstTerug, VerbergWachtlijst, WisSelectie, WisKeuze, Niets };
struct TTerugStaat {
    bool Editor = false;
    bool Maand = false;
    bool Wachtlijst = false;      // the panel is visible
    bool WachtlijstTerug = false; // the waiting list handles back itself
    bool Selectie = false;
    bool Gekozen = false;         // appointments are chosen
};
TTerugDaad TerugDaad(const TTerugStaat& s);
