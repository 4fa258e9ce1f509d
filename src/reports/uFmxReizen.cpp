/*
 * Fetches the trips per day for a period and a practitioner, lists them with totals and turns
 * kilometres into money. Laad starts the request on another thread, and Binnen takes in the answer
 * unless a newer load has begun; the days then stay in FDagen. VulGrid and ToonDag both read
 * FDagen, and the id of a grid row tells which day it belongs to. A changed rate redraws from the
 * days already held, while a changed period or practitioner loads again. The allowance is worked
 * out on decimal digits instead of doubles, so that exactly half a cent is recognised as such.
 */
#include "uFmxReizen.h"

#include "uDatum.h"
#include "uFmxRooster.h"
#include "uGebruikersTekst.h"
#include "uKlok.h"
#include "uKvlBouw.h"
#include "uKvlDock.h"
#include "uKvlThema.h"
#include "uLokaleInstellingen.h"

#include <QComboBox>
#include <QLocale>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <algorithm>
#include <cmath>
#include <limits>

// A thousands separator is not understood: "1.234,50" becomes "1.234.50", which is no number and
// gives the default, as an empty text does.
double LeesTarief(const QString& tekst, double standaard)
{
    QString s = tekst.trimmed();
    s.remove(u'€');
    s.remove(u' ');
    s.remove(QChar(0xA0));
    s.replace(u',', u'.');
    bool ok = false;
    const double v = s.toDouble(&ok);
    return ok && std::isfinite(v) && v >= 0 ? v : standaard;
}

QString KmTekst(double km)
{
    return QString::number(km, 'f', 1).replace(u'.', u',') + QStringLiteral(" km");
}

std::pair<QDate, QDate> ReisPeriode(const QDate& vandaag, int periode)
{
    if (periode == 1) {
        const QDate eerste(vandaag.year(), vandaag.month(), 1);
        // The first of the next month less one day, so month lengths and leap years come out by
        // themselves: 1 February 2024 gives 1 March, then 29 February.
        return {eerste, eerste.addMonths(1).addDays(-1)};
    }
    if (periode == 2) {
        const QDate eerste = QDate(vandaag.year(), vandaag.month(), 1).addMonths(-1);
        return {eerste, eerste.addMonths(1).addDays(-1)};
    }
    // Any choice but 1 and 2 ends here. dayOfWeek runs from 1 for Monday to 7 for Sunday, so a
    // Wednesday goes back 2 days and a Sunday 6.
    const QDate maandag = vandaag.addDays(1 - vandaag.dayOfWeek());
    return {maandag, maandag.addDays(6)};
}

namespace {

// The decimal value a double stands for (its shortest exact text) as
// digits times a power of ten.
struct TDecimaal {
    // 128 bits, because the product of two values of up to 17 digits each does not fit in 64.
    __int128 Cijfers = 0;
    int Exponent = 0;
};

// Expects a finite number; ReisVergoeding checks that first. 0.23 is written as "2.3e-01": the
// digits give 23, the one after the point brings the exponent to -1 and the written power to -2,
// so 23 times 10^-2.
TDecimaal Decimaal(double w)
{
    const QString t = QString::number(w, 'e', QLocale::FloatingPointShortest);
    TDecimaal d;
    const qsizetype e = t.indexOf(u'e');
    bool naPunt = false;
    for (qsizetype i = 0; i < e; ++i) {
        const QChar c = t[i];
        if (c == u'.')
            naPunt = true;
        else if (c.isDigit()) {
            d.Cijfers = d.Cijfers * 10 + (c.unicode() - u'0');
            if (naPunt)
                --d.Exponent;
        }
    }
    d.Exponent += t.mid(e + 1).toInt();
    // Only a minus at the front is the number's sign; one after the e belongs to the power, which
    // toInt has read above.
    if (t.startsWith(u'-'))
        d.Cijfers = -d.Cijfers;
    return d;
}

} // namespace

