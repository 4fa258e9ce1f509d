/*
 * Turns a failed connection or an answer's body into short text for a user. VerbindingsReden logs
 * the curl details and picks a phrase by error code. AntwoordBegin makes one pass over the body,
 * replacing markup by blanks and decoding entities through Entiteit, then joins blanks and cuts to
 * length.
 */
#include "uVerbindingsTekst.h"

#include "uHttp.h"
#include "uLogboek.h"

#include <curl/curl.h>
#include <utility>

QString VerbindingsReden(const EHttpFout& e)
{
    // Logged on each call, so asking twice for one failure gives two log lines.
    LogWaarschuwing(QStringLiteral("Verbinding mislukt (curl ") + QString::number(e.CurlCode()) + QStringLiteral("): ") +
                    e.Bericht());
    switch (e.CurlCode()) {
    case CURLE_OPERATION_TIMEDOUT:
        return QStringLiteral("de server antwoordde niet op tijd");
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return QStringLiteral("het adres van de server is niet gevonden (controleer de internetverbinding)");
    case CURLE_COULDNT_CONNECT:
        return QStringLiteral("de server is niet bereikbaar");
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
        return QStringLiteral("de beveiligde verbinding met de server kon niet worden opgezet");
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
        return QStringLiteral("de verbinding werd onderbroken");
    default:
        return QStringLiteral("de verbinding met de server is mislukt");
    }
}

namespace {

bool BeginsMetOngeachtHoofdletters(const QString& s, qsizetype vanaf, QLatin1String woord)
{
    // Near the end mid() returns a shorter piece, which compares unequal, so no bounds check is
    // needed.
    return s.mid(vanaf, woord.size()).compare(woord, Qt::CaseInsensitive) == 0;
}

// One character for an entity at `i` ("&amp;", "&#39;"); -1 when there is none.
qsizetype Entiteit(const QString& s, qsizetype i, QString& uit)
{
    // Allows at most nine characters between the ampersand and the semicolon, so a loose ampersand
    // does not swallow text up to a distant semicolon.
    const qsizetype eind = s.indexOf(u';', i);
    if (eind < 0 || eind - i > 10)
        return -1;
    const QString naam = s.mid(i + 1, eind - i - 1);
    // Names match in lower case only; nbsp becomes an ordinary blank, so simplified() can join it.
    static const std::pair<const char*, char16_t> namen[] = {
        {"amp", u'&'}, {"lt", u'<'}, {"gt", u'>'}, {"quot", u'"'}, {"apos", u'\''}, {"nbsp", u' '}};
    for (const auto& [n, c] : namen)
        if (naam == QLatin1String(n)) {
            uit += QChar(c);
            return eind + 1;
        }
    if (naam.startsWith(u'#')) {
        bool goed = false;
        // Both "#x27" (hexadecimal) and "#39" give 39, an apostrophe; bad digits or overflow leave
        // goed false.
        const uint code = naam.startsWith(QStringLiteral("#x"), Qt::CaseInsensitive) ? naam.mid(2).toUInt(&goed, 16)
                                                                                       : naam.mid(1).toUInt(&goed, 10);
        // Refuses control codes below 32, surrogate halves and values beyond Unicode; the entity
        // then stays as literal text.
        if (goed && code >= 32 && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF)) {
            uit += QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1);
            return eind + 1;
        }
    }
    return -1;
}

} // namespace

QString AntwoordBegin(const QByteArray& inhoud, int tekens)
{
    const QString s = QString::fromUtf8(inhoud);
    QString uit;
    qsizetype i = 0;
    const qsizetype n = s.size();
    // Collects more than asked, since joining blanks shortens the text: for 100 characters it
    // stops at 464. Skipped blocks add one blank each, however long.
    while (i < n && uit.size() < 4 * qsizetype(tekens) + 64) {
        const QChar c = s[i];
        // A bare "<" as in "a < b" is kept as text.
        if (c == u'<' && i + 1 < n && (s[i + 1].isLetter() || s[i + 1] == u'/' || s[i + 1] == u'!' || s[i + 1] == u'?')) {
            // A comment, a script or a style block goes whole; any other tag
            // becomes a blank.
            qsizetype eind;
            // Tested before the general case, because a comment may hold ">" itself. Without an
            // end marker the rest of the body is dropped.
            if (BeginsMetOngeachtHoofdletters(s, i, QLatin1String("<!--"))) {
                eind = s.indexOf(QStringLiteral("-->"), i + 4);
                eind = eind < 0 ? n : eind + 3;
            } else if (BeginsMetOngeachtHoofdletters(s, i, QLatin1String("<script")) ||
                       BeginsMetOngeachtHoofdletters(s, i, QLatin1String("<style"))) {
                const QString sluit = BeginsMetOngeachtHoofdletters(s, i, QLatin1String("<script"))
                                          ? QStringLiteral("</script")
                                          : QStringLiteral("</style");
                eind = s.indexOf(sluit, i + 1, Qt::CaseInsensitive);
                eind = eind < 0 ? n : s.indexOf(u'>', eind);
                eind = eind < 0 ? n : eind + 1;
            } else {
                eind = s.indexOf(u'>', i + 1);
                eind = eind < 0 ? n : eind + 1;
            }
            // The blank keeps words apart: "<p>a</p><p>b</p>" ends as "a b".
            uit += u' ';
            i = eind;
            continue;
        }
        if (c == u'&') {
            const qsizetype na = Entiteit(s, i, uit);
            // With no entity here the ampersand falls through and is copied like other characters.
            if (na > 0) {
                i = na;
                continue;
            }
        }
        uit += c.isSpace() || c.category() == QChar::Other_Control ? QChar(u' ') : c;
        ++i;
    }
    QString begin = uit.simplified().left(tekens);
    // The cut may split a surrogate pair; its lone first half is dropped, leaving one character
    // fewer.
    if (!begin.isEmpty() && begin.back().isHighSurrogate())
        begin.chop(1);
    return begin;
}
