// The rules of the stock screens without widgets: the article filter and
// the stock shown, the period start, the VAT choice, the copy, the count
// and transfer presets and refusals, and the packing slip's status,
// enabled set, document name, link preselection and location.

#include "uFmxVoorraadLocaties.h"
#include "uVoorraadRegels.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

// Checks the decision functions behind the stock screens by calling them directly with small
// records, so no window, server or session is needed. Most tests run a table of cases: each row
// holds the input and the expected outcome, and SCOPED_TRACE names the row when it fails. The
// helpers build articles and locations with just the fields the rules look at. Many results are
// positions in a list that the caller passed in, where -1 stands for no choice, so the order of
// the lists matters as much as their contents.
inline void PrintTo(const QString& s, std::ostream* os) { *os << s.toStdString(); }
// Both overloads stand in the global namespace, that of the Qt types, because GoogleTest finds
// PrintTo through the type of its argument. A list of two prints as "a | b".
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << l.join(u" | ").toStdString(); }

namespace {

// A null barcode or group leaves that field unset, which is not the same as empty. A given group
// gets Id 7 whatever its name; the copy test reads that 7 back.
TProduct Product(int id, const QString& naam, const char* barcode, const char* groep, bool actief = true)
{
    TProduct p;
    p.Id = id;
    p.Naam = naam;
    if (barcode)
        p.Barcode = QString::fromUtf8(barcode);
    if (groep) {
        TArtikelGroep g;
        g.Id = 7;
        g.Naam = QString::fromUtf8(groep);
        p.Groep.Zet(g);
    }
    p.Actief = actief;
    return p;
}

// The name follows from the Id, so 11 becomes "L11". The location is active, and the main mark is
// off unless asked for.
TLocatieRec Loc(int id, bool hoofd = false)
{
    TLocatieRec l;
    l.Id = id;
    l.Naam = u"L"_s + QString::number(id);
    l.Hoofdlocatie = hoofd;
    l.Actief = true;
    return l;
}

} // namespace

TEST(VoorraadRegels, ArtikelPast)
{
    const TProduct creme = Product(1, u"Voetcrème Urea"_s, "08712345", "Verzorging");
    const TProduct vijl = Product(2, u"Eeltvijl"_s, nullptr, nullptr);
    const TProduct oud = Product(3, u"Oude zalf"_s, "ABC-9", "Verzorging", false);
    struct G {
        const TProduct* P;
        bool Inactief;
        int Groep;
        const char* GroepTekst;
        const char* Zoek;
        bool Past;
    };
    // Index 0 lets every group through, 1 takes the articles without a group, and 2 compares the
    // group's name with the text, ignoring case. The search text is trimmed and found anywhere in
    // the name or the barcode, ignoring case: "  UREA " hits the name, "2345" the tail of 08712345
    // and "abc" the barcode ABC-9. An inactive article needs the inactive flag first.
    for (const G& g : {G{&creme, false, 0, "Alle groepen", "", true},
                       G{&oud, false, 0, "Alle groepen", "", false},
                       G{&oud, true, 0, "Alle groepen", "", true},
                       G{&vijl, false, 1, "(zonder groep)", "", true},
                       G{&creme, false, 1, "(zonder groep)", "", false},
                       G{&creme, false, 2, "verzorging", "", true},
                       G{&vijl, false, 2, "Verzorging", "", false},
                       G{&creme, false, 0, "", "  UREA ", true},
                       G{&creme, false, 0, "", "2345", true},
                       G{&oud, true, 0, "", "abc", true},
                       G{&vijl, false, 0, "", "crème", false}}) {
        SCOPED_TRACE(g.P->Naam.toStdString() + " " + g.GroepTekst + " '" + g.Zoek + "'");
        TArtikelFilter f;
        f.OokInactief = g.Inactief;
        f.GroepIndex = g.Groep;
        f.GroepTekst = QString::fromUtf8(g.GroepTekst);
        f.Zoek = QString::fromUtf8(g.Zoek);
        EXPECT_EQ(ArtikelPast(*g.P, f), g.Past);
    }
}

