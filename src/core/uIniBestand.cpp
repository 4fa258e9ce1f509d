/*
 * Holds an INI file in memory as a list of lines, each with its raw text plus the lower-cased
 * section and key that lookups compare. Laad fills the list, Zoek finds the line of a key for
 * reading, writing and erasing alike, and values are cut from the raw text when asked for. Schrijf
 * and Wis change only the list; nothing reaches the disk until Bewaar. Comments, blank lines and
 * unknown lines go back with their own text.
 */
#include "uIniBestand.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

TIniBestand::TIniBestand(QString pad)
{
    Laad(pad);
}

void TIniBestand::Laad(const QString& pad)
{
    // Set before the open, so that after a missing file the object is empty but Bewaar can still
    // create it at this path.
    FPad = pad;
    FRegels.clear();
    FRegelEinde = QStringLiteral("\n");
    FBom = false;
    QFile f(pad);
    if (!f.open(QIODevice::ReadOnly))
        return;
    QByteArray bytes = f.readAll();
    QString tekst;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        FBom = true;
        tekst = QString::fromUtf8(bytes.mid(3));
    } else {
        // Without a byte-order mark, bytes that are not valid UTF-8 are read as Latin-1. Bewaar
        // writes UTF-8 in either case.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        tekst = utf8.decode(bytes);
        if (utf8.hasError())
            tekst = QString::fromLatin1(bytes);
    }
    // One "\r\n" anywhere makes it the line end of the whole file when written.
    if (tekst.contains(QStringLiteral("\r\n")))
        FRegelEinde = QStringLiteral("\r\n");
    tekst.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // "a\nb\n" splits into "a", "b" and "". That last empty piece is no line; kept, it would add a
    // blank line at every save.
    QStringList regels = tekst.split(u'\n');
    if (!regels.isEmpty() && regels.last().isEmpty())
        regels.removeLast();
    QString sectie;
    bool inSectie = false;
    for (const QString& r : regels) {
        TRegel regel;
        regel.Ruw = r;
        const QString t = r.trimmed();
        if (t.startsWith(u'[')) {
            // Text after the "]" is ignored, and a header without one takes the rest of the line:
            // "[Weergave" still opens "weergave".
            const int eind = int(t.indexOf(u']'));
            sectie = (eind > 0 ? t.mid(1, eind - 1) : t.mid(1)).trimmed().toLower();
            inSectie = true;
            regel.IsKop = true;
        } else if (inSectie && !t.isEmpty() && !t.startsWith(u';')) {
            // The first "=" divides the line, so "a=b=c" has key "a". A line starting with "="
            // gets no key and is only carried along.
            const int is = int(t.indexOf(u'='));
            if (is > 0)
                regel.Sleutel = t.left(is).trimmed().toLower();
        }
        regel.Sectie = sectie;
        FRegels.push_back(std::move(regel));
    }
}

int TIniBestand::Zoek(const QString& sectie, const QString& sleutel) const
{
    const QString s = sectie.trimmed().toLower();
    const QString k = sleutel.trimmed().toLower();
    // The first match counts when a key occurs twice in a section.
    for (size_t i = 0; i < FRegels.size(); ++i) {
        const TRegel& r = FRegels[i];
        if (!r.IsKop && !r.Sleutel.isEmpty() && r.Sectie == s && r.Sleutel == k)
            return int(i);
    }
    return -1;
}

QString TIniBestand::Ontdoe(QString waarde)
{
    // Trimmed before the quotes go, so spaces inside them survive. A single quote character alone
    // is left as it is.
    waarde = waarde.trimmed();
    // Windows strips one pair of matching quotes around a value.
    if (waarde.size() >= 2 && (waarde.front() == u'"' || waarde.front() == u'\'') && waarde.back() == waarde.front())
        waarde = waarde.mid(1, waarde.size() - 2);
    return waarde;
}

bool TIniBestand::HeeftSectie(const QString& sectie) const
{
    const QString s = sectie.trimmed().toLower();
    for (const TRegel& r : FRegels)
        if (r.IsKop && r.Sectie == s)
            return true;
    return false;
}

bool TIniBestand::HeeftWaarde(const QString& sectie, const QString& sleutel) const
{
    return Zoek(sectie, sleutel) >= 0;
}

