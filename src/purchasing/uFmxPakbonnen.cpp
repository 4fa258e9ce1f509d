/*
 * Lets the user list, edit, read in, receive and reverse delivery slips that are stored on the
 * server. TFmxPakbonnen shows the filtered list and opens a TFmxPakbonVenster, which edits its own
 * copy of one slip, FP. After an action the window shows the slip as the server gave it back and
 * calls FOnKlaar, so that the list reloads. PakbonInlezen serves both and reads in a photo or PDF
 * as a pool task. Saving, scanning, linking, booking and reading in each keep track of an
 * unanswered attempt, so that a repeat first looks at what is stored.
 */
#include "uFmxPakbonnen.h"

#include "uClientSession.h"
#include "uDatum.h"
#include "uKvlVeld.h"
#include "uRechten.h"
#include "uEntities.h"
#include "uFmxVoorraad.h"
#include "uFout.h"
#include "uGebruikersTekst.h"
#include "uKlok.h"
#include "uKvlEenmaal.h"
#include "uKvlGrid.h"
#include "uKvlPdf.h"
#include "uKvlTaak.h"
#include "uKvlVenster.h"
#include "uVoorraadRegels.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QCompleter>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <memory>

namespace {

const QString CrLf = QStringLiteral("\r\n");
const QString KiesRegel = QStringLiteral("Kies eerst een regel.");

// The pool task of one read-in; goes with its receiver.
class TInleesHouder : public QObject {
public:
    // The parent is handed to the holder and to the task, so both are tied to the receiver and no
    // callback has to clean up after a receiver that is gone.
    explicit TInleesHouder(QObject* ouder) : QObject(ouder), Taak(ouder) {}
    TKvlTaak Taak;
};

} // namespace

// Runs from picking a file, through the question about an earlier unanswered attempt, to the
// read-in itself. The result comes through onGelezen, not as a return value; naVerlies runs only
// when the outcome stayed unknown, and either may be empty. The later callbacks use lezing by
// address, so it must live as long as ontvanger; both callers pass a member of the very object
// they pass as receiver.
void PakbonInlezen(QWidget* vorm, QObject* ontvanger, TPakbonLezing& lezing, int pakbonId, int locatieId,
                   int documentVoor, std::function<void(const TPakbonRec&)> onGelezen, std::function<void()> naVerlies)
{
    QString naam, mime;
    QByteArray bytes;
    try {
        // A false result leaves no file to work with and ends the read-in without a message; only
        // an exception is told to the user.
        if (!KiesBestand(QStringLiteral("Foto of PDF van de pakbon"), false, naam, mime, bytes))
            return;
    } catch (const std::exception& e) {
        KvlMelding(GebruikersTekst(e));
        return;
    }
    // Any type that starts with "image/" passes, so image/png and image/heic both do, while a PDF
    // must match in full; text/plain is refused before anything is sent.
    if (!mime.startsWith(QStringLiteral("image/")) && mime != u"application/pdf") {
        KvlMelding(QStringLiteral("Kies een PDF of een foto (JPG, PNG, WEBP of HEIC) van de pakbon."));
        return;
    }
    // Per slip and file: another file is another read-in.
    const QString sleutel = QString::number(pakbonId) + u'/' + naam;
    // The closures below capture by value, and capturing the reference would copy the object
    // behind it. The pointer makes ZetOnzeker and EerstNakijken work on the caller's own object,
    // where the mark has to survive until the next attempt.
    TPakbonLezing* actie = &lezing;
    // Kept as a closure because it may run only after the question and the look-up at the end of
    // this function have turned up no earlier result.
    const auto start = [=] {
        auto* houder = new TInleesHouder(ontvanger);
        // The work closure fills this record and the success closure reads it. Shared ownership
        // keeps it alive for whichever of the two is dropped last.
        auto uit = std::make_shared<TPakbonRec>();
        // The holder is a child of the receiver and can be destroyed with it, so the callbacks
        // test this pointer before they touch the holder.
        const QPointer<TInleesHouder> h(houder);
        KvlMetWachtLaag(
            houder->Taak, vorm, ontvanger, QStringLiteral("Bezig met inlezen\u2026"),
            [=] {
                *uit = TVoorraadData::Scan(pakbonId, locatieId, naam, mime, bytes, true);
                // The slip itself travels through uit, so there is no text to hand on and the
                // success closure ignores its argument.
                return QString();
            },
            [=](const QString&) {
                // Deleted later, not at once: this callback is run for the task inside the holder,
                // which must not be destroyed while its own callback is still busy.
                if (h)
                    h->deleteLater();
                if (uit->Waarschuwingen.isEmpty())
                    KvlMelding(QStringLiteral("De pakbon is ingelezen. Controleer de regels, koppel ontbrekende "
                                              "artikelen en boek daarna de ontvangst."));
                else
                    KvlMelding(QStringLiteral("De pakbon is ingelezen. Controleer:") + CrLf + CrLf + uit->Waarschuwingen);
                if (onGelezen)
                    onGelezen(*uit);
            },
            [=](const QString& fout) {
                QString tekst = QStringLiteral("Inlezen mislukt: ") + fout;
                // Asked while the holder is still there. Only an unknown outcome needs a look-up
                // next time; after a plain failure the user can simply try again.
                const bool onbekend = h && h->Taak.UitkomstOnbekend();
                if (h)
                    h->deleteLater();
                if (onbekend) {
                    // The document kept with a stored slip tells whether the
                    // read-in went through; a new slip the user looks up.
                    TPakbonLezing::TZoek zoek;
                    // For a new slip (pakbonId 0) zoek stays empty, as there is no id to fetch.
                    // That emptiness also picks the follow-up text through bool(zoek).
                    if (pakbonId > 0)
                        zoek = [pakbonId, documentVoor]() -> std::optional<TPakbonRec> {
                            TPakbonRec p = TVoorraadData::Pakbon(pakbonId);
                            // With document 5 before the read-in, a stored 5 or 0 means nothing
                            // new arrived and gives no result; a stored 8 means the read-in went
                            // through, and that slip is the answer.
                            if (p.DocumentId == 0 || p.DocumentId == documentVoor)
                                return std::nullopt;
                            return p;
                        };
                    // Remembers the doubt under this key, for instance "12/bon.pdf" for slip 12 or
                    // "0/bon.pdf" for a new one. The next attempt with the same key is then
                    // checked first.
                    actie->ZetOnzeker(sleutel, zoek);
                    tekst += OnbekendVervolg(bool(zoek));
                }
                KvlMelding(tekst);
                // Comes after the mark is set and the message given, so the caller can reload a
                // list in which the user may find the slip.
                if (onbekend && naVerlies)
                    naVerlies();
            });
    };
    // The last closure does the work once the user may go on: first the look-up on the server, and
    // start() only when that finds nothing. Calling start() directly would skip both guards
    // against reading the same file in twice.
    KvlEerstVragen(ontvanger, lezing, sleutel,
                   u'"' + naam + QStringLiteral("\" is misschien al ingelezen: het antwoord van de server kwam niet "
                                                   "aan. Kijk in de lijst met pakbonnen. Toch nog een keer inlezen?"),
                   [=] {
                       std::optional<TPakbonRec> al;
                       try {
                           // True means that the earlier attempt did arrive and al holds its slip.
                           // It is then handled as a normal result, without sending the file
                           // again.
                           if (actie->EerstNakijken(sleutel, al)) {
                               KvlMelding(QStringLiteral("De pakbon was al ingelezen. Controleer de regels, koppel "
                                                         "ontbrekende artikelen en boek daarna de ontvangst."));
                               if (onGelezen)
                                   onGelezen(*al);
                               return;
                           }
                       } catch (const std::exception& e) {
                           // When the look-up itself fails the question is still open, so nothing
                           // is sent; otherwise a second read-in could follow one that had
                           // succeeded.
                           KvlMelding(QStringLiteral("Inlezen mislukt: ") + GebruikersTekst(e));
                           return;
                       }
                       start();
                   });
}

