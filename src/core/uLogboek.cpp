#include "uLogboek.h"

#include <QRegularExpression>

#include "uBeschermdeOpslag.h"
#include "uClientSession.h"
#include "uFout.h"
#include "uGebruikersTekst.h"
#include "uVerbindingsTekst.h"
#include "uHttp.h"
#include "uJsonSchrijver.h"
#include "uSysteem.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringDecoder>
#include <QUrl>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>

namespace {

constexpr int MaxWachtrij = 5000;
constexpr int WegPerKeer = 5;
constexpr int MaxPerZending = 200;
constexpr qint64 MaxLogGrootte = 2097152;
constexpr auto WachtTijd = std::chrono::milliseconds(15000);

struct TWachtRegel {
    quint64 Id;
    QString Regel;
};

// The unit's process-wide state. Lock order where locks nest: send lock,
// file lock, queue lock.
struct TLogStaat {
    std::mutex VerzendSlot;
    std::mutex BestandSlot;

    std::mutex WachtrijSlot; // guards everything up to the sender's fields
    std::deque<TWachtRegel> Wachtrij;
    quint64 VolgendId = 1;
    int Weggevallen = 0;
    // Bumped when server or administration changes: a shipment copied
    // before it must not go to the new server.
    quint64 Tijdperk = 0;
    // The lines of the shipment on its way (by id) and how many of them a
    // full queue dropped meanwhile: lost only when the shipment fails.
    bool Onderweg = false;
    quint64 OnderwegVan = 0;
    quint64 OnderwegTot = 0;
    int OnderwegWeg = 0;

    std::mutex WekSlot;
    std::condition_variable WekSignaal;
    bool Gewekt = false;
    bool Stoppen = false;
    std::thread Verzender;

    std::atomic<bool> Gesloten{false};
    std::atomic<bool> Live{false};
    std::atomic<TClientSession*> Sessie{nullptr};

