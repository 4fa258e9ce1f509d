/*
 * Asks for a search text, looks up matching clients and offers them on a choice sheet. Each step
 * runs in the callback of the one before, so the choice reaches the caller through opGekozen and
 * not as a return value, and the lambdas hold copies of the hits and the callback.
 */
#include "uKvlKiesKlant.h"

#include "uFactuurData.h"
#include "uGebruikersTekst.h"
#include "uKvlBouw.h"

#include <exception>

void KvlKiesKlant(QWidget* vorm, bool metGeen, std::function<void(int id, const QString& naam)> opGekozen)
{
    KvlInvoer(QStringLiteral("Klant kiezen"), QStringLiteral("Zoek op naam, plaats of telefoon"), QString(),
              [vorm, metGeen, opGekozen](const QString& t) {
                  // An empty search is allowed only with metGeen: it skips the lookup and leads to
                  // a sheet with just the "Geen klant" row.
                  if (t.trimmed().isEmpty() && !metGeen)
                      return;
                  std::vector<TKlantKort> hits;
                  if (!t.trimmed().isEmpty()) {
                      try {
                          hits = TFactuurData::ZoekKlanten(t);
                      } catch (const std::exception& e) {
                          KvlMelding(GebruikersTekst(e));
                          return;
                      }
                  }
                  if (hits.empty() && !metGeen) {
                      KvlMelding(QStringLiteral("Geen klant gevonden."));
                      return;
                  }
                  if (hits.size() > 10)
                      hits.resize(10);
                  QStringList opties;
                  if (metGeen)
                      opties << QStringLiteral("Geen klant");
                  for (const TKlantKort& k : hits)
                      opties << (k.Plaats.isEmpty() ? k.Naam : k.Naam + QStringLiteral(" (") + k.Plaats + QLatin1Char(')'));
                  // Rows shift by one when "Geen klant" comes first: with metGeen row 3 is
                  // hits[2], without it row 3 is hits[3].
                  const int vanaf = metGeen ? 1 : 0;
                  KvlKeuze(vorm, QStringLiteral("Welke klant?"), opties, [hits, vanaf, metGeen, opGekozen](int i) {
                      if (i < 0 || !opGekozen)
                          return;
                      if (metGeen && i == 0)
                          opGekozen(0, QString());
                      else if (size_t(i - vanaf) < hits.size())
                          opGekozen(hits[size_t(i - vanaf)].Id, hits[size_t(i - vanaf)].Naam);
                  });
              });
}
