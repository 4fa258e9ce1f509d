/*
 * Lets the user keep the promotions shown on the practice's website: a list on the left, a form
 * for one action on the right. The free functions at the top judge dates, colours and links
 * without any control. LaadLijst fills FLijst from the server, FHuidig points at the action being
 * edited, and ToonActie copies it into the form; without a current action the form stands for a
 * new one. SlaOp goes the other way, from form to server, and then reloads. A chosen or removed
 * image waits in FNieuwBeeld, FNieuwMime and FBeeldWeg until that save, and FStil keeps the grid
 * quiet while code changes its selection.
 */
#include "uFmxWebsiteActies.h"
#include "uSamenvoegen.h"

#include "uDatum.h"

#include <QLocale>

// The position is the meaning: KnopGewijzigd, ToonActie and SlaOp work with index 0 for no button,
// 1 for the booking page and 2 for an own link.
const std::array<const char16_t*, 3> KnopKeuzes = {u"Geen knop", u"Afspraak maken (boekingspagina)",
                                                   u"Eigen link (https://...)"};

namespace {

// A date counts once it lies after the platform's day 0 (30-12-1899).
bool Gezet(const QDate& d)
{
    return kvl::IsEchteDatum(d);
}

} // namespace

// Switched off wins over the dates. Both end days belong to the period: from 10 November to 5
// December, the action is visible on 5 December and expired on the 6th. A date that is not set
// leaves its side open.
TActieStand ActieStand(const TWebsiteActie& a, const QDate& vandaag)
{
    if (!a.Actief)
        return TActieStand::Uit;
    if (Gezet(a.Van) && vandaag < a.Van)
        return TActieStand::Gepland;
    if (Gezet(a.Tot) && vandaag > a.Tot)
        return TActieStand::Verlopen;
    return TActieStand::Zichtbaar;
}

QString ActieStandTekst(TActieStand s)
{
    switch (s) {
    case TActieStand::Uit: return QStringLiteral("Uit");
    case TActieStand::Gepland: return QStringLiteral("Gepland");
    case TActieStand::Verlopen: return QStringLiteral("Verlopen");
    // Handled after the switch, so that every path returns a text, and without a default a
    // compiler can point out a state added later.
    case TActieStand::Zichtbaar: break;
    }
    return QStringLiteral("Zichtbaar");
}

QString ActieStatusRegel(const TWebsiteActie& a, const QDate& vandaag)
{
    switch (ActieStand(a, vandaag)) {
    case TActieStand::Uit: return QStringLiteral("Uit (niet op de website)");
    case TActieStand::Gepland:
        // Van is certainly set here, since ActieStand gives Gepland for no other case. The locale
        // is fixed, so the month is in Dutch whatever the computer is set to.
        return QStringLiteral("Gepland: vanaf ") + QLocale(QLocale::Dutch).toString(a.Van, QStringLiteral("d MMMM yyyy"));
    case TActieStand::Verlopen: return QStringLiteral("Verlopen (niet meer op de website)");
    case TActieStand::Zichtbaar: break;
    }
    return QStringLiteral("Staat nu op de website");
}

bool ActieKleurGeldig(const QString& kleur)
{
    const QString k = kleur.trimmed();
    // Empty is valid and means the website's own colour.
    if (k.isEmpty())
        return true;
    // The length is tested first, so k[0] exists. A short form such as "#fff" has 4 characters and
    // is refused.
    if (k.size() != 7 || k[0] != u'#')
        return false;
    for (qsizetype i = 1; i < 7; ++i)
        if (!QStringLiteral("0123456789abcdefABCDEF").contains(k[i]))
            return false;
    return true;
}

bool ActieLinkGeldig(const QString& link)
{
    const QString l = link.trimmed();
    // The scheme may be typed in capitals; just a copy is lowered, since the rest of a link can
    // depend on case.
    return l.toLower().startsWith(u"https://") && !l.contains(u' ');
}

// How many whole years a copy must move for its end not to lie before today. An end of 5-12-2023
// seen on 10-1-2025 gives 2, because 5-12-2024 is past as well. An end that is today or unset
// gives 0.
int KopieJaren(const QDate& tot, const QDate& vandaag)
{
    if (!Gezet(tot) || vandaag <= tot)
        return 0;
    int n = 1;
    // Counts from the original date and not from the previous step, so 29 February falls back to
    // the 28th just in years without it.
    while (tot.addYears(n) < vandaag)
        ++n;
    return n;
}

QDate Moederdag(int jaar)
{
    const QDate eerste(jaar, 5, 1);
    // The days from 1 May to the first Sunday, 0 if it is one itself. In 2025 it is a Thursday: (7
    // - 4) % 7 = 3 gives 4 May, and a week on is 11 May, the second Sunday.
    const int totZondag = (7 - eerste.dayOfWeek()) % 7;
    return eerste.addDays(totZondag + 7);
}

