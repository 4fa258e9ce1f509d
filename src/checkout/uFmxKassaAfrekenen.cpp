// The checkout's talk with the server around a receipt: the client and
// its checks, receipts from an appointment or a parked receipt, parking,
// selling a gift voucher and the check-out itself.

#include "uFmxKassa.h"

#include "uAgendaData.h"
#include "uClientSession.h"
#include "uEntities.h"
#include "uFactuurData.h"
#include "uFmxKassaHulp.h"
#include "uFout.h"
#include "uGebruikersTekst.h"
#include "uKlok.h"
#include "uKvlBouw.h"
#include "uKvlGrid.h"
#include "uKvlKiesKlant.h"
#include "uServiceInterfacesFactuur.h"

#include <QComboBox>
#include <QPointer>

#include <algorithm>

namespace {

// At most n UTF-16 units, never half a surrogate pair.
QString Knip(const QString& s, qsizetype n)
{
    // A text of n units or fewer comes back unchanged; a longer one is cut to n units, or to n - 1
    // when the cut would split a pair.
    if (s.size() <= n)
        return s;
    // With n = 150 and a high surrogate at index 149, its low half would fall outside the cut, so
    // 149 units are kept. The n > 0 test keeps the index valid for n = 0.
    if (n > 0 && s.at(n - 1).isHighSurrogate())
        --n;
    return s.left(n);
}

// What a parked receipt holds, to tell whether another desk changed it.
QString BonInhoud(const TGeparkeerdeBon& b)
{
    // Client name, author and time of parking are left out, so a receipt parked again with the
    // same content still compares equal. A null description or null lines count the same as empty
    // ones. Any field added here also takes part in ZelfdeBon.
    return QString::number(b.KlantId) + u'|' + QString::number(b.MedewerkerId) + u'|' + (b.Ambulant ? u'1' : u'0') +
           u'|' + b.Omschrijving.value_or(QString()) + u'|' + b.RegelsJson.value_or(QString());
}

} // namespace

// The picker answers through a callback, so everything that depends on the client happens there.
// The client is set first, because the stock proposal and the checks after it work for the client
// chosen last.
void TFmxKassa::KlantTik()
{
    if (!Online()) {
        KvlMelding(QStringLiteral("Dit kan alleen met verbinding."));
        return;
    }
    QPointer<TFmxKassa> zelf(this);
    KvlKiesKlant(Vorm(), false, [zelf](int id, const QString& naam) {
        // The checkout may be gone by the time the picker answers, and an id of 0 or less is no
        // choice; either way the receipt stays as it is.
        if (!zelf || id <= 0)
            return;
        zelf->ZetKlant(id, naam);
        if (!zelf->FGeladen)
            zelf->LaadKeuzes();
        zelf->StelVoorraadVoor();
        zelf->ControleerOpenstaand();
        zelf->FocusScan();
    });
}

void TFmxKassa::KlantkaartTik()
{
    if (FKlantId <= 0) {
        KvlMelding(QStringLiteral("Kies eerst een klant."));
        return;
    }
    if (OnKlantkaart)
        OnKlantkaart(FKlantId);
}

// Starts a fresh receipt for a client handed in from elsewhere. The old receipt is emptied before
// the checks run, because ControleerOpenstaand only offers a parked receipt while the till holds
// no lines and no parked receipt.
void TFmxKassa::NieuweKlant(int klantId, const QString& naam)
{
    WisBon();
    ZetKlant(klantId, naam);
    if (!FGeladen && Online())
        LaadKeuzes();
    StelVoorraadVoor();
    ControleerOpenstaand();
    FocusScan();
}

