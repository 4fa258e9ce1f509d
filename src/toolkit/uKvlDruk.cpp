/*
 * Holds the program's one printing object and puts the user's messages around it. A maker is
 * stored first; the first KvlDruk call runs it and keeps either the object or the reason there is
 * none, and later calls return that same result. KvlDrukAf and KvlPrinterNamen both go through
 * KvlDruk, so either may be the call that loads the module. The mutex guards making and replacing
 * the object, not the printing itself.
 */
#include "uKvlDruk.h"
#include "uKvlOpenDialoog.h"

#include "uKvlBouw.h"

#include <QLibrary>

#include <mutex>

namespace {

struct TDrukStaat {
    std::mutex Slot;
    TKvlDrukMaker Maker;
    bool Gemaakt = false;
    std::unique_ptr<IKvlDruk> Druk;
    QString Reden;
};

TDrukStaat& Staat()
{
    static TDrukStaat staat;
    return staat;
}

KvlPrintHaak& PrintHaak()
{
    static KvlPrintHaak haak;
    return haak;
}

} // namespace

void ZetKvlDrukMaker(TKvlDrukMaker maker)
{
    TDrukStaat& s = Staat();
    std::lock_guard slot(s.Slot);
    // A new maker starts afresh: the old object is destroyed here, so a pointer from an earlier
    // KvlDruk call must not be used afterwards.
    s.Maker = std::move(maker);
    s.Gemaakt = false;
    s.Druk.reset();
    s.Reden.clear();
}

void ZetKvlDrukModule(const QString& module)
{
    ZetKvlDrukMaker([module]() -> std::unique_ptr<IKvlDruk> {
        // Loaded once and never unloaded: its viewers outlive any handle.
        QLibrary bibliotheek(module);
        using TMaak = IKvlDruk* (*)();
        const auto maak = reinterpret_cast<TMaak>(bibliotheek.resolve("KvlMaakSysteemDruk"));
        if (!maak) {
            qWarning("Afdrukmodule niet geladen: %s", qUtf8Printable(bibliotheek.errorString()));
            return {};
        }
        return std::unique_ptr<IKvlDruk>(maak());
    });
}

IKvlDruk* KvlDruk(QString* reden)
{
    TDrukStaat& s = Staat();
    std::lock_guard slot(s.Slot);
    if (!s.Gemaakt) {
        // Set before the maker runs, so a failed load is not tried again until another maker is
        // set. The maker runs under the lock and must not call KvlDruk itself: the mutex is not
        // recursive.
        s.Gemaakt = true;
        if (s.Maker)
            s.Druk = s.Maker();
        if (!s.Druk)
            s.Reden = s.Maker ? QStringLiteral("de afdrukmodule ontbreekt of kan niet worden geladen.")
                              : QStringLiteral("dit programma heeft geen afdrukmodule.");
    }
    if (!s.Druk && reden)
        *reden = s.Reden;
    return s.Druk.get();
}

KvlPrintHaak KvlZetPrintHaak(KvlPrintHaak haak)
{
    // After the swap haak holds the previous hook, which the caller can put back later.
    std::swap(PrintHaak(), haak);
    return haak;
}

TKvlDrukUitslag KvlDrukAf(QWidget* ouder, const TKvlDrukOpdracht& opdracht)
{
    QString reden;
    IKvlDruk* druk = KvlDruk(&reden);
    if (!druk) {
        KvlMelding(QStringLiteral("Afdrukken is niet beschikbaar: ") + reden);
        return TKvlDrukUitslag::Mislukt;
    }
    // A sign-out closes the dialog as cancelled; what it would print may be gone.
    if (KvlDialogenSluiten())
        return TKvlDrukUitslag::Afgebroken;
    TKvlDrukUitslag uitslag;
    {
        const TKvlOpenDialoog open;
        uitslag = druk->Druk(ouder, opdracht, PrintHaak());
        // Goes before the outcome: a job whose dialog was closed from outside counts as cancelled
        // and shows no message.
        if (open.Gesloten())
            return TKvlDrukUitslag::Afgebroken;
    }
    if (uitslag == TKvlDrukUitslag::Onleesbaar)
        KvlMelding(QStringLiteral("Afdrukken is niet gelukt: het document kon niet worden gelezen."));
    else if (uitslag == TKvlDrukUitslag::Mislukt)
        KvlMelding(QStringLiteral("Afdrukken is niet gelukt: de printer kon niet beginnen."));
    return uitslag;
}

QStringList KvlPrinterNamen()
{
    IKvlDruk* druk = KvlDruk();
    return druk ? druk->PrinterNamen() : QStringList();
}
