/*
 * Runs the till screen: it collects treatments and articles on a receipt for one client and lets
 * the lines be changed or removed. FBon holds the receipt; a change to its lines goes there first,
 * and ToonBon then rebuilds the grid and the total from it. Grid ids are line numbers from 1,
 * while FBon counts from 0. Input boxes and menus remember the line and FTeller and check both
 * through Zelfde before they act, as the receipt may have changed meanwhile. An application-wide
 * event filter steers scanner input to the scan box, and FStil silences the date handlers while
 * code sets the date or its tick box.
 */
#include "uFmxKassa.h"

#include "uClientSession.h"
#include "uEntities.h"
#include "uFmxKassaHulp.h"
#include "uFmxVraag.h"
#include "uFout.h"
#include "uGebruikersTekst.h"
#include "uKlok.h"
#include "uKvlCelTip.h"
#include "uKvlGrid.h"
#include "uKvlVeld.h"
#include "uKvlVenster.h"
#include "uRechten.h"
#include "uServiceInterfacesInkoop.h"
#include "uVoorraadData.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>

#include <algorithm>

namespace {

// The one-pixel border along the top of the bottom bar.
class TBovenLijn : public QWidget {
public:
    // Lets clicks through to the buttons of the bar it lies on; only its top row of pixels is
    // painted.
    explicit TBovenLijn(QWidget* ouder) : QWidget(ouder) { setAttribute(Qt::WA_TransparentForMouseEvents); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(0, 0, width(), 1, KvlKleur(0xFFC8C8C8));
    }
};

constexpr TAlphaColor Rood = 0xFFC00000;
constexpr TAlphaColor Groen = 0xFF008000;

// Shared by both pick lists: active items only, by name. The order received is also the order in
// the pickers, where an index points straight into FTypes or FProducten.
const QString& Query()
{
    static const QString q = QStringLiteral("$filter=Actief eq true&$orderby=Naam");
    return q;
}

} // namespace

TFmxKassa::TFmxKassa(QObject* eigenaar, QWidget* vorm, QWidget* ouder) : TFmxKassaBasis(eigenaar, vorm, ouder)
{
    FLayout = KvlVulVlak(ouder);
    // Becomes null when the parent deletes the layout first, so the destructor never deletes it
    // twice, and NeemtGeenTekst can test it.
    FLayoutWacht = FLayout;
    // Has to come before the filter is installed, because eventFilter works with FScan and FGrid,
    // which are created here.
    Bouw();
    // Enter and Esc of the scan box before the main window's own keys.
    qApp->installEventFilter(this);
}

TFmxKassa::~TFmxKassa()
{
    // The controls call back into this object; they go with it.
    delete FLayoutWacht.data();
}

