// The automatic-message settings: their read and store rules, and the
// dialog against the fake server's settings.

#include "LekkeLijn.h"
#include "NepServer.h"
#include "TestOmgeving.h"
#include "uClientSession.h"
#include "uFmxMarketing.h"
#include "uKvlBouw.h"
#include "uKvlVenster.h"
#include "uMktAutoBerichten.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// Tests the settings for automatic messages on two levels. The MktRegels tests call the read and
// store functions directly; the AutoTest tests open the dialog from the marketing screen, click
// its buttons and compare what the fake server then holds. Dialog messages do not appear on
// screen: a hook collects their texts and answers from fields that a test can set beforehand. The
// values the dialog shows and the values it stores follow different rules, reading as stored and
// limiting on saving, and many of the checks are about that difference.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

TEST(MktRegels, GetallenUurEnTeksten)
{
    // The three numbers are the default 6, the lowest value 2 and the highest 26.
    const TMktSoort bezoek{u"bezoek"_qs, u"B"_qs, {}, u"weken"_qs, 6, 2, 26};
    // Nothing stored, or something that is no number, gives the default of the kind.
    EXPECT_EQ(MktParamGelezen(QString(), bezoek), 6);
    EXPECT_EQ(MktParamGelezen(u"abc"_qs, bezoek), 6);
    EXPECT_EQ(MktParamGelezen(u"40"_qs, bezoek), 40);  // no clamping on reading
    // On saving the limits do count: 99 becomes 26 and 1 becomes 2. Text that is no number gives
    // the 9 passed in, the value to fall back on, and not the default 6.
    const struct {
        const char* getypt;
        int uit;
    } params[] = {{"12", 12}, {"99", 26}, {"1", 2}, {"abc", 9}, {" 3 ", 3}, {"", 9}};
    for (const auto& p : params)
        EXPECT_EQ(MktParamBewaard(QString::fromUtf8(p.getypt), 9, bezoek), p.uit) << p.getypt;
    // Hours are kept between 0 and 23, and unreadable input becomes 10. A typed 0 is a real hour
    // and must not be taken for a missing one.
    const struct {
        const char* veld;
        const char* uit;
    } uren[] = {{"24", "23"}, {"-3", "0"}, {"abc", "10"}, {" 7 ", "7"}, {"", "10"}, {"0", "0"}};
    for (const auto& u : uren)
        EXPECT_EQ(MktUurOpslaan(QString::fromUtf8(u.veld)), QString::fromUtf8(u.uit)) << u.veld;
    // A text equal to the built-in one is stored as empty, which stands for "use the built-in
    // text". The comparison is exact: one extra space or another capital makes it the user's own
    // text, stored in full.
    EXPECT_EQ(MktTekstOpslaan(u"Hallo"_qs, u"Hallo"_qs), QString());
    EXPECT_EQ(MktTekstOpslaan(u"Hallo "_qs, u"Hallo"_qs), u"Hallo ");
    EXPECT_EQ(MktTekstOpslaan(u"hallo"_qs, u"Hallo"_qs), u"hallo");
}

TEST(MktRegels, VoorbeeldToontVeertigOntvangersEnDeRest)
{
    std::vector<TMktOntvangerInfo> lijst;
    for (int i = 1; i <= 41; ++i)
        lijst.push_back({i, QStringLiteral("K%1").arg(i), i == 1 ? u"a@b.nl"_qs : QString(), i == 2 ? u"jarig"_qs : QString()});
    const QStringList regels = MktOntvangersTekst(u"Verjaardag"_qs, lijst).split(u"\r\n"_qs);
    // One heading, one empty line, forty names and a closing line make 43. The 41st recipient is
    // only counted.
    ASSERT_EQ(regels.size(), 43);
    EXPECT_EQ(regels[0], u"Verjaardag: 41 klant(en) bij de volgende verwerking.");
    EXPECT_EQ(regels[1], QString());
    EXPECT_EQ(regels[2], u"K1 <a@b.nl>");
    // Without an address the place between the name and the reason stays empty, hence the two
    // spaces.
    EXPECT_EQ(regels[3], u"K2  (jarig)");
    EXPECT_EQ(regels[41], u"K40");
    EXPECT_EQ(regels[42], u"... en nog 1");
}

