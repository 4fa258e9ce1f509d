/*
 * Turns lists of appointments, unavailable periods and travel totals into what an agenda shows:
 * grid range, column choice, titles, colours, hints, occupancy, questions and month cells. The
 * functions keep no state between calls; they share just a Dutch locale and the separator between
 * day texts. Dates and times become text through NlDatum, which first translates the pattern.
 * DagInfo brings the day totals together from Bezetting, DagKm and MedewerkerKm, and
 * DagRegelRegels can later wrap its joined line to a width. Cancelled appointments are left out
 * wherever appointments are counted, placed or used to size the grid.
 */
#include "uAgendaRegels.h"

#include "uDatum.h"

#include <QLocale>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace {

// Built on the first call and then reused. The fixed locale keeps day and month names Dutch
// whatever the computer's own settings are.
const QLocale& Nl()
{
    static const QLocale l(QLocale::Dutch, QLocale::Netherlands);
    return l;
}

// For texts with signs outside ASCII: the bytes are read as UTF-8, so this source has to be stored
// and compiled as UTF-8.
QString Q(const char* s) { return QString::fromUtf8(s); }

QDateTime Begin(const QDate& d) { return QDateTime(d, QTime(0, 0)); }

} // namespace

// ---- Dutch dates ----

QString QtPatroon(const QString& patroon)
{
    // Translates one run of equal letters at a time, reading from the input and writing to a new
    // string. Replacing in place could turn n into m and then that m into M, so minutes would
    // become months. Example: "hh:nn" gives "HH:mm" and "d mmmm" gives "d MMMM"; the capital H
    // also forces the 24-hour clock. Other characters pass through unchanged.
    QString uit;
    for (int i = 0; i < patroon.size();) {
        const QChar c = patroon[i];
        int n = 1;
        while (i + n < patroon.size() && patroon[i + n] == c)
            ++n;
        QChar naar = c;
        if (c == u'm')
            naar = u'M';
        else if (c == u'n')
            naar = u'm';
        else if (c == u'h')
            naar = u'H';
        uit += QString(n, naar);
        i += n;
    }
    return uit;
}

QString NlDatum(const QDate& dag, const QString& patroon) { return Nl().toString(dag, QtPatroon(patroon)); }

QString NlDatum(const QDateTime& moment, const QString& patroon)
{
    return Nl().toString(moment, QtPatroon(patroon));
}

QString UurTekst(const QDateTime& moment) { return NlDatum(moment, QStringLiteral("hh:nn")); }

// ---- views ----

TWeergaveInfo WeergaveInfo(int index)
{
    // An index outside 0 to 3 takes the nearest view instead of failing, in step with EersteDag,
    // which also treats a negative index as 0.
    switch (std::clamp(index, 0, 3)) {
    case 0:
        return {1, 1, 24, false};
    case 1:
        return {5, 7, 24, false};
    case 2:
        return {7, 7, 24, false};
    default:
        return {5, 7, 14, true};
    }
}

// Qt counts Monday as 1 and Sunday as 7, so a Monday stays put and a Sunday goes back six days.
QDate MaandagVan(const QDate& datum) { return datum.addDays(1 - datum.dayOfWeek()); }

QDate EersteDag(int index, const QDate& datum) { return index <= 0 ? datum : MaandagVan(datum); }

// ---- the grid ----

TRasterBereik RasterBereik(const std::vector<TAgendaRegel>& regels)
{
    // Starts from the default range and only widens it, so a list without appointments keeps that
    // default.
    TRasterBereik b;
    for (const TAgendaRegel& r : regels) {
        if (r.IsGeannuleerd())
            continue;
        const QTime s = r.Start.time();
        // Rounds down to the quarter that holds the start: 8:50 is minute 530, which gives row 35
        // (8:45).
        b.Start = std::min(b.Start, (s.hour() * 60 + s.minute()) / 15);
        // An end at exactly midnight falls on the next date with time 0:00, which would count as
        // row 0. Hence the comparison of dates: whatever runs into a later day stretches the grid
        // to its last row.
        if (r.Eind.date() > r.Start.date()) {
            b.Eind = 96;
        } else {
            const QTime e = r.Eind.time();
            // Adding 14 rounds up to a whole quarter: 17:50 is minute 1070 and gives row 72
            // (18:00), while 17:45 stays row 71.
            b.Eind = std::max(b.Eind, (e.hour() * 60 + e.minute() + 14) / 15);
        }
    }
    b.Start = std::clamp(b.Start, 0, 95);
    // Start is at most 95 by now, so the lower bound never passes 96 and at least one row remains.
    b.Eind = std::clamp(b.Eind, b.Start + 1, 96);
    return b;
}

