/*
 * Runs the edit dialog of one purchase invoice, from loading its header, lines and choice lists to
 * telling the caller that something changed. Open loads first and builds the window only when that
 * succeeds; FConcept then decides which fields and buttons work. Header input stays on the form
 * until BewaarKop stores it, but a change to a line goes to the server at once, after which
 * FRegels is read again and ToonRegels redraws the grid and the amounts. FKop and FRegels hold
 * what was last loaded or stored and are the base for finding differences. Klaar ends the object
 * when the window closes.
 */
#include "uFmxInkoopBewerk.h"

#include "uDatum.h"
#include "uFout.h"
#include "uGebruikersTekst.h"
#include "uInkoopRegels.h"
#include "uKvlDock.h"
#include "uKvlGrid.h"
#include "uKvlVeld.h"
#include "uKvlVenster.h"

#include <QComboBox>
#include <QCompleter>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <memory>
#include <optional>

namespace {

const QString CrLf = QStringLiteral("\r\n");

// An index outside 0 to 2 is pulled to the nearest end, so -1 gives the first text and 5 the
// third, and the lookup stays within the first three entries.
QString AftrekTekst(int i)
{
    return QString::fromUtf16(AftrekTeksten[size_t(std::clamp(i, 0, 2))]);
}

QStringList Teksten(const auto& tabel)
{
    QStringList uit;
    for (const char16_t* t : tabel)
        uit << QString::fromUtf16(t);
    return uit;
}

// The table's texts; a value the client does not know gets one more entry
// that shows it as it came, chosen (KeuzeIndex) and kept while chosen.
template <class E>
QStringList KeuzeMetOnbekend(const auto& tabel, const kvl::TEnumWaarde<E>& e)
{
    QStringList uit = Teksten(tabel);
    if (!e.IsBekend())
        uit << kvl::EnumTekst(e);
    return uit;
}

// An unknown value gets the index just past the known ones, which is where KeuzeMetOnbekend put
// its extra entry: with three known values that is index 3. This holds as long as the table has
// exactly one text per known value, in the order of the enum.
template <class E>
int KeuzeIndex(const kvl::TEnumWaarde<E>& e)
{
    return e.IsBekend() ? e.Index() : kvl::EnumAantal<E>();
}

// Hands back the same pointer, so that a field can be made, named and assigned in one expression.
QLineEdit* Benoem(QLineEdit* e, const char* naam)
{
    e->setObjectName(QString::fromLatin1(naam));
    return e;
}

} // namespace

// The first match counts and -1 means not found. Callers whose list starts with a "(geen)" entry
// add one, which turns not found into entry 0.
int KeuzeIndex(const std::vector<TInkoopKeuze>& lijst, int id)
{
    for (size_t i = 0; i < lijst.size(); ++i)
        if (lijst[i].Id == id)
            return int(i);
    return -1;
}

// A text in eerste takes position 0 and moves the whole list up by one, so code that reads the
// chosen index back has to subtract one before it looks in lijst.
QStringList KeuzeTeksten(const std::vector<TInkoopKeuze>& lijst, const QString& eerste)
{
    QStringList uit;
    if (!eerste.isEmpty())
        uit << eerste;
    for (const TInkoopKeuze& k : lijst)
        uit << k.Naam;
    return uit;
}

// The form is the parent, so the object goes with the form if that is destroyed while the dialog
// is still open.
TFmxInkoopBewerk::TFmxInkoopBewerk(QWidget* vorm, int id, TProc onKlaar)
    : QObject(vorm), FForm(vorm), FId(id), FOnKlaar(std::move(onKlaar))
{
    setObjectName(QStringLiteral("TFmxInkoopBewerk"));
}

// Nobody holds the new object: it frees itself in Klaar, or is deleted here when a load fails. In
// that last case the user gets a message, no window appears and onKlaar is not called.
void TFmxInkoopBewerk::Open(QWidget* vorm, int factuurId, TProc onKlaar)
{
    auto* b = new TFmxInkoopBewerk(vorm, factuurId, std::move(onKlaar));
    try {
        b->FKop = TInkoopBewerkData::Kop(factuurId);
        b->FRegels = TInkoopBewerkData::Regels(factuurId);
        b->FLeveranciers = TInkoopBewerkData::Leveranciers();
        b->FSoorten = TInkoopBewerkData::Kostensoorten();
        b->FArtikelen = TInkoopBewerkData::Artikelen();
    } catch (const std::exception& e) {
        delete b;
        KvlMelding(GebruikersTekst(e));
        return;
    }
    // Taken once at loading and not refreshed by BewaarKop, so the dialog keeps the same set of
    // editable fields for as long as it is open.
    b->FConcept = b->FKop.Concept;
    b->Bouw();
}

