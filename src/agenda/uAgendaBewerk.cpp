/*
 * Holds the agenda's editing decisions apart from any widget: drags and arrow keys turn into new
 * times, changed items into TWijziging records, and each record into the calls to send. Steps and
 * lengths go by the wall clock, so a day with a clock change keeps the times the rows show. The
 * question functions compare what was loaded with what the server holds now and word what changed
 * meanwhile. No state is kept here between calls; PijlStap and VeegStap change what the caller
 * passes in.
 */
#include "uAgendaBewerk.h"

#include "uAgendaRegels.h"
#include "uDatum.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstdlib>

QDateTime AfrondenOpMinuut(const QDateTime& t)
{
    if (!t.isValid())
        return t;
    // Off the moment itself rather than made anew from its date and time: a
    // time the clock shows twice keeps the one of its two moments it was.
    const QTime tijd = t.time();
    const int rest = tijd.second() * 1000 + tijd.msec();
    // Exactly 30 seconds goes up: 10:00:30 becomes 10:01, while 10:00:29.999 goes back to 10:00.
    return t.addMSecs(rest >= 30000 ? 60000 - rest : -rest);
}

bool TijdAnders(const QDateTime& a, const QDateTime& b)
{
    if (!a.isValid() || !b.isValid())
        return a.isValid() != b.isValid();
    return std::llabs(a.msecsTo(b)) >= 30000;
}

namespace {

// The moment sec seconds later on the wall clock.
QDateTime OpKlok(const QDateTime& t, qint64 sec) { return kvl::LokaalMoment(kvl::Wandklok(t).addSecs(sec)); }

} // namespace

qint64 KlokLengte(const QDateTime& start, const QDateTime& eind)
{
    const qint64 wand = kvl::Wandklok(start).secsTo(kvl::Wandklok(eind));
    return wand > 0 ? wand : start.secsTo(eind);
}

QDateTime VerplaatstEind(const QDateTime& nieuweStart, const QDateTime& start, const QDateTime& eind)
{
    const qint64 wand = kvl::Wandklok(start).secsTo(kvl::Wandklok(eind));
    // The same choice as in KlokLengte, but it also decides how the length is added: wall-clock
    // seconds on the wall clock, real seconds to the moment itself. Mixing them would shift the
    // end by an hour across a clock change.
    return wand > 0 ? OpKlok(nieuweStart, wand) : nieuweStart.addSecs(start.secsTo(eind));
}

namespace {

// A step on the wall clock, as the rows of the planner go. A step back that
// lands in the hour the clock skips goes on to the row before the gap, so
// it never stays put on 29 March.
QDateTime StapOpKlok(const QDateTime& t, qint64 sec)
{
    QDateTime w = kvl::Wandklok(t).addSecs(sec);
    // With steps of 15 minutes back from 03:00 the loop passes 02:45 and lands on 01:45. It needs
    // a negative step to get out of the gap; a forward step is left to LokaalMoment.
    while (sec < 0 && kvl::InKlokGat(w.date(), w.time()))
        w = w.addSecs(sec);
    return kvl::LokaalMoment(w);
}

} // namespace

TTijdvakNieuw SleepTijden(bool duur, const QDateTime& start, const QDateTime& eind, const QDateTime& celTijd,
                          qint64 verschilSec, int eenheid)
{
    const qint64 u = qint64(std::max(eenheid, 1)) * 60;
    TTijdvakNieuw n;
    // Cells and the grab offset are wall-clock values, so a drag across a
    // clock change lands on the cell under the mouse; a move keeps the
    // length the clock shows, whatever day it comes from.
    if (duur) {
        n.Start = start;
        // The cell under the mouse belongs to the line, hence one cell more. Dragged above its
        // start the line keeps one cell: start 10:00, mouse at 09:00 and 15 minutes gives the
        // later of 09:15 and 10:15.
        n.Eind = std::max(OpKlok(celTijd, u), OpKlok(start, u));
        return n;
    }
    // Grabbed at 10:30 on a line from 10:00, verschilSec is 1800, so a drop on 14:00 starts at
    // 13:30. The end is taken from the rounded start, which keeps the length intact.
    n.Start = AfrondenOpMinuut(OpKlok(celTijd, -verschilSec));
    n.Eind = VerplaatstEind(n.Start, start, eind);
    return n;
}

