#pragma once
// The two dialogs the master-data lists open of their own: the treatment
// rooms of a location and the weekly working hours of a staff member.

#include <QString>

class QWidget;

// A dialog over the form holding a full list of the location's rooms; the
// list goes with the dialog.
void KamersVenster(QWidget* vorm, int vestigingId, const QString& naam);
// Reads the staff member's week and opens the dialog; a failed read shows
// its message and no dialog.
void WerktijdenVenster(QWidget* vorm, int medewerkerId, const QString& naam);
