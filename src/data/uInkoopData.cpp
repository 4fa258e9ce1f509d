/*
 * Turns purchase invoices and their stored documents into plain records for display, and passes
 * booking, payment and document actions on to the purchasing service. Server traffic runs through
 * the TClientSession singleton: entities are read through its Client(), the other work goes
 * through Inkoop(). Lijst and Detail both build on InkoopInfoVan, so an invoice reads the same in
 * either. For reading in a scan, ScanBody and InleesBody only build request text and
 * HerkenningUitJson only parses an answer; none of the three sends anything. No result is kept
 * between calls, so a caller reads again after a change.
 */
#include "uInkoopData.h"
#include "uKlok.h"

#include "uClientSession.h"
#include "uDatum.h"
#include "uEntities.h"
#include "uFout.h"
#include "uJsonSchrijver.h"
#include "uServiceInterfacesInkoop.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <cmath>

namespace {

const QString CrLf = QStringLiteral("\r\n");

// Shared by ScanBody and VoegBijlageToe, so both refuse with the same words. The size in the text
// is fixed while the test uses InkoopMaxBestand, so the two must change together.
[[noreturn]] void TeGroot()
{
    throw EKvlFout(QStringLiteral("Het bestand is groter dan 15 MB."));
}

// A JSON number as money: its shortest decimal text rounded to four
// decimals on the digits, halves to even, so no binary product is rounded.
Currency GeldUitGetal(double waarde)
{
    // NaN and infinity have no digits to read, so they end here with a default amount.
    if (!std::isfinite(waarde))
        return {};
    // Format 'f' never yields an exponent, so the loops below meet only a sign, digits and one
    // point.
    const QString t = QString::number(waarde, 'f', QLocale::FloatingPointShortest);
    int i = 0;
    const bool negatief = t.startsWith(u'-');
    if (negatief)
        ++i;
    quint64 heel = 0;
    // The largest whole part whose count of units still fits in 64 signed bits. Testing after each
    // digit also keeps the next multiplication by ten far inside quint64; a larger number is
    // clamped to the end of the range on its own side of zero.
    constexpr quint64 Grens = quint64(INT64_MAX) / Currency::Schaal;
    for (; i < t.size() && t.at(i).isDigit(); ++i) {
        heel = heel * 10 + quint64(t.at(i).unicode() - u'0');
        if (heel > Grens)
            return Currency::VanEenheden(negatief ? INT64_MIN : INT64_MAX);
    }
    quint64 fractie = 0;
    int decimalen = 0;
    // Kept apart from fractie because the rounding below needs to know whether the rest is under,
    // exactly at or over half a unit.
    int volgend = 0;       // the fifth decimal
    bool meerNa = false;   // anything non-zero after the fifth
    if (i < t.size() && t.at(i) == u'.') {
        for (++i; i < t.size(); ++i) {
            const int d = t.at(i).unicode() - u'0';
            if (decimalen < 4) {
                fractie = fractie * 10 + quint64(d);
                ++decimalen;
            } else if (decimalen == 4) {
                volgend = d;
                ++decimalen;
            } else if (d != 0) {
                meerNa = true;
            }
        }
    }
    // Pads short fractions to four digits: 12.5 has fractie 5, which becomes 5000 and gives 125000
    // units. This matches a Currency::Schaal of 10000.
    for (; decimalen < 4; ++decimalen)
        fractie *= 10;
    quint64 eenheden = heel * quint64(Currency::Schaal) + fractie;
    // Exactly half goes to the even unit: 12.34565 stays at 123456 units, while 12.34575 goes from
    // 123457 to 123458. A non-zero digit after the fifth makes it more than half, so 12.345651
    // rounds up to 123457.
    if (volgend > 5 || (volgend == 5 && (meerNa || eenheden % 2 != 0)))
        ++eenheden;
    // The fraction and the rounding can still push a whole part equal to Grens over the limit. The
    // sum is unsigned, so it is tested before the cast and the negation.
    if (eenheden > quint64(INT64_MAX))
        return Currency::VanEenheden(negatief ? INT64_MIN : INT64_MAX);
    return Currency::VanEenheden(negatief ? -qint64(eenheden) : qint64(eenheden));
}

// A missing field, null or a number sent as text gives 0, which THerkenningInfo::Tekst treats as
// no invoice.
int LeesGeheel(const QJsonObject& o, QStringView naam)
{
    const QJsonValue w = o.value(naam);
    return w.isDouble() ? int(w.toInteger()) : 0;
}

QString LeesTekst(const QJsonObject& o, QStringView naam)
{
    const QJsonValue w = o.value(naam);
    return w.isString() ? w.toString() : QString();
}

// Only a real JSON true counts; 1 or "true" gives false.
bool LeesBool(const QJsonObject& o, QStringView naam)
{
    const QJsonValue w = o.value(naam);
    return w.isBool() && w.toBool();
}

// Copies the descriptive fields only. The bytes are fetched separately, by BijlageInhoud.
TInkoopBijlage BijlageVan(const TInkoopDocumentInfo& d)
{
    TInkoopBijlage b;
    b.Id = d.Id;
    b.InkoopFactuurId = d.InkoopFactuurId;
    b.Soort = d.Soort;
    b.Bestandsnaam = d.Bestandsnaam;
    b.MimeType = d.MimeType;
    b.Omschrijving = d.Omschrijving;
    b.Grootte = d.Grootte;
    b.Ontvangen = d.Ontvangen;
    b.MogelijkDubbel = d.MogelijkDubbel;
    return b;
}

} // namespace

