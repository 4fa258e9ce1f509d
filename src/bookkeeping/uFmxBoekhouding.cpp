/*
 * Four bookkeeping screens: the journal with its memorial entry, the financial reports, the VAT
 * return and the export for the accountant. They share one pattern: a period is read from two date
 * fields, TBoekhoudData is asked for that period, and the answer is kept in the screen and laid
 * out as grid rows. The free functions turn balances and VAT figures into report rows without
 * touching a widget, and the screens only display what those return. Actions that change the books
 * run inside a try block, report a failure as a message and reload the figures afterwards. Row ids
 * carry meaning throughout: they lead back to a post or an account, or mark a heading.
 */
#include "uFmxBoekhouding.h"

#include "uBoekHulp.h"
#include "uEntities.h"
#include "uFmxVraag.h"
#include "uFout.h"
#include "uGebruikersTekst.h"
#include "uKlok.h"
#include "uKvlRapport.h"
#include "uKvlVenster.h"
#include "uNakijken.h"
#include "uPraktijkClient.h"
#include "uUitkomst.h"
#include "uVerwijdering.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QDateEdit>
#include <QFileInfo>
#include <QSaveFile>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <memory>

QDate BeginJaar()
{
    return QDate(Klok::Vandaag().year(), 1, 1);
}

QDate EindeJaar()
{
    return QDate(Klok::Vandaag().year(), 12, 31);
}

// Zero becomes an empty cell, so a line with only a debit shows nothing under credit. Totals use
// EuroTekst directly and do show a zero.
QString BedragOfLeeg(Currency bedrag)
{
    return bedrag == Currency() ? QString() : EuroTekst(bedrag);
}

// Zero gives an empty text. 21 becomes "21,00" and then "21"; 5.5 becomes "5,50" and then "5,5".
QString BtwPercentageTekst(double percentage)
{
    if (percentage == 0)
        return QString();
    // Fixed Dutch notation whatever the machine's locale; at most two decimals.
    QString s = QLocale(QLocale::Dutch, QLocale::Netherlands).toString(percentage, 'f', 2);
    // 1234.5 comes out as "1.234,50"; the thousands point goes, leaving "1234,5".
    s.remove(QLocale(QLocale::Dutch, QLocale::Netherlands).groupSeparator());
    // The test for a comma stops the trimming once the decimals are gone. Without it 100 would
    // shrink from "100,00" past "100" to "1".
    while (s.contains(u',') && (s.endsWith(u'0') || s.endsWith(u',')))
        s.chop(1);
    return s;
}

// Ids from 900000000 up belong to headings and totals, so an account id has to stay below that.
// The result line in the balance sheet has id -1 and therefore stays in normal type.
void KopRijVet(int id, int, TKvlCelOpmaak& opmaak)
{
    if (id > 899999999)
        opmaak.Vet = true;
}

// 0 and 1 are balance sheet kinds, 2 and 3 count towards the result. A kind that is not
// recognised, an empty one included, falls through to 3 and is treated as costs.
int RekeningSoortIndex(const QString& soort)
{
    if (soort == u"activa")
        return 0;
    if (soort == u"passiva")
        return 1;
    if (soort == u"omzet")
        return 2;
    return 3;
}

namespace {

// The number column stays empty, so the text lines up with the account names in the second column.
TRapportRij Kop(int id, const QString& tekst, const QString& bedrag = QString())
{
    return {id, {QString(), tekst, bedrag}};
}

TRapportRij Leeg(int id)
{
    return {id, {QString(), QString(), QString()}};
}

// The account's own id becomes the row id; a double-click uses it to open the ledger card.
TRapportRij Rekening(const TSaldoRec& s, Currency bedrag)
{
    return {s.RekeningId, {s.Nummer, s.Naam, EuroTekst(bedrag)}};
}

} // namespace

// Builds the balance sheet from end balances, in which a debit is positive and a credit negative.
// Example: bank 150, equity -100, turnover -80 and costs 30 give assets 150, liabilities 100 and a
// result of 50, so both sides come to 150. With ookNul the accounts that stand at zero are listed
// too; that changes no total.
std::vector<TRapportRij> BalansRijen(const std::vector<TSaldoRec>& saldi, bool ookNul)
{
    // Turnover and costs are subtracted together: -(-80) - 30 = 50. A profit comes out positive, a
    // loss negative.
    Currency resultaat;
    for (const auto& s : saldi)
        if (RekeningSoortIndex(s.Soort) >= 2)
            resultaat -= s.EindSaldo;
    std::vector<TRapportRij> rijen;
    rijen.push_back(Kop(900000001, QStringLiteral("ACTIVA (BEZITTINGEN)")));
    Currency activa;
    for (const auto& s : saldi)
        if (RekeningSoortIndex(s.Soort) == 0 && (ookNul || s.EindSaldo != Currency())) {
            rijen.push_back(Rekening(s, s.EindSaldo));
            activa += s.EindSaldo;
        }
    rijen.push_back(Kop(900000002, QStringLiteral("Totaal activa"), EuroTekst(activa)));
    rijen.push_back(Leeg(900000003));
    rijen.push_back(Kop(900000004, QStringLiteral("PASSIVA (EIGEN VERMOGEN EN SCHULDEN)")));
    Currency passiva;
    for (const auto& s : saldi)
        if (RekeningSoortIndex(s.Soort) == 1 && (ookNul || s.EindSaldo != Currency())) {
            // The sign is turned here, so a normal credit balance of -100 is shown as 100. A
            // liability account with a debit balance appears as a negative amount.
            rijen.push_back(Rekening(s, -s.EindSaldo));
            passiva -= s.EindSaldo;
        }
    // Id -1 keeps this line out of both the bold range and the range that opens a ledger card, as
    // it stands for no single account.
    rijen.push_back(Kop(-1, QStringLiteral("Resultaat (winst/verlies t/m einddatum)"), EuroTekst(resultaat)));
    rijen.push_back(Kop(900000005, QStringLiteral("Totaal passiva"), EuroTekst(resultaat + passiva)));
    // Written out, this is the sum of the end balances of every account passed in, so it is zero
    // exactly when debits and credits cancel out over the whole list.
    const Currency verschil = activa - passiva - resultaat;
    // Compared on the four-decimal integer: 0.0099 is not yet a cent off.
    const qint64 e = verschil.Eenheden();
    // 100 units of a ten-thousandth make one cent. A difference of 0.01 or more in either
    // direction adds the warning line; when the sheet balances, the line is absent.
    if ((e < 0 ? -e : e) >= 100)
        rijen.push_back(Kop(900000006, QStringLiteral("LET OP: balans sluit niet (verschil)"), EuroTekst(verschil)));
    return rijen;
}

// Works with the debit and credit movements of the period, where BalansRijen uses end balances.
// Turnover with credit 500 and debit 20 shows as 480, costs with debit 300 and credit 50 as 250,
// and the result is 480 - 250 = 230.
std::vector<TRapportRij> WinstVerliesRijen(const std::vector<TSaldoRec>& saldi, bool ookNul)
{
    std::vector<TRapportRij> rijen;
    rijen.push_back(Kop(900000001, QStringLiteral("OMZET")));
    Currency omzet;
    for (const auto& s : saldi)
        if (RekeningSoortIndex(s.Soort) == 2) {
            const Currency b = s.Credit - s.Debet;
            if (ookNul || b != Currency())
                rijen.push_back(Rekening(s, b));
            // Added outside the test above, so the total does not depend on which rows are shown.
            omzet += b;
        }
    rijen.push_back(Kop(900000002, QStringLiteral("Totaal omzet"), EuroTekst(omzet)));
    rijen.push_back(Leeg(900000003));
    rijen.push_back(Kop(900000004, QStringLiteral("KOSTEN")));
    Currency kosten;
    for (const auto& s : saldi)
        if (RekeningSoortIndex(s.Soort) == 3) {
            // The reverse of turnover: costs grow on the debit side, so ordinary costs are
            // positive here and are subtracted once, in the result line.
            const Currency b = s.Debet - s.Credit;
            if (ookNul || b != Currency())
                rijen.push_back(Rekening(s, b));
            kosten += b;
        }
    rijen.push_back(Kop(900000005, QStringLiteral("Totaal kosten"), EuroTekst(kosten)));
    rijen.push_back(Leeg(900000006));
    rijen.push_back(Kop(900000007, QStringLiteral("Resultaat (winst / verlies)"), EuroTekst(omzet - kosten)));
    return rijen;
}

