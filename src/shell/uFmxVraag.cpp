/*
 * Puts a round button and a question panel in a corner above the window, sends questions about the
 * program to the server and shows the answer. VraagKlik gathers the screen's captions and starts
 * the request; VraagKlaar receives an answer or an error, and ToonAntwoord fills the panel and the
 * list of steps. LaatZien walks through those steps by lighting up the control each one names.
 * Beoordeel sends a rating for the answer whose number is in FId. Meanwhile eventFilter keeps the
 * button in place and hides it and the panel under a dimming dialog.
 */
#include "uFmxVraag.h"

#include "uClientSession.h"
#include "uFout.h"
#include "uGebruikersTekst.h"
#include "uHelpModus.h"
#include "uJsonSchrijver.h"
#include "uLogboek.h"

#include <QApplication>
#include <QGraphicsDropShadowEffect>
#include <QGraphicsOpacityEffect>
#include <QJsonArray>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <vector>
#include <cmath>

namespace {
constexpr TAlphaColor kBlauw = 0xFF067897;
constexpr TAlphaColor kBlauwBoven = 0xFF055E76;
constexpr TAlphaColor kWit = 0xFFFFFFFF;
constexpr TAlphaColor kGrijs = 0xFF6D6D6D;
constexpr TAlphaColor kDonker = 0xFF1E1E1E;
constexpr TAlphaColor kPaneelRand = 0xFFC8D3D8;
const QString kBubbel = QStringLiteral("M20 2H4c-1.1 0-2 .9-2 2v18l4-4h14c1.1 0 2-.9 2-2V4c0-1.1-.9-2-2-2z");

// zachtheid and dekking are fractions: 0.3 gives a blur radius of 6, and 0.35 an alpha of 89 out
// of 255.
QGraphicsDropShadowEffect* Schaduw(QObject* ouder, int afstand, qreal zachtheid, qreal dekking)
{
    auto* s = new QGraphicsDropShadowEffect(ouder);
    s->setOffset(afstand, afstand);
    s->setBlurRadius(20 * zachtheid);
    s->setColor(QColor(0, 0, 0, int(std::lround(255 * dekking))));
    return s;
}

TKvlLabel* Label(QWidget* ouder, const QString& tekst, int grootte, TAlphaColor kleur, bool vet = false)
{
    auto* l = new TKvlLabel(ouder, tekst);
    l->ZetLetter(grootte, vet);
    l->ZetKleur(kleur);
    l->setWordWrap(true);
    return l;
}

// A text in the header that acts as a button.
TKvlVlak* TekstKnop(QWidget* ouder, const QString& tekst, int grootte, int breedte, TKvlLabel*& label, TProc klik)
{
    auto* k = new TKvlVlak(ouder);
    k->setCursor(Qt::PointingHandCursor);
    k->setAccessibleName(tekst);
    KvlDock(k, KvlUitlijn::Rechts, {}, breedte);
    TKvlDock::Van(k);
    // Handed back through the reference, because GrootTik changes the text of its button later on.
    label = Label(k, tekst, grootte, kWit);
    label->setWordWrap(false);
    label->setAlignment(Qt::AlignCenter);
    label->ZetRaakbaar(false);
    KvlDock(label, KvlUitlijn::Vullen);
    k->OpKlik = std::move(klik);
    return k;
}

QPushButton* RijKnop(QWidget* rij, const QString& tekst, int breedte, KvlUitlijn uitlijn = KvlUitlijn::Links)
{
    auto* b = new QPushButton(tekst, rij);
    // Otherwise the button could answer the Enter key when it stands in a QDialog.
    b->setAutoDefault(false);
    KvlDock(b, uitlijn, QMargins(0, 0, uitlijn == KvlUitlijn::Links ? 6 : 0, 0), breedte);
    return b;
}

// Expects lower case, which ToonAntwoord provides. An unknown kind gives an empty text, and the
// step is then listed by its explanation alone.
QString StapLabel(const QString& soort)
{
    if (soort == QStringLiteral("menu")) return QStringLiteral("Menu");
    if (soort == QStringLiteral("knop")) return QStringLiteral("Knop");
    if (soort == QStringLiteral("veld")) return QStringLiteral("Veld");
    if (soort == QStringLiteral("tabblad")) return QStringLiteral("Tabblad");
    if (soort == QStringLiteral("kolom")) return QStringLiteral("Kolom");
    return {};
}

// Gives the list as JSON text. VraagBody writes that text as a string, so the body holds JSON
// within JSON: the list a, b is sent as "[\"a\",\"b\"]".
QString JsonLijstTekst(const QStringList& lijst)
{
    TJsonSchrijver s;
    s.BeginLijst();
    for (const QString& t : lijst)
        s.Tekst(t);
    s.EindLijst();
    return s.ResultaatTekst();
}

// Parses any JSON text, also a bare scalar; false when it is no JSON.
bool LeesJson(const QString& tekst, QJsonValue& uit)
{
    QJsonParseError fout;
    const QJsonDocument doc = QJsonDocument::fromJson(tekst.toUtf8(), &fout);
    if (fout.error == QJsonParseError::NoError) {
        uit = doc.isObject() ? QJsonValue(doc.object()) : QJsonValue(doc.array());
        return true;
    }
    // A bare scalar may be refused as a document, so it is tried again as the only element of a
    // list. The size test rejects empty text, which makes an empty list, and "1,2", which makes
    // two elements.
    const QJsonDocument omhulsel = QJsonDocument::fromJson(QByteArray("[") + tekst.toUtf8() + QByteArray("]"), &fout);
    if (fout.error != QJsonParseError::NoError || omhulsel.array().size() != 1)
        return false;
    uit = omhulsel.array().at(0);
    return true;
}
}

