/*
 * Picks a staff member and shows that person's week roster, with a dialog to change one day. Laad
 * chooses a staff member when none is set and fetches the week that starts at Maandag into FDagen;
 * VulGrid turns each day into a row whose id is its index plus one. A double click or the button
 * leads through DagTik to DagVenster, whose controls and actions share one TDagVensterStaat.
 * Stored changes set its Gewijzigd flag, and closing the dialog then reloads the week. The free
 * functions hold the rules for input, cell texts and absence periods.
 */
#include "uFmxRooster.h"

#include "uGebruikersTekst.h"
#include "uKvlBouw.h"
#include "uKvlDatumTypen.h"
#include "uKvlOpschrift.h"
#include "uPraktijkData.h"

#include <QAbstractButton>

// Answers through opGekozen, which is not called when the fetch fails, the list is empty or
// nothing is picked. With metAlle the first option is alleTekst and reports id 0, so callers can
// tell it from a staff member.
void KvlKiesMedewerker(QWidget* vorm, bool metAlle, const QString& alleTekst,
                       std::function<void(int id, const QString& naam)> opGekozen)
{
    std::vector<TMedewerkerKort> lijst;
    try {
        lijst = TPraktijkData::Medewerkers();
    } catch (const std::exception& e) {
        KvlMelding(GebruikersTekst(e));
        return;
    }
    // The extra first option shifts the staff by one: with metAlle, pick 3 is lijst[2]; without
    // it, pick 3 is lijst[3].
    const int offset = metAlle ? 1 : 0;
    QStringList opties;
    if (metAlle)
        opties << alleTekst;
    for (const auto& m : lijst)
        opties << m.Naam;
    // With metAlle there is at least one option, so this message belongs to the plain staff
    // choice.
    if (opties.isEmpty()) {
        KvlMelding(QStringLiteral("Er zijn geen actieve medewerkers."));
        return;
    }
    // The pick answers from the list shown, not from a later fetch.
    KvlKeuze(vorm, QStringLiteral("Welke medewerker?"), opties,
             [lijst = std::move(lijst), offset, alleTekst, opGekozen = std::move(opGekozen)](int i) {
                 if (i < 0 || !opGekozen)
                     return;
                 if (i < offset)
                     opGekozen(0, alleTekst);
                 else if (size_t(i - offset) < lijst.size())
                     opGekozen(lijst[size_t(i - offset)].Id, lijst[size_t(i - offset)].Naam);
             });
}

// Handles both kinds of button: a real QAbstractButton gets its caption, and a widget built from
// labels gets the text in its direct TKvlLabel children. Labels nested deeper are left alone.
void ZetKnopTekst(QWidget* knop, const QString& tekst)
{
    if (!knop)
        return;
    if (auto* b = qobject_cast<QAbstractButton*>(knop))
        KvlZetOpschrift(b, tekst);
    for (auto* l : knop->findChildren<TKvlLabel*>(Qt::FindDirectChildrenOnly))
        l->setText(tekst);
}

// ---- the staff roster ----

#include "uDatum.h"
#include "uClientSession.h"
#include "uEntities.h"
#include "uFout.h"
#include "uKlok.h"
#include "uKvlVenster.h"
#include "uRechten.h"
#include "uUitkomst.h"
#include "uVerwijdering.h"

#include <algorithm>
#include <cmath>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QStyle>
#include <QTimeEdit>
#include <utility>

namespace {

const QString kAlleenOnline = QStringLiteral("Dit kan alleen met verbinding.");
const QString kGeenRecht = QStringLiteral("Het rooster wijzigen kan alleen met het recht Rooster.");

// Asked anew at each use, so the answer follows the rights of the current session.
bool MagRooster() { return TClientSession::Instance().Mag(TRecht::rRooster); }

// Blocks are separated by ';' in the data. The grid shows them with a comma, while the dialog
// fields use PuntKomma, because the user types semicolons there: "09:00-12:30;13:00-17:00" becomes
// "09:00-12:30; 13:00-17:00".
QString Komma(QString s) { return s.replace(u';', QStringLiteral(", ")); }
QString PuntKomma(QString s) { return s.replace(u';', QStringLiteral("; ")); }

} // namespace

