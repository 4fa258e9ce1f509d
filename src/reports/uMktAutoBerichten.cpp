/*
 * Lets the user edit the settings of automatic messages, one kind at a time, in a single window.
 * MktAutoBerichten reads the stored settings into one shared TAutoDialoog before it builds the
 * window, and the button handlers hold that object too. The fields show just the kind in Huidig;
 * the edits of the other kinds wait in Stand until Opslaan writes them all. Switching kind must
 * therefore first put the fields back into Stand and then fill them again. The free functions hold
 * the rules for fallback, range and default text that apply on reading and saving.
 */
#include "uMktAutoBerichten.h"

#include "uClientSession.h"
#include "uEntities.h"
#include "uFout.h"
#include "uGebruikersTekst.h"
#include "uKvlEenmaal.h"
#include "uKvlThema.h"
#include "uKvlVeld.h"
#include "uKvlVenster.h"
#include "uServerInstelling.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <algorithm>
#include <array>
#include <memory>

namespace {

// Leaves uit untouched when the text is no whole number, so callers put their fallback in it
// first. Spaces around the number are allowed; empty text, "3.5" and a number too large for an int
// return false.
bool LeesGetal(const QString& s, int& uit)
{
    bool ok = false;
    const int n = s.trimmed().toInt(&ok);
    if (ok)
        uit = n;
    return ok;
}

// A setting as stored; a missing one is empty, a failed read raises (so
// nothing read wrongly is ever written back as a default).
QString Lees(const QString& sleutel)
{
    const std::optional<TInstelling> i = TClientSession::Instance().Client().Get<TInstelling>(sleutel);
    return i ? i->Waarde.value_or(QString()) : QString();
}

// Working state of the window, held by shared pointer in the handlers so that it outlives
// MktAutoBerichten. The widget pointers are plain and do not own what they point to.
struct TAutoDialoog {
    // Runs in step with MktSoorten and the items of cbSoort: one index serves all three. The loops
    // run to MktSoorten.size(), so a sixth kind needs a larger array here.
    std::array<TMktSoortStand, 5> Stand;
    // The kind whose values are in the fields, or -1 for none. During a switch it still names the
    // old kind while cbSoort already has the new one.
    int Huidig = -1;
    TKvlVenster* V = nullptr;
    QComboBox* cbSoort = nullptr;
    QCheckBox* chkAan = nullptr;
    TKvlLabel* lblUitleg = nullptr;
    QLineEdit* edParam = nullptr;
    // Shows the label and the allowed range of the number in edParam, not the last run.
    TKvlLabel* lblLaatste = nullptr;
    QLineEdit* edOnderwerp = nullptr;
    QPlainTextEdit* meTekst = nullptr;
    QComboBox* cbVeld = nullptr;
    QLineEdit* edReview = nullptr;
    QLineEdit* edPagina = nullptr;
    QLineEdit* edUur = nullptr;
    // Test mails, per kind, address and text: one whose answer was lost
    // goes again only when the user says so.
    TSchrijfActie<QString> Testmail;

