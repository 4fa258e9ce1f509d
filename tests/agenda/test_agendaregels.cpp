// The agenda's rules: views, grid range, item texts and colours, hints,
// the day line, widths, availability and the month, in tables of cases.

#include "uAgendaRegels.h"
#include "uKvlThema.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {

// Source literals hold UTF-8 symbols such as en dashes and ✎, so they are converted explicitly
// before being compared with a QString.
QString U(const char* s) { return QString::fromUtf8(s); }
// Takes the day first and the month last, so most cases can give just a day and a time in March
// 2026. The result is in local time.
QDateTime Om(int dag, int uur, int minuut, int maand = 3) { return QDateTime(QDate(2026, maand, dag), QTime(uur, minuut)); }

// Sets just enough for a plain appointment. Fields not named here keep their defaults, and the
// exact title and body texts below depend on that: a test switches on a note, phone or flag itself
// when it wants one in the output.
TAgendaRegel Regel(QDateTime start, QDateTime eind, const char* status = "asGepland", int medewerker = 5)
{
    TAgendaRegel r;
    r.AfspraakId = 1;
    r.Start = start;
    r.Eind = eind;
    r.Status = U(status);
    r.MedewerkerId = medewerker;
    r.KlantNaam = U("Jan Smit");
    r.Behandeling = U("Voetzorg");
    return r;
}

// Employee 0 marks a period tied to no single employee. The three availability rules treat it
// differently once employees stand side by side, see SideBySideFilters.
TNietBeschikbaar Periode(QDateTime van, QDateTime tot, const char* reden, int medewerker = 0)
{
    return {medewerker, van, tot, U(reden)};
}

} // namespace

TEST(AgendaDatum, DutchWhateverTheLocale)
{
    // The default locale belongs to the whole process, so it is saved here and put back at the
    // end. EXPECT does not leave the test on a failure, so the restore is still reached and later
    // tests are not left with US English.
    const QLocale vorige;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const QDate d(2026, 3, 2);
    // In these patterns lower-case m is the month, whereas Qt's own date patterns use M for months
    // and m for minutes. A pattern written for NlDatum can therefore not be handed to
    // QDate::toString unchanged.
    EXPECT_EQ(NlDatum(d, QStringLiteral("dddd d mmmm")), U("maandag 2 maart"));
    EXPECT_EQ(NlDatum(d, QStringLiteral("ddd d-m")), U("ma 2-3"));
    EXPECT_EQ(NlDatum(QDate(2026, 10, 25), QStringLiteral("mmmm yyyy")), U("oktober 2026"));
    EXPECT_EQ(UurTekst(Om(2, 9, 5)), U("09:05"));
    EXPECT_EQ(UurTekst(Om(2, 17, 45)), U("17:45"));
    QLocale::setDefault(vorige);
}

TEST(AgendaWeergave, FirstDayDaysAndStep)
{
    // A Sunday is the hardest day for a week starting on Monday: the week views must go back six
    // days to 2 March, while the day view stays on the 8th.
    const QDate zondag(2026, 3, 8);
    const struct {
        int index;
        QDate eerste;
        // The five-day views still step by 7, so moving on goes from Monday to Monday and never
        // lands on a weekend.
        int dagen, stap, hoogte;
        bool compact;
    } gevallen[] = {
        {0, zondag, 1, 1, 24, false},
        {1, QDate(2026, 3, 2), 5, 7, 24, false},
        {2, QDate(2026, 3, 2), 7, 7, 24, false},
        {3, QDate(2026, 3, 2), 5, 7, 14, true},
    };
    for (const auto& g : gevallen) {
        const TWeergaveInfo w = WeergaveInfo(g.index);
        EXPECT_EQ(EersteDag(g.index, zondag), g.eerste) << g.index;
        EXPECT_EQ(w.Dagen, g.dagen) << g.index;
        EXPECT_EQ(w.Stap, g.stap) << g.index;
        EXPECT_EQ(w.CelHoogte, g.hoogte) << g.index;
        EXPECT_EQ(w.Compact, g.compact) << g.index;
    }
    EXPECT_EQ(EersteDag(1, QDate(2026, 3, 2)), QDate(2026, 3, 2)); // a Monday stays
}

TEST(AgendaRaster, RangeWidensToQuartersAndMidnight)
{
    // Start and end are row numbers in quarters of an hour: 32 is 08:00, 72 is 18:00 and 96 is
    // midnight. That basic range only grows. A start rounds down, 07:40 being 460 / 15 = 30.7 and
    // so row 30, and an end rounds up, 18:05 being 72.3 and so row 73. An end on the next day is
    // cut off at 96, since its clock time of 00:30 alone would give row 2.
    const struct {
        const char* naam;
        std::vector<TAgendaRegel> regels;
        int start, eind;
    } gevallen[] = {
        {"leeg", {}, 32, 72},
        {"07:40-08:10", {Regel(Om(3, 7, 40), Om(3, 8, 10))}, 30, 72},
        {"eind 18:05", {Regel(Om(3, 9, 0), Om(3, 18, 5))}, 32, 73},
        {"eind 18:00 precies", {Regel(Om(3, 17, 0), Om(3, 18, 0))}, 32, 72},
        {"na middernacht", {Regel(Om(3, 22, 0), Om(4, 0, 30))}, 32, 96},
        {"geannuleerd telt niet", {Regel(Om(3, 6, 0), Om(3, 23, 0), "asGeannuleerd")}, 32, 72},
    };
    for (const auto& g : gevallen) {
        const TRasterBereik b = RasterBereik(g.regels);
        EXPECT_EQ(b.Start, g.start) << g.naam;
        EXPECT_EQ(b.Eind, g.eind) << g.naam;
    }
}

