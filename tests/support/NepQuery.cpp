/*
 * Reads the query options $filter, $orderby, $top, $skip and $expand and applies the first four to
 * a list of JSON objects. A filter text goes through TLezer, which cuts it into tokens and builds
 * a tree of TNepFilterKnoop; TEvaluatie then walks that tree for one object at a time. Filter and
 * sort both fetch members through NepPadWaarde, which can follow references with the caller's
 * look-up function. Syntax is checked while the options are constructed, kinds of member values
 * not until objects are compared. What is not supported is refused with ENepQueryFout, thrown by
 * way of Weiger or by NepPadWaarde itself.
 */
#include "NepQuery.h"

#include <QDateTime>
#include <QJsonArray>
#include <QRegularExpression>

#include <algorithm>
#include <numeric>

namespace {

// Being noreturn, it can stand as the last statement of a function that returns a value, as in
// SorteerVergelijk. The message reads: option, the whole text in quotes, reason.
[[noreturn]] void Weiger(const QString& optie, const QString& tekst, const QString& waarom)
{
    throw ENepQueryFout(optie + QStringLiteral(" \"") + tekst + QStringLiteral("\": ") + waarom);
}

// ---- values ----

struct TWaarde {
    enum TSoort { Null, Bool, Getal, Tekst, Moment, Object };
    // Soort tells which of the fields below counts. A default value is null, and that one kind
    // covers a JSON null, a missing member and the literal null.
    TSoort Soort = Null;
    bool B = false;
    double G = 0;
    QString T;
    QDateTime M; // naive: UTC spec, so that no daylight-saving gap moves it
};

QString SoortNaam(TWaarde::TSoort s)
{
    switch (s) {
    case TWaarde::Null: return QStringLiteral("null");
    case TWaarde::Bool: return QStringLiteral("Boolean");
    case TWaarde::Getal: return QStringLiteral("getal");
    case TWaarde::Tekst: return QStringLiteral("tekst");
    case TWaarde::Moment: return QStringLiteral("datum");
    case TWaarde::Object: return QStringLiteral("object");
    }
    return {};
}

// "2026-01-05", "2026-01-05T09:30", "...:00", "...:00.5": the forms the
// client writes, without a zone.
const QRegularExpression& MomentVorm()
{
    // Captures 1 to 3 are the date, 4 to 6 the time and 7 the fraction. The anchors make a text
    // with anything extra, such as a zone, fail as a whole.
    static const QRegularExpression v(QStringLiteral(
        R"(^(\d{4})-(\d{2})-(\d{2})(?:T(\d{2}):(\d{2})(?::(\d{2})(?:\.(\d{1,3}))?)?)?$)"));
    return v;
}

// Parts that are absent capture as empty text and convert to 0, so "2026-01-05" is midnight of
// that day.
std::optional<QDateTime> NaiefMoment(const QString& t)
{
    const QRegularExpressionMatch m = MomentVorm().match(t);
    if (!m.hasMatch())
        return std::nullopt;
    const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    QString ms = m.captured(7);
    // The fraction is filled up on the right: ".5" becomes "500", half a second, and not 5 ms.
    while (!ms.isEmpty() && ms.size() < 3)
        ms += u'0';
    const QTime tijd(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt(), ms.toInt());
    // The pattern checks digits only; "2026-02-30" or an hour of 25 gets this far and is refused
    // here.
    if (!d.isValid() || !tijd.isValid())
        return std::nullopt;
    return QDateTime(d, tijd, Qt::UTC);
}

// A stored text as a moment: the client's forms, or one with a zone, moved
// to local time as the client reads it.
std::optional<QDateTime> OpgeslagenMoment(const QString& t)
{
    if (auto m = NaiefMoment(t))
        return m;
    const QDateTime dt = QDateTime::fromString(t, Qt::ISODateWithMs);
    // Local time here means that the text named no zone and yet is not one of the client's forms,
    // so it does not count as a moment.
    if (!dt.isValid() || dt.timeSpec() == Qt::LocalTime)
        return std::nullopt;
    const QDateTime lokaal = dt.toLocalTime();
    // The local clock reading is labelled UTC again, to be comparable with the naive moments. At
    // one hour ahead of UTC, "2026-01-05T09:30:00Z" becomes 10:30 in that form.
    return QDateTime(lokaal.date(), lokaal.time(), Qt::UTC);
}

// A text stays text here, even when it looks like a date; AlsMoment converts it when the other
// side is a date literal. Arrays and objects share one kind, and null and undefined both keep the
// default, null.
TWaarde VanJson(const QJsonValue& w)
{
    TWaarde u;
    switch (w.type()) {
    case QJsonValue::Bool:
        u.Soort = TWaarde::Bool;
        u.B = w.toBool();
        break;
    case QJsonValue::Double:
        u.Soort = TWaarde::Getal;
        u.G = w.toDouble();
        break;
    case QJsonValue::String:
        u.Soort = TWaarde::Tekst;
        u.T = w.toString();
        break;
    case QJsonValue::Object:
    case QJsonValue::Array:
        u.Soort = TWaarde::Object;
        break;
    default:
        break;
    }
    return u;
}

// Gives -1, 0 or 1 using nothing but "<", so it serves numbers, Booleans (false before true) and
// QDateTime alike.
template <class T>
int Teken(const T& a, const T& b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

// The key of "Set(5)" or "Set('a''b')".
QJsonValue SleutelVan(const QString& verwijzing)
{
    // The key lies between the first "(" and the closing ")" at the very end; a text without them
    // has no key.
    const qsizetype open = verwijzing.indexOf(u'(');
    if (open < 0 || !verwijzing.endsWith(u')'))
        return QJsonValue(QJsonValue::Undefined);
    const QString s = verwijzing.mid(open + 1, verwijzing.size() - open - 2);
    // The outer quotes go and doubled ones are halved, so 'a''b' gives a'b. The size test keeps a
    // single quote from counting as both the opening and the closing one.
    if (s.size() >= 2 && s.startsWith(u'\'') && s.endsWith(u'\''))
        return QString(s.mid(1, s.size() - 2)).replace(QStringLiteral("''"), QStringLiteral("'"));
    bool ok = false;
    const qint64 n = s.toLongLong(&ok);
    // A whole number is returned as a JSON number, which equals the literal 5 in a filter. Any
    // other unquoted key becomes undefined and so compares as null.
    return ok ? QJsonValue(double(n)) : QJsonValue(QJsonValue::Undefined);
}

const QString RefAnnotatie = QStringLiteral("@xdata.ref");

// ---- the expression tree ----

enum class TOp { Eq, Ne, Gt, Ge, Lt, Le };

// Case-sensitive. No result means that the word is not a comparison, which is how Vergelijking
// leaves "and" and "or" to its callers.
std::optional<TOp> VergelijkOp(const QString& w)
{
    if (w == u"eq") return TOp::Eq;
    if (w == u"ne") return TOp::Ne;
    if (w == u"gt") return TOp::Gt;
    if (w == u"ge") return TOp::Ge;
    if (w == u"lt") return TOp::Lt;
    if (w == u"le") return TOp::Le;
    return std::nullopt;
}

} // namespace

// One node of a parsed filter. Soort decides which fields count; a default node is the literal
// null, which Operand relies on. Comparisons, "and", "or" and contains have both L and R, and each
// node owns its children.
struct TNepFilterKnoop {
    enum TSoort { Literaal, Pad, Vergelijk, En, Of, Bevat };
    TSoort Soort = Literaal;
    TWaarde Waarde;   // Literaal
    QStringList Leden; // Pad
    TOp Op = TOp::Eq;  // Vergelijk
    std::unique_ptr<TNepFilterKnoop> L, R;

