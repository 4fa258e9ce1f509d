#pragma once
// What the main window needs of its login overlay, and a plain login card
// (user name, password, "Inloggen") to start with.

#include "uKvlBouw.h"

#include <QWidget>
#include <functional>

class QLineEdit;

class TFmxLoginBasis : public QWidget {
    Q_OBJECT
public:
    explicit TFmxLoginBasis(QWidget* ouder);
    virtual void Toon();
    virtual void Verberg();
    // Login (and everything the server asked after it) is done.
    TProc OnIngelogd;
};

class TFmxInlogEenvoudig : public TFmxLoginBasis {
    Q_OBJECT
public:
    explicit TFmxInlogEenvoudig(QWidget* ouder);
    void Toon() override;
    void InlogTik();

    QLineEdit* FGebruiker = nullptr;
    QLineEdit* FWachtwoord = nullptr;
    TKvlKnopVlak* FKnop = nullptr;
    TKvlLabel* FStatus = nullptr;
};

// The sign-in fields keep no typing history: a password field without undo
// (its history would hold every character typed), and emptying or keeping a
// field's text with the history dropped (clear() is recorded for undo).
void ZetWachtwoordVeld(QLineEdit* veld);
void WisGeschiedenis(QLineEdit* veld, const QString& tekst);

// The login overlay the main window creates (vorm: the window).
using TLoginMaker = std::function<TFmxLoginBasis*(QWidget* vorm)>;
void ZetLoginMaker(TLoginMaker maker);
TFmxLoginBasis* MaakLogin(QWidget* vorm);
