/*
 * Holds a plain login card and the hook that lets another card take its place. MaakLogin asks the
 * registered maker first and builds the plain card otherwise. On the card, Enter or the button
 * leads to InlogTik, which logs in through the shared client session and reports success through
 * OnIngelogd. Showing the card again wipes the password but keeps the user name.
 */
#include "uFmxInlogEenvoudig.h"

#include "uClientSession.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace {
// A local static is built at the first call, so a maker can be set at any moment, even during
// static initialisation.
TLoginMaker& Maker()
{
    static TLoginMaker m;
    return m;
}
}

void ZetWachtwoordVeld(QLineEdit* veld)
{
    veld->setEchoMode(QLineEdit::Password);
    // Setting the text after every edit drops the history; the cursor stays.
    QObject::connect(veld, &QLineEdit::textEdited, veld, [veld] {
        // setText moves the cursor to the end: typing at position 2 of 6 would otherwise continue
        // at 6. It does not emit textEdited, so this handler does not call itself.
        const int plek = veld->cursorPosition();
        veld->setText(veld->text());
        veld->setCursorPosition(plek);
    });
}

void WisGeschiedenis(QLineEdit* veld, const QString& tekst)
{
    veld->setText(tekst);
}

TFmxLoginBasis::TFmxLoginBasis(QWidget* ouder) : QWidget(ouder) {}

void TFmxLoginBasis::Toon()
{
    show();
    raise();
}

void TFmxLoginBasis::Verberg() { hide(); }

TFmxInlogEenvoudig::TFmxInlogEenvoudig(QWidget* ouder) : TFmxLoginBasis(ouder)
{
    const TKvlThema t = Thema();
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, KvlKleur(t.Achtergrond));
    setPalette(p);
    TKvlDock::Van(this);

    auto* kaart = new TKvlVlak(this);
    kaart->ZetVulling(t.Vlak);
    kaart->ZetRand(t.Lijn);
    kaart->ZetHoek(t.Hoek);
    KvlDock(kaart, KvlUitlijn::Midden, {}, 380, 330);
    KvlZetOpvulling(kaart, QMargins(8, 16, 8, 16));

    KvlTekst(kaart, QStringLiteral("Kravelin"), t.TitelGrootte, t.Tekst, true);
    FGebruiker = KvlVeld(kaart, QStringLiteral("Gebruikersnaam"), QString());
    FWachtwoord = KvlVeld(kaart, QStringLiteral("Wachtwoord"), QString());
    ZetWachtwoordVeld(FWachtwoord);
    KvlRuimte(kaart, 8);
    FKnop = KvlKnop(kaart, QStringLiteral("Inloggen"), 0, [this] { InlogTik(); });
    FStatus = KvlTekst(kaart, QString(), t.TekstGrootte, t.Fout, false);
    FStatus->setWordWrap(true);
    KvlZetAutoHoogte(FStatus, true);
    connect(FGebruiker, &QLineEdit::returnPressed, this, [this] { FWachtwoord->setFocus(); });
    connect(FWachtwoord, &QLineEdit::returnPressed, this, [this] { InlogTik(); });
}

void TFmxInlogEenvoudig::Toon()
{
    WisGeschiedenis(FWachtwoord, QString());
    WisGeschiedenis(FGebruiker, FGebruiker->text());
    FStatus->clear();
    TFmxLoginBasis::Toon();
    FGebruiker->setFocus();
}

void TFmxInlogEenvoudig::InlogTik()
{
    const QString naam = FGebruiker->text().trimmed();
    if (naam.isEmpty() || FWachtwoord->text().isEmpty()) {
        FStatus->setText(QStringLiteral("Vul gebruikersnaam en wachtwoord in."));
        return;
    }
    FStatus->setText(QStringLiteral("Bezig met inloggen..."));
    TClientSession& sessie = TClientSession::Instance();
    const bool gelukt = sessie.Login(naam, FWachtwoord->text());
    // Wiped whatever the outcome, and before OnIngelogd runs, so a failed attempt means typing the
    // password again.
    WisGeschiedenis(FWachtwoord, QString());
    if (gelukt && !sessie.Token().isEmpty()) {
        FStatus->clear();
        if (OnIngelogd)
            OnIngelogd();
        return;
    }
    // This card has no code step, so the half-finished login is ended before the message is shown.
    if (sessie.MfaNodig()) {
        sessie.Uitloggen();
        FStatus->setText(QStringLiteral("Tweestapsverificatie kan in deze versie nog niet worden afgerond."));
        return;
    }
    const QString fout = sessie.LaatsteFout();
    FStatus->setText(fout.isEmpty() ? QStringLiteral("Inloggen is niet gelukt.") : fout);
}

void ZetLoginMaker(TLoginMaker maker) { Maker() = std::move(maker); }

// A maker that is unset or returns null falls back to the plain card, so the caller always gets a
// widget. ZetLoginMaker has to run before this to have effect.
TFmxLoginBasis* MaakLogin(QWidget* vorm)
{
    if (Maker())
        if (TFmxLoginBasis* l = Maker()(vorm))
            return l;
    return new TFmxInlogEenvoudig(vorm);
}
