/*
 * Runs the full sign-in on a card that covers the window. InlogTik sends the name and password; a
 * plain success goes straight to Klaar, while a second step passes through MfaStap and the code
 * window first. Klaar checks the terms and is the one place that reports OnIngelogd, so no route
 * skips that check. The dialogs answer later through callbacks, which hold a QPointer to the card
 * because it may be gone by then. Toon picks the starting point: onboarding when no practice is
 * linked, otherwise the field the user needs next.
 */
#include "uFmxLogin.h"

#include "uClientSession.h"
#include "uFmxMfa.h"
#include "uFmxVoorwaarden.h"
#include "uIosStart.h"
#include "uKvlSchaduw.h"
#include "uKvlVenster.h"
#include "uLogboek.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QFile>
#include <QPixmap>
#include <QTimer>
#include <utility>

namespace {

TKvlLabel* Kop(QWidget* ouder, const QString& tekst, const QRect& plek)
{
    auto* l = new TKvlLabel(ouder, tekst);
    l->ZetLetter(13);
    l->ZetKleur(Thema().TekstZacht);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setWordWrap(true);
    l->setGeometry(plek);
    return l;
}

QLineEdit* Veld(QWidget* ouder, const QRect& plek)
{
    auto* e = new QLineEdit(ouder);
    QFont f = e->font();
    f.setPixelSize(13);
    e->setFont(f);
    e->setGeometry(plek);
    return e;
}

} // namespace