// Turns the dialog input into the two texts to store. An empty werk means no shift; an empty
// online means the same as the working hours, and "-" means not bookable online. On failure only
// melding is set, and werk and online keep what the caller had.
bool RoosterOpslagTijden(const TRoosterInvoer& in, QString& werk, QString& online, QString& melding)
{
    QString w;
    if (!in.GeenDienst) {
        if (!NormaliseerTijdblokken(in.Werk, w) || w.isEmpty()) {
            melding = QStringLiteral("Vul geldige werktijden in (bv. 09:00-17:00), of vink \"Geen dienst\" aan.");
            return false;
        }
    }
    QString o;
    // No shift also forces "-", whatever the other boxes say, so a free day cannot keep online
    // hours.
    if (in.NietOnline || in.GeenDienst)
        o = QStringLiteral("-");
    else if (!in.ZelfdeAlsWerk) {
        if (!NormaliseerTijdblokken(in.Online, o)) {
            melding = QStringLiteral("De online tijden zijn niet geldig.");
            return false;
        }
        // An own online field that was left empty means no online hours. It must become "-", since
        // an empty text would be stored as "same as work".
        if (o.isEmpty())
            o = QStringLiteral("-");
    }
    werk = w;
    online = o;
    return true;
}

QString RoosterOnlineTekst(const TRoosterDag& d)
{
    if (d.Werk.isEmpty())
        return {};
    if (d.Online == QStringLiteral("-"))
        return QStringLiteral("niet online");
    // Blocks that equal the working hours are shown as "zelfde", also when they were entered
    // separately.
    if (!d.OnlineBlokken.isEmpty() && d.OnlineBlokken != d.Werk)
        return Komma(d.OnlineBlokken);
    return QStringLiteral("zelfde");
}

QString RoosterDagNaam(const QDate& d)
{
    // For an invalid date dayOfWeek is 0, and the index 0 - 1 would wrap to a huge size_t. Valid
    // days run from Monday 1 to Sunday 7 and use the names 0 to 6.
    if (!d.isValid())
        return {};
    return QString::fromUtf16(TFmxRooster::DagNamen[size_t(d.dayOfWeek() - 1)]);
}

// The ten texts stand in the column order of BouwDesktop, and RoosterCelOpmaak and the totals row
// count on the same positions. In the status column absence goes before a deviating day, so a day
// with both reads "Afwezig".
QStringList RoosterRijTeksten(const TRoosterDag& d)
{
    return {RoosterDagNaam(d.Datum.date()),
            DatumTekst(d.Datum),
            d.Werk.isEmpty() ? QStringLiteral("vrij") : Komma(d.Werk),
            Komma(d.Pauze),
            RoosterOnlineTekst(d),
            d.Afwezigheid,
            d.WerkMinuten > 0 ? MinutenTekst(d.WerkMinuten) : QString(),
            d.AfwezigMinuten > 0 ? MinutenTekst(d.AfwezigMinuten) : QString(),
            d.AfwezigMinuten > 0 ? QStringLiteral("Afwezig") : d.Afwijkend ? QStringLiteral("Afwijkend") : QString(),
            d.Opmerking};
}

void RoosterCelOpmaak(const TRoosterDag& d, int kolom, const QDate& vandaag, TKvlCelOpmaak& o)
{
    if (d.Datum.date() == vandaag)
        o.Vet = true;
    // Absence colours columns 5, 7 and 8 and wins in the shared status column 8. A deviating day
    // with absence still gets its own fill at the working hours in column 2.
    if (d.AfwezigMinuten > 0 && (kolom == 5 || kolom == 7 || kolom == 8)) {
        o.Achtergrond = 0xFFFFD5D5;
        o.Tekstkleur = 0xFF800000;
    } else if (d.Afwijkend && (kolom == 2 || kolom == 8))
        o.Achtergrond = 0xFFFFEECC;
    // Separate from the fills above, so "vrij" turns grey on a deviating day as well.
    if (d.Werk.isEmpty() && kolom == 2)
        o.Tekstkleur = 0xFF6D6D6D;
}

