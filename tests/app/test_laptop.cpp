// The program on a laptop's 1400 x 860 screen at 125 % (1120 x 688 to the
// program) against the sample practice: on the screens where a user saw
// fields cut, every field and label lies whole inside what holds it, and
// frames show all their edges. Its own program: the screen is set before
// the application object exists.

#include "HeelProgramma.h"
#include "LaptopTestMain.h"
#include "ZichtGeheel.h"
#include "uFmxAgenda.h"
#include "uFmxKlantKaart.h"
#include "uFmxKlanten.h"
#include "uFmxVoetenkaart.h"
#include "uFmxZijmenu.h"
#include "uIosDossier.h"
#include "uKvlBouw.h"
#include "uKvlDock.h"
#include "uKvlVeld.h"
#include "uKvlVenster.h"

#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <gmock/gmock.h>

namespace {

// The darkest of the screen's pixels that the widget's one logical pixel
// at (x, y) covers.
int Donkerst(const QImage& beeld, int x, int y)
{
    const qreal s = beeld.devicePixelRatio();
    int uit = 255;
    for (int py = int(std::floor(y * s)); py < int(std::ceil((y + 1) * s)); ++py)
        for (int px = int(std::floor(x * s)); px < int(std::ceil((x + 1) * s)); ++px)
            uit = std::min(uit, qGray(beeld.pixel(px, py)));
    return uit;
}

// Qt draws a frame's edges on whole pixels; at 125 % some of them fall
// between the screen's pixels. At each of eight places a memo shows all four.
TEST(LaptopRand, EenMemoToontZijnVierRandenOpElkePlek)
{
    QWidget vlak;
    vlak.resize(420, 820);
    std::vector<QPlainTextEdit*> memos;
    for (int i = 0; i < 8; ++i) {
        auto* m = new QPlainTextEdit(&vlak);
        m->setGeometry(10 + i, 10 + 99 * i, 300, 96 + i % 2);
        memos.push_back(m);
    }
    vlak.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&vlak));
    const QImage beeld = vlak.grab().toImage();
    ASSERT_EQ(beeld.devicePixelRatio(), 1.25);
    // The frame's grey is far darker than the window (239) and the field (255).
    for (const QPlainTextEdit* m : memos) {
        const QRect r = m->geometry();
        SCOPED_TRACE(QStringLiteral("memo at %1,%2").arg(r.x()).arg(r.y()).toStdString());
        EXPECT_LT(Donkerst(beeld, r.left(), r.center().y()), 225) << "left";
        EXPECT_LT(Donkerst(beeld, r.right(), r.center().y()), 225) << "right";
        EXPECT_LT(Donkerst(beeld, r.center().x(), r.top()), 225) << "top";
        EXPECT_LT(Donkerst(beeld, r.center().x(), r.bottom()), 225) << "bottom";
    }
}

class Laptop : public THeelProgramma<::testing::Test> {
protected:
    void SetUp() override
    {
        // "Nee" to every question: a new risk inventory starts empty.
        Start([](const KvlDialoog&) { return KvlDialoogAntwoord{}; }, QSize(1120, 688));
    }
    // Grietje Bakker's card beside the list, where it is narrowest.
    TFmxKlantKaart* Kaart()
    {
        venster->Menu()->Kies(QStringLiteral("klanten"));
        auto* klanten = qobject_cast<TFmxKlanten*>(venster->Huidig()->Obj);
        EXPECT_TRUE(klanten);
        if (!klanten)
            return nullptr;
        klanten->OpenKlant(102);
        EXPECT_TRUE(KvlWachtTot([&] { return klanten->Kaart() && klanten->Kaart()->KlantId() == 102; }));
        QApplication::processEvents();
        return klanten->Kaart();
    }
    QWidget* KaartVlak() const { return venster->findChild<QWidget*>(QStringLiteral("klantkaart")); }
    static void Klik(QWidget* w)
    {
        QTest::mouseClick(w, Qt::LeftButton);
        QApplication::processEvents();
    }
};

