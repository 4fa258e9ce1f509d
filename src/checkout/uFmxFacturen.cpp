/*
 * Runs a screen with a searchable invoice grid, a detail pane, batch printing and mailing, and
 * bookings on one invoice. Laad and Ververs read rows into FLijst, VulLijst builds FZoekSleutels,
 * VulGrid draws the rows and Zoek marks the hits in FGetoond. These vectors and FStatussen share
 * one index, and FPerId maps an invoice id to it. FDetail and FDetailId hold the invoice the
 * single actions work on, so it must be loaded before VoerActieUit. Prompt callbacks hold a
 * QPointer, as the screen may be gone when the answer comes.
 */
#include "uFmxFacturen.h"

#include "uClientSession.h"
#include "uDatum.h"
#include "uFactuurLogica.h"
#include "uFmxKassaHulp.h"
#include "uFout.h"
#include "uGebruikersTekst.h"
#include "uKlok.h"
#include "uKvlPdf.h"
#include "uKvlRapport.h"
#include "uServiceInterfacesFactuur.h"
#include "uZorgData.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <cmath>

namespace {

// The period choice and the subtitle of the printed list share these labels. The switch has no
// default, so a compiler that checks enum switches can point out a value added later; until it
// gets a case, such a value gives an empty label.
QString PeriodeTekst(TFactuurPeriode p)
{
    switch (p) {
    case TFactuurPeriode::fpOpenstaand: return QStringLiteral("Openstaand");
    case TFactuurPeriode::fpDertigDagen: return QStringLiteral("30 dagen");
    case TFactuurPeriode::fpDitJaar: return QStringLiteral("Dit jaar");
    }
    return QString();
}

// Precondition: n is a valid index of FactuurActieTekst. The callers loop from 0 to 6, the same
// numbers that serve as bits in the FactuurActies mask and as cases in VoerActieUit.
QString Actie(int n)
{
    return QString::fromUtf16(FactuurActieTekst[size_t(n)]);
}

// "ur" for one, "ren" otherwise: "1 factuur", "3 facturen".
QString Uur(qsizetype n)
{
    // The caller's text ends in the stem "factu". Zero takes the plural as well: "0 facturen".
    return n == 1 ? QStringLiteral("ur") : QStringLiteral("ren");
}

// A free name in the folder: "Factuur 2026-001 (2).pdf" when the first is taken.
QString VrijPad(const QDir& map, const QString& stam, const QStringList& gebruikt)
{
    QString pad = map.filePath(stam + QStringLiteral(".pdf"));
    // The paths written in this batch are checked along with the disk. Counting starts at 2, so a
    // third invoice with the same name gets "(3)".
    for (int n = 2; gebruikt.contains(pad) || QFileInfo::exists(pad); ++n)
        pad = map.filePath(stam + QStringLiteral(" (") + QString::number(n) + QStringLiteral(").pdf"));
    return pad;
}

} // namespace

QString TFmxFacturen::VeiligeBestandsnaam(const QString& naam)
{
    QString s = naam;
    // The loop variable is a reference, so the replacement lands in the copy s and naam stays
    // untouched. One character replaces one: "2026/001" becomes "2026-001".
    for (QChar& c : s)
        if (KvlNietInBestandsnaam(c))
            c = u'-';
    return s;
}

// Counts whole days overdue at the start of vandaag; a due date that is not a real one gives 0.
// Due 10 March 00:00 and seen on 13 March gives 3; due 10 March 14:00 gives 2, because the third
// day is not full at midnight. A due date in the future can give a negative number, so a caller
// must test for a value above 0.
int DagenTeLaat(const QDateTime& vervaldatum, const QDate& vandaag)
{
    if (!kvl::IsEchteDatum(vervaldatum))
        return 0;
    // Today at midnight less the due moment, in days, truncated towards zero.
    qint64 n = vervaldatum.date().daysTo(vandaag);
    // The test on n keeps the rounding towards zero. Due today at 14:00 stays 0, and due in two
    // days at 14:00 stays -2; taking off a day there too would round away from zero.
    if (n > 0 && vervaldatum.time() > QTime(0, 0))
        --n;
    return int(n);
}

// kolom counts from 0 in the order in which BouwDesktop adds the columns: 3 to 5 are the amounts,
// 7 is Dagen te laat and 8 is Status. Moving a column there means changing the numbers here. The
// status words must equal those of FactuurStatusTekst; a word not listed leaves the default style.
TKvlCelOpmaak FactuurCelOpmaak(const QString& statusTekst, bool credit, int kolom)
{
    TKvlCelOpmaak o;
    if (statusTekst == u"Betaald" && kolom == 8) {
        o.Achtergrond = 0xFFD9F2D9;
    } else if (statusTekst == u"Credit" && kolom == 8) {
        o.Achtergrond = 0xFFEBDCF2;
    } else if (statusTekst == u"Vervallen" && (kolom == 7 || kolom == 8)) {
        o.Achtergrond = 0xFFFFD5D5;
        o.Tekstkleur = 0xFF800000;
        o.Vet = true;
    } else if (statusTekst == u"Open" && (kolom == 7 || kolom == 8)) {
        o.Achtergrond = 0xFFFFEECC;
    }
    // Stands apart from the chain above because credit is a property of the invoice and not of the
    // status word. A credit invoice with status Betaald gets the Betaald background in column 8
    // and this text colour in columns 3 to 5. The columns do not overlap, so neither setting
    // overwrites the other.
    if (credit && kolom >= 3 && kolom <= 5)
        o.Tekstkleur = 0xFF800080;
    return o;
}

QString PercentageTekst(double waarde)
{
    return KortGetalTekst(waarde, 1);
}

QString FactuurAantalTekst(int n)
{
    // Zero takes the plural, so a search without hits reads "0 facturen" in the total row.
    return n == 1 ? QStringLiteral("1 factuur") : QStringLiteral("%1 facturen").arg(n);
}

// ---- screen ----

TFmxFacturen::TFmxFacturen(QObject* eigenaar, QWidget* vorm, QWidget* ouder)
    : TFmxFacturenBasis(eigenaar, vorm, ouder), FForm(vorm)
{
    // FLD comes first, because BouwDesktop hangs the filter bar and the grid on its parts.
    FLD = new TKvlLijstDetail(ouder);
    FLD->ZetAlleenLijst(true);
    BouwDesktop();
    FLD->LeegDetail(QStringLiteral("Kies een factuur."));
}

TFmxFacturen::~TFmxFacturen() = default;

bool TFmxFacturen::Terug()
{
    return FLD->Terug();
}