// ---------- editor ----------

TFmxPakbonVenster::TFmxPakbonVenster(QWidget* vorm) : QObject(vorm), FForm(vorm) {}

// Fetches the slip for an id above 0, else starts an empty one with today's date, and hands it to
// the other Open. If fetching fails no window is opened, so an existing slip is not mistaken for a
// new one.
void TFmxPakbonVenster::Open(QWidget* vorm, int id, TProcInt onKlaar)
{
    TPakbonRec p;
    if (id > 0) {
        try {
            p = TVoorraadData::Pakbon(id);
        } catch (const std::exception& e) {
            KvlMelding(QStringLiteral("Pakbon ophalen mislukt: ") + GebruikersTekst(e));
            return;
        }
    } else {
        p.Datum = QDateTime(Klok::Vandaag(), QTime(0, 0));
    }
    Open(vorm, p, std::move(onKlaar));
}

// Creates the window object and fills it in a fixed order: right and lists first, because Bouw
// uses FMag for the buttons and FLev for the combo, then FP, and Toon last because it writes into
// the fields that Bouw makes. The object is a child of vorm and deletes itself when its window
// closes, so the caller keeps no pointer.
void TFmxPakbonVenster::Open(QWidget* vorm, const TPakbonRec& p, TProcInt onKlaar)
{
    auto* z = new TFmxPakbonVenster(vorm);
    z->FOnKlaar = std::move(onKlaar);
    z->FMag = TClientSession::Instance().Mag(TRecht::rVoorraadBeheer);
    // A failure here is told but does not stop the window; the lists not yet filled stay empty,
    // and the slip can still be looked at.
    try {
        z->FLev = TVoorraadData::Leveranciers();
        z->FLoc = TVoorraadData::Locaties(true);
    } catch (const std::exception& e) {
        KvlMelding(QStringLiteral("Leveranciers en locaties ophalen mislukt: ") + GebruikersTekst(e));
    }
    z->FP = p;
    z->Bouw();
    z->Toon();
    z->FV->Toon();
}

bool TFmxPakbonVenster::KanWijzigen() const
{
    return PakbonKanWijzigen(FP, FMag);
}

bool TFmxPakbonVenster::Gewijzigd() const
{
    // The note is compared with the stored text instead of being tracked by a change signal. The
    // other fields and the lines set FGewijzigd.
    return FGewijzigd || !KvlMemoToont(FMemNotitie, FP.Notitie);
}

void TFmxPakbonVenster::Bouw()
{
    // Ownership ends in OnGesloten: closing the window also removes this object, so callbacks that
    // may run later hold a QPointer to it.
    FV = new TKvlVenster(FForm, QStringLiteral("Pakbon"), 960, 0);
    FV->OnGesloten = [this] {
        // What a lost answer may have stored shows in the list.
        if (IetsOnzeker())
            MeldKlaar();
        // Deferred, because this closure is called from the closing window and belongs to it.
        deleteLater();
    };
    FLblStatus = FV->Tekst(QString());
    QWidget* rij = FV->Rij(50);
    FEdLev = new QComboBox;
    // Free text is allowed so that a supplier outside the list can be typed; LeesKop then sends
    // the name with id 0. NoInsert keeps typed names out of the list.
    FEdLev->setEditable(true);
    FEdLev->setInsertPolicy(QComboBox::NoInsert);
    for (const TRefRec& l : FLev)
        FEdLev->addItem(l.Naam);
    FV->Kolom(rij, QStringLiteral("Leverancier"), FEdLev, 260, false);
    FEdNr = FV->Invoer(QStringLiteral("Pakbonnummer"), QString(), rij, 150);
    FEdBestel = FV->Invoer(QStringLiteral("Bestelnummer"), QString(), rij, 150);
    FDtDatum = FV->Datum(QStringLiteral("Datum"), Klok::Vandaag(), rij, 130);
    FCbLoc = FV->Keuze(QStringLiteral("Locatie"), {}, -1, rij, 0);
    FMemNotitie = FV->Tekstvak(QStringLiteral("Notitie"), QString(), 50);

    auto* balk = new TKvlFilterBalk(FV->Inhoud()->Inhoud());
    FV->Veld(QString(), balk, 42);
    FEdScan = balk->Zoek(QStringLiteral("Scannen"), QStringLiteral("barcode + Enter"), 180);
    // Sends the key presses of the scan field through eventFilter, where Enter becomes a scan.
    FEdScan->installEventFilter(this);
    // Without stock management the lines are only looked at.
    if (FMag)
        FRegelKnoppen = {balk->Knop(QStringLiteral("Regel toevoegen"), 115, [this] { RegelVenster(-1); }),
                         balk->Knop(QStringLiteral("Regel verwijderen"), 125, [this] { RegelWeg(); }),
                         balk->Knop(QStringLiteral("Artikel koppelen..."), 130, [this] { Koppel(); })};

    FGrid = new TKvlGrid(FV->Inhoud()->Inhoud(), QStringLiteral("pakbon-regels"));
    FV->Veld(QString(), FGrid, 260);
    FGrid->ZetSorteren(false);
    // Column numbers count from 0, so 1 is the description here, and column 0 in OnOpmaak below is
    // the stock article. Both change meaning when columns are moved, as does the order of the
    // cells in VulRegels.
    FGrid->ZetStrekKolom(1);
    using K = TKvlKolSoort;
    FGrid->Kolom(QStringLiteral("Voorraadartikel"), 210, K::ksTekst);
    FGrid->Kolom(QStringLiteral("Omschrijving"), 250, K::ksTekst);
    FGrid->Kolom(QStringLiteral("Artikelcode"), 120, K::ksTekst);
    FGrid->Kolom(QStringLiteral("Aantal"), 60, K::ksGetal);
    FGrid->Kolom(QStringLiteral("Inkoopprijs"), 90, K::ksBedrag);
    // Row ids are the line index plus 1, so row 3 opens FP.Regels[2]. The total row or an odd id
    // can fall outside the lines, which is why OnOpmaak checks the range.
    FGrid->OnOpen = [this](int id) { RegelVenster(id - 1); };
    FGrid->OnOpmaak = [this](int id, int kolom, TKvlCelOpmaak& o) {
        const int i = id - 1;
        if (kolom == 0 && i >= 0 && i < int(FP.Regels.size()) && FP.Regels[size_t(i)].ProductId == 0) {
            o.Tekstkleur = 0xFFC00000;
            o.Cursief = true;
        }
    };

    // Toon fills the same fields by code; FToont keeps that from counting as a change by the user.
    auto wijzig = [this] {
        if (!FToont)
            FGewijzigd = true;
    };
    KvlBijWijzig(FEdNr, wijzig);
    KvlBijWijzig(FEdBestel, wijzig);
    KvlBijWijzig(FCbLoc, wijzig);
    KvlBijWijzig(FDtDatum, wijzig);
    KvlBijWijzig(FEdLev, wijzig);
    // Typing in the editable combo must count as a change too, also when the text matches no entry
    // in the list.
    connect(FEdLev, &QComboBox::editTextChanged, this, [wijzig] { wijzig(); });

    FV->Knop(QStringLiteral("Sluiten"), [this] { SluitTik(); }, false, true, 110);
    if (FMag) {
        FV->Knop(QStringLiteral("Opslaan"), [this] {
            // Opslaan is also a first step of other actions, so the list is told here and not
            // inside it.
            if (Opslaan())
                MeldKlaar();
        }, true, true, 110);
        FV->Knop(QStringLiteral("Ontvangst boeken"), [this] { Ontvang(); }, false, false, 130);
        FV->Knop(QStringLiteral("Terugdraaien"), [this] { Terugdraaien(); }, false, false, 110);
        FV->Knop(QStringLiteral("Foto/PDF inlezen..."), [this] { Inlezen(); }, false, false, 140);
        FV->Knop(QStringLiteral("Verwijderen"), [this] { Verwijder(); }, false, false, 100);
    }
    FV->Knop(QStringLiteral("Document"), [this] { Document(); }, false, false, 90);
}

