/*
 * Reads journal, accounts and reports from the server into records, sends memorial entries and
 * posting orders, and produces the three CSV files of the bookkeeping export. Period queries on
 * entities go through PeriodeFilter, while the balance and report calls send their dates through
 * DagDeel. Where a single result is expected, a missing one becomes an EKvlFout through
 * GeenAntwoord. An export has a fixed order: ExportInhoud fetches and formats everything in
 * memory, and only then does SchrijfSamen touch the folder, so a failed fetch leaves the existing
 * files as they were. No state is kept between calls.
 */
#include "uBoekhoudData.h"

#include "uDataHulp.h"
#include "uClientSession.h"
#include "uCsv.h"
#include "uEntities.h"
#include "uFout.h"
#include "uJsonSchrijver.h"
#include "uLogboek.h"
#include "uLokaalBestand.h"
#include "uServiceInterfaces.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QUuid>

#include <filesystem>

using namespace DataHulp;

namespace {

// The day form of the query filters; the CSV files use dd-MM-yyyy instead.
const QString DatumPatroon = QStringLiteral("yyyy-MM-dd");

// Being noreturn, it lets callers use the result right after their check without an else branch.
// The argument is a noun phrase that has to fit in the middle of the sentence.
[[noreturn]] void GeenAntwoord(const QString& wat)
{
    throw EKvlFout(QStringLiteral("De server gaf geen ") + wat + QStringLiteral(" terug."));
}

// "Datum ge <Van> and Datum lt <day after Tot>", so Tot itself counts.
QString PeriodeFilter(const QDateTime& van, const QDateTime& tot)
{
    // An invalid date turns into empty text and would leave a malformed filter.
    if (!van.isValid() || !tot.isValid())
        throw EKvlFout(QStringLiteral("Kies een geldige periode."));
    // The day is taken after conversion to local time, since a UTC moment late in the evening can
    // belong to the next local day. A period of 1 to 31 March asks for everything from 1 March and
    // before 1 April, which includes entries with a time on the 31st.
    return QStringLiteral("$filter=Datum ge ") + van.toLocalTime().date().toString(DatumPatroon) +
           QStringLiteral(" and Datum lt ") + tot.toLocalTime().date().addDays(1).toString(DatumPatroon);
}

// Expects rows that are already joined and cleaned, as nothing is escaped here. Each line ends
// with CR LF, the last one too, and without rows the file still has its heading.
QByteArray CsvBestand(const QString& kop, const QStringList& rijen)
{
    // The UTF-8 byte order mark, by which spreadsheet programs recognise the encoding; without it
    // accented letters may come out garbled.
    QByteArray uit = QByteArrayLiteral("\xEF\xBB\xBF");
    uit += kop.toUtf8() + "\r\n";
    for (const QString& r : rijen)
        uit += r.toUtf8() + "\r\n";
    return uit;
}

// One row more than the cap is asked for: only when it comes were rows cut
// off, and half an export is worse than none.
QString MetPlafond(const QString& query)
{
    // The leading "&" requires a query that already has a part. With the cap at 10000 this adds
    // "&$top=10001".
    return query + QStringLiteral("&$top=%1").arg(TBoekhoudData::ExportMaxRijen + 1);
}

// Exactly 10000 records pass and 10001 throw. The count is of records fetched, so an invoice file
// may hold more lines than the cap, having one per invoice line.
void ControleerPlafond(size_t aantal, const QString& wat)
{
    if (aantal > size_t(TBoekhoudData::ExportMaxRijen))
        throw EKvlFout(QStringLiteral("De export is niet gemaakt: de periode bevat meer dan %1 %2, meer dan in één "
                                      "export past. Kies een kortere periode.")
                           .arg(TBoekhoudData::ExportMaxRijen)
                           .arg(wat));
}

// SchrijfSamen uses both QFile and std::filesystem on the same files, so the path is converted
// with Qt's own encoding for file names.
std::filesystem::path FsPad(const QString& pad)
{
    return std::filesystem::path(QFile::encodeName(pad).toStdString());
}

// One file of the set together with its progress through SchrijfSamen. Tijdelijk is filled once
// the new content is on disk and cleared when it has moved to its final name; Reserve is filled
// only when an older file existed. RuimOp goes by these two names.
struct TExportBestand {
    QString Naam;
    QByteArray Inhoud;
    QString Tijdelijk; // written, not yet in place
    QString Reserve;   // copy of the old file while the set is replaced
    bool Geplaatst = false;
};

// Can run at any stage, because an empty name means there is nothing to remove. The result of each
// removal is ignored, so a leftover file does not turn into an error.
void RuimOp(std::vector<TExportBestand>& bestanden)
{
    for (TExportBestand& b : bestanden) {
        if (!b.Tijdelijk.isEmpty())
            QFile::remove(b.Tijdelijk);
        if (!b.Reserve.isEmpty())
            QFile::remove(b.Reserve);
    }
}

// Writes every file under a temporary name first and puts them in place only
// when all three are complete; a failure while placing puts the old ones back.
void SchrijfSamen(const QString& map, std::vector<TExportBestand>& bestanden)
{
    const QString basis = map.endsWith(u'/') ? map : map + u'/';
    for (TExportBestand& b : bestanden) {
        // The temporary file sits in the target folder itself, so that the later rename stays
        // within one file system. The UUID keeps the name from clashing with another export or an
        // earlier leftover.
        const QString tijdelijk = basis + u'.' + b.Naam + u'.' + QUuid::createUuid().toString(QUuid::Id128);
        const QString reden = SchrijfNieuwLokaalBestand(tijdelijk, b.Inhoud);
        // An empty reason means success. On failure the temporary files written so far are
        // removed, and no final name has been touched yet.
        if (!reden.isEmpty()) {
            RuimOp(bestanden);
            throw EKvlFout(QStringLiteral("Kan \"") + b.Naam + QStringLiteral("\" niet schrijven in ") + map +
                           QStringLiteral(": ") + reden);
        }
        // Set only after a successful write, so a filled name stands for a complete file.
        b.Tijdelijk = tijdelijk;
    }

    try {
        for (TExportBestand& b : bestanden) {
            const QString doel = basis + b.Naam;
            if (QFileInfo::exists(doel)) {
                // The name is recorded before copying, so a copy that breaks off halfway is still
                // cleaned up.
                b.Reserve = basis + u'.' + b.Naam + u'.' + QUuid::createUuid().toString(QUuid::Id128) +
                            QStringLiteral(".oud");
                // A copy rather than a move: the old file keeps its name until the rename replaces
                // it, and there is no moment without a file there.
                std::filesystem::copy_file(FsPad(doel), FsPad(b.Reserve));
            }
            // Replaces an existing file in one step.
            std::filesystem::rename(FsPad(b.Tijdelijk), FsPad(doel));
            // The rename has used up the temporary name, so RuimOp must no longer look for it.
            b.Tijdelijk.clear();
            b.Geplaatst = true;
        }
    } catch (const std::exception& e) {
        // Goes back over the files in reverse order. A file not yet placed is skipped, since its
        // target still holds whatever was there before.
        for (auto it = bestanden.rbegin(); it != bestanden.rend(); ++it) {
            if (!it->Geplaatst)
                continue;
            std::error_code ec;
            if (!it->Reserve.isEmpty()) {
                std::filesystem::rename(FsPad(it->Reserve), FsPad(basis + it->Naam), ec);
                if (!ec)
                    it->Reserve.clear();
            } else {
                std::filesystem::remove(FsPad(basis + it->Naam), ec);
            }
        }
        RuimOp(bestanden);
        // The user reads the kind of failure; the system's text goes to the log.
        LogWaarschuwing(QStringLiteral("Exportbestanden plaatsen in ") + map + QStringLiteral(": ") +
                        QString::fromLocal8Bit(e.what()));
        // The cast gives null for exceptions of another kind. An error number means something to
        // LokaalBestandReden only as a system error, so a code from any other category is passed
        // as 0.
        const auto* fs = dynamic_cast<const std::filesystem::filesystem_error*>(&e);
        const bool systeem = fs && (fs->code().category() == std::generic_category() ||
                                    fs->code().category() == std::system_category());
        throw EKvlFout(QStringLiteral("De exportbestanden konden niet in ") + map + QStringLiteral(" worden gezet: ") +
                       LokaalBestandReden(systeem ? fs->code().value() : 0, true));
    }
    // After success every temporary name has been cleared, and just the copies of the old files
    // remain to be removed.
    RuimOp(bestanden);
}

} // namespace

