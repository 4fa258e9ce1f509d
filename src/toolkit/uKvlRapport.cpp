/*
 * Builds a report as one HTML string, writes it to a fresh private folder and hands it to the
 * desktop. Two process-wide lists decide what KvlOpen accepts as a local path: folders made in
 * this run and paths allowed through KvlStaOpenenToe. The routines that make subfolders register
 * them, so Toon must get its folder there before it calls KvlOpen. The same list of folders is
 * what gets deleted when the application object is destroyed. Replaceable hooks can take the place
 * of the desktop and of the file dialogs.
 */
#include "uKvlRapport.h"

#include "uBeschermdeOpslag.h"

#include "uFout.h"
#include "uKvlBouw.h"
#include "uKvlOpenDialoog.h"
#include "uLogboek.h"
#include "uLokaalBestand.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <QUrl>
#include <cerrno>
#include <cstdlib>
#include <stdexcept>
#include <unistd.h>

namespace {

const char* const StijlBlad =
    "@page{size:A4;margin:16mm}"
    "body{font-family:\"Segoe UI\",Helvetica,Arial,sans-serif;font-size:10pt;color:#222;margin:24px}"
    "h1{font-size:16pt;margin:0 0 4px}"
    "h2{font-size:12.5pt;margin:16px 0 6px;color:#3E8E9C}"
    "h3{font-size:10.5pt;margin:10px 0 4px}"
    "p{margin:2px 0}"
    ".klein{font-size:8.5pt;color:#555}"
    "table{border-collapse:collapse;width:100%;margin-top:8px}"
    "th{text-align:left;border-bottom:1.5px solid #333;padding:4px 6px;font-size:9pt}"
    "td{border-bottom:1px solid #ddd;padding:4px 6px;vertical-align:top}"
    ".r{text-align:right;white-space:nowrap}"
    ".voet{margin-top:18px;font-size:8.5pt;color:#555;font-style:italic}"
    ".knop{position:fixed;top:10px;right:10px;padding:6px 14px;background:#3E8E9C;color:#fff;border:0;"
    "border-radius:6px;font-size:10pt;cursor:pointer}"
    "@media print{.knop{display:none}body{margin:0}}";

// Canonical paths, used in two ways: KvlOpen accepts what lies inside them and RuimOp deletes
// them. Adding a folder here therefore also means losing it at the end.
QStringList& GemaakteMappen()
{
    static QStringList mappen;
    return mappen;
}

// Compared as exact canonical paths, so allowing a folder lets that folder be opened but not the
// files in it.
QSet<QString>& ToegestaneBestanden()
{
    static QSet<QString> paden;
    return paden;
}

KvlOpenHaak& OpenHaak()
{
    static KvlOpenHaak haak;
    return haak;
}

KvlBestandHaak& BestandHaak()
{
    static KvlBestandHaak haak;
    return haak;
}

// Removes whole trees, including files that others put there. The list is emptied afterwards, so a
// second run does nothing.
void RuimOp()
{
    for (const QString& m : GemaakteMappen())
        QDir(m).removeRecursively();
    GemaakteMappen().clear();
}

// Qt runs a post routine when the application object is destroyed. The flag keeps RuimOp
// registered once, however many folders are made.
void MeldOpruimenAan()
{
    static bool aangemeld = false;
    if (!aangemeld) {
        aangemeld = true;
        qAddPostRoutine(RuimOp);
    }
}

// canonicalFilePath resolves links but is empty for a path that does not exist; then the cleaned
// absolute path serves. Both sides of a comparison must pass through here, or a temporary folder
// reached by a link would not match itself.
QString Echt(const QString& pad)
{
    const QFileInfo fi(pad);
    const QString c = fi.canonicalFilePath();
    return c.isEmpty() ? QDir::cleanPath(fi.absoluteFilePath()) : c;
}

// The added slash keeps neighbours out: "/tmp/a/b" lies within "/tmp/a", "/tmp/ab" does not.
bool BinnenMap(const QString& pad, const QString& map)
{
    return pad == map || pad.startsWith(map + QLatin1Char('/'));
}

} // namespace

