// Entities through the entity client and the fake server: list, get, post,
// put and delete of every entity, references, owned lists and blobs loaded
// on first read, and the session's entity operations.

#include "NepServer.h"
#include "test_entiteiten_hulp.h"
#include "uClientSession.h"

#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <gmock/gmock.h>
#include <functional>
#include <gtest/gtest.h>

using namespace proef;
using ::testing::HasSubstr;

namespace {

// Each test gets a fresh pair: a fake server that stores entities as JSON and records requests,
// and a client pointed at it. Tests put entities on the server, act through the client, then look
// at the recorded request or at what the server now holds. Since gtest builds a new fixture per
// test, no stored entity or request count carries over.
class EntiteitServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The address includes the port of the running server, so it is asked for at run time and
        // must be set before the first request.
        client.ZetBasisAdres(server.BasisUrl());
        // Instelling is found by its text member Sleutel, not by a number, so the server has to
        // know this before such an entity is posted or read.
        server.ZetTekstSleutel(QStringLiteral("Instelling"), QStringLiteral("Sleutel"));
    }
    // Recorded paths carry the server's prefix. Tests write the part after it, so "Klant(5)"
    // becomes the prefix, a slash and "Klant(5)".
    static QString Pad(const QString& onder) { return TNepServer::Prefix() + u'/' + onder; }
    // The JSON of an entity with another Id, to compare what came back.
    template <class E>
    static QByteArray JsonMetId(E e, int id)
    {
        if constexpr (!kvl::HeeftTekstSleutel<E>)
            e.Id = id;
        return kvl::NaarJson(e);
    }
    // Counts over everything recorded so far, so a test can show that a deferred member was not
    // fetched (0) or fetched once (1). The path must match in full: a GET of "Factuur(5)" does not
    // count for "Factuur(5)/Regels".
    size_t AantalGets(const QString& onder) const
    {
        size_t n = 0;
        for (const TOpgenomenVerzoek& v : server.Verzoeken())
            if (v.Methode == u"GET" && v.Pad == Pad(onder))
                ++n;
        return n;
    }

    // Declared before the client, so it is destroyed after it and the client does not outlive the
    // server it talks to.
    TNepServer server;
    TXDataClient client;
};

} // namespace

// ---- list, get, post, put and delete of every entity ----

template <class E>
void HeenEnWeer(TNepServer& server, TXDataClient& client)
{
    const QString set = QString::fromUtf16(E::EntiteitSet);
    SCOPED_TRACE(set.toStdString());
    // Starts from an empty set. The list further on must hold exactly one entity and the set must
    // be empty again after the delete, so leftovers would break both checks.
    server.ZetEntiteiten(set, {});
    server.WisVerzoeken();

    E e;
    // Fills the members first and resets the Id after that, so the entity goes out as a new
    // record. An entity with a text key keeps the key it was given, because that key comes from
    // the client.
    VulAlles(e);
    if constexpr (!kvl::HeeftTekstSleutel<E>)
        e.Id = 0;
    // Taken before the Post, because Post writes the new Id into e. Serialized afterwards, the
    // JSON would hold that Id and differ from the body that was sent.
    const QByteArray verstuurd = kvl::NaarJson(e);
    client.Post(e);
    EXPECT_EQ(server.Laatste().Methode, QStringLiteral("POST"));
    EXPECT_EQ(server.Laatste().Pad, TNepServer::Prefix() + u'/' + set);
    EXPECT_EQ(server.Laatste().Inhoud, verstuurd);
    // Read after the Post for the same reason: for a numbered entity the key exists from here on.
    const TSleutel sleutel = kvl::SleutelVan(e);
    if constexpr (!kvl::HeeftTekstSleutel<E>) {
        EXPECT_GT(e.Id, 1000) << "the id of the location header";
    }
    // Serialized again, now with the assigned Id. This is what both List and Get must give back,
    // member for member.
    const QByteArray verwacht = kvl::NaarJson(e);

    const std::vector<E> lijst = client.List<E>();
    ASSERT_EQ(lijst.size(), 1u);
    EXPECT_EQ(kvl::NaarJson(lijst[0]), verwacht);

    std::optional<E> terug = client.Get<E>(sleutel);
    ASSERT_TRUE(terug.has_value());
    EXPECT_EQ(kvl::NaarJson(*terug), verwacht);

    // Put a change of the first optional text member: now empty text.
    kvl::Pas(
        [&](const auto&... veld) {
            // Pas hands over the descriptors of the entity's members and the fold below visits
            // them in order. The flag stops the change after the first optional text, so one
            // member differs from what was stored. An entity without an optional text is put back
            // unchanged, which is still a valid round trip.
            bool klaar = false;
            auto zet = [&](auto& lid) {
                using L = std::decay_t<decltype(lid)>;
                // Decided at compile time per member type, so the assignment of a text is not
                // compiled for numbers, dates, references or lists.
                if constexpr (std::is_same_v<L, std::optional<QString>>)
                    if (!klaar) {
                        // Assigning QString() leaves the optional filled with an empty text.
                        // Assigning std::nullopt would test null instead, which is a different
                        // value on the wire.
                        lid = QString();
                        klaar = true;
                    }
            };
            (zet((*terug).*(veld.Lid)), ...);
        },
        E::KvlVelden());
    client.Put(*terug);
    EXPECT_EQ(server.Laatste().Methode, QStringLiteral("PUT"));
    const std::optional<E> na = client.Get<E>(sleutel);
    ASSERT_TRUE(na.has_value());
    EXPECT_EQ(kvl::NaarJson(*na), kvl::NaarJson(*terug));

    client.Delete(*na);
    EXPECT_EQ(server.Laatste().Methode, QStringLiteral("DELETE"));
    EXPECT_TRUE(server.Entiteiten(set).empty());
    // A key that no longer exists gives an empty optional, not an exception.
    EXPECT_FALSE(client.Get<E>(sleutel).has_value());
}

TEST_F(EntiteitServerTest, AlleEntiteitenHeenEnWeer)
{
    // The tuple serves as a list of types: its elements are used for their type alone, and the
    // fold runs the round trip for one type after another. A type added to TAlleEntiteiten is
    // therefore tested without a change here. A failed ASSERT leaves just the round trip of that
    // type, and the trace set there names the entity set.
    std::apply([&](auto... e) { (HeenEnWeer<decltype(e)>(server, client), ...); }, TAlleEntiteiten{});
}