double SomKm(double som)
{
    // Adding day totals in binary leaves noise (0,1 + 4,1 + 0,3 gives
    // 4,4999…); distances have far fewer than nine decimals, so the sum is
    // snapped there before it is multiplied exactly.
    if (!std::isfinite(som))
        return som;
    // The snap decides about cents: 4.5 km at 0.23 is 103.5 cents and becomes 104, whereas 4.4999…
    // km would fall just short of the half and give 103.
    return std::round(som * 1e9) / 1e9;
}

Currency ReisVergoeding(double km, double tarief)
{
    // The exact product of the two decimals, rounded once to cents.
    if (!std::isfinite(km) || !std::isfinite(tarief))
        return {};
    const TDecimaal a = Decimaal(km);
    const TDecimaal b = Decimaal(tarief);
    const __int128 product = a.Cijfers * b.Cijfers; // at most 34 digits
    // For 4.5 km at 0.23 the factors are 45 x 10^-1 and 23 x 10^-2, so the product is 1035 and
    // schaal is -3 + 2 = -1: 103.5 cents.
    const int schaal = a.Exponent + b.Exponent + 2;  // power of ten of a cent count
    // Currency counts ten-thousandths of a euro, 100 to the cent, so a cent count may be no larger
    // than this to fit once multiplied by 100.
    constexpr qint64 grens = std::numeric_limits<qint64>::max() / 100;
    __int128 centen = 0;
    if (schaal >= 0) {
        centen = product;
        // Stops as soon as the limit is passed, since going on could overflow even 128 bits; the
        // clamp below then brings the amount back to the limit.
        for (int i = 0; i < schaal && centen != 0; ++i) {
            centen *= 10;
            if (centen > grens || centen < -grens)
                break;
        }
    } else if (schaal > -38) {
        // Reaches 10^37 at most, which 128 bits can hold. For a still lower schaal the product is
        // far below half a cent, so centen stays 0.
        __int128 deler = 1;
        for (int i = 0; i < -schaal; ++i)
            deler *= 10;
        // Integer division cuts towards zero and the remainder has the sign of the product, hence
        // the absolute value below and the step of -1 for a negative product.
        centen = product / deler;
        const __int128 rest = product % deler;
        const __int128 twee = 2 * (rest < 0 ? -rest : rest);
        // Twice the remainder is compared with the divisor, which avoids a fraction. 1035 / 10
        // gives 103 with remainder 5: exactly half and 103 is odd, so 104. 1025 / 10 stays at 102.
        if (twee > deler || (twee == deler && centen % 2 != 0))
            centen += product < 0 ? -1 : 1;
    }
    centen = std::clamp<__int128>(centen, -grens, grens);
    return Currency::VanEenheden(qint64(centen) * 100);
}

namespace {

int Px(float f)
{
    return int(std::lround(f));
}

const QString LeegDetailTekst = QStringLiteral("Kies een dag om de route te zien.");

// Cuts off the three characters of " km" that KmTekst adds; a change to that ending must be
// followed here.
QString KmKort(double km)
{
    return KmTekst(km).chopped(3);
}

} // namespace

TFmxReizen::TFmxReizen(QObject* eigenaar, QWidget* vorm, QWidget* ouder)
    : TFmxScherm(eigenaar, vorm, ouder), FForm(vorm)
{
    // Read before BouwDesktop, which puts the rate in its field. The last argument catches a kept
    // text that does not read as a rate.
    FTarief = LeesTarief(LeesKassa(QStringLiteral("ReisKmTarief"), QStringLiteral("0,23")), 0.23);
    FLD = new TKvlLijstDetail(ouder);
    FLD->ZetAlleenLijst(true);
    BouwDesktop();
    FLD->LeegDetail(LeegDetailTekst);
}

bool TFmxReizen::Terug()
{
    return FLD->Terug();
}

