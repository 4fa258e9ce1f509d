/*
 * Screen for managing intake forms: the list of forms on the left, the chosen form with its
 * questions on the right. FHuidig is the index of the chosen form in FLijst, and -1 means the
 * fields describe a form not saved yet. Choosing a row leads to ToonFormulier, which fills the
 * fields and fetches the questions through LaadVragen. Changes go to the server first, after which
 * the list or the questions are read again, so the screen shows stored data. Posts and deletes
 * whose answer was lost are remembered in members, so that a repeated press checks the server
 * first.
 */
#include "uFmxIntake.h"
#include "uSamenvoegen.h"

#include "uBeheerConfig.h"
#include "uClientSession.h"
#include "uFout.h"
#include "uGebruikersTekst.h"
#include "uKvlDock.h"
#include "uKvlThema.h"
#include "uKvlVeld.h"
#include "uKvlVenster.h"
#include "uNakijken.h"
#include "uVerwijdering.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <algorithm>
#include <memory>

// The stored codes of the question kinds. Position matters: the index is shared with
// IntakeSoortNamen and with the kind box in BewerkVraag, and the code tests on bare numbers, 3 for
// "keuze", 4 for "meerkeuze" and 6 for "kop". Insert or reorder only together with those places.
const std::array<const char16_t*, 7> IntakeSoorten = {u"open",      u"tekst",  u"janee", u"keuze",
                                                       u"meerkeuze", u"schaal", u"kop"};
// The captions for the same seven kinds, in the order of IntakeSoorten. These are shown and never
// stored.
const std::array<const char16_t*, 7> IntakeSoortNamen = {
    u"Kort antwoord",
    u"Lang antwoord",
    u"Ja / nee",
    u"Keuzelijst (\u00e9\u00e9n antwoord)",
    u"Meerkeuze (meer antwoorden)",
    u"Schaal 1 - 10",
    u"Tussenkop (geen vraag)",
};

// Compares without regard to case, so "Kop" gives 6. An unknown or empty code gives 0, the short
// answer, so the result can index both tables without a further check.
int SoortIndex(const QString& soort)
{
    for (size_t i = 0; i < IntakeSoorten.size(); ++i)
        if (soort.compare(QString::fromUtf16(IntakeSoorten[i]), Qt::CaseInsensitive) == 0)
            return int(i);
    return 0;
}

// Splits the stored comma list into numbers and keeps one entry per part: "3, 7" gives 3 and 7,
// "3,x" gives 3 and -1. No stored value gives an empty list, while a stored empty text gives a
// single -1.
std::vector<int> LeesBehandelingIds(const std::optional<QString>& ids)
{
    std::vector<int> uit;
    if (!ids)
        return uit;
    for (const QString& deel : ids->split(u',')) {
        bool ok = false;
        const int id = deel.trimmed().toInt(&ok);
        uit.push_back(ok ? id : -1);
    }
    return uit;
}

// Ticked ids 3 and 7 become "3,7", and nothing ticked becomes an empty text. If the treatments
// could not be read, the boxes say nothing about the form, so the stored text is handed back
// unchanged. Without that, saving after a failed read would turn a limited form into one for every
// treatment.
QString BehandelingIdsTekst(const std::vector<int>& aangevinkt, bool lijstGelezen,
                            const std::optional<QString>& bewaard)
{
    if (!lijstGelezen)
        return bewaard.value_or(QString());
    QStringList delen;
    for (int id : aangevinkt)
        delen << QString::number(id);
    return delen.join(u',');
}

namespace {

TXDataClient& Client()
{
    return TClientSession::Instance().Client();
}

// Separates the options of a question as they are stored, one option per line.
const QString kCrLf = QStringLiteral("\r\n");

} // namespace

// FLayout has to exist before Bouw, which puts the controls in it. Nothing is read from the server
// here; that waits for Laad.
TFmxIntakeFormulieren::TFmxIntakeFormulieren(QObject* eigenaar, QWidget* vorm, QWidget* ouder)
    : TFmxScherm(eigenaar, vorm, ouder), FForm(vorm)
{
    FLayout = KvlVulVlak(ouder);
    Bouw();
}

// The controls call back into the screen, so they go with it.
TFmxIntakeFormulieren::~TFmxIntakeFormulieren()
{
    // FLayout is a QPointer, so if the parent widget has already destroyed the layout it reads as
    // null and the delete does nothing.
    delete FLayout.data();
}

// The chosen form, or nullptr while a new one is being filled in. The pointer goes into FLijst and
// is dead once LaadLijst clears that list, so copy what is needed before reloading.
TIntakeFormulier* TFmxIntakeFormulieren::Huidig()
{
    return FHuidig >= 0 && size_t(FHuidig) < FLijst.size() ? &FLijst[size_t(FHuidig)] : nullptr;
}