// Copies FP into the fields and sets what may be edited. FToont stays up during the whole fill,
// and FGewijzigd is cleared at the end, so the window then counts as unchanged. Call it only when
// FP holds what should be shown: text typed and not yet read by LeesKop is overwritten.
void TFmxPakbonVenster::Toon()
{
    FToont = true;
    FEdLev->setEditText(FP.LeverancierNaam);
    FEdNr->setText(FP.Pakbonnummer);
    FEdBestel->setText(FP.Bestelnummer);
    // A slip without a date shows an empty field; today comes only from
    // the user (a new slip starts with today's date).
    if (kvl::IsEchteDatum(FP.Datum))
        FDtDatum->ZetDatum(FP.Datum.date());
    else
        FDtDatum->ZetLeeg();
    {
        // Clearing and refilling the combo changes its index several times; blocking its signals
        // keeps those in-between states from any listener.
        const QSignalBlocker stil(FCbLoc);
        FCbLoc->clear();
        for (const TLocatieRec& l : FLoc)
            FCbLoc->addItem(l.Omschrijving());
        int i = PakbonLocatieIndex(FLoc, FP.LocatieId);
        if (i < 0 && FP.LocatieId != 0) {
            // a location that is no longer active stays the slip's own
            FCbLoc->addItem(FP.LocatieNaam.isEmpty() ? QStringLiteral("(inactief)")
                                                     : FP.LocatieNaam + QStringLiteral(" (inactief)"));
            // The extra entry sits just behind the active locations: with 3 of them at 0 to 2 it
            // gets index 3. LeesKop relies on this to tell it from a real choice.
            i = int(FLoc.size());
        }
        FCbLoc->setCurrentIndex(i);
    }
    FMemNotitie->setPlainText(FP.Notitie);
    FLblStatus->setText(PakbonStatusZin(FP));
    // One decision for all fields, made from the slip and the user's right. The rule for the date
    // is asked again in LeesKop.
    const TPakbonStand s = PakbonStandVan(FP, FMag);
    FDtDatum->setEnabled(s.Datum);
    FCbLoc->setEnabled(s.Locatie);
    FEdScan->setEnabled(s.Scan);
    for (QPushButton* k : FRegelKnoppen)
        k->setEnabled(s.Scan);
    FEdLev->setEnabled(s.Leverancier);
    FEdNr->setReadOnly(!s.KopBewerkbaar);
    FEdBestel->setReadOnly(!s.KopBewerkbaar);
    FMemNotitie->setReadOnly(!s.KopBewerkbaar);
    VulRegels();
    FToont = false;
    FGewijzigd = false;
}

void TFmxPakbonVenster::ZetPakbon(const TPakbonRec& p)
{
    // The assignment must come first, as Toon reads only FP. Unsaved edits are gone afterwards,
    // which is why the actions save before they call the server.
    FP = p;
    Toon();
}

void TFmxPakbonVenster::VulRegels()
{
    // Rebuilds the grid from FP.Regels, so every change to the lines must be followed by a call;
    // the row ids are positions and would otherwise point at the wrong line.
    FGrid->Leeg();
    // Summed in 64 bits, so that many large counts cannot overflow the total.
    qint64 stuks = 0;
    for (size_t i = 0; i < FP.Regels.size(); ++i) {
        const TPakbonRegelRec& r = FP.Regels[i];
        // The id is i + 1, so that the first line does not get 0, which is no valid pick. A price
        // of zero is shown as an empty cell.
        FGrid->Rij(int(i) + 1, {r.ProductId > 0 ? r.ProductNaam : QStringLiteral("(niet gekoppeld)"), r.Omschrijving,
                                r.Artikelcode, QString::number(r.Aantal),
                                r.Inkoopprijs != Currency() ? EuroTekst(r.Inkoopprijs) : QString()});
        stuks += r.Aantal;
    }
    FGrid->Totaal({QStringLiteral("%1 regels").arg(FP.Regels.size()), QString(), QString(), QString::number(stuks),
                   QString()});
    FGrid->Klaar();
    FGrid->ZetInfo(QStringLiteral(
        "Dubbelklik = regel wijzigen. Rood = nog geen voorraadartikel (wordt bij ontvangst overgeslagen)."));
}

// Moves the header fields into FP and returns false, after a message, only when a date is required
// and missing. By then supplier and numbers have already been taken over, so FP may be partly
// updated on failure.
bool TFmxPakbonVenster::LeesKop()
{
    FP.LeverancierNaam = FEdLev->currentText().trimmed();
    // Reset first, so that a changed name does not keep the old supplier's id. "jansen" finds
    // "Jansen", as case is ignored; a name without a match leaves 0.
    FP.LeverancierId = 0;
    for (const TRefRec& l : FLev)
        if (l.Naam.compare(FP.LeverancierNaam, Qt::CaseInsensitive) == 0)
            FP.LeverancierId = l.Id;
    FP.Pakbonnummer = FEdNr->text().trimmed();
    FP.Bestelnummer = FEdBestel->text().trimmed();
    const QDate d = KvlDatum(FDtDatum);
    if (d.isValid())
        FP.Datum = QDateTime(d, QTime(0, 0));
    else if (PakbonStandVan(FP, FMag).Datum) {
        // Asked only where the date field can be edited; otherwise the user would be stopped by a
        // field he cannot fill.
        KvlMelding(QStringLiteral("Vul de datum in."));
        return false;
    }
    // else: the date cannot be changed here, it goes back as it came.
    const int i = FCbLoc->currentIndex();
    // The inactive entry added by Toon has an index equal to the size of FLoc, for instance 3 with
    // 3 locations. It fails this test, and the slip keeps the location id it had.
    if (i >= 0 && i < int(FLoc.size()))
        FP.LocatieId = FLoc[size_t(i)].Id;
    FP.Notitie = KvlMemoTekst(FMemNotitie, FP.Notitie, KvlMemoSchoon::Staart);
    return true;
}

