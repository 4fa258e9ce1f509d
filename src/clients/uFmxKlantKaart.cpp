/*
 * Builds the client card and binds it to one client at a time: a header with buttons, a warning
 * banner and six stacked tab pages. Open and OpenNieuw put the client in FKlant and a second copy
 * in FOpgeslagen, then refresh the fields and header from there. With the dossier right, Open also
 * loads the lists, the foot card and the photos; without it the tabs stay hidden and the first
 * page is all there is. The windows behind the header buttons are made on first use and kept for
 * later clients. A single dialog can lie over the form, and its OK action lives as long as it
 * does.
 */
#include "uFmxKlantKaart.h"

#include "uIosDossier.h"

#include "uAgendaData.h"
#include "uClientSession.h"
#include "uFmxDossierFotos.h"
#include "uFmxVoetenkaart.h"
#include "uGebruikersTekst.h"
#include "uKlantData.h"
#include "uKlantRegels.h"
#include "uKvlEenMelding.h"
#include "uKvlTaak.h"
#include "uRechten.h"
#include "uSpraakOpname.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>
#include <cmath>

namespace {

// Rounds to the nearest whole number, halves away from zero: 12.5 gives 13, where a plain cast
// would give 12.
int Px(float f)
{
    return int(std::lround(f));
}

bool Mag(TRecht r)
{
    return TClientSession::Instance().Mag(r);
}

} // namespace

// ---------- helpers ----------

void LeegLijst(TKvlScroll* lijst)
{
    if (!lijst)
        return;
    // Direct children only, because deeper widgets go with their tile. The result is a separate
    // list, so children can disappear while the loop runs.
    const auto kinderen = lijst->Inhoud()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget* w : kinderen)
        Opruimen(w);
}

TKvlKnopVlak* KaartKnop(QWidget* ouder, const QString& tekst, int soort, KvlUitlijn uitlijn, QMargins marges,
                        int breedte, int hoogte, TProc opKlik)
{
    TKvlKnopVlak* k = KvlKnop(ouder, tekst, soort, std::move(opKlik));
    KvlZetUitlijn(k, uitlijn);
    KvlZetMarges(k, marges);
    // A width or height of 0 or less, such as the -1 most callers pass for the height, leaves the
    // button's own size alone.
    if (breedte > 0)
        KvlZetBreedte(k, breedte);
    if (hoogte > 0)
        KvlZetHoogte(k, hoogte);
    // Kind 0, used for "OK" in the dialog, gets no border.
    if (soort != 0)
        k->ZetRand(Thema().Lijn, 1);
    return k;
}

// ---------- birth date ----------

TGeboorteVeld::TGeboorteVeld(QWidget* ouder) : TKvlDatumVeld(ouder)
{
    // The calendar exists only when the field has a calendar popup; otherwise there is nothing to
    // watch.
    if (QCalendarWidget* c = calendarWidget())
        c->installEventFilter(this);
}

void TGeboorteVeld::stepBy(int stappen)
{
    // The first step in an empty field only puts the start date in, whatever the number of steps;
    // the next one counts from there.
    if (Leeg()) {
        setDate(Begin());
        return;
    }
    TKvlDatumVeld::stepBy(stappen);
}

bool TGeboorteVeld::eventFilter(QObject* o, QEvent* e)
{
    // An empty field opens its calendar in January 1960, not in 1900.
    if (e->type() == QEvent::Show && Leeg())
        if (auto* c = qobject_cast<QCalendarWidget*>(o))
            c->setCurrentPage(Begin().year(), Begin().month());
    // The event is passed on, not swallowed: the calendar must still show after its page was set.
    return TKvlDatumVeld::eventFilter(o, e);
}

// ---------- the card ----------

TFmxKlantKaart::TFmxKlantKaart(QObject* eigenaar, QWidget* vorm, QWidget* ouder)
    : QObject(eigenaar), FForm(vorm)
{
    FVlak = new QWidget(KvlDoel(ouder));
    FVlak->setObjectName(QStringLiteral("klantkaart"));
    KvlDock(FVlak, KvlUitlijn::Vullen);
    TKvlDock::Van(FVlak);
    // Guards the surface for the destructor: if the parent destroys it first, this pointer turns
    // null and nothing is deleted twice.
    FVlakWacht = FVlak;
    Bouw();
    FVlak->show();
}