// The end is the first moment after the absence: a whole day runs to the start of the next day.
// With set times the seconds are dropped, so 09:00:30 counts as 09:00.
std::pair<QDateTime, QDateTime> AfwezigPeriode(const QDate& dag, bool heleDag, const QTime& van, const QTime& tot)
{
    if (heleDag)
        return {dag.startOfDay(), dag.addDays(1).startOfDay()};
    // A time the clock skips (02:30 on the last Sunday of March) is the
    // first moment after the gap: the absence covers the same real hours.
    return {kvl::LokaalMoment(dag, QTime(van.hour(), van.minute())),
            kvl::LokaalMoment(dag, QTime(tot.hour(), tot.minute()))};
}

TFmxRooster::TFmxRooster(QObject* eigenaar, QWidget* vorm, QWidget* ouder)
    : TFmxScherm(eigenaar, vorm, ouder), FForm(vorm)
{
    FLD = new TKvlLijstDetail(ouder);
    FVlak = FLD;
    FLD->ZetAlleenLijst(true);
    BouwDesktop();
}

TFmxRooster::~TFmxRooster()
{
    // The controls call back into this object: they go with it.
    delete FVlak.data();
}

bool TFmxRooster::Terug() { return FLD->Terug(); }

// The Monday of the shown week, counted from today: FWeek is 0 for this week and -1 for the
// previous one. On a Wednesday with FWeek -1 the sum is 1 - 3 - 7 = -9 days, the Monday of last
// week.
QDate TFmxRooster::Maandag() const
{
    const QDate vandaag = Klok::Vandaag();
    return vandaag.addDays(1 - vandaag.dayOfWeek() + 7 * qint64(FWeek));
}

void TFmxRooster::BouwDesktop()
{
    auto* balk = new TKvlFilterBalk(FLD->LijstBoven());
    TKvlDock::Van(FLD->FLijstVlak)->ZetAutoHoogte(FLD->LijstBoven(), true);
    balk->Tekst(QStringLiteral("Medewerker"));
    FMedKnop = balk->Knop(QStringLiteral("Medewerker kiezen..."), 180, [this] { MedewerkerTik(); });
    balk->Ruimte(10);
    // The arrows are said, and shown on hovering, as words.
    QPushButton* vorige = balk->Knop(QStringLiteral("<"), 34, [this] { VorigeWeek(); });
    balk->Knop(QStringLiteral("Deze week"), 90, [this] { DezeWeek(); });
    QPushButton* volgende = balk->Knop(QStringLiteral(">"), 34, [this] { VolgendeWeek(); });
    for (auto [k, woorden] : {std::pair(vorige, "Vorige week"), std::pair(volgende, "Volgende week")}) {
        k->setAccessibleName(QString::fromUtf8(woorden));
        k->setToolTip(k->accessibleName());
    }
    balk->Ruimte(10);
    balk->Knop(QStringLiteral("Dag wijzigen..."), 120, [this] { DagWijzigenTik(); });

    FLD->Lijst()->hide();
    FGrid = new TKvlGrid(FLD->FLijstVlak, QStringLiteral("rooster"));
    KvlDock(FGrid, KvlUitlijn::Vullen);
    FGrid->Kolom(QStringLiteral("Dag"), 90);
    FGrid->Kolom(QStringLiteral("Datum"), 85, TKvlKolSoort::ksDatum);
    FGrid->Kolom(QStringLiteral("Werktijden"), 150);
    FGrid->Kolom(QStringLiteral("Pauze"), 110);
    FGrid->Kolom(QStringLiteral("Online"), 150);
    FGrid->Kolom(QStringLiteral("Afwezigheid"), 180);
    FGrid->Kolom(QStringLiteral("Werkuren"), 75);
    FGrid->Kolom(QStringLiteral("Afwezig"), 70);
    FGrid->Kolom(QStringLiteral("Status"), 85);
    FGrid->Kolom(QStringLiteral("Opmerking"), 200);
    FGrid->ZetStrekKolom(9);
    // Row ids start at 1, since GekozenId above 0 stands for a chosen row; FDagen starts at 0,
    // hence the minus one. Without the right a double click does nothing, while the button
    // explains why.
    FGrid->OnOpen = [this](int id) {
        if (MagRooster())
            DagTik(id - 1);
    };
    FGrid->OnOpmaak = [this](int id, int kolom, TKvlCelOpmaak& o) {
        if (id < 1 || id > int(FDagen.size()))
            return;
        RoosterCelOpmaak(FDagen[size_t(id - 1)], kolom, Klok::Vandaag(), o);
    };
}