void TFmxInkoopBewerk::Bouw()
{
    const TKvlThema t = Thema();
    FV = new TKvlVenster(FForm, FConcept ? QStringLiteral("Inkoopfactuur wijzigen")
                                         : QStringLiteral("Inkoopfactuur (geboekt)"),
                         860, 0);
    FV->setObjectName(QStringLiteral("inkoopbewerk"));
    // Save and Cancel therefore only have to close the window; telling the caller and cleaning up
    // happen in Klaar.
    FV->OnGesloten = [this] { Klaar(); };
    if (!FConcept)
        FV->Tekst(QStringLiteral("Deze factuur is geboekt. U kunt de notitie, de btw-behandeling en per regel het "
                                 "artikel en aantal wijzigen. Voor de rest: eerst Terug naar concept."),
                  t.Waarschuwing);

    QWidget* rij1 = FV->Rij(50);
    edLev = new QComboBox(rij1);
    edLev->setObjectName(QStringLiteral("edLev"));
    edLev->setEditable(true);
    // A typed name that is not in the list stays free text; without this policy Enter would add it
    // to the list as a new entry.
    edLev->setInsertPolicy(QComboBox::NoInsert);
    edLev->addItems(KeuzeTeksten(FLeveranciers));
    auto* aanvuller = new QCompleter(KeuzeTeksten(FLeveranciers), edLev);
    aanvuller->setCaseSensitivity(Qt::CaseInsensitive);
    aanvuller->setFilterMode(Qt::MatchContains);
    edLev->setCompleter(aanvuller);
    // Filling an empty combo box selects its first entry. That choice is cleared first, so that
    // the text shown is the stored name, also when it is not among the suppliers.
    edLev->setCurrentIndex(-1);
    edLev->setEditText(FKop.LeverancierNaam);
    FV->Kolom(rij1, QStringLiteral("Leverancier (uit de lijst of een vrije naam)"), edLev, 380, false);
    edNummer = Benoem(FV->Invoer(QStringLiteral("Factuurnummer"), FKop.Factuurnummer, rij1, 0), "edNummer");

    QWidget* rij2 = FV->Rij(50);
    dtDatum = FV->Datum(QStringLiteral("Factuurdatum"), FKop.Factuurdatum, rij2, 130);
    dtDatum->setObjectName(QStringLiteral("dtDatum"));
    // A stored date that is not a real one has to show as an empty field. For the due date this
    // also matters later, because LeverancierGewijzigd fills it in only when it is empty.
    if (!kvl::IsEchteDatum(FKop.Factuurdatum))
        dtDatum->ZetLeeg();
    dtVerval = FV->Datum(QStringLiteral("Vervaldatum"), FKop.Vervaldatum, rij2, 130);
    dtVerval->setObjectName(QStringLiteral("dtVerval"));
    if (!kvl::IsEchteDatum(FKop.Vervaldatum))
        dtVerval->ZetLeeg();
    cbBetaal = FV->Keuze(QStringLiteral("Betaalwijze"), KeuzeMetOnbekend(InkoopBetaalwijzeTeksten, FKop.Betaalwijze),
                         KeuzeIndex(FKop.Betaalwijze), rij2, 150);
    cbBetaal->setObjectName(QStringLiteral("cbBetaal"));
    cbAftrek = FV->Keuze(QStringLiteral("Btw-behandeling"), KeuzeMetOnbekend(AftrekTeksten, FKop.AftrekType),
                         KeuzeIndex(FKop.AftrekType), rij2, 0);
    cbAftrek->setObjectName(QStringLiteral("cbAftrek"));
    edOms = Benoem(FV->Invoer(QStringLiteral("Omschrijving"), FKop.Omschrijving), "edOms");

    QWidget* rij3 = FV->Rij(50);
    edExcl = Benoem(FV->Getal(QStringLiteral("Excl. btw"), BedragVeldTekst(FKop.Excl), TKvlGetal::Bedrag, rij3, 130), "edExcl");
    edBtw = Benoem(FV->Getal(QStringLiteral("Btw"), BedragVeldTekst(FKop.Btw), TKvlGetal::Bedrag, rij3, 130), "edBtw");
    edIncl = Benoem(FV->Getal(QStringLiteral("Incl. btw"), BedragVeldTekst(FKop.Incl), TKvlGetal::Bedrag, rij3, 130), "edIncl");
    FTotaal = new TKvlLabel(rij3, QStringLiteral(" "));
    FTotaal->setObjectName(QStringLiteral("FTotaal"));
    FTotaal->ZetLetter(t.KleinGrootte);
    FTotaal->ZetKleur(t.TekstZacht);
    FV->Kolom(rij3, QStringLiteral(" "), FTotaal, 0, true);

    meNotitie = FV->Tekstvak(QStringLiteral("Notitie"), FKop.Notitie, 54);
    meNotitie->setObjectName(QStringLiteral("meNotitie"));
    FV->Tekst(QStringLiteral("Regels (dubbelklik om te wijzigen)"));
    FGrid = new TKvlGrid(FV->Inhoud()->Inhoud(), QStringLiteral("inkoopregels"));
    FV->Veld(QString(), FGrid, 220);
    // The lines take the card's remaining height, at least a few rows: on a
    // low screen the form stays whole without scrolling to "Nog geen regels.".
    TKvlDock::Van(FV->Inhoud()->Inhoud())->ZetUitlijn(FGrid, KvlUitlijn::Vullen);
    TKvlDock::Van(FV->Inhoud()->Inhoud())->ZetHoogte(FGrid, 130);
    QMargins m = KvlMargesVan(FGrid);
    m.setTop(2);
    KvlZetMarges(FGrid, m);
    using K = TKvlKolSoort;
    FGrid->Kolom(QStringLiteral("Omschrijving"), 200, K::ksTekst);
    FGrid->Kolom(QStringLiteral("Aantal"), 55, K::ksGetal);
    // The name columns fit their longest text, at least their own width; the
    // dialog widens by as much so the description keeps its room.
    const QFontMetrics letter = FGrid->Grid()->fontMetrics();
    int breder = 0;
    // Returns the column width and also adds the excess over the minimum to breder, so it may run
    // only once per column. With a minimum of 130 and a longest text of 150 pixels it returns 162
    // and breder grows by 32.
    const auto past = [&](int minimum, const QStringList& teksten) {
        int b = minimum;
        for (const QString& s : teksten)
            b = std::max(b, letter.horizontalAdvance(s) + 12);
        breder += b - minimum;
        return b;
    };
    QStringList soorten, artikelen, aftrek;
    for (const TInkoopKeuze& k : FSoorten)
        soorten << k.Naam;
    // The names on the lines themselves count too, since a line can carry a name that the choice
    // list does not have. For the article column they are the sole source, not the whole article
    // list.
    for (const TInkoopRegelBewerk& r : FRegels) {
        soorten << r.Kostensoort;
        artikelen << r.Artikel;
    }
    for (const char16_t* a : AftrekTeksten)
        aftrek << QString::fromUtf16(a);
    FGrid->Kolom(QStringLiteral("Kostensoort"), past(130, soorten), K::ksTekst);
    FGrid->Kolom(QStringLiteral("Artikel"), past(120, artikelen), K::ksTekst);
    FGrid->Kolom(QStringLiteral("Excl."), 75, K::ksBedrag);
    FGrid->Kolom(QStringLiteral("Btw %"), 55, K::ksGetal);
    FGrid->Kolom(QStringLiteral("Btw"), 65, K::ksBedrag);
    FGrid->Kolom(QStringLiteral("Incl."), 75, K::ksBedrag);
    FGrid->Kolom(QStringLiteral("Btw-behandeling"), past(130, aftrek), K::ksTekst);
    // The extra width is granted as far as the form beneath has room, less a margin of 40. With
    // breder at 60, a form of 1200 gives 920, but a form of 900 gives 860. The floor of 320 keeps
    // a very narrow form from producing an unusable width.
    if (breder > 0)
        KvlZetBreedte(FV->Kaart(), std::min(860 + breder, std::max(FForm->width() - 40, 320)));
    FGrid->ZetStrekKolom(0);
    FGrid->ZetFilteren(false);
    FGrid->OnOpen = [this](int id) { WijzigRegel(id); };

    // The VAT treatment and the note are left out on purpose, because they stay editable on a
    // booked invoice. The three amounts are missing as well: they depend on whether there are
    // lines, so ToonRegels switches them.
    for (QWidget* w : std::initializer_list<QWidget*>{edLev, edNummer, dtDatum, dtVerval, cbBetaal, edOms})
        w->setEnabled(FConcept);

    QPushButton* nieuw = FV->Knop(QStringLiteral("Nieuwe regel"), [this] { VoegRegelToe(); }, false, false, 110);
    FV->Knop(QStringLiteral("Regel wijzigen"), [this] {
        const int id = FGrid->GekozenId();
        if (id <= 0)
            KvlMelding(QStringLiteral("Kies eerst een regel."));
        else
            WijzigRegel(id);
    }, false, false, 115);
    QPushButton* weg = FV->Knop(QStringLiteral("Regel verwijderen"), [this] {
        const int id = FGrid->GekozenId();
        if (id <= 0)
            KvlMelding(QStringLiteral("Kies eerst een regel."));
        else
            VerwijderRegel(id);
    }, false, false, 130);
    nieuw->setEnabled(FConcept);
    weg->setEnabled(FConcept);
    // When BewaarKop refuses or fails, the window stays open with the input still in it.
    FV->Knop(QStringLiteral("Opslaan"), [this] {
        if (BewaarKop(false))
            FV->Sluit();
    }, true, true, 100);
    // Drops only the header input typed since the last save. Lines that were added, changed or
    // removed are already stored and stay that way.
    FV->Knop(QStringLiteral("Annuleren"), [this] { FV->Sluit(); }, false, true, 100);

    connect(edExcl, &QLineEdit::editingFinished, this, [this] { BedragVerlaten(0); });
    connect(edBtw, &QLineEdit::editingFinished, this, [this] { BedragVerlaten(1); });
    connect(edIncl, &QLineEdit::editingFinished, this, [this] { BedragVerlaten(2); });
    // connected after the first text, so that opening changes nothing
    connect(edLev, &QComboBox::currentTextChanged, this, [this] { LeverancierGewijzigd(); });

    ToonRegels();
    FV->Toon();
}

