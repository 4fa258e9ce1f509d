#include "uKvlVeld.h"

#include "uKvlBouw.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QFontMetricsF>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProxyStyle>
#include <QTextDocument>
#include <QTextEdit>
#include <QTranslator>
#include <cmath>

namespace {

class TAlleenLezenKijker : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::ReadOnlyChange)
            if (auto* w = qobject_cast<QWidget*>(o))
                Toon(w);
        return false;
    }

private:
    static void Toon(QWidget* w)
    {
        bool alleenLezen;
        if (auto* l = qobject_cast<QLineEdit*>(w))
            alleenLezen = l->isReadOnly();
        else if (auto* m = qobject_cast<QPlainTextEdit*>(w))
            alleenLezen = m->isReadOnly();
        else if (auto* t = qobject_cast<QTextEdit*>(w))
            alleenLezen = t->isReadOnly();
        else if (auto* s = qobject_cast<QAbstractSpinBox*>(w))
            alleenLezen = s->isReadOnly();
        else
            return;
        static const char* const Eigen = "kvlBasisBewerkbaar";
        const QVariant bewaard = w->property(Eigen);
        QPalette p = w->palette();
        if (alleenLezen) {
            if (!bewaard.isValid())
                w->setProperty(Eigen, p.brush(QPalette::Active, QPalette::Base));
            const QColor grijs = KvlKleur(Thema().Achtergrond);
            for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive})
                p.setColor(g, QPalette::Base, grijs);
        } else {
            if (!bewaard.isValid())
                return;
            for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive})
                p.setBrush(g, QPalette::Base, bewaard.value<QBrush>());
            w->setProperty(Eigen, QVariant());
        }
        w->setPalette(p);
    }
};

} // namespace

void KvlToonAlleenLezen()
{
    static QPointer<TAlleenLezenKijker> kijker;
    if (kijker || !qApp)
        return;
    kijker = new TAlleenLezenKijker(qApp);
    qApp->installEventFilter(kijker);
}

namespace {
// Qt's calendar leaves its month arrows without a tip or a name, so a
// screen reader says nothing there: they get them in Dutch before they are
// first shown.
class TKalenderPijlen : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::Polish || !o->isWidgetType())
            return false;
        const QString naam = o->objectName();
        if (naam == u"qt_calendar_prevmonth")
            Noem(static_cast<QWidget*>(o), QStringLiteral("Vorige maand"));
        else if (naam == u"qt_calendar_nextmonth")
            Noem(static_cast<QWidget*>(o), QStringLiteral("Volgende maand"));
        return false;
    }

private:
    static void Noem(QWidget* w, const QString& tekst)
    {
        if (w->toolTip().isEmpty())
            w->setToolTip(tekst);
        if (w->accessibleName().isEmpty())
            w->setAccessibleName(tekst);
    }
};
} // namespace

bool KvlQtNederlands()
{
    static QPointer<QTranslator> vertaling;
    if (vertaling || !qApp)
        return bool(vertaling);
    static QPointer<TKalenderPijlen> pijlen;
    if (!pijlen) {
        pijlen = new TKalenderPijlen(qApp);
        qApp->installEventFilter(pijlen);
    }
    auto* t = new QTranslator(qApp);
    if (!t->load(QStringLiteral("qtbase_nl"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete t;
        return false;
    }
    QCoreApplication::installTranslator(t);
    vertaling = t;
    return true;
}

namespace {
// The style draws a frame's edges as lines of one pixel on whole pixels; at
// a fractional scale those fall between the screen's pixels and some are
// not drawn at all (a memo without its lower edge). Smoothed and centred
// on the pixels, every edge shows.
class TRandStijl : public QProxyStyle {
public:
    void drawPrimitive(PrimitiveElement e, const QStyleOption* o, QPainter* p, const QWidget* w) const override
    {
        const qreal schaal = p->device() ? p->device()->devicePixelRatioF() : 1;
        if (e != PE_Frame || schaal == std::round(schaal)) {
            QProxyStyle::drawPrimitive(e, o, p, w);
            return;
        }
        p->save();
        p->setRenderHint(QPainter::Antialiasing, true);
        p->translate(0.5, 0.5);
        QProxyStyle::drawPrimitive(e, o, p, w);
        p->restore();
    }
};
} // namespace

void KvlProgrammaWeergave()
{
    if (!qApp)
        return;
    KvlToonAlleenLezen();
    KvlQtNederlands();
    static QPointer<QStyle> stijl;
    if (!stijl) {
        stijl = new TRandStijl;
        QApplication::setStyle(stijl);
    }
}

bool KvlMemoToont(const QPlainTextEdit* memo, const QString& tekst)
{
    if (!memo)
        return true;
    // What the memo made of the text when it was given (CR LF and a lone CR
    // as one break, say), not the text itself.
    QTextDocument zo;
    zo.setPlainText(tekst);
    return memo->toPlainText() == zo.toPlainText();
}

namespace {
QString MemoSchoon(const QString& tekst, KvlMemoSchoon schoon)
{
    switch (schoon) {
    case KvlMemoSchoon::Rand:
        return tekst.trimmed();
    case KvlMemoSchoon::Staart: {
        qsizetype n = tekst.size();
        while (n > 0 && tekst[n - 1].isSpace())
            --n;
        return tekst.left(n);
    }
    case KvlMemoSchoon::Niets:
        break;
    }
    return tekst;
}
} // namespace

QString KvlMemoTekst(const QPlainTextEdit* memo, const QString& opgeslagen, KvlMemoSchoon schoon)
{
    // Untouched: the stored text exactly as it came, so a save for another
    // field changes nothing of it (a letterhead's blank lines included).
    if (!memo || KvlMemoToont(memo, opgeslagen))
        return opgeslagen;
    return MetCrLf(MemoSchoon(memo->toPlainText(), schoon));
}

std::optional<QString> KvlMemoNullTekst(const QPlainTextEdit* memo, const std::optional<QString>& opgeslagen,
                                        KvlMemoSchoon schoon)
{
    if (!memo || KvlMemoToont(memo, opgeslagen.value_or(QString())))
        return opgeslagen;
    const QString tekst = MemoSchoon(memo->toPlainText(), schoon);
    if (tekst.trimmed().isEmpty())
        return std::nullopt;
    return MetCrLf(tekst);
}

int KvlTekensBreedte(const QFont& letter, int tekens)
{
    // Letters of both cases and digits, as names, amounts and messages
    // have them; the font's own average leans on the narrow lower case.
    static const QString Tekens = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789");
    return int(std::ceil(tekens * QFontMetricsF(letter).horizontalAdvance(Tekens) / Tekens.size()));
}
