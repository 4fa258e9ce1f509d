#pragma once
// Files on this computer, written and read whole. A failure comes back as
// its reason in the user's words (the folder is missing, no permission, the
// disk is full); the system's own text goes to the application log.

#include <QByteArray>
#include <QString>

// Writes the bytes under a passing name beside the file and then puts them
// in its place, so a failure leaves a file that was there as it was. Empty
// when it worked, else the reason ("de schijf is vol").
QString SchrijfLokaalBestand(const QString& pad, const QByteArray& inhoud);

// Makes a file that must not exist yet and writes the bytes into it; on a
// failure nothing stays behind. Empty when it worked, else the reason.
QString SchrijfNieuwLokaalBestand(const QString& pad, const QByteArray& inhoud);

// Reads the whole file, or its first `max` bytes when max is not negative.
// False with the reason when that failed.
bool LeesLokaalBestand(const QString& pad, QByteArray& inhoud, QString& reden, qint64 max = -1);

// Removes a file (a link itself, not its target). Empty when it is gone or
// was not there, else the reason.
QString VerwijderLokaalBestand(const QString& pad);

// The reason for the error number of a failed file operation.
QString LokaalBestandReden(int foutnummer, bool schrijven);
// The same, with what failed where and the system's text in the log.
QString LokaalBestandFout(const QString& wat, const QString& pad, int foutnummer, bool schrijven);

// A path as the log may keep it: the folder and the kind of file
// ("/tmp/map/*.pdf"); the file's own name may be a client's.
QString PadVoorLog(const QString& pad);
