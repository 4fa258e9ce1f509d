/*
 * Tests the way from a dropped file to the screen that receives it. The Mail tests build .msg
 * files with MailSchrijver, some patched at byte level, and check which attachments are read and
 * saved and what is said of the rest. The DropTest tests register widgets as targets, drop files
 * at a point in the window and look at what the target's callback gets. A delivery comes through
 * the event loop after the drop has returned, so those tests wait or process events before they
 * judge it.
 */
#include "uBestandDrop.h"
#include "../support/Wachten.h"
#include "uKvlBestandDrop.h"
#include "uKvlRapport.h"
#include "MailSchrijver.h"

#include <QDir>
#include <QLabel>
#include <QRegularExpression>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace testmail;

// The folder differs per run, so the tests compare bare file names.
QStringList Namen(const QStringList& paden)
{
    QStringList r;
    for (const QString& p : paden)
        r << QFileInfo(p).fileName();
    return r;
}

// One mail with the cases side by side: a plain attachment, a picture with a content id, a name
// used twice, and a name with characters a file may not have whose data is empty.
TEST(Mail, AttachmentsSavedInlinePicturesSkipped)
{
    QTemporaryDir map;
    QString melding;
    // 4000 bytes are 63 blocks of 64, still below the 4096 from which a stream would have to live
    // outside the mini stream.
    const QByteArray pdf(4000, 'p'); // a chain of many mini blocks
    const auto paden = BijlagenUitMail(Mail({Bijlage(0, QStringLiteral("factuur.pdf"), pdf),
                                             Bijlage(1, QStringLiteral("logo.png"), "png", QStringLiteral("logo@x")),
                                             Bijlage(2, QStringLiteral("factuur.pdf"), "tweede"),
                                             Bijlage(3, QStringLiteral("a?b*.pdf"), "")}),
                                       map.path(), melding);
    EXPECT_EQ(Namen(paden), (QStringList{QStringLiteral("factuur.pdf"), QStringLiteral("factuur (2).pdf"),
                                         QStringLiteral("a_b_.pdf")}));
    // Compares the contents too: a block skipped or read twice would leave the name right.
    QFile f(paden[0]);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), pdf);
    // An empty attachment is saved as an empty file; refusing it is left to the drop, as
    // EmptyFileIsRefusedByNameOthersDelivered shows.
    EXPECT_EQ(QFileInfo(paden[2]).size(), 0);
    EXPECT_TRUE(melding.isEmpty());
}

// A mail whose directory is a balanced tree, as Outlook writes it: the
// attachments come in the mail's own order (the storages' numbers, in
// hexadecimal), so of two with one name the first keeps it.
TEST(Mail, AttachmentsInTheMailsOwnOrder)
{
    std::vector<CfElement> bijlagen;
    QStringList verwacht;
    // Past 15: "00000010" comes after "0000000F" by number, not by its text.
    for (int i = 0; i < 18; ++i) {
        // Number 16 is storage "00000010", so the two equal names lie on both sides of the step
        // from one hexadecimal digit to two.
        const bool factuur = i == 0 || i == 16;
        const QString naam = factuur ? QStringLiteral("factuur.pdf") : QStringLiteral("bon-%1.pdf").arg(i);
        bijlagen.push_back(Bijlage(i, naam, "inhoud " + QByteArray::number(i)));
        verwacht << (i == 16 ? QStringLiteral("factuur (2).pdf") : naam);
    }
    for (const CfVorm vorm : {CfVorm::Boom, CfVorm::Keten}) {
        SCOPED_TRACE(vorm == CfVorm::Boom ? "boom" : "keten");
        // Stored in another order than numbered.
        std::vector<CfElement> geschud = bijlagen;
        std::reverse(geschud.begin(), geschud.end());
        // Reversed and turned by five, the storages stand as 12 down to 0, then 17 down to 13, so
        // stored order cannot pass for the order by number.
        std::rotate(geschud.begin(), geschud.begin() + 5, geschud.end());
        // A new folder for each form of the directory; files left by the first would give the
        // second's names a counter.
        QTemporaryDir map;
        QString melding;
        const QStringList paden = BijlagenUitMail(Mail(geschud, vorm), map.path(), melding);
        EXPECT_EQ(Namen(paden), verwacht);
        ASSERT_EQ(paden.size(), 18);
        // Each file holds its own number, which shows that sorting kept name and data together and
        // that the plain "factuur.pdf" is number 0 and not 16.
        for (int i = 0; i < 18; ++i) {
            QFile f(paden[i]);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), "inhoud " + QByteArray::number(i)) << i;
        }
        EXPECT_TRUE(melding.isEmpty());
    }
}

