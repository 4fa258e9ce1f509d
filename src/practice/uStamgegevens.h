#pragma once
// The master-data lists with references to other lists: cost types,
// article groups, suppliers, locations and rooms, incidents, discounts,
// staff, recurring costs, blocks and the access log. Each routine builds
// a fresh record with fresh callbacks.

#include "uBeheerConfig.h"
#include "uCurrency.h"

#include <QDateTime>
#include <QStringList>

class QWidget;

TBeheerConfig KostensoortenConfig();
// Read-only for a role that may view stock but not change it.
TBeheerConfig ArtikelgroepenConfig();
TBeheerConfig LeveranciersConfig();
// vorm: the form over which the rooms dialog opens.
TBeheerConfig VestigingenConfig(QWidget* vorm);
TBeheerConfig KamersConfig(int vestigingId);
TBeheerConfig WkkgzConfig();
TBeheerConfig KortingenConfig();
// vorm: the form over which the working-hours dialog opens.
TBeheerConfig MedewerkersConfig(QWidget* vorm);
TBeheerConfig VasteLastenConfig();
TBeheerConfig BlokkadesConfig();
TBeheerConfig ToegangslogConfig();

// The active suppliers and staff by name; a failing load raises.
std::vector<TBeheerRef> LeverancierRefs();
std::vector<TBeheerRef> MedewerkerRefs();

// The two kinds of a report, index 0 "Incident", 1 "Klacht".
const QStringList& MeldingSoorten();
// Monday to Sunday, by DagVanWeek less one.
const QStringList& DagNamen();

// "dd-mm-yyyy" with an optional blank and "hh:mm" behind it; a date alone
// is 00:00. False for anything else, also for a date that does not exist.
bool LeesBlokkadeTijd(const QString& tekst, QDateTime& tijd);
// A time of day as typed in the working hours ("9:00", "09:00", "9:00:00"),
// read the Dutch way whatever the machine's locale.
bool IsWerktijd(const QString& tekst);

// The VAT of a net amount at a percentage, to the cent with halves to the
// even cent.
Currency VasteLastBtw(Currency netto, double percentage);
// The message after generating purchase invoices from recurring costs.
QString VasteLastenGemaaktTekst(int aantal);
