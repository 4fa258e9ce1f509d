/*
 * Shows the results of sent messages, the mailings and the single messages, each in its own grid
 * beside a shared detail pane. The choices in the bar set FScherm and FPeriode, and Laad then
 * picks the grid and its loader. Each loader keeps the fetched rows in a member, which the
 * colouring and the opening of a row search by id. An opened mailing is copied to FMailing, which
 * the buttons in the detail use for listing recipients and sending. Server errors in those button
 * actions are caught and shown there; those in the loaders pass on to LaadRapportGrid.
 */
#include "uFmxMarketing.h"

#include "uDatum.h"
#include "uFout.h"
#include "uGebruikersTekst.h"
#include "uKlok.h"
#include "uKvlBouw.h"
#include "uKvlDock.h"
#include "uKvlThema.h"
#include "uKvlVenster.h"
#include "uMktAutoBerichten.h"
#include "uRapportGrids.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

QString PctTekst(int deel, int basis)
{
    if (basis <= 0)
        return {};
    // In 64 bits, as an int would overflow in this product from about 21 million.
    const qint64 teller = qint64(deel) * 100;
    qint64 q = teller / basis;
    const qint64 rest = teller % basis;
    // Compares twice the remainder with the base, so the rounding needs no floating point. For 3
    // of 8 the remainder is 4: 4 * 2 equals 8 and 37 is odd, so it goes up.
    if (rest * 2 > basis || (rest * 2 == basis && q % 2 != 0))
        ++q;
    return QStringLiteral(" (%1%)").arg(q);
}

// The number is the position in the period list of BouwDesktop, so the cases and those texts must
// keep the same order. On 15 May, period 0 starts at 8 May and period 3 at 1 January.
void MktPeriodeGrenzen(int periode, const QDate& vandaag, QDate& van, QDate& tot)
{
    tot = vandaag;
    switch (periode) {
    case 0: van = vandaag.addDays(-7); break;
    case 2: van = vandaag.addDays(-90); break;
    case 3: van = QDate(vandaag.year(), 1, 1); break;
    // Covers position 1, the last 30 days, and also any number outside the list, such as the -1 of
    // a combo box without a selection.
    default: van = vandaag.addDays(-30); break;
    }
}

namespace {

// "38%" out of " (38%)".
QString Aandeel(int deel, int basis)
{
    // Takes off the space and brackets that PctTekst adds. An empty text stays empty, so a row
    // with nothing sent shows no percentage.
    QString s = PctTekst(deel, basis).trimmed();
    s.remove(u'(');
    s.remove(u')');
    return s;
}

// Capital MM is the month and small mm the minutes. A date that is not a real one gives an empty
// cell.
QString MomentTekst(const QDateTime& d)
{
    return kvl::IsEchteDatum(d) ? d.toString(QStringLiteral("dd-MM-yyyy hh:mm")) : QString();
}

const QString kKiesRegel = QStringLiteral("Kies een regel.");

} // namespace

TFmxMarketing::TFmxMarketing(QObject* eigenaar, QWidget* vorm, QWidget* ouder, bool magInstellingen)
    : TFmxScherm(eigenaar, vorm, ouder), FForm(vorm), FMagInstellingen(magInstellingen)
{
    // FSchermen and namen are built side by side, as the position in the combo box is the index
    // into FSchermen. Without the settings right there are no mailings, and position 1 is then
    // msBerichten instead of msMailings.
    FSchermen = {TMktScherm::msResultaten};
    QStringList namen{QStringLiteral("Resultaten")};
    if (magInstellingen) {
        FSchermen.push_back(TMktScherm::msMailings);
        namen << QStringLiteral("Mailings");
    }
    FSchermen.push_back(TMktScherm::msBerichten);
    namen << QStringLiteral("Berichten");
    FLD = new TKvlLijstDetail(ouder);
    KvlDock(FLD, KvlUitlijn::Vullen);
    FLD->ZetAlleenLijst(true);
    // Needs FLD and the finished list of names, and reads FMagInstellingen for the extra buttons.
    BouwDesktop(namen);
    FLD->LeegDetail(kKiesRegel);
}