    // Makes the kind chosen in cbSoort the current one and overwrites the fields from Stand. Edits
    // not yet taken over by Bewaar are lost, so call that first.
    void Toon()
    {
        Huidig = cbSoort->currentIndex();
        if (Huidig < 0)
            return;
        const TMktSoort& s = MktSoorten[size_t(Huidig)];
        const TMktSoortStand& st = Stand[size_t(Huidig)];
        chkAan->setChecked(st.Aan);
        lblUitleg->setText(s.Uitleg);
        edParam->setText(QString::number(st.Param));
        // A kind without a label for its number has nothing to set, so the field is locked; its
        // number is still saved with the rest.
        edParam->setEnabled(!s.ParamLabel.isEmpty());
        lblLaatste->setText(s.ParamLabel + QStringLiteral("  (%1 - %2)").arg(s.ParamMin).arg(s.ParamMax));
        edOnderwerp->setText(st.Onderwerp);
        meTekst->setPlainText(st.Tekst);
    }
    // Takes the fields over into Stand under Huidig, not under the index of cbSoort, which may
    // already have moved on. Nothing goes to the server here.
    void Bewaar()
    {
        if (Huidig < 0)
            return;
        TMktSoortStand& st = Stand[size_t(Huidig)];
        st.Aan = chkAan->isChecked();
        st.Param = MktParamBewaard(edParam->text(), st.Param, MktSoorten[size_t(Huidig)]);
        st.Onderwerp = edOnderwerp->text();
        // Message texts keep CR LF between lines, as the built-in texts do.
        st.Tekst = KvlMemoTekst(meTekst, st.Tekst);
    }
    // Writes the settings of all kinds and then the general ones, one by one. The first failure
    // stops the run and gives false; what was written before it is not undone here, and a next
    // press writes everything again.
    bool Opslaan()
    {
        Bewaar();
        try {
            for (size_t i = 0; i < MktSoorten.size(); ++i) {
                const QString& code = MktSoorten[i].Code;
                QString onderwerp, tekst;
                StandaardMailTekst(code, onderwerp, tekst);
                const TMktSoortStand& st = Stand[i];
                SchrijfServerInstelling(QStringLiteral("MktAan") + code, st.Aan ? QStringLiteral("1") : QStringLiteral("0"));
                SchrijfServerInstelling(QStringLiteral("MktParam") + code, QString::number(st.Param));
                SchrijfServerInstelling(QStringLiteral("MktOnderwerp") + code, MktTekstOpslaan(st.Onderwerp, onderwerp));
                SchrijfServerInstelling(QStringLiteral("MktTekst") + code, MktTekstOpslaan(st.Tekst, tekst));
            }
            SchrijfServerInstelling(QStringLiteral("MktReviewLink"), edReview->text().trimmed());
            SchrijfServerInstelling(QStringLiteral("MktPaginaUrl"), edPagina->text().trimmed());
            SchrijfServerInstelling(QStringLiteral("MktUur"), MktUurOpslaan(edUur->text()));
        } catch (const std::exception& e) {
            KvlMelding(QStringLiteral("Opslaan is niet gelukt: ") + GebruikersTekst(e));
            return false;
        }
        return true;
    }
};

} // namespace

// The default of the kind stands in for a missing or unreadable number. A stored number outside
// the range comes through unchanged; MktParamBewaard limits it once the kind has been in the
// fields.
int MktParamGelezen(const QString& opgeslagen, const TMktSoort& soort)
{
    int n = soort.ParamStd;
    LeesGetal(opgeslagen, n);
    return n;
}

// Unreadable input keeps the previous number, and the result is limited in both cases. With a
// range of 1 to 30 and previous 14, "45" gives 30, "0" gives 1 and "abc" gives 14. ParamMin may
// not exceed ParamMax, as std::clamp requires.
int MktParamBewaard(const QString& getypt, int vorige, const TMktSoort& soort)
{
    int n = vorige;
    LeesGetal(getypt, n);
    return std::clamp(n, soort.ParamMin, soort.ParamMax);
}

// "25" becomes "23", "-3" becomes "0", and empty or unreadable input becomes "10", the same
// fallback as on loading.
QString MktUurOpslaan(const QString& veld)
{
    int uur = 10;
    if (LeesGetal(veld, uur))
        uur = std::clamp(uur, 0, 23);
    return QString::number(uur);
}

// A text equal to the built-in one is stored as empty, and loading turns empty back into the
// built-in text. A kind that was never changed so follows a later change of that text.
QString MktTekstOpslaan(const QString& tekst, const QString& standaard)
{
    return tekst == standaard ? QString() : tekst;
}

QString MktOntvangersTekst(const QString& titel, const std::vector<TMktOntvangerInfo>& lijst)
{
    const QString crlf = QStringLiteral("\r\n");
    QString s = titel + QStringLiteral(": ") + QString::number(lijst.size()) + QStringLiteral(" klant(en) bij de volgende verwerking.") + crlf;
    for (size_t i = 0; i < lijst.size(); ++i) {
        // Reached only with more than 40 entries: 43 recipients give 40 lines and "... en nog 3",
        // while exactly 40 give no closing line. The heading has the full count either way.
        if (i == 40) {
            s += crlf + QStringLiteral("... en nog %1").arg(lijst.size() - 40);
            break;
        }
        const TMktOntvangerInfo& o = lijst[i];
        s += crlf + o.Naam;
        if (!o.Email.isEmpty())
            s += QStringLiteral(" <") + o.Email + u'>';
        if (!o.Reden.isEmpty())
            s += QStringLiteral("  (") + o.Reden + u')';
    }
    return s;
}