TFmxLogin::TFmxLogin(QWidget* vorm, QWidget* ouder) : TFmxLoginBasis(ouder), FForm(vorm)
{
    const TKvlThema t = Thema();
    setObjectName(QStringLiteral("FmxLogin"));
    // This widget is the backdrop: its visibility is the overlay's.
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, KvlKleur(t.Achtergrond));
    setPalette(p);
    if (ouder)
        KvlDock(this, KvlUitlijn::Inhoud);
    TKvlDock::Van(this);

    FKaart = new TKvlVlak(this);
    FKaart->setObjectName(QStringLiteral("LoginKaart"));
    FKaart->ZetVulling(0xFFFFFFFF);
    FKaart->ZetRand(t.Lijn);
    FKaart->ZetHoek(12);
    // Of the height of 375 the logo strip takes 112, which leaves about 260 for the fields. The
    // lowest row there ends at 222 + 20 = 242, so a new row needs a taller card.
    KvlDock(FKaart, KvlUitlijn::Midden, {}, 380, 375);
    KvlGeefSchaduw(FKaart, 12);
    TKvlDock::Van(FKaart);

    auto* strook = new QWidget(FKaart);
    KvlDock(strook, KvlUitlijn::Boven, {}, -1, 112);
    TKvlDock::Van(strook);
    // Asked first: a missing picture would have every image plugin loaded
    // to find out that nothing can read it.
    const QString logoPad = QStringLiteral(":/KRAVELIN_LOGO");
    const QPixmap logo = QFile::exists(logoPad) ? QPixmap(logoPad) : QPixmap();
    if (!logo.isNull()) {
        auto* beeld = new QLabel(strook);
        beeld->setPixmap(logo.scaled(332, 72, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        beeld->setAlignment(Qt::AlignCenter);
        beeld->setAttribute(Qt::WA_TransparentForMouseEvents);
        KvlDock(beeld, KvlUitlijn::Midden, {}, 332, 72);
    } else {
        auto* naam = new TKvlLabel(strook, QStringLiteral("Kravelin"));
        naam->setObjectName(QStringLiteral("LoginLogoTekst"));
        naam->ZetLetter(32, true);
        naam->ZetKleur(t.Primair);
        naam->setAlignment(Qt::AlignCenter);
        KvlDock(naam, KvlUitlijn::Vullen);
    }
    auto* scheiding = new TKvlVlak(FKaart);
    scheiding->ZetVulling(t.Lijn);
    KvlDock(scheiding, KvlUitlijn::Boven, QMargins(24, 1, 24, 0), -1, 1);

    auto* velden = new QWidget(FKaart);
    KvlDock(velden, KvlUitlijn::Vullen);
    // The captions may reach into the left margin: wider fonts than the
    // original's would clip "Gebruikersnaam".
    TKvlLabel* kopGebruiker = Kop(velden, QStringLiteral("Gebruikersnaam"), QRect(12, 24, 116, 30));
    // Both fields run from 144 to 144 + 212 = 356, the right edge the status text also has (24 +
    // 332), which leaves 24 free on a card 380 wide. The captions end at 12 + 116 = 128.
    FGebruiker = Veld(velden, QRect(144, 24, 212, 30));
    FGebruiker->setObjectName(QStringLiteral("FGebruiker"));
    KvlLabelVoor(kopGebruiker, FGebruiker);
    TKvlLabel* kopWachtwoord = Kop(velden, QStringLiteral("Wachtwoord"), QRect(12, 66, 116, 30));
    FWachtwoord = Veld(velden, QRect(144, 66, 212, 30));
    KvlLabelVoor(kopWachtwoord, FWachtwoord);
    FWachtwoord->setObjectName(QStringLiteral("FWachtwoord"));
    ZetWachtwoordVeld(FWachtwoord);
    TKvlDock::Van(velden);
    FInlogKnop = KvlKnop(velden, QStringLiteral("Inloggen"), 0, [this] { InlogTik(); });
    // The button is taken out of the docking before it gets its fixed place, so that the layout
    // does not move it away from under the fields.
    KvlZetUitlijn(FInlogKnop, KvlUitlijn::Geen);
    FInlogKnop->setGeometry(144, 114, 212, 36);
    FStatus = new TKvlLabel(velden);
    FStatus->setObjectName(QStringLiteral("FStatus"));
    FStatus->ZetLetter(12);
    FStatus->ZetKleur(t.Fout);
    FStatus->setWordWrap(true);
    FStatus->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    FStatus->setGeometry(24, 158, 332, 36);
    FPraktijk = new TKvlLabel(velden);
    FPraktijk->setObjectName(QStringLiteral("FPraktijk"));
    FPraktijk->ZetLetter(12);
    FPraktijk->ZetKleur(t.TekstZacht);
    FPraktijk->setGeometry(24, 198, 332, 20);
    FKoppel = new TKvlLabel(velden, QStringLiteral("Andere praktijk koppelen..."));
    FKoppel->setObjectName(QStringLiteral("KoppelLink"));
    QFont f = FKoppel->font();
    f.setPixelSize(12);
    f.setUnderline(true);
    FKoppel->setFont(f);
    FKoppel->ZetKleur(t.Primair);
    FKoppel->setCursor(Qt::PointingHandCursor);
    FKoppel->setGeometry(24, 222, 180, 20);
    // A label has no click signal; eventFilter turns a left button release on it into KoppelTik.
    FKoppel->installEventFilter(this);

    FGebruiker->installEventFilter(this);
    FWachtwoord->installEventFilter(this);

    FStart = new TIosStart(vorm);
    // Runs when onboarding is done. With the flag down and a name filled in, Toon puts the cursor
    // in the password; with an empty name it goes to the user name. The flag must therefore be
    // lowered before Toon is called.
    FStart->OnKlaar = [this](const QString& gebruikersnaam) {
        // A name just linked: the card asks for its password.
        FWasIngelogd = false;
        ToonPraktijk();
        WisGeschiedenis(FGebruiker, gebruikersnaam);
        WisGeschiedenis(FWachtwoord, QString());
        FStatus->clear();
        Toon();
    };
    hide();
}

TFmxLogin::~TFmxLogin()
{
    // The onboarding screen belongs to the window; it must not call back here.
    if (FStart)
        FStart->OnKlaar = nullptr;
}

TIosStart* TFmxLogin::Start() const { return FStart.data(); }

void TFmxLogin::ZetStatus(const QString& tekst, TAlphaColor kleur)
{
    FStatus->ZetKleur(kleur);
    FStatus->setText(tekst);
}

void TFmxLogin::ToonPraktijk()
{
    const TKvlThema t = Thema();
    TClientSession& sessie = TClientSession::Instance();
    QString tekst = QStringLiteral("Praktijk: ") + sessie.Administratie();
    // Both branches set the colour because the label is reused: after a switch away from the test
    // server it would otherwise stay in the error colour.
    if (sessie.OntwikkelModus()) {
        tekst += QStringLiteral("  (testserver)");
        FPraktijk->ZetKleur(t.Fout);
    } else {
        FPraktijk->ZetKleur(t.TekstZacht);
    }
    FPraktijk->setText(tekst);
}

void TFmxLogin::Toon()
{
    // A new sign-in starts without the earlier one's typing to undo.
    WisGeschiedenis(FWachtwoord, QString());
    WisGeschiedenis(FGebruiker, FGebruiker->text());
    ToonPraktijk();
    show();
    raise();
    const QPointer<TFmxLogin> zelf(this);
    // Told once in the life of this card, however often it is shown. The message waits for the
    // event loop, so Toon finishes first, and the normal start below goes on regardless.
    if (const QString geweigerd = TClientSession::Instance().GeweigerdAdresMelding();
        !geweigerd.isEmpty() && !FAdresGemeld) {
        FAdresGemeld = true;
        LogWaarschuwing(geweigerd);
        QTimer::singleShot(0, this, [zelf, geweigerd] {
            if (zelf)
                KvlMelding(geweigerd);
        });
    }
    if (TClientSession::Instance().IsGekoppeld()) {
        // After signing out the next user is someone else as often as not:
        // the cursor stands in the user name with the last one selected, so
        // that her own name replaces it and never lands in the password.
        const bool naUitloggen = std::exchange(FWasIngelogd, false);
        // The focus is set once the event loop runs again, after the caller of Toon has finished
        // its own work.
        QTimer::singleShot(0, this, [zelf, naUitloggen] {
            if (!zelf)
                return;
            if (naUitloggen) {
                zelf->FGebruiker->setFocus(Qt::OtherFocusReason);
                zelf->FGebruiker->selectAll();
            } else if (!zelf->FGebruiker->text().isEmpty()) {
                zelf->FWachtwoord->setFocus(Qt::OtherFocusReason);
            } else {
                zelf->FGebruiker->setFocus(Qt::OtherFocusReason);
            }
        });
    } else {
        // Onboarding opens over the card, which is already visible behind it. If it no longer
        // exists, the card simply stays.
        QTimer::singleShot(0, this, [zelf] {
            if (zelf && zelf->FStart)
                zelf->FStart->Toon();
        });
    }
}

void TFmxLogin::Verberg() { hide(); }

// Returning true keeps the event from the widget itself. Enter is handled here, so the fields do
// not emit returnPressed for it; keys that VeldToets does not know return false and are typed as
// usual.
bool TFmxLogin::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress && (o == FGebruiker || o == FWachtwoord))
        return VeldToets(static_cast<QLineEdit*>(o), static_cast<QKeyEvent*>(e));
    if (o == FKoppel && e->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
        KoppelTik();
        return true;
    }
    return TFmxLoginBasis::eventFilter(o, e);
}

