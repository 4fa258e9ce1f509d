#pragma once
// The practice settings through a shared in-memory cache: screens take a
// reference for a batch of reads and writes and give it back afterwards.
// While a cache is loaded, reads never ask the server (also not for a key
// that is missing) and writes show in it at once. Keys compare without
// regard to letter case. User-interface thread only: no lock.

#include <QString>

// Takes a reference; the first one lists every setting. A failed listing
// leaves no cache (reads then go to the server one by one) but the
// reference still counts.
void LaadPraktijkInstellingen();
// Gives a reference back; the last one drops the cache.
void VrijPraktijkInstellingen();
// One reference for a scope: taken at construction, given back on every
// way out of it.
class TPraktijkInstellingenReferentie {
public:
    TPraktijkInstellingenReferentie() { LaadPraktijkInstellingen(); }
    ~TPraktijkInstellingenReferentie() { VrijPraktijkInstellingen(); }
    TPraktijkInstellingenReferentie(const TPraktijkInstellingenReferentie&) = delete;
    TPraktijkInstellingenReferentie& operator=(const TPraktijkInstellingenReferentie&) = delete;
};
// Why the last load of the cache failed (the user's text); empty when it
// was read.
QString PraktijkInstellingenFout();
// The cached value (empty when the key is not cached); false without cache.
bool ZoekPraktijkInstelling(const QString& sleutel, QString& waarde);
// Puts a value into the cache, when one is loaded.
void ZetPraktijkInstelling(const QString& sleutel, const QString& waarde);

// The trimmed value; a missing setting or a failed request gives "".
QString LeesPraktijkInstelling(const QString& sleutel);
// How many of those reads failed so far: a screen whose list load failed
// compares before and after its reads to know whether they worked.
int PraktijkLeesFouten();
// Stores a changed value (an empty value for a missing key stores nothing)
// and updates the cache. A failed lookup raises the transport's message
// rather than posting a key that may exist; put and post failures raise.
void SchrijfPraktijkInstelling(const QString& sleutel, const QString& waarde);

// For a practice-data key its value through the fallbacks; for any other
// key `huidig` unchanged.
QString MetPraktijkTerugval(const QString& sleutel, const QString& huidig);
// For a practice-data key stores it through the mapping and answers true;
// any other key stores nothing and answers false.
bool SchrijfPraktijk(const QString& sleutel, const QString& waarde);
