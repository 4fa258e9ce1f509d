#include "uHelpTeksten.h"

#include "uClientSession.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString U8(const char* s) { return QString::fromUtf8(s); }

bool Schrijf(const QString& pad, const QByteArray& inhoud)
{
    QFile f(pad);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(inhoud) == inhoud.size();
}

QString Ingebouwd(const QString& sleutel)
{
    QString gevonden;
    VulHelpTeksten([&](const QString& k, const QString& t) {
        if (k == sleutel)
            gevonden = t;
    });
    return gevonden;
}

// Every test starts without a dictionary and leaves none behind, so the
// help-mode and helpdesk tests in this binary see the built-in texts only.
class HelpTekstenTest : public ::testing::Test {
protected:
    void SetUp() override { HelpTekstenVergeten(); }
    void TearDown() override { HelpTekstenVergeten(); }

    QString TijdelijkBestand(const QByteArray& inhoud)
    {
        const QString pad = FMap.filePath(QStringLiteral("proef.txt"));
        EXPECT_TRUE(Schrijf(pad, inhoud));
        return pad;
    }

    QTemporaryDir FMap;
};

} // namespace

TEST(HelpSleutel, RandgevallenVanHetBijschrift)
{
    struct Geval {
        const char* in;
        const char* sleutel;
        const char* titel;
    };
    const Geval gevallen[] = {
        {"&Opslaan", "opslaan", "Opslaan"},
        {"Kosten && baten:", "kosten & baten", "Kosten & baten"},
        {"Openstaand (3)", "openstaand", "Openstaand (3)"},
        {"Duur (minuten)", "duur (minuten)", "Duur (minuten)"},
        // The ellipsis goes first, the count in the same pass's last step.
        {"Totaal (2 regels)...", "totaal", "Totaal (2 regels)..."},
        {"Naam (1):", "naam", "Naam (1)"},
        {"Naam *", "naam *", "Naam *"},
        {"< Vorige", "< vorige", "< Vorige"},
        {"<b>Let op</b>  nu", "let op nu", "Let op  nu"},
        {"Kop <b", "kop <b", "Kop <b"},
        {"Meer\xe2\x80\xa6", "meer", "Meer\xe2\x80\xa6"},
        {"Regel\r\neen\ntwee:", "regel een twee", "Regel een twee"},
        {"Tijd::", "tijd", "Tijd:"},
        {"\xc2\xa0" "A\xc2\xa0\xc2\xa0" "B\t", "a b", "\xc2\xa0" "A\xc2\xa0\xc2\xa0" "B"},
        {"\xc3\x89\xc3\x89N KEER", "\xc3\xa9\xc3\xa9n keer", "\xc3\x89\xc3\x89N KEER"},
        {"   ", "", ""},
    };
    for (const Geval& g : gevallen) {
        EXPECT_EQ(HelpSleutel(U8(g.in)), U8(g.sleutel)) << g.in;
        EXPECT_EQ(HelpTitel(U8(g.in)), U8(g.titel)) << g.in;
    }
}

TEST(HelpSleutel, KleineLettersHangenNietAfVanDeTaalinstelling)
{
    // With Turkish linguistic casing "I" would become a dotless "ı" and no
    // built-in key would match any more.
    const QLocale vorige;
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    const QString sleutel = HelpSleutel(QStringLiteral("INLOGGEN"));
    QLocale::setDefault(vorige);
    EXPECT_EQ(sleutel, QStringLiteral("inloggen"));
}

TEST(HelpTabel, VolledigEnGenormaliseerd)
{
    QStringList sleutels;
    QSet<QString> gezien, klassen;
    int kaal = 0;
    VulHelpTeksten([&](const QString& k, const QString& t) {
        sleutels << k;
        EXPECT_FALSE(gezien.contains(k)) << "dubbel: " << k.toStdString();
        gezien.insert(k);
        const qsizetype streep = k.indexOf(u'|');
        const QString bijschrift = streep < 0 ? k : k.mid(streep + 1);
        if (streep < 0)
            ++kaal;
        else
            klassen.insert(k.left(streep));
        EXPECT_EQ(HelpSleutel(bijschrift), bijschrift) << k.toStdString();
        EXPECT_GE(t.size(), 17) << k.toStdString();
        EXPECT_LE(t.size(), 262) << k.toStdString();
        EXPECT_FALSE(t.contains(u'\n') || t.contains(u'\r')) << k.toStdString();
        EXPECT_EQ(t, t.trimmed()) << k.toStdString();
    });
    EXPECT_EQ(sleutels.size(), 1197);
    EXPECT_EQ(kaal, 232);
    EXPECT_EQ(klassen.size(), 65);
    ASSERT_FALSE(sleutels.isEmpty());
    // Table order: classes first, the bare keys last.
    EXPECT_EQ(sleutels.first(), QStringLiteral("TForm|iban"));
    EXPECT_EQ(sleutels.last(), QStringLiteral("zorg"));
}