namespace {

// The stored slip that holds what a save sent, or none: the slip itself
// for a stored one, else a concept of that day with the same header and
// lines.
std::optional<int> OpgeslagenPakbon(const TPakbonRec& verstuurd)
{
    // A stored slip has a known id, so only its content has to be compared. A mismatch means the
    // save did not arrive, and the caller may send it again.
    if (verstuurd.Id > 0) {
        if (PakbonHoudtOpslag(TVoorraadData::Pakbon(verstuurd.Id), verstuurd))
            return verstuurd.Id;
        return std::nullopt;
    }
    // A new slip has no id yet, so it is sought among the concepts (status 1, the same number as
    // in the list's filter) of that single day, for all suppliers (0).
    const QDateTime dag(verstuurd.Datum.date(), QTime(0, 0));
    for (const TPakbonRec& p : TVoorraadData::Pakbonnen(dag, dag, 1, 0)) {
        // The list record is enough to drop most candidates: only a slip with the same number and
        // as many lines is fetched in full for the exact comparison.
        if (p.Pakbonnummer.trimmed() != verstuurd.Pakbonnummer.trimmed() ||
            p.AantalRegels != int(verstuurd.Regels.size()))
            continue;
        if (PakbonHoudtOpslag(TVoorraadData::Pakbon(p.Id), verstuurd))
            return p.Id;
    }
    return std::nullopt;
}

} // namespace

// Stores header and lines and then shows the slip as stored, with the ids the server gave. True
// means that FP, the fields and the server agree, which is what the callers need before they scan,
// link or book. On false the caller must stop.
bool TFmxPakbonVenster::Opslaan()
{
    if (!FMag || !LeesKop())
        return false;
    try {
        // A save whose answer was lost may have stored the slip, or a stored
        // slip's new lines (each save adds those again): what is stored now
        // tells before it is sent again.
        const TPakbonRec verstuurd = FP;
        // The sending closure may refer to verstuurd because it is used during this call; the
        // look-up has its own copy, so it can be kept for a later attempt and still compare with
        // what was sent at the time.
        const int id = FOpslag.Voer([&verstuurd] { return TVoorraadData::SlaPakbonOp(verstuurd); },
                                    [verstuurd] { return OpgeslagenPakbon(verstuurd); });
        // Fetched again because new lines get their ids on the server, and Koppel needs those.
        const TPakbonRec opgeslagen = TVoorraadData::Pakbon(id);
        // When the look-up found the earlier attempt, this save was not sent. Say the first
        // attempt held 2 lines and the user added a third: the stored slip has 2, differs from
        // verstuurd, and the third line still has to be entered again.
        const bool later = FOpslag.Nagekeken() && !PakbonHoudtOpslag(opgeslagen, verstuurd);
        ZetPakbon(opgeslagen);
        if (later) {
            KvlMelding(QStringLiteral("De vorige poging had de pakbon toch opgeslagen; wat u daarna wijzigde is niet "
                                      "opgeslagen. Breng het opnieuw aan."));
            // False although a slip is stored: the window no longer shows what the user wanted
            // saved, so receiving or linking must not go on from here.
            return false;
        }
    } catch (const std::exception& e) {
        KvlMelding(QStringLiteral("Opslaan mislukt: ") + GebruikersTekst(e));
        return false;
    }
    return true;
}

// Five kinds of action each keep their own doubt; one of them is enough for the list to be
// reloaded when the window closes.
bool TFmxPakbonVenster::IetsOnzeker() const
{
    return FOpslag.IetsOnzeker() || FScan.IetsOnzeker() || FKoppeling.IetsOnzeker() || FOntvangst.IetsOnzeker() ||
           FLezing.IetsOnzeker();
}

void TFmxPakbonVenster::MeldKlaar()
{
    if (FOnKlaar)
        FOnKlaar(FP.Id);
}

bool TFmxPakbonVenster::eventFilter(QObject* o, QEvent* e)
{
    // Only key presses in the scan field are of interest. Key_Return is the main Enter key and
    // Key_Enter the one on the numeric pad; a scanner may send either.
    if (o == FEdScan && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            ScanToets();
            // Stops the event here, so that the Enter which ends a barcode does nothing else in
            // the field.
            return true;
        }
    }
    return QObject::eventFilter(o, e);
}

// Books one piece for the scanned code on the server and shows the slip that comes back. Because
// that answer replaces FP, a new or changed slip is saved first; a new one also needs its id
// before a scan can refer to it.
void TFmxPakbonVenster::ScanToets()
{
    const QString code = FEdScan->text().trimmed();
    // Cleared before anything can fail, so that the next barcode does not end up behind the
    // previous one.
    FEdScan->clear();
    if (code.isEmpty() || !KanWijzigen())
        return;
    if ((FP.Id == 0 || Gewijzigd()) && !Opslaan())
        return;
    // Both values are read after the save, which can change them: a new slip has only now got its
    // id, and the piece count must be the stored one.
    const int id = FP.Id;
    const int stuks = PakbonStuks(FP);
    try {
        // A scan adds a piece: after a lost answer, more pieces on the stored
        // slip than before say that it went in.
        ZetPakbon(FScan.Voer(
            QString::number(id) + u'/' + code, [id, code] { return TVoorraadData::ScanArtikel(id, code, 1); },
            [id, stuks]() -> std::optional<TPakbonRec> {
                TPakbonRec p = TVoorraadData::Pakbon(id);
                // With 12 pieces before the scan, a stored 12 means that it did not arrive and may
                // be sent again; a stored 13 means that it did, and that slip is used.
                if (PakbonStuks(p) <= stuks)
                    return std::nullopt;
                return p;
            }));
    } catch (const std::exception& e) {
        KvlMelding(QStringLiteral("Scannen mislukt: ") + GebruikersTekst(e));
        return;
    }
    if (!FP.Waarschuwingen.isEmpty())
        KvlMelding(FP.Waarschuwingen);
    // Returns to the field after a possible message, so that scanning can go on without the mouse.
    FEdScan->setFocus();
}