// Sets the choice and the button caption but loads nothing; the caller follows with Laad or is
// Laad itself. An id of 0 brings the prompt back on the button.
void TFmxRooster::ZetMedewerker(int id, const QString& naam)
{
    FMedewerkerId = id;
    FMedewerkerNaam = naam;
    ZetKnopTekst(FMedKnop, id > 0 ? naam : QStringLiteral("Medewerker kiezen..."));
}

void TFmxRooster::Laad()
{
    // Emptied first: offline or after a failed fetch no day of another week or staff member is
    // left for DagTik to open.
    FDagen.clear();
    if (!IsOnline()) {
        FGrid->LeegMetInfo(QStringLiteral("Het rooster is alleen met verbinding te bekijken."));
        return;
    }
    try {
        // Happens while nobody is chosen, so a pick by the user survives later loads. The user's
        // own entry is preferred; when it is missing from the list, the first staff member is
        // taken.
        if (FMedewerkerId == 0) {
            const auto lijst = TPraktijkData::Medewerkers();
            const int eigen = TPraktijkData::EigenMedewerkerId();
            if (eigen > 0)
                for (const auto& m : lijst)
                    if (m.Id == eigen) {
                        ZetMedewerker(m.Id, m.Naam);
                        break;
                    }
            if (FMedewerkerId == 0 && !lijst.empty())
                ZetMedewerker(lijst.front().Id, lijst.front().Naam);
        }
        if (FMedewerkerId > 0)
            FDagen = TPraktijkData::WeekRooster(Maandag().startOfDay(), FMedewerkerId);
    } catch (const std::exception& e) {
        KvlMelding(GebruikersTekst(e));
    }
    VulLijst();
}

void TFmxRooster::VulLijst() { VulGrid(); }

void TFmxRooster::VulGrid()
{
    FGrid->Leeg();
    int werk = 0;
    int afwezig = 0;
    if (FMedewerkerId > 0)
        for (size_t i = 0; i < FDagen.size(); ++i) {
            FGrid->Rij(int(i) + 1, RoosterRijTeksten(FDagen[i]));
            werk += FDagen[i].WerkMinuten;
            afwezig += FDagen[i].AfwezigMinuten;
        }
    const QDate ma = Maandag();
    if (!FDagen.empty()) {
        QStringList totaal(10);
        // weekNumber follows ISO 8601, so a Monday on 30 December gives week 1. The cells 0, 6 and
        // 7 are the day, working hours and absence columns.
        totaal[0] = QStringLiteral("Week %1").arg(ma.weekNumber());
        totaal[6] = MinutenTekst(werk);
        totaal[7] = afwezig > 0 ? MinutenTekst(afwezig) : QString();
        FGrid->Totaal(totaal);
    }
    FGrid->Klaar();
    // The dates and the name go in through one arg call, so a percent sign with a digit in the
    // name is not taken for a placeholder.
    if (FMedewerkerId == 0)
        FGrid->ZetInfo(QStringLiteral("Kies eerst een medewerker."));
    else
        FGrid->ZetInfo(QStringLiteral("Week %1 (%2 t/m %3) - %4. ")
                           .arg(ma.weekNumber())
                           .arg(DatumTekst(ma), DatumTekst(ma.addDays(6)), FMedewerkerNaam) +
                       (MagRooster() ? QStringLiteral("Dubbelklik op een dag om rooster of afwezigheid aan te passen.")
                                     : kGeenRecht));
}

