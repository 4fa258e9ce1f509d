#pragma once
// One practice setting read or written on the server directly, without the
// shared cache (callers that keep a cache update it with
// ZetPraktijkInstelling).

#include <QString>

// The stored value, not trimmed; a missing setting or a failed request gives
// the empty text.
QString LeesServerInstelling(const QString& sleutel);
// Puts a changed value, or posts a missing key (also with an empty value).
// A failed lookup raises the transport's message instead of posting a key
// that may exist; failures of put and post raise as well.
void SchrijfServerInstelling(const QString& sleutel, const QString& waarde);
// The same; with leegAanmaken false a missing key is not posted for an empty
// value (it reads as empty already).
void SchrijfServerInstelling(const QString& sleutel, const QString& waarde, bool leegAanmaken);