// Written without a thousands separator, and InkoopFilterPast relies on that when it searches for
// typed digits in this text.
QString InkoopBedragTekst(Currency bedrag)
{
    const Currency::TCenten c = bedrag.Centen();
    return (c.Negatief ? QStringLiteral("-") : QString()) + Currency::CentenTekst(c.Aantal, u",");
}

// Centen() gives sign and size apart, so the minus can stand before the euro sign: "-€ 5,00".
QString InkoopEuroTekst(Currency bedrag)
{
    const Currency::TCenten c = bedrag.Centen();
    return (c.Negatief ? QStringLiteral("-") : QString()) + QStringLiteral("\u20AC ") +
           Currency::CentenTekst(c.Aantal, u",", u".");
}

// Only a booked invoice can be overdue, and the due date itself is still in time: due on the 10th,
// it is overdue from the 11th. The date check is needed because an invalid QDate sorts before
// every real one and would make an invoice without due date overdue.
bool TInkoopInfo::Vervallen(const QDate& vandaag) const
{
    return Stand == TInkoopStand::isGeboekt && kvl::IsEchteDatum(Vervaldatum) && vandaag > Vervaldatum;
}

// Optional lines appear only when their value was read; the supplier and total lines are always
// there. The "nieuwe leverancier" mark is left out when no name was read, since it would then
// follow "(leverancier onbekend)".
QString THerkenningInfo::Tekst() const
{
    QStringList regels;
    QString eerste = Leverancier.isEmpty() ? QStringLiteral("(leverancier onbekend)") : Leverancier;
    if (NieuweLeverancier && !Leverancier.isEmpty())
        eerste += QStringLiteral(" (nieuwe leverancier)");
    regels << eerste;
    if (!Factuurnummer.isEmpty())
        regels << QStringLiteral("Nummer: ") + Factuurnummer;
    if (kvl::IsEchteDatum(Factuurdatum))
        regels << QStringLiteral("Datum: ") + Factuurdatum.toString(QStringLiteral("dd-MM-yyyy"));
    regels << QStringLiteral("Totaal: ") + InkoopEuroTekst(Totaal);
    if (InkoopFactuurId > 0)
        regels << QStringLiteral("Concept gemaakt met %1 regel(s).").arg(AantalRegels);
    if (DubbelVanFactuurId > 0)
        regels << QStringLiteral("Deze factuur lijkt al te bestaan.");
    // The empty entry becomes a blank line between the summary and the warnings.
    if (!Waarschuwingen.isEmpty())
        regels << QString() << Waarschuwingen;
    return regels.join(CrLf);
}

QString TInkoopData::BytesAlsBase64(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toBase64());
}

// The comparison is exact and case-sensitive; any other type, an empty one included, counts as
// "foto".
QString TInkoopData::ScanSoort(const QString& mimeType)
{
    return mimeType == u"application/pdf" ? QStringLiteral("pdf") : QStringLiteral("foto");
}