bool TFmxReizen::WachtOp(int ms)
{
    return FTaak.WachtOp(ms);
}

void TFmxReizen::BouwDesktop()
{
    auto* balk = new TKvlFilterBalk(FLD->LijstBoven());
    KvlDock(balk, KvlUitlijn::Vullen);
    TKvlDock::Van(FLD->FLijstVlak)->ZetHoogte(FLD->LijstBoven(), 44);
    balk->Tekst(QStringLiteral("Behandelaar"));
    FMedKnop = balk->Knop(QStringLiteral("Iedereen"), 170, [this] { MedewerkerTik(); });
    balk->Ruimte(10);
    // The positions in this list are the period numbers that ReisPeriode takes.
    FPeriodeKeuze = balk->Keuze(QStringLiteral("Periode"),
                                {QStringLiteral("Deze week"), QStringLiteral("Deze maand"), QStringLiteral("Vorige maand")},
                                130, [this] { PeriodeGewijzigd(); }, 0);
    FTariefVeld = balk->Zoek(QStringLiteral("€ per km"), QStringLiteral("0,23"), 60);
    // Two decimals are shown, but a kept rate with more decimals is still calculated in full until
    // the user edits the field.
    FTariefVeld->setText(QString::number(FTarief, 'f', 2).replace(u'.', u','));
    KvlZetGetal(FTariefVeld, TKvlGetal::Bedrag);
    // textEdited comes from typing and not from setText, so filling the field from code does not
    // write the setting.
    QObject::connect(FTariefVeld, &QLineEdit::textEdited, this, [this] { TariefGewijzigd(); });
    balk->Knop(QStringLiteral("Route"), 75, [this] { RouteTik(); });
    QPushButton* lijst = balk->Knop(QStringLiteral("Lijst  ▾"), 80, {});
    QObject::connect(lijst, &QPushButton::clicked, this, [this] { LijstTik(); });
    balk->Knop(QStringLiteral("Vernieuwen"), 95, [this] { Laad(); });

    FLD->Lijst()->hide();
    FGrid = new TKvlGrid(FLD->FLijstVlak, QStringLiteral("reiskilometers"));
    KvlDock(FGrid, KvlUitlijn::Vullen);
    // VulGrid passes its values in this same order, for trip rows and total rows alike; column 8,
    // counted from 0, is the remark.
    FGrid->Kolom(QStringLiteral("Datum"), 85, TKvlKolSoort::ksDatum);
    FGrid->Kolom(QStringLiteral("Tijd"), 50);
    FGrid->Kolom(QStringLiteral("Behandelaar"), 110);
    FGrid->Kolom(QStringLiteral("Van"), 230);
    FGrid->Kolom(QStringLiteral("Naar"), 230);
    FGrid->Kolom(QStringLiteral("Doel"), 180);
    FGrid->Kolom(QStringLiteral("Km"), 60, TKvlKolSoort::ksGetal);
    FGrid->Kolom(QStringLiteral("Rijtijd"), 65);
    FGrid->Kolom(QStringLiteral("Opmerking"), 200);
    FGrid->ZetStrekKolom(8);
    FGrid->OnOpen = [this](int id) {
        if (id >= 1000)
            ToonDag(id / 1000 - 1);
    };
    FGrid->OnOpmaak = [](int id, int, TKvlCelOpmaak& o) {
        // A multiple of 1000 is the total row of a day; see the numbering in VulGrid.
        if (id >= 1000 && id % 1000 == 0) {
            o.Vet = true;
            o.Achtergrond = 0xFFF0F0F0;
        }
    };
}

