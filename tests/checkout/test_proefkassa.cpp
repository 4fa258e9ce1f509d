// The whole road on the sample practice: an appointment of the agenda is
// checked out and paid in cash, another on the simulated terminal.

#include "KassaOmgeving.h"
#include "KeuzeBladProef.h"
#include "ProefPraktijk.h"
#include "uFmxKassa.h"
#include "uFmxKassaHulp.h"
#include "uKvlVenster.h"
#include "uLokaleInstellingen.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

class ProefKassa : public KassaOmgeving {
protected:
    void SetUp() override
    {
        KassaOmgeving::SetUp();
        TProefGegevens g = ProefGegevens();
        g.Administratie = TClientSession::Instance().Administratie();
        praktijk = std::make_unique<TProefPraktijk>(server, g);
        ASSERT_TRUE(TClientSession::Instance().Login(u"admin"_s, u"Proef-admin-1"_s));
        SchrijfKassa(QStringLiteral("PinTerminal"), QStringLiteral("T-01"));
        kassa = std::make_unique<TFmxKassa>(nullptr, &vorm, ouder);
        kassa->Laad();
        Verwerk();
    }
    void TearDown() override
    {
        kassa.reset();
        SchrijfKassa(QStringLiteral("PinTerminal"), QString());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        KassaOmgeving::TearDown();
    }
    // The first appointment of the client in the sample agenda.
    int AfspraakVan(int klant) const
    {
        for (const QJsonObject& a : server.Entiteiten(u"Afspraak"_s))
            if (a.value(u"Klant@xdata.ref").toString() == QStringLiteral("Klant(%1)").arg(klant))
                return a.value(u"Id").toInt();
        return 0;
    }
    template <class T>
    T* Open() const
    {
        for (auto* o : vorm.findChildren<T*>())
            if (!o->FV->Gesloten())
                return o;
        return nullptr;
    }
    QStringList BladTeksten() const { return ::BladTeksten(vorm); }
    QPushButton* Afrekenen() const
    {
        for (auto* k : kassa->FLayout->findChildren<QPushButton*>())
            if (k->text() == u"Afrekenen")
                return k;
        return nullptr;
    }

    std::unique_ptr<TProefPraktijk> praktijk;
    std::unique_ptr<TFmxKassa> kassa;
};

TEST_F(ProefKassa, AnAppointmentPaidInCashAndOneOnTheTerminal)
{
    // Jan Smit, in the practice, cash
    const int eerste = AfspraakVan(101);
    ASSERT_GT(eerste, 0);
    kassa->VanAfspraak(eerste);
    ASSERT_EQ(kassa->Bon().Aantal(), 1) << Teksten().join(u'|').toStdString();
    EXPECT_EQ(kassa->FLblKlant->text(), u"Klant: Jan Smit");
    EXPECT_EQ(kassa->Bon().Regel(0).Omschrijving, u"Medische voetzorg");
    kassa->FBetaalwijze->setCurrentIndex(1);
    QTest::mouseClick(Afrekenen(), Qt::LeftButton);
    Verwerk();
    TFmxBetalen* b = Open<TFmxBetalen>();
    ASSERT_NE(b, nullptr) << Teksten().join(u'|').toStdString();
    EXPECT_EQ(b->FBedrag->text(), u"48,25");
    b->FBedrag->setText(u"50"_s);
    QTest::keyClick(b->FBedrag, Qt::Key_Return);
    Verwerk();
    EXPECT_EQ(Teksten().back(), u"Wisselgeld teruggeven: € 1,75");
    EXPECT_EQ(Open<TFmxBetalen>(), nullptr);
    EXPECT_TRUE(BladTeksten().value(0).endsWith(u" aangemaakt. Afdrukken of mailen?"));
    const auto status = Naar(u"POST"_s, u"agenda/WijzigStatus"_s);
    ASSERT_EQ(status.size(), 1u);
    EXPECT_EQ(status[0].Json().value(u"AfspraakId").toInt(), eerste);
    int contant = 0;
    for (const QJsonObject& b : server.Entiteiten(u"Betaling"_s))
        if (b.value(u"Wijze").toString() == u"bwContant" && b.value(u"Bedrag").toDouble() == 48.25 &&
            b.value(u"Datum").toString().startsWith(QDate::currentDate().toString(Qt::ISODate)))
            ++contant;
    EXPECT_EQ(contant, 1) << "the cash book lists the payment";
    SluitBladen(vorm);

    // Grietje Bakker, paid on the terminal
    const int tweede = AfspraakVan(102);
    kassa->VanAfspraak(tweede);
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
    for (int i = 0; i < 10 && pin->FTimer->isActive(); ++i)
        pin->Peil();
    EXPECT_EQ(pin->FLblStatus->text(), u"Betaald - de betaling is geboekt.");
    EXPECT_TRUE(pin->FBon->toPlainText().contains(u"Akkoord"));
    QTest::mouseClick(pin->FSluit, Qt::LeftButton);
    Verwerk();
    EXPECT_EQ(Open<TFmxBetalen>(), nullptr) << "paid in full: the window closes";
    EXPECT_TRUE(BladTeksten().value(0).endsWith(u" aangemaakt. Afdrukken of mailen?"));
    EXPECT_TRUE(Naar(u"POST"_s, u"facturen-svc/RegistreerBetaling"_s).size() == 1u)
        << "the cash payment only: the terminal's is booked by the server";
}

} // namespace