// A title is the user's own text: a "%1" in it stays as typed.
TEST(MktRegels, VoorbeeldHoudtEenProcentteken)
{
    const std::vector<TMktOntvangerInfo> lijst{{1, u"K1"_qs, QString(), QString()}};
    // Chained calls of QString::arg would put the count in the place of a "%1" that came in with
    // the title.
    EXPECT_EQ(MktOntvangersTekst(u"Actie 10%1"_qs, lijst).split(u"\r\n"_qs).at(0),
              u"Actie 10%1: 1 klant(en) bij de volgende verwerking.");
}

namespace {

// Sets up a session, stored settings and a shown window for each test, with the marketing screen
// in it but the dialog still closed. The helpers reach the dialog through the screen, as a user
// would, and read the stored settings straight from the server.
class AutoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        MaakSessieOp(server.BasisUrl(), map.path());
        // Records every dialog text. A question is answered with vraagJa, anything else is
        // confirmed, and an input gets the text in invoer. The hook captures this fixture, so
        // TearDown has to put the former one back before the fixture goes.
        FVorigeHaak = KvlZetDialoogHaak([this](const KvlDialoog& d) {
            meldingen << d.tekst;
            return KvlDialoogAntwoord{d.soort != KvlDialoog::Soort::Vraag || vraagJa, invoer, {}};
        });
        // Makes the server look up settings by their text key, so that a request such as
        // Instelling('MktUur') finds its row.
        server.ZetTekstSleutel(u"Instelling"_qs, u"Sleutel"_qs);
        // The values sit on the edges: " 1" has a space in front, 200 and hour 30 lie beyond their
        // limits, and the settings that are not listed have to come from the defaults.
        server.ZetEntiteiten(u"Instelling"_qs,
                             {{{u"Sleutel"_qs, u"MktAanverloren"_qs}, {u"Waarde"_qs, u" 1"_qs}},
                              {{u"Sleutel"_qs, u"MktAanjarig"_qs}, {u"Waarde"_qs, u"1"_qs}},
                              {{u"Sleutel"_qs, u"MktParamverloren"_qs}, {u"Waarde"_qs, u"200"_qs}},
                              {{u"Sleutel"_qs, u"MktParamproduct"_qs}, {u"Waarde"_qs, u"50"_qs}},
                              {{u"Sleutel"_qs, u"MktUur"_qs}, {u"Waarde"_qs, u"30"_qs}}});
        vorm.resize(1400, 860);
        TKvlDock::Van(&vorm);
        vlak = new QWidget(&vorm);
        KvlDock(vlak, KvlUitlijn::Vullen);
        vorm.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&vorm));
        server.Antwoord(u"GET"_qs, u"marketing/Resultaten"_qs, TNepAntwoord::Waarde("[]"));
        scherm = std::make_unique<TFmxMarketing>(nullptr, &vorm, vlak, true);
    }
    void TearDown() override
    {
        // The screen goes first, while the server, the session and the hook it may still use are
        // there.
        scherm.reset();
        QApplication::processEvents();
        KvlZetDialoogHaak(FVorigeHaak);
        TClientSession::Release();
        TClientSession::ZetOmgeving({});
    }
    void Open()
    {
        for (auto* b : scherm->Balk()->findChildren<QPushButton*>())
            if (b->text() == u"Automatische berichten...")
                QTest::mouseClick(b, Qt::LeftButton);
        QApplication::processEvents();
    }
    // Gives null both when the dialog was never opened and when its object still exists but has
    // been closed.
    TKvlVenster* V() const
    {
        TKvlVenster* v = scherm->AutoVenster();
        return v && !v->Gesloten() ? v : nullptr;
    }
    // Finds a control by its object name. The result is null without an open dialog, and most
    // callers use it directly, so they check V() beforehand.
    template <class W>
    W* C(const char* naam) const
    {
        return V() ? V()->Kaart()->findChild<W*>(QString::fromUtf8(naam)) : nullptr;
    }
    // Clicks the first button with this caption and leaves the loop at once, since the click may
    // close the dialog the list of buttons came from. A failure here ends this helper only; the
    // test itself goes on.
    void Tik(const QString& tekst)
    {
        ASSERT_NE(V(), nullptr);
        for (auto* b : V()->Kaart()->findChildren<QPushButton*>())
            if (b->text() == tekst) {
                QTest::mouseClick(b, Qt::LeftButton);
                QApplication::processEvents();
                return;
            }
        FAIL() << "geen knop " << tekst.toStdString();
    }
    // A setting without a row gives "<geen>", so it can be told apart from a row with an empty
    // value.
    QString Waarde(const char* sleutel) const
    {
        const QJsonObject o = server.Entiteit(u"Instelling"_qs, QString::fromUtf8(sleutel));
        return o.isEmpty() ? u"<geen>"_qs : o.value(u"Waarde").toString();
    }
    // Counts all requests other than GET, whatever their path.
    size_t Schrijven() const
    {
        size_t n = 0;
        for (const auto& v : server.Verzoeken())
            if (v.Methode != u"GET")
                ++n;
        return n;
    }

    // Members are destroyed from the bottom up, so the screen goes before its parent widget and
    // the server.
    QTemporaryDir map;
    TNepServer server;
    QWidget vorm;
    QWidget* vlak = nullptr;
    std::unique_ptr<TFmxMarketing> scherm;
    QStringList meldingen;
    QString invoer;
    bool vraagJa = true; // the answer to questions (inputs are always confirmed)

