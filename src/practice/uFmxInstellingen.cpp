/*
 * Builds two settings screens, one for the practice and one for its website, from calls that each
 * add a row to a tab. A row for a stored setting also adds a TInstVeld to FVelden, and that list
 * drives the rest: LaadWaarden fills the controls and remembers each value in Begin_, and Opslaan
 * writes the fields that differ from it. Secret fields are left empty on loading and count as
 * changed only when something is typed. The website key, the pictures and the pairing of a card
 * terminal work outside that list, through buttons that act at once.
 */
#include "uFmxInstellingen.h"

#include "uClientSession.h"
#include "uEntities.h"
#include "uFmxMailFooters.h"
#include "uFmxVraag.h"
#include "uFmxVoorraad.h"
#include "uFout.h"
#include "uGebruikersTekst.h"
#include "uKlok.h"
#include "uKvlEenmaal.h"
#include "uKvlGrid.h"
#include "uKvlPdf.h"
#include "uKvlThema.h"
#include "uKvlVeld.h"
#include "uKvlVenster.h"
#include "uLogboek.h"
#include "uLokaleInstellingen.h"
#include "uMailSjablonen.h"
#include "uPraktijkClient.h"
#include "uServerInstelling.h"
#include "uServiceInterfacesFactuur.h"
#include "uVerwijdering.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QCryptographicHash>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTabWidget>
#include <algorithm>
#include <cmath>
#include <exception>

namespace {

// Shared by the text, choice, secret and memo rows, so that their controls start at the same
// distance from the caption.
const QMargins VeldMarges(4, 2, 0, 2);

bool IsGeheimSoort(TInstSoort s) { return s == TInstSoort::isGeheim; }

// The money and percentage settings, stored as typed: what cannot be meant
// as such (a barcode scanned into them) is refused in the field.
TKvlGetal GetalSoortVan(const QString& sleutel)
{
    if (sleutel == u"NoShowFee")
        return TKvlGetal::Bedrag;
    if (sleutel == u"NoShowBtwPercentage")
        return TKvlGetal::Percentage;
    return TKvlGetal::Geen;
}

} // namespace

// ---------- rules ----------

bool IsGeheelGetalSleutel(const QString& sleutel)
{
    // Opslaan tests only these keys for a whole number. A new field of that kind needs its key
    // here as well as its row in a tab, else any text in it is accepted.
    static const QStringList sleutels{
        QStringLiteral("HerinneringUrenVooraf"),   QStringLiteral("AfzegUrenVooraf"),
        QStringLiteral("OnlineMinUrenVooraf"),     QStringLiteral("OnlineMaxDagenVooruit"),
        QStringLiteral("OnlineBufferMinuten"),     QStringLiteral("OnlineExtraMinutenNieuw"),
        QStringLiteral("OnlineMinGatMinuten"),     QStringLiteral("BetaalHerinneringDagen"),
        QStringLiteral("BetaalHerinneringMax")};
    return sleutels.contains(sleutel);
}

// Estimates the height from about 95 characters on a line and 18 per line, with integer division:
// 60 characters give 18 * 0 + 24 = 24, raised to 26, and 200 characters give 18 * 2 + 24 = 60. A
// row gets its height when it is made, so the estimate has to be enough for the wrapped text.
int UitlegHoogte(int lengte) { return std::max(26, 18 * (lengte / 95) + 24); }

// Grows with the text from a minimum of 160: "Mailteksten..." has 14 characters, so 105 + 24 = 129
// becomes 160, while "SumUp-terminal koppelen..." with 26 gets 195 + 24 = 219.
double KnopBreedte(const QString& tekst) { return std::max(160.0, 7.5 * double(tekst.length()) + 24.0); }

// Looks in the loaded settings first and reads the single setting only when the key is not found
// there. The default comes last and replaces nothing but an empty text: a stored "0" stays "0"
// where the default is "1", but a number field that was saved empty shows its default again.
QString LeesWaarde(const QString& sleutel, const QString& standaard)
{
    QString waarde;
    if (!ZoekPraktijkInstelling(sleutel, waarde))
        waarde = LeesPraktijkInstelling(sleutel);
    waarde = MetPraktijkTerugval(sleutel, waarde);
    return waarde.isEmpty() ? standaard : waarde;
}

// SchrijfPraktijk goes first and returns true for a key it has dealt with. The others go to the
// server and only then into the local copy, so when the server call throws, the copy still holds
// the old value.
void SchrijfWaarde(const QString& sleutel, const QString& waarde)
{
    if (SchrijfPraktijk(sleutel, waarde))
        return;
    SchrijfServerInstelling(sleutel, waarde);
    ZetPraktijkInstelling(sleutel, waarde);
}

// Returns the control's value in the form in which it is stored, so that Opslaan can compare it
// with Begin_ as plain text. A control that does not match its kind gives an empty text, or for a
// choice the first code.
QString ControlWaarde(const TInstVeld& veld)
{
    switch (veld.Soort) {
    case TInstSoort::isTekst:
    case TInstSoort::isGeheim:
        if (auto* e = qobject_cast<QLineEdit*>(veld.Control))
            return e->text().trimmed();
        return {};
    case TInstSoort::isVink:
        if (auto* v = qobject_cast<QCheckBox*>(veld.Control))
            return v->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
        return {};
    case TInstSoort::isKeuze: {
        auto* c = qobject_cast<QComboBox*>(veld.Control);
        const int i = c ? c->currentIndex() : -1;
        // The index leads to the stored code and not to the visible name: the second entry of
        // MfaOnthoudDagen shows "7 dagen" and gives "7". Without a selection the first code is
        // returned, or an empty text when there are no codes.
        if (i >= 0 && i < veld.Waarden.size())
            return veld.Waarden.at(i);
        return veld.Waarden.value(0);
    }
    case TInstSoort::isMemo:
        // Untouched, the text goes back exactly as it was read; changed,
        // with CR LF breaks and without blanks at its end.
        if (auto* m = qobject_cast<QPlainTextEdit*>(veld.Control))
            return KvlMemoTekst(m, veld.Begin_, KvlMemoSchoon::Staart);
        return {};
    default:
        return {};
    }
}

// Opslaan applies this to the value it writes and not to the one it compares. For the Iban key "ab
// 12.34 cd" becomes "AB1234CD"; KvkNummer loses only its blanks, and other keys pass unchanged.
// The reload after saving brings the tidied form into the field.
QString NormaliseerWaarde(const QString& sleutel, const QString& waarde)
{
    QString s = waarde;
    if (sleutel == u"KvkNummer") {
        s.remove(QLatin1Char(' '));
    } else if (sleutel == u"BtwNummer" || sleutel == u"Iban") {
        s.remove(QLatin1Char(' '));
        s.remove(QLatin1Char('.'));
        s = s.toUpper();
    }
    return s;
}

// The terminal list shows entries such as "T1 - Balie (online)", and the part before the first
// blank is the code, here "T1". A code typed by hand without blanks is returned whole. This works
// only while codes contain no blanks themselves.
QString TerminalCode(const QString& tekst)
{
    const QString s = tekst.trimmed();
    const qsizetype spatie = s.indexOf(QLatin1Char(' '));
    return spatie < 0 ? s : s.left(spatie);
}

// Takes 32 bytes from the operating system's random source and writes them as 64 hex digits after
// "kvl_", 68 characters in all.
QString MaakWebsiteSleutel()
{
    QByteArray bytes(32, '\0');
    QRandomGenerator* bron = QRandomGenerator::system();
    for (int i = 0; i < bytes.size(); i += 4) {
        const quint32 w = bron->generate();
        // Splits each 32-bit number into four bytes, lowest first: 0x11223344 gives 44, 33, 22,
        // 11. The length of 32 is a multiple of 4, so i + j stays inside the array; another length
        // would have to keep that.
        for (int j = 0; j < 4; ++j)
            bytes[i + j] = char((w >> (8 * j)) & 0xFF);
    }
    return QStringLiteral("kvl_") + QString::fromLatin1(bytes.toHex());
}

