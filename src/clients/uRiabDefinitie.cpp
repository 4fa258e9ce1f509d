/*
 * Keeps the answers of one form and works out what follows from them: what is shown, which
 * warnings arise, what Sims class is proposed and what is still missing. Answers enter through Zet
 * or LeesJson, which bring keys and values into one stored form, so later lookups need no
 * cleaning. Conditions are plain strings: Voldoet cuts them into alternatives and terms, and
 * VoldoetTerm tests a term against the values that Waarden gathers. Visibility and Evalueer share
 * that one path. The constructor fills the definition; after that the evaluating methods just read
 * it.
 */
#include "uRiabDefinitie.h"

#include "uDatum.h"
#include "uHexCijfer.h"
#include "uJsonSchrijver.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <algorithm>

namespace {

// Only A to Z change: codes and answers are compared the way the stored
// forms were written, accented letters exactly.
QString AsciiKlein(QStringView s)
{
    QString uit = s.toString();
    // A capital lies 32 below its small letter, so 'G' (71) becomes 'g' (103).
    for (QChar& c : uit)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + 32);
    return uit;
}

// Gives the same verdict as comparing two AsciiKlein results, without building new strings: "JA"
// equals "Ja", but "É" and "é" differ.
bool GelijkAscii(QStringView a, QStringView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        char16_t x = a[i].unicode(), y = b[i].unicode();
        if (x >= u'A' && x <= u'Z')
            x += 32;
        if (y >= u'A' && y <= u'Z')
            y += 32;
        if (x != y)
            return false;
    }
    return true;
}

// Every leading and trailing character up to code 32 goes, control
// characters included; Unicode spaces above it stay.
QStringView Trim(QStringView s)
{
    // The result is a view into the caller's text, so that text must outlive it. For blanks alone
    // b reaches e and an empty view comes back.
    qsizetype b = 0, e = s.size();
    while (b < e && s[b].unicode() <= 32)
        ++b;
    while (e > b && s[e - 1].unicode() <= 32)
        --e;
    return s.mid(b, e - b);
}

QString Plak(const QString& a, QStringView b)
{
    QString uit = a;
    uit.append(b);
    return uit;
}

// Ticked options are stored in one value with '|' between them: "Eelt (callus)|Blaar" is shown as
// "Eelt (callus), Blaar".
QString Samengevoegd(const QString& waarde)
{
    QString uit = waarde;
    return uit.replace(u'|', QStringLiteral(", "));
}

// Splits on a separator that must stand exactly as given (with its spaces).
QList<QStringView> Splits(QStringView tekst, QStringView scheiding)
{
    QList<QStringView> delen;
    // At least one part comes back, and a text that ends in the separator gives an empty last
    // part. The separator must not be empty: start would then stop moving and the loop would not
    // end.
    qsizetype start = 0;
    for (;;) {
        const qsizetype p = tekst.indexOf(scheiding, start);
        if (p < 0) {
            delen.append(tekst.mid(start));
            return delen;
        }
        delen.append(tekst.mid(start, p - start));
        start = p + scheiding.size();
    }
}

// Reads the members of a top-level object that is already known to be valid
// JSON, in document order, with numbers as they are written.
class TJsonLezer {
public:
    explicit TJsonLezer(QStringView tekst) : F(tekst) {}

