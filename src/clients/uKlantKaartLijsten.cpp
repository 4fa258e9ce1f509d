// The client card's treatments, anamneses and dossier history with the
// report entry, the two printed reports and the message preferences.

#include "uFmxKlantKaart.h"

#include "uClientSession.h"
#include "uDatum.h"
#include "uFout.h"
#include "uGebruikersTekst.h"
#include "uKlantData.h"
#include "uKlantRegels.h"
#include "uKlok.h"
#include "uKvlDock.h"
#include "uKvlRapport.h"
#include "uKvlVeld.h"
#include "uMarketingTeksten.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <cmath>

namespace {

// Theme sizes are floats and the layout calls take whole pixels. lround goes to the nearest and
// sends halves away from zero, so 7.4 gives 7 and 7.5 gives 8, where a plain cast would cut both
// to 7.
int Px(float f)
{
    return int(std::lround(f));
}

// An absent value and a stored empty text come out the same, so use this only where the difference
// does not matter, such as printing. Writing the result back would lose it; BerichtenTik resets
// the optional itself for that reason.
QString Tekst(const std::optional<QString>& t)
{
    return t.value_or(QString());
}

// Stands in for the tiles when a query gave no rows. The fill methods call it after LeegLijst, so
// that the message is the list's only content.
void LeegTekst(TKvlScroll* lijst, const QString& tekst)
{
    const TKvlThema t = Thema();
    TKvlLabel* l = KvlTekst(lijst, tekst, t.TekstGrootte, t.TekstZacht, false);
    KvlZetMarges(l, QMargins(Px(t.Marge), 10, Px(t.Marge), 0));
    // The list can already be on screen when it is refilled, and Qt keeps a child that is added to
    // a visible parent hidden until it is shown explicitly.
    l->show();
}

// A page's bottom buttons, as high as they are and kept out from under the
// floating help button, where their ends would be hidden.
QWidget* OnderBalk(QWidget* pagina, QMargins marges)
{
    auto* balk = new QWidget(pagina);
    KvlDock(balk, KvlUitlijn::Onder, marges);
    KvlZetAutoHoogte(balk, true);
    KvlHoudHoekVrij(balk);
    return balk;
}

// Redraws a list once after it was refilled.
class TEenmaalTekenen {
public:
    // Painting stays off for the lifetime of this object, so clearing and adding tiles gives no
    // flicker in between. The widget must not be null and must outlive the object.
    explicit TEenmaalTekenen(QWidget* w) : FW(w) { FW->setUpdatesEnabled(false); }
    // Runs on every way out of the scope, also when building a tile throws; otherwise the list
    // would stay frozen. Turning updates on again makes Qt schedule the repaint by itself.
    ~TEenmaalTekenen() { FW->setUpdatesEnabled(true); }

private:
    QWidget* FW;
};

} // namespace

// ---------- pages ----------

void TFmxKlantKaart::BouwBehandelingen(QWidget* pagina)
{
    // The page has two parts: an entry block at the bottom, with its own dock for the report memo
    // and the buttons, and the treatment list in the remaining space. The list starts empty and is
    // filled by VulBehandelingen.
    const TKvlThema t = Thema();
    const int m = Px(t.Marge);
    auto* invoer = new QWidget(pagina);
    KvlDock(invoer, KvlUitlijn::Onder, QMargins(m, 6, m, 10), -1, 190);
    TKvlDock::Van(invoer);
    QWidget* knoppen = OnderBalk(invoer, {});
    FKnopVerslag = KaartKnop(knoppen, QStringLiteral("Verslag opslaan als behandeling van vandaag"), 0,
                             KvlUitlijn::Onder, QMargins(0, 6, 0, 0), -1, -1, [this] { VerslagTik(); });
    // Dictation comes later; the button stays hidden until then.
    FKnopInsprekenBeh = KaartKnop(knoppen, QStringLiteral("Inspreken"), 1, KvlUitlijn::Onder, QMargins(0, 6, 0, 0), -1,
                                  32, {});
    FKnopInsprekenBeh->hide();
    memVerslag = new QPlainTextEdit(invoer);
    memVerslag->setObjectName(QStringLiteral("verslag"));
    memVerslag->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    memVerslag->setPlaceholderText(QStringLiteral("Verslag van de behandeling"));
    // A placeholder disappears as soon as there is text, so a screen reader gets the same words as
    // a permanent name.
    memVerslag->setAccessibleName(memVerslag->placeholderText());
    KvlDock(memVerslag, KvlUitlijn::Vullen);
    FBehLijst = new TKvlScroll(pagina);
    KvlDock(FBehLijst, KvlUitlijn::Vullen);
}

