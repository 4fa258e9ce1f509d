#pragma once
// What a failed request tells the user of its cause, in the user's words;
// what the transport or the answer said goes to the log.

#include <QByteArray>
#include <QString>

class EHttpFout;

// Why the connection failed ("de server antwoordde niet op tijd").
QString VerbindingsReden(const EHttpFout& e);

// The start of an answer's body as plain text: tags, scripts and styles of
// an HTML page (a proxy's error page, say) taken out, entities read, blanks
// joined; at most `tekens` characters.
QString AntwoordBegin(const QByteArray& inhoud, int tekens);