// Builds the controls once and wires their callbacks. The grid of forms reports the form's own id,
// the grid of questions a row number counted from 1.
void TFmxIntakeFormulieren::Bouw()
{
    FBalk = new TKvlFilterBalk(FLayout);
    KvlDock(FBalk, KvlUitlijn::Boven, {}, -1, 44);
    FBalk->Knop(QStringLiteral("Nieuw formulier"), 115, [this] {
        // Another new form: one whose post went unanswered may be there
        // after all, and the list shows what the server holds.
        if (FNieuwFormulier.IetsOnzeker()) {
            // Forgetting the unanswered post makes the next save a plain new post. Otherwise it
            // would look for the earlier form and could take that one for the new one.
            FNieuwFormulier.VergeetAlles();
            LaadLijst(0);
        }
        // Has to come after LaadLijst(0), which chooses the first form. With -1, SlaOp will post a
        // new form instead of changing an existing one.
        FHuidig = -1;
        {
            // While FStil is set, OnKies returns at once, so clearing the selection does not run
            // ToonFormulier a second time. The old value is put back rather than false, in case a
            // caller had already set it.
            const bool stil = FStil;
            FStil = true;
            FGrid->KiesGeen();
            FStil = stil;
        }
        ToonFormulier();
        EdNaam->setFocus();
    });
    FBalk->Knop(QStringLiteral("Opslaan"), 80, [this] { SlaOp(); });
    FBalk->Knop(QStringLiteral("Verwijderen"), 90, [this] { Verwijder(); });
    FBalk->Knop(QStringLiteral("Voorbeeldformulier maken"), 175, [this] { MaakVoorbeeld(); });

    auto* splitter = new QSplitter(Qt::Horizontal, FLayout);
    KvlDock(splitter, KvlUitlijn::Vullen);
    splitter->setHandleWidth(5);
    splitter->setChildrenCollapsible(false);

    auto* links = new QWidget(splitter);
    TKvlDock::Van(links);
    FGrid = new TKvlGrid(links, QStringLiteral("intakeformulieren"));
    FGrid->setAccessibleName(QStringLiteral("Formulieren"));
    KvlDock(FGrid, KvlUitlijn::Vullen);
    FGrid->Kolom(QStringLiteral("Formulier"), 210);
    FGrid->Kolom(QStringLiteral("Actief"), 50);
    FGrid->Kolom(QStringLiteral("Auto"), 50);
    FGrid->ZetStrekKolom(0);
    FGrid->OnKies = [this](int id) {
        if (FStil)
            return;
        // Translates the grid's id into an index in FLijst. An id that is not in the list leaves
        // -1, and the fields then show an empty new form.
        FHuidig = -1;
        for (size_t i = 0; i < FLijst.size(); ++i)
            if (FLijst[i].Id == id)
                FHuidig = int(i);
        ToonFormulier();
    };
    FGrid->Klaar();

    auto* rechts = new QWidget(splitter);
    TKvlDock::Van(rechts);
    splitter->addWidget(links);
    splitter->addWidget(rechts);
    splitter->setSizes({330, 800});
    splitter->setStretchFactor(1, 1);

    auto* scroll = new TKvlScroll(rechts);
    KvlDock(scroll, KvlUitlijn::Boven, {}, -1, 330);
    QWidget* in = scroll->Inhoud();
    auto kop = [in](const QString& tekst) {
        auto* l = new TKvlLabel(in, tekst);
        l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        KvlDock(l, KvlUitlijn::Boven, QMargins(10, 6, 10, 0), -1, 22);
        return l;
    };
    TKvlLabel* naamKop = kop(QStringLiteral("Naam van het formulier :"));
    EdNaam = new QLineEdit(in);
    EdNaam->setObjectName(QStringLiteral("EdNaam"));
    EdNaam->setMaxLength(100);
    KvlDock(EdNaam, KvlUitlijn::Boven, QMargins(10, 0, 10, 0), -1, 30);
    KvlLabelVoor(naamKop, EdNaam);
    TKvlLabel* inleidingKop = kop(QStringLiteral("Inleiding (boven de vragen) :"));
    MemInleiding = new QPlainTextEdit(in);
    MemInleiding->setObjectName(QStringLiteral("MemInleiding"));
    MemInleiding->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    KvlDock(MemInleiding, KvlUitlijn::Boven, QMargins(10, 0, 10, 0), -1, 60);
    KvlLabelVoor(inleidingKop, MemInleiding);
    VkActief = new QCheckBox(QStringLiteral("Actief: kan verstuurd en ingevuld worden"), in);
    KvlDock(VkActief, KvlUitlijn::Boven, QMargins(10, 6, 10, 0), -1, 24);
    VkAuto = new QCheckBox(QStringLiteral("Mailen bij de eerste afspraak van een nieuwe klant"), in);
    KvlDock(VkAuto, KvlUitlijn::Boven, QMargins(10, 0, 10, 0), -1, 24);
    TKvlLabel* behKop = kop(QStringLiteral("Bij behandelingen (niets aangevinkt = bij elke behandeling) :"));
    LbBeh = new QListWidget(in);
    LbBeh->setObjectName(QStringLiteral("LbBeh"));
    KvlDock(LbBeh, KvlUitlijn::Boven, QMargins(10, 0, 10, 0), -1, 110);
    KvlLabelVoor(behKop, LbBeh);

    FVragenBalk = new TKvlFilterBalk(rechts);
    KvlDock(FVragenBalk, KvlUitlijn::Boven, {}, -1, 44);
    FVragenBalk->Tekst(QStringLiteral("Vragen"));
    FVragenBalk->Knop(QStringLiteral("Nieuwe vraag"), 100, [this] {
        // A question refers to its form by id, and a form has no id until it has been saved.
        if (!Huidig()) {
            KvlMelding(QStringLiteral("Sla het formulier eerst op."));
            return;
        }
        TIntakeVraag v;
        v.Soort = QStringLiteral("open");
        v.Verplicht = false;
        BewerkVraag(v, true);
    });
    FVragenBalk->Knop(QStringLiteral("Wijzigen..."), 85, [this] {
        const int i = GekozenVraag();
        if (i >= 0)
            BewerkVraag(FVragen[size_t(i)], false);
    });
    FVragenBalk->Knop(QStringLiteral("Verwijderen"), 90, [this] { VerwijderVraag(); });
    // The arrows are said, and shown on hovering, as words.
    const auto pijl = [this](const QString& teken, const QString& woorden, int stap) {
        // The step is -1 for up and 1 for down and is added to the row index in Verplaats.
        QPushButton* k = FVragenBalk->Knop(teken, 34, [this, stap] { Verplaats(stap); });
        k->setAccessibleName(woorden);
        k->setToolTip(woorden);
    };
    pijl(QStringLiteral("\u25B2"), QStringLiteral("Vraag omhoog"), -1);
    pijl(QStringLiteral("\u25BC"), QStringLiteral("Vraag omlaag"), 1);

    FGridVragen = new TKvlGrid(rechts, QStringLiteral("intakevragen"));
    FGridVragen->setAccessibleName(QStringLiteral("Vragen"));
    KvlDock(FGridVragen, KvlUitlijn::Vullen);
    FGridVragen->Kolom(QStringLiteral("Vraag"), 360);
    FGridVragen->Kolom(QStringLiteral("Soort"), 190);
    FGridVragen->Kolom(QStringLiteral("Verplicht"), 70);
    FGridVragen->ZetStrekKolom(0);
    // The row order is the order in which the questions are asked, and Verplaats moves by
    // neighbouring index. Sorting on a column would break the link between what is seen and what
    // is moved.
    FGridVragen->ZetSorteren(false);
    FGridVragen->OnOpen = [this](int) {
        const int i = GekozenVraag();
        if (i >= 0)
            BewerkVraag(FVragen[size_t(i)], false);
    };
    // The id is the row number from 1, so id 1 is FVragen[0]. Kind 6 is the heading, which is set
    // in bold to stand out from the real questions.
    FGridVragen->OnOpmaak = [this](int id, int, TKvlCelOpmaak& opmaak) {
        if (id >= 1 && size_t(id) <= FVragen.size() && SoortIndex(FVragen[size_t(id - 1)].Soort) == 6)
            opmaak.Vet = true;
    };
    FGridVragen->Klaar();
    // No forms have been loaded yet, so this shows the defaults for a new form and does not call
    // the server.
    ToonFormulier();
}

