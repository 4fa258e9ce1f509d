#include "uFmxAgenda.h"

#include "uAgendaRegels.h"
#include "uFout.h"
#include "uKlok.h"
#include "uLokaleInstellingen.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QTimer>
#include <algorithm>

namespace {

int Px(float v) { return int(v + 0.5f); }

// Clears the flag when the load ends, also by an exception.
struct TLaadVlag {
    bool& Vlag;
    explicit TLaadVlag(bool& v) : Vlag(v) { Vlag = true; }
    ~TLaadVlag() { Vlag = false; }
};

// Keeps the painter's pen and brush for the caller, also when drawing fails.
struct TBewaarPen {
    QPainter& P;
    explicit TBewaarPen(QPainter& p) : P(p) { P.save(); }
    ~TBewaarPen() { P.restore(); }
};

QString DagPatroon(int dagen) { return dagen == 1 ? QStringLiteral("dddd d mmmm") : QStringLiteral("ddd d-m"); }

} // namespace

TFmxAgenda::TFmxAgenda(QObject* eigenaar, QWidget* vorm, QWidget* ouder) : TFmxAgendaBasis(eigenaar, vorm, ouder)
{
    FVlak = new QWidget(ouder);
    TKvlDock::Van(ouder)->Voeg(FVlak, KvlUitlijn::Vullen);
    TKvlDock::Van(FVlak);
    Bouw();
    FKlaar = true;
}

TFmxAgenda::~TFmxAgenda()
{
    ++FReisGeneratie;
    // The controls call back into this object: they go with it.
    delete FVlak.data();
}

