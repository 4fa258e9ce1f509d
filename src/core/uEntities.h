#pragma once
// The entity model shared with the server 55 entities,
// 18 enumerations and the lookup tables
// of the domain. Entities are plain value types; each names its entity set in
// EntiteitSet and lists its members once with KVL_VELDEN, from which its JSON
// form follows:
// - kvl::TVerwijzing<T>: a reference (included object or "@xdata.ref"
//   address, fetched on first read; always written as a pointer);
// - kvl::TEigenLijst<T, &T::Terug>: an owned list (Regels), loaded on first
//   read from its "@xdata.proxy" address; only a loaded list is sent;
// - kvl::TBlob: bytes with a loaded flag; only a loaded blob is sent.

#include "uEntitiesKlant.h"
#include "uEntitiesAgenda.h"
#include "uEntitiesFactuur.h"
#include "uEntitiesInkoop.h"
#include "uEntitiesGrootboek.h"
#include "uEntitiesOverig.h"

#include <array>

// ---- lookup tables of the domain ----

// Kinds of a blocked period (member Soort of TBlokkade holds the code).
inline constexpr std::array<const char16_t*, 7> BlokkadeCodes = {
    u"ADMIN", u"SCHOONMAAK", u"INTERN", u"FEESTDAG", u"ZIEK", u"VRIJ", u"OVERIG"};
inline constexpr std::array<const char16_t*, 7> BlokkadeSoortNamen = {
    u"Administratie (wel werkuren)", u"Schoonmaken (wel werkuren)", u"Overig (wel werkuren)",
    u"Landelijke feestdag", u"Ziek", u"Vrij/Vakantie", u"Overig"};
// Article kinds (member ArtikelSoort of TProduct holds the index).
inline constexpr std::array<const char16_t*, 3> ArtikelSoortNamen = {
    u"Verkoopartikel", u"Verbruiksmateriaal", u"Verkoop en verbruik"};

// Index of a blocking kind code, without regard to case and without
// trimming; 6 ("OVERIG") when the code is none of the seven.
int BlokkadeSoortIndex(const QString& code);
// True for the left foot.
bool IsVoetZijdeLinks(TVoetZijde zijde);
// "Links"/"Rechts" and " (bovenkant)" below relative height 0.46, else " (zool)".
// A side the client does not know reads as it came, or "onbekend".
QString VoetPositieTekst(TVoetZijde zijde, double relatieveHoogte);
QString VoetPositieTekst(const kvl::TEnumWaarde<TVoetZijde>& zijde, double relatieveHoogte);
