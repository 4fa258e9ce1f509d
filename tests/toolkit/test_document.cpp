#include "uKvlFoto.h"
#include "uKvlPdf.h"
#include "uKvlRapport.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPdfWriter>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct NaamGeval {
    const char* in;
    const char* uit;
};
class DocumentNaam : public ::testing::TestWithParam<NaamGeval> {};

TEST_P(DocumentNaam, SafeNameAndExtension)
{
    EXPECT_EQ(KvlDocumentNaam(QString::fromUtf8(GetParam().in)), QString::fromUtf8(GetParam().uit));
}

INSTANTIATE_TEST_SUITE_P(Namen, DocumentNaam,
                         ::testing::Values(NaamGeval{"Factuur 2026-001.PDF", "Factuur_2026-001.pdf"},
                                           NaamGeval{"foto.jpeg", "foto.jpeg"},
                                           NaamGeval{"x.abcdefg", "x.pdf"}, NaamGeval{"brief", "brief.pdf"},
                                           NaamGeval{"été.", "_t_.pdf"}, NaamGeval{".pdf", "document.pdf"},
                                           NaamGeval{"../../etc/passwd", "passwd.pdf"}));

QByteArray Pdf()
{
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    QPdfWriter w(&buf);
    QPainter p(&w);
    p.drawText(100, 100, QStringLiteral("Factuur"));
    p.end();
    return b;
}

QByteArray Png()
{
    QImage i(20, 10, QImage::Format_RGB32);
    i.fill(Qt::red);
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    i.save(&buf, "PNG");
    return b;
}

class Overlay : public ::testing::Test {
protected:
    void SetUp() override
    {
        vorm.resize(600, 400);
        TKvlDock::Van(&vorm);
        vorm.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&vorm));
        vorigD = KvlZetDialoogHaak([this](const KvlDialoog& d) {
            meldingen << d.tekst;
            return KvlDialoogAntwoord{true, {}};
        });
    }
    void TearDown() override { KvlZetDialoogHaak(vorigD); }
    QWidget vorm;
    QStringList meldingen;
    KvlDialoogHaak vorigD;
};

TEST_F(Overlay, PdfImageAndOtherKinds)
{
    auto* pdf = ToonPdfBytes(&vorm, Pdf(), QStringLiteral("Factuur 1"));
    ASSERT_NE(pdf, nullptr);
    EXPECT_EQ(pdf->Weergave(), TKvlPdfVenster::Soort::Pdf);
    EXPECT_EQ(QFileInfo(pdf->Pad()).fileName(), QStringLiteral("Factuur_1.pdf"));
    EXPECT_EQ(pdf->FTitel->text(), QStringLiteral("Factuur 1"));
    EXPECT_EQ(pdf->geometry(), vorm.rect());
    auto* png = ToonBestandBytes(&vorm, Png(), QStringLiteral("foto.png"), QStringLiteral("Foto"));
    EXPECT_EQ(png->Weergave(), TKvlPdfVenster::Soort::Beeld);
    auto* kapot = ToonBestandBytes(&vorm, QByteArray("geen pdf"), QStringLiteral("x.pdf"), QStringLiteral("X"));
    EXPECT_EQ(kapot->Weergave(), TKvlPdfVenster::Soort::Anders);
    QStringList geopend;
    auto vorigO = KvlZetOpenHaak([&](const QString& u) {
        geopend << u;
        return true;
    });
    kapot->findChild<QPushButton*>()->click();
    KvlZetOpenHaak(vorigO);
    EXPECT_EQ(geopend.size(), 1);
    // same name twice: separate files
    auto* tweede = ToonPdfBytes(&vorm, Pdf(), QStringLiteral("Factuur 1"));
    EXPECT_NE(tweede->Pad(), pdf->Pad());
    EXPECT_TRUE(meldingen.isEmpty());
}

TEST_F(Overlay, KindsThatRunCodeAreNeverHandedToTheDesktop)
{
    struct Geval { const char* naam; bool mag; };
    const Geval gevallen[] = {{"brief.html", false}, {"Brief.HTM", false}, {"a.xhtml", false}, {"logo.svg", false},
                              {"x.js", false},       {"run.sh", false},    {"app.desktop", false}, {"setup.exe", false},
                              {"verslag.docx", true}, {"plan.pdf", true},  {"tabel.xlsx", true}, {"notitie.txt", true},
                              // only kinds known to be documents or pictures
                              {"instelling.reg", false}, {"oud.pif", false}, {"x.vbe", false}, {"macro.docm", false},
                              {"zonder-soort", false}, {"foto.JPG", true}, {"brief.odt", true}};
    for (const Geval& g : gevallen)
        EXPECT_EQ(KvlMagExternOpenen(QString::fromLatin1(g.naam)), g.mag) << g.naam;
    auto* html = ToonBestandBytes(&vorm, QByteArray("<script>alert(1)</script>"), QStringLiteral("brief.html"),
                                  QStringLiteral("Brief"));
    ASSERT_NE(html, nullptr);
    EXPECT_EQ(html->Weergave(), TKvlPdfVenster::Soort::Anders);
    EXPECT_EQ(html->findChild<QPushButton*>(), nullptr);
    auto* docx = ToonBestandBytes(&vorm, QByteArray("PK"), QStringLiteral("verslag.docx"), QStringLiteral("Verslag"));
    ASSERT_NE(docx->findChild<QPushButton*>(), nullptr);
    EXPECT_EQ(docx->findChild<QPushButton*>()->text(), QStringLiteral("Openen met standaardprogramma"));
}