// ---------- journal ----------

namespace {

QString Periode(const QDate& van, const QDate& tot)
{
    return DatumTekst(van) + QStringLiteral(" t/m ") + DatumTekst(tot);
}

} // namespace

TFmxJournaal::TFmxJournaal(QObject* eigenaar, QWidget* vorm, QWidget* ouder)
    : TFmxScherm(eigenaar, vorm, ouder)
{
    FLayout = KvlVulVlak(ouder);
    Bouw();
}

// Builds the bars, the two grids and their handlers. The order matters at the end: VulPosten uses
// the source filter and both grids, so it can run only after they exist.
void TFmxJournaal::Bouw()
{
    auto* knoppen = new TKvlFilterBalk(FLayout);
    KvlDock(knoppen, KvlUitlijn::Boven, {}, -1, 44);
    knoppen->Knop(QStringLiteral("Boekingen bijwerken"), 140, [this] { Bijwerken(false); });
    knoppen->Knop(QStringLiteral("Periode opnieuw boeken"), 165, [this] { Bijwerken(true); });
    knoppen->Knop(QStringLiteral("Memoriaalboeking..."), 140, [this] { Memoriaal(); });
    knoppen->Knop(QStringLiteral("Verwijderen"), 90, [this] { Verwijderen(); });
    // The button gets no handler at creation because the menu needs the button itself to open
    // beside; that pointer exists only after the call.
    QPushButton* lijst = knoppen->Knop(QStringLiteral("Lijst ▾"), 70, {}, true);
    QObject::connect(lijst, &QPushButton::clicked, this, [this, lijst] { Lijst(lijst); });

    auto* filter = new TKvlFilterBalk(FLayout);
    KvlDock(filter, KvlUitlijn::Boven, {}, -1, 44);
    FDtVan = filter->Datum(QStringLiteral("Van"), BeginJaar(), 115, [this] { DatumGewijzigd(); });
    FDtTot = filter->Datum(QStringLiteral("t/m"), EindeJaar(), 115, [this] { DatumGewijzigd(); });
    // The first choice stands for no filter, which shifts the rest by one: choice n + 1 belongs to
    // source value n. VulPosten counts on this, so the names must stay in the order of the enum.
    QStringList bronnen{QStringLiteral("Alle boekingen")};
    for (const auto* n : BronNamen)
        bronnen << QString::fromUtf16(n);
    // Changing the source only refills the grid from the posts already held; changing a date goes
    // back to the server.
    FCbBron = filter->Keuze(QStringLiteral("Bron"), bronnen, 170, [this] { VulPosten(); }, 0);

    // Posts above, lines below; the user moves the border.
    auto* splitter = new QSplitter(Qt::Vertical, FLayout);
    KvlDock(splitter, KvlUitlijn::Vullen);
    splitter->setHandleWidth(5);
    splitter->setChildrenCollapsible(false);

    FGrid = new TKvlGrid(splitter, QStringLiteral("journaal"));
    FGrid->setAccessibleName(QStringLiteral("Journaalposten"));
    FGrid->Kolom(QStringLiteral("Datum"), 90, TKvlKolSoort::ksDatum);
    FGrid->Kolom(QStringLiteral("Boekstuk"), 120);
    FGrid->Kolom(QStringLiteral("Omschrijving"), 320);
    FGrid->Kolom(QStringLiteral("Bron"), 130);
    FGrid->Kolom(QStringLiteral("Door"), 120);
    FGrid->ZetStrekKolom(2);
    // Each choice of a post fetches its lines. FStil mutes this while VulPosten rebuilds the grid,
    // which would otherwise cause needless requests.
    FGrid->OnKies = [this](int) {
        if (!FStil)
            ToonRegels();
    };

    auto* paneel = new QWidget(splitter);
    TKvlDock::Van(paneel);
    FGridRegels = new TKvlGrid(paneel, QStringLiteral("journaal-regels"));
    FGridRegels->setAccessibleName(QStringLiteral("Regels van de boeking"));
    // Its totals row ends in the credit total at the window's lower right:
    // the column beside it is left to the window's round help button.
    KvlDock(FGridRegels, KvlUitlijn::Vullen, QMargins(0, 0, kVraagKnopBreedte, 0));
    FGridRegels->Kolom(QStringLiteral("Rekening"), 260);
    FGridRegels->Kolom(QStringLiteral("Omschrijving"), 260);
    FGridRegels->Kolom(QStringLiteral("Btw %"), 60, TKvlKolSoort::ksGetal);
    FGridRegels->Kolom(QStringLiteral("Debet"), 100, TKvlKolSoort::ksBedrag);
    FGridRegels->Kolom(QStringLiteral("Credit"), 100, TKvlKolSoort::ksBedrag);
    FGridRegels->ZetStrekKolom(1);
    // The order of these two calls fixes the positions 0 and 1 that the stretch factors and sizes
    // below refer to.
    splitter->addWidget(FGrid);
    splitter->addWidget(paneel);
    // Extra window height goes to the posts; the lines keep the height they have until the user
    // moves the border.
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 0);
    splitter->setSizes({600, 200});
    VulPosten();
}

// Does nothing without a connection, so the posts already held stay on screen.
void TFmxJournaal::Laad()
{
    if (!Online())
        return;
    HaalLijst(
        FPosten,
        [this] {
            // Both ends are sent as the start of their day, the end date too; no time of day is
            // passed along.
            return TBoekhoudData::Posten(KvlDatum(FDtVan).startOfDay(), KvlDatum(FDtTot).startOfDay());
        },
        QStringLiteral("Journaal ophalen mislukt: "));
    VulPosten();
}

// Rebuilds the post grid from FPosten without asking the server for posts, applies the source
// filter and tries to restore the chosen post. Because FStil mutes OnKies during the rebuild, the
// lines are refreshed by one explicit call at the end.
void TFmxJournaal::VulPosten()
{
    const int gekozen = FGrid->GekozenId();
    FStil = true;
    FGrid->Leeg();
    const int filter = FCbBron->currentIndex();
    int aantal = 0;
    for (const auto& p : FPosten) {
        const int bron = int(p.Bron);
        // With the third source chosen the filter is 3, so only posts with source value 2 pass.
        // Filter 0 lets everything through.
        if (filter > 0 && filter != bron + 1)
            continue;
        // A source value outside the table of names falls back to the text of the enum value, so
        // the table is never read out of bounds.
        const QString naam = bron >= 0 && bron < int(BronNamen.size()) ? QString::fromUtf16(BronNamen[size_t(bron)])
                                                                        : kvl::EnumTekst(p.Bron);
        FGrid->Rij(p.Id, {DatumTekst(p.Datum), p.Boekstuk, p.Omschrijving, naam, p.Gebruiker});
        ++aantal;
    }
    FGrid->Klaar();
    // An id of zero or less means there was no post to restore.
    if (gekozen > 0)
        FGrid->Kies(gekozen);
    FStil = false;
    FGrid->ZetInfo(QStringLiteral("%1 boekingen. Kies een boeking om de regels te zien.").arg(aantal));
    ToonRegels();
}

// Fetches the lines of the chosen post and adds them up here. Without a chosen post the grid is
// empty and the totals row shows zero on both sides.
void TFmxJournaal::ToonRegels()
{
    FGridRegels->Leeg();
    FGridRegels->ZetInfo(QString());
    Currency debet, credit;
    const int id = FGrid->GekozenId();
    if (id > 0) {
        try {
            int nr = 0;
            for (const auto& r : TBoekhoudData::Regels(id)) {
                // Lines get a running number as row id, starting at 1 for each post.
                FGridRegels->Rij(++nr, {r.Rekening, r.Omschrijving, BtwPercentageTekst(r.BtwPercentage),
                                        BedragOfLeeg(r.Debet), BedragOfLeeg(r.Credit)});
                debet += r.Debet;
                credit += r.Credit;
            }
        } catch (const std::exception& e) {
            // Rows and sums gathered before the failure are dropped together, so no totals remain
            // beside an error that says the lines could not be fetched.
            FGridRegels->Leeg();
            debet = credit = Currency();
            FGridRegels->ZetInfo(QStringLiteral("Regels ophalen mislukt: ") + GebruikersTekst(e));
        }
    }
    FGridRegels->Totaal({QStringLiteral("Totaal"), QString(), QString(), EuroTekst(debet), EuroTekst(credit)});
    FGridRegels->Klaar();
}

