// The journal screen on the fake server: what it asks, what it shows, the
// refusals that send nothing, and the memorial entry as it is posted.

#include "BoekSchermProef.h"
#include "LekkeLijn.h"
#include "HoofdvensterProef.h"
#include "NepServer.h"
#include "TestJson.h"
#include "ProefAfdruk.h"
#include "ProefGebieden.h"
#include "TestOmgeving.h"
#include "Wachten.h"
#include "uClientSession.h"
#include "uFmxBoekhouding.h"
#include "uFmxVraag.h"
#include "uKlok.h"
#include "uKvlVenster.h"
#include "uRegistreerBoekhouding.h"

#include <QComboBox>
#include <algorithm>
#include <QTabWidget>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The journal with three posts, two of them in 2027. The tests work the screen through its buttons
// and grids and read the outcome from three places: the recorded requests, the texts in dialogen
// and the rows of the grids.
class Journaal : public TBoekSchermProef<TFmxJournaal> {
protected:
    void SetUp() override
    {
        Begin();
        // One post of each kind that matters: 5 comes from an invoice and can't be deleted here, 6
        // is a pro-rata entry and can, and 7 lies one day before 2027, so it shows only when the
        // period reaches back into 2026.
        server.ZetEntiteiten(QStringLiteral("Journaalpost"),
                             {J(R"J({"Id":5,"Datum":"2027-02-03","Boekstuk":"F2027-001","Omschrijving":"Verkoop",)J"
                                R"J("Bron":"jbVerkoopfactuur","Gebruiker":"Ans"})J"),
                              J(R"J({"Id":6,"Datum":"2027-03-31","Boekstuk":"PR-1","Omschrijving":"Correctie",)J"
                                R"J("Bron":"jbProRata","Gebruiker":"Ans"})J"),
                              J(R"J({"Id":7,"Datum":"2026-12-31","Boekstuk":"OUD","Omschrijving":"Vorig jaar",)J"
                                R"J("Bron":"jbMemoriaal","Gebruiker":"Ans"})J")});
        server.ZetEntiteiten(QStringLiteral("Grootboekrekening"),
                             {J(R"J({"Id":80,"Nummer":"8000","Naam":"Omzet","Soort":"rsOmzet"})J"),
                              J(R"J({"Id":40,"Nummer":"4100","Naam":"Huur","Soort":"rsKosten"})J"),
                              J(R"J({"Id":10,"Nummer":"1000","Naam":"Kas","Soort":"rsActiva"})J")});
        // Both lines belong to post 5, 100 on either side, and name their post and account by
        // reference. Post 6 has no lines.
        server.ZetEntiteiten(QStringLiteral("JournaalRegel"),
                             {J(R"J({"Id":1,"Journaalpost@xdata.ref":"Journaalpost(5)",)J"
                                R"J("Rekening@xdata.ref":"Grootboekrekening(80)","Debet":0,"Credit":100,)J"
                                R"J("Omschrijving":"Omzet","BtwPercentage":9.5})J"),
                              J(R"J({"Id":2,"Journaalpost@xdata.ref":"Journaalpost(5)",)J"
                                R"J("Rekening@xdata.ref":"Grootboekrekening(10)","Debet":100,"Credit":0,)J"
                                R"J("Omschrijving":"Kas","BtwPercentage":0})J")});
        ToonScherm();
    }
    // Finds the lines grid of the memorial dialog by its name, wherever it hangs under the form. A
    // null result means that no such dialog exists, which the tests use as proof that it has
    // closed.
    TKvlGrid* Memo() const
    {
        for (auto* g : vorm.findChildren<TKvlGrid*>())
            if (g->Naam() == QStringLiteral("memoriaal-regels"))
                return g;
        return nullptr;
    }
    // Through the line dialog: account text, debit, credit.
    void Regel(const QString& rekening, const QString& debet, const QString& credit)
    {
        // Goes through the real button, so the line dialog is open before its fields are looked
        // up.
        Klik(QStringLiteral("Regel toevoegen..."));
        auto* cb = Veld<QComboBox>(QStringLiteral("rekening"));
        // Leaves this helper only; the calling test goes on and fails on its own checks.
        ASSERT_NE(cb, nullptr);
        // Typed as the completer would leave it; its popup would take the clicks.
        cb->setEditText(rekening);
        Typ(Veld<QLineEdit>(QStringLiteral("debet")), debet);
        Typ(Veld<QLineEdit>(QStringLiteral("credit")), credit);
        Klik(QStringLiteral("Toevoegen"));
    }

    // Sets the year the journal opens on as well as the date and the voucher number that the
    // memorial dialog proposes.
    TVasteKlok klok{QDateTime(QDate(2027, 4, 9), QTime(11, 0))};
};