// Numbers 1 to 3 have their own case, and any other number gives Mother's Day, both in the dates
// and in the texts.
TActieVoorbeeld ActieVoorbeeld(int nummer, const QDate& vandaag)
{
    auto periode = [&](int jaar) -> std::pair<QDate, QDate> {
        switch (nummer) {
        case 1: return {QDate(jaar, 11, 10), QDate(jaar, 12, 5)};
        case 2: return {QDate(jaar, 12, 6), QDate(jaar, 12, 31)};
        case 3: return {QDate(jaar, 4, 1), QDate(jaar, 5, 31)};
        default: break;
        }
        const QDate tot = Moederdag(jaar);
        // Three weeks ahead of the day itself, which is the last day shown: 20 April to 11 May in
        // 2025.
        return {tot.addDays(-21), tot};
    };
    auto [van, tot] = periode(vandaag.year());
    // A period that is running or still to come stays in this year; once it is over the next one
    // is offered. For number 1, 1 December 2025 gives 10-11-2025, while 20 December 2025 gives
    // 10-11-2026.
    if (vandaag > tot)
        std::tie(van, tot) = periode(vandaag.year() + 1);
    // An empty line between two paragraphs, in the CR LF form in which the text is stored.
    const QString alinea = QStringLiteral("\r\n\r\n");
    TActieVoorbeeld v{van, tot, {}, {}, {}, {}};
    switch (nummer) {
    case 1:
        v.Titel = QStringLiteral("Sinterklaasactie");
        v.Ondertitel = QStringLiteral("Verras iemand met verzorgde voeten");
        v.Tekst = QStringLiteral("Op zoek naar een cadeau voor in de schoen? Geef een cadeaubon voor een "
                                 "pedicurebehandeling.") + alinea +
                  QStringLiteral("Tot en met 5 december krijgt u 10% extra tegoed op elke cadeaubon. Vraag ernaar "
                                 "bij uw volgende afspraak.");
        v.Kleur = QStringLiteral("#b3262d");
        break;
    case 2:
        v.Titel = QStringLiteral("Kerstcadeau: een cadeaubon");
        v.Ondertitel = QStringLiteral("Ontspanning en verzorging onder de boom");
        v.Tekst = QStringLiteral("Geef dit jaar een cadeaubon voor een pedicurebehandeling: een cadeau waar voeten "
                                 "blij van worden.") + alinea +
                  QStringLiteral("Cadeaubonnen zijn verkrijgbaar in de praktijk, in elk bedrag.");
        v.Kleur = QStringLiteral("#1f6b45");
        break;
    // Sets no colour, so the field stays empty and the website's colour applies.
    case 3:
        v.Titel = QStringLiteral("Klaar voor de slippers?");
        v.Ondertitel = QStringLiteral("Maak nu een afspraak voor verzorgde voeten");
        v.Tekst = QStringLiteral("Na de winter in dichte schoenen verdienen uw voeten extra aandacht: eelt, droge "
                                 "huid en nagels. Plan nu uw behandeling, dan bent u klaar voor de zomer.");
        break;
    default:
        v.Titel = QStringLiteral("Moederdag");
        v.Ondertitel = QStringLiteral("Verwen haar met een pedicurebehandeling");
        v.Tekst = QStringLiteral("Geef moeder een cadeaubon voor een ontspannende pedicurebehandeling. "
                                 "Verkrijgbaar in de praktijk.");
        v.Kleur = QStringLiteral("#a0457e");
        break;
    }
    return v;
}

// ---------- the screen ----------

#include "uClientSession.h"
#include "uFmxVoorraad.h"
#include "uFout.h"
#include "uGebruikersTekst.h"
#include "uKlok.h"
#include "uKvlDock.h"
#include "uKvlThema.h"
#include "uKvlVeld.h"
#include "uKvlVenster.h"
#include "uNakijken.h"
#include "uVerwijdering.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>

namespace {

// Stored with CR LF, each line break counting as two.
constexpr int TekstMax = 4000;

// Gives blank input one single form, null, so a field of spaces is not stored as text.
std::optional<QString> OfNull(const QString& s)
{
    const QString t = s.trimmed();
    return t.isEmpty() ? std::nullopt : std::optional<QString>(t);
}

TXDataClient& Client()
{
    return TClientSession::Instance().Client();
}

QString DatumOfLeeg(const QDate& d)
{
    return kvl::IsEchteDatum(d) ? d.toString(QStringLiteral("dd-MM-yyyy")) : QString();
}

std::optional<QString> Wijziger()
{
    return OfNull(TClientSession::Instance().VolledigeNaam());
}

} // namespace

TFmxWebsiteActies::TFmxWebsiteActies(QObject* eigenaar, QWidget* vorm, QWidget* ouder)
    : TFmxScherm(eigenaar, vorm, ouder), FForm(vorm)
{
    FLayout = KvlVulVlak(ouder);
    Bouw();
}

// The controls call back into the screen, so they go with it.
TFmxWebsiteActies::~TFmxWebsiteActies()
{
    delete FLayout.data();
}

bool TFmxWebsiteActies::Online() const
{
    return IsOnline();
}

// The pointer leads into FLijst and is valid until that is refilled; whoever needs the action
// after a LaadLijst or in a later callback must copy it or keep its id. Null means that the form
// holds a new action.
TWebsiteActie* TFmxWebsiteActies::Huidig()
{
    return FHuidig >= 0 && size_t(FHuidig) < FLijst.size() ? &FLijst[size_t(FHuidig)] : nullptr;
}

