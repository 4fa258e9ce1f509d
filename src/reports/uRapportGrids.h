#pragma once
// Pages that show one of several grids on the list side of a list-only
// page, each grid filled from the server when it is picked.

#include <QString>
#include <functional>
#include <initializer_list>

class QWidget;
class TKvlGrid;

// A grid filling the page's list panel.
TKvlGrid* RapportGrid(QWidget* paneel, const char* naam);

// Shows `toon` alone of `alle` and fills it with `vul`. Offline, or when
// `vul` fails, the grid is left empty with the reason in its info line.
void LaadRapportGrid(TKvlGrid* toon, std::initializer_list<TKvlGrid*> alle, bool online, const QString& offline,
                     const std::function<void()>& vul);
