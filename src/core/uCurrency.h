#pragma once
// Money: fixed point with four decimals, a 64-bit count of 1/10000.
// Never a double: amounts add up exactly.

#include <QString>
#include <QStringView>
#include <compare>
#include <cstdint>
#include <optional>

class Currency {
public:
    static constexpr qint64 Schaal = 10000;

    constexpr Currency() = default;
    static constexpr Currency VanEenheden(qint64 eenheden)
    {
        Currency c;
        c.FEenheden = eenheden;
        return c;
    }
    static constexpr Currency VanHeel(qint64 euro) { return VanEenheden(euro * Schaal); }
    // Nearest 1/10000, ties to even (the product of a double and an amount).
    static Currency VanDouble(double waarde);
    // Plain text with a point as decimal separator ("12.5", "-0.0001", "3").
    static std::optional<Currency> VanTekst(QStringView tekst);

    constexpr qint64 Eenheden() const { return FEenheden; }
    double NaarDouble() const { return double(FEenheden) / double(Schaal); }
    // Shortest plain text with a point: "12.5", "3", "-0.0001".
    QString NaarTekst() const;

    // Whole cents, halves away from zero as a format pattern rounds: the
    // magnitude, and a sign only when the amount does not round to zero.
    struct TCenten {
        quint64 Aantal = 0;
        bool Negatief = false;
    };
    TCenten Centen() const;
    // Cents written "1234,56" with the given decimal separator, and with
    // groep between the thousands when given ("1.234,56"); no sign.
    static QString CentenTekst(quint64 centen, QStringView decimaal, QStringView groep = {});

    constexpr Currency operator-() const { return VanEenheden(-FEenheden); }
    constexpr Currency operator+(Currency b) const { return VanEenheden(FEenheden + b.FEenheden); }
    constexpr Currency operator-(Currency b) const { return VanEenheden(FEenheden - b.FEenheden); }
    constexpr Currency operator*(qint64 n) const { return VanEenheden(FEenheden * n); }
    constexpr Currency& operator+=(Currency b) { FEenheden += b.FEenheden; return *this; }
    constexpr Currency& operator-=(Currency b) { FEenheden -= b.FEenheden; return *this; }
    constexpr auto operator<=>(const Currency&) const = default;

private:
    qint64 FEenheden = 0;
};