bool RegelZichtbaar(const TAgendaRegel& r, const QDate& startDag, int dagen)
{
    // The validity test has to come first: daysTo returns 0 for an invalid date, which would put
    // such an appointment on the first day.
    if (r.IsGeannuleerd() || !r.Start.isValid())
        return false;
    const qint64 d = startDag.daysTo(r.Start.date());
    // Only the start day counts, so an appointment that began before the period is not visible
    // even when it runs into it.
    return d >= 0 && d < dagen;
}

int KolomVanMedewerker(const std::vector<int>& kolMedIds, int medewerkerId)
{
    const auto it = std::find(kolMedIds.begin(), kolMedIds.end(), medewerkerId);
    // An employee without a column falls back to column 0, so the result is usable as a column
    // even with an empty list.
    return it == kolMedIds.end() ? 0 : int(it - kolMedIds.begin());
}

// ---- items ----

QString StatusTeken(const QString& status)
{
    if (status.compare(u"asBevestigd", Qt::CaseInsensitive) == 0)
        return Q("☑");
    if (status.compare(u"asVoltooid", Qt::CaseInsensitive) == 0)
        return Q("✓");
    if (status.compare(u"asNoShow", Qt::CaseInsensitive) == 0)
        return Q("✗");
    // Other statuses get no sign, and ItemTitel then adds nothing for them.
    return {};
}

TKleur StatusKleur(const QString& status, const TKvlThema& t)
{
    if (status.compare(u"asBevestigd", Qt::CaseInsensitive) == 0)
        return t.Goed;
    if (status.compare(u"asVoltooid", Qt::CaseInsensitive) == 0)
        return KleurVoltooid;
    if (status.compare(u"asNoShow", Qt::CaseInsensitive) == 0)
        return t.Fout;
    return t.Waarschuwing;
}

TItemKleuren ItemKleuren(const TAgendaRegel& r, const TKvlThema& t)
{
    const bool voltooid = r.Status.compare(u"asVoltooid", Qt::CaseInsensitive) == 0;
    const bool noShow = r.Status.compare(u"asNoShow", Qt::CaseInsensitive) == 0;
    TItemKleuren k;
    k.Basis = KleurUitHex(r.Kleur, t.Primair);
    // Lighten the base before the letter colour and the fill are derived from it; otherwise the
    // title's contrast would be worked out for the darker colour.
    if (voltooid)
        k.Basis = KleurLichter(k.Basis, 0.65f);
    k.TitelLetter = ContrastKleur(k.Basis);
    k.Vulling = KleurLichter(k.Basis, 0.82f);
    k.Letter = t.Tekst;
    // The fixed fills come after the derived one and replace it, so for these two statuses only
    // the title still carries the appointment's own colour.
    if (voltooid)
        k.Vulling = 0xFFDADADA;
    if (noShow) {
        k.Vulling = 0xFFF8DCDC;
        k.Letter = 0xFF808080;
    }
    return k;
}

