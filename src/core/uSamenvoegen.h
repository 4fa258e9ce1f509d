#pragma once
// A save keeps what another desk changed meanwhile. The screen keeps the
// record as it loaded it; before the write the record is read again, and
// per member the user did not change the server's current value goes, per
// member the user changed the user's. Where the server changed a member the
// user changed as well, to another value, the user is asked before it is
// overwritten (no: EAfgezien, nothing sent). When the server still holds
// what was loaded, the write is the same as without this (the whole record
// as edited). A record gone meanwhile is refused, never made again.
// Lists and sub-objects of a record are compared as wholes.

#include "uXDataClient.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <algorithm>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace kvl {

// How the user knows the record and its members.
struct TSamenvoegTekst {
    QString Wat; // "De klant", "Deze notitie": the record as the user names it
    std::vector<std::pair<QString, QString>> Koppen; // member name, its caption on the screen
    // Members the save stamps itself (when, by whom): the user's side goes
    // without asking.
    std::vector<QString> Stempels = {};
    // The caption of a member; its name when none was given.
    QString Kop(const QString& lid) const;
};

// A member both desks changed, each to its own value, as the user reads them.
struct TVerschil {
    QString Kop;
    QString Geladen; // when the screen loaded it
    QString Nu;      // what the other desk saved
    QString Eigen;   // what the user typed
};

// Asks whether the user's values go over what another desk saved; no raises
// EAfgezien. With no one to ask (no screen, another thread) it is refused.
void VraagOverschrijven(const QString& wat, const std::vector<TVerschil>& verschillen);
// The record is not on the server any more: refused, nothing sent.
[[noreturn]] void IntussenVerwijderd(const QString& wat);

// Values as the user reads them: Dutch dates and amounts, ticks in words.
QString ToonWaarde(const QString& v);
QString ToonWaarde(bool v);
QString ToonWaarde(int v);
QString ToonWaarde(qint64 v);
QString ToonWaarde(double v);
QString ToonWaarde(const Currency& v);
QString ToonWaarde(const QDate& v);
QString ToonWaarde(const QDateTime& v);
QString ToonWaarde(const QTime& v);
template <class T>
QString ToonWaarde(const std::optional<T>& v)
{
    return v ? ToonWaarde(*v) : QStringLiteral("(leeg)");
}
template <IsKvlEnum E>
QString ToonWaarde(const E& e)
{
    return EnumNaam(e);
}
template <class T>
QString ToonWaarde(const TVerwijzing<T>& v)
{
    if (!v)
        return QStringLiteral("(geen)");
    if constexpr (requires { v.Waarde().Naam; })
        if (v.IsGeladen())
            return ToonWaarde(v.Waarde().Naam);
    return QStringLiteral("nr. %1").arg(v.Id());
}
template <class T>
QString ToonWaarde(const T&)
{
    return QStringLiteral("(anders)");
}

// One member of a record as the merge sees it.
template <class R>
struct TLid {
    QString Naam;
    std::function<bool(const R&, const R&)> Gelijk;
    std::function<void(R& naar, const R& van)> Neem;
    std::function<QString(const R&)> Toon;
    // Whether the record holds the member at all (a list not loaded does
    // not); empty: always.
    std::function<bool(const R&)> Aanwezig;
};

template <class R>
struct TSamengevoegd {
    R Uit;                           // what goes to the server
    bool NuAnders = false;           // the server holds something else than was loaded
    std::vector<TVerschil> Botsingen; // members both desks changed
};

// The merge itself, without asking or sending.
template <class R>
TSamengevoegd<R> VoegSamen(const R& geladen, const R& bewerkt, const R& nu, const std::vector<TLid<R>>& leden,
                           const TSamenvoegTekst& tekst)
{
    TSamengevoegd<R> s{bewerkt, false, {}};
    for (const TLid<R>& l : leden) {
        // What the server's copy does not hold stays as it is.
        if (l.Aanwezig && (!l.Aanwezig(nu) || !l.Aanwezig(geladen)))
            continue;
        if (std::find(tekst.Stempels.begin(), tekst.Stempels.end(), l.Naam) != tekst.Stempels.end())
            continue;
        if (l.Gelijk(nu, geladen))
            continue;
        s.NuAnders = true;
        if (l.Gelijk(bewerkt, geladen))
            l.Neem(s.Uit, nu);
        else if (!l.Gelijk(bewerkt, nu))
            s.Botsingen.push_back({tekst.Kop(l.Naam), l.Toon(geladen), l.Toon(nu), l.Toon(bewerkt)});
    }
    return s;
}

