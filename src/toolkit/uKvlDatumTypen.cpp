#include "uKvlDatumTypen.h"

#include "uKlok.h"

#include <QCalendarWidget>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLocale>
#include <QLineEdit>
#include <QRegularExpression>

#include <utility>

namespace {

class TDatumTyper : public QObject {
public:
    TDatumTyper(QDateEdit* veld, std::function<void()> opKlaar)
        : QObject(veld), FVeld(veld), FOpKlaar(std::move(opKlaar)), FGemeld(veld->date())
    {
        veld->installEventFilter(this);
        connect(veld, &QDateEdit::dateChanged, this, [this] {
            if (!FTypt)
                Meld(true);
        });
        // A day picked in the calendar wins over a half-typed date and is
        // told at once (queued: after the field has taken the day).
        if (QCalendarWidget* kalender = veld->calendarPopup() ? veld->calendarWidget() : nullptr) {
            const auto gekozen = [this] {
                if (!FTypt)
                    return;
                FTypt = false;
                FSprong = false;
                Herstel();
                Meld();
            };
            connect(kalender, &QCalendarWidget::clicked, this, gekozen, Qt::QueuedConnection);
            connect(kalender, &QCalendarWidget::activated, this, gekozen, Qt::QueuedConnection);
        }
        connect(veld, &QAbstractSpinBox::editingFinished, this, [this] {
            FSprong = false;
            // Opening the calendar takes the focus: the half-typed date is
            // not told, a day picked there is.
            if (FVeld->calendarPopup() && FVeld->calendarWidget() && FVeld->calendarWidget()->isVisible())
                return;
            if (FTypt) {
                FTypt = false;
                Herstel();
                Meld();
            }
        });
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (o != FVeld || e->type() != QEvent::KeyPress || FBinnen)
            return false;
        auto* k = static_cast<QKeyEvent*>(e);
        const QString t = k->text();
        const bool kaal = !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        if (kaal && t.size() == 1 && t[0].isDigit())
            return Cijfer(k);
        if (kaal && t.size() == 1 && QStringLiteral("-/. ").contains(t[0])) {
            // Right after a section that moved on by itself the separator
            // is already behind the cursor; otherwise it ends the section.
            const bool overslaan = FSprong;
            FSprong = false;
            return overslaan;
        }
        FSprong = false;
        switch (k->key()) {
        case Qt::Key_Backspace:
        case Qt::Key_Delete:
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_Control:
        case Qt::Key_Shift:
            return false;
        default:
            // Arrows, page keys and the like change the date as a whole.
            if (FTypt) {
                FTypt = false;
                Herstel();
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
        if (!FTypt)
            FGemeld = FVeld->date();
        const bool leeg = !FVeld->specialValueText().isEmpty() && FVeld->date() == FVeld->minimumDate();
        if (leeg || (regel->hasSelectedText() && regel->selectedText() == regel->text())) {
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
            FVeld->setSelectedSection(FVeld->sectionAt(0));
        }
        FTypt = true;
        const int voor = FVeld->currentSectionIndex();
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
            Meld();
        }
        return true;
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
    QString FFormaat;      // the format with its day name, while typing without
    bool FTypt = false;    // a date is being typed and not yet whole
    bool FSprong = false;  // the last digit filled its section and moved on
    bool FBinnen = false;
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
