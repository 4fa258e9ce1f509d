// The six master-data lists on the screen, opened the way the main window
// opens them (the registered maker with the routine's name), against the
// fake server: the query each sends, and one edit per list as it reaches
// the server.

#include "BeheerOmgeving.h"
#include "uKlok.h"
#include "uRegistreerPraktijk.h"
#include "uSchermen.h"

#include <QDateEdit>
#include <QHeaderView>

namespace {

// Fixture for one list screen at a time. OpenScherm makes a screen through the registered maker
// and parks it in ruw; OpenBeheer hands it on to the inherited scherm once its type is known.
// LaatsteQuery and LaatsteBody read back the last matching request the fake server logged.
class BeheerLijst : public BeheerTest {
protected:
    void SetUp() override
    {
        // The base fixture comes first, then the registration. MaakScherm finds its maker by name,
        // so the makers must be registered before a test opens a screen.
        BeheerTest::SetUp();
        RegistreerPraktijk();
    }
    // The screen of a menu key's routine, as the shell makes it.
    TFmxScherm* OpenScherm(const QString& routine)
    {
        // The class name passed to MaakScherm is the same for every list; the routine in Config
        // decides which one is built. The screen gets vlak as its parent, which is why a test can
        // search vlak for its labels.
        TSchermArgs a;
        a.Vorm = &vorm;
        a.Ouder = vlak;
        a.Config = routine;
        // The new screen is made before reset destroys the one ruw held.
        ruw.reset(MaakScherm<TFmxScherm>(QStringLiteral("TFmxBeheer"), a));
        return ruw.get();
    }
    // Opens a list and loads it, so its first GET is in the server's log on return. A screen of
    // another type is recorded as a failure and gives null, which callers that go on to use the
    // pointer check with ASSERT_NE.
    TFmxBeheer* OpenBeheer(const QString& routine)
    {
        TFmxBeheer* s = qobject_cast<TFmxBeheer*>(OpenScherm(routine));
        EXPECT_NE(s, nullptr) << routine.toStdString();
        // On a failed cast ruw stays the owner, so a screen of another type is still destroyed
        // with the fixture.
        if (s) {
            // ruw lets go before scherm takes over: both point at the same object, and two owners
            // would delete it twice.
            ruw.release();
            scherm.reset(s);
            s->Laad();
        }
        return s;
    }
    // Gives the decoded query of the last GET on a set, so the tables can be written with plain
    // spaces and dollar signs. "<geen>" tells a request that was not sent from one sent with an
    // empty query.
    QString LaatsteQuery(const QString& set) const
    {
        const auto v = Verzoeken(QStringLiteral("GET"), set);
        return v.empty() ? QStringLiteral("<geen>") : QUrl::fromPercentEncoding(v.back().RuweQuery.toUtf8());
    }
    // Without a matching request this gives an empty object. A key missing from it reads as
    // undefined, for which isNull() is false, so the isNull() checks below fail instead of passing
    // when nothing was sent.
    QJsonObject LaatsteBody(const QString& methode, const QString& set) const
    {
        const auto v = Verzoeken(methode, set);
        return v.empty() ? QJsonObject() : Json(v.back());
    }
    // Owner of a freshly made screen until OpenBeheer knows its type; a placeholder screen stays
    // here to the end of the test.
    std::unique_ptr<TFmxScherm> ruw;
};

// Opens each list, compares the query of the first load, then ticks the box and compares the
// second. With the box off, "$filter=Actief eq true&" stands before the sort order; ticking it
// leaves the bare order.
TEST_F(BeheerLijst, EachListSendsItsQueryWithAndWithoutTheBox)
{
    struct TGeval {
        const char* Routine;
        const char* Set;
        const char* Zonder;
        const char* Met;  // empty: the list has no box
    };
    // The VAT rates have no active flag to filter on. They sort by code and then by newest start
    // date, so a planned rate comes above the current one of the same code.
    const TGeval gevallen[] = {
        {"BtwTarievenConfig", "BtwTarief", "$orderby=Code,GeldigVanaf desc", ""},
        {"VerzekeraarsConfig", "Verzekeraar", "$filter=Actief eq true&$orderby=Naam", "$orderby=Naam"},
        {"CategorieenConfig", "MarkeringCategorie", "$filter=Actief eq true&$orderby=Volgorde", "$orderby=Volgorde"},
        {"KlantgroepenConfig", "KlantGroep", "$filter=Actief eq true&$orderby=Naam", "$orderby=Naam"},
        {"BehandelingenConfig", "BehandelingType", "$filter=Actief eq true&$orderby=Naam", "$orderby=Naam"},
        {"RekeningschemaConfig", "Grootboekrekening", "$filter=Actief eq true&$orderby=Nummer", "$orderby=Nummer"},
    };
    for (const TGeval& g : gevallen) {
        SCOPED_TRACE(g.Routine);
        // The log is emptied each round, so the count of two at the end covers this list alone.
        server.WisVerzoeken();
        TFmxBeheer* s = OpenBeheer(QString::fromUtf8(g.Routine));
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(LaatsteQuery(QString::fromUtf8(g.Set)), QString::fromUtf8(g.Zonder));
        // A first character of zero means an empty string: this list must have no box at all, and
        // there is no second query to compare.
        if (*g.Met == 0) {
            EXPECT_EQ(s->Inactief(), nullptr);
            continue;
        }
        ASSERT_NE(s->Inactief(), nullptr);
        EXPECT_EQ(s->Inactief()->text(), u"Ook inactieve");
        // Setting the box from code fires its toggle signal like a click. No events are pumped
        // here, so the new request has to be in the log as soon as the call returns.
        s->Inactief()->setChecked(true);
        EXPECT_EQ(LaatsteQuery(QString::fromUtf8(g.Set)), QString::fromUtf8(g.Met));
        // One GET for opening and one for the tick; a higher count would mean that a single change
        // loads the list twice.
        EXPECT_EQ(Verzoeken(QStringLiteral("GET"), QString::fromUtf8(g.Set)).size(), 2u);
    }
}

// At 1400 x 860 every caption of a list fits its column: "Duur (min)",
// "Prijs aan huis", "Declarabel", "Kleur (#RRGGBB)" and "Volgorde" ended
// in "…" at their configured widths, while the name column had room.
TEST_F(BeheerLijst, EveryCaptionFitsItsColumn)
{
    const char* routines[] = {"BtwTarievenConfig",  "VerzekeraarsConfig",  "CategorieenConfig",
                              "KlantgroepenConfig", "BehandelingenConfig", "RekeningschemaConfig"};
    for (const char* routine : routines) {
        TFmxBeheer* s = OpenBeheer(QString::fromLatin1(routine));
        ASSERT_NE(s, nullptr);
        // Pending layout and resize events are handled first, since the widths read below are
        // those after the columns have been fitted.
        QApplication::processEvents();
        QHeaderView* kop = s->Grid()->Kop();
        QAbstractItemModel* model = s->Grid()->Grid()->model();
        int kolommen = 0;
        for (int k = 0; k < kop->count(); ++k) {
            // Hidden sections and sections without a caption are passed over. The planned mark of
            // the VAT rates is such a captionless column.
            if (kop->isSectionHidden(k))
                continue;
            const QString tekst = model->headerData(k, Qt::Horizontal).toString();
            if (tekst.isEmpty())
                continue;
            ++kolommen;
            // Less the 4 px padding on both sides and the 1-px border.
            const int ruimte = kop->sectionSize(k) - 9;
            // elidedText gives the text back unchanged when it fits, so equality means no "…". A
            // section of 100 px leaves 91 px for its caption.
            EXPECT_EQ(kop->fontMetrics().elidedText(tekst, Qt::ElideRight, ruimte), tekst)
                << routine << ": " << tekst.toStdString() << " in " << kop->sectionSize(k);
        }
        // Without this the test would pass on a header in which no caption was measured. Four is
        // the lowest real number: the VAT rates have four captioned columns beside the empty one.
        EXPECT_GE(kolommen, 4) << routine;
        // The screen goes before the next one opens, so two never share vlak. From here on s, kop
        // and model dangle and must not be used.
        scherm.reset();
    }
}

// A routine without a list still yields a screen, but not a TFmxBeheer, and its text says that the
// part is not available.
TEST_F(BeheerLijst, AListNotBuiltYetKeepsThePlaceholder)
{
    // OpenScherm is used because OpenBeheer would record the failed cast as a test failure.
    TFmxScherm* s = OpenScherm(QStringLiteral("OnbekendConfig"));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(qobject_cast<TFmxBeheer*>(s), nullptr);
    // The label may sit at any depth under vlak, so all of them are searched and one match is
    // enough.
    bool gevonden = false;
    for (auto* l : vlak->findChildren<QLabel*>())
        gevonden |= l->text() == NogNietBeschikbaarTekst();
    EXPECT_TRUE(gevonden);
}

// Follows the VAT rates from grid to dialog to server: the planned mark, today's date as default,
// a refused empty date, and then the stored record.
TEST_F(BeheerLijst, VatRatesNewDatedTodayPlannedOnesMarked)
{
    // The clock is fixed before the list opens, because both the planned mark and the default date
    // of a new rate depend on today. It has to live as long as the test.
    TVasteKlok klok(QDateTime(QDate(2026, 3, 10), QTime(10, 0)));
    // The first rate starts one day after the fixed date, the nearest day that counts as planned.
    // Its null description must show as an empty cell.
    server.ZetEntiteiten(QStringLiteral("BtwTarief"),
                         {QJsonObject{{QStringLiteral("Id"), 1}, {QStringLiteral("Code"), QStringLiteral("HOOG")},
                                      {QStringLiteral("Percentage"), 23}, {QStringLiteral("GeldigVanaf"), QStringLiteral("2026-03-11")},
                                      {QStringLiteral("Omschrijving"), QJsonValue::Null}},
                          QJsonObject{{QStringLiteral("Id"), 2}, {QStringLiteral("Code"), QStringLiteral("HOOG")},
                                      {QStringLiteral("Percentage"), 21}, {QStringLiteral("GeldigVanaf"), QStringLiteral("2019-01-01")},
                                      {QStringLiteral("Omschrijving"), QStringLiteral("Algemeen tarief")}}});
    OpenBeheer(QStringLiteral("BtwTarievenConfig"));
    // The fifth column has no caption; it carries the planned mark.
    EXPECT_EQ(scherm->Grid()->Koppen(), (QStringList{QStringLiteral("Code"), QStringLiteral("Percentage"),
                                                     QStringLiteral("Geldig vanaf"), QStringLiteral("Omschrijving"), QString()}));
    EXPECT_EQ(Rijen(), (std::vector<QStringList>{
                           {QStringLiteral("HOOG"), QStringLiteral("23"), QStringLiteral("11-03-2026"), QString(),
                            QStringLiteral("gepland")},
                           {QStringLiteral("HOOG"), QStringLiteral("21"), QStringLiteral("01-01-2019"),
                            QStringLiteral("Algemeen tarief"), QString()}}));
    EXPECT_EQ(Info(), u"2 regels. Een nieuw tarief met een latere \"geldig vanaf\" gaat vanzelf in op die datum (gepland).");
    // The whole bar is compared, so a button added to this list makes the test fail.
    EXPECT_EQ(BalkKnoppen(), (QStringList{QStringLiteral("Nieuw..."), QStringLiteral("Wijzigen..."), QStringLiteral("Lijst  \u25BE")}));

    Tik(QStringLiteral("Nieuw..."));
    ASSERT_NE(Venster(), nullptr);
    EXPECT_EQ(Venster()->Titel()->text(), u"Nieuw: Btw-tarief");
    auto* datum = Control<QDateEdit>(QStringLiteral("Geldig vanaf"));
    ASSERT_NE(datum, nullptr);
    // The default comes from the fixed clock, not from the machine's date.
    EXPECT_EQ(datum->date(), QDate(2026, 3, 10));
    // The planned mark has no place in the dialog.
    QStringList koppen;
    for (auto* l : Venster()->Inhoud()->findChildren<TKvlLabel*>())
        koppen << l->text();
    EXPECT_EQ(koppen, (QStringList{QStringLiteral("Code"), QStringLiteral("Percentage"), QStringLiteral("Geldig vanaf"),
                                   QStringLiteral("Omschrijving")}));
    Typ(QStringLiteral("Code"), QStringLiteral("LAAG"));
    // Typed with a decimal comma, the rate reaches the server as the number 9.5.
    Typ(QStringLiteral("Percentage"), QStringLiteral("9,5"));
    // Clearing the date needs the field's own class, as a plain QDateEdit cannot be empty. The
    // static cast is unchecked and relies on the dialog using TKvlDatumVeld for date fields.
    static_cast<TKvlDatumVeld*>(datum)->ZetLeeg();
    VensterTik(QStringLiteral("Opslaan"));
    EXPECT_EQ(meldingen, QStringList{QStringLiteral("Vul de datum \"geldig vanaf\" in.")});
    // The refused save must leave the dialog open: datum belongs to it and is used again on the
    // next line.
    ASSERT_NE(Venster(), nullptr);
    static_cast<TKvlDatumVeld*>(datum)->ZetDatum(QDate(2026, 7, 1));
    VensterTik(QStringLiteral("Opslaan"));
    const QJsonObject b = LaatsteBody(QStringLiteral("POST"), QStringLiteral("BtwTarief"));
    EXPECT_EQ(b.value(u"Code").toString(), u"LAAG");
    EXPECT_EQ(b.value(u"Percentage").toDouble(), 9.5);
    EXPECT_EQ(b.value(u"GeldigVanaf").toString(), u"2026-07-01");
    // The description was left empty and goes out as an explicit null, not as an empty string or a
    // missing key.
    EXPECT_TRUE(b.value(u"Omschrijving").isNull());
    // A successful save closes the dialog, unlike the refused one above.
    EXPECT_EQ(Venster(), nullptr);
}

// Optional texts are trimmed on saving, and what is then empty is stored as null. The fields that
// were not touched travel along in the same PUT.
TEST_F(BeheerLijst, InsurerEmptiedTextsAreStoredAsNull)
{
    server.ZetEntiteiten(QStringLiteral("Verzekeraar"),
                         {QJsonObject{{QStringLiteral("Id"), 4}, {QStringLiteral("Naam"), QStringLiteral("Zorgzaam")},
                                      {QStringLiteral("UzoviCode"), QStringLiteral("3311")},
                                      {QStringLiteral("Telefoon"), QStringLiteral("010-1234567")},
                                      {QStringLiteral("Website"), QStringLiteral("zorgzaam.example")},
                                      {QStringLiteral("Opmerking"), QStringLiteral("Machtiging nodig")},
                                      {QStringLiteral("Actief"), true}}});
    OpenBeheer(QStringLiteral("VerzekeraarsConfig"));
    Open(4);
    ASSERT_NE(Venster(), nullptr);
    Typ(QStringLiteral("Telefoon"), QStringLiteral("   "));
    // A multi-line field can hold line breaks as well as spaces; both count as blank.
    Control<QPlainTextEdit>(QStringLiteral("Opmerking"))->setPlainText(QStringLiteral(" \r\n "));
    Typ(QStringLiteral("Website"), QStringLiteral("  www.zorgzaam.example "));
    VensterTik(QStringLiteral("Opslaan"));
    // An update names the record's key in the address, so the lookup uses "Verzekeraar(4)" and not
    // the bare set.
    const QJsonObject b = LaatsteBody(QStringLiteral("PUT"), QStringLiteral("Verzekeraar(4)"));
    EXPECT_TRUE(b.value(u"Telefoon").isNull());
    EXPECT_TRUE(b.value(u"Opmerking").isNull());
    EXPECT_EQ(b.value(u"Website").toString(), u"www.zorgzaam.example");
    // The name was not edited; finding it in the body shows that the PUT holds more than the
    // changed fields.
    EXPECT_EQ(b.value(u"Naam").toString(), u"Zorgzaam");
    EXPECT_TRUE(b.value(u"Actief").toBool());
}

// Covers a stored symbol in another letter case, a colour that is refused and then corrected, and
// the defaults of a new category.
TEST_F(BeheerLijst, CategorySymbolAndColour)
{
    server.ZetEntiteiten(QStringLiteral("MarkeringCategorie"),
                         {QJsonObject{{QStringLiteral("Id"), 3}, {QStringLiteral("Naam"), QStringLiteral("Likdoorn")},
                                      {QStringLiteral("Symbool"), QStringLiteral("Ster")},
                                      {QStringLiteral("KleurHex"), QStringLiteral("#E03030")},
                                      {QStringLiteral("Volgorde"), 10}, {QStringLiteral("Actief"), true}}});
    OpenBeheer(QStringLiteral("CategorieenConfig"));
    // The server holds "Ster" while the grid shows "ster": the symbol is looked up without regard
    // to case and shown by its code from the fixed list.
    EXPECT_EQ(Rijen().at(0), (QStringList{QStringLiteral("Likdoorn"), QStringLiteral("ster"), QStringLiteral("#E03030"),
                                          QStringLiteral("10"), QStringLiteral("Ja")}));
    Open(3);
    auto* symbool = Control<QComboBox>(QStringLiteral("Symbool"));
    ASSERT_NE(symbool, nullptr);
    // One entry for each code in SymboolCodes, which a test in the other file also holds at 19.
    EXPECT_EQ(symbool->count(), 19);
    EXPECT_EQ(symbool->currentText(), u"ster");
    // Nine characters, so the text escapes the cut at nine and it is the check on the form that
    // refuses it.
    Typ(QStringLiteral("Kleur (#RRGGBB)"), QStringLiteral("#E03030FF"));
    VensterTik(QStringLiteral("Opslaan"));
    EXPECT_EQ(meldingen, QStringList{QStringLiteral("Schrijf de kleur als #RRGGBB, bv. #E03030.")});
    // This has to be tested before the second save, which does send a PUT.
    EXPECT_TRUE(Verzoeken(QStringLiteral("PUT")).empty());
    Typ(QStringLiteral("Kleur (#RRGGBB)"), QStringLiteral("  #30A030 "));
    VensterTik(QStringLiteral("Opslaan"));
    const QJsonObject b = LaatsteBody(QStringLiteral("PUT"), QStringLiteral("MarkeringCategorie(3)"));
    // The symbol was not touched, yet saving writes the list's own code back, so "Ster" on the
    // server becomes "ster".
    EXPECT_EQ(b.value(u"Symbool").toString(), u"ster");
    EXPECT_EQ(b.value(u"KleurHex").toString(), u"#30A030");

    // The save above has closed the dialog, so the controls found from here on belong to the new
    // record.
    Tik(QStringLiteral("Nieuw..."));
    EXPECT_EQ(Control<QComboBox>(QStringLiteral("Symbool"))->currentText(), u"cirkel");
    EXPECT_EQ(Control<QLineEdit>(QStringLiteral("Kleur (#RRGGBB)"))->text(), u"#FF0000");
    EXPECT_TRUE(Control<QCheckBox>(QStringLiteral("Actief"))->isChecked());
}

// Starts from an empty list and adds a group, filling in a field that the grid does not show.
TEST_F(BeheerLijst, ClientGroupDialogOnlyFields)
{
    server.ZetEntiteiten(QStringLiteral("KlantGroep"), {});
    OpenBeheer(QStringLiteral("KlantgroepenConfig"));
    EXPECT_EQ(scherm->Grid()->Koppen(),
              (QStringList{QStringLiteral("Naam"), QStringLiteral("Contactpersoon"), QStringLiteral("E-mail"),
                           QStringLiteral("Telefoon"), QStringLiteral("Mobiel"), QStringLiteral("Postcode en plaats"),
                           QStringLiteral("Actief")}));
    EXPECT_EQ(Info(), u"0 regels. Bv. een zorginstelling of woongroep: één factuuradres voor meerdere klanten.");
    Tik(QStringLiteral("Nieuw..."));
    ASSERT_NE(Venster(), nullptr);
    // These captions are missing from the grid's header above; the fields exist in the dialog
    // alone.
    for (const char* kop : {"WhatsApp (leeg = mobiel)", "Adres", "AGB-code"})
        EXPECT_NE(Control<QLineEdit>(QString::fromUtf8(kop)), nullptr) << kop;
    EXPECT_TRUE(Control<QCheckBox>(QStringLiteral("Actief"))->isChecked());
    Typ(QStringLiteral("Naam"), QStringLiteral("De Linde"));
    Typ(QStringLiteral("Adres"), QStringLiteral("Lindelaan 4"));
    VensterTik(QStringLiteral("Opslaan"));
    const QJsonObject b = LaatsteBody(QStringLiteral("POST"), QStringLiteral("KlantGroep"));
    EXPECT_EQ(b.value(u"Naam").toString(), u"De Linde");
    EXPECT_EQ(b.value(u"Adres").toString(), u"Lindelaan 4");
    // The caption says that an empty WhatsApp number means the mobile one. That works out as null
    // in the record; the mobile number is not copied into it.
    EXPECT_TRUE(b.value(u"WhatsApp").isNull());
    EXPECT_TRUE(b.value(u"Email").isNull());
    EXPECT_TRUE(b.value(u"Actief").toBool());
    // The server began empty, so this row can only be there if the grid was refreshed after the
    // save.
    EXPECT_EQ(Kolom(0), QStringList{QStringLiteral("De Linde")});
}

// The stored OnlineBetaling of 7 lies beyond the last choice. It shows as choice 3 and is saved as
// 3, while a typed rest time of 300 minutes is saved as 240.
TEST_F(BeheerLijst, TreatmentOptionsGoBackClamped)
{
    server.ZetEntiteiten(QStringLiteral("BehandelingType"),
                         {QJsonObject{{QStringLiteral("Id"), 9}, {QStringLiteral("Naam"), QStringLiteral("Medische pedicure")},
                                      {QStringLiteral("DuurMinuten"), 50}, {QStringLiteral("Prijs"), 48.25},
                                      {QStringLiteral("PrijsAmbulant"), 55}, {QStringLiteral("BtwPercentage"), 0},
                                      {QStringLiteral("Declarabel"), true}, {QStringLiteral("Actief"), true},
                                      {QStringLiteral("OnlineVerborgen"), false}, {QStringLiteral("OnlineBetaling"), 7},
                                      {QStringLiteral("BufferMinuten"), 10}}});
    OpenBeheer(QStringLiteral("BehandelingenConfig"));
    // The grid shows amounts with a euro sign and two decimals, so 55 becomes "€ 55,00", but
    // leaves the percentage as a bare "0".
    EXPECT_EQ(Rijen().at(0), (QStringList{QStringLiteral("Medische pedicure"), QStringLiteral("50"), QStringLiteral("€ 48,25"),
                                          QStringLiteral("€ 55,00"), QStringLiteral("0"), QStringLiteral("Ja"),
                                          QStringLiteral("Ja")}));
    Open(9);
    ASSERT_NE(Venster(), nullptr);
    EXPECT_EQ(Control<QComboBox>(QStringLiteral("Online: betaling vooraf"))->currentText(), u"Volledig vooraf betalen");
    EXPECT_FALSE(Control<QCheckBox>(QStringLiteral("Niet online boekbaar (wel op de tarievenlijst)"))->isChecked());
    EXPECT_EQ(Control<QLineEdit>(QStringLiteral("Online: rusttijd na behandeling (minuten, leeg = instelling)"))->text(), u"10");
    // A rest time that is too long is not refused: it is brought down to 240 on writing, and the
    // save goes through.
    Typ(QStringLiteral("Online: rusttijd na behandeling (minuten, leeg = instelling)"), QStringLiteral("300"));
    VensterTik(QStringLiteral("Opslaan"));
    const QJsonObject b = LaatsteBody(QStringLiteral("PUT"), QStringLiteral("BehandelingType(9)"));
    // Nobody touched this choice. Saving writes the dialog's fields back, so an out-of-range value
    // is replaced by the one that was shown.
    EXPECT_EQ(b.value(u"OnlineBetaling").toInt(), 3);
    // An unticked box is written as null, even where the server held false.
    EXPECT_TRUE(b.value(u"OnlineVerborgen").isNull());
    EXPECT_EQ(b.value(u"BufferMinuten").toInt(), 240);
    // The price survives the trip through its text in the dialog, from 48.25 to "48,25" and back.
    EXPECT_EQ(b.value(u"Prijs").toDouble(), 48.25);

    Tik(QStringLiteral("Nieuw..."));
    ASSERT_NE(Venster(), nullptr);
    // The width set as VensterBreedte in this list's configuration.
    EXPECT_EQ(Venster()->Kaart()->width(), 640);
    EXPECT_EQ(Control<QLineEdit>(QStringLiteral("Duur (min)"))->text(), u"45");
    EXPECT_EQ(Control<QLineEdit>(QStringLiteral("Btw %"))->text(), u"21");
    EXPECT_EQ(Control<QLineEdit>(QStringLiteral("Prijs"))->text(), u"0,00");
    EXPECT_EQ(Control<QComboBox>(QStringLiteral("Online: betaling vooraf"))->currentText(), u"Standaard");
    // Empty and not "0": empty leaves the rest time to the general setting, while 0 is a rest time
    // of its own.
    EXPECT_EQ(Control<QLineEdit>(QStringLiteral("Online: rusttijd na behandeling (minuten, leeg = instelling)"))->text(), u"");
}

// A barcode scanned into a number field of a treatment (its digits and
// Return) is stored nowhere: the field refuses it with a message where it
// was typed, "Opslaan" refuses it the same way, the dialog stays open
// holding the text, and no PUT goes out.
TEST_F(BeheerLijst, AScanIsNoPriceDurationOrPercentage)
{
    server.ZetEntiteiten(QStringLiteral("BehandelingType"),
                         {QJsonObject{{QStringLiteral("Id"), 1002}, {QStringLiteral("Naam"), QStringLiteral("Pedicure")},
                                      {QStringLiteral("DuurMinuten"), 45}, {QStringLiteral("Prijs"), 42.5},
                                      {QStringLiteral("PrijsAmbulant"), 50}, {QStringLiteral("BtwPercentage"), 21},
                                      {QStringLiteral("Actief"), true}}});
    OpenBeheer(QStringLiteral("BehandelingenConfig"));
    // Keyboard focus works only in an active window; without the wait, the key press and the
    // focusWidget check below would be unreliable.
    vorm.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&vorm));
    // Thirteen digits: as a number far above the limit of each field, and too large for an int as
    // well.
    const QString scan = QStringLiteral("8712345678906");
    const QString bedrag =
        QStringLiteral("\"8712345678906\" is geen geldig bedrag: een bedrag is hoogstens \u20AC 1.000.000,00.");
    const std::pair<QString, QString> gevallen[] = {
        {QStringLiteral("Prijs"), bedrag},
        {QStringLiteral("Prijs aan huis"), bedrag},
        {QStringLiteral("Btw %"),
         QStringLiteral("\"8712345678906\" is geen geldig percentage: een percentage ligt tussen 0 en 100.")},
        {QStringLiteral("Duur (min)"), QStringLiteral("\"8712345678906\" is geen geldig getal: een getal is hoogstens 10.000.")},
    };
    for (const auto& [kop, melding] : gevallen) {
        SCOPED_TRACE(kop.toStdString());
        Open(1002);
        ASSERT_NE(Venster(), nullptr);
        // The guarded pointer turns null if the dialog is deleted, so the check below can tell a
        // deleted dialog from an open one without touching freed memory.
        const QPointer<TKvlVenster> open(Venster());
        auto* veld = Control<QLineEdit>(kop);
        ASSERT_NE(veld, nullptr);
        // The focus goes to the field first, as a scanner types into whatever has it.
        veld->setFocus();
        Typ(kop, scan);
        // Cleared after the typing, so the next check sees just the message raised by Return.
        meldingen.clear();
        QTest::keyClick(veld, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(meldingen, QStringList{melding});
        // Cleared again: the save must raise the same message by itself, once.
        meldingen.clear();
        VensterTik(QStringLiteral("Opslaan"));
        QApplication::processEvents();
        EXPECT_EQ(meldingen, QStringList{melding});
        // Stops the test here if the dialog is gone, because veld is a child of it and would
        // dangle on the next line.
        ASSERT_TRUE(open && !open->Gesloten());
        EXPECT_EQ(veld->text(), scan);
        EXPECT_EQ(QApplication::focusWidget(), veld);
        // The log is not emptied between rounds, so this covers the rounds before it as well.
        EXPECT_TRUE(Verzoeken(QStringLiteral("PUT")).empty());
        // Closed without saving; the events that follow let the dialog be cleaned up, so the next
        // round opens a new one holding the stored values.
        open->Sluit();
        QApplication::processEvents();
    }
    // A plausible price is stored as ever.
    Open(1002);
    // The limits must not stand in the way of an ordinary amount: "44,75" is stored as 44.75.
    Typ(QStringLiteral("Prijs"), QStringLiteral("44,75"));
    VensterTik(QStringLiteral("Opslaan"));
    EXPECT_EQ(LaatsteBody(QStringLiteral("PUT"), QStringLiteral("BehandelingType(1002)")).value(u"Prijs").toDouble(), 44.75);
}

