#include "uFmxKlanten.h"

#include "uFmxKlantKaart.h"
#include "uFout.h"
#include "uGebruikersTekst.h"
#include "uKlantRegels.h"
#include "uKvlGrid.h"
#include "uSpraakOpname.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTableView>
#include <QTimer>
#include <cmath>
#include <iterator>

namespace {
// The width at which a search field shows its whole prompt.
int PromptBreedte(const QLineEdit* e)
{
    QStyleOptionFrame opt;
    opt.initFrom(e);
    opt.lineWidth = e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e);
    const QMargins tekst = e->textMargins();
    const QMargins inhoud = e->contentsMargins();
    // The edit's own 2-px margin on both sides of its text.
    const int w = e->fontMetrics().horizontalAdvance(e->placeholderText()) + 4 + tekst.left() + tekst.right()
                  + inhoud.left() + inhoud.right();
    return e->style()->sizeFromContents(QStyle::CT_LineEdit, &opt, QSize(w, e->fontMetrics().height()), e).width();
}
} // namespace

TFmxKlanten::TFmxKlanten(QObject* eigenaar, QWidget* vorm, QWidget* ouder)
    : TFmxKlantenBasis(eigenaar, vorm, ouder), FForm(vorm)
{
    const TKvlThema t = Thema();
    FSplitter = new QSplitter(Qt::Horizontal, KvlDoel(ouder));
    FSplitter->setObjectName(QStringLiteral("klantensplitter"));
    FSplitter->setChildrenCollapsible(false);
    FSplitter->setHandleWidth(5);
    // The handle is the list panel's right edge.
    FSplitter->setStyleSheet(QStringLiteral("QSplitter::handle { background: %1; }")
                                 .arg(KvlKleur(t.Lijn).name(QColor::HexRgb)));
    TKvlDock::Van(KvlDoel(ouder))->Voeg(FSplitter, KvlUitlijn::Vullen);

    auto* links = new TKvlVlak(FSplitter);
    links->ZetVulling(0xFFFFFFFF);
    FLinks = links;
    FLinks->setMinimumWidth(320);
    TKvlDock::Van(FLinks);
    auto* balk = new TKvlFilterBalk(FLinks);
    FZoek = balk->Zoek(QStringLiteral("Zoeken"), QStringLiteral("Naam, plaats of telefoon"), 220);
    // At the list's narrowest the prompt stays readable: "+ Nieuw" goes to
    // a second line before the field cuts it.
    FZoek->setMinimumWidth(std::min(220, PromptBreedte(FZoek)));
    balk->Knop(QStringLiteral("+ Nieuw"), 80, [this] { NieuwTik(); }, false);
    FGrid = new TKvlGrid(FLinks, QStringLiteral("klanten"));
    FGrid->Kolom(QStringLiteral("Naam"), 170, TKvlKolSoort::ksTekst);
    // The last three as wide as their captions need; place and phone give
    // that room, so the name keeps its width.
    FGrid->Kolom(QStringLiteral("Plaats"), 96, TKvlKolSoort::ksTekst);
    FGrid->Kolom(QStringLiteral("Telefoon"), 90, TKvlKolSoort::ksTekst);
    FGrid->Kolom(QStringLiteral("Geboortedatum"), 116, TKvlKolSoort::ksDatum);
    FGrid->Kolom(QStringLiteral("Simm's"), 60, TKvlKolSoort::ksGetal);
    FGrid->Kolom(QStringLiteral("Diabetes"), 70, TKvlKolSoort::ksTekst);
    FGrid->ZetStrekKolom(0);
    FGrid->OpenBijKlik = true;
    FGrid->OnOpen = [this](int id) { Kies(id); };
    FGrid->OnOpmaak = [this](int id, int kolom, TKvlCelOpmaak& opmaak) {
        if (kolom != 0 && kolom != 5)
            return;
        const quint8 stijl = FStijl.value(id);
        if (kolom == 0 && (stijl & GeenContactVlag))
            opmaak.Tekstkleur = Thema().Waarschuwing;
        if (kolom == 5 && (stijl & DiabetesVlag)) {
            opmaak.Tekstkleur = Thema().Waarschuwing;
            opmaak.Vet = true;
        }
    };
    if (!TKvlDock::Van(FLinks)->Bevat(FGrid))
        KvlDock(FGrid, KvlUitlijn::Vullen);
    FGridVlak = FGrid->Grid()->viewport();
    FGridVlak->installEventFilter(this);

    FRechts = new QWidget(FSplitter);
    FRechts->setObjectName(QStringLiteral("klantrechts"));
    TKvlDock::Van(FRechts);
    FLeeg = new TKvlLabel(FRechts, QStringLiteral("Kies links een klant, of maak een nieuwe klant aan."));
    FLeeg->setWordWrap(true);
    FLeeg->ZetLetter(t.TekstGrootte);
    FLeeg->ZetKleur(t.TekstZacht);
    KvlDock(FLeeg, KvlUitlijn::Boven, QMargins(30, 40, 30, 0));
    KvlZetAutoHoogte(FLeeg, true);

    FSplitter->addWidget(FLinks);
    FSplitter->addWidget(FRechts);
    FSplitter->setStretchFactor(0, 0);
    FSplitter->setStretchFactor(1, 1);
    FSplitter->setSizes({FLijstGekozen, std::max(ouder->width() - 565, 400)});
    connect(FSplitter, &QSplitter::splitterMoved, this, [this] { FLijstGekozen = FLinks->width(); });
    FSplitter->installEventFilter(this);

    FZoekTimer = new QTimer(this);
    FZoekTimer->setInterval(400);
    FZoekTimer->setSingleShot(true);
    FSplitter->show();
    connect(FZoekTimer, &QTimer::timeout, this, [this] { ZoekNu(); });
    FZoek->installEventFilter(this);
    connect(FZoek, &QLineEdit::textChanged, this, [this] {
        FZoekTimer->stop();
        FZoekTimer->start();
    });
}