void TFmxReizen::Laad()
{
    // With no days held, ToonDag's range check ignores a click on a row that may still stand in
    // the grid during the load.
    FDagen.clear();
    FLD->LeegDetail(LeegDetailTekst);
    if (!Online()) {
        FTaak.Vergeet();
        // An answer still under way now carries an old number, so Binnen drops it and the message
        // stays.
        ++FGeneratie;
        FGrid->LeegMetInfo(QStringLiteral("Reiskilometers zijn alleen met verbinding te bekijken."));
        return;
    }
    if (!FMedGekozen) {
        // Set before the attempt, so one's own name is proposed once, and a later choice of
        // "Iedereen" is not undone by the next load.
        FMedGekozen = true;
        try {
            const int eigen = TPraktijkData::EigenMedewerkerId();
            for (const auto& m : TPraktijkData::Medewerkers())
                if (m.Id == eigen && eigen > 0) {
                    ZetMedewerker(m.Id, m.Naam);
                    break;
                }
        } catch (const std::exception&) {
            // The choice stays "Iedereen".
        }
    }
    const auto [van, tot] = ReisPeriode(Klok::Vandaag(), FPeriode);
    FGrid->ZetInfo(QStringLiteral("Bezig met berekenen... Nieuwe adressen en ritten worden één keer opgezocht; dat kan "
                                  "de eerste keer even duren."));
    const int generatie = ++FGeneratie;
    const int medId = FMedewerkerId;
    FTaak.Start<TUitslag>(
        [van = van.startOfDay(), tot = tot.startOfDay(), medId, generatie] {
            // Runs off the screen's thread, so it works on captured copies and hands a failure
            // back as text instead of touching the screen.
            TUitslag u;
            u.Generatie = generatie;
            try {
                u.Dagen = TPraktijkData::Reisdagen(van, tot, medId);
            } catch (const std::exception& e) {
                u.Fout = GebruikersTekst(e);
            }
            return u;
        },
        [this](TUitslag u) { Binnen(std::move(u)); });
}

void TFmxReizen::Binnen(TUitslag uitslag)
{
    // If the period changes twice in a row, loads 5 and 6 may both answer; only 6 equals
    // FGeneratie, whichever comes in first.
    if (uitslag.Generatie != FGeneratie)
        return;
    FDagen = std::move(uitslag.Dagen);
    VulGrid();
    if (!uitslag.Fout.isEmpty())
        KvlMelding(QStringLiteral("Reiskilometers ophalen mislukt: ") + uitslag.Fout);
}

void TFmxReizen::VulGrid()
{
    FGrid->Leeg();
    double km = 0;
    int minuten = 0;
    for (size_t b = 0; b < FDagen.size(); ++b) {
        const TReisDagInfo& d = FDagen[b];
        // Day b gets the ids from 1000 x (b + 1): the second day has total row 2000 and trips from
        // 2001. Dividing by 1000 and subtracting 1 gives the index back, as long as a day has
        // fewer than 1000 stops.
        const int basis = 1000 * (int(b) + 1);
        QString van;
        for (size_t c = 0; c < d.Stops.size(); ++c) {
            const TReisStopInfo& s = d.Stops[c];
            // The departure makes no row of its own; its address becomes the "Van" of the first
            // trip, and after that each stop is the start of the next.
            if (s.Soort == QStringLiteral("vertrek")) {
                van = s.Adres;
                continue;
            }
            const QString doel = s.Soort == QStringLiteral("aanhuis") ? QStringLiteral("Huisbezoek ") + s.Omschrijving
                                 : s.Soort == QStringLiteral("terug") ? QStringLiteral("Terug")
                                                                      : s.Omschrijving;
            const QString opmerking =
                s.Geschat ? (QStringLiteral("geschat ") + s.Melding).trimmed() : s.Melding;
            const QString tijd = kvl::IsEchteDatum(s.Tijd) ? s.Tijd.toString(QStringLiteral("HH:mm")) : QString();
            FGrid->Rij(basis + int(c) + 1, {DatumTekst(d.Datum), tijd, d.MedewerkerNaam, van, s.Adres, doel,
                                            KmKort(s.Km), MinutenTekst(s.Minuten), opmerking});
            van = s.Adres;
        }
        FGrid->Rij(basis, {DatumTekst(d.Datum), QString(), d.MedewerkerNaam, QString(), QString(),
                           QStringLiteral("TOTAAL DAG"), KmKort(d.TotaalKm), MinutenTekst(d.TotaalMinuten), d.Melding});
        km += d.TotaalKm;
        minuten += d.TotaalMinuten;
    }
    // The allowance is taken once over the whole period, not added up from amounts rounded per
    // day.
    if (!FDagen.empty())
        FGrid->Totaal({QStringLiteral("%1 dag(en)").arg(FDagen.size()), QString(), QString(), QString(), QString(),
                       QStringLiteral("Vergoeding ") + EuroTekst(ReisVergoeding(SomKm(km), FTarief)), KmKort(km),
                       MinutenTekst(minuten), QString()});
    FGrid->Klaar();
    if (FDagen.empty())
        FGrid->ZetInfo(QStringLiteral("Geen afspraken aan huis in deze periode."));
    else
        FGrid->ZetInfo(QStringLiteral("Totaal %1 op %2 dag(en); vergoeding tegen %3 per km. 'Geschat' = hemelsbreed x "
                                      "1,3. Dubbelklik op een regel voor de route van die dag.")
                           .arg(KmTekst(km))
                           .arg(FDagen.size())
                           .arg(EuroTekst(Currency::VanEenheden(std::llround(FTarief * 10000)))));
}

