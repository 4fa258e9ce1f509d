// The bookkeeping export screen on the fake server: its refusals before
// any dialog, the folder question, the files it leaves and its outcome.

#include "BoekSchermProef.h"
#include "NepServer.h"
#include "TestJson.h"
#include "TestOmgeving.h"
#include "uClientSession.h"
#include "uFmxBoekhouding.h"
#include "uKlok.h"
#include "uKvlRapport.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The UTF-8 byte order mark that each expected file starts with. It must stay above the other
// constants: they use it, and constants in one file are initialised from top to bottom.
const QByteArray Bom = QByteArrayLiteral("\xEF\xBB\xBF");
const QByteArray Facturen =
    Bom + "Factuurnummer;Datum;Klant;Omschrijving;Aantal;BedragExcl;BtwPct;BtwBedrag;BedragIncl;Status\r\n"
          "F2027-001;03-02-2027;Ans Bos;Behandeling basis;1;10,00;9;0,90;10,90;Betaald\r\n";
// The time is written to the minute, without the seconds that the server sends.
const QByteArray Betalingen = Bom + "Datum;Factuurnummer;Wijze;Bedrag\r\n03-02-2027 10:15;F2027-001;Pin;10,90\r\n";
// The two semicolons in a row after Mesjes are the empty Referentie, which is null in the server
// data.
const QByteArray Inkopen = Bom + "Datum;Leverancier;Omschrijving;Referentie;BedragExcl;BtwBedrag;AftrekType\r\n"
                                 "10-02-2027;Pedi-Groothandel;Mesjes;;100,00;21,00;Belast100\r\n";

