#pragma once
// Reads that tell what a post whose answer was lost left on the server: the
// highest key of a set, read before the post, and the records that came
// after it. Filters are the server's own ("Product/Id eq 5"); an empty one
// takes the whole set.

#include "uClientSession.h"

#include <QString>
#include <vector>

// The set's highest Id (0: none yet).
template <class E>
int HoogsteId(const QString& filter = {})
{
    QString query = QStringLiteral("$orderby=Id desc&$top=1");
    if (!filter.isEmpty())
        query = QStringLiteral("$filter=") + filter + u'&' + query;
    const std::vector<E> lijst = TClientSession::Instance().Client().List<E>(query);
    return lijst.empty() ? 0 : lijst.front().Id;
}

// The records whose Id is above `id`, in Id order.
template <class E>
std::vector<E> NaId(int id, const QString& filter = {})
{
    QString f = QStringLiteral("Id gt %1").arg(id);
    if (!filter.isEmpty())
        f += QStringLiteral(" and ") + filter;
    return TClientSession::Instance().Client().List<E>(QStringLiteral("$filter=") + f + QStringLiteral("&$orderby=Id"));
}