QString ItemTitel(const TAgendaRegel& r, int kolMed, int aantalVestigingen)
{
    QString s = UurTekst(r.Start) + QStringLiteral("  ");
    if (r.ContactOntbreekt)
        s += Q("⚠ ");
    s += r.KlantNaam;
    // The employee's name is needed only with a single column; with more columns side by side the
    // column header already names the employee.
    if (kolMed == 1 && !r.MedewerkerNaam.isEmpty())
        s += QStringLiteral(" (") + r.MedewerkerNaam + u')';
    if (!r.KamerNaam.isEmpty())
        s += Q(" – ") + r.KamerNaam;
    if (aantalVestigingen > 1 && !r.VestigingNaam.isEmpty())
        s += Q(" – ") + r.VestigingNaam;
    // The signs are gathered separately so that the two spaces before them appear once, and not at
    // all when there are none. A confirmed appointment in a series ends in "  ☑↻".
    QString tekens = StatusTeken(r.Status);
    if (r.NieuweKlant)
        tekens += Q("★");
    if (r.IsAmbulant())
        tekens += Q("⌂");
    if (r.ReeksId > 0)
        tekens += Q("↻");
    if (r.HerinneringVerzonden)
        tekens += Q("✉");
    if (!r.Notitie.isEmpty())
        tekens += Q("✎");
    if (!tekens.isEmpty())
        s += QStringLiteral("  ") + tekens;
    return s;
}

QString ItemTekst(const TAgendaRegel& r, bool compact)
{
    QStringList regels;
    regels << r.Behandeling + (r.IsAmbulant() ? QStringLiteral(" (aan huis)") : QStringLiteral(" (praktijk)"));
    if (!r.ReisRegel.isEmpty())
        regels << r.ReisRegel;
    // The compact form stops after the treatment and the travel line.
    if (!compact) {
        if (r.IsAmbulant()) {
            regels << r.Adres;
            // Trimming removes the two loose spaces when the postcode or the town is empty.
            regels << (r.Postcode + QStringLiteral("  ") + r.Plaats).trimmed();
        }
        if (!r.Telefoon.isEmpty())
            regels << QStringLiteral("Tel. ") + r.Telefoon;
        if (!r.Notitie.isEmpty())
            regels << r.Notitie;
        if (!r.Spiekbriefje.isEmpty())
            regels << QStringLiteral("Let op: ") + r.Spiekbriefje;
    }
    return regels.join(u'\n');
}

QString HoverTekst(const TAgendaRegel& r)
{
    const QString punt = Q("  ·  ");
    QString s = UurTekst(r.Start) + Q("–") + UurTekst(r.Eind) + QStringLiteral("  ") + r.KlantNaam + punt +
                r.Behandeling + (r.IsAmbulant() ? QStringLiteral(" (aan huis)") : QString()) + punt +
                AfspraakStatusTekst(r.Status);
    if (!r.MedewerkerNaam.isEmpty())
        s += punt + r.MedewerkerNaam;
    if (!r.Telefoon.isEmpty())
        s += Q("  ·  tel. ") + r.Telefoon;
    if (!r.Spiekbriefje.isEmpty())
        s += Q("  ·  LET OP: ") + r.Spiekbriefje;
    return s;
}

// ---- hints, day line, widths, help line ----

QString KolomHintTekst(const QDate& dag, bool naast, int medewerker, const QString& naam,
                       const std::vector<TAgendaRegel>& regels, const std::vector<TNietBeschikbaar>& nb)
{
    QString s = NlDatum(dag, QStringLiteral("dddd d mmmm"));
    if (naast)
        s += Q(" – ") + naam;
    int n = 0;
    // Counts by start date. With employees side by side only this column's employee counts,
    // otherwise everybody's appointments do.
    for (const TAgendaRegel& r : regels)
        if (!r.IsGeannuleerd() && r.Start.date() == dag && (!naast || r.MedewerkerId == medewerker))
            ++n;
    s += u'\n';
    s += n == 1 ? QStringLiteral("1 afspraak") : QStringLiteral("%1 afspraken").arg(n);
    const QDateTime van = Begin(dag);
    const QDateTime tot = Begin(dag.addDays(1));
    for (const TNietBeschikbaar& p : nb) {
        // The period has to overlap the day, with touching ends left out: one that ends at 0:00
        // belongs to the day before. Periods without a reason are not listed.
        if (p.Reden.isEmpty() || !(p.Van < tot && p.Tot > van))
            continue;
        // Employee 0 on a period means it holds for everyone, so it shows in each column.
        if (naast && p.MedewerkerId != medewerker && p.MedewerkerId != 0)
            continue;
        // Cut to this day, so a holiday of several days reads "00:00–00:00" on its middle days.
        s += QStringLiteral("\nNiet beschikbaar ") + UurTekst(std::max(p.Van, van)) + Q("–") +
             UurTekst(std::min(p.Tot, tot)) + QStringLiteral(" (") + p.Reden + u')';
    }
    return s;
}

