/*
 * Lets the user pick a photo or PDF and hands its bytes, name and MIME type to a callback.
 * KvlKiesFoto asks for the path, KvlLeesFoto checks and reads it, and the callback runs later from
 * the event loop. Cancelling ends silently; a refused or unreadable file throws before the
 * callback is queued.
 */
#include "uKvlFoto.h"

#include "uFout.h"
#include "uKvlRapport.h"
#include "uLokaalBestand.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QWidget>
#include <QTimer>
#include <stdexcept>

bool KvlKanCamera()
{
    return false;
}

QString KvlMimeType(const QString& bestandsnaam)
{
    // Goes by the name only, never the content, and by its last extension: "scan.pdf.png" counts
    // as a PNG.
    const QString ext = QFileInfo(bestandsnaam).suffix().toLower();
    if (ext == QStringLiteral("jpg") || ext == QStringLiteral("jpeg"))
        return QStringLiteral("image/jpeg");
    if (ext == QStringLiteral("png"))
        return QStringLiteral("image/png");
    if (ext == QStringLiteral("heic") || ext == QStringLiteral("heif"))
        return QStringLiteral("image/heic");
    if (ext == QStringLiteral("webp"))
        return QStringLiteral("image/webp");
    if (ext == QStringLiteral("pdf"))
        return QStringLiteral("application/pdf");
    return {};
}

QByteArray KvlLeesFoto(const QString& pad, QString& mime)
{
    mime = KvlMimeType(pad);
    if (mime.isEmpty())
        throw std::runtime_error(
            "Dit soort bestand wordt niet ondersteund. Kies een foto (JPG, PNG, HEIC) of een PDF.");
    // Refuses a file that is already too large without reading it.
    const QFileInfo fi(pad);
    if (fi.size() > KvlMaxFotoGrootte)
        throw std::runtime_error("Het bestand is groter dan 15 MB.");
    // read at most one byte past the limit: the file may have grown since
    QByteArray bytes;
    QString reden;
    if (!LeesLokaalBestand(pad, bytes, reden, KvlMaxFotoGrootte + 1))
        throw EKvlFout(QStringLiteral("Het bestand kon niet worden gelezen: ") + reden);
    // The limit is 15728640 bytes: a file of exactly that size passes, while the one extra byte
    // read shows that a file has grown past it.
    if (bytes.size() > KvlMaxFotoGrootte)
        throw std::runtime_error("Het bestand is groter dan 15 MB.");
    return bytes;
}

void KvlKiesFoto(QWidget* vorm, bool, TKvlBestandEvent klaar)
{
    KvlBestandVraag v;
    v.titel = QStringLiteral("Kies een foto of PDF");
    v.filter = QStringLiteral("Foto's en PDF (*.jpg *.jpeg *.png *.heic *.webp *.pdf);;Alle bestanden (*)");
    const QString pad = KvlVraagBestand(vorm, v);
    if (pad.isEmpty())
        return;
    QString mime;
    // The dialog's filter also offers all files, so the kind is checked here again; an exception
    // goes on to the caller.
    QByteArray bytes = KvlLeesFoto(pad, mime);
    KvlStaOpenenToe(pad);
    const QString naam = QFileInfo(pad).fileName();
    // Not for a form that went meanwhile.
    QObject* ontvanger = vorm ? static_cast<QObject*>(vorm) : qApp;
    QTimer::singleShot(0, ontvanger, [klaar, bytes, naam, mime] {
        if (klaar)
            klaar(bytes, naam, mime);
    });
}
