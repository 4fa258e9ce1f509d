#include "uLogboek.h"

#include "uClientSession.h"
#include "uFout.h"

#include <QDateTime>
#include <QFile>
#include <mutex>

namespace {
std::mutex BestandSlot;
}

QString LogNiveauNaam(TLogNiveau niveau)
{
    switch (niveau) {
    case TLogNiveau::Debug: return QStringLiteral("DEBUG");
    case TLogNiveau::Info: return QStringLiteral("INFO");
    case TLogNiveau::Waarschuwing: return QStringLiteral("WAARSCHUWING");
    case TLogNiveau::Fout: return QStringLiteral("FOUT");
    }
    return {};
}

QString SchoonLogTekst(const QString& tekst)
{
    QString t = tekst;
    t.replace(QStringLiteral("\r\n"), QStringLiteral(" / "));
    t.replace(u'\n', QStringLiteral(" / "));
    t.replace(u'\r', u' ');
    t.replace(u'|', u'/');
    return t;
}

QString LogBestand()
{
    return GebruikersMap() + QStringLiteral("/tolmaren-app.log");
}

void SchrijfLogregel(TLogNiveau niveau, const QString& tekst)
{
    const QString regel = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")) + u'|' +
                          LogNiveauNaam(niveau) + u'|' + SchoonLogTekst(tekst) + QStringLiteral("\r\n");
    std::lock_guard slot(BestandSlot);
    QFile f(LogBestand());
    // A log that cannot be written never stops the program.
    if (f.open(QIODevice::WriteOnly | QIODevice::Append))
        f.write(regel.toUtf8());
}

void LogInfo(const QString& tekst) { SchrijfLogregel(TLogNiveau::Info, tekst); }
void LogWaarschuwing(const QString& tekst) { SchrijfLogregel(TLogNiveau::Waarschuwing, tekst); }
void LogFout(const QString& tekst) { SchrijfLogregel(TLogNiveau::Fout, tekst); }

void LogUitzondering(const std::exception* e, const QString& context)
{
    if (!e)
        return;
    QString tekst = FoutKlasse(*e) + QStringLiteral(": ") + FoutTekst(*e);
    if (!context.isEmpty())
        tekst = context + QStringLiteral(" - ") + tekst;
    LogFout(tekst);
}

void LogUitzondering(const std::exception& e, const QString& context)
{
    LogUitzondering(&e, context);
}
