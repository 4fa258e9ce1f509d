#pragma once
// The sample practice's records whose names hold what outsiders type or
// send: "&", "&amp;", a leading "=", a lone double quote and markup. A
// person trying the sample meets them on the screens that show these
// records; tests read them back there as they are stored.

#include <QString>
#include <vector>

// Client 103: first name, surname and full name as the agenda has it.
inline constexpr const char* kProefVreemdeVoornaam = "Henk";
inline constexpr const char* kProefVreemdeAchternaam = "=Wolf & \"<i>&amp;";
inline constexpr const char* kProefVreemdeKlant = "Henk =Wolf & \"<i>&amp;";
// Supplier 7, article 231 (sold and used), and the transfer to the
// petrol station: its counterparty and its description.
inline constexpr const char16_t* kProefVreemdeLeverancier = u"=Vakblad Podo & Zn &amp; \"Nieuws <i>BV</i>";
inline constexpr const char16_t* kProefVreemdArtikel = u"=Vilt & tape &amp; \"zelfklevend <b>2 mm</b>";
inline constexpr const char* kProefVreemdeTegenpartij = "=Tankstation & Zn &amp; \"De Rit <b>BV</b>";
inline constexpr const char* kProefVreemdeBankOmschrijving = "=Brandstof & olie &amp; \"huisbezoeken <b>week</b>";

struct TProefVreemdeNaam {
    const char* Wat;
    QString Tekst;   // as stored
    QString Kenmerk; // a part of it that no reading of "&" or markup changes
};

inline std::vector<TProefVreemdeNaam> ProefVreemdeNamen()
{
    return {{"klant 103", QString::fromUtf8(kProefVreemdeAchternaam), QStringLiteral("Wolf")},
            {"leverancier 7", QString::fromUtf16(kProefVreemdeLeverancier), QStringLiteral("Vakblad Podo")},
            {"artikel 231", QString::fromUtf16(kProefVreemdArtikel), QStringLiteral("zelfklevend")},
            {"tegenpartij", QString::fromUtf8(kProefVreemdeTegenpartij), QStringLiteral("Tankstation")},
            {"bankomschrijving", QString::fromUtf8(kProefVreemdeBankOmschrijving), QStringLiteral("Brandstof")}};
}
