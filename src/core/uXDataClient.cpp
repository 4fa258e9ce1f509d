/*
 * Builds addresses for a server's entity sets and contract routes, sends the requests and turns
 * the answers into JSON, raw bytes or exceptions. The public operations compose a THttpVerzoek and
 * pass it to Stuur, which adds the timeouts, runs the hooks and sends. Each operation then checks
 * the status itself and hands a refusal to Weiger. Where an answer is parsed, its size is measured
 * on the raw bytes first. The base address, hooks and timeouts are shared between threads and
 * guarded by FSlot, and the base address must be set before the first call.
 */
#include "uXDataClient.h"

#include "uDatum.h"
#include "uLogboek.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QLocale>
#include <QRegularExpression>
#include <cmath>

namespace kvl {

// The text goes out unchanged: a GET parameter is percent-encoded afterwards by Codeer in RoepGet,
// so encoding it here would do that twice.
QString Literaal(const QString& v) { return v; }
QString Literaal(bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); }
QString Literaal(int v) { return QString::number(v); }
QString Literaal(qint64 v) { return QString::number(v); }
QString Literaal(double v)
{
    // "nan" or "inf" in an address would reach the server as a text.
    if (!std::isfinite(v))
        throw EKvlFout(QStringLiteral("Geen geldig getal om naar de server te sturen: ") +
                       (std::isnan(v) ? QStringLiteral("geen getal (NaN)") : QStringLiteral("oneindig")) + u'.');
    return DoubleTekst(v);
}
QString Literaal(const Currency& v) { return v.NaarTekst(); }
QString Literaal(const QDate& v) { return v.toString(QStringLiteral("yyyy-MM-dd")); }

// Gives the shortest form that loses nothing: 09:05, 09:05:07 or 09:05:07.120. Milliseconds are
// tested first, because a test on seconds first would write 09:05:07.120 without its fraction.
QString Literaal(const QTime& v)
{
    if (v.msec() != 0)
        return v.toString(QStringLiteral("HH:mm:ss.zzz"));
    if (v.second() != 0)
        return v.toString(QStringLiteral("HH:mm:ss"));
    return v.toString(QStringLiteral("HH:mm"));
}

QString Literaal(const QDateTime& v)
{
    // The zero date-time of the server's platform.
    const QDate NulDatum = kvl::NulDatum();
    // An invalid date-time is written as the zero date, so the parameter is never an empty text.
    if (!v.isValid())
        return Literaal(NulDatum);
    // The server reads the text as local time.
    const QDateTime lokaal = v.toLocalTime();
    const QTime t = lokaal.time();
    // Midnight is left out: 1 May 2024 00:00 becomes "2024-05-01", while 14:30 on that day becomes
    // "2024-05-01T14:30". This test comes before the one on the zero date, so the zero date at
    // midnight is still written as a date.
    if (t == QTime(0, 0))
        return Literaal(lokaal.date());
    // On the zero date only the time carries meaning, so 14:30 is written as "14:30" alone.
    if (lokaal.date() == NulDatum)
        return Literaal(t);
    return Literaal(lokaal.date()) + u'T' + Literaal(t);
}

