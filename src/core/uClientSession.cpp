#include "uClientSession.h"

#include "uAppVersie.h"
#include "uBeschermdeOpslag.h"
#include "uIniBestand.h"
#include "uLogboek.h"
#include "uSysteem.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringDecoder>
#include <QUuid>

#ifndef KRAVELIN_STANDAARD_SERVER
#define KRAVELIN_STANDAARD_SERVER "https://server.kravelin.nl/tolmaren"
#endif
#ifndef KRAVELIN_APPARAAT_ENTROPIE
#define KRAVELIN_APPARAAT_ENTROPIE ""
#endif

namespace {

const QString SectieServer = QStringLiteral("Server");
constexpr char16_t ApparaatSoortTekst[] = u"Desktop (Windows)";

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

} // namespace

// ---- the process-wide session ----

TClientSession& TClientSession::Instance()
{
    std::lock_guard slot(InstantieSlot);
    if (!Instantie)
        Instantie = std::make_unique<TClientSession>(VolgendeOmgeving);
    return *Instantie;
}

void TClientSession::Release()
{
    std::lock_guard slot(InstantieSlot);
    Instantie.reset();
}

void TClientSession::ZetOmgeving(TSessieOmgeving omgeving)
{
    std::lock_guard slot(InstantieSlot);
    VolgendeOmgeving = std::move(omgeving);
}

TClientSession::TClientSession(TSessieOmgeving omgeving)
{
    FStandaardServer = omgeving.StandaardServer.isEmpty() ? QStringLiteral(KRAVELIN_STANDAARD_SERVER)
                                                          : omgeving.StandaardServer;
    FInstellingenBestand = omgeving.InstellingenBestand.isEmpty()
                               ? Systeem::ProgrammaMap() + QStringLiteral("/tolmaren-client.ini")
                               : omgeving.InstellingenBestand;

    const TIniBestand ini(FInstellingenBestand);
    // An address that came through the developer option is kept without
    // its trailing "/", so typed calls never get "//".
    const QString ontwikkel = ZonderSlotStreep(ini.Lees(SectieServer, QStringLiteral("OntwikkelUrl")).trimmed());
    FServerUrl = ontwikkel.isEmpty() ? FStandaardServer : ontwikkel;
    FAdministratie = ini.Lees(SectieServer, QStringLiteral("Administratie")).trimmed();
    // The older layout had only "Url": such an installation used "praktijk1".
    if (!ini.HeeftWaarde(SectieServer, QStringLiteral("Administratie")) &&
        ini.HeeftWaarde(SectieServer, QStringLiteral("Url")))
        FAdministratie = QStringLiteral("praktijk1");

    FApparaatSoort = BepaalApparaatSoort();
    if (omgeving.Bescherming)
        FApparaatId = LeesApparaatId(*omgeving.Bescherming);
    else
        FApparaatId = LeesApparaatId();
    FApparaatNaam = ApparaatNaam();

    FClient = std::make_unique<TXDataClient>();
    FClient->ZetBasisAdres(FServerUrl);
    FClient->ZetVerzoekHaak([this](THttpVerzoek& verzoek) {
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
        if (antwoord.Status != 401)
            return;
        std::lock_guard slot(FSlot);
        if (!FToken.isEmpty())
            FSessieVerlopen = true;
    });
}

TClientSession::~TClientSession() = default;

// ---- properties ----

#define KVL_LEES(Type, Naam, Veld)                                                                                     \
    Type TClientSession::Naam() const                                                                                  \
    {                                                                                                                  \
        std::lock_guard slot(FSlot);                                                                                   \
        return Veld;                                                                                                   \
    }

KVL_LEES(QString, Token, FToken)
KVL_LEES(QString, VolledigeNaam, FVolledigeNaam)
KVL_LEES(QString, Rol, FRol)
KVL_LEES(int, MedewerkerId, FMedewerkerId)
KVL_LEES(QString, MedewerkerNaam, FMedewerkerNaam)
KVL_LEES(QString, LaatsteFout, FLaatsteFout)
KVL_LEES(QString, ApparaatSoort, FApparaatSoort)
KVL_LEES(QString, ApparaatId, FApparaatId)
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
    std::lock_guard slot(FSlot);
    FServerUrl = url;
}

