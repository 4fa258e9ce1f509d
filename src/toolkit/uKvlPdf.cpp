#include "uKvlPdf.h"

#include "uKvlOpenDialoog.h"
#include "uKvlRapport.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfView>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <stdexcept>

namespace {
bool IsBeeld(const QString& ext)
{
    const QByteArray e = ext.mid(1).toLatin1();
    return !e.isEmpty() && QImageReader::supportedImageFormats().contains(e);
}

KvlPrintHaak& PrintHaak()
{
    static KvlPrintHaak haak;
    return haak;
}

// A link in the overlay's bar, at its right.
TKvlLabel* BalkKnop(QWidget* balk, const QString& tekst, int breedte, std::function<void()> opKlik)
{
    const TKvlThema t = Thema();
    auto* l = new TKvlLabel(balk, tekst);
    l->ZetLetter(t.TekstGrootte, true);
    l->ZetKleur(t.Primair);
    l->setCursor(Qt::PointingHandCursor);
    l->setAlignment(Qt::AlignCenter);
    KvlDock(l, KvlUitlijn::Rechts, {}, breedte);
    auto* knop = new TKvlVlak(l);
    KvlDock(knop, KvlUitlijn::Inhoud);
    knop->OpKlik = std::move(opKlik);
    return l;
}
} // namespace

KvlPrintHaak KvlZetPrintHaak(KvlPrintHaak haak)
{
    std::swap(PrintHaak(), haak);
    return haak;
}

bool KvlDrukDocumentAf(QPrinter& printer, const QString& pad)
{
    QPdfDocument pdf;
    QImage beeld;
    int paginas = 1;
    if (QFileInfo(pad).suffix().compare(QStringLiteral("pdf"), Qt::CaseInsensitive) == 0) {
        pdf.load(pad);
        if (pdf.status() != QPdfDocument::Status::Ready || pdf.pageCount() < 1)
            return false;
        paginas = pdf.pageCount();
    } else {
        QImageReader lezer(pad);
        lezer.setAutoTransform(true);
        beeld = lezer.read();
        if (beeld.isNull())
            return false;
    }
    QPainter p;
    if (!p.begin(&printer))
        return false;
    const QRectF vlak(QPointF(0, 0), printer.pageRect(QPrinter::DevicePixel).size());
    // Pages are drawn from pictures of at most 300 dpi: finer gains nothing
    // on paper and costs hundreds of megabytes per page.
    const qreal schaal = std::min<qreal>(1.0, 300.0 / std::max(1, printer.resolution()));
    for (int i = 0; i < paginas; ++i) {
        if (i > 0)
            printer.newPage();
        const QSizeF bron = beeld.isNull() ? pdf.pagePointSize(i) : QSizeF(beeld.size());
        const QSizeF maat = bron.scaled(vlak.size(), Qt::KeepAspectRatio);
        const QRectF doel(vlak.left() + (vlak.width() - maat.width()) / 2, vlak.top(), maat.width(), maat.height());
        if (beeld.isNull())
            p.drawImage(doel, pdf.render(i, (maat * schaal).toSize()));
        else
            p.drawImage(doel, beeld);
    }
    return p.end();
}