void TFmxJournaal::DatumGewijzigd()
{
    if (Online())
        Laad();
}

// Either adds what is missing to the automatic bookings or throws them away and makes them again.
// The first starts at once, the second only after the user agrees; both go through the same
// function object and both use the period of the date fields.
void TFmxJournaal::Bijwerken(bool opnieuw)
{
    // Asked first when redone: a sign-out while the question is open frees
    // the screen.
    auto doe = [this, zelf = QPointer<TFmxJournaal>(this), opnieuw] {
        // The guard holds a QPointer beside the plain pointer: it turns null when the screen is
        // destroyed, and then no member may be touched.
        if (!zelf)
            return;
        const QDateTime van = KvlDatum(FDtVan).startOfDay();
        const QDateTime tot = KvlDatum(FDtTot).startOfDay();
        QString uitkomst;
        try {
            uitkomst = opnieuw ? TBoekhoudData::Herboeken(van, tot) : TBoekhoudData::Bijwerken(van, tot);
        } catch (const std::exception& e) {
            KvlMelding((opnieuw ? QStringLiteral("Opnieuw boeken mislukt: ") : QStringLiteral("Bijwerken mislukt: "))
                       + GebruikersTekst(e));
            return;
        }
        // Reloaded before the outcome is reported, so the journal behind the message is already up
        // to date.
        Laad();
        KvlMelding(uitkomst);
    };
    if (!opnieuw) {
        doe();
        return;
    }
    KvlVraag(QStringLiteral("De automatische boekingen van ") + Periode(KvlDatum(FDtVan), KvlDatum(FDtTot))
                 + QStringLiteral(" weggooien en opnieuw maken? Memoriaal, beginbalans en pro-rata blijven staan."),
             doe);
}

// Deletes the chosen post, but only a memorial, opening balance or pro-rata entry. The post is
// looked up in FPosten because the grid yields no more than an id.
void TFmxJournaal::Verwijderen()
{
    const int id = FGrid->GekozenId();
    const TPostRec* post = nullptr;
    for (const auto& p : FPosten)
        if (p.Id == id && id != 0)
            post = &p;
    if (!post) {
        KvlMelding(QStringLiteral("Kies eerst een boeking."));
        return;
    }
    if (post->Bron != TJournaalBron::jbMemoriaal && post->Bron != TJournaalBron::jbProRata
        && post->Bron != TJournaalBron::jbBeginbalans) {
        KvlMelding(QStringLiteral("Alleen memoriaal-, beginbalans- en pro-rata-boekingen kunnen verwijderd worden. "
                                  "Automatische boekingen volgen de facturen en betalingen."));
        return;
    }
    // The id is copied because post points into FPosten, and a reload while the question is open
    // may replace that list.
    const int postId = post->Id;
    KvlVraag(QStringLiteral("Boeking ") + post->Boekstuk + QStringLiteral(" (") + post->Omschrijving
                 + QStringLiteral(") verwijderen?"),
             [this, zelf = QPointer<TFmxJournaal>(this), postId] {
                 if (!zelf)
                     return;
                 // After a lost answer the post gone from the server is the delete done.
                 try {
                     // The post id serves as the key of the action, so a second press for the same
                     // post can be told from a press for another one. The last function tells
                     // whether the post is gone.
                     VoerVerwijdering(
                         FVerwijderen, QString::number(postId), [postId] { TBoekhoudData::VerwijderPost(postId); },
                         [postId] { return TBoekhoudData::PostWeg(postId); });
                 } catch (const std::exception& e) {
                     KvlMelding(QStringLiteral("Verwijderen mislukt: ") + GebruikersTekst(e));
                 }
                 // Tested once more because the screen may have disappeared during the call or the
                 // message. The reload also follows a failure, so the list shows what the server
                 // really holds.
                 if (zelf)
                     Laad();
             });
}

void TFmxJournaal::Lijst(QWidget* knop)
{
    KvlMenuBij(knop, {QStringLiteral("Afdrukken"), QStringLiteral("Naar Excel...")}, [this](int i) {
        if (i == 0)
            FGrid->DrukAf(Vorm(), QStringLiteral("Journaal"), Periode(KvlDatum(FDtVan), KvlDatum(FDtTot)));
        else if (i == 1)
            FGrid->NaarExcel(QStringLiteral("Journaal"));
    });
}

// ---------- memorial entry ----------

namespace {

// Everything the entry window and its line dialog share. Regels is the truth; the grid is only a
// picture of it that Vul draws again after each change. The widget pointers are plain ones and
// belong to the window.
struct TMemoStaat {
    std::vector<TRekeningRec> Rek;
    std::vector<TMemoRegel> Regels;
    TKvlDatumVeld* DtDatum = nullptr;
    QLineEdit* EdBoekstuk = nullptr;
    QLineEdit* EdOms = nullptr;
    QCheckBox* VkBegin = nullptr;
    TKvlGrid* G = nullptr;
    TKvlLabel* LblTot = nullptr;
    // Becomes null once the window is destroyed, so it can be tested before use.
    QPointer<TKvlVenster> V;
    std::function<void()> Vul;
    // The entry whose answer may be lost: the next press first reads the
    // journal.
    TSchrijfActie<int> Boeking{QStringLiteral("De boeking is misschien al gemaakt. Toch nog een keer boeken?")};
};

// Used both to fill the choice list and to recognise what was typed. The two must remain the same
// text, or no account would be found in the line dialog.
QString RekeningTekst(const TRekeningRec& r)
{
    return r.Nummer + u' ' + r.Naam;
}

// Asks for one line and appends it to the shared state. The description starts as that of the
// entry. Nothing is stored until the account is recognised and exactly one side holds an amount.
void RegelDialoog(QWidget* vorm, const std::shared_ptr<TMemoStaat>& st)
{
    auto* v = new TKvlVenster(vorm, QStringLiteral("Regel"), 560, 330);
    QStringList items;
    for (const auto& r : st->Rek)
        items << RekeningTekst(r);
    auto* cb = new QComboBox(v->Inhoud()->Inhoud());
    cb->setObjectName(QStringLiteral("rekening"));
    cb->setEditable(true);
    cb->addItems(items);
    // Starts without a choice, so pressing the button straight away is refused instead of taking
    // the first account.
    cb->setCurrentIndex(-1);
    // Typed text is for searching only and must not become a new item in the list.
    cb->setInsertPolicy(QComboBox::NoInsert);
    auto* completer = new QCompleter(items, cb);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    // Matches anywhere in the text, so part of the account name finds it as well as the start of
    // its number.
    completer->setFilterMode(Qt::MatchContains);
    cb->setCompleter(completer);
    v->Veld(QStringLiteral("Grootboekrekening (typ om te zoeken)"), cb, 30);
    auto* oms = v->Invoer(QStringLiteral("Omschrijving"), st->EdOms->text());
    oms->setObjectName(QStringLiteral("omschrijving"));
    QWidget* rij = v->Rij(50);
    auto* debet = v->Getal(QStringLiteral("Debet"), QString(), TKvlGetal::Bedrag, rij, 150);
    debet->setObjectName(QStringLiteral("debet"));
    auto* credit = v->Getal(QStringLiteral("Credit"), QString(), TKvlGetal::Bedrag, rij, 150);
    credit->setObjectName(QStringLiteral("credit"));
    KnopAnnuleren(v);
    v->Knop(QStringLiteral("Toevoegen"), [v, st, cb, oms, debet, credit] {
        // The text decides, not the current index, because the field can be typed in. It must
        // equal a whole item apart from case; a fragment such as the number alone is refused. If
        // two accounts read the same, the first one counts.
        const QString tekst = cb->currentText().trimmed();
        const TRekeningRec* rek = nullptr;
        for (const auto& r : st->Rek)
            if (!rek && RekeningTekst(r).compare(tekst, Qt::CaseInsensitive) == 0)
                rek = &r;
        if (!rek) {
            KvlMelding(QStringLiteral("Kies een rekening uit de lijst."));
            return;
        }
        Currency d, c;
        // An empty or unreadable amount counts as zero and is then caught, where needed, by the
        // test below.
        if (!LeesEuro(debet->text(), d))
            d = Currency();
        if (!LeesEuro(credit->text(), c))
            c = Currency();
        // True when both are zero and also when both are filled. With debit 50 and credit empty
        // the comparison is false == true, so the line is accepted.
        if ((d == Currency()) == (c == Currency())) {
            KvlMelding(QStringLiteral("Vul debet óf credit in."));
            return;
        }
        st->Regels.push_back({rek->Id, d, c, oms->text().trimmed()});
        v->Sluit();
        // Redraws the entry's grid and totals, which still show the lines as they were before this
        // one.
        st->Vul();
    }, true, true, 110);
    v->Toon();
    cb->setFocus();
}

} // namespace

