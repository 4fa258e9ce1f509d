// The two-step verification dialogs over the main window, against the fake
// server: a code, setting up the app with its QR code, codes by e-mail and
// moving the app to a new device.

#include "InlogOmgeving.h"
#include "uFmxMfa.h"

#include <QClipboard>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// The two halves of this key differ in their last letter, so a label or clipboard text that
// repeated one half would fail the comparison. The same key stands in the secret parameter of
// kOtp; change both together.
const QString kGeheim = QStringLiteral("JBVNA2OSYKSH2XFCCYBWP1WFMARK3AFT");
const QString kOtp = QStringLiteral("otpauth://totp/Kravelin:ans%40praktijk.nl?secret=JBVNA2OSYKSH2XFCCYBWP1WFMARK3AFT"
                                    "&issuer=Kravelin");

// Builds the set-up answer by joining strings, with no JSON escaping, so the arguments must hold
// no quotes or backslashes. The e-mail route passes an empty key and uri, which the dialog takes
// as nothing to show.
QByteArray InstelJson(const char* methode, const QString& geheim, const QString& uri)
{
    return QByteArray("{\"Methode\":\"") + methode + "\",\"Geheim\":\"" + geheim.toUtf8() + "\",\"OtpUri\":\"" +
           uri.toUtf8() + "\",\"Melding\":\"Scan de code\"}";
}

// What a standard reader makes of the picture; empty without zbarimg.
QByteArray LeesQr(const QImage& beeld)
{
    const QString lezer = QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
    if (lezer.isEmpty())
        return {};
    // The directory and the picture in it are removed when this object goes out of scope, so the
    // reader has to be finished before the function returns.
    QTemporaryDir map;
    const QString pad = map.filePath(QStringLiteral("qr.png"));
    beeld.save(pad);
    QProcess p;
    // With --raw the output is the bare data without the symbology name in front, so the caller
    // can compare it directly with the uri.
    p.start(lezer, {QStringLiteral("-q"), QStringLiteral("--raw"), QStringLiteral("-Sbinary"), pad});
    // The wait is bounded at 30 seconds and its result is not looked at. A reader that fails to
    // start gives empty output, which then fails the comparison in the test.
    p.waitForFinished(30000);
    QByteArray uit = p.readAllStandardOutput();
    // One newline at the end is dropped if present, since it belongs to the reader's output and
    // not to the code.
    if (uit.endsWith('\n'))
        uit.chop(1);
    return uit;
}

// Fixture for the second step of logging in. A test first gives the fake server its answer for a
// path, then clicks, and then checks three sides: the dialog now open (Open, Kind, Knop), the
// status or session of the login window, and the requests that reached the server (Naar). Giving a
// new answer for the same path replaces the earlier one, which is how a test goes from a refusal
// to a success within one dialog.
class TweeStap : public InlogTest {
protected:
    // Logs in up to the code dialog of the method.
    TKvlVenster* NaarCode(const char* methode = "app")
    {
        // The answer must be in place before the click on the login button, because that click
        // sends the request. The method decides which extra button the code dialog offers.
        TweeStapAntwoord("code", methode);
        Typ(QStringLiteral("ans"), QStringLiteral("geheim-1"));
        KlikInloggen();
        // The tests assert on this pointer before using it, as null means that the dialog did not
        // open.
        return Open(QStringLiteral("MfaVenster"));
    }
    void Code(TKvlVenster* v, const QString& code)
    {
        // A failing ASSERT leaves this helper but not the test that called it, so the lines after
        // the call still run.
        auto* e = Kind<QLineEdit>(v, QStringLiteral("EdCode"));
        ASSERT_TRUE(e);
        e->setText(code);
        Klik(v, QStringLiteral("Inloggen"));
    }
    // The label carries good news too: after mailing a new code the success text is read from here
    // as well.
    static QString Fout(TKvlVenster* v) { return Kind<QLabel>(v, QStringLiteral("LblFout"))->text(); }
};

