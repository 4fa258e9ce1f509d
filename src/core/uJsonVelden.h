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
//
// Kinds of the entity model beside the plain ones:
// - enumerations declared with KVL_ENUM: on the wire the value's name;
// - TBlob: Base64 text when included, else "Name@xdata.proxy" (raw bytes
//   fetched on first read); only a loaded blob is written;
// - TVerwijzing<T>: the included object, or "Name@xdata.ref" (fetched on
//   first read); always written as "Name@xdata.ref": "Set(id)" or null;
// - TEigenLijst<T, &T::Terug>: owned list, array when included, else
//   "Name@xdata.proxy" ({"value": [...]} fetched on first read); only a
//   loaded list is written, each item's back reference pointing to the
//   owner (left out while the owner has Id 0).
// Reading keeps the entity client and the "$id" objects of the answer in a
// thread-local context (detail::TAntwoordBereik, set by TXDataClient); a
// {"$ref": n} stands for the earlier object n. Other annotations are ignored.

#include "uCurrency.h"
#include "uFout.h"
#include "uJsonSchrijver.h"
#include "uJsonScanner.h"
#include "uKvlMacro.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QTime>
#include <array>
#include <concepts>
#include <memory>
#include <optional>
#include <tuple>
#include <type_traits>
#include <limits>
#include <vector>

class TXDataClient;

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

// A record's member list: a flat row of its fields, cheap to build and to
// index at compile time (a std::tuple of fifty members costs every file
// that includes the entities seconds). HaalVeld<I>(rij) is member I, and
// Pas(f, rij) calls f with all of them.
template <size_t I, class V>
struct TVeldBlad {
    V Veld;
};
template <class Plaatsen, class... V>
struct TVeldRij;
template <size_t... I, class... V>
struct TVeldRij<std::index_sequence<I...>, V...> : TVeldBlad<I, V>... {
    static constexpr size_t Aantal = sizeof...(V);
};
template <class... V>
using TVelden = TVeldRij<std::index_sequence_for<V...>, V...>;

template <class... V>
constexpr TVelden<V...> MaakVelden(V... velden)
{
    return {{velden}...};
}

template <size_t I, class V>
constexpr const V& HaalVeld(const TVeldBlad<I, V>& blad)
{
    return blad.Veld;
}

template <class F, size_t... I, class... V>
constexpr decltype(auto) Pas(F&& f, const TVeldRij<std::index_sequence<I...>, V...>& rij)
{
    return f(static_cast<const TVeldBlad<I, V>&>(rij).Veld...);
}

template <class T>
concept HeeftVelden = requires { T::KvlVelden(); };

template <class E>
struct TEnumNamen;

template <class E>
concept IsKvlEnum = std::is_enum_v<E> && requires { TEnumNamen<E>::Namen; };

// The kind of a type whose codec is not its own specialization: a number,
// a record with members, an enumeration (TEigen: its own, or none). A
// partial specialization per kind, on this tag rather than on a constraint:
// GCC gives every constrained partial specialization of one template after
// the first internal linkage, and each file would keep a copy of every
// record's codec of its own.
struct TEigen;
struct TGetal;
struct TRecord;
struct TOpsomming;
template <class T>
using TVormVan = std::conditional_t<
    std::integral<T> && !std::same_as<T, bool>, TGetal,
    std::conditional_t<HeeftVelden<T>, TRecord, std::conditional_t<IsKvlEnum<T>, TOpsomming, TEigen>>>;

// Soort<T>: Schrijf(writer, value) and Lees(json, value&).
template <class T, class Vorm = TVormVan<T>>
struct Soort;

// Date and time texts as the server reads them (ISO 8601, milliseconds).
QString DatumJson(const QDate& d);
QString DatumTijdJson(const QDateTime& dt);
QDate LeesDatum(const QString& tekst);
QDateTime LeesDatumTijd(const QString& tekst);

