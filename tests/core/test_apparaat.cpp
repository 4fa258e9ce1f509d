// Device identity: where the id lives, how an old plain id moves into the
// protected store, and what happens when protection is not available.

#include "uAppVersie.h"
#include "uBeschermdeOpslag.h"
#include "uClientSession.h"
#include "uFout.h"
#include "uSysteem.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>

#include <sys/stat.h>

// Readable failures: texts print as UTF-8.
inline void PrintTo(const QString& tekst, std::ostream* os)
{
    *os << '"' << tekst.toStdString() << '"';
}

namespace {

// Seals by putting a mark in front; can be told to refuse or to throw.
class TNepOpslag : public IBeschermdeOpslag {
public:
    // The behaviour affects sealing only. Opening works the same for all three values, so a test
    // can change it halfway and still read what was sealed earlier.
    enum class TGedrag { Werkt, Weigert, Gooit };

    explicit TNepOpslag(TGedrag gedrag = TGedrag::Werkt) : Gedrag(gedrag) {}

    std::optional<QByteArray> Bescherm(const QByteArray& data, const QString&, const QByteArray&) override
    {
        // Counted before the behaviour is looked at, so refused and throwing attempts count too.
        // Tests use the number to tell a start that tried to seal from one that only read.
        ++AantalBescherm;
        LaatsteData = data;
        if (Gedrag == TGedrag::Weigert)
            return std::nullopt;
        if (Gedrag == TGedrag::Gooit)
            throw EKvlFout(QStringLiteral("sleutelbos op slot"));
        return Merk + data;
    }
    std::optional<QByteArray> OntBescherm(const QByteArray& verzegeld, const QByteArray&) override
    {
        // Bytes without the mark count as a store that does not open; an empty file falls in this
        // group as well.
        if (!verzegeld.startsWith(Merk))
            return std::nullopt;
        // A file holding just the mark opens successfully with empty data, which is a different
        // case from nullopt.
        return verzegeld.mid(Merk.size());
    }

    static inline const QByteArray Merk = QByteArrayLiteral("NEP|");
    TGedrag Gedrag;
    int AantalBescherm = 0;
    QByteArray LaatsteData;
};

// Points XDG_CONFIG_HOME at a fresh temporary folder for each test, so every test starts without
// id files or log and the user's own configuration stays untouched.
class ApparaatTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(map.isValid());
        vorigeConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", map.path().toUtf8());
    }
    void TearDown() override { qputenv("XDG_CONFIG_HOME", vorigeConfig); }

    QString Gebruiker() const { return map.path() + QStringLiteral("/Tolmaren"); }
    QString Beschermd() const { return Gebruiker() + QStringLiteral("/tolmaren-apparaat.dat"); }
    QString Oud() const { return Gebruiker() + QStringLiteral("/tolmaren-apparaat.id"); }

    // Creates the parent folder first, because the per-user folder does not exist yet in a fresh
    // temporary folder. The ASSERT macros need a void function and leave only this helper, not the
    // calling test.
    static void Schrijf(const QString& pad, const QByteArray& inhoud)
    {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(pad).absolutePath()));
        QFile f(pad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(inhoud), inhoud.size());
    }
    // A missing or unreadable file gives the same empty result as an empty file, so tests that
    // care about the difference also check QFile::exists.
    static QByteArray Lees(const QString& pad)
    {
        QFile f(pad);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Log lines without their time, after checking that the time is there.
    QStringList Logregels() const
    {
        QStringList uit;
        const QString tekst = QString::fromUtf8(Lees(Gebruiker() + QStringLiteral("/tolmaren-app.log")));
        // Lines end in CR LF. Splitting on the line feed leaves the carriage return, which the
        // pattern requires but keeps out of the capture: "2024-03-05 14:07:59.123|INFO|tekst\r"
        // yields "INFO|tekst".
        static const QRegularExpression vorm(
            QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3}\\|([A-Z]+\\|.*)\r$"));
        for (const QString& r : tekst.split(u'\n', Qt::SkipEmptyParts)) {
            const auto m = vorm.match(r);
            EXPECT_TRUE(m.hasMatch()) << r.toStdString();
            // A line of the wrong form has already failed the test above and adds an empty string
            // here.
            uit << m.captured(1);
        }
        return uit;
    }
    // Compares the start of the line only, so a test need not know how a message ends, such as the
    // system's error text.
    bool Gelogd(const QString& begin) const
    {
        for (const QString& r : Logregels())
            if (r.startsWith(QStringLiteral("INFO|") + begin))
                return true;
        return false;
    }

    QTemporaryDir map;
    QByteArray vorigeConfig;
};

