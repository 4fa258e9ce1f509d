// The risk inventory without widgets: the built-in content, the answers
// store with its JSON form, the condition language and the evaluation.

#include "uRiabDefinitie.h"

#include <gtest/gtest.h>
#include <set>

namespace {

// Checks the risk inventory from its built-in questions up to the warnings it draws from a set of
// answers. D() gives the one shared definition, which the tests only read; the answers stand apart
// in a store that each test fills itself, mostly through Met. An answer's key is the question's
// code, with .l or .r for a foot, .ng for "not done" and .reden for its reason. Conditions on
// tabs, questions and rules are read against that store, and Evalueer turns the rules that hold
// into warnings. The content tests come first, since the later ones name its codes and options
// literally.
const TRiabDefinitie& D()
{
    return RiabDefinitie();
}

// An unknown code is recorded as a failure, after which an empty question is returned, so the test
// runs on instead of following a null pointer.
const TRiabVraag& Vraag(const char16_t* code)
{
    const TRiabVraag* v = D().ZoekVraag(code);
    EXPECT_NE(v, nullptr) << QString::fromUtf16(code).toStdString();
    // Static, because the function returns a reference; a plain local would be gone by the time
    // the caller reads it.
    static const TRiabVraag leeg;
    return v ? *v : leeg;
}

// Goes through Zet, so the store's own rules apply here too: keys are lower-cased, values trimmed,
// and a pair with an empty value leaves no key behind.
TRiabAntwoorden Met(std::initializer_list<std::pair<const char16_t*, const char16_t*>> paren)
{
    TRiabAntwoorden a;
    for (const auto& [k, w] : paren)
        a.Zet(k, w);
    return a;
}

// Gathers tab by tab and question by question, so an expected list must follow the order of the
// content. The parameter is a plain function pointer; a lambda passed here cannot capture
// anything.
QStringList Codes(bool (*past)(const TRiabVraag&))
{
    QStringList uit;
    for (const auto& t : D().Tabbladen())
        for (const auto& v : t->Vragen)
            if (past(*v))
                uit.append(v->Code);
    return uit;
}

// Keeps the order given; lists are compared item by item, so the same codes in another order fail.
QStringList L(std::initializer_list<const char16_t*> teksten)
{
    QStringList uit;
    for (const char16_t* t : teksten)
        uit.append(QString::fromUtf16(t));
    return uit;
}

// The full help text that MaakVervallen puts on an obsolete question. It is compared both with the
// built-in obsolete questions and with one made in the test.
const QString OudUitleg = QStringLiteral(
    "Vraag uit een eerdere versie van de vragenlijst. Neem het antwoord zo nodig over in de nieuwe vragen en "
    "maak dit veld daarna leeg; dan verdwijnt het.");

// ---- the built-in content

TEST(RiabInhoud, TabsInOrderWithTheirQuestionCounts)
{
    struct Tab {
        const char16_t* code;
        const char16_t* titel;
        const char16_t* toonAls;
        int vragen;
        int perVoet;
    };
    // An empty toonAls means that the tab has no condition and shows even on an empty form. The
    // last two columns are the number of questions and how many of those are answered per foot.
    const Tab tabs[] = {
        {u"intake", u"Intake", u"", 7, 0},
        {u"anamnese", u"Algemene anamnese", u"", 15, 0},
        {u"diabetes", u"Aanvullende anamnese diabetes", u"aandoeningen=Diabetes mellitus", 7, 0},
        {u"oncologie", u"Aanvullende anamnese oncologie", u"aandoeningen=Oncologische aandoening", 4, 0},
        {u"onderzoek", u"Onderzoek", u"", 33, 16},
        {u"screening", u"Screening", u"", 23, 13},
        {u"schimmel", u"Schimmelinfectie",
         u"huidafwijkingen=Voetschimmel (tinea pedis) || nagelafwijkingen=Kalknagel (onychomycose)", 4, 0},
        {u"risico", u"Risico-inventarisatie", u"", 18, 0},
        {u"behandelplan", u"Behandelplan", u"", 6, 0},
        {u"evaluatie", u"Evaluatie", u"", 5, 0},
    };
    // An assertion that stops the test, because the loop below indexes ten tabs without a further
    // check.
    ASSERT_EQ(D().Tabbladen().size(), 10u);
    int totaal = 0;
    for (size_t i = 0; i < 10; ++i) {
        const TRiabTabblad& t = *D().Tabbladen()[i];
        EXPECT_EQ(t.Code, QString::fromUtf16(tabs[i].code));
        EXPECT_EQ(t.Titel, QString::fromUtf16(tabs[i].titel));
        EXPECT_EQ(t.ToonAls, QString::fromUtf16(tabs[i].toonAls));
        EXPECT_EQ(int(t.Vragen.size()), tabs[i].vragen) << t.Code.toStdString();
        // The flag for the inventory tab must be on "risico" and off on the other nine.
        EXPECT_EQ(t.Inventarisatie, t.Code == u"risico");
        // PerVoet is a bool, so adding it up counts the questions that have an answer for each
        // foot.
        int perVoet = 0;
        for (const auto& v : t.Vragen)
            perVoet += v->PerVoet;
        EXPECT_EQ(perVoet, tabs[i].perVoet) << t.Code.toStdString();
        totaal += int(t.Vragen.size());
    }
    // 7 + 15 + 7 + 4 + 33 + 23 + 4 + 18 + 6 + 5 = 122. A question added to the content changes
    // this total, the one in the next test and its tab's row.
    EXPECT_EQ(totaal, 122);
    EXPECT_EQ(D().Tabbladen()[0]->Intro,
              u"Waarom komt de cliënt, en zijn er redenen waardoor er een risico is tijdens een pedicurebehandeling?");
    EXPECT_EQ(D().Tabbladen()[1]->Intro, QString());
    EXPECT_EQ(D().Tabbladen()[8]->Intro, u"Stel samen met de cliënt het plan op (shared decision-making).");
}

TEST(RiabInhoud, CodesAreUniqueAndLowerCase)
{
    // The code alone is the key of an answer, without its tab. Two questions with the same code
    // would therefore share one answer, even on different tabs.
    std::set<QString> gezien;
    for (const auto& t : D().Tabbladen())
        for (const auto& v : t->Vragen) {
            // The store lower-cases its keys, so a lower-case code is equal to the key its answer
            // is kept under.
            EXPECT_EQ(v->Code, v->Code.toLower());
            // insert() gives false as its second value when the code was already in the set.
            EXPECT_TRUE(gezien.insert(v->Code).second) << v->Code.toStdString();
        }
    EXPECT_EQ(gezien.size(), 122u);
    const TRiabTabblad* tab = nullptr;
    // The addresses are compared: the search must give the very question of the definition,
    // whatever the case of the code, and report its tab through the second argument.
    EXPECT_EQ(D().ZoekVraag(u"MONOFILAMENT", &tab), &Vraag(u"monofilament"));
    EXPECT_EQ(tab, D().Tabbladen()[5].get());
    EXPECT_EQ(D().ZoekVraag(u"bestaat_niet", &tab), nullptr);
    // The tab still pointed at "screening" from the search before; a failed search must set it
    // back to null.
    EXPECT_EQ(tab, nullptr);
    EXPECT_EQ(D().ZoekTab(u"Schimmel"), D().Tabbladen()[6].get());
    EXPECT_EQ(D().ZoekTab(u"voetenkaart"), nullptr);
}

TEST(RiabInhoud, FlagsSetByTheContent)
{
    // These are the questions that Ontbrekend reports while they are empty.
    EXPECT_EQ(Codes([](const TRiabVraag& v) { return v.Verplicht; }),
              L({u"hulpvraag", u"aandoeningen", u"conclusie_risico", u"doelen", u"toestemming"}));
    // The questions whose answers SchoonVoorKopie removes, so that consent and evaluation are
    // given anew for the copy.
    EXPECT_EQ(Codes([](const TRiabVraag& v) { return v.NietKopieren; }),
              L({u"toestemming", u"doelen_bereikt", u"resultaten", u"nieuwe_bevindingen", u"doelen_aangepast",
                 u"doelen_aanpassing"}));
    // Only these questions carry the "not done" flag. The obsolete "blauwdruk" keeps it beside the
    // two questions that follow it.
    EXPECT_EQ(Codes([](const TRiabVraag& v) { return v.NietGedaan; }),
              L({u"prayers_sign", u"pulsatie_dp", u"pulsatie_tp", u"monofilament", u"stemvork", u"blauwdruk",
                 u"bd_stat_druk", u"bd_dyn_druk"}));
    EXPECT_EQ(Codes([](const TRiabVraag& v) { return !v.SnelTeksten.isEmpty(); }),
              L({u"doelen", u"advies_thuis"}));
    // Count, first and last item together catch a text that is lost or added at either end,
    // without repeating the whole list.
    EXPECT_EQ(Vraag(u"doelen").SnelTeksten.size(), 18);
    EXPECT_EQ(Vraag(u"doelen").SnelTeksten.first(), u"Verzorgde nagels");
    EXPECT_EQ(Vraag(u"doelen").SnelTeksten.last(), u"kleiner of gelijk houden");
    EXPECT_EQ(Vraag(u"advies_thuis").SnelTeksten.size(), 9);
    EXPECT_EQ(Vraag(u"advies_thuis").SnelTeksten[1], u"Voeten dagelijks insmeren (niet tussen de tenen)");
    EXPECT_TRUE(Vraag(u"bd_stat_stand").PerVoet);
    EXPECT_TRUE(Vraag(u"bd_stat_weefsel").PerVoet);
    // Within the same group of questions some are answered per foot and others once for both feet,
    // so the flag cannot be derived from the start of the code.
    EXPECT_FALSE(Vraag(u"bd_stat_ontbrekend").PerVoet);
    EXPECT_FALSE(Vraag(u"bd_stat_overig").PerVoet);
}

TEST(RiabInhoud, ObsoleteQuestionsCarryTheOldMark)
{
    const QStringList oud = L({u"beweeglijkheid", u"schoen_pasvorm", u"schoen_slijtage", u"schoen_binnen",
                               u"sokken", u"monofilament_punten", u"blauwdruk", u"classificatie_bron",
                               u"advies_reden"});
    // Compared both ways: the nine listed are obsolete, and no other question is.
    EXPECT_EQ(Codes([](const TRiabVraag& v) { return v.Vervallen; }), oud);
    for (const QString& c : oud) {
        const TRiabVraag* v = D().ZoekVraag(c);
        ASSERT_NE(v, nullptr);
        EXPECT_TRUE(v->Tekst.endsWith(u" (oud)")) << c.toStdString();
        EXPECT_EQ(v->Uitleg, OudUitleg) << c.toStdString();
    }
    EXPECT_EQ(Vraag(u"blauwdruk").Tekst, u"Blauwdruk (statisch / dynamisch) (oud)");
    EXPECT_TRUE(Vraag(u"blauwdruk").NietGedaan);
    EXPECT_EQ(Vraag(u"monofilament_punten").ToonAls, u"monofilament=Verminderd || monofilament=Afwezig");

    TRiabVraag v;
    v.Tekst = QStringLiteral("Vraag");
    v.Uitleg = QStringLiteral("hulp");
    // The mark is added to the question's text, but the help is replaced: nothing of "hulp"
    // remains.
    MaakVervallen(v);
    EXPECT_TRUE(v.Vervallen);
    EXPECT_EQ(v.Tekst, u"Vraag (oud)");
    EXPECT_EQ(v.Uitleg, OudUitleg);
}

TEST(RiabInhoud, ExactTextsOfSomeQuestions)
{
    const QStringList schaal = L({u"+ goed", u"± matig", u"- slecht"});
    // Five measuring points from the superficial and the deep test share one scale. The options
    // are compared literally because rules and conditions name them, such as "- slecht" with its
    // sign.
    for (const char16_t* c : {u"gevoel_hallux", u"gevoel_mtp1", u"gevoel_mtp5", u"diep_hallux", u"diep_malleolus"}) {
        EXPECT_EQ(Vraag(c).Opties, schaal);
        EXPECT_TRUE(Vraag(c).PerVoet);
        EXPECT_EQ(Vraag(c).VraagType, rvKeuze);
        EXPECT_FALSE(Vraag(c).ToonAls.isEmpty());
    }
    // Shown as long as the tuning fork test is not marked "not done", so also on an empty form.
    EXPECT_EQ(Vraag(u"diep_malleolus").ToonAls, u"stemvork.ng!=1");
    EXPECT_EQ(Vraag(u"hulpvraag").Uitleg,
              u"In de woorden van de cliënt, bijvoorbeeld: \"ik heb een likdoorn\" of \"mijn nagel groeit in\".");
    EXPECT_EQ(Vraag(u"hulpvraag").VraagType, rvMemo);
    EXPECT_EQ(Vraag(u"prayers_sign").Tekst, u"Prayer's sign (handpalmen tegen elkaar)");
    EXPECT_EQ(Vraag(u"schimmel_advies").Opties,
              L({u"Hygiëne en goed drogen tussen de tenen", u"Sokken wassen op 60 °C",
                 u"Schoenen afwisselen en ontsmetten", u"Antischimmelmiddel (apotheek)",
                 u"Doorverwijzen naar de huisarts"}));
    EXPECT_EQ(Vraag(u"schimmel_advies").VraagType, rvMeerkeuze);
    EXPECT_EQ(Vraag(u"schoenen").Uitleg,
              u"OVAC = orthopedische voorziening aan confectieschoen; OSA/OSB = (semi-)orthopedische maatschoen.");
    EXPECT_EQ(Vraag(u"gevoel_hallux").Uitleg,
              u"Test op eeltvrije huid: de plantaire zijde van de hallux, metatarsale 1 en metatarsale 5 "
              u"(richtlijn Diabetische voet). + = goed, ± = matig, - = slecht / niet gevoeld.");
    // The misfits are named one by one. "schoen_voet!=Goed" would not do the same: it also holds
    // while nothing is filled in, and it fails as soon as one foot is "Goed", even if the other
    // shoe is too small.
    EXPECT_EQ(Vraag(u"schoen_voet_toelichting").ToonAls,
              u"schoen_voet=Anders || schoen_voet=Te klein / te kort || schoen_voet=Te groot || "
              u"schoen_voet=Te smal || schoen_voet=Te weinig teenruimte (hoogte)");
    EXPECT_EQ(Vraag(u"volgende_screening").VraagType, rvDatum);
    EXPECT_EQ(Vraag(u"dm_voetcontrole").Tekst, u"Datum laatste jaarlijkse voetcontrole");
    EXPECT_EQ(Vraag(u"aandoeningen").Opties.size(), 11);
    EXPECT_EQ(Vraag(u"aandoeningen").Opties[3], u"Hart- en/of vaatziekte (o.a. perifeer vaatlijden)");
    EXPECT_EQ(Vraag(u"onc_behandeling").Opties.last(), u"Afgerond (langer geleden)");
    EXPECT_EQ(Vraag(u"toestemming").Tekst, u"Heeft de cliënt ingestemd met het behandelplan (informed consent)?");
    EXPECT_EQ(Vraag(u"doelen").Uitleg,
              u"SMART: specifiek, meetbaar, acceptabel, realistisch en tijdgebonden. Eén doel per regel, met "
              u"wanneer het bereikt moet zijn.");
}

TEST(RiabInhoud, RulesInOrderWithTheirFlags)
{
    struct R {
        const char16_t* tab;
        const char16_t* vraag;
        TRiabErnst ernst;
        bool risico;
        bool verwijs;
    };
    // The order matters, since warnings come out in the order of the rules. A question may stand
    // in several rows, each a rule of its own. Red does not by itself mean a risk foot:
    // "schoen_binnen", "schoen_binnenzijde" and "toestemming" have a red rule without that flag.
    // The five rows that ask for a referral do all carry it.
    const R regels[] = {
        {u"intake", u"aandoeningen", reRood, true, false},
        {u"intake", u"aandoeningen", reRood, true, false},
        {u"intake", u"aandoeningen", reLetOp, false, false},
        {u"anamnese", u"ulcus_voorgeschiedenis", reRood, true, false},
        {u"anamnese", u"amputatie", reRood, true, false},
        {u"anamnese", u"roken", reLetOp, false, false},
        {u"anamnese", u"implantaat", reLetOp, false, false},
        {u"anamnese", u"supplementen", reInfo, false, false},
        {u"diabetes", u"dm_behandeling", reInfo, false, false},
        {u"diabetes", u"dm_ogen", reLetOp, false, false},
        {u"oncologie", u"onc_behandeling", reRood, true, true},
        {u"oncologie", u"onc_bijwerkingen", reLetOp, false, false},
        {u"onderzoek", u"huidafwijkingen", reRood, true, true},
        {u"onderzoek", u"huidafwijkingen", reRood, true, true},
        {u"onderzoek", u"huidafwijkingen", reLetOp, false, false},
        {u"onderzoek", u"nagelafwijkingen", reLetOp, false, false},
        {u"onderzoek", u"temperatuur", reLetOp, false, false},
        {u"onderzoek", u"kleur", reRood, true, false},
        {u"onderzoek", u"stand", reRood, true, false},
        {u"onderzoek", u"oedeem", reLetOp, false, false},
        {u"onderzoek", u"schoen_pasvorm", reLetOp, false, false},
        {u"onderzoek", u"schoen_binnen", reRood, false, false},
        {u"onderzoek", u"schoen_voet", reLetOp, false, false},
        {u"onderzoek", u"schoen_binnenzijde", reRood, false, false},
        {u"onderzoek", u"schoen_binnenzijde", reLetOp, false, false},
        {u"onderzoek", u"sok_elastiek", reLetOp, false, false},
        {u"onderzoek", u"sok_naden", reInfo, false, false},
        {u"onderzoek", u"beweeg_hallux", reInfo, false, false},
        {u"screening", u"pulsatie_dp", reRood, true, true},
        {u"screening", u"pulsatie_tp", reRood, true, true},
        {u"screening", u"monofilament", reRood, true, false},
        {u"screening", u"stemvork", reRood, true, false},
        {u"screening", u"gevoel_hallux", reRood, true, false},
        {u"screening", u"monofilament", reLetOp, false, false},
        {u"screening", u"gevoel_hallux", reInfo, false, false},
        {u"screening", u"diep_hallux", reRood, true, false},
        {u"screening", u"bd_stat_druk", reLetOp, false, false},
        {u"screening", u"zicht", reLetOp, false, false},
        {u"schimmel", u"schimmel_plaats", reLetOp, false, false},
        {u"behandelplan", u"toestemming", reRood, false, false},
    };
    // Stops the test when a rule is missing or extra, because the loop reads both lists by the
    // same index.
    ASSERT_EQ(D().Regels().size(), 40u);
    for (size_t i = 0; i < 40; ++i) {
        const TRiabRegel& r = *D().Regels()[i];
        // Numbers the rules from 1 in a failure report, while Regels() counts from 0: rule 34 is
        // Regels()[33].
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(r.TabCode, QString::fromUtf16(regels[i].tab));
        EXPECT_EQ(r.VraagCode, QString::fromUtf16(regels[i].vraag));
        EXPECT_EQ(r.Ernst, regels[i].ernst);
        EXPECT_EQ(r.Risicovoet, regels[i].risico);
        EXPECT_EQ(r.Doorverwijzen, regels[i].verwijs);
        // the rule's question stands on the rule's tab
        const TRiabTabblad* tab = nullptr;
        ASSERT_NE(D().ZoekVraag(r.VraagCode, &tab), nullptr);
        // A rule is skipped while its tab is hidden. If it named another tab than the one its
        // question is on, it could fire for a question nobody sees, or stay silent for a visible
        // one.
        EXPECT_EQ(tab, D().ZoekTab(r.TabCode));
    }
    EXPECT_EQ(D().Regels()[33]->Tekst,
              u"Het oordeel is \"goed\", maar een meetpunt is slecht gevoeld. Controleer het oordeel per voet.");
    // The language has no brackets and && binds before ||, so the part about the monofilament is
    // repeated in each of the three alternatives.
    EXPECT_EQ(D().Regels()[33]->Conditie,
              u"monofilament=Goed (alle punten gevoeld) && gevoel_hallux=- slecht || monofilament=Goed (alle "
              u"punten gevoeld) && gevoel_mtp1=- slecht || monofilament=Goed (alle punten gevoeld) && "
              u"gevoel_mtp5=- slecht");
    EXPECT_EQ(D().Regels()[0]->Tekst, u"Er is sprake van een risicovoet: de cliënt hoort behandeld te worden door "
                                      u"een medisch pedicure. Verwijs zo nodig door.");
    // The # asks whether the two feet have different answers; no option is named.
    EXPECT_EQ(D().Regels()[16]->Conditie, u"temperatuur#");
    // The obsolete question and the one that took its place give the same advice. Evalueer does
    // not merge them when both are answered.
    EXPECT_EQ(D().Regels()[20]->Tekst, D().Regels()[22]->Tekst);
    EXPECT_EQ(D().Regels()[21]->Tekst,
              u"Vreemd voorwerp in de schoen: aanwijzing voor verminderd gevoel. Sensibiliteit testen.");
}

// Every value that a condition compares with "=" or "!=" must be an option of
// the question it names, or the condition can never match a stored answer.
TEST(RiabInhoud, ComparedValuesAreOptionsOfTheirQuestion)
{
    // Gathers the conditions from all three places that hold one: tabs, questions and rules.
    QStringList condities;
    for (const auto& t : D().Tabbladen()) {
        condities.append(t->ToonAls);
        for (const auto& v : t->Vragen)
            condities.append(v->ToonAls);
    }
    for (const auto& r : D().Regels())
        condities.append(r->Conditie);
    int vergeleken = 0;
    // Splits at the separators with their blanks, as Voldoet does: first into alternatives, then
    // into terms. A || without blanks around it is part of a value.
    for (const QString& c : condities)
        for (const QString& alt : c.split(QStringLiteral(" || ")))
            for (const QString& term : alt.split(QStringLiteral(" && "))) {
                // A term ending in # or ? and an empty term compare with no value, so there is no
                // option to look up.
                if (term.endsWith(u'#') || term.endsWith(u'?') || term.isEmpty())
                    continue;
                const qsizetype ne = term.indexOf(u"!=");
                // What has no = by now is a ~ term, which looks for a piece of text and need not
                // match a whole option.
                const qsizetype is = term.indexOf(u'=');
                if (is < 0)
                    continue;
                // "!=" contains a "=" as well, so it is looked for first. In "x!=y" the cut is at
                // the "!" and two characters are skipped; in "x=y" it is one.
                const qsizetype p = ne >= 0 ? ne : is;
                const QString code = term.left(p).trimmed();
                const QString waarde = term.mid(p + (ne >= 0 ? 2 : 1)).trimmed();
                // The "not done" mark is no question but an extra key beside it, and 1 is the
                // value that sets it.
                if (code.endsWith(u".ng")) {
                    EXPECT_EQ(waarde, u"1");
                    continue;
                }
                const TRiabVraag* v = D().ZoekVraag(code);
                ASSERT_NE(v, nullptr) << term.toStdString();
                // Stricter than Voldoet, which ignores the case of A to Z: here the value must be
                // spelled exactly like the option.
                EXPECT_TRUE(v->Opties.contains(waarde)) << term.toStdString();
                ++vergeleken;
            }
    // Keeps the test from passing on nothing: if the splitting above stopped finding terms, no
    // comparison would be made and none could fail.
    EXPECT_GT(vergeleken, 60);
}

// ---- the answers store

TEST(RiabAntwoorden, KeysLowerCasedInAsciiAndValuesTrimmed)
{
    TRiabAntwoorden a;
    // Key and value are treated differently: the key only has its capitals A to Z lowered, the
    // value only loses the blanks around it.
    a.Zet(u"ROKEN", u"  Ja \t");
    EXPECT_EQ(a.Waarde(u"roken"), u"Ja");
    EXPECT_EQ(a.Waarde(u"Roken"), u"Ja");
    a.Zet(u"Ëxtra", u"x");          // only A-Z change
    EXPECT_EQ(a.Sleutels().contains(u"Ëxtra"), true);
    a.Zet(u" spatie ", u"y");       // keys are not trimmed
    EXPECT_EQ(a.Waarde(u"spatie"), QString());
    EXPECT_EQ(a.Waarde(u" spatie "), u"y");
    // Setting a blank value is the way to remove an answer; the key goes as well, so it does not
    // turn up in Sleutels or in the JSON.
    a.Zet(u"roken", u"\x01 \n");   // blank (every code up to 32) removes
    EXPECT_EQ(a.Waarde(u"roken"), QString());
    EXPECT_FALSE(a.Sleutels().contains(u"roken"));
    a.Zet(u"nbsp", u"\u00A0x\u00A0"); // a no-break space is no blank here
    EXPECT_EQ(a.Waarde(u"nbsp"), u"\u00A0x\u00A0");

    TRiabAntwoorden b;
    b.Zet(u"oud", u"1");
    // Assign replaces the whole content and does not merge, which is why b's own key is gone
    // afterwards.
    b.Assign(a);
    EXPECT_EQ(b.Waarde(u"oud"), QString());
    EXPECT_EQ(b.Waarde(u" spatie "), u"y");
    b.Clear();
    EXPECT_TRUE(b.Sleutels().isEmpty());
}

TEST(RiabAntwoorden, ReadsJsonThenWritesItSorted)
{
    struct Geval {
        const char* in;
        const char16_t* uit;
    };
    const Geval gevallen[] = {
        {R"({"Roken":"  Ja  "})", uR"({"roken":"Ja"})"},
        {R"({"a":null,"n":5,"m":-2.50,"e":1e3,"t":true,"f":false})",
         uR"({"e":"1e3","f":"false","m":"-2.50","n":"5","t":"true"})"},
        {R"({"x":"1","x":[1,2]})", u"{}"},                       // an array removes the key
        {R"({"X":"1","x":{"a":"b"},"y":"2"})", uR"({"y":"2"})"}, // so does an object, whatever the case
        {R"({"k":"oud","K":"nieuw"})", uR"({"k":"nieuw"})"},     // the later member wins
        {R"({"b":"1","a.r":"2","a":"3","a.l":"4"})", uR"({"a":"3","a.l":"4","a.r":"2","b":"1"})"},
        {R"({"v":"\u00B1 matig","s":"a\"b\\c\/d","c":"\t\n"})", uR"({"s":"a\"b\\c/d","v":"\u00B1 matig"})"},
        {R"({"g":"x", "h" : [ "]" , {"}":1} ], "i":"y"})", uR"({"g":"x","i":"y"})"},
        {R"({"leeg":"   "})", u"{}"},
        {R"(["a","b"])", u"{}"},
        {"", u"{}"},
        {"   ", u"{}"},
        {"geen json", u"{}"},
        {R"({"a":"1")", u"{}"},
        {R"({"a":"1"} extra)", u"{}"},
        {"{}", u"{}"},
        {R"({"a":"1",})", u"{}"},
        {R"({"emoji":"\uD83D\uDE00","e2":"😀"})", uR"({"e2":"\uD83D\uDE00","emoji":"\uD83D\uDE00"})"},
    };
    for (const Geval& g : gevallen) {
        TRiabAntwoorden a;
        // This key must be gone in each row: reading starts from an empty store, also when the
        // text is empty or no JSON.
        a.Zet(u"blijft", u"niet");
        a.LeesJson(QString::fromUtf8(g.in));
        EXPECT_EQ(a.AlsJson(), QString::fromUtf16(g.uit)) << g.in;
    }
}

