// Another desk works on the same practice between this desk's read and its
// press: the till and the agenda's quick checkout act on what the server
// holds at the press, on the sample practice through the real transport.

#include "ProefKassaOmgeving.h"
#include "uAgendaData.h"
#include "uFmxAgenda.h"
#include "uFmxKassaHulp.h"
#include "uKvlVenster.h"

#include <set>

using namespace Qt::StringLiterals;

namespace {

// The line of a parked receipt as the till stores it.
QString Regel(const char* omschrijving, double prijs)
{
    return u"{\"o\":\""_s + QString::fromUtf8(omschrijving) + u"\",\"a\":1,\"p\":"_s + QString::number(prijs) +
           u",\"b\":21}"_s;
}

class AndereBalie : public ProefKassaOmgeving {
protected:
    static constexpr int kBon = 900;

    void SetUp() override
    {
        ProefKassaOmgeving::SetUp();
        if (HasFatalFailure())
            return;
        for (const QJsonObject& f : server.Entiteiten(u"Factuur"_s))
            eerder.insert(f.value(u"Id").toInt());
    }
    // Jan Smit's parked receipt with these lines, beside the sample's own.
    void Parkeer(const QString& regels)
    {
        std::vector<QJsonObject> lijst;
        for (const QJsonObject& b : server.Entiteiten(u"GeparkeerdeBon"_s))
            if (b.value(u"Id").toInt() != kBon)
                lijst.push_back(b);
        lijst.push_back(QJsonObject{{u"Id"_s, kBon},
                                    {u"KlantId"_s, 101},
                                    {u"KlantNaam"_s, u"Jan Smit"_s},
                                    {u"AangemaaktOp"_s, u"2026-12-14T08:00:00"_s},
                                    {u"RegelsJson"_s, u'[' + regels + u']'},
                                    {u"Ambulant"_s, false},
                                    {u"MedewerkerId"_s, 0}});
        server.ZetEntiteiten(u"GeparkeerdeBon"_s, lijst);
    }
    void WisBon()
    {
        std::vector<QJsonObject> lijst;
        for (const QJsonObject& b : server.Entiteiten(u"GeparkeerdeBon"_s))
            if (b.value(u"Id").toInt() != kBon)
                lijst.push_back(b);
        server.ZetEntiteiten(u"GeparkeerdeBon"_s, lijst);
    }
    // Jan Smit's first appointment still to come, as the sample opens.
    int Gepland() const
    {
        for (const QJsonObject& a : server.Entiteiten(u"Afspraak"_s))
            if (a.value(u"Klant@xdata.ref").toString() == u"Klant(101)" &&
                (a.value(u"Status").toString() == u"asGepland" || a.value(u"Status").toString() == u"asBevestigd"))
                return a.value(u"Id").toInt();
        return 0;
    }
    // Another desk sets the appointment's status; this desk's record of
    // requests starts after it.
    void ZetStatus(int afspraak, const char* status)
    {
        TAgendaData::ZetStatus(afspraak, QString::fromUtf8(status));
        server.WisVerzoeken();
    }
    static QString Status(int afspraak) { return TAgendaData::Afspraak(afspraak).Status; }
    // The invoices made since the set-up.
    std::vector<QJsonObject> Nieuw() const
    {
        std::vector<QJsonObject> uit;
        for (const QJsonObject& f : server.Entiteiten(u"Factuur"_s))
            if (!eerder.contains(f.value(u"Id").toInt()))
                uit.push_back(f);
        return uit;
    }
    void DrukAfrekenen()
    {
        dialogen.clear();
        QTest::mouseClick(Afrekenen(), Qt::LeftButton);
        Verwerk();
    }
    void SluitBetalen()
    {
        if (TFmxBetalen* b = Open<TFmxBetalen>())
            b->FV->Sluit();
        Verwerk();
        SluitBladen(vorm);
    }

