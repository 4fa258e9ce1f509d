// The settings and website screens against the fake server: both field
// tables, load and save with their rules, secrets, the website key, the
// website pictures and the card terminal of this computer.

#include "InstellingenOmgeving.h"
#include "LekkeLijn.h"
#include "uFmxFactuurOpmaak.h"
#include "uFmxInstellingen.h"
#include "uRegistreerPraktijk.h"
#include "uSchermen.h"
#include "uKlok.h"
#include "uKvlPdf.h"

#include <QClipboard>
#include <QCryptographicHash>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTabWidget>
#include <atomic>
#include <memory>

namespace {

using namespace Qt::Literals::StringLiterals;
using S = TInstSoort;

// Turns a UTF-8 literal into a QString, so the case tables below can hold plain `const char*`
// columns and still carry non-ASCII text such as the euro sign in an expected message.
QString Q(const char* s) { return QString::fromUtf8(s); }

// Fixture for the tests that need a real screen. It owns one screen at a time in `scherm`, built
// on the form `vorm` and the surface `vlak`, and the tests drive it through its widgets. They look
// up fields by setting key, press buttons by their caption, and then compare the recorded messages
// with what the fake server holds.
class InstellingenScherm : public InstellingenTest {
protected:
    // Builds the settings screen, or the website screen when `website` is true, and lets pending
    // events run before handing it out. The fixture keeps ownership. The returned pointer, and any
    // widget pointer taken from that screen, must not be used after the next `Maak`.
    TFmxInstellingen* Maak(bool website = false)
    {
        // The new screen is constructed before the assignment destroys the previous one, so tests
        // that call `Maak` in a loop briefly have both. Look up widgets after this statement, not
        // while a screen is being built.
        scherm = std::make_unique<TFmxInstellingen>(nullptr, &vorm, vlak, website);
        QApplication::processEvents();
        return scherm.get();
    }
    void TearDown() override
    {
        // The screen was built on `vorm` and `vlak`, so it is destroyed before the base class
        // tears its environment down.
        scherm.reset();
        InstellingenTest::TearDown();
    }
    template <class W>
    W* Veld(const QString& sleutel) const
    {
        // Relies on each input widget having its setting key as object name. The result is null
        // when no child has both that name and the type `W`: asking for a QLineEdit where the
        // table has a tick box gives null, not a wrong widget.
        return vlak->findChild<W*>(sleutel);
    }
    // Saves by pressing the button on the screen's bar, so validation, writing, reloading and the
    // message are tested together as one press.
    void Opslaan() { Tik(scherm->Balk(), u"Opslaan"_s); }

