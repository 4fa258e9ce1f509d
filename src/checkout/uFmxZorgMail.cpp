/*
 * Reads, answers and sends ZorgMail messages, links them to clients and starts the processing of
 * treatment plans found in them. Laad fetches the status and the messages of the chosen folder
 * into FLijst, and VulGrid shows from it what matches the search term. The detail pane holds
 * either an opened message or the compose form: FDetailId is above 0 for the first and 0 for the
 * second, which late callbacks use to see whether their message is still shown. Server errors are
 * caught where the call is made and shown as a message.
 */
#include "uFmxZorgMail.h"

#include "uClientSession.h"
#include "uDatum.h"
#include "uFmxBehandelplan.h"
#include "uFout.h"
#include "uGebruikersTekst.h"
#include "uKvlGrid.h"
#include "uKvlKiesKlant.h"
#include "uKvlPdf.h"
#include "uKvlThema.h"
#include "uKvlVenster.h"
#include "uRechten.h"
#include "uServiceInterfacesKlant.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <algorithm>

namespace {
const QString VoorbeeldAdres = QStringLiteral("praktijk@zorgmail.nl");

// Returns an empty string for a date that does not count as real, so the grid and the detail pane
// show a blank instead of a nonsense moment.
QString Moment(const QDateTime& d)
{
    if (!kvl::IsEchteDatum(d))
        return {};
    return d.toString(QStringLiteral("dd-MM-yyyy HH:mm"));
}
} // namespace

// Prevents a growing row of prefixes in a long exchange. "RE: uitslag" and " re: uitslag" come
// back unchanged, "Fwd: uitslag" becomes "Re: Fwd: uitslag", and an empty subject gives just the
// prefix.
QString ZmAntwoordOnderwerp(const QString& onderwerp)
{
    if (onderwerp.trimmed().startsWith(QStringLiteral("re:"), Qt::CaseInsensitive))
        return onderwerp;
    return QStringLiteral("Re: ") + onderwerp;
}

QString ZmAntwoordTekst(const QString& van, const QDateTime& datum, const QString& tekst)
{
    // A message without a date is quoted without one.
    const QString moment = Moment(datum);
    // The two line breaks in front leave room above the quote for the answer.
    QString uit = QStringLiteral("\r\n\r\n----- ") + van +
                  (moment.isEmpty() ? QStringLiteral(" schreef") : QStringLiteral(" schreef op ") + moment) +
                  QStringLiteral(":\r\n");
    QString t = tekst;
    // With the carriage returns gone, CRLF and LF texts split the same way: "a\r\nb" becomes "> a"
    // and "> b", each ended by CRLF. An empty text still gives one line with "> ".
    t.remove(u'\r');
    for (const QString& regel : t.split(u'\n'))
        uit += QStringLiteral("> ") + regel + QStringLiteral("\r\n");
    return uit;
}

// The first matching case wins. An unread incoming message with a proposed plan shows Nieuw, after
// opening Behandelplan, and once the plan is processed Plan verwerkt; an error hides all of these.
// Without such a state the server's own status is shown.
QString ZmStatusTekst(const TZmBericht& b)
{
    if (!b.Fout.isEmpty())
        return QStringLiteral("Fout: ") + b.Fout;
    if (b.Inkomend && !b.Gelezen)
        return QStringLiteral("Nieuw");
    if (b.PlanStatus == u"voorstel")
        return QStringLiteral("Behandelplan");
    if (b.PlanStatus != u"verwerkt")
        return b.Status;
    return QStringLiteral("Plan verwerkt");
}

TFmxZorgMail::TFmxZorgMail(QObject* eigenaar, QWidget* vorm, QWidget* ouder)
    : TFmxScherm(eigenaar, vorm, ouder), FForm(vorm)
{
    FLD = new TKvlLijstDetail(ouder);
    FLD->ZetAlleenLijst(true);
    BouwDesktop();
    FLD->LeegDetail(QStringLiteral("Kies een bericht."));
}

TFmxZorgMail::~TFmxZorgMail() = default;

bool TFmxZorgMail::Terug()
{
    return FLD->Terug();
}

