/*
 * Fetches and changes rosters, absences, the waiting list, online bookings and travel days through
 * the shared client session, and converts between typed text and times. The operations keep no
 * data between calls: they ask the server anew and copy the answer into plain records for the
 * caller. Days are treated as running from their first moment up to the first moment of the next
 * day, which Dag and DagErna supply. Some writes have a companion that looks for their result on
 * the server: ZoekAfwezig for VoegAfwezigToe, AfwezigWeg for VerwijderAfwezig and ZoekOpWachtlijst
 * for ZetOpWachtlijst.
 */
#include "uPraktijkData.h"

#include "uClientSession.h"
#include "uDatum.h"
#include "uEntities.h"
#include "uFout.h"
#include "uServiceInterfaces.h"

#include <QRegularExpression>

namespace {

// Gives the first moment of the day that exists on the local clock, which is not 00:00 where a
// clock change skips midnight.
QDateTime Dag(const QDateTime& moment)
{
    return moment.date().startOfDay();
}

// Steps the calendar date, not 24 hours: on a day of 23 or 25 hours, adding 24 hours would miss
// the start of the next day.
QDateTime DagErna(const QDateTime& moment)
{
    return moment.date().addDays(1).startOfDay();
}

// The server reads the moment as local time; written without zone and
// without regard to regional settings.
QString FilterMoment(const QDateTime& moment)
{
    // The quotes keep the T a literal letter in the format.
    return moment.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"));
}

// Leaves getal untouched when the text is no whole number. A sign is accepted, so "-5" reads as a
// number and callers must check the range themselves.
bool LeesGetal(const QString& tekst, int& getal)
{
    bool ok = false;
    const int n = tekst.trimmed().toInt(&ok);
    if (ok)
        getal = n;
    return ok;
}

} // namespace

// ---- records ----

QString TAfwezigInfo::Tekst(const QDateTime& datum) const
{
    // Describes the block as seen from one date. Tot is exclusive, hence the second taken off for
    // the date range at the end: a block from 25-10 00:00 to 27-10 00:00 lasts 48 hours on the
    // clock and adds "25-10 t/m 26-10".
    const QDateTime begin = Dag(datum);
    const QDateTime einde = DagErna(datum);
    QString t;
    // The block only has to cover the date asked for, so the middle day of a longer absence also
    // reads "Hele dag". Otherwise the block's own times are shown, not cut off at the edges of the
    // day.
    if (Van <= begin && Tot >= einde)
        t = QStringLiteral("Hele dag");
    else
        t = Van.toString(QStringLiteral("HH:mm")) + QStringLiteral(" - ") + Tot.toString(QStringLiteral("HH:mm"));
    // An index outside the name table adds no kind to the text instead of reading past its end.
    if (SoortIndex >= 0 && SoortIndex < int(BlokkadeSoortNamen.size()))
        t += QStringLiteral("   ") + QString::fromUtf16(BlokkadeSoortNamen[size_t(SoortIndex)]);
    if (!Reden.isEmpty())
        t += QStringLiteral(" \u2013 ") + Reden;
    if (Praktijk)
        t += QStringLiteral("   (hele praktijk)");
    // Calendar days: 25 October counts one day, though it lasts 25 hours.
    if (kvl::Wandklok(Van).msecsTo(kvl::Wandklok(Tot)) > qint64(24) * 3600 * 1000)
        t += QStringLiteral("   (%1 t/m %2)")
                 .arg(Van.toString(QStringLiteral("dd-MM")), Tot.addSecs(-1).toString(QStringLiteral("dd-MM")));
    return t;
}

// ---- text routines ----

QString MinutenTekst(int minuten)
{
    // Minutes are padded to two digits and hours are not: 65 gives "1:05 u". Totals above a day
    // keep counting in hours, so 1500 gives "25:00 u".
    return QStringLiteral("%1:%2 u").arg(minuten / 60).arg(minuten % 60, 2, 10, QLatin1Char('0'));
}