int Bezetting(const QDate& dag, int displayStart, int displayEind, int eenheidMinuten,
              const std::vector<TAgendaRegel>& regels, const std::vector<TNietBeschikbaar>& nb)
{
    // On the wall clock (row 96 is the next midnight): the window of a day the
    // clock changes is as long as the rows it shows.
    const QDateTime van = kvl::Wandklok(Begin(dag)).addSecs(qint64(displayStart) * eenheidMinuten * 60);
    const QDateTime tot = kvl::Wandklok(Begin(dag)).addSecs(qint64(displayEind) * eenheidMinuten * 60);
    // Example: rows 32 to 72 of 15 minutes are 600 minutes. An unavailable hour leaves 540, and
    // 270 booked minutes then give 50%. Neither list is filtered by employee here; DagInfo asks
    // for this figure only when one employee is chosen and the columns are not side by side.
    qint64 beschikbaar = std::llround(van.secsTo(tot) / 60.0);
    for (const TNietBeschikbaar& p : nb) {
        const QDateTime a = std::max(kvl::Wandklok(p.Van), van);
        const QDateTime b = std::min(kvl::Wandklok(p.Tot), tot);
        // Only the part inside the shown window is subtracted; a period wholly outside it ends up
        // with a not before b and is skipped.
        if (a < b)
            beschikbaar -= std::llround(a.secsTo(b) / 60.0);
    }
    // Less than a minute available: -1 means there is no percentage, which keeps the division
    // below from dividing by zero. Callers must test for it before showing the number.
    if (beschikbaar < 1)
        return -1;
    qint64 geboekt = 0;
    for (const TAgendaRegel& r : regels)
        if (!r.IsGeannuleerd() && r.Start.date() == dag)
            geboekt += r.DuurMinuten();
    // Capped at 100, since bookings may exceed the available time, for instance outside the shown
    // rows.
    return int(std::min<qint64>(100, std::llround(geboekt * 100.0 / double(beschikbaar))));
}

TKm DagKm(const QDate& dag, const std::vector<TReisDagTotaal>& reis)
{
    TKm km;
    for (const TReisDagTotaal& r : reis)
        if (r.Datum.date() == dag) {
            km.Km += r.Km;
            // One estimated part makes the whole day total an estimate, which KmTekst marks with
            // an asterisk.
            km.Geschat = km.Geschat || r.Geschat;
        }
    return km;
}

double MedewerkerKm(int medewerkerId, const std::vector<TReisDagTotaal>& reis)
{
    double km = 0;
    for (const TReisDagTotaal& r : reis)
        if (r.MedewerkerId == medewerkerId)
            km += r.Km;
    return km;
}

QString KmTekst(const TKm& km)
{
    return QString::number(std::llround(km.Km)) + QStringLiteral(" km") + (km.Geschat ? QStringLiteral("*") : QString());
}

namespace {
// DagInfo joins with this text and DagRegelRegels splits on it, so both must use the same
// constant.
const QString DagScheiding = QStringLiteral("     |     ");
}