bool TFmxLogin::VeldToets(QLineEdit* veld, QKeyEvent* e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // Enter in the user name moves on only while the password is empty. With both filled in it
        // logs in at once, as Enter in the password does.
        if (veld == FGebruiker && FWachtwoord->text().isEmpty())
            FWachtwoord->setFocus(Qt::OtherFocusReason);
        else
            InlogTik();
        return true;
    }
    const Qt::KeyboardModifiers beide = Qt::ControlModifier | Qt::ShiftModifier;
    // Both Ctrl and Shift must be down; an extra modifier such as Alt does not matter. F12 without
    // the two goes on to the field.
    if (e->key() == Qt::Key_F12 && (e->modifiers() & beide) == beide) {
        if (FStart)
            FStart->OntwikkelaarsOptie();
        return true;
    }
    return false;
}

void TFmxLogin::KoppelTik()
{
    if (FStart)
        FStart->Toon();
}

void TFmxLogin::InlogTik()
{
    if (FBezig)
        return;
    // The answer of a link or a new practice would relink this computer
    // and end a session signed in meanwhile: it comes first.
    if (FStart && FStart->KoppelingBezig()) {
        ZetStatus(QStringLiteral("Even geduld: deze computer wordt nog aan een praktijk gekoppeld. Log in zodra dat "
                                 "klaar is."),
                  Thema().Fout);
        return;
    }
    // Raised before events are processed below, since a handler running there could come back into
    // this method.
    FBezig = true;
    const QPointer<TFmxLogin> zelf(this);
    // Input that arrived while the request blocked is handled after this
    // step; it finds the flag still set and starts nothing.
    const auto vrij = [zelf] {
        QTimer::singleShot(0, zelf.data(), [zelf] {
            if (zelf)
                zelf->FBezig = false;
        });
    };
    const TKvlThema t = Thema();
    ZetStatus(QStringLiteral("Bezig met inloggen..."), t.TekstZacht);
    // Paint the progress text; user input waits until the request is done.
    FStatus->repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // Processing events can destroy the card, and no member may be touched after that.
    if (!zelf)
        return;

    TClientSession& sessie = TClientSession::Instance();
    // Spaces around the name are dropped, but the password goes out exactly as typed. After a
    // failure it stays in the field, so Enter tries again with the same text.
    const bool gelukt = sessie.Login(FGebruiker->text().trimmed(), FWachtwoord->text());
    // Called once for all three outcomes. The flag is still up when Klaar or MfaStap starts, and
    // drops when the event loop turns again.
    vrij();
    if (gelukt) {
        Klaar();
        return;
    }
    if (sessie.MfaNodig()) {
        MfaStap();
        return;
    }
    // With the last error "timeout" the line ends in "verbinding. (timeout)"; without one the
    // brackets are left out.
    QString tekst = QStringLiteral("Inloggen mislukt: controleer gegevens en verbinding.");
    const QString fout = sessie.LaatsteFout();
    if (!fout.isEmpty())
        tekst += QStringLiteral(" (") + fout + u')';
    ZetStatus(tekst, t.Fout);
}

