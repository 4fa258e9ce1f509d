/*
 * Shows the online bookings of a chosen period in a grid with totals, and one booking as a card.
 * Laad fetches the period into FLijst; VulGrid filters that list by the search text, adds a row
 * per match and counts the matches through TelOnline, so typing a search needs no new fetch.
 * Opening a row goes through ToonBoeking, which fills FDetail before VulDetail builds the card
 * from it. The free functions hold the rules for colour, search, counting and period.
 */
#include "uFmxOnlineBoekingen.h"

#include "uDatum.h"
#include "uFout.h"
#include "uGebruikersTekst.h"
#include "uKlok.h"
#include "uKvlGrid.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

int Px(float v) { return qRound(v); }

bool IsEen(const QString& s, std::initializer_list<const char16_t*> waarden)
{
    for (const char16_t* w : waarden)
        if (s == QStringView(w))
            return true;
    return false;
}

QString Moment(const QDateTime& t) { return t.toString(QStringLiteral("dd-MM-yyyy HH:mm")); }

// The server's zero date stands for "not set".
bool Gezet(const QDateTime& t) { return kvl::IsEchteDatum(t); }

QString StatusTekst(const TOnlineBoeking& b) { return b.StatusTekst.isEmpty() ? b.Status : b.StatusTekst; }

// Lowers A to Z by adding 32 ('K' 75 becomes 'k' 107) and leaves other characters alone, so 'É'
// and 'é' stay different in a search.
QString AsciiKlein(QString s)
{
    for (QChar& c : s)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + 32);
    return s;
}

} // namespace

// The order of the tests decides: failed comes before cancelled, and cancelled before the payment
// state. With Status "betaald" and GeannuleerdDoor "klant" the result is Waarschuwing, not Goed. A
// status that none of the tests names gets Primair.
TAlphaColor OnlineStatusKleur(const TOnlineBoeking& b, const TKvlThema& t)
{
    if (b.Status == u"mislukt")
        return t.Fout;
    if (!b.GeannuleerdDoor.isEmpty() || IsEen(b.Status, {u"afgezegd", u"noshow"}))
        return t.Waarschuwing;
    if (IsEen(b.Status, {u"betaald", u"verrekend"}))
        return t.Goed;
    if (IsEen(b.Status, {u"terugbetaald", u"terugbetalen"}))
        return t.Paars;
    return t.Primair;
}

// Keeps the tests of OnlineStatusKleur in the same order, so that grid and card agree; change the
// two together.
TAlphaColor OnlineStatusVulling(const TOnlineBoeking& b)
{
    if (b.Status == u"mislukt")
        return 0xFFFFD5D5;
    if (!b.GeannuleerdDoor.isEmpty() || IsEen(b.Status, {u"afgezegd", u"noshow"}))
        return 0xFFFFEECC;
    if (IsEen(b.Status, {u"betaald", u"verrekend"}))
        return 0xFFD9F2D9;
    if (IsEen(b.Status, {u"terugbetaald", u"terugbetalen"}))
        return 0xFFEBDCF2;
    return 0;
}

QString GeannuleerdDoorTekst(const QString& door)
{
    if (door == u"klant")
        return QStringLiteral("Klant (afzeglink)");
    if (door == u"praktijk")
        return QStringLiteral("Praktijk");
    return door;
}

bool OnlinePast(const TOnlineBoeking& b, const QString& zoek)
{
    const QString z = AsciiKlein(zoek.trimmed());
    if (z.isEmpty())
        return true;
    // The fields are searched as one text joined with spaces, so a search may run from the last
    // word of the client's name into the first word of the treatment.
    return AsciiKlein(QStringList{b.KlantNaam, b.Behandelingen, b.StatusTekst, b.Status, b.Melding}.join(u' '))
        .contains(z);
}

// VulGrid calls this for the rows that pass the search. A paid booking of 25 that the client
// cancelled raises Getoond, Boekingen and Afgezegd by one and Betaald by 25; a failed one without
// GeannuleerdDoor raises Getoond alone.
void TelOnline(const TOnlineBoeking& b, TOnlineTelling& t)
{
    ++t.Getoond;
    if (b.Status != u"mislukt") {
        ++t.Boekingen;
        if (b.NieuweKlant)
            ++t.NieuweKlanten;
    }
    if (!b.GeannuleerdDoor.isEmpty())
        ++t.Afgezegd;
    // A forfeited prepayment was paid online too.
    if (IsEen(b.Status, {u"betaald", u"verrekend", u"vervallen"}))
        t.Betaald = t.Betaald + b.Bedrag;
}