// One representative of each Part, by hand.
TEST_F(EntiteitServerTest, KlantOptioneelLeegEnLegeTekst)
{
    server.ZetEntiteiten(QStringLiteral("Klant"), {});
    TKlant k;
    k.Voornaam = QStringLiteral("Jan");
    k.Achternaam = QStringLiteral("O'Brien");
    k.Geslacht = TGeslacht::geMan;
    k.Telefoon = QString(); // empty text, not empty
    // The 13 milliseconds show the padding: they must be written as ".013", not ".13".
    k.AangemaaktOp = QDateTime(QDate(2026, 2, 3), QTime(10, 11, 12, 13));
    client.Post(k);
    const QJsonObject body = server.Laatste().Json();
    // Unset optionals are sent as an explicit null. A missing key would give an undefined
    // QJsonValue, for which isNull() is false, so these checks also prove that the key is in the
    // body.
    EXPECT_TRUE(body.value(u"Tussenvoegsel").isNull());
    EXPECT_TRUE(body.value(u"Geboortedatum").isNull());
    EXPECT_TRUE(body.value(u"KlantGroep").isNull());
    EXPECT_EQ(body.value(u"Telefoon"), QJsonValue(QString()));
    EXPECT_EQ(body.value(u"Geslacht"), QJsonValue(QStringLiteral("geMan")));
    EXPECT_EQ(body.value(u"AangemaaktOp"), QJsonValue(QStringLiteral("2026-02-03T10:11:12.013")));

    const auto terug = client.Get<TKlant>(k.Id);
    ASSERT_TRUE(terug);
    EXPECT_FALSE(terug->Tussenvoegsel.has_value());
    // Checked apart from the text itself: an empty text must come back as a filled optional,
    // otherwise null and empty would merge on the way.
    ASSERT_TRUE(terug->Telefoon.has_value());
    EXPECT_TRUE(terug->Telefoon->isEmpty());
    EXPECT_EQ(terug->VolledigeNaam(), QStringLiteral("Jan O'Brien"));
    EXPECT_EQ(terug->AangemaaktOp, k.AangemaaktOp);
}

TEST_F(EntiteitServerTest, AfspraakZonderVestigingEnReeks)
{
    server.ZetEntiteiten(QStringLiteral("Afspraak"), {});
    TAfspraak a;
    // Setting the Id is enough to make a reference. The customer, employee and treatment type need
    // not be loaded or present on the server.
    a.Klant.ZetId(5);
    a.Medewerker.ZetId(2);
    a.BehandelingType.ZetId(3);
    a.Status = TAfspraakStatus::asBevestigd;
    a.Locatie = TLocatieSoort::loAmbulant;
    client.Post(a);
    const QJsonObject body = server.Laatste().Json();
    // A set reference travels under the name with "@xdata.ref" added, with the set and Id as its
    // value: Id 5 becomes "Klant(5)".
    EXPECT_EQ(body.value(u"Klant@xdata.ref").toString(), QStringLiteral("Klant(5)"));
    EXPECT_EQ(body.value(u"Medewerker@xdata.ref").toString(), QStringLiteral("Medewerker(2)"));
    // A reference that is not set has no address to give, so it goes out as null under the plain
    // member name.
    EXPECT_TRUE(body.value(u"Vestiging").isNull());
    EXPECT_TRUE(body.value(u"Kamer").isNull());
    EXPECT_TRUE(body.value(u"ReeksId").isNull());
    EXPECT_EQ(body.value(u"Status").toString(), QStringLiteral("asBevestigd"));
    EXPECT_EQ(body.value(u"Locatie").toString(), QStringLiteral("loAmbulant"));
}

TEST_F(EntiteitServerTest, InstellingMetTekstSleutel)
{
    server.ZetEntiteiten(QStringLiteral("Instelling"), {});
    TInstelling i;
    // The key holds characters that mean something in a literal or an address: a quote, spaces, an
    // ampersand, a hash and a plus.
    i.Sleutel = QStringLiteral("O'Brien & Zn#+");
    client.Post(i);
    EXPECT_EQ(i.Sleutel, QStringLiteral("O'Brien & Zn#+"));
    const auto terug = client.Get<TInstelling>(i.Sleutel);
    // Two steps are visible here. The quote is doubled for the literal, giving O''Brien, and then
    // the other characters are percent-encoded: space to %20, & to %26, # to %23 and + to %2B. The
    // raw path is compared because a decoded one would not show whether the encoding was done. An
    // unencoded # would end the path there.
    EXPECT_EQ(server.Laatste().RuwPad, Pad(QStringLiteral("Instelling('O''Brien%20%26%20Zn%23%2B')")));
    ASSERT_TRUE(terug.has_value());
    EXPECT_FALSE(terug->Waarde.has_value()) << "an empty value reads as empty";
    EXPECT_EQ(terug->Waarde.value_or(QString()), QString());
}

// ---- references ----

TEST_F(EntiteitServerTest, VerwijzingAlsAdresWordtBijEersteLezingGehaald)
{
    server.ZetEntiteiten(QStringLiteral("Klant"),
                         {QJsonObject{{QStringLiteral("Id"), 5}, {QStringLiteral("Achternaam"), QStringLiteral("Berg")}}});
    server.ZetEntiteiten(QStringLiteral("Anamnese"), {QJsonObject{{QStringLiteral("Id"), 1},
                                                                   {QStringLiteral("Klant@xdata.ref"), QStringLiteral("Klant(5)")},
                                                                   {QStringLiteral("Hoofdklacht"), QStringLiteral("pijn")}}});
    auto a = client.Get<TAnamnese>(1);
    ASSERT_TRUE(a);
    // The Id is taken from the address "Klant(5)" itself, so asking for it does not load the
    // customer. The two checks after it confirm that.
    EXPECT_EQ(a->Klant.Id(), 5);
    EXPECT_FALSE(a->Klant.IsGeladen());
    EXPECT_EQ(AantalGets(QStringLiteral("Klant(5)")), 0u);
    // The first read through the reference fetches the customer. The arrow form on the next line
    // uses the object already loaded, hence one GET for both.
    EXPECT_EQ(a->Klant().Achternaam, QStringLiteral("Berg"));
    EXPECT_EQ(a->Klant->Achternaam, QStringLiteral("Berg"));
    EXPECT_EQ(AantalGets(QStringLiteral("Klant(5)")), 1u) << "fetched once";

    // Written back as the pointer, never as the object.
    a->Klant->Achternaam = QStringLiteral("gewijzigd");
    client.Put(*a);
    const QJsonObject body = server.Laatste().Json();
    EXPECT_FALSE(body.contains(u"Klant"));
    EXPECT_EQ(body.value(u"Klant@xdata.ref").toString(), QStringLiteral("Klant(5)"));
    // The changed name stayed in the client's copy. To store it, the customer itself has to be
    // put.
    EXPECT_EQ(server.Entiteit(QStringLiteral("Klant"), 5).value(u"Achternaam").toString(), QStringLiteral("Berg"));
}

TEST_F(EntiteitServerTest, VerwijzingMeegestuurdMetExpand)
{
    server.ZetEntiteiten(QStringLiteral("Klant"),
                         {QJsonObject{{QStringLiteral("Id"), 5}, {QStringLiteral("Achternaam"), QStringLiteral("Berg")}}});
    server.ZetEntiteiten(QStringLiteral("Anamnese"), {QJsonObject{{QStringLiteral("Id"), 1},
                                                                   {QStringLiteral("Klant@xdata.ref"), QStringLiteral("Klant(5)")}}});
    // With $expand the server sends the customer inside the answer, so the reference is loaded
    // from the start and the count of separate GETs stays 0.
    const auto lijst = client.List<TAnamnese>(QStringLiteral("$expand=Klant"));
    ASSERT_EQ(lijst.size(), 1u);
    EXPECT_TRUE(lijst[0].Klant.IsGeladen());
    EXPECT_EQ(lijst[0].Klant().Achternaam, QStringLiteral("Berg"));
    EXPECT_EQ(AantalGets(QStringLiteral("Klant(5)")), 0u);
}

