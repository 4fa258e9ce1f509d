/*
 * Runs the signature dialog on one shared state object that holds the last listing, an unsaved new
 * signature and pointers to the controls. FmxMailFooters builds the controls, ties their handlers
 * to that state and has it filled before the dialog is shown. Vul reads the list from the server
 * and hands one entry to Toon, which copies it into the fields. Opslaan and Verwijder get that
 * entry back through Huidig, send the change and, once it succeeded, call Vul again so that the
 * screen follows the server. Two free functions make the HTML of a signature and of an inserted
 * picture.
 */
#include "uFmxMailFooters.h"
#include "uSamenvoegen.h"

#include "uClientSession.h"
#include "uEntities.h"
#include "uFmxVoorraad.h"
#include "uFout.h"
#include "uGebruikersTekst.h"
#include "uKlok.h"
#include "uKvlGrid.h"
#include "uKvlRapport.h"
#include "uKvlThema.h"
#include "uKvlVeld.h"
#include "uKvlVenster.h"
#include "uNakijken.h"
#include "uPraktijkClient.h"
#include "uVerwijdering.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <memory>
#include <optional>
#include <vector>

QString FooterHtml(const TMailFooter* footer)
{
    // No signature gives an empty text, so callers need no check of their own.
    if (!footer)
        return {};
    QByteArray html;
    try {
        html = footer->Html.Inhoud();
    } catch (...) {
        html.clear(); // an unreadable blob counts as none
    }
    // Goes back as it is, without escaping, because it is markup already. Opslaan writes these
    // bytes with toUtf8, so they have to be decoded as UTF-8 here.
    if (!html.isEmpty())
        return QString::fromUtf8(html);
    return KvlHtmlTekst(footer->Tekst.value_or(QString()));
}

QString FooterAfbeeldingTag(const QString& bestand, const QString& mime, const QByteArray& bytes)
{
    // The picture travels inside the tag as base64, so the HTML needs no separate file. Base64
    // makes 4 characters of every 3 bytes: a picture of 307200 bytes adds 409600 characters. The
    // alt text is the file name without its folder and last extension, so "logo.v2.png" gives
    // "logo.v2", escaped because it stands inside an attribute.
    return QStringLiteral("<img src=\"data:") + mime + QStringLiteral(";base64,") + QString::fromLatin1(bytes.toBase64()) +
           QStringLiteral("\" alt=\"") + KvlHtmlTekst(QFileInfo(bestand).completeBaseName()) +
           QStringLiteral("\" style=\"max-height:80px\">");
}

namespace {

// The state of one open dialog. The control pointers stay null until FmxMailFooters has set them,
// and Toon and Vul use them without a check, so neither may run before that.
struct TFooterStaat {
    QPointer<TKvlVenster> V;
    std::vector<TMailFooter> Lijst;
    bool Geladen = false;                // the last listing succeeded
    std::optional<TMailFooter> NieuwObj; // the unsaved new signature
    int HuidigId = -1;                   // -1 none, else the shown signature's id (new: 0)
    // True while Vul rebuilds the grid; RijGekozen then ignores selections, which would otherwise
    // drop NieuwObj and refill the fields halfway.
    bool Stil = false;
    // The post of a new signature: after a lost answer the next "Opslaan"
    // looks for what it made first.
    TSchrijfActie<int> Aanmaak{
        QStringLiteral("De handtekening is misschien al opgeslagen. Toch nog een keer opslaan?")};
    // Per signature id: a delete whose answer was lost.
    TSchrijfActie<> Weg;

    TKvlGrid* Grid = nullptr;
    QLineEdit* EdNaam = nullptr;
    QCheckBox* VkStandaard = nullptr;
    QCheckBox* VkPeriode = nullptr;
    TKvlDatumVeld* DtVan = nullptr;
    TKvlDatumVeld* DtTot = nullptr;
    QCheckBox* VkActief = nullptr;
    QPlainTextEdit* MemInhoud = nullptr;

