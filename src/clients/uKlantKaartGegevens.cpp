// The "Gegevens" page of the client card: the form, filling and reading it
// back, saving, the BSN dialog, the WhatsApp link and the merge after a
// risk-inventory change.

#include "uFmxKlantKaart.h"
#include "uSamenvoegen.h"
#include "uFmxVraag.h"
#include "uDatum.h"
#include "uFout.h"
#include "uGebruikersTekst.h"

#include "uKlantData.h"
#include "uKlantRegels.h"
#include "uKlok.h"
#include "uKvlRapport.h"
#include "uKvlVeld.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <cmath>
#include <map>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

// Rounds to the nearest pixel, halves away from zero, so 7.5 becomes 8. A plain int cast would cut
// the fraction and make it 7.
int Px(float f)
{
    return int(std::lround(f));
}

// An absent value and an empty string look the same in the result. Lees decides per field which of
// the two goes back into the client.
QString Tekst(const std::optional<QString>& t)
{
    return t.value_or(QString());
}

// The widget of a field row: when the card is narrower than the row's
// columns, the fields give way (down to three quarters of their width), and
// where even that does not fit the columns wrap onto more lines, so no
// field is cut off at the card's edge; buttons and check boxes keep their
// width.
class TVeldRijVlak : public QWidget {
public:
    using QWidget::QWidget;
    // The minimum is the column's width without its margins; Nodig adds those itself. A column
    // that is not registered here counts as one that keeps its width.
    void Wijkt(QWidget* kolom, int minimum)
    {
        // The pointer serves as a key for the lookup in Nodig and is not dereferenced through the
        // map.
        FWijk[kolom] = minimum;
        KvlZetMinimumBreedte(kolom, minimum);
    }
    // What the row needs: at its columns' own widths on one line, or the
    // widest column given way as far as it can (the others wrap).
    int Nodig(bool volledig) const
    {
        int n = 0;
        // isHidden() is true for a column that was hidden itself, not for one whose parent is not
        // on screen yet. That matters because BouwGegevens measures the rows while the page is
        // still being built; a test on isVisible() could then find nothing and give 0.
        for (QObject* o : children())
            if (auto* w = qobject_cast<QWidget*>(o); w && !w->isHidden()) {
                const auto it = FWijk.find(w);
                const int b = KvlBreedteVan(w);
                const int deel = KvlMargesVan(w).left() + (volledig || it == FWijk.end() ? b : it->second) +
                                 KvlMargesVan(w).right();
                n = volledig ? n + deel : std::max(n, deel);
            }
        return n;
    }

private:
    std::map<const QWidget*, int> FWijk;
};

// A row of captioned columns, filled from the left.
class TVeldRij {
public:
    // hoogte has to hold the caption line of 18 plus the field below it: 52 for a field of 30, 118
    // for the memo of 92. Rows of check boxes have no caption and do with 26. The object itself is
    // a throwaway helper: the row widget belongs to its Qt parent, so it lives on when the local
    // TVeldRij goes out of scope.
    TVeldRij(QWidget* ouder, int hoogte)
    {
        FRij = new TVeldRijVlak(KvlDoel(ouder));
        KvlDock(FRij, KvlUitlijn::Boven, QMargins(Px(Thema().Marge), 4, Px(Thema().Marge), 0), -1, hoogte);
        TKvlDock::Van(FRij)->ZetOmslaan(true, 0);
    }
    // minimum: the least the field may give way to (-1: three quarters).
    template <class C>
    C* Veld(const QString& kop, C* c, int breedte, int hoogte = 30, int minimum = -1)
    {
        const TKvlThema t = Thema();
        auto* kolom = new QWidget(FRij);
        KvlDock(kolom, KvlUitlijn::Links, QMargins(0, 0, 12, 0), breedte);
        TKvlDock::Van(kolom);
        // a field gives way; a button's column keeps its caption
        if constexpr (!std::is_same_v<C, QWidget>)
            FRij->Wijkt(kolom, minimum >= 0 ? minimum : breedte * 3 / 4);
        auto* l = new TKvlLabel(kolom, kop);
        l->ZetLetter(t.KleinGrootte);
        l->ZetKleur(t.TekstZacht);
        KvlDock(l, KvlUitlijn::Boven, {}, -1, 18);
        // The callers pass a control made without a parent; from here on the column owns it and
        // deletes it.
        c->setParent(kolom);
        KvlDock(c, KvlUitlijn::Boven, {}, -1, hoogte);
        if constexpr (!std::is_same_v<C, QWidget>)
            KvlLabelVoor(l, c);
        return c;
    }
    // A check box sits straight in the row without a column and is not passed to Wijkt, so Nodig
    // counts its full width in both modes.
    QCheckBox* Vink(const QString& tekst, int breedte)
    {
        auto* v = new QCheckBox(tekst, FRij);
        KvlDock(v, KvlUitlijn::Links, {}, breedte);
        return v;
    }
    // Lets a caller dock something of its own in the row, as the "Berichten..." button does after
    // the two check boxes.
    QWidget* Rij() const { return FRij; }

private:
    TVeldRijVlak* FRij;
};

// The width the page's rows need: at their own widths, or given way.
int RijenNodig(const QWidget* inhoud, bool volledig)
{
    int n = 0;
    // dynamic_cast, because TVeldRijVlak has no Q_OBJECT macro and qobject_cast needs one.
    for (const QObject* o : inhoud->children())
        if (const auto* r = dynamic_cast<const TVeldRijVlak*>(o))
            n = std::max(n, KvlMargesVan(r).left() + r->Nodig(volledig) + KvlMargesVan(r).right());
    return n;
}

