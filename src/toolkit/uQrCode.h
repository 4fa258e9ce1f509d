#pragma once
// QR Code Model 2 symbols of a text: byte mode, UTF-8, smallest version,
// the caller's error-correction level, mask by penalty. No quiet zone.

#include <QString>
#include <stdexcept>
#include <vector>

enum class TQrFoutcorrectie { qfLaag, qfMidden, qfKwart, qfHoog };

struct TQrMatrix {
    int Size = 0;
    int Versie = 0;
    // Size rows of Size modules; Modules[y][x]; true = dark.
    std::vector<std::vector<bool>> Modules;
};

class EQrCode : public std::runtime_error {
public:
    explicit EQrCode(const QString& bericht) : std::runtime_error(bericht.toStdString()), FBericht(bericht) {}
    QString Bericht() const { return FBericht; }

private:
    QString FBericht;
};

TQrMatrix MaakQrCode(const QString& tekst, TQrFoutcorrectie ecc);
bool QrModule(const TQrMatrix& m, int x, int y);

// For tests: the data codewords of a version and level, and the penalty of a matrix.
int QrDataCodewoorden(int versie, TQrFoutcorrectie ecc);
int QrStrafpunten(const TQrMatrix& m);