private:
    KvlDialoogHaak FVorigeHaak;
};

} // namespace

// Every caption of the dialog shows whole: a caption wider than its
// column widens the column.
TEST_F(AutoTest, ElkVeldkopjeHeel)
{
    Open();
    ASSERT_NE(V(), nullptr);
    QApplication::processEvents();
    int kopjes = 0;
    for (auto* l : V()->Inhoud()->Inhoud()->findChildren<TKvlLabel*>()) {
        // A wrapped, empty or hidden label says nothing about the width of a column.
        if (l->wordWrap() || l->text().trimmed().isEmpty() || !l->isVisible())
            continue;
        ++kopjes;
        EXPECT_GE(l->width(), l->sizeHint().width()) << l->text().toStdString();
    }
    // Without a minimum the test would also pass if the loop had skipped every label.
    EXPECT_GE(kopjes, 8);
    auto* uur = C<QLineEdit>("edUur");
    ASSERT_NE(uur, nullptr);
    EXPECT_GE(uur->width(), 120);
}

TEST_F(AutoTest, OnveranderdOpslaanSchrijftStandaardwaarden)
{
    Open();
    ASSERT_NE(V(), nullptr);
    // Nothing is stored for this first kind, so all its fields show defaults.
    EXPECT_EQ(C<QComboBox>("cbSoort")->currentText(), u"Bezoekversneller");
    EXPECT_FALSE(C<QCheckBox>("chkAan")->isChecked());
    EXPECT_EQ(C<QLineEdit>("edParam")->text(), u"6");
    EXPECT_EQ(C<QLabel>("lblLaatste")->text(), u"weken na het laatste bezoek  (2 - 26)");
    EXPECT_EQ(C<QLineEdit>("edOnderwerp")->text(), u"Tijd voor uw volgende behandeling? - {praktijk}");
    EXPECT_EQ(C<QLineEdit>("edUur")->text(), u"30");  // shown as stored

    // "verloren" reads " 1" as off and shows its stored 200 unclamped.
    C<QComboBox>("cbSoort")->setCurrentIndex(1);
    EXPECT_FALSE(C<QCheckBox>("chkAan")->isChecked());
    EXPECT_EQ(C<QLineEdit>("edParam")->text(), u"200");
    // This kind has exactly "1" stored and so reads as on. Leaving a kind takes over its fields,
    // which is why the visit to "verloren" matters for the save below.
    C<QComboBox>("cbSoort")->setCurrentIndex(2);
    EXPECT_TRUE(C<QCheckBox>("chkAan")->isChecked());
    C<QComboBox>("cbSoort")->setCurrentIndex(0);
    C<QLineEdit>("edParam")->setText(u"99"_qs);
    // One space more than the built-in subject, enough to count as the user's own text.
    C<QLineEdit>("edOnderwerp")->setText(C<QLineEdit>("edOnderwerp")->text() + u' ');
    Tik(u"Opslaan"_qs);
    EXPECT_EQ(meldingen, QStringList());
    EXPECT_EQ(V(), nullptr);
    EXPECT_EQ(Waarde("MktAanbezoek"), u"0");
    EXPECT_EQ(Waarde("MktParambezoek"), u"26");  // the shown kind is clamped
    EXPECT_EQ(Waarde("MktOnderwerpbezoek"), u"Tijd voor uw volgende behandeling? - {praktijk} ");
    // Empty and not "<geen>": the row was written, and the unchanged text was stored as empty.
    EXPECT_EQ(Waarde("MktTekstbezoek"), QString());
    EXPECT_EQ(Waarde("MktAanverloren"), u"0");
    EXPECT_EQ(Waarde("MktParamverloren"), u"104");  // shown once, so taken over and clamped
    EXPECT_EQ(Waarde("MktParamproduct"), u"50");    // never shown: written back as stored
    EXPECT_EQ(Waarde("MktAanjarig"), u"1");
    // This kind had no row and was never shown; the save writes its default all the same.
    EXPECT_EQ(Waarde("MktParamreview"), u"1");
    EXPECT_EQ(Waarde("MktOnderwerpreview"), QString());
    EXPECT_EQ(Waarde("MktUur"), u"23");
    EXPECT_EQ(Waarde("MktReviewLink"), QString());
}