// The fuzz seed: a mail of our own making with two attachments, one named in
// UTF-16 and one only by its 8-bit short name.
QByteArray ZaadMail()
{
    // Built by hand because Bijlage writes a UTF-16 name, while the second attachment must have
    // nothing but its short one.
    CfElement eerste{QStringLiteral("__attach_version1.0_#00000000"), 1, {}, {}};
    eerste.kinderen.push_back({QStringLiteral("__substg1.0_3707001F"), 2, Utf16(QStringLiteral("factuur-2026-031.pdf")), {}});
    // 24 bytes of opening, 120 times x and 7 bytes of ending make the 151 that the test expects.
    eerste.kinderen.push_back({QStringLiteral("__substg1.0_37010102"), 2,
                               QByteArray("%PDF-1.4\n% proeffactuur\n") + QByteArray(120, 'x') + QByteArray("\n%%EOF\n"), {}});
    CfElement tweede{QStringLiteral("__attach_version1.0_#00000001"), 1, {}, {}};
    // The byte E9 is é in the Western 8-bit code pages; the reader has to turn it into the same
    // character that UTF-8 writes as C3 A9.
    tweede.kinderen.push_back({QStringLiteral("__substg1.0_3704001E"), 2, QByteArray("bon-caf\xe9.txt"), {}});
    tweede.kinderen.push_back({QStringLiteral("__substg1.0_37010102"), 2, QByteArray("Koffie 2,50\n"), {}});
    return Mail({eerste, tweede});
}

// Keeps the stored seed equal to what ZaadMail makes. A change in MailSchrijver that moves a
// single byte fails here until the seed is written anew.
TEST(Mail, FuzzSeedHasTwoAttachments)
{
    // The macro must be a string literal, as it is joined to the rest of the path while compiling.
    const QString pad = QStringLiteral(KVL_FUZZ_ZADEN "/mail/twee-bijlagen.msg");
    if (qEnvironmentVariableIsSet("KVL_ZADEN_SCHRIJVEN")) {
        // Closed at the end of this block, so the bytes are on disk before the file is opened for
        // reading below.
        QFile uit(pad);
        ASSERT_TRUE(uit.open(QIODevice::WriteOnly | QIODevice::Truncate));
        uit.write(ZaadMail());
    }
    QFile f(pad);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << "KVL_ZADEN_SCHRIJVEN=1 writes it";
    const QByteArray zaad = f.readAll();
    EXPECT_EQ(zaad, ZaadMail()) << "KVL_ZADEN_SCHRIJVEN=1 writes it afresh";
    // Starts at -1, so that the 0 expected below must have been set by the call.
    int inTekst = -1;
    const auto bijlagen = MailBijlagen(zaad, inTekst);
    EXPECT_EQ(inTekst, 0);
    ASSERT_EQ(bijlagen.size(), 2u);
    EXPECT_EQ(bijlagen[0].naam, QStringLiteral("factuur-2026-031.pdf"));
    EXPECT_EQ(bijlagen[0].data.size(), 151);
    EXPECT_TRUE(bijlagen[0].data.startsWith("%PDF-1.4\n% proeffactuur\n"));
    EXPECT_TRUE(bijlagen[0].data.endsWith("xx\n%%EOF\n"));
    EXPECT_EQ(bijlagen[1].naam, QString::fromUtf8("bon-caf\xc3\xa9.txt"));
    EXPECT_EQ(bijlagen[1].data, QByteArray("Koffie 2,50\n"));
}