    std::unique_ptr<TFmxInstellingen> scherm;
};

// ---------- rules without widgets ----------

TEST(InstellingenRegels, HeleGetallenAlleenBijDeNegenSleutels)
{
    // The key decides whether a value must be a whole number, so a numeric setting that is missing
    // here would be stored unchecked. The match is on the exact key: the lower-case spelling and
    // the empty key below are refused.
    const QStringList heel{u"HerinneringUrenVooraf"_s, u"AfzegUrenVooraf"_s, u"OnlineMinUrenVooraf"_s,
                           u"OnlineMaxDagenVooruit"_s, u"OnlineBufferMinuten"_s, u"OnlineExtraMinutenNieuw"_s,
                           u"OnlineMinGatMinuten"_s, u"BetaalHerinneringDagen"_s, u"BetaalHerinneringMax"_s};
    for (const QString& s : heel)
        EXPECT_TRUE(IsGeheelGetalSleutel(s)) << s.toStdString();
    // The fee and its VAT are numbers too, but have rules of their own. "12,50" is an accepted fee
    // in a later test and would fail as a whole number.
    for (const char* s : {"NoShowFee", "NoShowBtwPercentage", "OnlineMeldingVan", "herinneringurenvooraf", ""})
        EXPECT_FALSE(IsGeheelGetalSleutel(Q(s))) << s;
}

TEST(InstellingenRegels, UitlegHoogteEnKnopBreedte)
{
    // The pairs sit on both sides of each step. A new line starts at every multiple of 95
    // characters: 94 still gives one line, 95 gives two, 285 gives four. The heights fit 18 per
    // line plus 6, with a minimum of 26, so four lines give 4 * 18 + 6 = 78.
    const std::pair<int, int> hoogtes[] = {{0, 26}, {94, 26}, {95, 42}, {189, 42}, {190, 60}, {285, 78}};
    for (const auto& [lengte, hoogte] : hoogtes)
        EXPECT_EQ(UitlegHoogte(lengte), hoogte) << lengte;
    // The widths fit 7.5 per character plus 24, with a minimum of 160. Eighteen characters would
    // need 159 and get 160, nineteen need 19 * 7.5 + 24 = 166.5, and the 24 characters of "Nieuwe
    // websitesleutel..." need 204.
    const std::pair<const char*, double> breedtes[] = {
        {"", 160}, {"Mailteksten...", 160}, {"123456789012345678", 160}, {"1234567890123456789", 166.5},
        {"E-mailhandtekeningen...", 196.5}, {"Nieuwe websitesleutel...", 204}};
    for (const auto& [tekst, breedte] : breedtes)
        EXPECT_DOUBLE_EQ(KnopBreedte(Q(tekst)), breedte) << tekst;
}

TEST(InstellingenRegels, TerminalCodeEnNormalisatie)
{
    // The combo box shows code, name and connection in one text, while the code alone is stored. A
    // text without a name is taken whole after trimming, and blanks alone give an empty code,
    // which means that no terminal is chosen.
    const std::pair<const char*, const char*> codes[] = {
        {"T123 - Balie (wifi)", "T123"}, {"  T9  ", "T9"}, {"", ""}, {"   ", ""}, {"ABC", "ABC"}};
    for (const auto& [tekst, code] : codes)
        EXPECT_EQ(TerminalCode(Q(tekst)), Q(code)) << tekst;

    // One input for `NormaliseerWaarde`: the setting key, the text as typed and the text to store.
    // The key belongs to the case because the rule depends on it.
    struct TGeval {
        const char* Sleutel;
        const char* In;
        const char* Uit;
    };
    // VAT number and IBAN lose blanks and dots and become upper case. The KvK number loses its
    // blanks but keeps a dot, so "12.34 5678" becomes "12.345678". Any other key, here the
    // practice name, comes back as typed, including its lone dot.
    const TGeval gevallen[] = {
        {"BtwNummer", "nl 1234.56.789 b01", "NL123456789B01"},
        {"Iban", "nl91 abna.0417 1643 00", "NL91ABNA0417164300"},
        {"KvkNummer", "1234 5678", "12345678"},
        {"KvkNummer", "12.34 5678", "12.345678"},
        {"PraktijkNaam", "de voet . nl", "de voet . nl"},
    };
    for (const TGeval& g : gevallen)
        EXPECT_EQ(NormaliseerWaarde(Q(g.Sleutel), Q(g.In)), Q(g.Uit)) << g.Sleutel << " " << g.In;

    // An existing CR LF must stay one pair. Replacing each LF on its own would turn "a\r\nb" into
    // "a\r\r\nb". A bare CR counts as a line break too, and two line feeds become two pairs, so
    // blank lines survive.
    const std::pair<const char*, const char*> regels[] = {
        {"a\nb", "a\r\nb"}, {"a\r\nb", "a\r\nb"}, {"a\rb", "a\r\nb"}, {"\n\n", "\r\n\r\n"}, {"", ""}};
    for (const auto& [in, uit] : regels)
        EXPECT_EQ(MetCrLf(Q(in)), Q(uit)) << in;
}

TEST(InstellingenRegels, WebsiteSleutelVormHashEnInfo)
{
    // Anchored at both ends, so extra characters around the key fail as well. The form is the
    // prefix "kvl_" and 64 lower-case hexadecimal digits, together 68 characters. `SleutelUit`
    // further down looks for the same form inside a message.
    const QRegularExpression vorm(u"^kvl_[0-9a-f]{64}$"_s);
    const QString a = MaakWebsiteSleutel();
    const QString b = MaakWebsiteSleutel();
    EXPECT_TRUE(vorm.match(a).hasMatch()) << a.toStdString();
    EXPECT_TRUE(vorm.match(b).hasMatch()) << b.toStdString();
    EXPECT_EQ(a.size(), 68);
    // Two keys made directly after each other must differ. A key built from the clock or from a
    // fixed seed could pass the form check and fail here.
    EXPECT_NE(a, b);
    // SHA-256 of "abc", the standard's own test vector.
    EXPECT_EQ(WebsiteSleutelHash(u"abc"_s), u"ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"_s);
    // The description shows the last four characters of the key and the date as day-month-year
    // without leading zeros: 5 January 2026 is "5-1-2026". The tests that store a key build their
    // expected text in the same form.
    EXPECT_EQ(WebsiteSleutelInfo(u"kvl_0123abcd"_s, QDate(2026, 1, 5)), u"eindigt op abcd, gemaakt 5-1-2026"_s);
    EXPECT_EQ(WebsiteSleutelInfo(u"kvl_ffff1234"_s, QDate(2026, 11, 25)), u"eindigt op 1234, gemaakt 25-11-2026"_s);
}

// ---------- the field tables ----------

// "kind:key:default", in list order.
QStringList Tabel(const std::vector<TInstVeld>& velden)
{
    // Flattens the field table into strings, so one comparison covers order, kind, key and default
    // at once, and a failure prints both lists. A field without a default ends in a bare colon, as
    // in "T:PraktijkNaam:".
    QStringList uit;
    for (const TInstVeld& v : velden) {
        // A kind that is not listed here becomes "?", which matches no expected entry. A new kind
        // therefore makes the table tests fail until it gets its own letter.
        const char* soort = v.Soort == S::isTekst    ? "T"
                            : v.Soort == S::isVink   ? "V"
                            : v.Soort == S::isKeuze  ? "K"
                            : v.Soort == S::isMemo   ? "M"
                            : v.Soort == S::isGeheim ? "G"
                                                     : "?";
        uit << Q(soort) + u':' + v.Sleutel + u':' + v.Standaard;
    }
    return uit;
}

TEST_F(InstellingenScherm, PraktijkTabelMetSoortenEnStandaarden)
{
    Maak();
    // The literals are joined by the compiler and then split on blanks. Each line but the last
    // must therefore end in a blank, or two entries fuse into one, and a default that contains a
    // blank cannot be written this way.
    const QStringList verwacht = Q(
        "T:PraktijkNaam: T:PraktijkEmail: T:PraktijkAdres: T:PraktijkPostcode: T:PraktijkPlaats: T:PraktijkTelefoon: "
        "T:PraktijkMobiel: T:PraktijkWhatsApp: T:PraktijkWebsite: T:KvkNummer: T:BtwNummer: T:Iban: "
        "T:PraktijkAgbCode: "
        "V:BevestigingPerEmail:1 T:HerinneringUrenVooraf:24 "
        "V:OnlineBoekenActief:1 V:OnlineAanHuis:1 G:MollieApiSleutel: T:AfzegUrenVooraf:24 T:NoShowFee: "
        "T:NoShowBtwPercentage:0 T:OnlineBoekenDomeinen: "
        "T:OnlineMinUrenVooraf:2 T:OnlineMaxDagenVooruit:90 T:OnlineBufferMinuten:0 T:OnlineExtraMinutenNieuw:0 "
        "V:OnlineGatloos:0 T:OnlineMinGatMinuten:0 V:OnlineKlantenstop:0 M:OnlineKlantenstopTekst: "
        "V:OnlineMeerdere:0 V:OnlineKiesMedewerker:0 T:OnlineVraag: M:OnlineMelding: T:OnlineMeldingVan: "
        "T:OnlineMeldingTot: T:IntakePaginaUrl: "
        "V:BetaalHerinneringAan:1 T:BetaalHerinneringDagen:7 T:BetaalHerinneringMax:10 V:MfaVerplicht:1 "
        "K:MfaOnthoudDagen:30 "
        "T:ReisVertrekAdres: T:ReisVertrekPostcode: T:ReisVertrekPlaats: K:ReisRouteplanner:osrm G:ReisRouteSleutel: "
        "K:PinProvider:PAY T:PayTokenCode: G:PayApiToken: T:PayServiceId: T:SumUpMerchantCode: G:SumUpApiKey: "
        "T:SumUpAffiliateKey: T:SumUpAppId:").split(u' ');
    // Checks the expected list itself. A blank lost or doubled in the literals above shows up here
    // as a wrong count, before the long comparison.
    EXPECT_EQ(verwacht.size(), 55);
    EXPECT_EQ(Tabel(scherm->Velden()), verwacht);

    QStringList tabs;
    for (int i = 0; i < scherm->Tabs()->count(); ++i)
        tabs << scherm->Tabs()->tabText(i);
    // Split on "|" because the captions contain blanks and a colon. The order matters beyond
    // looks: the tests select tabs by index, and the scroll test finds a tab's contents by its
    // caption.
    EXPECT_EQ(tabs, Q("Praktijk|Afspraken en e-mail|Online boeken|Online boeken: regels|Zorg, betalen en "
                      "beveiliging|Reizen|Pinautomaat").split(u'|'));
    EXPECT_EQ(scherm->Tabs()->currentIndex(), 0);
    ASSERT_NE(scherm->WebSleutelLabel(), nullptr);
    ASSERT_NE(scherm->Terminal(), nullptr);

    // Codes and names of the choices, and a prompt the user sees.
    auto* mfa = Veld<QComboBox>(u"MfaOnthoudDagen"_s);
    // Lookups that are used through a pointer are asserted first. A missing or renamed field then
    // ends this test with a message instead of crashing the whole test run.
    ASSERT_NE(mfa, nullptr);
    QStringList namen;
    for (int i = 0; i < mfa->count(); ++i)
        namen << mfa->itemText(i);
    // These are the captions, not the stored values. The stored code behind "7 dagen" is "7", and
    // the default code "30" belongs to the last item.
    EXPECT_EQ(namen, Q("Nooit (altijd code)|7 dagen|14 dagen|30 dagen").split(u'|'));
    EXPECT_EQ(Veld<QLineEdit>(u"BtwNummer"_s)->placeholderText(), u"NL000000000B01"_s);
    EXPECT_EQ(Veld<QLineEdit>(u"OnlineBoekenDomeinen"_s)->placeholderText(),
              u"bv. voetzorg-voorbeeld.nl, www.voetzorg-voorbeeld.nl"_s);
    EXPECT_EQ(Veld<QLineEdit>(u"PraktijkPostcode"_s)->width(), 100);
}

TEST_F(InstellingenScherm, WebsiteTabelZonderSleutelEnTerminal)
{
    Maak(true);
    // The website table has texts, ticks and memos but no choices or secrets. `PraktijkNaam` and
    // `PraktijkEmail` also stand in the settings table, so both screens edit the same two stored
    // settings. The other keys start with "Web".
    const QStringList verwacht = Q(
        "V:WebActief:1 T:WebAdres: T:PraktijkNaam: T:WebSlogan: T:WebMetaOmschrijving: T:WebKleur: "
        "T:WebAccentKleur: T:WebTelefoon: T:WebBelNotitie: T:PraktijkEmail: T:WebStraat: T:WebPostcode: "
        "T:WebPlaats: T:WebKvk: T:WebAgb: T:WebAangesloten: "
        "M:WebInleiding: M:WebBehandelTekst: M:WebMedischTekst: M:WebOverOns: M:WebKenmerken: "
        "M:WebWerkgebiedTekst: M:WebWerkgebied: M:WebOpeningstijden: M:WebBoekIntro: M:WebAfzegTekst: "
        "M:WebPrivacy: M:WebKlachten:").split(u' ');
    EXPECT_EQ(verwacht.size(), 28);
    EXPECT_EQ(Tabel(scherm->Velden()), verwacht);
    EXPECT_EQ(scherm->Tabs()->count(), 3);
    EXPECT_EQ(scherm->WebSleutelLabel(), nullptr);
    EXPECT_EQ(scherm->Terminal(), nullptr);
    EXPECT_EQ(Veld<QLineEdit>(u"WebAdres"_s)->placeholderText(), u"bv. https://www.voetzorg-voorbeeld.nl"_s);
    // Measures the widget around the memo, not the memo itself, so the 226 covers everything in
    // that container.
    EXPECT_EQ(KvlHoogteVan(Veld<QPlainTextEdit>(u"WebPrivacy"_s)->parentWidget()), 226);

    // Load and save skip the missing label and combo box; the local file stays untouched.
    Instellingen({{u"WebSlogan"_s, u"Voor gezonde voeten"_s}});
    scherm->Laad();
    EXPECT_EQ(Veld<QLineEdit>(u"WebSlogan"_s)->text(), u"Voor gezonde voeten"_s);
    Opslaan();
    // `value` with an index outside the list gives an empty string, so this fails as an ordinary
    // comparison when no message came at all. `last()` on an empty list would not be allowed.
    EXPECT_EQ(meldingen.value(meldingen.size() - 1), u"Opgeslagen (er was niets gewijzigd op de server)."_s);
    // This screen has no terminal box. A save that treated the missing box as an empty choice
    // would wipe the terminal chosen for this computer.
    EXPECT_FALSE(DesktopIni().contains(u"PinTerminal"_s));
}

// A loaded text longer than its field shows its beginning, as typed, not
// its last words.
TEST_F(InstellingenScherm, LangeTekstToontZijnBegin)
{
    const QString omschrijving =
        u"Medische pedicure in Utrecht-Oost: diabetische en reumatische voet, ook aan huis."_s;
    Instellingen({{u"WebMetaOmschrijving"_s, omschrijving}, {u"WebSlogan"_s, u"Kort"_s}});
    Maak(true);
    scherm->Laad();
    // Runs the pending layout and paint work first. The width and caret checks below need the
    // field's real geometry, which is not settled right after loading.
    QApplication::processEvents();
    auto* veld = Veld<QLineEdit>(u"WebMetaOmschrijving"_s);
    ASSERT_NE(veld, nullptr);
    ASSERT_TRUE(veld->isVisible());
    EXPECT_EQ(veld->text(), omschrijving);
    // Wider than the 420-px field: the first word is what the user sees.
    ASSERT_GT(veld->fontMetrics().horizontalAdvance(omschrijving), 420);
    // QLineEdit's `setText` leaves the cursor at the end, which scrolls a long text to its last
    // words. Loading has to put the cursor back at position 0, and that also brings the beginning
    // into view.
    EXPECT_EQ(veld->cursorPosition(), 0);
    // The caret, and with it the visible part, sits at the field's left edge.
    EXPECT_LT(veld->inputMethodQuery(Qt::ImCursorRectangle).toRect().left(), 10);
    // The short text fits its field either way, but its cursor is moved to the start as well, so
    // the rule does not depend on the length of the text.
    EXPECT_EQ(Veld<QLineEdit>(u"WebSlogan"_s)->cursorPosition(), 0);
}

TEST_F(InstellingenScherm, DeShellMaaktBeideSchermenEnDeFactuuropmaak)
{
    // Comes before the factory calls below, which ask for the screens by class name as the shell
    // does.
    RegistreerPraktijk();
    for (bool website : {false, true}) {
        TSchermArgs a;
        a.Vorm = &vorm;
        a.Ouder = vlak;
        // `Extra` carries the choice between the two screens: false gives the settings, true the
        // website. Both come from the one class name `TFmxInstellingen`.
        a.Extra = website;
        std::unique_ptr<TFmxScherm> s(MaakSchermObject(u"TFmxInstellingen"_s, a, [] { return nullptr; }));
        // `qobject_cast` gives null both when the factory made nothing and when it made another
        // class, so the assertion after it covers both.
        auto* i = qobject_cast<TFmxInstellingen*>(s.get());
        ASSERT_NE(i, nullptr);
        EXPECT_EQ(i->Website(), website);
        EXPECT_EQ(i->Tabs()->count(), website ? 3 : 7);
    }
    // Fresh arguments without `Extra`, so the flag from the loop does not carry over to the
    // invoice layout screen.
    TSchermArgs a;
    a.Vorm = &vorm;
    a.Ouder = vlak;
    std::unique_ptr<TFmxScherm> s(MaakSchermObject(u"TFmxFactuurOpmaak"_s, a, [] { return nullptr; }));
    EXPECT_NE(qobject_cast<TFmxFactuurOpmaak*>(s.get()), nullptr);
}

// The screen area at 1400 x 860 is 1150 by 780 and reaches down to the
// status bar; the window's round help button floats over it at
// (1150 - 78, 780 - 74), 56 by 56. Scrolled to its end, no tab of either
// screen has a text or control under the button: the end of the last
// explanation on "Pinautomaat" stands whole above it.
TEST_F(InstellingenScherm, VraagknopBedektGeenTekstAanHetEindVanEenTabblad)
{
    // Worked out from the figures above: 1150 - 78 = 1072 and 780 - 74 = 706. The rectangle is in
    // coordinates of `vorm`, and the rectangles compared with it are mapped to `vorm` too.
    const QRect vraag(1072, 706, 56, 56);
    vorm.resize(1150, 780);
    for (const bool website : {false, true}) {
        Maak(website);
        for (int i = 0; i < scherm->Tabs()->count(); ++i) {
            const QString naam = scherm->Tabs()->tabText(i);
            SCOPED_TRACE(naam.toStdString());
            scherm->Tabs()->setCurrentIndex(i);
            QApplication::processEvents();
            // The scroll area of a tab is named "Tab." followed by the tab's caption. Renaming a
            // tab without renaming its scroll area makes this lookup return null.
            auto* tab = vlak->findChild<TKvlScroll*>(u"Tab."_s + naam);
            ASSERT_NE(tab, nullptr);
            // The end is the position that counts. Halfway, a text may lie under the button
            // because the user can scroll on, but at the end there is nothing left to scroll.
            tab->verticalScrollBar()->setValue(tab->verticalScrollBar()->maximum());
            QApplication::processEvents();
            // The part of the tab that is really on screen. Widgets that were scrolled out keep a
            // position outside it, and without this test they could seem to collide with the
            // button although nobody sees them.
            const QRect zicht(tab->viewport()->mapTo(&vorm, QPoint(0, 0)), tab->viewport()->size());
            for (QWidget* w : tab->Inhoud()->findChildren<QWidget*>()) {
                // Hidden widgets show nothing. A widget with a layout is taken for a container,
                // whose rectangle spans its whole row and would overlap the button even when the
                // texts and controls in it do not.
                if (!w->isVisibleTo(&vorm) || w->layout())
                    continue;
                const QRect r(w->mapTo(&vorm, QPoint(0, 0)), w->size());
                if (r.intersects(zicht)) {
                    EXPECT_FALSE(r.intersects(vraag))
                        << w->metaObject()->className() << " " << r.x() << "," << r.y() << " " << r.width() << "x"
                        << r.height();
                }
            }
            // The remaining checks are about the last explanation on the card terminal tab, the
            // one that comes closest to the button.
            if (naam != u"Pinautomaat"_s)
                continue;
            TKvlLabel* laatste = nullptr;
            for (auto* l : tab->Inhoud()->findChildren<TKvlLabel*>())
                if (l->text().startsWith(u"Nieuwe SumUp Solo"_s))
                    laatste = l;
            ASSERT_NE(laatste, nullptr);
            const QRect r(laatste->mapTo(&vorm, QPoint(0, 0)), laatste->size());
            // Its wrapped lines fit its row, and the row ends above the button.
            EXPECT_GE(laatste->height(), laatste->heightForWidth(laatste->width()));
            // `QRect::bottom()` is the last row inside the rectangle, top plus height minus one.
            // The button starts at 706, so a label that just clears it ends at 705 or higher up.
            EXPECT_LE(r.bottom(), 705);
            // The lower bound shows that the label really is near the bottom after scrolling. A
            // label somewhere at the top would pass the check above without proving anything.
            EXPECT_GE(r.bottom(), 600);
        }
    }
}

// ---------- load and save ----------

TEST_F(InstellingenScherm, LadenToontWaardenStandaardenEnRegels)
{
    // Fills the server before the load. The values are chosen so that what the screen shows
    // differs from what is stored: a tick stored as "true", a choice that is not in the list, a
    // code in other letter case and two kinds of line breaks.
    Instellingen({{u"PraktijkNaam"_s, u"Voetzorg De Stap"_s},
                  {u"BevestigingPerEmail"_s, u"true"_s},
                  {u"OnlineGatloos"_s, u"1"_s},
                  {u"MfaOnthoudDagen"_s, u"60"_s},
                  {u"ReisRouteplanner"_s, u"ORS"_s},
                  // Stored with bare line feeds and with CR LF: untouched, neither is rewritten.
                  {u"OnlineMelding"_s, u"Gesloten\nop 27 april"_s},
                  {u"OnlineKlantenstopTekst"_s, u"Vol.\r\nBel ons."_s},
                  {u"WebsiteSleutelInfo"_s, u"eindigt op 9f3c, gemaakt 2-3-2026"_s}});
    // The terminal belongs to this computer and is kept in the local ini file, not on the server.
    // The blanks around the code must be gone once it is shown.
    SchrijfKassa(u"PinTerminal"_s, u"  T777 "_s);
    Maak();
    scherm->Laad();
    EXPECT_EQ(Veld<QLineEdit>(u"PraktijkNaam"_s)->text(), u"Voetzorg De Stap"_s);
    // Not stored on the server, so the default from the field table is shown. `OnlineAanHuis`
    // below gets its tick in the same way, while `OnlineGatloos` has default 0 and is ticked by
    // its stored "1".
    EXPECT_EQ(Veld<QLineEdit>(u"HerinneringUrenVooraf"_s)->text(), u"24"_s);
    // "true" is not "1": unticked.
    EXPECT_FALSE(Veld<QCheckBox>(u"BevestigingPerEmail"_s)->isChecked());
    EXPECT_TRUE(Veld<QCheckBox>(u"OnlineGatloos"_s)->isChecked());
    EXPECT_TRUE(Veld<QCheckBox>(u"OnlineAanHuis"_s)->isChecked());
    // An unknown code shows the first item; a code in other letter case its own.
    EXPECT_EQ(Veld<QComboBox>(u"MfaOnthoudDagen"_s)->currentText(), u"Nooit (altijd code)"_s);
    EXPECT_EQ(Veld<QComboBox>(u"ReisRouteplanner"_s)->currentText(), u"OpenRouteService (eigen sleutel)"_s);
    EXPECT_EQ(Veld<QComboBox>(u"PinProvider"_s)->currentText(), u"PAY. (Cloud Connect)"_s);
    // QPlainTextEdit hands back its text with bare line feeds, whatever was put in. The stored CR
    // LF is thus invisible in the widget, and comparing the widget's text directly with the stored
    // text would see a change where the user made none.
    EXPECT_EQ(Veld<QPlainTextEdit>(u"OnlineMelding"_s)->toPlainText(), u"Gesloten\nop 27 april"_s);
    EXPECT_EQ(Veld<QPlainTextEdit>(u"OnlineKlantenstopTekst"_s)->toPlainText(), u"Vol.\nBel ons."_s);
    EXPECT_EQ(scherm->WebSleutelLabel()->text(), u"eindigt op 9f3c, gemaakt 2-3-2026"_s);
    EXPECT_EQ(scherm->Terminal()->currentText(), u"T777"_s);

    // Saving untouched writes nothing, not the "true" tick nor the unknown choice.
    server.WisVerzoeken();
    // A tick shown as off and a list at its first item could be written back as "0" and "0 days",
    // although the user touched neither. Zero writes proves that an unchanged field is left out,
    // and the checks below prove that the odd stored values survive.
    Opslaan();
    EXPECT_EQ(Schrijfacties(), 0u);
    EXPECT_EQ(meldingen.last(), u"Opgeslagen (er was niets gewijzigd op de server)."_s);
    EXPECT_EQ(Opgeslagen(u"BevestigingPerEmail"_s), QJsonValue(u"true"_s));
    EXPECT_EQ(Opgeslagen(u"MfaOnthoudDagen"_s), QJsonValue(u"60"_s));
    EXPECT_EQ(LeesPinTerminal(), u"T777"_s);
}

TEST_F(InstellingenScherm, FoutenInDeInvoerSturenNiets)
{
    struct TGeval {
        std::vector<std::pair<const char*, const char*>> Invoer; // key, typed text
        const char* Melding;
    };
    // In the third case the number has digits only but does not fit in 32 bits, whose largest
    // value is 2,147,483,647, so it is refused like text. Its message lists the e-mail address
    // first although it was typed second. Fee and VAT are refused with a message of their own,
    // without the "Niet opgeslagen" list.
    const TGeval gevallen[] = {
        {{{"PraktijkEmail", "praktijk"}}, "Niet opgeslagen:\r\n- Het e-mailadres van de praktijk klopt niet."},
        {{{"HerinneringUrenVooraf", "24 uur"}},
         "Niet opgeslagen:\r\n- Vul een heel getal in bij HerinneringUrenVooraf."},
        {{{"OnlineMaxDagenVooruit", "99999999999"}, {"PraktijkEmail", "info"}},
         "Niet opgeslagen:\r\n- Het e-mailadres van de praktijk klopt niet.\r\n- Vul een heel getal in bij "
         "OnlineMaxDagenVooruit."},
        // A barcode scanned into the fee or its VAT.
        {{{"NoShowFee", "8712345678906"}},
         "\"8712345678906\" is geen geldig bedrag: een bedrag is hoogstens \xE2\x82\xAC 1.000.000,00."},
        {{{"NoShowBtwPercentage", "8712345678906"}},
         "\"8712345678906\" is geen geldig percentage: een percentage ligt tussen 0 en 100."},
    };
    Maak();
    for (const TGeval& g : gevallen) {
        // Loading again puts the fields back, so the wrong input of the previous case cannot add a
        // line to the message of this one.
        scherm->Laad();
        for (const auto& [sleutel, tekst] : g.Invoer)
            Vervang(Veld<QLineEdit>(Q(sleutel)), Q(tekst));
        server.WisVerzoeken();
        meldingen.clear();
        Opslaan();
        // Compares the whole list, so a second message after the refusal fails as well.
        EXPECT_EQ(meldingen, QStringList{Q(g.Melding)}) << g.Melding;
        EXPECT_EQ(Schrijfacties(), 0u) << g.Melding;
        // What was typed stays for the user to mend.
        for (const auto& [sleutel, tekst] : g.Invoer)
            EXPECT_EQ(Veld<QLineEdit>(Q(sleutel))->text(), Q(tekst));
    }
}

// The refused fee is shown where it is: its tab chosen, the field focused
// with the scan selected; Enter in it tells the same. A real fee is stored.
TEST_F(InstellingenScherm, EenScanInDeNoShowVergoedingStaatInZijnVeld)
{
    const QString scan = u"8712345678906"_s;
    Maak();
    scherm->Laad();
    auto* tabs = vlak->findChild<QTabWidget*>();
    ASSERT_NE(tabs, nullptr);
    QLineEdit* fee = Veld<QLineEdit>(u"NoShowFee"_s);
    ASSERT_NE(fee, nullptr);
    // Starts on a tab that does not hold the fee, and the assertion below makes sure of that.
    // Otherwise the later check that the right tab was chosen could pass without any switch.
    tabs->setCurrentIndex(0);
    ASSERT_FALSE(tabs->currentWidget()->isAncestorOf(fee));
    Vervang(fee, scan);
    meldingen.clear();
    Opslaan();
    EXPECT_EQ(meldingen.size(), 1);
    EXPECT_TRUE(tabs->currentWidget()->isAncestorOf(fee));
    EXPECT_TRUE(fee->hasFocus());
    EXPECT_EQ(fee->selectedText(), scan);
    // A line feed stands for Enter. The count of two messages means one for the refused save and
    // one for Enter, and neither attempt may write.
    Toetsen(fee, u"\n"_s);
    EXPECT_EQ(meldingen.size(), 2);
    EXPECT_EQ(Schrijfacties(), 0u);

    // The stored fee keeps its decimal comma and the VAT is stored as typed. Accepted values are
    // not rewritten into another notation.
    Vervang(fee, u"12,50"_s);
    Vervang(Veld<QLineEdit>(u"NoShowBtwPercentage"_s), u"21"_s);
    Opslaan();
    EXPECT_EQ(Opgeslagen(u"NoShowFee"_s), QJsonValue(u"12,50"_s));
    EXPECT_EQ(Opgeslagen(u"NoShowBtwPercentage"_s), QJsonValue(u"21"_s));
}

TEST_F(InstellingenScherm, GewijzigdeWaardenGenormaliseerdOpgeslagen)
{
    // One stored setting feeds two fields: "1234 AB Voetstad" is split into the postcode "1234 AB"
    // and the place "Voetstad". Saving has to join them again.
    Instellingen({{u"PraktijkPostcodePlaats"_s, u"1234 AB Voetstad"_s}, {u"OnlineMelding"_s, u"oud"_s}});
    Maak();
    scherm->Laad();
    EXPECT_EQ(Veld<QLineEdit>(u"PraktijkPostcode"_s)->text(), u"1234 AB"_s);
    EXPECT_EQ(Veld<QLineEdit>(u"PraktijkPlaats"_s)->text(), u"Voetstad"_s);
    Vervang(Veld<QLineEdit>(u"BtwNummer"_s), u"nl 1234.56.789 b01"_s);
    Vervang(Veld<QLineEdit>(u"KvkNummer"_s), u"1234 5678"_s);
    Vervang(Veld<QLineEdit>(u"PraktijkEmail"_s), u"  info@destap.nl "_s);
    // Typed without blank and in lower case. It is stored as "5678 CD", followed by the place,
    // which was not touched.
    Vervang(Veld<QLineEdit>(u"PraktijkPostcode"_s), u"5678cd"_s);
    // The last line before the end holds two blanks. It counts as empty, so it goes together with
    // the real empty lines at the end.
    Vervang(Veld<QPlainTextEdit>(u"OnlineMelding"_s), u"\n\nRegel een\n\n  \n"_s);
    Veld<QCheckBox>(u"OnlineGatloos"_s)->click();
    Veld<QComboBox>(u"MfaOnthoudDagen"_s)->setCurrentIndex(1);
    Opslaan();
    // Seven settings: VAT number, KvK number, e-mail address, postcode with place as one, the
    // memo, the tick and the choice. The postcode counts under its combined key, not as a field of
    // its own.
    EXPECT_EQ(meldingen.last(), u"Opgeslagen (7 gewijzigd)."_s);
    EXPECT_EQ(Opgeslagen(u"BtwNummer"_s), QJsonValue(u"NL123456789B01"_s));
    EXPECT_EQ(Opgeslagen(u"KvkNummer"_s), QJsonValue(u"12345678"_s));
    EXPECT_EQ(Opgeslagen(u"PraktijkEmail"_s), QJsonValue(u"info@destap.nl"_s));
    // Postcode and place are one stored text.
    EXPECT_EQ(Opgeslagen(u"PraktijkPostcodePlaats"_s), QJsonValue(u"5678 CD Voetstad"_s));
    // `PraktijkPostcode` is a key of the screen only. A setting under that name on the server
    // would be a second copy that could drift away from the combined one.
    EXPECT_TRUE(Opgeslagen(u"PraktijkPostcode"_s).isUndefined());
    // Trailing blank lines go, leading ones stay.
    EXPECT_EQ(Opgeslagen(u"OnlineMelding"_s), QJsonValue(u"\r\n\r\nRegel een"_s));
    EXPECT_EQ(Opgeslagen(u"OnlineGatloos"_s), QJsonValue(u"1"_s));
    EXPECT_EQ(Opgeslagen(u"MfaOnthoudDagen"_s), QJsonValue(u"7"_s));
    // Reloaded: the screen shows what is stored, and a second save has nothing to do.
    EXPECT_EQ(Veld<QLineEdit>(u"BtwNummer"_s)->text(), u"NL123456789B01"_s);
    server.WisVerzoeken();
    Opslaan();
    EXPECT_EQ(Schrijfacties(), 0u);
}

TEST_F(InstellingenScherm, EersteMisluktSchrijvenStoptEnHoudtDeInvoer)
{
    Instellingen({{u"PraktijkNaam"_s, u"Oud"_s}, {u"PraktijkMobiel"_s, u"06-1"_s}});
    // Only the write of the mobile number fails. It stands between the name and the IBAN in the
    // field table, and fields are saved in that order, so this one case shows what happens before,
    // at and after a failure.
    server.Antwoord(u"PUT"_s, u"Instelling('PraktijkMobiel')"_s,
                    TNepAntwoord::Fout(500, u"Fout"_s, u"Database niet bereikbaar"_s));
    Maak();
    scherm->Laad();
    Vervang(Veld<QLineEdit>(u"PraktijkNaam"_s), u"Nieuw"_s);
    Vervang(Veld<QLineEdit>(u"PraktijkMobiel"_s), u"06-2"_s);
    Vervang(Veld<QLineEdit>(u"Iban"_s), u"NL91ABNA0417164300"_s);
    Opslaan();
    EXPECT_TRUE(Meldt(meldingen.last(), u"Opslaan mislukt: "_s, u"Database niet bereikbaar"_s));
    // What was written before the failure stays written: there is no rollback. The IBAN comes
    // after the failed field and was not sent, and the typed number stays in its field for a next
    // attempt.
    EXPECT_EQ(Opgeslagen(u"PraktijkNaam"_s), QJsonValue(u"Nieuw"_s));
    EXPECT_TRUE(Opgeslagen(u"Iban"_s).isUndefined());
    EXPECT_EQ(Veld<QLineEdit>(u"PraktijkMobiel"_s)->text(), u"06-2"_s);
    // No terminal code written after a failed save.
    EXPECT_FALSE(DesktopIni().contains(u"PinTerminal"_s));
}

TEST_F(InstellingenScherm, OfflineSlaatNietsOpEnLaadtNiets)
{
    Instellingen({{u"PraktijkNaam"_s, u"Voetzorg De Stap"_s}});
    Maak();
    // The screen asks this function whether there is a connection. It is replaced before the load,
    // so both the load and the save below take the offline path.
    scherm->OpOnline = [] { return false; };
    scherm->Laad();
    EXPECT_EQ(Veld<QLineEdit>(u"PraktijkNaam"_s)->text(), QString());
    Opslaan();
    // One message in total, from the save. The load without a connection left the fields alone and
    // said nothing.
    EXPECT_EQ(meldingen, QStringList{u"Opslaan kan alleen met verbinding."_s});
    EXPECT_EQ(Schrijfacties(), 0u);
}

TEST_F(InstellingenScherm, GeheimNooitZichtbaarEenKeerGeschreven)
{
    // Two recognisable values, so that a search in widgets, field table, log, ini file and
    // messages finds the one as well as the other.
    const QString oud = u"live_oudgeheim7731"_s;
    const QString nieuw = u"live_nieuwgeheim4242"_s;
    Instellingen({{u"MollieApiSleutel"_s, oud}});
    Maak();
    scherm->Laad();
    auto* mollie = Veld<QLineEdit>(u"MollieApiSleutel"_s);
    auto* ors = Veld<QLineEdit>(u"ReisRouteSleutel"_s);
    EXPECT_EQ(mollie->echoMode(), QLineEdit::Password);
    EXPECT_EQ(mollie->contextMenuPolicy(), Qt::NoContextMenu);
    // The field stays empty after loading, and the grey text is how the user learns whether a key
    // is stored. An empty field therefore means unchanged, not erased.
    EXPECT_EQ(mollie->placeholderText(), u"Ingesteld - leeg laten = ongewijzigd"_s);
    EXPECT_EQ(ors->placeholderText(), u"nog niet ingesteld"_s);
    for (const QString& t : ZichtbareTeksten(vlak))
        EXPECT_FALSE(t.contains(oud));
    // `Begin_` is the starting value kept in the field table. For a secret it must not hold the
    // stored text either, even though no widget shows it.
    for (const TInstVeld& v : scherm->Velden())
        EXPECT_FALSE(v.Begin_.contains(oud));

    Vervang(mollie, nieuw);
    server.WisVerzoeken();
    Opslaan();
    EXPECT_EQ(meldingen.last(), u"Opgeslagen (1 gewijzigd)."_s);
    EXPECT_EQ(Opgeslagen(u"MollieApiSleutel"_s), QJsonValue(nieuw));
    EXPECT_EQ(Verzoeken(u"PUT"_s, u"MollieApiSleutel"_s).size(), 1u);
    // Emptied after the save, which returns the field to its unchanged state. If the typed key
    // stayed, the second save below would send it again.
    EXPECT_EQ(mollie->text(), QString());
    // Typed once, written once.
    server.WisVerzoeken();
    Opslaan();
    EXPECT_EQ(Schrijfacties(), 0u);
    // Ends the log before it is searched for both secrets.
    StopLogboek();
    for (const QString& geheim : {oud, nieuw}) {
        EXPECT_FALSE(Log().contains(geheim));
        EXPECT_FALSE(DesktopIni().contains(geheim));
        for (const QString& m : meldingen)
            EXPECT_FALSE(m.contains(geheim));
    }
}

// ---------- website key ----------

QString SleutelUit(const QString& melding)
{
    // Finds the key anywhere in a message, because the message has text before and after it.
    // Without a key the result is empty, and callers check for that before they compare hashes:
    // the hash of an empty text looks like any other.
    const QRegularExpressionMatch m = QRegularExpression(u"kvl_[0-9a-f]{64}"_s).match(melding);
    return m.hasMatch() ? m.captured(0) : QString();
}

QString Sha256(const QString& s)
{
    // Computes the expected hash with Qt directly instead of calling `WebsiteSleutelHash`, so an
    // error in that function cannot cancel itself out. The form is the same: lower-case
    // hexadecimal of the UTF-8 bytes.
    return QString::fromLatin1(QCryptographicHash::hash(s.toUtf8(), QCryptographicHash::Sha256).toHex());
}

TEST_F(InstellingenScherm, NieuweWebsiteSleutelOpslaanKlembordEnVraag)
{
    // Fixes the date that goes into the stored description. Without it the expected "5-1-2026"
    // would hold on one day only.
    TVasteKlok klok(QDateTime(QDate(2026, 1, 5), QTime(10, 0)));
    Maak();
    scherm->Laad();
    EXPECT_EQ(scherm->WebSleutelLabel()->text(), u"nog geen sleutel"_s);
    Tik(vlak, u"Nieuwe websitesleutel..."_s);
    ASSERT_EQ(meldingen.size(), 1); // no question without a stored key
    const QString sleutel = SleutelUit(meldingen.last());
    ASSERT_FALSE(sleutel.isEmpty());
    EXPECT_TRUE(meldingen.last().startsWith(u"De nieuwe websitesleutel staat op het klembord:\r\n\r\n"_s + sleutel +
                                            u"\r\n\r\nPlak hem in WordPress"_s));
    EXPECT_TRUE(meldingen.last().endsWith(u"Kwijt? Maak dan gewoon een nieuwe."_s));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), sleutel);
    // The server gets the hash and a description with the last four characters. The whole key
    // reaches the user through the message and the clipboard, so a lost key is replaced, not
    // looked up.
    EXPECT_EQ(Opgeslagen(u"WebsiteSleutelHash"_s), QJsonValue(Sha256(sleutel)));
    const QString info = u"eindigt op "_s + sleutel.right(4) + u", gemaakt 5-1-2026"_s;
    EXPECT_EQ(Opgeslagen(u"WebsiteSleutelInfo"_s), QJsonValue(info));
    EXPECT_EQ(scherm->WebSleutelLabel()->text(), info);
    StopLogboek();
    EXPECT_FALSE(Log().contains(sleutel));

    // A second key asks first; No changes nothing.
    ja = false;
    meldingen.clear();
    Tik(vlak, u"Nieuwe websitesleutel..."_s);
    ASSERT_EQ(meldingen.size(), 1);
    EXPECT_TRUE(meldingen.first().startsWith(u"Er is al een websitesleutel."_s));
    EXPECT_TRUE(meldingen.first().endsWith(u"\r\n\r\nNieuwe sleutel maken?"_s));
    // The stored hash still belongs to the first key, so the website that uses it keeps working
    // after a No.
    EXPECT_EQ(Opgeslagen(u"WebsiteSleutelHash"_s), QJsonValue(Sha256(sleutel)));
    // Yes makes another key.
    ja = true;
    meldingen.clear();
    Tik(vlak, u"Nieuwe websitesleutel..."_s);
    const QString tweede = SleutelUit(meldingen.last());
    ASSERT_FALSE(tweede.isEmpty());
    EXPECT_NE(tweede, sleutel);
    EXPECT_EQ(Opgeslagen(u"WebsiteSleutelHash"_s), QJsonValue(Sha256(tweede)));
}

