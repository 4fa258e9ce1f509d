// libcrypto is loaded when a secret is first sealed, not at start: a
// program of its own, so that nothing earlier has loaded it.

#include "uBeschermdeOpslag.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

bool CryptoGeladen()
{
    QFile kaart(QStringLiteral("/proc/self/maps"));
    return kaart.open(QIODevice::ReadOnly) && kaart.readAll().contains("libcrypto");
}

} // namespace

TEST(BeschermingLaden, DeBibliotheekKomtMetHetEersteZegel)
{
    QTemporaryDir map;
    const auto opslag = MaakBeschermdeOpslag(map.path());
    EXPECT_FALSE(CryptoGeladen()) << "nothing has been sealed yet";

    const QByteArray context = QByteArrayLiteral("Kravelin-context");
    const auto verzegeld = opslag->Bescherm(QByteArrayLiteral("apparaat-7"), QStringLiteral("Kravelin"), context);
    EXPECT_TRUE(CryptoGeladen());
    ASSERT_TRUE(verzegeld.has_value());
    EXPECT_EQ(verzegeld->left(5), QByteArrayLiteral("KVLB1"));
    EXPECT_EQ(opslag->OntBescherm(*verzegeld, context), QByteArrayLiteral("apparaat-7"));
    // A changed byte does not open.
    QByteArray kapot = *verzegeld;
    kapot[kapot.size() - 1] = char(kapot.at(kapot.size() - 1) ^ 1);
    EXPECT_EQ(opslag->OntBescherm(kapot, context), std::nullopt);
}