// Hashes the whole key, "kvl_" included, as UTF-8 and returns 64 lower-case hex digits. A
// comparison works only with a hash made in exactly the same way.
QString WebsiteSleutelHash(const QString& sleutel)
{
    return QString::fromLatin1(QCryptographicHash::hash(sleutel.toUtf8(), QCryptographicHash::Sha256).toHex());
}

// Holds just the last four characters and the day, enough to recognise a key without keeping it.
// This text is what the screen shows later, as the key itself is not stored.
QString WebsiteSleutelInfo(const QString& sleutel, const QDate& gemaakt)
{
    return QStringLiteral("eindigt op ") + sleutel.right(4) + QStringLiteral(", gemaakt ") +
           gemaakt.toString(QStringLiteral("d-M-yyyy"));
}

// ---------- screen ----------

TFmxInstellingen::TFmxInstellingen(QObject* eigenaar, QWidget* vorm, QWidget* ouder, bool website)
    : TFmxScherm(eigenaar, vorm, ouder), FForm(vorm), FWebsite(website)
{
    TKvlDock::Van(ouder);
    FLayout = KvlVulVlak(ouder);
    FLayout->setObjectName(website ? QStringLiteral("Website") : QStringLiteral("Instellingen"));
    Bouw();
}

// The "Opslaan" button calls back through a plain this pointer, so the layout with its buttons may
// not outlive the screen.
TFmxInstellingen::~TFmxInstellingen()
{
    // The controls belong to the layout, which the shell's page owns.
    if (FLayout)
        delete FLayout.data();
}

void TFmxInstellingen::Bouw()
{
    FBalk = new TKvlFilterBalk(FLayout);
    FBalk->Knop(QStringLiteral("Opslaan"), 90, [this] { Opslaan(); });
    FBalk->Tekst(QStringLiteral("Wijzigingen gelden voor de hele praktijk (alle computers en de app), behalve de "
                                "pinterminal."));
    // Stays hidden until LaadWaarden finds that settings could not be read. It stands above the
    // tabs, so the warning is visible on whichever tab is open.
    FLblLaadFout = new TKvlLabel(FLayout);
    FLblLaadFout->setObjectName(QStringLiteral("LaadFout"));
    FLblLaadFout->ZetKleur(Thema().Fout);
    FLblLaadFout->setWordWrap(true);
    KvlDock(FLblLaadFout, KvlUitlijn::Boven, QMargins(12, 8, 12, 4), -1, 44);
    FLblLaadFout->hide();
    FTabs = new QTabWidget(FLayout);
    KvlDock(FTabs, KvlUitlijn::Vullen);
    if (FWebsite)
        DefinieerWebsite();
    else
        Definieer();
    FTabs->setCurrentIndex(0);
}

// Loading overwrites the controls, including input that was not saved. Without a connection
// nothing is touched.
void TFmxInstellingen::Laad()
{
    if (Online())
        LaadWaarden();
}

// ---------- builders ----------

void TFmxInstellingen::NieuwTabblad(const QString& kop)
{
    // Makes the page and sets FHuidigTab, the parent of the rows that follow. A tab therefore has
    // to be opened before the first row is added, and a row lands on the tab opened last.
    auto* scroll = new TKvlScroll(nullptr);
    scroll->setObjectName(QStringLiteral("Tab.") + kop);
    // The page scrolls on past its last line by the window's round help
    // button, which floats over its lower right corner: the end of a long
    // explanation there is not hidden under it.
    KvlZetOpvulling(scroll->Inhoud(), QMargins(8, 8, 16, 8 + kVraagKnopRuimte));
    FTabs->addTab(scroll, kop);
    FHuidigTab = scroll->Inhoud();
}

// The height is fixed at this point. Callers with text of varying length have to work it out
// beforehand, as VoegUitleg does.
QWidget* TFmxInstellingen::NieuweRij(int hoogte)
{
    auto* rij = new QWidget(FHuidigTab);
    TKvlDock::Van(rij);
    KvlDock(rij, KvlUitlijn::Boven, {}, -1, hoogte);
    return rij;
}

// Without a caption the label stays empty, without the colon, but still takes up its column, so
// the control beside it keeps its place.
TKvlLabel* TFmxInstellingen::Bijschrift(QWidget* rij, const QString& kop)
{
    auto* l = new TKvlLabel(rij, kop.isEmpty() ? QString() : kop + QStringLiteral(" : "));
    l->ZetLetter(Thema().TekstGrootte);
    l->setAlignment(Qt::AlignRight | Qt::AlignTop);
    // A caption longer than its column wraps beside its memo instead of losing its start.
    l->setWordWrap(true);
    // The width of 290 plus the left margin of 4 in VeldMarges makes 294, the indent used by rows
    // without a caption: explanations, tick boxes and buttons. Change these numbers together or
    // the rows no longer line up.
    KvlDock(l, KvlUitlijn::Links, QMargins(0, 6, 0, 0), 290);
    return l;
}

// A heading is only drawn and gets no entry in FVelden, so loading and saving do not meet it. The
// same goes for explanations and buttons.
void TFmxInstellingen::VoegKop(const QString& tekst)
{
    QWidget* rij = NieuweRij(36);
    auto* l = new TKvlLabel(rij, tekst);
    l->ZetLetter(14, true);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    KvlDock(l, KvlUitlijn::Vullen, QMargins(0, 12, 0, 0));
}

void TFmxInstellingen::VoegUitleg(const QString& tekst)
{
    QWidget* rij = NieuweRij(UitlegHoogte(int(tekst.length())));
    auto* l = new TKvlLabel(rij, tekst);
    l->setWordWrap(true);
    l->ZetLetter(12);
    l->ZetKleur(Thema().TekstZacht);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    KvlDock(l, KvlUitlijn::Vullen, QMargins(294, 0, 0, 0));
}

// Adds one text setting. The key serves as object name and as the name under which the value is
// stored. The default is a real value shown when nothing is stored, while prompt is only a grey
// hint: WebKleur shows "#1A5964" in an empty field, and its value remains empty.
void TFmxInstellingen::VoegTekst(const QString& sleutel, const QString& kop, const QString& standaard, int breedte,
                                 const QString& prompt)
{
    QWidget* rij = NieuweRij(32);
    TKvlLabel* l = Bijschrift(rij, kop);
    auto* e = new QLineEdit(rij);
    e->setObjectName(sleutel);
    e->setPlaceholderText(prompt);
    // Only the amount and the percentage of the no-show rule get this check. Opslaan later asks
    // the field itself for its kind and refuses to save while its text does not fit.
    if (const TKvlGetal soort = GetalSoortVan(sleutel); soort != TKvlGetal::Geen)
        KvlZetGetal(e, soort);
    KvlDock(e, KvlUitlijn::Links, VeldMarges, breedte);
    KvlLabelVoor(l, e);
    TInstVeld v;
    v.Soort = TInstSoort::isTekst;
    v.Sleutel = sleutel;
    v.Tekst = kop;
    v.Standaard = standaard;
    v.Hint = prompt;
    v.Breedte = float(breedte);
    // The row is the parent that owns the control; FVelden only refers to it. The list may
    // therefore not be used once the layout is gone.
    v.Control = e;
    FVelden.push_back(std::move(v));
}

// The caption is the box's own text, so the row needs no separate label. The default has to be "1"
// or "0", the two values ControlWaarde gives for a tick box.
void TFmxInstellingen::VoegVink(const QString& sleutel, const QString& kop, const QString& standaard)
{
    QWidget* rij = NieuweRij(28);
    auto* c = new QCheckBox(kop, rij);
    c->setObjectName(sleutel);
    KvlDock(c, KvlUitlijn::Vullen, QMargins(294, 0, 0, 0));
    TInstVeld v;
    v.Soort = TInstSoort::isVink;
    v.Sleutel = sleutel;
    v.Tekst = kop;
    v.Standaard = standaard;
    v.Control = c;
    FVelden.push_back(std::move(v));
}