TEST(AgendaRaster, ShownLinesAndColumns)
{
    const QDate maandag(2026, 3, 2);
    // Only the date of the start decides, within the five days from Monday 2 to Friday 6 March.
    // Friday 23:00 counts although it ends on Saturday.
    EXPECT_TRUE(RegelZichtbaar(Regel(Om(2, 9, 0), Om(2, 10, 0)), maandag, 5));
    EXPECT_TRUE(RegelZichtbaar(Regel(Om(6, 23, 0), Om(7, 1, 0)), maandag, 5));
    EXPECT_FALSE(RegelZichtbaar(Regel(Om(7, 9, 0), Om(7, 10, 0)), maandag, 5));
    // Started the day before and running into the shown period: not shown.
    EXPECT_FALSE(RegelZichtbaar(Regel(Om(1, 23, 0), Om(2, 9, 0)), maandag, 5));
    // The status is compared without regard to case, so a cancelled line stays hidden however it
    // is spelled.
    EXPECT_FALSE(RegelZichtbaar(Regel(Om(2, 9, 0), Om(2, 10, 0), "ASGEANNULEERD"), maandag, 5));

    const std::vector<int> ids{4, 7, 9};
    // The result is an index into ids. Because an unknown employee also gives 0, a caller cannot
    // tell that from a real match on the first column.
    EXPECT_EQ(KolomVanMedewerker(ids, 4), 0);
    EXPECT_EQ(KolomVanMedewerker(ids, 9), 2);
    EXPECT_EQ(KolomVanMedewerker(ids, 12), 0); // no column: the first
}

TEST(AgendaItem, Titles)
{
    // Switches on six properties at once to pin the order of the six symbols after the name, which
    // are joined without spaces. The employee name is set as well, so that the same line shows
    // when it is left out.
    TAgendaRegel alles = Regel(Om(3, 9, 30), Om(3, 10, 0), "asBevestigd");
    alles.NieuweKlant = true;
    alles.Locatie = U("Ambulant");
    alles.ReeksId = 4;
    alles.HerinneringVerzonden = true;
    alles.Notitie = U("Eelt");
    alles.MedewerkerNaam = U("Ans");

    // The warning sign stands before the customer's name, unlike the other symbols, which close
    // the title. The status asGepland adds no symbol.
    TAgendaRegel plaats = Regel(Om(3, 9, 30), Om(3, 10, 0));
    plaats.MedewerkerNaam = U("Ans");
    plaats.KamerNaam = U("Kamer 1");
    plaats.VestigingNaam = U("Epe");
    plaats.ContactOntbreekt = true;

    TAgendaRegel voltooid = Regel(Om(3, 14, 0), Om(3, 14, 30), "asVoltooid");
    TAgendaRegel noShow = Regel(Om(3, 14, 0), Om(3, 14, 30), "asnoshow");
    const struct {
        const char* naam;
        TAgendaRegel r;
        // These two counts decide which names are worth showing. With one employee column the
        // title carries the employee's name; with three it does not. The branch name appears only
        // when there is more than one branch, but the room appears either way.
        int kolMed, vestigingen;
        const char* titel;
    } gevallen[] = {
        {"zes tekens, naast elkaar", alles, 3, 1, "09:30  Jan Smit  ☑★⌂↻✉✎"},
        {"een kolom: naam", alles, 1, 1, "09:30  Jan Smit (Ans)  ☑★⌂↻✉✎"},
        {"kamer en vestiging", plaats, 1, 2, "09:30  ⚠ Jan Smit (Ans) – Kamer 1 – Epe"},
        {"een vestiging: geen naam", plaats, 1, 1, "09:30  ⚠ Jan Smit (Ans) – Kamer 1"},
        {"voltooid", voltooid, 1, 1, "14:00  Jan Smit  ✓"},
        {"no-show, kleine letters", noShow, 1, 1, "14:00  Jan Smit  ✗"},
    };
    for (const auto& g : gevallen)
        EXPECT_EQ(ItemTitel(g.r, g.kolMed, g.vestigingen), U(g.titel)) << g.naam;
}