TEST_F(InstellingenScherm, WebsiteSleutelMetMisluktSchrijven)
{
    // The hash cannot be stored: the old key keeps working and no key is handed out.
    server.Antwoord(u"POST"_s, u"Instelling"_s, TNepAntwoord::Fout(500, u"Fout"_s, u"Schijf vol"_s));
    // A marker on the clipboard. Comparing with it later shows that the failed attempt put nothing
    // there, which an empty clipboard could not prove.
    QGuiApplication::clipboard()->setText(u"leeg"_s);
    Maak();
    scherm->Laad();
    Tik(vlak, u"Nieuwe websitesleutel..."_s);
    ASSERT_EQ(meldingen.size(), 1);
    EXPECT_TRUE(Meldt(meldingen.last(), u"De sleutel kon niet worden opgeslagen: "_s, u"Schijf vol"_s));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"leeg"_s);
    EXPECT_EQ(scherm->WebSleutelLabel()->text(), u"nog geen sleutel"_s);
}

TEST_F(InstellingenScherm, WebsiteSleutelInfoMisluktGeeftTochDeSleutel)
{
    // With both settings present, the new key is written as a change of existing ones, so the
    // write to fail is a PUT on the description's own address. The hash is written normally.
    Instellingen({{u"WebsiteSleutelHash"_s, u"00"_s}, {u"WebsiteSleutelInfo"_s, u"eindigt op 0000, gemaakt 1-1-2026"_s}});
    server.Antwoord(u"PUT"_s, u"Instelling('WebsiteSleutelInfo')"_s, TNepAntwoord::Fout(500, u"Fout"_s, u"Time-out"_s));
    Maak();
    scherm->Laad();
    Tik(vlak, u"Nieuwe websitesleutel..."_s);
    ASSERT_EQ(meldingen.size(), 3); // question, failure, key
    EXPECT_TRUE(Meldt(meldingen.at(1), u"De omschrijving van de sleutel kon niet worden opgeslagen: "_s, u"Time-out"_s));
    const QString sleutel = SleutelUit(meldingen.at(2));
    ASSERT_FALSE(sleutel.isEmpty());
    // The new hash is stored, so the old key is dead: the user has the new one.
    EXPECT_EQ(Opgeslagen(u"WebsiteSleutelHash"_s), QJsonValue(Sha256(sleutel)));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), sleutel);
}

