/*
 * Accepts files dropped on a window and hands their paths to a callback, replacing each dropped
 * Outlook mail by the attachments found in it. An event filter judges the drag and passes the drop
 * to Laat, which reads .msg files through the compound-file reader and writes their attachments to
 * a temporary folder. The callback runs later from the event loop, and the folder is removed once
 * it returns. Trouble with one mail or attachment becomes a line in the message given to the
 * callback, so the other files still get through.
 */
#include "uBestandDrop.h"

#include "uGebruikersTekst.h"
#include "uFout.h"
#include "uKvlRapport.h"
#include "uLokaalBestand.h"

#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QStringDecoder>
#include <QTimer>
#include <QUrl>
#include <QUuid>
#include <QWidget>
#include <algorithm>
#include <limits>
#include <map>
#include <stdexcept>

namespace {

// ---------- a small reader of compound files (Outlook .msg) ----------

quint32 U32(const QByteArray& b, qint64 o)
{
    // The offset is 64-bit, so an offset computed from a large 32-bit sector number doesn't wrap
    // before this check. The bytes are joined low byte first, whatever the alignment or byte order
    // of the machine: 00 10 00 00 gives 4096.
    if (o < 0 || o + 4 > b.size())
        throw std::runtime_error("Het mailbestand is beschadigd.");
    const auto* p = reinterpret_cast<const uchar*>(b.constData() + o);
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}

quint16 U16(const QByteArray& b, qint64 o)
{
    if (o < 0 || o + 2 > b.size())
        throw std::runtime_error("Het mailbestand is beschadigd.");
    const auto* p = reinterpret_cast<const uchar*>(b.constData() + o);
    return quint16(p[0] | p[1] << 8);
}

// Ends a chain in Keten. Where the constructor reads sector numbers, values from 0xFFFFFFFA up are
// taken as "no sector".
constexpr quint32 EindeKeten = 0xFFFFFFFE;

// Reads the whole structure in the constructor and throws when it doesn't hold together, so an
// existing object has a root at index 0 and a filled child list. The order there is fixed: the FAT
// is needed to read the directory, the directory's root to find the mini stream, and all elements
// to divide the children.
class TSamengesteld {
public:
    struct Element {
        QString naam;
        int soort = 0; // 1 storage, 2 stream, 5 root
        // 0xFFFFFFFF means no link; it lies beyond any element index, so VerdeelKinderen drops it
        // in its range check.
        quint32 links = 0xFFFFFFFF, rechts = 0xFFFFFFFF, kind = 0xFFFFFFFF;
        quint32 start = 0;
        quint64 grootte = 0;
    };

