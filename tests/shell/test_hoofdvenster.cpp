// The main window: menu per role, the screen registry, keys, log-out and
// the status bar, logged in against the fake server.

#include "ShellOmgeving.h"
#include "uKvlBestandDrop.h"
#include "uFrmMainFmx.h"
#include "../support/Wachten.h"
#include "uKvlGrid.h"
#include "uKvlVenster.h"

#include <QDir>
#include <QFileInfo>

#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <stdexcept>

#include "uFmxVraag.h"
#include "uFmxZijmenu.h"
#include "uHelpModus.h"
#include "uLokaleInstellingen.h"

#include <QAccessible>
#include <QCheckBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QThreadPool>
#include <QTimer>

namespace {

class Hoofdvenster : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        venster = std::make_unique<TFrmMainFmx>();
        geopend = venster->geometry();
        // The designed size, which the test screen (800 x 600) cannot hold.
        venster->resize(1400, 860);
        venster->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(venster.get()));
    }
    void TearDown() override
    {
        venster.reset();
        ShellTest::TearDown();
    }
    void LogIn(const QString& rol)
    {
        LoginAntwoord(rol);
        auto* login = qobject_cast<TFmxInlogEenvoudig*>(venster->Login());
        ASSERT_TRUE(login);
        login->FGebruiker->setText(QStringLiteral("ans"));
        login->FWachtwoord->setText(QStringLiteral("geheim-1"));
        QTest::mouseClick(login->FKnop, Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_TRUE(venster->App()->isVisible()) << login->FStatus->text().toStdString();
    }
    QStringList MenuSleutels() const
    {
        QStringList uit;
        for (auto* g : venster->Menu()->Groepen())
            for (auto* i : g->Items())
                uit << i->Sleutel();
        return uit;
    }
    QStringList MenuGroepen() const
    {
        QStringList uit;
        for (auto* g : venster->Menu()->Groepen())
            uit << g->Titel();
        return uit;
    }
    void Toets(int toets)
    {
        QWidget* doel = QApplication::focusWidget() ? QApplication::focusWidget() : venster.get();
        QTest::keyClick(doel, Qt::Key(toets));
        QApplication::processEvents();
    }

    // A test screen that counts its creation, loads and backs.
    struct Teller {
        int gemaakt = 0, geladen = 0, terug = 0;
    };
    void RegistreerTeller(const QString& sleutel, Teller& t, bool gooi = false)
    {
        venster->Registreer(
            sleutel, sleutel.toUpper(),
            [&t, gooi](QWidget* vlak) -> QObject* {
                ++t.gemaakt;
                if (gooi)
                    throw std::runtime_error("kapot scherm");
                return new QObject(vlak);
            },
            [&t] { ++t.geladen; }, [&t] { ++t.terug; return false; });
    }

    std::unique_ptr<TFrmMainFmx> venster;
    QRect geopend; // where the window opened, before the fixture sized it
};

const QStringList kAlle = {
    QStringLiteral("agenda"), QStringLiteral("wachtlijst"), QStringLiteral("online"), QStringLiteral("rooster"),
    QStringLiteral("blokkades"), QStringLiteral("klanten"), QStringLiteral("kassa"), QStringLiteral("recall"),
    QStringLiteral("legeverslagen"), QStringLiteral("dubbel"), QStringLiteral("klantgroepen"), QStringLiteral("facturen"),
    QStringLiteral("kasboek"), QStringLiteral("geparkeerd"), QStringLiteral("verzamel"), QStringLiteral("zorgmail"),
    QStringLiteral("declaraties"), QStringLiteral("marketing"), QStringLiteral("websiteacties"),
    QStringLiteral("behandelingen"), QStringLiteral("voorraad"), QStringLiteral("pakbonnen"),
    QStringLiteral("artikelgroepen"), QStringLiteral("locaties"), QStringLiteral("cijfers"), QStringLiteral("btwaangifte"),
    QStringLiteral("export"), QStringLiteral("reizen"), QStringLiteral("inkoop"), QStringLiteral("vastelasten"),
    QStringLiteral("kostensoorten"), QStringLiteral("leveranciers"), QStringLiteral("prijsberekening"),
    QStringLiteral("bank"), QStringLiteral("journaal"), QStringLiteral("financieel"), QStringLiteral("rekeningschema"),
    QStringLiteral("instellingen"), QStringLiteral("medewerkers"), QStringLiteral("vestigingen"),
    QStringLiteral("verzekeraars"), QStringLiteral("btwtarieven"), QStringLiteral("categorieen"),
    QStringLiteral("kortingen"), QStringLiteral("factuuropmaak"), QStringLiteral("intake"), QStringLiteral("website"),
    QStringLiteral("wkkgz"), QStringLiteral("gebruikers"), QStringLiteral("toegangslog"), QStringLiteral("kolombreedtes"),
    QStringLiteral("support")};

QStringList Zonder(QStringList lijst, const QStringList& weg)
{
    for (const QString& s : weg)
        lijst.removeAll(s);
    return lijst;
}

struct TRolGeval {
    const char* Rol;
    QStringList Sleutels;
    QStringList Groepen;
};

const QStringList kMedewerker = {
    QStringLiteral("agenda"), QStringLiteral("wachtlijst"), QStringLiteral("online"), QStringLiteral("rooster"),
    QStringLiteral("blokkades"), QStringLiteral("klanten"), QStringLiteral("kassa"), QStringLiteral("recall"),
    QStringLiteral("legeverslagen"), QStringLiteral("dubbel"), QStringLiteral("klantgroepen"), QStringLiteral("facturen"),
    QStringLiteral("kasboek"), QStringLiteral("geparkeerd"), QStringLiteral("verzamel"), QStringLiteral("zorgmail"),
    QStringLiteral("declaraties"), QStringLiteral("marketing"), QStringLiteral("voorraad"), QStringLiteral("pakbonnen"),
    QStringLiteral("artikelgroepen"), QStringLiteral("wkkgz"), QStringLiteral("kolombreedtes"),
    QStringLiteral("support")};

const QStringList kAlleGroepen = {QStringLiteral("Agenda"),        QStringLiteral("Beschikbaarheid"),
                                  QStringLiteral("Klanten"),       QStringLiteral("Facturen"),
                                  QStringLiteral("Zorg"),          QStringLiteral("Marketing"),
                                  QStringLiteral("Behandelingen"), QStringLiteral("Voorraad"),
                                  QStringLiteral("Rapporten"),     QStringLiteral("Inkoop en kosten"),
                                  QStringLiteral("Boekhouding"),   QStringLiteral("Praktijk"),
                                  QStringLiteral("Beheer")};

class MenuPerRol : public Hoofdvenster, public ::testing::WithParamInterface<TRolGeval> {};

} // namespace