void TFmxZorgMail::BouwDesktop()
{
    auto* balk = new TKvlFilterBalk(FLD->LijstBoven());
    // The bar grows when its controls go onto a second line.
    TKvlDock::Van(FLD->FLijstVlak)->ZetAutoHoogte(FLD->LijstBoven(), true);
    // The order of these two items matters: MapWijzig takes index 0 as the inbox, and VerstuurTik
    // sets index 1 to show the sent messages.
    FMapKeuze = balk->Keuze(QStringLiteral("Map"), {QStringLiteral("Ontvangen"), QStringLiteral("Verstuurd")}, 120,
                            [this] {
                                // FStil is set while VerstuurTik switches the folder itself, so
                                // that the change does not load the list a second time.
                                if (!FStil)
                                    MapWijzig();
                            });
    FZoek = balk->Zoek(QStringLiteral("Zoeken"), QStringLiteral("Afzender, onderwerp of klant"), 220);
    // Filters the messages already in FLijst, so typing causes no server calls.
    connect(FZoek, &QLineEdit::textChanged, this, [this] { VulGrid(); });
    balk->Knop(QStringLiteral("Nieuw bericht"), 115, [this] { NieuwTik(); });
    balk->Knop(QStringLiteral("Openen"), 80, [this] {
        if (FGrid->GekozenId() > 0)
            OpenBericht(FGrid->GekozenId());
    });
    balk->Knop(QStringLiteral("Nu ophalen"), 100, [this] { OphalenTik(); });
    // The right is looked at once, while the screen is built; without it the settings button does
    // not exist.
    if (TClientSession::Instance().Mag(TRecht::rInstellingen))
        balk->Knop(QStringLiteral("Instellingen..."), 110, [this] { InstellingenTik(); });

    // The pane's own list makes way for a grid with columns in the same area.
    FLD->Lijst()->hide();
    FGrid = new TKvlGrid(FLD->FLijstVlak, QStringLiteral("zorgmail"));
    KvlDock(FGrid, KvlUitlijn::Vullen);
    FGrid->Kolom(QStringLiteral("Datum"), 130, TKvlKolSoort::ksDatum);
    FGrid->Kolom(QStringLiteral("Van / aan"), 200, TKvlKolSoort::ksTekst);
    FGrid->Kolom(QStringLiteral("Onderwerp"), 320, TKvlKolSoort::ksTekst);
    FGrid->Kolom(QStringLiteral("Klant"), 170, TKvlKolSoort::ksTekst);
    FGrid->Kolom(QStringLiteral("Bijl."), 45, TKvlKolSoort::ksGetal);
    FGrid->Kolom(QStringLiteral("Status"), 110, TKvlKolSoort::ksTekst);
    FGrid->ZetStrekKolom(2);
    FGrid->OnOpen = [this](int id) { OpenBericht(id); };
    // Runs for each cell and finds the message by row id. Unread incoming messages are bold over
    // the whole row; an error colours only column 5, which is Status when counting from 0.
    FGrid->OnOpmaak = [this](int id, int kolom, TKvlCelOpmaak& o) {
        for (const TZmBericht& b : FLijst)
            if (b.Id == id) {
                if (b.Inkomend && !b.Gelezen)
                    o.Vet = true;
                if (kolom == 5 && !b.Fout.isEmpty()) {
                    o.Achtergrond = 0xFFFFD5D5;
                    o.Tekstkleur = 0xFF800000;
                }
                return;
            }
    };
}

// Fetches the status first and the messages only when the mailbox has been set up. Offline the
// list is emptied and the grid explains why.
void TFmxZorgMail::Laad()
{
    FLijst.clear();
    if (!Online()) {
        FGrid->LeegMetInfo(QStringLiteral(
            "ZorgMail werkt alleen met verbinding. Zodra er weer verbinding is, kunt u hier verder."));
        return;
    }
    try {
        FStatus = TZorgMailData::Status();
        if (FStatus.Ingesteld)
            FLijst = TZorgMailData::Berichten(FInkomend, QString());
    } catch (const std::exception& e) {
        // When the status call itself fails, FStatus keeps its earlier value and VulGrid words its
        // info line by that.
        FLijst.clear();
        KvlMelding(GebruikersTekst(e));
    }
    VulGrid();
}