QString KvlVeiligeNaam(const QString& s)
{
    QString r = s;
    for (QChar& c : r) {
        const bool goed = c == QLatin1Char('-') || c == QLatin1Char('_') || (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
                          || (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
        if (!goed)
            c = QLatin1Char('_');
    }
    return r.isEmpty() ? QStringLiteral("document") : r;
}

QString KvlDocumentNaam(const QString& bestandsnaam)
{
    const QFileInfo fi(bestandsnaam);
    QString naam = fi.fileName();
    QString ext;
    const int punt = naam.lastIndexOf(QLatin1Char('.'));
    if (punt >= 0) {
        ext = naam.mid(punt).toLower();
        naam = naam.left(punt);
    }
    if (ext.size() <= 1 || ext.size() > 6)
        ext = QStringLiteral(".pdf");
    return KvlVeiligeNaam(naam) + KvlVeiligeNaam(ext).replace(QLatin1Char('_'), QLatin1Char('.'));
}

bool KvlMagExternOpenen(const QString& bestandsnaam)
{
    // Only kinds known to be documents or pictures: any other kind may be
    // something the desktop would run.
    static const QStringList Documenten{
        QStringLiteral("pdf"),  QStringLiteral("txt"),  QStringLiteral("rtf"),  QStringLiteral("csv"),
        QStringLiteral("doc"),  QStringLiteral("docx"), QStringLiteral("odt"),  QStringLiteral("xls"),
        QStringLiteral("xlsx"), QStringLiteral("ods"),  QStringLiteral("ppt"),  QStringLiteral("pptx"),
        QStringLiteral("odp"),  QStringLiteral("png"),  QStringLiteral("jpg"),  QStringLiteral("jpeg"),
        QStringLiteral("gif"),  QStringLiteral("bmp"),  QStringLiteral("webp"), QStringLiteral("tif"),
        QStringLiteral("tiff"), QStringLiteral("heic"),
    };
    return Documenten.contains(QFileInfo(bestandsnaam).suffix().toLower());
}

QWidget* KvlDocumentWeergave(QWidget* ouder, const QString& pad, TKvlPdfVenster::Soort* soort)
{
    const TKvlThema t = Thema();
    QWidget* FInhoud = nullptr;
    TKvlPdfVenster::Soort FSoort = TKvlPdfVenster::Soort::Anders;
    const QString ext = QLatin1Char('.') + QFileInfo(pad).suffix().toLower();
    if (ext == QStringLiteral(".pdf")) {
        auto* doc = new QPdfDocument(ouder);
        doc->load(pad);
        if (doc->status() == QPdfDocument::Status::Ready) {
            auto* view = new QPdfView(ouder);
            view->setDocument(doc);
            view->setPageMode(QPdfView::PageMode::MultiPage);
            view->setZoomMode(QPdfView::ZoomMode::FitToWidth);
            FInhoud = view;
            FSoort = TKvlPdfVenster::Soort::Pdf;
        }
    } else if (IsBeeld(ext)) {
        QImageReader lezer(pad);
        lezer.setAutoTransform(true);
        const QImage beeld = lezer.read();
        if (!beeld.isNull()) {
            auto* scroll = new QScrollArea(ouder);
            auto* l = new QLabel;
            l->setPixmap(QPixmap::fromImage(beeld));
            l->setAlignment(Qt::AlignCenter);
            scroll->setWidget(l);
            scroll->setWidgetResizable(true);
            FInhoud = scroll;
            FSoort = TKvlPdfVenster::Soort::Beeld;
        }
    }
    if (!FInhoud) {
        auto* vlak = new QWidget(ouder);
        TKvlDock::Van(vlak);
        auto* melding = new TKvlLabel(vlak, QStringLiteral("Dit document kan hier niet worden getoond."));
        melding->ZetLetter(t.TekstGrootte);
        melding->setAlignment(Qt::AlignCenter);
        KvlDock(melding, KvlUitlijn::Boven, QMargins(0, 40, 0, 10), -1, 30);
        if (KvlMagExternOpenen(pad)) {
            auto* open = new QPushButton(QStringLiteral("Openen met standaardprogramma"), vlak);
            KvlDock(open, KvlUitlijn::Boven, QMargins(0, 0, 0, 0), -1, 32);
            const QString p = pad;
            QObject::connect(open, &QPushButton::clicked, open, [p] { KvlOpen(p); });
        }
        FInhoud = vlak;
    }
    if (soort)
        *soort = FSoort;
    return FInhoud;
}

TKvlPdfVenster::TKvlPdfVenster(QWidget* vorm, const QString& pad, const QString& titel) : TKvlVlak(vorm), FPad(pad)
{
    const TKvlThema t = Thema();
    KvlDock(this, KvlUitlijn::Inhoud);
    ZetVulling(t.Vlak);
    auto* balk = new TKvlVlak(this);
    KvlDock(balk, KvlUitlijn::Boven, {}, -1, 48);
    balk->ZetVulling(t.Achtergrond);
    FSluiten = BalkKnop(balk, QStringLiteral("Sluiten"), 90, [this] { SluitTik(); });
    FOpslaan = BalkKnop(balk, QStringLiteral("Opslaan als..."), 130, [this] { OpslaanTik(); });
    FAfdrukken = BalkKnop(balk, QStringLiteral("Afdrukken"), 110, [this] { AfdrukkenTik(); });
    FTitel = new TKvlLabel(balk, titel);
    FTitel->ZetLetter(t.TekstGrootte, true);
    FTitel->ZetKleur(t.Tekst);
    FTitel->setAlignment(Qt::AlignCenter);
    FTitel->ZetRaakbaar(false);
    FTitel->ZetAfkappen(true);

    FInhoud = KvlDocumentWeergave(this, pad, &FSoort);
    KvlDock(FInhoud, KvlUitlijn::Vullen);
    // What cannot be shown here cannot be printed from here either.
    FAfdrukken->setVisible(FSoort != Soort::Anders);
    // The left margin as wide as the links on the right keeps the title centred.
    KvlDock(FTitel, KvlUitlijn::Vullen, QMargins(FSoort != Soort::Anders ? 330 : 220, 0, 0, 0));
    raise();
    show();
}

void TKvlPdfVenster::SluitTik()
{
    if (!parentWidget())
        return;
    hide();
    setParent(nullptr);
    const QString pad = FPad;
    QTimer::singleShot(0, [this, pad] {
        delete this;
        if (QFile::exists(pad))
            QFile::remove(pad);
    });
}

void TKvlPdfVenster::AfdrukkenTik()
{
    if (FSoort == Soort::Anders)
        return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(FTitel->text());
    printer.setPrintRange(QPrinter::AllPages);
    bool verder;
    if (KvlDialogenSluiten())
        return;
    const TKvlOpenDialoog open;
    if (PrintHaak()) {
        verder = PrintHaak()(printer);
    } else {
        QPrintDialog dialoog(&printer, this);
        // Every page is printed: the dialog offers no range.
        dialoog.setOption(QAbstractPrintDialog::PrintPageRange, false);
        dialoog.setOption(QAbstractPrintDialog::PrintSelection, false);
        verder = dialoog.exec() == QDialog::Accepted;
    }
    if (open.Gesloten())
        return;
    if (verder && !KvlDrukDocumentAf(printer, FPad))
        KvlMelding(QStringLiteral("Afdrukken is niet gelukt: de printer kon niet beginnen."));
}

void TKvlPdfVenster::OpslaanTik()
{
    KvlBestandVraag v;
    v.bewaren = true;
    v.titel = QStringLiteral("Opslaan als");
    const QString ext = QFileInfo(FPad).suffix().toLower();
    v.filter = QStringLiteral("%1-bestand (*.%2)").arg(ext.toUpper(), ext);
    v.voorstel = QFileInfo(FPad).fileName();
    const QString doel = KvlVraagBestand(this, v);
    if (doel.isEmpty())
        return;
    QFile bron(FPad);
    if (!bron.open(QIODevice::ReadOnly)) {
        KvlMelding(QStringLiteral("Opslaan is niet gelukt: ") + bron.errorString());
        return;
    }
    const QString fout = KvlSchrijfBestand(doel, bron.readAll());
    if (!fout.isEmpty())
        KvlMelding(QStringLiteral("Opslaan is niet gelukt: ") + fout);
}

TKvlPdfVenster* ToonPdfBytes(QWidget* vorm, const QByteArray& bytes, const QString& titel)
{
    return ToonBestandBytes(vorm, bytes, titel + QStringLiteral(".pdf"), titel);
}

TKvlPdfVenster* ToonBestandBytes(QWidget* vorm, const QByteArray& bytes, const QString& bestandsnaam,
                                 const QString& titel)
{
    if (bytes.isEmpty()) {
        KvlMelding(QStringLiteral("Er is geen bestand ontvangen."));
        return nullptr;
    }
    const QString pad = KvlNieuweTempMap() + QLatin1Char('/') + KvlDocumentNaam(bestandsnaam);
    QFile f(pad);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size() || !f.flush())
        throw std::runtime_error(QStringLiteral("Het bestand kon niet worden geschreven: %1").arg(f.errorString()).toStdString());
    f.close();
    return new TKvlPdfVenster(vorm, pad, titel);
}