    // Gives the signature the fields belong to, or null when none is shown. The pointer leads into
    // Lijst or NieuwObj, so it is dead after the next Vul; code that needs the signature longer
    // takes a copy.
    TMailFooter* Huidig()
    {
        if (HuidigId < 0)
            return nullptr;
        // The unsaved one goes before the list: while it exists, the fields show it and not a
        // listed row.
        if (NieuwObj)
            return &*NieuwObj;
        for (TMailFooter& f : Lijst)
            if (f.Id == HuidigId)
                return &f;
        return nullptr;
    }

    // Copies a signature into the fields and makes it the current one; it reads nothing from the
    // server and leaves the grid's selection alone.
    void Toon(TMailFooter* f)
    {
        // The ticks and dates keep their last values here. That does no harm to a save, as
        // HuidigId -1 makes Huidig return null and Opslaan stops before it reads them.
        if (!f) {
            HuidigId = -1;
            EdNaam->clear();
            MemInhoud->clear();
            return;
        }
        HuidigId = f->Id;
        EdNaam->setText(f->Naam);
        VkStandaard->setChecked(f->Standaard);
        // The tick follows the start date alone. With the tick off Opslaan ignores both date
        // fields, so they may go on showing the dates of an earlier signature.
        VkPeriode->setChecked(f->GeldigVan.has_value());
        if (f->GeldigVan)
            DtVan->ZetDatum(*f->GeldigVan);
        if (f->GeldigTot)
            DtTot->ZetDatum(*f->GeldigTot);
        VkActief->setChecked(f->Actief);
        MemInhoud->setPlainText(FooterHtml(f));
    }

    // Reads the list again, rebuilds the grid and selects a row: id 0 means the first by name,
    // another id means that signature. It also drops an unsaved new signature, so it must not be
    // called while that is still wanted.
    void Vul(int id)
    {
        // Emptied before the request, so that after a failure the grid shows no rows rather than
        // old ones. Geladen then tells this apart from a practice without signatures.
        Lijst.clear();
        try {
            Lijst = TClientSession::Instance().Client().List<TMailFooter>(QStringLiteral("$orderby=Naam"));
            Geladen = true;
        } catch (const std::exception& e) {
            Geladen = false;
            KvlMelding(QStringLiteral("Handtekeningen ophalen mislukt: ") + GebruikersTekst(e));
        }
        Stil = true;
        Grid->Leeg();
        for (const TMailFooter& f : Lijst) {
            QString soort;
            // Default wins over a period in this column. A signature with only one of the two
            // dates gets an empty text.
            if (f.Standaard)
                soort = QStringLiteral("Standaard");
            else if (f.GeldigVan && f.GeldigTot)
                soort = DatumTekst(*f.GeldigVan) + QStringLiteral(" t/m ") + DatumTekst(*f.GeldigTot);
            Grid->Rij(f.Id, {f.Naam, soort, f.Actief ? QStringLiteral("ja") : QStringLiteral("nee")});
        }
        Grid->Klaar();
        NieuwObj.reset();
        // Clears the fields first, so that they stay empty when no row is found below, as with
        // Vul(7) after signature 7 was deleted elsewhere.
        Toon(nullptr);
        TMailFooter* kies = nullptr;
        if (id == 0 && !Lijst.empty())
            kies = &Lijst.front();
        for (TMailFooter& f : Lijst)
            if (id != 0 && f.Id == id)
                kies = &f;
        if (kies) {
            Grid->Kies(kies->Id);
            Toon(kies);
        }
        Stil = false;
    }

    void RijGekozen(int id)
    {
        if (Stil)
            return;
        // Choosing a row gives up the unsaved new signature; if it stayed, Huidig would keep
        // returning it instead of the chosen row.
        NieuwObj.reset();
        for (TMailFooter& f : Lijst)
            if (f.Id == id) {
                Toon(&f);
                return;
            }
    }

