#pragma once
// The rules of the actions shown on the practice's website: their state on
// a day, the checks of colour and link, the years a copy moves and the
// templates.

#include "uEntities.h"

#include <QDate>
#include <QString>
#include <array>

enum class TActieStand { Uit, Gepland, Verlopen, Zichtbaar };

// The state on the day, tested in the order Uit, Gepland, Verlopen.
TActieStand ActieStand(const TWebsiteActie& a, const QDate& vandaag);
// "Uit", "Gepland", "Verlopen" or "Zichtbaar".
QString ActieStandTekst(TActieStand s);
// The status line of the action on the day ("Gepland: vanaf 3 januari 2027").
QString ActieStatusRegel(const TWebsiteActie& a, const QDate& vandaag);

extern const std::array<const char16_t*, 3> KnopKeuzes;

// Empty, or "#" and six hexadecimal digits (any case).
bool ActieKleurGeldig(const QString& kleur);
// An own link: begins with "https://" (any case) and holds no blank.
bool ActieLinkGeldig(const QString& link);
// The whole years a copy's dates move so that its end is today or later; 0
// when the end is not set or not passed.
int KopieJaren(const QDate& tot, const QDate& vandaag);

struct TActieVoorbeeld {
    QDate Van;
    QDate Tot;
    QString Titel;
    QString Ondertitel;
    QString Tekst;
    QString Kleur;
};
// The second Sunday of May.
QDate Moederdag(int jaar);
// Template 1 to 4 from the day: this year's dates, next year's once this
// year's end has passed.
TActieVoorbeeld ActieVoorbeeld(int nummer, const QDate& vandaag);