TEST_F(Journaal, LoadsTheYearAndFiltersBySource)
{
    scherm->Laad();
    const auto v = server.Laatste();
    EXPECT_EQ(v.Pad, TNepServer::Prefix() + QStringLiteral("/Journaalpost"));
    // The upper bound is the first day after the period and is itself left out. A post dated 31
    // December with a time of day still falls inside, which a comparison with the last day could
    // miss.
    EXPECT_EQ(v.QueryWaarde(QStringLiteral("$filter")), QStringLiteral("Datum ge 2027-01-01 and Datum lt 2028-01-01"));
    EXPECT_EQ(v.QueryWaarde(QStringLiteral("$orderby")), QStringLiteral("Datum,Id"));
    EXPECT_EQ(v.QueryWaarde(QStringLiteral("$top")), QStringLiteral("50000"));
    // Post 7 of 31 December 2026 is absent.
    EXPECT_EQ(Kolom(scherm->Grid(), 1), (QStringList{QStringLiteral("F2027-001"), QStringLiteral("PR-1")}));
    // The source is sent under an internal name, such as jbVerkoopfactuur, and shown under a
    // readable one.
    EXPECT_EQ(Kolom(scherm->Grid(), 3), (QStringList{QStringLiteral("Verkoopfactuur"), QStringLiteral("Pro-rata")}));
    EXPECT_EQ(scherm->Grid()->InfoLabel()->text(), QStringLiteral("2 boekingen. Kies een boeking om de regels te zien."));
    // No post chosen: no lines, zero totals.
    EXPECT_EQ(scherm->GridRegels()->Model()->rowCount(), 0);
    // The totals row stays when there are no lines, with zeros and not blanks.
    EXPECT_EQ(Totaal(scherm->GridRegels()), (QStringList{QStringLiteral("Totaal"), QString(), QString(),
                                                           U8("€ 0,00"), U8("€ 0,00")}));

    // Choosing a source works on the posts already loaded; the count of requests is compared after
    // two choices.
    const size_t voor = server.Aantal();
    scherm->CbBron()->setCurrentIndex(7); // "Pro-rata"
    EXPECT_EQ(Kolom(scherm->Grid(), 1), QStringList{QStringLiteral("PR-1")});
    EXPECT_EQ(scherm->Grid()->InfoLabel()->text(), QStringLiteral("1 boekingen. Kies een boeking om de regels te zien."));
    scherm->CbBron()->setCurrentIndex(1); // "Memoriaal"
    // The memorial entry of the sample lies in 2026, outside the loaded year, so this source has
    // nothing to show.
    EXPECT_EQ(scherm->Grid()->Model()->rowCount(), 0);
    EXPECT_EQ(server.Aantal(), voor);
}

TEST_F(Journaal, LinesOfTheChosenPostSurviveAReload)
{
    scherm->Laad();
    KiesRij(scherm->Grid(), 5);
    // The lines carry only a reference to the account; number and name are looked up in the list
    // of accounts.
    EXPECT_EQ(Kolom(scherm->GridRegels(), 0), (QStringList{QStringLiteral("8000 Omzet"), QStringLiteral("1000 Kas")}));
    // A VAT percentage of 0 is left blank, as is a zero debit in the column checked next.
    EXPECT_EQ(Kolom(scherm->GridRegels(), 2), (QStringList{QStringLiteral("9,5"), QString()}));
    EXPECT_EQ(Kolom(scherm->GridRegels(), 3), (QStringList{QString(), U8("€ 100,00")}));
    EXPECT_EQ(Totaal(scherm->GridRegels()), (QStringList{QStringLiteral("Totaal"), QString(), QString(),
                                                           U8("€ 100,00"), U8("€ 100,00")}));
    scherm->Laad();
    // The rows were replaced by the reload, yet post 5 is chosen again by its id and its lines are
    // back with it.
    EXPECT_EQ(scherm->Grid()->GekozenId(), 5);
    EXPECT_EQ(scherm->GridRegels()->Model()->rowCount(), 2);
    // A period without the post, right after the click on it: the grid
    // holds the refill (it moves the clicked row) until the click sequence
    // has ended; the screen reads the post the user still sees chosen, and
    // hears when the new rows show with nothing chosen.
    scherm->DtVan()->setDate(QDate(2026, 12, 1));
    // The start date went back first. Had the end date gone first, the period would for a moment
    // have ended before it began.
    scherm->DtTot()->setDate(QDate(2026, 12, 31));
    ASSERT_TRUE(KvlKlikreeksVoorbij(scherm->Grid()));
    EXPECT_EQ(Kolom(scherm->Grid(), 1), QStringList{QStringLiteral("OUD")});
    // No choice may be reported as zero or as a negative id, so the test accepts both.
    EXPECT_LE(scherm->Grid()->GekozenId(), 0);
    EXPECT_EQ(scherm->GridRegels()->Model()->rowCount(), 0);
    // Outside a click sequence: at once.
    scherm->DtTot()->setDate(QDate(2027, 12, 31));
    // Moving forward the order is the other way round, end date before start date, again so that
    // the period is never reversed.
    scherm->DtVan()->setDate(QDate(2027, 1, 1));
    KiesRij(scherm->Grid(), 5);
    ASSERT_EQ(scherm->GridRegels()->Model()->rowCount(), 2);
    // Waits out the click on post 5 before the dates change. That is the difference with the first
    // half, and why the rows below may be read at once.
    ASSERT_TRUE(KvlKlikreeksVoorbij(scherm->Grid()));
    scherm->DtVan()->setDate(QDate(2026, 12, 1));
    scherm->DtTot()->setDate(QDate(2026, 12, 31));
    EXPECT_EQ(Kolom(scherm->Grid(), 1), QStringList{QStringLiteral("OUD")});
    EXPECT_LE(scherm->Grid()->GekozenId(), 0);
    EXPECT_EQ(scherm->GridRegels()->Model()->rowCount(), 0);
}