TEST_F(Overlay, CloseDetachesThenDeletesFile)
{
    QPointer<TKvlPdfVenster> o = ToonPdfBytes(&vorm, Pdf(), QStringLiteral("F"));
    const QString pad = o->Pad();
    EXPECT_TRUE(QFile::exists(pad));
    QWidget* doel = o->FSluiten->childAt(10, 10);
    ASSERT_NE(doel, nullptr);
    QTest::mouseClick(doel, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(o->parentWidget(), nullptr);
    o->SluitTik(); // second click: nothing
    QTest::qWait(20);
    EXPECT_TRUE(o.isNull());
    EXPECT_FALSE(QFile::exists(pad));
}

TEST_F(Overlay, NoBytesGivesMessage)
{
    EXPECT_EQ(ToonPdfBytes(&vorm, {}, QStringLiteral("F")), nullptr);
    EXPECT_EQ(meldingen, QStringList{QStringLiteral("Er is geen bestand ontvangen.")});
}

TEST(Foto, MimeTypes)
{
    EXPECT_EQ(KvlMimeType(QStringLiteral("a.HEIF")), QStringLiteral("image/heic"));
    EXPECT_EQ(KvlMimeType(QStringLiteral("a.Jpg")), QStringLiteral("image/jpeg"));
    EXPECT_EQ(KvlMimeType(QStringLiteral("a.webp")), QStringLiteral("image/webp"));
    EXPECT_EQ(KvlMimeType(QStringLiteral("a.pdf")), QStringLiteral("application/pdf"));
    EXPECT_EQ(KvlMimeType(QStringLiteral("a.gif")), QString());
    EXPECT_EQ(KvlMimeType(QStringLiteral("pdf")), QString());
    EXPECT_FALSE(KvlKanCamera());
}

class FotoKiezen : public ::testing::Test {
protected:
    QString Maak(const QString& naam, qint64 grootte)
    {
        const QString pad = map.path() + QLatin1Char('/') + naam;
        QFile f(pad);
        f.open(QIODevice::WriteOnly);
        f.resize(grootte);
        return pad;
    }
    void Kies(const QString& pad)
    {
        auto vorig = KvlZetBestandHaak([&](const KvlBestandVraag& v) {
            vraag = v;
            return pad;
        });
        try {
            KvlKiesFoto(nullptr, true, [this](const QByteArray& b, const QString& n, const QString& m) {
                bytes = b.size();
                naam = n;
                mime = m;
            });
        } catch (const std::exception& e) {
            fout = QString::fromUtf8(e.what());
        }
        KvlZetBestandHaak(vorig);
        EXPECT_EQ(bytes, -1) << "not before the dialog's handler returned";
        QTest::qWait(10);
    }
    QTemporaryDir map;
    KvlBestandVraag vraag;
    qint64 bytes = -1;
    QString naam, mime, fout;
};

TEST_F(FotoKiezen, AcceptsKindAndSizeUpToLimit)
{
    Kies(Maak(QStringLiteral("scan.PDF"), KvlMaxFotoGrootte));
    EXPECT_EQ(vraag.titel, QStringLiteral("Kies een foto of PDF"));
    EXPECT_EQ(bytes, KvlMaxFotoGrootte);
    EXPECT_EQ(naam, QStringLiteral("scan.PDF"));
    EXPECT_EQ(mime, QStringLiteral("application/pdf"));
    EXPECT_TRUE(fout.isEmpty());
}

TEST_F(FotoKiezen, RefusesTooLargeWrongKindAndCancel)
{
    Kies(Maak(QStringLiteral("groot.pdf"), KvlMaxFotoGrootte + 1));
    EXPECT_EQ(fout, QStringLiteral("Het bestand is groter dan 15 MB."));
    EXPECT_EQ(bytes, -1);
    fout.clear();
    Kies(Maak(QStringLiteral("a.gif"), 10));
    EXPECT_EQ(fout, QStringLiteral("Dit soort bestand wordt niet ondersteund. Kies een foto (JPG, PNG, HEIC) of een PDF."));
    EXPECT_EQ(bytes, -1);
    fout.clear();
    Kies(QString());
    EXPECT_TRUE(fout.isEmpty());
    EXPECT_EQ(bytes, -1);
}

} // namespace
