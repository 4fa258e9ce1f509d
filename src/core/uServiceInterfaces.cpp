// The session's service getters live beside the contracts, so that the
// session's own header need not pull in every contract.

#include "uServiceInterfaces.h"

#include "uClientSession.h"

// ---- service getters ----

IAuthService TClientSession::Auth() { return Service<IAuthService>(); }
// The proxy comes back by value, so a caller needs the full contract type from its area header,
// here uServiceInterfacesAgenda.h.
IAgendaService TClientSession::Agenda() { return Service<IAgendaService>(); }
// The getter's name is not the route: this contract goes to "facturen-svc".
IFactuurService TClientSession::Facturen() { return Service<IFactuurService>(); }
IRapportService TClientSession::Rapporten() { return Service<IRapportService>(); }
IDossierService TClientSession::Dossier() { return Service<IDossierService>(); }
IDeclaratieService TClientSession::Declaratie() { return Service<IDeclaratieService>(); }
// A terminal payment takes several calls on this contract: Start first, then Status or Annuleer
// with a transaction id.
IPinService TClientSession::Pin() { return Service<IPinService>(); }
IRoosterService TClientSession::Rooster() { return Service<IRoosterService>(); }
IAiService TClientSession::Ai() { return Service<IAiService>(); }
// The contracts for stock, prices, the bank and the ledger are declared in the same header as this
// one.
IInkoopService TClientSession::Inkoop() { return Service<IInkoopService>(); }
ISpraakService TClientSession::Spraak() { return Service<ISpraakService>(); }
IGrootboekService TClientSession::Grootboek() { return Service<IGrootboekService>(); }
IVoorraadService TClientSession::Voorraad() { return Service<IVoorraadService>(); }
IPrijsService TClientSession::Prijzen() { return Service<IPrijsService>(); }
IBankService TClientSession::Bank() { return Service<IBankService>(); }
// Declared with the agenda contracts, as is the roster.
IReisService TClientSession::Reizen() { return Service<IReisService>(); }
IRiabFormulierService TClientSession::RiabFormulieren() { return Service<IRiabFormulierService>(); }
// Declared in uServiceInterfacesFactuur.h, together with invoices, PIN payments and reports.
IMarketingService TClientSession::Marketing() { return Service<IMarketingService>(); }
IZorgMailService TClientSession::ZorgMail() { return Service<IZorgMailService>(); }
IVoorwaardenService TClientSession::Voorwaarden() { return Service<IVoorwaardenService>(); }