void TFmxFacturen::BouwDesktop()
{
    auto* balk = new TKvlFilterBalk(FLD->LijstBoven());
    // The bar grows when its controls go onto a second line.
    TKvlDock::Van(FLD->FLijstVlak)->ZetAutoHoogte(FLD->LijstBoven(), true);
    // The item order must equal the numeric order of TFactuurPeriode, because PeriodeWijzig casts
    // the index straight to that type. An item moved or inserted here alone would load another
    // period than the one shown.
    FPeriodeKeuze = balk->Keuze(QStringLiteral("Periode"),
                                {PeriodeTekst(TFactuurPeriode::fpOpenstaand), PeriodeTekst(TFactuurPeriode::fpDertigDagen),
                                 PeriodeTekst(TFactuurPeriode::fpDitJaar)},
                                130, [this] { PeriodeWijzig(); }, 0);
    FZoek = balk->Zoek(QStringLiteral("Zoeken"), QStringLiteral("Nummer, klant of bedrag"), 200);
    connect(FZoek, &QLineEdit::textChanged, this, [this] { ZoekWijzig(); });
    balk->Knop(QStringLiteral("Openen"), 80, [this] { OpenTik(); });
    FActiesKnop = balk->Knop(QStringLiteral("Acties  \u25BE"), 90, [this] { ActiesTik(); });
    FVinkKnop = balk->Knop(QStringLiteral("Aangevinkt  \u25BE"), 115, [this] { VinkTik(); });
    FLijstKnop = balk->Knop(QStringLiteral("Lijst  \u25BE"), 80, [this] { LijstTik(); });
    balk->Knop(QStringLiteral("Vernieuwen"), 95, [this] { Laad(); });
    // Without this right the button is not created and FCadeaubonKnop is not assigned here, so
    // code that uses the pointer must test it first.
    if (MagAfrekenen())
        FCadeaubonKnop = balk->Knop(QStringLiteral("Cadeaubon verkopen"), 150, [this] { CadeaubonVerkopenTik(); });

    FLD->Lijst()->hide();
    FGrid = new TKvlGrid(FLD->FLijstVlak, QStringLiteral("facturen"));
    KvlDock(FGrid, KvlUitlijn::Vullen);
    FGrid->ZetVinkKolom(true);
    // The order of these calls fixes the column numbers. The cells in VulGrid, the total row in
    // Zoek and the numbers in FactuurCelOpmaak follow it and must change along with it. Counting
    // from 0, the stretched column 9 is Opmerking.
    FGrid->Kolom(QStringLiteral("Nummer"), 95, TKvlKolSoort::ksTekst);
    FGrid->Kolom(QStringLiteral("Datum"), 80, TKvlKolSoort::ksDatum);
    FGrid->Kolom(QStringLiteral("Klant"), 190, TKvlKolSoort::ksTekst);
    FGrid->Kolom(QStringLiteral("Excl. btw"), 85, TKvlKolSoort::ksBedrag);
    FGrid->Kolom(QStringLiteral("Btw"), 70, TKvlKolSoort::ksBedrag);
    FGrid->Kolom(QStringLiteral("Totaal"), 85, TKvlKolSoort::ksBedrag);
    FGrid->Kolom(QStringLiteral("Vervaldatum"), 98, TKvlKolSoort::ksDatum);
    FGrid->Kolom(QStringLiteral("Dagen te laat"), 102, TKvlKolSoort::ksGetal);
    FGrid->Kolom(QStringLiteral("Status"), 80, TKvlKolSoort::ksTekst);
    FGrid->Kolom(QStringLiteral("Opmerking"), 250, TKvlKolSoort::ksTekst);
    FGrid->ZetStrekKolom(9);
    FGrid->OnOpen = [this](int id) { ToonFactuur(id); };
    // The style is asked for by invoice id and not by row number, so sorting the grid does not mix
    // up the colours.
    FGrid->OnOpmaak = [this](int id, int kolom, TKvlCelOpmaak& o) { OpmaakCel(id, kolom, o); };
    FGrid->OnVink = [this] { VinkInfo(); };
    FGrid->OnRechtsKlik = [this](const QPoint& p) { ToonActieMenu(p); };
}

void TFmxFacturen::ToonFout(const std::exception& e)
{
    KvlMelding(GebruikersTekst(e));
}

// Reads the chosen period anew. A failed read or a missing connection empties FLijst, so that rows
// from an earlier read do not pass for current ones.
void TFmxFacturen::Laad()
{
    if (Online()) {
        try {
            FLijst = TFactuurData::Lijst(FPeriode);
        } catch (const std::exception& e) {
            FLijst.clear();
            ToonFout(e);
        }
        VulLijst();
    } else {
        FLijst.clear();
        VulLijst();
        // Set after VulLijst, because VulGrid ends with a hint of its own that would replace this
        // notice.
        FGrid->ZetInfo(QStringLiteral("Facturen zijn alleen met verbinding te gebruiken. Zodra er weer verbinding is, "
                                      "kunt u hier verder."));
    }
}

// Shows rows the caller already has, without reading the server. The vector comes in by value and
// is moved on, so a caller that passes a temporary pays for no copy. FPeriode stays as it was: a
// later Laad or Ververs brings back the rows of that period.
void TFmxFacturen::ToonLijst(std::vector<TFactuurInfo> lijst)
{
    FLijst = std::move(lijst);
    VulLijst();
}

void TFmxFacturen::PeriodeWijzig()
{
    const int i = FPeriodeKeuze->currentIndex();
    // The index is -1 when no item is selected, and casting that would give a value outside the
    // enum.
    if (i < 0)
        return;
    FPeriode = TFactuurPeriode(i);
    Laad();
}

// Must run after a change of FLijst: key i belongs to invoice i, and Zoek pairs the two by index
// alone.
void TFmxFacturen::VulLijst()
{
    // Once per load: a keystroke in the search only filters these rows.
    FZoekSleutels.clear();
    FZoekSleutels.reserve(FLijst.size());
    for (const TFactuurInfo& f : FLijst)
        FZoekSleutels.push_back(FactuurZoekSleutel(f));
    VulGrid();
}

// Rebuilds the grid and the lookups beside it. The order matters: FStatussen and FPerId are filled
// as the rows go in, Zoek then decides which rows show, and the hint comes last because it needs
// the count from Zoek.
void TFmxFacturen::VulGrid()
{
    FPerId.clear();
    FPerId.reserve(qsizetype(FLijst.size()));
    FStatussen.assign(FLijst.size(), QString());
    FGrid->Leeg();
    FGrid->Reserveer(int(FLijst.size()));
    // Reached when FLijst changed without new search keys. VulLijst builds them and calls VulGrid
    // again; the sizes are equal by then, so this goes one level deep, and the outer call returns
    // because the inner one has done the work.
    if (FZoekSleutels.size() != FLijst.size()) {
        VulLijst();
        return;
    }
    const QDate vandaag = Klok::Vandaag();
    for (size_t i = 0; i < FLijst.size(); ++i) {
        const TFactuurInfo& f = FLijst[i];
        const QString status = FactuurStatusTekst(f);
        FStatussen[i] = status;
        QString telaat;
        // The cell stays empty for fewer than one whole day: an overdue invoice that fell due
        // yesterday at 14:00 gives 0, and no number is shown.
        if (status == u"Vervallen" && kvl::IsEchteDatum(f.Vervaldatum)) {
            const int d = DagenTeLaat(f.Vervaldatum, vandaag);
            if (d > 0)
                telaat = QString::number(d);
        }
        FGrid->Rij(f.Id, {f.Nummer, DatumTekst(f.Datum),
                          f.KlantNaam.isEmpty() ? QStringLiteral("(geen klant)") : f.KlantNaam, EuroTekst(f.Subtotaal),
                          EuroTekst(f.Btw), EuroTekst(f.Totaal), DatumTekst(f.Vervaldatum), telaat, status,
                          f.Opmerking});
        // Stores the place in FLijst and not the row on the screen, so the map stays valid when
        // the user sorts the grid.
        FPerId.insert(f.Id, int(i));
    }
    const int aantal = Zoek();
    FGrid->Klaar();
    ZetLijstInfo(aantal);
}

