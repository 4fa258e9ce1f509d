#include "uJsonSchrijver.h"

#include <QLocale>
#include <cmath>

namespace {
constexpr char Hex[] = "0123456789ABCDEF";
}

void TJsonSchrijver::SchrijfTekst(QByteArray& uit, QStringView tekst, bool alleenU)
{
    uit.reserve(uit.size() + tekst.size() + 2);
    uit.append('"');
    // UTF-16 code units: a character outside the BMP is its surrogate pair.
    for (QChar qc : tekst) {
        const char16_t c = qc.unicode();
        switch (alleenU && c < 32 ? char16_t(0xFFFF) : c) {
        case u'"': uit.append("\\\"", 2); break;
        case u'\\': uit.append("\\\\", 2); break;
        case 8: uit.append("\\b", 2); break;
        case 9: uit.append("\\t", 2); break;
        case 10: uit.append("\\n", 2); break;
        case 12: uit.append("\\f", 2); break;
        case 13: uit.append("\\r", 2); break;
        default:
            if (c < 32 || c > 127) {
                const char esc[6] = {'\\', 'u', Hex[(c >> 12) & 15], Hex[(c >> 8) & 15],
                                     Hex[(c >> 4) & 15], Hex[c & 15]};
                uit.append(esc, 6);
            } else {
                uit.append(char(c));
            }
        }
    }
    uit.append('"');
}

QString TJsonSchrijver::Gequoot(QStringView tekst)
{
    QByteArray b;
    SchrijfTekst(b, tekst);
    return QString::fromLatin1(b);
}

void TJsonSchrijver::VoorWaarde()
{
    // The value right after a name belongs to that name: no comma, and the level's flag stays as
    // Naam left it.
    if (FNaNaam) {
        FNaNaam = false;
        return;
    }
    if (!FEerste.empty()) {
        if (!FEerste.back())
            FUit.append(',');
        FEerste.back() = false;
    }
}

TJsonSchrijver& TJsonSchrijver::BeginObject()
{
    VoorWaarde();
    FUit.append('{');
    FEerste.push_back(true);
    return *this;
}

TJsonSchrijver& TJsonSchrijver::EindObject()
{
    FUit.append('}');
    // A level must be open here, since pop_back on an empty vector is undefined.
    FEerste.pop_back();
    return *this;
}

TJsonSchrijver& TJsonSchrijver::BeginLijst()
{
    VoorWaarde();
    FUit.append('[');
    FEerste.push_back(true);
    return *this;
}

TJsonSchrijver& TJsonSchrijver::EindLijst()
{
    FUit.append(']');
    FEerste.pop_back();
    return *this;
}

TJsonSchrijver& TJsonSchrijver::Naam(QStringView naam)
{
    VoorWaarde();
    SchrijfTekst(FUit, naam, FAlleenU);
    FUit.append(':');
    FNaNaam = true;
    return *this;
}

TJsonSchrijver& TJsonSchrijver::Tekst(QStringView tekst)
{
    VoorWaarde();
    SchrijfTekst(FUit, tekst, FAlleenU);
    return *this;
}

TJsonSchrijver& TJsonSchrijver::Getal(qint64 waarde)
{
    VoorWaarde();
    FUit.append(QByteArray::number(waarde));
    return *this;
}

TJsonSchrijver& TJsonSchrijver::Getal(double waarde)
{
    VoorWaarde();
    // JSON has no NaN or infinity.
    if (!std::isfinite(waarde))
        FUit.append("null", 4);
    else
        FUit.append(DoubleTekst(waarde).toLatin1());
    return *this;
}

TJsonSchrijver& TJsonSchrijver::GetalLiteraal(QStringView literaal)
{
    VoorWaarde();
    FUit.append(literaal.toLatin1());
    return *this;
}

TJsonSchrijver& TJsonSchrijver::Bool(bool waarde)
{
    VoorWaarde();
    if (waarde)
        FUit.append("true", 4);
    else
        FUit.append("false", 5);
    return *this;
}

TJsonSchrijver& TJsonSchrijver::Null()
{
    VoorWaarde();
    FUit.append("null", 4);
    return *this;
}

QString DoubleTekst(double waarde)
{
    // Minus zero equals 0 too, so it is written without a sign.
    if (waarde == 0)
        return QStringLiteral("0");
    // Plain decimals, never an exponent ("1000000", not "1e+06").
    return QString::number(waarde, 'f', QLocale::FloatingPointShortest);
}