void Sectie(QWidget* ouder, const QString& tekst)
{
    const TKvlThema t = Thema();
    auto* l = new TKvlLabel(KvlDoel(ouder), tekst);
    l->ZetLetter(t.TekstGrootte + 1, true);
    l->ZetKleur(t.Primair);
    KvlDock(l, KvlUitlijn::Boven, QMargins(Px(t.Marge), 14, Px(t.Marge), 0), -1, 26);
}

// Made without a parent; Veld gives it one. The order of the items matters, since Vul and Lees
// exchange the row index with the client and not the text.
QComboBox* Keuze(const QStringList& items)
{
    auto* c = new QComboBox;
    c->addItems(items);
    return c;
}

void ZetWaarde(QLineEdit* e, const std::optional<QString>& w)
{
    e->setText(Tekst(w));
}

// Keeps a stored number within the rows of a combo box that starts at 0: with hoogste 3, a 5 gives
// row 3 and a -1 gives row 0. Without it an index out of range would leave the box without a
// choice.
int Klem(int w, int hoogste)
{
    return std::clamp(w, 0, hoogste);
}

// The consent texts and the medical names below serve both as check box captions and as field
// names in KaartSamenvoegTekst, so a change here shows in both places.
const char16_t* const kDelen = u"Toestemming delen zorgverleners";
const char16_t* const kAi = u"Toestemming foto's extern te laten beoordelen";
// The position is the contract: chkMedisch, the flag arrays in Vul, Lees and RiabBijgewerkt and
// the member names in KaartSamenvoegTekst all follow this order. Moving or inserting a name means
// changing all of them, and the index 9 in RiabBijgewerkt as well.
const char16_t* const kMedisch[11] = {u"Diabetes mellitus",
                                     u"Reumatische aandoening",
                                     u"Vaatlijden",
                                     u"Neuropathie",
                                     u"Antistolling (bloedverdunners)",
                                     u"Vertraagde wondgenezing",
                                     u"Verminderde weerstand",
                                     u"Roken",
                                     u"Pacemaker",
                                     u"Kunstgewricht / prothese",
                                     u"Oncologie"};

// The date appears behind the text only when the consent is on and the date is a real one. A date
// kept with a consent that is off, or a zero date, therefore does not show.
QString ToestemmingTekst(const char16_t* basis, bool aan, const std::optional<QDate>& datum)
{
    QString t = QString::fromUtf16(basis);
    if (aan && datum && kvl::IsEchteDatum(*datum))
        t += QStringLiteral(" (") + DatumTekst(*datum) + QStringLiteral(")");
    return t;
}

} // namespace