void TFmxKlantKaart::BouwAnamnese(QWidget* pagina)
{
    const int m = Px(Thema().Marge);
    // The list on this page is filled by VulBehandelingen, together with the treatments; there is
    // no separate fill method for anamneses.
    FKnopAnamnese = KaartKnop(OnderBalk(pagina, QMargins(m, 6, m, 10)), QStringLiteral("Nieuwe anamnese (snel)"), 1,
                              KvlUitlijn::Onder, {}, -1, -1, [this] { AnamneseTik(); });
    FAnaLijst = new TKvlScroll(pagina);
    KvlDock(FAnaLijst, KvlUitlijn::Vullen);
}

void TFmxKlantKaart::BouwDossier(QWidget* pagina)
{
    const int m = Px(Thema().Marge);
    auto* balk = new QWidget(pagina);
    KvlDock(balk, KvlUitlijn::Boven, QMargins(m, 0, m, 0), -1, 44);
    // Beside the list the buttons go onto a second line.
    TKvlDock::Van(balk)->ZetOmslaan(true);
    cbDossierFilter = new QComboBox(balk);
    cbDossierFilter->setAccessibleName(QStringLiteral("Soort"));
    // These texts are more than captions: VulDossier passes the chosen one on to
    // TKlantData::Historie as the kind to look for. The first entry has to stay the unfiltered
    // one, because it is recognised by its index and not by its text.
    cbDossierFilter->addItems({QStringLiteral("(Alles)"), QStringLiteral("Behandeling"), QStringLiteral("Afspraak"),
                               QStringLiteral("Factuur"), QStringLiteral("Verkoop"), QStringLiteral("Betaling"),
                               QStringLiteral("Anamnese"), QStringLiteral("Voetonderzoek"),
                               QStringLiteral("Voetenkaart"), QStringLiteral("RIAB")});
    cbDossierFilter->setCurrentIndex(0);
    KvlDock(cbDossierFilter, KvlUitlijn::Links, QMargins(0, 7, 8, 7), 170);
    // Connected only after the items are in. Adding the first item moves the index from -1 to 0
    // and emits this signal, which would start VulDossier while FDosLijst has not been created
    // yet.
    connect(cbDossierFilter, &QComboBox::currentIndexChanged, this, [this] { VulDossier(); });
    const QMargins km(0, 6, 8, 6);
    FKnopVerversen = KaartKnop(balk, QStringLiteral("Verversen"), 1, KvlUitlijn::Links, km, 100, -1,
                               [this] { VulDossier(); });
    FKnopDeclaratie = KaartKnop(balk, QStringLiteral("Declaratie-overzicht..."), 1, KvlUitlijn::Links, km, 190, -1,
                                [this] { DeclaratieTik(); });
    FKnopZorgverlener = KaartKnop(balk, QStringLiteral("Rapport voor zorgverlener..."), 1, KvlUitlijn::Links, km, 220,
                                  -1, [this] { ZorgverlenerTik(); });
    FDosLijst = new TKvlScroll(pagina);
    KvlDock(FDosLijst, KvlUitlijn::Vullen);
}

// ---------- treatments and anamneses ----------