// Edits a copy of one line in a window of its own; an index outside the lines, such as the -1 of
// the add button, means a new line. OK changes only FP in memory and marks it changed, and the
// server gets it with the next Opslaan.
void TFmxPakbonVenster::RegelVenster(int index)
{
    if (!FMag)
        return; // lines are looked at only
    if (!KanWijzigen()) {
        KvlMelding(QStringLiteral("Deze pakbon is ontvangen; de regels kunnen niet meer wijzigen (eerst terugdraaien)."));
        return;
    }
    const bool nieuw = index < 0 || index >= int(FP.Regels.size());
    TPakbonRegelRec R;
    if (nieuw) {
        // A new line goes to the end: with 3 lines present it gets order number 4.
        R.Volgorde = int(FP.Regels.size()) + 1;
        R.Aantal = 1;
    } else {
        R = FP.Regels[size_t(index)];
    }
    auto* V = new TKvlVenster(FForm, nieuw ? QStringLiteral("Nieuwe regel") : QStringLiteral("Regel"), 560, 330);
    if (R.ProductId > 0)
        V->Tekst(QStringLiteral("Voorraadartikel: ") + R.ProductNaam, Thema().TekstZacht);
    auto* edOms = V->Invoer(QStringLiteral("Omschrijving"), R.Omschrijving);
    QWidget* rij = V->Rij(50);
    auto* edCode = V->Invoer(QStringLiteral("Artikelcode / EAN"), R.Artikelcode, rij, 200);
    auto* edAantal = V->Getal(QStringLiteral("Aantal"), QString::number(R.Aantal), TKvlGetal::Aantal, rij, 90);
    auto* edPrijs = V->Invoer(QStringLiteral("Inkoopprijs p/st (excl.)"),
                              R.Inkoopprijs != Currency() ? BedragInvoerTekst(R.Inkoopprijs) : QString(), rij, 0);
    KvlZetGetal(edPrijs, TKvlGetal::Bedrag);
    const QPointer<TFmxPakbonVenster> zelf(this);
    const QPointer<TKvlVenster> venster(V);
    V->Knop(QStringLiteral("OK"), [=] {
        // The edit fields belong to the line window, and FP to the slip window, so both must still
        // exist before either is used.
        if (!zelf || !venster)
            return;
        // Starts from the original line, so that what is not shown for editing, such as its id and
        // linked article, is kept.
        TPakbonRegelRec r = R;
        r.Omschrijving = edOms->text().trimmed();
        r.Artikelcode = edCode->text().trimmed();
        r.Aantal = LeesGetal(edAantal->text(), 0);
        r.Inkoopprijs = LeesBedragOfNul(edPrijs->text());
        if (r.Omschrijving.isEmpty() && r.Artikelcode.isEmpty()) {
            KvlMelding(QStringLiteral("Vul een omschrijving of artikelcode in."));
            return;
        }
        // Zero is refused as well, which also catches input for which LeesGetal falls back on the
        // 0 given to it.
        if (r.Aantal <= 0) {
            KvlMelding(QStringLiteral("Vul een aantal groter dan 0 in."));
            return;
        }
        // The slip may have been replaced while this window was open and now have fewer lines; the
        // line is then added instead of written past the end.
        if (nieuw || index >= int(zelf->FP.Regels.size()))
            zelf->FP.Regels.push_back(r);
        else
            zelf->FP.Regels[size_t(index)] = r;
        zelf->FGewijzigd = true;
        zelf->VulRegels();
        venster->Sluit();
    }, true, true, 110);
    V->Knop(QStringLiteral("Annuleren"), [V] { V->Sluit(); }, false, true, 110);
    V->Toon();
    edOms->setFocus();
}

// The picked line of a slip that may still change; -1 after telling why not.
int TFmxPakbonVenster::TeWijzigenRegel() const
{
    if (!KanWijzigen())
        return -1;
    // Grid ids are one higher than the index, so picked row 3 gives 2, and 0 for no choice gives
    // -1, which the range check catches.
    const int i = FGrid->GekozenId() - 1;
    if (i < 0 || i >= int(FP.Regels.size())) {
        KvlMelding(KiesRegel);
        return -1;
    }
    return i;
}

void TFmxPakbonVenster::RegelWeg()
{
    const int i = TeWijzigenRegel();
    if (i < 0)
        return;
    // Only the copy in FP loses the line. The rows are rebuilt right after, since the ids of the
    // lines behind it shift down by one.
    FP.Regels.erase(FP.Regels.begin() + i);
    FGewijzigd = true;
    VulRegels();
}

