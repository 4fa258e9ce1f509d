// The QR encoder: versions, capacity, a fixed symbol, and a standard reader
// (zbarimg, when installed) that decodes our symbols back to the text.

#include "uQrCode.h"

#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Empty when the program is not on the search path; the test that needs it then skips itself.
QString Lezer() { return QStandardPaths::findExecutable(QStringLiteral("zbarimg")); }

// The symbol with a light border of four modules, as a painter shows it.
QImage Beeld(const TQrMatrix& m, int schaal = 4)
{
    const int rand = 4;
    // The border counts on both sides. A version 1 symbol has 21 modules, so at scale 4 the image
    // is (21 + 8) * 4 = 116 pixels wide, and module (0, 0) starts at pixel 16.
    QImage img((m.Size + 2 * rand) * schaal, (m.Size + 2 * rand) * schaal, QImage::Format_Grayscale8);
    img.fill(255);
    for (int y = 0; y < m.Size; ++y)
        for (int x = 0; x < m.Size; ++x)
            if (QrModule(m, x, y))
                for (int dy = 0; dy < schaal; ++dy)
                    for (int dx = 0; dx < schaal; ++dx)
                        img.setPixel((x + rand) * schaal + dx, (y + rand) * schaal + dy, qRgb(0, 0, 0));
    return img;
}

// Saves the symbol as a PNG and returns the raw bytes zbarimg prints for it. The options leave out
// the statistics and the symbol type in front of the text, and keep the data from being converted
// to another character set. If the reader fails or finds nothing, the result does not match the
// text and the caller's comparison fails.
QByteArray Lees(const TQrMatrix& m)
{
    // The folder is removed when this function returns, so the reader has to be finished before
    // that.
    QTemporaryDir map;
    const QString pad = map.filePath(QStringLiteral("qr.png"));
    Beeld(m).save(pad);
    QProcess p;
    p.start(Lezer(), {QStringLiteral("-q"), QStringLiteral("--raw"), QStringLiteral("-Sbinary"), pad});
    p.waitForFinished(30000);
    return p.readAllStandardOutput();
}

// Turns the symbol into one string per row, "#" for dark and "." for light, so that it can be
// compared with a written-out symbol and printed when it differs.
QStringList Rijen(const TQrMatrix& m)
{
    QStringList uit;
    for (int y = 0; y < m.Size; ++y) {
        QString r;
        for (int x = 0; x < m.Size; ++x)
            r += QrModule(m, x, y) ? QLatin1Char('#') : QLatin1Char('.');
        uit << r;
    }
    return uit;
}
}

TEST(QrCode, KleinsteVersieDiePast)
{
    struct Geval {
        int bytes;
        TQrFoutcorrectie ecc;
        int versie;
    };
    // Most lengths come in pairs around a limit. At level M version 1 holds 16 codewords, or 128
    // bits, of which 12 go to the mode and the length: 14 bytes need 112 + 12 = 124 bits and fit,
    // 15 need 132 and move to version 2. From version 10 the length field takes 16 bits instead of
    // 8, so 213 bytes need 1704 + 20 = 1724 of the 1728 bits there, and 214 no longer fit.
    const Geval gevallen[] = {
        {0, TQrFoutcorrectie::qfMidden, 1},   {14, TQrFoutcorrectie::qfMidden, 1},
        {15, TQrFoutcorrectie::qfMidden, 2},  {17, TQrFoutcorrectie::qfLaag, 1},
        {18, TQrFoutcorrectie::qfLaag, 2},    {7, TQrFoutcorrectie::qfHoog, 1},
        {8, TQrFoutcorrectie::qfHoog, 2},     {180, TQrFoutcorrectie::qfMidden, 9},
        {181, TQrFoutcorrectie::qfMidden, 10}, {213, TQrFoutcorrectie::qfMidden, 10},
        {214, TQrFoutcorrectie::qfMidden, 11}, {2331, TQrFoutcorrectie::qfMidden, 40},
        {2953, TQrFoutcorrectie::qfLaag, 40},
    };
    for (const Geval& g : gevallen) {
        const TQrMatrix m = MaakQrCode(QString(g.bytes, QLatin1Char('a')), g.ecc);
        EXPECT_EQ(m.Versie, g.versie) << g.bytes;
        // A side grows by four modules per version: 21 for version 1, 177 for version 40.
        EXPECT_EQ(m.Size, 4 * g.versie + 17);
        // Must hold before the next line may index row 0.
        ASSERT_EQ(int(m.Modules.size()), m.Size);
        EXPECT_EQ(int(m.Modules[0].size()), m.Size);
    }
}