TEST(Mail, MessagesWhenNothingSaved)
{
    QTemporaryDir map;
    QString melding;
    // This mail holds its subject and nothing else.
    EXPECT_TRUE(BijlagenUitMail(Mail({}), map.path(), melding).isEmpty());
    EXPECT_EQ(melding, QStringLiteral("\r\n- In de mail zit geen bijlage."));
    melding.clear();
    // The extension in capitals still counts as a picture; with its content id it belongs to the
    // text and is not saved.
    EXPECT_TRUE(BijlagenUitMail(Mail({Bijlage(0, QStringLiteral("logo.PNG"), "x", QStringLiteral("cid"))}), map.path(), melding).isEmpty());
    EXPECT_TRUE(melding.startsWith(QStringLiteral("\r\n- De mail heeft alleen plaatjes in de tekst")));
    EXPECT_THROW(BijlagenUitMail(QByteArray("geen mail"), map.path(), melding), std::exception);
    QByteArray kapot = Mail({Bijlage(0, QStringLiteral("f.pdf"), "x")});
    // Header and FAT take 1024 bytes, so the cut leaves 76 bytes of the first directory sector: a
    // good signature with a broken body.
    kapot.truncate(1100);
    EXPECT_THROW(BijlagenUitMail(kapot, map.path(), melding), std::exception);
}

// The reverse of Zet32: from the highest byte down, so 78 56 34 12 gives 0x12345678. The uchar
// keeps bytes from 80 up from being extended as negative numbers.
quint32 Lees32(const QByteArray& b, int o)
{
    quint32 v = 0;
    for (int i = 3; i >= 0; --i)
        v = v << 8 | uchar(b[o + i]);
    return v;
}

// Damage that made the reader loop, eat memory or return bytes twice. The
// test mail: header, FAT (sector 0), directory (1, 2), mini FAT (3), mini
// stream (4); mini blocks: subject 0, name 1, data 2 to 5.
TEST(Mail, DamagedChainsAreRefused)
{
    const QByteArray gaaf = Mail({Bijlage(0, QStringLiteral("a.pdf"), QByteArray(200, 'a'))});
    // The header and five sectors, 6 * 512. If the writer's layout changes, the offsets below
    // point elsewhere, and this stops the test first.
    ASSERT_EQ(gaaf.size(), 3072);
    // Sector n starts at (n + 1) * 512: the FAT is sector 0 and the mini FAT sector 3.
    const int fat = 512, miniFat = 4 * 512;
    // The links about to be broken must first be as expected: sector 1 leads to 2, 2 ends the
    // directory, and mini block 3 leads to 4.
    ASSERT_EQ(Lees32(gaaf, fat + 4 * 1), 2u);
    ASSERT_EQ(Lees32(gaaf, fat + 4 * 2), 0xFFFFFFFEu);
    ASSERT_EQ(Lees32(gaaf, miniFat + 4 * 3), 4u);
    int inTekst = 0;
    // The undamaged mail reads well, so a refusal below is due to the damage.
    ASSERT_EQ(MailBijlagen(gaaf, inTekst).size(), 1u);

    struct Geval {
        const char* wat;
        std::function<void(QByteArray&)> maak;
    };
    const Geval gevallen[] = {
        {"directory chain back to its start", [&](QByteArray& b) { Zet32(b, fat + 4 * 2, 1); }},
        {"DIFAT sector naming itself as the next one", [&](QByteArray& b) {
             // sector 5: the FAT sector 127 times, then itself
             QByteArray sector(512, '\0');
             // Bytes 508 to 511 are the last of the sector's 128 numbers, the place for the next
             // DIFAT sector. The mail has sectors 0 to 4, so the one appended is number 5.
             Zet32(sector, 508, 5);
             b += sector;
             // The header's fields for the first extra DIFAT sector and for how many there are.
             Zet32(b, 0x44, 5);
             Zet32(b, 0x48, 1);
         }},
    };
    for (const Geval& g : gevallen) {
        QByteArray kapot = gaaf;
        g.maak(kapot);
        EXPECT_THROW(MailBijlagen(kapot, inTekst), std::runtime_error) << g.wat;
    }
    // The attachment's own chain back into itself: that attachment is refused.
    QByteArray kring = gaaf;
    // The data starts at block 2, so its chain becomes 2, 3, 2, 3 and so on. The 200 bytes need
    // four blocks, and without a check the first two would come back twice.
    Zet32(kring, miniFat + 4 * 3, 2);
    const auto bijlagen = MailBijlagen(kring, inTekst);
    // Damage in one attachment stays with it: no exception, but an entry with fout set and no
    // data.
    ASSERT_EQ(bijlagen.size(), 1u);
    EXPECT_EQ(bijlagen[0].fout, QStringLiteral("Het mailbestand is beschadigd."));
    EXPECT_TRUE(bijlagen[0].data.isEmpty());
}

