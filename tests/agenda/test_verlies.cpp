// The agenda's writes through a link that loses answers: the server applies
// a write and the answer goes missing, or the write never arrives. One press
// makes one appointment, one series, one entry; the next press reads back
// first; the user is told what is known.

#include "ActieOmgeving.h"
#include "LekkeLijn.h"
#include "uFmxWachtlijst.h"

#include <QDateEdit>
#include <QMouseEvent>
#include <functional>
#include <memory>
#include <mutex>

namespace {

const QString kNietBekend = U8("De verbinding viel weg voordat de server antwoordde; mogelijk is het toch verwerkt. Bij "
                               "een nieuwe poging wordt eerst nagekeken of het al verwerkt is.");

QString Iso(const QDateTime& t)
{
    return t.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"));
}

// An appointment line as the server lists it.
QJsonObject Regel(int id, int klant, int medewerker, int type, const QDateTime& start, int minuten,
                  const char* klantNaam = "Jan Smit")
{
    return Met(Afspraak(id, medewerker, Iso(start), Iso(start.addSecs(60 * minuten)), "asGepland", klantNaam),
               {{"KlantId", klant}, {"BehandelingTypeId", type}, {"VestigingId", 1}});
}

// The agenda on a server that applies what it is sent: new appointments,
// copies, repeats, plans and the waiting list land in what it lists next.
class Verlies : public ActieTest {
protected:
    void SetUp() override
    {
        ActieTest::SetUp();
        if (HasFatalFailure())
            return;
        lijn = std::make_unique<TLekkeLijn>(server);
        MaakSessieOp(lijn->BasisUrl(), thuis.path());
        LogIn("admin");
        if (HasFatalFailure())
            return;
        Bewaar(QStringLiteral("MaakAfspraak"), [this](const QJsonObject& b) {
            const int id = Voeg(b.value(u"KlantId").toInt(), b.value(u"MedewerkerId").toInt(),
                                b.value(u"BehandelingTypeId").toInt(), Tijd(b.value(u"StartTijd")),
                                b.value(u"DuurMinuten").toInt());
            return TNepAntwoord::Waarde(QByteArray::number(id));
        });
        Bewaar(QStringLiteral("KopieerAfspraak"), [this](const QJsonObject& b) {
            const QJsonObject bron = Zoek(b.value(u"AfspraakId").toInt());
            const int mw = b.value(u"MedewerkerId").toInt();
            const int id = Voeg(bron.value(u"KlantId").toInt(), mw > 0 ? mw : bron.value(u"MedewerkerId").toInt(),
                                bron.value(u"BehandelingTypeId").toInt(), Tijd(b.value(u"NieuweStart")), 45);
            return TNepAntwoord::Waarde(QByteArray::number(id));
        });
        // Every IntervalWeken weeks at the same clock time, also over a
        // change of the clock.
        Bewaar(QStringLiteral("MaakHerhaling"), [this](const QJsonObject& b) {
            const QJsonObject bron = Zoek(b.value(u"AfspraakId").toInt());
            const QDateTime start = Tijd(bron.value(u"StartTijd"));
            const int aantal = b.value(u"Aantal").toInt();
            for (int k = 1; k <= aantal; ++k)
                Voeg(bron.value(u"KlantId").toInt(), bron.value(u"MedewerkerId").toInt(),
                     bron.value(u"BehandelingTypeId").toInt(), start.addDays(7 * b.value(u"IntervalWeken").toInt() * k),
                     30);
            return TNepAntwoord::Json(
                200, QStringLiteral(R"({"ReeksId":5,"Aangemaakt":%1,"Overgeslagen":""})").arg(aantal).toUtf8());
        });
        Bewaar(QStringLiteral("VoegToeAanWachtlijst"), [this](const QJsonObject& b) {
            QJsonObject w = Wacht(30 + int(wacht.size()), "Jan Smit", b.value(u"BehandelingTypeId").toInt(),
                                  b.value(u"MedewerkerId").toInt());
            w.insert(QStringLiteral("KlantId"), b.value(u"KlantId").toInt());
            w.insert(QStringLiteral("Voorkeur"), b.value(u"Voorkeur").toString());
            w.insert(QStringLiteral("Notitie"), b.value(u"Notitie").toString());
            wacht.append(w);
            ZetWachtlijst(wacht);
            return TNepAntwoord::Waarde(QByteArray::number(w.value(u"Id").toInt()));
        });
        Bewaar(QStringLiteral("PlanUitWachtlijst"), [this](const QJsonObject& b) {
            QJsonObject w;
            for (qsizetype i = 0; i < wacht.size(); ++i)
                if (wacht.at(i).toObject().value(u"Id").toInt() == b.value(u"Id").toInt()) {
                    w = wacht.at(i).toObject();
                    wacht.removeAt(i);
                    break;
                }
            if (w.isEmpty())
                return TNepAntwoord::Fout(404, U8("NotFound"), U8("Staat niet meer op de wachtlijst"));
            ZetWachtlijst(wacht);
            const int id = Voeg(w.value(u"KlantId").toInt(), b.value(u"MedewerkerId").toInt(),
                                w.value(u"BehandelingTypeId").toInt(), Tijd(b.value(u"StartTijd")), 30);
            return TNepAntwoord::Waarde(QByteArray::number(id));
        });
        // The status goes onto both the line and the stored appointment.
        Bewaar(QStringLiteral("WijzigStatus"), [this](const QJsonObject& b) {
            const int id = b.value(u"AfspraakId").toInt();
            const QString status = b.value(u"NieuweStatus").toString();
            for (QJsonObject& r : regels)
                if (r.value(u"AfspraakId").toInt() == id)
                    r.insert(QStringLiteral("Status"), status);
            ZetAfspraken(Alle());
            std::vector<QJsonObject> opgeslagen = server.Entiteiten(QStringLiteral("Afspraak"));
            for (QJsonObject& a : opgeslagen)
                if (a.value(u"Id").toInt() == id)
                    a.insert(QStringLiteral("Status"), status);
            server.ZetEntiteiten(QStringLiteral("Afspraak"), opgeslagen);
            return TNepAntwoord::Leeg(204);
        });
        Begin();
    }

