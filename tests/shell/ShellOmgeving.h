#pragma once
// A session on the fake server, the log started and every message answered
// by a hook that records it; shared by the shell's widget tests.

#include "NepServer.h"
#include "TestOmgeving.h"
#include "uClientSession.h"
#include "uKvlBouw.h"
#include "uLogboek.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FVorige = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", (thuis.path() + QStringLiteral("/config")).toUtf8());
        server.Antwoord(QStringLiteral("POST"), QStringLiteral("clientlog/Schrijf"), TNepAntwoord::Leeg(204));
        MaakSessieOp(server.BasisUrl(), thuis.path());
        StartLogboek({});
        FVorigeHaak = KvlZetDialoogHaak([this](const KvlDialoog& d) {
            meldingen << d.tekst;
            return KvlDialoogAntwoord{ja, {}};
        });
    }
    void TearDown() override
    {
        KvlZetDialoogHaak(FVorigeHaak);
        StopLogboek();
        TClientSession::Release();
        TClientSession::ZetOmgeving({});
        qputenv("XDG_CONFIG_HOME", FVorige);
    }
    // The login answer of the server for a user of the role.
    void LoginAntwoord(const QString& rol)
    {
        server.Antwoord(QStringLiteral("POST"), QStringLiteral("auth/Login"),
                        TNepAntwoord::Json(200, QByteArray(R"({"Token":"tok-xyz","VolledigeNaam":"Ans de Vries","Rol":")") +
                                                    rol.toUtf8() +
                                                    R"(","MedewerkerId":3,"MfaStap":"","MfaTicket":""})"));
    }
    static QString Log()
    {
        QFile f(LogBestand());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    QTemporaryDir thuis;
    TNepServer server;
    QStringList meldingen;
    bool ja = true;

private:
    QByteArray FVorige;
    KvlDialoogHaak FVorigeHaak;
};
