/*
 * Reduces a caption to a lowercase lookup key. Tags go first, then accelerator marks, then runs of
 * blanks; a closing loop peels trailing decoration until a pass changes nothing, so stacked
 * decoration comes off in whatever order it stands.
 */
#include "uHelpSleutel.h"

namespace {
bool IsBlanco(QChar c) { return c.unicode() <= 32 || c.unicode() == 0x00A0; }

QString Bijgesneden(const QString& s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && IsBlanco(s[b])) ++b;
    while (e > b && IsBlanco(s[e - 1])) --e;
    return s.mid(b, e - b);
}
}

QString HelpSleutel(const QString& bijschrift)
{
    QString s = bijschrift;
    // Markup tags.
    for (;;) {
        const qsizetype open = s.indexOf(QLatin1Char('<'));
        if (open < 0)
            break;
        const qsizetype dicht = s.indexOf(QLatin1Char('>'), open);
        if (dicht < 0)
            break;
        s.remove(open, dicht - open + 1);
    }
    // Accelerator marks.
    s.replace(QStringLiteral("&&"), QString(QChar(0x0001)));
    // Doubled marks are parked as U+0001 by now, so only single ones vanish here: "R&&D" keeps its
    // "&", "&Open" becomes "Open".
    s.remove(QLatin1Char('&'));
    s.replace(QChar(0x0001), QLatin1Char('&'));
    // Blanks.
    QString r;
    r.reserve(s.size());
    bool blanco = false;
    for (QChar c : s) {
        if (IsBlanco(c)) {
            blanco = true;
            continue;
        }
        if (blanco && !r.isEmpty())
            r += QLatin1Char(' ');
        blanco = false;
        r += c;
    }
    r = Bijgesneden(r).toLower();
    // Each pass can uncover more: "open items: (12)" first loses " (12)", and only the second pass
    // sees the colon, leaving "open items".
    for (;;) {
        const QString voor = r;
        if (r.endsWith(QLatin1Char(':')))
            r = Bijgesneden(r.chopped(1));
        if (r.endsWith(QStringLiteral("...")))
            r = Bijgesneden(r.chopped(3));
        if (r.endsWith(QChar(0x2026)))
            r = Bijgesneden(r.chopped(1));
        if (r.endsWith(QLatin1Char(')'))) {
            const qsizetype p = r.lastIndexOf(QStringLiteral(" ("));
            if (p > 0) {
                const QString deel = r.mid(p);
                // Only a bracketed part with a digit goes: "taken (3)" becomes "taken", while
                // "naam (kort)" stays whole.
                bool cijfer = false;
                for (QChar c : deel)
                    if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) { cijfer = true; break; }
                if (cijfer)
                    r = Bijgesneden(r.left(p));
            }
        }
        if (r == voor)
            break;
    }
    return r;
}