// Turns "9:30" or "9.30" into 570, the minutes since midnight. A bare "9" is refused because both
// parts are required. minuten is written only on success.
bool LeesTijd(const QString& tekst, int& minuten)
{
    static const QRegularExpression scheiding(QStringLiteral("[:.]"));
    const QStringList delen = tekst.trimmed().split(scheiding);
    int uur = 0;
    int min = 0;
    // The size test has to come first, since the reads after it index both parts.
    if (delen.size() != 2 || !LeesGetal(delen[0], uur) || !LeesGetal(delen[1], min))
        return false;
    // 24:00 is the end of a day; no other time past 23:59.
    if (uur < 0 || uur > 24 || min < 0 || min > 59 || (uur == 24 && min != 0))
        return false;
    // For 24:00 this gives 1440, one past the last minute of the day; LeesDatumTijd relies on that
    // to move to the next date.
    minuten = uur * 60 + min;
    return true;
}

// Rewrites typed time blocks in one fixed form: "9:00-12.30, 13:00-17:00" becomes
// "09:00-12:30;13:00-17:00". Empty text is valid and means no blocks. After a false result uit may
// already hold the blocks before the bad one, so use it only on true. Pass different strings for
// tekst and uit, because uit is cleared before tekst is read.
bool NormaliseerTijdblokken(const QString& tekst, QString& uit)
{
    uit.clear();
    if (tekst.trimmed().isEmpty())
        return true;
    static const QRegularExpression scheiding(QStringLiteral("[;,]"));
    for (const QString& ruw : tekst.split(scheiding)) {
        const QString deel = ruw.trimmed();
        // Lets a trailing or doubled separator pass without making the input invalid.
        if (deel.isEmpty())
            continue;
        const QStringList tijden = deel.split(u'-');
        int van = 0;
        int tot = 0;
        // A block must end later than it starts on the same day, so "22:00-02:00" and "9:00-9:00"
        // are refused, while "22:00-24:00" passes as 1320 to 1440.
        if (tijden.size() != 2 || !LeesTijd(tijden[0], van) || !LeesTijd(tijden[1], tot) || van >= tot)
            return false;
        if (!uit.isEmpty())
            uit += u';';
        uit += QStringLiteral("%1:%2-%3:%4")
                   .arg(van / 60, 2, 10, QLatin1Char('0'))
                   .arg(van % 60, 2, 10, QLatin1Char('0'))
                   .arg(tot / 60, 2, 10, QLatin1Char('0'))
                   .arg(tot % 60, 2, 10, QLatin1Char('0'));
    }
    return true;
}

// Expects day, month, year and then a time: "1-2-26 9:00" is 1 February 2026, nine o'clock. waarde
// keeps its old value on each failure.
bool LeesDatumTijd(const QString& tekst, QDateTime& waarde)
{
    // Skipping empty parts allows several spaces between date and time.
    const QStringList stukken = tekst.trimmed().split(u' ', Qt::SkipEmptyParts);
    if (stukken.size() != 2)
        return false;
    static const QRegularExpression scheiding(QStringLiteral("[-/.]"));
    const QStringList datum = stukken[0].split(scheiding);
    int dag = 0;
    int maand = 0;
    int jaar = 0;
    if (datum.size() != 3 || !LeesGetal(datum[0], dag) || !LeesGetal(datum[1], maand) || !LeesGetal(datum[2], jaar))
        return false;
    // Short years fall in this century: 26 becomes 2026 and 99 becomes 2099.
    if (jaar < 100)
        jaar += 2000;
    int minuten = 0;
    // The date is checked before it is used, as adding days to an invalid QDate gives no usable
    // date.
    if (!LeesTijd(stukken[1], minuten) || !QDate::isValid(jaar, maand, dag))
        return false;
    // 24:00 is midnight of the next day. A time the clock skips (02:30 on
    // the last Sunday of March) is refused rather than guessed.
    const QDate d = QDate(jaar, maand, dag).addDays(minuten / 1440);
    // The remainder goes with the day step above: 1440 gives one day extra and 00:00, 1439 gives
    // no extra day and 23:59.
    const QTime t = QTime(0, 0).addSecs((minuten % 1440) * 60);
    if (kvl::InKlokGat(d, t))
        return false;
    waarde = kvl::LokaalMoment(d, t);
    return true;
}

// ---- operations ----

int TPraktijkData::EigenMedewerkerId()
{
    return TClientSession::Instance().MedewerkerId();
}

