/*
 * Routes files dropped on one main window to the topmost registered control under the mouse.
 * Controls sit in a shared list; while dragging, the list is searched for the point and a
 * highlight is laid over the match. On the drop the files are read into memory at once, and the
 * control's callback runs later from the event loop with the contents and any problems found.
 * Window, highlight and controls are held by guarded pointers, so a destroyed widget reads as
 * null. The window must be registered before highlights can appear.
 */
#include "uKvlBestandDrop.h"

#include "uBestandDrop.h"
#include "uKvlFoto.h"
#include "uKvlThema.h"
#include "uLogboek.h"
#include "uLokaalBestand.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <stdexcept>

namespace {

// One registration; its place in the list decides precedence, later entries winning.
struct TDoel {
    QPointer<QWidget> Control;
    TKvlDropTekst Tekst;
    TKvlBestandenEvent OpDrop;
};

class TOplichter : public QWidget {
public:
    explicit TOplichter(QWidget* ouder) : QWidget(ouder)
    {
        // Lets mouse events through to the control the highlight covers.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        FTekst = new QLabel(this);
        FTekst->setWordWrap(true);
        FTekst->setAlignment(Qt::AlignCenter);
        FTekst->setTextFormat(Qt::PlainText);
        QFont f = FTekst->font();
        f.setPixelSize(20);
        f.setBold(true);
        FTekst->setFont(f);
        QPalette p = FTekst->palette();
        p.setColor(QPalette::WindowText, QColor::fromRgba(Thema().Primair));
        FTekst->setPalette(p);
    }
    QLabel* FTekst;

protected:
    void resizeEvent(QResizeEvent*) override { FTekst->setGeometry(rect()); }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor vul = QColor::fromRgba(Thema().Primair);
        vul.setAlpha(0x26);
        QPen pen(QColor::fromRgba(Thema().Primair), 3, Qt::DashLine);
        p.setPen(pen);
        p.setBrush(vul);
        // The 3 px pen is centred on the outline, so 1.5 px of inset keeps the border from being
        // clipped.
        p.drawRoundedRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5), 10, 10);
    }
};

std::vector<TDoel>& Doelen()
{
    static std::vector<TDoel> lijst;
    return lijst;
}

QPointer<QWidget>& HoofdVenster()
{
    static QPointer<QWidget> v;
    return v;
}

QPointer<TOplichter>& Oplichter()
{
    static QPointer<TOplichter> o;
    return o;
}

bool Zichtbaar(const QWidget* w)
{
    return w && w->isVisible();
}

// Searches from the newest registration back; the point is in window coordinates. An empty text
// means the control declines this point, so an older one beneath it still gets its chance. The
// pointer returned goes into the list and holds only until a registration is added or removed.
const TDoel* ZoekDoel(const QPoint& punt, QString& tekst)
{
    auto& l = Doelen();
    for (auto it = l.rbegin(); it != l.rend(); ++it) {
        QWidget* c = it->Control;
        if (!Zichtbaar(c))
            continue;
        const QRect r(c->mapTo(c->window(), QPoint(0, 0)), c->size());
        if (!r.contains(punt)) // QRect: right and bottom edges are outside
            continue;
        tekst = it->Tekst ? it->Tekst(punt) : QStringLiteral("Loslaten");
        if (!tekst.isEmpty())
            return &*it;
    }
    return nullptr;
}

void VerbergOplichter()
{
    if (Oplichter())
        Oplichter()->hide();
}

void ToonOplichter(const TDoel& d, const QString& tekst)
{
    QWidget* hoofd = HoofdVenster();
    if (!hoofd)
        return;
    // Null the first time, and again after the window that owned the highlight was destroyed.
    if (!Oplichter())
        Oplichter() = new TOplichter(hoofd);
    QWidget* c = d.Control;
    // Placed in the main window's coordinates, 6 px inside the control: one of 200x100 at (50,40)
    // gives 188x88 at (56,46).
    Oplichter()->setGeometry(QRect(c->mapTo(hoofd, QPoint(0, 0)), c->size()).adjusted(6, 6, -6, -6));
    Oplichter()->FTekst->setText(tekst);
    Oplichter()->show();
    Oplichter()->raise();
}

void Geef(const TDoel& d, const QStringList& paden, const QPoint& punt, QString melding)
{
    // Read before returning: mail attachments lie in a temporary folder that is removed once the
    // drop callback is done, so the delayed call below could no longer open them.
    auto bestanden = KvlLeesBestanden(paden, melding);
    // Copied, because the list entry may be gone by the time the timer fires.
    auto opDrop = d.OpDrop;
    // Not for a control that went meanwhile.
    QTimer::singleShot(0, d.Control.data(), [opDrop, bestanden = std::move(bestanden), punt, melding] {
        // With no files but a message the callback still runs, so that refusals reach the user.
        if (!opDrop || (bestanden.empty() && melding.isEmpty()))
            return;
        // An exception must not escape into Qt's event loop.
        try {
            opDrop(bestanden, punt, melding);
        } catch (const std::exception& e) {
            LogUitzondering(e, QStringLiteral("Bestanden slepen"));
        } catch (...) {
            LogFout(QStringLiteral("Bestanden slepen: onbekende fout"));
        }
    });
}

} // namespace