// The numbers are the positions of the choices in BouwDesktop. On 31 July they give 24 July, 1
// July and 1 January; a value other than 0 or 2, such as the -1 of a combo box without a choice,
// counts as 30 days.
QDate OnlinePeriodeStart(int periode, const QDate& vandaag)
{
    if (periode == 0)
        return vandaag.addDays(-7);
    if (periode == 2)
        return QDate(vandaag.year(), 1, 1);
    return vandaag.addDays(-30);
}

TFmxOnlineBoekingen::TFmxOnlineBoekingen(QObject* eigenaar, QWidget* vorm, QWidget* ouder)
    : TFmxScherm(eigenaar, vorm, ouder), FForm(vorm)
{
    FLD = new TKvlLijstDetail(ouder);
    // FVlak guards the widget FLD points to: if its parent deletes it first, the QPointer is null
    // and the destructor deletes nothing.
    FVlak = FLD;
    FLD->ZetAlleenLijst(true);
    BouwDesktop();
}

TFmxOnlineBoekingen::~TFmxOnlineBoekingen()
{
    // The controls call back into this object: they go with it.
    delete FVlak.data();
}

bool TFmxOnlineBoekingen::Terug() { return FLD->Terug(); }

void TFmxOnlineBoekingen::BouwDesktop()
{
    auto* balk = new TKvlFilterBalk(FLD->LijstBoven());
    TKvlDock::Van(FLD->FLijstVlak)->ZetAutoHoogte(FLD->LijstBoven(), true);
    FPeriodeKeuze = balk->Keuze(QStringLiteral("Geboekt in"),
                                {QStringLiteral("Laatste 7 dagen"), QStringLiteral("Laatste 30 dagen"),
                                 QStringLiteral("Dit jaar")},
                                140, nullptr, 1);
    // Connected after the box is filled, so building the screen does not start a load. FPeriode
    // already starts at 1, the last 30 days.
    connect(FPeriodeKeuze, &QComboBox::currentIndexChanged, this, [this](int i) {
        FPeriode = i;
        Laad();
    });
    FZoek = balk->Zoek(QStringLiteral("Zoeken"), QStringLiteral("Klant, behandeling of status"), 200);
    connect(FZoek, &QLineEdit::textChanged, this, [this] { VulGrid(); });
    balk->Knop(QStringLiteral("Openen"), 80, [this] {
        if (FGrid->GekozenId() > 0)
            ToonBoeking(FGrid->GekozenId());
    });
    balk->Knop(QStringLiteral("Vernieuwen"), 95, [this] { Laad(); });

    FLD->Lijst()->hide();
    FGrid = new TKvlGrid(FLD->FLijstVlak, QStringLiteral("onlineboekingen"));
    KvlDock(FGrid, KvlUitlijn::Vullen);
    // Column positions return as plain numbers: the cell order and totals in VulGrid, the stretch
    // column 8 and the status fill at 5. Moving a column means changing those too.
    FGrid->Kolom(QStringLiteral("Geboekt op"), 115, TKvlKolSoort::ksDatum);
    FGrid->Kolom(QStringLiteral("Afspraak"), 115, TKvlKolSoort::ksDatum);
    FGrid->Kolom(QStringLiteral("Klant"), 150);
    FGrid->Kolom(QStringLiteral("Behandeling"), 210);
    FGrid->Kolom(QStringLiteral("Nieuw"), 62);
    FGrid->Kolom(QStringLiteral("Status"), 153);
    FGrid->Kolom(QStringLiteral("Bedrag"), 80, TKvlKolSoort::ksBedrag);
    FGrid->Kolom(QStringLiteral("Geannuleerd door"), 135);
    FGrid->Kolom(QStringLiteral("Melding"), 260);
    FGrid->ZetStrekKolom(8);
    FGrid->OnOpen = [this](int id) { ToonBoeking(id); };
    FGrid->OnOpmaak = [this](int id, int kolom, TKvlCelOpmaak& o) {
        if (kolom != 5)
            return;
        for (const TOnlineBoeking& b : FLijst)
            if (b.Id == id) {
                o.Achtergrond = OnlineStatusVulling(b);
                return;
            }
    };
}

void TFmxOnlineBoekingen::Laad()
{
    // Cleared before the connection test, so that offline no earlier booking can be searched back
    // into the grid or opened.
    FLijst.clear();
    if (!IsOnline()) {
        FGrid->LeegMetInfo(QStringLiteral("Online boekingen zijn alleen met verbinding te bekijken."));
        return;
    }
    const QDate vandaag = Klok::Vandaag();
    try {
        FLijst = TPraktijkData::OnlineBoekingen(OnlinePeriodeStart(FPeriode, vandaag).startOfDay(),
                                                vandaag.startOfDay());
    } catch (const std::exception& e) {
        // The grid is still refilled after a failed fetch, which removes the rows of the previous
        // period.
        FLijst.clear();
        KvlMelding(GebruikersTekst(e));
    }
    VulLijst();
}