void TFmxKlantKaart::VulBehandelingen()
{
    // Without a client, or with a new one, there is no history to fetch and both lists stay as
    // they are.
    if (!FHeeftKlant || FIsNieuw)
        return;
    std::vector<TBehandelingRegel> behandelingen;
    std::vector<TAnamneseRegel> anamneses;
    // Both queries finish before either list is touched. If one of them fails, the user keeps the
    // old tiles in both lists instead of one new list beside an outdated one.
    try {
        behandelingen = TKlantData::Behandelingen(FKlant.Id);
        anamneses = TKlantData::Anamneses(FKlant.Id);
    } catch (const std::exception& e) {
        KvlMelding(QStringLiteral("Historie ophalen mislukt: ") + GebruikersTekst(e));
        return;
    }
    {
        // The block limits the painting pause to this list: updates are on again before the
        // anamnesis list gets its own turn.
        TEenmaalTekenen een(FBehLijst);
        LeegLijst(FBehLijst);
        for (const TBehandelingRegel& b : behandelingen)
            Tegel(FBehLijst, BehandelingTitel(b), b.Verslag, QString());
        if (behandelingen.empty())
            LeegTekst(FBehLijst, QStringLiteral("Nog geen behandelingen."));
    }
    {
        TEenmaalTekenen een(FAnaLijst);
        LeegLijst(FAnaLijst);
        for (const TAnamneseRegel& a : anamneses)
            Tegel(FAnaLijst, AnamneseTitel(a),
                  a.Conclusie.isEmpty() ? QString() : QStringLiteral("Conclusie: ") + a.Conclusie,
                  QStringLiteral("Simm's %1").arg(a.Simms));
        if (anamneses.empty())
            LeegTekst(FAnaLijst, QStringLiteral("Nog geen anamneses."));
    }
}

void TFmxKlantKaart::VerslagTik()
{
    // Saves the typed report along one of two routes. Without a treatment today it goes straight
    // to the dialog of NieuweBehandeling; with one, the user first chooses between adding to it
    // and making a separate one. The memo is cleared only after a successful save, so a failure or
    // a cancelled question never costs the typed text.
    if (!FHeeftKlant || FIsNieuw)
        return;
    const QString tekst = KvlMemoTekst(memVerslag, QString(), KvlMemoSchoon::Rand);
    if (tekst.isEmpty())
        return;
    std::optional<TBehandeling> vandaag;
    // Needed here only because BehandelingVandaag fills it in; NieuweBehandeling asks for the
    // value again itself.
    int laatsteType = 0;
    try {
        vandaag = TKlantData::BehandelingVandaag(FKlant.Id, laatsteType);
    } catch (const std::exception& e) {
        KvlMelding(QStringLiteral("Behandelingen ophalen mislukt: ") + GebruikersTekst(e));
        return;
    }
    if (!vandaag) {
        NieuweBehandeling(tekst);
        return;
    }
    const TBehandeling& b = *vandaag;
    // Both names stay empty if reading them throws. The question is then asked without them, since
    // adding the report depends only on the treatment itself.
    QString type, medewerker;
    try {
        if (b.BehandelingType)
            type = b.BehandelingType->Naam;
        if (b.Medewerker)
            medewerker = b.Medewerker->Naam;
    } catch (const std::exception&) {
        // The names only make the question clearer.
    }
    // One arg call with all three values fills the places in a single pass, so a percent sign
    // followed by a digit in a name is not taken for another place.
    const QString titel =
        QStringLiteral("Vandaag is er al een behandeling: %1 door %2 (%3). Het verslag aan die behandeling toevoegen?")
            .arg(type, medewerker, b.Datum.toString(QStringLiteral("HH:mm")));
    // The local optional is gone once this method returns, so the callback gets its own copy. The
    // shared pointer also lets the callback hand over a modifiable treatment, which a value
    // captured in a non-mutable lambda would not allow.
    auto behandeling = std::make_shared<TBehandeling>(b);
    KvlKeuze(FForm, titel,
             {QStringLiteral("Toevoegen aan deze behandeling"), QStringLiteral("Aparte nieuwe behandeling maken")},
             [this, zelf = QPointer<TFmxKlantKaart>(this), behandeling, tekst](int keuze) {
                 // The QPointer becomes null when the card is destroyed while the question is
                 // open. It has to be tested before any member is used, as the captured this would
                 // then point to nothing.
                 if (!zelf)
                     return;
                 // Answer 0 adds to the existing treatment and 1 opens the dialog for a new one,
                 // in the order of the two captions above. Another value does nothing and leaves
                 // the text in the memo.
                 if (keuze == 0) {
                     try {
                         // After a lost answer the report read back tells whether the text is on it.
                         const int id = behandeling->Id;
                         // Taken before the post, so that the check compares with the report as it
                         // was beforehand. With an old text "A" and a new text "B", the check
                         // receives both and can tell whether "B" was added to "A".
                         const QString oud = behandeling->Verslag.value_or(QString());
                         // The key joins treatment and text, for example "42/Eelt verwijderd", so
                         // a different report on the same treatment has a different key. The post
                         // refers to tekst by reference and is valid only during this call; the
                         // check holds copies of everything it needs.
                         FVerslagToe.Voer(
                             QString::number(id) + u'/' + tekst, [behandeling, &tekst] {
                                 TKlantData::VoegVerslagToe(*behandeling, tekst);
                             },
                             [id, oud, tekst] { return TKlantData::VerslagToegevoegd(id, oud, tekst); });
                     } catch (const std::exception& e) {
                         KvlMelding(QStringLiteral("Opslaan mislukt: ") + GebruikersTekst(e));
                         return;
                     }
                     memVerslag->clear();
                     VulBehandelingen();
                 } else if (keuze == 1) {
                     NieuweBehandeling(tekst);
                 }
             });
}