TEST(RiabAntwoorden, WritesEscapesTheFormsRelyOn)
{
    TRiabAntwoorden a;
    a.Zet(u"gevoel_hallux.l", u"± matig");
    // A hexadecimal escape in C++ takes in every hex digit that follows it, so \x1f may not be
    // followed directly by a digit or one of a to f.
    a.Zet(u"memo", u"r1\r\nr2\tq\"\\/\x7f\x1f\b\fz");
    a.Zet(u"advies", u"Hygiëne 60 °C");
    EXPECT_EQ(a.AlsJson(), QStringLiteral(R"({"advies":"Hygi\u00EBne 60 \u00B0C","gevoel_hallux.l":"\u00B1 matig",)"
                                          R"("memo":"r1\r\nr2\tq\"\\/)") +
                               QChar(0x7f) + QStringLiteral(R"(\u001F\b\fz"})"));
    // and back
    TRiabAntwoorden b;
    // Reading back must give the same values, including the control characters inside the memo and
    // the foot suffix in the key.
    b.LeesJson(a.AlsJson());
    EXPECT_EQ(b.Waarde(u"gevoel_hallux.l"), u"± matig");
    EXPECT_EQ(b.Waarde(u"memo"), u"r1\r\nr2\tq\"\\/\x7f\x1f\b\fz");
    EXPECT_EQ(b.Waarde(u"advies"), u"Hygiëne 60 °C");
}

