/*
 * Records dictation through one shared audio device and returns it as WAV bytes. Start opens the
 * device and notes the time; Stop takes the raw samples, puts a WAV header before them and passes
 * them through a temporary file that is read back and deleted. Everything works on the single
 * TStaat, whose Bezig flag decides whether Stop and Annuleer have anything to end. Failures of the
 * device or the file come back as Dutch messages for the user.
 */
#include "uSpraakOpname.h"

#include "uAudioOpname.h"
#include "uGebruikersTekst.h"
#include "uKlok.h"
#include "uKvlRapport.h"
#include "uLokaalBestand.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <exception>

namespace {

struct TStaat {
    std::unique_ptr<IAudioOpname> Apparaat;
    bool Bezig = false;
    QDateTime Start;
    QString Map;
};

// The function-local static is built on first use, so it does not depend on the initialisation
// order of other globals.
TStaat& Staat()
{
    static TStaat staat;
    return staat;
}

IAudioOpname& Apparaat()
{
    auto& s = Staat();
    // Made on first need. This is also how ZetApparaat(nullptr) restores the system's device: the
    // pointer stays empty until the next call here.
    if (!s.Apparaat)
        s.Apparaat = MaakStandaardAudioOpname();
    return *s.Apparaat;
}

// A folder of this process inside the user's private temporary folder, so
// that two running programs never share the file.
QString OpnamePad(const QString& extensie)
{
    static QString eigen;
    QString map = Staat().Map;
    if (map.isEmpty()) {
        // The folder is kept between recordings and made anew when it has disappeared in the
        // meantime, for instance after a clean-up of temporary files.
        if (eigen.isEmpty() || !QFileInfo(eigen).isDir())
            eigen = KvlNieuweTempMap();
        map = eigen;
    }
    return map + QStringLiteral("/tolmaren-opname") + extensie;
}

void Voeg32(QByteArray& b, quint32 v)
{
    char d[4];
    // WAV numbers are little-endian whatever the processor: 36 is stored as 24 00 00 00 in
    // hexadecimal.
    qToLittleEndian<quint32>(v, d);
    b.append(d, 4);
}

void Voeg16(QByteArray& b, quint16 v)
{
    char d[2];
    qToLittleEndian<quint16>(v, d);
    b.append(d, 2);
}

// Writes the WAV, reads it back and deletes it. Empty bytes with a reason
// when a step failed; the file never stays behind knowingly.
QByteArray LangsBestand(const QByteArray& wav, QString& reden)
{
    QString pad;
    try {
        pad = OpnamePad(QStringLiteral(".wav"));
    } catch (const std::exception& e) {
        reden = GebruikersTekst(e);
        return {};
    }
    // A file left by an earlier recording goes first; if it cannot be removed, nothing is written.
    // On success this also empties reden, which Stop reads as no error.
    reden = VerwijderLokaalBestand(pad);
    if (!reden.isEmpty())
        return {};
    const QString schrijffout = KvlSchrijfBestand(pad, wav);
    if (!schrijffout.isEmpty()) {
        reden = schrijffout;
        QFile::remove(pad);
        return {};
    }
    QByteArray terug;
    if (!LeesLokaalBestand(pad, terug, reden))
        terug.clear();
    // The file is removed after a failed read too. If removal fails, the bytes are dropped
    // although they may have been read well, and this reason replaces the earlier one.
    if (const QString weg = VerwijderLokaalBestand(pad); !weg.isEmpty()) {
        reden = weg;
        terug.clear();
    }
    return terug;
}

} // namespace