// Rebuilds the grid from FLijst without a server call, which is why the search box and KoppelTik
// can call it freely. Messages that do not match are left out of the grid but stay in FLijst.
void TFmxZorgMail::VulGrid()
{
    FGrid->Leeg();
    const QString term = FZoek->text().trimmed().toLower();
    int n = 0;
    if (FStatus.Ingesteld)
        for (const TZmBericht& b : FLijst) {
            // The column shows the other party: the sender of a received message, the addressee of
            // a sent one. Searching looks at this same value.
            const QString partij = b.Inkomend ? b.Van : b.Aan;
            // Both sides are in lower case, and a hit in party, subject or client name is enough:
            // "jans" finds a message linked to client Jansen. An empty term lets everything
            // through.
            if (!term.isEmpty() && !partij.toLower().contains(term) && !b.Onderwerp.toLower().contains(term) &&
                !b.KlantNaam.toLower().contains(term))
                continue;
            ++n;
            FGrid->Rij(b.Id, {Moment(b.Datum), partij,
                              b.Onderwerp.isEmpty() ? QStringLiteral("(geen onderwerp)") : b.Onderwerp, b.KlantNaam,
                              b.AantalBijlagen == 0 ? QString() : QString::number(b.AantalBijlagen), ZmStatusTekst(b)});
        }
    FGrid->Klaar();
    // Not being set up goes before the other texts, because then no rows were added and "Geen
    // berichten" would mislead. The count n is that of the rows shown, not of all messages loaded.
    if (!FStatus.Ingesteld)
        FGrid->ZetInfo(QStringLiteral("ZorgMail is nog niet ingesteld. ") + FStatus.Melding +
                       QStringLiteral(" Stel het klantnummer en de sleutel in via Zorg > ZorgMail > Instellingen."));
    else if (n > 0) {
        QString s = QStringLiteral("%1 bericht(en). Dubbelklik (of Enter) om een bericht te openen.").arg(n);
        if (!FStatus.LaatsteOphaal.isEmpty())
            s += QStringLiteral("  Laatst opgehaald: ") + FStatus.LaatsteOphaal +
                 QStringLiteral(" (dat gaat elke 10 minuten vanzelf).");
        FGrid->ZetInfo(s);
    } else
        FGrid->ZetInfo(QStringLiteral("Geen berichten."));
}

void TFmxZorgMail::MapWijzig()
{
    FInkomend = FMapKeuze->currentIndex() == 0;
    Laad();
}

// Fetches the full message, plus its attachments if it has any, into local variables. FDetail,
// FBijlagen and FDetailId are replaced only when both calls succeeded, so a failure leaves the
// message shown before intact.
void TFmxZorgMail::OpenBericht(int id)
{
    TZmBericht b;
    std::vector<TZmBijlage> bijlagen;
    try {
        b = TZorgMailData::Bericht(id);
        if (b.AantalBijlagen > 0)
            bijlagen = TZorgMailData::Bijlagen(id);
    } catch (const std::exception& e) {
        KvlMelding(GebruikersTekst(e));
        return;
    }
    FDetail = b;
    FBijlagen = std::move(bijlagen);
    FDetailId = b.Id;
    // Marks the message as read in the loaded list too, without fetching the folder again.
    for (TZmBericht& l : FLijst)
        if (l.Id == id)
            l.Gelezen = true;
    // OnOpmaak reads the flag while drawing, so a repaint is enough to take the bold away.
    FGrid->Grid()->viewport()->update();
    ToonDetail();
    FLD->ToonDetail();
}