// Runs the export screen against the fake server with a fixed clock, a temporary folder and a hook
// in place of the folder dialog. SetUp fills the server and shows the screen last. The tests then
// click the export button and look at the dialogs, the folder questions, the requests and the
// files.
class BoekhoudExportScherm : public TBoekSchermProef<TFmxBoekhoudExport> {
protected:
    void SetUp() override
    {
        Begin();
        // The hook records each question and reads gekozen at the moment of the call, so a test
        // can still change the answer after SetUp. It holds this, so it must be removed before the
        // fixture goes.
        vorigBestand = KvlZetBestandHaak([this](const KvlBestandVraag& v) {
            vragen.push_back(v);
            return gekozen;
        });
        server.ZetEntiteiten(QStringLiteral("Klant"), {J(R"J({"Id":4,"Voornaam":"Ans","Achternaam":"Bos"})J")});
        // The price of 10.90 includes 9% VAT, which the export splits into 10.00 and 0.90. The
        // second invoice, of 30 December 2026, falls before the period and must not appear in
        // facturen.csv.
        server.ZetEntiteiten(
            QStringLiteral("Factuur"),
            {J(R"J({"Id":1,"Nummer":"F2027-001","Klant@xdata.ref":"Klant(4)","Datum":"2027-02-03","Status":"fsBetaald",)J"
               R"J("Regels":[{"Id":11,"Omschrijving":"Behandeling basis","Aantal":1,"Stuksprijs":10.9,)J"
               R"J("BtwPercentage":9}]})J"),
             J(R"J({"Id":2,"Nummer":"F2026-090","Datum":"2026-12-30","Status":"fsOpen","Regels":[]})J")});
        server.ZetEntiteiten(QStringLiteral("Betaling"),
                             {J(R"J({"Id":1,"Factuur@xdata.ref":"Factuur(1)","Datum":"2027-02-03T10:15:00",)J"
                                R"J("Bedrag":10.9,"Wijze":"bwPin"})J")});
        server.ZetEntiteiten(QStringLiteral("InkoopBoeking"),
                             {J(R"J({"Id":1,"Datum":"2027-02-10","Leverancier":"Pedi-Groothandel","Omschrijving":"Mesjes",)J"
                                R"J("BedragExclBtw":100,"BtwBedrag":21,"AftrekType":"atBelast100","Referentie":null})J")});
        gekozen = uit.path();
        ToonScherm();
    }
    void TearDown() override
    {
        // The screen goes first, while the hook and the server still exist. The default locale
        // applies to the whole process, so it is put back for the tests that follow.
        scherm.reset();
        KvlZetBestandHaak(vorigBestand);
        QLocale::setDefault(QLocale::system());
        TBoekSchermProef::TearDown();
    }
    void Exporteer() { KlikWaarOok(QStringLiteral("Exporteren...")); }
    QByteArray Lees(const char* naam) const
    {
        // A file that cannot be opened gives a marker text, so that a failed comparison tells it
        // apart from an empty file.
        QFile f(uit.path() + u'/' + QString::fromLatin1(naam));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(geen bestand)");
    }
    // Hidden files are listed too, so that a leftover hidden working file would also be noticed.
    QStringList InUit() const { return QDir(uit.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }
    // Puts known old content under the three names, so that a test can see whether a file was
    // replaced or left alone.
    void ZetOud()
    {
        for (const char* n : {"facturen.csv", "betalingen.csv", "inkopen.csv"}) {
            QFile f(uit.path() + u'/' + QString::fromLatin1(n));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("oud");
        }
    }

    // A member, so the clock is already fixed at 9 April 2027 when SetUp makes the screen and its
    // dates are filled in.
    TVasteKlok klok{QDateTime(QDate(2027, 4, 9), QTime(11, 0))};
    QTemporaryDir uit;
    KvlBestandHaak vorigBestand;
    std::vector<KvlBestandVraag> vragen;
    QString gekozen;
};

TEST_F(BoekhoudExportScherm, ShowsTheYearSoFarAndWhatItMakes)
{
    EXPECT_EQ(scherm->DtVan()->date(), QDate(2027, 1, 1));
    EXPECT_EQ(scherm->DtTot()->date(), QDate(2027, 4, 9));
    EXPECT_EQ(scherm->Lbl()->text(),
              QString::fromUtf8("Maakt drie bestanden voor de boekhouder of een boekhoudpakket (puntkomma's, decimale "
                                "komma, UTF-8):\r\n- facturen.csv: verkoopfacturen per regel, met btw\r\n"
                                "- betalingen.csv: ontvangen betalingen per betaalwijze\r\n"
                                "- inkopen.csv: inkopen met de btw-behandeling\r\n\r\n"
                                "Voor een volledige administratie: Boekhouding > Financiële overzichten > Auditfile "
                                "(XAF)."));
    // Loading sends no request; the data is fetched when the export runs.
    scherm->Laad();
    EXPECT_EQ(server.Aantal(), 0u);
}

TEST_F(BoekhoudExportScherm, RefusalsComeBeforeAnyDialogOrRequest)
{
    // Offline is refused first. Clearing the function lets the second click get past that check,
    // and it then stops at the dates: 10 April lies after the end date of 9 April.
    scherm->OpOnline = [] { return false; };
    Exporteer();
    scherm->OpOnline = {};
    scherm->DtVan()->setDate(QDate(2027, 4, 10));
    Exporteer();
    EXPECT_EQ(dialogen, (QStringList{QStringLiteral("Exporteren kan alleen met verbinding."),
                                     QStringLiteral("De tot-datum ligt voor de van-datum.")}));
    EXPECT_TRUE(vragen.empty());
    EXPECT_EQ(server.Aantal(), 0u);
    EXPECT_TRUE(InUit().isEmpty());
}

TEST_F(BoekhoudExportScherm, CancelledFolderWritesAndShowsNothing)
{
    // An empty path is what a cancelled folder dialog returns. The question has been asked but no
    // request sent, so the folder comes before the fetching.
    gekozen.clear();
    Exporteer();
    ASSERT_EQ(vragen.size(), 1u);
    EXPECT_TRUE(vragen[0].map);
    EXPECT_EQ(vragen[0].titel, QStringLiteral("Kies de map voor de exportbestanden"));
    EXPECT_TRUE(dialogen.isEmpty());
    EXPECT_EQ(server.Aantal(), 0u);
    EXPECT_TRUE(InUit().isEmpty());
}

TEST_F(BoekhoudExportScherm, WritesTheThreeFilesAlikeInEveryLocaleAndReplacesThem)
{
    ZetOud();
    // These locales differ in decimal sign and date order, yet the bytes must be the same each
    // time. The first round replaces the old content, the later rounds the files of the round
    // before.
    for (QLocale taal : {QLocale::c(), QLocale(QLocale::German, QLocale::Germany),
                         QLocale(QLocale::English, QLocale::UnitedStates)}) {
        SCOPED_TRACE(taal.name().toStdString());
        QLocale::setDefault(taal);
        dialogen.clear();
        Exporteer();
        EXPECT_EQ(dialogen, QStringList{QStringLiteral("Export gereed: facturen.csv, betalingen.csv en inkopen.csv in ")
                                        + uit.path()});
        EXPECT_EQ(Lees("facturen.csv"), Facturen);
        EXPECT_EQ(Lees("betalingen.csv"), Betalingen);
        EXPECT_EQ(Lees("inkopen.csv"), Inkopen);
    }
    // Exactly these three names: no working file may stay behind in the folder.
    EXPECT_EQ(InUit(), (QStringList{QStringLiteral("betalingen.csv"), QStringLiteral("facturen.csv"),
                                    QStringLiteral("inkopen.csv")}));
    // The period as chosen: from 1 January up to and including today.
    const auto v = server.Laatste();
    EXPECT_TRUE(v.Pad.endsWith(QStringLiteral("/InkoopBoeking")));
    // The upper bound is the day after the end date, with lt, so that a booking with a time on 9
    // April still counts.
    EXPECT_EQ(v.QueryWaarde(QStringLiteral("$filter")), QStringLiteral("Datum ge 2027-01-01 and Datum lt 2027-04-10"));
}

TEST_F(BoekhoudExportScherm, FailureIsToldAndLeavesTheOldFiles)
{
    ZetOud();
    // Just the request for payments fails, yet all three files must keep their old content.
    // Replacing some of them would leave a set that mixes two exports.
    server.Antwoord(QStringLiteral("GET"), QStringLiteral("Betaling"),
                    TNepAntwoord::Fout(500, QStringLiteral("Fout"), QStringLiteral("Database niet bereikbaar")));
    Exporteer();
    ASSERT_EQ(dialogen.size(), 1);
    EXPECT_TRUE(dialogen[0].startsWith(QStringLiteral("Exporteren mislukt: "))) << dialogen[0].toStdString();
    EXPECT_TRUE(dialogen[0].contains(QStringLiteral("Database niet bereikbaar")));
    for (const char* n : {"facturen.csv", "betalingen.csv", "inkopen.csv"})
        EXPECT_EQ(Lees(n), QByteArray("oud")) << n;
}

} // namespace
