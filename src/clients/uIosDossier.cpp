/*
 * Shows a client's notes, intake questionnaires and documents as pages that cover a form.
 * TIosNotities, TIosIntake and TIosDocumenten each hold one TIosScherm, a dimmed layer with a card
 * for a title, a scrolling content and two rows of buttons. A view first fetches its data, then
 * calls NieuweInhoud and WisKnoppen, and then adds rows and buttons from top to bottom. A tapped
 * row reports its tag, which is its index in the list fetched last, so the handlers check the
 * range before using it. Writes that must not happen twice go through an action object with a key
 * and, where a read can tell, a function that looks whether the first try arrived.
 */
#include "uIosDossier.h"
#include "uSamenvoegen.h"

#include "uClientSession.h"
#include "uDatum.h"
#include "uFout.h"
#include "uGebruikersTekst.h"
#include "uJsonSchrijver.h"
#include "uKlantData.h"
#include "uKlok.h"
#include "uKvlEenmaal.h"
#include "uKvlOpschrift.h"
#include "uKvlPdf.h"
#include "uKvlRapport.h"
#include "uKvlVeld.h"
#include "uLokaalBestand.h"
#include "uServiceInterfacesKlant.h"
#include "uVerwijdering.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTextCursor>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <memory>

namespace {

using namespace IosKleur;
// Name of the dynamic property in which Blok stores a row's tag and from which IosBlokTag reads it
// back; both must use this same name.
const char* const TagEigenschap = "iosTag";

// Asks the session for the service on each call; nothing is kept here between two calls.
IKlantDossierService Dossier()
{
    return TClientSession::Instance().Service<IKlantDossierService>();
}

// A frame is freed on the next turn; this frees the controls it replaced.
void LaterWeg(QWidget* w)
{
    if (!w)
        return;
    // Hidden at once because deleteLater waits for the event loop; without this the replaced
    // control would stay in view until then.
    w->hide();
    w->deleteLater();
}

} // namespace

// ---------- pure helpers ----------

int IosKnoppenHoogte(int inRij0, int inRij1)
{
    // A row in use takes 50: the 44 of a button with 3 above and 3 below, as IosKnopVakken lays it
    // out. An empty row takes nothing, so 2 and 1 buttons give 100, 0 and 3 give 50, and 0 and 0
    // give 0.
    return 50 * ((inRij0 > 0 ? 1 : 0) + (inRij1 > 0 ? 1 : 0));
}

// Returns the boxes of the first row from left to right and then those of the second. SchikKnoppen
// walks its buttons in that same order and pairs them by position, so the order must not change on
// one side alone.
std::vector<TIosKnopVak> IosKnopVakken(double breedte, int inRij0, int inRij1)
{
    std::vector<TIosKnopVak> uit;
    double boven = 0;
    for (int n : {inRij0, inRij1}) {
        if (n <= 0)
            continue;
        // The buttons of a row share its width equally, with 4 free at both sides of each. At
        // width 300 two buttons get 150 each: boxes at 4 and 154, both 142 wide. The minimum of 10
        // keeps the width positive while the strip still has no size.
        const double w = breedte / n;
        for (int i = 0; i < n; ++i)
            uit.push_back({i * w + 4, boven + 3, std::max(10.0, w - 8), 44});
        // Reached for a row with buttons only, so a second row without a first one starts at the
        // top.
        boven += 50;
    }
    return uit;
}

// A scroll width of 20 or less counts as not laid out yet. The form's width then serves, less the
// 8 that the card keeps free at both sides, and at least 200: a form of 390 gives 374, one of 100
// gives 200.
double IosBreedte(double scrollBreedte, double vormBreedte)
{
    if (scrollBreedte > 20)
        return scrollBreedte;
    return std::max(200.0, vormBreedte - 16);
}

// Estimates the height of wrapped text without measuring it, taking a character as 0.56 of the
// letter size wide and a line as 1.38 of it high. A text of 100 characters at size 14, margin 40
// and width 374 has 334 / 7.84 = 42 characters a line, so 3 lines and a height of about 64.
double IosSchatHoogte(const QString& s, double grootte, double marge, double breedte)
{
    const int perRegel = std::max(10, int(std::trunc((breedte - marge) / (grootte * 0.56))));
    QString t = s;
    // The rows are built with "\r\n"; without this the carriage return would count as a character
    // of the line.
    t.remove(QLatin1Char('\r'));
    int regels = 0;
    // The added 1 gives an empty line its height and rounds a partly filled line up. A line that
    // fits exactly counts one too many, so here the estimate errs towards too high rather than
    // cut-off text.
    for (const QString& stuk : t.split(QLatin1Char('\n')))
        regels += int(stuk.size()) / perRegel + 1;
    if (regels == 0)
        regels = 1;
    return regels * grootte * 1.38 + 6;
}

// Gives an empty text for a date that IsEchteDatum refuses, so an unset date does not appear as a
// strange day.
QString DossierDatum(const QDateTime& d)
{
    if (!kvl::IsEchteDatum(d))
        return {};
    return d.toString(QStringLiteral("dd-MM-yyyy"));
}

// As DossierDatum, with the time. TIosIntake::ToonLijst tests for the empty result to leave out
// the words around a date as well.
QString DossierDatumTijd(const QDateTime& d)
{
    if (!kvl::IsEchteDatum(d))
        return {};
    return d.toString(QStringLiteral("dd-MM-yyyy HH:mm"));
}

QString DossierGrootte(qint64 n)
{
    // Below 1048576 bytes the size is cut down to whole kB but shown as at least 1: 0 and 2047
    // bytes both give "1 kB". From there on it is MB with one decimal in Dutch notation, so
    // 1572864 gives "1,5 MB".
    if (n < 1048576)
        return QString::number(std::max<qint64>(1, n / 1024)) + QStringLiteral(" kB");
    return QLocale(QLocale::Dutch, QLocale::Netherlands).toString(double(n) / 1048576.0, 'f', 1) + QStringLiteral(" MB");
}

bool DossierLeesDatum(const QString& s, QDate& d)
{
    // Cleared first, so d is a null date after each failure and never keeps what the caller had in
    // it.
    d = QDate();
    QString t = s.trimmed();
    // Slashes and dots become dashes, so "5/3/2024", "5.3.2024" and "5-3-2024" read the same,
    // mixed separators included.
    t.replace(QLatin1Char('/'), QLatin1Char('-'));
    t.replace(QLatin1Char('.'), QLatin1Char('-'));
    const QStringList delen = t.split(QLatin1Char('-'));
    if (delen.size() != 3)
        return false;
    int w[3];
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        // An empty piece is no number either, so "5--2024" has its three pieces but fails here.
        w[i] = delen[i].trimmed().toInt(&ok);
        if (!ok)
            return false;
    }
    // A year of one or two digits is taken in this century: 24 becomes 2024. Three digits or more
    // stay as typed.
    if (w[2] < 100)
        w[2] += 2000;
    // The pieces are in the order day, month, year, while QDate wants them reversed. Its validity
    // test refuses days that do not exist, such as 31-2-2024.
    const QDate uit(w[2], w[1], w[0]);
    if (!uit.isValid())
        return false;
    d = uit;
    return true;
}

