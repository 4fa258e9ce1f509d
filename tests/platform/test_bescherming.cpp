// Protected storage: what seals opens again only with the same secret and
// context, and what it leaves on disk is for the user alone.

#include "uBeschermdeOpslag.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Seals data with Bescherm, opens it with OntBescherm and checks that a changed byte, context or
// key makes opening fail with an empty optional. The key is the file "apparaatsleutel" in the
// folder given to MaakBeschermdeOpslag; Bescherm creates it when it is missing, and objects on the
// same folder share it. The last tests read file modes through Modus, for the key and for the
// separate helpers MaakPriveMap and SchrijfPriveBestand.
unsigned Modus(const QString& pad)
{
    struct stat st {};
    // All ones equals none of the expected modes, so a missing file fails the comparison.
    if (::stat(QFile::encodeName(pad).constData(), &st) != 0)
        return ~0u;
    // The mask drops the file type bits and keeps the permissions, with the setuid, setgid and
    // sticky bits.
    return st.st_mode & 07777;
}

// GoogleTest makes a new fixture for each test, so each one starts with an empty folder that is
// removed afterwards, and no key passes from one test to the next.
class BeschermingTest : public ::testing::Test {
protected:
    // Gives only a path; the folder does not exist until something is sealed in it.
    QString Sleutels(const QString& naam = QStringLiteral("sleutels")) const { return map.path() + u'/' + naam; }

    QTemporaryDir map;
    const QByteArray context = QByteArrayLiteral("Kravelin-context");
};

TEST_F(BeschermingTest, HeenEnTerug)
{
    // The explicit length 3 keeps the leading zero byte; without it the array would end there and
    // be empty. The last entry is truly empty and must survive the round trip too.
    const QByteArray gegevens[] = {QByteArrayLiteral("4F1C2D3E-5A6B-7C8D-9E0F-A1B2C3D4E5F6"), QByteArray("\0\xff\x01", 3),
                                   QByteArray(1000, 'k'), QByteArray()};
    const auto opslag = MaakBeschermdeOpslag(Sleutels());
    for (const QByteArray& data : gegevens) {
        SCOPED_TRACE(data.size());
        const auto verzegeld = opslag->Bescherm(data, QStringLiteral("Kravelin"), context);
        ASSERT_TRUE(verzegeld.has_value());
        // Holds for empty data as well, since the mark, the nonce and the tag take room of their
        // own.
        EXPECT_GT(verzegeld->size(), data.size());
        // Short data is left out: an empty array is contained in every array, and three bytes
        // could turn up by chance.
        if (data.size() >= 8) {
            EXPECT_FALSE(verzegeld->contains(data.left(8)));
        }
        const auto open = opslag->OntBescherm(*verzegeld, context);
        ASSERT_TRUE(open.has_value());
        EXPECT_EQ(*open, data);
        // A new object on the same key folder is the next start of the program.
        EXPECT_EQ(MaakBeschermdeOpslag(Sleutels())->OntBescherm(*verzegeld, context), data);
    }
}

TEST_F(BeschermingTest, ZelfdeTekstTweeKeerAnders)
{
    const auto opslag = MaakBeschermdeOpslag(Sleutels());
    const auto a = opslag->Bescherm("geheim", QStringLiteral("Kravelin"), context);
    const auto b = opslag->Bescherm("geheim", QStringLiteral("Kravelin"), context);
    ASSERT_TRUE(a && b);
    // Sealed values therefore cannot be compared to find out whether their contents are equal;
    // open them first.
    EXPECT_NE(*a, *b);
}

TEST_F(BeschermingTest, AndereContextOpentNiet)
{
    const auto opslag = MaakBeschermdeOpslag(Sleutels());
    const auto verzegeld = opslag->Bescherm("geheim", QStringLiteral("Kravelin"), context);
    ASSERT_TRUE(verzegeld);
    // Near misses: no context, one letter in another case, and one extra zero byte. The last would
    // pass if the context were compared as a C string.
    for (const QByteArray& ander : {QByteArray(), QByteArrayLiteral("Kravelin-contexT"), context + '\0'}) {
        SCOPED_TRACE(ander.toStdString());
        EXPECT_FALSE(opslag->OntBescherm(*verzegeld, ander).has_value());
    }
    // Without a context sealing still binds the empty one.
    const auto zonder = opslag->Bescherm("geheim", QStringLiteral("Kravelin"), QByteArray());
    ASSERT_TRUE(zonder);
    EXPECT_EQ(opslag->OntBescherm(*zonder, QByteArray()), QByteArray("geheim"));
    EXPECT_FALSE(opslag->OntBescherm(*zonder, context).has_value());
}