    // Hands lid the name, the text and a null flag for the members it reads. It reports no syntax
    // errors: LeesJson has QJsonDocument reject bad text first, and the checks here just end the
    // reading.
    template <typename Lid> void Leden(Lid lid)
    {
        Wit();
        if (!Is(u'{'))
            return;
        ++P;
        Wit();
        if (Is(u'}'))
            return;
        while (P < F.size()) {
            Wit();
            if (!Is(u'"'))
                return;
            const QString naam = Tekst();
            Wit();
            ++P; // ':'
            Wit();
            if (Is(u'"')) {
                lid(naam, Tekst(), false);
            } else if (Is(u'{') || Is(u'[')) {
                // A nested object or array is not kept; lid gets an empty text, which Zet treats
                // as removal of the key.
                SlaOver();
                lid(naam, QString(), false);
            } else {
                // A number, true, false or null runs to the next comma, brace or blank. Taking the
                // characters themselves keeps "1.50", which would become 1.5 by way of a double.
                const qsizetype b = P;
                while (P < F.size() && !Is(u',') && !Is(u'}') && F[P].unicode() > 32)
                    ++P;
                const QStringView letterlijk = F.mid(b, P - b);
                lid(naam, letterlijk.toString(), letterlijk == u"null");
            }
            Wit();
            if (!Is(u','))
                return;
            ++P;
        }
    }

private:
    bool Is(char16_t c) const { return P < F.size() && F[P].unicode() == c; }
    void Wit()
    {
        while (P < F.size() && (Is(u' ') || Is(u'\t') || Is(u'\n') || Is(u'\r')))
            ++P;
    }
    // A digit that is no hexadecimal digit counts as 0.
    static int HexWaarde(QChar c) { return std::max(0, kvl::HexCijfer(c)); }
    // Expects P on the opening quote and leaves it just past the closing one.
    QString Tekst()
    {
        QString uit;
        ++P; // opening quote
        while (P < F.size() && !Is(u'"')) {
            if (!Is(u'\\')) {
                uit.append(F[P++]);
                continue;
            }
            ++P;
            if (P >= F.size())
                break;
            const char16_t c = F[P++].unicode();
            switch (c) {
            case u'b': uit.append(QChar(8)); break;
            case u't': uit.append(QChar(9)); break;
            case u'n': uit.append(QChar(10)); break;
            case u'f': uit.append(QChar(12)); break;
            case u'r': uit.append(QChar(13)); break;
            case u'u': {
                char16_t w = 0;
                for (int i = 0; i < 4 && P < F.size(); ++i)
                    w = char16_t(w * 16 + HexWaarde(F[P++]));
                uit.append(QChar(w));
                break;
            }
            default: uit.append(QChar(c)); break; // " \ /
            }
        }
        ++P; // closing quote
        return uit;
    }
    void SlaOver()
    {
        // For {"a":[1]} the depth runs 1, 2, 1, 0 and P ends after the last brace. Strings go
        // through Tekst so that a bracket between quotes does not count.
        int diepte = 0;
        while (P < F.size()) {
            if (Is(u'"')) {
                Tekst();
                continue;
            }
            if (Is(u'{') || Is(u'['))
                ++diepte;
            else if (Is(u'}') || Is(u']'))
                --diepte;
            ++P;
            if (diepte == 0)
                return;
        }
    }

    QStringView F;
    qsizetype P = 0;
};

} // namespace

// ---- answers

bool TRiabAntwoorden::CodeEenheidKleiner::operator()(const QString& a, const QString& b) const
{
    // This order does not depend on the locale, so equal answers give equal JSON text on another
    // machine.
    return std::lexicographical_compare(a.cbegin(), a.cend(), b.cbegin(), b.cend(),
                                        [](QChar x, QChar y) { return x.unicode() < y.unicode(); });
}

void TRiabAntwoorden::Zet(QStringView sleutel, QStringView waarde)
{
    const QString k = AsciiKlein(sleutel);
    const QStringView w = Trim(waarde);
    // Blank text removes the key. That is why an empty result of Waarde can be read as "not
    // answered" everywhere.
    if (w.isEmpty())
        FWaarden.erase(k);
    else
        FWaarden[k] = w.toString();
}

QString TRiabAntwoorden::Waarde(QStringView sleutel) const
{
    const auto it = FWaarden.find(AsciiKlein(sleutel));
    return it == FWaarden.end() ? QString() : it->second;
}

QStringList TRiabAntwoorden::Sleutels() const
{
    QStringList uit;
    uit.reserve(qsizetype(FWaarden.size()));
    for (const auto& [k, w] : FWaarden)
        uit.append(k);
    return uit;
}

