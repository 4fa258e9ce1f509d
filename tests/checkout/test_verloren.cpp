// The checkout's writes whose answer is lost, on the sample practice behind
// the lossy link: the server applied the request (or never saw it) and the
// connection broke before the answer. One press makes one invoice, parked
// receipt, voucher, payment, request or mail; what the user is told says
// what happened.

#include "KassaOmgeving.h"
#include "KeuzeBladProef.h"
#include "ProefPraktijk.h"
#include "uFmxFacturen.h"
#include "uFmxKassa.h"
#include "uFmxKassaHulp.h"
#include "uFmxVerzamel.h"
#include "uKvlBouw.h"
#include "uKvlVenster.h"
#include "uLokaleInstellingen.h"
#include "uServiceInterfacesFactuur.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpression>
#include <QPushButton>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

class VerlorenKassa : public KassaOmgeving {
protected:
    void SetUp() override
    {
        KassaOmgeving::SetUp();
        Lijn();
        TProefGegevens g = ProefGegevens();
        g.Administratie = TClientSession::Instance().Administratie();
        praktijk = std::make_unique<TProefPraktijk>(server, g);
        ASSERT_TRUE(TClientSession::Instance().Login(u"admin"_s, u"Proef-admin-1"_s));
        SchrijfKassa(QStringLiteral("PinTerminal"), QString());
        kassa = std::make_unique<TFmxKassa>(nullptr, &vorm, ouder);
        kassa->Laad();
        Verwerk();
    }
    void TearDown() override
    {
        facturen.reset();
        geparkeerd.reset();
        kassa.reset();
        SchrijfKassa(QStringLiteral("PinTerminal"), QString());
        FactuurMailActie().VergeetAlles();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        KassaOmgeving::TearDown();
    }
    // A pin payment of a new receipt at terminal T-01 whose start loses its
    // answer as `lek`: the pin window, or null.
    TFmxPin* PinNaVerlorenStart(TLek lek)
    {
        SchrijfKassa(QStringLiteral("PinTerminal"), QStringLiteral("T-01"));
        Bon();
        kassa->FBetaalwijze->setCurrentIndex(0);
        Klik(KassaKnop(u"Afrekenen"_s));
        TFmxBetalen* b = Open<TFmxBetalen>();
        if (!b)
            return nullptr;
        lijn->Verlies(u"POST"_s, u"pin/Start"_s, lek);
        Klik(b->FBetaalKnop);
        return Open<TFmxPin>();
    }
    // What the server holds of a client.
    std::vector<QJsonObject> Van(const QString& set, int klant) const
    {
        std::vector<QJsonObject> uit;
        for (const QJsonObject& o : server.Entiteiten(set)) {
            const QString ref = o.value(u"Klant@xdata.ref").toString();
            if (ref == QStringLiteral("Klant(%1)").arg(klant) || o.value(u"KlantId").toInt() == klant ||
                o.value(u"Klant").toObject().value(u"Id").toInt() == klant)
                uit.push_back(o);
        }
        return uit;
    }
    QJsonObject Nieuwste(const QString& set, int klant) const
    {
        QJsonObject best;
        for (const QJsonObject& o : Van(set, klant))
            if (o.value(u"Id").toInt() > best.value(u"Id").toInt())
                best = o;
        return best;
    }
    QPushButton* KassaKnop(const QString& tekst) const
    {
        for (auto* k : kassa->FLayout->findChildren<QPushButton*>())
            if (k->text() == tekst)
                return k;
        return nullptr;
    }
    void Klik(QPushButton* k)
    {
        ASSERT_NE(k, nullptr);
        QTest::mouseClick(k, Qt::LeftButton);
        Verwerk();
    }
    // A receipt of Jan Smit's appointment, its questions answered.
    void Bon()
    {
        kassa->VanAfspraak(AfspraakVan(101));
        SluitBladen(vorm);
        ASSERT_EQ(kassa->Bon().Aantal(), 1) << Teksten().join(u'|').toStdString();
        dialogen.clear();
        server.WisVerzoeken();
    }
    // Jan Smit's receipt checked out on account and its invoice opened on
    // the invoices screen: the invoice.
    QJsonObject FactuurInFacturen()
    {
        Bon();
        kassa->FBetaalwijze->setCurrentIndex(2);
        Klik(KassaKnop(u"Afrekenen"_s));
        EXPECT_TRUE(KiesNummerInBlad(vorm, 1)); // "Niet mailen"
        Verwerk();
        SluitBladen(vorm);
        const QJsonObject f = Nieuwste(u"Factuur"_s, 101);
        facturen = std::make_unique<TFmxFacturen>(nullptr, &vorm, ouder);
        facturen->Laad();
        Verwerk();
        facturen->FGrid->Kies(f.value(u"Id").toInt());
        for (auto* k : vorm.findChildren<QPushButton*>())
            if (k->text() == u"Openen" && k->isVisible()) {
                Klik(k);
                break;
            }
        return f;
    }
    // The detail's button of an invoice action, as the user clicks it.
    void KlikActie(int n)
    {
        TKvlKnopVlak* knop = nullptr;
        for (auto* k : vorm.findChildren<TKvlKnopVlak*>())
            if (k->property("tag").toInt() == n && k->isVisible())
                knop = k;
        ASSERT_NE(knop, nullptr) << n;
        QTest::mouseClick(knop, Qt::LeftButton, Qt::NoModifier, knop->rect().center());
        Verwerk();
    }
    // "Betaling boeken" of the detail in cash: the question it asked.
    QString BoekContant(const QString& bedrag)
    {
        Antwoord(true, bedrag);
        KlikActie(3);
        const QString vraag = BladTeksten(vorm).value(0);
        EXPECT_TRUE(KiesNummerInBlad(vorm, 0)); // Contant
        Verwerk();
        return vraag;
    }
    // What the next booking proposes, left without booking.
    QString Voorstel()
    {
        dialogen.clear();
        KlikActie(3);
        const QString vraag = BladTeksten(vorm).value(0);
        SluitBladen(vorm);
        Verwerk();
        return vraag;
    }
    // "Cadeaubon verkopen..." at the till, of this value.
    void VerkoopCadeaubon(const QString& waarde)
    {
        Antwoord(true, waarde);
        Klik(KassaKnop(u"Cadeaubon verkopen..."_s));
    }
    size_t Posts(const QString& pad) const { return Naar(u"POST"_s, pad).size(); }
    QString Laatste() const { return Teksten().value(Teksten().size() - 1); }