// The two lists run side by side: the combo shows namen[i] and codes[i] is stored. They need the
// same length and the same order, or a visible choice would save another one's code.
void TFmxInstellingen::VoegKeuze(const QString& sleutel, const QString& kop, const QString& standaard,
                                 const QStringList& codes, const QStringList& namen)
{
    QWidget* rij = NieuweRij(32);
    TKvlLabel* l = Bijschrift(rij, kop);
    auto* c = new QComboBox(rij);
    c->setObjectName(sleutel);
    c->addItems(namen);
    KvlDock(c, KvlUitlijn::Links, VeldMarges, 300);
    KvlLabelVoor(l, c);
    TInstVeld v;
    v.Soort = TInstSoort::isKeuze;
    v.Sleutel = sleutel;
    v.Tekst = kop;
    v.Standaard = standaard;
    v.Waarden = codes;
    v.Namen = namen;
    v.Breedte = 300;
    v.Control = c;
    FVelden.push_back(std::move(v));
}

void TFmxInstellingen::VoegMemo(const QString& sleutel, const QString& kop, const QString& standaard, int hoogte)
{
    // The margins take 2 above and 2 below the memo, which the extra 6 has to cover.
    QWidget* rij = NieuweRij(hoogte + 6);
    TKvlLabel* l = Bijschrift(rij, kop);
    auto* m = new QPlainTextEdit(rij);
    m->setObjectName(sleutel);
    m->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // The tab key moves on to the next field instead of putting a tab character into the text.
    m->setTabChangesFocus(true);
    KvlDock(m, KvlUitlijn::Vullen, VeldMarges);
    KvlLabelVoor(l, m);
    TInstVeld v;
    v.Soort = TInstSoort::isMemo;
    v.Sleutel = sleutel;
    v.Tekst = kop;
    v.Standaard = standaard;
    v.Hoogte = float(hoogte);
    v.Control = m;
    FVelden.push_back(std::move(v));
}

// Takes no default, because a value is not shown here anyway. Loading leaves Begin_ empty for this
// kind, and the hint in the field tells whether a secret is stored.
void TFmxInstellingen::VoegGeheim(const QString& sleutel, const QString& kop)
{
    QWidget* rij = NieuweRij(32);
    TKvlLabel* l = Bijschrift(rij, kop);
    auto* e = new QLineEdit(rij);
    KvlLabelVoor(l, e);
    e->setObjectName(sleutel);
    // Masked for good: no reveal, no copy, no menu, nothing remembered by an input method.
    e->setEchoMode(QLineEdit::Password);
    e->setContextMenuPolicy(Qt::NoContextMenu);
    e->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    KvlDock(e, KvlUitlijn::Links, VeldMarges, 300);
    TInstVeld v;
    v.Soort = TInstSoort::isGeheim;
    v.Sleutel = sleutel;
    v.Tekst = kop;
    v.Breedte = 300;
    v.Control = e;
    FVelden.push_back(std::move(v));
}

void TFmxInstellingen::VoegKnop(const QString& tekst, TProc actie)
{
    QWidget* rij = NieuweRij(34);
    auto* b = new QPushButton(tekst, rij);
    // The button is also the context object of the connection, so the callback ends together with
    // the button. An empty action makes a button that does nothing when clicked.
    QObject::connect(b, &QPushButton::clicked, b, [actie] {
        if (actie)
            actie();
    });
    KvlDock(b, KvlUitlijn::Links, QMargins(294, 3, 0, 3), int(std::lround(KnopBreedte(tekst))));
}

// Adds a heading with three buttons for one picture. No field goes into FVelden: each button works
// on the server directly, so a picture does not wait for "Opslaan". The name identifies the stored
// picture, and the title is only for people.
void TFmxInstellingen::Afbeelding(const QString& naam, const QString& titel)
{
    VoegKop(titel);
    QWidget* rij = NieuweRij(34);
    QPointer<TFmxInstellingen> zelf(this);
    // The three buttons share one callback through a pointer to a method, which is why the three
    // methods have the same parameters even where one of them is not needed.
    const std::pair<const char16_t*, void (TFmxInstellingen::*)(const QString&, const QString&)> knoppen[] = {
        {u"Bekijken", &TFmxInstellingen::AfbeeldingBekijken},
        {u"Kiezen...", &TFmxInstellingen::AfbeeldingKiezen},
        {u"Verwijderen", &TFmxInstellingen::AfbeeldingVerwijderen}};
    // Only the first button gets the indent of 294; the ones after it stand 6 from their
    // neighbour.
    int links = 294;
    for (const auto& knop : knoppen) {
        const char16_t* tekst = knop.first;
        // Copied out of the local table, because the callback runs long after that table is gone.
        const auto actie = knop.second;
        auto* b = new QPushButton(QString::fromUtf16(tekst), rij);
        b->setObjectName(QStringLiteral("Afbeelding.") + naam + QLatin1Char('.') + QString::fromUtf16(tekst));
        QObject::connect(b, &QPushButton::clicked, b, [zelf, actie, naam, titel] {
            if (zelf)
                (zelf->*actie)(naam, titel);
        });
        KvlDock(b, KvlUitlijn::Links, QMargins(links, 3, 0, 3), 120);
        links = 6;
    }
}

// ---------- the two tables ----------

