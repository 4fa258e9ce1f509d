#pragma once
// The page on which the user describes a problem and sends the local log to
// support; the server answers with a code to pass on to the support desk.

#include "uSchermen.h"
#include "uUitkomst.h"

class QPlainTextEdit;

class TFmxSupport : public TFmxScherm {
    Q_OBJECT
public:
    TFmxSupport(QObject* eigenaar, QWidget* vorm, QWidget* ouder);
    void Laad() override {}
    bool Terug() override { return false; }
    void VerstuurTik();

    QPlainTextEdit* FMemo = nullptr;
    TKvlLabel* FUitslag = nullptr;
    TKvlKnopVlak* FKnop = nullptr;

private:
    void Verstuur(const QString& omschrijving);
    // The upload: one whose answer was lost is sent again only when the
    // user asks for it (support cannot be asked from here).
    TSchrijfActie<QString> FVersturen;
};
