#include "uQrCode.h"

#include <QByteArray>
#include <algorithm>
#include <array>
#include <functional>
#include <cstdint>
#include <cstdlib>

namespace {

// Error-correction codewords per block, by level (L, M, Q, H) and version.
constexpr int8_t kEccPerBlok[4][41] = {
    {-1, 7, 10, 15, 20, 26, 18, 20, 24, 30, 18, 20, 24, 26, 30, 22, 24, 28, 30, 28, 28,
     28, 28, 30, 30, 26, 28, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30},
    {-1, 10, 16, 26, 18, 24, 16, 18, 22, 22, 26, 30, 22, 22, 24, 24, 28, 28, 26, 26, 26,
     26, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28},
    {-1, 13, 22, 18, 26, 18, 24, 18, 22, 20, 24, 28, 26, 24, 20, 30, 24, 28, 28, 26, 30,
     28, 30, 30, 30, 30, 28, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30},
    {-1, 17, 28, 22, 16, 22, 28, 26, 26, 24, 28, 24, 28, 22, 24, 24, 30, 28, 28, 26, 28,
     30, 24, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30},
};
// Number of error-correction blocks, by level and version.
constexpr int8_t kBlokken[4][41] = {
    {-1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 4, 4, 4, 4, 4, 6, 6, 6, 6, 7, 8,
     8, 9, 9, 10, 12, 12, 12, 13, 14, 15, 16, 17, 18, 19, 19, 20, 21, 22, 24, 25},
    {-1, 1, 1, 1, 2, 2, 4, 4, 4, 5, 5, 5, 8, 9, 9, 10, 10, 11, 13, 14, 16,
     17, 17, 18, 20, 21, 23, 25, 26, 28, 29, 31, 33, 35, 37, 38, 40, 43, 45, 47, 49},
    {-1, 1, 1, 2, 2, 4, 4, 6, 6, 8, 8, 8, 10, 12, 16, 12, 17, 16, 18, 21, 20,
     23, 23, 25, 27, 29, 34, 34, 35, 38, 40, 43, 45, 48, 51, 53, 56, 59, 62, 65, 68},
    {-1, 1, 1, 2, 4, 4, 4, 5, 6, 8, 8, 11, 11, 16, 16, 18, 16, 19, 21, 25, 25,
     25, 34, 30, 32, 35, 37, 40, 42, 45, 48, 51, 54, 57, 60, 63, 66, 70, 74, 77, 81},
};
// Format bits of the levels L, M, Q, H.
constexpr int kNiveauBits[4] = {1, 0, 3, 2};

int RuweModules(int v)
{
    int r = (16 * v + 128) * v + 64;
    if (v >= 2) {
        const int a = v / 7 + 2;
        r -= (25 * a - 10) * a - 55;
        if (v >= 7)
            r -= 36;
    }
    return r;
}

int RuweCodewoorden(int v) { return RuweModules(v) / 8; }

// GF(256) with x^8 + x^4 + x^3 + x^2 + 1.
uint8_t GfMaal(uint8_t x, uint8_t y)
{
    int z = 0;
    for (int i = 7; i >= 0; --i) {
        z = (z << 1) ^ ((z >> 7) * 0x11D);
        z ^= ((y >> i) & 1) * x;
    }
    return uint8_t(z);
}

std::vector<uint8_t> Generator(int graad)
{
    // Coefficients of (x - a^0)...(x - a^(graad-1)), highest power dropped.
    std::vector<uint8_t> g(size_t(graad), 0);
    g[size_t(graad - 1)] = 1;
    uint8_t wortel = 1;
    for (int i = 0; i < graad; ++i) {
        for (size_t j = 0; j < g.size(); ++j) {
            g[j] = GfMaal(g[j], wortel);
            if (j + 1 < g.size())
                g[j] ^= g[j + 1];
        }
        wortel = GfMaal(wortel, 0x02);
    }
    return g;
}

std::vector<uint8_t> Rest(const std::vector<uint8_t>& data, const std::vector<uint8_t>& gen)
{
    std::vector<uint8_t> r(gen.size(), 0);
    for (uint8_t b : data) {
        const uint8_t factor = b ^ r[0];
        r.erase(r.begin());
        r.push_back(0);
        for (size_t i = 0; i < r.size(); ++i)
            r[i] ^= GfMaal(gen[i], factor);
    }
    return r;
}

class TBouwer {
public:
    TBouwer(int versie, TQrFoutcorrectie ecc)
        : FGrootte(versie * 4 + 17), FVersie(versie), FEcc(ecc),
          FMod(size_t(FGrootte * FGrootte), false), FFunctie(size_t(FGrootte * FGrootte), false)
    {
    }