// Builds the widgets once and puts no client data in them; that is the work of Vul, which needs
// the members set here. The button bar is docked at the bottom before the scroll area takes the
// space that is left.
void TFmxKlantKaart::BouwGegevens(QWidget* pagina)
{
    const TKvlThema t = Thema();
    const int m = Px(t.Marge);

    auto* balk = new TKvlVlak(pagina);
    balk->ZetVulling(t.Vlak);
    KvlDock(balk, KvlUitlijn::Onder, {}, -1, Px(t.KnopHoogte) + 20);
    TKvlDock::Van(balk);
    auto* lijn = new TKvlVlak(balk);
    lijn->ZetVulling(t.Lijn);
    KvlDock(lijn, KvlUitlijn::Boven, {}, -1, 1);
    // Left of the window's round help button, which floats over the bar's right end.
    FKnopOpslaan = KaartKnop(balk, QStringLiteral("Opslaan"), 0, KvlUitlijn::Rechts,
                             QMargins(0, 9, m + kVraagKnopBreedte, 10), 160, -1, [this] { OpslaanTik(); });

    FScroll = new TKvlScroll(pagina);
    KvlDock(FScroll, KvlUitlijn::Vullen);

    Sectie(FScroll, QStringLiteral("Persoon"));
    TVeldRij r1(FScroll, 52);
    edVoornaam = r1.Veld(QStringLiteral("Voornaam *"), new QLineEdit, 170);
    edTussen = r1.Veld(QStringLiteral("Tussenvoegsel"), new QLineEdit, 100);
    edAchternaam = r1.Veld(QStringLiteral("Achternaam *"), new QLineEdit, 220);
    // The rows stand for the index of Geslacht that Vul sets and Lees reads back, so their order
    // must stay that of the type.
    cbGeslacht = r1.Veld(QStringLiteral("Geslacht"),
                         Keuze({QStringLiteral("Onbekend"), QStringLiteral("Man"), QStringLiteral("Vrouw")}), 120);
    dtGeboorte = r1.Veld(QStringLiteral("Geboortedatum"), new TGeboorteVeld(nullptr), 140);

    Sectie(FScroll, QStringLiteral("Adres en contact"));
    TVeldRij r2(FScroll, 52);
    edStraat = r2.Veld(QStringLiteral("Straat"), new QLineEdit, 260);
    edHuisnr = r2.Veld(QStringLiteral("Huisnummer"), new QLineEdit, 90);
    edPostcode = r2.Veld(QStringLiteral("Postcode"), new QLineEdit, 100);
    edPlaats = r2.Veld(QStringLiteral("Plaats"), new QLineEdit, 200);
    TVeldRij r3(FScroll, 52);
    edTelefoon = r3.Veld(QStringLiteral("Telefoon"), new QLineEdit, 160);
    edMobiel = r3.Veld(QStringLiteral("Mobiel"), new QLineEdit, 160);
    edEmail = r3.Veld(QStringLiteral("E-mail"), new QLineEdit, 300);
    edEmail->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    TVeldRij r4(FScroll, 52);
    edWhatsApp = r4.Veld(QStringLiteral("WhatsApp (leeg = mobiel)"), new QLineEdit, 160);
    edWhatsApp->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    {
        // A plain QWidget as the control makes this a button column: the blank caption keeps the
        // button level with the fields beside it.
        auto* kolom = r4.Veld(QStringLiteral(" "), new QWidget, 140);
        TKvlDock::Van(kolom);
        FKnopWhatsApp = KaartKnop(kolom, QStringLiteral("WhatsApp openen"), 1, KvlUitlijn::Vullen, {}, -1, -1,
                                  [this] { WhatsAppTik(); });
    }

    Sectie(FScroll, QStringLiteral("Zorg"));
    TVeldRij r5(FScroll, 52);
    edHuisarts = r5.Veld(QStringLiteral("Huisarts"), new QLineEdit, 240);
    edPodo = r5.Veld(QStringLiteral("Podotherapeut"), new QLineEdit, 240);
    TVeldRij r6(FScroll, 52);
    cbVerzekeraar = r6.Veld(QStringLiteral("Verzekeraar (uit de lijst of vrij)"), new QComboBox, 300);
    // Editable, because an insurer may also be typed freely. NoInsert keeps Enter from adding the
    // typed text to the list, which should hold just the entries of FVerzekeraars.
    cbVerzekeraar->setEditable(true);
    cbVerzekeraar->setInsertPolicy(QComboBox::NoInsert);
    edPolis = r6.Veld(QStringLiteral("Polisnummer"), new QLineEdit, 160);
    {
        auto* kolom = r6.Veld(QStringLiteral("Restitutie / verzamelfactuur"), new QWidget, 170);
        TKvlDock::Van(kolom);
        FKnopZorg = KaartKnop(kolom, QStringLiteral("BSN / groep..."), 1, KvlUitlijn::Vullen, {}, -1, -1,
                              [this] { ZorgTik(); });
    }
    TVeldRij r7(FScroll, 52);
    // Row and value are the same number here and for the care profile below, which is why both can
    // be stored as a bare index.
    cbSimms = r7.Veld(QStringLiteral("Simm's-classificatie"),
                      Keuze({QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}), 130);
    cbZorgprofiel = r7.Veld(QStringLiteral("Zorgprofiel"),
                            Keuze({QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                   QStringLiteral("4")}),
                            110);

    Sectie(FScroll, QStringLiteral("Medisch"));
    for (int rij = 0; rij < 4; ++rij) {
        TVeldRij r(FScroll, 26);
        // Three boxes to a row, cut off at 11: the last row starts at 9 and stops before 11, so it
        // holds "Kunstgewricht / prothese" and "Oncologie" only.
        for (int i = rij * 3; i < std::min(rij * 3 + 3, 11); ++i)
            chkMedisch[size_t(i)] = r.Vink(QString::fromUtf16(kMedisch[i]), 250);
    }
    TVeldRij r12(FScroll, 52);
    edAllergieen = r12.Veld(QStringLiteral("Allergieën"), new QLineEdit, 380);
    edMedicatie = r12.Veld(QStringLiteral("Medicatie"), new QLineEdit, 380);
    TVeldRij r13(FScroll, 118);
    // 772 is the width of the two fields above it with their gap: 380 + 12 + 380. The explicit
    // minimum of 300 matters for the page: three quarters would be 579, or 591 with the margin,
    // and the memo would then set the narrowest page instead of the consent box of 480.
    memBijzonderheden = r13.Veld(QStringLiteral("Bijzonderheden"), new QPlainTextEdit, 772, 92, 300);
    memBijzonderheden->setLineWrapMode(QPlainTextEdit::WidgetWidth);

    Sectie(FScroll, QStringLiteral("Toestemming en berichten"));
    TVeldRij r14(FScroll, 26);
    chkAvg = r14.Vink(QStringLiteral("Toestemming AVG"), 250);
    chkHerinnering = r14.Vink(QStringLiteral("Herinnering per e-mail"), 200);
    FKnopBerichten = KaartKnop(r14.Rij(), QStringLiteral("Berichten..."), 1, KvlUitlijn::Links, {}, 110, -1,
                               [this] { BerichtenTik(); });
    TVeldRij r15(FScroll, 26);
    chkDelen = r15.Vink(QString::fromUtf16(kDelen), 420);
    TVeldRij r16(FScroll, 26);
    chkAi = r16.Vink(QString::fromUtf16(kAi), 480);
    KvlRuimte(FScroll, 24);
    // The page scrolls sideways only below what its rows need given way.
    TKvlDock::Van(FScroll->widget())->ZetMinimumUitInhoud(false);
    // Comes after the last row, because it measures the rows that exist at this moment.
    FScroll->widget()->setMinimumWidth(RijenNodig(FScroll->widget(), false));

    // Must stay last: it looks up the fields that are present now, and one added afterwards would
    // not mark the card as changed.
    VolgWijzigingen();
}

// The width at which the fields need not give way, including the frame on both sides. The scroll
// bar is taken at its size hint, so its room is reserved even while it is not showing. Needs the
// page from BouwGegevens.
int TFmxKlantKaart::NodigeBreedte() const
{
    return RijenNodig(FScroll->widget(), true) + FScroll->verticalScrollBar()->sizeHint().width() +
           2 * FScroll->frameWidth();
}

