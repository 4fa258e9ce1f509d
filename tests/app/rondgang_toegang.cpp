// At every place of the walk, the keyboard and assistive technology: each
// control that takes the focus has a name a screen reader says as a word; a
// dialog or sheet opens with the focus inside it, on a field when it has
// one, and Esc closes it without a write reaching the server.

#include "Rondgang.h"
#include "Toegang.h"
#include "uFrmMainFmx.h"
#include "uKvlBouw.h"

#include <QAbstractButton>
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