    int FGrootte;
    int FVersie;
    TQrFoutcorrectie FEcc;
    std::vector<bool> FMod;
    std::vector<bool> FFunctie;

    bool Mod(int x, int y) const { return FMod[size_t(x + y * FGrootte)]; }
    void Zet(int x, int y, bool donker)
    {
        FMod[size_t(x + y * FGrootte)] = donker;
        FFunctie[size_t(x + y * FGrootte)] = true;
    }

    void FunctiePatronen()
    {
        for (int i = 0; i < FGrootte; ++i) {
            Zet(6, i, i % 2 == 0);
            Zet(i, 6, i % 2 == 0);
        }
        Zoeker(3, 3);
        Zoeker(FGrootte - 4, 3);
        Zoeker(3, FGrootte - 4);
        if (FVersie >= 2) {
            const std::vector<int> pos = UitlijnPosities();
            const size_t n = pos.size();
            for (size_t i = 0; i < n; ++i)
                for (size_t j = 0; j < n; ++j) {
                    if ((i == 0 && j == 0) || (i == 0 && j == n - 1) || (i == n - 1 && j == 0))
                        continue;
                    Uitlijning(pos[i], pos[j]);
                }
        }
        Formaat(0);
        VersieInfo();
    }

    std::vector<int> UitlijnPosities() const
    {
        const int a = FVersie / 7 + 2;
        const int stap = (FVersie * 8 + a * 3 + 5) / (a * 4 - 4) * 2;
        std::vector<int> uit(static_cast<size_t>(a));
        for (int i = a - 1, p = FGrootte - 7; i >= 1; --i, p -= stap)
            uit[size_t(i)] = p;
        uit[0] = 6;
        return uit;
    }

    void Zoeker(int cx, int cy)
    {
        for (int dy = -4; dy <= 4; ++dy)
            for (int dx = -4; dx <= 4; ++dx) {
                const int x = cx + dx, y = cy + dy;
                if (x < 0 || y < 0 || x >= FGrootte || y >= FGrootte)
                    continue;
                const int d = std::max(std::abs(dx), std::abs(dy));
                Zet(x, y, d != 2 && d != 4);
            }
    }

    void Uitlijning(int cx, int cy)
    {
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                Zet(cx + dx, cy + dy, std::max(std::abs(dx), std::abs(dy)) != 1);
    }

    void Formaat(int masker)
    {
        const int data = kNiveauBits[int(FEcc)] << 3 | masker;
        int rest = data;
        for (int i = 0; i < 10; ++i)
            rest = (rest << 1) ^ ((rest >> 9) * 0x537);
        const int bits = (data << 10 | rest) ^ 0x5412;
        auto bit = [bits](int i) { return ((bits >> i) & 1) != 0; };
        for (int i = 0; i <= 5; ++i)
            Zet(8, i, bit(i));
        Zet(8, 7, bit(6));
        Zet(8, 8, bit(7));
        Zet(7, 8, bit(8));
        for (int i = 9; i < 15; ++i)
            Zet(14 - i, 8, bit(i));
        for (int i = 0; i < 8; ++i)
            Zet(FGrootte - 1 - i, 8, bit(i));
        for (int i = 8; i < 15; ++i)
            Zet(8, FGrootte - 15 + i, bit(i));
        Zet(8, FGrootte - 8, true);
    }

    void VersieInfo()
    {
        if (FVersie < 7)
            return;
        int rest = FVersie;
        for (int i = 0; i < 12; ++i)
            rest = (rest << 1) ^ ((rest >> 11) * 0x1F25);
        const long bits = long(FVersie) << 12 | rest;
        for (int i = 0; i < 18; ++i) {
            const bool b = ((bits >> i) & 1) != 0;
            const int a = FGrootte - 11 + i % 3, c = i / 3;
            Zet(a, c, b);
            Zet(c, a, b);
        }
    }