qsizetype GevraagdeRijen(QStringView adres)
{
    // The name must follow the start, "?" or "&", and the number must run to "&" or the end.
    // "Klant?$top=50" gives 50 and "$top=500000" is cut to 200000. A number of ten digits or more
    // does not match, so it falls back to MaxLijstRijen.
    static const QRegularExpression Top(QStringLiteral("(?:^|[?&])(?:\\$|%24)top=(\\d{1,9})(?:&|$)"),
                                        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = Top.match(adres);
    return m.hasMatch() ? std::min(m.capturedView(1).toLongLong(), qlonglong(MaxLijstRijen)) : MaxLijstRijen;
}

void ControleerOmvang(const QString& uri, QByteArrayView json, qsizetype maxRijen, bool geschreven)
{
    // This measures the bytes, not a parsed document, so an answer that is too large is refused
    // before memory is spent on building it.
    const detail::TOmvang omvang = detail::MeetOmvang(json, maxRijen, MaxLijstRijen);
    if (omvang == detail::TOmvang::Binnen)
        return;
    const QLocale nl(QLocale::Dutch, QLocale::Netherlands);
    // The first text fits only when the request set a lower limit of its own: with "$top=50" and
    // 51 rows it says more than 50. In the other cases the general maximum is named.
    const QString tekst =
        omvang == detail::TOmvang::TeVeelRijen && maxRijen < MaxLijstRijen
            ? QStringLiteral("De server stuurde meer regels dan gevraagd (meer dan %1); het antwoord is niet ingelezen.")
                  .arg(nl.toString(qlonglong(maxRijen)))
            : QStringLiteral("Het antwoord van de server is te groot (meer dan %1 regels); het is niet ingelezen.")
                  .arg(nl.toString(qlonglong(MaxLijstRijen)));
    LogWaarschuwing(tekst + QStringLiteral(" Adres: ") + uri);
    ETeVeelRegels fout(tekst);
    if (geschreven)
        fout.ZetUitkomstOnbekend();
    throw fout;
}

} // namespace kvl

// May be called while other threads send: a request whose address is already built keeps the old
// base.
void TXDataClient::ZetBasisAdres(const QString& adres)
{
    std::lock_guard slot(FSlot);
    FBasisAdres = adres;
}

// Returns a copy made under the lock, so the caller can work on it while another thread sets a new
// base.
QString TXDataClient::BasisAdres() const
{
    std::lock_guard slot(FSlot);
    return FBasisAdres;
}

// A request that has already copied its hooks in Stuur still runs the old one. An empty function
// switches the hook off.
void TXDataClient::ZetVerzoekHaak(TVerzoekHaak haak)
{
    std::lock_guard slot(FSlot);
    FVerzoekHaak = std::move(haak);
}

void TXDataClient::ZetAntwoordHaak(TAntwoordHaak haak)
{
    std::lock_guard slot(FSlot);
    FAntwoordHaak = std::move(haak);
}

void TXDataClient::ZetTimeouts(int verbindMs, int antwoordMs)
{
    std::lock_guard slot(FSlot);
    FVerbindTimeoutMs = verbindMs;
    FAntwoordTimeoutMs = antwoordMs;
}

QString TXDataClient::Adres(QStringView pad) const
{
    QString basis = BasisAdres();
    // A base ending in "/" never makes "//" before the path.
    while (basis.endsWith(u'/'))
        basis.chop(1);
    return basis + u'/' + pad.toString();
}

QString TXDataClient::Codeer(const QString& tekst)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(tekst));
}

QString TXDataClient::SleutelPad(const QString& entiteitSet, const TSleutel& sleutel)
{
    if (auto n = std::get_if<int>(&sleutel))
        return entiteitSet + u'(' + QString::number(*n) + u')';
    QString t = std::get<QString>(sleutel);
    // A quote inside the key would end the literal, so it is doubled. Key "O'Brien/2" in set
    // "Klant" gives "Klant('O''Brien%2F2')"; the encoded slash keeps the key within one path
    // segment. PostJson undoes the doubling when it reads a new key.
    t.replace(u'\'', QStringLiteral("''"));
    // The quotes of the literal may stand as they are in a path.
    return entiteitSet + QStringLiteral("('") + QString::fromLatin1(QUrl::toPercentEncoding(t, "'")) +
           QStringLiteral("')");
}

// The single way out to the network. The status is not judged here, so the answer hook also sees
// answers that the caller goes on to refuse.
THttpAntwoord TXDataClient::Stuur(THttpVerzoek& verzoek)
{
    TVerzoekHaak verzoekHaak;
    TAntwoordHaak antwoordHaak;
    {
        // The hooks are copied and the lock released before they run. Holding it would make other
        // threads wait for the whole request, and a hook that calls BasisAdres or a setter would
        // deadlock, as the mutex is not recursive.
        std::lock_guard slot(FSlot);
        verzoekHaak = FVerzoekHaak;
        antwoordHaak = FAntwoordHaak;
        verzoek.VerbindTimeoutMs = FVerbindTimeoutMs;
        verzoek.AntwoordTimeoutMs = FAntwoordTimeoutMs;
    }
    // Runs after the timeouts are filled in, so the hook can still change them for this one
    // request.
    if (verzoekHaak)
        verzoekHaak(verzoek);
    THttpAntwoord antwoord = THttpClient::Voer(verzoek);
    if (antwoordHaak)
        antwoordHaak(verzoek, antwoord);
    return antwoord;
}

