/*
 * Holds the client's one session with the server: address, administration, sign-in state and
 * device identity, shared between threads behind FSlot. Typed calls go through FClient, whose
 * hooks add the session headers and notice an expired sign-in; raw JSON calls go through
 * RuweAanroep, which builds a request of its own. Both take their values from one Stand snapshot.
 * A sign-in runs from Login, through the two-step methods on a pending ticket when the server asks
 * for that, to PasLoginToe, which stores the result. Server calls and logging are done with FSlot
 * released, because both can come back to the session for its state.
 */
#include "uClientSession.h"
#include "uEindeWacht.h"
#include "uKlok.h"

#include "uAppVersie.h"
#include "uEntities.h"
#include "uGebruikersTekst.h"
#include "uBeschermdeOpslag.h"
#include "uIniBestand.h"
#include "uLogboek.h"
#include "uLokaalBestand.h"
#include "uRechten.h"
#include "uServiceInterfacesStart.h"
#include "uJsonSchrijver.h"
#include "uSysteem.h"

#include <QDeadlineTimer>
#include <QScopeGuard>
#include <QThreadPool>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonArray>
#include <QJsonObject>
#include <QStringDecoder>
#include <QUrl>
#include <QUuid>

#include <atomic>

#ifndef KRAVELIN_STANDAARD_SERVER
#define KRAVELIN_STANDAARD_SERVER "https://server.kravelin.nl/tolmaren"
#endif
#ifndef KRAVELIN_APPARAAT_ENTROPIE
#define KRAVELIN_APPARAAT_ENTROPIE ""
#endif

namespace {

const QString SectieServer = QStringLiteral("Server");
constexpr char16_t ApparaatSoortTekst[] = u"Desktop (Windows)";

// InstantieSlot guards both Instantie and VolgendeOmgeving. It is a plain mutex, so a thread that
// holds it must not call Instance again.
std::mutex InstantieSlot;
std::unique_ptr<TClientSession> Instantie;
TSessieOmgeving VolgendeOmgeving;

QString ZonderSlotStreep(QString url)
{
    while (url.endsWith(u'/'))
        url.chop(1);
    return url;
}

QByteArray ApparaatContext()
{
    return QByteArrayLiteral(KRAVELIN_APPARAAT_ENTROPIE);
}

// Sign-up questions under way in this process: early ones (each on a
// thread of its own) and calls of StartAanmeldenMogelijk (pages ask on the
// shared pool).
std::atomic<int> VroegeAanmeldvragen{0};
std::atomic<int> AanmeldvragenVanPaginas{0};

bool IsToegestaanAdres(const QString& adres);

} // namespace

// ---- the process-wide session ----

TClientSession& TClientSession::Instance()
{
    // The session is built while this lock is held, so nothing in the constructor may ask for
    // Instance. That is why the constructor stores its message about a refused address instead of
    // logging it.
    std::lock_guard slot(InstantieSlot);
    if (!Instantie)
        Instantie = std::make_unique<TClientSession>(VolgendeOmgeving);
    return *Instantie;
}

void TClientSession::Release()
{
    // Background work of a screen that is gone may still be calling the
    // server through this session: it finishes before the session goes.
    QThreadPool::globalInstance()->waitForDone();
    // Taken after the wait, not before: a pool task that calls Instance needs this lock, and
    // waiting for that task while holding it would block both for good.
    std::lock_guard slot(InstantieSlot);
    Instantie.reset();
}

void TClientSession::ZetOmgeving(TSessieOmgeving omgeving)
{
    // Takes effect when Instance next builds a session. One that already exists keeps its settings
    // until Release has removed it.
    std::lock_guard slot(InstantieSlot);
    VolgendeOmgeving = std::move(omgeving);
}

TClientSession::TClientSession(TSessieOmgeving omgeving)
{
    // Fields left empty in the environment fall back to the built-in server address and to the
    // settings file in the program's folder.
    FStandaardServer = omgeving.StandaardServer.isEmpty() ? QStringLiteral(KRAVELIN_STANDAARD_SERVER)
                                                          : omgeving.StandaardServer;
    FInstellingenBestand = omgeving.InstellingenBestand.isEmpty()
                               ? Systeem::ProgrammaMap() + QStringLiteral("/tolmaren-client.ini")
                               : omgeving.InstellingenBestand;

    const TIniBestand ini(FInstellingenBestand);
    // An address that came through the developer option is kept without
    // its trailing "/", so typed calls never get "//".
    QString ontwikkel = ZonderSlotStreep(ini.Lees(SectieServer, QStringLiteral("OntwikkelUrl")).trimmed());
    // The developer option's rule holds for the file too: https, or plain
    // http to this machine only. Told later (the log may ask the session).
    if (!ontwikkel.isEmpty() && !IsToegestaanAdres(ontwikkel)) {
        FGeweigerdAdresMelding =
            QStringLiteral("Het serveradres ") + ZonderGebruiker(ontwikkel) +
            QStringLiteral(" in tolmaren-client.ini is niet gebruikt: zonder https:// mag het alleen naar deze "
                           "computer wijzen, anders gaat het wachtwoord onversleuteld over het netwerk.");
        ontwikkel.clear();
    }
    FServerUrl = ontwikkel.isEmpty() ? FStandaardServer : ontwikkel;
    FAdministratie = ini.Lees(SectieServer, QStringLiteral("Administratie")).trimmed();
    // The older layout had only "Url": such an installation used "praktijk1".
    if (!ini.HeeftWaarde(SectieServer, QStringLiteral("Administratie")) &&
        ini.HeeftWaarde(SectieServer, QStringLiteral("Url")))
        FAdministratie = QStringLiteral("praktijk1");

    FApparaatSoort = BepaalApparaatSoort();
    // The device id is read (and for a new user made and sealed) with the
    // first request that sends it, not while the program starts.
    FBescherming = std::move(omgeving.Bescherming);
    // Qualified: unqualified, the name finds this class's own getter.
    FApparaatNaam = ::ApparaatNaam();

    // The hooks capture this session, so the client belongs to it and must not be used after the
    // session is gone.
    FClient = std::make_unique<TXDataClient>();
    FClient->ZetBasisAdres(FServerUrl);
    FClient->ZetVerzoekHaak([this](THttpVerzoek& verzoek) {
        // One snapshot serves all headers, so a request cannot mix the administration of one
        // moment with the token of another. Stand locks FSlot itself, so a typed call must not be
        // started by code that holds that lock.
        const TSessieStand stand = Stand();
        verzoek.ZetKop(QStringLiteral("X-Administratie"), stand.Administratie);
        verzoek.ZetKop(QStringLiteral("X-Client"), stand.ApparaatSoort);
        verzoek.ZetKop(QStringLiteral("X-Device-Id"), stand.ApparaatId);
        verzoek.ZetKop(QStringLiteral("X-Device-Naam"), stand.ApparaatNaam);
        verzoek.ZetKop(QStringLiteral("X-App-Versie"), QString::fromUtf16(AppVersie));
        verzoek.ZetKop(QStringLiteral("X-App-Build"), BouwStempel());
        verzoek.ZetKop(QStringLiteral("X-App-Os"), SysteemTekst());
        if (!stand.Token.isEmpty())
            verzoek.ZetKop(QStringLiteral("Authorization"), QStringLiteral("Bearer ") + stand.Token);
    });
    FClient->ZetAntwoordHaak([this](const THttpVerzoek&, const THttpAntwoord& antwoord) {
        // A 401 counts as an expired session just when a token is held; without one, nobody was
        // signed in and nothing can expire. The token itself stays until a sign-out, a new login
        // answer or a server switch replaces it.
        if (antwoord.Status != 401)
            return;
        std::lock_guard slot(FSlot);
        if (!FToken.isEmpty())
            FSessieVerlopen = true;
    });
}

