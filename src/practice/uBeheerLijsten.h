#pragma once
// The configurations of the master-data lists, one routine per list; each
// call builds a fresh record with fresh callbacks that keep no state.

#include "uBeheerConfig.h"

#include <QStringList>
#include <optional>

class QWidget;

TBeheerConfig BtwTarievenConfig();
TBeheerConfig VerzekeraarsConfig();
TBeheerConfig CategorieenConfig();
TBeheerConfig KlantgroepenConfig();
TBeheerConfig BehandelingenConfig();
TBeheerConfig RekeningschemaConfig();

// The 19 symbol codes of the foot chart, in their fixed order.
const QStringList& SymboolCodes();
// The code's index, without regard to case; 0 for a code not in the table.
int SymboolIndex(const QString& code);

// The configuration of a routine by its name ("BtwTarievenConfig"); none
// for a list that is not built yet. vorm: the form that lists opening
// dialogs of their own are given.
std::optional<TBeheerConfig> BeheerConfigVan(const QString& routine, QWidget* vorm);
