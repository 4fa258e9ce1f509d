/*
 * Converts between JSON values and dates, amounts, numbers and texts, and keeps the state needed
 * while an answer is read. A TAntwoordBereik makes its context current for the thread; Ontrafel
 * and IsVoorouder resolve "$ref" members in it, and TIdStapel records which objects are being
 * read. The member readers take null and absent values as empty and raise EOnleesbaar for what
 * does not fit, unless a TMildLezen scope asks for the empty value. The two name tables must be
 * sorted before they are searched. TBlob loads its bytes on first request.
 */
#include "uJsonVelden.h"

#include "uDatum.h"
#include "uFout.h"

#include <QHash>

#include <algorithm>
#include <cmath>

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

char16_t TekenOp(const QString& t, qsizetype i)
{
    return t[i].unicode();
}

// Widened without a sign, so a UTF-8 byte above 0x7F stays between 0x80 and 0xFF and matches no
// digit or mark.
char16_t TekenOp(QByteArrayView t, qsizetype i)
{
    return char16_t(static_cast<unsigned char>(t[i]));
}

// "yyyy-MM-ddTHH:mm:ss" with an optional ".zzz" and nothing after it: the
// form the server writes. Read by hand; Qt's general parser is several
// times slower and this is read for every appointment of a list.
template <class Tekst>
bool LeesVasteVorm(const Tekst& t, QDateTime& uit)
{
    const qsizetype n = t.size();
    // Length 19 has no milliseconds, 23 has exactly three digits of them. A zone shows in the
    // length, 20 with a Z, or in the missing point at position 19, and goes to the general parser.
    if (n != 19 && n != 23)
        return false;
    auto cijfers = [&](qsizetype van, qsizetype aantal, int& w) {
        w = 0;
        for (qsizetype i = van; i < van + aantal; ++i) {
            const char16_t c = TekenOp(t, i);
            if (c < u'0' || c > u'9')
                return false;
            w = w * 10 + (c - u'0');
        }
        return true;
    };
    if (TekenOp(t, 4) != u'-' || TekenOp(t, 7) != u'-' || TekenOp(t, 10) != u'T' || TekenOp(t, 13) != u':' ||
        TekenOp(t, 16) != u':')
        return false;
    int j, m, d, u, mi, s, ms = 0;
    if (!cijfers(0, 4, j) || !cijfers(5, 2, m) || !cijfers(8, 2, d) || !cijfers(11, 2, u) || !cijfers(14, 2, mi) ||
        !cijfers(17, 2, s))
        return false;
    if (n == 23 && (TekenOp(t, 19) != u'.' || !cijfers(20, 3, ms)))
        return false;
    const QDate datum(j, m, d);
    const QTime tijd(u, mi, s, ms);
    // The right shape is not enough: 2024-02-30 has only digits and marks in place and stops here.
    if (!datum.isValid() || !tijd.isValid())
        return false;
    uit = kvl::LokaalMoment(datum, tijd);
    return true;
}

} // namespace

// Tries the fixed form first and Qt's parsers after it. An empty text and one that none of them
// can read both give an invalid QDateTime.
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
    // A text with a zone is moved to local time; one without is local
    // already, and a time the clock shows twice is its first moment.
    if (dt.isValid() && dt.timeSpec() != Qt::LocalTime)
        dt = dt.toLocalTime();
    else if (dt.isValid())
        dt = kvl::LokaalMoment(dt.date(), dt.time());
    return dt;
}

