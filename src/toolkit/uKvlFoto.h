#pragma once
// Picking a photo or PDF from disk: kind and size checked, read whole, and
// handed to the caller after the dialog has closed.

#include <QByteArray>
#include <QString>
#include <functional>

class QWidget;

using TKvlBestandEvent = std::function<void(const QByteArray& bytes, const QString& naam, const QString& mime)>;

constexpr qint64 KvlMaxFotoGrootte = 15 * 1048576;

bool KvlKanCamera();
// Empty for kinds the system does not take.
QString KvlMimeType(const QString& bestandsnaam);
// Throws with a Dutch message on a wrong kind, a file too large or unreadable.
void KvlKiesFoto(QWidget* vorm, bool uitBestand, TKvlBestandEvent klaar);
// The checks and the read of one path (also for dropped files).
QByteArray KvlLeesFoto(const QString& pad, QString& mime);