    // Tells whether the node can stand as a condition. A path passes because the kind of its value
    // is not known until there is an object; TEvaluatie::Waar then insists on a Boolean or null.
    bool IsWaarheid() const
    {
        return Soort == Vergelijk || Soort == En || Soort == Of || Soort == Bevat || Soort == Pad ||
               (Soort == Literaal && Waarde.Soort == TWaarde::Bool);
    }
    // Paths are operands as well as conditions; a comparison is not an operand, so its result
    // cannot be compared again.
    bool IsOperand() const { return Soort == Literaal || Soort == Pad; }
};

namespace {

using TKnoop = std::unique_ptr<TNepFilterKnoop>;

// ---- reading ----

struct TToken {
    enum TSoort { tWoord, tTekst, tGetal, tMoment, tOpen, tSluit, tKomma, tEinde };
    TSoort Soort = tEinde;
    QString Tekst;
    double Getal = 0;
    QDateTime Moment;
    qsizetype Positie = 0;
    // Whether a blank stood right before the token. NeemOperator demands blanks around operators,
    // and Operand tells a function call by the absence of one before "(".
    bool RuimteVoor = false;
};

// ASCII letters and the underscore only, so a name with an accented letter is refused.
bool IsWoordBegin(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_';
}

bool IsWoordTeken(QChar c)
{
    return IsWoordBegin(c) || (c >= u'0' && c <= u'9');
}

// A text, number, date or word must be followed by one of these or by the end. Without that rule
// "5abc" would fall apart into the number 5 and the word abc.
bool IsGrens(const QString& s, qsizetype i)
{
    return i >= s.size() || s.at(i) == u' ' || s.at(i) == u'(' || s.at(i) == u')' || s.at(i) == u',';
}

// A recursive-descent reader: Of calls En, En calls Vergelijking, and that calls Operand, which
// returns to Of inside parentheses. FPlek moves forward through the tokens and is not set back, so
// one reader serves one call of Lees.
class TLezer {
public:
    explicit TLezer(const QString& bron) : FBron(bron)
    {
        Splits();
    }

    TKnoop Lees()
    {
        // The end token is there even for an empty or blank text, so a single token means that
        // there is nothing to read.
        if (FTokens.size() == 1)
            Fout(QStringLiteral("leeg"));
        TKnoop k = Of();
        // Of stops at the first token it cannot use; here the text must be finished. "Id eq 1)"
        // fails on the spare parenthesis.
        if (Huidig().Soort != TToken::tEinde)
            Fout(QStringLiteral("onverwacht \"") + Beschrijf(Huidig()) + QStringLiteral("\""));
        // A lone value such as 5 can be read but is no condition; a lone path such as Actief is
        // accepted.
        if (!k->IsWaarheid())
            Fout(QStringLiteral("geen voorwaarde"));
        return k;
    }

private:
    [[noreturn]] void Fout(const QString& waarom) const { Weiger(QStringLiteral("$filter"), FBron, waarom); }

    static QString Beschrijf(const TToken& t)
    {
        switch (t.Soort) {
        case TToken::tOpen: return QStringLiteral("(");
        case TToken::tSluit: return QStringLiteral(")");
        case TToken::tKomma: return QStringLiteral(",");
        case TToken::tEinde: return QStringLiteral("einde");
        default: return t.Tekst;
        }
    }

