/*
 * Builds report grids that fill a shared panel and switches between them. The picked grid is made
 * visible first, so a notice about being offline or a failed fetch lands where the user is
 * looking.
 */
#include "uRapportGrids.h"

#include "uFout.h"
#include "uGebruikersTekst.h"
#include "uKvlDock.h"
#include "uKvlGrid.h"

TKvlGrid* RapportGrid(QWidget* paneel, const char* naam)
{
    auto* g = new TKvlGrid(paneel, QString::fromUtf8(naam));
    KvlDock(g, KvlUitlijn::Vullen);
    return g;
}

void LaadRapportGrid(TKvlGrid* toon, std::initializer_list<TKvlGrid*> alle, bool online, const QString& offline,
                     const std::function<void()>& vul)
{
    for (auto* g : alle)
        g->setVisible(g == toon);
    if (!online) {
        toon->LeegMetInfo(offline);
        return;
    }
    // Only exceptions derived from std::exception end up in the info line; others go on to the
    // caller.
    try {
        vul();
    } catch (const std::exception& e) {
        toon->LeegMetInfo(QStringLiteral("Ophalen is niet gelukt: ") + GebruikersTekst(e));
    }
}