// The grids call back into the screen, so they go with it.
TFmxMarketing::~TFmxMarketing()
{
    delete FLD.data();
}

bool TFmxMarketing::Terug()
{
    return FLD->Terug();
}

void TFmxMarketing::BouwDesktop(const QStringList& namen)
{
    FBalk = new TKvlFilterBalk(FLD->LijstBoven());
    // The bar grows when its controls go onto a second line.
    TKvlDock::Van(FLD->FLijstVlak)->ZetAutoHoogte(FLD->LijstBoven(), true);
    // The position is translated through FSchermen and never cast to TMktScherm, because the
    // mailings entry may be absent.
    FSchermKeuze = FBalk->Keuze(QStringLiteral("Toon"), namen, 120, [this] {
        const int i = FSchermKeuze->currentIndex();
        if (i < 0 || size_t(i) >= FSchermen.size())
            return;
        FScherm = FSchermen[size_t(i)];
        Laad();
    }, 0);
    FPeriodeLijst = FBalk->Keuze(QStringLiteral("Periode"),
                                 {QStringLiteral("Laatste 7 dagen"), QStringLiteral("Laatste 30 dagen"),
                                  QStringLiteral("Laatste 90 dagen"), QStringLiteral("Dit jaar")},
                                 140, [this] {
                                     FPeriode = FPeriodeLijst->currentIndex();
                                     Laad();
                                 }, FPeriode);
    FZoek = FBalk->Zoek(QStringLiteral("Zoeken"), QStringLiteral("Klant of onderwerp (Enter)"), 200);
    // Typing alone does not search. This screen watches the keys of the field and loads on Enter,
    // see eventFilter.
    FZoek->installEventFilter(this);
    FBalk->Knop(QStringLiteral("Openen"), 80, [this] { OpenenTik(); });
    FBalk->Knop(QStringLiteral("Vernieuwen"), 95, [this] { Laad(); });
    // These two act on the automatic messages, so they need the same right as the mailings view.
    if (FMagInstellingen) {
        FBalk->Knop(QStringLiteral("Automatische berichten..."), 175, [this] { AutoTik(); });
        FBalk->Knop(QStringLiteral("Nu verwerken"), 105, [this] { NuVerwerkenTik(); });
    }

    FLD->Lijst()->hide();
    QWidget* paneel = FLD->FLijstVlak;
    auto maak = [paneel](const char* naam) { return RapportGrid(paneel, naam); };
    using K = TKvlKolSoort;
    FGridRes = maak("mktresultaten");
    FGridRes->Kolom(QStringLiteral("Soort bericht"), 260);
    FGridRes->Kolom(QStringLiteral("Verzonden"), 90, K::ksGetal);
    FGridRes->Kolom(QStringLiteral("Mislukt"), 80, K::ksGetal);
    FGridRes->Kolom(QStringLiteral("Teruggekomen"), 110, K::ksGetal);
    FGridRes->Kolom(QStringLiteral("% terug"), 80, K::ksGetal);
    FGridRes->Kolom(QString(), 100);
    // The last column has no caption and takes the spare width. LaadResultaten also uses it for
    // the note beside the unsubscribe row.
    FGridRes->ZetStrekKolom(5);
    // Row ids are positions in FResultaten plus one, so id 1 reads element 0. The bounds check
    // keeps any other id from reading outside the vector. Only column 2, the failures, is
    // coloured.
    FGridRes->OnOpmaak = [this](int id, int kolom, TKvlCelOpmaak& o) {
        if (kolom == 2 && id >= 1 && size_t(id) <= FResultaten.size() && FResultaten[size_t(id - 1)].Mislukt > 0)
            o.Tekstkleur = 0xFF800000;
    };

    FGridMail = maak("mktmailings");
    // The figures as wide as their captions; name and target group give that room.
    FGridMail->Kolom(QStringLiteral("Naam"), 185);
    FGridMail->Kolom(QStringLiteral("Onderwerp"), 250);
    FGridMail->Kolom(QStringLiteral("Doelgroep"), 185);
    FGridMail->Kolom(QStringLiteral("Status"), 110);
    FGridMail->Kolom(QStringLiteral("Aangemaakt"), 95, K::ksDatum);
    FGridMail->Kolom(QStringLiteral("Verzonden op"), 103, K::ksDatum);
    FGridMail->Kolom(QStringLiteral("Ontvangers"), 90, K::ksGetal);
    FGridMail->Kolom(QStringLiteral("Verzonden"), 82, K::ksGetal);
    FGridMail->Kolom(QStringLiteral("Mislukt"), 70, K::ksGetal);
    FGridMail->ZetStrekKolom(1);
    // Colours just the status column. The order of the tests matters: editable is asked first,
    // then "bezig", and whatever is left gets the last colour. The row id is the mailing's own id,
    // so it is searched for and not used as an index.
    FGridMail->OnOpmaak = [this](int id, int kolom, TKvlCelOpmaak& o) {
        if (kolom != 3)
            return;
        for (const TMailingInfo& m : FMailings)
            if (m.Id == id) {
                if (MailingBewerkbaar(m))
                    o.Tekstkleur = 0xFF800080;
                else if (m.Status == u"bezig")
                    o.Achtergrond = 0xFFFFEECC;
                else
                    o.Achtergrond = 0xFFD9F2D9;
                return;
            }
    };
    FGridMail->OnOpen = [this](int id) { OpenMailing(id); };

    FGridBer = maak("mktberichten");
    FGridBer->Kolom(QStringLiteral("Verstuurd"), 115, K::ksDatum);
    FGridBer->Kolom(QStringLiteral("Klant"), 180);
    FGridBer->Kolom(QStringLiteral("Soort"), 130);
    FGridBer->Kolom(QStringLiteral("Kanaal"), 70);
    FGridBer->Kolom(QStringLiteral("Aan"), 200);
    FGridBer->Kolom(QStringLiteral("Onderwerp"), 250);
    FGridBer->Kolom(QStringLiteral("Status"), 90);
    FGridBer->Kolom(QStringLiteral("Fout"), 200);
    FGridBer->ZetStrekKolom(5);
    // The column is not looked at, so a failed message is coloured over its whole row.
    FGridBer->OnOpmaak = [this](int id, int, TKvlCelOpmaak& o) {
        for (const TBerichtInfo& b : FBerichten)
            if (b.Id == id) {
                if (BerichtMislukt(b)) {
                    o.Achtergrond = 0xFFFFD5D5;
                    o.Tekstkleur = 0xFF800000;
                }
                return;
            }
    };
    FGridBer->OnOpen = [this](int id) { OpenBericht(id); };
    for (auto* g : {FGridRes, FGridMail, FGridBer})
        g->Klaar();
    // The results grid stays visible, in line with the first entry of the view list.
    FGridMail->hide();
    FGridBer->hide();
}

