#pragma once
// The session of a picture tool on the sample practice, signed in as one
// of the sample users.

#include "NepServer.h"
#include "ProefPraktijk.h"
#include "TestOmgeving.h"
#include "uClientSession.h"

inline void ProefInloggen(const TNepServer& server, const TProefPraktijk& praktijk, const QString& thuis,
                          const QString& wie = QStringLiteral("admin"))
{
    MaakSessieOp(server.BasisUrl(), thuis, praktijk.Gegevens().Administratie);
    for (const TProefGebruiker& g : praktijk.Gegevens().Gebruikers)
        if (g.Gebruikersnaam == wie && !TClientSession::Instance().Login(g.Gebruikersnaam, g.Wachtwoord))
            qFatal("login failed");
}