// Builds the pane anew from FDetail and FBijlagen, without a server call; KoppelTik uses this to
// show a changed client.
void TFmxZorgMail::ToonDetail()
{
    // The client row belongs to the compose form that this pane replaces. With null here, a client
    // chosen late goes through ZetNieuwKlant without touching that row.
    FKlantRij = nullptr;
    const TKvlThema t = Thema();
    TKvlScroll* p = FLD->NieuwDetail();
    KvlRuimte(p, 16);
    KvlTekst(p, FDetail.Onderwerp.isEmpty() ? QStringLiteral("(geen onderwerp)") : FDetail.Onderwerp, t.TitelGrootte,
             t.Tekst, true);
    auto* g = new TKvlGroep(p, QStringLiteral("Bericht"));
    g->Rij(0, QStringLiteral("Van"), QString(), FDetail.Van);
    g->Rij(0, QStringLiteral("Aan"), QString(), FDetail.Aan);
    g->Rij(0, QStringLiteral("Datum"), QString(), Moment(FDetail.Datum));
    g->Rij(0, QStringLiteral("Klant"), QStringLiteral("Tik om te koppelen"),
           FDetail.KlantNaam.isEmpty() ? QStringLiteral("geen") : FDetail.KlantNaam, [this](int) { KoppelTik(); });
    // An error takes the place of the status. A plain status is shown only for sent messages.
    if (!FDetail.Fout.isEmpty())
        g->Rij(0, QStringLiteral("Fout"), FDetail.Fout, QString())->ZetLabel(QStringLiteral("Fout"), t.Fout);
    else if (!FDetail.Inkomend && !FDetail.Status.isEmpty())
        g->Rij(0, QStringLiteral("Status"), QString(), FDetail.Status);
    g->Klaar();
    KvlRuimte(p, 12);
    KvlTekst(p, FDetail.Tekst.trimmed().isEmpty() ? QStringLiteral("(geen tekst)") : FDetail.Tekst,
             t.TekstGrootte - 1, t.Tekst, false)
        ->setWordWrap(true);
    if (!FBijlagen.empty()) {
        auto* b = new TKvlGroep(p, QStringLiteral("Bijlagen"));
        // The row number is the index in FBijlagen that BijlageTik gets back, so the order of the
        // rows has to follow the vector.
        for (size_t i = 0; i < FBijlagen.size(); ++i)
            b->Rij(int(i), FBijlagen[i].Naam, GrootteTekst(FBijlagen[i].Grootte), QString(),
                   [this](int index) { BijlageTik(index); });
        b->Klaar();
    }
    KvlRuimte(p, 8);
    const QString ps = FDetail.PlanStatus;
    // Sent messages get neither answer nor plan buttons. For received ones, "voorstel" offers
    // processing the plan, "verwerkt" looking at it again, and other values processing the message
    // as a plan after all; answering is possible in all three cases.
    if (FDetail.Inkomend) {
        if (ps == u"voorstel") {
            KvlKnop(p, QStringLiteral("Behandelplan verwerken"), 0, [this] { BehandelplanTik(); });
            KvlKnop(p, QStringLiteral("Beantwoorden"), 1, [this] { Beantwoord(); });
        } else {
            KvlKnop(p, QStringLiteral("Beantwoorden"), 0, [this] { Beantwoord(); });
        }
        if (ps != u"voorstel" && ps != u"verwerkt")
            KvlKnop(p, QStringLiteral("Als behandelplan verwerken"), 1, [this] { BehandelplanTik(); });
        if (ps == u"verwerkt")
            KvlKnop(p, QStringLiteral("Behandelplan opnieuw bekijken"), 1, [this] { BehandelplanTik(); });
    }
    KvlKnop(p, FDetail.KlantId < 1 ? QStringLiteral("Aan klant koppelen") : QStringLiteral("Andere klant koppelen"), 1,
            [this] { KoppelTik(); });
    KvlRuimte(p, 32);
}

namespace {

// Used before and after filing an attachment, so that both lists come from the same call and can
// be compared by id.
std::vector<TKlantDocumentInfo> DossierDocumenten(int klantId)
{
    return TClientSession::Instance().Service<IKlantDossierService>().Documenten(klantId);
}

} // namespace

// Offers to view an attachment or to file it in the dossier of the linked client. The second
// option exists only when a client is linked, so choice 1 cannot occur without one.
void TFmxZorgMail::BijlageTik(int index)
{
    if (index < 0 || index >= int(FBijlagen.size()))
        return;
    // A copy, because FBijlagen is replaced when another message is opened while the choice is
    // still pending.
    const TZmBijlage a = FBijlagen[size_t(index)];
    QStringList opties{QStringLiteral("Bekijken")};
    if (FDetail.KlantId > 0)
        opties << QStringLiteral("In het dossier van ") + FDetail.KlantNaam;
    QPointer<TFmxZorgMail> zelf(this);
    KvlKeuze(FForm, a.Naam, opties, [zelf, a](int keuze) {
        if (!zelf)
            return;
        // Tested here and not at the click, since the connection can drop while the choice is
        // open.
        if (!zelf->Online()) {
            KvlMelding(QStringLiteral("Dit kan alleen met verbinding."));
            return;
        }
        if (keuze == 0) {
            try {
                ToonBestandBytes(zelf->FForm, TZorgMailData::BijlageInhoud(a.Id), a.Naam, a.Naam);
            } catch (const std::exception& e) {
                KvlMelding(GebruikersTekst(e));
            }
        } else if (keuze == 1) {
            // Id and name are fixed before the description is asked for, so filing and the final
            // message concern the same client.
            const int klantId = zelf->FDetail.KlantId;
            const QString naam = zelf->FDetail.KlantNaam;
            KvlInvoer(QStringLiteral("In het dossier"), QStringLiteral("Omschrijving"),
                      QFileInfo(a.Naam).completeBaseName(), [zelf, a, klantId, naam](const QString& tekst) {
                          if (!zelf)
                              return;
                          try {
                              // What a filing whose answer was lost made: a
                              // document of the attachment's name that the
                              // client's dossier did not hold before.
                              zelf->FNaarDossier.VoerMetVooraf(
                                  QStringLiteral("%1/%2").arg(a.Id).arg(klantId),
                                  [klantId] {
                                      // Remembers which documents the dossier held before filing.
                                      // Without this, an older document with the same name could
                                      // pass for the new one.
                                      std::vector<int> ids;
                                      for (const TKlantDocumentInfo& d : DossierDocumenten(klantId))
                                          ids.push_back(d.Id);
                                      return ids;
                                  },
                                  [&] { return TZorgMailData::BijlageNaarDossier(a.Id, klantId, tekst); },
                                  [klantId, bestand = a.Naam, tekst](const std::vector<int>& voor) -> std::optional<int> {
                                      // Finds a filing whose answer was lost. With documents 7 and
                                      // 9 before and 7, 9 and 11 now, number 11 counts if its file
                                      // name matches and, when a description was given, that
                                      // matches too.
                                      for (const TKlantDocumentInfo& d : DossierDocumenten(klantId))
                                          if (d.Bestandsnaam == bestand && (tekst.isEmpty() || d.Omschrijving == tekst) &&
                                              std::find(voor.begin(), voor.end(), d.Id) == voor.end())
                                              return d.Id;
                                      return std::nullopt;
                                  });
                              KvlMelding(QStringLiteral("De bijlage staat nu bij de documenten van ") + naam +
                                         QStringLiteral("."));
                          } catch (const std::exception& e) {
                              KvlMelding(GebruikersTekst(e));
                          }
                      });
        }
    });
}

