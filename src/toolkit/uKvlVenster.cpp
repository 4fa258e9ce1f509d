#include "uKvlVenster.h"
#include "uDatum.h"
#include "uKlok.h"
#include "uKvlDatumTypen.h"
#include "uKvlEenmaal.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <algorithm>
#include <cmath>

namespace {
int Px(float f) { return int(std::lround(f)); }
const QDate kGeenDatum(1900, 1, 1);

class TKvlKalenderOpVandaag : public QObject {
public:
    explicit TKvlKalenderOpVandaag(TKvlDatumVeld* veld) : QObject(veld), FVeld(veld) {}
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() == QEvent::Show && object == FVeld->calendarWidget() && FVeld->Leeg()) {
            const QDate vandaag = Klok::Vandaag();
            FVeld->calendarWidget()->setCurrentPage(vandaag.year(), vandaag.month());
        }
        return false;
    }

private:
    TKvlDatumVeld* FVeld;
};
}

// ---------- TKvlDatumVeld ----------

TKvlDatumVeld::TKvlDatumVeld(QWidget* ouder) : QDateEdit(ouder)
{
    setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
    setCalendarPopup(true);
    setMinimumDate(kGeenDatum);
    // The lowest date stands for "no date" and shows blank.
    setSpecialValueText(QStringLiteral(" "));
    KvlDatumTypen(this);
    // An empty field opens its calendar at today's month, not at 1900; it
    // stays empty until a day is chosen.
    calendarWidget()->installEventFilter(new TKvlKalenderOpVandaag(this));
}

bool TKvlDatumVeld::Leeg() const { return date() == kGeenDatum; }
void TKvlDatumVeld::ZetLeeg() { setDate(kGeenDatum); }
void TKvlDatumVeld::ZetDatum(const QDate& d)
{
    if (kvl::IsEchteDatum(d) && d > kGeenDatum)
        setDate(d);
    else
        ZetLeeg();
}

void TKvlDatumVeld::stepBy(int stappen)
{
    // Stepping from an empty date starts at today.
    if (Leeg()) {
        setDate(Klok::Vandaag());
        return;
    }
    QDateEdit::stepBy(stappen);
}

void TKvlDatumVeld::keyPressEvent(QKeyEvent* e)
{
    // Showing its blank, a date edit keeps the Tab and a keyboard user could
    // not leave the field: Tab goes on to the next control, as from a date.
    const bool tab = e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab;
    if (tab && Leeg() && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        // The field's container moves the focus on from it, as for any Tab.
        e->accept();
        if (QWidget* ouder = parentWidget()) {
            QKeyEvent verder(QEvent::KeyPress, e->key(), e->modifiers(), e->text());
            QCoreApplication::sendEvent(ouder, &verder);
        }
        return;
    }
    QDateEdit::keyPressEvent(e);
}

// ---------- TKvlVenster ----------

TKvlVenster::TKvlVenster(QWidget* vorm, const QString& titel, int breedte, int hoogte)
    : QObject(vorm), FVorm(vorm)
{
    const TKvlThema t = Thema();
    FDim = new TKvlDimLaag(vorm);
    FDim->hide();
    const int cw = vorm->width();
    const int ch = vorm->height();
    const int b = std::min(breedte, std::max(cw - 40, 320));
    const int gevraagd = hoogte <= 0 ? ch - 60 : hoogte;
    const int h = std::min(gevraagd, std::max(ch - 40, 300));

    FKaart = new TKvlVlak(FDim);
    FKaart->ZetVulling(t.Vlak);
    FKaart->ZetRand(0xFFC8C8C8, 1);
    FKaart->ZetHoek(t.Hoek);
    KvlDock(FKaart, KvlUitlijn::Midden, {}, b, h);

    // The dialog's name for assistive technology (its lists take it).
    FKaart->setAccessibleName(titel);
    FTitel = new TKvlLabel(FKaart, titel);
    FTitel->ZetLetter(t.KopGrootte + 3, true);
    FTitel->ZetKleur(t.Tekst);
    FTitel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    KvlDock(FTitel, KvlUitlijn::Boven, QMargins(Px(t.Marge), 12, Px(t.Marge), 6), -1, 28);

    FKnoppen = new QWidget(FKaart);
    KvlDock(FKnoppen, KvlUitlijn::Onder, QMargins(Px(t.Marge), 8, Px(t.Marge), 12), -1, 30);
    // Buttons that do not fit the card's width go onto a second line.
    TKvlDock::Van(FKnoppen)->ZetOmslaan(true, 8);

    FScroll = new TKvlScroll(FKaart);
    KvlDock(FScroll, KvlUitlijn::Vullen);

    FDim->OpToets = [this](QKeyEvent* e) {
        if (e->key() == Qt::Key_Escape) {
            Sluit();
            return true;
        }
        if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && FHoofd && FHoofd->isEnabled()) {
            // A held Enter presses once, as on a focused button.
            if (!e->isAutoRepeat())
                FHoofd->click();
            return true;
        }
        return false;
    };
}

