#pragma once
// The second login step: a code from the authenticator app or from an
// e-mail, setting up the app with a QR code, and moving the app to a new
// device. Card dialogs over the window; all server work through the session.

#include "uKvlBouw.h"
#include "uQrCode.h"

#include <QObject>
#include <QWidget>

class QPainter;

// Paints a QR matrix centred in a square with a quiet zone of four modules.
class TMfaQrTekenaar : public QObject {
    Q_OBJECT
public:
    explicit TMfaQrTekenaar(QObject* eigenaar) : QObject(eigenaar) {}
    TQrMatrix Qr;
    // sender: the paint box, whose size sets the square.
    void Teken(QWidget* sender, QPainter& canvas) const;
};

// The paint box of the set-up dialog.
class TMfaQrVlak : public QWidget {
    Q_OBJECT
public:
    TMfaQrVlak(QWidget* ouder, TMfaQrTekenaar* tekenaar);
    TMfaQrTekenaar* Tekenaar() const { return FTekenaar; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    TMfaQrTekenaar* FTekenaar;
};

// Sleutel not empty: set-up of the authenticator app, with the QR code of
// OtpUri. OnKlaar runs once the login is complete; OnStatus gets the texts
// for the login card's status line.
void KvlMfaVenster(QWidget* vorm, const QString& melding, const QString& sleutel, const QString& otpUri,
                   TProc onKlaar, TProcTekst onStatus);
// Moves the authenticator to a new device after a mailed code.
void NieuwToestel(QWidget* vorm, TProc onKlaar, TProcTekst onStatus);
// Shows melding (when not empty) and opens the code dialog again.
void TerugNaarCode(QWidget* vorm, TProc onKlaar, TProcTekst onStatus, const QString& melding);

// A blank after every fourth character, except at the end.
QString SleutelInGroepen(const QString& s);
// On the clipboard, when there is one, with a message.
void KopieerSleutel(const QString& s);