TEST_F(Journaal, DeleteRefusesWithoutRequestAndReloadsAfterFailure)
{
    // The server would refuse in any case. Since the first two presses must not reach it, its
    // answer can come up only with the third.
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("grootboek/VerwijderPost"),
                    TNepAntwoord::Fout(400, QStringLiteral("Fout"), QStringLiteral("Periode is afgesloten")));
    scherm->Laad();
    Klik(QStringLiteral("Verwijderen"));
    KiesRij(scherm->Grid(), 5);
    // Post 5 comes from a sales invoice: refused by the screen itself, without a question.
    Klik(QStringLiteral("Verwijderen"));
    EXPECT_EQ(Aantal(QStringLiteral("POST"), QStringLiteral("grootboek/VerwijderPost")), 0u);
    // Taken before the press that does reach the server, so that exactly one further load can be
    // shown.
    const size_t laden = Aantal(QStringLiteral("GET"), QStringLiteral("Journaalpost"));
    KiesRij(scherm->Grid(), 6);
    Klik(QStringLiteral("Verwijderen"));
    // Two refusals, then the question and the failure of the one post that may be deleted.
    ASSERT_EQ(dialogen.size(), 4);
    EXPECT_EQ(dialogen[0], QStringLiteral("Kies eerst een boeking."));
    EXPECT_EQ(dialogen[1], QStringLiteral("Alleen memoriaal-, beginbalans- en pro-rata-boekingen kunnen verwijderd "
                                          "worden. Automatische boekingen volgen de facturen en betalingen."));
    EXPECT_EQ(dialogen[2], QStringLiteral("Boeking PR-1 (Correctie) verwijderen?"));
    EXPECT_TRUE(dialogen[3].startsWith(QStringLiteral("Verwijderen mislukt: "))) << dialogen[3].toStdString();
    EXPECT_TRUE(dialogen[3].contains(QStringLiteral("Periode is afgesloten")));
    EXPECT_EQ(Aantal(QStringLiteral("POST"), QStringLiteral("grootboek/VerwijderPost")), 1u);
    // A failed delete still reloads: after an error the list should show what the server has, not
    // what the screen assumed.
    EXPECT_EQ(Aantal(QStringLiteral("GET"), QStringLiteral("Journaalpost")), laden + 1);
}

// A post whose source this client does not know shows that source as it
// came, only under "Alle boekingen", and is never offered for deletion.
TEST_F(Journaal, UnknownSourceShownAsItCameAndNeverDeleted)
{
    // Replaces the sample posts. One has a source name that isn't known here and the other a bare
    // number where a name is expected.
    server.ZetEntiteiten(QStringLiteral("Journaalpost"),
                         {J(R"J({"Id":8,"Datum":"2027-02-04","Boekstuk":"KAS-3","Omschrijving":"Kas",)J"
                            R"J("Bron":"jbKassa","Gebruiker":"Ans"})J"),
                          J(R"J({"Id":9,"Datum":"2027-02-05","Boekstuk":"X-9","Omschrijving":"Nieuw",)J"
                            R"J("Bron":12,"Gebruiker":"Ans"})J")});
    scherm->Laad();
    // An unknown name is shown literally, while a number has no name to show and becomes
    // "onbekend".
    EXPECT_EQ(Kolom(scherm->Grid(), 3), (QStringList{QStringLiteral("jbKassa"), QStringLiteral("onbekend")}));
    // An unknown source must not slip in under the first real kind, which would also make the post
    // deletable.
    scherm->CbBron()->setCurrentIndex(1); // "Memoriaal"
    EXPECT_EQ(scherm->Grid()->Model()->rowCount(), 0);
    // Back to all posts, or the rows to be clicked would not be there.
    scherm->CbBron()->setCurrentIndex(0);
    for (int id : {8, 9}) {
        KiesRij(scherm->Grid(), id);
        Klik(QStringLiteral("Verwijderen"));
    }
    ASSERT_EQ(dialogen.size(), 2);
    for (const QString& d : dialogen)
        EXPECT_EQ(d, QStringLiteral("Alleen memoriaal-, beginbalans- en pro-rata-boekingen kunnen verwijderd "
                                    "worden. Automatische boekingen volgen de facturen en betalingen."));
    // The refusal is the screen's own; nothing was sent for either post.
    EXPECT_EQ(Aantal(QStringLiteral("POST"), QStringLiteral("grootboek/VerwijderPost")), 0u);
}