void TFmxKassa::Bouw()
{
    // 1. client
    auto* klantBalk = new TKvlFilterBalk(FLayout);
    // Room for 52 characters of a name, not for 52 blanks.
    FLblKlant = klantBalk->Tekst(QString());
    FLblKlant->ZetLetter(12, true);
    FLblKlant->ZetAfkappen(true);
    KvlZetBreedte(FLblKlant, KvlTekensBreedte(FLblKlant->font(), 52) + 4);
    klantBalk->Knop(QStringLiteral("Klant kiezen..."), 115, [this] { KlantTik(); });
    klantBalk->Knop(QStringLiteral("Klantkaart"), 90, [this] { KlantkaartTik(); });
    FNieuweBon = klantBalk->Knop(QStringLiteral("Nieuwe bon"), 90, [this] { NieuwTik(); });
    FGeparkeerdKnop = klantBalk->Knop(
        QStringLiteral("Geparkeerde bonnen..."), 155,
        [this] {
            if (OnGeparkeerd)
                OnGeparkeerd();
        },
        true);

    // 2. context
    auto* context = new TKvlFilterBalk(FLayout);
    // The order of these two items matters: IsAmbulant takes index 0 as a home visit. A change
    // only refills the treatment picker with the other prices.
    FLocatie = context->Keuze(QStringLiteral("Locatie"),
                              {QStringLiteral("Aan huis (ambulant)"), QStringLiteral("In de praktijk")}, 170,
                              [this] { VulBehandelingen(); }, 0);
    FDatumVink = context->Vink(QStringLiteral("Andere factuurdatum:"), false, 160);
    // The date and its tick box share one handler. True means the date itself was changed, which
    // also ticks the box.
    FDatum = context->Datum(QString(), Klok::Vandaag(), 115, [this] { DatumWijzig(true); });
    connect(FDatumVink, &QCheckBox::toggled, this, [this] { DatumWijzig(false); });
    FVoorraadKop = context->Tekst(QStringLiteral("Voorraad van"));
    // Stays empty and hidden until BouwVoorraad fills it. Other code tests FVoorraad, which is set
    // only then, and not this pointer.
    FVoorraadKeuze = context->Keuze(QString(), {}, 260, nullptr);
    KvlLabelVoor(FVoorraadKop, FVoorraadKeuze);
    // Its caption is the tick box before it.
    FDatum->setAccessibleName(QStringLiteral("Andere factuurdatum"));
    FVoorraadKeuze->setToolTip(QStringLiteral("Locatie waar de verkochte artikelen van de voorraad af gaan "
                                              "(voorgesteld: de locatie van de afspraak van die dag)"));
    FVoorraadKop->hide();
    FVoorraadKeuze->hide();

    // 3. pickers
    auto* kies = new TKvlFilterBalk(FLayout);
    FBehandeling = kies->Keuze(QStringLiteral("Behandeling"), {}, 320, nullptr);
    FBehandelingToevoegen = kies->Knop(QStringLiteral("Toevoegen"), 85, [this] {
        if (!FGeladen)
            LaadKeuzes();
        // Read after the load above, which refills the picker and can change the index. If that
        // load failed, the list may be empty and the index -1, and nothing is added.
        const int i = FBehandeling->currentIndex();
        if (i < 0 || size_t(i) >= FTypes.size())
            return;
        VoegBehandelingToe(FTypes[size_t(i)]);
        FocusScan();
    });
    FProduct = kies->Keuze(QStringLiteral("Artikel"), {}, 280, nullptr);
    FProductToevoegen = kies->Knop(QStringLiteral("Toevoegen"), 85, [this] {
        if (!FGeladen)
            LaadKeuzes();
        const int i = FProduct->currentIndex();
        if (i < 0 || size_t(i) >= FProducten.size())
            return;
        VoegProductToe(FProducten[size_t(i)]);
        FocusScan();
    });

    // 4. scanning
    auto* scan = new TKvlFilterBalk(FLayout);
    FScan = scan->Zoek(QStringLiteral("Scannen"), QStringLiteral("barcode, of een deel van de naam + Enter"), 300);
    // Where the work goes on: focus comes back here after a box or dialog.
    KvlZetHoofdControl(FScan);
    FLblScan = scan->Tekst(QString());
    FLblScan->ZetAfkappen(true);
    KvlZetBreedte(FLblScan, KvlTekensBreedte(FLblScan->font(), 70) + 4);
    // In a narrow window the answer gives way to the field (cut, it shows
    // itself as a tip).
    KvlZetMinimumBreedte(FLblScan, KvlTekensBreedte(FLblScan->font(), 20) + 4);

    // 5. notes about the client
    for (TKvlLabel** l : {&FLblLetOp, &FLblOpen}) {
        *l = new TKvlLabel(FLayout);
        KvlDock(*l, KvlUitlijn::Boven, QMargins(10, 2, 10, 0), -1, 24);
        (*l)->ZetLetter(13, true);
        // A note of several lines shows them all.
        (*l)->setWordWrap(true);
        KvlZetAutoHoogte(*l, true);
        (*l)->hide();
    }
    FLblLetOp->ZetKleur(0xFFC00000);
    FLblOpen->ZetKleur(0xFF800000);

    // 6. bottom bar
    auto* onder = new TKvlFilterBalk(FLayout);
    KvlZetUitlijn(onder, KvlUitlijn::Onder);
    KvlZetHoogte(onder, 50);
    // The bar lies on the window's bottom; it is full to its right end,
    // where the total stands, so the round help button floats above it.
    ZetVraagKnopBoven(onder);
    // The bar's own lines make way for the single top border added next.
    for (auto* lijn : onder->findChildren<TKvlLijn*>(Qt::FindDirectChildrenOnly))
        lijn->hide();
    KvlDock(new TBovenLijn(onder), KvlUitlijn::Inhoud);
    FVerwijderKnop = onder->Knop(QStringLiteral("Regel verwijderen"), 125, [this] { VerwijderRegel(GekozenRegel()); });
    // "Aantal..." and "Korting..." a little narrower than their text leaves
    // room for, and the total as wide as four digits need: at 1400 x 860
    // the bar then holds "Cadeaubon verkopen..." on its one line.
    FAantalKnop = onder->Knop(QStringLiteral("Aantal..."), 65, [this] {
        if (GekozenRegel() < 0)
            KvlMelding(QStringLiteral("Kies eerst een regel op de bon."));
        else
            WijzigAantal(GekozenRegel());
    });
    FKortingKnop = onder->Knop(QStringLiteral("Korting..."), 75, [this] { GeefKorting(GekozenRegel()); });
    onder->Knop(QStringLiteral("Bon parkeren"), 105, [this] { ParkeerTik(); });
    FBetaalwijze = onder->Keuze(QStringLiteral("Betaalwijze"),
                                {QStringLiteral("Pin"), QStringLiteral("Contant"), QStringLiteral("Op rekening (factuur)"),
                                 QStringLiteral("Cadeaubon")},
                                170, nullptr, 0);
    onder->Knop(QStringLiteral("Cadeaubon verkopen..."), 150, [this] { CadeaubonTik(); });
    // Right to left: the total at the far end, "Afrekenen" before it.
    FLblTotaal = new TKvlLabel(onder);
    KvlDock(FLblTotaal, KvlUitlijn::Rechts, QMargins(0, 0, 12, 0), 220);
    FLblTotaal->ZetLetter(18, true);
    // Measured with the label's own font, so this must follow the ZetLetter call that makes it
    // large and bold.
    KvlZetBreedte(FLblTotaal, QFontMetrics(FLblTotaal->font()).horizontalAdvance(
                                  QStringLiteral("Totaal: ") + EuroTekst(Currency::VanEenheden(99999900))) + 4);
    FLblTotaal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    FLblTotaal->setText(QStringLiteral("Totaal: ") + EuroTekst(Currency()));
    QPushButton* afrekenen = onder->Knop(QStringLiteral("Afrekenen"), 120, [this] { AfrekenTik(); }, true);
    QFont vet = afrekenen->font();
    vet.setBold(true);
    afrekenen->setFont(vet);

    // 7. the receipt
    FGrid = new TKvlGrid(FLayout, QStringLiteral("kassabon"));
    FGrid->ZetSorteren(false);
    FGrid->ZetStrekKolom(0);
    FGrid->Kolom(QStringLiteral("Omschrijving"), 380, TKvlKolSoort::ksTekst);
    FGrid->Kolom(QStringLiteral("Aantal"), 65, TKvlKolSoort::ksGetal);
    FGrid->Kolom(QStringLiteral("Prijs"), 90, TKvlKolSoort::ksBedrag);
    FGrid->Kolom(QStringLiteral("Korting"), 90, TKvlKolSoort::ksBedrag);
    FGrid->Kolom(QStringLiteral("Btw %"), 55, TKvlKolSoort::ksGetal);
    FGrid->Kolom(QStringLiteral("Totaal"), 100, TKvlKolSoort::ksBedrag);
    // The id is the line number from 1; WijzigAantal wants the index from 0 and ignores one that
    // is not on the receipt.
    FGrid->OnOpen = [this](int id) { WijzigAantal(id - 1); };
    FGrid->OnRechtsKlik = [this](const QPoint& punt) { RegelMenu(punt); };
    FGrid->ZetInfo(
        QStringLiteral("Dubbelklik op een regel om het aantal te wijzigen; rechtsklik voor prijs, korting en verwijderen."));

    // Puts the screen in its starting state, without a client and with an empty receipt. Both
    // calls write to labels and the grid, so they come after everything is built.
    ZetKlant(0, QString());
    ToonBon(-1);
}

