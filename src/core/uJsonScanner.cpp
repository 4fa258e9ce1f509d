/*
 * Walks a JSON answer once with a single cursor, FP, that runs up to FEind. Callers ask for what
 * they expect next, such as a mark, a name with its colon, a scalar or a value to skip, and false
 * means it was not there or not acceptable. Names and texts without escapes come back as views
 * into the input, so those bytes must outlive them; a text with escapes is decoded into a QString.
 * Waarde picks the private reader by the first byte. MeetOmvang stands apart: it uses no scanner
 * and counts commas per open bracket to measure an answer.
 */
#include "uJsonScanner.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

namespace kvl::detail {

double TRuweWaarde::toDouble() const
{
    // Above 2^53 the conversion may round; toInteger gives the exact number.
    if (FSoort == TSoort::Geheel)
        return double(FGeheel);
    return FSoort == TSoort::Double ? FDouble : 0;
}

qint64 TRuweWaarde::toInteger() const
{
    if (FSoort == TSoort::Geheel)
        return FGeheel;
    if (FSoort != TSoort::Double)
        return 0;
    // Whole and within range (2^63 itself is not).
    if (FDouble != std::trunc(FDouble) || !(FDouble >= -9223372036854775808.0 && FDouble < 9223372036854775808.0))
        return 0;
    // The cast is defined only because the range was checked first. 1e3 gives 1000, while 2.5 has
    // already given 0.
    return qint64(FDouble);
}

QString TRuweWaarde::toString() const
{
    if (FSoort != TSoort::Tekst)
        return {};
    if (!FRuw)
        return FTekst;
    return FAscii ? QString::fromLatin1(FBytes) : QString::fromUtf8(FBytes);
}

TRuweWaarde::operator QJsonValue() const
{
    switch (FSoort) {
    case TSoort::Null: return QJsonValue(QJsonValue::Null);
    case TSoort::Bool: return QJsonValue(FBool);
    case TSoort::Geheel: return QJsonValue(FGeheel);
    case TSoort::Double: return QJsonValue(FDouble);
    case TSoort::Tekst: return QJsonValue(toString());
    default: return QJsonValue(QJsonValue::Undefined);
    }
}

namespace {

bool IsWit(char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

bool IsCijfer(char c)
{
    return c >= '0' && c <= '9';
}

int HexWaarde(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Code points taken only where every JSON reader agrees on them: no NUL,
// no surrogates, no non-characters.
bool IsGewoonTeken(char32_t c)
{
    // The last mask catches the final two code points of a plane: both U+1FFFE and U+1FFFF leave
    // 0xFFFE after it.
    return c != 0 && !(c >= 0xD800 && c <= 0xDFFF) && !(c >= 0xFDD0 && c <= 0xFDEF) && (c & 0xFFFE) != 0xFFFE &&
           c <= 0x10FFFF;
}

// One multi-byte UTF-8 sequence at p (its first byte >= 0x80), shortest
// form only; advances p past it.
bool Utf8Teken(const char*& p, const char* eind)
{
    // Where char is signed, a byte such as 0xC3 would be negative without this cast and fail the
    // range tests below.
    const auto b0 = static_cast<unsigned char>(*p);
    int volg;
    char32_t c;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        volg = 1;
        c = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        volg = 2;
        c = b0 & 0x0F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        volg = 3;
        c = b0 & 0x07;
    } else {
        return false;
    }
    if (eind - p <= volg)
        return false;
    for (int i = 1; i <= volg; ++i) {
        const auto b = static_cast<unsigned char>(p[i]);
        if ((b & 0xC0) != 0x80)
            return false;
        // Six more bits per continuation byte: 0xC3 0xA9 starts with 3 and gives (3 << 6) | 0x29 =
        // 0xE9.
        c = (c << 6) | (b & 0x3F);
    }
    // The smallest code point per number of continuation bytes. 0xE0 0x80 0x80 decodes to 0, below
    // 0x800, so it was written longer than needed.
    static constexpr char32_t kleinste[] = {0, 0x80, 0x800, 0x10000};
    if (c < kleinste[volg] || !IsGewoonTeken(c))
        return false;
    p += volg + 1;
    return true;
}

} // namespace

void TJsonScanner::Wit()
{
    while (FP < FEind && IsWit(*FP))
        ++FP;
}

bool TJsonScanner::Teken(char c)
{
    // White space is passed even when c does not follow, so after false FP may have moved, but
    // over white space only.
    Wit();
    if (FP < FEind && *FP == c) {
        ++FP;
        return true;
    }
    return false;
}

bool TJsonScanner::Einde()
{
    Wit();
    return FP == FEind;
}

// True means the closing quote was found, with or without escapes; plain carries that difference.
// FP stays put, because the callers need both ends of the text and move it themselves. A raw
// control character, bad UTF-8 or a missing quote gives false and leaves eind unset.
bool TJsonScanner::TekstBytes(const char*& eind, bool& plain, bool& ascii)
{
    plain = true;
    ascii = true;
    const char* p = FP;
    while (p < FEind) {
        const char c = *p;
        if (c == '"') {
            eind = p;
            return true;
        }
        if (c == '\\') {
            plain = false;
            // Checked when decoded; here only stepped over.
            if (++p == FEind)
                return false;
            ++p;
            continue;
        }
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20)
            return false;
        if (b < 0x80) {
            ++p;
            continue;
        }
        ascii = false;
        if (!Utf8Teken(p, FEind))
            return false;
    }
    return false;
}

bool TJsonScanner::Naam(QByteArrayView& naam)
{
    if (!Teken('"'))
        return false;
    const char* eind = nullptr;
    bool plain, ascii;
    if (!TekstBytes(eind, plain, ascii) || !plain)
        return false;
    naam = QByteArrayView(FP, eind - FP);
    FP = eind + 1;
    // FP has already passed the name when the colon turns out to be missing, so a refusal cannot
    // be undone by trying something else.
    return Teken(':');
}

bool TJsonScanner::Tekst(TRuweWaarde& uit)
{
    // FP is just past the opening quote.
    const char* eind = nullptr;
    bool plain, ascii;
    if (!TekstBytes(eind, plain, ascii))
        return false;
    uit.FSoort = TRuweWaarde::TSoort::Tekst;
    if (plain) {
        uit.FRuw = true;
        uit.FAscii = ascii;
        uit.FBytes = QByteArrayView(FP, eind - FP);
        FP = eind + 1;
        return true;
    }
    QString t;
    // An upper bound: no escape and no UTF-8 sequence gives more UTF-16 units than it has bytes.
    t.reserve(eind - FP);
    const char* p = FP;
    while (p < eind) {
        // A run between escapes is converted in one go. The cut cannot split a UTF-8 sequence,
        // since a backslash byte does not occur inside one.
        const char* stuk = p;
        while (p < eind && *p != '\\')
            ++p;
        if (p > stuk)
            t += QString::fromUtf8(stuk, p - stuk);
        if (p == eind)
            break;
        ++p; // the backslash
        switch (*p++) {
        case '"': t += u'"'; break;
        case '\\': t += u'\\'; break;
        case '/': t += u'/'; break;
        case 'b': t += u'\b'; break;
        case 'f': t += u'\f'; break;
        case 'n': t += u'\n'; break;
        case 'r': t += u'\r'; break;
        case 't': t += u'\t'; break;
        case 'u': {
            auto hex4 = [&](char32_t& w) {
                if (eind - p < 4)
                    return false;
                w = 0;
                for (int i = 0; i < 4; ++i) {
                    const int h = HexWaarde(p[i]);
                    if (h < 0)
                        return false;
                    w = (w << 4) | char32_t(h);
                }
                p += 4;
                return true;
            };
            char32_t c;
            if (!hex4(c))
                return false;
            if (c >= 0xD800 && c <= 0xDBFF) {
                char32_t laag;
                if (eind - p < 2 || p[0] != '\\' || p[1] != 'u')
                    return false;
                p += 2;
                if (!hex4(laag) || laag < 0xDC00 || laag > 0xDFFF)
                    return false;
                c = 0x10000 + ((c - 0xD800) << 10) + (laag - 0xDC00);
            }
            if (!IsGewoonTeken(c))
                return false;
            t += QStringView(QChar::fromUcs4(c));
            break;
        }
        default: return false;
        }
    }
    // If uit held a plain text before, FRuw must be reset, or Utf8() would still hand out the
    // former FBytes.
    uit.FRuw = false;
    uit.FTekst = std::move(t);
    FP = eind + 1;
    return true;
}

// Checks JSON's number grammar by hand and then has from_chars convert exactly the span found;
// from_chars alone would also take 007. A whole number that fits 64 bits stays exact, the rest
// becomes a double.
bool TJsonScanner::Getal(TRuweWaarde& uit)
{
    const char* begin = FP;
    const char* p = FP;
    if (p < FEind && *p == '-')
        ++p;
    if (p == FEind)
        return false;
    if (*p == '0') {
        ++p;
    } else if (*p >= '1' && *p <= '9') {
        while (p < FEind && IsCijfer(*p))
            ++p;
    } else {
        return false;
    }
    bool geheel = true;
    if (p < FEind && *p == '.') {
        geheel = false;
        ++p;
        if (p == FEind || !IsCijfer(*p))
            return false;
        while (p < FEind && IsCijfer(*p))
            ++p;
    }
    if (p < FEind && (*p == 'e' || *p == 'E')) {
        geheel = false;
        ++p;
        if (p < FEind && (*p == '-' || *p == '+'))
            ++p;
        if (p == FEind || !IsCijfer(*p))
            return false;
        while (p < FEind && IsCijfer(*p))
            ++p;
    }
    // A number must be followed by something (as Qt's parser asks).
    if (p == FEind)
        return false;
    if (geheel) {
        qint64 w = 0;
        const auto [eind, fout] = std::from_chars(begin, p, w);
        if (fout == std::errc() && eind == p) {
            uit.FSoort = TRuweWaarde::TSoort::Geheel;
            uit.FGeheel = w;
            FP = p;
            return true;
        }
        // Beyond 64 bits: a double, as Qt reads it.
    }
    double d = 0;
    const auto [eind, fout] = std::from_chars(begin, p, d);
    if (fout != std::errc() || eind != p || !std::isfinite(d))
        return false;
    uit.FSoort = TRuweWaarde::TSoort::Double;
    // Qt's parser reads -0 as 0; a percentage must not show as "-0".
    uit.FDouble = d == 0 ? 0.0 : d;
    FP = p;
    return true;
}

// FP moves only after a full match. What follows the word is not looked at: "nullx" passes here
// and leaves the x to the caller's next step.
bool TJsonScanner::Woord(const char* woord)
{
    const char* p = FP;
    for (; *woord; ++woord, ++p)
        if (p == FEind || *p != *woord)
            return false;
    FP = p;
    return true;
}

bool TJsonScanner::Waarde(TRuweWaarde& uit)
{
    Wit();
    if (FP == FEind)
        return false;
    switch (*FP) {
    case '"':
        ++FP;
        return Tekst(uit);
    case 't':
        uit.FSoort = TRuweWaarde::TSoort::Bool;
        uit.FBool = true;
        return Woord("true");
    case 'f':
        uit.FSoort = TRuweWaarde::TSoort::Bool;
        uit.FBool = false;
        return Woord("false");
    case 'n':
        uit.FSoort = TRuweWaarde::TSoort::Null;
        return Woord("null");
    default:
        // An opening bracket lands here too and fails on its first byte in Getal, which is how
        // objects and arrays are refused.
        return Getal(uit);
    }
}

// Recurses into containers and reads scalars through Waarde, so a skipped value meets the same
// strict rules as one that is used. Names go through Tekst instead of Naam, so an escaped name is
// accepted here.
bool TJsonScanner::SlaOver(int diepte)
{
    Wit();
    if (FP == FEind)
        return false;
    if (*FP == '{' || *FP == '[') {
        const bool object = *FP == '{';
        const char sluit = object ? '}' : ']';
        // Sixty-four nested brackets pass, at depths 0 to 63. The limit bounds the recursion and
        // with it the use of the stack.
        if (diepte >= 64)
            return false;
        ++FP;
        // Only an empty container may close here. After a comma the loop demands another entry, so
        // [1,] is refused.
        if (Teken(sluit))
            return true;
        for (;;) {
            if (object) {
                TRuweWaarde naam;
                if (!Teken('"') || !Tekst(naam) || !Teken(':'))
                    return false;
            }
            if (!SlaOver(diepte + 1))
                return false;
            if (Teken(','))
                continue;
            return Teken(sluit);
        }
    }
    TRuweWaarde w;
    return Waarde(w);
}

TOmvang MeetOmvang(QByteArrayView json, qsizetype maxRijen, qsizetype maxPerDeel)
{
    struct TDeel {
        bool Lijst;
        bool Inhoud = false; // something after the opening bracket
        qsizetype Scheidingen = 0;
    };
    std::vector<TDeel> stapel;
    const char* p = json.data();
    const char* const eind = p + json.size();
    bool inTekst = false;
    // The list of rows: a top-level array, or an array right in the top-level object.
    const auto isRijen = [&] {
        // In {"a":[1,2]} the inner list counts, being second on the stack above an object. A list
        // inside a row lies deeper and falls under maxPerDeel alone.
        return stapel.back().Lijst && (stapel.size() == 1 || (stapel.size() == 2 && !stapel[0].Lijst));
    };
    for (; p < eind; ++p) {
        const char c = *p;
        if (inTekst) {
            if (c == '\\')
                ++p;
            else if (c == '"')
                inTekst = false;
            continue;
        }
        switch (c) {
        case ' ':
        case '\t':
        case '\r':
        case '\n':
            continue;
        case ',':
            if (!stapel.empty()) {
                // One separator more: one entry more after it.
                const qsizetype aantal = ++stapel.back().Scheidingen + 1;
                if (aantal > maxPerDeel)
                    return TOmvang::TeGrootDeel;
                if (aantal > maxRijen && isRijen())
                    return TOmvang::TeVeelRijen;
            }
            continue;
        case '}':
        case ']':
            if (stapel.empty())
                return TOmvang::Binnen; // no JSON: its reader says so
            // A single entry brings no comma, so with maxRijen at 0 it is noticed only when its
            // list closes.
            if (stapel.back().Inhoud && 1 > maxRijen && isRijen())
                return TOmvang::TeVeelRijen;
            stapel.pop_back();
            continue;
        default:
            break;
        }
        // An opening bracket passes here before its own level is pushed, so it marks its parent as
        // filled and not itself.
        if (!stapel.empty())
            stapel.back().Inhoud = true;
        if (c == '"')
            inTekst = true;
        else if (c == '{' || c == '[') {
            // Deeper than any reader takes (Qt's stops at 1024): refused there.
            if (stapel.size() >= 1100)
                return TOmvang::Binnen;
            stapel.push_back({c == '['});
        }
    }
    return TOmvang::Binnen;
}

} // namespace kvl::detail
