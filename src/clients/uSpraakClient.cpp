/*
 * Builds the JSON request bodies for the speech service, posts them through the shared client
 * session and reads the reply into a TSpraakVoorstelInfo. Both posts hand the raw reply to
 * LeesNaVersturen, which marks a reading failure as an unknown outcome; LeesSpraakVoorstel itself
 * has no such mark, since it may be called without a post before it. The NotitieId of a proposal
 * that was read is what SpraakVerwerk or SpraakVerwerp later takes to process or drop it. Missing
 * or odd fields become 0 or empty text, so one bad field does not cost the user the whole
 * proposal.
 */
#include "uSpraakClient.h"

#include "uClientSession.h"
#include "uFout.h"
#include "uJsonSchrijver.h"
#include "uServiceInterfacesKlant.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QStringList>

#include <climits>
#include <cmath>

namespace {

// The speech service may take minutes on a long recording.
constexpr int SpraakTimeoutMs = 300000;

QString OnverwachtAntwoord() { return QStringLiteral("Onverwacht antwoord van de server."); }

// The reply is read leniently: the service has sent numbers as strings
// and the marker list both as a string and as an array.
QString JsonTekst(const QJsonObject& o, QStringView naam)
{
    const QJsonValue w = o.value(naam);
    switch (w.type()) {
    case QJsonValue::String: return w.toString();
    case QJsonValue::Null:
    case QJsonValue::Undefined: return QString();
    case QJsonValue::Bool: return w.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double: return DoubleTekst(w.toDouble());
    // An array is written back as compact JSON text. That lets LeesSpraakVoorstel parse
    // MarkeringenJson in one way, whether it came as a string or as a real array.
    case QJsonValue::Array: return QString::fromUtf8(QJsonDocument(w.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object: return QString::fromUtf8(QJsonDocument(w.toObject()).toJson(QJsonDocument::Compact));
    }
    return QString();
}

int JsonGeheel(const QJsonObject& o, QStringView naam)
{
    const QJsonValue w = o.value(naam);
    if (w.isDouble()) {
        // The fraction is cut off towards zero before the range test: 3.9 gives 3, -3.9 gives -3,
        // and 2147483647.5 still fits. Converting a double outside the range of int is undefined
        // in C++, so such a value reads as 0.
        const double d = std::trunc(w.toDouble());
        if (!std::isfinite(d) || d > double(INT_MAX) || d < double(INT_MIN))
            return 0;
        return int(d);
    }
    if (w.isNull() || w.isUndefined())
        return 0;
    bool ok = false;
    // Text must be a whole number to count: "12" gives 12, while "12.5" and "abc" give 0. A
    // boolean arrives here as "true" or "false" and so gives 0 as well.
    const int i = JsonTekst(o, naam).toInt(&ok);
    return ok ? i : 0;
}

double JsonGetal(const QJsonObject& o, QStringView naam)
{
    const QJsonValue w = o.value(naam);
    return w.isDouble() ? w.toDouble() : 0.0;
}

bool JsonWaar(const QJsonObject& o, QStringView naam)
{
    const QJsonValue w = o.value(naam);
    // Only a JSON false gives false. A marker without the field counts as certain, in line with
    // the default of TSpraakMarkering::Zeker.
    return w.isBool() ? w.toBool() : true;
}

// The server made (and had worked out) the proposal even when its reply
// cannot be read: what it did is not known here.
TSpraakVoorstelInfo LeesNaVersturen(const QString& antwoord)
{
    // Covers the reading alone: the post is evaluated as the argument of this call, so an error
    // raised by the post itself passes by here without the mark. The bare throw sends on the same
    // exception object, with the mark set on it.
    try {
        return LeesSpraakVoorstel(antwoord);
    } catch (EKvlFout& e) {
        e.ZetUitkomstOnbekend();
        throw;
    }
}

} // namespace

QString TSpraakMarkering::Plek() const
{
    // Any value other than "links", an empty one included, is shown as the right foot.
    QString s = Voet == u"links" ? QStringLiteral("Linkervoet") : QStringLiteral("Rechtervoet");
    if (!ZoneNaam.isEmpty())
        s += QStringLiteral(" - ") + ZoneNaam;
    return s;
}

QString TSpraakMarkering::Soort() const
{
    return CategorieNaam.isEmpty() ? QStringLiteral("(categorie kiezen na verwerken)") : CategorieNaam;
}

QString SpraakOnbekendVervolg()
{
    return QStringLiteral(" Bij een nieuwe poging wordt eerst gevraagd of het nog een keer uitgewerkt moet worden.");
}

QString SpraakTranscribeerBody(int klantId, int voetenkaartId, const QByteArray& audio, const QString& mimeType,
                               int duurSeconden)
{
    TJsonSchrijver s;
    s.ZetStuurtekensAlsU(true);
    // Base64 holds ASCII characters only, so fromLatin1 loses nothing. It makes the audio a third
    // larger: 3,000,000 bytes become 4,000,000 characters in the body.
    s.BeginObject()
        .Naam(u"KlantId").Getal(qint64(klantId))
        .Naam(u"VoetenkaartId").Getal(qint64(voetenkaartId))
        .Naam(u"AudioBase64").Tekst(QString::fromLatin1(audio.toBase64()))
        .Naam(u"MimeType").Tekst(mimeType)
        .Naam(u"DuurSeconden").Getal(qint64(duurSeconden))
        .EindObject();
    return s.ResultaatTekst();
}

QString SpraakAnalyseerBody(int klantId, int voetenkaartId, const QString& tekst)
{
    TJsonSchrijver s;
    s.ZetStuurtekensAlsU(true);
    s.BeginObject()
        .Naam(u"KlantId").Getal(qint64(klantId))
        .Naam(u"VoetenkaartId").Getal(qint64(voetenkaartId))
        .Naam(u"Tekst").Tekst(tekst)
        .EindObject();
    return s.ResultaatTekst();
}

TSpraakVoorstelInfo SpraakTranscribeer(int klantId, int voetenkaartId, const QByteArray& audio,
                                       const QString& mimeType, int duurSeconden)
{
    const QString body = SpraakTranscribeerBody(klantId, voetenkaartId, audio, mimeType, duurSeconden);
    return LeesNaVersturen(
        TClientSession::Instance().PostServiceLang(QStringLiteral("spraak/Transcribeer"), body, SpraakTimeoutMs));
}

TSpraakVoorstelInfo SpraakAnalyseerTekst(int klantId, int voetenkaartId, const QString& tekst)
{
    const QString body = SpraakAnalyseerBody(klantId, voetenkaartId, tekst);
    return LeesNaVersturen(
        TClientSession::Instance().PostServiceLang(QStringLiteral("spraak/AnalyseerTekst"), body, SpraakTimeoutMs));
}

TSpraakVoorstelInfo LeesSpraakVoorstel(const QString& antwoord)
{
    // Text that is not valid JSON gives a null document, so a broken reply, an empty one and a
    // bare array all end in the same exception below.
    const QJsonDocument doc = QJsonDocument::fromJson(antwoord.toUtf8());
    if (!doc.isObject())
        throw EKvlFout(OnverwachtAntwoord());
    QJsonObject o = doc.object();
    // The proposal may be wrapped in a "value" object: {"value":{"NotitieId":7}} and
    // {"NotitieId":7} both give NotitieId 7. When "value" is absent or is not an object, the outer
    // object is read.
    if (const QJsonValue w = o.value(u"value"); w.isObject())
        o = w.toObject();

    TSpraakVoorstelInfo v;
    v.NotitieId = JsonGeheel(o, u"NotitieId");
    v.VoetenkaartId = JsonGeheel(o, u"VoetenkaartId");
    v.Transcriptie = JsonTekst(o, u"Transcriptie");
    v.Verslag = JsonTekst(o, u"Verslag");
    v.Samenvatting = JsonTekst(o, u"Samenvatting");
    v.Onduidelijk = JsonTekst(o, u"Onduidelijk");
    v.Dienst = JsonTekst(o, u"Dienst");

    const QString lijstTekst = JsonTekst(o, u"MarkeringenJson");
    // From here on nothing raises an error: without a readable marker list the proposal is
    // returned with its texts and an empty Markeringen.
    if (lijstTekst.isEmpty())
        return v;
    const QJsonDocument lijst = QJsonDocument::fromJson(lijstTekst.toUtf8());
    if (!lijst.isArray())
        return v;
    for (const QJsonValue& e : lijst.array()) {
        // Skipping an element shifts the ones after it, so a position in Markeringen need not
        // equal Index. For [null, {"index":1}] the single marker sits at position 0 with Index 1.
        if (!e.isObject())
            continue;
        const QJsonObject m = e.toObject();
        TSpraakMarkering k;
        k.Index = JsonGeheel(m, u"index");
        k.Actie = JsonTekst(m, u"actie");
        k.MarkeringId = JsonGeheel(m, u"markering_id");
        k.Voet = JsonTekst(m, u"voet");
        k.Zone = JsonTekst(m, u"zone");
        k.ZoneNaam = JsonTekst(m, u"zone_naam");
        k.RelX = JsonGetal(m, u"relx");
        k.RelY = JsonGetal(m, u"rely");
        k.CategorieId = JsonGeheel(m, u"categorie_id");
        k.CategorieNaam = JsonTekst(m, u"categorie_naam");
        k.Kleur = JsonTekst(m, u"kleur");
        k.Symbool = JsonTekst(m, u"symbool");
        k.Notitie = JsonTekst(m, u"notitie");
        k.Zeker = JsonWaar(m, u"zeker");
        v.Markeringen.push_back(std::move(k));
    }
    return v;
}

QString SpraakVerwerk(int notitieId, int voetenkaartId, const QString& verslag, const std::vector<int>& overslaan,
                      int& kaartId)
{
    // The indexes to skip travel as one comma-separated text: {2, 5} becomes "2,5", and an empty
    // vector becomes an empty text.
    QStringList delen;
    delen.reserve(qsizetype(overslaan.size()));
    for (int i : overslaan)
        delen << QString::number(i);
    const std::optional<TSpraakResultaat> r =
        TClientSession::Instance().Spraak().Verwerk(notitieId, voetenkaartId, verslag, delen.join(u','));
    // No result means nothing was processed: never report that as done.
    if (!r)
        throw EKvlFout(OnverwachtAntwoord());
    // Written after the check on the result, so kaartId keeps the caller's value when this
    // function throws.
    kaartId = r->VoetenkaartId;
    return r->Melding;
}

void SpraakVerwerp(int notitieId)
{
    try {
        // herhaalbaar: drops the proposal; dropped stays dropped
        TClientSession::Instance().Spraak().Verwerp(notitieId);
    } catch (...) {
        // A proposal left on the server is cleaned up there; the user has moved on.
    }
}