TFmxKlantKaart::~TFmxKlantKaart()
{
    // A recording nobody can stop any more is thrown away.
    if (TSpraakOpname::Bezig())
        TSpraakOpname::Annuleer();
    // Each of these is null until its button was first used, and deleting null does nothing. They
    // are made on the form, which can outlive the card, while callbacks in some of them point at
    // this object.
    delete FNotities;
    delete FDocumenten;
    delete FIntake;
    delete FRiab;
    if (FDialoog)
        delete FDialoog.data();
    // The parent may outlive the card.
    delete FVlakWacht.data();
}

void TFmxKlantKaart::Bouw()
{
    const TKvlThema t = Thema();
    const int m = Px(t.Marge);

    // Header: buttons on the right, name above the summary on the left.
    auto* kop = new QWidget(FVlak);
    FKop = kop;
    KvlDock(kop, KvlUitlijn::Boven, QMargins(m, 8, m, 0), -1, 64);
    TKvlDock::Van(kop);
    FKopKnoppen = new QWidget(kop);
    KvlDock(FKopKnoppen, KvlUitlijn::Rechts, {}, 470);
    TKvlDock::Van(FKopKnoppen);
    auto* namen = KvlVulVlak(kop);
    FKopNaam = new TKvlLabel(namen);
    FKopNaam->ZetLetter(t.TitelGrootte - 4, true);
    FKopNaam->ZetKleur(t.Tekst);
    FKopNaam->ZetAfkappen(true);
    KvlDock(FKopNaam, KvlUitlijn::Boven, {}, -1, 32);
    FKopSub = new TKvlLabel(namen);
    FKopSub->ZetLetter(t.KleinGrootte);
    FKopSub->ZetKleur(t.TekstZacht);
    FKopSub->ZetAfkappen(true);
    KvlDock(FKopSub, KvlUitlijn::Boven, {}, -1, 24);

    // Cheat-sheet banner.
    FLetOp = new TKvlVlak(FVlak);
    FLetOp->ZetVulling(0xFFFFF4CC);
    FLetOp->ZetRand(0xFFE8C766, 1);
    FLetOp->ZetHoek(6);
    KvlDock(FLetOp, KvlUitlijn::Boven, QMargins(m, 4, m, 0), -1, 34);
    FLetOpTekst = new TKvlLabel(FLetOp);
    FLetOpTekst->setWordWrap(true);
    FLetOpTekst->ZetKleur(0xFF6B4E00);
    FLetOpTekst->ZetLetter(t.KleinGrootte);
    FLetOpTekst->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    KvlDock(FLetOpTekst, KvlUitlijn::Vullen, QMargins(10, 2, 10, 2));
    // Stays hidden until ZetLetOp finds a text, which also sets the height to fit it.
    FLetOp->hide();

    // Tabs and pages.
    FTabs = new TKvlSegment(FVlak,
                            {QStringLiteral("Gegevens"), QStringLiteral("Behandelingen"), QStringLiteral("Anamnese"),
                             QStringLiteral("Dossier"), QStringLiteral("Voetenkaart"), QStringLiteral("Foto's")},
                            [this](int i) { ToonTab(i); });
    KvlZetMarges(FTabs, QMargins(m, 10, m, 6));
    KvlZetHoogte(FTabs, 34);
    // All pages fill the same area, so just one may be visible at a time; ToonTab keeps to that
    // after this start on page 0.
    for (size_t i = 0; i < FPaginas.size(); ++i) {
        FPaginas[i] = new QWidget(FVlak);
        FPaginas[i]->setObjectName(QStringLiteral("pagina%1").arg(i));
        KvlDock(FPaginas[i], KvlUitlijn::Vullen);
        TKvlDock::Van(FPaginas[i]);
        FPaginas[i]->setVisible(i == 0);
    }
    // The page numbers follow the tab captions above. RiabKaart relies on number 4 being
    // "Voetenkaart", so moving a tab means changing it there too.
    BouwGegevens(FPaginas[0]);
    BouwBehandelingen(FPaginas[1]);
    BouwAnamnese(FPaginas[2]);
    BouwDossier(FPaginas[3]);
    FVoetenkaart = new TFmxVoetenkaart(this, FForm, FPaginas[4]);
    FVoetenkaart->OnInspreken = [this] { InsprekenTik(); };
    FFotos = new TFmxDossierFotos(this, FForm, FPaginas[5]);
    if (Mag(TRecht::rDossier))
        BouwSpraak();

    BouwKop();
    FTabs->setVisible(Mag(TRecht::rDossier));
    // No client is bound yet, so the buttons have nothing to open; Open shows them.
    FKopKnoppen->hide();
    // From here on a change of the header's width, or of the buttons being shown, lets SchikKop
    // decide again whether both fit side by side.
    kop->installEventFilter(this);
    FKopKnoppen->installEventFilter(this);
    ZetKop();
    // "Opslaan" was made first, in the bar under the page: Tab reaches it
    // after the page's last field. (Set once every page exists: before,
    // Qt takes the order as already right when it goes round the window.)
    QWidget::setTabOrder(chkAi, FKnopOpslaan);
}