    void Plaats(const std::vector<uint8_t>& woorden)
    {
        size_t i = 0;
        const size_t totaal = woorden.size() * 8;
        for (int rechts = FGrootte - 1; rechts >= 1; rechts -= 2) {
            if (rechts == 6)
                rechts = 5;
            for (int v = 0; v < FGrootte; ++v) {
                for (int j = 0; j < 2; ++j) {
                    const int x = rechts - j;
                    const bool omhoog = ((rechts + 1) & 2) == 0;
                    const int y = omhoog ? FGrootte - 1 - v : v;
                    const size_t k = size_t(x + y * FGrootte);
                    if (!FFunctie[k] && i < totaal) {
                        FMod[k] = ((woorden[i >> 3] >> (7 - int(i & 7))) & 1) != 0;
                        ++i;
                    }
                }
            }
        }
    }

    void Masker(int m)
    {
        for (int y = 0; y < FGrootte; ++y)
            for (int x = 0; x < FGrootte; ++x) {
                bool keer = false;
                switch (m) {
                case 0: keer = (x + y) % 2 == 0; break;
                case 1: keer = y % 2 == 0; break;
                case 2: keer = x % 3 == 0; break;
                case 3: keer = (x + y) % 3 == 0; break;
                case 4: keer = (x / 3 + y / 2) % 2 == 0; break;
                case 5: keer = x * y % 2 + x * y % 3 == 0; break;
                case 6: keer = (x * y % 2 + x * y % 3) % 2 == 0; break;
                default: keer = ((x + y) % 2 + x * y % 3) % 2 == 0; break;
                }
                const size_t k = size_t(x + y * FGrootte);
                if (keer && !FFunctie[k])
                    FMod[k] = !FMod[k];
            }
    }
};

int Strafpunten(int n, const std::function<bool(int, int)>& mod)
{
    int straf = 0;
    // Runs of five or more in rows and columns.
    for (int richting = 0; richting < 2; ++richting)
        for (int a = 0; a < n; ++a) {
            int lengte = 0;
            bool kleur = false;
            for (int b = 0; b < n; ++b) {
                const bool c = richting == 0 ? mod(b, a) : mod(a, b);
                if (b == 0 || c != kleur) {
                    kleur = c;
                    lengte = 1;
                } else {
                    ++lengte;
                    if (lengte == 5)
                        straf += 3;
                    else if (lengte > 5)
                        straf += 1;
                }
            }
        }
    // 2 x 2 blocks of one colour.
    for (int y = 0; y + 1 < n; ++y)
        for (int x = 0; x + 1 < n; ++x) {
            const bool c = mod(x, y);
            if (c == mod(x + 1, y) && c == mod(x, y + 1) && c == mod(x + 1, y + 1))
                straf += 3;
        }
    // Finder-like 1011101 with four light modules on one side.
    static constexpr std::array<bool, 11> patroon = {true, false, true, true, true, false,
                                                     true, false, false, false, false};
    for (int richting = 0; richting < 2; ++richting)
        for (int a = 0; a < n; ++a)
            for (int b = 0; b + 11 <= n; ++b) {
                bool vooruit = true, achteruit = true;
                for (int k = 0; k < 11 && (vooruit || achteruit); ++k) {
                    const bool c = richting == 0 ? mod(b + k, a) : mod(a, b + k);
                    if (c != patroon[size_t(k)]) vooruit = false;
                    if (c != patroon[size_t(10 - k)]) achteruit = false;
                }
                if (vooruit) straf += 40;
                if (achteruit) straf += 40;
            }
    // Balance of dark and light.
    long donker = 0;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            if (mod(x, y))
                ++donker;
    const long t = long(n) * n;
    const long k = (std::labs(donker * 20 - t * 10) + t - 1) / t - 1;
    straf += int(k * 10);
    return straf;
}

}  // namespace

int QrDataCodewoorden(int versie, TQrFoutcorrectie ecc)
{
    const int e = int(ecc);
    return RuweCodewoorden(versie) - kEccPerBlok[e][versie] * kBlokken[e][versie];
}