// ---- reading and writing context ----
namespace detail {

// A record's member names, sorted, for reading an object in one pass over
// its members: the plain name, and for what may travel as an annotation
// ("Name@xdata.ref", "Name@xdata.proxy") that name as well.
struct TLidSleutel {
    QStringView Naam;
    int Veld;
    bool Annotatie;
};

class TLidTabel {
public:
    void Voeg(const char16_t* naam, int veld, const char16_t* annotatie);
    void Sorteer();
    // The entry of `sleutel`, or null. `cursor` is where the previous member
    // was found: the members of an object arrive sorted, so the next one is
    // nearly always the next entry.
    const TLidSleutel* Zoek(const QString& sleutel, qsizetype& cursor) const;

private:
    std::vector<TLidSleutel> FSleutels;
    std::vector<std::unique_ptr<QString>> FOpslag; // the annotated names
};

// The same names as UTF-8 bytes, for reading an answer straight from its
// bytes: kept in the record's order (the order the server writes), with a
// sorted index for members that arrive out of it.
struct TBytesSleutel {
    QByteArray Naam;
    int Veld;
    bool Annotatie;
};

class TBytesTabel {
public:
    void Voeg(const char16_t* naam, int veld, const char16_t* annotatie);
    void Sorteer();
    const TBytesSleutel* Zoek(QByteArrayView sleutel, qsizetype& cursor) const;

private:
    std::vector<TBytesSleutel> FSleutels; // the record's order
    std::vector<int> FGesorteerd;         // positions in FSleutels by name
};

// Where each member of one object stands (-1: absent).
template <size_t N>
struct TLidPlaatsen {
    std::array<int, N> Waarde;
    std::array<int, N> Annotatie;
    int Id = -1;  // "$id"
    int Ref = -1; // "$ref"
};

// The answer being read: the entity client that read it (for what loads on
// first read) and its objects by "$id" (for "$ref").
struct TLeesContext;
bool HeeftLeesContext();
TXDataClient* LeesClient();

class TAntwoordBereik {
public:
    // Reads one answer of `client` (may be null): collects its "$id" objects.
    TAntwoordBereik(TXDataClient* client, const QJsonValue& antwoord);
    ~TAntwoordBereik();
    TAntwoordBereik(const TAntwoordBereik&) = delete;
    TAntwoordBereik& operator=(const TAntwoordBereik&) = delete;

private:
    TLeesContext* FContext;
};

// The object itself, or the earlier one that its "$ref" stands for (empty
// when that one is being read right now, which would never end).
QJsonObject Ontrafel(const QJsonObject& o);
// True when `o` is {"$ref": n} for an object being read right now; `id`
// receives that object's "Id".
bool IsVoorouder(const QJsonObject& o, int& id);

class TIdStapel {
public:
    // `id`: the object's "$id", or null when it has none.
    explicit TIdStapel(const QJsonValue* id);
    ~TIdStapel();
    TIdStapel(const TIdStapel&) = delete;
    TIdStapel& operator=(const TIdStapel&) = delete;

private:
    bool FGezet = false;
};

// The entity being written, for the back references of its owned lists.
struct TEigenaar {
    const char16_t* Set;
    int Id;
};
const TEigenaar* SchrijfEigenaar();
class TEigenaarBereik {
public:
    TEigenaarBereik(const char16_t* set, int id);
    ~TEigenaarBereik();
    TEigenaarBereik(const TEigenaarBereik&) = delete;
    TEigenaarBereik& operator=(const TEigenaarBereik&) = delete;

private:
    TEigenaar FEigenaar;
    const TEigenaar* FVorige;
};
// Loading on first read through the entity client (uXDataClient.cpp);
// `adres` is relative to the base ("Klant(5)", "Factuur(5)/Regels").
QJsonObject LaadObject(TXDataClient* client, const QString& adres);
QJsonArray LaadLijst(TXDataClient* client, const QString& adres);
QByteArray LaadRuw(TXDataClient* client, const QString& adres);
[[noreturn]] void LeegVerwijzing(const char16_t* set);
// The key in an address "Klant(5)" or ".../Klant(5)": 5; 0 when none.
int IdUitAdres(const QString& adres);

} // namespace detail

// A value of the server's answer that reads as nothing plausible for its
// member: the read fails with this rather than inventing a value.
class EOnleesbaar : public EKvlFout {
public:
    // `wat`: what the value is not ("geen bedrag"); `waarde`: as it came.
    EOnleesbaar(QString wat, QString waarde, QString lid = {});
    // Raises the failure again, naming the member it was read for (the
    // innermost one, when records nest).
    [[noreturn]] void MetLid(const char16_t* lid) const;
    QString KlasseNaam() const override { return QStringLiteral("EOnleesbaar"); }

private:
    QString FWat, FWaarde, FLid;
};

// What the scalar readers make of a value. A null leaves the kind's default
// (empty text, 0, false); a value that reads as nothing plausible raises
// EOnleesbaar rather than becoming a zero.
namespace detail {
bool LeesBool(const QJsonValue& j);
qint64 LeesGeheel(const QJsonValue& j, qint64 min, qint64 max);
double LeesDouble(const QJsonValue& j);
Currency LeesBedrag(const QJsonValue& j);
QString LeesTekst(const QJsonValue& j);
// A date or date-time member: null, absent or an empty text is no date.
QDate LeesDatumLid(const QJsonValue& j);
QDateTime LeesDatumTijdLid(const QJsonValue& j);
// The same for a text as it stood in the answer's bytes.
QDate LeesDatumLid(QByteArrayView utf8);
QDateTime LeesDatumTijdLid(QByteArrayView utf8);
} // namespace detail

// While one lives on this thread, a value that does not read as its kind
// gives the kind's empty value instead (for readers specified as lenient).
class TMildLezen {
public:
    TMildLezen();
    ~TMildLezen();
    TMildLezen(const TMildLezen&) = delete;
    TMildLezen& operator=(const TMildLezen&) = delete;
};

template <>
struct Soort<bool> {
    static void Schrijf(TJsonSchrijver& s, bool v) { s.Bool(v); }
    template <class J>
    static void Lees(const J& j, bool& v) { v = detail::LeesBool(QJsonValue(j)); }
};

