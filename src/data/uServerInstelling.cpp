#include "uServerInstelling.h"

#include "uClientSession.h"
#include "uEntities.h"

QString LeesServerInstelling(const QString& sleutel)
{
    try {
        const std::optional<TInstelling> i = TClientSession::Instance().Client().Get<TInstelling>(sleutel);
        return i ? i->Waarde.value_or(QString()) : QString();
    } catch (...) {
        return {};
    }
}

void SchrijfServerInstelling(const QString& sleutel, const QString& waarde)
{
    SchrijfServerInstelling(sleutel, waarde, true);
}

void SchrijfServerInstelling(const QString& sleutel, const QString& waarde, bool leegAanmaken)
{
    TXDataClient& client = TClientSession::Instance().Client();
    // Only a 404 means "not there"; any other failure raises here.
    std::optional<TInstelling> i = client.Get<TInstelling>(sleutel);
    if (i) {
        if (i->Waarde.value_or(QString()) != waarde) {
            i->Waarde = waarde;
            // geen samenvoegen: a value over its key, read just above
            client.Put(*i); // herhaalbaar: puts the value over the key read
        }
        return;
    }
    if (waarde.isEmpty() && !leegAanmaken)
        return;
    TInstelling nieuw;
    nieuw.Sleutel = sleutel;
    nieuw.Waarde = waarde;
    client.Post(nieuw); // herhaalbaar: made only for a key the read did not find; the next attempt finds it
}