// ---------- website pictures ----------

QJsonObject Plaatje(int id, const char* naam, const char* mime, const QByteArray& bytes)
{
    // Builds a picture as the server stores it. `bytes` is the raw content, and the base64 form it
    // travels in is made here, so tests can compare files with the bytes they passed.
    return QJsonObject{{u"Id"_s, id},
                       {u"Naam"_s, Q(naam)},
                       {u"MimeType"_s, Q(mime)},
                       {u"Gewijzigd"_s, u"2026-02-01T09:00:00"_s},
                       {u"Inhoud"_s, QString::fromLatin1(bytes.toBase64())}};
}

TEST_F(InstellingenScherm, AfbeeldingBekijkenLaatsteNaamTelt)
{
    server.ZetEntiteiten(u"WebsiteAfbeelding"_s,
                         {Plaatje(1, "logo", "image/jpeg", "oud"), Plaatje(2, "LOGO", "image/png", "PNGBYTES"),
                          Plaatje(3, "start", "image/webp", "WEBPBYTES")});
    Maak(true);
    struct TGeval {
        const char* Naam;
        const char* Bestand;
        QByteArray Bytes;
    };
    // For "logo" two records match when letter case is ignored, and the later one wins: the PNG
    // content, not "oud". The extension follows the stored type, and the webp picture here is
    // saved as ".jpg" with its bytes unchanged.
    const TGeval gevallen[] = {{"logo", "logo.png", "PNGBYTES"}, {"start", "start.jpg", "WEBPBYTES"}};
    for (const TGeval& g : gevallen) {
        scherm->AfbeeldingBekijken(Q(g.Naam), u"Titel"_s);
        auto* venster = vorm.findChild<TKvlPdfVenster*>();
        ASSERT_NE(venster, nullptr) << g.Naam;
        EXPECT_TRUE(venster->Pad().endsWith(u'/' + Q(g.Bestand))) << venster->Pad().toStdString();
        QFile f(venster->Pad());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), g.Bytes);
        // Deleted before the next round, because `findChild` would otherwise return this viewer
        // again and the second picture would be compared with the first file.
        delete venster;
    }
    Tik(vlak, u"Bekijken"_s); // the first row: "logo"
    EXPECT_NE(vorm.findChild<TKvlPdfVenster*>(), nullptr);
    scherm->AfbeeldingBekijken(u"over"_s, u"Foto"_s);
    EXPECT_EQ(meldingen.last(), u"Er is nog geen afbeelding gekozen."_s);
}

