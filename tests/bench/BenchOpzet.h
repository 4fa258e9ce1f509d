#pragma once
// Pieces the benchmarks share: the fake server with a session on it, the form
// a screen is shown in, and the bare side's libcurl GET and plain table model.

#include "NepServer.h"
#include "TestOmgeving.h"
#include "uClientSession.h"
#include "uKvlDock.h"

#include <QAbstractItemView>
#include <QAbstractTableModel>
#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>
#include <QWidget>
#include <curl/curl.h>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

// A fake server and a session in a folder of its own. A fixture derives from
// it, so that its screens and widgets are gone before the session is released.
struct TBenchSessie {
    TBenchSessie() = default;
    TBenchSessie(const TBenchSessie&) = delete;
    TBenchSessie& operator=(const TBenchSessie&) = delete;
    ~TBenchSessie()
    {
        TClientSession::Release();
        TClientSession::ZetOmgeving({});
    }
    // Call once the server holds its data.
    void OpenSessie() { MaakSessieOp(server.BasisUrl(), map.path()); }

    QTemporaryDir map;
    TNepServer server;
};

// Shows `vorm` at the given size with one pane filling its dock, and returns
// that pane: the parent a screen is made on.
inline QWidget* ToonVorm(QWidget& vorm, int breedte, int hoogte)
{
    vorm.resize(breedte, hoogte);
    auto* ouder = new QWidget(&vorm);
    TKvlDock::Van(&vorm)->Voeg(ouder, KvlUitlijn::Vullen);
    vorm.show();
    return ouder;
}

// Shows the bare side's table view over `model` at the given size.
inline void ToonTabel(QAbstractItemView& view, QAbstractItemModel* model, int breedte, int hoogte)
{
    view.setModel(model);
    view.resize(breedte, hoogte);
    view.show();
}

// The entity store filters, orders and writes each list anew for every
// request: server time that both sides of a pair pay alike and that hides
// the client's own. From here on a GET of `set` is answered from memory with
// what the store answered the same request (path and query) the first time,
// so that a pair compares the client's work with the bare client's.
inline void AntwoordUitGeheugen(TNepServer& server, const QString& set)
{
    auto bewaard = std::make_shared<std::map<QString, TNepAntwoord>>();
    auto slot = std::make_shared<std::mutex>();
    server.Route(QStringLiteral("GET"), set, [&server, bewaard, slot](const TOpgenomenVerzoek& v) {
        std::lock_guard vast(*slot);
        auto it = bewaard->find(v.RuwPad);
        if (it == bewaard->end())
            it = bewaard->emplace(v.RuwPad, server.Opslag(v)).first;
        return it->second;
    });
}

// The full URL of a request as the server received it (path and query as sent).
inline QByteArray KaleUrl(const TNepServer& server, const QString& ruwPad)
{
    QUrl basis(server.BasisUrl());
    basis.setPath(QString());
    return (basis.toString() + ruwPad).toUtf8();
}

// A bare libcurl GET on a handle of its own, as our transport asks it
// (compressed answers allowed).
class TKaleGet {
public:
    explicit TKaleGet(const QByteArray& url = {}) : FH(curl_easy_init(), curl_easy_cleanup)
    {
        curl_easy_setopt(FH.get(), CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(FH.get(), CURLOPT_WRITEFUNCTION, Schrijf);
        curl_easy_setopt(FH.get(), CURLOPT_WRITEDATA, &FAntwoord);
        curl_easy_setopt(FH.get(), CURLOPT_ACCEPT_ENCODING, "");
        if (!url.isEmpty())
            ZetUrl(url);
    }
    // libcurl keeps its own copy of the text.
    void ZetUrl(const QByteArray& url) { curl_easy_setopt(FH.get(), CURLOPT_URL, url.constData()); }
    bool Haal()
    {
        FAntwoord.clear();
        return curl_easy_perform(FH.get()) == CURLE_OK;
    }
    const QByteArray& Antwoord() const { return FAntwoord; }
    // The "value" array of the answer.
    QJsonArray Waarden() const { return QJsonDocument::fromJson(FAntwoord).object().value(u"value").toArray(); }

private:
    static size_t Schrijf(char* p, size_t n, size_t m, void* doel)
    {
        static_cast<QByteArray*>(doel)->append(p, qsizetype(n * m));
        return n * m;
    }
    QByteArray FAntwoord;
    std::unique_ptr<CURL, void (*)(CURL*)> FH;
};

// A plain model of display texts. With `KorteRijen` a row may hold fewer
// texts than there are columns.
template <bool KorteRijen = false>
class TKaleTabel : public QAbstractTableModel {
public:
    explicit TKaleTabel(int kolommen, std::vector<QStringList> rijen = {})
        : FKolommen(kolommen), FRijen(std::move(rijen))
    {
    }
    void Zet(std::vector<QStringList> r)
    {
        beginResetModel();
        FRijen = std::move(r);
        endResetModel();
    }
    int rowCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : int(FRijen.size()); }
    int columnCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : FKolommen; }
    QVariant data(const QModelIndex& i, int rol) const override
    {
        if (rol != Qt::DisplayRole)
            return {};
        if constexpr (KorteRijen)
            return FRijen[size_t(i.row())].value(i.column());
        else
            return FRijen[size_t(i.row())][i.column()];
    }

private:
    int FKolommen;
    std::vector<QStringList> FRijen;
};
