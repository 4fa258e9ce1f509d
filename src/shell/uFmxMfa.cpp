/*
 * Runs the second login step as card dialogs over the window, and moves the authenticator app to
 * another device. Each dialog keeps its state in a QObject that is a child of the card, and the
 * button handlers reach it through a bare pointer. A handler that closes its card therefore first
 * copies the callbacks and the window it still needs. Bevestig has the session check the code and
 * ends in OnKlaar. NieuwToestel asks for a mailed code, then hands the new key to KvlMfaVenster;
 * cancelling there leads back through TerugNaarCode.
 */
#include "uFmxMfa.h"

#include "uClientSession.h"
#include "uKvlVenster.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <algorithm>

namespace {

// Goes to the status callback when the user cancels the code dialog; OnKlaar does not run then.
const QString kAfgebroken = QStringLiteral("Inloggen afgebroken (tweestapsverificatie).");

// What one code dialog keeps while it is open; freed with the dialog.
class TMfaStaat : public QObject {
public:
    explicit TMfaStaat(QObject* venster) : QObject(venster) {}
    QCheckBox* VkOnthoud = nullptr;
    QLineEdit* EdCode = nullptr;
    // True only around the session's check, so that a second Bevestig arriving during that call
    // returns at once.
    bool Bezig = false;
    TProcTekst OnStatus;
    TProc OnKlaar;
    // Turns null when the window is destroyed; tested before a next dialog is opened over it.
    QPointer<QWidget> AForm;
    TKvlVenster* V = nullptr;
    TKvlLabel* LblFout = nullptr;
    QString Sleutel;
};

// What the new-device dialog keeps while it is open. Its two callbacks are not run from here: they
// are passed on to whichever code dialog follows.
class TToestelStaat : public QObject {
public:
    explicit TToestelStaat(QObject* venster) : QObject(venster) {}
    QLineEdit* EdCode = nullptr;
    TProcTekst OnStatus;
    TProc OnKlaar;
    QPointer<QWidget> AForm;
    TKvlVenster* V = nullptr;
    TKvlLabel* LblFout = nullptr;
    // Rewritten with the session's latest message each time a new code has been mailed.
    TKvlLabel* LblUitleg = nullptr;
};

// The status callback is optional. An empty text is passed on like any other; Bevestig uses that
// after a successful login.
void Meld(const TProcTekst& status, const QString& tekst)
{
    if (status)
        status(tekst);
}

// letter is a font size in pixels; 0 keeps the default font and height.
QLineEdit* CodeVeld(TKvlVenster* v, const QString& kop, int letter)
{
    QLineEdit* e = v->Invoer(kop, QString());
    e->setObjectName(QStringLiteral("EdCode"));
    // Two more than the six digits asked for, so a code pasted with a blank on either side still
    // fits; the handlers trim it.
    e->setMaxLength(8);
    // A hint for input methods such as an on-screen keyboard. No validator is set: the handlers
    // check the length and the session judges the code.
    e->setInputMethodHints(Qt::ImhDigitsOnly);
    if (letter > 0) {
        QFont f = e->font();
        f.setPixelSize(letter);
        e->setFont(f);
        KvlZetHoogte(e, 38);
    }
    return e;
}

// Starts empty. The dialogs also use this line for the good news that a new code was mailed.
TKvlLabel* FoutRegel(TKvlVenster* v)
{
    TKvlLabel* l = v->Tekst(QString(), Thema().Fout);
    l->setObjectName(QStringLiteral("LblFout"));
    return l;
}

// Fits the card to what it holds, within the window.
void PasHoogteAan(TKvlVenster* v, QWidget* vorm)
{
    QWidget* kaart = v->Kaart();
    const int breedte = KvlBreedteVan(kaart);
    QWidget* body = v->Inhoud()->Inhoud();
    // Wrapped texts get taller as the card gets narrower, so a layout that knows this is asked for
    // its height at the card's real width.
    const int inhoud = body->layout() && body->layout()->hasHeightForWidth()
                           ? body->layout()->heightForWidth(breedte)
                           : body->sizeHint().height();
    const int gewenst = 46 + inhoud + 50 + 8;
    // With 300 of content the card wants 46 + 300 + 50 + 8 = 404. A window 900 high allows 860, so
    // it gets 404; a window 320 high allows max(280, 300) = 300, so it gets 300.
    KvlZetHoogte(kaart, std::min(gewenst, std::max(vorm->height() - 40, 300)));
}

// The height is set before the card is shown, so that it appears at its final size. The focus
// comes last, when the field is on screen.
void ToonMetFocus(TKvlVenster* v, QWidget* vorm, QLineEdit* veld)
{
    PasHoogteAan(v, vorm);
    v->Toon();
    veld->setFocus(Qt::OtherFocusReason);
}

} // namespace

