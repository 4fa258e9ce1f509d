#pragma once
// The compact, ASCII-only JSON writer for every body the client writes.
// Member order is kept as written. QJsonDocument is for reading only: it
// reorders members and writes non-ASCII as UTF-8.

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <vector>

class TJsonSchrijver {
public:
    TJsonSchrijver& BeginObject();
    TJsonSchrijver& EindObject();
    TJsonSchrijver& BeginLijst();
    TJsonSchrijver& EindLijst();
    TJsonSchrijver& Naam(QStringView naam);
    TJsonSchrijver& Tekst(QStringView tekst);
    TJsonSchrijver& Getal(qint64 waarde);
    TJsonSchrijver& Getal(double waarde);
    TJsonSchrijver& Bool(bool waarde);
    TJsonSchrijver& Null();
    // A number already written as a JSON number literal.
    TJsonSchrijver& GetalLiteraal(QStringView literaal);

    // Off (default): control characters with their short escapes ("\n");
    // on: every character below U+0020 as a \u escape.
    void ZetStuurtekensAlsU(bool aan) { FAlleenU = aan; }

    const QByteArray& Resultaat() const { return FUit; }
    QString ResultaatTekst() const { return QString::fromLatin1(FUit); }

    // Appends the quoted, escaped text.
    static void SchrijfTekst(QByteArray& uit, QStringView tekst, bool alleenU = false);
    static QString Gequoot(QStringView tekst);

private:
    void VoorWaarde();

    QByteArray FUit;
    std::vector<bool> FEerste; // per open level: nothing written yet
    bool FNaNaam = false;
    bool FAlleenU = false;
};

// Shortest text of a double that reads back the same, with a point and
// without an exponent.
QString DoubleTekst(double waarde);
