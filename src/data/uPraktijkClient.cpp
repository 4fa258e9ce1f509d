#include "uPraktijkClient.h"
#include "uServerInstelling.h"

#include "uClientSession.h"
#include "uEntities.h"
#include "uGebruikersTekst.h"
#include "uPraktijkGegevens.h"

#include <map>
#include <optional>

namespace {

// Case-folded key -> value.
std::optional<std::map<QString, QString>> Cache;
int Referenties = 0;
QString LaadFout;
int LeesFouten = 0;

QString CacheSleutel(const QString& sleutel)
{
    return sleutel.toCaseFolded();
}

// The stored value for a write's own reads: the cache when loaded, else the
// server, where only a missing key reads as empty. A failed request raises,
// so that a write never builds on a value it could not read.
QString LeesVoorSchrijven(const QString& sleutel)
{
    QString waarde;
    if (ZoekPraktijkInstelling(sleutel, waarde))
        return waarde.trimmed();
    const std::optional<TInstelling> i = TClientSession::Instance().Client().Get<TInstelling>(sleutel);
    return i ? i->Waarde.value_or(QString()).trimmed() : QString();
}

} // namespace

void LaadPraktijkInstellingen()
{
    ++Referenties;
    if (Referenties > 1)
        return;
    Cache.emplace();
    LaadFout.clear();
    try {
        const std::vector<TInstelling> alle = TClientSession::Instance().Client().List<TInstelling>();
        for (const TInstelling& i : alle)
            (*Cache)[CacheSleutel(i.Sleutel)] = i.Waarde.value_or(QString());
    } catch (const std::exception& e) {
        // Reads go to the server one by one until every reference is back.
        Cache.reset();
        LaadFout = GebruikersTekst(e);
    } catch (...) {
        Cache.reset();
        LaadFout = QStringLiteral("Onbekende fout");
    }
}

QString PraktijkInstellingenFout()
{
    return LaadFout;
}

void VrijPraktijkInstellingen()
{
    if (Referenties <= 0)
        return;
    --Referenties;
    if (Referenties == 0)
        Cache.reset();
}

bool ZoekPraktijkInstelling(const QString& sleutel, QString& waarde)
{
    waarde.clear();
    if (!Cache)
        return false;
    if (auto it = Cache->find(CacheSleutel(sleutel)); it != Cache->end())
        waarde = it->second;
    return true;
}

void ZetPraktijkInstelling(const QString& sleutel, const QString& waarde)
{
    if (Cache)
        (*Cache)[CacheSleutel(sleutel)] = waarde;
}

QString LeesPraktijkInstelling(const QString& sleutel)
{
    QString waarde;
    if (ZoekPraktijkInstelling(sleutel, waarde))
        return waarde.trimmed();
    try {
        const std::optional<TInstelling> i = TClientSession::Instance().Client().Get<TInstelling>(sleutel);
        return i ? i->Waarde.value_or(QString()).trimmed() : QString();
    } catch (...) {
        ++LeesFouten;
        return {};
    }
}

int PraktijkLeesFouten()
{
    return LeesFouten;
}

void SchrijfPraktijkInstelling(const QString& sleutel, const QString& waarde)
{
    QString gecached;
    if (ZoekPraktijkInstelling(sleutel, gecached) && gecached == waarde)
        return;
    // A missing key with an empty value already reads as empty.
    SchrijfServerInstelling(sleutel, waarde, false);
    // The server now holds this value (a missing key reads as empty).
    ZetPraktijkInstelling(sleutel, waarde);
}

QString MetPraktijkTerugval(const QString& sleutel, const QString& huidig)
{
    if (!IsPraktijkGegeven(sleutel))
        return huidig;
    try {
        return LeesPraktijkGegeven(sleutel, &LeesPraktijkInstelling);
    } catch (...) {
        return huidig;
    }
}

bool SchrijfPraktijk(const QString& sleutel, const QString& waarde)
{
    if (!IsPraktijkGegeven(sleutel))
        return false;
    SchrijfPraktijkGegeven(sleutel, waarde, &LeesVoorSchrijven, &SchrijfPraktijkInstelling);
    return true;
}