// ---- journal ----

std::vector<TPostRec> TBoekhoudData::Posten(const QDateTime& van, const QDateTime& tot)
{
    const std::vector<TJournaalpost> posten = TClientSession::Instance().Client().List<TJournaalpost>(
        PeriodeFilter(van, tot) + QStringLiteral("&$orderby=Datum,Id&$top=50000"));
    std::vector<TPostRec> uit;
    uit.reserve(posten.size());
    // The entity holds a day without a time; the record gets the start of that day in local time.
    for (const TJournaalpost& p : posten)
        uit.push_back({p.Id, p.Datum.startOfDay(), p.Boekstuk, p.Omschrijving, p.Bron, p.Gebruiker});
    return uit;
}

std::vector<TJRegelRec> TBoekhoudData::Regels(int postId)
{
    // The expand brings the account along with each line, so number and name need no further
    // request.
    const std::vector<TJournaalRegel> regels = TClientSession::Instance().Client().List<TJournaalRegel>(
        QStringLiteral("$filter=Journaalpost/Id eq %1&$orderby=Id&$expand=Rekening").arg(postId));
    std::vector<TJRegelRec> uit;
    uit.reserve(regels.size());
    for (const TJournaalRegel& r : regels) {
        TJRegelRec rec;
        // Account 1300 named Debiteuren gives "1300 Debiteuren". A line without an account keeps
        // the defaults, 0 and an empty text.
        if (r.Rekening.Heeft()) {
            const TGrootboekrekening& rek = r.Rekening.Waarde();
            rec.RekeningId = rek.Id;
            rec.Rekening = rek.Nummer + u' ' + rek.Naam;
        }
        rec.Omschrijving = r.Omschrijving.value_or(QString());
        rec.Debet = r.Debet;
        rec.Credit = r.Credit;
        rec.BtwPercentage = r.BtwPercentage;
        uit.push_back(std::move(rec));
    }
    return uit;
}

