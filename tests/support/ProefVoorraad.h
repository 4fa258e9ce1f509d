#pragma once
// The stock service of the sample practice: locations, stock per location,
// counts, transfers, article fields and files, and packing slips with
// receipt, undo, code scans and a scripted read-in of a photo or PDF. The
// slip tests use the same routes on their own seed data.

#include "NepServer.h"

#include <QJsonObject>
#include <map>
#include <utility>
#include <vector>

// What one purchase-invoice line brought into stock.
struct TProefInkoopStuks {
    int Product = 0;
    int Locatie = 0;
    int Aantal = 0;
};

struct TProefVoorraadBegin {
    std::vector<QJsonObject> Locaties;   // as the service answers them, inactive ones included
    std::map<std::pair<int, int>, int> Stand; // (product, location) -> count
    std::vector<QJsonObject> Pakbonnen;  // as the service answers them, with their lines
    std::map<int, TProefInkoopStuks> InkoopRegels; // purchase-invoice line -> what it brought in
    int LeesMs = 0;                      // how long a read-in takes
    QString Gebruiker = QStringLiteral("Bram Beheer");
};

void ProefVoorraadRoutes(TNepServer& server, TProefVoorraadBegin begin);

// Takes n pieces of a product off a location (0: the main one) as a sale
// at the checkout does: the count, the product's total and a movement.
void ProefVerkoopUitVoorraad(TNepServer& server, int product, int locatie, int n, const QString& referentie);