TEST_F(Laptop, DeKlantkaartSnijdtNietsAf)
{
    TFmxKlantKaart* kaart = Kaart();
    ASSERT_TRUE(kaart);
    ASSERT_LT(KaartVlak()->width(), 600) << "the card beside the list";
    EXPECT_EQ(kaart->FKopNaam->text(), QStringLiteral("Grietje Bakker"));
    EXPECT_FALSE(kaart->FKopNaam->Afgekapt());
    EXPECT_FALSE(kaart->FKopSub->Afgekapt()) << kaart->FKopSub->text().toStdString();
    // The form wraps its fields: nothing behind a sideways scroll bar.
    EXPECT_FALSE(kaart->FScroll->horizontalScrollBar()->isVisible());
    static const char* const tabs[] = {"Gegevens", "Behandelingen", "Anamnese", "Dossier", "Voetenkaart", "Foto's"};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(tabs[i]);
        Klik(kaart->FTabs->Knoppen()[size_t(i)]);
        ASSERT_TRUE(kaart->FPaginas[size_t(i)]->isVisible());
        EXPECT_EQ(Afgesneden(KaartVlak()).join(u'\n').toStdString(), "");
    }
    // The feet keep their captions whole.
    TFmxVoetenkaart* vk = kaart->FVoetenkaart;
    QStringList onderschriften;
    for (const auto& o : vk->Onderschriften(vk->FVoeten->width(), vk->FVoeten->height()))
        onderschriften << o.Tekst;
    EXPECT_EQ(onderschriften, (QStringList{QStringLiteral("Rechtervoet"), QStringLiteral("Linkervoet"), QStringLiteral("Rechtervoet"),
                                           QStringLiteral("Linkervoet")}));
}

TEST_F(Laptop, DeDagregelVanDeAgendaToontElkeDagHeel)
{
    venster->Menu()->Kies(QStringLiteral("agenda"));
    auto* agenda = qobject_cast<TFmxAgenda*>(venster->Huidig()->Obj);
    ASSERT_TRUE(agenda);
    TKvlLabel* regel = agenda->DagInfoRegel();
    // Wednesday's travel comes in after the appointments.
    ASSERT_TRUE(KvlWachtTot([&] { return regel->isVisible() && regel->text().contains(QStringLiteral(" km")); }));
    // The work week's five days, on as many lines as the width needs, the
    // label as high as they are once the screen has laid it out.
    EXPECT_TRUE(KvlWachtTot([&] { return zicht::TekstHeel(regel); })) << regel->height();
    const QStringList regels = regel->text().split(u'\n');
    EXPECT_GT(regels.size(), 1) << regel->text().toStdString();
    EXPECT_EQ(regel->text().count(QStringLiteral("% bezet")), 5) << regel->text().toStdString();
    EXPECT_FALSE(regel->Afgekapt());
    EXPECT_TRUE(regel->parentWidget()->rect().contains(regel->geometry()));
    // A line breaks between two days, never at a separator.
    for (const QString& r : regels)
        EXPECT_TRUE(r.startsWith(QStringLiteral("ma ")) || r.startsWith(QStringLiteral("di ")) ||
                    r.startsWith(QStringLiteral("wo ")) || r.startsWith(QStringLiteral("do ")) ||
                    r.startsWith(QStringLiteral("vr ")))
            << r.toStdString();
    for (const QString& r : regels)
        EXPECT_TRUE(r.endsWith(QStringLiteral("bezet")) || r.endsWith(QStringLiteral("km*")) || r.endsWith(QStringLiteral("km")))
            << r.toStdString();
}

// What of w a user sees: its rectangle in the window, clipped by all around it.
QRect Zichtbaar(const QWidget* w)
{
    QRect vak(w->mapTo(w->window(), QPoint()), w->size());
    for (const QWidget* a = w->parentWidget(); a && a != w->window(); a = a->parentWidget())
        vak &= QRect(a->mapTo(a->window(), QPoint()), a->size());
    return vak;
}