TEST_F(TweeStap, CodeMetFoutenEnDanDeJuiste)
{
    TKvlVenster* v = NaarCode();
    ASSERT_TRUE(v);
    // The password has been accepted at this point, but without the second step there is no
    // session yet.
    EXPECT_FALSE(Ingelogd());
    EXPECT_EQ(v->Titel()->text(), QStringLiteral("Tweestapsverificatie"));
    EXPECT_TRUE(Teksten(v).contains(QStringLiteral("Vul de code in")));
    EXPECT_EQ(login->Status()->text(), QStringLiteral("Vul de code in"));
    EXPECT_EQ(QApplication::focusWidget(), Kind<QLineEdit>(v, QStringLiteral("EdCode")));
    // "Remember" starts ticked. The last part of this test clears it, so that the false in the
    // request body can only come from the box.
    EXPECT_TRUE(Kind<QCheckBox>(v, QString())->isChecked());

    // Five digits: nothing is sent.
    Code(v, QStringLiteral("12345"));
    EXPECT_EQ(Fout(v), QStringLiteral("Vul de code van 6 cijfers in."));
    // The length is checked in the dialog itself, before a request is made.
    EXPECT_TRUE(Naar(QStringLiteral("auth/LoginMfa")).empty());

    // A wrong code: the server's message, the field emptied, the dialog kept.
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("auth/LoginMfa"),
                    TNepAntwoord::Fout(400, QStringLiteral("mfa"), QStringLiteral("Code klopt niet")));
    Code(v, QStringLiteral("111111"));
    EXPECT_TRUE(Fout(v).contains(QStringLiteral("Code klopt niet"))) << Fout(v).toStdString();
    EXPECT_TRUE(Kind<QLineEdit>(v, QStringLiteral("EdCode"))->text().isEmpty());
    // Comparing with v proves that the same dialog stayed open, rather than a new one with the
    // same name.
    EXPECT_EQ(Open(QStringLiteral("MfaVenster")), v);
    EXPECT_FALSE(Ingelogd());

    // The right one, between blanks and with "remember" off.
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("auth/LoginMfa"), TNepAntwoord::Json(200, TokenJson()));
    Kind<QCheckBox>(v, QString())->setChecked(false);
    Code(v, QStringLiteral(" 654321 "));
    ASSERT_TRUE(Ingelogd());
    // Success closes the dialog as well as starting the session.
    EXPECT_EQ(OpenAantal(), 0);
    const auto verzoeken = Naar(QStringLiteral("auth/LoginMfa"));
    // Two requests for three attempts: the five digits were stopped locally, so index 0 is 111111
    // and index 1 is 654321.
    ASSERT_EQ(verzoeken.size(), 2u);
    // The body is compared byte for byte, so the order of the fields counts too. The blanks typed
    // around the code are gone.
    EXPECT_EQ(verzoeken[1].Inhoud, QByteArray(R"({"Ticket":"T1","Code":"654321","Onthouden":false})"));
}

TEST_F(TweeStap, AnnulerenBreektHetInloggenAf)
{
    TKvlVenster* v = NaarCode();
    ASSERT_TRUE(v);
    Klik(v, QStringLiteral("Annuleren"));
    EXPECT_EQ(OpenAantal(), 0);
    // Cancelling replaces the prompt in the status line by a reason, and the login window stays
    // visible for another try.
    EXPECT_EQ(login->Status()->text(), QStringLiteral("Inloggen afgebroken (tweestapsverificatie)."));
    EXPECT_FALSE(Ingelogd());
    EXPECT_TRUE(login->isVisible());
}