TEST_P(MenuPerRol, PreciesDeItemsVanDeRechten)
{
    LogIn(QString::fromUtf8(GetParam().Rol));
    EXPECT_EQ(MenuSleutels(), GetParam().Sleutels);
    EXPECT_EQ(MenuGroepen(), GetParam().Groepen);
    // Every item but the action has its registry entry, and nothing more.
    EXPECT_EQ(venster->SchermAantal(), GetParam().Sleutels.size() - 1);
    EXPECT_EQ(venster->Huidig()->Sleutel, QStringLiteral("agenda"));
    EXPECT_EQ(venster->Menu()->Gebruiker(), QStringLiteral("Ans de Vries"));
}

INSTANTIATE_TEST_SUITE_P(
    Rollen, MenuPerRol,
    ::testing::Values(
        TRolGeval{"admin", kAlle, kAlleGroepen},
        TRolGeval{"beheer", Zonder(kAlle, {QStringLiteral("gebruikers"), QStringLiteral("toegangslog")}), kAlleGroepen},
        TRolGeval{"medewerker", kMedewerker,
                  {QStringLiteral("Agenda"), QStringLiteral("Beschikbaarheid"), QStringLiteral("Klanten"),
                   QStringLiteral("Facturen"), QStringLiteral("Zorg"), QStringLiteral("Marketing"),
                   QStringLiteral("Voorraad"), QStringLiteral("Praktijk"), QStringLiteral("Beheer")}},
        TRolGeval{"balie",
                  Zonder(kMedewerker, {QStringLiteral("legeverslagen"), QStringLiteral("zorgmail"),
                                       QStringLiteral("declaraties"), QStringLiteral("wkkgz")}),
                  {QStringLiteral("Agenda"), QStringLiteral("Beschikbaarheid"), QStringLiteral("Klanten"),
                   QStringLiteral("Facturen"), QStringLiteral("Marketing"), QStringLiteral("Voorraad"),
                   QStringLiteral("Beheer")}},
        TRolGeval{"onbekend",
                  {QStringLiteral("agenda"), QStringLiteral("online"), QStringLiteral("klanten"),
                   QStringLiteral("recall"), QStringLiteral("dubbel"), QStringLiteral("kolombreedtes"),
                   QStringLiteral("support")},
                  {QStringLiteral("Agenda"), QStringLiteral("Klanten"), QStringLiteral("Beheer")}}),
    [](const auto& info) { return std::string(info.param.Rol); });

TEST_F(Hoofdvenster, VoorLoginAlleenHetInlogScherm)
{
    EXPECT_EQ(venster->windowTitle(), QStringLiteral("Kravelin"));
    // Opened within the test screen's free area, which cannot hold the
    // designed 1400 x 860 (the tests of a scaled screen are elsewhere).
    const QRect vrij = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_LT(vrij.width(), 1400);
    EXPECT_TRUE(vrij.contains(geopend)) << geopend.x() << "," << geopend.y() << " " << geopend.width() << "x"
                                        << geopend.height();
    EXPECT_TRUE(venster->OpentMaximaal());
    EXPECT_FALSE(venster->App()->isVisible());
    EXPECT_TRUE(venster->Login()->isVisible());
    Teller t;
    RegistreerTeller(QStringLiteral("a"), t);
    venster->ToonScherm(QStringLiteral("a"));
    t.geladen = 0;
    Toets(Qt::Key_F5);
    Toets(Qt::Key_Escape);
    EXPECT_EQ(t.geladen, 0);
    EXPECT_EQ(t.terug, 0);
}

TEST_F(Hoofdvenster, NaLoginNeemtHetVensterBestandenAan)
{
    EXPECT_FALSE(venster->acceptDrops());
    LogIn(QStringLiteral("admin"));
    EXPECT_TRUE(venster->acceptDrops());
    // A registered target under the point takes a dragged file.
    auto* doel = new QWidget(venster->App());
    doel->setGeometry(10, 10, 100, 100);
    doel->show();
    KvlBestandDropDoel(
        doel, [](const QPoint&) { return QStringLiteral("Sleep hier"); },
        [](const std::vector<TKvlBestand>&, const QPoint&, const QString&) {});
    const QPoint midden = doel->mapTo(venster.get(), QPoint(50, 50));
    EXPECT_TRUE(KvlBestandDropBoven({QStringLiteral("/tmp/x.pdf")}, midden));
    KvlBestandDropVerlaten();
    KvlBestandDropWeg(doel);
}

TEST_F(Hoofdvenster, FouteLoginToontDeMeldingVanDeServer)
{
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("auth/Login"),
                    TNepAntwoord::Fout(401, QStringLiteral("auth"), QStringLiteral("Onjuist wachtwoord")));
    auto* login = qobject_cast<TFmxInlogEenvoudig*>(venster->Login());
    login->FGebruiker->setText(QStringLiteral("ans"));
    login->FWachtwoord->setText(QStringLiteral("fout"));
    QTest::mouseClick(login->FKnop, Qt::LeftButton);
    EXPECT_FALSE(venster->App()->isVisible());
    EXPECT_TRUE(login->FStatus->text().contains(QStringLiteral("Onjuist wachtwoord")))
        << login->FStatus->text().toStdString();
    EXPECT_TRUE(login->FWachtwoord->text().isEmpty());
}

TEST_F(Hoofdvenster, SchermBijEersteTonenGemaaktLaadBijElkeKeer)
{
    LogIn(QStringLiteral("admin"));
    Teller a, b;
    RegistreerTeller(QStringLiteral("a"), a);
    RegistreerTeller(QStringLiteral("b"), b);
    EXPECT_EQ(a.gemaakt, 0);
    venster->ToonScherm(QStringLiteral("a"));
    venster->ToonScherm(QStringLiteral("b"));
    venster->ToonScherm(QStringLiteral("a"));
    venster->ToonScherm(QStringLiteral("a"));
    EXPECT_EQ(a.gemaakt, 1);
    EXPECT_EQ(b.gemaakt, 1);
    EXPECT_EQ(a.geladen, 3);
    EXPECT_EQ(b.geladen, 1);
    EXPECT_TRUE(venster->Scherm(QStringLiteral("a"))->Vlak->isVisible());
    EXPECT_FALSE(venster->Scherm(QStringLiteral("b"))->Vlak->isVisible());
    EXPECT_EQ(venster->TitelTekst()->text(), QStringLiteral("A"));
    EXPECT_TRUE(Log().contains(QStringLiteral("Scherm: A")));
    // An unknown key changes nothing.
    venster->ToonScherm(QStringLiteral("bestaat-niet"));
    EXPECT_EQ(venster->Huidig()->Sleutel, QStringLiteral("a"));
    EXPECT_TRUE(meldingen.isEmpty()) << meldingen.join(u'|').toStdString();
}