// The counts give, for instance, "3 boekingen gemaakt, 1 verwijderd, 0 overgeslagen." Notes follow
// after a blank line and are appended instead of passed to arg, so a percent sign in them stays as
// it is.
QString TBoekhoudData::GrootboekResultaatTekst(const TGrootboekResultaat& resultaat)
{
    QString t = QStringLiteral("%1 boekingen gemaakt, %2 verwijderd, %3 overgeslagen.")
                    .arg(resultaat.Aangemaakt)
                    .arg(resultaat.Verwijderd)
                    .arg(resultaat.Overgeslagen);
    if (!resultaat.Meldingen.isEmpty())
        t += QStringLiteral("\r\n\r\n") + resultaat.Meldingen;
    return t;
}

QString TBoekhoudData::Bijwerken(const QDateTime& van, const QDateTime& tot)
{
    const auto r = TClientSession::Instance().Grootboek().VerwerkAlles(van, tot);
    if (!r)
        GeenAntwoord(QStringLiteral("uitkomst van het bijwerken"));
    return GrootboekResultaatTekst(*r);
}

QString TBoekhoudData::Herboeken(const QDateTime& van, const QDateTime& tot)
{
    const auto r = TClientSession::Instance().Grootboek().HerboekPeriode(van, tot);
    if (!r)
        GeenAntwoord(QStringLiteral("uitkomst van het herboeken"));
    return GrootboekResultaatTekst(*r);
}

void TBoekhoudData::VerwijderPost(int id)
{
    TClientSession::Instance().Grootboek().VerwijderPost(id);
}

// Takes an answer without a value as gone. Nothing is caught here, so an exception during the read
// reaches the caller instead of counting as a deleted post.
bool TBoekhoudData::PostWeg(int id)
{
    return !TClientSession::Instance().Client().Get<TJournaalpost>(id).has_value();
}

