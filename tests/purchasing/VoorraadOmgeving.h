/*
 * Adds to the purchase fixture what a test of the stock screens needs: a login, makers of JSON
 * entities for the fake server's answers, and ways to reach into dialogs and menus. A test logs in
 * first, sets its answers and then opens a screen. Open finds the current dialog, and In builds on
 * it to find a control by its caption, so a test needs no pointers to the dialog's own fields.
 * MenuItems and KiesMenu both work on the menu that is open at that moment.
 */
#pragma once
// The stock screens on the fake server: the purchase screens' window and
// recorders, a login per role, a small store of groups, articles,
// movements and locations, and readers of the card dialogs.

#include "InkoopOmgeving.h"
#include "uKvlVenster.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

class VoorraadSchermTest : public InkoopSchermTest {
protected:
    // Logs in as a user of the role ("beheer" holds stock management,
    // "balie" only looks).
    void LogIn(const QString& rol)
    {
        // The role is pasted into the JSON as it stands, so it must be plain text without quotes
        // or backslashes.
        server.Antwoord(u"POST"_s, u"auth/Login"_s,
                        TNepAntwoord::Json(200, QByteArray(R"({"Token":"tok-1","VolledigeNaam":"Bram Beheer","Rol":")") +
                                                    rol.toUtf8() + R"(","MedewerkerId":2,"MfaStap":"","MfaTicket":""})"));
        ASSERT_TRUE(TClientSession::Instance().Login(u"bram"_s, u"x"_s));
        // Forgets the login request, so that Naar and Volgorde show just what the screen under
        // test sends.
        server.WisVerzoeken();
    }

    static QJsonObject Groep(int id, const QString& naam, bool actief = true)
    {
        return {{u"Id"_s, id}, {u"Naam"_s, naam}, {u"Volgorde"_s, id}, {u"Actief"_s, actief}, {u"Factor"_s, 1}};
    }
    static QJsonObject Artikel(int id, const QString& naam, const char* barcode, int groep, int voorraad, int minimum,
                               const char* inkoop, double btw = 21, bool actief = true)
    {
        QJsonObject o{{u"Id"_s, id},
                      {u"Naam"_s, naam},
                      {u"Inkoopprijs"_s, QString::fromLatin1(inkoop).toDouble()},
                      {u"Verkoopprijs"_s, 9.95},
                      {u"BtwPercentage"_s, btw},
                      {u"AftrekType"_s, u"atBelast100"_s},
                      {u"Voorraad"_s, voorraad},
                      {u"MinimumVoorraad"_s, minimum},
                      {u"Actief"_s, actief},
                      {u"ArtikelSoort"_s, 0}};
        // Without a barcode, or with groep 0, the field is left out of the object altogether and
        // not sent as null. Mutatie does the same for its location and reference.
        if (barcode)
            o[u"Barcode"_s] = QString::fromUtf8(barcode);
        if (groep > 0)
            o[u"Groep@xdata.ref"_s] = u"ArtikelGroep(%1)"_s.arg(groep);
        return o;
    }
    static QJsonObject Mutatie(int id, int product, const QString& datum, int aantal, const QString& soort, int locatie,
                               const char* ref = nullptr)
    {
        QJsonObject o{{u"Id"_s, id},
                      {u"Product@xdata.ref"_s, u"Product(%1)"_s.arg(product)},
                      {u"Datum"_s, datum},
                      {u"Aantal"_s, aantal},
                      {u"Soort"_s, soort}};
        if (locatie > 0)
            o[u"Locatie@xdata.ref"_s] = u"VoorraadLocatie(%1)"_s.arg(locatie);
        if (ref)
            o[u"Referentie"_s] = QString::fromUtf8(ref);
        return o;
    }
    static QJsonObject LocatieEnt(int id, const QString& naam)
    {
        return {{u"Id"_s, id}, {u"Naam"_s, naam}, {u"Actief"_s, true}, {u"Volgorde"_s, id}};
    }
    void ZetLocaties(const char* json) { server.Antwoord(u"GET"_s, u"voorraad/Locaties"_s, TNepAntwoord::Waarde(json)); }

