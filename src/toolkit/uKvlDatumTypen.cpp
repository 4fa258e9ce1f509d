#include "uKvlDatumTypen.h"

#include "uKlok.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLocale>
#include <QLineEdit>
#include <QMap>
#include <QPalette>
#include <QPointer>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <utility>

namespace {

// A digit typed into a section that is full and not selected (a click put
// the cursor in "09") goes beside its digits, which makes no date or time,
// and the spin box drops it. Typed over as after Tab, which selects the
// section, it starts the section anew. Answers whether it did.
bool SectieOpnieuw(QDateTimeEdit* veld, const QLineEdit* regel)
{
    const QDateTimeEdit::Section s = veld->currentSection();
    if (s == QDateTimeEdit::NoSection || s == QDateTimeEdit::AmPmSection)
        return false;
    const QString tekst = veld->sectionText(s);
    if (regel->hasSelectedText() && regel->selectedText() == tekst)
        return false;
    if (tekst.size() < (s == QDateTimeEdit::YearSection ? 4 : 2))
        return false;
    veld->setSelectedSection(s);
    return true;
}

// Opens the field's calendar as a click on its arrow does: the date edit
// has no call of its own for it.
void OpenKalender(QDateEdit* veld)
{
    if (!veld->calendarPopup() || veld->isReadOnly())
        return;
    QStyleOptionComboBox o;
    o.initFrom(veld);
    o.editable = true;
    o.subControls = QStyle::SC_All;
    const QRect pijl = veld->style()->subControlRect(QStyle::CC_ComboBox, &o, QStyle::SC_ComboBoxArrow, veld);
    if (pijl.isEmpty())
        return;
    const QPointF p = QRectF(pijl).center();
    QMouseEvent neer(QEvent::MouseButtonPress, p, veld->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(veld, &neer);
    // An empty field's calendar walks from today, not from the day that
    // stands for "no date"; opening it chooses nothing yet.
    QCalendarWidget* kalender = veld->calendarWidget();
    const bool leeg = !veld->specialValueText().isEmpty() && veld->date() == veld->minimumDate();
    if (leeg && kalender && kalender->isVisible()) {
        const QSignalBlocker stil(kalender);
        kalender->setSelectedDate(Klok::Vandaag());
    }
}

// The keys that open a combo box's list: F4, Alt+Down.
bool IsOpenToets(const QKeyEvent* k)
{
    const Qt::KeyboardModifiers m = k->modifiers() & ~Qt::KeypadModifier;
    return (k->key() == Qt::Key_F4 && m == Qt::NoModifier) || (k->key() == Qt::Key_Down && m == Qt::AltModifier);
}

bool IsCijferToets(const QKeyEvent* k)
{
    const QString t = k->text();
    return !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) && t.size() == 1 &&
           t[0].isDigit();
}

class TTijdTyper : public QObject {
public:
    explicit TTijdTyper(QTimeEdit* veld) : QObject(veld), FVeld(veld) { veld->installEventFilter(this); }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (o != FVeld || e->type() != QEvent::KeyPress)
            return false;
        auto* k = static_cast<QKeyEvent*>(e);
        // The hour typed whole moves on to the minutes by itself: a Tab
        // right after it would leave the field, the minutes untyped.
        const int sectie = FNaCijfer;
        FNaCijfer = -1;
        if (k->key() == Qt::Key_Tab && k->modifiers() == Qt::NoModifier && sectie >= 0)
            return FVeld->currentSectionIndex() > sectie;
        if (!IsCijferToets(k))
            return false;
        if (const QLineEdit* regel = FVeld->findChild<QLineEdit*>()) {
            // All selected: the spin box would put the digit in place of
            // the whole text and drop it; the time starts with the hour.
            if (regel->hasSelectedText() && regel->selectedText() == regel->text())
                FVeld->setSelectedSection(FVeld->sectionAt(0));
            else
                SectieOpnieuw(FVeld, regel);
        }
        FNaCijfer = FVeld->currentSectionIndex();
        return false;
    }

private:
    QTimeEdit* FVeld;
    int FNaCijfer = -1; // the section a digit was typed in, until the next key
};

