// The parked receipts: the list, opening one in the checkout, checking
// several out together, deleting and printing.

#include "uFmxKassa.h"

#include "uClientSession.h"
#include "uEntities.h"
#include "uFactuurData.h"
#include "uFmxKassaHulp.h"
#include "uFout.h"
#include "uGebruikersTekst.h"
#include "uKlok.h"
#include "uKvlBouw.h"
#include "uKvlGrid.h"
#include "uServiceInterfacesFactuur.h"
#include "uVerwijdering.h"

#include <QPointer>

// Builds the button bar and the grid inside `ouder`. The click handlers capture this object
// directly, so the controls must not outlive it. Two kinds of choice exist side by side: opening
// and deleting work on the one selected row, checking out together works on the ticked rows.
TFmxGeparkeerd::TFmxGeparkeerd(QObject* eigenaar, QWidget* vorm, QWidget* ouder)
    : TFmxGeparkeerdBasis(eigenaar, vorm, ouder)
{
    FLayout = KvlVulVlak(ouder);
    // The destructor deletes the layout through this second handle.
    FLayoutWacht = FLayout;
    auto* balk = new TKvlFilterBalk(FLayout);
    balk->Knop(QStringLiteral("Openen in kassa"), 125, [this] { OpenTik(); });
    balk->Knop(QStringLiteral("Aangevinkte samen afrekenen"), 200, [this] { SamenTik(); });
    balk->Knop(QStringLiteral("Verwijderen"), 95, [this] { VerwijderTik(); });
    balk->Knop(QStringLiteral("Afdrukken"), 85, [this] { AfdrukTik(); }, true);
    FGrid = new TKvlGrid(FLayout, QStringLiteral("geparkeerd"));
    FGrid->ZetVinkKolom(true);
    FGrid->Kolom(QStringLiteral("Klant"), 220, TKvlKolSoort::ksTekst);
    FGrid->Kolom(QStringLiteral("Omschrijving"), 300, TKvlKolSoort::ksTekst);
    FGrid->Kolom(QStringLiteral("Bedrag"), 90, TKvlKolSoort::ksBedrag);
    FGrid->Kolom(QStringLiteral("Geparkeerd"), 130, TKvlKolSoort::ksDatum);
    FGrid->Kolom(QStringLiteral("Door"), 160, TKvlKolSoort::ksTekst);
    FGrid->ZetStrekKolom(1);
    // The id passed in is ignored, because OpenTik asks the grid for the selected row itself.
    FGrid->OnOpen = [this](int) { OpenTik(); };
}

TFmxGeparkeerd::~TFmxGeparkeerd()
{
    // The controls call back into this object; they go with it.
    delete FLayoutWacht.data();
}

// Offline it returns before anything is cleared, so the list already on screen stays. Online the
// grid is refilled even after a failed fetch, with whatever FBonnen holds by then.
void TFmxGeparkeerd::Laad()
{
    if (!Online())
        return;
    FBonnen.clear();
    try {
        // `$orderby` sorts ascending by default, so the oldest receipt comes first.
        const auto lijst =
            TClientSession::Instance().Client().List<TGeparkeerdeBon>(QStringLiteral("$orderby=AangemaaktOp"));
        for (const TGeparkeerdeBon& b : lijst) {
            TParkBon p;
            p.Id = b.Id;
            p.KlantId = b.KlantId;
            p.KlantNaam = b.KlantNaam;
            p.Omschrijving = b.Omschrijving.value_or(QString());
            p.Door = b.Door.value_or(QString());
            p.Op = b.AangemaaktOp;
            // The amount is worked out from the stored lines. SamenTik uses the same function for
            // the total by which it finds an invoice back.
            p.Bedrag = BonTotaalUitJson(b.RegelsJson.value_or(QString()));
            FBonnen.push_back(std::move(p));
        }
    } catch (const std::exception& e) {
        KvlMelding(QStringLiteral("Ophalen mislukt: ") + GebruikersTekst(e));
    }
    FGrid->Leeg();
    Currency som;
    for (const TParkBon& p : FBonnen) {
        // The receipt id serves as row id, which is why GekozenId and Aangevinkt can be used
        // directly as receipt ids elsewhere.
        FGrid->Rij(p.Id, {p.KlantNaam, p.Omschrijving, BedragTekst(p.Bedrag),
                          p.Op.toLocalTime().toString(QStringLiteral("dd-MM-yyyy HH:mm")), p.Door});
        som = BedragSom(som, p.Bedrag);
    }
    // The five values line up with the five columns; three receipts give "3 bon(nen)" under Klant
    // and the sum under Bedrag. An empty list gets no totals row.
    if (!FBonnen.empty())
        FGrid->Totaal({QString::number(FBonnen.size()) + QStringLiteral(" bon(nen)"), QString(), BedragTekst(som),
                       QString(), QString()});
    FGrid->Klaar();
    FGrid->ZetInfo(QStringLiteral("Dubbelklik = openen in de kassa. Vink bonnen aan om ze samen af te rekenen (elke "
                                  "klant een eigen factuur, \u00e9\u00e9n betaling)."));
}

void TFmxGeparkeerd::OpenTik()
{
    const int id = FGrid->GekozenId();
    if (id <= 0) {
        KvlMelding(QStringLiteral("Kies eerst een bon."));
        return;
    }
    if (OnOpenInKassa)
        OnOpenInKassa(id);
}

