// kravelin-proefserver: the fake server with a small sample practice on
// 127.0.0.1, to try the program without a practice server.
//
//   kravelin-proefserver [--ini PAD] [--ongekoppeld]
//
// --ini writes the program's settings file so that it uses this server
// (and the sample administration, unless --ongekoppeld: then the program
// starts with onboarding). Stops on Ctrl+C.

#include "NepServer.h"
#include "ProefPraktijk.h"

#include <QFile>
#include <QSaveFile>
#include <QString>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

void Regel(const QString& s)
{
    std::fputs(s.toLocal8Bit().constData(), stdout);
    std::fputc('\n', stdout);
}

bool SchrijfIni(const QString& pad, const QString& url, const QString& administratie)
{
    QSaveFile f(pad);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    QByteArray inhoud = "[Server]\r\nOntwikkelUrl=" + url.toUtf8() + "\r\n";
    inhoud += "Administratie=" + administratie.toUtf8() + "\r\n";
    f.write(inhoud);
    return f.commit();
}

} // namespace

int main(int argc, char** argv)
{
    QString ini;
    bool gekoppeld = true;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--ini") == 0 && i + 1 < argc)
            ini = QString::fromLocal8Bit(argv[++i]);
        else if (std::strcmp(argv[i], "--ongekoppeld") == 0)
            gekoppeld = false;
        else {
            std::fprintf(stderr, "gebruik: %s [--ini PAD] [--ongekoppeld]\n", argv[0]);
            return 2;
        }
    }

    // Block the stop signals before the server's threads start, then wait for one.
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGINT);
    sigaddset(&stop, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);

    TNepServer server;
    TProefPraktijk praktijk(server);
    const TProefGegevens& g = praktijk.Gegevens();

    Regel(QStringLiteral("Proefserver Kravelin op ") + server.BasisUrl());
    Regel(QStringLiteral("Praktijk: ") + g.PraktijkNaam + QStringLiteral(" (administratie ") + g.Administratie +
          u')');
    Regel(QStringLiteral("Gebruikers (gebruikersnaam / wachtwoord / rol):"));
    for (const TProefGebruiker& u : g.Gebruikers) {
        QString r = QStringLiteral("  ") + u.Gebruikersnaam + QStringLiteral(" / ") + u.Wachtwoord +
                    QStringLiteral(" / ") + u.Rol;
        if (u.TweeStap)
            r += QStringLiteral("  - tweestapsverificatie, code ") + g.MfaCode +
                 QStringLiteral(" (nieuw toestel: mailcode ") + g.ToestelCode + u')';
        if (u.Voorwaarden)
            r += QStringLiteral("  - moet de voorwaarden aanvaarden");
        Regel(r);
    }
    Regel(QStringLiteral("Koppelen: elk e-mailadres met code ") + g.KoppelCode);
    Regel(QStringLiteral("Ontwikkelaarsoptie: adres ") + server.BasisUrl() + QStringLiteral(", MasterSleutel ") +
          g.MasterSleutel + QStringLiteral(", administratie ") + g.Administratie);
    if (!ini.isEmpty()) {
        if (!SchrijfIni(ini, server.BasisUrl(), gekoppeld ? g.Administratie : QString())) {
            std::fprintf(stderr, "kan %s niet schrijven\n", ini.toLocal8Bit().constData());
            return 1;
        }
        Regel(QStringLiteral("Instellingen geschreven: ") + ini);
    }
    Regel(QStringLiteral("Stoppen: Ctrl+C"));
    std::fflush(stdout);

    int signaal = 0;
    sigwait(&stop, &signaal);
    return 0;
}