    void Nieuw()
    {
        // Another new signature: one whose post went unanswered may be
        // there after all, and the list shows what the server holds.
        if (Aanmaak.IetsOnzeker()) {
            Aanmaak.VergeetAlles();
            Vul(0);
        }
        NieuwObj.reset();
        Toon(nullptr);
        TMailFooter f;
        f.Naam = QStringLiteral("Nieuwe handtekening");
        f.Actief = true;
        // Only a list that was read can tell that there is no default yet.
        f.Standaard = Geladen && Lijst.empty();
        // Stored before it is shown, so that Toon and later Huidig work on the same object. Its id
        // of 0 makes HuidigId 0, which Huidig accepts as a current signature.
        NieuwObj = f;
        Toon(&*NieuwObj);
        // Has to come after Toon, which sets the memo from the still empty content and would wipe
        // this text. The practice's name is escaped because the memo holds HTML.
        MemInhoud->setPlainText(QStringLiteral("<p>Met vriendelijke groet,</p>\r\n<p><b>") +
                                KvlHtmlTekst(LeesPraktijkInstelling(QStringLiteral("PraktijkNaam"))) +
                                QStringLiteral("</b></p>"));
        EdNaam->setFocus();
    }

    void Verwijder(const std::shared_ptr<TFooterStaat>& zelf)
    {
        TMailFooter* f = Huidig();
        if (!f)
            return;
        // An unsaved signature exists only here, so it goes without a question or a request and
        // the first listed one is shown.
        if (NieuwObj) {
            NieuwObj.reset();
            Vul(0);
            return;
        }
        // A copy, because the answer may come when Lijst has been refilled and f no longer points
        // to anything. The weak pointer likewise keeps a pending question from holding the state
        // of a closed dialog.
        const TMailFooter weg = *f;
        std::weak_ptr<TFooterStaat> zwak = zelf;
        KvlVraag(QStringLiteral("Handtekening \"") + weg.Naam + QStringLiteral("\" verwijderen?"), [zwak, weg] {
            auto s = zwak.lock();
            if (!s || !s->V)
                return;
            // After a lost answer the signature gone from the server is the delete done.
            try {
                VoerVerwijdering(
                    s->Weg, QString::number(weg.Id), [&weg] { TClientSession::Instance().Client().Delete(weg); },
                    [id = weg.Id] { return !TClientSession::Instance().Client().Get<TMailFooter>(id).has_value(); });
            } catch (const std::exception& e) {
                KvlMelding(QStringLiteral("Verwijderen mislukt: ") + GebruikersTekst(e));
                // Perhaps gone: the list shows what the server holds now.
                if (IsOnbekend(e) && s->V)
                    s->Vul(weg.Id);
                return;
            }
            s->Toon(nullptr);
            s->Vul(0);
        });
    }

    void Afbeelding()
    {
        QString bestand, mime;
        QByteArray bytes;
        try {
            if (!KiesBestand(QStringLiteral("Afbeelding (logo, keurmerk)"), true, bestand, mime, bytes))
                return;
        } catch (const std::exception& e) {
            KvlMelding(GebruikersTekst(e));
            return;
        }
        // The limit counts the file's own bytes, before base64: 307200 is accepted, 307201 is
        // refused.
        if (bytes.size() > MailFooterMaxAfbeelding) {
            KvlMelding(QStringLiteral("Kies een kleinere afbeelding (maximaal 300 kB); grote afbeeldingen maken elke "
                                      "mail zwaar."));
            return;
        }
        KvlVoegInMemo(MemInhoud, FooterAfbeeldingTag(bestand, mime, bytes));
    }

    void Voorbeeld()
    {
        QString pad;
        try {
            pad = QDir(KvlNieuweTempMap()).filePath(QStringLiteral("kravelin-handtekening.html"));
        } catch (const std::exception& e) {
            KvlMelding(QStringLiteral("Het voorbeeld kon niet worden geschreven: ") + GebruikersTekst(e));
            return;
        }
        // Takes the memo's text as it stands now, so changes can be viewed before they are saved.
        const QString html = QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"></head><body "
                                            "style=\"font-family:Arial;font-size:14px\"><p>Beste klant,</p><p>Hier "
                                            "staat de tekst van de mail.</p>") +
                             MemInhoud->toPlainText() + QStringLiteral("</body></html>");
        // The three bytes in front are the UTF-8 byte order mark, which with the charset in the
        // head makes a browser read accented letters correctly.
        const QString fout = KvlSchrijfBestand(pad, QByteArray("\xEF\xBB\xBF") + html.toUtf8());
        if (!fout.isEmpty()) {
            KvlMelding(QStringLiteral("Het voorbeeld kon niet worden geschreven: ") + fout);
            return;
        }
        KvlOpen(pad);
    }