void TFmxInstellingen::Definieer()
{
    // Captions hold characters outside ASCII, such as the accents in "één", and are therefore read
    // as UTF-8.
    const auto T = [](const char* s) { return QString::fromUtf8(s); };
    // The button callbacks below test this pointer before they use the screen, so a click after it
    // was destroyed does nothing.
    QPointer<TFmxInstellingen> zelf(this);

    NieuwTabblad(T("Praktijk"));
    VoegKop(T("Gegevens van de praktijk"));
    VoegUitleg(T("Deze gegevens staan één keer in de database: de factuuropmaak, de website en de afdrukken tonen "
                 "dezelfde waarden."));
    VoegTekst(T("PraktijkNaam"), T("Naam"), {}, 300);
    VoegTekst(T("PraktijkEmail"), T("E-mailadres"), {}, 300);
    VoegTekst(T("PraktijkAdres"), T("Adres"), {}, 300);
    VoegTekst(T("PraktijkPostcode"), T("Postcode"), {}, 100);
    VoegTekst(T("PraktijkPlaats"), T("Plaats"), {}, 220);
    VoegTekst(T("PraktijkTelefoon"), T("Telefoon"), {}, 180);
    VoegTekst(T("PraktijkMobiel"), T("Mobiel"), {}, 180);
    VoegTekst(T("PraktijkWhatsApp"), T("WhatsApp (leeg = mobiel)"), {}, 180);
    VoegTekst(T("PraktijkWebsite"), T("Website"), {}, 300, T("https://..."));
    VoegTekst(T("KvkNummer"), T("KvK-nummer"), {}, 140);
    VoegTekst(T("BtwNummer"), T("Btw-nummer"), {}, 180, T("NL000000000B01"));
    VoegTekst(T("Iban"), T("IBAN"), {}, 260);
    VoegTekst(T("PraktijkAgbCode"), T("AGB-code praktijk"), {}, 140);

    NieuwTabblad(T("Afspraken en e-mail"));
    VoegKop(T("Bevestigingen en herinneringen"));
    // With nothing stored the box is shown ticked. That default also becomes Begin_, so it is not
    // written to the server until someone changes the box.
    VoegVink(T("BevestigingPerEmail"), T("Afspraakbevestiging per e-mail sturen"), T("1"));
    VoegTekst(T("HerinneringUrenVooraf"), T("Herinnering (uren vooraf)"), T("24"), 80);
    VoegUitleg(T("De mails gaan via de centrale mailserver van Kravelin met de naam en het adres van de praktijk als "
                 "afzender."));
    VoegKnop(T("Mailteksten..."), [zelf] {
        if (zelf)
            FmxMailTeksten(zelf->FForm);
    });
    VoegKnop(T("E-mailhandtekeningen..."), [zelf] {
        if (zelf)
            FmxMailFooters(zelf->FForm);
    });

    NieuwTabblad(T("Online boeken"));
    VoegKop(T("Online boeken en betalen"));
    VoegVink(T("OnlineBoekenActief"), T("Online boeken via de website aan"), T("1"));
    VoegVink(T("OnlineAanHuis"), T("Ook behandelingen aan huis online boekbaar"), T("1"));
    VoegGeheim(T("MollieApiSleutel"), T("Mollie API-sleutel"));
    VoegUitleg(T("Gebruik de test- of live-sleutel uit het Mollie-dashboard; de sleutel is nodig voor betaallinks, "
                 "aanbetalingen en de QR-code op facturen."));
    VoegTekst(T("AfzegUrenVooraf"), T("Kosteloos afzeggen tot (uren vooraf)"), T("24"), 80);
    VoegTekst(T("NoShowFee"), T("No-show vergoeding (euro)"), {}, 100, T("leeg = geen"));
    VoegTekst(T("NoShowBtwPercentage"), T("Btw over no-show (%)"), T("0"), 80);
    VoegTekst(T("OnlineBoekenDomeinen"), T("Websites die mogen boeken"), {}, 420,
              T("bv. voetzorg-voorbeeld.nl, www.voetzorg-voorbeeld.nl"));
    VoegKop(T("WordPress-plugin"));
    {
        // Built by hand because this row can only be read: it shows WebsiteSleutelInfo, which
        // NieuweWebsiteSleutel writes and Opslaan does not. The website screen does not make this
        // label, hence the tests for null wherever it is used.
        QWidget* rij = NieuweRij(32);
        Bijschrift(rij, T("Websitesleutel"));
        FLblWebSleutel = new TKvlLabel(rij, T("nog geen sleutel"));
        FLblWebSleutel->setObjectName(T("WebsiteSleutelInfo"));
        FLblWebSleutel->ZetLetter(Thema().TekstGrootte);
        FLblWebSleutel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        KvlDock(FLblWebSleutel, KvlUitlijn::Links, QMargins(4, 6, 0, 0), 300);
    }
    // Works at once and separately from "Opslaan": other changes on the tab are neither saved nor
    // lost by it.
    VoegKnop(T("Nieuwe websitesleutel..."), [zelf] {
        if (zelf)
            zelf->NieuweWebsiteSleutel();
    });

    NieuwTabblad(T("Online boeken: regels"));
    VoegKop(T("Wanneer kan er geboekt worden"));
    VoegTekst(T("OnlineMinUrenVooraf"), T("Minimaal vooraf (uren)"), T("2"), 80);
    VoegTekst(T("OnlineMaxDagenVooruit"), T("Maximaal vooruit (dagen)"), T("90"), 80);
    VoegTekst(T("OnlineBufferMinuten"), T("Rusttijd na een behandeling (min)"), T("0"), 80);
    VoegTekst(T("OnlineExtraMinutenNieuw"), T("Extra tijd nieuwe klant (min)"), T("0"), 80);
    VoegUitleg(T("De rusttijd kan per behandeling anders (Behandelingen, online). De online tijden per medewerker "
                 "staan in het Rooster."));
    VoegKop(T("Gaten in de agenda voorkomen"));
    VoegVink(T("OnlineGatloos"),
             T("Alleen tijden aansluitend op een andere afspraak (een lege dag blijft vrij te kiezen)"), T("0"));
    VoegTekst(T("OnlineMinGatMinuten"), T("Geen restgaatjes kleiner dan (min)"), T("0"), 80);
    VoegKop(T("Klanten"));
    VoegVink(T("OnlineKlantenstop"), T("Klantenstop: geen nieuwe klanten via de website"), T("0"));
    VoegMemo(T("OnlineKlantenstopTekst"), T("Tekst bij een klantenstop"), {}, 50);
    VoegVink(T("OnlineMeerdere"), T("Meerdere behandelingen in één boeking toestaan"), T("0"));
    VoegVink(T("OnlineKiesMedewerker"), T("Klant mag een medewerker kiezen (anders: automatisch de minst drukke)"),
             T("0"));
    VoegTekst(T("OnlineVraag"), T("Ja/nee-vraag in het formulier"), {}, 420,
              T("bv. Wilt u advies over verzorgingsproducten?"));
    VoegKop(T("Mededeling op de boekingspagina"));
    VoegMemo(T("OnlineMelding"), T("Mededeling"), {}, 60);
    VoegTekst(T("OnlineMeldingVan"), T("Tonen vanaf (dd-mm-jjjj)"), {}, 120, T("leeg = direct"));
    VoegTekst(T("OnlineMeldingTot"), T("Tonen tot en met"), {}, 120, T("leeg = altijd"));
    VoegKop(T("Intakeformulieren"));
    VoegTekst(T("IntakePaginaUrl"), T("Pagina met het boekingsformulier"), {}, 420,
              T("bv. https://www.voetzorg-voorbeeld.nl/afspraak"));

    NieuwTabblad(T("Zorg, betalen en beveiliging"));
    VoegKop(T("Zorgverzekeringsnota (restitutienota, Vektis GDS)"));
    VoegUitleg(T("De AGB-code en de website van de praktijk staan op het tabblad Praktijk. De persoonlijke AGB-code "
                 "per behandelaar staat bij Medewerkers; prestatie- en diagnosecodes bij de behandeling."));
    VoegKop(T("Betaalverzoek per e-mail (Mollie-betaallink)"));
    VoegVink(T("BetaalHerinneringAan"), T("Automatisch herinneren als er niet betaald is"), T("1"));
    VoegTekst(T("BetaalHerinneringDagen"), T("Herinneren na (dagen)"), T("7"), 80);
    VoegTekst(T("BetaalHerinneringMax"), T("Maximaal aantal herinneringen"), T("10"), 80);
    VoegKop(T("Beveiliging"));
    VoegVink(T("MfaVerplicht"), T("Tweestapsverificatie verplicht bij inloggen (code uit app of e-mail)"), T("1"));
    // The codes are numbers of days kept as text. LaadWaarden falls back on the first entry for a
    // stored value that is not in the list, so such a value shows as "Nooit (altijd code)"; moving
    // another entry to the front changes that outcome.
    VoegKeuze(T("MfaOnthoudDagen"), T("Apparaat onthouden"), T("30"), {T("0"), T("7"), T("14"), T("30")},
              {T("Nooit (altijd code)"), T("7 dagen"), T("14 dagen"), T("30 dagen")});
    VoegUitleg(T("Gedeelde computers (balie)? Kies Nooit. Telefoon kwijt of vervangen? Bij het inloggen kan de "
                 "gebruiker met een code per e-mail zelf een nieuw toestel instellen (Nieuw toestel instellen...). "
                 "Zonder e-mailadres: reset de tweestapsverificatie bij Gebruikers en rechten."));

    NieuwTabblad(T("Reizen"));
    VoegKop(T("Vertrekadres voor afspraken aan huis"));
    // These three have no default, and the explanation below them promises the practice's own
    // address for an empty one. Filling in a default here would put an end to that.
    VoegTekst(T("ReisVertrekAdres"), T("Adres"), {}, 300);
    VoegTekst(T("ReisVertrekPostcode"), T("Postcode"), {}, 100);
    VoegTekst(T("ReisVertrekPlaats"), T("Plaats"), {}, 220);
    VoegUitleg(T("Leeg = het adres van de praktijk."));
    VoegKop(T("Routeplanner"));
    // The codes are what is stored, so they have to stay as they are when a visible name is
    // reworded.
    VoegKeuze(T("ReisRouteplanner"), T("Routeplanner"), T("osrm"), {T("osrm"), T("ors"), T("schatting")},
              {T("OSRM (gratis, openbaar)"), T("OpenRouteService (eigen sleutel)"), T("Schatting (hemelsbreed)")});
    VoegGeheim(T("ReisRouteSleutel"), T("Sleutel OpenRouteService"));

    NieuwTabblad(T("Pinautomaat"));
    VoegKop(T("Pinautomaat"));
    VoegKeuze(T("PinProvider"), T("Aanbieder"), T("PAY"), {T("PAY"), T("SUMUP")},
              {T("PAY. (Cloud Connect)"), T("SumUp (Solo)")});
    VoegKop(T("PAY."));
    VoegTekst(T("PayTokenCode"), T("Token-code"), {}, 220);
    VoegGeheim(T("PayApiToken"), T("API-token"));
    VoegTekst(T("PayServiceId"), T("Service-id"), {}, 220);
    VoegKop(T("SumUp"));
    VoegTekst(T("SumUpMerchantCode"), T("Merchant-code"), {}, 220);
    VoegGeheim(T("SumUpApiKey"), T("API-key"));
    VoegUitleg(T("Merchant-code en API-key vind je in je SumUp-account (Profiel en Developer settings > API keys). De "
                 "affiliate-key van Kravelin is al ingesteld; vul hieronder alleen een eigen key in als SumUp daarom "
                 "vraagt."));
    VoegTekst(T("SumUpAffiliateKey"), T("Eigen affiliate-key"), {}, 300);
    VoegTekst(T("SumUpAppId"), T("Eigen app-id"), {}, 300);
    VoegUitleg(T("Tip: zet in je SumUp-account bij Instellingen de billing descriptor op je praktijknaam. Die naam "
                 "zien klanten op hun bankafschrift (meestal als \"SumUp *Praktijknaam\")."));
    VoegKop(T("Deze computer"));
    {
        // The choice of terminal belongs to this computer and not to the practice, so it is left
        // out of FVelden. LaadWaarden fills it from LeesPinTerminal, and Opslaan writes it with
        // SchrijfKassa.
        QWidget* rij = NieuweRij(32);
        TKvlLabel* l = Bijschrift(rij, T("Pinterminal"));
        FCbTerminal = new QComboBox(rij);
        FCbTerminal->setObjectName(T("PinTerminal"));
        // Editable, so that a code can be typed without fetching the list, and so that the stored
        // code can be shown while the combo has no entries yet.
        FCbTerminal->setEditable(true);
        KvlLabelVoor(l, FCbTerminal);
        KvlDock(FCbTerminal, KvlUitlijn::Links, VeldMarges, 300);
        auto* b = new QPushButton(T("Ophalen"), rij);
        QObject::connect(b, &QPushButton::clicked, b, [zelf] {
            if (zelf)
                zelf->TerminalsOphalen();
        });
        KvlDock(b, KvlUitlijn::Links, QMargins(6, 2, 0, 2), 90);
    }
    VoegUitleg(T("De terminal geldt alleen voor deze computer. Sla eerst de gegevens van de aanbieder op en klik dan "
                 "op Ophalen."));
    VoegKnop(T("SumUp-terminal koppelen..."), [zelf] {
        if (zelf)
            zelf->TerminalKoppelen();
    });
    VoegKnop(T("SumUp-terminal ontkoppelen"), [zelf] {
        if (zelf)
            zelf->TerminalOntkoppelen();
    });
    VoegUitleg(T("Nieuwe SumUp Solo: kies op de Solo Menu > Verbindingen > API > Verbinden. De Solo toont een "
                 "koppelcode (5 minuten geldig); klik dan op Koppelen en vul de code in. Een PAY.-pinautomaat koppel "
                 "je in het PAY.-dashboard."));
}