// ---------- wire formats ----------

std::optional<QJsonObject> LeesAntwoordJson(const QString& antwoord)
{
    QJsonValue v;
    if (!LeesJson(antwoord, v) || !v.isObject())
        return std::nullopt;
    const QJsonObject o = v.toObject();
    const QJsonValue waarde = o.value(QStringLiteral("value"));
    // Two shapes are accepted: the answer object itself, or an object whose "value" is a string
    // with the answer's JSON in it. Without such a string the outer object is the answer.
    if (!waarde.isString())
        return o;
    QJsonValue binnen;
    if (!LeesJson(waarde.toString(), binnen))
        return std::nullopt;
    // Inner text that is no JSON gives nullopt, but valid JSON of another kind, such as a list,
    // throws. The caller has to deal with both, as ToonAntwoord and VraagKlaar do together.
    if (!binnen.isObject())
        throw EKvlFout(QStringLiteral("Het antwoord in \"value\" is geen JSON-object."));
    return binnen.toObject();
}

// Reads a field as text whatever scalar type the server chose. A missing field, null, a list or an
// object gives an empty text.
QString JsonTekst(const std::optional<QJsonObject>& o, const QString& naam)
{
    if (!o)
        return {};
    const QJsonValue v = o->value(naam);
    if (v.isString())
        return v.toString();
    if (v.isBool())
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    if (v.isDouble()) {
        const double d = v.toDouble();
        // Whole numbers are written without decimals, so 12.0 becomes "12" and toInt can read it.
        // The bound stays just under 2^53, up to which a double holds every whole number exactly.
        if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9.0e15)
            return QString::number(qint64(d));
        return DoubleTekst(d);
    }
    return {};
}

QString VraagBody(const QString& vraag, const QString& scherm, const QStringList& context, const QStringList& menu)
{
    TJsonSchrijver s;
    s.BeginObject()
        .Naam(u"Vraag").Tekst(vraag)
        .Naam(u"Scherm").Tekst(scherm)
        .Naam(u"Context").Tekst(JsonLijstTekst(context))
        .Naam(u"Menu").Tekst(JsonLijstTekst(menu))
        .EindObject();
    return s.ResultaatTekst();
}

QString OordeelBody(int id, int score, const QString& reactie)
{
    // A score of 1 means the answer helped; -1 means it did not, with the user's remark in
    // reactie.
    TJsonSchrijver s;
    s.BeginObject()
        .Naam(u"Id").Getal(qint64(id))
        .Naam(u"Score").Getal(qint64(score))
        .Naam(u"Reactie").Tekst(reactie)
        .EindObject();
    return s.ResultaatTekst();
}

// ---------- panel ----------

TFmxVraag::TFmxVraag(QObject* eigenaar, QWidget* vorm) : QObject(eigenaar), FForm(vorm)
{
    // Both must exist before the filters are installed and ZetZichtbaar runs, since these reach
    // for button and panel. Built last, the button lies above the panel.
    BouwPaneel();
    BouwKnop();
    // The window carries button and panel; they follow its size.
    FForm->installEventFilter(this);
    // The dialogs dim the screens' part of the window, not this corner
    // above it: their layers are watched wherever they come.
    qApp->installEventFilter(this);
    FEigenKnop = FKnop;
    FEigenPaneel = FPaneel;
    ZetZichtbaar(false);
}

TFmxVraag::~TFmxVraag()
{
    // The window is the parent of both and may have deleted them already; the guarded pointers are
    // null then, and deleting null does nothing.
    delete FEigenKnop.data();
    delete FEigenPaneel.data();
}