template <class T>
struct Soort<T, TGetal> {
    static void Schrijf(TJsonSchrijver& s, T v) { s.Getal(qint64(v)); }
    template <class J>
    static void Lees(const J& j, T& v)
    {
        // The common case first: a whole number within range, read exactly
        // (beyond 2^53 too).
        const qint64 min = qint64(std::numeric_limits<T>::min());
        const qint64 max = qint64(std::min<quint64>(quint64(std::numeric_limits<T>::max()), INT64_MAX));
        if (j.isDouble()) {
            // toInteger answers 0 for a fraction or what does not fit.
            const qint64 i = j.toInteger();
            if ((i != 0 || j.toDouble() == 0) && i >= min && i <= max) {
                v = T(i);
                return;
            }
        }
        v = T(detail::LeesGeheel(QJsonValue(j), min, max));
    }
};

template <>
struct Soort<double> {
    static void Schrijf(TJsonSchrijver& s, double v) { s.Getal(v); }
    template <class J>
    static void Lees(const J& j, double& v) { v = j.isDouble() ? j.toDouble() : detail::LeesDouble(QJsonValue(j)); }
};

template <>
struct Soort<Currency> {
    static void Schrijf(TJsonSchrijver& s, Currency v) { s.GetalLiteraal(v.NaarTekst()); }
    template <class J>
    static void Lees(const J& j, Currency& v) { v = detail::LeesBedrag(QJsonValue(j)); }
};

template <>
struct Soort<QString> {
    static void Schrijf(TJsonSchrijver& s, const QString& v) { s.Tekst(v); }
    template <class J>
    static void Lees(const J& j, QString& v) { v = j.isString() ? j.toString() : detail::LeesTekst(QJsonValue(j)); }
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
    template <class J>
    static void Lees(const J& j, QDate& v)
    {
        if constexpr (requires { j.IsRuweTekst(); })
            if (j.IsRuweTekst()) {
                v = detail::LeesDatumLid(j.Utf8());
                return;
            }
        v = detail::LeesDatumLid(QJsonValue(j));
    }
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
    template <class J>
    static void Lees(const J& j, QDateTime& v)
    {
        if constexpr (requires { j.IsRuweTekst(); })
            if (j.IsRuweTekst()) {
                v = detail::LeesDatumTijdLid(j.Utf8());
                return;
            }
        v = detail::LeesDatumTijdLid(QJsonValue(j));
    }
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
    template <class J>
    static void Lees(const J& j, std::optional<T>& v)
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

template <class T>
struct Soort<T, TRecord> {
    static void Schrijf(TJsonSchrijver& s, const T& v)
    {
        // An entity is the owner of the owned lists written inside it.
        std::optional<detail::TEigenaarBereik> eigenaar;
        if constexpr (requires { T::EntiteitSet; requires std::same_as<decltype(v.Id), int>; })
            eigenaar.emplace(T::EntiteitSet, v.Id);
        s.BeginObject();
        Pas([&](const auto&... veld) {
            (SchrijfVeld(s, veld, v), ...);
        }, T::KvlVelden());
        s.EindObject();
    }
    static void Lees(const QJsonValue& j, T& v)
    {
        std::optional<detail::TAntwoordBereik> antwoord;
        if (!detail::HeeftLeesContext())
            antwoord.emplace(nullptr, j);
        LeesObject(j.toObject(), v, true);
    }

private:
    static void LeesObject(const QJsonObject& o, T& v, bool volgRef)
    {
        constexpr size_t N = decltype(T::KvlVelden())::Aantal;
        detail::TLidPlaatsen<N> plaatsen;
        plaatsen.Waarde.fill(-1);
        plaatsen.Annotatie.fill(-1);
        // One pass over the members: a lookup per member name would search
        // the object again for every field of every object of a list.
        const detail::TLidTabel& tabel = Tabel();
        qsizetype cursor = 0;
        int index = 0;
        for (auto it = o.constBegin(); it != o.constEnd(); ++it, ++index) {
            const QString sleutel = it.key();
            if (sleutel.startsWith(u'$')) {
                if (sleutel == u"$id")
                    plaatsen.Id = index;
                else if (sleutel == u"$ref")
                    plaatsen.Ref = index;
                continue;
            }
            if (const detail::TLidSleutel* lid = tabel.Zoek(sleutel, cursor))
                (lid->Annotatie ? plaatsen.Annotatie : plaatsen.Waarde)[size_t(lid->Veld)] = index;
        }
        if (plaatsen.Ref >= 0 && volgRef) {
            // {"$ref": n} stands for the object of "$id" n read earlier.
            LeesObject(detail::Ontrafel(o), v, false);
            return;
        }
        const std::optional<QJsonValue> id =
            plaatsen.Id >= 0 ? std::optional<QJsonValue>(*(o.constBegin() + plaatsen.Id)) : std::nullopt;
        detail::TIdStapel stapel(id ? &*id : nullptr);
        [&]<size_t... I>(std::index_sequence<I...>) {
            (LeesVeld(o, HaalVeld<I>(T::KvlVelden()), plaatsen.Waarde[I], plaatsen.Annotatie[I], v), ...);
        }(std::make_index_sequence<N>{});
    }

    // One name table per kind of reader, made once per type.
    template <class Tab>
    static Tab MaakTabel()
    {
        Tab t;
        int i = 0;
        Pas([&](const auto&... veld) {
            (t.Voeg(veld.Naam, i++, AnnotatieVan(veld)), ...);
        }, T::KvlVelden());
        t.Sorteer();
        return t;
    }