TFmxKlanten::~TFmxKlanten()
{
    delete FKaart;
    FKaart = nullptr;
    // The parent page may outlive the screen; the splitter sends events
    // while it goes.
    if (FSplitter)
        FSplitter->removeEventFilter(this);
    if (FGridVlak)
        FGridVlak->removeEventFilter(this);
    delete FSplitter.data();
}

bool TFmxKlanten::eventFilter(QObject* o, QEvent* e)
{
    // The type first: while it is destroyed the splitter is no QSplitter any more.
    if (e->type() == QEvent::KeyPress && o == FZoek) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (!(k->modifiers() & ~Qt::KeypadModifier) && ZoekToets(k->key()))
            return true;
    } else if (e->type() == QEvent::Resize && o == FSplitter)
        PasLijstAan();
    else if (e->type() == QEvent::Resize && o == FGridVlak)
        PasKolommenAan();
    return TFmxKlantenBasis::eventFilter(o, e);
}

void TFmxKlanten::PasLijstAan()
{
    const int beschikbaar = FSplitter->width() - FSplitter->handleWidth();
    const int lijst = KlantLijstBreedte(beschikbaar, FLijstGekozen, FLinks->minimumWidth(),
                                        FKaart ? FKaart->NodigeBreedte() : 0);
    if (lijst != FLinks->width())
        FSplitter->setSizes({lijst, std::max(beschikbaar - lijst, 0)});
}

void TFmxKlanten::PasKolommenAan()
{
    // A narrow list shows whole columns and no sideways scroll: the columns
    // that do not fit beside the name step aside until it is widened.
    QTableView* v = FGrid->Grid();
    std::vector<int> breedtes;
    for (const qreal b : FGrid->HuidigeBreedtes())
        breedtes.push_back(int(std::lround(b)));
    // A column the user filters on stays: hiding it would drop or keep a
    // filter out of sight, and the rows would move under the mouse.
    std::vector<bool> gefilterd(breedtes.size(), false);
    for (size_t k = 0; k < breedtes.size(); ++k)
        if (const QLineEdit* filter = FGrid->Kop()->Editor(int(k) + FGrid->Off()))
            gefilterd[k] = !filter->text().isEmpty();
    const std::vector<bool> zien = KlantKolommenZichtbaar(v->viewport()->width(), breedtes, gefilterd);
    for (size_t k = 0; k < zien.size(); ++k) {
        const int kolom = int(k) + FGrid->Off();
        if (kolom >= v->model()->columnCount() || v->isColumnHidden(kolom) == !zien[k])
            continue;
        v->setColumnHidden(kolom, !zien[k]);
    }
}

void TFmxKlanten::ZoekNu()
{
    FZoekTimer->stop();
    VulLijst();
}

void TFmxKlanten::VulLijst()
{
    std::vector<TKlantRegel> hits;
    try {
        hits = TKlantData::Zoek(FZoek->text());
    } catch (const std::exception& e) {
        FGrid->ZetInfo(QStringLiteral("Zoeken mislukt: ") + GebruikersTekst(e));
        return;
    }
    VulRegels(hits);
}