// One attachment whose stream is damaged and one that cannot be written (a
// name longer than a file name may be, refused also for root) cost only
// themselves: the others are saved, each failure is a "- " line, and no file
// is left for the failures.
TEST(Mail, FailingAttachmentSkippedOthersSaved)
{
    QTemporaryDir map;
    QString melding;
    CfElement kapot = Bijlage(1, QStringLiteral("kapot.pdf"), "abc");
    // Its three bytes have one block of 64, while 1000 bytes would need 16. Bijlage adds the data
    // stream last, which is what makes back() the right child.
    kapot.kinderen.back().opgegeven = 1000; // states more than its chain holds
    const QString lang = QString(300, QLatin1Char('a')) + QStringLiteral(".pdf");
    const auto paden = BijlagenUitMail(Mail({Bijlage(0, QStringLiteral("factuur.pdf"), "pdf"), kapot,
                                             Bijlage(2, lang, "te lang"), Bijlage(3, QStringLiteral("bon.jpg"), "jpg")}),
                                       map.path(), melding);
    EXPECT_EQ(Namen(paden), (QStringList{QStringLiteral("factuur.pdf"), QStringLiteral("bon.jpg")}));
    // Looks in the folder itself, where a half-written file would show. entryList sorts by name,
    // hence the other order than above.
    EXPECT_EQ(QDir(map.path()).entryList(QDir::Files), (QStringList{QStringLiteral("bon.jpg"), QStringLiteral("factuur.pdf")}));
    const QStringList regels = melding.split(QStringLiteral("\r\n"));
    // The message opens with a line break, so two failures split into three parts, the first one
    // empty.
    ASSERT_EQ(regels.size(), 3) << melding.toStdString();
    EXPECT_EQ(regels[0], QString());
    EXPECT_EQ(regels[1], QStringLiteral("- kapot.pdf: Het mailbestand is beschadigd."));
    EXPECT_TRUE(regels[2].startsWith(QStringLiteral("- ") + lang + QStringLiteral(": "))) << regels[2].toStdString();
    // The four are "- " before the name and ": " after it; anything longer means that a reason
    // follows.
    EXPECT_GT(regels[2].size(), lang.size() + 4);
}

