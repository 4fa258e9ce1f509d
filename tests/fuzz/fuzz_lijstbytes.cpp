// The list reader that works on the answer's bytes against the document
// reading of the same bytes. The bytes reader may step aside (the caller
// then reads the document, so every failure is the document's own); when
// it does give a list, the document reading must take the same bytes
// without a failure and give as many entities, each written exactly as the
// bytes reader's one.

#include "FuzzOpzet.h"
#include "uEntities.h"
#include "uJsonVelden.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

template <class T>
void Vergelijk(const QByteArray& json)
{
    const std::optional<std::vector<T>> snel = kvl::LeesLijstBytes<T>(json, nullptr);
    if (!snel)
        return;
    // What the entity client does when the bytes reader steps aside.
    QJsonParseError fout;
    const QJsonDocument d = QJsonDocument::fromJson(json, &fout);
    if (fout.error != QJsonParseError::NoError || !d.isObject())
        __builtin_trap();
    const QJsonArray a = d.object().value(QStringLiteral("value")).toArray();
    if (size_t(a.size()) != snel->size())
        __builtin_trap();
    std::vector<T> uit(size_t(a.size()));
    kvl::detail::TAntwoordBereik bereik(nullptr, a);
    try {
        for (qsizetype i = 0; i < a.size(); ++i)
            kvl::LeesJson(a.at(i), uit[size_t(i)]);
    } catch (const kvl::EOnleesbaar&) {
        __builtin_trap();
    }
    for (size_t i = 0; i < uit.size(); ++i)
        if (kvl::NaarJson((*snel)[i]) != kvl::NaarJson(uit[i]))
            __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t n)
{
    FuzzOpzet();
    const QByteArray json = Bytes(data, n);
    Vergelijk<TAfspraak>(json);
    Vergelijk<TKlant>(json);
    Vergelijk<TFactuur>(json);
    Vergelijk<TBehandeling>(json);
    return 0;
}
