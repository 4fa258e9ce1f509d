#pragma once
// Builders of code-built screens: drawn primitives, stacked controls, money
// and date texts, rows, group cards, the segmented switch, the list/detail
// layout and the dialogs. Every control is docked (uKvlDock) in its parent.

#include "uCurrency.h"
#include "uKvlDock.h"
#include "uKvlThema.h"

#include <QDate>
#include <QDateTime>
#include <QLabel>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <vector>

class QFontMetrics;
class QLineEdit;
class QPlainTextEdit;

using TProc = std::function<void()>;
using TProcInt = std::function<void(int)>;
using TProcTekst = std::function<void(const QString&)>;

// ---------- drawn primitives ----------

// A filled, optionally outlined rounded rectangle; clickable when OpKlik is set.
// A surface that takes clicks is also a Tab stop (a click leaves the focus
// where it was), Space and Enter press it, it shows a focus frame, and
// assistive technology sees it as a button with its caption as name.
class TKvlVlak : public QWidget {
    Q_OBJECT
public:
    explicit TKvlVlak(QWidget* ouder);
    void ZetVulling(TAlphaColor kleur);
    TAlphaColor Vulling() const { return FVulling; }
    void ZetRand(TAlphaColor kleur, qreal dikte = 1);
    void ZetHoek(qreal hoek, bool alleenBoven = false);
    qreal Hoek() const { return FHoek; }
    // Off: clicks go through to what lies beneath.
    void ZetRaakbaar(bool aan);

    // Off keeps a surface that takes clicks out of the keyboard's reach
    // (a dimming layer); on makes any surface a Tab stop.
    void ZetBedienbaar(bool aan);
    bool Bedienbaar() const;
    // What a click does, for keys and assistive technology.
    void Activeer();
    // The role assistive technology is told (a QAccessible::Role); -1: a
    // button when it takes clicks, else a plain widget.
    void ZetRol(int rol) { FRol = rol; }
    int Rol() const;
    // A part that can be chosen (a switch's option, a menu item): its state.
    void ZetKiesbaar(bool kiesbaar, bool gekozen);
    bool Kiesbaar() const { return FKiesbaar; }
    bool KiesStaat() const { return FKiesStaat; }
    // 0: white on a dark fill, the theme's main colour otherwise.
    void ZetFocusKleur(TAlphaColor kleur) { FFocusKleur = kleur; update(); }

    TProc OpKlik;
    TProc OpBinnen;
    TProc OpBuiten;
    // Keys reaching the surface are offered here first; true: used.
    std::function<bool(QKeyEvent*)> OpToets;

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;

private:
    void KiesFocusBeleid();
    TAlphaColor FVulling = 0;
    TAlphaColor FRand = 0;
    qreal FRandDikte = 0;
    qreal FHoek = 0;
    bool FAlleenBoven = false;
    bool FIngedrukt = false;
    int FBedienbaar = -1;  // -1: when it takes clicks
    int FRol = -1;
    bool FKiesbaar = false;
    bool FKiesStaat = false;
    TAlphaColor FFocusKleur = 0;
};

// The first Tab stop inside a widget (visible, enabled), or null.
QWidget* KvlEersteFocus(QWidget* binnen);
// Moves the focus to the next or previous Tab stop inside a widget, going
// round at the ends; answers whether there was one.
bool KvlFocusRond(QWidget* binnen, bool vooruit);
// Marks the control where a screen's work goes on (the checkout's scan
// box); focus returns there when what had it is gone.
void KvlZetHoofdControl(QWidget* c);
// The visible main control inside a widget, or null.
QWidget* KvlHoofdControl(QWidget* binnen);
// Names a field after its caption for assistive technology: the caption
// labels it, and it carries the caption as its name unless it has one.
void KvlLabelVoor(QLabel* kop, QWidget* veld);

// A label for plain text only (server and user texts are never markup),
// optionally cut off with an ellipsis per line.
class TKvlLabel : public QLabel {
    Q_OBJECT
public:
    explicit TKvlLabel(QWidget* ouder, const QString& tekst = QString());
    void ZetLetter(qreal grootte, bool vet = false);
    void ZetKleur(TAlphaColor kleur);
    TAlphaColor Kleur() const { return FKleur; }
    // A cut line ends in "…"; the whole text then shows as tooltip when
    // the label has none of its own.
    void ZetAfkappen(bool aan);
    bool Afkappen() const { return FAfkappen; }
    bool Afgekapt() const;
    void ZetRaakbaar(bool aan);

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    TAlphaColor FKleur = 0xFF000000;
    bool FAfkappen = false;
};

