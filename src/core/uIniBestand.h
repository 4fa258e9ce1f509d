#pragma once
// INI files as Windows reads them: sections and keys without regard to case,
// values trimmed, the rest of the file kept as it was. QSettings is no use
// here: it rewrites keys and turns "0,23" into a list.

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class TIniBestand {
public:
    TIniBestand() = default;
    explicit TIniBestand(QString pad);

    // Reads the file; a missing or unreadable file reads as empty.
    void Laad(const QString& pad);
    const QString& Pad() const { return FPad; }

    bool HeeftSectie(const QString& sectie) const;
    bool HeeftWaarde(const QString& sectie, const QString& sleutel) const;
    std::optional<QString> Waarde(const QString& sectie, const QString& sleutel) const;
    QString Lees(const QString& sectie, const QString& sleutel, const QString& standaard = {}) const;
    int LeesGetal(const QString& sectie, const QString& sleutel, int standaard) const;
    // Keys of a section in file order.
    QStringList Sleutels(const QString& sectie) const;

    void Schrijf(const QString& sectie, const QString& sleutel, const QString& waarde);
    void SchrijfGetal(const QString& sectie, const QString& sleutel, int waarde);
    void Wis(const QString& sectie, const QString& sleutel);

    // Writes the whole file at once; false when that failed.
    bool Bewaar() const;
    QString Tekst() const;

private:
    struct TRegel {
        QString Ruw;
        QString Sectie; // lower case section this line belongs to
        QString Sleutel; // lower case key, empty for other lines
        bool IsKop = false;
    };
    int Zoek(const QString& sectie, const QString& sleutel) const;
    static QString Ontdoe(QString waarde);

    QString FPad;
    std::vector<TRegel> FRegels;
    QString FRegelEinde = QStringLiteral("\n");
    bool FBom = false;
};