void TFmxVraag::BouwKnop()
{
    FKnop = new TKvlVlak(FForm);
    FKnop->setObjectName(QStringLiteral("VraagKnop"));
    FKnop->ZetVulling(kBlauw);
    FKnop->ZetHoek(28);
    FKnop->resize(56, 56);
    FKnop->setCursor(Qt::PointingHandCursor);
    FKnop->setToolTip(QStringLiteral("Vraag het Kravelin (F1)"));
    FKnop->setAccessibleName(QStringLiteral("Vraag het Kravelin"));
    FKnop->setGraphicsEffect(Schaduw(FKnop, 2, 0.3, 0.35));
    FKnop->OpBinnen = [this] { FKnop->ZetVulling(kBlauwBoven); };
    FKnop->OpBuiten = [this] { FKnop->ZetVulling(kBlauw); };
    FKnop->OpKlik = [this] { Wissel(); };
    TKvlDock::Van(FKnop);
    // The bubble shows while the panel is closed and the cross while it is open; Open and Sluit
    // swap them.
    FKnopIcoon = new TKvlIcoonVlak(FKnop, kBubbel, kWit, 26);
    FKnopIcoon->setAttribute(Qt::WA_TransparentForMouseEvents);
    KvlDock(FKnopIcoon, KvlUitlijn::Midden, {}, 26, 26);
    TKvlDock::Van(FKnopIcoon);
    auto* vraagteken = Label(FKnopIcoon, QStringLiteral("?"), 15, kBlauw, true);
    vraagteken->setWordWrap(false);
    vraagteken->setAlignment(Qt::AlignCenter);
    vraagteken->ZetRaakbaar(false);
    // The bottom margin lifts the question mark a little above the middle of the icon.
    KvlDock(vraagteken, KvlUitlijn::Vullen, QMargins(0, 0, 0, 5));
    FKnopKruis = Label(FKnop, QStringLiteral("✕"), 22, kWit);
    FKnopKruis->setWordWrap(false);
    FKnopKruis->setAlignment(Qt::AlignCenter);
    FKnopKruis->ZetRaakbaar(false);
    KvlDock(FKnopKruis, KvlUitlijn::Vullen);
    FKnopKruis->hide();
}