// ---------- TMfaQrTekenaar ----------

void TMfaQrTekenaar::Teken(QWidget* sender, QPainter& canvas) const
{
    const int w = sender->width();
    const int h = sender->height();
    // The square takes the shorter side. It is centred across the width but starts at the top
    // edge.
    const int s = std::min(w, h);
    const int x0 = (w - s) / 2;
    // The white ground is painted even without a matrix, and also forms the light margin that a
    // scanner needs around the code.
    canvas.fillRect(QRect(x0, 0, s, s), Qt::white);
    const int n = Qr.Size;
    if (n <= 0)
        return;
    // Whole pixels per module, so that all modules are equally large and join without gaps; what
    // is left over widens the margin. For s = 220 and n = 33 this gives 220 / 41 = 5 pixels, a
    // code of 165 and a margin of 27, more than the four modules (20) it needs.
    const int m = std::max(1, s / (n + 8));
    const int top = (s - m * n) / 2;
    const int links = x0 + (s - m * n) / 2;
    // r runs down and c across; QrModule takes the column first.
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c)
            if (QrModule(Qr, c, r))
                canvas.fillRect(QRect(links + c * m, top + r * m, m, m), Qt::black);
}

// The painter is not owned and may be null, in which case nothing is drawn. It has to outlive the
// painting; KvlMfaVenster makes it a child of the same card.
TMfaQrVlak::TMfaQrVlak(QWidget* ouder, TMfaQrTekenaar* tekenaar) : QWidget(ouder), FTekenaar(tekenaar)
{
    setObjectName(QStringLiteral("QrVlak"));
}

void TMfaQrVlak::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (FTekenaar)
        FTekenaar->Teken(this, p);
}

// ---------- texts and clipboard ----------

QString SleutelInGroepen(const QString& s)
{
    QString uit;
    for (qsizetype i = 0; i < s.size(); ++i) {
        uit += s.at(i);
        // The second test prevents a blank at the end: ABCDEFGHIJ becomes "ABCD EFGH IJ", and
        // ABCDEFGH becomes "ABCD EFGH".
        if ((i + 1) % 4 == 0 && i + 1 < s.size())
            uit += u' ';
    }
    return uit;
}

void KopieerSleutel(const QString& s)
{
    QClipboard* klembord = QGuiApplication::clipboard();
    if (!klembord)
        return;
    klembord->setText(s);
    KvlMelding(QStringLiteral("De sleutel is gekopieerd."));
}

// ---------- the code dialog ----------

namespace {

// On success the card closes and the login goes on; on failure it stays open for another try.
void Bevestig(TMfaStaat* d)
{
    if (d->Bezig)
        return;
    const QString code = d->EdCode->text().trimmed();
    // Too short to be a code: no call to the server, and the typed digits stay so that the user
    // can complete them.
    if (code.size() < 6) {
        d->LblFout->setText(QStringLiteral("Vul de code van 6 cijfers in."));
        return;
    }
    d->Bezig = true;
    const bool gelukt = TClientSession::Instance().MfaBevestig(code, d->VkOnthoud->isChecked());
    d->Bezig = false;
    if (gelukt) {
        // The dialog is freed later; take the callbacks before closing it.
        const TProcTekst status = d->OnStatus;
        const TProc klaar = d->OnKlaar;
        // The card is gone from the window before klaar runs, so whatever klaar shows does not
        // come up under it.
        d->V->Sluit();
        Meld(status, QString());
        if (klaar)
            klaar();
        return;
    }
    // The reason stays in the error line while the field is emptied, because a refused code has to
    // be typed afresh.
    d->LblFout->setText(TClientSession::Instance().LaatsteFout());
    d->EdCode->clear();
    d->EdCode->setFocus(Qt::OtherFocusReason);
}

} // namespace