// ---- the condition language

TEST(RiabVoldoet, TermsAndSeparators)
{
    // Holds what the terms below need: single answers, answers per foot, a multiple choice split
    // by "|", and a test marked "not done" that still has an answer. The keys "x!" and "x" stand
    // side by side to catch a reader that cuts "x!=y" at its "=".
    const TRiabAntwoorden a = Met({
        {u"roken", u"Ja"},
        {u"verwijzing", u"Ja, door de huisarts"},
        {u"dm_behandeling", u"Tabletten en insuline"},
        {u"huidafwijkingen.l", u"Eelt (callus)|Blaar"},
        {u"huidafwijkingen.r", u"Geen"},
        {u"kleur.r", u"Blauw / paars"},
        {u"schoen_voet.l", u"Goed"},
        {u"schoen_voet.r", u"Te groot"},
        {u"schimmel_plaats", u"Voetzool"},
        {u"a", u"1"},
        {u"b", u"2"},
        {u"monofilament.ng", u"1"},
        {u"monofilament.l", u"Verminderd"},
        {u"naam", u"Één"},
        {u"x!", u"y"},
        {u"x", u"y"},
    });
    struct Geval {
        const char16_t* conditie;
        bool voldoet;
    };
    // A condition is split at " || ", then at " && ", so && goes before ||; terms are trimmed and
    // an empty one holds. A closing ? is seen before any =. The values of both feet and of the
    // bare code count together: = wants one that is equal, != wants none that is. So
    // "huidafwijkingen!=Geen" fails on the right foot alone, and "onbekend!=Ja" holds because
    // there are no values.
    const Geval gevallen[] = {
        {u"", true},
        {u"   ", true},
        {u"roken", false},                         // a bare code is no term
        {u"roken=Ja", true},
        {u"roken=ja", true},
        {u" ROKEN = JA ", true},
        {u"roken=Nee", false},
        {u"roken!=Nee", true},
        {u"roken!=Ja", false},
        {u"onbekend!=Ja", true},                    // no values at all
        {u"x!=y", false},                           // "!=" wins: key x, never key x!
        {u"roken?", true},
        {u"onbekend?", false},
        {u"roken=Ja?", false},                      // ends in "?": key "roken=ja"
        {u"verwijzing~Ja", true},
        {u"verwijzing~door de HUISARTS", true},
        {u"verwijzing~", false},
        {u"dm_behandeling~Insuline", true},
        {u"huidafwijkingen=Blaar", true},           // any option of either foot
        {u"huidafwijkingen=Geen", true},
        {u"huidafwijkingen!=Geen", false},
        {u"kleur=BLAUW / PAARS", true},
        {u"naam=één", false},                       // accented letters compare exactly
        {u"naam=Één", true},
        {u"schoen_voet!=Goed", false},
        {u"schoen_voet? && schoen_voet!=Goed", false},
        {u"a=1||b=2", false},                       // without spaces one term: value "1||b=2"
        {u"a=1 || b=2", true},
        {u"a=2||b=2 && b=2", false},
        {u"roken=Nee || roken=Ja", true},
        {u"roken=Ja && roken=Nee", false},
        {u"roken=Nee && roken=Ja || roken=Ja", true}, // && before ||
        {u"roken=Ja || roken=Nee && roken=Nee", true},
        {u"roken=Nee || roken=Ja && onbekend?", false},
        {u"roken=Ja &&  || ", true},                 // empty terms hold
        {u"monofilament?", false},                   // not done: no values
        {u"monofilament=Verminderd", false},
        {u"monofilament!=Verminderd", true},
        {u"monofilament.ng!=1", false},
        {u"monofilament.ng=1", true},
        {u"schimmel_plaats? && roken=Ja", true},
    };
    // Voldoet is called on the class and knows only the answers. A code that no question has is
    // therefore not an error but simply a code without values.
    for (const Geval& g : gevallen)
        EXPECT_EQ(TRiabDefinitie::Voldoet(g.conditie, a), g.voldoet) << QString::fromUtf16(g.conditie).toStdString();
}