void TFmxRooster::MedewerkerTik()
{
    if (!IsOnline()) {
        KvlMelding(kAlleenOnline);
        return;
    }
    // The pick may come after this screen is gone; the QPointer is then null and the answer is
    // dropped.
    QPointer<TFmxRooster> zelf(this);
    KvlKiesMedewerker(FForm, false, QString(), [zelf](int id, const QString& naam) {
        if (!zelf)
            return;
        zelf->ZetMedewerker(id, naam);
        zelf->Laad();
    });
}

void TFmxRooster::VorigeWeek()
{
    --FWeek;
    Laad();
}

void TFmxRooster::DezeWeek()
{
    FWeek = 0;
    Laad();
}

void TFmxRooster::VolgendeWeek()
{
    ++FWeek;
    Laad();
}

void TFmxRooster::DagWijzigenTik()
{
    if (!MagRooster()) {
        KvlMelding(kGeenRecht);
        return;
    }
    if (FGrid->GekozenId() > 0)
        DagTik(FGrid->GekozenId() - 1);
}

void TFmxRooster::DagTik(int index)
{
    // Guards against a row id that no longer matches FDagen, and against the -1 that would come
    // from id 0.
    if (index < 0 || index >= int(FDagen.size()))
        return;
    if (!IsOnline()) {
        KvlMelding(kAlleenOnline);
        return;
    }
    DagVenster(index);
}

namespace {

// The state of one open day dialog; lives as long as the dialog's actions.
struct TDagVensterStaat {
    // The dialog may outlive the roster screen; null then skips the reload on closing.
    QPointer<TFmxRooster> Zelf;
    TKvlVenster* V = nullptr;
    QCheckBox* chkGeen = nullptr;
    QLineEdit* edWerk = nullptr;
    QLineEdit* edPauze = nullptr;
    QLineEdit* edOnline = nullptr;
    QCheckBox* chkZelfde = nullptr;
    QCheckBox* chkNiet = nullptr;
    QComboBox* cbVast = nullptr;
    QLineEdit* edOpm = nullptr;
    QListWidget* lbAfw = nullptr;
    QComboBox* cbSoort = nullptr;
    QTimeEdit* tmVan = nullptr;
    QTimeEdit* tmTot = nullptr;
    QCheckBox* chkHele = nullptr;
    QLineEdit* edReden = nullptr;
    // Set once something is stored or may have been stored. The closing handler reads it, so it
    // must be set before Sluit.
    bool Gewijzigd = false;
    QDate Datum;
    int MedId = 0;
    // Row i of lbAfw is Afw[i]. When Afw is empty the list holds one message row, which
    // Verwijderen rejects because its index 0 is not below the size 0.
    std::vector<TAfwezigInfo> Afw;
    // After a lost answer the next add reads the day's absences first.
    TSchrijfActie<> Afwezig;
    // Per block id: a delete whose answer was lost.
    TSchrijfActie<> AfwezigWeg;

    void LaadAfw()
    {
        lbAfw->clear();
        try {
            Afw = TPraktijkData::Afwezigheid(MedId, Datum.startOfDay());
        } catch (const std::exception& e) {
            // The old blocks must go together with their rows, or a click on the error row would
            // point at a block that is no longer shown.
            Afw.clear();
            lbAfw->addItem(QStringLiteral("Ophalen niet gelukt: ") + GebruikersTekst(e));
            return;
        }
        for (const TAfwezigInfo& a : Afw)
            lbAfw->addItem(a.Omschrijving(Datum.startOfDay()));
        if (Afw.empty())
            lbAfw->addItem(QStringLiteral("(geen afwezigheid op deze dag)"));
    }