void TFmxKlantKaart::BouwKop()
{
    const bool dossier = Mag(TRecht::rDossier);
    const bool klanten = Mag(TRecht::rKlanten);
    auto knop = [this](const QString& tekst, int breedte, bool zichtbaar, std::function<void()> open) {
        // The dossier pages open from here; a new client has none.
        TKvlKnopVlak* k = KaartKnop(FKopKnoppen, tekst, 1, KvlUitlijn::Rechts, QMargins(6, 14, 0, 14), breedte, -1,
                                    [this, open] {
                                        // The header buttons share this guard, so the actions
                                        // below can count on a saved client in FKlant.
                                        if (FIsNieuw || !FHeeftKlant)
                                            return;
                                        open();
                                    });
        // A button the user has no right to is still made but hidden, so the members are set for
        // every user.
        k->setVisible(zichtbaar);
        return k;
    };
    // Docked from the right in this order: "RIAB" stands rightmost.
    FKnopRiab = knop(QStringLiteral("RIAB"), 80, dossier, [this] {
        // Made once with its callbacks; Toon then gets the client of the moment at each click, so
        // the window can serve one client after another.
        if (!FRiab) {
            FRiab = new TIosRiab(FForm);
            FRiab->OnKaart = [this](int id, bool alleenLezen, TProc terug) { RiabKaart(id, alleenLezen, std::move(terug)); };
            FRiab->OnGewijzigd = [this] { RiabBijgewerkt(); };
            // When the form goes away while its foot card is open on the tab page, the page must
            // leave that mode as well.
            FRiab->OnFormWeg = [this] {
                if (FVoetenkaart->InRiab())
                    FVoetenkaart->VerlaatRiab();
            };
        }
        FRiab->Toon(FKlant.Id, FKlant.VolledigeNaam());
    });
    FKnopIntake = knop(QStringLiteral("Intake"), 90, dossier, [this] {
        if (!FIntake)
            FIntake = new TIosIntake(FForm);
        FIntake->Toon(FKlant.Id, FKlant.VolledigeNaam());
    });
    FKnopDocumenten = knop(QStringLiteral("Documenten"), 120, dossier, [this] {
        if (!FDocumenten)
            FDocumenten = new TIosDocumenten(FForm);
        FDocumenten->Toon(FKlant.Id, FKlant.VolledigeNaam());
    });
    FKnopNotities = knop(QStringLiteral("Notities"), 100, klanten, [this] {
        if (!FNotities) {
            FNotities = new TIosNotities(FForm);
            // The banner is read again, because a changed note can change the warning text.
            FNotities->OnGewijzigd = [this] { ZetLetOp(); };
        }
        FNotities->Toon(FKlant.Id, FKlant.VolledigeNaam());
    });
    // The header gives the name the room of the buttons a user does not get.
    int nodig = 0;
    // Tests isHidden, not isVisible: isVisible is false as long as a parent is not shown, which
    // would make the total 0 here. All four buttons need 86 + 96 + 126 + 106 = 414; a user with
    // just "Notities" gets 106.
    for (TKvlKnopVlak* k : {FKnopRiab, FKnopIntake, FKnopDocumenten, FKnopNotities})
        if (!k->isHidden())
            nodig += KvlBreedteVan(k) + KvlMargesVan(k).left() + KvlMargesVan(k).right();
    KvlZetBreedte(FKopKnoppen, std::min(470, nodig));
}

bool TFmxKlantKaart::VerslagOnopgeslagen() const
{
    // A report of nothing but spaces or line breaks counts as empty. Without the report field
    // there is nothing to lose either.
    return memVerslag && !memVerslag->toPlainText().trimmed().isEmpty();
}

bool TFmxKlantKaart::RiabOnopgeslagen() const
{
    // False as long as the RIAB window was never opened for this card.
    return FRiab && FRiab->FormGewijzigd();
}

void TFmxKlantKaart::WisVerslag()
{
    if (memVerslag)
        memVerslag->clear();
}