QString TXDataClient::FoutTekst(const QString& uri, const THttpAntwoord& antwoord)
{
    QString tekst = QStringLiteral("XData server request error.\r\nUri: ") + ZonderGebruiker(uri) +
                    QStringLiteral("\r\nStatus code: ") + QString::number(antwoord.Status);
    // An error answer too big to read says no more than its status.
    if (!antwoord.IsJson() || kvl::detail::MeetOmvang(antwoord.Inhoud, kvl::MaxLijstRijen, kvl::MaxLijstRijen) !=
                                  kvl::detail::TOmvang::Binnen)
        return tekst;
    const QJsonObject o = QJsonDocument::fromJson(antwoord.Inhoud).object();
    // Two shapes are understood: an "error" object with "code" and "message", and an "error" text
    // with a separate "error_description". Content that does not parse gives an empty object, so
    // the text then ends at the status.
    const QJsonValue fout = o.value(QStringLiteral("error"));
    QString code, bericht;
    // Presence is kept apart from content: a code that is present but empty still gets its line.
    bool heeftCode = false, heeftBericht = false;
    if (fout.isObject()) {
        const QJsonObject f = fout.toObject();
        if (f.contains(QStringLiteral("code"))) {
            heeftCode = true;
            code = f.value(QStringLiteral("code")).toVariant().toString();
        }
        if (f.contains(QStringLiteral("message"))) {
            heeftBericht = true;
            bericht = f.value(QStringLiteral("message")).toVariant().toString();
        }
    } else if (fout.isString()) {
        heeftCode = true;
        code = fout.toString();
        if (o.value(QStringLiteral("error_description")).isString()) {
            heeftBericht = true;
            bericht = o.value(QStringLiteral("error_description")).toString();
        }
    }
    if (heeftCode)
        tekst += QStringLiteral("\r\nError Code: ") + code;
    if (heeftBericht)
        tekst += QStringLiteral("\r\n") + bericht;
    return tekst;
}

void TXDataClient::Weiger(const QString& uri, const THttpAntwoord& antwoord)
{
    throw EXDataClientFout(FoutTekst(uri, antwoord), antwoord.Status);
}

QJsonDocument TXDataClient::LeesDocument(const QString& uri, const THttpAntwoord& antwoord, qsizetype maxRijen)
{
    // Must come before fromJson, which would build the whole document in memory.
    kvl::ControleerOmvang(uri, antwoord.Inhoud, maxRijen);
    QJsonParseError fout;
    QJsonDocument doc = QJsonDocument::fromJson(antwoord.Inhoud, &fout);
    // An array or a bare value is refused too, because the callers look up members such as "value"
    // in the result.
    if (fout.error != QJsonParseError::NoError || !doc.isObject())
        throw EXDataClientFout(QStringLiteral("Ongeldig antwoord van de server op ") + ZonderGebruiker(uri) + QStringLiteral(": ") +
                                   (fout.error != QJsonParseError::NoError ? fout.errorString()
                                                                           : QStringLiteral("geen JSON-object")),
                               antwoord.Status);
    return doc;
}

void TXDataClient::GeenResultaat(QStringView methode, const QJsonObject& antwoord)
{
    QString tekst = QString::fromUtf8(QJsonDocument(antwoord).toJson(QJsonDocument::Compact));
    // Keeps the message readable: an answer of 350 characters is cut to its first 200 plus "...".
    if (tekst.size() > 200)
        tekst = tekst.left(200) + QStringLiteral("...");
    throw kvl::EOnleesbaar(QStringLiteral("geen resultaat"), tekst, methode.toString());
}