// Ties the inputs on the page to FGewijzigd. FVullen holds that back while the code itself fills
// the fields, since setting a text or an index from code sends the same signals as a user's edit.
void TFmxKlantKaart::VolgWijzigingen()
{
    auto zet = [this] {
        if (!FVullen)
            FGewijzigd = true;
    };
    // The search goes through all levels below the page, so the fields inside the row columns are
    // found too. The dialog of ZorgTik is made later and is not covered; it sets FGewijzigd
    // itself.
    QWidget* inhoud = FScroll->Inhoud();
    for (QLineEdit* e : inhoud->findChildren<QLineEdit*>()) {
        // The editors inside combo boxes and date edits report through those.
        if (qobject_cast<QComboBox*>(e->parentWidget()) || qobject_cast<QAbstractSpinBox*>(e->parentWidget()))
            continue;
        KvlBijWijzig(e, zet);
    }
    for (QComboBox* c : inhoud->findChildren<QComboBox*>())
        KvlBijWijzig(c, zet);
    for (QCheckBox* v : inhoud->findChildren<QCheckBox*>())
        KvlBijWijzig(v, zet);
    for (QDateEdit* d : inhoud->findChildren<QDateEdit*>())
        KvlBijWijzig(d, zet);
    for (QPlainTextEdit* p : inhoud->findChildren<QPlainTextEdit*>())
        connect(p, &QPlainTextEdit::textChanged, this, zet);
}

// Fills the list and then shows the client's insurer, trying three sources in turn: the active
// insurer with the linked Id, the linked insurer itself, and finally the stored name. Without a
// link the stored name is used at once.
void TFmxKlantKaart::VulVerzekeraars()
{
    cbVerzekeraar->clear();
    for (const TVerzekeraar& v : FVerzekeraars)
        cbVerzekeraar->addItem(VerzekeraarTekst(v));
    QString tekst;
    if (FKlant.VerzekeraarRef) {
        const int id = FKlant.VerzekeraarRef.Id();
        bool gevonden = false;
        for (const TVerzekeraar& v : FVerzekeraars)
            if (v.Id == id) {
                tekst = VerzekeraarTekst(v);
                gevonden = true;
            }
        if (!gevonden) {
            // An insurer that is no longer active: its own name and code.
            try {
                // Getting the linked insurer can fail. The stored name then stands in, so the rest
                // of the card is still filled.
                tekst = VerzekeraarTekst(FKlant.VerzekeraarRef.Waarde());
            } catch (const std::exception&) {
                tekst = Tekst(FKlant.Verzekeraar);
            }
        }
    } else {
        tekst = Tekst(FKlant.Verzekeraar);
    }
    // Adding the first item makes the combo box choose it, which would show an insurer the client
    // does not have. Dropping the choice also clears the edit text, so this has to come before
    // setEditText.
    cbVerzekeraar->setCurrentIndex(-1);
    cbVerzekeraar->setEditText(tekst);
    // Read back from the widget and not copied from tekst, so that Lees compares with exactly what
    // the box returns when nobody has touched it.
    FVerzekeraarGetoond = cbVerzekeraar->currentText();
}

// Overwrites whatever is in the form with FKlant, so typed input that Lees has not taken over is
// lost. The fields count as unchanged afterwards.
void TFmxKlantKaart::Vul()
{
    FVullen = true;
    // The destructor clears FVullen on each way out, also when a call below throws. If the flag
    // stayed set, later edits would no longer mark the card as changed.
    struct TEinde {
        TFmxKlantKaart* k;
        ~TEinde() { k->FVullen = false; }
    } einde{this};
    const TKlant& k = FKlant;
    edVoornaam->setText(k.Voornaam);
    ZetWaarde(edTussen, k.Tussenvoegsel);
    edAchternaam->setText(k.Achternaam);
    // A value this client does not know shows as it came and stays unless chosen.
    cbGeslacht->setCurrentIndex(k.Geslacht.Index());
    // The placeholder is visible only while no row is chosen, so setting it for a known value does
    // no harm.
    cbGeslacht->setPlaceholderText(kvl::EnumTekst(k.Geslacht));
    // A zero date is shown as an empty field; Lees relies on this to tell it from a date the user
    // has wiped.
    if (k.Geboortedatum && kvl::IsEchteDatum(*k.Geboortedatum))
        dtGeboorte->ZetDatum(*k.Geboortedatum);
    else
        dtGeboorte->ZetLeeg();
    edStraat->setText(k.Straat);
    edHuisnr->setText(k.Huisnummer);
    edPostcode->setText(k.Postcode);
    edPlaats->setText(k.Plaats);
    ZetWaarde(edTelefoon, k.Telefoon);
    ZetWaarde(edMobiel, k.Mobiel);
    ZetWaarde(edWhatsApp, k.WhatsApp);
    ZetWaarde(edEmail, k.Email);
    ZetWaarde(edHuisarts, k.Huisarts);
    ZetWaarde(edPodo, k.Podotherapeut);
    VulVerzekeraars();
    ZetWaarde(edPolis, k.Polisnummer);
    // Same order as kMedisch.
    const bool vlaggen[11] = {k.Diabetes,  k.Reuma,   k.Vaatlijden, k.Neuropathie,  k.Antistolling,
                              k.VertraagdeWondgenezing, k.VerminderdeWeerstand, k.Roken, k.Pacemaker,
                              k.Kunstgewricht, k.Oncologie};
    for (size_t i = 0; i < 11; ++i)
        chkMedisch[i]->setChecked(vlaggen[i]);
    ZetWaarde(edAllergieen, k.Allergieen);
    ZetWaarde(edMedicatie, k.Medicatie);
    cbSimms->setCurrentIndex(Klem(k.SimmsClassificatie, 3));
    cbZorgprofiel->setCurrentIndex(Klem(k.Zorgprofiel, 4));
    chkAvg->setChecked(k.ToestemmingAvg);
    chkDelen->setChecked(k.ToestemmingDelen);
    // The caption follows the stored consent and not the box, so a fresh tick gets its date when
    // the card is filled again after saving.
    chkDelen->setText(ToestemmingTekst(kDelen, k.ToestemmingDelen, k.ToestemmingDelenDatum));
    chkAi->setChecked(k.ToestemmingAi);
    ZetAiTekst();
    chkHerinnering->setChecked(k.HerinneringPerEmail);
    memBijzonderheden->setPlainText(Tekst(k.Bijzonderheden));
    // Last, so that the card ends as unchanged whatever the filling did.
    FGewijzigd = false;
}

