#pragma once
// Agenda data access: the agenda's only road to the server. Every operation
// makes one or a few requests through the session and answers plain values;
// nothing is kept between calls. Failures raise with the server's message
// unless an operation says otherwise.
//
// Also the small routines the agenda screens draw lines with: status texts,
// the tooltip and the colours (32-bit alpha-red-green-blue, alpha on top).

#include "uCurrency.h"
#include "uSamenvoegen.h"

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

using TKleur = quint32;

// One line of the agenda.
struct TAgendaRegel {
    int AfspraakId = 0;
    int KlantId = 0;
    int MedewerkerId = 0;
    int VestigingId = 0;
    int KamerId = 0;
    int BehandelingTypeId = 0;
    int ReeksId = 0; // above 0: part of a repeat series
    QDateTime Start;
    QDateTime Eind;
    QString KlantNaam;
    QString Behandeling;
    QString MedewerkerNaam;
    QString Kleur;  // "RRGGBB", optionally after "#" (KleurUitHex)
    QString Status; // a TAfspraakStatus name such as "asGepland"
    QString Locatie; // "Ambulant" for a home visit
    QString Notitie;
    QString Adres;
    QString Postcode;
    QString Plaats;
    QString Telefoon;
    QString VestigingNaam;
    QString KamerNaam;
    QString Spiekbriefje;
    bool NieuweKlant = false;
    bool HerinneringVerzonden = false;
    bool ContactOntbreekt = false;
    QString ReisRegel; // empty when read; the agenda fills it from Reis

    bool AanHuis() const;
    bool Geannuleerd() const;
    // Whole minutes between start and end.
    int Minuten() const;
    // The names the agenda screens use.
    bool IsAmbulant() const { return AanHuis(); }
    bool IsGeannuleerd() const { return Geannuleerd(); }
    int DuurMinuten() const { return Minuten(); }
};

struct TNietBeschikbaar {
    int MedewerkerId = 0; // the employee asked for
    QDateTime Van;
    QDateTime Tot;
    QString Reden;
};

// A location or a room.
struct TKeuzeKort {
    int Id = 0;
    QString Naam;
};

struct TBehandelingPrijs {
    int Id = 0;
    int DuurMinuten = 0;
    QString Naam;
    Currency Prijs;
    Currency PrijsAanHuis;
};

// The appointment as the editor handles it.
struct TAfspraakGegevens {
    int Id = 0;
    int KlantId = 0;
    int MedewerkerId = 0;
    int BehandelingTypeId = 0;
    int VestigingId = 0;
    int KamerId = 0;
    QString KlantNaam;
    QString KlantAchternaam;
    QString Notitie;
    QString Status;
    QDateTime Start;
    int DuurMinuten = 0;
    bool AanHuis = false;
    // What of it the client does not know (AfspraakOnbekend); empty when it knows all.
    QString Onbekend;
};

// The quick checkout of one appointment.
struct TAfrekenGegevens {
    int AfspraakId = 0;
    int KlantId = 0;
    int TypeId = 0;
    int FactuurId = 0; // set once the invoice is found and its open amount read
    QString KlantNaam;
    QString Omschrijving;
    QString Opmerking;
    QString Nummer; // the invoice number once made
    QString Status; // the appointment's status when read
    Currency Prijs;
    double Btw = 0;
};

struct TReisAfspraak {
    int AfspraakId = 0;
    QString Regel;
};

struct TReisDagTotaal {
    QDateTime Datum;
    int MedewerkerId = 0;
    double Km = 0;
    bool Geschat = false;
};

struct TReisAgenda {
    std::vector<TReisAfspraak> Afspraken;
    std::vector<TReisDagTotaal> Dagen;
};

struct THerhaling {
    int Aangemaakt = 0;
    QString Overgeslagen; // the server's text on the dates it skipped
};

class TAgendaData {
public:
    // A client found by the agenda's search. (The invoice data access has a
    // record of the same short name with other fields; this one lives here.)
    struct TKlantKort {
        int Id = 0;
        QString Naam; // full name
        QString Achternaam;
        QString Plaats;
    };

    TAgendaData() = delete;