// Has to run after every replacement of FRegels, because it sets the header amounts and their
// editability along with the grid. Lines of 100.00 plus 21.00 and 50.00 plus 4.50 put 150.00,
// 25.50 and 175.50 in the header fields.
void TFmxInkoopBewerk::ToonRegels()
{
    FGrid->Leeg();
    Currency excl, btw;
    for (const TInkoopRegelBewerk& r : FRegels) {
        FGrid->Rij(r.Id, {r.Omschrijving, GetalVeldTekst(r.Aantal), r.Kostensoort, r.Artikel, EuroTekst(r.Excl),
                          GetalVeldTekst(r.BtwPercentage), EuroTekst(r.Btw), EuroTekst(r.Excl + r.Btw),
                          EnumTabelTekst(AftrekTeksten, r.AftrekType)});
        excl += r.Excl;
        btw += r.Btw;
    }
    if (!FRegels.empty())
        FGrid->Totaal({QStringLiteral("Totaal"), QString(), QString(), QString(), EuroTekst(excl), QString(),
                       EuroTekst(btw), EuroTekst(excl + btw), QString()});
    FGrid->Klaar();
    // Amounts can be typed only on a concept without lines. When the last line is removed the
    // fields open up again and keep the totals they last showed, as the code below writes them
    // only when there are lines.
    const bool vrij = FConcept && FRegels.empty();
    edExcl->setEnabled(vrij);
    edBtw->setEnabled(vrij);
    edIncl->setEnabled(vrij);
    if (!FRegels.empty()) {
        edExcl->setText(BedragVeldTekst(excl));
        edBtw->setText(BedragVeldTekst(btw));
        edIncl->setText(BedragVeldTekst(excl + btw));
        FTotaal->setText(QStringLiteral("Berekend uit de regels"));
    } else {
        FTotaal->setText(QStringLiteral("Zonder regels: vul de bedragen zelf in"));
    }
    FGrid->ZetInfo(FRegels.empty() ? QStringLiteral("Nog geen regels.")
                                   : QStringLiteral("%1 regel(s).").arg(FRegels.size()));
}

