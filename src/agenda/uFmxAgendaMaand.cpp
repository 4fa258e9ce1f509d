#include "uFmxAgendaMaand.h"

#include "uAgendaRegels.h"
#include "uFout.h"
#include "uGebruikersTekst.h"
#include "uKlok.h"

#include <QEvent>
#include <QLocale>
#include <utility>

namespace {

constexpr double KopHoogte = 22;

int Px(float v) { return qRound(v); }

} // namespace

bool MaandKopRect(const QSizeF& raster, int kop, QRectF& uit)
{
    const double w = raster.width() / 7;
    const double h = (raster.height() - KopHoogte) / 6;
    if (w <= 0 || h <= 0)
        return false;
    uit = QRectF(kop * w, 0, w, KopHoogte);
    return true;
}

bool MaandCelRect(const QSizeF& raster, int cel, QRectF& uit)
{
    const double w = raster.width() / 7;
    const double h = (raster.height() - KopHoogte) / 6;
    if (w <= 0 || h <= 0)
        return false;
    uit = QRectF(w * (cel % 7), h * (cel / 7) + KopHoogte, w + 1, h + 1);
    return true;
}

TFmxAgendaMaand::TFmxAgendaMaand(QObject* eigenaar, QWidget* ouder) : QObject(eigenaar)
{
    const TKvlThema t = Thema();
    const int m = Px(t.Marge);
    FVlak = new TKvlVlak(ouder);
    FVlak->ZetVulling(t.Vlak);
    KvlDock(FVlak, KvlUitlijn::Inhoud);
    FVlak->hide();
    TKvlDock::Van(FVlak);
    // The days leave a lane for the window's round help button.
    KvlHoudHoekVrij(FVlak);

    auto* balk = new QWidget(FVlak);
    KvlDock(balk, KvlUitlijn::Boven, QMargins(m, 0, m, 0), -1, 50);
    TKvlDock::Van(balk);
    const auto knop = [&](const QString& tekst, int breedte, TProc actie) {
        TKvlKnopVlak* k = KvlKnop(balk, tekst, 1, std::move(actie));
        KvlZetUitlijn(k, KvlUitlijn::Links);
        KvlZetBreedte(k, breedte);
        KvlZetMarges(k, QMargins(0, 8, 6, 8));
        return k;
    };
    FVorige = knop(QStringLiteral("‹"), 40, [this] {
        FMaand = MaandStap(FMaand, -1);
        Vul();
    });
    FVandaag = knop(QStringLiteral("Vandaag"), 90, [this] {
        FMaand = MaandStap(Klok::Vandaag(), 0);
        Vul();
    });
    FVolgende = knop(QStringLiteral("›"), 40, [this] {
        FMaand = MaandStap(FMaand, 1);
        Vul();
    });
    // The arrows are said, and shown on hovering, as words.
    for (auto [k, woorden] : {std::pair(FVorige, "Vorige maand"), std::pair(FVolgende, "Volgende maand")}) {
        k->setAccessibleName(QString::fromUtf8(woorden));
        k->setToolTip(k->accessibleName());
    }
    FTitel = new TKvlLabel(balk);
    FTitel->ZetLetter(t.KopGrootte + 2, true);
    FTitel->ZetKleur(t.Primair);
    FTitel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    KvlDock(FTitel, KvlUitlijn::Vullen, QMargins(12, 0, 0, 0));

    FRaster = new QWidget(FVlak);
    KvlDock(FRaster, KvlUitlijn::Vullen, QMargins(m, 0, m, m));
    FRaster->installEventFilter(this);
    const QLocale nl(QLocale::Dutch, QLocale::Netherlands);
    for (int i = 0; i < 7; ++i) {
        auto* k = new TKvlLabel(FRaster, nl.dayName(i + 1, QLocale::ShortFormat));
        k->ZetLetter(t.KleinGrootte);
        k->ZetKleur(t.TekstZacht);
        k->setAlignment(Qt::AlignCenter);
        k->setAttribute(Qt::WA_TransparentForMouseEvents);
        FKoppen.push_back(k);
    }
    for (int i = 0; i < 42; ++i) {
        auto* c = new TKvlVlak(FRaster);
        c->ZetVulling(t.Vlak);
        c->ZetRand(t.Lijn, 1);
        c->setCursor(Qt::PointingHandCursor);
        c->setProperty("tag", i);
        c->ZetRaakbaar(true);
        c->OpKlik = [this, i] { CelTik(i); };
        FCellen.push_back(c);
    }
}

TFmxAgendaMaand::~TFmxAgendaMaand() { delete FVlak.data(); }

void TFmxAgendaMaand::Toon(const QDate& datum, int medewerkerId)
{
    FMaand = MaandStap(datum, 0);
    FMedewerkerId = medewerkerId;
    FVlak->show();
    FVlak->raise();
    Vul();
}

void TFmxAgendaMaand::Verberg() { FVlak->hide(); }

bool TFmxAgendaMaand::Zichtbaar() const { return FVlak && FVlak->isVisibleTo(FVlak->parentWidget()); }