void KvlMfaVenster(QWidget* vorm, const QString& melding, const QString& sleutel, const QString& otpUri,
                   TProc onKlaar, TProcTekst onStatus)
{
    if (!vorm)
        return;
    // The status line is told before the card covers the window; onStatus is moved into the state
    // further on and is empty after that.
    Meld(onStatus, melding);
    const TKvlThema t = Thema();
    // One switch for the whole set-up form: title, width, QR code, key and copy button depend on
    // it.
    const bool instellen = !sleutel.isEmpty();
    auto* v = new TKvlVenster(vorm, instellen ? QStringLiteral("Authenticator-app koppelen")
                                               : QStringLiteral("Tweestapsverificatie"),
                              instellen ? 560 : 520, 0);
    v->setObjectName(QStringLiteral("MfaVenster"));
    auto* d = new TMfaStaat(v);
    d->OnStatus = std::move(onStatus);
    d->OnKlaar = std::move(onKlaar);
    d->AForm = vorm;
    d->V = v;
    d->Sleutel = sleutel;

    v->Tekst(melding, t.Tekst);

    if (instellen) {
        auto* tekenaar = new TMfaQrTekenaar(v);
        // The URI is only needed for the picture. Without it, or when encoding fails, the set-up
        // goes on with the key typed by hand.
        if (!otpUri.isEmpty()) {
            try {
                tekenaar->Qr = MaakQrCode(otpUri, TQrFoutcorrectie::qfMidden);
            } catch (...) {
                // Too long for the encoder: the key below still works.
                tekenaar->Qr = TQrMatrix{};
            }
        }
        // Without modules the whole field is left out, caption included, instead of showing a
        // white square.
        if (tekenaar->Qr.Size > 0)
            v->Veld(QStringLiteral("Scan deze QR-code met de authenticator-app (Duo, Microsoft, Google, ...)"),
                    new TMfaQrVlak(v->Inhoud()->Inhoud(), tekenaar), 220);
        v->Tekst(QStringLiteral("Of voer de sleutel handmatig in (type: op tijd gebaseerd, 6 cijfers):"), t.Tekst);
        TKvlLabel* groepen = v->Tekst(SleutelInGroepen(sleutel), t.Tekst);
        groepen->setObjectName(QStringLiteral("LblSleutel"));
        QFont f = groepen->font();
        f.setFamily(QStringLiteral("Courier New"));
        f.setStyleHint(QFont::Monospace);
        f.setPixelSize(17);
        groepen->setFont(f);
        groepen->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // The handler keeps its own copy of the key and copies it without the blanks that the
        // label shows.
        v->Knop(QStringLiteral("Sleutel kopiëren"), [sleutel] { KopieerSleutel(sleutel); }, false, false, 130);
    }

    d->EdCode = CodeVeld(v, QStringLiteral("Code (6 cijfers)"), 18);
    // On by default; Bevestig passes the box's state along with the code.
    d->VkOnthoud = v->Vink(QStringLiteral("Dit apparaat onthouden"), true);
    d->LblFout = FoutRegel(v);

    TClientSession& sessie = TClientSession::Instance();
    const QString methode = sessie.MfaMethode();
    // Only users who get their code by mail can ask for another one; the outcome appears in the
    // error line either way.
    if (methode == u"email")
        v->Knop(QStringLiteral("Nieuwe code mailen"), [d] {
            TClientSession& s = TClientSession::Instance();
            d->LblFout->setText(s.MfaOpnieuw() ? QStringLiteral("Er is een nieuwe code gemaild.") : s.LaatsteFout());
        }, false, false, 150);
    // Not offered during set-up, which is itself the last part of moving to a new device.
    if (methode == u"app" && !instellen)
        v->Knop(QStringLiteral("Nieuw toestel instellen..."), [d] {
            KvlVraag(QStringLiteral(
                         "Een nieuw toestel instellen voor de authenticator-app?\r\n\r\nU krijgt eerst een code per "
                         "e-mail. Daarna scant u een nieuwe QR-code met de app op het nieuwe toestel. Zodra u de code "
                         "van het nieuwe toestel invult, werkt het oude toestel niet meer."),
                     [d] {
                         // Copied before Sluit, since d belongs to the card. NieuwToestel then
                         // opens its own card, so the two are not stacked.
                         const QPointer<QWidget> vorm = d->AForm;
                         const TProc klaar = d->OnKlaar;
                         const TProcTekst status = d->OnStatus;
                         d->V->Sluit();
                         if (vorm)
                             NieuwToestel(vorm, klaar, status);
                     });
        }, false, false, 190);
    d->Bezig = false;

    v->Knop(QStringLiteral("Inloggen"), [d] { Bevestig(d); }, true, true, 110);
    v->Knop(QStringLiteral("Annuleren"), [d] {
        // Cancelling ends the login attempt: only the status callback hears of it.
        const TProcTekst status = d->OnStatus;
        d->V->Sluit();
        Meld(status, kAfgebroken);
    }, false, true, 110);

    ToonMetFocus(v, vorm, d->EdCode);
}