void TFmxWebsiteActies::Bouw()
{
    const TKvlThema t = Thema();
    FBalk = new TKvlFilterBalk(FLayout);
    KvlDock(FBalk, KvlUitlijn::Boven, {}, -1, 44);
    FBalk->Knop(QStringLiteral("Nieuwe actie..."), 115, [this] { NieuweActie(); });
    FBalk->Knop(QStringLiteral("Opslaan"), 80, [this] { SlaOp(); });
    FBalk->Knop(QStringLiteral("Kopie maken"), 100, [this] { KopieMaak(); });
    FBalk->Knop(QStringLiteral("Verwijderen"), 90, [this] { Verwijder(); });
    FBalk->Knop(QStringLiteral("Verversen"), 85, [this] { Laad(); }, true);

    auto* splitter = new QSplitter(Qt::Horizontal, FLayout);
    KvlDock(splitter, KvlUitlijn::Vullen);
    splitter->setHandleWidth(5);
    splitter->setChildrenCollapsible(false);
    auto* links = new QWidget(splitter);
    TKvlDock::Van(links);
    FGrid = new TKvlGrid(links, QStringLiteral("websiteacties"));
    KvlDock(FGrid, KvlUitlijn::Vullen);
    FGrid->Kolom(QStringLiteral("Actie"), 200);
    FGrid->Kolom(QStringLiteral("Van"), 80, TKvlKolSoort::ksDatum);
    FGrid->Kolom(QStringLiteral("Tot en met"), 85, TKvlKolSoort::ksDatum);
    FGrid->Kolom(QStringLiteral("Op de site"), 80);
    FGrid->ZetStrekKolom(0);
    FGrid->OnKies = [this](int id) {
        // While code fills the grid or moves its selection, this would otherwise run ToonActie
        // halfway and wipe the form.
        if (FStil)
            return;
        // Looked up by id and not by row position. An id that is not in the list leaves -1, which
        // shows the form for a new action.
        FHuidig = -1;
        for (size_t i = 0; i < FLijst.size(); ++i)
            if (FLijst[i].Id == id)
                FHuidig = int(i);
        ToonActie();
    };
    FGrid->OnOpmaak = [this](int id, int kolom, TKvlCelOpmaak& o) {
        if (kolom != 3)
            return;
        // The state is worked out again from the dates, not read from the text in the cell.
        for (const TWebsiteActie& a : FLijst)
            if (a.Id == id) {
                switch (ActieStand(a, Klok::Vandaag())) {
                case TActieStand::Zichtbaar:
                    o.Vet = true;
                    o.Tekstkleur = 0xFF1E7B3A;
                    break;
                case TActieStand::Gepland: o.Tekstkleur = 0xFF1A5964; break;
                default: o.Tekstkleur = Thema().TekstZacht; break;
                }
                return;
            }
    };
    FGrid->Klaar();

    auto* scroll = new TKvlScroll(splitter);
    splitter->addWidget(links);
    splitter->addWidget(scroll);
    splitter->setSizes({430, 700});
    splitter->setStretchFactor(1, 1);
    QWidget* in = scroll->Inhoud();
    FEditor = in;
    const QMargins rand(12, 0, 12, 0);
    // Returns the label so that the caller can tie it to the field made after it.
    auto kop = [in](const QString& tekst) {
        auto* l = new TKvlLabel(in, tekst);
        l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        KvlDock(l, KvlUitlijn::Boven, QMargins(12, 6, 12, 0), -1, 22);
        return l;
    };
    auto invoer = [in, rand](const char* naam, int max) {
        auto* e = new QLineEdit(in);
        e->setObjectName(QString::fromUtf8(naam));
        e->setMaxLength(max);
        KvlDock(e, KvlUitlijn::Boven, rand, -1, 30);
        return e;
    };
    auto rij = [in](int h, int boven) {
        auto* r = new QWidget(in);
        TKvlDock::Van(r);
        KvlDock(r, KvlUitlijn::Boven, QMargins(12, boven, 12, 0), -1, h);
        return r;
    };
    LblStand = new TKvlLabel(in);
    LblStand->setObjectName(QStringLiteral("LblStand"));
    LblStand->ZetLetter(t.TekstGrootte, true);
    LblStand->ZetKleur(t.Primair);
    KvlDock(LblStand, KvlUitlijn::Boven, QMargins(12, 4, 12, 0), -1, 26);
    TKvlLabel* l = kop(QStringLiteral("Titel (bv. \"Sinterklaasactie\") :"));
    EdTitel = invoer("EdTitel", 150);
    KvlLabelVoor(l, EdTitel);
    l = kop(QStringLiteral("Ondertitel (\u00e9\u00e9n regel, mag leeg) :"));
    EdOndertitel = invoer("EdOndertitel", 250);
    KvlLabelVoor(l, EdOndertitel);
    l = kop(QStringLiteral("Tekst :"));
    MemTekst = new QPlainTextEdit(in);
    MemTekst->setObjectName(QStringLiteral("MemTekst"));
    MemTekst->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // SlaOp measures the length again on the text as it will be stored.
    KvlMemoMax(MemTekst, TekstMax);
    KvlDock(MemTekst, KvlUitlijn::Boven, rand, -1, 110);
    KvlLabelVoor(l, MemTekst);
    auto* hint = new TKvlLabel(in, QStringLiteral("Gewone tekst; een lege regel begint een nieuwe alinea. Houd het kort: "
                                                  "de website toont de actie als blok of als balk."));
    hint->ZetLetter(12);
    hint->ZetKleur(t.TekstZacht);
    hint->setWordWrap(true);
    KvlDock(hint, KvlUitlijn::Boven, rand, -1, 34);
    kop(QStringLiteral("Periode op de website (van - tot en met) :"));
    QWidget* r = rij(30, 4);
    DtVan = new TKvlDatumVeld(r);
    DtVan->setObjectName(QStringLiteral("DtVan"));
    // The two date fields share one heading that is tied to neither, so each carries its own name
    // for screen readers.
    DtVan->setAccessibleName(QStringLiteral("Op de website van"));
    KvlDock(DtVan, KvlUitlijn::Links, QMargins(0, 0, 10, 0), 140);
    DtTot = new TKvlDatumVeld(r);
    DtTot->setObjectName(QStringLiteral("DtTot"));
    DtTot->setAccessibleName(QStringLiteral("Op de website tot en met"));
    KvlDock(DtTot, KvlUitlijn::Links, {}, 140);
    VkActief = new QCheckBox(QStringLiteral("Actief (uit = niet tonen, ook niet in de periode)"), in);
    VkActief->setObjectName(QStringLiteral("VkActief"));
    KvlDock(VkActief, KvlUitlijn::Boven, QMargins(12, 8, 12, 0), -1, 24);
    VkBalk = new QCheckBox(QStringLiteral("Ook als balk bovenaan elke pagina van de website"), in);
    VkBalk->setObjectName(QStringLiteral("VkBalk"));
    KvlDock(VkBalk, KvlUitlijn::Boven, rand, -1, 24);
    l = kop(QStringLiteral("Knop :"));
    CbKnop = new QComboBox(in);
    CbKnop->setObjectName(QStringLiteral("CbKnop"));
    for (const char16_t* k : KnopKeuzes)
        CbKnop->addItem(QString::fromUtf16(k));
    // The same choice that ToonActie gives a new action.
    CbKnop->setCurrentIndex(1);
    KvlDock(CbKnop, KvlUitlijn::Boven, rand, -1, 30);
    KvlLabelVoor(l, CbKnop);
    r = rij(30, 6);
    EdKnopTekst = new QLineEdit(r);
    EdKnopTekst->setObjectName(QStringLiteral("EdKnopTekst"));
    EdKnopTekst->setMaxLength(60);
    EdKnopTekst->setPlaceholderText(QStringLiteral("Tekst op de knop"));
    EdKnopTekst->setAccessibleName(EdKnopTekst->placeholderText());
    KvlDock(EdKnopTekst, KvlUitlijn::Links, QMargins(0, 0, 10, 0), 220);
    EdLink = new QLineEdit(r);
    EdLink->setObjectName(QStringLiteral("EdLink"));
    EdLink->setMaxLength(250);
    EdLink->setPlaceholderText(QStringLiteral("https://..."));
    EdLink->setAccessibleName(QStringLiteral("Link van de knop"));
    KvlDock(EdLink, KvlUitlijn::Vullen);
    l = kop(QStringLiteral("Kleur van het blok (#rrggbb, leeg = kleur van de website) :"));
    r = rij(30, 0);
    EdKleur = new QLineEdit(r);
    EdKleur->setObjectName(QStringLiteral("EdKleur"));
    EdKleur->setMaxLength(7);
    EdKleur->setPlaceholderText(QStringLiteral("#b3262d"));
    KvlDock(EdKleur, KvlUitlijn::Links, {}, 120);
    KvlLabelVoor(l, EdKleur);
    kop(QStringLiteral("Afbeelding (jpg, png of webp, max. 2 MB; mag leeg) :"));
    r = rij(30, 0);
    auto* kies = new QPushButton(QStringLiteral("Kiezen..."), r);
    KvlDock(kies, KvlUitlijn::Links, QMargins(0, 0, 6, 0), 120);
    QObject::connect(kies, &QPushButton::clicked, this, [this] { KiesAfbeelding(); });
    auto* weg = new QPushButton(QStringLiteral("Weghalen"), r);
    KvlDock(weg, KvlUitlijn::Links, QMargins(0, 0, 10, 0), 120);
    QObject::connect(weg, &QPushButton::clicked, this, [this] { HaalBeeldWeg(); });
    LblAfbeelding = new QLabel(r);
    LblAfbeelding->setObjectName(QStringLiteral("LblAfbeelding"));
    // It shows the chosen file's name: plain text, whatever the name holds.
    LblAfbeelding->setTextFormat(Qt::PlainText);
    KvlDock(LblAfbeelding, KvlUitlijn::Vullen);
    r = rij(170, 6);
    ImgVoorbeeld = new QLabel(r);
    ImgVoorbeeld->setObjectName(QStringLiteral("ImgVoorbeeld"));
    ImgVoorbeeld->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    KvlDock(ImgVoorbeeld, KvlUitlijn::Links, {}, 300);
    auto* uitleg = new TKvlLabel(in, QStringLiteral(
        "Op de website: zet [tolmaren_acties] op een pagina (bv. de startpagina) voor de blokken. De balk bovenaan "
        "zet je aan in WordPress bij Instellingen > Kravelin boeken. Na de einddatum verdwijnt de actie vanzelf."));
    uitleg->ZetLetter(12);
    uitleg->ZetKleur(t.TekstZacht);
    uitleg->setWordWrap(true);
    KvlDock(uitleg, KvlUitlijn::Boven, QMargins(12, 8, 12, 12), -1, 50);
    // Connected this late on purpose: KnopGewijzigd uses EdKnopTekst and EdLink, which did not
    // exist yet when CbKnop got its first index.
    KvlBijWijzig(CbKnop, [this] { KnopGewijzigd(); });
    KnopGewijzigd();
    // FLijst is still empty here, so this puts the form in its state for a new action.
    ToonActie();
}

