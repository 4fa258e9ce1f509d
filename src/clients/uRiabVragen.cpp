// The content of the built-in risk inventory: ten tabs with their
// questions, each tab followed by its warning rules. Option texts are the
// stored answers and the codes are the keys the conditions test, so both
// must stay exactly as they are.

#include "uRiabDefinitie.h"

namespace {

// Copies the texts into strings that the question owns, in the order given. It serves SnelTeksten,
// which VoegVraagToe has no parameter for and which are therefore set after the question is added.
QStringList Lijst(std::initializer_list<QStringView> teksten)
{
    QStringList uit;
    for (QStringView t : teksten)
        uit.append(t.toString());
    return uit;
}

} // namespace

// The constructor calls this on empty lists; a second call would add the tabs, questions and rules
// again. t and v are working pointers to the latest tab and question, so a setting such as
// v->Verplicht must follow the question it belongs to, before v is given the next one. A new
// question also needs a code that is not in use yet, because ZoekVraag returns the first match.
void TRiabDefinitie::BouwDefinitie()
{
    TRiabTabblad* t = nullptr;
    TRiabVraag* v = nullptr;

    // The last argument is the condition for showing the tab. Left empty, Voldoet accepts it and
    // the tab shows for whatever answers there are.
    t = VoegTabToe(u"intake", u"Intake",
                   u"Waarom komt de cliënt, en zijn er redenen waardoor er een risico is tijdens een pedicurebehandeling?",
                   u"");
    v = VoegVraagToe(t, u"hulpvraag", u"Wat is de hulpvraag van de cliënt?", rvMemo,
                     {},
                     u"In de woorden van de cliënt, bijvoorbeeld: \"ik heb een likdoorn\" of \"mijn nagel groeit in\".");
    // Until there is an answer, Ontbrekend lists the question with its tab title in front:
    // "Intake: Wat is de hulpvraag van de cliënt?".
    v->Verplicht = true;
    // The answer that steers the form. Ticks are joined into one value, for example "Diabetes
    // mellitus|Anders", which Waarden takes apart again. The diabetes and oncologie tabs, several
    // rules and the Sims proposal in Evalueer compare with these option texts, so a changed text
    // must change in those places too.
    v = VoegVraagToe(t, u"aandoeningen", u"Zijn er onderliggende aandoeningen of redenen waardoor er een risico is tijdens een pedicurebehandeling?", rvMeerkeuze,
                     {u"Geen", u"Diabetes mellitus", u"Reumatische aandoening", u"Hart- en/of vaatziekte (o.a. perifeer vaatlijden)", u"Neuropathie / neurologische aandoening", u"Oncologische aandoening", u"Antistolling / bloedverdunners", u"Wondgenezingsproblematiek", u"Verminderde immuniteit", u"Nierfalen / dialyse", u"Anders"},
                     u"Er is sprake van een risicovoet als door een aandoening, een wondgenezingsprobleem, een stollingsstoornis of verstoorde immuniteit gevoelsstoornissen of complicaties aan huid, nagels of stand aanwezig zijn, of als er een verhoogd risico op is.");
    v->Verplicht = true;
    v = VoegVraagToe(t, u"aandoeningen_anders", u"Welke andere aandoening?", rvTekst,
                     {},
                     u"");
    // '=' compares with one ticked option at a time, so "Anders" among other ticks is enough to
    // show this field.
    v->ToonAls = QString::fromUtf16(u"aandoeningen=Anders");
    v = VoegVraagToe(t, u"leefomstandigheden", u"Leef- en werkomstandigheden", rvMemo,
                     {},
                     u"Bijvoorbeeld: woont alleen, staand beroep, sport, mantelzorg.");
    v = VoegVraagToe(t, u"zelfzorg", u"Kan de cliënt de voeten zelf verzorgen en controleren?", rvKeuze,
                     {u"Ja, zelfstandig", u"Met hulp van een ander", u"Nee"},
                     u"");
    v = VoegVraagToe(t, u"verwijzing", u"Is de cliënt verwezen?", rvKeuze,
                     {u"Nee", u"Ja, door de huisarts", u"Ja, door de podotherapeut", u"Ja, door de medisch specialist", u"Ja, door de diabetesverpleegkundige", u"Ja, anders"},
                     u"");
    v = VoegVraagToe(t, u"verwijzer", u"Naam van de verwijzer en reden van verwijzing", rvMemo,
                     {},
                     u"");
    // '~' searches for "ja" inside the answer. It is found in the five answers that begin with
    // "Ja," and not in "Nee", which saves writing out five equalities.
    v->ToonAls = QString::fromUtf16(u"verwijzing~Ja");
    // Eight conditions share one message: with diabetes and kidney failure both ticked, the rule
    // still adds a single entry. The two flags at the end are Risicovoet and Doorverwijzen, in
    // that order, so this marks a foot at risk without setting the referral flag.
    VoegRegelToe(u"intake", u"aandoeningen", u"aandoeningen=Diabetes mellitus || aandoeningen=Reumatische aandoening || aandoeningen=Hart- en/of vaatziekte (o.a. perifeer vaatlijden) || aandoeningen=Neuropathie / neurologische aandoening || aandoeningen=Antistolling / bloedverdunners || aandoeningen=Wondgenezingsproblematiek || aandoeningen=Verminderde immuniteit || aandoeningen=Nierfalen / dialyse", reRood,
                 u"Er is sprake van een risicovoet: de cliënt hoort behandeld te worden door een medisch pedicure. Verwijs zo nodig door.",
                 true, false);
    // Kept apart from the rule above because the advice differs. A client with diabetes and an
    // oncological condition gets both messages.
    VoegRegelToe(u"intake", u"aandoeningen", u"aandoeningen=Oncologische aandoening", reRood,
                 u"Een cliënt met een oncologische aandoening hoort behandeld te worden door een medisch pedicure; bij een actieve systemische behandeling (chemo-, hormoon-, immuun- of doelgerichte therapie) door een medisch pedicure oncologie.",
                 true, false);
    // This option is in the first rule as well. Ticking it therefore gives two messages: the red
    // one, which marks the foot at risk, and this caution, which sets no flag.
    VoegRegelToe(u"intake", u"aandoeningen", u"aandoeningen=Antistolling / bloedverdunners", reLetOp,
                 u"Antistolling: verhoogde kans op bloedingen. Voorzichtig werken met scherpe instrumenten.",
                 false, false);

    t = VoegTabToe(u"anamnese", u"Algemene anamnese",
                   u"",
                   u"");
    v = VoegVraagToe(t, u"voorgeschiedenis", u"Medische voorgeschiedenis", rvMemo,
                     {},
                     u"Operaties, ziekenhuisopnames en chronische aandoeningen.");
    v = VoegVraagToe(t, u"specialist", u"Is de cliënt onder behandeling van een medisch specialist?", rvKeuze,
                     {u"Nee", u"Ja"},
                     u"");
    v = VoegVraagToe(t, u"specialist_welke", u"Welke specialist en waarvoor?", rvTekst,
                     {},
                     u"");
    // The condition decides just whether the field is shown. If the answer goes back to "Nee",
    // VraagZichtbaar hides the field but does not remove the text stored for it.
    v->ToonAls = QString::fromUtf16(u"specialist=Ja");
    v = VoegVraagToe(t, u"huisarts_behandeling", u"Is de cliënt voor een aandoening onder behandeling van de huisarts?", rvKeuze,
                     {u"Nee", u"Ja"},
                     u"");
    v = VoegVraagToe(t, u"huisarts_waarvoor", u"Waarvoor?", rvTekst,
                     {},
                     u"");
    v->ToonAls = QString::fromUtf16(u"huisarts_behandeling=Ja");
    v = VoegVraagToe(t, u"medicatie", u"Welke medicatie gebruikt de cliënt?", rvMemo,
                     {},
                     u"Let op corticosteroïden (tablet, puf, zalf), middelen bij reuma en kanker, en bloedverdunners: die beïnvloeden wondgenezing en stolling.");
    v = VoegVraagToe(t, u"supplementen", u"Gebruikt de cliënt supplementen?", rvTekst,
                     {},
                     u"Sommige supplementen (bv. visolie, ginkgo, knoflook) werken bloedverdunnend.");
    v = VoegVraagToe(t, u"allergieen", u"Allergieën", rvTekst,
                     {},
                     u"Bijvoorbeeld latex, pleisters, jodium, nikkel.");
    v = VoegVraagToe(t, u"roken", u"Rookt de cliënt?", rvKeuze,
                     {u"Nee", u"Ja", u"Gestopt"},
                     u"");
    // Evalueer reads this code together with amputatie. With diabetes, "Ja" on either one gives
    // the proposal 3, unless a present wound has already made it 4.
    v = VoegVraagToe(t, u"ulcus_voorgeschiedenis", u"Heeft de cliënt ooit een wond (ulcus) aan de voet gehad?", rvKeuze,
                     {u"Nee", u"Ja"},
                     u"");
    v = VoegVraagToe(t, u"amputatie", u"Is er een (deel)amputatie van voet of been geweest?", rvKeuze,
                     {u"Nee", u"Ja"},
                     u"");
    v = VoegVraagToe(t, u"dermatologisch", u"Is er een huidaandoening (bv. eczeem, psoriasis)?", rvKeuze,
                     {u"Nee", u"Ja"},
                     u"");
    v = VoegVraagToe(t, u"dermatologisch_welke", u"Welke huidaandoening?", rvTekst,
                     {},
                     u"");
    v->ToonAls = QString::fromUtf16(u"dermatologisch=Ja");
    v = VoegVraagToe(t, u"pijn", u"Pijnklachten aan voeten of benen", rvMemo,
                     {},
                     u"Waar, sinds wanneer, wanneer erger (lopen, rust, nacht)?");
    v = VoegVraagToe(t, u"implantaat", u"Pacemaker, ICD of ander elektronisch implantaat?", rvKeuze,
                     {u"Nee", u"Ja"},
                     u"");
    // The rule works without diabetes too: Risicovoet is then set while the Sims proposal stays at
    // -1. With diabetes the same answer also leads to that proposal.
    VoegRegelToe(u"anamnese", u"ulcus_voorgeschiedenis", u"ulcus_voorgeschiedenis=Ja", reRood,
                 u"Wond aan de voet in de voorgeschiedenis: hoog risico (bij diabetes Sims 3). Behandeling door een medisch pedicure.",
                 true, false);
    VoegRegelToe(u"anamnese", u"amputatie", u"amputatie=Ja", reRood,
                 u"Amputatie in de voorgeschiedenis: hoog risico (bij diabetes Sims 3).",
                 true, false);
    // An exact comparison, so "Gestopt" brings no message.
    VoegRegelToe(u"anamnese", u"roken", u"roken=Ja", reLetOp,
                 u"Roken vermindert de doorbloeding en vertraagt de wondgenezing.",
                 false, false);
    VoegRegelToe(u"anamnese", u"implantaat", u"implantaat=Ja", reLetOp,
                 u"Elektronisch implantaat: geen elektrische apparatuur gebruiken die storing kan geven (overleg bij twijfel).",
                 false, false);
    // '?' holds for whatever text is typed. This is a free text field, so there are no fixed
    // options to compare with.
    VoegRegelToe(u"anamnese", u"supplementen", u"supplementen?", reInfo,
                 u"Supplementen kunnen bloedverdunnend werken of de afweer verminderen.",
                 false, false);

    // While this condition fails, Evalueer also passes over the rules of this tab. A stored
    // dm_ogen=Ja then gives no message once diabetes is no longer ticked, though the answer itself
    // is left alone.
    t = VoegTabToe(u"diabetes", u"Aanvullende anamnese diabetes",
                   u"",
                   u"aandoeningen=Diabetes mellitus");
    v = VoegVraagToe(t, u"dm_type", u"Type diabetes", rvKeuze,
                     {u"Type 1", u"Type 2", u"Anders / onbekend"},
                     u"");
    v = VoegVraagToe(t, u"dm_sinds", u"Sinds wanneer (jaar)?", rvTekst,
                     {},
                     u"");
    v = VoegVraagToe(t, u"dm_behandeling", u"Behandeling", rvKeuze,
                     {u"Dieet", u"Tabletten", u"Insuline", u"Tabletten en insuline"},
                     u"");
    v = VoegVraagToe(t, u"dm_behandelaar", u"Wie behandelt de diabetes?", rvKeuze,
                     {u"Huisarts / praktijkondersteuner", u"Internist", u"Diabetesverpleegkundige", u"Anders"},
                     u"");
    v = VoegVraagToe(t, u"dm_voetcontrole", u"Datum laatste jaarlijkse voetcontrole", rvDatum,
                     {},
                     u"");
    // Separate from the question zorgprofiel on the risico tab: the codes differ and nothing here
    // carries a value from one to the other.
    v = VoegVraagToe(t, u"dm_zorgprofiel_bekend", u"Is het zorgprofiel bekend (vastgesteld door de podotherapeut)?", rvKeuze,
                     {u"Nee", u"Zorgprofiel 1", u"Zorgprofiel 2", u"Zorgprofiel 3", u"Zorgprofiel 4"},
                     u"");
    v = VoegVraagToe(t, u"dm_ogen", u"Verminderd zicht door diabetes (retinopathie)?", rvKeuze,
                     {u"Nee", u"Ja", u"Onbekend"},
                     u"");
    // '~' ignores ASCII case, so it finds both "Insuline" and "Tabletten en insuline". With '='
    // the second answer would be missed.
    VoegRegelToe(u"diabetes", u"dm_behandeling", u"dm_behandeling~Insuline", reInfo,
                 u"Insulinegebruik: let op hypo-signalen tijdens de behandeling.",
                 false, false);
    // "Onbekend" gives no message; the comparison is with the whole answer "Ja".
    VoegRegelToe(u"diabetes", u"dm_ogen", u"dm_ogen=Ja", reLetOp,
                 u"Verminderd zicht: de cliënt kan de eigen voeten slecht controleren. Bespreek mantelzorg of hulp bij voetinspectie.",
                 false, false);

    // Works like the diabetes tab with another option. Since ticks are tested one by one, a client
    // with both conditions sees both tabs.
    t = VoegTabToe(u"oncologie", u"Aanvullende anamnese oncologie",
                   u"",
                   u"aandoeningen=Oncologische aandoening");
    v = VoegVraagToe(t, u"onc_soort", u"Welke oncologische aandoening?", rvTekst,
                     {},
                     u"");
    v = VoegVraagToe(t, u"onc_behandeling", u"Krijgt de cliënt nu een systemische behandeling?", rvKeuze,
                     {u"Nee", u"Ja, chemotherapie", u"Ja, immunotherapie", u"Ja, hormoontherapie", u"Ja, doelgerichte therapie", u"Afgerond (minder dan 1 jaar geleden)", u"Afgerond (langer geleden)"},
                     u"Een systemische behandeling werkt op het hele lichaam.");
    v = VoegVraagToe(t, u"onc_bijwerkingen", u"Bijwerkingen aan voeten of nagels", rvMeerkeuze,
                     {u"Geen", u"Hand-voetsyndroom", u"Nagelveranderingen", u"Neuropathie", u"Droge / kwetsbare huid", u"Ontstekingen rond de nagel", u"Lymfoedeem"},
                     u"");
    v = VoegVraagToe(t, u"onc_specialist", u"Behandelend specialist / afspraken met het ziekenhuis", rvMemo,
                     {},
                     u"");
    VoegRegelToe(u"oncologie", u"onc_behandeling", u"onc_behandeling~Ja", reRood,
                 u"Actieve systemische behandeling: behandeling door een medisch pedicure oncologie. Verwijs zo nodig door.",
                 true, true);
    // The '?' part is needed because "!=Geen" also holds for an unanswered question. "Neuropathie"
    // gives the message; an empty answer fails on the first term and "Geen" on the second.
    VoegRegelToe(u"oncologie", u"onc_bijwerkingen", u"onc_bijwerkingen? && onc_bijwerkingen!=Geen", reLetOp,
                 u"Medicijnen en supplementen kunnen bloedverdunnend werken of de afweer verminderen. Werk extra voorzichtig.",
                 false, false);

    t = VoegTabToe(u"onderzoek", u"Onderzoek",
                   u"Inspectie en palpatie van huid, nagels en stand; schoenen en sokken.",
                   u"");
    // One choice per foot, kept under huidconditie.l and huidconditie.r. The bare code is left for
    // older answers, which OudVoetAntwoord looks up.
    v = VoegVoetVraagToe(t, u"huidconditie", u"Huidconditie",
                         {u"Normaal", u"Droog", u"Zeer droog / schilferend", u"Vochtig / transpirerend", u"Dun / atrofisch", u"Gezwollen"},
                         u"");
    v = VoegVraagToe(t, u"huidafwijkingen", u"Huidafwijkingen", rvMeerkeuze,
                     {u"Geen", u"Eelt (callus)", u"Likdoorn (clavus)", u"Kloven (fissuren)", u"Blaar", u"Wrat (verruca)", u"Voetschimmel (tinea pedis)", u"Roodheid / ontsteking", u"Maceratie tussen de tenen", u"Bloeding onder eelt", u"Wond (ulcus)"},
                     u"");
    // VoegVoetVraagToe makes single-choice questions, so a multiple choice per foot gets its flag
    // by hand. Without it AntwoordTekst would read the bare code and show nothing for answers kept
    // per foot.
    v->PerVoet = true;
    v = VoegVraagToe(t, u"nagelafwijkingen", u"Nagelafwijkingen", rvMeerkeuze,
                     {u"Geen", u"Ingroeiende nagel (unguis incarnatus)", u"Verdikte nagel (onychauxis)", u"Klauwnagel (onychogryphosis)", u"Kalknagel (onychomycose)", u"Loslatende nagel (onycholyse)", u"Bloeding onder de nagel", u"Ontstoken nagelwal (paronychia)", u"Gekromde nagel / omgekrulde nagel"},
                     u"");
    v->PerVoet = true;
    v = VoegVraagToe(t, u"nagels_tenen", u"Welke tenen?", rvTekst,
                     {},
                     u"Bijvoorbeeld: R1 ingroeiend lateraal, L1 en L2 verdikt.");
    v->ToonAls = QString::fromUtf16(u"nagelafwijkingen? && nagelafwijkingen!=Geen");
    v = VoegVoetVraagToe(t, u"kleur", u"Kleur van de voet",
                         {u"Normaal", u"Bleek", u"Rood", u"Blauw / paars", u"Bruine verkleuring"},
                         u"");
    // The option texts are also what the '#' test compares: it looks at the left and the right
    // answer as text, ignoring ASCII case.
    v = VoegVoetVraagToe(t, u"temperatuur", u"Temperatuur van de voet",
                         {u"Normaal", u"Koud", u"Warm"},
                         u"");
    v = VoegVraagToe(t, u"temperatuur_verschil", u"Omschrijf het temperatuurverschil", rvTekst,
                     {},
                     u"Waar is het verschil (hele voet, voorvoet, tenen) en hoe groot?");
    // '#' holds when both feet have an answer and the two differ. "Warm" and "Koud" show this
    // field; "Warm" twice, or just one foot filled in, does not.
    v->ToonAls = QString::fromUtf16(u"temperatuur#");
    v = VoegVoetVraagToe(t, u"oedeem", u"Oedeem in benen of voeten",
                         {u"Geen", u"Licht", u"Duidelijk (putjes blijven staan)"},
                         u"");
    // Evalueer reads these options in two ways. With diabetes, "Charcot-voet" by itself leads to
    // 3. Hallux valgus, Hamertenen, Klauwtenen and Holvoet count as signs of raised pressure,
    // which lifts a proposal of 1 to 2. Hallux rigidus, Overliggende teen, Platvoet and Spreidvoet
    // have no part in the proposal.
    v = VoegVraagToe(t, u"stand", u"Standafwijkingen", rvMeerkeuze,
                     {u"Geen", u"Hallux valgus", u"Hallux rigidus", u"Hamertenen", u"Klauwtenen", u"Overliggende teen", u"Platvoet", u"Holvoet", u"Spreidvoet", u"Charcot-voet"},
                     u"");
    v->PerVoet = true;
    v = VoegVoetVraagToe(t, u"beweeglijkheid", u"Beweeglijkheid van enkel en tenen",
                         {u"Normaal", u"Beperkt", u"Zeer beperkt / stijf"},
                         u"");
    // Retired in favour of the four separate questions that follow. The code and options stay in
    // the definition, so a form with an old answer still shows it with its label, while a form
    // without one does not show the question.
    MaakVervallen(*v);
    v = VoegVoetVraagToe(t, u"beweeg_enkel", u"Beweeglijkheid art. talocruralis (enkel)",
                         {u"Normaal", u"Beperkt", u"Zeer beperkt / stijf"},
                         u"");
    v = VoegVoetVraagToe(t, u"beweeg_metatarsus", u"Beweeglijkheid metatarsus",
                         {u"Normaal", u"Beperkt", u"Zeer beperkt / stijf"},
                         u"");
    v = VoegVoetVraagToe(t, u"beweeg_hallux", u"Beweeglijkheid hallux (grote teen)",
                         {u"Normaal", u"Beperkt", u"Zeer beperkt / stijf"},
                         u"");
    // Unlike the enkel, metatarsus and hallux questions, this one is not read by a rule; its
    // answer is for the record.
    v = VoegVoetVraagToe(t, u"beweeg_digiti", u"Beweeglijkheid digiti (kleine tenen)",
                         {u"Normaal", u"Beperkt", u"Zeer beperkt / stijf"},
                         u"");
    v = VoegVraagToe(t, u"prayers_sign", u"Prayer's sign (handpalmen tegen elkaar)", rvKeuze,
                     {u"Geen bijzonderheden", u"Afwijkend"},
                     u"Afwijkend bij diabetes: aanwijzing voor beperkte gewrichtsbeweeglijkheid.");
    // The logic in uRiabDefinitie.cpp does not look at this flag but at the stored answer
    // prayers_sign.ng. When that is "1", the answer reads "Niet gedaan", followed by the text
    // under prayers_sign.reden if there is one.
    v->NietGedaan = true;
    v = VoegVraagToe(t, u"schoenen", u"Soort schoenen", rvKeuze,
                     {u"Confectieschoen", u"Confectieschoen met steunzolen", u"OVAC (aangepaste confectieschoen)", u"OSA (orthopedische schoen)", u"OSB (semi-orthopedische schoen)", u"Pantoffels / slippers / sandalen"},
                     u"OVAC = orthopedische voorziening aan confectieschoen; OSA/OSB = (semi-)orthopedische maatschoen.");
    v = VoegVraagToe(t, u"schoenen_omschrijving", u"Omschrijving schoenen", rvTekst,
                     {},
                     u"Soort schoen, sluiting, aanwezigheid van steunzolen of inlays.");
    v = VoegVraagToe(t, u"schoen_pasvorm", u"Past de schoen bij de voet?", rvKeuze,
                     {u"Goed", u"Te klein / te kort", u"Te groot", u"Te smal", u"Te weinig teenruimte (hoogte)"},
                     u"");
    // Retired, but its rule further down stays, so an older form with "Te smal" still leads to
    // shoe advice. Removing the question would leave that message without its question text and
    // answer.
    MaakVervallen(*v);
    v = VoegVraagToe(t, u"schoen_slijtage", u"Slijtagepatroon zool en hak", rvTekst,
                     {},
                     u"");
    MaakVervallen(*v);
    v = VoegVraagToe(t, u"schoen_binnen", u"Controle binnenzijde schoen", rvKeuze,
                     {u"In orde", u"Naden / oneffenheden", u"Versleten voering", u"Vreemd voorwerp gevonden"},
                     u"");
    // Here too the rule on schoen_binnen remains, so a foreign object noted on an older form keeps
    // giving its warning.
    MaakVervallen(*v);
    // Takes over from schoen_pasvorm, now per foot and with "Anders" added. It has its own code,
    // so old and new answers do not mix.
    v = VoegVoetVraagToe(t, u"schoen_voet", u"Schoen in relatie tot de voet",
                         {u"Goed", u"Te klein / te kort", u"Te groot", u"Te smal", u"Te weinig teenruimte (hoogte)", u"Anders"},
                         u"");
    v = VoegVraagToe(t, u"schoen_voet_toelichting", u"Toelichting schoen t.o.v. de voet", rvTekst,
                     {},
                     u"");
    // Names the five answers other than "Goed" one by one. The values of both feet are pooled, so
    // left "Goed" with right "Te smal" still shows the field; "schoen_voet!=Goed" would fail there
    // because of the left foot. A new option must be added here if it should ask for an
    // explanation.
    v->ToonAls = QString::fromUtf16(u"schoen_voet=Anders || schoen_voet=Te klein / te kort || schoen_voet=Te groot || schoen_voet=Te smal || schoen_voet=Te weinig teenruimte (hoogte)");
    v = VoegVoetVraagToe(t, u"schoen_zool", u"Slijtagepatroon zool",
                         {u"Normaal", u"Lateraal (buitenzijde)", u"Mediaal (binnenzijde)", u"Voorvoet", u"Onregelmatig"},
                         u"");
    v = VoegVoetVraagToe(t, u"schoen_hak", u"Slijtagepatroon hak",
                         {u"Normaal", u"Lateraal (buitenzijde)", u"Mediaal (binnenzijde)", u"Scheef / ongelijk"},
                         u"");
    v = VoegVoetVraagToe(t, u"schoen_binnenzijde", u"Controle binnenzijde schoen",
                         {u"In orde", u"Naden / oneffenheden", u"Versleten voering", u"Vreemd voorwerp gevonden"},
                         u"");
    v = VoegVraagToe(t, u"sokken", u"Sokken / kousen", rvKeuze,
                     {u"Goed", u"Naden of stiksels drukken", u"Elastiek te strak", u"Te klein / te groot", u"Therapeutisch elastische kousen (TEK)"},
                     u"");
    // This single choice put fit, seams and elastic in one list. The sok_ questions below ask
    // about them separately, so several remarks can stand side by side.
    MaakVervallen(*v);
    v = VoegVraagToe(t, u"sok_soort", u"Soort sokken / kousen", rvKeuze,
                     {u"Sokken", u"Panty / kousen", u"Steunkousen / TEK", u"Geen sokken of kousen"},
                     u"TEK = therapeutisch elastische kousen.");
    v = VoegVraagToe(t, u"sok_pasvorm", u"Pasvorm sokken / kousen", rvKeuze,
                     {u"Goed", u"Niet goed"},
                     u"");
    v = VoegVraagToe(t, u"sok_pasvorm_waarom", u"Waarom niet goed?", rvTekst,
                     {},
                     u"");
    // The whole text is compared, which keeps "Goed" and "Niet goed" apart. A search with '~' for
    // "goed" would find both.
    v->ToonAls = QString::fromUtf16(u"sok_pasvorm=Niet goed");
    v = VoegVraagToe(t, u"sok_naden", u"Naden / stiksels", rvKeuze,
                     {u"Niet aanwezig", u"Wel aanwezig"},
                     u"");
    v = VoegVraagToe(t, u"sok_naden_advies", u"Advies naden / stiksels", rvTekst,
                     {},
                     u"Bijvoorbeeld: sokken binnenstebuiten dragen, naadloze sokken.");
    // As with the fit, this must be '=': both options contain the word "aanwezig".
    v->ToonAls = QString::fromUtf16(u"sok_naden=Wel aanwezig");
    v = VoegVraagToe(t, u"sok_elastiek", u"Elastiek", rvKeuze,
                     {u"Goed", u"Te wijd", u"Te strak"},
                     u"");
    v = VoegVraagToe(t, u"onderzoek_toelichting", u"Toelichting onderzoek", rvMemo,
                     {},
                     u"Leg plekken ook vast op de voetenkaart (tabblad Voetenkaart) en maak zo nodig foto's.");
    // Sets both flags. The same option text is tested in Evalueer, where it gives the proposal 4
    // for a client with diabetes, so the text stands in three places: the option, this rule and
    // that test.
    VoegRegelToe(u"onderzoek", u"huidafwijkingen", u"huidafwijkingen=Wond (ulcus)", reRood,
                 u"Er is een wond: niet behandelen op de plek van de wond en direct doorverwijzen (huisarts / podotherapeut / wondverpleegkundige).",
                 true, true);
    // Besides this message, the answer counts in Evalueer as a sign of raised pressure. With
    // diabetes and reduced feeling, the proposal becomes 2 instead of 1.
    VoegRegelToe(u"onderzoek", u"huidafwijkingen", u"huidafwijkingen=Bloeding onder eelt", reRood,
                 u"Bloeding onder eelt: teken van te hoge druk, mogelijk een beginnende wond. Doorverwijzen.",
                 true, true);
    // The slash is part of the option text and has no meaning in a condition; just " || " and " &&
    // " separate terms.
    VoegRegelToe(u"onderzoek", u"huidafwijkingen", u"huidafwijkingen=Roodheid / ontsteking", reLetOp,
                 u"Roodheid of ontsteking: let op infectie; bij een risicovoet doorverwijzen.",
                 false, false);
    VoegRegelToe(u"onderzoek", u"nagelafwijkingen", u"nagelafwijkingen=Ontstoken nagelwal (paronychia)", reLetOp,
                 u"Ontstoken nagelwal: bij koorts, pus of een risicovoet doorverwijzen naar de huisarts.",
                 false, false);
    // The same test that opens temperatuur_verschil. The message quotes the answer to temperatuur,
    // for example "L: Warm / R: Koud", so the reader sees which foot is which.
    VoegRegelToe(u"onderzoek", u"temperatuur", u"temperatuur#", reLetOp,
                 u"Temperatuurverschil tussen links en rechts: mogelijk ontsteking of een doorbloedingsprobleem (bij diabetes: denk aan Charcot).",
                 false, false);
    // One foot with either colour is enough. "Rood" and "Bruine verkleuring" give no message.
    VoegRegelToe(u"onderzoek", u"kleur", u"kleur=Blauw / paars || kleur=Bleek", reRood,
                 u"Afwijkende kleur: mogelijk verminderde doorbloeding. Pulsaties controleren en zo nodig doorverwijzen.",
                 true, false);
    // The warning stands for clients without diabetes too, whereas the proposal 3 that Evalueer
    // draws from this option needs diabetes.
    VoegRegelToe(u"onderzoek", u"stand", u"stand=Charcot-voet", reRood,
                 u"Charcot-voet: hoog risico, behandeling door een medisch pedicure in overleg met de podotherapeut.",
                 true, false);
    // The text in brackets belongs to the option and must be repeated in full; "Duidelijk" alone
    // would not match.
    VoegRegelToe(u"onderzoek", u"oedeem", u"oedeem=Duidelijk (putjes blijven staan)", reLetOp,
                 u"Duidelijk oedeem: kwetsbare huid, voorzichtig werken; bij nieuw of eenzijdig oedeem doorverwijzen naar de huisarts.",
                 false, false);
    // "!=Goed" also holds while nothing is filled in. The second term keeps a form without an
    // answer to this retired question free of shoe advice.
    VoegRegelToe(u"onderzoek", u"schoen_pasvorm", u"schoen_pasvorm!=Goed && schoen_pasvorm?", reLetOp,
                 u"De schoen past niet goed bij de voet: geef schoenadvies.",
                 false, false);
    // Severity and flags are separate arguments. This message is labelled "Risico" by
    // RiabMeldingSoortTekst, yet it does not set Risicovoet.
    VoegRegelToe(u"onderzoek", u"schoen_binnen", u"schoen_binnen=Vreemd voorwerp gevonden", reRood,
                 u"Vreemd voorwerp in de schoen: aanwijzing voor verminderd gevoel. Sensibiliteit testen.",
                 false, false);
    VoegRegelToe(u"onderzoek", u"schoen_voet", u"schoen_voet? && schoen_voet!=Goed", reLetOp,
                 u"De schoen past niet goed bij de voet: geef schoenadvies.",
                 false, false);
    // The counterpart of the schoen_binnen rule for the newer per-foot question. A form that holds
    // both answers gets both messages.
    VoegRegelToe(u"onderzoek", u"schoen_binnenzijde", u"schoen_binnenzijde=Vreemd voorwerp gevonden", reRood,
                 u"Vreemd voorwerp in de schoen: aanwijzing voor verminderd gevoel. Sensibiliteit testen.",
                 false, false);
    VoegRegelToe(u"onderzoek", u"schoen_binnenzijde", u"schoen_binnenzijde=Naden / oneffenheden", reLetOp,
                 u"Naden of oneffenheden in de schoen kunnen drukplekken geven.",
                 false, false);
    // "Te wijd" is left without a message, because the comparison asks for "Te strak".
    VoegRegelToe(u"onderzoek", u"sok_elastiek", u"sok_elastiek=Te strak", reLetOp,
                 u"Elastiek te strak: kan de doorbloeding belemmeren. Advies over sokken of kousen geven.",
                 false, false);
    VoegRegelToe(u"onderzoek", u"sok_naden", u"sok_naden=Wel aanwezig", reInfo,
                 u"Naden of stiksels in sokken kunnen drukplekken geven, zeker bij verminderd gevoel.",
                 false, false);
    // "Beperkt" does not match "Zeer beperkt / stijf", since whole texts are compared, so both are
    // listed for the big toe. Ankle and metatarsus count just when very limited. The second
    // argument makes the message quote beweeg_hallux, also when another joint set it off.
    VoegRegelToe(u"onderzoek", u"beweeg_hallux", u"beweeg_hallux=Beperkt || beweeg_hallux=Zeer beperkt / stijf || beweeg_enkel=Zeer beperkt / stijf || beweeg_metatarsus=Zeer beperkt / stijf", reInfo,
                 u"Beperkte beweeglijkheid geeft kans op plaatselijk verhoogde druk (eelt, likdoorns). Controleer de drukplekken.",
                 false, false);

    t = VoegTabToe(u"screening", u"Screening",
                   u"Deze screening wordt periodiek uitgevoerd door een medisch pedicure.",
                   u"");
    v = VoegVraagToe(t, u"zicht", u"Kan de cliënt de eigen voeten zien en controleren (visuele check)?", rvKeuze,
                     {u"Ja", u"Beperkt", u"Nee"},
                     u"");
    // With diabetes, "Niet palpabel" on one foot is enough for Evalueer to assume vascular
    // disease. A given answer also marks the form as screened. If the question is marked not done,
    // Waarden returns nothing and neither effect occurs.
    v = VoegVoetVraagToe(t, u"pulsatie_dp", u"Pulsatie a. dorsalis pedis (voetrug)",
                         {u"Palpabel", u"Niet palpabel"},
                         u"");
    v->NietGedaan = true;
    v = VoegVoetVraagToe(t, u"pulsatie_tp", u"Pulsatie a. tibialis posterior (binnenenkel)",
                         {u"Palpabel", u"Niet palpabel"},
                         u"");
    v->NietGedaan = true;
    // "Verminderd" or "Afwezig" counts as loss of feeling in Evalueer. The long text of the first
    // option is repeated three times in a rule below and has to stay equal to it.
    v = VoegVoetVraagToe(t, u"monofilament", u"Oppervlakkig gevoel (monofilament 10 gram): oordeel per voet",
                         {u"Goed (alle punten gevoeld)", u"Verminderd", u"Afwezig"},
                         u"Vul eerst de meetpunten hieronder in en geef dan je oordeel per voet.");
    v->NietGedaan = true;
    // The not-done mark is read like an ordinary answer. Without a mark there is no value, so
    // "!=1" holds and the question shows. When monofilament.ng is "1", the condition fails and
    // this point is hidden, along with the others that carry the same condition.
    v = VoegSchaalVraagToe(t, u"gevoel_hallux", u"Oppervlakkig gevoel: plantair hallux",
                           u"monofilament.ng!=1",
                           u"Test op eeltvrije huid: de plantaire zijde van de hallux, metatarsale 1 en metatarsale 5 (richtlijn Diabetische voet). + = goed, ± = matig, - = slecht / niet gevoeld.");
    v = VoegSchaalVraagToe(t, u"gevoel_mtp1", u"Oppervlakkig gevoel: plantair metatarsale 1",
                           u"monofilament.ng!=1",
                           u"");
    // Evalueer takes "- slecht" at one of the three points, on either foot, as loss of feeling. "±
    // matig" does not count as such, but it does show that the foot was tested.
    v = VoegSchaalVraagToe(t, u"gevoel_mtp5", u"Oppervlakkig gevoel: plantair metatarsale 5",
                           u"monofilament.ng!=1",
                           u"");
    v = VoegVraagToe(t, u"gevoel_overig", u"Andere meetpunten (oppervlakkig gevoel)", rvTekst,
                     {},
                     u"Bijvoorbeeld: hiel R -, tenen 2-4 L ±.");
    v->ToonAls = QString::fromUtf16(u"monofilament.ng!=1");
    v = VoegVraagToe(t, u"monofilament_punten", u"Welke punten niet gevoeld?", rvTekst,
                     {},
                     u"");
    MaakVervallen(*v);
    // Two tests now apply together: the question is retired, so it needs a stored answer, and the
    // judgement must be "Verminderd" or "Afwezig". MaakVervallen does not touch ToonAls, so the
    // condition may be set after it.
    v->ToonAls = QString::fromUtf16(u"monofilament=Verminderd || monofilament=Afwezig");
    // A reduced result counts as loss of feeling, but a filled-in stemvork does not make the form
    // screened. With diabetes and just "Normaal" here, the proposal stays at -1.
    v = VoegVoetVraagToe(t, u"stemvork", u"Dieptegevoel (stemvork 128 Hz): oordeel per voet",
                         {u"Normaal", u"Verminderd", u"Afwezig"},
                         u"Vul eerst de meetpunten hieronder in en geef dan je oordeel per voet.");
    v->NietGedaan = true;
    v = VoegSchaalVraagToe(t, u"diep_hallux", u"Dieptegevoel: dorsaal IP-gewricht hallux",
                           u"stemvork.ng!=1",
                           u"+ = goed, ± = matig, - = slecht / niet gevoeld.");
    // These points follow the not-done mark of stemvork, not that of monofilament, so leaving out
    // one test does not hide the points of the other.
    v = VoegSchaalVraagToe(t, u"diep_malleolus", u"Dieptegevoel: mediale malleolus (enkel)",
                           u"stemvork.ng!=1",
                           u"");
    v = VoegVraagToe(t, u"diep_overig", u"Andere meetpunten (dieptegevoel)", rvTekst,
                     {},
                     u"");
    v->ToonAls = QString::fromUtf16(u"stemvork.ng!=1");
    v = VoegVraagToe(t, u"blauwdruk", u"Blauwdruk (statisch / dynamisch)", rvMemo,
                     {},
                     u"");
    MaakVervallen(*v);
    // An older form may hold just the mark blauwdruk.ng. VraagZichtbaar accepts that as an answer,
    // so the retired question still shows there.
    v->NietGedaan = true;
    // Free text, but it counts: Evalueer tests it with '?', so whatever is typed for either foot
    // means raised pressure. With diabetes and reduced feeling, a note under bd_stat_druk.l moves
    // the proposal from 1 to 2.
    v = VoegVraagToe(t, u"bd_stat_druk", u"Statische blauwdruk: locaties met verhoogde druk", rvTekst,
                     {},
                     u"Leg de blauwdruk zo nodig vast als foto op de voetenkaart.");
    v->PerVoet = true;
    v->NietGedaan = true;
    v = VoegVraagToe(t, u"bd_stat_stand", u"Statische blauwdruk: standafwijkingen ossale / benige delen", rvTekst,
                     {},
                     u"");
    v->PerVoet = true;
    // Depends on the not-done mark of bd_stat_druk and not on its text. The question is therefore
    // open on an empty form and closes when the static print is marked as not done.
    v->ToonAls = QString::fromUtf16(u"bd_stat_druk.ng!=1");
    v = VoegVraagToe(t, u"bd_stat_weefsel", u"Statische blauwdruk: afwijkende beelden weefseldelen", rvTekst,
                     {},
                     u"");
    v->PerVoet = true;
    v->ToonAls = QString::fromUtf16(u"bd_stat_druk.ng!=1");
    v = VoegVraagToe(t, u"bd_stat_ontbrekend", u"Statische blauwdruk: ontbrekende delen", rvTekst,
                     {},
                     u"");
    // Same condition as the two questions before it, but without PerVoet: there is one text for
    // both feet together, kept under the bare code.
    v->ToonAls = QString::fromUtf16(u"bd_stat_druk.ng!=1");
    v = VoegVraagToe(t, u"bd_stat_overig", u"Statische blauwdruk: overige afwijkingen en opvallende zaken", rvMemo,
                     {},
                     u"");
    v->ToonAls = QString::fromUtf16(u"bd_stat_druk.ng!=1");
    // The dynamic print has its own not-done mark, so its follow-up questions stay open when just
    // the static print was left out.
    v = VoegVraagToe(t, u"bd_dyn_druk", u"Dynamische blauwdruk: locaties met verhoogde druk", rvTekst,
                     {},
                     u"");
    v->PerVoet = true;
    v->NietGedaan = true;
    v = VoegVraagToe(t, u"bd_dyn_ontbrekend", u"Dynamische blauwdruk: ontbrekende delen", rvTekst,
                     {},
                     u"");
    v->ToonAls = QString::fromUtf16(u"bd_dyn_druk.ng!=1");
    v = VoegVraagToe(t, u"bd_dyn_overig", u"Dynamische blauwdruk: overige afwijkingen en opvallende zaken", rvMemo,
                     {},
                     u"");
    v->ToonAls = QString::fromUtf16(u"bd_dyn_druk.ng!=1");
    v = VoegVraagToe(t, u"waarnemingen", u"Algemene waarnemingen", rvMemo,
                     {},
                     u"Psychische, lichamelijke of sociale bijzonderheden.");
    // The two arteries have a rule each, so that the message names the right one. If both pulses
    // are missing, two messages appear; the flags are the same as after one.
    VoegRegelToe(u"screening", u"pulsatie_dp", u"pulsatie_dp=Niet palpabel", reRood,
                 u"Pulsatie a. dorsalis pedis niet palpabel: tekenen van perifeer arterieel vaatlijden. Doorverwijzen naar de huisarts.",
                 true, true);
    VoegRegelToe(u"screening", u"pulsatie_tp", u"pulsatie_tp=Niet palpabel", reRood,
                 u"Pulsatie a. tibialis posterior niet palpabel: tekenen van perifeer arterieel vaatlijden. Doorverwijzen naar de huisarts.",
                 true, true);
    // Without diabetes this rule still marks the foot at risk. With diabetes Evalueer reaches the
    // same flag by a second way, because loss of feeling gives a proposal of at least 1.
    VoegRegelToe(u"screening", u"monofilament", u"monofilament=Verminderd || monofilament=Afwezig", reRood,
                 u"Verlies van protectieve sensibiliteit: risicovoet.",
                 true, false);
    VoegRegelToe(u"screening", u"stemvork", u"stemvork=Verminderd || stemvork=Afwezig", reRood,
                 u"Verminderd dieptegevoel: aanwijzing voor neuropathie.",
                 true, false);
    // Three points share one message, so three poor results still give one entry. The second
    // argument picks gevoel_hallux as the question that is quoted; the condition itself may test
    // other codes.
    VoegRegelToe(u"screening", u"gevoel_hallux", u"gevoel_hallux=- slecht || gevoel_mtp1=- slecht || gevoel_mtp5=- slecht", reRood,
                 u"Een of meer meetpunten worden slecht of niet gevoeld (monofilament): verlies van protectieve sensibiliteit, risicovoet.",
                 true, false);
    // Conditions have no parentheses and "&&" binds tighter than "||", so the test on the
    // judgement is repeated in front of each point. Written once, it would apply to the first
    // point alone.
    VoegRegelToe(u"screening", u"monofilament", u"monofilament=Goed (alle punten gevoeld) && gevoel_hallux=- slecht || monofilament=Goed (alle punten gevoeld) && gevoel_mtp1=- slecht || monofilament=Goed (alle punten gevoeld) && gevoel_mtp5=- slecht", reLetOp,
                 u"Het oordeel is \"goed\", maar een meetpunt is slecht gevoeld. Controleer het oordeel per voet.",
                 false, false);
    // '±' lies outside ASCII and is compared exactly, so it must be the same character as in
    // VoegSchaalVraagToe. This notice can stand beside the red one: hallux "- slecht" with
    // metatarsale 1 "± matig" gives both.
    VoegRegelToe(u"screening", u"gevoel_hallux", u"gevoel_hallux=± matig || gevoel_mtp1=± matig || gevoel_mtp5=± matig", reInfo,
                 u"Matig gevoel op een of meer meetpunten: herhaal de test en controleer bij de volgende screening opnieuw.",
                 false, false);
    // Has its own message beside the one for the stemvork judgement, so a form with a reduced
    // judgement and a poor point shows both.
    VoegRegelToe(u"screening", u"diep_hallux", u"diep_hallux=- slecht || diep_malleolus=- slecht", reRood,
                 u"Dieptegevoel slecht op een meetpunt: aanwijzing voor neuropathie.",
                 true, false);
    // One message covers both prints, also when both have text. It sets no flag: pressure alone
    // does not mark the foot at risk here.
    VoegRegelToe(u"screening", u"bd_stat_druk", u"bd_stat_druk? || bd_dyn_druk?", reLetOp,
                 u"De blauwdruk toont plekken met verhoogde druk: drukvrij maken en schoenadvies geven; bij een risicovoet overleg met de podotherapeut.",
                 false, false);
    VoegRegelToe(u"screening", u"zicht", u"zicht=Nee || zicht=Beperkt", reLetOp,
                 u"De cliënt kan de eigen voeten niet goed controleren: bespreek hulp bij dagelijkse voetinspectie.",
                 false, false);

    // The condition reads answers from the onderzoek tab. One of the two options on one foot is
    // enough, and the tab disappears again when neither is ticked any more.
    t = VoegTabToe(u"schimmel", u"Schimmelinfectie",
                   u"",
                   u"huidafwijkingen=Voetschimmel (tinea pedis) || nagelafwijkingen=Kalknagel (onychomycose)");
    v = VoegVraagToe(t, u"schimmel_plaats", u"Waar zit de schimmel?", rvMeerkeuze,
                     {u"Tussen de tenen", u"Voetzool", u"Voetrug", u"Nagels"},
                     u"");
    v = VoegVraagToe(t, u"schimmel_nagels", u"Hoeveel en welke nagels?", rvTekst,
                     {},
                     u"");
    v = VoegVraagToe(t, u"schimmel_duur", u"Sinds wanneer, en is er al behandeld?", rvMemo,
                     {},
                     u"");
    // The option about the GP is an answer and no more than that: there is no rule on
    // schimmel_advies, so it does not set the Doorverwijzen flag.
    v = VoegVraagToe(t, u"schimmel_advies", u"Gegeven advies", rvMeerkeuze,
                     {u"Hygiëne en goed drogen tussen de tenen", u"Sokken wassen op 60 °C", u"Schoenen afwisselen en ontsmetten", u"Antischimmelmiddel (apotheek)", u"Doorverwijzen naar de huisarts"},
                     u"");
    // A condition may join answers from different tabs, because the codes share one store. The
    // schimmel tab itself must also be visible, or Evalueer skips the rule before it looks at this
    // condition.
    VoegRegelToe(u"schimmel", u"schimmel_plaats", u"schimmel_plaats? && aandoeningen=Diabetes mellitus", reLetOp,
                 u"Schimmelinfectie bij diabetes: verhoogd risico op kloven en infectie. Tijdig behandelen.",
                 false, false);

    t = VoegTabToe(u"risico", u"Risico-inventarisatie",
                   u"Hieronder staan alle waarschuwingen uit dit RIAB. Trek daarna je conclusie.",
                   u"");
    // The one tab that gets this mark; the others keep the default false.
    t->Inventarisatie = true;
    // This conclusion is the user's own. It is not filled from the Risicovoet flag that Evalueer
    // computes, and no rule compares the two.
    v = VoegVraagToe(t, u"conclusie_risico", u"Conclusie screening: is er een risico?", rvKeuze,
                     {u"Risico, ja", u"Risico, nee"},
                     u"");
    v->Verplicht = true;
    v = VoegVraagToe(t, u"conclusie_toelichting", u"Toelichting conclusie", rvMemo,
                     {},
                     u"");
    // Holds the user's choice. Evalueer returns its proposal in SimsVoorstel and does not write
    // here. A proposal of 3 corresponds to "Sims 3", and 4 to "Actief ulcus".
    v = VoegVraagToe(t, u"sims", u"Sims-classificatie", rvKeuze,
                     {u"Niet van toepassing", u"Sims 0", u"Sims 1", u"Sims 2", u"Sims 3", u"Actief ulcus"},
                     u"Alleen bij diabetes. Het voorstel hierboven is een hulpmiddel; jij beslist.");
    v = VoegVraagToe(t, u"zorgprofiel", u"Zorgprofiel", rvKeuze,
                     {u"Niet van toepassing", u"Zorgprofiel 1", u"Zorgprofiel 2", u"Zorgprofiel 3", u"Zorgprofiel 4"},
                     u"");
    v = VoegVraagToe(t, u"classificatie_bron", u"Sims / zorgprofiel is", rvKeuze,
                     {u"Vastgesteld (podotherapeut / arts)", u"Inschatting medisch pedicure"},
                     u"");
    MaakVervallen(*v);
    // "sims~Sims" covers "Sims 0" to "Sims 3". "Actief ulcus" does not contain that word and so
    // needs its own term. With "Niet van toepassing" on both questions, the field stays hidden.
    v->ToonAls = QString::fromUtf16(u"sims~Sims || zorgprofiel~Zorgprofiel || sims=Actief ulcus");
    // Together with zorgprofiel_bron this replaces the combined question above, so that the two
    // classifications can have different sources.
    v = VoegVraagToe(t, u"sims_bron", u"Sims-classificatie is", rvKeuze,
                     {u"Vastgesteld (podotherapeut / arts)", u"Inschatting medisch pedicure"},
                     u"");
    v->ToonAls = QString::fromUtf16(u"sims~Sims || sims=Actief ulcus");
    v = VoegVraagToe(t, u"zorgprofiel_bron", u"Zorgprofiel is", rvKeuze,
                     {u"Vastgesteld (podotherapeut / arts)", u"Inschatting medisch pedicure"},
                     u"");
    v->ToonAls = QString::fromUtf16(u"zorgprofiel~Zorgprofiel");
    // Five of these options open a field of their own below: the GP, the podiatrist, the foot
    // team, the wound nurse and the other discipline. Those conditions repeat the option texts, so
    // rewording an option without its condition would keep the field closed.
    v = VoegVraagToe(t, u"advies", u"Advies naar aanleiding van deze screening", rvMeerkeuze,
                     {u"Geen doorverwijzing nodig", u"Contact huisarts / behandelend arts", u"Contact podotherapeut / registerpodoloog", u"Contact diabetisch voetenteam", u"Behandeling door medisch pedicure", u"Behandeling door medisch pedicure oncologie", u"Contact wondverpleegkundige", u"Andere discipline"},
                     u"");
    v = VoegVraagToe(t, u"advies_reden", u"In verband met", rvMemo,
                     {},
                     u"");
    MaakVervallen(*v);
    // The first term shuts out an unanswered question, for which "!=" would hold. As the question
    // is retired, it needs a stored text of its own as well.
    v->ToonAls = QString::fromUtf16(u"advies? && advies!=Geen doorverwijzing nodig");
    v = VoegVraagToe(t, u"advies_huisarts", u"Huisarts / behandelend arts: in verband met", rvMemo,
                     {},
                     u"");
    // Ticks are tested one by one, so several contacts ticked together open several fields, each
    // with its own reason.
    v->ToonAls = QString::fromUtf16(u"advies=Contact huisarts / behandelend arts");
    v = VoegVraagToe(t, u"advies_podo", u"Podotherapeut / registerpodoloog: in verband met", rvMemo,
                     {},
                     u"");
    v->ToonAls = QString::fromUtf16(u"advies=Contact podotherapeut / registerpodoloog");
    v = VoegVraagToe(t, u"advies_voetenteam", u"Diabetisch voetenteam: in verband met", rvMemo,
                     {},
                     u"");
    v->ToonAls = QString::fromUtf16(u"advies=Contact diabetisch voetenteam");
    v = VoegVraagToe(t, u"advies_wond", u"Wondverpleegkundige: in verband met", rvMemo,
                     {},
                     u"");
    v->ToonAls = QString::fromUtf16(u"advies=Contact wondverpleegkundige");
    v = VoegVraagToe(t, u"advies_andere_welke", u"Andere discipline, te weten", rvTekst,
                     {},
                     u"");
    // This option opens two fields: which discipline it is, and in the next question the reason.
    // Both carry the same condition and should change together.
    v->ToonAls = QString::fromUtf16(u"advies=Andere discipline");
    v = VoegVraagToe(t, u"advies_andere", u"Andere discipline: in verband met", rvMemo,
                     {},
                     u"");
    v->ToonAls = QString::fromUtf16(u"advies=Andere discipline");
    v = VoegVraagToe(t, u"beleving", u"Subjectieve beleving van de cliënt", rvMemo,
                     {},
                     u"Hoe ervaart de cliënt het probleem zelf? Komt in de verwijsbrief.");
    // Not tied to one discipline: shown as soon as something is ticked, unless "Geen
    // doorverwijzing nodig" is among the ticks.
    v->ToonAls = QString::fromUtf16(u"advies? && advies!=Geen doorverwijzing nodig");
    v = VoegVraagToe(t, u"verwijs_info", u"Aanvullende relevante (medische) informatie voor de verwijzing", rvMemo,
                     {},
                     u"Komt in de verwijsbrief.");
    v->ToonAls = QString::fromUtf16(u"advies? && advies!=Geen doorverwijzing nodig");
    v = VoegVraagToe(t, u"volgende_screening", u"Datum volgende screening", rvDatum,
                     {},
                     u"");

    t = VoegTabToe(u"behandelplan", u"Behandelplan",
                   u"Stel samen met de cliënt het plan op (shared decision-making).",
                   u"");
    v = VoegVraagToe(t, u"doelen", u"Wat zijn de doelen van de behandeling(en)?", rvMemo,
                     {},
                     u"SMART: specifiek, meetbaar, acceptabel, realistisch en tijdgebonden. Eén doel per regel, met wanneer het bereikt moet zijn.");
    v->Verplicht = true;
    // These are ready phrases, not options: the answer stays free text and no condition compares
    // with them, so a changed phrase does not affect a rule.
    v->SnelTeksten = Lijst({u"Verzorgde nagels", u"Ingroeiende nagel behandelen", u"Eelt verwijderen", u"Likdoorn verwijderen", u"Eelt glad maken", u"Gereguleerde nagel", u"Drukvrij maken", u"Schimmelvrij maken", u"Kloven genezen", u"binnen 3 weken", u"binnen 6 weken", u"binnen 3 maanden", u"iedere sessie", u"na 1 sessie", u"na 2 sessies", u"na 4 sessies", u"binnen 1 jaar", u"kleiner of gelijk houden"});
    v = VoegVraagToe(t, u"aandachtspunten", u"Aandachtspunten en contra-indicaties bij de behandeling", rvMemo,
                     {},
                     u"Houd rekening met alle risico's uit de risico-inventarisatie.");
    v = VoegVraagToe(t, u"frequentie", u"Behandelfrequentie", rvKeuze,
                     {u"Elke 4 weken", u"Elke 6 weken", u"Elke 8 weken", u"Elke 12 weken", u"Op afspraak / anders"},
                     u"");
    v = VoegVraagToe(t, u"advies_thuis", u"Gericht advies (schoenen, hulpmiddelen, verzorging)", rvMemo,
                     {},
                     u"");
    v->SnelTeksten = Lijst({u"Dagelijks de voeten controleren", u"Voeten dagelijks insmeren (niet tussen de tenen)", u"Goed drogen tussen de tenen", u"Nagels recht afknippen / vijlen", u"Niet op blote voeten lopen", u"Naadloze sokken dragen", u"Schoenen voor het aantrekken controleren", u"Schoenadvies gegeven", u"Bij een wondje direct contact opnemen"});
    v = VoegVraagToe(t, u"vervolg", u"Doorverwijzing en vervolgbehandeling", rvMemo,
                     {},
                     u"Naar wie is de cliënt doorverwezen, en hoe gaat de behandeling verder (bij jou en/of bij de ander)?");
    v = VoegVraagToe(t, u"toestemming", u"Heeft de cliënt ingestemd met het behandelplan (informed consent)?", rvKeuze,
                     {u"Ja, mondeling", u"Ja, schriftelijk", u"Nee"},
                     u"Leg uit wat je gaat doen, wat de risico's zijn en wat de alternatieven zijn.");
    v->Verplicht = true;
    // SchoonVoorKopie removes this answer, so consent does not travel to a copied form. Because
    // the question is also required, Ontbrekend then lists it again until it is answered for the
    // new plan.
    v->NietKopieren = true;
    // Just "Nee" sets this off. A question that is still open gives no message here but is
    // reported by Ontbrekend. Both flags stay false, because refusing consent says nothing about
    // the foot.
    VoegRegelToe(u"behandelplan", u"toestemming", u"toestemming=Nee", reRood,
                 u"Geen toestemming voor het behandelplan: niet behandelen.",
                 false, false);

    // The five questions of this tab are each kept out of a copy, because they judge treatments of
    // the form they stand in. The tab has no setting for that, so a new question here needs its
    // own NietKopieren.
    t = VoegTabToe(u"evaluatie", u"Evaluatie",
                   u"Evalueer na de behandeling(en) of de doelen zijn bereikt.",
                   u"");
    v = VoegVraagToe(t, u"doelen_bereikt", u"Doel(en) bereikt?", rvKeuze,
                     {u"Ja", u"Deels", u"Nee", u"Nog niet te beoordelen"},
                     u"");
    v->NietKopieren = true;
    v = VoegVraagToe(t, u"resultaten", u"Resultaten", rvMemo,
                     {},
                     u"Wat is wel en niet gelukt, en waarom? Geef ook aan als cliënt en behandelaar het resultaat verschillend beoordelen.");
    v->NietKopieren = true;
    v = VoegVraagToe(t, u"nieuwe_bevindingen", u"Aandoeningen die niet eerder gezien zijn", rvMemo,
                     {},
                     u"Bijvoorbeeld een likdoorn onder eelt, of een nagel die toch blijkt in te groeien.");
    v->NietKopieren = true;
    v = VoegVraagToe(t, u"doelen_aangepast", u"Doelen en/of tijdlijn aangepast?", rvKeuze,
                     {u"Nee", u"Ja"},
                     u"");
    v->NietKopieren = true;
    v = VoegVraagToe(t, u"doelen_aanpassing", u"Wat is er aangepast?", rvMemo,
                     {},
                     u"");
    v->NietKopieren = true;
    // After a copy doelen_aangepast is empty and this field is hidden anyway. Its text is still
    // cleared, or it would come back with the old content as soon as "Ja" is chosen again.
    v->ToonAls = QString::fromUtf16(u"doelen_aangepast=Ja");
}
