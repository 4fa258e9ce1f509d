#include "uJsonVelden.h"

namespace kvl {

QString DatumJson(const QDate& d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

QString DatumTijdJson(const QDateTime& dt)
{
    // The text carries no zone and is read as local time.
    return dt.toLocalTime().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz"));
}

QDate LeesDatum(const QString& tekst)
{
    if (tekst.isEmpty())
        return {};
    // A date may arrive as a date-time; the date part counts.
    QDate d = QDate::fromString(tekst.left(10), Qt::ISODate);
    return d;
}

QDateTime LeesDatumTijd(const QString& tekst)
{
    if (tekst.isEmpty())
        return {};
    QDateTime dt = QDateTime::fromString(tekst, Qt::ISODateWithMs);
    if (!dt.isValid()) {
        const QDate d = QDate::fromString(tekst, Qt::ISODate);
        if (d.isValid())
            dt = d.startOfDay();
    }
    // A text with a zone is moved to local time; one without is local already.
    if (dt.isValid() && dt.timeSpec() != Qt::LocalTime)
        dt = dt.toLocalTime();
    return dt;
}

} // namespace kvl