std::vector<TMedewerkerKort> TPraktijkData::Medewerkers()
{
    // Inactive employees are left out by the filter, so a record that refers to one may have no
    // match in this list.
    const auto lijst =
        TClientSession::Instance().Client().List<TMedewerker>(QStringLiteral("$filter=Actief eq true&$orderby=Naam"));
    std::vector<TMedewerkerKort> uit;
    uit.reserve(lijst.size());
    for (const TMedewerker& m : lijst)
        uit.push_back({m.Id, m.Naam});
    return uit;
}

std::vector<TBehandelingKort> TPraktijkData::Behandelingen()
{
    const auto lijst = TClientSession::Instance().Client().List<TBehandelingType>(
        QStringLiteral("$filter=Actief eq true&$orderby=Naam"));
    std::vector<TBehandelingKort> uit;
    uit.reserve(lijst.size());
    for (const TBehandelingType& b : lijst)
        uit.push_back({b.Id, b.Naam, b.DuurMinuten});
    return uit;
}

std::vector<TRoosterDag> TPraktijkData::WeekRooster(const QDateTime& maandag, int medewerkerId)
{
    // The time of day is dropped, but the date is not moved to a Monday; the caller has to pass
    // the right day.
    const auto cellen = TClientSession::Instance().Rooster().WeekRooster(Dag(maandag), medewerkerId);
    std::vector<TRoosterDag> uit;
    uit.reserve(cellen.size());
    for (const TRoosterCel& c : cellen) {
        TRoosterDag d;
        d.MedewerkerId = c.MedewerkerId;
        d.MedewerkerNaam = c.MedewerkerNaam;
        d.Datum = c.Datum;
        d.Werk = c.Werk;
        d.Online = c.Online;
        d.OnlineBlokken = c.OnlineBlokken;
        d.Pauze = c.Pauze;
        d.Opmerking = c.Opmerking;
        d.Afwezigheid = c.Afwezigheid;
        d.Afwijkend = c.Afwijkend;
        d.WerkMinuten = c.WerkMinuten;
        d.AfwezigMinuten = c.AfwezigMinuten;
        uit.push_back(std::move(d));
    }
    return uit;
}

// The time of day in datum has no effect. The text fields are passed on as given, without checking
// or normalising them here.
void TPraktijkData::ZetRooster(int medewerkerId, const QDateTime& datum, const QString& werk, const QString& online,
                               const QString& pauze, const QString& opmerking, bool vast)
{
    // herhaalbaar: sets the day's roster
    TClientSession::Instance().Rooster().ZetRooster(medewerkerId, Dag(datum), werk, online, pauze, opmerking, vast);
}

void TPraktijkData::HerstelRooster(int medewerkerId, const QDateTime& datum)
{
    // herhaalbaar: puts the day back to the fixed roster
    TClientSession::Instance().Rooster().HerstelRooster(medewerkerId, Dag(datum));
}

// Returns the blocks that touch the date for this employee, including those that hold for the
// whole practice, ordered by start.
std::vector<TAfwezigInfo> TPraktijkData::Afwezigheid(int medewerkerId, const QDateTime& datum)
{
    // Two periods overlap when each starts before the other ends. That also finds a block that
    // began days earlier, while one ending exactly at the start of this day is left out. The
    // employee is fetched along because the loop below decides on it.
    const QString filter = QStringLiteral("$filter=StartTijd lt %1 and EindTijd gt %2&$orderby=StartTijd&$expand=Medewerker")
                               .arg(FilterMoment(DagErna(datum)), FilterMoment(Dag(datum)));
    const auto blokken = TClientSession::Instance().Client().List<TBlokkade>(filter);
    std::vector<TAfwezigInfo> uit;
    for (const TBlokkade& b : blokken) {
        // A block without an employee belongs to the whole practice and therefore counts for
        // whichever employee is asked for.
        const bool praktijk = !b.Medewerker.Heeft();
        if (!praktijk && b.Medewerker.Id() != medewerkerId)
            continue;
        TAfwezigInfo a;
        a.Id = b.Id;
        a.Van = b.StartTijd;
        a.Tot = b.EindTijd;
        a.SoortIndex = BlokkadeSoortIndex(b.Soort.value_or(QString()));
        a.Reden = b.Reden.value_or(QString());
        a.Praktijk = praktijk;
        uit.push_back(std::move(a));
    }
    return uit;
}