void TRiabAntwoorden::LeesJson(const QString& json)
{
    // Cleared before the checks, so that rejected text does not leave the previous answers behind.
    FWaarden.clear();
    if (Trim(json).isEmpty())
        return;
    QJsonParseError fout;
    const QJsonDocument doc = QJsonDocument::fromJson(json.toUtf8(), &fout);
    if (fout.error != QJsonParseError::NoError || !doc.isObject())
        return;
    // A later duplicate replaces an earlier one, also when the names differ just in ASCII case. A
    // null is passed over and leaves the earlier value standing.
    TJsonLezer(json).Leden([this](const QString& naam, const QString& waarde, bool isNull) {
        if (!isNull)
            Zet(naam, waarde);
    });
}

QString TRiabAntwoorden::AlsJson() const
{
    TJsonSchrijver w;
    w.BeginObject();
    for (const auto& [k, v] : FWaarden) // the map is ordered by code unit
        w.Naam(k).Tekst(v);
    w.EindObject();
    return w.ResultaatTekst();
}

// ---- definition: lookup and conditions

TRiabDefinitie::TRiabDefinitie()
{
    BouwDefinitie();
}

const TRiabTabblad* TRiabDefinitie::ZoekTab(QStringView code) const
{
    for (const auto& t : FTabbladen)
        if (GelijkAscii(t->Code, code))
            return t.get();
    return nullptr;
}

const TRiabVraag* TRiabDefinitie::ZoekVraag(QStringView code, const TRiabTabblad** tab) const
{
    for (const auto& t : FTabbladen)
        for (const auto& v : t->Vragen)
            if (GelijkAscii(v->Code, code)) {
                if (tab)
                    *tab = t.get();
                return v.get();
            }
    // Reset on a miss, so that the caller cannot mistake an old pointer for a hit.
    if (tab)
        *tab = nullptr;
    return nullptr;
}

// Pools the values under the bare code, the left foot and the right foot, so a condition with "="
// holds as soon as one foot matches. With ".l" = "Blaar|Eelt (callus)" and ".r" = "Geen" the list
// has three values. A question marked not done gives an empty list, whatever else is stored.
QStringList TRiabDefinitie::Waarden(const QString& sleutel, const TRiabAntwoorden& a)
{
    QStringList uit;
    if (a.Waarde(Plak(sleutel, u".ng")) == u"1")
        return uit;
    for (const QString& k : {sleutel, Plak(sleutel, u".l"), Plak(sleutel, u".r")}) {
        // Kept in a variable because the pieces of the split are views into it.
        const QString w = a.Waarde(k);
        for (QStringView stuk : QStringView(w).split(u'|')) {
            const QStringView t = Trim(stuk);
            if (!t.isEmpty())
                uit.append(t.toString());
        }
    }
    return uit;
}

bool TRiabDefinitie::VoldoetTerm(QStringView term, const TRiabAntwoorden& a)
{
    term = Trim(term);
    if (term.isEmpty())
        return true;
    // The closing marks are tested before the operators, so a compared value must not end in '#'
    // or '?'. '#' asks whether the feet differ, and both must be filled in for that.
    if (term.endsWith(u'#')) {
        const QString k = AsciiKlein(Trim(term.chopped(1)));
        if (a.Waarde(Plak(k, u".ng")) == u"1")
            return false;
        const QString l = a.Waarde(Plak(k, u".l")), r = a.Waarde(Plak(k, u".r"));
        return !l.isEmpty() && !r.isEmpty() && !GelijkAscii(l, r);
    }
    if (term.endsWith(u'?'))
        return !Waarden(AsciiKlein(Trim(term.chopped(1))), a).isEmpty();
    auto gelijkAanEen = [&](const QString& k, QStringView v) {
        const QStringList ws = Waarden(k, a);
        return std::any_of(ws.cbegin(), ws.cend(), [&](const QString& w) { return GelijkAscii(w, v); });
    };
    // Must come before '=', or "a!=b" would be cut into the key "a!" and the value "b". It holds
    // when none of the values equals v, and so also for an unanswered question.
    if (const qsizetype p = term.indexOf(u"!="); p >= 0)
        return !gelijkAanEen(AsciiKlein(Trim(term.left(p))), Trim(term.mid(p + 2)));
    if (const qsizetype p = term.indexOf(u'='); p >= 0)
        return gelijkAanEen(AsciiKlein(Trim(term.left(p))), Trim(term.mid(p + 1)));
    // Finds a piece of text inside a value, ignoring ASCII case. An empty search text is refused,
    // because contains would find it in whatever value is there.
    if (const qsizetype p = term.indexOf(u'~'); p >= 0) {
        const QString v = AsciiKlein(Trim(term.mid(p + 1)));
        if (v.isEmpty())
            return false;
        const QStringList ws = Waarden(AsciiKlein(Trim(term.left(p))), a);
        return std::any_of(ws.cbegin(), ws.cend(), [&](const QString& w) { return AsciiKlein(w).contains(v); });
    }
    // A term without a known operator fails, so a question with such a condition stays hidden.
    return false;
}