TInkoopStand TInkoopData::InkoopStandVan(TInkoopStatus status)
{
    // Without a default case, a status value this client does not know drops out of the switch to
    // isOnbekend. Such an invoice can then appear in the list of this year, but not among concepts
    // or invoices to pay.
    switch (status) {
    case TInkoopStatus::ikGeboekt: return TInkoopStand::isGeboekt;
    case TInkoopStatus::ikBetaald: return TInkoopStand::isBetaald;
    case TInkoopStatus::ikConcept: return TInkoopStand::isConcept;
    }
    // Never a concept: that would make it editable.
    return TInkoopStand::isOnbekend;
}

QString TInkoopData::InkoopBetaalwijzeTekst(TInkoopBetaalwijze wijze)
{
    switch (wijze) {
    case TInkoopBetaalwijze::biOverschrijving: return QStringLiteral("Overschrijving");
    case TInkoopBetaalwijze::biIncasso: return QStringLiteral("Incasso");
    case TInkoopBetaalwijze::biPin: return QStringLiteral("Pin");
    case TInkoopBetaalwijze::biContant: return QStringLiteral("Contant");
    case TInkoopBetaalwijze::biCreditcard: return QStringLiteral("Creditcard");
    default: return QString();
    }
}

QString TInkoopData::InkoopBronTekst(TInkoopBron bron)
{
    switch (bron) {
    case TInkoopBron::ibPdf: return QStringLiteral("PDF");
    case TInkoopBron::ibFoto: return QStringLiteral("Foto");
    case TInkoopBron::ibBon: return QStringLiteral("Bon");
    case TInkoopBron::ibEmail: return QStringLiteral("E-mail");
    case TInkoopBron::ibVasteLast: return QStringLiteral("Vaste last");
    // Covers manual entry as well as any source value not listed above.
    default: return QStringLiteral("Handmatig");
    }
}

TInkoopInfo TInkoopData::InkoopInfoVan(const TInkoopFactuur& f)
{
    TInkoopInfo i;
    i.Id = f.Id;
    i.Leverancier = f.LeverancierNaam;
    // The name stored on the invoice goes first; the linked supplier only fills in when that is
    // empty and the link is loaded, which is why Lijst asks for $expand=Leverancier.
    if (i.Leverancier.isEmpty() && f.Leverancier.Heeft())
        i.Leverancier = f.Leverancier.Waarde().Naam;
    i.Factuurnummer = f.Factuurnummer.value_or(QString());
    i.Omschrijving = f.Omschrijving.value_or(QString());
    i.Factuurdatum = f.Factuurdatum;
    // Without a value the date in the record stays as it was constructed, and Vervallen checks for
    // a real date before using it.
    if (f.Vervaldatum)
        i.Vervaldatum = *f.Vervaldatum;
    if (f.BetaaldOp)
        i.BetaaldOp = *f.BetaaldOp;
    i.Excl = f.TotaalExclBtw;
    i.Btw = f.TotaalBtw;
    i.Totaal = f.TotaalInclBtw;
    i.Stand = InkoopStandVan(f.Status);
    i.Betaalwijze = InkoopBetaalwijzeTekst(f.Betaalwijze);
    i.Bron = InkoopBronTekst(f.Bron);
    return i;
}

bool TInkoopData::InkoopInPeriode(const TInkoopInfo& info, TInkoopPeriode periode, const QDate& vandaag)
{
    switch (periode) {
    case TInkoopPeriode::ipConcept: return info.Stand == TInkoopStand::isConcept;
    case TInkoopPeriode::ipTeBetalen: return info.Stand == TInkoopStand::isGeboekt;
    // There is only a lower bound: with today on 15 June 2025, everything dated from 1 January
    // 2025 passes, later dates included.
    case TInkoopPeriode::ipDitJaar: return kvl::IsEchteDatum(info.Factuurdatum) && info.Factuurdatum >= QDate(vandaag.year(), 1, 1);
    }
    return false;
}

bool TInkoopData::InkoopFilterPast(const TInkoopInfo& info, const QString& filter)
{
    const QString f = filter.trimmed().toLower();
    if (f.isEmpty())
        return true;
    if (info.Leverancier.toLower().contains(f) || info.Factuurnummer.toLower().contains(f) ||
        info.Omschrijving.toLower().contains(f))
        return true;
    // Brings a typed amount into the form of InkoopBedragTekst: "€ 12.5" becomes "12,5", which
    // finds 12,50 and also 112,50, because any part of the text may match.
    QString bedrag = f;
    bedrag.replace(u'.', u',');
    bedrag.remove(QChar(0x20AC));
    bedrag = bedrag.trimmed();
    return InkoopBedragTekst(info.Totaal).contains(bedrag);
}