    void Opslaan()
    {
        TRoosterInvoer in;
        in.GeenDienst = chkGeen->isChecked();
        in.ZelfdeAlsWerk = chkZelfde->isChecked();
        in.NietOnline = chkNiet->isChecked();
        in.Werk = edWerk->text();
        in.Online = edOnline->text();
        QString werk, online, melding;
        // Invalid input or a failed save leaves the dialog open with what was typed, so the user
        // can correct it and try again.
        if (!RoosterOpslagTijden(in, werk, online, melding)) {
            KvlMelding(melding);
            return;
        }
        try {
            // The last argument chooses between the two options of cbVast: index 1 is the fixed
            // roster for that weekday, index 0 this date alone.
            TPraktijkData::ZetRooster(MedId, Datum.startOfDay(), werk, online, edPauze->text().trimmed(),
                                      edOpm->text().trimmed(), cbVast->currentIndex() == 1);
        } catch (const std::exception& e) {
            KvlMelding(QStringLiteral("Opslaan is niet gelukt: ") + GebruikersTekst(e));
            return;
        }
        Gewijzigd = true;
        V->Sluit();
    }

    void Herstel()
    {
        try {
            TPraktijkData::HerstelRooster(MedId, Datum.startOfDay());
        } catch (const std::exception& e) {
            KvlMelding(GebruikersTekst(e));
            return;
        }
        Gewijzigd = true;
        V->Sluit();
    }

    void Toevoegen()
    {
        // With "Hele dag" ticked the two time fields are ignored.
        const auto periode = AfwezigPeriode(Datum, chkHele->isChecked(), tmVan->time(), tmTot->time());
        const QDateTime van = periode.first, tot = periode.second;
        // The position in the combo box is the stored kind, so the order of BlokkadeSoortNamen
        // carries meaning.
        const int soort = cbSoort->currentIndex();
        const QString reden = edReden->text();
        // The key joins start, end, kind and trimmed reason, so another try with unchanged fields
        // has the same key. ZoekAfwezig goes along to look up whether that block is already there.
        try {
            // The same block of the same kind and reason is what the add makes.
            Afwezig.Voer(
                van.toString(Qt::ISODate) + u'/' + tot.toString(Qt::ISODate) + u'/' + QString::number(soort) + u'/' +
                    reden.trimmed(),
                [=, this] { TPraktijkData::VoegAfwezigToe(MedId, van, tot, soort, reden); },
                [=, this] { return TPraktijkData::ZoekAfwezig(MedId, van, tot, soort, reden); });
        } catch (const std::exception& e) {
            KvlMelding(QStringLiteral("Toevoegen is niet gelukt: ") + GebruikersTekst(e));
            // Perhaps stored: the list shows what the day holds now.
            if (IsOnbekend(e)) {
                Gewijzigd = true;
                LaadAfw();
            }
            return;
        }
        Gewijzigd = true;
        // Cleared after success alone: on a failure the reason stays in the field and the next try
        // keeps its key.
        edReden->clear();
        LaadAfw();
    }