// The floating "?" lies over none of a tab's buttons (a list or form that
// scrolls may pass under it).
TEST_F(Laptop, DeVraagknopLigtOverGeenKnopVanDeKaart)
{
    TFmxKlantKaart* kaart = Kaart();
    ASSERT_TRUE(kaart);
    const QRect hoek = KvlVrijeHoek(KaartVlak()->window());
    ASSERT_FALSE(hoek.isEmpty()) << "the help button is shown";
    static const char* const tabs[] = {"Gegevens", "Behandelingen", "Anamnese", "Dossier", "Voetenkaart", "Foto's"};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(tabs[i]);
        Klik(kaart->FTabs->Knoppen()[size_t(i)]);
        QStringList onder;
        for (const QWidget* w : kaart->FPaginas[size_t(i)]->findChildren<QWidget*>()) {
            const bool knop = qobject_cast<const QAbstractButton*>(w) || qobject_cast<const TKvlKnopVlak*>(w) ||
                              qobject_cast<const TKvlKnopVlak*>(w->parentWidget());
            if (!w->isVisible() || !knop || zicht::InEenVeld(w, kaart->FPaginas[size_t(i)]))
                continue;
            if (Zichtbaar(w).intersects(hoek))
                onder << zicht::Naam(w);
        }
        EXPECT_EQ(onder.join(u'\n').toStdString(), "");
    }
}

// A new risk inventory, page by page: memos whole, headings clear of them.
TEST_F(Laptop, HetRiabLegtNietsOverElkaar)
{
    TFmxKlantKaart* kaart = Kaart();
    ASSERT_TRUE(kaart);
    Klik(kaart->FKnopRiab);
    TIosRiab* riab = kaart->Riab();
    ASSERT_TRUE(riab);
    for (QPushButton* k : riab->Scherm()->AlleKnoppen())
        if (k->text() == QStringLiteral("+ Nieuw RIAB"))
            Klik(k);
    ASSERT_TRUE(KvlWachtTot([&] { return riab->HeeftForm() && riab->Kiezer(); }));
    int memos = 0;
    for (int i = 0; i < riab->Paginas().size(); ++i) {
        const TKvlScroll* oud = riab->Scherm()->Scroll();
        riab->Kiezer()->setCurrentIndex(i);
        // The page is built anew once the choice is handled.
        ASSERT_TRUE(KvlWachtTot([&] { return i == 0 || riab->Scherm()->Scroll() != oud; }));
        QWidget* inhoud = riab->Scherm()->Scroll()->Inhoud();
        ASSERT_TRUE(KvlWachtTot([&] { return inhoud->height() >= inhoud->childrenRect().bottom(); }));
        SCOPED_TRACE(riab->Pagina().toStdString());
        memos += int(riab->Scherm()->Scroll()->Inhoud()->findChildren<QPlainTextEdit*>().size());
        EXPECT_EQ(Afgesneden(riab->Scherm()->Scroll()).join(u'\n').toStdString(), "");
    }
    EXPECT_GT(memos, 0);
}

// A new purchase invoice's dialog: "Nog geen regels." shows whole.
TEST_F(Laptop, DeInkoopfactuurToontNogGeenRegelsHeel)
{
    venster->Menu()->Kies(QStringLiteral("inkoop"));
    QApplication::processEvents();
    QPushButton* nieuw = nullptr;
    for (QPushButton* k : venster->findChildren<QPushButton*>())
        if (k->isVisible() && k->text() == QStringLiteral("Nieuwe factuur"))
            nieuw = k;
    ASSERT_TRUE(nieuw);
    Klik(nieuw);
    TKvlVenster* dialoog = nullptr;
    ASSERT_TRUE(KvlWachtTot([&] {
        for (TKvlVenster* v : venster->findChildren<TKvlVenster*>())
            if (!v->Gesloten() && v->Kaart()->isVisible())
                dialoog = v;
        return dialoog != nullptr;
    }));
    QLabel* info = nullptr;
    for (QLabel* l : dialoog->Kaart()->findChildren<QLabel*>())
        if (l->text() == QStringLiteral("Nog geen regels."))
            info = l;
    ASSERT_TRUE(info);
    EXPECT_TRUE(info->isVisible());
    EXPECT_EQ(Afgesneden(dialoog->Kaart()).join(u'\n').toStdString(), "");
    // Seen without scrolling: the form fits its card, the lines giving way.
    QWidget* view = dialoog->Inhoud()->viewport();
    ASSERT_TRUE(KvlWachtTot([&] { return dialoog->Inhoud()->widget()->height() >= view->height(); }));
    EXPECT_FALSE(dialoog->Inhoud()->verticalScrollBar()->isVisible());
    const QRect vak(info->mapTo(view, QPoint()), info->size());
    EXPECT_TRUE(view->rect().contains(vak)) << vak.y() << "+" << vak.height() << " in " << view->height();
}

} // namespace

int main(int argc, char** argv)
{
    return LaptopTestMain(argc, argv);
}