// Runs the checks after a choice of client in a fixed order: the note, then a parked receipt, then
// the open invoices. A lookup that fails is skipped without a message, so it never blocks the
// sale.
void TFmxKassa::ControleerOpenstaand()
{
    if (FKlantId <= 0 || !Online())
        return;
    QString notitie;
    try {
        notitie = TAgendaData::Spiekbriefje(FKlantId, true);
    } catch (const std::exception&) {
        notitie.clear();
    }
    // Also called with an empty text, so that a note of the previous client does not stay on the
    // label.
    ToonNotitie(FLblLetOp, notitie.isEmpty() ? QString() : QStringLiteral("Let op: ") + notitie);

    // A receipt that already has lines, or that came from a parked one, must not be replaced by
    // another, so the question is then skipped.
    if (FParkeerId == 0 && FBon.Aantal() == 0) {
        std::optional<TGeparkeerdeBon> bon;
        try {
            const auto lijst = TClientSession::Instance().Client().List<TGeparkeerdeBon>(
                QStringLiteral("$filter=KlantId eq %1&$orderby=AangemaaktOp desc&$top=1").arg(FKlantId));
            if (!lijst.empty())
                bon = lijst.front();
        } catch (const std::exception&) {
            bon.reset();
        }
        if (bon) {
            QPointer<TFmxKassa> zelf(this);
            // The answer may come after another client was set. The count is kept with the
            // question and compared in the callback, so a late answer cannot open a receipt under
            // the wrong client.
            const unsigned keer = FKlantKeer;
            const int bonId = bon->Id;
            // The open-invoices question follows this one, whatever the answer.
            KvlKeuze(Vorm(),
                     QStringLiteral("Er staat een geparkeerde bon voor deze klant (") +
                         bon->AangemaaktOp.toLocalTime().toString(QStringLiteral("dd-MM HH:mm")) +
                         QStringLiteral("). Ophalen?"),
                     {QStringLiteral("Bon ophalen"), QStringLiteral("Nieuwe bon")},
                     [zelf, keer, bonId](int keuze) {
                         if (!zelf || zelf->FKlantKeer != keer)
                             return;
                         // Choice 0 is the first button. Opening the receipt leaves FKlantKeer
                         // alone while a client is set, so the question about open invoices that
                         // follows still belongs to this client.
                         if (keuze == 0)
                             zelf->OpenGeparkeerd(bonId);
                         // A question that follows gives the focus back here.
                         zelf->FocusScan();
                         zelf->ControleerOpenposten();
                     });
            // The callback goes on to ControleerOpenposten itself; falling through here would ask
            // about the open invoices twice.
            return;
        }
    }
    ControleerOpenposten();
}

// Adds up what the client still owes, shows it on a label and asks whether to pay it along with
// this receipt. Without open invoices, or when they cannot be read, the label is left untouched.
void TFmxKassa::ControleerOpenposten()
{
    std::vector<TOpenPost> posten;
    try {
        posten = TClientSession::Instance().Facturen().OpenstaandVanKlant(FKlantId);
    } catch (const std::exception&) {
        return;
    }
    if (posten.empty())
        return;
    Currency som;
    std::vector<int> ids;
    QString regels;
    // Builds the sum, the ids and the text in one pass: invoices with 30.00 and 12.50 open give a
    // total of 42.50, two ids and two lines in the question.
    for (const TOpenPost& p : posten) {
        som = BedragSom(som, p.Open);
        ids.push_back(p.FactuurId);
        regels += QStringLiteral("  ") + p.Nummer + QStringLiteral(" van ") +
                  p.Datum.toLocalTime().toString(QStringLiteral("dd-MM-yyyy")) + QStringLiteral(": ") +
                  EuroTekst(p.Open) + u'\n';
    }
    const QString aantal = QString::number(posten.size());
    // Shown before the question, so the warning stays in view when the invoices are not taken
    // along.
    ToonNotitie(FLblOpen, QStringLiteral("Let op: ") + EuroTekst(som) + QStringLiteral(" staat nog open (") + aantal +
                              QStringLiteral(" factu(u)r(en))"));
    QPointer<TFmxKassa> zelf(this);
    const unsigned keer = FKlantKeer;
    KvlKeuze(Vorm(),
             QStringLiteral("Deze klant heeft ") + aantal + QStringLiteral(" openstaande factu(u)r(en):\n") + regels +
                 QStringLiteral("Totaal ") + EuroTekst(som) + QStringLiteral(". Bij het afrekenen meenemen?"),
             {QStringLiteral("Meenemen bij het afrekenen"), QStringLiteral("Niet meenemen")},
             [zelf, keer, ids, som](int keuze) {
                 if (!zelf || zelf->FKlantKeer != keer)
                     return;
                 // The sheet gave the focus back to the button that chose
                 // the client: the next barcode belongs in the scan box.
                 zelf->FocusScan();
                 if (keuze != 0)
                     return;
                 // Replaces an earlier selection instead of adding to it, so no invoice is listed
                 // twice. AfrekenTik puts these ids behind the new invoice for the payment window.
                 zelf->FMeeNemen = ids;
                 zelf->ToonNotitie(zelf->FLblOpen, QStringLiteral("Openstaand meegenomen: ") + EuroTekst(som));
             });
}