void TFmxOnlineBoekingen::VulLijst() { VulGrid(); }

void TFmxOnlineBoekingen::VulGrid()
{
    FGrid->Leeg();
    TOnlineTelling t;
    for (const TOnlineBoeking& b : FLijst) {
        if (!OnlinePast(b, FZoek->text()))
            continue;
        FGrid->Rij(b.Id, {Moment(b.Aangemaakt), Gezet(b.AfspraakStart) ? Moment(b.AfspraakStart) : QString(),
                          b.KlantNaam, b.Behandelingen, b.NieuweKlant ? QStringLiteral("Ja") : QString(),
                          StatusTekst(b), b.Bedrag != Currency() ? EuroTekst(b.Bedrag) : QString(),
                          GeannuleerdDoorTekst(b.GeannuleerdDoor), b.Melding});
        TelOnline(b, t);
    }
    if (t.Getoond > 0) {
        QStringList totaal(9);
        totaal[2] = QStringLiteral("%1 boekingen").arg(t.Boekingen);
        totaal[4] = QString::number(t.NieuweKlanten);
        totaal[5] = QStringLiteral("%1 afgezegd").arg(t.Afgezegd);
        totaal[6] = EuroTekst(t.Betaald);
        FGrid->Totaal(totaal);
    }
    FGrid->Klaar();
    // The empty message looks at FLijst and not at the matches: a search without results shows
    // counts of 0 instead of saying that the period has no bookings.
    FGrid->ZetInfo(FLijst.empty()
                       ? QStringLiteral("Geen online boekingen in deze periode.")
                       : QStringLiteral("%1 boekingen, waarvan %2 nieuwe klanten en %3 afgezegd; online betaald %4. "
                                        "Dubbelklik (of Enter) voor alle gegevens.")
                             .arg(t.Boekingen)
                             .arg(t.NieuweKlanten)
                             .arg(t.Afgezegd)
                             .arg(EuroTekst(t.Betaald)));
}

void TFmxOnlineBoekingen::ToonBoeking(int id)
{
    for (const TOnlineBoeking& b : FLijst)
        if (b.Id == id) {
            // A copy, because Laad clears FLijst while the card may still be open.
            FDetail = b;
            FDetailId = id;
            VulDetail();
            FLD->ToonDetail();
            return;
        }
}

void TFmxOnlineBoekingen::VulDetail()
{
    const TKvlThema t = Thema();
    TKvlScroll* paneel = FLD->NieuwDetail();
    TKvlLabel* naam = KvlTekst(paneel, FDetail.KlantNaam, t.TitelGrootte, t.Tekst, true);
    KvlZetMarges(naam, QMargins(Px(t.Marge), 16, Px(t.Marge), 4));
    TKvlLabel* status = KvlTekst(paneel, StatusTekst(FDetail), t.TekstGrootte, OnlineStatusKleur(FDetail, t), true);
    KvlZetMarges(status, QMargins(Px(t.Marge), 0, Px(t.Marge), 4));
    // Rows without a value are left out and the others keep their fixed number: "Afgezegd door" is
    // row 6 with or without a treatment in row 4.
    auto* groep = new TKvlGroep(paneel, QStringLiteral("Boeking"));
    groep->Rij(1, QStringLiteral("Geboekt op"), QString(), Moment(FDetail.Aangemaakt));
    if (Gezet(FDetail.AfspraakStart))
        groep->Rij(2, QStringLiteral("Afspraak"), QString(), Moment(FDetail.AfspraakStart));
    groep->Rij(3, QStringLiteral("Klant"), FDetail.NieuweKlant ? QStringLiteral("Nieuwe klant") : QString(),
               FDetail.KlantNaam);
    if (!FDetail.Behandelingen.isEmpty())
        groep->Rij(4, QStringLiteral("Behandeling"), FDetail.Behandelingen, QString());
    if (FDetail.Bedrag != Currency())
        groep->Rij(5, QStringLiteral("Bedrag"), QString(), EuroTekst(FDetail.Bedrag));
    if (!FDetail.GeannuleerdDoor.isEmpty())
        groep->Rij(6, QStringLiteral("Afgezegd door"), QString(), GeannuleerdDoorTekst(FDetail.GeannuleerdDoor));
    groep->Klaar();
    if (!FDetail.Melding.isEmpty()) {
        auto* melding = new TKvlGroep(paneel, QStringLiteral("Melding"));
        melding->TekstRij(FDetail.Melding);
        melding->Klaar();
    }
    TKvlLabel* voet = KvlTekst(paneel, QStringLiteral("De afspraak zelf staat in de agenda."), t.KleinGrootte,
                               t.TekstZacht, false);
    KvlZetMarges(voet, QMargins(Px(t.Marge), 8, Px(t.Marge), 0));
    KvlRuimte(paneel, 32);
}