// Keeps the order of the lines; an empty list gives an empty array. Amounts go out as bare numbers
// here, unlike the quoted amounts of TBankData::VerdeelJson, so NaarTekst has to yield a valid
// JSON number with a decimal point.
QString TBoekhoudData::MemoriaalJson(const std::vector<TMemoRegel>& regels)
{
    TJsonSchrijver s;
    s.BeginLijst();
    for (const TMemoRegel& r : regels) {
        s.BeginObject();
        s.Naam(u"rekening_id").Getal(qint64(r.RekeningId));
        // Euros as JSON numbers straight from the fixed-point value.
        s.Naam(u"debet").GetalLiteraal(r.Debet.NaarTekst());
        s.Naam(u"credit").GetalLiteraal(r.Credit.NaarTekst());
        s.Naam(u"omschrijving").Tekst(r.Omschrijving);
        s.EindObject();
    }
    s.EindLijst();
    return s.ResultaatTekst();
}

// Neither this method nor MemoriaalJson compares total debet with total credit; the lines are sent
// as entered.
int TBoekhoudData::BoekMemoriaal(const QDateTime& datum, const QString& boekstuk, const QString& omschrijving,
                                 const std::vector<TMemoRegel>& regels, bool beginbalans)
{
    return TClientSession::Instance().Grootboek().BoekMemoriaal(DagDeel(datum), boekstuk, omschrijving,
                                                                MemoriaalJson(regels), beginbalans);
}

std::vector<TRekeningRec> TBoekhoudData::Rekeningen()
{
    const std::vector<TGrootboekrekening> rekeningen =
        TClientSession::Instance().Client().List<TGrootboekrekening>(QStringLiteral("$orderby=Nummer"));
    std::vector<TRekeningRec> uit;
    uit.reserve(rekeningen.size());
    for (const TGrootboekrekening& r : rekeningen)
        uit.push_back({r.Id, r.Nummer, r.Naam, r.Soort});
    return uit;
}

// ---- reports ----

std::vector<TSaldoRec> TBoekhoudData::Saldi(const QDateTime& van, const QDateTime& tot)
{
    const std::vector<TRekeningSaldo> saldi = TClientSession::Instance().Grootboek().Saldi(DagDeel(van), DagDeel(tot));
    std::vector<TSaldoRec> uit;
    uit.reserve(saldi.size());
    // Filled by position. The four amounts share one type, so a changed order would compile and
    // show wrong figures.
    for (const TRekeningSaldo& s : saldi)
        uit.push_back({s.RekeningId, s.Nummer, s.Naam, s.Soort, s.BeginSaldo, s.Debet, s.Credit, s.EindSaldo});
    return uit;
}

std::vector<TMutatieRec> TBoekhoudData::Mutaties(int rekeningId, const QDateTime& van, const QDateTime& tot)
{
    const std::vector<TGrootboekMutatie> mutaties =
        TClientSession::Instance().Grootboek().Mutaties(rekeningId, DagDeel(van), DagDeel(tot));
    std::vector<TMutatieRec> uit;
    uit.reserve(mutaties.size());
    // Saldo is a running balance computed by the server, so it makes sense only while the rows
    // stay in the order received.
    for (const TGrootboekMutatie& m : mutaties)
        uit.push_back({m.JournaalpostId, m.Datum, m.Boekstuk, m.Omschrijving, m.Bron, m.Debet, m.Credit, m.Saldo});
    return uit;
}

TProRataRec TBoekhoudData::ProRata(const QDateTime& van, const QDateTime& tot, int handmatig)
{
    const auto r = TClientSession::Instance().Grootboek().ProRata(DagDeel(van), DagDeel(tot), handmatig);
    if (!r)
        GeenAntwoord(QStringLiteral("pro-rataberekening"));
    return {r->OmzetVrijgesteld,    r->OmzetBelast,       r->PercentageBerekend,    r->PercentageGebruikt,
            r->VoorbelastingBelast, r->VoorbelastingAlgemeen, r->NietAftrekbaar, r->ReedsGecorrigeerd,
            r->TeBoeken,            r->VerschuldigdeBtw,  r->TeBetalen};
}

// Sends the period and handmatig again rather than the figures ProRata returned, so both calls
// need the same arguments for the booking to match what was shown.
QString TBoekhoudData::BoekProRata(const QDateTime& van, const QDateTime& tot, int handmatig)
{
    return TClientSession::Instance().Grootboek().BoekProRata(DagDeel(van), DagDeel(tot), handmatig);
}