TEST_F(TweeStap, EmailKanEenNieuweCodeMailen)
{
    TKvlVenster* v = NaarCode("email");
    ASSERT_TRUE(v);
    // Knop gives null when there is no such button. Moving to a new device belongs to the app
    // method, mailing again to the e-mail method.
    EXPECT_FALSE(Knop(v, QStringLiteral("Nieuw toestel instellen...")));
    // An empty 204 is enough here: the text shown afterwards comes from the dialog and not from
    // the server.
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("auth/LoginMfaOpnieuw"), TNepAntwoord::Leeg(204));
    Klik(v, QStringLiteral("Nieuwe code mailen"));
    EXPECT_EQ(Fout(v), QStringLiteral("Er is een nieuwe code gemaild."));
    ASSERT_EQ(Naar(QStringLiteral("auth/LoginMfaOpnieuw")).size(), 1u);
    EXPECT_EQ(Naar(QStringLiteral("auth/LoginMfaOpnieuw"))[0].Inhoud, QByteArray(R"({"Ticket":"T1"})"));

    // From here the same button gets a 429, and the server's message has to take the place of the
    // success text on the label.
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("auth/LoginMfaOpnieuw"),
                    TNepAntwoord::Fout(429, QStringLiteral("mfa"), QStringLiteral("Even wachten")));
    Klik(v, QStringLiteral("Nieuwe code mailen"));
    EXPECT_TRUE(Fout(v).contains(QStringLiteral("Even wachten")));
}

TEST_F(TweeStap, InstellenMetDeAppToontDeQrCodeEnDeSleutel)
{
    // The method is empty because the user has none yet; the login then leads to the choice dialog
    // instead of the code dialog.
    TweeStapAntwoord("instellen", "");
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("auth/LoginMfaInstellen"),
                    TNepAntwoord::Json(200, InstelJson("app", kGeheim, kOtp)));
    Typ(QStringLiteral("ans"), QStringLiteral("geheim-1"));
    KlikInloggen();
    TKvlVenster* keuze = Open(QStringLiteral("MfaKeuze"));
    ASSERT_TRUE(keuze);
    // The answer was already waiting before the login, so an empty list shows that nothing is
    // requested until the user chooses.
    EXPECT_TRUE(Naar(QStringLiteral("auth/LoginMfaInstellen")).empty());
    // "Ja" picks the app and "Nee" picks e-mail, as the Methode in the request bodies of this test
    // and the next shows.
    Klik(keuze, QStringLiteral("Ja"));

    const auto instel = Naar(QStringLiteral("auth/LoginMfaInstellen"));
    ASSERT_EQ(instel.size(), 1u);
    // Email is sent as an empty string for the app, not left out.
    EXPECT_EQ(instel[0].Inhoud, QByteArray(R"({"Ticket":"T1","Methode":"app","Email":""})"));
    TKvlVenster* v = Open(QStringLiteral("MfaVenster"));
    ASSERT_TRUE(v);
    EXPECT_EQ(v->Titel()->text(), QStringLiteral("Authenticator-app koppelen"));
    // The 32 characters appear as eight groups of four, for reading and typing over by hand.
    EXPECT_EQ(Kind<QLabel>(v, QStringLiteral("LblSleutel"))->text(),
              QStringLiteral("JBSW Y3DP EHPK 3PXP JBSW Y3DP EHPK 3PXQ"));
    // With a secret there is no move to a new device.
    EXPECT_FALSE(Knop(v, QStringLiteral("Nieuw toestel instellen...")));
    EXPECT_FALSE(Knop(v, QStringLiteral("Nieuwe code mailen")));

    auto* qr = Kind<TMfaQrVlak>(v, QStringLiteral("QrVlak"));
    ASSERT_TRUE(qr);
    EXPECT_EQ(qr->height(), 220);
    // A missing reader counts as a failure and not as a skip, so a machine without it cannot pass
    // this test unnoticed.
    if (QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty()) {
        ADD_FAILURE() << "zbarimg not installed";
    } else {
        // The picture is taken from the widget as drawn, so this covers encoding, scaling and
        // quiet zone together. The text must match exactly, including the escaped %40 in the
        // account name.
        EXPECT_EQ(LeesQr(qr->grab().toImage()), kOtp.toUtf8());
    }

    Klik(v, QStringLiteral("Sleutel kopiëren"));
    // The clipboard gets the key without the blanks that the label puts between the groups.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), kGeheim);
    EXPECT_TRUE(meldingen.contains(QStringLiteral("De sleutel is gekopieerd.")));

    // Confirming a new app uses the same path as an ordinary code; there is no separate request to
    // finish the set-up.
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("auth/LoginMfa"), TNepAntwoord::Json(200, TokenJson()));
    Code(v, QStringLiteral("123456"));
    EXPECT_TRUE(Ingelogd());
}

