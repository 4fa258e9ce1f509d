/*
 * Turns a tree of storages and streams into the bytes of a compound file, held in memory.
 * SchrijfCf first walks the tree to collect the directory entries, the mini stream and the mini
 * FAT, then numbers their sectors one after the other and writes the header that points at them.
 * Bijlage and Mail build the tree of a mail on top of that. Tests patch the result at fixed
 * offsets, so the order of entries, blocks and sectors is something they rely on.
 */
#pragma once
// A small compound-file writer for test mails (Outlook .msg): every stream in
// the mini stream, 512-byte sectors, one FAT sector. Also makes the fuzz seed.

#include <QByteArray>
#include <QString>
#include <algorithm>
#include <functional>
#include <vector>

namespace testmail {

// A stream uses data and a storage uses kinderen; the other of the two is not read. Elements are
// built from brace lists, so the order of the members matters.
struct CfElement {
    QString naam;
    int soort; // 1 storage, 2 stream
    QByteArray data;
    std::vector<CfElement> kinderen;
    qint64 opgegeven = -1; // the size its entry states, when not its own (a damaged stream)
};

// Lowest byte first: 0x12345678 becomes 78 56 34 12. The four bytes must already exist in b.
inline void Zet32(QByteArray& b, int o, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        b[o + i] = char((v >> (8 * i)) & 0xFF);
}

// How the elements of one storage hang together in the directory: a chain
// to the right (the simplest valid tree), or a balanced tree in the format's
// own order (shorter names first, then the names in capitals), as Outlook
// and other writers make it; walked as stored, that tree is out of order.
enum class CfVorm { Keten, Boom };

inline bool CfVoor(const QString& a, const QString& b)
{
    return a.size() != b.size() ? a.size() < b.size() : a.toUpper() < b.toUpper();
}

inline QByteArray SchrijfCf(const std::vector<CfElement>& top, CfVorm vorm = CfVorm::Keten)
{
    struct Plat {
        const CfElement* e;
        QString naam;
        int soort;
        quint32 kind = 0xFFFFFFFF, links = 0xFFFFFFFF, rechts = 0xFFFFFFFF, start = 0, grootte = 0;
    };
    std::vector<Plat> plat{{nullptr, QStringLiteral("Root Entry"), 5}};
    QByteArray mini;
    std::vector<quint32> miniFat;
    // Adds a list of siblings with what lies below them and returns the entry their parent names
    // as its child, 0xFFFFFFFF for an empty list. Entries are known by index, since a push_back
    // can move them.
    std::function<quint32(const std::vector<CfElement>&)> voeg = [&](const std::vector<CfElement>& lijst) -> quint32 {
        quint32 eerste = 0xFFFFFFFF, vorige = 0xFFFFFFFF;
        std::vector<quint32> broers;
        for (const auto& e : lijst) {
            const quint32 i = quint32(plat.size());
            broers.push_back(i);
            plat.push_back({&e, e.naam, e.soort});
            if (e.soort == 2) {
                plat[i].start = e.data.isEmpty() ? 0xFFFFFFFE : quint32(mini.size() / 64);
                plat[i].grootte = quint32(e.opgegeven >= 0 ? e.opgegeven : e.data.size());
                const int blokken = int((e.data.size() + 63) / 64);
                // 200 bytes take (200 + 63) / 64 = 4 mini blocks; from block 2 on, their entries
                // read 3, 4, 5, end. The numbers follow from the size of mini, so this must come
                // before the data is appended.
                for (int b = 0; b < blokken; ++b)
                    miniFat.push_back(b + 1 < blokken ? quint32(mini.size() / 64 + b + 1) : 0xFFFFFFFE);
                mini += e.data;
                mini += QByteArray(int((64 - mini.size() % 64) % 64), '\0');
            } else {
                // The recursion appends to plat and may move it, so plat[i] is looked up only
                // afterwards.
                const quint32 k = voeg(e.kinderen);
                plat[i].kind = k;
            }
            if (vorige != 0xFFFFFFFF)
                plat[vorige].rechts = i;
            else
                eerste = i;
            vorige = i;
        }
        if (vorm == CfVorm::Keten)
            return eerste;
        std::sort(broers.begin(), broers.end(), [&](quint32 a, quint32 b) { return CfVoor(plat[a].naam, plat[b].naam); });
        std::function<quint32(int, int)> boom = [&](int van, int tot) -> quint32 {
            if (van > tot)
                return 0xFFFFFFFF;
            // With two siblings, 0 and 1, the middle is 1 and 0 hangs to its left.
            const int midden = (van + tot + 1) / 2;
            const quint32 i = broers[size_t(midden)];
            plat[i].links = boom(van, midden - 1);
            plat[i].rechts = boom(midden + 1, tot);
            return i;
        };
        return boom(0, int(broers.size()) - 1);
    };
    plat[0].kind = voeg(top);
    QByteArray map;
    for (const auto& p : plat) {
        QByteArray e(128, '\0');
        // The name field is 64 bytes with its closing zero, which leaves 31 characters.
        const QString n = p.naam.left(31);
        for (int i = 0; i < n.size(); ++i) {
            e[2 * i] = char(n[i].unicode() & 0xFF);
            e[2 * i + 1] = char(n[i].unicode() >> 8);
        }
        e[0x40] = char((n.size() + 1) * 2);
        e[0x42] = char(p.soort);
        Zet32(e, 0x44, p.links);
        Zet32(e, 0x48, p.rechts);
        Zet32(e, 0x4C, p.kind);
        Zet32(e, 0x74, p.start);
        Zet32(e, 0x78, p.grootte);
        map += e;
    }
    auto pad512 = [](QByteArray& b) { b += QByteArray(int((512 - b.size() % 512) % 512), '\0'); };
    pad512(map);
    QByteArray mf;
    for (quint32 v : miniFat) {
        QByteArray x(4, '\0');
        Zet32(x, 0, v);
        mf += x;
    }
    // A tree without stream data still gets one mini FAT sector, so that the header has one to
    // point at.
    if (mf.isEmpty())
        mf = QByteArray(4, '\xFF');
    const int mfGrootte = int(mf.size());
    mf += QByteArray(int((512 - mf.size() % 512) % 512), '\xFF');
    (void)mfGrootte;
    pad512(mini);
    const int nMap = int(map.size() / 512), nMf = int(mf.size() / 512), nMini = int(mini.size() / 512);
    QByteArray fat(512, '\xFF');
    int s = 0;
    Zet32(fat, 0, 0xFFFFFFFD);
    // The FAT sector has 128 entries and the first is its own, so directory, mini FAT and mini
    // stream may take 127 sectors together.
    auto keten = [&](int van, int n) {
        for (int i = 0; i < n; ++i)
            Zet32(fat, 4 * (van + i), i + 1 < n ? quint32(van + i + 1) : 0xFFFFFFFE);
    };
    s = 1;
    keten(s, nMap);
    const int mapStart = s;
    s += nMap;
    keten(s, nMf);
    const int mfStart = s;
    s += nMf;
    keten(s, nMini);
    const int miniStart = s;
    // root entry: the mini stream
    Zet32(map, 0x74, nMini ? quint32(miniStart) : 0xFFFFFFFE);
    Zet32(map, 0x78, quint32(mini.size()));
    QByteArray kop(512, '\0');
    kop.replace(0, 8, QByteArray::fromHex("D0CF11E0A1B11AE1"));
    kop[0x18] = 0x3E;
    kop[0x1A] = 3;
    kop[0x1C] = char(0xFE);
    kop[0x1D] = char(0xFF);
    kop[0x1E] = 9;
    kop[0x20] = 6;
    Zet32(kop, 0x2C, 1);
    Zet32(kop, 0x30, quint32(mapStart));
    // Readers look in the mini stream for streams below this size, so no stream given to this
    // writer may reach 4096 bytes.
    Zet32(kop, 0x38, 4096);
    Zet32(kop, 0x3C, quint32(mfStart));
    Zet32(kop, 0x40, quint32(nMf));
    Zet32(kop, 0x44, 0xFFFFFFFE);
    for (int i = 0; i < 109; ++i)
        Zet32(kop, 0x4C + 4 * i, i == 0 ? 0 : 0xFFFFFFFF);
    // Sector n starts at byte (n + 1) * 512; this order must match the numbers handed out above.
    return kop + fat + map + mf + mini;
}

inline QByteArray Utf16(const QString& s)
{
    return QByteArray(reinterpret_cast<const char*>(s.utf16()), s.size() * 2);
}

inline CfElement Bijlage(int n, const QString& naam, const QByteArray& data, const QString& cid = {})
{
    // The storage's number in eight hexadecimal digits, as Outlook writes it.
    CfElement e{QStringLiteral("__attach_version1.0_#") + QStringLiteral("%1").arg(n, 8, 16, QLatin1Char('0')).toUpper(), 1,
                {}, {}};
    e.kinderen.push_back({QStringLiteral("__substg1.0_3707001F"), 2, Utf16(naam), {}});
    if (!cid.isEmpty())
        e.kinderen.push_back({QStringLiteral("__substg1.0_3712001F"), 2, Utf16(cid), {}});
    // The data stream stays last: a test reaches it as kinderen.back().
    e.kinderen.push_back({QStringLiteral("__substg1.0_37010102"), 2, data, {}});
    return e;
}

inline QByteArray Mail(std::vector<CfElement> bijlagen, CfVorm vorm = CfVorm::Keten)
{
    // The subject goes first and so is directory entry 1 and mini block 0.
    bijlagen.insert(bijlagen.begin(), CfElement{QStringLiteral("__substg1.0_0037001F"), 2, Utf16(QStringLiteral("Factuur")), {}});
    return SchrijfCf(bijlagen, vorm);
}

} // namespace testmail