// ---- owned lists ----

namespace {

// Invoice 5 with two lines, Ids 51 and 52, as the server stores it. Each line points back to the
// invoice, and the quantity and price are the same on both: 3 times 19.95 gives the 59.85 checked
// below.
QJsonObject FactuurMetRegels()
{
    QJsonArray regels;
    for (int i = 1; i <= 2; ++i)
        regels.append(QJsonObject{{QStringLiteral("Id"), 50 + i},
                                  {QStringLiteral("Factuur@xdata.ref"), QStringLiteral("Factuur(5)")},
                                  {QStringLiteral("Omschrijving"), QStringLiteral("regel %1").arg(i)},
                                  {QStringLiteral("Aantal"), 3},
                                  {QStringLiteral("Stuksprijs"), 19.95}});
    return QJsonObject{{QStringLiteral("Id"), 5},
                       {QStringLiteral("Nummer"), QStringLiteral("2026-001")},
                       {QStringLiteral("Klant@xdata.ref"), QStringLiteral("Klant(7)")},
                       {QStringLiteral("Status"), QStringLiteral("fsBetaald")},
                       {QStringLiteral("Regels"), regels}};
}

} // namespace

TEST_F(EntiteitServerTest, RegelsWordenBijEersteLezingGeladen)
{
    server.ZetEntiteiten(QStringLiteral("Factuur"), {FactuurMetRegels()});
    // The server still stores the lines, but answers a plain GET of the invoice with an address
    // for Regels in place of the list. Without this call the lines would arrive at once and there
    // would be no later load to test.
    server.ZetUitgesteld(QStringLiteral("Factuur"), {QStringLiteral("Regels")});
    const auto f = client.Get<TFactuur>(5);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->Status, TFactuurStatus::fsBetaald);
    EXPECT_FALSE(f->Regels.IsGeladen());
    EXPECT_EQ(f->Regels.Adres(), QStringLiteral("Factuur(5)/Regels"));
    EXPECT_EQ(AantalGets(QStringLiteral("Factuur(5)/Regels")), 0u);

    // The entity is const, yet reading the list loads it. The reference points into f, so it can
    // be used as long as f lives.
    const std::vector<TFactuurRegel>& regels = f->Regels(); // through a const entity
    ASSERT_EQ(regels.size(), 2u);
    EXPECT_EQ(regels[1].Omschrijving, QStringLiteral("regel 2"));
    // The total is compared as text to show that it is exact in decimals, without the small error
    // of binary fractions.
    EXPECT_EQ(regels[0].Totaal().NaarTekst(), QStringLiteral("59.85"));
    EXPECT_EQ(regels[0].Factuur.Id(), 5);
    f->Regels();
    EXPECT_EQ(AantalGets(QStringLiteral("Factuur(5)/Regels")), 1u) << "loaded once";
}

TEST_F(EntiteitServerTest, PutZonderGeladenRegelsLaatRegelsMetRust)
{
    server.ZetEntiteiten(QStringLiteral("Factuur"), {FactuurMetRegels()});
    server.ZetUitgesteld(QStringLiteral("Factuur"), {QStringLiteral("Regels")});
    auto f = client.Get<TFactuur>(5);
    ASSERT_TRUE(f);
    f->Opmerking = QStringLiteral("nagekeken");
    client.Put(*f);
    const QJsonObject body = server.Laatste().Json();
    // Neither the list nor its proxy address may be in the body. An empty list here would read as
    // an invoice without lines, whereas leaving the member out tells the server to keep the two it
    // has.
    EXPECT_FALSE(body.contains(u"Regels"));
    EXPECT_FALSE(body.contains(u"Regels@xdata.proxy"));
    const QJsonObject opgeslagen = server.Entiteit(QStringLiteral("Factuur"), 5);
    EXPECT_EQ(opgeslagen.value(u"Opmerking").toString(), QStringLiteral("nagekeken"));
    EXPECT_EQ(opgeslagen.value(u"Regels").toArray().size(), 2);

    // Loaded and changed, the lines go along, each pointing to its invoice.
    f->Regels()[0].Omschrijving = QStringLiteral("anders");
    // Drops the second line, so the changed first line is the one that remains. Once loaded, the
    // list is sent as a whole: a line that is no longer in it is simply absent from the body.
    f->Regels().pop_back();
    client.Put(*f);
    const QJsonArray verstuurd = server.Laatste().Json().value(u"Regels").toArray();
    ASSERT_EQ(verstuurd.size(), 1);
    EXPECT_EQ(verstuurd.at(0).toObject().value(u"Factuur@xdata.ref").toString(), QStringLiteral("Factuur(5)"));
    EXPECT_EQ(server.Entiteit(QStringLiteral("Factuur"), 5).value(u"Regels").toArray().at(0).toObject().value(u"Omschrijving"),
              QStringLiteral("anders"));
}

TEST_F(EntiteitServerTest, RegelsMetExpandMeteenGeladen)
{
    server.ZetEntiteiten(QStringLiteral("Factuur"), {FactuurMetRegels()});
    server.ZetUitgesteld(QStringLiteral("Factuur"), {QStringLiteral("Regels")});
    // $expand goes before the deferral set on the server: the lines come along in the answer and
    // no second request is made.
    const auto lijst = client.List<TFactuur>(QStringLiteral("$expand=Regels"));
    ASSERT_EQ(lijst.size(), 1u);
    EXPECT_TRUE(lijst[0].Regels.IsGeladen());
    EXPECT_EQ(lijst[0].Regels().size(), 2u);
    EXPECT_EQ(AantalGets(QStringLiteral("Factuur(5)/Regels")), 0u);
}

TEST_F(EntiteitServerTest, JournaalpostLaadtRegels)
{
    server.ZetEntiteiten(
        QStringLiteral("Journaalpost"),
        {QJsonObject{{QStringLiteral("Id"), 8},
                     {QStringLiteral("Bron"), QStringLiteral("jbBankmutatie")},
                     {QStringLiteral("Regels"),
                      QJsonArray{QJsonObject{{QStringLiteral("Id"), 81},
                                             {QStringLiteral("Journaalpost@xdata.ref"), QStringLiteral("Journaalpost(8)")},
                                             {QStringLiteral("Rekening@xdata.ref"), QStringLiteral("Grootboekrekening(3)")},
                                             {QStringLiteral("Debet"), 12.5},
                                             {QStringLiteral("Toewijzing"), QStringLiteral("btGeen")}}}}}});
    server.ZetUitgesteld(QStringLiteral("Journaalpost"), {QStringLiteral("Regels")});
    const auto j = client.Get<TJournaalpost>(8);
    ASSERT_TRUE(j);
    EXPECT_EQ(j->Bron, TJournaalBron::jbBankmutatie);
    ASSERT_EQ(j->Regels().size(), 1u);
    // Currency counts in units of one ten-thousandth, so 12.5 is 125000 units.
    EXPECT_EQ(j->Regels()[0].Debet, Currency::VanEenheden(125000));
    EXPECT_EQ(j->Regels()[0].Rekening.Id(), 3);
    EXPECT_EQ(j->Regels()[0].Toewijzing, TBtwToewijzing::btGeen);
}