// A name holding "%1", "%2" or "%3" stays as it is when a counter is added.
TEST(Mail, UniqueNameKeepsPercentSigns)
{
    QTemporaryDir map;
    // The files must exist, for a counter is added only to a name already taken.
    for (const QString& naam : {QStringLiteral("a%1.pdf"), QStringLiteral("%2 %3.pdf"), QStringLiteral("%1")}) {
        QFile f(map.path() + QLatin1Char('/') + naam);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(QFileInfo(UniekPad(map.path(), QStringLiteral("a%1.pdf"))).fileName(), QStringLiteral("a%1 (2).pdf"));
    EXPECT_EQ(QFileInfo(UniekPad(map.path(), QStringLiteral("%2 %3.pdf"))).fileName(), QStringLiteral("%2 %3 (2).pdf"));
    // Without an extension the counter goes at the very end.
    EXPECT_EQ(QFileInfo(UniekPad(map.path(), QStringLiteral("%1"))).fileName(), QStringLiteral("%1 (2)"));
    // This name is still free and comes back unchanged.
    EXPECT_EQ(QFileInfo(UniekPad(map.path(), QStringLiteral("nieuw%1.pdf"))).fileName(), QStringLiteral("nieuw%1.pdf"));
}

TEST(Mail, ElementInTwoStoragesCountsOnce)
{
    // Both attachment storages point at the same children: one attachment.
    QByteArray b = Mail({Bijlage(0, QStringLiteral("a.pdf"), "aaa"), Bijlage(1, QStringLiteral("b.pdf"), "bbb")});
    // The directory starts in sector 1. Its sectors lie next to each other in the file, so an
    // entry is found at map + number * 128, also past the first four.
    const int map = 2 * 512;
    // entries: root 0, subject 1, storage 2 (children 3, 4), storage 5 (6, 7)
    ASSERT_EQ(Lees32(b, map + 5 * 128 + 0x4C), 6u);
    Zet32(b, map + 5 * 128 + 0x4C, 3);
    int inTekst = 0;
    const auto bijlagen = MailBijlagen(b, inTekst);
    ASSERT_EQ(bijlagen.size(), 1u);
    EXPECT_EQ(bijlagen[0].data, QByteArray("aaa"));
}

// A name from a mail may not lead out of the folder: what stands before the last slash, backslash
// or colon is dropped, and characters not fit for a file name, control characters included, become
// "_".
TEST(Mail, SafeNames)
{
    EXPECT_EQ(VeiligeBestandsnaam(QStringLiteral("C:\\map\\x.pdf")), QStringLiteral("x.pdf"));
    EXPECT_EQ(VeiligeBestandsnaam(QStringLiteral("../../etc/passwd")), QStringLiteral("passwd"));
    EXPECT_EQ(VeiligeBestandsnaam(QStringLiteral("a*b|c\"d\x01")), QStringLiteral("a_b_c_d_"));
    EXPECT_EQ(VeiligeBestandsnaam(QStringLiteral("a:b?.pdf")), QStringLiteral("b_.pdf"));
    // When nothing usable is left there is a fixed name to fall back on.
    EXPECT_EQ(VeiligeBestandsnaam(QStringLiteral("..")), QStringLiteral("bijlage"));
    EXPECT_EQ(VeiligeBestandsnaam(QStringLiteral(" ")), QStringLiteral("bijlage"));
    // The fixed start of the name is what WindowDropOfMailGivesAttachmentsAndRemovesFolder
    // searches for; the rest is a GUID in capitals, without braces.
    EXPECT_TRUE(QFileInfo(NieuweSleepMap()).fileName().contains(
        QRegularExpression(QStringLiteral("^Tolmaren-sleep-[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"))));
}

// A window with two overlapping widgets to drop on: a covers x 0 to 299 and y 0 to 199, b covers x
// 100 to 399 and y 100 to 299. So (10, 10) is in a alone, (150, 150) in both and (590, 390) in
// neither. Each test registers the targets it needs.
class DropTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        venster.resize(600, 400);
        a = new QWidget(&venster);
        a->setGeometry(0, 0, 300, 200);
        b = new QWidget(&venster);
        b->setGeometry(100, 100, 300, 200);
        venster.show();
        // The tests depend on what is visible, so they start once the window is really shown.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&venster));
    }
    // Registrations are kept outside this fixture, so they are withdrawn while the widgets still
    // exist.
    void TearDown() override
    {
        KvlBestandDropUit();
        KvlBestandDropWeg(a);
        KvlBestandDropWeg(b);
    }
    // Makes a file of exactly this size without building its contents in memory.
    QString Maak(const QString& naam, qint64 grootte)
    {
        const QString p = map.path() + QLatin1Char('/') + naam;
        QFile f(p);
        f.open(QIODevice::WriteOnly);
        f.resize(grootte);
        return p;
    }
    QTemporaryDir map;
    QWidget venster;
    QWidget* a = nullptr;
    QWidget* b = nullptr;
};

TEST_F(DropTest, LastVisibleTargetWinsUnlessItsTextIsEmpty)
{
    KvlBestandDropDoel(a, {}, {});
    // The point is in the window's coordinates: 250 gives an empty text here, while measured from
    // b's own edge it would be 150 and give the label.
    KvlBestandDropDoel(b, [](const QPoint& p) { return p.x() < 200 ? QStringLiteral("Factuur hier") : QString(); }, {});
    QString t;
    EXPECT_EQ(KvlBestandDropZoek(QPoint(150, 150), &t), b);
    EXPECT_EQ(t, QStringLiteral("Factuur hier"));
    EXPECT_EQ(KvlBestandDropZoek(QPoint(250, 150), &t), a);
    // a was registered without a text function and shows the standard label.
    EXPECT_EQ(t, QStringLiteral("Loslaten"));
    EXPECT_EQ(KvlBestandDropZoek(QPoint(300, 50)), nullptr); // right edge of a is outside
    EXPECT_EQ(KvlBestandDropZoek(QPoint(299, 50)), a);
    // A hidden target is passed over, though its registration stays.
    b->hide();
    EXPECT_EQ(KvlBestandDropZoek(QPoint(150, 150)), a);
    b->show();
    // registering again replaces the callbacks
    KvlBestandDropDoel(b, {}, {});
    // At this point b had no text before; with the old function replaced by none, it now wins.
    EXPECT_EQ(KvlBestandDropZoek(QPoint(250, 150), &t), b);
    delete b;
    // Deleting the widget ended its registration. The pointer is cleared so that TearDown does not
    // pass on a dangling one.
    b = nullptr;
    EXPECT_EQ(KvlBestandDropZoek(QPoint(150, 150)), a);
}

