/*
 * Shows bank links, accounts and transactions in three grids and lets the user fetch, match,
 * unmatch and mark them. Laad fills everything from the server; actions call TBankData and then
 * reload what they may have changed. VulMutaties replaces FTrans and FTransIndex together, so
 * pointers into the list end at a reload. Matching requests go through FKoppeling.Voer with a key
 * and a check that rereads the transaction after a lost answer. FStil marks changes made by code,
 * so that the controls' handlers do not answer them.
 */
#include "uFmxBank.h"

#include "uBoekHulp.h"
#include "uBoekhoudData.h"
#include "uClientSession.h"
#include "uDataHulp.h"
#include "uDatum.h"
#include "uFout.h"
#include "uGebruikersTekst.h"
#include "uKlok.h"
#include "uKvlEenMelding.h"
#include "uKvlEenmaal.h"
#include "uKvlRapport.h"
#include "uKvlVenster.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <memory>

namespace {

QString MomentTekst(const QDateTime& m)
{
    // Empty for an unset moment (0 or before).
    if (!kvl::IsEchteDatum(m))
        return QString();
    return m.toString(QStringLiteral("dd-MM-yyyy hh:mm"));
}

} // namespace

TFmxBank::TFmxBank(QObject* eigenaar, QWidget* vorm, QWidget* ouder)
    : TFmxScherm(eigenaar, vorm, ouder)
{
    // The button bar, status line and splitter all hang below FLayout, so deleting it in the
    // destructor takes the controls down together.
    FLayout = KvlVulVlak(ouder);
    Bouw();
}

TFmxBank::~TFmxBank()
{
    // The answer of a fetch under way is dropped with the screen.
    FTaak.Vergeet();
    // The dim layer hangs on the form and not on FLayout, so it needs its own delete; otherwise it
    // would go on covering the form after the screen has gone. Without a fetch the pointer is null
    // and the delete does nothing.
    delete FDim.data();
    // The controls call back into the screen: they go with it.
    delete FLayout.data();
}