bool DossierInLijst(const QStringList& lijst, const QString& s)
{
    // The entries of the list are trimmed before comparing but s is not, so the caller must pass
    // it without spaces around it.
    for (const QString& x : lijst)
        if (x.trimmed().compare(s, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void Bevestig(const QString& vraag, TProc bijJa)
{
    KvlVraag(vraag, std::move(bijJa));
}

int IosBlokTag(const QWidget* blok)
{
    // Null gives -1. A widget without the property gives 0, which is also the tag of a first row,
    // so ask this of blocks made by Blok.
    return blok ? blok->property(TagEigenschap).toInt() : -1;
}

// ---------- the frame ----------

class TIosKnoppen : public QWidget {
public:
    TIosKnoppen(QWidget* ouder, TIosScherm* scherm) : QWidget(ouder), FScherm(scherm) {}

protected:
    void resizeEvent(QResizeEvent* e) override
    {
        QWidget::resizeEvent(e);
        // Called with false to place the buttons without touching the height: setting the strip's
        // height from inside its own resize would ask for the next resize.
        FScherm->SchikKnoppen(false);
    }

private:
    // Not owned. The screen's destructor deletes the window in which this strip lives, so the
    // strip never outlasts it.
    TIosScherm* FScherm;
};

// Builds the layer on the form, the card in the layer, and in the card the title at the top, the
// button strip at the bottom and the content in what remains. The strip must exist before a button
// is added, and the card before NieuweInhoud puts a scroll box in it.
TIosScherm::TIosScherm(QWidget* vorm, const QString& titel) : FForm(vorm)
{
    FVenster = new TKvlDimLaag(vorm);
    FVenster->setObjectName(QStringLiteral("iosVenster"));
    FVenster->ZetVulling(0x80000000);
    TKvlDock::Van(FVenster);
    FKaart = new TKvlVlak(FVenster);
    FKaart->ZetVulling(0xFFFFFFFF);
    FKaart->ZetHoek(14);
    KvlDock(FKaart, KvlUitlijn::Vullen, QMargins(8, 50, 8, 30));
    TKvlDock::Van(FKaart);
    FTitel = new TKvlLabel(FKaart, titel);
    FTitel->ZetLetter(17, true);
    FTitel->ZetAfkappen(true);
    KvlDock(FTitel, KvlUitlijn::Boven, QMargins(16, 12, 16, 4), -1, 28);
    FKnoppen = new TIosKnoppen(FKaart, this);
    // Starts with height 0 and takes no room until Knop adds a first button and SchikKnoppen
    // raises it.
    KvlDock(FKnoppen, KvlUitlijn::Onder, QMargins(8, 4, 8, 10), -1, 0);
    NieuweInhoud();
    FVenster->show();
    FVenster->raise();
}

TIosScherm::~TIosScherm()
{
    // The window is a child of the form. When the form has already taken it along, the guarded
    // pointer is null and the delete does nothing.
    delete FVenster.data();
}

void TIosScherm::Toon()
{
    if (!FVenster)
        return;
    FVenster->show();
    FVenster->raise();
}

void TIosScherm::Verberg()
{
    if (FVenster)
        FVenster->hide();
}

void TIosScherm::Sluit()
{
    // A second call must not start the closing again; the screen lives on until the event loop
    // frees it.
    if (FSluit)
        return;
    FSluit = true;
    // The page goes out of view now but is freed later: the tap that closes it comes from a button
    // inside this window, and that button's signal is still running.
    Verberg();
    deleteLater();
}

// Replaces the scroll box by an empty one instead of emptying it. Pointers that a page keeps to
// controls of the old content are dead soon after, so the pages clear theirs around this call. The
// buttons stay; WisKnoppen removes those.
void TIosScherm::NieuweInhoud()
{
    TKvlScroll* oud = FScroll;
    FScroll = new TKvlScroll(FKaart);
    FScroll->setObjectName(QStringLiteral("iosInhoud"));
    KvlDock(FScroll, KvlUitlijn::Vullen);
    FScroll->show();
    FVolg = 0;
    if (oud) {
        // The clicked control may live in the old content.
        if (auto* d = qobject_cast<TKvlDock*>(FKaart->layout()))
            d->removeWidget(oud);
        // Taken out of the card's layout just above, so the old box has no part in the layout
        // while it waits to be freed.
        LaterWeg(oud);
    }
    // Once the page has built its view, the keys go to its first field,
    // unless the page focused one of its own.
    QTimer::singleShot(0, FScroll, [this, inhoud = QPointer<TKvlScroll>(FScroll)] {
        // A second NieuweInhoud may have come before this turn; the old box can still be alive
        // then, hence the comparison with FScroll. The timer is tied to the box, which goes with
        // the window that the destructor deletes, so it does not fire after the screen is gone.
        if (!inhoud || inhoud != FScroll || !FVenster || !FVenster->isVisible())
            return;
        const QWidget* nu = QApplication::focusWidget();
        // Focus inside the new content is left alone, such as the text field that
        // TIosNotities::ToonBewerk has chosen.
        if (!nu || !inhoud->isAncestorOf(nu))
            FVenster->FocusBegin();
    });
}

// Empties both rows and folds the strip to height 0. Views call it before their own calls of Knop;
// otherwise the buttons of the previous view would stay beside the new ones.
void TIosScherm::WisKnoppen()
{
    bool waren = false;
    for (auto* rij : {&FRij0, &FRij1}) {
        for (const auto& k : *rij)
            if (k) {
                // Often runs from the click of one of these very buttons, so they are hidden now
                // and freed on a later turn.
                k->hide();
                k->deleteLater();
                waren = true;
            }
        rij->clear();
    }
    (void)waren;
    KvlZetHoogte(FKnoppen, 0);
}

// Adds a button at the right end of a row and lays out the whole strip again, since the other
// buttons of that row get narrower. Row 0 is the upper one; another number means the lower. The
// strip owns the button, and an empty opKlik makes a button that does nothing.
QPushButton* TIosScherm::Knop(const QString& tekst, TProc opKlik, int rij)
{
    auto* k = KvlMetOpschrift<QPushButton>(tekst, FKnoppen);
    k->setFocusPolicy(Qt::StrongFocus);
    // The button is the context of its own connection, so the stored handler goes when the button
    // goes.
    connect(k, &QPushButton::clicked, k, [opKlik = std::move(opKlik)] {
        if (opKlik)
            opKlik();
    });
    (rij == 0 ? FRij0 : FRij1).push_back(k);
    k->show();
    SchikKnoppen(true);
    return k;
}

std::vector<QPushButton*> TIosScherm::AlleKnoppen() const
{
    std::vector<QPushButton*> uit;
    for (const auto* rij : {&FRij0, &FRij1})
        for (const auto& k : *rij)
            if (k)
                uit.push_back(k);
    return uit;
}

// Computes the boxes from the strip's present width. Knop passes true to fit the height to the
// number of rows as well; the resize event passes false and corrects the placing once the strip
// has its real width.
void TIosScherm::SchikKnoppen(bool hoogteAanpassen)
{
    const int n0 = int(FRij0.size());
    const int n1 = int(FRij1.size());
    if (hoogteAanpassen) {
        const int h = IosKnoppenHoogte(n0, n1);
        // Set when it differs only, so adding a second button to a row does not ask for a new
        // layout of the card.
        if (KvlHoogteVan(FKnoppen) != h)
            KvlZetHoogte(FKnoppen, h);
    }
    const auto vakken = IosKnopVakken(FKnoppen->width(), n0, n1);
    size_t i = 0;
    for (const auto* rij : {&FRij0, &FRij1})
        for (const auto& k : *rij) {
            if (i >= vakken.size())
                return;
            // The index moves on for a button that has gone too, so the others keep the box that
            // belongs to their position.
            const TIosKnopVak& v = vakken[i++];
            if (k)
                k->setGeometry(int(std::lround(v.Links)), int(std::lround(v.Boven)), int(std::lround(v.Breedte)),
                               int(std::lround(v.Hoogte)));
        }
}

QWidget* TIosScherm::Balk()
{
    // Made on the first request and returned again after that. It sits on the card and not in the
    // scroll box, so it stays in place through NieuweInhoud.
    if (!FBalk) {
        FBalk = new QWidget(FKaart);
        FBalk->setObjectName(QStringLiteral("iosBalk"));
        KvlDock(FBalk, KvlUitlijn::Boven, QMargins(12, 0, 12, 6), -1, 40);
        TKvlDock::Van(FBalk);
        FBalk->show();
    }
    return FBalk;
}

double TIosScherm::Breedte() const
{
    const double vorm = FForm ? FForm->width() : 0;
    // A box that was never given a size still has a default width that says nothing about the
    // screen. Then 0 is passed on and IosBreedte falls back on the form, which is the usual case
    // while a view is being built in a fresh scroll box.
    return IosBreedte(FScroll && FScroll->isVisible() && FScroll->testAttribute(Qt::WA_Resized) ? FScroll->viewport()->width() : 0,
                      vorm);
}

double TIosScherm::SchatHoogte(const QString& s, double grootte, double marge) const
{
    return IosSchatHoogte(s, grootte, marge, Breedte());
}

// Puts a control as the next row under the earlier ones, with fixed height h; boven is the gap
// above it. The content becomes its parent, so it needs none when passed in and is freed with the
// content.
QWidget* TIosScherm::Plaats(QWidget* c, int h, int links, int boven)
{
    ++FVolg;
    c->setParent(FScroll->Inhoud());
    KvlDock(c, KvlUitlijn::Boven, QMargins(links, boven, 16, 0), -1, h);
    // Changing the parent hides a widget, so it has to be shown again.
    c->show();
    return c;
}

TKvlLabel* TIosScherm::Tekst(const QString& s, double grootte, bool vet, TAlphaColor kleur)
{
    auto* l = new TKvlLabel(FScroll->Inhoud(), s);
    l->ZetLetter(grootte, vet);
    l->ZetKleur(kleur);
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    l->ZetRaakbaar(false);
    // Of the 40 given as margin, 32 are the side margins of 16 each and 8 are to spare, so the
    // lines are counted slightly too short rather than too long.
    Plaats(l, int(std::ceil(SchatHoogte(s, grootte, 40))), 16, 4);
    return l;
}

// Makes a coloured row with a border that passes its tag to opKlik when tapped. Without a handler
// it gets no pointing hand and cannot be touched.
TKvlVlak* TIosScherm::Blok(const QString& s, TAlphaColor achtergrond, TProcInt opKlik, int tag)
{
    auto* b = new TKvlVlak(FScroll->Inhoud());
    b->ZetVulling(achtergrond);
    b->ZetRand(0xFFD3D6DB);
    b->ZetHoek(8);
    b->setProperty(TagEigenschap, tag);
    b->ZetRaakbaar(bool(opKlik));
    if (opKlik) {
        b->setCursor(Qt::PointingHandCursor);
        b->OpKlik = [opKlik, tag] { opKlik(tag); };
    }
    TKvlDock::Van(b);
    auto* l = new TKvlLabel(b, s);
    l->setObjectName(QStringLiteral("blokTekst"));
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The text fills the block, so it must not take the tap itself; the handler is on the block
    // beneath it.
    l->ZetRaakbaar(false);
    KvlDock(l, KvlUitlijn::Vullen, QMargins(10, 6, 10, 6));
    // The margin of 56 is 16 outside and 10 inside at both sides, 52 together, with 4 to spare.
    // The added 14 covers the 6 above and below the text and leaves 2.
    Plaats(b, int(std::ceil(SchatHoogte(s, 14, 56) + 14)), 16, 8);
    return b;
}

// Unlike Knop this button is a row of the content: it scrolls along and goes at the next
// NieuweInhoud instead of at WisKnoppen.
QPushButton* TIosScherm::ScrollKnop(const QString& tekst, TProc opKlik)
{
    auto* k = KvlMetOpschrift<QPushButton>(tekst, FScroll->Inhoud());
    connect(k, &QPushButton::clicked, k, [opKlik = std::move(opKlik)] {
        if (opKlik)
            opKlik();
    });
    Plaats(k, 44, 16, 10);
    return k;
}

void TIosScherm::Ruimte(int h)
{
    Plaats(new QWidget(FScroll->Inhoud()), h, 16, 0);
}

// Settles the layout now instead of on later turns of the event loop, so sizes can be read
// directly afterwards. The loop goes round one time more than the three nested steps need.
void TIosScherm::Schik()
{
    // The card places the scroll box, the box sizes its content, the
    // content places its rows; each step posts the next.
    for (int i = 0; i < 4; ++i) {
        if (QLayout* l = FKaart->layout())
            l->activate();
        if (QLayout* l = FScroll->Inhoud()->layout())
            l->activate();
        // Delivers layout requests to all objects and nothing else, so no click, timer or
        // postponed deletion runs halfway.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    }
}

// ---------- notes ----------

TIosNotities::TIosNotities(QWidget* vorm) : FForm(vorm) {}

TIosNotities::~TIosNotities()
{
    // Deletes the screen at once, unlike Sluit. A screen closed earlier was let go of there and
    // frees itself.
    delete FScherm.data();
}

void TIosNotities::Toon(int klantId, const QString& klantNaam)
{
    FKlantId = klantId;
    FKlantNaam = klantNaam;
    // Dropped before the old screen closes, because the memo and the check boxes belong to that
    // screen.
    LaatBewerkLos();
    if (FScherm)
        FScherm->Sluit();
    FScherm = new TIosScherm(FForm, QStringLiteral("Notities – ") + klantNaam);
    ToonLijst();
}

// Ends editing. The pointers lead to controls that the next NieuweInhoud frees, and an empty
// FBewerk is what makes OpslaanClick, VerwijderClick and ToonBewerk stop.
void TIosNotities::LaatBewerkLos()
{
    FBewerk.reset();
    FNieuw = false;
    FMemo = nullptr;
    FChkAfspraak = FChkKassa = FChkAf = nullptr;
}

void TIosNotities::ToonLijst()
{
    if (!FScherm)
        return;
    FLijst.clear();
    try {
        // Open notes come before finished ones, since false sorts before true, and within both
        // groups the newest comes first.
        FLijst = TClientSession::Instance().Client().List<TKlantNotitie>(
            QStringLiteral("$filter=Klant/Id eq %1&$orderby=Afgehandeld,Datum desc").arg(FKlantId));
    } catch (const std::exception& e) {
        FLijst.clear();
        KvlMelding(QStringLiteral("Notities ophalen mislukt: ") + GebruikersTekst(e));
    }
    // Tested again because the screen may have gone while the fetch or the message was busy. After
    // a failed fetch the view is still built, with an empty list, so the buttons remain within
    // reach.
    if (!FScherm)
        return;
    FScherm->NieuweInhoud();
    FScherm->WisKnoppen();
    FScherm->Tekst(QStringLiteral("Een notitie met \"bij afspraak\" verschijnt bij het openen van de afspraak, met \"in "
                                  "de kassa\" bij het afrekenen. Tik op een notitie om hem te wijzigen of af te handelen."),
                   13, false, Grijs);
    for (size_t i = 0; i < FLijst.size(); ++i) {
        const TKlantNotitie& n = FLijst[i];
        QString t = DossierDatumTijd(n.Datum);
        if (n.Door && !n.Door->isEmpty())
            t += QStringLiteral("  ·  ") + *n.Door;
        t += QStringLiteral("\r\n") + n.Tekst.trimmed();
        QString vlag;
        if (n.Afgehandeld) {
            vlag = QStringLiteral("Afgehandeld");
        } else {
            // A finished note shows neither of these marks even when its flags are still set. Open
            // with both flags it reads "[bij afspraak] [in de kassa]"; the trim below takes off
            // the last space.
            if (n.ToonBijAfspraak)
                vlag += QStringLiteral("[bij afspraak] ");
            if (n.ToonInKassa)
                vlag += QStringLiteral("[in de kassa] ");
        }
        if (!vlag.trimmed().isEmpty())
            t += QStringLiteral("\r\n") + vlag.trimmed();
        // Finished comes first in the choice, so such a note is grey whatever its flags are. An
        // open one is yellow with at least one flag and white without.
        const TAlphaColor kleur = n.Afgehandeld ? 0xFFF1F2F4 : (n.ToonBijAfspraak || n.ToonInKassa) ? Geel : Wit;
        FScherm->Blok(t, kleur, [this](int tag) { NotitieClick(tag); }, int(i));
    }
    if (FLijst.empty())
        FScherm->Tekst(QStringLiteral("Nog geen notities."), 14, false, Grijs);
    FScherm->Ruimte(12);
    FScherm->Knop(QStringLiteral("+ Nieuwe notitie"), [this] { NieuwClick(); }, 0);
    FScherm->Knop(QStringLiteral("Sluiten"), [this] { SluitClick(); }, 0);
}

void TIosNotities::SluitClick()
{
    LaatBewerkLos();
    if (FScherm)
        FScherm->Sluit();
    // Let go of as well as closed, so a later ToonLijst stops at its first test instead of filling
    // a page that is being freed.
    FScherm = nullptr;
}

void TIosNotities::NotitieClick(int index)
{
    if (index < 0 || size_t(index) >= FLijst.size())
        return;
    LaatBewerkLos();
    // A copy: the entry in the list stays as loaded, and FBewerk is the starting state against
    // which OpslaanClick merges the edited note.
    FBewerk = FLijst[size_t(index)];
    FNieuw = false;
    ToonBewerk();
}

// Prepares a note in memory and opens the edit view; nothing is stored until OpslaanClick. The
// client is fetched first because the note needs a reference to it, and a client that is not there
// ends the attempt with a message.
void TIosNotities::NieuwClick()
{
    LaatBewerkLos();
    try {
        auto klant = TClientSession::Instance().Client().Get<TKlant>(FKlantId);
        if (!klant)
            throw std::runtime_error("Klant niet gevonden");
        TKlantNotitie n;
        n.Klant = kvl::TVerwijzing<TKlant>::Van(*klant);
        // Set once, here, and not at saving. OpslaanClick uses this moment as its key and to find
        // the note back, so a second press after a failure still means the same note.
        n.Datum = Klok::Nu();
        n.Door = TClientSession::Instance().VolledigeNaam();
        n.ToonBijAfspraak = true;
        FBewerk = std::move(n);
        FNieuw = true;
    } catch (const std::exception& e) {
        LaatBewerkLos();
        KvlMelding(QStringLiteral("Nieuwe notitie mislukt: ") + GebruikersTekst(e));
        return;
    }
    ToonBewerk();
}

namespace {
// A memo whose typing stops at max characters, or at the length of a longer
// text it was given, which stays whole: only what is added beyond the limit
// is taken out again.
void BeperkMemo(QPlainTextEdit* m, int max)
{
    // Shared with the handler, which outlives this function and compares each change with the last
    // text that fitted.
    auto vorige = std::make_shared<QString>(m->toPlainText());
    // With a maximum of 2000 and a stored text of 2300 the limit is 2300: that text may be
    // shortened and typed full again, but not grow. So the remembered text is never longer than
    // the limit, on which the cutting below relies.
    const qsizetype grens = std::max(qsizetype(max), vorige->size());
    QObject::connect(m, &QPlainTextEdit::textChanged, m, [m, grens, vorige] {
        const QString t = m->toPlainText();
        if (t.size() <= grens) {
            *vorige = t;
            return;
        }
        // The typed or pasted part: what lies between the text's unchanged
        // start and end; its last characters go.
        const qsizetype kort = std::min(t.size(), vorige->size());
        // Take limit 6, old text "abcde" and "XY" pasted after "ab", giving "abXYcde". The
        // unchanged start is 2 and the unchanged end 3, so the insertion ends at 4; one character
        // is too many, so position 3 to 4 goes and "abXcde" remains.
        qsizetype voor = 0;
        while (voor < kort && t[voor] == vorige->at(voor))
            ++voor;
        qsizetype achter = 0;
        // Bounded by what the start has left over. In repeated letters, such as "aa" becoming
        // "aaa", start and end would otherwise claim the same characters twice.
        while (achter < kort - voor && t[t.size() - 1 - achter] == vorige->at(vorige->size() - 1 - achter))
            ++achter;
        const qsizetype eind = t.size() - achter;
        qsizetype van = eind - (t.size() - grens);
        // Steps back one place when the cut would fall inside a surrogate pair, so no half
        // character is left behind.
        if (van > voor && t[van - 1].isHighSurrogate())
            --van;
        QTextCursor c(m->document());
        c.setPosition(int(van));
        c.setPosition(int(eind), QTextCursor::KeepAnchor);
        // This change raises textChanged again. By then the text fits, so that nested call just
        // remembers it and the removing does not repeat.
        c.removeSelectedText();
    });
}
} // namespace

// Builds the edit view from FBewerk for a new as well as an existing note; FNieuw decides the
// heading, the delete button and whether the box for finished is visible. The fields are copies of
// the note and go back into it in OpslaanClick.
void TIosNotities::ToonBewerk()
{
    if (!FScherm || !FBewerk)
        return;
    FScherm->NieuweInhoud();
    FScherm->WisKnoppen();
    TKvlLabel* kop = FScherm->Tekst(FNieuw ? QStringLiteral("Nieuwe notitie")
                                           : QStringLiteral("Notitie van ") + DossierDatumTijd(FBewerk->Datum),
                                    15, true, Zwart);
    KvlZetMarges(kop, QMargins(16, 10, 16, 0));
    FMemo = new QPlainTextEdit;
    FMemo->setObjectName(QStringLiteral("memNotitie"));
    FMemo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    FMemo->setPlainText(FBewerk->Tekst);
    // Must follow setPlainText: the limit is raised to the length of the text present now. The
    // other way round, a longer stored note would lose its end on opening.
    BeperkMemo(FMemo, 2000);
    FScherm->Plaats(FMemo, 140, 16, 6);
    FChkAfspraak = new QCheckBox(QStringLiteral("Tonen bij het openen van de afspraak"));
    FChkAfspraak->setChecked(FBewerk->ToonBijAfspraak);
    FScherm->Plaats(FChkAfspraak, 32, 16, 12);
    FChkKassa = new QCheckBox(QStringLiteral("Tonen bij het afrekenen"));
    FChkKassa->setChecked(FBewerk->ToonInKassa);
    FScherm->Plaats(FChkKassa, 32, 16, 4);
    FChkAf = new QCheckBox(QStringLiteral("Afgehandeld (niet meer tonen)"));
    FChkAf->setChecked(FBewerk->Afgehandeld);
    FScherm->Plaats(FChkAf, 32, 16, 4);
    // Hidden for a new note but still made, so the pointer is valid; OpslaanClick reads it for an
    // existing note only.
    FChkAf->setVisible(!FNieuw);
    FScherm->Ruimte(12);
    FScherm->Knop(QStringLiteral("Opslaan"), [this] { OpslaanClick(); }, 0);
    if (!FNieuw)
        FScherm->Knop(QStringLiteral("Verwijderen"), [this] { VerwijderClick(); }, 0);
    FScherm->Knop(QStringLiteral("Terug"), [this] { TerugClick(); }, 1);
    FMemo->setFocus();
    // Comes last, when the fields are in the window, so the receiver finds them there.
    if (OnVelden)
        OnVelden(FScherm->Venster());
}

void TIosNotities::TerugClick()
{
    LaatBewerkLos();
    ToonLijst();
}

void TIosNotities::OpslaanClick()
{
    // Without a note in edit or its controls there is nothing to read; LaatBewerkLos leaves both
    // empty.
    if (!FBewerk || !FMemo)
        return;
    if (FMemo->toPlainText().trimmed().isEmpty()) {
        KvlMelding(QStringLiteral("Vul eerst een tekst in."));
        return;
    }
    // The changes go into a copy. FBewerk keeps the note as loaded, which the merge needs and
    // which a second press after a failure starts from again.
    TKlantNotitie n = *FBewerk;
    // A note saved for a tick keeps its text as stored.
    n.Tekst = KvlMemoTekst(FMemo, FBewerk->Tekst, KvlMemoSchoon::Rand);
    n.ToonBijAfspraak = FChkAfspraak->isChecked();
    n.ToonInKassa = FChkKassa->isChecked();
    if (!FNieuw)
        n.Afgehandeld = FChkAf->isChecked();
    try {
        if (FNieuw) {
            // A new note is its client, its time and its text: after a lost
            // answer the notes read back tell whether it is there.
            const int klant = FKlantId;
            const QDateTime op = n.Datum;
            const QString t = n.Tekst;
            FNieuweNotitie.Voer(
                op.toString(Qt::ISODateWithMs), [&n] { TClientSession::Instance().Client().Post(n); },
                [klant, op, t] {
                    const auto lijst = TClientSession::Instance().Client().List<TKlantNotitie>(
                        QStringLiteral("$filter=Klant/Id eq %1&$orderby=Datum desc").arg(klant));
                    return std::any_of(lijst.begin(), lijst.end(), [&](const TKlantNotitie& x) {
                        // Moment and text must both agree, so another note of the same client does
                        // not pass for this one.
                        return ZelfdeMoment(x.Datum, op) && ZelfdeTekst(x.Tekst, t);
                    });
                });
        } else {
            // herhaalbaar: puts the note as typed over what the server holds now
            kvl::PutSamengevoegd(TClientSession::Instance().Client(), *FBewerk, n,
                                 {QStringLiteral("De notitie"),
                                  {{QStringLiteral("Tekst"), QStringLiteral("Tekst van de notitie")},
                                   {QStringLiteral("ToonBijAfspraak"), FChkAfspraak->text()},
                                   {QStringLiteral("ToonInKassa"), FChkKassa->text()},
                                   {QStringLiteral("Afgehandeld"), FChkAf->text()}}});
        }
    } catch (const std::exception& e) {
        KvlMelding(QStringLiteral("Opslaan mislukt: ") + GebruikersTekst(e));
        // The view and its fields stay as they are, so the typed text is not lost and Opslaan can
        // be pressed again.
        return;
    }
    LaatBewerkLos();
    if (OnGewijzigd)
        OnGewijzigd();
    ToonLijst();
}

void TIosNotities::VerwijderClick()
{
    if (!FBewerk || FNieuw)
        return;
    Bevestig(QStringLiteral("Deze notitie verwijderen?"), [this] {
        // Tested again because the answer to the question comes later, when the edit may have been
        // ended.
        if (!FBewerk || FNieuw)
            return;
        const int id = FBewerk->Id;
        try {
            VoerVerwijdering(
                FVerwijderen, QString::number(id), [this] { TClientSession::Instance().Client().Delete(*FBewerk); },
                [id] { return !TClientSession::Instance().Client().Get<TKlantNotitie>(id).has_value(); });
        } catch (const std::exception& e) {
            KvlMelding(QStringLiteral("Verwijderen mislukt: ") + GebruikersTekst(e));
            return;
        }
        LaatBewerkLos();
        if (OnGewijzigd)
            OnGewijzigd();
        ToonLijst();
    });
}

// ---------- intake ----------

QString AsciiKlein(const QString& s)
{
    // Changes A to Z alone, by the fixed distance of 32 between the cases, and leaves accented
    // letters as they are. That is enough for the question kinds in ToonInvullen, and the result
    // does not depend on the language of the device.
    QString r = s;
    for (QChar& c : r)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + 32);
    return r;
}

namespace {
// The counterpart for headings, with the same bound: "Prêt" becomes "PRêT".
QString AsciiGroot(const QString& s)
{
    QString r = s;
    for (QChar& c : r)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 32);
    return r;
}
} // namespace

// Turns the stored answers, a list of objects, into readable text: a heading in capitals, a
// question with its answer indented below. Entries that are no object are skipped. Text that is no
// JSON list gives an empty result, for which ToonAntwoorden shows its own words.
QString IntakeAntwoordTekst(const QString& json)
{
    const QJsonDocument d = QJsonDocument::fromJson(json.toUtf8());
    if (!d.isArray())
        return {};
    QString uit;
    const QString nl = QStringLiteral("\r\n");
    for (const QJsonValue& v : d.array()) {
        if (!v.isObject())
            continue;
        const QJsonObject o = v.toObject();
        const QString vraag = o.value(u"vraag").toString();
        if (o.value(u"kop").toBool(false)) {
            uit += nl + AsciiGroot(vraag) + nl + nl;
        } else {
            QString antwoord = o.value(u"antwoord").toString();
            // Also catches a missing answer and one that is not a string, since toString gives an
            // empty text for those.
            if (antwoord.isEmpty())
                antwoord = QStringLiteral("-");
            uit += vraag + nl + QStringLiteral("   ") + antwoord + nl + nl;
        }
    }
    return uit.trimmed();
}

TIosIntake::TIosIntake(QWidget* vorm) : FForm(vorm) {}

TIosIntake::~TIosIntake()
{
    delete FScherm.data();
}

void TIosIntake::Toon(int klantId, const QString& klantNaam)
{
    FKlantId = klantId;
    FKlantNaam = klantNaam;
    if (FScherm)
        FScherm->Sluit();
    FScherm = new TIosScherm(FForm, QStringLiteral("Intake – ") + klantNaam);
    ToonLijst();
}

void TIosIntake::ToonLijst()
{
    if (!FScherm)
        return;
    // The entries point at controls of the content replaced below, so they are dropped before
    // those go.
    FVelden.clear();
    FLijst.clear();
    try {
        FLijst = Dossier().IntakeInzendingen(FKlantId);
    } catch (const std::exception& e) {
        FLijst.clear();
        KvlMelding(QStringLiteral("Intake ophalen mislukt: ") + GebruikersTekst(e));
    }
    if (!FScherm)
        return;
    FScherm->NieuweInhoud();
    FScherm->WisKnoppen();
    FScherm->Tekst(QStringLiteral("Laat de vragenlijst thuis invullen (mail met link) of vul hem samen in. Tik op een "
                                  "ingevulde lijst om de antwoorden te lezen."),
                   13, false, Grijs);
    const QString nl = QStringLiteral("\r\n");
    for (size_t i = 0; i < FLijst.size(); ++i) {
        const TIntakeInzendingInfo& z = FLijst[i];
        QString t = z.FormulierNaam + nl;
        TAlphaColor kleur = Wit;
        // Just this status counts as filled in; another one is shown in yellow as waiting for the
        // client.
        if (z.Status == QStringLiteral("ingevuld")) {
            t += QStringLiteral("Ingevuld ") + DossierDatumTijd(z.IngevuldOp);
            if (!z.IngevuldDoor.isEmpty())
                t += QStringLiteral(" door ") + z.IngevuldDoor;
        } else {
            kleur = Geel;
            t += QStringLiteral("Wacht op de klant");
            if (!DossierDatumTijd(z.VerstuurdOp).isEmpty())
                t += QStringLiteral(" – verstuurd ") + DossierDatumTijd(z.VerstuurdOp);
            if (!DossierDatumTijd(z.HerinneringOp).isEmpty())
                t += nl + QStringLiteral("Herinnering ") + DossierDatumTijd(z.HerinneringOp);
        }
        FScherm->Blok(t, kleur, [this](int tag) { InzendingClick(tag); }, int(i));
    }
    if (FLijst.empty())
        FScherm->Tekst(QStringLiteral("Nog geen intake voor deze klant."), 14, false, Grijs);
    FScherm->Ruimte(12);
    // The number is kept in FActie while the form is chosen: 1 sends it by mail, 2 fills it in
    // together.
    FScherm->Knop(QStringLiteral("Per mail versturen"), [this] { KiesFormulier(1); }, 0);
    FScherm->Knop(QStringLiteral("Samen invullen"), [this] { KiesFormulier(2); }, 0);
    FScherm->Knop(QStringLiteral("Sluiten"), [this] {
        if (FScherm)
            FScherm->Sluit();
        FScherm = nullptr;
    }, 1);
}

void TIosIntake::InzendingClick(int index)
{
    if (index < 0 || size_t(index) >= FLijst.size())
        return;
    const TIntakeInzendingInfo& z = FLijst[size_t(index)];
    if (z.Status == QStringLiteral("ingevuld")) {
        ToonAntwoorden(index);
        return;
    }
    // Set before the question is asked, since ToonInvullen and OpslaanClick read both later. An id
    // above 0 makes OpslaanClick fill in this waiting submission instead of making a new one.
    FFormulierId = z.FormulierId;
    FInzendingId = z.Id;
    Bevestig(QStringLiteral("Deze vragenlijst is nog niet ingevuld. Nu samen invullen?"), [this] { ToonInvullen(); });
}

void TIosIntake::ToonAntwoorden(int index)
{
    if (!FScherm || index < 0 || size_t(index) >= FLijst.size())
        return;
    const TIntakeInzendingInfo z = FLijst[size_t(index)];
    FScherm->NieuweInhoud();
    FScherm->WisKnoppen();
    KvlZetMarges(FScherm->Tekst(z.FormulierNaam, 16, true, Zwart), QMargins(16, 10, 16, 0));
    QString regel = QStringLiteral("Ingevuld ") + DossierDatumTijd(z.IngevuldOp);
    if (!z.IngevuldDoor.isEmpty())
        regel += QStringLiteral(" door ") + z.IngevuldDoor;
    FScherm->Tekst(regel, 13, false, Grijs);
    QString tekst = IntakeAntwoordTekst(z.Antwoorden);
    if (tekst.isEmpty())
        tekst = QStringLiteral("(geen antwoorden)");
    TKvlLabel* l = FScherm->Tekst(tekst, 14, false, Zwart);
    l->setObjectName(QStringLiteral("antwoorden"));
    KvlZetMarges(l, QMargins(16, 10, 16, 0));
    FScherm->Ruimte(16);
    FScherm->Knop(QStringLiteral("Terug"), [this] { ToonLijst(); }, 0);
}

void TIosIntake::KiesFormulier(int actie)
{
    if (!FScherm)
        return;
    FActie = actie;
    // The forms are fetched before the page is emptied, so when that fails or yields none, the
    // list of submissions stays in view behind the message.
    FFormulieren.clear();
    try {
        FFormulieren = TClientSession::Instance().Client().List<TIntakeFormulier>(
            QStringLiteral("$filter=Actief eq true&$orderby=Volgorde,Naam"));
    } catch (const std::exception& e) {
        KvlMelding(QStringLiteral("Formulieren ophalen mislukt: ") + GebruikersTekst(e));
        return;
    }
    if (FFormulieren.empty()) {
        KvlMelding(QStringLiteral("Er zijn nog geen intakeformulieren. Maak er een op de desktop bij Beheer > "
                                  "Intakeformulieren."));
        return;
    }
    if (!FScherm)
        return;
    FScherm->NieuweInhoud();
    FScherm->WisKnoppen();
    KvlZetMarges(FScherm->Tekst(actie == 1 ? QStringLiteral("Welk formulier wil je mailen?")
                                           : QStringLiteral("Welk formulier vul je samen in?"),
                                15, true, Zwart),
                 QMargins(16, 10, 16, 0));
    for (size_t i = 0; i < FFormulieren.size(); ++i)
        FScherm->Blok(FFormulieren[i].Naam, Wit, [this](int tag) { FormulierClick(tag); }, int(i));
    FScherm->Knop(QStringLiteral("Annuleren"), [this] { ToonLijst(); }, 0);
}

void TIosIntake::FormulierClick(int index)
{
    if (index < 0 || size_t(index) >= FFormulieren.size())
        return;
    FFormulierId = FFormulieren[size_t(index)].Id;
    if (FActie == 1) {
        // Whether a mail went out no read can tell: after a lost answer the
        // next send asks first.
        const int klant = FKlantId, formulier = FFormulierId;
        // One key for each pair of client and form, for example "12/3", so mailing another form is
        // not held up by a send that is in doubt.
        const QString sleutel = QStringLiteral("%1/%2").arg(klant).arg(formulier);
        QPointer<TIosIntake> zelf(this);
        KvlEerstVragen(this, FVersturen, sleutel,
                       QStringLiteral("De vragenlijst is misschien al gemaild. Toch nog een keer versturen?"),
                       [zelf, klant, formulier, sleutel] {
                           if (!zelf)
                               return;
                           try {
                               // The empty last argument says that no read-back exists for a mail.
                               // The text the server returns is itself the message.
                               KvlMelding(zelf->FVersturen.Voer(
                                   sleutel, [klant, formulier] { return Dossier().IntakeVersturen(klant, formulier); },
                                   {}));
                           } catch (const std::exception& e) {
                               KvlMelding(QStringLiteral("Versturen mislukt: ") + GebruikersTekst(e));
                           }
                           if (zelf)
                               zelf->ToonLijst();
                       });
        return;
    }
    // Zero means a new submission and clears an id that InzendingClick may have left behind.
    FInzendingId = 0;
    ToonInvullen();
}

// Turns the list of questions into controls and records in FVelden which controls hold the answer
// to which question. AntwoordenJson walks that list at saving, so a question kind added here needs
// its reading there.
void TIosIntake::ToonInvullen()
{
    if (!FScherm)
        return;
    QString json;
    try {
        // Fetched before the old view is cleared; on failure that view stays usable.
        json = Dossier().IntakeVragen(FFormulierId);
    } catch (const std::exception& e) {
        KvlMelding(QStringLiteral("Vragen ophalen mislukt: ") + GebruikersTekst(e));
        return;
    }
    if (!FScherm)
        return;
    FVelden.clear();
    FScherm->NieuweInhoud();
    FScherm->WisKnoppen();
    FScherm->Tekst(QStringLiteral("Vragen met * zijn verplicht."), 13, false, Grijs);
    const QJsonDocument d = QJsonDocument::fromJson(json.toUtf8());
    if (d.isArray()) {
        for (const QJsonValue& v : d.array()) {
            if (!v.isObject())
                continue;
            const QJsonObject o = v.toObject();
            const QString tekst = o.value(u"tekst").toString();
            const QJsonValue s = o.value(u"soort");
            // A kind that is missing or no string becomes "open". It ends in the last branch
            // below, as an unknown kind does, and gets a single line of input.
            const QString soort = s.isString() ? AsciiKlein(s.toString()) : QStringLiteral("open");
            const QString toelichting = o.value(u"toelichting").toString();
            // A heading is text alone: no entry in FVelden and so no answer in the result.
            if (soort == QStringLiteral("kop")) {
                KvlZetMarges(FScherm->Tekst(tekst, 16, true, Blauw), QMargins(16, 16, 16, 0));
                continue;
            }
            const bool verplicht = o.value(u"verplicht").toBool(false);
            // The star is what the mark for required questions does here; OpslaanClick sends the
            // answers as they stand.
            KvlZetMarges(FScherm->Tekst(verplicht ? tekst + QStringLiteral(" *") : tekst, 15, true, Zwart),
                         QMargins(16, 12, 16, 0));
            if (!toelichting.isEmpty())
                FScherm->Tekst(toelichting, 12, false, Grijs);
            TIntakeVeld veld;
            veld.Id = o.value(u"id").toInt(0);
            veld.Soort = soort;
            QStringList opties;
            for (const QJsonValue& x : o.value(u"opties").toArray())
                opties << x.toString();
            auto combo = [&](const QStringList& items) {
                auto* cb = new QComboBox;
                // The empty first item stands for no answer, so a yes/no question holds "", "Ja"
                // and "Nee". AntwoordenJson counts on it by reading index 0 as empty.
                cb->addItem(QString());
                cb->addItems(items);
                cb->setCurrentIndex(0);
                FScherm->Plaats(cb, 36, 16, 4);
                return cb;
            };
            if (soort == QStringLiteral("tekst")) {
                auto* m = new QPlainTextEdit;
                m->setLineWrapMode(QPlainTextEdit::WidgetWidth);
                veld.Ctrl = FScherm->Plaats(m, 90, 16, 4);
            } else if (soort == QStringLiteral("janee")) {
                veld.Ctrl = combo({QStringLiteral("Ja"), QStringLiteral("Nee")});
            } else if (soort == QStringLiteral("keuze")) {
                veld.Ctrl = combo(opties);
            } else if (soort == QStringLiteral("schaal")) {
                QStringList schaal;
                for (int i = 1; i <= 10; ++i)
                    schaal << QString::number(i);
                veld.Ctrl = combo(schaal);
            } else if (soort == QStringLiteral("meerkeuze")) {
                // Several answers are possible, so this kind has a check box for each option in
                // Checks and leaves Ctrl empty.
                for (const QString& optie : opties) {
                    auto* c = KvlMetOpschrift<QCheckBox>(optie);
                    FScherm->Plaats(c, 30, 16, 2);
                    veld.Checks.push_back(c);
                }
            } else {
                veld.Ctrl = FScherm->Plaats(new QLineEdit, 36, 16, 4);
            }
            FVelden.push_back(std::move(veld));
        }
    }
    FScherm->Ruimte(20);
    FScherm->Knop(QStringLiteral("Opslaan"), [this] { OpslaanClick(); }, 0);
    FScherm->Knop(QStringLiteral("Annuleren"), [this] { ToonLijst(); }, 0);
    if (OnVelden)
        OnVelden(FScherm->Venster());
}

// Writes one object with the question id as name: {"7":"Ja","9":["rug","nek"]}. Questions without
// an answer are included, as an empty text or an empty list.
QString TIosIntake::AntwoordenJson() const
{
    TJsonSchrijver w;
    w.ZetStuurtekensAlsU(true);
    w.BeginObject();
    for (const TIntakeVeld& v : FVelden) {
        w.Naam(QString::number(v.Id));
        if (v.Soort == QStringLiteral("meerkeuze")) {
            w.BeginLijst();
            for (QCheckBox* c : v.Checks)
                if (c->isChecked())
                    w.Tekst(c->text());
            w.EindLijst();
            continue;
        }
        QString tekst;
        // The control itself tells how it is read, so the kinds that share a combo box need no
        // branches of their own.
        if (auto* cb = qobject_cast<QComboBox*>(v.Ctrl))
            tekst = cb->currentIndex() > 0 ? cb->currentText() : QString();
        else if (auto* m = qobject_cast<QPlainTextEdit*>(v.Ctrl))
            tekst = KvlMemoTekst(m, QString());
        else if (auto* e = qobject_cast<QLineEdit*>(v.Ctrl))
            tekst = e->text();
        w.Tekst(tekst);
    }
    w.EindObject();
    return w.ResultaatTekst();
}

void TIosIntake::OpslaanClick()
{
    const QString json = AntwoordenJson();
    try {
        if (FInzendingId > 0) {
            // herhaalbaar: the answers go onto that submission; sent again, they stay the same
            FInzendingId = Dossier().IntakeInvullen(FKlantId, FFormulierId, FInzendingId, json);
        } else {
            // A new submission is one of this form that was not in the list.
            std::vector<int> bekend;
            // FLijst is not fetched again while the questions are open, so at a second press this
            // still is the list from before the first try.
            for (const TIntakeInzendingInfo& z : FLijst)
                bekend.push_back(z.Id);
            const int klant = FKlantId, formulier = FFormulierId;
            FInzendingId = FNieuweInzending.Voer(
                QStringLiteral("%1/%2").arg(klant).arg(formulier),
                [klant, formulier, &json] { return Dossier().IntakeInvullen(klant, formulier, 0, json); },
                [klant, formulier, bekend]() -> std::optional<int> {
                    for (const TIntakeInzendingInfo& z : Dossier().IntakeInzendingen(klant))
                        if (z.FormulierId == formulier && z.Status == QStringLiteral("ingevuld") &&
                            std::find(bekend.begin(), bekend.end(), z.Id) == bekend.end())
                            return z.Id;
                    return std::nullopt;
                });
        }
    } catch (const std::exception& e) {
        KvlMelding(GebruikersTekst(e));
        // Without going back to the list, so the given answers stay on the page for another try.
        return;
    }
    KvlMelding(QStringLiteral("De intake is opgeslagen."));
    ToonLijst();
}

// ---------- documents ----------

QString DossierTempNaam(int id, const QString& bestandsnaam)
{
    // Of the given name, just the letters and digits of its last extension are used, in lower
    // case; the id makes the name unique. Document 12 named "Brief.PDF" ends in "12.pdf". A name
    // without a usable extension gets no dot either.
    const QString suffix = QFileInfo(bestandsnaam).suffix();
    QString ext;
    if (bestandsnaam.contains(QLatin1Char('.')))
        for (QChar c : suffix)
            if ((c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
                || (c >= QLatin1Char('0') && c <= QLatin1Char('9')))
                ext += c.toLower();
    return QStringLiteral("Tolmaren-") + QString::number(id) + (ext.isEmpty() ? QString() : QLatin1Char('.') + ext);
}

bool DossierIsBeeld(const QString& bestandsnaam)
{
    // Judges by the extension alone and not by the contents; DocumentClick copes with a picture
    // that cannot be read.
    const QString naam = QFileInfo(bestandsnaam).fileName();
    const int punt = naam.lastIndexOf(QLatin1Char('.'));
    if (punt < 0)
        return false;
    const QString ext = naam.mid(punt).toLower();
    static const QStringList beelden{QStringLiteral(".jpg"), QStringLiteral(".jpeg"), QStringLiteral(".png"),
                                     QStringLiteral(".heic"), QStringLiteral(".gif"), QStringLiteral(".bmp")};
    return beelden.contains(ext);
}

TIosDocumenten::TIosDocumenten(QWidget* vorm) : FForm(vorm) {}

TIosDocumenten::~TIosDocumenten()
{
    // Removes the temporary copy of the opened document, which would otherwise stay on the device
    // after the page is gone.
    RuimOp();
    delete FScherm.data();
}

void TIosDocumenten::Toon(int klantId, const QString& klantNaam)
{
    FKlantId = klantId;
    FKlantNaam = klantNaam;
    RuimOp();
    if (FScherm)
        FScherm->Sluit();
    FScherm = new TIosScherm(FForm, QStringLiteral("Documenten – ") + klantNaam);
    ToonLijst();
}

// Ends the showing of a document and removes its temporary file. Runs before another document
// opens, on the way back to the list and at closing, so one path in FTempPad is enough. Calling it
// with nothing open does no harm.
void TIosDocumenten::RuimOp()
{
    if (FWeb)
        FWeb->hide();
    // Hidden and let go of, not deleted: the view is a row of the content and is freed with it.
    FWeb = nullptr;
    if (!FTempPad.isEmpty()) {
        if (QFile::exists(FTempPad))
            QFile::remove(FTempPad);
        FTempPad.clear();
    }
}

void TIosDocumenten::ToonLijst()
{
    if (!FScherm)
        return;
    RuimOp();
    // The index belongs to the list that is about to be replaced; -1 makes VerwijderClick stop.
    FOpen = -1;
    FBeeld = nullptr;
    FLijst.clear();
    try {
        FLijst = Dossier().Documenten(FKlantId);
    } catch (const std::exception& e) {
        FLijst.clear();
        KvlMelding(QStringLiteral("Documenten ophalen mislukt: ") + GebruikersTekst(e));
    }
    if (!FScherm)
        return;
    FScherm->NieuweInhoud();
    FScherm->WisKnoppen();
    FScherm->Tekst(QStringLiteral("Verwijsbrieven, papieren formulieren en foto's. Tik op een document om het te bekijken."),
                   13, false, Grijs);
    const QString nl = QStringLiteral("\r\n");
    for (size_t i = 0; i < FLijst.size(); ++i) {
        const TKlantDocumentInfo& d = FLijst[i];
        QString t = d.Bestandsnaam;
        if (!d.Omschrijving.isEmpty())
            t += nl + d.Omschrijving;
        t += nl + DossierDatumTijd(d.Datum) + QStringLiteral("  ·  ") + DossierGrootte(d.Grootte);
        if (!d.Door.isEmpty())
            t += QStringLiteral("  ·  ") + d.Door;
        FScherm->Blok(t, Wit, [this](int tag) { DocumentClick(tag); }, int(i));
    }
    if (FLijst.empty())
        FScherm->Tekst(QStringLiteral("Nog geen documenten."), 14, false, Grijs);
    FScherm->Ruimte(12);
    FScherm->Knop(QStringLiteral("Bestand toevoegen..."), [this] { BestandClick(); }, 0);
    FScherm->Knop(QStringLiteral("Sluiten"), [this] {
        RuimOp();
        if (FScherm)
            FScherm->Sluit();
        FScherm = nullptr;
    }, 1);
}

// Fetches the whole document and shows a picture in a label; other kinds go through a temporary
// file to a document view. The list stays in view until the contents have arrived.
void TIosDocumenten::DocumentClick(int index)
{
    if (!FScherm || index < 0 || size_t(index) >= FLijst.size())
        return;
    const TKlantDocumentInfo d = FLijst[size_t(index)];
    QByteArray bytes;
    try {
        // The service passes the bytes as base64 text, the same form in which BestandClick sends
        // them.
        bytes = QByteArray::fromBase64(Dossier().DocumentInhoud(d.Id).toLatin1());
    } catch (const std::exception& e) {
        KvlMelding(QStringLiteral("Openen mislukt: ") + GebruikersTekst(e));
        return;
    }
    if (!FScherm)
        return;
    RuimOp();
    FOpen = index;
    FScherm->NieuweInhoud();
    FScherm->WisKnoppen();
    KvlZetMarges(FScherm->Tekst(d.Bestandsnaam, 15, true, Zwart), QMargins(16, 8, 16, 0));
    if (!d.Omschrijving.isEmpty())
        FScherm->Tekst(d.Omschrijving, 13, false, Grijs);
    if (DossierIsBeeld(d.Bestandsnaam)) {
        QImage beeld;
        beeld.loadFromData(bytes);
        auto* l = new QLabel;
        l->setObjectName(QStringLiteral("documentBeeld"));
        l->setAlignment(Qt::AlignCenter);
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
        // The height for a picture that cannot be read: the label then stays an empty area and the
        // buttons below still work.
        int h = 300;
        const int breedte = int(FScherm->Breedte()) - 32;
        if (!beeld.isNull() && beeld.width() > 0 && beeld.height() > 0) {
            // Fits the picture to the width between the side margins of 16 and keeps its
            // proportions: 1200 x 900 in a width of 342 becomes 257 high. The minimum of 1 is for
            // very wide, low pictures.
            h = std::max(1, int(std::lround(double(breedte) * beeld.height() / beeld.width())));
            l->setPixmap(QPixmap::fromImage(beeld.scaled(QSize(breedte, h), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
        }
        FScherm->Plaats(l, h, 16, 8);
        FBeeld = l;
    } else {
        QString pad;
        try {
            pad = KvlPriveTempMap() + QLatin1Char('/') + DossierTempNaam(d.Id, d.Bestandsnaam);
        } catch (const std::exception& e) {
            KvlMelding(QStringLiteral("Opslaan op het toestel mislukt: ") + GebruikersTekst(e));
            // The content has been emptied by now, so a failure goes back to the list instead of
            // leaving a page without buttons.
            ToonLijst();
            return;
        }
        if (const QString fout = KvlSchrijfBestand(pad, bytes); !fout.isEmpty()) {
            KvlMelding(QStringLiteral("Opslaan op het toestel mislukt: ") + fout);
            ToonLijst();
            return;
        }
        KvlStaOpenenToe(pad);
        // Recorded once the file has been written; from here on RuimOp removes it.
        FTempPad = pad;
        auto* houder = new QWidget;
        houder->setObjectName(QStringLiteral("documentWeergave"));
        TKvlDock::Van(houder);
        QWidget* w = KvlDocumentWeergave(houder, pad);
        KvlDock(w, KvlUitlijn::Vullen);
        // Follows the visible height of the scroll box less 90, with 300 as the least: a box of
        // 640 gives a view of 550.
        const int h = std::max(300, FScherm->Scroll()->height() - 90);
        FScherm->Plaats(houder, h, 8, 8);
        FWeb = houder;
    }
    FScherm->Ruimte(12);
    FScherm->Knop(QStringLiteral("Terug"), [this] { TerugClick(); }, 0);
    FScherm->Knop(QStringLiteral("Verwijderen"), [this] { VerwijderClick(); }, 0);
}

void TIosDocumenten::TerugClick()
{
    ToonLijst();
}

void TIosDocumenten::BestandClick()
{
    if (FKlantId <= 0)
        return;
    KvlBestandVraag v;
    v.titel = QStringLiteral("Document toevoegen");
    v.filter = QStringLiteral("Documenten en foto's (*.pdf *.jpg *.jpeg *.png *.heic *.doc *.docx *.txt *.rtf);;Alle "
                              "bestanden (*)");
    const QString pad = KvlVraagBestand(FForm, v);
    // An empty path means that no file was chosen, so there is nothing to report.
    if (pad.isEmpty())
        return;
    QByteArray bytes;
    QString reden;
    if (!LeesLokaalBestand(pad, bytes, reden)) {
        KvlMelding(QStringLiteral("Bestand lezen mislukt: ") + reden);
        return;
    }
    if (bytes.isEmpty())
        return;
    const QString naam = QFileInfo(pad).fileName();
    QPointer<TIosDocumenten> zelf(this);
    // Asks for a description and sends the file after that. The bytes are copied into the handler,
    // which runs after this method may have ended, and the guarded pointer shows whether the page
    // still exists by then.
    KvlInvoer(QStringLiteral("Document toevoegen"), QStringLiteral("Omschrijving (bv. verwijsbrief huisarts)"), QString(),
              [zelf, bytes, naam](const QString& omschrijving) {
                  if (!zelf)
                      return;
                  try {
                      // The new document is one of this name, description and
                      // size that was not in the list.
                      std::vector<int> bekend;
                      for (const TKlantDocumentInfo& d : zelf->FLijst)
                          bekend.push_back(d.Id);
                      const int klant = zelf->FKlantId;
                      const QString wat = omschrijving.trimmed();
                      const int grootte = int(bytes.size());
                      zelf->FToevoegen.Voer(
                          QStringLiteral("%1/%2/%3/").arg(klant).arg(grootte).arg(naam) + wat,
                          [klant, &naam, &wat, &bytes] {
                              return Dossier().DocumentToevoegen(klant, naam, wat, QString::fromLatin1(bytes.toBase64()));
                          },
                          [klant, naam, wat, grootte, bekend]() -> std::optional<int> {
                              for (const TKlantDocumentInfo& d : Dossier().Documenten(klant))
                                  if (d.Bestandsnaam == naam && d.Omschrijving == wat && d.Grootte == grootte &&
                                      std::find(bekend.begin(), bekend.end(), d.Id) == bekend.end())
                                      return d.Id;
                              return std::nullopt;
                          });
                  } catch (const std::exception& e) {
                      KvlMelding(QStringLiteral("Toevoegen mislukt: ") + GebruikersTekst(e));
                  }
                  // The list is fetched again after a failure too, so it shows what the server
                  // really holds.
                  if (zelf && zelf->FScherm)
                      zelf->ToonLijst();
              });
}

void TIosDocumenten::VerwijderClick()
{
    if (FOpen < 0 || size_t(FOpen) >= FLijst.size())
        return;
    // A copy, since the list may have been filled again by the time the question is answered.
    const TKlantDocumentInfo d = FLijst[size_t(FOpen)];
    Bevestig(QStringLiteral("Document \"") + d.Bestandsnaam + QStringLiteral("\" verwijderen?"), [this, d] {
        // After a lost answer the document gone from the list is the delete done.
        const int klant = FKlantId, id = d.Id;
        try {
            VoerVerwijdering(
                FVerwijderen, QString::number(id), [id] { Dossier().DocumentVerwijderen(id); },
                [klant, id] {
                    const std::vector<TKlantDocumentInfo> lijst = Dossier().Documenten(klant);
                    return std::none_of(lijst.begin(), lijst.end(), [id](const TKlantDocumentInfo& x) { return x.Id == id; });
                });
        } catch (const std::exception& e) {
            KvlMelding(QStringLiteral("Verwijderen mislukt: ") + GebruikersTekst(e));
        }
        // Also after a failed delete: the document view closes, its temporary file goes and the
        // list shows whether the document is still there.
        ToonLijst();
    });
}
