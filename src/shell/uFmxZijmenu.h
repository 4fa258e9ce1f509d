/*
 * Declares the menu bar and the two kinds of parts in it. An item is known by its key and carries
 * the callback to run when it is chosen; a group holds a row of items and can stand open or
 * closed. The bar object hands out both, so a group has to exist before items can be put in it,
 * and it remembers which item is chosen.
 */
#pragma once
// The dark bar at the left of the main window: product name, user name and
// collapsible groups of menu items, one per screen the user may open.

#include "uKvlBouw.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <vector>

class TFmxZijmenu;

class TZijmenuItem : public TKvlVlak {
    Q_OBJECT
public:
    TZijmenuItem(QWidget* ouder, TFmxZijmenu* menu, const QString& sleutel, const QString& titel, TProc opKies);
    QString Sleutel() const { return FSleutel; }
    QString Titel() const;
    bool Gekozen() const { return FGekozen; }
    void ZetGekozen(bool aan);
    void Verf(bool boven = false);

    TKvlLabel* FTekst = nullptr;
    TProc FOnKies;

private:
    TFmxZijmenu* FMenu;
    QString FSleutel;
    bool FGekozen = false;
};

class TZijmenuGroep : public QWidget {
    Q_OBJECT
public:
    TZijmenuGroep(QWidget* ouder, const QString& titel);
    QString Titel() const { return FTitel; }
    bool Open() const { return FOpen; }
    void ZetOpen(bool open);
    void PasToe();
    const std::vector<TZijmenuItem*>& Items() const { return FItems; }

    TKvlVlak* FKop = nullptr;
    TKvlLabel* FKopTekst = nullptr;
    TKvlLabel* FPijl = nullptr;

private:
    // Items() gives the list read-only, so only this friend and the group itself can change it.
    friend class TFmxZijmenu;
    std::vector<TZijmenuItem*> FItems;
    bool FOpen = true;
    QString FTitel;
};

class TFmxZijmenu : public QObject {
    Q_OBJECT
public:
    TFmxZijmenu(QObject* eigenaar, QWidget* ouder);
    ~TFmxZijmenu() override;

    TKvlVlak* Balk() const { return FBalk; }
    void ZetGebruiker(const QString& naam);
    QString Gebruiker() const;
    void Leeg();
    TZijmenuGroep* Groep(const QString& titel);
    TZijmenuItem* Item(TZijmenuGroep* g, const QString& sleutel, const QString& titel, TProc opKies);
    void Klaar();
    void Kies(const QString& sleutel);
    QStringList Paden() const;
    TZijmenuItem* ItemVoorPad(const QString& pad) const;

    const std::vector<TZijmenuGroep*>& Groepen() const { return FGroepen; }
    TZijmenuItem* GekozenItem() const { return FGekozen; }

private:
    // The bar hangs under a parent widget while this object has its own owner, so either can go
    // first; the QPointer turns null when the bar is destroyed.
    QPointer<TKvlVlak> FBalk;
    QWidget* FKop = nullptr;
    TKvlLabel* FNaam = nullptr;
    TKvlScroll* FScroll = nullptr;
    std::vector<TZijmenuGroep*> FGroepen;
    TZijmenuItem* FGekozen = nullptr;
};