TEST_F(Journaal, UpdateShowsTheResultAfterReloadAndFailureKeepsTheList)
{
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("grootboek/VerwerkAlles"),
                    TNepAntwoord::Json(200, R"J({"Aangemaakt":3,"Verwijderd":1,"Overgeslagen":0,"Meldingen":""})J"));
    // No load has been done before this press. The two rows found below therefore come from the
    // reload that follows the update.
    Klik(QStringLiteral("Boekingen bijwerken"));
    EXPECT_EQ(dialogen, QStringList{QStringLiteral("3 boekingen gemaakt, 1 verwijderd, 0 overgeslagen.")});
    EXPECT_EQ(scherm->Grid()->Model()->rowCount(), 2);
    // The list is the last thing asked, after the update itself, so it includes the posts just
    // made.
    EXPECT_EQ(server.Verzoeken().back().Pad, TNepServer::Prefix() + QStringLiteral("/Journaalpost"));

    dialogen.clear();
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("grootboek/HerboekPeriode"),
                    TNepAntwoord::Fout(500, QStringLiteral("Fout"), QStringLiteral("Kapot")));
    // Taken before the failing press and compared at the end: here a failure does not reload, in
    // contrast to a failed delete.
    const size_t laden = Aantal(QStringLiteral("GET"), QStringLiteral("Journaalpost"));
    Klik(QStringLiteral("Periode opnieuw boeken"));
    ASSERT_EQ(dialogen.size(), 2);
    EXPECT_EQ(dialogen[0], QStringLiteral("De automatische boekingen van 01-01-2027 t/m 31-12-2027 weggooien en "
                                          "opnieuw maken? Memoriaal, beginbalans en pro-rata blijven staan."));
    EXPECT_TRUE(dialogen[1].startsWith(QStringLiteral("Opnieuw boeken mislukt: ")));
    EXPECT_EQ(Aantal(QStringLiteral("GET"), QStringLiteral("Journaalpost")), laden);
}

TEST_F(Journaal, MemorialEntryRefusalsThenPostsTheLinesExactly)
{
    // Starts at failure; the route looks at this variable on every request, so setting it to 200
    // later lets the very same press succeed.
    int antwoord = 500;
    server.Route(QStringLiteral("POST"), QStringLiteral("grootboek/BoekMemoriaal"), [&antwoord](const TOpgenomenVerzoek&) {
        return antwoord == 200 ? TNepAntwoord::Waarde("77")
                               : TNepAntwoord::Fout(500, QStringLiteral("Fout"), QStringLiteral("Server weg"));
    });
    Klik(QStringLiteral("Memoriaalboeking..."));
    // The proposed voucher number is "MEM-" with the date of the fixed clock.
    EXPECT_EQ(Veld<QLineEdit>(QStringLiteral("boekstuk"))->text(), QStringLiteral("MEM-20270409"));

    // The beginning of an account is not enough; the text has to match a whole entry. The next
    // line shows that case makes no difference: "4100 huur" gets past the account check and is
    // stopped for having both amounts.
    Regel(QStringLiteral("4100 Hu"), QStringLiteral("12,50"), QString());      // not an entry
    Regel(QStringLiteral("4100 huur"), QStringLiteral("12,50"), QStringLiteral("1")); // both
    // Refused lines leave the line dialog open, so it is closed by hand. The memorial dialog
    // beneath it stays.
    Klik(QStringLiteral("Annuleren"));
    EXPECT_EQ(dialogen, (QStringList{QStringLiteral("Kies een rekening uit de lijst."),
                                      U8("Vul debet óf credit in.")}));
    dialogen.clear();

    // The é is there to follow it to the posted lines, where it appears in escaped form.
    Typ(Veld<QLineEdit>(QStringLiteral("omschrijving")), U8("Huur é"));
    // Text that isn't a number counts as no amount: "abc" in credit leaves a plain debit of 100,
    // and the line is accepted.
    Regel(QStringLiteral("4100 huur"), QStringLiteral("100"), QStringLiteral("abc"));
    Regel(QStringLiteral("1000 Kas"), QString(), QStringLiteral("99,99"));
    // 100 - 99,99 leaves a single cent, the smallest difference that must still block the entry.
    EXPECT_EQ(Veld<TKvlLabel>(QStringLiteral("totaal"))->text(), U8("Verschil debet - credit: € 0,01"));
    // Refused by the dialog for that cent. The message is checked at the end as the first in
    // dialogen, and the count of zero requests below covers this press.
    Klik(QStringLiteral("Boeken"));
    // Wrong line away, the right one in.
    auto* g = Memo();
    ASSERT_NE(g, nullptr);
    // The second line added, the one of 99,99.
    g->Kies(2);
    Klik(QStringLiteral("Regel weg"));
    Regel(QStringLiteral("1000 kas"), QString(), QStringLiteral("100"));
    EXPECT_EQ(Veld<TKvlLabel>(QStringLiteral("totaal"))->text(), QStringLiteral("Debet = credit."));
    // Accounts are shown as they are in the list, "4100 Huur" and "1000 Kas", not in the lower
    // case in which they were typed.
    EXPECT_EQ(Kolom(g, 0), (QStringList{QStringLiteral("4100 Huur"), QStringLiteral("1000 Kas")}));
    EXPECT_EQ(Aantal(QStringLiteral("POST"), QStringLiteral("grootboek/BoekMemoriaal")), 0u);

    // A failed post keeps the dialog and its lines.
    Klik(QStringLiteral("Boeken"));
    // The refusal for the cent and now the failure of the server; adding and removing lines in
    // between raised nothing.
    EXPECT_EQ(dialogen.size(), 2);
    EXPECT_TRUE(dialogen.back().startsWith(QStringLiteral("Boeken mislukt: ")));
    EXPECT_EQ(Kolom(g, 0).size(), 2);

    // From here on the server accepts the entry. The lines are the ones kept after the failure;
    // nothing is typed again.
    antwoord = 200;
    Klik(QStringLiteral("Boeken"));
    const auto posts = server.Verzoeken();
    // Overwritten for each matching request, so what remains is the body of the last press, the
    // one that succeeded.
    QJsonObject body;
    for (const auto& v : posts)
        if (v.Pad.endsWith(QStringLiteral("grootboek/BoekMemoriaal")))
            body = v.Json();
    EXPECT_EQ(body.value(QStringLiteral("Datum")).toString(), QStringLiteral("2027-04-09"));
    EXPECT_EQ(body.value(QStringLiteral("Boekstuk")).toString(), QStringLiteral("MEM-20270409"));
    EXPECT_EQ(body.value(QStringLiteral("Omschrijving")).toString(), U8("Huur é"));
    EXPECT_EQ(body.value(QStringLiteral("Beginbalans")), QJsonValue(false));
    // The lines travel as JSON text inside the JSON body. Each has the account by id, an explicit
    // 0 on the empty side and the description of the entry, since the lines got none of their own.
    // The é is written as an escape, so the text is plain ASCII.
    EXPECT_EQ(body.value(QStringLiteral("RegelsJson")).toString(),
              QStringLiteral(R"J([{"rekening_id":40,"debet":100,"credit":0,"omschrijving":"Huur \u00E9"},)J"
                             R"J({"rekening_id":10,"debet":0,"credit":100,"omschrijving":"Huur \u00E9"}])J"));
    EXPECT_EQ(dialogen.first(), QStringLiteral("Een boeking heeft minstens twee regels en debet moet gelijk zijn aan credit."));
    // Closed and reloaded.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The closed dialog is deleted later by the event loop, which isn't running here; the deferred
    // deletions were therefore carried out first. Without that the grid could still be found.
    EXPECT_EQ(Memo(), nullptr);
    EXPECT_EQ(server.Verzoeken().back().Pad, TNepServer::Prefix() + QStringLiteral("/Journaalpost"));
}

