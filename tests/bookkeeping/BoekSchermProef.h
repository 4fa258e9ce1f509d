// A bookkeeping screen in a 1400 × 860 form against the fake server, with
// the look-ups the screen tests share: what reached the server, what a grid
// shows, and the buttons, fields and rows a user clicks.
#pragma once

#include "NepServer.h"
#include "TestOmgeving.h"
#include "uClientSession.h"
#include "uKvlBouw.h"
#include "uKvlDock.h"
#include "uKvlGrid.h"
#include "uKvlRapport.h"

#include <QChar>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

template <class TScherm>
class TBoekSchermProef : public ::testing::Test {
protected:
    // Called first in SetUp: a session on the fake server, and every dialog
    // noted and answered with `ja` and `invoer`.
    void Begin()
    {
        MaakSessieOp(server.BasisUrl(), map.path());
        vorigeHaak = KvlZetDialoogHaak([this](const KvlDialoog& d) {
            dialogen << d.tekst;
            prompts << d.prompt;
            waarden << d.waarde;
            KvlDialoogAntwoord a;
            a.ok = ja;
            a.waarde = invoer;
            return a;
        });
    }
    // For the screens that open a file or an address: only noted in `geopend`.
    void VangOpenen()
    {
        vorigOpen = KvlZetOpenHaak([this](const QString& u) {
            geopend << u;
            return true;
        });
        openGevangen = true;
    }
    // Called at the end of SetUp, once the server holds its answers.
    void ToonScherm()
    {
        vorm.resize(1400, 860);
        TKvlDock::Van(&vorm);
        scherm = std::make_unique<TScherm>(nullptr, &vorm, &vorm);
        vorm.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&vorm));
    }
    void TearDown() override
    {
        scherm.reset();
        if (openGevangen)
            KvlZetOpenHaak(vorigOpen);
        KvlZetDialoogHaak(vorigeHaak);
        TClientSession::Release();
        TClientSession::ZetOmgeving({});
    }
    // "GET pad" for every request, without the service prefix.
    QStringList Paden() const
    {
        QStringList r;
        for (const auto& v : server.Verzoeken())
            r << v.Methode + u' ' + v.Pad.mid(TNepServer::Prefix().size() + 1);
        return r;
    }
    size_t Aantal(const QString& methode, const QString& pad) const
    {
        size_t n = 0;
        for (const auto& v : server.Verzoeken())
            if (v.Methode == methode && v.Pad == TNepServer::Prefix() + u'/' + pad)
                ++n;
        return n;
    }
    QStringList Kolom(TKvlGrid* g, int kolom) const
    {
        QStringList r;
        for (int i = 0; i < g->Model()->rowCount(); ++i)
            r << g->Model()->Waarden(i).value(kolom);
        return r;
    }
    QStringList Totaal(TKvlGrid* g) const
    {
        QStringList r;
        for (int k = 0; k < g->TotaalRij()->model()->columnCount(); ++k)
            r << g->TotaalRij()->model()->index(0, k).data().toString();
        return r;
    }
    TKvlCelOpmaak Opmaak(TKvlGrid* g, int id, int kolom) const
    {
        TKvlCelOpmaak o;
        g->OnOpmaak(id, kolom, o);
        return o;
    }
    QPushButton* Knop(const QString& tekst) const
    {
        QPushButton* gevonden = nullptr;
        for (auto* k : vorm.findChildren<QPushButton*>())
            if (k->text() == tekst && k->isVisible())
                gevonden = k;
        EXPECT_NE(gevonden, nullptr) << tekst.toStdString();
        return gevonden;
    }
    void Klik(const QString& tekst) { QTest::mouseClick(Knop(tekst), Qt::LeftButton); }
    // The last button with the caption, shown or not.
    void KlikWaarOok(const QString& tekst)
    {
        QPushButton* gevonden = nullptr;
        for (auto* k : vorm.findChildren<QPushButton*>())
            if (k->text() == tekst)
                gevonden = k;
        ASSERT_NE(gevonden, nullptr) << tekst.toStdString();
        QTest::mouseClick(gevonden, Qt::LeftButton);
    }
    // The visible one: a dialog's field and the screen's may share a name.
    template <class T>
    T* Veld(const QString& naam) const
    {
        T* gevonden = nullptr;
        for (auto* w : vorm.findChildren<T*>(naam))
            if (w->isVisible())
                gevonden = w;
        return gevonden;
    }
    void Typ(QLineEdit* e, const QString& tekst)
    {
        e->clear();
        // QTest types only ASCII; other letters go in as an input method would.
        for (QChar c : tekst)
            if (c.unicode() < 128)
                QTest::keyClick(e, c.toLatin1());
            else
                e->insert(QString(c));
    }
    // A click on the row, as the user chooses it.
    void KiesRij(TKvlGrid* g, int id)
    {
        const int r = g->ProxyRijVan(id);
        ASSERT_GE(r, 0);
        const QRect vak = g->Grid()->visualRect(g->Proxy()->index(r, 0));
        QTest::mouseClick(g->Grid()->viewport(), Qt::LeftButton, {}, vak.center());
    }

    TNepServer server;
    QTemporaryDir map;
    QWidget vorm;
    std::unique_ptr<TScherm> scherm;
    KvlDialoogHaak vorigeHaak;
    QStringList dialogen, prompts, waarden;
    KvlOpenHaak vorigOpen;
    bool openGevangen = false;
    QStringList geopend;
    bool ja = true;
    QString invoer;
};
