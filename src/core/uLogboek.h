#pragma once
// The application log. Every entry becomes a line in "tolmaren-app.log" in
// the per-user folder: time "yyyy-mm-dd hh:nn:ss.zzz", "|", level, "|",
// text. Entries of INFO and above are also queued and shipped to the server
// ("clientlog/Schrijf") by a sender thread while a user is logged in; lines
// not yet shipped are kept in "log-wachtrij.txt" across runs.

#include <QString>
#include <QStringList>
#include <exception>

class TClientSession;

enum class TLogNiveau { Debug = 0, Info = 1, Waarschuwing = 2, Fout = 3 };

QString LogNiveauNaam(TLogNiveau niveau);
// CR LF and LF become " / ", a lone CR a blank, "|" becomes "/".
QString SchoonLogTekst(const QString& tekst);
// What the log may hold of a text; every line it writes, every line it
// queues and the support upload pass through it. An address keeps no user
// name or password ("http://beheer:geheim@host" becomes "http://host"). Of
// every query in the text only the values known to be ids, numbers, dates
// or switches stay (by the parameter's name, and only in that form); any
// other value, what a user typed or a record holds, becomes "***" ("'***'"
// when quoted) up to the next "&" or the end of the line. In a "$filter"
// the literals are masked and the member names stay; it is shown decoded.
QString MaskeerAdressen(const QString& tekst);

// An address as it may be shown, logged or written into a text: without
// the user name and password that a reverse proxy's address may carry.
QString ZonderGebruiker(const QString& adres);

void SchrijfLogregel(TLogNiveau niveau, const QString& tekst);
void LogInfo(const QString& tekst);
void LogWaarschuwing(const QString& tekst);
void LogFout(const QString& tekst);
// Nothing for nullptr; else the class name, ": " and the message, preceded
// by the context and " - " when there is one.
void LogUitzondering(const std::exception* e, const QString& context = {});
void LogUitzondering(const std::exception& e, const QString& context = {});

// Paths in the per-user folder.
QString LogBestand();         // "tolmaren-app.log"
QString VorigLogBestand();    // "tolmaren-app.1.log"
QString LogWachtrijBestand(); // "log-wachtrij.txt"

// Start-up before the main window exists, and shutdown at program end:
// stopping wakes and awaits the sender, then saves the queue.
void StartLogboek(const QStringList& argumenten = {});
void StopLogboek();

// Wakes the sender so waiting lines go out now (after a login).
void WekLogVerzender();

// One shipment of at most 200 queued lines; false when nobody is logged in
// or the server did not accept them (the lines then stay queued).
bool VerstuurLogBatch();

// Sends the recent log with a description to support. True with the
// support code in code, or false with the reason in fout; never raises.
// `onzeker` (when given) tells a failure after the log went out without an
// answer: support may have it.
bool StuurLogboekNaarSupport(const QString& omschrijving, QString& code, QString& fout, bool* onzeker = nullptr);

// The last aantal bytes of a file as UTF-8; empty when it does not exist.
QString LeesLogStaart(const QString& bestand, qint64 aantal);

void LaadLogWachtrij();
void BewaarLogWachtrij();

// The server or administration changes: lines queued for the earlier one
// are not shipped to the new one (they stay in the log file).
void LogDoelGewijzigd();

// The session the sender and the support upload read; nullptr: the
// process-wide session.
void ZetLogSessie(TClientSession* sessie);

// The live-logger switch: "codesite" after "-" or "/" on the command line,
// else TOLMAREN_CODESITE=1. When on, every line also goes to standard error.
bool LiveLoggerGevraagd(const QStringList& argumenten);

// For tests and support: the queued lines, oldest first, and how many were
// dropped from a full queue since the last notice.
QStringList LogWachtrij();
int LogWeggevallen();