void TerugNaarCode(QWidget* vorm, TProc onKlaar, TProcTekst onStatus, const QString& melding)
{
    if (!melding.isEmpty())
        KvlMelding(melding);
    // The empty key and URI select the plain code form, not the set-up. The text is the session's
    // message at this moment.
    KvlMfaVenster(vorm, TClientSession::Instance().MfaMelding(), QString(), QString(), std::move(onKlaar),
                  std::move(onStatus));
}

// ---------- moving the app to a new device ----------

void NieuwToestel(QWidget* vorm, TProc onKlaar, TProcTekst onStatus)
{
    if (!vorm)
        return;
    TClientSession& sessie = TClientSession::Instance();
    // Asks for the mail before any card is built. When that is refused there is nothing to type
    // in, so the user returns to the code dialog with the reason.
    if (!sessie.MfaToestel()) {
        TerugNaarCode(vorm, std::move(onKlaar), std::move(onStatus), sessie.LaatsteFout());
        return;
    }
    const TKvlThema t = Thema();
    auto* v = new TKvlVenster(vorm, QStringLiteral("Nieuw toestel instellen"), 520, 0);
    v->setObjectName(QStringLiteral("ToestelVenster"));
    auto* d = new TToestelStaat(v);
    d->OnKlaar = std::move(onKlaar);
    d->OnStatus = std::move(onStatus);
    d->AForm = vorm;
    d->V = v;
    d->LblUitleg = v->Tekst(sessie.MfaMelding(), t.Tekst);
    d->LblUitleg->setObjectName(QStringLiteral("LblUitleg"));
    d->EdCode = CodeVeld(v, QStringLiteral("Code uit de e-mail"), 0);
    d->LblFout = FoutRegel(v);

    v->Knop(QStringLiteral("Nieuwe code mailen"), [d] {
        TClientSession& s = TClientSession::Instance();
        // The same request as on opening; on success the explanation is refreshed as well, since
        // it comes from the session's new message.
        if (s.MfaToestel()) {
            d->LblUitleg->setText(s.MfaMelding());
            d->LblFout->setText(QStringLiteral("Er is een nieuwe code gemaild."));
        } else {
            d->LblFout->setText(s.LaatsteFout());
        }
    }, false, false, 150);
    v->Knop(QStringLiteral("Volgende"), [d] {
        const QString code = d->EdCode->text().trimmed();
        if (code.size() < 6) {
            d->LblFout->setText(QStringLiteral("Vul de code van 6 cijfers uit de e-mail in."));
            return;
        }
        TClientSession& s = TClientSession::Instance();
        QString geheim, otpUri;
        // Success fills geheim and otpUri. A refusal leaves the card open with an emptied field,
        // so the user can retype the code or have a new one mailed.
        if (!s.MfaToestelSleutel(code, geheim, otpUri)) {
            d->LblFout->setText(s.LaatsteFout());
            d->EdCode->clear();
            return;
        }
        const QPointer<QWidget> vorm = d->AForm;
        const TProc klaar = d->OnKlaar;
        const TProcTekst status = d->OnStatus;
        d->V->Sluit();
        // The key in geheim turns the next dialog into the set-up form, where a code from the new
        // device completes the move.
        if (vorm)
            KvlMfaVenster(vorm, s.MfaMelding(), geheim, otpUri, klaar, status);
    }, true, true, 110);
    v->Knop(QStringLiteral("Annuleren"), [d] {
        // Unlike cancelling the code dialog this does not give up the login: the user returns to
        // the code dialog, without a message.
        const QPointer<QWidget> vorm = d->AForm;
        const TProc klaar = d->OnKlaar;
        const TProcTekst status = d->OnStatus;
        d->V->Sluit();
        if (vorm)
            TerugNaarCode(vorm, klaar, status, QString());
    }, false, true, 110);

    ToonMetFocus(v, vorm, d->EdCode);
}
