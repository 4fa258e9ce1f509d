#include "uDatum.h"

namespace kvl {

bool IsEchteDatum(const QDate& d)
{
    return d.isValid() && d > NulDatum();
}

bool IsEchteDatum(const QDateTime& t)
{
    return t.isValid() && IsEchteDatum(t.date());
}

} // namespace kvl