// Runs at each change of the text, so also while typing, and acts only once the whole name matches
// a supplier, whatever the case. It then applies that supplier's defaults, replacing a VAT
// treatment chosen earlier.
void TFmxInkoopBewerk::LeverancierGewijzigd()
{
    if (!FConcept)
        return;
    const QString naam = edLev->currentText().trimmed();
    for (const TInkoopKeuze& k : FLeveranciers) {
        if (k.Naam.compare(naam, Qt::CaseInsensitive) != 0)
            continue;
        cbAftrek->setCurrentIndex(std::clamp(k.AftrekType, 0, 2));
        const QDate datum = KvlDatum(dtDatum);
        // A due date that was already filled in is left alone. With an empty one, an invoice date
        // of 1 March and a term of 30 days give 31 March; without a valid invoice date or a
        // positive term nothing is filled in.
        if (!KvlDatum(dtVerval).isValid() && k.TermijnDagen > 0 && datum.isValid())
            dtVerval->ZetDatum(datum.addDays(k.TermijnDagen));
        return;
    }
}

// Passes the three amounts and which field was left to the free function of the same name, then
// writes all three results back. Writing them does not start another round, because setText does
// not emit editingFinished.
void TFmxInkoopBewerk::BedragVerlaten(int veld)
{
    // The leading colons are needed: inside the class the plain name would find this method
    // instead of the free function.
    const TRegelBedragen r =
        ::BedragVerlaten(veld == 0 ? TKopVeld::Excl : veld == 1 ? TKopVeld::Btw : TKopVeld::Incl,
                         LeesBedragVeld(edExcl->text(), {}), LeesBedragVeld(edBtw->text(), {}),
                         LeesBedragVeld(edIncl->text(), {}));
    edExcl->setText(BedragVeldTekst(r.Excl));
    edBtw->setText(BedragVeldTekst(r.Btw));
    edIncl->setText(BedragVeldTekst(r.Incl));
}