void TFmxKlantKaart::NieuweBehandeling(const QString& tekst)
{
    // Everything the dialog needs is fetched before it opens, so a failed query gives a message
    // and no half-filled dialog.
    std::vector<TKeuze> types, medewerkers;
    int laatsteType = 0;
    try {
        types = TKlantData::Behandeltypes();
        medewerkers = TKlantData::Medewerkers();
        // Called only for laatsteType, which becomes the preselected treatment type; the treatment
        // it returns is ignored here.
        TKlantData::BehandelingVandaag(FKlant.Id, laatsteType);
    } catch (const std::exception& e) {
        KvlMelding(QStringLiteral("Gegevens ophalen mislukt: ") + GebruikersTekst(e));
        return;
    }
    // Both choices are required for saving, so with either list empty the dialog could never be
    // completed.
    if (types.empty() || medewerkers.empty()) {
        KvlMelding(QStringLiteral("Er zijn geen actieve behandelingen of medewerkers. Leg die eerst vast onder Beheer."));
        return;
    }
    const TKvlThema t = Thema();
    const int m = Px(t.Marge);
    // The save callback is made before the combo boxes exist. It therefore shares these holders,
    // which are filled at the end of the method. The QPointer inside also turns null if a combo
    // box is destroyed.
    auto typeKeuze = std::make_shared<QPointer<QComboBox>>();
    auto medewerkerKeuze = std::make_shared<QPointer<QComboBox>>();
    QWidget* inhoud =
        MaakDialoog(QStringLiteral("Verslag opslaan als behandeling"), 440, 250,
                    [this, types, medewerkers, typeKeuze, medewerkerKeuze, tekst] {
                        // A combo box that is gone counts as -1, the same as no selection, so the
                        // single test below covers both cases.
                        const int ti = *typeKeuze ? (*typeKeuze)->currentIndex() : -1;
                        const int mi = *medewerkerKeuze ? (*medewerkerKeuze)->currentIndex() : -1;
                        if (ti < 0 || mi < 0)
                            return false;
                        try {
                            // Today's treatment of this type and employee with this report is what the post makes.
                            const int klant = FKlant.Id, type = types[size_t(ti)].Id, mw = medewerkers[size_t(mi)].Id;
                            FNieuweBehandeling.Voer(
                                QString::number(klant) + u'/' + tekst,
                                [this, type, mw, &tekst] { TKlantData::NieuweBehandeling(FKlant, type, mw, tekst); },
                                [klant, type, mw, tekst] { return TKlantData::ZoekBehandeling(klant, type, mw, tekst); });
                        } catch (const std::exception& e) {
                            KvlMelding(QStringLiteral("Opslaan mislukt: ") + GebruikersTekst(e));
                            return false;
                        }
                        // Reached only when the save did not throw. A failure returns false above
                        // and keeps the report in the memo for another attempt.
                        memVerslag->clear();
                        VulBehandelingen();
                        return true;
                    });
    // Builds a caption with its combo box and preselects the preferred id. With ids 4, 9 and 12, a
    // preference of 9 selects row 1; an unknown id, or 0 for no preference, leaves row 0. The
    // reference captures are fine because it is called only within this method.
    auto veld = [&](const QString& kop, const std::vector<TKeuze>& lijst, int voorkeurId, const QString& naam) {
        auto* l = new TKvlLabel(inhoud, kop);
        l->ZetLetter(t.KleinGrootte);
        l->ZetKleur(t.TekstZacht);
        KvlDock(l, KvlUitlijn::Boven, QMargins(m, 10, m, 0), -1, 18);
        auto* c = new QComboBox(inhoud);
        c->setObjectName(naam);
        int index = 0;
        for (size_t i = 0; i < lijst.size(); ++i) {
            c->addItem(lijst[i].Naam);
            if (voorkeurId > 0 && lijst[i].Id == voorkeurId)
                index = int(i);
        }
        c->setCurrentIndex(index);
        KvlDock(c, KvlUitlijn::Boven, QMargins(m, 2, m, 0), -1, 30);
        KvlLabelVoor(l, c);
        return c;
    };
    *typeKeuze = veld(QStringLiteral("Behandeling"), types, laatsteType, QStringLiteral("behandeling"));
    *medewerkerKeuze = veld(QStringLiteral("Medewerker"), medewerkers, TClientSession::Instance().MedewerkerId(),
                            QStringLiteral("medewerker"));
}