void TFmxKlantKaart::ToonTab(int index)
{
    // Switches the pages only, not the tab bar: code that changes tab without a click also calls
    // ZetIndex. An index outside the range would hide every page.
    for (size_t i = 0; i < FPaginas.size(); ++i)
        FPaginas[i]->setVisible(int(i) == index);
}

void TFmxKlantKaart::RiabKaart(int kaartId, bool alleenLezen, std::function<void()> terug)
{
    const int vorige = FTabs->Index();
    // The way back, handed to the foot card: it restores the tab that was open before and then
    // calls terug, if there is one. Opened from tab 1, the form shows on tab 4 and ends on tab 1
    // again.
    auto naarVorige = [this, vorige, terug] {
        FTabs->ZetIndex(vorige);
        ToonTab(vorige);
        if (terug)
            terug();
    };
    FTabs->ZetIndex(4);
    ToonTab(4);
    try {
        FVoetenkaart->OpenRiab(kaartId, alleenLezen, naarVorige);
    } catch (...) {
        // The form's page shows again over the tab it came from.
        FVoetenkaart->StopRiab();
        // Restores the tab without calling terug; the caller learns of the failure from the
        // exception passed on below.
        FTabs->ZetIndex(vorige);
        ToonTab(vorige);
        throw;
    }
}

void TFmxKlantKaart::LaadVerzekeraars()
{
    // Fetched once and kept for later clients. An empty answer is not remembered as an answer, so
    // the next client asks again.
    if (FVerzekeraars.empty())
        FVerzekeraars = TKlantData::Verzekeraars();
}

void TFmxKlantKaart::Open(int klantId)
{
    // A recording belongs to the client it was started for.
    if (FOpnameTimer && TSpraakOpname::Bezig() && FOpnameDoel.KlantId != klantId)
        StopEnVerstuur();
    FVoetenkaart->StopRiab();
    // Works on a local copy: when this load throws, FKlant still holds the previous client.
    TKlant k = TKlantData::Haal(klantId);
    // Before the client is bound: a failed load leaves the card as it was,
    // never bound to a client whose fields it does not show.
    LaadVerzekeraars();
    // The risk-inventory page belongs to the client it was opened for.
    if (FRiab && KlantId() != klantId)
        FRiab->Vergeet();
    // Copied first and moved second, since k may not be used after the move.
    FKlant = k;
    FOpgeslagen = std::move(k);
    FHeeftKlant = true;
    FIsNieuw = false;
    Vul();
    ZetKop();
    ZetLetOp();
    FKopKnoppen->show();
    const bool dossier = Mag(TRecht::rDossier);
    FTabs->setVisible(dossier);
    // Without the dossier right the work ends here, so the dossier lists, foot card and photos are
    // not even requested.
    if (!dossier)
        return;
    // Lists that fail are told in one message, not a box per list.
    TKvlEenMelding eenMelding;
    VulBehandelingen();
    VulDossier();
    // Caught here, so that a foot card that cannot be loaded does not keep the photos from
    // loading.
    try {
        FVoetenkaart->Laad(klantId);
    } catch (const std::exception& e) {
        KvlMelding(QStringLiteral("Voetenkaart ophalen mislukt: ") + GebruikersTekst(e));
    }
    FFotos->Laad(klantId);
}

void TFmxKlantKaart::OpenNieuw()
{
    // Open lets a recording run on when the same client is opened again; a new client is never the
    // one recorded for, so here it always stops.
    if (FOpnameTimer && TSpraakOpname::Bezig())
        StopEnVerstuur();
    LaadVerzekeraars();
    if (FRiab)
        FRiab->Vergeet();
    FKlant = TKlantData::Nieuw();
    FOpgeslagen = FKlant;
    FHeeftKlant = true;
    FIsNieuw = true;
    FNieuweKlant.VergeetAlles();
    Vul();
    ZetKop();
    FLetOp->hide();
    FKopKnoppen->hide();
    // Goes back to the first page before the tabs are hidden; otherwise the user could be left on
    // a page of the previous client with no tab to leave it by.
    FTabs->ZetIndex(0);
    ToonTab(0);
    FTabs->hide();
    // Removes the previous client's tiles, which would otherwise stay behind on the hidden pages.
    LeegLijst(FBehLijst);
    LeegLijst(FAnaLijst);
    LeegLijst(FDosLijst);
    edVoornaam->setFocus();
}

