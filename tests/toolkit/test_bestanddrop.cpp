#include "uBestandDrop.h"
#include "uKvlBestandDrop.h"
#include "uKvlRapport.h"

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

namespace {

// ---------- a small compound-file writer for test mails ----------

struct CfElement {
    QString naam;
    int soort; // 1 storage, 2 stream
    QByteArray data;
    std::vector<CfElement> kinderen;
};

void Zet32(QByteArray& b, int o, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        b[o + i] = char((v >> (8 * i)) & 0xFF);
}

QByteArray SchrijfCf(const std::vector<CfElement>& top)
{
    struct Plat {
        const CfElement* e;
        QString naam;
        int soort;
        quint32 kind = 0xFFFFFFFF, rechts = 0xFFFFFFFF, start = 0, grootte = 0;
    };
    std::vector<Plat> plat{{nullptr, QStringLiteral("Root Entry"), 5}};
    QByteArray mini;
    std::vector<quint32> miniFat;
    std::function<quint32(const std::vector<CfElement>&)> voeg = [&](const std::vector<CfElement>& lijst) -> quint32 {
        quint32 eerste = 0xFFFFFFFF, vorige = 0xFFFFFFFF;
        for (const auto& e : lijst) {
            const quint32 i = quint32(plat.size());
            plat.push_back({&e, e.naam, e.soort});
            if (e.soort == 2) {
                plat[i].start = e.data.isEmpty() ? 0xFFFFFFFE : quint32(mini.size() / 64);
                plat[i].grootte = quint32(e.data.size());
                const int blokken = int((e.data.size() + 63) / 64);
                for (int b = 0; b < blokken; ++b)
                    miniFat.push_back(b + 1 < blokken ? quint32(mini.size() / 64 + b + 1) : 0xFFFFFFFE);
                mini += e.data;
                mini += QByteArray(int((64 - mini.size() % 64) % 64), '\0');
            } else {
                const quint32 k = voeg(e.kinderen);
                plat[i].kind = k;
            }
            if (vorige != 0xFFFFFFFF)
                plat[vorige].rechts = i;
            else
                eerste = i;
            vorige = i;
        }
        return eerste;
    };
    plat[0].kind = voeg(top);
    QByteArray map;
    for (const auto& p : plat) {
        QByteArray e(128, '\0');
        const QString n = p.naam.left(31);
        for (int i = 0; i < n.size(); ++i) {
            e[2 * i] = char(n[i].unicode() & 0xFF);
            e[2 * i + 1] = char(n[i].unicode() >> 8);
        }
        e[0x40] = char((n.size() + 1) * 2);
        e[0x42] = char(p.soort);
        Zet32(e, 0x44, 0xFFFFFFFF);
        Zet32(e, 0x48, p.rechts);
        Zet32(e, 0x4C, p.kind);
        Zet32(e, 0x74, p.start);
        Zet32(e, 0x78, p.grootte);
        map += e;
    }
    auto pad512 = [](QByteArray& b) { b += QByteArray(int((512 - b.size() % 512) % 512), '\0'); };
    pad512(map);
    QByteArray mf;
    for (quint32 v : miniFat) {
        QByteArray x(4, '\0');
        Zet32(x, 0, v);
        mf += x;
    }
    if (mf.isEmpty())
        mf = QByteArray(4, '\xFF');
    const int mfGrootte = int(mf.size());
    mf += QByteArray(int((512 - mf.size() % 512) % 512), '\xFF');
    (void)mfGrootte;
    pad512(mini);
    const int nMap = int(map.size() / 512), nMf = int(mf.size() / 512), nMini = int(mini.size() / 512);
    QByteArray fat(512, '\xFF');
    int s = 0;
    Zet32(fat, 0, 0xFFFFFFFD);
    auto keten = [&](int van, int n) {
        for (int i = 0; i < n; ++i)
            Zet32(fat, 4 * (van + i), i + 1 < n ? quint32(van + i + 1) : 0xFFFFFFFE);
    };
    s = 1;
    keten(s, nMap);
    const int mapStart = s;
    s += nMap;
    keten(s, nMf);
    const int mfStart = s;
    s += nMf;
    keten(s, nMini);
    const int miniStart = s;
    // root entry: the mini stream
    Zet32(map, 0x74, nMini ? quint32(miniStart) : 0xFFFFFFFE);
    Zet32(map, 0x78, quint32(mini.size()));
    QByteArray kop(512, '\0');
    kop.replace(0, 8, QByteArray::fromHex("D0CF11E0A1B11AE1"));
    kop[0x18] = 0x3E;
    kop[0x1A] = 3;
    kop[0x1C] = char(0xFE);
    kop[0x1D] = char(0xFF);
    kop[0x1E] = 9;
    kop[0x20] = 6;
    Zet32(kop, 0x2C, 1);
    Zet32(kop, 0x30, quint32(mapStart));
    Zet32(kop, 0x38, 4096);
    Zet32(kop, 0x3C, quint32(mfStart));
    Zet32(kop, 0x40, quint32(nMf));
    Zet32(kop, 0x44, 0xFFFFFFFE);
    for (int i = 0; i < 109; ++i)
        Zet32(kop, 0x4C + 4 * i, i == 0 ? 0 : 0xFFFFFFFF);
    return kop + fat + map + mf + mini;
}

QByteArray Utf16(const QString& s)
{
    return QByteArray(reinterpret_cast<const char*>(s.utf16()), s.size() * 2);
}

CfElement Bijlage(int n, const QString& naam, const QByteArray& data, const QString& cid = {})
{
    CfElement e{QStringLiteral("__attach_version1.0_#%1").arg(n, 8, 10, QLatin1Char('0')), 1, {}, {}};
    e.kinderen.push_back({QStringLiteral("__substg1.0_3707001F"), 2, Utf16(naam), {}});
    if (!cid.isEmpty())
        e.kinderen.push_back({QStringLiteral("__substg1.0_3712001F"), 2, Utf16(cid), {}});
    e.kinderen.push_back({QStringLiteral("__substg1.0_37010102"), 2, data, {}});
    return e;
}

QByteArray Mail(std::vector<CfElement> bijlagen)
{
    bijlagen.insert(bijlagen.begin(), CfElement{QStringLiteral("__substg1.0_0037001F"), 2, Utf16(QStringLiteral("Factuur")), {}});
    return SchrijfCf(bijlagen);
}

QStringList Namen(const QStringList& paden)
{
    QStringList r;
    for (const QString& p : paden)
        r << QFileInfo(p).fileName();
    return r;
}

TEST(Mail, AttachmentsSavedInlinePicturesSkipped)
{
    QTemporaryDir map;
    QString melding;
    const QByteArray pdf(4000, 'p'); // a chain of many mini blocks
    const auto paden = BijlagenUitMail(Mail({Bijlage(0, QStringLiteral("factuur.pdf"), pdf),
                                             Bijlage(1, QStringLiteral("logo.png"), "png", QStringLiteral("logo@x")),
                                             Bijlage(2, QStringLiteral("factuur.pdf"), "tweede"),
                                             Bijlage(3, QStringLiteral("a?b*.pdf"), "")}),
                                       map.path(), melding);
    EXPECT_EQ(Namen(paden), (QStringList{QStringLiteral("factuur.pdf"), QStringLiteral("factuur (2).pdf"),
                                         QStringLiteral("a_b_.pdf")}));
    QFile f(paden[0]);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), pdf);
    EXPECT_EQ(QFileInfo(paden[2]).size(), 0);
    EXPECT_TRUE(melding.isEmpty());
}

