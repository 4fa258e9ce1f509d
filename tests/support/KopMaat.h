// Which column captions of a grid its columns cut, as the user reads them
// unsorted: a caption needs its text, 4 px of padding on either side and
// the section's 1-px border. Hidden columns are not read.
#pragma once

#include "uKvlGrid.h"

#include <QFontMetrics>
#include <QStringList>

inline QStringList AfgekapteKoppen(TKvlGrid* g)
{
    QStringList af;
    // A grid not yet set up has no sections: nothing would be checked.
    if (g->Kop()->count() <= g->Off())
        return {QStringLiteral("(geen kolommen)")};
    const QFontMetrics fm = g->Kop()->fontMetrics();
    for (int k = g->Off(); k < g->Kop()->count(); ++k) {
        // A column out of sight cuts nothing.
        if (g->Kop()->isSectionHidden(k))
            continue;
        const QString kop = g->Grid()->model()->headerData(k, Qt::Horizontal).toString();
        if (fm.horizontalAdvance(kop) + 9 > g->Kop()->sectionSize(k))
            af << QStringLiteral("%1 (%2 of %3 px)").arg(kop).arg(g->Kop()->sectionSize(k)).arg(fm.horizontalAdvance(kop) + 9);
    }
    return af;
}