TEST_F(TweeStap, InstellenPerEmail)
{
    TweeStapAntwoord("instellen", "");
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("auth/LoginMfaInstellen"),
                    TNepAntwoord::Json(200, InstelJson("email", QString(), QString())));
    Typ(QStringLiteral("ans"), QStringLiteral("geheim-1"));
    KlikInloggen();
    // This is what the input dialog will return, so it must be set before the click on "Nee". The
    // blanks around it test the trimming: the body below holds the bare address.
    invoer = QStringLiteral("  ans@praktijk.nl ");
    Klik(Open(QStringLiteral("MfaKeuze")), QStringLiteral("Nee"));
    // Reading back() of an empty list is undefined, so the test stops here if no dialog was asked.
    ASSERT_FALSE(dialogen.empty());
    EXPECT_EQ(dialogen.back().soort, KvlDialoog::Soort::Invoer);
    EXPECT_EQ(dialogen.back().tekst, QStringLiteral("Code per e-mail"));
    EXPECT_EQ(dialogen.back().prompt, QStringLiteral("E-mailadres voor de codes"));
    const auto instel = Naar(QStringLiteral("auth/LoginMfaInstellen"));
    ASSERT_EQ(instel.size(), 1u);
    EXPECT_EQ(instel[0].Inhoud, QByteArray(R"({"Ticket":"T1","Methode":"email","Email":"ans@praktijk.nl"})"));
    TKvlVenster* v = Open(QStringLiteral("MfaVenster"));
    ASSERT_TRUE(v);
    EXPECT_EQ(v->Titel()->text(), QStringLiteral("Tweestapsverificatie"));
    // Without a key there is no QR area, and the title is that of the plain code dialog.
    EXPECT_FALSE(Kind<TMfaQrVlak>(v, QStringLiteral("QrVlak")));
    EXPECT_TRUE(Knop(v, QStringLiteral("Nieuwe code mailen")));
}

TEST_F(TweeStap, InstelKeuzeAnnulerenOfMislukt)
{
    TweeStapAntwoord("instellen", "");
    Typ(QStringLiteral("ans"), QStringLiteral("geheim-1"));
    KlikInloggen();
    Klik(Open(QStringLiteral("MfaKeuze")), QStringLiteral("Annuleren"));
    EXPECT_EQ(OpenAantal(), 0);
    // Leaving at the choice keeps the prompt from the server in the status line, unlike cancelling
    // in the code dialog, which writes its own text there.
    EXPECT_EQ(login->Status()->text(), QStringLiteral("Vul de code in"));
    EXPECT_TRUE(Naar(QStringLiteral("auth/LoginMfaInstellen")).empty());

    // Cancel in the address input sends nothing either.
    ja = false;
    // Logging in again from the same window shows that the cancelled attempt left nothing behind
    // that blocks the next one.
    KlikInloggen();
    Klik(Open(QStringLiteral("MfaKeuze")), QStringLiteral("Nee"));
    EXPECT_EQ(OpenAantal(), 0);
    EXPECT_TRUE(Naar(QStringLiteral("auth/LoginMfaInstellen")).empty());

    // ja is still false in this part. That does not matter, since "Ja" is a click in the choice
    // window and the app route asks for no address.
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("auth/LoginMfaInstellen"),
                    TNepAntwoord::Fout(400, QStringLiteral("mfa"), QStringLiteral("Ticket verlopen")));
    KlikInloggen();
    Klik(Open(QStringLiteral("MfaKeuze")), QStringLiteral("Ja"));
    EXPECT_EQ(OpenAantal(), 0);
    // The cause is checked loosely, by prefix and by the server's message, so the wording between
    // them may change.
    EXPECT_TRUE(login->Status()->text().startsWith(QStringLiteral("Instellen mislukt: ")));
    EXPECT_TRUE(login->Status()->text().contains(QStringLiteral("Ticket verlopen")));
    EXPECT_FALSE(Ingelogd());
}