TKvlRapport::TKvlRapport(QString titel) : FTitel(std::move(titel)) {}

// A level other than 1 or 3 becomes h2.
void TKvlRapport::Kop(const QString& tekst, int niveau)
{
    const QString h = niveau == 1 ? QStringLiteral("h1") : niveau == 3 ? QStringLiteral("h3") : QStringLiteral("h2");
    FHtml += QLatin1Char('<') + h + QLatin1Char('>') + KvlHtmlTekst(tekst) + QStringLiteral("</") + h + QLatin1Char('>');
}

void TKvlRapport::Regel(const QString& tekst, bool klein)
{
    FHtml += (klein ? QStringLiteral("<p class=\"klein\">") : QStringLiteral("<p>")) + KvlHtmlTekst(tekst)
             + QStringLiteral("</p>");
}

void TKvlRapport::Ruimte()
{
    FHtml += QStringLiteral("<div style=\"height:10px\"></div>");
}

// Column numbers count from 0 and hold for headings and cells alike: {2} aligns the third column
// right. Rows are written at their own length, without padding to the number of headings.
void TKvlRapport::Tabel(const QStringList& koppen, const std::vector<QStringList>& rijen,
                        const std::vector<int>& rechtsKolommen)
{
    auto rechts = [&](int i) {
        return std::find(rechtsKolommen.begin(), rechtsKolommen.end(), i) != rechtsKolommen.end();
    };
    FHtml += QStringLiteral("<table><thead><tr>");
    for (int i = 0; i < koppen.size(); ++i)
        FHtml += (rechts(i) ? QStringLiteral("<th class=\"r\">") : QStringLiteral("<th>")) + KvlHtmlTekst(koppen[i])
                 + QStringLiteral("</th>");
    FHtml += QStringLiteral("</tr></thead><tbody>");
    for (const QStringList& rij : rijen) {
        FHtml += QStringLiteral("<tr>");
        for (int i = 0; i < rij.size(); ++i)
            FHtml += (rechts(i) ? QStringLiteral("<td class=\"r\">") : QStringLiteral("<td>")) + KvlHtmlTekst(rij[i])
                     + QStringLiteral("</td>");
        FHtml += QStringLiteral("</tr>");
    }
    FHtml += QStringLiteral("</tbody></table>");
}

void TKvlRapport::Voet(const QString& tekst)
{
    FHtml += QStringLiteral("<p class=\"voet\">") + KvlHtmlTekst(tekst) + QStringLiteral("</p>");
}

// FHtml already holds finished markup with its text escaped, so it goes in as it is; escaping it
// again would show the tags. The title is still raw and is escaped here.
QString TKvlRapport::Html() const
{
    return QStringLiteral("<!DOCTYPE html><html lang=\"nl\"><head><meta charset=\"utf-8\"><title>")
           + KvlHtmlTekst(FTitel) + QStringLiteral("</title><style>") + QString::fromUtf8(StijlBlad)
           + QStringLiteral("</style></head><body>")
           + QStringLiteral("<button class=\"knop\" onclick=\"window.print()\">Afdrukken / PDF</button>") + FHtml
           + QStringLiteral("</body></html>");
}

// One dash replaces each refused character: "Uren 3/4" gives "Kravelin Uren 3-4.html".
QString TKvlRapport::BestandsNaam(const QString& titel)
{
    QString naam = titel;
    for (QChar& c : naam)
        if (KvlNietInBestandsnaam(c))
            c = QLatin1Char('-');
    return QStringLiteral("Kravelin ") + naam.trimmed() + QStringLiteral(".html");
}

bool KvlNietInBestandsnaam(QChar c)
{
    return c.unicode() < 32 || QStringView(u"\\/:*?\"<>|").contains(c);
}