// Starts from a copy of FKop, so values without a field on the form are kept. Supplier and invoice
// date are required for a concept only, since those fields are locked once booked. On false the
// user has already had a message and k is half filled, so it must not be used.
bool TFmxInkoopBewerk::LeesKop(TInkoopKop& k)
{
    k = FKop;
    k.LeverancierNaam = edLev->currentText().trimmed();
    // Of two suppliers with one name the last is linked, as the packing-slip
    // editor does; the defaults came from the first.
    k.LeverancierId = 0;
    // A name that matches no supplier leaves the id at 0, and the invoice then carries just the
    // free name.
    for (const TInkoopKeuze& l : FLeveranciers)
        if (l.Naam.compare(k.LeverancierNaam, Qt::CaseInsensitive) == 0)
            k.LeverancierId = l.Id;
    if (FConcept && k.LeverancierNaam.isEmpty()) {
        KvlMelding(QStringLiteral("Vul de leverancier in (of de naam van de winkel)."));
        return false;
    }
    k.Factuurnummer = edNummer->text().trimmed();
    k.Omschrijving = edOms->text().trimmed();
    k.Notitie = KvlMemoTekst(meNotitie, FKop.Notitie, KvlMemoSchoon::Rand);
    k.Factuurdatum = KvlDatum(dtDatum);
    if (FConcept && !k.Factuurdatum.isValid()) {
        KvlMelding(QStringLiteral("Vul de factuurdatum in."));
        return false;
    }
    // May stay empty, unlike the invoice date.
    k.Vervaldatum = KvlDatum(dtVerval);
    // The extra entry of an unknown value keeps it as it came.
    k.Betaalwijze.ZetIndex(cbBetaal->currentIndex());
    k.AftrekType.ZetIndex(cbAftrek->currentIndex());
    k.AantalRegels = int(FRegels.size());
    k.Excl = LeesBedragVeld(edExcl->text(), FKop.Excl);
    k.Btw = LeesBedragVeld(edBtw->text(), FKop.Btw);
    k.Incl = LeesBedragVeld(edIncl->text(), FKop.Incl);
    return true;
}

// Stores the header and then, if the VAT treatment changed, may offer to carry it over to the
// lines; geenVraag leaves that offer out. The result tells only whether the header was stored, not
// how the question ends.
bool TFmxInkoopBewerk::BewaarKop(bool geenVraag)
{
    TInkoopKop k;
    if (!LeesKop(k))
        return false;
    // Must be worked out before FKop is replaced below, as afterwards the two would be equal and
    // the question would never come.
    const bool anderAftrek = k.AftrekType != FKop.AftrekType;
    try {
        TInkoopBewerkData::BewaarKop(k, &FKop);
    } catch (const std::exception& e) {
        KvlMelding(QStringLiteral("Opslaan is niet gelukt: ") + GebruikersTekst(e));
        return false;
    }
    FGewijzigd = true;
    // Replaced only after a successful save. After a failure the old values stay the base, so the
    // next attempt compares with the same state again.
    FKop = k;
    if (!anderAftrek || geenVraag)
        return true;
    const QString tekst = u'"' + AftrekTekst(k.AftrekType.Index()) + u'"';
    QString vraag;
    // A concept without lines has nothing to carry over, so vraag stays empty and no question
    // follows. A booked invoice gets its own text, because the change affects a VAT return.
    if (FConcept && !FRegels.empty())
        vraag = QStringLiteral("Ook de btw-behandeling van alle regels wijzigen naar ") + tekst + u'?';
    else if (!FConcept)
        vraag = QStringLiteral("De factuur is geboekt. De btw-behandeling van alle regels wijzigen naar ") + tekst +
                QStringLiteral("? Dit telt mee in de btw-aangifte van het tijdvak van de factuurdatum.");
    if (vraag.isEmpty())
        return true;
    // The answer works with copies and not with this object: the Save button closes the dialog as
    // soon as true comes back, and the object may be gone when the user answers.
    const int id = FId;
    const int aftrek = int(k.AftrekType);
    KvlVraag(vraag, [id, aftrek] {
        try {
            // Line id 0 addresses all lines of the invoice, where the line dialog passes the id of
            // one line. A failure here leaves the saved header as it is.
            TInkoopBewerkData::WijzigAftrek(id, 0, aftrek);
        } catch (const std::exception& e) {
            KvlMelding(GebruikersTekst(e));
        }
    });
    return true;
}

// The header is stored first, so header input that is refused also stops the new line. After that
// the line is made, the list is read again, and the new line is selected and opened for editing.
void TFmxInkoopBewerk::VoegRegelToe()
{
    if (!BewaarKop(true))
        return;
    int nieuw = 0;
    int voor = 0;
    // Finds the highest id on screen, 0 without lines. With ids 4, 9 and 7 it is 9, so a line made
    // by a request whose answer was lost is recognised by an id above 9.
    for (const TInkoopRegelBewerk& r : FRegels)
        voor = std::max(voor, r.Id);
    // After a lost answer, a new line above the lines shown is the one it
    // made.
    const int id = FId;
    // The reference to nieuw is sound because WijzigRegels runs the function before it returns. On
    // failure it has already shown the message, so this just stops.
    if (!WijzigRegels([this, id, voor, &nieuw] {
            nieuw = FNieuweRegel.Voer([id] { return TInkoopBewerkData::NieuweRegel(id); },
                                      [id, voor] { return TInkoopBewerkData::NieuweRegelNa(id, voor); });
        }))
        return;
    FGrid->Kies(nieuw);
    WijzigRegel(nieuw);
}