    static const detail::TLidTabel& Tabel()
    {
        static const detail::TLidTabel tabel = MaakTabel<detail::TLidTabel>();
        return tabel;
    }

    template <class V>
    static constexpr const char16_t* AnnotatieVan(const V&)
    {
        if constexpr (requires { Soort<typename V::Type>::Annotatie; })
            return Soort<typename V::Type>::Annotatie;
        else
            return nullptr;
    }

    template <class V>
    static void SchrijfVeld(TJsonSchrijver& s, const V& veld, const T& v)
    {
        using S = Soort<typename V::Type>;
        if constexpr (requires { S::SchrijfLid(s, QStringView(), v.*(veld.Lid)); })
            S::SchrijfLid(s, QStringView(veld.Naam), v.*(veld.Lid));
        else {
            s.Naam(veld.Naam);
            S::Schrijf(s, v.*(veld.Lid));
        }
    }

    template <class V>
    static void LeesVeld(const QJsonObject& o, const V& veld, int waarde, int annotatie, T& v)
    {
        // Read in place: a copy of each value would cost more than the read.
        std::optional<QJsonValueConstRef> w, a;
        if (waarde >= 0)
            w.emplace(*(o.constBegin() + waarde));
        if (annotatie >= 0)
            a.emplace(*(o.constBegin() + annotatie));
        LeesLidWaarde(veld, w ? &*w : nullptr, a ? &*a : nullptr, v);
    }

    // `w`: the member's value, `a`: its annotation; null when absent.
    template <class V, class J>
    static void LeesLidWaarde(const V& veld, const J* w, const J* a, T& v)
    {
        using S = Soort<typename V::Type>;
        if constexpr (requires { S::Annotatie; }) {
            S::LeesLid(w, a, v.*(veld.Lid));
        } else if (w) {
            try {
                S::Lees(*w, v.*(veld.Lid));
            } catch (const EOnleesbaar& e) {
                e.MetLid(veld.Naam);
            }
        } else if constexpr (requires { S::Afwezig(v.*(veld.Lid)); }) {
            S::Afwezig(v.*(veld.Lid));
        }
    }

    static const detail::TBytesTabel& BytesTabel()
    {
        static const detail::TBytesTabel tabel = MaakTabel<detail::TBytesTabel>();
        return tabel;
    }

public:
    // One object of a list answer read straight from the bytes. False when
    // it holds what only the document reading handles: a "$ref", or an
    // object or list as the value of a member.
    static bool LeesBytes(detail::TJsonScanner& s, T& v)
    {
        constexpr size_t N = decltype(T::KvlVelden())::Aantal;
        std::array<detail::TRuweWaarde, N> waarde, annotatie;
        if (!s.Teken('{'))
            return false;
        if (!s.Teken('}')) {
            const detail::TBytesTabel& tabel = BytesTabel();
            qsizetype cursor = 0;
            for (;;) {
                QByteArrayView naam;
                if (!s.Naam(naam))
                    return false;
                const detail::TBytesSleutel* lid = nullptr;
                if (naam.startsWith('$')) {
                    if (naam == "$ref")
                        return false;
                } else {
                    lid = tabel.Zoek(naam, cursor);
                }
                if (lid) {
                    detail::TRuweWaarde& doel = (lid->Annotatie ? annotatie : waarde)[size_t(lid->Veld)];
                    // A member twice: which one counts is the document's say.
                    if (doel.Aanwezig() || !s.Waarde(doel))
                        return false;
                } else if (!s.SlaOver()) {
                    return false;
                }
                if (s.Teken(','))
                    continue;
                if (s.Teken('}'))
                    break;
                return false;
            }
        }
        [&]<size_t... I>(std::index_sequence<I...>) {
            (LeesLidWaarde(HaalVeld<I>(T::KvlVelden()), waarde[I].Aanwezig() ? &waarde[I] : nullptr,
                           annotatie[I].Aanwezig() ? &annotatie[I] : nullptr, v),
             ...);
        }(std::make_index_sequence<N>{});
        return true;
    }
};

// ---- enumerations ----
// KVL_ENUM(TAfspraakStatus, asGepland, asBevestigd) declares the enumeration
// in this order and its value names; on the wire a value is its name.
template <IsKvlEnum E>
constexpr int EnumAantal()
{
    return int(std::size(TEnumNamen<E>::Namen));
}

template <IsKvlEnum E>
std::vector<E> EnumWaarden()
{
    std::vector<E> uit;
    for (int i = 0; i < EnumAantal<E>(); ++i)
        uit.push_back(E(i));
    return uit;
}

// The wire name ("asGepland"); empty for a value outside the list.
template <IsKvlEnum E>
QString EnumNaam(E e)
{
    const int i = int(e);
    return i >= 0 && i < EnumAantal<E>() ? QString::fromUtf16(TEnumNamen<E>::Namen[i]) : QString();
}

// The value of a wire name, without regard to case; none when unknown.
template <IsKvlEnum E>
std::optional<E> EnumUitNaam(QStringView naam)
{
    // As the server writes it nearly always: the name exactly.
    for (int i = 0; i < EnumAantal<E>(); ++i)
        if (naam == QStringView(TEnumNamen<E>::Namen[i]))
            return E(i);
    for (int i = 0; i < EnumAantal<E>(); ++i)
        if (naam.compare(QStringView(TEnumNamen<E>::Namen[i]), Qt::CaseInsensitive) == 0)
            return E(i);
    return std::nullopt;
}

// The value of a wire name as UTF-8 bytes, matched exactly; none when it is
// no name as written (the caller then tries without regard to case).
template <IsKvlEnum E>
std::optional<E> EnumUitUtf8(QByteArrayView naam)
{
    static const std::array<QByteArray, std::size(TEnumNamen<E>::Namen)> namen = [] {
        std::array<QByteArray, std::size(TEnumNamen<E>::Namen)> n;
        for (size_t i = 0; i < n.size(); ++i)
            n[i] = QStringView(TEnumNamen<E>::Namen[i]).toLatin1();
        return n;
    }();
    for (size_t i = 0; i < namen.size(); ++i)
        if (naam == namen[i])
            return E(int(i));
    return std::nullopt;
}

// The shown word: the name without its two-letter prefix ("Gepland").
template <IsKvlEnum E>
QString EnumTekst(E e)
{
    return EnumNaam(e).mid(2);
}

// The value read for a name or ordinal outside the list: it equals none of
// the list's values, so no total counts it and no action meant for a value
// is offered for it.
template <IsKvlEnum E>
constexpr E EnumOnbekend()
{
    return E(-1);
}

// The value of a name or of an ordinal as the server sends it; none when it
// is neither.
template <IsKvlEnum E>
std::optional<E> EnumUitJson(const QJsonValue& j)
{
    if (j.isDouble()) {
        const double d = j.toDouble();
        if (d >= 0 && d < EnumAantal<E>() && d == double(int(d)))
            return E(int(d));
        return std::nullopt;
    }
    if (j.isString())
        return EnumUitNaam<E>(j.toString());
    return std::nullopt;
}

// An enumeration member of a record: one of the list's values, or a value
// the client does not know (a name or ordinal of a newer server), kept as it
// came so that writing the record back sends it unchanged. Converts to the
// enumeration (EnumOnbekend for an unknown value), so comparisons and
// switches read as with the plain value.
template <IsKvlEnum E>
class TEnumWaarde {
public:
    constexpr TEnumWaarde() = default;
    constexpr TEnumWaarde(E e) : FWaarde(e) {}

