/*
 * Turns a treatment plan that came in as a message into a proposal the user can check, change and
 * have processed. KvlBehandelplan shows a waiting window and has the plan read on a pool thread;
 * HandTerug receives the answer on the application's thread and opens TBpScherm with it. The
 * dialog parses the JSON in its constructor, keeps copies of the parts and fills its fields from
 * them. The Bp functions hold the rules, texts and JSON formats and touch no widget. Controleer
 * fills FStarts with the bookable times and a change in a planning field empties it, so Verwerk
 * needs a valid check before it sends anything.
 */
#include "uFmxBehandelplan.h"

#include "uDatum.h"
#include "uFout.h"
#include "uGebruikersTekst.h"
#include "uJsonSchrijver.h"
#include "uKlok.h"
#include "uKvlKiesKlant.h"
#include "uKvlOpschrift.h"
#include "uKvlTaak.h"
#include "uKvlThema.h"
#include "uKvlVeld.h"
#include "uKvlVenster.h"
#include "uPraktijkData.h"
#include "uZorgData.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QJsonDocument>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QThreadPool>

#include <cmath>
#include <exception>

// ---------- reading rules ----------

namespace {
// The result points at the caller's houder, not into the object, so it is valid as long as houder
// lives and is not reused. A member that holds JSON null still gives a pointer; a missing member
// or object gives nullptr.
const QJsonValue* Lid(const QJsonObject* o, const QString& naam, QJsonValue& houder)
{
    if (!o)
        return nullptr;
    const auto it = o->constFind(naam);
    if (it == o->constEnd())
        return nullptr;
    houder = it.value();
    return &houder;
}
} // namespace

// Gives a copy, and nullopt for a missing member as well as for one of another type. Since o may
// be null, calls can be chained without a test in between.
std::optional<QJsonObject> JsonObject(const QJsonObject* o, const QString& naam)
{
    if (!o)
        return std::nullopt;
    const auto it = o->constFind(naam);
    if (it == o->constEnd() || !it.value().isObject())
        return std::nullopt;
    return it.value().toObject();
}

// Accepts any kind of JSON value. Missing, null and blank all come out as empty text, so callers
// can't tell these apart.
QString JsonTekst(const QJsonObject* o, const QString& naam)
{
    QJsonValue h;
    const QJsonValue* v = Lid(o, naam, h);
    if (!v || v->isNull() || v->isUndefined())
        return {};
    if (v->isString())
        return v->toString().trimmed();
    if (v->isBool())
        return v->toBool() ? QStringLiteral("true") : QStringLiteral("false");
    if (v->isDouble()) {
        // QJsonDocument takes an array or an object at the top, not a bare number. The number is
        // therefore wrapped and the brackets cut off again: 12.5 becomes "[12.5]" and then "12.5".
        QByteArray b = QJsonDocument(QJsonArray{*v}).toJson(QJsonDocument::Compact);
        return QString::fromLatin1(b.mid(1, b.size() - 2)).trimmed();
    }
    // Lists and objects come out as compact JSON. They may contain strings, hence UTF-8 here where
    // Latin-1 is enough for a number.
    const QByteArray b = v->isArray() ? QJsonDocument(v->toArray()).toJson(QJsonDocument::Compact)
                                      : QJsonDocument(v->toObject()).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(b).trimmed();
}

// Going through the text first lets a number in quotes count too: 12 and "12" both give 12.
// Whatever can't be read gives standaard.
int JsonGetal(const QJsonObject* o, const QString& naam, int standaard)
{
    bool ok = false;
    int uit = JsonTekst(o, naam).toInt(&ok);
    if (!ok)
        uit = standaard;
    // A fraction such as 3.5 fails in toInt, arrives here as standaard and is rounded to 4. A
    // whole number that happens to equal standaard also passes through, and rounding leaves it as
    // it is. Text such as "3.5" keeps standaard, because it is no JSON number.
    if (uit == standaard) {
        QJsonValue h;
        const QJsonValue* v = Lid(o, naam, h);
        if (v && v->isDouble()) {
            const double d = std::nearbyint(v->toDouble()); // ties to even
            // Converting a double outside the range of int is undefined in C++, so a value such as
            // 3000000000 keeps standaard.
            if (d >= -2147483648.0 && d <= 2147483647.0)
                uit = int(d);
        }
    }
    return uit;
}

// Strict on purpose of type: the text "true" and the number 1 both count as false.
bool JsonWaar(const QJsonObject* o, const QString& naam)
{
    QJsonValue h;
    const QJsonValue* v = Lid(o, naam, h);
    return v && v->isBool() && v->toBool();
}

// Reads by position, so a time after the date does no harm: "2024-03-05T10:00" gives 5 March 2024.
// Text under ten characters, or parts that form no existing date, give a null date.
QDate IsoDatum(const QString& tekst)
{
    if (tekst.size() <= 9)
        return {};
    const int j = tekst.mid(0, 4).toInt();
    const int m = tekst.mid(5, 2).toInt();
    const int d = tekst.mid(8, 2).toInt();
    const QDate uit(j, m, d);
    return uit.isValid() ? uit : QDate();
}

