// Hexadecimal digits: the edges of each range and what lies just outside.

#include "uHexCijfer.h"

#include <gtest/gtest.h>

TEST(HexCijfer, GrenzenVanElkBereik)
{
    struct TGeval {
        char16_t Teken;
        int Waarde;
    };
    const TGeval gevallen[] = {
        {u'0', 0},  {u'9', 9},  {u'a', 10}, {u'f', 15}, {u'A', 10}, {u'F', 15},
        {u'/', -1}, {u':', -1}, {u'`', -1}, {u'g', -1}, {u'@', -1}, {u'G', -1},
        {u' ', -1}, {u'-', -1}, {u'\uFF11', -1}, // a full-width one is no digit here
    };
    for (const TGeval& g : gevallen)
        EXPECT_EQ(kvl::HexCijfer(QChar(g.Teken)), g.Waarde) << int(g.Teken);
}
