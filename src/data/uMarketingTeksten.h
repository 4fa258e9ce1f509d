#pragma once
// The vocabulary of the automatic messages: the five kinds with their one
// setting, the message codes a client can switch off, the placeholders of
// message texts and the built-in texts. The server fills in the
// placeholders when it sends a message.

#include <QString>
#include <array>

// One automatic-message kind and the range of its number.
struct TMktSoort {
    QString Code;
    QString Titel;
    QString Uitleg;     // the explanation shown with the switch
    QString ParamLabel; // the unit text behind the number
    int ParamStd = 0;
    int ParamMin = 0;
    int ParamMax = 0;
};

// "bezoek", "verloren", "jarig", "product", "review", in this order.
extern const std::array<TMktSoort, 5> MktSoorten;

// The kinds of message a client can switch off (kept in TKlant.BerichtenUit).
extern const std::array<QString, 7> BerichtSoortCodes;
extern const std::array<QString, 7> BerichtSoortNamen;

// The placeholders offered for subjects and bodies.
extern const std::array<QString, 11> MktVelden;

// Index 0..4 in MktSoorten (code trimmed, case ignored), or -1.
int MktSoortIndex(const QString& code);
// The display name of any message-kind code, as the message log shows it.
QString MailSoortNaam(const QString& code);
// The built-in subject and body (lines joined by CR LF) of a kind; an unknown
// code gives the general newsletter text.
void StandaardMailTekst(const QString& code, QString& onderwerp, QString& tekst);
// Whether the code occurs in a list split at ",", ";" and blanks.
bool TagInLijst(const QString& lijst, const QString& code);
// The list without the code, its other items trimmed and in lower case joined
// by ","; with aan the code is appended once, at the end.
QString ZetTagInLijst(const QString& lijst, const QString& code, bool aan);
