#pragma once
// Shared by the screens that pick an employee: the staff picker, and the
// caption of a picker button.

#include <QString>
#include <functional>

class QWidget;

// Shows "Welke medewerker?" over the window with the active staff, with
// alleTekst first when metAlle (picking it answers 0 and alleTekst).
// Returns at once; opGekozen runs once on a pick, never on cancel.
void KvlKiesMedewerker(QWidget* vorm, bool metAlle, const QString& alleTekst,
                       std::function<void(int id, const QString& naam)> opGekozen);
// Puts the text on a button: a plain button's own caption, or the caption
// label directly inside a toolkit button. Null changes nothing.
void ZetKnopTekst(QWidget* knop, const QString& tekst);