// Reads the whole appointment into locals before touching the till. When it is missing, has no
// client or cannot be read, the receipt on screen is still intact.
void TFmxKassa::VanAfspraak(int afspraakId)
{
    if (!Online()) {
        KvlMelding(QStringLiteral("Afrekenen kan alleen met verbinding."));
        return;
    }
    if (!FGeladen)
        LaadKeuzes();
    int klant = 0, typeId = 0, medewerker = 0;
    QString naam, opmerking, status;
    bool ambulant = false;
    try {
        const auto lijst = TClientSession::Instance().Client().List<TAfspraak>(
            QStringLiteral("$filter=Id eq %1&$expand=BehandelingType,Klant,Medewerker").arg(afspraakId));
        // Thrown inside the try on purpose: a missing appointment and a failed request end in the
        // same message and the same early return.
        if (lijst.empty() || !lijst.front().Klant || lijst.front().Klant.Id() <= 0)
            throw EKvlFout(QStringLiteral("Afspraak niet gevonden"));
        const TAfspraak& a = lijst.front();
        WeigerOnbekendeAfspraak(a);
        klant = a.Klant.Id();
        naam = a.Klant->VolledigeNaam();
        // Kept as the status at opening; BronNogGeldig hands it to AfrekenVraag with the status at
        // check-out.
        status = kvl::EnumNaam(a.Status);
        ambulant = a.Locatie == TLocatieSoort::loAmbulant;
        typeId = a.BehandelingType ? a.BehandelingType.Id() : 0;
        medewerker = a.Medewerker ? a.Medewerker.Id() : 0;
        opmerking = QStringLiteral("Afspraak ") + a.StartTijd.toLocalTime().toString(QStringLiteral("d-M-yyyy HH:mm"));
    } catch (const std::exception& e) {
        KvlMelding(QStringLiteral("Afrekenen mislukt: ") + GebruikersTekst(e));
        return;
    }
    // The order matters: the old receipt is emptied and the client set first, and only then are
    // the appointment's own fields filled in.
    WisBon();
    ZetKlant(klant, naam);
    FAfspraakId = afspraakId;
    FAfspraakStatus = status;
    FMedewerkerId = medewerker;
    FOpmerking = opmerking;
    // Index 0 of the location picker is ambulant, index 1 is the other choice. ToonGeparkeerd uses
    // the same two positions.
    FLocatie->setCurrentIndex(ambulant ? 0 : 1);
    VulBehandelingen();
    const auto it = std::find_if(FTypes.begin(), FTypes.end(), [typeId](const TKassaType& t) { return t.Id == typeId; });
    if (it != FTypes.end()) {
        // The position in FTypes doubles as the index in the treatment picker, so the order of the
        // two must stay the same.
        FBehandeling->setCurrentIndex(int(it - FTypes.begin()));
        VoegBehandelingToe(*it);
    } else if (typeId > 0) {
        // No longer active: read on its own; the picker keeps the active ones.
        try {
            if (const auto t = TClientSession::Instance().Client().Get<TBehandelingType>(typeId)) {
                // Added to FTypes as well, because BevatZorg looks up the types of the receipt
                // lines there; without it an inactive care treatment would not be recognised as
                // care.
                FTypes.push_back(KassaTypeVan(*t));
                VoegBehandelingToe(FTypes.back());
            }
        } catch (const std::exception&) {
            // Without its type the receipt starts without a treatment line.
        }
    }
    // ControleerOpenposten only sets this label when there are open invoices, so a text from the
    // previous client has to be hidden first.
    FLblOpen->hide();
    StelVoorraadVoor();
    ControleerOpenstaand();
    FocusScan();
}

