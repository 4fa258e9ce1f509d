/*
 * Shows a client's dossier photos as a list beside one large picture, and adds new ones. Laad
 * fetches only the list data; the picture itself is fetched when KiesFoto handles a tap on a row.
 * Rows carry an index into FFotos, so a change to that vector has to be followed by VulLijst.
 * Adding runs from ToevoegenTik through the photo picker to Voeg, which posts the photo and then
 * calls Laad to read the list again. Exceptions from the service calls are caught and shown as
 * messages.
 */
#include "uFmxDossierFotos.h"

#include "uClientSession.h"
#include "uFout.h"
#include "uGebruikersTekst.h"
#include "uFmxKlantKaart.h"
#include "uKlantData.h"
#include "uKlantRegels.h"
#include "uKlok.h"
#include "uKvlFoto.h"
#include "uServiceInterfaces.h"

#include <QCryptographicHash>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <algorithm>
#include <cmath>

namespace {
// Rounds to the nearest whole pixel, so 7.6 gives 8 where a plain cast would give 7.
int Px(float f)
{
    return int(std::lround(f));
}
} // namespace

TFotoBeeld::TFotoBeeld(QWidget* ouder) : QWidget(ouder) {}

// Passing a null image is how the other code blanks the picture, since paintEvent then draws
// nothing. update() only schedules the repaint.
void TFotoBeeld::Zet(const QImage& beeld)
{
    FBeeld = beeld;
    update();
}

void TFotoBeeld::paintEvent(QPaintEvent*)
{
    if (FBeeld.isNull())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // The target is worked out from the current rect() at every paint, so the picture follows a
    // resize without stored geometry.
    p.drawImage(FotoVak(FBeeld.size(), rect()), FBeeld);
}

// Within each container the edges are docked first and the filling widget last: button before
// description field, bar before list, list and divider before picture.
TFmxDossierFotos::TFmxDossierFotos(QObject* eigenaar, QWidget* vorm, QWidget* ouder) : QObject(eigenaar), FForm(vorm)
{
    const TKvlThema t = Thema();
    const int m = Px(t.Marge);
    QWidget* doel = KvlDoel(ouder);
    auto* links = new QWidget(doel);
    KvlDock(links, KvlUitlijn::Links, {}, 340);
    TKvlDock::Van(links);
    auto* balk = new QWidget(links);
    KvlDock(balk, KvlUitlijn::Boven, QMargins(m, 0, 8, 0), -1, 46);
    TKvlDock::Van(balk);
    FKnopToevoegen = KaartKnop(balk, QStringLiteral("Foto toevoegen..."), 0, KvlUitlijn::Rechts, QMargins(8, 8, 0, 8),
                               150, -1, [this] { ToevoegenTik(); });
    edOmschrijving = new QLineEdit(balk);
    edOmschrijving->setPlaceholderText(QStringLiteral("Omschrijving (optioneel)"));
    edOmschrijving->setAccessibleName(QStringLiteral("Omschrijving"));
    KvlDock(edOmschrijving, KvlUitlijn::Vullen, QMargins(0, 9, 0, 9));
    FLijst = new TKvlScroll(links);
    KvlDock(FLijst, KvlUitlijn::Vullen, QMargins(m, 0, 8, 8));

    auto* scheiding = new TKvlVlak(doel);
    scheiding->ZetVulling(t.Lijn);
    KvlDock(scheiding, KvlUitlijn::Links, {}, 1);

    FBeeld = new TFotoBeeld(doel);
    KvlDock(FBeeld, KvlUitlijn::Vullen, QMargins(8, 4, m, 8));
}

void TFmxDossierFotos::Laad(int klantId)
{
    FKlantId = klantId;
    // Selection, photos and picture are reset before the fetch, so a failed call cannot leave the
    // previous client's photos on screen under the new client.
    FGekozen = -1;
    FFotos.clear();
    FBeeld->Zet({});
    try {
        const auto lijst = TClientSession::Instance().Service<IKlantDossierService>().Fotos(klantId);
        for (const TDossierFotoInfo& i : lijst) {
            TDossierFoto f;
            f.Id = i.Id;
            f.Datum = i.Datum;
            // An empty description leaves the optional field unset; VulLijst turns that back into
            // an empty text.
            if (!i.Omschrijving.isEmpty())
                f.Omschrijving = i.Omschrijving;
            FFotos.push_back(std::move(f));
        }
    } catch (const std::exception& e) {
        KvlMelding(QStringLiteral("Foto's ophalen mislukt: ") + GebruikersTekst(e));
    }
    VulLijst();
}