void TFmxVraag::BouwPaneel()
{
    FPaneel = new TKvlVlak(FForm);
    FPaneel->setObjectName(QStringLiteral("VraagPaneel"));
    FPaneel->ZetVulling(kWit);
    FPaneel->ZetRand(kPaneelRand);
    FPaneel->ZetHoek(10);
    FPaneel->ZetRaakbaar(true);
    FPaneel->setGraphicsEffect(Schaduw(FPaneel, 3, 0.4, 0.3));
    // Closed at first. IsOpen reads this same hidden flag, so there is no separate field to keep
    // in step.
    FPaneel->hide();
    TKvlDock::Van(FPaneel);

    auto* kop = new TKvlVlak(FPaneel);
    kop->ZetVulling(kBlauw);
    kop->ZetHoek(10, true);
    KvlDock(kop, KvlUitlijn::Boven, {}, -1, 44);
    TKvlDock::Van(kop);
    KvlZetOpvulling(kop, QMargins(14, 0, 8, 0));
    TKvlLabel* kruis = nullptr;
    // Parts docked to one side line up in the order they are made: the cross at the far right, the
    // size button beside it, and the title last to fill what remains.
    FSluitKnop = TekstKnop(kop, QStringLiteral("✕"), 16, 30, kruis, [this] { Sluit(); });
    FGrootKnop = TekstKnop(kop, QStringLiteral("Groter"), 12, 64, FGrootTekst, [this] { GrootTik(); });
    auto* titel = Label(kop, QStringLiteral("Vraag het Kravelin"), 15, kWit, true);
    titel->setWordWrap(false);
    titel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    titel->ZetRaakbaar(false);
    KvlDock(titel, KvlUitlijn::Vullen);

    auto* lijf = KvlVulVlak(FPaneel);
    KvlZetOpvulling(lijf, QMargins(12, 10, 12, 10));
    lblIntro = Label(lijf,
                     QStringLiteral("Stel een vraag over het programma, bijvoorbeeld \"Hoe maak ik een "
                                    "creditfactuur?\". Noem geen namen of gegevens van cliënten."),
                     12, kGrijs);
    KvlDock(lblIntro, KvlUitlijn::Boven, {}, -1, 34);
    // As high as its lines at the panel's width: three in the normal size.
    KvlZetAutoHoogte(lblIntro, true);
    memVraag = new QPlainTextEdit(lijf);
    memVraag->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Lets eventFilter catch Enter and Escape before the memo handles them.
    memVraag->installEventFilter(this);
    KvlDock(memVraag, KvlUitlijn::Boven, QMargins(0, 4, 0, 0), -1, 62);
    auto* rij = new QWidget(lijf);
    KvlDock(rij, KvlUitlijn::Boven, QMargins(0, 6, 0, 0), -1, 34);
    TKvlDock::Van(rij);
    btnVraag = RijKnop(rij, QStringLiteral("Vraag"), 90, KvlUitlijn::Rechts);
    connect(btnVraag, &QPushButton::clicked, this, [this] { VraagKlik(); });
    lblStatus = Label(rij, QString(), 12, kGrijs);
    lblStatus->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    KvlDock(lblStatus, KvlUitlijn::Vullen, QMargins(0, 0, 8, 0));

    // Bottom up: the rating area lies under the steps.
    pnlOordeel = new QWidget(lijf);
    KvlDock(pnlOordeel, KvlUitlijn::Onder, {}, -1, 56);
    TKvlDock::Van(pnlOordeel);
    auto* oordeelRij = new QWidget(pnlOordeel);
    KvlDock(oordeelRij, KvlUitlijn::Boven, QMargins(0, 4, 0, 0), -1, 30);
    TKvlDock::Van(oordeelRij);
    btnGoed = RijKnop(oordeelRij, QStringLiteral("Dit hielp"), 90);
    btnSlecht = RijKnop(oordeelRij, QStringLiteral("Klopt niet..."), 100);
    connect(btnGoed, &QPushButton::clicked, this, [this] { GoedTik(); });
    connect(btnSlecht, &QPushButton::clicked, this, [this] { SlechtKlik(); });
    lblDank = Label(pnlOordeel, QString(), 12, kGrijs);
    KvlDock(lblDank, KvlUitlijn::Vullen);
    pnlOordeel->hide();

    pnlStappen = new QWidget(lijf);
    KvlDock(pnlStappen, KvlUitlijn::Onder, QMargins(0, 6, 0, 0), -1, 170);
    TKvlDock::Van(pnlStappen);
    auto* stappenKop = Label(pnlStappen, QStringLiteral("Stappen"), 12, kDonker, true);
    KvlDock(stappenKop, KvlUitlijn::Boven, {}, -1, 20);
    auto* stapRij = new QWidget(pnlStappen);
    KvlDock(stapRij, KvlUitlijn::Onder, QMargins(0, 4, 0, 0), -1, 30);
    TKvlDock::Van(stapRij);
    btnLaatZien = RijKnop(stapRij, QStringLiteral("Laat zien"), 90);
    btnVolgende = RijKnop(stapRij, QStringLiteral("Volgende stap"), 110);
    connect(btnLaatZien, &QPushButton::clicked, this, [this] { LaatZienTik(); });
    connect(btnVolgende, &QPushButton::clicked, this, [this] { VolgendeTik(); });
    lbStappen = new QListWidget(pnlStappen);
    KvlDock(lbStappen, KvlUitlijn::Vullen);
    pnlStappen->hide();

    // Made last so that it takes the room the other parts leave, which grows when steps and rating
    // are hidden.
    memAntwoord = new QPlainTextEdit(lijf);
    memAntwoord->setReadOnly(true);
    memAntwoord->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    KvlDock(memAntwoord, KvlUitlijn::Vullen, QMargins(0, 6, 0, 0));
}

namespace {
// One list for the whole program, made on first use. The guarded pointers turn null by themselves
// when a bar is deleted.
std::vector<QPointer<QWidget>>& BovenBalken()
{
    static std::vector<QPointer<QWidget>> balken;
    return balken;
}
bool IsBovenBalk(const QObject* o)
{
    for (const QPointer<QWidget>& b : BovenBalken())
        if (b && static_cast<const QObject*>(b.data()) == o)
            return true;
    return false;
}
}

void ZetVraagKnopBoven(QWidget* balk)
{
    if (!balk)
        return;
    auto& balken = BovenBalken();
    // Deleted bars are cleared out on each addition, so the list does not keep growing. Adding the
    // same bar twice does no harm, as Plaats only takes the largest margin.
    std::erase_if(balken, [](const QPointer<QWidget>& b) { return b.isNull(); });
    balken.emplace_back(balk);
}

