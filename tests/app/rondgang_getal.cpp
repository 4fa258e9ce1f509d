// At every place of the walk: a barcode scanned into a number field (its
// digits and Return, as a scanner types them) reaches no server and the
// user is told. Number fields are found as a user sees them, not by the
// program's own marking: spin boxes, fields with a validator, and fields
// whose caption reads as an amount, price, percentage, count or quantity;
// an input dialog likewise by its caption and prompt.

#include "Rondgang.h"
#include "uKvlGrid.h"

#include <QAbstractSpinBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>
#include <iostream>

namespace {

const QString Scan = QStringLiteral("8712345678906");

bool LeestAlsGetal(const QString& naam)
{
    static const QRegularExpression getal(
        QStringLiteral("bedrag|prijs|tarief|kosten|waarde|saldo|kas\\b|geteld|\u20AC|\\beur\\b|percentage|procent|%|"
                       "korting|aantal|hoeveel|stuks|duur|minuten|weken|dagen|uren|\\bkm\\b|kilometer|factor|marge|"
                       "voorraad|minimum|termijn|hoogte|breedte|\\(mm\\)|\\bbtw\\b|excl|incl|\\buur\\b"),
        QRegularExpression::CaseInsensitiveOption);
    // Codes and names hold digits without being numbers: a scan is welcome there.
    static const QRegularExpression geen(
        QStringLiteral("nummer|code|naam|iban|postcode|telefoon|barcode|\\bean\\b|omschrijving|zoek|e-?mail|adres|"
                       "\\bbsn\\b|\\bagb\\b|opmerking|notitie|reden"),
        QRegularExpression::CaseInsensitiveOption);
    return getal.match(naam).hasMatch() && !geen.match(naam).hasMatch();
}

// The caption a user reads at a field: its accessible name, the label tied
// to it, else the label just left of it or just above it, else its
// placeholder.
QString Naam(QWidget* veld)
{
    if (!veld->accessibleName().isEmpty())
        return veld->accessibleName();
    QWidget* vak = veld->parentWidget();
    for (int i = 0; i < 2 && vak && vak->parentWidget(); ++i)
        vak = vak->parentWidget();
    if (vak) {
        const QRect v(veld->mapTo(vak, QPoint(0, 0)), veld->size());
        QString beste;
        int afstand = 1 << 30;
        for (QLabel* l : vak->findChildren<QLabel*>()) {
            // A caption is short; a longer text beside a field explains.
            if (!l->isVisible() || l->text().trimmed().isEmpty() || l->text().size() > 60)
                continue;
            if (l->buddy() == veld)
                return l->text();
            const QRect r(l->mapTo(vak, QPoint(0, 0)), l->size());
            int d = -1;
            if (r.bottom() <= v.top() + 2 && v.top() - r.bottom() < 40 && r.left() < v.right() && r.right() > v.left())
                d = v.top() - r.bottom(); // above
            else if (r.right() <= v.left() + 2 && v.left() - r.right() < 250 && r.top() < v.bottom() && r.bottom() > v.top())
                d = v.left() - r.right(); // to the left
            if (d >= 0 && d < afstand) {
                afstand = d;
                beste = l->text();
            }
        }
        if (!beste.isEmpty())
            return beste;
    }
    if (auto* e = qobject_cast<QLineEdit*>(veld))
        return e->placeholderText();
    return {};
}

bool IsGetalVeld(QWidget* w)
{
    if (!(w->focusPolicy() & Qt::TabFocus))
        return false;
    // A list's filter: typing filters the rows shown, nothing is stored.
    // Its fields lie in the header, or in the row the grid holds for them.
    for (QWidget* p = w; p; p = p->parentWidget()) {
        if (p->inherits("TKvlFilterKop"))
            return false;
        if (auto* g = qobject_cast<TKvlGrid*>(p); g && g->Kop() && g->Kop()->Rij() && g->Kop()->Rij()->isAncestorOf(w))
            return false;
    }
    if (auto* s = qobject_cast<QAbstractSpinBox*>(w))
        return !qobject_cast<QDateTimeEdit*>(s) && !s->isReadOnly();
    auto* e = qobject_cast<QLineEdit*>(w);
    if (!e || e->isReadOnly() || e->echoMode() != QLineEdit::Normal)
        return false;
    if (qobject_cast<QAbstractSpinBox*>(e->parentWidget()))
        return false; // the spin box's own line
    return e->validator() || LeestAlsGetal(Naam(e));
}

QString VerzoekMetScan(const std::vector<TOpgenomenVerzoek>& verzoeken)
{
    // The number as JSON, a query or a path holds it (with or without
    // decimals after it).
    const QByteArray kern = Scan.left(12).toLatin1();
    for (const TOpgenomenVerzoek& v : verzoeken)
        if (v.Inhoud.contains(kern) || v.RuwPad.toLatin1().contains(kern))
            return v.Methode + u' ' + v.RuwPad + u' ' + QString::fromUtf8(v.Inhoud.left(300));
    return {};
}

class TGetalControle : public TRondgangControle {
public:
    void Plek(TRondgangPlek& plek) override
    {
        if (plek.Invoer)
            Invoer(plek);
        else
            Velden(plek);
    }
    void Einde(const QStringList&) override
    {
        std::cout << "Getalvelden: " << FGetest.size() << '\n';
        for (const QString& v : FGetest)
            std::cout << "  " << v.toStdString() << '\n';
    }

private:
    void Invoer(TRondgangPlek& plek)
    {
        const KvlDialoog& d = *plek.Invoer;
        if (plek.Antwoord)
            return;
        QString wat = plek.Pad + QStringLiteral(" [") + d.prompt + u']';
        if (d.soort == KvlDialoog::Soort::Invoer) {
            if (d.getal == TKvlGetal::Geen && !LeestAlsGetal(d.tekst + u' ' + d.prompt))
                return;
            plek.Antwoord = KvlDialoogAntwoord{true, Scan};
        } else if (d.soort == KvlDialoog::Soort::Invoer2) {
            // Two lines: the scan in each that reads as a number.
            const bool een = LeestAlsGetal(d.prompt), twee = LeestAlsGetal(d.prompt2);
            if (!een && !twee)
                return;
            wat += QStringLiteral(" [") + d.prompt2 + u']';
            plek.Antwoord = KvlDialoogAntwoord{true, een ? Scan : d.waarde, twee ? Scan : d.waarde2};
        } else {
            return;
        }
        FGetest << wat;
        const qsizetype eerder = plek.Meldingen().size();
        plek.Daarna.push_back([wat, eerder](TRondgangPlek& p) {
            const QString naar = VerzoekMetScan(p.Verzoeken());
            EXPECT_TRUE(naar.isEmpty()) << wat.toStdString() << ": de scan bereikte de server: " << naar.toStdString();
            EXPECT_GT(p.Meldingen().size(), eerder) << wat.toStdString() << ": geen melding";
        });
    }

