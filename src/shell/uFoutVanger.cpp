/*
 * Runs each event delivery inside a try block and hands what escapes to one routine, which writes
 * it to the log and tells the user.
 */
#include "uFoutVanger.h"

#include "uFout.h"
#include "uGebruikersTekst.h"
#include "uKvlBouw.h"
#include "uKvlVeld.h"
#include "uLogboek.h"

void TFoutVanger::Fout(QObject* sender, const std::exception* e)
{
    const QString context = sender ? QStringLiteral("Onverwachte fout in ") + sender->objectName()
                                   : QStringLiteral("Onverwachte fout");
    // Without an exception object there is no text to show, so the user gets a fixed sentence.
    if (e) {
        LogUitzondering(e, context);
        KvlMelding(GebruikersTekst(*e));
    } else {
        LogFout(context + QStringLiteral(" - onbekende fout"));
        KvlMelding(QStringLiteral("Er ging iets onverwacht mis."));
    }
}

TKvlApplicatie::TKvlApplicatie(int& argc, char** argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Kravelin"));
    setApplicationDisplayName(QStringLiteral("Kravelin"));
    KvlProgrammaWeergave();
}

bool TKvlApplicatie::notify(QObject* ontvanger, QEvent* e)
{
    try {
        return QApplication::notify(ontvanger, e);
    } catch (const std::exception& fout) {
        TFoutVanger::Fout(ontvanger, &fout);
    } catch (...) {
        TFoutVanger::Fout(ontvanger, nullptr);
    }
    // After an exception the event counts as not handled.
    return false;
}
