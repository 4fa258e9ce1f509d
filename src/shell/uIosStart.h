#pragma once
// Onboarding: what a user meets while this installation is linked to no
// practice. Links to a practice by a code mailed to a known address, or
// starts a new practice; also carries the hidden developer-server option.
// A full-window overlay over the host window, one page at a time.

#include "uClientSession.h"
#include "uKvlBouw.h"
#include "uKvlTaak.h"
#include "uUitkomst.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QLineEdit;
class QListWidget;
class QPushButton;

// Where a page's card lies in the overlay: a column of a readable width
// centred in the window, as tall as its content (inhoudHoogte, without the
// card's own padding) and no taller than the window allows; then the page
// scrolls. On a narrow window the card keeps a small margin at each side.
int IosKaartBreedte(int vensterBreedte);
QRect IosKaartPlek(const QSize& venster, int inhoudHoogte);

class TIosStart : public QObject {
    Q_OBJECT
public:
    // vorm: the host window; it owns the screen and parents its pages.
    explicit TIosStart(QWidget* vorm);
    ~TIosStart() override;

    // Forgets the practices offered before and shows the welcome page.
    void Toon();
    // The developer-server dialog.
    void OntwikkelaarsOptie();

    // Onboarding finished with a linked practice: the user name to log in
    // with (empty after a developer-server change that left it linked).
    std::function<void(const QString& gebruikersnaam)> OnKlaar;
    // Called with the page overlay after every page is built.
    std::function<void(QWidget* venster)> OnVelden;

    // The page now shown; nullptr when none.
    QWidget* Venster() const { return FVenster; }
    bool Bezig() const { return FTaak.Bezig(); }
    // A link, a new practice or a server change is on its way: its answer
    // will change the linked practice, whatever page shows by then.
    bool KoppelingBezig() const { return FTaak.Bezig() && FBlijvend; }

    // Pages and actions; public for the login overlay's shortcuts and the tests.
    void ToonWelkom();
    void ToonKoppelen(bool codeGestuurd);
    void ToonKeuzes();
    void ToonNieuw(bool codeGestuurd);
    void KlantCodeClick();
    void KoppelClick();
    void NieuwCodeClick();
    void MaakClick();
    void Kies(const TStartKeuze& keuze);
    void TitelTik();
    // Closes the current page; it is freed at the next page switch.
    void Sluit();
    // The card of the current page; nullptr when none.
    QWidget* Kaart() const { return FKaart; }

    // Fields of the current page; nullptr when the page has none.
    QLineEdit* edEmail = nullptr;
    QLineEdit* edCode = nullptr;
    QLineEdit* edPraktijk = nullptr;
    QLineEdit* edNaam = nullptr;
    QLineEdit* edWw = nullptr;
    QLineEdit* edWw2 = nullptr;
    QLineEdit* edAgentCode = nullptr;
    QListWidget* lbKeuzes = nullptr;
    TKvlLabel* lblInfo = nullptr;

    // Clock of the title clicks; tests replace it.
    std::function<QDateTime()> Nu;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void BouwPagina(const QString& titel, bool terug);
    TKvlLabel* VoegTekst(const QString& tekst, int hoogte);
    QLineEdit* VoegVeld(const QString& kop, const QString& waarde, Qt::InputMethodHints toetsenbord,
                        bool wachtwoord);
    QPushButton* VoegKnop(const QString& tekst, std::function<void()> opKlik, bool hoofd);
    // The e-mailed code step of a page: "Code sturen" first; once sent, a new
    // code, the hint, the code field and the page's own button `verder`.
    void VoegCodeStap(bool codeGestuurd, const std::function<void()>& stuur, const QString& verder,
                      std::function<void()> opVerder);
    void Voeg(QWidget* c, QMargins marges, int hoogte);
    void PaginaKlaar();
    void PlaatsKaart();
    // What happens to an answer whose page has gone by the time it arrives.
    enum class TNaVertrek {
        Vervalt,    // result and failure are dropped
        Voltooien,  // the result is completed (it changed what is stored), a failure is dropped
        Altijd      // both still run
    };
    // Runs werk in the background and klaar with its result on the UI
    // thread, with the busy cursor meanwhile; a request while one runs is
    // dropped. A write whose answer is lost is kept with `eenmaal` (when
    // given), so that its next press asks before it writes again.
    void OpAchtergrond(std::function<QString()> werk, std::function<void(const QString&)> klaar,
                       TNaVertrek naVertrek = TNaVertrek::Vervalt, TSchrijfActie<>* eenmaal = nullptr);
    // Asks the server to mail a code for `doel` ("koppelen", "nieuw"); then
    // shows the page's code state with the server's text as the hint.
    void VraagCode(const QString& email, const QString& doel, std::function<void()> toonCodeStap);

    QWidget* FForm;
    QPointer<QWidget> FVenster;
    QPointer<QWidget> FOudVenster;
    QWidget* FKaart = nullptr;
    QWidget* FInhoud = nullptr;
    int FY = 0;
    QString FEmail;
    QString FPraktijk;
    QString FNaam;
    QString FWw;
    QString FAgentCode;
    std::vector<TStartKeuze> FKeuzes;
    // The address and code that gave FKeuzes.
    QString FKeuzeEmail;
    QString FKeuzeCode;
    int FTikken = 0;
    QDateTime FTikTijd;
    // The one server request at a time; its answer dies with this screen.
    TKvlTaak FTaak{this};
    // The new practice: no read can tell whether a lost answer made it, so
    // the next "Maak" asks first.
    TSchrijfActie<> FNieuwePraktijk{
        QStringLiteral("De praktijk is misschien al aangemaakt. Toch nog een keer aanmaken?")};
    // The running request's answer still acts after its page has gone.
    bool FBlijvend = false;
    // Whether new practices may sign up: asked apart from FTaak, without the
    // busy cursor, while the welcome page is already on screen.
    TKvlTaak FAanmelden{this};
};
