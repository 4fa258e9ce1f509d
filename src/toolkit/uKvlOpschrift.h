#pragma once
// Qt reads "&" as the mark of a shortcut letter wherever a text is a
// caption: menu items, buttons, check boxes, radio buttons, tabs, group
// titles and a label tied to a field (an input's prompt among them). Names
// and descriptions from the practice's data hold "&" as a character
// ("Bakker & Zn"), and most captions are built from them. So the toolkit's
// builders show every text they are given as written; the program's own
// caption that wants a shortcut letter says so with KvlSneltoets.

#include <QList>
#include <QString>

class QAbstractButton;
class QAction;
class QLabel;
class QMenu;
class QWidget;

class TKvlOpschrift {
public:
    TKvlOpschrift() = default;
    // Shown as written: every "&" is a character. Implicit, so that every
    // text handed to a builder is one.
    TKvlOpschrift(const QString& tekst); // NOLINT(google-explicit-constructor)
    // The caption as Qt takes it.
    const QString& VoorQt() const { return FVoorQt; }

private:
    QString FVoorQt;
    friend TKvlOpschrift KvlSneltoets(const QString& metTeken);
};

// The program's own caption with its shortcut letter marked by "&"
// ("&Opslaan"); "&&" is a character.
TKvlOpschrift KvlSneltoets(const QString& metTeken);

// A caption as the user reads it: Qt's marks taken out.
QString KvlOpschriftGelezen(const QString& voorQt);

// Captions of Qt's own controls.
void KvlZetOpschrift(QAbstractButton* knop, const TKvlOpschrift& tekst);
void KvlZetOpschrift(QAction* actie, const TKvlOpschrift& tekst);
// A label tied to a field (KvlLabelVoor) or to be tied.
void KvlZetOpschrift(QLabel* kop, const TKvlOpschrift& tekst);
QAction* KvlMenuItem(QMenu* menu, const TKvlOpschrift& tekst);
// The entries of a toolkit menu (KvlMenu).
using TKvlMenuItems = QList<TKvlOpschrift>;

// A button, check box or radio button with its caption.
template <class TKnop>
TKnop* KvlMetOpschrift(const TKvlOpschrift& tekst, QWidget* ouder = nullptr)
{
    auto* k = new TKnop(ouder);
    KvlZetOpschrift(k, tekst);
    return k;
}
