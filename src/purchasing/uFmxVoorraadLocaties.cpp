/*
 * Lists the stock locations and edits them in a dialog. Loading fills FLijst and builds the grid
 * from it with the location ids as row ids, and editing finds the chosen row back in FLijst by
 * that id. A save from the dialog closes it and loads the list again. FLijst also serves the
 * creation of a location: its size gives the proposed order number, and its ids tell which
 * locations were already known when an answer got lost.
 */
#include "uFmxVoorraadLocaties.h"

#include "uFmxVoorraad.h"
#include "uFout.h"
#include "uGebruikersTekst.h"
#include "uKvlGrid.h"
#include "uKvlVenster.h"

#include <QCheckBox>
#include <algorithm>
#include <QComboBox>
#include <QLineEdit>
#include <memory>

// Teksten and Ids run parallel, so a combo box index leads straight to an id. With active ids 4
// and 7 and a stored id 9, Ids becomes 0, 4, 7, 9 and Index 3; with stored id 7 it is 0, 4, 7 and
// Index 2.
TRefKeuze RefKeuze(const std::vector<TRefRec>& actief, int id, const QString& naam)
{
    TRefKeuze k;
    k.Teksten << QStringLiteral("(geen)");
    k.Ids.push_back(0);
    for (const TRefRec& r : actief) {
        k.Teksten << r.Naam;
        k.Ids.push_back(r.Id);
        if (id != 0 && r.Id == id)
            k.Index = int(k.Ids.size()) - 1;
    }
    // Position 0 is the "(geen)" entry, so an Index still at 0 with a real id means that the id
    // was not among the active ones.
    if (id != 0 && k.Index == 0) {
        // no longer active: kept as it is stored unless another is picked
        k.Teksten << (naam.isEmpty() ? QStringLiteral("(inactief)") : naam + QStringLiteral(" (inactief)"));
        k.Ids.push_back(id);
        k.Index = int(k.Ids.size()) - 1;
    }
    return k;
}

TFmxVoorraadLocaties::TFmxVoorraadLocaties(QObject* eigenaar, QWidget* vorm, QWidget* ouder)
    : TFmxScherm(eigenaar, vorm, ouder), FForm(vorm)
{
    FLayout = KvlVulVlak(ouder);
    FVlakWacht = FLayout;
    Bouw();
}

TFmxVoorraadLocaties::~TFmxVoorraadLocaties()
{
    // The guarded pointer is null when the parent widget has already deleted the surface, and
    // deleting null does nothing.
    delete FVlakWacht.data();
}

void TFmxVoorraadLocaties::Bouw()
{
    auto* balk = new TKvlFilterBalk(FLayout);
    balk->Knop(QStringLiteral("Nieuwe locatie"), 110, [this] {
        TLocatieRec l;
        l.Actief = true;
        // With three locations listed the new one is proposed as number 4; the dialog lets the
        // user change it.
        l.Volgorde = int(FLijst.size()) + 1;
        Bewerk(l, true);
    });
    balk->Knop(QStringLiteral("Wijzigen..."), 85, [this] { Wijzig(); });
    FVkInactief = balk->Vink(QStringLiteral("Ook inactieve"), false, 110);
    connect(FVkInactief, &QCheckBox::toggled, this, [this] { Laad(); });

    FGrid = new TKvlGrid(FLayout, QStringLiteral("voorraadlocaties"));
    KvlDock(FGrid, KvlUitlijn::Vullen);
    FGrid->ZetStrekKolom(0);
    using K = TKvlKolSoort;
    FGrid->Kolom(QStringLiteral("Naam"), 200, K::ksTekst);
    FGrid->Kolom(QStringLiteral("Vestiging"), 160, K::ksTekst);
    FGrid->Kolom(QStringLiteral("Medewerker (aan huis)"), 170, K::ksTekst);
    FGrid->Kolom(QStringLiteral("Hoofdlocatie"), 98, K::ksTekst);
    FGrid->Kolom(QStringLiteral("Standaard"), 80, K::ksTekst);
    FGrid->Kolom(QStringLiteral("Volgorde"), 70, K::ksGetal);
    FGrid->Kolom(QStringLiteral("Actief"), 60, K::ksTekst);
    FGrid->OnOpen = [this](int) { Wijzig(); };
    FGrid->OnOpmaak = [this](int id, int, TKvlCelOpmaak& o) {
        for (const TLocatieRec& l : FLijst)
            if (l.Id == id && !l.Actief)
                o.Tekstkleur = 0xFF909090;
    };
    FGrid->Klaar();
}