TKvlVenster::~TKvlVenster()
{
    if (FDim)
        delete FDim.data();
}

TKvlLabel* TKvlVenster::VeldKop(QWidget* ouder, const QString& kop)
{
    const TKvlThema t = Thema();
    auto* l = new TKvlLabel(KvlDoel(ouder), kop);
    l->ZetLetter(t.KleinGrootte);
    l->ZetKleur(t.TekstZacht);
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    KvlDock(l, KvlUitlijn::Boven, {}, -1, 18);
    return l;
}

QWidget* TKvlVenster::Veld(const QString& kop, QWidget* c, int h)
{
    const TKvlThema t = Thema();
    QWidget* body = FScroll->Inhoud();
    if (!kop.isEmpty()) {
        TKvlLabel* l = VeldKop(body, kop);
        KvlZetMarges(l, QMargins(Px(t.Marge), 8, Px(t.Marge), 0));
        KvlLabelVoor(l, c);
    }
    if (c->parentWidget() != body)
        c->setParent(body);
    TKvlDock::Van(body)->Voeg(c, KvlUitlijn::Boven, QMargins(Px(t.Marge), 2, Px(t.Marge), 0), -1, h);
    TKvlDock::Van(body)->NaarAchter(c);
    return c;
}

QWidget* TKvlVenster::Rij(int h)
{
    auto* rij = new QWidget(FScroll->Inhoud());
    TKvlDock::Van(rij);
    Veld(QString(), rij, h);
    QMargins m = KvlMargesVan(rij);
    m.setTop(6);
    KvlZetMarges(rij, m);
    return rij;
}

QWidget* TKvlVenster::Kolom(QWidget* rij, const QString& kop, QWidget* c, int breedte, bool rest)
{
    auto* kolom = new QWidget(rij);
    if (rest)
        KvlDock(kolom, KvlUitlijn::Vullen);
    else
        KvlDock(kolom, KvlUitlijn::Links, QMargins(0, 0, 10, 0), breedte);
    TKvlLabel* l = VeldKop(kolom, kop);
    c->setParent(kolom);
    if (!kop.isEmpty())
        KvlLabelVoor(l, c);
    KvlDock(c, KvlUitlijn::Boven, {}, -1, 30);
    return c;
}

TKvlLabel* TKvlVenster::Tekst(const QString& s, TAlphaColor kleur)
{
    const TKvlThema t = Thema();
    auto* l = new TKvlLabel(FScroll->Inhoud(), s);
    l->setWordWrap(true);
    l->ZetLetter(t.KleinGrootte);
    l->ZetKleur(kleur ? kleur : t.TekstZacht);
    Veld(QString(), l, 20);
    QMargins m = KvlMargesVan(l);
    m.setTop(8);
    KvlZetMarges(l, m);
    KvlZetAutoHoogte(l, true);
    return l;
}

QWidget* TKvlVenster::Plaats(const QString& kop, QWidget* c, QWidget* rij, int breedte)
{
    if (rij)
        return Kolom(rij, kop, c, breedte, breedte <= 0);
    return Veld(kop, c, 30);
}

QLineEdit* TKvlVenster::Invoer(const QString& kop, const QString& waarde, QWidget* rij, int breedte)
{
    auto* e = new QLineEdit(FScroll->Inhoud());
    e->setText(waarde);
    Plaats(kop, e, rij, breedte);
    return e;
}

QLineEdit* TKvlVenster::Getal(const QString& kop, const QString& waarde, TKvlGetal soort, QWidget* rij, int breedte)
{
    QLineEdit* e = Invoer(kop, waarde, rij, breedte);
    KvlZetGetal(e, soort);
    return e;
}

QComboBox* TKvlVenster::Keuze(const QString& kop, const QStringList& items, int index, QWidget* rij, int breedte)
{
    auto* c = new QComboBox(FScroll->Inhoud());
    c->addItems(items);
    c->setCurrentIndex(index >= 0 && index < items.size() ? index : -1);
    Plaats(kop, c, rij, breedte);
    return c;
}

TKvlDatumVeld* TKvlVenster::Datum(const QString& kop, const QDate& d, QWidget* rij, int breedte)
{
    auto* e = new TKvlDatumVeld(FScroll->Inhoud());
    e->ZetDatum(d);
    Plaats(kop, e, rij, breedte);
    return e;
}