// Opens the window for a manual entry. The chart of accounts is fetched first; if that fails no
// window appears, since no line could be made without it. Lines are collected in the shared state
// and reach the server together when the entry is booked.
void TFmxJournaal::Memoriaal()
{
    auto st = std::make_shared<TMemoStaat>();
    try {
        st->Rek = TBoekhoudData::Rekeningen();
    } catch (const std::exception& e) {
        KvlMelding(QStringLiteral("Rekeningschema ophalen mislukt: ") + GebruikersTekst(e));
        return;
    }
    QWidget* vorm = Vorm();
    auto* v = new TKvlVenster(vorm, QStringLiteral("Memoriaalboeking / beginbalans"), 860, 0);
    st->V = v;
    const QDate vandaag = Klok::Vandaag();
    QWidget* rij = v->Rij(50);
    st->DtDatum = v->Datum(QStringLiteral("Datum"), vandaag, rij, 130);
    // The suggested voucher follows the day of opening, for example MEM-20310514. Changing the
    // date afterwards does not change it.
    st->EdBoekstuk = v->Invoer(QStringLiteral("Boekstuk"), QStringLiteral("MEM-") + vandaag.toString(u"yyyyMMdd"),
                               rij, 170);
    st->EdOms = v->Invoer(QStringLiteral("Omschrijving"), QString(), rij, 0);
    st->DtDatum->setObjectName(QStringLiteral("datum"));
    st->EdBoekstuk->setObjectName(QStringLiteral("boekstuk"));
    st->EdOms->setObjectName(QStringLiteral("omschrijving"));
    st->VkBegin = v->Vink(QStringLiteral("Beginbalans (openingsbalans van het boekjaar)"), false);
    st->G = new TKvlGrid(v->Inhoud()->Inhoud(), QStringLiteral("memoriaal-regels"));
    // The lines stay in the order in which they were entered, the same order as in Regels.
    st->G->ZetSorteren(false);
    st->G->Kolom(QStringLiteral("Rekening"), 300);
    st->G->Kolom(QStringLiteral("Omschrijving"), 240);
    st->G->Kolom(QStringLiteral("Debet"), 100, TKvlKolSoort::ksBedrag);
    st->G->Kolom(QStringLiteral("Credit"), 100, TKvlKolSoort::ksBedrag);
    st->G->ZetStrekKolom(1);
    v->Veld(QString(), st->G, 230);
    st->LblTot = v->Tekst(QString());
    st->LblTot->setObjectName(QStringLiteral("totaal"));
    // Vul is a member of the state, so a shared pointer inside it would keep the state alive
    // forever. It takes this plain pointer instead. The handler of the button that adds a line
    // holds the shared pointer, and through it the state lives on for the other handlers of this
    // window.
    TMemoStaat* s = st.get();
    // Draws the grid and both totals again from Regels. The row id is the position in that list
    // plus one, so rows are renumbered whenever a line is removed.
    st->Vul = [s] {
        s->G->Leeg();
        Currency debet, credit;
        int nr = 0;
        for (const auto& r : s->Regels) {
            QString rek;
            for (const auto& k : s->Rek)
                if (k.Id == r.RekeningId)
                    rek = RekeningTekst(k);
            s->G->Rij(++nr, {rek, r.Omschrijving, BedragOfLeeg(r.Debet), BedragOfLeeg(r.Credit)});
            debet += r.Debet;
            credit += r.Credit;
        }
        s->G->Totaal({QStringLiteral("Totaal"), QString(), EuroTekst(debet), EuroTekst(credit)});
        s->G->Klaar();
        // Debit 100 against credit 80 shows a difference of 20; with credit higher than debit the
        // difference is negative. An empty entry counts as equal here, but booking still refuses
        // it.
        s->LblTot->setText(debet == credit ? QStringLiteral("Debet = credit.")
                                           : QStringLiteral("Verschil debet - credit: ") + EuroTekst(debet - credit));
    };
    // The line dialog sits on the entry's own layer, which takes every
    // click meant for what lies beneath it.
    v->Knop(QStringLiteral("Regel toevoegen..."), [vorm, st] {
        RegelDialoog(st->V && st->V->Dim() ? static_cast<QWidget*>(st->V->Dim()) : vorm, st);
    }, false, false, 140);
    v->Knop(QStringLiteral("Regel weg"), [s] {
        const int nr = s->G->GekozenId();
        // Covers the case without a chosen row as well as a number beyond the list. Row 1 is
        // element 0, hence the minus one below.
        if (nr < 1 || nr > int(s->Regels.size()))
            return;
        s->Regels.erase(s->Regels.begin() + (nr - 1));
        s->Vul();
    }, false, false, 100);
    // Right-docked in reverse: the main button sits at the far right.
    v->Knop(QStringLiteral("Boeken"), [this, s] {
        // The sums are taken afresh from the lines themselves, not read back from the grid. The
        // comparison is exact: a difference below one cent is refused too.
        Currency debet, credit;
        for (const auto& r : s->Regels) {
            debet += r.Debet;
            credit += r.Credit;
        }
        if (s->Regels.size() < 2 || debet != credit) {
            KvlMelding(QStringLiteral("Een boeking heeft minstens twee regels en debet moet gelijk zijn aan credit."));
            return;
        }
        const QString oms = s->EdOms->text().trimmed();
        if (oms.isEmpty()) {
            KvlMelding(QStringLiteral("Vul een omschrijving in."));
            return;
        }
        try {
            // After a lost answer, an entry above the journal's highest id
            // before the post with this day, voucher and description is the
            // one it made.
            const QDate dag = KvlDatum(s->DtDatum);
            const QString boekstuk = s->EdBoekstuk->text().trimmed();
            s->Boeking.VoerMetVooraf(
                {}, [] { return HoogsteId<TJournaalpost>(); },
                [&] { return TBoekhoudData::BoekMemoriaal(dag.startOfDay(), boekstuk, oms, s->Regels, s->VkBegin->isChecked()); },
                [dag, boekstuk, oms](int voor) {
                    return EersteNaId<TJournaalpost>(voor, [&](const TJournaalpost& p) {
                        return (p.Bron == TJournaalBron::jbMemoriaal || p.Bron == TJournaalBron::jbBeginbalans) &&
                               p.Datum == dag && p.Boekstuk == boekstuk && p.Omschrijving == oms;
                    });
                });
        } catch (const std::exception& e) {
            KvlMelding(QStringLiteral("Boeken mislukt: ") + GebruikersTekst(e));
            return;
        }
        // The window closes only after success. On a failure it stays open with its lines, so the
        // user can try again without typing them anew.
        if (s->V)
            s->V->Sluit();
        Laad();
    }, true, true, 110);
    KnopAnnuleren(v);
    // Draws the empty grid with its zero totals before the window is shown.
    st->Vul();
    v->Toon();
}

// ---------- financial reports ----------

TFmxFinancieel::TFmxFinancieel(QObject* eigenaar, QWidget* vorm, QWidget* ouder)
    : TFmxScherm(eigenaar, vorm, ouder)
{
    FLayout = KvlVulVlak(ouder);
    Bouw();
}

// The three lists run in parallel: breedtes and soorten must have at least as many elements as
// koppen, as they are indexed without a test. Sorting is off because headings and totals only make
// sense in the order in which the rows are added.
TKvlGrid* TFmxFinancieel::MaakGrid(QWidget* ouder, const QString& naam, const QStringList& koppen,
                                   const std::vector<int>& breedtes, const std::vector<TKvlKolSoort>& soorten)
{
    auto* g = new TKvlGrid(ouder, naam);
    KvlDock(g, KvlUitlijn::Vullen);
    g->ZetSorteren(false);
    for (int i = 0; i < koppen.size(); ++i)
        g->Kolom(koppen[i], breedtes[size_t(i)], soorten[size_t(i)]);
    return g;
}