void TFmxKlantKaart::AnamneseTik()
{
    // The complaint is the only thing asked. It forms the key together with the client id, and
    // also what the check searches for, so both must use exactly the same text.
    if (!FHeeftKlant || FIsNieuw)
        return;
    KvlInvoer(QStringLiteral("Nieuwe anamnese"), QStringLiteral("Hoofdklacht:"), QString(),
              [this](const QString& klacht) {
                  try {
                      // An anamnesis of today with this complaint is what the post makes.
                      const int klant = FKlant.Id;
                      FNieuweAnamnese.Voer(
                          QString::number(klant) + u'/' + klacht, [this, &klacht] { TKlantData::NieuweAnamnese(FKlant, klacht); },
                          [klant, klacht] { return TKlantData::ZoekAnamnese(klant, klacht); });
                  } catch (const std::exception& e) {
                      KvlMelding(QStringLiteral("Opslaan mislukt: ") + GebruikersTekst(e));
                      return;
                  }
                  // Fetches treatments as well as anamneses, so the new anamnesis shows up through
                  // the same path as on a normal fill.
                  VulBehandelingen();
              });
}

// ---------- dossier history ----------

void TFmxKlantKaart::VulDossier()
{
    // Runs on a change of the filter and on the refresh button, each time with the current choice.
    if (!FHeeftKlant || FIsNieuw)
        return;
    const int i = cbDossierFilter->currentIndex();
    // Index 0 is the unfiltered entry and -1 means that nothing is selected; both give an empty
    // kind. Index 3, for example, passes "Factuur".
    const QString soort = i <= 0 ? QString() : cbDossierFilter->currentText();
    std::vector<THistorieRegel> regels;
    // The query comes before the list is emptied, so after a failure the previous history remains
    // visible beneath the message.
    try {
        regels = TKlantData::Historie(FKlant.Id, soort);
    } catch (const std::exception& e) {
        KvlMelding(QStringLiteral("Dossier ophalen mislukt: ") + GebruikersTekst(e));
        return;
    }
    TEenmaalTekenen een(FDosLijst);
    LeegLijst(FDosLijst);
    // An amount of zero gives an empty text, so entries without money do not show a meaningless
    // zero sum.
    for (const THistorieRegel& h : regels)
        Tegel(FDosLijst, HistorieTitel(h), h.Details, h.Bedrag.Eenheden() == 0 ? QString() : EuroTekst(h.Bedrag));
    if (regels.empty())
        LeegTekst(FDosLijst, QStringLiteral("Niets gevonden."));
}