    constexpr operator E() const { return FWaarde; }
    constexpr explicit operator int() const { return int(FWaarde); }
    constexpr E Waarde() const { return FWaarde; }
    bool IsBekend() const { return FOnbekend.isUndefined() && !FAfwezig; }
    // Left out of the server's answer: unknown too, and never written back.
    bool IsAfwezig() const { return FAfwezig; }
    void ZetAfwezig()
    {
        *this = {};
        FWaarde = EnumOnbekend<E>();
        FAfwezig = true;
    }
    // What the server sent for an unknown value (undefined for a known one).
    const QJsonValue& Onbekend() const { return FOnbekend; }
    // For a choice list in value order: the position, -1 for an unknown
    // value; setting a position outside the list keeps what it holds, so an
    // unknown value left unchosen goes back as it came.
    int Index() const { return IsBekend() ? int(FWaarde) : -1; }
    void ZetIndex(int i)
    {
        if (i >= 0 && i < EnumAantal<E>())
            *this = E(i);
    }

    template <class J>
    void Lees(const J& j)
    {
        if constexpr (requires { j.IsRuweTekst(); })
            if (j.IsRuweTekst())
                if (const std::optional<E> e = EnumUitUtf8<E>(j.Utf8())) {
                    *this = *e;
                    return;
                }
        const QJsonValue w(j);
        if (const std::optional<E> e = EnumUitJson<E>(w)) {
            *this = *e;
            return;
        }
        FWaarde = EnumOnbekend<E>();
        FOnbekend = w;
        FAfwezig = false;
    }
    void Schrijf(TJsonSchrijver& s) const;

private:
    E FWaarde{};
    QJsonValue FOnbekend{QJsonValue::Undefined};
    bool FAfwezig = false;
};

namespace detail {
void SchrijfOnbekend(TJsonSchrijver& s, const QJsonValue& w);
QString OnbekendTekst(const QJsonValue& w);
} // namespace detail

template <IsKvlEnum E>
void TEnumWaarde<E>::Schrijf(TJsonSchrijver& s) const
{
    if (IsBekend())
        s.Tekst(EnumNaam(FWaarde));
    else
        detail::SchrijfOnbekend(s, FOnbekend);
}

// The wire name; for an unknown value the text the server sent (empty when
// that was no text).
template <IsKvlEnum E>
QString EnumNaam(const TEnumWaarde<E>& e)
{
    if (e.IsBekend())
        return EnumNaam(e.Waarde());
    return e.Onbekend().isString() ? e.Onbekend().toString() : QString();
}

// The shown word; an unknown value shows as it came, or "onbekend".
template <IsKvlEnum E>
QString EnumTekst(const TEnumWaarde<E>& e)
{
    return e.IsBekend() ? EnumTekst(e.Waarde()) : detail::OnbekendTekst(e.Onbekend());
}

template <class E>
struct Soort<E, TOpsomming> {
    static void Schrijf(TJsonSchrijver& s, E v) { s.Tekst(EnumNaam(v)); }
    // Outside a record there is nowhere to keep an unknown value's text.
    template <class J>
    static void Lees(const J& j, E& v) { v = EnumUitJson<E>(QJsonValue(j)).value_or(EnumOnbekend<E>()); }
};

template <IsKvlEnum E>
struct Soort<TEnumWaarde<E>> {
    static void Schrijf(TJsonSchrijver& s, const TEnumWaarde<E>& v) { v.Schrijf(s); }
    // In a record: a member the answer left out is left out again.
    static void SchrijfLid(TJsonSchrijver& s, QStringView naam, const TEnumWaarde<E>& v)
    {
        if (v.IsAfwezig())
            return;
        s.Naam(naam);
        v.Schrijf(s);
    }
    static void Afwezig(TEnumWaarde<E>& v) { v.ZetAfwezig(); }
    template <class J>
    static void Lees(const J& j, TEnumWaarde<E>& v) { v.Lees(j); }
};

// The type a record declares for a member of type T: an enumeration keeps
// what it does not know (TEnumWaarde), every other kind is itself.
template <class T>
struct TLidType {
    using Type = T;
};
template <IsKvlEnum E>
struct TLidType<E> {
    using Type = TEnumWaarde<E>;
};

// ---- blobs ----
// Binary content. Included by the server as a Base64 text; otherwise read
// on first use from its "@xdata.proxy" address. Only a loaded blob is sent.
class TBlob {
public:
    TBlob() = default;
    explicit TBlob(QByteArray inhoud) : FInhoud(std::move(inhoud)) {}