// Links the chosen line to an existing article, to a new one, or to none. The server works with
// the ids of slip and line, so a slip with unsaved changes or a line without an id is saved first.
void TFmxPakbonVenster::Koppel()
{
    const int i = TeWijzigenRegel();
    if (i < 0)
        return;
    if (!(FP.Id != 0 && FP.Regels[size_t(i)].Id != 0 && !Gewijzigd())) {
        if (!Opslaan())
            return;
        // Opslaan replaced FP.Regels with the stored lines, so the index has to be checked again
        // before it is used.
        if (i >= int(FP.Regels.size()))
            return;
    }
    // Copied after the save, so that it carries the stored line id; a copy from before could still
    // have id 0.
    const TPakbonRegelRec R = FP.Regels[size_t(i)];
    std::vector<TProduct> producten;
    try {
        producten = TVoorraadData::Producten();
    } catch (const std::exception& e) {
        KvlMelding(QStringLiteral("Artikelen ophalen mislukt: ") + GebruikersTekst(e));
        return;
    }
    // Three lists that run in step: position k is the same active article in each. Skip or sort in
    // one only and the chosen name leads to another article's id.
    QStringList namen;
    std::vector<int> ids;
    std::vector<QString> barcodes;
    for (const TProduct& p : producten)
        if (p.Actief) {
            namen << p.Naam;
            ids.push_back(p.Id);
            barcodes.push_back(p.Barcode.value_or(QString()));
        }
    const int voorkeur = KoppelVoorkeur(ids, barcodes, R);

    auto* V = new TKvlVenster(FForm, QStringLiteral("Artikel koppelen"), 620, 430);
    V->Tekst(QStringLiteral("Regel: %1   (artikelcode: %2, %3 st.)").arg(R.Omschrijving, R.Artikelcode, QString::number(R.Aantal)));
    auto* groep = new QButtonGroup(V);
    auto* rbBestaand = new QRadioButton(QStringLiteral("Bestaand voorraadartikel"));
    V->Veld(QString(), rbBestaand, 24);
    auto* cbArt = new QComboBox;
    cbArt->setEditable(true);
    cbArt->setInsertPolicy(QComboBox::NoInsert);
    cbArt->addItems(namen);
    auto* aanvuller = new QCompleter(namen, cbArt);
    aanvuller->setCaseSensitivity(Qt::CaseInsensitive);
    aanvuller->setFilterMode(Qt::MatchContains);
    cbArt->setCompleter(aanvuller);
    cbArt->setCurrentIndex(voorkeur);
    // Without a preferred article the field is emptied, so that no name is suggested by accident;
    // the button for a new article is then checked below.
    if (voorkeur < 0)
        cbArt->setEditText(QString());
    V->Veld(QStringLiteral("Artikel (typ om te zoeken)"), cbArt, 30);
    auto* rbNieuw = new QRadioButton(QStringLiteral("Nieuw voorraadartikel (artikelcode wordt de barcode)"));
    V->Veld(QString(), rbNieuw, 24);
    auto* edNaam = V->Invoer(QStringLiteral("Naam"), R.Omschrijving);
    auto* rbLos = new QRadioButton(QStringLiteral("Ontkoppelen (regel zonder voorraadartikel)"));
    V->Veld(QString(), rbLos, 24);
    // Unlinking makes sense only for a line that has an article now.
    rbLos->setEnabled(R.ProductId > 0);
    groep->addButton(rbBestaand);
    groep->addButton(rbNieuw);
    groep->addButton(rbLos);
    (voorkeur >= 0 ? rbBestaand : rbNieuw)->setChecked(true);

    const QPointer<TFmxPakbonVenster> zelf(this);
    const QPointer<TKvlVenster> venster(V);
    const int pakbonId = FP.Id;
    V->Knop(QStringLiteral("Koppelen"), [=] {
        if (!zelf || !venster)
            return;
        // Product 0 with an empty name is the request to unlink. The two other choices each fill
        // one of these values, so nothing has to be set for the third.
        int productId = 0;
        QString nieuweNaam;
        if (rbBestaand->isChecked()) {
            // The text must equal a name in the list, capitals included; a part of a name that is
            // still being typed gives -1 and is refused.
            const int k = namen.indexOf(cbArt->currentText());
            if (k < 0) {
                KvlMelding(QStringLiteral("Kies een artikel uit de lijst."));
                return;
            }
            productId = ids[size_t(k)];
        } else if (rbNieuw->isChecked()) {
            nieuweNaam = edNaam->text().trimmed();
            if (nieuweNaam.isEmpty()) {
                KvlMelding(QStringLiteral("Vul de naam van het nieuwe artikel in."));
                return;
            }
        }
        TPakbonRec antwoord;
        try {
            // After a lost answer the stored line tells whether it is linked
            // as asked (a new article made by name).
            const int regelId = R.Id;
            const int eerder = R.ProductId;
            antwoord = zelf->FKoppeling.Voer(
                QStringLiteral("%1/%2/").arg(regelId).arg(productId) + nieuweNaam,
                [=] { return TVoorraadData::KoppelArtikel(pakbonId, regelId, productId, nieuweNaam); },
                [=]() -> std::optional<TPakbonRec> {
                    TPakbonRec p = TVoorraadData::Pakbon(pakbonId);
                    for (const TPakbonRegelRec& r : p.Regels)
                        if (r.Id == regelId &&
                            (nieuweNaam.isEmpty() ? r.ProductId == productId
                                                  : r.ProductId > 0 && r.ProductId != eerder &&
                                                        r.ProductNaam.trimmed() == nieuweNaam))
                            return p;
                    return std::nullopt;
                });
        } catch (const std::exception& e) {
            KvlMelding(QStringLiteral("Koppelen mislukt: ") + GebruikersTekst(e));
            // The window stays open after a failure, so that the user can try the same choice
            // again and the look-up gets its chance.
            return;
        }
        zelf->ZetPakbon(antwoord);
        venster->Sluit();
        zelf->MeldKlaar();
    }, true, true, 110);
    V->Knop(QStringLiteral("Annuleren"), [V] { V->Sluit(); }, false, true, 110);
    V->Toon();
}

// Books the slip's linked lines into stock. Saving comes first, because the server books what is
// stored and not what the window shows.
void TFmxPakbonVenster::Ontvang()
{
    if (FP.Ontvangen) {
        KvlMelding(QStringLiteral("Deze pakbon is al ontvangen."));
        return;
    }
    // a changed note counts too: the stored slip shown afterwards replaces it
    if ((FP.Id == 0 || Gewijzigd()) && !Opslaan())
        return;
    BoekOntvangst(QStringLiteral("Ontvangst boeken?") + CrLf + CrLf + QStringLiteral("De gekoppelde regels gaan op ") +
                      FP.LocatieNaam +
                      QStringLiteral(" de voorraad in. Regels zonder voorraadartikel worden overgeslagen."),
                  QStringLiteral("Ontvangst boeken mislukt: "), &TVoorraadData::Ontvang, true);
}

void TFmxPakbonVenster::Terugdraaien()
{
    // The opposite state check of Ontvang: only a received slip has a booking to undo.
    if (!FP.Ontvangen) {
        KvlMelding(QStringLiteral("Alleen een ontvangen pakbon kan teruggedraaid worden."));
        return;
    }
    // pending header edits are saved first, as before a receipt
    if (Gewijzigd() && !Opslaan())
        return;
    BoekOntvangst(
        QStringLiteral("Ontvangst terugdraaien? De voorraad gaat weer omlaag en de pakbon wordt weer een concept."),
        QStringLiteral("Terugdraaien mislukt: "), &TVoorraadData::Terugdraaien, false);
}

// Receiving and undoing it: asked first, booked on the server, then the slip
// is shown as it is stored now.
void TFmxPakbonVenster::BoekOntvangst(const QString& vraag, const QString& mislukt, QString (*boek)(int id),
                                      bool ontvangen)
{
    // The question's answer comes later, when the window may be closed, so the closure holds a
    // guarded pointer and its own copies of the rest.
    const QPointer<TFmxPakbonVenster> zelf(this);
    const int id = FP.Id;
    KvlVraag(vraag, [zelf, id, mislukt, boek, ontvangen] {
        if (!zelf)
            return;
        QString tekst;
        // ontvangen is the state wanted after the call. When receiving slip 12 ("12/ontvangen"), a
        // stored slip that is already received shows that the booking arrived and gets a fixed
        // text as its answer; one that is still a concept gives no result, so the booking may be
        // sent.
        try {
            // After a lost answer the stored slip's state tells whether the
            // stock was booked.
            tekst = zelf->FOntvangst.Voer(
                QString::number(id) + (ontvangen ? QStringLiteral("/ontvangen") : QStringLiteral("/terug")),
                [id, boek] { return boek(id); },
                [id, ontvangen]() -> std::optional<QString> {
                    if (TVoorraadData::Pakbon(id).Ontvangen != ontvangen)
                        return std::nullopt;
                    return ontvangen ? QStringLiteral("De ontvangst is geboekt.")
                                     : QStringLiteral("De ontvangst is teruggedraaid.");
                });
            zelf->ZetPakbon(TVoorraadData::Pakbon(id));
        } catch (const std::exception& e) {
            KvlMelding(mislukt + GebruikersTekst(e));
            return;
        }
        // Comes after ZetPakbon, so that the list reloads with the new state; the server's text is
        // shown last and only if there is one.
        zelf->MeldKlaar();
        if (!tekst.isEmpty())
            KvlMelding(tekst);
    });
}