namespace detail {

// The state of one answer, owned by a TAntwoordBereik. Vorige links to the context that was
// current before, so that reading one answer can start while another is still being read.
struct TLeesContext {
    TXDataClient* Client = nullptr;
    QJsonValue Antwoord;             // the whole answer
    bool Verzameld = false;          // Ids filled from Antwoord yet?
    QHash<QString, QJsonObject> Ids; // "$id" -> object of this answer
    std::vector<QJsonValue> Stapel;  // "$id" of the objects being read
    TLeesContext* Vorige = nullptr;
};

namespace {

// One per thread, so threads that read answers at the same time do not see each other's context.
thread_local TLeesContext* GHuidig = nullptr;
thread_local const TEigenaar* GEigenaar = nullptr;

// A "$id" or "$ref" may be a number or a text; both give the same key, so 7 matches "7".
QString IdTekst(const QJsonValue& v)
{
    if (v.isDouble())
        return QString::number(v.toInteger());
    return v.toString();
}

// Walks the whole tree, outer objects before inner ones. The first object found with a given "$id"
// keeps it and a later duplicate is passed over.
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
    // The flag decides, not an empty table, so an answer without any "$id" is still walked only
    // once.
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

// Scopes must end in the reverse order of their start and on the same thread, because the
// destructor makes Vorige current again.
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

// An object without "$ref" comes back unchanged. A reference to an object still being read gives
// an empty object, since following it would go round in a circle; IsVoorouder supplies that
// object's Id instead. An unknown reference also gives an empty object.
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

// The id is written only when the answer is true, and becomes 0 when the ancestor has no numeric
// Id.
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

// FGezet tells the destructor whether an entry was pushed, so that pushes and pops stay paired
// when there was no id or no context.
TIdStapel::TIdStapel(const QJsonValue* id)
{
    if (id && GHuidig) {
        GHuidig->Stapel.push_back(*id);
        FGezet = true;
    }
}

// The keys are views, so naam must outlive the table. A name joined with its annotation needs
// storage of its own, held by pointer in FOpslag so that the QString stays in place when the
// vector grows.
void TLidTabel::Voeg(const char16_t* naam, int veld, const char16_t* annotatie)
{
    FSleutels.push_back({QStringView(naam), veld, false});
    if (annotatie) {
        FOpslag.push_back(std::make_unique<QString>(QString::fromUtf16(naam) + QString::fromUtf16(annotatie)));
        FSleutels.push_back({QStringView(*FOpslag.back()), veld, true});
    }
}

// Has to run after the last Voeg and before Zoek, whose binary search relies on this order.
void TLidTabel::Sorteer()
{
    std::sort(FSleutels.begin(), FSleutels.end(),
              [](const TLidSleutel& a, const TLidSleutel& b) { return a.Naam.compare(b.Naam) < 0; });
}

// Tries the entry at cursor and the one after it before the binary search, which names arriving in
// sorted order therefore seldom need. A hit moves cursor just past the entry found; a miss leaves
// it alone.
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

void TBytesTabel::Voeg(const char16_t* naam, int veld, const char16_t* annotatie)
{
    const QByteArray plain = QStringView(naam).toLatin1();
    FSleutels.push_back({plain, veld, false});
    if (annotatie)
        FSleutels.push_back({plain + QStringView(annotatie).toLatin1(), veld, true});
}

void TBytesTabel::Sorteer()
{
    // FSleutels keeps the order of the Voeg calls, which the cursor in Zoek follows. Only the
    // indexes are sorted, for the binary search.
    FGesorteerd.resize(FSleutels.size());
    for (size_t i = 0; i < FSleutels.size(); ++i)
        FGesorteerd[i] = int(i);
    std::sort(FGesorteerd.begin(), FGesorteerd.end(),
              [&](int a, int b) { return FSleutels[size_t(a)].Naam < FSleutels[size_t(b)].Naam; });
}

const TBytesSleutel* TBytesTabel::Zoek(QByteArrayView sleutel, qsizetype& cursor) const
{
    // In the record's order the next member is the next entry, or the one
    // after when a member came as its annotation only.
    const qsizetype n = qsizetype(FSleutels.size());
    for (qsizetype i = cursor; i < n && i < cursor + 3; ++i)
        if (FSleutels[size_t(i)].Naam == sleutel) {
            cursor = i + 1;
            return &FSleutels[size_t(i)];
        }
    const auto it = std::lower_bound(FGesorteerd.begin(), FGesorteerd.end(), sleutel,
                                     [&](int a, QByteArrayView s) { return QByteArrayView(FSleutels[size_t(a)].Naam) < s; });
    if (it == FGesorteerd.end() || FSleutels[size_t(*it)].Naam != sleutel)
        return nullptr;
    // The cursor counts in FSleutels, so it comes from the index stored at it and not from the
    // place in FGesorteerd.
    cursor = *it + 1;
    return &FSleutels[size_t(*it)];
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

// The former owner is saved in the initialiser list, before GEigenaar changes, so scopes can nest.
// GEigenaar then points into this object, which must stay in place until it ends.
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

// Takes the number between the last brackets, so "X(12)/" gives 12. The answer is 0 when there is
// no such key or when it is not a whole number that fits an int.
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
    // At most nine digits reach this loop, so id stays at or below 999999999 and cannot overflow
    // an int.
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
    // The first call loads and keeps the bytes. If LaadRuw throws, FGeladen is still false and the
    // next call tries again.
    if (!FGeladen && !FAdres.isEmpty()) {
        FInhoud = detail::LaadRuw(FClient, FAdres);
        FGeladen = true;
    }
    return FInhoud;
}

void TBlob::Zet(QByteArray inhoud)
{
    // From here on the content given counts as loaded, so SchrijfLid writes it, and without an
    // address Inhoud has nothing left to fetch.
    FInhoud = std::move(inhoud);
    FGeladen = true;
    FAdres.clear();
}

void TBlob::SchrijfLid(TJsonSchrijver& s, QStringView naam) const
{
    // A blob neither loaded nor set is left out of the body altogether; null is written only for
    // content that is known to be empty.
    if (!FGeladen)
        return;
    s.Naam(naam);
    if (FInhoud.isEmpty())
        s.Null();
    else
        s.Tekst(QString::fromLatin1(FInhoud.toBase64()));
}

// ---- values that do not read as their member's kind ----

EOnleesbaar::EOnleesbaar(QString wat, QString waarde, QString lid)
    : EKvlFout(QStringLiteral("Onleesbaar antwoord van de server: ") + (lid.isEmpty() ? QString() : lid + u' ') +
               waarde + QStringLiteral(" is ") + wat + u'.'),
      FWat(std::move(wat)), FWaarde(std::move(waarde)), FLid(std::move(lid))
{
}

// Throws in either case. The first caller to give a name fixes it, and callers further up pass the
// error on with that name.
void EOnleesbaar::MetLid(const char16_t* lid) const
{
    if (!FLid.isEmpty())
        throw *this;
    throw EOnleesbaar(FWat, FWaarde, QString::fromUtf16(lid));
}

namespace detail {

namespace {

QString WaardeTekst(const QJsonValue& j)
{
    switch (j.type()) {
    case QJsonValue::String: return u'"' + j.toString() + u'"';
    case QJsonValue::Double: return DoubleTekst(j.toDouble());
    case QJsonValue::Bool: return j.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Array: return QStringLiteral("een lijst");
    case QJsonValue::Object: return QStringLiteral("een object");
    default: return QStringLiteral("null");
    }
}

// A counter and not a flag, so that TMildLezen scopes can nest and leniency lasts until the
// outermost one ends.
thread_local int GMild = 0;

// Raises, unless a lenient reader asked for the kind's empty value.
template <class T>
T Onleesbaar(const char16_t* wat, const QJsonValue& j)
{
    if (GMild > 0)
        return T();
    throw EOnleesbaar(QString::fromUtf16(wat), WaardeTekst(j));
}

bool IsLeeg(const QJsonValue& j)
{
    return j.isNull() || j.isUndefined();
}

// Money written as a decimal text, with an optional exponent ("12.34567",
// "1.5E3"): the nearest 1/10000, ties to even; none when it is no number or
// does not fit.
std::optional<Currency> BedragUitTekst(QStringView t)
{
    t = t.trimmed();
    bool negatief = false;
    if (!t.isEmpty() && (t.front() == u'-' || t.front() == u'+')) {
        negatief = t.front() == u'-';
        t = t.mid(1);
    }
    QString cijfers; // the digits without the point
    qsizetype decimalen = 0;
    bool naPunt = false;
    qsizetype i = 0;
    for (; i < t.size(); ++i) {
        const char16_t c = t[i].unicode();
        if (c == u'.' && !naPunt) {
            naPunt = true;
        } else if (c >= u'0' && c <= u'9') {
            cijfers += QChar(c);
            if (naPunt)
                ++decimalen;
        } else {
            break;
        }
    }
    if (cijfers.isEmpty())
        return std::nullopt;
    qint64 exponent = 0;
    if (i < t.size()) {
        if (t[i] != u'e' && t[i] != u'E')
            return std::nullopt;
        ++i;
        bool expNegatief = false;
        if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) {
            expNegatief = t[i] == u'-';
            ++i;
        }
        if (i == t.size())
            return std::nullopt;
        for (; i < t.size(); ++i) {
            const char16_t c = t[i].unicode();
            if (c < u'0' || c > u'9')
                return std::nullopt;
            // The cap keeps a long row of exponent digits from overflowing qint64.
            exponent = std::min<qint64>(exponent * 10 + (c - u'0'), 1000000);
        }
        if (expNegatief)
            exponent = -exponent;
    }
    // Value = cijfers * 10^(exponent - decimalen); in units of 1/10000:
    // cijfers * 10^verschuif.
    const qint64 verschuif = exponent - qint64(decimalen) + 4;
    qsizetype eerste = 0;
    // Leading zeros would spoil the length tests below. One digit is kept, so "000" becomes "0"
    // and is still recognised as zero.
    while (eerste < cijfers.size() - 1 && cijfers[eerste] == u'0')
        ++eerste;
    cijfers = cijfers.mid(eerste);
    QString heel, rest;
    if (verschuif >= 0) {
        // Zero is settled before the limit on the shift, because 0E50 is a proper amount. Any
        // other digit with more than 19 zeros behind it is beyond 64 bits.
        if (cijfers == u"0")
            return Currency();
        if (verschuif > 19)
            return std::nullopt;
        heel = cijfers + QString(qsizetype(verschuif), u'0');
    } else {
        const qint64 weg = -verschuif;
        if (weg >= cijfers.size()) {
            heel = QStringLiteral("0");
            // Digits that start below the first dropped place are less than half.
            rest = weg == cijfers.size() ? cijfers : QString();
        } else {
            heel = cijfers.left(cijfers.size() - weg);
            rest = cijfers.mid(cijfers.size() - weg);
        }
    }
    // Nineteen digits are at most 9999999999999999999, which a quint64 holds; the signed limit is
    // tested after rounding.
    if (heel.size() > 19)
        return std::nullopt;
    bool ok = false;
    const quint64 waarde = heel.toULongLong(&ok);
    if (!ok)
        return std::nullopt;
    quint64 eenheden = waarde;
    if (!rest.isEmpty()) {
        const char16_t eerstWeg = rest[0].unicode();
        bool meerDanHelft = eerstWeg > u'5';
        bool preciesHelft = false;
        // Exactly half is a 5 with nothing but zeros after it. 0.00005 leaves the even 0 and stays
        // 0 units, while 0.00015 leaves the odd 1 and becomes 2.
        if (eerstWeg == u'5') {
            meerDanHelft = false;
            for (qsizetype k = 1; k < rest.size() && !meerDanHelft; ++k)
                meerDanHelft = rest[k] != u'0';
            preciesHelft = !meerDanHelft;
        }
        if (meerDanHelft || (preciesHelft && (waarde & 1)))
            ++eenheden;
    }
    // The negative side reaches one unit further, as in qint64 itself. Negating while still
    // unsigned lets that lowest value be formed without overflow.
    if (eenheden > quint64(INT64_MAX) + (negatief ? 1 : 0))
        return std::nullopt;
    return Currency::VanEenheden(negatief ? qint64(0 - eenheden) : qint64(eenheden));
}

} // namespace

bool LeesBool(const QJsonValue& j)
{
    if (j.isBool())
        return j.toBool();
    // A lenient reader takes only the member's own kind.
    if (IsLeeg(j) || GMild > 0)
        return false;
    // Only 0 and 1 count as a yes or no; a 2 runs on to the error at the end.
    if (j.isDouble()) {
        const double d = j.toDouble();
        if (d == 0 || d == 1)
            return d == 1;
    } else if (j.isString()) {
        const QString t = j.toString().trimmed();
        if (t.compare(u"true", Qt::CaseInsensitive) == 0 || t == u"1")
            return true;
        if (t.compare(u"false", Qt::CaseInsensitive) == 0 || t == u"0")
            return false;
    }
    return Onleesbaar<bool>(u"geen ja of nee", j);
}

qint64 LeesGeheel(const QJsonValue& j, qint64 min, qint64 max)
{
    if (IsLeeg(j))
        return 0;
    if (j.isDouble()) {
        // toInteger answers 0 for a fraction or what does not fit.
        const qint64 w = j.toInteger();
        // A 0 is believed only when the double is 0 as well, so 2.5 or 1e30 is reported and not
        // read as 0.
        if ((w != 0 || j.toDouble() == 0) && w >= min && w <= max)
            return w;
    } else if (j.isString()) {
        bool ok = false;
        const qint64 w = j.toString().trimmed().toLongLong(&ok);
        if (ok && w >= min && w <= max)
            return w;
    }
    return Onleesbaar<qint64>(u"geen geheel getal", j);
}

double LeesDouble(const QJsonValue& j)
{
    if (j.isDouble())
        return j.toDouble();
    if (IsLeeg(j))
        return 0;
    if (j.isString()) {
        bool ok = false;
        const double d = j.toString().trimmed().toDouble(&ok);
        if (ok && std::isfinite(d))
            return d;
    }
    return Onleesbaar<double>(u"geen getal", j);
}

Currency LeesBedrag(const QJsonValue& j)
{
    if (IsLeeg(j))
        return {};
    if (j.isDouble()) {
        const double d = j.toDouble();
        // Beyond what a 64-bit count of 1/10000 holds.
        if (std::fabs(d) < 9.2e14)
            return Currency::VanDouble(d);
    } else if (j.isString()) {
        // A text is rounded on its own decimal digits, without the binary rounding that a detour
        // through double would add.
        if (const std::optional<Currency> c = BedragUitTekst(j.toString()))
            return *c;
    }
    return Onleesbaar<Currency>(u"geen bedrag", j);
}

QString LeesTekst(const QJsonValue& j)
{
    if (j.isString())
        return j.toString();
    if (IsLeeg(j) || GMild > 0)
        return {};
    if (j.isDouble()) {
        const double d = j.toDouble();
        // Below 9.0e15, just under 2^53, a double holds whole numbers exactly, so the cast to
        // qint64 loses nothing.
        if (std::fabs(d) < 9.0e15 && d == std::floor(d))
            return QString::number(qint64(d));
        return DoubleTekst(d);
    }
    return Onleesbaar<QString>(u"geen tekst", j);
}

namespace {

// Null, absent or an empty text is no date; what reads as none is
// unreadable: read as no date, the next Put would wipe the server's date.
template <class T>
T LeesDatumSoort(const QJsonValue& j, T (*lees)(const QString&), const char16_t* wat)
{
    if (j.isString()) {
        const QString t = j.toString();
        if (t.isEmpty())
            return {};
        // The parser's invalid result is not passed on: unlike an empty text, it leads to the
        // error at the end or, for a lenient reader, to no date.
        const T d = lees(t);
        if (d.isValid())
            return d;
    } else if (IsLeeg(j)) {
        return {};
    }
    return Onleesbaar<T>(wat, j);
}

} // namespace

QDate LeesDatumLid(const QJsonValue& j)
{
    return LeesDatumSoort<QDate>(j, &LeesDatum, u"geen datum");
}

QDateTime LeesDatumTijdLid(const QJsonValue& j)
{
    return LeesDatumSoort<QDateTime>(j, &LeesDatumTijd, u"geen datum en tijd");
}

QDate LeesDatumLid(QByteArrayView utf8)
{
    return LeesDatumLid(QJsonValue(QString::fromUtf8(utf8)));
}

QDateTime LeesDatumTijdLid(QByteArrayView utf8)
{
    // The server's own form without making a text of it first.
    QDateTime snel;
    if (LeesVasteVorm(utf8, snel))
        return snel;
    return LeesDatumTijdLid(QJsonValue(QString::fromUtf8(utf8)));
}

// Writes back scalars only: an array, an object or an undefined value becomes null. Whole numbers
// take the integer form under the same limit as in LeesTekst.
void SchrijfOnbekend(TJsonSchrijver& s, const QJsonValue& w)
{
    switch (w.type()) {
    case QJsonValue::String: s.Tekst(w.toString()); break;
    case QJsonValue::Double: {
        const double d = w.toDouble();
        if (std::fabs(d) < 9.0e15 && d == std::floor(d))
            s.Getal(qint64(d));
        else
            s.Getal(d);
        break;
    }
    case QJsonValue::Bool: s.Bool(w.toBool()); break;
    default: s.Null(); break;
    }
}

QString OnbekendTekst(const QJsonValue& w)
{
    // A text of blanks alone counts as nothing to show, yet any other text is returned untrimmed.
    if (w.isString() && !w.toString().trimmed().isEmpty())
        return w.toString();
    return QStringLiteral("onbekend");
}

} // namespace detail

TMildLezen::TMildLezen()
{
    // The count is per thread, so a scope must end on the thread where it began.
    ++detail::GMild;
}

TMildLezen::~TMildLezen()
{
    --detail::GMild;
}

} // namespace kvl