// The session tells which step is due. "instellen" means the user must first choose a method in
// MfaKeuze; any other value goes straight to the code window, without a secret or URI because
// nothing is being set up.
void TFmxLogin::MfaStap()
{
    TClientSession& sessie = TClientSession::Instance();
    ZetStatus(sessie.MfaMelding(), Thema().TekstZacht);
    if (sessie.MfaStap() != u"instellen") {
        MfaCode(sessie.MfaMelding(), QString(), QString());
        return;
    }
    MfaKeuze();
}

// The choice between the authenticator app (Yes), codes by e-mail (No) and
// Cancel, over the window.
void TFmxLogin::MfaKeuze()
{
    // The window is held by a QPointer, so this is null once it has been destroyed; there is then
    // nothing to put the dialog on.
    if (!FForm)
        return;
    auto* v = new TKvlVenster(FForm, QStringLiteral("Tweestapsverificatie"), 460, 200);
    v->setObjectName(QStringLiteral("MfaKeuze"));
    TKvlLabel* vraag = v->Tekst(QStringLiteral("Tweestapsverificatie instellen.\r\nJa = authenticator-app "
                                               "(aanbevolen)\r\nNee = code per e-mail"),
                                Thema().Tekst);
    // The label breaks lines at the line feeds.
    vraag->setText(vraag->text().remove(u'\r'));
    const QPointer<TFmxLogin> zelf(this);
    // Copied into the button handlers together with the guarded pointer, since these may run after
    // this method has returned. The error text is read when the failure is shown, not when the
    // dialog is built.
    const auto mislukt = [zelf] {
        if (zelf)
            zelf->ZetStatus(QStringLiteral("Instellen mislukt: ") + TClientSession::Instance().LaatsteFout(),
                            Thema().TekstZacht);
    };
    v->Knop(QStringLiteral("Annuleren"), [v] { v->Sluit(); }, false, true, 100);
    v->Knop(QStringLiteral("Nee"), [v, zelf, mislukt] {
        // The choice closes before the address is asked. Cancelling there leaves the card as it
        // was, with no method set up by this code.
        v->Sluit();
        KvlInvoer(QStringLiteral("Code per e-mail"), QStringLiteral("E-mailadres voor de codes"), QString(),
                  [zelf, mislukt](const QString& adres) {
                      if (!zelf)
                          return;
                      TClientSession& s = TClientSession::Instance();
                      QString geheim, otpUri;
                      // The e-mail route passes no secret or URI on to the code window; only the
                      // app route below does.
                      if (s.MfaInstellen(QStringLiteral("email"), adres.trimmed(), geheim, otpUri))
                          zelf->MfaCode(s.MfaMelding(), QString(), QString());
                      else
                          mislukt();
                  });
    }, false, true, 100);
    v->Knop(QStringLiteral("Ja"), [v, zelf, mislukt] {
        v->Sluit();
        if (!zelf)
            return;
        TClientSession& s = TClientSession::Instance();
        QString geheim, otpUri;
        // MfaInstellen fills the secret and the URI, which the code window needs to link the
        // authenticator app. They live only in these locals and what is passed on.
        if (s.MfaInstellen(QStringLiteral("app"), QString(), geheim, otpUri))
            zelf->MfaCode(s.MfaMelding(), geheim, otpUri);
        else
            mislukt();
    }, true, true, 100);
    v->Toon();
}

