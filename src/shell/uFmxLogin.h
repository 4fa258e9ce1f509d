#pragma once
// The login card that covers the window until a user is logged in: the
// linked practice, user name and password, the second login step, the terms
// check, and onboarding when no practice is linked yet.

#include "uFmxInlogEenvoudig.h"

#include <QPointer>

class QLineEdit;
class TIosStart;

class TFmxLogin : public TFmxLoginBasis {
    Q_OBJECT
public:
    // vorm: the window the dialogs and onboarding cover; ouder: where the
    // backdrop lives (the window itself).
    TFmxLogin(QWidget* vorm, QWidget* ouder);
    ~TFmxLogin() override;

    void Toon() override;
    void Verberg() override;

    // For the tests.
    QLineEdit* Gebruiker() const { return FGebruiker; }
    QLineEdit* Wachtwoord() const { return FWachtwoord; }
    TKvlLabel* Status() const { return FStatus; }
    TKvlLabel* Praktijk() const { return FPraktijk; }
    TKvlKnopVlak* InlogKnop() const { return FInlogKnop; }
    TKvlLabel* KoppelLink() const { return FKoppel; }
    TKvlVlak* Kaart() const { return FKaart; }
    TIosStart* Start() const;
    bool Bezig() const { return FBezig; }

    void InlogTik();
    void KoppelTik();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void ToonPraktijk();
    bool VeldToets(QLineEdit* veld, QKeyEvent* e);
    void MfaStap();
    void MfaKeuze();
    void MfaCode(const QString& melding, const QString& geheim, const QString& otpUri);
    void Klaar();
    void Geweigerd();
    void ZetStatus(const QString& tekst, TAlphaColor kleur);

    QPointer<QWidget> FForm;
    TKvlVlak* FKaart = nullptr;
    QLineEdit* FGebruiker = nullptr;
    QLineEdit* FWachtwoord = nullptr;
    TKvlLabel* FStatus = nullptr;
    TKvlLabel* FPraktijk = nullptr;
    TKvlKnopVlak* FInlogKnop = nullptr;
    TKvlLabel* FKoppel = nullptr;
    // Owned by the window, like this overlay.
    QPointer<TIosStart> FStart;
    // A login request runs: a second Enter or click must not start another.
    bool FBezig = false;
    // A user signed in since the card was last shown: shown again after
    // signing out, the card starts at the user name.
    bool FWasIngelogd = false;
    // The refused server address of the settings file was told once.
    bool FAdresGemeld = false;
};