// Builds the controls once, from top to bottom. The order of the Kolom calls fixes the column
// numbers used elsewhere: the cell lists passed to Rij and Totaal, the test for column 4 in
// FGRek's OnKlik, and columns 4 and 6 in MutatieOpmaak.
void TFmxBank::Bouw()
{
    auto* knoppen = new TKvlFilterBalk(FLayout);
    KvlDock(knoppen, KvlUitlijn::Boven, {}, -1, 44);
    knoppen->Knop(QStringLiteral("Rekening koppelen..."), 140, [this] { Koppelen(); });
    knoppen->Knop(QStringLiteral("Nu ophalen"), 90, [this] { NuOphalen(); });
    knoppen->Knop(QStringLiteral("Verbreken"), 85, [this] { Verbreken(); });
    FKnAfl = knoppen->Knop(QStringLiteral("Afletteren ▾"), 100, [this] { MenuAfl(); });
    FVkAuto = knoppen->Vink(QStringLiteral("Automatisch afletteren"), false, 170);
    // The toggled signal also comes when code changes the box, which is why AutoGewijzigd looks at
    // FStil.
    connect(FVkAuto, &QCheckBox::toggled, this, [this] { AutoGewijzigd(); });
    FKnStatus = knoppen->Knop(QStringLiteral("Status ▾"), 80, [this] { MenuStatus(); });
    FKnLijst = knoppen->Knop(QStringLiteral("Lijst ▾"), 70, [this] { MenuLijst(); }, true);

    FLblStatus = new TKvlLabel(FLayout);
    KvlDock(FLblStatus, KvlUitlijn::Boven, QMargins(10, 2, 10, 0), -1, 24);
    FLblStatus->ZetAfkappen(true);

    // Links and accounts above, transactions below; the user moves the border.
    auto* splitter = new QSplitter(Qt::Vertical, FLayout);
    KvlDock(splitter, KvlUitlijn::Vullen);
    splitter->setHandleWidth(5);
    splitter->setChildrenCollapsible(false);

    auto* band = new QWidget(splitter);
    TKvlDock::Van(band);
    band->setMinimumHeight(110);
    FGRek = new TKvlGrid(band, QStringLiteral("bank-rekeningen"));
    FGRek->setAccessibleName(QStringLiteral("Rekeningen"));
    KvlDock(FGRek, KvlUitlijn::Rechts, {}, 560);
    FGRek->Kolom(QStringLiteral("IBAN"), 170);
    FGRek->Kolom(QStringLiteral("Naam"), 130);
    FGRek->Kolom(QStringLiteral("Saldo"), 100, TKvlKolSoort::ksBedrag);
    FGRek->Kolom(QStringLiteral("Nieuw"), 55, TKvlKolSoort::ksGetal);
    FGRek->Kolom(QStringLiteral("Ophalen"), 68);
    FGRek->ZetStrekKolom(1);
    FGRek->OnKlik = [this](int id, int kolom) {
        // Column 4 is Ophalen; a click in another column switches nothing.
        if (kolom != 4)
            return;
        for (const auto& r : FRekeningen)
            if (r.Id == id) {
                // The new value is the opposite of what was last loaded, not of what the server
                // holds now.
                const bool aan = !r.Actief;
                try {
                    TBankData::ZetRekeningActief(id, aan);
                } catch (const std::exception& e) {
                    KvlMelding(QStringLiteral("Wijzigen mislukt: ") + GebruikersTekst(e));
                }
                // Reloaded after a failure too, so the cell shows the server's state and not the
                // one asked for.
                LaadRekeningen();
                // The return is needed: LaadRekeningen has just replaced the list this loop walks
                // through, so another step would use a dead iterator.
                return;
            }
    };
    FGRek->OnOpen = [this](int id) {
        // Entry 0 of the choice is "Alle rekeningen", so an account sits one place further than in
        // FRekeningen: the account at index 1 is entry 2.
        for (size_t i = 0; i < FRekeningen.size(); ++i)
            if (FRekeningen[i].Id == id)
                FCbRekening->setCurrentIndex(int(i) + 1);
    };

    FGKop = new TKvlGrid(band, QStringLiteral("bank-koppelingen"));
    FGKop->setAccessibleName(QStringLiteral("Bankkoppelingen"));
    KvlDock(FGKop, KvlUitlijn::Vullen);
    FGKop->Kolom(QStringLiteral("Bank"), 90);
    FGKop->Kolom(QStringLiteral("Omschrijving"), 150);
    FGKop->Kolom(QStringLiteral("Status"), 150);
    FGKop->Kolom(QStringLiteral("Laatst opgehaald"), 130);
    FGKop->Kolom(QStringLiteral("Toegang tot"), 90, TKvlKolSoort::ksDatum);
    FGKop->ZetStrekKolom(1);
    FGKop->OnKies = [this](int id) {
        for (const auto& k : FKoppelingen)
            if (k.Id == id && !k.LaatsteFout.isEmpty())
                FGKop->ZetInfo(QStringLiteral("Laatste fout: ") + k.LaatsteFout);
    };

    auto* onder = new QWidget(splitter);
    TKvlDock::Van(onder);
    auto* filter = new TKvlFilterBalk(onder);
    KvlDock(filter, KvlUitlijn::Boven, {}, -1, 44);
    FCbRekening = filter->Keuze(QStringLiteral("Rekening"), {QStringLiteral("Alle rekeningen")}, 230,
                                [this] { FilterGewijzigd(); }, 0);
    // The order of these entries must match the array statussen in LaadMutaties, which turns the
    // chosen index into the server's status.
    FCbStatus = filter->Keuze(QStringLiteral("Status"),
                              {QStringLiteral("Alle"), QStringLiteral("Nieuw"), QStringLiteral("Verwerkt"),
                               QStringLiteral("Genegeerd")},
                              100, [this] { FilterGewijzigd(); }, 1);
    const QDate vandaag = Klok::Vandaag();
    // addMonths stays within the month: three months before 31 May is the last day of February.
    FDtVan = filter->Datum(QStringLiteral("Van"), vandaag.addMonths(-3), 115, [this] { FilterGewijzigd(); });
    FDtTot = filter->Datum(QStringLiteral("t/m"), vandaag, 115, [this] { FilterGewijzigd(); });
    FZoek = filter->Zoek(QStringLiteral("Zoeken"), QStringLiteral("naam, IBAN, omschrijving (Enter)"), 200);
    // Typing alone does not search; eventFilter waits for Enter and then loads.
    FZoek->installEventFilter(this);

    FGTrans = new TKvlGrid(onder, QStringLiteral("bank-mutaties"));
    FGTrans->setAccessibleName(QStringLiteral("Mutaties"));
    KvlDock(FGTrans, KvlUitlijn::Vullen);
    FGTrans->ZetVinkKolom(true);
    // The date column also holds the total row's "n mutaties".
    FGTrans->Kolom(QStringLiteral("Datum"), 100, TKvlKolSoort::ksDatum);
    // Every row carries an IBAN, shown in groups of four: as wide as one.
    FGTrans->Kolom(QStringLiteral("Rekening"), 165);
    FGTrans->Kolom(QStringLiteral("Tegenpartij"), 180);
    FGTrans->Kolom(QStringLiteral("Omschrijving"), 280);
    FGTrans->Kolom(QStringLiteral("Bedrag"), 95, TKvlKolSoort::ksBedrag);
    FGTrans->Kolom(QStringLiteral("Status"), 80);
    FGTrans->Kolom(QStringLiteral("Afletteren"), 230);
    FGTrans->Kolom(QStringLiteral("Opmerking"), 120);
    FGTrans->ZetStrekKolom(3);
    FGTrans->OnKies = [this](int) { ToonMutatieInfo(); };
    FGTrans->OnOpen = [this](int) { KoppelenAan(); };
    FGTrans->OnRechtsKlik = [this](const QPoint& p) { RechtsKlik(p); };
    // Cells are styled by row id through FTransIndex and not by row position, so a sorted grid
    // still gets the right record. An id that is not in the index keeps the default style.
    FGTrans->OnOpmaak = [this](int id, int kolom, TKvlCelOpmaak& o) {
        if (const auto it = FTransIndex.constFind(id); it != FTransIndex.cend())
            MutatieOpmaak(FTrans[*it], kolom, o);
    };
    splitter->addWidget(band);
    splitter->addWidget(onder);
    // Index 0 is the band with links and accounts, 1 the part with transactions: extra height goes
    // to the transactions.
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    // Room for three accounts and their total without scrolling.
    splitter->setSizes({184, 600});
    FGKop->Klaar();
    FGRek->Klaar();
    FGTrans->Klaar();
}

bool TFmxBank::eventFilter(QObject* o, QEvent* e)
{
    if (o == FZoek && e->type() == QEvent::KeyPress) {
        const int toets = static_cast<QKeyEvent*>(e)->key();
        if (toets == Qt::Key_Return || toets == Qt::Key_Enter) {
            LaadMutaties();
            // Returning true consumes the key, so Enter does nothing else in the form.
            return true;
        }
    }
    return TFmxScherm::eventFilter(o, e);
}

void TFmxBank::Laad()
{
    if (!Online())
        return;
    LaadStatus();
    // setChecked fires toggled when the value changes. Without FStil, AutoGewijzigd would send the
    // value just read straight back to the server.
    FStil = true;
    try {
        FVkAuto->setChecked(TBankData::AutomatischAfletteren());
    } catch (const std::exception&) {
        // The box keeps what it showed.
    }
    // Reset after the try block, so a failed read cannot leave the handlers silenced.
    FStil = false;
    // Against a failing server: one message, not one box per list.
    TKvlEenMelding eenMelding;
    // The accounts come before the transactions because LaadMutaties looks up the chosen account
    // in FRekeningen.
    LaadKoppelingen();
    LaadRekeningen();
    LaadMutaties();
}