    std::unique_ptr<TProefPraktijk> praktijk;
    std::unique_ptr<TFmxKassa> kassa;
    std::unique_ptr<TFmxGeparkeerd> geparkeerd;
    std::unique_ptr<TFmxFacturen> facturen;
};

const QString NaVerlies = u"De verbinding viel weg voordat de server antwoordde; mogelijk is het toch verwerkt. Bij "
                          u"een nieuwe poging wordt eerst nagekeken of het al verwerkt is."_s;

// "Afrekenen": stored by the server, the invoice is found and the check-out
// goes on to the payment window; never arrived, the receipt stays and the
// next press makes the one invoice.
TEST_F(VerlorenKassa, AfrekenenMaaktEenFactuur)
{
    for (const TLek lek : {TLek::ResetVoorAntwoord, TLek::NietDoorgegeven}) {
        const bool bewaard = lek == TLek::ResetVoorAntwoord;
        SCOPED_TRACE(bewaard ? "stored" : "never arrived");
        Bon();
        const size_t voor = Van(u"Factuur"_s, 101).size();
        kassa->FBetaalwijze->setCurrentIndex(1);
        lijn->Verlies(u"POST"_s, u"facturen-svc/MaakFactuur3"_s, lek);
        Klik(KassaKnop(u"Afrekenen"_s));
        if (!bewaard) {
            EXPECT_EQ(Posts(u"facturen-svc/MaakFactuur3"_s), 0u);
            EXPECT_EQ(Laatste(), u"Factuur maken mislukt: "_s + NaVerlies);
            EXPECT_EQ(kassa->Bon().Aantal(), 1) << "the receipt stays";
            EXPECT_EQ(Open<TFmxBetalen>(), nullptr);
            Klik(KassaKnop(u"Afrekenen"_s));
        }
        EXPECT_EQ(Posts(u"facturen-svc/MaakFactuur3"_s), 1u);
        ASSERT_EQ(Van(u"Factuur"_s, 101).size(), voor + 1);
        TFmxBetalen* b = Open<TFmxBetalen>();
        ASSERT_NE(b, nullptr) << Teksten().join(u'|').toStdString();
        EXPECT_EQ(b->FIds.front(), Nieuwste(u"Factuur"_s, 101).value(u"Id").toInt());
        EXPECT_EQ(b->FBedrag->text(), u"48,25");
        EXPECT_EQ(kassa->Bon().Aantal(), 0);
        EXPECT_FALSE(Teksten().join(u'|').contains(u"mislukt"_s) && bewaard) << Teksten().join(u'|').toStdString();
        b->FV->Sluit();
        SluitBladen(vorm);
        Verwerk();
    }
}