TEST_F(TweeStap, NieuwToestelInstellen)
{
    TKvlVenster* v = NaarCode("app");
    ASSERT_TRUE(v);
    EXPECT_FALSE(Knop(v, QStringLiteral("Nieuwe code mailen")));
    // The server masks the address itself; the dialog shows this text as it comes.
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("auth/LoginMfaToestel"),
                    TNepAntwoord::Json(200, R"({"Melding":"Code gemaild naar a***@praktijk.nl"})"));
    // The question that follows is answered through ja, which this test leaves at its starting
    // value; the request counted below shows that this means yes.
    Klik(v, QStringLiteral("Nieuw toestel instellen..."));
    ASSERT_FALSE(dialogen.empty());
    EXPECT_EQ(dialogen.back().soort, KvlDialoog::Soort::Vraag);
    EXPECT_TRUE(dialogen.back().tekst.startsWith(
        QStringLiteral("Een nieuw toestel instellen voor de authenticator-app?\r\n\r\nU krijgt eerst een code")));
    EXPECT_EQ(Naar(QStringLiteral("auth/LoginMfaToestel")).size(), 1u);
    TKvlVenster* t = Open(QStringLiteral("ToestelVenster"));
    ASSERT_TRUE(t);
    // One window open means that the new-device dialog has taken the place of the code dialog and
    // does not lie on top of it.
    EXPECT_EQ(OpenAantal(), 1);
    EXPECT_EQ(t->Titel()->text(), QStringLiteral("Nieuw toestel instellen"));
    EXPECT_EQ(Kind<QLabel>(t, QStringLiteral("LblUitleg"))->text(), QStringLiteral("Code gemaild naar a***@praktijk.nl"));

    // Three digits are refused locally. The count of two key requests further down confirms that
    // this attempt was not sent.
    Kind<QLineEdit>(t, QStringLiteral("EdCode"))->setText(QStringLiteral("123"));
    Klik(t, QStringLiteral("Volgende"));
    EXPECT_EQ(Fout(t), QStringLiteral("Vul de code van 6 cijfers uit de e-mail in."));

    // Mailing again goes to the same path as the first request, so a new answer is needed to see
    // the explanation change.
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("auth/LoginMfaToestel"),
                    TNepAntwoord::Json(200, R"({"Melding":"Nieuwe code gemaild"})"));
    Klik(t, QStringLiteral("Nieuwe code mailen"));
    EXPECT_EQ(Kind<QLabel>(t, QStringLiteral("LblUitleg"))->text(), QStringLiteral("Nieuwe code gemaild"));
    EXPECT_EQ(Fout(t), QStringLiteral("Er is een nieuwe code gemaild."));

    server.Antwoord(QStringLiteral("POST"), QStringLiteral("auth/LoginMfaToestelSleutel"),
                    TNepAntwoord::Fout(400, QStringLiteral("mfa"), QStringLiteral("Mailcode klopt niet")));
    Kind<QLineEdit>(t, QStringLiteral("EdCode"))->setText(QStringLiteral("999999"));
    Klik(t, QStringLiteral("Volgende"));
    EXPECT_TRUE(Fout(t).contains(QStringLiteral("Mailcode klopt niet")));
    // As in the code dialog, a refused code is cleared so that the next one can be typed at once.
    EXPECT_TRUE(Kind<QLineEdit>(t, QStringLiteral("EdCode"))->text().isEmpty());

    server.Antwoord(QStringLiteral("POST"), QStringLiteral("auth/LoginMfaToestelSleutel"),
                    TNepAntwoord::Json(200, InstelJson("app", kGeheim, kOtp)));
    Kind<QLineEdit>(t, QStringLiteral("EdCode"))->setText(QStringLiteral(" 135790 "));
    Klik(t, QStringLiteral("Volgende"));
    const auto sleutel = Naar(QStringLiteral("auth/LoginMfaToestelSleutel"));
    ASSERT_EQ(sleutel.size(), 2u);
    // The code from the e-mail travels as MailCode, apart from the Code of the app, and is trimmed
    // too.
    EXPECT_EQ(sleutel[1].Inhoud, QByteArray(R"({"Ticket":"T1","MailCode":"135790"})"));
    TKvlVenster* nieuw = Open(QStringLiteral("MfaVenster"));
    ASSERT_TRUE(nieuw);
    // The dialog with the new key replaces the new-device dialog, so again one window is open.
    EXPECT_EQ(OpenAantal(), 1);
    EXPECT_EQ(nieuw->Titel()->text(), QStringLiteral("Authenticator-app koppelen"));
    EXPECT_TRUE(Kind<TMfaQrVlak>(nieuw, QStringLiteral("QrVlak")));

    server.Antwoord(QStringLiteral("POST"), QStringLiteral("auth/LoginMfa"), TNepAntwoord::Json(200, TokenJson()));
    // The move is completed with a code from the new app, on the ordinary path, and only then is
    // the user logged in.
    Code(nieuw, QStringLiteral("123456"));
    EXPECT_TRUE(Ingelogd());
}

