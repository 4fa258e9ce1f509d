// The website actions editor against the fake server: images kept, removed
// and picked, the save checks and the copy.

#include "NepServer.h"
#include "TestOmgeving.h"
#include "uClientSession.h"
#include "uFmxWebsiteActies.h"
#include "uKlok.h"
#include "uKvlBouw.h"
#include "uKvlRapport.h"
#include "uKvlVenster.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

const QByteArray kBeeld = QByteArray("\x89PNG\r\n\x1a\n-proef-", 16);

QJsonObject Actie(int id, const char* titel, const char* van, const char* tot, bool actief, const QJsonValue& type,
                  int versie, const QByteArray& beeld)
{
    return {{u"Id"_qs, id},
            {u"Titel"_qs, QString::fromUtf8(titel)},
            {u"Ondertitel"_qs, QJsonValue::Null},
            {u"Tekst"_qs, QJsonValue::Null},
            {u"Van"_qs, QString::fromUtf8(van)},
            {u"Tot"_qs, QString::fromUtf8(tot)},
            {u"Actief"_qs, actief},
            {u"Weergave"_qs, u"blok"_qs},
            {u"KnopTekst"_qs, u"Boek nu"_qs},
            {u"KnopLink"_qs, u"boeken"_qs},
            {u"Kleur"_qs, QJsonValue::Null},
            {u"Volgorde"_qs, 20},
            {u"AfbeeldingType"_qs, type},
            {u"AfbeeldingVersie"_qs, versie},
            {u"Afbeelding"_qs, QString::fromLatin1(beeld.toBase64())},
            {u"Gewijzigd"_qs, u"2026-11-01T10:00:00"_qs},
            {u"GewijzigdDoor"_qs, QJsonValue::Null}};
}

class WebsiteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        klok = std::make_unique<TVasteKlok>(QDateTime(QDate(2026, 12, 1), QTime(9, 0)));
        MaakSessieOp(server.BasisUrl(), map.path());
        FVorigeHaak = KvlZetDialoogHaak([this](const KvlDialoog& d) {
            meldingen << d.tekst;
            return KvlDialoogAntwoord{true, {}, {}};
        });
        FVorigeBestand = KvlZetBestandHaak([this](const KvlBestandVraag&) { return bestand; });
        server.ZetEntiteiten(u"WebsiteActie"_qs,
                             {Actie(1, "Sinterklaas", "2024-11-10", "2024-12-05", true, u"image/png"_qs, 3, kBeeld),
                              Actie(2, "Winter", "2026-11-20", "2027-01-31", true, QJsonValue::Null, 0, {})});
        server.ZetUitgesteld(u"WebsiteActie"_qs, {u"Afbeelding"_qs});
        vorm.resize(1400, 860);
        TKvlDock::Van(&vorm);
        vlak = new QWidget(&vorm);
        KvlDock(vlak, KvlUitlijn::Vullen);
        vorm.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&vorm));
        scherm = std::make_unique<TFmxWebsiteActies>(nullptr, &vorm, vlak);
        scherm->Laad();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        scherm.reset();
        QApplication::processEvents();
        KvlZetBestandHaak(FVorigeBestand);
        KvlZetDialoogHaak(FVorigeHaak);
        TClientSession::Release();
        TClientSession::ZetOmgeving({});
        klok.reset();
    }
    template <class W>
    W* C(const char* naam) const
    {
        return scherm->Editor()->findChild<W*>(QString::fromUtf8(naam));
    }
    void Tik(const QString& tekst)
    {
        for (auto* b : vlak->findChildren<QPushButton*>())
            if (b->text() == tekst) {
                QTest::mouseClick(b, Qt::LeftButton);
                QApplication::processEvents();
                return;
            }
        FAIL() << "geen knop " << tekst.toStdString();
    }
    void Kies(int rij)
    {
        QTableView* v = scherm->Grid()->Grid();
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(v->model()->index(rij, 0)).center());
        QApplication::processEvents();
    }
    std::vector<QJsonObject> Schrijf(const QString& methode) const
    {
        std::vector<QJsonObject> uit;
        for (const auto& v : server.Verzoeken())
            if (v.Methode == methode && v.Pad.contains(u"WebsiteActie"))
                uit.push_back(QJsonDocument::fromJson(v.Inhoud).object());
        return uit;
    }
    QString Bestand(const char* naam, qsizetype grootte)
    {
        const QString pad = map.filePath(QString::fromUtf8(naam));
        QFile f(pad);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(grootte, 'x'));
        return pad;
    }

    std::unique_ptr<TVasteKlok> klok;
    QTemporaryDir map;
    TNepServer server;
    QWidget vorm;
    QWidget* vlak = nullptr;
    std::unique_ptr<TFmxWebsiteActies> scherm;
    QStringList meldingen;
    QString bestand;

