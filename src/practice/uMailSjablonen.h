#pragma once
// The four appointment mails (kinds, built-in texts, placeholders and how
// they are filled) and the dialog in which the practice replaces the texts.
// The server fills the placeholders when it sends; the client only for the
// preview.

#include <QString>
#include <QStringList>
#include <functional>
#include <utility>

class QPlainTextEdit;
class QWidget;
class TKvlVenster;

// Codes and display names of the kinds, in order.
const QStringList& AfspraakMailSoorten();
const QStringList& AfspraakMailNamen();
// The placeholder buttons, in display order.
const QStringList& AfspraakMailVelden();

struct TSjabloonWaarden {
    QString Voornaam;
    QString Achternaam;
    QString Naam;
    QString Aanhef;
    QString Datum;
    QString Tijd;
    QString EindTijd;
    QString Behandeling;
    QString Behandelaar;
    QString Locatie;
    QString Praktijk;
};

// Subject and body; any kind other than "Gewijzigd", "Geannuleerd" and
// "Herinnering" (case ignored) gives the confirmation.
std::pair<QString, QString> StandaardAfspraakMail(const QString& soort);
// Every placeholder replaced, case ignored, in the fixed order.
QString VulSjabloon(const QString& sjabloon, const TSjabloonWaarden& w);
TSjabloonWaarden VoorbeeldWaarden();
// Inserts the text at the memo's caret.
std::function<void()> InvoegProc(QPlainTextEdit* memo, const QString& tekst);

// The setting keys of one kind.
QString MailOnderwerpSleutel(const QString& soort);
QString MailTekstSleutel(const QString& soort);

// Opens the dialog over the form once its texts could be read; answers the
// dialog (null when reading failed and nothing was shown).
TKvlVenster* FmxMailTeksten(QWidget* vorm);
