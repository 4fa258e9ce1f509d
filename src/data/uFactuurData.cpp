#include "uFactuurData.h"

#include "uClientSession.h"
#include "uEntities.h"

std::vector<TKlantKort> TFactuurData::ZoekKlanten(const QString& tekst)
{
    const std::vector<TKlant> klanten = TClientSession::Instance().ZoekKlanten(tekst.trimmed());
    std::vector<TKlantKort> uit;
    for (const TKlant& k : klanten) {
        if (uit.size() >= 200)
            break;
        uit.push_back({k.Id, k.VolledigeNaam(), k.Plaats});
    }
    return uit;
}