void TFmxFacturen::ZoekWijzig()
{
    // Without a grid that is set up there are no rows to show or hide. VulGrid fills it and ends
    // with Zoek and the hint itself, hence the return.
    if (!FGrid->Opgezet()) {
        VulGrid();
        return;
    }
    ZetLijstInfo(Zoek());
}

// Filters without rebuilding rows: it flags the hits in FGetoond, passes those flags to the grid
// and sums the hits alone. With invoices of 10, 20 and 30 euro and a term that fits the first and
// the last, the flags are true, false, true, the total is 40 and the result is 2.
int TFmxFacturen::Zoek()
{
    const TFactuurZoekTerm zoek = FactuurZoekTerm(FZoek->text());
    // Starts with false for the whole list, so an invoice that does not match, or that has no
    // search key, counts as hidden.
    FGetoond.assign(FLijst.size(), false);
    int aantal = 0;
    Currency sub, btw, totaal;
    for (size_t i = 0; i < FLijst.size() && i < FZoekSleutels.size(); ++i) {
        if (!PastBijZoek(FZoekSleutels[i], zoek))
            continue;
        const TFactuurInfo& f = FLijst[i];
        FGetoond[i] = true;
        ++aantal;
        sub = BedragSom(sub, f.Subtotaal);
        btw = BedragSom(btw, f.Btw);
        totaal = BedragSom(totaal, f.Totaal);
    }
    // The cells line up with the columns: the count stands under Klant and the three sums under
    // Excl. btw, Btw and Totaal.
    FGrid->Totaal({QString(), QString(), FactuurAantalTekst(aantal), EuroTekst(sub), EuroTekst(btw), EuroTekst(totaal)});
    FGrid->ZetZichtbaar(FGetoond);
    return aantal;
}

void TFmxFacturen::ZetLijstInfo(int aantal)
{
    FGrid->ZetInfo(aantal > 0 ? QStringLiteral("Dubbelklik op een factuur (of Enter) om hem te openen. Klik op een "
                                               "kolomkop om te sorteren.")
                              : QStringLiteral("Geen facturen gevonden."));
}

// The invoice at this place is among the rows the search shows.
bool TFmxFacturen::Getoond(int plaats) const
{
    // The sign is tested before the casts, because a negative int cast to size_t becomes a huge
    // number. FGetoond has a size test of its own, since it follows FLijst just when Zoek has run.
    return plaats >= 0 && size_t(plaats) < FLijst.size() && size_t(plaats) < FGetoond.size() && FGetoond[size_t(plaats)];
}

// For an unknown id or an invoice hidden by the search, opmaak stays as the grid passed it in.
void TFmxFacturen::OpmaakCel(int id, int kolom, TKvlCelOpmaak& opmaak)
{
    const auto it = FPerId.constFind(id);
    if (it == FPerId.constEnd() || !Getoond(*it))
        return;
    opmaak = FactuurCelOpmaak(FStatussen[size_t(*it)], FLijst[size_t(*it)].Credit(), kolom);
}

void TFmxFacturen::VinkInfo()
{
    const qsizetype n = qsizetype(FGrid->Aangevinkt().size());
    if (n == 0)
        FGrid->ZetInfo(QStringLiteral("Geen facturen aangevinkt."));
    else
        FGrid->ZetInfo(QStringLiteral("%1 factu%2 aangevinkt. Met 'Aangevinkt' drukt u ze af of mailt u ze in één keer.")
                           .arg(n)
                           .arg(Uur(n)));
}

// ---- one invoice ----

void TFmxFacturen::OpenTik()
{
    const int id = FGrid->GekozenId();
    if (id <= 0) {
        KvlMelding(QStringLiteral("Kies eerst een factuur in de lijst."));
        return;
    }
    ToonFactuur(id);
}

// Loads an invoice and opens the pane. If Detail throws, neither field has been assigned: FDetail
// and FDetailId still belong together, and the pane keeps what it showed.
void TFmxFacturen::ToonFactuur(int id)
{
    try {
        FDetail = TFactuurData::Detail(id);
        FDetailId = id;
    } catch (const std::exception& e) {
        ToonFout(e);
        return;
    }
    BouwDetail();
    FLD->ToonDetail();
}

// Loads an invoice for an action without drawing or opening the pane. On false the user has
// already been told why, and the caller must stop, because FDetail then still holds the invoice
// loaded before.
bool TFmxFacturen::LaadDetail(int id)
{
    if (id <= 0) {
        KvlMelding(QStringLiteral("Kies eerst een factuur in de lijst."));
        return false;
    }
    if (!Online()) {
        KvlMelding(QStringLiteral("Dit kan alleen met verbinding."));
        return false;
    }
    try {
        FDetail = TFactuurData::Detail(id);
        FDetailId = id;
    } catch (const std::exception& e) {
        ToonFout(e);
        return false;
    }
    return true;
}

