#pragma once
// The practice's own data among the settings. Some facts were stored under
// older keys before (the website's), postcode and place are stored as one
// combined text, and the departure address of home visits follows the
// practice's address while left empty. Reads follow these fallbacks, writes
// go to the one stored key. Reader and writer are handed in by the caller.

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

using TInstellingLezer = std::function<QString(const QString& sleutel)>;
using TInstellingSchrijver = std::function<void(const QString& sleutel, const QString& waarde)>;

// A key group: the key the value is stored under and the older keys read as
// fallbacks, in order.
struct TGroep {
    QString Vast;
    QStringList Aliassen;
};

std::vector<TGroep> PraktijkGroepen();
// The group whose key or one of whose aliases equals the key (case ignored).
bool ZoekGroep(const QString& sleutel, TGroep& groep);
bool SleutelInLijst(const QString& sleutel, const QStringList& sleutels);

bool IsPraktijkGegeven(const QString& sleutel);
QString LeesPraktijkGegeven(const QString& sleutel, const TInstellingLezer& lezer);
void SchrijfPraktijkGegeven(const QString& sleutel, const QString& waarde, const TInstellingLezer& lezer,
                            const TInstellingSchrijver& schrijver);

// "1234ab Amsterdam" gives "1234 AB" and "Amsterdam"; a text that does not
// begin with a Dutch postcode is all place.
void SplitsPostcodePlaats(const QString& tekst, QString& postcode, QString& plaats);
// The combined text, the postcode normalised when it is a Dutch one.
QString PostcodePlaatsSamen(const QString& postcode, const QString& plaats);
// The stored combined text, else the website's postcode and place.
QString LeesPostcodePlaats(const TInstellingLezer& lezer);
// A departure equal to the practice's own (blanks and case ignored) is
// stored empty, so that it keeps following the practice.
void SchrijfReisVertrek(const QString& vertrekSleutel, const QString& praktijkSleutel, const QString& waarde,
                        const TInstellingLezer& lezer, const TInstellingSchrijver& schrijver);