// Reads the active treatments first and the forms after them, because ToonFormulier ticks the
// boxes from FTypes. Offline it leaves the screen as it is.
void TFmxIntakeFormulieren::Laad()
{
    if (!Online())
        return;
    // Taken before LaadLijst empties the list. The id and not the index is kept, since a form may
    // have another place after reading.
    const int houd = Huidig() ? Huidig()->Id : 0;
    FTypes.clear();
    // Tells "no active treatments" apart from "could not be read"; BehandelingIdsTekst needs the
    // difference. A failed read gives no message, and the forms are still loaded.
    FTypesGelezen = false;
    try {
        FTypes = Client().List<TBehandelingType>(QStringLiteral("$filter=Actief eq true&$orderby=Naam"));
        FTypesGelezen = true;
    } catch (...) {
        FTypes.clear();
    }
    LbBeh->clear();
    // Row i of LbBeh stands for FTypes[i]. ToonFormulier and SlaOp depend on that, so fill both
    // together and keep the box unsorted.
    for (const TBehandelingType& t : FTypes) {
        auto* item = new QListWidgetItem(t.Naam, LbBeh);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // A list item shows a check box only after a check state has been set, so the unticked
        // state is set explicitly.
        item->setCheckState(Qt::Unchecked);
    }
    LaadLijst(houd);
}

