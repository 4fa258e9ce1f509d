#pragma once
// The application log: one line per entry in "tolmaren-app.log" in the
// per-user folder: time "yyyy-mm-dd hh:nn:ss.zzz", "|", level, "|", text.

#include <QString>
#include <exception>

enum class TLogNiveau { Debug = 0, Info = 1, Waarschuwing = 2, Fout = 3 };

QString LogNiveauNaam(TLogNiveau niveau);
// CR LF and LF become " / ", a lone CR a blank, "|" becomes "/".
QString SchoonLogTekst(const QString& tekst);

void SchrijfLogregel(TLogNiveau niveau, const QString& tekst);
void LogInfo(const QString& tekst);
void LogWaarschuwing(const QString& tekst);
void LogFout(const QString& tekst);
// Nothing for nullptr; else the class name, ": " and the message, preceded
// by the context and " - " when there is one.
void LogUitzondering(const std::exception* e, const QString& context = {});
void LogUitzondering(const std::exception& e, const QString& context = {});

// Path of the log file.
QString LogBestand();