TEST_F(VerlorenKassa, BonParkerenBewaartEenBon)
{
    for (const TLek lek : {TLek::ResetVoorAntwoord, TLek::NietDoorgegeven}) {
        const bool bewaard = lek == TLek::ResetVoorAntwoord;
        SCOPED_TRACE(bewaard ? "stored" : "never arrived");
        Bon();
        const size_t voor = Van(u"GeparkeerdeBon"_s, 101).size();
        lijn->Verlies(u"POST"_s, u"GeparkeerdeBon"_s, lek);
        Klik(KassaKnop(u"Bon parkeren"_s));
        if (!bewaard) {
            EXPECT_EQ(Laatste(), u"Parkeren mislukt: "_s + NaVerlies);
            EXPECT_EQ(kassa->Bon().Aantal(), 1);
            Klik(KassaKnop(u"Bon parkeren"_s));
        }
        EXPECT_EQ(Posts(u"GeparkeerdeBon"_s), 1u);
        EXPECT_EQ(Van(u"GeparkeerdeBon"_s, 101).size(), voor + 1);
        EXPECT_EQ(Laatste(), u"De bon is geparkeerd. Terugvinden via Facturen \u203A Geparkeerde bonnen, of bij het "
                             u"kiezen van deze klant in de kassa."_s);
        EXPECT_EQ(kassa->Bon().Aantal(), 0);
    }
}

// Two parked receipts checked out together: the first one's invoice answer
// is lost after it was made. One invoice each, both receipts gone, one
// payment window for both.
TEST_F(VerlorenKassa, SamenAfrekenenMaaktPerBonEenFactuur)
{
    geparkeerd = std::make_unique<TFmxGeparkeerd>(nullptr, &vorm, ouder);
    geparkeerd->Laad();
    Verwerk();
    const size_t dirk = Van(u"Factuur"_s, 503).size(), anna = Van(u"Factuur"_s, 500).size();
    for (const int id : {1, 2}) {
        geparkeerd->FGrid->Kies(id);
        QTest::keyClick(geparkeerd->FGrid->Grid(), Qt::Key_Space);
    }
    server.WisVerzoeken();
    lijn->Verlies(u"POST"_s, u"facturen-svc/MaakFactuur2"_s, TLek::ResetVoorAntwoord);
    for (auto* k : geparkeerd->FLayout->findChildren<QPushButton*>())
        if (k->text() == u"Aangevinkte samen afrekenen")
            Klik(k);
    EXPECT_EQ(Posts(u"facturen-svc/MaakFactuur2"_s), 2u);
    EXPECT_EQ(Van(u"Factuur"_s, 503).size(), dirk + 1);
    EXPECT_EQ(Van(u"Factuur"_s, 500).size(), anna + 1);
    EXPECT_TRUE(server.Entiteit(u"GeparkeerdeBon"_s, 1).isEmpty());
    EXPECT_TRUE(server.Entiteit(u"GeparkeerdeBon"_s, 2).isEmpty());
    TFmxBetalen* b = Open<TFmxBetalen>();
    ASSERT_NE(b, nullptr) << Teksten().join(u'|').toStdString();
    EXPECT_EQ(b->FIds, (std::vector<int>{Nieuwste(u"Factuur"_s, 503).value(u"Id").toInt(),
                                         Nieuwste(u"Factuur"_s, 500).value(u"Id").toInt()}));
    EXPECT_TRUE(Teksten().isEmpty()) << Teksten().join(u'|').toStdString();
}

