#pragma once
// Shared by the entity tests: every entity in one type list, and a filler
// that gives every member of an entity a value that is not its default.

#include "uEntities.h"

#include <QJsonDocument>
#include <QTimeZone>
#include <tuple>

namespace proef {

using TAlleEntiteiten = std::tuple<
    // clients, dossier and care
    TKlant, TKlantGroep, TVerzekeraar, TAnamnese, TBehandeling, TZorgtraject, TVoetenkaart, TVoetMarkering,
    TMarkeringCategorie, TDossierFoto, TFotoAnalyse, TKlantNotitie, TIntakeFormulier, TIntakeVraag, TWkkgzMelding,
    // agenda, staff and locations
    TAfspraak, TBehandelingType, TMedewerker, TWerktijd, TBlokkade, TVestiging, TBehandelkamer,
    // invoices, payments and cash
    TFactuur, TFactuurRegel, TBetaling, TVerzamelFactuur, TKortingSoort, TGeparkeerdeBon, TKasAfsluiting,
    TFactuurOpmaak,
    // products, purchasing and stock
    TProduct, TArtikelGroep, TVoorraadLocatie, TVoorraadMutatie, TLeverancier, TKostensoort, TVasteLast,
    TInkoopFactuur, TInkoopFactuurRegel, TInkoopDocument, TInkoopBoeking, TPakbon, TPakbonRegel,
    // ledger, VAT rates and assets
    TGrootboekrekening, TJournaalpost, TJournaalRegel, TBtwTarief, TBedrijfsmiddel,
    // settings, messages, website and audit
    TInstelling, TMailFooter, TBerichtLog, TMailing, TWebsiteAfbeelding, TWebsiteActie, TAuditLog>;

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
struct IsVerwijzing : std::false_type {};
template <class T>
struct IsVerwijzing<kvl::TVerwijzing<T>> : std::true_type {};
template <class T>
struct IsEnumWaarde : std::false_type {};
template <class E>
struct IsEnumWaarde<kvl::TEnumWaarde<E>> : std::true_type {};
template <class T>
struct IsEigenLijst : std::false_type {};
template <class T, auto R>
struct IsEigenLijst<kvl::TEigenLijst<T, R>> : std::true_type {};

// A value that is not the default of its kind; `n` varies it.
template <class T>
void VulWaarde(T& v, int n)
{
    if constexpr (IsOptional<T>::value) {
        v.emplace();
        VulWaarde(*v, n);
    } else if constexpr (std::is_same_v<T, bool>)
        v = true;
    else if constexpr (std::is_same_v<T, int> || std::is_same_v<T, qint64>)
        v = 100 + n;
    else if constexpr (std::is_same_v<T, double>)
        v = 1.25 + n;
    else if constexpr (std::is_same_v<T, Currency>)
        v = Currency::VanEenheden(123456789 + n); // 12345.6789 + n/10000
    else if constexpr (std::is_same_v<T, QString>)
        v = QStringLiteral("tekst %1 \u00e9\"'&").arg(n);
    else if constexpr (std::is_same_v<T, QDate>)
        v = QDate(2026, 3, 1 + n % 28);
    else if constexpr (std::is_same_v<T, QDateTime>)
        v = QDateTime(QDate(2026, 4, 1 + n % 28), QTime(13, 14, 15, 167));
    else if constexpr (std::is_same_v<T, kvl::TBlob>)
        v.Zet(QByteArray("\x00\x01\xff" "blob", 7) + QByteArray::number(n));
    else if constexpr (IsVerwijzing<T>::value)
        v.ZetId(40 + n);
    else if constexpr (IsEigenLijst<T>::value)
        v().clear();
    else if constexpr (kvl::IsKvlEnum<T>)
        v = T(kvl::EnumAantal<T>() - 1);
    else if constexpr (IsEnumWaarde<T>::value)
        v.ZetIndex(kvl::EnumAantal<decltype(v.Waarde())>() - 1);
    else
        static_assert(sizeof(T) == 0, "unknown member kind");
}

template <class E>
void VulAlles(E& e)
{
    int n = 0;
    kvl::Pas([&](const auto&... veld) { (VulWaarde(e.*(veld.Lid), n++), ...); }, E::KvlVelden());
}

inline QJsonObject AlsObject(const QByteArray& json)
{
    return QJsonDocument::fromJson(json).object();
}

} // namespace proef