// A future made by std::async waits in its destructor for its task. Destroying the session can
// therefore take as long as an early sign-up question that is still running.
TClientSession::~TClientSession() = default;

// ---- properties ----

#define KVL_LEES(Type, Naam, Veld)                                                                                     \
    Type TClientSession::Naam() const                                                                                  \
    {                                                                                                                  \
        std::lock_guard slot(FSlot);                                                                                   \
        return Veld;                                                                                                   \
    }

// Each getter returns a copy made under FSlot. Two getters in a row can fall on either side of a
// login or server switch, so code that needs values that belong together takes Stand instead.
KVL_LEES(QString, Token, FToken)
KVL_LEES(QString, VolledigeNaam, FVolledigeNaam)
KVL_LEES(QString, Rol, FRol)
KVL_LEES(int, MedewerkerId, FMedewerkerId)
KVL_LEES(QString, MedewerkerNaam, FMedewerkerNaam)
KVL_LEES(QString, LaatsteFout, FLaatsteFout)
KVL_LEES(QString, ApparaatSoort, FApparaatSoort)
KVL_LEES(QString, ApparaatNaam, FApparaatNaam)
KVL_LEES(QString, Administratie, FAdministratie)
KVL_LEES(QString, MfaStap, FMfaStap)
KVL_LEES(QString, MfaMethode, FMfaMethode)
KVL_LEES(QString, MfaMelding, FMfaMelding)
KVL_LEES(bool, SessieVerlopen, FSessieVerlopen)
KVL_LEES(QString, ServerUrl, FServerUrl)
KVL_LEES(bool, VoorwaardenNodig, FVoorwaardenNodig)
#undef KVL_LEES

void TClientSession::ZetServerUrl(const QString& url)
{
    // Changes the address that Stand hands to raw calls, and nothing else: FClient's base address,
    // the settings file and the sign-in stay as they are. StelServerIn makes the full switch.
    std::lock_guard slot(FSlot);
    FServerUrl = url;
}

void TClientSession::ZetVoorwaardenNodig(bool nodig)
{
    std::lock_guard slot(FSlot);
    FVoorwaardenNodig = nodig;
}

QString TClientSession::ApparaatId() const
{
    ZorgVoorApparaatId();
    std::lock_guard slot(FSlot);
    return FApparaatId;
}

void TClientSession::ZorgVoorApparaatId() const
{
    // Outside FSlot: reading the id may log, and logging may ask the session.
    std::call_once(FApparaatIdGelezen, [this] {
        // If reading throws, call_once does not count the call as done and the next caller tries
        // again. Other threads that arrive meanwhile wait here, so no request leaves before the id
        // is known.
        QString id = FBescherming ? LeesApparaatId(*FBescherming) : LeesApparaatId();
        std::lock_guard slot(FSlot);
        FApparaatId = std::move(id);
    });
}

TSessieStand TClientSession::Stand() const
{
    // Has to come before the lock, since ZorgVoorApparaatId takes FSlot itself to store the id.
    ZorgVoorApparaatId();
    std::lock_guard slot(FSlot);
    // The values are matched to the members of TSessieStand by position. They are all strings, so
    // a swapped pair would still compile and send, say, the token as the administration.
    return {FServerUrl, FAdministratie, FToken, FApparaatSoort, FApparaatId, FApparaatNaam};
}

// ---- raw calls ----

void TClientSession::ZetBasisKoppen(THttpVerzoek& verzoek, const TSessieStand& stand)
{
    verzoek.ZetKop(QStringLiteral("X-Administratie"), stand.Administratie);
    verzoek.ZetKop(QStringLiteral("X-Client"), stand.ApparaatSoort);
    verzoek.ZetKop(QStringLiteral("X-Device-Id"), stand.ApparaatId);
    verzoek.ZetKop(QStringLiteral("X-Device-Naam"), stand.ApparaatNaam);
    // Before sign-in there is no token and the header is left out, which is how the start/ calls
    // for sign-up and coupling go out.
    if (!stand.Token.isEmpty())
        verzoek.ZetKop(QStringLiteral("Authorization"), QStringLiteral("Bearer ") + stand.Token);
}