    // Cuts the whole text into tokens before any parsing starts. Each branch consumes at least one
    // character or throws, so the loop ends.
    void Splits()
    {
        static const QRegularExpression datum(
            QStringLiteral(R"(\d{4}-\d{2}-\d{2}(?:T\d{2}:\d{2}(?::\d{2}(?:\.\d{1,3})?)?)?)"));
        static const QRegularExpression getal(QStringLiteral(R"(-?\d+(?:\.\d+)?)"));
        const QString& s = FBron;
        qsizetype i = 0;
        bool ruimte = false;
        // Hands the remembered blank to the token that follows it and clears it for the next one.
        auto voegToe = [&](TToken t) {
            t.RuimteVoor = ruimte;
            ruimte = false;
            FTokens.push_back(std::move(t));
        };
        while (i < s.size()) {
            const QChar c = s.at(i);
            TToken t;
            t.Positie = i;
            if (c == u' ') {
                ruimte = true;
                ++i;
                continue;
            }
            if (c == u'(' || c == u')' || c == u',') {
                t.Soort = c == u'(' ? TToken::tOpen : (c == u')' ? TToken::tSluit : TToken::tKomma);
                ++i;
                voegToe(std::move(t));
                continue;
            }
            if (c == u'\'') {
                QString tekst;
                ++i;
                for (;;) {
                    if (i >= s.size())
                        Fout(QStringLiteral("tekst zonder sluitend aanhalingsteken"));
                    if (s.at(i) == u'\'') {
                        // A doubled quote inside a text stands for one quote: 'a''b' is read as
                        // a'b. A single one ends the text.
                        if (i + 1 < s.size() && s.at(i + 1) == u'\'') {
                            tekst += u'\'';
                            i += 2;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    tekst += s.at(i++);
                }
                if (!IsGrens(s, i))
                    Fout(QStringLiteral("onverwacht teken na een tekst"));
                t.Soort = TToken::tTekst;
                t.Tekst = tekst;
                voegToe(std::move(t));
                continue;
            }
            // A minus sign belongs to a number only when a digit follows directly; there is no
            // subtraction in this language.
            if (c.isDigit() || (c == u'-' && i + 1 < s.size() && s.at(i + 1).isDigit())) {
                // The date is tried before the number, since "2026-01-05" also begins like the
                // number 2026. Anchoring at the offset keeps the match from skipping ahead to a
                // later date in the text.
                const auto d = datum.match(s, i, QRegularExpression::NormalMatch,
                                           QRegularExpression::AnchorAtOffsetMatchOption);
                // A date followed by something else, such as a zone letter, falls through to the
                // number branch and is refused there: after 2026 comes "-", which is no boundary.
                if (d.hasMatch() && IsGrens(s, d.capturedEnd())) {
                    const auto m = NaiefMoment(d.captured());
                    // The form is right but the date does not exist, as in 2026-02-30.
                    if (!m)
                        Fout(QStringLiteral("ongeldige datum \"") + d.captured() + u'"');
                    t.Soort = TToken::tMoment;
                    t.Tekst = d.captured();
                    t.Moment = *m;
                    i = d.capturedEnd();
                    voegToe(std::move(t));
                    continue;
                }
                const auto g = getal.match(s, i, QRegularExpression::NormalMatch,
                                           QRegularExpression::AnchorAtOffsetMatchOption);
                if (!g.hasMatch() || !IsGrens(s, g.capturedEnd())) {
                    // Takes everything up to the next boundary, so that the message shows the
                    // whole faulty value.
                    qsizetype eind = i;
                    while (!IsGrens(s, eind))
                        ++eind;
                    Fout(QStringLiteral("onbekende waarde \"") + s.mid(i, eind - i) + u'"');
                }
                t.Soort = TToken::tGetal;
                t.Tekst = g.captured();
                t.Getal = g.captured().toDouble();
                i = g.capturedEnd();
                voegToe(std::move(t));
                continue;
            }
            if (IsWoordBegin(c)) {
                qsizetype eind = i;
                // A path such as Klant/Naam becomes one word token. Each slash must be followed
                // directly by the start of a name, so "Klant/" and "Klant//Naam" are refused.
                for (;;) {
                    while (eind < s.size() && IsWoordTeken(s.at(eind)))
                        ++eind;
                    if (eind < s.size() && s.at(eind) == u'/') {
                        if (eind + 1 >= s.size() || !IsWoordBegin(s.at(eind + 1)))
                            Fout(QStringLiteral("onvolledig pad \"") + s.mid(i, eind + 1 - i) + u'"');
                        ++eind;
                        continue;
                    }
                    break;
                }
                // The end of the text counts as a boundary, so there is a character at eind when
                // this fails.
                if (!IsGrens(s, eind))
                    Fout(QStringLiteral("onbekend teken '") + s.at(eind) + QStringLiteral("' na \"") +
                         s.mid(i, eind - i) + u'"');
                t.Soort = TToken::tWoord;
                t.Tekst = s.mid(i, eind - i);
                i = eind;
                voegToe(std::move(t));
                continue;
            }
            Fout(QStringLiteral("onbekend teken '") + c + u'\'');
        }
        // The closing token has the default kind, tEinde. Huidig and Volgend rely on it: there is
        // a token to look at even after the last real one.
        TToken einde;
        einde.Positie = s.size();
        voegToe(std::move(einde));
    }

    const TToken& Huidig() const { return FTokens[FPlek]; }
    // Looking ahead from the end token gives the end token again instead of running past the list.
    const TToken& Volgend() const { return FTokens[std::min(FPlek + 1, FTokens.size() - 1)]; }

    bool IsWoord(const TToken& t, QStringView w) const { return t.Soort == TToken::tWoord && t.Tekst == w; }

    // A binary operator stands between blanks.
    void NeemOperator()
    {
        // Refuses "(A eq 1)and (B eq 2)" as well as "A eq 1 and(B eq 2)". The end token carries
        // the flag too, so a trailing operator followed by a blank passes here and fails in
        // Operand.
        if (!Huidig().RuimteVoor || !Volgend().RuimteVoor)
            Fout(QStringLiteral("\"") + Huidig().Tekst + QStringLiteral("\" zonder spatie ervoor en erna"));
        ++FPlek;
    }

    // Applied to both sides of "and" and "or": "5 and Actief" is refused, because 5 is not a
    // condition.
    void MoetWaarheid(const TNepFilterKnoop& k, const QString& bij) const
    {
        if (!k.IsWaarheid())
            Fout(QStringLiteral("\"") + bij + QStringLiteral("\" verbindt geen voorwaarden"));
    }

    // "or" binds loosest, because both its sides are read by En: "a or b and c" means a or (b and
    // c). A chain groups to the left, and TEvaluatie tests it in that order.
    TKnoop Of()
    {
        TKnoop l = En();
        while (IsWoord(Huidig(), u"or")) {
            NeemOperator();
            TKnoop r = En();
            MoetWaarheid(*l, QStringLiteral("or"));
            MoetWaarheid(*r, QStringLiteral("or"));
            l = Paar(TNepFilterKnoop::Of, std::move(l), std::move(r));
        }
        return l;
    }

    // The same pattern one level tighter: the sides are comparisons, bare operands or groups in
    // parentheses.
    TKnoop En()
    {
        TKnoop l = Vergelijking();
        while (IsWoord(Huidig(), u"and")) {
            NeemOperator();
            TKnoop r = Vergelijking();
            MoetWaarheid(*l, QStringLiteral("and"));
            MoetWaarheid(*r, QStringLiteral("and"));
            l = Paar(TNepFilterKnoop::En, std::move(l), std::move(r));
        }
        return l;
    }

    // Joins two subtrees and takes ownership of both; for a comparison the caller sets Op
    // afterwards.
    static TKnoop Paar(TNepFilterKnoop::TSoort soort, TKnoop l, TKnoop r)
    {
        auto k = std::make_unique<TNepFilterKnoop>();
        k->Soort = soort;
        k->L = std::move(l);
        k->R = std::move(r);
        return k;
    }

    TKnoop Vergelijking()
    {
        TKnoop l = Operand();
        // Without a comparison word the operand is returned as it is. That lets a bare Boolean
        // member, a group in parentheses or a contains() through to "and" and "or".
        if (Huidig().Soort != TToken::tWoord)
            return l;
        const auto op = VergelijkOp(Huidig().Tekst);
        if (!op)
            return l;
        const QString opTekst = Huidig().Tekst;
        NeemOperator();
        TKnoop r = Operand();
        // Refuses "(A eq 1) eq true". Parentheses around a mere member or value do no harm, as
        // Operand returns the inner node itself.
        if (!l->IsOperand() || !r->IsOperand())
            Fout(QStringLiteral("\"") + opTekst + QStringLiteral("\" vergelijkt alleen leden en waarden"));
        // "1 lt Id lt 5" is refused here with its own message; without this check it would fail in
        // Lees as an unexpected word.
        if (Huidig().Soort == TToken::tWoord && VergelijkOp(Huidig().Tekst))
            Fout(QStringLiteral("vergelijkingen achter elkaar zonder haakjes"));
        const bool ordening = *op != TOp::Eq && *op != TOp::Ne;
        // "eq null" and "ne null" are allowed; an order relative to null, as in "Id gt null", is
        // refused while reading.
        for (const TNepFilterKnoop* k : {l.get(), r.get()})
            if (k->Soort == TNepFilterKnoop::Literaal && ordening && k->Waarde.Soort == TWaarde::Null)
                Fout(QStringLiteral("\"") + opTekst + QStringLiteral(" null\" heeft geen betekenis"));
        // Two literals of different kinds can be refused without an object, for instance 5 eq 'a'.
        // With a path on either side the kind is checked per object, in TEvaluatie::Vergelijk.
        if (l->Soort == TNepFilterKnoop::Literaal && r->Soort == TNepFilterKnoop::Literaal &&
            l->Waarde.Soort != r->Waarde.Soort && l->Waarde.Soort != TWaarde::Null &&
            r->Waarde.Soort != TWaarde::Null)
            Fout(SoortNaam(l->Waarde.Soort) + QStringLiteral(" vergeleken met ") + SoortNaam(r->Waarde.Soort));
        auto k = Paar(TNepFilterKnoop::Vergelijk, std::move(l), std::move(r));
        k->Op = *op;
        return k;
    }

    // Reads one value, path, function call or group in parentheses and leaves FPlek on the token
    // after it.
    TKnoop Operand()
    {
        const TToken t = Huidig();
        auto k = std::make_unique<TNepFilterKnoop>();
        switch (t.Soort) {
        case TToken::tOpen: {
            // Limits the recursion: 32 open levels are accepted, the 33rd is refused. Closing a
            // level lowers the count, so groups next to each other do not add up. Functie uses the
            // same counter.
            if (++FDiepte > 32)
                Fout(QStringLiteral("te diep genest"));
            ++FPlek;
            TKnoop binnen = Of();
            if (Huidig().Soort != TToken::tSluit)
                Fout(QStringLiteral("\")\" ontbreekt"));
            ++FPlek;
            --FDiepte;
            // The group gets no node of its own; the shape of the tree already holds the grouping.
            return binnen;
        }
        case TToken::tTekst:
            k->Waarde.Soort = TWaarde::Tekst;
            k->Waarde.T = t.Tekst;
            ++FPlek;
            return k;
        case TToken::tGetal:
            k->Waarde.Soort = TWaarde::Getal;
            k->Waarde.G = t.Getal;
            ++FPlek;
            return k;
        case TToken::tMoment:
            k->Waarde.Soort = TWaarde::Moment;
            k->Waarde.M = t.Moment;
            ++FPlek;
            return k;
        case TToken::tWoord:
            break;
        default:
            Fout(QStringLiteral("waarde verwacht bij \"") + Beschrijf(t) + u'"');
        }
        // A name directly against "(" is a call. With a blank between them the word is read as an
        // operand, and the parenthesis that follows is then refused.
        if (Volgend().Soort == TToken::tOpen && !Volgend().RuimteVoor)
            return Functie();
        if (t.Tekst == u"true" || t.Tekst == u"false") {
            k->Waarde.Soort = TWaarde::Bool;
            k->Waarde.B = t.Tekst == u"true";
            ++FPlek;
            return k;
        }
        // The new node is already the literal null, so there is nothing to fill in.
        if (t.Tekst == u"null") {
            ++FPlek;
            return k;
        }
        // Operator words cannot be member names. Without this list "not Actief" would take "not"
        // for a path and report the next word instead.
        static const QStringList operatoren = {QStringLiteral("eq"),  QStringLiteral("ne"),  QStringLiteral("gt"),  QStringLiteral("ge"),  QStringLiteral("lt"), QStringLiteral("le"),
                                               QStringLiteral("and"), QStringLiteral("or"),  QStringLiteral("not"), QStringLiteral("add"), QStringLiteral("sub"), QStringLiteral("mul"),
                                               QStringLiteral("div"), QStringLiteral("mod"), QStringLiteral("in"),  QStringLiteral("has")};
        if (operatoren.contains(t.Tekst))
            Fout(QStringLiteral("\"") + t.Tekst + QStringLiteral("\" wordt hier niet ondersteund"));
        k->Soort = TNepFilterKnoop::Pad;
        k->Leden = t.Tekst.split(u'/');
        ++FPlek;
        return k;
    }

    TKnoop Functie()
    {
        const QString naam = Huidig().Tekst;
        if (naam != u"contains")
            Fout(QStringLiteral("onbekende functie \"") + naam + u'"');
        // The caller has already seen that "(" comes directly after the name, so skipping two
        // tokens is right.
        FPlek += 2; // name and "("
        if (++FDiepte > 32)
            Fout(QStringLiteral("te diep genest"));
        // Arguments are read as full expressions, and the loop below then allows just paths and
        // text literals. So contains(A eq 1,'x') is read to its end and refused after that.
        TKnoop a = Of();
        if (Huidig().Soort != TToken::tKomma)
            Fout(QStringLiteral("contains heeft twee argumenten"));
        ++FPlek;
        TKnoop b = Of();
        if (Huidig().Soort != TToken::tSluit)
            Fout(QStringLiteral("contains heeft twee argumenten"));
        ++FPlek;
        --FDiepte;
        for (const TNepFilterKnoop* k : {a.get(), b.get()})
            if (!(k->Soort == TNepFilterKnoop::Pad ||
                  (k->Soort == TNepFilterKnoop::Literaal && k->Waarde.Soort == TWaarde::Tekst)))
                Fout(QStringLiteral("contains zoekt alleen in tekst"));
        // L is the text searched and R the text looked for: contains(Naam,'an') matches "Jan".
        auto k = Paar(TNepFilterKnoop::Bevat, std::move(a), std::move(b));
        return k;
    }

    // A reference: the text given to the constructor must outlive the reader. TNepFilter uses the
    // reader as a temporary within one statement.
    const QString& FBron;
    std::vector<TToken> FTokens;
    size_t FPlek = 0;
    int FDiepte = 0;
};

// ---- evaluating ----

struct TEvaluatie {
    // References to the object, the look-up and the source text (for messages), all of which must
    // outlive the evaluation. TNepFilter::Past makes a temporary for each object.
    const QJsonObject& O;
    const TNepZoeker& Zoek;
    const QString& Bron;

    [[noreturn]] void Fout(const QString& waarom) const { Weiger(QStringLiteral("$filter"), Bron, waarom); }

    // What is not a literal is looked up as a path. That holds because the reader allows no other
    // nodes below a comparison or contains.
    TWaarde Waarde(const TNepFilterKnoop& k) const
    {
        if (k.Soort == TNepFilterKnoop::Literaal)
            return k.Waarde;
        return VanJson(NepPadWaarde(O, k.Leden, Zoek));
    }

    bool Waar(const TNepFilterKnoop& k) const
    {
        switch (k.Soort) {
        case TNepFilterKnoop::En:
            // The right side is skipped when the left is false, so a mismatch of kinds there goes
            // unreported for that object. "or" skips it likewise when the left is true.
            return Waar(*k.L) && Waar(*k.R);
        case TNepFilterKnoop::Of:
            return Waar(*k.L) || Waar(*k.R);
        case TNepFilterKnoop::Vergelijk:
            return Vergelijk(k);
        case TNepFilterKnoop::Bevat: {
            const TWaarde a = Waarde(*k.L);
            const TWaarde b = Waarde(*k.R);
            // A missing member contains nothing and is not an error; other kinds than text are.
            if (a.Soort == TWaarde::Null || b.Soort == TWaarde::Null)
                return false;
            if (a.Soort != TWaarde::Tekst || b.Soort != TWaarde::Tekst)
                Fout(QStringLiteral("contains in een ") + SoortNaam(a.Soort != TWaarde::Tekst ? a.Soort : b.Soort));
            return a.T.contains(b.T, Qt::CaseSensitive);
        }
        // A bare path or a literal true or false. A missing or null member counts as false, while
        // a number or text is an error.
        default: {
            const TWaarde w = Waarde(k);
            if (w.Soort == TWaarde::Null)
                return false;
            if (w.Soort != TWaarde::Bool)
                Fout(QStringLiteral("\"") + k.Leden.join(u'/') + QStringLiteral("\" is geen Boolean"));
            return w.B;
        }
        }
    }

    // Both as moments when one of them is a date literal.
    void AlsMoment(TWaarde& w, const TWaarde& ander, const TNepFilterKnoop& k) const
    {
        // Acts only when the other side is a date literal; VanJson yields no moments. Two members
        // that both hold dates are therefore compared as text.
        if (ander.Soort != TWaarde::Moment || w.Soort == TWaarde::Moment)
            return;
        const QString pad = k.Soort == TNepFilterKnoop::Pad ? k.Leden.join(u'/') : QString();
        if (w.Soort != TWaarde::Tekst)
            Fout(QStringLiteral("\"") + pad + QStringLiteral("\" is een ") + SoortNaam(w.Soort) +
                 QStringLiteral(", geen datum"));
        // Lets "Datum ge 2026-01-05" match a stored "2026-01-05T09:30": the literal is midnight
        // and the member lies after it. A text that is no date is refused instead of being counted
        // as unequal.
        const auto m = OpgeslagenMoment(w.T);
        if (!m)
            Fout(QStringLiteral("\"") + pad + QStringLiteral("\" = \"") + w.T + QStringLiteral("\" is geen datum"));
        w.Soort = TWaarde::Moment;
        w.M = *m;
    }

    bool Vergelijk(const TNepFilterKnoop& k) const
    {
        TWaarde a = Waarde(*k.L);
        TWaarde b = Waarde(*k.R);
        // Null is handled before any conversion or check of kinds. An object without Id passes "Id
        // ne 5" and fails "Id eq 5"; with gt, ge, lt and le the result is false, even for null on
        // both sides.
        if (a.Soort == TWaarde::Null || b.Soort == TWaarde::Null) {
            const bool beide = a.Soort == b.Soort;
            if (k.Op == TOp::Eq)
                return beide;
            if (k.Op == TOp::Ne)
                return !beide;
            return false;
        }
        // Each side is converted against the other; at most one of the two calls changes anything.
        AlsMoment(a, b, *k.L);
        AlsMoment(b, a, *k.R);
        // Objects and lists can be compared with null alone, which was settled above, so even two
        // objects are refused here.
        if (a.Soort == TWaarde::Object || b.Soort == TWaarde::Object || a.Soort != b.Soort) {
            auto beschrijf = [](const TNepFilterKnoop& n, const TWaarde& w) {
                return n.Soort == TNepFilterKnoop::Pad ? u'"' + n.Leden.join(u'/') + QStringLiteral("\" (") +
                                                             SoortNaam(w.Soort) + u')'
                                                       : SoortNaam(w.Soort);
            };
            Fout(beschrijf(*k.L, a) + QStringLiteral(" vergeleken met ") + beschrijf(*k.R, b));
        }
        int c = 0;
        switch (a.Soort) {
        case TWaarde::Bool: c = Teken(a.B, b.B); break;
        case TWaarde::Getal: c = Teken(a.G, b.G); break;
        // QString::compare promises just the sign of its result, so Teken brings it down to -1, 0
        // or 1. The order is by character code: "B" comes before "a".
        case TWaarde::Tekst: c = Teken(QString::compare(a.T, b.T, Qt::CaseSensitive), 0); break;
        case TWaarde::Moment: c = Teken(a.M, b.M); break;
        default: break;
        }
        switch (k.Op) {
        case TOp::Eq: return c == 0;
        case TOp::Ne: return c != 0;
        case TOp::Gt: return c > 0;
        case TOp::Ge: return c >= 0;
        case TOp::Lt: return c < 0;
        case TOp::Le: return c <= 0;
        }
        return false;
    }
};

// Names joined by single slashes, such as Klant/Naam; an empty part or one that starts with a
// digit does not match.
const QRegularExpression& PadVorm()
{
    static const QRegularExpression v(QStringLiteral(R"(^[A-Za-z_][A-Za-z0-9_]*(?:/[A-Za-z_][A-Za-z0-9_]*)*$)"));
    return v;
}

// Order of two member values: null first, numbers as numbers, texts that
// are both dates as dates, other texts case-sensitively.
int SorteerVergelijk(const QJsonValue& a, const QJsonValue& b, const QString& bron, const QString& pad)
{
    const bool aNull = a.isNull() || a.isUndefined();
    const bool bNull = b.isNull() || b.isUndefined();
    // Two nulls are equal, which leaves the decision to the next sort key.
    if (aNull || bNull)
        return aNull == bNull ? 0 : (aNull ? -1 : 1);
    if (a.isDouble() && b.isDouble())
        return Teken(a.toDouble(), b.toDouble());
    if (a.isBool() && b.isBool())
        return Teken(a.toBool(), b.toBool());
    if (a.isString() && b.isString()) {
        const auto ma = OpgeslagenMoment(a.toString());
        const auto mb = OpgeslagenMoment(b.toString());
        // "2026-01-05" and "2026-01-05T00:00" are equal here, though their texts differ. When one
        // of the two is no date, both are compared as text.
        if (ma && mb)
            return Teken(*ma, *mb);
        return Teken(QString::compare(a.toString(), b.toString(), Qt::CaseSensitive), 0);
    }
    // Reached for values of different kinds and for objects or lists. Weiger does not return, so
    // no result is needed after it.
    Weiger(QStringLiteral("$orderby"), bron,
           QStringLiteral("\"") + pad + QStringLiteral("\" is niet te ordenen (") + SoortNaam(VanJson(a).Soort) +
               QStringLiteral(" en ") + SoortNaam(VanJson(b).Soort) + u')');
}

} // namespace

// Walks from object o along the path, one member per step, through embedded objects and
// references. A member that is not there gives undefined, which the filter and the sort treat as
// null.
QJsonValue NepPadWaarde(const QJsonObject& o, const QStringList& pad, const TNepZoeker& zoek)
{
    QJsonObject huidig = o;
    for (qsizetype i = 0; i < pad.size(); ++i) {
        const QString& lid = pad.at(i);
        const bool laatste = i + 1 == pad.size();
        const auto w = huidig.constFind(lid);
        // A plain value, null or list must be the end of the path. A null halfway makes the rest
        // missing: Klant/Naam with Klant null is undefined.
        if (w != huidig.constEnd() && !w->isObject()) {
            if (laatste)
                return *w;
            if (w->isNull())
                return QJsonValue(QJsonValue::Undefined);
            // A list needs any() or all(), a plain value has no members.
            throw ENepQueryFout(QStringLiteral("\"") + pad.join(u'/') + QStringLiteral("\": \"") + lid +
                                (w->isArray() ? QStringLiteral("\" is een lijst") : QStringLiteral("\" heeft geen leden")));
        }
        if (w != huidig.constEnd()) {
            if (laatste)
                return *w;
            // An embedded object is entered directly; its reference field, if there is one, is not
            // looked at.
            huidig = w->toObject();
            continue;
        }
        // The member itself is absent, so the reference beside it is tried. Without a text there,
        // the member counts as missing.
        const auto ref = huidig.constFind(lid + RefAnnotatie);
        if (ref == huidig.constEnd() || !ref->isString())
            return QJsonValue(QJsonValue::Undefined);
        const QString verwijzing = ref->toString();
        // The path ends on the reference: returning an object makes "Klant ne null" true without a
        // look-up, while comparing it with a value is refused.
        if (laatste)
            return QJsonObject{{RefAnnotatie, verwijzing}};
        // The key of a reference needs no lookup: "Klant/Id" of "Klant(5)".
        if (i + 2 == pad.size() && pad.at(i + 1) == u"Id")
            return SleutelVan(verwijzing);
        // Without a look-up function, or when it finds no object, the rest of the path is
        // undefined and so compares as null.
        const std::optional<QJsonObject> doel = zoek ? zoek(verwijzing) : std::nullopt;
        if (!doel)
            return QJsonValue(QJsonValue::Undefined);
        huidig = *doel;
    }
    // Reached only for an empty path; for other paths the last step returns inside the loop.
    return QJsonValue(QJsonValue::Undefined);
}

// ---- TNepFilter ----

TNepFilter::TNepFilter(const QString& tekst) : FBron(tekst)
{
    // The whole text is parsed here, so a faulty filter throws before there is an object to test,
    // and Past can count on a root that is a condition.
    FWortel = TLezer(tekst).Lees();
}

// Defaulted here because TNepFilterKnoop is complete at this point, which destroying a tree
// requires.
TNepFilter::~TNepFilter() = default;
TNepFilter::TNepFilter(TNepFilter&&) noexcept = default;
TNepFilter& TNepFilter::operator=(TNepFilter&&) noexcept = default;

bool TNepFilter::Past(const QJsonObject& o, const TNepZoeker& zoek) const
{
    return TEvaluatie{o, zoek, FBron}.Waar(*FWortel);
}

// ---- TNepSortering ----

TNepSortering::TNepSortering(const QString& tekst) : FBron(tekst)
{
    if (tekst.isEmpty())
        Weiger(QStringLiteral("$orderby"), tekst, QStringLiteral("leeg"));
    for (const QString& deel : tekst.split(u',')) {
        // Extra blanks between name and direction are ignored, but a blank at the start of a part
        // is refused: "Naam,Id desc" is accepted, "Naam, Id desc" is not.
        const QStringList woorden = deel.split(u' ', Qt::SkipEmptyParts);
        if (woorden.isEmpty() || woorden.size() > 2 || deel.startsWith(u' '))
            Weiger(QStringLiteral("$orderby"), tekst, QStringLiteral("onleesbaar deel \"") + deel + u'"');
        if (!PadVorm().match(woorden.at(0)).hasMatch())
            Weiger(QStringLiteral("$orderby"), tekst, QStringLiteral("geen lid \"") + woorden.at(0) + u'"');
        TSleutel s;
        s.Pad = woorden.at(0).split(u'/');
        // Ascending is the default, so "asc" is accepted and changes nothing.
        if (woorden.size() == 2) {
            if (woorden.at(1) == u"desc")
                s.Aflopend = true;
            else if (woorden.at(1) != u"asc")
                Weiger(QStringLiteral("$orderby"), tekst, QStringLiteral("onbekende richting \"") + woorden.at(1) + u'"');
        }
        // The order in the text is the order of importance: a later key decides only when the
        // earlier ones are equal.
        FSleutels.push_back(std::move(s));
    }
}

// Reorders the indexes in volgorde and leaves lijst itself alone. The indexes must lie within
// lijst.
void TNepSortering::Sorteer(std::vector<size_t>& volgorde, const std::vector<QJsonObject>& lijst,
                            const TNepZoeker& zoek) const
{
    // The members once per object, then a stable sort on them.
    std::vector<std::vector<QJsonValue>> sleutels(lijst.size());
    // The rows of sleutels go by index in lijst, not by position in volgorde. Rows of objects that
    // were filtered out stay empty, and no references are looked up for them.
    for (size_t i : volgorde)
        for (const TSleutel& s : FSleutels)
            sleutels[i].push_back(NepPadWaarde(lijst[i], s.Pad, zoek));
    // Stable, so objects with equal keys keep the order they came in.
    std::stable_sort(volgorde.begin(), volgorde.end(), [&](size_t a, size_t b) {
        for (size_t k = 0; k < FSleutels.size(); ++k) {
            int c = SorteerVergelijk(sleutels[a][k], sleutels[b][k], FBron, FSleutels[k].Pad.join(u'/'));
            // Turning the sign round also moves the nulls: first when ascending, last when
            // descending.
            if (FSleutels[k].Aflopend)
                c = -c;
            if (c != 0)
                return c < 0;
        }
        return false;
    });
}

// ---- TNepLijstVraag ----

TNepLijstVraag::TNepLijstVraag(const std::vector<std::pair<QString, QString>>& query, bool lijst)
{
    // A list accepts these five options, a single entity just $expand. Any other name is refused
    // instead of being ignored, so a misspelt option shows up.
    static const QStringList lijstOpties = {QStringLiteral("$filter"), QStringLiteral("$orderby"), QStringLiteral("$top"), QStringLiteral("$skip"), QStringLiteral("$expand")};
    QStringList gezien;
    for (const auto& [naam, waarde] : query) {
        if (!(lijst ? lijstOpties.contains(naam) : naam == u"$expand"))
            Weiger(naam, waarde,
                   lijst ? QStringLiteral("onbekende optie") : QStringLiteral("niet bij één entiteit"));
        if (gezien.contains(naam))
            Weiger(naam, waarde, QStringLiteral("twee keer gegeven"));
        gezien.append(naam);
        if (waarde.isEmpty())
            Weiger(naam, waarde, QStringLiteral("leeg"));
        if (naam == u"$filter") {
            // Parsing happens inside the constructor, so a fault in the filter or the sort key
            // refuses the query before Kies runs.
            FFilter.emplace(waarde);
        } else if (naam == u"$orderby") {
            FSortering.emplace(waarde);
        } else if (naam == u"$top" || naam == u"$skip") {
            // One to nine digits: no sign, and small enough for the conversion to succeed. A $top
            // of 0 is accepted and differs from no $top at all, which is why FTop is optional.
            static const QRegularExpression cijfers(QStringLiteral("^[0-9]{1,9}$"));
            if (!cijfers.match(waarde).hasMatch())
                Weiger(naam, waarde, QStringLiteral("geen aantal"));
            (naam == u"$top" ? FTop.emplace() : FSkip) = waarde.toLongLong();
        } else {
            // Member names without a path: "Klant,Regels" is accepted, "Klant/Adres" and an empty
            // part are not.
            static const QRegularExpression lid(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
            for (const QString& e : waarde.split(u','))
                if (!lid.match(e).hasMatch())
                    Weiger(naam, waarde, QStringLiteral("geen lid \"") + e + u'"');
            FExpand = waarde.split(u',');
        }
    }
}

TNepLijstVraag::~TNepLijstVraag() = default;
TNepLijstVraag::TNepLijstVraag(TNepLijstVraag&&) noexcept = default;

// Returns indexes into lijst, in result order. The steps must stay in this order: filter, sort,
// skip, then top, as the last two count within the sorted matches.
std::vector<size_t> TNepLijstVraag::Kies(const std::vector<QJsonObject>& lijst, const TNepZoeker& zoek) const
{
    std::vector<size_t> uit;
    for (size_t i = 0; i < lijst.size(); ++i)
        if (!FFilter || FFilter->Past(lijst[i], zoek))
            uit.push_back(i);
    if (FSortering)
        FSortering->Sorteer(uit, lijst, zoek);
    // A skip beyond the end leaves an empty result. With five matches, $skip=3 and $top=5, two
    // remain and $top cuts nothing.
    const size_t skip = std::min(size_t(FSkip), uit.size());
    uit.erase(uit.begin(), uit.begin() + qsizetype(skip));
    // Cuts only when there are more than $top. Resizing upwards would add zeros, each of them the
    // index of the first object.
    if (FTop && size_t(*FTop) < uit.size())
        uit.resize(size_t(*FTop));
    return uit;
}