void TFmxKlantKaart::ZetAiTekst()
{
    chkAi->setText(ToestemmingTekst(kAi, FKlant.ToestemmingAi, FKlant.ToestemmingAiDatum));
}

// Takes the form over into FKlant and expects that Vul filled it from that same client: several
// fields look at the old value to decide. Initials, BSN, foot type and group are not on this page
// and stay as ZorgTik left them.
void TFmxKlantKaart::Lees()
{
    TKlant& k = FKlant;
    auto waarde = [](QLineEdit* e) { return std::optional<QString>(e->text().trimmed()); };
    k.Voornaam = edVoornaam->text().trimmed();
    k.Tussenvoegsel = waarde(edTussen);
    k.Achternaam = edAchternaam->text().trimmed();
    k.Geslacht.ZetIndex(cbGeslacht->currentIndex());
    // No date typed: the client keeps having none, and a zero date the
    // server sent for it goes back as it came.
    if (dtGeboorte->Leeg()) {
        // An empty field over a real stored date means that the user wiped it, so the date goes.
        // Only a stored date that is not a real one skips the reset.
        if (!k.Geboortedatum || kvl::IsEchteDatum(*k.Geboortedatum))
            k.Geboortedatum.reset();
    }
    else
        k.Geboortedatum = dtGeboorte->date();
    k.Straat = edStraat->text().trimmed();
    k.Huisnummer = edHuisnr->text().trimmed();
    k.Postcode = edPostcode->text().trimmed();
    k.Plaats = edPlaats->text().trimmed();
    k.Telefoon = waarde(edTelefoon);
    k.Mobiel = waarde(edMobiel);
    const QString whatsApp = edWhatsApp->text().trimmed();
    // Empty is stored as no number at all; WhatsAppTik then falls back on the mobile number, as
    // the caption promises.
    if (whatsApp.isEmpty())
        k.WhatsApp.reset();
    else
        k.WhatsApp = whatsApp;
    k.Email = waarde(edEmail);
    k.Huisarts = waarde(edHuisarts);
    k.Podotherapeut = waarde(edPodo);
    // The list goes first: a text that matches an entry sets link and name together, also when it
    // was typed. The second case is for a linked insurer outside the active list, whose text finds
    // no match; without it, saving an untouched card would drop the link. Any other text is a free
    // name, and an old link must go with it.
    const int v = ZoekVerzekeraar(FVerzekeraars, cbVerzekeraar->currentText());
    if (v >= 0) {
        k.VerzekeraarRef = kvl::TVerwijzing<TVerzekeraar>::Van(FVerzekeraars[size_t(v)]);
        k.Verzekeraar = FVerzekeraars[size_t(v)].Naam;
    } else if (k.VerzekeraarRef && cbVerzekeraar->currentText() == FVerzekeraarGetoond) {
        // untouched: link and name stay as stored
    } else {
        k.VerzekeraarRef.Wis();
        k.Verzekeraar = cbVerzekeraar->currentText().trimmed();
    }
    k.Polisnummer = waarde(edPolis);
    // Pointers in the order of kMedisch, so box i writes the flag that Vul showed in it.
    bool* vlaggen[11] = {&k.Diabetes,  &k.Reuma,   &k.Vaatlijden, &k.Neuropathie,  &k.Antistolling,
                         &k.VertraagdeWondgenezing, &k.VerminderdeWeerstand, &k.Roken, &k.Pacemaker,
                         &k.Kunstgewricht, &k.Oncologie};
    for (size_t i = 0; i < 11; ++i)
        *vlaggen[i] = chkMedisch[i]->isChecked();
    k.Allergieen = waarde(edAllergieen);
    k.Medicatie = waarde(edMedicatie);
    // No row chosen gives -1, which is stored as 0.
    k.SimmsClassificatie = std::max(cbSimms->currentIndex(), 0);
    k.Zorgprofiel = std::max(cbZorgprofiel->currentIndex(), 0);
    k.ToestemmingAvg = chkAvg->isChecked();
    // Compares the box with the old flag, so it has to run before the flag is overwritten. A
    // consent that was already on keeps its first date; only the step from off to on gets today's.
    // The AI consent below works the same way.
    if (chkDelen->isChecked() && !k.ToestemmingDelen)
        k.ToestemmingDelenDatum = Klok::Vandaag();
    k.ToestemmingDelen = chkDelen->isChecked();
    if (chkAi->isChecked() && !k.ToestemmingAi)
        k.ToestemmingAiDatum = Klok::Vandaag();
    // Withdrawing the consent clears its date, so ticking it again after a save starts with a new
    // one.
    if (!chkAi->isChecked())
        k.ToestemmingAiDatum.reset();
    k.ToestemmingAi = chkAi->isChecked();
    k.HerinneringPerEmail = chkHerinnering->isChecked();
    k.Bijzonderheden = KvlMemoNullTekst(memBijzonderheden, k.Bijzonderheden, KvlMemoSchoon::Niets);
}

