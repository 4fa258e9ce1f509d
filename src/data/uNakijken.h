#pragma once
// Reads that tell what a post whose answer was lost left on the server: the
// highest key of a set, read before the post, and the records that came
// after it. Filters are the server's own ("Product/Id eq 5"); an empty one
// takes the whole set.

#include "uClientSession.h"
#include "uUitkomst.h"

#include <QString>
#include <optional>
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

// The id of the first record after `id` that `past` accepts.
template <class E, class P>
std::optional<int> EersteNaId(int id, const P& past)
{
    for (const E& e : NaId<E>(id))
        if (past(e))
            return e.Id;
    return std::nullopt;
}

// Posts a new record once. After a lost answer the next press (of this
// key) looks among the records made since for the one `past` accepts (what
// identifies the record as it was sent: a name, a position); found, the
// record as it is now is put over it. When the set's highest id cannot be
// read first, the post goes out all the same and a lost answer makes the
// next press ask. The record's id.
template <class E, class P>
int PostEenmaal(TSchrijfActie<int>& actie, const QString& sleutel, E& e, P past)
{
    const int id = actie.VoerMetVooraf(
        sleutel, [] { return HoogsteId<E>(); },
        [&e] {
            TClientSession::Instance().Client().Post(e);
            return e.Id;
        },
        [past = std::move(past)](int voor) { return EersteNaId<E>(voor, past); });
    if (!actie.Nagekeken())
        return id;
    e.Id = id;
    try {
        // herhaalbaar: puts the record found as it is now
        // geen samenvoegen: what the lost post made, just found
        TClientSession::Instance().Client().Put(e);
    } catch (...) {
        // The next press puts over the same record.
        actie.ZetOnzeker(sleutel, [id] { return std::optional<int>(id); });
        throw;
    }
    return id;
}
