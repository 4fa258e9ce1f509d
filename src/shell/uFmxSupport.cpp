/*
 * Builds a page with a memo, a send button and a result line, and sends the user's description
 * along with the log. VerstuurTik refuses an empty description and lets KvlEerstVragen decide
 * whether to ask first; Verstuur then runs the upload through FVersturen. The result line and a
 * message both give the outcome, and a success includes the code for support.
 */
#include "uFmxSupport.h"

#include "uGebruikersTekst.h"
#include "uKvlEenmaal.h"
#include "uLogboek.h"

#include <QPlainTextEdit>

TFmxSupport::TFmxSupport(QObject* eigenaar, QWidget* vorm, QWidget* ouder) : TFmxScherm(eigenaar, vorm, ouder)
{
    const TKvlThema t = Thema();
    auto* scroll = new TKvlScroll(ouder);
    KvlDock(scroll, KvlUitlijn::Vullen);
    KvlZetOpvulling(scroll->Inhoud(), QMargins(24, 16, 24, 16));
    KvlTekst(scroll, QStringLiteral("Logboek naar support sturen"), t.TitelGrootte, t.Tekst, true);
    auto* uitleg = KvlTekst(
        scroll,
        QStringLiteral("Gaat er iets mis? Beschrijf kort wat u deed en wat er gebeurde. Kravelin stuurt dan het logboek "
                       "van deze computer mee (schermen, acties en foutmeldingen; geen medische gegevens of "
                       "wachtwoorden). U krijgt een code die u aan support kunt doorgeven."),
        t.TekstGrootte, t.TekstZacht, false);
    uitleg->setWordWrap(true);
    KvlZetAutoHoogte(uitleg, true);
    FMemo = KvlMemoVeld(scroll, QStringLiteral("Wat ging er mis?"), 160);
    auto* knopRij = new QWidget(scroll->Inhoud());
    KvlDock(knopRij, KvlUitlijn::Boven, {}, -1, int(t.KnopHoogte) + 12);
    TKvlDock::Van(knopRij);
    FKnop = KvlKnop(knopRij, QStringLiteral("Versturen"), 0, [this] { VerstuurTik(); });
    KvlZetUitlijn(FKnop, KvlUitlijn::Links);
    KvlZetBreedte(FKnop, 200);
    FUitslag = KvlTekst(scroll, QString(), t.TekstGrootte, t.Primair, true);
    FUitslag->setWordWrap(true);
    KvlZetAutoHoogte(FUitslag, true);
}

void TFmxSupport::VerstuurTik()
{
    const QString omschrijving = FMemo->toPlainText().trimmed();
    if (omschrijving.isEmpty()) {
        KvlMelding(QStringLiteral("Beschrijf eerst kort wat er misging."));
        return;
    }
    // The handler holds its own copy of the text, so what is sent is what was checked, even if the
    // memo changes while a question is open.
    KvlEerstVragen(this, FVersturen, {},
                   QStringLiteral("Het logboek is misschien al verstuurd. Toch nog een keer versturen?"),
                   [this, omschrijving] { Verstuur(omschrijving); });
}

void TFmxSupport::Verstuur(const QString& omschrijving)
{
    FUitslag->setText(QStringLiteral("Bezig met versturen..."));
    // Painted at once: the upload is waited for right here, so an ordinary repaint could come too
    // late to be seen.
    FUitslag->repaint();
    QString code;
    try {
        code = FVersturen.Voer(
            [&omschrijving] {
                QString c, fout;
                bool onzeker = false;
                if (StuurLogboekNaarSupport(omschrijving, c, fout, &onzeker))
                    return c;
                // An upload that may have arrived gets its own exception type, so that it can be
                // told from a plain failure and is not blindly repeated.
                if (onzeker)
                    throw EOnbekendeUitkomst(fout);
                throw EKvlFout(fout);
            },
            {});
    } catch (const std::exception& e) {
        // The memo is left as it is on failure, so the user can send again without retyping.
        const QString tekst = QStringLiteral("Versturen is niet gelukt: ") + GebruikersTekst(e);
        FUitslag->setText(tekst);
        KvlMelding(tekst);
        return;
    }
    FUitslag->setText(QStringLiteral("Verstuurd. Uw code: ") + code);
    FMemo->clear();
    KvlMelding(QStringLiteral("Het logboek is verstuurd.\r\n\r\nGeef deze code door aan support: ") + code);
}
