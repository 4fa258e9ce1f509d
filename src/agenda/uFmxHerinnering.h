#pragma once
// Desktop reminders of today's appointments of the logged-in user: a
// notification shortly before each, a click opens the appointment.

#include "uAgendaData.h"
#include "uSchermen.h"

#include <QDate>
#include <QDateTime>
#include <QSet>
#include <memory>
#include <vector>

class TBureaubladMelding;
class TKvlTaak;

// Whether the appointment is due for a reminder now: not cancelled or
// completed, starting within `minuten` and not over a minute ago.
bool HerinneringNu(const TAgendaRegel& r, const QDateTime& nu, int minuten);
QString HerinneringNaam(int afspraakId);
QString HerinneringTitel(const TAgendaRegel& r);
QString HerinneringTekst(const TAgendaRegel& r);
// The appointment id of a notification name; 0 when it is none of ours.
int HerinneringAfspraakId(const QString& naam);

class TFmxHerinneraar : public TFmxHerinneraarBasis {
    Q_OBJECT
public:
    explicit TFmxHerinneraar(QObject* eigenaar);
    ~TFmxHerinneraar() override;

    void Ververs() override;
    void Stop() override;
    void Tick() override;

    bool Bezig() const;
    const std::vector<TAgendaRegel>& Items() const { return FItems; }
    TBureaubladMelding* Centrum() const { return FCentrum; }

private:
    void Controleer();
    void MeldingOntvangen(const QString& naam);

    TBureaubladMelding* FCentrum = nullptr;
    std::unique_ptr<TKvlTaak> FTaak;
    std::vector<TAgendaRegel> FItems;
    QSet<int> FGemeld;
    QDateTime FGeladenOp;
    QDate FGeladenDag;
    bool FStoring = false;  // the last load failed: logged once until one works
};
