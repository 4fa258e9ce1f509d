/*
 * Drives a list screen and its card window with real mouse and key events, then reads back what
 * the grid, bar and card show and which requests the server received. SetUp prepares the session,
 * the dialog hook and the form; a test calls Maak before any helper that reaches through scherm,
 * since that pointer is empty until then. Dialogs are answered from the shared fields ja and
 * invoer, so a test sets those before the action that raises the question and reads the texts from
 * meldingen afterwards.
 */
#pragma once
// A master-data screen in a shown form on a session against the fake
// server; every message and question is answered by a hook that records it.

#include "NepServer.h"
#include "TestOmgeving.h"
#include "uClientSession.h"
#include "uFmxBeheer.h"
#include "uKvlBouw.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

class BeheerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        MaakSessieOp(server.BasisUrl(), map.path());
        // The hook captures this fixture, so the previous one is kept and has to be put back in
        // TearDown; otherwise a later dialog would write into a destroyed object.
        FVorigeHaak = KvlZetDialoogHaak([this](const KvlDialoog& d) {
            meldingen << d.tekst;
            return KvlDialoogAntwoord{ja, invoer, {}};
        });
        vorm.resize(1400, 860);
        TKvlDock::Van(&vorm);
        vlak = new QWidget(&vorm);
        KvlDock(vlak, KvlUitlijn::Vullen);
        vorm.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&vorm));
    }
    void TearDown() override
    {
        // The screen goes first, while the form, the hook and the session it was built on still
        // exist.
        scherm.reset();
        QApplication::processEvents();
        KvlZetDialoogHaak(FVorigeHaak);
        TClientSession::Release();
        TClientSession::ZetOmgeving({});
    }

    // The fixture keeps ownership of the returned screen. On a second call the new screen is built
    // before the old one is destroyed, and the earlier pointer is then dead.
    TFmxBeheer* Maak(TBeheerConfig c)
    {
        scherm = std::make_unique<TFmxBeheer>(nullptr, &vorm, vlak, std::move(c));
        QApplication::processEvents();
        return scherm.get();
    }

    // What the grid shows, row by row.
    std::vector<QStringList> Rijen() const
    {
        QStringList koppen, totaal;
        std::vector<QStringList> rijen;
        scherm->Grid()->Inhoud(koppen, rijen, totaal);
        return rijen;
    }
    QStringList Kolom(int k) const
    {
        QStringList uit;
        // value(k) gives an empty text for a row that is too short, so the result keeps one entry
        // per row.
        for (const QStringList& r : Rijen())
            uit << r.value(k);
        return uit;
    }
    QString Info() const { return scherm->Grid()->InfoLabel()->text(); }

    QPushButton* BalkKnop(const QString& tekst) const
    {
        for (auto* b : scherm->Balk()->findChildren<QPushButton*>())
            if (b->text() == tekst)
                return b;
        return nullptr;
    }
    QStringList BalkKnoppen() const
    {
        QStringList uit;
        for (auto* b : scherm->Balk()->findChildren<QPushButton*>())
            uit << b->text();
        return uit;
    }
    void Tik(const QString& tekst)
    {
        QPushButton* b = BalkKnop(tekst);
        // ASSERT leaves only this helper; the calling test runs on.
        ASSERT_NE(b, nullptr) << tekst.toStdString();
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // Chooses a row and presses Enter on the grid, as a user opens it.
    void Open(int id)
    {
        scherm->Grid()->Kies(id);
        QTest::keyClick(scherm->Grid()->Grid(), Qt::Key_Return);
    }

    TKvlVenster* Venster() const
    {
        // A window that is closed but still held by the screen counts as no window.
        TKvlVenster* v = scherm->Venster();
        return v && !v->Gesloten() ? v : nullptr;
    }
    template <class W = QWidget>
    W* Control(const QString& kop) const
    {
        // Finds the control by object name within the card; null as well when the name exists but
        // the type is not W.
        return Venster() ? Venster()->Kaart()->findChild<W*>(kop) : nullptr;
    }
    QStringList VensterKnoppen() const
    {
        QStringList uit;
        if (Venster())
            for (auto* b : Venster()->Kaart()->findChildren<QPushButton*>())
                if (b->objectName().isEmpty() && b->text() != QStringLiteral("Kiezen..."))
                    uit << b->text();
        return uit;
    }
    void VensterTik(const QString& tekst)
    {
        ASSERT_NE(Venster(), nullptr);
        for (auto* b : Venster()->Kaart()->findChildren<QPushButton*>())
            if (b->text() == tekst) {
                QTest::mouseClick(b, Qt::LeftButton);
                return;
            }
        FAIL() << "geen knop " << tekst.toStdString();
    }
    // Types as keys; characters outside ASCII as key events carrying their text.
    static void Toetsen(QWidget* w, const QString& tekst)
    {
        for (QChar ch : tekst) {
            if (ch.unicode() < 128) {
                QTest::keyClicks(w, QString(ch));
                continue;
            }
            QKeyEvent neer(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
            QKeyEvent op(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(w, &neer);
            QApplication::sendEvent(w, &op);
        }
    }
    void Typ(const QString& kop, const QString& tekst)
    {
        auto* e = Control<QLineEdit>(kop);
        ASSERT_NE(e, nullptr) << kop.toStdString();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        Toetsen(e, tekst);
    }

    // The requests of a method whose path ends in the text.
    std::vector<TOpgenomenVerzoek> Verzoeken(const QString& methode, const QString& pad = QString()) const
    {
        std::vector<TOpgenomenVerzoek> uit;
        for (const auto& v : server.Verzoeken())
            if (v.Methode == methode && (pad.isEmpty() || v.Pad.endsWith(pad)))
                uit.push_back(v);
        return uit;
    }
    static QJsonObject Json(const TOpgenomenVerzoek& v) { return QJsonDocument::fromJson(v.Inhoud).object(); }

    // Members are destroyed in reverse order, so the form goes before the server and the folder.
    QTemporaryDir map;
    TNepServer server;
    QWidget vorm;
    QWidget* vlak = nullptr;
    std::unique_ptr<TFmxBeheer> scherm;
    QStringList meldingen;
    bool ja = true;
    QString invoer;

private:
    KvlDialoogHaak FVorigeHaak;
};
