#include "uFmxRooster.h"

#include "uKvlBouw.h"
#include "uPraktijkData.h"

#include <QAbstractButton>

void KvlKiesMedewerker(QWidget* vorm, bool metAlle, const QString& alleTekst,
                       std::function<void(int id, const QString& naam)> opGekozen)
{
    std::vector<TMedewerkerKort> lijst;
    try {
        lijst = TPraktijkData::Medewerkers();
    } catch (const std::exception& e) {
        KvlMelding(QString::fromUtf8(e.what()));
        return;
    }
    const int offset = metAlle ? 1 : 0;
    QStringList opties;
    if (metAlle)
        opties << alleTekst;
    for (const auto& m : lijst)
        opties << m.Naam;
    if (opties.isEmpty()) {
        KvlMelding(QStringLiteral("Er zijn geen actieve medewerkers."));
        return;
    }
    // The pick answers from the list shown, not from a later fetch.
    KvlKeuze(vorm, QStringLiteral("Welke medewerker?"), opties,
             [lijst = std::move(lijst), offset, alleTekst, opGekozen = std::move(opGekozen)](int i) {
                 if (i < 0 || !opGekozen)
                     return;
                 if (i < offset)
                     opGekozen(0, alleTekst);
                 else if (size_t(i - offset) < lijst.size())
                     opGekozen(lijst[size_t(i - offset)].Id, lijst[size_t(i - offset)].Naam);
             });
}

void ZetKnopTekst(QWidget* knop, const QString& tekst)
{
    if (!knop)
        return;
    if (auto* b = qobject_cast<QAbstractButton*>(knop))
        b->setText(tekst);
    for (auto* l : knop->findChildren<TKvlLabel*>(Qt::FindDirectChildrenOnly))
        l->setText(tekst);
}
