// At every place of the walk: a name of the sample practice that holds
// what outsiders type ("&", "&amp;", a leading "=", a lone double quote,
// markup) reads exactly as it is stored, wherever it shows: labels, buttons,
// check boxes, tabs, lists, menus and input prompts. Where "&" would be a
// shortcut mark no letter of a name becomes an Alt shortcut. On a screen
// the right-click menus of the rows that show such a name are opened too
// (the agenda's of its appointments and of an empty slot), and what their
// entries that ask something further open.

#include "MuisGebaren.h"
#include "ProefVreemdeNamen.h"
#include "Rondgang.h"
#include "VreemdeTekst.h"
#include "uFmxAgenda.h"
#include "uAgendaPlanner.h"
#include "uFrmMainFmx.h"
#include "uKvlGrid.h"
#include "uKvlVenster.h"
#include "Wachten.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPointer>
#include <QComboBox>
#include <QDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <set>

namespace {

// One text as the user reads it, and where.
struct TGelezen {
    QString Waar;
    QString Tekst;
    QString VoorQt; // a caption's text as Qt has it (empty for others)
};

const QString kWeglating = QStringLiteral("\u2026");

// Whether a text that shows the name's mark shows the whole name, or the
// name's start cut off with an ellipsis.
bool ToontHeel(const QString& tekst, const TProefVreemdeNaam& n)
{
    const qsizetype inNaam = n.Tekst.indexOf(n.Kenmerk);
    for (qsizetype p = tekst.indexOf(n.Kenmerk); p >= 0; p = tekst.indexOf(n.Kenmerk, p + 1)) {
        const qsizetype begin = p - inNaam;
        if (begin < 0)
            return false;
        const QString rest = tekst.mid(begin);
        if (rest.startsWith(n.Tekst))
            continue;
        // Cut off: what is shown of the name, then an ellipsis.
        qsizetype gelijk = 0;
        while (gelijk < rest.size() && gelijk < n.Tekst.size() && rest[gelijk] == n.Tekst[gelijk])
            ++gelijk;
        const QString erna = rest.mid(gelijk);
        if (gelijk > inNaam + n.Kenmerk.size() &&
            (erna.startsWith(kWeglating) || erna.startsWith(QStringLiteral("..."))))
            continue;
        return false;
    }
    return true;
}

QString Soort(const QObject* o)
{
    return QString::fromLatin1(o->metaObject()->className()) +
           (o->objectName().isEmpty() ? QString() : u' ' + o->objectName());
}

void LeesMenu(const QMenu* m, const QString& waar, std::vector<TGelezen>& uit)
{
    for (const QAction* a : m->actions()) {
        if (a->isSeparator())
            continue;
        uit.push_back({waar, AlsOpschrift(a->text()), a->text()});
        if (a->menu())
            LeesMenu(a->menu(), waar + u'>' + AlsOpschrift(a->text()), uit);
    }
}

// Every text a place shows, as the user reads it.
std::vector<TGelezen> Lees(QWidget* wortel)
{
    std::vector<TGelezen> uit;
    if (!wortel)
        return uit;
    const auto zichtbaar = [wortel](QWidget* w) { return w->isVisibleTo(wortel); };
    for (QWidget* w : wortel->findChildren<QWidget*>()) {
        if (!zichtbaar(w))
            continue;
        if (auto* l = qobject_cast<QLabel*>(w)) {
            uit.push_back({Soort(l), AlsGetoond(l), l->buddy() ? l->text() : QString()});
        } else if (auto* k = qobject_cast<QAbstractButton*>(w)) {
            uit.push_back({Soort(k), AlsOpschrift(k->text()), k->text()});
        } else if (auto* c = qobject_cast<QComboBox*>(w)) {
            for (int i = 0; i < c->count(); ++i)
                uit.push_back({Soort(c), c->itemText(i), {}});
        } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
            uit.push_back({Soort(e), e->text(), {}});
        } else if (auto* m = qobject_cast<QPlainTextEdit*>(w)) {
            uit.push_back({Soort(m), m->toPlainText(), {}});
        } else if (auto* t = qobject_cast<QTabBar*>(w)) {
            for (int i = 0; i < t->count(); ++i)
                uit.push_back({Soort(t), AlsOpschrift(t->tabText(i)), t->tabText(i)});
        } else if (auto* g = qobject_cast<TKvlGrid*>(w)) {
            const QAbstractItemModel* model = g->Grid()->model();
            for (int r = 0; r < model->rowCount(); ++r)
                for (int k = 0; k < model->columnCount(); ++k)
                    uit.push_back({QStringLiteral("TKvlGrid ") + g->Naam(), model->index(r, k).data().toString(), {}});
        } else if (auto* p = qobject_cast<TAgendaPlanner*>(w)) {
            for (int i = 0; i < p->AantalItems(); ++i)
                uit.push_back({QStringLiteral("TAgendaPlanner"), p->Item(i).Titel + u'\n' + p->Item(i).Tekst, {}});
        }
    }
    return uit;
}