TEST_F(Hoofdvenster, MislukteCreatieMeldtEenmaalEnProgrammaGaatDoor)
{
    LogIn(QStringLiteral("admin"));
    Teller t, goed;
    RegistreerTeller(QStringLiteral("kapot"), t, true);
    RegistreerTeller(QStringLiteral("goed"), goed);
    venster->ToonScherm(QStringLiteral("kapot"));
    ASSERT_EQ(meldingen.size(), 1);
    EXPECT_EQ(meldingen[0], QStringLiteral("Dit onderdeel kon niet worden geopend: kapot scherm"));
    EXPECT_TRUE(Log().contains(QStringLiteral("Scherm kapot maken")));
    EXPECT_EQ(venster->Object(QStringLiteral("kapot")), nullptr);
    EXPECT_EQ(t.geladen, 0);
    venster->ToonScherm(QStringLiteral("goed"));
    venster->ToonScherm(QStringLiteral("kapot"));
    EXPECT_EQ(t.gemaakt, 1);
    EXPECT_EQ(meldingen.size(), 1);
    EXPECT_TRUE(venster->Scherm(QStringLiteral("kapot"))->Vlak->isVisible());
    // Back and reload do nothing for it.
    venster->Ververs();
    venster->Terug();
    EXPECT_EQ(t.geladen, 0);
    EXPECT_EQ(t.terug, 0);
}

TEST_F(Hoofdvenster, F5EnEscBereikenHetHuidigeSchermNietOnderEenKaart)
{
    LogIn(QStringLiteral("admin"));
    Teller t;
    RegistreerTeller(QStringLiteral("a"), t);
    venster->ToonScherm(QStringLiteral("a"));
    EXPECT_EQ(t.geladen, 1);
    Toets(Qt::Key_F5);
    Toets(Qt::Key_Escape);
    EXPECT_EQ(t.geladen, 2);
    EXPECT_EQ(t.terug, 1);
    // A key typed in a field travels through the window's check once.
    auto* veld = new QLineEdit(venster->Scherm(QStringLiteral("a"))->Vlak);
    KvlDock(veld, KvlUitlijn::Boven, {}, -1, 30);
    veld->show();
    veld->setFocus();
    QTest::keyClick(veld, Qt::Key_F5);
    EXPECT_EQ(t.geladen, 3);

    auto* kaart = new TKvlVenster(venster.get(), QStringLiteral("Kaart"), 400, 300);
    kaart->Toon();
    QApplication::processEvents();
    Toets(Qt::Key_F5);
    QTest::keyClick(venster.get(), Qt::Key_F5);
    EXPECT_EQ(t.geladen, 3);
    EXPECT_EQ(t.terug, 1);
    kaart->Sluit();
    QApplication::processEvents();
    QTest::keyClick(venster.get(), Qt::Key_F5);
    EXPECT_EQ(t.geladen, 4);
}

// Clears its field on Esc, as the checkout's scan box does.
class TWistOpEsc : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(e)->key() != Qt::Key_Escape)
            return false;
        static_cast<QLineEdit*>(o)->clear();
        return true;
    }
};

// The control with the focus gets Esc first; only an Esc it does not use
// goes back.
TEST_F(Hoofdvenster, EscGaatEerstNaarHetVeldDatHemGebruikt)
{
    LogIn(QStringLiteral("admin"));
    Teller t;
    RegistreerTeller(QStringLiteral("a"), t);
    venster->ToonScherm(QStringLiteral("a"));
    QWidget* vlak = venster->Scherm(QStringLiteral("a"))->Vlak;
    auto* scan = new QLineEdit(vlak);
    scan->installEventFilter(new TWistOpEsc(scan));
    auto* gewoon = new QLineEdit(vlak);
    for (QLineEdit* veld : {scan, gewoon}) {
        KvlDock(veld, KvlUitlijn::Boven, {}, -1, 30);
        veld->show();
    }
    struct Geval {
        QLineEdit* Veld;
        Qt::KeyboardModifiers Standen;
        const char* TekstNa;
        int TerugNa;
    };
    const Geval gevallen[] = {
        {scan, Qt::NoModifier, "", 0},
        {scan, Qt::ShiftModifier, "", 0},
        {gewoon, Qt::NoModifier, "8712345", 1},
        {gewoon, Qt::ShiftModifier, "8712345", 2},
    };
    for (const Geval& g : gevallen) {
        g.Veld->setText(QStringLiteral("8712345"));
        g.Veld->setFocus();
        if (g.Standen != Qt::NoModifier)
            QTest::keyPress(g.Veld, Qt::Key_Shift, g.Standen);
        QTest::keyClick(g.Veld, Qt::Key_Escape, g.Standen);
        if (g.Standen != Qt::NoModifier)
            QTest::keyRelease(g.Veld, Qt::Key_Shift);
        QApplication::processEvents();
        EXPECT_EQ(g.Veld->text(), QString::fromUtf8(g.TekstNa));
        EXPECT_EQ(t.terug, g.TerugNa);
    }
}

TEST_F(Hoofdvenster, KnoppenVolgenDeTerugsprongen)
{
    LogIn(QStringLiteral("admin"));
    venster->Registreer(QStringLiteral("kaal"), QStringLiteral("Kaal"), [](QWidget* v) { return new QObject(v); }, {},
                        {});
    venster->ToonScherm(QStringLiteral("kaal"));
    EXPECT_FALSE(venster->TerugKnop()->isVisible());
    EXPECT_FALSE(venster->VerversKnop()->isVisible());
    Teller t;
    RegistreerTeller(QStringLiteral("a"), t);
    venster->ToonScherm(QStringLiteral("a"));
    EXPECT_TRUE(venster->TerugKnop()->isVisible());
    QTest::mouseClick(venster->TerugKnop(), Qt::LeftButton);
    QTest::mouseClick(venster->VerversKnop(), Qt::LeftButton);
    EXPECT_EQ(t.terug, 1);
    EXPECT_EQ(t.geladen, 2);
}

TEST_F(Hoofdvenster, UitloggenGeeftAllesVrijEnToontLogin)
{
    LogIn(QStringLiteral("admin"));
    venster->Menu()->Kies(QStringLiteral("klanten"));
    QPointer<QObject> agenda = venster->Object(QStringLiteral("agenda"));
    QPointer<QObject> klanten = venster->Object(QStringLiteral("klanten"));
    QPointer<QWidget> vlak = venster->Scherm(QStringLiteral("klanten"))->Vlak;
    ASSERT_TRUE(agenda && klanten && vlak);
    TFmxHerinneraarBasis* herinneraar = venster->HerinneraarObj();
    ASSERT_TRUE(herinneraar);

    ja = false;
    QTest::mouseClick(venster->UitlogKnop(), Qt::LeftButton);
    EXPECT_EQ(meldingen.last(), QStringLiteral("Uitloggen?"));
    EXPECT_TRUE(venster->App()->isVisible());
    EXPECT_TRUE(TFrmMainFmx::IsOnline());

    ja = true;
    QTest::mouseClick(venster->UitlogKnop(), Qt::LeftButton);
    EXPECT_FALSE(venster->App()->isVisible());
    EXPECT_TRUE(venster->Login()->isVisible());
    EXPECT_EQ(venster->SchermAantal(), 0);
    EXPECT_TRUE(venster->Menu()->Groepen().empty());
    EXPECT_FALSE(agenda);
    EXPECT_FALSE(klanten);
    EXPECT_FALSE(vlak);
    EXPECT_EQ(venster->Agenda(), nullptr);
    EXPECT_FALSE(TFrmMainFmx::IsOnline());
    EXPECT_FALSE(herinneraar->TimerLoopt());

    // A second login builds anew for the new role and keeps the reminders.
    LogIn(QStringLiteral("balie"));
    EXPECT_EQ(venster->HerinneraarObj(), herinneraar);
    EXPECT_EQ(venster->Scherm(QStringLiteral("bank")), nullptr);
    EXPECT_TRUE(venster->Agenda());
    EXPECT_TRUE(herinneraar->TimerLoopt());
}