    explicit TSamengesteld(QByteArray data) : FData(std::move(data))
    {
        // 512 bytes cover every header field read below: the last entry of the FAT list starts at
        // 0x4C + 4 * 108 = 508.
        if (FData.size() < 512 || !FData.startsWith(QByteArray::fromHex("D0CF11E0A1B11AE1")))
            throw std::runtime_error("Het bestand is geen Outlook-mail.");
        const int schuif = U16(FData, 0x1E);
        const int mini = U16(FData, 0x20);
        // Sizes are stored as powers of two: 9 gives sectors of 512 bytes, 6 gives mini sectors of
        // 64. The limits keep the shifts below within an int.
        if (schuif < 9 || schuif > 16 || mini > schuif)
            throw std::runtime_error("Het mailbestand is beschadigd.");
        FSector = 1 << schuif;
        FMini = 1 << mini;
        FAfkap = U32(FData, 0x38);
        // FAT sectors from the header's list and the DIFAT chain
        QList<quint32> fatSectoren;
        for (int i = 0; i < 109; ++i) {
            const quint32 s = U32(FData, 0x4C + 4 * i);
            if (s < 0xFFFFFFFA)
                fatSectoren << s;
        }
        // A file has no more FAT sectors than sectors: a DIFAT chain that
        // runs in a circle would otherwise list the same ones without end.
        const qint64 sectoren = FData.size() / FSector;
        quint32 difat = U32(FData, 0x44);
        std::vector<bool> gezien(size_t(sectoren), false);
        while (difat < 0xFFFFFFFA) {
            const qint64 o = Plek(difat); // so difat < sectoren
            if (gezien[difat])
                throw std::runtime_error("Het mailbestand is beschadigd.");
            gezien[difat] = true;
            // The last four bytes of a DIFAT sector hold the number of the next one, so a sector
            // of 512 bytes lists 127 FAT sectors and has its link at offset 508.
            for (int i = 0; i < FSector / 4 - 1; ++i) {
                const quint32 s = U32(FData, o + 4 * i);
                if (s < 0xFFFFFFFA)
                    fatSectoren << s;
            }
            if (fatSectoren.size() > sectoren)
                throw std::runtime_error("Het mailbestand is beschadigd.");
            difat = U32(FData, o + FSector - 4);
        }
        // The order of the list matters: FFat[s] must be the successor of sector s. With 512-byte
        // sectors each FAT sector adds 128 entries, so the second one starts at sector 128.
        for (quint32 s : fatSectoren) {
            const qint64 o = Plek(s);
            for (int i = 0; i < FSector / 4; ++i)
                FFat.push_back(U32(FData, o + 4 * i));
        }
        // No length is passed for the directory, so its chain is followed to the end mark.
        const QByteArray map = Keten(U32(FData, 0x30), -1, false);
        // Every 128-byte entry is kept, unused ones too, because links refer to elements by their
        // position in the directory.
        for (qint64 o = 0; o + 128 <= map.size(); o += 128) {
            Element e;
            // The length counts bytes including the closing zero character: 10 bytes make a name
            // of 4 characters. The cap of 64 keeps the name inside its field, at 31 characters at
            // most.
            const int lengte = std::min<int>(U16(map, o + 0x40), 64);
            if (lengte >= 2)
                e.naam = QString::fromUtf16(reinterpret_cast<const char16_t*>(map.constData() + o), lengte / 2 - 1);
            e.soort = uchar(map[o + 0x42]);
            e.links = U32(map, o + 0x44);
            e.rechts = U32(map, o + 0x48);
            e.kind = U32(map, o + 0x4C);
            e.start = U32(map, o + 0x74);
            e.grootte = U32(map, o + 0x78);
            // With other sector sizes the upper four bytes are ignored, so stray content there
            // can't blow up the size.
            if (FSector == 4096)
                e.grootte |= quint64(U32(map, o + 0x7C)) << 32;
            FElementen.push_back(e);
        }
        // The walk over the children starts at index 0, and that element also gives the place and
        // size of the mini stream.
        if (FElementen.empty() || FElementen[0].soort != 5)
            throw std::runtime_error("Het mailbestand is beschadigd.");
        // A file may have no mini FAT. The table then stays empty, and Keten rejects any non-empty
        // stream that would need it.
        const quint32 miniFat = U32(FData, 0x3C);
        const QByteArray mf = miniFat < 0xFFFFFFFA ? Keten(miniFat, -1, false) : QByteArray();
        for (qint64 o = 0; o + 4 <= mf.size(); o += 4)
            FMiniFat.push_back(U32(mf, o));
        // The mini stream itself lies in ordinary sectors, hence the ordinary FAT here; Stroom
        // cuts small streams out of it afterwards.
        FMiniStroom = Keten(FElementen[0].start, qint64(FElementen[0].grootte), false);
        VerdeelKinderen();
    }

    // Children of a storage element, by index.
    const std::vector<int>& Kinderen(int ouder) const { return FKinderen[size_t(ouder)]; }

    const Element& Van(int i) const { return FElementen[size_t(i)]; }

    // Looks at direct children only, ignoring case; -1 when there is none.
    int Zoek(int ouder, const QString& naam) const
    {
        for (int k : Kinderen(ouder))
            if (FElementen[size_t(k)].naam.compare(naam, Qt::CaseInsensitive) == 0)
                return k;
        return -1;
    }

    // The cutoff from the header decides where the bytes lie: with 4096, a stream of 4095 bytes
    // comes from the mini stream and one of 4096 from ordinary sectors.
    QByteArray Stroom(int i) const
    {
        const Element& e = FElementen[size_t(i)];
        if (e.soort != 2)
            throw std::runtime_error("Het mailbestand is beschadigd.");
        return Keten(e.start, qint64(e.grootte), e.grootte < FAfkap);
    }

private:
    // Each element belongs to one storage: walked once from the root, so
    // that links in a circle or into another storage cost no more than that.
    void VerdeelKinderen()
    {
        FKinderen.assign(FElementen.size(), {});
        std::vector<bool> gezien(FElementen.size(), false);
        // The root counts as visited from the start, so a link back to it can't make it its own
        // child.
        gezien[0] = true;
        // Two explicit stacks replace recursion: this one holds storages still to open, the inner
        // one the sibling tree of a single storage. A tree degenerated into a long list therefore
        // can't exhaust the call stack. The children end up in walk order, not in the order of the
        // mail.
        std::vector<int> opslagen{0};
        while (!opslagen.empty()) {
            const int ouder = opslagen.back();
            opslagen.pop_back();
            std::vector<quint32> stapel{FElementen[size_t(ouder)].kind};
            while (!stapel.empty()) {
                const quint32 i = stapel.back();
                stapel.pop_back();
                if (i >= FElementen.size() || gezien[i])
                    continue;
                gezien[i] = true;
                FKinderen[size_t(ouder)].push_back(int(i));
                // Only storages are opened further; a child link on a stream is not followed.
                if (FElementen[i].soort == 1)
                    opslagen.push_back(int(i));
                stapel.push_back(FElementen[i].links);
                stapel.push_back(FElementen[i].rechts);
            }
        }
    }

