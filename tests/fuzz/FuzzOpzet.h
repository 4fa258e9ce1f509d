#pragma once
// What every fuzz target sets up once: a QCoreApplication (Qt's text codecs
// and timers want one) and private per-user folders.

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include "uSysteem.h"
#include <cstdint>
#include <cstdlib>

inline void FuzzOpzet()
{
    static QTemporaryDir* thuis = [] {
        Systeem::VastTijdzone();
        auto* d = new QTemporaryDir;
        qputenv("HOME", d->path().toUtf8());
        qputenv("XDG_CONFIG_HOME", (d->path() + QStringLiteral("/config")).toUtf8());
        qputenv("XDG_DATA_HOME", (d->path() + QStringLiteral("/data")).toUtf8());
        qputenv("XDG_CACHE_HOME", (d->path() + QStringLiteral("/cache")).toUtf8());
        QDir().mkpath(d->path() + QStringLiteral("/config"));
        static int argc = 1;
        static char naam[] = "fuzz";
        static char* argv[] = {naam, nullptr};
        new QCoreApplication(argc, argv);
        return d;
    }();
    (void)thuis;
}

inline QByteArray Bytes(const uint8_t* data, size_t n)
{
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(n));
}