// Pairs the member names of the client with the Dutch names the user knows, for the merge that
// Bewaar does against an older copy. Built on the first call and kept for the rest of the run, so
// the reference stays valid. It also names the fields of the ZorgTik dialog, which can change in
// the same save.
const kvl::TSamenvoegTekst& TFmxKlantKaart::KaartSamenvoegTekst()
{
    static const kvl::TSamenvoegTekst tekst = [] {
        kvl::TSamenvoegTekst t{QStringLiteral("De klant"),
                               {{QStringLiteral("Voornaam"), QStringLiteral("Voornaam")},
                                {QStringLiteral("Tussenvoegsel"), QStringLiteral("Tussenvoegsel")},
                                {QStringLiteral("Achternaam"), QStringLiteral("Achternaam")},
                                {QStringLiteral("Geslacht"), QStringLiteral("Geslacht")},
                                {QStringLiteral("Geboortedatum"), QStringLiteral("Geboortedatum")},
                                {QStringLiteral("Straat"), QStringLiteral("Straat")},
                                {QStringLiteral("Huisnummer"), QStringLiteral("Huisnummer")},
                                {QStringLiteral("Postcode"), QStringLiteral("Postcode")},
                                {QStringLiteral("Plaats"), QStringLiteral("Plaats")},
                                {QStringLiteral("Telefoon"), QStringLiteral("Telefoon")},
                                {QStringLiteral("Mobiel"), QStringLiteral("Mobiel")},
                                {QStringLiteral("Email"), QStringLiteral("E-mail")},
                                {QStringLiteral("WhatsApp"), QStringLiteral("WhatsApp")},
                                {QStringLiteral("Huisarts"), QStringLiteral("Huisarts")},
                                {QStringLiteral("Podotherapeut"), QStringLiteral("Podotherapeut")},
                                {QStringLiteral("Verzekeraar"), QStringLiteral("Verzekeraar")},
                                {QStringLiteral("VerzekeraarRef"), QStringLiteral("Verzekeraar (uit de lijst)")},
                                {QStringLiteral("Polisnummer"), QStringLiteral("Polisnummer")},
                                {QStringLiteral("Allergieen"), QStringLiteral("Allergieën")},
                                {QStringLiteral("Medicatie"), QStringLiteral("Medicatie")},
                                {QStringLiteral("SimmsClassificatie"), QStringLiteral("Simm's-classificatie")},
                                {QStringLiteral("Zorgprofiel"), QStringLiteral("Zorgprofiel")},
                                {QStringLiteral("Bijzonderheden"), QStringLiteral("Bijzonderheden")},
                                {QStringLiteral("ToestemmingAvg"), QStringLiteral("Toestemming AVG")},
                                {QStringLiteral("ToestemmingDelen"), QString::fromUtf16(kDelen)},
                                {QStringLiteral("ToestemmingAi"), QString::fromUtf16(kAi)},
                                {QStringLiteral("HerinneringPerEmail"), QStringLiteral("Herinnering per e-mail")},
                                {QStringLiteral("Voorletters"), QStringLiteral("Voorletters")},
                                {QStringLiteral("Bsn"), QStringLiteral("BSN")},
                                {QStringLiteral("TypeVoet"), QStringLiteral("Type voet")},
                                {QStringLiteral("KlantGroep"), QStringLiteral("Groep (verzamelfactuur)")}}};
        // The medical ticks, in the order of their boxes.
        const char16_t* const leden[11] = {u"Diabetes",     u"Reuma",
                                           u"Vaatlijden",   u"Neuropathie",
                                           u"Antistolling", u"VertraagdeWondgenezing",
                                           u"VerminderdeWeerstand", u"Roken",
                                           u"Pacemaker",    u"Kunstgewricht",
                                           u"Oncologie"};
        // Joins the two arrays by position: leden[5], VertraagdeWondgenezing, gets kMedisch[5],
        // "Vertraagde wondgenezing".
        for (size_t i = 0; i < 11; ++i)
            t.Koppen.emplace_back(QString::fromUtf16(leden[i]), QString::fromUtf16(kMedisch[i]));
        return t;
    }();
    return tekst;
}