    ~TLogStaat()
    {
        // A program that never called StopLogboek must still end.
        if (Verzender.joinable()) {
            {
                std::lock_guard slot(WekSlot);
                Stoppen = true;
            }
            WekSignaal.notify_all();
            Verzender.join();
        }
    }
};

TLogStaat& Staat()
{
    static TLogStaat staat;
    return staat;
}

TClientSession& LogSessie()
{
    TClientSession* s = Staat().Sessie.load();
    return s ? *s : TClientSession::Instance();
}

QString Tijdstempel()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

QString ZonderSlotStreep(QString url)
{
    while (url.endsWith(u'/'))
        url.chop(1);
    return url;
}

QString InMap(const QString& naam)
{
    return GebruikersMap() + u'/' + naam;
}

void SchrijfLogBestand(const QString& regel)
{
    TLogStaat& st = Staat();
    std::lock_guard slot(st.BestandSlot);
    const QString pad = LogBestand();
    // Any failure is ignored: the entry is then lost for the file only.
    const QFileInfo info(pad);
    if (info.exists() && info.size() > MaxLogGrootte) {
        const QString vorig = VorigLogBestand();
        QFile::remove(vorig);
        QFile::rename(pad, vorig);
    }
    QFile f(pad);
    if (f.open(QIODevice::WriteOnly | QIODevice::Append))
        f.write((regel + QStringLiteral("\r\n")).toUtf8());
}

// The request of a shipment or support upload: a fresh client, JSON body,
// the session's headers with the token.
THttpVerzoek LogVerzoek(const TSessieStand& stand, const QString& pad, const QByteArray& body, int antwoordMs)
{
    THttpVerzoek v;
    v.Verb = THttpVerb::Post;
    v.Url = ZonderSlotStreep(stand.ServerUrl) + u'/' + pad;
    v.VerbindTimeoutMs = 10000;
    v.AntwoordTimeoutMs = antwoordMs;
    v.EigenVerbinding = true;
    v.ZetKop(QStringLiteral("Content-Type"), QStringLiteral("application/json"));
    TClientSession::ZetBasisKoppen(v, stand);
    v.Inhoud = body;
    return v;
}

bool WachtrijLeeg()
{
    TLogStaat& st = Staat();
    std::lock_guard slot(st.WachtrijSlot);
    return st.Wachtrij.empty();
}

// One shipment; the caller holds the send lock.
bool VerstuurOnderSlot()
{
    TLogStaat& st = Staat();
    QStringList regels;
    quint64 tijdperk = 0;
    int meldingAantal = 0;
    {
        std::lock_guard slot(st.WachtrijSlot);
        if (st.Wachtrij.empty())
            return true;
        const int n = std::min<int>(int(st.Wachtrij.size()), MaxPerZending);
        if (st.Weggevallen > 0) {
            meldingAantal = st.Weggevallen;
            regels << Tijdstempel() + QStringLiteral("|WAARSCHUWING|") + QString::number(meldingAantal) +
                          QStringLiteral(" oudere logregels zijn niet bewaard (wachtrij vol)");
        }
        for (int i = 0; i < n; ++i)
            regels << st.Wachtrij[size_t(i)].Regel;
        tijdperk = st.Tijdperk;
        st.Onderweg = true;
        st.OnderwegVan = st.Wachtrij.front().Id;
        st.OnderwegTot = st.Wachtrij[size_t(n - 1)].Id;
        st.OnderwegWeg = 0;
    }
    const auto mislukt = [&] {
        std::lock_guard slot(st.WachtrijSlot);
        st.Onderweg = false;
        if (tijdperk == st.Tijdperk)
            st.Weggevallen += st.OnderwegWeg;
        return false;
    };

    TSessieStand stand;
    try {
        stand = LogSessie().Stand();
    } catch (...) {
        return mislukt();
    }
    if (stand.Token.isEmpty())
        return mislukt(); // lines wait until a login
    {
        std::lock_guard slot(st.WachtrijSlot);
        if (tijdperk != st.Tijdperk) {
            // Copied for the earlier server; that queue is gone.
            st.Onderweg = false;
            return true;
        }
    }

    TJsonSchrijver s;
    s.BeginObject().Naam(u"Regels").Tekst(regels.join(u'\n')).EindObject();
    bool geaccepteerd = false;
    try {
        const THttpAntwoord a = THttpClient::Voer(LogVerzoek(stand, QStringLiteral("clientlog/Schrijf"), s.Resultaat(), 20000));
        geaccepteerd = a.Status >= 200 && a.Status <= 299;
    } catch (...) {
        geaccepteerd = false;
    }
    if (!geaccepteerd)
        return mislukt();

    bool bestandBestaat = false;
    {
        std::lock_guard slot(st.WachtrijSlot);
        st.Onderweg = false;
        if (tijdperk == st.Tijdperk) {
            // Exactly the lines sent: lines added or dropped meanwhile stay as they are.
            const quint64 van = st.OnderwegVan, tot = st.OnderwegTot;
            std::erase_if(st.Wachtrij, [&](const TWachtRegel& r) { return r.Id >= van && r.Id <= tot; });
            st.Weggevallen = std::max(0, st.Weggevallen - meldingAantal);
        }
    }
    bestandBestaat = QFile::exists(LogWachtrijBestand());
    if (bestandBestaat)
        BewaarLogWachtrij();
    return true;
}

void VerzenderLus()
{
    TLogStaat& st = Staat();
    for (;;) {
        {
            std::unique_lock slot(st.WekSlot);
            st.WekSignaal.wait_for(slot, WachtTijd, [&] { return st.Gewekt || st.Stoppen; });
            st.Gewekt = false;
            if (st.Stoppen)
                return;
        }
        try {
            for (;;) {
                {
                    std::lock_guard slot(st.WekSlot);
                    if (st.Stoppen)
                        return;
                }
                bool ok;
                {
                    std::lock_guard slot(st.VerzendSlot);
                    ok = VerstuurOnderSlot();
                }
                if (!ok || WachtrijLeeg())
                    break;
            }
        } catch (...) {
        }
    }
}

void StopVerzender()
{
    TLogStaat& st = Staat();
    if (!st.Verzender.joinable())
        return;
    {
        std::lock_guard slot(st.WekSlot);
        st.Stoppen = true;
    }
    st.WekSignaal.notify_all();
    st.Verzender.join();
}

} // namespace

