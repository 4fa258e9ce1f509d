// Online bookings: the rules in tables, then the screen against the fake
// server (the clock on Tuesday 3 March 2026).
#include "AgendaOmgeving.h"
#include "uFmxOnlineBoekingen.h"
#include "uKvlGrid.h"
#include "uKvlThema.h"

#include <QLineEdit>

namespace {

// The amount is passed in cents, while Currency counts in ten-thousandths, hence the factor 100:
// 4550 cents become 455000 units, or 45.50.
TOnlineBoeking Boeking(const char* status, const char* door = "", bool nieuw = false, qint64 centen = 0)
{
    TOnlineBoeking b;
    b.Status = U8(status);
    b.GeannuleerdDoor = U8(door);
    b.NieuweKlant = nieuw;
    b.Bedrag = Currency::VanEenheden(centen * 100);
    return b;
}

TEST(OnlineRegels, ColoursCountsAndTexts)
{
    const TKvlThema t = Thema();
    struct Geval {
        const char* status;
        const char* door;
        TAlphaColor vulling;
        TAlphaColor kleur;
    };
    // A failed payment keeps its red even when the client cancelled, while a paid booking turns to
    // the warning colour. Fill 0 means no fill of its own. Status is compared exactly, so BETAALD
    // gets the default colours.
    const Geval gevallen[] = {
        {"mislukt", "klant", 0xFFFFD5D5, t.Fout},      {"betaald", "klant", 0xFFFFEECC, t.Waarschuwing},
        {"noshow", "", 0xFFFFEECC, t.Waarschuwing},    {"afgezegd", "", 0xFFFFEECC, t.Waarschuwing},
        {"verrekend", "", 0xFFD9F2D9, t.Goed},         {"terugbetalen", "", 0xFFEBDCF2, t.Paars},
        {"vervallen", "", 0, t.Primair},               {"BETAALD", "", 0, t.Primair},
    };
    for (const Geval& g : gevallen) {
        EXPECT_EQ(OnlineStatusVulling(Boeking(g.status, g.door)), g.vulling) << g.status;
        EXPECT_EQ(OnlineStatusKleur(Boeking(g.status, g.door), t), g.kleur) << g.status;
    }
    EXPECT_EQ(GeannuleerdDoorTekst(QStringLiteral("klant")), QStringLiteral("Klant (afzeglink)"));
    EXPECT_EQ(GeannuleerdDoorTekst(QStringLiteral("praktijk")), QStringLiteral("Praktijk"));
    // Only the exact lower-case values are translated; other text comes back as it is.
    EXPECT_EQ(GeannuleerdDoorTekst(QStringLiteral("Klant")), QStringLiteral("Klant"));

    TOnlineTelling n;
    for (const TOnlineBoeking& b : {Boeking("mislukt", "", true, 1000), Boeking("betaald", "", true, 4550),
                                    Boeking("vervallen", "", false, 1000), Boeking("afgezegd", "klant", true, 2000),
                                    Boeking("verrekend", "", false, 500)})
        TelOnline(b, n);
    // All five rows count as shown, but the failed one is left out of the bookings, the new
    // clients and the money. The cancelled one does count as a booking and a new client, but its
    // 20.00 is not added: 45.50 + 10.00 + 5.00 = 60.50, or 605000 units.
    EXPECT_EQ(n.Getoond, 5);
    EXPECT_EQ(n.Boekingen, 4);
    EXPECT_EQ(n.NieuweKlanten, 2);
    EXPECT_EQ(n.Afgezegd, 1);
    EXPECT_EQ(n.Betaald, Currency::VanEenheden(605000));

    // Choice 0 goes back seven days, from 3 March to 24 February.
    EXPECT_EQ(OnlinePeriodeStart(0, QDate(2026, 3, 3)), QDate(2026, 2, 24));
    EXPECT_EQ(OnlinePeriodeStart(1, QDate(2026, 3, 3)), QDate(2026, 2, 1));
    // A choice outside the list gets the same start as choice 1.
    EXPECT_EQ(OnlinePeriodeStart(7, QDate(2026, 3, 3)), QDate(2026, 2, 1));
    EXPECT_EQ(OnlinePeriodeStart(2, QDate(2026, 1, 1)), QDate(2026, 1, 1));

    TOnlineBoeking z = Boeking("betaald");
    z.KlantNaam = QStringLiteral("Éva Smit");
    z.Melding = QStringLiteral("Aanbetaling ontvangen");
    // The search text is trimmed and lowered before comparing. This one matches the status, the
    // next one the message.
    EXPECT_TRUE(OnlinePast(z, QStringLiteral("  BETAALD ")));
    EXPECT_TRUE(OnlinePast(z, QStringLiteral("ONTVANGEN")));
    EXPECT_TRUE(OnlinePast(z, QStringLiteral("Éva")));
    EXPECT_FALSE(OnlinePast(z, QStringLiteral("éva"))); // only ASCII letters are lowered
    EXPECT_FALSE(OnlinePast(z, QStringLiteral("afgezegd")));
}

// One record as the server sends it. The appointment id differs from the booking's own id by 100,
// so the two cannot be confused unnoticed.
QJsonObject Json(int id, const char* klant, const char* status, const char* tekst, const char* door, double bedrag,
                 bool nieuw, const char* start = "2026-03-05T10:00:00")
{
    return QJsonObject{{QStringLiteral("Id"), id},
                       {QStringLiteral("AfspraakId"), 100 + id},
                       {QStringLiteral("Aangemaakt"), QStringLiteral("2026-03-01T09:15:00")},
                       {QStringLiteral("AfspraakStart"), U8(start)},
                       {QStringLiteral("KlantNaam"), U8(klant)},
                       {QStringLiteral("Behandelingen"), QStringLiteral("Voetzorg")},
                       {QStringLiteral("Status"), U8(status)},
                       {QStringLiteral("StatusTekst"), U8(tekst)},
                       {QStringLiteral("GeannuleerdDoor"), U8(door)},
                       {QStringLiteral("Melding"), QString()},
                       {QStringLiteral("Bedrag"), bedrag},
                       {QStringLiteral("NieuweKlant"), nieuw}};
}

class OnlineScherm : public AgendaTest {
protected:
    void SetUp() override
    {
        AgendaTest::SetUp();
        if (HasFatalFailure())
            return;
        // The route is in place before the screen is built, so a request made during construction
        // would already get this answer.
        server.Route(QStringLiteral("GET"), QStringLiteral("onlinebeheer/Overzicht"), [](const TOpgenomenVerzoek&) {
            // Each record covers an exception: Els has no status text and no amount, and Piet has
            // a failed payment and a start on 30 December 1899, the zero day of TDateTime.
            const QJsonArray a{Json(1, "Jan Smit", "betaald", "Betaald", "", 45.5, true),
                               Json(2, "Els Bos", "afgezegd", "", "klant", 0, false),
                               Json(3, "Piet Kok", "mislukt", "Betaling mislukt", "", 30, true, "1899-12-30T00:00:00")};
            return TNepAntwoord::Waarde(QJsonDocument(a).toJson(QJsonDocument::Compact));
        });
        scherm = std::make_unique<TFmxOnlineBoekingen>(nullptr, vorm.get(), vorm.get());
        for (auto* w : vorm->findChildren<TKvlLijstDetail*>())
            w->show();
        // Drops whatever was asked while building, so the tests count requests from zero.
        server.WisVerzoeken();
    }
    void TearDown() override
    {
        // The screen was built on the base fixture's form, so it goes before the base cleans up.
        scherm.reset();
        AgendaTest::TearDown();
    }
    // Reads back what the grid shows, so after a search only the rows that match. The headings are
    // discarded, and the totals are handed over only when asked for.
    std::vector<QStringList> Rijen(QStringList* totaal = nullptr) const
    {
        QStringList koppen, t;
        std::vector<QStringList> rijen;
        scherm->Grid()->Inhoud(koppen, rijen, t);
        if (totaal)
            *totaal = t;
        return rijen;
    }
    std::unique_ptr<TFmxOnlineBoekingen> scherm;
};

TEST_F(OnlineScherm, ListsThePeriodWithTotalsSearchAndCard)
{
    // Nothing waits here: the request and the rows are checked as soon as Laad returns.
    scherm->Laad();
    auto v = Naar("onlinebeheer/Overzicht");
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0].QueryWaarde(QStringLiteral("Van")).left(10), QStringLiteral("2026-02-01"));
    // The end of the period is the day after the clock's 3 March.
    EXPECT_EQ(v[0].QueryWaarde(QStringLiteral("Tot")).left(10), QStringLiteral("2026-03-04"));
    QStringList totaal;
    const auto rijen = Rijen(&totaal);
    ASSERT_EQ(rijen.size(), 3u);
    EXPECT_EQ(rijen[0].join(u'|'),
              U8("01-03-2026 09:15|05-03-2026 10:00|Jan Smit|Voetzorg|Ja|Betaald|€ 45,50||"));
    // With no status text the status itself is shown, and an amount of 0 and a client who is not
    // new leave their cells empty.
    EXPECT_EQ(rijen[1].join(u'|'), U8("01-03-2026 09:15|05-03-2026 10:00|Els Bos|Voetzorg||afgezegd||Klant (afzeglink)|"));
    // The zero date is shown as an empty cell, not as a day in 1899.
    EXPECT_EQ(rijen[2].value(1), QString());
    // Three rows but two bookings: Piet's failed payment adds neither his 30.00 nor a new client.
    EXPECT_EQ(totaal.join(u'|'), U8("||2 boekingen||1|1 afgezegd|€ 45,50||"));
    EXPECT_EQ(scherm->Grid()->InfoLabel()->text(),
              U8("2 boekingen, waarvan 1 nieuwe klanten en 1 afgezegd; online betaald € 45,50. Dubbelklik (of "
                 "Enter) voor alle gegevens."));

    // A search hiding everything: no totals, counters 0.
    scherm->ZoekVeld()->setText(QStringLiteral("XYZ"));
    EXPECT_TRUE(Rijen(&totaal).empty());
    EXPECT_TRUE(totaal.join(QString()).isEmpty());
    EXPECT_EQ(scherm->Grid()->InfoLabel()->text(),
              U8("0 boekingen, waarvan 0 nieuwe klanten en 0 afgezegd; online betaald € 0,00. Dubbelklik (of "
                 "Enter) voor alle gegevens."));
    scherm->ZoekVeld()->setText(QStringLiteral("MISLUKT"));
    ASSERT_EQ(Rijen().size(), 1u);
    // Searching filters the rows already loaded, so the server has still been asked once.
    EXPECT_EQ(Naar("onlinebeheer/Overzicht").size(), 1u);

    // The card; back closes it.
    scherm->ZoekVeld()->clear();
    // The 2 brings up Els Bos; counted from zero, row 2 would be Piet Kok.
    scherm->Grid()->OnOpen(2);
    ASSERT_TRUE(scherm->LijstDetail()->DetailOpen());
    QStringList teksten;
    for (auto* l : scherm->LijstDetail()->Detail()->findChildren<QLabel*>())
        teksten << l->text();
    EXPECT_TRUE(teksten.contains(U8("Els Bos")));
    EXPECT_TRUE(teksten.contains(U8("afgezegd")));
    EXPECT_TRUE(teksten.contains(U8("Klant (afzeglink)")));
    EXPECT_TRUE(teksten.contains(U8("De afspraak zelf staat in de agenda.")));
    // Her amount is 0, so the card leaves out that field, label included.
    EXPECT_FALSE(teksten.contains(U8("Bedrag")));
    // True means that there was a card to close. The second call finds none and returns false, so
    // a caller can tell whether the step back was used up here.
    EXPECT_TRUE(scherm->Terug());
    EXPECT_FALSE(scherm->Terug());

    // Another period reloads from 1 January; offline asks nothing.
    scherm->PeriodeKeuze()->setCurrentIndex(2);
    v = Naar("onlinebeheer/Overzicht");
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[1].QueryWaarde(QStringLiteral("Van")).left(10), QStringLiteral("2026-01-01"));
    // From here on the screen believes it is offline. Laad then sends no request and explains
    // itself in the info line, not in a message to the user.
    scherm->OpOnline = [] { return false; };
    scherm->Laad();
    EXPECT_EQ(Naar("onlinebeheer/Overzicht").size(), 2u);
    EXPECT_EQ(scherm->Grid()->InfoLabel()->text(), U8("Online boekingen zijn alleen met verbinding te bekijken."));
    EXPECT_TRUE(meldingen.isEmpty());
}

} // namespace
