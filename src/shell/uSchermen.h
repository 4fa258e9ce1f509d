#pragma once
// What the main window needs of the screens of the later areas (agenda,
// clients, checkout, stock, bookkeeping, settings, figures). The shell only
// knows these interfaces; each area registers a maker per class name, and a
// class without a maker shows a plain "not yet available" page.

#include "uKvlBouw.h"
#include "uKlok.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <functional>
#include <stdexcept>

class QTimer;
class TFmxHerinneraarBasis;

// The contract every screen object follows: built inside its parent, no
// server work until Laad, Terug answers whether it used "back" itself.
class TFmxScherm : public QObject {
    Q_OBJECT
public:
    TFmxScherm(QObject* eigenaar, QWidget* vorm, QWidget* ouder);
    QWidget* Vorm() const { return FVorm; }
    QWidget* Ouder() const { return FOuder; }
    virtual void Laad() {}
    virtual bool Terug() { return false; }
    // What signing out would lose here, as the question to ask first;
    // empty when nothing would be lost.
    virtual QString UitlogVraag() const { return {}; }

    std::function<bool()> OpOnline;
    // Connected when no online test was handed over, or when it says so.
    bool IsOnline() const { return !OpOnline || OpOnline(); }

private:
    QWidget* FVorm;
    QWidget* FOuder;
};

// ---- agenda and availability ----

class TFmxAgendaBasis : public TFmxScherm {
    Q_OBJECT
public:
    using TFmxScherm::TFmxScherm;
    // Asked before the window's own Esc and F5; true: the key was used.
    virtual bool Toets(int toets, Qt::KeyboardModifiers shift) { return false; }
    virtual void OpenAfspraak(int id) {}
    virtual QDate Datum() const { return Klok::Vandaag(); }

    TFmxHerinneraarBasis* Herinneraar = nullptr;
    std::function<void(QDate)> OnDatum;
    TProcInt OnKlantkaart;
    std::function<void(QDate, int)> OnReisroute;
    TProcInt OnAfrekenen;
};

class TFmxWachtlijstBasis : public TFmxScherm {
    Q_OBJECT
public:
    using TFmxScherm::TFmxScherm;
    TProc OnGewijzigd;
};

// The appointment reminders; the base keeps the per-user setting and its
// timer, the agenda area adds the notifications.
class TFmxHerinneraarBasis : public QObject {
    Q_OBJECT
public:
    explicit TFmxHerinneraarBasis(QObject* eigenaar);
    // The per-user setting "AgendaHerinneringAan" (default on).
    bool Aan() const;
    // Stores the setting and switches the timer; on: refreshes at once.
    void ZetAan(bool aan);
    virtual void Stop();
    bool TimerLoopt() const;
    // The per-user setting "AgendaHerinneringMin": minutes before an
    // appointment, 1..240 (default 10), clamped on read and on write.
    int Minuten() const;
    void ZetMinuten(int minuten);

    // Makes the next tick reload (after every agenda load, and when
    // switched on); the base does nothing.
    virtual void Ververs() {}

    TProcInt OnOpenAfspraak;

protected:
    // The 30-second timer's work; the base does nothing.
    virtual void Tick() {}
    QTimer* FTimer;
};

// ---- clients and dossier ----

class TFmxKlantenBasis : public TFmxScherm {
    Q_OBJECT
public:
    using TFmxScherm::TFmxScherm;
    virtual void OpenKlant(int klantId) {}
    // The open client card holds what signing out would lose: typed data,
    // a typed report, risk-inventory answers, a dictation under way.
    virtual bool OnopgeslagenWerk() const { return false; }
    QString UitlogVraag() const override { return OnopgeslagenWerk() ? OnopgeslagenVraag() : QString(); }
    // The question before that work is lost, the register's and sign-out's.
    static QString OnopgeslagenVraag()
    {
        return QStringLiteral("De wijzigingen op de open patiëntenkaart zijn nog niet opgeslagen. Toch doorgaan (de "
                              "wijzigingen gaan verloren)?");
    }
};

// Recall, missing reports and duplicates.
class TFmxKlantLijst : public TFmxScherm {
    Q_OBJECT
public:
    using TFmxScherm::TFmxScherm;
    TProcInt OnKlantkaart;
};

// ---- checkout, invoices and care claims ----

class TFmxKassaBasis : public TFmxScherm {
    Q_OBJECT
public:
    using TFmxScherm::TFmxScherm;
    virtual void VanAfspraak(int afspraakId) {}
    virtual void VanGeparkeerd(int bonId) {}

    TProcInt OnKlantkaart;
    TProc OnGeparkeerd;
    TProc OnAfgerekend;
};

class TFmxGeparkeerdBasis : public TFmxScherm {
    Q_OBJECT
public:
    using TFmxScherm::TFmxScherm;
    TProcInt OnOpenInKassa;
};

class TFmxVerzamelBasis : public TFmxScherm {
    Q_OBJECT
public:
    using TFmxScherm::TFmxScherm;
    TProc OnGroepen;
};

class TFmxFacturenBasis : public TFmxScherm {
    Q_OBJECT
public:
    using TFmxScherm::TFmxScherm;
    TProcInt OnKlantkaart;
    TProc OnGewijzigd;
};

// ---- purchasing and stock ----

class TFmxVoorraadBasis : public TFmxScherm {
    Q_OBJECT
public:
    using TFmxScherm::TFmxScherm;
    TProc OnLocaties;
};

// ---- makers ----

struct TSchermArgs {
    QWidget* Vorm = nullptr;
    QWidget* Ouder = nullptr;
    // The one extra argument some classes take: Website (TFmxInstellingen),
    // MagInstellingen (TFmxMarketing), Boekhouding (TFmxCijfers).
    bool Extra = false;
    // TFmxBeheer: the name of its configuration routine ("BlokkadesConfig").
    QString Config;
};
using TSchermMaker = std::function<TFmxScherm*(const TSchermArgs&)>;
using THerinneraarMaker = std::function<TFmxHerinneraarBasis*(QObject* eigenaar)>;

// Registers the maker of a screen class ("TFmxAgenda", "TFmxBeheer", ...);
// an empty maker removes it again.
void ZetSchermMaker(const QString& klasse, TSchermMaker maker);
bool HeeftSchermMaker(const QString& klasse);
void ZetHerinneraarMaker(THerinneraarMaker maker);

// The text of the page of a class that has no maker yet.
QString NogNietBeschikbaarTekst();
// Puts that page into the parent.
void ToonNogNietBeschikbaar(QWidget* ouder);

TFmxScherm* MaakSchermObject(const QString& klasse, const TSchermArgs& args,
                             const std::function<TFmxScherm*()>& plaatshouder);
TFmxHerinneraarBasis* MaakHerinneraar(QObject* eigenaar);

// A screen of class T: its maker's, else the placeholder page in T's shape.
template <class T>
T* MaakScherm(const QString& klasse, const TSchermArgs& args)
{
    TFmxScherm* s = MaakSchermObject(klasse, args, [&args]() -> TFmxScherm* {
        ToonNogNietBeschikbaar(args.Ouder);
        return new T(nullptr, args.Vorm, args.Ouder);
    });
    auto* t = qobject_cast<T*>(s);
    if (!t) {
        delete s;
        throw std::runtime_error("Scherm " + klasse.toStdString() + " heeft een onverwacht type");
    }
    return t;
}
