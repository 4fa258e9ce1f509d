#pragma once
// The dialog "Automatische berichten": per kind on/off, its number, subject
// and body, and the general links and hour, all kept as server settings.

#include "uKantoorData.h"
#include "uMarketingTeksten.h"

#include <QString>
#include <vector>

class QWidget;
class TKvlVenster;

struct TMktSoortStand {
    bool Aan = false;
    int Param = 0;
    QString Onderwerp;
    QString Tekst;
};

// A kind's stored number; the default when missing or not a whole number.
int MktParamGelezen(const QString& opgeslagen, const TMktSoort& soort);
// The number typed for a kind, clamped to its range; the previous one when
// it is not a whole number.
int MktParamBewaard(const QString& getypt, int vorige, const TMktSoort& soort);
// The hour to store: a whole number clamped to 0..23, else 10.
QString MktUurOpslaan(const QString& veld);
// What to store for a text: empty when it equals the built-in text exactly.
QString MktTekstOpslaan(const QString& tekst, const QString& standaard);
// The preview of who gets a kind at the next run: the first 40 and the rest counted.
QString MktOntvangersTekst(const QString& titel, const std::vector<TMktOntvangerInfo>& lijst);

// Reads every setting and opens the dialog over the window; a failed read
// shows its message and opens nothing (answers null then).
TKvlVenster* MktAutoBerichten(QWidget* vorm);
