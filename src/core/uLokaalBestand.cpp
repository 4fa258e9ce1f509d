#include "uLokaalBestand.h"

#include "uLogboek.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString SysteemTekst(int code) { return QString::fromLocal8Bit(std::strerror(code)); }

QString Mislukt(const char* stap, const QString& pad, int code, bool schrijven)
{
    return LokaalBestandFout(QLatin1String(stap), pad, code, schrijven);
}

// Writes everything, through interruptions; 0 or the error number.
int SchrijfAlles(int fd, const QByteArray& inhoud)
{
    const char* p = inhoud.constData();
    qsizetype rest = inhoud.size();
    while (rest > 0) {
        const ssize_t n = ::write(fd, p, size_t(rest));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        p += n;
        rest -= n;
    }
    // A full disk may show only when the data reach it.
    if (::fdatasync(fd) != 0 && errno != EINVAL)
        return errno;
    return 0;
}

int Sluit(int fd) { return ::close(fd) == 0 || errno == EINTR ? 0 : errno; }

} // namespace

QString SchrijfLokaalBestand(const QString& pad, const QByteArray& inhoud)
{
    // A link is followed: its target gets the new contents.
    const QFileInfo info(pad);
    const QString doel = info.isSymLink() ? info.symLinkTarget() : info.absoluteFilePath();
    const QByteArray doelNaam = QFile::encodeName(doel);
    struct stat oud {};
    const bool bestond = ::stat(doelNaam.constData(), &oud) == 0;
    if (bestond && S_ISDIR(oud.st_mode))
        return Mislukt("openen", pad, EISDIR, true);
    const QString map = QFileInfo(doel).absolutePath();
    QByteArray tijdelijk;
    int fd = -1;
    for (int poging = 0; poging < 5 && fd < 0; ++poging) {
        tijdelijk = QFile::encodeName(map + QStringLiteral("/.kvl") +
                                      QString::number(QRandomGenerator::global()->generate64(), 16) +
                                      QStringLiteral(".tmp"));
        // The mask of the process applies to a new file, as to one saved anew.
        fd = ::open(tijdelijk.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        return Mislukt("openen", pad, errno, true);
    if (bestond)
        ::fchmod(fd, oud.st_mode & 07777);
    int code = SchrijfAlles(fd, inhoud);
    const int sluiten = Sluit(fd);
    if (!code)
        code = sluiten;
    if (!code && ::rename(tijdelijk.constData(), doelNaam.constData()) != 0)
        code = errno;
    if (code) {
        ::unlink(tijdelijk.constData());
        return Mislukt("schrijven", pad, code, true);
    }
    return {};
}

QString SchrijfNieuwLokaalBestand(const QString& pad, const QByteArray& inhoud)
{
    const QByteArray naam = QFile::encodeName(pad);
    const int fd = ::open(naam.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return Mislukt("maken", pad, errno, true);
    int code = SchrijfAlles(fd, inhoud);
    const int sluiten = Sluit(fd);
    if (!code)
        code = sluiten;
    if (code) {
        ::unlink(naam.constData());
        return Mislukt("schrijven", pad, code, true);
    }
    return {};
}

bool LeesLokaalBestand(const QString& pad, QByteArray& inhoud, QString& reden, qint64 max)
{
    inhoud.clear();
    reden.clear();
    const QByteArray naam = QFile::encodeName(pad);
    const int fd = ::open(naam.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        reden = Mislukt("openen", pad, errno, false);
        return false;
    }
    int code = 0;
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        code = errno;
    else if (S_ISDIR(st.st_mode))
        code = EISDIR;
    else if (st.st_size > 0)
        inhoud.reserve(qsizetype(max >= 0 ? std::min<qint64>(max, st.st_size) : st.st_size));
    char buffer[65536];
    while (!code) {
        const qint64 ruimte = max >= 0 ? max - inhoud.size() : qint64(sizeof buffer);
        if (ruimte <= 0)
            break;
        const ssize_t n = ::read(fd, buffer, size_t(std::min<qint64>(ruimte, qint64(sizeof buffer))));
        if (n < 0) {
            if (errno != EINTR)
                code = errno;
            continue;
        }
        if (n == 0)
            break;
        inhoud.append(buffer, n);
    }
    ::close(fd);
    if (code) {
        inhoud.clear();
        reden = Mislukt("lezen", pad, code, false);
        return false;
    }
    return true;
}

// The user reads the reason; the log keeps what the system said, and where.
QString LokaalBestandFout(const QString& wat, const QString& pad, int foutnummer, bool schrijven)
{
    LogWaarschuwing(QStringLiteral("Lokaal bestand ") + wat + QStringLiteral(" mislukt: ") + PadVoorLog(pad) +
                    QStringLiteral(": ") + SysteemTekst(foutnummer) + QStringLiteral(" (") +
                    QString::number(foutnummer) + u')');
    return LokaalBestandReden(foutnummer, schrijven);
}

QString PadVoorLog(const QString& pad)
{
    const QFileInfo info(pad);
    const QString soort = info.suffix();
    return info.path() + QStringLiteral("/*") + (soort.isEmpty() ? QString() : u'.' + soort);
}

QString VerwijderLokaalBestand(const QString& pad)
{
    if (::unlink(QFile::encodeName(pad).constData()) == 0 || errno == ENOENT)
        return {};
    return Mislukt("verwijderen", pad, errno, true);
}

QString LokaalBestandReden(int foutnummer, bool schrijven)
{
    switch (foutnummer) {
    case ENOENT:
        return schrijven ? QStringLiteral("de map bestaat niet (meer)") : QStringLiteral("het bestand bestaat niet (meer)");
    case ENOTDIR:
        return QStringLiteral("de map bestaat niet (meer)");
    case EACCES:
    case EPERM:
        return schrijven ? QStringLiteral("geen toestemming om in deze map te schrijven")
                         : QStringLiteral("geen toestemming om dit bestand te lezen");
    case EROFS:
        return QStringLiteral("op deze schijf kan niet worden geschreven");
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("de schijf is vol");
    case EISDIR:
        return schrijven ? QStringLiteral("er is al een map met deze naam")
                         : QStringLiteral("dit is een map, geen bestand");
    case EEXIST:
        return QStringLiteral("er is al een bestand met deze naam");
    case ENAMETOOLONG:
        return QStringLiteral("de naam van het bestand is te lang");
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("het bestand is in gebruik");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("er zijn te veel bestanden tegelijk open");
    case EIO:
        return QStringLiteral("de schijf gaf een fout");
    default:
        return schrijven ? QStringLiteral("het bestand kon niet worden opgeslagen")
                         : QStringLiteral("het bestand kon niet worden gelezen");
    }
}