// Checks the names, reads the form into FKlant and saves: a new client through FNieuweKlant, an
// existing one against FOpgeslagen, the copy from the last good save. After success the card is
// filled anew, and the listener hears the id.
void TFmxKlantKaart::OpslaanTik()
{
    if (!FHeeftKlant)
        return;
    // Tested on the widgets and before Lees, so a refused save leaves FKlant as it was.
    if (edVoornaam->text().trimmed().isEmpty() || edAchternaam->text().trimmed().isEmpty()) {
        KvlMelding(QStringLiteral("Voor- en achternaam zijn verplicht."));
        return;
    }
    Lees();
    // Kept aside because FIsNieuw can turn false below, while the steps after saving depend on how
    // the client started.
    const bool wasNieuw = FIsNieuw;
    try {
        if (FIsNieuw) {
            // A new client is its names and the time it was sent with: after
            // a lost answer the next press finds it before it posts again.
            auto verstuurd = std::make_shared<TKlant>();
            // Voer gets two actions that share one copy of the client: the first records what is
            // sent and posts it, the second searches by that record. The shared pointer is
            // captured by value, so the record lives as long as either action is kept.
            const TKlant k = FNieuweKlant.Voer(
                [this, verstuurd] {
                    *verstuurd = FKlant;
                    TKlantData::Bewaar(FKlant, nullptr, {}, &verstuurd->AangemaaktOp);
                    return FKlant;
                },
                [verstuurd] { return TKlantData::ZoekNieuweKlant(*verstuurd); });
            if (FNieuweKlant.Nagekeken()) {
                // The lost post stored the client: the card holds it from
                // here on, and what it shows now goes over it.
                FKlant.Id = k.Id;
                FKlant.AangemaaktOp = k.AangemaaktOp;
                FIsNieuw = false;
                // herhaalbaar: an existing client: only its fields are put
                TKlantData::Bewaar(FKlant, &k, KaartSamenvoegTekst());
            }
        } else {
            // herhaalbaar: an existing client: only its fields are put
            TKlantData::Bewaar(FKlant, &FOpgeslagen, KaartSamenvoegTekst());
        }
    } catch (const std::exception& e) {
        // FGewijzigd and FOpgeslagen are not touched on this path, and the form keeps its input,
        // so the user can press again.
        KvlMelding(QStringLiteral("Opslaan mislukt: ") + GebruikersTekst(e));
        return;
    }
    FGewijzigd = false;
    // The new basis for the next save; Bewaar gets it beside the changed client.
    FOpgeslagen = FKlant;
    const int id = FKlant.Id;
    if (wasNieuw) {
        if (id > 0) {
            // The client is already stored here, so a failure to open it gets its own message and
            // the listener is still told.
            try {
                Open(id);
            } catch (const std::exception& e) {
                KvlMelding(QStringLiteral("Klant openen mislukt: ") + GebruikersTekst(e));
            }
        }
    } else {
        // Shows what was really stored: trimmed texts and the date behind a consent that was just
        // given.
        Vul();
        ZetKop();
    }
    if (OnOpgeslagen)
        OnOpgeslagen(id);
}

// Works from the fields and not from FKlant, so a number can be tried before it is saved.
void TFmxKlantKaart::WhatsAppTik()
{
    QString nummer = edWhatsApp->text().trimmed();
    if (nummer.isEmpty())
        nummer = edMobiel->text().trimmed();
    const QString link = KvlWhatsAppLink(nummer);
    if (link.isEmpty()) {
        KvlMelding(QStringLiteral("Vul eerst een WhatsApp- of mobiel nummer in."));
        return;
    }
    KvlOpen(link);
}

