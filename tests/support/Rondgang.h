#pragma once
// A walk over the whole program as each sample user sees it: signed in on
// the sample practice in the 1400 x 860 main window, every screen the side
// menu offers, and on each screen every card dialog, sheet and input dialog
// its buttons open (rows chosen first, a sheet's options and a dialog's own
// buttons one level further). At each place the registered checks run.
//
// Questions are answered "no" (a three-way one "Annuleren"), messages
// noted, print and file dialogs cancelled and links not opened, so the walk
// never blocks. It waits on conditions only.
//
// A check registers itself from its own file:
//   namespace { const TRondgangRegistratie<TMijnControle> reg("mijn"); }
// KVL_RONDGANG_CONTROLES="a,b" runs only those checks (for a developer).

#include "NepServer.h"
#include "uKvlBouw.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TFrmMainFmx;
class TKvlVenster;
class TKvlBlad;
class TKvlDimLaag;
class TRondgang;

// One place of the walk, as a check gets it.
struct TRondgangPlek {
    // "admin/kassa", "admin/kassa/Korting...", "admin/facturen/Acties/Betaling boeken"
    QString Pad;
    QString Gebruiker;
    QString Scherm; // the screen's menu key
    TFrmMainFmx* Hoofd = nullptr;
    TNepServer* Server = nullptr;
    // What the place shows: the screen's area, or the open dialog's layer.
    QPointer<QWidget> Wortel;
    // The dialog or sheet open here (its dimming layer); null on a screen.
    QPointer<TKvlDimLaag> Dialoog;
    // A card dialog's object, a choice sheet (null when the dialog is another kind).
    QPointer<TKvlVenster> Venster;
    QPointer<TKvlBlad> Blad;
    // An input dialog asked through the dialog hook (no widget then): valid
    // while the check runs. A check may answer it; the first answer counts,
    // else it is cancelled.
    const KvlDialoog* Invoer = nullptr;
    std::optional<KvlDialoogAntwoord> Antwoord;
    // Input dialogs: run once the press that asked it has returned and its
    // work has settled (for what the answer led to).
    std::vector<std::function<void(TRondgangPlek&)>> Daarna;

    // The requests the server received and the messages shown (through the
    // dialog hook) since the press that led here, or since Merk.
    std::vector<TOpgenomenVerzoek> Verzoeken() const;
    QStringList Meldingen() const;
    void Merk();
    // The place again as the walk reached it (a check that closed it);
    // false when it cannot be reached again. Updates the widgets above.
    bool Heropen();
    // Lets what was started run: background work and queued events.
    static void Wacht();

    TRondgang* Ronde = nullptr;
    size_t VerzoekenVanaf = 0;
    qsizetype MeldingenVanaf = 0;
};

class TRondgangControle {
public:
    virtual ~TRondgangControle() = default;
    // At every place. Failures go through gtest (ADD_FAILURE with the path).
    virtual void Plek(TRondgangPlek& plek) = 0;
    // After the walk of one case, with every path visited.
    virtual void Einde(const QStringList& paden) { (void)paden; }
};

using TRondgangMaker = std::function<std::unique_ptr<TRondgangControle>()>;
void RondgangRegistreer(const QString& naam, TRondgangMaker maker);
QStringList RondgangControles();

template <class T>
struct TRondgangRegistratie {
    explicit TRondgangRegistratie(const char* naam)
    {
        RondgangRegistreer(QString::fromLatin1(naam), [] { return std::make_unique<T>(); });
    }
};

// What one walk covers: a sample user, and the menu keys of the screens
// (empty: all the user's screens).
struct TRondgangOpdracht {
    QString Gebruiker = QStringLiteral("admin");
    QStringList Schermen;
    // A screen key outside the list is left out (for a case per area).
    QStringList Zonder;
    // Levels below a screen: 1 the dialogs its buttons open, 2 also what
    // a dialog's buttons and a sheet's options open.
    int Diepte = 2;
};

struct TRondgangVerslag {
    QStringList Paden;     // every place visited, in order
    QStringList Problemen; // what the walk itself could not do (not a check's finding)
    bool Ingelogd = false;
};

// Walks once with the registered checks (or the given ones instead).
TRondgangVerslag RondgangLoop(const TRondgangOpdracht& opdracht,
                              std::vector<std::unique_ptr<TRondgangControle>> controles = {});

// ---- small helpers for checks ----

// The visible, enabled controls of a kind inside a widget (the dialogs
// above it left out when it is a screen).
std::vector<QWidget*> RondgangControls(QWidget* wortel, const std::function<bool(QWidget*)>& soort);
// The caption a field is known by: its accessible name, else the text of
// the label tied to it, else its placeholder.
QString RondgangVeldNaam(QWidget* veld);
