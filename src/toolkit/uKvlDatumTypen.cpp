#include "uKvlDatumTypen.h"

#include <QCalendarWidget>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLocale>
#include <QLineEdit>

namespace {

class TDatumTyper : public QObject {
public:
    TDatumTyper(QDateEdit* veld, std::function<void()> opKlaar)
        : QObject(veld), FVeld(veld), FOpKlaar(std::move(opKlaar)), FGemeld(veld->date())
    {
        veld->installEventFilter(this);
        connect(veld, &QDateEdit::dateChanged, this, [this] {
            if (!FTypt)
                Meld();
        });
        connect(veld, &QAbstractSpinBox::editingFinished, this, [this] {
            FTypt = false;
            FSprong = false;
            Meld();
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
                Meld();
            }
            return false;
        }
    }

private:
    bool Cijfer(QKeyEvent* k)
    {
        const QLineEdit* regel = FVeld->findChild<QLineEdit*>();
        if (!regel || (!FVeld->specialValueText().isEmpty() && FVeld->date() == FVeld->minimumDate()))
            return false;
        // Everything selected: the typing starts in the first section,
        // where the spin box itself would keep the old day and month.
        if (regel->hasSelectedText() && regel->selectedText() == regel->text())
            FVeld->setSelectedSection(FVeld->sectionAt(0));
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
            Meld();
        }
        return true;
    }

    void Meld()
    {
        const QDate d = FVeld->date();
        if (d == FGemeld)
            return;
        FGemeld = d;
        if (FOpKlaar)
            FOpKlaar();
    }

    QDateEdit* FVeld;
    std::function<void()> FOpKlaar;
    QDate FGemeld;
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