TEST_F(InstellingenScherm, AfbeeldingKiezenZetOfMaaktEnVerwijderenVraagt)
{
    server.ZetEntiteiten(u"WebsiteAfbeelding"_s, {Plaatje(1, "Logo", "image/jpeg", "oud")});
    QTemporaryDir bestanden;
    // The extension is in capitals on purpose. The stored type must still become image/png.
    const QString pad = bestanden.filePath(u"nieuw-logo.PNG"_s);
    {
        // The inner block closes the file, which also writes out its buffer, before the screen
        // reads it by name.
        QFile f(pad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("\x89PNG nieuw");
    }
    QStringList titels;
    // Takes the place of the file dialog and answers with `pad`. The hook refers to local
    // variables of this test, so the previous one is put back right after the two calls that need
    // it.
    auto vorige = KvlZetBestandHaak([&](const KvlBestandVraag& v) {
        titels << v.titel;
        return pad;
    });
    TVasteKlok klok(QDateTime(QDate(2026, 3, 9), QTime(14, 15)));
    Maak(true);
    // "logo" matches the stored "Logo" without regard to case, so that record is changed and keeps
    // its name and Id. "start" matches nothing and is created. The single POST checked below tells
    // the two paths apart.
    scherm->AfbeeldingKiezen(u"logo"_s, u"Logo (boven op de site)"_s);
    scherm->AfbeeldingKiezen(u"start"_s, u"Foto bij de start"_s);
    KvlZetBestandHaak(vorige);
    EXPECT_EQ(titels, (QStringList{u"Logo (boven op de site)"_s, u"Foto bij de start"_s}));
    EXPECT_EQ(meldingen, (QStringList{u"De afbeelding is opgeslagen."_s, u"De afbeelding is opgeslagen."_s}));
    const QJsonObject logo = server.Entiteit(u"WebsiteAfbeelding"_s, 1);
    EXPECT_EQ(logo.value(u"Naam"_s).toString(), u"Logo"_s);
    EXPECT_EQ(logo.value(u"MimeType"_s).toString(), u"image/png"_s);
    EXPECT_EQ(QByteArray::fromBase64(logo.value(u"Inhoud"_s).toString().toLatin1()), QByteArray("\x89PNG nieuw"));
    // Compares the beginning only, up to the seconds given by the fixed clock, whatever follows
    // them in the stored text.
    EXPECT_TRUE(logo.value(u"Gewijzigd"_s).toString().startsWith(u"2026-03-09T14:15:00"_s));
    ASSERT_EQ(Verzoeken(u"POST"_s, u"WebsiteAfbeelding"_s).size(), 1u);
    EXPECT_EQ(Verzoeken(u"POST"_s, u"WebsiteAfbeelding"_s).front().Json().value(u"Naam"_s).toString(), u"start"_s);

    // Deleting asks, also for a picture that was never chosen, and removes every match.
    meldingen.clear();
    server.WisVerzoeken();
    scherm->AfbeeldingVerwijderen(u"over"_s, u"Foto bij \"Over de praktijk\""_s);
    EXPECT_EQ(meldingen, QStringList{u"De afbeelding \"Foto bij \"Over de praktijk\"\" verwijderen?"_s});
    EXPECT_TRUE(Verzoeken(u"DELETE"_s).empty());
    ja = false;
    scherm->AfbeeldingVerwijderen(u"logo"_s, u"Logo"_s);
    EXPECT_TRUE(Verzoeken(u"DELETE"_s).empty());
    ja = true;
    scherm->AfbeeldingVerwijderen(u"LOGO"_s, u"Logo"_s);
    EXPECT_EQ(Verzoeken(u"DELETE"_s).size(), 1u);
    EXPECT_TRUE(server.Entiteit(u"WebsiteAfbeelding"_s, 1).isEmpty());
}

// A picture's delete whose answer is lost. Stored, the picture gone from the
// server is the delete done and nothing alarming is said; when the read right
// after the loss is lost too, the user is told it is not known and a next
// press finds nothing to delete. Never arrived, the user is told and the
// next press deletes it once.
TEST_F(InstellingenScherm, AfbeeldingVerwijderenNaEenVerlorenAntwoordIsKlaar)
{
    const QString vraag = u"De afbeelding \"Logo (boven op de site)\" verwijderen?"_s;
    // Puts a line between the session and the fake server on which answers can be lost. The
    // session is pointed at the line's address, while `server` still shows what really arrived and
    // what was stored.
    TLekkeLijn lijn(server);
    MaakSessieOp(lijn.BasisUrl(), map.path());
    for (const TVerwijderVerlies& g : kVerwijderVerliezen) {
        SCOPED_TRACE(g.naam);
        // Sets both pictures anew in each round, because the round before ended with the first one
        // deleted. The second picture is there to prove that the delete hits one record.
        server.ZetEntiteiten(u"WebsiteAfbeelding"_s,
                             {Plaatje(1, "Logo", "image/jpeg", "oud"), Plaatje(2, "start", "image/png", "start")});
        Maak(true);
        const auto verwijder = [&] {
            auto* b = vorm.findChild<QPushButton*>(u"Afbeelding.logo.Verwijderen"_s);
            ASSERT_NE(b, nullptr);
            // Buttons on a tab not shown are not visible: click through the signal.
            if (b->isVisible())
                QTest::mouseClick(b, Qt::LeftButton);
            else
                b->click();
        };
        VerliesVerwijdering(lijn, g, u"WebsiteAfbeelding(1)"_s);
        server.WisVerzoeken();
        meldingen.clear();
        verwijder();
        EXPECT_EQ(meldingen, VerwijderMeldingen(g, vraag));
        // The server counts what reached it. When `bewaard` is true the request arrived and only
        // its answer was lost, otherwise the line swallowed the request and the count is zero.
        EXPECT_EQ(Verzoeken(u"DELETE"_s).size(), g.bewaard ? 1u : 0u);
        EXPECT_EQ(server.Entiteit(u"WebsiteAfbeelding"_s, 1).isEmpty(), g.bewaard);
        // A second press is needed when the outcome stayed unknown or the request did not arrive.
        // The requests are not cleared in between, so one DELETE is the total of both presses: 1 +
        // 0 in the first situation, 0 + 1 in the second.
        if (g.nakijkenFaalt || !g.bewaard) {
            lijn.WisRegels();
            meldingen.clear();
            verwijder();
            EXPECT_EQ(meldingen, QStringList{vraag});
            EXPECT_EQ(Verzoeken(u"DELETE"_s).size(), 1u);
        }
        EXPECT_TRUE(server.Entiteit(u"WebsiteAfbeelding"_s, 1).isEmpty());
        EXPECT_FALSE(server.Entiteit(u"WebsiteAfbeelding"_s, 2).isEmpty());
        // Clears the rules also for rounds that skipped the second press, so a leftover loss
        // cannot hit the next round.
        lijn.WisRegels();
    }
}

// ---------- card terminal ----------

void Terminals(TNepServer& server)
{
    server.Antwoord(u"GET"_s, u"pin/Terminals"_s,
                    TNepAntwoord::Waarde(R"([{"Code":"T100","Naam":"Balie","Verbinding":"wifi","Status":"klaar"},
                                            {"Code":"T200","Naam":"Kamer 2","Verbinding":"4G","Status":"uit"}])"));
}

TEST_F(InstellingenScherm, TerminalsOphalenKiestDeOpgeslagen)
{
    Terminals(server);
    struct TGeval {
        const char* Opgeslagen;
        const char* Gekozen;
    };
    // The stored "t200" finds T200 in spite of its lower case. A code that is not in the list, and
    // an empty one, both fall back to the first terminal, but only on the screen.
    const TGeval gevallen[] = {{"t200", "T200 - Kamer 2 (4G)"}, {"T999", "T100 - Balie (wifi)"}, {"", "T100 - Balie (wifi)"}};
    Maak();
    for (const TGeval& g : gevallen) {
        SchrijfKassa(u"PinTerminal"_s, Q(g.Opgeslagen));
        scherm->Laad();
        Tik(vlak, u"Ophalen"_s);
        QComboBox* c = scherm->Terminal();
        // Still two items in the second and third round: fetching replaces the list instead of
        // adding to it.
        ASSERT_EQ(c->count(), 2);
        EXPECT_EQ(c->itemText(0), u"T100 - Balie (wifi)"_s);
        EXPECT_EQ(c->currentText(), Q(g.Gekozen)) << g.Opgeslagen;
        c->hidePopup();
        // Only a save changes the choice of this computer.
        EXPECT_EQ(LeesPinTerminal(), Q(g.Opgeslagen));
    }
    // "T200 - Kamer 2 (4G)" saved is the code T200.
    scherm->Terminal()->setCurrentIndex(1);
    Opslaan();
    EXPECT_EQ(LeesPinTerminal(), u"T200"_s);
    EXPECT_TRUE(DesktopIni().contains(u"PinTerminal=T200"_s));
}

TEST_F(InstellingenScherm, TerminalCodeBijOpslaanOokLeeg)
{
    Maak();
    scherm->Laad();
    // The box is editable, so a user can type a terminal without fetching the list. The text takes
    // the same path as a chosen item, and what comes before the name is stored.
    scherm->Terminal()->setEditText(u"T123 - Balie (wifi)"_s);
    Opslaan();
    EXPECT_TRUE(DesktopIni().contains(u"[Kassa]"_s));
    EXPECT_TRUE(DesktopIni().contains(u"PinTerminal=T123"_s));
    scherm->Terminal()->setEditText(QString());
    // Clearing the box is a choice too. The empty code has to overwrite T123, or this computer
    // would keep using a terminal that the user removed.
    Opslaan();
    EXPECT_EQ(LeesPinTerminal(), QString());
    EXPECT_TRUE(DesktopIni().contains(u"PinTerminal="_s));
}

TEST_F(InstellingenScherm, TerminalGeenGevonden)
{
    server.Antwoord(u"GET"_s, u"pin/Terminals"_s, TNepAntwoord::Waarde("[]"));
    Maak();
    scherm->TerminalsOphalen();
    EXPECT_EQ(meldingen, QStringList{u"Er zijn geen pinautomaten gevonden bij dit account."_s});
    EXPECT_EQ(scherm->Terminal()->count(), 0);
}

TEST_F(InstellingenScherm, TerminalKoppelen)
{
    server.Antwoord(u"POST"_s, u"pin/KoppelTerminal"_s,
                    TNepAntwoord::Json(200, R"({"Code":"T300","Naam":"Balie","Verbinding":"","Status":"gekoppeld"})"));
    Maak();
    // A code of blanks only ends silently.
    invoer = {A(true, u"   "_s)};
    Tik(vlak, u"SumUp-terminal koppelen..."_s);
    EXPECT_EQ(meldingen, QStringList{u"SumUp-terminal koppelen"_s});
    EXPECT_TRUE(Verzoeken(u"POST"_s, u"KoppelTerminal"_s).empty());
    // Cancel of the name ends too.
    invoer = {A(true, u"ABC123"_s), A(false, QString())};
    Tik(vlak, u"SumUp-terminal koppelen..."_s);
    EXPECT_TRUE(Verzoeken(u"POST"_s, u"KoppelTerminal"_s).empty());

    meldingen.clear();
    prompts.clear();
    // `invoer` holds the answers to the prompts in the order they are asked, the pairing code
    // first and then the name. The order of the prompts is checked below.
    invoer = {A(true, u"ABC123"_s), A(true, u"Balie"_s)};
    Tik(vlak, u"SumUp-terminal koppelen..."_s);
    EXPECT_EQ(prompts, (QStringList{u"Koppelcode op de Solo:"_s, u"Naam voor deze terminal (bijvoorbeeld Balie):"_s}));
    const auto post = Verzoeken(u"POST"_s, u"KoppelTerminal"_s);
    ASSERT_EQ(post.size(), 1u);
    EXPECT_EQ(post.front().Json().value(u"Koppelcode"_s).toString(), u"ABC123"_s);
    EXPECT_EQ(post.front().Json().value(u"Naam"_s).toString(), u"Balie"_s);
    // This answer has no connection, so the status takes its place between the brackets. For a
    // terminal with one, such as "T100 - Balie (wifi)", the connection is shown.
    EXPECT_EQ(scherm->Terminal()->currentText(), u"T300 - Balie (gekoppeld)"_s);
    // Pairing stores the choice at once, without "Opslaan". Fetching the list does not do that.
    EXPECT_EQ(LeesPinTerminal(), u"T300"_s);
    EXPECT_TRUE(meldingen.last().startsWith(u"De terminal is gekoppeld en gekozen voor deze computer."_s));

    // A refusal leaves combo box and local setting as they were.
    server.Antwoord(u"POST"_s, u"pin/KoppelTerminal"_s, TNepAntwoord::Fout(400, u"Fout"_s, u"Code verlopen"_s));
    invoer = {A(true, u"XYZ"_s), A(true, u"Kassa"_s)};
    Tik(vlak, u"SumUp-terminal koppelen..."_s);
    EXPECT_TRUE(Meldt(meldingen.last(),
                      u"Koppelen mislukt (zijn aanbieder SumUp, merchant-code en API-key opgeslagen?):\r\n"_s,
                      u"Code verlopen"_s));
    EXPECT_EQ(scherm->Terminal()->currentText(), u"T300 - Balie (gekoppeld)"_s);
    EXPECT_EQ(LeesPinTerminal(), u"T300"_s);

    // An answer without a terminal paired nothing.
    for (const char* leeg : {R"({"Code":"","Naam":"Kassa","Verbinding":"","Status":""})",
                             R"({"Code":"  ","Naam":"Kassa","Verbinding":"","Status":"gekoppeld"})"}) {
        // The answer has status 200, so the status alone cannot decide. An empty or blank code
        // would otherwise be added to the box and stored as this computer's terminal, which would
        // lose T300.
        server.Antwoord(u"POST"_s, u"pin/KoppelTerminal"_s, TNepAntwoord::Json(200, leeg));
        const int items = scherm->Terminal()->count();
        invoer = {A(true, u"XYZ"_s), A(true, u"Kassa"_s)};
        Tik(vlak, u"SumUp-terminal koppelen..."_s);
        EXPECT_EQ(meldingen.last(), u"Koppelen mislukt (zijn aanbieder SumUp, merchant-code en API-key opgeslagen?):"
                                    u"\r\nDe server gaf geen terminal terug."_s)
            << leeg;
        EXPECT_EQ(scherm->Terminal()->currentText(), u"T300 - Balie (gekoppeld)"_s) << leeg;
        EXPECT_EQ(scherm->Terminal()->count(), items) << leeg;
        EXPECT_EQ(LeesPinTerminal(), u"T300"_s) << leeg;
    }

    scherm->OpOnline = [] { return false; };
    // No answers are queued for this press. The missing connection is noticed before the code is
    // asked, so the user does not type a code for nothing.
    Tik(vlak, u"SumUp-terminal koppelen..."_s);
    EXPECT_EQ(meldingen.last(), u"Koppelen kan alleen met verbinding."_s);
}

TEST_F(InstellingenScherm, TerminalOntkoppelenWistAlleenDeEigen)
{
    server.Antwoord(u"POST"_s, u"pin/OntkoppelTerminal"_s, TNepAntwoord::Waarde("true"));
    struct TGeval {
        const char* Opgeslagen;
        const char* Daarna;
    };
    // The terminal on screen is T100 in both cases. A computer that uses T200 keeps its choice,
    // while "t100" is the same terminal in other letter case and is wiped.
    const TGeval gevallen[] = {{"T200", "T200"}, {"t100", ""}};
    Maak();
    for (const TGeval& g : gevallen) {
        SchrijfKassa(u"PinTerminal"_s, Q(g.Opgeslagen));
        scherm->Terminal()->addItem(u"T100 - Balie (wifi)"_s);
        scherm->Terminal()->setEditText(u"T100 - Balie (wifi)"_s);
        meldingen.clear();
        server.WisVerzoeken();
        Tik(vlak, u"SumUp-terminal ontkoppelen"_s);
        ASSERT_EQ(meldingen.size(), 2);
        EXPECT_EQ(meldingen.first(), u"SumUp-terminal T100 ontkoppelen? Daarna kan er op deze terminal niet meer "
                                     u"vanuit Kravelin gepind worden."_s);
        EXPECT_EQ(meldingen.last(), u"Ontkoppeld. Kies op de Solo nog Menu > Verbindingen > API > Ontkoppelen."_s);
        const auto post = Verzoeken(u"POST"_s, u"OntkoppelTerminal"_s);
        ASSERT_EQ(post.size(), 1u);
        EXPECT_EQ(post.front().Json().value(u"TerminalCode"_s).toString(), u"T100"_s);
        EXPECT_EQ(scherm->Terminal()->currentText(), QString());
        // The items go as well as the text, because the fetched list still contains the terminal
        // that was just unpaired.
        EXPECT_EQ(scherm->Terminal()->count(), 0);
        EXPECT_EQ(LeesPinTerminal(), Q(g.Daarna)) << g.Opgeslagen;
    }
    meldingen.clear();
    // The loop left the box empty, so there is no code to unpair. The press ends in this hint,
    // without a question first.
    Tik(vlak, u"SumUp-terminal ontkoppelen"_s);
    EXPECT_EQ(meldingen, QStringList{u"Kies eerst de terminal (Ophalen)."_s});

    // A refusal keeps the choice.
    server.Antwoord(u"POST"_s, u"pin/OntkoppelTerminal"_s, TNepAntwoord::Fout(400, u"Fout"_s, u"Onbekend"_s));
    SchrijfKassa(u"PinTerminal"_s, u"T100"_s);
    scherm->Terminal()->setEditText(u"T100"_s);
    Tik(vlak, u"SumUp-terminal ontkoppelen"_s);
    EXPECT_TRUE(Meldt(meldingen.last(), u"Ontkoppelen mislukt: "_s, u"Onbekend"_s));
    EXPECT_EQ(scherm->Terminal()->currentText(), u"T100"_s);
    EXPECT_EQ(LeesPinTerminal(), u"T100"_s);
}

} // namespace