QString TClientSession::RuweAanroep(THttpVerb verb, const QString& pad, const QString& jsonBody, int timeoutMs)
{
    const TSessieStand stand = Stand();
    THttpVerzoek verzoek;
    verzoek.Verb = verb;
    verzoek.Url = ZonderSlotStreep(stand.ServerUrl) + u'/' + pad;
    verzoek.VerbindTimeoutMs = 20000;
    verzoek.AntwoordTimeoutMs = timeoutMs;
    verzoek.EigenVerbinding = true; // a fresh client for every raw call
    verzoek.ZetKop(QStringLiteral("Accept"), QStringLiteral("application/json"));
    // A body is sent with Post alone; for any other verb jsonBody is ignored.
    if (verb == THttpVerb::Post) {
        verzoek.ZetKop(QStringLiteral("Content-Type"), QStringLiteral("application/json"));
        verzoek.Inhoud = jsonBody.toUtf8();
    }
    ZetBasisKoppen(verzoek, stand);

    const THttpAntwoord antwoord = THttpClient::Voer(verzoek);
    if (antwoord.Status >= 200 && antwoord.Status <= 299) {
        // Read by hand by the caller: refused here when too big for that.
        kvl::ControleerOmvang(verzoek.Url, antwoord.Inhoud, kvl::GevraagdeRijen(verzoek.Url), verb == THttpVerb::Post);
        return QString::fromUtf8(antwoord.Inhoud);
    }

    // Every status outside 200 to 299 ends here as an exception that carries the status, so
    // callers of the raw methods get a text back for successful answers only.
    throw EServerFout(RuweFoutTekst(antwoord.Status, antwoord.Inhoud), antwoord.Status);
}

QString RuweFoutTekst(int status, const QByteArray& inhoud)
{
    QString tekst = QStringLiteral("Serverfout %1").arg(status);
    // The size is measured before parsing, so a huge error page is not read into a JSON tree; the
    // text then stays at, for example, "Serverfout 502".
    if (kvl::detail::MeetOmvang(inhoud, kvl::MaxLijstRijen, kvl::MaxLijstRijen) != kvl::detail::TOmvang::Binnen)
        return tekst;
    // An answer such as {"error":{"message":"Code verlopen"}} gives "Code verlopen". A body that
    // is not JSON parses to an empty object, so the numbered text stays.
    const QJsonValue fout = QJsonDocument::fromJson(inhoud).object().value(QStringLiteral("error"));
    if (fout.isObject() && fout.toObject().contains(QStringLiteral("message")))
        tekst = fout.toObject().value(QStringLiteral("message")).toVariant().toString();
    return tekst;
}

QString TClientSession::GetServiceJson(const QString& padEnQuery, int timeoutMs)
{
    return RuweAanroep(THttpVerb::Get, padEnQuery, {}, timeoutMs);
}

QString TClientSession::PostServiceLang(const QString& pad, const QString& jsonBody, int timeoutMs)
{
    return RuweAanroep(THttpVerb::Post, pad, jsonBody, timeoutMs);
}

// ---- server and administration ----

void TClientSession::StelServerIn(const QString& url, const QString& administratie)
{
    // Log lines queued for the earlier server or administration are not
    // shipped to the new one; dropped before the switch, so the sender
    // cannot copy them and then read the new address.
    if (url != ServerUrl() || administratie != Administratie())
        LogDoelGewijzigd();
    {
        // Address, administration and sign-in change under one lock. A Stand snapshot therefore
        // holds either the old server with its token or the new server without one, and the old
        // token never travels to the new address.
        std::lock_guard slot(FSlot);
        FServerUrl = url;
        FAdministratie = administratie;
        FToken.clear();
        FSessieVerlopen = false;
        FVolledigeNaam.clear();
        FRol.clear();
        FMedewerkerNaam.clear();
        FMedewerkerId = 0;
    }
    // The typed client is given its base address separately, whereas raw calls read FServerUrl
    // through Stand; a switch has to update both.
    FClient->ZetBasisAdres(url);
    // A settings file that cannot be written keeps the change for this run only.
    TIniBestand ini(FInstellingenBestand);
    // Only the administration is saved here. The address goes into the file through
    // ZetOntwikkelServer, which writes it after its probe has succeeded.
    ini.Schrijf(SectieServer, QStringLiteral("Administratie"), administratie);
    ini.Bewaar();
}

bool TClientSession::IsGekoppeld() const
{
    std::lock_guard slot(FSlot);
    return !FAdministratie.trimmed().isEmpty();
}

void TClientSession::KoppelAdministratie(const QString& code)
{
    // Codes are kept trimmed and in lower case: " Praktijk2 " is stored as "praktijk2". Going
    // through StelServerIn also ends the current sign-in, even when the code stays the same.
    StelServerIn(ServerUrl(), code.trimmed().toLower());
    LogInfo(QStringLiteral("Gekoppeld aan administratie ") + Administratie());
}

void TClientSession::Ontkoppel()
{
    // An empty code makes IsGekoppeld false; the server address stays.
    StelServerIn(ServerUrl(), QString());
}

bool TClientSession::OntwikkelModus() const
{
    // Derived from the address in use, not from the settings file, so an address that the
    // constructor refused does not count as developer mode.
    return ServerUrl().compare(FStandaardServer, Qt::CaseInsensitive) != 0;
}

// ---- service getters ----
// Defined in uServiceInterfaces.cpp, beside the contracts.

// ---- operations on entities ----