TEST_F(EntiteitServerTest, NieuweFactuurMetRegelPosten)
{
    server.ZetEntiteiten(QStringLiteral("Factuur"), {});
    TFactuur f;
    // The customer is given by Id alone, and the invoice keeps its starting Id, which makes it new
    // to the server.
    f.Klant.ZetId(7);
    TFactuurRegel r;
    r.Omschrijving = QStringLiteral("consult");
    r.Aantal = 1;
    f.Regels().push_back(r);
    client.Post(f);
    EXPECT_GT(f.Id, 1000);
    // This is the body as it was sent, from before the server assigned an Id. At that moment there
    // was no address of the invoice for the line to point to.
    const QJsonObject regel = server.Laatste().Json().value(u"Regels").toArray().at(0).toObject();
    EXPECT_FALSE(regel.contains(u"Factuur")) << "the owner is new: no back reference";
    EXPECT_FALSE(regel.contains(u"Factuur@xdata.ref"));
}

// ---- blobs ----

TEST_F(EntiteitServerTest, BlobBijEersteLezingGeladenEnNietGeladenNietVerstuurd)
{
    // The length is given because the bytes include a zero. Without it QByteArray would stop at
    // that zero and lose the last two bytes.
    const QByteArray logo("\x89PNG\r\n\x1a\n\x00\x01", 10);
    server.ZetEntiteiten(QStringLiteral("MailFooter"),
                         {QJsonObject{{QStringLiteral("Id"), 3},
                                      {QStringLiteral("Naam"), QStringLiteral("standaard")},
                                      {QStringLiteral("Logo"), QString::fromLatin1(logo.toBase64())},
                                      {QStringLiteral("Html"), QJsonValue::Null}}});
    // Both blobs are deferred, one with content and one that is null on the server, so that
    // loading each kind can be told apart below.
    server.ZetUitgesteld(QStringLiteral("MailFooter"), {QStringLiteral("Logo"), QStringLiteral("Html")});
    auto m = client.Get<TMailFooter>(3);
    ASSERT_TRUE(m);
    EXPECT_FALSE(m->Logo.IsGeladen());
    EXPECT_FALSE(m->Html.IsGeladen());

    // Put of a signature whose logo was not read leaves the logo alone.
    m->Naam = QStringLiteral("nieuw");
    client.Put(*m);
    EXPECT_FALSE(server.Laatste().Json().contains(u"Logo"));
    EXPECT_EQ(server.Entiteit(QStringLiteral("MailFooter"), 3).value(u"Logo").toString(),
              QString::fromLatin1(logo.toBase64()));

    // Read, the raw bytes come from the proxy address.
    EXPECT_EQ(m->Logo(), logo);
    EXPECT_EQ(AantalGets(QStringLiteral("MailFooter(3)/Logo")), 1u);
    EXPECT_TRUE(m->Logo.IsGeladen());
    // A blob that is null on the server reads as empty bytes and does not fail.
    EXPECT_TRUE(m->Html().isEmpty());
    m->Logo();
    EXPECT_EQ(AantalGets(QStringLiteral("MailFooter(3)/Logo")), 1u);

    // A loaded blob goes along as Base64.
    m->Logo.Zet("ander");
    client.Put(*m);
    EXPECT_EQ(server.Laatste().Json().value(u"Logo").toString(), QString::fromLatin1(QByteArray("ander").toBase64()));
}

// ---- entities in contract answers, and failures of loading ----

namespace {

// A small contract with one GET. The contract name and the method name together form the path,
// "proeffactuur/Openstaand", for which the test below scripts an answer.
class IProefFactuurService : public TServiceProxy {
public:
    KVL_CONTRACT(IProefFactuurService, "proeffactuur")
    KVL_GET(Openstaand, std::vector<TFactuur>)
};

} // namespace

TEST_F(EntiteitServerTest, ContractAntwoordLaadtRegelsDoorDeClient)
{
    server.ZetEntiteiten(QStringLiteral("Factuur"), {FactuurMetRegels()});
    // The answer mixes three forms. The first invoice carries its customer in full as $id 2 and
    // has an address for its lines. The second refers to that same customer with $ref 2 and has
    // its lines inline, as an empty list.
    server.Antwoord(QStringLiteral("GET"), QStringLiteral("proeffactuur/Openstaand"),
                    TNepAntwoord::Waarde(R"j([{"$id":1,"Id":5,"Klant":{"$id":2,"Id":7,"Achternaam":"Berg"},)j"
                                         R"j("Regels@xdata.proxy":"Factuur(5)/Regels"},)j"
                                         R"j({"$id":3,"Id":6,"Klant":{"$ref":2},"Regels":[]}])j"));
    const std::vector<TFactuur> lijst = client.Service<IProefFactuurService>().Openstaand();
    ASSERT_EQ(lijst.size(), 2u);
    EXPECT_EQ(lijst[1].Klant().Achternaam, QStringLiteral("Berg")) << "$ref resolved in a contract answer";
    EXPECT_FALSE(lijst[0].Regels.IsGeladen());
    // The entities came from a service call, not from Get, and must still know the client through
    // which to load. The invoice stored above supplies the two lines.
    EXPECT_EQ(lijst[0].Regels().size(), 2u);
    EXPECT_EQ(AantalGets(QStringLiteral("Factuur(5)/Regels")), 1u);
    // An inline list counts as loaded even when it is empty, so reading it needs no request.
    EXPECT_TRUE(lijst[1].Regels.IsGeladen());
}