// The merge with the question: what is to be sent, or EAfgezien when the
// user keeps the other desk's values. `beschrijf` may tell the clashes in
// the screen's own terms (empty answer: the members' captions are used).
template <class R>
TSamengevoegd<R> VoegSamenGevraagd(const R& geladen, const R& bewerkt, const R& nu, const std::vector<TLid<R>>& leden,
                                   const TSamenvoegTekst& tekst,
                                   const std::function<std::vector<TVerschil>(const R& nu)>& beschrijf = {})
{
    TSamengevoegd<R> s = VoegSamen(geladen, bewerkt, nu, leden, tekst);
    if (!s.Botsingen.empty()) {
        std::vector<TVerschil> v = beschrijf ? beschrijf(nu) : std::vector<TVerschil>();
        VraagOverschrijven(tekst.Wat, v.empty() ? s.Botsingen : v);
    }
    return s;
}

namespace detail {

// Empty in the user's eyes: no text, no date. A form writes an empty field
// back as "" where the server held none; that is no change.
inline bool IsLeeg(const QString& v) { return v.trimmed().isEmpty(); }
bool IsLeeg(const QDate& v);
bool IsLeeg(const QDateTime& v);
template <class T>
bool IsLeeg(const std::optional<T>& v)
{
    if constexpr (requires { IsLeeg(*v); })
        return !v || IsLeeg(*v);
    else
        return false;
}
template <class T>
bool LidGelijk(const T& a, const T& b)
{
    if constexpr (requires { IsLeeg(a); })
        return IsLeeg(a) && IsLeeg(b);
    else
        return false;
}

// A member's JSON as the entity writes it: {"Naam": value}, or {} when it
// writes nothing (a list or blob not loaded).
template <class E, class V>
QByteArray LidJson(const V& veld, const E& e)
{
    using S = Soort<typename V::Type>;
    TJsonSchrijver s;
    s.BeginObject();
    if constexpr (requires { S::SchrijfLid(s, QStringView(), e.*(veld.Lid)); })
        S::SchrijfLid(s, QStringView(veld.Naam), e.*(veld.Lid));
    else {
        s.Naam(veld.Naam);
        S::Schrijf(s, e.*(veld.Lid));
    }
    s.EindObject();
    return s.Resultaat();
}

} // namespace detail

// Every member of an entity, in its declared order.
template <HeeftVelden E>
const std::vector<TLid<E>>& EntiteitLeden()
{
    static const std::vector<TLid<E>> leden = [] {
        std::vector<TLid<E>> uit;
        Pas([&](const auto&... veld) {
            (uit.push_back(TLid<E>{
                 QString::fromUtf16(veld.Naam),
                 [veld](const E& a, const E& b) {
                     return detail::LidGelijk(a.*(veld.Lid), b.*(veld.Lid)) ||
                            detail::LidJson(veld, a) == detail::LidJson(veld, b);
                 },
                 [veld](E& naar, const E& van) { naar.*(veld.Lid) = van.*(veld.Lid); },
                 [veld](const E& e) { return ToonWaarde(e.*(veld.Lid)); },
                 [veld](const E& e) { return detail::LidJson(veld, e) != QByteArrayLiteral("{}"); }}),
             ...);
        }, E::KvlVelden());
        return uit;
    }();
    return leden;
}

// The one way a loaded entity is saved, with the record as the server holds
// it now (`nu`, read right before): merges, asks on a clash, then puts the
// whole record. What was sent, which the screen keeps as its new loaded copy.
template <HeeftVelden E>
E PutSamengevoegd(TXDataClient& client, const E& geladen, const E& bewerkt, const E& nu, const TSamenvoegTekst& tekst,
                  const std::function<std::vector<TVerschil>(const E& nu)>& beschrijf = {})
{
    TSamengevoegd<E> s = VoegSamenGevraagd(geladen, bewerkt, nu, EntiteitLeden<E>(), tekst, beschrijf);
    if (!s.NuAnders) {
        client.Put(bewerkt);
        return bewerkt;
    }
    client.Put(s.Uit);
    return std::move(s.Uit);
}

// The same, reading the record again first; gone meanwhile is refused.
template <HeeftVelden E>
E PutSamengevoegd(TXDataClient& client, const E& geladen, const E& bewerkt, const TSamenvoegTekst& tekst,
                  const std::function<std::vector<TVerschil>(const E& nu)>& beschrijf = {})
{
    std::optional<E> nu = client.Get<E>(SleutelVan(bewerkt));
    if (!nu)
        IntussenVerwijderd(tekst.Wat);
    return PutSamengevoegd(client, geladen, bewerkt, *nu, tekst, beschrijf);
}

} // namespace kvl