QString TBoekhoudData::Auditfile(const QDateTime& van, const QDateTime& tot, QString& melding)
{
    // Cleared first, so that after an exception the caller is not left with the text of an earlier
    // call.
    melding.clear();
    const auto r = TClientSession::Instance().Grootboek().Auditfile(DagDeel(van), DagDeel(tot));
    if (!r)
        GeenAntwoord(QStringLiteral("auditfile"));
    // Dutch amounts whatever the machine's locale.
    const QLocale taal(QLocale::Dutch, QLocale::Netherlands);
    // The three counts fill %1 to %3 one by one; the four amounts then go into %4 to %7 in a
    // single call.
    const QString cijfers =
        QStringLiteral("%1 boekingen, %2 regels, %3 relaties\r\nTotaal debet %4, credit %5\r\nBeginbalans debet %6, "
                       "credit %7")
            .arg(r->AantalBoekingen)
            .arg(r->AantalRegels)
            .arg(r->AantalRelaties)
            .arg(BedragMetGroepen(r->TotaalDebet, taal), BedragMetGroepen(r->TotaalCredit, taal),
                 BedragMetGroepen(r->BeginDebet, taal), BedragMetGroepen(r->BeginCredit, taal));
    // Notes come first under "Let op:", so they are read before the figures.
    melding = r->Meldingen.isEmpty() ? cijfers
                                     : QStringLiteral("Let op:\r\n") + r->Meldingen + QStringLiteral("\r\n\r\n") + cijfers;
    return r->Xml;
}

TBtwAangifteRec TBoekhoudData::BtwAangifte(const QDateTime& van, const QDateTime& tot, int proRata)
{
    const auto r = TClientSession::Instance().Rapporten().BtwAangifte(DagDeel(van), DagDeel(tot), proRata);
    // Zeros would look like a valid return; no answer is an error.
    if (!r)
        GeenAntwoord(QStringLiteral("btw-aangifte"));
    // Filled by position, with two whole percentages among the amounts; the order must follow
    // TBtwAangifteRec.
    return {r->VerschuldigdeBtw,         r->OmzetBelastExcl,         r->OmzetVrijgesteldExcl,
            r->ProRataPercentage,        r->ProRataBerekend,         r->VoorbelastingBelast,
            r->VoorbelastingVrijgesteld, r->VoorbelastingGemengd,    r->VoorbelastingGemengdAftrekbaar,
            r->TotaalAftrekbaar,         r->TeBetalen};
}

// ---- export ----

QString TBoekhoudData::CsvBedrag(Currency bedrag)
{
    // 1234.5 becomes "1234,50". The comma cannot split a column, because the files separate their
    // fields with ";".
    return BedragVast(bedrag, u',');
}

QString TBoekhoudData::CsvTekst(const QString& tekst)
{
    // Works on a copy in which CR and LF are replaced one by one, so a Windows line break leaves
    // two blanks: "Stoel; blauw", a line break and "groot" become "Stoel, blauw  groot". With
    // separators and line breaks gone, joining on ";" keeps the columns in place.
    QString t = tekst;
    t.replace(u';', u',');
    t.replace(u'\r', u' ');
    t.replace(u'\n', u' ');
    // The accountant's programs read it as it was meant: no formula, and a
    // quote no reader takes for the start of a field.
    return CsvVeilig(t, true);
}