bool TFmxVraag::eventFilter(QObject* o, QEvent* e)
{
    // A bar the button stays above moved, grew, came or went.
    if ((e->type() == QEvent::Move || e->type() == QEvent::Resize || e->type() == QEvent::Show ||
         e->type() == QEvent::Hide) &&
        IsBovenBalk(o)) {
        // A filter runs before the widget handles its event, so placing waits until position and
        // visibility have settled. Tying the timer to this object keeps it from firing after
        // destruction.
        QTimer::singleShot(0, this, [this] { Plaats(); });
        return false;
    }
    if ((e->type() == QEvent::Show || e->type() == QEvent::Hide) && qobject_cast<TKvlDimLaag*>(o)) {
        // A layer may also be deleted without a separate hide. The unique connection keeps it to
        // one per layer, however often that layer is shown.
        connect(o, &QObject::destroyed, this, &TFmxVraag::VolgDimLater, Qt::UniqueConnection);
        VolgDimLater();
        return false;
    }
    if (o == FForm && e->type() == QEvent::Resize) {
        Plaats();
        return false;
    }
    if (o == memVraag && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Enter asks the question and Shift+Enter starts a new line. Returning true keeps the key
        // from the memo, which would otherwise add a line as well.
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && !(k->modifiers() & Qt::ShiftModifier)) {
            VraagKlik();
            return true;
        }
        if (k->key() == Qt::Key_Escape) {
            Sluit();
            return true;
        }
    }
    return false;
}

void TFmxVraag::VolgDimLater()
{
    // Asked after the event: while a layer hides it still counts as shown.
    QTimer::singleShot(0, this, [this] { VolgDim(); });
}

void TFmxVraag::VolgDim()
{
    bool dim = false;
    // With dialogs stacked, the window counts as dimmed until the last visible layer is gone.
    for (const TKvlDimLaag* d : FForm->findChildren<TKvlDimLaag*>())
        dim = dim || d->isVisible();
    // Acts on changes only. A second dialog over the first would otherwise find the panel already
    // hidden and overwrite FPaneelVoorDim with false, so the panel would not come back.
    if (dim == FOnderDim)
        return;
    FOnderDim = dim;
    if (dim) {
        FPaneelVoorDim = IsOpen();
        // Hidden directly and not through Sluit, which would clear FPaneelVoorDim and turn the
        // cross back into the bubble.
        FKnop->hide();
        FPaneel->hide();
        return;
    }
    // The screen may have switched the button off in the meantime; then neither comes back.
    FKnop->setVisible(FZichtbaar);
    if (FPaneelVoorDim && FZichtbaar)
        FPaneel->show();
    FPaneelVoorDim = false;
}

void TFmxVraag::ZetZichtbaar(bool aan)
{
    FZichtbaar = aan;
    // A dimmed window keeps the button hidden even when it is switched on; VolgDim shows it once
    // the layer is gone.
    FKnop->setVisible(aan && !FOnderDim);
    if (!aan) {
        Sluit();
        return;
    }
    FPaneel->raise();
    FKnop->raise();
    Plaats();
}

// Looks at the panel's own flag, not at whether it can be seen, so a panel stays open while the
// window itself is hidden.
bool TFmxVraag::IsOpen() const { return !FPaneel->isHidden(); }

void TFmxVraag::ZetOnderMarge(qreal marge)
{
    FOnderMarge = marge;
    Plaats();
}

QRect VraagKnopVak(QSize venster, qreal onderMarge)
{
    // The button is placed from the bottom right: the margin is taken off the height first, then
    // the fixed room for the button. The 56 by 56 matches the size set in BouwKnop.
    const int top = int(std::lround(venster.height() - onderMarge)) - kVraagKnopRuimte;
    return {venster.width() - kVraagKnopBreedte, top, 56, 56};
}

QRect VraagKnopHoek(QSize venster, const QRect& knop)
{
    if (knop.isEmpty())
        return {};
    // Runs from a little above and left of the button to the window's last pixel. A QRect made
    // from two points includes both, hence the -1: in a window of 800 by 600 the corner is (799,
    // 599).
    return QRect(knop.topLeft() - QPoint(kVraagKnopTussen, kVraagKnopTussen),
                 QPoint(venster.width() - 1, venster.height() - 1));
}

void TFmxVraag::Plaats()
{
    if (!FKnop)
        return;
    const int w = FForm->width();
    // Above the status bar, and above a shown bar of the screen that asks for it.
    qreal marge = FOnderMarge;
    // The bar that reaches highest decides: with its top at 540 in a window 600 high the margin
    // becomes 60, unless FOnderMarge is larger. The ancestor test has to come first, since mapTo
    // requires the window to be a parent of the bar.
    for (const QPointer<QWidget>& balk : BovenBalken())
        if (balk && balk->isVisible() && FForm->isAncestorOf(balk))
            marge = std::max(marge, qreal(FForm->height() - balk->mapTo(FForm, QPoint(0, 0)).y()));
    const QRect knop = VraagKnopVak(FForm->size(), marge);
    const int b = knop.top();
    FKnop->setGeometry(knop);
    // The screens keep their rows, totals and texts out from under it.
    KvlZetVrijeHoek(FForm, VraagKnopHoek(FForm->size(), knop));
    // For w = 1000 and b = 700 this is 660. The normal panel is then 400 by 600 and the large one
    // 620 by 660. In a window 360 wide both are 320 wide, and the height does not go below 300.
    const int a = b - 24 - 16;
    int pb, ph;
    if (FGroot) {
        pb = std::min(620, w - 40);
        ph = std::max(300, a);
    } else {
        pb = std::min(400, w - 40);
        ph = std::min(600, std::max(300, a));
    }
    // Ends 22 from the window's right edge and 12 above the button, so it grows to the left and
    // upwards.
    FPaneel->setGeometry(w - pb - 22, b - 12 - ph, pb, ph);
    FKnop->raise();
}