std::vector<TKlant> TClientSession::ZoekKlanten(const QString& zoekterm)
{
    // Without a search term the first 200 active clients by name are returned, so the list is not
    // empty before the user types.
    if (zoekterm.isEmpty())
        return FClient->List<TKlant>(QStringLiteral("$filter=Actief eq true&$orderby=Achternaam,Voornaam&$top=200"));
    // The literal is written once; ODataTekst quotes and percent-encodes it.
    const QString term = ODataTekst(zoekterm);
    QString filter;
    // For "Jan" this builds contains(Achternaam,%27Jan%27) or contains(Voornaam,%27Jan%27) and so
    // on. One matching field is enough to find the client.
    for (const char16_t* lid : {u"Achternaam", u"Voornaam", u"Plaats", u"Telefoon", u"Mobiel", u"Email"}) {
        if (!filter.isEmpty())
            filter += QStringLiteral(" or ");
        filter += QStringLiteral("contains(") + QString::fromUtf16(lid) + u',' + term + u')';
    }
    // The brackets are needed because "and" binds tighter than "or" in OData. Without them Actief
    // would apply to the surname test alone, and inactive clients would turn up through the other
    // fields.
    return FClient->List<TKlant>(QStringLiteral("$filter=Actief eq true and (") + filter +
                                 QStringLiteral(")&$orderby=Achternaam,Voornaam&$top=200"));
}

std::vector<TBtwTarief> TClientSession::ActueleBtwTarieven()
{
    // Rates that start after today are left out by the filter, and the newest start date comes
    // first. The loop below relies on that order.
    const std::vector<TBtwTarief> alle = FClient->List<TBtwTarief>(
        QStringLiteral("$filter=GeldigVanaf le ") + Klok::Vandaag().toString(QStringLiteral("yyyy-MM-dd")) +
        QStringLiteral("&$orderby=GeldigVanaf desc"));
    std::vector<TBtwTarief> uit;
    // The first row of a code wins. With rows for "HOOG" from 2019 and "hoog" from 2012, the 2019
    // row is kept and the other skipped, as codes are compared without regard to case.
    for (const TBtwTarief& t : alle) {
        bool bekend = false;
        for (const TBtwTarief& u : uit)
            if (u.Code.compare(t.Code, Qt::CaseInsensitive) == 0) {
                bekend = true;
                break;
            }
        if (!bekend)
            uit.push_back(t);
    }
    return uit;
}

// ---- sign-in, two-step verification, log-out and onboarding ----

namespace {

// A member of a parsed answer as text: empty when the answer is not an
// object or the member is missing or null.
QString LeesJsonTekst(const QJsonValue& antwoord, QStringView naam)
{
    if (!antwoord.isObject())
        return {};
    // Values that are not text are written out: true becomes "true" and 12 becomes "12". A nested
    // array or object gives empty text, like a missing member.
    const QJsonValue w = antwoord.toObject().value(naam);
    switch (w.type()) {
    case QJsonValue::String: return w.toString();
    case QJsonValue::Bool: return w.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double: return w.toVariant().toString();
    default: return {};
    }
}

QJsonValue LeesStartAntwoord(const QString& tekst)
{
    QJsonParseError fout;
    const QJsonDocument doc = QJsonDocument::fromJson(tekst.toUtf8(), &fout);
    // An empty answer is a parse error too and throws. A top-level array is passed on as an array,
    // from which LeesJsonTekst reads empty text.
    if (fout.error != QJsonParseError::NoError)
        throw EKvlFout(QStringLiteral("Onverwacht antwoord van de server"));
    return doc.isObject() ? QJsonValue(doc.object()) : QJsonValue(doc.array());
}

bool IsLoopback(const QString& host)
{
    if (host.compare(u"localhost", Qt::CaseInsensitive) == 0 || host == u"::1")
        return true;
    const QStringList delen = host.split(u'.');
    if (delen.size() != 4 || delen[0] != u"127")
        return false;
    for (const QString& d : delen) {
        bool ok = false;
        const int n = d.toInt(&ok);
        if (!ok || n < 0 || n > 255 || d.isEmpty() || d.size() > 3)
            return false;
    }
    return true;
}

// Only https, except plain http to this machine itself for tests and local
// trials: the master key and later the password travel to this address.
bool IsToegestaanAdres(const QString& adres)
{
    if (adres.startsWith(u"https://", Qt::CaseInsensitive))
        return true;
    if (!adres.startsWith(u"http://", Qt::CaseInsensitive))
        return false;
    const QUrl url(adres, QUrl::StrictMode);
    return url.isValid() && IsLoopback(url.host());
}

} // namespace

void TClientSession::PasLoginToe(const TLoginResult& antwoord)
{
    QString tekst;
    {
        std::lock_guard slot(FSlot);
        FToken = antwoord.Token;
        FVolledigeNaam = antwoord.VolledigeNaam;
        FRol = antwoord.Rol;
        FMedewerkerId = antwoord.MedewerkerId;
        FMedewerkerNaam = antwoord.MedewerkerNaam;
        FVoorwaardenNodig = antwoord.VoorwaardenNodig;
        // No token means that the sign-in is not complete. Returning here leaves the pending step
        // and ticket alone, so after a refused code MfaBevestig can be tried again on the same
        // ticket.
        if (FToken.isEmpty())
            return;
        FMfaStap.clear();
        FMfaTicket.clear();
        FSessieVerlopen = false;
        // The text is put together under the lock but logged after it, because the log may ask the
        // session for its state.
        tekst = QStringLiteral("Ingelogd: %1 (%2), administratie %3, %4")
                    .arg(FVolledigeNaam, FRol, FAdministratie, FApparaatSoort);
    }
    LogInfo(tekst);
    WekLogVerzender(); // waiting log lines go out now
}