namespace {
// Rounds down where C++ rounds towards zero: -1 / 3 must give -1, the day before, not 0. An item
// in the column just before the first one has such a number when it steps right. b must be
// positive.
int DelenOmlaag(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
} // namespace

void PijlStap(std::vector<TPijlItem>& items, TPijl pijl, bool shift, bool ctrl, int k, int dagen,
              const QDate& startDag, int eenheid)
{
    k = std::max(k, 1);
    const qint64 u = qint64(std::max(eenheid, 1)) * 60;
    if (pijl == TPijl::Links || pijl == TPijl::Rechts) {
        if (shift)
            return;
        const int delta = pijl == TPijl::Links ? -1 : 1;
        const auto kolom = [&](const TPijlItem& it) {
            // The column counted over the whole period: with k = 3, resource 1 on the second day
            // is column 4. With one column per day the resource plays no part.
            return int(startDag.daysTo(it.Start.date())) * k + (k >= 2 ? it.Resource : 0);
        };
        // All items are tested before one moves, so a group that touches the edge stays together
        // and unchanged.
        for (const TPijlItem& it : items) {
            const int doel = kolom(it) + delta;
            if (doel < 0 || doel > dagen * k - 1)
                return;
        }
        for (TPijlItem& it : items) {
            const int g = kolom(it);
            const TPijlItem was = it;
            // With k = 3, column 2 stepping right becomes column 3: one day on and resource 0.
            // Within a day the day difference is 0. The days are added on the wall clock, so a day
            // of 23 or 25 hours keeps the time.
            it.Start = OpKlok(was.Start, 86400LL * (DelenOmlaag(g + delta, k) - DelenOmlaag(g, k)));
            it.Eind = VerplaatstEind(it.Start, was.Start, was.Eind);
            if (k >= 2)
                it.Resource = (g + delta) % k;
        }
        return;
    }
    // Steps go by the wall clock, as the rows do, and so does the length.
    const qint64 stap = pijl == TPijl::Op ? -u : u;
    for (TPijlItem& it : items) {
        if (shift && ctrl) {
            const QDateTime s = AfrondenOpMinuut(StapOpKlok(it.Start, stap));
            if (kvl::Wandklok(it.Eind).addSecs(-u) >= kvl::Wandklok(s))
                it.Start = s;
        } else if (shift) {
            const QDateTime e = AfrondenOpMinuut(StapOpKlok(it.Eind, stap));
            if (kvl::Wandklok(e) >= kvl::Wandklok(it.Start).addSecs(u))
                it.Eind = e;
        } else {
            const TPijlItem was = it;
            it.Start = AfrondenOpMinuut(StapOpKlok(was.Start, stap));
            it.Eind = VerplaatstEind(it.Start, was.Start, was.Eind);
        }
    }
}

std::vector<TWijziging> VerzamelWijzigingen(const std::vector<TWijzigItem>& items, const std::vector<int>& kolMedIds)
{
    std::vector<TWijziging> uit;
    const int k = int(kolMedIds.size());
    for (const TWijzigItem& it : items) {
        const TAgendaRegel& r = it.Regel;
        TWijziging w;
        w.Id = r.AfspraakId;
        w.Start = AfrondenOpMinuut(it.Start);
        w.Eind = AfrondenOpMinuut(it.Eind);
        // Resource is an index into kolMedIds, used with two or more columns and within range;
        // otherwise 0 stands for no new employee, which the next line keeps from counting as a
        // change.
        w.NieuweMed = k >= 2 && it.Resource >= 0 && it.Resource < k ? kolMedIds[size_t(it.Resource)] : 0;
        w.MedAnders = w.NieuweMed >= 1 && w.NieuweMed != r.MedewerkerId;
        if (!TijdAnders(w.Start, r.Start) && !TijdAnders(w.Eind, r.Eind) && !w.MedAnders)
            continue;
        // Both lengths on the wall clock: a move keeps the length the
        // planner shows, also from or to a clock-change day, and is no
        // change of duration.
        w.DuurAnders = KlokLengte(w.Start, w.Eind) / 60 != KlokLengte(r.Start, r.Eind) / 60;
        w.Klant = r.KlantNaam;
        w.OudeMed = r.MedewerkerId;
        uit.push_back(std::move(w));
    }
    return uit;
}

std::vector<TWijzigAanroep> WijzigAanroepen(const TWijziging& w)
{
    using S = TAanroepSoort;
    std::vector<TWijzigAanroep> uit;
    if (w.MedAnders)
        uit.push_back({S::NaarMedewerker, w.Id, w.NieuweMed, w.Start, {}});
    // The call to another employee carries no end, so a new length needs this second call after
    // it.
    if (w.DuurAnders)
        uit.push_back({S::WijzigTijd, w.Id, 0, w.Start, w.Eind});
    if (uit.empty())
        uit.push_back({S::Verplaats, w.Id, 0, w.Start, {}});
    return uit;
}

namespace {

// What another desk did to its status meanwhile, as the questions say it:
// cancelled or closed; empty otherwise.
QString StatusIntussen(const QString& geladen, const QString& nu)
{
    if (nu.compare(geladen, Qt::CaseInsensitive) == 0)
        return {};
    if (nu.compare(QStringLiteral("asGeannuleerd"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("is intussen geannuleerd");
    // Cancelled is tested first, so it keeps its own wording. Any other new status yields an empty
    // text and raises no question.
    if (IsEindStatus(nu))
        return QStringLiteral("staat intussen op ") + AfspraakStatusTekst(nu).toLower();
    return {};
}

} // namespace

QString VerzetVraag(const TAgendaRegel& geladen, const TAfspraakGegevens& nu, const QString& medewerkerNu,
                    const QDateTime& naarStart, const QDateTime& naarEind)
{
    const auto waar = [](const QDateTime& van, const QDateTime& tot) {
        return NlDatum(van, QStringLiteral("dddd d mmmm yyyy hh:nn")) + QStringLiteral(" \u2013 ") + UurTekst(tot);
    };
    const QDateTime eindNu = OpKlok(nu.Start, qint64(nu.DuurMinuten) * 60);
    const bool verzet = TijdAnders(AfrondenOpMinuut(geladen.Start), nu.Start) ||
                        geladen.Minuten() != nu.DuurMinuten || geladen.MedewerkerId != nu.MedewerkerId;
    QStringList wat;
    if (const QString s = StatusIntussen(geladen.Status, nu.Status); !s.isEmpty())
        wat << s;
    if (verzet) {
        QString w = QStringLiteral("is intussen verzet naar ") + waar(nu.Start, eindNu);
        if (geladen.MedewerkerId != nu.MedewerkerId)
            w += medewerkerNu.isEmpty() ? QStringLiteral(" bij een andere medewerker") : QStringLiteral(" bij ") + medewerkerNu;
        wat << w;
    }
    if (wat.isEmpty())
        return {};
    return QStringLiteral("De afspraak van ") + geladen.KlantNaam + u' ' + wat.join(QStringLiteral(" en ")) +
           QStringLiteral(".\nToch verzetten naar ") + waar(naarStart, naarEind) + u'?';
}

QString KamerVraag(const TAgendaRegel& geladen, const TAfspraakGegevens& nu, const QString& kamerNu)
{
    QStringList wat;
    if (const QString s = StatusIntussen(geladen.Status, nu.Status); !s.isEmpty())
        wat << s;
    // Zero and negative ids both mean no room, so -1 against 0 is no change.
    if (std::max(nu.KamerId, 0) != std::max(geladen.KamerId, 0)) {
        if (nu.KamerId <= 0)
            wat << QStringLiteral("heeft intussen geen behandelkamer meer");
        else
            wat << QStringLiteral("heeft intussen een andere behandelkamer") +
                       (kamerNu.isEmpty() ? QString() : QStringLiteral(": ") + kamerNu);
    }
    if (wat.isEmpty())
        return {};
    return QStringLiteral("De afspraak van ") + geladen.KlantNaam + u' ' + wat.join(QStringLiteral(" en ")) +
           QStringLiteral(".\nToch de behandelkamer wijzigen?");
}

TStatusNu StatusNu(const QString& klant, const QString& geladen, const std::optional<QString>& nu, const QString& naar)
{
    const QString wie = QStringLiteral("De afspraak van ") + klant;
    const bool annuleren = naar.compare(QStringLiteral("asGeannuleerd"), Qt::CaseInsensitive) == 0;
    if (!nu)
        return {false, false, wie + QStringLiteral(" is intussen verwijderd; er is niets gewijzigd.")};
    // Tested before the comparison with the loaded status: when the loaded, current and wanted
    // status are the same, nothing is sent.
    if (nu->compare(naar, Qt::CaseInsensitive) == 0)
        return {false, false,
                wie + (annuleren ? QStringLiteral(" is intussen al geannuleerd")
                                 : QStringLiteral(" staat intussen al op ") + AfspraakStatusTekst(naar).toLower()) +
                    QStringLiteral("; er is niets verstuurd.")};
    if (nu->compare(geladen, Qt::CaseInsensitive) == 0)
        return {};
    return {false, true,
            wie + QStringLiteral(" staat intussen op ") + AfspraakStatusTekst(*nu).toLower() +
                (annuleren ? QStringLiteral(".\nToch annuleren?")
                           : QStringLiteral(".\nToch op ") + AfspraakStatusTekst(naar).toLower() + QStringLiteral(" zetten?"))};
}

int LeesGeheel(const QString& tekst, int standaard)
{
    bool ok = false;
    const int v = tekst.trimmed().toInt(&ok);
    return ok ? v : standaard;
}

int LeesAantalKeer(const QString& tekst) { return std::clamp(LeesGeheel(tekst, 1), 1, 52); }

int AfspraakLetOpHoogte(const QString& tekst)
{
    const int l = int(tekst.size());
    const int f = int(tekst.count(u'\n'));
    // 150 characters with one line break count as 2 + 1 + 1 = 4 lines, 88 high; an empty text
    // gives 34, and eight lines or more stop at 160.
    return std::min(8, l / 70 + 1 + f) * 18 + 16;
}

QDateTime VoorstelMoment(const QDate& vandaag, const QDateTime& vanaf)
{
    QDate d = vandaag.addDays(1);
    if (vanaf.isValid() && vanaf.date() > d)
        d = vanaf.date();
    // Day 6 is Saturday and 7 Sunday: on a Friday the proposal starts at Saturday and moves on to
    // Monday. The time of day in vanaf is not used.
    while (d.dayOfWeek() >= 6)
        d = d.addDays(1);
    return QDateTime(d, QTime(9, 0));
}

int PlanMedewerker(int gekozen, int vanEntry, const std::vector<int>& medewerkers)
{
    if (gekozen > 0)
        return gekozen;
    if (vanEntry > 0)
        return vanEntry;
    return medewerkers.size() == 1 ? medewerkers.front() : 0;
}

int VeegStap(TVeegStaat& s, float delta, bool begin, bool eind, quint32 nu)
{
    // A pause of more than 350 ms starts a new swipe even without a begin event. The unsigned
    // difference stays right when the tick counter wraps to 0.
    if (begin || (!eind && quint32(nu - s.Laatst) > 350u)) {
        s.Som = 0;
        s.Gedaan = false;
    }
    s.Laatst = nu;
    // One swipe gives one answer: after it, further events are swallowed until a new swipe resets
    // Gedaan.
    if (s.Gedaan || eind)
        return 0;
    s.Som += delta;
    // Events of 25, 25 and 25 reach 75 at the third and answer -1; a negative sum answers 1.
    if (std::fabs(s.Som) >= 60.0f) {
        s.Gedaan = true;
        return s.Som < 0 ? 1 : -1;
    }
    return 0;
}

TToetsDaad ToetsDaad(const TToetsStaat& s, int toets, Qt::KeyboardModifiers shift, bool naPijl)
{
    using D = TToetsDaad;
    if (s.Editor)
        return D::Geen;
    const bool enter = toets == Qt::Key_Return || toets == Qt::Key_Enter;
    // In the first round Enter and Escape settle moves that wait for their save. Other keys go to
    // the arrows when the planner has the focus; without it the answer is Verder.
    if (!naPijl) {
        if (s.Wachtend && enter)
            return D::Opslaan;
        if (s.Wachtend && toets == Qt::Key_Escape)
            return D::Terugzetten;
        return s.PlannerFocus ? D::Pijltjes : D::Verder;
    }
    const bool ctrl = shift.testFlag(Qt::ControlModifier);
    const bool sh = shift.testFlag(Qt::ShiftModifier);
    const bool anders = shift.testFlag(Qt::AltModifier) || shift.testFlag(Qt::MetaModifier);
    // These Ctrl keys stand above the focus test, so they work from other controls too.
    if (ctrl && toets == Qt::Key_Left)
        return D::Vorige;
    if (ctrl && toets == Qt::Key_Right)
        return D::Volgende;
    if (ctrl && toets == Qt::Key_T)
        return D::Vandaag;
    if (s.PlannerFocus) {
        if (toets == Qt::Key_PageUp)
            return D::Vorige;
        if (toets == Qt::Key_PageDown)
            return D::Volgende;
        if ((toets == Qt::Key_Menu && !ctrl && !anders) || (toets == Qt::Key_F10 && sh && !ctrl && !anders))
            return D::Menu;
        const bool pijl =
            toets == Qt::Key_Left || toets == Qt::Key_Right || toets == Qt::Key_Up || toets == Qt::Key_Down;
        if (pijl && !ctrl && !anders)
            return sh ? D::Tijdvak : D::Cursor;
        if (toets == Qt::Key_Space && !ctrl && !anders)
            return D::Kiezen;
        if (enter && s.Afspraak && !ctrl && !anders)
            return D::Openen;
    }
    // A slot is the planner's: Enter in the date field or another control
    // is that control's own.
    if (enter && s.Selectie && s.PlannerFocus)
        return D::Nieuw;
    if (enter && s.PlannerFocus && !ctrl && !anders)
        return D::Openen;
    return D::Geen;
}

QPoint CursorStap(const QPoint& cel, TPijl pijl, int kolommen, int rijen)
{
    if (kolommen <= 0 || rijen <= 0)
        return {-1, -1};
    QPoint uit = cel;
    switch (pijl) {
    case TPijl::Links: uit.rx() -= 1; break;
    case TPijl::Rechts: uit.rx() += 1; break;
    case TPijl::Op: uit.ry() -= 1; break;
    case TPijl::Neer: uit.ry() += 1; break;
    }
    // The clamp also gives the keyboard a place to start: from (-1, -1) each arrow lands on (0,
    // 0).
    return {std::clamp(uit.x(), 0, kolommen - 1), std::clamp(uit.y(), 0, rijen - 1)};
}

TTerugDaad TerugDaad(const TTerugStaat& s)
{
    // Each call peels off one thing, so going back repeatedly closes the editor before the month,
    // the waiting list, the slot and the choice.
    if (s.Editor)
        return TTerugDaad::SluitEditor;
    if (s.Maand)
        return TTerugDaad::VerbergMaand;
    if (s.Wachtlijst && s.WachtlijstTerug)
        return TTerugDaad::WachtlijstTerug;
    if (s.Wachtlijst)
        return TTerugDaad::VerbergWachtlijst;
    if (s.Selectie)
        return TTerugDaad::WisSelectie;
    if (s.Gekozen)
        return TTerugDaad::WisKeuze;
    return TTerugDaad::Niets;
}