TEST_F(DropTest, HighlightOverTargetAfterWindowRegistered)
{
    KvlBestandDropDoel(a, [](const QPoint&) { return QStringLiteral("Sleep hier"); }, {});
    EXPECT_TRUE(KvlBestandDropBoven({}, QPoint(10, 10)));
    // Before this call a target is found but the highlight is not yet tested; it is looked up
    // after the window has been registered.
    KvlBestandDropAan(&venster);
    EXPECT_TRUE(KvlBestandDropBoven({}, QPoint(10, 10)));
    QWidget* o = KvlBestandDropOplichter();
    ASSERT_NE(o, nullptr);
    EXPECT_TRUE(o->isVisible());
    // a's rectangle drawn in by 6 at each side: 300 - 12 = 288 wide and 200 - 12 = 188 high.
    EXPECT_EQ(o->geometry(), QRect(6, 6, 288, 188));
    EXPECT_EQ(o->findChild<QLabel*>()->text(), QStringLiteral("Sleep hier"));
    // Right of b and below it: no target, so the highlight goes.
    EXPECT_FALSE(KvlBestandDropBoven({}, QPoint(500, 350)));
    EXPECT_FALSE(o->isVisible());
    // Shown once more, so that the check after leaving has something to see disappear.
    KvlBestandDropBoven({}, QPoint(10, 10));
    KvlBestandDropVerlaten();
    EXPECT_FALSE(o->isVisible());
}

TEST_F(DropTest, DeliveryChecksKindAndSize)
{
    std::vector<TKvlBestand> ontvangen;
    QString melding;
    int keer = 0;
    KvlBestandDropDoel(a, {}, [&](const std::vector<TKvlBestand>& bs, const QPoint&, const QString& m) {
        ontvangen = bs;
        melding = m;
        ++keer;
    });
    QDir(map.path()).mkdir(QStringLiteral("scans"));
    KvlBestandDropLos({map.path() + QStringLiteral("/scans"), Maak(QStringLiteral("brief.docx"), 10)}, QPoint(10, 10));
    // The count is still 0 here: the callback has not run inside the drop itself.
    EXPECT_EQ(keer, 0) << "delivered after the drop has returned";
    KvlWachtTot([&] { return keer >= 1; });
    EXPECT_EQ(keer, 1);
    // Nothing was usable, yet the target is called, as there are messages to show.
    EXPECT_TRUE(ontvangen.empty());
    // Refusals by the drop start with a bullet, those from reading a mail with "- ".
    const QString bol = QString(QChar(0x2022));
    EXPECT_EQ(melding, QStringLiteral("\r\n") + bol + QStringLiteral(" scans: een map (sleep de bestanden zelf)\r\n") + bol
                           + QStringLiteral(" brief.docx: bestandstype niet ondersteund (alleen pdf en foto's)"));
    // 16 MB is just over the limit of 15; the other file is within it and must arrive in spite of
    // its neighbour.
    KvlBestandDropLos({Maak(QStringLiteral("groot.pdf"), 16 * 1048576), Maak(QStringLiteral("foto.jpg"), 1048576)},
                      QPoint(10, 10));
    KvlWachtTot([&] { return keer == 2; });
    ASSERT_EQ(ontvangen.size(), 1u);
    EXPECT_EQ(ontvangen[0].Naam, QStringLiteral("foto.jpg"));
    // Maak writes no picture, so the type follows from the name.
    EXPECT_EQ(ontvangen[0].Mime, QStringLiteral("image/jpeg"));
    EXPECT_EQ(ontvangen[0].Bytes.size(), 1048576);
    EXPECT_EQ(melding, QStringLiteral("\r\n") + bol + QStringLiteral(" groot.pdf: groter dan 15 MB"));
    // nothing usable and no message: no call; outside every target: no call
    KvlBestandDropLos({map.path() + QStringLiteral("/bestaat-niet.pdf")}, QPoint(10, 10));
    KvlBestandDropLos({Maak(QStringLiteral("x.pdf"), 3)}, QPoint(590, 390));
    QCoreApplication::processEvents(); // where a delivery would come
    EXPECT_EQ(keer, 2);
}