    qint64 Plek(quint32 sector) const
    {
        // The header takes the place of one sector, so sector 0 starts at 512 when sectors are 512
        // bytes, and sector 2 at 1536. The sector must lie in the file in full.
        const qint64 o = (qint64(sector) + 1) * FSector;
        if (o + FSector > FData.size())
            throw std::runtime_error("Het mailbestand is beschadigd.");
        return o;
    }

    // Follows a chain and joins its blocks. A negative grootte reads up to the end mark; otherwise
    // reading stops once there is enough and the surplus is cut off: 1000 bytes in sectors of 512
    // takes two blocks, 1024 bytes, trimmed to 1000. Size 0 gives an empty result without looking
    // at the start sector.
    QByteArray Keten(quint32 start, qint64 grootte, bool mini) const
    {
        QByteArray uit;
        const auto& fat = mini ? FMiniFat : FFat;
        const int blok = mini ? FMini : FSector;
        quint32 s = start;
        // A sector comes once in a chain; a chain in a circle is damage.
        std::vector<bool> gezien(fat.size(), false);
        while (s != EindeKeten && (grootte < 0 || uit.size() < grootte)) {
            if (s >= fat.size() || gezien[s])
                throw std::runtime_error("Het mailbestand is beschadigd.");
            gezien[s] = true;
            if (mini) {
                // Mini sectors count from the start of the mini stream, without the header's shift
                // that Plek applies.
                const qint64 o = qint64(s) * FMini;
                if (o + FMini > FMiniStroom.size())
                    throw std::runtime_error("Het mailbestand is beschadigd.");
                uit += FMiniStroom.mid(o, blok);
            } else {
                uit += FData.mid(Plek(s), blok);
            }
            s = fat[s];
        }
        if (grootte >= 0) {
            // The chain ended before the promised size; a shortened attachment must not pass for a
            // whole one.
            if (uit.size() < grootte)
                throw std::runtime_error("Het mailbestand is beschadigd.");
            uit.truncate(grootte);
        }
        return uit;
    }

    QByteArray FData;
    int FSector = 512;
    int FMini = 64;
    quint32 FAfkap = 4096;
    std::vector<quint32> FFat, FMiniFat;
    std::vector<Element> FElementen;
    std::vector<std::vector<int>> FKinderen;
    QByteArray FMiniStroom;
};

// Reads a text property of a storage, trying the UTF-16 form (001F) before the single-byte form
// (001E). Empty when neither exists; a damaged stream throws.
QString LeesEigenschap(const TSamengesteld& cf, int opslag, const char* nummer)
{
    const QString basis = QStringLiteral("__substg1.0_") + QString::fromLatin1(nummer);
    QString t;
    int i = cf.Zoek(opslag, basis + QStringLiteral("001F"));
    if (i >= 0) {
        const QByteArray b = cf.Stroom(i);
        // Halving the byte count drops an odd last byte instead of reading past the end.
        t = QString::fromUtf16(reinterpret_cast<const char16_t*>(b.constData()), b.size() / 2);
    } else if ((i = cf.Zoek(opslag, basis + QStringLiteral("001E"))) >= 0) {
        // the mail's own code page is not read; Windows-1252 is what Dutch mail uses
        QStringDecoder dec("windows-1252");
        // Latin-1 steps in when this Qt build has no Windows-1252 decoder.
        t = dec.isValid() ? dec.decode(cf.Stroom(i)) : QString::fromLatin1(cf.Stroom(i));
    }
    // Stored text may carry closing zeros, which trimmed() would leave in place.
    t.remove(QChar(0));
    return t.trimmed();
}

// Judges by the extension only, not by the content.
bool IsPlaatje(const QString& naam)
{
    const QString e = QFileInfo(naam).suffix().toLower();
    return e == QStringLiteral("png") || e == QStringLiteral("jpg") || e == QStringLiteral("jpeg")
           || e == QStringLiteral("gif") || e == QStringLiteral("bmp") || e == QStringLiteral("webp");
}

// Writes a new file; a write that fails part way leaves no file behind.
void Schrijf(const QString& pad, const QByteArray& bytes)
{
    const QString fout = SchrijfNieuwLokaalBestand(pad, bytes);
    if (!fout.isEmpty())
        throw EKvlFout(fout);
}

} // namespace

