/*
 * Stands up a practice on a fake server for tests: fixed sample data, canned answers and a login
 * that really keeps state. A login checks the practice and password and either hands out a token
 * at once or a ticket, which the two-step routes carry until the right code turns it into a token.
 * The terms routes look the token up again, and the acceptance they record is shared by all users
 * of that practice. Tickets, tokens and the acceptance sit in one state object behind a mutex,
 * while roles are also kept in a process-wide map so that free functions can find them from the
 * request alone. The helpers for amounts, dates and small PDF files keep no state.
 */
#include "ProefPraktijk.h"

#include "ProefGebieden.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>

#include <cmath>
#include <map>
#include <utility>
#include <mutex>

namespace {

QByteArray Compact(const QJsonObject& o)
{
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// Wraps a bare result in an object under the key "value", so false goes out as {"value":false}
// with status 200. Strings and arrays pass through the same way.
TNepAntwoord Waarde(const QJsonValue& v)
{
    return TNepAntwoord::Json(200, Compact(QJsonObject{{QStringLiteral("value"), v}}));
}

// Each refusal carries the same middle argument; only the status and the message tell one case
// from another.
TNepAntwoord Geweigerd(int status, const QString& bericht)
{
    return TNepAntwoord::Fout(status, QStringLiteral("Proef"), bericht);
}

// Held as raw bytes and turned into a QString with fromUtf8 by the status route, so text added
// here must be UTF-8.
const char* const kAvTekst = R"(# Algemene voorwaarden
## Artikel 1 Definities
- **Kravelin**: de dienst waarmee de praktijk haar administratie voert.
- **Praktijk**: de gebruiker van de dienst.
## Artikel 2 Prijzen
| Dienst | Prijs per maand |
|---|---:|
| Agenda en dossier | 29 |
| Facturen en declaraties | 10 |
> Dit zijn voorwaarden van de proefserver; ze binden niemand.
)";

// The same UTF-8 rule applies, and it matters here because of the accented letter in the text.
const char* const kVwoTekst = R"(# Verwerkersovereenkomst
## Artikel 1 Onderwerp
Kravelin verwerkt persoonsgegevens van de cliënten van de praktijk in opdracht van de praktijk.
## Artikel 2 Beveiliging
- Gegevens gaan alleen versleuteld over het net.
- Toegang alleen met gebruikersnaam en wachtwoord, zo nodig met tweestapsverificatie.
)";

} // namespace

namespace {

// The font's encoding: Latin-1 but for the few marks Windows put in its
// control range, the euro sign among them.
QByteArray WinAnsi(const QString& tekst)
{
    // Each of these characters lies above 0xFF, so an entry never competes with the plain range
    // test below; it only replaces the question mark.
    static const std::pair<char16_t, char> extra[] = {{u'\u20AC', '\x80'}, {u'\u2026', '\x85'}, {u'\u2018', '\x91'},
                                                      {u'\u2019', '\x92'}, {u'\u201C', '\x93'}, {u'\u201D', '\x94'},
                                                      {u'\u2013', '\x96'}, {u'\u2014', '\x97'}};
    QByteArray uit;
    for (const QChar c : tekst) {
        // A character that neither the range test nor the list knows stays a question mark, which
        // keeps one byte for each UTF-16 unit. A character outside the basic plane is two units
        // and so gives two question marks.
        char b = '?';
        if (c.unicode() < 0x80 || (c.unicode() >= 0xA0 && c.unicode() <= 0xFF))
            b = char(c.unicode());
        for (const auto& [teken, code] : extra)
            if (c.unicode() == teken)
                b = code;
        uit += b;
    }
    return uit;
}

} // namespace