TEST(AgendaItem, BodiesFullAndCompact)
{
    // Fills each optional part, so the expected text fixes both the order of the lines and their
    // prefixes.
    TAgendaRegel huis = Regel(Om(3, 9, 30), Om(3, 10, 0));
    huis.Locatie = U("Ambulant");
    huis.Adres = U("Dorpsstraat 1");
    huis.Postcode = U("8161 AB");
    huis.Plaats = U("Epe");
    huis.Telefoon = U("0578-123456");
    huis.Notitie = U("Eelt");
    huis.Spiekbriefje = U("Diabeet");
    huis.ReisRegel = U("12 km vanaf de praktijk");
    EXPECT_EQ(ItemTekst(huis, false), U("Voetzorg (aan huis)\n12 km vanaf de praktijk\nDorpsstraat 1\n8161 AB  Epe\n"
                                        "Tel. 0578-123456\nEelt\nLet op: Diabeet"));
    // The compact form keeps the treatment and the travel line and drops address, phone, note and
    // reminder text.
    EXPECT_EQ(ItemTekst(huis, true), U("Voetzorg (aan huis)\n12 km vanaf de praktijk"));
    // With no Locatie set the text says "(praktijk)". The empty fields leave no blank lines
    // behind: the phone number follows directly on the first line.
    TAgendaRegel praktijk = Regel(Om(3, 9, 30), Om(3, 10, 0));
    praktijk.Telefoon = U("06-1");
    EXPECT_EQ(ItemTekst(praktijk, false), U("Voetzorg (praktijk)\nTel. 06-1"));
    EXPECT_EQ(ItemTekst(praktijk, true), U("Voetzorg (praktijk)"));
}

TEST(AgendaItem, ColoursAndStrip)
{
    // The theme supplies the normal text colour to the table. The other expectations are literal
    // values, so a change to the theme colours behind them has to be made here too.
    const TKvlThema t = Thema();
    const struct {
        const char* naam;
        const char* kleur;
        const char* status;
        // The fill in the planned rows fits 18% of the base colour over white: for red 0x33, 255 -
        // 204 × 0.18 = 218, which is 0xDA. An unusable colour, empty or with five digits, falls
        // back to 0xFF067897 and its fill is derived from that. A completed item gets a paler base
        // with a black title letter, and a no-show keeps its base but takes another fill and a
        // grey letter.
        TKleur basis, titelLetter, vulling, letter, strip;
    } gevallen[] = {
        {"gepland", "#336699", "asGepland", 0xFF336699, 0xFFFFFFFF, 0xFFDAE3ED, t.Tekst, 0xFFB26A00},
        {"zonder #", "336699", "asBevestigd", 0xFF336699, 0xFFFFFFFF, 0xFFDAE3ED, t.Tekst, 0xFF2E7D32},
        {"foute kleur: Primair", "#33669", "asGepland", 0xFF067897, 0xFFFFFFFF, 0xFFD2E7EC, t.Tekst, 0xFFB26A00},
        {"lege kleur: Primair", "", "asGepland", 0xFF067897, 0xFFFFFFFF, 0xFFD2E7EC, t.Tekst, 0xFFB26A00},
        {"voltooid", "#336699", "asVoltooid", 0xFFB8C9DB, 0xFF000000, 0xFFDADADA, t.Tekst, 0xFF9E9E9E},
        {"no-show", "#336699", "asNoShow", 0xFF336699, 0xFFFFFFFF, 0xFFF8DCDC, 0xFF808080, 0xFFC62828},
    };
    for (const auto& g : gevallen) {
        TAgendaRegel r = Regel(Om(3, 9, 0), Om(3, 10, 0), g.status);
        r.Kleur = U(g.kleur);
        const TItemKleuren k = ItemKleuren(r, t);
        EXPECT_EQ(k.Basis, g.basis) << g.naam;
        EXPECT_EQ(k.TitelLetter, g.titelLetter) << g.naam;
        EXPECT_EQ(k.Vulling, g.vulling) << g.naam;
        EXPECT_EQ(k.Letter, g.letter) << g.naam;
        // The strip follows from the status alone; the appointment's own colour is not passed in.
        EXPECT_EQ(StatusKleur(r.Status, t), g.strip) << g.naam;
    }
}

TEST(AgendaItem, HoverText)
{
    // An appointment at the practice gets no location here, unlike in ItemTekst, and parts without
    // content are skipped together with their separator.
    TAgendaRegel r = Regel(Om(3, 9, 30), Om(3, 10, 15), "asBevestigd");
    EXPECT_EQ(HoverTekst(r), U("09:30–10:15  Jan Smit  ·  Voetzorg  ·  Bevestigd"));
    r.Locatie = U("Ambulant");
    r.MedewerkerNaam = U("Ans");
    r.Telefoon = U("06-1");
    r.Spiekbriefje = U("Diabeet");
    EXPECT_EQ(HoverTekst(r),
              U("09:30–10:15  Jan Smit  ·  Voetzorg (aan huis)  ·  Bevestigd  ·  Ans  ·  tel. 06-1  ·  LET OP: Diabeet"));
}