TEST_F(AutoTest, MislukteLezingOpentNietsEnSchrijftNiets)
{
    // Only one of the reads fails, but a save writes every kind, including those never shown.
    // Opening with a gap could therefore overwrite a stored text, so the dialog does not open at
    // all.
    server.Antwoord(u"GET"_qs, u"Instelling('MktTekstjarig')"_qs, TNepAntwoord::Fout(500, u"Fout"_qs, u"Even weg"_qs));
    Open();
    EXPECT_EQ(V(), nullptr);
    ASSERT_EQ(meldingen.size(), 1);
    EXPECT_TRUE(meldingen[0].contains(u"Even weg"));
    EXPECT_EQ(Schrijven(), 0u);

    // The failing answer is still in place, yet only the message about the connection appears:
    // without a connection nothing is read.
    scherm->OpOnline = [] { return false; };
    meldingen.clear();
    Open();
    EXPECT_EQ(meldingen, QStringList{u"Dit kan alleen met verbinding."_qs});
}

TEST_F(AutoTest, WieKrijgtDitSlaatEerstOpEnTestmailNiet)
{
    QJsonArray a;
    for (int i = 1; i <= 41; ++i)
        a.append(QJsonObject{{u"KlantId"_qs, i}, {u"Naam"_qs, QStringLiteral("K%1").arg(i)}, {u"Email"_qs, QString()},
                             {u"Reden"_qs, QString()}});
    server.Antwoord(u"GET"_qs, u"marketing/Voorbeeld"_qs, TNepAntwoord::Waarde(QJsonDocument(a).toJson()));
    server.Antwoord(u"POST"_qs, u"marketing/Testmail"_qs, TNepAntwoord::Waarde("\"Testmail verstuurd.\""));
    Open();
    C<QCheckBox>("chkAan")->setChecked(true);
    invoer = u"  "_qs;
    Tik(u"Testmail..."_qs);
    EXPECT_EQ(meldingen.last(), u"Testmail verstuurd.");
    // Laatste is the last request of any kind, so this must follow the test mail directly.
    const QJsonObject test = QJsonDocument::fromJson(server.Laatste().Inhoud).object();
    EXPECT_EQ(test.value(u"Aan").toString(), QString());
    EXPECT_EQ(test.value(u"Soort").toString(), u"bezoek");
    EXPECT_EQ(Waarde("MktAanbezoek"), u"<geen>");  // nothing saved for a test mail

    // The preview comes from the server, so the dialog first stores what is on the screen. It
    // stays open afterwards.
    Tik(u"Wie krijgt dit?"_qs);
    EXPECT_EQ(Waarde("MktAanbezoek"), u"1");
    EXPECT_TRUE(meldingen.last().endsWith(u"\r\nK40\r\n... en nog 1"));
    EXPECT_NE(V(), nullptr);

    // Back to the built-in text, then close: nothing stored changes.
    C<QLineEdit>("edOnderwerp")->setText(u"Eigen"_qs);
    // vraagJa is still true, so the question is answered with yes.
    Tik(u"Standaardtekst"_qs);
    EXPECT_EQ(meldingen.last(), u"De standaardtekst terugzetten voor Bezoekversneller?");
    EXPECT_EQ(C<QLineEdit>("edOnderwerp")->text(), u"Tijd voor uw volgende behandeling? - {praktijk}");
    // Taken after the earlier save, so only writes caused by closing can make a difference.
    const size_t voor = Schrijven();
    Tik(u"Sluiten"_qs);
    EXPECT_EQ(Schrijven(), voor);
    EXPECT_EQ(V(), nullptr);
}