    // The content, loaded first when needed.
    const QByteArray& Inhoud() const;
    const QByteArray& operator()() const { return Inhoud(); }
    void Zet(QByteArray inhoud);
    void Wis() { Zet({}); }
    bool IsLeeg() const { return Inhoud().isEmpty(); }

    bool IsGeladen() const { return FGeladen; }
    QString Adres() const { return FAdres; }

    // Wire form (Soort<TBlob>).
    // `waarde`: the member itself, `proxy`: its "@xdata.proxy"; null when absent.
    template <class J>
    void LeesLid(const J* waarde, const J* proxy)
    {
        *this = {};
        FClient = detail::LeesClient();
        if (waarde) {
            // Included: Base64 text, or null for none.
            FInhoud = waarde->isString() ? QByteArray::fromBase64(waarde->toString().toLatin1()) : QByteArray();
            return;
        }
        // Not included: not loaded, so never sent back.
        FGeladen = false;
        if (proxy)
            FAdres = proxy->toString();
    }
    void SchrijfLid(TJsonSchrijver& s, QStringView naam) const;

private:
    mutable QByteArray FInhoud;
    mutable bool FGeladen = true; // a new blob is known to be empty
    QString FAdres;
    TXDataClient* FClient = nullptr;
};

template <>
struct Soort<TBlob> {
    static constexpr const char16_t* Annotatie = u"@xdata.proxy";
    static void SchrijfLid(TJsonSchrijver& s, QStringView naam, const TBlob& v) { v.SchrijfLid(s, naam); }
    template <class J>
    static void LeesLid(const J* w, const J* a, TBlob& v) { v.LeesLid(w, a); }
    // Alone (outside a record): Base64 text or null.
    static void Schrijf(TJsonSchrijver& s, const TBlob& v)
    {
        if (v.Inhoud().isEmpty())
            s.Null();
        else
            s.Tekst(QString::fromLatin1(v.Inhoud().toBase64()));
    }
    static void Lees(const QJsonValue& j, TBlob& v) { v.Zet(QByteArray::fromBase64(j.toString().toLatin1())); }
};

// ---- references ----
// Another entity, not owned. Read as the nested object the server included,
// or as the address of "Name@xdata.ref" whose entity is fetched on first
// read. Written always as that pointer ("Klant@xdata.ref": "Klant(5)"), or
// null when empty, so the server never merges data into the other entity.
// Copies share the referenced object.
template <class T>
class TVerwijzing {
public:
    TVerwijzing() = default;
    static TVerwijzing Van(const T& e)
    {
        TVerwijzing v;
        v.Zet(e);
        return v;
    }
    static TVerwijzing NaarId(int id)
    {
        TVerwijzing v;
        v.ZetId(id);
        return v;
    }

    void Zet(const T& e) { Zet(std::make_shared<T>(e)); }
    void Zet(std::shared_ptr<T> e)
    {
        FWaarde = std::move(e);
        FId = FWaarde ? FWaarde->Id : 0;
        FAdres.clear();
    }
    void ZetId(int id)
    {
        FWaarde.reset();
        FId = id;
        FAdres.clear();
    }
    void Wis() { ZetId(0); }

    bool Heeft() const { return FWaarde || FId != 0 || !FAdres.isEmpty(); }
    explicit operator bool() const { return Heeft(); }
    int Id() const { return FWaarde ? FWaarde->Id : FId; }
    bool IsGeladen() const { return bool(FWaarde); }
    QString Adres() const { return FAdres.isEmpty() ? SetAdres(Id()) : FAdres; }

