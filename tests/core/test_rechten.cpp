// Roles and their rights, and the session's rights test.

#include "uRechten.h"

#include <gtest/gtest.h>

// Every role over every right, as one table: 'x' where the role has it.
TEST(Rechten, RolMaskersOverAlleRechten)
{
    struct TRij {
        TRecht Recht;
        const char* Rollen; // admin, beheer, medewerker, balie
    };
    const TRij tabel[] = {
        {TRecht::rAgenda, "xxxx"},          {TRecht::rKlanten, "xxxx"},
        {TRecht::rDossier, "xxx-"},         {TRecht::rKassa, "xxxx"},
        {TRecht::rFacturen, "xxxx"},        {TRecht::rFinancieel, "xx--"},
        {TRecht::rVoorraad, "xxxx"},        {TRecht::rVoorraadBeheer, "xx--"},
        {TRecht::rRooster, "xxxx"},         {TRecht::rBehandelingen, "xx--"},
        {TRecht::rStamgegevens, "xx--"},    {TRecht::rInstellingen, "xx--"},
        {TRecht::rWkkgz, "xxx-"},           {TRecht::rGebruikers, "x---"},
        {TRecht::rToegangslog, "x---"},     {TRecht::rMobielUitgebreid, "xx--"},
    };
    ASSERT_EQ(std::size(tabel), size_t(RechtAantal));
    const char* codes[] = {"admin", "beheer", "medewerker", "balie"};
    for (size_t r = 0; r < std::size(tabel); ++r) {
        EXPECT_EQ(int(tabel[r].Recht), int(r));
        for (int rol = 0; rol < RolAantal; ++rol) {
            const QString code = QString::fromLatin1(codes[rol]);
            EXPECT_EQ(RolMag(code, tabel[r].Recht), tabel[r].Rollen[rol] == 'x') << codes[rol] << " recht " << r;
            EXPECT_FALSE(RolMag(QString(), tabel[r].Recht));
            EXPECT_FALSE(RolMag(QStringLiteral("eigenaar"), tabel[r].Recht));
        }
    }
    EXPECT_EQ(RolRechten(QStringLiteral("admin")), 0xFFFF);
    EXPECT_EQ(RolRechten(QStringLiteral("beheer")), 0x9FFF);
    EXPECT_EQ(RolRechten(QStringLiteral("medewerker")), 0x115F);
    EXPECT_EQ(RolRechten(QStringLiteral("balie")), 0x015B);
    EXPECT_EQ(RolRechten(QStringLiteral("onbekend")), 0);
    EXPECT_FALSE(RolMag(QStringLiteral("admin"), static_cast<TRecht>(16)));
    EXPECT_FALSE(RolMag(QStringLiteral("admin"), static_cast<TRecht>(-1)));
}

TEST(Rechten, RolIndexEnNaam)
{
    struct TGeval {
        const char16_t* Code;
        int Index;
        const char16_t* Naam;
    };
    const TGeval gevallen[] = {
        {u" Beheer ", 1, u"Beheer"},
        {u"BALIE", 3, u"Balie / receptie"},
        {u"admin", 0, u"Admin"},
        {u"medewerker", 2, u"Medewerker"},
        {u"", -1, u""},
        {u" pedicure ", -1, u" pedicure "},
        {u"balie2", -1, u"balie2"},
    };
    for (const TGeval& g : gevallen) {
        const QString code = QString::fromUtf16(g.Code);
        EXPECT_EQ(RolIndex(code), g.Index) << code.toStdString();
        EXPECT_EQ(RolNaam(code), QString::fromUtf16(g.Naam)) << code.toStdString();
    }
    EXPECT_EQ(QString::fromUtf16(RolOmschrijvingen[3]),
              QStringLiteral("Receptie: agenda, klanten, afrekenen en facturen. Geen medisch dossier."));
    EXPECT_EQ(QString::fromUtf16(RolCodes[2]), QStringLiteral("medewerker"));
}