void TFmxKlantKaart::ZetKop()
{
    if (!FHeeftKlant || FIsNieuw) {
        FKopNaam->setText(QStringLiteral("Nieuwe klant"));
        FKopSub->setText(QStringLiteral("Vul de gegevens in en klik op Opslaan."));
        // Both branches end in SchikKop, because a different text can change whether the buttons
        // still fit beside it.
        SchikKop();
        return;
    }
    FKopNaam->setText(FKlant.VolledigeNaam());
    FKopSub->setText(KlantSamenvatting(FKlant));
    SchikKop();
}

void TFmxKlantKaart::SchikKop()
{
    const int knoppen = FKopKnoppen->isHidden() ? 0 : KvlBreedteVan(FKopKnoppen);
    // The wider of the two lines counts, plus 8 to spare. With 300 for the text and 414 for the
    // buttons, a header 700 wide is too narrow for 714, so the buttons go below and the header
    // doubles from 64 to 128; at 800 they stay on the right.
    const int naam = std::max(QFontMetrics(FKopNaam->font()).horizontalAdvance(FKopNaam->text()),
                              QFontMetrics(FKopSub->font()).horizontalAdvance(FKopSub->text())) + 8;
    const bool eronder = knoppen > 0 && naam + knoppen > FKop->width();
    // Stops when the layout is already as wanted. Setting the heights below resizes the header,
    // which calls this method again through eventFilter; this test ends that circle.
    if ((KvlUitlijnVan(FKopKnoppen) == KvlUitlijn::Onder) == eronder)
        return;
    KvlZetUitlijn(FKopKnoppen, eronder ? KvlUitlijn::Onder : KvlUitlijn::Rechts);
    KvlZetHoogte(FKopKnoppen, eronder ? 64 : -1);
    KvlZetHoogte(FKop, eronder ? 128 : 64);
}

bool TFmxKlantKaart::eventFilter(QObject* o, QEvent* e)
{
    if ((o == FKop && e->type() == QEvent::Resize) ||
        (o == FKopKnoppen && (e->type() == QEvent::Show || e->type() == QEvent::Hide)))
        SchikKop();
    // The filter only watches; the events go on to their widgets.
    return QObject::eventFilter(o, e);
}

void TFmxKlantKaart::ZetLetOp()
{
    QString tekst;
    // The cheat sheet is asked for only with a saved client and the client right; in other cases
    // the text stays empty and the banner hides.
    if (FHeeftKlant && !FIsNieuw && Mag(TRecht::rKlanten))
        tekst = TAgendaData::Spiekbriefje(FKlant.Id, false).trimmed();
    FLetOp->setVisible(!tekst.isEmpty());
    FLetOpTekst->setText(QStringLiteral("LET OP: ") + tekst);
    KvlZetHoogte(FLetOp, LetOpHoogte(tekst));
}

QWidget* TFmxKlantKaart::Tegel(TKvlScroll* lijst, const QString& titel, const QString& body, const QString& rechts)
{
    const TKvlThema t = Thema();
    auto* tegel = new TKvlVlak(lijst->Inhoud());
    tegel->ZetVulling(t.Vlak);
    tegel->ZetRand(t.Lijn, 1);
    tegel->ZetHoek(6);
    KvlDock(tegel, KvlUitlijn::Boven, QMargins(Px(t.Marge), 4, Px(t.Marge), 0), -1, TegelHoogte(body));
    auto* kop = new QWidget(tegel);
    KvlDock(kop, KvlUitlijn::Boven, QMargins(10, 6, 10, 0), -1, 22);
    TKvlDock::Van(kop);
    // Docked before the title, so that the title fills what is left and is cut off there instead
    // of running under this text.
    if (!rechts.isEmpty()) {
        auto* r = new TKvlLabel(kop, rechts);
        r->setObjectName(QStringLiteral("rechts"));
        r->ZetLetter(t.TekstGrootte, true);
        r->ZetKleur(t.Tekst);
        r->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        KvlDock(r, KvlUitlijn::Rechts, {}, 140);
    }
    auto* titelLabel = new TKvlLabel(kop, titel);
    titelLabel->setObjectName(QStringLiteral("titel"));
    titelLabel->ZetLetter(t.TekstGrootte, true);
    titelLabel->ZetKleur(t.Tekst);
    titelLabel->ZetAfkappen(true);
    KvlDock(titelLabel, KvlUitlijn::Vullen);
    // A body of only white space gets no label, so the tile is just its heading line.
    if (!body.trimmed().isEmpty()) {
        auto* b = new TKvlLabel(tegel, body);
        b->setObjectName(QStringLiteral("body"));
        b->setWordWrap(true);
        b->ZetLetter(t.TekstGrootte);
        b->ZetKleur(t.TekstZacht);
        b->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        KvlDock(b, KvlUitlijn::Vullen, QMargins(10, 2, 10, 6));
    }
    tegel->show();
    return tegel;
}