// ---------- reports ----------

void TFmxKlantKaart::DeclaratieTik()
{
    // Asks for a year, with the current one filled in, then fetches that year's claimable
    // treatments and builds the printed overview. Without rows it stops with a message, so no
    // empty claim is printed.
    if (!FHeeftKlant || FIsNieuw)
        return;
    const int huidig = Klok::Vandaag().year();
    KvlInvoer(QStringLiteral("Declaratie-overzicht"), QStringLiteral("Jaar:"), QString::number(huidig),
              [this, huidig](const QString& antwoord) {
                  const int jaar = DeclaratieJaar(antwoord, huidig);
                  std::vector<THistorieRegel> regels;
                  try {
                      regels = TKlantData::Declaratie(FOpgeslagen.Id, jaar);
                  } catch (const std::exception& e) {
                      KvlMelding(QStringLiteral("Overzicht ophalen mislukt: ") + GebruikersTekst(e));
                      return;
                  }
                  if (regels.empty()) {
                      KvlMelding(QStringLiteral("Geen declarabele behandelingen gevonden in %1.").arg(jaar));
                      return;
                  }
                  // The rows were fetched with the id of this same record, so the heading and the
                  // table describe one client.
                  const TKlant& k = FOpgeslagen;
                  // The insurer has three sources. The stored text is the starting value; a linked
                  // insurer replaces it, taken from FVerzekeraars if its id is there and otherwise
                  // through the reference. A linked insurer prints as, for example, "Naam (UZOVI
                  // 1234)".
                  QString verzekeraar = Tekst(k.Verzekeraar);
                  if (k.VerzekeraarRef) {
                      const int id = k.VerzekeraarRef.Id();
                      const TVerzekeraar* gevonden = nullptr;
                      for (const TVerzekeraar& v : FVerzekeraars)
                          if (v.Id == id)
                              gevonden = &v;
                      try {
                          // Only the route through the reference is needed when the id is not in
                          // the list. It may throw, and because verzekeraar is assigned after
                          // that, the stored text is then still intact.
                          const TVerzekeraar& v = gevonden ? *gevonden : k.VerzekeraarRef.Waarde();
                          verzekeraar = QStringLiteral("%1 (UZOVI %2)").arg(v.Naam, v.UzoviCode);
                      } catch (const std::exception&) {
                          // Stays the stored insurer text.
                      }
                  }
                  // The year goes in first and the name last. In chained arg calls each later one
                  // searches the whole text again, so a name containing a place marker would be
                  // altered if it came first.
                  TKvlRapport r(QStringLiteral("Declaratie-overzicht %1 – %2").arg(jaar).arg(k.VolledigeNaam()));
                  r.Kop(TKlantData::Praktijk(QStringLiteral("PraktijkNaam")), 1);
                  r.Regel(QStringLiteral("KvK: ") + TKlantData::Praktijk(QStringLiteral("KvkNummer")) +
                              QStringLiteral("   AGB/registratie: ") +
                              TKlantData::Praktijk(QStringLiteral("PraktijkAgbCode")),
                          true);
                  r.Kop(QStringLiteral("Declaratie-overzicht %1").arg(jaar), 2);
                  r.Regel(QStringLiteral("Cliënt: ") + k.VolledigeNaam());
                  r.Regel(k.Straat + u' ' + k.Huisnummer + QStringLiteral(", ") + k.Postcode + u' ' + k.Plaats);
                  r.Regel(QStringLiteral("Verzekeraar: ") + verzekeraar + QStringLiteral("   Polisnummer: ") +
                          Tekst(k.Polisnummer));
                  std::vector<QStringList> rijen;
                  for (const THistorieRegel& h : regels)
                      rijen.push_back({DatumTekst(h.Datum.date()), h.Titel, h.Details, EuroTekst(h.Bedrag)});
                  // The 3 is the column of the amounts, counted from zero. It has to move along
                  // when a column is added or removed before it.
                  r.Tabel({QStringLiteral("Datum"), QStringLiteral("Behandeling"), QStringLiteral("Factuur"),
                           QStringLiteral("Bedrag")},
                          rijen, {3});
                  r.Ruimte();
                  // Added up from the same rows as the table above, so the total always belongs to
                  // what is printed.
                  r.Kop(QStringLiteral("Totaal declarabel: %1").arg(EuroTekst(DeclaratieTotaal(regels))), 3);
                  r.Voet(QStringLiteral("Dit overzicht kunt u indienen bij uw (aanvullende) zorgverzekering."));
                  try {
                      r.Toon(FForm);
                  } catch (const std::exception& e) {
                      KvlMelding(GebruikersTekst(e));
                  }
              });
}