void TFmxInstellingen::DefinieerWebsite()
{
    const auto T = [](const char* s) { return QString::fromUtf8(s); };

    NieuwTabblad(T("Algemeen"));
    VoegKop(T("Website van de praktijk"));
    VoegUitleg(T("Deze gegevens en teksten gebruikt de website van de praktijk (WordPress-thema met de "
                 "Kravelin-plugin)."));
    VoegVink(T("WebActief"), T("Website aan"), T("1"));
    VoegTekst(T("WebAdres"), T("Adres van de website"), {}, 300, T("bv. https://www.voetzorg-voorbeeld.nl"));
    // The same key as on the practice screen, as is PraktijkEmail below: both screens edit one
    // stored value. The telephone number and the address further down have keys of their own that
    // start with "Web".
    VoegTekst(T("PraktijkNaam"), T("Naam van de praktijk"), {}, 300);
    VoegTekst(T("WebSlogan"), T("Slogan"), {}, 420);
    VoegTekst(T("WebMetaOmschrijving"), T("Omschrijving voor Google"), {}, 420, T("max. 160 tekens"));
    // The colour codes here are hints and not defaults: an empty field stays empty when it is
    // loaded and saved.
    VoegTekst(T("WebKleur"), T("Hoofdkleur"), {}, 100, T("#1A5964"));
    VoegTekst(T("WebAccentKleur"), T("Accentkleur"), {}, 100, T("#E07A2E"));
    VoegKop(T("Contact"));
    VoegTekst(T("WebTelefoon"), T("Telefoon"), {}, 180);
    VoegTekst(T("WebBelNotitie"), T("Bij het telefoonnummer"), {}, 420, T("bv. bereikbaar op werkdagen tot 17.00"));
    VoegTekst(T("PraktijkEmail"), T("E-mailadres"), {}, 300);
    VoegTekst(T("WebStraat"), T("Straat en huisnummer"), {}, 300);
    VoegTekst(T("WebPostcode"), T("Postcode"), {}, 100);
    VoegTekst(T("WebPlaats"), T("Plaats"), {}, 220);
    VoegTekst(T("WebKvk"), T("KvK-nummer"), {}, 140);
    VoegTekst(T("WebAgb"), T("AGB-code"), {}, 140);
    VoegTekst(T("WebAangesloten"), T("Aangesloten bij"), {}, 420, T("bv. ProCert, KRP, ProVoet"));

    NieuwTabblad(T("Teksten"));
    VoegUitleg(T("Lege regel = nieuwe alinea. De tarieven komen uit de behandelingen in Kravelin."));
    VoegKop(T("Start: inleiding"));
    VoegMemo(T("WebInleiding"), T("Korte tekst onder de slogan"), {}, 60);
    VoegKop(T("Behandelingen"));
    VoegMemo(T("WebBehandelTekst"), T("Tekst boven de tarieven"), {}, 90);
    VoegMemo(T("WebMedischTekst"), T("Medisch (diabetes, reuma, doorverwijzen)"), {}, 90);
    VoegKop(T("Over de praktijk"));
    VoegMemo(T("WebOverOns"), T("Over de praktijk"), {}, 140);
    VoegMemo(T("WebKenmerken"), T("Waar u op kunt rekenen (één punt per regel)"), {}, 90);
    VoegKop(T("Werkgebied en openingstijden"));
    VoegMemo(T("WebWerkgebiedTekst"), T("Werkgebied: uitleg"), {}, 50);
    VoegMemo(T("WebWerkgebied"), T("Werkgebied: één plaats per regel"), {}, 90);
    VoegMemo(T("WebOpeningstijden"), T("Openingstijden (één regel per dag)"), {}, 90);
    VoegKop(T("Afspraken"));
    VoegMemo(T("WebBoekIntro"), T("Tekst boven het boekingsformulier"), {}, 70);
    VoegMemo(T("WebAfzegTekst"), T("Afzeggen"), {}, 50);
    VoegKop(T("Privacy en klachten"));
    VoegMemo(T("WebPrivacy"), T("Privacyverklaring (# = kopje)"), {}, 220);
    VoegMemo(T("WebKlachten"), T("Klachtenregeling (Wkkgz)"), {}, 160);

    NieuwTabblad(T("Afbeeldingen"));
    VoegUitleg(T("Een gekozen afbeelding wordt direct opgeslagen (JPG, PNG of WEBP, maximaal 15 MB; liefst kleiner "
                 "dan 1 MB)."));
    // The first argument is the name under which the picture is stored and looked up, so changing
    // it would lose sight of a picture stored earlier. The second is only the heading and the text
    // in the dialogs.
    Afbeelding(T("logo"), T("Logo (boven op de site)"));
    Afbeelding(T("start"), T("Foto bij de start"));
    Afbeelding(T("over"), T("Foto bij \"Over de praktijk\""));
}

// ---------- load and save ----------