// A barcode scanned into a line's debit or credit (its digits and Enter)
// adds no line: told in the field, which keeps it; a real amount goes on.
TEST_F(Journaal, AScanIntoAMemorialLineAddsNoLine)
{
    const QString scan = QStringLiteral("8712345678906");
    const QString fout = U8("\"8712345678906\" is geen geldig bedrag: een bedrag is hoogstens € 1.000.000,00.");
    Klik(QStringLiteral("Memoriaalboeking..."));
    auto* g = Memo();
    ASSERT_NE(g, nullptr);
    Klik(QStringLiteral("Regel toevoegen..."));
    Veld<QComboBox>(QStringLiteral("rekening"))->setEditText(QStringLiteral("4100 Huur"));
    for (const char* naam : {"debet", "credit"}) {
        // A guarded pointer: should Enter close and destroy the line dialog, this becomes null and
        // the assertion below reports it, where a plain pointer would dangle.
        const QPointer<QLineEdit> veld = Veld<QLineEdit>(QString::fromLatin1(naam));
        ASSERT_NE(veld, nullptr) << naam;
        veld->setFocus();
        Typ(veld, scan);
        // The Enter that a scanner sends after its digits. It is refused with one message, and the
        // button pressed next gives the second.
        QTest::keyClick(veld, Qt::Key_Return);
        ASSERT_TRUE(veld && veld->isVisible()) << naam << ": the line dialog closed";
        Klik(QStringLiteral("Toevoegen"));
        EXPECT_EQ(dialogen, (QStringList{fout, fout})) << naam;
        EXPECT_EQ(veld->text(), scan) << naam;
        // The cursor stays in the faulty field, ready for the correction.
        EXPECT_TRUE(veld->hasFocus()) << naam;
        EXPECT_TRUE(Kolom(g, 0).isEmpty()) << naam;
        // Emptied before the other field gets its turn, so that the refusal there has one cause
        // only.
        veld->clear();
        dialogen.clear();
    }
    // The point is read as a thousands separator, making this 1250 and not 1,25. The same dialog
    // takes the amount, so the refused scans have left nothing behind that blocks it.
    Typ(Veld<QLineEdit>(QStringLiteral("debet")), QStringLiteral("1.250,00"));
    Klik(QStringLiteral("Toevoegen"));
    EXPECT_TRUE(dialogen.isEmpty()) << dialogen.join(u" | ").toStdString();
    EXPECT_EQ(Kolom(g, 2), QStringList{U8("€ 1.250,00")});
}