// A new folder for each call keeps two reports with the same title apart. The path is answered
// whether or not the desktop opened it.
QString TKvlRapport::Toon(QWidget*)
{
    const QString pad = KvlNieuweTempMap() + QLatin1Char('/') + BestandsNaam(FTitel);
    const QString fout = KvlSchrijfBestand(pad, Html().toUtf8());
    if (!fout.isEmpty())
        throw std::runtime_error(QStringLiteral("Het rapport kon niet worden geschreven: %1").arg(fout).toStdString());
    KvlOpen(pad);
    return pad;
}

QString KvlSchrijfBestand(const QString& pad, const QByteArray& inhoud) { return SchrijfLokaalBestand(pad, inhoud); }

QString KvlHtmlTekst(const QString& s)
{
    QString r = s;
    // The ampersand goes first; later it would also hit the entities made below and turn "&lt;"
    // into "&amp;lt;".
    r.replace(QStringLiteral("&"), QStringLiteral("&amp;"));
    r.replace(QStringLiteral("<"), QStringLiteral("&lt;"));
    r.replace(QStringLiteral(">"), QStringLiteral("&gt;"));
    r.replace(QStringLiteral("\""), QStringLiteral("&quot;"));
    // The pair goes before the single characters, so that a Windows line end gives one break
    // instead of two.
    r.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
    r.replace(QStringLiteral("\n"), QStringLiteral("<br>"));
    r.replace(QStringLiteral("\r"), QStringLiteral("<br>"));
    return r;
}

// Makes the international form without plus or zeros: "06-1234 5678" becomes "0612345678" and then
// "31612345678"; "+31 6 1234 5678" becomes "0031612345678" and then the same. A plus counts only
// before the first digit; other characters are dropped.
QString KvlWhatsAppLink(const QString& telefoon)
{
    QString cijfers;
    for (QChar c : telefoon.trimmed()) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            cijfers += c;
        else if (c == QLatin1Char('+') && cijfers.isEmpty())
            cijfers = QStringLiteral("00");
    }
    // "00" must be tested before "0", or "0031..." would be taken for a national number and become
    // "31031...". Digits without a leading zero stay as they are.
    if (cijfers.startsWith(QStringLiteral("00")))
        cijfers.remove(0, 2);
    else if (cijfers.startsWith(QLatin1Char('0')))
        cijfers = QStringLiteral("31") + cijfers.mid(1);
    // Counted after the country code is in place: "012345" has become "3112345", seven digits, and
    // gives an empty answer.
    if (cijfers.size() < 8)
        return {};
    return QStringLiteral("https://wa.me/") + cijfers;
}

namespace {

// This user's own folder, closed to everyone else.
bool IsEigenPriveMap(const QString& map)
{
    // isDir follows links, so the link is tested apart. Any right for group or others fails the
    // test: 0700 passes, 0750 does not.
    const QFileInfo fi(map);
    return fi.isDir() && !fi.isSymLink() && fi.ownerId() == getuid() &&
           (fi.permissions() & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther)) == 0;
}

// The fresh folder that stands in for the fixed one in this run, per
// temporary folder.
struct TVervangMap {
    // The temporary path for which Map was made; when that path changes, KvlPriveTempMap makes a
    // new folder.
    QString Temp;
    QString Map;
};

TVervangMap& VervangMap()
{
    static TVervangMap v;
    return v;
}

} // namespace