// The same, the first invoice lost on its way in: told as unknown, nothing
// made and no payment window; checked again, one invoice each.
TEST_F(VerlorenKassa, SamenAfrekenenNietAangekomen)
{
    geparkeerd = std::make_unique<TFmxGeparkeerd>(nullptr, &vorm, ouder);
    geparkeerd->Laad();
    Verwerk();
    const size_t dirk = Van(u"Factuur"_s, 503).size(), anna = Van(u"Factuur"_s, 500).size();
    const auto samen = [this] {
        for (const int id : {1, 2}) {
            const std::vector<int> aan = geparkeerd->FGrid->Aangevinkt();
            if (std::find(aan.begin(), aan.end(), id) != aan.end())
                continue;
            geparkeerd->FGrid->Kies(id);
            QTest::keyClick(geparkeerd->FGrid->Grid(), Qt::Key_Space);
        }
        for (auto* k : geparkeerd->FLayout->findChildren<QPushButton*>())
            if (k->text() == u"Aangevinkte samen afrekenen")
                Klik(k);
    };
    server.WisVerzoeken();
    lijn->Verlies(u"POST"_s, u"facturen-svc/MaakFactuur2"_s, TLek::NietDoorgegeven);
    samen();
    EXPECT_EQ(Posts(u"facturen-svc/MaakFactuur2"_s), 0u);
    EXPECT_EQ(Van(u"Factuur"_s, 503).size(), dirk);
    EXPECT_EQ(Van(u"Factuur"_s, 500).size(), anna);
    ASSERT_EQ(Teksten().size(), 1) << Teksten().join(u'|').toStdString();
    EXPECT_TRUE(Laatste().startsWith(u"Factuur voor "_s)) << Laatste().toStdString();
    EXPECT_TRUE(Laatste().endsWith(u" mislukt: "_s + NaVerlies)) << Laatste().toStdString();
    EXPECT_EQ(Open<TFmxBetalen>(), nullptr);
    EXPECT_FALSE(server.Entiteit(u"GeparkeerdeBon"_s, 1).isEmpty());

    dialogen.clear();
    samen();
    EXPECT_EQ(Posts(u"facturen-svc/MaakFactuur2"_s), 2u);
    EXPECT_EQ(Van(u"Factuur"_s, 503).size(), dirk + 1);
    EXPECT_EQ(Van(u"Factuur"_s, 500).size(), anna + 1);
    EXPECT_TRUE(server.Entiteit(u"GeparkeerdeBon"_s, 1).isEmpty());
    EXPECT_TRUE(server.Entiteit(u"GeparkeerdeBon"_s, 2).isEmpty());
    TFmxBetalen* b = Open<TFmxBetalen>();
    ASSERT_NE(b, nullptr) << Teksten().join(u'|').toStdString();
    EXPECT_EQ(b->FIds.size(), 2u);
    EXPECT_TRUE(Teksten().isEmpty()) << Teksten().join(u'|').toStdString();
}

