// At every place of the walk, the keyboard and assistive technology: each
// control that takes the focus has a name a screen reader says as a word; a
// dialog or sheet opens with the focus inside it, on a field when it has
// one, and Esc closes it without a write reaching the server.

#include "Rondgang.h"
#include "Toegang.h"
#include "uFrmMainFmx.h"
#include "uKvlBouw.h"
#include "uKvlGrid.h"

#include <QAbstractButton>
#include <QCalendarWidget>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTextEdit>
#include <set>
#include <QCheckBox>
#include <QRadioButton>
#include <QApplication>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>
#include <iostream>

namespace {

// A button acts; a tick box, an option or a field holds what the user fills in.
bool IsKnop(const QWidget* w)
{
    if (qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w))
        return false;
    if (auto* v = qobject_cast<const TKvlVlak*>(w); v && !qobject_cast<const TKvlKnopVlak*>(w))
        return v->OpKlik && v->Rol() == int(QAccessible::Button);
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const TKvlKnopVlak*>(w);
}

QString Beschrijf(QWidget* w)
{
    QString tekst;
    if (auto* k = qobject_cast<QAbstractButton*>(w))
        tekst = k->text();
    else if (auto* v = qobject_cast<TKvlKnopVlak*>(w))
        tekst = v->Tekst();
    return QStringLiteral("%1%2%3")
        .arg(QString::fromLatin1(w->metaObject()->className()),
             w->objectName().isEmpty() ? QString() : QStringLiteral(" ") + w->objectName(),
             tekst.isEmpty() ? QString() : QStringLiteral(" \"") + tekst + u'"');
}

// What a press does something with: a button, a tick box, an option, a
// drawn surface that acts on a click. The small buttons inside a field or a
// tab bar are the field's.
bool IsDrukbaar(QWidget* w)
{
    const QWidget* ouder = w->parentWidget();
    if (qobject_cast<const QLineEdit*>(ouder) || qobject_cast<const QTabBar*>(ouder) ||
        qobject_cast<const QAbstractSpinBox*>(ouder) || qobject_cast<const QComboBox*>(ouder))
        return false;
    for (const QWidget* p = ouder; p; p = p->parentWidget())
        if (qobject_cast<const QCalendarWidget*>(p) || qobject_cast<const TKvlGrid*>(p))
            return false;
    if (auto* v = qobject_cast<TKvlVlak*>(w))
        return v->OpKlik && v->Bedienbaar() && !qobject_cast<TKvlDimLaag*>(w) && !qobject_cast<TKvlBlad*>(w);
    return qobject_cast<QAbstractButton*>(w);
}

// The buttons of the place that Tab, from its first stop on round the
// window, does not reach. A text box that keeps its Tab is left by Ctrl+Tab.
QStringList NietMetTab(QWidget* wortel)
{
    QStringList uit;
    const std::vector<QWidget*> stops = RondgangControls(wortel, [](QWidget* w) { return IsTabStop(w); });
    if (stops.empty())
        return uit;
    std::set<QWidget*> bereikt;
    const int ronde = 2 * int(wortel->window()->findChildren<QWidget*>().size()) + 2;
    stops.front()->setFocus(Qt::TabFocusReason);
    QWidget* vorige = nullptr;
    int blijft = 0;
    for (int i = 0; i < ronde; ++i) {
        QWidget* nu = QApplication::focusWidget();
        if (!nu || (nu == stops.front() && i > 0 && (nu != vorige || stops.size() == 1)))
            break; // round
        // A date's Tab walks its day, month and year first.
        blijft = nu == vorige ? blijft + 1 : 0;
        if (blijft > 4 && stops.size() > 1) {
            uit << QStringLiteral("Tab blijft in ") + Beschrijf(nu);
            break;
        }
        vorige = nu;
        bereikt.insert(nu);
        const bool houdtTab = (qobject_cast<QPlainTextEdit*>(nu) && !static_cast<QPlainTextEdit*>(nu)->tabChangesFocus()) ||
                              (qobject_cast<QTextEdit*>(nu) && !static_cast<QTextEdit*>(nu)->tabChangesFocus());
        QTest::keyClick(nu, Qt::Key_Tab, houdtTab ? Qt::ControlModifier : Qt::NoModifier);
    }
    for (QWidget* w : RondgangControls(wortel, IsDrukbaar))
        if (!bereikt.count(w) && !bereikt.count(w->focusProxy()))
            uit << Beschrijf(w);
    return uit;
}