// Links the opened message to a client on the server and then brings the local copies in line,
// without reloading the folder.
void TFmxZorgMail::KoppelTik()
{
    if (FDetailId <= 0)
        return;
    if (!Online()) {
        KvlMelding(QStringLiteral("Dit kan alleen met verbinding."));
        return;
    }
    QPointer<TFmxZorgMail> zelf(this);
    // Copied because another message can be opened before the client is chosen; the link has to go
    // to the message it was started from.
    const int berichtId = FDetailId;
    KvlKiesKlant(FForm, true, [zelf, berichtId](int id, const QString& naam) {
        if (!zelf)
            return;
        try {
            TZorgMailData::KoppelKlant(berichtId, id);
        } catch (const std::exception& e) {
            KvlMelding(GebruikersTekst(e));
            return;
        }
        // FDetail can still hold this message while the compose form is open. Its data is
        // therefore updated here by its own id, but the pane is redrawn further down only if
        // FDetailId says the message is on screen.
        if (zelf->FDetail.Id == berichtId) {
            zelf->FDetail.KlantId = id;
            zelf->FDetail.KlantNaam = naam;
        }
        for (TZmBericht& b : zelf->FLijst)
            if (b.Id == berichtId) {
                b.KlantId = id;
                b.KlantNaam = naam;
            }
        // Refilled so the client column shows the new name, and the search term is applied to that
        // name as well.
        zelf->VulGrid();
        if (zelf->FDetailId == berichtId)
            zelf->ToonDetail();
    });
}

void TFmxZorgMail::BehandelplanTik()
{
    if (FDetailId <= 0 || !Online()) {
        KvlMelding(QStringLiteral("Een behandelplan verwerken kan alleen met verbinding."));
        return;
    }
    const QString ps = FDetail.PlanStatus;
    // True when there is no plan result yet or the earlier one was "fout" or "geen". For
    // "voorstel" and "verwerkt" it is false, so those go to the plan window with the existing
    // result.
    const bool opnieuw = ps.isEmpty() || ps == u"fout" || ps == u"geen";
    QPointer<TFmxZorgMail> zelf(this);
    // The callback reloads the folder, which brings the changed plan status into the grid.
    KvlBehandelplan(FForm, FDetailId, opnieuw, [zelf] {
        if (zelf)
            zelf->Laad();
    });
}

// Fills the compose form from the opened message: sender as addressee, quoted text, and the same
// client, so the answer is kept with that client unless the user changes it.
void TFmxZorgMail::Beantwoord()
{
    Opstellen(FDetail.Van, ZmAntwoordOnderwerp(FDetail.Onderwerp),
              ZmAntwoordTekst(FDetail.Van, FDetail.Datum, FDetail.Tekst), FDetail.KlantId, FDetail.KlantNaam);
}

void TFmxZorgMail::NieuwTik()
{
    if (!Online()) {
        KvlMelding(QStringLiteral("Dit kan alleen met verbinding."));
        return;
    }
    // Relies on the status from the last Laad; no new request is made for it.
    if (!FStatus.Ingesteld) {
        KvlMelding(QStringLiteral("ZorgMail is nog niet ingesteld. Doe dat eerst op de desktop."));
        return;
    }
    Opstellen(QString(), QString(), QString(), 0, QString());
}