TEST(VoorraadRegels, StandVanLocatieOfTotaal)
{
    TProduct p = Product(5, u"Hielbalsem"_s, nullptr, nullptr);
    p.Voorraad = 12;
    const QHash<int, int> stand{{5, 3}, {6, 9}};
    // Without a location the article's own total of 12 counts and the table is ignored. With one,
    // the table's 3 for article 5 counts.
    EXPECT_EQ(StandVan(p, false, stand), 12);
    EXPECT_EQ(StandVan(p, true, stand), 3);
    // Article 8 is not in the table. The outcome is 0 and not the total of 12, which would show
    // stock that lies elsewhere.
    p.Id = 8;
    EXPECT_EQ(StandVan(p, true, stand), 0) << "no stock on that location";
}

TEST(VoorraadRegels, PeriodeStartAanHetEindVanDeMaand)
{
    struct G {
        QDate Vandaag;
        int Index;
        QDate Start;
    };
    // Index 0 goes back three months, 1 a year and 2 two years; -1, a combo box without a choice,
    // counts as a year. A day that the target month lacks becomes its last day: 31 May 2026 less
    // three months would be 31 February, so 28 February, and in leap year 2024 it is the 29th.
    // From 31 August nothing needs to give, as May has 31 days.
    for (const G& g : {G{QDate(2026, 5, 31), 0, QDate(2026, 2, 28)}, G{QDate(2026, 5, 31), 1, QDate(2025, 5, 31)},
                       G{QDate(2026, 5, 31), 2, QDate(2024, 5, 31)}, G{QDate(2024, 2, 29), 1, QDate(2023, 2, 28)},
                       G{QDate(2024, 2, 29), 2, QDate(2022, 2, 28)}, G{QDate(2024, 5, 31), 0, QDate(2024, 2, 29)},
                       G{QDate(2026, 8, 31), 0, QDate(2026, 5, 31)}, G{QDate(2026, 6, 15), -1, QDate(2025, 6, 15)}}) {
        SCOPED_TRACE(g.Vandaag.toString(Qt::ISODate).toStdString() + " " + std::to_string(g.Index));
        EXPECT_EQ(PeriodeStart(g.Vandaag, g.Index), g.Start);
    }
}

TEST(VoorraadRegels, BtwKeuze)
{
    const std::vector<double> drie{0, 9, 21};
    struct G {
        double Pct;
        QStringList Teksten;
        int Index;
        double Tarief;
    };
    // A rate close to a listed one takes the listed value: 8.9995 is 0.0005 away from 9 and
    // becomes 9. A rate of 8.998 is 0.002 away, so it gets an entry of its own at index 3. That
    // entry reads "Huidig (9%)" because the text is rounded, while the rate behind it stays 8.998.
    for (const G& g : {G{6, {u"0%"_s, u"9%"_s, u"21%"_s, u"Huidig (6%)"_s}, 3, 6},
                       G{8.9995, {u"0%"_s, u"9%"_s, u"21%"_s}, 1, 9},
                       G{21, {u"0%"_s, u"9%"_s, u"21%"_s}, 2, 21},
                       G{5.5, {u"0%"_s, u"9%"_s, u"21%"_s, u"Huidig (5,5%)"_s}, 3, 5.5},
                       G{8.998, {u"0%"_s, u"9%"_s, u"21%"_s, u"Huidig (9%)"_s}, 3, 8.998}}) {
        SCOPED_TRACE(g.Pct);
        const TBtwKeuze k = BtwKeuzes(drie, g.Pct);
        EXPECT_EQ(k.Teksten, g.Teksten);
        // This one stops the test, because the index is used on the vector in the next line.
        ASSERT_EQ(k.Index, g.Index);
        EXPECT_DOUBLE_EQ(k.Tarieven[size_t(k.Index)], g.Tarief);
    }
    // At most two decimals, with a comma and without trailing zeros.
    EXPECT_EQ(VoorraadPercentageTekst(12.345), u"12,35"_s);
    EXPECT_EQ(VoorraadPercentageTekst(0), u"0"_s);
    EXPECT_EQ(VoorraadPercentageTekst(10.1), u"10,1"_s);
}

