#pragma once
// The window's own drop target: file lists (URLs) dragged from the file
// manager or a mail program. Outlook mail files (.msg) dropped as files give
// their attachments, saved into a fresh folder that is removed once the
// owner's callback has returned.

#include <QByteArray>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>

class QMimeData;

using TBestandenGesleept = std::function<void(const QStringList& bestanden, const QPoint& punt, const QString& melding)>;
using TBestandDropMag = std::function<bool(const QPoint& punt)>;

class TBestandDrop : public QObject {
    Q_OBJECT
public:
    TBestandDrop(QWidget* venster, TBestandenGesleept opDrop, TBestandDropMag mag, std::function<void()> weg);
    QWidget* Venster() const { return FVenster; }
    // The hand-over for one drop of these data at a screen point (also for tests).
    void Laat(const QMimeData* data, const QPoint& scherm);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    bool MagHier(const QPoint& scherm) const;
    QPointer<QWidget> FVenster;
    TBestandenGesleept FOpDrop;
    TBestandDropMag FMag;
    std::function<void()> FWeg;
    bool FBruikbaar = false;
};

// Null when the window is missing. The target belongs to the window.
TBestandDrop* BestandDropRegistreer(QWidget* venster, TBestandenGesleept opDrop, TBestandDropMag mag,
                                    std::function<void()> weg);
void BestandDropAfmelden(QWidget* venster);

// Pieces of the drop, for the registry and tests.
bool BestandDropBruikbaar(const QMimeData* data);
QString VeiligeBestandsnaam(const QString& naam);
QString UniekPad(const QString& map, const QString& naam);
// A new "Tolmaren-sleep-<GUID>" folder in the private temporary folder.
QString NieuweSleepMap();
// An attachment of an Outlook message, its name already safe as a file name.
struct TMailBijlage {
    QString naam;
    QByteArray data;
    QString fout; // why its bytes could not be read; empty when they were
};
// The attachments of an Outlook message, read from its bytes; pictures shown
// in the text (those with a content id) are only counted in inTekst. Throws
// with a Dutch message when the bytes are no message or a damaged one; an
// attachment whose own stream is damaged comes with its `fout`.
std::vector<TMailBijlage> MailBijlagen(const QByteArray& msg, int& inTekst);
// Saves the attachments of an Outlook message into the folder; problems
// become lines of Melding ("- name: why"), the other attachments are still
// saved. Answers the paths saved.
QStringList BijlagenUitMail(const QByteArray& msg, const QString& map, QString& melding);