// A failure is shown in the status line itself instead of a box. FBanken then keeps its earlier
// value, which Koppelen uses for its list of banks.
void TFmxBank::LaadStatus()
{
    try {
        const TBankStatusRec s = TBankData::Status();
        FBanken = s.Banken;
        FLblStatus->setText(BankStatusTekst(s.Melding));
        FLblStatus->ZetKleur(BankStatusKleur(s));
    } catch (const std::exception& e) {
        FLblStatus->setText(QStringLiteral("Bankstatus ophalen mislukt: ") + GebruikersTekst(e));
        FLblStatus->ZetKleur(KleurRood);
    }
}

void TFmxBank::LaadKoppelingen()
{
    HaalLijst(FKoppelingen, [] { return TBankData::Koppelingen(); }, QStringLiteral("Koppelingen ophalen mislukt: "));
    // Rebuilding the grid loses the chosen row, so its id is taken before Leeg and chosen again
    // after Klaar. LaadRekeningen and VulMutaties do the same.
    const int gekozen = FGKop->GekozenId();
    FGKop->Leeg();
    for (const auto& k : FKoppelingen)
        FGKop->Rij(k.Id, {BankNaam(k.Bank), k.Omschrijving, KoppelingStatusTekst(k.Status), MomentTekst(k.LaatsteSync),
                          DatumTekst(k.ToegangTot)});
    FGKop->Klaar();
    if (gekozen > 0)
        FGKop->Kies(gekozen);
    FGKop->ZetInfo(FKoppelingen.empty() ? QStringLiteral("Nog geen bank gekoppeld: klik op Rekening koppelen...")
                                        : QString());
}

void TFmxBank::LaadRekeningen()
{
    HaalLijst(FRekeningen, [] { return TBankData::Rekeningen(); }, QStringLiteral("Rekeningen ophalen mislukt: "));
    const int gekozen = FGRek->GekozenId();
    FGRek->Leeg();
    Currency som;
    for (const auto& r : FRekeningen) {
        FGRek->Rij(r.Id, {IbanOpmaak(r.Iban), r.Naam, EuroTekst(r.Saldo), QString::number(r.AantalNieuw),
                          r.Actief ? QStringLiteral("☑ ja") : QStringLiteral("☐ nee")});
        // Accounts with fetching switched off count in the total as well.
        som += r.Saldo;
    }
    FGRek->Totaal({QStringLiteral("Totaal"), QString(), EuroTekst(som), QString(), QString()});
    FGRek->Klaar();
    if (gekozen > 0)
        FGRek->Kies(gekozen);
    FGRek->ZetInfo(QStringLiteral("Klik op Ophalen om een rekening aan of uit te zetten; dubbelklik = alleen die "
                                  "mutaties."));
    // Clearing, filling and choosing each change the current index; FStil stops FilterGewijzigd
    // from loading the transactions for every step.
    FStil = true;
    const int vorige = FCbRekening->currentIndex();
    FCbRekening->clear();
    QStringList items{QStringLiteral("Alle rekeningen")};
    for (const auto& r : FRekeningen)
        items << IbanOpmaak(r.Iban) + u' ' + r.Naam;
    FCbRekening->addItems(items);
    // The choice is restored by position. With three accounts there are four entries and 3 is
    // valid; when one account has gone, 3 falls outside the list and the choice returns to "Alle
    // rekeningen".
    FCbRekening->setCurrentIndex(vorige >= 0 && vorige < items.size() ? vorige : 0);
    FStil = false;
}

void TFmxBank::FilterGewijzigd()
{
    if (FStil || !Online())
        return;
    LaadMutaties();
}

void TFmxBank::LaadMutaties()
{
    const int ri = FCbRekening->currentIndex();
    // Entry 0 and an empty choice (-1) both give account id 0; entry 2 gives FRekeningen[1]. The
    // upper bound guards against a choice that is longer than the list.
    const int rekeningId = ri >= 1 && ri <= int(FRekeningen.size()) ? FRekeningen[size_t(ri - 1)].Id : 0;
    static const QString statussen[] = {QString(), QStringLiteral("nieuw"), QStringLiteral("verwerkt"),
                                        QStringLiteral("genegeerd")};
    // An index of -1, nothing chosen, becomes 0 and so is treated as "Alle".
    const int si = std::clamp(FCbStatus->currentIndex(), 0, 3);
    std::vector<TTransactieRec> trans;
    try {
        trans = TBankData::Transacties(rekeningId, KvlDatum(FDtVan).startOfDay(), KvlDatum(FDtTot).startOfDay(),
                                       statussen[si], FZoek->text().trimmed());
    } catch (const std::exception& e) {
        // After a failure the grid becomes empty, so no rows stay behind that belong to an earlier
        // filter.
        trans.clear();
        KvlMelding(QStringLiteral("Mutaties ophalen mislukt: ") + GebruikersTekst(e));
    }
    VulMutaties(std::move(trans));
}

// Takes over a new list and rebuilds the index and the grid from it. The index has to be ready
// before the rows are added, because OnOpmaak and HuidigeMutatie find their record through it.
// Pointers handed out earlier by HuidigeMutatie are invalid from here on.
void TFmxBank::VulMutaties(std::vector<TTransactieRec> trans)
{
    FTrans = std::move(trans);
    FTransIndex.clear();
    FTransIndex.reserve(qsizetype(FTrans.size()));
    for (size_t i = 0; i < FTrans.size(); ++i)
        FTransIndex.insert(FTrans[i].Id, i);
    const int gekozen = FGTrans->GekozenId();
    FGTrans->Leeg();
    for (const auto& t : FTrans)
        FGTrans->Rij(t.Id, {DatumTekst(t.Boekdatum), IbanOpmaak(t.RekeningIban), t.TegenNaam, t.Omschrijving,
                            EuroTekst(t.Bedrag), TransactieStatusTekst(t.Status), t.AfletterTekst(), t.Opmerking});
    FGTrans->Totaal(MutatieTotalen(FTrans));
    FGTrans->Klaar();
    if (gekozen > 0)
        FGTrans->Kies(gekozen);
    // Called explicitly because the row chosen before may not be in the new list; the info line
    // must then follow.
    ToonMutatieInfo();
}

