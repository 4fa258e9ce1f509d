#pragma once
// The one place where exceptions that no screen caught end: logged with the
// sender's name and shown; the program goes on. An exception may never
// cross Qt's event loop, so the application object catches them in notify.

#include <QApplication>
#include <exception>

class TFoutVanger {
public:
    // e may be null for an exception that is no std::exception.
    static void Fout(QObject* sender, const std::exception* e);
};

class TKvlApplicatie : public QApplication {
    Q_OBJECT
public:
    TKvlApplicatie(int& argc, char** argv);
    bool notify(QObject* ontvanger, QEvent* e) override;
};
