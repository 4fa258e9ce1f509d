/*
 * Paints a blurred rounded rectangle behind a card by stretching one small image in nine pieces.
 * The shadow is a sibling of the card and watches it through an event filter: moving, resizing and
 * restacking place it again, showing and hiding are copied. The image is made at the first paint
 * and again when the pixel ratio changes. It does not depend on the card's size, so resizing needs
 * no new blur.
 */
#include "uKvlSchaduw.h"

#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <cmath>

// Qt's own blur, the one its drop-shadow effect uses: the same look.
Q_DECL_IMPORT void qt_blurImage(QPainter* p, QImage& blurImage, qreal radius, bool quality, bool alphaOnly,
                                int transposed = 0);

// A card of 100 x 50 at (10, 10), moved by (0, 3) with blur 12, gives 124 x 74 at (-2, 1).
QRect KvlSchaduwPlek(const QRect& kaart, QPoint verschuiving, int vervaging)
{
    return kaart.translated(verschuiving).adjusted(-vervaging, -vervaging, vervaging, vervaging);
}

// With tile 74 and corner 36 the tile's middle is 2 wide. A target 124 wide is split into 36, 52
// and 36; one 51 wide into 25, 1 and 25. The tile must be at least two corners wide, or its middle
// turns negative.
std::array<TKvlSchaduwStuk, 9> KvlSchaduwStukken(int tegel, int hoek, const QRect& doel)
{
    const int midden = tegel - 2 * hoek;
    const int bronX[] = {0, hoek, hoek + midden};
    const int bronB[] = {hoek, midden, hoek};
    const int hx = std::min(hoek, doel.width() / 2);
    const int hy = std::min(hoek, doel.height() / 2);
    // Counted from left plus width, because QRect::right lies one pixel before the real edge.
    const int doelX[] = {doel.left(), doel.left() + hx, doel.left() + doel.width() - hx};
    const int doelB[] = {hx, doel.width() - 2 * hx, hx};
    const int doelY[] = {doel.top(), doel.top() + hy, doel.top() + doel.height() - hy};
    const int doelH[] = {hy, doel.height() - 2 * hy, hy};
    std::array<TKvlSchaduwStuk, 9> stukken;
    // Stored row by row. The tile is square, so the same source table serves for both directions.
    for (int rij = 0; rij < 3; ++rij)
        for (int kol = 0; kol < 3; ++kol)
            stukken[rij * 3 + kol] = {QRect(bronX[kol], bronX[rij], bronB[kol], bronB[rij]),
                                      QRect(doelX[kol], doelY[rij], doelB[kol], doelH[rij])};
    return stukken;
}

