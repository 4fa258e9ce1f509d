#include "uDatum.h"

namespace kvl {

bool IsEchteDatum(const QDate& d)
{
    return d.isValid() && d > NulDatum();
}

bool IsEchteDatum(const QDateTime& t)
{
    return t.isValid() && IsEchteDatum(t.date());
}

QDateTime Wandklok(const QDateTime& t)
{
    if (!t.isValid())
        return {};
    return QDateTime(t.date(), t.time(), Qt::UTC);
}

qint64 WandklokMinuten(const QDateTime& van, const QDateTime& tot)
{
    if (!van.isValid() || !tot.isValid())
        return 0;
    return Wandklok(van).msecsTo(Wandklok(tot)) / 60000;
}

bool InKlokGat(const QDate& d, const QTime& t)
{
    return d.isValid() && t.isValid() && !QDateTime(d, t).isValid();
}

namespace {

// The hour the clock repeats (02:00-03:00 on 25 October) shows every time
// twice. Qt leaves the choice to mktime, whose guess is the offset of the
// last time the process converted, so the same text read after a summer
// time and after a winter time gave two moments an hour apart. Always the
// first of the two: the moment with the largest offset that shows the same
// date and time. Moments made from the epoch carry their offset, so what
// follows from this one (addSecs, toUTC) no longer guesses.
QDateTime EersteMoment(const QDateTime& moment)
{
    const qint64 wand = QDateTime(moment.date(), moment.time(), Qt::UTC).toMSecsSinceEpoch();
    const qint64 nu = moment.toMSecsSinceEpoch();
    QDateTime eerste = QDateTime::fromMSecsSinceEpoch(nu);
    // The offsets in force a day before and a day after are the only two
    // a repeated time can have.
    for (const qint64 ms : {nu - 86400000LL, nu + 86400000LL}) {
        const qint64 offset = QDateTime::fromMSecsSinceEpoch(ms).offsetFromUtc();
        const QDateTime kandidaat = QDateTime::fromMSecsSinceEpoch(wand - offset * 1000);
        if (kandidaat.date() == moment.date() && kandidaat.time() == moment.time() && kandidaat < eerste)
            eerste = kandidaat;
    }
    return eerste;
}

} // namespace

QDateTime LokaalMoment(const QDate& d, const QTime& t)
{
    if (!d.isValid() || !t.isValid())
        return {};
    const QDateTime moment(d, t);
    if (moment.isValid())
        return EersteMoment(moment);
    // In the gap: the first whole minute after it, found on the wall clock
    // (a gap is at most a few hours long).
    QDateTime w(d, QTime(t.hour(), t.minute()), Qt::UTC);
    for (int i = 0; i < 24 * 60; ++i) {
        w = w.addSecs(60);
        const QDateTime na(w.date(), w.time());
        if (na.isValid())
            return na;
    }
    return {};
}

QDateTime LokaalMoment(const QDateTime& wandklok)
{
    return wandklok.isValid() ? LokaalMoment(wandklok.date(), wandklok.time()) : QDateTime();
}

} // namespace kvl
