#pragma once
// The agenda's editing rules as plain functions: drags, arrow steps, the
// changes to save and how each is sent, the editor's numbers, the proposed
// plan-in moment, the swipe and the order of keys and of "back".

#include "uAgendaData.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <vector>

// ---- times ----

QDateTime AfrondenOpMinuut(const QDateTime& t);
// Differs by 30 seconds or more (either side invalid counts as different
// only when the other is valid).
bool TijdAnders(const QDateTime& a, const QDateTime& b);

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
};
enum class TToetsDaad { Geen, Opslaan, Terugzetten, Pijltjes, Vorige, Volgende, Vandaag, Nieuw };
// What the key does before the arrows are asked (Pijltjes: ask them) and,
// with naPijl, what it does when they did not take it.
TToetsDaad ToetsDaad(const TToetsStaat& s, int toets, Qt::KeyboardModifiers shift, bool naPijl);

enum class TTerugDaad { SluitEditor, VerbergMaand, WachtlijstTerug, VerbergWachtlijst, WisSelectie, Niets };
struct TTerugStaat {
    bool Editor = false;
    bool Maand = false;
    bool Wachtlijst = false;      // the panel is visible
    bool WachtlijstTerug = false; // the waiting list handles back itself
    bool Selectie = false;
};
TTerugDaad TerugDaad(const TTerugStaat& s);