TEST_F(EntiteitServerTest, MislukkenVanLadenBereiktDeLezer)
{
    // The customer set is emptied below, so "Klant(99)" leads to nothing. Reading the Anamnese
    // itself must still succeed: the failure belongs to the moment the customer is read.
    server.ZetEntiteiten(QStringLiteral("Anamnese"), {QJsonObject{{QStringLiteral("Id"), 1},
                                                                   {QStringLiteral("Klant@xdata.ref"), QStringLiteral("Klant(99)")}}});
    server.ZetEntiteiten(QStringLiteral("Klant"), {});
    server.ZetEntiteiten(QStringLiteral("Factuur"), {QJsonObject{{QStringLiteral("Id"), 5},
                                                                  {QStringLiteral("Regels@xdata.proxy"), QStringLiteral("Factuur(5)/Regels")}}});
    // A scripted 500 for the address of the lines. The invoice itself is still answered from the
    // stored set.
    server.Antwoord(QStringLiteral("GET"), QStringLiteral("Factuur(5)/Regels"),
                    TNepAntwoord::Fout(500, QStringLiteral("Boom"), QStringLiteral("kapot")));
    const auto a = client.Get<TAnamnese>(1);
    ASSERT_TRUE(a);
    // A missing customer is an error here, unlike a Get of a missing key, which gives an empty
    // optional. A reference has no way to return nothing, so the reader gets an exception.
    EXPECT_THROW(a->Klant.Waarde(), EXDataClientFout);
    EXPECT_FALSE(a->Klant.IsGeladen());
    const auto f = client.Get<TFactuur>(5);
    ASSERT_TRUE(f);
    try {
        f->Regels();
        ADD_FAILURE() << "no failure";
    } catch (const EXDataClientFout& e) {
        // The status and the server's own message must both reach the reader, so that the cause
        // can be shown.
        EXPECT_EQ(e.Status(), 500);
        EXPECT_THAT(e.Bericht().toStdString(), HasSubstr("kapot"));
    }
    EXPECT_FALSE(f->Regels.IsGeladen()) << "a failed load may be tried again";
}

// ---- deferred members only from the session's own server ----

namespace {

// An address the server gave that points at another origin, and what it is.
struct TVreemdAdres {
    const char* Soort;
    QString Adres;
};

} // namespace

// A reference, owned list or blob whose address points at another scheme,
// host or port is not followed: the request would carry the token and the
// device id there. The reader gets a failure to show; nothing is sent.
TEST_F(EntiteitServerTest, UitgesteldLidVanEenAndereHerkomstWordtNietGeladen)
{
    // A second server that really listens. Its request count shows whether a foreign address was
    // followed, which a refused connection could not.
    TNepServer ander;
    const QString eigen = QStringLiteral("127.0.0.1:%1").arg(server.Poort());
    const TVreemdAdres adressen[] = {
        {"anderePoort", ander.BasisUrl()},
        {"andere naam voor deze server", QStringLiteral("http://localhost:%1/tolmaren").arg(server.Poort())},
        {"ander schema", QStringLiteral("https://") + eigen + TNepServer::Prefix()},
        {"gebruiker in het adres", QStringLiteral("http://ans@") + eigen + TNepServer::Prefix()},
    };
    // Adds a token to the client's requests, as a logged-in session would. It is what would travel
    // along if a foreign address were followed.
    client.ZetVerzoekHaak([](THttpVerzoek& v) {
        v.ZetKop(QStringLiteral("Authorization"), QStringLiteral("Bearer geheim-token"));
    });
    for (const TVreemdAdres& a : adressen) {
        SCOPED_TRACE(a.Soort);
        server.ZetEntiteiten(QStringLiteral("Anamnese"),
                             {QJsonObject{{QStringLiteral("Id"), 1},
                                          {QStringLiteral("Klant@xdata.ref"), a.Adres + QStringLiteral("/Klant(5)")}}});
        server.ZetEntiteiten(QStringLiteral("Factuur"),
                             {QJsonObject{{QStringLiteral("Id"), 5},
                                          {QStringLiteral("Regels@xdata.proxy"), a.Adres + QStringLiteral("/Factuur(5)/Regels")}}});
        server.ZetEntiteiten(QStringLiteral("MailFooter"),
                             {QJsonObject{{QStringLiteral("Id"), 3},
                                          {QStringLiteral("Logo@xdata.proxy"), a.Adres + QStringLiteral("/MailFooter(3)/Logo")}}});
        server.WisVerzoeken();
        const auto an = client.Get<TAnamnese>(1);
        const auto f = client.Get<TFactuur>(5);
        const auto m = client.Get<TMailFooter>(3);
        ASSERT_TRUE(an && f && m);
        // Counted after the three Gets, which are meant to reach the server. From here on the
        // number must not grow.
        const size_t voor = server.Aantal();
        // Runs one read and returns the message of its failure. A read that succeeds gives an
        // empty text, which then fails the search for the message below, so an address that was
        // followed after all does not pass unnoticed.
        const auto weigert = [](const std::function<void()>& lees) {
            try {
                lees();
            } catch (const EKvlFout& e) {
                return e.Bericht();
            }
            return QString();
        };
        // The three reads run while this list is being built, before the first message is checked.
        for (const QString& fout : {weigert([&] { an->Klant.Waarde(); }), weigert([&] { f->Regels(); }),
                                    weigert([&] { m->Logo(); })}) {
            EXPECT_THAT(fout.toStdString(), HasSubstr("De server verwijst voor dit gegeven naar een ander adres"));
            // The message may say that the address differs, but must not repeat the user name from
            // it.
            EXPECT_THAT(fout.toStdString(), ::testing::Not(HasSubstr("ans@")));
        }
        EXPECT_FALSE(an->Klant.IsGeladen());
        EXPECT_FALSE(f->Regels.IsGeladen());
        EXPECT_FALSE(m->Logo.IsGeladen());
        EXPECT_EQ(ander.Aantal(), 0u) << "nothing reached the other server";
        EXPECT_EQ(server.Aantal(), voor) << "nor this one under another name";
    }
}

// A full address on the session's own scheme, host and port loads as a
// relative one does.
TEST_F(EntiteitServerTest, UitgesteldLidMetVolledigEigenAdresWordtGeladen)
{
    server.ZetEntiteiten(QStringLiteral("Klant"),
                         {QJsonObject{{QStringLiteral("Id"), 5}, {QStringLiteral("Achternaam"), QStringLiteral("Berg")}}});
    // The scheme is in capitals on purpose: it is compared without regard to case, so this is
    // still the session's own origin.
    server.ZetEntiteiten(QStringLiteral("Anamnese"),
                         {QJsonObject{{QStringLiteral("Id"), 1},
                                      {QStringLiteral("Klant@xdata.ref"),
                                       QStringLiteral("HTTP://127.0.0.1:%1/tolmaren/Klant(5)").arg(server.Poort())}}});
    const auto a = client.Get<TAnamnese>(1);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->Klant().Achternaam, QStringLiteral("Berg"));
    EXPECT_EQ(AantalGets(QStringLiteral("Klant(5)")), 1u);
}

TEST(Herkomst, ZelfdeSchemaHostEnPoort)
{
    struct Geval {
        const char* Adres;
        const char* Basis;
        bool Zelfde;
    };
    // Only scheme, host and port count, not the path. A port left out stands for the default of
    // the scheme, so :443 on https and :80 on http are the same origin, and :8443 is not.
    // "server.test.kwaad.test" begins with the right name but is another host, so comparing the
    // start of the text would not do. An address with a user name or without a host is refused
    // outright.
    const Geval gevallen[] = {
        {"https://server.test/tolmaren/Klant(5)", "https://server.test/tolmaren", true},
        {"https://SERVER.test:443/x", "https://server.test/tolmaren", true},  // default port, case of host
        {"http://server.test:80/x", "http://server.test/tolmaren", true},
        {"https://server.test:8443/x", "https://server.test/tolmaren", false},
        {"http://server.test/x", "https://server.test/tolmaren", false},
        {"https://server.test.kwaad.test/x", "https://server.test/tolmaren", false},
        {"https://kwaad.test/x", "https://server.test/tolmaren", false},
        {"https://ans:pw@server.test/x", "https://server.test/tolmaren", false},
        {"https:///x", "https://server.test/tolmaren", false},
    };
    for (const Geval& g : gevallen)
        EXPECT_EQ(TXDataClient::ZelfdeHerkomst(QString::fromUtf8(g.Adres), QString::fromUtf8(g.Basis)), g.Zelfde)
            << g.Adres;
}