namespace {

class TKvlSchaduw : public QWidget {
public:
    // Made in the card's parent, so that it can lie under the card and reach outside it. The card
    // must therefore have a parent.
    TKvlSchaduw(QWidget* kaart, qreal hoek, QPoint verschuiving, int vervaging, QColor kleur)
        : QWidget(kaart->parentWidget()), FKaart(kaart), FHoek(hoek), FVerschuiving(verschuiving),
          FVervaging(std::max(0, vervaging)), FKleur(kleur)
    {
        setObjectName(QStringLiteral("KvlSchaduw"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        // A corner holds the rounding and the blur's reach on both sides of
        // the edge; between the corners the tile is the same along the edge.
        FRand = static_cast<int>(std::ceil(FHoek)) + 2 * FVervaging;
        kaart->installEventFilter(this);
        // The parent owns the shadow, not the card, so the end of the card has to be passed on.
        QObject::connect(kaart, &QObject::destroyed, this, &QObject::deleteLater);
        Volg();
        // A card that was not shown yet also counts as hidden. Hiding the shadow for that would
        // keep it away when the parent appears, so a deliberate hide is required; otherwise the
        // shadow comes up with the parent.
        if (kaart->testAttribute(Qt::WA_WState_ExplicitShowHide) && kaart->isHidden())
            hide();
        else if (kaart->isVisible())
            show();
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (o == FKaart) {
            switch (e->type()) {
            case QEvent::Move:
            case QEvent::Resize:
            case QEvent::ZOrderChange:
                Volg();
                break;
            case QEvent::Show:
                Volg();
                show();
                break;
            case QEvent::Hide:
                hide();
                break;
            default:
                break;
            }
        }
        // The filter only watches; the card still gets its event.
        return false;
    }

    void paintEvent(QPaintEvent*) override
    {
        const qreal dpr = devicePixelRatioF();
        if (FTegel.isNull() || FTegel.devicePixelRatio() != dpr)
            MaakTegel(dpr);
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        for (const TKvlSchaduwStuk& s : KvlSchaduwStukken(TegelZijde(), FRand, rect())) {
            if (s.Doel.isEmpty() || s.Bron.isEmpty())
                continue;
            // The source is counted in image pixels, the target in logical ones: at ratio 2 a
            // corner of 36 reads 72 pixels.
            const QRectF bron(s.Bron.x() * dpr, s.Bron.y() * dpr, s.Bron.width() * dpr, s.Bron.height() * dpr);
            p.drawImage(QRectF(s.Doel), FTegel, bron);
        }
    }

private:
    // Even, so that the blur's half-size pass loses no pixel.
    int TegelZijde() const { return 2 * FRand + 2; }

    void Volg()
    {
        // The card can be gone already while deleteLater still waits for the event loop.
        if (!FKaart)
            return;
        setGeometry(KvlSchaduwPlek(FKaart->geometry(), FVerschuiving, FVervaging));
        stackUnder(FKaart);
    }

    // The card's shape blurred, then coloured, as Qt's drop-shadow filter
    // does it.
    void MaakTegel(qreal dpr)
    {
        const int zijde = TegelZijde();
        QImage vorm(QSize(zijde, zijde) * dpr, QImage::Format_ARGB32_Premultiplied);
        vorm.setDevicePixelRatio(dpr);
        vorm.fill(Qt::transparent);
        {
            QPainter p(&vorm);
            p.setRenderHint(QPainter::Antialiasing);
            QPainterPath pad;
            // Set in by the blur on all sides, so the soft edge fits: radius 12 and blur 12 give a
            // tile of 74 with a shape of 50.
            const QRectF kaart(FVervaging, FVervaging, zijde - 2 * FVervaging, zijde - 2 * FVervaging);
            pad.addRoundedRect(kaart, FHoek, FHoek);
            p.fillPath(pad, Qt::black);
        }
        QImage wazig(vorm.size(), QImage::Format_ARGB32_Premultiplied);
        wazig.setDevicePixelRatio(dpr);
        wazig.fill(Qt::transparent);
        {
            QPainter p(&wazig);
            // Blurs the alpha alone; the black of the shape does not matter, as the colour comes
            // next.
            qt_blurImage(&p, vorm, FVervaging, false, true);
        }
        {
            QPainter p(&wazig);
            // SourceIn multiplies the colour by the alpha already there: a colour with alpha 46
            // stays 46 where the shape is full and becomes 23 where it is half.
            p.setCompositionMode(QPainter::CompositionMode_SourceIn);
            p.fillRect(QRectF(0, 0, zijde, zijde), FKleur);
        }
        FTegel = std::move(wazig);
    }

    QPointer<QWidget> FKaart;
    qreal FHoek;
    QPoint FVerschuiving;
    int FVervaging;
    QColor FKleur;
    int FRand = 0;
    QImage FTegel;
};

} // namespace

void KvlGeefSchaduw(QWidget* kaart, qreal hoek, QPoint verschuiving, int vervaging, QColor kleur)
{
    // The new widget belongs to the card's parent, so no pointer is kept. Without a card or parent
    // nothing happens.
    if (kaart && kaart->parentWidget())
        new TKvlSchaduw(kaart, hoek, verschuiving, vervaging, kleur);
}