// 36 characters is 32 hex digits plus four hyphens; with braces it would be 38. QUuid::fromString
// gives a null id for malformed text, which the last check catches.
void VerwachtGuid(const QString& id)
{
    EXPECT_EQ(id.size(), 36) << id.toStdString();
    EXPECT_FALSE(id.contains(u'{') || id.contains(u'}'));
    EXPECT_FALSE(QUuid::fromString(id).isNull()) << id.toStdString();
}

// ---- the per-user folder ----

TEST_F(ApparaatTest, GebruikersMapIsPrive)
{
    // This call must come before the stat: nothing else in the test creates the folder, so the
    // call itself has to.
    EXPECT_EQ(GebruikersMap(), Gebruiker());
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(Gebruiker()).constData(), &st), 0);
    // The mask drops the file type bits and leaves the permissions: everything for the owner,
    // nothing for group and others.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

// ---- the old plain file ----

struct TOudGeval {
    const char* Naam;
    QByteArray Inhoud;
    QString Id;
};

class ApparaatOudBestand : public ApparaatTest, public ::testing::WithParamInterface<TOudGeval> {};

TEST_P(ApparaatOudBestand, VerhuistNaarBeschermdeOpslag)
{
    Schrijf(Oud(), GetParam().Inhoud);
    TNepOpslag opslag;
    EXPECT_EQ(LeesApparaatId(opslag), GetParam().Id);
    // The store must receive the cleaned id as UTF-8, not the raw file bytes. In the "ansi" case
    // the file holds E9 and the store gets C3 A9.
    EXPECT_EQ(opslag.LaatsteData, GetParam().Id.toUtf8());
    EXPECT_EQ(Lees(Beschermd()), TNepOpslag::Merk + GetParam().Id.toUtf8());
    EXPECT_FALSE(QFile::exists(Oud()));

    // The next start finds it protected and writes nothing.
    EXPECT_EQ(LeesApparaatId(opslag), GetParam().Id);
    // Still one after two starts, so the second start took the id from the protected file without
    // sealing again.
    EXPECT_EQ(opslag.AantalBescherm, 1);
    EXPECT_FALSE(QFile::exists(Oud()));
}

// Builds a byte order mark followed by the code units, two bytes each. utf16() gives them in host
// order, so the result is little-endian on a little-endian machine. The length is passed
// explicitly because plain letters contain zero bytes.
QByteArray Utf16Le(const QString& tekst)
{
    QByteArray b("\xFF\xFE", 2);
    b.append(reinterpret_cast<const char*>(tekst.utf16()), tekst.size() * 2);
    return b;
}

// The "utf8Bom" literal is split in two because the hex escape would otherwise swallow the
// following "4F1C2D3E". In "ansi" a lone E9 before a line feed is not valid UTF-8, yet it must
// still be read as é.
INSTANTIATE_TEST_SUITE_P(
    Apparaat, ApparaatOudBestand,
    ::testing::Values(
        TOudGeval{"crlf", QByteArray("4F1C2D3E-OUD\r\n"), QStringLiteral("4F1C2D3E-OUD")},
        TOudGeval{"lf", QByteArray("4F1C2D3E-OUD\n"), QStringLiteral("4F1C2D3E-OUD")},
        TOudGeval{"witruimte", QByteArray(" \t4F1C2D3E-OUD \r\n\r\n"), QStringLiteral("4F1C2D3E-OUD")},
        TOudGeval{"utf8Bom", QByteArray("\xEF\xBB\xBF" "4F1C2D3E-OUD\r\n"), QStringLiteral("4F1C2D3E-OUD")},
        TOudGeval{"utf16Bom", Utf16Le(QStringLiteral("Oud-\u00e9\r\n")), QStringLiteral("Oud-é")},
        TOudGeval{"utf8", QByteArray("Oud-\xC3\xA9\n"), QStringLiteral("Oud-é")},
        TOudGeval{"ansi", QByteArray("Oud-\xE9\n"), QStringLiteral("Oud-é")}),
    [](const auto& info) { return std::string(info.param.Naam); });

