#pragma once
// The review of a dictation proposal, drawn over the client card: correct
// the transcript and work it out again, untick wrong markers, edit the
// report, then process or reject. Nothing is stored until "Verwerken".

#include "uSpraakClient.h"

#include <QObject>
#include <functional>

class QWidget;

// Verwerkt, KaartId (0 when not processed).
using TSpraakKlaarProc = std::function<void(bool, int)>;

class TFmxSpraakVoorstel : public QObject {
    Q_OBJECT
public:
    // Opens the review over the form and returns at once; the outcome
    // arrives through onKlaar (at most once).
    static TFmxSpraakVoorstel* Toon(QWidget* form, const QString& klantNaam, int klantId, int openKaartId,
                                    const TSpraakVoorstelInfo& voorstel, TSpraakKlaarProc onKlaar);
    ~TFmxSpraakVoorstel() override;

private:
    TFmxSpraakVoorstel(QWidget* form);
};
