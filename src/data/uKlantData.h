#pragma once
// Client data access for the client register and the client card: search,
// one client, the card's lists, quick entries, pick lists, one practice
// setting and the BSN check. Static operations only; nothing is kept.

#include "uCurrency.h"
#include "uEntities.h"
#include "uSamenvoegen.h"

#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

// One search row.
struct TKlantRegel {
    int Id = 0;
    QString Naam;
    QString Plaats;
    QString Telefoon;
    QString Geboorte; // date of birth as text, empty when unknown
    int Simms = 0;
    bool Diabetes = false;
    bool GeenContact = false; // neither e-mail nor mobile number known
};

struct TBehandelingRegel {
    QDateTime Datum;
    QString Behandeling;
    QString Medewerker;
    QString Verslag;
};

struct TAnamneseRegel {
    QDateTime Datum;
    QString Hoofdklacht;
    QString Conclusie;
    int Simms = 0;
};

struct THistorieRegel {
    QDateTime Datum;
    QString Soort;
    QString Titel;
    QString Details;
    Currency Bedrag;
};

struct TKeuze {
    int Id = 0;
    QString Naam;
};

class TKlantData {
public:
    TKlantData() = delete;

    // Active clients matching the term as typed (trimmed), by last and
    // first name, at most 200.
    static std::vector<TKlantRegel> Zoek(const QString& term);
    // Raises "Klant niet gevonden" when there is no such client.
    static TKlant Haal(int id);
    // A new, unsaved client.
    static TKlant Nieuw();
    // Posts a new client (`geladen` null; it then carries its id) or puts an
    // existing one over what another desk saved since `geladen` was loaded
    // (kvl::PutSamengevoegd): `k` then holds what was sent. On failure `k`
    // is left as it was. `aangemaakt` gets the creation time a new client
    // is sent with, before it is sent. `tekst`: the captions of the screen
    // for the question when another desk changed what the user changed too.
    static void Bewaar(TKlant& k, const TKlant* geladen, const kvl::TSamenvoegTekst& tekst = {},
                       QDateTime* aangemaakt = nullptr);
    static std::vector<TVerzekeraar> Verzekeraars();
    // Empty when the request fails.
    static std::vector<TKlantGroep> Groepen();

    static std::vector<TBehandelingRegel> Behandelingen(int klantId);
    static std::vector<TAnamneseRegel> Anamneses(int klantId);
    static void NieuweAnamnese(const TKlant& k, const QString& klacht);
    // Soort empty: every kind.
    static std::vector<THistorieRegel> Historie(int klantId, const QString& soort);
    // Today's treatment among the 20 newest, none when there is none;
    // `laatsteTypeId` is the newest treatment's type (0 without).
    static std::optional<TBehandeling> BehandelingVandaag(int klantId, int& laatsteTypeId);
    // Appends the text on a new line of the report and stores the
    // treatment (what another desk changed on it since `b` was read stays);
    // on failure `b` is left as it was.
    static void VoegVerslagToe(TBehandeling& b, const QString& tekst);
    static void NieuweBehandeling(const TKlant& k, int typeId, int medewerkerId, const QString& tekst);
    static std::vector<TKeuze> Behandeltypes();
    static std::vector<TKeuze> Medewerkers();

    // What a write whose answer was lost made, read back; nothing (false)
    // when the read shows it is not there.
    // The client posted with these names and this creation time.
    static std::optional<TKlant> ZoekNieuweKlant(const TKlant& verstuurd);
    // The report of the treatment holds the text appended to what it was.
    static bool VerslagToegevoegd(int behandelingId, const QString& oud, const QString& tekst);
    // A treatment of today of this type and employee with this report.
    static bool ZoekBehandeling(int klantId, int typeId, int medewerkerId, const QString& tekst);
    // An anamnesis of today with this main complaint.
    static bool ZoekAnamnese(int klantId, const QString& klacht);
    static std::vector<THistorieRegel> Declaratie(int klantId, int jaar);
    static std::vector<THistorieRegel> Zorgverlener(int klantId, const QString& bestemdVoor,
                                                    const QString& aangevraagdDoor);
    // The practice setting, through the fallbacks of the practice data;
    // empty when it is missing or cannot be read.
    static QString Praktijk(const QString& sleutel);
};

// The same text whatever its line ends and the blanks around it: a text
// read back after a lost answer, against the one sent.
bool ZelfdeTekst(const QString& a, const QString& b);
// Within a second of each other: a time read back against the one sent.
bool ZelfdeMoment(const QDateTime& a, const QDateTime& b);

// The first fault of a citizen service number, or empty text.
QString BsnFout(const QString& tekst);
