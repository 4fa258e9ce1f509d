#pragma once
// The rules of the stock screens without widgets: the article filter, the
// stock shown, the period of the movements, the VAT choice of the article
// card, the copy of an article, the presets and refusals of counts and
// transfers, and the packing slip's status, enabled set, document name and
// link preselection.

#include "uEntities.h"
#include "uVoorraadData.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

inline const QString RechtVoorraadBeheerNodig = QStringLiteral("Hiervoor is het recht voorraadbeheer nodig.");

// The group choice of the stock screen: index 0 every group, 1 no group,
// else the text names the group.
struct TArtikelFilter {
    bool OokInactief = false;
    int GroepIndex = 0;
    QString GroepTekst;
    QString Zoek; // as typed
};
bool ArtikelPast(const TProduct& p, const TArtikelFilter& f);
// The same with the product's name and barcode already in lower case and
// the search text trimmed and in lower case (a list filters on every key).
struct TArtikelSleutel {
    QString NaamLaag;
    QString BarcodeLaag;
};
TArtikelSleutel ArtikelSleutel(const TProduct& p);
bool ArtikelPast(const TProduct& p, const TArtikelSleutel& s, const TArtikelFilter& f, const QString& zoekLaag);

// The product's total stock, or with a location chosen its stock there (0
// when it has none).
int StandVan(const TProduct& p, bool metLocatie, const QHash<int, int>& stand);

// Start of the movements period: index 0 "3 maanden", 2 "2 jaar", else "1 jaar".
QDate PeriodeStart(const QDate& vandaag, int index);

// A percentage with at most two decimals and a decimal comma ("0.##").
QString VoorraadPercentageTekst(double pct);

struct TBtwKeuze {
    QStringList Teksten;
    std::vector<double> Tarieven; // parallel to Teksten
    int Index = -1;
};
// The rates as "21%", the product's own chosen when one lies within 0.001,
// else an added "Huidig (6%)".
TBtwKeuze BtwKeuzes(const std::vector<double>& tarieven, double pct);

// "Kopiëren als nieuw artikel": a new product with the source's prices,
// kind, group, minimum and description; no barcode, stock or files.
TProduct KopieVan(const TProduct& bron);

// Index in Locs of the count's preset location: the filter's, else the main
// location, else the first; -1 for an empty list.
int TellingLocatieIndex(const std::vector<TLocatieRec>& locs, int filterLocatieId);
// Indexes of "Van" and "Naar" of a transfer.
struct TOverboekKeuze {
    int Van = -1;
    int Naar = -1;
};
TOverboekKeuze OverboekKeuze(const std::vector<TLocatieRec>& locs, int vanLocatieId);
// Why a transfer cannot be opened, empty when it can.
QString OverboekWeigering(const std::vector<TLocatieRec>& locs, int vanLocatieId);

// The counted number, or -1 with the refusal in fout.
int TellingAantal(const QString& tekst, QString& fout);
// The refusal of a transfer's input, empty when it may go.
QString OverboekFout(const QString& aantal, int vanIndex, int naarIndex, int& n);

// ---- packing slips ----

// The sentence above the slip.
QString PakbonStatusZin(const TPakbonRec& p);
// Header and lines may change: with the right, before the receipt.
bool PakbonKanWijzigen(const TPakbonRec& p, bool mag);
// What the editor enables and shows for a state and the right.
struct TPakbonStand {
    bool Datum = false, Locatie = false, Scan = false; // enabled
    bool Leverancier = false;                          // enabled
    bool KopBewerkbaar = false;                        // numbers and note not read-only
    QStringList Knoppen;                               // captions in the bar
};
TPakbonStand PakbonStandVan(const TPakbonRec& p, bool mag);
// ".pdf", ".png" or ".jpg" for the stored document's type.
QString PakbonDocExtensie(const QString& mime);
// Index in the active products (parallel names/ids/barcodes) preselected in
// the link dialog, -1 for none.
int KoppelVoorkeur(const std::vector<int>& ids, const std::vector<QString>& barcodes, const TPakbonRegelRec& r);
// Index of the slip's location in the active list: the stored id, with 0
// the main location, else the first; -1 when the stored location is not
// active (the caller shows it as an extra item).
int PakbonLocatieIndex(const std::vector<TLocatieRec>& locs, int locatieId);
// Whether the stored slip holds what a save sent: the header as typed and,
// before the receipt, the date, the location and the lines in order (line
// ids aside, which the server gives). After a lost answer it tells whether
// that save went through.
bool PakbonHoudtOpslag(const TPakbonRec& opgeslagen, const TPakbonRec& verstuurd);
// The number of pieces on the slip.
int PakbonStuks(const TPakbonRec& p);
