#include "uJsonVelden.h"

#include "uDatum.h"
#include "uFout.h"

#include <QHash>

#include <algorithm>

namespace kvl {

QString DatumJson(const QDate& d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

QString DatumTijdJson(const QDateTime& dt)
{
    // The text carries no zone and is read as local time.
    return dt.toLocalTime().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz"));
}

QDate LeesDatum(const QString& tekst)
{
    if (tekst.isEmpty())
        return {};
    // A date may arrive as a date-time; the date part counts.
    QDate d = QDate::fromString(tekst.left(10), Qt::ISODate);
    return d;
}

namespace {

// "yyyy-MM-ddTHH:mm:ss" with an optional ".zzz" and nothing after it: the
// form the server writes. Read by hand; Qt's general parser is several
// times slower and this is read for every appointment of a list.
bool LeesVasteVorm(const QString& t, QDateTime& uit)
{
    const qsizetype n = t.size();
    if (n != 19 && n != 23)
        return false;
    auto cijfers = [&](qsizetype van, qsizetype aantal, int& w) {
        w = 0;
        for (qsizetype i = van; i < van + aantal; ++i) {
            const char16_t c = t[i].unicode();
            if (c < u'0' || c > u'9')
                return false;
            w = w * 10 + (c - u'0');
        }
        return true;
    };
    if (t[4] != u'-' || t[7] != u'-' || t[10] != u'T' || t[13] != u':' || t[16] != u':')
        return false;
    int j, m, d, u, mi, s, ms = 0;
    if (!cijfers(0, 4, j) || !cijfers(5, 2, m) || !cijfers(8, 2, d) || !cijfers(11, 2, u) || !cijfers(14, 2, mi) ||
        !cijfers(17, 2, s))
        return false;
    if (n == 23 && (t[19] != u'.' || !cijfers(20, 3, ms)))
        return false;
    const QDate datum(j, m, d);
    const QTime tijd(u, mi, s, ms);
    if (!datum.isValid() || !tijd.isValid())
        return false;
    uit = kvl::LokaalMoment(datum, tijd);
    return true;
}

} // namespace

QDateTime LeesDatumTijd(const QString& tekst)
{
    if (tekst.isEmpty())
        return {};
    QDateTime snel;
    if (LeesVasteVorm(tekst, snel))
        return snel;
    QDateTime dt = QDateTime::fromString(tekst, Qt::ISODateWithMs);
    if (!dt.isValid()) {
        // A local time the clock skips reads as the first moment after the
        // gap, as the server means it.
        const QDateTime wand = QDateTime::fromString(tekst + u'Z', Qt::ISODateWithMs);
        if (wand.isValid())
            return kvl::LokaalMoment(wand.date(), wand.time());
        const QDate d = QDate::fromString(tekst, Qt::ISODate);
        if (d.isValid())
            dt = d.startOfDay();
    }
    // A text with a zone is moved to local time; one without is local already.
    if (dt.isValid() && dt.timeSpec() != Qt::LocalTime)
        dt = dt.toLocalTime();
    return dt;
}

namespace detail {

struct TLeesContext {
    TXDataClient* Client = nullptr;
    QJsonValue Antwoord;             // the whole answer
    bool Verzameld = false;          // Ids filled from Antwoord yet?
    QHash<QString, QJsonObject> Ids; // "$id" -> object of this answer
    std::vector<QJsonValue> Stapel;  // "$id" of the objects being read
    TLeesContext* Vorige = nullptr;
};

namespace {

thread_local TLeesContext* GHuidig = nullptr;
thread_local const TEigenaar* GEigenaar = nullptr;

QString IdTekst(const QJsonValue& v)
{
    if (v.isDouble())
        return QString::number(v.toInteger());
    return v.toString();
}

void Verzamel(const QJsonValue& v, QHash<QString, QJsonObject>& ids)
{
    if (v.isArray()) {
        for (const QJsonValue& e : v.toArray())
            Verzamel(e, ids);
        return;
    }
    if (!v.isObject())
        return;
    const QJsonObject o = v.toObject();
    const auto id = o.constFind(QStringLiteral("$id"));
    if (id != o.constEnd() && !ids.contains(IdTekst(*id)))
        ids.insert(IdTekst(*id), o);
    for (auto it = o.constBegin(); it != o.constEnd(); ++it)
        if (it->isObject() || it->isArray())
            Verzamel(*it, ids);
}

// The "$id" objects are only needed once a "$ref" turns up, which most
// answers never hold: collect them then.
const QHash<QString, QJsonObject>& Ids(TLeesContext& c)
{
    if (!c.Verzameld) {
        Verzamel(c.Antwoord, c.Ids);
        c.Verzameld = true;
    }
    return c.Ids;
}

bool OpStapel(const TLeesContext& c, const QString& id)
{
    for (const QJsonValue& s : c.Stapel)
        if (IdTekst(s) == id)
            return true;
    return false;
}

} // namespace

bool HeeftLeesContext()
{
    return GHuidig != nullptr;
}

TXDataClient* LeesClient()
{
    return GHuidig ? GHuidig->Client : nullptr;
}

TAntwoordBereik::TAntwoordBereik(TXDataClient* client, const QJsonValue& antwoord) : FContext(new TLeesContext)
{
    FContext->Client = client;
    FContext->Vorige = GHuidig;
    FContext->Antwoord = antwoord;
    GHuidig = FContext;
}

TAntwoordBereik::~TAntwoordBereik()
{
    GHuidig = FContext->Vorige;
    delete FContext;
}

QJsonObject Ontrafel(const QJsonObject& o)
{
    const auto ref = o.constFind(QStringLiteral("$ref"));
    if (ref == o.constEnd() || !GHuidig)
        return o;
    const QString id = IdTekst(*ref);
    if (OpStapel(*GHuidig, id))
        return {};
    return Ids(*GHuidig).value(id);
}

bool IsVoorouder(const QJsonObject& o, int& id)
{
    const auto ref = o.constFind(QStringLiteral("$ref"));
    if (ref == o.constEnd() || !GHuidig)
        return false;
    const QString sleutel = IdTekst(*ref);
    if (!OpStapel(*GHuidig, sleutel))
        return false;
    id = Ids(*GHuidig).value(sleutel).value(QStringLiteral("Id")).toInt();
    return true;
}

TIdStapel::TIdStapel(const QJsonValue* id)
{
    if (id && GHuidig) {
        GHuidig->Stapel.push_back(*id);
        FGezet = true;
    }
}

void TLidTabel::Voeg(const char16_t* naam, int veld, const char16_t* annotatie)
{
    FSleutels.push_back({QStringView(naam), veld, false});
    if (annotatie) {
        FOpslag.push_back(std::make_unique<QString>(QString::fromUtf16(naam) + QString::fromUtf16(annotatie)));
        FSleutels.push_back({QStringView(*FOpslag.back()), veld, true});
    }
}

void TLidTabel::Sorteer()
{
    std::sort(FSleutels.begin(), FSleutels.end(),
              [](const TLidSleutel& a, const TLidSleutel& b) { return a.Naam.compare(b.Naam) < 0; });
}

const TLidSleutel* TLidTabel::Zoek(const QString& sleutel, qsizetype& cursor) const
{
    const qsizetype n = qsizetype(FSleutels.size());
    for (qsizetype i = cursor; i < n && i < cursor + 2; ++i)
        if (FSleutels[size_t(i)].Naam == sleutel) {
            cursor = i + 1;
            return &FSleutels[size_t(i)];
        }
    const auto it = std::lower_bound(FSleutels.begin(), FSleutels.end(), sleutel,
                                     [](const TLidSleutel& a, const QString& s) { return a.Naam.compare(s) < 0; });
    if (it == FSleutels.end() || it->Naam != sleutel)
        return nullptr;
    cursor = (it - FSleutels.begin()) + 1;
    return &*it;
}

TIdStapel::~TIdStapel()
{
    if (FGezet && GHuidig && !GHuidig->Stapel.empty())
        GHuidig->Stapel.pop_back();
}

const TEigenaar* SchrijfEigenaar()
{
    return GEigenaar;
}

TEigenaarBereik::TEigenaarBereik(const char16_t* set, int id) : FEigenaar{set, id}, FVorige(GEigenaar)
{
    GEigenaar = &FEigenaar;
}

TEigenaarBereik::~TEigenaarBereik()
{
    GEigenaar = FVorige;
}

void LeegVerwijzing(const char16_t* set)
{
    throw EKvlFout(QStringLiteral("De verwijzing naar ") + QString::fromUtf16(set) + QStringLiteral(" is leeg."));
}

int IdUitAdres(const QString& adres)
{
    // On a view: read for every reference of every object of a list.
    QStringView t(adres);
    while (t.endsWith(u'/'))
        t.chop(1);
    const qsizetype open = t.lastIndexOf(u'(');
    if (open < 0 || !t.endsWith(u')'))
        return 0;
    const QStringView sleutel = t.mid(open + 1, t.size() - open - 2);
    // Plain digits by hand (the common case); anything else as Qt reads it.
    if (sleutel.isEmpty() || sleutel.size() > 9)
        return sleutel.toInt();
    int id = 0;
    for (const QChar c : sleutel) {
        if (c < u'0' || c > u'9')
            return sleutel.toInt();
        id = id * 10 + (c.unicode() - u'0');
    }
    return id;
}

} // namespace detail

// ---- blobs ----

const QByteArray& TBlob::Inhoud() const
{
    if (!FGeladen && !FAdres.isEmpty()) {
        FInhoud = detail::LaadRuw(FClient, FAdres);
        FGeladen = true;
    }
    return FInhoud;
}

void TBlob::Zet(QByteArray inhoud)
{
    FInhoud = std::move(inhoud);
    FGeladen = true;
    FAdres.clear();
}

void TBlob::LeesLid(const QJsonValueConstRef* waarde, const QJsonValueConstRef* proxy)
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

void TBlob::SchrijfLid(TJsonSchrijver& s, QStringView naam) const
{
    if (!FGeladen)
        return;
    s.Naam(naam);
    if (FInhoud.isEmpty())
        s.Null();
    else
        s.Tekst(QString::fromLatin1(FInhoud.toBase64()));
}

} // namespace kvl