TEST_F(Hoofdvenster, PlaatshouderZolangHetOnderdeelOntbreekt)
{
    LogIn(QStringLiteral("admin"));
    venster->Menu()->Kies(QStringLiteral("facturen"));
    EXPECT_EQ(venster->TitelTekst()->text(), QStringLiteral("Facturen"));
    QStringList teksten;
    for (auto* l : venster->Scherm(QStringLiteral("facturen"))->Vlak->findChildren<QLabel*>())
        teksten << l->text();
    EXPECT_TRUE(teksten.contains(NogNietBeschikbaarTekst()));
    venster->Menu()->Kies(QStringLiteral("cijfers"));
    EXPECT_EQ(venster->TitelTekst()->text(), QStringLiteral("Cijfers"));
    venster->Menu()->Kies(QStringLiteral("marketing"));
    EXPECT_EQ(venster->TitelTekst()->text(), QStringLiteral("Marketing"));
}

namespace {
// A registered agenda maker: the wiring the menu fills and the keys it takes.
class TProefAgenda : public TFmxAgendaBasis {
public:
    using TFmxAgendaBasis::TFmxAgendaBasis;
    bool Toets(int toets, Qt::KeyboardModifiers standen) override
    {
        toetsen << toets;
        metStanden << std::make_pair(toets, int(standen));
        return toets == Qt::Key_F5;
    }
    void Laad() override { ++geladen; }
    QDate Datum() const override { return QDate(2026, 3, 2); }
    QList<int> toetsen;
    QList<std::pair<int, int>> metStanden;
    int geladen = 0;
};
struct TProefInstellingen : TFmxScherm {
    TProefInstellingen(const TSchermArgs& a) : TFmxScherm(nullptr, a.Vorm, a.Ouder), website(a.Extra) {}
    bool website;
};
}

TEST_F(Hoofdvenster, MenuBedraadtDeSchermenDoorDeMakers)
{
    ZetSchermMaker(QStringLiteral("TFmxAgenda"),
                   [](const TSchermArgs& a) { return new TProefAgenda(nullptr, a.Vorm, a.Ouder); });
    ZetSchermMaker(QStringLiteral("TFmxInstellingen"), [](const TSchermArgs& a) { return new TProefInstellingen(a); });
    struct Opruimen {
        ~Opruimen()
        {
            ZetSchermMaker(QStringLiteral("TFmxAgenda"), {});
            ZetSchermMaker(QStringLiteral("TFmxInstellingen"), {});
        }
    } opruimen;
    LogIn(QStringLiteral("balie"));
    auto* agenda = dynamic_cast<TProefAgenda*>(venster->Agenda());
    ASSERT_TRUE(agenda);
    EXPECT_EQ(agenda->geladen, 1);
    EXPECT_TRUE(agenda->OpOnline && agenda->OpOnline());
    EXPECT_EQ(agenda->Herinneraar, venster->HerinneraarObj());
    EXPECT_TRUE(agenda->OnAfrekenen);  // balie has rKassa
    EXPECT_FALSE(agenda->OnReisroute); // and no rFinancieel
    EXPECT_EQ(venster->StatusTekst(2), QStringLiteral("Agenda: week 10"));
    EXPECT_EQ(venster->StatusTekst(3), QStringLiteral("Ingelogd: Ans de Vries"));
    EXPECT_EQ(venster->StatusTekst(4), server.BasisUrl());

    // The agenda takes F5 itself; Esc falls through to back.
    Toets(Qt::Key_F5);
    EXPECT_EQ(agenda->geladen, 1);
    Toets(Qt::Key_Escape);
    EXPECT_EQ(agenda->toetsen, (QList<int>{Qt::Key_F5, Qt::Key_Escape}));
    // Its client-card navigation goes through the menu.
    agenda->OnKlantkaart(12);
    EXPECT_EQ(venster->Huidig()->Sleutel, QStringLiteral("klanten"));
    Toets(Qt::Key_F5);
    EXPECT_EQ(agenda->toetsen.size(), 2); // another screen shown: no keys for the agenda
    agenda->OnAfrekenen(5);
    EXPECT_EQ(venster->Huidig()->Sleutel, QStringLiteral("kassa"));
    TClientSession::Instance().Uitloggen();
    LogIn(QStringLiteral("admin"));
    venster->Menu()->Kies(QStringLiteral("instellingen"));
    venster->Menu()->Kies(QStringLiteral("website"));
    auto* inst = dynamic_cast<TProefInstellingen*>(venster->Object(QStringLiteral("instellingen")));
    auto* web = dynamic_cast<TProefInstellingen*>(venster->Object(QStringLiteral("website")));
    ASSERT_TRUE(inst && web);
    EXPECT_FALSE(inst->website);
    EXPECT_TRUE(web->website);
    EXPECT_TRUE(dynamic_cast<TProefAgenda*>(venster->Agenda())->OnReisroute);
}

// A key pressed while another is held reaches the agenda through the
// window, whatever control has the focus: Ctrl held, then Left twice.
TEST_F(Hoofdvenster, ToetsTerwijlEenAndereIngedruktIsKomtAan)
{
    ZetSchermMaker(QStringLiteral("TFmxAgenda"),
                   [](const TSchermArgs& a) { return new TProefAgenda(nullptr, a.Vorm, a.Ouder); });
    struct Opruimen {
        ~Opruimen() { ZetSchermMaker(QStringLiteral("TFmxAgenda"), {}); }
    } opruimen;
    LogIn(QStringLiteral("balie"));
    auto* agenda = dynamic_cast<TProefAgenda*>(venster->Agenda());
    ASSERT_TRUE(agenda);
    auto* veld = new QLineEdit(venster->Scherm(QStringLiteral("agenda"))->Vlak);
    veld->show();
    veld->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), veld);
    const int ctrl = int(Qt::ControlModifier);
    const int shift = int(Qt::ShiftModifier);
    QTest::keyPress(veld, Qt::Key_Control);
    QTest::keyClick(veld, Qt::Key_Left, Qt::ControlModifier);
    QTest::keyClick(veld, Qt::Key_Left, Qt::ControlModifier);
    QTest::keyRelease(veld, Qt::Key_Control);
    QTest::keyPress(veld, Qt::Key_Shift);
    QTest::keyClick(veld, Qt::Key_F5, Qt::ShiftModifier);
    QTest::keyRelease(veld, Qt::Key_Shift);
    QList<std::pair<int, int>> zonderStanden;
    for (const auto& t : agenda->metStanden)
        if (t.first != Qt::Key_Control && t.first != Qt::Key_Shift)
            zonderStanden << t;
    EXPECT_EQ(zonderStanden,
              (QList<std::pair<int, int>>{{Qt::Key_Left, ctrl}, {Qt::Key_Left, ctrl}, {Qt::Key_F5, shift}}));
}