// "&&" binds tighter than "||" and there are no parentheses: "a? && b? || c?" means (a and b) or
// c. Both separators need their spaces; without them the text stays one term.
bool TRiabDefinitie::Voldoet(QStringView conditie, const TRiabAntwoorden& a)
{
    if (Trim(conditie).isEmpty())
        return true;
    for (QStringView alternatief : Splits(conditie, u" || ")) {
        bool alle = true;
        for (QStringView term : Splits(alternatief, u" && "))
            if (!VoldoetTerm(term, a)) {
                alle = false;
                break;
            }
        if (alle)
            return true;
    }
    return false;
}

bool TRiabDefinitie::TabZichtbaar(const TRiabTabblad& t, const TRiabAntwoorden& a)
{
    return Voldoet(t.ToonAls, a);
}

bool TRiabDefinitie::VraagZichtbaar(const TRiabTabblad& t, const TRiabVraag& vr, const TRiabAntwoorden& a)
{
    if (!TabZichtbaar(t, a) || !Voldoet(vr.ToonAls, a))
        return false;
    // A retired question shows just while something is stored for it, "not done" included. A
    // reason alone does not keep it in view.
    if (!vr.Vervallen)
        return true;
    const QString& c = vr.Code;
    return !a.Waarde(c).isEmpty() || !a.Waarde(Plak(c, u".l")).isEmpty() || !a.Waarde(Plak(c, u".r")).isEmpty()
        || a.Waarde(Plak(c, u".ng")) == u"1";
}

QString TRiabDefinitie::AntwoordTekst(const TRiabVraag& vr, const TRiabAntwoorden& a)
{
    const QString& c = vr.Code;
    // "Not done" goes before values that may still be stored.
    if (a.Waarde(Plak(c, u".ng")) == u"1") {
        const QString reden = a.Waarde(Plak(c, u".reden"));
        return reden.isEmpty() ? QStringLiteral("Niet gedaan") : QStringLiteral("Niet gedaan: ") + reden;
    }
    if (vr.PerVoet) {
        QString uit;
        const QString l = a.Waarde(Plak(c, u".l")), r = a.Waarde(Plak(c, u".r"));
        if (l.isEmpty() && r.isEmpty())
            return Samengevoegd(OudVoetAntwoord(vr, a)); // which foot is not known
        // A left "Eelt (callus)|Blaar" and a right "Geen" give "L: Eelt (callus), Blaar / R:
        // Geen".
        if (!l.isEmpty())
            uit = QStringLiteral("L: ") + Samengevoegd(l);
        if (!r.isEmpty()) {
            if (!uit.isEmpty())
                uit += QStringLiteral(" / ");
            uit += QStringLiteral("R: ") + Samengevoegd(r);
        }
        return uit;
    }
    return Samengevoegd(a.Waarde(c));
}

QString TRiabDefinitie::OudVoetAntwoord(const TRiabVraag& vr, const TRiabAntwoorden& a)
{
    const QString& c = vr.Code;
    if (!vr.PerVoet || !a.Waarde(Plak(c, u".l")).isEmpty() || !a.Waarde(Plak(c, u".r")).isEmpty())
        return QString();
    return a.Waarde(c);
}