// ---- the session's entity operations ----

namespace {

class SessieEntiteitTest : public ::testing::Test {
protected:
    // Makes a session that talks to the fake server. The address goes into a settings file in the
    // temporary directory, and the session uses it in place of the standard server given below. A
    // test calls this after it has filled the server.
    std::unique_ptr<TClientSession> Maak()
    {
        const QString ini = map.path() + QStringLiteral("/tolmaren-client.ini");
        QFile f(ini);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Server]\r\nOntwikkelUrl=" + server.BasisUrl().toUtf8() + "\r\nAdministratie=praktijk9\r\n");
        // Closing writes out what is still buffered. The session reads the file by name, so it
        // must be complete before the session is made.
        f.close();
        TSessieOmgeving o;
        o.InstellingenBestand = ini;
        o.StandaardServer = QStringLiteral("https://server.test/tolmaren");
        return std::make_unique<TClientSession>(o);
    }

    // Removed with its contents when the fixture ends. The sessions are local to the tests, so
    // they are gone by then.
    QTemporaryDir map;
    TNepServer server;
};

} // namespace

TEST_F(SessieEntiteitTest, ZoekKlantenMetLeegTerm)
{
    server.ZetEntiteiten(QStringLiteral("Klant"), {QJsonObject{{QStringLiteral("Id"), 1},
                                                               {QStringLiteral("Achternaam"), QStringLiteral("Berg")},
                                                               {QStringLiteral("Actief"), true}}});
    const auto s = Maak();
    const std::vector<TKlant> klanten = s->ZoekKlanten(QString());
    ASSERT_EQ(klanten.size(), 1u);
    EXPECT_EQ(klanten[0].Achternaam, QStringLiteral("Berg"));
    // A copy, so it keeps describing the first search after the second one has been made.
    const TOpgenomenVerzoek v = server.Laatste();
    EXPECT_EQ(v.Pad, TNepServer::Prefix() + QStringLiteral("/Klant"));
    ASSERT_EQ(v.Query.size(), 3u);
    // An empty term adds no search condition: what remains is the filter on active customers, and
    // the order and limit stay as they are.
    EXPECT_EQ(v.QueryWaarde(QStringLiteral("$filter")), QStringLiteral("Actief eq true"));
    EXPECT_EQ(v.QueryWaarde(QStringLiteral("$orderby")), QStringLiteral("Achternaam,Voornaam"));
    EXPECT_EQ(v.QueryWaarde(QStringLiteral("$top")), QStringLiteral("200"));

    // A blank is a term: the session does not trim.
    s->ZoekKlanten(QStringLiteral(" "));
    EXPECT_THAT(server.Laatste().QueryWaarde(QStringLiteral("$filter")).toStdString(), HasSubstr("contains(Achternaam,' ')"));
}

TEST_F(SessieEntiteitTest, ZoekKlantenMetQuoteEnTekens)
{
    server.ZetEntiteiten(QStringLiteral("Klant"), {});
    const auto s = Maak();
    // The term holds a quote, which would end the literal, and &, + and #, which have their own
    // meaning in a query.
    s->ZoekKlanten(QStringLiteral("O'Br&e+n#1"));
    const TOpgenomenVerzoek v = server.Laatste();
    // Still three options. An unencoded & would have split the filter and added a fourth, and an
    // unencoded # would have cut off the rest.
    ASSERT_EQ(v.Query.size(), 3u) << v.RuweQuery.toStdString();
    const QString lit = QStringLiteral("'O''Br&e+n#1'");
    // arg replaces every %1 at once, so the same literal, with its quote doubled, is expected for
    // all six members.
    EXPECT_EQ(v.QueryWaarde(QStringLiteral("$filter")),
              QStringLiteral("Actief eq true and (contains(Achternaam,%1) or contains(Voornaam,%1) or "
                             "contains(Plaats,%1) or contains(Telefoon,%1) or contains(Mobiel,%1) or "
                             "contains(Email,%1))")
                  .arg(lit));
    EXPECT_EQ(v.QueryWaarde(QStringLiteral("$orderby")), QStringLiteral("Achternaam,Voornaam"));
    EXPECT_EQ(v.QueryWaarde(QStringLiteral("$top")), QStringLiteral("200"));
    // Inside the literal the special characters travel percent-encoded.
    EXPECT_THAT(v.RuweQuery.toStdString(), HasSubstr("%27O%27%27Br%26e%2Bn%231%27"));
}

TEST_F(SessieEntiteitTest, ActueleBtwTarieven)
{
    // The dates are set relative to today, so the test does not depend on the day it runs.
    const QDate vandaag = QDate::currentDate();
    struct TT {
        int Id;
        const char* Code;
        QDate Vanaf;
    };
    // Three codes in mixed case. For each, the newest tariff that has started must win: 2 for
    // hoog, since 3 starts tomorrow, 5 for laag, and 6 for nul, which starts today and so already
    // counts.
    const std::vector<TT> tarieven = {{1, "hoog", vandaag.addYears(-1)}, {2, "HOOG", vandaag.addMonths(-1)},
                                      {3, "hoog", vandaag.addDays(1)},   {4, "laag", vandaag.addYears(-2)},
                                      {5, "Laag", vandaag.addDays(-7)},  {6, "nul", vandaag}};
    // The server's side of the query: started tariffs, newest first.
    server.Route(QStringLiteral("GET"), QStringLiteral("BtwTarief"), [&](const TOpgenomenVerzoek& v) {
        const QString filter = v.QueryWaarde(QStringLiteral("$filter"));
        // The filter reads "GeldigVanaf le" followed by the date, so the third part between spaces
        // is the date asked for.
        const QDate tot = QDate::fromString(filter.section(u' ', 2, 2), Qt::ISODate);
        std::vector<TT> lijst;
        for (const TT& t : tarieven)
            if (t.Vanaf <= tot)
                lijst.push_back(t);
        // Leaves 6, 5, 2, 1, 4 in that order. The session keeps the first of each code without
        // regard to case, so 1 and 4 drop out as older repeats and 6, 5, 2 remain, in the order
        // the checks below expect.
        std::sort(lijst.begin(), lijst.end(), [](const TT& a, const TT& b) { return a.Vanaf > b.Vanaf; });
        QJsonArray a;
        for (const TT& t : lijst)
            a.append(QJsonObject{{QStringLiteral("Id"), t.Id},
                                 {QStringLiteral("Code"), QString::fromLatin1(t.Code)},
                                 {QStringLiteral("Percentage"), 21},
                                 {QStringLiteral("GeldigVanaf"), t.Vanaf.toString(Qt::ISODate)}});
        return TNepAntwoord::Json(200, QJsonDocument(QJsonObject{{QStringLiteral("value"), a}}).toJson());
    });
    const auto s = Maak();
    const std::vector<TBtwTarief> actueel = s->ActueleBtwTarieven();
    const TOpgenomenVerzoek v = server.Laatste();
    EXPECT_EQ(v.QueryWaarde(QStringLiteral("$filter")),
              QStringLiteral("GeldigVanaf le ") + vandaag.toString(QStringLiteral("yyyy-MM-dd")));
    EXPECT_EQ(v.QueryWaarde(QStringLiteral("$orderby")), QStringLiteral("GeldigVanaf desc"));
    ASSERT_EQ(actueel.size(), 3u);
    EXPECT_EQ(actueel[0].Id, 6);
    EXPECT_EQ(actueel[1].Id, 5) << "Laag of last week, not laag of two years ago";
    EXPECT_EQ(actueel[2].Id, 2) << "HOOG of last month, not hoog of last year or tomorrow";
    EXPECT_EQ(actueel[2].GeldigVanaf, vandaag.addMonths(-1));
}

