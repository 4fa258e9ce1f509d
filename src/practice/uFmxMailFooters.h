#pragma once
// The practice's e-mail signatures: one default and, optionally, ones for a
// period that take precedence then. The server picks the signature; this
// dialog only edits them.

#include <QString>

class QWidget;
class TKvlVenster;
struct TMailFooter;

// The content as HTML: the stored HTML, else the older plain text escaped.
QString FooterHtml(const TMailFooter* footer);

// Pictures larger than this make every mail heavy.
inline constexpr qsizetype MailFooterMaxAfbeelding = 307200;
// The tag inserted for a picture.
QString FooterAfbeeldingTag(const QString& bestand, const QString& mime, const QByteArray& bytes);

TKvlVenster* FmxMailFooters(QWidget* vorm);