QString TRiabDefinitie::ControlWaarde(const TRiabVraag& vr, const TRiabAntwoorden& a, const QString& sleutel)
{
    const QString w = a.Waarde(sleutel);
    // As soon as one foot has its own value, OudVoetAntwoord returns nothing, and the other foot
    // shows blank instead of the older answer.
    return w.isEmpty() && sleutel != vr.Code ? OudVoetAntwoord(vr, a) : w;
}

TRiabUitkomst TRiabDefinitie::Evalueer(const TRiabAntwoorden& a) const
{
    TRiabUitkomst u;
    for (const auto& regel : FRegels) {
        const TRiabTabblad* tab = ZoekTab(regel->TabCode);
        // Rules of a hidden tab are passed over, even when its answers are still stored. The
        // visibility of the question itself is not tested. A tab code that is not found does not
        // stop the rule; the message then has no title.
        if (tab && !TabZichtbaar(*tab, a))
            continue;
        if (!Voldoet(regel->Conditie, a))
            continue;
        TRiabMelding m;
        m.TabCode = regel->TabCode;
        if (tab)
            m.TabTitel = tab->Titel;
        if (const TRiabVraag* vr = ZoekVraag(regel->VraagCode)) {
            m.VraagTekst = vr->Tekst;
            m.Antwoord = AntwoordTekst(*vr, a);
        }
        m.Tekst = regel->Tekst;
        m.Ernst = regel->Ernst;
        u.Meldingen.push_back(std::move(m));
        // The flags go from false to true and not back, so the order of the rules shapes the list
        // of messages but not the flags.
        if (regel->Risicovoet)
            u.Risicovoet = true;
        if (regel->Doorverwijzen)
            u.Doorverwijzen = true;
    }

    // Without diabetes the result keeps -1 with an empty explanation, unlike the -1 at the end,
    // which says that the screening is not filled in.
    if (!Voldoet(u"aandoeningen=Diabetes mellitus", a))
        return u;
    const bool wondHistorie = Voldoet(u"ulcus_voorgeschiedenis=Ja || amputatie=Ja", a);
    const bool gevoelVerlies = Voldoet(
        u"monofilament=Verminderd || monofilament=Afwezig || stemvork=Verminderd || stemvork=Afwezig"
        u" || gevoel_hallux=- slecht || gevoel_mtp1=- slecht || gevoel_mtp5=- slecht"
        u" || diep_hallux=- slecht || diep_malleolus=- slecht",
        a);
    const bool pav = Voldoet(u"pulsatie_dp=Niet palpabel || pulsatie_tp=Niet palpabel", a);
    const bool druk = Voldoet(
        u"huidafwijkingen=Eelt (callus) || huidafwijkingen=Likdoorn (clavus) || huidafwijkingen=Bloeding onder eelt"
        u" || stand=Hallux valgus || stand=Hamertenen || stand=Klauwtenen || stand=Holvoet || stand=Charcot-voet"
        u" || bd_stat_druk? || bd_dyn_druk?",
        a);
    // Separates a foot that was tested without findings (0) from one that was not tested (-1). A
    // stemvork answer alone does not count as tested.
    const bool gescreend = Voldoet(
        u"monofilament? || pulsatie_dp? || pulsatie_tp? || gevoel_hallux? || gevoel_mtp1? || gevoel_mtp5?", a);

    auto zet = [&u](int sims, QString uitleg) {
        u.SimsVoorstel = sims;
        u.SimsUitleg = std::move(uitleg);
    };
    // The first match wins, so the order runs from the highest class down. Reduced monofilament
    // with a missing pulse gives 2, but with amputatie=Ja the chain already stops at 3.
    if (Voldoet(u"huidafwijkingen=Wond (ulcus)", a))
        zet(4, QStringLiteral("actieve wond"));
    else if (wondHistorie)
        zet(3, QStringLiteral("wond of amputatie in de voorgeschiedenis"));
    else if (Voldoet(u"stand=Charcot-voet", a))
        zet(3, QStringLiteral("Charcot-voet (inactief; bij een warme, gezwollen voet: acuut doorverwijzen)"));
    else if (Voldoet(u"aandoeningen=Nierfalen / dialyse", a))
        zet(3, QStringLiteral("eindstadium nierfalen / dialyse"));
    else if (gevoelVerlies && pav)
        zet(2, QStringLiteral("verlies van sensibiliteit én tekenen van PAV"));
    else if ((gevoelVerlies || pav) && druk)
        zet(2, QStringLiteral("verlies van sensibiliteit of PAV, met tekenen van verhoogde druk"));
    else if (gevoelVerlies || pav)
        zet(1, QStringLiteral("verlies van sensibiliteit of tekenen van PAV"));
    else if (gescreend)
        zet(0, QStringLiteral("geen verlies van sensibiliteit, geen PAV"));
    else
        zet(-1, QStringLiteral("screening (monofilament, pulsaties) nog niet ingevuld"));
    // With 0 or -1 the flag stays as the rules above left it.
    if (u.SimsVoorstel >= 1)
        u.Risicovoet = true;
    return u;
}