// ---- values the client does not know, and odd forms of known kinds ----

namespace {

// A product as the server stores it, with one member as the case sends it.
QJsonObject ProductMet(const QString& lid, const QJsonValue& waarde)
{
    // Builds a valid product first and then overwrites the one member. A failure to read can then
    // be due to that member alone.
    TProduct p;
    p.Id = 7;
    p.Naam = QStringLiteral("Voetcrème");
    p.Inkoopprijs = Currency::VanEenheden(41500);
    p.AftrekType = TAftrekType::atGemengd;
    p.Actief = true;
    QJsonObject o = QJsonDocument::fromJson(kvl::NaarJson(p)).object();
    o.insert(lid, waarde);
    return o;
}

struct TLeesGeval {
    const char* wat;
    const char16_t* lid;
    QJsonValue gestuurd;
    QJsonValue terug;   // what a Put of the product sends for the member
    QString getoond;    // the shown word of AftrekType, when the case is about it
};

} // namespace

// Read what is unambiguous, keep what is unknown, and send both back as read.
TEST_F(EntiteitServerTest, OnbekendeEnAfwijkendeWaardenGelezenEnTerugGestuurd)
{
    // Known values go back in their own form: ordinal 1 as its name, a name in capitals in its
    // proper spelling. Unknown ones go back exactly as received, name or number. Money is kept to
    // four decimals: 12.34565 lies midway and goes to the even 12.3456, 12.34575 to 12.3458, and
    // 12.345650001 is past the middle and goes up to 12.3457. These amounts are sent as text so
    // that their digits arrive exactly; as a double, a tie might no longer be one.
    const TLeesGeval gevallen[] = {
        {"name of a newer server", u"AftrekType", QStringLiteral("atNieuw"), QStringLiteral("atNieuw"), QStringLiteral("atNieuw")},
        {"ordinal past the list", u"AftrekType", 7, 7, QStringLiteral("onbekend")},
        {"negative ordinal", u"AftrekType", -1, -1, QStringLiteral("onbekend")},
        {"known ordinal", u"AftrekType", 1, QStringLiteral("atVrijgesteld100"), QStringLiteral("Vrijgesteld100")},
        {"known name in other case", u"AftrekType", QStringLiteral("ATBELAST100"), QStringLiteral("atBelast100"), QStringLiteral("Belast100")},
        {"money with five decimals", u"Inkoopprijs", QStringLiteral("12.34567"), 12.3457, {}},
        {"money at a tie rounds to even (down)", u"Inkoopprijs", QStringLiteral("12.34565"), 12.3456, {}},
        {"money at a tie rounds to even (up)", u"Inkoopprijs", QStringLiteral("12.34575"), 12.3458, {}},
        {"money just over a tie", u"Inkoopprijs", QStringLiteral("12.345650001"), 12.3457, {}},
        {"money with an exponent", u"Inkoopprijs", QStringLiteral("1.5E3"), 1500, {}},
        {"money with a negative exponent", u"Inkoopprijs", QStringLiteral("-25e-2"), -0.25, {}},
        {"Boolean as 1", u"Actief", 1, true, {}},
        {"Boolean as 0", u"Actief", 0, false, {}},
        {"number for a text", u"Naam", 42, QStringLiteral("42"), {}},
        {"fraction for a text", u"Naam", 2.5, QStringLiteral("2.5"), {}},
    };
    for (const TLeesGeval& g : gevallen) {
        SCOPED_TRACE(g.wat);
        const QString lid = QString::fromUtf16(g.lid);
        server.ZetEntiteiten(QStringLiteral("Product"), {ProductMet(lid, g.gestuurd)});
        std::optional<TProduct> p = client.Get<TProduct>(7);
        ASSERT_TRUE(p);
        // Filled for the AftrekType cases alone; the other members have no shown word to compare.
        if (!g.getoond.isEmpty()) {
            EXPECT_EQ(kvl::EnumTekst(p->AftrekType), g.getoond);
            // Unknown: equal to no value of the list.
            const bool bekend = g.terug.isString() && g.terug != g.gestuurd;
            EXPECT_EQ(p->AftrekType == TAftrekType::atBelast100 || p->AftrekType == TAftrekType::atVrijgesteld100
                          || p->AftrekType == TAftrekType::atGemengd,
                      bekend);
        }
        // Changes another member, so that the Put is a real edit, and the last check shows that
        // the edit itself arrives.
        p->MinimumVoorraad = 3; // an edit elsewhere leaves the member as read
        client.Put(*p);
        const QJsonObject body = server.Laatste().Json();
        EXPECT_EQ(server.Laatste().Methode, QStringLiteral("PUT"));
        EXPECT_EQ(body.value(lid), g.terug) << server.Laatste().Inhoud.toStdString();
        EXPECT_EQ(body.value(u"MinimumVoorraad"), QJsonValue(3));
    }
}