// Returns the shown window, or nullptr after a message when a setting could not be read; no window
// has been made by then.
TKvlVenster* MktAutoBerichten(QWidget* vorm)
{
    auto d = std::make_shared<TAutoDialoog>();
    QString review, pagina, uur, laatste;
    try {
        for (size_t i = 0; i < MktSoorten.size(); ++i) {
            const TMktSoort& s = MktSoorten[i];
            QString onderwerp, tekst;
            StandaardMailTekst(s.Code, onderwerp, tekst);
            TMktSoortStand& st = d->Stand[i];
            // Only a stored "1" switches a kind on, so a kind without a setting starts switched
            // off.
            st.Aan = Lees(QStringLiteral("MktAan") + s.Code) == u"1";
            st.Param = MktParamGelezen(Lees(QStringLiteral("MktParam") + s.Code), s);
            const QString o = Lees(QStringLiteral("MktOnderwerp") + s.Code);
            // A subject of blanks alone counts as not set, and the same goes for the text below.
            st.Onderwerp = o.trimmed().isEmpty() ? onderwerp : o;
            const QString t = Lees(QStringLiteral("MktTekst") + s.Code);
            st.Tekst = t.trimmed().isEmpty() ? tekst : t;
        }
        review = Lees(QStringLiteral("MktReviewLink"));
        pagina = Lees(QStringLiteral("MktPaginaUrl"));
        int u = 10;
        LeesGetal(Lees(QStringLiteral("MktUur")), u);
        uur = QString::number(u);
        laatste = Lees(QStringLiteral("MktLaatsteRun"));
    } catch (const std::exception& e) {
        KvlMelding(GebruikersTekst(e));
        return nullptr;
    }

    const TKvlThema t = Thema();
    auto* V = new TKvlVenster(vorm, QStringLiteral("Automatische berichten"), 760, 0);
    d->V = V;
    QStringList titels;
    for (const TMktSoort& s : MktSoorten)
        titels << s.Titel;
    QWidget* rij = V->Rij(50);
    d->cbSoort = V->Keuze(QStringLiteral("Bericht"), titels, 0, rij, 260);
    d->cbSoort->setObjectName(QStringLiteral("cbSoort"));
    d->chkAan = new QCheckBox(QStringLiteral("Dit bericht automatisch versturen"));
    d->chkAan->setObjectName(QStringLiteral("chkAan"));
    V->Kolom(rij, QStringLiteral(" "), d->chkAan, 0, true);
    d->lblUitleg = V->Tekst(QString());
    d->lblUitleg->setObjectName(QStringLiteral("lblUitleg"));
    rij = V->Rij(50);
    d->edParam = V->Invoer(QStringLiteral("Getal"), QString(), rij, 80);
    d->edParam->setObjectName(QStringLiteral("edParam"));
    d->lblLaatste = new TKvlLabel(nullptr);
    d->lblLaatste->setObjectName(QStringLiteral("lblLaatste"));
    V->Kolom(rij, QStringLiteral(" "), d->lblLaatste, 0, true);
    d->edOnderwerp = V->Invoer(QStringLiteral("Onderwerp"), QString());
    d->edOnderwerp->setObjectName(QStringLiteral("edOnderwerp"));
    d->meTekst = V->Tekstvak(QStringLiteral("Tekst"), QString(), 190);
    d->meTekst->setObjectName(QStringLiteral("meTekst"));
    QStringList velden;
    for (const QString& v : MktVelden)
        velden << v;
    rij = V->Rij(50);
    d->cbVeld = V->Keuze(QStringLiteral("Invulveld"), velden, 0, rij, 200);
    d->cbVeld->setObjectName(QStringLiteral("cbVeld"));
    V->Tekst(QStringLiteral("Kies een invulveld en klik op Veld invoegen; het komt op de plek van de cursor in de tekst."));
    V->Tekst(QStringLiteral("Algemeen"), t.Tekst);
    d->edReview = V->Invoer(QStringLiteral("Reviewlink (bv. Google-reviews)"), review);
    d->edReview->setObjectName(QStringLiteral("edReview"));
    d->edPagina = V->Invoer(QStringLiteral("Boekpagina (link om een afspraak te maken)"), pagina);
    d->edPagina->setObjectName(QStringLiteral("edPagina"));
    rij = V->Rij(50);
    d->edUur = V->Getal(QStringLiteral("Versturen rond (uur, 0-23)"), uur, TKvlGetal::Aantal, rij, 120);
    d->edUur->setObjectName(QStringLiteral("edUur"));
    // The column is as wide as its caption, at least 120.
    if (auto* kop = d->edUur->parentWidget()->findChild<TKvlLabel*>(QString(), Qt::FindDirectChildrenOnly))
        KvlZetBreedte(d->edUur->parentWidget(), std::max(120, kop->sizeHint().width()));
    auto* lblRun = new TKvlLabel(nullptr, laatste.isEmpty() ? QStringLiteral("Nog niet verwerkt.")
                                                             : QStringLiteral("Laatst verwerkt: ") + laatste);
    V->Kolom(rij, QStringLiteral(" "), lblRun, 0, true);

    d->Huidig = -1;
    d->Toon();

    V->Knop(QStringLiteral("Opslaan"), [d] {
        if (d->Opslaan())
            d->V->Sluit();
    }, true, true, 100);
    V->Knop(QStringLiteral("Sluiten"), [V] { V->Sluit(); }, false, true, 90);
    V->Knop(QStringLiteral("Veld invoegen"), [d] {
        if (d->cbVeld->currentIndex() >= 0)
            KvlVoegInMemo(d->meTekst, d->cbVeld->currentText());
    }, false, false, 110);
    V->Knop(QStringLiteral("Standaardtekst"), [d] {
        if (d->Huidig < 0)
            return;
        const TMktSoort& s = MktSoorten[size_t(d->Huidig)];
        // The answer comes in a callback, so the code is copied along. The default text only fills
        // the fields; it is stored at the next save.
        KvlVraag(QStringLiteral("De standaardtekst terugzetten voor ") + s.Titel + u'?', [d, code = s.Code] {
            QString onderwerp, tekst;
            StandaardMailTekst(code, onderwerp, tekst);
            d->edOnderwerp->setText(onderwerp);
            d->meTekst->setPlainText(tekst);
        });
    }, false, false, 115);
    V->Knop(QStringLiteral("Testmail..."), [d] {
        if (d->Huidig < 0)
            return;
        const QString code = MktSoorten[size_t(d->Huidig)].Code;
        // Takes subject and text from the fields as they are now, so a test mail needs no saving
        // first. The copies keep them fixed while the questions are open.
        const QString onderwerp = d->edOnderwerp->text();
        const QString tekst = KvlMemoTekst(d->meTekst, d->Stand[size_t(d->Huidig)].Tekst);
        KvlInvoer(QStringLiteral("Testmail"), QStringLiteral("Naar welk e-mailadres? (leeg = het adres van de praktijk)"),
                  QString(), [d, code, onderwerp, tekst](const QString& invoer) {
                      const QString aan = invoer.trimmed();
                      // A changed address, subject or text gives another key and so counts as a
                      // new mail.
                      const QString sleutel = code + u'\n' + aan + u'\n' + onderwerp + u'\n' + tekst;
                      KvlEerstVragen(d->V, d->Testmail, sleutel,
                                     QStringLiteral("De testmail is misschien al verstuurd. Toch nog een keer versturen?"),
                                     [d, sleutel, code, onderwerp, tekst, aan] {
                                         try {
                                             KvlMelding(d->Testmail.Voer(
                                                 sleutel,
                                                 [&] { return TKantoorData::AutoTestmail(code, onderwerp, tekst, aan); },
                                                 {}));
                                         } catch (const std::exception& e) {
                                             KvlMelding(QStringLiteral("Testmail is niet gelukt: ") + GebruikersTekst(e));
                                         }
                                     });
                  });
    }, false, false, 95);
    V->Knop(QStringLiteral("Wie krijgt dit?"), [d] {
        // Saves first, because the request below passes only the code of the kind and none of the
        // edits. All settings are then stored, even if the user leaves with Sluiten afterwards.
        if (d->Huidig < 0 || !d->Opslaan())
            return;
        const TMktSoort& s = MktSoorten[size_t(d->Huidig)];
        std::vector<TMktOntvangerInfo> lijst;
        try {
            lijst = TKantoorData::AutoVoorbeeld(s.Code);
        } catch (const std::exception& e) {
            KvlMelding(QStringLiteral("Ophalen is niet gelukt: ") + GebruikersTekst(e));
            return;
        }
        KvlMelding(lijst.empty() ? QStringLiteral("Bij de volgende verwerking krijgt niemand dit bericht.")
                                 : MktOntvangersTekst(s.Titel, lijst));
    }, false, false, 115);
    // Going from kind 0 to 2, Bewaar puts the fields in Stand[0], then Toon sets Huidig to 2 and
    // fills them from Stand[2]. The other way round the edits of kind 0 would be lost.
    KvlBijWijzig(d->cbSoort, [d] {
        d->Bewaar();
        d->Toon();
    });
    V->Toon();
    return V;
}