void TFmxWebsiteActies::KnopGewijzigd()
{
    // The booking page needs a text and no link, an own link needs both. Disabling does not clear
    // a field: what was typed stays for when the choice is changed back, and SlaOp skips it until
    // then.
    EdKnopTekst->setEnabled(CbKnop->currentIndex() > 0);
    EdLink->setEnabled(CbKnop->currentIndex() == 2);
}

void TFmxWebsiteActies::Laad()
{
    if (!Online())
        return;
    // The id is taken out before LaadLijst empties the list it comes from. With no action chosen,
    // 0 selects the first row.
    LaadLijst(Huidig() ? Huidig()->Id : 0);
}

// Selects the action with id houdId, or the first one for 0; an id no longer present leaves
// nothing selected. It ends in ToonActie, so entries in the form that were not saved are lost.
void TFmxWebsiteActies::LaadLijst(int houdId)
{
    FHuidig = -1;
    FLijst.clear();
    try {
        FLijst = Client().List<TWebsiteActie>(QStringLiteral("$orderby=Van desc,Volgorde,Id desc"));
    } catch (const std::exception& e) {
        // After a failed read the screen goes on with an empty list, so the grid shows no rows of
        // which the state is unknown.
        FLijst.clear();
        KvlMelding(QStringLiteral("Acties ophalen mislukt: ") + GebruikersTekst(e));
    }
    const QDate vandaag = Klok::Vandaag();
    // The previous value is put back at the end instead of false, so a caller that had already
    // silenced the grid keeps it silent.
    const bool stil = FStil;
    FStil = true;
    FGrid->Leeg();
    int zichtbaar = 0;
    for (size_t i = 0; i < FLijst.size(); ++i) {
        const TWebsiteActie& a = FLijst[i];
        const TActieStand s = ActieStand(a, vandaag);
        if (s == TActieStand::Zichtbaar)
            ++zichtbaar;
        FGrid->Rij(a.Id, {a.Titel, DatumOfLeeg(a.Van), DatumOfLeeg(a.Tot), ActieStandTekst(s)});
        if (a.Id == houdId || (houdId == 0 && i == 0))
            FHuidig = int(i);
    }
    FGrid->Klaar();
    // Still silent, so picking the row does not fill the form; the one call at the end does.
    if (Huidig())
        FGrid->Kies(Huidig()->Id);
    FStil = stil;
    FGrid->ZetInfo(FLijst.empty() ? QStringLiteral("Nog geen acties. Klik op \"Nieuwe actie...\" (bv. een voorbeeld "
                                                   "voor Sinterklaas).")
                                  : QStringLiteral("%1 acties, %2 nu op de website.").arg(FLijst.size()).arg(zichtbaar));
    ToonActie();
}