TEST(AgendaHint, ColumnHeaderListsCountAndPeriods)
{
    // Of these four lines two count for the whole day: the third is cancelled and the fourth falls
    // on 4 March.
    const QDate dinsdag(2026, 3, 3);
    const std::vector<TAgendaRegel> regels{Regel(Om(3, 9, 0), Om(3, 9, 30), "asGepland", 5),
                                           Regel(Om(3, 10, 0), Om(3, 10, 30), "asGepland", 7),
                                           Regel(Om(3, 11, 0), Om(3, 11, 30), "asGeannuleerd", 5),
                                           Regel(Om(4, 9, 0), Om(4, 9, 30), "asGepland", 5)};
    // Each period tests one choice. The one for 7 runs on to the next morning and is shown as
    // ending at 00:00, the one without a reason is not listed, and the one on 2 March belongs to
    // another day.
    const std::vector<TNietBeschikbaar> nb{Periode(Om(3, 12, 0), Om(3, 13, 0), "Lunch", 0),
                                           Periode(Om(3, 17, 0), Om(4, 9, 0), "Vrij", 7),
                                           Periode(Om(3, 8, 0), Om(3, 9, 0), "", 0),
                                           Periode(Om(2, 12, 0), Om(2, 13, 0), "Lunch", 0)};
    EXPECT_EQ(KolomHintTekst(dinsdag, false, 0, QString(), regels, nb),
              U("dinsdag 3 maart\n2 afspraken\nNiet beschikbaar 12:00–13:00 (Lunch)\nNiet beschikbaar 17:00–00:00 (Vrij)"));
    // Side by side the header is about employee 5 only: one appointment is left and the period of
    // 7 disappears, but the lunch of employee 0 stays because it holds for everyone. The count
    // also switches to the singular.
    EXPECT_EQ(KolomHintTekst(dinsdag, true, 5, U("Ans"), regels, nb),
              U("dinsdag 3 maart – Ans\n1 afspraak\nNiet beschikbaar 12:00–13:00 (Lunch)"));
    EXPECT_EQ(KolomHintTekst(QDate(2026, 3, 5), false, 0, QString(), regels, {}), U("donderdag 5 maart\n0 afspraken"));
}

TEST(AgendaDagInfo, Occupancy)
{
    const QDate d(2026, 3, 3);
    // Books from 09:00 for the given number of minutes. The booking of 700 minutes ends at 20:40,
    // past the window, and still counts in full: cut off at 18:00 it would give 540 / 600 = 90%,
    // not the expected 100.
    const auto geboekt = [&](int minuten) {
        return Regel(Om(3, 9, 0), Om(3, 9, 0).addSecs(minuten * 60));
    };
    const TNietBeschikbaar lunch = Periode(Om(3, 12, 0), Om(3, 13, 0), "Lunch");
    const TNietBeschikbaar dag = Periode(Om(3, 8, 0), Om(3, 18, 0), "Vrij");
    // The window of rows 32 to 72 is 40 × 15 = 600 minutes. Unavailable time is taken off the
    // divisor, so with lunch 270 / 540 gives 50. Results are rounded, 16.7 becoming 17, and capped
    // at 100. Periods are subtracted one by one without merging overlaps: the same full day twice
    // leaves 600 - 1200, and when nothing is left the answer is -1 instead of a percentage.
    const struct {
        const char* naam;
        std::vector<TAgendaRegel> regels;
        std::vector<TNietBeschikbaar> nb;
        int procent;
    } gevallen[] = {
        {"60 van 600", {geboekt(60)}, {}, 10},
        {"100 van 600 rondt", {geboekt(100)}, {}, 17},
        {"lunch eraf", {geboekt(270)}, {lunch}, 50},
        {"meer dan beschikbaar", {geboekt(700)}, {}, 100},
        {"overlap telt dubbel: niets over", {geboekt(60)}, {dag, dag}, -1},
        {"geannuleerd en andere dag tellen niet",
         {Regel(Om(3, 9, 0), Om(3, 12, 0), "asGeannuleerd"), Regel(Om(4, 9, 0), Om(4, 12, 0))}, {}, 0},
    };
    for (const auto& g : gevallen)
        EXPECT_EQ(Bezetting(d, 32, 72, 15, g.regels, g.nb), g.procent) << g.naam;
}

