#include "uRapportGrids.h"

#include "uFout.h"
#include "uKvlDock.h"
#include "uKvlGrid.h"

namespace {

void LeegMet(TKvlGrid* grid, const QString& info)
{
    grid->Leeg();
    grid->Klaar();
    grid->ZetInfo(info);
}

} // namespace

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
        LeegMet(toon, offline);
        return;
    }
    try {
        vul();
    } catch (const std::exception& e) {
        LeegMet(toon, QStringLiteral("Ophalen is niet gelukt: ") + FoutTekst(e));
    }
}