void TFmxBank::ToonMutatieInfo()
{
    FGTrans->ZetInfo(MutatieInfo(HuidigeMutatie()));
}

// The pointer leads into FTrans and holds until the next VulMutaties. Callers copy what they need
// before they open a question or reload. Null means that no row is chosen or that its id is not in
// the index.
const TTransactieRec* TFmxBank::HuidigeMutatie() const
{
    const int id = FGTrans->GekozenId();
    if (id == 0)
        return nullptr;
    const auto it = FTransIndex.constFind(id);
    return it == FTransIndex.cend() ? nullptr : &FTrans[*it];
}

// Returns copies, so the selection stays usable after the lists have been reloaded.
std::vector<TTransactieRec> TFmxBank::Selectie() const
{
    const TTransactieRec* h = HuidigeMutatie();
    return MutatieSelectie(FTrans, FGTrans->Aangevinkt(), h ? h->Id : 0);
}

// Like HuidigeMutatie, this gives a pointer into a list, valid until LaadKoppelingen replaces it.
const TKoppelingRec* TFmxBank::GekozenKoppeling() const
{
    const int id = FGKop->GekozenId();
    for (const auto& k : FKoppelingen)
        if (k.Id == id && id != 0)
            return &k;
    return nullptr;
}

void TFmxBank::ZetMutatieStatus(const QString& status)
{
    const auto sel = Selectie();
    if (sel.empty()) {
        KvlMelding(QStringLiteral("Kies of vink eerst een mutatie aan."));
        return;
    }
    // One request per transaction, stopping at the first failure. When the third of five fails,
    // the first two keep their new status; that is why the lists are reloaded in both cases.
    for (const auto& t : sel) {
        try {
            // The call takes status and remark together, so the existing remark is passed along
            // with the new status.
            TBankData::ZetStatus(t.Id, status, t.Opmerking);
        } catch (const std::exception& e) {
            KvlMelding(QStringLiteral("Status zetten mislukt: ") + GebruikersTekst(e));
            break;
        }
    }
    // The ticks are cleared so that the next action does not apply to the same rows again.
    FGTrans->VinkAlles(false);
    LaadMutaties();
    // The accounts grid shows the number of new transactions per account, which a status change
    // can alter.
    LaadRekeningen();
}

void TFmxBank::Opmerking()
{
    const TTransactieRec* t = HuidigeMutatie();
    if (!t)
        return;
    // Copied because a reload while the input is open would replace FTrans and leave t dangling.
    // The status goes back unchanged with the new remark.
    const int id = t->Id;
    const QString status = t->Status;
    KvlInvoer(QStringLiteral("Opmerking"),
              QStringLiteral("Opmerking bij ") + t->TegenNaam + QStringLiteral(" (") + EuroTekst(t->Bedrag)
                  + QStringLiteral("):"),
              t->Opmerking, [this, zelf = QPointer<TFmxBank>(this), id, status](const QString& tekst) {
                  if (!zelf)
                      return;
                  try {
                      TBankData::ZetStatus(id, status, tekst.trimmed());
                  } catch (const std::exception& e) {
                      KvlMelding(QStringLiteral("Opslaan mislukt: ") + GebruikersTekst(e));
                  }
                  // The screen is tested again after the request; the reload also follows a
                  // failure.
                  if (zelf)
                      LaadMutaties();
              });
}

