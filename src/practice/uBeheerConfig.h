#pragma once
// The description of one master-data list: its query, how a new object
// starts, its fields and how each is read from and written to an object,
// its checks and extra buttons. TFmxBeheer shows and edits any list so
// described. Every field value passes between object and screen as a value
// string: invariant numbers, dates "yyyy-mm-dd", yes/no "1"/"0", a choice
// as its index, a reference as its id.

#include "uClientSession.h"
#include "uNakijken.h"
#include "uSamenvoegen.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

// One entity object of a list, whatever its type; it sends itself with the
// session's entity client.
class TBeheerObject {
public:
    using TBeschrijf = std::function<std::vector<kvl::TVerschil>(const std::shared_ptr<TBeheerObject>& nu)>;
    virtual ~TBeheerObject() = default;
    virtual std::shared_ptr<TBeheerObject> Kopie() const = 0;
    virtual void Post() = 0;
    // Puts the object as it is, whatever the server holds.
    virtual void Put() = 0;
    // Puts the object over what another desk saved since `geladen` (a copy
    // of it as loaded) was read: kvl::PutSamengevoegd. The object then
    // holds what was sent.
    virtual void PutSamengevoegd(const TBeheerObject& geladen, const kvl::TSamenvoegTekst& tekst,
                                 const TBeschrijf& beschrijf) = 0;
    virtual void Delete() = 0;
    // The set's highest id, and the objects made after one: what a post
    // whose answer was lost may have made.
    virtual int HoogsteId() const = 0;
    virtual std::vector<std::shared_ptr<TBeheerObject>> NaId(int id) const = 0;
};
using TBeheerObj = std::shared_ptr<TBeheerObject>;

template <class E>
class TBeheerVan final : public TBeheerObject {
public:
    explicit TBeheerVan(E e = {}) : Waarde(std::move(e)) {}
    void Post() override { TClientSession::Instance().Client().Post(Waarde); }
    std::shared_ptr<TBeheerObject> Kopie() const override { return std::make_shared<TBeheerVan<E>>(Waarde); }
    // geen samenvoegen: for what was just found or made, not loaded before
    void Put() override { TClientSession::Instance().Client().Put(Waarde); }
    void PutSamengevoegd(const TBeheerObject& geladen, const kvl::TSamenvoegTekst& tekst,
                         const TBeschrijf& beschrijf) override
    {
        std::function<std::vector<kvl::TVerschil>(const E&)> b;
        if (beschrijf)
            b = [&beschrijf](const E& nu) { return beschrijf(std::make_shared<TBeheerVan<E>>(nu)); };
        Waarde = kvl::PutSamengevoegd(TClientSession::Instance().Client(),
                                      dynamic_cast<const TBeheerVan<E>&>(geladen).Waarde, Waarde, tekst, b);
    }
    void Delete() override { TClientSession::Instance().Client().Delete(Waarde); }
    int HoogsteId() const override { return ::HoogsteId<E>(); }
    std::vector<TBeheerObj> NaId(int id) const override
    {
        std::vector<TBeheerObj> uit;
        for (E& e : ::NaId<E>(id))
            uit.push_back(std::make_shared<TBeheerVan<E>>(std::move(e)));
        return uit;
    }
    E Waarde;
};

template <class E>
TBeheerObj BeheerObject(E e = {})
{
    return std::make_shared<TBeheerVan<E>>(std::move(e));
}

// The entity inside an object; a list's callbacks only ever see their own type.
template <class E>
E& Als(const TBeheerObj& o)
{
    auto* v = dynamic_cast<TBeheerVan<E>*>(o.get());
    if (!v)
        throw std::logic_error("Beheerobject van een ander type");
    return v->Waarde;
}

enum class TBeheerSoort { bsTekst, bsMemo, bsGetal, bsDecimaal, bsBedrag, bsVink, bsDatum, bsKeuze, bsRef, bsKlant, bsKleur };

struct TBeheerRef {
    int Id = 0;
    QString Naam;
};

using TBeheerLees = std::function<QString(const TBeheerObj&)>;
using TBeheerSchrijf = std::function<void(const TBeheerObj&, const QString&)>;

struct TBeheerVeld {
    QString Kop;
    TBeheerSoort Soort = TBeheerSoort::bsTekst;
    float Breedte = 0;  // 0 or less: no grid column, not searched
    bool InVenster = false;
    bool Verplicht = false;
    bool AlleenLezen = false;
    QString Uitleg;
    QStringList Keuzes;
    std::function<std::vector<TBeheerRef>()> Refs;
    // The name of the stored reference, for one the list does not hold (an
    // inactive one); may raise.
    TBeheerLees RefNaam;
    // The shown text of a stored choice outside the list (a value the client
    // does not know), as it came.
    TBeheerLees OnbekendTekst;
    TBeheerLees Lees;
    TBeheerSchrijf Schrijf;
    TBeheerLees Toon;
    // The refusal of a value before anything is written (empty: accepted).
    std::function<QString(const QString& waarde)> Weigering;
};

struct TBeheerKnop {
    QString Tekst;
    float Breedte = 0;  // 0 or less: 110
    std::function<void(const TBeheerObj&)> Actie;  // null object: no row chosen
};