// A test mail whose answer was lost may have gone out: the user is told so,
// and the same test mail goes again only when the user says yes; another
// address is a test mail of its own.
TEST_F(AutoTest, TestmailNaEenVerlorenAntwoordAlleenNaEenJa)
{
    const QString onbekend = QStringLiteral("Testmail is niet gelukt: ") + VerbindingWegTekst(false);
    const QString vraag = QStringLiteral("De testmail is misschien al verstuurd. Toch nog een keer versturen?");
    server.Antwoord(u"POST"_qs, u"marketing/Testmail"_qs, TNepAntwoord::Waarde("\"Testmail verstuurd.\""));
    TLekkeLijn lijn(server);
    // The session moves to the address of the line, so that requests pass through it on their way
    // to the server and can be lost there.
    MaakSessieOp(lijn.BasisUrl(), map.path());
    // Counts what reached the server for one address, whatever the client thinks of it.
    const auto mails = [this](const char* aan) {
        size_t n = 0;
        for (const auto& v : server.Verzoeken())
            n += v.Pad.endsWith(u"marketing/Testmail") && v.Json().value(u"Aan").toString() == QString::fromUtf8(aan);
        return n;
    };
    // In the first case the mail arrives and only the answer is lost; in the second the server
    // gets nothing.
    const struct {
        const char* Naam;
        TLek Lek;
        size_t Aangekomen;
    } gevallen[] = {{"reset before the answer", TLek::ResetVoorAntwoord, 1}, {"never arrived", TLek::NietDoorgegeven, 0}};
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.Naam);
        // A new screen for each case, so that no lost mail is remembered from the previous one.
        scherm = std::make_unique<TFmxMarketing>(nullptr, &vorm, vlak, true);
        Open();
        // Clears the log after opening, so the counts of each case start at 0.
        server.WisVerzoeken();
        meldingen.clear();
        invoer = u"ans@voorbeeld.nl"_qs;
        lijn.Verlies(u"POST"_qs, u"marketing/Testmail"_qs, g.Lek);
        Tik(u"Testmail..."_qs);
        // The message is the same in both cases, because the client cannot tell whether the mail
        // arrived.
        EXPECT_EQ(meldingen.last(), onbekend);
        EXPECT_EQ(mails("ans@voorbeeld.nl"), g.Aangekomen);

        // Answering no leaves the question as the last message and sends nothing, so the count
        // stays as it was.
        vraagJa = false;
        meldingen.clear();
        Tik(u"Testmail..."_qs);
        EXPECT_EQ(meldingen.last(), vraag);
        EXPECT_EQ(mails("ans@voorbeeld.nl"), g.Aangekomen);

        // Another address is not the lost mail: it goes at once.
        invoer = u"piet@voorbeeld.nl"_qs;
        meldingen.clear();
        Tik(u"Testmail..."_qs);
        EXPECT_EQ(meldingen.last(), u"Testmail verstuurd.");
        EXPECT_FALSE(meldingen.contains(vraag));
        EXPECT_EQ(mails("piet@voorbeeld.nl"), 1u);

        // The mail to the other address went well in between, but that does not settle the doubt
        // about the first one: the question comes again.
        vraagJa = true;
        invoer = u"ans@voorbeeld.nl"_qs;
        meldingen.clear();
        Tik(u"Testmail..."_qs);
        EXPECT_TRUE(meldingen.contains(vraag));
        EXPECT_EQ(meldingen.last(), u"Testmail verstuurd.");
        // With the confirmed mail the count goes from 1 to 2 in the first case and from 0 to 1 in
        // the second.
        EXPECT_EQ(mails("ans@voorbeeld.nl"), g.Aangekomen + 1);
        // Gone through, the next one is not asked about.
        meldingen.clear();
        Tik(u"Testmail..."_qs);
        EXPECT_FALSE(meldingen.contains(vraag));
        EXPECT_EQ(mails("ans@voorbeeld.nl"), g.Aangekomen + 2);
        Tik(u"Sluiten"_qs);
    }
}