void TFmxVoorraadLocaties::Laad()
{
    // Offline, the list and the grid stay as they were.
    if (!IsOnline())
        return;
    try {
        FLijst = TVoorraadData::Locaties(!FVkInactief->isChecked());
    } catch (const std::exception& e) {
        // The list is emptied and the grid is rebuilt from it below, so after a failure no rows
        // remain that Wijzig could not find back.
        FLijst.clear();
        KvlMelding(QStringLiteral("Locaties ophalen mislukt: ") + GebruikersTekst(e));
    }
    FGrid->Leeg();
    const QString ja = QStringLiteral("ja");
    for (const TLocatieRec& l : FLijst)
        FGrid->Rij(l.Id, {l.Naam, l.VestigingNaam, l.MedewerkerNaam, l.Hoofdlocatie ? ja : QString(),
                          l.Standaard ? ja : QString(), QString::number(l.Volgorde),
                          l.Actief ? ja : QStringLiteral("nee")});
    FGrid->Klaar();
    FGrid->ZetInfo(QStringLiteral("E\u00E9n hoofdlocatie (kan niet uit); per vestiging \u00E9\u00E9n standaardlocatie voor "
                                  "verkoop en verbruik. Een locatie met een medewerker is voorraad voor behandelingen "
                                  "aan huis."));
}

void TFmxVoorraadLocaties::Wijzig()
{
    const int id = FGrid->GekozenId();
    // Id 0 stands for no chosen row, which ends in the message below.
    for (const TLocatieRec& l : FLijst)
        if (id != 0 && l.Id == id) {
            Bewerk(l, false);
            return;
        }
    KvlMelding(QStringLiteral("Kies eerst een locatie."));
}