// Builds the bar and the five tabs. A new date fetches the balances again, while the tick box only
// draws them again from FSaldi. The handlers refer to members that are set further down, which is
// fine as long as they do not run before the tabs are built.
void TFmxFinancieel::Bouw()
{
    auto* balk = new TKvlFilterBalk(FLayout);
    KvlDock(balk, KvlUitlijn::Boven, {}, -1, 44);
    FDtVan = balk->Datum(QStringLiteral("Van"), BeginJaar(), 115, [this] { LaadSaldi(); });
    FDtTot = balk->Datum(QStringLiteral("t/m"), EindeJaar(), 115, [this] { LaadSaldi(); });
    FVkNul = balk->Vink(QStringLiteral("Ook rekeningen zonder saldo"), false, 200);
    KvlBijWijzig(FVkNul, [this] {
        VulBalans();
        VulWinstVerlies();
        VulProef();
    });
    balk->Knop(QStringLiteral("Vernieuwen"), 90, [this] { LaadSaldi(); });
    balk->Knop(QStringLiteral("Auditfile (XAF)..."), 130, [this] { Auditfile(); });
    QPushButton* lijst = balk->Knop(QStringLiteral("Lijst ▾"), 70, {}, true);
    QObject::connect(lijst, &QPushButton::clicked, this, [this, lijst] {
        KvlMenuBij(lijst, {QStringLiteral("Dit overzicht afdrukken"), QStringLiteral("Dit overzicht naar Excel...")},
                   [this](int i) {
                       // The title follows the visible tab, and HuidigGrid picks the grid that
                       // goes with it.
                       const QString titel = FTabs->tabText(FTabs->currentIndex());
                       if (i == 0)
                           HuidigGrid()->DrukAf(Vorm(), titel, Periode(KvlDatum(FDtVan), KvlDatum(FDtTot)));
                       else if (i == 1)
                           HuidigGrid()->NaarExcel(titel);
                   });
    });

    FTabs = new QTabWidget(FLayout);
    KvlDock(FTabs, KvlUitlijn::Vullen);
    // Adding the page hands it to the tab widget, which owns it from then on. The order of these
    // calls sets the tab numbers that OpenKaart and HuidigGrid use: 0 balance sheet, 1 profit and
    // loss, 2 trial balance, 3 ledger card, 4 pro-rata.
    auto tab = [this](const QString& kop) {
        auto* w = new QWidget;
        TKvlDock::Van(w);
        FTabs->addTab(w, kop);
        return w;
    };
    const QStringList rapportKoppen{QStringLiteral("Nummer"), QStringLiteral("Rekening"), QStringLiteral("Bedrag")};
    const std::vector<TKvlKolSoort> rapportSoorten{TKvlKolSoort::ksTekst, TKvlKolSoort::ksTekst,
                                                    TKvlKolSoort::ksBedrag};
    // Only real accounts open a card: headings and totals start above 900000000 and the result
    // line is -1.
    auto open = [this](int id) {
        if (id > 0 && id < 900000000)
            OpenKaart(id);
    };
    FGBalans = MaakGrid(tab(QStringLiteral("Balans")), QStringLiteral("fin-balans"), rapportKoppen, {90, 380, 130},
                        rapportSoorten);
    FGWV = MaakGrid(tab(QStringLiteral("Winst en verlies")), QStringLiteral("fin-wv"), rapportKoppen, {90, 380, 130},
                    rapportSoorten);
    FGProef = MaakGrid(tab(QStringLiteral("Proef- en saldibalans")), QStringLiteral("fin-proef"),
                       {QStringLiteral("Nummer"), QStringLiteral("Rekening"), QStringLiteral("Soort"),
                        QStringLiteral("Begin"), QStringLiteral("Debet"), QStringLiteral("Credit"),
                        QStringLiteral("Saldo debet"), QStringLiteral("Saldo credit")},
                       {80, 260, 80, 100, 100, 100, 100, 100},
                       {TKvlKolSoort::ksTekst, TKvlKolSoort::ksTekst, TKvlKolSoort::ksTekst, TKvlKolSoort::ksBedrag,
                        TKvlKolSoort::ksBedrag, TKvlKolSoort::ksBedrag, TKvlKolSoort::ksBedrag,
                        TKvlKolSoort::ksBedrag});
    QWidget* kaart = tab(QStringLiteral("Grootboekkaart"));
    auto* kaartBalk = new TKvlFilterBalk(kaart);
    KvlDock(kaartBalk, KvlUitlijn::Boven, {}, -1, 44);
    // OnKies-like changes made by the code itself are muted with FStil, so filling the list does
    // not fetch a card for each step.
    FCbRekening = kaartBalk->Keuze(QStringLiteral("Rekening"), {}, 360, [this] {
        if (!FStil)
            VulKaart();
    });
    FGKaart = MaakGrid(kaart, QStringLiteral("fin-kaart"),
                       {QStringLiteral("Datum"), QStringLiteral("Boekstuk"), QStringLiteral("Omschrijving"),
                        QStringLiteral("Bron"), QStringLiteral("Debet"), QStringLiteral("Credit"),
                        QStringLiteral("Saldo")},
                       {90, 110, 300, 110, 100, 100, 110},
                       {TKvlKolSoort::ksDatum, TKvlKolSoort::ksTekst, TKvlKolSoort::ksTekst, TKvlKolSoort::ksTekst,
                        TKvlKolSoort::ksBedrag, TKvlKolSoort::ksBedrag, TKvlKolSoort::ksBedrag});
    QWidget* proRata = tab(QStringLiteral("Pro-rata btw"));
    auto* proBalk = new TKvlFilterBalk(proRata);
    KvlDock(proBalk, KvlUitlijn::Boven, {}, -1, 44);
    FEdHandmatig = proBalk->Zoek(QStringLiteral("Handmatig % (leeg = berekend)"), QString(), 60);
    // Sent as typed, outside 0 to 100 too; only what cannot be meant is refused.
    KvlZetGetal(FEdHandmatig, TKvlGetal::Getal);
    proBalk->Knop(QStringLiteral("Berekenen"), 85, [this] {
        if (KvlGetalGoed(FEdHandmatig))
            VulProRata();
    });
    proBalk->Knop(QStringLiteral("Correctie boeken"), 130, [this] { BoekCorrectie(); });
    FGProRata = MaakGrid(proRata, QStringLiteral("fin-prorata"),
                         {QStringLiteral("Post"), QStringLiteral("Toelichting"), QStringLiteral("Bedrag")},
                         {200, 400, 130}, {TKvlKolSoort::ksTekst, TKvlKolSoort::ksTekst, TKvlKolSoort::ksBedrag});
    // These three have headings or totals among their rows and need the bold type; the trial
    // balance has a separate totals row instead.
    for (TKvlGrid* g : {FGBalans, FGWV, FGProRata}) {
        g->ZetStrekKolom(1);
        g->OnOpmaak = KopRijVet;
    }
    FGProef->ZetStrekKolom(1);
    FGKaart->ZetStrekKolom(2);
    for (TKvlGrid* g : {FGBalans, FGWV, FGProef})
        g->OnOpen = open;
    FTabs->setCurrentIndex(0);
    // No balances are held yet, so this shows the headings with zero totals. VulKaart finds no
    // chosen account and leaves its grid empty without asking the server.
    VulBalans();
    VulWinstVerlies();
    VulProef();
    VulKaart();
}

// Fetches the accounts for the ledger card and then the balances. If the accounts cannot be
// fetched the list is simply left empty and the balances are still tried.
void TFmxFinancieel::Laad()
{
    if (!Online())
        return;
    FStil = true;
    try {
        FRekeningen = TBoekhoudData::Rekeningen();
    } catch (const std::exception&) {
        FRekeningen.clear();
    }
    // Clearing drops the earlier choice, so after a reload the card starts at the first account
    // again.
    FCbRekening->clear();
    // Items are added in the order of FRekeningen, one for each account. VulKaart and OpenKaart
    // use the item's index as position in that list, so the two must stay in step.
    for (const auto& r : FRekeningen)
        FCbRekening->addItem(r.Nummer + QStringLiteral("  ") + r.Naam);
    if (FCbRekening->currentIndex() < 0 && FCbRekening->count() > 0)
        FCbRekening->setCurrentIndex(0);
    FStil = false;
    LaadSaldi();
}

// One request for the balances feeds the first three reports. The pro-rata figures and the ledger
// card each make a request of their own for the same period.
void TFmxFinancieel::LaadSaldi()
{
    if (!Online())
        return;
    HaalLijst(
        FSaldi,
        [this] {
            return TBoekhoudData::Saldi(KvlDatum(FDtVan).startOfDay(), KvlDatum(FDtTot).startOfDay());
        },
        QStringLiteral("Saldi ophalen mislukt: "));
    VulBalans();
    VulWinstVerlies();
    VulProef();
    VulProRata();
    VulKaart();
}

