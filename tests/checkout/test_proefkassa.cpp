// The whole road on the sample practice: an appointment of the agenda is
// checked out and paid in cash, another on the simulated terminal, a third
// from the agenda's own quick checkout.

#include "ProefKassaOmgeving.h"
#include "KeuzeBladProef.h"
#include "ProefPraktijk.h"
#include "uAgendaData.h"
#include "uFmxAgenda.h"
#include "uFmxKassa.h"
#include "uFmxKassaHulp.h"
#include "uFmxKasboek.h"
#include "uKvlVenster.h"
#include "uLokaleInstellingen.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <map>
#include <set>

using namespace Qt::StringLiterals;

namespace {

using ProefKassa = ProefKassaOmgeving;

// Takes appointments all the way to a paid invoice and compares three places: the screen, the
// requests sent and the entities the server holds afterwards. The first test goes through kassa,
// TFmxBetalen and TFmxPin, the second through TFmxAgenda, and the last one only reads, stepping
// TFmxKasboek along the stored closings. Verwerk has to run after a click before a new window or
// outcome can be read. Windows are looked up again each time and checked for null, since a paid
// window is gone.
TEST_F(ProefKassa, AnAppointmentPaidInCashAndOneOnTheTerminal)
{
    // Jan Smit, in the practice, cash
    const int eerste = AfspraakVan(101);
    ASSERT_GT(eerste, 0);
    kassa->VanAfspraak(eerste);
    ASSERT_EQ(kassa->Bon().Aantal(), 1) << Teksten().join(u'|').toStdString();
    EXPECT_EQ(kassa->FLblKlant->text(), u"Klant: Jan Smit");
    EXPECT_EQ(kassa->Bon().Regel(0).Omschrijving, u"Medische voetzorg");
    // Index 1 is cash and index 0, used for the second customer, is the terminal.
    kassa->FBetaalwijze->setCurrentIndex(1);
    QTest::mouseClick(Afrekenen(), Qt::LeftButton);
    Verwerk();
    TFmxBetalen* b = Open<TFmxBetalen>();
    ASSERT_NE(b, nullptr) << Teksten().join(u'|').toStdString();
    EXPECT_EQ(b->FBedrag->text(), u"48,25");
    // The customer hands over more than is due: 50,00 - 48,25 leaves 1,75 to give back.
    b->FBedrag->setText(u"50"_s);
    QTest::keyClick(b->FBedrag, Qt::Key_Return);
    Verwerk();
    EXPECT_EQ(Teksten().back(), u"Wisselgeld teruggeven: € 1,75");
    EXPECT_EQ(Open<TFmxBetalen>(), nullptr);
    EXPECT_TRUE(BladTeksten().value(0).endsWith(u" aangemaakt. Afdrukken of mailen?"));
    const auto status = Naar(u"POST"_s, u"agenda/WijzigStatus"_s);
    ASSERT_EQ(status.size(), 1u);
    EXPECT_EQ(status[0].Json().value(u"AfspraakId").toInt(), eerste);
    EXPECT_EQ(TAgendaData::Afspraak(eerste).Status, u"asVoltooid"_s) << "the agenda shows it completed";
    int contant = 0;
    // Here b is a stored payment and hides the window pointer of that name. The amount booked must
    // be the 48,25 due, not the 50 received; 48.25 has an exact binary form, so == is reliable.
    for (const QJsonObject& b : server.Entiteiten(u"Betaling"_s))
        if (b.value(u"Wijze").toString() == u"bwContant" && b.value(u"Bedrag").toDouble() == 48.25 &&
            b.value(u"Datum").toString().startsWith(QDate::currentDate().toString(Qt::ISODate)))
            ++contant;
    EXPECT_EQ(contant, 1) << "the cash book lists the payment";
    // Closes the sheet of the first invoice, so that the sheet text read after the second payment
    // belongs to that payment.
    SluitBladen(vorm);

    // Grietje Bakker, paid on the terminal
    const int tweede = AfspraakVan(102);
    kassa->VanAfspraak(tweede);
    // One line again: the first customer's receipt is not carried over.
    ASSERT_EQ(kassa->Bon().Aantal(), 1);
    EXPECT_EQ(kassa->Bon().Regel(0).Omschrijving, u"Basisbehandeling");
    kassa->FBetaalwijze->setCurrentIndex(0);
    QTest::mouseClick(Afrekenen(), Qt::LeftButton);
    Verwerk();
    b = Open<TFmxBetalen>();
    ASSERT_NE(b, nullptr);
    QTest::mouseClick(b->FBetaalKnop, Qt::LeftButton);
    Verwerk();
    TFmxPin* pin = Open<TFmxPin>();
    ASSERT_NE(pin, nullptr);
    // Polls by hand instead of waiting for the timer. It ends once the timer has stopped, and
    // after ten rounds at the latest, so a payment that never completes fails the test and does
    // not hang it.
    for (int i = 0; i < 10 && pin->FTimer->isActive(); ++i)
        pin->Peil();
    EXPECT_EQ(pin->FLblStatus->text(), u"Betaald - de betaling is geboekt.");
    EXPECT_TRUE(pin->FBon->toPlainText().contains(u"Akkoord"));
    QTest::mouseClick(pin->FSluit, Qt::LeftButton);
    Verwerk();
    EXPECT_EQ(Open<TFmxBetalen>(), nullptr) << "paid in full: the window closes";
    EXPECT_TRUE(BladTeksten().value(0).endsWith(u" aangemaakt. Afdrukken of mailen?"));
    // The requests were not wiped, so this count covers both customers.
    EXPECT_TRUE(Naar(u"POST"_s, u"facturen-svc/RegistreerBetaling"_s).size() == 1u)
        << "the cash payment only: the terminal's is booked by the server";
}

// The agenda's quick checkout on the sample practice, the answer to its
// invoice lost after the server made it: one invoice of the appointment's
// price, paid in cash, the appointment done.
TEST_F(ProefKassa, TheAgendasQuickCheckoutMakesOneInvoiceAndPaysIt)
{
    TLekkeLijn& lijn = Lijn();
    ASSERT_TRUE(TClientSession::Instance().Login(u"admin"_s, u"Proef-admin-1"_s));
    const int afspraak = AfspraakVan(101);
    ASSERT_GT(afspraak, 0);
    // Keeps the ids of the sample's own invoices; whatever is not in this set afterwards was made
    // by the checkout.
    std::set<int> eerder;
    for (const QJsonObject& f : server.Entiteiten(u"Factuur"_s))
        eerder.insert(f.value(u"Id").toInt());
    TFmxAgenda agenda(nullptr, &vorm, ouder);
    // Set before the payment is chosen, because that choice sends the request. The server has the
    // invoice but the client sees a broken connection, so simply asking again could make a second
    // one.
    lijn.Verlies(u"POST"_s, u"facturen-svc/MaakFactuur"_s, TLek::ResetVoorAntwoord);
    agenda.SnelAfrekenen(afspraak);
    ASSERT_EQ(BladTeksten().value(0), u"Jan Smit – Medische voetzorg – € 45,00") << BladTeksten().join(u'|').toStdString();
    ASSERT_TRUE(KiesNummerInBlad(vorm, 1));
    Verwerk();
    std::vector<QJsonObject> nieuw;
    for (const QJsonObject& f : server.Entiteiten(u"Factuur"_s))
        if (!eerder.contains(f.value(u"Id").toInt()))
            nieuw.push_back(f);
    ASSERT_EQ(nieuw.size(), 1u) << Teksten().join(u'|').toStdString();
    EXPECT_EQ(nieuw[0].value(u"Klant@xdata.ref").toString(), u"Klant(101)");
    EXPECT_EQ(nieuw[0].value(u"Totaal").toDouble(), 45.0);
    EXPECT_EQ(Teksten().back(),
              u"Afgerekend (factuur "_s + nieuw[0].value(u"Nummer").toString() + u") en de afspraak is voltooid."_s);
    // Adds up in whole cents each payment that refers to the new invoice, so one booked twice
    // would show as 9000.
    int betaald = 0;
    for (const QJsonObject& b : server.Entiteiten(u"Betaling"_s))
        if (b.value(u"Factuur@xdata.ref").toString() == u"Factuur(%1)"_s.arg(nieuw[0].value(u"Id").toInt()))
            betaald += qRound(b.value(u"Bedrag").toDouble() * 100);
    EXPECT_EQ(betaald, 4500);
    EXPECT_EQ(TAgendaData::Afspraak(afspraak).Status, u"asVoltooid"_s);
}

// Walking the cash book day by day over the sample's closings, each closed
// day expects what its stored closing expects, and the day still open
// expects the last count plus its own cash: the screen and the stored
// closings tell one story.
TEST_F(ProefKassa, TheCashBookExpectsWhatEachStoredClosingExpects)
{
    // Rounds instead of cutting off, because an amount times 100 can lie just below the whole
    // cent: 4.35 * 100 is slightly less than 435 as a double.
    const auto centen = [](const QJsonValue& v) { return qRound64(v.toDouble() * 100); };
    std::map<QDate, QJsonObject> afsluiting;
    for (const QJsonObject& a : server.Entiteiten(u"KasAfsluiting"_s))
        afsluiting[QDate::fromString(a.value(u"Datum").toString(), Qt::ISODate)] = a;
    ASSERT_GE(afsluiting.size(), 3u);
    std::map<QDate, qint64> contant;
    // The first ten characters are the date; the time of payment drops out and the day's cash is
    // summed in cents.
    for (const QJsonObject& b : server.Entiteiten(u"Betaling"_s))
        if (b.value(u"Wijze").toString() == u"bwContant")
            contant[QDate::fromString(b.value(u"Datum").toString().left(10), Qt::ISODate)] += centen(b.value(u"Bedrag"));
    // what the sample's counts were short
    const std::map<qint64, QString> verschilTekst = {{0, u"Verschil: € 0,00"_s}, {-250, u"Verschil: € -2,50"_s}};

    TFmxKasboek boek(nullptr, &vorm, ouder);
    boek.ZetDag(afsluiting.begin()->first);
    Verwerk();
    const QDate gisteren = QDate::currentDate().addDays(-1);
    int gezien = 0;
    // The cash counted at the latest closing passed so far, which is what an open day starts from.
    qint64 laatsteTelling = 0;
    for (QDate dag = afsluiting.begin()->first; dag <= gisteren; dag = dag.addDays(1)) {
        const std::string wie = dag.toString(Qt::ISODate).toStdString();
        ASSERT_EQ(boek.Dag(), dag) << wie;
        // Units are ten-thousandths, so dividing by 100 gives cents. A day without cash payments
        // is not in the map yet, and [] then supplies 0.
        EXPECT_EQ(boek.Totalen().Contant.Eenheden() / 100, contant[dag]) << wie;
        const auto a = afsluiting.find(dag);
        if (a != afsluiting.end()) {
            ++gezien;
            EXPECT_TRUE(boek.Afgesloten()) << wie;
            EXPECT_EQ(boek.Verwacht().Eenheden() / 100, centen(a->second.value(u"VerwachtKas"))) << wie;
            EXPECT_EQ(boek.FLblVerschil->text(), verschilTekst.at(centen(a->second.value(u"Verschil")))) << wie;
            laatsteTelling = centen(a->second.value(u"GeteldKas"));
        } else {
            EXPECT_FALSE(boek.Afgesloten()) << wie;
            // An open day has no stored closing to compare with, so the expectation is built here:
            // the last count plus this day's cash.
            EXPECT_EQ(boek.Verwacht().Eenheden() / 100, laatsteTelling + contant[dag]) << wie;
        }
        // No step after yesterday, so the book is still on that day for the checks behind the
        // loop.
        if (dag < gisteren) {
            QTest::mouseClick(boek.FVolgende, Qt::LeftButton);
            Verwerk();
        }
    }
    // Each stored closing was met on the walk; one dated after yesterday would make this fail.
    EXPECT_EQ(gezien, int(afsluiting.size()));
    EXPECT_FALSE(boek.Afgesloten()) << "yesterday is still to close";
    EXPECT_TRUE(boek.FAfsluiten->isEnabled());
}

} // namespace
