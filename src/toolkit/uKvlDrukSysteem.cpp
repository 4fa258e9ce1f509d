/*
 * Prints through Qt: the printer is set up from the job, then chosen by name, by the hook or by
 * the dialog, in that order of preference. A job with a document goes to KvlDrukDocumentAf, which
 * loads it before it starts painting; another job draws its single page through its own callback.
 * Cancelling returns before any painter has begun, so nothing reaches the printer.
 */
#include "uKvlDrukSysteem.h"

#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfView>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>

namespace {

class TSysteemDruk : public IKvlDruk {
public:
    QWidget* PdfWeergave(QWidget* ouder, const QString& pad) override
    {
        auto* doc = new QPdfDocument(ouder);
        doc->load(pad);
        if (doc->status() != QPdfDocument::Status::Ready) {
            // The document already belongs to ouder; without this delete each unreadable file
            // would leave one behind for as long as ouder lives.
            delete doc;
            return nullptr;
        }
        auto* view = new QPdfView(ouder);
        view->setDocument(doc);
        view->setPageMode(QPdfView::PageMode::MultiPage);
        view->setZoomMode(QPdfView::ZoomMode::FitToWidth);
        return view;
    }

    QStringList PrinterNamen() override { return QPrinterInfo::availablePrinterNames(); }

    TKvlDrukUitslag Druk(QWidget* ouder, const TKvlDrukOpdracht& o, const KvlPrintHaak& haak) override
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setDocName(o.Titel);
        // Set before the dialog so that it opens with landscape chosen.
        if (o.Liggend)
            printer.setPageOrientation(QPageLayout::Landscape);
        if (o.AlleenAlles)
            printer.setPrintRange(QPrinter::AllPages);
        if (!o.Printer.isEmpty()) {
            printer.setPrinterName(o.Printer);
        } else if (haak) {
            if (!haak(printer))
                return TKvlDrukUitslag::Afgebroken;
        } else {
            QPrintDialog dialoog(&printer, ouder);
            if (o.AlleenAlles) {
                dialoog.setOption(QAbstractPrintDialog::PrintPageRange, false);
                dialoog.setOption(QAbstractPrintDialog::PrintSelection, false);
            }
            if (dialoog.exec() != QDialog::Accepted)
                return TKvlDrukUitslag::Afgebroken;
        }
        if (!o.Document.isEmpty())
        {
            bool onleesbaar = false;
            if (KvlDrukDocumentAf(printer, o.Document, &onleesbaar))
                return TKvlDrukUitslag::Gedrukt;
            return onleesbaar ? TKvlDrukUitslag::Onleesbaar : TKvlDrukUitslag::Mislukt;
        }

        // Repeated because the dialog or the hook may have changed both, and done before begin,
        // which starts the job with them.
        if (o.Liggend)
            printer.setPageOrientation(QPageLayout::Landscape);
        printer.setDocName(o.Titel);
        QPainter p;
        if (!p.begin(&printer)) {
            // Nothing was drawn: do not send an empty job.
            printer.abort();
            return TKvlDrukUitslag::Mislukt;
        }
        // The painter's origin is the corner of the printable area, so only that area's size is
        // passed on, in device pixels.
        if (o.Teken)
            o.Teken(p, QRectF(QPointF(0, 0), printer.pageLayout().paintRectPixels(printer.resolution()).size()));
        p.end();
        return TKvlDrukUitslag::Gedrukt;
    }
};

} // namespace

std::unique_ptr<IKvlDruk> MaakSysteemDruk()
{
    return std::make_unique<TSysteemDruk>();
}

bool KvlDrukDocumentAf(QPrinter& printer, const QString& pad, bool* onleesbaar)
{
    // Assume unreadable until the document has loaded: the early returns below then report the
    // right cause, and a failure after the flag is cleared is the printer's.
    if (onleesbaar)
        *onleesbaar = true;
    QPdfDocument pdf;
    QImage beeld;
    int paginas = 1;
    // The extension alone decides, in either case of letters: what is not named as a PDF is read
    // as a picture.
    if (QFileInfo(pad).suffix().compare(QStringLiteral("pdf"), Qt::CaseInsensitive) == 0) {
        pdf.load(pad);
        if (pdf.status() != QPdfDocument::Status::Ready || pdf.pageCount() < 1)
            return false;
        paginas = pdf.pageCount();
    } else {
        QImageReader lezer(pad);
        // Applies the orientation stored in the picture, so a photo taken upright prints upright.
        lezer.setAutoTransform(true);
        beeld = lezer.read();
        if (beeld.isNull())
            return false;
    }
    if (onleesbaar)
        *onleesbaar = false;
    QPainter p;
    if (!p.begin(&printer))
        return false;
    const QRectF vlak(QPointF(0, 0), printer.pageRect(QPrinter::DevicePixel).size());
    // Pages are drawn from pictures of at most 300 dpi: finer gains nothing
    // on paper and costs hundreds of megabytes per page.
    const qreal schaal = std::min<qreal>(1.0, 300.0 / std::max(1, printer.resolution()));
    for (int i = 0; i < paginas; ++i) {
        // begin has already opened the first page; a newPage before it would print a blank sheet.
        if (i > 0)
            printer.newPage();
        const QSizeF bron = beeld.isNull() ? pdf.pagePointSize(i) : QSizeF(beeld.size());
        // Only the proportions of bron matter, so points and pixels serve alike. A 1000 x 2000
        // picture on an area of 4800 x 6800 becomes 3400 x 6800, placed 700 from the left; what
        // height is left over stays at the bottom.
        const QSizeF maat = bron.scaled(vlak.size(), Qt::KeepAspectRatio);
        const QRectF doel(vlak.left() + (vlak.width() - maat.width()) / 2, vlak.top(), maat.width(), maat.height());
        // At 1200 dpi schaal is 0.25: a page of 3400 x 6800 is rendered at 850 x 1700 and
        // stretched to doel.
        if (beeld.isNull())
            p.drawImage(doel, pdf.render(i, (maat * schaal).toSize()));
        else
            p.drawImage(doel, beeld);
    }
    return p.end();
}