// Builds the compose form in the detail pane, for a new message as well as an answer. The field
// pointers set here are read by VerstuurTik and AdresboekTik and are reset to null once the form
// is dropped.
void TFmxZorgMail::Opstellen(const QString& aan, const QString& onderwerp, const QString& tekst, int klantId,
                             const QString& klantNaam)
{
    const TKvlThema t = Thema();
    // No message is open from here on: KoppelTik does nothing, and a link finished late does not
    // draw its message over the form.
    FDetailId = 0;
    TKvlScroll* p = FLD->NieuwDetail();
    KvlRuimte(p, 16);
    KvlTekst(p, QStringLiteral("Nieuw bericht"), t.TitelGrootte, t.Tekst, true);
    FAan = KvlVeld(p, QStringLiteral("Aan (ZorgMail-adres)"), VoorbeeldAdres);
    FAan->setText(aan);
    FAan->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    KvlKnop(p, QStringLiteral("Zoek in het adresboek"), 1, [this] { AdresboekTik(); });
    FOnderwerp = KvlVeld(p, QStringLiteral("Onderwerp"), QString());
    FOnderwerp->setText(onderwerp);
    auto* g = new TKvlGroep(p, QString());
    FKlantRij = g->Rij(0, QStringLiteral("Klant"), QStringLiteral("Bericht bij deze klant bewaren"),
                       QStringLiteral("geen"), [this](int) {
                           QPointer<TFmxZorgMail> zelf(this);
                           KvlKiesKlant(FForm, true, [zelf](int id, const QString& naam) {
                               if (zelf)
                                   zelf->ZetNieuwKlant(id, naam);
                           });
                       });
    g->Klaar();
    // Has to follow the creation of FKlantRij, otherwise the id would be stored while the row kept
    // showing "geen". It also overwrites a client left from an earlier message.
    ZetNieuwKlant(klantId, klantNaam);
    FTekst = KvlMemoVeld(p, QStringLiteral("Tekst"), 240);
    FTekst->setPlainText(tekst);
    KvlRuimte(p, 8);
    KvlKnop(p, QStringLiteral("Versturen"), 0, [this] { VerstuurTik(); });
    KvlKnop(p, QStringLiteral("Annuleren"), 1, [this] { AnnuleerTik(); });
    KvlTekst(p, QStringLiteral("Bijlagen meesturen kan op de desktop."), t.KleinGrootte, t.TekstZacht, false);
    KvlRuimte(p, 32);
    FLD->ToonDetail();
}

// Keeps the client for the message being written and shows it if the form's row exists. An id of 0
// or lower means no client, whatever the name says.
void TFmxZorgMail::ZetNieuwKlant(int id, const QString& naam)
{
    FNieuwKlantId = id;
    FNieuwKlantNaam = naam;
    if (FKlantRij)
        FKlantRij->ZetWaarde(id <= 0 ? QStringLiteral("geen") : naam);
}

// Asks for a search term, looks it up in the address book and puts the chosen address in the
// addressee field. A blank term ends it without a request.
void TFmxZorgMail::AdresboekTik()
{
    QPointer<TFmxZorgMail> zelf(this);
    KvlInvoer(QStringLiteral("ZorgMail-adresboek"), QStringLiteral("Zoek op naam, organisatie of plaats"), QString(),
              [zelf](const QString& zoek) {
                  if (!zelf || zoek.trimmed().isEmpty())
                      return;
                  std::vector<TZmAdres> lijst;
                  try {
                      lijst = TZorgMailData::Adresboek(zoek);
                  } catch (const std::exception& e) {
                      KvlMelding(GebruikersTekst(e));
                      return;
                  }
                  if (lijst.empty()) {
                      KvlMelding(QStringLiteral("Niets gevonden in het adresboek."));
                      return;
                  }
                  // Keeps the choice list short; a longer result is cut off at 12 without notice,
                  // so a more precise term is needed to reach the rest.
                  if (lijst.size() > 12)
                      lijst.resize(12);
                  QStringList opties;
                  for (const TZmAdres& a : lijst) {
                      // Gives "Naam - Organisatie, Plaats" and leaves out the parts that are
                      // empty, so a record with only a name and a place reads "Naam, Plaats".
                      QString s = a.Naam;
                      if (!a.Organisatie.isEmpty())
                          s += QStringLiteral(" - ") + a.Organisatie;
                      if (!a.Plaats.isEmpty())
                          s += QStringLiteral(", ") + a.Plaats;
                      opties << s;
                  }
                  // The shortened list travels along in the callback, so that index i points to
                  // the same record as option i.
                  KvlKeuze(zelf->FForm, QStringLiteral("Aan wie?"), opties, [zelf, lijst](int i) {
                      // FAan is null after sending or cancelling, and then there is no field left
                      // to fill.
                      if (zelf && zelf->FAan && i >= 0 && i < int(lijst.size()))
                          zelf->FAan->setText(lijst[size_t(i)].Adres);
                  });
              });
}

