// One frame of the agenda's week with 5 staff side by side (35 columns of
// 90 px, scrolled to the middle of the week), 500 appointments and 35
// not-available periods, painted into a 1400 × 760 image by the planner,
// against the same rectangles, lines and texts with plain QPainter calls
// worked out beforehand.

#include "BenchMeting.h"
#include "uAgendaPlanner.h"
#include "uAgendaRegels.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <cmath>

namespace {

// Builds one planner frame in two ways and weighs them against each other. TOpzet fills a
// TPlannerBeeld with columns, periods and appointments, after which Stappen turns that same data
// into a flat list of TStap primitives. Eigen has TekenPlanner paint the data; Kaal replays the
// list, with positions, colours and shortened texts already settled. Frame paints both once,
// compares the images and goes on to BeurtOmBeurt only when they are equal. A change in what the
// planner draws, or in its order, therefore needs the same change in Stappen.
constexpr int Staf = 5;
constexpr int Dagen = 7;
constexpr int Afspraken = 500;
constexpr int Breedte = 1400;
constexpr int Hoogte = 760;

const QStringList Namen{QStringLiteral("Anouk"), QStringLiteral("Bram"), QStringLiteral("Carla"),
                        QStringLiteral("Daan"), QStringLiteral("Eva")};
const QStringList Klanten{QStringLiteral("Jansen, J."), QStringLiteral("de Vries, M."), QStringLiteral("Bakker, A."),
                          QStringLiteral("Visser, H.W."), QStringLiteral("van den Berg-Smit, E."),
                          QStringLiteral("Meijer, P.")};
const QStringList Soorten{QStringLiteral("Basisbehandeling"), QStringLiteral("Medische voetzorg"),
                          QStringLiteral("Nagelreparatie"), QStringLiteral("Orthese aanmeten")};
const QDate Maandag(2026, 12, 14);

QFont Letter(int px, bool vet)
{
    QFont f;
    f.setPixelSize(px);
    f.setBold(vet);
    return f;
}

// The primitives of one frame, in the order they are painted.
struct TStap {
    // The kind decides which fields Kaal reads: sVul and sRand use R and Kleur, sLijn uses L,
    // Kleur and Dikte, sTekst uses R, Kleur, Font, Vlaggen and Tekst, sClip only R, and sGeenClip
    // none.
    enum TSoort { sVul, sLijn, sTekst, sRand, sClip, sGeenClip } Soort = sVul;
    QRectF R;
    QLineF L;
    QColor Kleur;
    double Dikte = 1;
    // Not owned: it points at one of the font members of TOpzet, which must outlive the step.
    const QFont* Font = nullptr;
    int Vlaggen = 0;
    QString Tekst;
};

TStap Stap(TStap::TSoort soort, const QRectF& r = {}, const QLineF& l = {}, const QColor& kleur = {}, double dikte = 1,
           const QFont* font = nullptr, int vlaggen = 0, const QString& tekst = {})
{
    TStap s;
    s.Soort = soort;
    s.R = r;
    s.L = l;
    s.Kleur = kleur;
    s.Dikte = dikte;
    s.Font = font;
    s.Vlaggen = vlaggen;
    s.Tekst = tekst;
    return s;
}

// An object must stay where it was constructed: CelGrijs captures `this` and the text steps hold
// pointers to the font members. Opzet() keeps it in place as a static.
struct TOpzet {
    // Both images get one size and format, so that comparing them in Frame comes down to their
    // pixels.
    TOpzet() : eigen(Breedte, Hoogte, QImage::Format_ARGB32_Premultiplied), kaal(eigen.size(), eigen.format())
    {
        TPlannerGeometrie& g = beeld.Geometrie;
        // Rows are quarters of an hour counted from midnight: 32 × 15 minutes is 08:00 and 72 × 15
        // is 18:00, which makes 40 rows of 24 px.
        g.DisplayStart = 32;
        g.DisplayEind = 72;
        g.CelHoogte = 24;
        g.StartDag = Maandag;
        g.Dagen = Dagen;
        g.K = Staf;
        g.Rekken = false;
        g.VasteBreedte = 90;
        g.Breedte = Breedte;
        g.Hoogte = Hoogte;
        g.ScrollX = 2 * Staf * 90; // Wednesday at the left edge
        g.ScrollY = 4 * 24;        // 09:00 at the top
        // Days outside, people inside: the heading of person m on day d lands at index d * 5 + m,
        // the column number by which Stappen looks it up.
        for (int d = 0; d < Dagen; ++d) {
            beeld.Groepen.push_back(NlDatum(Maandag.addDays(d), QStringLiteral("ddd d-m")));
            for (int m = 0; m < Staf; ++m) {
                beeld.Koppen.push_back(Namen[m]);
                // A lunch hour per person and day, later for each next one.
                const QDateTime van(Maandag.addDays(d), QTime(12, 0).addSecs(m * 900));
                nb.push_back({m + 1, van, van.addSecs(3600), QStringLiteral("Lunch")});
            }
        }
        std::vector<TBaanItem> banen;
        for (int i = 0; i < Afspraken; ++i) {
            // Appointments go round the 35 columns, one time slot further after each round. For i
            // = 39 that is column 4 (Monday, the fifth person) in slot 1.
            const int kolom = i % (Dagen * Staf);
            const int slot = i / (Dagen * Staf);
            TPlannerItem it;
            // Slots lie 40 minutes apart, shifted by 0, 5 or 10. Item 4 runs from 08:05 for 45
            // minutes to 08:50, while item 39 in the same column starts at 08:40, so those two
            // need separate lanes.
            it.Start = QDateTime(Maandag.addDays(kolom / Staf), QTime(8, 0).addSecs(slot * 2400 + (i % 3) * 300));
            it.Eind = it.Start.addSecs(i % 4 == 0 ? 2700 : 1800); // now and then an overlap
            it.Resource = kolom % Staf;
            it.Data = i;
            it.Titel = it.Start.toString(QStringLiteral("HH:mm")) + QStringLiteral(" ") + Klanten[i % Klanten.size()];
            it.Tekst = Soorten[i % Soorten.size()];
            if (i % 5 == 0)
                it.Tekst += QStringLiteral("\nneemt eigen schoenen mee");
            // Seven title colours: the step raises only red and green. At most 6 × 0x10 and 6 ×
            // 0x04 are added, giving 0x66 and 0x90, so nothing carries into the alpha byte.
            it.TitelVulling = 0xFF067897 + uint(i % 7) * 0x00100400;
            banen.push_back({kolom, it.Start, it.Eind});
            beeld.Items.push_back(it);
        }
        // Lanes are matched to items by index, so `banen` and `beeld.Items` must be filled in the
        // same order, one entry each per appointment.
        const std::vector<TBaan> b = VerdeelBanen(banen);
        for (size_t i = 0; i < b.size(); ++i) {
            beeld.Items[i].Baan = b[i].Baan;
            beeld.Items[i].Banen = b[i].Banen;
        }
        beeld.Nu = QDateTime(Maandag.addDays(2), QTime(11, 20));
        // Columns count people from 0 within each day, the periods in `nb` from 1, hence the
        // remainder plus one: column 12 is person 3.
        beeld.CelGrijs = [this](const QDateTime& t, int kolom) {
            return IsNietBeschikbaar(nb, t, true, kolom % Staf + 1);
        };
        // The 4 px strip at the left of an appointment. Stappen repeats its width and both colours
        // by hand, so the two places must change together.
        beeld.NaItem = [](QPainter& p, const QRectF& r, const TPlannerItem& it) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor::fromRgba(it.Data % 7 == 0 ? 0xFF2E7D32 : 0xFF067897));
            p.drawRect(QRectF(r.left(), r.top(), 4, r.height()));
        };
        Stappen();
    }

    // The same frame as a list of plain calls.
    void Stappen()
    {
        const TPlannerGeometrie& g = beeld.Geometrie;
        auto vul = [&](const QRectF& r, TKleur k) { stappen.push_back(Stap(TStap::sVul, r, {}, QColor::fromRgba(k))); };
        auto lijn = [&](QPointF a, QPointF b, TKleur k, double d = 1) {
            stappen.push_back(Stap(TStap::sLijn, {}, QLineF(a, b), QColor::fromRgba(k), d));
        };
        auto tekst = [&](const QRectF& r, const QFont* f, int vlag, TKleur k, const QString& t, bool inkorten) {
            // Shortening happens here, once, while the list is built; the replay in Kaal draws the
            // finished string and does no measuring of its own for it.
            const QString s = inkorten ? QFontMetrics(*f).elidedText(t, Qt::ElideRight, int(r.width())) : t;
            stappen.push_back(Stap(TStap::sTekst, r, {}, QColor::fromRgba(k), 1, f, vlag, s));
        };
        auto clip = [&](const QRectF& r) { stappen.push_back(Stap(TStap::sClip, r)); };
        const double kop = g.Kop();
        const double bw = g.KolomBreedte();
        const int k = g.K;
        // Only what the scroll position shows becomes a step. With columns of 90 px, 900 / 90
        // makes column 10 the first, Wednesday's first person. The last column and row are
        // exclusive bounds, capped at what the grid has.
        const int eersteKol = int(std::floor(g.ScrollX / bw));
        const int laatsteKol = std::min(int(std::ceil((g.ScrollX + g.Breedte - g.LiniaalBreedte) / bw)), g.Kolommen());
        const int eersteRij = int(std::floor(g.ScrollY / g.CelHoogte));
        const int laatsteRij = std::min(int(std::ceil((g.ScrollY + g.Hoogte - kop) / g.CelHoogte)), g.Rijen());
        const QRectF raster(g.LiniaalBreedte, kop, g.Breedte - g.LiniaalBreedte, g.Hoogte - kop);

        // A new QImage has undefined pixels, so this fill over the whole frame must come first,
        // before any clip narrows it.
        vul(QRectF(0, 0, g.Breedte, g.Hoogte), 0xFFFFFFFF);
        clip(raster);
        for (int c = eersteKol; c < laatsteKol; ++c)
            for (int r = eersteRij; r < laatsteRij; ++r)
                if (beeld.CelGrijs(g.CelTijd(c, r), c))
                    vul(g.CelRect(c, r), 0xFFE4E6E8);
        // Runs up to and including the last row, unlike the cell loop above, because the line at
        // `laatsteRij` closes the bottom of the final row. The half pixel puts a 1 px line on
        // pixel centres.
        for (int r = eersteRij; r <= laatsteRij; ++r) {
            const double y = std::floor(g.RijY(r)) + 0.5;
            lijn({g.LiniaalBreedte, y}, {g.Breedte, y}, (g.DisplayStart + r) % 4 == 0 ? 0xFFD3D8DB : 0xFFEEF0F1);
        }
        for (int c = eersteKol; c <= laatsteKol; ++c) {
            const double x = std::floor(g.KolomX(c)) + 0.5;
            lijn({x, kop}, {x, g.Hoogte}, c % k == 0 ? 0xFF9AA5AB : 0xFFD3D8DB);
        }
        for (const TPlannerItem& it : beeld.Items) {
            const QRectF r = g.ItemRect(it.Start, it.Eind, it.Resource, it.Baan, it.Banen).adjusted(1, 0, -1, 0);
            // Appointments scrolled out of view, or without any area, leave no steps at all.
            if (r.isEmpty() || !r.intersects(raster))
                continue;
            vul(r, it.Vulling);
            const QRectF titel(r.left(), r.top(), r.width(), std::min(r.height(), 18.0));
            vul(titel, it.TitelVulling);
            tekst(titel.adjusted(7, 0, -3, 0), &titelFont, Qt::AlignLeft | Qt::AlignVCenter, it.TitelLetter, it.Titel,
                  true);
            // The body starts 1 px under the title bar. A rectangle 48 px high keeps 48 - 19 - 1 =
            // 28 px for text; with less than 8 px left the text is dropped.
            const QRectF lijf = r.adjusted(7, titel.height() + 1, -3, -1);
            if (lijf.height() >= 8)
                tekst(lijf, &lijfFont, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, it.Letter, it.Tekst, false);
            stappen.push_back(Stap(TStap::sRand, r.adjusted(0.5, 0.5, -0.5, -0.5), {}, QColor::fromRgba(it.Rand)));
            // Comes after the border, because the strip covers the border's left edge.
            vul(QRectF(r.left(), r.top(), 4, r.height()), it.Data % 7 == 0 ? 0xFF2E7D32 : 0xFF067897);
        }
        // The current-time line spans only Wednesday, columns 2k to 3k, here 10 to 15. The 2 is
        // written out and belongs with `addDays(2)` in `beeld.Nu`.
        const double nu = g.TijdlijnY(beeld.Nu);
        lijn({g.KolomX(2 * k), nu}, {g.KolomX(3 * k), nu}, 0xFFFF0000, 2);

        // Setting a clip rectangle replaces the previous one, so the ruler and later the header
        // need no reset in between.
        clip(QRectF(0, kop, g.LiniaalBreedte, g.Hoogte - kop));
        vul(QRectF(0, kop, g.LiniaalBreedte, g.Hoogte - kop), 0xFFF5F7F8);
        for (int r = eersteRij; r < laatsteRij; ++r) {
            // Only whole hours get a label: row 0 gives 32 × 15 = 480 minutes and the text 08:00,
            // rows 1 to 3 are skipped.
            const int minuten = (g.DisplayStart + r) * 15;
            if (minuten % 60 != 0)
                continue;
            tekst(QRectF(0, g.RijY(r) + 2, g.LiniaalBreedte - 8, 16), &liniaalFont, Qt::AlignRight | Qt::AlignTop,
                  0xFF5B6B73, QStringLiteral("%1:00").arg(minuten / 60, 2, 10, QLatin1Char('0')), false);
            const double y = std::floor(g.RijY(r)) + 0.5;
            lijn({g.LiniaalBreedte - 6, y}, {g.LiniaalBreedte, y}, 0xFFD3D8DB);
        }
        lijn({g.LiniaalBreedte - 0.5, kop}, {g.LiniaalBreedte - 0.5, g.Hoogte}, 0xFF9AA5AB);

        clip(QRectF(g.LiniaalBreedte, 0, g.Breedte - g.LiniaalBreedte, kop));
        vul(QRectF(g.LiniaalBreedte, 0, g.Breedte - g.LiniaalBreedte, kop), 0xFFF5F7F8);
        // `laatsteKol` is exclusive, hence the minus one: with 25 it gives day 24 / 5 = 4, where
        // 25 / 5 would add a day that has no visible column.
        for (int d = eersteKol / k; d <= (laatsteKol - 1) / k && d < g.Dagen; ++d) {
            const QRectF r = g.GroepRect(d);
            tekst(r.adjusted(4, 0, -4, 0), &groepFont, Qt::AlignCenter, 0xFF0C2B36, beeld.Groepen[size_t(d)], true);
            lijn({std::floor(r.left()) + 0.5, 0}, {std::floor(r.left()) + 0.5, kop}, 0xFF9AA5AB);
            lijn({r.left(), r.bottom() - 0.5}, {r.right(), r.bottom() - 0.5}, 0xFFD3D8DB);
        }
        for (int c = eersteKol; c < laatsteKol; ++c) {
            const QRectF r = g.KopRect(c);
            const bool vandaag = g.KolomDag(c) == beeld.Nu.date();
            tekst(r.adjusted(3, 0, -3, 0), vandaag ? &kopVandaag : &kopFont, Qt::AlignCenter,
                  vandaag ? 0xFF067897 : 0xFF0C2B36, beeld.Koppen[size_t(c)], true);
            const double x = std::floor(r.left()) + 0.5;
            lijn({x, r.top()}, {x, kop}, c % k == 0 ? 0xFF9AA5AB : 0xFFD3D8DB);
        }
        lijn({g.LiniaalBreedte, kop - 0.5}, {g.Breedte, kop - 0.5}, 0xFF9AA5AB);
        // The corner above the ruler lies outside the header's clip, so clipping goes off before
        // it is filled.
        stappen.push_back(Stap(TStap::sGeenClip));
        vul(QRectF(0, 0, g.LiniaalBreedte, kop), 0xFFF5F7F8);
    }

    bool Eigen()
    {
        QPainter p(&eigen);
        TekenPlanner(p, beeld);
        return true;
    }

    bool Kaal()
    {
        QPainter p(&kaal);
        for (const TStap& s : stappen)
            switch (s.Soort) {
            case TStap::sVul:
                p.fillRect(s.R, s.Kleur);
                break;
            case TStap::sLijn:
                p.setPen(QPen(s.Kleur, s.Dikte));
                p.drawLine(s.L);
                break;
            case TStap::sTekst:
                p.setPen(s.Kleur);
                p.setFont(*s.Font);
                p.drawText(s.R, s.Vlaggen, s.Tekst);
                break;
            case TStap::sRand:
                p.setPen(s.Kleur);
                p.setBrush(Qt::NoBrush);
                p.drawRect(s.R);
                break;
            case TStap::sClip:
                p.setClipRect(s.R);
                break;
            case TStap::sGeenClip:
                p.setClipping(false);
                break;
            }
        return true;
    }

    TPlannerBeeld beeld;
    std::vector<TNietBeschikbaar> nb;
    // Must stay declared before `kaal`, whose initializer reads this image's size and format.
    QImage eigen;
    QImage kaal;
    QFont titelFont = Letter(11, true);
    QFont lijfFont = Letter(10, false);
    QFont liniaalFont = Letter(11, false);
    QFont groepFont = Letter(12, true);
    QFont kopFont = Letter(11, false);
    QFont kopVandaag = Letter(11, true);
    std::vector<TStap> stappen;
};

// Built on the first call and not during static initialisation, since fonts need a QGuiApplication
// to exist first. Later calls reuse the same frame and step list.
TOpzet& Opzet()
{
    static TOpzet o;
    return o;
}

void Frame(benchmark::State& state, bool meetEigen)
{
    TOpzet& o = Opzet();
    // Both sides must paint the very same frame.
    o.Eigen();
    // Painted once outside the measurement, which also fills both images for the comparison below.
    o.Kaal();
    if (o.eigen != o.kaal) {
        state.SkipWithError("de twee beelden verschillen");
        return;
    }
    BeurtOmBeurt(state, meetEigen, [&] { return o.Eigen(); }, [&] { return o.Kaal(); });
}

// The initializer runs at program start and registers the benchmark as a side effect; the constant
// only gives it a place to run.
const bool Geregistreerd = [] {
    RegistreerBeide("Planner_Week", Frame, 1.2);
    return true;
}();

} // namespace