std::vector<TInkoopInfo> TInkoopData::Lijst(TInkoopPeriode periode)
{
    // Concepts and invoices to pay have no lower date: an unpaid invoice
    // must not drop out of the list by its age.
    QString query;
    if (periode == TInkoopPeriode::ipDitJaar)
        query = QStringLiteral("$filter=Factuurdatum ge ") +
                QDate(Klok::Vandaag().year(), 1, 1).toString(QStringLiteral("yyyy-MM-dd")) + u'&';
    query += QStringLiteral("$orderby=Factuurdatum desc,Id desc&$expand=Leverancier&$top=2000");
    const std::vector<TInkoopFactuur> facturen = TClientSession::Instance().Client().List<TInkoopFactuur>(query);
    std::vector<TInkoopInfo> uit;
    for (const TInkoopFactuur& f : facturen) {
        TInkoopInfo i = InkoopInfoVan(f);
        // The query carries no status condition, so concepts and invoices to pay are picked out
        // here. The server's order, newest first with Id deciding within a day, is kept.
        if (InkoopInPeriode(i, periode))
            uit.push_back(std::move(i));
    }
    return uit;
}

TInkoopDetail TInkoopData::Detail(int id)
{
    TClientSession& sessie = TClientSession::Instance();
    const std::optional<TInkoopFactuur> f = sessie.Client().Get<TInkoopFactuur>(id);
    if (!f)
        throw EKvlFout(QStringLiteral("Deze inkoopfactuur bestaat niet meer."));
    TInkoopDetail d;
    d.Info = InkoopInfoVan(*f);
    d.Notitie = f->Notitie.value_or(QString());
    d.GeboektDoor = f->GeboektDoor.value_or(QString());
    // The expand brings cost type and product along with each line; a line without one leaves that
    // name empty.
    const std::vector<TInkoopFactuurRegel> regels = sessie.Client().List<TInkoopFactuurRegel>(
        QStringLiteral("$filter=Factuur/Id eq ") + QString::number(id) +
        QStringLiteral("&$orderby=Volgorde,Id&$expand=Kostensoort,Product"));
    for (const TInkoopFactuurRegel& r : regels) {
        TInkoopRegelInfo ri;
        ri.Omschrijving = r.Omschrijving;
        if (r.Kostensoort.Heeft())
            ri.Kostensoort = r.Kostensoort.Waarde().Naam;
        if (r.Product.Heeft())
            ri.Artikel = r.Product.Waarde().Naam;
        ri.Aantal = r.Aantal;
        ri.Excl = r.BedragExclBtw;
        ri.Btw = r.BtwBedrag;
        ri.BtwPercentage = r.BtwPercentage;
        d.Regels.push_back(std::move(ri));
    }
    for (const TInkoopDocumentInfo& doc : sessie.Inkoop().Documenten(id))
        d.Bijlagen.push_back(BijlageVan(doc));
    return d;
}

void TInkoopData::Boek(int id)
{
    TClientSession::Instance().Inkoop().Boek(id);
}

void TInkoopData::TerugNaarConcept(int id)
{
    TClientSession::Instance().Inkoop().TerugNaarConcept(id);
}

void TInkoopData::Betaald(int id, const QDate& datum, const QString& betaalwijze)
{
    // The service takes a date with time, so the payment day is sent as its first moment in local
    // time.
    TClientSession::Instance().Inkoop().RegistreerBetaling(id, datum.startOfDay(), betaalwijze);
}

int TInkoopData::VoegBijlageToe(int id, const QByteArray& bytes, const QString& naam, const QString& mimeType,
                                const QString& omschrijving)
{
    // Checked before encoding, so an oversized file costs no traffic.
    if (bytes.size() > InkoopMaxBestand)
        TeGroot();
    return TClientSession::Instance().Inkoop().VoegDocumentToe(id, 0, ScanSoort(mimeType), naam, mimeType,
                                                               omschrijving.trimmed(), BytesAlsBase64(bytes));
}

