#pragma once
// Help texts for captions: the built-in table, the "helpteksten.txt" override
// files and the lookup that prefers a text written for the current screen.
//
// A help key is a bare caption key ("opslaan") or a class name, "|" and a
// caption key ("TFrmKlant|opslaan"). All calls belong on the UI thread.

#include "uHelpSleutel.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

// The caption as the balloon's first line: tags and accelerator marks gone,
// line breaks turned into blanks, one trailing ":" removed; capitals kept.
QString HelpTitel(const QString& bijschrift);

// Merges one override file into the dictionary (add-or-set). A missing or
// unreadable file and malformed lines are skipped without a message.
void LeesHelpBestand(const QString& pad);
// The same for the bytes of such a file (UTF-8, an optional BOM).
void LeesHelpTekst(const QByteArray& bytes);

// Builds the dictionary on the first call: built-in table, then
// "helpteksten.txt" beside the program, then the one in the per-user folder.
void LaadTeksten();

// The help text for a caption on a screen with the given class list, tried in
// list order before the bare key; empty when there is none.
QString ZoekHelpTekst(const QStringList& klassen, const QString& bijschrift);

// HelpTitel, a line feed and the help text; empty when there is no help text.
QString HelpBallonTekst(const QStringList& klassen, const QString& bijschrift);

// The built-in table, one pair at a time, in table order.
using THelpToevoegen = std::function<void(const QString& sleutel, const QString& tekst)>;
void VulHelpTeksten(const THelpToevoegen& voegToe);

// For tests only: forget the dictionary, so the next lookup loads it afresh.
void HelpTekstenVergeten();
// For tests only: whether the dictionary has been built.
bool HelpTekstenGeladen();
