// Entity and record readers on arbitrary answers, including the "$id"/"$ref",
// "@xdata.ref" and "@xdata.proxy" forms.

#include "FuzzOpzet.h"
#include "uEntities.h"
#include "uJsonVelden.h"
#include "uServiceRecords.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

template <class T>
void Lees(const QJsonValue& v)
{
    // As a list answer ({"value": [...]}) and as one object.
    const QJsonArray a = v.isObject() && v.toObject().value(QStringLiteral("value")).isArray()
                             ? v.toObject().value(QStringLiteral("value")).toArray()
                             : (v.isArray() ? v.toArray() : QJsonArray{v});
    std::vector<T> uit(size_t(a.size()));
    kvl::detail::TAntwoordBereik bereik(nullptr, v);
    try {
        for (qsizetype i = 0; i < a.size(); ++i)
            kvl::LeesJson(a.at(i), uit[size_t(i)]);
    } catch (const kvl::EOnleesbaar& fout) {
        // An unreadable value is refused with a message naming it.
        if (fout.Bericht().isEmpty())
            __builtin_trap();
        return;
    }
    // What was read must write again, and what was written reads back as
    // the same: a Put after a Get sends what the Get read.
    for (const T& t : uit) {
        const QByteArray eerste = kvl::NaarJson(t);
        const QJsonDocument terug = QJsonDocument::fromJson(eerste);
        if (!terug.isObject())
            __builtin_trap();
        T opnieuw;
        try {
            kvl::detail::TAntwoordBereik bereik2(nullptr, terug.object());
            kvl::LeesJson(QJsonValue(terug.object()), opnieuw);
        } catch (const kvl::EOnleesbaar&) {
            __builtin_trap();
        }
        if (kvl::NaarJson(opnieuw) != eerste)
            __builtin_trap();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t n)
{
    FuzzOpzet();
    const QJsonDocument d = QJsonDocument::fromJson(Bytes(data, n));
    if (d.isNull())
        return 0;
    const QJsonValue v = d.isObject() ? QJsonValue(d.object()) : QJsonValue(d.array());
    Lees<TAfspraak>(v);
    Lees<TKlant>(v);
    Lees<TFactuur>(v);
    Lees<TInkoopFactuur>(v);
    Lees<TAgendaItem>(v);
    return 0;
}
