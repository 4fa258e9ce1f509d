// The sample practice's texts in the columns that hold them, with the
// screens opened from the menu of a 1400 × 860 window: each cell's text shows
// whole in its column (the grid's cell letter, 4 px of padding on either
// side and the column's 1-px line).

#include "HeelProgramma.h"
#include "../support/Wachten.h"
#include "uFmxKlanten.h"
#include "uFmxZijmenu.h"
#include "uKvlGrid.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

namespace {

struct TKolomGeval {
    const char* Naam;
    const char* Menu;     // the side menu's key
    const char* Grid;     // the grid's name
    const char* Kolom;    // the column's caption
    int MinRijen;         // rows the sample has there at least
    // Done on the screen before the cells are read (a card opened beside a list).
    std::function<void(TFrmMainFmx&)> Daarna;
};

class Kolomteksten : public THeelProgramma<::testing::TestWithParam<TKolomGeval>> {
protected:
    void SetUp() override
    {
        Start([](const KvlDialoog&) { return KvlDialoogAntwoord{false, {}, {}}; });
    }
    TKvlGrid* Grid(const QString& naam) const
    {
        for (TKvlGrid* g : venster->findChildren<TKvlGrid*>())
            if (g->Naam() == naam && g->isVisible())
                return g;
        return nullptr;
    }

};

TEST_P(Kolomteksten, ElkeTekstPastInZijnKolom)
{
    const TKolomGeval& c = GetParam();
    venster->Menu()->Kies(QString::fromUtf8(c.Menu));
    const QString naam = QString::fromUtf8(c.Grid);
    ASSERT_TRUE(KvlWachtTot([&] { return Grid(naam) && Grid(naam)->Aantal() >= c.MinRijen; }));
    if (c.Daarna) {
        c.Daarna(*venster);
        QApplication::processEvents();
    }
    TKvlGrid* g = Grid(naam);
    ASSERT_TRUE(g);
    const int kolom = int(g->Koppen().indexOf(QString::fromUtf8(c.Kolom)));
    ASSERT_GE(kolom, 0);
    QTableView* v = g->Grid();
    const int sectie = kolom + g->Off();
    ASSERT_FALSE(v->isColumnHidden(sectie));
    const int breedte = v->columnWidth(sectie);
    QStringList afgekapt;
    int gelezen = 0;
    for (int r = 0; r < v->model()->rowCount(); ++r) {
        const QModelIndex i = v->model()->index(r, sectie);
        const QString tekst = i.data().toString();
        const QFontMetrics fm(i.data(Qt::FontRole).value<QFont>());
        if (!tekst.isEmpty())
            ++gelezen;
        if (fm.horizontalAdvance(tekst) + 9 > breedte)
            afgekapt << QStringLiteral("%1 (%2 of %3 px)").arg(tekst).arg(fm.horizontalAdvance(tekst) + 9).arg(breedte);
    }
    EXPECT_GE(gelezen, 1);
    EXPECT_EQ(afgekapt, QStringList());
}

// Beside the client card the list is at its narrowest.
void OpenEersteKlant(TFrmMainFmx& venster)
{
    auto* klanten = qobject_cast<TFmxKlanten*>(venster.Huidig()->Obj);
    ASSERT_TRUE(klanten);
    klanten->OpenKlant(klanten->Grid()->Model()->Id(0));
    QApplication::processEvents();
    ASSERT_EQ(klanten->Links()->width(), 320);
}

// The chosen invoice opens, its row in bold.
void KiesEersteFactuur(TFrmMainFmx& venster)
{
    TKvlGrid* g = nullptr;
    for (TKvlGrid* k : venster.findChildren<TKvlGrid*>())
        if (k->Naam() == QStringLiteral("inkoopbrevan"))
            g = k;
    ASSERT_TRUE(g);
    const int rijen = g->Grid()->model()->rowCount();
    const QRect cel = g->Grid()->visualRect(g->Grid()->model()->index(0, g->Off() + 1));
    QTest::mouseClick(g->Grid()->viewport(), Qt::LeftButton, {}, cel.center());
    ASSERT_TRUE(KvlWachtTot([&] { return g->Grid()->model()->rowCount() > rijen; })) << "opened";
    ASSERT_TRUE(g->Grid()->model()->index(0, g->Off() + 1).data(Qt::FontRole).value<QFont>().bold());
}

INSTANTIATE_TEST_SUITE_P(
    Schermen, Kolomteksten,
    ::testing::Values(TKolomGeval{"BlokkadeSoort", "blokkades", "blokkades", "Soort", 5, {}},
                      TKolomGeval{"WachtlijstBehandeling", "wachtlijst", "wachtlijst", "Behandeling", 5, {}},
                      TKolomGeval{"BankRekening", "bank", "bank-rekeningen", "Naam", 2, {}},
                      TKolomGeval{"KlantNaam", "klanten", "klanten", "Naam", 20, {}},
                      TKolomGeval{"KlantNaamNaastDeKaart", "klanten", "klanten", "Naam", 20, OpenEersteKlant},
                      TKolomGeval{"InkoopDatumVet", "inkoop", "inkoopbrevan", "Datum", 3, KiesEersteFactuur}),
    [](const auto& info) { return std::string(info.param.Naam); });

} // namespace