int QrStrafpunten(const TQrMatrix& m)
{
    return Strafpunten(m.Size, [&m](int x, int y) { return m.Modules[size_t(y)][size_t(x)]; });
}

TQrMatrix MaakQrCode(const QString& tekst, TQrFoutcorrectie ecc)
{
    const QByteArray bytes = tekst.toUtf8();
    const long n = bytes.size();
    int versie = 0;
    for (int v = 1; v <= 40; ++v) {
        const int c = v <= 9 ? 8 : 16;
        if (8L * QrDataCodewoorden(v, ecc) >= 4 + c + 8 * n) {
            versie = v;
            break;
        }
    }
    if (versie == 0)
        throw EQrCode(QStringLiteral("Tekst te lang voor een QR-code"));

    const int capaciteit = QrDataCodewoorden(versie, ecc);
    std::vector<bool> bits;
    auto voeg = [&bits](long waarde, int lengte) {
        for (int i = lengte - 1; i >= 0; --i)
            bits.push_back(((waarde >> i) & 1) != 0);
    };
    voeg(0x4, 4);
    voeg(n, versie <= 9 ? 8 : 16);
    for (char b : bytes)
        voeg(uint8_t(b), 8);
    const long cap = long(capaciteit) * 8;
    voeg(0, int(std::min<long>(4, cap - long(bits.size()))));
    voeg(0, int((8 - bits.size() % 8) % 8));
    std::vector<uint8_t> data(bits.size() / 8, 0);
    for (size_t i = 0; i < bits.size(); ++i)
        if (bits[i])
            data[i >> 3] |= uint8_t(1 << (7 - int(i & 7)));
    for (uint8_t pad = 0xEC; int(data.size()) < capaciteit; pad ^= 0xEC ^ 0x11)
        data.push_back(pad);

    // Blocks with their error correction, then interleaved.
    const int e = int(ecc);
    const int blokken = kBlokken[e][versie];
    const int eccLen = kEccPerBlok[e][versie];
    const int ruw = RuweCodewoorden(versie);
    const int korteBlokken = blokken - ruw % blokken;
    const int korteLengte = ruw / blokken;
    const std::vector<uint8_t> gen = Generator(eccLen);
    std::vector<std::vector<uint8_t>> delen;
    for (int i = 0, k = 0; i < blokken; ++i) {
        const int dataLen = korteLengte - eccLen + (i < korteBlokken ? 0 : 1);
        std::vector<uint8_t> blok(data.begin() + k, data.begin() + k + dataLen);
        k += dataLen;
        const std::vector<uint8_t> r = Rest(blok, gen);
        if (i < korteBlokken)
            blok.push_back(0);  // placeholder for the data position a short block lacks
        blok.insert(blok.end(), r.begin(), r.end());
        delen.push_back(std::move(blok));
    }
    std::vector<uint8_t> woorden;
    for (size_t i = 0; i < delen[0].size(); ++i)
        for (int j = 0; j < blokken; ++j)
            if (i != size_t(korteLengte - eccLen) || j >= korteBlokken)
                woorden.push_back(delen[size_t(j)][i]);

    TBouwer b(versie, ecc);
    b.FunctiePatronen();
    b.Plaats(woorden);
    int beste = 0;
    int besteStraf = -1;
    for (int m = 0; m < 8; ++m) {
        b.Masker(m);
        b.Formaat(m);
        const int s = Strafpunten(b.FGrootte, [&b](int x, int y) { return b.Mod(x, y); });
        if (besteStraf < 0 || s < besteStraf) {
            beste = m;
            besteStraf = s;
        }
        b.Masker(m);
    }
    b.Masker(beste);
    b.Formaat(beste);

    TQrMatrix uit;
    uit.Size = b.FGrootte;
    uit.Versie = versie;
    uit.Modules.assign(size_t(uit.Size), std::vector<bool>(size_t(uit.Size), false));
    for (int y = 0; y < uit.Size; ++y)
        for (int x = 0; x < uit.Size; ++x)
            uit.Modules[size_t(y)][size_t(x)] = b.Mod(x, y);
    return uit;
}

bool QrModule(const TQrMatrix& m, int x, int y)
{
    if (x < 0 || y < 0 || x >= m.Size || y >= m.Size)
        return false;
    return m.Modules[size_t(y)][size_t(x)];
}
