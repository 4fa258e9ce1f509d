#pragma once
// The session of a picture tool on the sample practice: the settings file
// in the tool's home folder points at the sample server, and the session
// is signed in as one of the sample users.

#include "NepServer.h"
#include "ProefPraktijk.h"
#include "uClientSession.h"

#include <QFile>

inline void ProefInloggen(const TNepServer& server, const TProefPraktijk& praktijk, const QString& thuis,
                          const QString& wie = QStringLiteral("admin"))
{
    QFile f(thuis + QStringLiteral("/tolmaren-client.ini"));
    if (!f.open(QIODevice::WriteOnly))
        qFatal("settings file cannot be written");
    f.write("[Server]\r\nOntwikkelUrl=" + server.BasisUrl().toUtf8() + "\r\nAdministratie=" +
            praktijk.Gegevens().Administratie.toUtf8() + "\r\n");
    f.close();
    TSessieOmgeving o;
    o.InstellingenBestand = f.fileName();
    TClientSession::ZetOmgeving(o);
    for (const TProefGebruiker& g : praktijk.Gegevens().Gebruikers)
        if (g.Gebruikersnaam == wie && !TClientSession::Instance().Login(g.Gebruikersnaam, g.Wachtwoord))
            qFatal("login failed");
}