    // Takes a weak pointer so that a question still waiting for its answer does not keep the
    // dialog state alive.
    void Verwijderen(const std::weak_ptr<TDagVensterStaat>& zelf)
    {
        const int i = lbAfw->currentRow();
        // A list can have a current row that is not selected; requiring both prevents deleting a
        // block the user did not visibly pick.
        if (i < 0 || i >= int(Afw.size()) || !lbAfw->currentItem() || !lbAfw->currentItem()->isSelected()) {
            KvlMelding(QStringLiteral("Kies eerst een regel in de lijst met afwezigheid."));
            return;
        }
        // A copy, since LaadAfw replaces Afw, and weg carries just the id: a reload before the
        // answer cannot shift it to another block.
        const TAfwezigInfo a = Afw[size_t(i)];
        // The answer may come after the dialog is gone.
        auto weg = [zelf, id = a.Id] {
            auto s = zelf.lock();
            if (!s || s->V->Gesloten())
                return;
            // After a lost answer the block gone from the server is the delete done.
            try {
                VoerVerwijdering(
                    s->AfwezigWeg, QString::number(id), [id] { TPraktijkData::VerwijderAfwezig(id); },
                    [id] { return TPraktijkData::AfwezigWeg(id); });
            } catch (const std::exception& e) {
                KvlMelding(GebruikersTekst(e));
                // Perhaps gone: the list shows what the day holds now.
                if (IsOnbekend(e) && !s->V->Gesloten()) {
                    // Set here too, because the block may be gone although the call failed;
                    // closing then refreshes the week as well.
                    s->Gewijzigd = true;
                    s->LaadAfw();
                }
                return;
            }
            s->Gewijzigd = true;
            s->LaadAfw();
        };
        // More than 24 hours means that other days lose the absence too, so the user is asked
        // first. A block of exactly 24 hours, such as one ordinary whole day, is deleted straight
        // away.
        if (kvl::Wandklok(a.Van).secsTo(kvl::Wandklok(a.Tot)) > 24 * 3600)
            KvlVraag(QStringLiteral("Deze afwezigheid duurt meerdere dagen en wordt in zijn geheel verwijderd. Doorgaan?"),
                     weg);
        else
            weg();
    }
};

} // namespace