// Draws the pane from FDetail and reads nothing from the server, so the invoice must be loaded
// first. Optional parts, such as the due date, the e-mail address and the remark, get a place just
// when they hold a value.
void TFmxFacturen::BouwDetail()
{
    const TKvlThema t = Thema();
    const TFactuurDetail& d = FDetail;
    const TFactuurInfo& i = d.Info;
    TKvlScroll* p = FLD->NieuwDetail();
    KvlRuimte(p, 16);
    KvlTekst(p, i.KlantNaam.isEmpty() ? QStringLiteral("Factuur ") + i.Nummer : i.KlantNaam, t.TitelGrootte, t.Tekst,
             true);
    KvlTekst(p, EuroTekst(i.Totaal) + QStringLiteral("  ·  ") + FactuurStatusTekst(i), t.TekstGrootte,
             FactuurStatusKleur(i), true);

    auto* g = new TKvlGroep(p, QStringLiteral("Factuur"));
    g->Rij(0, QStringLiteral("Nummer"), QString(), i.Nummer);
    g->Rij(0, QStringLiteral("Datum"), QString(), DatumTekst(i.Datum));
    if (kvl::IsEchteDatum(i.Vervaldatum))
        g->Rij(0, QStringLiteral("Vervaldatum"), QString(), DatumTekst(i.Vervaldatum));
    if (!d.KlantEmail.isEmpty())
        g->Rij(0, QStringLiteral("E-mail klant"), QString(), d.KlantEmail);
    if (!d.ZorgtrajectNummer.isEmpty())
        g->Rij(0, QStringLiteral("Zorgnota"), QStringLiteral("Restitutienota voor de zorgverzekeraar"),
               d.ZorgtrajectNummer);
    if (kvl::IsEchteDatum(d.BetaalverzoekOp))
        g->Rij(0, QStringLiteral("Betaalverzoek"), QStringLiteral("%1 herinnering(en)").arg(d.Herinneringen),
               DatumTekst(d.BetaalverzoekOp));
    g->Klaar();

    if (!d.Regels.empty()) {
        auto* r = new TKvlGroep(p, QStringLiteral("Regels"));
        for (const TRegelInfo& l : d.Regels) {
            QString sub = AantalTekst(l.Aantal) + QStringLiteral(" × ") + EuroTekst(l.Stuksprijs) +
                          QStringLiteral("  ·  btw ") + PercentageTekst(l.BtwPerc) + u'%';
            // The test is on "not zero", so a negative discount is shown too.
            if (l.Korting != Currency())
                sub += QStringLiteral("  ·  korting ") + EuroTekst(l.Korting);
            r->Rij(0, l.Omschrijving, sub, EuroTekst(l.Totaal));
        }
        r->Klaar();
    }

    Currency betaald;
    // Adds up the payments listed for the Betaald row. The open amount below comes with the detail
    // and is not worked out from this sum.
    for (const TBetalingInfo& b : d.Betalingen)
        betaald = BedragSom(betaald, b.Bedrag);
    auto* tot = new TKvlGroep(p, QStringLiteral("Totaal"));
    tot->Rij(0, QStringLiteral("Subtotaal (excl. btw)"), QString(), EuroTekst(d.Subtotaal));
    tot->Rij(0, QStringLiteral("Btw"), QString(), EuroTekst(d.Btw));
    tot->Rij(0, QStringLiteral("Totaal"), QString(), EuroTekst(i.Totaal));
    if (betaald != Currency())
        tot->Rij(0, QStringLiteral("Betaald"), QString(), EuroTekst(betaald));
    const qint64 open = d.Open.Eenheden();
    // An amount counts in ten-thousandths, so 50 is half a cent: a rounding rest of 0,004 (40)
    // stays hidden and 0,01 (100) is shown. The negative limit does the same for an amount below
    // zero. OpenNu uses the same limits, so pane and bookings agree on what is paid.
    if (open > 50 || open < -50)
        tot->Rij(0, QStringLiteral("Nog te betalen"), QString(), EuroTekst(d.Open))
            ->ZetLabel(QStringLiteral("Open"), t.Waarschuwing);
    tot->Klaar();

    if (!d.Betalingen.empty()) {
        auto* b = new TKvlGroep(p, QStringLiteral("Betalingen"));
        for (const TBetalingInfo& x : d.Betalingen)
            b->Rij(0, BetaalwijzeTekst(x.Wijze), DatumTekst(x.Datum), EuroTekst(x.Bedrag));
        b->Klaar();
    }
    if (!d.Opmerking.isEmpty()) {
        auto* o = new TKvlGroep(p, QStringLiteral("Opmerking"));
        o->TekstRij(d.Opmerking, 0);
        o->Klaar();
    }

    const quint8 m = FactuurActies(d);
    if (m != 0) {
        KvlRuimte(p, 8);
        // Bit n of the mask allows action n. A mask of 5 has bits 0 and 2 set and gives two
        // buttons, for actions 0 and 2. An action numbered above 6 needs a higher limit here and
        // in ToonActieMenu.
        for (int n = 0; n <= 6; ++n) {
            if (!(m & (1u << n)))
                continue;
            const int soort = n == faCredit ? 2 : n == faBetaling ? 0 : 1;
            // n is captured by value, because the click comes after the loop has ended.
            auto* k = KvlKnop(p, Actie(n), soort, [this, n] { VoerActieUit(n); });
            k->setProperty("tag", n);
        }
    }
    KvlRuimte(p, 32);
}

// Shared by the buttons in the pane and the action menu. The connection is tested at the click, as
// it may have dropped since the pane was drawn. The actions work on FDetailId, so the caller makes
// sure the right invoice is loaded. A number without a case does nothing.
void TFmxFacturen::VoerActieUit(int n)
{
    if (!Online()) {
        KvlMelding(QStringLiteral("Dit kan alleen met verbinding."));
        return;
    }
    switch (n) {
    case faPdf: DoePdf(); break;
    case faMail: DoeMail(); break;
    case faBetaalverzoek: DoeBetaalverzoek(); break;
    case faBetaling: DoeBetaling(); break;
    case faCadeaubon: DoeCadeaubon(); break;
    case faZorgnota: DoeZorgnota(); break;
    case faCredit: DoeCredit(); break;
    default: break;
    }
}

// Reads again what a change may have touched: the list when lijstOok is set, and the invoice when
// one has been loaded. OnGewijzigd comes last, so a listener that looks at this screen finds the
// result of those reads.
void TFmxFacturen::Ververs(bool lijstOok)
{
    if (lijstOok) {
        try {
            FLijst = TFactuurData::Lijst(FPeriode);
        } catch (const std::exception&) {
            FLijst.clear();
        }
        VulLijst();
    }
    if (FDetailId > 0) {
        try {
            FDetail = TFactuurData::Detail(FDetailId);
            // Redraws the pane without calling ToonDetail, so a user who started the action from
            // the list is not taken to the pane.
            BouwDetail();
        } catch (const std::exception& e) {
            ToonFout(e);
        }
    }
    if (OnGewijzigd)
        OnGewijzigd();
}

// ---- menus ----

void TFmxFacturen::ActiesTik()
{
    // The menu wants screen coordinates; the lower left corner of the button makes it open just
    // below.
    ToonActieMenu(FActiesKnop->mapToGlobal(FActiesKnop->rect().bottomLeft()));
}

// The invoice is loaded before the menu is built, because its detail decides which actions are
// offered. voeg adds to items and codes together, so the index that comes back finds its code: -1
// for the heading and the separators, 0 to 6 for an action, 100 for opening the invoice and 101
// for the client card.
void TFmxFacturen::ToonActieMenu(const QPoint& scherm)
{
    const int id = FGrid->GekozenId();
    if (!LaadDetail(id))
        return;
    const TFactuurInfo& i = FDetail.Info;
    TKvlMenuItems items;
    std::vector<int> codes;
    auto voeg = [&](const QString& s, int code) {
        items << s;
        codes.push_back(code);
    };
    voeg(QStringLiteral("!Factuur ") + i.Nummer + (i.KlantNaam.isEmpty() ? QString() : QStringLiteral("  –  ") + i.KlantNaam),
         -1);
    voeg(QStringLiteral("-"), -1);
    voeg(QStringLiteral("Openen"), 100);
    const quint8 m = FactuurActies(FDetail);
    for (int n = 0; n <= 6; ++n)
        if (m & (1u << n))
            voeg(Actie(n) + (n == faCredit ? QStringLiteral("...") : QString()), n);
    // Copied out of FDetail, which may hold another invoice by the time the user picks an item.
    const int klant = i.KlantId;
    if (klant > 0 && OnKlantkaart) {
        voeg(QStringLiteral("-"), -1);
        voeg(QStringLiteral("Klantkaart"), 101);
    }
    QPointer<TFmxFacturen> zelf(this);
    KvlMenu(FGrid, scherm, items, [zelf, codes, id, klant](int index) {
        if (!zelf || index < 0 || size_t(index) >= codes.size())
            return;
        const int code = codes[size_t(index)];
        if (code == 100)
            zelf->ToonFactuur(id);
        else if (code == 101) {
            // Tested again, since the handler may have been taken away while the menu was open.
            if (zelf->OnKlantkaart)
                zelf->OnKlantkaart(klant);
        } else if (code >= 0 && code <= 6) {
            // The invoice was loaded when the menu opened, and is read again if another has taken
            // its place since. When that fails nothing runs, so the action cannot land on the
            // wrong invoice.
            if (id == zelf->FDetailId || zelf->LaadDetail(id))
                zelf->VoerActieUit(code);
        }
    });
}