void TFmxKassa::BouwVoorraad()
{
    // Asked once, at the first load that finds the server: no stock
    // location choice without the right, or with fewer than two locations.
    FVoorraad = nullptr;
    FVoorraadIds.clear();
    if (!TClientSession::Instance().Mag(TRecht::rVoorraad))
        return;
    std::vector<TLocatieRec> locaties;
    try {
        locaties = TVoorraadData::Locaties(true);
    } catch (const std::exception&) {
        return;
    }
    if (locaties.size() < 2)
        return;
    QStringList teksten;
    // Without a main location the first one is preselected; if several are marked as main, the
    // last of them wins.
    int start = 0;
    for (size_t i = 0; i < locaties.size(); ++i) {
        teksten << LocatieTekst(locaties[i]);
        // Filled in step with the texts, so that a picker index finds its location id here.
        FVoorraadIds.push_back(locaties[i].Id);
        if (locaties[i].Hoofdlocatie)
            start = int(i);
    }
    {
        const QSignalBlocker stil(FVoorraadKeuze);
        FVoorraadKeuze->addItems(teksten);
        FVoorraadKeuze->setCurrentIndex(start);
    }
    // Connected only after the list is filled, so the preselected location does not count as the
    // user's choice. From then on a change made by the user stops StelVoorraadVoor from moving the
    // picker, until WisBon resets the flag.
    connect(FVoorraadKeuze, &QComboBox::currentIndexChanged, this, [this] { FVoorraadGekozen = true; });
    FVoorraad = FVoorraadKeuze;
    FVoorraadKop->show();
    FVoorraad->show();
}