TEST(RiabVoldoet, DifferenceBetweenTheFeet)
{
    struct Geval {
        const char16_t* l;
        const char16_t* r;
        const char16_t* ng;
        bool voldoet;
    };
    // Both feet need an answer before they can differ, so one empty foot never counts as a
    // difference. Case is ignored, and the "not done" mark takes the answers out of play.
    const Geval gevallen[] = {
        {u"Koud", u"Normaal", u"", true},
        {u"Koud", u"Koud", u"", false},
        {u"Koud", u"KOUD", u"", false},
        {u"Koud", u"", u"", false},
        {u"", u"Warm", u"", false},
        {u"Koud", u"Normaal", u"1", false},
    };
    for (const Geval& g : gevallen) {
        // An empty text in the table leaves its key out of the store, so those rows really test a
        // missing answer.
        const TRiabAntwoorden a = Met({{u"temperatuur.l", g.l}, {u"temperatuur.r", g.r}, {u"temperatuur.ng", g.ng}});
        EXPECT_EQ(TRiabDefinitie::Voldoet(u"temperatuur#", a), g.voldoet)
            << QString::fromUtf16(g.l).toStdString() << "/" << QString::fromUtf16(g.r).toStdString();
    }
    // a single answer holding both feet's text does not count
    EXPECT_FALSE(TRiabDefinitie::Voldoet(u"temperatuur#", Met({{u"temperatuur", u"Koud|Normaal"}})));
}

