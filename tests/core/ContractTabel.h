#pragma once
// The table that every contract test row fills: per method its route, verb,
// the parameter names the server reads (query pairs or body members, in
// order), one call with sample values and a canned answer in which every
// member of every record has a value. A member still empty after reading
// points at a misspelt or mistyped member; a misspelt route or method gets
// the fake server's 404.

#include "uXDataClient.h"

#include <gtest/gtest.h>

#include <functional>
#include <type_traits>
#include <vector>

struct TContractGeval {
    const char16_t* Route;
    const char16_t* Methode;
    const char16_t* Verb;
    std::vector<const char16_t*> Parameters;
    // Makes the call and checks the answer; gives what was wrong, or "".
    std::function<QString(TXDataClient&)> Roep;
    QByteArray Antwoord; // empty: the server answers 204
};

void PrintTo(const TContractGeval& g, std::ostream* os);
std::string ContractNaam(const ::testing::TestParamInfo<TContractGeval>& info);

class Contract : public ::testing::TestWithParam<TContractGeval> {};

// {"value":[item]} and {"value":json}.
QByteArray Lijst(const char* item);
QByteArray Waarde(const char* json);

// The top-level member names of a JSON object text, in the order sent.
QStringList LedenInVolgorde(const QByteArray& json);

// ---- sample arguments ----

template <class T>
T P()
{
    if constexpr (std::is_same_v<T, QString>)
        return QStringLiteral("tekst");
    else if constexpr (std::is_same_v<T, bool>)
        return true;
    else if constexpr (std::is_same_v<T, QDateTime>)
        return QDateTime(QDate(2026, 3, 6), QTime(9, 30));
    else if constexpr (std::is_same_v<T, Currency>)
        return Currency::VanEenheden(199500);
    else if constexpr (std::is_arithmetic_v<T>)
        return T(3);
    else if constexpr (kvl::IsObject<T>)
        return T{};
    else
        return T(1); // a list of one default item
}

// ---- reading back ----

// The name of the first member left empty, "" when every member is filled;
// the items of child lists are checked too.
template <class T>
QString LeegLid(const T& waarde);

namespace detail {

template <class T>
bool IsLeeg(const T& v)
{
    if constexpr (std::is_same_v<T, QString>)
        return v.isEmpty();
    else if constexpr (std::is_same_v<T, QDateTime>)
        return !v.isValid();
    else if constexpr (std::is_same_v<T, Currency>)
        return v == Currency();
    else
        return v == T{};
}

template <class T>
QString LeegVeld(const QString& naam, const T& v)
{
    if constexpr (kvl::IsObject<T>) {
        const QString sub = LeegLid(v);
        return sub.isEmpty() ? QString() : naam + u'.' + sub;
    } else if constexpr (requires { v.size(); typename T::value_type; } && !std::is_same_v<T, QString>) {
        if (v.empty())
            return naam + QStringLiteral(" (lege lijst)");
        for (const auto& e : v)
            if (const QString sub = LeegVeld(naam + QStringLiteral("[]"), e); !sub.isEmpty())
                return sub;
        return {};
    } else {
        return IsLeeg(v) ? naam : QString();
    }
}

} // namespace detail

template <class T>
QString LeegLid(const T& waarde)
{
    QString uit;
    kvl::Pas([&](const auto&... veld) {
        ((uit.isEmpty() ? void(uit = detail::LeegVeld(QString::fromUtf16(veld.Naam), waarde.*(veld.Lid))) : void()),
         ...);
    }, T::KvlVelden());
    return uit;
}

template <class T>
QString Controleer(const std::optional<T>& r)
{
    if (!r)
        return QStringLiteral("geen object");
    const QString leeg = LeegLid(*r);
    return leeg.isEmpty() ? QString() : QStringLiteral("leeg lid ") + leeg;
}

template <class T>
QString Controleer(const std::vector<T>& r)
{
    if constexpr (requires { T::EntiteitSet; }) {
        // Entities are read by their own model; here only that they arrive.
        if (r.size() != 1 || r.front().Id != 7)
            return QStringLiteral("entiteit niet gelezen");
        return {};
    } else {
        return detail::LeegVeld(QStringLiteral("value"), r);
    }
}

// Scalars come back as the answers of Waarde give them.
QString Controleer(const QString& r);
QString Controleer(bool r);
QString Controleer(int r);
QString Controleer(qint64 r);
QString Controleer(double r);
QString Controleer(const Currency& r);