// Both routes of the second step end here. A correct code leads to Klaar, so the terms are checked
// just as after a login without a code; other messages end up in the status line of the card.
void TFmxLogin::MfaCode(const QString& melding, const QString& geheim, const QString& otpUri)
{
    const QPointer<TFmxLogin> zelf(this);
    KvlMfaVenster(
        FForm, melding, geheim, otpUri,
        [zelf] {
            if (zelf)
                zelf->Klaar();
        },
        [zelf](const QString& tekst) {
            if (zelf)
                zelf->ZetStatus(tekst, Thema().TekstZacht);
        });
}

// Reached after the login itself, after the code and again after the terms are accepted. It does
// not hide the card: that is left to the receiver of OnIngelogd.
void TFmxLogin::Klaar()
{
    FStatus->clear();
    // The password is wiped before the terms are checked, so it is gone from the field even when
    // the sign-in stops there.
    WisGeschiedenis(FWachtwoord, QString());
    WisGeschiedenis(FGebruiker, FGebruiker->text());
    if (TClientSession::Instance().VoorwaardenNodig()) {
        const QPointer<TFmxLogin> zelf(this);
        ControleerVoorwaarden(
            FForm,
            [zelf] {
                // Starts over instead of going on directly: the session is asked again, and only
                // when it no longer needs the terms does the sign-in count as done.
                if (zelf)
                    zelf->Klaar();
            },
            [zelf] {
                if (zelf)
                    zelf->Geweigerd();
            },
            [zelf](const QString& fout) {
                if (!zelf)
                    return;
                // Not a refusal: the next login asks again.
                TClientSession::Instance().Uitloggen();
                zelf->ZetStatus(QStringLiteral("De voorwaarden konden niet worden opgehaald: ") + fout,
                                Thema().Fout);
            });
        return;
    }
    // Set only past the terms check, so a refused or broken-off sign-in does not count. It comes
    // before the callback, so that a card shown again from there already starts at the user name.
    FWasIngelogd = true;
    if (OnIngelogd)
        OnIngelogd();
}

void TFmxLogin::Geweigerd()
{
    // As with a failed fetch of the terms, the session that Login opened is closed first. The card
    // stays up with the reason, and a new attempt goes through the terms check again.
    TClientSession::Instance().Uitloggen();
    ZetStatus(QStringLiteral("Niet ingelogd: de praktijk moet eerst akkoord gaan met de algemene voorwaarden."),
              Thema().TekstZacht);
}