    // The week as the server holds it at the start of a case.
    void Begin()
    {
        {
            std::lock_guard slot(FStaat);
            regels = {Regel(11, 101, 3, 1, QDateTime(QDate(2026, 3, 3), QTime(9, 5)), 45)};
            wacht = {Wacht(1, "Els Eik", 1, 0)};
            FVolgend = 77;
            ZetAfspraken(Alle());
            ZetWachtlijst(wacht);
            server.ZetEntiteiten(QStringLiteral("Afspraak"),
                                 {Opgeslagen(2, 4, "asGepland"), Opgeslagen(11, 3, "asGepland")});
        }
        lijn->WisRegels();
        agenda->Laad();
    }
    // A write route that changes what the server holds.
    void Bewaar(const QString& pad, std::function<TNepAntwoord(const QJsonObject&)> doe)
    {
        server.Route(QStringLiteral("POST"), QStringLiteral("agenda/") + pad,
                     [this, doe = std::move(doe)](const TOpgenomenVerzoek& v) {
                         std::lock_guard slot(FStaat);
                         return doe(v.Json());
                     });
    }
    int Voeg(int klant, int medewerker, int type, const QDateTime& start, int minuten)
    {
        const int id = FVolgend++;
        regels.push_back(Regel(id, klant, medewerker, type, start, minuten));
        ZetAfspraken(Alle());
        return id;
    }
    QJsonObject Zoek(int id) const
    {
        for (const QJsonObject& r : regels)
            if (r.value(u"AfspraakId").toInt() == id)
                return r;
        return {};
    }
    QJsonArray Alle() const
    {
        QJsonArray a;
        for (const QJsonObject& r : regels)
            a.append(r);
        return a;
    }
    // Appointments of the client at this start, as the server holds them.
    int Aantal(int klant, const QDateTime& start)
    {
        std::lock_guard slot(FStaat);
        int n = 0;
        for (const QJsonObject& r : regels)
            n += r.value(u"KlantId").toInt() == klant && Tijd(r.value(u"StartTijd")) == start &&
                 r.value(u"Status").toString() != u"asGeannuleerd";
        return n;
    }
    int Writes(const char* route) const { return int(Posts(route).size()); }
    TFmxAfspraak* Editor() const { return agenda->Dialoog(); }
    void Opslaan()
    {
        ASSERT_NE(Editor(), nullptr);
        Klik(Editor()->KnopOpslaan());
        Verwerk();
    }
    void Laat(const QString& route, TLek lek)
    {
        lijn->Verlies(QStringLiteral("POST"), QStringLiteral("agenda/") + route, lek);
        server.WisVerzoeken();
        meldingen.clear();
    }

