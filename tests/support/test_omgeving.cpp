#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

TEST(WidgetOmgeving, OffscreenMetKlikkenEnToetsen)
{
    EXPECT_EQ(QGuiApplication::platformName(), QStringLiteral("offscreen"));
    QWidget venster;
    auto* laag = new QVBoxLayout(&venster);
    auto* veld = new QLineEdit(&venster);
    auto* knop = new QPushButton(QStringLiteral("Opslaan"), &venster);
    laag->addWidget(veld);
    laag->addWidget(knop);
    venster.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&venster));

    QSignalSpy geklikt(knop, &QPushButton::clicked);
    QTest::mouseClick(knop, Qt::LeftButton);
    EXPECT_EQ(geklikt.count(), 1);

    veld->setFocus();
    QTest::keyClicks(veld, QStringLiteral("Jansen"));
    // Characters outside ASCII arrive as key events that carry the text.
    QKeyEvent e(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("\u00EB"));
    QApplication::sendEvent(veld, &e);
    EXPECT_EQ(veld->text(), QStringLiteral("Jansen\u00EB"));
    EXPECT_FALSE(venster.grab().isNull());
}