// Each block fetches one source, checks the cap and formats its rows; the block's end releases the
// fetched entities before the next source is read. An exception in any block means that no content
// is returned at all.
TBoekhoudData::TExportBestanden TBoekhoudData::ExportInhoud(const QDateTime& van, const QDateTime& tot)
{
    TXDataClient& client = TClientSession::Instance().Client();
    const QString filter = PeriodeFilter(van, tot);
    const QString dag = QStringLiteral("dd-MM-yyyy");
    TExportBestanden uit;

    {
        // Lines and customer come with the invoices in one request, since the rows below need
        // both.
        const std::vector<TFactuur> facturen = client.List<TFactuur>(
            MetPlafond(filter + QStringLiteral("&$orderby=Datum&$expand=Regels,Klant")));
        ControleerPlafond(facturen.size(), QStringLiteral("verkoopfacturen"));
        QStringList rijen;
        for (const TFactuur& f : facturen) {
            // Worked out once per invoice and repeated on each of its rows; empty when there is no
            // customer.
            const QString klant = f.Klant.Heeft() ? CsvTekst(f.Klant.Waarde().VolledigeNaam()) : QString();
            // One row per invoice line, so an invoice without lines does not appear in the file.
            for (const TFactuurRegel& r : f.Regels.Items()) {
                const TRegelBedragen b = RegelBedragen(r.Aantal, r.Stuksprijs, r.BtwPercentage);
                // The order of these fields must follow the heading passed to CsvBestand below;
                // nothing checks that they agree.
                rijen << QStringList{CsvTekst(f.Nummer), f.Datum.toString(dag), klant, CsvTekst(r.Omschrijving),
                                     GetalTekst(r.Aantal, 2), CsvBedrag(b.Excl), GetalTekst(r.BtwPercentage, 1),
                                     CsvBedrag(b.Btw), CsvBedrag(b.Incl), kvl::EnumTekst(f.Status)}
                             .join(u';');
            }
        }
        uit.Facturen = CsvBestand(
            QStringLiteral("Factuurnummer;Datum;Klant;Omschrijving;Aantal;BedragExcl;BtwPct;BtwBedrag;BedragIncl;Status"),
            rijen);
    }
    {
        const std::vector<TBetaling> betalingen = client.List<TBetaling>(
            MetPlafond(filter + QStringLiteral("&$orderby=Datum&$expand=Factuur")));
        ControleerPlafond(betalingen.size(), QStringLiteral("betalingen"));
        QStringList rijen;
        for (const TBetaling& b : betalingen) {
            const QString nummer = b.Factuur.Heeft() ? CsvTekst(b.Factuur.Waarde().Nummer) : QString();
            // A payment has a time as well as a day, written in local time because PeriodeFilter
            // also works with local days.
            rijen << QStringList{b.Datum.toLocalTime().toString(QStringLiteral("dd-MM-yyyy HH:mm")), nummer,
                                 kvl::EnumTekst(b.Wijze), CsvBedrag(b.Bedrag)}
                         .join(u';');
        }
        uit.Betalingen = CsvBestand(QStringLiteral("Datum;Factuurnummer;Wijze;Bedrag"), rijen);
    }
    {
        // No expand is needed: the supplier is a text on the booking itself. A missing Referentie
        // becomes an empty field, which keeps the later columns in place.
        const std::vector<TInkoopBoeking> boekingen = client.List<TInkoopBoeking>(
            MetPlafond(filter + QStringLiteral("&$orderby=Datum")));
        ControleerPlafond(boekingen.size(), QStringLiteral("inkoopboekingen"));
        QStringList rijen;
        for (const TInkoopBoeking& b : boekingen)
            rijen << QStringList{b.Datum.toString(dag),
                                 CsvTekst(b.Leverancier),
                                 CsvTekst(b.Omschrijving),
                                 CsvTekst(b.Referentie.value_or(QString())),
                                 CsvBedrag(b.BedragExclBtw),
                                 CsvBedrag(b.BtwBedrag),
                                 kvl::EnumTekst(b.AftrekType)}
                         .join(u';');
        uit.Inkopen =
            CsvBestand(QStringLiteral("Datum;Leverancier;Omschrijving;Referentie;BedragExcl;BtwBedrag;AftrekType"), rijen);
    }
    return uit;
}

void TBoekhoudData::Exporteer(const QDateTime& van, const QDateTime& tot, const QString& map)
{
    // An empty folder would mean the file system's root.
    if (map.trimmed().isEmpty())
        throw EKvlFout(QStringLiteral("Kies een map voor de export."));
    // All three sources are read before anything is written.
    TExportBestanden inhoud = ExportInhoud(van, tot);
    // The contents are moved out of inhoud to avoid copying whole files. The names given here
    // become the final names in the folder and also appear in the error messages.
    std::vector<TExportBestand> bestanden(3);
    bestanden[0].Naam = QStringLiteral("facturen.csv");
    bestanden[0].Inhoud = std::move(inhoud.Facturen);
    bestanden[1].Naam = QStringLiteral("betalingen.csv");
    bestanden[1].Inhoud = std::move(inhoud.Betalingen);
    bestanden[2].Naam = QStringLiteral("inkopen.csv");
    bestanden[2].Inhoud = std::move(inhoud.Inkopen);
    SchrijfSamen(map, bestanden);
}