TEST_F(VerlorenKassa, EenCadeaubonVerkopen)
{
    Bon();
    const size_t voor = Van(u"Factuur"_s, 101).size();
    lijn->Verlies(u"POST"_s, u"facturen-svc/VerkoopCadeaubon"_s, TLek::ResetVoorAntwoord);
    VerkoopCadeaubon(u"25"_s);
    EXPECT_EQ(Posts(u"facturen-svc/VerkoopCadeaubon"_s), 1u);
    ASSERT_EQ(Van(u"Factuur"_s, 101).size(), voor + 1);
    EXPECT_EQ(Laatste(), u"Cadeaubon van € 25,00 aangemaakt op factuur "_s +
                             Nieuwste(u"Factuur"_s, 101).value(u"Nummer").toString() +
                             u"; de code staat op de factuur.\nNoteer de code op de bon; afrekenen kan via de factuur."_s);
    EXPECT_EQ(kassa->Bon().Aantal(), 1) << "the receipt is left as it was";
}

// The invoices screen sells a voucher to Jan Smit; the answer is lost after
// the server made it: found, told with its invoice, sold once.
TEST_F(VerlorenKassa, FacturenCadeaubonVerkopen)
{
    facturen = std::make_unique<TFmxFacturen>(nullptr, &vorm, ouder);
    facturen->Laad();
    Verwerk();
    dialogen.clear();
    server.WisVerzoeken();
    lijn->Verlies(u"POST"_s, u"facturen-svc/VerkoopCadeaubon"_s, TLek::ResetVoorAntwoord);
    Antwoord(true, u"Smit"_s);
    ASSERT_NE(facturen->FCadeaubonKnop, nullptr);
    Klik(facturen->FCadeaubonKnop);
    const QStringList opties = BladTeksten(vorm);
    ASSERT_EQ(opties.value(0), u"Voor welke klant?"_s);
    int jan = -1;
    for (int i = 1; i < opties.size(); ++i)
        if (opties[i].startsWith(u"Jan Smit"_s))
            jan = i - 1;
    ASSERT_GE(jan, 0) << opties.join(u'|').toStdString();
    int hoogste = 0;
    for (const QJsonObject& f : server.Entiteiten(u"Factuur"_s))
        hoogste = std::max(hoogste, f.value(u"Id").toInt());
    Antwoord(true, u"30,00"_s);
    ASSERT_TRUE(KiesNummerInBlad(vorm, jan));
    Verwerk();
    const auto verkocht = Naar(u"POST"_s, u"facturen-svc/VerkoopCadeaubon"_s);
    ASSERT_EQ(verkocht.size(), 1u) << Teksten().join(u'|').toStdString();
    const int klant = verkocht[0].Json().value(u"KlantId").toInt();
    size_t nieuw = 0;
    for (const QJsonObject& f : Van(u"Factuur"_s, klant))
        nieuw += f.value(u"Id").toInt() > hoogste ? 1 : 0;
    EXPECT_EQ(nieuw, 1u);
    EXPECT_EQ(Laatste(), u"Cadeaubon van € 30,00 aangemaakt op factuur "_s +
                             Nieuwste(u"Factuur"_s, klant).value(u"Nummer").toString() +
                             u"; de code staat op de factuur.\r\nDe factuur staat bij Openstaand; boek daar de betaling."_s);
}

// A collective invoice whose answer is lost after the server made it: the
// group's open invoices tell, the list shows it once. Lost on its way in:
// told as unknown, the next click finds nothing and makes the one.
class VerlorenVerzamel : public VerlorenKassa, public ::testing::WithParamInterface<TLek> {};