QString LogNiveauNaam(TLogNiveau niveau)
{
    switch (niveau) {
    case TLogNiveau::Debug: return QStringLiteral("DEBUG");
    case TLogNiveau::Info: return QStringLiteral("INFO");
    case TLogNiveau::Waarschuwing: return QStringLiteral("WAARSCHUWING");
    case TLogNiveau::Fout: return QStringLiteral("FOUT");
    }
    return {};
}

namespace {

bool IsNaamTeken(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'/' || c == u'.';
}

// The literals of one decoded filter text masked: every quoted text (quotes
// doubled inside it) and every number, date or time; member names,
// operators, functions and true, false and null stay.
QString MaskeerFilter(const QString& f)
{
    QString uit;
    qsizetype i = 0;
    const qsizetype n = f.size();
    while (i < n) {
        const QChar c = f.at(i);
        if (c == u'\'') {
            ++i;
            while (i < n) {
                if (f.at(i) == u'\'' && (i + 1 >= n || f.at(i + 1) != u'\''))
                    break;
                i += f.at(i) == u'\'' ? 2 : 1;
            }
            ++i; // the closing quote
            uit += QStringLiteral("'***'");
        } else if (c.isDigit() || (c == u'-' && i + 1 < n && f.at(i + 1).isDigit())) {
            ++i;
            while (i < n && (f.at(i).isLetterOrNumber() || QStringView(u".:-+").contains(f.at(i))))
                ++i;
            uit += QStringLiteral("***");
        } else if (c.isLetter() || c == u'_') {
            const qsizetype begin = i;
            while (i < n && IsNaamTeken(f.at(i)))
                ++i;
            uit += QStringView(f).mid(begin, i - begin);
        } else {
            uit += c;
            ++i;
        }
    }
    return uit;
}

} // namespace