// The role can be seen but not edited. An existing role must come back unchanged in the PUT, and a
// new account gets none.
TEST_F(BeheerLijst, AccountRoleIsShownNeverWritten)
{
    server.ZetEntiteiten(QStringLiteral("Grootboekrekening"),
                         {QJsonObject{{QStringLiteral("Id"), 13}, {QStringLiteral("Nummer"), QStringLiteral("1300")},
                                      {QStringLiteral("Naam"), QStringLiteral("Debiteuren")},
                                      {QStringLiteral("Soort"), QStringLiteral("rsActiva")},
                                      {QStringLiteral("Toewijzing"), QStringLiteral("btGeen")},
                                      {QStringLiteral("Rol"), QStringLiteral("debiteuren")},
                                      {QStringLiteral("RgsCode"), QStringLiteral("BVorDebHad")},
                                      {QStringLiteral("Volgorde"), 5}, {QStringLiteral("Actief"), true}}});
    OpenBeheer(QStringLiteral("RekeningschemaConfig"));
    // Stored names are shown as readable choices, rsActiva as "Activa (balans)" and btGeen as
    // "Geen btw". The record has no VAT percentage, which shows as "0".
    EXPECT_EQ(Rijen().at(0), (QStringList{QStringLiteral("1300"), QStringLiteral("Debiteuren"), QStringLiteral("Activa (balans)"),
                                          QStringLiteral("0"), QStringLiteral("Geen btw"), QStringLiteral("BVorDebHad"),
                                          QStringLiteral("Ja")}));
    Open(13);
    ASSERT_NE(Venster(), nullptr);
    auto* rol = Control<QLineEdit>(QStringLiteral("Rol"));
    ASSERT_NE(rol, nullptr);
    EXPECT_EQ(rol->text(), u"debiteuren");
    EXPECT_FALSE(rol->isEnabled());
    bool uitleg = false;
    // The explanation is looked for in the whole card, and only its opening words are compared.
    for (auto* l : Venster()->Kaart()->findChildren<QLabel*>())
        uitleg |= l->text().startsWith(u"De rol (bv. debiteuren, kas)");
    EXPECT_TRUE(uitleg);
    Typ(QStringLiteral("Naam"), QStringLiteral("Debiteuren handel"));
    VensterTik(QStringLiteral("Opslaan"));
    QJsonObject b = LaatsteBody(QStringLiteral("PUT"), QStringLiteral("Grootboekrekening(13)"));
    // The role has no writer, so it goes back as it was loaded. Dropping it from the body could
    // wipe it on the server.
    EXPECT_EQ(b.value(u"Rol").toString(), u"debiteuren");
    EXPECT_EQ(b.value(u"Naam").toString(), u"Debiteuren handel");
    // The choice goes back under its stored name, not as its position in the list.
    EXPECT_EQ(b.value(u"Soort").toString(), u"rsActiva");

    Tik(QStringLiteral("Nieuw..."));
    ASSERT_NE(Venster(), nullptr);
    EXPECT_EQ(Control<QComboBox>(QStringLiteral("Soort"))->currentText(), u"Kosten");
    EXPECT_EQ(Control<QComboBox>(QStringLiteral("Btw-toewijzing"))->currentText(), u"Algemeen (pro rata)");
    // Twenty-five characters, of which the first twenty are stored; the body below therefore ends
    // in a hyphen.
    Typ(QStringLiteral("Nummer"), QStringLiteral("4999-0000-0000-0000-00001"));
    Typ(QStringLiteral("Naam"), QStringLiteral("Overige kosten"));
    VensterTik(QStringLiteral("Opslaan"));
    b = LaatsteBody(QStringLiteral("POST"), QStringLiteral("Grootboekrekening"));
    // A new account sends null for the role, as the dialog offers no way to fill it in.
    EXPECT_TRUE(b.value(u"Rol").isNull());
    EXPECT_EQ(b.value(u"Nummer").toString(), u"4999-0000-0000-0000-");
    EXPECT_EQ(b.value(u"Soort").toString(), u"rsKosten");
    EXPECT_EQ(b.value(u"Toewijzing").toString(), u"btAlgemeen");
    EXPECT_EQ(b.value(u"Volgorde").toInt(), 0);
}

} // namespace
