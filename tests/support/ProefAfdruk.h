#pragma once
// Pictures of screens on the sample practice, to look at them by hand: a
// disabled test ("DISABLED_SampleScreens") makes one of these and saves
// grabs into the folder named by KRAVELIN_AFDRUK.

#include "NepServer.h"
#include "ProefGebieden.h"
#include "TestOmgeving.h"
#include "uClientSession.h"
#include "uKvlDock.h"

#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <functional>

struct TProefAfdruk {
    const QString Map = qEnvironmentVariable("KRAVELIN_AFDRUK");
    TNepServer Server;
    QTemporaryDir Thuis;

    explicit TProefAfdruk(const std::function<void(TNepServer&)>& vul = ProefGebieden)
    {
        vul(Server);
        MaakSessieOp(Server.BasisUrl(), Thuis.path());
    }
    ~TProefAfdruk()
    {
        TClientSession::Release();
        TClientSession::ZetOmgeving({});
    }

    // A form of the window's size as a screen sees it.
    static void ZetVorm(QWidget& vorm)
    {
        vorm.resize(1400, 860);
        TKvlDock::Van(&vorm);
    }
    void Bewaar(QWidget& vorm, const QString& naam) const
    {
        QTest::qWait(50);
        vorm.grab().save(Map + u'/' + naam + QStringLiteral(".png"));
    }
};