// Reads the forms again and chooses one: the form with houdId, or the first when houdId is 0. If
// houdId is no longer in the list nothing is chosen, and the fields are those of a new form. A
// failed read gives a message and an empty list.
void TFmxIntakeFormulieren::LaadLijst(int houdId)
{
    FHuidig = -1;
    FLijst.clear();
    try {
        FLijst = Client().List<TIntakeFormulier>(QStringLiteral("$orderby=Volgorde,Naam"));
    } catch (const std::exception& e) {
        FLijst.clear();
        KvlMelding(QStringLiteral("Formulieren ophalen mislukt: ") + GebruikersTekst(e));
    }
    // Filling the grid and choosing a row must not run OnKies, since ToonFormulier fetches
    // questions from the server. It is called once, at the end.
    const bool stil = FStil;
    FStil = true;
    FGrid->Leeg();
    for (size_t i = 0; i < FLijst.size(); ++i) {
        const TIntakeFormulier& f = FLijst[i];
        FGrid->Rij(f.Id, {f.Naam, f.Actief ? QStringLiteral("ja") : QStringLiteral("nee"),
                          f.AutomatischNieuweKlant ? QStringLiteral("ja") : QString()});
        if (f.Id == houdId || (houdId == 0 && i == 0))
            FHuidig = int(i);
    }
    FGrid->Klaar();
    if (Huidig())
        FGrid->Kies(Huidig()->Id);
    FStil = stil;
    ToonFormulier();
}

// Copies the chosen form into the fields, or the defaults for a new form: active, not mailed
// automatically, no treatment ticked. Unsaved input in the fields is overwritten.
void TFmxIntakeFormulieren::ToonFormulier()
{
    const TIntakeFormulier* f = Huidig();
    const std::vector<int> ids = f ? LeesBehandelingIds(f->BehandelingIds) : std::vector<int>{};
    EdNaam->setText(f ? f->Naam : QString());
    MemInleiding->setPlainText(f ? f->Inleiding.value_or(QString()) : QString());
    VkActief->setChecked(f ? f->Actief : true);
    VkAuto->setChecked(f ? f->AutomatischNieuweKlant : false);
    for (int i = 0; i < LbBeh->count(); ++i) {
        // The size check covers a list box that has more rows than FTypes; such a row stays
        // unticked.
        const bool aan = size_t(i) < FTypes.size() &&
                         std::find(ids.begin(), ids.end(), FTypes[size_t(i)].Id) != ids.end();
        LbBeh->item(i)->setCheckState(aan ? Qt::Checked : Qt::Unchecked);
    }
    LaadVragen(-1);
}

// Reads the questions of the chosen form and selects row kiesRij, counted from 0; a negative value
// selects none. Without a form there is no server call and the grid stays empty.
void TFmxIntakeFormulieren::LaadVragen(int kiesRij)
{
    FVragen.clear();
    const TIntakeFormulier* f = Huidig();
    if (f) {
        try {
            // Id as second sort key gives questions with an equal Volgorde a fixed order, so they
            // do not change places between two reads.
            FVragen = Client().List<TIntakeVraag>(
                QStringLiteral("$filter=Formulier/Id eq %1&$orderby=Volgorde,Id").arg(f->Id));
        } catch (const std::exception& e) {
            FVragen.clear();
            KvlMelding(QStringLiteral("Vragen ophalen mislukt: ") + GebruikersTekst(e));
        }
    }
    FGridVragen->Leeg();
    for (size_t i = 0; i < FVragen.size(); ++i) {
        const TIntakeVraag& v = FVragen[i];
        // Rows are numbered from 1 instead of using the question's Id: FVragen[0] is row 1.
        // GekozenVraag takes the 1 off again.
        FGridVragen->Rij(int(i) + 1, {v.Tekst, QString::fromUtf16(IntakeSoortNamen[size_t(SoortIndex(v.Soort))]),
                                      v.Verplicht ? QStringLiteral("ja") : QString()});
    }
    FGridVragen->Klaar();
    if (kiesRij >= 0)
        FGridVragen->Kies(kiesRij + 1);
    FGridVragen->ZetInfo(f ? QStringLiteral("%1 vragen. Dubbelklik = wijzigen.").arg(FVragen.size())
                           : QStringLiteral("Sla het formulier eerst op; daarna kun je vragen toevoegen."));
}

// Index of the selected question in FVragen, or -1 when the grid's id is outside the list. Callers
// must test for -1 before indexing.
int TFmxIntakeFormulieren::GekozenVraag() const
{
    const int i = FGridVragen->GekozenId() - 1;
    return i >= 0 && size_t(i) < FVragen.size() ? i : -1;
}

