#pragma once
// The main window on the fake server, shown and signed in through its own
// login form, for the tests of an area's screens as the menu opens them.

#include "NepServer.h"
#include "uFrmMainFmx.h"
#include "uKvlBouw.h"

#include <QApplication>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

// Signs in the shown window as a user of the role.
inline void HoofdvensterInloggen(TNepServer& server, TFrmMainFmx& venster, const QString& rol = QStringLiteral("admin"))
{
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("auth/Login"),
                    TNepAntwoord::Json(200, QByteArray(R"({"Token":"tok-1","VolledigeNaam":"Ans de Vries","Rol":")") +
                                                rol.toUtf8() + R"(","MedewerkerId":3,"MfaStap":"","MfaTicket":""})"));
    auto* login = qobject_cast<TFmxInlogEenvoudig*>(venster.Login());
    ASSERT_TRUE(login);
    login->FGebruiker->setText(QStringLiteral("ans"));
    login->FWachtwoord->setText(QStringLiteral("geheim-1"));
    QTest::mouseClick(login->FKnop, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_TRUE(venster.App()->isVisible()) << login->FStatus->text().toStdString();
}

inline std::unique_ptr<TFrmMainFmx> MaakHoofdvenster()
{
    auto venster = std::make_unique<TFrmMainFmx>();
    venster->resize(1400, 860);
    venster->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(venster.get()));
    return venster;
}

// What "Verversen" left when the first box it showed signed out: every box's
// text, and whether the screen still lived and was hidden right after the
// sign-out. wacht lets the reload's answer arrive.
struct TAfmeldenInDoos {
    QStringList Getoond;
    bool Levend = false;
    bool Verborgen = false;
};

template <class Scherm>
TAfmeldenInDoos VerversEnMeldAfInDeEersteDoos(TFrmMainFmx& venster, const QPointer<Scherm>& open,
                                             const std::function<void()>& wacht)
{
    TAfmeldenInDoos uit;
    const KvlDialoogHaak vorig = KvlZetDialoogHaak([&](const KvlDialoog& d) {
        uit.Getoond << d.tekst;
        if (uit.Getoond.size() == 1) {
            venster.Uitloggen();
            uit.Levend = !open.isNull();
            uit.Verborgen = open && !open->Grid()->isVisibleTo(&venster);
        }
        return KvlDialoogAntwoord{true, {}};
    });
    QTest::mouseClick(venster.VerversKnop(), Qt::LeftButton);
    wacht();
    KvlZetDialoogHaak(vorig);
    return uit;
}