// An employee's name goes before a branch name. A branch that only repeats the location name,
// apart from upper and lower case, is left out: "Centrum" with branch "centrum" stays "Centrum".
QString TFmxKassa::LocatieTekst(const TLocatieRec& l)
{
    if (!l.MedewerkerNaam.isEmpty())
        return l.Naam + QStringLiteral(" (aan huis: ") + l.MedewerkerNaam + u')';
    if (!l.VestigingNaam.isEmpty() && l.VestigingNaam.compare(l.Naam, Qt::CaseInsensitive) != 0)
        return l.Naam + QStringLiteral(" (") + l.VestigingNaam + u')';
    return l.Naam;
}

void TFmxKassa::Laad()
{
    if (Online()) {
        if (!FVoorraadGebouwd) {
            // Set before the call, so a failed or empty answer is not asked for again at the next
            // load.
            FVoorraadGebouwd = true;
            BouwVoorraad();
        }
        if (!FGeladen)
            LaadKeuzes();
    }
    FocusScan();
}

bool TFmxKassa::IsAmbulant() const
{
    return FLocatie->currentIndex() == 0;
}

// FGeladen becomes true only when both lists are in. After a failure it stays false, and the next
// Toevoegen, Scan or Laad tries again. The pickers are refilled in either case, so that their
// indexes keep matching FTypes and FProducten, also when only the treatments arrived.
void TFmxKassa::LaadKeuzes()
{
    FTypes.clear();
    FProducten.clear();
    try {
        TXDataClient& c = TClientSession::Instance().Client();
        for (const TBehandelingType& t : c.List<TBehandelingType>(Query()))
            FTypes.push_back(KassaTypeVan(t));
        for (const TProduct& p : c.List<TProduct>(Query())) {
            TKassaProduct k;
            k.Id = p.Id;
            k.Naam = p.Naam;
            k.Barcode = p.Barcode.value_or(QString());
            k.Prijs = p.Verkoopprijs;
            k.Btw = p.BtwPercentage;
            FProducten.push_back(std::move(k));
        }
        FGeladen = true;
    } catch (const std::exception& e) {
        KvlMelding(QStringLiteral("Behandelingen en artikelen ophalen mislukt: ") + GebruikersTekst(e));
    }
    VulBehandelingen();
    QStringList items;
    for (const TKassaProduct& p : FProducten)
        items << p.Naam + QStringLiteral(" - ") + EuroTekst(p.Prijs);
    FProduct->clear();
    FProduct->addItems(items);
    if (!items.isEmpty())
        FProduct->setCurrentIndex(0);
}

TKassaType TFmxKassa::KassaTypeVan(const TBehandelingType& t)
{
    TKassaType k;
    k.Id = t.Id;
    k.Naam = t.Naam;
    k.Prijs = t.Prijs;
    k.PrijsAmbulant = t.PrijsAmbulant;
    k.Btw = t.BtwPercentage;
    // Either sign is enough: a performance code that is not empty, or the declarable flag.
    k.Zorg = (t.Prestatiecode && !t.Prestatiecode->isEmpty()) || t.Declarabel;
    return k;
}