// Client 0 is set before opening, because ToonGeparkeerd takes the client from the parked receipt
// only while none is chosen. When opening fails, the till is left without a client.
void TFmxKassa::VanGeparkeerd(int bonId)
{
    if (!Online()) {
        KvlMelding(QStringLiteral("Dit kan alleen met verbinding."));
        return;
    }
    if (!FGeladen)
        LaadKeuzes();
    WisBon();
    ZetKlant(0, QString());
    OpenGeparkeerd(bonId);
    // Only a receipt that was really opened has set FParkeerId. Being set, it also keeps
    // ControleerOpenstaand from offering a parked receipt again.
    if (FParkeerId != 0) {
        StelVoorraadVoor();
        ControleerOpenstaand();
        FocusScan();
    }
}

// Fetches the receipt anew by id, since it may have been deleted after the list or the question
// was shown. On failure or absence the till keeps what it had.
void TFmxKassa::OpenGeparkeerd(int bonId)
{
    std::optional<TGeparkeerdeBon> bon;
    try {
        bon = TClientSession::Instance().Client().Get<TGeparkeerdeBon>(bonId);
    } catch (const std::exception& e) {
        KvlMelding(QStringLiteral("De bon kon niet worden opgehaald: ") + GebruikersTekst(e));
        return;
    }
    if (!bon) {
        KvlMelding(QStringLiteral("Deze bon bestaat niet meer."));
        return;
    }
    ToonGeparkeerd(*bon);
}

void TFmxKassa::ToonGeparkeerd(const TGeparkeerdeBon& bon)
{
    std::vector<TFactuurRegelInput> regels;
    std::vector<Currency> prijzen;
    RegelsUitJson(bon.RegelsJson.value_or(QString()), regels, prijzen);
    // The lines are replaced as a whole. FTeller goes up with them, so that Zelfde rejects answers
    // to questions about a line of the former receipt.
    FBon.Wis();
    ++FTeller;
    for (size_t i = 0; i < regels.size(); ++i) {
        // When fewer original prices than lines were stored, the unit price stands in: with three
        // lines and two prices, the third line gets its own Stuksprijs.
        const Currency orig = i < prijzen.size() ? prijzen[i] : regels[i].Stuksprijs;
        FBon.VoegToe(regels[i], orig);
    }
    FParkeerId = bon.Id;
    // Snapshot of the server's content at opening, against which ZelfdeBon later compares. The
    // last attempt to park is forgotten, as it belonged to the content before this.
    FParkeerInhoud = BonInhoud(bon);
    FParkeerPoging.clear();
    // A client already chosen is kept. A caller that finds another client on the receipt therefore
    // calls ZetKlant itself before coming here.
    if (FKlantId == 0)
        ZetKlant(bon.KlantId, bon.KlantNaam);
    // A receipt without an employee or a description leaves the values already in the till
    // standing.
    if (bon.MedewerkerId > 0)
        FMedewerkerId = bon.MedewerkerId;
    if (bon.Omschrijving && !bon.Omschrijving->isEmpty())
        FOpmerking = *bon.Omschrijving;
    FLocatie->setCurrentIndex(bon.Ambulant ? 0 : 1);
    VulBehandelingen();
    ToonBon(0);
    ScanMelding(QStringLiteral("Geparkeerde bon geopend") +
                    (FOpmerking.isEmpty() ? QString() : QStringLiteral(": ") + FOpmerking),
                false);
}