void TFmxBank::Koppelen()
{
    // The codes come from the last status that was read. The list is also captured by the button
    // below, so the index chosen in the window keeps pointing at the same bank.
    const QStringList codes = BankCodes(FBanken);
    if (codes.isEmpty()) {
        KvlMelding(QStringLiteral("Er is op de server nog geen bank ingesteld (tolmaren.ini). Neem contact op met "
                                  "Kravelin."));
        return;
    }
    QStringList namen;
    for (const QString& c : codes)
        namen << BankNaam(c);
    auto* v = new TKvlVenster(Vorm(), QStringLiteral("Rekening koppelen"), 540, 380);
    QComboBox* cb = v->Keuze(QStringLiteral("Bank"), namen, 0);
    cb->setObjectName(QStringLiteral("bank"));
    QLineEdit* oms = v->Invoer(QStringLiteral("Omschrijving (bv. Zakelijke rekening)"), QString());
    oms->setObjectName(QStringLiteral("omschrijving"));
    QLineEdit* iban = v->Invoer(QStringLiteral("IBAN (alleen ABN AMRO)"), QString());
    iban->setObjectName(QStringLiteral("iban"));
    TKvlLabel* uitleg = v->Tekst(QStringLiteral("Rabobank en ING: de toestemmingspagina van de bank opent in de "
                                                "browser. ABN AMRO: de goedkeuring loopt via ABN AMRO zelf (internet "
                                                "bankieren). De koppeling en de sleutels blijven op de server."),
                                 Thema().TekstZacht);
    uitleg->setWordWrap(true);
    QPointer<TKvlVenster> vp = v;
    v->Knop(QStringLiteral("Koppelen"), [this, zelf = QPointer<TFmxBank>(this), vp, codes, cb, oms, iban] {
        if (!zelf)
            return;
        const int i = cb->currentIndex();
        const QString code = codes.value(i >= 0 ? i : 0);
        // Brought to one form before sending: "nl00 bank 0123" becomes "NL00BANK0123".
        QString nummer = iban->text().trimmed().toUpper();
        nummer.remove(u' ');
        if (code == QStringLiteral("abnamro") && nummer.isEmpty()) {
            KvlMelding(QStringLiteral("Vul bij ABN AMRO het IBAN in."));
            return;
        }
        const QString omschrijving = oms->text().trimmed();
        // The key by which FStart recognises a repeated request. Another description makes another
        // key, so a second account at the same bank is a separate request.
        const QString sleutel = code + u'/' + omschrijving;
        QString antwoord;
        // The callback below fills antwoord and gelukt by reference and both are read right after
        // the call, so this relies on KvlEerstVragen running it before it returns.
        bool gelukt = false;
        // The consent page comes only with the answer: after a lost one the
        // link may stand waiting, and only the user can say whether to
        // start it again.
        KvlEerstVragen(this, FStart, sleutel,
                       QStringLiteral("Het koppelen met ") + BankNaam(code) +
                           QStringLiteral(" is misschien al gestart: het antwoord van de server kwam niet aan. Toch "
                                          "opnieuw starten?"),
                       [&, this] {
                           try {
                               antwoord = FStart.Voer(
                                   sleutel, [&] { return TBankData::StartKoppeling(code, omschrijving, nummer); },
                                   nullptr);
                               gelukt = true;
                           } catch (const std::exception& e) {
                               KvlMelding(QStringLiteral("Koppelen kan niet worden gestart: ") + GebruikersTekst(e));
                               // With an unknown outcome the link may exist on the server after
                               // all, so the list is loaded to show it.
                               if (IsOnbekend(e))
                                   LaadKoppelingen();
                           }
                       });
        // Still false when the request failed or was not carried out. The window then stays open
        // with what the user typed.
        if (!gelukt)
            return;
        if (vp)
            vp->Sluit();
        // The answer is either an address or a message. An address must pass MagToestemmingOpenen
        // before KvlOpen gets it; an answer that does not pass is shown as text.
        if (MagToestemmingOpenen(antwoord) && KvlOpen(antwoord))
            KvlMelding(QStringLiteral("De pagina van ") + BankNaam(code) + QStringLiteral(" is geopend in de ")
                       + QStringLiteral("browser. Geef daar toestemming; daarna verschijnt de koppeling ")
                       + QStringLiteral("hier (Vernieuwen)."));
        else if (!MagToestemmingOpenen(antwoord))
            KvlMelding(antwoord);
        if (zelf)
            LaadKoppelingen();
    }, true, true, 110);
    KnopAnnuleren(v);
    v->Toon();
}

void TFmxBank::NuOphalen()
{
    // One fetch at a time; the layer takes every input meanwhile.
    if (FTaak.Bezig())
        return;
    const TKoppelingRec* k = GekozenKoppeling();
    // The id of the chosen link is sent when its status is "actief", in upper or lower case. With
    // no link chosen, or one with another status, the request carries 0.
    const int id = k && k->Status.compare(QStringLiteral("actief"), Qt::CaseInsensitive) == 0 ? k->Id : 0;
    auto* dim = new TKvlDimLaag(Vorm());
    // Kept in a member so that both klaar and the destructor can remove the layer.
    FDim = dim;
    const TKvlThema t = Thema();
    auto* kaart = new TKvlVlak(dim);
    kaart->ZetVulling(t.Vlak);
    kaart->ZetHoek(t.Hoek);
    KvlDock(kaart, KvlUitlijn::Midden, {}, 440, 90);
    TKvlDock::Van(kaart);
    auto* tekst = new TKvlLabel(kaart, QStringLiteral("Bezig met ophalen bij de bank...\r\nDit kan enkele minuten "
                                                      "duren."));
    tekst->setObjectName(QStringLiteral("ophaaltekst"));
    tekst->setAlignment(Qt::AlignCenter);
    tekst->setWordWrap(true);
    KvlDock(tekst, KvlUitlijn::Vullen, QMargins(16, 10, 16, 10));
    dim->show();
    dim->raise();
    // Remembered at the start: a different token when the answer arrives means that the session
    // has changed, and the answer belongs to the old one.
    const QString token = TClientSession::Instance().Token();
    // Shared end of a fetch, for success and failure. It uses this without a test of its own,
    // which rests on the destructor calling FTaak.Vergeet.
    auto klaar = [this, token](const QString& antwoord, bool gelukt) {
        // Removed first, on every path, so the messages below do not appear while the layer still
        // blocks the form.
        delete FDim.data();
        // A logout meanwhile drops the answer.
        if (TClientSession::Instance().Token() != token)
            return;
        if (!gelukt) {
            KvlMelding(QStringLiteral("Ophalen mislukt: ") + antwoord);
            return;
        }
        // The reloads' failures and the bank's answer in one box.
        TKvlEenMelding eenMelding;
        LaadKoppelingen();
        LaadRekeningen();
        LaadMutaties();
        KvlMelding(antwoord);
    };
    // The work gets the id by value and touches nothing of the screen; showing the result is left
    // to klaar.
    FTaak.Start<QString>([id] { return TBankData::Synchroniseer(id); },
                         [klaar](QString antwoord) { klaar(antwoord, true); },
                         [klaar](const QString& fout) { klaar(fout, false); });
}

void TFmxBank::Verbreken()
{
    const TKoppelingRec* k = GekozenKoppeling();
    if (!k) {
        KvlMelding(QStringLiteral("Kies eerst een koppeling (lijst linksboven)."));
        return;
    }
    // The id is copied because k points into FKoppelingen, which may be replaced while the
    // question is open. The reload may use this, since VraagEnMeld tests the screen before calling
    // it.
    const int id = k->Id;
    VraagEnMeld(this, QStringLiteral("Koppeling \"") + BankNaam(k->Bank) + u' ' + k->Omschrijving
                    + QStringLiteral("\" verbreken?\r\nDe mutaties blijven bewaard; ophalen stopt."),
                QStringLiteral("Verbreken mislukt: "), [id] { return TBankData::Verbreek(id); },
                [this] { LaadKoppelingen(); });
}

