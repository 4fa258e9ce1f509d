#include "uAgendaBewerk.h"

#include "uDatum.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

QDateTime AfrondenOpMinuut(const QDateTime& t)
{
    if (!t.isValid())
        return t;
    const QTime tijd = t.time();
    QDateTime uit(t.date(), QTime(tijd.hour(), tijd.minute()), t.timeSpec());
    const int rest = tijd.second() * 1000 + tijd.msec();
    if (rest >= 30000)
        uit = uit.addSecs(60);
    return uit;
}

bool TijdAnders(const QDateTime& a, const QDateTime& b)
{
    if (!a.isValid() || !b.isValid())
        return a.isValid() != b.isValid();
    return std::llabs(a.msecsTo(b)) >= 30000;
}

namespace {

// A step on the wall clock, as the rows of the planner go. A step back that
// lands in the hour the clock skips goes on to the row before the gap, so
// it never stays put on 29 March.
QDateTime StapOpKlok(const QDateTime& t, qint64 sec)
{
    QDateTime w = kvl::Wandklok(t).addSecs(sec);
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
    // clock change lands on the cell under the mouse.
    const auto opKlok = [](const QDateTime& t, qint64 sec) {
        return kvl::LokaalMoment(kvl::Wandklok(t).addSecs(sec));
    };
    if (duur) {
        n.Start = start;
        n.Eind = std::max(opKlok(celTijd, u), opKlok(start, u));
        return n;
    }
    n.Start = AfrondenOpMinuut(opKlok(celTijd, -verschilSec));
    n.Eind = n.Start.addSecs(start.secsTo(eind));
    return n;
}

namespace {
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
            return int(startDag.daysTo(it.Start.date())) * k + (k >= 2 ? it.Resource : 0);
        };
        for (const TPijlItem& it : items) {
            const int doel = kolom(it) + delta;
            if (doel < 0 || doel > dagen * k - 1)
                return;
        }
        for (TPijlItem& it : items) {
            const int g = kolom(it);
            const qint64 d = it.Start.secsTo(it.Eind);
            it.Start = it.Start.addDays(DelenOmlaag(g + delta, k) - DelenOmlaag(g, k));
            it.Eind = it.Start.addSecs(d);
            if (k >= 2)
                it.Resource = (g + delta) % k;
        }
        return;
    }
    // Steps go by the wall clock, as the rows do; a move keeps the real length.
    const qint64 stap = pijl == TPijl::Op ? -u : u;
    for (TPijlItem& it : items) {
        const qint64 d = it.Start.secsTo(it.Eind);
        if (shift && ctrl) {
            const QDateTime s = AfrondenOpMinuut(StapOpKlok(it.Start, stap));
            if (kvl::Wandklok(it.Eind).addSecs(-u) >= kvl::Wandklok(s))
                it.Start = s;
        } else if (shift) {
            const QDateTime e = AfrondenOpMinuut(StapOpKlok(it.Eind, stap));
            if (kvl::Wandklok(e) >= kvl::Wandklok(it.Start).addSecs(u))
                it.Eind = e;
        } else {
            it.Start = AfrondenOpMinuut(StapOpKlok(it.Start, stap));
            it.Eind = it.Start.addSecs(d);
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
        w.NieuweMed = k >= 2 && it.Resource >= 0 && it.Resource < k ? kolMedIds[size_t(it.Resource)] : 0;
        w.MedAnders = w.NieuweMed >= 1 && w.NieuweMed != r.MedewerkerId;
        if (!TijdAnders(w.Start, r.Start) && !TijdAnders(w.Eind, r.Eind) && !w.MedAnders)
            continue;
        // Both lengths in real minutes: a move keeps the real length, also
        // across a clock change, and is no change of duration.
        w.DuurAnders = int(w.Start.secsTo(w.Eind) / 60) != int(r.Start.secsTo(r.Eind) / 60);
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
    if (w.DuurAnders)
        uit.push_back({S::WijzigTijd, w.Id, 0, w.Start, w.Eind});
    if (uit.empty())
        uit.push_back({S::Verplaats, w.Id, 0, w.Start, {}});
    return uit;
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
    return std::min(8, l / 70 + 1 + f) * 18 + 16;
}

QDateTime VoorstelMoment(const QDate& vandaag, const QDateTime& vanaf)
{
    QDate d = vandaag.addDays(1);
    if (vanaf.isValid() && vanaf.date() > d)
        d = vanaf.date();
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
    if (begin || (!eind && quint32(nu - s.Laatst) > 350u)) {
        s.Som = 0;
        s.Gedaan = false;
    }
    s.Laatst = nu;
    if (s.Gedaan || eind)
        return 0;
    s.Som += delta;
    if (std::fabs(s.Som) >= 60.0f) {
        s.Gedaan = true;
        return s.Som < 0 ? 1 : -1;
    }
    return 0;
}

TToetsDaad ToetsDaad(const TToetsStaat& s, int toets, Qt::KeyboardModifiers shift, bool naPijl)
{
    if (s.Editor)
        return TToetsDaad::Geen;
    const bool enter = toets == Qt::Key_Return || toets == Qt::Key_Enter;
    if (!naPijl) {
        if (s.Wachtend && enter)
            return TToetsDaad::Opslaan;
        if (s.Wachtend && toets == Qt::Key_Escape)
            return TToetsDaad::Terugzetten;
        return TToetsDaad::Pijltjes;
    }
    const bool ctrl = shift.testFlag(Qt::ControlModifier);
    if (ctrl && toets == Qt::Key_Left)
        return TToetsDaad::Vorige;
    if (ctrl && toets == Qt::Key_Right)
        return TToetsDaad::Volgende;
    if (ctrl && toets == Qt::Key_T)
        return TToetsDaad::Vandaag;
    if (s.PlannerFocus && toets == Qt::Key_PageUp)
        return TToetsDaad::Vorige;
    if (s.PlannerFocus && toets == Qt::Key_PageDown)
        return TToetsDaad::Volgende;
    if (enter && s.Selectie)
        return TToetsDaad::Nieuw;
    return TToetsDaad::Geen;
}

TTerugDaad TerugDaad(const TTerugStaat& s)
{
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
    return TTerugDaad::Niets;
}