// Parking and checking out both want a filled receipt for a client, online.
bool TFmxKassa::BonKlaar(const QString& zonderVerbinding) const
{
    // The first check that fails gives its message and stops; only the text about the connection
    // differs per caller.
    if (FBon.Aantal() == 0) {
        KvlMelding(QStringLiteral("De bon is leeg."));
        return false;
    }
    if (FKlantId <= 0) {
        KvlMelding(QStringLiteral("Kies eerst een klant."));
        return false;
    }
    if (!Online()) {
        KvlMelding(zonderVerbinding);
        return false;
    }
    return true;
}

// Puts the receipt back when it came from a parked one that still exists, and posts a new one
// otherwise. Only after success is the till emptied; on an error the lines stay, so parking can be
// tried again.
void TFmxKassa::ParkeerTik()
{
    if (!BonKlaar(QStringLiteral("Parkeren kan alleen met verbinding.")))
        return;
    TClientSession& sessie = TClientSession::Instance();
    try {
        TXDataClient& c = sessie.Client();
        std::optional<TGeparkeerdeBon> bon;
        if (FParkeerId != 0)
            bon = c.Get<TGeparkeerdeBon>(FParkeerId);
        if (bon && !ZelfdeBon(*bon)) {
            // Parked again at another desk meanwhile: not put over.
            if (bon->KlantId != FKlantId)
                ZetKlant(bon->KlantId, bon->KlantNaam);
            ToonGeparkeerd(*bon);
            KvlMelding(QStringLiteral("Deze geparkeerde bon is intussen gewijzigd; de kassa toont nu wat er op staat. "
                                      "Er is niets geparkeerd: kijk de bon na en parkeer opnieuw."));
            return;
        }
        // A stored receipt that is gone meanwhile is parked anew.
        const bool nieuw = !bon;
        if (nieuw)
            bon.emplace();
        bon->KlantId = FKlantId;
        bon->KlantNaam = Knip(FKlantNaam, 150);
        // With an empty remark, the description that a stored receipt already had is kept.
        if (!FOpmerking.isEmpty())
            bon->Omschrijving = Knip(FOpmerking, 200);
        // The original prices are stored beside the lines, so that reopening gives each line back
        // both its current and its original price.
        bon->RegelsJson = RegelsNaarJson(FBon.Regels(), FBon.OrigPrijzen());
        bon->Ambulant = IsAmbulant();
        bon->MedewerkerId = FMedewerkerId;
        // Set again on each parking, so the lookup in ControleerOpenstaand, newest first, offers
        // the receipt that was parked last.
        bon->AangemaaktOp = Klok::Nu();
        bon->Door = sessie.VolledigeNaam();
        if (nieuw) {
            // Should the answer be lost: a parked receipt of the client above
            // their newest now, with these lines, is this one.
            const int klant = FKlantId;
            const QString regels = bon->RegelsJson.value_or(QString());
            const auto nieuwste = [klant] {
                return TClientSession::Instance().Client().List<TGeparkeerdeBon>(
                    QStringLiteral("$filter=KlantId eq %1&$orderby=Id desc&$top=1").arg(klant));
            };
            FParkeren.VoerMetVooraf(
                QString::number(klant),
                [nieuwste] {
                    const auto voor = nieuwste();
                    // 0 stands for a client without parked receipts, so that any receipt made
                    // afterwards has a higher id.
                    return voor.empty() ? 0 : voor.front().Id;
                },
                [&] {
                    c.Post(*bon);
                    return bon->Id;
                },
                [nieuwste, regels](int hoogste) -> std::optional<int> {
                    // If the newest id was 40 before the post, a receipt 41 with the same lines is
                    // taken as the one posted. Still 40, or 41 with other lines, gives no result.
                    const auto na = nieuwste();
                    if (na.empty() || na.front().Id <= hoogste || na.front().RegelsJson.value_or(QString()) != regels)
                        return std::nullopt;
                    return na.front().Id;
                });
        } else {
            // Put again, a put stores the same: nothing to look up.
            FParkeerPoging = BonInhoud(*bon);
            // geen samenvoegen: the receipt is the till's own, put whole as it stands
            c.Put(*bon); // herhaalbaar: puts the receipt as it stands
        }
    } catch (const std::exception& e) {
        // After a failed put FParkeerPoging keeps its value, so the next press accepts the
        // server's copy whether or not that put arrived.
        KvlMelding(QStringLiteral("Parkeren mislukt: ") + GebruikersTekst(e));
        return;
    }
    WisBon();
    ZetKlant(0, QString());
    KvlMelding(QStringLiteral("De bon is geparkeerd. Terugvinden via Facturen \u203A Geparkeerde bonnen, of bij het "
                              "kiezen van deze klant in de kassa."));
}