std::vector<TInkoopBijlage> TInkoopData::Inbox()
{
    std::vector<TInkoopBijlage> uit;
    for (const TInkoopDocumentInfo& d : TClientSession::Instance().Inkoop().OngekoppeldeDocumenten()) {
        // Packing-slip documents have their own screen.
        if (d.Soort.compare(u"pakbon", Qt::CaseInsensitive) == 0 ||
            d.Soort.compare(u"dkPakbon", Qt::CaseInsensitive) == 0)
            continue;
        TInkoopBijlage b = BijlageVan(d);
        // Whatever the service filled in, an inbox entry leaves here without an invoice link.
        b.InkoopFactuurId = 0;
        uit.push_back(std::move(b));
    }
    return uit;
}

void TInkoopData::VerwijderBijlage(int documentId)
{
    TClientSession::Instance().Inkoop().VerwijderDocument(documentId); // herhaalbaar: a document gone stays gone
}

// Fetches the whole document entity, so it is meant for one document at a time; the lists carry
// descriptive fields only.
QByteArray TInkoopData::BijlageInhoud(int documentId)
{
    const std::optional<TInkoopDocument> d = TClientSession::Instance().Client().Get<TInkoopDocument>(documentId);
    if (!d)
        throw EKvlFout(QStringLiteral("Deze bijlage bestaat niet meer."));
    return d->Inhoud.Inhoud();
}

QString TInkoopData::HerkenningStatus()
{
    return TClientSession::Instance().Inkoop().HerkenningStatus();
}

// Applies the same size limit as VoegBijlageToe before encoding. The writer takes name and value
// in turn, so each Naam must be followed directly by its value.
QString TInkoopData::ScanBody(const QByteArray& bytes, const QString& naam, const QString& mimeType)
{
    if (bytes.size() > InkoopMaxBestand)
        TeGroot();
    TJsonSchrijver s;
    s.BeginObject();
    s.Naam(u"Soort").Tekst(ScanSoort(mimeType));
    s.Naam(u"Bestandsnaam").Tekst(naam);
    s.Naam(u"MimeType").Tekst(mimeType);
    s.Naam(u"InhoudBase64").Tekst(BytesAlsBase64(bytes));
    s.EindObject();
    return s.ResultaatTekst();
}

QString TInkoopData::InleesBody(int documentId)
{
    TJsonSchrijver s;
    s.BeginObject();
    s.Naam(u"DocumentId").Getal(qint64(documentId));
    s.Naam(u"MaakConcept").Bool(true);
    s.EindObject();
    return s.ResultaatTekst();
}

// Raises only when the text is not JSON or its root is not an object. A field that is missing or
// of another type gives an empty, zero or false value instead, so a partly recognised document
// still yields a result.
THerkenningInfo TInkoopData::HerkenningUitJson(const QString& json)
{
    QJsonParseError fout;
    const QJsonDocument doc = QJsonDocument::fromJson(json.toUtf8(), &fout);
    if (fout.error != QJsonParseError::NoError || !doc.isObject())
        throw EKvlFout(QStringLiteral("Onverwacht antwoord van de server."));
    QJsonObject o = doc.object();
    // The result may be wrapped: {"value":{"DocumentId":7}} and {"DocumentId":7} both give
    // DocumentId 7.
    const QJsonValue binnen = o.value(u"value");
    if (binnen.isObject())
        o = binnen.toObject();
    THerkenningInfo h;
    h.DocumentId = LeesGeheel(o, u"DocumentId");
    h.InkoopFactuurId = LeesGeheel(o, u"InkoopFactuurId");
    h.DubbelVanFactuurId = LeesGeheel(o, u"DubbelVanFactuurId");
    h.AantalRegels = LeesGeheel(o, u"AantalRegels");
    h.Leverancier = LeesTekst(o, u"LeverancierNaam");
    h.Factuurnummer = LeesTekst(o, u"Factuurnummer");
    h.Waarschuwingen = LeesTekst(o, u"Waarschuwingen");
    h.NieuweLeverancier = LeesBool(o, u"NieuweLeverancier");
    h.IsKassabon = LeesBool(o, u"IsKassabon");
    const QString datum = LeesTekst(o, u"Factuurdatum");
    if (!datum.isEmpty())
        h.Factuurdatum = kvl::LeesDatumTijd(datum); // unreadable text stays invalid
    // Goes through GeldUitGetal so that the decimal digits count, not the binary value: 121.1
    // becomes 1211000 units. A total that is not a number leaves Totaal at its default.
    const QJsonValue totaal = o.value(u"TotaalInclBtw");
    if (totaal.isDouble())
        h.Totaal = GeldUitGetal(totaal.toDouble());
    return h;
}