void TFmxFacturen::VinkTik()
{
    QPointer<TFmxFacturen> zelf(this);
    KvlMenuBij(FVinkKnop,
               {QStringLiteral("Alles aanvinken"), QStringLiteral("Niets aanvinken"), QStringLiteral("-"),
                QStringLiteral("Afdrukken (PDF)"), QStringLiteral("Mailen naar de klanten")},
               [zelf](int i) {
                   if (!zelf)
                       return;
                   // The indexes count the separator too: it is number 2, which makes the batch
                   // actions 3 and 4.
                   if (i == 0)
                       zelf->FGrid->VinkAlles(true);
                   else if (i == 1)
                       zelf->FGrid->VinkAlles(false);
                   else if (i == 3)
                       zelf->PdfAangevinkt();
                   else if (i == 4)
                       zelf->MailAangevinkt();
               });
}

void TFmxFacturen::LijstTik()
{
    QPointer<TFmxFacturen> zelf(this);
    KvlMenuBij(FLijstKnop, {QStringLiteral("Lijst afdrukken"), QStringLiteral("Exporteren naar Excel...")},
               [zelf](int i) {
                   if (!zelf)
                       return;
                   // This runs from an event. An exception that left the callback would enter the
                   // Qt event loop, which does not support that, so it is caught and shown here.
                   try {
                       if (i == 0) {
                           // The subtitle carries the period and the search term, so that a
                           // printed list tells which selection it covers.
                           QString sub = PeriodeTekst(zelf->FPeriode);
                           const QString zoek = zelf->FZoek->text().trimmed();
                           if (!zoek.isEmpty())
                               sub += QStringLiteral("  ·  zoeken: ") + zoek;
                           zelf->FGrid->DrukAf(zelf->FForm, QStringLiteral("Facturen"), sub);
                       } else if (i == 1) {
                           zelf->FGrid->NaarExcel(QStringLiteral("Facturen ") +
                                                  Klok::Vandaag().toString(QStringLiteral("yyyy-MM-dd")));
                       }
                   } catch (const std::exception& e) {
                       zelf->ToonFout(e);
                   }
               });
}

// ---- ticked invoices ----

std::vector<int> TFmxFacturen::GekozenIds() const
{
    // Ticks go before the selected row: with 4 and 9 ticked and 12 selected the result is 4 and 9,
    // and without ticks it is 12. With neither, the result is empty.
    std::vector<int> ids = FGrid->Aangevinkt();
    if (ids.empty() && FGrid->GekozenId() > 0)
        ids.push_back(FGrid->GekozenId());
    return ids;
}

// The invoices a batch action works on; none after telling the user why not.
std::vector<int> TFmxFacturen::TeVerwerken() const
{
    std::vector<int> ids = GekozenIds();
    if (ids.empty()) {
        KvlMelding(QStringLiteral("Vink facturen aan of kies er een in de lijst."));
        return {};
    }
    if (!Online()) {
        KvlMelding(QStringLiteral("Dit kan alleen met verbinding."));
        return {};
    }
    return ids;
}

// One booking on the open invoice: after it the invoice is read again.
void TFmxFacturen::Boek(const std::function<void()>& doe, bool lijstOok)
{
    // doe runs before Boek returns, which is why callers may capture their locals by reference. An
    // error ends here as a message, so a caller that needs the outcome must let doe store it, as
    // VorigeNagekeken does.
    try {
        doe();
    } catch (const std::exception& e) {
        ToonFout(e);
        // The invoice is read again, so that what it shows (the open amount
        // the next booking proposes) is what the server holds: a refusal
        // may come from what another desk booked meanwhile.
    }
    Ververs(lijstOok);
}

// Gives an empty text for an invoice that is not in the list or is hidden by the search. Callers
// then use the id or leave the number out.
QString TFmxFacturen::NummerVan(int id) const
{
    const auto it = FPerId.constFind(id);
    return it == FPerId.constEnd() || !Getoond(*it) ? QString() : FLijst[size_t(*it)].Nummer;
}