// The entry through a link that loses answers: the server adds the post to
// its journal, so the journal tells what a press did.
TEST_F(Journaal, ALostAnswerOnAMemorialEntryBooksItOnce)
{
    // Sits between the client and the fake server and can drop a request or its answer. The
    // session is moved to its address, since traffic straight to the server would not pass it.
    TLekkeLijn lijn(server);
    MaakSessieOp(lijn.BasisUrl(), map.path());
    server.Route(QStringLiteral("POST"), QStringLiteral("grootboek/BoekMemoriaal"), [this](const TOpgenomenVerzoek& v) {
        const QJsonObject b = v.Json();
        auto posten = server.Entiteiten(QStringLiteral("Journaalpost"));
        // New ids start above 100 and depend on the number of posts: three to begin with, so 103,
        // then 104 and 105. The check at the end uses 100 to tell them from the sample.
        const int id = 100 + int(posten.size());
        posten.push_back(QJsonObject{{QStringLiteral("Id"), id},
                                     {QStringLiteral("Datum"), b.value(QStringLiteral("Datum")).toString()},
                                     {QStringLiteral("Boekstuk"), b.value(QStringLiteral("Boekstuk")).toString()},
                                     {QStringLiteral("Omschrijving"), b.value(QStringLiteral("Omschrijving")).toString()},
                                     {QStringLiteral("Bron"), QStringLiteral("jbMemoriaal")},
                                     {QStringLiteral("Gebruiker"), QStringLiteral("Ans")}});
        server.ZetEntiteiten(QStringLiteral("Journaalpost"), posten);
        return TNepAntwoord::Waarde(QByteArray::number(id));
    });
    const QString weg = U8("De verbinding viel weg voordat de server antwoordde; mogelijk is het toch verwerkt.");
    const QString vervolg = U8(" Bij een nieuwe poging wordt eerst nagekeken of het al verwerkt is.");
    struct Geval {
        TLek lek;
        const char* omschrijving;
    };
    // In the first two cases the server has booked and only its answer is lost, before it began or
    // after its status line. In the third the request never arrives.
    for (const Geval& g : {Geval{TLek::ResetVoorAntwoord, "Huur april"}, Geval{TLek::ResetNaStatusregel, "Huur mei"},
                           Geval{TLek::NietDoorgegeven, "Huur juni"}}) {
        SCOPED_TRACE(g.omschrijving);
        Klik(QStringLiteral("Memoriaalboeking..."));
        Typ(Veld<QLineEdit>(QStringLiteral("omschrijving")), U8(g.omschrijving));
        Regel(QStringLiteral("4100 huur"), QStringLiteral("100"), QString());
        Regel(QStringLiteral("1000 kas"), QString(), QStringLiteral("100"));
        // Set after the lines are in, so that nothing but the booking itself meets the loss.
        lijn.Verlies(QStringLiteral("POST"), QStringLiteral("grootboek/BoekMemoriaal"), g.lek);
        server.WisVerzoeken();
        dialogen.clear();
        Klik(QStringLiteral("Boeken"));
        // Nothing was stored here, so the user has to be told. The dialog stays open with both
        // lines, and the second press is the one that books.
        if (g.lek == TLek::NietDoorgegeven) {
            EXPECT_EQ(Aantal(QStringLiteral("POST"), QStringLiteral("grootboek/BoekMemoriaal")), 0u);
            EXPECT_EQ(dialogen, QStringList{U8("Boeken mislukt: ") + weg + vervolg});
            ASSERT_NE(Memo(), nullptr) << "the dialog keeps its lines";
            EXPECT_EQ(Kolom(Memo(), 0).size(), 2);
            dialogen.clear();
            Klik(QStringLiteral("Boeken"));
        }
        // One booking request reached the server in every case. Where the first was stored, a
        // repeat would have made two.
        EXPECT_EQ(Aantal(QStringLiteral("POST"), QStringLiteral("grootboek/BoekMemoriaal")), 1u);
        // In the first two cases not a word is said: the journal showed that the entry was there,
        // so the lost answer doesn't matter to the user.
        EXPECT_EQ(dialogen, QStringList());
        // Removes the closed dialog for real, so that Memo doesn't find the one of this round now
        // or in the next.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(Memo(), nullptr) << "booked: closed";
    }
    // each entry once in the journal
    QStringList geboekt;
    for (const QJsonObject& p : server.Entiteiten(QStringLiteral("Journaalpost")))
        if (p.value(QStringLiteral("Id")).toInt() >= 100)
            geboekt << p.value(QStringLiteral("Omschrijving")).toString();
    // The descriptions differ for each case, so an entry booked twice would show up here as a
    // repeated name.
    EXPECT_EQ(geboekt, (QStringList{QStringLiteral("Huur april"), QStringLiteral("Huur mei"), QStringLiteral("Huur juni")}));
}