// A 1-pixel line along the bottom or the left edge.
class TKvlLijn : public QWidget {
    Q_OBJECT
public:
    enum class Soort { Onder, Links };
    TKvlLijn(QWidget* ouder, Soort soort, TAlphaColor kleur);
    Soort LijnSoort() const { return FSoort; }
    TAlphaColor Kleur() const { return FKleur; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    Soort FSoort;
    TAlphaColor FKleur;
};

// An SVG path scaled into its box.
class TKvlIcoonVlak : public QWidget {
    Q_OBJECT
public:
    // grootte: the side of the square the path is fitted into (0: the whole box).
    TKvlIcoonVlak(QWidget* ouder, const QString& padData, TAlphaColor kleur, int grootte = 0);
    const QPainterPath& Pad() const { return FPad; }
    TAlphaColor Kleur() const { return FKleur; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QPainterPath FPad;
    TAlphaColor FKleur;
    int FGrootte;
};

// Path data of SVG ("M10 6L8.59 7.41 ... z") as a painter path.
QPainterPath KvlSvgPad(const QString& data);

// A vertical scroll box; controls go into Inhoud(), which docks them.
class TKvlScroll : public QScrollArea {
    Q_OBJECT
public:
    explicit TKvlScroll(QWidget* ouder);
    QWidget* Inhoud() const { return FInhoud; }

private:
    QWidget* FInhoud;
};

// The widget that receives children: a scroll box's content, else itself.
QWidget* KvlDoel(QWidget* ouder);

// ---------- builders ----------

class TKvlKnopVlak : public TKvlVlak {
    Q_OBJECT
public:
    explicit TKvlKnopVlak(QWidget* ouder);
    TKvlLabel* FTekst = nullptr;
    QString Tekst() const;
};

// Kleur 0 means the theme's text colour.
TKvlLabel* KvlTekst(QWidget* ouder, const QString& tekst, qreal grootte, TAlphaColor kleur, bool vet);
void KvlRuimte(QWidget* ouder, int hoogte);
QLineEdit* KvlZoekVeld(QWidget* ouder, const QString& prompt);
void KvlVeldKop(QWidget* ouder, const QString& kop);
QLineEdit* KvlVeld(QWidget* ouder, const QString& kop, const QString& prompt);
QPlainTextEdit* KvlMemoVeld(QWidget* ouder, const QString& kop, int hoogte);
// Typing that would make the memo's text longer than max characters, a line
// break counted as CR LF, is cut off; a longer text that was set stays whole.
void KvlMemoMax(QPlainTextEdit* m, int max);
// Soort 0 main, 2 danger, anything else plain.
TKvlKnopVlak* KvlKnop(QWidget* ouder, const QString& tekst, int soort, TProc opKlik);
TKvlIcoonVlak* KvlIcoon(QWidget* ouder, const QString& padData, TAlphaColor kleur, int grootte);

// Puts a docked control below everything stacked before it.
void KvlAchteraan(QWidget* w);
// Detaches a control now and frees it once the current event is done.
void Opruimen(QWidget* w);

// ---------- texts ----------

// Line breaks as CR LF, the form the practice's texts are stored in.
QString MetCrLf(const QString& tekst);
QString EuroTekst(Currency bedrag);
bool LeesEuro(const QString& tekst, Currency& bedrag);
QString DatumTekst(const QDate& datum);
QString DatumTekst(const QDateTime& moment);

// ---------- rows, group cards, switch, list/detail ----------

class TKvlRij : public TKvlVlak {
    Q_OBJECT
public:
    TKvlRij(QWidget* ouder, int id, const QString& titel, const QString& sub, const QString& rechts,
            TProcInt opTik = {});
    int Id() const { return FId; }
    void ZetLabel(const QString& tekst, TAlphaColor kleur);
    void ZetWaarde(const QString& tekst);
    void GeenLijn();
    bool Gekozen() const { return FGekozen; }
    void ZetGekozen(bool aan);
    int RijHoogte() const { return FHoogte; }

