// The settings file as Windows reads it, and what writing leaves of it.

#include "uIniBestand.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>

// Readable failures: texts print as UTF-8.
inline void PrintTo(const QString& tekst, std::ostream* os)
{
    *os << '"' << tekst.toStdString() << '"';
}

namespace {

// Gives a test its own temporary folder. A typical test puts exact bytes on disk with Schrijf,
// works on them through TIniBestand, and compares the file byte for byte with Inhoud after Bewaar.
// Tests that look at Tekst instead check the object in memory, without saving.
class IniTest : public ::testing::Test {
protected:
    // Joins names and touches nothing on disk, so it also serves for files that must not exist.
    // The helpers share the default proef.ini and so meet in the same file when a test names none.
    QString Pad(const QString& naam = QStringLiteral("proef.ini")) const { return map.path() + u'/' + naam; }
    // Not to be confused with TIniBestand::Schrijf, which sets one key: this one replaces a whole
    // file. It is opened without text mode, so \r\n and \n reach the disk exactly as the test
    // spells them.
    void Schrijf(const QByteArray& inhoud, const QString& naam = QStringLiteral("proef.ini"))
    {
        QFile f(Pad(naam));
        // ASSERT leaves this helper, not the test that called it; the test goes on with the
        // failure already recorded.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(inhoud), inhoud.size());
    }
    // A file that can't be opened gives the same empty array as an empty file. Comparisons with
    // non-empty bytes fail either way.
    QByteArray Inhoud(const QString& naam = QStringLiteral("proef.ini")) const
    {
        QFile f(Pad(naam));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Owns the folder: its destructor removes it with everything in it, so files don't pass from
    // one test to the next.
    QTemporaryDir map;
};

// ---- reading ----

constexpr char Voorbeeld[] = "Los=voor elke sectie\n"
                             "; Opmerking=geen sleutel\n"
                             "[Server]\n"
                             "  OntwikkelUrl =  https://dev.test/a  \n"
                             "Administratie=\"  praktijk 2 \"\n"
                             "Enkel='x'\n"
                             "Dubbel=\"\"x\"\"\n"
                             "Half=\"x\n"
                             "Gemengd=\"x'\n"
                             "Aanhalings=\"\n"
                             "Factor=0,23\n"
                             "Formule=a=b\n"
                             "Leeg=\n"
                             ";Verborgen=ja\n"
                             "=zonder sleutel\n"
                             "[ Tweede ]   ; na de kop\n"
                             "Factor=7\n"
                             "Poort= 8080 \n"
                             "Tekst=acht\n";

// One lookup in Voorbeeld. Sectie and Sleutel are what the caller asks for, which may differ in
// case and outer spaces from what the file holds.
struct TLeesGeval {
    // Becomes the end of the test's name, so it must be unique within the suite and hold nothing
    // but letters, digits and underscores.
    const char* Naam;
    const char* Sectie;
    const char* Sleutel;
    // An empty string is a different answer: the key is there and its value is empty, as in the
    // case leeg.
    const char* Verwacht; // nullptr: absent
};

// WithParamInterface rather than TestWithParam, because IniTest already derives from testing::Test
// and a second Test base would clash.
class IniLezen : public IniTest, public ::testing::WithParamInterface<TLeesGeval> {};

// Asks the same question through Waarde, HeeftWaarde and, for absent keys, Lees, so that they
// can't disagree about what is present.
TEST_P(IniLezen, Waarde)
{
    Schrijf(Voorbeeld);
    const TIniBestand ini(Pad());
    const TLeesGeval& g = GetParam();
    const auto w = ini.Waarde(QString::fromUtf8(g.Sectie), QString::fromUtf8(g.Sleutel));
    if (!g.Verwacht) {
        EXPECT_FALSE(w.has_value()) << w.value_or(QString()).toStdString();
        EXPECT_FALSE(ini.HeeftWaarde(QString::fromUtf8(g.Sectie), QString::fromUtf8(g.Sleutel)));
        // The default "std" occurs nowhere in Voorbeeld, so getting it back proves that it came
        // from the argument.
        EXPECT_EQ(ini.Lees(QString::fromUtf8(g.Sectie), QString::fromUtf8(g.Sleutel), QStringLiteral("std")),
                  QStringLiteral("std"));
    } else {
        // Must be an ASSERT: the next line dereferences the optional.
        ASSERT_TRUE(w.has_value());
        EXPECT_EQ(*w, QString::fromUtf8(g.Verwacht));
        EXPECT_TRUE(ini.HeeftWaarde(QString::fromUtf8(g.Sectie), QString::fromUtf8(g.Sleutel)));
    }
}

// One matching pair of outer quotes goes, and no more: ""x"" becomes "x" with its quotes, while
// "x, "x' and a lone " stay as they are for lack of a pair. Spaces inside the quotes survive, so
// Administratie keeps two in front and one behind. A value runs from the first equals sign, giving
// a=b for Formule. Lines before the first header belong to no section, not even to the one with an
// empty name.
INSTANTIATE_TEST_SUITE_P(
    Ini, IniLezen,
    ::testing::Values(TLeesGeval{"getrimd", "Server", "OntwikkelUrl", "https://dev.test/a"},
                      TLeesGeval{"sectieZonderHoofdletters", "server", "ontwikkelurl", "https://dev.test/a"},
                      TLeesGeval{"sleutelInHoofdletters", "SERVER", "ONTWIKKELURL", "https://dev.test/a"},
                      TLeesGeval{"zoekTekstGetrimd", " Server ", " OntwikkelUrl ", "https://dev.test/a"},
                      TLeesGeval{"aanhalingstekensWeg", "Server", "Administratie", "  praktijk 2 "},
                      TLeesGeval{"enkeleAanhalingstekens", "Server", "Enkel", "x"},
                      TLeesGeval{"eenPaarWeg", "Server", "Dubbel", "\"x\""},
                      TLeesGeval{"halfBlijft", "Server", "Half", "\"x"},
                      TLeesGeval{"ongelijkBlijft", "Server", "Gemengd", "\"x'"},
                      TLeesGeval{"alleenAanhalingsteken", "Server", "Aanhalings", "\""},
                      TLeesGeval{"kommaBlijftTekst", "Server", "Factor", "0,23"},
                      TLeesGeval{"isInWaarde", "Server", "Formule", "a=b"},
                      TLeesGeval{"leeg", "Server", "Leeg", ""},
                      TLeesGeval{"opmerking", "Server", ";Verborgen", nullptr},
                      TLeesGeval{"opmerkingVoorSectie", "", "; Opmerking", nullptr},
                      TLeesGeval{"voorEersteSectie", "", "Los", nullptr},
                      TLeesGeval{"kopMetSpatiesEnOpmerking", "tweede", "Factor", "7"},
                      TLeesGeval{"andereSectie", "Server", "Poort", nullptr},
                      TLeesGeval{"onbekendeSectie", "Derde", "Factor", nullptr}),
    [](const auto& info) { return std::string(info.param.Naam); });

// Numbers are read by section, so Factor is 0,23 in Server and 7 in Tweede. The default stands in
// for whatever is no whole number.
TEST_F(IniTest, GetallenEnSleutels)
{
    Schrijf(Voorbeeld);
    const TIniBestand ini(Pad());
    EXPECT_EQ(ini.LeesGetal(QStringLiteral("tweede"), QStringLiteral("Poort"), -1), 8080);
    // Text that is no number and a key that is missing give the same default; a caller who must
    // tell them apart needs HeeftWaarde.
    EXPECT_EQ(ini.LeesGetal(QStringLiteral("tweede"), QStringLiteral("Tekst"), -1), -1);
    EXPECT_EQ(ini.LeesGetal(QStringLiteral("tweede"), QStringLiteral("Ontbreekt"), -1), -1);
    // 0,23 is refused as a whole, not cut off at the comma to 0.
    EXPECT_EQ(ini.LeesGetal(QStringLiteral("Server"), QStringLiteral("Factor"), -1), -1);
    // Keys come back in file order and in the file's own spelling, whatever case the section was
    // asked in. Comment lines and the line without a key name are left out; Leeg, with its empty
    // value, is listed.
    EXPECT_EQ(ini.Sleutels(QStringLiteral("server")),
              (QStringList{QStringLiteral("OntwikkelUrl"), QStringLiteral("Administratie"), QStringLiteral("Enkel"),
                           QStringLiteral("Dubbel"), QStringLiteral("Half"), QStringLiteral("Gemengd"),
                           QStringLiteral("Aanhalings"), QStringLiteral("Factor"), QStringLiteral("Formule"),
                           QStringLiteral("Leeg")}));
    EXPECT_EQ(ini.Sleutels(QStringLiteral("TWEEDE")),
              (QStringList{QStringLiteral("Factor"), QStringLiteral("Poort"), QStringLiteral("Tekst")}));
    EXPECT_TRUE(ini.HeeftSectie(QStringLiteral("TWEEDE")));
    EXPECT_FALSE(ini.HeeftSectie(QStringLiteral("Derde")));
}

// Constructing on a bad path raises no error; the object then answers as an empty file would.
TEST_F(IniTest, OntbrekendOfOnleesbaarIsLeeg)
{
    // A folder in place of the file cannot be read either.
    ASSERT_TRUE(QDir().mkpath(Pad(QStringLiteral("map.ini"))));
    for (const QString& pad : {Pad(QStringLiteral("bestaat-niet.ini")), Pad(QStringLiteral("map.ini"))}) {
        SCOPED_TRACE(pad.toStdString());
        const TIniBestand ini(pad);
        EXPECT_FALSE(ini.HeeftSectie(QStringLiteral("Server")));
        EXPECT_FALSE(ini.HeeftWaarde(QStringLiteral("Server"), QStringLiteral("Administratie")));
        EXPECT_EQ(ini.Lees(QStringLiteral("Server"), QStringLiteral("Administratie"), QStringLiteral("std")),
                  QStringLiteral("std"));
        // The default is 5 here because 0 or -1 could also pass for a fixed failure value.
        EXPECT_EQ(ini.LeesGetal(QStringLiteral("Server"), QStringLiteral("Poort"), 5), 5);
        EXPECT_TRUE(ini.Tekst().isEmpty());
    }
}

// Presence and content are separate questions. Lees falls back on its default for a missing key,
// not for an empty value, so a setting that was emptied on purpose doesn't turn into "std".
TEST_F(IniTest, LegeWaardeIsAanwezig)
{
    Schrijf("[Server]\nAdministratie=\nLeegMetSpaties=   \n");
    const TIniBestand ini(Pad());
    EXPECT_TRUE(ini.HeeftWaarde(QStringLiteral("Server"), QStringLiteral("Administratie")));
    EXPECT_TRUE(ini.HeeftWaarde(QStringLiteral("Server"), QStringLiteral("LeegMetSpaties")));
    EXPECT_EQ(ini.Lees(QStringLiteral("Server"), QStringLiteral("Administratie"), QStringLiteral("std")), QString());
    EXPECT_FALSE(ini.HeeftWaarde(QStringLiteral("Server"), QStringLiteral("Url")));
}

// ---- writing ----

constexpr char Bestaand[] = "; Kravelin client\n"
                            "[Server]\n"
                            "OntwikkelUrl=https://dev.test\n"
                            "; laat staan\n"
                            "Onbekend = iets  \n"
                            "\n"
                            "[Weergave]\n"
                            "Thema=donker\n";

// One write into Bestaand, with the whole file that must result.
struct TSchrijfGeval {
    const char* Naam;
    const char* Sectie;
    const char* Sleutel;
    const char* Waarde;
    // The complete file, byte for byte, so that a change to any other line shows up as well.
    const char* Verwacht;
};

class IniSchrijven : public IniTest, public ::testing::WithParamInterface<TSchrijfGeval> {};

// The order matters: Schrijf changes the text in memory, and the disk follows with Bewaar. Reading
// Inhoud before that would still show Bestaand.
TEST_P(IniSchrijven, RestBlijftZoalsHetWas)
{
    Schrijf(Bestaand);
    TIniBestand ini(Pad());
    const TSchrijfGeval& g = GetParam();
    ini.Schrijf(QString::fromUtf8(g.Sectie), QString::fromUtf8(g.Sleutel), QString::fromUtf8(g.Waarde));
    ASSERT_TRUE(ini.Bewaar());
    EXPECT_EQ(Inhoud(), QByteArray(g.Verwacht));
    // Reading trims the outer spaces of a value, so the expectation is trimmed too.
    EXPECT_EQ(ini.Lees(QString::fromUtf8(g.Sectie), QString::fromUtf8(g.Sleutel)), QString::fromUtf8(g.Waarde).trimmed());
}

// A new key goes right after the last key line of its section, before the empty line that parts it
// from the next: Administratie lands between Onbekend and that empty line. An existing key is
// replaced in place and takes the caller's spelling, ontwikkelurl, while the header stays
// [Server]. An unknown section is added at the end. Untouched lines keep even their trailing
// spaces.
INSTANTIATE_TEST_SUITE_P(
    Ini, IniSchrijven,
    ::testing::Values(
        TSchrijfGeval{"nieuweSleutelNaLaatsteVanSectie", "server", "Administratie", "praktijk3",
                      "; Kravelin client\n[Server]\nOntwikkelUrl=https://dev.test\n; laat staan\nOnbekend = iets  \n"
                      "Administratie=praktijk3\n\n[Weergave]\nThema=donker\n"},
        TSchrijfGeval{"bestaandeSleutelOpZijnPlaats", "SERVER", "ontwikkelurl", "https://ander.test",
                      "; Kravelin client\n[Server]\nontwikkelurl=https://ander.test\n; laat staan\nOnbekend = iets  \n"
                      "\n[Weergave]\nThema=donker\n"},
        TSchrijfGeval{"laatsteSectie", "Weergave", "Taal", "nl",
                      "; Kravelin client\n[Server]\nOntwikkelUrl=https://dev.test\n; laat staan\nOnbekend = iets  \n"
                      "\n[Weergave]\nThema=donker\nTaal=nl\n"},
        TSchrijfGeval{"nieuweSectieAchteraan", "Venster", "Breedte", "800",
                      "; Kravelin client\n[Server]\nOntwikkelUrl=https://dev.test\n; laat staan\nOnbekend = iets  \n"
                      "\n[Weergave]\nThema=donker\n[Venster]\nBreedte=800\n"},
        TSchrijfGeval{"legeWaarde", "Server", "Administratie", "",
                      "; Kravelin client\n[Server]\nOntwikkelUrl=https://dev.test\n; laat staan\nOnbekend = iets  \n"
                      "Administratie=\n\n[Weergave]\nThema=donker\n"}),
    [](const auto& info) { return std::string(info.param.Naam); });

// With no key line to follow, the new key goes directly under the header; at the end of the file
// it would fall in [Vol]. The header keeps its capital although the caller wrote leeg.
TEST_F(IniTest, SchrijvenInLegeSectie)
{
    Schrijf("[Leeg]\n[Vol]\nA=1\n");
    TIniBestand ini(Pad());
    ini.Schrijf(QStringLiteral("leeg"), QStringLiteral("B"), QStringLiteral("2"));
    EXPECT_EQ(ini.Tekst(), QStringLiteral("[Leeg]\nB=2\n[Vol]\nA=1\n"));
}

// Wis takes out the key's whole line and leaves the comment and the empty line next to it. Section
// and key are matched without regard to case.
TEST_F(IniTest, WisLaatDeRestStaan)
{
    Schrijf(Bestaand);
    TIniBestand ini(Pad());
    ini.Wis(QStringLiteral("server"), QStringLiteral("ONBEKEND"));
    // Wiping a key that doesn't exist changes nothing.
    ini.Wis(QStringLiteral("Server"), QStringLiteral("BestaatNiet"));
    EXPECT_FALSE(ini.HeeftWaarde(QStringLiteral("Server"), QStringLiteral("Onbekend")));
    EXPECT_EQ(ini.Tekst(), QStringLiteral("; Kravelin client\n[Server]\nOntwikkelUrl=https://dev.test\n; laat staan\n"
                                          "\n[Weergave]\nThema=donker\n"));
}

TEST_F(IniTest, BewarenEnOpnieuwLezen)
{
    {
        // The file doesn't exist yet, so the object starts empty and Bewaar creates it. The block
        // ends its life before the second object reads, which therefore knows just what reached
        // the disk.
        TIniBestand ini(Pad(QStringLiteral("nieuw.ini")));
        ini.Schrijf(QStringLiteral("Server"), QStringLiteral("Administratie"), QStringLiteral("praktijk 4"));
        ini.SchrijfGetal(QStringLiteral("Venster"), QStringLiteral("Breedte"), -12);
        ini.Schrijf(QStringLiteral("Venster"), QStringLiteral("Factor"), QStringLiteral("0,23"));
        ini.Schrijf(QStringLiteral("Venster"), QStringLiteral("Titel"), QStringLiteral("Cliënt €"));
        ASSERT_TRUE(ini.Bewaar());
    }
    const TIniBestand ini(Pad(QStringLiteral("nieuw.ini")));
    EXPECT_EQ(ini.Lees(QStringLiteral("server"), QStringLiteral("administratie")), QStringLiteral("praktijk 4"));
    EXPECT_EQ(ini.LeesGetal(QStringLiteral("Venster"), QStringLiteral("Breedte"), 0), -12);
    EXPECT_EQ(ini.Lees(QStringLiteral("Venster"), QStringLiteral("Factor")), QStringLiteral("0,23"));
    EXPECT_EQ(ini.Lees(QStringLiteral("Venster"), QStringLiteral("Titel")), QStringLiteral("Cliënt €"));
    // A new file gets \n line ends and UTF-8 without a byte order mark: ë is C3 AB and € is E2 82
    // AC. Sections and keys stand in the order they were written.
    EXPECT_EQ(Inhoud(QStringLiteral("nieuw.ini")),
              QByteArray("[Server]\nAdministratie=praktijk 4\n[Venster]\nBreedte=-12\nFactor=0,23\nTitel=Cli\xC3\xAB"
                         "nt \xE2\x82\xAC\n"));
}

// A line break in written text would split it into lines of its own, and [Weergave] would then be
// read as a header. Carriage returns and line feeds are therefore dropped from value, key and
// section name.
TEST_F(IniTest, RegeleindenInGeschrevenTekstOpenenGeenSectie)
{
    Schrijf("[Kassa]\r\nPinTerminal=T1\r\n[Weergave]\r\nHelpModus=0\r\n");
    {
        TIniBestand ini(Pad());
        ini.Schrijf(QStringLiteral("Kassa"), QStringLiteral("ReisKmTarief"),
                    QStringLiteral("0,23\r\n[Weergave]\r\nAgendaWeergave=3\nHelpModus=1"));
        ini.Schrijf(QStringLiteral("Kassa"), QStringLiteral("Pin\r\n[Weergave]\r\nTerminal"), QStringLiteral("T2"));
        // Without its line feed this name is Kassa, so Extra joins the existing section instead of
        // starting one.
        ini.Schrijf(QStringLiteral("Kas\nsa"), QStringLiteral("Extra"), QStringLiteral("x"));
        ASSERT_TRUE(ini.Bewaar());
    }
    EXPECT_EQ(Inhoud(), QByteArray("[Kassa]\r\nPinTerminal=T1\r\nReisKmTarief=0,23[Weergave]AgendaWeergave=3HelpModus=1\r\n"
                                   "Pin[Weergave]Terminal=T2\r\nExtra=x\r\n[Weergave]\r\nHelpModus=0\r\n"));
    const TIniBestand ini(Pad());
    // The real HelpModus keeps its 0; the HelpModus=1 from the written text is now merely part of
    // the value of ReisKmTarief.
    EXPECT_EQ(ini.LeesGetal(QStringLiteral("Weergave"), QStringLiteral("HelpModus"), -1), 0);
    EXPECT_FALSE(ini.HeeftWaarde(QStringLiteral("Weergave"), QStringLiteral("AgendaWeergave")));
    EXPECT_EQ(ini.Lees(QStringLiteral("Kassa"), QStringLiteral("PinTerminal")), QStringLiteral("T1"));
}

// Bewaar reports failure through its result, so callers have to look at it. Setting keys works
// without a path, since that happens in memory.
TEST_F(IniTest, BewarenZonderPadOfInOntbrekendeMapMislukt)
{
    TIniBestand zonderPad;
    zonderPad.Schrijf(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"));
    EXPECT_FALSE(zonderPad.Bewaar());

    // Two folder levels are missing here, and Bewaar doesn't make them.
    TIniBestand ini(map.path() + QStringLiteral("/bestaat/niet/proef.ini"));
    ini.Schrijf(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"));
    EXPECT_FALSE(ini.Bewaar());
}

// ---- line ends and encodings ----

struct TRegelEindeGeval {
    const char* Naam;
    const char* Inhoud;
    const char* Verwacht;
};

class IniRegelEinde : public IniTest, public ::testing::WithParamInterface<TRegelEindeGeval> {};

TEST_P(IniRegelEinde, BlijftBehouden)
{
    Schrijf(GetParam().Inhoud);
    TIniBestand ini(Pad());
    // In the case utf8Bom the header follows the byte order mark directly; a mark left in the text
    // would hide [Server] and this read would come back empty.
    EXPECT_EQ(ini.Lees(QStringLiteral("Server"), QStringLiteral("Url")), QStringLiteral("https://a.test"));
    ini.Schrijf(QStringLiteral("Server"), QStringLiteral("Administratie"), QStringLiteral("p"));
    ASSERT_TRUE(ini.Bewaar());
    EXPECT_EQ(Inhoud(), QByteArray(GetParam().Verwacht));
}

// The added line takes the line end the file already uses. In zonderLaatsteRegeleinde the last
// line has none, so it first gets its \r\n; otherwise Administratie would be glued to the Url. A
// byte order mark that was there is written back.
INSTANTIATE_TEST_SUITE_P(
    Ini, IniRegelEinde,
    ::testing::Values(
        TRegelEindeGeval{"crlf", "; c\r\n[Server]\r\nUrl=https://a.test\r\n\r\n",
                         "; c\r\n[Server]\r\nUrl=https://a.test\r\nAdministratie=p\r\n\r\n"},
        TRegelEindeGeval{"lf", "[Server]\nUrl=https://a.test\n", "[Server]\nUrl=https://a.test\nAdministratie=p\n"},
        TRegelEindeGeval{"zonderLaatsteRegeleinde", "[Server]\r\nUrl=https://a.test",
                         "[Server]\r\nUrl=https://a.test\r\nAdministratie=p\r\n"},
        TRegelEindeGeval{"utf8Bom", "\xEF\xBB\xBF[Server]\r\nUrl=https://a.test\r\nNaam=Caf\xC3\xA9\r\n",
                         "\xEF\xBB\xBF[Server]\r\nUrl=https://a.test\r\nNaam=Caf\xC3\xA9\r\nAdministratie=p\r\n"}),
    [](const auto& info) { return std::string(info.param.Naam); });

// Laad on an object already in use replaces the path and the line end as well as the text. A
// leftover from crlf.ini would give Y=2 a \r\n, or save to the wrong file.
TEST_F(IniTest, OpnieuwLadenNeemtRegeleindeVanNieuwBestand)
{
    Schrijf("[A]\r\nX=1\r\n", QStringLiteral("crlf.ini"));
    Schrijf("[A]\nX=1\n", QStringLiteral("lf.ini"));
    TIniBestand ini(Pad(QStringLiteral("crlf.ini")));
    ini.Laad(Pad(QStringLiteral("lf.ini")));
    ini.Schrijf(QStringLiteral("A"), QStringLiteral("Y"), QStringLiteral("2"));
    ASSERT_TRUE(ini.Bewaar());
    EXPECT_EQ(Inhoud(QStringLiteral("lf.ini")), QByteArray("[A]\nX=1\nY=2\n"));
}

// The same é in three encodings must read as the same text. In the last case E9 is followed by a
// line feed, which is no valid UTF-8, so the byte has to be taken as Latin-1.
TEST_F(IniTest, CoderingVanTekst)
{
    struct {
        const char* Naam;
        QByteArray Inhoud;
    } const gevallen[] = {
        {"utf8Bom", QByteArray("\xEF\xBB\xBF[Server]\nNaam=Caf\xC3\xA9\n")},
        {"utf8", QByteArray("[Server]\nNaam=Caf\xC3\xA9\n")},
        {"latin1", QByteArray("[Server]\nNaam=Caf\xE9\n")},
    };
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.Naam);
        // Opening for writing empties the file first, so each round replaces the bytes of the one
        // before.
        Schrijf(g.Inhoud);
        const TIniBestand ini(Pad());
        EXPECT_TRUE(ini.HeeftSectie(QStringLiteral("server")));
        EXPECT_EQ(ini.Lees(QStringLiteral("Server"), QStringLiteral("Naam")), QStringLiteral("Café"));
    }
}

} // namespace