void TFmxAgenda::Bouw()
{
    const TKvlThema t = Thema();
    const int m = Px(t.Marge);

    // ---- the top bar ----
    FBalk = new QWidget(FVlak);
    KvlDock(FBalk, KvlUitlijn::Boven, QMargins(m, 0, m, 0), -1, 52);
    TKvlDock::Van(FBalk);
    FBalk->setAttribute(Qt::WA_NoSystemBackground);
    const auto knop = [&](const QString& tekst, int breedte, int rechts, TProc actie) {
        TKvlKnopVlak* k = KvlKnop(FBalk, tekst, 1, std::move(actie));
        KvlZetUitlijn(k, KvlUitlijn::Links);
        KvlZetBreedte(k, breedte);
        KvlZetMarges(k, QMargins(0, 9, rechts, 9));
        return k;
    };
    const auto veld = [&](QWidget* w, int breedte, int rechts) {
        KvlDock(w, KvlUitlijn::Links, QMargins(0, 10, rechts, 10), breedte);
    };
    knop(QStringLiteral("‹"), 38, 2, [this] { GaNaarDatum(dtDatum->date().addDays(-Stap())); });
    knop(QStringLiteral("Vandaag"), 86, 2, [this] { GaNaarDatum(Klok::Vandaag()); });
    dtDatum = new QDateEdit(FBalk);
    dtDatum->setLocale(QLocale(QLocale::Dutch, QLocale::Netherlands));
    dtDatum->setDisplayFormat(QStringLiteral("ddd dd-MM-yyyy"));
    dtDatum->setCalendarPopup(true);
    dtDatum->setDate(Klok::Vandaag());
    veld(dtDatum, 140, 2);
    knop(QStringLiteral("›"), 38, 18, [this] { GaNaarDatum(dtDatum->date().addDays(Stap())); });
    cbWeergave = new QComboBox(FBalk);
    cbWeergave->addItems({QStringLiteral("Dag"), QStringLiteral("Werkweek"), QStringLiteral("Week (ma-zo)"),
                          QStringLiteral("Compact")});
    cbWeergave->setCurrentIndex(std::clamp(LeesWeergave(QStringLiteral("AgendaWeergave"), 1), 0, 3));
    veld(cbWeergave, 130, 8);
    cbMedewerker = new QComboBox(FBalk);
    cbMedewerker->addItem(QStringLiteral("Alle medewerkers"));
    veld(cbMedewerker, 210, 14);
    knop(QStringLiteral("Maand"), 76, 4, [this] { MaandTik(); });
    knop(QStringLiteral("Wachtlijst"), 100, 4, [this] { WachtlijstTik(); });
    knop(QStringLiteral("Afdrukken"), 100, 4, [this] { NogNiet(); });
    auto* rechts = new QWidget(FBalk);
    KvlDock(rechts, KvlUitlijn::Rechts, {}, 190);
    TKvlDock::Van(rechts);
    TKvlKnopVlak* nieuw = KvlKnop(rechts, QStringLiteral("+  Nieuwe afspraak"), 0, [this] { NogNiet(); });
    KvlZetUitlijn(nieuw, KvlUitlijn::Rechts);
    KvlZetBreedte(nieuw, 186);
    KvlZetMarges(nieuw, QMargins(0, 9, 0, 9));
    connect(dtDatum, &QDateEdit::dateChanged, this, [this] { DatumGewijzigd(); });
    connect(cbWeergave, &QComboBox::currentIndexChanged, this, [this] { Laad(); });
    connect(cbMedewerker, &QComboBox::currentIndexChanged, this, [this] { Laad(); });

    // ---- the information lines ----
    FInfo = new TKvlLabel(FVlak);
    FInfo->ZetLetter(t.KleinGrootte);
    FInfo->ZetKleur(t.TekstZacht);
    FInfo->ZetAfkappen(true);
    KvlDock(FInfo, KvlUitlijn::Boven, QMargins(m, 0, m, 2), -1, 22);
    FDagInfo = new TKvlLabel(FVlak);
    FDagInfo->ZetLetter(t.KleinGrootte, true);
    FDagInfo->ZetKleur(t.Primair);
    FDagInfo->ZetAfkappen(true);
    KvlDock(FDagInfo, KvlUitlijn::Boven, QMargins(m, 0, m, 2), -1, 20);
    FDagInfo->hide();

    // ---- the middle: waiting list, planner, month ----
    FMidden = new QWidget(FVlak);
    KvlDock(FMidden, KvlUitlijn::Vullen);
    TKvlDock::Van(FMidden);
    FWachtVlak = new TKvlVlak(FMidden);
    FWachtVlak->ZetVulling(t.Achtergrond);
    KvlDock(FWachtVlak, KvlUitlijn::Rechts, {}, 380);
    TKvlDock::Van(FWachtVlak);
    KvlDock(new TKvlLijn(FWachtVlak, TKvlLijn::Soort::Links, t.Lijn), KvlUitlijn::Links, {}, 1);
    auto* wachtKop = new QWidget(FWachtVlak);
    KvlDock(wachtKop, KvlUitlijn::Boven, {}, -1, 40);
    TKvlDock::Van(wachtKop);
    TKvlKnopVlak* sluit = KvlKnop(wachtKop, QStringLiteral("✕"), 1, [this] { WachtlijstTik(); });
    KvlZetUitlijn(sluit, KvlUitlijn::Rechts);
    KvlZetBreedte(sluit, 36);
    KvlZetMarges(sluit, QMargins(0, 6, 8, 6));
    TKvlLabel* wachtTitel = KvlTekst(wachtKop, QStringLiteral("Wachtlijst"), t.KopGrootte, t.Tekst, true);
    wachtTitel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    KvlZetUitlijn(wachtTitel, KvlUitlijn::Vullen);
    KvlZetMarges(wachtTitel, QMargins(m, 0, 0, 0));
    FWachtInhoud = new QWidget(FWachtVlak);
    KvlDock(FWachtInhoud, KvlUitlijn::Vullen);
    TKvlDock::Van(FWachtInhoud);
    FWachtVlak->hide();

    FPlanner = new TAgendaPlanner(FMidden);
    KvlDock(FPlanner, KvlUitlijn::Vullen, QMargins(4, 2, 4, 4));
    FPlanner->OnCelGrijs = [this](const QDateTime& tijd, int kolom) { return IsNietBeschikbaar(tijd, kolom); };
    FPlanner->OnNaTekenItem = [this](QPainter& p, const QRectF& r, const TPlannerItem& it) { TekenItem(p, r, it); };
    FPlanner->OnItemHint = [this](int i) { return ItemHint(i); };
    FPlanner->OnKolomHint = [this](int c) { return KolomHint(c); };
    FPlanner->OnMuis = [this](TAgendaPlanner::TMuis s, QMouseEvent* e) { return PlannerMuis(s, e); };
    FPlanner->OnToets = [this](int toets, Qt::KeyboardModifiers shift) { return PlannerToets(toets, shift); };
    FPlanner->OnVerlaat = [this] {
        FHintIdx = -1;
        if (FSelKolom < 0)
            ToonHulpregel();
    };
    FPlanner->OnGrootte = [this] { PasBreedteAan(); };

    FTijdTimer = new QTimer(this);
    FTijdTimer->setInterval(60000);
    connect(FTijdTimer, &QTimer::timeout, this, [this] { TijdTik(); });
    FTijdTimer->start();

    FMaand = new TFmxAgendaMaand(this, FMidden);
    FMaand->OnKiesDag = [this](QDate d) {
        FMaand->Verberg();
        cbWeergave->setCurrentIndex(0);
        GaNaarDatum(d);
    };
}

