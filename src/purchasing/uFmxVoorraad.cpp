/*
 * Turns what a user picks or types into checked values, and runs slow calls behind a blocking
 * layer. The file picker goes from the dialog to the type, then the size, then the reading, and
 * hands over bytes only after the last check. The number and amount readers fall back to a default
 * or zero instead of reporting an error. The wait layer lives no longer than its form or receiver,
 * and is dismissed before either callback runs.
 */
#include "uFmxVoorraad.h"

#include "uKvlRapport.h"
#include "uKvlTaak.h"
#include "uKvlVenster.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <memory>

namespace {

const QString FotoFilter = QStringLiteral("Foto's (*.jpg *.jpeg *.png *.webp *.heic);;Alle bestanden (*)");
const QString DocumentFilter = QStringLiteral(
    "Documenten (*.pdf *.jpg *.jpeg *.png *.webp *.heic *.doc *.docx *.xls *.xlsx *.txt);;Alle bestanden (*)");

} // namespace

QString MimeVoorExtensie(const QString& bestand)
{
    // A point starts an extension only when it comes after the last separator of either kind. In
    // "map.v2/foto" the last point is at 3 and the slash at 6, so the result is empty rather than
    // ".v2/foto".
    const int punt = bestand.lastIndexOf(QLatin1Char('.'));
    const int streep = std::max(bestand.lastIndexOf(QLatin1Char('/')), bestand.lastIndexOf(QLatin1Char('\\')));
    if (punt < 0 || punt < streep)
        return {};
    const QString ext = bestand.mid(punt).toLower();
    static const std::pair<const char16_t*, const char16_t*> tabel[] = {
        {u".pdf", u"application/pdf"},
        {u".jpg", u"image/jpeg"},
        {u".jpeg", u"image/jpeg"},
        {u".png", u"image/png"},
        {u".webp", u"image/webp"},
        {u".heic", u"image/heic"},
        {u".doc", u"application/msword"},
        {u".docx", u"application/vnd.openxmlformats-officedocument.wordprocessingml.document"},
        {u".xls", u"application/vnd.ms-excel"},
        {u".xlsx", u"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"},
        {u".txt", u"text/plain"},
    };
    for (const auto& [e, m] : tabel)
        if (ext == QStringView(e))
            return QString::fromUtf16(m);
    return {};
}

QString ExtensieVoorMime(const QString& mime)
{
    // Everything not named here, an empty type included, ends as ".jpg".
    if (mime == u"image/png")
        return QStringLiteral(".png");
    if (mime == u"image/webp")
        return QStringLiteral(".webp");
    if (mime == u"image/heic")
        return QStringLiteral(".heic");
    if (mime == u"application/pdf")
        return QStringLiteral(".pdf");
    return QStringLiteral(".jpg");
}

bool KiesBestand(const QString& titel, bool alleenFoto, QString& naam, QString& mime, QByteArray& bytes)
{
    // The outputs are cleared first, so nothing of an earlier pick survives a cancel. After a
    // refusal naam and mime can be filled while bytes is empty: only the return value tells that a
    // file was taken.
    bytes.clear();
    naam.clear();
    mime.clear();
    KvlBestandVraag v;
    v.titel = titel;
    v.filter = alleenFoto ? FotoFilter : DocumentFilter;
    const QString pad = KvlVraagBestand(QApplication::activeWindow(), v);
    if (pad.isEmpty())
        return false;
    naam = QFileInfo(pad).fileName();
    mime = MimeVoorExtensie(pad);
    // The dialog's filter also offers all files, so the kind has to be checked again here.
    if (mime.isEmpty() || (alleenFoto && !mime.startsWith(QStringLiteral("image/")))) {
        KvlMelding(alleenFoto ? QStringLiteral("Kies een foto (JPEG, PNG, WEBP of HEIC).")
                              : QStringLiteral(
                                    "Dit bestandstype wordt niet ondersteund (PDF, foto, Word, Excel of tekst)."));
        return false;
    }
    // Checked before reading, so a huge file is not loaded just to be refused. A file of exactly
    // KiesBestandMax bytes passes.
    if (QFileInfo(pad).size() > KiesBestandMax) {
        KvlMelding(QStringLiteral("Het bestand is groter dan 15 MB."));
        return false;
    }
    QFile f(pad);
    // A file that cannot be opened or read throws, unlike a refusal, which shows a message and
    // returns false; callers need to handle both.
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("Het bestand \u201C%1\u201D kon niet worden gelezen.").arg(naam).toStdString());
    // at most one byte past the limit: the file may have grown since
    QByteArray inhoud = f.read(KiesBestandMax + 1);
    if (f.error() != QFileDevice::NoError)
        throw std::runtime_error(QStringLiteral("Het bestand \u201C%1\u201D kon niet worden gelezen.").arg(naam).toStdString());
    if (inhoud.size() > KiesBestandMax) {
        KvlMelding(QStringLiteral("Het bestand is groter dan 15 MB."));
        return false;
    }
    bytes = std::move(inhoud);
    KvlStaOpenenToe(pad);
    return true;
}