// On the days the clock changes the window is as long as the rows it shows,
// and an appointment lasts its wall-clock minutes.
TEST(AgendaDagInfo, OccupancyOnDaylightSavingDays)
{
    // In European time zones 29 March has 23 hours and 25 October has 25. The expectations count
    // clock time, so they also hold on a machine whose zone has no summer time.
    const QDate maart(2026, 3, 29);
    const QDate oktober(2026, 10, 25);
    const auto om = [](const QDate& d, int uur, int minuut) { return QDateTime(d, QTime(uur, minuut)); };
    // Rows 0 to 96 are 1440 minutes on both days, so 12 hours give 50%; by elapsed time it would
    // be 52% in March and 48% in October. With lunch off it is 690 / 1380. Row 8 is 02:00, a time
    // that does not exist on that March day, yet rows 8 to 72 still count as 960 minutes. The
    // October night is 90 / 1440, rounded to 6.
    const struct {
        const char* naam;
        QDate dag;
        int van, tot;
        std::vector<TAgendaRegel> regels;
        std::vector<TNietBeschikbaar> nb;
        int procent;
    } gevallen[] = {
        {"hele dag maart", maart, 0, 96, {Regel(om(maart, 9, 0), om(maart, 21, 0))}, {}, 50},
        {"hele dag oktober", oktober, 0, 96, {Regel(om(oktober, 9, 0), om(oktober, 21, 0))}, {}, 50},
        {"lunch eraf maart", maart, 0, 96, {Regel(om(maart, 9, 0), om(maart, 20, 30))},
         {Periode(om(maart, 12, 0), om(maart, 13, 0), "Lunch")}, 50},
        {"lunch eraf oktober", oktober, 0, 96, {Regel(om(oktober, 9, 0), om(oktober, 20, 30))},
         {Periode(om(oktober, 12, 0), om(oktober, 13, 0), "Lunch")}, 50},
        {"venster begint in het gat", maart, 8, 72, {Regel(om(maart, 9, 0), om(maart, 17, 0))}, {}, 50},
        {"nacht met de klok terug", oktober, 0, 96, {Regel(om(oktober, 1, 30), om(oktober, 3, 0))}, {}, 6},
    };
    for (const auto& g : gevallen)
        EXPECT_EQ(Bezetting(g.dag, g.van, g.tot, 15, g.regels, g.nb), g.procent) << g.naam;

    // In a zone with European summer time 150 minutes really pass here, and only 60 in the March
    // case below. Subtracting the two moments would give those numbers; the duration has to match
    // the rows the appointment covers.
    EXPECT_EQ(Regel(om(oktober, 1, 30), om(oktober, 3, 0)).DuurMinuten(), 90);
    EXPECT_EQ(Regel(om(maart, 1, 30), om(maart, 3, 30)).DuurMinuten(), 120);
    EXPECT_EQ(Regel(om(maart, 9, 0), om(maart, 9, 45)).DuurMinuten(), 45);
}

TEST(AgendaDagInfo, LineGroupsAndResources)
{
    const std::vector<TAgendaRegel> regels{Regel(Om(3, 9, 0), Om(3, 10, 0))};
    // The last field marks a total that earns an asterisk. One marked row is enough to mark the
    // whole day.
    const std::vector<TReisDagTotaal> reis{{Om(3, 0, 0), 5, 8.4, false}, {Om(3, 0, 0), 7, 4.3, true},
                                           {Om(4, 0, 0), 5, 10.0, false}};
    TDagInfoInvoer een;
    een.StartDag = QDate(2026, 3, 3);
    een.Dagen = 1;
    een.MedewerkerId = 5;
    // Kilometres are summed before rounding: 8.4 + 4.3 = 12.7 gives 13, where rounding each first
    // would give 12. The sum takes in the row of employee 7 as well, although the occupancy is for
    // employee 5.
    EXPECT_EQ(DagInfo(een, regels, {}, reis).Regel, U("dinsdag 3 maart: 10% bezet · 13 km*"));

    TDagInfoInvoer alle = een;
    alle.Dagen = 2;
    alle.MedewerkerId = 0;
    EXPECT_EQ(DagInfo(alle, regels, {}, {}).Regel, QString()); // all staff, no travel: hidden
    // For all staff there is no percentage, only travel. With more than one day the dates switch
    // to the short form and the days are joined by the wide separator that DagRegelRegels later
    // breaks on.
    EXPECT_EQ(DagInfo(alle, regels, {}, reis).Regel, U("di 3-3: 13 km*     |     wo 4-3: 10 km"));

    TDagInfoInvoer naast = alle;
    naast.KolMedIds = {5, 7};
    naast.KolMedNamen = {U("Ans"), U("Bert")};
    // Side by side the single line stays empty and the same totals are split two ways: per day
    // over all employees, and per employee over all days. Ans has 8.4 + 10.0 = 18.4, so 18. The
    // asterisk shows only in the day texts.
    const TDagInfo n = DagInfo(naast, regels, {}, reis);
    EXPECT_EQ(n.Regel, QString());
    EXPECT_EQ(n.Groepen, (std::vector<QString>{U("di 3-3   13 km*"), U("wo 4-3   10 km")}));
    EXPECT_EQ(n.Resources, (std::vector<QString>{U("Ans  18 km"), U("Bert  4 km")}));
}