TDagInfo DagInfo(const TDagInfoInvoer& in, const std::vector<TAgendaRegel>& regels,
                 const std::vector<TNietBeschikbaar>& nb, const std::vector<TReisDagTotaal>& reis)
{
    // From two columns on, the totals go into the headers (Groepen per day, Resources per
    // employee) and Regel stays empty; with fewer, only Regel is filled.
    const bool naast = in.KolMedIds.size() >= 2;
    const QString patroon = in.Dagen == 1 ? QStringLiteral("dddd d mmmm") : QStringLiteral("ddd d-m");
    TDagInfo uit;
    QStringList dagTeksten;
    for (int i = 0; i < in.Dagen; ++i) {
        const QDate d = in.StartDag.addDays(i);
        QString tekst;
        if (in.MedewerkerId > 0 && !naast) {
            const int b = Bezetting(d, in.DisplayStart, in.DisplayEind, in.EenheidMinuten, regels, nb);
            if (b >= 0)
                tekst = QStringLiteral("%1% bezet").arg(b);
        }
        const TKm km = DagKm(d, reis);
        if (km.Km > 0)
            tekst += (tekst.isEmpty() ? QString() : Q(" · ")) + KmTekst(km);
        // Days with neither occupancy nor kilometres are dropped from the line, so its parts do
        // not match the days by position.
        if (!tekst.isEmpty())
            dagTeksten << NlDatum(d, patroon) + QStringLiteral(": ") + tekst;
        if (naast)
            uit.Groepen.push_back(NlDatum(d, patroon) + (km.Km > 0 ? QStringLiteral("   ") + KmTekst(km) : QString()));
    }
    if (naast)
        for (size_t j = 0; j < in.KolMedIds.size(); ++j) {
            const double km = MedewerkerKm(in.KolMedIds[j], reis);
            // A missing name gives an empty text, so Resources still holds one entry per column,
            // in the order of KolMedIds.
            const QString naam = j < in.KolMedNamen.size() ? in.KolMedNamen[j] : QString();
            uit.Resources.push_back(naam + (km > 0 ? QStringLiteral("  ") + KmTekst({km, false}) : QString()));
        }
    if (!naast)
        uit.Regel = dagTeksten.join(DagScheiding);
    return uit;
}

TKolomBreedte KolomBreedte(int plannerBreedte, int kolommen, bool naastElkaar)
{
    const int n = std::max(kolommen, 1);
    const int minimum = naastElkaar ? 90 : 120;
    // True when the columns reach the minimum after 70 pixels are set aside. Seven columns with a
    // minimum of 120 need 910 pixels; at 909 the answer is false.
    if (double(plannerBreedte - 70) / n >= minimum)
        return {true, minimum};
    return {false, minimum};
}

QString HulpRegelTekst(const QDate& datum, int klembordId, const QString& klembordTekst)
{
    // An id of 0 or less means nothing has been copied. The week number follows ISO, so 1 January
    // can still show week 52 or 53.
    if (klembordId <= 0)
        return Q("Week %1  ·  dubbelklik: openen of nieuwe afspraak  ·  rechtermuisklik: meer  ·  slepen: "
                 "verplaatsen of duur wijzigen  ·  pijltjes: gekozen afspraak verschuiven")
            .arg(datum.weekNumber());
    return QStringLiteral("Gekopieerd: ") + klembordTekst + Q(" – rechtermuisklik op een lege plek > Plakken");
}

// ---- availability ----

bool IsNietBeschikbaar(const std::vector<TNietBeschikbaar>& nb, const QDateTime& t, bool naast, int medewerker)
{
    for (const TNietBeschikbaar& p : nb)
        if ((!naast || p.MedewerkerId == medewerker) && p.Van <= t && t < p.Tot)
            return true;
    return false;
}

bool NietBeschikbaarOp(const std::vector<TNietBeschikbaar>& nb, const QDateTime& moment, bool naast,
                       int medewerkerId, QString& reden)
{
    for (const TNietBeschikbaar& p : nb)
        if ((!naast || p.MedewerkerId == medewerkerId) && p.Van <= moment && moment < p.Tot) {
            reden = p.Reden;
            return true;
        }
    // Emptied when nothing matches, so the caller never keeps the reason of an earlier call.
    reden.clear();
    return false;
}

bool ConflictInPeriode(const std::vector<TNietBeschikbaar>& nb, const QDateTime& start, const QDateTime& eind,
                       bool naast, int medewerkerId, QString& reden)
{
    for (const TNietBeschikbaar& p : nb)
        if ((!naast || p.MedewerkerId == medewerkerId || p.MedewerkerId == 0) && eind > p.Van && start < p.Tot) {
            reden = p.Reden;
            return true;
        }
    reden.clear();
    return false;
}