void TFmxInkoopBewerk::VerwijderRegel(int id)
{
    const auto it = std::find_if(FRegels.begin(), FRegels.end(), [id](const auto& r) { return r.Id == id; });
    if (it == FRegels.end())
        return;
    // Keeps the id and not the iterator, since FRegels may have been replaced by the time the user
    // answers.
    KvlVraag(QStringLiteral("Regel \"") + it->Omschrijving + QStringLiteral("\" verwijderen?"), [this, id] {
        WijzigRegels([this, id] { TInkoopBewerkData::VerwijderRegel(FId, id); });
    });
}

// Shared path for adding and removing: carry out the change, read the lines again, redraw.
// FGewijzigd is set between the two calls, so a change that succeeded still reaches the caller's
// list when only the reading fails. False covers both failures, and the grid then keeps its old
// rows.
bool TFmxInkoopBewerk::WijzigRegels(const std::function<void()>& wijziging)
{
    try {
        wijziging();
        FGewijzigd = true;
        FRegels = TInkoopBewerkData::Regels(FId);
    } catch (const std::exception& e) {
        KvlMelding(GebruikersTekst(e));
        return false;
    }
    ToonRegels();
    return true;
}

void TFmxInkoopBewerk::WijzigRegel(int id)
{
    const auto it = std::find_if(FRegels.begin(), FRegels.end(), [id](const auto& r) { return r.Id == id; });
    if (it == FRegels.end())
        return;
    // A copy, because saving replaces FRegels and would leave the iterator dangling while the
    // dialog is still open.
    const TInkoopRegelBewerk R = *it;
    // The line as the server holds it: a step of a booked line's save that
    // went through is not sent again at the next press.
    const auto stand = std::make_shared<TInkoopRegelBewerk>(R);
    const bool isConcept = FConcept;
    const TKvlThema t = Thema();
    auto* V = new TKvlVenster(FForm, QStringLiteral("Regel"), 620, isConcept ? 470 : 560);
    V->setObjectName(QStringLiteral("inkoopregel"));
    QLineEdit* edO = Benoem(V->Invoer(QStringLiteral("Omschrijving"), R.Omschrijving), "edO");
    QWidget* rij1 = V->Rij(50);
    QLineEdit* edA = Benoem(V->Getal(QStringLiteral("Aantal"), GetalVeldTekst(R.Aantal), TKvlGetal::Aantal, rij1, 90), "edA");
    // Position 0 is "(geen)", so the found index moves up by one; an id of 0 without a match comes
    // out at -1 plus 1, which is that entry.
    QComboBox* cbS = V->Keuze(QStringLiteral("Kostensoort"), KeuzeTeksten(FSoorten, QStringLiteral("(geen)")),
                              KeuzeIndex(FSoorten, R.KostensoortId) + 1, rij1, 220);
    cbS->setObjectName(QStringLiteral("cbS"));
    QComboBox* cbArt = V->Keuze(QStringLiteral("Voorraadartikel"),
                                KeuzeTeksten(FArtikelen, QStringLiteral("(geen artikel)")),
                                KeuzeIndex(FArtikelen, R.ProductId) + 1, rij1, 0);
    cbArt->setObjectName(QStringLiteral("cbArt"));
    QWidget* rij2 = V->Rij(50);
    QLineEdit* edE = Benoem(V->Getal(QStringLiteral("Excl. btw"), BedragVeldTekst(R.Excl), TKvlGetal::Bedrag, rij2, 110), "edE");
    QLineEdit* edP = Benoem(V->Getal(QStringLiteral("Btw %"), GetalVeldTekst(R.BtwPercentage), TKvlGetal::Percentage, rij2, 70), "edP");
    QLineEdit* edB = Benoem(V->Getal(QStringLiteral("Btw"), BedragVeldTekst(R.Btw), TKvlGetal::Bedrag, rij2, 100), "edB");
    QLineEdit* edI = Benoem(V->Getal(QStringLiteral("Incl. btw"), BedragVeldTekst(R.Excl + R.Btw), TKvlGetal::Bedrag, rij2, 110), "edI");
    QComboBox* cbAf = V->Keuze(QStringLiteral("Btw-behandeling"), KeuzeMetOnbekend(AftrekTeksten, R.AftrekType),
                               KeuzeIndex(R.AftrekType));
    cbAf->setObjectName(QStringLiteral("cbAf"));
    V->Tekst(QStringLiteral("Excl. of btw % wijzigen rekent btw en incl. uit. Alleen incl. bekend (bon)? Vul incl. in: "
                            "excl. en btw worden teruggerekend."),
             t.TekstZacht);
    if (!isConcept)
        V->Tekst(QStringLiteral("Deze factuur is geboekt. Een klein foutje (omschrijving, kostensoort, bedrag of btw) "
                                "kun je hier herstellen; de totalen en het grootboek worden dan bijgewerkt. Lag de "
                                "btw-aangifte over dit tijdvak al bij de Belastingdienst, neem het verschil dan mee in "
                                "de volgende aangifte."),
                 t.TekstZacht);

    // Recalculates in one of two directions and overwrites all three amounts. At 21 percent,
    // 100.00 excl. gives 21.00 and 121.00, and 121.00 incl. leads back to 100.00 and 21.00. A
    // percentage that cannot be read counts as 0.
    auto reken = [edE, edP, edB, edI](bool uitIncl) {
        double p = 0;
        if (!LeesGetalTekst(edP->text(), p))
            p = 0;
        const TRegelBedragen r = uitIncl ? RekenUitIncl(LeesBedragVeld(edI->text(), {}), p)
                                         : RekenUitExcl(LeesBedragVeld(edE->text(), {}), p);
        edE->setText(BedragVeldTekst(r.Excl));
        edB->setText(BedragVeldTekst(r.Btw));
        edI->setText(BedragVeldTekst(r.Incl));
    };
    auto bewaar = [this, V, stand, isConcept, edO, edA, cbS, cbArt, edE, edP, edB, cbAf] {
        // Compares with the latest stored state and not with the line as it was opened, so a
        // second press after a partial failure sees only what is still to be done.
        const TInkoopRegelBewerk R = *stand;
        TInkoopRegelBewerk N = R;
        N.Omschrijving = edO->text().trimmed();
        double a = 0;
        // A quantity that cannot be read becomes 1, whereas an unreadable percentage further down
        // keeps the stored value.
        N.Aantal = LeesGetalTekst(edA->text(), a) ? a : 1;
        const int s = cbS->currentIndex();
        // Undoes the shift made by "(geen)": index 0 gives id 0 and index 3 gives the third cost
        // type, FSoorten[2].
        N.KostensoortId = s > 0 ? FSoorten[size_t(s - 1)].Id : 0;
        const int p = cbArt->currentIndex();
        N.ProductId = p > 0 ? FArtikelen[size_t(p - 1)].Id : 0;
        N.Excl = LeesBedragVeld(edE->text(), R.Excl);
        double pct = 0;
        N.BtwPercentage = LeesGetalTekst(edP->text(), pct) ? pct : R.BtwPercentage;
        N.Btw = LeesBedragVeld(edB->text(), R.Btw);
        N.AftrekType.ZetIndex(cbAf->currentIndex());
        // Only these five values count as a correction of a booked line and call for confirmation.
        // Article, quantity and VAT treatment have calls of their own and do not make this true.
        const bool correctie = !isConcept && (N.Omschrijving != R.Omschrijving || N.KostensoortId != R.KostensoortId ||
                                            N.Excl != R.Excl || N.BtwPercentage != R.BtwPercentage || N.Btw != R.Btw);
        auto doe = [this, V, stand, N, isConcept, correctie] {
            // A copy, so that updating stand after one step does not disturb the comparisons of
            // the later steps in the same press.
            const TInkoopRegelBewerk R = *stand;
            QString bericht;
            // What this press did, and what the failing step is called once
            // an earlier step went through: a failure then says both.
            QString gedaan;
            QString mislukt = QStringLiteral("Opslaan is niet gelukt: ");
            try {
                const int fid = FId;
                // A concept line is stored in one call. A booked line takes up to three separate
                // ones, each skipped when its values did not change, so one can fail after another
                // has gone through.
                if (isConcept) {
                    TInkoopBewerkData::BewaarRegel(FId, N, &R);
                    FGewijzigd = true;
                    gedaan = QStringLiteral("De regel is opgeslagen.");
                } else {
                    if (correctie) {
                        // The same input gives the same key and a changed value gives another,
                        // which ties a repeated press to the earlier attempt. The description
                        // comes last because it can contain a slash itself; the numbers before it
                        // cannot.
                        const QString sleutel =
                            QStringList{QString::number(N.Id), QString::number(N.KostensoortId),
                                        QString::number(N.Excl.Eenheden()), QString::number(N.BtwPercentage),
                                        QString::number(N.Btw.Eenheden()), N.Omschrijving}
                                .join(u'/');
                        bericht = FCorrectie.Voer(
                            sleutel, [fid, N] { return TInkoopBewerkData::CorrigeerRegel(fid, N); },
                            [fid, N]() -> std::optional<QString> {
                                if (!TInkoopBewerkData::HoudtCorrectie(fid, N))
                                    return std::nullopt;
                                return QStringLiteral("De regel is gecorrigeerd.");
                            });
                        FGewijzigd = true;
                        // Recorded right after the call succeeded and before the next step, which
                        // may throw.
                        stand->Omschrijving = N.Omschrijving;
                        stand->KostensoortId = N.KostensoortId;
                        stand->Excl = N.Excl;
                        stand->BtwPercentage = N.BtwPercentage;
                        stand->Btw = N.Btw;
                        gedaan = bericht.isEmpty() ? QStringLiteral("De regel is gecorrigeerd.") : bericht;
                    }
                    if (N.ProductId != R.ProductId || N.Aantal != R.Aantal) {
                        if (!gedaan.isEmpty())
                            mislukt = QStringLiteral("Het artikel koppelen is niet gelukt: ");
                        const QString sleutel = QStringLiteral("%1/%2/%3").arg(
                            QString::number(N.Id), QString::number(N.ProductId), QString::number(N.Aantal));
                        const QString gekoppeld = N.ProductId > 0 ? QStringLiteral("Het artikel is gekoppeld.")
                                                                  : QStringLiteral("Het artikel is ontkoppeld.");
                        const QString m = FKoppeling.Voer(
                            sleutel,
                            [fid, N] { return TInkoopBewerkData::KoppelArtikel(fid, N.Id, N.ProductId, N.Aantal); },
                            [fid, N, gekoppeld]() -> std::optional<QString> {
                                if (!TInkoopBewerkData::HoudtKoppeling(fid, N.Id, N.ProductId, N.Aantal))
                                    return std::nullopt;
                                return gekoppeld;
                            });
                        FGewijzigd = true;
                        stand->ProductId = N.ProductId;
                        stand->Aantal = N.Aantal;
                        if (!m.isEmpty())
                            bericht = (bericht + CrLf + m).trimmed();
                        // Trimming removes the leading line break that arises when this is the
                        // first step to report something.
                        gedaan = (gedaan + CrLf + (m.isEmpty() ? gekoppeld : m)).trimmed();
                    }
                    // Suppose the correction and the article link succeed and this call fails.
                    // stand then holds the new amounts and article, so pressing Save again with
                    // the same input asks for no confirmation and sends this step alone.
                    if (N.AftrekType != R.AftrekType) {
                        if (!gedaan.isEmpty())
                            mislukt = QStringLiteral("De btw-behandeling wijzigen is niet gelukt: ");
                        TInkoopBewerkData::WijzigAftrek(FId, N.Id, int(N.AftrekType));
                        FGewijzigd = true;
                        stand->AftrekType = N.AftrekType;
                        gedaan = (gedaan + CrLf + QStringLiteral("De btw-behandeling is gewijzigd.")).trimmed();
                    }
                }
                // From here on the saving itself is done, so an error in the next call must be
                // reported as a failed reading and not as a failed save.
                if (!gedaan.isEmpty())
                    mislukt = QStringLiteral("De regels opnieuw lezen is niet gelukt: ");
                FRegels = TInkoopBewerkData::Regels(FId);
                FGewijzigd = true;
            } catch (const std::exception& e) {
                const QString reden = GebruikersTekst(e);
                if (!gedaan.isEmpty()) {
                    // The lines show what the server holds now.
                    try {
                        // A second failure is swallowed, because the message below already reports
                        // the first one and the grid can keep its old rows.
                        FRegels = TInkoopBewerkData::Regels(FId);
                        ToonRegels();
                        FGrid->Kies(N.Id);
                    } catch (const std::exception&) {
                    }
                    gedaan += CrLf;
                }
                // Names what was stored, then the step that failed and why. The return keeps the
                // line dialog open with its input, ready for another press.
                KvlMelding(gedaan + mislukt + reden);
                return;
            }
            ToonRegels();
            FGrid->Kies(N.Id);
            V->Sluit();
            if (!bericht.isEmpty())
                KvlMelding(bericht);
        };
        // With a correction among the changes the whole save waits for the answer, including an
        // article link or VAT treatment changed in the same press.
        if (correctie)
            KvlVraag(QStringLiteral("De factuur is al geboekt. Deze regel corrigeren? De totalen worden opnieuw "
                                    "berekend en de boeking in het grootboek wordt bijgewerkt. De wijziging wordt "
                                    "vastgelegd in het logboek."),
                     doe);
        else
            doe();
    };
    V->Knop(QStringLiteral("Opslaan"), bewaar, true, true, 100);
    V->Knop(QStringLiteral("Annuleren"), [V] { V->Sluit(); }, false, true, 100);
    V->Knop(QStringLiteral("Uitrekenen"), [reken] { reken(false); }, false, false, 100);
    V->Knop(QStringLiteral("Uit incl. terugrekenen"), [reken] { reken(true); }, false, false, 160);
    V->Toon();
}

// Notifies the caller only if something was, or may have been, stored, and only if a callback was
// given. A plain Cancel without changes therefore leaves the caller's list alone.
void TFmxInkoopBewerk::Klaar()
{
    // What a lost answer may have stored shows in the caller's list too.
    const bool misschien = FNieuweRegel.IetsOnzeker() || FCorrectie.IetsOnzeker() || FKoppeling.IetsOnzeker();
    if ((FGewijzigd || misschien) && FOnKlaar) {
        const TProc klaar = FOnKlaar;
        klaar();
    }
    // Deferred because this runs inside the window's closing callback, which belongs to this
    // object's dialog; deleting at once would pull the object away from under the running call.
    deleteLater();
}