std::optional<QString> TIniBestand::Waarde(const QString& sectie, const QString& sleutel) const
{
    const int i = Zoek(sectie, sleutel);
    if (i < 0)
        return std::nullopt;
    // Zoek returns only lines with a key, so an "=" is present.
    const QString& ruw = FRegels[size_t(i)].Ruw;
    return Ontdoe(ruw.mid(ruw.indexOf(u'=') + 1));
}

QString TIniBestand::Lees(const QString& sectie, const QString& sleutel, const QString& standaard) const
{
    return Waarde(sectie, sleutel).value_or(standaard);
}

int TIniBestand::LeesGetal(const QString& sectie, const QString& sleutel, int standaard) const
{
    const auto w = Waarde(sectie, sleutel);
    if (!w)
        return standaard;
    bool ok = false;
    // Empty text, "12px" or a number beyond int fails here and gives the default.
    const int n = w->toInt(&ok);
    return ok ? n : standaard;
}

QStringList TIniBestand::Sleutels(const QString& sectie) const
{
    const QString s = sectie.trimmed().toLower();
    QStringList uit;
    for (const TRegel& r : FRegels)
        if (!r.IsKop && !r.Sleutel.isEmpty() && r.Sectie == s)
            uit << r.Ruw.left(r.Ruw.indexOf(u'=')).trimmed();
    // Taken from the raw text, as Sleutel has lost its upper case.
    return uit;
}

namespace {

// A line break inside a written text would start a line of its own: a value
// holding "\r\n[Weergave]" would open a section and switch settings on.
QString EenRegel(QString tekst)
{
    tekst.remove(u'\r');
    tekst.remove(u'\n');
    return tekst;
}

} // namespace

void TIniBestand::Schrijf(const QString& sectieTekst, const QString& sleutelTekst, const QString& waardeTekst)
{
    const QString sectie = EenRegel(sectieTekst);
    const QString sleutel = EenRegel(sleutelTekst);
    const QString waarde = EenRegel(waardeTekst);
    const QString s = sectie.trimmed().toLower();
    TRegel nieuw;
    nieuw.Ruw = sleutel.trimmed() + u'=' + waarde;
    nieuw.Sectie = s;
    nieuw.Sleutel = sleutel.trimmed().toLower();
    const int i = Zoek(sectie, sleutel);
    if (i >= 0) {
        FRegels[size_t(i)] = std::move(nieuw);
        return;
    }
    // After the last key of the section, or a new section at the end.
    int laatste = -1;
    // Counting only headers and keys puts the new line before blank lines that end the section:
    // header at 0, key at 1, blank at 2 gives laatste 1 and an insert at 2.
    for (size_t j = 0; j < FRegels.size(); ++j)
        if (FRegels[j].Sectie == s && (FRegels[j].IsKop || !FRegels[j].Sleutel.isEmpty()))
            laatste = int(j);
    if (laatste < 0) {
        TRegel kop;
        kop.Ruw = u'[' + sectie.trimmed() + u']';
        kop.Sectie = s;
        kop.IsKop = true;
        FRegels.push_back(std::move(kop));
        FRegels.push_back(std::move(nieuw));
    } else {
        FRegels.insert(FRegels.begin() + laatste + 1, std::move(nieuw));
    }
}

void TIniBestand::SchrijfGetal(const QString& sectie, const QString& sleutel, int waarde)
{
    Schrijf(sectie, sleutel, QString::number(waarde));
}

void TIniBestand::Wis(const QString& sectie, const QString& sleutel)
{
    const int i = Zoek(sectie, sleutel);
    if (i >= 0)
        FRegels.erase(FRegels.begin() + i);
}

QString TIniBestand::Tekst() const
{
    QString uit;
    // The last line gets a line end too, even if the file read had none.
    for (const TRegel& r : FRegels)
        uit += r.Ruw + FRegelEinde;
    return uit;
}

bool TIniBestand::Bewaar() const
{
    if (FPad.isEmpty())
        return false;
    // QSaveFile writes to a temporary file and replaces the real one at commit, so a failure
    // before that leaves the old file whole.
    QSaveFile f(FPad);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    // A byte-order mark that was there stays: the rest of the file is kept too.
    const QByteArray bytes = (FBom ? QByteArrayLiteral("\xEF\xBB\xBF") : QByteArray()) + Tekst().toUtf8();
    if (f.write(bytes) != bytes.size())
        return false;
    return f.commit();
}