// Posts a new form or merges changes into the existing one, then reads the list again with the
// saved form chosen. An empty name is refused before anything is sent.
void TFmxIntakeFormulieren::SlaOp()
{
    const QString naam = EdNaam->text().trimmed();
    if (naam.isEmpty()) {
        KvlMelding(QStringLiteral("Geef het formulier een naam."));
        return;
    }
    TIntakeFormulier* bestaand = Huidig();
    TIntakeFormulier nieuw;
    // Puts a new form after the others, in steps of 10: with three forms in the list it gets 40.
    if (!bestaand)
        nieuw.Volgorde = int(FLijst.size()) * 10 + 10;
    // A copy, so that *bestaand keeps the values as they were loaded. PutSamengevoegd is given
    // both, the loaded form and the changed one.
    TIntakeFormulier f = bestaand ? *bestaand : nieuw;
    std::vector<int> aangevinkt;
    for (int i = 0; i < LbBeh->count() && size_t(i) < FTypes.size(); ++i)
        if (LbBeh->item(i)->checkState() == Qt::Checked)
            aangevinkt.push_back(FTypes[size_t(i)].Id);
    const QString ids =
        BehandelingIdsTekst(aangevinkt, FTypesGelezen, bestaand ? bestaand->BehandelingIds : std::nullopt);
    f.Naam = naam;
    f.Inleiding = KvlMemoNullTekst(MemInleiding, f.Inleiding);
    f.Actief = VkActief->isChecked();
    f.AutomatischNieuweKlant = VkAuto->isChecked();
    // Nothing ticked is stored as no value and not as an empty text, which LeesBehandelingIds
    // would read as one entry of -1.
    f.BehandelingIds = ids.isEmpty() ? std::nullopt : std::optional<QString>(ids);
    int id = 0;
    try {
        if (bestaand) {
            // herhaalbaar: an existing form: puts it as shown over what the server holds now
            kvl::PutSamengevoegd(Client(), *bestaand, f,
                                 {QStringLiteral("Het formulier"),
                                  {{QStringLiteral("Naam"), QStringLiteral("Naam van het formulier")},
                                   {QStringLiteral("Inleiding"), QStringLiteral("Inleiding (boven de vragen)")},
                                   {QStringLiteral("Actief"), VkActief->text()},
                                   {QStringLiteral("AutomatischNieuweKlant"), VkAuto->text()},
                                   {QStringLiteral("BehandelingIds"), QStringLiteral("Behandelingen")}}});
            id = f.Id;
        } else {
            // After a lost answer the form is looked for among those made
            // since, by its name.
            id = PostEenmaal(FNieuwFormulier, {}, f, [naam](const TIntakeFormulier& x) { return x.Naam == naam; });
        }
    } catch (const std::exception& e) {
        KvlMelding(QStringLiteral("Opslaan mislukt: ") + GebruikersTekst(e));
        // Returns without reloading, so the input stays in the fields and can be saved again.
        return;
    }
    LaadLijst(id);
    KvlMelding(QStringLiteral("Het formulier is opgeslagen."));
}

// Deletes the questions one by one and the form last. If a question fails, the exception skips the
// form, which then still exists for another attempt.
void TFmxIntakeFormulieren::Verwijder()
{
    const TIntakeFormulier* f = Huidig();
    if (!f)
        return;
    // Copied because the answer to the question comes later, when FLijst may have been read again
    // and f would point into freed memory.
    const TIntakeFormulier form = *f;
    KvlVraag(QStringLiteral("Formulier \"") + form.Naam +
                 QStringLiteral("\" met alle vragen verwijderen? Al ingevulde lijsten bij klanten blijven bewaard."),
             [this, zelf = QPointer<TFmxIntakeFormulieren>(this), form] {
                 if (!zelf)
                     return;
                 // Each record gone from the server is its delete done, also
                 // after a lost answer: a next press goes on where this one
                 // stopped.
                 try {
                     for (const TIntakeVraag& v : FVragen)
                         VerwijderVraagRecord(v);
                     VoerVerwijdering(
                         FVerwijderen, QStringLiteral("Formulier/%1").arg(form.Id), [&form] { Client().Delete(form); },
                         [id = form.Id] { return !Client().Get<TIntakeFormulier>(id).has_value(); });
                 } catch (const std::exception& e) {
                     KvlMelding(QStringLiteral("Verwijderen mislukt: ") + GebruikersTekst(e));
                 }
                 // Checked once more, because the screen may have gone while the delete or its
                 // message was running. The list is read again after a failure too, since some
                 // questions may already be deleted.
                 if (zelf)
                     LaadLijst(0);
             });
}

