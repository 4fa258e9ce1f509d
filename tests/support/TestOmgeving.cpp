/*
 * Gives a test process its own per-user folders and lets a test swap the process-wide client
 * session for one of its own. ZetTestOmgeving works through environment variables, so it has to
 * run before anything reads them. TSessieOp and TTijdelijkeVariabele tie such a change to a scope:
 * the constructor makes it and the destructor ends it, also when a test returns early.
 */
#include "TestOmgeving.h"

#include "uClientSession.h"
#include "uHttp.h"
#include "uSysteem.h"

#include <QDir>
#include <QFile>

void ZetTestOmgeving(const QString& thuis)
{
    Systeem::VastTijdzone();
    qputenv("XDG_CONFIG_HOME", (thuis + QStringLiteral("/config")).toUtf8());
    qputenv("XDG_DATA_HOME", (thuis + QStringLiteral("/data")).toUtf8());
    // An inherited runtime folder stays in use; unset and empty count alike here.
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        const QString run = thuis + QStringLiteral("/run");
        QDir().mkpath(run);
        // The XDG rules want this folder open to its owner alone.
        QFile::setPermissions(run, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", run.toUtf8());
    }
}

void MaakSessieOp(const QString& basisUrl, const QString& map, const QString& administratie)
{
    QFile f(map + QStringLiteral("/tolmaren-client.ini"));
    if (!f.open(QIODevice::WriteOnly))
        qFatal("settings file of the test session cannot be written");
    f.write("[Server]\r\nOntwikkelUrl=" + basisUrl.toUtf8() + "\r\nAdministratie=" + administratie.toUtf8() + "\r\n");
    // Closing flushes the text to disk before Instance is called.
    f.close();
    TSessieOmgeving o;
    o.InstellingenBestand = f.fileName();
    o.StandaardServer = QStringLiteral("https://server.test/tolmaren");
    TClientSession::Release();
    TClientSession::ZetOmgeving(o);
    TClientSession::Instance();
}

TSessieOp::TSessieOp(const QString& basisUrl, const QString& administratie)
{
    MaakSessieOp(basisUrl, FMap.path(), administratie);
}

TSessieOp::~TSessieOp()
{
    TClientSession::Release();
    TClientSession::ZetOmgeving({});
}

TTijdelijkeVariabele::TTijdelijkeVariabele(const char* naam, std::optional<QByteArray> waarde) : FNaam(naam)
{
    // An unset variable leaves FVorige empty, so the destructor removes it instead of setting it
    // to an empty text.
    if (qEnvironmentVariableIsSet(naam))
        FVorige = qgetenv(naam);
    if (waarde)
        qputenv(naam, *waarde);
    else
        qunsetenv(naam);
}

TTijdelijkeVariabele::~TTijdelijkeVariabele()
{
    if (FVorige)
        qputenv(FNaam, *FVorige);
    else
        qunsetenv(FNaam);
}