TEST_P(VerlorenVerzamel, EenVerzamelfactuurMaken)
{
    const bool bewaard = GetParam() == TLek::ResetVoorAntwoord;
    auto scherm = std::make_unique<TFmxVerzamel>(nullptr, &vorm, ouder);
    scherm->Laad();
    Verwerk();
    ASSERT_FALSE(scherm->FGridOpen->Aangevinkt().empty()) << scherm->FCbGroep->currentText().toStdString();
    QPushButton* maak = nullptr;
    for (auto* k : scherm->FLayout->findChildren<QPushButton*>())
        if (k->text() == u"Verzamelfactuur maken")
            maak = k;
    ASSERT_NE(maak, nullptr);
    const size_t voor = server.Entiteiten(u"VerzamelFactuur"_s).size();
    dialogen.clear();
    server.WisVerzoeken();
    lijn->Verlies(u"POST"_s, u"verzamel/Maak"_s, GetParam());
    Antwoord(true, u"juni"_s);
    Klik(maak);
    if (!bewaard) {
        EXPECT_EQ(Posts(u"verzamel/Maak"_s), 0u);
        EXPECT_EQ(server.Entiteiten(u"VerzamelFactuur"_s).size(), voor);
        EXPECT_EQ(Laatste(), u"Maken mislukt: "_s + NaVerlies);
        Antwoord(true, u"juni"_s);
        Klik(maak);
    }
    EXPECT_EQ(Posts(u"verzamel/Maak"_s), 1u);
    EXPECT_EQ(server.Entiteiten(u"VerzamelFactuur"_s).size(), voor + 1);
    EXPECT_EQ(Laatste(), u"Verzamelfactuur gemaakt. Kies hieronder PDF tonen, Excel-overzicht of Mailen naar groep."_s);
}

INSTANTIATE_TEST_SUITE_P(BewaardEnNietAangekomen, VerlorenVerzamel,
                         ::testing::Values(TLek::ResetVoorAntwoord, TLek::NietDoorgegeven),
                         [](const auto& i) { return i.param == TLek::ResetVoorAntwoord ? "Bewaard" : "NietAangekomen"; });

// The terminal's start is lost: "Opnieuw" first asks what the terminal
// shows. Stopped, a new run starts; paid on the terminal but not booked,
// no new run.
TEST_F(VerlorenKassa, EenVerlorenPinStartVraagtEerst)
{
    TFmxPin* pin = PinNaVerlorenStart(TLek::ResetVoorAntwoord);
    ASSERT_NE(pin, nullptr);
    EXPECT_EQ(Posts(u"pin/Start"_s), 1u);
    EXPECT_EQ(pin->FLblStatus->text(), u"Het is niet zeker of de pinautomaat de betaling heeft gestart:\nDe verbinding "
                                       u"viel weg voordat de server antwoordde; mogelijk is het toch verwerkt.\nKijk op "
                                       u"de pinautomaat."_s);
    // Closing asks too; the answer "Betaald" while nothing is booked
    // starts nothing.
    Klik(pin->FSluit);
    ASSERT_EQ(BladTeksten(vorm).value(0),
              u"Het antwoord op het starten van de betaling kwam niet aan. Wat toont de pinautomaat?"_s);
    ASSERT_TRUE(KiesNummerInBlad(vorm, 1));
    Verwerk();
    EXPECT_EQ(Posts(u"pin/Start"_s), 1u);
    EXPECT_FALSE(pin->FV->Gesloten());
    EXPECT_TRUE(pin->FLblStatus->text().startsWith(u"De pinautomaat meldt betaald, maar"_s));

    // Another lost start: "Opnieuw", the terminal stopped, a new run.
    pin->FV->Sluit();
    Verwerk();
    TFmxBetalen* b = Open<TFmxBetalen>();
    ASSERT_NE(b, nullptr);
    lijn->Verlies(u"POST"_s, u"pin/Start"_s, TLek::ResetVoorAntwoord);
    Klik(b->FBetaalKnop);
    pin = Open<TFmxPin>();
    ASSERT_NE(pin, nullptr);
    EXPECT_EQ(Posts(u"pin/Start"_s), 2u);
    Klik(pin->FOpnieuw);
    EXPECT_EQ(Posts(u"pin/Start"_s), 2u) << "asked first";
    ASSERT_TRUE(KiesNummerInBlad(vorm, 0));
    Verwerk();
    EXPECT_EQ(Posts(u"pin/Start"_s), 3u);
    EXPECT_EQ(pin->FStatus, u"BEZIG");
}

