/*
 * Guards first, quotes after, so the apostrophe lands inside the quotes: =a;b leaves as "'=a;b",
 * still one field.
 */
#include "uCsv.h"

QString CsvVeilig(const QString& waarde, bool tekst)
{
    QString t = waarde;
    if (tekst && !t.isEmpty() && QStringView(u"=+-@\t\r").contains(t.at(0)))
        t.prepend(u'\'');
    if (t.contains(u';') || t.contains(u'"') || t.contains(u'\n') || t.contains(u'\r')) {
        t.replace(QStringLiteral("\""), QStringLiteral("\"\""));
        t = u'"' + t + u'"';
    }
    return t;
}