    TKvlLabel* FTitel = nullptr;
    TKvlLabel* FSub = nullptr;
    TKvlLabel* FRechts = nullptr;
    TKvlVlak* FLabel = nullptr;
    TKvlLabel* FLabelTekst = nullptr;
    TKvlIcoonVlak* FPijl = nullptr;
    TKvlLijn* FLijn = nullptr;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void PlaatsLijn();
    int FId;
    int FHoogte = 0;
    TProcInt FOnTik;
    bool FGekozen = false;
};

class TKvlGroep : public QWidget {
    Q_OBJECT
public:
    TKvlGroep(QWidget* ouder, const QString& kop);
    TKvlRij* Rij(int id, const QString& titel, const QString& sub, const QString& rechts, TProcInt opTik = {});
    TKvlLabel* TekstRij(const QString& tekst, TAlphaColor kleur = 0);
    void Voeg(QWidget* c, int hoogte);
    void Klaar();
    int Hoogte() const;

    TKvlLabel* FKop = nullptr;
    TKvlVlak* FVlak = nullptr;

private:
    void Herbereken();
    std::vector<QPointer<QWidget>> FRijen;
};

// Widths of a segmented switch's options in `ruimte`: equal while every
// caption (`nodig`, padding included) fits its equal share; else each its
// caption plus an equal share of the rest; where even the sum does not fit,
// the widest give way to one common width, so the fewest captions are cut.
std::vector<qreal> KvlSegmentBreedtes(const std::vector<qreal>& nodig, qreal ruimte);

class TKvlSegment : public QWidget {
    Q_OBJECT
public:
    TKvlSegment(QWidget* ouder, const QStringList& opties, TProcInt opWissel = {});
    int Index() const { return FIndex; }
    void ZetIndex(int index);
    const std::vector<TKvlVlak*>& Knoppen() const { return FKnoppen; }

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void Schik();
    void Verf();
    QStringList FOpties;
    std::vector<TKvlVlak*> FKnoppen;
    std::vector<TKvlLabel*> FTeksten;
    int FIndex = 0;
    TProcInt FOnWissel;
};

class TKvlLijstDetail : public QWidget {
    Q_OBJECT
public:
    explicit TKvlLijstDetail(QWidget* ouder);
    bool Breed() const;
    TKvlScroll* NieuweLijst();
    TKvlScroll* NieuwDetail();
    void ToonDetail();
    bool Terug();
    void LeegDetail(const QString& tekst);

    QWidget* LijstBoven() const { return FLijstBoven; }
    TKvlScroll* Lijst() const { return FLijst; }
    TKvlScroll* Detail() const { return FDetail; }
    bool DetailOpen() const { return FDetailOpen; }
    bool AlleenLijst() const { return FAlleenLijst; }
    void ZetAlleenLijst(bool aan);