bool TFmxMarketing::eventFilter(QObject* o, QEvent* e)
{
    if (o == FZoek && e->type() == QEvent::KeyPress) {
        const int toets = static_cast<QKeyEvent*>(e)->key();
        // Qt has two codes: Key_Return for the main keyboard and Key_Enter for the numeric pad.
        if (toets == Qt::Key_Return || toets == Qt::Key_Enter) {
            Laad();
            // True stops the event here, so the search field does not get this key press as well.
            return true;
        }
    }
    return TFmxScherm::eventFilter(o, e);
}

TKvlGrid* TFmxMarketing::HuidigGrid() const
{
    switch (FScherm) {
    case TMktScherm::msResultaten: return FGridRes;
    case TMktScherm::msMailings: return FGridMail;
    case TMktScherm::msBerichten: break;
    }
    return FGridBer;
}

void TFmxMarketing::Laad()
{
    // A filter is enabled only where the loader reads it: LaadMailings uses no period, and only
    // LaadBerichten passes on the search text.
    FPeriodeLijst->setEnabled(FScherm != TMktScherm::msMailings);
    FZoek->setEnabled(FScherm == TMktScherm::msBerichten);
    // The grid and the loader are both chosen by FScherm, so HuidigGrid and this switch must be
    // extended together.
    LaadRapportGrid(HuidigGrid(), {FGridRes, FGridMail, FGridBer}, Online(),
                    QStringLiteral("Marketing is alleen met verbinding te bekijken."), [this] {
                        switch (FScherm) {
                        case TMktScherm::msResultaten: LaadResultaten(); break;
                        case TMktScherm::msMailings: LaadMailings(); break;
                        case TMktScherm::msBerichten: LaadBerichten(); break;
                        }
                    });
}

