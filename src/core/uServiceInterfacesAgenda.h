#pragma once
// Contracts of the agenda, the roster, travel and online bookings.

#include "uServiceRecords.h"
#include "uXDataClient.h"

// Appointments of a day or period (employee 0: all), availability, changes, series and the
// waiting list. A status travels as the name of its value.
class IAgendaService : public TServiceProxy {
public:
    KVL_CONTRACT(IAgendaService, "agenda")
    KVL_GET(DagAgenda, std::vector<TAgendaItem>, (Datum, QDateTime), (MedewerkerId, int))
    KVL_GET(PeriodeAgenda, std::vector<TAgendaItem>, (VanDatum, QDateTime), (TotDatum, QDateTime),
            (MedewerkerId, int))
    KVL_GET(NietBeschikbaar, std::vector<TTijdvak>, (MedewerkerId, int), (VanDatum, QDateTime), (TotDatum, QDateTime))
    KVL_GET(IsBeschikbaar, bool, (MedewerkerId, int), (StartTijd, QDateTime), (EindTijd, QDateTime),
            (NegeerAfspraakId, int))
    KVL_POST(MaakAfspraak, int, (KlantId, int), (MedewerkerId, int), (BehandelingTypeId, int),
             (StartTijd, QDateTime), (Notitie, QString), (Ambulant, bool), (VestigingId, int), (KamerId, int),
             (StuurBevestiging, bool), (DuurMinuten, int))
    KVL_POST(WijzigAfspraak, void, (AfspraakId, int), (KlantId, int), (MedewerkerId, int), (BehandelingTypeId, int),
             (StartTijd, QDateTime), (DuurMinuten, int), (Notitie, QString), (Ambulant, bool), (VestigingId, int),
             (KamerId, int))
    KVL_POST(WijzigTijd, void, (AfspraakId, int), (NieuweStart, QDateTime), (NieuwEind, QDateTime))
    KVL_POST(WijzigKamer, void, (AfspraakId, int), (KamerId, int))
    KVL_POST(VerplaatsAfspraak, void, (AfspraakId, int), (NieuweStart, QDateTime))
    KVL_POST(WijzigStatus, void, (AfspraakId, int), (NieuweStatus, QString))
    KVL_POST(MaakHerhaling, std::optional<THerhaalResultaat>, (AfspraakId, int), (IntervalWeken, int), (Aantal, int),
             (StuurBevestiging, bool))
    KVL_POST(AnnuleerReeks, int, (AfspraakId, int), (VanafDeze, bool))
    KVL_POST(VerplaatsNaarMedewerker, void, (AfspraakId, int), (MedewerkerId, int), (NieuweStart, QDateTime))
    KVL_POST(KopieerAfspraak, int, (AfspraakId, int), (MedewerkerId, int), (NieuweStart, QDateTime))
    KVL_GET(Wachtlijst, std::vector<TWachtlijstInfo>)
    KVL_POST(VoegToeAanWachtlijst, int, (KlantId, int), (BehandelingTypeId, int), (MedewerkerId, int),
             (VanafDatum, QDateTime), (Voorkeur, QString), (Notitie, QString))
    KVL_POST(VerwijderUitWachtlijst, void, (Id, int))
    KVL_POST(PlanUitWachtlijst, int, (Id, int), (MedewerkerId, int), (StartTijd, QDateTime))
};

// The weekly staff roster from a Monday; hours, online blocks and breaks travel as texts.
class IRoosterService : public TServiceProxy {
public:
    KVL_CONTRACT(IRoosterService, "rooster")
    KVL_GET(WeekRooster, std::vector<TRoosterCel>, (Maandag, QDateTime), (MedewerkerId, int))
    KVL_POST(ZetRooster, void, (MedewerkerId, int), (Datum, QDateTime), (Werk, QString), (Online, QString),
             (Pauze, QString), (Opmerking, QString), (VastRooster, bool))
    KVL_POST(HerstelRooster, void, (MedewerkerId, int), (Datum, QDateTime))
};

// Travel days of home visits with their stops, and an address lookup.
class IReisService : public TServiceProxy {
public:
    KVL_CONTRACT(IReisService, "reizen")
    KVL_GET(Reisdagen, std::vector<TReisDag>, (VanDatum, QDateTime), (TotDatum, QDateTime), (MedewerkerId, int))
    KVL_GET(ZoekAdres, QString, (Adres, QString), (Postcode, QString), (Plaats, QString))
};

// Bookings made online in a period (end exclusive).
class IOnlineBeheerService : public TServiceProxy {
public:
    KVL_CONTRACT(IOnlineBeheerService, "onlinebeheer")
    KVL_GET(Overzicht, std::vector<TOnlineBoekingInfo>, (Van, QDateTime), (Tot, QDateTime))
};

