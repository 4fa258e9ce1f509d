#pragma once
// A small sample practice on the fake server, to try the program against
// (the standalone kravelin-proefserver) and for the end-to-end test: a
// linked administration, one user of each role, one with two-step
// verification, one who must accept the terms, and an onboarding code.
// Every password and code here is sample data of this server only.

#include "NepServer.h"

#include <QString>
#include <memory>
#include <vector>

struct TProefGebruiker {
    QString Gebruikersnaam;
    QString Wachtwoord;
    QString VolledigeNaam;
    QString Rol;
    int MedewerkerId = 0;
    bool TweeStap = false;     // asks a code from the authenticator app
    bool Voorwaarden = false;  // must accept the terms for the practice
};

struct TProefGegevens {
    QString Administratie = QStringLiteral("proefpraktijk");
    QString PraktijkNaam = QStringLiteral("Voetzorg De Proef");
    QString Email = QStringLiteral("praktijk@voetzorg-deproef.nl");
    QString KoppelCode = QStringLiteral("246810");
    QString MfaCode = QStringLiteral("123456");       // the authenticator's code, always the same here
    QString ToestelCode = QStringLiteral("135790");   // "mailed" for a new device
    QString MfaGeheim = QStringLiteral("JBSWY3DPEHPK3PXPJBSWY3DPEHPK3PXP");
    QString MasterSleutel = QStringLiteral("proef-master-2468");
    std::vector<TProefGebruiker> Gebruikers;
};

// The standard sample.
TProefGegevens ProefGegevens();
// The role and the full name of the user signed in with the request's
// token; empty when none.
QString ProefRol(const TOpgenomenVerzoek& v);
QString ProefGebruikerNaam(const TOpgenomenVerzoek& v);

// Serves the practice on the server until it stops; the state (accepted
// terms, pending tickets) lives as long as the returned object.
class TProefPraktijk {
public:
    TProefPraktijk(TNepServer& server, TProefGegevens gegevens = ProefGegevens());
    ~TProefPraktijk();
    const TProefGegevens& Gegevens() const;
    bool VoorwaardenAanvaard() const;

private:
    struct TStaat;
    std::shared_ptr<TStaat> FStaat;
};
