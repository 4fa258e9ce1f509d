/*
 * Finds out after login whether the practice still has to accept the terms, and collects that
 * acceptance. ControleerVoorwaarden looks at the session's flag, then at the server's status, and
 * goes on, opens the dialog or stops. In the dialog Akkoord checks the input, has the server
 * record it, clears the flag and runs OnVerder. Closing the card in another way runs OnStop; the
 * Klaar flag tells the two apart. VoorwaardenAlsTekst makes the marked-up texts readable for the
 * two memos.
 */
#include "uFmxVoorwaarden.h"

#include "uClientSession.h"
#include "uFout.h"
#include "uGebruikersTekst.h"
#include "uKvlVenster.h"
#include "uServiceInterfacesStart.h"
#include "uServiceRecords.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <algorithm>
#include <exception>

namespace {

// What the acceptance dialog keeps while it is open; a child of the card, so it goes with it.
class TVoorwaardenStaat : public QObject {
public:
    explicit TVoorwaardenStaat(QObject* venster) : QObject(venster) {}
    TProc OnVerder;
    TKvlVenster* V = nullptr;
    QLineEdit* EdFunctie = nullptr;
    // The version the user was shown; the acceptance is recorded for this one.
    QString Versie;
    QLineEdit* EdNaam = nullptr;
    QCheckBox* VinkVwo = nullptr;
    QCheckBox* VinkAv = nullptr;
    TProc OnStop;
    // Becomes true only when the server has recorded the acceptance; read when the card closes.
    bool Klaar = false;
};

void Roep(const TProc& p)
{
    if (p)
        p();
}

// Strips the front only. VoorwaardenAlsTekst works out a bullet's indent from the difference in
// length.
QString ZonderVoorloop(const QString& s)
{
    qsizetype i = 0;
    while (i < s.size() && s.at(i).isSpace())
        ++i;
    return s.mid(i);
}

QString TabelRij(QString l)
{
    QString kaal = l;
    // A rule between table rows, such as |---|:--:|, holds nothing else and yields an empty text,
    // which the caller drops.
    kaal.remove(u'|').remove(u'-').remove(u':');
    if (kaal.trimmed().isEmpty())
        return {};
    l = l.trimmed();
    // The outer bars go, the inner ones become dashes: "| Naam | Doel |" ends as "Naam  -  Doel"
    // behind two blanks.
    while (l.startsWith(u'|'))
        l.remove(0, 1);
    while (l.endsWith(u'|'))
        l.chop(1);
    // Bars with blanks around them come first. Replacing the bare bar straight away would keep
    // those blanks and give three on each side of the dash.
    l.replace(QStringLiteral(" | "), QStringLiteral("  -  "));
    l.replace(u'|', QStringLiteral("  -  "));
    return QStringLiteral("  ") + l.trimmed();
}

void Akkoord(TVoorwaardenStaat* d)
{
    if (!d->VinkAv->isChecked() || !d->VinkVwo->isChecked()) {
        KvlMelding(QStringLiteral("Vink beide vakjes aan om akkoord te gaan."));
        return;
    }
    const QString naam = d->EdNaam->text().trimmed();
    // At least three characters after trimming: "Jo" is refused.
    if (naam.size() <= 2) {
        KvlMelding(QStringLiteral("Vul uw volledige naam in."));
        return;
    }
    QString bevestiging;
    try {
        // herhaalbaar: records the acceptance of this version; accepted stays accepted
        bevestiging = TClientSession::Instance().Voorwaarden().Akkoord(d->Versie, naam, d->EdFunctie->text().trimmed());
        // Set before Sluit, because OnGesloten reads it; left false, OnStop would run as well as
        // OnVerder. An exception skips this line and keeps the card open for another try.
        d->Klaar = true;
    } catch (const std::exception& e) {
        KvlMelding(QStringLiteral("Akkoord vastleggen is niet gelukt: ") + GebruikersTekst(e));
        return;
    }
    // The next ControleerVoorwaarden in this session then goes straight on without asking the
    // server.
    TClientSession::Instance().ZetVoorwaardenNodig(false);
    // Taken before the card closes, as the state goes with it.
    const TProc verder = d->OnVerder;
    d->V->Sluit();
    if (!bevestiging.isEmpty())
        KvlMelding(bevestiging);
    Roep(verder);
}

} // namespace

QString VoorwaardenAlsTekst(const QString& tekst)
{
    // CR LF stands first in the pattern, so that it counts as one line end and not as two.
    static const QRegularExpression regelEinde(QStringLiteral("\r\n|\r|\n"));
    QStringList uit;
    for (const QString& regel : tekst.split(regelEinde)) {
        const QString l = ZonderVoorloop(regel);
        QString r;
        // The blank belongs to each heading mark, so "## " does not match "# " and the order of
        // these tests is free. A main heading becomes capitals, a second-level one gets an empty
        // line before it, and a bullet keeps its indent: "  - punt" becomes "  • punt".
        if (l.startsWith(u"# "))
            r = l.mid(2).trimmed().toUpper();
        else if (l.startsWith(u"## "))
            r = QStringLiteral("\r\n") + l.mid(3).trimmed();
        else if (l.startsWith(u"### "))
            r = l.mid(4).trimmed();
        else if (l.startsWith(u"> "))
            r = l.mid(2).trimmed();
        else if (l.startsWith(u'|'))
            r = TabelRij(l);
        else if (l.startsWith(u"- "))
            r = QString(regel.size() - l.size(), u' ') + QStringLiteral("•") + l.mid(1);
        else
            r = regel;
        r.remove(QStringLiteral("**"));
        // Empty source lines and table rules fall away here. The empty line before a second-level
        // heading survives because it is part of that line's own text.
        if (!r.isEmpty())
            uit << r;
    }
    return uit.join(QStringLiteral("\r\n")).trimmed();
}