// Calculates the pro-rata figures and remembers for which period and percentage they are valid.
// BoekCorrectie compares those three values with the fields.
void TFmxFinancieel::VulProRata()
{
    FGProRata->Leeg();
    // Cleared before anything can fail. An invalid date equals no date in the fields, so after a
    // failure the figures are seen as outdated and calculated again before booking.
    FProVan = FProTot = QDate();
    FProHandmatig = -1;
    if (!Online()) {
        FGProRata->Klaar();
        return;
    }
    TProRataRec p;
    const QDate van = KvlDatum(FDtVan), tot = KvlDatum(FDtTot);
    const int handmatig = HandmatigProRata(FEdHandmatig->text());
    try {
        p = TBoekhoudData::ProRata(van.startOfDay(), tot.startOfDay(), handmatig);
    } catch (const std::exception& e) {
        FGProRata->Klaar();
        FGProRata->ZetInfo(QStringLiteral("Pro-rata berekenen mislukt: ") + GebruikersTekst(e));
        return;
    }
    for (const auto& r : ProRataRijen(p))
        FGProRata->Rij(r.Id, r.Waarden);
    FGProRata->Klaar();
    FGProRata->ZetInfo(QString());
    // Recorded only after the rows are in place, using the values that were sent and not a second
    // reading of the fields.
    FProVan = van;
    FProTot = tot;
    FProHandmatig = handmatig;
}

// Books the correction after a question. If the period or percentage was changed since the last
// calculation, the figures are refreshed first.
void TFmxFinancieel::BoekCorrectie()
{
    if (!Online()) {
        KvlMelding(QStringLiteral("Dit kan alleen met verbinding."));
        return;
    }
    if (!KvlGetalGoed(FEdHandmatig))
        return;
    // The question must follow the figures the user sees.
    if (FProVan != KvlDatum(FDtVan) || FProTot != KvlDatum(FDtTot) ||
        FProHandmatig != HandmatigProRata(FEdHandmatig->text()))
        VulProRata();
    VraagEnMeld(this, QStringLiteral("De pro-rata-correctie boeken op ") + DatumTekst(KvlDatum(FDtTot))
                    + QStringLiteral("? Een eerdere correctie voor dezelfde periode wordt vervangen."),
                QStringLiteral("Boeken mislukt: "),
                [this] {
                    // The server receives the period and the percentage, not the amounts on
                    // screen.
                    return TBoekhoudData::BoekProRata(KvlDatum(FDtVan).startOfDay(), KvlDatum(FDtTot).startOfDay(),
                                                      HandmatigProRata(FEdHandmatig->text()));
                },
                [this] { LaadSaldi(); });
}

// The file is made before the question is put, so its summary can be part of that question. The
// text, start and end date are captured as values: what is saved and the name proposed for it
// belong to the period that was asked about.
void TFmxFinancieel::Auditfile()
{
    if (!Online()) {
        KvlMelding(QStringLiteral("Dit kan alleen met verbinding."));
        return;
    }
    const QDate van = KvlDatum(FDtVan), tot = KvlDatum(FDtTot);
    QString xml, samenvatting;
    try {
        xml = TBoekhoudData::Auditfile(van.startOfDay(), tot.startOfDay(), samenvatting);
    } catch (const std::exception& e) {
        KvlMelding(QStringLiteral("Auditfile maken mislukt: ") + GebruikersTekst(e));
        return;
    }
    KvlVraag(QStringLiteral("Auditfile Financieel (XAF 3.2) over ") + DatumTekst(van) + QStringLiteral(" t/m ") +
                 DatumTekst(tot) + QStringLiteral(":\r\n\r\n") + samenvatting + QStringLiteral("\r\n\r\nOpslaan?"),
             [this, zelf = QPointer<TFmxFinancieel>(this), xml, van, tot] {
                 if (!zelf)
                     return;
                 KvlBestandVraag v;
                 v.bewaren = true;
                 v.titel = QStringLiteral("Auditfile Financieel opslaan");
                 v.filter = QStringLiteral("Auditfile Financieel (*.xaf);;XML (*.xml)");
                 v.voorstel = AuditfileNaam(van, tot);
                 QString pad = KvlVraagBestand(Vorm(), v);
                 if (pad.isEmpty())
                     return;
                 // Only a name without an extension gets one: "controle" becomes "controle.xaf",
                 // while "controle.xml" stays as it is.
                 if (QFileInfo(pad).suffix().isEmpty())
                     pad += QStringLiteral(".xaf");
                 // All or nothing: a failed write leaves the old file as it was.
                 const QString fout = KvlSchrijfBestand(pad, xml.toUtf8());
                 // An empty text from the write means success; otherwise it holds the reason of
                 // the failure.
                 if (!fout.isEmpty()) {
                     KvlMelding(QStringLiteral("Auditfile opslaan mislukt: ") + fout);
                     return;
                 }
                 KvlMelding(QStringLiteral("De auditfile is opgeslagen."));
             });
}

void TFmxFinancieel::VulRapport(TKvlGrid* g, const std::vector<TRapportRij>& rijen)
{
    g->Leeg();
    for (const auto& r : rijen)
        g->Rij(r.Id, r.Waarden);
    g->Klaar();
}

void TFmxFinancieel::VulBalans()
{
    VulRapport(FGBalans, BalansRijen(FSaldi, FVkNul->isChecked()));
    FGBalans->ZetInfo(QStringLiteral("Balans per ") + DatumTekst(KvlDatum(FDtTot))
                      + QStringLiteral(". Dubbelklik op een rekening = grootboekkaart."));
}

void TFmxFinancieel::VulWinstVerlies()
{
    VulRapport(FGWV, WinstVerliesRijen(FSaldi, FVkNul->isChecked()));
    FGWV->ZetInfo(QStringLiteral("Winst en verlies over ") + Periode(KvlDatum(FDtVan), KvlDatum(FDtTot))
                  + QStringLiteral("."));
}

// Fills the trial balance with one row for each account and puts the end balance on one side: -40
// shows as 40 under credit, 40 or zero under debit.
void TFmxFinancieel::VulProef()
{
    FGProef->Leeg();
    Currency debet, credit, saldoDebet, saldoCredit;
    for (const auto& s : FSaldi) {
        // Left out only when the opening balance and both movements are zero. An account with 50
        // debit and 50 credit ends at zero but was used, so it stays.
        if (!FVkNul->isChecked() && s.BeginSaldo == Currency() && s.Debet == Currency() && s.Credit == Currency())
            continue;
        QString sd, sc;
        if (s.EindSaldo < Currency()) {
            sc = EuroTekst(-s.EindSaldo);
            // Subtracting the negative balance makes the credit total grow as a positive amount.
            saldoCredit -= s.EindSaldo;
        } else {
            sd = EuroTekst(s.EindSaldo);
            saldoDebet += s.EindSaldo;
        }
        FGProef->Rij(s.RekeningId, {s.Nummer, s.Naam, s.Soort, EuroTekst(s.BeginSaldo), EuroTekst(s.Debet),
                                    EuroTekst(s.Credit), sd, sc});
        debet += s.Debet;
        credit += s.Credit;
    }
    // The opening balances get no total; that cell is left empty.
    FGProef->Totaal({QString(), QStringLiteral("TOTAAL"), QString(), QString(), EuroTekst(debet), EuroTekst(credit),
                     EuroTekst(saldoDebet), EuroTekst(saldoCredit)});
    FGProef->Klaar();
}

// Fetches the movements of the chosen account. The running balance comes with each movement and is
// not added up here.
void TFmxFinancieel::VulKaart()
{
    FGKaart->Leeg();
    const int i = FCbRekening->currentIndex();
    // Without a choice the index is -1 and the card stays empty.
    if (i >= 0 && i < int(FRekeningen.size())) {
        try {
            for (const auto& m : TBoekhoudData::Mutaties(FRekeningen[size_t(i)].Id, KvlDatum(FDtVan).startOfDay(),
                                                         KvlDatum(FDtTot).startOfDay()))
                FGKaart->Rij(m.JournaalpostId, {DatumTekst(m.Datum), m.Boekstuk, m.Omschrijving, m.Bron,
                                                BedragOfLeeg(m.Debet), BedragOfLeeg(m.Credit), EuroTekst(m.Saldo)});
        } catch (const std::exception& e) {
            FGKaart->Leeg();
            KvlMelding(QStringLiteral("Grootboekkaart ophalen mislukt: ") + GebruikersTekst(e));
        }
    }
    FGKaart->Klaar();
}