bool TClientSession::Login(const QString& gebruikersnaam, const QString& wachtwoord)
{
    {
        // A new attempt drops the ticket of an earlier one, so MfaNodig cannot report a step that
        // belongs to another user.
        std::lock_guard slot(FSlot);
        FMfaStap.clear();
        FMfaTicket.clear();
        FMfaMethode.clear();
        FMfaMelding.clear();
        // A refused login never shows the error of an earlier attempt.
        FLaatsteFout.clear();
    }
    try {
        // An empty answer becomes a default TLoginResult and is handled like a login without a
        // token.
        const TLoginResult antwoord = Auth().Login(gebruikersnaam, wachtwoord).value_or(TLoginResult{});
        PasLoginToe(antwoord);
        if (!antwoord.Token.isEmpty())
            return true;
        // No token but a ticket means that a second step is wanted. Login still returns false; the
        // caller tells this from a refusal through MfaNodig. The message is also put in
        // FLaatsteFout, so a screen that shows just that text has something to show.
        if (!antwoord.MfaTicket.isEmpty()) {
            std::lock_guard slot(FSlot);
            FMfaStap = antwoord.MfaStap;
            FMfaTicket = antwoord.MfaTicket;
            FMfaMethode = antwoord.MfaMethode;
            FMfaMelding = antwoord.MfaMelding;
            FLaatsteFout = antwoord.MfaMelding;
        }
        return false;
    } catch (const std::exception& e) {
        // Two texts are made from one error: FoutTekst for the log and GebruikersTekst for the
        // screen.
        const QString tekst = FoutTekst(e);
        const QString getoond = GebruikersTekst(e);
        {
            std::lock_guard slot(FSlot);
            FLaatsteFout = getoond;
        }
        // The user name only: the password never reaches the log.
        LogWaarschuwing(QStringLiteral("Inloggen mislukt voor ") + gebruikersnaam + QStringLiteral(": ") + tekst);
        return false;
    }
}

// A two-step call on the pending ticket; a failure is kept in LaatsteFout.
bool TClientSession::MetMfaTicket(const std::function<bool(const QString&)>& stap)
{
    try {
        // The ticket is copied and the lock released before the step runs, since each step calls
        // the server and several lock FSlot themselves. A step that returns false without throwing
        // leaves FLaatsteFout unchanged.
        const QString ticket = [this] {
            std::lock_guard slot(FSlot);
            return FMfaTicket;
        }();
        return stap(ticket);
    } catch (const std::exception& e) {
        const QString getoond = GebruikersTekst(e);
        std::lock_guard slot(FSlot);
        FLaatsteFout = getoond;
        return false;
    }
}

bool TClientSession::MfaNodig() const
{
    std::lock_guard slot(FSlot);
    // All three conditions count: once a token is present, or when the step or ticket is missing,
    // there is nothing left to confirm.
    return FToken.isEmpty() && !FMfaStap.isEmpty() && !FMfaTicket.isEmpty();
}

bool TClientSession::MfaInstellen(const QString& methode, const QString& email, QString& geheim, QString& otpUri)
{
    // The outputs are cleared first, so a failed call cannot leave the key of an earlier attempt
    // on screen.
    geheim.clear();
    otpUri.clear();
    return MetMfaTicket([&](const QString& ticket) {
    const TMfaInstelInfo info = Auth().LoginMfaInstellen(ticket, methode, email).value_or(TMfaInstelInfo{});
    geheim = info.Geheim;
    otpUri = info.OtpUri;
    std::lock_guard slot(FSlot);
    FMfaMethode = info.Methode;
    FMfaMelding = info.Melding;
    // Moves the pending login on to entering a code. This is reached after a successful call only;
    // if the server refuses, the step stays where it was and the choice can be made again.
    FMfaStap = QStringLiteral("code");
    return true;
    });
}

bool TClientSession::MfaBevestig(const QString& code, bool onthouden)
{
    return MetMfaTicket([&](const QString& ticket) {
    const TLoginResult antwoord =
        Auth().LoginMfa(ticket, code.trimmed(), onthouden).value_or(TLoginResult{});
    // Takes the same route as a login without a second step: with a token PasLoginToe stores the
    // user and clears the ticket, without one the ticket stays pending.
    PasLoginToe(antwoord);
    return !antwoord.Token.isEmpty();
    });
}

bool TClientSession::MfaOpnieuw()
{
    // The answer's content is not looked at: a call that does not throw counts as sent again.
    return MetMfaTicket([&](const QString& ticket) {
    Auth().LoginMfaOpnieuw(ticket);
    return true;
    });
}

bool TClientSession::MfaToestel()
{
    return MetMfaTicket([&](const QString& ticket) {
    // Starts the move to another device and keeps the server's message. Step and ticket stay, as
    // MfaToestelSleutel needs the same ticket for the mailed code.
    const TMfaInstelInfo info = Auth().LoginMfaToestel(ticket).value_or(TMfaInstelInfo{});
    std::lock_guard slot(FSlot);
    FMfaMelding = info.Melding;
    return true;
    });
}

bool TClientSession::MfaToestelSleutel(const QString& mailCode, QString& geheim, QString& otpUri)
{
    geheim.clear();
    otpUri.clear();
    return MetMfaTicket([&](const QString& ticket) {
    const TMfaInstelInfo info =
        Auth().LoginMfaToestelSleutel(ticket, mailCode.trimmed()).value_or(TMfaInstelInfo{});
    geheim = info.Geheim;
    otpUri = info.OtpUri;
    std::lock_guard slot(FSlot);
    FMfaMelding = info.Melding;
    // Succeeds just when a key came back; an empty answer gives false without an exception. The
    // method and step of the pending login are not changed.
    return !geheim.isEmpty();
    });
}

void TClientSession::Uitloggen()
{
    QString naam;
    bool ingelogd;
    {
        std::lock_guard slot(FSlot);
        ingelogd = !FToken.isEmpty();
        // The name is copied before it is cleared, for the log line below. Signing out is local:
        // no call goes to the server, and the administration stays coupled. A pending two-step
        // login is dropped even if nobody was signed in.
        naam = FVolledigeNaam;
        FToken.clear();
        FSessieVerlopen = false;
        FVolledigeNaam.clear();
        FRol.clear();
        FMedewerkerNaam.clear();
        FMfaStap.clear();
        FMfaTicket.clear();
        FMedewerkerId = 0;
    }
    if (ingelogd)
        LogInfo(QStringLiteral("Uitgelogd: ") + naam);
}

bool TClientSession::Mag(TRecht recht) const
{
    return RolMag(Rol(), recht);
}