void TFmxInstellingen::LaadWaarden()
{
    {
        TPraktijkInstellingenReferentie referentie;
        const QString laadFout = PraktijkInstellingenFout();
        // The count before the loop. If it is higher afterwards, reads failed during this load: 3
        // before and 5 after, together with a load error, shows the warning, while 3 and 3 does
        // not, since the values were still read one by one.
        const int leesFouten = PraktijkLeesFouten();
        for (TInstVeld& v : FVelden) {
            QString waarde;
            switch (v.Soort) {
            case TInstSoort::isTekst:
                waarde = LeesWaarde(v.Sleutel, v.Standaard);
                qobject_cast<QLineEdit*>(v.Control)->setText(waarde);
                // A text longer than the field shows its beginning, not its end.
                qobject_cast<QLineEdit*>(v.Control)->setCursorPosition(0);
                break;
            case TInstSoort::isVink:
                waarde = LeesWaarde(v.Sleutel, v.Standaard);
                // Begin_ gets the same "1" or "0" that ControlWaarde returns for the box. Without
                // this step an empty or different stored value would look like a change at the
                // next save.
                if (waarde != u"1")
                    waarde = QStringLiteral("0");
                qobject_cast<QCheckBox*>(v.Control)->setChecked(waarde == u"1");
                break;
            case TInstSoort::isKeuze: {
                waarde = LeesWaarde(v.Sleutel, v.Standaard);
                auto* c = qobject_cast<QComboBox*>(v.Control);
                // Starts at the first code, or at -1 when there are none, so a stored value that
                // matches no code still leaves a defined choice.
                int index = v.Waarden.isEmpty() ? -1 : 0;
                for (int i = 0; i < v.Waarden.size(); ++i)
                    if (v.Waarden.at(i).compare(waarde, Qt::CaseInsensitive) == 0) {
                        index = i;
                        break;
                    }
                c->setCurrentIndex(index);
                // Takes the code as the table spells it. The search ignores case, so a stored
                // "OSRM" finds "osrm"; keeping the stored spelling in Begin_ would make an
                // untouched choice differ from ControlWaarde.
                waarde = v.Waarden.value(index);
                break;
            }
            case TInstSoort::isMemo:
                waarde = LeesWaarde(v.Sleutel, v.Standaard);
                // The editor keeps its own kind of line breaks. The text as read goes into Begin_,
                // and ControlWaarde passes it to KvlMemoTekst to recognise an untouched memo.
                qobject_cast<QPlainTextEdit*>(v.Control)->setPlainText(waarde);
                break;
            case TInstSoort::isGeheim: {
                auto* e = qobject_cast<QLineEdit*>(v.Control);
                // Also removes a secret that was typed and has just been saved, because Opslaan
                // ends by loading again. For this kind waarde stays empty, so Begin_ does too.
                e->clear();
                // Only whether it is set; the value itself stays out of this screen.
                const bool ingesteld = !LeesWaarde(v.Sleutel, QString()).isEmpty();
                e->setPlaceholderText(ingesteld ? QStringLiteral("Ingesteld - leeg laten = ongewijzigd")
                                                : QStringLiteral("nog niet ingesteld"));
                break;
            }
            default:
                break;
            }
            // The base for the next comparison. After a save this runs with the new values, so a
            // second "Opslaan" without further input finds nothing to write.
            v.Begin_ = waarde;
        }
        if (FLblWebSleutel)
            FLblWebSleutel->setText(LeesWaarde(QStringLiteral("WebsiteSleutelInfo"), QStringLiteral("nog geen sleutel")));
        // Without the list the fields were read one by one; only when those
        // reads failed too do they show defaults instead of the practice's.
        const bool mislukt = !laadFout.isEmpty() && PraktijkLeesFouten() > leesFouten;
        FLblLaadFout->setText(mislukt ? QStringLiteral("Instellingen laden mislukt: ") + laadFout +
                                            QStringLiteral(" De velden hieronder tonen standaardwaarden, niet die van "
                                                           "de praktijk.")
                                      : QString());
        FLblLaadFout->setVisible(mislukt);
    }
    // Changes only the text shown, not the entries fetched earlier. What is stored is the bare
    // code, so after loading the name of the terminal is no longer behind it.
    if (FCbTerminal)
        FCbTerminal->setEditText(LeesPinTerminal());
}

// Runs all checks before the first write, so refused input leaves the server untouched. The writes
// then go one by one: if one throws, the fields before it are already stored and the rest are not.
// Begin_ is not updated in that case, so the next "Opslaan" sends those earlier fields again.
void TFmxInstellingen::Opslaan()
{
    if (!Online()) {
        KvlMelding(QStringLiteral("Opslaan kan alleen met verbinding."));
        return;
    }
    // Shown in its field, on its own tab.
    for (const TInstVeld& v : FVelden)
        if (auto* e = qobject_cast<QLineEdit*>(v.Control); e && !KvlGetalFout(KvlGetalSoort(e), e->text()).isEmpty()) {
            // Each tab's widget is the scroll box around its rows, so the tab that contains the
            // field is the one that is its ancestor.
            for (int i = 0; i < FTabs->count(); ++i)
                if (FTabs->widget(i)->isAncestorOf(e))
                    FTabs->setCurrentIndex(i);
            KvlGetalGoed(e);
            return;
        }
    // Collects the messages instead of stopping at the first, so the user sees them together. Each
    // one begins with a line break and a dash and so follows directly on "Niet opgeslagen:".
    QString fouten;
    for (const TInstVeld& v : FVelden) {
        const QString w = ControlWaarde(v);
        if (v.Sleutel == u"PraktijkEmail" && !w.isEmpty() && !w.contains(QLatin1Char('@')))
            fouten += QStringLiteral("\r\n- Het e-mailadres van de praktijk klopt niet.");
        if (IsGeheelGetalSleutel(v.Sleutel) && !w.isEmpty()) {
            // toInt also refuses "1,5" and numbers too large for an int. An empty field is
            // allowed; LeesWaarde then gives the default at the next load.
            bool ok = false;
            w.toInt(&ok);
            if (!ok)
                fouten += QStringLiteral("\r\n- Vul een heel getal in bij ") + v.Sleutel + QLatin1Char('.');
        }
    }
    if (!fouten.isEmpty()) {
        KvlMelding(QStringLiteral("Niet opgeslagen:") + fouten);
        return;
    }
    int n = 0;
    for (const TInstVeld& v : FVelden) {
        // These kinds hold no practice setting. They are skipped before ControlWaarde, whose empty
        // answer for them would otherwise be compared as if it were a value.
        if (v.Soort == TInstSoort::isKop || v.Soort == TInstSoort::isUitleg || v.Soort == TInstSoort::isKnop ||
            v.Soort == TInstSoort::isLokaal)
            continue;
        const QString w = ControlWaarde(v);
        // A secret field starts empty, so comparing it would say nothing: any input counts as a
        // new secret, and an empty field leaves the stored one alone.
        const bool gewijzigd = IsGeheimSoort(v.Soort) ? !w.isEmpty() : w != v.Begin_;
        if (!gewijzigd)
            continue;
        try {
            SchrijfWaarde(v.Sleutel, NormaliseerWaarde(v.Sleutel, w));
        } catch (const std::exception& e) {
            KvlMelding(QStringLiteral("Opslaan mislukt: ") + GebruikersTekst(e));
            return;
        }
        ++n;
    }
    // Written at every save, changed or not, and not counted in n. That is why the message for n =
    // 0 speaks only of the server. The text in the combo may be a whole list entry, so only its
    // code is stored.
    if (FCbTerminal)
        SchrijfKassa(QStringLiteral("PinTerminal"), TerminalCode(FCbTerminal->currentText()));
    // Reads everything again, which shows the values as they were tidied for storing, empties the
    // secret fields and renews Begin_.
    LaadWaarden();
    if (n > 0)
        KvlMelding(QStringLiteral("Opgeslagen (%1 gewijzigd).").arg(n));
    else
        KvlMelding(QStringLiteral("Opgeslagen (er was niets gewijzigd op de server)."));
}

// ---------- website key ----------

