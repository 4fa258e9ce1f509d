/*
 * Edits the practice's single invoice layout together with the practice details printed on
 * invoices, and saves both to the server. Laad fills the controls and remembers what it read:
 * FGeladen for the details, FOpmaak for the layout, FOnbekend for enum values this client does not
 * know. Bewaar compares against those copies, so it refuses to run until a Laad has read the
 * layout; the preview saves through it first. The logo is held as JPEG bytes in FLogo with its
 * pixel size in FLogoB and FLogoH, and reaches the server only with a save.
 */
#include "uFmxFactuurOpmaak.h"
#include "uSamenvoegen.h"

#include "uClientSession.h"
#include "uFout.h"
#include "uGebruikersTekst.h"
#include "uKvlGrid.h"
#include "uKvlPdf.h"
#include "uKvlRapport.h"
#include "uKvlThema.h"
#include "uKvlVeld.h"
#include "uKvlVenster.h"
#include "uLogboek.h"
#include "uLokaalBestand.h"
#include "uPraktijkClient.h"
#include "uServerInstelling.h"
#include "uServiceInterfacesFactuur.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QImageReader>
#include <QImageWriter>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

namespace {

// A stored choice that is no known name and no number in range.
template <class E>
void NoteerOnbekend(const QJsonObject& ruw, const QString& veld, QJsonObject& onbekend)
{
    const QJsonValue v = ruw.value(veld);
    // Only a string without a matching name, or a number that is negative, too large or fractional
    // (1.5), counts as unknown. A missing or null field is neither string nor number and passes as
    // known.
    const bool bekend = v.isString() ? kvl::EnumUitNaam<E>(v.toString()).has_value()
                                     : !v.isDouble() || (v.toDouble() >= 0 && v.toDouble() < kvl::EnumAantal<E>() &&
                                                         v.toDouble() == std::floor(v.toDouble()));
    if (!bekend)
        onbekend.insert(veld, v);
}

// Puts the stored unknown value back in place of the one written for it.
void ZetOnbekend(QByteArray& json, const QString& veld, const QString& geschreven, const QJsonObject& onbekend)
{
    const QJsonValue v = onbekend.value(veld);
    if (v.isUndefined())
        return;
    // The match is on raw bytes, so it relies on the serializer writing the quoted key, a colon
    // and the quoted name without spaces. Including the key keeps the same text in another field
    // from being replaced.
    const QByteArray sleutel = TJsonSchrijver::Gequoot(veld).toUtf8() + ':';
    const QByteArray oud = sleutel + TJsonSchrijver::Gequoot(geschreven).toUtf8();
    // Seventeen significant digits let a double come back unchanged, while a whole number such as
    // 7 is still written as 7.
    const QByteArray nieuw =
        sleutel + (v.isString() ? TJsonSchrijver::Gequoot(v.toString()).toUtf8() : QByteArray::number(v.toDouble(), 'g', 17));
    json.replace(oud, nieuw);
}

// Halves to the even number (the default rounding mode).
int RondEven(double x) { return int(std::nearbyint(x)); }

// Removes the plain space everywhere, also between characters; tabs and no-break spaces stay.
QString ZonderBlanco(QString s)
{
    s.remove(QLatin1Char(' '));
    return s;
}

} // namespace

// ---------- rules ----------