// Without a mouse: the side menu's headers and items are Tab stops (the
// list around them is none), Down goes through them, Enter opens the
// screen, whose first control then has the focus; the top bar's buttons
// are pressed with Space.
TEST_F(Hoofdvenster, MenuEnSchermenMetDeToetsen)
{
    LogIn(QStringLiteral("admin"));
    QLineEdit* zoek = nullptr;
    venster->Registreer(
        QStringLiteral("klanten"), QStringLiteral("Klanten"),
        [&zoek](QWidget* vlak) -> QObject* {
            zoek = KvlZoekVeld(vlak, QStringLiteral("Zoeken"));
            KvlVeld(vlak, QStringLiteral("Naam"), QString());
            return new QObject(vlak);
        },
        [] {}, {});
    TZijmenuItem* klanten = nullptr;
    for (auto* g : venster->Menu()->Groepen())
        for (auto* i : g->Items())
            if (i->Sleutel() == QStringLiteral("klanten"))
                klanten = i;
    ASSERT_NE(klanten, nullptr);
    TKvlVlak* eerste = venster->Menu()->Groepen().front()->FKop;
    EXPECT_EQ(eerste->focusPolicy(), Qt::TabFocus) << "the first group's header";
    EXPECT_EQ(eerste->accessibleName(), QStringLiteral("Agenda"));
    eerste->setFocus(Qt::TabFocusReason);
    for (int i = 0; i < 40 && QApplication::focusWidget() != klanten; ++i)
        Toets(Qt::Key_Down);
    ASSERT_EQ(QApplication::focusWidget(), klanten);
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(klanten);
    EXPECT_EQ(a->role(), QAccessible::MenuItem);
    EXPECT_EQ(a->text(QAccessible::Name), klanten->Titel());
    EXPECT_FALSE(a->state().checked);
    Toets(Qt::Key_Return);
    EXPECT_EQ(venster->Huidig()->Sleutel, QStringLiteral("klanten"));
    EXPECT_TRUE(a->state().checked);
    ASSERT_NE(zoek, nullptr);
    EXPECT_EQ(QApplication::focusWidget(), zoek) << "the screen's first control";

    venster->VerversKnop()->setFocus(Qt::TabFocusReason);
    Toets(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), venster->UitlogKnop());
    Toets(Qt::Key_Space);
    EXPECT_EQ(meldingen.last(), QStringLiteral("Uitloggen?"));
    EXPECT_FALSE(venster->App()->isVisible());
}

TEST_F(Hoofdvenster, KolombreedtesVraagtEnKiestHetSchermOpnieuw)
{
    const auto schrijfBreedtes = [] {
        QFile f(KvlGridsBestand());
        QDir().mkpath(QFileInfo(f).absolutePath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Grid.facturen]\r\nK0.Nummer=120\r\n");
    };
    schrijfBreedtes();
    LogIn(QStringLiteral("admin"));
    venster->Menu()->Kies(QStringLiteral("klanten"));
    ja = false;
    venster->Menu()->Kies(QStringLiteral("kolombreedtes"));
    EXPECT_TRUE(QFile::exists(KvlGridsBestand()));
    EXPECT_EQ(venster->Menu()->GekozenItem()->Sleutel(), QStringLiteral("klanten"));
    EXPECT_EQ(venster->Huidig()->Sleutel, QStringLiteral("klanten"));
    ja = true;
    venster->Menu()->Kies(QStringLiteral("kolombreedtes"));
    EXPECT_FALSE(QFile::exists(KvlGridsBestand()));
    EXPECT_EQ(meldingen.last(), QStringLiteral("De kolombreedtes zijn teruggezet naar de standaard."));
    EXPECT_EQ(venster->Menu()->GekozenItem()->Sleutel(), QStringLiteral("klanten"));
}

TEST(StatusDatum, NederlandsWatDeMachineOokIs)
{
    const QLocale vorige;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(StatusDatumTekst(QDate(2026, 12, 15)), QStringLiteral("dinsdag 15 december 2026"));
    QLocale::setDefault(vorige);
}

// ---- help hooks, helpdesk and status bar ----

namespace {
class TDatumAgenda : public TFmxAgendaBasis {
public:
    using TFmxAgendaBasis::TFmxAgendaBasis;
    QDate Datum() const override { return datum; }
    QDate datum = QDate(2026, 3, 2);
};
const char* const kDagen[] = {"maandag", "dinsdag", "woensdag", "donderdag", "vrijdag", "zaterdag", "zondag"};
const char* const kMaanden[] = {"januari", "februari", "maart",     "april",   "mei",      "juni",
                                "juli",    "augustus", "september", "oktober", "november", "december"};
}

TEST_F(Hoofdvenster, StatusTimerWerktDeBalkBijInHetNederlands)
{
    ZetSchermMaker(QStringLiteral("TFmxAgenda"),
                   [](const TSchermArgs& a) { return new TDatumAgenda(nullptr, a.Vorm, a.Ouder); });
    const QLocale vorige;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    struct Opruimen {
        QLocale locale;
        ~Opruimen()
        {
            ZetSchermMaker(QStringLiteral("TFmxAgenda"), {});
            QLocale::setDefault(locale);
        }
    } opruimen{vorige};
    LogIn(QStringLiteral("admin"));
    auto* agenda = dynamic_cast<TDatumAgenda*>(venster->Agenda());
    ASSERT_TRUE(agenda);
    EXPECT_EQ(venster->StatusTekst(2), QStringLiteral("Agenda: week 10"));
    QTimer* timer = venster->StatusTimer();
    EXPECT_EQ(timer->interval(), 60000);
    EXPECT_TRUE(timer->isActive());

    agenda->datum = QDate(2026, 12, 31);
    // A reverse proxy's user and password are not shown.
    TClientSession::Instance().ZetServerUrl(QStringLiteral("http://beheer:geheim@127.0.0.1:9/elders"));
    ASSERT_TRUE(QMetaObject::invokeMethod(timer, "timeout"));
    const QDate vandaag = QDate::currentDate();
    EXPECT_EQ(venster->StatusTekst(0), QStringLiteral("Week %1").arg(vandaag.weekNumber()));
    EXPECT_EQ(venster->StatusTekst(1), QString::fromLatin1(kDagen[vandaag.dayOfWeek() - 1]) + u' ' +
                                           QString::number(vandaag.day()) + u' ' +
                                           QString::fromLatin1(kMaanden[vandaag.month() - 1]) + u' ' +
                                           QString::number(vandaag.year()));
    EXPECT_EQ(venster->StatusTekst(2), QStringLiteral("Agenda: week 53"));
    EXPECT_EQ(venster->StatusTekst(3), QStringLiteral("Ingelogd: Ans de Vries"));
    EXPECT_EQ(venster->StatusTekst(4), QStringLiteral("http://127.0.0.1:9/elders"));

    // Logged out, a tick leaves the hidden cells as they were.
    venster->Uitloggen();
    TClientSession::Instance().ZetServerUrl(server.BasisUrl());
    ASSERT_TRUE(QMetaObject::invokeMethod(timer, "timeout"));
    EXPECT_EQ(venster->StatusTekst(4), QStringLiteral("http://127.0.0.1:9/elders"));
    EXPECT_EQ(venster->StatusTekst(3), QStringLiteral("Ingelogd: Ans de Vries"));
}