void TFmxVraag::Open()
{
    // Also covers a call from outside while a dialog dims the window.
    if (!FZichtbaar || FOnderDim)
        return;
    FPaneel->raise();
    FKnop->raise();
    Plaats();
    // A fade still running is stopped first, because the new effect replaces and deletes the one
    // it is working on.
    if (FInfaden)
        FInfaden->stop();
    auto* doorzicht = new QGraphicsOpacityEffect(FPaneel);
    doorzicht->setOpacity(0);
    FPaneel->setGraphicsEffect(doorzicht);
    FPaneel->show();
    // A child of the effect it drives, so it cannot outlive that effect.
    auto* anim = new QPropertyAnimation(doorzicht, "opacity", doorzicht);
    anim->setDuration(150);
    anim->setStartValue(0.0);
    anim->setEndValue(1.0);
    anim->setEasingCurve(QEasingCurve::Linear);
    // Faded in: the shadow comes back (a widget carries one effect at a time).
    connect(
        anim, &QPropertyAnimation::finished, this,
        [this, doorzicht] {
            // Another Open or Sluit may have changed the effect before this queued call arrives;
            // then the newer one stays. The address is only compared, not used. Queuing also
            // matters because replacing the effect deletes the animation, which must not happen
            // during its own signal.
            if (FPaneel->graphicsEffect() == doorzicht)
                FPaneel->setGraphicsEffect(Schaduw(FPaneel, 3, 0.4, 0.3));
        },
        Qt::QueuedConnection);
    FInfaden = anim;
    anim->start(QAbstractAnimation::DeleteWhenStopped);
    FKnopIcoon->hide();
    FKnopKruis->show();
    // Waits for the panel to be really shown; by then it may have been closed again, hence the
    // test.
    QTimer::singleShot(0, memVraag, [m = memVraag] {
        if (m->isVisible() && m->isEnabled())
            m->setFocus(Qt::OtherFocusReason);
    });
}

void TFmxVraag::Sluit()
{
    if (FInfaden && FInfaden->state() == QAbstractAnimation::Running) {
        // A fade that is stopped halfway does not report finished, so the shadow is put back here.
        FInfaden->stop();
        FPaneel->setGraphicsEffect(Schaduw(FPaneel, 3, 0.4, 0.3));
    }
    // A panel closed while the window is dimmed should not return when the dialog goes.
    FPaneelVoorDim = false;
    FPaneel->hide();
    FKnopIcoon->show();
    FKnopKruis->hide();
}

void TFmxVraag::Wissel()
{
    if (IsOpen())
        Sluit();
    else
        Open();
}

void TFmxVraag::GrootTik()
{
    FGroot = !FGroot;
    // The text names what the next click will do, not the present size.
    FGrootTekst->setText(FGroot ? QStringLiteral("Kleiner") : QStringLiteral("Groter"));
    Plaats();
}

void TFmxVraag::Wis()
{
    // The running question is let go first, so that its answer is not meant to land in the emptied
    // panel. With FId at 0, Beoordeel does nothing.
    FVraagTaak.Vergeet();
    ZetBezig(false);
    memVraag->clear();
    memAntwoord->clear();
    FId = 0;
    FStappen.clear();
    FStap = 0;
    lbStappen->clear();
    pnlStappen->hide();
    pnlOordeel->hide();
    lblDank->clear();
}

void TFmxVraag::ZetBezig(bool bezig)
{
    btnVraag->setEnabled(!bezig);
    // Ending the busy state also empties the status line, so a text for the answer has to be set
    // after this call.
    lblStatus->setText(bezig ? QStringLiteral("Even zoeken...") : QString());
}

