#pragma once
// What every test binary sets up before its application object: private
// per-user folders (so no test touches the real ones) and libcurl.

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <optional>

void ZetTestOmgeving(const QString& thuis);

// Makes the process-wide session for a test: a settings file in Map that
// points at BasisUrl (the fake server) and links the administration
// ("praktijk9" unless given).
void MaakSessieOp(const QString& basisUrl, const QString& map,
                  const QString& administratie = QStringLiteral("praktijk9"));

// The session of MaakSessieOp for the life of this object, its settings in a
// folder of its own; ending it, on a failed assertion too, leaves no session
// for the next test.
class TSessieOp {
public:
    explicit TSessieOp(const QString& basisUrl, const QString& administratie = QStringLiteral("praktijk9"));
    ~TSessieOp();
    TSessieOp(const TSessieOp&) = delete;
    TSessieOp& operator=(const TSessieOp&) = delete;

private:
    QTemporaryDir FMap;
};

// Sets (or, with no value, removes) an environment variable for the life of
// this object and puts back what was there before.
class TTijdelijkeVariabele {
public:
    TTijdelijkeVariabele(const char* naam, std::optional<QByteArray> waarde);
    ~TTijdelijkeVariabele();
    TTijdelijkeVariabele(const TTijdelijkeVariabele&) = delete;
    TTijdelijkeVariabele& operator=(const TTijdelijkeVariabele&) = delete;

private:
    const char* FNaam;
    std::optional<QByteArray> FVorige;
};