void TFmxMarketing::LaadResultaten()
{
    QDate van, tot;
    MktPeriodeGrenzen(FPeriode, Klok::Vandaag(), van, tot);
    FResultaten = TKantoorData::Resultaten(van.startOfDay(), tot.startOfDay());
    FGridRes->Leeg();
    int verzonden = 0, mislukt = 0, terug = 0;
    for (size_t i = 0; i < FResultaten.size(); ++i) {
        const TMktResultaat& r = FResultaten[i];
        // This row counts unsubscribes, not messages: its number stands in the sent column with a
        // note at the end. The continue keeps it out of the totals, where it would lower the
        // percentage.
        if (r.Soort.compare(u"afmelding", Qt::CaseInsensitive) == 0) {
            FGridRes->Rij(int(i) + 1, {r.Titel, QString::number(r.Verzonden), QString(), QString(), QString(),
                                       QStringLiteral("afmeldingen")});
            continue;
        }
        // The id must stay the position plus one, as the colouring in BouwDesktop takes one off to
        // find the row.
        FGridRes->Rij(int(i) + 1, {r.Titel, QString::number(r.Verzonden), QString::number(r.Mislukt),
                                   QString::number(r.Teruggekomen), Aandeel(r.Teruggekomen, r.Verzonden), QString()});
        verzonden += r.Verzonden;
        mislukt += r.Mislukt;
        terug += r.Teruggekomen;
    }
    // The percentage comes from the sums and is no average of the rows: 1 of 10 and 9 of 30 give
    // 10 of 40, so 25%, where the average would be 20%.
    if (verzonden > 0)
        FGridRes->Totaal({QStringLiteral("Samen"), QString::number(verzonden), QString::number(mislukt),
                          QString::number(terug), Aandeel(terug, verzonden), QString()});
    FGridRes->Klaar();
    FGridRes->ZetInfo(FResultaten.empty()
                          ? QStringLiteral("Er zijn in deze periode geen berichten verstuurd.")
                          : QStringLiteral("Teruggekomen: de klant had na het bericht een afspraak. De teksten en "
                                           "instellingen staan in Marketing > Automatische berichten."));
}

void TFmxMarketing::LaadMailings()
{
    // The colouring and OpenMailing search this list by id, so it has to hold the same mailings as
    // the grid.
    FMailings = TKantoorData::Mailings();
    FGridMail->Leeg();
    for (const TMailingInfo& m : FMailings)
        FGridMail->Rij(m.Id, {m.Naam, m.Onderwerp, MailingSegmentTekst(m), MailingStatusTekst(m),
                              DatumTekst(m.Aangemaakt), DatumTekst(m.Verzonden),
                              QString::number(m.Ontvangers), QString::number(m.AantalVerzonden),
                              m.Mislukt > 0 ? QString::number(m.Mislukt) : QString()});
    FGridMail->Klaar();
    FGridMail->ZetInfo(FMailings.empty()
                           ? QStringLiteral("Er zijn nog geen mailings.")
                           : QStringLiteral("Dubbelklik op een mailing (of Enter) voor de tekst, de ontvangers en "
                                            "Versturen."));
}

