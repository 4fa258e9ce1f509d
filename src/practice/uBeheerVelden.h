#pragma once
// The value rules the master-data lists share, as field makers on a member
// of the entity.

#include "uBeheerConfig.h"

#include <QDate>
#include <algorithm>
#include <array>

namespace BeheerVeldMakers {

using S = TBeheerSoort;

// The value rules the lists share, on a member of the entity.
template <class E>
TBeheerVeld Tekst(const QString& kop, float breedte, QString E::*lid)
{
    return BeheerVeld<E>(
        kop, S::bsTekst, breedte, [lid](const E& e) { return e.*lid; }, [lid](E& e, const QString& v) { e.*lid = v; });
}

// Written as its first `lengte` characters.
template <class E>
TBeheerVeld KortTekst(const QString& kop, float breedte, QString E::*lid, int lengte)
{
    return BeheerVeld<E>(
        kop, S::bsTekst, breedte, [lid](const E& e) { return e.*lid; },
        [lid, lengte](E& e, const QString& v) { e.*lid = v.left(lengte); });
}

template <class E>
TBeheerVeld OptioneleTekst(const QString& kop, S soort, float breedte, std::optional<QString> E::*lid)
{
    return BeheerVeld<E>(
        kop, soort, breedte, [lid](const E& e) { return LeesNullTekst(e.*lid); },
        [lid](E& e, const QString& v) { e.*lid = BeheerNullTekst(v); });
}

template <class E>
TBeheerVeld JaNee(const QString& kop, float breedte, bool E::*lid)
{
    return BeheerVeld<E>(
        kop, S::bsVink, breedte, [lid](const E& e) { return BeheerBoolTekst(e.*lid); },
        [lid](E& e, const QString& v) { e.*lid = BeheerBool(v); });
}

template <class E>
TBeheerVeld Decimaal(const QString& kop, float breedte, double E::*lid)
{
    return BeheerVeld<E>(
        kop, S::bsDecimaal, breedte, [lid](const E& e) { return BeheerGetalTekst(e.*lid); },
        [lid](E& e, const QString& v) { e.*lid = BeheerGetal(v); });
}

template <class E>
TBeheerVeld HeelGetal(const QString& kop, float breedte, int E::*lid)
{
    return BeheerVeld<E>(
        kop, S::bsGetal, breedte, [lid](const E& e) { return BeheerIntTekst(e.*lid); },
        [lid](E& e, const QString& v) { e.*lid = BeheerInt(v); });
}

template <class E>
TBeheerVeld Bedrag(const QString& kop, float breedte, Currency E::*lid)
{
    return BeheerVeld<E>(
        kop, S::bsBedrag, breedte, [lid](const E& e) { return BeheerBedragTekst(e.*lid); },
        [lid](E& e, const QString& v) { e.*lid = BeheerBedrag(v); });
}

// Sets an enumeration member, plain or kept with an unknown server value, to an ordinal.
template <class Enum>
void BeheerZetEnum(Enum& doel, int i)
{
    if constexpr (requires { doel.Waarde(); })
        doel = decltype(doel.Waarde())(i);
    else
        doel = Enum(i);
}

// The ordinal of an enumeration member; -1 for a value the client does not know.
template <class Enum>
int BeheerEnumIndex(const Enum& e)
{
    if constexpr (requires { e.Index(); })
        return e.Index();
    else
        return int(e);
}

// An enumeration read as its ordinal and written limited to the choices. A
// value the client does not know reads as no choice ("-1"), shows as it
// came, and a save that leaves it unchosen sends it back unchanged.
template <class E, class Enum>
TBeheerVeld KeuzeEnum(const QString& kop, const QStringList& keuzes, float breedte, Enum E::*lid)
{
    const int hoogste = int(keuzes.size()) - 1;
    TBeheerVeld v = BeheerKeuzeVeld<E>(
        kop, keuzes, breedte, [lid](const E& e) { return BeheerIntTekst(BeheerEnumIndex(e.*lid)); },
        [lid, hoogste](E& e, const QString& w) {
            const int i = BeheerInt(w);
            if (i >= 0)
                BeheerZetEnum(e.*lid, std::min(i, hoogste));
        });
    v.OnbekendTekst = BeheerLeesVan<E>([lid](const E& e) { return kvl::EnumTekst(e.*lid); });
    return v;
}

// An enumeration of four values, read as its ordinal and written limited to 0..3.
template <class E, class Enum>
TBeheerVeld Keuze4(const QString& kop, const QStringList& keuzes, float breedte, Enum E::*lid)
{
    return KeuzeEnum<E, Enum>(kop, keuzes, breedte, lid);
}

// A reference read as the id ("0" for none) and written as the object
// fetched by that id: none for "0" or an id the server does not know.
template <class E, class R>
TBeheerVeld Referentie(const QString& kop, float breedte, std::function<std::vector<TBeheerRef>()> refs,
                       kvl::TVerwijzing<R> E::*lid)
{
    TBeheerVeld v = BeheerRefVeld(
        kop, breedte, std::move(refs), BeheerLeesVan<E>([lid](const E& e) { return BeheerIntTekst((e.*lid).Id()); }),
        BeheerSchrijfVan<E>([lid](E& e, const QString& w) {
            if (TBeheerObj o = TBeheerData::Haal<R>(BeheerInt(w)))
                (e.*lid).Zet(Als<R>(o));
            else
                (e.*lid).Wis();
        }));
    v.RefNaam = BeheerLeesVan<E>([lid](const E& e) -> QString {
        const TBeheerObj o = TBeheerData::Haal<R>((e.*lid).Id());
        if (!o)
            return QString();
        const R& r = Als<R>(o);
        if constexpr (requires { r.Nummer; })
            return r.Nummer + QStringLiteral("  ") + r.Naam;
        else
            return r.Naam;
    });
    return v;
}

template <class E>
TBeheerVeld Datum(const QString& kop, float breedte, QDate E::*lid)
{
    return BeheerVeld<E>(
        kop, S::bsDatum, breedte, [lid](const E& e) { return BeheerDatumTekst(e.*lid); },
        [lid](E& e, const QString& v) { e.*lid = BeheerDatum(v); });
}

template <class E>
TBeheerVeld OptioneleDatum(const QString& kop, float breedte, std::optional<QDate> E::*lid)
{
    return BeheerVeld<E>(
        kop, S::bsDatum, breedte, [lid](const E& e) { return BeheerNullDatumTekst(e.*lid); },
        [lid](E& e, const QString& v) { e.*lid = BeheerNullDatum(v); });
}

// The texts of a fixed table of the domain.
template <size_t N>
QStringList Teksten(const std::array<const char16_t*, N>& tabel)
{
    QStringList uit;
    for (const char16_t* t : tabel)
        uit << QString::fromUtf16(t);
    return uit;
}

template <class E>
void Actief(TBeheerConfig& c)
{
    c.IsActief = [](const TBeheerObj& o) { return Als<E>(o).Actief; };
    c.ZetActief = [](const TBeheerObj& o, bool aan) { Als<E>(o).Actief = aan; };
}

template <class E>
void IdVan(TBeheerConfig& c)
{
    c.IdVan = [](const TBeheerObj& o) { return Als<E>(o).Id; };
}

inline TBeheerVeld Verplicht(TBeheerVeld v)
{
    v.Verplicht = true;
    return v;
}

inline TBeheerVeld AlleenGrid(TBeheerVeld v)
{
    v.InVenster = false;
    return v;
}

} // namespace BeheerVeldMakers