// A gateway's 504 to the terminal's start is a lost answer too: the
// terminal may be taking the payment, so "Opnieuw" asks first.
TEST_F(VerlorenKassa, EenPinStartMetPoort504VraagtEerst)
{
    TFmxPin* pin = PinNaVerlorenStart(TLek::Poort504);
    ASSERT_NE(pin, nullptr);
    EXPECT_EQ(pin->FLblStatus->text(), u"Het is niet zeker of de pinautomaat de betaling heeft gestart:\nDe server "
                                       u"antwoordde niet op tijd; mogelijk is het toch verwerkt.\nKijk op de "
                                       u"pinautomaat."_s);
    Klik(pin->FOpnieuw);
    EXPECT_EQ(Posts(u"pin/Start"_s), 1u) << "asked first";
    EXPECT_EQ(BladTeksten(vorm).value(0),
              u"Het antwoord op het starten van de betaling kwam niet aan. Wat toont de pinautomaat?"_s);
}

TEST_F(VerlorenKassa, EenBetaalverzoekWordtNagekeken)
{
    Bon();
    kassa->FBetaalwijze->setCurrentIndex(2);
    Klik(KassaKnop(u"Afrekenen"_s));
    ASSERT_TRUE(BladTeksten(vorm).value(0).endsWith(u"betaalverzoek mailen (online betalen via iDEAL)?"_s));
    ASSERT_TRUE(KiesNummerInBlad(vorm, 0)); // "Betaalverzoek mailen"
    Verwerk();
    TFmxBetalen* b = Open<TFmxBetalen>();
    ASSERT_NE(b, nullptr) << Teksten().join(u'|').toStdString();
    const int id = b->FIds.front();
    dialogen.clear();
    server.WisVerzoeken();
    lijn->Verlies(u"POST"_s, u"facturen-svc/StuurBetaalverzoek"_s, TLek::ResetVoorAntwoord);
    Klik(b->FBetaalKnop);
    EXPECT_EQ(Posts(u"facturen-svc/StuurBetaalverzoek"_s), 1u);
    EXPECT_FALSE(server.Entiteit(u"Factuur"_s, id).value(u"BetaalverzoekOp").toString().isEmpty());
    EXPECT_EQ(Laatste(), u"Het betaalverzoek is gemaild. De klant betaalt online; de betaling wordt automatisch "
                         u"geboekt."_s);
    EXPECT_EQ(Open<TFmxBetalen>(), nullptr);
}

// The invoices screen: a payment whose answer is lost is found in the open
// amount, the detail is read again and the next booking proposes what is
// still open; a mail whose answer is lost asks before it goes again.
TEST_F(VerlorenKassa, FacturenBetalingEnMail)
{
    const QJsonObject f = FactuurInFacturen();
    ASSERT_GT(f.value(u"Id").toInt(), 0);
    dialogen.clear();
    server.WisVerzoeken();
    lijn->Verlies(u"POST"_s, u"facturen-svc/RegistreerBetaling"_s, TLek::ResetVoorAntwoord);
    BoekContant(u"20,00"_s);
    EXPECT_EQ(Posts(u"facturen-svc/RegistreerBetaling"_s), 1u);
    EXPECT_FALSE(Teksten().join(u'|').contains(u"mislukt"_s)) << Teksten().join(u'|').toStdString();
    // the detail was read again: the next booking proposes what is open
    EXPECT_EQ(Voorstel(), u"Hoe is er betaald? Openstaand: € 28,25"_s);

    // The mail: lost, then a second mail asks first; no sends nothing.
    dialogen.clear();
    server.WisVerzoeken();
    lijn->Verlies(u"POST"_s, u"facturen-svc/MailFactuur"_s, TLek::ResetVoorAntwoord);
    KlikActie(1);
    EXPECT_EQ(Posts(u"facturen-svc/MailFactuur"_s), 1u);
    EXPECT_EQ(Laatste(), u"De verbinding viel weg voordat de server antwoordde; mogelijk is het toch verwerkt. Kijk dat "
                         u"na voordat u het opnieuw probeert."_s);
    dialogen.clear();
    Antwoord(true);  // mail it?
    Antwoord(false); // perhaps sent: again?
    KlikActie(1);
    EXPECT_EQ(Posts(u"facturen-svc/MailFactuur"_s), 1u);
    ASSERT_EQ(Teksten().size(), 2);
    EXPECT_EQ(Teksten()[1], u"Het is niet zeker of factuur "_s + f.value(u"Nummer").toString() +
                                u" al is gemaild: het antwoord van de server kwam niet aan. Toch nog een keer mailen?"_s);
}