// The query must arrive already encoded, as it is appended unchanged; RoepGet does this for each
// name and value. The body is used for POST only.
THttpAntwoord TXDataClient::RoepAan(THttpVerb verb, QStringView route, QStringView methode, const QString& query,
                                    const QByteArray& inhoud)
{
    THttpVerzoek verzoek;
    verzoek.Verb = verb;
    verzoek.Url = Adres(route.toString() + u'/' + methode.toString());
    if (!query.isEmpty())
        verzoek.Url += u'?' + query;
    if (verb == THttpVerb::Post) {
        verzoek.ZetKop(QStringLiteral("content-type"), QStringLiteral("application/json"));
        verzoek.Inhoud = inhoud;
    }
    THttpAntwoord antwoord = Stuur(verzoek);
    switch (antwoord.Status) {
    case 200:
    case 201:
    case 204:
    // A 404 is passed on because its meaning depends on the result type: TServiceProxy::Resultaat
    // turns it into "none" for an optional object and refuses it for other types.
    case 404:
        return antwoord;
    default:
        // Weiger does not return, so no path runs off the end of this function.
        Weiger(verzoek.Url, antwoord);
    }
}

// Serves the failure messages in Resultaat, so the address is given without the query.
QString TServiceProxy::Uri(QStringView methode) const
{
    return FClient->Adres(FRoute + u'/' + methode.toString());
}