void TFmxBank::AutoGewijzigd()
{
    // Laad sets the box itself; only a change by the user is to be saved.
    if (FStil)
        return;
    try {
        TBankData::ZetAutomatischAfletteren(FVkAuto->isChecked());
    } catch (const std::exception& e) {
        // A failure is only reported: the box keeps the new tick until Laad reads the server's
        // value again.
        KvlMelding(QStringLiteral("Instelling opslaan mislukt: ") + GebruikersTekst(e));
    }
}

void TFmxBank::MaakVoorstellen()
{
    QString antwoord;
    try {
        // The box's present state is sent along as the argument.
        antwoord = TBankData::Afletteren(FVkAuto->isChecked());
    } catch (const std::exception& e) {
        KvlMelding(QStringLiteral("Afletteren mislukt: ") + GebruikersTekst(e));
        return;
    }
    LaadMutaties();
    // The counts of new transactions per account may have changed as well.
    LaadRekeningen();
    KvlMelding(antwoord);
}

void TFmxBank::Accepteren()
{
    const auto sel = Selectie();
    std::vector<int> ids;
    // Rows without an open proposal are passed over silently: of five ticked rows with two already
    // matched, at most three are sent. The message below appears only when nothing remains.
    for (const auto& t : sel)
        if (HeeftOpenVoorstel(t))
            ids.push_back(t.Id);
    if (ids.empty()) {
        KvlMelding(QStringLiteral("Er is geen voorstel om te accepteren bij de gekozen mutatie(s). Gebruik "
                                  "\"Koppelen aan...\" om zelf te kiezen."));
        return;
    }
    // The records are kept beside the ids because the check after a lost answer needs a whole
    // record to reread. The key lists the ids: transactions 12 and 15 give "accepteer/12/15".
    std::vector<TTransactieRec> voorstellen;
    QString sleutel = QStringLiteral("accepteer");
    for (const auto& t : sel)
        if (HeeftOpenVoorstel(t)) {
            voorstellen.push_back(t);
            sleutel += u'/' + QString::number(t.Id);
        }
    QString antwoord;
    try {
        // After a lost answer a proposal matched since tells that the server
        // took the request (the others it could not match).
        antwoord = FKoppeling.Voer(
            sleutel, [&ids] { return TBankData::Accepteer(ids); },
            [voorstellen]() -> std::optional<QString> {
                for (const TTransactieRec& t : voorstellen)
                    if (const auto nu = TBankData::LeesOpnieuw(t); nu && !nu->Koppeling.isEmpty())
                        return QStringLiteral("De voorstellen zijn geaccepteerd.");
                return std::nullopt;
            });
    } catch (const std::exception& e) {
        // The server may have taken it: show what it holds, the accounts'
        // counts too, with the reloads' failures in the same box.
        TKvlEenMelding eenMelding;
        KvlMelding(QStringLiteral("Accepteren mislukt: ") + GebruikersTekst(e));
        // After a definite refusal the grid and its ticks stay as they are, so the user can adjust
        // the selection and try again.
        if (IsOnbekend(e)) {
            LaadMutaties();
            LaadRekeningen();
        }
        return;
    }
    FGTrans->VinkAlles(false);
    LaadMutaties();
    LaadRekeningen();
    KvlMelding(antwoord);
    // For a single transaction that the server could not match, the split dialog opens at once.
    // KoppelenAan works on the current row and not on the ticks, so the row is chosen first; sel
    // holds copies and is still valid after the reloads.
    if (antwoord.contains(QStringLiteral("Niet gelukt")) && sel.size() == 1) {
        FGTrans->Kies(sel.front().Id);
        KoppelenAan();
    }
}

void TFmxBank::Ontkoppelen()
{
    // Works on the current row alone, whatever is ticked, because a match is undone one at a time.
    const TTransactieRec* t = HuidigeMutatie();
    if (!t || t->Koppeling.isEmpty()) {
        KvlMelding(QStringLiteral("Deze mutatie is niet afgeletterd."));
        return;
    }
    const int id = t->Id;
    // The question may stay open while the list is reloaded, so id and record are copied; the
    // check after a lost answer rereads from this copy.
    const TTransactieRec voor = *t;
    KvlVraag(QStringLiteral("Koppeling met %1 terugdraaien?").arg(t->Koppeling)
                 + QStringLiteral("\r\nDe betaling (en de boeking in het grootboek) wordt verwijderd; de factuur staat "
                                  "daarna weer open."),
             [this, zelf = QPointer<TFmxBank>(this), id, voor] {
                 if (!zelf)
                     return;
                 try {
                     // After a lost answer the transaction, no longer
                     // matched, tells that it went through.
                     FKoppeling.Voer(
                         QStringLiteral("ontkoppel/%1").arg(id), [id] { return TBankData::Ontkoppel(id); },
                         [voor]() -> std::optional<QString> {
                             // An empty text still reports success here; nullopt is what says that
                             // the match is still there or could not be read. The text itself is
                             // not used, since the result of Voer is dropped.
                             if (const auto nu = TBankData::LeesOpnieuw(voor); nu && nu->Koppeling.isEmpty())
                                 return QString();
                             return std::nullopt;
                         });
                 } catch (const std::exception& e) {
                     KvlMelding(QStringLiteral("Ontkoppelen mislukt: ") + GebruikersTekst(e));
                 }
                 if (!zelf)
                     return;
                 // Reloaded after a failure as well, so the grid shows whether the match is gone.
                 LaadMutaties();
                 LaadRekeningen();
             });
}

// ---------- the split dialog ----------