void TFmxAgendaMaand::Vul()
{
    const TKvlThema t = Thema();
    FTitel->setText(NlDatum(FMaand, QStringLiteral("mmmm yyyy")));
    FEerste = MaandagVan(FMaand);
    std::vector<TAgendaRegel> regels;
    try {
        regels = TAgendaData::Periode(FEerste.startOfDay(), 42, FMedewerkerId);
    } catch (const std::exception& e) {
        KvlMelding(QStringLiteral("Maandoverzicht ophalen mislukt: ") + GebruikersTekst(e));
    }
    const auto dagen = VerdeelMaand(regels, FEerste);
    const QDate vandaag = Klok::Vandaag();
    for (int i = 0; i < 42; ++i) {
        TKvlVlak* cel = FCellen[size_t(i)];
        for (QWidget* kind : cel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            delete kind;
        const QDate d = FEerste.addDays(i);
        const bool inMaand = d.month() == FMaand.month() && d.year() == FMaand.year();
        cel->ZetVulling(d == vandaag ? t.PrimairLicht : inMaand ? t.Vlak : t.Achtergrond);
        const auto& lijst = dagen[size_t(i)];
        const int n = int(lijst.size());
        auto* kop = new TKvlLabel(cel, MaandDagTekst(d.day(), n));
        kop->ZetLetter(t.KleinGrootte + 1, true);
        kop->ZetKleur(inMaand ? t.Tekst : t.TekstZacht);
        kop->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        kop->ZetRaakbaar(false);
        kop->setGeometry(6, 2, std::max(cel->width() - 12, 0), 20);
        kop->setProperty("rol", QStringLiteral("dag"));
        for (int j = 0; j < std::min(n, 4); ++j) {
            auto* r = new TKvlLabel(cel, MaandRegelTekst(lijst[size_t(j)]));
            r->ZetLetter(t.KleinGrootte);
            r->ZetKleur(KleurUitHex(lijst[size_t(j)].Kleur, t.Primair));
            r->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            r->ZetRaakbaar(false);
            r->setGeometry(6, 22 + 16 * j, 400, 16);
            r->setProperty("regel", j);
        }
        // Shown by the layout when not every line fits.
        if (n > 0) {
            auto* meer = new TKvlLabel(cel, MaandMeerTekst(n - 4));
            meer->ZetLetter(t.KleinGrootte);
            meer->ZetKleur(t.TekstZacht);
            meer->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            meer->ZetRaakbaar(false);
            meer->setGeometry(6, 86, 200, 16);
            meer->setProperty("rol", QStringLiteral("meer"));
        }
        cel->setProperty("aantal", n);
        for (QWidget* kind : cel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            kind->show();
    }
    Schik();
}

void TFmxAgendaMaand::SchikRegels(TKvlVlak* cel)
{
    const int n = cel->property("aantal").toInt();
    const TMaandCelRegels passend = MaandCelRegels(n, cel->height());
    for (QWidget* kind : cel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (kind->property("rol").toString() == QStringLiteral("meer")) {
            static_cast<TKvlLabel*>(kind)->setText(MaandMeerTekst(n - passend.regels));
            kind->move(6, 22 + 16 * passend.regels);
            kind->setVisible(passend.meer);
        } else if (kind->property("regel").isValid()) {
            kind->setVisible(kind->property("regel").toInt() < passend.regels);
        }
    }
}

void TFmxAgendaMaand::Schik()
{
    const QSizeF maat = FRaster->size();
    QRectF r;
    for (int i = 0; i < 7; ++i)
        if (MaandKopRect(maat, i, r))
            FKoppen[size_t(i)]->setGeometry(r.toRect());
    for (int i = 0; i < 42; ++i)
        if (MaandCelRect(maat, i, r)) {
            TKvlVlak* cel = FCellen[size_t(i)];
            cel->setGeometry(r.toRect());
            for (QWidget* kind : cel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                if (kind->property("rol").toString() == QStringLiteral("dag"))
                    kind->setGeometry(6, 2, std::max(cel->width() - 12, 0), 20);
            SchikRegels(cel);
        }
}

bool TFmxAgendaMaand::eventFilter(QObject* o, QEvent* e)
{
    if (o == FRaster && e->type() == QEvent::Resize)
        Schik();
    return QObject::eventFilter(o, e);
}

void TFmxAgendaMaand::CelTik(int i)
{
    if (OnKiesDag)
        OnKiesDag(FEerste.addDays(i));
}

QStringList TFmxAgendaMaand::CelTeksten(int i) const
{
    QStringList uit;
    std::vector<TKvlLabel*> labels;
    for (TKvlLabel* l : Cel(i)->findChildren<TKvlLabel*>(Qt::FindDirectChildrenOnly))
        if (!l->isHidden())
            labels.push_back(l);
    std::stable_sort(labels.begin(), labels.end(), [](TKvlLabel* a, TKvlLabel* b) { return a->y() < b->y(); });
    for (TKvlLabel* l : labels)
        uit << l->text();
    return uit;
}
