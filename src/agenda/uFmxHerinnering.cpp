#include "uFmxHerinnering.h"

#include "uBureaubladMelding.h"
#include "uClientSession.h"
#include "uKlok.h"
#include "uKvlTaak.h"
#include "uLogboek.h"

#include <QTimer>

namespace {

const QString kVoorvoegsel = QStringLiteral("kravelin-afspraak-");

} // namespace

bool HerinneringNu(const TAgendaRegel& r, const QDateTime& nu, int minuten)
{
    if (r.Geannuleerd() || r.Status.compare(QStringLiteral("asVoltooid"), Qt::CaseInsensitive) == 0)
        return false;
    const qint64 tot = nu.secsTo(r.Start);
    return tot <= qint64(minuten) * 60 && tot > -60;
}

QString HerinneringNaam(int afspraakId) { return kVoorvoegsel + QString::number(afspraakId); }

QString HerinneringTitel(const TAgendaRegel& r)
{
    return QStringLiteral("Afspraak om ") + r.Start.toString(QStringLiteral("HH:mm"));
}

QString HerinneringTekst(const TAgendaRegel& r)
{
    QString t = r.KlantNaam + QStringLiteral(" \u2013 ") + r.Behandeling;
    if (r.AanHuis())
        t += QStringLiteral(" (aan huis)");
    if (!r.KamerNaam.isEmpty())
        t += QStringLiteral(", ") + r.KamerNaam;
    return t;
}

int HerinneringAfspraakId(const QString& naam)
{
    if (!naam.startsWith(kVoorvoegsel))
        return 0;
    bool ok = false;
    const int id = naam.mid(kVoorvoegsel.size()).toInt(&ok);
    return ok && id > 0 ? id : 0;
}

TFmxHerinneraar::TFmxHerinneraar(QObject* eigenaar)
    : TFmxHerinneraarBasis(eigenaar), FTaak(std::make_unique<TKvlTaak>(this))
{
    FTaak->ZetPeiling(true);
    FCentrum = MaakBureaubladMelding(this);
    FCentrum->OnKlik = [this](const QString& naam) { MeldingOntvangen(naam); };
}

TFmxHerinneraar::~TFmxHerinneraar()
{
    FTimer->stop();
    FTaak->Vergeet();
}

bool TFmxHerinneraar::Bezig() const { return FTaak->Bezig(); }

void TFmxHerinneraar::Ververs() { FGeladenOp = QDateTime(); }

void TFmxHerinneraar::Stop()
{
    TFmxHerinneraarBasis::Stop();
    // A load under way belongs to the user who just left: drop it.
    FTaak->Vergeet();
    FItems.clear();
    FGemeld.clear();
    FGeladenOp = QDateTime();
    FGeladenDag = QDate();
    FStoring = false;
}

void TFmxHerinneraar::Tick()
{
    if (FTaak->Bezig() || TClientSession::Instance().Token().isEmpty())
        return;
    const QDateTime nu = Klok::Nu();
    if (FGeladenOp.isValid() && FGeladenDag == nu.date() && FGeladenOp.secsTo(nu) < 600) {
        Controleer();
        return;
    }
    const int medewerker = std::max(TClientSession::Instance().MedewerkerId(), 0);
    const QDateTime dag = nu.date().startOfDay();
    FTaak->Start<std::vector<TAgendaRegel>>(
        [dag, medewerker] { return TAgendaData::Periode(dag, 1, medewerker); },
        [this](std::vector<TAgendaRegel> items) {
            const QDateTime nu = Klok::Nu();
            if (FGeladenDag != nu.date())
                FGemeld.clear();
            if (FStoring) {
                FStoring = false;
                LogInfo(QStringLiteral("Herinneringen laden weer gelukt"));
            }
            FItems = std::move(items);
            FGeladenDag = nu.date();
            FGeladenOp = nu;
            Controleer();
        },
        [this](const QString&) {
            // The old list stays; the next tick tries again. An outage is
            // logged once, not at every tick (the lines go to the server),
            // with its technical text.
            if (!FStoring) {
                FStoring = true;
                FTaak->LogUitzondering(QStringLiteral("Herinneringen laden mislukt"));
            }
            Controleer();
        });
}

void TFmxHerinneraar::Controleer()
{
    if (!Aan())
        return;
    const QDateTime nu = Klok::Nu();
    const int minuten = Minuten();
    for (const TAgendaRegel& r : FItems) {
        if (FGemeld.contains(r.AfspraakId) || !HerinneringNu(r, nu, minuten))
            continue;
        FGemeld.insert(r.AfspraakId);
        FCentrum->Toon(HerinneringNaam(r.AfspraakId), HerinneringTitel(r), HerinneringTekst(r));
    }
}

void TFmxHerinneraar::MeldingOntvangen(const QString& naam)
{
    const int id = HerinneringAfspraakId(naam);
    if (id > 0 && OnOpenAfspraak)
        OnOpenAfspraak(id);
}
