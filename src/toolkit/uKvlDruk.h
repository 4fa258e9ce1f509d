#pragma once
// Printing and Qt's PDF viewer. Both live in a module of their own beside
// the program, loaded when a document is first shown or printed: the start
// of the program does not load Qt's PDF and print libraries. Without the
// module the program still runs; printing then says why it cannot.

#include <QRectF>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QPainter;
class QPrinter;
class QWidget;

// One print job.
struct TKvlDrukOpdracht {
    QString Titel;            // the job's name in the printer's queue
    QString Printer;          // a printer by name; empty: the print dialog
    bool Liggend = false;     // a landscape page, also when the dialog chose otherwise
    bool AlleenAlles = false; // the dialog offers no page range or selection
    // A PDF or a picture at this path: every page fitted to the paper.
    QString Document;
    // Else this draws the one page; pagina is the page's printable area.
    std::function<void(QPainter& p, const QRectF& pagina)> Teken;
};

// Onleesbaar: the document could not be read (nothing was sent).
enum class TKvlDrukUitslag { Gedrukt, Afgebroken, Mislukt, Onleesbaar };

// The print dialog passes through one replaceable hook so that tests can
// answer it: true prints on the printer as the hook left it.
using KvlPrintHaak = std::function<bool(QPrinter& printer)>;

// What the module offers; it uses Qt alone, so it shares no state with the
// program's own libraries.
class IKvlDruk {
public:
    virtual ~IKvlDruk() = default;
    // Qt's viewer with every page of the PDF at pad, fitted to the width;
    // null when the file is no readable PDF.
    virtual QWidget* PdfWeergave(QWidget* ouder, const QString& pad) = 0;
    virtual QStringList PrinterNamen() = 0;
    // The dialog (through haak when given) unless a printer is named, then
    // the pages.
    virtual TKvlDrukUitslag Druk(QWidget* ouder, const TKvlDrukOpdracht& opdracht, const KvlPrintHaak& haak) = 0;
};

using TKvlDrukMaker = std::function<std::unique_ptr<IKvlDruk>()>;
// The printing the program uses: made once, by the maker, on first use.
void ZetKvlDrukMaker(TKvlDrukMaker maker);
// The maker that loads the module at `module` (the program's, at start).
void ZetKvlDrukModule(const QString& module);
// The module's printing, loaded on the first call; null (with the reason
// in Dutch) when the module is missing or cannot be loaded.
IKvlDruk* KvlDruk(QString* reden = nullptr);

KvlPrintHaak KvlZetPrintHaak(KvlPrintHaak haak);
// Prints the job; says itself when printing is not available, when the
// document could not be read or the printer could not begin (then nothing
// is sent).
TKvlDrukUitslag KvlDrukAf(QWidget* ouder, const TKvlDrukOpdracht& opdracht);
// The system's printers; none without the module.
QStringList KvlPrinterNamen();