QPlainTextEdit* TKvlVenster::Tekstvak(const QString& kop, const QString& waarde, int h)
{
    auto* m = new QPlainTextEdit(FScroll->Inhoud());
    m->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m->setPlainText(waarde);
    Veld(kop, m, h);
    return m;
}

QCheckBox* TKvlVenster::Vink(const TKvlOpschrift& s, bool aan)
{
    auto* v = KvlMetOpschrift<QCheckBox>(s, FScroll->Inhoud());
    v->setChecked(aan);
    Veld(QString(), v, 24);
    QMargins m = KvlMargesVan(v);
    m.setTop(8);
    KvlZetMarges(v, m);
    return v;
}

QPushButton* TKvlVenster::Knop(const TKvlOpschrift& s, TProc opTik, bool hoofd, bool rechts, int breedte)
{
    auto* k = KvlMetOpschrift<QPushButton>(s, FKnoppen);
    const int tag = int(FActies.size());
    k->setProperty("tag", tag);
    FActies.push_back(std::move(opTik));
    FKnopLijst.push_back(k);
    if (rechts)
        KvlDock(k, KvlUitlijn::Rechts, QMargins(8, 0, 0, 0), breedte);
    else
        KvlDock(k, KvlUitlijn::Links, QMargins(0, 0, 8, 0), breedte);
    if (hoofd) {
        FHoofd = k;
        k->setDefault(true);
    }
    // A dialog may stay open after its button wrote: a second click that
    // queued up during the call does nothing.
    QObject::connect(k, &QPushButton::clicked, this, [this, tag, k] {
        if (FInRoep || FGesloten)
            return;
        // The main button stores or applies what the fields hold: a number
        // that cannot be meant stops it at its field.
        if (k == FHoofd && !KvlGetallenGoed(FKaart))
            return;
        if (tag >= 0 && tag < int(FActies.size()) && FActies[size_t(tag)]) {
            auto f = FActies[size_t(tag)];
            KvlAfgeschermd(this, &TKvlVenster::FInRoep, f);
        }
    });
    return k;
}

void TKvlVenster::Toon()
{
    if (!FDim || FGesloten)
        return;
    // Shown, the layer focuses the first field.
    FDim->show();
    FDim->raise();
}

void TKvlVenster::Sluit()
{
    if (FGesloten)
        return;
    FGesloten = true;
    if (FDim)
        FDim->hide();
    TProc klaar = std::move(OnGesloten);
    OnGesloten = nullptr;
    if (klaar)
        klaar();
    // A button's own click handler may be the caller: free on the next cycle.
    deleteLater();
}

// ---------- companions ----------

void KvlBijWijzig(QWidget* c, TProc proc)
{
    if (!c)
        return;
    auto f = std::make_shared<TProc>(std::move(proc));
    auto roep = [f] {
        if (*f)
            (*f)();
    };
    if (auto* cb = qobject_cast<QComboBox*>(c)) {
        if (cb->isEditable())
            QObject::connect(cb, &QComboBox::editTextChanged, cb, roep);
        else
            QObject::connect(cb, &QComboBox::currentIndexChanged, cb, roep);
    } else if (auto* v = qobject_cast<QCheckBox*>(c)) {
        QObject::connect(v, &QCheckBox::toggled, v, roep);
    } else if (auto* e = qobject_cast<QLineEdit*>(c)) {
        QObject::connect(e, &QLineEdit::textChanged, e, roep);
    } else if (auto* d = qobject_cast<QDateEdit*>(c)) {
        QObject::connect(d, &QDateEdit::dateChanged, d, roep);
    }
}

void KvlBijKlik(QAbstractButton* knop, TProc proc)
{
    if (!knop)
        return;
    QObject::connect(knop, &QAbstractButton::clicked, knop, [proc] {
        if (proc)
            proc();
    });
}

void KvlVoegInMemo(QPlainTextEdit* memo, const QString& tekst)
{
    if (!memo)
        return;
    QTextCursor c = memo->textCursor();
    const int lengte = memo->document()->characterCount() - 1;
    const int pos = std::clamp(c.selectionStart(), 0, std::max(0, lengte));
    c.clearSelection();
    c.setPosition(pos);
    c.insertText(tekst);
    memo->setTextCursor(c);
    memo->setFocus();
}

QDate KvlDatum(const QDateEdit* veld)
{
    if (!veld)
        return QDate();
    if (auto* k = qobject_cast<const TKvlDatumVeld*>(veld); k && k->Leeg())
        return QDate();
    return veld->date();
}