// ---------- the card's dialog ----------

QWidget* TFmxKlantKaart::MaakDialoog(const QString& titel, int breedte, int hoogte, std::function<bool()> ok)
{
    // One dialog at a time: an open one is closed first, which also drops its OK action.
    SluitDialoog();
    const TKvlThema t = Thema();
    const int m = Px(t.Marge);
    auto* dim = new TKvlDimLaag(FForm);
    dim->setObjectName(QStringLiteral("kaartdialoog"));
    // Returning true marks the key as handled; other keys are left to the layer.
    dim->OpToets = [this](QKeyEvent* e) {
        if (e->key() == Qt::Key_Escape) {
            SluitDialoog();
            return true;
        }
        return false;
    };
    FDialoog = dim;
    auto* kaart = new TKvlVlak(dim);
    kaart->ZetVulling(t.Vlak);
    kaart->ZetHoek(t.Hoek);
    // Never larger than the window less a margin.
    const int b = std::min(breedte, std::max(FForm->width() - 40, 280));
    // The floors of 280 and 200 win in a small window: one 300 wide gives max(260, 280) = 280.
    // With a window 500 high, a requested height of 600 becomes 460.
    const int h = std::min(hoogte, std::max(FForm->height() - 40, 200));
    KvlDock(kaart, KvlUitlijn::Midden, {}, b, h);

    auto* kop = new TKvlLabel(kaart, titel);
    kop->setObjectName(QStringLiteral("titel"));
    kop->setWordWrap(true);
    kop->ZetLetter(t.KopGrootte + 1, true);
    kop->ZetKleur(t.Tekst);
    KvlDock(kop, KvlUitlijn::Boven, QMargins(m, 14, m, 4));
    KvlZetAutoHoogte(kop, true);

    auto* knoppen = new QWidget(kaart);
    KvlDock(knoppen, KvlUitlijn::Onder, QMargins(m, 8, m, 14), -1, Px(t.KnopHoogte));
    TKvlDock::Van(knoppen);
    QPointer<TKvlDimLaag> deze = dim;
    KaartKnop(knoppen, QStringLiteral("OK"), 0, KvlUitlijn::Rechts, QMargins(8, 0, 0, 0), 110, -1, [this, deze] {
        // A click that still arrives from a dialog already closed or replaced must not run the
        // action of the current one.
        if (deze != FDialoog || !FDialoogOk)
            return;
        // Runs a copy, because the action may close the dialog or open another, and both reset
        // FDialoogOk while it is still busy. An action that returns false keeps the dialog open,
        // for instance to correct a field.
        const auto actie = FDialoogOk;
        if (!actie())
            return;
        // Closed once the click is done, so the action could still read its fields.
        QTimer::singleShot(0, this, [this, deze] {
            // If the action opened a new dialog in the meantime, that one stays.
            if (deze && deze == FDialoog)
                SluitDialoog();
        });
    });
    KaartKnop(knoppen, QStringLiteral("Annuleren"), 1, KvlUitlijn::Rechts, {}, 110, -1, [this] { SluitDialoog(); });

    auto* scroll = new TKvlScroll(kaart);
    KvlDock(scroll, KvlUitlijn::Vullen);
    // Set after SluitDialoog above, which clears it, and before the dialog is shown. The caller
    // gets the empty scroll area to put its fields in.
    FDialoogOk = std::move(ok);
    dim->show();
    dim->raise();
    return scroll->Inhoud();
}

void TFmxKlantKaart::SluitDialoog()
{
    if (!FDialoog)
        return;
    TKvlDimLaag* d = FDialoog;
    // Both members are cleared before hiding, so that code set off by the hiding already finds no
    // dialog.
    FDialoog = nullptr;
    FDialoogOk = nullptr;
    d->hide();
    // Deleted later, not at once: the call can come from a button or key handler of this same
    // dialog, which has to finish first.
    d->deleteLater();
}

bool TFmxKlantKaart::Terug()
{
    // True tells the caller that closing the dialog used up the step back; false leaves that step
    // to the caller.
    if (!FDialoog)
        return false;
    SluitDialoog();
    return true;
}
