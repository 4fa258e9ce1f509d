// Files on this computer: written whole or not at all, read whole, and a
// failure told in the user's words with the system's text in the log.

#include "uLogboek.h"
#include "uLokaalBestand.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <sys/stat.h>

namespace {

QByteArray Lees(const QString& pad)
{
    QFile f(pad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString LaatsteLogregel() { return LogWachtrij().isEmpty() ? QString() : LogWachtrij().last(); }

TEST(LokaalBestand, SchrijftHeelEnHoudtDeRechtenVanHetOudeBestand)
{
    QTemporaryDir map;
    const QString pad = map.filePath(QStringLiteral("lijst.csv"));
    EXPECT_EQ(SchrijfLokaalBestand(pad, "eerste"), QString());
    EXPECT_EQ(Lees(pad), QByteArray("eerste"));
    ASSERT_TRUE(QFile::setPermissions(pad, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    EXPECT_EQ(SchrijfLokaalBestand(pad, "tweede"), QString());
    EXPECT_EQ(Lees(pad), QByteArray("tweede"));
    // Owner, group and others as before: read and write for the owner only.
    const QFileDevice::Permissions alle(0x7077);
    EXPECT_EQ(QFileInfo(pad).permissions() & alle, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // Nothing of the passing name stays behind.
    EXPECT_EQ(QDir(map.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("lijst.csv")});

    QByteArray inhoud;
    QString reden;
    ASSERT_TRUE(LeesLokaalBestand(pad, inhoud, reden));
    EXPECT_EQ(inhoud, QByteArray("tweede"));
    ASSERT_TRUE(LeesLokaalBestand(pad, inhoud, reden, 3));
    EXPECT_EQ(inhoud, QByteArray("twe"));
    EXPECT_EQ(SchrijfNieuwLokaalBestand(pad, "derde"), QStringLiteral("er is al een bestand met deze naam"));
    EXPECT_EQ(Lees(pad), QByteArray("tweede"));
}

// What the user reads for the failures that happen, and the system's text
// in the log.
TEST(LokaalBestand, EenMisluktBestandZegtWatErMisIs)
{
    QTemporaryDir map;
    const QString weg = map.filePath(QStringLiteral("bestaat-niet/rapport.html"));
    EXPECT_EQ(SchrijfLokaalBestand(weg, "x"), QStringLiteral("de map bestaat niet (meer)"));
    EXPECT_TRUE(LaatsteLogregel().contains(QStringLiteral("|WAARSCHUWING|Lokaal bestand openen mislukt: ")))
        << LaatsteLogregel().toStdString();
    EXPECT_TRUE(LaatsteLogregel().contains(QStringLiteral("(2)"))) << LaatsteLogregel().toStdString();
    EXPECT_EQ(SchrijfNieuwLokaalBestand(weg, "x"), QStringLiteral("de map bestaat niet (meer)"));
    // A folder no one may add files to, for root as well.
    EXPECT_EQ(SchrijfLokaalBestand(QStringLiteral("/sys/kravelin-proef.txt"), "x"),
              QStringLiteral("geen toestemming om in deze map te schrijven"));
    EXPECT_EQ(SchrijfLokaalBestand(map.path(), "x"), QStringLiteral("er is al een map met deze naam"));

    QByteArray inhoud = "oud";
    QString reden;
    EXPECT_FALSE(LeesLokaalBestand(map.filePath(QStringLiteral("geen.pdf")), inhoud, reden));
    EXPECT_EQ(reden, QStringLiteral("het bestand bestaat niet (meer)"));
    EXPECT_TRUE(inhoud.isEmpty());
    EXPECT_FALSE(LeesLokaalBestand(map.path(), inhoud, reden));
    EXPECT_EQ(reden, QStringLiteral("dit is een map, geen bestand"));
    EXPECT_EQ(VerwijderLokaalBestand(map.filePath(QStringLiteral("geen.pdf"))), QString()) << "gone already";
}

// A file's name may be a client's (a dropped referral letter, a document of
// the dossier): the log keeps the folder and the kind of file, not the name.
TEST(LokaalBestand, DeNaamVanHetBestandBlijftUitHetLog)
{
    QTemporaryDir map;
    const QString weg = map.filePath(QStringLiteral("weg"));
    const QString bestaand = map.filePath(QStringLiteral("Factuur Bakker & Zn.pdf"));
    ASSERT_EQ(SchrijfLokaalBestand(bestaand, "x"), QString());
    QByteArray inhoud;
    QString reden;
    const struct {
        const char* Wat;
        std::function<void()> Doe;
        QString Gelogd;
    } gevallen[] = {
        {"lezen", [&] { LeesLokaalBestand(weg + QStringLiteral("/Verwijsbrief mevr. Jansen 0612345678.pdf"), inhoud, reden); },
         QStringLiteral("|WAARSCHUWING|Lokaal bestand openen mislukt: ") + weg + QStringLiteral("/*.pdf: ")},
        {"schrijven", [&] { SchrijfLokaalBestand(weg + QStringLiteral("/Jansen.docx"), "x"); },
         QStringLiteral("|WAARSCHUWING|Lokaal bestand openen mislukt: ") + weg + QStringLiteral("/*.docx: ")},
        {"nieuw", [&] { SchrijfNieuwLokaalBestand(bestaand, "x"); },
         QStringLiteral("|WAARSCHUWING|Lokaal bestand maken mislukt: ") + map.path() + QStringLiteral("/*.pdf: ")},
        {"zonderSoort", [&] { SchrijfLokaalBestand(weg + QStringLiteral("/Jansen"), "x"); },
         QStringLiteral("|WAARSCHUWING|Lokaal bestand openen mislukt: ") + weg + QStringLiteral("/*: ")},
    };
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.Wat);
        g.Doe();
        const QString regel = LaatsteLogregel();
        EXPECT_TRUE(regel.contains(g.Gelogd)) << regel.toStdString();
        for (const char* woord : {"Jansen", "0612345678", "Bakker", "Verwijsbrief"})
            EXPECT_FALSE(regel.contains(QString::fromUtf8(woord))) << woord;
    }
}

TEST(LokaalBestand, RedenPerFoutnummer)
{
    const struct {
        int Nummer;
        bool Schrijven;
        const char* Reden;
    } gevallen[] = {
        {ENOSPC, true, "de schijf is vol"},
        {EDQUOT, true, "de schijf is vol"},
        {EROFS, true, "op deze schijf kan niet worden geschreven"},
        {EACCES, false, "geen toestemming om dit bestand te lezen"},
        {EPERM, true, "geen toestemming om in deze map te schrijven"},
        {ENOTDIR, false, "de map bestaat niet (meer)"},
        {ENAMETOOLONG, true, "de naam van het bestand is te lang"},
        {EIO, false, "de schijf gaf een fout"},
        {EXDEV, true, "het bestand kon niet worden opgeslagen"},
        {EXDEV, false, "het bestand kon niet worden gelezen"},
    };
    for (const auto& g : gevallen)
        EXPECT_EQ(LokaalBestandReden(g.Nummer, g.Schrijven), QString::fromUtf8(g.Reden)) << g.Nummer;
}

} // namespace