// ---- loading ----

bool TFmxAgenda::IsOnline() const { return !OpOnline || OpOnline(); }

int TFmxAgenda::GekozenMedewerker() const
{
    const int i = cbMedewerker->currentIndex();
    if (i <= 0 || size_t(i) > FMedewerkers.size())
        return 0;
    return FMedewerkers[size_t(i - 1)].Id;
}

bool TFmxAgenda::NaastElkaar() const
{
    return GekozenMedewerker() == 0 && FMedewerkers.size() > 1 &&
           LeesWeergave(QStringLiteral("AgendaMedewerkersNaastElkaar"), 1) == 1;
}

bool TFmxAgenda::IsCompact() const { return WeergaveInfo(cbWeergave->currentIndex()).Compact; }

int TFmxAgenda::Stap() const { return WeergaveInfo(cbWeergave->currentIndex()).Stap; }

QDate TFmxAgenda::Datum() const { return dtDatum->date(); }

void TFmxAgenda::LaadMedewerkers()
{
    FMedewerkers = TPraktijkData::Medewerkers();
    {
        const QSignalBlocker stil(cbMedewerker);
        cbMedewerker->clear();
        cbMedewerker->addItem(QStringLiteral("Alle medewerkers"));
        for (const TMedewerkerKort& m : FMedewerkers)
            cbMedewerker->addItem(m.Naam);
        cbMedewerker->setCurrentIndex(0);
        const int eigen = TPraktijkData::EigenMedewerkerId();
        if (eigen > 0)
            for (size_t i = 0; i < FMedewerkers.size(); ++i)
                if (FMedewerkers[i].Id == eigen)
                    cbMedewerker->setCurrentIndex(int(i) + 1);
    }
    try {
        FAantalVestigingen = int(TAgendaData::Vestigingen().size());
    } catch (const std::exception&) {
        FAantalVestigingen = 1;
    }
}

void TFmxAgenda::Laad()
{
    if (FLaden || !FKlaar)
        return;
    if (!IsOnline()) {
        FInfo->setText(QStringLiteral("Geen verbinding: de agenda is alleen online te gebruiken."));
        return;
    }
    const TLaadVlag vlag(FLaden);
    try {
        if (FMedewerkers.empty())
            LaadMedewerkers();
        const int weergave = cbWeergave->currentIndex();
        const QDate startDag = EersteDag(weergave, dtDatum->date());
        const int dagen = WeergaveInfo(weergave).Dagen;
        const int medewerkerId = GekozenMedewerker();
        std::vector<int> kolMedIds;
        if (NaastElkaar())
            for (const TMedewerkerKort& m : FMedewerkers)
                kolMedIds.push_back(m.Id);
        // The period fields change only with the lines they describe, so a
        // failed load leaves cells and columns fitting the items shown.
        std::vector<TAgendaRegel> regels = TAgendaData::Periode(startDag.startOfDay(), dagen, medewerkerId);
        FRegels = std::move(regels);
        FStartDag = startDag;
        FDagen = dagen;
        FMedewerkerId = medewerkerId;
        FKolMed = kolMedIds.empty() ? 1 : int(kolMedIds.size());
        FKolMedIds = std::move(kolMedIds);
        FReisDagen.clear();
        FNB.clear();
        try {
            if (FKolMed < 2) {
                FNB = TAgendaData::NietBeschikbaar(FMedewerkerId, FStartDag.startOfDay(), FDagen);
            } else {
                for (int id : FKolMedIds) {
                    auto deel = TAgendaData::NietBeschikbaar(id, FStartDag.startOfDay(), FDagen);
                    FNB.insert(FNB.end(), deel.begin(), deel.end());
                }
            }
        } catch (const std::exception&) {
            FNB.clear();
        }
        VulPlanner();
        ToonHulpregel();
        StartReis();
        if (Herinneraar)
            Herinneraar->Ververs();
        FTijdTimer->start();
    } catch (const std::exception& e) {
        const QString tekst = QStringLiteral("Agenda laden mislukt: ") + FoutTekst(e);
        FInfo->setText(tekst);
        KvlMelding(tekst);
    }
}