TEST(HelpTabel, VertellendeRegels)
{
    struct Regel {
        const char* sleutel;
        const char* tekst;
    };
    const Regel regels[] = {
        {"+ behandeling", "Zet de gekozen behandeling als regel op de bon, met de prijs die bij de gekozen locatie "
                          "(salon of aan huis) hoort."},
        {"TFrmAfspraak|afrekenen", "Slaat eerst eventuele wijzigingen op en opent de kassa met deze behandeling op de "
                                   "bon. Na afrekenen staat de afspraak op voltooid. Alleen met het recht Kassa."},
        {"TFrmAfspraak|, ... keer", "Hoe vaak de afspraak in totaal gepland wordt (1 = eenmalig, maximaal 52). "
                                    "Bezette tijdstippen worden overgeslagen en gemeld."},
        {"TFrmBehandelingType|duur (minuten)", "Hoe lang de behandeling duurt, in minuten. Standaard 45."},
        {"TFrmMain|<", "Naar de vorige dag, of in een weekweergave een week terug. Sneltoets Ctrl+Links (of PageUp in "
                       "de agenda)."},
        {"zoeken", "Typ een deel van de naam of het nummer; de lijst laat alleen de regels zien die erop lijken."},
        {"vraag het kravelin",
         "Stel een vraag over het programma aan de AI-helpdesk (ook met F1). Je krijgt een antwoord met de stappen; met "
         "Laat zien wijst het programma de knoppen en het menu aan. Noem geen namen of gegevens van cli\xc3\xab" "nten."},
    };
    for (const Regel& r : regels)
        EXPECT_EQ(Ingebouwd(U8(r.sleutel)), U8(r.tekst)) << r.sleutel;
}

TEST_F(HelpTekstenTest, BlancoBijschriftLaadtNiets)
{
    EXPECT_TRUE(ZoekHelpTekst({QStringLiteral("TFrmMain")}, QStringLiteral(" \t ")).isEmpty());
    EXPECT_TRUE(HelpBallonTekst({}, QStringLiteral("<b></b>")).isEmpty());
    EXPECT_FALSE(HelpTekstenGeladen());
    EXPECT_FALSE(ZoekHelpTekst({}, QStringLiteral("Zoeken...")).isEmpty());
    EXPECT_TRUE(HelpTekstenGeladen());
}

TEST_F(HelpTekstenTest, IngebouwdeTekstenPerScherm)
{
    const QString klantOpslaan = Ingebouwd(QStringLiteral("TFrmKlant|opslaan"));
    const QString kaalOpslaan = Ingebouwd(QStringLiteral("opslaan"));
    ASSERT_FALSE(klantOpslaan.isEmpty());
    ASSERT_NE(klantOpslaan, kaalOpslaan);
    const QStringList klant{QStringLiteral("TFrmKlant"), QStringLiteral("TFrmMain")};
    EXPECT_EQ(ZoekHelpTekst(klant, QStringLiteral("&Opslaan")), klantOpslaan);
    EXPECT_EQ(ZoekHelpTekst({QStringLiteral("TFrmMain")}, QStringLiteral("&Opslaan")), kaalOpslaan);
    EXPECT_EQ(HelpBallonTekst(klant, QStringLiteral("&Opslaan:")), QStringLiteral("Opslaan\n") + klantOpslaan);
    // A class key never answers for a bare lookup, and keys are case-sensitive.
    EXPECT_TRUE(ZoekHelpTekst({}, QStringLiteral("Afrekenen")).isEmpty());
    EXPECT_TRUE(ZoekHelpTekst({QStringLiteral("tfrmafspraak")}, QStringLiteral("Afrekenen")).isEmpty());
    EXPECT_TRUE(ZoekHelpTekst(klant, QStringLiteral("Bestaat niet")).isEmpty());
    EXPECT_TRUE(HelpBallonTekst(klant, QStringLiteral("Bestaat niet")).isEmpty());
}

TEST_F(HelpTekstenTest, VolgordeVanDeKlassenlijst)
{
    LeesHelpBestand(TijdelijkBestand("TFrmA|knop=Tekst A\n"
                                     "TFrmB|knop=Tekst B\n"
                                     "knop=Tekst kaal\n"
                                     "TFrmLeeg|knop=\n"));
    struct Geval {
        QStringList klassen;
        const char* tekst;
    };
    const Geval gevallen[] = {
        {{QStringLiteral("TFrmA"), QStringLiteral("TFrmB")}, "Tekst A"},
        {{QStringLiteral("TFrmB"), QStringLiteral("TFrmA")}, "Tekst B"},
        {{QString(), QStringLiteral("TFrmB")}, "Tekst B"},
        {{QStringLiteral("TFrmC"), QStringLiteral("TFrmMain")}, "Tekst kaal"},
        {{}, "Tekst kaal"},
        // An empty class text ends the search: no help on that screen.
        {{QStringLiteral("TFrmLeeg"), QStringLiteral("TFrmA")}, ""},
    };
    for (const Geval& g : gevallen) {
        EXPECT_EQ(ZoekHelpTekst(g.klassen, QStringLiteral("Knop:")), U8(g.tekst)) << g.klassen.join(u',').toStdString();
        EXPECT_EQ(HelpBallonTekst(g.klassen, QStringLiteral("Knop:")).isEmpty(), !*g.tekst);
    }
}