TEST(VoorraadRegels, KopieNeemtPrijzenEnGroepMaarGeenBarcodeOfVoorraad)
{
    // The source is inactive while the copy must be active, so the test can tell a set value from
    // a copied one. For the same reason stock, photo type and file name are filled in here: the
    // copy has to lose them.
    TProduct p = Product(40, u"Kloofzalf"_s, "0871", "Verzorging", false);
    p.Inkoopprijs = Currency::VanTekst(u"4.10"_s).value();
    p.Verkoopprijs = Currency::VanTekst(u"11.75"_s).value();
    p.BtwPercentage = 9;
    p.AftrekType = TAftrekType::atGemengd;
    p.MinimumVoorraad = 4;
    p.Voorraad = 17;
    p.ArtikelSoort = 2;
    p.Omschrijving = u"Twee keer per dag"_s;
    p.FotoMimeType = u"image/png"_s;
    p.InfoBestandsnaam = u"kloof.pdf"_s;
    const TProduct k = KopieVan(p);
    // Keeping 40 would give the copy the identity of its source.
    EXPECT_EQ(k.Id, 0);
    EXPECT_EQ(k.Naam, u"Kloofzalf (kopie)"_s);
    EXPECT_EQ(k.Groep.Id(), 7);
    EXPECT_EQ(k.Inkoopprijs, Currency::VanTekst(u"4.10"_s).value());
    EXPECT_EQ(k.Verkoopprijs, Currency::VanTekst(u"11.75"_s).value());
    EXPECT_EQ(k.BtwPercentage, 9);
    EXPECT_EQ(k.AftrekType, TAftrekType::atGemengd);
    EXPECT_EQ(k.MinimumVoorraad, 4);
    EXPECT_EQ(k.ArtikelSoort, 2);
    EXPECT_EQ(k.Omschrijving, std::optional<QString>(u"Twee keer per dag"_s));
    EXPECT_TRUE(k.Actief);
    // Checks that there is no barcode at all; an empty text held in the field would fail here.
    EXPECT_FALSE(k.Barcode);
    EXPECT_EQ(k.Voorraad, 0);
    EXPECT_FALSE(k.FotoMimeType);
    EXPECT_FALSE(k.InfoBestandsnaam);
}

TEST(VoorraadRegels, TellingEnOverboekenVoorkeuzes)
{
    const std::vector<TLocatieRec> drie{Loc(11), Loc(12, true), Loc(13)};
    EXPECT_EQ(TellingLocatieIndex(drie, 13), 2) << "the filter's location";
    EXPECT_EQ(TellingLocatieIndex(drie, 0), 1) << "all locations: the main one";
    EXPECT_EQ(TellingLocatieIndex({Loc(11), Loc(13)}, 0), 0) << "no main: the first";

    struct G {
        std::vector<TLocatieRec> Locs;
        int Van;
        int VanIndex, NaarIndex;
    };
    // Van is the asked location, or for 0 the main one, or without a main one the first. Naar is
    // the first position that differs from it: from position 2 or 1 that is 0, and from position 0
    // it is 1.
    for (const G& g : {G{drie, 13, 2, 0}, G{drie, 0, 1, 0}, G{drie, 11, 0, 1},
                       G{{Loc(11), Loc(12, true)}, 0, 1, 0}, G{{Loc(11), Loc(12)}, 0, 0, 1}}) {
        SCOPED_TRACE(g.Van);
        const TOverboekKeuze k = OverboekKeuze(g.Locs, g.Van);
        EXPECT_EQ(k.Van, g.VanIndex);
        EXPECT_EQ(k.Naar, g.NaarIndex);
    }
    // With a single location the transfer is refused even when no source was asked for. An empty
    // text, as in the last two checks, means that it may go ahead.
    EXPECT_EQ(OverboekWeigering({Loc(11)}, 0),
              u"Overboeken kan pas als er meer dan één voorraadlocatie is (Locaties beheren)."_s);
    EXPECT_EQ(OverboekWeigering(drie, 99), u"Overboeken kan alleen vanaf een actieve locatie."_s)
        << "a row of an inactive location chosen in the stock per location";
    EXPECT_EQ(OverboekWeigering(drie, 12), QString());
    EXPECT_EQ(OverboekWeigering(drie, 0), QString());
}