// A payment on the invoices screen lost on its way in: told that it may
// have been booked, the invoice is read again, and the next click first
// finds nothing booked, then books once.
TEST_F(VerlorenKassa, FacturenBetalingNietAangekomen)
{
    const QJsonObject f = FactuurInFacturen();
    const int id = f.value(u"Id").toInt();
    ASSERT_GT(id, 0);
    dialogen.clear();
    server.WisVerzoeken();
    lijn->Verlies(u"POST"_s, u"facturen-svc/RegistreerBetaling"_s, TLek::NietDoorgegeven);
    EXPECT_EQ(BoekContant(u"20,00"_s), u"Hoe is er betaald? Openstaand: € 48,25"_s);
    EXPECT_EQ(Posts(u"facturen-svc/RegistreerBetaling"_s), 0u);
    EXPECT_EQ(Laatste(), NaVerlies);
    const auto gelezen = Naar(u"GET"_s, QStringLiteral("Factuur(%1)").arg(id)).size() +
                         Naar(u"GET"_s, u"facturen-svc/OpenBedrag"_s).size();
    EXPECT_GE(gelezen, 1u) << "the invoice is read again";

    dialogen.clear();
    server.WisVerzoeken();
    EXPECT_EQ(BoekContant(u"20,00"_s), u"Hoe is er betaald? Openstaand: € 48,25"_s);
    EXPECT_EQ(Posts(u"facturen-svc/RegistreerBetaling"_s), 1u);
    EXPECT_FALSE(Teksten().join(u'|').contains(u"mislukt"_s)) << Teksten().join(u'|').toStdString();
    EXPECT_EQ(Voorstel(), u"Hoe is er betaald? Openstaand: € 28,25"_s);
}

// A voucher sale at the till lost on its way in: told as unknown, nothing
// sold; the next press finds nothing and sells the one voucher.
TEST_F(VerlorenKassa, EenCadeaubonNietAangekomen)
{
    Bon();
    const size_t voor = Van(u"Factuur"_s, 101).size();
    lijn->Verlies(u"POST"_s, u"facturen-svc/VerkoopCadeaubon"_s, TLek::NietDoorgegeven);
    VerkoopCadeaubon(u"25"_s);
    EXPECT_EQ(Posts(u"facturen-svc/VerkoopCadeaubon"_s), 0u);
    EXPECT_EQ(Van(u"Factuur"_s, 101).size(), voor);
    EXPECT_EQ(Laatste(), u"Verkoop mislukt: "_s + NaVerlies);
    VerkoopCadeaubon(u"25"_s);
    EXPECT_EQ(Posts(u"facturen-svc/VerkoopCadeaubon"_s), 1u);
    ASSERT_EQ(Van(u"Factuur"_s, 101).size(), voor + 1);
    // The server's own answer, the voucher's code, then the till's words.
    const QString code = Laatste().section(u'\n', 0, 0);
    EXPECT_TRUE(QRegularExpression(u"^KDO-\\d+$"_s).match(code).hasMatch()) << Laatste().toStdString();
    EXPECT_EQ(Laatste(), code + u"\nNoteer de code op de bon; afrekenen kan via de factuur."_s);
}

} // namespace