QString ProefEuroTekst(double bedrag)
{
    // Rounding to whole cents comes first, so that a binary fraction cannot lose a cent: 19.99 *
    // 100 falls just under 1999 and truncation would give 1998. From here on everything is integer
    // arithmetic.
    const qint64 centen = qRound64(bedrag * 100);
    const qint64 heel = std::abs(centen) / 100;
    QString groepen = QString::number(heel);
    // Dots go in from the right, so the positions still to come are not shifted. 1234567 has seven
    // digits: i = 4 gives 1234.567, then i = 1 gives 1.234.567. With three digits or fewer the
    // loop does not run.
    for (qsizetype i = groepen.size() - 3; i > 0; i -= 3)
        groepen.insert(i, u'.');
    // The sign is taken from the cents and not from the whole euros, because -0.50 has zero whole
    // euros and would lose its minus. It stands after the euro sign: -1234.5 becomes "€
    // -1.234,50". The cents are padded to two digits, so 5 cents reads ",05".
    return QStringLiteral("\u20AC ") + (centen < 0 ? QStringLiteral("-") : QString()) + groepen + u',' +
           QStringLiteral("%1").arg(std::abs(centen) % 100, 2, 10, QLatin1Char('0'));
}

// Day first with leading zeros: 5 March 2026 becomes 05-03-2026. An invalid date gives an empty
// string, as QDate does.
QString ProefDatumTekst(const QDate& datum)
{
    return datum.toString(QStringLiteral("dd-MM-yyyy"));
}

