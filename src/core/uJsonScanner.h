#pragma once
// Reading a JSON answer straight from its UTF-8 bytes, for the entity lists:
// no document tree is built and no text is made for a member name. The
// scanner is strict: whatever it does not take exactly as Qt's JSON parser
// reads it (escaped names, deep nesting, odd numbers, invalid UTF-8, ...)
// it refuses, and the caller reads the answer through QJsonDocument instead.

#include <QByteArrayView>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

namespace kvl::detail {

// One scalar value of the answer, with the reading side of QJsonValue's
// interface, so that the member readers take it as they take Qt's value.
class TRuweWaarde {
public:
    enum class TSoort : unsigned char { Afwezig, Null, Bool, Geheel, Double, Tekst };

    bool Aanwezig() const { return FSoort != TSoort::Afwezig; }
    bool isUndefined() const { return FSoort == TSoort::Afwezig; }
    bool isNull() const { return FSoort == TSoort::Null; }
    bool isBool() const { return FSoort == TSoort::Bool; }
    bool isDouble() const { return FSoort == TSoort::Geheel || FSoort == TSoort::Double; }
    bool isString() const { return FSoort == TSoort::Tekst; }
    // Containers never reach a member reader: the scanner refuses them.
    bool isObject() const { return false; }
    bool isArray() const { return false; }
    QJsonObject toObject() const { return {}; }
    QJsonArray toArray() const { return {}; }

    bool toBool() const { return FSoort == TSoort::Bool && FBool; }
    double toDouble() const;
    // As QJsonValue::toInteger: a whole number that fits, else 0.
    qint64 toInteger() const;
    QString toString() const;
    // The text's UTF-8 bytes as they stood (no escapes); null when the text
    // had escapes or the value is no text.
    QByteArrayView Utf8() const { return FRuw ? FBytes : QByteArrayView(); }
    bool IsRuweTekst() const { return FSoort == TSoort::Tekst && FRuw; }

    operator QJsonValue() const;

private:
    friend class TJsonScanner;
    TSoort FSoort = TSoort::Afwezig;
    bool FBool = false;
    bool FRuw = false;   // FBytes holds the text
    bool FAscii = false; // ... and it is plain ASCII
    qint64 FGeheel = 0;
    double FDouble = 0;
    QByteArrayView FBytes;
    QString FTekst; // a text with escapes, decoded
};

class TJsonScanner {
public:
    explicit TJsonScanner(QByteArrayView json) : FP(json.data()), FEind(json.data() + json.size()) {}

    // Takes `c` when it comes next (after white space).
    bool Teken(char c);
    // A member name and its colon. Names with escapes are refused.
    bool Naam(QByteArrayView& naam);
    // A scalar value; an object or array is refused.
    bool Waarde(TRuweWaarde& uit);
    // Any value, checked as well as scanned.
    bool SlaOver(int diepte = 0);
    // Nothing but white space left.
    bool Einde();

private:
    void Wit();
    bool Tekst(TRuweWaarde& uit);
    bool Getal(TRuweWaarde& uit);
    bool Woord(const char* woord);
    // The bytes of a text up to its closing quote: true when plain (no
    // escapes); `ascii` tells whether every byte is below 0x80.
    bool TekstBytes(const char*& eind, bool& plain, bool& ascii);

    const char* FP;
    const char* FEind;
};

// What makes an answer too big to read into records: its list (the array
// of the top-level object's members, or a top-level array) holding more
// than `maxRijen` entries, or any array or object more than `maxPerDeel`.
// Counted on the bytes alone, without building anything, and stopped at the
// first excess; an answer that is no valid JSON is left to its reader.
enum class TOmvang { Binnen, TeVeelRijen, TeGrootDeel };
TOmvang MeetOmvang(QByteArrayView json, qsizetype maxRijen, qsizetype maxPerDeel);

} // namespace kvl::detail