void TFmxMarketing::LaadBerichten()
{
    QDate van, tot;
    MktPeriodeGrenzen(FPeriode, Klok::Vandaag(), van, tot);
    // The search text goes along to the server; nothing is filtered here afterwards.
    FBerichten = TKantoorData::Berichten(van.startOfDay(), tot.startOfDay(), FZoek->text());
    FGridBer->Leeg();
    int mislukt = 0;
    for (const TBerichtInfo& b : FBerichten) {
        FGridBer->Rij(b.Id, {MomentTekst(b.Verzonden), b.KlantNaam, MailingSoortTekst(b.Soort), b.Kanaal, b.Ontvanger,
                             b.Onderwerp, b.Status, b.Fout});
        // The same test as in the row colouring, so the number in the info line equals the number
        // of coloured rows.
        if (BerichtMislukt(b))
            ++mislukt;
    }
    FGridBer->Klaar();
    FGridBer->ZetInfo(FBerichten.empty()
                          ? QStringLiteral("Geen berichten gevonden.")
                          : QStringLiteral("%1 berichten, %2 mislukt. Dubbelklik voor de details.")
                                .arg(FBerichten.size())
                                .arg(mislukt));
}

void TFmxMarketing::OpenenTik()
{
    const int id = HuidigGrid()->GekozenId();
    // Ids of rows that can be opened are above zero; anything else means there is nothing to open.
    if (id <= 0)
        return;
    // The results view has no detail, so the button does nothing there.
    if (FScherm == TMktScherm::msMailings)
        OpenMailing(id);
    else if (FScherm == TMktScherm::msBerichten)
        OpenBericht(id);
}

void TFmxMarketing::OpenMailing(int id)
{
    for (const TMailingInfo& m : FMailings)
        if (m.Id == id) {
            // A copy, because the buttons in the detail work on it later and a reload replaces
            // FMailings in the meantime.
            FMailing = m;
            ToonMailing();
            FLD->ToonDetail();
            return;
        }
}

// Builds the detail from FMailing alone, without asking the server. OpenMailing uses it for the
// first view and WieKrijgtHemTik to start again before it adds the recipients.
void TFmxMarketing::ToonMailing()
{
    const TKvlThema t = Thema();
    const TMailingInfo& m = FMailing;
    TKvlScroll* d = FLD->NieuwDetail();
    // A mailing without a name is titled with its subject.
    TKvlLabel* titel = KvlTekst(d, m.Naam.isEmpty() ? m.Onderwerp : m.Naam, t.TitelGrootte, t.Tekst, true);
    KvlZetMarges(titel, QMargins(int(t.Marge), 16, int(t.Marge), 4));
    KvlTekst(d, MailingStatusTekst(m), t.TekstGrootte, t.Primair, true);
    auto* groep = new TKvlGroep(d, QStringLiteral("Mailing"));
    groep->Rij(0, QStringLiteral("Onderwerp"), m.Onderwerp, QString());
    groep->Rij(0, QStringLiteral("Voor"),
               MailingSegmentTekst(m) + (m.SegmentParam.isEmpty() ? QString() : QStringLiteral(" (") + m.SegmentParam + u')'),
               QString());
    groep->Rij(0, QStringLiteral("Gemaakt"), QString(), DatumTekst(m.Aangemaakt));
    if (kvl::IsEchteDatum(m.Verzonden))
        groep->Rij(0, QStringLiteral("Verstuurd"), QString(), MomentTekst(m.Verzonden));
    const bool bewerkbaar = MailingBewerkbaar(m);
    // An editable mailing of which nothing was sent has no figures worth showing. Once at least
    // one mail went out they appear, even if it is still editable.
    if (!bewerkbaar || m.AantalVerzonden >= 1) {
        groep->Rij(0, QStringLiteral("Ontvangers"), QString(), QString::number(m.Ontvangers));
        groep->Rij(0, QStringLiteral("Verzonden"), QString(), QString::number(m.AantalVerzonden));
        if (m.Mislukt >= 1)
            groep->Rij(0, QStringLiteral("Mislukt"), QString(), QString::number(m.Mislukt));
    }
    if (!m.Tekst.isEmpty()) {
        auto* tekst = new TKvlGroep(d, QStringLiteral("Tekst"));
        tekst->TekstRij(m.Tekst, t.Tekst);
    }
    KvlRuimte(d, 8);
    // Only an editable mailing gets the buttons, so one that is under way or finished cannot be
    // sent from here.
    if (bewerkbaar) {
        KvlKnop(d, QStringLiteral("Wie krijgt hem?"), 1, [this] { WieKrijgtHemTik(); });
        KvlKnop(d, QStringLiteral("Versturen"), 0, [this] { VerstuurTik(); });
        KvlTekst(d, QStringLiteral("Klanten die geen mailings willen of geen e-mailadres hebben, krijgen hem niet. "
                                   "Elke mail heeft een afmeldlink."),
                 t.KleinGrootte, t.TekstZacht, false);
    }
    KvlRuimte(d, 32);
}