// The key carries the record type because forms and questions share FVerwijderen: question 5 and
// form 5 must not be taken for each other. The delete counts as done when the server no longer
// returns the record.
void TFmxIntakeFormulieren::VerwijderVraagRecord(const TIntakeVraag& v)
{
    VoerVerwijdering(
        FVerwijderen, QStringLiteral("Vraag/%1").arg(v.Id), [&v] { Client().Delete(v); },
        [id = v.Id] { return !Client().Get<TIntakeVraag>(id).has_value(); });
}

void TFmxIntakeFormulieren::VerwijderVraag()
{
    const int i = GekozenVraag();
    if (i < 0)
        return;
    // A copy, since reading the questions again replaces FVragen while the confirmation may still
    // be open.
    const TIntakeVraag v = FVragen[size_t(i)];
    KvlVraag(QStringLiteral("Vraag \"") + v.Tekst + QStringLiteral("\" verwijderen?"),
             [this, zelf = QPointer<TFmxIntakeFormulieren>(this), v] {
        if (!zelf)
            return;
        try {
            VerwijderVraagRecord(v);
        } catch (const std::exception& e) {
            KvlMelding(QStringLiteral("Verwijderen mislukt: ") + GebruikersTekst(e));
        }
        if (zelf)
            LaadVragen(-1);
    });
}

// Opens the window for a new or an existing question. OK checks the input, saves, closes the
// window and reads the questions again; on wrong input or a failed save the window stays open with
// what was typed.
void TFmxIntakeFormulieren::BewerkVraag(const TIntakeVraag& vraag, bool nieuw)
{
    auto* V = new TKvlVenster(FForm, nieuw ? QStringLiteral("Nieuwe vraag") : QStringLiteral("Vraag"), 600, 470);
    FVenster = V;
    QLineEdit* edTekst = V->Invoer(QStringLiteral("Vraag"), vraag.Tekst);
    edTekst->setObjectName(QStringLiteral("EdTekst"));
    edTekst->setMaxLength(500);
    QStringList namen;
    for (const char16_t* n : IntakeSoortNamen)
        namen << QString::fromUtf16(n);
    QComboBox* cbSoort = V->Keuze(QStringLiteral("Soort"), namen, SoortIndex(vraag.Soort));
    cbSoort->setObjectName(QStringLiteral("CbSoort"));
    QString opties = vraag.Opties.value_or(QString());
    // The text box works with single line feeds, so the stored line ends are converted before the
    // options are shown.
    opties.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QPlainTextEdit* memOpties =
        V->Tekstvak(QStringLiteral("Keuzes (\u00e9\u00e9n per regel; bij keuzelijst en meerkeuze)"), opties, 110);
    memOpties->setObjectName(QStringLiteral("MemOpties"));
    QLineEdit* edToel =
        V->Invoer(QStringLiteral("Toelichting (niet verplicht, bv. een voorbeeld)"), vraag.Toelichting.value_or(QString()));
    edToel->setObjectName(QStringLiteral("EdToelichting"));
    QCheckBox* vkVerplicht = V->Vink(QStringLiteral("Verplicht in te vullen"), vraag.Verplicht);
    vkVerplicht->setObjectName(QStringLiteral("VkVerplicht"));
    V->Knop(QStringLiteral("Annuleren"), [V] { V->Sluit(); }, false, true, 110);
    // The question is captured by value: the callers pass a local variable or an element of
    // FVragen, and neither need exist any more when OK is pressed.
    V->Knop(QStringLiteral("OK"), [this, V, vraag, nieuw, edTekst, cbSoort, memOpties, edToel, vkVerplicht] {
        const QString tekst = edTekst->text().trimmed();
        if (tekst.isEmpty()) {
            KvlMelding(QStringLiteral("Vul de vraag in."));
            return;
        }
        // Starts from the loaded question, so that fields the window does not show, such as Id and
        // Volgorde, keep their value.
        TIntakeVraag v = vraag;
        // A combo box without a selection reports -1, which would be out of range for
        // IntakeSoorten; it counts as the first kind.
        const int soort = cbSoort->currentIndex() < 0 ? 0 : cbSoort->currentIndex();
        v.Tekst = tekst;
        v.Soort = QString::fromUtf16(IntakeSoorten[size_t(soort)]);
        // Options are stored one per line with CR LF between them.
        v.Opties = KvlMemoNullTekst(memOpties, vraag.Opties);
        v.Toelichting = BeheerNullTekst(edToel->text());
        // A heading has no answer, so it is never stored as required, whatever the box says.
        v.Verplicht = soort != 6 && vkVerplicht->isChecked();
        // Only the two choice kinds need options. Lines with nothing but blanks count as empty.
        if ((soort == 3 || soort == 4) && v.Opties.value_or(QString()).trimmed().isEmpty()) {
            KvlMelding(QStringLiteral("Vul de keuzes in (\u00e9\u00e9n per regel)."));
            return;
        }
        int kies = GekozenVraag();
        try {
            if (nieuw) {
                const TIntakeFormulier* f = Huidig();
                if (!f)
                    return;
                v.Formulier = kvl::TVerwijzing<TIntakeFormulier>::NaarId(f->Id);
                // FVragen is sorted by Volgorde, so the last one has the highest place: after 40
                // comes 50, and the first question of a form gets 10.
                v.Volgorde = FVragen.empty() ? 10 : FVragen.back().Volgorde + 10;
                // The new question sorts last, so the old size is its index after reading: with
                // three questions it is 3, the fourth row.
                kies = int(FVragen.size());
                // After a lost answer the question is looked for in its
                // form, at its place with its text.
                PostEenmaal(FNieuweVraag, QString::number(f->Id), v,
                            [formulier = f->Id, volgorde = v.Volgorde, tekst](const TIntakeVraag& x) {
                                return x.Formulier.Id() == formulier && x.Volgorde == volgorde && x.Tekst == tekst;
                            });
            } else {
                // herhaalbaar: an existing question: puts it as shown over what the server holds now
                kvl::PutSamengevoegd(Client(), vraag, v,
                                     {QStringLiteral("De vraag"),
                                      {{QStringLiteral("Tekst"), QStringLiteral("Vraag")},
                                       {QStringLiteral("Soort"), QStringLiteral("Soort")},
                                       {QStringLiteral("Opties"), QStringLiteral("Opties")},
                                       {QStringLiteral("Verplicht"), QStringLiteral("Verplicht")}}});
            }
        } catch (const std::exception& e) {
            KvlMelding(QStringLiteral("Opslaan mislukt: ") + GebruikersTekst(e));
            return;
        }
        V->Sluit();
        LaadVragen(kies);
    }, true, true, 110);
    V->Toon();
    edTekst->setFocus();
}

