#pragma once
// For start-time measurements: with KRAVELIN_STOP_NA_EERSTE_BEELD set, the
// program ends as soon as its first window has been painted.

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

class TEersteBeeld : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // The first widget painted in a shown window: a window covered by
        // its children gets no paint event of its own.
        if (e->type() == QEvent::Paint && !FKlaar && o->isWidgetType() &&
            static_cast<QWidget*>(o)->window()->isVisible()) {
            FKlaar = true;
            // After this paint has been delivered.
            QTimer::singleShot(0, qApp, [] { QApplication::exit(0); });
        }
        return false;
    }

private:
    bool FKlaar = false;
};

inline void StopNaEersteBeeld(QApplication& app)
{
    if (qEnvironmentVariableIsSet("KRAVELIN_STOP_NA_EERSTE_BEELD"))
        app.installEventFilter(new TEersteBeeld(&app));
}