void TFmxReizen::TariefGewijzigd()
{
    // A rate that cannot be meant (a barcode scanned into it) is neither
    // used nor kept; Enter in the field tells why.
    if (!KvlGetalFout(TKvlGetal::Bedrag, FTariefVeld->text()).isEmpty())
        return;
    FTarief = LeesTarief(FTariefVeld->text(), FTarief);
    // Only a text that reads as a rate is kept: anything else would come
    // back as 0,23 at the next start.
    const QString tekst = FTariefVeld->text().trimmed();
    // A rate that was read is 0 or more, so -1 can only be the default coming back, which means
    // that the text was unreadable.
    if (LeesTarief(tekst, -1) >= 0)
        SchrijfKassa(QStringLiteral("ReisKmTarief"), tekst);
    VulGrid();
}

void TFmxReizen::PeriodeGewijzigd()
{
    FPeriode = FPeriodeKeuze->currentIndex();
    Laad();
}

void TFmxReizen::RouteTik()
{
    const int id = FGrid->GekozenId();
    if (id >= 1000)
        ToonDag(id / 1000 - 1);
}

void TFmxReizen::LijstTik()
{
    // Found by its caption, which must stay equal to the one given in BouwDesktop.
    QPushButton* knop = nullptr;
    for (auto* k : FLD->LijstBoven()->findChildren<QPushButton*>())
        if (k->text() == QStringLiteral("Lijst  ▾"))
            knop = k;
    KvlMenuBij(knop, {QStringLiteral("Rittenregistratie afdrukken"), QStringLiteral("Exporteren naar Excel...")},
               [this](int keuze) {
                   const QString sub =
                       FPeriodeKeuze->currentText() +
                       (FMedewerkerId > 0 ? QStringLiteral("  ·  ") + FMedewerkerNaam
                                          : QStringLiteral("  ·  alle behandelaars")) +
                       QStringLiteral("  ·  vergoeding ") +
                       EuroTekst(Currency::VanEenheden(std::llround(FTarief * 10000))) + QStringLiteral(" per km");
                   if (keuze == 0)
                       FGrid->DrukAf(FForm, QStringLiteral("Kilometerregistratie"), sub);
                   else if (keuze == 1)
                       FGrid->NaarExcel(QStringLiteral("Kilometerregistratie ") +
                                        Klok::Vandaag().toString(QStringLiteral("yyyy-MM-dd")));
               });
}