// A text measures a pixel a character here.
TEST(AgendaDagInfo, TheDayLineBreaksOnlyBetweenDays)
{
    // The measuring function is passed in, so the breaking can be tested without a font.
    const auto tekens = [](const QString& t) { return int(t.size()); };
    const QString regel = U("ma 2-3: 5% bezet     |     di 3-3: 21% bezet     |     wo 4-3: 0% bezet");
    struct Geval {
        const char* naam;
        int ruimte;
        QStringList uit;
    };
    // The days are 16, 17 and 16 characters; the separator 11.
    const Geval gevallen[] = {
        {"all on one line", 71, {regel}},
        {"one short: the last day goes down", 70,
         {U("ma 2-3: 5% bezet     |     di 3-3: 21% bezet"), U("wo 4-3: 0% bezet")}},
        {"a day a line", 43, {U("ma 2-3: 5% bezet"), U("di 3-3: 21% bezet"), U("wo 4-3: 0% bezet")}},
        {"a day wider than the line keeps it to itself", 10, {U("ma 2-3: 5% bezet"), U("di 3-3: 21% bezet"), U("wo 4-3: 0% bezet")}},
    };
    for (const Geval& g : gevallen)
        EXPECT_EQ(DagRegelRegels(regel, tekens, g.ruimte), g.uit) << g.naam;
    // No text gives no lines at all, not one empty line.
    EXPECT_EQ(DagRegelRegels(QString(), tekens, 100), QStringList());
}

TEST(AgendaBreedte, StretchOrFixedMinimum)
{
    // The width left after 70 pixels is divided over the columns, and they stretch if each gets at
    // least the minimum: 120, or 90 side by side. Exactly the minimum is enough.
    const struct {
        int breedte, kolommen;
        bool naast, rekken;
        int minimum;
    } gevallen[] = {
        {700, 5, false, true, 120},   // (700 - 70) / 5 = 126
        {670, 5, false, true, 120},   // exactly 120
        {600, 5, false, false, 120},  // narrowed by the waiting list
        {1400, 15, true, false, 90},  // 88.7
        {1500, 15, true, true, 90},
        {300, 0, false, true, 120},   // no columns counts as one
    };
    for (const auto& g : gevallen) {
        const TKolomBreedte b = KolomBreedte(g.breedte, g.kolommen, g.naast);
        EXPECT_EQ(b.Rekken, g.rekken) << g.breedte << " " << g.kolommen;
        // Breedte holds the minimum even when the columns stretch; it is not the width a column
        // ends up with.
        EXPECT_EQ(b.Breedte, g.minimum) << g.breedte << " " << g.kolommen;
    }
}

TEST(AgendaHulpregel, WeekOrClipboard)
{
    // 8 March is a Sunday and still belongs to ISO week 10, which began on Monday the 2nd. The 0
    // means nothing has been copied; with another value the text about pasting replaces the whole
    // line.
    EXPECT_EQ(HulpRegelTekst(QDate(2026, 3, 8), 0, QString()),
              U("Week 10  ·  dubbelklik: openen of nieuwe afspraak  ·  rechtermuisklik: meer  ·  slepen: verplaatsen of "
                "duur wijzigen  ·  pijltjes: gekozen afspraak verschuiven"));
    EXPECT_EQ(HulpRegelTekst(QDate(2027, 1, 1), 0, QString()).left(8), U("Week 53 ")); // ISO week of 2026
    EXPECT_EQ(HulpRegelTekst(QDate(2026, 3, 8), 12, U("Jan Smit 9:30")),
              U("Gekopieerd: Jan Smit 9:30 – rechtermuisklik op een lege plek > Plakken"));
}

TEST(AgendaBeschikbaar, ThreeRulesAroundLunch)
{
    const std::vector<TNietBeschikbaar> nb{Periode(Om(3, 12, 0), Om(3, 13, 0), "Lunch")};
    // Starts with an old value so the checks below show that it is overwritten on a hit and
    // emptied on a miss.
    QString reden = U("oud");
    // Rule 1: the cell's start.
    EXPECT_TRUE(IsNietBeschikbaar(nb, Om(3, 12, 45), false, 0));
    EXPECT_FALSE(IsNietBeschikbaar(nb, Om(3, 13, 0), false, 0));
    EXPECT_FALSE(IsNietBeschikbaar(nb, Om(3, 11, 45), false, 0));
    // Rule 2: only the start counts.
    EXPECT_TRUE(NietBeschikbaarOp(nb, Om(3, 12, 45), false, 3, reden));
    EXPECT_EQ(reden, U("Lunch"));
    // This rule gets no end time, so it cannot see an appointment from 11:30 running into lunch.
    // That takes ConflictInPeriode, which is given both times.
    EXPECT_FALSE(NietBeschikbaarOp(nb, Om(3, 11, 30), false, 3, reden));
    EXPECT_EQ(reden, QString());
    // Rule 3: the whole interval; ending at Van is no conflict.
    EXPECT_TRUE(ConflictInPeriode(nb, Om(3, 11, 30), Om(3, 12, 30), false, 3, reden));
    EXPECT_EQ(reden, U("Lunch"));
    EXPECT_FALSE(ConflictInPeriode(nb, Om(3, 11, 0), Om(3, 12, 0), false, 3, reden));
    EXPECT_FALSE(ConflictInPeriode(nb, Om(3, 13, 0), Om(3, 13, 30), false, 3, reden));
    EXPECT_FALSE(ConflictInPeriode({}, Om(3, 12, 0), Om(3, 12, 30), false, 3, reden));
}