// A load whose list of settings fails says so above the fields, on both
// screens; the fields then show defaults, which the user must not take for
// the practice's settings. A load that works shows no such line.
TEST_F(InstellingenScherm, MisluktLadenStaatBovenDeVelden)
{
    // Switched between two loads of the same screen. Both routes below read it at each request, so
    // the server can recover without being set up again.
    bool faalt = true;
    server.Route(u"GET"_s, u"Instelling"_s, [&faalt](const TOpgenomenVerzoek&) {
        TNepAntwoord html = TNepAntwoord::Tekst(500, "<html><body>Internal Server Error</body></html>");
        // An HTML page instead of the server's own JSON error, as a web server in front might
        // send. The message can then report the status but no text from the answer.
        html.SoortInhoud = u"text/html"_s;
        return faalt ? html
                     : TNepAntwoord::Json(200, R"({"value":[{"Sleutel":"PraktijkNaam","Waarde":"De Stap"}]})");
    });
    // A failing server fails the single reads as well.
    server.Route(u"GET"_s, u"Instelling(*)"_s, [&faalt](const TOpgenomenVerzoek&) {
        return faalt ? TNepAntwoord::Tekst(500, "<html><body>Internal Server Error</body></html>")
                     : TNepAntwoord::Fout(404, u"NotFound"_s, u"Niet gevonden"_s);
    });
    for (const bool website : {false, true}) {
        SCOPED_TRACE(website ? "website" : "instellingen");
        faalt = true;
        Maak(website);
        scherm->Laad();
        ASSERT_NE(scherm->LaadFoutLabel(), nullptr);
        EXPECT_TRUE(scherm->LaadFoutLabel()->isVisibleTo(&vorm));
        EXPECT_EQ(scherm->LaadFoutLabel()->text(),
                  u"Instellingen laden mislukt: De server meldt een fout (status 500). De velden hieronder tonen "
                  u"standaardwaarden, niet die van de praktijk."_s);
        // The failure is reported by the line above the fields alone, without a message box.
        EXPECT_TRUE(meldingen.isEmpty()) << meldingen.join(u'|').toStdString();

        faalt = false;
        // Loads again on the same screen, so this shows that the line is taken away, not merely
        // absent on a new screen.
        scherm->Laad();
        EXPECT_FALSE(scherm->LaadFoutLabel()->isVisibleTo(&vorm));
        EXPECT_EQ(scherm->LaadFoutLabel()->text(), QString());
    }
}

