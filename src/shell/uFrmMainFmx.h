#pragma once
// The program's one window: login, top bar, side menu, content area with
// the screen registry, status bar and the keys every screen shares.

#include "uFmxInlogEenvoudig.h"
#include "uFmxZijmenu.h"
#include "uRechten.h"
#include "uSchermen.h"

#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class QCheckBox;
class QTimer;
class TFmxVraag;

// One registered screen. Obj and Vlak belong to the registry.
class TScherm {
public:
    ~TScherm();
    QString Sleutel;
    QString Titel;
    QWidget* Vlak = nullptr;
    QObject* Obj = nullptr;
    std::function<QObject*(QWidget*)> Maak;
    TProc Laad;
    std::function<bool()> Terug;
};

// A rectangle that draws its stroke on the chosen sides only.
class TZijdeVlak : public QWidget {
    Q_OBJECT
public:
    TZijdeVlak(QWidget* ouder, TAlphaColor vulling, TAlphaColor lijn, Qt::Edges zijden);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    TAlphaColor FVulling;
    TAlphaColor FLijn;
    Qt::Edges FZijden;
};

class TFrmMainFmx : public QWidget {
    Q_OBJECT
public:
    explicit TFrmMainFmx(QWidget* ouder = nullptr);
    ~TFrmMainFmx() override;

    void NaInloggen();
    void UitlogTik();
    void Uitloggen();
    void Terug();
    void Ververs();
    TFmxAgendaBasis* Agenda() const;
    bool Mag(TRecht recht) const;
    static bool IsOnline();

    TScherm* Registreer(const QString& sleutel, const QString& titel, std::function<QObject*(QWidget*)> maak,
                        TProc laad, std::function<bool()> terug);
    void ToonScherm(const QString& sleutel);
    void SluitSchermen();
    void BouwMenu();
    void WerkStatusBij();

    // For the screens' owners and the tests.
    TScherm* Scherm(const QString& sleutel) const;
    TScherm* Huidig() const { return FHuidig; }
    QObject* Object(const QString& sleutel) const;
    int SchermAantal() const { return int(FSchermen.size()); }
    TFmxLoginBasis* Login() const { return FLogin; }
    TFmxZijmenu* Menu() const { return FMenu; }
    QWidget* App() const { return FApp; }
    // The screen cannot hold the designed size: show the window maximised.
    bool OpentMaximaal() const { return FMaximaal; }
    QWidget* InhoudVlak() const { return FInhoud; }
    TKvlLabel* TitelTekst() const { return FTitel; }
    TKvlKnopVlak* TerugKnop() const { return FTerugKnop; }
    TKvlKnopVlak* VerversKnop() const { return FVerversKnop; }
    TKvlKnopVlak* UitlogKnop() const { return FUitlogKnop; }
    TFmxHerinneraarBasis* HerinneraarObj() const { return FHerinneraar; }
    QString StatusTekst(int vak) const;
    QTimer* StatusTimer() const { return FStatusTimer; }
    QCheckBox* HelpVink() const { return FHelpVink; }
    // The helpdesk panel, built when first needed (the sign-in card has none).
    TFmxVraag* Vraag();
    // The help classes of the screen shown now, ending with "TFrmMain".
    QStringList HelpKlassen() const;
    // Opens the side-menu item of a path: the item, or nullptr and why not.
    QWidget* GaNaarMenu(const QString& pad, QString& melding);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // Asks each of the screens' questions in turn, then signs out.
    void VraagEnLogUit(QStringList vragen);
    void RuimSchermenOp();
    void MaakBalk();
    void MaakStatusbalk();
    void MaakHulp();
    void StatusTik();
    bool Toets(QKeyEvent* e);
    bool DialoogOpen() const;
    void NaarKlantkaart(int klantId);
    void NaarKassaVanAfspraak(int afspraakId);
    void NaarKassaVanBon(int bonId);
    void HerlaadAgenda();
    void KiesMenu(const QString& sleutel);
    void KolombreedtesTik();

    TFmxLoginBasis* FLogin = nullptr;
    QWidget* FApp = nullptr;
    TFmxZijmenu* FMenu = nullptr;
    TZijdeVlak* FBalk = nullptr;
    TKvlLabel* FTitel = nullptr;
    TKvlKnopVlak* FTerugKnop = nullptr;
    TKvlKnopVlak* FVerversKnop = nullptr;
    TKvlKnopVlak* FUitlogKnop = nullptr;
    QWidget* FRechts = nullptr;
    QWidget* FInhoud = nullptr;
    std::map<QString, std::unique_ptr<TScherm>> FSchermen;
    // Closed screens that wait for an open box to return.
    std::vector<std::unique_ptr<TScherm>> FWeg;
    TScherm* FHuidig = nullptr;
    TFmxHerinneraarBasis* FHerinneraar = nullptr;
    TZijdeVlak* FStatus = nullptr;
    std::array<TKvlLabel*, 5> FStatusVak{};
    QTimer* FStatusTimer = nullptr;
    QCheckBox* FHelpVink = nullptr;
    TFmxVraag* FVraag = nullptr;
    // The key last seen and the control it was seen at.
    struct TGezieneToets {
        int Toets = 0;
        Qt::KeyboardModifiers Standen;
        bool Herhaling = false;
        quint64 Tijd = 0;
        QPointer<QWidget> Bij;
    };
    TGezieneToets FLaatsteToets;
    bool FMaximaal = false;
};

extern TFrmMainFmx* FrmMainFmx;

// Where the main window opens on a screen whose free area (without task
// bars) is `vrij`: its client area of the designed size, centred, where that
// fits with room for the window's frame; else as large as the free area
// allows with the frame, and then shown maximised.
struct TVensterPlek {
    QRect Geometrie;
    bool Maximaal = false;
};
TVensterPlek VensterPlek(QSize ontwerp, QRect vrij);

// "dddd d mmmm yyyy" in Dutch, and the ISO week, whatever the machine's locale.
QString StatusDatumTekst(const QDate& d);