QStringList TRiabDefinitie::Ontbrekend(const TRiabAntwoorden& a) const
{
    QStringList uit;
    for (const auto& t : FTabbladen)
        for (const auto& v : t->Vragen) {
            if (!v->Verplicht || !VraagZichtbaar(*t, *v, a))
                continue;
            const QString& c = v->Code;
            if (a.Waarde(Plak(c, u".ng")) == u"1")
                continue;
            // One filled foot is enough for a per-foot question. An older answer under the bare
            // code does not count here.
            const bool leeg = v->PerVoet ? a.Waarde(Plak(c, u".l")).isEmpty() && a.Waarde(Plak(c, u".r")).isEmpty()
                                         : a.Waarde(c).isEmpty();
            if (leeg)
                uit.append(Plak(Plak(t->Titel, u": "), v->Tekst));
        }
    return uit;
}

void TRiabDefinitie::SchoonVoorKopie(TRiabAntwoorden& a) const
{
    // Setting an empty text removes the key. The five endings cover the answer, both feet, the
    // not-done mark and its reason.
    for (const auto& t : FTabbladen)
        for (const auto& v : t->Vragen)
            if (v->NietKopieren)
                for (QStringView achter : {u"", u".l", u".r", u".ng", u".reden"})
                    a.Zet(Plak(v->Code, achter), QString());
}

// ---- construction

TRiabTabblad* TRiabDefinitie::VoegTabToe(QStringView code, QStringView titel, QStringView intro,
                                         QStringView toonAls)
{
    auto t = std::make_unique<TRiabTabblad>();
    t->Code = AsciiKlein(code);
    t->Titel = titel.toString();
    t->Intro = intro.toString();
    t->ToonAls = toonAls.toString();
    FTabbladen.push_back(std::move(t));
    // The pointer stays valid when more tabs are added: the vector moves its unique_ptrs, not the
    // tabs they own.
    return FTabbladen.back().get();
}

// tab must not be null. The order of the calls is the order of the questions, and the returned
// pointer serves to set further fields.
TRiabVraag* TRiabDefinitie::VoegVraagToe(TRiabTabblad* tab, QStringView code, QStringView tekst,
                                         TRiabVraagType soort, std::initializer_list<QStringView> opties,
                                         QStringView uitleg)
{
    auto v = std::make_unique<TRiabVraag>();
    v->Code = AsciiKlein(code);
    v->Tekst = tekst.toString();
    v->Uitleg = uitleg.toString();
    v->VraagType = soort;
    for (QStringView o : opties)
        v->Opties.append(o.toString());
    tab->Vragen.push_back(std::move(v));
    return tab->Vragen.back().get();
}

TRiabVraag* TRiabDefinitie::VoegVoetVraagToe(TRiabTabblad* tab, QStringView code, QStringView tekst,
                                             std::initializer_list<QStringView> opties, QStringView uitleg)
{
    TRiabVraag* v = VoegVraagToe(tab, code, tekst, rvKeuze, opties, uitleg);
    v->PerVoet = true;
    return v;
}