void ZetAlleenLezen(QPlainTextEdit* memo)
{
    if (!memo)
        return;
    memo->setReadOnly(true);
    memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
}

void ToonVenster(QWidget* vorm, const TVoorwaardenStatus& status, TProc onVerder, TProc onStop)
{
    const TKvlThema t = Thema();
    auto* v = new TKvlVenster(vorm, QStringLiteral("Algemene voorwaarden en verwerkersovereenkomst"), 820, 0);
    v->setObjectName(QStringLiteral("VoorwaardenVenster"));
    auto* d = new TVoorwaardenStaat(v);
    d->V = v;
    d->Klaar = false;
    d->Versie = status.Versie;
    d->OnVerder = std::move(onVerder);
    d->OnStop = std::move(onStop);

    v->Tekst(status.Uitleg, t.Tekst);
    if (!status.LaatsteAkkoord.isEmpty())
        v->Tekst(QStringLiteral("Vorige keer: ") + status.LaatsteAkkoord);
    // The memo shows line feeds; the plain text keeps CR LF.
    const auto memoTekst = [](const QString& s) { return VoorwaardenAlsTekst(s).replace(QStringLiteral("\r\n"), QStringLiteral("\n")); };
    QPlainTextEdit* av = v->Tekstvak(status.AvTitel + QStringLiteral(" (versie ") + status.AvVersie + u')',
                                     memoTekst(status.AvTekst), 230);
    av->setObjectName(QStringLiteral("MemoAv"));
    ZetAlleenLezen(av);
    QPlainTextEdit* vwo = v->Tekstvak(status.VwoTitel + QStringLiteral(" (versie ") + status.VwoVersie + u')',
                                      memoTekst(status.VwoTekst), 230);
    vwo->setObjectName(QStringLiteral("MemoVwo"));
    ZetAlleenLezen(vwo);
    d->VinkAv = v->Vink(
        QStringLiteral("Ik heb de algemene voorwaarden gelezen en ga daarmee akkoord namens de praktijk"), false);
    d->VinkVwo = v->Vink(QStringLiteral("Ik ga akkoord met de verwerkersovereenkomst (Kravelin verwerkt de gegevens "
                                        "van onze cliënten in onze opdracht)"),
                         false);
    QWidget* rij = v->Rij(50);
    // Filled in from the session but open to change; Akkoord reads the field again.
    d->EdNaam = v->Invoer(QStringLiteral("Uw volledige naam (als handtekening)"),
                          TClientSession::Instance().VolledigeNaam(), rij, 300);
    d->EdNaam->setObjectName(QStringLiteral("EdNaam"));
    d->EdFunctie = v->Invoer(QStringLiteral("Functie"), QString(), rij, 0);
    d->EdFunctie->setObjectName(QStringLiteral("EdFunctie"));
    d->EdFunctie->setPlaceholderText(QStringLiteral("bijv. eigenaar"));
    v->Tekst(QStringLiteral("Na het akkoord krijgt u een bevestiging met de teksten per e-mail. De datum, tijd en uw "
                            "IP-adres worden vastgelegd."));
    // One place for every way of closing. "Niet akkoord" merely closes the card and so ends up
    // here too.
    v->OnGesloten = [d] {
        if (!d->Klaar)
            Roep(d->OnStop);
    };
    v->Knop(QStringLiteral("Akkoord"), [d] { Akkoord(d); }, true, true, 120);
    v->Knop(QStringLiteral("Niet akkoord"), [d] { d->V->Sluit(); }, false, true, 120);

    // Fits the card to what it holds, within the window.
    QWidget* body = v->Inhoud()->Inhoud();
    const int inhoud = body->layout() && body->layout()->hasHeightForWidth()
                           ? body->layout()->heightForWidth(KvlBreedteVan(v->Kaart()))
                           : body->sizeHint().height();
    // With 700 of content the card wants 46 + 700 + 58 = 804; in a window 700 high the limit is
    // 660, so it gets 660. The limit does not drop below 300.
    KvlZetHoogte(v->Kaart(), std::min(46 + inhoud + 58, std::max(vorm->height() - 40, 300)));
    v->Toon();
}

void ControleerVoorwaarden(QWidget* vorm, TProc onVerder, TProc onStop, TProcTekst onOphaalFout)
{
    TClientSession& sessie = TClientSession::Instance();
    if (!sessie.VoorwaardenNodig()) {
        Roep(onVerder);
        return;
    }
    std::optional<TVoorwaardenStatus> status;
    QString fout;
    try {
        status = sessie.Voorwaarden().Status();
        // An empty result and an exception are treated alike below: there is no status, and fout
        // says why.
        if (!status)
            fout = QStringLiteral("de server gaf geen antwoord.");
    } catch (const std::exception& e) {
        fout = GebruikersTekst(e);
    }
    if (!status) {
        KvlMelding(QStringLiteral("De voorwaarden konden niet worden opgehaald: ") + fout);
        // With onOphaalFout the caller can tell a failed fetch from a refusal; without it both end
        // in onStop.
        if (onOphaalFout)
            onOphaalFout(fout);
        else
            Roep(onStop);
        return;
    }
    // The server's status overrules the session's flag, which is brought in line before going on.
    if (!status->Nodig) {
        sessie.ZetVoorwaardenNodig(false);
        Roep(onVerder);
        return;
    }
    if (status->MagAkkoord) {
        ToonVenster(vorm, *status, std::move(onVerder), std::move(onStop));
        return;
    }
    // Acceptance is needed but this user may not give it: the server's explanation is shown and
    // the login stops.
    KvlMelding(status->Uitleg);
    Roep(onStop);
}