TEST_F(BeschermingTest, BeschadigdOpentNiet)
{
    const auto opslag = MaakBeschermdeOpslag(Sleutels());
    const auto verzegeld = opslag->Bescherm("4F1C2D3E-5A6B", QStringLiteral("Kravelin"), context);
    ASSERT_TRUE(verzegeld);
    // Every byte counts: the mark, the nonce, the text and the tag.
    for (qsizetype i = 0; i < verzegeld->size(); ++i) {
        // A fresh copy each round, so exactly one bit differs from the sealed value.
        QByteArray kapot = *verzegeld;
        kapot[i] = char(kapot[i] ^ 0x01);
        EXPECT_FALSE(opslag->OntBescherm(kapot, context).has_value()) << "byte " << i;
    }
    // Lengths 0 and 1 cannot even hold the fixed parts, so the length has to be checked before the
    // value is split.
    for (qsizetype n : {qsizetype(0), qsizetype(1), verzegeld->size() - 1}) {
        EXPECT_FALSE(opslag->OntBescherm(verzegeld->left(n), context).has_value()) << "lengte " << n;
    }
    EXPECT_FALSE(opslag->OntBescherm(*verzegeld + 'x', context).has_value());
}

TEST_F(BeschermingTest, AnderGeheimOpentNiet)
{
    const auto eerste = MaakBeschermdeOpslag(Sleutels(QStringLiteral("eerste")));
    const auto tweede = MaakBeschermdeOpslag(Sleutels(QStringLiteral("tweede")));
    const auto a = eerste->Bescherm("geheim", QStringLiteral("Kravelin"), context);
    ASSERT_TRUE(a);
    // Without any secret there is nothing to open with.
    EXPECT_FALSE(tweede->OntBescherm(*a, context).has_value());
    // A failed opening leaves no key file behind; only sealing makes one, as the next step does.
    EXPECT_FALSE(QFile::exists(Sleutels(QStringLiteral("tweede")) + QStringLiteral("/apparaatsleutel")));
    // With a secret of its own it does not open either.
    const auto b = tweede->Bescherm("geheim", QStringLiteral("Kravelin"), context);
    ASSERT_TRUE(b);
    EXPECT_FALSE(tweede->OntBescherm(*a, context).has_value());
    EXPECT_FALSE(eerste->OntBescherm(*b, context).has_value());
    EXPECT_EQ(tweede->OntBescherm(*b, context), QByteArray("geheim"));
}

TEST_F(BeschermingTest, BeschadigdGeheimBeschermtNiet)
{
    const auto opslag = MaakBeschermdeOpslag(Sleutels());
    const auto verzegeld = opslag->Bescherm("geheim", QStringLiteral("Kravelin"), context);
    ASSERT_TRUE(verzegeld);
    // Puts 7 bytes in place of the 32-byte key. The same object then refuses, so it takes the key
    // from disk again and does not rely on one kept in memory.
    QFile f(Sleutels() + QStringLiteral("/apparaatsleutel"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("te kort");
    f.close();
    EXPECT_FALSE(opslag->OntBescherm(*verzegeld, context).has_value());
    // Sealing must not replace the damaged key by itself: a new key would leave everything sealed
    // earlier closed for good.
    EXPECT_FALSE(opslag->Bescherm("geheim", QStringLiteral("Kravelin"), context).has_value());
}

TEST_F(BeschermingTest, SleutelMapOnderBestandMislukt)
{
    // A plain file stands where a parent folder is needed. That fails for root too, which a folder
    // without write permission would not.
    QFile f(map.path() + QStringLiteral("/bestand"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    const auto opslag = MaakBeschermdeOpslag(map.path() + QStringLiteral("/bestand/sleutels"));
    EXPECT_FALSE(opslag->Bescherm("geheim", QStringLiteral("Kravelin"), context).has_value());
}

TEST_F(BeschermingTest, SleutelAlleenVoorGebruiker)
{
    // None of the three levels exists yet, so sealing has to create the whole path. Only the mode
    // of the innermost folder is checked.
    const QString sleutels = Sleutels(QStringLiteral("diep/onder/sleutels"));
    ASSERT_TRUE(MaakBeschermdeOpslag(sleutels)->Bescherm("geheim", QStringLiteral("Kravelin"), context));
    EXPECT_EQ(Modus(sleutels), 0700u);
    EXPECT_EQ(Modus(sleutels + QStringLiteral("/apparaatsleutel")), 0600u);
    QFile f(sleutels + QStringLiteral("/apparaatsleutel"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll().size(), 32);
}

TEST_F(BeschermingTest, PriveBestandEnMap)
{
    const QString pad = map.path() + QStringLiteral("/prive");
    ASSERT_TRUE(MaakPriveMap(pad));
    EXPECT_EQ(Modus(pad), 0700u);

    // Also a file that was readable by others before ends up private.
    const QString bestand = pad + QStringLiteral("/id");
    {
        QFile f(bestand);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("oud");
        f.close();
        // Starts at 0644. Opening an existing file keeps its mode, so a mode given only at
        // creation would leave it readable by others.
        ASSERT_TRUE(f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                     QFileDevice::ReadOther));
    }
    // The second round writes nothing over "nieuw", which shows that the old content is cut off.
    for (const QByteArray& inhoud : {QByteArrayLiteral("nieuw"), QByteArray()}) {
        ASSERT_TRUE(SchrijfPriveBestand(bestand, inhoud));
        EXPECT_EQ(Modus(bestand), 0600u);
        QFile f(bestand);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), inhoud);
    }
    // A missing parent folder is reported as failure and is not created.
    EXPECT_FALSE(SchrijfPriveBestand(map.path() + QStringLiteral("/ontbreekt/id"), "x"));
}

} // namespace