// Shows the ledger card of one account, called by a double-click in a report. An account that is
// not in FRekeningen is ignored, for instance when the accounts could not be fetched.
void TFmxFinancieel::OpenKaart(int rekeningId)
{
    int plek = -1;
    for (size_t i = 0; i < FRekeningen.size(); ++i)
        if (FRekeningen[i].Id == rekeningId)
            plek = int(i);
    if (plek < 0)
        return;
    // The change signal is muted and the card filled by hand. That also works when the account was
    // already chosen, in which case the list gives no signal, and it avoids fetching twice.
    FStil = true;
    FCbRekening->setCurrentIndex(plek);
    FStil = false;
    VulKaart();
    FTabs->setCurrentIndex(3);
}

// The numbers follow the order in which Bouw adds the tabs; a tab put in between means changing
// them here and in OpenKaart.
TKvlGrid* TFmxFinancieel::HuidigGrid() const
{
    switch (FTabs->currentIndex()) {
    case 1: return FGWV;
    case 2: return FGProef;
    case 3: return FGKaart;
    case 4: return FGProRata;
    default: return FGBalans;
    }
}

// ---------- VAT return ----------

void VorigKwartaal(const QDate& dag, QDate& van, QDate& tot)
{
    // Counts the quarters from zero: January to March gives 0, November gives (11 - 1) / 3 = 3.
    const int q = (dag.month() - 1) / 3;
    // In the first quarter the previous one lies in the year before: a day in February 2031 gives
    // 1 October to 31 December 2030.
    if (q == 0) {
        van = QDate(dag.year() - 1, 10, 1);
        tot = QDate(dag.year() - 1, 12, 31);
        return;
    }
    van = QDate(dag.year(), 3 * (q - 1) + 1, 1);
    // One day before the current quarter starts, which avoids knowing the length of the month. In
    // November q is 3: the start is 1 July and the end 1 October minus a day, 30 September.
    tot = QDate(dag.year(), 3 * q + 1, 1).addDays(-1);
}

// Reads a whole number without limiting its range: "120" gives 120. Empty text and anything that
// is no whole number, such as "12,5", give 0, the same value as a typed zero. The field's label
// calls empty "calculated".
int HandmatigProRata(const QString& tekst)
{
    bool ok = false;
    const int p = tekst.trimmed().toInt(&ok);
    return ok ? p : 0;
}

// Lays out figures that arrive ready-made; only the share that cannot be deducted is worked out
// here, for the text. The three rows with ids above 900000000 appear bold through KopRijVet.
std::vector<TRapportRij> ProRataRijen(const TProRataRec& p)
{
    auto r = [](int id, const QString& post, const QString& uitleg, const QString& bedrag) {
        return TRapportRij{id, {post, uitleg, bedrag}};
    };
    return {
        r(1, QStringLiteral("Omzet vrijgesteld"), QStringLiteral("rekeningen met toewijzing vrijgesteld"),
          EuroTekst(p.OmzetVrijgesteld)),
        r(2, QStringLiteral("Omzet belast"), QStringLiteral("rekeningen met toewijzing belast"), EuroTekst(p.OmzetBelast)),
        r(3, QStringLiteral("Pro-rata berekend"),
          QStringLiteral("%1% aftrekbaar (belast / totaal, naar boven afgerond)").arg(p.PercentageBerekend), QString()),
        r(900000001, QStringLiteral("PRO-RATA GEBRUIKT"), QStringLiteral("%1% aftrekbaar").arg(p.PercentageGebruikt),
          QString()),
        r(4, QStringLiteral("Verschuldigde btw"), QStringLiteral("omzetbelasting"), EuroTekst(p.VerschuldigdeBtw)),
        r(5, QStringLiteral("Voorbelasting direct"), QStringLiteral("volledig aftrekbaar (belast)"),
          EuroTekst(p.VoorbelastingBelast)),
        r(6, QStringLiteral("Voorbelasting algemeen"), QStringLiteral("gemengd gebruik, naar rato"),
          EuroTekst(p.VoorbelastingAlgemeen)),
        r(7, QStringLiteral("Niet aftrekbaar"), QStringLiteral("algemeen x %1%").arg(100 - p.PercentageGebruikt),
          EuroTekst(p.NietAftrekbaar)),
        r(8, QStringLiteral("Al gecorrigeerd"), QStringLiteral("geboekt op de pro-rata-rekening"),
          EuroTekst(p.ReedsGecorrigeerd)),
        r(900000002, QStringLiteral("Nog te boeken"), QStringLiteral("correctie: kosten aan pro-rata-rekening"),
          EuroTekst(p.TeBoeken)),
        r(900000003, QStringLiteral("Btw te betalen"), QStringLiteral("verschuldigd - aftrekbare voorbelasting"),
          EuroTekst(p.TeBetalen)),
    };
}

QString AuditfileNaam(const QDate& van, const QDate& tot)
{
    return QStringLiteral("Auditfile_") + van.toString(QStringLiteral("yyyyMMdd")) + u'_' +
           tot.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".xaf");
}

// Unlike HandmatigProRata this limits the range: 0 to 100 passes, while 120 or -5 gives 0, just as
// empty or unreadable text does.
int ProRataInvoer(const QString& tekst)
{
    bool ok = false;
    const int p = tekst.trimmed().toInt(&ok);
    return ok && p >= 0 && p <= 100 ? p : 0;
}

// Rows from id 100 up are the totals, which the grid of the VAT screen shows in bold. The ids need
// not rise from row to row; the order is that of this list.
std::vector<TRapportRij> BtwAangifteRijen(const TBtwAangifteRec& a)
{
    return {
        {1, {QStringLiteral("Belaste omzet (excl. btw)"), EuroTekst(a.OmzetBelastExcl), QString()}},
        {2, {QStringLiteral("Vrijgestelde omzet (medische voetzorg)"), EuroTekst(a.OmzetVrijgesteldExcl), QString()}},
        {100, {QStringLiteral("Verschuldigde btw over de omzet"), EuroTekst(a.VerschuldigdeBtw),
               QStringLiteral("rubriek 1")}},
        {3, {QStringLiteral("Voorbelasting 100% belast"), EuroTekst(a.VoorbelastingBelast),
             QStringLiteral("volledig aftrekbaar")}},
        {4, {QStringLiteral("Voorbelasting 100% vrijgesteld"), EuroTekst(a.VoorbelastingVrijgesteld),
             QStringLiteral("niet aftrekbaar")}},
        {5, {QStringLiteral("Voorbelasting gemengd (totaal)"), EuroTekst(a.VoorbelastingGemengd),
             QStringLiteral("pro-rata %1%").arg(a.ProRataPercentage)}},
        {6, {QStringLiteral("  waarvan aftrekbaar"), EuroTekst(a.VoorbelastingGemengdAftrekbaar), QString()}},
        {101, {QStringLiteral("Totaal aftrekbare voorbelasting"), EuroTekst(a.TotaalAftrekbaar),
               QStringLiteral("rubriek 5b")}},
        {102, {QStringLiteral("TE BETALEN (negatief = terug te vragen)"), EuroTekst(a.TeBetalen), QString()}},
    };
}

namespace {

// The settings cache for one batch of reads, given back whatever happens.
struct TInstellingenBatch {
    TInstellingenBatch() { LaadPraktijkInstellingen(); }
    ~TInstellingenBatch() { VrijPraktijkInstellingen(); }
    // A copy would give back the same cache a second time when destroyed.
    TInstellingenBatch(const TInstellingenBatch&) = delete;
    TInstellingenBatch& operator=(const TInstellingenBatch&) = delete;
};

// Reads one practice setting and lets MetPraktijkTerugval settle the text from the key and the
// value found.
QString PraktijkTekst(const QString& sleutel)
{
    return MetPraktijkTerugval(sleutel, LeesPraktijkInstelling(sleutel));
}

} // namespace