void TFmxAgenda::VulPlanner()
{
    const TRasterBereik bereik = RasterBereik(FRegels);
    const QString patroon = DagPatroon(FDagen);
    FPlanner->BeginUpdate();
    try {
        FPlanner->WisItems();
        FPlanner->ZetBereik(bereik.Start, bereik.Eind, IsCompact() ? 14 : 24);
        FPlanner->ZetPeriode(FStartDag, FDagen, FKolMed);
        std::vector<QString> koppen;
        std::vector<QString> groepen;
        for (int d = 0; d < FDagen; ++d) {
            const QString dag = NlDatum(FStartDag.addDays(d), patroon);
            if (FKolMed < 2) {
                koppen.push_back(dag);
            } else {
                groepen.push_back(dag);
                for (int id : FKolMedIds)
                    koppen.push_back(MedewerkerNaam(id));
            }
        }
        FPlanner->ZetKoppen(std::move(koppen));
        FPlanner->ZetGroepen(std::move(groepen));
        for (size_t k = 0; k < FRegels.size(); ++k) {
            const TAgendaRegel& r = FRegels[k];
            if (!RegelZichtbaar(r, FStartDag, FDagen))
                continue;
            TPlannerItem item;
            item.Start = r.Start;
            item.Eind = r.Eind;
            item.Resource = FKolMed > 1 ? KolomVanRegel(r) : 0;
            item.Data = int(k);
            OpmaakItem(item, r);
            FPlanner->VoegItem(std::move(item));
        }
    } catch (...) {
        FPlanner->EndUpdate();
        throw;
    }
    FPlanner->EndUpdate();
    if (FToetsId > 0) {
        const int item = ItemVanId(FToetsId);
        if (item >= 0)
            FPlanner->Selecteer(item);
        else
            FToetsId = 0;
    }
    PasBreedteAan();
    ToonDagInfo();
}

void TFmxAgenda::StartReis()
{
    // The travel lines are fetched by a later addition; nothing under way.
    ++FReisGeneratie;
}

// ---- dates, views and panels ----

void TFmxAgenda::GaNaarDatum(const QDate& d)
{
    {
        const QSignalBlocker stil(dtDatum);
        dtDatum->setDate(d);
    }
    FSelKolom = -1;
    Laad();
    if (OnDatum)
        OnDatum(dtDatum->date());
}

void TFmxAgenda::DatumGewijzigd()
{
    FSelKolom = -1;
    Laad();
    if (OnDatum)
        OnDatum(dtDatum->date());
}

void TFmxAgenda::MaandTik()
{
    if (FMaand->Zichtbaar())
        FMaand->Verberg();
    else
        FMaand->Toon(dtDatum->date(), GekozenMedewerker());
}

void TFmxAgenda::WachtlijstTik()
{
    if (!FWacht) {
        TSchermArgs args;
        args.Vorm = Vorm();
        args.Ouder = FWachtInhoud;
        FWacht = MaakScherm<TFmxWachtlijstBasis>(QStringLiteral("TFmxWachtlijst"), args);
        FWacht->setParent(this);
        FWacht->OpOnline = OpOnline;
        FWacht->OnGewijzigd = [this] { Laad(); };
    }
    FWachtVlak->setVisible(!FWachtVlak->isVisibleTo(FMidden));
    if (FWachtVlak->isVisibleTo(FMidden))
        FWacht->Laad();
    if (QLayout* l = FMidden->layout())
        l->activate();
    PasBreedteAan();
}

void TFmxAgenda::NogNiet() { KvlMelding(NogNietBeschikbaarTekst()); }

void TFmxAgenda::OpenAfspraak(int) { NogNiet(); }