void TFmxWebsiteActies::ToonActie()
{
    // A waiting image or removal belongs to the action shown before and must not be saved with
    // this one.
    FNieuwBeeld.clear();
    FNieuwMime.clear();
    FBeeldWeg = false;
    const QDate vandaag = Klok::Vandaag();
    TWebsiteActie* a = Huidig();
    if (!a) {
        LblStand->setText(QStringLiteral("Nieuwe actie"));
        for (QLineEdit* e : {EdTitel, EdOndertitel, EdKnopTekst, EdLink, EdKleur})
            e->clear();
        MemTekst->clear();
        // A new action starts as a period from today to 30 days ahead, switched on, as a block and
        // with the booking button.
        DtVan->ZetDatum(vandaag);
        DtTot->ZetDatum(vandaag.addDays(30));
        VkActief->setChecked(true);
        VkBalk->setChecked(false);
        CbKnop->setCurrentIndex(1);
        LblAfbeelding->setText(QStringLiteral("Geen afbeelding"));
        ToonBeeld({});
        KnopGewijzigd();
        return;
    }
    const bool gezetVan = kvl::IsEchteDatum(a->Van);
    const bool gezetTot = kvl::IsEchteDatum(a->Tot);
    LblStand->setText(ActieStatusRegel(*a, vandaag));
    EdTitel->setText(a->Titel);
    EdOndertitel->setText(a->Ondertitel.value_or(QString()));
    MemTekst->setPlainText(a->Tekst.value_or(QString()));
    // An action without dates gets the same proposal as a new one, and a save stores what stands
    // in the fields.
    DtVan->ZetDatum(gezetVan ? a->Van : vandaag);
    DtTot->ZetDatum(gezetTot ? a->Tot : vandaag.addDays(30));
    VkActief->setChecked(a->Actief);
    // Any value but "balk" counts as a block, and a save writes it as "blok".
    VkBalk->setChecked(a->Weergave.compare(u"balk", Qt::CaseInsensitive) == 0);
    const QString link = a->KnopLink.value_or(QString()).trimmed();
    // The reverse of what SlaOp stores: no link is 0, the word "boeken" is 1, and anything else is
    // an own link, the one case in which it is shown.
    const int keuze = link.isEmpty() ? 0 : link.compare(u"boeken", Qt::CaseInsensitive) == 0 ? 1 : 2;
    CbKnop->setCurrentIndex(keuze);
    EdKnopTekst->setText(a->KnopTekst.value_or(QString()));
    EdLink->setText(keuze == 2 ? link : QString());
    EdKleur->setText(a->Kleur.value_or(QString()));
    KnopGewijzigd();
    // A filled type is the sign that there is an image; without it the content is not asked for.
    if (!a->AfbeeldingType.value_or(QString()).isEmpty()) {
        LblAfbeelding->setText(QStringLiteral("Afbeelding aanwezig"));
        // A preview that cannot be loaded does not stop the rest of the action from being shown
        // and edited.
        try {
            ToonBeeld(a->Afbeelding.Inhoud());
        } catch (const std::exception&) {
            LblAfbeelding->setText(QStringLiteral("Afbeelding aanwezig (voorbeeld niet te laden)"));
            ToonBeeld({});
        }
    } else {
        LblAfbeelding->setText(QStringLiteral("Geen afbeelding"));
        ToonBeeld({});
    }
}