// Tries the fixed name with the user's number first, then a random one. The fixed folder is not
// registered for removal, so it outlives the program; the replacement is registered. The answer is
// canonical, as BinnenMap needs.
QString KvlPriveTempMap()
{
    const QString temp = QDir::tempPath();
    const QString map = temp + QStringLiteral("/kravelin-") + QString::number(getuid());
    // Made when missing, closed again when it is ours; another account's
    // folder of that name is left as it is.
    const QFileInfo vooraf(map);
    // exists follows links and is false for a link that leads nowhere, so isSymLink has to be
    // asked first.
    if (!vooraf.isSymLink() && (!vooraf.exists() || (vooraf.isDir() && vooraf.ownerId() == getuid())))
        MaakPriveMap(map);
    // Judged by looking at the disk again, since vooraf describes the situation before the folder
    // was made or closed.
    if (IsEigenPriveMap(map))
        return Echt(map);
    // Someone else's folder of that name, or a link, or a file: never write
    // there. A fresh folder of our own with an unguessable name (made 0700)
    // serves this run instead, and goes when the program ends.
    TVervangMap& v = VervangMap();
    if (v.Temp != temp || !IsEigenPriveMap(v.Map)) {
        QTemporaryDir nieuw(map + QStringLiteral("-XXXXXX"));
        if (!nieuw.isValid() || !IsEigenPriveMap(nieuw.path()))
            throw std::runtime_error("De tijdelijke map van de gebruiker is niet bruikbaar.");
        // Otherwise the folder would vanish with this object at the end of the block. Turned off
        // after the test, so a rejected folder is still removed by the destructor.
        nieuw.setAutoRemove(false);
        MeldOpruimenAan();
        v = {temp, Echt(nieuw.path())};
        GemaakteMappen() << v.Map;
    }
    return v.Map;
}

QString KvlNieuweTempMap()
{
    const QString sjabloon = KvlPriveTempMap() + QStringLiteral("/XXXXXX");
    // mkdtemp writes the chosen name over the X's, so it needs a buffer of our own in the file
    // system's encoding; the real name is read back from it below.
    QByteArray naam = QFile::encodeName(sjabloon);
    if (!::mkdtemp(naam.data()))
        throw EKvlFout(QStringLiteral("Er kon geen tijdelijke map worden gemaakt: ") +
                       LokaalBestandFout(QStringLiteral("map maken"), sjabloon, errno, true));
    MeldOpruimenAan();
    GemaakteMappen() << Echt(QFile::decodeName(naam));
    return GemaakteMappen().last();
}

// The same name gives the same folder again, with what is already in it, unlike the version
// without a name.
QString KvlNieuweTempMap(const QString& naam)
{
    // The name must be one plain path part. With ".." the folder, and its removal at the end,
    // would land outside the private folder.
    if (naam.isEmpty() || naam.contains(u'/') || naam.contains(u'\\') || naam == u"." || naam == u"..")
        throw std::runtime_error("Ongeldige naam voor een tijdelijke map.");
    const QString pad = KvlPriveTempMap() + QLatin1Char('/') + naam;
    MaakPriveMap(pad);
    // Something may already have stood under that name, so the result is checked: a file, a link
    // or another account's folder is refused.
    const QFileInfo fi(pad);
    if (!fi.isDir() || fi.isSymLink() || fi.ownerId() != getuid())
        throw std::runtime_error(QStringLiteral("Er kon geen tijdelijke map worden gemaakt: %1").arg(naam).toStdString());
    MeldOpruimenAan();
    const QString echt = Echt(pad);
    if (!GemaakteMappen().contains(echt))
        GemaakteMappen() << echt;
    return echt;
}

// A link is stored as the target it has at this moment, the form in which KvlOpen looks it up.
void KvlStaOpenenToe(const QString& pad)
{
    if (!pad.isEmpty())
        ToegestaneBestanden().insert(Echt(pad));
}

namespace {

// What the log may say of an address or path: a web link's host, a file's
// folder and kind, not the phone number, mail address or document name it
// carries.
QString OpenSoort(const QString& pad)
{
    const QUrl url(pad, QUrl::StrictMode);
    const QString schema = url.scheme().toLower();
    // An invalid link, or one without a host, is named by its scheme alone.
    if (schema == u"http" || schema == u"https")
        return url.isValid() && !url.host().isEmpty() ? schema + QStringLiteral("://") + url.host()
                                                      : QStringLiteral("een ") + schema + QStringLiteral("-link");
    if (schema == u"mailto")
        return QStringLiteral("een mailadres");
    return QFileInfo(pad).isDir() ? pad : PadVoorLog(pad);
}

} // namespace