TEST(QrCode, DataCapaciteitVolgensDeTabellen)
{
    // A version 1 symbol has 26 codewords in total; what the error correction takes is gone from
    // the data, hence 19, 16, 13 and 9 from the lowest level to the highest.
    EXPECT_EQ(QrDataCodewoorden(1, TQrFoutcorrectie::qfLaag), 19);
    EXPECT_EQ(QrDataCodewoorden(1, TQrFoutcorrectie::qfMidden), 16);
    EXPECT_EQ(QrDataCodewoorden(1, TQrFoutcorrectie::qfKwart), 13);
    EXPECT_EQ(QrDataCodewoorden(1, TQrFoutcorrectie::qfHoog), 9);
    EXPECT_EQ(QrDataCodewoorden(7, TQrFoutcorrectie::qfMidden), 124);
    // This is what limits the text at level M: 2334 codewords are 18672 bits, 2331 bytes with
    // their 20 header bits need 18668, and one byte more needs 18676.
    EXPECT_EQ(QrDataCodewoorden(40, TQrFoutcorrectie::qfMidden), 2334);
    EXPECT_EQ(QrDataCodewoorden(40, TQrFoutcorrectie::qfHoog), 1276);
}

TEST(QrCode, TeLangGeeftEenFout)
{
    try {
        // One byte more than the largest version holds at this level.
        MaakQrCode(QString(2332, QLatin1Char('a')), TQrFoutcorrectie::qfMidden);
        FAIL() << "no error";
    } catch (const EQrCode& e) {
        EXPECT_EQ(e.Bericht(), QStringLiteral("Tekst te lang voor een QR-code"));
    }
    // Non-ASCII counts by its UTF-8 length: 1166 times "é" is 2332 bytes.
    EXPECT_THROW(MaakQrCode(QString(1166, QChar(0xE9)), TQrFoutcorrectie::qfMidden), EQrCode);
    // Seven times two bytes is exactly the 14 that version 1 holds; the eighth makes 16 and needs
    // version 2. Counting characters would have kept both in version 1.
    EXPECT_EQ(MaakQrCode(QString(7, QChar(0xE9)), TQrFoutcorrectie::qfMidden).Versie, 1);
    EXPECT_EQ(MaakQrCode(QString(8, QChar(0xE9)), TQrFoutcorrectie::qfMidden).Versie, 2);
}

TEST(QrCode, ModuleBuitenDeMatrixIsLicht)
{
    // A one-letter text gives version 1, so the valid coordinates run from 0 to 20. Callers may
    // ask for a module just outside the matrix on each of the four sides and get light, not a read
    // out of bounds.
    const TQrMatrix m = MaakQrCode(QStringLiteral("x"), TQrFoutcorrectie::qfMidden);
    EXPECT_TRUE(QrModule(m, 0, 0));  // finder corner
    EXPECT_FALSE(QrModule(m, -1, 0));
    EXPECT_FALSE(QrModule(m, 0, -1));
    EXPECT_FALSE(QrModule(m, m.Size, 0));
    EXPECT_FALSE(QrModule(m, 0, m.Size));
    EXPECT_TRUE(QrModule(m, 8, m.Size - 8));  // the always-dark module
}

TEST(QrCode, ZelfdeTekstZelfdeSymbool)
{
    const QString t = QStringLiteral("otpauth://totp/Kravelin:jan?secret=ABC");
    // Compares two separate encodings module by module, so the choice of mask has to come out the
    // same for the same text.
    EXPECT_EQ(MaakQrCode(t, TQrFoutcorrectie::qfMidden).Modules, MaakQrCode(t, TQrFoutcorrectie::qfMidden).Modules);
}

TEST(QrCode, VastSymbool)
{
    // "Kravelin" at level M: version 1, mask 6 (penalties of masks 0 to 7:
    // 372, 526, 404, 412, 413, 443, 336, 505), written out module by module.
    const QStringList verwacht = {
        QStringLiteral("#######.##....#######"),
        QStringLiteral("#.....#.##.##.#.....#"),
        QStringLiteral("#.###.#.#.###.#.###.#"),
        QStringLiteral("#.###.#...#...#.###.#"),
        QStringLiteral("#.###.#.#.#.#.#.###.#"),
        QStringLiteral("#.....#..####.#.....#"),
        QStringLiteral("#######.#.#.#.#######"),
        QStringLiteral(".........#.##........"),
        QStringLiteral("#..######.#.##..#.###"),
        QStringLiteral("..#.#....##.##....##."),
        QStringLiteral("###.#.#.##.......#.##"),
        QStringLiteral("..#.....####...##.###"),
        QStringLiteral(".#..#.#.#....###.#.#."),
        QStringLiteral("........#.###...#.###"),
        QStringLiteral("#######.###.###.###.."),
        QStringLiteral("#.....#.#.####..###.#"),
        QStringLiteral("#.###.#.##.##.#.#...."),
        QStringLiteral("#.###.#.##.##.....#.."),
        QStringLiteral("#.###.#..##...#.##.##"),
        QStringLiteral("#.....#..##..###.####"),
        QStringLiteral("#######.#..#....#....")};
    const TQrMatrix m = MaakQrCode(QStringLiteral("Kravelin"), TQrFoutcorrectie::qfMidden);
    EXPECT_EQ(Rijen(m), verwacht) << Rijen(m).join(QLatin1Char('\n')).toStdString();
    // The lowest of the eight penalties listed above, which is why mask 6 is the one chosen. It is
    // counted here on the finished symbol.
    EXPECT_EQ(QrStrafpunten(m), 336);
}

