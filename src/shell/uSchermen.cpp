/*
 * Keeps a table of screen makers by class name plus one maker for the reminder object, and creates
 * both kinds through them. MaakSchermObject turns to the caller's placeholder for a class without
 * a maker, and MaakHerinneraar to the plain base. The reminder object reads its settings from
 * storage at each call and holds only a timer, which ZetAan switches along with the stored value.
 */
#include "uSchermen.h"

#include "uLokaleInstellingen.h"

#include <QHash>
#include <QTimer>
#include <algorithm>
#include <stdexcept>

namespace {
// Built at the first call, so a maker registered during static initialisation of another file
// still finds a constructed table.
QHash<QString, TSchermMaker>& Makers()
{
    static QHash<QString, TSchermMaker> m;
    return m;
}
THerinneraarMaker& HerinneraarMaker()
{
    static THerinneraarMaker m;
    return m;
}
const QString kHerinneringSleutel = QStringLiteral("AgendaHerinneringAan");
const QString kMinutenSleutel = QStringLiteral("AgendaHerinneringMin");
}

TFmxScherm::TFmxScherm(QObject* eigenaar, QWidget* vorm, QWidget* ouder)
    : QObject(eigenaar), FVorm(vorm), FOuder(ouder)
{
}

TFmxHerinneraarBasis::TFmxHerinneraarBasis(QObject* eigenaar) : QObject(eigenaar), FTimer(new QTimer(this))
{
    FTimer->setInterval(30000);
    // Tick is looked up when the timer fires, after construction, so an override in a derived
    // class is reached.
    connect(FTimer, &QTimer::timeout, this, [this] { Tick(); });
    if (Aan())
        FTimer->start();
}

bool TFmxHerinneraarBasis::Aan() const { return LeesWeergave(kHerinneringSleutel, 1) != 0; }

void TFmxHerinneraarBasis::ZetAan(bool aan)
{
    SchrijfWeergave(kHerinneringSleutel, aan ? 1 : 0);
    if (aan) {
        FTimer->start();
        Ververs();
    } else {
        FTimer->stop();
    }
}

// Leaves the stored setting alone: a reminder object made later starts its timer again if the
// setting is on.
void TFmxHerinneraarBasis::Stop() { FTimer->stop(); }

// A stored 0 gives 1 and a stored 500 gives 240.
int TFmxHerinneraarBasis::Minuten() const { return std::clamp(LeesWeergave(kMinutenSleutel, 10), 1, 240); }

void TFmxHerinneraarBasis::ZetMinuten(int minuten) { SchrijfWeergave(kMinutenSleutel, std::clamp(minuten, 1, 240)); }

bool TFmxHerinneraarBasis::TimerLoopt() const { return FTimer->isActive(); }

void ZetSchermMaker(const QString& klasse, TSchermMaker maker)
{
    if (maker)
        Makers().insert(klasse, std::move(maker));
    else
        Makers().remove(klasse);
}

bool HeeftSchermMaker(const QString& klasse) { return Makers().contains(klasse); }

void ZetHerinneraarMaker(THerinneraarMaker maker) { HerinneraarMaker() = std::move(maker); }

QString NogNietBeschikbaarTekst() { return QStringLiteral("Dit onderdeel is nog niet beschikbaar."); }

void ToonNogNietBeschikbaar(QWidget* ouder)
{
    const TKvlThema t = Thema();
    KvlRuimte(ouder, 24);
    KvlTekst(ouder, NogNietBeschikbaarTekst(), t.KopGrootte, t.TekstZacht, false);
}

TFmxScherm* MaakSchermObject(const QString& klasse, const TSchermArgs& args,
                             const std::function<TFmxScherm*()>& plaatshouder)
{
    const auto i = Makers().constFind(klasse);
    if (i == Makers().constEnd())
        return plaatshouder();
    TFmxScherm* s = (*i)(args);
    // A registered maker that yields nothing is an error; the placeholder is only for classes
    // without a maker.
    if (!s)
        throw std::runtime_error("Scherm " + klasse.toStdString() + " kon niet worden gemaakt");
    return s;
}

TFmxHerinneraarBasis* MaakHerinneraar(QObject* eigenaar)
{
    if (HerinneraarMaker())
        if (TFmxHerinneraarBasis* h = HerinneraarMaker()(eigenaar))
            return h;
    return new TFmxHerinneraarBasis(eigenaar);
}