void TClientSession::VraagAanmeldenMogelijkVooruit()
{
    std::lock_guard slot(FSlot);
    // At most one early question waits at a time. The future stays valid, even when answered,
    // until StartAanmeldenMogelijk takes it out.
    if (FAanmeldenVooruit.valid())
        return;
    // The address is remembered so that the answer can be thrown away if the server is switched
    // before a page asks for it.
    FAanmeldenVooruitServer = FServerUrl;
    // Counted before the thread starts; counted inside it, WachtOpWerkBijEinde could look in
    // between and miss the question.
    ++VroegeAanmeldvragen;
    FAanmeldenVooruit = std::async(std::launch::async, [this] {
        const auto klaar = qScopeGuard([] { --VroegeAanmeldvragen; });
        return VraagAanmeldenMogelijk();
    });
}

bool WachtOpWerkBijEinde(int ms)
{
    QThreadPool* pool = QThreadPool::globalInstance();
    const QDeadlineTimer grens(ms);
    // Looked at once before any wait: when only sign-up questions run, the
    // end need not give them a moment first.
    for (int wacht = 0;; wacht = 20) {
        // The first round looks without waiting, later ones wait up to 20 ms each, so the counters
        // are read again regularly until the time is up.
        const bool poolKlaar = pool->waitForDone(wacht);
        const int paginas = AanmeldvragenVanPaginas.load();
        // An idle pool is not enough for true: an early question runs on its own thread, outside
        // the pool, and would still be using the session.
        if (poolKlaar)
            return paginas == 0 && VroegeAanmeldvragen.load() == 0;
        // What still runs may be only pages waiting for the sign-up answer.
        if (grens.hasExpired() || (paginas > 0 && pool->activeThreadCount() <= paginas))
            return false;
    }
}

bool TClientSession::StartAanmeldenMogelijk()
{
    ++AanmeldvragenVanPaginas;
    const auto klaar = qScopeGuard([] { --AanmeldvragenVanPaginas; });
    std::future<bool> vooruit;
    bool zelfdeServer = false;
    {
        std::lock_guard slot(FSlot);
        // Moving the future out gives the early answer to one caller; a second page finds none and
        // asks the server itself.
        vooruit = std::move(FAanmeldenVooruit);
        zelfdeServer = FAanmeldenVooruitServer == FServerUrl;
    }
    if (vooruit.valid()) {
        // Waits with FSlot released: the early task needs that lock for its Stand snapshot, and
        // holding it here would stop both. An answer for another server is ignored and the
        // question asked again.
        const bool antwoord = vooruit.get();
        if (zelfdeServer)
            return antwoord;
    }
    return VraagAanmeldenMogelijk();
}

bool TClientSession::VraagAanmeldenMogelijk()
{
    try {
        const QJsonValue antwoord = LeesStartAntwoord(GetServiceJson(QStringLiteral("start/AanmeldenMogelijk"), 20000));
        // Only a clear "false" means no. {"value":false} and {"value":"False"} both count as such,
        // while a missing value counts as yes.
        return LeesJsonTekst(antwoord, u"value").compare(u"false", Qt::CaseInsensitive) != 0;
    } catch (...) {
        return true; // a server that cannot say no lets the user try
    }
}

QString TClientSession::StartVraagCode(const QString& email, const QString& doel)
{
    TJsonSchrijver s;
    s.BeginObject().Naam(u"Email").Tekst(email.trimmed()).Naam(u"Doel").Tekst(doel).EindObject();
    const QJsonValue antwoord =
        LeesStartAntwoord(PostServiceLang(QStringLiteral("start/VraagCode"), s.ResultaatTekst(), 60000));
    // Empty when the answer has no "value"; a refusal by the server arrives as an exception from
    // the raw call.
    return LeesJsonTekst(antwoord, u"value");
}

std::vector<TStartKeuze> TClientSession::StartKoppel(const QString& email, const QString& code)
{
    TJsonSchrijver s;
    s.BeginObject().Naam(u"Email").Tekst(email.trimmed()).Naam(u"Code").Tekst(code.trimmed()).EindObject();
    const QJsonValue antwoord =
        LeesStartAntwoord(PostServiceLang(QStringLiteral("start/Koppel"), s.ResultaatTekst(), 60000));
    std::vector<TStartKeuze> uit;
    const QJsonValue lijst = antwoord.toObject().value(u"value");
    // An answer of another shape gives an empty list, not an error.
    if (!antwoord.isObject() || !lijst.isArray())
        return uit;
    for (const QJsonValue& e : lijst.toArray()) {
        TStartKeuze k{LeesJsonTekst(e, u"Code"), LeesJsonTekst(e, u"Naam"), LeesJsonTekst(e, u"Gebruikersnaam")};
        // An entry without a code is skipped, since there would be nothing to pass to
        // KoppelAdministratie.
        if (!k.Code.isEmpty())
            uit.push_back(std::move(k));
    }
    return uit;
}

void TClientSession::StartNieuwePraktijk(const QString& email, const QString& code, const QString& praktijkNaam,
                                         const QString& volledigeNaam, const QString& wachtwoord,
                                         const QString& agentCode, QString& administratie, QString& gebruikersnaam,
                                         QString& melding)
{
    // Cleared first, so after an exception from the call the outputs hold nothing from an earlier
    // attempt. The new code is only returned; coupling to it is left to the caller.
    administratie.clear();
    gebruikersnaam.clear();
    melding.clear();
    const QString korting = agentCode.trimmed().toUpper();
    TJsonSchrijver s;
    // The password is sent exactly as typed, unlike the other fields: trimming would change it,
    // and the user could not sign in later with what was entered.
    s.BeginObject()
        .Naam(u"Email").Tekst(email.trimmed())
        .Naam(u"Code").Tekst(code.trimmed())
        .Naam(u"PraktijkNaam").Tekst(praktijkNaam.trimmed())
        .Naam(u"VolledigeNaam").Tekst(volledigeNaam.trimmed())
        .Naam(u"Wachtwoord").Tekst(wachtwoord);
    // The AgentCode field and the address NieuwePraktijk2 belong together: both are used when a
    // code was entered, neither when it is blank.
    if (!korting.isEmpty())
        s.Naam(u"AgentCode").Tekst(korting);
    s.EindObject();
    const QString pad = korting.isEmpty() ? QStringLiteral("start/NieuwePraktijk") : QStringLiteral("start/NieuwePraktijk2");
    const QJsonValue antwoord = LeesStartAntwoord(PostServiceLang(pad, s.ResultaatTekst(), 180000));
    administratie = LeesJsonTekst(antwoord, u"AdministratieCode");
    gebruikersnaam = LeesJsonTekst(antwoord, u"Gebruikersnaam");
    melding = LeesJsonTekst(antwoord, u"Melding");
    if (administratie.isEmpty())
        throw EKvlFout(QStringLiteral("De server gaf geen praktijkcode terug."));
}

