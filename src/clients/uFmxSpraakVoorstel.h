#pragma once
// The review of a dictation proposal, drawn over the client card: correct
// the transcript and work it out again, untick wrong markers, edit the
// report, then process or reject. Nothing is stored until "Verwerken".

#include "uSpraakClient.h"
#include "uUitkomst.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QPlainTextEdit;
class QWidget;
class TKvlDimLaag;
class TKvlKnopVlak;
class TKvlLabel;
class TKvlScroll;
class TKvlTaak;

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

    // For tests: the proposal shown and whether a re-work is under way.
    const TSpraakVoorstelInfo& Voorstel() const { return FVoorstel; }
    bool Bezig() const;

private:
    TFmxSpraakVoorstel(QWidget* form);
    void Bouw(const QString& klantNaam);
    void Vul();
    void ZetBezig(const QString& tekst);
    void VerwerkTik();
    void Verwerk();
    void OpnieuwTik();
    void Opnieuw(const QString& tekst);
    void AfwijzenTik();
    void Sluit(bool verwerkt, int kaartId);

    QWidget* FForm;
    QPointer<TKvlDimLaag> FDim;
    TKvlScroll* FScroll = nullptr;
    QPlainTextEdit* memTekst = nullptr;
    QPlainTextEdit* memVerslag = nullptr;
    QWidget* FMarkVak = nullptr;
    std::vector<QCheckBox*> FVinkjes; // in the order of the proposal's markers
    TKvlLabel* FOnduidelijk = nullptr;
    TKvlLabel* FDienst = nullptr;
    TKvlLabel* FBezig = nullptr;
    QWidget* FKnoppen = nullptr;
    std::vector<TKvlKnopVlak*> FKnopLijst;
    int FKlantId = 0;
    int FKaartId = 0;
    // After a lost answer: today's report read back, or a question first.
    TSchrijfActie<QString> FVerwerk;
    // Per transcript: a re-work whose proposal was lost asks before another.
    TSchrijfActie<> FOpnieuw;
    TSpraakVoorstelInfo FVoorstel;
    bool FKlaar = false;
    TSpraakKlaarProc FOnKlaar;
    std::unique_ptr<TKvlTaak> FTaak;
};