class TDatumTyper : public QObject {
public:
    TDatumTyper(QDateEdit* veld, std::function<void()> opKlaar)
        : QObject(veld), FVeld(veld), FOpKlaar(std::move(opKlaar)), FGemeld(veld->date())
    {
        veld->installEventFilter(this);
        connect(veld, &QDateEdit::dateChanged, this, [this](QDate d) {
            // Enter makes the spin box signal its date again unchanged:
            // that is no new date. Any other signal is a change, also one
            // back to the date before a date the program set without a
            // signal (the agenda's paging).
            const bool herhaald = FEnter && d == FVoorEnter;
            FEnter = false;
            // Walking through the open calendar is no choice yet: the day
            // picked there is told when it closes.
            if (FKalenderOpen)
                return;
            if (!FTypt && !FStil && !herhaald) {
                Onmarkeer();
                Meld(true);
            }
        });
        // A day picked in the calendar wins over a half-typed date and is
        // told at once (queued: after the field has taken the day).
        if (QCalendarWidget* kalender = veld->calendarPopup() ? veld->calendarWidget() : nullptr) {
            const auto gekozen = [this] {
                FKalenderKeuze = true;
                QMetaObject::invokeMethod(this, [this] {
                    if (!FTypt)
                        return;
                    FTypt = false;
                    FSprong = false;
                    FStukken.clear();
                    Herstel();
                    Meld();
                }, Qt::QueuedConnection);
            };
            connect(kalender, &QCalendarWidget::clicked, this, gekozen);
            connect(kalender, &QCalendarWidget::activated, this, gekozen);
            FKalenderVenster = kalender->window();
            FKalenderVenster->installEventFilter(this);
        }
        connect(veld, &QAbstractSpinBox::editingFinished, this, [this] {
            FSprong = false;
            FEnter = false;
            // Opening the calendar takes the focus: the half-typed date is
            // not told, a day picked there is.
            if (FVeld->calendarPopup() && FVeld->calendarWidget() && FVeld->calendarWidget()->isVisible())
                return;
            if (FTypt) {
                FTypt = false;
                Herstel();
                if (Bestaat())
                    Meld();
            }
        });
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // Only compared: the popup may be on its way out.
        if (FKalenderVenster && o == FKalenderVenster.data() && o != FVeld) {
            if (e->type() == QEvent::Show) {
                FKalenderOpen = true;
                FKalenderKeuze = false;
                FVoorKalender = FVeld->date();
            } else if (e->type() == QEvent::Hide && FKalenderOpen) {
                // Decided once the closing is done: the pick that closed
                // it is signalled after the hide.
                QMetaObject::invokeMethod(this, [this] {
                    FKalenderOpen = false;
                    if (FKalenderKeuze) {
                        if (!FTypt && !FStil) {
                            Onmarkeer();
                            // another day than the field showed is new, even
                            // after a date the program set without a signal
                            Meld(FVeld->date() != FVoorKalender);
                        }
                    } else if (FVeld->date() != FVoorKalender) {
                        // closed without a choice (Esc, a click elsewhere):
                        // the date as it was, an empty field empty again
                        FStil = true;
                        FVeld->setDate(FVoorKalender);
                        FStil = false;
                    }
                }, Qt::QueuedConnection);
            }
            return false;
        }
        if (o != FVeld || e->type() != QEvent::KeyPress || FBinnen)
            return false;
        auto* k = static_cast<QKeyEvent*>(e);
        FEnter = false;
        const QString t = k->text();
        const bool kaal = !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        if (IsCijferToets(k))
            return Cijfer(k);
        if (kaal && t.size() == 1 && QStringLiteral("-/. ").contains(t[0])) {
            // Right after a section that moved on by itself the separator
            // is already behind the cursor; otherwise it ends the section.
            const bool overslaan = FSprong;
            FSprong = false;
            return overslaan;
        }
        // So is a Tab: it would skip the section the digits moved to.
        if (k->key() == Qt::Key_Tab && k->modifiers() == Qt::NoModifier && FSprong) {
            FSprong = false;
            return true;
        }
        FSprong = false;
        if (IsOpenToets(k)) {
            // A half-typed date counts first: the calendar opens at it.
            if (FTypt) {
                FTypt = false;
                Herstel();
                if (Bestaat())
                    Meld();
            }
            OpenKalender(FVeld);
            return true;
        }
        switch (k->key()) {
        case Qt::Key_Backspace:
        case Qt::Key_Delete:
            // Digits taken away: what was typed is no longer known per
            // section, the field's own date counts.
            FOnzeker = true;
            return false;
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_Control:
        case Qt::Key_Shift:
            return false;
        case Qt::Key_Return:
        case Qt::Key_Enter: {
            bool geweigerd = false;
            if (FTypt) {
                FTypt = false;
                Herstel();
                geweigerd = !Bestaat();
                if (!geweigerd)
                    Meld();
            }
            // A refused date ends here: passed on, the Enter would press the
            // dialog's main button with the old date. The field stays
            // marked until a date is typed or chosen.
            if (geweigerd)
                return true;
            if (FGemarkeerd) {
                QApplication::beep();
                return true;
            }
            FEnter = true;
            FVoorEnter = FVeld->date();
            return false;
        }
        default:
            // Arrows, page keys and the like change the date as a whole.
            if (FTypt) {
                FTypt = false;
                Herstel();
                if (Bestaat())
                    Meld();
            }
            return false;
        }
    }

private:
    bool Cijfer(QKeyEvent* k)
    {
        const QLineEdit* regel = FVeld->findChild<QLineEdit*>();
        if (!regel)
            return false;
        // A typed date is told when it differs from the one before the
        // typing (the program may have set one without a signal).
        if (!FTypt) {
            FGemeld = FVeld->date();
            FBegin = FVeld->date();
            FStukken.clear();
            FOnzeker = false;
            Onmarkeer();
        }
        const bool leeg = !FVeld->specialValueText().isEmpty() && FVeld->date() == FVeld->minimumDate();
        // Tab into a field that shows the day's name selects that name,
        // which takes no digits: typed over, the date starts anew, as when
        // all is selected.
        if (leeg || OpDagNaam() || (regel->hasSelectedText() && regel->selectedText() == regel->text())) {
            // Everything selected (or an empty field, which shows no
            // sections): the typing starts in the first section, where the
            // spin box itself would keep the old day and month. No date on
            // the way is told.
            FTypt = true;
            ZonderDagNaam();
            // An empty field starts from today's date, which the typing
            // then overwrites.
            if (leeg)
                FVeld->setDate(Klok::Vandaag());
            FBegin = FVeld->date();
            FStukken.clear();
            FVeld->setSelectedSection(FVeld->sectionAt(0));
        } else if (SectieOpnieuw(FVeld, regel)) {
            // The digits typed there before are typed over.
            const QList<QString> secties = Secties();
            const int i = FVeld->currentSectionIndex();
            if (i >= 0 && i < secties.size())
                FStukken.remove(secties[i][0]);
        }
        FTypt = true;
        const int voor = FVeld->currentSectionIndex();
        {
            const QList<QString> secties = Secties();
            if (voor >= 0 && voor < secties.size() && secties[voor].size() <= 4
                && !(secties[voor][0] == QLatin1Char('d') && secties[voor].size() >= 3))
                FStukken[secties[voor][0]] += k->text();
        }
        FBinnen = true;
        QCoreApplication::sendEvent(FVeld, k);
        FBinnen = false;
        const int na = FVeld->currentSectionIndex();
        FSprong = na != voor;
        const int laatste = FVeld->sectionCount() - 1;
        if (voor == laatste && na == laatste && FVeld->hasAcceptableInput()
            && FVeld->sectionText(FVeld->currentSection()).size() >= (FVeld->currentSection() == QDateTimeEdit::YearSection ? 4 : 2)) {
            FTypt = false;
            Herstel();
            if (Bestaat())
                Meld();
        }
        return true;
    }