class TToegang : public TRondgangControle {
public:
    void Plek(TRondgangPlek& plek) override
    {
        // An input asked through the hook is the platform's own box.
        if (plek.Invoer || !plek.Wortel)
            return;
        if (plek.Hoofd && !plek.Hoofd->isActiveWindow()) {
            plek.Hoofd->activateWindow();
            if (!QTest::qWaitForWindowActive(plek.Hoofd, 2000))
                ADD_FAILURE() << "het hoofdvenster werd niet actief";
        }
        ++FPlekken;
        QStringList zonder;
        for (QWidget* w : RondgangControls(plek.Wortel, [](QWidget* w) { return IsFocusbaar(w); }))
            if (!IsLeesbareNaam(ToegangsNaam(w)))
                zonder << Beschrijf(w) + (IsTabStop(w) ? QString() : QStringLiteral(" [klik]"));
        if (!zonder.isEmpty()) {
            ADD_FAILURE() << plek.Pad.toStdString() << ": zonder naam: " << zonder.join(QStringLiteral(", ")).toStdString();
            FBevindingen << plek.Pad + QStringLiteral(": zonder naam: ") + zonder.join(QStringLiteral(", "));
        }
        const QPointer<QWidget> focusVoor = QApplication::focusWidget();
        if (const QStringList niet = NietMetTab(plek.Wortel); !niet.isEmpty()) {
            ADD_FAILURE() << plek.Pad.toStdString() << ": Tab bereikt niet: " << niet.join(QStringLiteral(", ")).toStdString();
            FBevindingen << plek.Pad + QStringLiteral(": Tab bereikt niet: ") + niet.join(QStringLiteral(", "));
        }
        if (focusVoor)
            focusVoor->setFocus(Qt::OtherFocusReason);
        if (!plek.Dialoog)
            return;

        ++FDialogen;
        const QPointer<TKvlDimLaag> dialoog = plek.Dialoog;
        QWidget* focus = QApplication::focusWidget();
        const bool binnen = focus && dialoog->isAncestorOf(focus);
        bool velden = false;
        for (QWidget* w : RondgangControls(dialoog, [](QWidget* w) { return IsTabStop(w); }))
            velden = velden || !IsKnop(w);
        if (!binnen) {
            ADD_FAILURE() << plek.Pad.toStdString() << ": de focus staat niet in de dialoog";
            FBevindingen << plek.Pad + QStringLiteral(": de focus staat niet in de dialoog");
        } else if (velden && IsKnop(focus)) {
            ADD_FAILURE() << plek.Pad.toStdString() << ": de focus staat op " << Beschrijf(focus).toStdString()
                          << ", niet op het eerste veld";
            FBevindingen << plek.Pad + QStringLiteral(": de focus staat op een knop");
        }

        plek.Merk();
        QTest::keyClick(binnen ? focus : static_cast<QWidget*>(dialoog.data()), Qt::Key_Escape);
        TRondgangPlek::Wacht();
        if (dialoog && dialoog->isVisible()) {
            ADD_FAILURE() << plek.Pad.toStdString() << ": Esc sloot de dialoog niet";
            FBevindingen << plek.Pad + QStringLiteral(": Esc sloot de dialoog niet");
        }
        QStringList schrijven;
        for (const TOpgenomenVerzoek& v : plek.Verzoeken())
            if (v.Methode != QStringLiteral("GET"))
                schrijven << v.Methode + u' ' + v.Pad;
        if (!schrijven.isEmpty()) {
            ADD_FAILURE() << plek.Pad.toStdString() << ": Esc schreef " << schrijven.join(QStringLiteral(", ")).toStdString();
            FBevindingen << plek.Pad + QStringLiteral(": Esc schreef ") + schrijven.join(QStringLiteral(", "));
        }
    }

    void Einde(const QStringList& paden) override
    {
        std::cout << "Toegang: " << FPlekken << " plekken, " << FDialogen << " dialogen met Esc, van " << paden.size()
                  << " bezocht; " << FBevindingen.size() << " bevindingen\n";
        for (const QString& b : FBevindingen)
            std::cout << "  - " << b.toStdString() << '\n';
    }

private:
    int FPlekken = 0;
    int FDialogen = 0;
    QStringList FBevindingen;
};

const TRondgangRegistratie<TToegang> registratie("toegang");

} // namespace