// What reads as nothing plausible fails the read, naming the member, rather
// than becoming a zero, false or an empty text.
TEST_F(EntiteitServerTest, OnleesbareWaardeLaatHetLezenMislukken)
{
    // Near misses per kind: a decimal comma, a word, an amount too large to hold and a Boolean for
    // money; a number other than 0 or 1 for a Boolean; a Boolean or an object for a text; a
    // fraction or trailing letters for a whole number.
    const struct {
        const char16_t* lid;
        QJsonValue gestuurd;
    } gevallen[] = {
        {u"Inkoopprijs", QStringLiteral("12,50")}, {u"Inkoopprijs", QStringLiteral("twaalf")},
        {u"Inkoopprijs", QStringLiteral("1e400")}, {u"Inkoopprijs", true},
        {u"Actief", 2},                            {u"Actief", QStringLiteral("ja")},
        {u"Naam", true},                           {u"Naam", QJsonObject{{QStringLiteral("a"), 1}}},
        {u"Voorraad", 2.5},                        {u"Voorraad", QStringLiteral("12x")},
        {u"BtwPercentage", QStringLiteral("21%")},
    };
    for (const auto& g : gevallen) {
        const QString lid = QString::fromUtf16(g.lid);
        // The value is wrapped in an array because a JSON document holds an array or an object at
        // its top, not a bare value.
        SCOPED_TRACE(lid.toStdString() + " " + QJsonDocument(QJsonArray{g.gestuurd}).toJson().toStdString());
        server.ZetEntiteiten(QStringLiteral("Product"), {ProductMet(lid, g.gestuurd)});
        try {
            client.Get<TProduct>(7);
            ADD_FAILURE() << "read without a word";
        } catch (const kvl::EOnleesbaar& e) {
            // The space after the member name makes the whole name match, not just its beginning.
            EXPECT_THAT(e.Bericht().toStdString(), HasSubstr("Onleesbaar antwoord van de server: " + lid.toStdString() + " "));
        }
    }
}

// A date that reads as no date would go back as null and wipe the server's
// date: it fails the read. Null, an empty text and the zero date stay no
// date and go back as they came.
TEST_F(EntiteitServerTest, OnleesbareDatumLaatHetLezenMislukken)
{
    // Factuur has a date and Betaling a date with time, and the message says which was expected.
    // 2026-02-30 has the right form but is no day of the calendar, so it fails too. In the rows
    // that do read, an empty text goes back as null, the zero date goes back as itself, and a time
    // gains its milliseconds: 03:30:00 becomes 03:30:00.000.
    const struct {
        const char16_t* set;
        QJsonValue gestuurd;
        const char* bericht; // nullptr: read, and sent back as `terug`
        QJsonValue terug;
    } gevallen[] = {
        {u"Factuur", 46000, "Onleesbaar antwoord van de server: Datum 46000 is geen datum.", {}},
        {u"Factuur", true, "Onleesbaar antwoord van de server: Datum true is geen datum.", {}},
        {u"Factuur", QStringLiteral("morgen"), "Onleesbaar antwoord van de server: Datum \"morgen\" is geen datum.", {}},
        {u"Factuur", QStringLiteral("2026-02-30"),
         "Onleesbaar antwoord van de server: Datum \"2026-02-30\" is geen datum.", {}},
        {u"Betaling", QStringLiteral("gisteren"),
         "Onleesbaar antwoord van de server: Datum \"gisteren\" is geen datum en tijd.", {}},
        {u"Betaling", 46000.5, "Onleesbaar antwoord van de server: Datum 46000.5 is geen datum en tijd.", {}},
        {u"Betaling", QStringLiteral("2026-02-30T10:00:00"),
         "Onleesbaar antwoord van de server: Datum \"2026-02-30T10:00:00\" is geen datum en tijd.", {}},
        {u"Factuur", QJsonValue(), nullptr, QJsonValue()},
        {u"Factuur", QStringLiteral(""), nullptr, QJsonValue()},
        {u"Factuur", QStringLiteral("1899-12-30"), nullptr, QStringLiteral("1899-12-30")},
        {u"Factuur", QStringLiteral("2026-03-29"), nullptr, QStringLiteral("2026-03-29")},
        {u"Betaling", QJsonValue(), nullptr, QJsonValue()},
        {u"Betaling", QStringLiteral("2026-03-29T03:30:00"), nullptr, QStringLiteral("2026-03-29T03:30:00.000")},
    };
    for (const auto& g : gevallen) {
        const QString set = QString::fromUtf16(g.set);
        SCOPED_TRACE(set.toStdString() + " " + QJsonDocument(QJsonArray{g.gestuurd}).toJson().toStdString());
        server.ZetEntiteiten(set, {QJsonObject{{QStringLiteral("Id"), 5}, {QStringLiteral("Datum"), g.gestuurd}}});
        // Get and Put share one block because both outcomes are tested in it: a row with a message
        // must leave through the catch, and a row without one must reach the checks after the Put.
        try {
            if (set == u"Factuur") {
                std::optional<TFactuur> f = client.Get<TFactuur>(5);
                ASSERT_TRUE(f);
                client.Put(*f);
            } else {
                std::optional<TBetaling> b = client.Get<TBetaling>(5);
                ASSERT_TRUE(b);
                client.Put(*b);
            }
            EXPECT_EQ(g.bericht, nullptr) << "read without a word";
            EXPECT_EQ(server.Laatste().Methode, QStringLiteral("PUT"));
            EXPECT_EQ(server.Laatste().Json().value(u"Datum"), g.terug) << server.Laatste().Inhoud.toStdString();
        } catch (const kvl::EOnleesbaar& e) {
            // An ASSERT, since the next line compares a text with this pointer and that is not
            // allowed when it is null. It ends the test there.
            ASSERT_NE(g.bericht, nullptr) << e.Bericht().toStdString();
            EXPECT_EQ(e.Bericht().toStdString(), g.bericht);
        }
    }
}

// A member the answer leaves out is not known: it equals no value, shows as
// "onbekend" and is left out of the Put, so the server keeps what it has. A
// value set by the program is sent; a new record sends its first value.
TEST_F(EntiteitServerTest, OntbrekendeKeuzeIsOnbekendEnGaatNietTerug)
{
    server.ZetEntiteiten(QStringLiteral("Factuur"),
                         {QJsonObject{{QStringLiteral("Id"), 5}, {QStringLiteral("Nummer"), QStringLiteral("F1")}}});
    std::optional<TFactuur> f = client.Get<TFactuur>(5);
    ASSERT_TRUE(f);
    // The first value of the list would be the tempting default, but would show an invoice as open
    // without the server having said so.
    EXPECT_NE(f->Status, TFactuurStatus::fsOpen);
    EXPECT_FALSE(f->Status.IsBekend());
    EXPECT_EQ(kvl::EnumTekst(f->Status), QStringLiteral("onbekend"));
    client.Put(*f);
    QJsonObject body = server.Laatste().Json();
    // Sending any value here would overwrite a status the client has not seen. The number, which
    // was in the answer, does go along.
    EXPECT_FALSE(body.contains(u"Status")) << server.Laatste().Inhoud.toStdString();
    EXPECT_EQ(body.value(u"Nummer"), QJsonValue(QStringLiteral("F1")));

    // An assignment makes the value known, and from then on it is part of the body.
    f->Status = TFactuurStatus::fsBetaald;
    client.Put(*f);
    EXPECT_EQ(server.Laatste().Json().value(u"Status"), QJsonValue(QStringLiteral("fsBetaald")));

    // Made by the program and not read from an answer, so its status starts as a known value,
    // fsOpen, and is sent without being set.
    TFactuur nieuw;
    nieuw.Nummer = QStringLiteral("F2");
    client.Post(nieuw);
    EXPECT_EQ(server.Laatste().Json().value(u"Status"), QJsonValue(QStringLiteral("fsOpen")));
}