// A delete whose answer is lost, the server dropping the post from its
// journal. Stored, the post gone from the server is the delete done: the
// list shows it gone and nothing alarming is said; when the read right after
// the loss is lost too, the user is told it is not known and the list read
// after it shows it gone. Never arrived, the user is told, the post stays
// and the next press deletes it once.
TEST_F(Journaal, ADeleteWhoseAnswerIsLostIsDone)
{
    TLekkeLijn lijn(server);
    MaakSessieOp(lijn.BasisUrl(), map.path());
    // Really takes the post out of the server's journal, so the list read afterwards tells the
    // truth about the delete.
    server.Route(QStringLiteral("POST"), QStringLiteral("grootboek/VerwijderPost"), [this](const TOpgenomenVerzoek& v) {
        const int id = v.Json().value(u"JournaalpostId").toInt();
        auto posten = server.Entiteiten(QStringLiteral("Journaalpost"));
        const auto weg = std::remove_if(posten.begin(), posten.end(),
                                        [id](const QJsonObject& p) { return p.value(u"Id").toInt() == id; });
        // A second delete of the same post gets a 404. Should the screen blindly repeat a delete
        // that had been stored, this would show.
        if (weg == posten.end())
            return TNepAntwoord::Json(404, R"({"error":{"message":"Niet gevonden"}})");
        posten.erase(weg, posten.end());
        server.ZetEntiteiten(QStringLiteral("Journaalpost"), posten);
        return TNepAntwoord::Leeg(204);
    });
    const QString pad = QStringLiteral("grootboek/VerwijderPost");
    const QString vraag = QStringLiteral("Boeking PR-1 (Correctie) verwijderen?");
    // Chooses the post again each time, since a reload in between may have replaced the rows.
    const auto verwijder = [&] {
        KiesRij(scherm->Grid(), 6);
        Klik(QStringLiteral("Verwijderen"));
    };
    const auto post6 = J(R"J({"Id":6,"Datum":"2027-03-31","Boekstuk":"PR-1","Omschrijving":"Correctie",)J"
                         R"J("Bron":"jbProRata","Gebruiker":"Ans"})J");
    const auto post5 = J(R"J({"Id":5,"Datum":"2027-02-03","Boekstuk":"F2027-001","Omschrijving":"Verkoop",)J"
                         R"J("Bron":"jbVerkoopfactuur","Gebruiker":"Ans"})J");
    for (const TVerwijderVerlies& g : kVerwijderVerliezen) {
        SCOPED_TRACE(g.naam);
        // Puts both posts back, as the round before has deleted one, and loads them while the line
        // is still undisturbed.
        server.ZetEntiteiten(QStringLiteral("Journaalpost"), {post5, post6});
        scherm->Laad();
        ASSERT_EQ(Kolom(scherm->Grid(), 1), (QStringList{QStringLiteral("F2027-001"), QStringLiteral("PR-1")}));
        VerliesVerwijdering(lijn, g, pad, QStringLiteral("Journaalpost(6)"), QStringLiteral("POST"));
        server.WisVerzoeken();
        dialogen.clear();
        verwijder();
        EXPECT_EQ(dialogen, VerwijderMeldingen(g, vraag));
        // The request is counted at the server: one when it was stored, none when it was lost on
        // the way.
        EXPECT_EQ(Aantal(QStringLiteral("POST"), pad), g.bewaard ? 1u : 0u);
        if (!g.bewaard) {
            EXPECT_EQ(Kolom(scherm->Grid(), 1), (QStringList{QStringLiteral("F2027-001"), QStringLiteral("PR-1")}));
            // Takes the loss away so that the next press gets through. Its one message is then the
            // usual question.
            lijn.WisRegels();
            dialogen.clear();
            verwijder();
            EXPECT_EQ(dialogen, QStringList{vraag});
            EXPECT_EQ(Aantal(QStringLiteral("POST"), pad), 1u);
        }
        // Checked at the server as well as in the grid, so a row that only disappeared from the
        // screen would not pass.
        EXPECT_EQ(server.Entiteiten(QStringLiteral("Journaalpost")).size(), 1u);
        EXPECT_EQ(Kolom(scherm->Grid(), 1), QStringList{QStringLiteral("F2027-001")});
        // Leaves no loss behind for the load that starts the next round.
        lijn.WisRegels();
    }
}

} // namespace

namespace {

// Not a check: run with --gtest_also_run_disabled_tests and KRAVELIN_AFDRUK
// set to a folder to get pictures of the screen on the sample practice.
TEST(JournaalAfdruk, DISABLED_SampleScreens)
{
    const TProefAfdruk afdruk(ProefBoekhouding);
    const QString& map = afdruk.Map;
    ASSERT_FALSE(map.isEmpty());
    // Declared before the screen, so that it is destroyed after it.
    QWidget vorm;
    TProefAfdruk::ZetVorm(vorm);
    TFmxJournaal scherm(nullptr, &vorm, &vorm);
    vorm.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&vorm));
    scherm.Laad();
    scherm.Grid()->Kies(4);
    // Empties the lines after the choice made in code. What the picture shows is then the work of
    // the mouse click that follows.
    scherm.GridRegels()->Leeg();
    // Gives the event loop a moment, so that the row has its final place before its rectangle is
    // asked for.
    QTest::qWait(50);
    const QRect vak = scherm.Grid()->Grid()->visualRect(scherm.Grid()->Proxy()->index(3, 0));
    QTest::mouseClick(scherm.Grid()->Grid()->viewport(), Qt::LeftButton, {}, vak.center());
    afdruk.Bewaar(vorm, QStringLiteral("journaal"));
    // The dialogs are left open: this one is in the next picture, and the line dialog is opened on
    // top of it for the one after.
    for (auto* k : vorm.findChildren<QPushButton*>())
        if (k->text() == QStringLiteral("Memoriaalboeking..."))
            k->click();
    afdruk.Bewaar(vorm, QStringLiteral("memoriaal"));
    for (auto* k : vorm.findChildren<QPushButton*>())
        if (k->text() == QStringLiteral("Regel toevoegen..."))
            k->click();
    afdruk.Bewaar(vorm, QStringLiteral("regel"));
    QWidget vorm2;
    TProefAfdruk::ZetVorm(vorm2);
    TFmxFinancieel fin(nullptr, &vorm2, &vorm2);
    vorm2.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&vorm2));
    fin.Laad();
    afdruk.Bewaar(vorm2, QStringLiteral("fin-balans"));
    fin.Tabs()->setCurrentIndex(2);
    afdruk.Bewaar(vorm2, QStringLiteral("fin-proef"));
    // Opens the ledger card of one account, as a double-click on its row would.
    fin.OpenKaart(11);
    afdruk.Bewaar(vorm2, QStringLiteral("fin-kaart"));
    fin.Tabs()->setCurrentIndex(4);
    afdruk.Bewaar(vorm2, QStringLiteral("fin-prorata"));
}

