/*
 * Checks how a report becomes an HTML file, where that file is put and what the program agrees to
 * open. A title becomes a file name through BestandsNaam; Toon writes the page below the user's
 * private temporary folder and passes it to the open hook, which these tests replace so that no
 * viewer starts. Hooks, environment and log belong to the whole process, so a replaced hook is put
 * back and the log test looks only at what was added. Plain file writing, the save dialog's
 * proposal and WhatsApp links are tested beside it.
 */
#include "../support/TestOmgeving.h"
#include "uKvlBouw.h"
#include "uKvlRapport.h"
#include "uLogboek.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <iostream>

#include <unistd.h>

namespace {

// Catches what would be opened for as long as the object lives. The hook answers true, so the code
// under test takes the opening as done, and the destructor puts the earlier hook back even when an
// assertion leaves the test early.
struct OpenVanger {
    QStringList geopend;
    KvlOpenHaak vorig;
    OpenVanger()
    {
        vorig = KvlZetOpenHaak([this](const QString& u) {
            geopend << u;
            return true;
        });
    }
    ~OpenVanger() { KvlZetOpenHaak(vorig); }
};

// Reads a whole file as UTF-8. A file that cannot be opened gives an empty text, so a check on its
// contents fails.
QString Lees(const QString& pad)
{
    QFile f(pad);
    f.open(QIODevice::ReadOnly);
    return QString::fromUtf8(f.readAll());
}

} // namespace

TEST(Rapport, EscapingOrderAndLineBreaks)
{
    // The "&" has to be replaced before the other characters. In the other order "<" would first
    // become "&lt;" and then "&amp;lt;".
    EXPECT_EQ(KvlHtmlTekst(QStringLiteral("a < b & c")), QStringLiteral("a &lt; b &amp; c"));
    // Text that already looks escaped is escaped again, so the reader sees the characters as they
    // were typed.
    EXPECT_EQ(KvlHtmlTekst(QStringLiteral("&lt;")), QStringLiteral("&amp;lt;"));
    EXPECT_EQ(KvlHtmlTekst(QStringLiteral("\"x\" 'y' >")), QStringLiteral("&quot;x&quot; 'y' &gt;"));
    // A CR LF pair counts as one line break, while a single LF or CR gives one too.
    EXPECT_EQ(KvlHtmlTekst(QStringLiteral("a\r\nb\nc\rd")), QStringLiteral("a<br>b<br>c<br>d"));
}