// Builds a one-page A4 PDF by hand, one text line for each entry of the list. Lines are not
// wrapped and there is no second page: the text moves down 16 points a line from 780, so about 48
// lines fit. An empty list still gives a valid, blank page.
QByteArray ProefPdf(const QStringList& regels)
{
    QByteArray tekst = "BT /F1 12 Tf 50 780 Td 16 TL\n";
    // The backslash must be escaped before the brackets; the other way round, the backslashes
    // added for the brackets would be doubled. "(a)" ends up as "\(a\)". The closing quote
    // operator moves to the next line and then shows the text, so the first line already stands 16
    // points below the start position.
    for (const QString& r : regels)
        tekst += "(" + WinAnsi(r).replace('\\', "\\\\").replace('(', "\\(").replace(')', "\\)") + ") '\n";
    tekst += "ET\n";
    // An object's number is its place in this array counted from 1, and the "2 0 R" style
    // references rely on that. Moving or inserting an entry means renumbering them. The stream
    // length is taken from the finished text in bytes, so nothing may be added to the text after
    // this.
    const QByteArray objecten[] = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << /F1 4 0 R >> >> /Contents 5 0 R >>",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>",
        "<< /Length " + QByteArray::number(tekst.size()) + " >>\nstream\n" + tekst + "endstream"};
    // The cross-reference table is counted as the objects are written.
    QByteArray pdf = "%PDF-1.4\n";
    // Byte offset of each object from the start of the file. The first is 9, the length of the
    // header line.
    QList<qsizetype> plekken;
    int n = 0;
    for (const QByteArray& o : objecten) {
        plekken << pdf.size();
        pdf += QByteArray::number(++n) + " 0 obj\n" + o + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    // The table has one row more than there are objects, because entry 0 is the head of the free
    // list: five objects give "0 6". Readers expect rows of exactly 20 bytes, so the space before
    // each line end and the zero padding below have to stay.
    pdf += "xref\n0 " + QByteArray::number(n + 1) + "\n0000000000 65535 f \n";
    for (qsizetype p : plekken)
        pdf += QByteArray::number(p).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(n + 1) + " /Root 1 0 R >>\nstartxref\n" +
           QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

// Only the users are filled in here; the other fields keep the defaults of their type. The users
// differ in role and in their trailing flags, so that tests can pick one for each login path.
TProefGegevens ProefGegevens()
{
    TProefGegevens g;
    g.Gebruikers = {
        {QStringLiteral("admin"), QStringLiteral("Proef-admin-1"), QStringLiteral("Anna Admin"), QStringLiteral("admin"), 1},
        {QStringLiteral("beheer"), QStringLiteral("Proef-beheer-1"), QStringLiteral("Bram Beheer"), QStringLiteral("beheer"), 2,
         false, true},
        {QStringLiteral("medewerker"), QStringLiteral("Proef-medewerker-1"), QStringLiteral("Mila Medewerker"),
         QStringLiteral("medewerker"), 3, true},
        {QStringLiteral("balie"), QStringLiteral("Proef-balie-1"), QStringLiteral("Bo Balie"), QStringLiteral("balie"), 4},
    };
    return g;
}

namespace {
// Token -> role and full name of every sample server in the process
// (tokens are unique).
std::mutex gRolSlot;
// Filled by TokenAntwoord and never emptied here, so a token still gives its role after its
// practice is gone.
std::map<QString, std::pair<QString, QString>> gRollen;

// Cuts the seven characters of "Bearer " off the header and looks up the rest. Without that
// prefix, or with an unknown token, both strings are empty, which is how callers of ProefRol and
// ProefGebruikerNaam see that nobody is logged in.
std::pair<QString, QString> Ingelogde(const TOpgenomenVerzoek& v)
{
    const QString kop = v.Kop(QStringLiteral("Authorization"));
    if (!kop.startsWith(u"Bearer "))
        return {};
    std::lock_guard slot(gRolSlot);
    const auto it = gRollen.find(kop.mid(7));
    return it == gRollen.end() ? std::pair<QString, QString>() : it->second;
}
} // namespace

QString ProefRol(const TOpgenomenVerzoek& v)
{
    return Ingelogde(v).first;
}

QString ProefGebruikerNaam(const TOpgenomenVerzoek& v)
{
    return Ingelogde(v).second;
}

// State shared by the route handlers. Slot guards the acceptance flag and the three maps. G is
// filled before the first route is registered and only read afterwards, which is why it is read
// without the lock.
struct TProefPraktijk::TStaat {
    TProefGegevens G;
    mutable std::mutex Slot;
    bool Aanvaard = false;
    std::map<QString, QString> Tickets; // ticket -> user name
    std::map<QString, QString> Tokens;  // token -> user name
    std::map<QString, QString> Instelling; // ticket -> the two-step method being set up

    // Ignores case in the user name, and returns a pointer into G.Gebruikers that stays valid only
    // while that list is unchanged. It takes no lock, so Ingelogd can call it while holding Slot.
    const TProefGebruiker* Zoek(const QString& naam) const
    {
        for (const TProefGebruiker& u : G.Gebruikers)
            if (u.Gebruikersnaam.compare(naam, Qt::CaseInsensitive) == 0)
                return &u;
        return nullptr;
    }
    // Only the login asks this; the steps after it go by ticket or token.
    bool JuisteAdministratie(const TOpgenomenVerzoek& v) const
    {
        return v.Kop(QStringLiteral("X-Administratie")).compare(G.Administratie, Qt::CaseInsensitive) == 0;
    }
    // The user of the bearer token, or nullptr.
    const TProefGebruiker* Ingelogd(const TOpgenomenVerzoek& v) const
    {
        const QString kop = v.Kop(QStringLiteral("Authorization"));
        if (!kop.startsWith(u"Bearer "))
            return nullptr;
        std::lock_guard slot(Slot);
        const auto it = Tokens.find(kop.mid(7));
        return it == Tokens.end() ? nullptr : Zoek(it->second);
    }
    // Last step of every successful login, with or without a second step. It locks Slot itself and
    // the mutex is not recursive, so a caller that still holds Slot would deadlock.
    TNepAntwoord TokenAntwoord(const TProefGebruiker& u)
    {
        const QString token = QStringLiteral("proef-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
        std::lock_guard slot(Slot);
        Tokens[token] = u.Gebruikersnaam;
        {
            // Taken while Slot is held. Code that needs both locks must keep this order, Slot
            // first and gRolSlot second, or two threads could block each other.
            std::lock_guard rol(gRolSlot);
            gRollen[token] = {u.Rol, u.VolledigeNaam};
        }
        // The empty MfaStap and MfaTicket mark a finished login. MedewerkerNaam is the first word
        // of the full name, "Mila" for "Mila Medewerker". Terms are asked for only if the user is
        // flagged for them and nobody in the practice has accepted yet.
        return TNepAntwoord::Json(
            200, Compact({{QStringLiteral("Token"), token},
                          {QStringLiteral("VolledigeNaam"), u.VolledigeNaam},
                          {QStringLiteral("Rol"), u.Rol},
                          {QStringLiteral("MedewerkerId"), u.MedewerkerId},
                          {QStringLiteral("MedewerkerNaam"), u.VolledigeNaam.section(u' ', 0, 0)},
                          {QStringLiteral("MfaStap"), QString()},
                          {QStringLiteral("MfaTicket"), QString()},
                          {QStringLiteral("VoorwaardenNodig"), u.Voorwaarden && !Aanvaard}}));
    }
    // Checks a ticket without using it up.
    bool KentTicket(const QString& ticket) const
    {
        std::lock_guard slot(Slot);
        return Tickets.count(ticket) > 0;
    }
    // An unknown ticket gives an empty name, which callers treat as an expired login attempt.
    QString TicketGebruiker(const QString& ticket) const
    {
        std::lock_guard slot(Slot);
        const auto it = Tickets.find(ticket);
        return it == Tickets.end() ? QString() : it->second;
    }
};

TProefPraktijk::TProefPraktijk(TNepServer& server, TProefGegevens gegevens) : FStaat(std::make_shared<TStaat>())
{
    FStaat->G = std::move(gegevens);
    // The handlers capture this shared pointer by value and not the practice object, so the state
    // lives on while the server still holds a route, even if the practice is destroyed first.
    const std::shared_ptr<TStaat> s = FStaat;
    const QString post = QStringLiteral("POST");
    const QString get = QStringLiteral("GET");
    // Every route of the practice once; a second registration throws.
    const TNepServer::TNieuweRoutes eenmalig(server);

    // This answer and the next are fixed, whatever is posted. Routes that have to look at the
    // request get a handler instead.
    server.Antwoord(post, QStringLiteral("clientlog/Schrijf"), TNepAntwoord::Leeg(204));
    server.Antwoord(post, QStringLiteral("clientlog/Support"), Waarde(QStringLiteral("PROEF-0001")));

    // ---- onboarding ----
    server.Antwoord(get, QStringLiteral("start/AanmeldenMogelijk"), Waarde(false));
    // The address only needs to contain an @. Nothing is mailed or remembered; the code to type is
    // in the message itself.
    server.Route(post, QStringLiteral("start/VraagCode"), [s](const TOpgenomenVerzoek& v) {
        const QString email = v.Json().value(QStringLiteral("Email")).toString();
        if (!email.contains(u'@'))
            return Geweigerd(400, QStringLiteral("Vul een geldig e-mailadres in."));
        return Waarde(QStringLiteral("We hebben een code van 6 cijfers gestuurd naar ") + email +
                      QStringLiteral(". (Proefserver: de code is ") + s->G.KoppelCode + QStringLiteral(".)"));
    });
    // The code does not depend on the address given earlier, so this works without a call to
    // VraagCode. The answer is a list, here with one practice in it.
    server.Route(post, QStringLiteral("start/Koppel"), [s](const TOpgenomenVerzoek& v) {
        if (v.Json().value(QStringLiteral("Code")).toString() != s->G.KoppelCode)
            return Geweigerd(400, QStringLiteral("De code klopt niet of is verlopen."));
        return Waarde(QJsonArray{QJsonObject{{QStringLiteral("Code"), s->G.Administratie},
                                             {QStringLiteral("Naam"), s->G.PraktijkNaam},
                                             {QStringLiteral("Gebruikersnaam"), QStringLiteral("admin")}}});
    });
    server.Route(get, QStringLiteral("beheer/Info"), [s](const TOpgenomenVerzoek& v) {
        if (v.Kop(QStringLiteral("X-Master-Sleutel")) != s->G.MasterSleutel)
            return Geweigerd(401, QStringLiteral("Geen toegang."));
        return TNepAntwoord::Json(200, Compact({{QStringLiteral("Versie"), QStringLiteral("proefserver")}}));
    });

    // ---- login and two-step verification ----
    // The two-step method is the users list's: what the admin reset is set
    // up again here, and the list then shows what was set up.
    TNepServer* nep = &server;
    // An unknown user and a wrong password get the same answer. The server is captured as a plain
    // pointer, so it must outlive its handlers.
    server.Route(post, QStringLiteral("auth/Login"), [s, nep](const TOpgenomenVerzoek& v) {
        if (!s->JuisteAdministratie(v))
            return Geweigerd(400, QStringLiteral("Onbekende administratie."));
        const QJsonObject o = v.Json();
        const TProefGebruiker* u = s->Zoek(o.value(QStringLiteral("Gebruikersnaam")).toString());
        if (!u || o.value(QStringLiteral("Wachtwoord")).toString() != u->Wachtwoord)
            return Geweigerd(401, QStringLiteral("Onjuiste gebruikersnaam of wachtwoord."));
        // The users list decides whenever it holds a value, even an empty one, which means no
        // second step. Only when it has none does the sample user's own flag count, and then the
        // method is the app.
        const QString methode = ProefTweeStap(*nep, u->Gebruikersnaam).value_or(u->TweeStap ? QStringLiteral("app") : QString());
        if (methode.isEmpty())
            return s->TokenAntwoord(*u);
        // a set-up never confirmed is set up again
        const bool instellen = methode == u"instellen" || methode.endsWith(u"-nw");
        // Each attempt gets its own ticket, and older ones stay usable until a correct code
        // consumes them.
        const QString ticket = QUuid::createUuid().toString(QUuid::WithoutBraces);
        {
            std::lock_guard slot(s->Slot);
            s->Tickets[ticket] = u->Gebruikersnaam;
        }
        if (instellen)
            return TNepAntwoord::Json(
                200, Compact({{QStringLiteral("Token"), QString()},
                              {QStringLiteral("MfaStap"), QStringLiteral("instellen")},
                              {QStringLiteral("MfaTicket"), ticket},
                              {QStringLiteral("MfaMethode"), QString()},
                              {QStringLiteral("MfaMelding"),
                               QStringLiteral("Stel de tweestapsverificatie opnieuw in: kies de app of een code per e-mail.")}}));
        // Methods ending in "-nw" have already returned above, so "email-nw" cannot be taken here
        // for a confirmed e-mail method.
        const bool mail = methode.startsWith(u"email");
        return TNepAntwoord::Json(
            200, Compact({{QStringLiteral("Token"), QString()},
                          {QStringLiteral("MfaStap"), QStringLiteral("code")},
                          {QStringLiteral("MfaTicket"), ticket},
                          {QStringLiteral("MfaMethode"), mail ? QStringLiteral("email") : QStringLiteral("app")},
                          {QStringLiteral("MfaMelding"),
                           mail ? QStringLiteral("We hebben een code gemaild. (Proefserver: de code is ") + s->G.MfaCode +
                                      QStringLiteral(".)")
                                : QStringLiteral("Vul de code uit uw authenticator-app in.")}}));
    });
    // Starts the set-up for the user behind the ticket. Choosing "email" puts "email-nw" in the
    // users list, and the first correct code in LoginMfa turns that into "email". The ticket stays
    // valid, because LoginMfa still needs it.
    server.Route(post, QStringLiteral("auth/LoginMfaInstellen"), [s, nep](const TOpgenomenVerzoek& v) {
        const QJsonObject o = v.Json();
        const QString ticket = o.value(QStringLiteral("Ticket")).toString();
        const QString naam = s->TicketGebruiker(ticket);
        if (naam.isEmpty())
            return Geweigerd(400, QStringLiteral("De inlogpoging is verlopen. Log opnieuw in."));
        // Checked before anything is stored, so an unknown method leaves both the ticket and the
        // users list as they were.
        const QString methode = o.value(QStringLiteral("Methode")).toString();
        if (methode != u"app" && methode != u"email")
            return Geweigerd(400, QStringLiteral("Kies de app of een code per e-mail."));
        {
            std::lock_guard slot(s->Slot);
            // A second choice on the same ticket replaces the first, so the user can switch
            // between app and e-mail before confirming.
            s->Instelling[ticket] = methode;
        }
        // listed as not yet confirmed until the first code
        ProefZetTweeStap(*nep, naam, methode + QStringLiteral("-nw"));
        // Only the app gets a secret and a URI for the QR code; for e-mail both are empty. The
        // address from the request is only repeated in the message and not stored.
        const bool app = methode == u"app";
        return TNepAntwoord::Json(
            200, Compact({{QStringLiteral("Methode"), methode},
                          {QStringLiteral("Geheim"), app ? s->G.MfaGeheim : QString()},
                          {QStringLiteral("OtpUri"), app ? QStringLiteral("otpauth://totp/Kravelin:") + naam +
                                                              QStringLiteral("?secret=") + s->G.MfaGeheim +
                                                              QStringLiteral("&issuer=Kravelin")
                                                        : QString()},
                          {QStringLiteral("Melding"),
                           app ? QStringLiteral("Scan de QR-code en vul de code uit de app in.")
                               : QStringLiteral("We hebben een code gemaild naar ") + o.value(QStringLiteral("Email")).toString() +
                                     QStringLiteral(". (Proefserver: de code is ") + s->G.MfaCode + QStringLiteral(".)")}}));
    });
    // Finishes both a normal second step and a fresh set-up, and expects the same fixed code
    // whether the method is app or e-mail.
    server.Route(post, QStringLiteral("auth/LoginMfa"), [s, nep](const TOpgenomenVerzoek& v) {
        const QJsonObject o = v.Json();
        const QString ticket = o.value(QStringLiteral("Ticket")).toString();
        const TProefGebruiker* u = s->Zoek(s->TicketGebruiker(ticket));
        if (!u)
            return Geweigerd(400, QStringLiteral("De inlogpoging is verlopen. Log opnieuw in."));
        // A wrong code returns before the ticket is erased, so the user can try again on the same
        // ticket.
        if (o.value(QStringLiteral("Code")).toString() != s->G.MfaCode)
            return Geweigerd(400, QStringLiteral("De code klopt niet."));
        // Copied out under the lock and used after it. It stays empty when this login set nothing
        // up, and then the users list is left alone.
        QString ingesteld;
        {
            // This lock has to end with its block, because TokenAntwoord below takes Slot again.
            std::lock_guard slot(s->Slot);
            s->Tickets.erase(ticket);
            if (const auto it = s->Instelling.find(ticket); it != s->Instelling.end()) {
                ingesteld = it->second;
                s->Instelling.erase(it);
            }
        }
        // the first code confirms what was set up
        if (!ingesteld.isEmpty())
            ProefZetTweeStap(*nep, u->Gebruikersnaam, ingesteld);
        return s->TokenAntwoord(*u);
    });
    // Nothing needs renewing, since the code is fixed; a known ticket is enough for the empty
    // answer.
    server.Route(post, QStringLiteral("auth/LoginMfaOpnieuw"), [s](const TOpgenomenVerzoek& v) {
        if (!s->KentTicket(v.Json().value(QStringLiteral("Ticket")).toString()))
            return Geweigerd(400, QStringLiteral("De inlogpoging is verlopen. Log opnieuw in."));
        return TNepAntwoord::Leeg(204);
    });
    // First half of moving the app to another device: the message names a separate code, which
    // LoginMfaToestelSleutel then asks for.
    server.Route(post, QStringLiteral("auth/LoginMfaToestel"), [s](const TOpgenomenVerzoek& v) {
        if (!s->KentTicket(v.Json().value(QStringLiteral("Ticket")).toString()))
            return Geweigerd(400, QStringLiteral("De inlogpoging is verlopen. Log opnieuw in."));
        return TNepAntwoord::Json(
            200, Compact({{QStringLiteral("Melding"), QStringLiteral("We hebben een code gemaild naar p***@voetzorg-"
                                                                     "deproef.nl. (Proefserver: de code is ") +
                                                          s->G.ToestelCode + QStringLiteral(".)")}}));
    });
    // Second half of the move. It hands out the secret again but keeps the ticket and does not
    // touch the users list, so the login is still completed through LoginMfa with the same ticket.
    server.Route(post, QStringLiteral("auth/LoginMfaToestelSleutel"), [s](const TOpgenomenVerzoek& v) {
        const QJsonObject o = v.Json();
        const QString naam = s->TicketGebruiker(o.value(QStringLiteral("Ticket")).toString());
        if (naam.isEmpty())
            return Geweigerd(400, QStringLiteral("De inlogpoging is verlopen. Log opnieuw in."));
        if (o.value(QStringLiteral("MailCode")).toString() != s->G.ToestelCode)
            return Geweigerd(400, QStringLiteral("De code uit de e-mail klopt niet."));
        return TNepAntwoord::Json(
            200, Compact({{QStringLiteral("Methode"), QStringLiteral("app")},
                          {QStringLiteral("Geheim"), s->G.MfaGeheim},
                          {QStringLiteral("OtpUri"), QStringLiteral("otpauth://totp/Kravelin:") + naam +
                                                         QStringLiteral("?secret=") + s->G.MfaGeheim +
                                                         QStringLiteral("&issuer=Kravelin")},
                          {QStringLiteral("Melding"), QStringLiteral("Scan de nieuwe QR-code en vul de code in.")}}));
    });

    // ---- terms ----
    server.Route(get, QStringLiteral("voorwaarden/Status"), [s](const TOpgenomenVerzoek& v) {
        const TProefGebruiker* u = s->Ingelogd(v);
        if (!u)
            return Geweigerd(401, QStringLiteral("Niet ingelogd."));
        // Copied under the lock so that the answer can be built without holding it. Nodig follows
        // this practice-wide flag alone, while the login answer also looks at the user's own flag.
        bool aanvaard;
        {
            std::lock_guard slot(s->Slot);
            aanvaard = s->Aanvaard;
        }
        return TNepAntwoord::Json(
            200, Compact({{QStringLiteral("Nodig"), !aanvaard},
                          {QStringLiteral("MagAkkoord"), true},
                          {QStringLiteral("Versie"), QStringLiteral("2026-1")},
                          {QStringLiteral("Uitleg"), QStringLiteral("Voordat u verder kunt, moet de praktijk akkoord "
                                                                    "gaan met de nieuwe voorwaarden.")},
                          {QStringLiteral("AvTitel"), QStringLiteral("Algemene voorwaarden")},
                          {QStringLiteral("AvVersie"), QStringLiteral("3.0")},
                          {QStringLiteral("AvTekst"), QString::fromUtf8(kAvTekst)},
                          {QStringLiteral("VwoTitel"), QStringLiteral("Verwerkersovereenkomst")},
                          {QStringLiteral("VwoVersie"), QStringLiteral("2.1")},
                          {QStringLiteral("VwoTekst"), QString::fromUtf8(kVwoTekst)},
                          {QStringLiteral("LaatsteAkkoord"), QString()}}));
    });
    server.Route(post, QStringLiteral("voorwaarden/Akkoord"), [s](const TOpgenomenVerzoek& v) {
        if (!s->Ingelogd(v))
            return Geweigerd(401, QStringLiteral("Niet ingelogd."));
        // Must match the version that voorwaarden/Status hands out; change one without the other
        // and acceptance is refused.
        if (v.Json().value(QStringLiteral("Versie")).toString() != u"2026-1")
            return Geweigerd(400, QStringLiteral("Deze versie van de voorwaarden is niet meer geldig."));
        {
            std::lock_guard slot(s->Slot);
            s->Aanvaard = true;
        }
        // Accepting a second time changes nothing and gives the same answer.
        return Waarde(QStringLiteral("Dank u wel. De bevestiging met de teksten is gemaild naar ") + s->G.Email +
                      u'.');
    });

    // ---- the business areas ----
    ProefGebieden(server);
}

TProefPraktijk::~TProefPraktijk() = default;

// Returns a reference into the shared state without locking, which works because the data does not
// change after construction. The caller must not keep it longer than that state lives.
const TProefGegevens& TProefPraktijk::Gegevens() const { return FStaat->G; }

// Locks because a handler may be setting the flag at the same moment. It turns true after the
// first accepted voorwaarden/Akkoord and never goes back.
bool TProefPraktijk::VoorwaardenAanvaard() const
{
    std::lock_guard slot(FStaat->Slot);
    return FStaat->Aanvaard;
}