// Checks the fields and the connection, asks for confirmation and then sends. The field contents
// are copied first, so the message sent is the one that was on screen when the button was clicked.
void TFmxZorgMail::VerstuurTik()
{
    const QString aan = FAan->text().trimmed();
    const QString onderwerp = FOnderwerp->text().trimmed();
    const QString tekst = FTekst->toPlainText();
    const int klantId = FNieuwKlantId;
    if (!aan.contains(u'@')) {
        KvlMelding(QStringLiteral("Vul het ZorgMail-adres van de ontvanger in, of kies uit het adresboek."));
        return;
    }
    if (onderwerp.isEmpty()) {
        KvlMelding(QStringLiteral("Vul een onderwerp in."));
        return;
    }
    if (!Online()) {
        KvlMelding(QStringLiteral("Versturen kan alleen met verbinding."));
        return;
    }
    QPointer<TFmxZorgMail> zelf(this);
    // Addressee and subject identify the message for the uncertainty check. The text is not part
    // of it, so a retry with only the text changed still brings up the warning.
    const QString sleutel = aan + u'/' + onderwerp;
    // True when an earlier attempt with this key ended without a server answer; the question then
    // says that the message may have gone out already.
    const bool misschien = FVerstuur.Onzeker(sleutel);
    const QString vraag = misschien ? QStringLiteral("Dit bericht aan ") + aan +
                                          QStringLiteral(" is misschien al verstuurd: het antwoord van de server kwam "
                                                         "niet aan. Kijk bij Verstuurd. Toch nog een keer versturen?")
                                    : QStringLiteral("Bericht via ZorgMail versturen aan ") + aan + u'?';
    KvlVraag(vraag, [zelf, aan, onderwerp, tekst, klantId, sleutel, misschien] {
        if (!zelf)
            return;
        // The user has agreed to send again, so the uncertain earlier attempt is dropped before
        // the new one starts.
        if (misschien)
            zelf->FVerstuur.Vergeet(sleutel);
        QString antwoord;
        try {
            // As with mailing a collective invoice, no read-back is given, so a lost answer leaves
            // the outcome open until the user decides.
            antwoord = zelf->FVerstuur.Voer(
                sleutel, [&] { return TZorgMailData::Verstuur(aan, onderwerp, tekst, klantId); }, nullptr);
        } catch (const std::exception& e) {
            KvlMelding(GebruikersTekst(e));
            // The form stays as it was, so the user can try again without typing the message anew.
            return;
        }
        KvlMelding(antwoord);
        if (!zelf)
            return;
        // These widgets belong to the form that LeegDetail replaces, so the pointers are cleared
        // first.
        zelf->FKlantRij = nullptr;
        zelf->FAan = nullptr;
        zelf->FOnderwerp = nullptr;
        zelf->FTekst = nullptr;
        zelf->FLD->LeegDetail(QStringLiteral("Kies een bericht."));
        // Switches to the sent messages. FInkomend is set by hand because FStil holds back
        // MapWijzig, which would otherwise set it and load the list; the single Laad below does
        // that work.
        zelf->FInkomend = false;
        zelf->FStil = true;
        zelf->FMapKeuze->setCurrentIndex(1);
        zelf->FStil = false;
        zelf->Laad();
    });
}

// Drops the form and the client chosen for it; the text typed so far is not kept.
void TFmxZorgMail::AnnuleerTik()
{
    FKlantRij = nullptr;
    FAan = nullptr;
    FOnderwerp = nullptr;
    FTekst = nullptr;
    FNieuwKlantId = 0;
    FNieuwKlantNaam.clear();
    FLD->LeegDetail(QStringLiteral("Kies een bericht."));
}

void TFmxZorgMail::OphalenTik()
{
    if (!Online()) {
        KvlMelding(QStringLiteral("Dit kan alleen met verbinding."));
        return;
    }
    try {
        KvlMelding(TZorgMailData::Ophalen());
    } catch (const std::exception& e) {
        KvlMelding(GebruikersTekst(e));
    }
    // Runs after a failed fetch too, so the grid shows what the server holds at that moment.
    Laad();
}