TEST(RiabVoldoet, MultipleChoiceAgainstNotEqual)
{
    // The stored text is split at "|" first. One piece equal to "Geen" is enough to make the !=
    // term fail, even with a real complaint beside it.
    EXPECT_FALSE(TRiabDefinitie::Voldoet(u"onc_bijwerkingen? && onc_bijwerkingen!=Geen",
                                         Met({{u"onc_bijwerkingen", u"Geen|Neuropathie"}})));
    EXPECT_TRUE(TRiabDefinitie::Voldoet(u"onc_bijwerkingen? && onc_bijwerkingen!=Geen",
                                        Met({{u"onc_bijwerkingen", u"Neuropathie"}})));
    // pieces are trimmed and empty pieces dropped
    EXPECT_TRUE(TRiabDefinitie::Voldoet(u"stand=Holvoet", Met({{u"stand.r", u"| Holvoet |"}})));
    // Only separators and blanks: no piece is left, so the question counts as unanswered although
    // its key exists.
    EXPECT_FALSE(TRiabDefinitie::Voldoet(u"stand?", Met({{u"stand.r", u"| |"}})));
}

// ---- visibility and display texts

TEST(RiabZichtbaar, TabsAndQuestions)
{
    const TRiabTabblad& diabetes = *D().ZoekTab(u"diabetes");
    const TRiabTabblad& screening = *D().ZoekTab(u"screening");
    const TRiabTabblad& onderzoek = *D().ZoekTab(u"onderzoek");
    const TRiabAntwoorden leeg;
    // The diabetes tab has a condition that an empty form does not meet; the screening tab has
    // none and shows at once.
    EXPECT_FALSE(TRiabDefinitie::TabZichtbaar(diabetes, leeg));
    EXPECT_TRUE(TRiabDefinitie::TabZichtbaar(screening, leeg));
    // The illness only has to be one of the chosen options; "Geen" beside it does not matter.
    const TRiabAntwoorden dm = Met({{u"aandoeningen", u"Geen|Diabetes mellitus"}});
    EXPECT_TRUE(TRiabDefinitie::TabZichtbaar(diabetes, dm));
    EXPECT_TRUE(TRiabDefinitie::VraagZichtbaar(diabetes, Vraag(u"dm_type"), dm));
    // A question on a hidden tab is hidden as well, which is why VraagZichtbaar is given the tab
    // along with the question.
    EXPECT_FALSE(TRiabDefinitie::VraagZichtbaar(diabetes, Vraag(u"dm_type"), leeg));

    // the measuring points hide while the monofilament test is marked not done
    const TRiabAntwoorden ng = Met({{u"monofilament.ng", u"1"}});
    for (const char16_t* c : {u"gevoel_hallux", u"gevoel_mtp1", u"gevoel_mtp5", u"gevoel_overig"}) {
        EXPECT_TRUE(TRiabDefinitie::VraagZichtbaar(screening, Vraag(c), leeg));
        EXPECT_FALSE(TRiabDefinitie::VraagZichtbaar(screening, Vraag(c), ng));
    }
    // This point belongs to the tuning fork test, so the mark on the monofilament test leaves it
    // visible.
    EXPECT_TRUE(TRiabDefinitie::VraagZichtbaar(screening, Vraag(u"diep_hallux"), ng));

    // an obsolete question shows only while it holds an old answer
    struct Oud {
        const char16_t* sleutel;
        const char16_t* waarde;
        bool zichtbaar;
    };
    // An answer under the bare code, under a foot or a "not done" mark of 1 keeps the obsolete
    // question in view, so that it can still be carried over. A mark of 0 or a reason on its own
    // is no answer.
    const Oud ouden[] = {
        {u"x", u"y", false},
        {u"blauwdruk", u"statisch normaal", true},
        {u"blauwdruk.l", u"a", true},
        {u"blauwdruk.r", u"a", true},
        {u"blauwdruk.ng", u"1", true},
        {u"blauwdruk.ng", u"0", false},
        {u"blauwdruk.reden", u"geen tijd", false},
    };
    for (const Oud& o : ouden)
        EXPECT_EQ(TRiabDefinitie::VraagZichtbaar(screening, Vraag(u"blauwdruk"), Met({{o.sleutel, o.waarde}})),
                  o.zichtbaar)
            << QString::fromUtf16(o.sleutel).toStdString();
    // an old answer does not override the question's own condition
    EXPECT_FALSE(TRiabDefinitie::VraagZichtbaar(screening, Vraag(u"monofilament_punten"),
                                                Met({{u"monofilament_punten", u"hiel"}})));
    // The condition "monofilament=Afwezig" is met by the right foot alone. Only together with the
    // old answer itself does that make the question visible.
    EXPECT_TRUE(TRiabDefinitie::VraagZichtbaar(
        screening, Vraag(u"monofilament_punten"),
        Met({{u"monofilament_punten", u"hiel"}, {u"monofilament.r", u"Afwezig"}})));
    EXPECT_FALSE(TRiabDefinitie::VraagZichtbaar(onderzoek, Vraag(u"beweeglijkheid"), leeg));
}