void TFmxKlanten::VulRegels(const std::vector<TKlantRegel>& hits)
{
    // The few classifications a client can have are made into text once,
    // not once per row.
    static const QString simmsTekst[] = {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"),
                                         QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5")};
    constexpr int simmsAantal = int(std::size(simmsTekst));
    FStijl.clear();
    FStijl.reserve(qsizetype(hits.size()));
    FGrid->Leeg();
    FGrid->Reserveer(int(hits.size()));
    for (const TKlantRegel& r : hits) {
        FGrid->Rij(r.Id, {r.GeenContact ? QStringLiteral("⚠ ") + r.Naam : r.Naam, r.Plaats, r.Telefoon, r.Geboorte,
                          r.Simms >= 0 && r.Simms < simmsAantal ? simmsTekst[r.Simms] : QString::number(r.Simms),
                          r.Diabetes ? QStringLiteral("Ja") : QString()});
        const quint8 stijl = (r.GeenContact ? GeenContactVlag : 0) | (r.Diabetes ? DiabetesVlag : 0);
        if (stijl)
            FStijl.insert(r.Id, stijl);
    }
    FGrid->Klaar();
    PasKolommenAan();
    FGrid->ZetInfo(QStringLiteral("%1 klanten  ·  klik op een klant om de kaart te openen; ⚠ = geen e-mail en geen "
                                  "mobiel")
                       .arg(hits.size()));
    if (FGekozen > 0)
        FGrid->Kies(FGekozen);
}

void TFmxKlanten::Kies(int id)
{
    if (FKaart && FKaart->KlantId() == id)
        return;
    VraagDoorgaan([this, id] { OpenKaart(id); });
}

bool TFmxKlanten::ZoekToets(int toets)
{
    const bool enter = toets == Qt::Key_Return || toets == Qt::Key_Enter;
    if (!enter && toets != Qt::Key_Down)
        return false;
    // What was typed is searched now, not after the pause.
    if (FZoekTimer->isActive())
        ZoekNu();
    if (FGrid->Aantal() == 0)
        return enter;
    if (FGrid->GekozenId() <= 0) {
        const QModelIndex eerste = FGrid->Proxy()->index(0, FGrid->Off());
        if (eerste.isValid())
            FGrid->Kies(FGrid->Model()->Id(FGrid->Proxy()->mapToSource(eerste).row()));
    }
    if (!enter) {
        FGrid->Grid()->setFocus(Qt::TabFocusReason);
        return true;
    }
    const int id = FGrid->GekozenId();
    if (id <= 0)
        return true;
    Kies(id);
    // The work goes on in the card that opened, at its first field.
    if (FKaart && FKaart->KlantId() == id) {
        QWidget* veld = FKaart->edVoornaam && FKaart->edVoornaam->isVisible() ? FKaart->edVoornaam
                                                                              : KvlEersteFocus(FRechts);
        if (veld)
            veld->setFocus(Qt::TabFocusReason);
    }
    return true;
}

void TFmxKlanten::VraagDoorgaan(const TProc& actie)
{
    // A typed report and risk-inventory answers not stored count too: they
    // belong to this client.
    if (FKaart && (FKaart->Gewijzigd() || FKaart->VerslagOnopgeslagen() || FKaart->RiabOnopgeslagen())) {
        KvlVraag(OnopgeslagenVraag(),
                 [this, actie] {
                     if (FKaart)
                         FKaart->WisVerslag();
                     actie();
                 });
        return;
    }
    actie();
}

bool TFmxKlanten::OnopgeslagenWerk() const
{
    // A recording, or one on its way to the server, comes back as a proposal
    // for this card.
    return FKaart && (FKaart->Gewijzigd() || FKaart->VerslagOnopgeslagen() || FKaart->RiabOnopgeslagen() ||
                      FKaart->SpraakBezig() || TSpraakOpname::Bezig());
}

void TFmxKlanten::MaakKaart()
{
    if (FKaart)
        return;
    FKaart = new TFmxKlantKaart(this, FForm, FRechts);
    PasLijstAan();
    FKaart->OnOpgeslagen = [this](int id) {
        FGekozen = id;
        VulLijst();
    };
}

void TFmxKlanten::OpenKaart(int id)
{
    try {
        MaakKaart();
        FKaart->Open(id);
        ToonKaart();
    } catch (const std::exception& e) {
        KvlMelding(QStringLiteral("Klant openen mislukt: ") + GebruikersTekst(e));
        ToonKaart();
    }
}

void TFmxKlanten::NieuwTik()
{
    VraagDoorgaan([this] {
        try {
            MaakKaart();
            FKaart->OpenNieuw();
            ToonKaart();
        } catch (const std::exception& e) {
            KvlMelding(QStringLiteral("Klant openen mislukt: ") + GebruikersTekst(e));
            ToonKaart();
        }
    });
}

void TFmxKlanten::ToonKaart()
{
    // A failed open leaves the card as it was; one that never got a client
    // stays out of sight, so nothing looks like a new client to be saved.
    if (!FKaart)
        return;
    const bool klant = FKaart->HeeftKlant();
    FKaart->Vlak()->setVisible(klant);
    FLeeg->setVisible(!klant);
    FGekozen = FKaart->KlantId();
    if (FGekozen > 0)
        FGrid->Kies(FGekozen);
    else
        FGrid->KiesGeen();
}

void TFmxKlanten::Laad()
{
    if (!IsOnline()) {
        FGrid->ZetInfo(QStringLiteral("Geen verbinding."));
        return;
    }
    VulLijst();
    if (FKaart && FKaart->KlantId() > 0 && !FKaart->Gewijzigd() && !FKaart->RiabOnopgeslagen())
        OpenKaart(FKaart->KlantId());
}

bool TFmxKlanten::Terug()
{
    return FKaart && FKaart->Terug();
}

void TFmxKlanten::OpenKlant(int klantId)
{
    if (klantId <= 0)
        return;
    Kies(klantId);
}
