// The program's print module: Qt's PDF and print libraries are loaded when
// a document is first shown, not at start, and a missing module leaves the
// program running: documents then show the message for unknown kinds and
// printing says why it cannot.

#include "TestOmgeving.h"
#include "uKvlDruk.h"
#include "uKvlPdf.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

bool Geladen(const char* bibliotheek)
{
    QFile kaart(QStringLiteral("/proc/self/maps"));
    return kaart.open(QIODevice::ReadOnly) && kaart.readAll().contains(bibliotheek);
}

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

void KlikOp(TKvlLabel* link)
{
    QWidget* doel = link->childAt(link->width() / 2, link->height() / 2);
    ASSERT_NE(doel, nullptr);
    QTest::mouseClick(doel, Qt::LeftButton, {}, QPoint(5, 5));
}

class DrukModule : public ::testing::Test {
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
    void TearDown() override
    {
        KvlZetDialoogHaak(vorigD);
        ZetKvlDrukMaker({});
    }
    QWidget vorm;
    QStringList meldingen;
    KvlDialoogHaak vorigD;
};

// First, while nothing has loaded the libraries yet.
TEST_F(DrukModule, LaadtPdfEnAfdrukkenPasBijHetEersteDocument)
{
    ZetKvlDrukModule(QStringLiteral(KRAVELIN_DRUKMODULE));
    EXPECT_FALSE(Geladen("libQt6Pdf")) << "setting the module loads nothing";
    EXPECT_FALSE(Geladen("libQt6PrintSupport"));

    auto* pdf = ToonPdfBytes(&vorm, Pdf(), QStringLiteral("Factuur 1"));
    ASSERT_NE(pdf, nullptr);
    EXPECT_TRUE(Geladen("libQt6Pdf"));
    EXPECT_TRUE(Geladen("libQt6PrintSupport"));
    EXPECT_EQ(pdf->Weergave(), TKvlPdfVenster::Soort::Pdf);
    ASSERT_NE(pdf->FInhoud, nullptr);
    EXPECT_STREQ(pdf->FInhoud->metaObject()->className(), "QPdfView");

    // Printing reaches the dialog through the module; cancelled, nothing more.
    int dialogen = 0;
    const KvlPrintHaak vorig = KvlZetPrintHaak([&](QPrinter&) {
        ++dialogen;
        return false;
    });
    KlikOp(pdf->FAfdrukken);
    KvlZetPrintHaak(vorig);
    EXPECT_EQ(dialogen, 1);
    EXPECT_TRUE(meldingen.isEmpty()) << meldingen.join(u'|').toStdString();
}

struct TOntbreekGeval {
    const char* naam;
    bool metModule; // false: no module was set at all
    const char* reden;
};

class ZonderDrukModule : public DrukModule, public ::testing::WithParamInterface<TOntbreekGeval> {};

TEST_P(ZonderDrukModule, DocumentenBlijvenTeOpenenEnAfdrukkenZegtWaarom)
{
    QTemporaryDir map;
    ASSERT_TRUE(map.isValid());
    if (GetParam().metModule)
        ZetKvlDrukModule(map.path() + QStringLiteral("/kravelin-druk.so"));
    else
        ZetKvlDrukMaker({});
    const QString nietBeschikbaar = QStringLiteral("Afdrukken is niet beschikbaar: ") + QString::fromUtf8(GetParam().reden);

    // A PDF gets the page for kinds not shown here, with the desktop's program.
    auto* pdf = ToonPdfBytes(&vorm, Pdf(), QStringLiteral("Factuur 1"));
    ASSERT_NE(pdf, nullptr);
    EXPECT_EQ(pdf->Weergave(), TKvlPdfVenster::Soort::Anders);
    EXPECT_FALSE(pdf->FAfdrukken->isVisibleTo(pdf));
    ASSERT_NE(pdf->findChild<QPushButton*>(), nullptr);
    EXPECT_EQ(pdf->findChild<QPushButton*>()->text(), QStringLiteral("Openen met standaardprogramma"));

    // A picture is still shown; printing it says why it cannot.
    auto* png = ToonBestandBytes(&vorm, Png(), QStringLiteral("foto.png"), QStringLiteral("Foto"));
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(png->Weergave(), TKvlPdfVenster::Soort::Beeld);
    KlikOp(png->FAfdrukken);
    EXPECT_EQ(meldingen, QStringList{nietBeschikbaar});

    // A job from elsewhere (the agenda's) likewise, and no printers at all.
    meldingen.clear();
    TKvlDrukOpdracht opdracht;
    bool getekend = false;
    opdracht.Teken = [&](QPainter&, const QRectF&) { getekend = true; };
    EXPECT_EQ(KvlDrukAf(&vorm, opdracht), TKvlDrukUitslag::Mislukt);
    EXPECT_FALSE(getekend);
    EXPECT_EQ(meldingen, QStringList{nietBeschikbaar});
    EXPECT_TRUE(KvlPrinterNamen().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Modules, ZonderDrukModule,
    ::testing::Values(TOntbreekGeval{"ontbreekt", true, "de afdrukmodule ontbreekt of kan niet worden geladen."},
                      TOntbreekGeval{"nietGezet", false, "dit programma heeft geen afdrukmodule."}),
    [](const auto& info) { return std::string(info.param.naam); });

} // namespace

// Its own main: the widget tests' main builds the module's code in, and
// this program must not link Qt's PDF and print libraries.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QTemporaryDir thuis;
    ZetTestOmgeving(thuis.path());
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