class TVreemdeTekst : public TRondgangControle {
public:
    void Plek(TRondgangPlek& plek) override
    {
        if (plek.Invoer) {
            Invoer(*plek.Invoer, plek.Pad);
            return;
        }
        Controleer(Lees(plek.Wortel), plek.Pad);
        if (!plek.Dialoog && plek.Hoofd) {
            const QPointer<QWidget> wortel = plek.Wortel;
            if (plek.Scherm == QStringLiteral("kassa"))
                ScanArtikel(plek);
            Weergave(plek, plek.Pad);
            Tabbladen(plek);
            if (plek.Scherm == QStringLiteral("agenda"))
                AgendaMenus(plek);
            // What was opened is closed; the walk goes on from the screen
            // as it was.
            if (!wortel)
                plek.Heropen();
        }
    }

    void Einde(const QStringList& paden) override
    {
        std::cout << "vreemdetekst: " << paden.size() << " plekken, " << FGezien.size()
                  << " met een vreemde naam\n";
        for (const auto& [pad, wat] : FSoorten)
            std::cout << "  " << pad.toStdString() << ": " << QStringList(wat.begin(), wat.end()).join(u", ").toStdString()
                      << '\n';
        // Each name shows on the screens that hold its record (when this
        // case walks them): the sweep sees every one of them.
        const std::pair<const char*, const char*> waar[] = {
            {"klant 103", "/klanten"},           {"klant 103", "/agenda"},       {"klant 103", "/facturen"},
            {"leverancier 7", "/inkoop"},        {"artikel 231", "/voorraad"},   {"artikel 231", "/prijsberekening"},
            {"tegenpartij", "/bank"},            {"bankomschrijving", "/bank"}};
        for (const auto& [naam, scherm] : waar) {
            const QString s = QString::fromUtf8(scherm);
            bool bezocht = false, gezien = false;
            for (const QString& p : paden)
                if (p.endsWith(s))
                    bezocht = true;
            for (const auto& [pad, wat] : FGezien)
                if (pad.contains(s + u'/') || pad.endsWith(s))
                    gezien = gezien || wat.count(QString::fromUtf8(naam));
            if (bezocht) {
                EXPECT_TRUE(gezien) << naam << " not seen on " << scherm;
            }
        }
    }

private:
    // The texts of one place against every name.
    void Controleer(const std::vector<TGelezen>& teksten, const QString& pad)
    {
        for (const TGelezen& t : teksten)
            for (const TProefVreemdeNaam& n : ProefVreemdeNamen()) {
                if (!t.Tekst.contains(n.Kenmerk) && !t.VoorQt.contains(n.Kenmerk))
                    continue;
                FGezien[pad].insert(QString::fromUtf8(n.Wat));
                FSoorten[pad].insert(QString::fromUtf8(n.Wat) + QStringLiteral(" in ") + t.Waar.section(u' ', 0, 0));
                EXPECT_TRUE(ToontHeel(t.Tekst, n))
                    << pad.toStdString() << " " << t.Waar.toStdString() << " shows \"" << t.Tekst.toStdString()
                    << "\" of \"" << n.Tekst.toStdString() << "\"";
                if (!t.VoorQt.isEmpty()) {
                    EXPECT_TRUE(SneltoetsVan(t.VoorQt).isEmpty())
                        << pad.toStdString() << " " << t.Waar.toStdString() << " \"" << t.VoorQt.toStdString()
                        << "\" gives " << SneltoetsVan(t.VoorQt).toString().toStdString();
                }
            }
    }

    static bool HeeftNaam(const QString& tekst)
    {
        for (const TProefVreemdeNaam& n : ProefVreemdeNamen())
            if (tekst.contains(n.Kenmerk))
                return true;
        return false;
    }

