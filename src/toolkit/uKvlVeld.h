#pragma once
// Input fields as the practice's data needs them: a memo's text as it is
// stored, read-only fields that look read-only, and room for a number of
// characters.

#include <QString>
#include <optional>

class QFont;
class QPlainTextEdit;

// From now on, for the whole program: an input field made read-only (a line,
// a memo, a number) shows the theme's background instead of the white of a
// field one can type in, and gets it back when it becomes editable again.
void KvlToonAlleenLezen();

// Qt's own texts (its file dialogs, standard buttons, a text field's menu,
// the calendar's tips) in Dutch, whatever the machine's language; false when
// Qt's Dutch translation is not installed.
bool KvlQtNederlands();

// What the whole program shows, set once right after the application object
// exists: read-only fields as above, Qt's own texts in Dutch, and the frames
// of memos and lists drawn whole also at a fractional scale (125 %), where
// Qt would drop an edge of them at some places.
void KvlProgrammaWeergave();

// What a memo's text is stored as. While the memo still shows the stored
// text, that text itself with its own line breaks (its ends cleaned as the
// screen asks); a text the user changed goes with CR LF line breaks, cleaned
// the same way.
enum class KvlMemoSchoon {
    Niets,
    Rand,  // blanks and line breaks off both ends
    Staart // blanks and line breaks off the end
};
QString KvlMemoTekst(const QPlainTextEdit* memo, const QString& opgeslagen, KvlMemoSchoon schoon = KvlMemoSchoon::Niets);
// The same for a text the server may leave out: an emptied memo gives none.
std::optional<QString> KvlMemoNullTekst(const QPlainTextEdit* memo, const std::optional<QString>& opgeslagen,
                                        KvlMemoSchoon schoon = KvlMemoSchoon::Rand);
// Whether the memo shows the text exactly as it was given to it.
bool KvlMemoToont(const QPlainTextEdit* memo, const QString& tekst);

// The width of this many characters of ordinary text in the letter: the
// average of its letters and digits, not a blank (which is narrow).
int KvlTekensBreedte(const QFont& letter, int tekens);