void TFmxKassa::CadeaubonTik()
{
    if (FKlantId <= 0) {
        KvlMelding(QStringLiteral("Kies eerst een klant."));
        return;
    }
    if (!Online()) {
        KvlMelding(QStringLiteral("Dit kan alleen met verbinding."));
        return;
    }
    // The client is fixed at the press of the button, so a change of client while the input is
    // open does not move the voucher to someone else.
    const int klant = FKlantId;
    QPointer<TFmxKassa> zelf(this);
    KvlInvoer(QStringLiteral("Cadeaubon verkopen"), QStringLiteral("Waarde van de bon (EUR):"), QStringLiteral("25"),
              [zelf, klant](const QString& tekst) {
                  // Checked on the text itself, before it is turned into a number, so an amount
                  // that is too large gets its own message.
                  if (const QString fout = BedragTeGroot(tekst); !fout.isEmpty()) {
                      KvlMelding(fout);
                      return;
                  }
                  // Text that cannot be read falls back to 0 and is refused by the check below,
                  // just like a zero or negative amount.
                  const double waarde = LeesBedrag(tekst, 0);
                  if (waarde <= 0) {
                      KvlMelding(QStringLiteral("Vul een bedrag in."));
                      return;
                  }
                  if (!zelf)
                      return;
                  try {
                      const QString uit = VerkoopCadeaubonEenmaal(zelf->FCadeaubon, klant, RondBedrag(waarde));
                      KvlMelding(uit + QStringLiteral("\nNoteer de code op de bon; afrekenen kan via de ") +
                                 QStringLiteral("factuur."));
                  } catch (const std::exception& e) {
                      KvlMelding(QStringLiteral("Verkoop mislukt: ") + GebruikersTekst(e));
                  }
              });
}

// True as soon as one line has a treatment type marked as care. Lines without a treatment type are
// passed over, and a type not in FTypes does not count.
bool TFmxKassa::BevatZorg() const
{
    for (const TFactuurRegelInput& r : FBon.Regels()) {
        if (r.BehandelingTypeId <= 0)
            continue;
        const auto it = std::find_if(FTypes.begin(), FTypes.end(),
                                     [&r](const TKassaType& t) { return t.Id == r.BehandelingTypeId; });
        if (it != FTypes.end() && it->Zorg)
            return true;
    }
    return false;
}

bool TFmxKassa::ZelfdeBon(const TGeparkeerdeBon& bon) const
{
    // This till's own put, its answer lost, is no other desk's change.
    const QString inhoud = BonInhoud(bon);
    // Two contents are accepted: the one read at opening and the one this till last tried to put.
    // Anything else was changed elsewhere.
    return inhoud == FParkeerInhoud || (!FParkeerPoging.isEmpty() && inhoud == FParkeerPoging);
}