    std::set<int> eerder;
};

// Checked out or removed at another desk: nothing is made, the till is
// emptied; changed there: the till shows what it holds now and invoices
// that at the next press, once.
TEST_F(AndereBalie, AParkedReceiptIsInvoicedOnceAsItStandsNow)
{
    Parkeer(Regel("Nagels knippen", 25));
    kassa->VanGeparkeerd(kBon);
    ASSERT_EQ(kassa->Bon().Aantal(), 1);
    WisBon();
    DrukAfrekenen();
    EXPECT_EQ(Teksten(), QStringList{u"Deze geparkeerde bon is intussen al afgerekend of verwijderd; er is niets "
                                     "afgerekend en de kassa is leeggemaakt."_s});
    EXPECT_TRUE(Nieuw().empty());
    EXPECT_TRUE(Naar(u"POST"_s, u"facturen-svc/MaakFactuur3"_s).empty());
    EXPECT_EQ(kassa->Bon().Aantal(), 0);
    EXPECT_EQ(kassa->FLblTotaal->text(), u"Totaal: € 0,00");
    EXPECT_EQ(Open<TFmxBetalen>(), nullptr);

    Parkeer(Regel("Nagels knippen", 25));
    kassa->VanGeparkeerd(kBon);
    Parkeer(Regel("Nagels knippen", 25) + u',' + Regel("Eelt verwijderen", 10));
    DrukAfrekenen();
    EXPECT_EQ(Teksten(), QStringList{u"Deze geparkeerde bon is intussen gewijzigd; de kassa toont nu wat er op staat. "
                                     "Er is niets afgerekend: kijk de bon na en reken opnieuw af."_s});
    EXPECT_TRUE(Nieuw().empty());
    ASSERT_EQ(kassa->Bon().Aantal(), 2);
    EXPECT_EQ(kassa->Bon().Regel(1).Omschrijving, u"Eelt verwijderen");
    EXPECT_EQ(kassa->FLblTotaal->text(), u"Totaal: € 35,00");

    DrukAfrekenen();
    const std::vector<QJsonObject> nieuw = Nieuw();
    ASSERT_EQ(nieuw.size(), 1u) << Teksten().join(u'|').toStdString();
    EXPECT_EQ(nieuw[0].value(u"Klant@xdata.ref").toString(), u"Klant(101)");
    EXPECT_EQ(nieuw[0].value(u"Totaal").toDouble(), 35.0);
    EXPECT_TRUE(server.Entiteit(u"GeparkeerdeBon"_s, kBon).isEmpty());
    EXPECT_NE(Open<TFmxBetalen>(), nullptr);
}

// Parked again at another desk while this till holds it: parking here puts
// nothing over it; the till shows what it holds now. Unchanged: parked as
// the till has it.
TEST_F(AndereBalie, AParkedReceiptChangedMeanwhileIsNotParkedOver)
{
    const auto parkeer = [this] {
        dialogen.clear();
        for (auto* k : kassa->FLayout->findChildren<QPushButton*>())
            if (k->text() == u"Bon parkeren")
                QTest::mouseClick(k, Qt::LeftButton);
        Verwerk();
    };
    Parkeer(Regel("Nagels knippen", 25));
    kassa->VanGeparkeerd(kBon);
    Parkeer(Regel("Nagels knippen", 25) + u',' + Regel("Eelt verwijderen", 10));
    server.WisVerzoeken();
    parkeer();
    EXPECT_EQ(Teksten(), QStringList{u"Deze geparkeerde bon is intussen gewijzigd; de kassa toont nu wat er op staat. "
                                     "Er is niets geparkeerd: kijk de bon na en parkeer opnieuw."_s});
    EXPECT_TRUE(Naar(u"PUT"_s, u"GeparkeerdeBon(%1)"_s.arg(kBon)).empty());
    EXPECT_EQ(server.Entiteit(u"GeparkeerdeBon"_s, kBon).value(u"RegelsJson").toString(),
              u'[' + Regel("Nagels knippen", 25) + u',' + Regel("Eelt verwijderen", 10) + u']');
    ASSERT_EQ(kassa->Bon().Aantal(), 2);
    EXPECT_EQ(kassa->FLblTotaal->text(), u"Totaal: € 35,00");

    parkeer();
    EXPECT_EQ(Naar(u"PUT"_s, u"GeparkeerdeBon(%1)"_s.arg(kBon)).size(), 1u) << Teksten().join(u'|').toStdString();
    EXPECT_EQ(kassa->Bon().Aantal(), 0);

    // This desk's own put whose answer was lost is no other desk's change:
    // the next press parks, and the checkout invoices.
    TLekkeLijn& lijn = Lijn();
    ASSERT_TRUE(TClientSession::Instance().Login(u"admin"_s, u"Proef-admin-1"_s));
    for (bool afrekenen : {false, true}) {
        Parkeer(Regel("Nagels knippen", 25));
        kassa->VanGeparkeerd(kBon);
        ASSERT_EQ(kassa->ParkeerId(), kBon);
        kassa->FLocatie->setCurrentIndex(0); // at home now
        server.WisVerzoeken();
        lijn.Verlies(u"PUT"_s, u"GeparkeerdeBon(%1)"_s.arg(kBon), TLek::ResetVoorAntwoord);
        parkeer();
        lijn.WisRegels();
        ASSERT_EQ(Naar(u"PUT"_s, u"GeparkeerdeBon(%1)"_s.arg(kBon)).size(), 1u);
        ASSERT_EQ(kassa->Bon().Aantal(), 1) << "kept after the failure";
        if (afrekenen) {
            DrukAfrekenen();
            EXPECT_EQ(Nieuw().size(), 1u) << Teksten().join(u'|').toStdString();
            SluitBetalen();
        } else {
            parkeer();
            EXPECT_EQ(Teksten().value(0), u"De bon is geparkeerd. Terugvinden via Facturen \u203A Geparkeerde bonnen, of "
                                          "bij het kiezen van deze klant in de kassa."_s);
            EXPECT_EQ(Naar(u"PUT"_s, u"GeparkeerdeBon(%1)"_s.arg(kBon)).size(), 2u);
        }
    }
}

// The parked receipt cannot be read at the press: nothing is invoiced
// blind, the till keeps the receipt, and the next press goes on.
TEST_F(AndereBalie, AParkedReceiptThatCannotBeReadNowIsNotInvoiced)
{
    struct Geval {
        const char* naam;
        TLek lek;
    };
    TLekkeLijn& lijn = Lijn();
    ASSERT_TRUE(TClientSession::Instance().Login(u"admin"_s, u"Proef-admin-1"_s));
    for (const Geval g : {Geval{"lost", TLek::ResetVoorAntwoord}, Geval{"gateway", TLek::Poort504}}) {
        Parkeer(Regel("Nagels knippen", 25));
        kassa->VanGeparkeerd(kBon);
        ASSERT_EQ(kassa->ParkeerId(), kBon) << g.naam;
        server.WisVerzoeken();
        lijn.Verlies(u"GET"_s, u"GeparkeerdeBon(%1)"_s.arg(kBon), g.lek, 5);
        DrukAfrekenen();
        lijn.WisRegels();
        ASSERT_EQ(Teksten().size(), 1) << g.naam;
        EXPECT_TRUE(Teksten()[0].startsWith(u"De geparkeerde bon kon niet worden nagelezen; er is niets afgerekend. "))
            << Teksten()[0].toStdString();
        EXPECT_TRUE(Naar(u"POST"_s, u"facturen-svc/MaakFactuur3"_s).empty()) << g.naam;
        EXPECT_TRUE(Nieuw().empty()) << g.naam;
        EXPECT_EQ(kassa->Bon().Aantal(), 1) << g.naam;
    }
    DrukAfrekenen();
    EXPECT_EQ(Nieuw().size(), 1u);
    EXPECT_TRUE(server.Entiteit(u"GeparkeerdeBon"_s, kBon).isEmpty());
}

// Cancelled at another desk while the till holds it: asked before the
// invoice; No makes nothing, Yes one invoice, and the cancellation stays.
TEST_F(AndereBalie, ACancellationMeanwhileIsAskedAndKeptByTheTill)
{
    const int afspraak = Gepland();
    ASSERT_GT(afspraak, 0);
    kassa->VanAfspraak(afspraak);
    ASSERT_EQ(kassa->Bon().Aantal(), 1) << Teksten().join(u'|').toStdString();
    SluitBladen(vorm);
    kassa->FBetaalwijze->setCurrentIndex(1);
    ZetStatus(afspraak, "asGeannuleerd");
    const QString vraag = u"De afspraak van Jan Smit is intussen geannuleerd. Toch afrekenen? De annulering blijft "
                          "staan."_s;
    Antwoord(false);
    DrukAfrekenen();
    EXPECT_EQ(Teksten(), QStringList{vraag});
    EXPECT_TRUE(Nieuw().empty());
    EXPECT_EQ(kassa->Bon().Aantal(), 1) << "the receipt stays for another try";

    Antwoord(true);
    DrukAfrekenen();
    EXPECT_EQ(Teksten().value(0), vraag);
    EXPECT_EQ(Nieuw().size(), 1u);
    SluitBetalen();
    EXPECT_EQ(Status(afspraak), u"asGeannuleerd");
    EXPECT_TRUE(Naar(u"POST"_s, u"agenda/WijzigStatus"_s).empty());
}

// The appointment cannot be read at the press: nothing is invoiced and
// its status is not touched.
TEST_F(AndereBalie, AnAppointmentThatCannotBeReadNowIsNotInvoiced)
{
    const int afspraak = Gepland();
    ASSERT_GT(afspraak, 0);
    kassa->VanAfspraak(afspraak);
    SluitBladen(vorm);
    TLekkeLijn& lijn = Lijn();
    ASSERT_TRUE(TClientSession::Instance().Login(u"admin"_s, u"Proef-admin-1"_s));
    server.WisVerzoeken();
    lijn.Verlies(u"GET"_s, u"Afspraak"_s, TLek::Poort504, 5);
    DrukAfrekenen();
    lijn.WisRegels();
    ASSERT_EQ(Teksten().size(), 1);
    EXPECT_TRUE(Teksten()[0].startsWith(u"De afspraak kon niet worden nagelezen; er is niets afgerekend. "))
        << Teksten()[0].toStdString();
    EXPECT_TRUE(Nieuw().empty());
    EXPECT_TRUE(Naar(u"POST"_s, u"agenda/WijzigStatus"_s).empty());
    EXPECT_EQ(Status(afspraak), server.Entiteit(u"Afspraak"_s, afspraak).value(u"Status").toString())
        << "as the sample opened";
}

// The agenda's quick checkout: cancelled or completed at another desk while
// its sheet is open, it asks; the answer Yes invoices once and leaves the
// status as the other desk set it.
TEST_F(AndereBalie, TheQuickCheckoutAsksAndNeverCompletesACancelledAppointment)
{
    const int afspraak = Gepland();
    ASSERT_GT(afspraak, 0);
    TFmxAgenda agenda(nullptr, &vorm, ouder);
    struct Geval {
        const char* status;
        const char* vraag;
    };
    const Geval gevallen[] = {
        {"asGeannuleerd", "De afspraak van Jan Smit is intussen geannuleerd. Toch afrekenen? De annulering blijft staan."},
        {"asNoShow", "De afspraak van Jan Smit staat intussen op niet verschenen (no-show). Toch afrekenen? Die status "
                     "blijft staan."},
    };
    for (const Geval& g : gevallen) {
        ZetStatus(afspraak, "asGepland");
        agenda.SnelAfrekenen(afspraak);
        ASSERT_TRUE(BladTeksten().value(0).startsWith(u"Jan Smit – ")) << g.status;
        ZetStatus(afspraak, g.status);
        dialogen.clear();
        Antwoord(false);
        ASSERT_TRUE(KiesNummerInBlad(vorm, 1));
        Verwerk();
        EXPECT_EQ(Teksten(), QStringList{QString::fromUtf8(g.vraag)});
        EXPECT_TRUE(Nieuw().empty()) << g.status;
    }
    ZetStatus(afspraak, "asGepland");
    agenda.SnelAfrekenen(afspraak);
    ZetStatus(afspraak, "asGeannuleerd");
    dialogen.clear();
    server.WisVerzoeken();
    ASSERT_TRUE(KiesNummerInBlad(vorm, 1));
    Verwerk();
    const std::vector<QJsonObject> nieuw = Nieuw();
    ASSERT_EQ(nieuw.size(), 1u) << Teksten().join(u'|').toStdString();
    EXPECT_EQ(Teksten(), (QStringList{QString::fromUtf8(gevallen[0].vraag),
                                      u"Afgerekend (factuur "_s + nieuw[0].value(u"Nummer").toString() +
                                          u"). De afspraak houdt de status die hij intussen kreeg."_s}));
    EXPECT_EQ(Status(afspraak), u"asGeannuleerd");
    EXPECT_TRUE(Naar(u"POST"_s, u"agenda/WijzigStatus"_s).empty());
}

} // namespace
