#pragma once
// One field of a semicolon-separated file, written so that a spreadsheet
// and a standard CSV reader read back what it holds.

#include <QString>

// A text that starts as a formula would ("=", "+", "-", "@", a tab or a CR)
// gets a leading "'": a spreadsheet shows it instead of evaluating it. A
// field holding ";", a double quote, CR or LF stands between double quotes
// with its quotes doubled. Amounts, numbers and dates pass `tekst` false:
// no guard, so their bytes stay ("-12,50"). Any other field is unchanged.
QString CsvVeilig(const QString& waarde, bool tekst);