QString TClientSession::ZetOntwikkelServer(const QString& url, const QString& masterSleutel,
                                           const QString& administratie)
{
    try {
        QString adres = url.trimmed();
        if (adres.isEmpty() || adres.compare(u"https://", Qt::CaseInsensitive) == 0)
            adres = FStandaardServer;
        adres = ZonderSlotStreep(adres);
        if (!IsToegestaanAdres(adres))
            return QStringLiteral("Het adres moet met https:// beginnen.");

        // The probe sends the master key alone: no session headers, no token.
        THttpVerzoek probe;
        probe.Verb = THttpVerb::Get;
        probe.Url = adres + QStringLiteral("/beheer/Info");
        probe.VerbindTimeoutMs = 15000;
        probe.AntwoordTimeoutMs = 20000;
        probe.EigenVerbinding = true;
        // The key serves for this probe alone; it is neither stored nor logged. Until the server
        // answers 200, the settings file and the session stay unchanged.
        probe.ZetKop(QStringLiteral("X-Master-Sleutel"), masterSleutel.trimmed());
        THttpAntwoord antwoord;
        try {
            antwoord = THttpClient::Voer(probe);
        } catch (const std::exception& e) {
            return QStringLiteral("Server niet bereikbaar: ") + GebruikersTekst(e);
        }
        if (antwoord.Status != 200)
            return QStringLiteral("Geweigerd (HTTP %1): MasterSleutel of adres klopt niet.").arg(antwoord.Status);

        {
            TIniBestand ini(FInstellingenBestand);
            // For the standard server the key is removed instead of written, so the installation
            // follows the built-in address again.
            if (adres.compare(FStandaardServer, Qt::CaseInsensitive) != 0)
                ini.Schrijf(SectieServer, QStringLiteral("OntwikkelUrl"), adres);
            else
                ini.Wis(SectieServer, QStringLiteral("OntwikkelUrl"));
            // Saved before StelServerIn runs, because that opens the same file anew and writes it
            // back with the administration.
            ini.Bewaar();
        }
        const QString code = administratie.trimmed().toLower();
        LogInfo(QStringLiteral("Ontwikkelaarsoptie: server ") + ZonderGebruiker(adres) + QStringLiteral(", administratie ") +
                code);
        StelServerIn(adres, code);
        return {};
    } catch (const std::exception& e) {
        return GebruikersTekst(e);
    }
}

void TClientSession::WisOntwikkelServer()
{
    {
        // The file is cleaned first; StelServerIn then returns to the standard server, ends the
        // sign-in and removes the coupling.
        TIniBestand ini(FInstellingenBestand);
        ini.Wis(SectieServer, QStringLiteral("OntwikkelUrl"));
        ini.Bewaar();
    }
    StelServerIn(FStandaardServer, QString());
}

// ---- travel days ----

namespace {

// A travel date as the server means it: a text with a zone is the date and
// time in UTC (kept in UTC, so its fields never meet a local clock change);
// one without is local wall-clock time (in the spring-forward gap the first
// moment after it); anything else gives no date.
QDateTime LeesReisTijd(const QJsonValue& w)
{
    if (!w.isString() || w.toString().isEmpty())
        return {};
    const QDateTime gezoned = QDateTime::fromString(w.toString(), Qt::ISODateWithMs);
    // "2026-07-01T10:00:00+02:00" becomes 08:00 UTC. The same text without "+02:00" parses as
    // local time and goes on to the reader below.
    if (gezoned.isValid() && gezoned.timeSpec() != Qt::LocalTime)
        return gezoned.toUTC();
    return kvl::LeesDatumTijd(w.toString());
}

} // namespace

QString ReisdagenPad(const QDate& vanDatum, const QDate& totDatum, int medewerkerId)
{
    // The part in single quotes is literal text in a Qt date format, so 14 November 2026 gives
    // "2026-11-14T00:00:00".
    const QString vorm = QStringLiteral("yyyy-MM-dd'T00:00:00'");
    return QStringLiteral("reizen/Reisdagen?VanDatum=%1&TotDatum=%2&MedewerkerId=%3")
        .arg(vanDatum.toString(vorm), totDatum.toString(vorm), QString::number(medewerkerId));
}

QString ReisdagenPad(const QDateTime& vanDatum, const QDateTime& totDatum, int medewerkerId)
{
    // The time of day is dropped: 14 November 23:30 asks for the same days as 14 November 00:00.
    return ReisdagenPad(vanDatum.date(), totDatum.date(), medewerkerId);
}

std::vector<TReisDag> LeesReisdagen(const QString& json)
{
    // What does not convert gives the field's empty value here.
    const kvl::TMildLezen mild;
    std::vector<TReisDag> uit;
    const QJsonDocument doc = QJsonDocument::fromJson(json.toUtf8());
    const QJsonValue lijst = doc.object().value(u"value");
    if (!doc.isObject() || !lijst.isArray())
        return uit;
    for (const QJsonValue& e : lijst.toArray()) {
        TReisDag dag;
        kvl::LeesJson(e, dag);
        const QJsonObject o = e.toObject();
        // LeesJson has filled the whole day already; the dates are then set again through
        // LeesReisTijd, so that texts with a zone end up in UTC.
        dag.Datum = LeesReisTijd(o.value(u"Datum"));
        const QJsonArray stops = o.value(u"Stops").toArray();
        // Stops are matched by position, and both lengths limit the loop, so a JSON list longer
        // than dag.Stops is not written past its end.
        for (qsizetype i = 0; i < stops.size() && size_t(i) < dag.Stops.size(); ++i)
            dag.Stops[size_t(i)].Tijd = LeesReisTijd(stops.at(i).toObject().value(u"Tijd"));
        uit.push_back(std::move(dag));
    }
    return uit;
}