// The bookkeeping screens registered for one test, unregistered after it.
struct TBoekhoudSchermen {
    TBoekhoudSchermen() { RegistreerBoekhouding(); }
    ~TBoekhoudSchermen()
    {
        // An empty maker removes a registration. The names are listed by hand: a screen added to
        // RegistreerBoekhouding has to be added here too, or it stays registered for the tests
        // that run afterwards.
        for (const char* naam : {"TFmxJournaal", "TFmxFinancieel", "TFmxBtwAangifte", "TFmxBoekhoudExport",
                                 "TFmxBank", "TFmxPrijsberekening"})
            ZetSchermMaker(QString::fromLatin1(naam), {});
    }
    // Copying is ruled out because the destructor of a copy would unregister the screens while the
    // original is still in use.
    TBoekhoudSchermen(const TBoekhoudSchermen&) = delete;
    TBoekhoudSchermen& operator=(const TBoekhoudSchermen&) = delete;
};

// At 1400 x 860 the journal opened from the menu uses the window's height: its
// lines grid ends where the 24-px status bar begins (860 - 24 = 836), with no
// empty strip between them. The round help button floats 22 px from the
// window's right edge, 56 px wide: the grid, whose totals row ends in the
// credit total, ends left of it at 1400 - 78 = 1322.
TEST_F(Journaal, DeRegelsReikenTotDeStatusbalk)
{
    // Declared before the window and so destroyed after it: the screens stay registered for as
    // long as the window exists.
    const TBoekhoudSchermen schermen;
    std::unique_ptr<TFrmMainFmx> venster = MaakHoofdvenster();
    HoofdvensterInloggen(server, *venster);
    venster->Menu()->Kies(QStringLiteral("journaal"));
    auto* open = qobject_cast<TFmxJournaal*>(venster->Object(QStringLiteral("journaal")));
    ASSERT_TRUE(open);
    // Lets pending layout work finish; sizes read before that could be those from before the
    // screen was fitted into the window.
    QApplication::processEvents();
    const QWidget* regels = open->GridRegels();
    // The lower edge of the lines grid, converted to the coordinates of the main window, since its
    // own position is relative to its parent.
    const int onder = regels->mapTo(venster.get(), QPoint(0, regels->height())).y();
    // Up to 4 px of margin is accepted above the status bar, so 832 to 836 passes. Overlapping the
    // bar by a single pixel does not.
    EXPECT_GE(onder, 836 - 4);
    EXPECT_LE(onder, 836);
    EXPECT_EQ(regels->mapTo(venster.get(), QPoint(regels->width(), 0)).x(), 1322);
    // 1322 + 56 = 1378, which leaves the 22 px on the right. Its lower edge is at 762 + 56 = 818,
    // 18 px above the status bar.
    EXPECT_EQ(venster->Vraag()->FKnop->geometry(), QRect(1322, 762, 56, 56));
}

// Refreshing shows its failure in a box and refills the posts and the chosen
// post's lines when it closes. A sign-out while that box is open hides the
// journal at once and frees it only after the box has returned.
TEST_F(Journaal, AfmeldenTerwijlDeMeldingVanVerversenOpenStaat)
{
    const TBoekhoudSchermen schermen;
    std::unique_ptr<TFrmMainFmx> venster = MaakHoofdvenster();
    HoofdvensterInloggen(server, *venster);
    venster->Menu()->Kies(QStringLiteral("journaal"));
    // Guarded, because the screen is expected to be destroyed during this test; the pointer
    // turning null is how that is seen.
    QPointer<TFmxJournaal> open = qobject_cast<TFmxJournaal*>(venster->Object(QStringLiteral("journaal")));
    ASSERT_TRUE(open);
    ASSERT_EQ(open->Grid()->Model()->rowCount(), 2);
    KiesRij(open->Grid(), 5);
    // There must be a chosen post with lines, or closing the box would have nothing to refill and
    // the test would miss the risky path.
    ASSERT_EQ(open->GridRegels()->Model()->rowCount(), 2);

    // Set after the screen has opened with good data, so that the refresh is the first to fail.
    server.Antwoord(QStringLiteral("GET"), QStringLiteral("Journaalpost"),
                    TNepAntwoord::Fout(500, QStringLiteral("Fout"), QStringLiteral("De database slaapt.")));
    // The sign-out happens inside the first box. The last argument then waits until the screen is
    // gone, so the checks below don't run too early.
    const TAfmeldenInDoos afmelden = VerversEnMeldAfInDeEersteDoos(*venster, open, [&] { KvlWachtTot([&] { return open.isNull(); }); });
    const QStringList& getoond = afmelden.Getoond;

    EXPECT_TRUE(afmelden.Levend);
    EXPECT_TRUE(afmelden.Verborgen);
    EXPECT_TRUE(open.isNull()) << "freed once the box has returned";
    // Exactly one message: refilling the hidden screen after the sign-out raised no second one.
    EXPECT_EQ(getoond, QStringList{QStringLiteral("Journaal ophalen mislukt: De database slaapt.")});
    EXPECT_FALSE(venster->App()->isVisible());
    EXPECT_TRUE(TClientSession::Instance().Token().isEmpty());
    // The window keeps no entry for the freed screen, and the session has lost its token.
    EXPECT_EQ(venster->SchermAantal(), 0);
}

} // namespace