// Edits the four fields that have no place on the page. OK writes them straight into FKlant and
// marks the card as changed; the server gets them with the next OpslaanTik. The form is not
// refilled, since Vul would wipe what the user has typed there but not saved.
void TFmxKlantKaart::ZorgTik()
{
    if (!FHeeftKlant)
        return;
    const std::vector<TKlantGroep> groepen = TKlantData::Groepen();
    const TKvlThema t = Thema();
    const int m = Px(t.Marge);
    // Filled below, read by OK while the dialog is still there.
    struct TVelden {
        QPointer<QLineEdit> voorletters, bsn;
        QPointer<QComboBox> typeVoet, groep;
    };
    // The OK action is handed over before the fields exist, because they need the dialog's content
    // widget as their parent. Both sides therefore share this holder. Its QPointers turn null when
    // the widgets are destroyed, which the action tests on bsn.
    auto velden = std::make_shared<TVelden>();
    QWidget* inhoud = MaakDialoog(QStringLiteral("BSN, voorletters, type voet en groep"), 460, 400, [this, velden,
                                                                                                    groepen] {
        if (!velden->bsn)
            return false;
        // Checked before anything is written, so a wrong BSN leaves all four fields of FKlant
        // alone.
        const QString fout = BsnFout(velden->bsn->text());
        if (!fout.isEmpty()) {
            KvlMelding(fout);
            return false;
        }
        auto waardeOfNull = [](const QString& s) {
            return s.isEmpty() ? std::optional<QString>() : std::optional<QString>(s);
        };
        FKlant.Voorletters = waardeOfNull(velden->voorletters->text().trimmed());
        FKlant.Bsn = waardeOfNull(BsnOpslag(velden->bsn->text()));
        FKlant.TypeVoet = waardeOfNull(velden->typeVoet->currentText().trimmed());
        // Row 0 is "(geen groep)", so row 3 is groepen[2], and row 0 gives -1, which clears the
        // group. The list is the copy captured when the dialog was made, the same one that filled
        // the rows.
        const int g = velden->groep->currentIndex() - 1;
        if (g >= 0 && size_t(g) < groepen.size())
            FKlant.KlantGroep = kvl::TVerwijzing<TKlantGroep>::Van(groepen[size_t(g)]);
        else
            FKlant.KlantGroep.Wis();
        FGewijzigd = true;
        KvlMelding(QStringLiteral("Klik op Opslaan om de wijzigingen te bewaren."));
        return true;
    });
    TKvlLabel* laatsteKop = nullptr;
    auto kop = [&](const QString& tekst) {
        auto* l = new TKvlLabel(inhoud, tekst);
        l->ZetLetter(t.KleinGrootte);
        l->ZetKleur(t.TekstZacht);
        KvlDock(l, KvlUitlijn::Boven, QMargins(m, 10, m, 0), -1, 18);
        laatsteKop = l;
    };
    // A field is placed under the caption just made, which names it.
    auto plaats = [&](QWidget* c) {
        KvlDock(c, KvlUitlijn::Boven, QMargins(m, 2, m, 0), -1, 30);
        // Takes the caption and forgets it in one step, so a next field cannot be linked to the
        // caption of the previous one. Each kop call therefore comes right before its plaats.
        KvlLabelVoor(std::exchange(laatsteKop, nullptr), c);
    };
    kop(QStringLiteral("Voorletters"));
    velden->voorletters = new QLineEdit(Tekst(FKlant.Voorletters), inhoud);
    velden->voorletters->setObjectName(QStringLiteral("voorletters"));
    plaats(velden->voorletters);
    kop(QStringLiteral("BSN"));
    velden->bsn = new QLineEdit(Tekst(FKlant.Bsn), inhoud);
    velden->bsn->setObjectName(QStringLiteral("bsn"));
    velden->bsn->setMaxLength(11);
    plaats(velden->bsn);
    kop(QStringLiteral("Type voet"));
    velden->typeVoet = new QComboBox(inhoud);
    velden->typeVoet->setObjectName(QStringLiteral("typevoet"));
    velden->typeVoet->setEditable(true);
    velden->typeVoet->setInsertPolicy(QComboBox::NoInsert);
    velden->typeVoet->addItems({QString(), QStringLiteral("Normale voet"), QStringLiteral("Platvoet"),
                                QStringLiteral("Holvoet"), QStringLiteral("Spreidvoet"),
                                QStringLiteral("Diabetische voet"), QStringLiteral("Reumatische voet"),
                                QStringLiteral("Overig")});
    // After addItems, because the first item added becomes the current one and sets the text. A
    // stored type that is not in the list still shows this way.
    velden->typeVoet->setEditText(Tekst(FKlant.TypeVoet));
    plaats(velden->typeVoet);
    kop(QStringLiteral("Groep (verzamelfactuur)"));
    velden->groep = new QComboBox(inhoud);
    velden->groep->setObjectName(QStringLiteral("groep"));
    velden->groep->addItem(QStringLiteral("(geen groep)"));
    int gekozen = 0;
    for (size_t i = 0; i < groepen.size(); ++i) {
        velden->groep->addItem(groepen[i].Naam);
        // One higher than the position in groepen, to make up for the "(geen groep)" row.
        if (FKlant.KlantGroep && FKlant.KlantGroep.Id() == groepen[i].Id)
            gekozen = int(i) + 1;
    }
    velden->groep->setCurrentIndex(gekozen);
    plaats(velden->groep);
    auto* noot = new TKvlLabel(inhoud, QStringLiteral("Geboortedatum, adres, verzekeraar (uit de lijst) en "
                                                      "polisnummer staan op het tabblad Gegevens."));
    noot->setWordWrap(true);
    noot->ZetLetter(t.KleinGrootte);
    noot->ZetKleur(t.TekstZacht);
    KvlDock(noot, KvlUitlijn::Boven, QMargins(m, 12, m, 0));
    KvlZetAutoHoogte(noot, true);
}

// Fetches the client again and merges in just what the inventory can change, so other unsaved
// input on the card stays. A new client is skipped. FVullen is on meanwhile, so these updates do
// not mark the card as changed.
void TFmxKlantKaart::RiabBijgewerkt()
{
    if (!FHeeftKlant || FIsNieuw)
        return;
    try {
        const TKlant n = TKlantData::Haal(FKlant.Id);
        FVullen = true;
        struct TEinde {
            TFmxKlantKaart* k;
            ~TEinde() { k->FVullen = false; }
        } einde{this};
        FKlant.SimmsClassificatie = n.SimmsClassificatie;
        FKlant.Zorgprofiel = n.Zorgprofiel;
        // Shown in the boxes as well as put in FKlant, because the next Lees takes the boxes as
        // the truth.
        cbSimms->setCurrentIndex(Klem(n.SimmsClassificatie, 3));
        cbZorgprofiel->setCurrentIndex(Klem(n.Zorgprofiel, 4));
        // Every flag but the artificial joint (index 9), only ever ticked.
        const bool vlaggen[11] = {n.Diabetes,  n.Reuma,   n.Vaatlijden, n.Neuropathie,  n.Antistolling,
                                  n.VertraagdeWondgenezing, n.VerminderdeWeerstand, n.Roken, n.Pacemaker,
                                  false, n.Oncologie};
        // Ticks are added and not removed, so one the user has just set and not saved survives.
        for (size_t i = 0; i < 11; ++i)
            if (i != 9 && vlaggen[i])
                chkMedisch[i]->setChecked(true);
        // Joins the text in the field with the fetched one instead of replacing it, so unsaved
        // typing is kept.
        edAllergieen->setText(VoegSamen(edAllergieen->text(), Tekst(n.Allergieen)));
        edMedicatie->setText(VoegSamen(edMedicatie->text(), Tekst(n.Medicatie)));
    } catch (...) {
        // The form itself was saved; the card just shows less of it.
    }
    // Outside the try, so the heading and the file are refreshed even when fetching the client
    // failed.
    ZetKop();
    VulDossier();
}
