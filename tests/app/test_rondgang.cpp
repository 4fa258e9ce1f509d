// The walk over every screen of the sample practice (tests/support/
// Rondgang.h), one suite per sample user so that they run side by side; the
// checks registered in the rondgang_*.cpp files run at every place. Each
// case lists what it visited and holds the places that must be there.

#include "Rondgang.h"
#include "uRegistreerGebieden.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <iostream>

namespace {

void Registreer()
{
    static bool gedaan = false;
    if (!gedaan)
        RegistreerGebieden();
    gedaan = true;
}

TRondgangVerslag Loop(const QString& gebruiker, const QStringList& schermen = {}, const QStringList& zonder = {})
{
    Registreer();
    TRondgangOpdracht o;
    o.Gebruiker = gebruiker;
    // The others see fewer screens and buttons of the same dialogs: their
    // screens (KVL_RONDGANG_DIEPTE=2 walks theirs as deep as the admin's).
    if (gebruiker != QStringLiteral("admin"))
        o.Diepte = qEnvironmentVariableIntValue("KVL_RONDGANG_DIEPTE");
    o.Schermen = schermen;
    o.Zonder = zonder;
    const TRondgangVerslag v = RondgangLoop(o);
    std::cout << "Rondgang " << gebruiker.toStdString() << " (" << RondgangControles().join(u',').toStdString()
              << "): " << v.Paden.size() << " plekken\n";
    for (const QString& p : v.Paden)
        std::cout << "  " << p.toStdString() << '\n';
    for (const QString& p : v.Problemen)
        std::cout << "  ! " << p.toStdString() << '\n';
    EXPECT_TRUE(v.Ingelogd) << gebruiker.toStdString();
    return v;
}

void BevatPlekken(const TRondgangVerslag& v, const QStringList& paden)
{
    for (const QString& p : paden)
        EXPECT_TRUE(v.Paden.contains(p)) << "niet bezocht: " << p.toStdString();
}

// The areas of the one who may see everything, each a suite of its own.
const QStringList Kassa{QStringLiteral("kassa"), QStringLiteral("kasboek"), QStringLiteral("facturen"),
                        QStringLiteral("geparkeerd"), QStringLiteral("verzamel")};
const QStringList Agenda{QStringLiteral("agenda"), QStringLiteral("wachtlijst"), QStringLiteral("online"),
                         QStringLiteral("rooster"), QStringLiteral("blokkades")};
const QStringList Klanten{QStringLiteral("klanten"), QStringLiteral("recall"), QStringLiteral("legeverslagen"),
                          QStringLiteral("dubbel"), QStringLiteral("klantgroepen"), QStringLiteral("zorgmail"),
                          QStringLiteral("declaraties")};
const QStringList Voorraad{QStringLiteral("marketing"), QStringLiteral("websiteacties"), QStringLiteral("behandelingen"),
                           QStringLiteral("voorraad"), QStringLiteral("pakbonnen"), QStringLiteral("artikelgroepen"),
                           QStringLiteral("locaties")};
const QStringList Boeken{QStringLiteral("cijfers"), QStringLiteral("btwaangifte"), QStringLiteral("export"),
                         QStringLiteral("reizen"), QStringLiteral("inkoop"), QStringLiteral("vastelasten"),
                         QStringLiteral("kostensoorten"), QStringLiteral("leveranciers"), QStringLiteral("prijsberekening"),
                         QStringLiteral("bank"), QStringLiteral("journaal"), QStringLiteral("financieel"),
                         QStringLiteral("rekeningschema")};

} // namespace

TEST(RondgangAdminKassa, ElkeSchermEnDialoog)
{
    const TRondgangVerslag v = Loop(QStringLiteral("admin"), Kassa);
    BevatPlekken(v, {QStringLiteral("admin/kassa"), QStringLiteral("admin/kassa/Korting..."),
                     QStringLiteral("admin/kasboek")});
}

TEST(RondgangAdminAgenda, ElkeSchermEnDialoog)
{
    const TRondgangVerslag v = Loop(QStringLiteral("admin"), Agenda);
    BevatPlekken(v, {QStringLiteral("admin/agenda")});
}

TEST(RondgangAdminKlanten, ElkeSchermEnDialoog)
{
    const TRondgangVerslag v = Loop(QStringLiteral("admin"), Klanten);
    BevatPlekken(v, {QStringLiteral("admin/klanten")});
}

TEST(RondgangAdminVoorraad, ElkeSchermEnDialoog)
{
    const TRondgangVerslag v = Loop(QStringLiteral("admin"), Voorraad);
    BevatPlekken(v, {QStringLiteral("admin/behandelingen"), QStringLiteral("admin/behandelingen/Wijzigen...")});
}

TEST(RondgangAdminBoeken, ElkeSchermEnDialoog)
{
    const TRondgangVerslag v = Loop(QStringLiteral("admin"), Boeken);
    BevatPlekken(v, {QStringLiteral("admin/bank")});
}

// The practice's settings, master data and users, and what is left.
TEST(RondgangAdminPraktijk, ElkeSchermEnDialoog)
{
    const TRondgangVerslag v = Loop(QStringLiteral("admin"), {}, Kassa + Agenda + Klanten + Voorraad + Boeken);
    BevatPlekken(v, {QStringLiteral("admin/instellingen")});
}

TEST(RondgangBeheer, ElkeSchermEnDialoog) { Loop(QStringLiteral("beheer")); }
TEST(RondgangMedewerker, ElkeSchermEnDialoog) { Loop(QStringLiteral("medewerker")); }
TEST(RondgangBalie, ElkeSchermEnDialoog) { Loop(QStringLiteral("balie")); }