TEST(RiabZichtbaar, AnswerTexts)
{
    struct Geval {
        const char16_t* vraag;
        TRiabAntwoorden a;
        const char16_t* tekst;
    };
    // The "not done" mark goes before everything else, with its reason if there is one. Then come
    // the feet, of which an empty one is left out, and only without those the bare answer. The
    // pieces of a multiple choice are joined by a comma, the feet by a slash, and a date keeps its
    // stored form.
    const Geval gevallen[] = {
        {u"huidafwijkingen", Met({{u"huidafwijkingen.l", u"Eelt (callus)|Blaar"}, {u"huidafwijkingen.r", u"Geen"}}),
         u"L: Eelt (callus), Blaar / R: Geen"},
        {u"huidafwijkingen", Met({{u"huidafwijkingen.r", u"Geen"}}), u"R: Geen"},
        {u"huidafwijkingen", Met({{u"huidafwijkingen.l", u"Blaar"}}), u"L: Blaar"},
        // An older build's answer under the bare code: shown without a foot.
        {u"huidafwijkingen", Met({{u"huidafwijkingen", u"Blaar|Wrat (verruca)"}}), u"Blaar, Wrat (verruca)"},
        // Once a foot has its own answer, the bare one is not shown beside it.
        {u"huidafwijkingen", Met({{u"huidafwijkingen", u"Blaar"}, {u"huidafwijkingen.r", u"Geen"}}), u"R: Geen"},
        {u"pulsatie_dp", Met({{u"pulsatie_dp.ng", u"1"}, {u"pulsatie_dp.reden", u"Verband om de enkel"},
                              {u"pulsatie_dp.l", u"Palpabel"}}),
         u"Niet gedaan: Verband om de enkel"},
        {u"pulsatie_dp", Met({{u"pulsatie_dp.ng", u"1"}}), u"Niet gedaan"},
        {u"roken", Met({{u"roken.ng", u"1"}, {u"roken", u"Ja"}}), u"Niet gedaan"}, // whatever the flags
        {u"aandoeningen", Met({{u"aandoeningen", u"Diabetes mellitus|Anders"}}), u"Diabetes mellitus, Anders"},
        {u"volgende_screening", Met({{u"volgende_screening", u"2025-03-07"}}), u"2025-03-07"},
        {u"roken", TRiabAntwoorden(), u""},
    };
    for (const Geval& g : gevallen)
        EXPECT_EQ(TRiabDefinitie::AntwoordTekst(Vraag(g.vraag), g.a), QString::fromUtf16(g.tekst))
            << QString::fromUtf16(g.tekst).toStdString();
}

// ---- evaluation

QStringList Teksten(const TRiabUitkomst& u)
{
    // Keeps the order of the warnings and equal texts, so comparing the list also checks the rule
    // order and that nothing was merged.
    QStringList uit;
    for (const TRiabMelding& m : u.Meldingen)
        uit.append(m.Tekst);
    return uit;
}

// The text of the first rule, shared by the tests below in which diabetes is chosen.
const QString TekstRisicovoet = QStringLiteral(
    "Er is sprake van een risicovoet: de cliënt hoort behandeld te worden door een medisch pedicure. Verwijs zo "
    "nodig door.");
const QString TekstPulsatieDp = QStringLiteral(
    "Pulsatie a. dorsalis pedis niet palpabel: tekenen van perifeer arterieel vaatlijden. Doorverwijzen naar de "
    "huisarts.");

TEST(RiabEvalueer, EmptyFormGivesNothing)
{
    // A != term holds for an unanswered question, so a rule that rests on one alone would already
    // fire here. The proposal -1 means "none"; the empty explanation tells that it does not apply,
    // not that something is still missing.
    const TRiabUitkomst u = D().Evalueer(TRiabAntwoorden());
    EXPECT_TRUE(u.Meldingen.empty());
    EXPECT_FALSE(u.Risicovoet);
    EXPECT_FALSE(u.Doorverwijzen);
    EXPECT_EQ(u.SimsVoorstel, -1);
    EXPECT_EQ(u.SimsUitleg, QString());
}

TEST(RiabEvalueer, FromDiabetesToSimsTwo)
{
    // The same store grows step by step, and each new answer changes the outcome: from no proposal
    // to 0, 1 and 2. The steps build on each other and cannot be swapped.
    TRiabAntwoorden a;
    a.Zet(u"aandoeningen", u"Diabetes mellitus");
    TRiabUitkomst u = D().Evalueer(a);
    ASSERT_EQ(u.Meldingen.size(), 1u);
    const TRiabMelding& m = u.Meldingen[0];
    EXPECT_EQ(m.TabCode, u"intake");
    EXPECT_EQ(m.TabTitel, u"Intake");
    EXPECT_EQ(m.VraagTekst, u"Zijn er onderliggende aandoeningen of redenen waardoor er een risico is tijdens een "
                            u"pedicurebehandeling?");
    EXPECT_EQ(m.Antwoord, u"Diabetes mellitus");
    EXPECT_EQ(m.Tekst, TekstRisicovoet);
    EXPECT_EQ(m.Ernst, reRood);
    EXPECT_TRUE(u.Risicovoet);
    EXPECT_FALSE(u.Doorverwijzen);
    EXPECT_EQ(u.SimsVoorstel, -1);
    // Also -1, but now with a reason: with diabetes a proposal is wanted and the screening it
    // needs is still empty.
    EXPECT_EQ(u.SimsUitleg, u"screening (monofilament, pulsaties) nog niet ingevuld");

    // One test on one foot is enough to count as a filled-in screening. The good result gives
    // class 0 and no warning of its own.
    a.Zet(u"monofilament.l", u"Goed (alle punten gevoeld)");
    u = D().Evalueer(a);
    EXPECT_EQ(u.SimsVoorstel, 0);
    EXPECT_EQ(u.SimsUitleg, u"geen verlies van sensibiliteit, geen PAV");
    EXPECT_EQ(u.Meldingen.size(), 1u);

    // A pulse that cannot be felt is a sign of PAV and lifts the proposal to 1. The same answer
    // fires a rule with the referral flag, so Doorverwijzen turns true as well.
    a.Zet(u"pulsatie_dp.r", u"Niet palpabel");
    u = D().Evalueer(a);
    EXPECT_EQ(u.SimsVoorstel, 1);
    EXPECT_EQ(u.SimsUitleg, u"verlies van sensibiliteit of tekenen van PAV");
    EXPECT_EQ(Teksten(u), QStringList({TekstRisicovoet, TekstPulsatieDp}));
    EXPECT_EQ(u.Meldingen[1].TabTitel, u"Screening");
    // For a question per foot the warning names the foot in its answer.
    EXPECT_EQ(u.Meldingen[1].Antwoord, u"R: Niet palpabel");
    EXPECT_TRUE(u.Doorverwijzen);

    // The pressure sign is on the left foot and the missing pulse on the right; the proposal takes
    // them together without matching the feet.
    a.Zet(u"huidafwijkingen.l", u"Eelt (callus)|Blaar");
    u = D().Evalueer(a);
    EXPECT_EQ(u.SimsVoorstel, 2);
    EXPECT_EQ(u.SimsUitleg, u"verlies van sensibiliteit of PAV, met tekenen van verhoogde druk");
}