    // From the day of Van up to (not including) that day plus Dagen;
    // employee 0: all.
    static std::vector<TAgendaRegel> Periode(const QDateTime& van, int dagen, int medewerkerId);
    static std::vector<TNietBeschikbaar> NietBeschikbaar(int medewerkerId, const QDateTime& van, int dagen);
    static std::vector<TKeuzeKort> Vestigingen();
    // Empty without a request for an id of 0 or less.
    static std::vector<TKeuzeKort> Kamers(int vestigingId);
    static std::vector<TBehandelingPrijs> Behandelingen();
    // The term as typed (trimmed); the session writes it into its filter.
    static std::vector<TKlantKort> ZoekKlanten(const QString& term);
    // Raises "Afspraak niet gevonden" when there is none.
    static TAfspraakGegevens Afspraak(int id);
    // The appointment as the server holds it now; none when it is gone.
    static std::optional<TAfspraakGegevens> AfspraakNu(int id);
    static int Maak(const TAfspraakGegevens& g, bool bevestiging);
    // Sends the fields as they are, whatever the server holds.
    static void Wijzig(const TAfspraakGegevens& g);
    // The shown name of an id of a member of the editor ("MedewerkerId",
    // "BehandelingTypeId", "VestigingId", "KamerId"); empty: its number.
    using TNaamVan = std::function<QString(const QString& lid, int id)>;
    // Sends the editor's fields over what another desk saved since
    // `geladen` was read (kvl::VoegSamenGevraagd): a field the user left
    // takes the server's current value; where both changed one the user is
    // asked first. What was sent.
    static TAfspraakGegevens WijzigSamengevoegd(const TAfspraakGegevens& geladen, const TAfspraakGegevens& g,
                                                const kvl::TSamenvoegTekst& tekst, const TNaamVan& naam);
    static void WijzigTijd(int id, const QDateTime& start, const QDateTime& eind);
    // NaarMedewerkerId 0 or less keeps the employee.
    static void Verplaats(int id, int naarMedewerkerId, const QDateTime& start);
    // Status: a TAfspraakStatus name such as "asVoltooid".
    static void ZetStatus(int id, const QString& status);
    // A checked-out appointment completed, unless the server now holds it
    // gone, cancelled or a no-show: a checkout never undoes what another
    // desk set. True when it was set.
    static bool ZetVoltooid(int id);
    // KamerId 0 lets the server choose a free room, -1 removes the room.
    static void ZetKamer(int id, int kamerId);
    static int Kopieer(int id, int medewerkerId, const QDateTime& start);
    static THerhaling Herhaal(int id, int weken, int aantal, bool bevestiging);
    // Cancels this one and the later ones of its series; the number cancelled.
    static int AnnuleerReeks(int id);

    // What a write whose answer was lost made, read back; nothing when the
    // read shows it is not there. An appointment of the client that starts
    // at this minute and is not cancelled (employee and type 0: any).
    static std::optional<int> ZoekAfspraak(int klantId, int medewerkerId, const QDateTime& start,
                                           int behandelingTypeId = 0);
    // The repeats of a series from this appointment: those of the client at
    // the same wall-clock time every Weken weeks after Start, Aantal times;
    // the number found (the dates the server skipped are not known).
    static std::optional<THerhaling> ZoekHerhaling(int klantId, int medewerkerId, const QDateTime& start, int weken,
                                                   int aantal);
    // The appointment is cancelled on the server.
    static bool IsGeannuleerd(int id);
    // Never raises: empty for an id of 0 or less and on any failure.
    static QString Spiekbriefje(int klantId, bool kassa);
    static TReisAgenda Reis(const QDateTime& van, int dagen, int medewerkerId);
    // Raises "Afspraak of behandeling niet gevonden".
    static TAfrekenGegevens AfrekenGegevens(int afspraakId);
    // Makes the one-line invoice once (Nummer is set as soon as the server
    // answers, also when a later step fails), finds it by its number and
    // reads its open amount into Prijs. Raises a Dutch message when the
    // invoice cannot be found or its open amount not read; a repeated call
    // then retries the lookup without making a second invoice.
    static void MaakAfrekenFactuur(TAfrekenGegevens& a);
    // Wijze: a TBetaalwijze name ("bwPin"). Nothing without invoice id or
    // with nothing open.
    static void Betaal(const TAfrekenGegevens& a, const QString& wijze);
};

struct TAfspraak;
// What of the appointment the client does not know, for the user ("status
// asVerzet", "locatie onbekend", joined by ", "); empty when it knows all.
// Such an appointment is never changed or checked out: a save or a checkout
// would turn the unknown value into a known one.
QString AfspraakOnbekend(const TAfspraak& a);
// Raises, for a checkout, when the appointment holds what the client does not know.
void WeigerOnbekendeAfspraak(const TAfspraak& a);

// Completed, a no-show or cancelled: nothing of the appointment is left to do.
bool IsEindStatus(const QString& status);
// What a checkout asks before it invoices when the appointment's status now
// (none: gone) is not the one the screen loaded and leaves it nothing to
// complete; empty when there is nothing to ask.
QString AfrekenVraag(const std::optional<QString>& nu, const QString& geladen, const QString& klantNaam);
// "asVoltooid" gives "Voltooid" (case ignored); other texts come back unchanged.
QString AfspraakStatusTekst(const QString& status);
// The multi-line description of an agenda line (lines joined by CR LF).
QString AgendaRegelTip(const TAgendaRegel& r);
// "#RRGGBB" or "RRGGBB" (blanks around allowed) as an opaque colour, else
// the default.
TKleur KleurUitHex(const QString& tekst, TKleur standaard);
// Moved toward white: factor 0 keeps the colour, 1 gives white.
TKleur KleurLichter(TKleur kleur, float factor);
// Opaque black or white, whichever reads better on the background.
TKleur ContrastKleur(TKleur achtergrond);