TFmxBtwAangifte::TFmxBtwAangifte(QObject* eigenaar, QWidget* vorm, QWidget* ouder)
    : TFmxScherm(eigenaar, vorm, ouder)
{
    FLayout = KvlVulVlak(ouder);
    // The screen opens on the quarter before the current one, worked out from today's date.
    QDate van, tot;
    VorigKwartaal(Klok::Vandaag(), van, tot);
    auto* balk = new TKvlFilterBalk(FLayout);
    KvlDock(balk, KvlUitlijn::Boven, {}, -1, 44);
    // No change handlers: a new period is computed on request only.
    FDtVan = balk->Datum(QStringLiteral("Van"), van, 115, {});
    FDtTot = balk->Datum(QStringLiteral("t/m"), tot, 115, {});
    FEdProRata = balk->Zoek(QStringLiteral("Pro-rata % (leeg = berekend)"), QString(), 60);
    // Outside 0 to 100 it goes as "computed"; only what cannot be meant at all is refused.
    KvlZetGetal(FEdProRata, TKvlGetal::Getal);
    balk->Knop(QStringLiteral("Berekenen"), 85, [this] { Bereken(); });
    balk->Knop(QStringLiteral("Afdrukken"), 85, [this] { AangifteAfdrukken(); });

    FGrid = new TKvlGrid(FLayout, QStringLiteral("btwaangifte"));
    KvlDock(FGrid, KvlUitlijn::Vullen);
    FGrid->ZetSorteren(false);
    FGrid->Kolom(QStringLiteral("Omschrijving"), 360);
    FGrid->Kolom(QStringLiteral("Bedrag"), 130, TKvlKolSoort::ksBedrag);
    FGrid->Kolom(QStringLiteral("Toelichting"), 360);
    FGrid->ZetStrekKolom(2);
    // A lower limit than in KopRijVet, as the rows of this return use small ids.
    FGrid->OnOpmaak = [](int id, int, TKvlCelOpmaak& opmaak) {
        if (id >= 100)
            opmaak.Vet = true;
    };
    FGrid->Klaar();
}

void TFmxBtwAangifte::Laad()
{
    if (Online())
        Bereken();
}

// Calculates the return for the period in the fields. The new figures are kept in a local until
// the call succeeds, so after a refusal or failure the grid, FA and the remembered period still
// belong together.
void TFmxBtwAangifte::Bereken()
{
    const QDate van = KvlDatum(FDtVan);
    const QDate tot = KvlDatum(FDtTot);
    if (tot < van) {
        KvlMelding(QStringLiteral("De tot-datum ligt voor de van-datum."));
        return;
    }
    if (!KvlGetalGoed(FEdProRata))
        return;
    TBtwAangifteRec a;
    try {
        a = TBoekhoudData::BtwAangifte(van.startOfDay(), tot.startOfDay(), ProRataInvoer(FEdProRata->text()));
    } catch (const std::exception& e) {
        KvlMelding(QStringLiteral("Btw-aangifte berekenen mislukt: ") + GebruikersTekst(e));
        return;
    }
    // Figures and period are replaced as a set; the printout relies on this to name the period to
    // which the amounts belong, even if the date fields have been changed since.
    FA = a;
    FVanA = van;
    FTotA = tot;
    FGrid->Leeg();
    for (const auto& r : BtwAangifteRijen(FA))
        FGrid->Rij(r.Id, r.Waarden);
    FGrid->Klaar();
    FGrid->ZetInfo(QStringLiteral("Pro-rata berekend uit de omzet: %1%; gebruikt: %2%. Vul een ander percentage in "
                                  "voor het werkelijke gebruik.")
                       .arg(FA.ProRataBerekend)
                       .arg(FA.ProRataPercentage));
}

// Prints the rows as they stand in the grid without calculating again. Returns what the report's
// display gives back, or an empty text when that fails.
QString TFmxBtwAangifte::AangifteAfdrukken()
{
    QStringList koppen, totaal;
    std::vector<QStringList> rijen;
    FGrid->Inhoud(koppen, rijen, totaal);
    TKvlRapport r(QStringLiteral("Btw-aangifteberekening"));
    {
        // The block ends the batch right after the practice details are read, so the settings
        // cache is not held while the report is put together and shown.
        TInstellingenBatch batch;
        r.Kop(PraktijkTekst(QStringLiteral("PraktijkNaam")), 1);
        r.Regel(QStringLiteral("KvK: ") + PraktijkTekst(QStringLiteral("KvkNummer")) + QStringLiteral("   Btw-nummer: ")
                + PraktijkTekst(QStringLiteral("BtwNummer")));
    }
    r.Kop(QStringLiteral("Btw-aangifteberekening"), 2);
    // The period of the figures shown; before any figures, that of the edits.
    const QDate van = FVanA.isValid() ? FVanA : KvlDatum(FDtVan);
    const QDate tot = FTotA.isValid() ? FTotA : KvlDatum(FDtTot);
    // The three dates are filled in by one call and the percentage by the next, which takes the
    // remaining %4; the percent sign after it is printed as it is.
    r.Regel(QStringLiteral("Periode: %1 t/m %2   (opgesteld %3; pro-rata %4%)")
                .arg(DatumTekst(van), DatumTekst(tot), DatumTekst(Klok::Vandaag()))
                .arg(FA.ProRataPercentage));
    r.Ruimte();
    r.Tabel(koppen, rijen, {1});
    r.Voet(QStringLiteral("Berekening ter ondersteuning van de aangifte omzetbelasting; controleer de bedragen voor u "
                          "ze invult bij de Belastingdienst."));
    try {
        return r.Toon(Vorm());
    } catch (const std::exception& e) {
        KvlMelding(QStringLiteral("Afdrukken mislukt: ") + GebruikersTekst(e));
        return {};
    }
}

// ---------- bookkeeping export ----------

TFmxBoekhoudExport::TFmxBoekhoudExport(QObject* eigenaar, QWidget* vorm, QWidget* ouder)
    : TFmxScherm(eigenaar, vorm, ouder)
{
    FLayout = KvlVulVlak(ouder);
    auto* balk = new TKvlFilterBalk(FLayout);
    KvlDock(balk, KvlUitlijn::Boven, {}, -1, 44);
    FDtVan = balk->Datum(QStringLiteral("Van"), BeginJaar(), 115, {});
    // The end date starts at today, where the journal and the reports start with the last day of
    // the year.
    FDtTot = balk->Datum(QStringLiteral("t/m"), Klok::Vandaag(), 115, {});
    balk->Knop(QStringLiteral("Exporteren..."), 100, [this] { Exporteren(); });
    FLbl = new TKvlLabel(FLayout,
                         QStringList{QStringLiteral("Maakt drie bestanden voor de boekhouder of een boekhoudpakket "
                                                    "(puntkomma's, decimale komma, UTF-8):"),
                                     QStringLiteral("- facturen.csv: verkoopfacturen per regel, met btw"),
                                     QStringLiteral("- betalingen.csv: ontvangen betalingen per betaalwijze"),
                                     QStringLiteral("- inkopen.csv: inkopen met de btw-behandeling"), QString(),
                                     QStringLiteral("Voor een volledige administratie: Boekhouding > Financiële "
                                                    "overzichten > Auditfile (XAF).")}
                             .join(QStringLiteral("\r\n")));
    KvlDock(FLbl, KvlUitlijn::Boven, QMargins(16, 16, 16, 0), -1, 120);
    FLbl->setWordWrap(true);
    FLbl->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

// Checks the connection and the period before asking for a folder, so the user does not choose one
// for nothing. Cancelling that choice ends the export without a message.
void TFmxBoekhoudExport::Exporteren()
{
    if (!Online()) {
        KvlMelding(QStringLiteral("Exporteren kan alleen met verbinding."));
        return;
    }
    const QDate van = KvlDatum(FDtVan);
    const QDate tot = KvlDatum(FDtTot);
    // A reversed period would write files without rows and call it done.
    if (tot < van) {
        KvlMelding(QStringLiteral("De tot-datum ligt voor de van-datum."));
        return;
    }
    KvlBestandVraag vraag;
    // Asks for a folder instead of a file, because the export consists of several files with fixed
    // names.
    vraag.map = true;
    vraag.titel = QStringLiteral("Kies de map voor de exportbestanden");
    const QString map = KvlVraagBestand(Vorm(), vraag);
    if (map.isEmpty())
        return;
    try {
        TBoekhoudData::Exporteer(van.startOfDay(), tot.startOfDay(), map);
    } catch (const std::exception& e) {
        KvlMelding(QStringLiteral("Exporteren mislukt: ") + GebruikersTekst(e));
        return;
    }
    KvlMelding(QStringLiteral("Export gereed: facturen.csv, betalingen.csv en inkopen.csv in ") + map);
}