TEST_F(HelpTekstenTest, RegelsVanHetBestand)
{
    LeesHelpBestand(TijdelijkBestand("\xef\xbb\xbf" "eerste=Na de BOM\r\n"
                                     "TFrmKlant | &Opslaan: = Bewaart de kaart.\r\n"
                                     "TFrmKlant|tussenvoegsel=\n"
                                     "Zoeken...=Eigen zoektekst\n"
                                     "a=b=c\n"
                                     "=tekst\n"
                                     "; commentaar=fout\n"
                                     "   ; ook commentaar=fout\n"
                                     "zonder isteken\n"
                                     "\n"
                                     "   \t\n"
                                     "  ruim  =   tekst met blanco's   \n"
                                     "laatste=Zonder regeleinde"));
    struct Geval {
        const char* klasse;
        const char* bijschrift;
        const char* tekst;
    };
    const Geval gevallen[] = {
        {"", "Eerste", "Na de BOM"},
        {"TFrmKlant", "Opslaan", "Bewaart de kaart."},
        {"TFrmKlant", "Tussenvoegsel", ""},
        {"TFrmMain", "Tussenvoegsel", ""},
        {"", "zoeken", "Eigen zoektekst"},
        {"", "a", "b=c"},
        {"", "; commentaar", ""},
        {"", "; ook commentaar", ""},
        {"", "zonder isteken", ""},
        {"", "ruim", "tekst met blanco's"},
        {"", "laatste", "Zonder regeleinde"},
    };
    for (const Geval& g : gevallen) {
        const QStringList klassen = *g.klasse ? QStringList{U8(g.klasse)} : QStringList{};
        EXPECT_EQ(ZoekHelpTekst(klassen, U8(g.bijschrift)), U8(g.tekst)) << g.bijschrift;
    }
    // The rest of the built-in table is still there.
    EXPECT_EQ(ZoekHelpTekst({}, QStringLiteral("Opslaan")), Ingebouwd(QStringLiteral("opslaan")));
}

TEST_F(HelpTekstenTest, OntbrekendOfOnleesbaarBestandWordtOvergeslagen)
{
    LeesHelpBestand(FMap.filePath(QStringLiteral("bestaat-niet.txt")));
    // A folder exists but cannot be read as a file.
    const QString map = FMap.filePath(QStringLiteral("helpteksten.txt"));
    ASSERT_TRUE(QDir().mkpath(map));
    LeesHelpBestand(map);
    EXPECT_EQ(ZoekHelpTekst({}, QStringLiteral("Zoeken")), Ingebouwd(QStringLiteral("zoeken")));
}

TEST_F(HelpTekstenTest, BestandenInProgrammamapEnGebruikersmap)
{
    const QString programma = QCoreApplication::applicationDirPath() + QStringLiteral("/helpteksten.txt");
    if (QFile::exists(programma))
        GTEST_SKIP() << "an override file already sits beside the test program";
    const QString gebruiker = GebruikersMap() + QStringLiteral("/helpteksten.txt");
    // Keys no other test looks up: the program folder is shared by every run.
    if (!Schrijf(programma, "proef kravelin programma=Uit de programmamap\n"
                            "proef kravelin beide=Programmamap verliest\n"
                            "TFrmLegeVerslagen|klantkaart openen=Programmamap boven de tabel\n"))
        GTEST_SKIP() << "the program folder is not writable";
    ASSERT_TRUE(Schrijf(gebruiker, "proef kravelin beide=Gebruikersmap wint\n"
                                   "zoeken=Zoeken van de gebruiker\n"));
    const QString tekstProgramma = ZoekHelpTekst({}, QStringLiteral("Proef Kravelin Programma"));
    const QString tekstBeide = ZoekHelpTekst({}, QStringLiteral("proef kravelin beide"));
    const QString tekstZoeken = ZoekHelpTekst({}, QStringLiteral("Zoeken"));
    const QString tekstTabel = ZoekHelpTekst({QStringLiteral("TFrmLegeVerslagen")}, QStringLiteral("Klantkaart openen"));
    QFile::remove(programma);
    QFile::remove(gebruiker);
    EXPECT_EQ(tekstProgramma, QStringLiteral("Uit de programmamap"));
    EXPECT_EQ(tekstBeide, QStringLiteral("Gebruikersmap wint"));
    EXPECT_EQ(tekstZoeken, QStringLiteral("Zoeken van de gebruiker"));
    EXPECT_EQ(tekstTabel, QStringLiteral("Programmamap boven de tabel"));
    // Read once: removing the files changes nothing until the next start.
    EXPECT_EQ(ZoekHelpTekst({}, QStringLiteral("Zoeken")), QStringLiteral("Zoeken van de gebruiker"));
    HelpTekstenVergeten();
    EXPECT_EQ(ZoekHelpTekst({}, QStringLiteral("Zoeken")), Ingebouwd(QStringLiteral("zoeken")));
}