TEST(Rapport, MarkupOfHeadingsParagraphsAndTable)
{
    TKvlRapport r(QStringLiteral("T<1>"));
    r.Kop(QStringLiteral("Een"), 1);
    // Levels outside the range of headings, here 0 and 5, fall back to the second level.
    r.Kop(QStringLiteral("x"), 0);
    r.Kop(QStringLiteral("y"), 5);
    r.Kop(QStringLiteral("Drie"), 3);
    r.Regel(QStringLiteral("r1\r\nr2"), false);
    r.Regel(QStringLiteral("klein"), true);
    r.Ruimte();
    // The last argument lists the columns to align right, counted from 0, so column 1 gets class
    // "r" in the heading and in the rows. The second row has one cell more than there are
    // headings; it is written out all the same, without a class.
    r.Tabel({QStringLiteral("Naam"), QStringLiteral("Bedrag")},
            {{QStringLiteral("A&B"), QStringLiteral("€ 1,00")}, {QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z")}},
            {1});
    r.Voet(QStringLiteral("Voet"));
    const QString h = r.Html();
    EXPECT_TRUE(h.startsWith(QStringLiteral(
        "<!DOCTYPE html><html lang=\"nl\"><head><meta charset=\"utf-8\"><title>T&lt;1&gt;</title><style>@page{size:A4;margin:16mm}body{")));
    // The body is compared as one string, which also fixes the order of the parts and the print
    // button in front of them.
    EXPECT_TRUE(h.contains(QStringLiteral("@media print{.knop{display:none}body{margin:0}}</style></head><body>"
                                          "<button class=\"knop\" onclick=\"window.print()\">Afdrukken / PDF</button>"
                                          "<h1>Een</h1><h2>x</h2><h2>y</h2><h3>Drie</h3><p>r1<br>r2</p>"
                                          "<p class=\"klein\">klein</p><div style=\"height:10px\"></div>"
                                          "<table><thead><tr><th>Naam</th><th class=\"r\">Bedrag</th></tr></thead><tbody>"
                                          "<tr><td>A&amp;B</td><td class=\"r\">€ 1,00</td></tr>"
                                          "<tr><td>x</td><td class=\"r\">y</td><td>z</td></tr></tbody></table>"
                                          "<p class=\"voet\">Voet</p></body></html>")))
        << h.toStdString();
    // A table without rows keeps its heading and an empty body.
    TKvlRapport leeg(QStringLiteral("L"));
    leeg.Tabel({QStringLiteral("K")}, {}, {});
    EXPECT_TRUE(leeg.Html().contains(QStringLiteral("<table><thead><tr><th>K</th></tr></thead><tbody></tbody></table>")));
}

TEST(Rapport, FileNames)
{
    EXPECT_EQ(TKvlRapport::BestandsNaam(QStringLiteral("Btw-aangifte 1/2026")), QStringLiteral("Kravelin Btw-aangifte 1-2026.html"));
    EXPECT_EQ(TKvlRapport::BestandsNaam(QStringLiteral("Omzet 2026/Q1")), QStringLiteral("Kravelin Omzet 2026-Q1.html"));
    // A blank title adds nothing to the fixed part of the name, and the space before the extension
    // stays.
    EXPECT_EQ(TKvlRapport::BestandsNaam(QStringLiteral(" ")), QStringLiteral("Kravelin .html"));
}

// A control character in a title would cut the file name short (a NUL
// ends it): it becomes "-" like the characters a file name cannot hold.
TEST(Rapport, ControlCharactersInTheTitleDoNotCutTheFileName)
{
    struct Geval {
        QString titel;
        QString naam;
    };
    // Each control character gives one dash of its own: the tab in the second title becomes "-",
    // its CR and LF together "--". Letters outside ASCII are kept.
    const Geval gevallen[] = {
        {QStringLiteral("Factuur 2026") + QChar(0) + QStringLiteral("001"), QStringLiteral("Kravelin Factuur 2026-001.html")},
        {QStringLiteral("Omzet\tQ1\r\n2026"), QStringLiteral("Kravelin Omzet-Q1--2026.html")},
        {QStringLiteral("Bel") + QChar(7) + QChar(0x1B) + QChar(0x1F), QStringLiteral("Kravelin Bel---.html")},
        {QStringLiteral("Spatie en \u00E9\u20AC blijven"), QStringLiteral("Kravelin Spatie en \u00E9\u20AC blijven.html")},
    };
    OpenVanger v;
    for (const Geval& g : gevallen) {
        EXPECT_EQ(TKvlRapport::BestandsNaam(g.titel), g.naam);
        TKvlRapport r(g.titel);
        r.Regel(QStringLiteral("inhoud"));
        // Also writes the report, so that the name on disk is compared and not only the one
        // computed. A name cut at the NUL would show up here.
        const QString pad = r.Toon(nullptr);
        EXPECT_EQ(QFileInfo(pad).fileName(), g.naam);
        EXPECT_TRUE(QFileInfo::exists(pad));
        EXPECT_TRUE(Lees(pad).contains(QStringLiteral("inhoud")));
    }
    EXPECT_EQ(v.geopend.size(), 4);
}

// A proposed name in the save dialog: a "/" would make it a folder, a NUL
// would cut it short.
TEST(Rapport, TheSaveDialogGetsAProposalThatIsOneName)
{
    KvlBestandVraag gekregen;
    // Records the request as it reaches the dialog, after the proposal has been made into one
    // name. The empty answer means that no file was chosen.
    const KvlBestandHaak vorig = KvlZetBestandHaak([&gekregen](const KvlBestandVraag& v) {
        gekregen = v;
        return QString();
    });
    KvlBestandVraag v;
    v.bewaren = true;
    // The slash, the NUL and the newline each turn into a dash, so "2026/", NUL, "7" and the
    // newline end up as "2026--7-".
    v.voorstel = QStringLiteral("Verzamelfactuur-2026/") + QChar(0) + QStringLiteral("7\n.csv");
    KvlVraagBestand(nullptr, v);
    // Put back before the checks, because the hook refers to a local variable.
    KvlZetBestandHaak(vorig);
    EXPECT_EQ(gekregen.voorstel, QStringLiteral("Verzamelfactuur-2026--7-.csv"));
    EXPECT_TRUE(gekregen.bewaren);
}

// The fixed name of the private temporary folder taken by something that
// is not this user's own folder: a fresh private folder serves instead, the
// same one for the whole run, and what holds the name is left alone.
TEST(Rapport, AnOccupiedTempNameGivesAFreshPrivateFolder)
{
    // The name the private folder normally has, built from the user's id. Each case below occupies
    // it first.
    const QString vast = QStringLiteral("kravelin-") + QString::number(getuid());
    // bezet puts something at the fixed name and returns false where this account cannot do so.
    // elders is a second path, used by the link case only.
    struct Geval {
        const char* soort;
        std::function<bool(const QString& pad, const QString& elders)> bezet;
    };
    const Geval gevallen[] = {
        {"een bestand", [](const QString& pad, const QString&) {
             QFile f(pad);
             return f.open(QIODevice::WriteOnly);
         }},
        {"een koppeling naar een andere map", [](const QString& pad, const QString& elders) {
             // The link leads to a real folder of the same user, so a check that follows links
             // would accept it.
             return QDir().mkpath(elders) && QFile::link(elders, pad);
         }},
        {"de map van een ander account", [](const QString& pad, const QString&) {
             // Only root can give a folder away; others cannot make this case.
             return getuid() == 0 && QDir().mkpath(pad) && ::chown(QFile::encodeName(pad).constData(), 65534, 65534) == 0 &&
                    QFile::setPermissions(pad, QFileDevice::Permissions(0x7777));
         }},
    };
    for (const Geval& g : gevallen) {
        SCOPED_TRACE(g.soort);
        QTemporaryDir tmp;
        const QString pad = tmp.path() + u'/' + vast;
        const QString elders = tmp.path() + QStringLiteral("/elders");
        if (!g.bezet(pad, elders)) {
            // A case that cannot be set up is reported and passed over; the other cases still run.
            std::cout << "[ SKIPPED  ] " << g.soort << " cannot be made here\n";
            continue;
        }
        // Qt takes its temporary folder from TMPDIR, so this has to be set before the first call
        // that asks for the private folder. It is declared after tmp and so is undone before that
        // folder is removed.
        const TTijdelijkeVariabele tmpdir("TMPDIR", tmp.path().toUtf8());
        // Taken before the report is shown, to see afterwards that the occupied name did not have
        // its rights changed.
        const QFileDevice::Permissions rechtenVoor = QFileInfo(pad).permissions();
        OpenVanger v;
        TKvlRapport r(QStringLiteral("Omzet"));
        r.Regel(QStringLiteral("inhoud"));
        const QString rapport = r.Toon(nullptr);
        const QString map = KvlPriveTempMap();
        const QFileInfo fi(map);
        EXPECT_TRUE(fi.isDir());
        EXPECT_FALSE(fi.isSymLink());
        EXPECT_EQ(fi.ownerId(), getuid());
        // In Qt's permission flags 0x0077 covers the group and the others, so none of them may
        // have any right on the folder.
        EXPECT_EQ(fi.permissions() & 0x0077, QFileDevice::Permissions());
        // The fresh folder's name is the fixed one with a dash and something more behind it. The
        // canonical path is used because the system's temporary folder may itself be reached
        // through a link.
        EXPECT_TRUE(map.startsWith(QFileInfo(tmp.path()).canonicalFilePath() + u'/' + vast + u'-')) << map.toStdString();
        EXPECT_TRUE(rapport.startsWith(map + u'/')) << rapport.toStdString();
        EXPECT_TRUE(Lees(rapport).contains(QStringLiteral("inhoud")));
        EXPECT_EQ(v.geopend.size(), 1);
        EXPECT_EQ(KvlPriveTempMap(), map) << "one folder for the run";
        EXPECT_EQ(QFileInfo(pad).permissions(), rechtenVoor) << "the other's folder was changed";
        // True only for the link case. The folder behind the link must still be empty, which shows
        // that the report was not written through it.
        if (QFileInfo(elders).isDir()) {
            EXPECT_TRUE(QDir(elders).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
        }
    }
}

// When nothing of the temporary folder can be used, the failure says so.
TEST(Rapport, AnUnusableTemporaryFolderIsAFailure)
{
    QTemporaryDir tmp;
    // An ordinary file serves as the temporary folder, so neither the fixed name nor a fresh one
    // can be made below it.
    const QString bestand = tmp.filePath(QStringLiteral("geen-map"));
    QFile f(bestand);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    const TTijdelijkeVariabele tmpdir("TMPDIR", bestand.toUtf8());
    try {
        KvlPriveTempMap();
        ADD_FAILURE() << "no failure";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "De tijdelijke map van de gebruiker is niet bruikbaar.");
    }
}

TEST(Rapport, ShowWritesIntoOwnPrivateSubfolderAndOpens)
{
    OpenVanger v;
    TKvlRapport a(QStringLiteral("Omzet 2026/Q1"));
    a.Regel(QStringLiteral("eerste"));
    TKvlRapport b(QStringLiteral("Omzet 2026/Q1"));
    b.Regel(QStringLiteral("tweede"));
    // Two reports with the same title get the same file name but different folders, so the second
    // does not replace the first while that may still be open.
    const QString pa = a.Toon(nullptr), pb = b.Toon(nullptr);
    EXPECT_NE(pa, pb);
    EXPECT_EQ(QFileInfo(pa).fileName(), QStringLiteral("Kravelin Omzet 2026-Q1.html"));
    EXPECT_TRUE(Lees(pa).contains(QStringLiteral("eerste")));
    EXPECT_TRUE(Lees(pb).contains(QStringLiteral("tweede")));
    EXPECT_FALSE(Lees(pa).startsWith(QChar(0xFEFF)));
    const QFileInfo map(KvlPriveTempMap());
    EXPECT_EQ(map.permissions() & 0x0077, QFileDevice::Permissions());
    EXPECT_TRUE(pa.startsWith(map.filePath() + QLatin1Char('/')));
    ASSERT_EQ(v.geopend.size(), 2);
    // The hook receives a file URL and not a bare path.
    EXPECT_TRUE(v.geopend[0].startsWith(QStringLiteral("file:///")));
}

// A whole file or nothing: a shorter new text leaves no tail of the old one,
// and a write that cannot happen leaves the old file alone.
TEST(Rapport, FileIsWrittenWholeOrNotAtAll)
{
    QTemporaryDir map;
    const QString pad = map.filePath(QStringLiteral("lijst.csv"));
    // KvlSchrijfBestand returns an empty text on success and the reason otherwise, hence the
    // isEmpty checks.
    ASSERT_TRUE(KvlSchrijfBestand(pad, QByteArray("eerste versie, lang")).isEmpty());
    ASSERT_TRUE(KvlSchrijfBestand(pad, QByteArray("kort")).isEmpty());
    QFile f(pad);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("kort"));
    f.close();

    // A folder in the way of the file: refused with a reason, nothing changed.
    const QString bezet = map.filePath(QStringLiteral("bezet"));
    ASSERT_TRUE(QDir().mkpath(bezet + QStringLiteral("/binnen")));
    EXPECT_FALSE(KvlSchrijfBestand(bezet, QByteArray("x")).isEmpty());
    EXPECT_TRUE(QFileInfo(bezet).isDir());
    // A missing parent folder is not created; the write fails.
    EXPECT_FALSE(KvlSchrijfBestand(map.filePath(QStringLiteral("geen/map/lijst.csv")), QByteArray("x")).isEmpty());
    // Only the first file is left, so the refused writes put no partial file beside it.
    EXPECT_EQ(QDir(map.path()).entryList(QDir::Files), QStringList{QStringLiteral("lijst.csv")});
}

TEST(Rapport, OpenAllowsLinksAndOwnFilesOnly)
{
    OpenVanger v;
    EXPECT_TRUE(KvlOpen(QStringLiteral("https://wa.me/31612345678")));
    EXPECT_TRUE(KvlOpen(QStringLiteral("mailto:info@example.nl")));
    EXPECT_FALSE(KvlOpen(QStringLiteral("/etc/passwd")));
    EXPECT_FALSE(KvlOpen(QStringLiteral("file:///etc/passwd")));
    EXPECT_FALSE(KvlOpen(QStringLiteral("javascript:alert(1)")));
    // The path starts with the private folder but climbs out of it. Comparing the start of the
    // text is not enough; the dots must be resolved first.
    EXPECT_FALSE(KvlOpen(KvlPriveTempMap() + QStringLiteral("/../../etc/passwd")));
    const QString eigen = KvlNieuweTempMap() + QStringLiteral("/a.txt");
    QFile f(eigen);
    f.open(QIODevice::WriteOnly);
    f.close();
    EXPECT_TRUE(KvlOpen(eigen));
    // The two links and the own file. The refused ones did not reach the hook.
    EXPECT_EQ(v.geopend.size(), 3);
}

// What could not be opened reaches the log by its kind, a link's host or a
// file's folder: the client's phone number in a WhatsApp link, a mail
// address or a document's name stay out.
TEST(Rapport, TheLogNamesWhatFailedToOpenWithoutWhatItCarries)
{
    // Answering false makes an allowed target fail at opening, which is logged as "mislukt". A
    // refused target does not get as far as the hook and is logged as "geweigerd".
    const KvlOpenHaak vorig = KvlZetOpenHaak([](const QString&) { return false; });
    QStringList meldingen;
    const KvlDialoogHaak vorigD = KvlZetDialoogHaak([&](const KvlDialoog& d) {
        meldingen << d.tekst;
        return KvlDialoogAntwoord{true, {}};
    });
    const QString brief = KvlNieuweTempMap() + QStringLiteral("/Verwijsbrief mevr. Jansen.docx");
    QFile f(brief);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // For each target the end of the expected log line and the words that may not occur in it. A
    // file is logged as its folder with "*" and the extension, a WhatsApp link as its host, a mail
    // address by its kind only. The last link has a space in it, and as an invalid link it is not
    // even given its host.
    const struct {
        QString Pad;
        std::string Gelogd;
        std::vector<const char*> Persoonlijk;
    } gevallen[] = {
        {QStringLiteral("https://wa.me/31612345678"), "|WAARSCHUWING|Openen mislukt: https://wa.me", {"612345678"}},
        {QStringLiteral("mailto:j.bakker@voorbeeld.nl?subject=Uw%20afspraak"), "|WAARSCHUWING|Openen mislukt: een mailadres",
         {"bakker", "voorbeeld", "afspraak"}},
        {brief, "|WAARSCHUWING|Openen mislukt: " + QFileInfo(brief).path().toStdString() + "/*.docx", {"Jansen", "Verwijsbrief"}},
        {QStringLiteral("/srv/dossiers/Jansen 0612345678.pdf"), "|WAARSCHUWING|Openen geweigerd: /srv/dossiers/*.pdf",
         {"Jansen", "0612345678"}},
        {QStringLiteral("https://wa.me/31 612345678"), "|WAARSCHUWING|Openen geweigerd, ongeldige link: een https-link",
         {"612345678"}},
    };
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.Pad.toStdString());
        QFile log(LogBestand());
        // The log may already hold lines from earlier calls. Its size is remembered so that only
        // what this call adds is read.
        const qint64 voor = log.exists() ? log.size() : 0;
        EXPECT_FALSE(KvlOpen(g.Pad));
        ASSERT_TRUE(log.open(QIODevice::ReadOnly));
        log.seek(voor);
        const QStringList regels = QString::fromUtf8(log.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        // Exactly one line per attempt; this also guards the index used below.
        ASSERT_EQ(regels.size(), 1);
        EXPECT_TRUE(regels[0].endsWith(QString::fromStdString(g.Gelogd))) << regels[0].toStdString();
        // Compared without regard to case, so a name in other capitals would be found too.
        for (const char* woord : g.Persoonlijk)
            EXPECT_FALSE(regels[0].contains(QString::fromUtf8(woord), Qt::CaseInsensitive)) << woord;
    }
    // The user reads it for the three that were tried.
    EXPECT_EQ(meldingen, QStringList(3, QStringLiteral("Het openen is niet gelukt.")));
    KvlZetDialoogHaak(vorigD);
    KvlZetOpenHaak(vorig);
}