    QWidget* FLijstVlak = nullptr;
    TKvlVlak* FDetailVlak = nullptr;
    TKvlLijn* FScheiding = nullptr;
    TKvlLabel* FLeegTekst = nullptr;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void Schik();
    QWidget* FLijstBoven = nullptr;
    TKvlScroll* FLijst = nullptr;
    TKvlScroll* FDetail = nullptr;
    bool FDetailOpen = false;
    bool FWasBreed = false;
    bool FAlleenLijst = false;
};

// ---------- dialogs ----------

// Dims a widget and catches every key and click meant for what lies
// beneath it, until it is gone.
// Shown, it focuses its first field (its first Tab stop), keeps Tab and
// Shift+Tab among its own controls, and Enter on a focused button presses
// that button; closed, it gives the focus back to what had it, or to the
// main control of what lies beneath.
class TKvlDimLaag : public TKvlVlak {
    Q_OBJECT
public:
    explicit TKvlDimLaag(QWidget* vorm);
    ~TKvlDimLaag() override;
    QWidget* Vorm() const { return FVorm; }
    // Keys that reach the layer (OpToets): answers whether the key was used.
    // Esc that OpToets does not use presses the dialog's "Annuleren",
    // "Terug" or "Sluiten" button.
    // Focuses the first field (without fields the main button, else the
    // first control), as when the dialog shows.
    void FocusBegin();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;
    bool focusNextPrevChild(bool vooruit) override;

private:
    QPointer<QWidget> FVorm;
    QPointer<QWidget> FVorigeFocus;
    bool FGekozen = false; // the screen focused FVorigeFocus while the dialog was open
};

// The choice sheet takes the keyboard: its first option has the focus,
// arrows and Tab move it, Enter and Space pick, Esc is "Annuleren". Typed
// text (a barcode scanned meanwhile) picks nothing: the sheet says it was
// not used.
class TKvlBlad : public TKvlVlak {
    Q_OBJECT
public:
    explicit TKvlBlad(QWidget* ouder);
    TProcInt FOnKeuze;
    void Kies(int index);
    bool Toets(QKeyEvent* e);
    // The line that tells of typed text that was not used (made then).
    TKvlLabel* FMelding = nullptr;

protected:
    void resizeEvent(QResizeEvent* e) override;
    bool focusNextPrevChild(bool vooruit) override;

private:
    void PlaatsMelding();
    QString FGetypt;
};

// What a typed number field holds. A barcode scanned into it (digits and
// an Enter) must not become an amount, a price or a count: an amount has at
// most two decimals and is at most € 1.000.000, a quantity or count at most
// three decimals and at most 10.000, a percentage lies from 0 to 100 with
// at most four decimals, and another number (a factor) is at most 10.000
// with at most four decimals.
enum class TKvlGetal { Geen, Bedrag, Aantal, Percentage, Getal };
// The message for typed text that cannot be meant as such a number; empty
// when it can, or when it is no number at all (the caller's own check
// answers that).
QString KvlGetalFout(TKvlGetal soort, const QString& tekst);
// Marks a line edit as a number field of that kind. From then on the field
// checks itself: an Enter in it with such text is refused with the message,
// keeping the text (selected) and the focus, and it presses nothing.
void KvlZetGetal(QLineEdit* veld, TKvlGetal soort);
TKvlGetal KvlGetalSoort(const QLineEdit* veld);
// A marked field with implausible text: tells the user, selects the text in
// the field with the focus, and returns false.
bool KvlGetalGoed(QLineEdit* veld);
// The same for every shown marked field inside a widget, in Tab order; the
// first one refused ends it. For the press that stores or applies them.
bool KvlGetallenGoed(QWidget* binnen);

void KvlMelding(const QString& tekst);
void KvlVraag(const QString& tekst, TProc opJa);
// With a number kind, implausible text is refused with a message and the
// input asked again holding what was typed; opOk only gets plausible text.
void KvlInvoer(const QString& kop, const QString& prompt, const QString& waarde, TProcTekst opOk,
               TKvlGetal getal = TKvlGetal::Geen);
// Yes, No or Cancel (Yes the default); Cancel runs neither.
void KvlVraag3(const QString& tekst, TProc opJa, TProc opNee);
// Two lines of text asked at once; OpOk gets both only when OK is chosen.
void KvlInvoer2(const QString& kop, const QString& prompt, const QString& waarde, const QString& prompt2,
                const QString& waarde2, std::function<void(const QString&, const QString&)> opOk);
// The height of a choice sheet's title: 36, or what its lines need in
// the given width.
int KvlKeuzeKopHoogte(const QFontMetrics& fm, const QString& titel, int breedte);
// The sheet over the widget; returns the sheet. rood: the index drawn as danger.
TKvlBlad* KvlKeuze(QWidget* vorm, const QString& titel, const QStringList& opties, TProcInt opKeuze,
                   int rood = -1);

// Every message, question and input passes through one replaceable hook,
// so that tests can answer them.
struct KvlDialoog {
    // Vraag3: Yes, No and Cancel with Yes as the default.
    enum class Soort { Melding, Vraag, Invoer, Invoer2, Vraag3 };
    Soort soort = Soort::Melding;
    QString tekst;   // message, question or the input's caption
    QString prompt;  // input only
    QString waarde;  // input only: the start value
    QString prompt2; // the second line of a two-line input
    QString waarde2;
    TKvlGetal getal = TKvlGetal::Geen; // input only: an amount or quantity
};
struct KvlDialoogAntwoord {
    bool ok = false;    // OK or Yes
    QString waarde{};   // input only
    QString waarde2{};  // two-line input: the second line
    bool annuleren = false; // Cancel of a three-way question (ok false)
};
using KvlDialoogHaak = std::function<KvlDialoogAntwoord(const KvlDialoog&)>;
// Installs a hook (empty: the standard boxes); answers the one before.
KvlDialoogHaak KvlZetDialoogHaak(KvlDialoogHaak haak);
// The standard modal boxes with Dutch buttons.
KvlDialoogAntwoord KvlStandaardDialoog(const KvlDialoog& d);