TEST(VoorraadRegels, TellingEnOverboekenWeigeren)
{
    struct T {
        const char* Tekst;
        int Aantal;
    };
    // Spaces around the number are allowed, and 0 is a valid count. A negative number, a decimal,
    // a word and an empty field all give -1 together with the message, so the caller can test for
    // a result below 0.
    for (const T& t : {T{"7", 7}, T{"0", 0}, T{" 12 ", 12}, T{"-1", -1}, T{"", -1}, T{"2,5", -1}, T{"zes", -1}}) {
        SCOPED_TRACE(t.Tekst);
        // A new text for each case, since an error left from the previous one would spoil the
        // check that a good count gives none.
        QString fout;
        EXPECT_EQ(TellingAantal(QString::fromUtf8(t.Tekst), fout), t.Aantal);
        EXPECT_EQ(fout, t.Aantal < 0 ? u"Vul het getelde aantal in (0 of meer)."_s : QString());
    }
    struct O {
        const char* Aantal;
        int Van, Naar;
        const char* Fout;
    };
    // The amount has to be a whole number above 0, and the two positions must differ. An empty
    // text means no objection.
    for (const O& o : {O{"3", 0, 1, ""}, O{"0", 0, 1, "Vul een aantal groter dan 0 in."},
                       O{"", 0, 1, "Vul een aantal groter dan 0 in."}, O{"abc", 0, 1, "Vul een aantal groter dan 0 in."},
                       O{"2", 1, 1, "Kies twee verschillende locaties."}}) {
        SCOPED_TRACE(o.Aantal);
        int n = -5;
        EXPECT_EQ(OverboekFout(QString::fromUtf8(o.Aantal), o.Van, o.Naar, n), QString::fromUtf8(o.Fout));
    }
}

TEST(VoorraadRegels, PakbonStatusEnStand)
{
    TPakbonRec nieuw;
    // Each record is a copy of the one before with one step added: stored with Id 4, then
    // received, then linked to invoice 31. The copies are made after the fields are set, so moving
    // these lines changes what the later records hold.
    TPakbonRec klad;
    klad.Id = 4;
    TPakbonRec ontvangen = klad;
    ontvangen.Ontvangen = true;
    // The sentence shows the day alone, 03-06-2026; the time of 14:05 does not appear in it.
    ontvangen.OntvangenOp = QDateTime(QDate(2026, 6, 3), QTime(14, 5));
    ontvangen.OntvangenDoor = u"Bram Beheer"_s;
    TPakbonRec gefactureerd = ontvangen;
    gefactureerd.InkoopFactuurId = 31;
    gefactureerd.InkoopFactuurOmschrijving = u"Pedi-Groothandel F-17"_s;

    EXPECT_EQ(PakbonStatusZin(nieuw), u"Nieuwe pakbon (concept)"_s);
    EXPECT_EQ(PakbonStatusZin(klad), u"Concept: verandert de voorraad nog niet. Koppel de regels aan "
                                        u"voorraadartikelen en boek daarna de ontvangst."_s);
    EXPECT_EQ(PakbonStatusZin(ontvangen), u"Ontvangen op 03-06-2026 door Bram Beheer."_s);
    EXPECT_EQ(PakbonStatusZin(gefactureerd),
              u"Ontvangen op 03-06-2026 door Bram Beheer. Gekoppeld aan inkoopfactuur Pedi-Groothandel F-17."_s);
    EXPECT_EQ(klad.StatusTekst(), u"Concept"_s);
    EXPECT_EQ(ontvangen.StatusTekst(), u"Ontvangen"_s);
    EXPECT_EQ(gefactureerd.StatusTekst(), u"Ontvangen, gefactureerd"_s);

    // The lists are compared in order, so the order of these captions is part of the check.
    const QStringList alle{u"Sluiten"_s, u"Opslaan"_s, u"Ontvangst boeken"_s, u"Terugdraaien"_s,
                           u"Foto/PDF inlezen..."_s, u"Verwijderen"_s, u"Document"_s};
    struct G {
        const TPakbonRec* P;
        bool Mag;
        bool Wijzig; // date, location, scan
        bool Lev;
        bool Kop;
        QStringList Knoppen;
    };
    // Two things decide. The right to change governs the supplier, the header and the buttons;
    // without it just closing and the document are left. Receipt closes the date, the location and
    // the scan, also for someone with the right, since the booked stock hangs on them.
    for (const G& g : {G{&nieuw, true, true, true, true, alle}, G{&klad, true, true, true, true, alle},
                       G{&ontvangen, true, false, true, true, alle}, G{&gefactureerd, true, false, true, true, alle},
                       G{&klad, false, false, false, false, {u"Sluiten"_s, u"Document"_s}},
                       G{&ontvangen, false, false, false, false, {u"Sluiten"_s, u"Document"_s}}}) {
        SCOPED_TRACE(PakbonStatusZin(*g.P).toStdString() + (g.Mag ? " mag" : " mag niet"));
        const TPakbonStand s = PakbonStandVan(*g.P, g.Mag);
        EXPECT_EQ(s.Datum, g.Wijzig);
        EXPECT_EQ(s.Locatie, g.Wijzig);
        EXPECT_EQ(s.Scan, g.Wijzig);
        // The separate function has to agree with the three fields above, so that both give the
        // same answer about a slip.
        EXPECT_EQ(PakbonKanWijzigen(*g.P, g.Mag), g.Wijzig);
        EXPECT_EQ(s.Leverancier, g.Lev);
        EXPECT_EQ(s.KopBewerkbaar, g.Kop);
        EXPECT_EQ(s.Knoppen, g.Knoppen);
    }
}

