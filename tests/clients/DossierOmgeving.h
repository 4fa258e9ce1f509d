#pragma once
// The dossier pages' tests: a card with client 5 on the fake server and
// helpers that read and click what a page frame shows.

#include "KlantenOmgeving.h"
#include "uIosDossier.h"
#include "uJsonSchrijver.h"
#include "uRiabDefinitie.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTextCursor>

class DossierTest : public KaartTest {
protected:
    // The caption as the user reads it ("&&" shows one "&").
    static QString Tekst(const QPushButton* k) { return QString(k->text()).replace(QStringLiteral("&&"), QStringLiteral("&")); }
    // The visible buttons of the frame's rows, upper row first.
    static QStringList Knoppen(TIosScherm* s)
    {
        QStringList uit;
        if (!s)
            return uit;
        for (QPushButton* k : s->AlleKnoppen())
            if (!k->isHidden())
                uit << Tekst(k);
        return uit;
    }
    static void Klik(TIosScherm* s, const QString& tekst)
    {
        ASSERT_NE(s, nullptr);
        for (QPushButton* k : s->AlleKnoppen())
            if (Tekst(k) == tekst && !k->isHidden()) {
                QTest::mouseClick(k, Qt::LeftButton);
                return;
            }
        FAIL() << "no button " << tekst.toStdString() << " in " << Knoppen(s).join(u'|').toStdString();
    }
    // The direct children of the content, in their order.
    static std::vector<QWidget*> Inhoud(TIosScherm* s)
    {
        std::vector<QWidget*> uit;
        for (QWidget* w : s->Scroll()->Inhoud()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (!w->isHidden())
                uit.push_back(w);
        return uit;
    }
    // The blocks' texts, from the top.
    static QStringList Blokken(TIosScherm* s)
    {
        QStringList uit;
        for (QWidget* w : Inhoud(s))
            if (auto* l = w->findChild<TKvlLabel*>(QStringLiteral("blokTekst")))
                uit << l->text();
        return uit;
    }
    static std::vector<TKvlVlak*> BlokVlakken(TIosScherm* s)
    {
        std::vector<TKvlVlak*> uit;
        for (QWidget* w : Inhoud(s))
            if (w->findChild<TKvlLabel*>(QStringLiteral("blokTekst")))
                uit.push_back(static_cast<TKvlVlak*>(w));
        return uit;
    }
    // The plain texts (labels) of the content, from the top.
    static QStringList Teksten(TIosScherm* s)
    {
        QStringList uit;
        for (QWidget* w : Inhoud(s))
            if (auto* l = qobject_cast<TKvlLabel*>(w))
                uit << l->text();
        return uit;
    }
    static void KlikBlok(TIosScherm* s, int i)
    {
        const auto b = BlokVlakken(s);
        ASSERT_LT(size_t(i), b.size());
        QTest::mouseClick(b[size_t(i)], Qt::LeftButton);
    }
    template <class W>
    static W* Veld(TIosScherm* s, const QString& naam)
    {
        return s->Scroll()->Inhoud()->findChild<W*>(naam);
    }
    // Clicks a check box on its box (a wide one reacts only there).
    static void Vink(QCheckBox* c)
    {
        ASSERT_NE(c, nullptr);
        QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(8, c->height() / 2));
    }
    // Opens the card's page by its header button.
    void Tik(TKvlKnopVlak* knop)
    {
        QTest::mouseClick(knop, Qt::LeftButton);
        Verwerk();
    }
    QJsonObject Body(const QString& pad) const { return LaatsteBody(QStringLiteral("POST"), pad); }
    void Leeg(const QString& pad) { server.Antwoord(QStringLiteral("POST"), pad, TNepAntwoord::Leeg(204)); }
    // A risk inventory's answers with every required question answered.
    static QString VolledigeRiab()
    {
        const TRiabDefinitie& d = RiabDefinitie();
        auto optie = [&](const char* code) { return d.ZoekVraag(QString::fromLatin1(code))->Opties.value(0); };
        TJsonSchrijver w;
        w.BeginObject();
        w.Naam(u"aandoeningen").Tekst(u"Geen");
        w.Naam(u"conclusie_risico").Tekst(optie("conclusie_risico"));
        w.Naam(u"doelen").Tekst(u"Eelt verwijderen");
        w.Naam(u"hulpvraag").Tekst(u"Likdoorn");
        w.Naam(u"toestemming").Tekst(optie("toestemming"));
        w.EindObject();
        return w.ResultaatTekst();
    }
};