    // ---- dialogs ----
    TKvlVenster* Open() const
    {
        // Closed dialogs can still be children of the window, so they are skipped. Of those left
        // the last one found wins: findChildren lists siblings in child order, where a newly added
        // one comes at the end.
        TKvlVenster* laatste = nullptr;
        for (TKvlVenster* v : vorm->findChildren<TKvlVenster*>())
            if (!v->Gesloten())
                laatste = v;
        return laatste;
    }
    // The control under a caption in the open dialog.
    template <class T>
    T* In(const QString& kop) const
    {
        TKvlVenster* v = Open();
        if (!v)
            return nullptr;
        for (TKvlLabel* l : v->Kaart()->findChildren<TKvlLabel*>()) {
            if (l->text() != kop)
                continue;
            // a field: the control was made just before its caption; a
            // column of a row: just after it
            const QObjectList kinderen = l->parentWidget()->children();
            // The place among the siblings decides which control belongs to the caption. With the
            // children edit, caption, combo, In<QLineEdit> gives the edit and In<QComboBox> the
            // combo. If both neighbours have the asked type, the one before the caption wins.
            const qsizetype i = kinderen.indexOf(l);
            for (qsizetype j = i - 1; j >= 0; --j)
                if (kinderen.at(j)->isWidgetType()) {
                    if (auto* t = qobject_cast<T*>(kinderen.at(j)))
                        return t;
                    // Only the nearest widget counts. Searching on would return the control of
                    // another field; objects that are no widgets, such as layouts, are stepped
                    // over.
                    break;
                }
            for (qsizetype j = i + 1; j < kinderen.size(); ++j)
                if (kinderen.at(j)->isWidgetType()) {
                    if (auto* t = qobject_cast<T*>(kinderen.at(j)))
                        return t;
                    break;
                }
        }
        // Also reached when the caption exists but neither neighbour has the asked type, so null
        // does not prove that the caption is missing.
        return nullptr;
    }
    QStringList Teksten(QWidget* binnen) const
    {
        QStringList uit;
        for (TKvlLabel* l : binnen->findChildren<TKvlLabel*>())
            if (l->isVisibleTo(binnen))
                uit << l->text();
        return uit;
    }
    QStringList KnoppenVan(TKvlVenster* v) const
    {
        QStringList uit;
        // Buttons that sit directly in a filter bar are left out, so the list holds the dialog's
        // other visible buttons.
        for (QPushButton* k : v->Kaart()->findChildren<QPushButton*>())
            if (k->isVisibleTo(v->Kaart()) && k->parentWidget() != nullptr &&
                qobject_cast<TKvlFilterBalk*>(k->parentWidget()) == nullptr)
                uit << k->text();
        return uit;
    }
    static QStringList Items(QComboBox* c)
    {
        QStringList uit;
        for (int i = 0; i < c->count(); ++i)
            uit << c->itemText(i);
        return uit;
    }
    static QStringList MenuItems()
    {
        QStringList items;
        if (QMenu* m = KvlHuidigMenu())
            for (QAction* a : m->actions())
                items << (a->isSeparator() ? u"-"_s : a->text());
        return items;
    }
    static void KiesMenu(int index)
    {
        QMenu* m = KvlHuidigMenu();
        // Without an open menu this ends KiesMenu and marks the test failed, but the caller runs
        // on.
        ASSERT_TRUE(m);
        m->actions().at(index)->trigger();
        // Handles what the action queued, so a dialog it opens that way is there when the call
        // returns.
        Verwerk();
    }
    static void Typ(QLineEdit* e, const QString& tekst)
    {
        e->selectAll();
        // setText sends textChanged but not textEdited, so a slot tied to the latter does not run.
        e->setText(tekst);
    }
};