    // The sections of the display format in order: 'd', 'M', 'y' with their
    // length ("ddd" is the day's name).
    QList<QString> Secties() const
    {
        QList<QString> uit;
        static const QRegularExpression sectie(QStringLiteral("'[^']*'|d+|M+|y+|h+|H+|m+|s+|z+|[aA][pP]?|t+"));
        for (auto it = sectie.globalMatch(FVeld->displayFormat()); it.hasNext();) {
            const QString s = it.next().captured();
            if (!s.startsWith(QLatin1Char('\'')))
                uit << s;
        }
        return uit;
    }

    bool OpDagNaam() const
    {
        const QList<QString> secties = Secties();
        const int i = FVeld->currentSectionIndex();
        return i >= 0 && i < secties.size() && secties[i].startsWith(QLatin1Char('d')) && secties[i].size() >= 3;
    }

    // Whether the date typed exists. The field itself would have made
    // 31-02 into 28-02: the digits typed per section are read back, the
    // sections not typed keep what they showed before. A date that does not
    // exist is refused: the old date comes back and the field is marked.
    bool Bestaat()
    {
        if (FOnzeker || FStukken.isEmpty())
            return true;
        int dag = FBegin.day(), maand = FBegin.month(), jaar = FBegin.year();
        QString kortJaar;
        const QMap<QChar, QString> stukken = std::exchange(FStukken, {});
        for (auto it = stukken.cbegin(); it != stukken.cend(); ++it) {
            bool ok = false;
            const int getal = it.value().toInt(&ok);
            if (!ok)
                return true;
            if (it.key() == QLatin1Char('d'))
                dag = getal;
            else if (it.key() == QLatin1Char('M'))
                maand = getal;
            else if (it.key() == QLatin1Char('y') && it.value().size() == 4)
                jaar = getal;
            else if (it.key() == QLatin1Char('y'))
                kortJaar = it.value();
        }
        const QString getypt = QStringLiteral("%1-%2-%3")
                                   .arg(dag, 2, 10, QLatin1Char('0'))
                                   .arg(maand, 2, 10, QLatin1Char('0'))
                                   .arg(jaar, 4, 10, QLatin1Char('0'));
        // A year of two or three digits would keep the old year unseen:
        // which century is meant is not guessed.
        if (!kortJaar.isEmpty())
            return Weiger(QStringLiteral("Het jaar ") + kortJaar +
                          QStringLiteral(" heeft geen vier cijfers; de datum is niet gewijzigd."));
        if (!QDate::isValid(jaar, maand, dag))
            return Weiger(getypt + QStringLiteral(" bestaat niet; de datum is niet gewijzigd."));
        // 29-02 typed in December of a common year: the field made it 28 on
        // the way; the typed date is the one. One outside the field's range
        // (or its lowest date, which shows as no date) is not taken.
        const QDate datum(jaar, maand, dag);
        const bool geenDatum = !FVeld->specialValueText().isEmpty() && datum == FVeld->minimumDate();
        if (datum < FVeld->minimumDate() || datum > FVeld->maximumDate() || geenDatum)
            return Weiger(getypt + QStringLiteral(" valt buiten het bereik van dit veld; de datum is niet gewijzigd."));
        if (datum != FVeld->date()) {
            FStil = true;
            FVeld->setDate(datum);
            FStil = false;
        }
        return true;
    }

