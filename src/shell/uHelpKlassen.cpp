/*
 * Maps a screen key to the class names under which help is looked up. A table, built once on the
 * first call, holds the names per key; the lookup takes a copy of the key's list and puts the main
 * window's name behind it, so the result is never empty.
 */
#include "uHelpKlassen.h"

#include <QHash>

namespace {
const QHash<QString, QStringList>& KlassenKaart()
{
    static const QHash<QString, QStringList> kaart = [] {
        QHash<QString, QStringList> k;
        // Gives each key in the first list the whole second list. A key that returned in a later
        // call would lose its earlier list, since insert replaces.
        const auto zet = [&k](std::initializer_list<const char*> sleutels, std::initializer_list<const char*> klassen) {
            QStringList lijst;
            for (const char* c : klassen)
                lijst << QString::fromLatin1(c);
            for (const char* s : sleutels)
                k.insert(QString::fromLatin1(s), lijst);
        };
        // With the name that is added at the end, this key gives TFrmMain, TFrmAfspraak, TFrmMain:
        // the main window's texts come first here.
        zet({"agenda"}, {"TFrmMain", "TFrmAfspraak"});
        zet({"klanten"}, {"TFrmKlant", "TFrmKlantZorg", "TFrmRiabFormulier"});
        zet({"facturen"}, {"TFrmFacturenGrid", "TFrmBetalen", "TFrmZorgnota"});
        zet({"wachtlijst"}, {"TWachtlijstDialoog"});
        zet({"online"}, {"TFrmBehandelingOnline"});
        zet({"rooster"}, {"TFrmRooster", "TFrmRoosterDag"});
        zet({"zorgmail"}, {"TFrmZorgMail"});
        zet({"declaraties"}, {"TFrmZorg", "TFrmZorgnota"});
        zet({"marketing"}, {"TFrmMarketing"});
        zet({"cijfers"}, {"TFrmFinancieel"});
        zet({"reizen"}, {"TFrmReiskilometers"});
        zet({"inkoop"}, {"TFrmInkoop", "TFrmInkoopFacturen", "TFrmInkoopInbox"});
        zet({"verzamel"}, {"TFrmVerzamel"});
        zet({"voorraad"}, {"TFrmVoorraadGrid", "TFrmArtikel"});
        zet({"pakbonnen"}, {"TFrmPakbonnen"});
        zet({"locaties"}, {"TFrmVoorraadLocaties"});
        zet({"prijsberekening"}, {"TFrmPrijsberekening"});
        zet({"instellingen", "website"}, {"TFrmInstellingen", "TFrmWebsite", "TFrmMailTeksten", "TFrmMailFooters"});
        zet({"factuuropmaak"}, {"TFrmFactuurOpmaak"});
        zet({"intake"}, {"TFrmIntakeFormulieren"});
        zet({"gebruikers"}, {"TFrmGebruikers"});
        zet({"bank"}, {"TFrmBank"});
        zet({"journaal"}, {"TFrmJournaal"});
        zet({"financieel", "btwaangifte", "export"}, {"TFrmFinancieel"});
        return k;
    }();
    return kaart;
}
}

QStringList SchermHelpKlassen(const QString& sleutel)
{
    // value() gives an empty list for an unknown key. Appending changes only this copy, not the
    // shared table.
    QStringList uit = sleutel.isEmpty() ? QStringList() : KlassenKaart().value(sleutel);
    uit << QStringLiteral("TFrmMain");
    return uit;
}