void TFmxDossierFotos::VulLijst()
{
    // Repainting is held while the rows are replaced, so the half-built list is not drawn; it must
    // be switched on again at the end.
    FLijst->setUpdatesEnabled(false);
    LeegLijst(FLijst);
    for (size_t i = 0; i < FFotos.size(); ++i) {
        const TDossierFoto& f = FFotos[i];
        auto* r = new TKvlRij(FLijst->Inhoud(), int(i), f.Datum.toString(QStringLiteral("dd-MM-yyyy HH:mm")),
                              f.Omschrijving.value_or(QString()), QString(), [this](int id) { KiesFoto(id); });
        r->ZetGekozen(int(i) == FGekozen);
        // Qt keeps a child hidden when it is created under a parent that is already visible, so
        // each new row needs an explicit show().
        r->show();
    }
    if (FFotos.empty()) {
        const TKvlThema t = Thema();
        TKvlLabel* l = KvlTekst(FLijst, QStringLiteral("Nog geen foto's van deze klant."), t.TekstGrootte,
                                t.TekstZacht, false);
        KvlZetMarges(l, QMargins(4, 10, 4, 0));
        l->show();
    }
    FLijst->setUpdatesEnabled(true);
}

void TFmxDossierFotos::KiesFoto(int index)
{
    if (index < 0 || index >= int(FFotos.size()))
        return;
    // Set before the list is rebuilt, because VulLijst marks the chosen row by comparing its index
    // with FGekozen.
    FGekozen = index;
    // The tapped row goes away once the tap is done (Opruimen).
    VulLijst();
    QImage beeld;
    try {
        const QString b64 =
            TClientSession::Instance().Service<IKlantDossierService>().FotoWeergave(FFotos[size_t(index)].Id, 1600);
        const QByteArray bytes = QByteArray::fromBase64(b64.toLatin1());
        // Both throws land in the catch below. Checking for empty bytes first lets the message
        // tell a missing picture from one that cannot be decoded.
        if (bytes.isEmpty())
            throw std::runtime_error("er kwam geen beeld mee");
        if (!beeld.loadFromData(bytes))
            throw std::runtime_error("het beeld is onleesbaar");
    } catch (const std::exception& e) {
        // Without this the picture of the previously chosen photo would stay beside the newly
        // marked row.
        FBeeld->Zet({});
        KvlMelding(QStringLiteral("Foto kon niet worden geladen: ") + GebruikersTekst(e));
        return;
    }
    FBeeld->Zet(beeld);
}

void TFmxDossierFotos::ToevoegenTik()
{
    if (FKlantId <= 0)
        return;
    const QString omschrijving = edOmschrijving->text().trimmed();
    try {
        // The description is read before the picker opens and travels with the callback. The
        // QPointer turns null if this object is destroyed while the picker is open, and the picked
        // photo is then dropped. Empty bytes add nothing.
        KvlKiesFoto(FForm, true, [zelf = QPointer<TFmxDossierFotos>(this), omschrijving](const QByteArray& bytes,
                                                                                       const QString&, const QString&) {
            if (zelf && !bytes.isEmpty())
                zelf->Voeg(bytes, omschrijving);
        });
    } catch (const std::exception& e) {
        KvlMelding(GebruikersTekst(e));
    }
}

void TFmxDossierFotos::Voeg(const QByteArray& bytes, const QString& omschrijving)
{
    TDossierFoto f;
    f.Klant = kvl::TVerwijzing<TKlant>::NaarId(FKlantId);
    f.Datum = Klok::Nu();
    if (!omschrijving.isEmpty())
        f.Omschrijving = omschrijving;
    f.Foto = kvl::TBlob(bytes);
    // A new photo is its client, its time and its description: after a lost
    // answer the photos read back tell whether it is there.
    const int klant = FKlantId;
    const QDateTime op = f.Datum;
    try {
        // The key joins client, SHA-256 of the bytes and description, so pressing again with the
        // same photo and text gives the same key, while another photo or text gives a different
        // one. The hash keeps the key short however large the photo is. The read-back lambda holds
        // its own copies of client, time and description and does not lean on f.
        FToevoegen.Voer(
            QStringLiteral("%1/").arg(klant) +
                QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex()) + u'/' +
                omschrijving,
            [&f] { TClientSession::Instance().Client().Post(f); },
            [klant, op, omschrijving] {
                const auto lijst = TClientSession::Instance().Service<IKlantDossierService>().Fotos(klant);
                return std::any_of(lijst.begin(), lijst.end(), [&](const TDossierFotoInfo& i) {
                    return ZelfdeMoment(i.Datum, op) && i.Omschrijving == omschrijving;
                });
            });
    } catch (const std::exception& e) {
        KvlMelding(QStringLiteral("Foto toevoegen mislukt: ") + GebruikersTekst(e));
        // Leaving here keeps the description in its field, so a new attempt with the same photo
        // produces the same key.
        return;
    }
    edOmschrijving->clear();
    // Reloading also clears the selection and the large picture, so the new photo appears in the
    // list but is not opened.
    Laad(FKlantId);
}
