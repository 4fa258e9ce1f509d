/*
 * Puts the agenda on one page, from a finished image or straight from the planner's drawing data,
 * and makes the title, file name and row height that go with it. Both routes split the page with
 * AfdrukVlakken and fit the picture with GeschaaldBeeld, so their layout is the same.
 * SchrijfAgendaPdf sets up the PDF page, hands it to TekenPdfPagina and throws when the painter
 * cannot begin or end.
 */
#include "uAgendaAfdruk.h"

#include "uAgendaPlanner.h"

#include <QFont>
#include <QImage>
#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

const QLocale& Nl()
{
    static const QLocale nl(QLocale::Dutch, QLocale::Netherlands);
    return nl;
}

void TekenTitel(QPainter& p, const QRectF& band, const QString& titel)
{
    QFont f = p.font();
    f.setPixelSize(std::max(1, int(std::lround(band.height() * 0.45))));
    p.setFont(f);
    p.setPen(Qt::black);
    p.drawText(band, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, titel);
}

} // namespace

QString AgendaAfdrukTitel(const QDate& start, int dagen, const QString& medewerker)
{
    QString periode;
    // The last day counts too: 5 days from 2 March end on 6 March, hence dagen - 1 below.
    if (dagen <= 1)
        periode = Nl().toString(start, QStringLiteral("dddd d MMMM yyyy"));
    else
        periode = Nl().toString(start, QStringLiteral("d MMMM")) + QStringLiteral(" t/m ") +
                  Nl().toString(start.addDays(dagen - 1), QStringLiteral("d MMMM yyyy"));
    QString t = QStringLiteral("Agenda ") + periode;
    if (!medewerker.isEmpty())
        t += QStringLiteral("  \u2013  ") + medewerker;
    return t;
}

QString AgendaPdfNaam(const QDate& start, int dagen)
{
    QString n = QStringLiteral("Agenda ") + start.toString(QStringLiteral("yyyy-MM-dd"));
    if (dagen > 1)
        n += QStringLiteral(" (%1 dagen)").arg(dagen);
    return n + QStringLiteral(".pdf");
}

int PassendeCelHoogte(int plannerHoogte, int rijen)
{
    // A height of 810 with 40 rows gives 720 / 40 = 18. With 500 and 96 rows the 4 is raised to 8,
    // and the rows then need more than the height.
    return std::max(8, (plannerHoogte - 90) / std::max(rijen, 1));
}

QString KiesPdfPrinter(const QStringList& namen)
{
    QString gevonden;
    for (const QString& n : namen) {
        if (!n.contains(QStringLiteral("PDF"), Qt::CaseInsensitive))
            continue;
        gevonden = n;
        if (n.contains(QStringLiteral("Microsoft"), Qt::CaseInsensitive))
            break;
    }
    return gevonden;
}

TAfdrukVlakken AfdrukVlakken(const QRectF& pagina)
{
    const QRectF r = pagina.adjusted(pagina.width() * 0.04, pagina.height() * 0.04, -pagina.width() * 0.04,
                                     -pagina.height() * 0.04);
    const double band = r.height() * 0.06;
    return {QRectF(r.left(), r.top(), r.width(), band), QRectF(r.left(), r.top() + band, r.width(), r.height() - band)};
}

QRectF GeschaaldBeeld(const QRectF& vlak, const QSizeF& beeld)
{
    // Without this an empty picture would divide by zero; TekenPdfPagina skips its drawing on the
    // zero width.
    if (beeld.width() <= 0 || beeld.height() <= 0)
        return QRectF(vlak.topLeft(), QSizeF(0, 0));
    // The smaller ratio keeps the proportions: 1840 x 1000 in an area of 920 x 605 takes 0.5 and
    // leaves the strip below 500 empty.
    const double schaal = std::min(vlak.width() / beeld.width(), vlak.height() / beeld.height());
    return QRectF(vlak.topLeft(), beeld * schaal);
}

void TekenAfdrukPagina(QPainter& p, const QRectF& pagina, const QString& titel, const QImage& beeld)
{
    const TAfdrukVlakken v = AfdrukVlakken(pagina);
    p.drawImage(GeschaaldBeeld(v.Beeld, beeld.size()), beeld, QRectF(beeld.rect()));
    TekenTitel(p, v.Band, titel);
}

void TekenPdfPagina(QPainter& p, const QRectF& pagina, const QString& titel, const TPlannerBeeld& beeld)
{
    const TAfdrukVlakken v = AfdrukVlakken(pagina);
    TPlannerBeeld b = beeld;
    // Only the copy is scrolled back, so the page starts at the first row and column while the
    // caller's picture stays as it was.
    b.Geometrie.ScrollX = 0;
    b.Geometrie.ScrollY = 0;
    const QSizeF maat(b.Geometrie.Breedte, b.Geometrie.Hoogte);
    const QRectF doel = GeschaaldBeeld(v.Beeld, maat);
    if (doel.width() > 0) {
        p.save();
        p.translate(doel.topLeft());
        p.scale(doel.width() / maat.width(), doel.height() / maat.height());
        p.setClipRect(QRectF(QPointF(0, 0), maat));
        TekenPlanner(p, b);
        p.restore();
    }
    TekenTitel(p, v.Band, titel);
}

void SchrijfAgendaPdf(const QString& pad, const QString& titel, const TPlannerBeeld& beeld)
{
    QPdfWriter pdf(pad);
    pdf.setTitle(titel);
    pdf.setCreator(QStringLiteral("Kravelin"));
    pdf.setResolution(96);
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(0, 0, 0, 0)));
    QPainter p;
    if (!p.begin(&pdf))
        throw std::runtime_error(QStringLiteral("Het PDF-bestand kon niet worden gemaakt: %1").arg(pad).toStdString());
    // The rectangle is in pixels at the resolution set above, the same units the painter uses; at
    // 96 dpi an A4 page on its side is about 1123 wide.
    TekenPdfPagina(p, QRectF(QPointF(0, 0), pdf.pageLayout().paintRectPixels(pdf.resolution()).size()), titel, beeld);
    if (!p.end())
        throw std::runtime_error(QStringLiteral("Het PDF-bestand kon niet worden geschreven: %1").arg(pad).toStdString());
}
