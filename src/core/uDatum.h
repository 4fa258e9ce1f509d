#pragma once
// The server writes an empty date as its platform's day 0, 30-12-1899. That
// day is never a real date: every check of "set", "> 0" or "0 = none" on a
// date goes through these, in logic and in texts alike.

#include <QDate>
#include <QDateTime>

namespace kvl {

// The server's empty date.
inline QDate NulDatum() { return QDate(1899, 12, 30); }

// Valid and after the zero date.
bool IsEchteDatum(const QDate& d);
// The same for the date part of a date-time (read as local wall-clock time).
bool IsEchteDatum(const QDateTime& t);

// Wall-clock values: the date and time a clock shows, as a date-time in UTC
// so that adding or subtracting never meets a clock change.
QDateTime Wandklok(const QDateTime& t);
// Wall-clock minutes from van to tot, fraction dropped: 01:30 to 03:00 is
// 90 on a day the clock goes back as on any other.
qint64 WandklokMinuten(const QDateTime& van, const QDateTime& tot);
// A wall-clock date and time as a local moment. A time the clock skips (the
// spring-forward gap, 02:30 on 29 March 2026) becomes the first moment
// after the gap; a time the clock shows twice (02:30 on 25 October 2026) is
// the first of its two moments, in every process; an invalid date or time
// gives an invalid moment.
QDateTime LokaalMoment(const QDate& d, const QTime& t);
QDateTime LokaalMoment(const QDateTime& wandklok);
// True when the local clock skips this time on that day.
bool InKlokGat(const QDate& d, const QTime& t);

} // namespace kvl