private:
    KvlDialoogHaak FVorigeHaak;
    KvlBestandHaak FVorigeBestand;
};

} // namespace

TEST_F(WebsiteTest, LijstEnStandVanDeActies)
{
    QStringList koppen, totaal;
    std::vector<QStringList> rijen;
    scherm->Grid()->Inhoud(koppen, rijen, totaal);
    EXPECT_EQ(rijen, (std::vector<QStringList>{{u"Winter"_qs, u"20-11-2026"_qs, u"31-01-2027"_qs, u"Zichtbaar"_qs},
                                               {u"Sinterklaas"_qs, u"10-11-2024"_qs, u"05-12-2024"_qs, u"Verlopen"_qs}}));
    EXPECT_EQ(scherm->Grid()->InfoLabel()->text(), u"2 acties, 1 nu op de website.");
    EXPECT_EQ(scherm->Stand()->text(), u"Staat nu op de website");
    EXPECT_EQ(C<QComboBox>("CbKnop")->currentIndex(), 1);
    TKvlCelOpmaak o;
    scherm->Grid()->OnOpmaak(2, 3, o);
    EXPECT_TRUE(o.Vet);
    EXPECT_EQ(o.Tekstkleur, 0xFF1E7B3Au);
}

TEST_F(WebsiteTest, OngemoeideAfbeeldingBlijftEnWeghalenHoudtDeVersie)
{
    Kies(1);
    EXPECT_EQ(scherm->AfbeeldingStatus()->text(), u"Afbeelding aanwezig");
    Tik(u"Opslaan"_qs);
    auto puts = Schrijf(u"PUT"_qs);
    ASSERT_EQ(puts.size(), 1u);
    EXPECT_EQ(QByteArray::fromBase64(puts[0].value(u"Afbeelding").toString().toLatin1()), kBeeld);
    EXPECT_EQ(puts[0].value(u"AfbeeldingVersie").toInt(), 3);
    EXPECT_EQ(puts[0].value(u"AfbeeldingType").toString(), u"image/png");
    EXPECT_EQ(meldingen.last(), u"De actie is opgeslagen.");

    Kies(1);
    Tik(u"Weghalen"_qs);
    EXPECT_EQ(scherm->AfbeeldingStatus()->text(), u"Geen afbeelding (na Opslaan)");
    Tik(u"Opslaan"_qs);
    puts = Schrijf(u"PUT"_qs);
    ASSERT_EQ(puts.size(), 2u);
    EXPECT_TRUE(puts[1].value(u"AfbeeldingType").isNull());
    EXPECT_EQ(puts[1].value(u"AfbeeldingVersie").toInt(), 3);
    EXPECT_TRUE(puts[1].value(u"Afbeelding").toString().isEmpty());
}

TEST_F(WebsiteTest, AfbeeldingKiezenTotTweeMegabyte)
{
    const struct {
        const char* naam;
        qsizetype grootte;
        const char16_t* melding;
    } gevallen[] = {
        {"groot.png", 2097153, u"De afbeelding is groter dan 2 MB. Maak hem kleiner (bv. 1600 pixels breed), dan laadt "
                               u"de website ook sneller."},
        {"foto.heic", 100, u"Kies een JPG-, PNG- of WEBP-afbeelding (HEIC kan een webbrowser niet tonen)."},
        {"precies.jpg", 2097152, nullptr},
    };
    for (const auto& g : gevallen) {
        bestand = Bestand(g.naam, g.grootte);
        meldingen.clear();
        Tik(u"Kiezen..."_qs);
        if (g.melding) {
            EXPECT_EQ(meldingen, QStringList{QString::fromUtf16(g.melding)}) << g.naam;
            EXPECT_EQ(scherm->AfbeeldingStatus()->text(), u"Geen afbeelding") << g.naam;
        } else {
            EXPECT_TRUE(meldingen.isEmpty());
            EXPECT_EQ(scherm->AfbeeldingStatus()->text(), u"precies.jpg (wordt bewaard bij Opslaan)");
        }
    }
    Tik(u"Opslaan"_qs);
    const auto puts = Schrijf(u"PUT"_qs);
    ASSERT_EQ(puts.size(), 1u);
    EXPECT_EQ(puts[0].value(u"AfbeeldingType").toString(), u"image/jpeg");
    EXPECT_EQ(puts[0].value(u"AfbeeldingVersie").toInt(), 1);
    EXPECT_EQ(meldingen.last(), u"De actie is opgeslagen en staat binnen een paar minuten op de website.");
}