    void Velden(TRondgangPlek& plek)
    {
        const std::vector<QWidget*> velden = RondgangControls(plek.Wortel, IsGetalVeld);
        for (size_t i = 0; i < velden.size(); ++i) {
            QPointer<QWidget> veld = velden[i];
            if (!veld) {
                // The place closed on an earlier field: open it again and
                // find the same field.
                if (!plek.Heropen())
                    return;
                const std::vector<QWidget*> weer = RondgangControls(plek.Wortel, IsGetalVeld);
                if (i >= weer.size())
                    return;
                veld = weer[i];
            }
            const QString wat = plek.Pad + QStringLiteral(" [") + Naam(veld) + u']';
            if (FGezien.contains(wat))
                continue;
            FGezien << wat;
            FGetest << wat;
            plek.Merk();
            auto* regel = qobject_cast<QLineEdit*>(veld.data());
            if (!regel)
                regel = veld->findChild<QLineEdit*>();
            const QString voor = regel ? regel->text() : QString();
            veld->setFocus(Qt::TabFocusReason);
            if (regel)
                regel->selectAll();
            QTest::keyClicks(veld, Scan);
            QTest::keyClick(veld, Qt::Key_Return);
            TRondgangPlek::Wacht();
            const QString naar = VerzoekMetScan(plek.Verzoeken());
            EXPECT_TRUE(naar.isEmpty()) << wat.toStdString() << ": de scan bereikte de server: " << naar.toStdString();
            EXPECT_FALSE(plek.Meldingen().isEmpty()) << wat.toStdString() << ": geen melding";
            // The next field starts from the text this one had.
            if (veld && regel && !regel->isReadOnly())
                regel->setText(voor);
        }
    }

    QStringList FGezien;
    QStringList FGetest;
};

const TRondgangRegistratie<TGetalControle> Registratie("getal");

} // namespace