    // The old date comes back and the field is marked with the reason.
    bool Weiger(const QString& reden)
    {
        FStil = true;
        FVeld->setDate(FGemeld);
        FStil = false;
        Markeer(reden);
        QApplication::beep();
        return false;
    }

    void Markeer(const QString& tekst)
    {
        if (!FGemarkeerd) {
            FGemarkeerd = true;
            FOudPalet = FVeld->palette();
            FOudeTip = FVeld->toolTip();
        }
        QPalette p = FOudPalet;
        p.setColor(QPalette::Base, QColor(0xFD, 0xEC, 0xEA));
        p.setColor(QPalette::Text, QColor(0xC6, 0x28, 0x28));
        FVeld->setPalette(p);
        FVeld->setToolTip(tekst);
        FVeld->setAccessibleDescription(tekst);
        FVeld->setProperty("kvlFout", true);
    }
    void Onmarkeer()
    {
        if (!FGemarkeerd)
            return;
        FGemarkeerd = false;
        FVeld->setPalette(FOudPalet);
        FVeld->setToolTip(FOudeTip);
        FVeld->setAccessibleDescription(QString());
        FVeld->setProperty("kvlFout", false);
    }

    // A day name ("ddd") takes no digits, and typed over it pulls the date
    // back to its weekday: it is left out while a date is typed.
    void ZonderDagNaam()
    {
        const QString formaat = FVeld->displayFormat();
        QString zonder = formaat;
        zonder.remove(QRegularExpression(QStringLiteral("d{3,}[^dMy]*")));
        if (zonder == formaat)
            return;
        if (FFormaat.isEmpty())
            FFormaat = formaat;
        FVeld->setDisplayFormat(zonder);
    }
    void Herstel()
    {
        if (!FFormaat.isEmpty())
            FVeld->setDisplayFormat(std::exchange(FFormaat, QString()));
    }