void TFmxReizen::MedewerkerTik()
{
    if (!Online()) {
        KvlMelding(QStringLiteral("Dit kan alleen met verbinding."));
        return;
    }
    // The choice may be made after this screen has gone, hence the guarded pointer.
    KvlKiesMedewerker(FForm, true, QStringLiteral("Iedereen"),
                      [zelf = QPointer<TFmxReizen>(this)](int id, const QString& naam) {
                          if (!zelf)
                              return;
                          zelf->ZetMedewerker(id, naam);
                          zelf->Laad();
                      });
}

void TFmxReizen::ZetMedewerker(int id, const QString& naam)
{
    // Also keeps Laad from putting the user's own name over this choice. It does not load; the
    // caller does that afterwards.
    FMedGekozen = true;
    FMedewerkerId = id;
    FMedewerkerNaam = naam;
    ZetKnopTekst(FMedKnop, id <= 0 ? QStringLiteral("Iedereen") : naam);
}

void TFmxReizen::ToonDag(int dag)
{
    // Callers pass a day worked out from a row id, and FDagen may have been emptied or refilled
    // since.
    if (dag < 0 || dag >= int(FDagen.size()))
        return;
    const TReisDagInfo& d = FDagen[size_t(dag)];
    const TKvlThema t = Thema();
    TKvlScroll* paneel = FLD->NieuwDetail();
    TKvlLabel* titel = KvlTekst(paneel, DatumTekst(d.Datum), t.TitelGrootte, t.Tekst, true);
    KvlZetMarges(titel, QMargins(Px(t.Marge), 16, Px(t.Marge), 4));
    TKvlLabel* regel = KvlTekst(paneel,
                                d.MedewerkerNaam + QStringLiteral("  ·  ") + KmTekst(d.TotaalKm) +
                                    QStringLiteral("  ·  ") + MinutenTekst(d.TotaalMinuten) + QStringLiteral(" rijden"),
                                t.TekstGrootte, t.TekstZacht, false);
    KvlZetMarges(regel, QMargins(Px(t.Marge), 0, Px(t.Marge), 8));
    auto* groep = new TKvlGroep(paneel, QStringLiteral("Route"));
    for (size_t c = 0; c < d.Stops.size(); ++c) {
        const TReisStopInfo& s = d.Stops[c];
        const bool vertrek = s.Soort == QStringLiteral("vertrek");
        const bool metTijd = kvl::IsEchteDatum(s.Tijd) && !vertrek;
        const QString kop =
            (metTijd ? s.Tijd.toString(QStringLiteral("HH:mm")) + QStringLiteral("  ") : QString()) + s.Omschrijving;
        QString sub = s.Adres;
        // Joins just the parts that hold text, so a stop without an address starts with "geschat"
        // and not with a separator.
        for (const QString& deel : {s.Geschat ? QStringLiteral("geschat") : QString(), s.Melding})
            if (!deel.isEmpty())
                sub += (sub.isEmpty() ? QString() : QStringLiteral("  ·  ")) + deel;
        groep->Rij(int(c) + 1, kop, sub, vertrek ? QStringLiteral("vertrek") : KmTekst(s.Km));
    }
    groep->Klaar();
    if (!d.Melding.isEmpty()) {
        TKvlLabel* m = KvlTekst(paneel, d.Melding, t.KleinGrootte, t.Waarschuwing, false);
        KvlZetMarges(m, QMargins(Px(t.Marge), 8, Px(t.Marge), 0));
    }
    TKvlLabel* uitleg = KvlTekst(paneel,
                                 QStringLiteral("Kilometers per rit: vanaf het vorige adres. \"Geschat\" = hemelsbreed x "
                                                "1,3, omdat de route niet gevonden werd."),
                                 t.KleinGrootte, t.TekstZacht, false);
    KvlZetMarges(uitleg, QMargins(Px(t.Marge), 8, Px(t.Marge), 0));
    KvlRuimte(paneel, 32);
    FLD->ToonDetail();
}
