#pragma once
// "Vraag het Kravelin": the round button in the lower right corner and the
// floating panel in which the user asks the AI helpdesk about the program.
// The answer comes with steps that "Laat zien" carries out on screen; the
// user can rate it. The question runs in the pool; the panel stays usable.

#include "uKvlBouw.h"
#include "uKvlTaak.h"

#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

class QListWidget;
class QPlainTextEdit;
class QPropertyAnimation;
class QPushButton;

struct TVraagStap {
    QString Soort;  // lower case: "menu", "knop", "veld", "tabblad", "kolom" or another word
    QString Tekst;  // the menu path or the caption of the control
    QString Uitleg;
};

// Opens a side-menu path; the menu entry to highlight (nullptr when not
// found) and a text for the status line.
using TVraagGaNaarMenu = std::function<QWidget*(const QString& pad, QString& melding)>;

class TFmxVraag : public QObject {
    Q_OBJECT
public:
    TFmxVraag(QObject* eigenaar, QWidget* vorm);
    // Button and panel live on the window; they go with the panel object.
    ~TFmxVraag() override;

    bool Zichtbaar() const { return FZichtbaar; }
    void ZetZichtbaar(bool aan);
    bool IsOpen() const;
    qreal OnderMarge() const { return FOnderMarge; }
    void ZetOnderMarge(qreal marge);
    bool Groot() const { return FGroot; }
    bool Bezig() const { return FVraagTaak.Bezig(); }
    int Id() const { return FId; }
    const std::vector<TVraagStap>& Stappen() const { return FStappen; }
    int Stap() const { return FStap; }

    void Open();
    void Sluit();
    // Empties question, answer, steps and rating, and drops a question under
    // way: the next user on this computer sees nothing of the previous one.
    void Wis();
    void Wissel();
    void Plaats();
    void GrootTik();
    void VraagKlik();
    void ToonAntwoord(const QString& antwoord);
    void LaatZien(int i);
    void LaatZienTik();
    void VolgendeTik();
    void Beoordeel(int score, const QString& reactie);
    void GoedTik();
    void SlechtKlik();

    std::function<QStringList()> MenuPaden;
    TVraagGaNaarMenu GaNaarMenu;
    std::function<QStringList()> SchermKlassen;
    std::function<QWidget*()> SchermRoot;

    QWidget* FForm = nullptr;
    TKvlVlak* FKnop = nullptr;
    TKvlIcoonVlak* FKnopIcoon = nullptr;
    TKvlLabel* FKnopKruis = nullptr;
    TKvlVlak* FPaneel = nullptr;
    TKvlVlak* FSluitKnop = nullptr;
    TKvlVlak* FGrootKnop = nullptr;
    TKvlLabel* FGrootTekst = nullptr;
    TKvlLabel* lblIntro = nullptr;
    QPlainTextEdit* memVraag = nullptr;
    QPushButton* btnVraag = nullptr;
    TKvlLabel* lblStatus = nullptr;
    QPlainTextEdit* memAntwoord = nullptr;
    QWidget* pnlStappen = nullptr;
    QWidget* pnlOordeel = nullptr;
    QListWidget* lbStappen = nullptr;
    QPushButton* btnLaatZien = nullptr;
    QPushButton* btnVolgende = nullptr;
    QPushButton* btnGoed = nullptr;
    QPushButton* btnSlecht = nullptr;
    TKvlLabel* lblDank = nullptr;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void BouwPaneel();
    void BouwKnop();
    void ZetBezig(bool bezig);
    void VraagKlaar(const QString& antwoord, const QString& fout);
    void VolgDim();
    void VolgDimLater();

    bool FGroot = false;
    int FId = 0;
    std::vector<TVraagStap> FStappen;
    int FStap = 0;
    bool FZichtbaar = false;
    // A dimmed layer of a dialog is shown in the window: button and panel
    // wait under it.
    bool FOnderDim = false;
    bool FPaneelVoorDim = false;
    qreal FOnderMarge = 0;
    QPointer<QPropertyAnimation> FInfaden;
    QPointer<QWidget> FEigenKnop;
    QPointer<QWidget> FEigenPaneel;
    // The question and the rating each in the background; their answers
    // die with this panel.
    TKvlTaak FVraagTaak{this};
    TKvlTaak FOordeelTaak{this};
};

// Where the round button sits on a window of the given size: in the lower
// right corner, above the bottom margin (the status bar).
QRect VraagKnopVak(QSize venster, qreal onderMarge);
// The height the button and its gap take above the bottom margin, and the
// width it and its gap take at the window's right edge: the corner where a
// screen's own controls would lie under the button.
constexpr int kVraagKnopRuimte = 56 + 18;
constexpr int kVraagKnopBreedte = 56 + 22;
// The gap kept between the button (and its shadow) and a screen's content.
constexpr int kVraagKnopTussen = 6;
// The corner of the window the button keeps for itself: from the gap left of
// and above the button to the window's right and bottom edges; empty
// without a button.
QRect VraagKnopHoek(QSize venster, const QRect& knop);

// A bar along the bottom of a screen whose right end the round button must
// not cover (the checkout's total and "Afrekenen"): while it shows, the
// button floats above it. The bar itself stays at the bottom.
void ZetVraagKnopBoven(QWidget* balk);

// The answer body as an object: the bare object, or the object inside a
// string "value". None when it is no object; raises when "value" holds
// JSON that is no object.
std::optional<QJsonObject> LeesAntwoordJson(const QString& antwoord);
// A member as text: a string's content, a number's digits, "true" or
// "false"; empty when missing or null.
QString JsonTekst(const std::optional<QJsonObject>& o, const QString& naam);
// The request bodies, compact and plain ASCII.
QString VraagBody(const QString& vraag, const QString& scherm, const QStringList& context, const QStringList& menu);
QString OordeelBody(int id, int score, const QString& reactie);