    void Meld(bool gewijzigd = false)
    {
        const QDate d = FVeld->date();
        if (!gewijzigd && d == FGemeld)
            return;
        FGemeld = d;
        if (FOpKlaar)
            FOpKlaar();
    }

    QDateEdit* FVeld;
    std::function<void()> FOpKlaar;
    QDate FGemeld;
    QDate FVoorEnter;          // the date when Enter was passed to the field
    bool FEnter = false;       // Enter is with the field, which signals its date again
    QDate FBegin;              // the date shown when the typing began
    QMap<QChar, QString> FStukken; // digits typed per section: 'd', 'M', 'y'
    bool FOnzeker = false;     // digits were taken away while typing
    bool FStil = false;        // the old date is being put back
    bool FGemarkeerd = false;
    QPalette FOudPalet;
    QString FOudeTip;
    QString FFormaat;      // the format with its day name, while typing without
    bool FTypt = false;    // a date is being typed and not yet whole
    bool FSprong = false;  // the last digit filled its section and moved on
    bool FBinnen = false;
    QPointer<QWidget> FKalenderVenster; // the calendar's popup
    bool FKalenderOpen = false;  // the calendar shows: its walk is no choice yet
    bool FKalenderKeuze = false; // a day was clicked or activated there
    QDate FVoorKalender;         // the date when it opened
};

} // namespace

void KvlDatumTypen(QDateEdit* veld, std::function<void()> opKlaar)
{
    if (!veld)
        return;
    // Its calendar has Dutch month names and weeks from Monday, whatever the
    // machine's language.
    const QLocale nl(QLocale::Dutch, QLocale::Netherlands);
    veld->setLocale(nl);
    // A calendar made before takes the names but keeps its first day.
    if (veld->calendarPopup() && veld->calendarWidget())
        veld->calendarWidget()->setFirstDayOfWeek(nl.firstDayOfWeek());
    new TDatumTyper(veld, std::move(opKlaar));
}

void KvlTijdTypen(QTimeEdit* veld)
{
    if (veld)
        new TTijdTyper(veld);
}