bool TFmxAgenda::Toets(int, Qt::KeyboardModifiers) { return false; }

void TFmxAgenda::TijdTik()
{
    if (FVlak && FVlak->isVisible())
        FPlanner->viewport()->update();
}

// ---- columns, cells and lines ----

int TFmxAgenda::KolomMedewerker(int kolom) const
{
    if (FKolMed >= 2 && FKolMedIds.size() == size_t(FKolMed) && kolom >= 0)
        return FKolMedIds[size_t(kolom % FKolMed)];
    return FMedewerkerId;
}

QString TFmxAgenda::MedewerkerNaam(int id) const
{
    for (const TMedewerkerKort& m : FMedewerkers)
        if (m.Id == id)
            return m.Naam;
    return {};
}

int TFmxAgenda::EenheidMinuten() const { return std::max(FPlanner->Geometrie().EenheidMinuten, 1); }

QDateTime TFmxAgenda::CelTijd(const QPoint& cel) const { return FPlanner->Geometrie().CelTijd(cel.x(), cel.y()); }

int TFmxAgenda::RegelIndex(int item) const
{
    if (item < 0 || item >= FPlanner->AantalItems())
        return -1;
    const int k = FPlanner->Item(item).Data;
    return k >= 0 && size_t(k) < FRegels.size() ? k : -1;
}

int TFmxAgenda::IndexVanId(int id) const
{
    for (size_t k = 0; k < FRegels.size(); ++k)
        if (FRegels[k].AfspraakId == id)
            return int(k);
    return -1;
}

int TFmxAgenda::ItemVanId(int id) const
{
    if (id <= 0)
        return -1;
    for (int i = 0; i < FPlanner->AantalItems(); ++i) {
        const int k = RegelIndex(i);
        if (k >= 0 && FRegels[size_t(k)].AfspraakId == id)
            return i;
    }
    return -1;
}

int TFmxAgenda::RegelOpXY(const QPointF& p) const { return RegelIndex(FPlanner->ItemOp(p)); }

int TFmxAgenda::KolomVanRegel(const TAgendaRegel& r) const
{
    return FKolMed >= 2 ? KolomVanMedewerker(FKolMedIds, r.MedewerkerId) : 0;
}

// ---- appearance ----

void TFmxAgenda::OpmaakItem(TPlannerItem& item, const TAgendaRegel& r) const
{
    const TItemKleuren k = ItemKleuren(r, Thema());
    item.Titel = ItemTitel(r, FKolMed, FAantalVestigingen);
    item.Tekst = ItemTekst(r, IsCompact());
    item.TitelVulling = k.Basis;
    item.TitelLetter = k.TitelLetter;
    item.Rand = k.Basis;
    item.Vulling = k.Vulling;
    item.Letter = k.Letter;
}

void TFmxAgenda::TekenItem(QPainter& p, const QRectF& rect, const TPlannerItem& item) const
{
    if (item.Data < 0 || size_t(item.Data) >= FRegels.size())
        return;
    const TAgendaRegel& r = FRegels[size_t(item.Data)];
    const TBewaarPen bewaar(p);
    p.setPen(Qt::NoPen);
    p.setBrush(KvlKleur(StatusKleur(r.Status, Thema())));
    p.drawRect(QRectF(rect.left(), rect.top(), 4, rect.height()));
    const bool gekozen =
        r.AfspraakId == FToetsId || std::find(FKeuze.begin(), FKeuze.end(), r.AfspraakId) != FKeuze.end();
    if (gekozen && r.AfspraakId > 0) {
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(KvlKleur(KleurSelectie), 2.5, Qt::SolidLine));
        p.drawRect(rect.adjusted(1, 1, -1, -1));
    }
}

QString TFmxAgenda::ItemHint(int item) const
{
    const int k = RegelIndex(item);
    return k >= 0 ? AgendaRegelTip(FRegels[size_t(k)]) : QString();
}

QString TFmxAgenda::KolomHint(int kolom) const
{
    if (kolom < 0)
        return {};
    const int k = std::max(FKolMed, 1);
    const int m = KolomMedewerker(kolom);
    return KolomHintTekst(FStartDag.addDays(kolom / k), FKolMed >= 2, m, MedewerkerNaam(m), FRegels, FNB);
}