TEST_F(Hoofdvenster, F1WisseltHetHelpdeskpaneelEnEscSluitHet)
{
    TFmxVraag* v = venster->Vraag();
    ASSERT_TRUE(v);
    EXPECT_TRUE(v->FKnop->isHidden());
    Toets(Qt::Key_F1);
    EXPECT_FALSE(v->IsOpen());

    LogIn(QStringLiteral("admin"));
    EXPECT_TRUE(v->FKnop->isVisible());
    EXPECT_EQ(v->FKnop->geometry().bottom(), venster->height() - 24 - 18 - 1);
    Teller t;
    RegistreerTeller(QStringLiteral("a"), t);
    venster->ToonScherm(QStringLiteral("a"));
    Toets(Qt::Key_F1);
    EXPECT_TRUE(v->IsOpen());
    // Esc closes the panel and goes no further.
    Toets(Qt::Key_Escape);
    EXPECT_FALSE(v->IsOpen());
    EXPECT_EQ(t.terug, 0);
    Toets(Qt::Key_F1);
    Toets(Qt::Key_F1);
    EXPECT_FALSE(v->IsOpen());
    Toets(Qt::Key_Escape);
    EXPECT_EQ(t.terug, 1);

    // An open panel closes at log-out and its button goes.
    Toets(Qt::Key_F1);
    ASSERT_TRUE(v->IsOpen());
    QTest::mouseClick(venster->UitlogKnop(), Qt::LeftButton);
    EXPECT_FALSE(v->IsOpen());
    EXPECT_TRUE(v->FKnop->isHidden());
    Toets(Qt::Key_F1);
    EXPECT_FALSE(v->IsOpen());
}

// The sign-in card shows no helpdesk: button and panel come with the first
// sign-in and then work as ever, from a click on the button to the answer.
TEST_F(Hoofdvenster, HelpdeskpaneelKomtPasNaHetInloggenEnWerktDan)
{
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("vraag/Vraag"),
                    TNepAntwoord::Json(200, R"({"Id":7,"Antwoord":"Via Facturen.","Stappen":[]})"));
    EXPECT_EQ(venster->findChild<QWidget*>(QStringLiteral("VraagKnop")), nullptr);
    EXPECT_EQ(venster->findChild<QWidget*>(QStringLiteral("VraagPaneel")), nullptr);
    Toets(Qt::Key_Escape);
    EXPECT_EQ(venster->findChild<QWidget*>(QStringLiteral("VraagPaneel")), nullptr);

    LogIn(QStringLiteral("admin"));
    auto* knop = venster->findChild<QWidget*>(QStringLiteral("VraagKnop"));
    auto* paneel = venster->findChild<QWidget*>(QStringLiteral("VraagPaneel"));
    ASSERT_TRUE(knop && paneel);
    EXPECT_TRUE(knop->isVisible());
    EXPECT_EQ(knop->geometry(), QRect(1322, 762, 56, 56));
    EXPECT_TRUE(paneel->isHidden());

    QTest::mouseClick(knop, Qt::LeftButton);
    ASSERT_TRUE(paneel->isVisible());
    TFmxVraag* v = venster->Vraag();
    EXPECT_EQ(v->FPaneel, paneel);
    ASSERT_TRUE(KvlWachtTot([v] { return v->memVraag->hasFocus(); }));
    QTest::keyClicks(v->memVraag, QStringLiteral("Hoe maak ik een creditfactuur?"));
    QTest::mouseClick(v->btnVraag, Qt::LeftButton);
    ASSERT_TRUE(KvlWachtTot([v] { return !v->Bezig(); }));
    EXPECT_EQ(v->memAntwoord->toPlainText(), QStringLiteral("Via Facturen."));
    int vragen = 0;
    for (const auto& r : server.Verzoeken())
        if (r.Pad.endsWith(QStringLiteral("/vraag/Vraag"))) {
            ++vragen;
            EXPECT_EQ(r.Json().value(QStringLiteral("Vraag")).toString(),
                      QStringLiteral("Hoe maak ik een creditfactuur?"));
        }
    EXPECT_EQ(vragen, 1);

    // Signed out and in again: the same panel, emptied.
    QTest::mouseClick(venster->UitlogKnop(), Qt::LeftButton);
    EXPECT_TRUE(knop->isHidden());
    LogIn(QStringLiteral("balie"));
    EXPECT_EQ(venster->findChildren<QWidget*>(QStringLiteral("VraagPaneel")).size(), 1);
    EXPECT_TRUE(v->memAntwoord->toPlainText().isEmpty());
}

TEST_F(Hoofdvenster, NaUitloggenZietDeVolgendeGebruikerNietsVanHetHelpdeskpaneel)
{
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("vraag/Beoordeel"), TNepAntwoord::Leeg(204));
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("vraag/Vraag"),
                    TNepAntwoord::Json(200, R"({"Id":5,"Antwoord":"Zo doe je dat.","Stappen":[
                        {"soort":"knop","tekst":"Opslaan","uitleg":"Klik op Opslaan."}]})"));
    LogIn(QStringLiteral("admin"));
    TFmxVraag* v = venster->Vraag();
    Toets(Qt::Key_F1);
    v->memVraag->setPlainText(QStringLiteral("Hoe boek ik mevrouw Jansen in?"));
    QTest::mouseClick(v->btnVraag, Qt::LeftButton);
    ASSERT_TRUE(KvlWachtTot([v] { return !v->Bezig(); }));
    ASSERT_EQ(v->memAntwoord->toPlainText(), QStringLiteral("Zo doe je dat."));
    ASSERT_TRUE(v->pnlOordeel->isVisibleTo(v->FPaneel));

    // A second question is still under way when the user signs out.
    TNepAntwoord laat = TNepAntwoord::Json(200, R"({"Id":6,"Antwoord":"Te laat.","Stappen":[
                        {"soort":"knop","tekst":"Wissen","uitleg":"Klik op Wissen."}]})");
    laat.VertragingMs = 400;
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("vraag/Vraag"), laat);
    v->memVraag->setPlainText(QStringLiteral("En mevrouw De Vries?"));
    QTest::mouseClick(v->btnVraag, Qt::LeftButton);
    ASSERT_TRUE(v->Bezig());
    QTest::mouseClick(venster->UitlogKnop(), Qt::LeftButton);
    ASSERT_TRUE(KvlWachtTotStil());

    LogIn(QStringLiteral("balie"));
    Toets(Qt::Key_F1);
    ASSERT_TRUE(v->IsOpen());
    EXPECT_TRUE(v->memVraag->toPlainText().isEmpty());
    EXPECT_TRUE(v->memAntwoord->toPlainText().isEmpty());
    EXPECT_TRUE(v->lblStatus->text().isEmpty());
    EXPECT_EQ(v->lbStappen->count(), 0);
    EXPECT_FALSE(v->pnlStappen->isVisibleTo(v->FPaneel));
    EXPECT_FALSE(v->pnlOordeel->isVisibleTo(v->FPaneel));
    EXPECT_TRUE(v->btnVraag->isEnabled());
    // the previous user's answer can no longer be rated
    server.WisVerzoeken();
    v->Beoordeel(1, QString());
    QThreadPool::globalInstance()->waitForDone();
    for (const auto& r : server.Verzoeken())
        EXPECT_FALSE(r.Pad.endsWith(QStringLiteral("/vraag/Beoordeel")));
}

