#pragma once
// User rights and the four built-in roles. The server sends only the role
// code; which rights a role has is fixed here in the client.

#include <QString>
#include <QtGlobal>
#include <array>

// The 16 rights; a set of rights is a 16-bit mask, bit n for ordinal n.
enum class TRecht : int {
    rAgenda = 0,
    rKlanten,
    rDossier,
    rKassa,
    rFacturen,
    rFinancieel,
    rVoorraad,
    rVoorraadBeheer,
    rRooster,
    rBehandelingen,
    rStamgegevens,
    rInstellingen,
    rWkkgz,
    rGebruikers,
    rToegangslog,
    rMobielUitgebreid,
};

inline constexpr int RechtAantal = 16;
inline constexpr int RolAantal = 4;

// Four parallel tables by role index. The codes are what the server stores
// and sends; names and descriptions are display texts.
inline constexpr std::array<const char16_t*, RolAantal> RolCodes = {u"admin", u"beheer", u"medewerker", u"balie"};
inline constexpr std::array<const char16_t*, RolAantal> RolNamen = {u"Admin", u"Beheer", u"Medewerker",
                                                                    u"Balie / receptie"};
inline constexpr std::array<quint16, RolAantal> RolMaskers = {0xFFFF, 0x9FFF, 0x115F, 0x015B};
inline constexpr std::array<const char16_t*, RolAantal> RolOmschrijvingen = {
    u"Alles, inclusief gebruikers, rechten en het toegangslog.",
    u"Praktijkbeheer: instellingen, stamgegevens, voorraad, rapporten en financieel. Geen gebruikersbeheer of "
    u"toegangslog.",
    u"Pedicure: agenda, klanten, medisch dossier, afrekenen en facturen. Voorraad alleen bekijken.",
    u"Receptie: agenda, klanten, afrekenen en facturen. Geen medisch dossier.",
};

// Index 0 to 3 of the role whose code matches (trimmed, any case); -1 when none.
int RolIndex(const QString& code);
// Display name of the role; an unknown code comes back unchanged.
QString RolNaam(const QString& code);
// The role's rights; 0 for an unknown code.
quint16 RolRechten(const QString& code);
// Whether the role has the right; an unknown role has none.
bool RolMag(const QString& code, TRecht recht);