void TFmxWebsiteActies::ToonBeeld(const QByteArray& bytes)
{
    ImgVoorbeeld->clear();
    if (bytes.isEmpty())
        return;
    QPixmap p;
    // Bytes that Qt cannot decode leave the preview empty, while the image is still kept for
    // saving. The picture is fitted within 300 by 170 in its own proportions: 1200 by 600 becomes
    // 300 by 150, and a smaller one is enlarged.
    if (p.loadFromData(bytes))
        ImgVoorbeeld->setPixmap(p.scaled(300, 170, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void TFmxWebsiteActies::KiesAfbeelding()
{
    QString naam, mime;
    QByteArray bytes;
    // Breaking off leaves an earlier choice as it was, as do the two refusals below.
    if (!KiesBestand(QStringLiteral("Afbeelding voor de actie"), true, naam, mime, bytes))
        return;
    if (mime != u"image/jpeg" && mime != u"image/png" && mime != u"image/webp") {
        KvlMelding(QStringLiteral("Kies een JPG-, PNG- of WEBP-afbeelding (HEIC kan een webbrowser niet tonen)."));
        return;
    }
    // 2 x 1024 x 1024 bytes; a file of exactly that size is still accepted.
    if (bytes.size() > 2097152) {
        KvlMelding(QStringLiteral("De afbeelding is groter dan 2 MB. Maak hem kleiner (bv. 1600 pixels breed), dan "
                                  "laadt de website ook sneller."));
        return;
    }
    // Held in memory and sent by SlaOp. It also cancels an earlier removal, so the last press
    // counts.
    FNieuwBeeld = bytes;
    FNieuwMime = mime;
    FBeeldWeg = false;
    LblAfbeelding->setText(naam + QStringLiteral(" (wordt bewaard bij Opslaan)"));
    ToonBeeld(bytes);
}

void TFmxWebsiteActies::HaalBeeldWeg()
{
    // SlaOp looks at a new image before it looks at FBeeldWeg, so a chosen file must be dropped
    // here or it would be saved after all. The server keeps its image until the save.
    FNieuwBeeld.clear();
    FNieuwMime.clear();
    FBeeldWeg = true;
    LblAfbeelding->setText(QStringLiteral("Geen afbeelding (na Opslaan)"));
    ToonBeeld({});
}

// All checks on the input come before the record is built, and each one returns with the form
// untouched, so the user can correct it and press again.
void TFmxWebsiteActies::SlaOp()
{
    if (!Online()) {
        KvlMelding(QStringLiteral("Dit kan alleen met verbinding."));
        return;
    }
    const QString titel = EdTitel->text().trimmed();
    if (titel.isEmpty()) {
        KvlMelding(QStringLiteral("Geef de actie een titel."));
        return;
    }
    const QDate van = KvlDatum(DtVan), tot = KvlDatum(DtTot);
    // Equal dates pass: that is an action of one day, as the end day is included.
    if (tot < van) {
        KvlMelding(QStringLiteral("De einddatum ligt voor de startdatum."));
        return;
    }
    const QString kleur = EdKleur->text().trimmed();
    if (!ActieKleurGeldig(kleur)) {
        KvlMelding(QStringLiteral("Vul de kleur in als #rrggbb (bv. #b3262d) of laat het leeg."));
        return;
    }
    // Stays empty for "Geen knop", which below becomes a null link and also drops the text of the
    // button.
    QString link;
    if (CbKnop->currentIndex() == 1)
        link = QStringLiteral("boeken");
    else if (CbKnop->currentIndex() == 2) {
        link = EdLink->text().trimmed();
        if (!ActieLinkGeldig(link)) {
            KvlMelding(QStringLiteral("Een eigen link moet met https:// beginnen."));
            return;
        }
    }
    const std::optional<QString> tekst = KvlMemoNullTekst(MemTekst, Huidig() ? Huidig()->Tekst : std::nullopt);
    if (tekst && tekst->size() > TekstMax) {
        KvlMelding(QStringLiteral("De tekst is te lang: %1 tekens, er passen er %2.").arg(tekst->size()).arg(TekstMax));
        return;
    }
    TWebsiteActie* bestaand = Huidig();
    TWebsiteActie nieuw;
    nieuw.Volgorde = 10;
    nieuw.AfbeeldingVersie = 0;
    // A copy, so that *bestaand keeps the values as they were read and the merge below gets both
    // the old and the new state. A new record starts with the order and image version set above.
    TWebsiteActie a = bestaand ? *bestaand : nieuw;
    if (bestaand && !a.AfbeeldingType.value_or(QString()).isEmpty() && FNieuwBeeld.isEmpty() && !FBeeldWeg) {
        // Loaded, the image goes back unchanged; left unloaded after a failed
        // read, it stays out of the update and the server keeps it.
        try {
            (void)a.Afbeelding.Inhoud();
        } catch (const std::exception&) {
        }
    }
    a.Titel = titel;
    a.Ondertitel = OfNull(EdOndertitel->text());
    a.Tekst = tekst;
    a.Van = van;
    a.Tot = tot;
    a.Actief = VkActief->isChecked();
    a.Weergave = VkBalk->isChecked() ? QStringLiteral("balk") : QStringLiteral("blok");
    a.KnopLink = OfNull(link);
    // The disabled field may still hold a text; without a link there is no button to put it on.
    a.KnopTekst = link.isEmpty() ? std::nullopt : OfNull(EdKnopTekst->text());
    a.Kleur = kleur.isEmpty() ? std::nullopt : std::optional<QString>(kleur.toLower());
    // Three cases: a new image replaces the old one and raises its version by 1, a removal clears
    // content and type, and otherwise the image fields stay as copied.
    if (!FNieuwBeeld.isEmpty()) {
        a.Afbeelding.Zet(FNieuwBeeld);
        a.AfbeeldingType = FNieuwMime;
        a.AfbeeldingVersie += 1;
    } else if (FBeeldWeg) {
        a.Afbeelding.Wis();
        a.AfbeeldingType = std::nullopt;
    }
    a.Gewijzigd = Klok::Nu();
    a.GewijzigdDoor = Wijziger();
    int id = 0;
    try {
        if (bestaand) {
            // herhaalbaar: an existing action: puts it as shown over what the server holds now
            kvl::PutSamengevoegd(Client(), *bestaand, a,
                                 {QStringLiteral("De actie"),
                                  {{QStringLiteral("Titel"), QStringLiteral("Titel")},
                                   {QStringLiteral("Ondertitel"), QStringLiteral("Ondertitel")},
                                   {QStringLiteral("Tekst"), QStringLiteral("Tekst")},
                                   {QStringLiteral("Van"), QStringLiteral("Van")},
                                   {QStringLiteral("Tot"), QStringLiteral("Tot")},
                                   {QStringLiteral("Actief"), VkActief->text()},
                                   {QStringLiteral("KnopLink"), QStringLiteral("Link van de knop")},
                                   {QStringLiteral("KnopTekst"), QStringLiteral("Tekst op de knop")},
                                   {QStringLiteral("Kleur"), QStringLiteral("Kleur")},
                                   {QStringLiteral("Afbeelding"), QStringLiteral("Afbeelding")}},
                                  {QStringLiteral("Gewijzigd"), QStringLiteral("GewijzigdDoor")}});
            id = a.Id;
        } else {
            // After a lost answer the action is looked for among those
            // made since, by its title.
            id = PostEenmaal(FNieuw, {}, a, [titel](const TWebsiteActie& w) { return w.Titel == titel; });
        }
    } catch (const std::exception& e) {
        // Returns before the reload, so the form and a waiting image are still there for another
        // attempt.
        KvlMelding(QStringLiteral("Opslaan mislukt: ") + GebruikersTekst(e));
        return;
    }
    // Refills FLijst, after which bestaand may no longer be used. It also selects the saved action
    // and forgets the waiting image.
    LaadLijst(id);
    const TWebsiteActie* opgeslagen = Huidig();
    // Judged on the action as read back. If the reload failed there is none, and the plain message
    // is given.
    KvlMelding(opgeslagen && ActieStand(*opgeslagen, Klok::Vandaag()) == TActieStand::Zichtbaar
                   ? QStringLiteral("De actie is opgeslagen en staat binnen een paar minuten op de website.")
                   : QStringLiteral("De actie is opgeslagen."));
}

void TFmxWebsiteActies::Verwijder()
{
    const TWebsiteActie* a = Huidig();
    if (!a)
        return;
    // The answer to the question comes later, when the list may have been refilled and a pointer
    // into it would be stale; the callback gets this copy.
    const TWebsiteActie actie = *a;
    KvlVraag(QStringLiteral("Actie \"") + actie.Titel +
                 QStringLiteral("\" verwijderen? Hij verdwijnt ook van de website. (Alleen tijdelijk weg? Zet dan "
                                "Actief uit.)"),
             [this, zelf = QPointer<TFmxWebsiteActies>(this), actie] {
                 if (!zelf)
                     return;
                 // After a lost answer the action gone from the server is the delete done.
                 try {
                     VoerVerwijdering(
                         FVerwijderen, QString::number(actie.Id), [&actie] { Client().Delete(actie); },
                         [id = actie.Id] { return !Client().Get<TWebsiteActie>(id).has_value(); });
                 } catch (const std::exception& e) {
                     KvlMelding(QStringLiteral("Verwijderen mislukt: ") + GebruikersTekst(e));
                 }
                 // Checked again, as the screen may have gone during the request or the message.
                 if (!zelf)
                     return;
                 // Also after a failure the list is read again, and it then starts at its first
                 // row.
                 FHuidig = -1;
                 LaadLijst(0);
             });
}

void TFmxWebsiteActies::KopieMaak()
{
    const TWebsiteActie* bron = Huidig();
    if (!bron) {
        KvlMelding(QStringLiteral("Kies eerst een actie."));
        return;
    }
    // Both dates move by this same number of years, so the period keeps its place in the year:
    // 10-11-2023 to 5-12-2023, copied on 10-1-2025, becomes 10-11-2025 to 5-12-2025.
    const int jaren = KopieJaren(bron->Tot, Klok::Vandaag());
    // Filled field by field instead of copied whole, so the id of the source does not come along.
    TWebsiteActie k;
    k.Titel = bron->Titel;
    k.Ondertitel = bron->Ondertitel;
    k.Tekst = bron->Tekst;
    k.Weergave = bron->Weergave;
    k.KnopTekst = bron->KnopTekst;
    k.KnopLink = bron->KnopLink;
    k.Kleur = bron->Kleur;
    k.Volgorde = bron->Volgorde;
    k.Van = kvl::IsEchteDatum(bron->Van) ? bron->Van.addYears(jaren) : bron->Van;
    k.Tot = kvl::IsEchteDatum(bron->Tot) ? bron->Tot.addYears(jaren) : bron->Tot;
    // Off, so the copy stays away from the website whatever its dates are, until the user has
    // looked at it.
    k.Actief = false;
    if (!bron->AfbeeldingType.value_or(QString()).isEmpty()) {
        // An image that cannot be read does not stop the copy; it is then made without one. The
        // type is set together with the content, since ToonActie takes a filled type to mean that
        // there is an image.
        try {
            const QByteArray bytes = bron->Afbeelding.Inhoud();
            if (!bytes.isEmpty()) {
                k.Afbeelding.Zet(bytes);
                k.AfbeeldingType = bron->AfbeeldingType;
                k.AfbeeldingVersie = 1;
            }
        } catch (const std::exception&) {
        }
    }
    k.Gewijzigd = Klok::Nu();
    k.GewijzigdDoor = Wijziger();
    int id = 0;
    try {
        // A copy of this action made by a post whose answer was lost is
        // found by its title and dates before another is made.
        id = FKopie.VoerMetVooraf(
            QString::number(bron->Id), [] { return HoogsteId<TWebsiteActie>(); },
            [&k] {
                Client().Post(k);
                return k.Id;
            },
            [titel = k.Titel, van = k.Van, tot = k.Tot](int voor) {
                // The search starts after the id noted beforehand. That matters when the dates did
                // not move: the source then has the same title and dates and would otherwise be
                // taken for its own copy.
                return EersteNaId<TWebsiteActie>(voor, [&](const TWebsiteActie& w) {
                    return w.Titel == titel && w.Van == van && w.Tot == tot;
                });
            });
    } catch (const std::exception& e) {
        KvlMelding(QStringLiteral("Kopie maken mislukt: ") + GebruikersTekst(e));
        return;
    }
    LaadLijst(id);
    KvlMelding(jaren == 0 ? QStringLiteral("Kopie gemaakt. Hij staat nog uit: kijk hem na, zet Actief aan en sla op.")
                          : QStringLiteral("Kopie gemaakt met de datums %1 jaar later. Hij staat nog uit: kijk tekst "
                                           "en datums na, zet Actief aan en sla op.")
                                .arg(jaren));
}

void TFmxWebsiteActies::NieuweActie()
{
    // The position is the number that ActieVoorbeeld takes, with 0 for an empty form, so the two
    // must keep the same order.
    QStringList opties{QStringLiteral("Lege actie"), QStringLiteral("Voorbeeld: Sinterklaas"),
                       QStringLiteral("Voorbeeld: Kerst (cadeaubon)"),
                       QStringLiteral("Voorbeeld: Voorjaar (voeten sandaalklaar)"), QStringLiteral("Voorbeeld: Moederdag")};
    KvlKeuze(FForm, QStringLiteral("Nieuwe actie"), opties, [zelf = QPointer<TFmxWebsiteActies>(this)](int i) {
        // The screen may have gone before the choice is made, and a value outside the list is
        // ignored.
        if (zelf && i >= 0 && i <= 4)
            zelf->VulVoorbeeld(i);
    });
}

// Prepares the form only; nothing reaches the server until SlaOp, which sees no current action and
// posts a new one.
void TFmxWebsiteActies::VulVoorbeeld(int nummer)
{
    // Another new action: one whose post went unanswered may be there after
    // all, and the list shows what the server holds.
    if (FNieuw.IetsOnzeker()) {
        FNieuw.VergeetAlles();
        LaadLijst(0);
    }
    FHuidig = -1;
    {
        const bool stil = FStil;
        FStil = true;
        // No row may stay chosen: a click on it would change nothing and
        // never bring its action back.
        FGrid->KiesGeen();
        FStil = stil;
    }
    // First resets everything, so what an example does not fill in, such as the image and the bar,
    // does not linger from the action shown before.
    ToonActie();
    if (nummer <= 0)
        return;
    const TActieVoorbeeld v = ActieVoorbeeld(nummer, Klok::Vandaag());
    DtVan->ZetDatum(v.Van);
    DtTot->ZetDatum(v.Tot);
    EdTitel->setText(v.Titel);
    EdOndertitel->setText(v.Ondertitel);
    MemTekst->setPlainText(v.Tekst);
    EdKleur->setText(v.Kleur);
    CbKnop->setCurrentIndex(1);
    EdKnopTekst->setText(QStringLiteral("Maak een afspraak"));
    KnopGewijzigd();
    // Comes last, because ToonActie has put its own text in this label.
    LblStand->setText(QStringLiteral("Nieuwe actie (voorbeeld; pas de tekst aan en sla op)"));
}