// Stores one absence; medewerkerId 0 makes it a block for the whole practice. The period is
// checked before the server is contacted.
void TPraktijkData::VoegAfwezigToe(int medewerkerId, const QDateTime& van, const QDateTime& tot, int soortIndex,
                                   const QString& reden)
{
    // Refuses an equal start and end as well as a reversed period.
    if (!(van < tot))
        throw EKvlFout(QStringLiteral("De eindtijd moet na de begintijd liggen."));
    TXDataClient& client = TClientSession::Instance().Client();
    TBlokkade b;
    if (medewerkerId != 0) {
        // An employee that cannot be found must not turn into a block of
        // the whole practice.
        const auto hits = client.List<TMedewerker>(QStringLiteral("$filter=Id eq %1").arg(medewerkerId));
        if (hits.empty())
            throw EKvlFout(QStringLiteral("Medewerker niet gevonden; de afwezigheid is niet opgeslagen."));
        b.Medewerker = kvl::TVerwijzing<TMedewerker>::Van(hits.front());
    }
    b.StartTijd = van;
    b.EindTijd = tot;
    // An index outside the table leaves the kind unset; ZoekAfwezig has its own rule for that
    // case.
    if (soortIndex >= 0 && soortIndex < int(BlokkadeCodes.size()))
        b.Soort = QString::fromUtf16(BlokkadeCodes[size_t(soortIndex)]);
    // A blank reason is left unset rather than stored as empty text. ZoekAfwezig trims in the same
    // way, so what is stored here can be compared there.
    if (!reden.trimmed().isEmpty())
        b.Reden = reden.trimmed();
    client.Post(b);
}

// Looks the block up first, so an id that is already gone leads to no delete request and no error
// from here.
void TPraktijkData::VerwijderAfwezig(int id)
{
    TXDataClient& client = TClientSession::Instance().Client();
    const auto hits = client.List<TBlokkade>(QStringLiteral("$filter=Id eq %1").arg(id));
    if (!hits.empty())
        client.Delete(hits.front());
}

// True when the server lists no block with this id, which also holds for an id that never existed.
bool TPraktijkData::AfwezigWeg(int id)
{
    return TClientSession::Instance().Client().List<TBlokkade>(QStringLiteral("$filter=Id eq %1").arg(id)).empty();
}

// Tells whether a block exactly as VoegAfwezigToe would store it is on the server. Start, end,
// kind, trimmed reason and scope must all agree.
bool TPraktijkData::ZoekAfwezig(int medewerkerId, const QDateTime& van, const QDateTime& tot, int soortIndex,
                                const QString& reden)
{
    // For an index that made VoegAfwezigToe leave the kind unset, the block is looked for under
    // index 6.
    const int soort = soortIndex >= 0 && soortIndex < int(BlokkadeCodes.size()) ? soortIndex : 6;
    // Asking for the day of van is enough even for a block of several days, because a block that
    // starts at van overlaps that day. The test on Praktijk is needed since Afwezigheid also
    // returns practice blocks when asked for one employee.
    for (const TAfwezigInfo& a : Afwezigheid(medewerkerId, van))
        if (a.Van == van && a.Tot == tot && a.SoortIndex == soort && a.Reden == reden.trimmed() &&
            a.Praktijk == (medewerkerId == 0))
            return true;
    return false;
}

std::vector<TWachtInfo> TPraktijkData::Wachtlijst()
{
    // The entries keep the order in which the service returns them; ZoekOpWachtlijst goes through
    // them in that order.
    const auto lijst = TClientSession::Instance().Agenda().Wachtlijst();
    std::vector<TWachtInfo> uit;
    uit.reserve(lijst.size());
    for (const TWachtlijstInfo& w : lijst) {
        TWachtInfo i;
        i.Id = w.Id;
        i.KlantId = w.KlantId;
        i.BehandelingTypeId = w.BehandelingTypeId;
        i.DuurMinuten = w.DuurMinuten;
        i.MedewerkerId = w.MedewerkerId;
        i.KlantNaam = w.KlantNaam;
        i.Telefoon = w.Telefoon;
        i.Behandeling = w.Behandeling;
        i.MedewerkerNaam = w.MedewerkerNaam;
        i.Voorkeur = w.Voorkeur;
        i.Notitie = w.Notitie;
        i.Toegevoegd = w.Toegevoegd;
        i.VanafDatum = w.VanafDatum;
        uit.push_back(std::move(i));
    }
    return uit;
}

