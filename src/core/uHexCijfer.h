#pragma once
// One hexadecimal digit, as colours and escapes in stored texts write them.

#include <QChar>

namespace kvl {

// 0 to 15 for "0"-"9", "a"-"f" and "A"-"F"; -1 for anything else.
inline int HexCijfer(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

} // namespace kvl