TRiabVraag* TRiabDefinitie::VoegSchaalVraagToe(TRiabTabblad* tab, QStringView code, QStringView tekst,
                                               QStringView toonAls, QStringView uitleg)
{
    // Evalueer and the rules compare with these texts literally, as in "gevoel_hallux=- slecht",
    // so a change here must be made there too.
    TRiabVraag* v = VoegVraagToe(tab, code, tekst, rvKeuze, {u"+ goed", u"± matig", u"- slecht"}, uitleg);
    v->PerVoet = true;
    v->ToonAls = toonAls.toString();
    return v;
}

void TRiabDefinitie::VoegRegelToe(QStringView tabCode, QStringView vraagCode, QStringView conditie,
                                  TRiabErnst ernst, QStringView tekst, bool risicovoet, bool doorverwijzen)
{
    auto r = std::make_unique<TRiabRegel>();
    r->TabCode = AsciiKlein(tabCode);
    r->VraagCode = AsciiKlein(vraagCode);
    r->Conditie = conditie.toString();
    r->Ernst = ernst;
    r->Tekst = tekst.toString();
    r->Risicovoet = risicovoet;
    r->Doorverwijzen = doorverwijzen;
    // Evalueer walks this list from front to back, so the order of adding is the order of the
    // messages.
    FRegels.push_back(std::move(r));
}

// Call this once, after the text is set: it appends to Tekst and replaces Uitleg. Options and
// condition stay as they are.
void MaakVervallen(TRiabVraag& vraag)
{
    vraag.Vervallen = true;
    vraag.Tekst += QStringLiteral(" (oud)");
    vraag.Uitleg = QStringLiteral(
        "Vraag uit een eerdere versie van de vragenlijst. Neem het antwoord zo nodig over in de nieuwe vragen "
        "en maak dit veld daarna leeg; dan verdwijnt het.");
}

// ---- free routines

const TRiabDefinitie& RiabDefinitie()
{
    // Read from the built-in text when first needed, not while the program starts.
    static const TRiabDefinitie definitie;
    // C++ constructs the local static once, also when several threads arrive together, so pointers
    // into the definition stay good until the program ends.
    return definitie;
}

QString RiabMeldingSoortTekst(TRiabErnst ernst)
{
    switch (ernst) {
    case reLetOp: return QStringLiteral("Let op");
    case reRood: return QStringLiteral("Risico");
    default: return QStringLiteral("Info");
    }
}

QString RiabDatumTekst(const QDate& datum)
{
    if (!kvl::IsEchteDatum(datum))
        return QString();
    return datum.toString(u"yyyy-MM-dd");
}

bool RiabDatumLees(const QString& tekst, QDate& datum)
{
    // Set first, so that the failing returns below leave a null date.
    datum = QDate();
    const QStringView t = Trim(tekst);
    // Ten characters with dashes at 4 and 7 leave parts of 4, 2 and 2, so the sums in getal stay
    // below 10000 and cannot overflow.
    if (t.size() != 10 || t[4] != u'-' || t[7] != u'-')
        return false;
    auto getal = [](QStringView s, int& uit) {
        qsizetype i = 0;
        if (!s.isEmpty() && (s[0] == u'+' || s[0] == u'-'))
            ++i;
        if (i == s.size())
            return false;
        int n = 0;
        for (; i < s.size(); ++i) {
            if (s[i] < u'0' || s[i] > u'9')
                return false;
            n = n * 10 + (s[i].unicode() - u'0');
        }
        uit = s[0] == u'-' ? -n : n;
        return true;
    };
    int j = 0, m = 0, d = 0;
    if (!getal(t.mid(0, 4), j) || !getal(t.mid(5, 2), m) || !getal(t.mid(8, 2), d))
        return false;
    // isValid knows month lengths and leap years: 2024-02-29 passes, 2023-02-29 does not.
    if (j < 1 || j > 9999 || !QDate::isValid(j, m, d))
        return false;
    datum = QDate(j, m, d);
    return true;
}