    // An input's prompt as the user reads it in the real box, then the box
    // cancelled.
    void Invoer(const KvlDialoog& d, const QString& pad)
    {
        if (!HeeftNaam(d.prompt) && !HeeftNaam(d.prompt2))
            return;
        std::vector<TGelezen> gelezen;
        QTimer::singleShot(0, [&gelezen] {
            auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dlg)
                return;
            for (QLabel* l : dlg->findChildren<QLabel*>())
                if (!l->text().isEmpty())
                    gelezen.push_back({QStringLiteral("invoer"), AlsGetoond(l), l->buddy() ? l->text() : QString()});
            dlg->reject();
        });
        const QPointer<QWidget> actief = QApplication::activeWindow();
        KvlStandaardDialoog(d);
        // A window manager makes the window beneath active again once the
        // box is gone; the offscreen platform does not, and the checks after
        // this one would find the keys going nowhere.
        if (actief && QApplication::activeWindow() != actief)
            QApplication::setActiveWindow(actief);
        const QString waar = pad + QStringLiteral(" (invoer)");
        Controleer(gelezen, waar);
        QStringList getoond;
        for (const TGelezen& g : gelezen)
            getoond << g.Tekst;
        QStringList gevraagd{d.prompt};
        if (d.soort == KvlDialoog::Soort::Invoer2)
            gevraagd << d.prompt2;
        EXPECT_EQ(getoond.join(u'\n').toStdString(), gevraagd.join(u'\n').toStdString()) << waar.toStdString();
    }

    // Dialogs opened over the main window since a count of them.
    static std::vector<TKvlDimLaag*> Lagen(QWidget* hoofd)
    {
        std::vector<TKvlDimLaag*> uit;
        for (QObject* o : hoofd->children())
            if (auto* l = qobject_cast<TKvlDimLaag*>(o); l && l->isVisible())
                uit.push_back(l);
        return uit;
    }
    static void SluitLagen(QWidget* hoofd, size_t tot)
    {
        for (int ronde = 0; ronde < 6 && Lagen(hoofd).size() > tot; ++ronde) {
            TKvlDimLaag* laag = Lagen(hoofd).back();
            bool gedaan = false;
            for (TKvlVenster* v : hoofd->findChildren<TKvlVenster*>())
                if (v->Dim() == laag && !v->Gesloten()) {
                    v->Sluit();
                    gedaan = true;
                }
            for (TKvlBlad* b : laag->findChildren<TKvlBlad*>())
                if (!gedaan && b->FOnKeuze) {
                    b->Kies(-1);
                    gedaan = true;
                }
            if (!gedaan)
                QTest::keyClick(laag, Qt::Key_Escape);
            TRondgangPlek::Wacht();
        }
    }

    // A menu read as it shows, its entries that ask something further
    // chosen, and what is left of it closed.
    void LeesMenuEnKies(QMenu* m, const QString& pad, TRondgangPlek& plek, const std::function<QMenu*()>& heropen)
    {
        std::vector<TGelezen> gelezen;
        LeesMenu(m, QStringLiteral("menu"), gelezen);
        Controleer(gelezen, pad);
        KiesVerder(m, pad, plek, heropen);
        if (QMenu* rest = KvlHuidigMenu(); rest && rest->isVisible())
            rest->hide();
        TRondgangPlek::Wacht();
    }

    // Chooses a menu's entries that ask something further ("..."): what
    // they open is read, questions are answered "no", inputs shown and
    // cancelled, and what opened is closed; an entry that leads to another
    // screen has that screen read, then the place is reached again.
    void KiesVerder(QMenu* menu, const QString& pad, TRondgangPlek& plek, const std::function<QMenu*()>& heropen)
    {
        QStringList verder;
        std::function<void(QMenu*)> verzamel = [&](QMenu* m) {
            for (QAction* a : m->actions())
                if (a->menu())
                    verzamel(a->menu());
                else if (!a->isSeparator() && a->isEnabled() && a->text().endsWith(QStringLiteral("...")))
                    verder << a->text();
        };
        verzamel(menu);
        menu->hide();
        TRondgangPlek::Wacht();
        for (const QString& tekst : verder) {
            QMenu* m = heropen();
            if (!m) {
                ADD_FAILURE() << pad.toStdString() << ": the menu does not open again for \"" << tekst.toStdString()
                              << "\"";
                return;
            }
            QAction* doel = nullptr;
            std::function<void(QMenu*)> zoek = [&](QMenu* sub) {
                for (QAction* a : sub->actions())
                    if (a->menu())
                        zoek(a->menu());
                    else if (!doel && a->text() == tekst)
                        doel = a;
            };
            zoek(m);
            if (!doel)
                continue;
            const QString waar = pad + u'/' + AlsOpschrift(tekst);
            const bool terug = Druk(plek, waar, [m, doel] {
                m->hide();
                doel->trigger();
            });
            if (!terug) {
                ADD_FAILURE() << waar.toStdString() << ": the place cannot be reached again";
                return;
            }
        }
    }

    // A press under the check's own hook: what it opened (a dialog, or the
    // screen it led to) is read and closed, then the place is reached
    // again if the press left it; false when it cannot be.
    bool Druk(TRondgangPlek& plek, const QString& waar, const std::function<void()>& druk)
    {
        {
            const TEigenHaak haak(this, waar);
            const size_t lagen = Lagen(plek.Hoofd).size();
            druk();
            TRondgangPlek::Wacht();
            const TScherm* s = plek.Hoofd->Huidig();
            if (Lagen(plek.Hoofd).size() > lagen)
                Controleer(Lees(Lagen(plek.Hoofd).back()), waar);
            else if (s && s->Vlak)
                Controleer(Lees(s->Vlak), waar);
            SluitLagen(plek.Hoofd, lagen);
        }
        const TScherm* s = plek.Hoofd->Huidig();
        return (plek.Wortel && s && s->Sleutel == plek.Scherm) || plek.Heropen();
    }

    // The till shows an article's name on its receipt once it is scanned:
    // the article with such a name goes on it, as a scanner types it.
    static void ScanArtikel(TRondgangPlek& plek)
    {
        const QString code = plek.Server->Entiteit(QStringLiteral("Product"), 231).value(u"Barcode").toString();
        auto* scan = qobject_cast<QLineEdit*>(KvlHoofdControl(plek.Wortel));
        if (code.isEmpty() || !scan)
            return;
        scan->setFocus();
        QTest::keyClicks(scan, code);
        QTest::keyClick(scan, Qt::Key_Return);
        TRondgangPlek::Wacht();
        TKvlGrid* bon = nullptr;
        for (TKvlGrid* g : plek.Wortel->findChildren<TKvlGrid*>())
            if (g->isVisible() && g->OnRechtsKlik)
                bon = g;
        EXPECT_TRUE(bon && bon->Aantal() > 0) << plek.Pad.toStdString() << ": the scanned article is not on the receipt";
    }

    // While the check presses something itself: inputs are shown and
    // cancelled, questions answered "no".
    class TEigenHaak {
    public:
        TEigenHaak(TVreemdeTekst* controle, const QString& waar)
        {
            FVorig = KvlZetDialoogHaak([controle, waar](const KvlDialoog& d) {
                if (d.soort == KvlDialoog::Soort::Invoer || d.soort == KvlDialoog::Soort::Invoer2)
                    controle->Invoer(d, waar);
                else if (qEnvironmentVariableIsSet("KVL_RONDGANG_TOON"))
                    qInfo("%s: %s", qPrintable(waar), qPrintable(d.tekst));
                KvlDialoogAntwoord a;
                a.annuleren = true;
                a.ok = d.soort == KvlDialoog::Soort::Melding;
                return a;
            });
        }
        ~TEigenHaak() { KvlZetDialoogHaak(FVorig); }
        TEigenHaak(const TEigenHaak&) = delete;
        TEigenHaak& operator=(const TEigenHaak&) = delete;

    private:
        KvlDialoogHaak FVorig;
    };

    static std::vector<QPointer<TKvlGrid>> Grids(QWidget* wortel)
    {
        std::vector<QPointer<TKvlGrid>> uit;
        if (wortel)
            for (TKvlGrid* g : wortel->findChildren<TKvlGrid*>())
                if (g->isVisible())
                    uit.emplace_back(g);
        return uit;
    }
    // The first row of each name a grid shows.
    static std::map<QString, int> RijenMetNaam(const TKvlGrid* g)
    {
        std::map<QString, int> rijen;
        const QAbstractItemModel* model = g->Grid()->model();
        for (int r = 0; r < model->rowCount(); ++r)
            for (int k = 0; k < model->columnCount(); ++k)
                for (const TProefVreemdeNaam& n : ProefVreemdeNamen())
                    if (!rijen.count(n.Kenmerk) && model->index(r, k).data().toString().contains(n.Kenmerk))
                        rijen[n.Kenmerk] = r;
        return rijen;
    }
    static TKvlGrid* GridMetNaam(QWidget* wortel, const QString& naam)
    {
        for (const QPointer<TKvlGrid>& g : Grids(wortel))
            if (g->Naam() == naam)
                return g;
        return nullptr;
    }
    static QRect RijVak(TKvlGrid* g, int rij)
    {
        const QModelIndex i = g->Grid()->model()->index(rij, g->Off() < g->Grid()->model()->columnCount() ? g->Off() : 0);
        g->Grid()->scrollTo(i);
        return g->Grid()->visualRect(i);
    }

    // One view of a screen: the menus and the openings of its rows that
    // show a name; without any, a master list's rows are chosen in turn
    // until a detail shows one.
    void Weergave(TRondgangPlek& plek, const QString& pad)
    {
        bool getoond = false;
        for (const QPointer<TKvlGrid>& g : Grids(plek.Wortel))
            getoond = getoond || !RijenMetNaam(g).empty();
        if (!getoond)
            Meester(plek, pad);
        RechtsKlikMenus(plek, pad);
        OpenRijen(plek, pad);
    }

    // The screen's other tabs, each a view of its own.
    void Tabbladen(TRondgangPlek& plek)
    {
        std::vector<QPointer<QTabWidget>> tabs;
        for (QTabWidget* t : plek.Wortel->findChildren<QTabWidget*>())
            if (t->isVisible())
                tabs.emplace_back(t);
        for (const QPointer<QTabWidget>& t : tabs) {
            if (!t)
                continue;
            const int oud = t->currentIndex();
            for (int i = 0; i < t->count(); ++i) {
                if (i == oud || !t)
                    continue;
                QTest::mouseClick(t->tabBar(), Qt::LeftButton, {}, t->tabBar()->tabRect(i).center());
                TRondgangPlek::Wacht();
                if (!t || t->currentIndex() != i)
                    continue;
                const QString pad = plek.Pad + QStringLiteral("/(tab ") + AlsOpschrift(t->tabText(i)) + u')';
                Controleer(Lees(plek.Wortel), pad);
                Weergave(plek, pad);
            }
            if (t && t->currentIndex() != oud)
                QTest::mouseClick(t->tabBar(), Qt::LeftButton, {}, t->tabBar()->tabRect(oud).center());
            TRondgangPlek::Wacht();
        }
    }

    // A list whose choice fills another (treatments and their materials):
    // its rows in turn until the other shows a name.
    void Meester(TRondgangPlek& plek, const QString& pad)
    {
        for (const QPointer<TKvlGrid>& meester : Grids(plek.Wortel)) {
            if (!meester || !meester->OnKies || Grids(plek.Wortel).size() < 2)
                continue;
            const QString naam = meester->Naam();
            for (int r = 0; r < std::min(40, int(meester->Grid()->model()->rowCount())); ++r) {
                TKvlGrid* g = GridMetNaam(plek.Wortel, naam);
                if (!g)
                    return;
                QTest::mouseClick(g->Grid()->viewport(), Qt::LeftButton, {}, RijVak(g, r).center());
                KvlKlikreeksVoorbij(g);
                TRondgangPlek::Wacht();
                for (const QPointer<TKvlGrid>& ander : Grids(plek.Wortel))
                    if (ander && ander->Naam() != naam && !RijenMetNaam(ander).empty()) {
                        Controleer(Lees(plek.Wortel), pad + QStringLiteral("/(rij ") + QString::number(r + 1) +
                                                          QStringLiteral(" van ") + naam + u')');
                        return;
                    }
            }
        }
    }

    // Of each grid of the place that has `taak`, the first row of each name
    // it shows: doe(the grid, the name's mark, the row); false ends.
    static void RijenMetNamen(TRondgangPlek& plek, bool (*taak)(const TKvlGrid*),
                              const std::function<bool(const QString&, const QString&, int)>& doe)
    {
        for (const QPointer<TKvlGrid>& g : Grids(plek.Wortel)) {
            if (!g || !taak(g))
                continue;
            const QString naam = g->Naam();
            for (const auto& [kenmerk, rij] : RijenMetNaam(g))
                if (!doe(naam, kenmerk, rij))
                    return;
        }
    }

    // Each row that shows a name opened (as a double click opens it): what
    // opens is read, inputs shown, and all closed again.
    void OpenRijen(TRondgangPlek& plek, const QString& pad)
    {
        RijenMetNamen(plek, [](const TKvlGrid* g) { return bool(g->OnOpen); },
                      [&](const QString& naam, const QString& kenmerk, int rij) {
                          TKvlGrid* g = GridMetNaam(plek.Wortel, naam);
                          if (!g || rij >= g->Grid()->model()->rowCount())
                              return true;
                          const QString waar =
                              pad + QStringLiteral("/(open ") + naam + QStringLiteral(": ") + kenmerk + u')';
                          return Druk(plek, waar, [g, p = RijVak(g, rij).center()] {
                              if (g->OpenBijKlik)
                                  QTest::mouseClick(g->Grid()->viewport(), Qt::LeftButton, {}, p);
                              else
                                  KvlTestDubbelklik(g->Grid()->viewport(), p);
                              KvlKlikreeksVoorbij(g);
                          });
                      });
    }

    // Right-click menus of the rows that show a name.
    void RechtsKlikMenus(TRondgangPlek& plek, const QString& plekPad)
    {
        RijenMetNamen(plek, [](const TKvlGrid* g) { return bool(g->OnRechtsKlik); },
                      [&](const QString& naam, const QString& kenmerk, int rij) {
                          const QString pad =
                              plekPad + QStringLiteral("/(rechtsklik ") + naam + QStringLiteral(": ") + kenmerk + u')';
                          const auto open = [&plek, naam, rij]() -> QMenu* {
                              TKvlGrid* grid = GridMetNaam(plek.Wortel, naam);
                              if (!grid || rij >= grid->Grid()->model()->rowCount())
                                  return nullptr;
                              QTest::mouseClick(grid->Grid()->viewport(), Qt::RightButton, {},
                                                RijVak(grid, rij).center());
                              TRondgangPlek::Wacht();
                              QMenu* m = KvlHuidigMenu();
                              return m && m->isVisible() ? m : nullptr;
                          };
                          if (QMenu* m = open())
                              LeesMenuEnKies(m, pad, plek, open);
                          return plek.Wortel || plek.Heropen();
                      });
    }

    // The agenda's menus: of each appointment of a client with such a
    // name, and of an empty slot (its waiting list).
    void AgendaMenus(TRondgangPlek& plek)
    {
        const auto agenda = [&plek]() -> TFmxAgenda* {
            TScherm* s = plek.Hoofd->Huidig();
            return s ? qobject_cast<TFmxAgenda*>(s->Obj) : nullptr;
        };
        TFmxAgenda* a = agenda();
        if (!a)
            return;
        std::vector<std::pair<QString, QPointF>> punten;
        std::set<QString> namen;
        for (int i = 0; i < a->Planner()->AantalItems(); ++i) {
            const int regel = a->Planner()->Item(i).Data;
            if (regel < 0 || size_t(regel) >= a->Regels().size())
                continue;
            const QString klant = a->Regels()[size_t(regel)].KlantNaam;
            if (HeeftNaam(klant) && namen.insert(klant).second)
                punten.emplace_back(QStringLiteral("afspraak"), a->Planner()->ItemRect(i).center());
        }
        // An empty slot: the first cell no appointment covers.
        const TPlannerGeometrie& g = a->Planner()->Geometrie();
        for (int rij = 0; rij < g.Rijen(); ++rij) {
            const QPointF p = g.CelRect(0, rij).center();
            if (a->RegelOpXY(p) < 0) {
                punten.emplace_back(QStringLiteral("lege plek"), p);
                break;
            }
        }
        for (const auto& [wat, p] : punten) {
            const QString pad = plek.Pad + QStringLiteral("/(rechtsklik ") + wat + u')';
            const auto open = [agenda, p]() -> QMenu* {
                TFmxAgenda* nu = agenda();
                if (!nu)
                    return nullptr;
                nu->ToonMenu(p);
                TRondgangPlek::Wacht();
                return nu->Menu() && nu->Menu()->isVisible() ? nu->Menu() : nullptr;
            };
            QMenu* m = open();
            if (!m) {
                ADD_FAILURE() << pad.toStdString() << ": no menu opens";
                continue;
            }
            LeesMenuEnKies(m, pad, plek, open);
        }
    }

    std::map<QString, std::set<QString>> FGezien;  // place: the names it showed
    std::map<QString, std::set<QString>> FSoorten; // place: each name with what showed it
};

const TRondgangRegistratie<TVreemdeTekst> kRegistratie("vreemdetekst");

} // namespace