TEST_F(Hoofdvenster, HetSchermReiktTotDeStatusbalkEnDeVraagknopZweeftErboven)
{
    LogIn(QStringLiteral("admin"));
    Teller t;
    RegistreerTeller(QStringLiteral("a"), t);
    venster->ToonScherm(QStringLiteral("a"));
    QWidget* vlak = venster->Scherm(QStringLiteral("a"))->Vlak;
    const QRect scherm(vlak->mapTo(venster.get(), QPoint(0, 0)), vlak->size());
    const QRect knop = venster->Vraag()->FKnop->geometry();
    EXPECT_EQ(knop, QRect(1322, 762, 56, 56));
    // Below the 56-px top bar the screen reaches down to the 24-px status bar
    // (its top at 860 - 24 = 836) and right to the window's edge; the button
    // floats over its lower right corner.
    EXPECT_EQ(scherm, QRect(250, 56, 1150, 780));
    EXPECT_TRUE(scherm.contains(knop));
}

TEST_F(Hoofdvenster, HelpmodusVinkVolgtDeBewaardeKeuzeEnGaatUitBijAfsluiten)
{
    venster.reset();
    SchrijfWeergave(QStringLiteral("HelpModus"), 1);
    venster = std::make_unique<TFrmMainFmx>();
    QCheckBox* vink = venster->HelpVink();
    ASSERT_TRUE(vink);
    EXPECT_EQ(vink->text(), QStringLiteral("Helpmodus"));
    EXPECT_EQ(vink->font().pixelSize(), 13);
    EXPECT_EQ(vink->palette().color(QPalette::WindowText), QColor(0xDC, 0xEF, 0xF2));
    EXPECT_TRUE(venster->Menu()->Balk()->isAncestorOf(vink));
    EXPECT_TRUE(vink->isChecked());
    ASSERT_TRUE(HelpBeheer());
    EXPECT_TRUE(HelpBeheer()->Aan());
    ASSERT_TRUE(HelpSchermKlassen);
    EXPECT_EQ(HelpSchermKlassen(), QStringList{QStringLiteral("TFrmMain")});

    venster->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(venster.get()));
    LogIn(QStringLiteral("admin"));
    // On the box itself: the bar is wider than box and caption.
    const QPoint opHetVakje(8, vink->height() / 2);
    QTest::mouseClick(vink, Qt::LeftButton, {}, opHetVakje);
    EXPECT_FALSE(HelpBeheer()->Aan());
    EXPECT_EQ(LeesWeergave(QStringLiteral("HelpModus"), -1), 0);
    QTest::mouseClick(vink, Qt::LeftButton, {}, opHetVakje);
    EXPECT_TRUE(HelpBeheer()->Aan());
    EXPECT_EQ(LeesWeergave(QStringLiteral("HelpModus"), -1), 1);

    // Closing switches the mode off and keeps the choice for the next start.
    venster.reset();
    EXPECT_FALSE(HelpBeheer()->Aan());
    EXPECT_FALSE(HelpSchermKlassen);
    EXPECT_EQ(LeesWeergave(QStringLiteral("HelpModus"), -1), 1);
    SchrijfWeergave(QStringLiteral("HelpModus"), 0);
    venster = std::make_unique<TFrmMainFmx>();
    EXPECT_FALSE(venster->HelpVink()->isChecked());
    EXPECT_FALSE(HelpBeheer()->Aan());
}

TEST_F(Hoofdvenster, HelpKlassenPerSchermEnMenuPadenNaarHetMenu)
{
    EXPECT_EQ(venster->HelpKlassen(), QStringList{QStringLiteral("TFrmMain")});
    EXPECT_EQ(venster->Vraag()->SchermRoot(), venster->InhoudVlak());
    LogIn(QStringLiteral("admin"));
    const QStringList instellingen = {QStringLiteral("TFrmInstellingen"), QStringLiteral("TFrmWebsite"),
                                      QStringLiteral("TFrmMailTeksten"), QStringLiteral("TFrmMailFooters"),
                                      QStringLiteral("TFrmMain")};
    const std::pair<QString, QStringList> gevallen[] = {
        {QStringLiteral("agenda"), {QStringLiteral("TFrmMain"), QStringLiteral("TFrmAfspraak"), QStringLiteral("TFrmMain")}},
        {QStringLiteral("instellingen"), instellingen},
        {QStringLiteral("website"), instellingen},
        {QStringLiteral("btwaangifte"), {QStringLiteral("TFrmFinancieel"), QStringLiteral("TFrmMain")}},
        {QStringLiteral("voorraad"), {QStringLiteral("TFrmVoorraadGrid"), QStringLiteral("TFrmArtikel"), QStringLiteral("TFrmMain")}},
        {QStringLiteral("kassa"), {QStringLiteral("TFrmMain")}},
        {QStringLiteral("support"), {QStringLiteral("TFrmMain")}},
    };
    for (const auto& [sleutel, klassen] : gevallen) {
        venster->Menu()->Kies(sleutel);
        EXPECT_EQ(venster->HelpKlassen(), klassen) << sleutel.toStdString();
        EXPECT_EQ(HelpSchermKlassen(), klassen);
        EXPECT_EQ(venster->Vraag()->SchermKlassen(), klassen);
        EXPECT_EQ(venster->Vraag()->SchermRoot(), venster->Scherm(sleutel)->Vlak);
    }
    EXPECT_EQ(venster->Vraag()->MenuPaden(), venster->Menu()->Paden());

    QString melding;
    QWidget* item = venster->GaNaarMenu(QStringLiteral("Facturen > Kasboek"), melding);
    EXPECT_EQ(melding, QStringLiteral("Geopend: Kasboek"));
    EXPECT_EQ(venster->Huidig()->Sleutel, QStringLiteral("kasboek"));
    EXPECT_EQ(item, venster->Menu()->GekozenItem());

    venster->Uitloggen();
    EXPECT_EQ(venster->HelpKlassen(), QStringList{QStringLiteral("TFrmMain")});
    EXPECT_EQ(venster->Vraag()->SchermRoot(), venster->InhoudVlak());
    EXPECT_TRUE(venster->Vraag()->MenuPaden().isEmpty());

    // Without the right there is no item: nothing opens.
    LogIn(QStringLiteral("balie"));
    melding.clear();
    EXPECT_EQ(venster->GaNaarMenu(QStringLiteral("Boekhouding > Bank"), melding), nullptr);
    EXPECT_EQ(melding,
              QStringLiteral("Menu \"Boekhouding > Bank\" niet gevonden (misschien heb je er geen rechten voor)."));
    EXPECT_EQ(venster->Huidig()->Sleutel, QStringLiteral("agenda"));
}