void KvlBestandDropDoel(QWidget* control, TKvlDropTekst tekst, TKvlBestandenEvent opDrop)
{
    if (!control)
        return;
    // Registering again replaces the old entry and moves the control to the end, thus on top.
    KvlBestandDropWeg(control);
    Doelen().push_back({control, std::move(tekst), std::move(opDrop)});
    QObject::connect(control, &QObject::destroyed, [control] {
        auto& l = Doelen();
        // Qt clears guarded pointers before it emits destroyed, so the null test is what finds the
        // entry here.
        l.erase(std::remove_if(l.begin(), l.end(), [&](const TDoel& d) { return d.Control.isNull() || d.Control == control; }),
                l.end());
    });
}

void KvlBestandDropWeg(QWidget* control)
{
    auto& l = Doelen();
    l.erase(std::remove_if(l.begin(), l.end(), [&](const TDoel& d) { return d.Control.isNull() || d.Control == control; }),
            l.end());
}

QWidget* KvlBestandDropZoek(const QPoint& punt, QString* tekst)
{
    QString t;
    const TDoel* d = ZoekDoel(punt, t);
    if (tekst)
        *tekst = t;
    return d ? d->Control.data() : nullptr;
}

QWidget* KvlBestandDropOplichter()
{
    return Oplichter();
}

// Besides answering whether a drop is welcome, this moves or hides the highlight, so it is meant
// to be asked on every drag move.
bool KvlBestandDropBoven(const QStringList&, const QPoint& punt)
{
    QString t;
    const TDoel* d = ZoekDoel(punt, t);
    if (d)
        ToonOplichter(*d, t);
    else
        VerbergOplichter();
    return d != nullptr;
}

void KvlBestandDropLos(const QStringList& bestanden, const QPoint& punt)
{
    VerbergOplichter();
    QString t;
    if (const TDoel* d = ZoekDoel(punt, t))
        Geef(*d, bestanden, punt, {});
}

void KvlBestandDropVerlaten()
{
    VerbergOplichter();
}

void KvlBestandDropAan(QWidget* vorm)
{
    if (!vorm)
        return;
    // Already registered and its drop target still exists: nothing to do.
    if (HoofdVenster() == vorm && vorm->findChild<TBestandDrop*>(QString(), Qt::FindDirectChildrenOnly))
        return;
    HoofdVenster() = vorm;
    QPointer<QWidget> v = vorm;
    auto* doel = BestandDropRegistreer(
        vorm,
        [v](const QStringList& paden, const QPoint& scherm, const QString& melding) {
            VerbergOplichter();
            if (!v)
                return;
            // Drops arrive in screen coordinates; targets are searched in those of the window.
            const QPoint p = v->mapFromGlobal(scherm);
            QString t;
            if (const TDoel* d = ZoekDoel(p, t))
                Geef(*d, paden, p, melding);
        },
        [v](const QPoint& scherm) { return v && KvlBestandDropBoven({}, v->mapFromGlobal(scherm)); },
        [] { VerbergOplichter(); });
    if (!doel)
        LogWaarschuwing(QStringLiteral("Bestanden slepen: het venster kon niet als doel worden aangemeld"));
}

void KvlBestandDropUit()
{
    VerbergOplichter();
    // Must precede the reset below, which forgets the window to sign off.
    if (HoofdVenster())
        BestandDropAfmelden(HoofdVenster());
    HoofdVenster() = nullptr;
}

// Answers the readable files in the order given; each refusal is appended to the message as its
// own bulleted line, keeping what it already held.
std::vector<TKvlBestand> KvlLeesBestanden(const QStringList& paden, QString& melding)
{
    std::vector<TKvlBestand> uit;
    const QString punt = QStringLiteral("\r\n") + QChar(0x2022) + QLatin1Char(' ');
    for (const QString& pad : paden) {
        const QFileInfo fi(pad);
        if (fi.isDir()) {
            melding += punt + fi.fileName() + QStringLiteral(": een map (sleep de bestanden zelf)");
            continue;
        }
        // Neither folder nor file, such as a path that has vanished: skipped without a line in the
        // message.
        if (!fi.isFile())
            continue;
        TKvlBestand b;
        b.Naam = fi.fileName();
        b.Mime = KvlMimeType(b.Naam);
        if (b.Mime.isEmpty()) {
            melding += punt + b.Naam + QStringLiteral(": bestandstype niet ondersteund (alleen pdf en foto's)");
            continue;
        }
        if (fi.size() > KvlMaxFotoGrootte) {
            melding += punt + b.Naam + QStringLiteral(": groter dan 15 MB");
            continue;
        }
        // A read that fails answers no bytes: that is no empty document.
        QString reden;
        // The limit is one byte over the maximum, and the bytes read are measured again below,
        // since the file may have grown after the first size check. A file of exactly the maximum
        // is accepted.
        if (!LeesLokaalBestand(pad, b.Bytes, reden, KvlMaxFotoGrootte + 1)) {
            melding += punt + b.Naam + QStringLiteral(": ") + reden;
            continue;
        }
        if (b.Bytes.size() > KvlMaxFotoGrootte) {
            melding += punt + b.Naam + QStringLiteral(": groter dan 15 MB");
            continue;
        }
        // An empty scan or attachment is no document to read in.
        if (b.Bytes.isEmpty()) {
            melding += punt + b.Naam + QStringLiteral(": het bestand is leeg (0 bytes)");
            continue;
        }
        uit.push_back(std::move(b));
    }
    return uit;
}
