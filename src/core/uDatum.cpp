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

QDateTime LokaalMoment(const QDate& d, const QTime& t)
{
    if (!d.isValid() || !t.isValid())
        return {};
    const QDateTime moment(d, t);
    if (moment.isValid())
        return moment;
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