namespace {

// Whether the server holds this key hash; none when it cannot be read.
std::optional<bool> HashOpgeslagen(const QString& hash)
{
    try {
        const std::optional<TInstelling> i =
            TClientSession::Instance().Client().Get<TInstelling>(QStringLiteral("WebsiteSleutelHash"));
        // A setting that does not exist counts as not stored, just like a different hash. Only a
        // failed read gives no answer, and the caller tells the user something different in that
        // case.
        return i && i->Waarde.value_or(QString()) == hash;
    } catch (const std::exception& e) {
        LogUitzondering(e, QStringLiteral("Websitesleutel nakijken"));
        return std::nullopt;
    }
}

} // namespace

// Makes a new key and stores its hash and a short description; the key itself appears only in the
// message and on the clipboard. The hash goes first, since replacing it is what ends the old key.
// The description follows, and its failure does not stop the new key from being shown.
void TFmxInstellingen::NieuweWebsiteSleutel()
{
    // The work in maak does not depend on the screen: if that is gone when the question is
    // answered, the key is still made and shown, and only the label is skipped.
    QPointer<TFmxInstellingen> zelf(this);
    auto maak = [zelf] {
        const QString sleutel = MaakWebsiteSleutel();
        const QString info = WebsiteSleutelInfo(sleutel, Klok::Vandaag());
        const QString hash = WebsiteSleutelHash(sleutel);
        try {
            SchrijfWaarde(QStringLiteral("WebsiteSleutelHash"), hash);
        } catch (const std::exception& e) {
            // Three outcomes: stored, not stored, or impossible to tell. Only an error that leaves
            // the result open asks the server for the hash; another error counts as a plain
            // refusal, without a second call.
            const std::optional<bool> opgeslagen = IsOnbekend(e) ? HashOpgeslagen(hash) : std::optional<bool>(false);
            if (!opgeslagen) {
                // Maybe stored: the old key may be dead, and a new key mends it.
                KvlMelding(QStringLiteral("De sleutel kon niet worden opgeslagen: ") + GebruikersTekst(e) +
                           QStringLiteral(" Werkt online boeken niet meer, maak dan een nieuwe sleutel."));
                return;
            }
            if (!*opgeslagen) {
                // Nothing changed on the server: the old key still works.
                KvlMelding(QStringLiteral("De sleutel kon niet worden opgeslagen: ") +
                           (IsOnbekend(e) ? QStringLiteral("de server heeft hem niet ontvangen. De oude sleutel werkt nog.")
                                          : GebruikersTekst(e)));
                return;
            }
            // The answer was lost, but the server holds the new key's hash:
            // the new key is the one that works.
            ZetPraktijkInstelling(QStringLiteral("WebsiteSleutelHash"), hash);
        }
        try {
            SchrijfWaarde(QStringLiteral("WebsiteSleutelInfo"), info);
            if (zelf && zelf->FLblWebSleutel)
                zelf->FLblWebSleutel->setText(info);
        } catch (const std::exception& e) {
            // The new hash is stored, so the old key is dead already: the
            // user needs the new one all the same.
            KvlMelding(QStringLiteral("De omschrijving van de sleutel kon niet worden opgeslagen: ") + GebruikersTekst(e));
        }
        // The message below contains the key as well, so it can still be copied by hand when there
        // is no clipboard.
        if (QClipboard* klembord = QGuiApplication::clipboard())
            klembord->setText(sleutel);
        KvlMelding(QStringLiteral("De nieuwe websitesleutel staat op het klembord:\r\n\r\n") + sleutel +
                   QStringLiteral("\r\n\r\nPlak hem in WordPress bij Instellingen > Kravelin boeken > "
                                  "Websitesleutel en klik op Opslaan. Binnen een minuut werkt hij.\r\n\r\n"
                                  "Kravelin bewaart alleen een controlegetal en kan de sleutel niet meer tonen. "
                                  "Kwijt? Maak dan gewoon een nieuwe."));
    };
    // With a hash present the user has to confirm first, because a working key is about to stop.
    // For a first key nothing can break, so it is made straight away.
    if (!LeesPraktijkInstelling(QStringLiteral("WebsiteSleutelHash")).isEmpty())
        KvlVraag(QStringLiteral("Er is al een websitesleutel. Maak je een nieuwe, dan werkt de oude meteen niet meer: "
                                "online boeken via WordPress stopt tot je de nieuwe sleutel daar invult.\r\n\r\n"
                                "Nieuwe sleutel maken?"),
                 maak);
    else
        maak();
}

// ---------- website pictures ----------

namespace {

// The last entry of that name, ignoring case; -1 when none.
int ZoekAfbeelding(const std::vector<TWebsiteAfbeelding>& lijst, const QString& naam)
{
    int gevonden = -1;
    for (size_t i = 0; i < lijst.size(); ++i)
        if (lijst[i].Naam.compare(naam, Qt::CaseInsensitive) == 0)
            gevonden = int(i);
    // Unlike a search that stops at the first hit, this returns the position of the last one, as
    // an index into the same list; the callers have to test for -1 before they use it.
    return gevonden;
}

} // namespace

void TFmxInstellingen::AfbeeldingBekijken(const QString& naam, const QString& titel)
{
    try {
        // Fetched anew for each click, so a picture replaced from another computer is shown as it
        // is now.
        const std::vector<TWebsiteAfbeelding> lijst = TClientSession::Instance().Client().List<TWebsiteAfbeelding>();
        const int i = ZoekAfbeelding(lijst, naam);
        if (i < 0) {
            KvlMelding(QStringLiteral("Er is nog geen afbeelding gekozen."));
            return;
        }
        const TWebsiteAfbeelding& a = lijst[size_t(i)];
        const QString bestand = naam + (a.MimeType == u"image/png" ? QStringLiteral(".png") : QStringLiteral(".jpg"));
        ToonBestandBytes(FForm, a.Inhoud.Inhoud(), bestand, titel);
    } catch (const std::exception& e) {
        KvlMelding(QStringLiteral("Ophalen mislukt: ") + GebruikersTekst(e));
    }
}

void TFmxInstellingen::AfbeeldingKiezen(const QString& naam, const QString& titel)
{
    QString bestand, mime;
    QByteArray bytes;
    try {
        // False ends the action without a message, while an exception is reported. Nothing has
        // been sent to the server at this point.
        if (!KiesBestand(titel, true, bestand, mime, bytes))
            return;
    } catch (const std::exception& e) {
        KvlMelding(GebruikersTekst(e));
        return;
    }
    try {
        TXDataClient& client = TClientSession::Instance().Client();
        std::vector<TWebsiteAfbeelding> lijst = client.List<TWebsiteAfbeelding>();
        const int i = ZoekAfbeelding(lijst, naam);
        // The name decides between replacing and adding, which keeps one picture for a name. On
        // replacing, the record just read is changed, so it keeps its id and the server can tell
        // which one is meant.
        if (i >= 0) {
            TWebsiteAfbeelding& a = lijst[size_t(i)];
            a.MimeType = mime;
            a.Gewijzigd = Klok::Nu();
            a.Inhoud.Zet(bytes);
            // geen samenvoegen: a picture over the one of that name, read just above
            client.Put(a); // herhaalbaar: puts the picture over the one of that name
        } else {
            TWebsiteAfbeelding a;
            a.Naam = naam;
            a.MimeType = mime;
            a.Gewijzigd = Klok::Nu();
            a.Inhoud.Zet(bytes);
            // herhaalbaar: made only for a name the list lacks; the next attempt finds it and puts over it
            client.Post(a);
        }
        KvlMelding(QStringLiteral("De afbeelding is opgeslagen."));
    } catch (const std::exception& e) {
        KvlMelding(QStringLiteral("Opslaan mislukt: ") + GebruikersTekst(e));
    }
}