// The list fails but the single reads work: the fields hold the practice's
// values, so no line says they are defaults.
TEST_F(InstellingenScherm, LosGelezenVeldenZijnGeenStandaardwaarden)
{
    server.Route(u"GET"_s, u"Instelling"_s, [](const TOpgenomenVerzoek&) {
        return TNepAntwoord::Tekst(500, "<html><body>Internal Server Error</body></html>");
    });
    // Answers two keys with a value and the rest with not found. Not found is an answer too: the
    // setting does not exist, its default is correct, and no warning is due although the list
    // itself failed.
    server.Route(u"GET"_s, u"Instelling(*)"_s, [](const TOpgenomenVerzoek& v) {
        for (const char* sleutel : {"OnlineBoekenDomeinen", "WebSlogan"})
            if (v.Pad.endsWith(u"Instelling('"_s + QString::fromUtf8(sleutel) + u"')"_s))
                return TNepAntwoord::Json(200, QByteArray(R"({"Sleutel":")") + sleutel +
                                                   R"(","Waarde":"eigen waarde"})");
        return TNepAntwoord::Fout(404, u"NotFound"_s, u"Niet gevonden"_s);
    });
    // One key from each screen's table, so both screens are shown to pick up a value that was read
    // singly.
    const struct {
        bool Website;
        const char* Sleutel;
    } gevallen[] = {{false, "OnlineBoekenDomeinen"}, {true, "WebSlogan"}};
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.Sleutel);
        Maak(g.Website);
        scherm->Laad();
        ASSERT_NE(scherm->LaadFoutLabel(), nullptr);
        EXPECT_FALSE(scherm->LaadFoutLabel()->isVisibleTo(&vorm));
        EXPECT_EQ(scherm->LaadFoutLabel()->text(), QString());
        EXPECT_EQ(Veld<QLineEdit>(QString::fromUtf8(g.Sleutel))->text(), u"eigen waarde"_s);
    }
}

// A memo setting left alone goes back exactly as stored, whatever its line
// breaks and blank lines at its end: "Opslaan" writes nothing for it.
TEST_F(InstellingenScherm, OngemoeideMemoBlijftZoalsHijOpgeslagenIs)
{
    // Each text would change if the memo were normalised again on saving. "Een\nTwee\n" would
    // become "Een\r\nTwee", and the trailing line breaks or blanks of the others are at risk in
    // the same way.
    const QString gevallen[] = {u"Regel een\r\n"_s, u"Regel een\r\n\r\n"_s, u"\r\n\r\nRegel een"_s,
                                u"Een\nTwee\n"_s, u"Een \r\nTwee  "_s};
    for (const QString& opgeslagen : gevallen) {
        SCOPED_TRACE(opgeslagen.toStdString());
        Instellingen({{u"OnlineMelding"_s, opgeslagen}, {u"PraktijkNaam"_s, u"De Stap"_s}});
        Maak();
        scherm->Laad();
        // Changes another field, so the save has real work to do. Exactly one write then shows
        // that the memo was left out, which a save without changes would not prove.
        Vervang(Veld<QLineEdit>(u"PraktijkNaam"_s), u"De Voetstap"_s);
        server.WisVerzoeken();
        meldingen.clear();
        Opslaan();
        EXPECT_EQ(meldingen, QStringList{u"Opgeslagen (1 gewijzigd)."_s});
        EXPECT_EQ(Schrijfacties(), 1u);
        EXPECT_TRUE(Verzoeken(u"PUT"_s, u"OnlineMelding"_s).empty());
        EXPECT_EQ(Opgeslagen(u"OnlineMelding"_s), QJsonValue(opgeslagen));
        server.WisVerzoeken();
        Opslaan();
        EXPECT_EQ(Schrijfacties(), 0u);
    }
}

// A setting whose write loses its answer: the user is told that it may
// have been stored, and the next "Opslaan" reads the setting first, so a
// new one is not made twice and a stored change is not written again.
TEST_F(InstellingenScherm, VerlorenAntwoordOpEenInstellingMaaktHemEenmaal)
{
    const QString onbekend = QStringLiteral(
        "Opslaan mislukt: De verbinding viel weg voordat de server antwoordde; mogelijk is het toch verwerkt.");
    TLekkeLijn lijn(server);
    MaakSessieOp(lijn.BasisUrl(), map.path());
    // Three ways to lose an answer. `Bestaat` decides whether the key is already stored, and with
    // that whether the first save sends a PUT or a POST, so it has to agree with `Methode`.
    const struct {
        const char* Naam;
        const char* Methode;
        TLek Lek;
        bool Bestaat; // the key is stored already (a put), else new (a post)
    } gevallen[] = {{"new, stored", "POST", TLek::ResetVoorAntwoord, false},
                    {"new, never arrived", "POST", TLek::NietDoorgegeven, false},
                    {"changed, stored", "PUT", TLek::ResetNaStatusregel, true}};
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.Naam);
        if (g.Bestaat)
            Instellingen({{u"PraktijkMobiel"_s, u"06-1"_s}});
        else
            Instellingen({});
        Maak();
        scherm->Laad();
        Vervang(Veld<QLineEdit>(u"PraktijkMobiel"_s), u"06-2"_s);
        server.WisVerzoeken();
        meldingen.clear();
        // Armed after loading and just before the save, so that the write is hit and not something
        // sent earlier.
        lijn.Verlies(QString::fromUtf8(g.Methode), u"Instelling"_s, g.Lek);
        Opslaan();
        EXPECT_EQ(meldingen, QStringList{onbekend});
        EXPECT_EQ(Veld<QLineEdit>(u"PraktijkMobiel"_s)->text(), u"06-2"_s);
        // What arrived from the first save: one request when only the answer was lost, none when
        // the line did not pass it on. The retry may add one in the second case and nothing in the
        // first, so the total is one in each.
        const size_t eerst = Verzoeken(QString::fromUtf8(g.Methode), u"/Instelling"_s).size();
        meldingen.clear();
        Opslaan();
        EXPECT_EQ(meldingen.size(), 1);
        EXPECT_TRUE(meldingen.value(0).startsWith(u"Opgeslagen ("_s)) << meldingen.value(0).toStdString();
        // What reached the server: one post or put, whichever way the first answer was lost.
        EXPECT_EQ(Verzoeken(QString::fromUtf8(g.Methode), u"/Instelling"_s).size(),
                  g.Lek == TLek::NietDoorgegeven ? eerst + 1 : eerst);
        EXPECT_EQ(Verzoeken(QString::fromUtf8(g.Methode), u"/Instelling"_s).size(), 1u);
        // Counts the records instead of reading the value. A setting that was made twice would
        // still give the right value but show up here as two.
        size_t sleutels = 0;
        for (const QJsonObject& o : server.Entiteiten(u"Instelling"_s))
            sleutels += o.value(u"Sleutel"_s).toString() == u"PraktijkMobiel";
        EXPECT_EQ(sleutels, 1u);
        EXPECT_EQ(Opgeslagen(u"PraktijkMobiel"_s), QJsonValue(u"06-2"_s));
    }
}