TEST(RiabEvalueer, SimsRowsInTheirOrder)
{
    struct Geval {
        std::initializer_list<std::pair<const char16_t*, const char16_t*>> extra;
        int sims;
        const char16_t* uitleg;
    };
    // The rows run from the heaviest class down, and the first that applies decides. A wound with
    // an amputation is 4, not 3; an amputation with a Charcot foot is 3 for the amputation. Loss
    // of feeling with PAV gives 2, as does either of them with a pressure sign; one alone gives 1.
    // A pressure sign without any screening gives no proposal, while a single good measuring point
    // is enough for 0.
    const Geval gevallen[] = {
        {{{u"huidafwijkingen.r", u"Wond (ulcus)"}, {u"amputatie", u"Ja"}}, 4, u"actieve wond"},
        {{{u"amputatie", u"Ja"}, {u"stand.l", u"Charcot-voet"}}, 3, u"wond of amputatie in de voorgeschiedenis"},
        {{{u"ulcus_voorgeschiedenis", u"Ja"}}, 3, u"wond of amputatie in de voorgeschiedenis"},
        {{{u"stand.l", u"Charcot-voet"}}, 3,
         u"Charcot-voet (inactief; bij een warme, gezwollen voet: acuut doorverwijzen)"},
        {{{u"aandoeningen", u"Diabetes mellitus|Nierfalen / dialyse"}}, 3, u"eindstadium nierfalen / dialyse"},
        {{{u"stemvork.l", u"Afwezig"}, {u"pulsatie_tp.r", u"Niet palpabel"}}, 2,
         u"verlies van sensibiliteit én tekenen van PAV"},
        {{{u"diep_malleolus.r", u"- slecht"}, {u"bd_dyn_druk.l", u"hiel"}}, 2,
         u"verlies van sensibiliteit of PAV, met tekenen van verhoogde druk"},
        {{{u"gevoel_mtp5.l", u"- slecht"}}, 1, u"verlies van sensibiliteit of tekenen van PAV"},
        {{{u"stand.r", u"Hamertenen"}}, -1, u"screening (monofilament, pulsaties) nog niet ingevuld"},
        {{{u"gevoel_mtp1.r", u"+ goed"}}, 0, u"geen verlies van sensibiliteit, geen PAV"},
        // a test marked not done counts as no answer
        {{{u"monofilament.l", u"Afwezig"}, {u"monofilament.ng", u"1"}}, -1,
         u"screening (monofilament, pulsaties) nog niet ingevuld"},
    };
    for (const Geval& g : gevallen) {
        TRiabAntwoorden a;
        // Set before the extra answers, because the proposal needs diabetes. The row with kidney
        // failure sets the same key again and therefore has to name diabetes itself.
        a.Zet(u"aandoeningen", u"Diabetes mellitus");
        for (const auto& [k, w] : g.extra)
            a.Zet(k, w);
        const TRiabUitkomst u = D().Evalueer(a);
        EXPECT_EQ(u.SimsVoorstel, g.sims) << QString::fromUtf16(g.uitleg).toStdString();
        EXPECT_EQ(u.SimsUitleg, QString::fromUtf16(g.uitleg));
        EXPECT_EQ(u.Risicovoet, true); // the diabetes rule alone makes a risk foot
    }
    // without diabetes no proposal, and Sims alone makes no risk foot
    const TRiabUitkomst zonder = D().Evalueer(Met({{u"gevoel_mtp5.l", u"- slecht"}, {u"stand.r", u"Hamertenen"}}));
    // The same kind of findings that gave a class above give none here, and the explanation stays
    // empty because no screening is waited for.
    EXPECT_EQ(zonder.SimsVoorstel, -1);
    EXPECT_EQ(zonder.SimsUitleg, QString());
}

TEST(RiabEvalueer, EveryFiringRuleGivesItsOwnWarning)
{
    // rules 33 and 34: the feet are not matched against each other
    TRiabUitkomst u = D().Evalueer(
        Met({{u"monofilament.l", u"Goed (alle punten gevoeld)"}, {u"gevoel_hallux.r", u"- slecht"}}));
    // The red rule looks only at the bad measuring point. The other one holds because "Goed" on
    // the left foot and "- slecht" on the right together meet its two terms.
    ASSERT_EQ(u.Meldingen.size(), 2u);
    EXPECT_EQ(u.Meldingen[0].Ernst, reRood);
    EXPECT_EQ(u.Meldingen[0].VraagTekst, u"Oppervlakkig gevoel: plantair hallux");
    EXPECT_EQ(u.Meldingen[0].Antwoord, u"R: - slecht");
    EXPECT_EQ(u.Meldingen[1].Ernst, reLetOp);
    EXPECT_EQ(u.Meldingen[1].VraagTekst, u"Oppervlakkig gevoel (monofilament 10 gram): oordeel per voet");
    EXPECT_TRUE(u.Risicovoet);
    EXPECT_FALSE(u.Doorverwijzen);

    // equal texts stay two warnings, in rule order, not by severity
    u = D().Evalueer(Met({{u"schoen_pasvorm", u"Te groot"}, {u"schoen_binnen", u"Vreemd voorwerp gevonden"},
                          {u"schoen_voet.l", u"Te smal"}, {u"schoen_binnenzijde.r", u"Vreemd voorwerp gevonden"},
                          {u"sok_naden", u"Wel aanwezig"}, {u"roken", u"Ja"}}));
    const QString schoen = QStringLiteral("De schoen past niet goed bij de voet: geef schoenadvies.");
    const QString voorwerp =
        QStringLiteral("Vreemd voorwerp in de schoen: aanwijzing voor verminderd gevoel. Sensibiliteit testen.");
    // Smoking was set last but comes first, since its rule is on an earlier tab. The obsolete shoe
    // questions and their successors then take turns, as their rules do.
    EXPECT_EQ(Teksten(u), QStringList({QStringLiteral("Roken vermindert de doorbloeding en vertraagt de wondgenezing."),
                                       schoen, voorwerp, schoen, voorwerp,
                                       QStringLiteral("Naden of stiksels in sokken kunnen drukplekken geven, zeker bij "
                                                      "verminderd gevoel.")}));
    // An obsolete question that still has an answer keeps firing its rule, and its warning shows
    // the text with the old mark.
    EXPECT_EQ(u.Meldingen[1].VraagTekst, u"Past de schoen bij de voet? (oud)");
    EXPECT_FALSE(u.Risicovoet); // red, but without the flag
}

