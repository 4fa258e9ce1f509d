/*
 * Converts raw device samples to the speech format and hands out the recorder the program uses.
 * AudioNaarSpraak first averages each frame to one mono value on the Int16 scale, then resamples
 * that row to 16 kHz, and SchrijfInt16 writes each result. MaakStandaardAudioOpname asks the one
 * process-wide maker, which must be set beforehand, and falls back to a recorder without input.
 * TNepAudioOpname generates a tone instead and counts its opens and closes.
 */
#include "uAudioOpname.h"

#include <QLibrary>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

namespace {

constexpr int SpraakFrequentie = 16000;

// Zero marks a shape that cannot be read; AudioNaarSpraak refuses it before dividing by the frame
// size.
int BytesPerMonster(TAudioVorm::TSoort soort)
{
    switch (soort) {
    case TAudioVorm::UInt8: return 1;
    case TAudioVorm::Int16: return 2;
    case TAudioVorm::Int32: return 4;
    case TAudioVorm::Float: return 4;
    case TAudioVorm::Onbekend: break;
    }
    return 0;
}

// One sample on the scale of Int16.
double Monster(const char* p, TAudioVorm::TSoort soort)
{
    switch (soort) {
    // Unsigned bytes rest at 128, so 0 becomes -32768, 128 becomes 0 and 255 becomes 32512.
    case TAudioVorm::UInt8: return (static_cast<unsigned char>(*p) - 128) * 256.0;
    // memcpy, since p can point at any byte offset and need not be aligned for the type.
    case TAudioVorm::Int16: { qint16 v; std::memcpy(&v, p, 2); return v; }
    case TAudioVorm::Int32: { qint32 v; std::memcpy(&v, p, 4); return v / 65536.0; }
    case TAudioVorm::Float: { float v; std::memcpy(&v, p, 4); return double(v) * 32767.0; }
    case TAudioVorm::Onbekend: break;
    }
    return 0;
}

void SchrijfInt16(QByteArray& uit, double v)
{
    // Clamped before rounding, because float input may exceed full scale: 1.5 becomes 49150.5 and
    // is written as 32767 instead of wrapping to a negative value.
    const long r = std::lround(std::clamp(v, -32768.0, 32767.0));
    char b[2];
    qToLittleEndian<qint16>(static_cast<qint16>(r), b);
    uit.append(b, 2);
}

} // namespace

QByteArray AudioNaarSpraak(const QByteArray& pcm, const TAudioVorm& vorm)
{
    const int breedte = BytesPerMonster(vorm.Soort);
    if (breedte == 0 || vorm.Kanalen < 1 || vorm.Frequentie < 1)
        return {};
    const qsizetype frame = qsizetype(breedte) * vorm.Kanalen;
    const qsizetype n = pcm.size() / frame;
    // Already in the wanted shape: the whole frames go back without a detour through double.
    if (vorm.Frequentie == SpraakFrequentie && vorm.Kanalen == 1 && vorm.Soort == TAudioVorm::Int16)
        return pcm.left(n * frame);

    std::vector<double> mono(static_cast<size_t>(n));
    for (qsizetype i = 0; i < n; ++i) {
        const char* p = pcm.constData() + i * frame;
        double som = 0;
        for (int k = 0; k < vorm.Kanalen; ++k)
            som += Monster(p + qsizetype(k) * breedte, vorm.Soort);
        mono[size_t(i)] = som / vorm.Kanalen;
    }

    const qint64 r = vorm.Frequentie;
    // Rounded down, so no output sample lies past the input: 100 frames at 44100 Hz give 36
    // samples.
    const qint64 m = qint64(n) * SpraakFrequentie / r;
    QByteArray uit;
    uit.reserve(qsizetype(m) * 2);
    for (qint64 j = 0; j < m; ++j) {
        if (r == SpraakFrequentie) {
            SchrijfInt16(uit, mono[size_t(j)]);
        } else if (r > SpraakFrequentie) {
            // Output j averages input a up to, not including, b. At 44100 Hz, j = 0 takes samples
            // 0 and 1, and j = 1 takes 2, 3 and 4. The end of one block is the start of the next,
            // so no sample is counted twice or skipped between them.
            const qint64 a = j * r / SpraakFrequentie;
            const qint64 b = std::min<qint64>((j + 1) * r / SpraakFrequentie, n);
            double som = 0;
            for (qint64 k = a; k < b; ++k)
                som += mono[size_t(k)];
            SchrijfInt16(uit, b > a ? som / double(b - a) : 0.0);
        } else {
            // At 8000 Hz, j = 1 falls on place 0.5, halfway between samples 0 and 1.
            const double plek = double(j) * double(r) / SpraakFrequentie;
            const qint64 i0 = qint64(plek);
            // Past the last sample there is no neighbour, so that sample is used for both ends.
            const qint64 i1 = std::min<qint64>(i0 + 1, n - 1);
            const double deel = plek - double(i0);
            SchrijfInt16(uit, mono[size_t(i0)] * (1 - deel) + mono[size_t(i1)] * deel);
        }
    }
    return uit;
}