QByteArray SpraakWav(const QByteArray& pcm)
{
    const quint32 lengte = quint32(pcm.size());
    QByteArray b;
    b.reserve(44 + pcm.size());
    b.append("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 36 bytes of remaining header plus the
    // samples. One second is 16000 samples of 2 bytes, so 32000 is the data size, 32036 goes here
    // and the whole file is 32044 bytes.
    Voeg32(b, 36 + lengte);
    b.append("WAVE", 4);
    b.append("fmt ", 4);
    Voeg32(b, 16);
    Voeg16(b, 1);       // PCM
    Voeg16(b, 1);       // mono
    Voeg32(b, 16000);   // samples per second
    Voeg32(b, 32000);   // bytes per second
    Voeg16(b, 2);       // block alignment
    Voeg16(b, 16);      // bits per sample
    b.append("data", 4);
    Voeg32(b, lengte);
    b.append(pcm);
    return b;
}

bool TSpraakOpname::Beschikbaar()
{
    // The leading :: is needed: inside the class the plain name finds the static member, which
    // returns a pointer.
    return ::Apparaat().HeeftInvoer();
}

bool TSpraakOpname::Start(QString& melding)
{
    melding.clear();
    auto& s = Staat();
    if (s.Bezig)
        return true;
    IAudioOpname& a = ::Apparaat();
    if (!a.HeeftInvoer()) {
        melding = QStringLiteral("Er is geen microfoon gevonden op deze computer.");
        return false;
    }
    QString reden;
    if (!a.Open(reden)) {
        melding = QStringLiteral("De microfoon kan niet worden geopend: ") + reden;
        return false;
    }
    if (!a.Neem(reden)) {
        melding = QStringLiteral("De opname kon niet starten: ") + reden;
        return false;
    }
    // Set only after both device steps succeeded, so a failed attempt leaves the previous start
    // time and Bezig as they were.
    s.Start = Klok::Nu();
    s.Bezig = true;
    return true;
}

QByteArray TSpraakOpname::Stop(QString& mimeType, int& duurSec, QString& melding)
{
    mimeType = QStringLiteral("audio/wav");
    duurSec = Seconden();
    melding.clear();
    auto& s = Staat();
    if (!s.Bezig) {
        melding = QStringLiteral("Er loopt geen opname.");
        return {};
    }
    // Cleared before the device is touched, so an exception while stopping does not leave the
    // recorder marked as running and a new Start can follow.
    s.Bezig = false;
    QByteArray pcm;
    QString reden;
    QByteArray wav;
    try {
        pcm = ::Apparaat().Stop();
        if (!pcm.isEmpty())
            wav = LangsBestand(SpraakWav(pcm), reden);
    } catch (const std::exception& e) {
        reden = GebruikersTekst(e);
        wav.clear();
    } catch (...) {
        reden = QStringLiteral("onbekende fout");
        wav.clear();
    }
    // A failure reason goes before the empty result, as a failed file step also returns no bytes.
    // Empty without a reason means the device delivered no samples.
    if (!reden.isEmpty())
        melding = QStringLiteral("De opname kon niet worden bewaard: ") + reden;
    else if (wav.isEmpty())
        melding = QStringLiteral("Er is niets opgenomen.");
    return wav;
}

void TSpraakOpname::Annuleer()
{
    auto& s = Staat();
    if (!s.Bezig)
        return;
    s.Bezig = false;
    ::Apparaat().Sluit();
}

bool TSpraakOpname::Bezig()
{
    return Staat().Bezig;
}

int TSpraakOpname::Seconden()
{
    const QDateTime& start = Staat().Start;
    if (!start.isValid())
        return 0;
    const qint64 ms = start.msecsTo(Klok::Nu());
    // Cut down to whole seconds, 2999 ms giving 2. A clock set back during the recording gives a
    // negative difference, which counts as 0.
    return ms > 0 ? int(ms / 1000) : 0;
}

void TSpraakOpname::ZetApparaat(std::unique_ptr<IAudioOpname> apparaat)
{
    // Must come before the exchange, because it closes the running recording on the current
    // device, which the assignment then destroys.
    Annuleer();
    Staat().Apparaat = std::move(apparaat);
    Staat().Start = QDateTime();
}

IAudioOpname* TSpraakOpname::Apparaat()
{
    return &::Apparaat();
}

void TSpraakOpname::ZetOpnameMap(const QString& map)
{
    Staat().Map = map;
}