// Runs just before the invoice is made. A failed read counts as not valid, because going on could
// invoice something already settled; each false leaves the server untouched.
bool TFmxKassa::BronNogGeldig()
{
    TXDataClient& c = TClientSession::Instance().Client();
    if (FParkeerId > 0) {
        // Another desk may have checked it out or changed it meanwhile.
        std::optional<TGeparkeerdeBon> bon;
        try {
            bon = c.Get<TGeparkeerdeBon>(FParkeerId);
        } catch (const std::exception& e) {
            KvlMelding(QStringLiteral("De geparkeerde bon kon niet worden nagelezen; er is niets afgerekend. ") +
                       GebruikersTekst(e));
            return false;
        }
        if (!bon) {
            // The till is emptied here, because keeping the lines would let the next press invoice
            // a receipt that is already gone.
            WisBon();
            ZetKlant(0, QString());
            KvlMelding(QStringLiteral("Deze geparkeerde bon is intussen al afgerekend of verwijderd; er is niets "
                                      "afgerekend en de kassa is leeggemaakt."));
            return false;
        }
        if (!ZelfdeBon(*bon)) {
            // The client is set first, since ToonGeparkeerd leaves a client that is already chosen
            // alone.
            if (bon->KlantId != FKlantId)
                ZetKlant(bon->KlantId, bon->KlantNaam);
            ToonGeparkeerd(*bon);
            KvlMelding(QStringLiteral("Deze geparkeerde bon is intussen gewijzigd; de kassa toont nu wat er op staat. "
                                      "Er is niets afgerekend: kijk de bon na en reken opnieuw af."));
            return false;
        }
    }
    if (FAfspraakId > 0) {
        // Stays without a value when the appointment is no longer found, which AfrekenVraag
        // receives as distinct from any status.
        std::optional<QString> status;
        try {
            if (const auto nu = TAgendaData::AfspraakNu(FAfspraakId))
                status = nu->Status;
        } catch (const std::exception& e) {
            KvlMelding(QStringLiteral("De afspraak kon niet worden nagelezen; er is niets afgerekend. ") +
                       GebruikersTekst(e));
            return false;
        }
        if (const QString vraag = AfrekenVraag(status, FAfspraakStatus, FKlantNaam); !vraag.isEmpty()) {
            const QPointer<TFmxKassa> zelf(this);
            // Starts as no, so closing the question without agreeing stops the check-out. The flag
            // is read straight after the call, so KvlVraag has to return only once the question is
            // closed.
            bool ja = false;
            KvlVraag(vraag, [&ja] { ja = true; });
            if (!zelf || !ja)
                return false;
            // Asked once: the next press goes on from what was answered.
            FAfspraakStatus = status.value_or(QString());
        }
    }
    return true;
}