void TFmxAgenda::ToonDagInfo()
{
    TDagInfoInvoer in;
    in.StartDag = FStartDag;
    in.Dagen = FDagen;
    in.MedewerkerId = FMedewerkerId;
    if (FKolMed >= 2) {
        in.KolMedIds = FKolMedIds;
        for (int id : FKolMedIds)
            in.KolMedNamen.push_back(MedewerkerNaam(id));
    }
    const TPlannerGeometrie& g = FPlanner->Geometrie();
    in.DisplayStart = g.DisplayStart;
    in.DisplayEind = g.DisplayEind;
    in.EenheidMinuten = EenheidMinuten();
    const TDagInfo info = DagInfo(in, FRegels, FNB, FReisDagen);
    if (FKolMed >= 2) {
        std::vector<QString> koppen;
        for (int d = 0; d < FDagen; ++d)
            koppen.insert(koppen.end(), info.Resources.begin(), info.Resources.end());
        FPlanner->BeginUpdate();
        FPlanner->ZetGroepen(info.Groepen);
        FPlanner->ZetKoppen(std::move(koppen));
        FPlanner->EndUpdate();
    }
    FDagInfo->setText(info.Regel);
    FDagInfo->setVisible(FKolMed < 2 && !info.Regel.isEmpty());
}

void TFmxAgenda::PasBreedteAan()
{
    const TKolomBreedte b =
        KolomBreedte(FPlanner->viewport()->width(), FDagen * std::max(FKolMed, 1), FKolMed >= 2);
    FPlanner->ZetKolomBreedte(b.Rekken, b.Breedte);
}

void TFmxAgenda::ToonHulpregel() { FInfo->setText(HulpRegelTekst(dtDatum->date(), FKlembordId, FKlembordTekst)); }

// ---- availability ----

bool TFmxAgenda::IsNietBeschikbaar(const QDateTime& t, int kolom) const
{
    return ::IsNietBeschikbaar(FNB, t, FKolMed >= 2, KolomMedewerker(kolom));
}

bool TFmxAgenda::NietBeschikbaarOp(const QDateTime& moment, int medewerkerId, QString& reden) const
{
    return ::NietBeschikbaarOp(FNB, moment, FKolMed >= 2, medewerkerId, reden);
}

bool TFmxAgenda::ConflictInPeriode(const QDateTime& start, const QDateTime& eind, int medewerkerId,
                                   QString& reden) const
{
    return ::ConflictInPeriode(FNB, start, eind, FKolMed >= 2, medewerkerId, reden);
}

// ---- mouse and keys ----

bool TFmxAgenda::PlannerMuis(TAgendaPlanner::TMuis soort, QMouseEvent* e)
{
    using M = TAgendaPlanner::TMuis;
    const QPointF p = e->position();
    switch (soort) {
    case M::Beweeg: {
        if (e->buttons() & (Qt::LeftButton | Qt::RightButton))
            return false;
        const int idx = RegelOpXY(p);
        if (idx != FHintIdx) {
            FHintIdx = idx;
            if (idx >= 0)
                FInfo->setText(HoverTekst(FRegels[size_t(idx)]));
            else if (FSelKolom < 0)
                ToonHulpregel();
        }
        return false;
    }
    case M::Neer: {
        if (e->button() == Qt::RightButton) {
            NogNiet();
            return true;
        }
        const int item = FPlanner->ItemOp(p);
        const int k = RegelIndex(item);
        if (e->button() == Qt::LeftButton && k >= 0) {
            FToetsId = FRegels[size_t(k)].AfspraakId;
            FPlanner->Selecteer(item);
            return true;
        }
        return false;
    }
    case M::Dubbel:
        if (FPlanner->CelOp(p).x() >= 0 || FPlanner->ItemOp(p) >= 0) {
            NogNiet();
            return true;
        }
        return false;
    case M::Op:
        return false;
    }
    return false;
}

bool TFmxAgenda::PlannerToets(int toets, Qt::KeyboardModifiers)
{
    const bool pijl = toets == Qt::Key_Left || toets == Qt::Key_Right || toets == Qt::Key_Up || toets == Qt::Key_Down;
    if (pijl && FToetsId > 0) {
        NogNiet();
        return true;
    }
    return false;
}