void TFmxMarketing::WieKrijgtHemTik()
{
    std::vector<TMktOntvangerInfo> ontvangers;
    try {
        // Fetched before the detail is rebuilt, so after an error the detail stays as it was.
        ontvangers = TKantoorData::Ontvangers(FMailing);
    } catch (const std::exception& e) {
        KvlMelding(GebruikersTekst(e));
        return;
    }
    // Starts from a fresh detail, so pressing the button twice does not put two lists below each
    // other.
    ToonMailing();
    const TKvlThema t = Thema();
    auto* groep = new TKvlGroep(FLD->Detail(), QStringLiteral("Ontvangers (%1)").arg(ontvangers.size()));
    // Limits the number of rows built in the detail. With 450 recipients there are 300 rows and a
    // last line "en nog 150"; the heading still gives the full 450.
    const size_t max = 300;
    for (size_t i = 0; i < ontvangers.size() && i < max; ++i) {
        const TMktOntvangerInfo& o = ontvangers[i];
        groep->Rij(0, o.Naam, o.Reden.isEmpty() ? o.Email : o.Email + QStringLiteral("  \u00b7  ") + o.Reden,
                   QString());
    }
    if (ontvangers.size() > max)
        groep->TekstRij(QStringLiteral("\u2026 en nog %1").arg(ontvangers.size() - max), t.TekstZacht);
    if (ontvangers.empty())
        groep->TekstRij(QStringLiteral("Niemand: geen klanten in deze groep met een e-mailadres."), t.TekstZacht);
    KvlRuimte(FLD->Detail(), 32);
    FLD->ToonDetail();
}