void TFmxKlantKaart::ZorgverlenerTik()
{
    if (!FHeeftKlant || FIsNieuw)
        return;
    // The recipient is prefilled from the client's stored doctor. If there is none, the field
    // holds "Huisarts " with a trailing space, which the trimming in the callback reduces to
    // "Huisarts".
    KvlInvoer2(
        QStringLiteral("Rapport voor zorgverlener"), QStringLiteral("Bestemd voor (naam zorgverlener)"),
        QStringLiteral("Huisarts ") + Tekst(FOpgeslagen.Huisarts),
        QStringLiteral("Aangevraagd door (bv. cliënt zelf, huisarts, podotherapeut)"), QStringLiteral("Cliënt zelf"),
        [this](const QString& een, const QString& twee) {
            const QString voor = een.trimmed();
            const QString door = twee.trimmed();
            const TKlant& k = FOpgeslagen;
            std::vector<THistorieRegel> regels;
            try {
                // Recipient and requester go along with the query as well as onto the paper, so
                // both use the trimmed texts. Unlike the claim overview, an empty result does not
                // stop the report: it is then printed with a table without rows.
                regels = TKlantData::Zorgverlener(k.Id, voor, door);
            } catch (const std::exception& e) {
                KvlMelding(GebruikersTekst(e));
                return;
            }
            TKvlRapport r(QStringLiteral("Medische rapportage – ") + k.VolledigeNaam());
            r.Kop(TKlantData::Praktijk(QStringLiteral("PraktijkNaam")), 1);
            r.Regel(TKlantData::Praktijk(QStringLiteral("PraktijkTelefoon")) + QStringLiteral("  ") +
                        TKlantData::Praktijk(QStringLiteral("PraktijkEmail")),
                    true);
            r.Kop(QStringLiteral("Medische rapportage voetzorg"), 2);
            r.Kop(QStringLiteral("Bestemd voor: ") + voor, 3);
            r.Regel(QStringLiteral("Aangevraagd door: ") + door + QStringLiteral("   Opgesteld door: ") +
                    TClientSession::Instance().VolledigeNaam() + QStringLiteral("   Datum: ") +
                    DatumTekst(Klok::Vandaag()));
            QString betreft = QStringLiteral("Betreft: ") + k.VolledigeNaam();
            // An optional can hold a date that does not count as a real one, so both tests are
            // needed. Otherwise the line ends after the name.
            if (k.Geboortedatum && kvl::IsEchteDatum(*k.Geboortedatum))
                betreft += QStringLiteral(", geb. ") + DatumTekst(*k.Geboortedatum);
            r.Regel(betreft);
            r.Regel(QStringLiteral("Huisarts: ") + Tekst(k.Huisarts) + QStringLiteral("   Podotherapeut: ") +
                    Tekst(k.Podotherapeut));
            // The consent sentence is a statement about the client, so it is printed only with a
            // real consent date. Without one the report simply has no such line.
            if (k.ToestemmingDelenDatum && kvl::IsEchteDatum(*k.ToestemmingDelenDatum))
                r.Regel(QStringLiteral("Cliënt heeft op ") + DatumTekst(*k.ToestemmingDelenDatum) +
                            QStringLiteral(" toestemming gegeven voor het delen van deze gegevens."),
                        true);
            std::vector<QStringList> rijen;
            for (const THistorieRegel& h : regels)
                rijen.push_back({DatumTekst(h.Datum.date()), h.Soort, h.Titel, h.Details});
            r.Tabel({QStringLiteral("Datum"), QStringLiteral("Soort"), QStringLiteral("Onderwerp"),
                     QStringLiteral("Toelichting")},
                    rijen, {});
            r.Voet(QStringLiteral("Vertrouwelijk – uitsluitend bestemd voor de behandelend zorgverlener."));
            try {
                r.Toon(FForm);
            } catch (const std::exception& e) {
                KvlMelding(GebruikersTekst(e));
            }
        });
}