// The name comes from the mail, so only the part after the last slash, backslash or colon is kept:
// "..\..\a.pdf" becomes "a.pdf" and can't lead out of the target folder. Forbidden characters turn
// into underscores, and a name with nothing usable left becomes "bijlage".
QString VeiligeBestandsnaam(const QString& naam)
{
    QString n = naam;
    n.replace(QLatin1Char('/'), QLatin1Char('\\'));
    const int scheiding = std::max(n.lastIndexOf(QLatin1Char('\\')), n.lastIndexOf(QLatin1Char(':')));
    n = n.mid(scheiding + 1).trimmed();
    for (QChar& c : n)
        if (KvlNietInBestandsnaam(c))
            c = QLatin1Char('_');
    if (n.isEmpty() || n == QStringLiteral(".") || n == QStringLiteral(".."))
        n = QStringLiteral("bijlage");
    return n;
}

// Puts a number before the last extension until the name is free: a second "factuur.pdf" becomes
// "factuur (2).pdf", and "a.tar.gz" becomes "a.tar (2).gz".
QString UniekPad(const QString& map, const QString& naam)
{
    QString pad = map + QLatin1Char('/') + naam;
    const QFileInfo fi(naam);
    const QString ext = fi.suffix().isEmpty() ? QString() : QLatin1Char('.') + fi.suffix();
    const QString stam = ext.isEmpty() ? naam : naam.left(naam.size() - ext.size());
    for (int n = 2; QFileInfo::exists(pad); ++n)
        pad = map + QLatin1Char('/') + stam + QStringLiteral(" (") + QString::number(n) + QLatin1Char(')') + ext;
    return pad;
}

// A new identifier per folder keeps drops apart, so removing the folder of one can't touch files
// of another. The caller must remove it.
QString NieuweSleepMap()
{
    const QString map = KvlPriveTempMap() + QStringLiteral("/Tolmaren-sleep-")
                        + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    if (!QDir().mkpath(map))
        throw std::runtime_error("De map voor gesleepte bestanden kon niet worden gemaakt.");
    return map;
}

namespace {

// The attachment storages of a mail in the mail's own order: by the number
// in their names ("__attach_version1.0_#0000000A"), which the directory's
// tree does not keep.
std::vector<int> BijlageOpslagen(const TSamengesteld& cf)
{
    const QString voorvoegsel = QStringLiteral("__attach_version1.0_#");
    std::vector<std::pair<quint64, int>> opslagen;
    for (int k : cf.Kinderen(0)) {
        const auto& e = cf.Van(k);
        if (e.soort != 1 || !e.naam.startsWith(voorvoegsel, Qt::CaseInsensitive))
            continue;
        bool ok = false;
        // The number is hexadecimal: "0000000A" is 10 and sorts after "00000009".
        const quint64 nummer = e.naam.mid(voorvoegsel.size()).toULongLong(&ok, 16);
        // A name without a number comes after the numbered ones.
        opslagen.push_back({ok ? nummer : std::numeric_limits<quint64>::max(), k});
    }
    // Pairs compare by number first and then by element index, so storages without a number follow
    // in directory order.
    std::stable_sort(opslagen.begin(), opslagen.end());
    std::vector<int> uit;
    for (const auto& o : opslagen)
        uit.push_back(o.second);
    return uit;
}

} // namespace

