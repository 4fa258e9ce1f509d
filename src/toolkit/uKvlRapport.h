#pragma once
// Printing through the browser: a small self-contained HTML document with a
// print style sheet, written to the user's private temporary folder and
// opened with the desktop. Also the one routine that opens files and links.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QWidget;

class TKvlRapport {
public:
    explicit TKvlRapport(QString titel);
    void Kop(const QString& tekst, int niveau);
    void Regel(const QString& tekst, bool klein = false);
    void Ruimte();
    void Tabel(const QStringList& koppen, const std::vector<QStringList>& rijen, const std::vector<int>& rechtsKolommen);
    void Voet(const QString& tekst);
    QString Html() const;
    // Writes the document into a new subfolder of the private folder and
    // opens it; answers the path. Throws when writing failed.
    QString Toon(QWidget* vorm);

    // "Kravelin " + the title without \ / : * ? " < > | + ".html"
    static QString BestandsNaam(const QString& titel);

private:
    QString FTitel;
    QString FHtml;
};

QString KvlHtmlTekst(const QString& s);
// A character that no file name may hold: a control character (below 32,
// a NUL would cut the name short) or one of \ / : * ? " < > |.
bool KvlNietInBestandsnaam(QChar c);

// Writes a whole file or nothing: a failed write leaves an older file as it
// was. Empty on success, else the reason.
QString KvlSchrijfBestand(const QString& pad, const QByteArray& inhoud);
QString KvlWhatsAppLink(const QString& telefoon);

// Opens a web link (http, https, mailto) or a local file or folder that the
// program wrote or the user chose; refuses anything else with a warning in
// the log. A failure to open is told to the user. Answers whether it opened.
bool KvlOpen(const QString& pad);
// A path the user chose in a dialog may be opened.
void KvlStaOpenenToe(const QString& pad);
// Tests replace the desktop's open; answers the hook before.
using KvlOpenHaak = std::function<bool(const QString& url)>;
KvlOpenHaak KvlZetOpenHaak(KvlOpenHaak haak);

// The private folder of this user under the temporary folder (mode 0700),
// and a new subfolder of it for one file; the program removes the
// subfolders it made when it ends.
QString KvlPriveTempMap();
QString KvlNieuweTempMap();
// A subfolder of that name (mode 0700), made when missing and removed with
// the others when the program ends.
QString KvlNieuweTempMap(const QString& naam);

// File dialogs pass through one replaceable hook so that tests can answer.
struct KvlBestandVraag {
    bool bewaren = false;   // save dialog, else open
    bool map = false;       // folder dialog (before bewaren)
    QString titel;
    QString filter;         // Qt filter text
    QString voorstel;       // proposed file name (save)
};
using KvlBestandHaak = std::function<QString(const KvlBestandVraag&)>;
KvlBestandHaak KvlZetBestandHaak(KvlBestandHaak haak);
// Empty when the user cancelled.
QString KvlVraagBestand(QWidget* ouder, const KvlBestandVraag& v);
