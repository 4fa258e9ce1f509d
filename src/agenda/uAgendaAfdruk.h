#pragma once
// The agenda on paper and in a PDF: titles, file names, the fitted row
// height, the page layout and the choice of a PDF printer.

#include <QDate>
#include <QRectF>
#include <QString>
#include <QStringList>

class QImage;
class QPainter;
struct TPlannerBeeld;

// "Agenda maandag 2 maart 2026" or "Agenda 2 maart t/m 6 maart 2026",
// with "  –  " and the employee when one is given.
QString AgendaAfdrukTitel(const QDate& start, int dagen, const QString& medewerker);
// "Agenda 2026-03-02.pdf" or "Agenda 2026-03-02 (5 dagen).pdf".
QString AgendaPdfNaam(const QDate& start, int dagen);
// The row height that fits all rows in the planner's height, at least 8.
int PassendeCelHoogte(int plannerHoogte, int rijen);
// The first PDF printer with "Microsoft" in its name, else the last PDF
// printer; empty when no name holds "PDF".
QString KiesPdfPrinter(const QStringList& namen);

// The page minus 4 % on each side, split in a title band of 6 % of its
// height and the picture area below it.
struct TAfdrukVlakken {
    QRectF Band;
    QRectF Beeld;
};
TAfdrukVlakken AfdrukVlakken(const QRectF& pagina);
// The picture of that size scaled into the area from its top-left corner.
QRectF GeschaaldBeeld(const QRectF& vlak, const QSizeF& beeld);

// Draws the title and the picture on the page the painter is on.
void TekenAfdrukPagina(QPainter& p, const QRectF& pagina, const QString& titel, const QImage& beeld);
// Draws the title and the planner itself (as vectors) on the page.
void TekenPdfPagina(QPainter& p, const QRectF& pagina, const QString& titel, const TPlannerBeeld& beeld);
// Writes the planner as a landscape PDF; throws when it cannot.
void SchrijfAgendaPdf(const QString& pad, const QString& titel, const TPlannerBeeld& beeld);