// Pairing a terminal whose answer is lost. With the terminals listed before,
// the press finds the one it paired (a new code under the given name) and
// goes on as after a success, or, never arrived, says so and pairs once at
// the next press. Where the list cannot be read, the next press asks first.
TEST_F(InstellingenScherm, TerminalKoppelenNaEenVerlorenAntwoordEenmaal)
{
    const QString begin = u"Koppelen mislukt (zijn aanbieder SumUp, merchant-code en API-key opgeslagen?):\r\n"_s;
    TLekkeLijn lijn(server);
    MaakSessieOp(lijn.BasisUrl(), map.path());
    // The routes are held by the server and can outlive the local variables of this test. Shared
    // pointers captured by value keep their state alive as long as the routes exist.
    auto terminals = std::make_shared<std::vector<QJsonObject>>();
    auto lijstKapot = std::make_shared<std::atomic<bool>>(false);
    server.Route(u"GET"_s, u"pin/Terminals"_s, [terminals, lijstKapot](const TOpgenomenVerzoek&) {
        if (lijstKapot->load())
            return TNepAntwoord::Fout(500, u"Fout"_s, u"SumUp onbereikbaar"_s);
        QJsonArray a;
        for (const QJsonObject& t : *terminals)
            a.append(t);
        return TNepAntwoord::Json(200, QJsonDocument(QJsonObject{{u"value"_s, a}}).toJson(QJsonDocument::Compact));
    });
    server.Route(u"POST"_s, u"pin/KoppelTerminal"_s, [terminals](const TOpgenomenVerzoek& v) {
        // The number follows from the terminals already present. With T100 in the list the first
        // pairing gives 301 + 1, which is T302, the code expected below. A pairing done twice
        // would give a third terminal.
        const QJsonObject t{{u"Code"_s, QStringLiteral("T%1").arg(301 + terminals->size())},
                            {u"Naam"_s, v.Json().value(u"Naam"_s).toString()},
                            {u"Verbinding"_s, QString()},
                            {u"Status"_s, u"gekoppeld"_s}};
        terminals->push_back(t);
        return TNepAntwoord::Json(200, QJsonDocument(t).toJson(QJsonDocument::Compact));
    });
    const auto druk = [&] {
        // Filled again at each press, because the prompts use up the answers.
        invoer = {A(true, u"ABC123"_s), A(true, u"Balie"_s)};
        Tik(vlak, u"SumUp-terminal koppelen..."_s);
    };
    const auto posts = [&] { return Verzoeken(u"POST"_s, u"KoppelTerminal"_s).size(); };
    for (const TLek lek : {TLek::ResetVoorAntwoord, TLek::NietDoorgegeven}) {
        const bool aangekomen = lek != TLek::NietDoorgegeven;
        SCOPED_TRACE(aangekomen ? "stored" : "never arrived");
        terminals->clear();
        // The terminal that is already there has the same name as the one to be paired. Searching
        // by name alone would pick T100, so the search has to look for a code that was not in the
        // list before.
        terminals->push_back({{u"Code"_s, u"T100"_s}, {u"Naam"_s, u"Balie"_s}, {u"Verbinding"_s, QString()},
                              {u"Status"_s, u"gekoppeld"_s}});
        Maak();
        server.WisVerzoeken();
        meldingen.clear();
        lijn.Verlies(u"POST"_s, u"pin/KoppelTerminal"_s, lek);
        druk();
        if (!aangekomen) {
            // The list could be read and held nothing new, so it is certain that the pairing did
            // not happen. That is the difference with the text for `false` further down, where the
            // list itself fails.
            EXPECT_EQ(meldingen.last(), begin + VerbindingWegTekst(true));
            EXPECT_EQ(terminals->size(), 1u);
            druk();
        }
        // Holds for both ways of losing the answer: the press that arrived is not repeated, and
        // the press that got lost is not counted because the server did not see it.
        EXPECT_EQ(posts(), 1u);
        EXPECT_EQ(terminals->size(), 2u);
        EXPECT_TRUE(meldingen.last().startsWith(u"De terminal is gekoppeld en gekozen voor deze computer."_s))
            << meldingen.last().toStdString();
        EXPECT_EQ(scherm->Terminal()->currentText(), u"T302 - Balie (gekoppeld)"_s);
        EXPECT_EQ(LeesPinTerminal(), u"T302"_s);
    }

    // The list cannot be read: the next pairing asks, and No sends nothing.
    terminals->clear();
    // With the list broken, neither the state before the pairing nor the state after it can be
    // read. The screen then has to remember that the outcome is open.
    lijstKapot->store(true);
    Maak();
    server.WisVerzoeken();
    meldingen.clear();
    lijn.Verlies(u"POST"_s, u"pin/KoppelTerminal"_s, TLek::ResetVoorAntwoord);
    druk();
    EXPECT_EQ(meldingen.last(), begin + VerbindingWegTekst(false));
    EXPECT_EQ(posts(), 1u);
    ja = false;
    meldingen.clear();
    druk();
    EXPECT_EQ(meldingen.last(), u"De terminal is misschien al gekoppeld. Toch nog een keer koppelen?"_s);
    EXPECT_EQ(posts(), 1u);
    ja = true;
    // The list is still broken, but this time the answer to the POST arrives and that is enough to
    // finish. The count of two includes the first pairing, whose answer was lost.
    druk();
    EXPECT_EQ(posts(), 2u);
    EXPECT_TRUE(meldingen.last().startsWith(u"De terminal is gekoppeld en gekozen voor deze computer."_s));
}

// The new key's hash written, its answer lost: the server is asked what it
// holds. Stored, the new key is handed out as after a success (the old one
// no longer works); never arrived, the old key still works and no key is
// handed out.
TEST_F(InstellingenScherm, WebsiteSleutelNaEenVerlorenAntwoordNagekeken)
{
    TLekkeLijn lijn(server);
    MaakSessieOp(lijn.BasisUrl(), map.path());
    for (const TLek lek : {TLek::ResetVoorAntwoord, TLek::NietDoorgegeven}) {
        const bool aangekomen = lek != TLek::NietDoorgegeven;
        SCOPED_TRACE(aangekomen ? "stored" : "never arrived");
        // Starts each round without a stored key. The press then asks no question and the hash is
        // sent as a new setting, which is the POST that gets lost.
        Instellingen({});
        QGuiApplication::clipboard()->setText(u"leeg"_s);
        Maak();
        scherm->Laad();
        meldingen.clear();
        lijn.Verlies(u"POST"_s, u"Instelling"_s, lek);
        Tik(vlak, u"Nieuwe websitesleutel..."_s);
        ASSERT_EQ(meldingen.size(), 1);
        if (aangekomen) {
            const QString sleutel = SleutelUit(meldingen.last());
            ASSERT_FALSE(sleutel.isEmpty()) << meldingen.last().toStdString();
            EXPECT_EQ(QGuiApplication::clipboard()->text(), sleutel);
            EXPECT_EQ(Opgeslagen(u"WebsiteSleutelHash"_s), QJsonValue(Sha256(sleutel)));
            EXPECT_TRUE(scherm->WebSleutelLabel()->text().startsWith(u"eindigt op "_s + sleutel.right(4)));
        } else {
            // The check found no hash on the server, so the message can say for certain that the
            // old key still works. In the test below the check fails too, and the message is more
            // careful.
            EXPECT_EQ(meldingen.last(), u"De sleutel kon niet worden opgeslagen: de server heeft hem niet ontvangen. "
                                        u"De oude sleutel werkt nog."_s);
            EXPECT_EQ(QGuiApplication::clipboard()->text(), u"leeg"_s);
            EXPECT_TRUE(Opgeslagen(u"WebsiteSleutelHash"_s).isUndefined());
        }
        // Counts records, so a hash that was written once, lost its answer and was written again
        // as a new setting would be noticed.
        size_t hashes = 0;
        for (const QJsonObject& o : server.Entiteiten(u"Instelling"_s))
            hashes += o.value(u"Sleutel"_s).toString() == u"WebsiteSleutelHash";
        EXPECT_EQ(hashes, aangekomen ? 1u : 0u);
    }
}

// The hash's answer lost and the read that would tell fails as well: no
// key is handed out that the server may not hold, the user is told that
// the old key may have stopped, and the next press makes a working key
// over the same stored setting.
TEST_F(InstellingenScherm, WebsiteSleutelOnbekendEnNietTeLezen)
{
    TLekkeLijn lijn(server);
    MaakSessieOp(lijn.BasisUrl(), map.path());
    Instellingen({{u"WebsiteSleutelHash"_s, u"oud"_s}, {u"WebsiteSleutelInfo"_s, u"eindigt op 1234, gemaakt 2-3-2026"_s}});
    // The first read after the hash was written fails.
    auto geschreven = std::make_shared<std::atomic<int>>(0);
    // Counts the writes of the hash and passes them on to the normal storage, so the server
    // behaves as usual while the test can tell reads before a write from reads after it.
    server.Route(u"PUT"_s, u"Instelling('WebsiteSleutelHash')"_s, [s = &server, geschreven](const TOpgenomenVerzoek& v) {
        ++*geschreven;
        return s->Opslag(v);
    });
    auto gefaald = std::make_shared<std::atomic<bool>>(false);
    server.Route(u"GET"_s, u"Instelling('WebsiteSleutelHash')"_s,
                 [s = &server, geschreven, gefaald](const TOpgenomenVerzoek& v) {
                     // Fails one read, the first after the hash was written. Reads before the
                     // write stop at the first condition and leave the flag alone. `exchange`
                     // returns false the first time and true from then on, so later reads get the
                     // stored value.
                     if (*geschreven == 1 && !gefaald->exchange(true))
                         return TNepAntwoord::Fout(500, u"Fout"_s, u"Database bezet"_s);
                     return s->Opslag(v);
                 });
    QGuiApplication::clipboard()->setText(u"leeg"_s);
    Maak();
    scherm->Laad();
    meldingen.clear();
    lijn.Verlies(u"PUT"_s, u"Instelling"_s, TLek::ResetVoorAntwoord);
    Tik(vlak, u"Nieuwe websitesleutel..."_s);
    ASSERT_EQ(meldingen.size(), 2); // the question, then the outcome
    EXPECT_EQ(meldingen.last(),
              u"De sleutel kon niet worden opgeslagen: De verbinding viel weg voordat de server antwoordde; mogelijk "
              u"is het toch verwerkt. Werkt online boeken niet meer, maak dan een nieuwe sleutel."_s);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"leeg"_s);
    // The description is not replaced while it is unknown which key the server holds, so the label
    // still shows the old one.
    EXPECT_EQ(scherm->WebSleutelLabel()->text(), u"eindigt op 1234, gemaakt 2-3-2026"_s);
    const QJsonValue eerste = Opgeslagen(u"WebsiteSleutelHash"_s);
    EXPECT_NE(eerste, QJsonValue(u"oud"_s)); // the server did apply it

    meldingen.clear();
    Tik(vlak, u"Nieuwe websitesleutel..."_s);
    const QString sleutel = SleutelUit(meldingen.last());
    ASSERT_FALSE(sleutel.isEmpty()) << meldingen.last().toStdString();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), sleutel);
    // The second press starts from a hash that belongs to a key nobody received. It must overwrite
    // that hash, so that the key handed out now is the one the server accepts.
    EXPECT_EQ(Opgeslagen(u"WebsiteSleutelHash"_s), QJsonValue(Sha256(sleutel)));
    size_t hashes = 0;
    for (const QJsonObject& o : server.Entiteiten(u"Instelling"_s))
        hashes += o.value(u"Sleutel"_s).toString() == u"WebsiteSleutelHash";
    EXPECT_EQ(hashes, 1u);
}