// An invalid date gives empty text.
QString IsoDatumTekst(const QDate& d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

// The line breaks are replaced before the length is measured. The ellipsis counts as part of
// maximum: 60 characters with a maximum of 50 become 49 plus the ellipsis.
QString EenRegel(const QString& tekst, int maximum)
{
    QString s = tekst;
    s.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    if (s.size() > maximum)
        s = s.left(std::max(0, maximum - 1)) + QChar(0x2026);
    return s;
}

// ---------- rules of the dialog ----------

std::vector<TMedVoorstel> BpMedischeRegels(const QJsonObject* medisch, const QJsonObject* patient,
                                           const QJsonObject* afzender)
{
    // The order of adding is the order of the lines in the dialog: yes/no items, numbers, then
    // texts. Each of the three objects may be null; its items are then simply absent.
    std::vector<TMedVoorstel> uit;
    static const std::pair<const char16_t*, const char16_t*> JaNee[] = {
        {u"diabetes", u"Diabetes"},
        {u"reuma", u"Reuma"},
        {u"vaatlijden", u"Vaatlijden"},
        {u"neuropathie", u"Neuropathie"},
        {u"antistolling", u"Bloedverdunners"},
        {u"vertraagde_wondgenezing", u"Vertraagde wondgenezing"},
        {u"verminderde_weerstand", u"Verminderde weerstand"},
        {u"pacemaker", u"Pacemaker"},
        {u"kunstgewricht", u"Kunstgewricht"},
        {u"roken", u"Roken"},
        {u"oncologie", u"Oncologie"},
    };
    for (const auto& [sleutel, naam] : JaNee) {
        // The value is compared as text, so a JSON true becomes "true" and gives no line, just
        // like an empty or unknown answer. Only a plain ja or nee is proposed.
        const QString w = JsonTekst(medisch, QString::fromUtf16(sleutel)).toLower();
        if (w == u"ja" || w == u"nee")
            uit.push_back({QString::fromUtf16(sleutel), QString::fromUtf16(naam), TMedSoort::msJaNee, w, 0});
    }
    // The default of -1 lies outside the accepted range, so a missing value gives no line while a
    // real 0 does.
    const int simms = JsonGetal(medisch, QStringLiteral("simms_classificatie"), -1);
    if (simms >= 0 && simms <= 3)
        uit.push_back({QStringLiteral("simms_classificatie"), QStringLiteral("Simm's-classificatie"), TMedSoort::msGetal,
                       {}, simms});
    const int profiel = JsonGetal(medisch, QStringLiteral("zorgprofiel"), -1);
    if (profiel >= 0 && profiel <= 4)
        uit.push_back({QStringLiteral("zorgprofiel"), QStringLiteral("Zorgprofiel"), TMedSoort::msGetal, {}, profiel});
    // Empty text gives no line, so a plan that leaves something out does not lead to a proposal to
    // blank it.
    auto tekst = [&](const char16_t* sleutel, const char16_t* naam, const QString& w) {
        if (!w.isEmpty())
            uit.push_back({QString::fromUtf16(sleutel), QString::fromUtf16(naam), TMedSoort::msTekst, w, 0});
    };
    tekst(u"allergieen", u"Allergieen", JsonTekst(medisch, QStringLiteral("allergieen")));
    tekst(u"medicatie", u"Medicatie", JsonTekst(medisch, QStringLiteral("medicatie")));
    tekst(u"type_voet", u"Type voet", JsonTekst(medisch, QStringLiteral("type_voet")));
    // These last two lines don't come from the medical part: the huisarts is read from the patient
    // and the podotherapeut is put together from the sender's name and organisation.
    tekst(u"huisarts", u"Huisarts", JsonTekst(patient, QStringLiteral("huisarts")));
    QString podo = JsonTekst(afzender, QStringLiteral("naam"));
    const QString org = JsonTekst(afzender, QStringLiteral("organisatie"));
    if (!org.isEmpty())
        podo = (podo + QStringLiteral(", ") + org).trimmed();
    tekst(u"podotherapeut", u"Podotherapeut", podo);
    return uit;
}

// Makes the caption and the initial tick for one proposal, set against the data of the chosen
// customer. For a new customer, or one whose data did not come along, huidig is null and the
// proposal is treated as a first entry.
TMedWeergave BpMedWeergave(const TMedVoorstel& r, const QJsonObject* huidig)
{
    // Tests whether the key exists, not its value: a stored false is a known answer and shows as
    // "(nu: nee)".
    const bool heeft = huidig && huidig->contains(r.Sleutel);
    TMedWeergave uit;
    switch (r.Soort) {
    case TMedSoort::msJaNee:
    case TMedSoort::msGetal: {
        const bool jaNee = r.Soort == TMedSoort::msJaNee;
        const QString nieuw = jaNee ? r.NieuwTekst : QString::number(r.NieuwGetal);
        // The stored answer is a JSON boolean while the proposal holds ja or nee, so it is
        // translated before the two are compared.
        const QString nu = jaNee ? (JsonWaar(huidig, r.Sleutel) ? QStringLiteral("ja") : QStringLiteral("nee"))
                                 : QString::number(JsonGetal(huidig, r.Sleutel, 0));
        if (heeft) {
            uit.Kop = QStringLiteral("%1: %2 (nu: %3)").arg(r.Naam, nieuw, nu);
            // Ticked just when there is something to change: nu "nee" and nieuw "ja" gives a tick,
            // twice "ja" gives none.
            uit.Vink = nieuw != nu;
        } else {
            uit.Kop = QStringLiteral("%1: %2").arg(r.Naam, nieuw);
            // With nothing on record a number or a "ja" is worth adding, but a "nee" is left for
            // the user to tick.
            uit.Vink = !jaNee || nieuw == u"ja";
        }
        break;
    }
    case TMedSoort::msTekst: {
        const QString nuVol = JsonTekst(huidig, r.Sleutel);
        // Text that is on record but blank is handled as not filled in, so it gets the "invullen"
        // caption and a tick.
        if (heeft && !nuVol.isEmpty()) {
            uit.Kop = r.Naam + QStringLiteral(" bijwerken (nu: ") + EenRegel(nuVol, 50) + u')';
            // Existing text is ticked for replacement only for huisarts and podotherapeut, and
            // only if it differs by more than case or outer spaces. For allergieen, medicatie and
            // type_voet the user has to decide.
            uit.Vink = (r.Sleutel == u"huisarts" || r.Sleutel == u"podotherapeut") &&
                       nuVol.trimmed().compare(r.NieuwTekst.trimmed(), Qt::CaseInsensitive) != 0;
        } else {
            uit.Kop = r.Naam + QStringLiteral(" invullen");
            uit.Vink = true;
        }
        break;
    }
    }
    return uit;
}

// Empty when the plan has neither remarks nor goals; BouwMedisch then leaves the tick off.
// Otherwise the text starts with the day of processing, such as "5-3-2024 (behandelplan): ".
QString BpBijzonderheden(const QJsonObject* medisch, const QJsonObject* plan, const QDate& vandaag)
{
    QString s = JsonTekst(medisch, QStringLiteral("bijzonderheden"));
    const QString doelen = JsonTekst(plan, QStringLiteral("doelen"));
    // Without remarks s is empty and the added part would begin with a space; trimmed takes it
    // off.
    if (!doelen.isEmpty())
        s = (s + QStringLiteral(" Doelen behandelplan: ") + doelen).trimmed();
    if (s.isEmpty())
        return s;
    return vandaag.toString(QStringLiteral("d-M-yyyy")) + QStringLiteral(" (behandelplan): ") + s;
}

// Builds the proposed note from the parts that are present. With aantal 4, intervalWeken 13 and a
// treatment the first sentence ends in ": 4 behandelingen, elke 13 weken (...)."; with aantal 0
// the planning part is left out.
QString BpNotitie(const QJsonObject* afzender, const QJsonObject* voorstel, const QJsonObject* plan)
{
    QString s = QStringLiteral("Behandelplan ") + JsonTekst(afzender, QStringLiteral("naam"));
    const int aantal = JsonGetal(voorstel, QStringLiteral("aantal"), 0);
    if (aantal > 0)
        s += QStringLiteral(": %1 behandelingen, elke %2 weken")
                 .arg(aantal)
                 .arg(JsonGetal(voorstel, QStringLiteral("intervalWeken"), 0));
    const QString beh = JsonTekst(plan, QStringLiteral("behandeling"));
    if (!beh.isEmpty())
        s += QStringLiteral(" (") + beh + u')';
    s += u'.';
    const QString instr = JsonTekst(plan, QStringLiteral("instructies"));
    if (!instr.isEmpty())
        s += QStringLiteral(" Instructies: ") + instr;
    const QString eval = JsonTekst(plan, QStringLiteral("evaluatie"));
    if (!eval.isEmpty())
        s += QStringLiteral(" Evaluatie: ") + eval;
    return s;
}

// One line for the customer list, in the form "naam, geb. 5-3-1960, plaats  (reden)". A date that
// IsEchteDatum turns down and an empty place are left out together with their comma.
QString BpKandidaatTekst(const QJsonObject& k)
{
    QString s = JsonTekst(&k, QStringLiteral("naam"));
    const QDate geb = IsoDatum(JsonTekst(&k, QStringLiteral("geboortedatum")));
    if (kvl::IsEchteDatum(geb))
        s += QStringLiteral(", geb. ") + geb.toString(QStringLiteral("d-M-yyyy"));
    const QString plaats = JsonTekst(&k, QStringLiteral("plaats"));
    if (!plaats.isEmpty())
        s += QStringLiteral(", ") + plaats;
    s += QStringLiteral("  (") + JsonTekst(&k, QStringLiteral("reden")) + u')';
    return s;
}

QString BpPlanWeigering(int aantal, int interval, const QDate& eerste, bool metMedewerker, bool metBehandeling)
{
    // Controleer passes -1 for text that is no number, so unreadable input ends up in this refusal
    // too.
    if (aantal < 0 || aantal > 52)
        return QStringLiteral("Vul bij Aantal behandelingen 0 tot 52 in.");
    // Must come before the next test: without appointments there is no need for an employee, a
    // treatment, an interval or a date.
    if (aantal == 0)
        return {};
    if (interval < 1 || interval > 52 || !eerste.isValid() || !metMedewerker || !metBehandeling)
        return QStringLiteral("Vul de behandeling, medewerker, het aantal weken (1-52) en de eerste datum in.");
    return {};
}

// Each date is counted from the first one in whole weeks, so all fall on the same weekday. From 1
// January 2024 with aantal 3 and interval 13 the steps are 0, 91 and 182 days: 1 January, 1 April
// and 1 July.
std::vector<QDate> BpDatums(const QDate& eerste, int aantal, int interval)
{
    std::vector<QDate> uit;
    for (int i = 0; i < aantal; ++i)
        uit.push_back(eerste.addDays(qint64(i) * interval * 7));
    return uit;
}

// The question put to PlanBehandelplan: a wanted date for each appointment, with one time,
// duration, employee and treatment that hold for them all.
QString BpControleJson(int medewerkerId, int behandelingTypeId, int duur, const QString& tijd,
                       const std::vector<QDate>& data)
{
    TJsonSchrijver s;
    s.ZetStuurtekensAlsU(true);
    s.BeginObject()
        .Naam(u"medewerkerId").Getal(qint64(medewerkerId))
        .Naam(u"behandelingTypeId").Getal(qint64(behandelingTypeId))
        .Naam(u"duur").Getal(qint64(duur))
        .Naam(u"tijd").Tekst(tijd)
        .Naam(u"data").BeginLijst();
    for (const QDate& d : data)
        s.Tekst(IsoDatumTekst(d));
    s.EindLijst().EindObject();
    return s.ResultaatTekst();
}

// Has two results: the list as text for the user, and in starts the times that VerwerkJson later
// sends. What starts held before is dropped.
QString BpControleUitleg(const QString& antwoord, int aantal, QStringList& starts)
{
    starts.clear();
    QString uit;
    // An answer that can't be parsed, or has no list under regels, gives no lines; what remains is
    // the closing line with 0 van aantal.
    const QJsonDocument doc = QJsonDocument::fromJson(antwoord.toUtf8());
    const QJsonValue regels = doc.isObject() ? doc.object().value(u"regels") : QJsonValue();
    if (regels.isArray()) {
        const QJsonArray a = regels.toArray();
        for (qsizetype i = 0; i < a.size(); ++i) {
            if (!a[i].isObject())
                continue;
            const QJsonObject r = a[i].toObject();
            const QString status = JsonTekst(&r, QStringLiteral("status"));
            // The number is the place in the answer, padded to two positions. An entry that is no
            // object is skipped but keeps its number, so the next line does not move up.
            uit += QString::asprintf("%2d. ", int(i + 1)) + JsonTekst(&r, QStringLiteral("tekst"));
            // The status only adds a remark. Whether a line counts as bookable depends on its
            // start being filled in, below.
            if (status == u"verschoven")
                uit += QStringLiteral("  (verschoven)");
            else if (status == u"geen")
                uit += QStringLiteral("  - wordt NIET ingepland");
            uit += QStringLiteral("\r\n");
            const QString start = JsonTekst(&r, QStringLiteral("start"));
            if (!start.isEmpty())
                starts << start;
        }
    }
    uit += QStringLiteral("%1 van %2 afspraken kunnen worden ingepland.").arg(starts.size()).arg(aantal);
    return uit;
}

// Two parts are conditional: klant goes along only for a new customer, and the appointment fields
// only if there are start times.
QString BpVerwerkJson(const TBpVerwerking& v)
{
    TJsonSchrijver s;
    s.ZetStuurtekensAlsU(true);
    // Every id below 1 becomes 0, which here means a new customer. A searched customer that was
    // not chosen yet would thus be sent as new; Verwerk stops that case beforehand.
    const int klantId = v.KlantId < 1 ? 0 : v.KlantId;
    s.BeginObject().Naam(u"klantId").Getal(qint64(klantId));
    if (klantId < 1) {
        const TBpNieuweKlant& k = v.Klant;
        auto t = [&](const char16_t* naam, const QString& w) { s.Naam(naam).Tekst(w.trimmed()); };
        s.Naam(u"klant").BeginObject();
        t(u"voorletters", k.Voorletters);
        t(u"voornaam", k.Voornaam);
        t(u"tussenvoegsel", k.Tussenvoegsel);
        t(u"achternaam", k.Achternaam);
        t(u"geslacht", k.Geslacht);
        // Without a valid birth date the key is left out altogether, whereas the other fields are
        // sent even when empty.
        if (k.Geboortedatum.isValid())
            t(u"geboortedatum", IsoDatumTekst(k.Geboortedatum));
        t(u"bsn", k.Bsn);
        t(u"straat", k.Straat);
        t(u"huisnummer", k.Huisnummer);
        t(u"postcode", k.Postcode);
        t(u"plaats", k.Plaats);
        t(u"telefoon", k.Telefoon);
        t(u"mobiel", k.Mobiel);
        t(u"email", k.Email);
        t(u"verzekeraar", k.Verzekeraar);
        t(u"polisnummer", k.Polisnummer);
        s.EindObject();
    }
    // The medisch object is written even when nothing is ticked; it is then empty.
    s.Naam(u"medisch").BeginObject();
    for (const TBpMedKeuze& m : v.Medisch) {
        s.Naam(m.Sleutel);
        switch (m.Soort) {
        // The answer goes out as a boolean, the same form in which JsonWaar reads the current
        // value.
        case TMedSoort::msJaNee: s.Bool(m.Tekst == u"ja"); break;
        case TMedSoort::msGetal: s.Getal(qint64(m.Getal)); break;
        case TMedSoort::msTekst: s.Tekst(m.Tekst.trimmed()); break;
        }
    }
    if (!v.Bijzonderheden.trimmed().isEmpty())
        s.Naam(u"bijzonderheden_erbij").Tekst(v.Bijzonderheden.trimmed());
    s.EindObject();
    s.Naam(u"klantNotitie").Tekst(v.Notitie.trimmed());
    s.Naam(u"bijlagenNaarDossier").Bool(v.Dossier);
    s.Naam(u"bevestigen").Bool(v.Bevestigen);
    // Employee, treatment and duration mean something only together with appointments, so they are
    // left out with them.
    if (!v.Starts.isEmpty()) {
        s.Naam(u"medewerkerId").Getal(qint64(v.MedewerkerId));
        s.Naam(u"behandelingTypeId").Getal(qint64(v.BehandelingTypeId));
        s.Naam(u"duur").Getal(qint64(v.Duur));
        s.Naam(u"afspraakNotitie").Tekst(u"Behandelplan podotherapeut");
        s.Naam(u"afspraken").BeginLijst();
        for (const QString& st : v.Starts)
            s.Tekst(st);
        s.EindLijst();
    }
    s.EindObject();
    return s.ResultaatTekst();
}

// ---------- the reading ----------

namespace {
// Readings may take minutes: their own pool, so they never hold up other work.
QThreadPool& LeesPool()
{
    // A function-local static is set up once, even if two threads arrive together. Since the pool
    // is not deleted, no destructor waits at exit for a reading that is still running.
    static QThreadPool* pool = [] {
        auto* p = new QThreadPool; // lives until the process ends
        p->setMaxThreadCount(256);
        return p;
    }();
    return *pool;
}

// What one reading has to carry from the start to its answer, shared between the pool task and the
// queued call. The QPointers turn null when their widget is destroyed, so a late answer can tell
// that its form or window is gone.
struct TBpLezing {
    bool Opnieuw = false;
    TProc OnKlaar;
    int BerichtId = 0;
    QPointer<QWidget> AForm;
    QPointer<TKvlVenster> W;
    std::shared_ptr<IBpVlag> Vlag;
};

// Touches widgets and so has to run on the application's thread; KvlBehandelplan queues it there.
void HandTerug(const std::shared_ptr<TBpLezing>& st, const QString& antw, const QString& fout)
{
    // After cancelling, or once the form or the window is gone, the answer is dropped without a
    // message. This test has to come before Sluit, because OnGesloten of that window raises the
    // same flag.
    if (st->Vlag->Gesloten() || !st->AForm || !st->W)
        return;
    st->W->Sluit();
    if (!fout.isEmpty()) {
        KvlMelding(QStringLiteral("Lezen is niet gelukt: ") + fout);
        return;
    }
    try {
        // No pointer is kept: the constructor makes the new window the parent of the object, which
        // then owns it. On an unreadable answer the constructor throws, and the user gets the
        // message below instead of a dialog.
        new TBpScherm(st->AForm, st->BerichtId, antw, st->OnKlaar);
    } catch (const std::exception& e) {
        KvlMelding(GebruikersTekst(e));
    }
}
} // namespace

// Returns at once, while the reading goes on in the background. The dialog calls onKlaar after
// processing or after declining the plan; cancelling does not call it.
void KvlBehandelplan(QWidget* form, int berichtId, bool opnieuw, TProc onKlaar)
{
    auto st = std::make_shared<TBpLezing>();
    st->Opnieuw = opnieuw;
    st->OnKlaar = std::move(onKlaar);
    st->BerichtId = berichtId;
    st->AForm = form;
    st->Vlag = std::make_shared<TBpVlag>();

    auto* w = new TKvlVenster(form, QStringLiteral("Behandelplan lezen"), 520, 220);
    w->Tekst(QStringLiteral("Mistral leest het bericht en de bijlagen (PDF of foto) en zoekt de klant op. Dat duurt "
                            "meestal 20 tot 60 seconden. Er verandert nog niets: u ziet eerst een voorstel."),
             Thema().Tekst);
    w->Knop(QStringLiteral("Annuleren"), [w] { w->Sluit(); }, false, true, 100);
    std::shared_ptr<IBpVlag> vlag = st->Vlag;
    // Cancelling does not stop the running call; it raises the flag by which HandTerug ignores the
    // answer. The callback holds its own reference to the flag, since st is moved into the task
    // below.
    w->OnGesloten = [vlag] { vlag->Sluit(); };
    st->W = w;
    w->Toon();

    // The task touches no widget and no shared state: only the raw call.
    LeesPool().start([berichtId, opnieuw, st = std::move(st)]() mutable {
        QString antw, fout;
        try {
            antw = TZorgMailData::LeesBehandelplan(berichtId, opnieuw);
        } catch (...) {
            // An exception must not leave a pool task, as that would end the program. It travels
            // on as text and is shown by HandTerug.
            fout = KvlTaakFoutTekst(std::current_exception());
        }
        // During shutdown the application object may be gone, and then there is no thread left to
        // hand the answer to.
        auto* app = QCoreApplication::instance();
        if (!app)
            return;
        // With the application object as context and a queued connection the call runs on that
        // object's thread. The form would not do as context, since it may disappear during the
        // reading; HandTerug looks at it first.
        QMetaObject::invokeMethod(
            app, [st = std::move(st), antw, fout] { HandTerug(st, antw, fout); }, Qt::QueuedConnection);
    });
}

// ---------- the dialog ----------

TBpScherm::TBpScherm(QWidget* form, int berichtId, const QString& json, TProc onKlaar)
    : FForm(form), FBerichtId(berichtId), FOnKlaar(std::move(onKlaar))
{
    // The answer is tested before a window is made, so a failure here leaves nothing on the
    // screen.
    const QJsonDocument doc = QJsonDocument::fromJson(json.toUtf8());
    if (!doc.isObject())
        throw EKvlFout(QStringLiteral("Het voorstel van de server is niet leesbaar."));
    FData = doc.object();
    // Stores a copy in the given member and returns a pointer to that copy, or null if the part is
    // missing. The pointers stay valid as long as these members are not assigned again.
    auto obj = [](const QJsonObject* o, const char16_t* naam, std::optional<QJsonObject>& bewaar) -> const QJsonObject* {
        bewaar = JsonObject(o, QString::fromUtf16(naam));
        return bewaar ? &*bewaar : nullptr;
    };
    // FAi has to come first, because the next four parts are looked up in it. If it is missing
    // they become null as well, and their fields stay empty.
    FAi = obj(&FData, u"ai", FAiO);
    FPatient = obj(FAi, u"patient", FPatientO);
    FMedisch = obj(FAi, u"medisch", FMedischO);
    FPlan = obj(FAi, u"plan", FPlanO);
    FAfzender = obj(FAi, u"afzender", FAfzenderO);
    FVoorstel = obj(&FData, u"voorstel", FVoorstelO);
    const QJsonValue k = FData.value(u"kandidaten");
    if (k.isArray())
        for (const QJsonValue& e : k.toArray())
            if (e.isObject())
                FKandidaten.push_back(e.toObject());
    // FHuidig gets an entry for each candidate, empty if need be, so that one index serves
    // FKandidaten, FHuidig and the customer list.
    for (const QJsonObject& kand : FKandidaten) {
        const QJsonValue h = kand.value(u"huidig");
        FHuidig.push_back(h.isObject() ? std::optional<QJsonObject>(h.toObject()) : std::nullopt);
    }

    FV = new TKvlVenster(form, QStringLiteral("Behandelplan verwerken"), 780, 0);
    setParent(FV); // freed with the dialog
    Bouw();
}

TBpScherm::~TBpScherm() = default;

// The order of the calls is the order on the screen. Toon comes last, when all fields exist and
// have their values.
void TBpScherm::Bouw()
{
    const TKvlThema t = Thema();
    QString samenvatting = JsonTekst(FAi, QStringLiteral("samenvatting"));
    if (samenvatting.isEmpty())
        samenvatting = QStringLiteral("(geen samenvatting)");
    FV->Tekst(samenvatting, t.Tekst);
    QString van = QStringLiteral("Van: ") + JsonTekst(FAfzender, QStringLiteral("naam"));
    const QString org = JsonTekst(FAfzender, QStringLiteral("organisatie"));
    if (!org.isEmpty())
        van += QStringLiteral(", ") + org;
    van += QStringLiteral("  ·  Gelezen uit: ") + JsonTekst(&FData, QStringLiteral("bronnen")) +
           QStringLiteral("  ·  Controleer alles: dit is een voorstel van Mistral (AI).");
    FV->Tekst(van, t.Tekst);
    // The warning needs a real false. If the value is missing or of another type, nothing is said
    // about it.
    if (FAi && FAi->value(u"is_behandelplan").isBool() && !FAi->value(u"is_behandelplan").toBool())
        FV->Tekst(QStringLiteral("Let op: volgens Mistral is dit geen behandelplan of verwijzing. Verwerk alleen wat klopt."),
                  t.Fout);
    BouwKlant();
    BouwMedisch();
    BouwPlan();
    FV->Tekst(QStringLiteral("NOTITIE EN DOSSIER"), t.Primair);
    // The proposed text is kept beside the field, because VerwerkJson passes both to KvlMemoTekst.
    FNotitieVoorstel = BpNotitie(FAfzender, FVoorstel, FPlan);
    FNotitie = FV->Tekstvak(QStringLiteral("Notitie bij de klant (toont LET OP bij de afspraak)"), FNotitieVoorstel, 70);
    FVinkDossier = FV->Vink(QStringLiteral("Bijlagen van het bericht in het dossier van de klant zetten"), true);
    FVinkMail = FV->Vink(QStringLiteral("Bevestiging van de afspraken per e-mail naar de klant"), false);
    FV->Knop(QStringLiteral("Verwerken"), [this] { Verwerk(); }, true, true, 110);
    FV->Knop(QStringLiteral("Annuleren"), [this] { FV->Sluit(); }, false, true, 100);
    FV->Knop(QStringLiteral("Niet verwerken"), [this] { NietVerwerken(); }, false, false, 120);
    FV->Toon();
}

void TBpScherm::BouwKlant()
{
    const TKvlThema t = Thema();
    FV->Tekst(QStringLiteral("KLANT"), t.Primair);
    QStringList items;
    // Stays -1 until a candidate qualifies; the first one does, even if a later one scores higher.
    // The score must be at least 80 after rounding, so 79.6 still counts.
    int gekozen = -1;
    for (const QJsonObject& k : FKandidaten) {
        items << BpKandidaatTekst(k);
        FKlantIds.push_back(JsonGetal(&k, QStringLiteral("id"), 0));
        if (gekozen < 0 && JsonGetal(&k, QStringLiteral("score"), 0) > 79)
            gekozen = int(items.size()) - 1;
    }
    items << QStringLiteral("Nieuwe klant aanmaken (gegevens hieronder)") << QStringLiteral("Andere klant zoeken...");
    // FKlantIds runs parallel to the list. The two fixed lines at the end have no customer of
    // their own and get 0 for a new customer and -1 for one still to be searched.
    FKlantIds.push_back(0);
    FKlantIds.push_back(-1);
    // This is the line for a new customer, right after the candidates: with two candidates it is
    // index 2, and searching is index 3.
    if (gekozen < 0)
        gekozen = int(FKandidaten.size());
    FKlant = FV->Keuze(QStringLiteral("Klant"), items, gekozen);
    KvlBijWijzig(FKlant, [this] { KlantKeuze(); });
    FV->Tekst(QStringLiteral("Gegevens voor een nieuwe klant (zoals gelezen; alleen gebruikt bij \"Nieuwe klant "
                             "aanmaken\"):"),
              t.Tekst);
    auto p = [this](const char16_t* n) { return JsonTekst(FPatient, QString::fromUtf16(n)); };
    QWidget* r1 = FV->Rij(50);
    edVoorletters = FV->Invoer(QStringLiteral("Voorletters"), p(u"voorletters"), r1, 90);
    edVoornaam = FV->Invoer(QStringLiteral("Voornaam"), p(u"voornaam"), r1, 150);
    edTussen = FV->Invoer(QStringLiteral("Tussenv."), p(u"tussenvoegsel"), r1, 70);
    edAchternaam = FV->Invoer(QStringLiteral("Achternaam"), p(u"achternaam"), r1, 0);
    QWidget* r2 = FV->Rij(50);
    deGeboorte = FV->Datum(QStringLiteral("Geboortedatum"), IsoDatum(p(u"geboortedatum")), r2, 130);
    // The order of these choices is tied to the table in VerwerkJson, which turns the index back
    // into text: 0 onbekend, 1 man, 2 vrouw.
    const QString g = p(u"geslacht").toLower();
    cbGeslacht = FV->Keuze(QStringLiteral("Geslacht"),
                           {QStringLiteral("Onbekend"), QStringLiteral("Man"), QStringLiteral("Vrouw")},
                           g == u"man" ? 1 : g == u"vrouw" ? 2 : 0, r2, 100);
    edBsn = FV->Invoer(QStringLiteral("BSN"), p(u"bsn"), r2, 110);
    edVerzekeraar = FV->Invoer(QStringLiteral("Verzekeraar"), p(u"verzekeraar"), r2, 150);
    edPolis = FV->Invoer(QStringLiteral("Polisnummer"), p(u"polisnummer"), r2, 0);
    QWidget* r3 = FV->Rij(50);
    edStraat = FV->Invoer(QStringLiteral("Straat"), p(u"straat"), r3, 220);
    edHuisnr = FV->Invoer(QStringLiteral("Nr."), p(u"huisnummer"), r3, 60);
    edPostcode = FV->Invoer(QStringLiteral("Postcode"), p(u"postcode"), r3, 90);
    edPlaats = FV->Invoer(QStringLiteral("Plaats"), p(u"plaats"), r3, 0);
    QWidget* r4 = FV->Rij(50);
    edTelefoon = FV->Invoer(QStringLiteral("Telefoon"), p(u"telefoon"), r4, 140);
    edMobiel = FV->Invoer(QStringLiteral("Mobiel"), p(u"mobiel"), r4, 140);
    edEmail = FV->Invoer(QStringLiteral("E-mail"), p(u"email"), r4, 0);
}

void TBpScherm::BouwMedisch()
{
    const TKvlThema t = Thema();
    FV->Tekst(QStringLiteral("MEDISCHE GEGEVENS (alleen aangevinkte gegevens worden bijgewerkt)"), t.Primair);
    // The loop keeps the returned vector alive until it ends, so its items can be moved into the
    // rows without a copy.
    for (TMedVoorstel& v : BpMedischeRegels(FMedisch, FPatient, FAfzender)) {
        TMedRegel r;
        r.V = std::move(v);
        // Caption and tick are provisional; ToonMedisch sets both at the end, once all rows are
        // there.
        r.Vink = FV->Vink(r.V.Naam, false);
        // Only text lines get an input field. For the others Vak stays null, which VerwerkJson
        // tests before it reads the text.
        if (r.V.Soort == TMedSoort::msTekst) {
            // The field has no caption of its own: it holds the ticked line's new text.
            r.Vak = FV->Invoer(QString(), r.V.NieuwTekst);
            r.Vak->setAccessibleName(r.V.Naam);
        }
        FMed.push_back(r);
    }
    const QString bijz = BpBijzonderheden(FMedisch, FPlan, Klok::Vandaag());
    FVinkBijz = FV->Vink(QStringLiteral("Toevoegen aan de bijzonderheden"), !bijz.isEmpty());
    FBijz = FV->Tekstvak(QString(), bijz, 50);
    FBijz->setAccessibleName(QStringLiteral("Bijzonderheden"));
    FBijzVoorstel = bijz;
    ToonMedisch();
}

void TBpScherm::BouwPlan()
{
    const TKvlThema t = Thema();
    FV->Tekst(QStringLiteral("PLANNING IN DE AGENDA"), t.Primair);
    std::vector<TBehandelingKort> beh;
    std::vector<TMedewerkerKort> medw;
    // If either list fails, both are emptied, so no half-filled choice remains. The boxes then
    // have no selection, and Controleer refuses any plan with a number of appointments above 0.
    try {
        beh = TPraktijkData::Behandelingen();
        medw = TPraktijkData::Medewerkers();
    } catch (const std::exception& e) {
        beh.clear();
        medw.clear();
        FV->Tekst(QStringLiteral("Behandelingen of medewerkers niet geladen: ") + GebruikersTekst(e), t.Fout);
    }
    const QString gewenst = JsonTekst(FPlan, QStringLiteral("behandeling")).toLower();
    // The treatment is chosen in three steps: a name that matches the plan, else the first with
    // "medisch" in it, else the first of the list. An empty list leaves -1.
    int behIndex = -1;
    if (!gewenst.isEmpty())
        for (size_t i = 0; i < beh.size() && behIndex < 0; ++i) {
            const QString n = beh[i].Naam.toLower();
            // Looks both ways, so a short name in the plan finds a longer one in the list and the
            // other way round: "pedicure" finds "Medische pedicure".
            if (n.contains(gewenst) || gewenst.contains(n))
                behIndex = int(i);
        }
    for (size_t i = 0; i < beh.size() && behIndex < 0; ++i)
        if (beh[i].Naam.toLower().contains(u"medisch"))
            behIndex = int(i);
    if (behIndex < 0 && !beh.empty())
        behIndex = 0;
    QStringList behNamen, medwNamen;
    for (const auto& b : beh) {
        behNamen << b.Naam;
        // The ids are kept in the order of the box, because Controleer and VerwerkJson look them
        // up by its current index.
        FBehIds.push_back(b.Id);
    }
    for (const auto& m : medw) {
        medwNamen << m.Naam;
        FMedwIds.push_back(m.Id);
    }
    QWidget* r1 = FV->Rij(50);
    FBeh = FV->Keuze(QStringLiteral("Behandeling"), behNamen, behIndex, r1, 300);
    FMedw = FV->Keuze(QStringLiteral("Medewerker"), medwNamen, medw.empty() ? -1 : 0, r1, 200);
    // The duration comes from the proposal, else from the chosen treatment, else it is 0.
    int duur = JsonGetal(FVoorstel, QStringLiteral("duur"), 0);
    if (duur < 1 && behIndex >= 0)
        duur = beh[size_t(behIndex)].DuurMinuten;
    if (duur < 1)
        duur = 0;
    edDuur = FV->Getal(QStringLiteral("Duur (min.)"), QString::number(duur), TKvlGetal::Aantal, r1, 0);
    QWidget* r2 = FV->Rij(50);
    edAantal = FV->Invoer(QStringLiteral("Aantal behandelingen"),
                          QString::number(JsonGetal(FVoorstel, QStringLiteral("aantal"), 0)), r2, 150);
    KvlZetGetal(edAantal, TKvlGetal::Aantal);
    // A missing interval becomes 13, while one of 0 or less becomes 1, the lowest value that
    // BpPlanWeigering accepts.
    int interval = JsonGetal(FVoorstel, QStringLiteral("intervalWeken"), 13);
    if (interval <= 0)
        interval = 1;
    edInterval = FV->Getal(QStringLiteral("Elke ... weken"), QString::number(interval), TKvlGetal::Aantal, r2, 110);
    deStart = FV->Datum(QStringLiteral("Eerste datum"), IsoDatum(JsonTekst(FVoorstel, QStringLiteral("start"))), r2, 140);
    edTijd = FV->Invoer(QStringLiteral("Voorkeurstijd"), QStringLiteral("09:00"), r2, 100);
    auto* knop = new QPushButton(QStringLiteral("Data controleren"));
    FV->Kolom(r2, QStringLiteral(" "), knop, 140, false);
    KvlBijKlik(knop, [this] { Controleer(); });

    // These are the numbers as read from the plan itself, shown for comparison; the fields above
    // hold those of the proposal.
    const int aantalPlan = JsonGetal(FPlan, QStringLiteral("aantal_behandelingen"), 0);
    const int maanden = JsonGetal(FPlan, QStringLiteral("periode_maanden"), 0);
    QString uitleg = QStringLiteral("Gelezen: ") +
                     (aantalPlan >= 1 ? QString::number(aantalPlan) + QStringLiteral(" behandelingen")
                                      : QStringLiteral("aantal niet genoemd"));
    if (maanden >= 1)
        uitleg += QStringLiteral(" in ") + QString::number(maanden) + QStringLiteral(" maanden");
    uitleg += QStringLiteral(". Zonder periode worden de behandelingen over een jaar verdeeld. Klik op Data controleren "
                             "om de tijden in de agenda te zien. Aantal 0 = geen afspraken maken.");
    FPlanUitleg = FV->Tekst(uitleg, t.Tekst);
    // These are the fields that go into the check. The customer, the medical lines and the notes
    // are not among them, so changing those leaves the times found as they are.
    for (QWidget* c : std::initializer_list<QWidget*>{FBeh, FMedw, edDuur, edAantal, edInterval, deStart, edTijd})
        KvlBijWijzig(c, [this] { PlanGewijzigd(); });
}

void TBpScherm::KlantKeuze()
{
    const int i = FKlant->currentIndex();
    if (i >= 0 && i < int(FKlantIds.size()) && FKlantIds[size_t(i)] == -1) {
        // The choice comes back through a callback, by which time the dialog may be closed; the
        // QPointer is then null and the choice is dropped.
        QPointer<TBpScherm> zelf(this);
        KvlKiesKlant(FForm, false, [zelf](int id, const QString& naam) {
            if (zelf)
                zelf->KlantWijzig(id, naam);
        });
    }
    // Runs right away, also when a search was just opened: until a customer is picked, the medical
    // lines are shown as for someone without known data.
    ToonMedisch();
}

void TBpScherm::KlantWijzig(int id, const QString& naam)
{
    // The id is kept apart and the line in FKlantIds stays -1. VerwerkJson replaces that -1 by
    // FAndereId, and Verwerk refuses as long as it is below 1.
    FAndereId = id;
    FAndereNaam = naam;
    const int i = FKlant->currentIndex();
    if (i >= 0)
        FKlant->setItemText(i, QStringLiteral("Andere klant: ") + naam);
    ToonMedisch();
}

// Gives null for the two fixed lines, which lie beyond the end of FHuidig, and for a candidate
// without data. The pointer refers to the entry in FHuidig itself.
const QJsonObject* TBpScherm::Huidig() const
{
    const int i = FKlant ? FKlant->currentIndex() : -1;
    if (i < 0 || i >= int(FHuidig.size()) || !FHuidig[size_t(i)])
        return nullptr;
    return &*FHuidig[size_t(i)];
}

// The ticks follow from a comparison with the chosen customer, so a change of customer sets them
// all anew, including those the user had changed. Text typed in the input fields is left alone.
void TBpScherm::ToonMedisch()
{
    const QJsonObject* huidig = Huidig();
    for (TMedRegel& r : FMed) {
        const TMedWeergave w = BpMedWeergave(r.V, huidig);
        KvlZetOpschrift(r.Vink, w.Kop);
        r.Vink->setChecked(w.Vink);
    }
}

// Start times found for the old values must not be sent with the new ones. With the mark cleared,
// Verwerk runs the check again by itself.
void TBpScherm::PlanGewijzigd()
{
    FGecontroleerd = false;
    FStarts.clear();
}

// The caller picks the value for unreadable text: -1 for number and interval, so that
// BpPlanWeigering refuses them, and 0 for the duration.
static int AlsGetal(const QLineEdit* e, int fout)
{
    bool ok = false;
    const int v = e->text().trimmed().toInt(&ok);
    return ok ? v : fout;
}

// Returns true when the plan may go on to processing. On every false the user has already had a
// message, so Verwerk can simply stop.
bool TBpScherm::Controleer()
{
    FStarts.clear();
    const int aantal = AlsGetal(edAantal, -1);
    const int interval = AlsGetal(edInterval, -1);
    const QDate eerste = KvlDatum(deStart);
    const int mi = FMedw->currentIndex(), bi = FBeh->currentIndex();
    // The two index tests also guard the lookups in FMedwIds and FBehIds further down.
    const QString weigering = BpPlanWeigering(aantal, interval, eerste, mi >= 0 && mi < int(FMedwIds.size()),
                                              bi >= 0 && bi < int(FBehIds.size()));
    if (!weigering.isEmpty()) {
        KvlMelding(weigering);
        return false;
    }
    // Has to return before those lookups: for 0 appointments BpPlanWeigering does not look at the
    // employee and the treatment, so an index may be -1 here.
    if (aantal == 0) {
        FPlanUitleg->setText(QStringLiteral("Aantal 0: er worden geen afspraken gemaakt."));
        FGecontroleerd = true;
        return true;
    }
    const QString verzoek = BpControleJson(FMedwIds[size_t(mi)], FBehIds[size_t(bi)], AlsGetal(edDuur, 0),
                                           edTijd->text().trimmed(), BpDatums(eerste, aantal, interval));
    QString antwoord;
    try {
        antwoord = TZorgMailData::PlanBehandelplan(verzoek);
    } catch (const std::exception& e) {
        KvlMelding(QStringLiteral("Controleren is niet gelukt: ") + GebruikersTekst(e));
        return false;
    }
    // Fills FStarts as well as the text. The plan counts as checked even if no time could be
    // found; FStarts is then empty and nothing is booked.
    FPlanUitleg->setText(BpControleUitleg(antwoord, aantal, FStarts));
    FGecontroleerd = true;
    return true;
}

// Reads the fields as they are at the moment of the call. It expects a selected line in the
// customer list, which Verwerk has tested.
QString TBpScherm::VerwerkJson() const
{
    TBpVerwerking v;
    const int i = FKlant->currentIndex();
    const int id = FKlantIds[size_t(i)];
    v.KlantId = id == -1 ? FAndereId : id;
    TBpNieuweKlant& k = v.Klant;
    k.Voorletters = edVoorletters->text();
    k.Voornaam = edVoornaam->text();
    k.Tussenvoegsel = edTussen->text();
    k.Achternaam = edAchternaam->text();
    static const QString Geslacht[] = {QStringLiteral("onbekend"), QStringLiteral("man"), QStringLiteral("vrouw")};
    // The clamp turns an index of -1, no selection, into "onbekend".
    k.Geslacht = Geslacht[std::clamp(cbGeslacht->currentIndex(), 0, 2)];
    k.Geboortedatum = KvlDatum(deGeboorte);
    k.Bsn = edBsn->text();
    k.Straat = edStraat->text();
    k.Huisnummer = edHuisnr->text();
    k.Postcode = edPostcode->text();
    k.Plaats = edPlaats->text();
    k.Telefoon = edTelefoon->text();
    k.Mobiel = edMobiel->text();
    k.Email = edEmail->text();
    k.Verzekeraar = edVerzekeraar->text();
    k.Polisnummer = edPolis->text();
    // Only ticked lines go along, with the text as the user left it in the field. Text and number
    // are both filled in; Soort decides in BpVerwerkJson which one is written.
    for (const TMedRegel& r : FMed)
        if (r.Vink->isChecked())
            v.Medisch.push_back({r.V.Sleutel, r.V.Soort, r.Vak ? r.Vak->text() : r.V.NieuwTekst, r.V.NieuwGetal});
    if (FVinkBijz->isChecked())
        v.Bijzonderheden = KvlMemoTekst(FBijz, FBijzVoorstel);
    v.Notitie = KvlMemoTekst(FNotitie, FNotitieVoorstel);
    v.Dossier = FVinkDossier->isChecked();
    v.Bevestigen = FVinkMail->isChecked();
    // Filled start times mean that a check succeeded with these selections, since a change in
    // either box empties FStarts. That is why the indexes can be used here without a test.
    if (!FStarts.isEmpty()) {
        v.MedewerkerId = FMedwIds[size_t(FMedw->currentIndex())];
        v.BehandelingTypeId = FBehIds[size_t(FBeh->currentIndex())];
        v.Duur = AlsGetal(edDuur, 0);
        v.Starts = FStarts;
    }
    return BpVerwerkJson(v);
}

// Checks the customer first and the planning next, and asks for confirmation last, so that the
// question can state how many appointments will be made.
void TBpScherm::Verwerk()
{
    if (FBezig)
        return;
    const int i = FKlant->currentIndex();
    if (i < 0 || i >= int(FKlantIds.size()))
        return;
    const int id = FKlantIds[size_t(i)];
    if (id == -1 && FAndereId < 1) {
        KvlMelding(QStringLiteral("Zoek eerst de klant, of kies een gevonden of nieuwe klant."));
        return;
    }
    // Id 0 is the line for a new customer; the surname is the one field that is required for it.
    if (id == 0 && edAchternaam->text().trimmed().isEmpty()) {
        KvlMelding(QStringLiteral("Vul voor de nieuwe klant minstens de achternaam in."));
        return;
    }
    // A plan that was not checked since its last change is checked now. The question below then
    // already gives the number of times found.
    if (!FGecontroleerd && !Controleer())
        return;
    // For a new customer the name is joined from three fields. If the middle one is empty two
    // spaces follow each other, which the replacement reduces to one.
    QString wie;
    if (id == -1)
        wie = FAndereNaam;
    else if (id > 0)
        wie = FKlant->currentText();
    else
        wie = QStringLiteral("een nieuwe klant (") +
              (edVoornaam->text() + u' ' + edTussen->text() + u' ' + edAchternaam->text())
                  .trimmed()
                  .replace(QRegularExpression(QStringLiteral("  +")), QStringLiteral(" ")) +
              u')';
    QString vraag = QStringLiteral("Verwerken voor ") + wie + u'?';
    if (!FStarts.isEmpty())
        vraag += QStringLiteral("\r\nEr worden %1 afspraken ingepland (zie de lijst).").arg(FStarts.size());
    QPointer<TBpScherm> zelf(this);
    KvlVraag(vraag, [zelf] {
        // Tested again, because the dialog may have been closed, or processing started, between
        // the question and the answer.
        if (!zelf || zelf->FBezig)
            return;
        zelf->FBezig = true;
        QString antwoord;
        try {
            const int bericht = zelf->FBerichtId;
            const QString json = zelf->VerwerkJson();
            // Voer gets two functions: one that sends the plan and one that looks up whether the
            // message already counts as processed. Both hold copies of the number and the text, so
            // neither depends on the dialog.
            antwoord = zelf->FVerwerking.Voer(
                [bericht, json] { return TZorgMailData::VerwerkBehandelplan(bericht, json); },
                [bericht]() -> std::optional<QString> {
                    // Nullopt says that the message is not marked as processed; a text says that
                    // it is and serves as the answer.
                    if (TZorgMailData::Bericht(bericht).PlanStatus != u"verwerkt")
                        return std::nullopt;
                    return QStringLiteral("Het plan staat bij het bericht als verwerkt.");
                });
        } catch (const std::exception& e) {
            // Released so that the user can try again from the same dialog, with all fields
            // intact.
            zelf->FBezig = false;
            KvlMelding(QStringLiteral("Verwerken is niet gelukt: ") + GebruikersTekst(e));
            return;
        }
        // Copied before the message and the closing, since closing may free the dialog and its
        // FOnKlaar with it. For the same reason zelf is tested once more after the message.
        TProc klaar = zelf->FOnKlaar;
        KvlMelding(QStringLiteral("Behandelplan verwerkt.\r\n") + antwoord);
        if (zelf)
            zelf->FV->Sluit();
        if (klaar)
            klaar();
    });
}

void TBpScherm::NietVerwerken()
{
    QPointer<TBpScherm> zelf(this);
    KvlVraag(QStringLiteral("Dit bericht niet als behandelplan verwerken? Het bericht blijft gewoon bewaard."), [zelf] {
        if (!zelf || zelf->FBezig)
            return;
        try {
            // If this fails the dialog stays open and onKlaar is not called, so the user can still
            // choose otherwise.
            TZorgMailData::NegeerBehandelplan(zelf->FBerichtId);
        } catch (const std::exception& e) {
            KvlMelding(GebruikersTekst(e));
            return;
        }
        // The copy is taken before Sluit for the same reason as in Verwerk. The caller is told of
        // a declined plan in the same way as of a processed one.
        TProc klaar = zelf->FOnKlaar;
        zelf->FV->Sluit();
        if (klaar)
            klaar();
    });
}