namespace {

// What the split dialog keeps while it is open. The callback of the Koppelen button holds the
// shared pointer and so keeps the state alive for the grid's callbacks, which use a bare pointer.
// Row ids in the grid are the candidate's index plus one, because 0 means no row.
struct TVerdeelStaat {
    TVerdeling V;
    std::vector<TRekeningRec> Rek;
    TTransactieRec T;
    QPointer<TKvlVenster> Venster;
    TKvlGrid* G = nullptr;
    QComboBox* CbRek = nullptr;
    TKvlLabel* LblRest = nullptr;
    // The state before the last click, for the double-click it may begin.
    TVerdeling VoorKlik;
    int KlikRij = 0;
    QElapsedTimer SindsKlik;
    // Redraws all rows and the rest line, since one change can shift the amounts of the other
    // automatic lines. kies is a row id; 0 chooses nothing.
    void Vul(int kies)
    {
        G->Leeg();
        for (int i = 0; i < int(V.Kand.size()); ++i)
            G->Rij(i + 1, V.Rij(i));
        G->Klaar();
        if (kies > 0)
            G->Kies(kies);
        LblRest->setText(V.RestTekst());
    }
};

} // namespace

void TFmxBank::KoppelenAan()
{
    const TTransactieRec* t = HuidigeMutatie();
    if (!t) {
        KvlMelding(QStringLiteral("Kies eerst een mutatie."));
        return;
    }
    if (!t->Koppeling.isEmpty()) {
        KvlMelding(QStringLiteral("Deze mutatie is al afgeletterd met ") + t->Koppeling
                   + QStringLiteral(". Ontkoppel hem eerst."));
        return;
    }
    auto st = std::make_shared<TVerdeelStaat>();
    // The dialog works on its own copy, so a reload behind it does no harm.
    st->T = *t;
    try {
        // Candidates and ledger accounts are fetched before the window is made, so a failure
        // leaves no half-filled dialog behind.
        auto kand = TBankData::Kandidaten(t->Id);
        st->Rek = TBoekhoudData::Rekeningen();
        st->V.Begin(std::move(kand), t->Bedrag);
    } catch (const std::exception& e) {
        KvlMelding(QStringLiteral("Mogelijke koppelingen ophalen mislukt: ") + GebruikersTekst(e));
        return;
    }
    auto* v = new TKvlVenster(Vorm(), QStringLiteral("Koppelen aan..."), 900, 0);
    st->Venster = v;
    v->Tekst(QStringLiteral("%1  %2  %3").arg(DatumTekst(t->Boekdatum), t->TegenNaam, EuroTekst(t->Bedrag))
                 + QStringLiteral("\r\n") + t->Omschrijving,
             0xFF000000)
        ->setObjectName(QStringLiteral("mutatie"));
    v->Tekst(QStringLiteral("Klik op een regel om hem mee te nemen; dubbelklik om het bedrag te wijzigen "
                            "(deelbetaling)."),
             Thema().TekstZacht);
    st->G = new TKvlGrid(v->Inhoud()->Inhoud(), QStringLiteral("bank-verdeling"));
    // Without sorting the rows stay in the order in which Herbereken hands out the amount, so the
    // user can see which line is filled first.
    st->G->ZetSorteren(false);
    st->G->Kolom(QStringLiteral("Mee"), 45);
    st->G->Kolom(QStringLiteral("Soort"), 80);
    st->G->Kolom(QStringLiteral("Omschrijving"), 330);
    st->G->Kolom(QStringLiteral("Datum"), 90, TKvlKolSoort::ksDatum);
    st->G->Kolom(QStringLiteral("Open"), 100, TKvlKolSoort::ksBedrag);
    st->G->Kolom(QStringLiteral("Zeker"), 55, TKvlKolSoort::ksGetal);
    st->G->Kolom(QStringLiteral("Toewijzen"), 100, TKvlKolSoort::ksBedrag);
    st->G->ZetStrekKolom(2);
    v->Veld(QString(), st->G, 260);
    QStringList rekeningen{QStringLiteral("(geen)")};
    for (const auto& r : st->Rek)
        rekeningen << r.Nummer + QStringLiteral("  ") + r.Naam;
    st->CbRek = v->Keuze(QStringLiteral("Restant naar grootboekrekening (bv. bankkosten)"), rekeningen, 0);
    st->CbRek->setObjectName(QStringLiteral("restant"));
    st->LblRest = v->Tekst(QString(), 0xFF000000);
    st->LblRest->setObjectName(QStringLiteral("rest"));
    TVerdeelStaat* s = st.get();
    st->G->OnKlik = [s](int k, int) {
        if (k < 1 || k > int(s->V.Kand.size()))
            return;
        // The copy must be taken before Klik, which may change the amounts of other lines too;
        // flipping the tick back would not restore an amount typed by hand.
        s->VoorKlik = s->V;
        s->KlikRij = k;
        s->SindsKlik.start();
        s->V.Klik(k - 1);
        s->Vul(k);
    };
    st->G->OnOpen = [s](int k) {
        if (k < 1 || k > int(s->V.Kand.size()))
            return;
        // A double-click asks for the amount; the tick its first click
        // toggled is undone, so cancelling leaves the line as it was.
        if (s->KlikRij == k && s->SindsKlik.isValid()
            && s->SindsKlik.elapsed() <= QApplication::doubleClickInterval()) {
            // The whole split is put back, not just the tick. A ticked line with 25 set by hand
            // loses that amount to the first click and has it again when the input opens.
            s->V = s->VoorKlik;
            s->Vul(k);
        }
        // Forgetting the click keeps a later opening of this row from putting back an outdated
        // copy.
        s->KlikRij = 0;
        const int i = k - 1;
        QPointer<TKvlGrid> g = s->G;
        KvlInvoer(QStringLiteral("Bedrag"), QStringLiteral("Toewijzen aan ") + s->V.Kand[size_t(i)].Tekst + u':',
                  DataHulp::BedragVast(s->V.Bedrag[size_t(i)], u','), [s, g, i, k](const QString& tekst) {
                      // The state behind s lives no longer than the dialog, so the grid is tested
                      // before s is touched.
                      if (!g)
                          return;
                      // ZetBedrag answers false for unreadable or negative input; the grid then
                      // needs no redraw.
                      if (s->V.ZetBedrag(i, tekst))
                          s->Vul(k);
                  },
                  TKvlGetal::Bedrag);
    };
    // Right-docked in reverse: the main button sits at the far right.
    v->Knop(QStringLiteral("Koppelen"), [this, zelf = QPointer<TFmxBank>(this), st] {
        if (!zelf)
            return;
        // Entry 0 is "(geen)" and gives account id 0, which Regels reads as no ledger account;
        // entry 1 is the first account in Rek.
        const int ri = st->CbRek->currentIndex();
        const int rekeningId = ri >= 1 && ri <= int(st->Rek.size()) ? st->Rek[size_t(ri - 1)].Id : 0;
        std::vector<TVerdeelRegel> regels;
        const QString weigering = st->V.Regels(rekeningId, regels);
        // A refusal leaves the window open, so the user can correct the split.
        if (!weigering.isEmpty()) {
            KvlMelding(weigering);
            return;
        }
        QString antwoord;
        try {
            // Only an unmatched transaction opens this dialog: after a lost
            // answer, a match on it now is the one this press made.
            const TTransactieRec t = st->T;
            // The bare transaction id is the key, so a second press for this transaction counts as
            // the same request even if the amounts were changed in between.
            antwoord = FKoppeling.Voer(
                QString::number(t.Id), [&t, &regels] { return TBankData::KoppelMeerdere(t.Id, regels); },
                [t]() -> std::optional<QString> {
                    const auto nu = TBankData::LeesOpnieuw(t);
                    if (!nu || nu->Koppeling.isEmpty())
                        return std::nullopt;
                    return QStringLiteral("De mutatie is gekoppeld: ") + nu->Koppeling + u'.';
                });
        } catch (const std::exception& e) {
            KvlMelding(QStringLiteral("Koppelen mislukt: ") + GebruikersTekst(e));
            // The dialog stays open with the split intact, so the user can try again.
            return;
        }
        if (st->Venster)
            st->Venster->Sluit();
        LaadMutaties();
        LaadRekeningen();
        if (!antwoord.isEmpty())
            KvlMelding(antwoord);
    }, true, true, 110);
    KnopAnnuleren(v);
    // Begin only copies the proposal. Proposed lines without an amount get theirs here, before the
    // first drawing, so the rest line is right from the start.
    st->V.Herbereken();
    st->Vul(0);
    v->Toon();
}