void TFmxKassa::VulBehandelingen()
{
    // Reprices the picker only; lines on the receipt keep their price.
    const int index = FBehandeling->currentIndex();
    const bool ambulant = IsAmbulant();
    QStringList items;
    for (const TKassaType& t : FTypes)
        items << t.Naam + QStringLiteral(" - ") + EuroTekst(t.PrijsVoor(ambulant));
    FBehandeling->clear();
    FBehandeling->addItems(items);
    if (index >= 0 && index < items.size())
        FBehandeling->setCurrentIndex(index);
    else if (!items.isEmpty())
        FBehandeling->setCurrentIndex(0);
}

int TFmxKassa::GekozenRegel() const
{
    const int i = FGrid->GekozenId() - 1;
    return FBon.Geldig(i) ? i : -1;
}

void TFmxKassa::ToonBon(int kies)
{
    // A negative value means keep the present selection. It must be read here, before the grid is
    // emptied below.
    if (kies < 0)
        kies = GekozenRegel();
    // Comes before the lines and totals are read, so that the rows show what this call leaves in
    // them.
    FBon.LeidKortingenAf();
    FGrid->Leeg();
    for (int i = 0; i < FBon.Aantal(); ++i) {
        const TFactuurRegelInput& r = FBon.Regel(i);
        FGrid->Rij(i + 1, {r.Omschrijving, AantalTekst(r.Aantal), BedragTekst(r.Stuksprijs),
                           r.KortingBedrag > Currency() ? BedragTekst(r.KortingBedrag) : QString(),
                           AantalTekst(r.BtwPercentage), BedragTekst(FBon.RegelTotaal(i))});
    }
    const Currency totaal = FBon.Totaal();
    // An empty receipt gets no total row, but the large total in the bottom bar is still set, to
    // zero.
    if (FBon.Aantal() > 0) {
        const Currency korting = FBon.KortingSom();
        FGrid->Totaal({QStringLiteral("Totaal"), QString(), QString(),
                       korting > Currency() ? BedragTekst(korting) : QString(), QString(), BedragTekst(totaal)});
    }
    FGrid->Klaar();
    // The line asked for may no longer exist, for instance after the last one was removed; then no
    // row is selected.
    if (FBon.Geldig(kies))
        FGrid->Kies(kies + 1);
    FLblTotaal->setText(QStringLiteral("Totaal: ") + EuroTekst(totaal));
}

void TFmxKassa::ToonNotitie(TKvlLabel* label, const QString& tekst)
{
    label->setText(tekst);
    label->setVisible(!tekst.isEmpty());
}

// An id of 0 or less means no client. What was kept and shown for the previous client is dropped,
// and FKlantKeer goes up at every call, even when the same client is chosen again. The receipt
// lines are not touched.
void TFmxKassa::ZetKlant(int id, const QString& naam)
{
    FKlantId = id;
    FKlantNaam = naam;
    ++FKlantKeer;
    FLblKlant->setText(id <= 0 ? QStringLiteral("Klant: (kies eerst een klant)") : QStringLiteral("Klant: ") + naam);
    FMeeNemen.clear();
    FLblOpen->hide();
    FLblLetOp->hide();
}

void TFmxKassa::WisBon()
{
    // A new receipt: what an earlier one may have made is not this one's.
    FAfrekenen.VergeetAlles();
    FParkeren.VergeetAlles();
    FBon.Wis();
    // Input boxes and menus still open for the old lines took the earlier value, so their answers
    // can be told from those for the new receipt.
    ++FTeller;
    FOpmerking.clear();
    FMedewerkerId = 0;
    FParkeerId = 0;
    FAfspraakId = 0;
    FVoorraadGekozen = false;
    // Without this, setting the date would run DatumWijzig(true), which would tick the box that
    // was just cleared and ask the server for a stock location.
    FStil = true;
    FDatumVink->setChecked(false);
    FDatum->setDate(Klok::Vandaag());
    FStil = false;
    ScanMelding(QString(), false);
    ToonBon(-1);
}