namespace {

// Works on the UTF-8 bytes: "Actief eq true" becomes "Actief%20eq%20true" and "é" becomes
// "%C3%A9". The "$" stays as it is, and so does "%", since encoding it again would damage a "%20"
// already written by the caller.
QString QueryVoorAdres(const QString& query)
{
    static const QByteArray blijft = QByteArrayLiteral("-._~%&=$'(),/:;@!*+?");
    QByteArray uit;
    for (const char c : query.toUtf8()) {
        // A plain char can be negative for bytes above 127, which would spoil both the range tests
        // and the hexadecimal number.
        const auto b = static_cast<unsigned char>(c);
        if ((b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') || blijft.contains(c))
            uit += c;
        else
            uit += '%' + QByteArray::number(b, 16).rightJustified(2, '0').toUpper();
    }
    return QString::fromLatin1(uit);
}

} // namespace

QJsonArray TXDataClient::ListJson(const QString& entiteitSet, const QString& query)
{
    QString uri;
    const THttpAntwoord antwoord = ListAntwoord(entiteitSet, query, uri);
    // The row limit is read back from the address that was sent. An answer without a "value" array
    // gives an empty list.
    return LeesDocument(uri, antwoord, kvl::GevraagdeRijen(uri)).object().value(QStringLiteral("value")).toArray();
}

THttpAntwoord TXDataClient::ListAntwoord(const QString& entiteitSet, const QString& query, QString& uri)
{
    THttpVerzoek verzoek;
    verzoek.Url = Adres(entiteitSet);
    // The query may be written as the data access writes it ("Actief eq
    // true"): what may not stand in an address (blanks, "#", non-ASCII) is
    // percent-encoded; "%xx" already there, "&", "=", "+" and quotes stay.
    if (!query.isEmpty())
        verzoek.Url += u'?' + QueryVoorAdres(query);
    THttpAntwoord antwoord = Stuur(verzoek);
    if (antwoord.Status != 200)
        Weiger(verzoek.Url, antwoord);
    // Set only once the answer is accepted; the list readers take the "$top" limit from it and
    // name it in their failures.
    uri = verzoek.Url;
    return antwoord;
}

std::optional<QJsonObject> TXDataClient::GetJson(const QString& entiteitSet, const TSleutel& sleutel)
{
    THttpVerzoek verzoek;
    verzoek.Url = Adres(SleutelPad(entiteitSet, sleutel));
    const THttpAntwoord antwoord = Stuur(verzoek);
    // A missing entity is a normal outcome here, not a failure.
    if (antwoord.Status == 404)
        return std::nullopt;
    if (antwoord.Status != 200)
        Weiger(verzoek.Url, antwoord);
    return LeesDocument(verzoek.Url, antwoord).object();
}

TXDataClient::TPostUitkomst TXDataClient::PostJson(const QString& entiteitSet, const QByteArray& json,
                                                   bool tekstSleutel)
{
    THttpVerzoek verzoek;
    verzoek.Verb = THttpVerb::Post;
    verzoek.Url = Adres(entiteitSet);
    verzoek.ZetKop(QStringLiteral("content-type"), QStringLiteral("application/json"));
    verzoek.Inhoud = json;
    const THttpAntwoord antwoord = Stuur(verzoek);
    if (antwoord.Status != 201)
        Weiger(verzoek.Url, antwoord);
    // The new key is in the last segment of "location": ".../Klant(123)".
    QString locatie = antwoord.Kop(QStringLiteral("location"));
    while (locatie.endsWith(u'/'))
        locatie.chop(1);
    // Decoded only after the last segment is cut off: in "Klant('a%2Fb')" an earlier decoding
    // would turn the key's own slash into a separator.
    const QString segment = QUrl::fromPercentEncoding(locatie.section(u'/', -1).toLatin1());
    // The first "(" and the closing ")" bound the key, so a text key may itself contain
    // parentheses.
    const qsizetype open = segment.indexOf(u'(');
    const bool gesloten = segment.endsWith(u')');
    // Created, but without a key that can be read: the record exists.
    if (locatie.isEmpty() || open < 0 || !gesloten) {
        EXDataClientFout fout(QStringLiteral("XData server request error.\r\nUri: ") + ZonderGebruiker(verzoek.Url) +
                                  QStringLiteral("\r\nStatus code: 201\r\nHet antwoord heeft geen geldige "
                                                 "location-kop met de nieuwe sleutel."),
                              201);
        fout.ZetUitkomstOnbekend();
        throw fout;
    }
    // For "Klant(123)" the bracket is at 5 and the size is 10, so 10 - 5 - 2 = 3 characters are
    // taken from position 6: "123".
    QString sleutel = segment.mid(open + 1, segment.size() - open - 2);
    TPostUitkomst uitkomst{0, antwoord.Inhoud};
    if (tekstSleutel) {
        // Reverses SleutelPad: 'O''Brien' in quotes becomes O'Brien. A key without surrounding
        // quotes is taken as it stands.
        if (sleutel.size() >= 2 && sleutel.startsWith(u'\'') && sleutel.endsWith(u'\''))
            sleutel = sleutel.mid(1, sleutel.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
        uitkomst.Sleutel = sleutel;
    } else {
        bool ok = false;
        const int id = sleutel.toInt(&ok);
        // Also reached for an empty key or one too large for an int. The server has already
        // created the record, so the failure is marked as having an unknown outcome.
        if (!ok) {
            EXDataClientFout fout(QStringLiteral("XData server request error.\r\nUri: ") + ZonderGebruiker(verzoek.Url) +
                                      QStringLiteral("\r\nStatus code: 201\r\nDe nieuwe sleutel \"") + sleutel +
                                      QStringLiteral("\" is geen getal."),
                                  201);
            fout.ZetUitkomstOnbekend();
            throw fout;
        }
        uitkomst.Sleutel = id;
    }
    return uitkomst;
}

QByteArray TXDataClient::PutJson(const QString& entiteitSet, const TSleutel& sleutel, const QByteArray& json)
{
    THttpVerzoek verzoek;
    verzoek.Verb = THttpVerb::Put;
    verzoek.Url = Adres(SleutelPad(entiteitSet, sleutel));
    verzoek.ZetKop(QStringLiteral("content-type"), QStringLiteral("application/json"));
    verzoek.Inhoud = json;
    const THttpAntwoord antwoord = Stuur(verzoek);
    // Only 200 counts as success. The body is returned for callers on the JSON level; the typed
    // Put ignores it.
    if (antwoord.Status != 200)
        Weiger(verzoek.Url, antwoord);
    return antwoord.Inhoud;
}

void TXDataClient::DeleteJson(const QString& entiteitSet, const TSleutel& sleutel)
{
    THttpVerzoek verzoek;
    verzoek.Verb = THttpVerb::Delete;
    verzoek.Url = Adres(SleutelPad(entiteitSet, sleutel));
    const THttpAntwoord antwoord = Stuur(verzoek);
    // Deleting an entity that is already gone is refused like any other failure: a 404 raises
    // here, unlike in GetJson.
    if (antwoord.Status != 204)
        Weiger(verzoek.Url, antwoord);
}

bool TXDataClient::ZelfdeHerkomst(const QString& adres, const QString& basis)
{
    // Strict mode makes a malformed address invalid instead of letting QUrl repair it into
    // something other than what was written.
    const QUrl a(adres, QUrl::StrictMode);
    const QUrl b(basis, QUrl::StrictMode);
    if (!a.isValid() || !b.isValid() || a.host().isEmpty())
        return false;
    const QString schema = a.scheme().toLower();
    if (schema != b.scheme().toLower() || (schema != u"http" && schema != u"https"))
        return false;
    // A user name or password in the address would go along as well.
    if (!a.userInfo().isEmpty())
        return false;
    const int standaard = schema == u"https" ? 443 : 80;
    return a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && a.port(standaard) == b.port(standaard);
}

QByteArray TXDataClient::HaalRuw(const QString& adres)
{
    THttpVerzoek verzoek;
    // Anything that does not begin with one of these two schemes is treated as a path below the
    // base.
    const bool volledig = adres.startsWith(QStringLiteral("http://"), Qt::CaseInsensitive) ||
                          adres.startsWith(QStringLiteral("https://"), Qt::CaseInsensitive);
    // The request carries the token and the device id: an address the
    // server names is followed only to the session's own server.
    if (volledig && !ZelfdeHerkomst(adres, BasisAdres()))
        throw EKvlFout(QStringLiteral("De server verwijst voor dit gegeven naar een ander adres (") +
                       QUrl(adres).adjusted(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery |
                                            QUrl::RemoveFragment)
                           .toString() +
                       QStringLiteral("); dat wordt niet geladen."));
    // "/Factuur(5)/Regels" and "Factuur(5)/Regels" lead to the same address; a full address is
    // used unchanged.
    verzoek.Url = volledig ? adres : Adres(adres.startsWith(u'/') ? QStringView(adres).mid(1) : QStringView(adres));
    const THttpAntwoord antwoord = Stuur(verzoek);
    if (antwoord.Status != 200)
        Weiger(verzoek.Url, antwoord);
    return antwoord.Inhoud;
}

namespace kvl::detail {

namespace {

// Turns a missing client into a readable failure, so the loaders below can use the reference
// without a test of their own.
TXDataClient& MoetClient(TXDataClient* client, const QString& adres)
{
    if (!client)
        throw EKvlFout(QStringLiteral("Kan ") + adres +
                       QStringLiteral(" niet laden: het object is niet door de entiteitenclient gelezen."));
    return *client;
}

} // namespace

QJsonObject LaadObject(TXDataClient* client, const QString& adres)
{
    const QByteArray inhoud = MoetClient(client, adres).HaalRuw(adres);
    // HaalRuw checks only the status, so the size is checked here, against the "$top" in the
    // address if it has one.
    ControleerOmvang(adres, inhoud, GevraagdeRijen(adres));
    QJsonParseError fout;
    const QJsonDocument doc = QJsonDocument::fromJson(inhoud, &fout);
    // The status can be given as 200 because HaalRuw returns for no other.
    if (fout.error != QJsonParseError::NoError || !doc.isObject())
        throw EXDataClientFout(QStringLiteral("Ongeldig antwoord van de server op ") + adres, 200);
    return doc.object();
}

QJsonArray LaadLijst(TXDataClient* client, const QString& adres)
{
    // An object without a "value" array gives an empty list, as in ListJson.
    return LaadObject(client, adres).value(QStringLiteral("value")).toArray();
}

// The bytes go back as received, with no row count and no parsing, since the content need not be
// JSON.
QByteArray LaadRuw(TXDataClient* client, const QString& adres)
{
    return MoetClient(client, adres).HaalRuw(adres);
}

} // namespace kvl::detail