// Posts one question and leaves an exception to the caller. Without options the field stays unset.
// It does not look for an earlier copy itself; VulVoorbeeldAan does that before calling.
void TFmxIntakeFormulieren::VoegVraagToe(int formulier, const QString& tekst, const QString& soort,
                                         const QStringList& opties, bool verplicht, int volgorde)
{
    TIntakeVraag v;
    v.Formulier = kvl::TVerwijzing<TIntakeFormulier>::NaarId(formulier);
    v.Tekst = tekst;
    v.Soort = soort;
    if (!opties.isEmpty())
        v.Opties = opties.join(kCrLf);
    v.Verplicht = verplicht;
    v.Volgorde = volgorde;
    Client().Post(v);
}

// Swaps the selected question with its neighbour and renumbers the list as 10, 20, 30 and so on.
// Without a selection, or past either end, nothing happens.
void TFmxIntakeFormulieren::Verplaats(int stap)
{
    const int i = GekozenVraag();
    if (i < 0 || i + stap < 0 || size_t(i + stap) >= FVragen.size())
        return;
    std::swap(FVragen[size_t(i)], FVragen[size_t(i + stap)]);
    try {
        for (size_t k = 0; k < FVragen.size(); ++k) {
            TIntakeVraag& v = FVragen[k];
            // Only questions whose number changes are sent. Moving the first of 10, 20, 30 down
            // costs two puts and leaves the third alone. Numbers with gaps or duplicates are put
            // right along the way.
            if (v.Volgorde != int(k + 1) * 10) {
                // The question as loaded, kept because the merge needs the old value next to the
                // new one.
                const TIntakeVraag geladen = v;
                v.Volgorde = int(k + 1) * 10;
                // herhaalbaar: sets the order
                v = kvl::PutSamengevoegd(Client(), geladen, v,
                                         {QStringLiteral("De vraag"), {{QStringLiteral("Volgorde"), QStringLiteral("Volgorde")}}});
            }
        }
    } catch (const std::exception& e) {
        KvlMelding(QStringLiteral("Verplaatsen mislukt: ") + GebruikersTekst(e));
    }
    // Also runs after a failure, when some questions may have their new number and others not;
    // reading again shows the order the server holds. The selection goes to the row the question
    // was moved to.
    LaadVragen(i + stap);
}