namespace {
const QString WisVraag = QStringLiteral("De huidige bon wissen (niet afgerekend en niet geparkeerd)?");
}

// Signing out frees the receipt as "Nieuwe bon" would.
QString TFmxKassa::UitlogVraag() const { return FBon.Aantal() > 0 ? WisVraag : QString(); }

// An empty receipt is wiped without a question, but still wiped: a client, another invoice date or
// a remark may be set. WisBon leaves the client alone, so ZetKlant follows it.
void TFmxKassa::NieuwTik()
{
    if (FBon.Aantal() > 0) {
        QPointer<TFmxKassa> zelf(this);
        KvlVraag(WisVraag, [zelf] {
            if (!zelf)
                return;
            zelf->WisBon();
            zelf->ZetKlant(0, QString());
            zelf->FocusScan();
        });
    } else {
        WisBon();
        ZetKlant(0, QString());
    }
}

// The location counts at the moment of adding. FBon returns the line to select, which ToonBon then
// shows as chosen.
void TFmxKassa::VoegBehandelingToe(const TKassaType& t)
{
    ToonBon(FBon.VoegBehandelingToe(t, IsAmbulant()));
}

void TFmxKassa::VoegProductToe(const TKassaProduct& p)
{
    ToonBon(FBon.VoegProductToe(p));
}

// Adds the article that ZoekProduct finds for a barcode or part of a name. A negative index means
// no article was settled on; the reason then appears in red beside the box and the receipt stays
// as it is.
void TFmxKassa::Scan(const QString& tekst)
{
    if (tekst.isEmpty())
        return;
    if (!FGeladen)
        LaadKeuzes();
    QString melding;
    const int i = ZoekProduct(FProducten, tekst, melding);
    if (i < 0) {
        ScanMelding(melding, true);
        return;
    }
    // The picker lists the articles in the order of FProducten, so the index found fits both.
    FProduct->setCurrentIndex(i);
    VoegProductToe(FProducten[size_t(i)]);
    ScanMelding(FProducten[size_t(i)].Naam + QStringLiteral(" toegevoegd"), false);
}

void TFmxKassa::ScanMelding(const QString& tekst, bool fout)
{
    FLblScan->setText(tekst);
    KvlZetTip(FLblScan, tekst);
    FLblScan->ZetKleur(fout ? Rood : Groen);
}

bool TFmxKassa::NeemtGeenTekst(QWidget* w, const QKeyEvent* k) const
{
    // Only a single letter or digit without Ctrl, Alt or Meta qualifies, and only inside this
    // screen. A 7 typed on the grid goes to the scan box; Ctrl+7 does not, and neither does Enter
    // by itself.
    const QString t = k->text();
    if ((k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) || t.size() != 1 ||
        !t[0].isLetterOrNumber() || !FLayoutWacht || !FLayoutWacht->isAncestorOf(w))
        return false;
    // A sheet or card laid over the till keeps its own keys.
    for (QWidget* p = w; p && p != FLayoutWacht; p = p->parentWidget())
        if (qobject_cast<TKvlBlad*>(p) || qobject_cast<TKvlDimLaag*>(p) || p->isWindow())
            return false;
    if (w == FGrid->Grid() || qobject_cast<QAbstractButton*>(w))
        return true;
    // A choice keeps its letters to pick an item by; a code starts with a digit.
    if (auto* c = qobject_cast<QComboBox*>(w))
        return !c->isEditable() && t[0].isDigit();
    return false;
}

void TFmxKassa::FocusScan()
{
    // Does nothing while the screen is hidden, so a late callback does not pull the focus away
    // from another screen.
    if (FScan->isVisible())
        FScan->setFocus(Qt::OtherFocusReason);
}