// Damage to the container as a whole throws from the constructor and reaches the caller; damage
// within one attachment ends up in that entry's fout, with empty data. inTekst counts the pictures
// left out of the result.
std::vector<TMailBijlage> MailBijlagen(const QByteArray& msg, int& inTekst)
{
    const TSamengesteld cf(msg);
    std::vector<TMailBijlage> bijlagen;
    inTekst = 0;
    for (int k : BijlageOpslagen(cf)) {
        // A damaged stream costs this attachment only.
        QString naam;
        try {
            naam = LeesEigenschap(cf, k, "3707");
            if (naam.isEmpty())
                naam = LeesEigenschap(cf, k, "3704");
        } catch (const std::runtime_error& e) {
            // Without a readable name the entry is numbered by its place in the result: after two
            // entries it is "bijlage3". Skipped pictures don't count.
            bijlagen.push_back({QStringLiteral("bijlage") + QString::number(bijlagen.size() + 1), {},
                                GebruikersTekst(e)});
            continue;
        }
        if (naam.isEmpty())
            naam = QStringLiteral("bijlage") + QString::number(bijlagen.size() + 1);
        // Cleaned before the picture test, so that test sees the extension the file will really
        // get.
        naam = VeiligeBestandsnaam(naam);
        try {
            // Both conditions must hold: a picture without this property stays an attachment, and
            // so does a PDF that has it.
            if (IsPlaatje(naam) && !LeesEigenschap(cf, k, "3712").isEmpty()) {
                ++inTekst;
                continue;
            }
            const int data = cf.Zoek(k, QStringLiteral("__substg1.0_37010102"));
            if (data < 0)
                continue;
            bijlagen.push_back({naam, cf.Stroom(data), {}});
        } catch (const std::runtime_error& e) {
            bijlagen.push_back({naam, {}, GebruikersTekst(e)});
        }
    }
    return bijlagen;
}

// Writes the attachments into map and returns the paths that succeeded. Failures are appended to
// melding, which is never cleared here, so several mails from one drop can share it.
QStringList BijlagenUitMail(const QByteArray& msg, const QString& map, QString& melding)
{
    int inTekst = 0;
    const auto bijlagen = MailBijlagen(msg, inTekst);
    QStringList paden;
    for (const auto& b : bijlagen) {
        QString fout = b.fout;
        if (fout.isEmpty()) {
            // Chosen just before writing, when the earlier attachments are already on disk; two of
            // the same name in one mail, or in two mails of one drop, therefore get different
            // paths.
            const QString pad = UniekPad(map, b.naam);
            try {
                Schrijf(pad, b.data);
                paden << pad;
            } catch (const std::exception& e) {
                fout = GebruikersTekst(e);
            }
        }
        if (!fout.isEmpty())
            melding += QStringLiteral("\r\n- ") + b.naam + QStringLiteral(": ") + fout;
    }
    // inTekst tells a mail without attachments from one with only pictures in its text, and each
    // gets its own message.
    if (bijlagen.empty() && inTekst == 0)
        melding += QStringLiteral("\r\n- In de mail zit geen bijlage.");
    else if (bijlagen.empty())
        melding += QStringLiteral("\r\n- De mail heeft alleen plaatjes in de tekst (zoals een logo); sleep de bijlage "
                                  "zelf als dat de factuur is.");
    return paden;
}

// One local file among the URLs is enough; Laat skips the rest.
bool BestandDropBruikbaar(const QMimeData* data)
{
    if (!data || !data->hasUrls())
        return false;
    for (const QUrl& u : data->urls())
        if (u.isLocalFile())
            return true;
    return false;
}

// The window is the QObject parent, so it deletes this filter along with itself, and
// BestandDropAfmelden can find it among the window's children. Without setAcceptDrops Qt would not
// deliver drag events to the window.
TBestandDrop::TBestandDrop(QWidget* venster, TBestandenGesleept opDrop, TBestandDropMag mag, std::function<void()> weg)
    : QObject(venster), FVenster(venster), FOpDrop(std::move(opDrop)), FMag(std::move(mag)), FWeg(std::move(weg))
{
    venster->setAcceptDrops(true);
    venster->installEventFilter(this);
}

// Without a test the whole window accepts; the point is in screen coordinates.
bool TBestandDrop::MagHier(const QPoint& scherm) const
{
    return !FMag || FMag(scherm);
}

