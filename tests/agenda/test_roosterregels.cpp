// The roster's texts, cell styles and the day dialog's save rules.
#include "uFmxRooster.h"

#include <gtest/gtest.h>

namespace {

// Builds a roster day on Tuesday 3 March 2026. Fields not set here keep the defaults of
// TRoosterDag, so a test that needs a break, a note or worked minutes fills them in itself.
TRoosterDag Dag(const char* werk, const char* online, const char* blokken, bool afwijkend = false, int afwezig = 0)
{
    TRoosterDag d;
    d.Datum = QDateTime(QDate(2026, 3, 3), QTime(0, 0));
    d.Werk = QString::fromUtf8(werk);
    d.Online = QString::fromUtf8(online);
    d.OnlineBlokken = QString::fromUtf8(blokken);
    d.Afwijkend = afwijkend;
    d.AfwezigMinuten = afwezig;
    return d;
}

TEST(RoosterTekst, OnlineCell)
{
    struct Geval {
        const char* werk;
        const char* online;
        const char* blokken;
        const char* tekst;
    };
    // No work times give an empty cell, whatever the online fields say. After that "-" wins over
    // the blocks. Blocks that are empty or equal to the work times read "zelfde". Otherwise the
    // text comes from the blocks and not from Online: in the last row Online has one period, but
    // both blocks are shown.
    const Geval gevallen[] = {
        {"", "", "", ""},
        {"", "-", "09:00-12:00", ""},
        {"09:00-17:00", "-", "09:00-17:00", "niet online"},
        {"09:00-17:00", "", "09:00-17:00", "zelfde"},
        {"09:00-17:00", "09:00-12:00", "", "zelfde"},
        {"09:00-12:30;13:00-17:00", "09:00-12:00", "09:00-12:00;14:00-16:00", "09:00-12:00, 14:00-16:00"},
    };
    for (const Geval& g : gevallen)
        EXPECT_EQ(RoosterOnlineTekst(Dag(g.werk, g.online, g.blokken)).toStdString(), g.tekst)
            << g.werk << " / " << g.online << " / " << g.blokken;
}

TEST(RoosterTekst, RowTextsOfAWorkDayAndAFreeDay)
{
    TRoosterDag d = Dag("09:00-12:30;13:00-17:00", "-", "");
    d.Pauze = QStringLiteral("12:30-13:00;15:00-15:15");
    d.Afwezigheid = QStringLiteral("10:00 - 11:00   Ziek");
    // The minutes are separate fields that the test keeps in step with the times: 3:30 plus 4:00
    // is 450 minutes, shown as "7:30 u".
    d.WerkMinuten = 450;
    d.AfwezigMinuten = 60;
    d.Afwijkend = true;
    d.Opmerking = QStringLiteral("cursus");
    // Joining with a bar pins the order of all ten columns as well as their texts. The day is both
    // absent and deviating, and the status column names the absence.
    EXPECT_EQ(RoosterRijTeksten(d).join(u'|'),
              QStringLiteral("dinsdag|03-03-2026|09:00-12:30, 13:00-17:00|12:30-13:00, 15:00-15:15|niet online|"
                             "10:00 - 11:00   Ziek|7:30 u|1:00 u|Afwezig|cursus"));

    TRoosterDag vrij = Dag("", "", "");
    vrij.Datum = QDateTime(QDate(2026, 3, 8), QTime(0, 0));
    vrij.Afwijkend = true;
    // On a free day "vrij" replaces the work times, and the online and absence columns stay empty
    // instead of showing "zelfde" or a zero duration.
    EXPECT_EQ(RoosterRijTeksten(vrij).join(u'|'), QStringLiteral("zondag|08-03-2026|vrij||||||Afwijkend|"));
    EXPECT_EQ(RoosterDagNaam(QDate(2026, 3, 2)), QStringLiteral("maandag"));
}

TEST(RoosterTekst, CellStyles)
{
    struct Geval {
        bool afwijkend;
        int afwezig;
        const char* werk;
        int kolom;
        TAlphaColor achter;
        TAlphaColor tekst;
    };
    // Colour 0 means that the cell gets none. Deviation colours the work times (2) and the status
    // (8); absence colours its own columns (5 and 7) and the status. Grey text for a day without
    // work applies to column 2 only and is independent of the background, so a deviating free day
    // gets both.
    const Geval gevallen[] = {
        {false, 0, "09:00-17:00", 2, 0, 0},
        {true, 0, "09:00-17:00", 2, 0xFFFFEECC, 0},
        {true, 0, "09:00-17:00", 8, 0xFFFFEECC, 0},
        {true, 0, "09:00-17:00", 5, 0, 0},
        // Absence goes before deviation.
        {true, 30, "09:00-17:00", 8, 0xFFFFD5D5, 0xFF800000},
        {true, 30, "09:00-17:00", 7, 0xFFFFD5D5, 0xFF800000},
        {false, 30, "09:00-17:00", 5, 0xFFFFD5D5, 0xFF800000},
        {true, 30, "09:00-17:00", 2, 0xFFFFEECC, 0},
        {false, 0, "", 2, 0, 0xFF6D6D6D},
        {true, 0, "", 2, 0xFFFFEECC, 0xFF6D6D6D},
        {false, 0, "", 3, 0, 0},
    };
    for (const Geval& g : gevallen) {
        TKvlCelOpmaak o;
        // The date passed as today is one day after the roster day, which keeps bold out of these
        // cases.
        RoosterCelOpmaak(Dag(g.werk, "", "", g.afwijkend, g.afwezig), g.kolom, QDate(2026, 3, 4), o);
        EXPECT_EQ(o.Achtergrond, g.achter) << g.kolom << " " << g.afwezig << g.afwijkend << g.werk;
        EXPECT_EQ(o.Tekstkleur, g.tekst) << g.kolom << " " << g.afwezig << g.afwijkend << g.werk;
        EXPECT_FALSE(o.Vet);
    }
    // Here today is the roster day itself, and every one of the ten columns has to turn bold, not
    // just the date.
    for (int k = 0; k < 10; ++k) {
        TKvlCelOpmaak o;
        RoosterCelOpmaak(Dag("09:00-17:00", "", ""), k, QDate(2026, 3, 3), o);
        EXPECT_TRUE(o.Vet) << k;
    }
}

TEST(RoosterOpslaan, WorkAndOnlineTimesToStore)
{
    const QString geenWerk = QStringLiteral("Vul geldige werktijden in (bv. 09:00-17:00), of vink \"Geen dienst\" aan.");
    const QString geenOnline = QStringLiteral("De online tijden zijn niet geldig.");
    struct Geval {
        // These three fill the first fields of TRoosterInvoer by position: no shift, online same
        // as work, not online. Their order has to match that struct.
        bool geen, zelfde, niet;
        const char* werk;
        const char* online;
        bool ok;
        const char* werkUit;
        const char* onlineUit;
        QString melding;
    };
    // Accepted times are stored padded and joined with semicolons, so "9:00-12:30, 13.00 - 17:00"
    // becomes "09:00-12:30;13:00-17:00". Hours without minutes, reversed periods and blanks are
    // refused. For online, an empty string stores "same as work" and "-" stores "not online". No
    // shift wins over everything and leaves both texts unchecked; not online wins over same as
    // work; an online field left blank also stores "-".
    const Geval gevallen[] = {
        {false, true, false, "9:00-12:30, 13.00 - 17:00", "", true, "09:00-12:30;13:00-17:00", "", {}},
        {false, true, false, "9-17", "", false, "", "", geenWerk},
        {false, true, false, "17:00-09:00", "", false, "", "", geenWerk},
        {false, true, false, "  ", "", false, "", "", geenWerk},
        {true, false, false, "onzin", "ook onzin", true, "", "-", {}},
        {true, true, false, "09:00-17:00", "", true, "", "-", {}},
        {false, true, true, "09:00-17:00", "10:00-12:00", true, "09:00-17:00", "-", {}},
        {false, false, false, "09:00-17:00", "", true, "09:00-17:00", "-", {}},
        {false, false, false, "09:00-17:00", "9:00-11:00; 14:00-15:30", true, "09:00-17:00", "09:00-11:00;14:00-15:30", {}},
        {false, false, false, "09:00-17:00", "11:00-10:00", false, "", "", geenOnline},
        {false, false, true, "09:00-17:00", "onzin", true, "09:00-17:00", "-", {}},
    };
    for (const Geval& g : gevallen) {
        TRoosterInvoer in{g.geen, g.zelfde, g.niet, QString::fromUtf8(g.werk), QString::fromUtf8(g.online)};
        // Starting from "oud" shows that a success really overwrites both values, also where the
        // result is an empty string.
        QString werk = QStringLiteral("oud"), online = QStringLiteral("oud"), melding;
        const bool ok = RoosterOpslagTijden(in, werk, online, melding);
        EXPECT_EQ(ok, g.ok) << g.werk << " / " << g.online;
        EXPECT_EQ(melding, g.melding) << g.werk;
        // After a refusal only the message is checked; what the two output strings then hold is
        // not fixed by this test.
        if (ok) {
            EXPECT_EQ(werk.toStdString(), g.werkUit) << g.werk;
            EXPECT_EQ(online.toStdString(), g.onlineUit) << g.online;
        }
    }
}

TEST(RoosterOpslaan, AbsencePeriodUsesOnlyTheTimesOfDay)
{
    const QDate dag(2026, 3, 3);
    // A whole day ignores the times given and ends at the next midnight, so the end is the first
    // moment after the absence.
    const auto hele = AfwezigPeriode(dag, true, QTime(9, 0), QTime(17, 0));
    EXPECT_EQ(hele.first, QDateTime(QDate(2026, 3, 3), QTime(0, 0)));
    EXPECT_EQ(hele.second, QDateTime(QDate(2026, 3, 4), QTime(0, 0)));
    // Seconds are dropped, not rounded: 10:15:42 becomes 10:15:00.
    const auto deel = AfwezigPeriode(dag, false, QTime(10, 15, 42), QTime(11, 45));
    EXPECT_EQ(deel.first, QDateTime(QDate(2026, 3, 3), QTime(10, 15)));
    EXPECT_EQ(deel.second, QDateTime(QDate(2026, 3, 3), QTime(11, 45)));
}

// On the clock-change days a time the clock skips becomes 03:00 summer time
// (01:00 UTC); a whole day still runs midnight to midnight.
TEST(RoosterOpslaan, AbsencePeriodOnClockChangeDays)
{
    struct Geval {
        QDate dag;
        bool hele;
        QTime van, tot;
        QDateTime vanUtc, totUtc;
    };
    // The expected moments are in UTC while the input is local time. They hold only where local
    // time is UTC+1 in winter and UTC+2 in summer, as in the Netherlands; another time zone on the
    // test machine makes the cases fail.
    const auto utc = [](int m, int d, int u, int min) { return QDateTime(QDate(2026, m, d), QTime(u, min), Qt::UTC); };
    // In the first case 02:30 does not exist and gives 01:00 UTC, while 04:00 summer time is 02:00
    // UTC, so one hour remains. The whole days show why adding 24 hours would be wrong: 29 March
    // lasts 23 hours, from 23:00 to 22:00 UTC, and 25 October lasts 25, from 22:00 to 23:00 UTC.
    const Geval gevallen[] = {
        {QDate(2026, 3, 29), false, QTime(2, 30), QTime(4, 0), utc(3, 29, 1, 0), utc(3, 29, 2, 0)},
        {QDate(2026, 3, 29), false, QTime(1, 0), QTime(2, 15), utc(3, 29, 0, 0), utc(3, 29, 1, 0)},
        {QDate(2026, 3, 29), false, QTime(9, 0), QTime(17, 0), utc(3, 29, 7, 0), utc(3, 29, 15, 0)},
        {QDate(2026, 3, 29), true, QTime(2, 30), QTime(4, 0), utc(3, 28, 23, 0), utc(3, 29, 22, 0)},
        {QDate(2026, 10, 25), true, QTime(9, 0), QTime(17, 0), utc(10, 24, 22, 0), utc(10, 25, 23, 0)},
        {QDate(2026, 10, 25), false, QTime(9, 0), QTime(17, 0), utc(10, 25, 8, 0), utc(10, 25, 16, 0)},
    };
    for (const Geval& g : gevallen) {
        const auto p = AfwezigPeriode(g.dag, g.hele, g.van, g.tot);
        const QString wat = g.dag.toString(Qt::ISODate) + u' ' + g.van.toString(QStringLiteral("HH:mm"));
        // Checked before converting, so a skipped local time that yields an invalid moment fails
        // as such and not as a puzzling difference in UTC.
        ASSERT_TRUE(p.first.isValid()) << wat.toStdString();
        ASSERT_TRUE(p.second.isValid()) << wat.toStdString();
        EXPECT_EQ(p.first.toUTC(), g.vanUtc) << wat.toStdString();
        EXPECT_EQ(p.second.toUTC(), g.totUtc) << wat.toStdString();
    }
}

} // namespace