TEST(RiabEvalueer, RulesBehindAHiddenTabAreSkipped)
{
    // The fungal place is filled in, but neither skin nor nail answers have opened its tab yet;
    // the eye answer stands on the diabetes tab, which is open.
    TRiabAntwoorden a = Met({{u"aandoeningen", u"Diabetes mellitus"}, {u"schimmel_plaats", u"Voetzool"},
                             {u"dm_ogen", u"Ja"}});
    const QString schimmel = QStringLiteral(
        "Schimmelinfectie bij diabetes: verhoogd risico op kloven en infectie. Tijdig behandelen.");
    const QString zicht = QStringLiteral(
        "Verminderd zicht: de cliënt kan de eigen voeten slecht controleren. Bespreek mantelzorg of hulp bij "
        "voetinspectie.");
    EXPECT_EQ(Teksten(D().Evalueer(a)), QStringList({TekstRisicovoet, zicht}));
    // This answer opens the fungal tab, and the place that was already stored starts to count
    // without being set again.
    a.Zet(u"huidafwijkingen.l", u"Voetschimmel (tinea pedis)");
    EXPECT_EQ(Teksten(D().Evalueer(a)), QStringList({TekstRisicovoet, zicht, schimmel}));
    // the diabetes tab hides once diabetes is gone: its rule goes with it
    a.Zet(u"aandoeningen", u"Geen");
    // The skin answer still keeps the fungal tab open, but its warning is about a fungal infection
    // with diabetes and goes too. The stored answers themselves remain.
    EXPECT_EQ(Teksten(D().Evalueer(a)), QStringList());
    // oncology: the rule fires only while its tab is shown
    TRiabAntwoorden o = Met({{u"onc_behandeling", u"Ja, chemotherapie"}});
    // The treatment answer would call for a referral, but it stands on a tab that is not shown.
    EXPECT_TRUE(D().Evalueer(o).Meldingen.empty());
    o.Zet(u"aandoeningen", u"Oncologische aandoening");
    const TRiabUitkomst u = D().Evalueer(o);
    // The illness fires its own rule on the intake tab first, then the treatment rule on the tab
    // it has just opened.
    ASSERT_EQ(u.Meldingen.size(), 2u);
    EXPECT_EQ(u.Meldingen[1].TabTitel, u"Aanvullende anamnese oncologie");
    EXPECT_TRUE(u.Doorverwijzen);
    // A risk foot with a referral, yet no proposal: Sims is worked out for diabetes only.
    EXPECT_EQ(u.SimsVoorstel, -1);
}

// ---- missing answers, copies, small routines

TEST(RiabOntbrekend, MandatoryQuestionsStillEmpty)
{
    // Each entry is the tab's title and the question's full text, in the order of the content. The
    // second check picks its expectation from this list by index.
    const QStringList alle = {
        QStringLiteral("Intake: Wat is de hulpvraag van de cliënt?"),
        QStringLiteral("Intake: Zijn er onderliggende aandoeningen of redenen waardoor er een risico is tijdens "
                       "een pedicurebehandeling?"),
        QStringLiteral("Risico-inventarisatie: Conclusie screening: is er een risico?"),
        QStringLiteral("Behandelplan: Wat zijn de doelen van de behandeling(en)?"),
        QStringLiteral("Behandelplan: Heeft de cliënt ingestemd met het behandelplan (informed consent)?"),
    };
    EXPECT_EQ(D().Ontbrekend(TRiabAntwoorden()), alle);
    // The mark counts for "hulpvraag" even though that question does not carry the "not done"
    // flag. For "conclusie_risico" it is enough that there is some text.
    const TRiabAntwoorden deels = Met({{u"hulpvraag.ng", u"1"},      // marked not done counts as answered
                                      {u"conclusie_risico", u"Risico, nee"},
                                      {u"doelen.l", u"alleen een voet"}, // not per foot: the key itself counts
                                      {u"toestemming", u"Ja, mondeling"}});
    EXPECT_EQ(D().Ontbrekend(deels), QStringList({alle[1], alle[3]}));
}

TEST(RiabKopie, CleansConsentAndEvaluation)
{
    TRiabAntwoorden a = Met({{u"toestemming", u"Ja, schriftelijk"}, {u"toestemming.ng", u"1"},
                             {u"toestemming.reden", u"r"}, {u"doelen_bereikt", u"Ja"},
                             {u"resultaten.l", u"goed"}, {u"doelen_aanpassing", u"x"},
                             {u"doelen", u"Eelt verwijderen"}, {u"roken", u"Nee"}});
    // Changes the store itself. For each question that may not be copied the keys with .ng, .reden
    // and a foot go along with the bare one; a mark left behind would make the consent count as
    // answered in the copy.
    D().SchoonVoorKopie(a);
    // Comparing the whole JSON also shows a key that was left behind, which asking for single
    // answers would miss.
    EXPECT_EQ(a.AlsJson(), uR"({"doelen":"Eelt verwijderen","roken":"Nee"})");
}

TEST(RiabKleineRoutines, SeverityNamesAndDates)
{
    EXPECT_EQ(RiabMeldingSoortTekst(reInfo), u"Info");
    EXPECT_EQ(RiabMeldingSoortTekst(reLetOp), u"Let op");
    EXPECT_EQ(RiabMeldingSoortTekst(reRood), u"Risico");

    EXPECT_EQ(RiabDatumTekst(QDate(2025, 3, 7)), u"2025-03-07");
    EXPECT_EQ(RiabDatumTekst(QDate(1900, 1, 1)), u"1900-01-01");
    EXPECT_EQ(RiabDatumTekst(QDate()), QString());
    // The zero date 1899-12-30 is treated like a null date and gives an empty text, while
    // 1900-01-01 is written as a normal date.
    EXPECT_EQ(RiabDatumTekst(QDate(1899, 12, 30)), QString());

    struct Geval {
        const char16_t* tekst;
        QDate datum; // null: rejected
    };
    // Blanks around the text are allowed, but inside it only four, two and two digits with dashes
    // will do, and the day must exist: 29 February passes in 2024 and not in 2023.
    const Geval gevallen[] = {
        {u"2025-03-07", QDate(2025, 3, 7)},
        {u"  2025-03-07 \t", QDate(2025, 3, 7)},
        {u"2024-02-29", QDate(2024, 2, 29)},
        {u"0001-01-01", QDate(1, 1, 1)},
        {u"2025-02-30", QDate()},
        {u"2023-02-29", QDate()},
        {u"2025-3-7", QDate()},
        {u"07-03-2025", QDate()},
        {u"2025/03/07", QDate()},
        {u"2025-13-01", QDate()},
        {u"2025-00-10", QDate()},
        {u"0000-01-01", QDate()},
        {u"2025-0a-07", QDate()},
        {u"2025-03-07x", QDate()},
        {u"", QDate()},
    };
    for (const Geval& g : gevallen) {
        // Starts at a valid date on purpose: after a rejected text it must have become a null
        // date, so a caller does not go on with the old value.
        QDate d(2000, 1, 1);
        EXPECT_EQ(RiabDatumLees(QString::fromUtf16(g.tekst), d), g.datum.isValid())
            << QString::fromUtf16(g.tekst).toStdString();
        EXPECT_EQ(d, g.datum) << QString::fromUtf16(g.tekst).toStdString();
    }
}

} // namespace