void TFmxInstellingen::AfbeeldingVerwijderen(const QString& naam, const QString& titel)
{
    KvlVraag(QStringLiteral("De afbeelding \"") + titel + QStringLiteral("\" verwijderen?"),
             [zelf = QPointer<TFmxInstellingen>(this), naam] {
        // The record of the delete action, FAfbeeldingWeg, belongs to the screen, so without the
        // screen there is nothing to work with.
        if (!zelf)
            return;
        // After a lost answer the picture gone from the server is the delete done.
        try {
            TXDataClient& client = TClientSession::Instance().Client();
            // Does not stop at the first match: if the server holds more than one picture of this
            // name, each of them is deleted. The list lives until the loop ends, which the
            // reference to a in the delete function relies on. Without a match nothing happens.
            for (const TWebsiteAfbeelding& a : client.List<TWebsiteAfbeelding>())
                if (a.Naam.compare(naam, Qt::CaseInsensitive) == 0)
                    VoerVerwijdering(
                        zelf->FAfbeeldingWeg, QString::number(a.Id), [&client, &a] { client.Delete(a); },
                        [id = a.Id] { return !TClientSession::Instance().Client().Get<TWebsiteAfbeelding>(id).has_value(); });
        } catch (const std::exception& e) {
            KvlMelding(QStringLiteral("Verwijderen mislukt: ") + GebruikersTekst(e));
        }
    });
}

// ---------- card terminal ----------

void TFmxInstellingen::TerminalsOphalen()
{
    if (!FCbTerminal)
        return;
    // Read before the combo is cleared, because clearing also wipes the typed text.
    const QString huidig = TerminalCode(FCbTerminal->currentText());
    // A failure goes to the program's handler of unexpected errors.
    const std::vector<TPinTerminal> lijst = TClientSession::Instance().Pin().Terminals();
    // Comes after the call to the server, so a failed fetch leaves the entries and the choice as
    // they were.
    FCbTerminal->clear();
    int kies = -1;
    for (size_t i = 0; i < lijst.size(); ++i) {
        const TPinTerminal& t = lijst[i];
        FCbTerminal->addItem(QStringLiteral("%1 - %2 (%3)").arg(t.Code, t.Naam, t.Verbinding));
        // The first terminal with the current code is kept, ignoring case. If none matches, kies
        // stays -1 and the first entry is chosen below.
        if (kies < 0 && t.Code.compare(huidig, Qt::CaseInsensitive) == 0)
            kies = int(i);
    }
    if (lijst.empty()) {
        KvlMelding(QStringLiteral("Er zijn geen pinautomaten gevonden bij dit account."));
        return;
    }
    FCbTerminal->setCurrentIndex(std::max(kies, 0));
    FCbTerminal->showPopup();
}

// Asks for the code, then for a name, and only then starts the pairing. The steps are nested
// callbacks that can run after the screen is gone, which is why they carry a guarded pointer.
// KvlEerstVragen gets the same FKoppeling that Koppel uses, with the question for a pairing that
// may already have been made.
void TFmxInstellingen::TerminalKoppelen()
{
    if (!Online()) {
        KvlMelding(QStringLiteral("Koppelen kan alleen met verbinding."));
        return;
    }
    QPointer<TFmxInstellingen> zelf(this);
    const QString kop = QStringLiteral("SumUp-terminal koppelen");
    KvlInvoer(kop, QStringLiteral("Koppelcode op de Solo:"), QString(), [zelf, kop](const QString& code) {
        // An empty code ends the action without a message, before a name is asked for.
        if (code.trimmed().isEmpty())
            return;
        KvlInvoer(kop, QStringLiteral("Naam voor deze terminal (bijvoorbeeld Balie):"), QStringLiteral("Kassa"),
                  [zelf, code](const QString& naam) {
                      if (zelf)
                          KvlEerstVragen(zelf, zelf->FKoppeling, {},
                                         QStringLiteral("De terminal is misschien al gekoppeld. Toch nog een keer "
                                                        "koppelen?"),
                                         [zelf, code, naam] {
                                             if (zelf)
                                                 zelf->Koppel(code, naam);
                                         });
                  });
    });
}

void TFmxInstellingen::Koppel(const QString& code, const QString& naam)
{
    // Shared by the two ways in which this can fail: an exception, and an answer without a
    // terminal.
    const auto mislukt = [](const QString& fout) {
        KvlMelding(QStringLiteral("Koppelen mislukt (zijn aanbieder SumUp, merchant-code en API-key opgeslagen?):\r\n") +
                   fout);
    };
    // What a pairing whose answer was lost made: a terminal of this name
    // that was not there before. Without the list before, no read can tell.
    TPinTerminal terminal;
    try {
        // Passes four things: an empty key, a function that lists the codes beforehand, the
        // pairing itself, and a check for after a lost answer. If the codes were A and B and there
        // is now also C with the typed name, C is the new terminal. An older terminal of the same
        // name does not count, because its code was already in the list.
        terminal = FKoppeling.VoerMetVooraf(
            {},
            [] {
                QStringList voor;
                for (const TPinTerminal& t : TClientSession::Instance().Pin().Terminals())
                    voor << t.Code;
                return voor;
            },
            [&] { return TClientSession::Instance().Pin().KoppelTerminal(code, naam).value_or(TPinTerminal{}); },
            [naam](const QStringList& voor) -> std::optional<TPinTerminal> {
                for (const TPinTerminal& t : TClientSession::Instance().Pin().Terminals())
                    if (!voor.contains(t.Code) && t.Naam == naam)
                        return t;
                return std::nullopt;
            });
    } catch (const std::exception& e) {
        mislukt(GebruikersTekst(e));
        return;
    }
    // without a terminal code nothing was paired: keep the choice of this computer
    if (terminal.Code.trimmed().isEmpty()) {
        mislukt(QStringLiteral("De server gaf geen terminal terug."));
        return;
    }
    // The same layout as the entries of TerminalsOphalen, code first, so TerminalCode can take the
    // code out again at the next save.
    const QString tekst = QStringLiteral("%1 - %2 (%3)").arg(terminal.Code, terminal.Naam, terminal.Status);
    if (FCbTerminal) {
        FCbTerminal->addItem(tekst);
        FCbTerminal->setEditText(tekst);
    }
    // Stored at once and not left to "Opslaan", so the pairing and the choice of this computer do
    // not drift apart when the user leaves the screen.
    SchrijfKassa(QStringLiteral("PinTerminal"), terminal.Code);
    KvlMelding(QStringLiteral("De terminal is gekoppeld en gekozen voor deze computer. De Solo toont een bevestiging; "
                              "het kan een minuut duren voordat hij klaar is om te betalen."));
}

void TFmxInstellingen::TerminalOntkoppelen()
{
    if (!Online()) {
        KvlMelding(QStringLiteral("Ontkoppelen kan alleen met verbinding."));
        return;
    }
    if (!FCbTerminal)
        return;
    // Taken before the question is asked, so the terminal named in the question is the one that
    // gets unlinked, even if the combo changes in the meantime.
    const QString code = TerminalCode(FCbTerminal->currentText());
    if (code.isEmpty()) {
        KvlMelding(QStringLiteral("Kies eerst de terminal (Ophalen)."));
        return;
    }
    QPointer<TFmxInstellingen> zelf(this);
    KvlVraag(QStringLiteral("SumUp-terminal ") + code +
                 QStringLiteral(" ontkoppelen? Daarna kan er op deze terminal niet meer vanuit Kravelin gepind worden."),
             [zelf, code] {
                 try {
                     TClientSession::Instance().Pin().OntkoppelTerminal(code); // herhaalbaar: unlinked stays unlinked
                 } catch (const std::exception& e) {
                     KvlMelding(QStringLiteral("Ontkoppelen mislukt: ") + GebruikersTekst(e));
                     return;
                 }
                 // Tested only here, because the call to the server does not need the screen: a
                 // confirmed unlink goes through even when the screen has been closed.
                 if (zelf && zelf->FCbTerminal) {
                     zelf->FCbTerminal->clear();
                     zelf->FCbTerminal->setEditText(QString());
                 }
                 // This computer's stored choice is cleared only if it is the terminal just
                 // unlinked. Another terminal chosen for this computer stays stored.
                 if (LeesPinTerminal().compare(code, Qt::CaseInsensitive) == 0)
                     SchrijfKassa(QStringLiteral("PinTerminal"), QString());
                 KvlMelding(QStringLiteral("Ontkoppeld. Kies op de Solo nog Menu > Verbindingen > API > Ontkoppelen."));
             });
}