void TFmxPakbonVenster::Inlezen()
{
    if (FP.Ontvangen) {
        KvlMelding(QStringLiteral("Bij een ontvangen pakbon kan niets meer ingelezen worden."));
        return;
    }
    // Saved first because the slip that comes back from the read-in replaces FP and the fields.
    if (FP.Id > 0 && Gewijzigd() && !Opslaan())
        return;
    const int i = FCbLoc->currentIndex();
    // No choice, or the extra entry for an inactive location, gives 0 instead of an index outside
    // FLoc.
    const int loc = i >= 0 && i < int(FLoc.size()) ? FLoc[size_t(i)].Id : 0;
    const QPointer<TFmxPakbonVenster> zelf(this);
    // FP.DocumentId is passed as it is before the read-in, so that a later look-up can tell a new
    // document from the one already there.
    PakbonInlezen(FForm, this, FLezing, FP.Id, loc, FP.DocumentId, [zelf](const TPakbonRec& p) {
        if (!zelf)
            return;
        zelf->ZetPakbon(p);
        zelf->MeldKlaar();
    });
}

void TFmxPakbonVenster::Verwijder()
{
    // Received slips must be turned back to a concept before they can go.
    if (FP.Id == 0 || FP.Ontvangen) {
        KvlMelding(QStringLiteral("Alleen een opgeslagen conceptpakbon kan verwijderd worden."));
        return;
    }
    const QPointer<TFmxPakbonVenster> zelf(this);
    const int id = FP.Id;
    KvlVraag(QStringLiteral("Deze conceptpakbon (met foto/PDF) verwijderen?"), [zelf, id] {
        if (!zelf)
            return;
        try {
            TVoorraadData::VerwijderPakbon(id);
        } catch (const std::exception& e) {
            KvlMelding(QStringLiteral("Verwijderen mislukt: ") + GebruikersTekst(e));
            return;
        }
        // Set to 0 before MeldKlaar, so that the list reloads without trying to pick a row that no
        // longer exists.
        zelf->FP.Id = 0;
        zelf->MeldKlaar();
        // The slip is gone, so pending edits no longer count when the window closes.
        zelf->FGewijzigd = false;
        zelf->FV->Sluit();
    });
}

void TFmxPakbonVenster::Document()
{
    if (FP.Id == 0)
        return;
    QByteArray bytes;
    try {
        bytes = TVoorraadData::Document(FP.Id);
    } catch (const std::exception& e) {
        KvlMelding(QStringLiteral("Document ophalen mislukt: ") + GebruikersTekst(e));
        return;
    }
    // An empty answer is no error but a slip without a document, and gets its own message.
    if (bytes.isEmpty()) {
        KvlMelding(QStringLiteral("Bij deze pakbon is geen foto of PDF bewaard."));
        return;
    }
    // A second try block, because showing the file can fail after the fetch went well.
    try {
        ToonBestandBytes(FForm, bytes, QStringLiteral("pakbon") + PakbonDocExtensie(FP.DocumentMimeType),
                         QStringLiteral("Pakbon ") + FP.Pakbonnummer);
    } catch (const std::exception& e) {
        KvlMelding(QStringLiteral("Document ophalen mislukt: ") + GebruikersTekst(e));
    }
}

void TFmxPakbonVenster::SluitTik()
{
    // Without the right there is nothing the user could have saved, so the question is left out.
    if (!Gewijzigd() || !FMag) {
        FV->Sluit();
        return;
    }
    // The window may be closed in another way while the question is open; the guarded pointer then
    // makes the answer do nothing.
    const QPointer<TKvlVenster> v(FV);
    KvlVraag(QStringLiteral("De wijzigingen zijn nog niet opgeslagen. Toch sluiten?"), [v] {
        if (v)
            v->Sluit();
    });
}

// ---------- list ----------

TFmxPakbonnen::TFmxPakbonnen(QObject* eigenaar, QWidget* vorm, QWidget* ouder)
    : TFmxScherm(eigenaar, vorm, ouder), FForm(vorm)
{
    FLayout = KvlVulVlak(ouder);
    // A second, guarded pointer to the same layout, for the destructor.
    FVlakWacht = FLayout;
    Bouw();
}

TFmxPakbonnen::~TFmxPakbonnen()
{
    // The layout may already have been destroyed together with its parent widget. The guard then
    // gives null, and deleting null does nothing, where FLayout itself would be deleted twice.
    delete FVlakWacht.data();
}

void TFmxPakbonnen::Bouw()
{
    auto* balk = new TKvlFilterBalk(FLayout);
    if (TClientSession::Instance().Mag(TRecht::rVoorraadBeheer)) {
        balk->Knop(QStringLiteral("Nieuwe pakbon"), 110, [this] { NieuwTik(); });
        balk->Knop(QStringLiteral("Foto/PDF inlezen..."), 140, [this] { InlezenTik(); });
    }
    balk->Knop(QStringLiteral("Openen"), 70, [this] { OpenTik(); });
    FKnLijst = balk->Knop(QStringLiteral("Lijst \u25BE"), 70, [this] { LijstTik(); }, true);

    auto* balk2 = new TKvlFilterBalk(FLayout);
    KvlZetMarges(balk2, QMargins(0, 1, 0, 0));
    // VulLijst sends the index of the chosen entry as the status number, so 0 is all and 1 is
    // concept. The order of these texts is therefore part of the server call, and OpgeslagenPakbon
    // uses the 1 as well.
    FCbStatus = balk2->Keuze(QStringLiteral("Status"),
                             {QStringLiteral("Alle"), QStringLiteral("Concept (nog niet ontvangen)"),
                              QStringLiteral("Ontvangen"), QStringLiteral("Ontvangen, nog zonder factuur")},
                             210, [this] { FilterWijzig(); }, 0);
    const QDate vandaag = Klok::Vandaag();
    FDtVan = balk2->Datum(QStringLiteral("Van"), vandaag.addMonths(-3), 115, [this] { FilterWijzig(); });
    FDtTot = balk2->Datum(QStringLiteral("t/m"), vandaag, 115, [this] { FilterWijzig(); });
    FCbLev = balk2->Keuze(QStringLiteral("Leverancier"), {QStringLiteral("Alle leveranciers")}, 200,
                          [this] { FilterWijzig(); }, 0);

    FGrid = new TKvlGrid(FLayout, QStringLiteral("pakbonnen"));
    KvlDock(FGrid, KvlUitlijn::Vullen);
    // Column 9 is the note, the tenth and last. VulLijst fills the cells and the total row in this
    // same order.
    FGrid->ZetStrekKolom(9);
    using K = TKvlKolSoort;
    // The date column also holds the total row's "n pakbonnen".
    FGrid->Kolom(QStringLiteral("Datum"), 112, K::ksDatum);
    FGrid->Kolom(QStringLiteral("Leverancier"), 180, K::ksTekst);
    FGrid->Kolom(QStringLiteral("Pakbon"), 100, K::ksTekst);
    FGrid->Kolom(QStringLiteral("Bestelling"), 100, K::ksTekst);
    FGrid->Kolom(QStringLiteral("Locatie"), 136, K::ksTekst);
    FGrid->Kolom(QStringLiteral("Regels"), 55, K::ksGetal);
    FGrid->Kolom(QStringLiteral("Stuks"), 55, K::ksGetal);
    FGrid->Kolom(QStringLiteral("Status"), 160, K::ksTekst);
    FGrid->Kolom(QStringLiteral("Inkoopfactuur"), 180, K::ksTekst);
    FGrid->Kolom(QStringLiteral("Notitie"), 200, K::ksTekst);
    FGrid->OnOpen = [this](int) { OpenTik(); };
    // Looks the slip up in FLijst by the row's id, so FLijst and the rows must come from the same
    // load. Concepts are blue, received slips with an invoice grey, and received slips without one
    // keep the normal colour.
    FGrid->OnOpmaak = [this](int id, int, TKvlCelOpmaak& o) {
        for (const TPakbonRec& p : FLijst)
            if (p.Id == id) {
                if (!p.Ontvangen)
                    o.Tekstkleur = 0xFF1F5F9F;
                else if (p.InkoopFactuurId > 0)
                    o.Tekstkleur = 0xFF909090;
                return;
            }
    };
    FGrid->Klaar();
}