// The swap answers the former hook, so a test can put it back. An empty hook gives the work back
// to the desktop.
KvlOpenHaak KvlZetOpenHaak(KvlOpenHaak haak)
{
    std::swap(OpenHaak(), haak);
    return haak;
}

bool KvlOpen(const QString& pad)
{
    QUrl url;
    const QString p = pad.trimmed();
    const QString klein = p.toLower();
    // The lower-case copy serves for this test alone; the link is built from the original text,
    // since its path may depend on case. Text with another scheme falls through to the local
    // branch and must pass the list there.
    if (klein.startsWith(QStringLiteral("http://")) || klein.startsWith(QStringLiteral("https://"))
        || klein.startsWith(QStringLiteral("mailto:"))) {
        url = QUrl(p, QUrl::StrictMode);
        if (!url.isValid()) {
            LogWaarschuwing(QStringLiteral("Openen geweigerd, ongeldige link: ") + OpenSoort(p));
            return false;
        }
    } else {
        // Resolved before the test, so ".." or a link that leads out of a made folder is judged by
        // where it ends.
        const QString echt = Echt(p);
        bool mag = ToegestaneBestanden().contains(echt);
        for (const QString& m : GemaakteMappen())
            mag = mag || BinnenMap(echt, m);
        // Echt also answers a path for a missing file, so existence needs its own test.
        if (!mag || p.isEmpty() || !QFileInfo::exists(echt)) {
            LogWaarschuwing(QStringLiteral("Openen geweigerd: ") + OpenSoort(p));
            return false;
        }
        // Built from the path that was tested, not from p. fromLocalFile keeps a "#" in the name
        // from being read as the start of a fragment.
        url = QUrl::fromLocalFile(echt);
    }
    const bool ok = OpenHaak() ? OpenHaak()(url.toString()) : QDesktopServices::openUrl(url);
    if (!ok) {
        LogWaarschuwing(QStringLiteral("Openen mislukt: ") + OpenSoort(p));
        KvlMelding(QStringLiteral("Het openen is niet gelukt."));
    }
    return ok;
}

KvlBestandHaak KvlZetBestandHaak(KvlBestandHaak haak)
{
    std::swap(BestandHaak(), haak);
    return haak;
}

// An empty answer also covers dialogs being shut. The chosen path is not added to the allowed
// paths here; a caller that wants KvlOpen to take it must pass it to KvlStaOpenenToe.
QString KvlVraagBestand(QWidget* ouder, const KvlBestandVraag& vraag)
{
    QString pad;
    if (KvlDialogenSluiten())
        return pad;
    // The proposed name may hold an invoice number: a "/" would make it a
    // folder, a NUL would cut it short.
    KvlBestandVraag v = vraag;
    // Works on the copy, so the caller's proposal stays as it was. A folder in the proposal would
    // lose its slashes: it can hold a name, not a path.
    for (QChar& c : v.voorstel)
        if (KvlNietInBestandsnaam(c))
            c = QLatin1Char('-');
    // Must live as long as the dialog, because Gesloten is asked afterwards; when that is true the
    // path is dropped, even one from the hook.
    const TKvlOpenDialoog open;
    if (BestandHaak())
        pad = BestandHaak()(v);
    else if (v.map)
        pad = QFileDialog::getExistingDirectory(ouder, v.titel, QString());
    else if (v.bewaren)
        pad = QFileDialog::getSaveFileName(ouder, v.titel, v.voorstel, v.filter);
    else
        pad = QFileDialog::getOpenFileName(ouder, v.titel, QString(), v.filter);
    return open.Gesloten() ? QString() : pad;
}