namespace {

// One question of the sample form. Soort must be a code from IntakeSoorten, and Opties is filled
// only for the choice kinds.
struct TVoorbeeldVraag {
    const char16_t* Tekst;
    const char16_t* Soort;
    bool Verplicht;
    QStringList Opties;
};

// The sample form's questions, at places 10, 20, ...
std::vector<TVoorbeeldVraag> VoorbeeldVragen()
{
    return {
        {u"Uw klachten", u"kop", false, {}},
        {u"Wat is de reden van uw bezoek? Welke klachten heeft u aan uw voeten?", u"tekst", true, {}},
        {u"Hoeveel pijn heeft u? (1 = geen pijn, 10 = ondraaglijk)", u"schaal", false, {}},
        {u"Hoe lang heeft u deze klachten al?", u"open", false, {}},
        {u"Uw gezondheid", u"kop", false, {}},
        {u"Heeft u een van deze aandoeningen?", u"meerkeuze", false,
         {QStringLiteral("Diabetes"), QStringLiteral("Reuma"), QStringLiteral("Slechte doorbloeding / vaatlijden"),
          QStringLiteral("Gevoelloosheid in de voeten (neuropathie)"), QStringLiteral("Kanker (nu of in het verleden)"),
          QStringLiteral("Huidaandoening (bv. eczeem, psoriasis)")}},
        {u"Gebruikt u bloedverdunners?", u"janee", true, {}},
        {u"Welke medicijnen gebruikt u?", u"tekst", false, {}},
        {u"Bent u ergens allergisch voor (pleisters, latex, jodium)?", u"open", false, {}},
        {u"Heeft u een pacemaker?", u"janee", false, {}},
        {u"Schoeisel en doel", u"kop", false, {}},
        {u"Welke schoenen draagt u meestal?", u"keuze", false,
         {QStringLiteral("Gewone schoenen"), QStringLiteral("Schoenen met steunzolen"),
          QStringLiteral("Orthopedische schoenen"), QStringLiteral("Slippers of sandalen"), QStringLiteral("Wisselend")}},
        {u"Wat wilt u met de behandeling bereiken?", u"tekst", false, {}},
        {u"Mogen wij uw gegevens zo nodig delen met uw huisarts of podotherapeut?", u"janee", true, {}},
    };
}

} // namespace

// Adds the sample questions the form does not have yet, so it can be run again after stopping
// halfway. A question counts as present only with the same text at its own place.
void TFmxIntakeFormulieren::VulVoorbeeldAan(int formulier)
{
    const std::vector<TIntakeVraag> er =
        Client().List<TIntakeVraag>(QStringLiteral("$filter=Formulier/Id eq %1&$orderby=Volgorde,Id").arg(formulier));
    int volgorde = 10;
    for (const TVoorbeeldVraag& v : VoorbeeldVragen()) {
        const QString tekst = QString::fromUtf16(v.Tekst);
        const bool staat = std::any_of(er.begin(), er.end(), [&](const TIntakeVraag& x) {
            return x.Volgorde == volgorde && x.Tekst == tekst;
        });
        if (!staat)
            // herhaalbaar: adds only the questions the form lacks, read just before
            VoegVraagToe(formulier, tekst, QString::fromUtf16(v.Soort), v.Opties, v.Verplicht, volgorde);
        // Counts on for a question that was already there as well. Each sample question thus keeps
        // a fixed place, from 10 to 140, which the comparison above needs on a second run.
        volgorde += 10;
    }
}

// Makes the sample form and fills it with questions as one repeatable action. FVoorbeeld takes the
// highest form id beforehand, so that a later press can recognise the form by its name among those
// with a higher id.
void TFmxIntakeFormulieren::MaakVoorbeeld()
{
    TIntakeFormulier f;
    f.Naam = QStringLiteral("Intake pedicure");
    f.Inleiding = QStringLiteral("Fijn dat u bij ons komt. Met deze vragen kunnen wij de behandeling goed "
                                 "voorbereiden. Uw antwoorden vallen onder het medisch beroepsgeheim.");
    f.Actief = true;
    f.AutomatischNieuweKlant = false;
    f.Volgorde = 10;
    int id = 0;
    try {
        // The form and its questions are several posts: after any failure
        // the next press looks for the form made since and adds the
        // questions it lacks, instead of making a second sample.
        id = FVoorbeeld.VoerMetVooraf(
            {}, [] { return HoogsteId<TIntakeFormulier>(); },
            [this, &f] {
                // The form goes first, because its id is needed to attach the questions.
                Client().Post(f);
                VulVoorbeeldAan(f.Id);
                return f.Id;
            },
            [naam = f.Naam](int voor) {
                return EersteNaId<TIntakeFormulier>(voor, [&naam](const TIntakeFormulier& x) { return x.Naam == naam; });
            },
            TNaFout::Elke);
        // The form was found from an earlier attempt instead of being posted now, so its questions
        // may be incomplete and are filled in here.
        if (FVoorbeeld.Nagekeken()) {
            try {
                VulVoorbeeldAan(id);
            } catch (...) {
                // Filling in failed again, so the action is marked as uncertain once more. The
                // form's id is known by now, and the lookup for the next press simply returns it.
                // The exception goes on to the message below.
                FVoorbeeld.ZetOnzeker({}, [id] { return std::optional<int>(id); });
                throw;
            }
        }
    } catch (const std::exception& e) {
        KvlMelding(QStringLiteral("Voorbeeld maken mislukt: ") + GebruikersTekst(e));
    }
    // A form made before a question failed is shown.
    LaadLijst(id != 0 ? id : f.Id);
}