// Refills the supplier filter, which puts it back on all suppliers, and then loads the list once,
// keeping the picked slip.
void TFmxPakbonnen::Laad()
{
    if (!IsOnline())
        return;
    // Refilling the combo changes its index, and each change would make FilterWijzig load the
    // list. The small struct lowers the flag on every way out, also when something throws.
    FStil = true;
    struct Los {
        bool& b;
        ~Los() { b = false; }
    } los{FStil};
    try {
        FLev = TVoorraadData::Leveranciers();
    } catch (...) {
        // Without suppliers the list still works, with only the entry for all of them, so this
        // failure is not told.
        FLev.clear();
    }
    FCbLev->clear();
    FCbLev->addItem(QStringLiteral("Alle leveranciers"));
    for (const TRefRec& l : FLev)
        FCbLev->addItem(l.Naam);
    FCbLev->setCurrentIndex(0);
    if (FCbStatus->currentIndex() < 0)
        FCbStatus->setCurrentIndex(0);
    FStil = false;
    VulLijst(FGrid->GekozenId());
}

// Loads the slips for the current filters, rebuilds the rows and then picks the slip with this id;
// 0 picks none.
void TFmxPakbonnen::VulLijst(int id)
{
    const int li = FCbLev->currentIndex();
    // Entry 0 is all suppliers, so the entries run one ahead of FLev: choice 3 is FLev[2].
    const int lev = li > 0 && li <= int(FLev.size()) ? FLev[size_t(li - 1)].Id : 0;
    const QDate van = KvlDatum(FDtVan);
    const QDate tot = KvlDatum(FDtTot);
    const int status = std::max(0, FCbStatus->currentIndex());
    try {
        FLijst = TVoorraadData::Pakbonnen(QDateTime(van, QTime(0, 0)), QDateTime(tot, QTime(0, 0)), status, lev);
    } catch (const std::exception& e) {
        // An old list next to the new filter values would mislead, so a failed load leaves an
        // empty grid.
        FLijst.clear();
        KvlMelding(QStringLiteral("Pakbonnen ophalen mislukt: ") + GebruikersTekst(e));
    }
    FGrid->Leeg();
    qint64 stuks = 0;
    for (const TPakbonRec& p : FLijst) {
        FGrid->Rij(p.Id, {DatumTekst(p.Datum), p.LeverancierNaam, p.Pakbonnummer, p.Bestelnummer, p.LocatieNaam,
                          QString::number(p.AantalRegels), QString::number(p.AantalStuks), p.StatusTekst(),
                          p.InkoopFactuurOmschrijving, p.Notitie});
        stuks += p.AantalStuks;
    }
    FGrid->Totaal({QStringLiteral("%1 pakbonnen").arg(FLijst.size()), {}, {}, {}, {}, {}, QString::number(stuks), {},
                   {}, {}});
    FGrid->Klaar();
    if (id > 0)
        FGrid->Kies(id);
    FGrid->ZetInfo(QStringLiteral("Concept (blauw) = nog niet in de voorraad; dubbelklik opent de pakbon."));
}

void TFmxPakbonnen::FilterWijzig()
{
    // Filter changes made by Laad itself are ignored, as it loads the list when it is done.
    if (FStil || !IsOnline())
        return;
    VulLijst(FGrid->GekozenId());
}

void TFmxPakbonnen::NieuwTik()
{
    const QPointer<TFmxPakbonnen> zelf(this);
    // The closure gets the slip's id after a save, so the new slip is picked in the reloaded list;
    // the list may be gone by then, hence the guard.
    TFmxPakbonVenster::Open(FForm, 0, [zelf](int id) {
        if (zelf)
            zelf->VulLijst(id);
    });
}

void TFmxPakbonnen::InlezenTik()
{
    const QPointer<TFmxPakbonnen> zelf(this);
    // No slip, location or document exists yet, so all three are 0. After a lost answer there is
    // no id for a look-up either, and the last closure reloads the list for the user to search.
    PakbonInlezen(
        FForm, this, FLezing, 0, 0, 0,
        [zelf](const TPakbonRec& p) {
            if (!zelf)
                return;
            // Reloaded before the editor opens, so that the new slip is already listed if the user
            // closes it at once. The editor gets the record itself and need not fetch it again.
            zelf->VulLijst(p.Id);
            TFmxPakbonVenster::Open(zelf->FForm, p, [zelf](int id) {
                if (zelf)
                    zelf->VulLijst(id);
            });
        },
        [zelf] {
            if (zelf)
                zelf->VulLijst(zelf->FGrid->GekozenId());
        });
}

void TFmxPakbonnen::OpenTik()
{
    const int id = FGrid->GekozenId();
    // Also reached from a double click, so it is the picked row that counts and not the id handed
    // to OnOpen.
    if (id <= 0) {
        KvlMelding(QStringLiteral("Kies eerst een pakbon."));
        return;
    }
    const QPointer<TFmxPakbonnen> zelf(this);
    TFmxPakbonVenster::Open(FForm, id, [zelf](int nieuw) {
        if (zelf)
            zelf->VulLijst(nieuw);
    });
}

void TFmxPakbonnen::LijstTik()
{
    const QPointer<TFmxPakbonnen> zelf(this);
    // k is the position in this list of texts, so 0 prints and 1 exports; any other value does
    // nothing.
    KvlMenuBij(FKnLijst, {QStringLiteral("Lijst afdrukken"), QStringLiteral("Naar Excel...")}, [zelf](int k) {
        if (!zelf)
            return;
        try {
            if (k == 0)
                zelf->FGrid->DrukAf(zelf->FForm, QStringLiteral("Pakbonnen"),
                                    zelf->FCbStatus->currentText() + QStringLiteral(" \u00B7 ") +
                                        DatumTekst(KvlDatum(zelf->FDtVan)) + QStringLiteral(" t/m ") +
                                        DatumTekst(KvlDatum(zelf->FDtTot)));
            else if (k == 1)
                zelf->FGrid->NaarExcel(QStringLiteral("Pakbonnen"));
        } catch (const std::exception& e) {
            KvlMelding(GebruikersTekst(e));
        }
    });
}
