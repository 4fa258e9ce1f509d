#pragma once
// Documents from the server shown over the window: PDF through Qt's PDF
// viewer, pictures through Qt's image reading; never a scripting browser.
// Any other kind gets a message and a button for the desktop's program.

#include "uKvlBouw.h"

#include <QByteArray>
#include <QString>
#include <functional>

class QPrinter;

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

// Prints every page of the document at pad (a PDF, or a picture as one
// page), each fitted to the printer's page. False when the document could
// not be read or the printer could not begin; onleesbaar then tells which.
bool KvlDrukDocumentAf(QPrinter& printer, const QString& pad, bool* onleesbaar = nullptr);
// The print dialog passes through one replaceable hook so that tests can
// answer it: true prints on the printer as the hook left it.
using KvlPrintHaak = std::function<bool(QPrinter& printer)>;
KvlPrintHaak KvlZetPrintHaak(KvlPrintHaak haak);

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
