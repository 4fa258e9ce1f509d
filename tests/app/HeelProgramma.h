#pragma once
// The program as a whole against the sample practice: every area's screens
// registered, the main window shown at 1400 x 860 (or the size given) and
// signed in as "admin" through its own form.

#include "NepServer.h"
#include "ProefPraktijk.h"
#include "TestOmgeving.h"
#include "../support/Wachten.h"
#include "uClientSession.h"
#include "uFmxInlogEenvoudig.h"
#include "uFrmMainFmx.h"
#include "uKvlBouw.h"
#include "uRegistreerGebieden.h"

#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

// Basis: ::testing::Test or ::testing::TestWithParam<...>.
template <class Basis>
class THeelProgramma : public Basis {
protected:
    static void SetUpTestSuite()
    {
        static bool geregistreerd = false;
        if (geregistreerd)
            return;
        geregistreerd = true;
        RegistreerGebieden();
    }
    // Every question the program asks is answered by haak.
    void Start(KvlDialoogHaak haak, QSize grootte = QSize(1400, 860))
    {
        praktijk = std::make_unique<TProefPraktijk>(server);
        MaakSessieOp(server.BasisUrl(), map.path(), praktijk->Gegevens().Administratie);
        FVorigeHaak = KvlZetDialoogHaak(std::move(haak));
        venster = std::make_unique<TFrmMainFmx>();
        venster->resize(grootte);
        venster->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(venster.get()));
        auto* login = qobject_cast<TFmxInlogEenvoudig*>(venster->Login());
        ASSERT_TRUE(login);
        QTest::keyClicks(login->FGebruiker, QStringLiteral("admin"));
        QTest::keyClicks(login->FWachtwoord, QStringLiteral("Proef-admin-1"));
        QTest::mouseClick(login->FKnop, Qt::LeftButton);
        ASSERT_TRUE(KvlWachtTot([this] { return venster->App()->isVisible(); }))
            << login->FStatus->text().toStdString();
    }
    void TearDown() override
    {
        venster.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        KvlZetDialoogHaak(FVorigeHaak);
        TClientSession::Release();
        TClientSession::ZetOmgeving({});
    }

    TNepServer server;
    QTemporaryDir map;
    std::unique_ptr<TProefPraktijk> praktijk;
    std::unique_ptr<TFrmMainFmx> venster;
    KvlDialoogHaak FVorigeHaak;
};