    void Opslaan()
    {
        TMailFooter* f = Huidig();
        if (!f) {
            KvlMelding(QStringLiteral("Kies een handtekening of klik op Nieuw."));
            return;
        }
        // A name of only spaces becomes empty and is refused. The trimmed name is also the one
        // stored and the one looked for after a lost answer.
        const QString naam = EdNaam->text().trimmed();
        if (naam.isEmpty()) {
            KvlMelding(QStringLiteral("Vul een naam in."));
            return;
        }
        const QDate van = KvlDatum(DtVan);
        const QDate tot = KvlDatum(DtTot);
        // The same day in both fields passes and gives a period of one day. Without the tick the
        // dates are not compared, as they are not stored.
        if (VkPeriode->isChecked() && tot < van) {
            KvlMelding(QStringLiteral("De einddatum ligt voor de begindatum."));
            return;
        }
        // The changes go into a copy because the merge below gets both: *f as it was read and
        // kopie as it is wanted. Writing into *f would wipe out the difference.
        TMailFooter kopie = *f;
        kopie.Naam = naam;
        kopie.Standaard = VkStandaard->isChecked();
        if (VkPeriode->isChecked()) {
            kopie.GeldigVan = van;
            kopie.GeldigTot = tot;
        } else {
            kopie.GeldigVan.reset();
            kopie.GeldigTot.reset();
        }
        kopie.Actief = VkActief->isChecked();
        kopie.Html.Zet(KvlMemoTekst(MemInhoud, FooterHtml(f)).toUtf8());
        // FooterHtml falls back on this text when the HTML is empty, so leaving it would bring the
        // old text back once the content is cleared.
        kopie.Tekst.reset();
        const bool nieuw = NieuwObj.has_value();
        TXDataClient& client = TClientSession::Instance().Client();
        bool opgeslagen = false;
        try {
            if (nieuw)
                // After a lost answer the signature is looked for among
                // those made since, by its name.
                PostEenmaal(Aanmaak, {}, kopie, [naam](const TMailFooter& x) { return x.Naam == naam; });
            else
                // herhaalbaar: an existing signature: puts it as shown over what the server holds now
                kopie = kvl::PutSamengevoegd(client, *f, kopie,
                                             {QStringLiteral("De handtekening"),
                                              {{QStringLiteral("Naam"), QStringLiteral("Naam")},
                                               {QStringLiteral("Standaard"), VkStandaard->text()},
                                               {QStringLiteral("Actief"), VkActief->text()},
                                               {QStringLiteral("GeldigVan"), QStringLiteral("Geldig van")},
                                               {QStringLiteral("GeldigTot"), QStringLiteral("Geldig tot")},
                                               {QStringLiteral("Html"), QStringLiteral("Inhoud")}}});
            opgeslagen = true;
            // Comes after the save, so a failure here leaves two defaults rather than none. If
            // signature 3 was the default and 5 is saved as default, 3 is put with the flag off
            // and 5 is passed over by its id.
            if (kopie.Standaard)
                for (const TMailFooter& ander : Lijst)
                    if (ander.Id != kopie.Id && ander.Standaard) {
                        TMailFooter a = ander;
                        a.Standaard = false;
                        // herhaalbaar: clears the default flag
                        kvl::PutSamengevoegd(client, ander, a,
                                             {QStringLiteral("De handtekening ") + ander.Naam,
                                              {{QStringLiteral("Standaard"), VkStandaard->text()}}});
                    }
        } catch (const std::exception& e) {
            KvlMelding(QStringLiteral("Opslaan mislukt: ") + GebruikersTekst(e));
            // Nothing stored: the dialog keeps what was typed. Stored but a
            // former default not cleared: show the list as it now is.
            if (!opgeslagen)
                return;
        }
        NieuwObj.reset();
        // Last, because it empties Lijst, into which f may point.
        Vul(kopie.Id);
    }
};

} // namespace