void TFmxMarketing::VerstuurTik()
{
    const TMailingInfo m = FMailing;
    std::vector<TMktOntvangerInfo> ontvangers;
    try {
        // Asked again at this moment, so the question names the current number of recipients and
        // not that of an earlier list.
        ontvangers = TKantoorData::Ontvangers(m);
    } catch (const std::exception& e) {
        KvlMelding(GebruikersTekst(e));
        return;
    }
    if (ontvangers.empty()) {
        KvlMelding(QStringLiteral("Er is niemand om deze mailing naar te sturen."));
        return;
    }
    // Both values go into one arg call, so a "%2" inside a subject is left alone. The callback
    // captures the id, status and sent state of this mailing and does not read FMailing, which may
    // hold another one by the time it runs.
    KvlVraag(QStringLiteral("Mailing \"%1\" nu versturen naar %2 klanten? Dit kan niet ongedaan worden gemaakt.")
                 .arg(m.Onderwerp, QString::number(ontvangers.size())),
             [this, id = m.Id, status = m.Status, verzonden = kvl::IsEchteDatum(m.Verzonden)] {
                 QString antwoord;
                 try {
                     // After a lost answer the mailing, sent or on its way,
                     // tells that the server took it.
                     antwoord = FVerstuur.Voer(
                         QString::number(id), [id] { return TKantoorData::Verstuur(id); },
                         [id, status, verzonden]() -> std::optional<QString> {
                             // Compares the mailing with its state from before the question:
                             // another status, or a sent date that has appeared, counts as
                             // accepted. No difference gives nullopt, which means that nothing
                             // proves it.
                             for (const TMailingInfo& nu : TKantoorData::Mailings())
                                 if (nu.Id == id && (nu.Status != status || kvl::IsEchteDatum(nu.Verzonden) != verzonden))
                                     return QStringLiteral("De mailing wordt verstuurd.");
                             return std::nullopt;
                         });
                 } catch (const std::exception& e) {
                     // After an error the detail stays open and nothing is reloaded.
                     KvlMelding(GebruikersTekst(e));
                     return;
                 }
                 KvlMelding(antwoord.isEmpty() ? QStringLiteral("De mailing wordt verstuurd.") : antwoord);
                 // The detail still shows the old status and the send button, so it is emptied
                 // before the list is fetched again.
                 FLD->LeegDetail(kKiesRegel);
                 Laad();
             });
}

void TFmxMarketing::OpenBericht(int id)
{
    // Works from the last loaded list and makes no copy, since the detail has no buttons that need
    // the message later.
    for (const TBerichtInfo& b : FBerichten) {
        if (b.Id != id)
            continue;
        const TKvlThema t = Thema();
        TKvlScroll* d = FLD->NieuwDetail();
        // Without a client name the address or number it was sent to serves as title.
        TKvlLabel* titel = KvlTekst(d, b.KlantNaam.isEmpty() ? b.Ontvanger : b.KlantNaam, t.TitelGrootte, t.Tekst, true);
        KvlZetMarges(titel, QMargins(int(t.Marge), 16, int(t.Marge), 4));
        auto* groep = new TKvlGroep(d, QStringLiteral("Bericht"));
        groep->Rij(0, QStringLiteral("Soort"), QString(), MailingSoortTekst(b.Soort));
        groep->Rij(0, QStringLiteral("Onderwerp"), b.Onderwerp, QString());
        groep->Rij(0, QStringLiteral("Aan"), b.Ontvanger, b.Kanaal);
        groep->Rij(0, QStringLiteral("Verstuurd"), QString(), MomentTekst(b.Verzonden));
        groep->Rij(0, QStringLiteral("Status"), QString(), b.Status);
        if (!b.Fout.isEmpty())
            groep->TekstRij(b.Fout, t.Fout);
        KvlRuimte(d, 32);
        FLD->ToonDetail();
        return;
    }
}

void TFmxMarketing::NuVerwerkenTik()
{
    // The callback captures nothing and so uses no member of the screen; it reports the answer and
    // leaves the grids as they are.
    KvlVraag(QStringLiteral("De automatische berichten van vandaag nu versturen? Normaal gebeurt dit vanzelf "
                            "\u00e9\u00e9n keer per dag."),
             [] {
                 QString antwoord;
                 try {
                     antwoord = TKantoorData::NuVerwerken();
                 } catch (const std::exception& e) {
                     KvlMelding(GebruikersTekst(e));
                     return;
                 }
                 // An empty answer is no error: failures arrive as exceptions, so a general
                 // confirmation is shown.
                 KvlMelding(antwoord.isEmpty() ? QStringLiteral("De automatische berichten worden verwerkt.")
                                               : antwoord);
             });
}

void TFmxMarketing::AutoTik()
{
    // This does not go through LaadRapportGrid, which is given the connection state for the grids,
    // so it has to test the connection itself.
    if (!Online()) {
        KvlMelding(QStringLiteral("Dit kan alleen met verbinding."));
        return;
    }
    FAuto = MktAutoBerichten(FForm);
}
