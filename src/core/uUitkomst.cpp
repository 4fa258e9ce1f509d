/*
 * Sorts an exception into what the request did on the server, and holds the messages, log lines
 * and yes/no hook that TSchrijfActie uses around a lost answer. The hook is one process-wide
 * function: until one is set, a question yields no value and VraagEerst refuses the write.
 */
#include "uUitkomst.h"

#include "uGebruikersTekst.h"
#include "uGebruikersTekstStil.h"
#include "uHttp.h"
#include "uLogboek.h"
#include "uXDataClient.h"

TUitkomst UitkomstVan(const std::exception& e)
{
    // The flag goes first, so an error marked unknown stays unknown whatever its class would give
    // below.
    if (auto k = dynamic_cast<const EKvlFout*>(&e); k && k->UitkomstOnbekend())
        return TUitkomst::Onbekend;
    if (auto h = dynamic_cast<const EHttpFout*>(&e))
        return h->Verzonden() ? TUitkomst::Anders : TUitkomst::NietBereikt;
    if (auto x = dynamic_cast<const EXDataClientFout*>(&e); x && x->Status() >= 300)
        return TUitkomst::Geweigerd;
    if (dynamic_cast<const EServerFout*>(&e))
        return TUitkomst::Geweigerd;
    return TUitkomst::Anders;
}

namespace {

TOpnieuwVraag& OpnieuwVraag()
{
    // Built on first use and empty until ZetOpnieuwVraag fills it.
    static TOpnieuwVraag vraag;
    return vraag;
}

} // namespace

TOpnieuwVraag ZetOpnieuwVraag(TOpnieuwVraag vraag)
{
    return std::exchange(OpnieuwVraag(), std::move(vraag));
}

QString OnbekendVervolg(bool kanNakijken)
{
    // Both texts open with a space because WeesOnbekend appends them to the reason.
    return kanNakijken ? QStringLiteral(" Bij een nieuwe poging wordt eerst nagekeken of het al verwerkt is.")
                       : QStringLiteral(" Kijk dat na voordat u het opnieuw probeert.");
}

namespace kvl::detail {

void WeesOnbekend(const std::exception& e, bool kanNakijken)
{
    LogUitzondering(e, QStringLiteral("Antwoord op een wijziging niet ontvangen"));
    throw EOnbekendeUitkomst(GebruikersTekstStil(e) + OnbekendVervolg(kanNakijken));
}

void NakijkenMislukt(const std::exception& e)
{
    // EerstNakijken calls this before it erases the pending check, so the next press tries the
    // same check again.
    throw EOnbekendeUitkomst(QStringLiteral("Kon niet nakijken of de vorige poging is verwerkt: ") + GebruikersTekst(e) +
                             QStringLiteral(" Er is niets opnieuw verstuurd."));
}

std::optional<bool> VraagGebruiker(const QString& vraag)
{
    return OpnieuwVraag() ? OpnieuwVraag()(vraag) : std::nullopt;
}

void VraagEerst(const QString& vraag)
{
    const std::optional<bool> ja = VraagGebruiker(vraag);
    // Both throws leave the caller's pending entry in place, so a later press asks again; only a
    // yes returns.
    if (!ja)
        throw EOnbekendeUitkomst(
            QStringLiteral("Het is niet bekend of de vorige poging is verwerkt. Er is niets opnieuw verstuurd."));
    if (!*ja)
        throw EAfgezien();
}

void VoorafMislukt(const std::exception& e)
{
    // Returns normally, so VoerMetVooraf goes on with an empty check.
    LogUitzondering(e, QStringLiteral("Lezen voor het nakijken van een wijziging; die gaat zonder nakijken"));
}

void MeldGevonden()
{
    LogInfo(QStringLiteral("Antwoord op een wijziging was verloren; nagekeken: de server heeft het verwerkt"));
}

} // namespace kvl::detail