TEST_F(ApparaatTest, ZonderBestandenEenNieuwBeschermdId)
{
    TNepOpslag opslag;
    const QString id = LeesApparaatId(opslag);
    VerwachtGuid(id);
    EXPECT_EQ(Lees(Beschermd()), TNepOpslag::Merk + id.toUtf8());
    EXPECT_FALSE(QFile::exists(Oud()));
    EXPECT_EQ(LeesApparaatId(opslag), id);
    EXPECT_EQ(opslag.AantalBescherm, 1);
    // Each call makes a new id, so a caller has to store the result to keep it.
    EXPECT_NE(NieuwApparaatId(), NieuwApparaatId());
}

TEST_F(ApparaatTest, BeschermdIdGaatVoorEnSchrijftNiets)
{
    // The stored id has surrounding white space, which is trimmed on reading. The count of zero
    // below shows that the trimmed form is not sealed again.
    Schrijf(Beschermd(), TNepOpslag::Merk + " BEWAARD-ID \r\n");
    Schrijf(Oud(), "OUD-ID\r\n");
    TNepOpslag opslag;
    EXPECT_EQ(LeesApparaatId(opslag), QStringLiteral("BEWAARD-ID"));
    EXPECT_EQ(opslag.AantalBescherm, 0);
    // The old file also stays as it was: it is neither read in preference nor cleaned up when the
    // protected id is usable.
    EXPECT_EQ(Lees(Oud()), QByteArray("OUD-ID\r\n"));
}

// ---- protection not available ----

class ApparaatZonderBescherming : public ApparaatTest,
                                  public ::testing::WithParamInterface<TNepOpslag::TGedrag> {};

TEST_P(ApparaatZonderBescherming, NieuwIdInOudBestand)
{
    TNepOpslag opslag(GetParam());
    const QString id = LeesApparaatId(opslag);
    VerwachtGuid(id);
    EXPECT_EQ(Lees(Oud()), id.toUtf8());
    EXPECT_FALSE(QFile::exists(Beschermd()));
    // One comparison covers both parameters: a throwing store must leave this log line with the
    // exception's text, a refusing store must not.
    EXPECT_EQ(GetParam() == TNepOpslag::TGedrag::Gooit,
              Gelogd(QStringLiteral("Apparaat-id: beschermd bewaren mislukt: sleutelbos op slot")));

    // The next start reads it back and tries protecting it again.
    EXPECT_EQ(LeesApparaatId(opslag), id);
    // One attempt per start: as long as the id sits in the old file, every start offers it to the
    // store again.
    EXPECT_EQ(opslag.AantalBescherm, 2);
    EXPECT_EQ(opslag.LaatsteData, id.toUtf8());
    EXPECT_EQ(Lees(Oud()), id.toUtf8());

    // Once protection works the id moves over unchanged.
    opslag.Gedrag = TNepOpslag::TGedrag::Werkt;
    // Same store object, now willing: the id moves to the protected file and only then is the old
    // file gone.
    EXPECT_EQ(LeesApparaatId(opslag), id);
    EXPECT_EQ(Lees(Beschermd()), TNepOpslag::Merk + id.toUtf8());
    EXPECT_FALSE(QFile::exists(Oud()));
}

TEST_P(ApparaatZonderBescherming, OudIdBlijftOngewijzigd)
{
    Schrijf(Oud(), "  OUD-ID\r\n");
    TNepOpslag opslag(GetParam());
    EXPECT_EQ(LeesApparaatId(opslag), QStringLiteral("OUD-ID"));
    // The original bytes remain, spaces and line end included, so a failed move does not rewrite
    // the file with the trimmed id.
    EXPECT_EQ(Lees(Oud()), QByteArray("  OUD-ID\r\n"));
    EXPECT_FALSE(QFile::exists(Beschermd()));
}

INSTANTIATE_TEST_SUITE_P(Apparaat, ApparaatZonderBescherming,
                         ::testing::Values(TNepOpslag::TGedrag::Weigert, TNepOpslag::TGedrag::Gooit),
                         [](const auto& info) {
                             return std::string(info.param == TNepOpslag::TGedrag::Weigert ? "weigert" : "gooit");
                         });

// ---- a store that does not open ----

struct TBeschadigdGeval {
    const char* Naam;
    QByteArray Beschermd;
    const char* Oud; // nullptr: no old file
};

class ApparaatBeschadigd : public ApparaatTest, public ::testing::WithParamInterface<TBeschadigdGeval> {};