struct TBeheerConfig {
    QString Naam;
    QString Titel;
    QString Enkelvoud;
    QString Info;
    std::function<std::vector<TBeheerObj>(bool metInactief)> Lijst;
    std::function<TBeheerObj()> Nieuw;
    std::function<int(const TBeheerObj&)> IdVan;
    std::vector<TBeheerVeld> Velden;
    int StrekKolom = 0;
    std::function<bool(const TBeheerObj&)> IsActief;
    std::function<void(const TBeheerObj&, bool)> ZetActief;
    bool MagVerwijderen = false;
    QString InactiefTekst;
    bool AlleenLezen = false;
    std::function<QString(const TBeheerObj&)> Controle;
    std::function<void(const TBeheerObj&, bool nieuw)> VoorOpslaan;
    std::function<void(const TBeheerObj&)> NaOpslaan;
    std::vector<TBeheerKnop> Knoppen;
    float VensterBreedte = 0;  // 0 or less: 600
};

// ---- value-string converters (never raise) ----

int BeheerInt(const QString& s);
double BeheerGetal(const QString& s);
QDate BeheerDatum(const QString& s);  // null date: no date
bool BeheerBool(const QString& s);
std::optional<QString> BeheerNullTekst(const QString& s);
QString BeheerIntTekst(int n);
QString BeheerGetalTekst(double d);
QString BeheerDatumTekst(const QDate& d);
QString BeheerDatumTekst(const QDateTime& d);
QString BeheerBoolTekst(bool b);
QString BeheerNullDatumTekst(const std::optional<QDate>& d);
std::optional<QDate> BeheerNullDatum(const QString& s);

// An amount as a value string ("12.5") and back, exact to 1/10000; a text
// that is no number gives 0.
QString BeheerBedragTekst(Currency c);
Currency BeheerBedrag(const QString& s);

// The value string of a typed decimal: with a comma, points group the
// thousands and the comma is the decimal sign; without one a single point
// is the decimal sign. Empty gives "0"; none when it is no number.
std::optional<QString> BeheerDecimaalInvoer(const QString& tekst);

// ---- field makers ----

TBeheerVeld BeheerVeld(const QString& kop, TBeheerSoort soort, float breedte, TBeheerLees lees,
                       TBeheerSchrijf schrijf);
TBeheerVeld BeheerKeuzeVeld(const QString& kop, const QStringList& keuzes, float breedte, TBeheerLees lees,
                            TBeheerSchrijf schrijf);
TBeheerVeld BeheerRefVeld(const QString& kop, float breedte, std::function<std::vector<TBeheerRef>()> refs,
                          TBeheerLees lees, TBeheerSchrijf schrijf);

// The same on the entity type itself; a null writer makes the field read-only.
template <class E>
TBeheerLees BeheerLeesVan(std::function<QString(const E&)> lees)
{
    if (!lees)
        return {};
    return [lees](const TBeheerObj& o) { return lees(Als<E>(o)); };
}
template <class E>
TBeheerSchrijf BeheerSchrijfVan(std::function<void(E&, const QString&)> schrijf)
{
    if (!schrijf)
        return {};
    return [schrijf](const TBeheerObj& o, const QString& v) { schrijf(Als<E>(o), v); };
}
template <class E>
TBeheerVeld BeheerVeld(const QString& kop, TBeheerSoort soort, float breedte, std::function<QString(const E&)> lees,
                       std::function<void(E&, const QString&)> schrijf)
{
    return BeheerVeld(kop, soort, breedte, BeheerLeesVan<E>(std::move(lees)), BeheerSchrijfVan<E>(std::move(schrijf)));
}
template <class E>
TBeheerVeld BeheerKeuzeVeld(const QString& kop, const QStringList& keuzes, float breedte,
                            std::function<QString(const E&)> lees, std::function<void(E&, const QString&)> schrijf)
{
    return BeheerKeuzeVeld(kop, keuzes, breedte, BeheerLeesVan<E>(std::move(lees)),
                           BeheerSchrijfVan<E>(std::move(schrijf)));
}

// ---- the generic loaders ----

class TBeheerData {
public:
    TBeheerData() = delete;

    template <class E>
    static std::vector<TBeheerObj> Lijst(const QString& query)
    {
        std::vector<E> lijst = TClientSession::Instance().Client().List<E>(query);
        std::vector<TBeheerObj> uit;
        uit.reserve(lijst.size());
        for (E& e : lijst)
            uit.push_back(BeheerObject<E>(std::move(e)));
        return uit;
    }

    // None for an id of 0 or less (no request) and for an id the server does not know.
    template <class E>
    static TBeheerObj Haal(int id)
    {
        if (id <= 0)
            return {};
        std::vector<E> lijst = TClientSession::Instance().Client().List<E>(QStringLiteral("$filter=Id eq %1").arg(id));
        if (lijst.empty())
            return {};
        return BeheerObject<E>(std::move(lijst.front()));
    }
};

// ---- helpers of the configurations ----

// "$filter=Actief eq true&" before the query unless inactive rows are wanted.
QString MetActiefFilter(bool metInactief, const QString& query);
QString LeesNullTekst(const std::optional<QString>& waarde);
// The active ledger accounts ("Nummer  Naam") and cost types; a failing load raises.
std::vector<TBeheerRef> GrootboekRefs();
std::vector<TBeheerRef> KostensoortRefs();
