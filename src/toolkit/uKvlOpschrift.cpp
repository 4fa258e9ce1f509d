/*
 * Turns texts into captions for Qt and back, so that an ampersand in data is not taken for a
 * shortcut mark.
 */
#include "uKvlOpschrift.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QMenu>

TKvlOpschrift::TKvlOpschrift(const QString& tekst) : FVoorQt(tekst)
{
    FVoorQt.replace(u'&', QStringLiteral("&&"));
}

TKvlOpschrift KvlSneltoets(const QString& metTeken)
{
    // Starts from an empty caption because the constructor taking a text would double the "&" that
    // marks the letter.
    TKvlOpschrift o;
    o.FVoorQt = metTeken;
    return o;
}

QString KvlOpschriftGelezen(const QString& voorQt)
{
    QString uit;
    uit.reserve(voorQt.size());
    for (qsizetype i = 0; i < voorQt.size(); ++i) {
        // Skips a mark and keeps what follows it: "&Opslaan" reads "Opslaan", "A && B" reads "A &
        // B". A lone "&" at the very end stays.
        if (voorQt[i] == u'&' && i + 1 < voorQt.size())
            ++i;
        uit += voorQt[i];
    }
    return uit;
}

void KvlZetOpschrift(QAbstractButton* knop, const TKvlOpschrift& tekst)
{
    if (knop)
        knop->setText(tekst.VoorQt());
}

void KvlZetOpschrift(QAction* actie, const TKvlOpschrift& tekst)
{
    if (actie)
        actie->setText(tekst.VoorQt());
}

void KvlZetOpschrift(QLabel* kop, const TKvlOpschrift& tekst)
{
    if (kop)
        kop->setText(tekst.VoorQt());
}

QAction* KvlMenuItem(QMenu* menu, const TKvlOpschrift& tekst)
{
    return menu ? menu->addAction(tekst.VoorQt()) : nullptr;
}
