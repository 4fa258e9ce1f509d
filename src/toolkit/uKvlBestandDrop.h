#pragma once
// Drop targets of the whole window: screens register a control with a text
// for the highlight and a callback that gets the dropped files read into
// memory. The target under the mouse is the last registered visible one
// whose text is not empty.

#include <QByteArray>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QWidget;

struct TKvlBestand {
    QString Naam;
    QString Mime;
    QByteArray Bytes;
};
// Punt: in the coordinates of the control's window.
using TKvlBestandenEvent = std::function<void(const std::vector<TKvlBestand>& bestanden, const QPoint& punt,
                                              const QString& melding)>;
using TKvlDropTekst = std::function<QString(const QPoint& punt)>;

void KvlBestandDropDoel(QWidget* control, TKvlDropTekst tekst, TKvlBestandenEvent opDrop);
void KvlBestandDropWeg(QWidget* control);
// Punt in the window's coordinates.
bool KvlBestandDropBoven(const QStringList& bestanden, const QPoint& punt);
void KvlBestandDropLos(const QStringList& bestanden, const QPoint& punt);
void KvlBestandDropVerlaten();
void KvlBestandDropAan(QWidget* vorm);
void KvlBestandDropUit();

// For the main window's own drag handling and tests.
QWidget* KvlBestandDropZoek(const QPoint& punt, QString* tekst = nullptr);
QWidget* KvlBestandDropOplichter();
std::vector<TKvlBestand> KvlLeesBestanden(const QStringList& paden, QString& melding);