// Up to and including the making of the invoice, any failure stops with the receipt intact. After
// that nothing turns back: later failures are only reported, and the till is emptied before
// payment starts.
void TFmxKassa::AfrekenTik()
{
    if (!BonKlaar(QStringLiteral("Afrekenen kan alleen met verbinding.")))
        return;
    if (!BronNogGeldig())
        return;
    const QDate datum = FactuurDatum();
    TClientSession& sessie = TClientSession::Instance();
    // Without an employee from an appointment or a parked receipt, the invoice goes to the one
    // logged in.
    if (FMedewerkerId == 0)
        FMedewerkerId = sessie.MedewerkerId();
    int factuurId = 0;
    try {
        // Should the answer be lost, the invoice this press made is the
        // client's first one above their newest now.
        const int klant = FKlantId;
        // Taken before the call, because the lookup after a lost answer recognises the invoice by
        // client, a higher id and this total.
        const Currency totaal = FBon.Totaal();
        factuurId = FAfrekenen.VoerMetVooraf(
            QString::number(klant), [klant] { return TFactuurData::LaatsteFactuurId(klant); },
            [&] {
                return sessie.Facturen().MaakFactuur3(klant, FBon.Regels(), FOpmerking,
                                                      datum.isNull() ? QDateTime() : datum.startOfDay(),
                                                      FMedewerkerId, GekozenVoorraadLocatie());
            },
            [klant, totaal](int voor) -> std::optional<int> {
                const auto f = TFactuurData::FactuurNa(klant, voor, totaal);
                return f ? std::optional<int>(f->Id) : std::nullopt;
            });
    } catch (const std::exception& e) {
        KvlMelding(QStringLiteral("Factuur maken mislukt: ") + GebruikersTekst(e));
        return;
    }
    // The invoice exists from here on: the check-out goes on, with the id
    // for a number that cannot be read.
    QString nummer;
    try {
        if (const auto f = sessie.Client().Get<TFactuur>(factuurId))
            nummer = f->Nummer;
    } catch (const std::exception&) {
        nummer.clear();
    }
    if (nummer.isEmpty())
        nummer = QString::number(factuurId);

    if (FParkeerId > 0) {
        // Left stored, it would be invoiced again: say so.
        try {
            TXDataClient& c = sessie.Client();
            if (const auto bon = c.Get<TGeparkeerdeBon>(FParkeerId))
                c.Delete(*bon); // herhaalbaar: read first: a receipt gone is not deleted again
        } catch (const std::exception& e) {
            KvlMelding(QStringLiteral("Afgerekend, maar de geparkeerde bon kon niet worden verwijderd: ") + GebruikersTekst(e));
        }
    }
    if (FAfspraakId > 0) {
        try {
            TAgendaData::ZetVoltooid(FAfspraakId);
        } catch (const std::exception& e) {
            KvlMelding(QStringLiteral("Afgerekend, maar de afspraak kon niet op voltooid gezet worden: ") + GebruikersTekst(e));
        }
    }
    // Everything the payment needs is copied to locals now, because the till is emptied before the
    // payment window opens. BevatZorg in particular still needs the receipt lines.
    const int keuze = FBetaalwijze->currentIndex();
    std::vector<int> ids{factuurId};
    ids.insert(ids.end(), FMeeNemen.begin(), FMeeNemen.end());
    const bool zorg = BevatZorg();
    const int klant = FKlantId;
    // The payment and the sheet after it hang on the form, not on the checkout, so they can go on
    // when the checkout itself is gone.
    QPointer<QWidget> vorm(Vorm());
    // The after-checkout sheet, whatever was paid.
    const auto na = [vorm, factuurId, nummer, klant, zorg](bool) {
        if (vorm)
            FmxNaAfrekenen(vorm, factuurId, nummer, klant, zorg);
    };

    WisBon();
    ZetKlant(0, QString());
    FBetaalwijze->setCurrentIndex(0);
    if (OnAfgerekend)
        OnAfgerekend();
    // OnAfgerekend runs code outside the checkout, so the form is checked again before a window is
    // opened on it.
    if (!vorm)
        return;
    // The picker's index is not the payment code: index 1 passes 1, index 3 passes 2, and any
    // other index except 2 passes 0. Index 2 first asks about a payment request.
    switch (keuze) {
    case 1: FmxBetalen(vorm, ids, 1, na); break;
    case 2:
        KvlKeuze(vorm,
                 QStringLiteral("Factuur ") + nummer + QStringLiteral(" staat op rekening. De ") +
                     QStringLiteral("klant een betaalverzoek mailen (online betalen via iDEAL)?"),
                 {QStringLiteral("Betaalverzoek mailen"), QStringLiteral("Niet mailen")},
                 [vorm, factuurId, na](int i) {
                     if (!vorm)
                         return;
                     // Only the new invoice goes into the payment request, not the ones taken
                     // along. Declining still calls na, so the after-checkout sheet appears either
                     // way.
                     if (i == 0)
                         FmxBetalen(vorm, {factuurId}, 3, na);
                     else
                         na(false);
                 });
        break;
    case 3: FmxBetalen(vorm, ids, 2, na); break;
    default: FmxBetalen(vorm, ids, 0, na); break;
    }
}