TEST_F(Hoofdvenster, HelpdeskStuurtHetSchermEnMenuEnOpentEenMenupad)
{
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("vraag/Vraag"),
                    TNepAntwoord::Json(200, R"({"Id":5,"Antwoord":"Zo.","Stappen":[
                        {"soort":"menu","tekst":"Facturen > Kasboek","uitleg":"Open het kasboek."}]})"));
    LogIn(QStringLiteral("admin"));
    TFmxVraag* v = venster->Vraag();
    Toets(Qt::Key_F1);
    ASSERT_TRUE(v->IsOpen());
    v->memVraag->setPlainText(QStringLiteral("Waar is het kasboek?"));
    QTest::mouseClick(v->btnVraag, Qt::LeftButton);
    ASSERT_TRUE(KvlWachtTot([v] { return !v->Bezig(); }));
    QThreadPool::globalInstance()->waitForDone();

    TOpgenomenVerzoek vraag;
    for (const auto& r : server.Verzoeken())
        if (r.Pad.endsWith(QStringLiteral("/vraag/Vraag")))
            vraag = r;
    const QJsonObject o = vraag.Json();
    EXPECT_EQ(o.value(QStringLiteral("Scherm")).toString(), QStringLiteral("TFrmMain"));
    const QJsonArray menu = QJsonDocument::fromJson(o.value(QStringLiteral("Menu")).toString().toUtf8()).array();
    ASSERT_FALSE(menu.isEmpty());
    EXPECT_EQ(menu.first().toString(), QStringLiteral("Agenda > Agenda"));
    EXPECT_TRUE(menu.contains(QStringLiteral("Facturen > Kasboek")));

    QTest::mouseClick(v->btnLaatZien, Qt::LeftButton);
    EXPECT_EQ(venster->Huidig()->Sleutel, QStringLiteral("kasboek"));
    EXPECT_EQ(v->lblStatus->text(), QStringLiteral("Stap 1 van 1: Geopend: Kasboek"));
    QWidget* item = venster->Menu()->GekozenItem();
    ASSERT_TRUE(Oplichter() && Oplichter()->Kader());
    EXPECT_EQ(Oplichter()->Kader()->geometry(),
              QRect(item->mapTo(venster.get(), QPoint(0, 0)), item->size()).adjusted(-5, -5, 5, 5));
}

// A card dialog dims the whole window: the round button and an open panel
// go under it, out of sight and out of reach, and come back when it closes.
TEST_F(Hoofdvenster, HelpdeskknopWachtOnderDeDimlaagVanEenKaart)
{
    LogIn(QStringLiteral("admin"));
    Teller t;
    RegistreerTeller(QStringLiteral("a"), t);
    venster->ToonScherm(QStringLiteral("a"));
    TFmxVraag* v = venster->Vraag();
    ASSERT_TRUE(v->FKnop->isVisible());

    QPointer<TKvlVenster> kaart;
    auto* open = new QPushButton(QStringLiteral("Nieuw..."), venster->Scherm(QStringLiteral("a"))->Vlak);
    KvlDock(open, KvlUitlijn::Boven, {}, -1, 30);
    open->show();
    QObject::connect(open, &QPushButton::clicked, venster.get(), [&] {
        kaart = new TKvlVenster(venster.get(), QStringLiteral("Kaart"), 400, 300);
        kaart->Knop(QStringLiteral("Annuleren"), [&] { kaart->Sluit(); }, false, true, 110);
        kaart->Toon();
    });
    const auto klik = [](QWidget* w) {
        QTest::mousePress(w, Qt::LeftButton, {}, w->rect().center());
        QTest::mouseRelease(w, Qt::LeftButton, {}, w->rect().center());
        QApplication::processEvents();
    };
    const auto annuleer = [&] {
        for (auto* k : kaart->Dim()->findChildren<QPushButton*>())
            if (k->text() == QStringLiteral("Annuleren"))
                return k;
        return static_cast<QPushButton*>(nullptr);
    };

    // Twice: the first dialog of a window and a later one, once with the panel open.
    for (bool paneel : {false, true}) {
        SCOPED_TRACE(paneel ? "paneel open" : "paneel dicht");
        if (paneel)
            QTest::mouseClick(v->FKnop, Qt::LeftButton);
        ASSERT_EQ(v->IsOpen(), paneel);
        klik(open);
        ASSERT_TRUE(kaart && kaart->Dim()->isVisible());
        EXPECT_FALSE(v->FKnop->isVisible());
        EXPECT_FALSE(v->FPaneel->isVisible());
        // F1 opens no panel over the dialog.
        QTest::keyClick(kaart->Dim(), Qt::Key_F1);
        QApplication::processEvents();
        EXPECT_FALSE(v->FPaneel->isVisible());
        // What lies at the button's place is the dimmed layer.
        const QPoint midden = v->FKnop->geometry().center();
        QWidget* bovenop = venster->childAt(midden);
        EXPECT_TRUE(bovenop == kaart->Dim() || kaart->Dim()->isAncestorOf(bovenop));

        QPushButton* weg = annuleer();
        ASSERT_TRUE(weg);
        klik(weg);
        EXPECT_TRUE(v->FKnop->isVisible());
        EXPECT_EQ(v->IsOpen(), paneel);
        EXPECT_EQ(venster->childAt(midden)->window(), venster.get());
        EXPECT_TRUE(venster->childAt(midden) == v->FKnop || v->FKnop->isAncestorOf(venster->childAt(midden)));
        v->Sluit();
    }
    // Signed out under an open dialog: nothing comes back for the sign-in card.
    klik(open);
    ASSERT_TRUE(kaart);
    venster->Uitloggen();
    QApplication::processEvents();
    if (kaart)
        kaart->Sluit();
    QApplication::processEvents();
    EXPECT_TRUE(v->FKnop->isHidden());
}