    // The referenced entity, fetched first when needed; an empty reference
    // raises EKvlFout.
    const T& Waarde() const
    {
        Laad();
        return *FWaarde;
    }
    T& Waarde()
    {
        Laad();
        return *FWaarde;
    }
    const T& operator()() const { return Waarde(); }
    const T* operator->() const { return &Waarde(); }
    T* operator->() { return &Waarde(); }
    std::shared_ptr<T> Gedeeld() const
    {
        Laad();
        return FWaarde;
    }

    // `waarde`: the member itself, `ref`: its "@xdata.ref"; null when absent.
    // The included object wins over the address.
    template <class J>
    void LeesLid(const J* waarde, const J* ref)
    {
        *this = {};
        FClient = detail::LeesClient();
        if (waarde) {
            if (!waarde->isObject())
                return;
            const QJsonObject obj = waarde->toObject();
            int id = 0;
            if (detail::IsVoorouder(obj, id)) {
                // The object that holds this one (a back reference).
                FId = id;
                return;
            }
            auto e = std::make_shared<T>();
            Soort<T>::Lees(QJsonValue(obj), *e);
            Zet(std::move(e));
            return;
        }
        if (ref && ref->isString()) {
            FAdres = ref->toString();
            FId = detail::IdUitAdres(FAdres);
        }
    }

    void SchrijfLid(TJsonSchrijver& s, QStringView naam) const
    {
        if (FWeglaten)
            return;
        const int id = Id();
        if (id != 0) {
            s.Naam(naam.toString() + QStringLiteral("@xdata.ref"));
            s.Tekst(SetAdres(id));
        } else {
            s.Naam(naam);
            s.Null();
        }
    }

    // Left out when written (the back reference of a line of a new owner).
    void ZetWeglaten(bool weglaten) { FWeglaten = weglaten; }

private:
    static QString SetAdres(int id) { return QString::fromUtf16(T::EntiteitSet) + u'(' + QString::number(id) + u')'; }

    void Laad() const
    {
        if (FWaarde)
            return;
        if (FId == 0 && FAdres.isEmpty())
            detail::LeegVerwijzing(T::EntiteitSet);
        const QJsonObject o = detail::LaadObject(FClient, Adres());
        auto e = std::make_shared<T>();
        {
            detail::TAntwoordBereik bereik(FClient, o);
            Soort<T>::Lees(o, *e);
        }
        FWaarde = std::move(e);
    }

    mutable std::shared_ptr<T> FWaarde;
    int FId = 0;
    QString FAdres;
    TXDataClient* FClient = nullptr;
    bool FWeglaten = false;
};

template <class T>
struct Soort<TVerwijzing<T>> {
    static constexpr const char16_t* Annotatie = u"@xdata.ref";
    static void SchrijfLid(TJsonSchrijver& s, QStringView naam, const TVerwijzing<T>& v) { v.SchrijfLid(s, naam); }
    template <class J>
    static void LeesLid(const J* w, const J* a, TVerwijzing<T>& v) { v.LeesLid(w, a); }
};

// ---- owned lists ----
// The child entities of an owner (Regels of an invoice). A new owner has an
// empty list; a list the server did not include is read from its
// "@xdata.proxy" address on first use. Only a loaded list is sent, each item
// with its back reference `Terug` pointing to the owner (left out while the
// owner is new).
template <class T, auto Terug>
class TEigenLijst {
public:
    TEigenLijst() = default;

    // The items, loaded first when needed.
    std::vector<T>& Items()
    {
        Laad();
        return FItems;
    }
    const std::vector<T>& Items() const
    {
        Laad();
        return FItems;
    }
    std::vector<T>& operator()() { return Items(); }
    const std::vector<T>& operator()() const { return Items(); }

    bool IsGeladen() const { return FGeladen; }
    QString Adres() const { return FAdres; }

    // `waarde`: the member itself, `proxy`: its "@xdata.proxy"; null when absent.
    template <class J>
    void LeesLid(const J* waarde, const J* proxy)
    {
        *this = {};
        FClient = detail::LeesClient();
        if (waarde) {
            Soort<std::vector<T>>::Lees(QJsonValue(*waarde), FItems);
            return;
        }
        FGeladen = false;
        if (proxy)
            FAdres = proxy->toString();
    }

    void SchrijfLid(TJsonSchrijver& s, QStringView naam) const
    {
        if (!FGeladen)
            return;
        const detail::TEigenaar* eigenaar = detail::SchrijfEigenaar();
        s.Naam(naam);
        s.BeginLijst();
        for (const T& item : FItems) {
            if (!eigenaar) {
                Soort<T>::Schrijf(s, item);
                continue;
            }
            T kopie = item;
            if (eigenaar->Id != 0)
                (kopie.*Terug).ZetId(eigenaar->Id);
            else
                (kopie.*Terug).ZetWeglaten(true);
            Soort<T>::Schrijf(s, kopie);
        }
        s.EindLijst();
    }

private:
    void Laad() const
    {
        if (FGeladen)
            return;
        if (FAdres.isEmpty()) {
            // Neither included nor addressed: nothing to load.
            return;
        }
        const QJsonArray a = detail::LaadLijst(FClient, FAdres);
        std::vector<T> items;
        {
            detail::TAntwoordBereik bereik(FClient, a);
            Soort<std::vector<T>>::Lees(a, items);
        }
        FItems = std::move(items);
        FGeladen = true;
    }