TEST_P(ApparaatBeschadigd, WordtVervangen)
{
    const TBeschadigdGeval& g = GetParam();
    Schrijf(Beschermd(), g.Beschermd);
    if (g.Oud)
        Schrijf(Oud(), g.Oud);
    TNepOpslag opslag;
    const QString id = LeesApparaatId(opslag);
    // An old file rescues the identity when the protected one is unusable; without it a new id is
    // the only way on.
    if (g.Oud)
        EXPECT_EQ(id, QString::fromUtf8(g.Oud).trimmed());
    else
        VerwachtGuid(id);
    EXPECT_EQ(Lees(Beschermd()), TNepOpslag::Merk + id.toUtf8());
    EXPECT_FALSE(QFile::exists(Oud()));
    EXPECT_EQ(LeesApparaatId(opslag), id);
    // The first start replaced the damaged file with a good one, so the second start had nothing
    // to seal.
    EXPECT_EQ(opslag.AantalBescherm, 1);
}

// Two kinds of damage: "rommel" and the empty file lack the mark and do not open, while the
// "leegId" cases open but hold no id after trimming. Both must lead to replacement.
INSTANTIATE_TEST_SUITE_P(
    Apparaat, ApparaatBeschadigd,
    ::testing::Values(TBeschadigdGeval{"rommelMetOud", QByteArray("\x01rommel"), "OUD-ID\n"},
                      TBeschadigdGeval{"rommelZonderOud", QByteArray("\x01rommel"), nullptr},
                      TBeschadigdGeval{"leegIdMetOud", TNepOpslag::Merk + " \r\n", "OUD-ID\n"},
                      TBeschadigdGeval{"leegIdZonderOud", TNepOpslag::Merk, nullptr},
                      TBeschadigdGeval{"leegBestand", QByteArray(), "OUD-ID\n"}),
    [](const auto& info) { return std::string(info.param.Naam); });

TEST_F(ApparaatTest, OnleesbareOpslagWordtGelogd)
{
    // A folder in the store's place can be neither read nor replaced.
    ASSERT_TRUE(QDir().mkpath(Beschermd()));
    TNepOpslag opslag;
    const QString id = LeesApparaatId(opslag);
    VerwachtGuid(id);
    // Reading and writing fail separately within one start, and each leaves its own line. The id
    // then ends up in the old file, where the next start finds it.
    EXPECT_TRUE(Gelogd(QStringLiteral("Apparaat-id: beschermde opslag niet leesbaar: Kan ") + Beschermd()));
    EXPECT_TRUE(Gelogd(QStringLiteral("Apparaat-id: beschermd bewaren mislukt: Kan ") + Beschermd()));
    EXPECT_EQ(Lees(Oud()), id.toUtf8());
    EXPECT_EQ(LeesApparaatId(opslag), id);
}

// ---- with the machine's protection ----

TEST_F(ApparaatTest, EchteBeschermingBlijftStabiel)
{
    // The keys live in the temporary folder too. Both store objects get this same path, which lets
    // the second open what the first sealed.
    const QString sleutels = map.path() + QStringLiteral("/sleutels");
    Schrijf(Oud(), "OUD-ECHT-ID\r\n");
    EXPECT_EQ(LeesApparaatId(*MaakBeschermdeOpslag(sleutels)), QStringLiteral("OUD-ECHT-ID"));
    EXPECT_FALSE(QFile::exists(Oud()));
    const QByteArray verzegeld = Lees(Beschermd());
    EXPECT_FALSE(verzegeld.isEmpty());
    EXPECT_FALSE(verzegeld.contains("OUD-ECHT-ID"));

    // A second start with a fresh store object.
    EXPECT_EQ(LeesApparaatId(*MaakBeschermdeOpslag(sleutels)), QStringLiteral("OUD-ECHT-ID"));
    // Identical bytes show that the second start only read the file.
    EXPECT_EQ(Lees(Beschermd()), verzegeld);
    EXPECT_FALSE(QFile::exists(Oud()));
}

TEST_F(ApparaatTest, EchteBeschermingZonderSleutelMap)
{
    // The key folder would have to be below a regular file.
    Schrijf(map.path() + QStringLiteral("/bestand"), "x");
    // A path below a regular file cannot be created by any user, so this setup does not depend on
    // permissions.
    const QString sleutels = map.path() + QStringLiteral("/bestand/sleutels");
    const QString id = LeesApparaatId(*MaakBeschermdeOpslag(sleutels));
    VerwachtGuid(id);
    EXPECT_FALSE(QFile::exists(Beschermd()));
    EXPECT_EQ(Lees(Oud()), id.toUtf8());
    EXPECT_EQ(LeesApparaatId(*MaakBeschermdeOpslag(sleutels)), id);
}

// ---- the device name ----

