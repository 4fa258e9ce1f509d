/*
 * Checks how documents are named, shown, saved, printed and closed, and how a photo file is
 * picked. Pdf() and Png() build real content in memory; the show functions put such bytes in a
 * file of their own, which the overlay's links then save, print or delete. Hooks take the place of
 * the message, file, print and open dialogs. Setting one returns the previous hook, which has to
 * be put back because hooks outlive the test that set them. The overlay tests share a shown form
 * and a list of message texts, the photo tests the last question, delivery and error.
 */
#include "uKvlFoto.h"
#include "../support/Wachten.h"
#include "uKvlDrukSysteem.h"
#include "uKvlPdf.h"
#include "uKvlRapport.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPdfDocument>
#include <QPdfWriter>
#include <QPrinter>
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
    // Decoded as UTF-8, é is one character and so becomes one underscore.
    EXPECT_EQ(KvlDocumentNaam(QString::fromUtf8(GetParam().in)), QString::fromUtf8(GetParam().uit));
}

// A known extension is kept in lower case: jpeg stays, while abcdefg gives way to pdf. Only the
// last part of a path counts, and a name with nothing before the dot becomes document.
INSTANTIATE_TEST_SUITE_P(Namen, DocumentNaam,
                         ::testing::Values(NaamGeval{"Factuur 2026-001.PDF", "Factuur_2026-001.pdf"},
                                           NaamGeval{"foto.jpeg", "foto.jpeg"},
                                           NaamGeval{"x.abcdefg", "x.pdf"}, NaamGeval{"brief", "brief.pdf"},
                                           NaamGeval{"été.", "_t_.pdf"}, NaamGeval{".pdf", "document.pdf"},
                                           NaamGeval{"../../etc/passwd", "passwd.pdf"}));

QByteArray Pdf(int paginas = 1)
{
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    QPdfWriter w(&buf);
    QPainter p(&w);
    for (int i = 0; i < paginas; ++i) {
        // The writer starts with a page in place, so newPage() comes only before the later ones;
        // Pdf(3) calls it twice.
        if (i > 0)
            w.newPage();
        // A black band over the top third of the page.
        p.fillRect(QRect(0, 0, w.width(), w.height() / 3), Qt::black);
        p.drawText(100, w.height() / 2, QStringLiteral("Factuur"));
    }
    // Ending the painter writes the closing part of the PDF; without it b would be incomplete.
    p.end();
    return b;
}