TEST(QrCode, LezerLeestDeTekstTerug)
{
    if (Lezer().isEmpty())
        GTEST_SKIP() << "zbarimg not installed";
    struct Geval {
        QString tekst;
        TQrFoutcorrectie ecc;
    };
    const Geval gevallen[] = {
        {QStringLiteral("a"), TQrFoutcorrectie::qfMidden},
        {QStringLiteral("Kravelin"), TQrFoutcorrectie::qfLaag},
        {QStringLiteral("Kravelin"), TQrFoutcorrectie::qfMidden},
        {QStringLiteral("otpauth://totp/Kravelin:jan%40praktijk.nl?secret=JBFHX9CSUMMI2IFV&issuer=Kravelin"),
         TQrFoutcorrectie::qfMidden},
        {QStringLiteral("Voetzorg Zoë – € 12,50 – ĳsbaan ✓"), TQrFoutcorrectie::qfKwart},
        {QString(300, QLatin1Char('x')) + QStringLiteral("einde"), TQrFoutcorrectie::qfHoog},  // version 10+, two-byte count
        {QString::fromUtf8(QByteArray(1200, 'K')) + QStringLiteral("é"), TQrFoutcorrectie::qfMidden},
        {QString(2331, QLatin1Char('z')), TQrFoutcorrectie::qfMidden},
    };
    // The cases vary the level, the length and the characters, up to the full version 40 symbol.
    // The comparison is on UTF-8 bytes, so a character split or counted wrongly shows up.
    for (const Geval& g : gevallen) {
        const TQrMatrix m = MaakQrCode(g.tekst, g.ecc);
        QByteArray gelezen = Lees(m);
        // The reader ends its output with a newline that is not part of the text. Only one is
        // taken off.
        if (gelezen.endsWith('\n'))
            gelezen.chop(1);
        EXPECT_EQ(gelezen, g.tekst.toUtf8()) << "version " << m.Versie;
    }
}

TEST(QrCode, FormaatInformatieInBeideKopieen)
{
    const TQrMatrix m = MaakQrCode(QStringLiteral("Kravelin"), TQrFoutcorrectie::qfMidden);
    int bits = 0;
    // Collects the 15 format bits around the top left finder, bit 0 first: down column 8 from row
    // 0 to 5, then rows 7 and 8, as row 6 belongs to the timing pattern.
    for (int i = 0; i <= 5; ++i) bits |= int(QrModule(m, 8, i)) << i;
    bits |= int(QrModule(m, 8, 7)) << 6;
    bits |= int(QrModule(m, 8, 8)) << 7;
    bits |= int(QrModule(m, 7, 8)) << 8;
    // The other bits lie in row 8 and run to the left: bit 9 is at column 5, bit 14 at column 0.
    // Column 6 is timing and is passed over.
    for (int i = 9; i < 15; ++i) bits |= int(QrModule(m, 14 - i, 8)) << i;
    // The standard stores the format bits XORed with this fixed pattern; a second XOR gives the
    // plain value.
    bits ^= 0x5412;
    // The top two of the 15 bits hold the level, and 00 stands for M.
    EXPECT_EQ(bits >> 13, 0);  // level M
    // Second copy holds the same bits.
    int tweede = 0;
    // Bits 0 to 7 of the second copy run left from the right edge of row 8.
    for (int i = 0; i < 8; ++i) tweede |= int(QrModule(m, m.Size - 1 - i, 8)) << i;
    // Bits 8 to 14 go down column 8 from row Size - 7 to the last row. Row Size - 8 just above
    // them is the always-dark module and holds no format bit.
    for (int i = 8; i < 15; ++i) tweede |= int(QrModule(m, 8, m.Size - 15 + i)) << i;
    // bits was unmasked above, so the second copy must be unmasked as well before the two can be
    // equal.
    EXPECT_EQ(tweede ^ 0x5412, bits);
}