void TClientSession::ZetVoorwaardenNodig(bool nodig)
{
    std::lock_guard slot(FSlot);
    FVoorwaardenNodig = nodig;
}

TSessieStand TClientSession::Stand() const
{
    std::lock_guard slot(FSlot);
    return {FServerUrl, FAdministratie, FToken, FApparaatSoort, FApparaatId, FApparaatNaam};
}

// ---- raw calls ----

void TClientSession::ZetBasisKoppen(THttpVerzoek& verzoek, const TSessieStand& stand)
{
    verzoek.ZetKop(QStringLiteral("X-Administratie"), stand.Administratie);
    verzoek.ZetKop(QStringLiteral("X-Client"), stand.ApparaatSoort);
    verzoek.ZetKop(QStringLiteral("X-Device-Id"), stand.ApparaatId);
    verzoek.ZetKop(QStringLiteral("X-Device-Naam"), stand.ApparaatNaam);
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
    if (verb == THttpVerb::Post) {
        verzoek.ZetKop(QStringLiteral("Content-Type"), QStringLiteral("application/json"));
        verzoek.Inhoud = jsonBody.toUtf8();
    }
    ZetBasisKoppen(verzoek, stand);

    const THttpAntwoord antwoord = THttpClient::Voer(verzoek);
    if (antwoord.Status >= 200 && antwoord.Status <= 299)
        return QString::fromUtf8(antwoord.Inhoud);

    QString tekst = QStringLiteral("Serverfout %1").arg(antwoord.Status);
    const QJsonValue fout = QJsonDocument::fromJson(antwoord.Inhoud).object().value(QStringLiteral("error"));
    if (fout.isObject() && fout.toObject().contains(QStringLiteral("message")))
        tekst = fout.toObject().value(QStringLiteral("message")).toVariant().toString();
    throw EServerFout(tekst, antwoord.Status);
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
    {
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
    FClient->ZetBasisAdres(url);
    // A settings file that cannot be written keeps the change for this run only.
    TIniBestand ini(FInstellingenBestand);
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
    StelServerIn(ServerUrl(), code.trimmed().toLower());
    LogInfo(QStringLiteral("Gekoppeld aan administratie ") + Administratie());
}

void TClientSession::Ontkoppel()
{
    StelServerIn(ServerUrl(), QString());
}

bool TClientSession::OntwikkelModus() const
{
    return ServerUrl().compare(FStandaardServer, Qt::CaseInsensitive) != 0;
}

// ---- service getters ----

// ---- operations on entities ----

// ---- sign-in, two-step verification, log-out and onboarding ----

// ---- OData literals ----

QString ODataTekst(const QString& tekst)
{
    QString t = tekst;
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
    return AlleenAfdrukbaar(naam).left(100);
}

QString LeesBeschermdId(IBeschermdeOpslag& opslag)
{
    QFile f(GebruikersMap() + QStringLiteral("/tolmaren-apparaat.dat"));
    if (!f.exists())
        return {};
    if (!f.open(QIODevice::ReadOnly))
        throw EKvlFout(QStringLiteral("Kan ") + f.fileName() + QStringLiteral(" niet lezen: ") + f.errorString());
    const QByteArray verzegeld = f.readAll();
    if (verzegeld.isEmpty())
        return {};
    const auto open = opslag.OntBescherm(verzegeld, ApparaatContext());
    return open ? QString::fromUtf8(*open) : QString();
}

bool BewaarBeschermdId(IBeschermdeOpslag& opslag, const QString& id)
{
    const auto verzegeld = opslag.Bescherm(id.toUtf8(), QStringLiteral("Kravelin"), ApparaatContext());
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

    bool bewaard = false;
    try {
        bewaard = BewaarBeschermdId(opslag, id);
    } catch (const std::exception& e) {
        LogInfo(QStringLiteral("Apparaat-id: beschermd bewaren mislukt: ") + FoutTekst(e));
    }
    if (bewaard) {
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