// Handles the drag events of the window itself and returns true for them, so the window's own
// handlers don't see them. Other events pass on untouched.
bool TBestandDrop::eventFilter(QObject* o, QEvent* e)
{
    if (o != FVenster)
        return false;
    switch (e->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* d = static_cast<QDragMoveEvent*>(e);
        // The content stays the same during a drag, so the URLs are examined once on entry; the
        // place is tested again at every move.
        if (e->type() == QEvent::DragEnter)
            FBruikbaar = BestandDropBruikbaar(d->mimeData());
        const QPoint scherm = FVenster->mapToGlobal(d->position().toPoint());
        // Only copying is accepted, and only if the source offers it. Reporting a move could make
        // the source remove its own files.
        if (FBruikbaar && MagHier(scherm) && (d->possibleActions() & Qt::CopyAction)) {
            d->setDropAction(Qt::CopyAction);
            d->accept();
        } else {
            d->ignore();
        }
        return true;
    }
    case QEvent::DragLeave:
        FBruikbaar = false;
        if (FWeg)
            FWeg();
        return true;
    case QEvent::Drop: {
        auto* d = static_cast<QDropEvent*>(e);
        // The MIME data belongs to the drag and need not outlive this event, so Laat takes all it
        // needs from it before returning.
        Laat(d->mimeData(), FVenster->mapToGlobal(d->position().toPoint()));
        d->setDropAction(Qt::CopyAction);
        d->accept();
        return true;
    }
    default:
        return false;
    }
}

void TBestandDrop::Laat(const QMimeData* data, const QPoint& scherm)
{
    // A drop doesn't pass through the DragLeave case, so the end of the drag is reported here as
    // well.
    if (FWeg)
        FWeg();
    const bool bruikbaar = BestandDropBruikbaar(data);
    FBruikbaar = false;
    if (!bruikbaar || !MagHier(scherm))
        return;
    QStringList paden;
    QString map, melding;
    for (const QUrl& u : data->urls()) {
        if (!u.isLocalFile())
            continue;
        const QString pad = u.toLocalFile();
        const QFileInfo fi(pad);
        // Other files, and a folder that happens to be called "x.msg", go to the callback under
        // their own path.
        if (!(fi.isFile() && fi.suffix().compare(QStringLiteral("msg"), Qt::CaseInsensitive) == 0)) {
            paden << pad;
            continue;
        }
        try {
            // A read that fails answers no bytes: that is no damaged mail.
            QByteArray inhoud;
            QString reden;
            if (!LeesLokaalBestand(pad, inhoud, reden))
                throw EKvlFout(reden);
            // Made for the first readable mail and shared by the later ones in this drop. While
            // map is empty there is nothing to clean up.
            if (map.isEmpty())
                map = NieuweSleepMap();
            // When the mail can't be opened as a whole this throws, and only this mail gets a
            // message; the loop goes on with the next file.
            paden << BijlagenUitMail(inhoud, map, melding);
        } catch (const std::exception& ex) {
            melding += QStringLiteral("\r\n- ") + fi.fileName() + QStringLiteral(": ") + GebruikersTekst(ex);
        }
    }
    // Copied, because this object may be gone when the timer fires. The timer hangs on qApp for
    // the same reason: with this object as context the call would be dropped, and the folder would
    // stay behind. Waiting for the event loop lets the drop event finish first.
    auto opDrop = FOpDrop;
    // Not for a window that went meanwhile; its folder goes either way.
    QTimer::singleShot(0, qApp, [opDrop, paden, scherm, melding, map, zelf = QPointer<TBestandDrop>(this)] {
        try {
            // Also called with no paths at all, so that melding still reaches the user. Attachment
            // files exist only during this call: the callback must read or copy them before it
            // returns.
            if (opDrop && zelf)
                opDrop(paden, scherm, melding);
        } catch (...) {
            // The folder goes on failure too; the exception then continues on its way.
            if (!map.isEmpty())
                QDir(map).removeRecursively();
            throw;
        }
        if (!map.isEmpty())
            QDir(map).removeRecursively();
    });
}

// A window keeps one registration: the earlier one is removed first, otherwise two filters would
// listen to the same drops. The result belongs to the window, and is nullptr when there is no
// window.
TBestandDrop* BestandDropRegistreer(QWidget* venster, TBestandenGesleept opDrop, TBestandDropMag mag,
                                    std::function<void()> weg)
{
    if (!venster)
        return nullptr;
    BestandDropAfmelden(venster);
    return new TBestandDrop(venster, std::move(opDrop), std::move(mag), std::move(weg));
}

void BestandDropAfmelden(QWidget* venster)
{
    if (!venster)
        return;
    // Searches direct children only, so registrations on widgets inside the window stay.
    // findChildren returns a separate list, which makes deleting during the loop possible, and a
    // deleted QObject drops out as event filter by itself.
    for (auto* d : venster->findChildren<TBestandDrop*>(Qt::FindDirectChildrenOnly))
        delete d;
}