// The files come after the drop has returned: a target that went meanwhile
// (its screen closed) gets nothing.
TEST_F(DropTest, ADeliveryForATargetThatWentMeanwhileIsDropped)
{
    // A widget of its own, because it is deleted halfway. Added to a window already on screen, it
    // stays hidden until show is called, and a hidden target would not be found.
    auto* weg = new QWidget(&venster);
    weg->setGeometry(0, 0, 300, 200);
    weg->show();
    int keer = 0;
    KvlBestandDropDoel(weg, {}, [&](const std::vector<TKvlBestand>&, const QPoint&, const QString&) { ++keer; });
    KvlBestandDropLos({Maak(QStringLiteral("foto.jpg"), 10)}, QPoint(10, 10));
    // Deleted between the drop and its delivery, as when a handler closes the screen.
    delete weg;
    QCoreApplication::processEvents(); // where the delivery would come
    EXPECT_EQ(keer, 0);
}

TEST_F(DropTest, FileWhoseReadFailsIsReportedNotDeliveredEmpty)
{
    std::vector<TKvlBestand> ontvangen;
    QString melding;
    int keer = 0;
    KvlBestandDropDoel(a, {}, [&](const std::vector<TKvlBestand>& bs, const QPoint&, const QString& m) {
        ontvangen = bs;
        melding = m;
        ++keer;
    });
    // Opens as a file, but reading its start fails, also for root.
    const QString scan = map.path() + QStringLiteral("/scan.pdf");
    // The link leads to the process's own memory on Linux. It opens, but address 0 is not mapped,
    // so the first read fails whatever the user's rights.
    ASSERT_TRUE(QFile::link(QStringLiteral("/proc/self/mem"), scan));
    KvlBestandDropLos({scan, Maak(QStringLiteral("foto.jpg"), 4)}, QPoint(10, 10));
    ASSERT_TRUE(KvlWachtTot([&] { return keer == 1; }));
    ASSERT_EQ(ontvangen.size(), 1u);
    EXPECT_EQ(ontvangen[0].Naam, QStringLiteral("foto.jpg"));
    const QString begin = QStringLiteral("\r\n") + QChar(0x2022) + QStringLiteral(" scan.pdf: ");
    EXPECT_TRUE(melding.startsWith(begin)) << melding.toStdString();
    // Longer than its opening, so a reason follows the name.
    EXPECT_GT(melding.size(), begin.size());
    // Past the leading line break there is no other: exactly one message.
    EXPECT_FALSE(melding.mid(2).contains(QStringLiteral("\r\n")));
}

// An empty scan or mail attachment is refused by name; the rest arrives.
TEST_F(DropTest, EmptyFileIsRefusedByNameOthersDelivered)
{
    std::vector<TKvlBestand> ontvangen;
    QString melding;
    int keer = 0;
    KvlBestandDropDoel(a, {}, [&](const std::vector<TKvlBestand>& bs, const QPoint&, const QString& m) {
        ontvangen = bs;
        melding = m;
        ++keer;
    });
    QTemporaryDir uit;
    QString mailMelding;
    // An empty attachment goes through the mail reader as a file of 0 bytes and meets the same
    // refusal as an empty scan.
    const QStringList bijlagen = BijlagenUitMail(
        Mail({Bijlage(0, QStringLiteral("leeg.pdf"), QByteArray()), Bijlage(1, QStringLiteral("goed.pdf"), "pdf")}),
        uit.path(), mailMelding);
    ASSERT_EQ(Namen(bijlagen), (QStringList{QStringLiteral("leeg.pdf"), QStringLiteral("goed.pdf")}));
    KvlBestandDropLos(QStringList{Maak(QStringLiteral("scan.pdf"), 0), Maak(QStringLiteral("foto.jpg"), 4)} + bijlagen,
                      QPoint(10, 10));
    ASSERT_TRUE(KvlWachtTot([&] { return keer == 1; }));
    QStringList namen;
    for (const TKvlBestand& b : ontvangen)
        namen << b.Naam;
    // Files and messages both keep the order of the drop: scan.pdf and leeg.pdf refused, foto.jpg
    // and goed.pdf delivered.
    EXPECT_EQ(namen, (QStringList{QStringLiteral("foto.jpg"), QStringLiteral("goed.pdf")}));
    const QString bol = QStringLiteral("\r\n") + QChar(0x2022);
    EXPECT_EQ(melding, bol + QStringLiteral(" scan.pdf: het bestand is leeg (0 bytes)") + bol +
                           QStringLiteral(" leeg.pdf: het bestand is leeg (0 bytes)"));
}