QByteArray Png()
{
    QImage i(20, 10, QImage::Format_RGB32);
    // A new QImage holds undefined pixels until it is filled.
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
        // Messages are recorded and answered with yes, so no test waits at a dialog. The hook
        // refers to this fixture, so TearDown must put the old one back before the fixture goes.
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
    // The name says PDF but the bytes are not one: the overlay still opens, as a kind it cannot
    // show itself.
    auto* kapot = ToonBestandBytes(&vorm, QByteArray("geen pdf"), QStringLiteral("x.pdf"), QStringLiteral("X"));
    EXPECT_EQ(kapot->Weergave(), TKvlPdfVenster::Soort::Anders);
    QStringList geopend;
    // Takes the place of the desktop: the click is recorded and no program starts.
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
    // The answer rests on the name alone and ignores case. A name without an extension is refused,
    // just like an unknown one.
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
    // QPointer turns null when the overlay is deleted, which is how the test sees the deferred
    // deletion.
    QPointer<TKvlPdfVenster> o = ToonPdfBytes(&vorm, Pdf(), QStringLiteral("F"));
    const QString pad = o->Pad();
    EXPECT_TRUE(QFile::exists(pad));
    QWidget* doel = o->FSluiten->childAt(10, 10);
    ASSERT_NE(doel, nullptr);
    QTest::mouseClick(doel, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(o->parentWidget(), nullptr);
    // The overlay is detached but not yet deleted, so this call still reaches a live object and
    // must do nothing more.
    o->SluitTik(); // second click: nothing
    KvlWachtTot([&] { return o.isNull(); });
    EXPECT_TRUE(o.isNull());
    EXPECT_FALSE(QFile::exists(pad));
}

// A click in the middle of one of the bar's links.
void KlikOp(TKvlLabel* link)
{
    QWidget* doel = link->childAt(link->width() / 2, link->height() / 2);
    ASSERT_NE(doel, nullptr);
    QTest::mouseClick(doel, Qt::LeftButton, {}, QPoint(5, 5));
}

// A file that cannot be opened gives an empty array, the same as an empty file.
QByteArray Lees(const QString& pad)
{
    QFile f(pad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST_F(Overlay, SaveAsProposesTheNameAndWritesTheWholeFileOrNothing)
{
    QTemporaryDir map;
    const QByteArray bytes = Pdf();
    auto* o = ToonPdfBytes(&vorm, bytes, QStringLiteral("Factuur 2026-0704"));
    ASSERT_NE(o, nullptr);
    EXPECT_TRUE(o->FOpslaan->isVisibleTo(o));
    QList<KvlBestandVraag> vragen;
    QString antwoord = map.filePath(QStringLiteral("kopie.pdf"));
    // antwoord is captured by reference, so changing it between clicks changes what the dialog
    // returns; an empty path stands for cancel.
    auto vorig = KvlZetBestandHaak([&](const KvlBestandVraag& v) {
        vragen << v;
        return antwoord;
    });
    KlikOp(o->FOpslaan);
    ASSERT_EQ(vragen.size(), 1);
    EXPECT_TRUE(vragen[0].bewaren);
    EXPECT_EQ(vragen[0].voorstel, QStringLiteral("Factuur_2026-0704.pdf"));
    EXPECT_EQ(vragen[0].filter, QStringLiteral("PDF-bestand (*.pdf)"));
    EXPECT_EQ(Lees(antwoord), bytes);
    EXPECT_TRUE(meldingen.isEmpty()) << meldingen.join(u'|').toStdString();

    // Cancelled: nothing is written.
    antwoord.clear();
    KlikOp(o->FOpslaan);
    EXPECT_EQ(QDir(map.path()).entryList(QDir::Files), QStringList{QStringLiteral("kopie.pdf")});

    // A target that cannot be written: a message, no file.
    antwoord = map.filePath(QStringLiteral("bestaat-niet/kopie.pdf"));
    KlikOp(o->FOpslaan);
    ASSERT_EQ(meldingen.size(), 1);
    EXPECT_TRUE(meldingen[0].startsWith(QStringLiteral("Opslaan is niet gelukt: "))) << meldingen[0].toStdString();
    EXPECT_FALSE(QFile::exists(antwoord));

    // The shown file gone: an older copy stays as it was.
    antwoord = map.filePath(QStringLiteral("kopie.pdf"));
    QFile::remove(o->Pad());
    KlikOp(o->FOpslaan);
    // The count goes from 1 to 2, so a failed read is reported as well, and the target must not
    // have been emptied before that read failed.
    EXPECT_EQ(meldingen.size(), 2);
    EXPECT_EQ(Lees(antwoord), bytes);
    KvlZetBestandHaak(vorig);
}

TEST(Achtervoegsel, AddsTheKindUnlessTheNameEndsInIt)
{
    struct Geval { const char* pad; const char* soort; const char* uit; };
    // Only the last extension counts and case is ignored, so kopie.pdf.txt gets another .pdf and
    // Kopie.PDF is left as typed.
    const Geval gevallen[] = {
        {"/map/kopie", "pdf", "/map/kopie.pdf"},
        {"/map/kopie.pdf", "pdf", "/map/kopie.pdf"},
        {"/map/Kopie.PDF", "pdf", "/map/Kopie.PDF"},
        // a dot in the name is not the kind
        {"/map/rapport.v2", "pdf", "/map/rapport.v2.pdf"},
        {"/map.d/kopie", "pdf", "/map.d/kopie.pdf"},
        {"/map/kopie.pdf.txt", "pdf", "/map/kopie.pdf.txt.pdf"},
        {"/map/foto", "png", "/map/foto.png"},
    };
    for (const Geval& g : gevallen)
        EXPECT_EQ(KvlMetAchtervoegsel(QString::fromLatin1(g.pad), QString::fromLatin1(g.soort)),
                  QString::fromLatin1(g.uit))
            << g.pad;
}

TEST_F(Overlay, SaveAsAddsPdfToANameTypedWithoutIt)
{
    QTemporaryDir map;
    const QByteArray bytes = Pdf();
    auto* o = ToonPdfBytes(&vorm, bytes, QStringLiteral("Factuur 2026-0704"));
    ASSERT_NE(o, nullptr);
    const QString zonder = map.filePath(QStringLiteral("kopie"));
    const QString met = map.filePath(QStringLiteral("kopie.pdf"));
    auto vorig = KvlZetBestandHaak([&](const KvlBestandVraag&) { return zonder; });
    KlikOp(o->FOpslaan);
    EXPECT_EQ(QDir(map.path()).entryList(QDir::Files), QStringList{QStringLiteral("kopie.pdf")});
    EXPECT_EQ(Lees(met), bytes);
    EXPECT_TRUE(meldingen.isEmpty()) << meldingen.join(u'|').toStdString();

    // "kopie.pdf" now exists, but the dialog only saw "kopie": asked first.
    // No keeps the older copy; Yes replaces it.
    QFile oud(met);
    ASSERT_TRUE(oud.open(QIODevice::WriteOnly | QIODevice::Truncate));
    oud.write("oud");
    oud.close();
    // No comes first: it leaves "oud" in place, which the Yes round then has to replace.
    for (const bool ja : {false, true}) {
        meldingen.clear();
        auto vorigD2 = KvlZetDialoogHaak([&](const KvlDialoog& d) {
            meldingen << d.tekst;
            return KvlDialoogAntwoord{ja, {}};
        });
        KlikOp(o->FOpslaan);
        KvlZetDialoogHaak(vorigD2);
        EXPECT_EQ(meldingen, QStringList{QStringLiteral("kopie.pdf bestaat al. Wilt u het vervangen?")}) << ja;
        EXPECT_EQ(Lees(met), ja ? bytes : QByteArray("oud")) << ja;
        EXPECT_FALSE(QFile::exists(zonder));
    }
    KvlZetBestandHaak(vorig);
}

TEST_F(Overlay, PrintFailureSaysWhetherTheDocumentOrThePrinterFailed)
{
    QTemporaryDir map;
    struct Geval {
        bool documentKapot;
        const char* uitvoer;
        const char* melding;
    };
    // Each case breaks one side only: a damaged document with a writable target, then a good
    // document with a target in a folder that does not exist. Each message can thus be tied to its
    // own cause.
    const Geval gevallen[] = {
        {true, "afdruk.pdf", "Afdrukken is niet gelukt: het document kon niet worden gelezen."},
        {false, "bestaat-niet/afdruk.pdf", "Afdrukken is niet gelukt: de printer kon niet beginnen."},
    };
    for (const Geval& g : gevallen) {
        meldingen.clear();
        const QString uit = map.filePath(QString::fromLatin1(g.uitvoer));
        // Plays the print dialog: it sends the output to a PDF file, and returning true means go
        // on.
        auto vorig = KvlZetPrintHaak([&](QPrinter& printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(uit);
            return true;
        });
        auto* o = ToonPdfBytes(&vorm, Pdf(2), QStringLiteral("Factuur"));
        ASSERT_NE(o, nullptr);
        if (g.documentKapot) {
            // The shown file spoiled after it was opened.
            QFile f(o->Pad());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // f is closed at the end of this block, so the bytes are in the file before the click.
            f.write("geen pdf meer");
        }
        KlikOp(o->FAfdrukken);
        KvlZetPrintHaak(vorig);
        EXPECT_EQ(meldingen, QStringList{QString::fromUtf8(g.melding)});
        // In the first case the target could have been written, so this also shows that a failed
        // print leaves no file behind.
        EXPECT_FALSE(QFile::exists(uit)) << g.uitvoer;
    }
}

TEST_F(Overlay, PrintsEveryPageOnThePrinterTheDialogChose)
{
    QTemporaryDir map;
    const QString uit = map.filePath(QStringLiteral("afdruk.pdf"));
    int dialogen = 0;
    // Captured by reference: false is a cancelled dialog, true lets the same hook go on to print.
    bool doorgaan = false;
    auto vorig = KvlZetPrintHaak([&](QPrinter& printer) {
        ++dialogen;
        EXPECT_EQ(printer.printRange(), QPrinter::AllPages);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(uit);
        return doorgaan;
    });
    auto* o = ToonPdfBytes(&vorm, Pdf(3), QStringLiteral("Factuur 3"));
    ASSERT_NE(o, nullptr);
    ASSERT_TRUE(o->FAfdrukken->isVisibleTo(o));
    KlikOp(o->FAfdrukken);
    EXPECT_EQ(dialogen, 1);
    EXPECT_FALSE(QFile::exists(uit)) << "cancelled: nothing printed";

    doorgaan = true;
    KlikOp(o->FAfdrukken);
    EXPECT_EQ(dialogen, 2);
    {
        // The block closes the file before the picture is printed over it below.
        QPdfDocument afdruk;
        afdruk.load(uit);
        ASSERT_EQ(afdruk.status(), QPdfDocument::Status::Ready);
        EXPECT_EQ(afdruk.pageCount(), 3);
        // The black band at the top of each page came through; the page's
        // lower part stayed blank (white or not drawn on).
        for (int i = 0; i < afdruk.pageCount(); ++i) {
            // 200 x 283 has the shape of an A4 page. The band covers the top third, up to about y
            // 94, so y 50 lies in it, and y 250 is well below the text at half height.
            const QImage pagina = afdruk.render(i, QSize(200, 283));
            const QRgb band = pagina.pixel(100, 50);
            const QRgb leeg = pagina.pixel(100, 250);
            EXPECT_TRUE(qAlpha(band) == 255 && qGray(band) < 60) << "page " << i;
            EXPECT_TRUE(qAlpha(leeg) < 10 || qGray(leeg) > 200) << "page " << i;
        }
    }

    // A picture prints as one page; a kind not shown here offers no printing.
    auto* png = ToonBestandBytes(&vorm, Png(), QStringLiteral("foto.png"), QStringLiteral("Foto"));
    // doorgaan is still true and the output name the same, so one page instead of three proves
    // that this click printed anew.
    KlikOp(png->FAfdrukken);
    {
        QPdfDocument afdruk;
        afdruk.load(uit);
        EXPECT_EQ(afdruk.pageCount(), 1);
    }
    auto* kapot = ToonBestandBytes(&vorm, QByteArray("geen pdf"), QStringLiteral("x.pdf"), QStringLiteral("X"));
    EXPECT_FALSE(kapot->FAfdrukken->isVisibleTo(kapot));
    // Called directly, without the overlay's link, printing also reports false for content that is
    // no document.
    EXPECT_FALSE(KvlDrukDocumentAf(*std::make_unique<QPrinter>(), kapot->Pad()));
    EXPECT_TRUE(meldingen.isEmpty()) << meldingen.join(u'|').toStdString();
    KvlZetPrintHaak(vorig);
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
    // An unsupported kind gives an empty string, and so does a bare pdf, which without a dot is a
    // name and not an extension.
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
        // Resizing sets the length without writing a real picture or PDF, so these tests turn on
        // name and size only.
        f.resize(grootte);
        return pad;
    }
    void Kies(const QString& pad)
    {
        // The hook keeps the question for later checks and answers with pad; an empty pad is a
        // cancel.
        auto vorig = KvlZetBestandHaak([&](const KvlBestandVraag& v) {
            vraag = v;
            return pad;
        });
        // KvlKiesFoto reports a refused file by throwing. Catching it here keeps the text in fout
        // and lets the hook be restored below.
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
        // bytes must still be -1 when Kies is called, so only one successful choice fits in a
        // test.
        EXPECT_EQ(bytes, -1) << "not before the dialog's handler returned";
        QCoreApplication::processEvents(); // where the choice is delivered
    }
    QTemporaryDir map;
    KvlBestandVraag vraag;
    // -1 means nothing was delivered; 0 could be the size of a real file.
    qint64 bytes = -1;
    QString naam, mime, fout;
};

// The choice comes after the dialog's handler has returned: a form that
// went meanwhile gets nothing.
TEST_F(FotoKiezen, NothingIsDeliveredToAFormThatWent)
{
    const QString pad = Maak(QStringLiteral("scan.jpg"), 10);
    auto* vorm = new QWidget;
    auto vorig = KvlZetBestandHaak([&](const KvlBestandVraag&) { return pad; });
    // vorm is passed as the owner; deleting it before the events run must drop the waiting
    // delivery.
    KvlKiesFoto(vorm, true, [this](const QByteArray& b, const QString&, const QString&) { bytes = b.size(); });
    KvlZetBestandHaak(vorig);
    delete vorm;
    QCoreApplication::processEvents(); // where the choice would come
    EXPECT_EQ(bytes, -1);
}

TEST_F(FotoKiezen, AcceptsKindAndSizeUpToLimit)
{
    // A file of exactly the limit is accepted, and the upper case .PDF still maps to its type
    // while the name is passed on unchanged.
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
    // Kies sets fout only when something is thrown, so the old text must be cleared for the next
    // check to mean anything.
    fout.clear();
    Kies(Maak(QStringLiteral("a.gif"), 10));
    EXPECT_EQ(fout, QStringLiteral("Dit soort bestand wordt niet ondersteund. Kies een foto (JPG, PNG, HEIC) of een PDF."));
    EXPECT_EQ(bytes, -1);
    fout.clear();
    // A cancel is no error: it gives neither a message nor a delivery.
    Kies(QString());
    EXPECT_TRUE(fout.isEmpty());
    EXPECT_EQ(bytes, -1);
}

} // namespace
