// The help-text override file ("helpteksten.txt") and looking its captions up.

#include "FuzzOpzet.h"
#include "uHelpTeksten.h"

namespace {

// Blanks in the sense of the file: control characters and spaces.
QString ZonderBlanco(const QString& s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && s[b].unicode() <= 32)
        ++b;
    while (e > b && s[e - 1].unicode() <= 32)
        --e;
    return s.mid(b, e - b);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t n)
{
    FuzzOpzet();
    // Building the built-in table costs more than reading an input: start
    // afresh now and then, so that the dictionary stays small.
    static int keer = 0;
    if (keer++ % 256 == 0)
        HelpTekstenVergeten();
    const QByteArray bytes = Bytes(data, n);
    LeesHelpTekst(bytes);

    QString inhoud = QString::fromUtf8(bytes);
    if (inhoud.startsWith(QChar(0xFEFF)))
        inhoud.remove(0, 1);
    QStringList regels = inhoud.split(QLatin1Char('\n'));
    for (QString& r : regels)
        if (r.endsWith(QLatin1Char('\r')))
            r.chop(1);

    // Every caption of the file looks up without harm.
    int gedaan = 0;
    for (const QString& r : regels) {
        const qsizetype is = r.indexOf(QLatin1Char('='));
        if (is <= 0 || ++gedaan > 64)
            continue;
        const QString links = r.left(is);
        const qsizetype streep = links.indexOf(QLatin1Char('|'));
        const QStringList klassen = streep < 0 ? QStringList{} : QStringList{ZonderBlanco(links.left(streep))};
        (void)HelpBallonTekst(klassen, streep < 0 ? links : links.mid(streep + 1));
    }

    // The last line with a text wins: its caption finds that text.
    for (qsizetype i = regels.size() - 1; i >= 0; --i) {
        const QString& r = regels[i];
        const QString kaal = ZonderBlanco(r);
        const qsizetype is = r.indexOf(QLatin1Char('='));
        if (kaal.isEmpty() || kaal.startsWith(QLatin1Char(';')) || is <= 0)
            continue;
        const QString links = r.left(is);
        const qsizetype streep = links.indexOf(QLatin1Char('|'));
        const QString klasse = streep < 0 ? QString() : ZonderBlanco(links.left(streep));
        const QString bijschrift = streep < 0 ? links : links.mid(streep + 1);
        if (streep >= 0 && klasse.isEmpty())
            break; // a class key without a class is found by no screen
        if (HelpSleutel(bijschrift).isEmpty())
            break;
        const QStringList klassen = klasse.isEmpty() ? QStringList{} : QStringList{klasse};
        if (ZoekHelpTekst(klassen, bijschrift) != ZonderBlanco(r.mid(is + 1)))
            __builtin_trap();
        break;
    }
    return 0;
}