// ---------- menus ----------

void TFmxBank::MenuAfl()
{
    KvlMenuBij(FKnAfl,
               {QStringLiteral("Voorstellen maken"), QStringLiteral("Voorstel accepteren (aangevinkt of huidige)"),
                QStringLiteral("Koppelen aan..."), QStringLiteral("Ontkoppelen")},
               [this](int i) {
                   // The number is the position in the list above, so the two must be changed
                   // together.
                   if (i == 0)
                       MaakVoorstellen();
                   else if (i == 1)
                       Accepteren();
                   else if (i == 2)
                       KoppelenAan();
                   else if (i == 3)
                       Ontkoppelen();
               });
}

void TFmxBank::MenuStatus()
{
    KvlMenuBij(FKnStatus,
               {QStringLiteral("Verwerkt"), QStringLiteral("Genegeerd"), QStringLiteral("Nieuw"), QStringLiteral("-"),
                QStringLiteral("Opmerking..."), QStringLiteral("-"), QStringLiteral("Alles aanvinken"),
                QStringLiteral("Niets aanvinken")},
               [this](int i) {
                   // The separators count as positions: they take 3 and 5, so Opmerking is 4 and
                   // the two tick entries are 6 and 7.
                   if (i == 0)
                       ZetMutatieStatus(QStringLiteral("verwerkt"));
                   else if (i == 1)
                       ZetMutatieStatus(QStringLiteral("genegeerd"));
                   else if (i == 2)
                       ZetMutatieStatus(QStringLiteral("nieuw"));
                   else if (i == 4)
                       Opmerking();
                   else if (i == 6)
                       FGTrans->VinkAlles(true);
                   else if (i == 7)
                       FGTrans->VinkAlles(false);
               });
}

void TFmxBank::MenuLijst()
{
    KvlMenuBij(FKnLijst, {QStringLiteral("Mutaties afdrukken"), QStringLiteral("Naar Excel...")}, [this](int i) {
        // The subtitle is made from the filter controls as they stand now, for example the
        // account, then the dates joined by "t/m".
        if (i == 0)
            FGTrans->DrukAf(Vorm(), QStringLiteral("Bankmutaties"),
                            FCbRekening->currentText() + QStringLiteral(" · ") + DatumTekst(KvlDatum(FDtVan))
                                + QStringLiteral(" t/m ") + DatumTekst(KvlDatum(FDtTot)));
        else if (i == 1)
            FGTrans->NaarExcel(QStringLiteral("Bankmutaties"));
    });
}

void TFmxBank::RechtsKlik(const QPoint& p)
{
    KvlMenu(FGTrans, p,
            {QStringLiteral("Voorstel accepteren"), QStringLiteral("Koppelen aan..."), QStringLiteral("Ontkoppelen"),
             QStringLiteral("-"), QStringLiteral("Verwerkt"), QStringLiteral("Genegeerd"), QStringLiteral("Nieuw"),
             QStringLiteral("Opmerking...")},
            [this](int i) {
                // Partly the same actions as in the two button menus, but numbered differently:
                // the separator is 3 here, so 4 is Verwerkt, while 4 in MenuStatus is Opmerking.
                // Accepteren and ZetMutatieStatus take the ticked rows first; the other actions
                // use the current row.
                if (i == 0)
                    Accepteren();
                else if (i == 1)
                    KoppelenAan();
                else if (i == 2)
                    Ontkoppelen();
                else if (i == 4)
                    ZetMutatieStatus(QStringLiteral("verwerkt"));
                else if (i == 5)
                    ZetMutatieStatus(QStringLiteral("genegeerd"));
                else if (i == 6)
                    ZetMutatieStatus(QStringLiteral("nieuw"));
                else if (i == 7)
                    Opmerking();
            });
}