struct TAfdrukGeval {
    const char* Naam;
    QString Invoer;
    const char* Verwacht;
};

class Afdrukbaar : public ::testing::TestWithParam<TAfdrukGeval> {};

TEST_P(Afdrukbaar, AlleenAfdrukbaar)
{
    EXPECT_EQ(AlleenAfdrukbaar(GetParam().Invoer), QString::fromLatin1(GetParam().Verwacht));
}

// Characters outside 32 to 126 go first, then the ends are trimmed. "é PC" becomes " PC" and then
// "PC"; trimming first would leave the space. In "grenzen" 31 and 127 vanish while the tilde, 126,
// stays. The emoji is two surrogate units, and both must go.
INSTANTIATE_TEST_SUITE_P(
    Apparaat, Afdrukbaar,
    ::testing::Values(TAfdrukGeval{"tab", QStringLiteral("Jan\tPC"), "JanPC"},
                      TAfdrukGeval{"accent", QStringLiteral("Café-PC"), "Caf-PC"},
                      TAfdrukGeval{"randen", QStringLiteral("  PC 1  "), "PC 1"},
                      TAfdrukGeval{"eerstWegDanTrimmen", QStringLiteral("é PC\u00a0"), "PC"},
                      TAfdrukGeval{"grenzen", QString(QChar(31)) + QStringLiteral(" ~") + QChar(127), "~"},
                      TAfdrukGeval{"buitenBmp", QStringLiteral("PC😀2"), "PC2"},
                      TAfdrukGeval{"leeg", QString(), ""}),
    [](const auto& info) { return std::string(info.param.Naam); });

class ApparaatNaamTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Remembered separately so that TearDown can tell a variable that was set but empty from
        // one that was not set at all.
        wasGezet = qEnvironmentVariableIsSet("COMPUTERNAME");
        vorige = qgetenv("COMPUTERNAME");
    }
    void TearDown() override
    {
        if (wasGezet)
            qputenv("COMPUTERNAME", vorige);
        else
            qunsetenv("COMPUTERNAME");
    }
    bool wasGezet = false;
    QByteArray vorige;
};

TEST_F(ApparaatNaamTest, NaamEnSysteem)
{
    // The two bytes C3 A9 decode to é, which is dropped along with the tab, and the leading spaces
    // are trimmed, leaving "CafPC-3".
    qputenv("COMPUTERNAME", "  Caf\xC3\xA9\tPC-3");
    const QString naam = ApparaatNaam();
    EXPECT_TRUE(naam.startsWith(QStringLiteral("CafPC-3 ("))) << naam.toStdString();
    EXPECT_LE(naam.size(), 100);
    for (QChar c : naam)
        EXPECT_TRUE(c.unicode() >= 32 && c.unicode() <= 126) << naam.toStdString();
    // Below 100 characters nothing was cut off, so the whole text can be compared. At exactly 100
    // the system part may have lost its end.
    if (naam.size() < 100) {
        EXPECT_EQ(naam, QStringLiteral("CafPC-3 (") + AlleenAfdrukbaar(Systeem::BesturingssysteemTekst()) + u')');
    }
}

TEST_F(ApparaatNaamTest, HoogstensHonderdTekens)
{
    qputenv("COMPUTERNAME", QByteArray(150, 'A'));
    // The limit applies to the complete text: 150 letters are cut to 100, which leaves no room for
    // the system part in parentheses.
    EXPECT_EQ(ApparaatNaam(), QString(100, u'A'));
}

// ---- build stamp ----

TEST(BouwStempel, VanBestand)
{
    QTemporaryDir map;
    // A missing file and an empty path both give an empty stamp rather than an error.
    EXPECT_TRUE(BouwStempelVan(map.path() + QStringLiteral("/ontbreekt.exe")).isEmpty());
    EXPECT_TRUE(BouwStempelVan(QString()).isEmpty());

    const QString pad = map.path() + QStringLiteral("/tolmaren.exe");
    QFile f(pad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
    ASSERT_TRUE(f.flush()); // else closing writes and moves the time again
    // Local time, with 59 seconds on purpose: the stamp must drop them and read 14:07, not round
    // up to 14:08.
    const QDateTime tijd(QDate(2024, 3, 5), QTime(14, 7, 59));
    ASSERT_TRUE(f.setFileTime(tijd, QFileDevice::FileModificationTime));
    f.close();
    EXPECT_EQ(BouwStempelVan(pad), QStringLiteral("2024-03-05 14:07"));
}

} // namespace
