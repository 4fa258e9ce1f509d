#pragma once
// Documents from the server shown over the window: PDF through Qt's PDF
// viewer (from the print module), pictures through Qt's image reading;
// never a scripting browser. Any other kind gets a message and a button for
// the desktop's program.

#include "uKvlBouw.h"
#include "uKvlDruk.h"

#include <QByteArray>
#include <QString>

class TKvlPdfVenster : public TKvlVlak {
    Q_OBJECT
public:
    TKvlPdfVenster(QWidget* vorm, const QString& pad, const QString& titel);
    const QString& Pad() const { return FPad; }
    void SluitTik();
    // The print dialog, then every page on the chosen printer.
    void AfdrukkenTik();
    // The save dialog with the document's name; the copy is written whole or not at all.
    void OpslaanTik();

    enum class Soort { Pdf, Beeld, Anders };
    Soort Weergave() const { return FSoort; }
    TKvlLabel* FSluiten = nullptr;
    TKvlLabel* FAfdrukken = nullptr;
    TKvlLabel* FOpslaan = nullptr;
    TKvlLabel* FTitel = nullptr;
    QWidget* FInhoud = nullptr;

private:
    QString FPad;
    Soort FSoort = Soort::Anders;
};

// The document at pad shown in ouder: a PDF in Qt's viewer, a picture, or
// for any other kind a message with a button for the desktop's program.
QWidget* KvlDocumentWeergave(QWidget* ouder, const QString& pad, TKvlPdfVenster::Soort* soort = nullptr);

QString KvlVeiligeNaam(const QString& s);
// The path with "." + soort added unless it already ends in that kind
// (any case): "kopie" -> "kopie.pdf", "Kopie.PDF" stays.
QString KvlMetAchtervoegsel(const QString& pad, const QString& soort);
// The temporary file's name for a document name ("Factuur 2026-001.PDF" ->
// "Factuur_2026-001.pdf").
QString KvlDocumentNaam(const QString& bestandsnaam);
// False for kinds that can run script or code when the desktop opens them
// (web pages, scripts, programs): documents from outside never go there.
bool KvlMagExternOpenen(const QString& bestandsnaam);
// Answers the overlay, null when there were no bytes. Throws when the file
// could not be written.
TKvlPdfVenster* ToonPdfBytes(QWidget* vorm, const QByteArray& bytes, const QString& titel);
TKvlPdfVenster* ToonBestandBytes(QWidget* vorm, const QByteArray& bytes, const QString& bestandsnaam,
                                 const QString& titel);