int LeesGetal(const QString& tekst, int standaard)
{
    // only digits with an optional sign: a locale's parser would take "2,500"
    // as two thousand five hundred
    const QString t = tekst.trimmed();
    const qsizetype begin = (t.startsWith(u'-') || t.startsWith(u'+')) ? 1 : 0;
    if (t.size() == begin)
        return standaard;
    for (qsizetype i = begin; i < t.size(); ++i)
        if (t[i] < u'0' || t[i] > u'9')
            return standaard;
    // Digits alone can still be too large: "3000000000" passes the loop but does not fit an int,
    // so the default comes back.
    bool ok = false;
    const int n = t.toInt(&ok, 10);
    return ok ? n : standaard;
}

Currency LeesBedragOfNul(const QString& tekst)
{
    // The result does not tell an entered zero from unreadable text.
    Currency c;
    return LeesEuro(tekst, c) ? c : Currency();
}

QString BedragInvoerTekst(Currency bedrag)
{
    const Currency::TCenten c = bedrag.Centen();
    return (c.Negatief ? QStringLiteral("-") : QString()) + Currency::CentenTekst(c.Aantal, u",");
}

void KvlMetWachtLaag(TKvlTaak& taak, QWidget* vorm, QObject* ontvanger, const QString& tekst, std::function<QString()> werk,
                     std::function<void(const QString&)> klaar, std::function<void(const QString&)> fout)
{
    // Without a form the work runs with no layer. The guarded pointer turns null when the form or
    // the receiver takes the layer along, and weg then does nothing.
    QPointer<TKvlDimLaag> laag;
    if (vorm) {
        laag = new TKvlDimLaag(vorm);
        laag->ZetVulling(0x66000000);
        auto* l = KvlTekst(laag, tekst, Thema().KopGrootte, 0xFFFFFFFF, true);
        l->setAlignment(Qt::AlignCenter);
        KvlZetUitlijn(l, KvlUitlijn::Vullen);
        laag->OpToets = [](QKeyEvent*) { return true; };
        laag->show();
        laag->raise();
        laag->setFocus();
        // a receiver that goes away takes its layer along: no answer comes
        if (ontvanger)
            QObject::connect(ontvanger, &QObject::destroyed, laag, &QObject::deleteLater);
    }
    auto weg = [laag] {
        if (laag)
            Opruimen(laag);
    };
    // Both ends dismiss the layer before calling on, so a message or window opened by the callback
    // does not have to compete with it for the keys. Either callback may be empty.
    taak.Start<QString>(
        std::move(werk),
        [weg, klaar = std::move(klaar)](QString uit) {
            weg();
            if (klaar)
                klaar(uit);
        },
        [weg, fout = std::move(fout)](const QString& t) {
            weg();
            if (fout)
                fout(t);
        });
}