void TFmxRooster::DagVenster(int index)
{
    // A copy: a reload of the roster replaces FDagen while the dialog may be open.
    const TRoosterDag d = FDagen[size_t(index)];
    auto s = std::make_shared<TDagVensterStaat>();
    s->Zelf = this;
    // Staff member and date are fixed here, so a save goes to the day the dialog was opened for,
    // even if the roster behind it moves to another week or person.
    s->MedId = FMedewerkerId;
    s->Datum = d.Datum.date();
    const QString dagNaam = RoosterDagNaam(s->Datum);
    const TKvlThema t = Thema();

    // The online row holds its field and the first check box before the
    // last one; the card widens when that box's caption (and the body's
    // scroll bar) needs more than the rest of 640. Each column keeps 10 to
    // its right.
    constexpr int onlineBreedte = 300;
    constexpr int zelfdeBreedte = 170;
    // Made before the window because its caption decides the width; it gets its place in the
    // online row further down.
    s->chkNiet = new QCheckBox(QStringLiteral("Niet online boekbaar"));
    const int balk = s->chkNiet->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const int rij4 = onlineBreedte + 10 + zelfdeBreedte + 10 + s->chkNiet->sizeHint().width();
    // With a margin of 16, a check box of 150 wide and a scroll bar of 14, the row needs 300 + 10
    // + 170 + 10 + 150 = 640 and the card 32 + 640 + 14 = 686. Shorter captions leave it at 640.
    const int breedte = std::max(640, 2 * int(std::lround(t.Marge)) + rij4 + balk);
    auto* V = new TKvlVenster(FForm, FMedewerkerNaam + QStringLiteral(" – ") + dagNaam + u' ' + DatumTekst(s->Datum),
                              breedte, 640);
    s->V = V;
    // One reload on close, only when something was stored.
    V->OnGesloten = [s] {
        if (s->Gewijzigd && s->Zelf)
            s->Zelf->Laad();
    };
    V->Tekst(QStringLiteral("Rooster"))->ZetKleur(t.Tekst);
    // Reads the day back by the rule RoosterOpslagTijden writes: no working hours means "Geen
    // dienst".
    s->chkGeen = V->Vink(QStringLiteral("Geen dienst"), d.Werk.isEmpty());
    QWidget* rij = V->Rij(50);
    s->edWerk = V->Invoer(QStringLiteral("Werktijden"), PuntKomma(d.Werk), rij, 300);
    s->edPauze = V->Invoer(QStringLiteral("Pauze"), PuntKomma(d.Pauze), rij, 0);
    rij = V->Rij(50);
    // The online text has three forms: empty ticks "Zelfde als werktijden", "-" ticks "Niet online
    // boekbaar", and anything else fills the field. The "-" is kept out of the field, where it
    // would not be a time block.
    const bool eigenOnline = !d.Online.isEmpty() && d.Online != QStringLiteral("-");
    s->edOnline = V->Invoer(QStringLiteral("Online boekbaar"), eigenOnline ? PuntKomma(d.Online) : QString(), rij,
                           onlineBreedte);
    s->chkZelfde = new QCheckBox(QStringLiteral("Zelfde als werktijden"));
    s->chkZelfde->setChecked(d.Online.isEmpty());
    V->Kolom(rij, QString(), s->chkZelfde, zelfdeBreedte, false);
    s->chkNiet->setChecked(d.Online == QStringLiteral("-"));
    V->Kolom(rij, QString(), s->chkNiet, 0, true);
    V->Tekst(QStringLiteral("Meerdere blokken scheiden met ; (puntkomma), bv. 09:00-12:30; 13:00-17:00."));
    const QLocale nl(QLocale::Dutch, QLocale::Netherlands);
    s->cbVast = V->Keuze(QStringLiteral("Geldt voor"),
                         {QStringLiteral("Alleen ") + nl.toString(s->Datum, QStringLiteral("dddd d MMMM")),
                          QStringLiteral("Elke ") + dagNaam + QStringLiteral(" (vast rooster)")},
                         0);
    s->edOpm = V->Invoer(QStringLiteral("Opmerking (alleen deze dag)"), d.Opmerking);
    TKvlLabel* afwKop = V->Tekst(QStringLiteral("Afwezigheid op deze dag"));
    afwKop->ZetKleur(t.Tekst);
    s->lbAfw = new QListWidget;
    V->Veld(QString(), s->lbAfw, 84);
    KvlLabelVoor(afwKop, s->lbAfw);
    rij = V->Rij(50);
    QStringList soorten;
    for (const char16_t* n : BlokkadeSoortNamen)
        soorten << QString::fromUtf16(n);
    // The preselected kind is position 5 of BlokkadeSoortNamen; a name inserted before it changes
    // this default.
    s->cbSoort = V->Keuze(QStringLiteral("Soort"), soorten, 5, rij, 210);
    const auto tijd = [](const QTime& t) {
        auto* e = new QTimeEdit;
        e->setDisplayFormat(QStringLiteral("HH:mm"));
        e->setTime(t);
        KvlTijdTypen(e);
        return e;
    };
    s->tmVan = tijd(QTime(9, 0));
    V->Kolom(rij, QStringLiteral("Van"), s->tmVan, 80, false);
    s->tmTot = tijd(QTime(17, 0));
    V->Kolom(rij, QStringLiteral("Tot"), s->tmTot, 80, false);
    s->chkHele = new QCheckBox(QStringLiteral("Hele dag"));
    V->Kolom(rij, QString(), s->chkHele, 0, true);
    s->edReden = V->Invoer(QStringLiteral("Reden"), QString());
    s->edReden->setPlaceholderText(QStringLiteral("bv. tandarts, cursus"));

    // Needs lbAfw, MedId and Datum, so it comes after those are set; the list is filled before the
    // window shows.
    s->LaadAfw();
    V->Knop(QStringLiteral("Opslaan"), [s] { s->Opslaan(); }, true, true, 100);
    V->Knop(QStringLiteral("Sluiten"), [V] { V->Sluit(); }, false, true, 90);
    // Offered for a deviating day, since only then is there something to put back to the fixed
    // roster.
    if (d.Afwijkend)
        V->Knop(QStringLiteral("Terug naar vast rooster"), [s] { s->Herstel(); }, false, false, 170);
    V->Knop(QStringLiteral("Afwezig toevoegen"), [s] { s->Toevoegen(); }, false, false, 140);
    // The button holds the state strongly, and passing s turns it into the weak pointer that
    // Verwijderen hands to the question.
    V->Knop(QStringLiteral("Afwezig verwijderen"), [s] { s->Verwijderen(s); }, false, false, 150);
    V->Toon();
}