TEST_F(TweeStap, NieuwToestelTerugNaarDeCode)
{
    TKvlVenster* v = NaarCode("app");
    ASSERT_TRUE(v);
    // The server cannot mail: its message, then the code dialog again.
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("auth/LoginMfaToestel"),
                    TNepAntwoord::Fout(400, QStringLiteral("mfa"), QStringLiteral("Geen e-mailadres bekend")));
    Klik(v, QStringLiteral("Nieuw toestel instellen..."));
    ASSERT_FALSE(dialogen.empty());
    // The question came first and was agreed to; the last dialog is therefore the message with the
    // server's reason.
    EXPECT_EQ(dialogen.back().soort, KvlDialoog::Soort::Melding);
    EXPECT_TRUE(dialogen.back().tekst.contains(QStringLiteral("Geen e-mailadres bekend")));
    // The dialog is looked up afresh, so the test does not depend on v still being the open one.
    TKvlVenster* terug = Open(QStringLiteral("MfaVenster"));
    ASSERT_TRUE(terug);
    EXPECT_EQ(OpenAantal(), 1);

    // Cancel in the new-device dialog also returns to the code, without a message.
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("auth/LoginMfaToestel"),
                    TNepAntwoord::Json(200, R"({"Melding":"Code gemaild"})"));
    Klik(terug, QStringLiteral("Nieuw toestel instellen..."));
    // Counted after the question has been added, so an equal number below means that cancelling
    // itself showed nothing.
    const size_t aantal = dialogen.size();
    Klik(Open(QStringLiteral("ToestelVenster")), QStringLiteral("Annuleren"));
    EXPECT_EQ(dialogen.size(), aantal);
    EXPECT_TRUE(Open(QStringLiteral("MfaVenster")));
    EXPECT_EQ(OpenAantal(), 1);

    // Declining the question keeps the code dialog.
    ja = false;
    Klik(Open(QStringLiteral("MfaVenster")), QStringLiteral("Nieuw toestel instellen..."));
    EXPECT_TRUE(Open(QStringLiteral("MfaVenster")));
    // Two requests came from the refused and the cancelled move; the declined question adds none.
    EXPECT_EQ(Naar(QStringLiteral("auth/LoginMfaToestel")).size(), 2u);
}

// ---- pieces without the server ----

