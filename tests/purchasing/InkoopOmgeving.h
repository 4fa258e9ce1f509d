/*
 * Runs a screen in a real window while the server, the clock and the dialogs are under the test's
 * control. SetUp prepares the default answers, the session and three hooks before it shows the
 * window; a test then builds its screen in ouder, sets ja, invoer or bestandPad, and clicks
 * through the grid and button helpers. What happened is read back from the recorded lists and from
 * the requests the server kept. TearDown takes the window away first and then puts the former
 * hooks back. A second, scoped recorder can replace the open hook for a while to catch printed
 * reports.
 */
#pragma once
// The purchase screens on the fake server: a session, a window of
// 1400 x 860, the clock pinned at 15 June 2026, every message, question and
// input recorded and answered, file dialogs answered from a path, and
// small readers of the grids and of what reached the server.

#include "LekkeLijn.h"
#include "MuisGebaren.h"
#include "NepServer.h"
#include "TestOmgeving.h"
#include "Wachten.h"
#include "uClientSession.h"
#include "uKlok.h"
#include "uKvlBouw.h"
#include "uKvlGrid.h"
#include "uKvlRapport.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUrl>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>
#include <memory>

// GoogleTest finds these by argument type when an expectation fails. Without them a QString would
// be printed as a container of separate characters instead of readable text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << s.toStdString(); }
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << l.join(QStringLiteral(" | ")).toStdString(); }

class InkoopSchermTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The old value is kept for TearDown. The switch comes before the session is made, so
        // whatever looks up the configuration folder from here on finds the temporary one and not
        // the user's own.
        FVorigeConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", (thuis.path() + QStringLiteral("/config")).toUtf8());
        // Answers for requests a screen can send without the test asking for them: an empty 204
        // for the log, an empty list of documents and an empty JSON string for the status.
        server.Antwoord(QStringLiteral("POST"), QStringLiteral("clientlog/Schrijf"), TNepAntwoord::Leeg(204));
        server.Antwoord(QStringLiteral("GET"), QStringLiteral("inkoop/Documenten"), TNepAntwoord::Waarde("[]"));
        server.Antwoord(QStringLiteral("GET"), QStringLiteral("inkoop/HerkenningStatus"), TNepAntwoord::Waarde("\"\""));
        MaakSessieOp(server.BasisUrl(), thuis.path());
        // The hook captures this and reads ja and invoer at the moment a dialog comes up, so a
        // test can change them between two steps. Each dialog lands in dialogen; only messages and
        // questions also get their text in a list of their own.
        FVorigeHaak = KvlZetDialoogHaak([this](const KvlDialoog& d) {
            dialogen.push_back(d);
            if (d.soort == KvlDialoog::Soort::Melding)
                meldingen << d.tekst;
            else if (d.soort == KvlDialoog::Soort::Vraag)
                vragen << d.tekst;
            return KvlDialoogAntwoord{ja, invoer};
        });
        FVorigeBestand = KvlZetBestandHaak([this](const KvlBestandVraag& v) {
            bestandVragen.push_back(v);
            return bestandPad;
        });
        // Reports success without opening anything and without recording the path. A test that
        // needs the path puts a TGeopend over it.
        FVorigeOpen = KvlZetOpenHaak([](const QString&) { return true; });
        vorm = std::make_unique<QWidget>();
        vorm->resize(1400, 860);
        ouder = new QWidget(vorm.get());
        TKvlDock::Van(vorm.get())->Voeg(ouder, KvlUitlijn::Vullen);
        vorm->show();
        // The clicks need a window that is laid out and on screen, and KnopIn skips buttons that
        // are not visible. If the window never appears, the test body does not run.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(vorm.get()));
    }
    void TearDown() override
    {
        // The window goes first, while the hooks and the session still exist, so code that runs as
        // the screen closes still finds them. The hooks must be put back before the fixture is
        // gone, because their lambdas hold a pointer to it.
        vorm.reset();
        QApplication::processEvents();
        KvlZetDialoogHaak(FVorigeHaak);
        KvlZetBestandHaak(FVorigeBestand);
        KvlZetOpenHaak(FVorigeOpen);
        TClientSession::Release();
        TClientSession::ZetOmgeving({});
        qputenv("XDG_CONFIG_HOME", FVorigeConfig);
    }

    // From here on the client talks to the server through a link that can
    // lose answers, keeping connections open as a real server does (log in
    // after it).
    TLekkeLijn& Lijn()
    {
        // Only the first call builds the link and makes a session on its address. Later calls
        // return the same link and leave the session, and so the login, as it is.
        if (!lijn) {
            lijn = std::make_unique<TLekkeLijn>(server);
            MaakSessieOp(lijn->BasisUrl(), thuis.path());
        }
        return *lijn;
    }

    // ---- store ----
    static QJsonObject Factuur(int id, const QString& status, const QString& datum, const QString& lev,
                               const QString& nummer, const char* excl, const char* btw, const char* incl,
                               const QJsonObject& extra = {})
    {
        QJsonObject o{{QStringLiteral("Id"), id},
                      {QStringLiteral("LeverancierNaam"), lev},
                      {QStringLiteral("Factuurnummer"), nummer},
                      {QStringLiteral("Factuurdatum"), datum},
                      {QStringLiteral("Boekdatum"), datum + QStringLiteral("T09:00:00")},
                      {QStringLiteral("TotaalExclBtw"), QString::fromLatin1(excl).toDouble()},
                      {QStringLiteral("TotaalBtw"), QString::fromLatin1(btw).toDouble()},
                      {QStringLiteral("TotaalInclBtw"), QString::fromLatin1(incl).toDouble()},
                      {QStringLiteral("Status"), status},
                      {QStringLiteral("Bron"), QStringLiteral("ibPdf")},
                      {QStringLiteral("Betaalwijze"), QStringLiteral("biOverschrijving")},
                      {QStringLiteral("AftrekType"), QStringLiteral("atBelast100")}};
        // The extra fields go in last, so they can replace a default such as Status as well as add
        // a new field.
        for (auto it = extra.begin(); it != extra.end(); ++it)
            o.insert(it.key(), it.value());
        return o;
    }
    static QJsonObject Regel(int id, int factuur, const QString& oms, double aantal, double excl, double pct,
                             double btw, const QJsonObject& extra = {})
    {
        // The line points to its invoice by reference, so factuur 7 becomes "InkoopFactuur(7)".
        // Volgorde follows the id. The VAT amount is taken as given and not worked out from the
        // percentage, so a test can pass any pair.
        QJsonObject o{{QStringLiteral("Id"), id},
                      {QStringLiteral("Factuur@xdata.ref"), QStringLiteral("InkoopFactuur(%1)").arg(factuur)},
                      {QStringLiteral("Volgorde"), id},
                      {QStringLiteral("Omschrijving"), oms},
                      {QStringLiteral("Aantal"), aantal},
                      {QStringLiteral("BedragExclBtw"), excl},
                      {QStringLiteral("BtwPercentage"), pct},
                      {QStringLiteral("BtwBedrag"), btw},
                      {QStringLiteral("AftrekType"), QStringLiteral("atBelast100")}};
        for (auto it = extra.begin(); it != extra.end(); ++it)
            o.insert(it.key(), it.value());
        return o;
    }

    // ---- what reached the server ----
    std::vector<TOpgenomenVerzoek> Naar(const QString& methode, const QString& pad) const
    {
        // The method and the whole path must match, so "inkoop/Documenten" does not find a request
        // for a path below it.
        std::vector<TOpgenomenVerzoek> uit;
        for (const auto& v : server.Verzoeken())
            if (v.Methode == methode && v.Pad == TNepServer::Prefix() + u'/' + pad)
                uit.push_back(v);
        return uit;
    }
    QStringList Volgorde(const QStringList& alleen = {}) const
    {
        QStringList uit;
        for (const TOpgenomenVerzoek& v : server.Verzoeken()) {
            // Drops the prefix and the slash after it, which leaves texts such as "GET
            // inkoop/Documenten".
            const QString p = v.Methode + u' ' + v.Pad.mid(TNepServer::Prefix().size() + 1);
            // Log posts are left out, since they would turn up between the requests whose order a
            // test compares.
            if (p.contains(QStringLiteral("clientlog")))
                continue;
            // A filter is compared with the start of the text, method included, so "POST inkoop/"
            // keeps all posts below inkoop. An empty filter list keeps everything but the log.
            if (alleen.isEmpty() || std::any_of(alleen.begin(), alleen.end(), [&](const QString& a) { return p.startsWith(a); }))
                uit << p;
        }
        return uit;
    }
    // QJsonObject keeps its keys sorted, so equal objects give equal bytes whatever order their
    // fields were put in.
    static QByteArray Compact(const QJsonObject& o) { return QJsonDocument(o).toJson(QJsonDocument::Compact); }

    // ---- grids ----
    static std::vector<int> Ids(TKvlGrid* g)
    {
        // Walks the model and not the proxy, so the ids come in the model's own order and not
        // necessarily in the order on screen.
        std::vector<int> uit;
        for (int r = 0; r < g->Model()->rowCount(); ++r)
            uit.push_back(g->Model()->Id(r));
        return uit;
    }
    static QStringList RijVan(TKvlGrid* g, int id)
    {
        for (int r = 0; r < g->Model()->rowCount(); ++r)
            if (g->Model()->Id(r) == id)
                return g->Model()->Waarden(r);
        // An id that is not in the model gives an empty list, so a comparison with expected values
        // fails without a crash.
        return {};
    }
    static QStringList TotaalVan(TKvlGrid* g)
    {
        QStringList uit;
        QAbstractItemModel* m = g->TotaalRij()->model();
        // Starts at Off() to skip the columns before the data, so the first text belongs to the
        // first data column.
        for (int k = g->Off(); k < m->columnCount(); ++k)
            uit << m->index(0, k).data().toString();
        return uit;
    }
    // The cell of the row's id in a data column, as the view asks it.
    static QVariant Cel(TKvlGrid* g, int id, int kolom, int rol)
    {
        // Here kolom counts data columns: with an Off() of 1, kolom 2 reads model column 3. Klik
        // and CelRect take the model column itself. An unknown id gives an invalid QVariant.
        for (int r = 0; r < g->Model()->rowCount(); ++r)
            if (g->Model()->Id(r) == id)
                return g->Model()->index(r, kolom + g->Off()).data(rol);
        return {};
    }
    static QRect CelRect(TKvlGrid* g, int id, int kolom)
    {
        const int r = g->ProxyRijVan(id);
        const QModelIndex i = g->Proxy()->index(r, kolom);
        // Scrolling comes first, because visualRect is measured in the viewport as it stands and a
        // click on a cell outside it would miss. The id must have a row in the proxy.
        g->Grid()->scrollTo(i);
        return g->Grid()->visualRect(i);
    }
    // Kolom counts model columns: 0 is the tick column when there is one.
    static void Klik(TKvlGrid* g, int id, int kolom, Qt::MouseButton knop = Qt::LeftButton)
    {
        QTest::mouseClick(g->Grid()->viewport(), knop, {}, CelRect(g, id, kolom).center());
    }
    static void DubbelKlik(TKvlGrid* g, int id, int kolom)
    {
        KvlTestDubbelklik(g->Grid()->viewport(), CelRect(g, id, kolom).center());
    }
    template <class T = QPushButton>
    T* KnopIn(QWidget* binnen, const QString& tekst) const
    {
        // Hidden buttons with the same text are passed over, for instance on a page that is not
        // showing. The caller must handle null.
        for (T* k : binnen->findChildren<T*>())
            if (k->text() == tekst && k->isVisible())
                return k;
        return nullptr;
    }
    bool Druk(const QString& tekst, QWidget* binnen = nullptr)
    {
        QPushButton* k = KnopIn(binnen ? binnen : vorm.get(), tekst);
        // EXPECT is used because a fatal assertion cannot stand in a function that returns a
        // value. A missing button fails the test and returns false; a disabled one fails the test
        // too, yet the result is still true.
        EXPECT_TRUE(k) << tekst.toStdString();
        if (!k)
            return false;
        EXPECT_TRUE(k->isEnabled()) << tekst.toStdString();
        QTest::mouseClick(k, Qt::LeftButton);
        return true;
    }
    static bool Wacht(const std::function<bool()>& klaar) { return KvlWachtTot(klaar); }
    // What is queued now, and what that queues in turn, and the deletions.
    static void Verwerk()
    {
        // processEvents does not carry out deleteLater, so those deletions are sent by hand. Each
        // further round picks up what the previous one queued.
        for (int i = 0; i < 3; ++i) {
            QApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    // Members are destroyed from the bottom up, so this folder outlives the server, the link and
    // the window declared below it.
    QTemporaryDir thuis;
    TNepServer server;
    std::unique_ptr<TLekkeLijn> lijn; // goes before the server
    // As a member the clock is already in place when SetUp makes the session, and it stays until
    // the fixture is destroyed.
    TVasteKlok klok{QDateTime(QDate(2026, 6, 15), QTime(10, 0))};
    std::unique_ptr<QWidget> vorm;
    // Owned by vorm, so the pointer is no longer valid once TearDown has reset the window.
    QWidget* ouder = nullptr;
    std::vector<KvlDialoog> dialogen;
    QStringList meldingen, vragen;
    bool ja = true;
    QString invoer;
    QString bestandPad;
    std::vector<KvlBestandVraag> bestandVragen;

private:
    QByteArray FVorigeConfig;
    KvlDialoogHaak FVorigeHaak;
    KvlBestandHaak FVorigeBestand;
    KvlOpenHaak FVorigeOpen;
};

// The report a print opened, read from the path the open hook got.
class TGeopend {
public:
    TGeopend()
        : FVorige(KvlZetOpenHaak([this](const QString& pad) {
              paden << pad;
              return true;
          }))
    {
    }
    ~TGeopend() { KvlZetOpenHaak(FVorige); }
    QString Html(int i = -1) const
    {
        // A negative i means the last path. A path may be a file URL or a plain name, and both are
        // read. With nothing opened, or a file that cannot be read, the result is an empty string.
        if (paden.isEmpty())
            return {};
        const QString p = paden.at(i < 0 ? paden.size() - 1 : i);
        QFile f(QUrl(p).isLocalFile() ? QUrl(p).toLocalFile() : p);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    QStringList paden;

private:
    KvlOpenHaak FVorige;
};