int TPraktijkData::ZetOpWachtlijst(int klantId, int behandelingTypeId, int medewerkerId, const QDateTime& vanaf,
                                   const QString& voorkeur, const QString& notitie)
{
    // Both texts are trimmed before sending, and ZoekOpWachtlijst trims its arguments too;
    // changing one side alone would stop the entry from being found again.
    return TClientSession::Instance().Agenda().VoegToeAanWachtlijst(klantId, behandelingTypeId, medewerkerId, vanaf,
                                                                    voorkeur.trimmed(), notitie.trimmed());
}

// Fetches the whole waiting list and returns the id of the first entry with the same client,
// treatment, employee and texts, or nothing when none agrees.
std::optional<int> TPraktijkData::ZoekOpWachtlijst(int klantId, int behandelingTypeId, int medewerkerId,
                                                   const QString& voorkeur, const QString& notitie)
{
    for (const TWachtInfo& w : Wachtlijst())
        if (w.KlantId == klantId && w.BehandelingTypeId == behandelingTypeId && w.MedewerkerId == medewerkerId &&
            w.Voorkeur == voorkeur.trimmed() && w.Notitie == notitie.trimmed())
            return w.Id;
    return std::nullopt;
}

void TPraktijkData::HaalVanWachtlijst(int id)
{
    TClientSession::Instance().Agenda().VerwijderUitWachtlijst(id); // herhaalbaar: off the waiting list stays off
}

int TPraktijkData::PlanIn(int id, int medewerkerId, const QDateTime& start)
{
    // Here start keeps its time of day, unlike the roster calls, since it is the moment of the
    // appointment.
    return TClientSession::Instance().Agenda().PlanUitWachtlijst(id, medewerkerId, start);
}

std::vector<TOnlineBoeking> TPraktijkData::OnlineBoekingen(const QDateTime& van, const QDateTime& tot)
{
    // The day of tot is included: asking for 1 to 7 March sends the start of 1 March and the start
    // of 8 March.
    const auto lijst = TClientSession::Instance().Service<IOnlineBeheerService>().Overzicht(Dag(van), DagErna(tot));
    std::vector<TOnlineBoeking> uit;
    uit.reserve(lijst.size());
    for (const TOnlineBoekingInfo& o : lijst) {
        TOnlineBoeking b;
        b.Id = o.Id;
        b.AfspraakId = o.AfspraakId;
        b.Aangemaakt = o.Aangemaakt;
        b.AfspraakStart = o.AfspraakStart;
        b.KlantNaam = o.KlantNaam;
        b.Behandelingen = o.Behandelingen;
        b.Status = o.Status;
        b.StatusTekst = o.StatusTekst;
        b.GeannuleerdDoor = o.GeannuleerdDoor;
        b.Melding = o.Melding;
        b.Bedrag = o.Bedrag;
        b.NieuweKlant = o.NieuweKlant;
        uit.push_back(std::move(b));
    }
    return uit;
}

std::vector<TReisDagInfo> TPraktijkData::Reisdagen(const QDateTime& van, const QDateTime& tot, int medewerkerId)
{
    // As in OnlineBoekingen the end sent is the day after tot, here as a date without a time.
    const QString json = TClientSession::Instance().GetServiceJson(
        ReisdagenPad(van.date(), tot.date().addDays(1), medewerkerId), 180000);
    std::vector<TReisDag> dagen = LeesReisdagen(json);
    std::vector<TReisDagInfo> uit;
    uit.reserve(dagen.size());
    for (const TReisDag& d : dagen) {
        TReisDagInfo i;
        i.Datum = d.Datum;
        i.MedewerkerId = d.MedewerkerId;
        i.MedewerkerNaam = d.MedewerkerNaam;
        i.Melding = d.Melding;
        i.TotaalKm = d.TotaalKm;
        i.TotaalMinuten = d.TotaalMinuten;
        i.Geschat = d.Geschat;
        for (const TReisStop& s : d.Stops)
            i.Stops.push_back({s.Soort, s.Omschrijving, s.Adres, s.Melding, s.Tijd, s.Km, s.Minuten, s.Geschat});
        uit.push_back(std::move(i));
    }
    // Must stay after the loop, which reads from dagen up to its last element.
    VrijReisdagen(dagen);
    return uit;
}