void VrijReisdagen(std::vector<TReisDag>& lijst)
{
    lijst.clear();
}

// ---- OData literals ----

QString ODataTekst(const QString& tekst)
{
    QString t = tekst;
    // A quote inside the text is doubled, as OData requires, and then everything is encoded:
    // O'Brien becomes %27O%27%27Brien%27. The result goes into the address as it is; encoding it
    // again would turn each % into %25.
    t.replace(u'\'', QStringLiteral("''"));
    return QString::fromLatin1(QUrl::toPercentEncoding(u'\'' + t + u'\''));
}

// ---- device identity ----

QString GebruikersMap()
{
    const QString map = Systeem::ConfiguratieMap() + QStringLiteral("/Tolmaren");
    MaakPriveMap(map);
    return map;
}

QString BepaalApparaatSoort()
{
    return QString::fromUtf16(ApparaatSoortTekst);
}

QString NieuwApparaatId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

QString AlleenAfdrukbaar(const QString& s)
{
    QString uit;
    uit.reserve(s.size());
    for (QChar c : s)
        if (c.unicode() >= 32 && c.unicode() <= 126)
            uit += c;
    return uit.trimmed();
}

QString ApparaatNaam()
{
    const QString naam = (Systeem::ComputerNaam() + QStringLiteral(" (") + Systeem::BesturingssysteemTekst() +
                          u')').trimmed();
    // Filtered before it is cut, so the 100 characters are counted over what remains.
    return AlleenAfdrukbaar(naam).left(100);
}

QString LeesBeschermdId(IBeschermdeOpslag& opslag)
{
    const QString pad = GebruikersMap() + QStringLiteral("/tolmaren-apparaat.dat");
    // A missing or empty file, or a seal that does not open, gives an empty id; a file that exists
    // but cannot be read throws. LeesApparaatId goes on to the old file in both cases, but logs
    // the second.
    if (!QFileInfo::exists(pad))
        return {};
    QByteArray verzegeld;
    QString reden;
    if (!LeesLokaalBestand(pad, verzegeld, reden))
        throw EKvlFout(QStringLiteral("Kan ") + pad + QStringLiteral(" niet lezen: ") + reden);
    if (verzegeld.isEmpty())
        return {};
    const auto open = opslag.OntBescherm(verzegeld, ApparaatContext());
    return open ? QString::fromUtf8(*open) : QString();
}

bool BewaarBeschermdId(IBeschermdeOpslag& opslag, const QString& id)
{
    const auto verzegeld = opslag.Bescherm(id.toUtf8(), QStringLiteral("Kravelin"), ApparaatContext());
    // False means that this system could not seal the id, and nothing has been written; a failed
    // write throws instead.
    if (!verzegeld)
        return false;
    const QString pad = GebruikersMap() + QStringLiteral("/tolmaren-apparaat.dat");
    if (!SchrijfPriveBestand(pad, *verzegeld))
        throw EKvlFout(QStringLiteral("Kan ") + pad + QStringLiteral(" niet schrijven"));
    return true;
}

namespace {

QString LeesOudId(const QString& pad)
{
    QFile f(pad);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = f.readAll();
    QString tekst;
    if (auto soort = QStringConverter::encodingForData(bytes)) {
        // A byte-order mark decides.
        QStringDecoder dec(*soort, QStringDecoder::Flag::Stateless);
        tekst = dec.decode(bytes);
    } else {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        tekst = utf8.decode(bytes);
        // Bytes that are not valid UTF-8 are read again as Latin-1, where each byte is one
        // character: E9 gives "é".
        if (utf8.hasError())
            tekst = QString::fromLatin1(bytes); // the ANSI code page's stand-in
    }
    return tekst.trimmed();
}

} // namespace

QString LeesApparaatId(IBeschermdeOpslag& opslag)
{
    QString id;
    try {
        // The sealed id comes first, then the plain file of the older layout, and a new id last.
        // The server knows the device by this value, so an existing one is kept whenever it can be
        // read.
        id = LeesBeschermdId(opslag).trimmed();
    } catch (const std::exception& e) {
        LogInfo(QStringLiteral("Apparaat-id: beschermde opslag niet leesbaar: ") + FoutTekst(e));
        id.clear();
    }
    if (!id.isEmpty())
        return id;

    const QString oudPad = GebruikersMap() + QStringLiteral("/tolmaren-apparaat.id");
    const QString oud = LeesOudId(oudPad);
    const bool nieuw = oud.isEmpty();
    id = nieuw ? NieuwApparaatId() : oud;

    // Stays false both when sealing is not possible and when writing throws, so the two cases
    // share the fallback below.
    bool bewaard = false;
    try {
        bewaard = BewaarBeschermdId(opslag, id);
    } catch (const std::exception& e) {
        LogInfo(QStringLiteral("Apparaat-id: beschermd bewaren mislukt: ") + FoutTekst(e));
    }
    if (bewaard) {
        // The plain file goes only after the sealed one has been written. If sealing failed, an
        // old id stays in its file and a new one is written there.
        QFile::remove(oudPad);
        return id;
    }
    // Without protection the next run must still find the same id.
    if (nieuw)
        SchrijfPriveBestand(oudPad, id.toUtf8());
    return id;
}

QString LeesApparaatId()
{
    const auto opslag = MaakBeschermdeOpslag();
    return LeesApparaatId(*opslag);
}