TEST(Mail, MessagesWhenNothingSaved)
{
    QTemporaryDir map;
    QString melding;
    EXPECT_TRUE(BijlagenUitMail(Mail({}), map.path(), melding).isEmpty());
    EXPECT_EQ(melding, QStringLiteral("\r\n- In de mail zit geen bijlage."));
    melding.clear();
    EXPECT_TRUE(BijlagenUitMail(Mail({Bijlage(0, QStringLiteral("logo.PNG"), "x", QStringLiteral("cid"))}), map.path(), melding).isEmpty());
    EXPECT_TRUE(melding.startsWith(QStringLiteral("\r\n- De mail heeft alleen plaatjes in de tekst")));
    EXPECT_THROW(BijlagenUitMail(QByteArray("geen mail"), map.path(), melding), std::exception);
    QByteArray kapot = Mail({Bijlage(0, QStringLiteral("f.pdf"), "x")});
    kapot.truncate(1100);
    EXPECT_THROW(BijlagenUitMail(kapot, map.path(), melding), std::exception);
}

TEST(Mail, SafeNames)
{
    EXPECT_EQ(VeiligeBestandsnaam(QStringLiteral("C:\\map\\x.pdf")), QStringLiteral("x.pdf"));
    EXPECT_EQ(VeiligeBestandsnaam(QStringLiteral("../../etc/passwd")), QStringLiteral("passwd"));
    EXPECT_EQ(VeiligeBestandsnaam(QStringLiteral("a*b|c\"d\x01")), QStringLiteral("a_b_c_d_"));
    EXPECT_EQ(VeiligeBestandsnaam(QStringLiteral("a:b?.pdf")), QStringLiteral("b_.pdf"));
    EXPECT_EQ(VeiligeBestandsnaam(QStringLiteral("..")), QStringLiteral("bijlage"));
    EXPECT_EQ(VeiligeBestandsnaam(QStringLiteral(" ")), QStringLiteral("bijlage"));
    EXPECT_TRUE(QFileInfo(NieuweSleepMap()).fileName().contains(
        QRegularExpression(QStringLiteral("^Tolmaren-sleep-[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"))));
}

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
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&venster));
    }
    void TearDown() override
    {
        KvlBestandDropUit();
        KvlBestandDropWeg(a);
        KvlBestandDropWeg(b);
    }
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
    KvlBestandDropDoel(b, [](const QPoint& p) { return p.x() < 200 ? QStringLiteral("Factuur hier") : QString(); }, {});
    QString t;
    EXPECT_EQ(KvlBestandDropZoek(QPoint(150, 150), &t), b);
    EXPECT_EQ(t, QStringLiteral("Factuur hier"));
    EXPECT_EQ(KvlBestandDropZoek(QPoint(250, 150), &t), a);
    EXPECT_EQ(t, QStringLiteral("Loslaten"));
    EXPECT_EQ(KvlBestandDropZoek(QPoint(300, 50)), nullptr); // right edge of a is outside
    EXPECT_EQ(KvlBestandDropZoek(QPoint(299, 50)), a);
    b->hide();
    EXPECT_EQ(KvlBestandDropZoek(QPoint(150, 150)), a);
    b->show();
    // registering again replaces the callbacks
    KvlBestandDropDoel(b, {}, {});
    EXPECT_EQ(KvlBestandDropZoek(QPoint(250, 150), &t), b);
    delete b;
    b = nullptr;
    EXPECT_EQ(KvlBestandDropZoek(QPoint(150, 150)), a);
}

