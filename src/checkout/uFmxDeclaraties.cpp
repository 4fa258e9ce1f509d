/*
 * Loads a client's claimable treatments for one year into a grid with a total row. A client picked
 * through KlantTik or passed to VoorKlant, and a year picked in the combo box, both end in Laad,
 * which fills FRegels and hands over to VulGrid. VulGrid draws from FRegels, FKlantId, FKlantNaam
 * and FJaar, so these must be set before it runs. Reading needs a connection; offline the grid
 * holds just a notice.
 */
#include "uFmxDeclaraties.h"

#include "uFmxKassaHulp.h"
#include "uFout.h"
#include "uGebruikersTekst.h"
#include "uKlok.h"
#include "uKvlGrid.h"
#include "uKvlKiesKlant.h"
#include "uKvlOpschrift.h"

#include <QComboBox>
#include <QPointer>
#include <QPushButton>

TFmxDeclaraties::TFmxDeclaraties(QObject* eigenaar, QWidget* vorm, QWidget* ouder)
    : TFmxScherm(eigenaar, vorm, ouder), FForm(vorm)
{
    // FJaar is set before the combo box is built, because the three choices come from it: with
    // 2025 as the current year they are 2025, 2024 and 2023.
    FJaar = Klok::Vandaag().year();
    FLD = new TKvlLijstDetail(ouder);
    FLD->ZetAlleenLijst(true);
    auto* balk = new TKvlFilterBalk(FLD->LijstBoven());
    // The bar grows when its controls go onto a second line.
    TKvlDock::Van(FLD->FLijstVlak)->ZetAutoHoogte(FLD->LijstBoven(), true);
    balk->Tekst(QStringLiteral("Klant"));
    FKlantKnop = balk->Knop(QStringLiteral("Klant kiezen..."), 220, [this] { KlantTik(); });
    balk->Ruimte(10);
    FJaarKeuze = balk->Keuze(QStringLiteral("Jaar"),
                             {QString::number(FJaar), QString::number(FJaar - 1), QString::number(FJaar - 2)}, 90,
                             [this] {
                                 // The year the item shows, also after New Year.
                                 bool ok = false;
                                 const int jaar = FJaarKeuze->currentText().toInt(&ok);
                                 // toInt gives 0 for text that is no number, and a combo box
                                 // without a selection has index -1; both leave FJaar and the rows
                                 // as they are.
                                 if (FJaarKeuze->currentIndex() < 0 || !ok)
                                     return;
                                 FJaar = jaar;
                                 Laad();
                             },
                             0);

    FLD->Lijst()->hide();
    FGrid = new TKvlGrid(FLD->FLijstVlak, QStringLiteral("declaraties"));
    KvlDock(FGrid, KvlUitlijn::Vullen);
    FGrid->Kolom(QStringLiteral("Datum"), 85, TKvlKolSoort::ksDatum);
    FGrid->Kolom(QStringLiteral("Behandeling"), 260, TKvlKolSoort::ksTekst);
    FGrid->Kolom(QStringLiteral("Details"), 320, TKvlKolSoort::ksTekst);
    FGrid->Kolom(QStringLiteral("Bedrag"), 90, TKvlKolSoort::ksBedrag);
    FGrid->ZetStrekKolom(2);
}

bool TFmxDeclaraties::Terug()
{
    return FLD->Terug();
}

void TFmxDeclaraties::KlantTik()
{
    if (!Online()) {
        KvlMelding(QStringLiteral("Dit kan alleen met verbinding."));
        return;
    }
    // The picker may answer after this screen is destroyed; the QPointer is then null and the
    // choice is dropped.
    QPointer<TFmxDeclaraties> zelf(this);
    KvlKiesKlant(FForm, false, [zelf](int id, const QString& naam) {
        if (zelf)
            zelf->VoorKlant(id, naam);
    });
}

void TFmxDeclaraties::VoorKlant(int klantId, const QString& naam)
{
    FKlantId = klantId;
    FKlantNaam = naam;
    KvlZetOpschrift(FKlantKnop, klantId > 0 ? naam : QStringLiteral("Klant kiezen..."));
    Laad();
}

void TFmxDeclaraties::Laad()
{
    FRegels.clear();
    if (FKlantId > 0) {
        if (!Online()) {
            // Returns before VulGrid, whose closing hint would replace this notice with one saying
            // there are no claimable treatments.
            FGrid->LeegMetInfo(QStringLiteral("Declaraties zijn alleen met verbinding te bekijken."));
            return;
        }
        try {
            FRegels = TDeclaratieData::Overzicht(FKlantId, FJaar);
        } catch (const std::exception& e) {
            FRegels.clear();
            KvlMelding(GebruikersTekst(e));
        }
    }
    VulGrid();
}

void TFmxDeclaraties::VulGrid()
{
    FGrid->Leeg();
    Currency som;
    int n = 0;
    if (FKlantId > 0) {
        for (const TDeclaratieRegel& r : FRegels) {
            ++n;
            // n doubles as row id and count. A zero amount gets an empty cell but still counts:
            // 45, 0 and 30 euro give 3 behandelingen and a total of 75.
            FGrid->Rij(n, {DatumTekst(r.Datum), r.Titel, r.Details,
                           r.Bedrag == Currency() ? QString() : EuroTekst(r.Bedrag)});
            som = BedragSom(som, r.Bedrag);
        }
        if (n > 0)
            FGrid->Totaal({QString(), QStringLiteral("Totaal (%1 behandelingen)").arg(n), QString(), EuroTekst(som)});
    }
    FGrid->Klaar();
    if (FKlantId <= 0)
        FGrid->ZetInfo(QStringLiteral("Kies eerst een klant."));
    else if (n > 0)
        FGrid->ZetInfo(QStringLiteral("%1 - %2. Afdrukken voor de verzekeraar: klantkaart > Declaratie-overzicht.")
                           .arg(FKlantNaam, QString::number(FJaar)));
    else
        FGrid->ZetInfo(QStringLiteral("Geen declarabele behandelingen van %1 in %2.").arg(FKlantNaam, QString::number(FJaar)));
}