TEST(VoorraadRegels, PakbonDocumentKoppelingEnLocatie)
{
    // Only PDF and PNG get an extension of their own. The other types here, and an unset type, end
    // up as ".jpg".
    for (const auto& [mime, ext] : std::vector<std::pair<QString, QString>>{{u"application/pdf"_s, u".pdf"_s},
                                                                            {u"image/png"_s, u".png"_s},
                                                                            {u"image/jpeg"_s, u".jpg"_s},
                                                                            {u"image/webp"_s, u".jpg"_s},
                                                                            {u"image/heic"_s, u".jpg"_s},
                                                                            {QString(), u".jpg"_s}})
        EXPECT_EQ(PakbonDocExtensie(mime), ext) << mime.toStdString();

    // The two lists run in parallel: the barcode at a position belongs to the product Id at that
    // same position.
    const std::vector<int> ids{201, 202, 203};
    const std::vector<QString> codes{u"0871A"_s, QString(), u"x-9"_s};
    TPakbonRegelRec r;
    r.Artikelcode = u"X-9"_s;
    EXPECT_EQ(KoppelVoorkeur(ids, codes, r), 2) << "article code equals a barcode in any case";
    // The code "X-9" is still set and would give 2, so a link to a product goes before a matching
    // code.
    r.ProductId = 202;
    EXPECT_EQ(KoppelVoorkeur(ids, codes, r), 1) << "a linked line: its own product";
    // A link to a product outside the list gives -1 and does not fall back on the code, which
    // would quietly propose another article.
    r.ProductId = 999;
    EXPECT_EQ(KoppelVoorkeur(ids, codes, r), -1) << "linked to an inactive product";
    r.ProductId = 0;
    r.Artikelcode.clear();
    EXPECT_EQ(KoppelVoorkeur(ids, codes, r), -1) << "no code: nothing, not the empty barcode";
    r.Artikelcode = u"onbekend"_s;
    EXPECT_EQ(KoppelVoorkeur(ids, codes, r), -1);

    const std::vector<TLocatieRec> drie{Loc(11), Loc(12, true), Loc(13)};
    EXPECT_EQ(PakbonLocatieIndex(drie, 13), 2);
    EXPECT_EQ(PakbonLocatieIndex(drie, 0), 1) << "a new slip: the main location";
    EXPECT_EQ(PakbonLocatieIndex({Loc(11), Loc(13)}, 0), 0);
    // Only 0 falls back on the main location. An Id that is not in the list gives -1 instead of
    // another location, and an empty list does so too, so the caller must be ready for -1.
    EXPECT_EQ(PakbonLocatieIndex(drie, 40), -1) << "an inactive location stays the slip's own";
    EXPECT_EQ(PakbonLocatieIndex({}, 0), -1);
}

TEST(VoorraadRegels, RefKeuzeHoudtEenInactieveVerwijzing)
{
    const std::vector<TRefRec> actief{{1, u"Praktijk"_s}, {2, u"Centrum"_s}};
    // "(geen)" takes position 0 with Id 0, so the second active record lands on position 2.
    TRefKeuze k = RefKeuze(actief, 2, u"Centrum"_s);
    EXPECT_EQ(k.Teksten, (QStringList{u"(geen)"_s, u"Praktijk"_s, u"Centrum"_s}));
    EXPECT_EQ(k.Index, 2);
    k = RefKeuze(actief, 0, QString());
    EXPECT_EQ(k.Index, 0);
    // Id 9 is not among the active records, so it is added at the end under the name passed in,
    // and chosen. Ids stays in step with Teksten: position 3 gives 9 back, and an unchanged save
    // keeps the reference.
    k = RefKeuze(actief, 9, u"Dependance"_s);
    EXPECT_EQ(k.Teksten, (QStringList{u"(geen)"_s, u"Praktijk"_s, u"Centrum"_s, u"Dependance (inactief)"_s}));
    EXPECT_EQ(k.Index, 3);
    EXPECT_EQ(k.Ids, (std::vector<int>{0, 1, 2, 9}));
}
