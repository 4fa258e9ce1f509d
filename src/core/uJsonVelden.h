#pragma once
// JSON form of the value kinds shared by entities, transfer records and
// contract parameters, and the member list that drives a record's codec.
//
//   struct TVoorbeeld {
//       KVL_VELDEN(TVoorbeeld,
//           (Id, int),
//           (Naam, QString),
//           (Bedrag, Currency))
//   };
//
// declares the members in this order and gives the record its JSON reading
// and writing. Members are (Name, Type); the type comes last so that it may
// hold commas.

#include "uCurrency.h"
#include "uJsonSchrijver.h"
#include "uKvlMacro.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QTime>
#include <concepts>
#include <optional>
#include <tuple>
#include <vector>

namespace kvl {

template <class K, class T>
struct TVeld {
    const char16_t* Naam;
    T K::*Lid;
    using Type = T;
};

template <class K, class T>
constexpr TVeld<K, T> Veld(const char16_t* naam, T K::*lid)
{
    return {naam, lid};
}

template <class T>
concept HeeftVelden = requires { T::KvlVelden(); };

// Soort<T>: Schrijf(writer, value) and Lees(json, value&).
template <class T>
struct Soort;

// Date and time texts as the server reads them (ISO 8601, milliseconds).
QString DatumJson(const QDate& d);
QString DatumTijdJson(const QDateTime& dt);
QDate LeesDatum(const QString& tekst);
QDateTime LeesDatumTijd(const QString& tekst);

template <>
struct Soort<bool> {
    static void Schrijf(TJsonSchrijver& s, bool v) { s.Bool(v); }
    static void Lees(const QJsonValue& j, bool& v) { v = j.isString() ? j.toString() == u"true" : j.toBool(); }
};

template <std::integral T>
    requires(!std::same_as<T, bool>)
struct Soort<T> {
    static void Schrijf(TJsonSchrijver& s, T v) { s.Getal(qint64(v)); }
    static void Lees(const QJsonValue& j, T& v)
    {
        if (j.isString())
            v = T(j.toString().toLongLong());
        else
            v = T(j.toInteger());
    }
};

template <>
struct Soort<double> {
    static void Schrijf(TJsonSchrijver& s, double v) { s.Getal(v); }
    static void Lees(const QJsonValue& j, double& v) { v = j.isString() ? j.toString().toDouble() : j.toDouble(); }
};

template <>
struct Soort<Currency> {
    static void Schrijf(TJsonSchrijver& s, Currency v) { s.GetalLiteraal(v.NaarTekst()); }
    static void Lees(const QJsonValue& j, Currency& v)
    {
        if (j.isString())
            v = Currency::VanTekst(j.toString()).value_or(Currency());
        else
            v = Currency::VanDouble(j.toDouble());
    }
};

template <>
struct Soort<QString> {
    static void Schrijf(TJsonSchrijver& s, const QString& v) { s.Tekst(v); }
    static void Lees(const QJsonValue& j, QString& v) { v = j.isString() ? j.toString() : QString(); }
};

template <>
struct Soort<QDate> {
    static void Schrijf(TJsonSchrijver& s, const QDate& v)
    {
        if (v.isValid())
            s.Tekst(DatumJson(v));
        else
            s.Null();
    }
    static void Lees(const QJsonValue& j, QDate& v) { v = LeesDatum(j.toString()); }
};

template <>
struct Soort<QDateTime> {
    static void Schrijf(TJsonSchrijver& s, const QDateTime& v)
    {
        if (v.isValid())
            s.Tekst(DatumTijdJson(v));
        else
            s.Null();
    }
    static void Lees(const QJsonValue& j, QDateTime& v) { v = LeesDatumTijd(j.toString()); }
};

template <class T>
struct Soort<std::optional<T>> {
    static void Schrijf(TJsonSchrijver& s, const std::optional<T>& v)
    {
        if (v)
            Soort<T>::Schrijf(s, *v);
        else
            s.Null();
    }
    static void Lees(const QJsonValue& j, std::optional<T>& v)
    {
        if (j.isNull() || j.isUndefined()) {
            v.reset();
            return;
        }
        v.emplace();
        Soort<T>::Lees(j, *v);
    }
};

template <class T>
struct Soort<std::vector<T>> {
    static void Schrijf(TJsonSchrijver& s, const std::vector<T>& v)
    {
        s.BeginLijst();
        for (const T& e : v)
            Soort<T>::Schrijf(s, e);
        s.EindLijst();
    }
    static void Lees(const QJsonValue& j, std::vector<T>& v)
    {
        const QJsonArray a = j.toArray();
        v.clear();
        v.resize(size_t(a.size()));
        for (qsizetype i = 0; i < a.size(); ++i)
            Soort<T>::Lees(a.at(i), v[size_t(i)]);
    }
};

template <HeeftVelden T>
struct Soort<T> {
    static void Schrijf(TJsonSchrijver& s, const T& v)
    {
        s.BeginObject();
        std::apply([&](const auto&... veld) {
            ((s.Naam(veld.Naam), Soort<typename std::decay_t<decltype(veld)>::Type>::Schrijf(s, v.*(veld.Lid))), ...);
        }, T::KvlVelden());
        s.EindObject();
    }
    static void Lees(const QJsonValue& j, T& v)
    {
        const QJsonObject o = j.toObject();
        std::apply([&](const auto&... veld) {
            (LeesVeld(o, veld, v), ...);
        }, T::KvlVelden());
    }

private:
    template <class V>
    static void LeesVeld(const QJsonObject& o, const V& veld, T& v)
    {
        const auto it = o.constFind(QStringView(veld.Naam));
        if (it != o.constEnd())
            Soort<typename V::Type>::Lees(*it, v.*(veld.Lid));
    }
};

// True for what travels as a JSON object: records and entities.
template <class T>
inline constexpr bool IsObject = HeeftVelden<T>;

template <class T>
QByteArray NaarJson(const T& waarde)
{
    TJsonSchrijver s;
    Soort<T>::Schrijf(s, waarde);
    return s.Resultaat();
}

template <class T>
void LeesJson(const QJsonValue& j, T& waarde)
{
    Soort<T>::Lees(j, waarde);
}

} // namespace kvl

#define KVL_VELD_DECL(p) KVL_VELD_DECL_I p
#define KVL_VELD_DECL_I(Naam, ...) __VA_ARGS__ Naam{};
#define KVL_VELD_BESCHR(p) KVL_VELD_BESCHR_I p
#define KVL_VELD_BESCHR_I(Naam, ...) ::kvl::Veld(u"" #Naam, &KvlZelf::Naam)

#define KVL_VELDEN(Klasse, ...)                                                            \
    KVL_VOOR_ELK(KVL_VELD_DECL, __VA_ARGS__)                                               \
    using KvlZelf = Klasse;                                                                \
    static constexpr auto KvlVelden()                                                      \
    {                                                                                      \
        return std::make_tuple(KVL_VOOR_ELK_KOMMA(KVL_VELD_BESCHR, __VA_ARGS__));          \
    }