// Installed on the application, so it sees the events of all widgets and lets everything but key
// presses through at once. Returning true ends the handling of a key; false lets it go on to its
// widget.
bool TFmxKassa::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() != QEvent::KeyPress)
        return false;
    if (o != FScan && o->isWidgetType() && NeemtGeenTekst(static_cast<QWidget*>(o), static_cast<QKeyEvent*>(e))) {
        // A scanner types into whatever has the focus: a code typed on the
        // receipt, a button or a choice goes to the scan box, and so does
        // the Enter that ends it, instead of opening the chosen line's
        // quantity or pressing the button ("Afrekenen").
        auto* k = static_cast<QKeyEvent*>(e);
        if (!FScan->isVisible() || !FScan->isEnabled())
            return false;
        FScan->setFocus(Qt::OtherFocusReason);
        // Moves the cursor to the end without selecting, so the character is added to what is
        // already in the box instead of replacing it.
        FScan->end(false);
        // The resent key passes this filter again, now with the scan box as its target. It skips
        // this branch, falls through to the end and is typed normally. The focus has moved, so the
        // rest of the code arrives there directly.
        QCoreApplication::sendEvent(FScan, k);
        return true;
    }
    if (o != FScan)
        return false;
    const int toets = static_cast<QKeyEvent*>(e)->key();
    if (toets == Qt::Key_Return || toets == Qt::Key_Enter) {
        const QString tekst = FScan->text().trimmed();
        // Emptied before the search, so the next code starts in a clean box, also when nothing is
        // found.
        FScan->clear();
        Scan(tekst);
        return true;
    }
    // Handled here, so Esc clears the box and its message without reaching the main window.
    if (toets == Qt::Key_Escape) {
        FScan->clear();
        ScanMelding(QString(), false);
        return true;
    }
    return false;
}

void TFmxKassa::RegelMenu(const QPoint& punt)
{
    const int i = GekozenRegel();
    if (i < 0)
        return;
    QPointer<TFmxKassa> zelf(this);
    // Kept with the index because a removed line shifts the ones after it: the same index could
    // then mean another line.
    const unsigned teller = FTeller;
    KvlMenu(FGrid, punt,
            {QStringLiteral("Aantal wijzigen..."), QStringLiteral("Prijs wijzigen..."), QStringLiteral("Korting..."),
             QStringLiteral("-"), QStringLiteral("Regel verwijderen")},
            [zelf, i, teller](int keuze) {
                if (!zelf || !zelf->Zelfde(i, teller))
                    return;
                switch (keuze) {
                case 0: zelf->WijzigAantal(i); break;
                case 1: zelf->WijzigPrijs(i); break;
                case 2: zelf->GeefKorting(i); break;
                // The separator takes up number 3, so removing is 4. A change in the menu texts
                // must be followed in these numbers.
                case 4: zelf->VerwijderRegel(i); break;
                default: break;
                }
            });
}

void TFmxKassa::WijzigAantal(int i)
{
    if (!FBon.Geldig(i))
        return;
    const TFactuurRegelInput& r = FBon.Regel(i);
    const QString start = AantalTekst(r.Aantal);
    QPointer<TFmxKassa> zelf(this);
    const unsigned teller = FTeller;
    KvlInvoer(QStringLiteral("Aantal"), r.Omschrijving, start, [zelf, i, teller, start](const QString& tekst) {
        if (!zelf || !zelf->Zelfde(i, teller))
            return;
        // The start text shows two decimals: OK on it keeps 0,333 as it was.
        if (tekst.trimmed() != start) {
            // Reading -1 for text without an amount keeps it apart from a typed 0. When ZetAantal
            // refuses the value, the message appears and the line is not redrawn.
            const double aantal = LeesBedrag(tekst, -1);
            if (!zelf->FBon.ZetAantal(i, aantal)) {
                KvlMelding(QStringLiteral("Vul een aantal groter dan 0 in."));
                return;
            }
        }
        zelf->ToonBon(i);
        zelf->FocusScan();
    }, TKvlGetal::Aantal);
    // However the input closed (OK or "Annuleren"), the scanner's next
    // code goes to the scan box, not to the grid's Enter.
    if (zelf)
        zelf->FocusScan();
}

void TFmxKassa::WijzigPrijs(int i)
{
    if (!FBon.Geldig(i))
        return;
    const TFactuurRegelInput& r = FBon.Regel(i);
    QPointer<TFmxKassa> zelf(this);
    const unsigned teller = FTeller;
    KvlInvoer(QStringLiteral("Prijs per stuk"), r.Omschrijving + QStringLiteral(" (incl. btw)"), BedragTekst(r.Stuksprijs),
              [zelf, i, teller](const QString& tekst) {
                  if (!zelf || !zelf->Zelfde(i, teller))
                      return;
                  // As with the quantity, text without an amount becomes -1 and not 0, so it is
                  // not mistaken for a price of nothing.
                  if (!zelf->FBon.ZetPrijs(i, LeesBedrag(tekst, -1))) {
                      KvlMelding(QStringLiteral("Vul een geldige prijs in."));
                      return;
                  }
                  zelf->ToonBon(i);
                  zelf->FocusScan();
              },
              TKvlGetal::Bedrag);
    if (zelf)
        zelf->FocusScan();
}

