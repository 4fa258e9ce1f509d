#pragma once
// Texts that outsiders choose (a name on the booking form, a bank
// description) and what the screen makes of them: the hostile names every
// screen test runs through, what a tooltip, label or caption shows as the
// user reads it, and a watch that tells whether a file was opened.

#include <QApplication>
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QKeySequence>
#include <QLabel>
#include <QString>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QToolTip>
#include <QWidget>

#include <sys/inotify.h>
#include <unistd.h>

#include <memory>
#include <vector>

// One hostile text and the kind of markup it holds.
struct TVreemdeNaam {
    const char* Soort;
    QString Tekst;
};

// Markup of every kind: bold, a picture of a local file (one that must
// never be opened), an entity, a closing tag with a script, and a link.
inline std::vector<TVreemdeNaam> VreemdeNamen(const QString& lokaalBestand)
{
    return {
        {"vet", QStringLiteral("<b>Jan</b> de Vries")},
        {"plaatje", QStringLiteral("<img src=\"file://") + lokaalBestand + QStringLiteral("\"> Els")},
        {"entiteit", QStringLiteral("Bakker &amp; Zn")},
        {"en-teken", QStringLiteral("Smit & Zn && Co")},
        {"script", QStringLiteral("</td><script>alert(1)</script>")},
        {"link", QStringLiteral("<a href=\"https://kwaad.test\">Klik hier</a>")},
    };
}

// A text as a label with Qt's automatic format shows it: rich text when
// it looks like markup, read back as the plain text the user sees.
inline QString AlsGetoond(const QString& tekst, Qt::TextFormat formaat = Qt::AutoText)
{
    const bool rijk = formaat == Qt::RichText || (formaat == Qt::AutoText && Qt::mightBeRichText(tekst));
    if (!rijk)
        return tekst;
    QTextDocument doc;
    doc.setHtml(tekst);
    return doc.toPlainText();
}

// A caption where Qt reads "&" as a shortcut mark (a menu item, a button,
// a check box, a tab, a label tied to a field) as the user reads it: "&&"
// shows one "&", a lone "&" is not shown and underlines what follows.
inline QString AlsOpschrift(const QString& tekst)
{
    QString uit;
    for (qsizetype i = 0; i < tekst.size(); ++i) {
        if (tekst[i] == u'&' && i + 1 < tekst.size())
            ++i;
        uit += tekst[i];
    }
    return uit;
}

// The Alt shortcut such a caption takes; empty when none.
inline QKeySequence SneltoetsVan(const QString& tekst)
{
    return QKeySequence::mnemonic(tekst);
}

// What a label shows, as the user reads it; tied to a field, Qt reads its
// "&" as a shortcut mark.
inline QString AlsGetoond(const QLabel* l)
{
    const Qt::TextFormat f = l->textFormat();
    if (f == Qt::RichText || (f == Qt::AutoText && Qt::mightBeRichText(l->text())))
        return AlsGetoond(l->text(), Qt::RichText);
    return l->buddy() ? AlsOpschrift(l->text()) : l->text();
}

// The tooltip now on screen, as the user reads it; empty when none shows.
inline QString ZichtbareTip()
{
    return QToolTip::isVisible() ? AlsGetoond(QToolTip::text()) : QString();
}

// Watches one file for being opened or read (inotify).
class TOpenWacht {
public:
    explicit TOpenWacht(const QString& pad)
    {
        FFd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (FFd >= 0)
            FWacht = inotify_add_watch(FFd, QFile::encodeName(pad).constData(), IN_OPEN | IN_ACCESS);
    }
    ~TOpenWacht()
    {
        if (FFd >= 0)
            ::close(FFd);
    }
    TOpenWacht(const TOpenWacht&) = delete;
    TOpenWacht& operator=(const TOpenWacht&) = delete;

    bool Klaar() const { return FFd >= 0 && FWacht >= 0; }
    // Whether the file was opened or read since the last question.
    bool Geopend()
    {
        bool geopend = false;
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            const ssize_t n = ::read(FFd, buffer, sizeof buffer);
            if (n <= 0)
                break;
            geopend = true;
        }
        return geopend;
    }

private:
    int FFd = -1;
    int FWacht = -1;
};

// A picture in a folder of its own that no screen may open, watched, and
// the hostile names that point at it.
class TVerbodenBeeld {
public:
    TVerbodenBeeld() : FPad(FMap.filePath(QStringLiteral("geheim.png")))
    {
        QImage(40, 40, QImage::Format_RGB32).save(FPad);
        FWacht = std::make_unique<TOpenWacht>(FPad);
    }
    const QString& Pad() const { return FPad; }
    std::vector<TVreemdeNaam> Namen() const { return VreemdeNamen(FPad); }
    bool Klaar() const { return FWacht->Klaar(); }
    bool Geopend() { return FWacht->Geopend(); }

private:
    QTemporaryDir FMap;
    QString FPad;
    std::unique_ptr<TOpenWacht> FWacht;
};