TKvlVenster* FmxMailFooters(QWidget* vorm)
{
    auto st = std::make_shared<TFooterStaat>();
    auto* V = new TKvlVenster(vorm, QStringLiteral("E-mailhandtekeningen"), 900, 0);
    st->V = V;
    // The handlers use this plain pointer, which stays valid because OnGesloten holds a share of
    // the state; without that share it would die when this function returns.
    TFooterStaat* s = st.get();
    V->Tekst(QStringLiteral("Eén standaardhandtekening, en eventueel handtekeningen voor een periode (kerst, "
                            "zomersluiting) die dan voorgaan. De inhoud is HTML; plak een handtekening uit Outlook "
                            "als HTML of voeg een afbeelding in (logo, keurmerk)."),
             Thema().TekstZacht);
    st->Grid = new TKvlGrid(V->Inhoud()->Inhoud(), QStringLiteral("mailfooters"));
    st->Grid->Kolom(QStringLiteral("Naam"), 260);
    st->Grid->Kolom(QStringLiteral("Soort"), 220);
    st->Grid->Kolom(QStringLiteral("Actief"), 60);
    st->Grid->ZetStrekKolom(0);
    st->Grid->OnKies = [s](int id) { s->RijGekozen(id); };
    V->Veld(QString(), st->Grid, 150);
    st->EdNaam = V->Invoer(QStringLiteral("Naam"), QString());
    st->EdNaam->setObjectName(QStringLiteral("Naam"));
    QWidget* rij = V->Rij(50);
    const QDate vandaag = Klok::Vandaag();
    // Makes a tick box in the shared row. Its caption is also its object name, so changing the
    // caption changes the name it is found by.
    auto vink = [&](const QString& tekst, int breedte) {
        auto* c = new QCheckBox(tekst);
        c->setObjectName(tekst);
        V->Kolom(rij, QString(), c, breedte, false);
        return c;
    };
    st->VkStandaard = vink(QStringLiteral("Standaard"), 110);
    st->VkPeriode = vink(QStringLiteral("Alleen in de periode"), 170);
    st->DtVan = V->Datum(QStringLiteral("Van"), vandaag, rij, 130);
    st->DtVan->setObjectName(QStringLiteral("Van"));
    st->DtTot = V->Datum(QStringLiteral("Tot en met"), vandaag, rij, 130);
    st->DtTot->setObjectName(QStringLiteral("Tot en met"));
    st->VkActief = vink(QStringLiteral("Actief"), 80);
    st->MemInhoud = V->Tekstvak(QStringLiteral("Inhoud (HTML)"), QString(), 220);
    st->MemInhoud->setObjectName(QStringLiteral("Inhoud (HTML)"));

    std::weak_ptr<TFooterStaat> zwak = st;
    V->Knop(QStringLiteral("Nieuw"), [s] { s->Nieuw(); }, false, false, 70);
    // Verwijder needs a shared pointer to make its own weak one from. The handler holds only a
    // weak one, so the button does not keep the state alive.
    V->Knop(QStringLiteral("Verwijderen"), [s, zwak] {
        if (auto sterk = zwak.lock())
            s->Verwijder(sterk);
    }, false, false, 100);
    V->Knop(QStringLiteral("Afbeelding invoegen..."), [s] { s->Afbeelding(); }, false, false, 160);
    V->Knop(QStringLiteral("Voorbeeld"), [s] { s->Voorbeeld(); }, false, false, 90);
    V->Knop(QStringLiteral("Sluiten"), [s] {
        if (s->V)
            s->V->Sluit();
    }, false, true, 110);
    V->Knop(QStringLiteral("Opslaan"), [s] { s->Opslaan(); }, true, true, 110);
    // The state (list, unsaved new signature) goes with the dialog.
    V->OnGesloten = [st] {};
    // Only now do all the controls exist that Vul and Toon write to.
    s->Vul(0);
    V->Toon();
    return V;
}