// ---------- message preferences ----------

void TFmxKlantKaart::BerichtenTik()
{
    // A new client is allowed here, unlike in the other actions, because nothing is fetched or
    // posted: the choices only go into the card's own state.
    if (!FHeeftKlant)
        return;
    const TKvlThema t = Thema();
    const int m = Px(t.Marge);
    // Position i belongs to BerichtSoortCodes[i], and the fill loop below writes by that index.
    // The 7 here and in the callback must therefore keep pace with the number of codes, or the
    // loop would write past the end.
    auto vinken = std::make_shared<std::array<QPointer<QCheckBox>, 7>>();
    // Read from the edit fields, so the title follows a name that has been typed but not saved.
    // Trimming removes the space that remains when one of the two is empty.
    const QString naam = (edVoornaam->text() + u' ' + edAchternaam->text()).trimmed();
    QWidget* inhoud = MaakDialoog(QStringLiteral("Berichten – ") + naam, 440, 330, [this, vinken] {
        std::array<bool, 7> aan{};
        // A box that no longer exists counts as unticked.
        for (size_t i = 0; i < aan.size(); ++i)
            aan[i] = (*vinken)[i] && (*vinken)[i]->isChecked();
        // The first kind has its own check box on the card and is kept there; the others are kept
        // in BerichtenUit.
        chkHerinnering->setChecked(aan[0]);
        const QString uit = BerichtenUitNa(Tekst(FKlant.BerichtenUit), aan);
        // No switched-off kinds is stored as an absent value and not as an empty text, so there is
        // one form for "everything on".
        if (uit.isEmpty())
            FKlant.BerichtenUit.reset();
        else
            FKlant.BerichtenUit = uit;
        // Marks the card as changed; the choices are kept only once the user saves the card, which
        // is what the message asks for.
        FGewijzigd = true;
        KvlMelding(QStringLiteral("Klik op Opslaan om de wijzigingen te bewaren."));
        return true;
    });
    auto* uitleg = new TKvlLabel(inhoud, QStringLiteral("Welke e-mails wil deze klant ontvangen? Klanten kunnen dit "
                                                        "ook zelf aanpassen via de link onderaan elke marketingmail."));
    uitleg->setWordWrap(true);
    uitleg->ZetLetter(t.KleinGrootte);
    uitleg->ZetKleur(t.TekstZacht);
    KvlDock(uitleg, KvlUitlijn::Boven, QMargins(m, 6, m, 4));
    KvlZetAutoHoogte(uitleg, true);
    const QString uit = Tekst(FKlant.BerichtenUit);
    for (size_t i = 0; i < BerichtSoortCodes.size(); ++i) {
        auto* v = new QCheckBox(BerichtSoortNamen[i], inhoud);
        v->setObjectName(BerichtSoortCodes[i]);
        // BerichtenUit lists what is switched off, hence the negation: a code in the list gives an
        // unticked box, and an empty list ticks them all. The first box follows the card's own
        // check box instead, including a change that has not been saved yet.
        v->setChecked(i == 0 ? chkHerinnering->isChecked() : !TagInLijst(uit, BerichtSoortCodes[i]));
        KvlDock(v, KvlUitlijn::Boven, QMargins(m, 2, m, 0), -1, 26);
        (*vinken)[i] = v;
    }
}
