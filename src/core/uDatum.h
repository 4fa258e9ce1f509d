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

} // namespace kvl