TEST(AgendaBeschikbaar, SideBySideFilters)
{
    // The periods of 5 and 7 overlap from 09:30 to 10:00. A question about 7 at 09:45 must pass
    // over the earlier period of 5 and return "Tandarts", so the employee filter has to apply
    // before the first hit is taken.
    const std::vector<TNietBeschikbaar> nb{Periode(Om(3, 9, 0), Om(3, 10, 0), "Cursus", 5),
                                           Periode(Om(3, 12, 0), Om(3, 13, 0), "Lunch", 0),
                                           Periode(Om(3, 9, 30), Om(3, 11, 0), "Tandarts", 7)};
    QString reden;
    const struct {
        const char* naam;
        // Selects the function to call. Rule 1 wants the employee to match exactly and ignores
        // periods of employee 0, whereas rule 3 counts those for everyone.
        int regel; // 1, 2 or 3
        QDateTime van, tot;
        int medewerker;
        bool gevonden;
        const char* reden;
    } gevallen[] = {
        {"cel van A grijs", 1, Om(3, 9, 15), {}, 5, true, ""},
        {"cel van B niet", 1, Om(3, 9, 15), {}, 6, false, ""},
        {"cel met periode van 0 niet (regel 1 kent geen 0)", 1, Om(3, 12, 15), {}, 6, false, ""},
        {"nieuw bij A", 2, Om(3, 9, 45), {}, 5, true, "Cursus"},
        {"nieuw bij B", 2, Om(3, 9, 45), {}, 6, false, ""},
        {"eerste treffer", 2, Om(3, 9, 45), {}, 7, true, "Tandarts"},
        {"naar A schuiven", 3, Om(3, 8, 30), Om(3, 9, 15), 5, true, "Cursus"},
        {"naar B schuiven", 3, Om(3, 8, 30), Om(3, 9, 15), 6, false, ""},
        {"periode van 0 telt bij iedereen", 3, Om(3, 12, 30), Om(3, 13, 30), 6, true, "Lunch"},
    };
    for (const auto& g : gevallen) {
        bool uit = false;
        // Rule 1 has no reason to fill in, so without this the text of an earlier case would
        // remain and spoil the comparison.
        reden.clear();
        if (g.regel == 1)
            uit = IsNietBeschikbaar(nb, g.van, true, g.medewerker);
        else if (g.regel == 2)
            uit = NietBeschikbaarOp(nb, g.van, true, g.medewerker, reden);
        else
            uit = ConflictInPeriode(nb, g.van, g.tot, true, g.medewerker, reden);
        EXPECT_EQ(uit, g.gevonden) << g.naam;
        EXPECT_EQ(reden, U(g.reden)) << g.naam;
    }
    // Not side by side every loaded period counts.
    EXPECT_TRUE(IsNietBeschikbaar(nb, Om(3, 9, 15), false, 0));
}

TEST(AgendaBeschikbaar, QuestionTexts)
{
    // A chosen employee is called "de gekozen pedicure"; employee 0 gives the sentence about
    // nobody being available.
    EXPECT_EQ(NieuweAfspraakVraag(Om(3, 12, 45), 3, U("Lunch")),
              U("De gekozen pedicure is op dinsdag 3 maart om 12:45 niet beschikbaar (Lunch).\nToch een afspraak maken?"));
    EXPECT_EQ(NieuweAfspraakVraag(Om(3, 12, 45), 0, QString()),
              U("Er is op dinsdag 3 maart om 12:45 niemand beschikbaar ().\nToch een afspraak maken?"));
    // The last number is how many appointments change. One gives the short question, more than one
    // puts the number in it.
    EXPECT_EQ(WijzigingVraag(U("Jan Smit"), Om(3, 11, 30), Om(3, 12, 30), 4, U("Lunch"), 1),
              U("Jan Smit: op dinsdag 3 maart tussen 11:30 en 12:30 is de pedicure niet beschikbaar (Lunch).\nToch wijzigen?"));
    EXPECT_EQ(WijzigingVraag(U("Jan Smit"), Om(3, 11, 30), Om(3, 12, 30), 0, U("Lunch"), 2),
              U("Jan Smit: op dinsdag 3 maart tussen 11:30 en 12:30 is niemand niet beschikbaar (Lunch).\n"
                "Toch alle 2 afspraken wijzigen?"));
}