namespace {

// "$filter=" anywhere in the text: its literals masked, the filter decoded.
QString VerbergFilters(const QString& tekst)
{
    QString uit;
    qsizetype van = 0;
    const qsizetype n = tekst.size();
    for (;;) {
        qsizetype p = tekst.indexOf(QStringLiteral("filter="), van, Qt::CaseInsensitive);
        if (p < 0)
            break;
        const bool dollar = p >= 1 && tekst.at(p - 1) == u'$';
        const bool gecodeerd = p >= 3 && QStringView(tekst).mid(p - 3, 3).compare(u"%24", Qt::CaseInsensitive) == 0;
        p += 7;
        if (!dollar && !gecodeerd) {
            uit += QStringView(tekst).mid(van, p - van);
            van = p;
            continue;
        }
        // The filter runs to the next "&" outside a quoted text, or the end
        // of the line; a quote may stand percent-encoded.
        qsizetype e = p;
        bool inTekst = false;
        while (e < n) {
            const QChar c = tekst.at(e);
            if (c == u'\r' || c == u'\n' || (c == u'&' && !inTekst))
                break;
            if (c == u'\'') {
                inTekst = !inTekst;
            } else if (c == u'%' && QStringView(tekst).mid(e, 3) == u"%27") {
                inTekst = !inTekst;
                e += 2;
            }
            ++e;
        }
        const QString filter = QUrl::fromPercentEncoding(QStringView(tekst).mid(p, e - p).toUtf8());
        uit += QStringView(tekst).mid(van, p - van);
        uit += MaskeerFilter(filter);
        van = e;
    }
    uit += QStringView(tekst).mid(van);
    return uit;
}

// The form a value must have to stay in the log.
enum class TVorm { Getal, Datum, Schakelaar, Namen };

struct TMagBlijven {
    const char16_t* Naam;
    TVorm Vorm;
};

// The query parameters that carry no personal data, by name; besides these
// every name ending in "Id" (an id: a number). Any other parameter's value
// is masked, so a new text parameter never reaches the log.
constexpr TMagBlijven MagBlijven[] = {
    {u"$top", TVorm::Getal},
    {u"$skip", TVorm::Getal},
    {u"$count", TVorm::Schakelaar},
    {u"$orderby", TVorm::Namen},
    {u"$expand", TVorm::Namen},
    {u"$select", TVorm::Namen},
    {u"Jaar", TVorm::Getal},
    {u"Kwartaal", TVorm::Getal},
    {u"Nivo", TVorm::Getal},
    {u"MaxPixels", TVorm::Getal},
    {u"StandaardWeken", TVorm::Getal},
    {u"Status", TVorm::Getal},
    {u"HandmatigPercentage", TVorm::Getal},
    {u"HandmatigProRata", TVorm::Getal},
    {u"Datum", TVorm::Datum},
    {u"Van", TVorm::Datum},
    {u"Tot", TVorm::Datum},
    {u"VanDatum", TVorm::Datum},
    {u"TotDatum", TVorm::Datum},
    {u"Maandag", TVorm::Datum},
    {u"StartTijd", TVorm::Datum},
    {u"EindTijd", TVorm::Datum},
    {u"AlleenActief", TVorm::Schakelaar},
    {u"AlleenEenmanszaak", TVorm::Schakelaar},
    {u"Kassa", TVorm::Schakelaar},
};

std::optional<TVorm> VormVan(QStringView naam)
{
    for (const TMagBlijven& m : MagBlijven)
        if (naam.compare(QStringView(m.Naam), Qt::CaseInsensitive) == 0)
            return m.Vorm;
    if (naam.size() >= 2 && naam.endsWith(u"Id"))
        return TVorm::Getal;
    return std::nullopt;
}

bool HeeftVorm(QStringView waarde, TVorm vorm)
{
    static const QRegularExpression Getal(QStringLiteral("^-?\\d+(?:\\.\\d+)?$"));
    // A date, a date-time or a time; the colons may stand percent-encoded.
    static const QRegularExpression Datum(
        QStringLiteral("^(?:\\d{4}-\\d\\d-\\d\\d(?:T\\d\\d(?::|%3A)\\d\\d(?:(?::|%3A)\\d\\d(?:\\.\\d{1,3})?)?)?|"
                       "\\d\\d(?::|%3A)\\d\\d(?:(?::|%3A)\\d\\d(?:\\.\\d{1,3})?)?)$"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression Schakelaar(QStringLiteral("^(?:true|false)$"));
    // Member names, commas and "asc" or "desc", blanks and commas maybe encoded.
    static const QRegularExpression Namen(QStringLiteral("^(?:[A-Za-z0-9_/.,]|%20|%2C)+$"),
                                          QRegularExpression::CaseInsensitiveOption);
    if (waarde == u"null")
        return true;
    switch (vorm) {
    case TVorm::Getal: return Getal.match(waarde).hasMatch();
    case TVorm::Datum: return Datum.match(waarde).hasMatch();
    case TVorm::Schakelaar: return Schakelaar.match(waarde).hasMatch();
    case TVorm::Namen: return Namen.match(waarde).hasMatch();
    }
    return false;
}

bool IsEindeRegel(QChar c) { return c == u'\r' || c == u'\n'; }

bool IsGrens(QStringView t, qsizetype i)
{
    return i >= t.size() || t.at(i) == u'&' || t.at(i).isSpace();
}

// The name of a query pair starting at `i` (after "?" or "&"): "$" or
// "%24" and a name, then "="; its length up to and with the "=", or 0.
qsizetype NaamLengte(QStringView t, qsizetype i, QString& naam)
{
    qsizetype j = i;
    naam.clear();
    if (j < t.size() && t.at(j) == u'$') {
        naam += u'$';
        ++j;
    } else if (t.mid(j, 3).compare(u"%24", Qt::CaseInsensitive) == 0) {
        naam += u'$';
        j += 3;
    }
    const qsizetype begin = j;
    while (j < t.size() && (t.at(j).isLetterOrNumber() || t.at(j) == u'_') && t.at(j).unicode() < 128)
        ++j;
    if (j == begin || t.at(begin).isDigit() || j >= t.size() || t.at(j) != u'=')
        return 0;
    naam += t.mid(begin, j - begin);
    return j + 1 - i;
}

// Past a quoted text starting at `i` (a quote, raw or "%27"); doubled
// quotes stand inside it; an open one runs to the end of the line.
qsizetype NaTekst(QStringView t, qsizetype i)
{
    const auto quoteOp = [&](qsizetype k) -> qsizetype {
        if (k < t.size() && t.at(k) == u'\'')
            return 1;
        if (t.mid(k, 3).compare(u"%27", Qt::CaseInsensitive) == 0)
            return 3;
        return 0;
    };
    qsizetype k = i + quoteOp(i);
    while (k < t.size() && !IsEindeRegel(t.at(k))) {
        if (const qsizetype q = quoteOp(k)) {
            if (const qsizetype q2 = quoteOp(k + q)) {
                k += q + q2; // a doubled quote
                continue;
            }
            return k + q;
        }
        ++k;
    }
    return k;
}

// Every query value but those that may stay masked; user info out of every
// address. The filters are done already.
QString VerbergQueryWaarden(const QString& tekst)
{
    const QStringView t(tekst);
    QString uit;
    uit.reserve(tekst.size());
    QString naam;
    qsizetype i = 0;
    while (i < t.size()) {
        const QChar c = t.at(i);
        const qsizetype lengte = (c == u'?' || c == u'&') ? NaamLengte(t, i + 1, naam) : 0;
        if (!lengte) {
            uit += c;
            ++i;
            continue;
        }
        uit += t.mid(i, 1 + lengte);
        qsizetype v = i + 1 + lengte;
        if (naam.compare(u"$filter", Qt::CaseInsensitive) == 0) {
            // Masked already: it runs to the next "&" or the end of the line.
            while (v < t.size() && t.at(v) != u'&' && !IsEindeRegel(t.at(v)))
                uit += t.at(v++);
            i = v;
            continue;
        }
        if (const std::optional<TVorm> vorm = VormVan(naam)) {
            qsizetype e = v;
            while (!IsGrens(t, e))
                ++e;
            if (HeeftVorm(t.mid(v, e - v), *vorm)) {
                uit += t.mid(v, e - v);
                i = e;
                continue;
            }
        }
        // Masked before (a line read back from a file): that mask alone.
        bool alGemaskeerd = false;
        for (const QStringView masker : {QStringView(u"'***'"), QStringView(u"***")})
            if (!alGemaskeerd && t.mid(v).startsWith(masker) && IsGrens(t, v + masker.size())) {
                uit += masker;
                i = v + masker.size();
                alGemaskeerd = true;
            }
        if (alGemaskeerd)
            continue;
        // The value may have blanks (an address written decoded): it runs
        // to the next "&" or the end of the line.
        const bool gequote = t.mid(v, 1) == u"'" || t.mid(v, 3).compare(u"%27", Qt::CaseInsensitive) == 0;
        qsizetype e = gequote ? NaTekst(t, v) : v;
        while (e < t.size() && t.at(e) != u'&' && !IsEindeRegel(t.at(e)))
            ++e;
        uit += gequote ? QStringLiteral("'***'") : QStringLiteral("***");
        i = e;
    }
    return uit;
}

} // namespace

QString ZonderGebruiker(const QString& adres)
{
    // After "://" up to the host: a user name, maybe a password, and "@"
    // (the last one: a password may hold one itself).
    QString uit;
    qsizetype van = 0;
    for (qsizetype p = adres.indexOf(u"://"); p >= 0; p = adres.indexOf(u"://", van)) {
        const qsizetype begin = p + 3;
        qsizetype eind = begin;
        qsizetype apenstaart = -1;
        while (eind < adres.size() && !QStringView(u"/?#").contains(adres.at(eind)) && !adres.at(eind).isSpace()) {
            if (adres.at(eind) == u'@')
                apenstaart = eind;
            ++eind;
        }
        uit += QStringView(adres).mid(van, begin - van);
        van = apenstaart >= 0 ? apenstaart + 1 : begin;
    }
    uit += QStringView(adres).mid(van);
    return uit;
}

QString MaskeerAdressen(const QString& tekst)
{
    return VerbergQueryWaarden(VerbergFilters(ZonderGebruiker(tekst)));
}

QString SchoonLogTekst(const QString& tekst)
{
    QString t = tekst;
    t.replace(QStringLiteral("\r\n"), QStringLiteral(" / "));
    t.replace(u'\n', QStringLiteral(" / "));
    t.replace(u'\r', u' ');
    t.replace(u'|', u'/');
    return t;
}

QString LogBestand()
{
    return InMap(QStringLiteral("tolmaren-app.log"));
}

QString VorigLogBestand()
{
    return InMap(QStringLiteral("tolmaren-app.1.log"));
}

QString LogWachtrijBestand()
{
    return InMap(QStringLiteral("log-wachtrij.txt"));
}

void SchrijfLogregel(TLogNiveau niveau, const QString& tekst)
{
    TLogStaat& st = Staat();
    if (st.Gesloten)
        return;
    const QString regel =
        Tijdstempel() + u'|' + LogNiveauNaam(niveau) + u'|' + SchoonLogTekst(MaskeerAdressen(tekst));
    if (st.Live) {
        const QByteArray b = (regel + u'\n').toUtf8();
        std::fwrite(b.constData(), 1, size_t(b.size()), stderr);
    }
    SchrijfLogBestand(regel);
    if (niveau < TLogNiveau::Info)
        return;
    {
        std::lock_guard slot(st.WachtrijSlot);
        if (st.Wachtrij.size() >= size_t(MaxWachtrij)) {
            for (int i = 0; i < WegPerKeer && !st.Wachtrij.empty(); ++i) {
                const quint64 id = st.Wachtrij.front().Id;
                if (st.Onderweg && id >= st.OnderwegVan && id <= st.OnderwegTot)
                    ++st.OnderwegWeg;
                else
                    ++st.Weggevallen;
                st.Wachtrij.pop_front();
            }
        }
        st.Wachtrij.push_back({st.VolgendId++, regel});
    }
    if (niveau == TLogNiveau::Fout)
        WekLogVerzender(); // errors go out at once
}

void LogInfo(const QString& tekst) { SchrijfLogregel(TLogNiveau::Info, tekst); }
void LogWaarschuwing(const QString& tekst) { SchrijfLogregel(TLogNiveau::Waarschuwing, tekst); }
void LogFout(const QString& tekst) { SchrijfLogregel(TLogNiveau::Fout, tekst); }

void LogUitzondering(const std::exception* e, const QString& context)
{
    if (!e)
        return;
    QString tekst = FoutKlasse(*e) + QStringLiteral(": ") + FoutTekst(*e);
    if (!context.isEmpty())
        tekst = context + QStringLiteral(" - ") + tekst;
    LogFout(tekst);
}

void LogUitzondering(const std::exception& e, const QString& context)
{
    LogUitzondering(&e, context);
}

void WekLogVerzender()
{
    TLogStaat& st = Staat();
    {
        std::lock_guard slot(st.WekSlot);
        st.Gewekt = true;
    }
    st.WekSignaal.notify_all();
}

bool VerstuurLogBatch()
{
    std::lock_guard slot(Staat().VerzendSlot);
    return VerstuurOnderSlot();
}

QString LeesLogStaart(const QString& bestand, qint64 aantal)
{
    TLogStaat& st = Staat();
    std::lock_guard slot(st.BestandSlot);
    QFile f(bestand);
    if (!f.exists() || !f.open(QIODevice::ReadOnly))
        return {};
    const qint64 grootte = f.size();
    if (grootte > aantal)
        f.seek(grootte - aantal);
    // A character cut at the start becomes a replacement character.
    return QString::fromUtf8(f.readAll());
}

namespace {

// The reason of a failed upload. One that went out without an answer is
// no "no connection": support may have it.
QString UploadFout(const std::exception& e, bool* onzeker)
{
    const auto* h = dynamic_cast<const EHttpFout*>(&e);
    if (!h || !h->UitkomstOnbekend())
        return QStringLiteral("Geen verbinding met de server: ") + (h ? VerbindingsReden(*h) : GebruikersTekst(e));
    LogWaarschuwing(QStringLiteral("Logboek naar support: geen antwoord (curl ") + QString::number(h->CurlCode()) +
                    QStringLiteral("): ") + h->Bericht());
    if (onzeker)
        *onzeker = true;
    return h->IsTimeout() ? QStringLiteral("De server antwoordde niet op tijd; mogelijk is het logboek toch aangekomen.")
                          : QStringLiteral("De verbinding viel weg voordat de server antwoordde; mogelijk is het "
                                           "logboek toch aangekomen.");
}

} // namespace

bool StuurLogboekNaarSupport(const QString& omschrijving, QString& code, QString& fout, bool* onzeker)
{
    code.clear();
    fout.clear();
    if (onzeker)
        *onzeker = false;
    try {
        TClientSession& sessie = LogSessie();
        if (sessie.Token().isEmpty()) {
            fout = QStringLiteral("Log eerst in; daarna kunt u het logboek versturen.");
            return false;
        }
        LogInfo(QStringLiteral("Logboek naar support: ") + omschrijving);

        for (int i = 0; i < 10; ++i) {
            bool ok;
            {
                std::lock_guard slot(Staat().VerzendSlot);
                ok = VerstuurOnderSlot();
            }
            if (!ok || WachtrijLeeg())
                break;
        }

        const TSessieStand stand = sessie.Stand();
        const QString eind = QStringLiteral("\r\n");
        // Only the start of the device id: the whole id is this device's
        // "remember me" credential, and the request headers carry it anyway.
        QString kop;
        kop += QStringLiteral("App           : ") + stand.ApparaatSoort + eind;
        kop += QStringLiteral("Apparaat      : ") + stand.ApparaatNaam + QStringLiteral(" (") + stand.ApparaatId.left(8) +
               u')' + eind;
        kop += QStringLiteral("Systeem       : ") + Systeem::BesturingssysteemTekst() + eind;
        kop += QStringLiteral("Gebruiker     : ") + sessie.VolledigeNaam() + QStringLiteral(" (") + sessie.Rol() + u')' +
               eind;
        kop += QStringLiteral("Server        : ") + ZonderGebruiker(stand.ServerUrl) + eind;
        kop += QStringLiteral("Tijd op app   : ") +
               QDateTime::currentDateTime().toString(QStringLiteral("dd-MM-yyyy HH:mm:ss")) + eind;
        kop += QString(70, u'-') + eind;
        // Lines an earlier version wrote may still hold what the log now masks.
        const QString inhoud =
            MaskeerAdressen(kop + LeesLogStaart(VorigLogBestand(), 524288) + LeesLogStaart(LogBestand(), 2097152));

        TJsonSchrijver s;
        s.BeginObject()
            .Naam(u"Omschrijving")
            .Tekst(omschrijving.left(1000))
            .Naam(u"Inhoud")
            .Tekst(inhoud)
            .EindObject();

        THttpAntwoord a;
        try {
            a = THttpClient::Voer(LogVerzoek(stand, QStringLiteral("clientlog/Support"), s.Resultaat(), 60000));
        } catch (const std::exception& e) {
            fout = UploadFout(e, onzeker);
            return false;
        }
        if (a.Status < 200 || a.Status > 299) {
            LogWaarschuwing(QStringLiteral("Logboek naar support: status ") + QString::number(a.Status) +
                            QStringLiteral(": ") + QString::fromUtf8(a.Inhoud).left(300));
            // The start of the answer as text: a proxy's HTML page shows its words, not its markup.
            fout = QStringLiteral("De server gaf een fout (") + QString::number(a.Status) + QStringLiteral("): ") +
                   AntwoordBegin(a.Inhoud, 300);
            return false;
        }
        const QJsonDocument doc = QJsonDocument::fromJson(a.Inhoud);
        const QJsonObject o = doc.object();
        if (doc.isObject() && o.contains(u"value")) {
            const QJsonValue w = o.value(u"value");
            code = w.isString() ? w.toString() : w.toVariant().toString();
        } else {
            code = QStringLiteral("(onbekend)");
        }
        LogInfo(QStringLiteral("Logboek verstuurd, supportcode ") + code);
        return true;
    } catch (const std::exception& e) {
        fout = GebruikersTekst(e);
        return false;
    } catch (...) {
        fout = QStringLiteral("Onbekende fout");
        return false;
    }
}

void LaadLogWachtrij()
{
    TLogStaat& st = Staat();
    std::lock_guard bestandSlot(st.BestandSlot);
    QFile f(LogWachtrijBestand());
    if (!f.exists() || !f.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = f.readAll();
    f.close();
    QString tekst;
    if (auto soort = QStringConverter::encodingForData(bytes)) {
        QStringDecoder dec(*soort, QStringDecoder::Flag::Stateless);
        tekst = dec.decode(bytes);
    } else {
        tekst = QString::fromUtf8(bytes);
    }
    if (tekst.startsWith(QChar(0xFEFF)))
        tekst.remove(0, 1);
    {
        std::lock_guard slot(st.WachtrijSlot);
        for (QString regel : tekst.split(u'\n')) {
            if (regel.endsWith(u'\r'))
                regel.chop(1);
            if (regel.trimmed().isEmpty())
                continue;
            if (st.Wachtrij.size() >= size_t(MaxWachtrij))
                break;
            // Saved by an earlier version, maybe before what it masks now.
            st.Wachtrij.push_back({st.VolgendId++, MaskeerAdressen(regel)});
        }
    }
    QFile::remove(LogWachtrijBestand());
}

void BewaarLogWachtrij()
{
    TLogStaat& st = Staat();
    std::lock_guard bestandSlot(st.BestandSlot);
    QByteArray uit;
    {
        std::lock_guard slot(st.WachtrijSlot);
        if (!st.Wachtrij.empty()) {
            uit = QByteArrayLiteral("\xEF\xBB\xBF");
            for (const TWachtRegel& r : st.Wachtrij)
                uit += r.Regel.toUtf8() + "\r\n";
        }
    }
    const QString pad = LogWachtrijBestand();
    if (uit.isEmpty())
        QFile::remove(pad);
    else
        SchrijfPriveBestand(pad, uit);
}

void LogDoelGewijzigd()
{
    TLogStaat& st = Staat();
    {
        std::lock_guard slot(st.WachtrijSlot);
        ++st.Tijdperk;
        st.Wachtrij.clear();
        st.Weggevallen = 0;
        st.OnderwegWeg = 0;
    }
    if (QFile::exists(LogWachtrijBestand()))
        BewaarLogWachtrij();
}

void ZetLogSessie(TClientSession* sessie)
{
    Staat().Sessie = sessie;
}

bool LiveLoggerGevraagd(const QStringList& argumenten)
{
    for (qsizetype i = 1; i < argumenten.size(); ++i) {
        const QString& a = argumenten.at(i);
        if (a.size() > 1 && (a.at(0) == u'-' || a.at(0) == u'/') &&
            a.mid(1).compare(u"codesite", Qt::CaseInsensitive) == 0)
            return true;
    }
    return qEnvironmentVariable("TOLMAREN_CODESITE") == u"1";
}

void StartLogboek(const QStringList& argumenten)
{
    TLogStaat& st = Staat();
    if (st.Verzender.joinable())
        return;
    st.Gesloten = false;
    st.Live = LiveLoggerGevraagd(argumenten);
    LaadLogWachtrij();
    {
        std::lock_guard slot(st.WekSlot);
        st.Gewekt = false;
        st.Stoppen = false;
    }
    st.Verzender = std::thread(VerzenderLus);
}

void StopLogboek()
{
    TLogStaat& st = Staat();
    st.Gesloten = true;
    StopVerzender();
    BewaarLogWachtrij();
    std::lock_guard slot(st.WachtrijSlot);
    st.Wachtrij.clear();
    st.Weggevallen = 0;
}

QStringList LogWachtrij()
{
    TLogStaat& st = Staat();
    std::lock_guard slot(st.WachtrijSlot);
    QStringList uit;
    for (const TWachtRegel& r : st.Wachtrij)
        uit << r.Regel;
    return uit;
}

int LogWeggevallen()
{
    TLogStaat& st = Staat();
    std::lock_guard slot(st.WachtrijSlot);
    return st.Weggevallen;
}