void TFmxVraag::VraagKlik()
{
    // Enter in the memo comes here directly, past the disabled button, so the busy state is tested
    // again.
    if (Bezig())
        return;
    const QString vraag = memVraag->toPlainText().trimmed();
    // Fewer than three characters is no question: the cursor goes back to the memo, without a
    // message.
    if (vraag.size() < 3) {
        memVraag->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The Scherm and Menu functions are optional; without them the question goes out with empty
    // values. The first class is sent as the screen's name.
    const QStringList klassen = SchermKlassen ? SchermKlassen() : QStringList();
    const QString scherm = klassen.isEmpty() ? QString() : klassen.first();
    QWidget* root = SchermRoot ? SchermRoot() : nullptr;
    QStringList context;
    try {
        VerzamelBijschriften(root, klassen, context);
    } catch (const std::exception& e) {
        // The captions only help the answer along, so a failure is logged and the question is sent
        // without them.
        LogUitzondering(e, QStringLiteral("Vraag het Kravelin: bijschriften verzamelen"));
        context.clear();
    }
    const QString body = VraagBody(vraag, scherm, context, MenuPaden ? MenuPaden() : QStringList());
    ZetBezig(true);
    memAntwoord->clear();
    pnlStappen->hide();
    pnlOordeel->hide();
    // The request works on its own copy of the body and touches no widgets. Both outcomes come
    // together in VraagKlaar, where a filled fout marks the failure.
    FVraagTaak.Start<QString>(
        [body] { return TClientSession::Instance().PostServiceLang(QStringLiteral("vraag/Vraag"), body, 120000); },
        [this](const QString& antwoord) { VraagKlaar(antwoord, QString()); },
        [this](const QString& fout) { VraagKlaar(QString(), fout); });
}

void TFmxVraag::VraagKlaar(const QString& antwoord, const QString& fout)
{
    // First, because it empties the status line that ToonAntwoord fills.
    ZetBezig(false);
    if (!fout.isEmpty()) {
        LogFout(QStringLiteral("Vraag het Kravelin: ") + fout);
        memAntwoord->setPlainText(QStringLiteral("Dat lukte niet: ") + fout);
        return;
    }
    try {
        ToonAntwoord(antwoord);
    } catch (const std::exception& e) {
        LogUitzondering(e, QStringLiteral("Vraag het Kravelin: antwoord tonen"));
        // Only the first 2000 characters, to keep a long answer from flooding the log.
        LogInfo(QStringLiteral("Vraag het Kravelin, antwoord van de server: ") + antwoord.left(2000));
        // The class name is for the log: the user reads what went wrong.
        memAntwoord->setPlainText(QStringLiteral("Antwoord tonen mislukt: ") + GebruikersTekst(e));
    }
}

void TFmxVraag::ToonAntwoord(const QString& antwoord)
{
    const std::optional<QJsonObject> o = LeesAntwoordJson(antwoord);
    if (!o) {
        memAntwoord->setPlainText(QStringLiteral("Onverwacht antwoord van de server."));
        return;
    }
    bool ok = false;
    // The number may arrive as a JSON number or as a string. Anything unreadable becomes 0, which
    // hides the rating below.
    FId = JsonTekst(o, QStringLiteral("Id")).toInt(&ok);
    if (!ok)
        FId = 0;
    memAntwoord->setPlainText(JsonTekst(o, QStringLiteral("Antwoord")));
    // Only an outright false, as a boolean or as text, gives the warning; when the field is
    // missing the subject is shown.
    if (JsonTekst(o, QStringLiteral("Zeker")) == QStringLiteral("false"))
        lblStatus->setText(QStringLiteral("Niet helemaal zeker: controleer het even."));
    else
        lblStatus->setText(JsonTekst(o, QStringLiteral("Onderwerp")));

    FStappen.clear();
    const QJsonValue stappen = o->value(QStringLiteral("Stappen"));
    if (stappen.isArray())
        for (const QJsonValue& v : stappen.toArray()) {
            // Entries that are no object or have neither text nor explanation are skipped before
            // numbering, so the list counts on without gaps.
            if (!v.isObject())
                continue;
            const std::optional<QJsonObject> s = v.toObject();
            TVraagStap stap{JsonTekst(s, QStringLiteral("soort")).toLower(), JsonTekst(s, QStringLiteral("tekst")),
                            JsonTekst(s, QStringLiteral("uitleg"))};
            if (stap.Tekst.isEmpty() && stap.Uitleg.isEmpty())
                continue;
            FStappen.push_back(std::move(stap));
        }
    lbStappen->clear();
    for (size_t i = 0; i < FStappen.size(); ++i) {
        const TVraagStap& s = FStappen[i];
        const QString label = StapLabel(s.Soort);
        const QString nr = QString::number(i + 1);
        // A known kind reads like "2. Knop: Opslaan", an unknown one like "2. " with the
        // explanation. Filling all places in one arg call keeps a percent sign in the server's
        // text from being taken for a place.
        lbStappen->addItem(label.isEmpty() ? QStringLiteral("%1. %2").arg(nr, s.Uitleg)
                                           : QStringLiteral("%1. %2: %3").arg(nr, label, s.Tekst));
    }
    FStap = 0;
    if (lbStappen->count() > 0)
        lbStappen->setCurrentRow(0);
    pnlStappen->setVisible(!FStappen.empty());
    // The first step is already selected, so there must be a second one to go on to.
    btnVolgende->setEnabled(FStappen.size() >= 2);
    pnlOordeel->setVisible(FId > 0);
    btnGoed->setEnabled(true);
    btnSlecht->setEnabled(true);
    lblDank->clear();
}

void TFmxVraag::LaatZien(int i)
{
    const int n = int(FStappen.size());
    // Out of range is ignored, so callers such as VolgendeTik may simply count on.
    if (i < 0 || i >= n)
        return;
    FStap = i;
    lbStappen->setCurrentRow(i);
    // A copy, since GaNaarMenu is outside code and FStappen could change while it runs.
    const TVraagStap stap = FStappen[size_t(i)];
    QString extra = stap.Uitleg;
    QWidget* doel = nullptr;
    QRect vak;
    if (stap.Soort == QStringLiteral("menu")) {
        if (GaNaarMenu) {
            QString melding;
            doel = GaNaarMenu(stap.Tekst, melding);
            // A message from the menu function takes the place of the step's own explanation.
            if (!melding.isEmpty())
                extra = melding;
        }
    } else if (stap.Soort == QStringLiteral("knop") || stap.Soort == QStringLiteral("veld") ||
               stap.Soort == QStringLiteral("tabblad") || stap.Soort == QStringLiteral("kolom")) {
        QWidget* root = SchermRoot ? SchermRoot() : nullptr;
        // A column is looked up with an empty kind, the others with their own.
        const QString soort = stap.Soort == QStringLiteral("kolom") ? QString() : stap.Soort;
        doel = ZoekControlOpBijschrift(root, stap.Tekst, soort, &vak);
        // What is not on the current screen may be elsewhere in the window; skipped when the whole
        // window has just been searched.
        if (!doel && root != FForm)
            doel = ZoekControlOpBijschrift(FForm, stap.Tekst, soort, &vak);
        // The hint to do the previous step first makes no sense at step one, so it is only added
        // from the second step on.
        if (!doel)
            extra = QStringLiteral("\"") + stap.Tekst + QStringLiteral("\" staat nu niet in beeld. ") +
                    (i > 0 ? QStringLiteral("Voer eerst de vorige stap uit. ") : QString()) + stap.Uitleg;
    }
    if (doel)
        LichtOp(doel, vak);
    // Reads like "Stap 2 van 5: ..." with the explanation, the menu's message or the not-found
    // text after the colon.
    QString status = QStringLiteral("Stap %1 van %2").arg(i + 1).arg(n);
    if (!extra.isEmpty())
        status += QStringLiteral(": ") + extra;
    lblStatus->setText(status);
    btnVolgende->setEnabled(i < n - 1);
}

void TFmxVraag::LaatZienTik()
{
    const int rij = lbStappen->currentRow();
    // No row selected gives -1; the first step is shown then.
    LaatZien(rij >= 0 ? rij : 0);
}

// Goes on from the step last shown, not from the row the user has clicked since.
void TFmxVraag::VolgendeTik() { LaatZien(FStap + 1); }

void TFmxVraag::Beoordeel(int score, const QString& reactie)
{
    if (FId <= 0)
        return;
    const QString body = OordeelBody(FId, score, reactie);
    // One rating per answer: the buttons stay off, also when sending fails, until ToonAntwoord
    // enables them for a new answer.
    btnGoed->setEnabled(false);
    btnSlecht->setEnabled(false);
    lblDank->setText(QStringLiteral("Bedankt, hiermee worden de antwoorden beter."));
    // Whether the server took the rating does not matter to the user.
    FOordeelTaak.StartLeeg([body] { TClientSession::Instance().PostServiceLang(QStringLiteral("vraag/Beoordeel"), body, 30000); },
                           {}, [](const QString&) {});
}

void TFmxVraag::GoedTik() { Beoordeel(1, QString()); }

void TFmxVraag::SlechtKlik()
{
    // The input dialog may answer after this object is gone; the guarded pointer is null then and
    // the remark is dropped.
    const QPointer<TFmxVraag> zelf(this);
    KvlInvoer(QStringLiteral("Klopt niet"), QStringLiteral("Wat klopte er niet of wat zocht je? (geen gegevens van cliënten)"),
              QString(), [zelf](const QString& tekst) {
                  if (zelf)
                      zelf->Beoordeel(-1, tekst);
              });
}