    std::unique_ptr<TLekkeLijn> lijn;
    std::mutex FStaat;
    std::vector<QJsonObject> regels;
    QJsonArray wacht;
    int FVolgend = 77;
};

const QDateTime kNegen(QDate(2026, 3, 3), QTime(9, 0));

// §3.5: the new appointment's answer is lost in every way a network loses
// it. Stored, the check finds it: one appointment, one confirmation mail,
// the card closes as after a success. Never arrived, the card keeps its
// fields and says so; the next press finds nothing and makes it once.
TEST_F(Verlies, ANewAppointmentWhoseAnswerIsLostIsMadeOnce)
{
    for (const TLek lek : {TLek::ResetVoorAntwoord, TLek::ResetNaStatusregel, TLek::NaTimeout, TLek::NietDoorgegeven}) {
        SCOPED_TRACE(int(lek));
        Begin();
        if (lek == TLek::NaTimeout) {
            TClientSession::Instance().Client().ZetTimeouts(5000, 400);
            lijn->ZetVertragingMs(1500);
        }
        agenda->NieuwTik();
        ASSERT_NE(Editor(), nullptr);
        EXPECT_TRUE(Editor()->Bevestiging()->isChecked());
        Laat(QStringLiteral("MaakAfspraak"), lek);
        Opslaan();
        if (lek == TLek::NaTimeout)
            TClientSession::Instance().Client().ZetTimeouts(20000, 120000);
        if (lek != TLek::NietDoorgegeven) {
            EXPECT_EQ(Writes("MaakAfspraak"), 1);
            EXPECT_EQ(Aantal(102, kNegen), 1);
            EXPECT_EQ(Editor(), nullptr);
            EXPECT_TRUE(meldingen.isEmpty()) << meldingen.join(u'|').toStdString();
            continue;
        }
        EXPECT_EQ(Writes("MaakAfspraak"), 0);
        ASSERT_NE(Editor(), nullptr);
        EXPECT_EQ(meldingen.last(), U8("Inplannen mislukt: ") + kNietBekend);
        EXPECT_EQ(Editor()->NotitieVeld()->text(), QString());
        Opslaan();
        EXPECT_EQ(Writes("MaakAfspraak"), 1);
        EXPECT_EQ(Aantal(102, kNegen), 1);
        EXPECT_EQ(Editor(), nullptr);
        EXPECT_TRUE(Posts("MaakAfspraak")[0].value(u"StuurBevestiging").toBool());
    }
}

// The check right after the loss cannot read the agenda either: the card
// stays. The next press cannot check and sends nothing; the one after finds
// the appointment, and the note typed meanwhile goes over it.
TEST_F(Verlies, AnUncheckedLossIsCheckedAtTheNextPressAndChangesGoOverIt)
{
    agenda->NieuwTik();
    ASSERT_NE(Editor(), nullptr);
    Laat(QStringLiteral("MaakAfspraak"), TLek::ResetVoorAntwoord);
    ZetPeriodeFout(true);
    Opslaan();
    EXPECT_EQ(Writes("MaakAfspraak"), 1);
    ASSERT_NE(Editor(), nullptr);
    EXPECT_EQ(meldingen.last(), U8("Inplannen mislukt: ") + kNietBekend);

    Opslaan();
    EXPECT_EQ(Writes("MaakAfspraak"), 1);
    EXPECT_EQ(meldingen.last(), U8("Inplannen mislukt: Kon niet nakijken of de vorige poging is verwerkt: Database niet "
                                   "bereikbaar Er is niets opnieuw verstuurd."));
    ASSERT_NE(Editor(), nullptr);

    ZetPeriodeFout(false);
    Editor()->NotitieVeld()->setText(U8("graag de eerste kamer"));
    meldingen.clear();
    Opslaan();
    EXPECT_EQ(Writes("MaakAfspraak"), 1);
    EXPECT_EQ(Aantal(102, kNegen), 1);
    const auto w = Posts("WijzigAfspraak");
    ASSERT_EQ(w.size(), 1u);
    EXPECT_EQ(w[0].value(u"AfspraakId").toInt(), 77);
    EXPECT_EQ(w[0].value(u"Notitie").toString(), U8("graag de eerste kamer"));
    EXPECT_EQ(Editor(), nullptr);
    EXPECT_TRUE(meldingen.isEmpty()) << meldingen.join(u'|').toStdString();
}

// A weekly series over the night the clock goes forward (29 March): the
// repeats stay at 09:00. Its answer lost, the editor is gone; the agenda
// read back tells how many were made, or that none were.
TEST_F(Verlies, ASeriesWhoseAnswerIsLostIsReadBackOverTheClockChange)
{
    for (const bool bewaard : {true, false}) {
        SCOPED_TRACE(bewaard ? "stored" : "never arrived");
        Begin();
        agenda->NieuwTik();
        TFmxAfspraak* e = Editor();
        ASSERT_NE(e, nullptr);
        e->DatumVeld()->setDate(QDate(2026, 3, 24));
        e->TijdVeld()->setTime(QTime(9, 0));
        e->AantalVeld()->setText(U8("3"));
        e->WekenVeld()->setText(U8("1"));
        Laat(QStringLiteral("MaakHerhaling"), bewaard ? TLek::ResetVoorAntwoord : TLek::NietDoorgegeven);
        Opslaan();
        EXPECT_EQ(Writes("MaakAfspraak"), 1);
        EXPECT_EQ(Writes("MaakHerhaling"), bewaard ? 1 : 0);
        EXPECT_EQ(Editor(), nullptr);
        for (const QDate d : {QDate(2026, 3, 31), QDate(2026, 4, 7)})
            EXPECT_EQ(Aantal(102, QDateTime(d, QTime(9, 0))), bewaard ? 1 : 0) << d.toString().toStdString();
        EXPECT_EQ(meldingen.last(), bewaard ? U8("3 van 3 afspraken ingepland.")
                                            : U8("De eerste afspraak is ingepland, maar de herhaling niet: het antwoord "
                                                 "van de server ging verloren en de agenda toont geen vervolgafspraken."));
    }
}

// Cancelling from the editor mails the client: after a lost answer the
// stored status tells, and the next press sends nothing twice.
TEST_F(Verlies, ACancellationWhoseAnswerIsLostIsSentOnce)
{
    for (const bool bewaard : {true, false}) {
        SCOPED_TRACE(bewaard ? "stored" : "never arrived");
        Begin();
        agenda->OpenAfspraak(2);
        ASSERT_NE(Editor(), nullptr);
        Laat(QStringLiteral("WijzigStatus"), bewaard ? TLek::ResetVoorAntwoord : TLek::NietDoorgegeven);
        Klik(Editor()->KnopAnnuleer());
        Verwerk();
        if (bewaard) {
            EXPECT_EQ(Writes("WijzigStatus"), 1);
            EXPECT_EQ(Editor(), nullptr);
            EXPECT_TRUE(meldingen.isEmpty()) << meldingen.join(u'|').toStdString();
            continue;
        }
        EXPECT_EQ(Writes("WijzigStatus"), 0);
        ASSERT_NE(Editor(), nullptr);
        EXPECT_EQ(meldingen.last(), U8("Annuleren mislukt: ") + kNietBekend);
        Klik(Editor()->KnopAnnuleer());
        Verwerk();
        EXPECT_EQ(Writes("WijzigStatus"), 1);
        EXPECT_EQ(Editor(), nullptr);
        EXPECT_EQ(server.Entiteit(QStringLiteral("Afspraak"), 2).value(u"Status").toString(), U8("asGeannuleerd"));
    }
}

// The cancellation's answer is lost and so is the check right after it:
// the next press finds the cancellation this desk made (the card closes as
// after a success) and sends nothing again; it is no other desk's. From the
// card and from the agenda.
TEST_F(Verlies, ACancellationWhoseCheckFailsIsFoundByTheNextPress)
{
    for (const bool kaart : {true, false}) {
        SCOPED_TRACE(kaart ? "card" : "agenda");
        const int id = kaart ? 2 : 11;
        Begin();
        if (kaart) {
            agenda->OpenAfspraak(id);
            ASSERT_NE(Editor(), nullptr);
        }
        const auto annuleer = [&] {
            if (kaart)
                Klik(Editor()->KnopAnnuleer());
            else
                agenda->Annuleer(agenda->IndexVanId(id));
            Verwerk();
        };
        Laat(QStringLiteral("WijzigStatus"), TLek::ResetVoorAntwoord);
        // The read before the write passes; the check after it is lost (and
        // its one repeat).
        lijn->Verlies(QStringLiteral("GET"), QStringLiteral("Afspraak"), TLek::NietDoorgegeven, 2, 1);
        annuleer();
        EXPECT_EQ(Writes("WijzigStatus"), 1);
        ASSERT_FALSE(meldingen.isEmpty());
        EXPECT_TRUE(meldingen.last().startsWith(U8("Annuleren mislukt: "))) << meldingen.last().toStdString();
        if (kaart) {
            ASSERT_NE(Editor(), nullptr);
        }
        meldingen.clear();
        annuleer();
        EXPECT_EQ(Writes("WijzigStatus"), 1);
        EXPECT_EQ(Editor(), nullptr);
        EXPECT_TRUE(meldingen.isEmpty()) << meldingen.join(u'|').toStdString();
        EXPECT_EQ(server.Entiteit(QStringLiteral("Afspraak"), id).value(u"Status").toString(), U8("asGeannuleerd"));
    }
}

// Two clicks on "Opslaan" queued while the server takes 300 ms: one
// appointment; refused, the card stays and the second click sends nothing.
TEST_F(Verlies, TwoQuickClicksOnSaveSendOneCreate)
{
    for (const bool geweigerd : {false, true}) {
        SCOPED_TRACE(geweigerd ? "refused" : "made");
        Begin();
        if (geweigerd)
            server.Route(QStringLiteral("POST"), QStringLiteral("agenda/MaakAfspraak"), [](const TOpgenomenVerzoek&) {
                TNepAntwoord a = TNepAntwoord::Fout(400, U8("Bezet"), U8("Deze tijd is al bezet"));
                a.VertragingMs = 300;
                return a;
            });
        else
            lijn->VertraagAlles(300);
        agenda->NieuwTik();
        ASSERT_NE(Editor(), nullptr);
        server.WisVerzoeken();
        meldingen.clear();
        QWidget* knop = Editor()->KnopOpslaan();
        const QPointF midden = QRectF(knop->rect()).center();
        for (int i = 0; i < 2; ++i)
            for (const QEvent::Type soort : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
                QCoreApplication::postEvent(knop, new QMouseEvent(soort, midden, knop->mapToGlobal(midden), Qt::LeftButton,
                                                                  soort == QEvent::MouseButtonPress ? Qt::LeftButton
                                                                                                    : Qt::NoButton,
                                                                  Qt::NoModifier));
        QTRY_VERIFY_WITH_TIMEOUT(Writes("MaakAfspraak") >= 1 && !meldingen.isEmpty() == geweigerd, 10000);
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
        lijn->VertraagAlles(0);
        EXPECT_EQ(Writes("MaakAfspraak"), 1);
        if (geweigerd) {
            EXPECT_EQ(meldingen, QStringList{U8("Inplannen mislukt: Deze tijd is al bezet")});
            ASSERT_NE(Editor(), nullptr);
            Editor()->Sluit();
            Verwerk();
        }
    }
}

// The agenda's own writes that make something: repeat, paste, waiting list
// (onto it and planned from it) and cancel, each through its screen. Stored
// before the answer was lost, the check finds it; never arrived, the user is
// told and the next press makes it once.
TEST_F(Verlies, TheAgendasOwnWritesAfterALostAnswer)
{
    const QDateTime twee(QDate(2026, 3, 3), QTime(14, 0));
    const struct {
        const char* Naam;
        const char* Route;
        std::function<void()> Doe;
        std::function<int()> Gemaakt; // what the server holds of it
        const char* Mislukt;         // the message's start when it never arrived
        std::function<bool()> Gelukt; // what the user sees after a success
    } gevallen[] = {
        {"repeat", "MaakHerhaling",
         [&] {
             antwoorden.push_back({true, U8("2"), U8("3")});
             agenda->Herhaal(11);
         },
         [&] { return Aantal(101, QDateTime(QDate(2026, 3, 17), QTime(9, 5))); }, "Herhalen mislukt: ",
         [&] { return meldingen.last() == U8("3 van 3 vervolgafspraken ingepland (elke 2 weken)."); }},
        {"paste", "KopieerAfspraak",
         [&] {
             agenda->Kopieer(agenda->Regels().front());
             agenda->Plak(3, twee);
         },
         [&] { return Aantal(101, twee); }, "Plakken niet gelukt: ",
         [&] { return agenda->Info()->text() == U8("Geplakt: Jan Smit (Voetzorg) op di 3-3 14:00"); }},
        {"onto the waiting list", "VoegToeAanWachtlijst",
         [&] {
             antwoorden.push_back({true, U8("ochtend"), {}});
             agenda->OpWachtlijst(agenda->IndexVanId(11));
         },
         [&] {
             std::lock_guard slot(FStaat);
             return int(wacht.size()) - 1;
         },
         "Op de wachtlijst zetten mislukt: ", [&] { return meldingen.last() == U8("Jan Smit staat op de wachtlijst."); }},
        {"planned from the waiting list", "PlanUitWachtlijst",
         [&] {
             TWachtInfo w;
             w.Id = 1;
             w.KlantId = 101;
             w.BehandelingTypeId = 1;
             w.KlantNaam = U8("Els Eik");
             w.Behandeling = U8("Voetzorg");
             agenda->PlanWachtlijst(w, 3, twee);
         },
         [&] { return Aantal(101, twee); }, "Inplannen niet gelukt: ", [&] { return meldingen.isEmpty(); }},
        {"cancelled", "WijzigStatus", [&] { agenda->Annuleer(agenda->IndexVanId(11)); },
         [&] { return Aantal(101, QDateTime(QDate(2026, 3, 3), QTime(9, 5))) == 0 ? 1 : 0; }, "Annuleren mislukt: ",
         [&] { return meldingen.isEmpty(); }},
    };
    for (const auto& g : gevallen)
        for (const bool bewaard : {true, false}) {
            SCOPED_TRACE(std::string(g.Naam) + (bewaard ? ", stored" : ", never arrived"));
            Begin();
            Laat(U8(g.Route), bewaard ? TLek::ResetVoorAntwoord : TLek::NietDoorgegeven);
            g.Doe();
            Verwerk();
            EXPECT_EQ(Writes(g.Route), bewaard ? 1 : 0);
            if (!bewaard) {
                EXPECT_EQ(g.Gemaakt(), 0);
                ASSERT_FALSE(meldingen.isEmpty());
                EXPECT_EQ(meldingen.last(), U8(g.Mislukt) + kNietBekend);
                meldingen.clear();
                g.Doe();
                Verwerk();
                EXPECT_EQ(Writes(g.Route), 1);
            }
            EXPECT_EQ(g.Gemaakt(), 1);
            EXPECT_TRUE(g.Gelukt()) << meldingen.join(u'|').toStdString();
        }
}

// The waiting list's own screen: adding and planning in, each once.
TEST_F(Verlies, TheWaitingListScreensWritesAfterALostAnswer)
{
    Klik(Knop(U8("Wachtlijst")));
    auto* w = qobject_cast<TFmxWachtlijst*>(agenda->Wachtlijst());
    ASSERT_NE(w, nullptr);
    const auto toevoegen = [&] {
        antwoorden.push_back({true, U8("Smit"), {}});
        antwoorden.push_back({true, U8("na 15:00"), {}});
        w->NieuwTik();
        KiesBlad(0); // Jan Smit
        KiesBlad(1); // Voetzorg
        KiesBlad(0); // Maakt niet uit
    };
    const auto inplannen = [&] {
        w->Laad();
        w->OpenDetail(1);
        antwoorden.push_back({true, U8("04-03-2026 10:00"), {}});
        w->PlanTik();
        KiesBlad(0); // Ans de Vries
    };
    const struct {
        const char* Route;
        std::function<void()> Doe;
        const char* Gelukt;
    } gevallen[] = {{"VoegToeAanWachtlijst", toevoegen, "Jan Smit staat op de wachtlijst."},
                    {"PlanUitWachtlijst", inplannen, "Ingepland op 04-03-2026 om 10:00 en van de wachtlijst gehaald."}};
    for (const auto& g : gevallen)
        for (const bool bewaard : {true, false}) {
            SCOPED_TRACE(std::string(g.Route) + (bewaard ? ", stored" : ", never arrived"));
            Begin();
            w->Laad();
            Laat(U8(g.Route), bewaard ? TLek::ResetVoorAntwoord : TLek::NietDoorgegeven);
            g.Doe();
            EXPECT_EQ(Writes(g.Route), bewaard ? 1 : 0);
            if (!bewaard) {
                ASSERT_FALSE(meldingen.isEmpty());
                EXPECT_EQ(meldingen.last(), kNietBekend);
                g.Doe();
                EXPECT_EQ(Writes(g.Route), 1);
            }
            ASSERT_FALSE(meldingen.isEmpty());
            EXPECT_EQ(meldingen.last(), U8(g.Gelukt));
        }
}

// Writes that set a value are sent again safely; their loss is still told
// as what it is, and the agenda shows what the server holds.
TEST_F(Verlies, IdempotentWritesAreToldAsUnknown)
{
    const struct {
        const char* Route;
        std::function<void()> Doe;
        const char* Kop;
    } gevallen[] = {
        {"WijzigStatus", [&] { agenda->WijzigStatus(11, U8("asBevestigd")); }, "Status wijzigen mislukt: "},
        {"WijzigKamer", [&] { agenda->WijzigKamer(11, 12); }, "Kamer wijzigen mislukt: "},
        {"AnnuleerReeks",
         [&] {
             Schrijf("AnnuleerReeks", TNepAntwoord::Waarde("1"));
             agenda->ReeksAnnuleren(11);
         },
         "Annuleren mislukt: "},
    };
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.Route);
        Begin();
        Laat(U8(g.Route), TLek::ResetVoorAntwoord);
        g.Doe();
        Verwerk();
        EXPECT_EQ(Writes(g.Route), 1);
        ASSERT_FALSE(meldingen.isEmpty());
        EXPECT_EQ(meldingen.last(), U8(g.Kop) + U8("De verbinding viel weg voordat de server antwoordde; mogelijk is het "
                                                   "toch verwerkt."));
        // Reloaded: the screen shows what the server holds now.
        EXPECT_GE(Naar("agenda/PeriodeAgenda").size(), 1u);
    }
}

} // namespace