TEST_F(WebsiteTest, OpslaanControleertKleurEnLink)
{
    C<QLineEdit>("EdKleur")->setText(u"#b3262"_qs);
    Tik(u"Opslaan"_qs);
    C<QLineEdit>("EdKleur")->setText(u"#B3262D"_qs);
    C<QComboBox>("CbKnop")->setCurrentIndex(2);
    C<QLineEdit>("EdLink")->setText(u"https://voet zorg.nl"_qs);
    Tik(u"Opslaan"_qs);
    EXPECT_EQ(meldingen, (QStringList{u"Vul de kleur in als #rrggbb (bv. #b3262d) of laat het leeg."_qs,
                                      u"Een eigen link moet met https:// beginnen."_qs}));
    EXPECT_TRUE(Schrijf(u"PUT"_qs).empty());
    C<QLineEdit>("EdLink")->setText(u"HTTPS://Voetzorg.nl/Actie"_qs);
    Tik(u"Opslaan"_qs);
    auto puts = Schrijf(u"PUT"_qs);
    ASSERT_EQ(puts.size(), 1u);
    EXPECT_EQ(puts[0].value(u"Kleur").toString(), u"#b3262d");
    EXPECT_EQ(puts[0].value(u"KnopLink").toString(), u"HTTPS://Voetzorg.nl/Actie");
    EXPECT_EQ(puts[0].value(u"KnopTekst").toString(), u"Boek nu");
    // No button: neither link nor caption.
    C<QComboBox>("CbKnop")->setCurrentIndex(0);
    Tik(u"Opslaan"_qs);
    puts = Schrijf(u"PUT"_qs);
    ASSERT_EQ(puts.size(), 2u);
    EXPECT_TRUE(puts[1].value(u"KnopLink").isNull());
    EXPECT_TRUE(puts[1].value(u"KnopTekst").isNull());
}

TEST_F(WebsiteTest, KopieSchuiftDeJarenEnStaatUit)
{
    Kies(1);
    Tik(u"Kopie maken"_qs);
    const auto posts = Schrijf(u"POST"_qs);
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].value(u"Van").toString(), u"2026-11-10");
    EXPECT_EQ(posts[0].value(u"Tot").toString(), u"2026-12-05");
    EXPECT_FALSE(posts[0].value(u"Actief").toBool());
    EXPECT_EQ(posts[0].value(u"AfbeeldingVersie").toInt(), 1);
    EXPECT_EQ(posts[0].value(u"Volgorde").toInt(), 20);
    EXPECT_EQ(meldingen.last(), u"Kopie gemaakt met de datums 2 jaar later. Hij staat nog uit: kijk tekst en datums na, "
                                u"zet Actief aan en sla op.");
}

// Deleting asks first with the action's title; No sends nothing, Yes sends
// the DELETE of the chosen action and the list shows the other one.
TEST_F(WebsiteTest, VerwijderenVraagtEerstEnHaaltDeGekozenActieWeg)
{
    KvlZetDialoogHaak([this](const KvlDialoog& d) {
        meldingen << d.tekst;
        return KvlDialoogAntwoord{false, {}, {}};
    });
    Kies(1);
    server.WisVerzoeken();
    Tik(u"Verwijderen"_qs);
    EXPECT_EQ(meldingen.last(), u"Actie \"Sinterklaas\" verwijderen? Hij verdwijnt ook van de website. (Alleen tijdelijk "
                                u"weg? Zet dan Actief uit.)");
    for (const auto& v : server.Verzoeken())
        EXPECT_NE(v.Methode, u"DELETE"_qs) << "No deletes nothing";

    KvlZetDialoogHaak([this](const KvlDialoog& d) {
        meldingen << d.tekst;
        return KvlDialoogAntwoord{true, {}, {}};
    });
    Kies(1);
    server.WisVerzoeken();
    Tik(u"Verwijderen"_qs);
    int weg = 0;
    for (const auto& v : server.Verzoeken())
        if (v.Methode == u"DELETE"_qs) {
            ++weg;
            EXPECT_TRUE(v.Pad.contains(u"WebsiteActie(1)")) << v.Pad.toStdString();
        }
    EXPECT_EQ(weg, 1);
    QStringList koppen, totaal;
    std::vector<QStringList> rijen;
    scherm->Grid()->Inhoud(koppen, rijen, totaal);
    ASSERT_EQ(rijen.size(), 1u);
    EXPECT_EQ(rijen[0][0], u"Winter"_qs);
}

// A save stamps the moment of the (pinned) clock; without a signed-in user
// there is no name to stamp, and the field goes as null.
TEST_F(WebsiteTest, OpslaanZetHetMomentVanWijzigen)
{
    Kies(1);
    server.WisVerzoeken();
    Tik(u"Opslaan"_qs);
    const auto puts = Schrijf(u"PUT"_qs);
    ASSERT_EQ(puts.size(), 1u);
    EXPECT_TRUE(puts[0].value(u"Gewijzigd").toString().startsWith(u"2026-12-01T09:00:00"))
        << puts[0].value(u"Gewijzigd").toString().toStdString();
    EXPECT_TRUE(puts[0].value(u"GewijzigdDoor").isNull());
}
