#pragma once
// Contracts of signing in, terms, linking a device, shipping the log and the
// probe of the server-administration contract.

#include "uServiceRecords.h"
#include "uXDataClient.h"

// The terms of use and processing agreement the user must accept.
class IVoorwaardenService : public TServiceProxy {
public:
    KVL_CONTRACT(IVoorwaardenService, "voorwaarden")
    KVL_GET(Status, std::optional<TVoorwaardenStatus>)
    KVL_POST(Akkoord, QString, (Versie, QString), (Naam, QString), (Functie, QString))
};

// Signing in with two-step verification, and user management of the practice.
class IAuthService : public TServiceProxy {
public:
    KVL_CONTRACT(IAuthService, "auth")
    KVL_POST(Login, std::optional<TLoginResult>, (Gebruikersnaam, QString), (Wachtwoord, QString))
    KVL_POST(WijzigWachtwoord, void, (HuidigWachtwoord, QString), (NieuwWachtwoord, QString))
    KVL_POST(MaakGebruiker, void, (Gebruikersnaam, QString), (Wachtwoord, QString), (VolledigeNaam, QString),
             (Rol, QString), (MedewerkerId, int))
    KVL_GET(Gebruikers, std::vector<TGebruikerInfo>)
    KVL_POST(WijzigGebruiker, void, (Id, int), (VolledigeNaam, QString), (Rol, QString), (MedewerkerId, int),
             (Actief, bool))
    KVL_POST(ResetWachtwoord, void, (Id, int), (NieuwWachtwoord, QString))
    KVL_POST(ZetGebruikerEmail, void, (Id, int), (Email, QString))
    KVL_POST(LoginMfa, std::optional<TLoginResult>, (Ticket, QString), (Code, QString), (Onthouden, bool))
    KVL_POST(LoginMfaInstellen, std::optional<TMfaInstelInfo>, (Ticket, QString), (Methode, QString),
             (Email, QString))
    KVL_POST(LoginMfaOpnieuw, void, (Ticket, QString))
    KVL_POST(LoginMfaToestel, std::optional<TMfaInstelInfo>, (Ticket, QString))
    KVL_POST(LoginMfaToestelSleutel, std::optional<TMfaInstelInfo>, (Ticket, QString), (MailCode, QString))
    KVL_POST(ResetMfa, void, (Id, int))
    KVL_POST(VergeetMijnApparaten, void)
    KVL_GET(ServerVersie, QString)
    KVL_GET(VerwijderAccountInfo, std::optional<TAccountVerwijderInfo>)
    KVL_POST(VerwijderAccount, std::optional<TAccountVerwijderInfo>, (Wachtwoord, QString))
};

// Linking a device to a practice and creating a new practice, before anyone is signed in; called
// as raw calls with their own time-outs.
class IStartService : public TServiceProxy {
public:
    KVL_CONTRACT(IStartService, "start")
    KVL_GET(AanmeldenMogelijk, bool)
    KVL_POST(VraagCode, QString, (Email, QString), (Doel, QString))
    KVL_POST(Koppel, std::vector<TStartPraktijk>, (Email, QString), (Code, QString))
    KVL_POST(NieuwePraktijk, std::optional<TStartResultaat>, (Email, QString), (Code, QString),
             (PraktijkNaam, QString), (VolledigeNaam, QString), (Wachtwoord, QString))
    KVL_POST(NieuwePraktijk2, std::optional<TStartResultaat>, (Email, QString), (Code, QString),
             (PraktijkNaam, QString), (VolledigeNaam, QString), (Wachtwoord, QString), (AgentCode, QString))
    KVL_GET(KortingscodeGeldig, bool, (Code, QString))
    KVL_GET(Prijzen, QString)
};

// Shipping the application log and a support upload, as raw calls.
class IClientLogService : public TServiceProxy {
public:
    KVL_CONTRACT(IClientLogService, "clientlog")
    KVL_POST(Schrijf, int, (Regels, QString))
    KVL_POST(Support, QString, (Omschrijving, QString), (Inhoud, QString))
};

// Administration of the server as a whole. Only the probe of a developer
// server reaches it; the rest of the contract is the operator's.
class IBeheerService : public TServiceProxy {
public:
    KVL_CONTRACT(IBeheerService, "beheer")
    KVL_GET(Info, std::optional<TBeheerServerInfo>)
};

