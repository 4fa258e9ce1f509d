// Geometry of the docking layout: edges in order, margins, padding, nesting.

#include "uKvlBouw.h"
#include "uKvlDock.h"

#include <QApplication>
#include <QScrollBar>
#include <gtest/gtest.h>

namespace {
QWidget* Kind(QWidget* ouder, KvlUitlijn u, QMargins m = {}, int b = -1, int h = -1)
{
    auto* w = new QWidget(ouder);
    KvlDock(w, u, m, b, h);
    return w;
}

void Schik(QWidget& w, int b, int h)
{
    w.resize(b, h);
    w.layout()->activate();
    QApplication::processEvents();
}
}

TEST(Dock, RandenInVolgordeEnDeRestVoorVullen)
{
    QWidget ouder;
    auto* boven = Kind(&ouder, KvlUitlijn::Boven, {}, -1, 40);
    auto* links = Kind(&ouder, KvlUitlijn::Links, {}, 100);
    auto* vullen = Kind(&ouder, KvlUitlijn::Vullen);
    auto* onder = Kind(&ouder, KvlUitlijn::Onder, {}, -1, 30);  // docked later, still before left
    auto* rechts = Kind(&ouder, KvlUitlijn::Rechts, {}, 50);
    Schik(ouder, 500, 400);
    EXPECT_EQ(boven->geometry(), QRect(0, 0, 500, 40));
    EXPECT_EQ(onder->geometry(), QRect(0, 370, 500, 30));
    EXPECT_EQ(links->geometry(), QRect(0, 40, 100, 330));
    EXPECT_EQ(rechts->geometry(), QRect(450, 40, 50, 330));
    EXPECT_EQ(vullen->geometry(), QRect(100, 40, 350, 330));
}

TEST(Dock, MargesEnOpvullingEnStapelingVanBoven)
{
    QWidget ouder;
    KvlZetOpvulling(&ouder, QMargins(10, 5, 10, 5));
    auto* a = Kind(&ouder, KvlUitlijn::Boven, QMargins(12, 4, 12, 4), -1, 20);
    auto* b = Kind(&ouder, KvlUitlijn::Boven, QMargins(0, 6, 0, 0), -1, 30);
    auto* c = Kind(&ouder, KvlUitlijn::Rechts, QMargins(4, 0, 8, 0), 16);
    Schik(ouder, 300, 200);
    EXPECT_EQ(a->geometry(), QRect(22, 9, 256, 20));
    EXPECT_EQ(b->geometry(), QRect(10, 39, 280, 30));
    EXPECT_EQ(c->geometry(), QRect(300 - 10 - 8 - 16, 69, 16, 200 - 5 - 69));
}

TEST(Dock, GeneststEnVerborgenKinderenTellenNiet)
{
    QWidget ouder;
    auto* paneel = Kind(&ouder, KvlUitlijn::Links, {}, 200);
    auto* kop = Kind(paneel, KvlUitlijn::Boven, {}, -1, 50);
    auto* lijst = Kind(paneel, KvlUitlijn::Vullen, QMargins(5, 5, 5, 5));
    auto* weg = Kind(&ouder, KvlUitlijn::Links, {}, 70);
    auto* rest = Kind(&ouder, KvlUitlijn::Vullen);
    ouder.show();
    weg->hide();
    Schik(ouder, 600, 300);
    EXPECT_EQ(paneel->geometry(), QRect(0, 0, 200, 300));
    EXPECT_EQ(kop->geometry(), QRect(0, 0, 200, 50));
    EXPECT_EQ(lijst->geometry(), QRect(5, 55, 190, 240));
    EXPECT_EQ(rest->geometry(), QRect(200, 0, 400, 300));
    weg->show();
    Schik(ouder, 600, 300);
    EXPECT_EQ(rest->geometry(), QRect(270, 0, 330, 300));
}

TEST(Dock, MiddenEnInhoud)
{
    QWidget ouder;
    KvlZetOpvulling(&ouder, QMargins(20, 20, 20, 20));
    auto* dek = Kind(&ouder, KvlUitlijn::Inhoud);
    auto* kaart = Kind(&ouder, KvlUitlijn::Midden, {}, 100, 60);
    Schik(ouder, 400, 300);
    EXPECT_EQ(dek->geometry(), QRect(0, 0, 400, 300));
    EXPECT_EQ(kaart->geometry(), QRect(150, 120, 100, 60));
}

TEST(Dock, NaarAchterZetEenKindOnderDeAnderen)
{
    QWidget ouder;
    auto* a = Kind(&ouder, KvlUitlijn::Boven, {}, -1, 10);
    auto* b = Kind(&ouder, KvlUitlijn::Boven, {}, -1, 10);
    KvlAchteraan(a);
    Schik(ouder, 100, 100);
    EXPECT_EQ(b->y(), 0);
    EXPECT_EQ(a->y(), 10);
}

TEST(Dock, ScrollVakGroeitMetZijnInhoud)
{
    QWidget ouder;
    auto* s = new TKvlScroll(&ouder);
    KvlDock(s, KvlUitlijn::Vullen);
    for (int i = 0; i < 10; ++i)
        Kind(s->Inhoud(), KvlUitlijn::Boven, QMargins(0, 5, 0, 5), -1, 40);
    ouder.resize(300, 200);
    ouder.show();
    QApplication::processEvents();
    EXPECT_EQ(s->Inhoud()->height(), 500);
    EXPECT_GT(s->verticalScrollBar()->maximum(), 0);
}
