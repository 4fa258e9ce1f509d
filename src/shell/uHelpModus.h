#pragma once
// Hover help for the whole window: when the mouse rests on a caption, a
// balloon beside the pointer shows the caption and its help text. Also the
// caption finders and the blinking frame that the helpdesk panel uses to
// collect on-screen captions and to point at a control. UI thread only.

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QStringList>
#include <QWidget>
#include <functional>

class QTimer;
class TKvlLabel;

// The help class list of the screen shown now, most specific first; the
// main window installs it. Not installed: an empty list.
extern std::function<QStringList()> HelpSchermKlassen;

// The balloon: a rounded note with a title line and the help text.
class THelpBallon : public QWidget {
    Q_OBJECT
public:
    explicit THelpBallon(QWidget* vorm);
    TKvlLabel* FTitel = nullptr;
    TKvlLabel* FUitleg = nullptr;

protected:
    void paintEvent(QPaintEvent*) override;
};

// The hover manager; one for the program, made on first use.
class THelpBeheer : public QObject {
    Q_OBJECT
public:
    explicit THelpBeheer(QObject* eigenaar);
    void ZetAan(bool aan);
    bool Aan() const { return FAan; }
    // One poll: what the 100 ms timer runs.
    void Tik();
    void ToonBallon(QWidget* vorm, const QString& tekst, const QPoint& globaal);
    void VerbergBallon();
    THelpBallon* Ballon() const { return FBallon; }
    QTimer* Timer() const { return FTimer; }

    // Where the pointer is (screen coordinates) and the millisecond tick
    // count; replaceable so that a test need not move a real mouse or wait.
    std::function<QPoint()> Muis;
    std::function<quint32()> Klok;

private:
    bool FAan = false;
    QTimer* FTimer = nullptr;
    QPointer<QWidget> FControl;
    QPoint FPunt;
    quint32 FSinds = 0;
    bool FGetoond = false;
    quint32 FGetoondSinds = 0;
    QPointer<THelpBallon> FBallon;
};

// The blinking frame around a control; one for the program, made on first use.
class TOplichter : public QObject {
    Q_OBJECT
public:
    explicit TOplichter(QObject* eigenaar);
    // vak: a part of the control (a tab, a column header); empty: all of it.
    void Toon(QWidget* c, const QRect& vak = {});
    // One blink step: what the 350 ms timer runs.
    void Tik();
    QWidget* Kader() const { return FKader; }
    QTimer* Timer() const { return FTimer; }
    int Tikken() const { return FTik; }

private:
    QPointer<QWidget> FKader;
    QTimer* FTimer = nullptr;
    int FTik = 0;
};

// Switches the mode and stores the choice ("HelpModus" in "Weergave").
void ZetHelpModus(bool aan);
// Switches the mode off without storing anything (program end).
void StopHelpModus();
// The stored choice; off when never stored.
bool HelpModusBewaard();
// The manager and the highlighter, or nullptr before their first use.
THelpBeheer* HelpBeheer();
TOplichter* Oplichter();

// The caption the help mode looks up for the control under the pointer;
// p in the coordinates of the control's window.
QString BijschriftBijControl(QWidget* c, const QPoint& p);
// Up to 150 titles of visible captions under root that have a help text.
void VerzamelBijschriften(QWidget* root, const QStringList& klassen, QStringList& lijst);
// The first visible control under root whose caption matches, of a kind
// ("knop", "veld", "tabblad" or empty). When the match is a part of a
// control (a tab, a column header), vak gets its rectangle in the control.
QWidget* ZoekControlOpBijschrift(QWidget* root, const QString& bijschrift, const QString& soort,
                                 QRect* vak = nullptr);
// Shows the blinking frame around the control (nothing for nullptr).
void LichtOp(QWidget* c, const QRect& vak = {});

bool IsInvoerControl(const QWidget* c);
QString InvoerBijschrift(const QWidget* c);
QString LabelNaastControl(const QWidget* c);
QString EigenBijschrift(const QWidget* c);
bool IsKleinVlak(const QWidget* c);
bool IsZichtbaarControl(const QWidget* c);