struct WhatsAppGeval {
    const char* nummer;
    const char* link;
};

class WhatsApp : public ::testing::TestWithParam<WhatsAppGeval> {};

TEST_P(WhatsApp, Link)
{
    EXPECT_EQ(KvlWhatsAppLink(QString::fromUtf8(GetParam().nummer)), QString::fromUtf8(GetParam().link));
}

// A leading 0 is replaced by 31, so 06-12345678 becomes 31612345678, and spaces, dashes and a plus
// sign are dropped wherever they stand. An empty link means that the text gave no usable number,
// as with 123456 and the blank text.
INSTANTIATE_TEST_SUITE_P(Nummers, WhatsApp,
                         ::testing::Values(WhatsAppGeval{"+31 612345678", "https://wa.me/31612345678"},
                                           WhatsAppGeval{"06-12345678", "https://wa.me/31612345678"},
                                           WhatsAppGeval{"0123456", "https://wa.me/31123456"},
                                           WhatsAppGeval{"123456", ""},
                                           WhatsAppGeval{"3+1612345678", "https://wa.me/31612345678"},
                                           WhatsAppGeval{"  ", ""}));

// A named subfolder: private, reused under the same name, opened like the
// program's own files; names that would leave the folder are refused.
TEST(Rapport, NamedTempFolder)
{
    OpenVanger v;
    // The first call makes the folder and the second below returns the same path, so callers can
    // find it again by name. The result is the canonical path.
    const QString map = KvlNieuweTempMap(QStringLiteral("Tolmaren-proef-map"));
    EXPECT_EQ(map, QFileInfo(KvlPriveTempMap() + QStringLiteral("/Tolmaren-proef-map")).canonicalFilePath());
    EXPECT_EQ(QFileInfo(map).permissions() & 0x0077, QFileDevice::Permissions());
    EXPECT_EQ(KvlNieuweTempMap(QStringLiteral("Tolmaren-proef-map")), map);
    EXPECT_TRUE(KvlOpen(map));
    // An empty name or a dot would mean the private folder itself, two dots its parent, and a
    // slash a deeper or outside path. Each is refused with an exception.
    for (const char* slecht : {"", "..", ".", "a/b", "../x"})
        EXPECT_THROW(KvlNieuweTempMap(QString::fromUtf8(slecht)), std::runtime_error) << slecht;
}
