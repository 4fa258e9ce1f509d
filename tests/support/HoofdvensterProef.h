#pragma once
// The main window on the fake server, shown and signed in through its own
// login form, for the tests of an area's screens as the menu opens them.

#include "NepServer.h"
#include "uFrmMainFmx.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>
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
