/*
 * Keeps one hash from help keys to help texts and answers caption lookups from it. LaadTeksten
 * fills it on demand from the resource table and then two override files, all through VoegToe, so
 * a later entry replaces an earlier one with the same key. Lookups normalise the caption with
 * HelpSleutel and try class-bound keys before the bare one. The hash is a plain global without a
 * lock.
 */
#include "uHelpTeksten.h"

#include "uClientSession.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>

#include <memory>

namespace {

// Created by the first lookup, unchanged afterwards; freed at program end.
std::unique_ptr<QHash<QString, QString>> GWoordenboek;

// Unlike the test in the key code, a no-break space does not count as blank here.
bool IsBlanco(QChar c) { return c.unicode() <= 32; }

// Trim in the sense of the help files: control characters and spaces.
QString Bijgesneden(const QString& s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && IsBlanco(s[b])) ++b;
    while (e > b && IsBlanco(s[e - 1])) --e;
    return s.mid(b, e - b);
}

// Steps shared by the key and the title: markup tags, then accelerator marks.
QString ZonderOpmaak(const QString& bijschrift)
{
    QString s = bijschrift;
    for (;;) {
        const qsizetype open = s.indexOf(u'<');
        if (open < 0)
            break;
        const qsizetype dicht = s.indexOf(u'>', open);
        if (dicht < 0)
            break;
        s.remove(open, dicht - open + 1);
    }
    s.replace(QStringLiteral("&&"), QString(QChar(0x0001)));
    s.remove(u'&');
    s.replace(QChar(0x0001), u'&');
    return s;
}

// Dereferences GWoordenboek, so the hash must exist before a pair is added.
void VoegToe(const QString& sleutel, const QString& tekst) { GWoordenboek->insert(sleutel, tekst); }

// The lines of a file: CR LF or LF.
QStringList Regels(const QString& inhoud)
{
    QStringList regels = inhoud.split(u'\n');
    for (QString& r : regels)
        if (r.endsWith(u'\r'))
            r.chop(1);
    return regels;
}

} // namespace

QString HelpTitel(const QString& bijschrift)
{
    QString s = ZonderOpmaak(bijschrift);
    // CR LF is replaced as a pair first; otherwise the CR would stay behind in the middle of the
    // title.
    s.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    s = Bijgesneden(s);
    s.replace(u'\n', u' ');
    s = Bijgesneden(s);
    if (s.endsWith(u':'))
        s = Bijgesneden(s.chopped(1));
    return s;
}

void LeesHelpBestand(const QString& pad)
{
    QFile f(pad);
    if (!f.exists() || !f.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return;
    LeesHelpTekst(bytes);
}

void LeesHelpTekst(const QByteArray& bytes)
{
    QString inhoud = QString::fromUtf8(bytes);
    if (inhoud.startsWith(QChar(0xFEFF)))
        inhoud.remove(0, 1);
    // Merging into a dictionary that is not there yet would keep the
    // built-in table out of it for good.
    LaadTeksten();
    for (const QString& regel : Regels(inhoud)) {
        const QString kaal = Bijgesneden(regel);
        if (kaal.isEmpty() || kaal.startsWith(u';'))
            continue;
        const qsizetype is = regel.indexOf(u'=');
        // Also skips a line that starts with "=", since it has no key.
        if (is <= 0)
            continue;
        const QString links = regel.left(is);
        const qsizetype streep = links.indexOf(u'|');
        QString sleutel;
        // The class part is only trimmed and keeps its capitals; the caption part is normalised.
        // "TFrmKlant|&Opslaan..." is stored as "TFrmKlant|opslaan".
        if (streep < 0)
            sleutel = HelpSleutel(links);
        else
            sleutel = Bijgesneden(links.left(streep)) + u'|' + HelpSleutel(links.mid(streep + 1));
        VoegToe(sleutel, Bijgesneden(regel.mid(is + 1)));
    }
}

void LaadTeksten()
{
    if (GWoordenboek)
        return;
    // Must be set before the override files are read: LeesHelpTekst calls LaadTeksten again, and
    // the filled pointer makes that inner call return at once.
    GWoordenboek = std::make_unique<QHash<QString, QString>>();
    VulHelpTeksten(VoegToe);
    const QString naam = QStringLiteral("/helpteksten.txt");
    LeesHelpBestand(QCoreApplication::applicationDirPath() + naam);
    LeesHelpBestand(GebruikersMap() + naam);
}

QString ZoekHelpTekst(const QStringList& klassen, const QString& bijschrift)
{
    const QString sleutel = HelpSleutel(bijschrift);
    // A caption of mere decoration, such as ":", gives an empty key and has no help.
    if (sleutel.isEmpty())
        return {};
    LaadTeksten();
    for (const QString& klasse : klassen) {
        if (klasse.isEmpty())
            continue;
        const auto it = GWoordenboek->constFind(klasse + u'|' + sleutel);
        if (it != GWoordenboek->constEnd())
            return it.value();
    }
    return GWoordenboek->value(sleutel);
}

QString HelpBallonTekst(const QStringList& klassen, const QString& bijschrift)
{
    const QString tekst = ZoekHelpTekst(klassen, bijschrift);
    if (tekst.isEmpty())
        return {};
    return HelpTitel(bijschrift) + u'\n' + tekst;
}

void VulHelpTeksten(const THelpToevoegen& voegToe)
{
    // The table is a resource of "key=text" lines in table order.
    QFile f(QStringLiteral(":/kravelin/helpteksten-tabel.txt"));
    if (!f.open(QIODevice::ReadOnly))
        return;
    for (const QString& regel : Regels(QString::fromUtf8(f.readAll()))) {
        // Splits at the first "=", so a text may contain more of them. Keys are passed on as
        // written, so the table must hold them in normalised form already.
        const qsizetype is = regel.indexOf(u'=');
        if (is <= 0)
            continue;
        voegToe(regel.left(is), regel.mid(is + 1));
    }
}

void HelpTekstenVergeten() { GWoordenboek.reset(); }

bool HelpTekstenGeladen() { return GWoordenboek != nullptr; }