TEST(AgendaMaandRegels, DaysTextsAndSteps)
{
    // March 2026 begins on a Sunday: the first row shows 23 to 28 February.
    const QDate eerste = MaandagVan(QDate(2026, 3, 1));
    EXPECT_EQ(eerste, QDate(2026, 2, 23));
    std::vector<TAgendaRegel> regels;
    // Six half hours on 10 March, more than a month cell lists, to show that VerdeelMaand keeps
    // them all and leaves shortening to the drawing side.
    for (int i = 0; i < 6; ++i)
        regels.push_back(Regel(Om(10, 9 + i, 0), Om(10, 9 + i, 30)));
    regels.push_back(Regel(Om(10, 16, 0), Om(10, 16, 30), "ASGEANNULEERD"));
    regels.push_back(Regel(Om(22, 9, 0, 2), Om(22, 9, 30, 2))); // before the first shown day
    regels.push_back(Regel(Om(5, 9, 0, 4), Om(5, 9, 30, 4)));   // day 41: the last cell
    regels.push_back(Regel(Om(6, 9, 0, 4), Om(6, 9, 30, 4)));   // day 42: outside
    const auto dagen = VerdeelMaand(regels, eerste);
    // The grid is always six weeks of seven days. ASSERT stops the test here because the lines
    // below index into the result.
    ASSERT_EQ(dagen.size(), 42u);
    EXPECT_EQ(dagen[15].size(), 6u); // 10 March
    EXPECT_EQ(dagen[15][0].Start.time(), QTime(9, 0));
    EXPECT_EQ(dagen[41].size(), 1u);
    int totaal = 0;
    for (const auto& d : dagen)
        totaal += int(d.size());
    // Ten lines went in. The cancelled one and the two outside the 42 days are dropped, leaving 6
    // + 1.
    EXPECT_EQ(totaal, 7);

    EXPECT_EQ(MaandDagTekst(10, 6), U("10   6 afspr."));
    EXPECT_EQ(MaandDagTekst(11, 0), U("11"));
    EXPECT_EQ(MaandMeerTekst(2), U("+ 2 meer"));
    EXPECT_EQ(MaandRegelTekst(regels[0]), U("09:00 Jan Smit"));
    // The step always lands on the first of the month. Keeping day 31 would not work, as February
    // has no such day.
    EXPECT_EQ(MaandStap(QDate(2026, 3, 31), -1), QDate(2026, 2, 1));
    EXPECT_EQ(MaandStap(QDate(2026, 1, 31), 1), QDate(2026, 2, 1));
    EXPECT_EQ(MaandStap(QDate(2026, 12, 1), 1), QDate(2027, 1, 1));
}

#include "uFmxAgendaMaand.h"

TEST(AgendaMaandSchik, ACellListsOnlyWholeLines)
{
    struct Geval {
        int aantal, hoogte;
        int regels;
        bool meer;
    };
    // A cell of height h has room for (h - 23) / 16 lines, rounded down: 22 for the day line and 1
    // for the border. If not all appointments fit, the last line goes to the "meer" text. For 6 in
    // 102 that is 79 / 16 = 4 lines, so three appointments and "+ 3 meer".
    const Geval gevallen[] = {
        {6, 103, 4, true},  // 22 + 5 × 16 + the shared border: all five lines
        {6, 102, 3, true},  // one pixel short: three lines and "+ 3 meer"
        {4, 102, 4, false}, // four fit without a "meer" line
        {5, 102, 3, true},
        {5, 87, 3, true},
        {5, 86, 2, true},
        {1, 39, 1, false},
        {2, 39, 0, true},   // room for one line: "+ 2 meer"
        {3, 38, 0, false},  // not one line fits: the day line's count says it
        {0, 30, 0, false},
        {0, 200, 0, false},
        {9, 400, 4, true},  // never more than four
    };
    for (const Geval& g : gevallen) {
        const TMaandCelRegels r = MaandCelRegels(g.aantal, g.hoogte);
        EXPECT_EQ(r.regels, g.regels) << g.aantal << " in " << g.hoogte;
        EXPECT_EQ(r.meer, g.meer) << g.aantal << " in " << g.hoogte;
    }
}

TEST(AgendaMaandSchik, CellsShareTheirBorders)
{
    QRectF r;
    // Each column is 700 / 7 = 100 wide and each row (622 - 22) / 6 = 100 high, below a header of
    // 22. Cell 8 is row 1, column 1. Cells are one pixel larger than their pitch, so neighbours
    // draw their border on the same pixels and the last cell reaches one pixel past the area.
    ASSERT_TRUE(MaandCelRect(QSizeF(700, 622), 8, r));
    EXPECT_EQ(r, QRectF(100, 122, 101, 101)); // row 1, column 1
    ASSERT_TRUE(MaandCelRect(QSizeF(700, 622), 41, r));
    EXPECT_EQ(r, QRectF(600, 522, 101, 101));
    // Headers do not overlap: they are exactly one column wide.
    ASSERT_TRUE(MaandKopRect(QSizeF(700, 622), 6, r));
    EXPECT_EQ(r, QRectF(600, 0, 100, 22));
    // Too small: nothing is laid out.
    EXPECT_FALSE(MaandCelRect(QSizeF(700, 22), 0, r));
    EXPECT_FALSE(MaandCelRect(QSizeF(0, 622), 0, r));
    EXPECT_FALSE(MaandKopRect(QSizeF(700, 10), 0, r));
}