TEST_F(DropTest, HighlightOverTargetAfterWindowRegistered)
{
    KvlBestandDropDoel(a, [](const QPoint&) { return QStringLiteral("Sleep hier"); }, {});
    EXPECT_TRUE(KvlBestandDropBoven({}, QPoint(10, 10)));
    KvlBestandDropAan(&venster);
    EXPECT_TRUE(KvlBestandDropBoven({}, QPoint(10, 10)));
    QWidget* o = KvlBestandDropOplichter();
    ASSERT_NE(o, nullptr);
    EXPECT_TRUE(o->isVisible());
    EXPECT_EQ(o->geometry(), QRect(6, 6, 288, 188));
    EXPECT_EQ(o->findChild<QLabel*>()->text(), QStringLiteral("Sleep hier"));
    EXPECT_FALSE(KvlBestandDropBoven({}, QPoint(500, 350)));
    EXPECT_FALSE(o->isVisible());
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
    EXPECT_EQ(keer, 0) << "delivered after the drop has returned";
    QTest::qWait(10);
    EXPECT_EQ(keer, 1);
    EXPECT_TRUE(ontvangen.empty());
    const QString bol = QString(QChar(0x2022));
    EXPECT_EQ(melding, QStringLiteral("\r\n") + bol + QStringLiteral(" scans: een map (sleep de bestanden zelf)\r\n") + bol
                           + QStringLiteral(" brief.docx: bestandstype niet ondersteund (alleen pdf en foto's)"));
    KvlBestandDropLos({Maak(QStringLiteral("groot.pdf"), 16 * 1048576), Maak(QStringLiteral("foto.jpg"), 1048576)},
                      QPoint(10, 10));
    QTest::qWaitFor([&] { return keer == 2; }, 2000);
    ASSERT_EQ(ontvangen.size(), 1u);
    EXPECT_EQ(ontvangen[0].Naam, QStringLiteral("foto.jpg"));
    EXPECT_EQ(ontvangen[0].Mime, QStringLiteral("image/jpeg"));
    EXPECT_EQ(ontvangen[0].Bytes.size(), 1048576);
    EXPECT_EQ(melding, QStringLiteral("\r\n") + bol + QStringLiteral(" groot.pdf: groter dan 15 MB"));
    // nothing usable and no message: no call; outside every target: no call
    KvlBestandDropLos({map.path() + QStringLiteral("/bestaat-niet.pdf")}, QPoint(10, 10));
    KvlBestandDropLos({Maak(QStringLiteral("x.pdf"), 3)}, QPoint(590, 390));
    QTest::qWait(10);
    EXPECT_EQ(keer, 2);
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
    const QString msg = map.path() + QStringLiteral("/mail.MSG");
    {
        QFile f(msg);
        f.open(QIODevice::WriteOnly);
        f.write(Mail({Bijlage(0, QStringLiteral("factuur.pdf"), "pdf"), Bijlage(1, QStringLiteral("logo.png"), "x", QStringLiteral("c"))}));
    }
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(msg), QUrl::fromLocalFile(Maak(QStringLiteral("bon.png"), 4))});
    const QStringList voor = QDir(KvlPriveTempMap()).entryList({QStringLiteral("Tolmaren-sleep-*")}, QDir::Dirs);
    doel->Laat(&data, venster.mapToGlobal(QPoint(10, 10)));
    QTest::qWaitFor([&] { return !namen.isEmpty(); }, 2000);
    EXPECT_EQ(namen, (QStringList{QStringLiteral("factuur.pdf"), QStringLiteral("bon.png")}));
    EXPECT_TRUE(gezien.isEmpty());
    EXPECT_EQ(QDir(KvlPriveTempMap()).entryList({QStringLiteral("Tolmaren-sleep-*")}, QDir::Dirs), voor);
    EXPECT_TRUE(QFile::exists(msg));
    // a place where no target is: nothing
    namen.clear();
    doel->Laat(&data, venster.mapToGlobal(QPoint(590, 390)));
    QTest::qWait(20);
    EXPECT_TRUE(namen.isEmpty());
    QMimeData tekst;
    tekst.setText(QStringLiteral("geen bestand"));
    EXPECT_FALSE(BestandDropBruikbaar(&tekst));
}

} // namespace
