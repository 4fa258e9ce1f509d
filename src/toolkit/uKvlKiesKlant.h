#pragma once
// Picking a client by searching: a search text, at most ten hits on a
// choice sheet, the chosen id and name to the caller.

#include <QString>
#include <functional>

class QWidget;

// OpGekozen gets (0, "") for "Geen klant" (offered only with metGeen);
// nothing is reported when the user cancels.
void KvlKiesKlant(QWidget* vorm, bool metGeen, std::function<void(int id, const QString& naam)> opGekozen);