// Turns each ticked receipt into its own invoice, deletes the receipt, and then offers all
// invoices made for one payment. A receipt that cannot be read, no longer exists or has no lines
// is skipped.
void TFmxGeparkeerd::SamenTik()
{
    if (!Online()) {
        KvlMelding(QStringLiteral("Dit kan alleen met verbinding."));
        return;
    }
    const std::vector<int> gevinkt = FGrid->Aangevinkt();
    if (gevinkt.empty()) {
        KvlMelding(QStringLiteral("Vink eerst de bonnen aan die samen betaald worden."));
        return;
    }
    TClientSession& sessie = TClientSession::Instance();
    TXDataClient& c = sessie.Client();
    std::vector<int> facturen;
    for (int id : gevinkt) {
        std::optional<TGeparkeerdeBon> bon;
        try {
            // Read again from the server, since the receipt may have changed or gone after the
            // list was loaded.
            bon = c.Get<TGeparkeerdeBon>(id);
        } catch (const std::exception&) {
            continue;
        }
        if (!bon)
            continue;
        std::vector<TFactuurRegelInput> regels;
        std::vector<Currency> prijzen;
        RegelsUitJson(bon->RegelsJson.value_or(QString()), regels, prijzen);
        if (regels.empty())
            continue;
        int factuur = 0;
        // The receipt id is the key of the attempt, so a later run for the same receipt meets what
        // an earlier one left undecided.
        const QString sleutel = QString::number(id);
        try {
            // Should the answer be lost: the client's first invoice above
            // their newest now.
            const int klant = bon->KlantId;
            const Currency totaal = BonTotaalUitJson(bon->RegelsJson.value_or(QString()));
            // The first function notes the customer's newest invoice id, the second makes the
            // invoice, the third looks for it afterwards. If the newest was 40 and the answer got
            // lost, an invoice after 40 with the same total is taken as the one made. The first
            // and third capture by value, so they do not lean on the locals of this round.
            factuur = FFacturen.VoerMetVooraf(
                sleutel, [klant] { return TFactuurData::LaatsteFactuurId(klant); },
                [&] {
                    return sessie.Facturen().MaakFactuur2(klant, regels, bon->Omschrijving.value_or(QString()),
                                                          QDateTime(), bon->MedewerkerId);
                },
                [klant, totaal](int voor) -> std::optional<int> {
                    const auto f = TFactuurData::FactuurNa(klant, voor, totaal);
                    return f ? std::optional<int>(f->Id) : std::nullopt;
                });
            // Added before the delete, so an invoice whose receipt could not be removed still goes
            // to the payment.
            facturen.push_back(factuur);
            try {
                c.Delete(*bon); // herhaalbaar: a parked bill gone stays gone
            } catch (const std::exception&) {
                // Still parked, it is already invoiced: a next run takes
                // that invoice instead of making another.
                FFacturen.ZetOnzeker(sleutel, [factuur] { return std::optional<int>(factuur); });
                // Passed on to the outer handler, where `factuur` above 0 selects the text that
                // the invoice was made.
                throw;
            }
        } catch (const std::exception& e) {
            // An invoice made before a failed delete is not a failed invoice.
            KvlMelding(QStringLiteral("Factuur voor ") + bon->KlantNaam +
                       (factuur > 0 ? QStringLiteral(" gemaakt, maar de bon kon niet worden verwijderd: ")
                                    : QStringLiteral(" mislukt: ")) +
                       GebruikersTekst(e));
            // One failure ends the run, but earlier invoices are still paid. With three ticked and
            // the second invoice failing, the first goes to payment and the third stays parked.
            break;
        }
    }
    Laad();
    if (facturen.empty())
        return;
    QPointer<TFmxGeparkeerd> zelf(this);
    // The list is reloaded whatever the outcome of the payment; the pointer guards against this
    // screen being gone by then.
    FmxBetalen(Vorm(), facturen, 0, [zelf](bool) {
        if (zelf)
            zelf->Laad();
    });
}

void TFmxGeparkeerd::VerwijderTik()
{
    const int id = FGrid->GekozenId();
    if (id <= 0) {
        KvlMelding(QStringLiteral("Kies eerst een bon."));
        return;
    }
    // Only for the question; the delete itself goes by id.
    QString naam;
    for (const TParkBon& p : FBonnen)
        if (p.Id == id)
            naam = p.KlantNaam;
    QPointer<TFmxGeparkeerd> zelf(this);
    KvlVraag(QStringLiteral("Bon van ") + naam + QStringLiteral(" verwijderen?"), [zelf, id] {
        if (!zelf)
            return;
        // After a lost answer the receipt gone from the server is the delete done.
        try {
            VoerVerwijdering(
                zelf->FVerwijderen, QString::number(id),
                [id] {
                    TXDataClient& c = TClientSession::Instance().Client();
                    // A receipt that is already gone counts as deleted, without an error.
                    if (const auto bon = c.Get<TGeparkeerdeBon>(id))
                        c.Delete(*bon);
                },
                [id] { return !TClientSession::Instance().Client().Get<TGeparkeerdeBon>(id).has_value(); });
        } catch (const std::exception& e) {
            KvlMelding(QStringLiteral("Verwijderen mislukt: ") + GebruikersTekst(e));
        }
        // Tested again, because the server call and the message come between the first test and
        // this use.
        if (zelf)
            zelf->Laad();
    });
}

// Prints the grid as it was last filled, without fetching again; the time given is that of
// printing.
void TFmxGeparkeerd::AfdrukTik()
{
    FGrid->DrukAf(Vorm(), QStringLiteral("Geparkeerde bonnen"), Klok::Nu().toString(QStringLiteral("dd-MM-yyyy HH:mm")));
}
