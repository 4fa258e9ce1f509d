/*
 * Shows a document in an overlay on a form, with links to print, save and close. Bytes are first
 * written under a cleaned name to a file in a temporary folder; from then on the overlay works
 * from that path, for viewing, printing and saving alike. KvlDocumentWeergave picks a viewer by
 * the file's extension and reports the kind, which decides whether printing is offered. The file
 * must therefore stay until the overlay closes, and closing removes it.
 */
#include "uKvlPdf.h"

#include "uFout.h"
#include "uKvlRapport.h"
#include "uLokaalBestand.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <stdexcept>

namespace {
bool IsBeeld(const QString& ext)
{
    // The extension comes with its dot, which is cut off because Qt lists formats without one.
    // Which pictures can be shown depends on the image plugins present.
    const QByteArray e = ext.mid(1).toLatin1();
    return !e.isEmpty() && QImageReader::supportedImageFormats().contains(e);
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

// Characters other than ASCII letters, digits, "-" and "_" become "_", dots and slashes included,
// so the result is a single path part: "a/b.c" gives "a_b_c". An empty text becomes "document".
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
    // ext still has its dot here, so one to five characters after it are accepted. A name without
    // a dot, or with a longer ending, gets ".pdf".
    if (ext.size() <= 1 || ext.size() > 6)
        ext = QStringLiteral(".pdf");
    // Cleaning turns the extension's dot into "_", and the replace puts it back: "Nota 12.PDF"
    // becomes "Nota_12.pdf".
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
    // Only the part after the last dot counts: "brief.pdf.exe" is judged as exe and refused, and
    // so is a name without a suffix.
    return Documenten.contains(QFileInfo(bestandsnaam).suffix().toLower());
}

// A viewer that cannot be made or a picture that cannot be read falls through to the notice, with
// kind Anders, so the caller gets a widget then too. soort may be null.
QWidget* KvlDocumentWeergave(QWidget* ouder, const QString& pad, TKvlPdfVenster::Soort* soort)
{
    const TKvlThema t = Thema();
    QWidget* FInhoud = nullptr;
    TKvlPdfVenster::Soort FSoort = TKvlPdfVenster::Soort::Anders;
    const QString ext = QLatin1Char('.') + QFileInfo(pad).suffix().toLower();
    if (ext == QStringLiteral(".pdf")) {
        QString reden;
        if (IKvlDruk* druk = KvlDruk(&reden)) {
            FInhoud = druk->PdfWeergave(ouder, pad);
            if (FInhoud)
                FSoort = TKvlPdfVenster::Soort::Pdf;
        } else {
            qWarning("PDF niet te tonen: %s", qUtf8Printable(reden));
        }
    } else if (IsBeeld(ext)) {
        QImageReader lezer(pad);
        // Applies the orientation stored in the picture, so that a photo taken sideways stands
        // upright.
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

    // This call fills in FSoort, so it has to come before the print link and the title margin are
    // decided: 330 is 90 + 130 + 110, the widths of the three links, and 220 is the same without
    // printing.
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
    // No parent means an earlier click already closed it; going on would queue a second delete.
    if (!parentWidget())
        return;
    hide();
    setParent(nullptr);
    const QString pad = FPad;
    // Deleting waits for the event loop because this runs from the click of a link inside this
    // window. The path is copied as FPad dies with the window, and the file goes last, after the
    // viewer that shows it.
    QTimer::singleShot(0, this, [this, pad] {
        delete this;
        if (QFile::exists(pad))
            QFile::remove(pad);
    });
}

void TKvlPdfVenster::AfdrukkenTik()
{
    if (FSoort == Soort::Anders)
        return;
    TKvlDrukOpdracht opdracht;
    opdracht.Titel = FTitel->text();
    opdracht.Document = FPad;
    // Every page is printed: the dialog offers no range.
    opdracht.AlleenAlles = true;
    KvlDrukAf(this, opdracht);
}

void TKvlPdfVenster::OpslaanTik()
{
    KvlBestandVraag v;
    v.bewaren = true;
    v.titel = QStringLiteral("Opslaan als");
    const QString ext = QFileInfo(FPad).suffix().toLower();
    v.filter = QStringLiteral("%1-bestand (*.%2)").arg(ext.toUpper(), ext);
    v.voorstel = QFileInfo(FPad).fileName();
    const QString gekozen = KvlVraagBestand(this, v);
    if (gekozen.isEmpty())
        return;
    const QString doel = KvlMetAchtervoegsel(gekozen, ext);
    const QString pad = FPad;
    // Holds both paths by value because it is also handed to the question below as its callback.
    // The write is tried only if the read succeeded.
    const auto schrijf = [pad, doel] {
        QByteArray inhoud;
        QString fout;
        if (LeesLokaalBestand(pad, inhoud, fout))
            fout = KvlSchrijfBestand(doel, inhoud);
        if (!fout.isEmpty())
            KvlMelding(QStringLiteral("Opslaan is niet gelukt: ") + fout);
    };
    // The dialog asked about replacing the name as typed, not about the
    // name with the kind added.
    if (doel != gekozen && QFileInfo::exists(doel))
        KvlVraag(QStringLiteral("%1 bestaat al. Wilt u het vervangen?").arg(QFileInfo(doel).fileName()), schrijf);
    else
        schrijf();
}

QString KvlMetAchtervoegsel(const QString& pad, const QString& soort)
{
    // Compared without regard to case: with "pdf", "brief.PDF" stays, "brief" becomes "brief.pdf"
    // and "brief.v2" becomes "brief.v2.pdf".
    if (soort.isEmpty() || QFileInfo(pad).suffix().compare(soort, Qt::CaseInsensitive) == 0)
        return pad;
    return pad + QLatin1Char('.') + soort;
}

TKvlPdfVenster* ToonPdfBytes(QWidget* vorm, const QByteArray& bytes, const QString& titel)
{
    return ToonBestandBytes(vorm, bytes, titel + QStringLiteral(".pdf"), titel);
}

// Failure comes in two ways: empty bytes give a message and null, while a file that cannot be
// written throws EKvlFout. The window returned deletes itself when closed, so a pointer kept by
// the caller does not outlast that.
TKvlPdfVenster* ToonBestandBytes(QWidget* vorm, const QByteArray& bytes, const QString& bestandsnaam,
                                 const QString& titel)
{
    if (bytes.isEmpty()) {
        KvlMelding(QStringLiteral("Er is geen bestand ontvangen."));
        return nullptr;
    }
    const QString pad = KvlNieuweTempMap() + QLatin1Char('/') + KvlDocumentNaam(bestandsnaam);
    const QString fout = KvlSchrijfBestand(pad, bytes);
    if (!fout.isEmpty())
        throw EKvlFout(QStringLiteral("Het bestand kon niet worden geschreven: ") + fout);
    return new TKvlPdfVenster(vorm, pad, titel);
}