namespace {
TAudioMaker& Maker()
{
    static TAudioMaker maker;
    return maker;
}

// Without the program's maker there is no input at all.
class TGeenAudioOpname : public IAudioOpname {
public:
    bool HeeftInvoer() override { return false; }
    bool Open(QString& reden) override
    {
        reden = QStringLiteral("er is geen geluidsinvoer");
        return false;
    }
    bool Neem(QString& reden) override { return Open(reden); }
    QByteArray Stop() override { return {}; }
    void Sluit() override {}
};
} // namespace

void ZetSysteemAudioMaker(TAudioMaker maker) { Maker() = std::move(maker); }

void ZetSysteemAudioModule(const QString& module)
{
    ZetSysteemAudioMaker([module]() -> std::unique_ptr<IAudioOpname> {
        // Loaded once and never unloaded: its recorders may outlive any handle.
        QLibrary bibliotheek(module);
        using TMaak = IAudioOpname* (*)();
        // resolve loads the module if needed and gives null when either the load or the lookup
        // fails, so one test covers both.
        const auto maak = reinterpret_cast<TMaak>(bibliotheek.resolve("KvlMaakSysteemAudioOpname"));
        if (!maak) {
            qWarning("Geluidsmodule niet geladen: %s", qUtf8Printable(bibliotheek.errorString()));
            return {};
        }
        // The module hands over ownership: the recorder is deleted through its virtual destructor.
        return std::unique_ptr<IAudioOpname>(maak());
    });
}

std::unique_ptr<IAudioOpname> MaakStandaardAudioOpname()
{
    // An unset maker and a maker that returns null end the same way, so the caller always gets an
    // object.
    if (Maker())
        if (auto opname = Maker()())
            return opname;
    return std::make_unique<TGeenAudioOpname>();
}

bool TNepAudioOpname::HeeftInvoer()
{
    return Invoer;
}

bool TNepAudioOpname::Open(QString& reden)
{
    if (!OpenFout.isEmpty()) {
        reden = OpenFout;
        return false;
    }
    ++Geopend;
    return true;
}

bool TNepAudioOpname::Neem(QString& reden)
{
    if (!NeemFout.isEmpty()) {
        reden = NeemFout;
        // A failed start counts as a close, since Neem promises to close the input again; a Sluit
        // after it makes the count 2.
        ++Gesloten;
        return false;
    }
    FNeemt = true;
    return true;
}

QByteArray TNepAudioOpname::Stop()
{
    ++Gesloten;
    if (!FNeemt)
        return {};
    FNeemt = false;
    // Half a second gives 8000 samples, so 16000 bytes. A negative Seconden reserves nothing and
    // skips the loop.
    const qint64 aantal = std::llround(SpraakFrequentie * Seconden);
    QByteArray uit;
    uit.reserve(qsizetype(std::max<qint64>(aantal, 0)) * 2);
    for (qint64 i = 0; i < aantal; ++i)
        SchrijfInt16(uit, 8000.0 * std::sin(2 * std::numbers::pi * 440.0 * double(i) / SpraakFrequentie));
    return uit;
}

void TNepAudioOpname::Sluit()
{
    ++Gesloten;
    FNeemt = false;
}