bool LeesKleur(const QString& tekst, TAlphaColor& kleur)
{
    // Takes "#2E6DA4" as well as "2e6da4", with blanks around it. The short form "#FFF" has three
    // digits and is refused. On false, kleur keeps the value the caller gave it.
    QString s = tekst.trimmed();
    if (s.startsWith(QLatin1Char('#')))
        s.remove(0, 1);
    if (s.size() != 6)
        return false;
    // Checked per character because toUInt in base 16 also accepts a plus sign or a 0x prefix, so
    // "0x12AB" would otherwise pass as six digits.
    for (QChar c : s) {
        const char16_t u = c.unicode();
        if (!((u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F')))
            return false;
    }
    bool ok = false;
    const uint rgb = s.toUInt(&ok, 16);
    if (!ok)
        return false;
    // The alpha byte is set to opaque: 2E6DA4 becomes 0xFF2E6DA4.
    kleur = 0xFF000000u | rgb;
    return true;
}

// The inverse of LeesKleur: alpha is dropped and the rest padded to six digits, so 0xFF00000A
// gives "#00000A", which LeesKleur can read again.
QString KleurTekst(TAlphaColor kleur)
{
    return QStringLiteral("#") + QStringLiteral("%1").arg(kleur & 0xFFFFFFu, 6, 16, QLatin1Char('0')).toUpper();
}

// Fits a picture within 800 by 400 pixels in its own proportions. A 1600 by 400 picture has
// factors 0.5 and 1, takes the smaller and becomes 800 by 200.
QSize LogoMaat(int breedte, int hoogte)
{
    if (breedte <= 0 || hoogte <= 0)
        return QSize(0, 0);
    // The 1.0 in the list keeps small pictures from being enlarged. The minimum of one pixel
    // matters for extreme shapes: 8000 by 2 scales by 0.1, and the height of 0.2 would round to
    // zero.
    const double s = std::min({1.0, 800.0 / breedte, 400.0 / hoogte});
    return QSize(std::max(1, RondEven(breedte * s)), std::max(1, RondEven(hoogte * s)));
}

// Scales and flattens in one pass. JPEG has no transparency, so the picture is drawn on white;
// without the fill, transparent parts would show whatever the new image's memory held. The source
// must have a size, which ZetLogoBestand checks first.
QImage LogoBeeld(const QImage& bron)
{
    const QSize maat = LogoMaat(bron.width(), bron.height());
    QImage doel(maat, QImage::Format_RGB32);
    doel.fill(Qt::white);
    QPainter p(&doel);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRect(QPoint(0, 0), maat), bron);
    p.end();
    return doel;
}

// Proposes a printed width in mm after a new logo. A squarish one (300 by 240, ratio 1.25) gets 30
// whatever was typed. A wider one (800 by 200, ratio 4) keeps the typed width, unless that is
// below 20 or unreadable, which gives 45.
QString LogoBreedteNaKeuze(const QSize& maat, const QString& huidig)
{
    if (maat.height() > 0 && double(maat.width()) / double(maat.height()) < 1.5)
        return QStringLiteral("30");
    if (LeesHeelGetal(huidig) < 20)
        return QStringLiteral("45");
    return huidig;
}

// Empty, overflowing or non-integer text such as "45 mm" or "12,5" gives 0. Both callers treat 0
// as too small, so they need no separate check for bad input.
int LeesHeelGetal(const QString& tekst)
{
    bool ok = false;
    const int n = tekst.trimmed().toInt(&ok);
    return ok ? n : 0;
}

// Serves both as the footer of a new layout and behind the "Standaardtekst" button. The names in
// braces go into the memo and the record as they stand.
QString StandaardVoetTekst()
{
    return QString::fromUtf8("Gelieve het totaalbedrag van {totaal} vóór {vervaldatum} over te maken op {iban} t.n.v. "
                             "{praktijk} onder vermelding van factuurnummer {nummer}.");
}

QString LeesGegeven(const QString& sleutel) { return MetPraktijkTerugval(sleutel, LeesPraktijkInstelling(sleutel)); }

// The server setting is written only when SchrijfPraktijk returns false, so a detail goes to one
// of the two places.
void SchrijfGegeven(const QString& sleutel, const QString& waarde)
{
    if (!SchrijfPraktijk(sleutel, waarde))
        SchrijfServerInstelling(sleutel, waarde);
}

// ---------- screen ----------

TFmxFactuurOpmaak::TFmxFactuurOpmaak(QObject* eigenaar, QWidget* vorm, QWidget* ouder)
    : TFmxScherm(eigenaar, vorm, ouder), FForm(vorm)
{
    TKvlDock::Van(ouder);
    FLayout = KvlVulVlak(ouder);
    FLayout->setObjectName(QStringLiteral("FactuurOpmaak"));
    // Only the controls are made here. Until Laad has run FOpmaak is empty, and Bewaar refuses to
    // save.
    Bouw();
}

TFmxFactuurOpmaak::~TFmxFactuurOpmaak()
{
    // The parent may have destroyed the layout already; the pointer is then null and nothing is
    // deleted twice. Deleting it takes all the controls with it.
    if (FLayout)
        delete FLayout.data();
}

// Builds both columns once. The local helpers each add one row to a given column, so the order of
// the calls below is the order in which the rows are made.
void TFmxFactuurOpmaak::Bouw()
{
    const auto T = [](const char* s) { return QString::fromUtf8(s); };
    FBalk = new TKvlFilterBalk(FLayout);
    FBalk->Knop(T("Opslaan"), 90, [this] { OpslaanTik(); });
    FBalk->Knop(T("Voorbeeld (PDF)"), 120, [this] { VoorbeeldTik(); });
    FBalk->Tekst(T("Facturen die vanaf nu worden gemaild of afgedrukt, krijgen deze opmaak."));

    FRechts = new TKvlScroll(FLayout);
    KvlDock(FRechts, KvlUitlijn::Rechts, {}, 560);
    KvlZetOpvulling(FRechts->Inhoud(), QMargins(8, 4, 12, 8));
    // The right column's rows sit on one widget of their own, so that SchikKolommen can move them
    // all to the other column in one step.
    FRechtsVlak = new QWidget(FRechts->Inhoud());
    TKvlDock::Van(FRechtsVlak);
    KvlDock(FRechtsVlak, KvlUitlijn::Boven);
    KvlZetAutoHoogte(FRechtsVlak, true);
    FLinks = new TKvlScroll(FLayout);
    KvlDock(FLinks, KvlUitlijn::Vullen);
    KvlZetOpvulling(FLinks->Inhoud(), QMargins(8, 4, 8, 8));

    auto kop = [](QWidget* kolom, const QString& tekst) {
        auto* rij = new QWidget(kolom);
        TKvlDock::Van(rij);
        KvlDock(rij, KvlUitlijn::Boven, {}, -1, 34);
        auto* l = new TKvlLabel(rij, tekst);
        l->ZetLetter(14, true);
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        KvlDock(l, KvlUitlijn::Vullen, QMargins(0, 10, 0, 0));
    };
    // Every field row starts with a caption 170 wide, also when its text is empty; that keeps
    // check boxes and fields in one line.
    auto rijMet = [](QWidget* kolom, const QString& kopTekst, int hoogte) {
        auto* rij = new QWidget(kolom);
        TKvlDock::Van(rij);
        KvlDock(rij, KvlUitlijn::Boven, {}, -1, hoogte);
        auto* l = new TKvlLabel(rij, kopTekst.isEmpty() ? QString() : kopTekst + QStringLiteral(" : "));
        l->ZetLetter(Thema().TekstGrootte);
        l->setAlignment(Qt::AlignRight | Qt::AlignTop);
        KvlDock(l, KvlUitlijn::Links, QMargins(0, 6, 0, 0), 170);
        return rij;
    };
    // The row's caption names the field set in it.
    auto noem = [](QWidget* rij, QWidget* veld) {
        // Takes a QLabel directly under the row, so it fits rows whose caption is their only
        // label. The logo row has a second QLabel and does not use it.
        KvlLabelVoor(rij->findChild<QLabel*>(QString(), Qt::FindDirectChildrenOnly), veld);
    };
    auto edit = [&](QWidget* kolom, const QString& kopTekst, int breedte) {
        QWidget* rij = rijMet(kolom, kopTekst, 32);
        auto* e = new QLineEdit(rij);
        e->setObjectName(kopTekst);
        KvlDock(e, KvlUitlijn::Links, QMargins(4, 2, 0, 2), breedte);
        noem(rij, e);
        return e;
    };
    auto vink = [&](QWidget* kolom, const QString& tekst) {
        QWidget* rij = rijMet(kolom, QString(), 26);
        auto* c = new QCheckBox(tekst, rij);
        c->setObjectName(tekst);
        KvlDock(c, KvlUitlijn::Vullen, QMargins(4, 0, 0, 0));
        return c;
    };
    auto memo = [&](QWidget* kolom, const QString& kopTekst, int hoogte) {
        QWidget* rij = rijMet(kolom, kopTekst, hoogte);
        auto* m = new QPlainTextEdit(rij);
        m->setObjectName(kopTekst);
        m->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        // Tab moves on to the next field instead of putting a tab character in the text.
        m->setTabChangesFocus(true);
        KvlDock(m, KvlUitlijn::Vullen, QMargins(4, 2, 0, 2));
        noem(rij, m);
        return m;
    };
    auto knopRij = [](QWidget* kolom) {
        auto* rij = new QWidget(kolom);
        TKvlDock::Van(rij);
        KvlDock(rij, KvlUitlijn::Boven, {}, -1, 34);
        return rij;
    };
    // A left margin of 174 puts the first button of a row under the fields: 170 for the caption
    // plus the fields' own margin of 4.
    auto knop = [](QWidget* rij, const QString& tekst, int breedte, int links, TProc actie) {
        auto* b = new QPushButton(tekst, rij);
        // The button itself is the context object, so the connection ends when the button is
        // destroyed.
        QObject::connect(b, &QPushButton::clicked, b, [actie] { actie(); });
        KvlDock(b, KvlUitlijn::Links, QMargins(links, 3, 0, 3), breedte);
        return b;
    };

    QWidget* links = FLinks->Inhoud();
    kop(links, T("Praktijkgegevens op de factuur"));
    EdNaam = edit(links, T("Naam"), 260);
    EdAdres = edit(links, T("Adres"), 260);
    EdPcp = edit(links, T("Postcode en plaats"), 260);
    EdTelefoon = edit(links, T("Telefoon"), 180);
    EdEmail = edit(links, T("E-mail"), 260);
    EdKvk = edit(links, T("KvK-nummer"), 140);
    EdBtw = edit(links, T("Btw-nummer"), 180);
    EdIban = edit(links, T("IBAN"), 260);
    VkQr = vink(links, T("QR-code met betaallink op onbetaalde facturen (Mollie)"));
    kop(links, T("Teksten"));
    EdTitel = edit(links, T("Titel"), 200);
    MemKop = memo(links, T("Koptekst"), 70);
    MemVoet = memo(links, T("Voettekst"), 90);
    {
        // Replaces whatever is in the footer memo, without asking; the stored text changes only
        // with the next save.
        QWidget* rij = knopRij(links);
        FStandaardKnop =
            knop(rij, T("Standaardtekst"), 130, 174, [this] { MemVoet->setPlainText(StandaardVoetTekst()); });
    }
    {
        QWidget* rij = rijMet(links, QString(), 60);
        auto* m = new QPlainTextEdit(rij);
        m->setObjectName(T("Invulvelden"));
        m->setAccessibleName(T("Invulvelden"));
        m->setReadOnly(true);
        m->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        m->setPlainText(T("Invulvelden: {totaal} {vervaldatum} {factuurdatum} {dagen} {iban} {nummer} {praktijk} "
                          "{klant}. Bij een betaalde factuur staat er \"Voldaan\" in plaats van de voettekst."));
        KvlDock(m, KvlUitlijn::Vullen, QMargins(4, 2, 0, 2));
    }

    kop(FRechtsVlak, T("Logo en opmaak"));
    {
        QWidget* rij = rijMet(FRechtsVlak, T("Logo"), 140);
        ImgLogo = new QLabel(rij);
        ImgLogo->setObjectName(T("Logo"));
        ImgLogo->setAlignment(Qt::AlignCenter);
        ImgLogo->setFrameShape(QFrame::StyledPanel);
        KvlDock(ImgLogo, KvlUitlijn::Links, QMargins(4, 2, 0, 2), 280);
    }
    {
        QWidget* rij = knopRij(FRechtsVlak);
        knop(rij, T("Logo kiezen..."), 110, 174, [this] { KiesLogo(); });
        knop(rij, T("Geen logo"), 110, 6, [this] { GeenLogo(); });
    }
    {
        QWidget* rij = rijMet(FRechtsVlak, T("Plaats logo"), 32);
        CbPositie = new QComboBox(rij);
        CbPositie->setObjectName(T("Plaats logo"));
        // The order of these items must follow TLogoPositie, because Laad and Bewaar exchange the
        // combo's index with the enum's index. Reordering the texts alone would store the wrong
        // position.
        CbPositie->addItems({T("Links (gegevens rechts)"), T("Rechts (gegevens links)"), T("Midden (gegevens eronder)")});
        KvlDock(CbPositie, KvlUitlijn::Links, QMargins(4, 2, 0, 2), 260);
        noem(rij, CbPositie);
    }
    EdLogoMm = edit(FRechtsVlak, T("Breedte logo (mm)"), 70);
    KvlZetGetal(EdLogoMm, TKvlGetal::Aantal);
    {
        QWidget* rij = rijMet(FRechtsVlak, T("Lettertype"), 32);
        CbLetter = new QComboBox(rij);
        CbLetter->setObjectName(T("Lettertype"));
        // As with the logo position, the item index is the enum index, here of TPdfLettertype.
        CbLetter->addItems({T("Helvetica (strak)"), T("Times (klassiek)"), T("Courier (typemachine)")});
        KvlDock(CbLetter, KvlUitlijn::Links, QMargins(4, 2, 0, 2), 200);
        noem(rij, CbLetter);
    }
    {
        QWidget* rij = rijMet(FRechtsVlak, T("Accentkleur (#RRGGBB)"), 32);
        EdKleur = new QLineEdit(rij);
        EdKleur->setObjectName(T("Accentkleur (#RRGGBB)"));
        KvlDock(EdKleur, KvlUitlijn::Links, QMargins(4, 2, 0, 2), 100);
        noem(rij, EdKleur);
        RectKleur = new TKvlVlak(rij);
        RectKleur->setObjectName(T("Kleurstaal"));
        RectKleur->ZetRand(0xFFC8C8C8);
        KvlDock(RectKleur, KvlUitlijn::Links, QMargins(8, 4, 0, 4), 40);
        KvlBijWijzig(EdKleur, [this] { ZetStaal(); });
    }
    VkPraktijk = vink(FRechtsVlak, T("Praktijkgegevens bovenaan tonen"));
    VkRegistratie = vink(FRechtsVlak, T("KvK, btw-nummer en IBAN tonen"));
    VkAdresRechts = vink(FRechtsVlak, T("Adres van de klant rechts (vensterenvelop)"));
    VkBtwSpec = vink(FRechtsVlak, T("Btw per tarief specificeren"));
    VkBalk = vink(FRechtsVlak, T("Kleurbalk in de accentkleur"));
    ZetStaal();
    // What the data's column needs: its rows, and its check box whole.
    const QMargins pad = TKvlDock::Van(links)->contentsMargins();
    // The long QR check box is counted separately, with its indent. With paddings of 8, a box of
    // 400 and a scroll bar of 17 it needs 8 + 170 + 4 + 400 + 8 + 17 = 607. The scroll bar is
    // included even while hidden, so that its appearance does not cut off the fields.
    FLinksNodig = std::max(TKvlDock::Van(links)->NodigeBreedte(),
                           pad.left() + 170 + 4 + VkQr->sizeHint().width() + pad.right()) +
                  FLinks->verticalScrollBar()->sizeHint().width();
    // Installed last, because a resize leads to SchikKolommen, which needs FLinksNodig and both
    // columns.
    FLayout->installEventFilter(this);
}

void TFmxFactuurOpmaak::SchikKolommen()
{
    // The columns stand side by side only when both fit: with 607 needed on the left and 560 on
    // the right, from a width of 1167. Narrower, the right column's rows move into the left scroll
    // area and can be reached by scrolling.
    const bool naast = FLayout->width() >= FLinksNodig + KvlBreedteVan(FRechts);
    QWidget* doel = naast ? FRechts->Inhoud() : FLinks->Inhoud();
    // The current parent tells which arrangement is in force, so the many resize events that
    // change nothing end here.
    if (FRechtsVlak->parentWidget() == doel)
        return;
    // setParent hides a widget, hence the show() below. The docking and automatic height are set
    // again for the new parent.
    FRechtsVlak->setParent(doel);
    KvlDock(FRechtsVlak, KvlUitlijn::Boven);
    KvlZetAutoHoogte(FRechtsVlak, true);
    FRechtsVlak->show();
    FRechts->setVisible(naast);
}

bool TFmxFactuurOpmaak::eventFilter(QObject* o, QEvent* e)
{
    if (o == FLayout && e->type() == QEvent::Resize)
        SchikKolommen();
    // The resize is only observed; the layout still receives the event itself.
    return TFmxScherm::eventFilter(o, e);
}

void TFmxFactuurOpmaak::ZetStaal()
{
    TAlphaColor kleur = 0;
    // A text that is not yet a full colour, as while typing, shows white instead of the previous
    // colour.
    RectKleur->ZetVulling(LeesKleur(EdKleur->text(), kleur) ? kleur : 0xFFFFFFFFu);
    RectKleur->update();
}

TAlphaColor TFmxFactuurOpmaak::StaalKleur() const { return RectKleur->Vulling(); }

void TFmxFactuurOpmaak::ToonLogo()
{
    QImage beeld;
    if (!FLogo.isEmpty())
        beeld.loadFromData(FLogo);
    // Covers both no logo and bytes that cannot be decoded; either way the label is left empty.
    if (beeld.isNull()) {
        ImgLogo->clear();
        return;
    }
    // The label is 280 wide and its row 140 high less margins of 2 above and below, hence 136. An
    // 800 by 400 logo is shown as 272 by 136.
    ImgLogo->setPixmap(QPixmap::fromImage(beeld.scaled(QSize(280, 136), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

// Reads the details first and the layout second, and a failure in the layout leaves the details on
// screen. Without a connection nothing is touched: fields, FGeladen and FOpmaak stay as they were.
void TFmxFactuurOpmaak::Laad()
{
    if (!Online())
        return;
    // These keys must match the ones in Bewaar. A key missing from FGeladen counts there as not
    // loaded, and its value would be written at every save.
    const std::pair<QLineEdit*, const char16_t*> velden[] = {
        {EdNaam, u"PraktijkNaam"},     {EdAdres, u"PraktijkAdres"}, {EdPcp, u"PraktijkPostcodePlaats"},
        {EdTelefoon, u"PraktijkTelefoon"}, {EdEmail, u"PraktijkEmail"}, {EdKvk, u"KvkNummer"},
        {EdBtw, u"BtwNummer"},         {EdIban, u"Iban"}};
    FGeladen.clear();
    {
        TPraktijkInstellingenReferentie referentie;
        for (const auto& [edit, sleutel] : velden) {
            const QString waarde = LeesGegeven(QString::fromUtf16(sleutel));
            edit->setText(waarde);
            FGeladen.emplace_back(QString::fromUtf16(sleutel), waarde);
        }
        // Anything but "0" means on, an absent setting included. FGeladen gets the normalised "1"
        // or "0", so an absent setting is not written as long as the box stays ticked.
        const bool qr = LeesGegeven(QStringLiteral("FactuurQrBetaallink")) != u"0";
        VkQr->setChecked(qr);
        FGeladen.emplace_back(QStringLiteral("FactuurQrBetaallink"), qr ? QStringLiteral("1") : QStringLiteral("0"));
    }

    // Emptied before the read, so that a failure cannot leave an earlier record behind for Bewaar
    // to write.
    FOpmaak.reset();
    FEigen = false;
    FOnbekend = {};
    bool gelezen = true;
    std::optional<TFactuurOpmaak> gevonden;
    try {
        TXDataClient& client = TClientSession::Instance().Client();
        // Sorting on Id makes every read pick the same record, should there be more than one.
        // Bewaar looks up a lost post with the same query.
        const QJsonArray lijst =
            client.ListJson(QString::fromUtf16(TFactuurOpmaak::EntiteitSet), QStringLiteral("$orderby=Id&$top=1"));
        if (!lijst.isEmpty()) {
            kvl::detail::TAntwoordBereik bereik(&client, lijst);
            gevonden.emplace();
            kvl::LeesJson(lijst.at(0), *gevonden);
            // The raw JSON is checked beside the typed record, because Bewaar needs the original
            // value to write it back unchanged.
            const QJsonObject ruw = lijst.at(0).toObject();
            NoteerOnbekend<TLogoPositie>(ruw, QStringLiteral("LogoPositie"), FOnbekend);
            NoteerOnbekend<TPdfLettertype>(ruw, QStringLiteral("Lettertype"), FOnbekend);
        }
    } catch (const std::exception& e) {
        // The exception may come halfway, with a record partly filled, so both results are
        // dropped. The method still runs on, to empty and disable the layout controls at the end.
        gelezen = false;
        gevonden.reset();
        FOnbekend = {};
        KvlMelding(QStringLiteral("Factuuropmaak ophalen mislukt: ") + GebruikersTekst(e));
    }
    FLeesFout = !gelezen;
    // What the server holds is read: a lost post shows in it or not.
    if (gelezen)
        FNieuw.VergeetAlles();
    TFactuurOpmaak o;
    if (gevonden) {
        o = *gevonden;
    } else {
        // Reached when the server has no layout yet and also after a failed read. In the first
        // case FEigen makes the next save post a new record; in the second FOpmaak stays empty,
        // which stops Bewaar before it looks at FEigen.
        o.LogoBreedteMm = 45;
        o.LogoPositie = TLogoPositie::lpLinks;
        o.Lettertype = TPdfLettertype::plHelvetica;
        o.Accentkleur = QStringLiteral("#2E6DA4");
        o.Titel = QStringLiteral("FACTUUR");
        o.VoetTekst = StandaardVoetTekst();
        o.ToonPraktijkgegevens = true;
        o.ToonRegistratie = true;
        o.ToonBtwSpecificatie = true;
        o.Kleurbalk = true;
        o.AdresRechts = false;
        FEigen = true;
    }
    // After a failed read the screen holds no record, so that a save cannot
    // post a second layout beside the one it could not read.
    if (gelezen)
        FOpmaak = o;

    try {
        FLogo = o.Logo.Inhoud();
    } catch (...) {
        FLogo.clear();
    }
    // Without logo bytes the stored pixel size is ignored, so that no size is kept for a picture
    // that is not there.
    FLogoB = FLogo.isEmpty() ? 0 : o.LogoPixelsBreed;
    FLogoH = FLogo.isEmpty() ? 0 : o.LogoPixelsHoog;
    ToonLogo();
    // A value this client does not know shows as it came and stays unless chosen.
    CbPositie->setCurrentIndex(o.LogoPositie.Index());
    CbPositie->setPlaceholderText(kvl::EnumTekst(o.LogoPositie));
    // A stored width below 10 shows as 10, the lowest value Bewaar accepts; a record with 0 can
    // then be saved without first correcting it.
    EdLogoMm->setText(QString::number(std::max(10, o.LogoBreedteMm)));
    CbLetter->setCurrentIndex(o.Lettertype.Index());
    CbLetter->setPlaceholderText(kvl::EnumTekst(o.Lettertype));
    EdKleur->setText(o.Accentkleur.trimmed().isEmpty() ? QStringLiteral("#2E6DA4") : o.Accentkleur);
    ZetStaal();
    EdTitel->setText(o.Titel);
    // Null and empty look the same in a memo. Bewaar therefore passes the loaded value along with
    // the memo when it builds the text to store.
    MemKop->setPlainText(o.KopTekst.value_or(QString()));
    MemVoet->setPlainText(o.VoetTekst.value_or(QString()));
    VkPraktijk->setChecked(o.ToonPraktijkgegevens);
    VkRegistratie->setChecked(o.ToonRegistratie);
    VkAdresRechts->setChecked(o.AdresRechts);
    VkBtwSpec->setChecked(o.ToonBtwSpecificatie);
    VkBalk->setChecked(o.Kleurbalk);
    ZetOpmaakGelezen(gelezen);
}

void TFmxFactuurOpmaak::ZetOpmaakGelezen(bool gelezen)
{
    // Disabling the parent rows greys out the captions as well. The practice details stay enabled,
    // since they are read separately from the layout.
    for (QWidget* w : {FRechtsVlak, EdTitel->parentWidget(), MemKop->parentWidget(), MemVoet->parentWidget(),
                       static_cast<QWidget*>(FStandaardKnop)})
        w->setEnabled(gelezen);
    if (gelezen)
        return;
    // Not the defaults: they would look like the stored layout.
    FLogo.clear();
    FLogoB = FLogoH = 0;
    ImgLogo->clear();
    for (QComboBox* c : {CbPositie, CbLetter}) {
        c->setPlaceholderText(QString()); // first: emptied, it would choose the first item
        c->setCurrentIndex(-1);
    }
    for (QLineEdit* e : {EdLogoMm, EdKleur, EdTitel})
        e->clear();
    ZetStaal();
    MemKop->clear();
    MemVoet->clear();
    for (QCheckBox* c : {VkPraktijk, VkRegistratie, VkAdresRechts, VkBtwSpec, VkBalk})
        c->setChecked(false);
}

// Checks everything first, then writes the changed details, then the layout. These are separate
// server calls: when the layout fails, the details already written stay written. Returns false
// after telling the user why.
bool TFmxFactuurOpmaak::Bewaar()
{
    if (!FOpmaak) {
        // Never read (opened without a connection) or the read failed: either
        // way a save could post a second layout, and the user is told why.
        if (FLeesFout)
            KvlMelding(QStringLiteral("Opslaan kan nu niet: de factuuropmaak kon niet worden gelezen, en zonder die "
                                      "zou er een tweede opmaak naast komen. Laad het scherm opnieuw (F5) zodra de "
                                      "verbinding er weer is."));
        else
            KvlMelding(QStringLiteral("Opslaan kan nu niet: er is geen verbinding met de server, dus de "
                                      "factuuropmaak is nog niet gelezen. Laad het scherm opnieuw (F5) zodra de "
                                      "verbinding er weer is."));
        return false;
    }
    TAlphaColor kleur = 0;
    if (!LeesKleur(EdKleur->text(), kleur)) {
        KvlMelding(QStringLiteral("Vul de accentkleur in als #RRGGBB, bijvoorbeeld #2E6DA4."));
        return false;
    }
    // Empty or unreadable text comes back as 0 and so gets the same message as a width out of
    // range.
    const int breedte = LeesHeelGetal(EdLogoMm->text());
    if (breedte < 10 || breedte > 120) {
        KvlMelding(QStringLiteral("De breedte van het logo moet tussen 10 en 120 mm liggen."));
        return false;
    }
    // Turns "nl12 abcd 0123.45" into "NL12ABCD012345".
    const auto registratie = [](const QString& s) {
        // Points go too, as the settings screen stores these numbers.
        QString r = ZonderBlanco(s.trimmed());
        r.remove(QLatin1Char('.'));
        return r.toUpper();
    };
    // The cleaned texts are compared with the values as loaded. A number stored with spaces
    // therefore differs from its cleaned form and is rewritten at the next save, even if the user
    // did not touch it.
    const std::pair<const char16_t*, QString> gegevens[] = {
        {u"PraktijkNaam", EdNaam->text().trimmed()},
        {u"PraktijkAdres", EdAdres->text().trimmed()},
        {u"PraktijkPostcodePlaats", EdPcp->text().trimmed()},
        {u"PraktijkTelefoon", EdTelefoon->text().trimmed()},
        {u"PraktijkEmail", EdEmail->text().trimmed()},
        {u"KvkNummer", ZonderBlanco(EdKvk->text().trimmed())},
        {u"BtwNummer", registratie(EdBtw->text())},
        {u"Iban", registratie(EdIban->text())},
        {u"FactuurQrBetaallink", VkQr->isChecked() ? QStringLiteral("1") : QStringLiteral("0")}};
    const auto geladen = [this](const QString& sleutel, QString& waarde) {
        for (const auto& [s, w] : FGeladen)
            if (s == sleutel) {
                waarde = w;
                return true;
            }
        return false;
    };
    // The edits go into a copy. FOpmaak keeps the state as loaded, because the merge below needs
    // it to tell the user's changes from those of another desk.
    TFactuurOpmaak o = *FOpmaak;
    o.Logo.Zet(FLogo);
    o.LogoPixelsBreed = FLogoB;
    o.LogoPixelsHoog = FLogoH;
    o.LogoBreedteMm = breedte;
    o.LogoPositie.ZetIndex(CbPositie->currentIndex());
    o.Lettertype.ZetIndex(CbLetter->currentIndex());
    o.Accentkleur = KleurTekst(kleur);
    // A title of only blanks is stored as "FACTUUR", so the invoice is not left without one.
    o.Titel = EdTitel->text().trimmed().isEmpty() ? QStringLiteral("FACTUUR") : EdTitel->text().trimmed();
    o.KopTekst = KvlMemoNullTekst(MemKop, FOpmaak->KopTekst);
    o.VoetTekst = KvlMemoNullTekst(MemVoet, FOpmaak->VoetTekst);
    o.ToonPraktijkgegevens = VkPraktijk->isChecked();
    o.ToonRegistratie = VkRegistratie->isChecked();
    o.AdresRechts = VkAdresRechts->isChecked();
    o.ToonBtwSpecificatie = VkBtwSpec->isChecked();
    o.Kleurbalk = VkBalk->isChecked();
    try {
        for (const auto& [sleutel, waarde] : gegevens) {
            const QString s = QString::fromUtf16(sleutel);
            QString oud;
            // A value read as something else (a fallback, a failed read)
            // is written only when the user changed it.
            if (geladen(s, oud) && oud == waarde)
                continue;
            SchrijfGegeven(s, waarde);
        }
        // Done only after all writes succeeded. If one of them throws, FGeladen still holds the
        // old values and a retry sends every changed detail again.
        for (auto& [s, w] : FGeladen)
            for (const auto& [sleutel, waarde] : gegevens)
                if (s == QStringView(sleutel))
                    w = waarde;
        TXDataClient& client = TClientSession::Instance().Client();
        // Remembered here because FEigen is cleared below, while the merge must still know whether
        // this save started out as a new record.
        const bool eigen = FEigen;
        if (FEigen) {
            // The practice has one layout: after a lost answer, the first
            // one on the server is the one this post made.
            const int id = FNieuw.Voer(
                [&client, &o] {
                    client.Post(o);
                    return o.Id;
                },
                []() -> std::optional<int> {
                    const QJsonArray lijst = TClientSession::Instance().Client().ListJson(
                        QString::fromUtf16(TFactuurOpmaak::EntiteitSet), QStringLiteral("$orderby=Id&$top=1"));
                    if (lijst.isEmpty())
                        return std::nullopt;
                    return lijst.at(0).toObject().value(u"Id").toInt();
                });
            // From here on the record exists on the server. Clearing FEigen at once means that a
            // failure further down leads to a put on the next try, not to a second post.
            o.Id = id;
            FEigen = false;
            if (!FNieuw.Nagekeken()) {
                // Posted, it is the server's record: a reload that cannot
                // run leaves it held, so the next save puts it.
                FOpmaak = o;
                Laad();
                return true;
            }
            // The lost post stored the layout: this save puts over it.
            FOpmaak->Id = id;
        }
        // What another desk saved since this layout was loaded stays.
        if (!eigen && FOpmaak) {
            // Reads the current record just before writing. IntussenVerwijderd has to leave by an
            // exception, as nu is dereferenced right after it.
            const std::optional<TFactuurOpmaak> nu = client.Get<TFactuurOpmaak>(o.Id);
            if (!nu)
                kvl::IntussenVerwijderd(QStringLiteral("De factuuropmaak"));
            // Three versions go in: as loaded, as edited here and as stored now. If the user
            // changed only the colour and another desk only the title, both changes are kept.
            kvl::TSamengevoegd<TFactuurOpmaak> m =
                kvl::VoegSamenGevraagd(*FOpmaak, o, *nu, kvl::EntiteitLeden<TFactuurOpmaak>(),
                                       {QStringLiteral("De factuuropmaak"), {}});
            if (m.NuAnders)
                o = std::move(m.Uit);
        }
        {
            QByteArray json = kvl::NaarJson(o);
            // An index of -1 means that the stored value was unknown and the user chose nothing
            // else, so the original goes back into the body. Once an item is chosen the index is 0
            // or higher and the choice is written.
            if (CbPositie->currentIndex() < 0)
                ZetOnbekend(json, QStringLiteral("LogoPositie"), kvl::EnumNaam(o.LogoPositie), FOnbekend);
            if (CbLetter->currentIndex() < 0)
                ZetOnbekend(json, QStringLiteral("Lettertype"), kvl::EnumNaam(o.Lettertype), FOnbekend);
            // herhaalbaar: puts the layout as shown
            // geen samenvoegen: merged just above; the raw body keeps values this client does not know
            client.PutJson(QString::fromUtf16(TFactuurOpmaak::EntiteitSet), o.Id, json);
            *FOpmaak = o;
        }
    } catch (const std::exception& e) {
        // A failed detail, a deleted layout and a refused put all end here. The controls keep what
        // was typed, so the user can try again.
        KvlMelding(QStringLiteral("Opslaan mislukt: ") + GebruikersTekst(e));
        return false;
    }
    return true;
}

void TFmxFactuurOpmaak::OpslaanTik()
{
    if (Bewaar())
        KvlMelding(QStringLiteral("Opgeslagen. Facturen die vanaf nu worden gemaild, krijgen deze opmaak."));
}

void TFmxFactuurOpmaak::VoorbeeldTik()
{
    // The server makes the PDF, so the layout on screen has to be saved before it can show. A
    // preview thus stores the changes for real invoices too, and a refused save gives no preview.
    if (!Bewaar())
        return;
    try {
        const QString b64 = TClientSession::Instance().Facturen().FactuurPdf(0);
        // The PDF arrives as base64 text and is decoded to bytes before it is shown.
        ToonPdfBytes(FForm, QByteArray::fromBase64(b64.toLatin1()), QStringLiteral("Voorbeeld factuur"));
    } catch (const std::exception& e) {
        KvlMelding(QStringLiteral("Voorbeeld maken mislukt: ") + GebruikersTekst(e));
    }
}

void TFmxFactuurOpmaak::KiesLogo()
{
    KvlBestandVraag v;
    v.titel = QStringLiteral("Logo kiezen");
    v.filter = QStringLiteral("Afbeeldingen (*.png *.jpg *.jpeg *.bmp *.gif)");
    const QString pad = KvlVraagBestand(FForm, v);
    if (pad.isEmpty())
        return;
    ZetLogoBestand(pad);
}

// Turns a picture file into the stored logo: read, decode, scale, encode as JPEG. The fields are
// set only after the last step that can fail, so after any error the previous logo is still in
// place.
void TFmxFactuurOpmaak::ZetLogoBestand(const QString& pad)
{
    QByteArray bytes;
    QString reden;
    if (!LeesLokaalBestand(pad, bytes, reden)) {
        KvlMelding(QStringLiteral("Dit bestand kan niet als afbeelding worden gelezen: ") + reden);
        return;
    }
    QBuffer invoer(&bytes);
    // No format is given, so the reader goes by the content and not by the file's extension. It
    // also opens the buffer itself.
    QImageReader lezer(&invoer);
    const QImage bron = lezer.read();
    if (bron.isNull()) {
        // The log gets the path and the reader's own error text; the user gets a plain sentence
        // that separates an unsupported kind of picture from a damaged file.
        LogWaarschuwing(QStringLiteral("Logo lezen mislukt: ") + pad + QStringLiteral(": ") + lezer.errorString());
        KvlMelding(QStringLiteral("Dit bestand kan niet als afbeelding worden gelezen: ") +
                   (lezer.error() == QImageReader::UnsupportedFormatError
                        ? QStringLiteral("dit soort afbeelding wordt niet ondersteund")
                        : QStringLiteral("het bestand is beschadigd of geen afbeelding")));
        return;
    }
    if (bron.width() <= 0 || bron.height() <= 0)
        return;
    const QImage beeld = LogoBeeld(bron);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter schrijver(&buffer, "jpeg");
    schrijver.setQuality(90);
    if (!schrijver.write(beeld) || jpeg.isEmpty()) {
        KvlMelding(QStringLiteral("Het logo kon niet als JPEG worden opgeslagen."));
        return;
    }
    FLogo = jpeg;
    // The size of the scaled picture, not of the file: a logo of 1600 by 800 is recorded as 800 by
    // 400, matching the bytes in FLogo.
    FLogoB = beeld.width();
    FLogoH = beeld.height();
    ToonLogo();
    // Runs after the new logo is in place and may replace the typed width, so a width the user
    // wants to keep for a squarish logo has to be entered after choosing it.
    EdLogoMm->setText(LogoBreedteNaKeuze(beeld.size(), EdLogoMm->text()));
}

// Clears bytes and size together, so that no size outlives its picture. The width in mm stays as
// typed, and the stored logo goes only with the next save.
void TFmxFactuurOpmaak::GeenLogo()
{
    FLogo.clear();
    FLogoB = 0;
    FLogoH = 0;
    ImgLogo->clear();
}