// A mail whose read fails is reported with the read's error, not as a file
// that is no mail.
TEST_F(DropTest, WindowDropOfMailWhoseReadFailsReportsTheRead)
{
    QString gezien;
    QStringList namen;
    bool gekomen = false;
    KvlBestandDropDoel(a, {}, [&](const std::vector<TKvlBestand>& bs, const QPoint&, const QString& m) {
        for (const auto& x : bs)
            namen << x.Naam;
        gezien = m;
        gekomen = true;
    });
    KvlBestandDropAan(&venster);
    // Registering the window gave it this child object, which takes the window system's drops; the
    // test calls it directly.
    auto* doel = venster.findChild<TBestandDrop*>();
    ASSERT_NE(doel, nullptr);
    // Opens as a file, but reading it fails, also for root.
    const QString msg = map.path() + QStringLiteral("/mail.msg");
    ASSERT_TRUE(QFile::link(QStringLiteral("/proc/self/mem"), msg));
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(msg), QUrl::fromLocalFile(Maak(QStringLiteral("bon.png"), 4))});
    // Laat expects a position on the screen, hence the conversion from the window's coordinates.
    doel->Laat(&data, venster.mapToGlobal(QPoint(10, 10)));
    ASSERT_TRUE(KvlWachtTot([&] { return gekomen; }));
    EXPECT_EQ(namen, QStringList{QStringLiteral("bon.png")});
    // The "- " shows that the message comes from the mail step and not from the check on file
    // kinds.
    const QString begin = QStringLiteral("\r\n- mail.msg: ");
    EXPECT_TRUE(gezien.startsWith(begin)) << gezien.toStdString();
    EXPECT_GT(gezien.size(), begin.size());
    EXPECT_FALSE(gezien.contains(QStringLiteral("Outlook"))) << gezien.toStdString();
}

TEST_F(DropTest, WindowDropOfMailGivesAttachmentsAndRemovesFolder)
{
    QString gezien, gelezen;
    QStringList namen;
    KvlBestandDropDoel(a, {}, [&](const std::vector<TKvlBestand>& bs, const QPoint&, const QString& m) {
        for (const auto& x : bs)
            namen << x.Naam;
        gezien = m;
    });
    KvlBestandDropAan(&venster);
    auto* doel = venster.findChild<TBestandDrop*>();
    ASSERT_NE(doel, nullptr);
    // The extension in capitals must be recognised as a mail too.
    const QString msg = map.path() + QStringLiteral("/mail.MSG");
    {
        // The inner block closes the file, so that its contents are written before the drop reads
        // it.
        QFile f(msg);
        f.open(QIODevice::WriteOnly);
        f.write(Mail({Bijlage(0, QStringLiteral("factuur.pdf"), "pdf"), Bijlage(1, QStringLiteral("logo.png"), "x", QStringLiteral("c"))}));
    }
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(msg), QUrl::fromLocalFile(Maak(QStringLiteral("bon.png"), 4))});
    // Taken before the drop and compared afterwards, so folders left by something else do not
    // disturb the check.
    const QStringList voor = QDir(KvlPriveTempMap()).entryList({QStringLiteral("Tolmaren-sleep-*")}, QDir::Dirs);
    doel->Laat(&data, venster.mapToGlobal(QPoint(10, 10)));
    KvlWachtTot([&] { return !namen.isEmpty(); });
    // The attachment stands where the mail stood, before bon.png. The picture from the text is
    // left out without a message, since another attachment was saved.
    EXPECT_EQ(namen, (QStringList{QStringLiteral("factuur.pdf"), QStringLiteral("bon.png")}));
    EXPECT_TRUE(gezien.isEmpty());
    EXPECT_EQ(QDir(KvlPriveTempMap()).entryList({QStringLiteral("Tolmaren-sleep-*")}, QDir::Dirs), voor);
    // The temporary folder goes, the user's own mail stays.
    EXPECT_TRUE(QFile::exists(msg));
    // a place where no target is: nothing
    namen.clear();
    doel->Laat(&data, venster.mapToGlobal(QPoint(590, 390)));
    QCoreApplication::processEvents(); // where a delivery would come
    EXPECT_TRUE(namen.isEmpty());
    QMimeData tekst;
    tekst.setText(QStringLiteral("geen bestand"));
    // Plain text carries no file, so such a drag is not accepted.
    EXPECT_FALSE(BestandDropBruikbaar(&tekst));
}

} // namespace