// A single invoice goes to the viewer through DoePdf; more are written as files in a new folder. A
// failure on one is noted and the loop goes on, so the rest still get their file. Up to 5 files
// are opened one by one; from 6 on the folder opens instead.
void TFmxFacturen::PdfAangevinkt()
{
    const std::vector<int> ids = TeVerwerken();
    if (ids.empty())
        return;
    if (ids.size() == 1) {
        if (LaadDetail(ids.front()))
            DoePdf();
        return;
    }
    // Client names and care lines: the folder lies inside the user's
    // private temporary folder, and the files are the user's alone.
    QString mapPad;
    try {
        // A second batch within the same second gets a folder of its own.
        const QString stam = QStringLiteral("Tolmaren-facturen-") + Klok::Nu().toString(QStringLiteral("yyyyMMdd-HHmmss"));
        QString naam = stam;
        for (int n = 2; QFileInfo::exists(KvlPriveTempMap() + u'/' + naam); ++n)
            naam = QStringLiteral("%1 (%2)").arg(stam).arg(n);
        mapPad = KvlNieuweTempMap(naam);
    } catch (const std::exception& e) {
        ToonFout(e);
        return;
    }
    FLaatsteMap = mapPad;
    const QDir map(mapPad);
    QStringList geschreven;
    QString fouten;
    for (const int id : ids) {
        // The id serves as the name when no number can be found, both in the file name and in the
        // list of failures.
        QString naam = QString::number(id);
        if (!NummerVan(id).isEmpty())
            naam = NummerVan(id);
        try {
            const QByteArray pdf = TFactuurData::Pdf(id);
            // Numbers that differ only in a character a file name cannot
            // hold ("2026/001", "2026-001") each keep their own file.
            const QString pad = VrijPad(map, QStringLiteral("Factuur ") + VeiligeBestandsnaam(naam), geschreven);
            const QString fout = KvlSchrijfBestand(pad, pdf);
            // A failed write comes back as text. Throwing it sends it down the same path as a
            // failed read from the server: it lands in fouten and the file is not counted in
            // geschreven.
            if (!fout.isEmpty())
                throw EKvlFout(fout);
            QFile::setPermissions(pad, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            // Added after the write has succeeded, because this list decides what is opened, what
            // is counted and which names VrijPad must avoid.
            geschreven << pad;
        } catch (const std::exception& e) {
            fouten += QStringLiteral("\r\n• ") + naam + QStringLiteral(": ") + GebruikersTekst(e);
        }
    }
    if (geschreven.size() > 5) {
        KvlOpen(mapPad);
    } else {
        for (const QString& pad : geschreven)
            KvlOpen(pad);
    }
    // Failures go before the hint about the folder: with 7 files written and 1 failed, the folder
    // opens and the message names the failed invoice.
    if (!fouten.isEmpty())
        KvlMelding(QStringLiteral("%1 PDF's klaargezet. Niet gelukt:").arg(geschreven.size()) + fouten);
    else if (geschreven.size() > 5)
        KvlMelding(QStringLiteral("De %1 PDF's staan in de geopende map. Selecteer ze allemaal en kies Afdrukken.")
                       .arg(geschreven.size()));
}

// Asks whether to mail and, when earlier mails have an unknown outcome, what to do with those. The
// ids are fixed before the first question, so ticks changed later do not alter the batch. The mail
// lambda holds copies because it runs from the answers.
void TFmxFacturen::MailAangevinkt()
{
    const std::vector<int> ids = TeVerwerken();
    if (ids.empty())
        return;
    const qsizetype n = qsizetype(ids.size());
    QPointer<TFmxFacturen> zelf(this);
    const auto mail = [zelf, ids](bool ookOnzeker) {
        if (!zelf)
            return;
        int gelukt = 0, overgeslagen = 0;
        QString fouten;
        // The same object is asked below how many mails are uncertain, so both places must use the
        // invoice id as key.
        TSchrijfActie<QString>& actie = FactuurMailActie();
        for (const int id : ids) {
            const QString sleutel = QString::number(id);
            // An uncertain mail is passed over unless the user agreed to a second one. In that
            // case the old entry is dropped before Voer starts the new attempt.
            if (actie.Onzeker(sleutel)) {
                if (!ookOnzeker) {
                    ++overgeslagen;
                    continue;
                }
                actie.Vergeet(sleutel);
            }
            try {
                // Payments pass a lookup as the last argument; mailing passes nullptr. There is
                // nothing here to look up whether a mail went out, which is why the user is asked.
                actie.Voer(sleutel, [id] { return TFactuurData::Mail(id); }, nullptr);
                ++gelukt;
            } catch (const std::exception& e) {
                const QString nr = zelf->NummerVan(id);
                fouten += QStringLiteral("\r\n• ") + (nr.isEmpty() ? QString() : nr + QStringLiteral(": ")) + GebruikersTekst(e);
            }
        }
        const QString niet = overgeslagen == 0 ? QString()
                                               : QStringLiteral("\r\n%1 niet opnieuw gemaild (misschien al verstuurd).")
                                                     .arg(overgeslagen);
        if (!fouten.isEmpty())
            KvlMelding(QStringLiteral("%1 gemaild. Niet gelukt:").arg(gelukt) + fouten + niet);
        else
            KvlMelding(QStringLiteral("%1 factu%2 gemaild.").arg(gelukt).arg(Uur(gelukt)) + niet);
    };
    KvlVraag(QStringLiteral("%1 factu%2 mailen naar de klant(en)?").arg(n).arg(Uur(n)), [ids, mail] {
        // Mails whose answer was lost may have gone out: asked once for all.
        qsizetype onzeker = 0;
        for (const int id : ids)
            onzeker += FactuurMailActie().Onzeker(QString::number(id)) ? 1 : 0;
        if (onzeker == 0) {
            mail(false);
            return;
        }
        // Both answers mail the invoices that are not in doubt. With 5 invoices of which 2 are
        // uncertain, the first callback tries 5, and the second tries 3 and reports 2 as not
        // mailed again.
        KvlVraag3(QStringLiteral("Van %1 van deze facturen is niet zeker of ze al gemaild zijn: het antwoord van de "
                                 "server kwam niet aan. Die ook opnieuw mailen?")
                      .arg(onzeker),
                  [mail] { mail(true); }, [mail] { mail(false); });
    });
}

// ---- single actions ----

void TFmxFacturen::DoePdf()
{
    try {
        const QByteArray pdf = TFactuurData::Pdf(FDetailId);
        ToonPdfBytes(FForm, pdf, QStringLiteral("Factuur ") + FDetail.Info.Nummer);
    } catch (const std::exception& e) {
        ToonFout(e);
    }
}

void TFmxFacturen::DoeMail()
{
    const QString nr = FDetail.Info.Nummer;
    const QString vraag = FDetail.KlantEmail.isEmpty()
                              ? QStringLiteral("Factuur ") + nr + QStringLiteral(" mailen naar de klant?")
                              : QStringLiteral("Factuur ") + nr + QStringLiteral(" mailen naar ") + FDetail.KlantEmail +
                                    u'?';
    // id and nr are copied before the question is put, because FDetail may hold another invoice
    // when the answer comes.
    const int id = FDetailId;
    QPointer<TFmxFacturen> zelf(this);
    KvlVraag(vraag, [zelf, id, nr] {
        if (!zelf)
            return;
        MailFactuurEenmaal(zelf, id, nr, [](const QString& t) { KvlMelding(t); },
                           [zelf](const std::exception& e) {
                               if (zelf)
                                   zelf->ToonFout(e);
                           });
    });
}

void TFmxFacturen::DoeBetaalverzoek()
{
    const int id = FDetailId;
    // Reminders follow: never for what another desk has had paid meanwhile.
    const std::optional<Currency> open = OpenNu(id, QStringLiteral("er is geen betaalverzoek verstuurd"));
    // OpenNu has already told the user why there is nothing to request, so an empty result needs
    // no message here.
    if (!open)
        return;
    QPointer<TFmxFacturen> zelf(this);
    KvlVraag(QStringLiteral("Een betaalverzoek met een online betaallink sturen voor ") + EuroTekst(*open) +
                 QStringLiteral("? Daarna volgen automatische herinneringen."),
             [zelf, id] {
                 if (!zelf)
                     return;
                 // A request sent stamps the invoice: that tells a lost answer.
                 const QDateTime voor = zelf->FDetail.BetaalverzoekOp;
                 zelf->Boek(
                     [zelf, id, voor] {
                         KvlMelding(zelf->FVerzoek.Voer(
                             QString::number(id), [id] { return TFactuurData::Betaalverzoek(id); },
                             [id, voor]() -> std::optional<QString> {
                                 // Runs to settle a request whose answer was lost. A valid stamp
                                 // that differs from voor counts as sent: no stamp before and
                                 // 14:05 now means it went out. The same stamp as before gives
                                 // nullopt, which leaves the request unconfirmed.
                                 const QDateTime nu = TFactuurData::Sporen(id).BetaalverzoekOp;
                                 if (!nu.isValid() || nu == voor)
                                     return std::nullopt;
                                 return QStringLiteral("Het betaalverzoek is verstuurd.");
                             }));
                     },
                     false);
             });
}

// Works in a fixed order: settle an earlier payment in doubt, show what is open, ask how it was
// paid, read the open amount again, ask the amount, book. A cancel or a failed read ends the chain
// before the new payment is sent.
void TFmxFacturen::DoeBetaling()
{
    // Static, because the callback below uses the array after this method has returned. opties
    // follows its order, so the chosen index k points into it; a fifth entry needs a higher limit
    // than 3 in that callback.
    static const TBetaalwijze Wijzen[] = {TBetaalwijze::bwContant, TBetaalwijze::bwPin,
                                          TBetaalwijze::bwOverschrijving, TBetaalwijze::bwTikkie};
    QStringList opties;
    for (TBetaalwijze w : Wijzen)
        opties << BetaalwijzeTekst(w);
    const int id = FDetailId;
    // After a lost answer this press first finds what that payment did:
    // what is read as open next counts it, so the amount then given is a
    // payment of its own, not that one again.
    const QString sleutel = QStringLiteral("betaling/") + QString::number(id);
    // Tests whether the check succeeded and not what it found: an optional that holds false lets
    // the payment go on too. The prefix in the key keeps payments apart from vouchers, which use
    // the bare id in the same FBoeking.
    if (!VorigeNagekeken(sleutel))
        return;
    std::optional<Currency> open = OpenNu(id);
    if (!open)
        return;
    QPointer<TFmxFacturen> zelf(this);
    KvlKeuze(FForm, QStringLiteral("Hoe is er betaald? Openstaand: ") + EuroTekst(*open), opties,
             [zelf, id, sleutel](int k) {
                 if (!zelf || k < 0 || k > 3)
                     return;
                 const TBetaalwijze wijze = Wijzen[k];
                 // Proposed and looked up from what is open when the prompt opens.
                 const std::optional<Currency> open = zelf->OpenNu(id);
                 if (!open)
                     return;
                 const Currency voor = *open;
                 KvlInvoer(QStringLiteral("Betaling boeken"),
                           QStringLiteral("Bedrag (") + BetaalwijzeTekst(wijze) + u')', ZoekBedragTekst(voor),
                           [zelf, id, sleutel, wijze, voor](const QString& tekst) {
                               if (!zelf)
                                   return;
                               if (const QString fout = BedragTeGroot(tekst); !fout.isEmpty()) {
                                   KvlMelding(fout);
                                   return;
                               }
                               Currency bedrag;
                               if (!LeesEuro(tekst, bedrag) || bedrag == Currency()) {
                                   KvlMelding(QStringLiteral("Vul een bedrag in, bijvoorbeeld 45,00."));
                                   return;
                               }
                               // Booked when the open amount went down by it.
                               zelf->Boek(
                                   [&] {
                                       // The work itself may use references, since Boek runs it at
                                       // once. The lookup copies its values, because KijkNa can
                                       // ask for it at a later press, when this prompt and its
                                       // locals are gone.
                                       zelf->FBoeking.Voer(
                                           sleutel, [&] { TFactuurData::Betaling(id, bedrag, wijze); },
                                           [id, bedrag, voor] {
                                               return TClientSession::Instance().Facturen().OpenBedrag(id) <=
                                                      voor - bedrag;
                                           });
                                   },
                                   true);
                           });
             });
}

// Has three outcomes. False means that nothing was in doubt, or that the lookup did not confirm
// the earlier booking. True means that it went through after all. Empty means that the lookup
// failed; the caller must then stop, because a new booking could come on top of the old one.
std::optional<bool> TFmxFacturen::VorigeNagekeken(const QString& sleutel)
{
    if (!FBoeking.Onzeker(sleutel))
        return false;
    std::optional<bool> gedaan;
    // When KijkNa throws, the assignment is skipped and Boek turns the error into a message, which
    // leaves gedaan empty.
    Boek([&] { gedaan = FBoeking.KijkNa(sleutel).value_or(false); }, true);
    return gedaan;
}

// Reads from the server what is open now, and returns it when there is something to settle.
// Otherwise the result is empty and the user has been told; niets completes that message with what
// was not done. DoeBetaling calls this again before asking the amount, since time passes while a
// prompt is open.
std::optional<Currency> TFmxFacturen::OpenNu(int id, const QString& niets)
{
    // Another desk may have booked on it since the screen read it.
    Currency open;
    try {
        open = TClientSession::Instance().Facturen().OpenBedrag(id);
    } catch (const std::exception& e) {
        KvlMelding(QStringLiteral("Wat er nog openstaat kon niet worden gelezen; ") + niets + QStringLiteral(". ") +
                   GebruikersTekst(e));
        return std::nullopt;
    }
    // A different amount means that the screen is out of date, so the list and the invoice are
    // read again. This happens before the test below, so the pane is refreshed even when nothing
    // turns out to be open.
    if (open != FDetail.Open)
        Ververs(true);
    // Under half a cent is nothing open, as the detail shows it.
    if (open.Eenheden() >= -50 && open.Eenheden() <= 50) {
        KvlMelding(QStringLiteral("Factuur ") + FDetail.Info.Nummer + QStringLiteral(" is intussen al betaald; ") + niets +
                   u'.');
        return std::nullopt;
    }
    return open;
}

void TFmxFacturen::DoeCadeaubon()
{
    const int id = FDetailId;
    // After a lost answer this press first finds what that redemption did:
    // a code asked now would be taken for that one.
    const std::optional<bool> vorige = VorigeNagekeken(QString::number(id));
    if (!vorige)
        return;
    // True means that the earlier attempt did redeem its voucher. Stopping here keeps the user
    // from entering the same code again for something already done.
    if (*vorige) {
        KvlMelding(QStringLiteral("De cadeaubon van de vorige poging is toch verzilverd."));
        return;
    }
    QPointer<TFmxFacturen> zelf(this);
    KvlInvoer(QStringLiteral("Cadeaubon verzilveren"), QStringLiteral("Code van de cadeaubon"), QString(),
              [zelf, id](const QString& code) {
                  if (!zelf || code.trimmed().isEmpty())
                      return;
                  // Read after the code has been entered, so that the comparison in the lookup
                  // starts from a fresh amount.
                  const std::optional<Currency> open = zelf->OpenNu(id);
                  if (!open)
                      return;
                  const Currency voor = *open;
                  zelf->Boek(
                      [&] {
                          // Shown when Verzilver returned no text of its own, as happens when a
                          // lost answer is settled by the lookup.
                          QString tekst = QStringLiteral("De cadeaubon is verzilverd.");
                          // The value of the voucher is not known here, so the lookup takes a
                          // lower open amount as the sign of success: 60 before and 35 after means
                          // redeemed, while 60 after means not.
                          zelf->FBoeking.Voer(
                              QString::number(id), [&] { tekst = TFactuurData::Verzilver(id, code); },
                              [id, voor] { return TClientSession::Instance().Facturen().OpenBedrag(id) < voor; });
                          KvlMelding(tekst);
                      },
                      true);
              });
}

void TFmxFacturen::DoeCredit()
{
    const int id = FDetailId;
    QPointer<TFmxFacturen> zelf(this);
    KvlVraag(QStringLiteral("Creditfactuur maken voor factuur ") + FDetail.Info.Nummer + QStringLiteral(" (") +
                 EuroTekst(FDetail.Info.Totaal) +
                 QStringLiteral(")? Verkochte producten gaan terug in de voorraad. Dit kan niet ongedaan worden gemaakt."),
             [zelf, id] {
                 if (!zelf)
                     return;
                 // Crediteer returns the text to show. If it throws, KvlMelding is not reached and
                 // Boek shows the error instead; in both cases the list and the invoice are read
                 // again.
                 zelf->Boek([id] { KvlMelding(TFactuurData::Crediteer(id)); }, true);
             });
}

// Both server reads come before the first question, so a failure ends the action without asking
// anything. What Controleer reports goes into the title as a warning and does not stop the user.
void TFmxFacturen::DoeZorgnota()
{
    QString controle;
    std::vector<TZorgtrajectInfo> trajecten;
    try {
        controle = TZorgnotaData::Controleer(FDetailId);
        trajecten = TZorgnotaData::Trajecten(FDetail.Info.KlantId);
    } catch (const std::exception& e) {
        ToonFout(e);
        return;
    }
    QStringList opties{QStringLiteral("Nieuw zorgtraject (eerste behandeling)")};
    std::vector<int> ids;
    for (const TZorgtrajectInfo& z : trajecten) {
        opties << z.Nummer + QStringLiteral(" - ") + z.Naam + QStringLiteral(" (sinds ") + DatumTekst(z.Start) + u')';
        ids.push_back(z.Id);
    }
    QString titel = QStringLiteral("Zorgnota: voor welk zorgtraject?");
    if (!controle.isEmpty()) {
        QString c = controle;
        // Puts a text of several lines on one line: "a", CR, LF, "b" becomes "a; b".
        c.remove(u'\r');
        c.replace(u'\n', QStringLiteral("; "));
        titel += QStringLiteral("\r\nNog niet compleet: ") + c;
    }
    QPointer<TFmxFacturen> zelf(this);
    KvlKeuze(FForm, titel, opties, [zelf, ids](int k) {
        if (!zelf || k < 0)
            return;
        if (k == 0) {
            KvlInvoer(QStringLiteral("Nieuw zorgtraject"), QStringLiteral("Naam (intern), bv. Behandeling kloven hiel"),
                      QString(), [zelf](const QString& naam) {
                          if (!zelf)
                              return;
                          if (naam.trimmed().isEmpty()) {
                              KvlMelding(QStringLiteral("Vul een naam voor het zorgtraject in."));
                              return;
                          }
                          // Id 0 with a name stands for a new zorgtraject; an existing one goes
                          // with its own id and an empty name.
                          zelf->MaakZorgnota(0, naam);
                      });
        } else if (size_t(k) <= ids.size()) {
            // Option 0 is the new zorgtraject, so the existing ones are shifted by one: k = 2
            // gives ids[1], the second in the list. The last valid k therefore equals ids.size().
            zelf->MaakZorgnota(ids[size_t(k - 1)], QString());
        }
    });
}

void TFmxFacturen::MaakZorgnota(int trajectId, const QString& naam)
{
    // VoerActieUit tested the connection too, but the prompts since then may have taken a while.
    if (!Online()) {
        KvlMelding(QStringLiteral("Dit kan alleen met verbinding."));
        return;
    }
    TZorgnotaUitslag u;
    try {
        u = MaakZorgnotaEenmaal(FDetailId, trajectId, naam, FDetail.Info.Datum);
    } catch (const std::exception& e) {
        ToonFout(e);
        return;
    }
    QString tekst = QStringLiteral("Restitutienota gemaakt (zorgtraject ") + u.TrajectNummer +
                    QStringLiteral("). Met PDF bekijken of Mailen naar klant gaat de nota naar de klant.");
    if (!u.Ontbreekt.isEmpty())
        tekst += QStringLiteral("\r\n\r\nDeze gegevens ontbreken nog (vul ze aan op de desktop; de nota wordt daarna "
                                "opnieuw opgebouwd):\r\n") +
                 u.Ontbreekt;
    KvlMelding(tekst);
    // Reads the invoice again, so that the pane can show the Zorgnota row and the actions now
    // allowed. The list is not reloaded.
    Ververs(false);
}

// ---- gift voucher sale ----

void TFmxFacturen::CadeaubonVerkopenTik()
{
    // This button does not pass through VoerActieUit, so it tests the connection itself.
    if (!Online()) {
        KvlMelding(QStringLiteral("Dit kan alleen met verbinding."));
        return;
    }
    QPointer<TFmxFacturen> zelf(this);
    // The prompts are nested: search text, client, value, and then the sale. A cancel, a failed
    // search or one without hits ends the chain before anything is sold.
    KvlInvoer(QStringLiteral("Cadeaubon verkopen"), QStringLiteral("Klant zoeken (naam, plaats of telefoon)"), QString(),
              [zelf](const QString& tekst) {
                  if (!zelf)
                      return;
                  std::vector<TKlantKort> hits;
                  try {
                      hits = TFactuurData::ZoekKlanten(tekst);
                  } catch (const std::exception& e) {
                      zelf->ToonFout(e);
                      return;
                  }
                  if (hits.empty()) {
                      KvlMelding(QStringLiteral("Geen klant gevonden."));
                      return;
                  }
                  // Cuts the choice to the first 8 hits; a client further down is found with a
                  // narrower search. The cut comes before opties is built and hits is captured, so
                  // that k means the same client in both.
                  if (hits.size() > 8)
                      hits.resize(8);
                  QStringList opties;
                  for (const TKlantKort& k : hits)
                      opties << k.Naam + (k.Plaats.isEmpty() ? QString() : QStringLiteral(" (") + k.Plaats + u')');
                  KvlKeuze(zelf->FForm, QStringLiteral("Voor welke klant?"), opties, [zelf, hits](int k) {
                      if (!zelf || k < 0 || size_t(k) >= hits.size())
                          return;
                      const TKlantKort klant = hits[size_t(k)];
                      KvlInvoer(QStringLiteral("Cadeaubon voor ") + klant.Naam, QStringLiteral("Waarde"),
                                QStringLiteral("25,00"), [zelf, klant](const QString& w) {
                                    if (!zelf)
                                        return;
                                    if (const QString fout = BedragTeGroot(w); !fout.isEmpty()) {
                                        KvlMelding(fout);
                                        return;
                                    }
                                    Currency waarde;
                                    // A value must be above zero; text that cannot be read as an
                                    // amount ends here as well.
                                    if (!LeesEuro(w, waarde) || waarde <= Currency()) {
                                        KvlMelding(QStringLiteral("Vul een waarde in, bijvoorbeeld 25,00."));
                                        return;
                                    }
                                    QString code;
                                    try {
                                        code = VerkoopCadeaubonEenmaal(zelf->FCadeaubon, klant.Id, waarde);
                                    } catch (const std::exception& e) {
                                        zelf->ToonFout(e);
                                        return;
                                    }
                                    // When Nagekeken is true, the returned text is shown as it is;
                                    // otherwise it is the bare code and gets a label in front.
                                    KvlMelding((zelf->FCadeaubon.Nagekeken() ? code
                                                                             : QStringLiteral("Cadeaubon gemaakt. Code: ") +
                                                                                   code) +
                                               QStringLiteral("\r\nDe factuur staat bij Openstaand; boek daar de "
                                                              "betaling."));
                                    // The message sends the user to the open invoices, so the
                                    // period is switched to match. This must come before Ververs,
                                    // which reads the list for FPeriode.
                                    zelf->FPeriode = TFactuurPeriode::fpOpenstaand;
                                    {
                                        // Without the blocker the change of index would run
                                        // PeriodeWijzig and load the list, just before Ververs
                                        // loads it again. Index 0 is the Openstaand item.
                                        const QSignalBlocker stil(zelf->FPeriodeKeuze);
                                        zelf->FPeriodeKeuze->setCurrentIndex(0);
                                    }
                                    zelf->Ververs(true);
                                });
                  });
              });
}