TEST(MfaTekst, SleutelInGroepenVanVier)
{
    // The cases lie around the group size: nothing, fewer than four, exactly four and one more.
    // ABCD must not end in a blank, and ABCDE gives "ABCD E".
    const std::pair<QString, QString> gevallen[] = {
        {QString(), QString()},
        {QStringLiteral("ABC"), QStringLiteral("ABC")},
        {QStringLiteral("ABCD"), QStringLiteral("ABCD")},
        {QStringLiteral("ABCDE"), QStringLiteral("ABCD E")},
        {QStringLiteral("ABCDEFGHIJKLMNOP"), QStringLiteral("ABCD EFGH IJKL MNOP")},
    };
    for (const auto& [in, uit] : gevallen)
        EXPECT_EQ(SleutelInGroepen(in), uit) << in.toStdString();
    // 32 characters make 32 / 4 = 8 groups, with a blank between them but not at the end, so 7.
    EXPECT_EQ(SleutelInGroepen(QString(32, u'A')).count(u' '), 7);
}

TEST(MfaQr, TekentInHetMiddenMetStilleZone)
{
    // A box of 300 x 200 and a symbol of 25 modules: a white square of 200
    // at x 50, modules of 6 (200 / 33), the code 25 from the square's edges.
    TMfaQrTekenaar tekenaar(nullptr);
    // Twenty lowercase letters need byte mode. At medium correction version 1 holds 14 bytes and
    // version 2 holds 26, so version 2 is used, with 25 modules a side.
    tekenaar.Qr = MaakQrCode(QString(20, u'x'), TQrFoutcorrectie::qfMidden);
    // The pixel positions below are worked out for 25 modules, so another size makes them
    // meaningless. The 33 is 25 plus a quiet zone of 4 on both sides.
    ASSERT_EQ(tekenaar.Qr.Size, 25);
    QWidget doos;
    doos.resize(300, 200);
    QImage beeld(300, 200, QImage::Format_RGB32);
    // Grey is neither of the drawn colours, so a pixel that is still grey was not painted.
    beeld.fill(QColor(0x80, 0x80, 0x80));
    {
        // The inner block ends the painter before the image's pixels are read.
        QPainter p(&beeld);
        tekenaar.Teken(&doos, p);
    }
    const QRgb grijs = qRgb(0x80, 0x80, 0x80), wit = qRgb(255, 255, 255), zwart = qRgb(0, 0, 0);
    EXPECT_EQ(beeld.pixel(49, 0), grijs);
    // The square is as high as the box and centred: (300 - 200) / 2 = 50, so its pixels run from x
    // 50 up to and including 249.
    EXPECT_EQ(beeld.pixel(50, 0), wit);
    EXPECT_EQ(beeld.pixel(249, 199), wit);
    EXPECT_EQ(beeld.pixel(250, 0), grijs);
    // The finder pattern's dark corner module starts at (75, 25) and is 6 wide.
    EXPECT_EQ(beeld.pixel(74, 25), wit);
    EXPECT_EQ(beeld.pixel(75, 24), wit);
    // The code is 25 * 6 = 150 wide, which leaves (200 - 150) / 2 = 25 inside the square: x = 50 +
    // 25 = 75 and y = 25.
    EXPECT_EQ(beeld.pixel(75, 25), zwart);
    // The last pixel of the first module, 75 + 6 - 1 = 80 and 25 + 5 = 30; one further lies module
    // (1, 1).
    EXPECT_EQ(beeld.pixel(80, 30), zwart);
    // Its ring's inside (module 1, 1) is light.
    EXPECT_EQ(beeld.pixel(81, 31), wit);
    // The last module ends at 75 + 25 * 6.
    EXPECT_EQ(beeld.pixel(75 + 150, 25 + 150), wit);

    // Without a symbol only the white square.
    tekenaar.Qr = TQrMatrix{};
    // Filling again removes the first drawing, so that the white found below comes from this call.
    beeld.fill(QColor(0x80, 0x80, 0x80));
    {
        QPainter p(&beeld);
        tekenaar.Teken(&doos, p);
    }
    // This pixel was black with a symbol; an empty matrix leaves the background there.
    EXPECT_EQ(beeld.pixel(75, 25), wit);
}

} // namespace