QString NieuweAfspraakVraag(const QDateTime& moment, int medewerkerId, const QString& reden)
{
    const QString vraag = medewerkerId > 0 ? QStringLiteral("De gekozen pedicure is op %1 om %2 niet beschikbaar (%3).")
                                           : QStringLiteral("Er is op %1 om %2 niemand beschikbaar (%3).");
    // All values go into one arg call, which fills them in a single pass; a "%1" typed in a reason
    // therefore stays plain text.
    return vraag.arg(NlDatum(moment, QStringLiteral("dddd d mmmm")), UurTekst(moment), reden) +
           QStringLiteral("\nToch een afspraak maken?");
}

QString WijzigingVraag(const QString& klant, const QDateTime& start, const QDateTime& eind, int medewerkerId,
                       const QString& reden, int aantal)
{
    const QString wie = medewerkerId < 1 ? QStringLiteral("niemand") : QStringLiteral("de pedicure");
    return QStringLiteral("%1: op %2 tussen %3 en %4 is %5 niet beschikbaar (%6).")
               .arg(klant, NlDatum(start, QStringLiteral("dddd d mmmm")), UurTekst(start), UurTekst(eind), wie, reden) +
           u'\n' +
           (aantal > 1 ? QStringLiteral("Toch alle %1 afspraken wijzigen?").arg(aantal) : QStringLiteral("Toch wijzigen?"));
}

// ---- the month ----

std::vector<std::vector<TAgendaRegel>> VerdeelMaand(const std::vector<TAgendaRegel>& regels, const QDate& eerste)
{
    // Six weeks of seven days from eerste. Each appointment is copied into the cell of its start
    // day only, and a cell keeps the order of the input.
    std::vector<std::vector<TAgendaRegel>> dagen(42);
    for (const TAgendaRegel& r : regels) {
        if (r.Status.compare(u"asGeannuleerd", Qt::CaseInsensitive) == 0 || !r.Start.isValid())
            continue;
        // An invalid start was skipped above because daysTo would return 0 for it and fill the
        // first cell.
        const qint64 i = eerste.daysTo(r.Start.date());
        if (i >= 0 && i < 42)
            dagen[size_t(i)].push_back(r);
    }
    return dagen;
}

QString MaandDagTekst(int dag, int aantal)
{
    return QString::number(dag) + (aantal > 0 ? QStringLiteral("   %1 afspr.").arg(aantal) : QString());
}

QString MaandRegelTekst(const TAgendaRegel& r) { return UurTekst(r.Start) + u' ' + r.KlantNaam; }

QString MaandMeerTekst(int aantal) { return QStringLiteral("+ %1 meer").arg(aantal); }

TMaandCelRegels MaandCelRegels(int aantal, int celHoogte)
{
    // The cell's last pixel is the border it shares with the cell below.
    const int ruimte = std::max(0, (celHoogte - 1 - 22) / 16);
    // At a height of 100 there is room for (100 - 23) / 16 = 4 lines, so four appointments all
    // fit.
    if (aantal <= std::min(4, ruimte))
        return {aantal, false};
    if (ruimte == 0)
        return {0, false};
    // One line is given up for the text of MaandMeerTekst: with room for 4 and five appointments,
    // three are shown and the rest counted. With room for 6 the maximum of 4 still holds.
    return {std::min(4, ruimte - 1), true};
}

QDate MaandStap(const QDate& maand, int stappen)
{
    // Stepping from the first of the month avoids short months, where the 31st would be cut to the
    // last day; the result is always a first.
    const QDate eerste(maand.year(), maand.month(), 1);
    return eerste.addMonths(stappen);
}

QStringList DagRegelRegels(const QString& regel, const std::function<int(const QString&)>& breedte, int ruimte)
{
    QStringList regels;
    // Splitting an empty text would give one empty line instead of none.
    if (regel.isEmpty())
        return regels;
    for (const QString& dag : regel.split(DagScheiding)) {
        // Fills each line as far as it goes, measuring with the separator included. A day is never
        // broken: one wider than ruimte still gets a line of its own.
        if (!regels.isEmpty() && breedte(regels.back() + DagScheiding + dag) <= ruimte)
            regels.back() += DagScheiding + dag;
        else
            regels << dag;
    }
    return regels;
}