void TFmxKassa::GeefKorting(int i)
{
    // Gives a message here, unlike the other line edits, because the "Korting..." button passes on
    // GekozenRegel unchecked, which is -1 when no line is chosen.
    if (!FBon.Geldig(i)) {
        KvlMelding(QStringLiteral("Kies eerst een regel op de bon."));
        return;
    }
    QPointer<TFmxKassa> zelf(this);
    const unsigned teller = FTeller;
    // The dialog starts from OrigPrijs rather than the present unit price. Its first callback
    // applies the chosen price and text to the line; the second one runs on cancelling.
    FmxKiesKorting(Vorm(), FBon.OrigPrijs(i), [zelf, i, teller](Currency prijs, const QString& tekst) {
        if (!zelf || !zelf->Zelfde(i, teller))
            return;
        zelf->FBon.ZetKorting(i, prijs, tekst);
        zelf->ToonBon(i);
        zelf->FocusScan();
    }, [zelf] {
        // A cancelled discount also hands the scanner back to the receipt.
        if (zelf)
            zelf->FocusScan();
    });
}

void TFmxKassa::VerwijderRegel(int i)
{
    if (!FBon.Geldig(i))
        return;
    const int kies = FBon.Verwijder(i);
    ++FTeller;
    ToonBon(kies);
    FocusScan();
}

void TFmxKassa::DatumWijzig(bool vanDatum)
{
    if (FStil)
        return;
    // Choosing a date implies wanting to use it, so the box is ticked along. FStil holds back the
    // tick box's own signal, which would ask for the stock location a second time.
    if (vanDatum && !FDatumVink->isChecked()) {
        FStil = true;
        FDatumVink->setChecked(true);
        FStil = false;
    }
    StelVoorraadVoor();
}

QDate TFmxKassa::FactuurDatum() const
{
    // An invalid date means that no other invoice date was asked for, whatever the date field
    // still shows.
    return FDatumVink->isChecked() ? KvlDatum(FDatum) : QDate();
}

void TFmxKassa::StelVoorraadVoor()
{
    // No proposal without a stock choice or a client, nor after the user has picked a location for
    // this receipt.
    if (!FVoorraad || FVoorraadGekozen || FKlantId <= 0)
        return;
    const QDate dag = FDatumVink->isChecked() ? KvlDatum(FDatum) : Klok::Vandaag();
    TClientSession& sessie = TClientSession::Instance();
    // The employee set for the receipt goes first; 0 means none was set, and then the signed-in
    // one counts.
    const int medewerker = FMedewerkerId != 0 ? FMedewerkerId : sessie.MedewerkerId();
    try {
        const auto locatie = sessie.Voorraad().LocatieVoorVerkoop(FKlantId, dag.startOfDay(), medewerker);
        if (!locatie || locatie->Id <= 0)
            return;
        // A location that is not in the picker cannot be shown, so the present choice then stays.
        const auto it = std::find(FVoorraadIds.begin(), FVoorraadIds.end(), locatie->Id);
        if (it == FVoorraadIds.end())
            return;
        // Not the user's choice: a later proposal may move it again.
        const QSignalBlocker stil(FVoorraad);
        FVoorraad->setCurrentIndex(int(it - FVoorraadIds.begin()));
    } catch (const std::exception&) {
        // A proposal that cannot be had leaves the picker as it is.
    }
}

// Answers 0 when there is no stock choice or no valid index, so a caller must not take the result
// for an existing location without checking.
int TFmxKassa::GekozenVoorraadLocatie() const
{
    if (!FVoorraad)
        return 0;
    const int i = FVoorraad->currentIndex();
    return i >= 0 && size_t(i) < FVoorraadIds.size() ? FVoorraadIds[size_t(i)] : 0;
}