void TFmxVoorraadLocaties::Bewerk(const TLocatieRec& bron, bool nieuw)
{
    std::vector<TRefRec> vest, mw;
    // Both lists are fetched before the window is made, so a failure leaves no half-filled dialog
    // behind.
    try {
        vest = TVoorraadData::Vestigingen();
        mw = TVoorraadData::Medewerkers();
    } catch (const std::exception& e) {
        KvlMelding(QStringLiteral("Vestigingen en medewerkers ophalen mislukt: ") + GebruikersTekst(e));
        return;
    }
    // A copy, because bron may refer to an element of FLijst, which Laad replaces, while the save
    // handler still needs the values later.
    const TLocatieRec W = bron;
    const TRefKeuze kv = RefKeuze(vest, W.VestigingId, W.VestigingNaam);
    const TRefKeuze km = RefKeuze(mw, W.MedewerkerId, W.MedewerkerNaam);
    auto* V = new TKvlVenster(FForm, nieuw ? QStringLiteral("Nieuwe voorraadlocatie")
                                           : QStringLiteral("Voorraadlocatie - ") + W.Naam,
                              520, 470);
    auto* edNaam = V->Invoer(QStringLiteral("Naam (kast, winkel, magazijn, auto)"), W.Naam);
    auto* cbVest = V->Keuze(QStringLiteral("Vestiging"), kv.Teksten, kv.Index);
    auto* cbMw = V->Keuze(QStringLiteral("Medewerker (voorraad aan huis)"), km.Teksten, km.Index);
    auto* vkStd = V->Vink(QStringLiteral("Standaardlocatie van de vestiging (verkoop en verbruik)"), W.Standaard);
    // The main location shows as active and its box is locked; the save handler sets the same rule
    // again, whatever the box says.
    auto* vkActief = V->Vink(QStringLiteral("Actief"), W.Actief || W.Hoofdlocatie);
    vkActief->setEnabled(!W.Hoofdlocatie);
    auto* edVolgorde = V->Getal(QStringLiteral("Volgorde"), QString::number(W.Volgorde), TKvlGetal::Getal);
    if (W.Hoofdlocatie)
        V->Tekst(QStringLiteral("Dit is de hoofdlocatie; die kan niet uit."));
    // The handler can run after the screen or the window has gone. Without the screen a save still
    // goes out, but without the check for a lost answer and without reloading the list.
    const QPointer<TFmxVoorraadLocaties> zelf(this);
    const QPointer<TKvlVenster> venster(V);
    // Once made, the dialog edits that location.
    auto gemaakt = std::make_shared<int>(0);
    V->Knop(QStringLiteral("Opslaan"), [=] {
        if (!venster)
            return;
        const QString naam = edNaam->text().trimmed();
        if (naam.isEmpty()) {
            KvlMelding(QStringLiteral("Naam is verplicht."));
            return;
        }
        // Starting from the stored record keeps the fields that the dialog does not offer, such as
        // Hoofdlocatie.
        TLocatieRec l = W;
        if (*gemaakt)
            l.Id = *gemaakt;
        l.Naam = naam;
        const int vi = cbVest->currentIndex();
        // A combo box without a selection has index -1, which is stored as 0, no branch, just like
        // "(geen)".
        l.VestigingId = vi >= 0 && vi < int(kv.Ids.size()) ? kv.Ids[size_t(vi)] : 0;
        const int mi = cbMw->currentIndex();
        l.MedewerkerId = mi >= 0 && mi < int(km.Ids.size()) ? km.Ids[size_t(mi)] : 0;
        l.Standaard = vkStd->isChecked();
        l.Actief = W.Hoofdlocatie || vkActief->isChecked();
        // An empty or unreadable order number is stored as 0.
        l.Volgorde = LeesGetal(edVolgorde->text(), 0);
        try {
            if (l.Id == 0 && zelf) {
                // After a lost answer, a location that the list did not show
                // with this name and these values is the one it made; this
                // save then stores the values as they are now on it.
                std::vector<int> voor;
                for (const TLocatieRec& b : zelf->FLijst)
                    voor.push_back(b.Id);
                // The check holds its own copies of the sent values and the known ids, because it
                // may be needed at a later press, when this l is gone. The write itself can use l
                // by reference.
                const TLocatieRec verstuurd = l;
                const int id = zelf->FNieuw.Voer(
                    naam, [&l] { return TVoorraadData::SlaLocatieOp(l); },
                    [verstuurd, voor]() -> std::optional<int> {
                        // Inactive locations are read too, since the new one may have been sent
                        // with Actief off. Order and default flag are not compared; the save that
                        // follows a match sets them.
                        for (const TLocatieRec& b : TVoorraadData::Locaties(false))
                            if (b.Naam == verstuurd.Naam && b.VestigingId == verstuurd.VestigingId &&
                                b.MedewerkerId == verstuurd.MedewerkerId && b.Actief == verstuurd.Actief &&
                                std::find(voor.begin(), voor.end(), b.Id) == voor.end())
                                return b.Id;
                        return std::nullopt;
                    });
                *gemaakt = id;
                // The location was found, not made by this press, so it may hold older values.
                // Sent with order 4, answer lost, then changed to 6: the check finds it by name,
                // and this save puts 6 on it.
                if (zelf->FNieuw.Nagekeken()) {
                    l.Id = id;
                    TVoorraadData::SlaLocatieOp(l);
                }
            } else {
                TVoorraadData::SlaLocatieOp(l);
            }
        } catch (const std::exception& e) {
            // The window stays open with its entries, so the user can press again.
            KvlMelding(QStringLiteral("Opslaan mislukt: ") + GebruikersTekst(e));
            return;
        }
        venster->Sluit();
        if (zelf)
            zelf->Laad();
    }, true, true, 110);
    V->Knop(QStringLiteral("Annuleren"), [V] { V->Sluit(); }, false, true, 110);
    V->Toon();
}
