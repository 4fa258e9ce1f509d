// At every place of the walk: a date in a list's column shows whole also in
// the bold of a chosen row ("18-12-2026", with or without its time), in the
// grid's cell letter, 4 px of padding on either side and the column's line.

#include "Rondgang.h"
#include "uKvlGrid.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QRegularExpression>
#include <QTableView>
#include <gtest/gtest.h>

namespace {

class TDatumControle : public TRondgangControle {
public:
    void Plek(TRondgangPlek& plek) override
    {
        static const QRegularExpression datum(QStringLiteral("^\\d\\d-\\d\\d-\\d{4}( \\d\\d:\\d\\d)?$"));
        if (!plek.Wortel)
            return;
        for (TKvlGrid* g : plek.Wortel->findChildren<TKvlGrid*>()) {
            if (!g->isVisible())
                continue;
            QTableView* v = g->Grid();
            const QAbstractItemModel* m = v->model();
            for (int k = 0; k < m->columnCount(); ++k) {
                if (v->isColumnHidden(k) || v->columnWidth(k) <= 0)
                    continue;
                const QString wat = plek.Pad + QStringLiteral(" [") + g->Naam() + u' ' +
                                    m->headerData(k, Qt::Horizontal).toString() + u']';
                if (FGezien.contains(wat))
                    continue;
                for (int r = 0; r < m->rowCount(); ++r) {
                    const QModelIndex i = m->index(r, k);
                    const QString tekst = i.data().toString();
                    if (!datum.match(tekst).hasMatch())
                        continue;
                    QFont letter = i.data(Qt::FontRole).value<QFont>();
                    letter.setBold(true);
                    const int nodig = QFontMetrics(letter).horizontalAdvance(tekst) + 9;
                    if (nodig > v->columnWidth(k)) {
                        FGezien << wat;
                        ADD_FAILURE() << wat.toStdString() << ": \"" << tekst.toStdString() << "\" vraagt " << nodig
                                      << " px, de kolom is " << v->columnWidth(k) << " breed";
                        break;
                    }
                }
            }
        }
    }

private:
    QStringList FGezien;
};

const TRondgangRegistratie<TDatumControle> Registratie("datum");

} // namespace