// Opens the settings dialog with a freshly fetched status, so that it does not start from values
// that were loaded longer ago. Without that status the dialog is not shown.
void TFmxZorgMail::InstellingenTik()
{
    if (!Online()) {
        KvlMelding(QStringLiteral("Dit kan alleen met verbinding."));
        return;
    }
    TZmStatus st;
    try {
        st = TZorgMailData::Status();
    } catch (const std::exception& e) {
        KvlMelding(GebruikersTekst(e));
        return;
    }
    const TKvlThema t = Thema();
    auto* v = new TKvlVenster(FForm, QStringLiteral("ZorgMail instellen"), 620, 470);
    QLineEdit* nummer = v->Invoer(QStringLiteral("ZorgMail-klantnummer"), st.Klantnummer);
    // Starts empty even when a key is stored; only the placeholder tells whether there is one, and
    // the key itself is not shown.
    QLineEdit* sleutel = v->Invoer(QStringLiteral("Hosted Mail Key"), QString());
    sleutel->setEchoMode(QLineEdit::Password);
    sleutel->setPlaceholderText(st.SleutelIngesteld ? QStringLiteral("Ingesteld - leeg laten = ongewijzigd")
                                                    : QStringLiteral("uit ZorgMail > Mailbox beheer"));
    QLineEdit* adres = v->Invoer(QStringLiteral("Eigen ZorgMail-adres"), st.Adres);
    adres->setPlaceholderText(VoorbeeldAdres);
    TKvlLabel* status = v->Tekst(st.Ingesteld ? QStringLiteral("Ingesteld.") : st.Melding, t.Primair);
    v->Tekst(QStringLiteral(
        "Nodig: een ZorgMail-abonnement van de praktijk (zorgmail.nl of een regiopartner; vermeld dat u Kravelin "
        "gebruikt). Maak in het ZorgMail-platform bij Mailbox beheer een Hosted Mail Key aan voor de mailbox en vul "
        "die hier in samen met het klantnummer (niet het e-mailadres) en het ZorgMail-adres van de praktijk. Kravelin "
        "haalt nieuwe berichten elke 10 minuten op; ze blijven ook in de ZorgMail-mailbox staan."),
             t.Tekst);
    // The callbacks can run when the dialog's widgets are already gone; a QPointer is null by then
    // and can be tested.
    QPointer<QLineEdit> sl(sleutel);
    QPointer<TKvlLabel> stl(status);
    v->Knop(QStringLiteral("Opslaan"),
            [nummer, sl, adres, stl] {
                const QString a = adres->text().trimmed();
                // An empty address is accepted; one that is filled in has to contain an @ sign.
                if (!a.isEmpty() && !a.contains(u'@')) {
                    KvlMelding(QStringLiteral("Het ZorgMail-adres is niet geldig."));
                    return;
                }
                try {
                    TZorgMailData::Instellen(nummer->text(), adres->text(), sl->text());
                } catch (const std::exception& e) {
                    KvlMelding(QStringLiteral("Opslaan is niet gelukt: ") + GebruikersTekst(e));
                    return;
                }
                // Once saved, the key disappears from the field and the placeholder switches to
                // the text for a stored key. After a failure the input stays, so it can be
                // corrected.
                sl->clear();
                sl->setPlaceholderText(QStringLiteral("Ingesteld - leeg laten = ongewijzigd"));
                stl->setText(QStringLiteral("Opgeslagen. Klik op Verbinding testen om te controleren of inloggen lukt."));
            },
            true, true, 100);
    QPointer<TFmxZorgMail> zelf(this);
    v->Knop(QStringLiteral("Sluiten"), [v] { v->Sluit(); }, false, true, 100);
    v->Knop(QStringLiteral("Verbinding testen"),
            [stl] {
                stl->setText(QStringLiteral("Bezig met testen..."));
                // The test call below holds up the event loop until it has its result. An
                // immediate repaint is needed for the text about testing to become visible at all.
                stl->repaint();
                try {
                    // Takes no values from the fields, so input that has not been saved yet is not
                    // what gets tested.
                    stl->setText(TZorgMailData::Test());
                } catch (const std::exception& e) {
                    stl->setText(GebruikersTekst(e));
                }
            },
            false, false, 140);
    // The key never outlives the dialog, however it closes.
    v->OnGesloten = [zelf, sl] {
        if (sl)
            sl->clear();
        // Reloads after every way of closing, because saved settings can change whether messages
        // may be fetched at all.
        if (zelf)
            zelf->Laad();
    };
    v->Toon();
}