    mutable std::vector<T> FItems;
    mutable bool FGeladen = true;
    QString FAdres;
    TXDataClient* FClient = nullptr;
};

template <class T, auto Terug>
struct Soort<TEigenLijst<T, Terug>> {
    static constexpr const char16_t* Annotatie = u"@xdata.proxy";
    static void SchrijfLid(TJsonSchrijver& s, QStringView naam, const TEigenLijst<T, Terug>& v) { v.SchrijfLid(s, naam); }
    template <class J>
    static void LeesLid(const J* w, const J* a, TEigenLijst<T, Terug>& v) { v.LeesLid(w, a); }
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

// A list answer {"value": [...]} read straight from its bytes, for the
// entity client `client` (may be null). None when the answer holds what
// only the document reading handles ("$ref", included objects or lists,
// escaped member names, anything but plain JSON) or a value that does not
// read: read through QJsonDocument, that answer gives the entities or the
// failure it always gave.
// More than `maxRijen` rows are not read here either: none is given, and
// the document reading refuses the answer.
template <HeeftVelden T>
std::optional<std::vector<T>> LeesLijstBytes(QByteArrayView json, TXDataClient* client,
                                             qsizetype maxRijen = std::numeric_limits<qsizetype>::max())
{
    detail::TJsonScanner s(json);
    std::vector<T> uit;
    detail::TAntwoordBereik bereik(client, QJsonValue());
    try {
        bool lijst = false;
        if (!s.Teken('{'))
            return std::nullopt;
        if (!s.Teken('}'))
            for (;;) {
                QByteArrayView naam;
                if (!s.Naam(naam))
                    return std::nullopt;
                if (naam == "value") {
                    if (lijst || !s.Teken('['))
                        return std::nullopt;
                    lijst = true;
                    if (!s.Teken(']'))
                        for (;;) {
                            if (qsizetype(uit.size()) >= maxRijen)
                                return std::nullopt;
                            if (!Soort<T>::LeesBytes(s, uit.emplace_back()))
                                return std::nullopt;
                            if (s.Teken(','))
                                continue;
                            if (s.Teken(']'))
                                break;
                            return std::nullopt;
                        }
                } else if (!s.SlaOver()) {
                    return std::nullopt;
                }
                if (s.Teken(','))
                    continue;
                if (s.Teken('}'))
                    break;
                return std::nullopt;
            }
        if (!lijst || !s.Einde())
            return std::nullopt;
    } catch (const EOnleesbaar&) {
        return std::nullopt;
    }
    return uit;
}

} // namespace kvl

template <class Plaatsen, class... V>
struct std::tuple_size<kvl::TVeldRij<Plaatsen, V...>> : std::integral_constant<size_t, sizeof...(V)> {};

#define KVL_VELD_DECL(p) KVL_VELD_DECL_I p
#define KVL_VELD_DECL_I(Naam, ...) typename ::kvl::TLidType<__VA_ARGS__>::Type Naam{};
#define KVL_VELD_BESCHR(p) KVL_VELD_BESCHR_I p
#define KVL_VELD_BESCHR_I(Naam, ...) ::kvl::Veld(u"" #Naam, &KvlZelf::Naam)

#define KVL_VELDEN(Klasse, ...)                                                            \
    KVL_VOOR_ELK(KVL_VELD_DECL, __VA_ARGS__)                                               \
    using KvlZelf = Klasse;                                                                \
    static constexpr auto KvlVelden()                                                      \
    {                                                                                      \
        return ::kvl::MaakVelden(KVL_VOOR_ELK_KOMMA(KVL_VELD_BESCHR, __VA_ARGS__));        \
    }

// A record's reader and writer are compiled once, in the source file of the
// header that declares it (KVL_RECORDS_HIER), not in every file that reads
// or writes it: they were most of those files' compile time and object size.
#define KVL_RECORD_ELDERS(T) extern template struct ::kvl::Soort<T, ::kvl::TRecord>;
#define KVL_RECORD_HIER(T) template struct ::kvl::Soort<T, ::kvl::TRecord>;
#define KVL_RECORDS_ELDERS(...) KVL_VOOR_ELK(KVL_RECORD_ELDERS, __VA_ARGS__)
#define KVL_RECORDS_HIER(...) KVL_VOOR_ELK(KVL_RECORD_HIER, __VA_ARGS__)

#define KVL_ENUM_NAAM(w) u"" #w
#define KVL_ENUM(Naam, ...)                                                                \
    enum class Naam : int { __VA_ARGS__ };                                                 \
    template <>                                                                            \
    struct kvl::TEnumNamen<Naam> {                                                         \
        static constexpr const char16_t* Namen[] = {KVL_VOOR_ELK_KOMMA(KVL_ENUM_NAAM, __VA_ARGS__)}; \
    };
