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

struct TProefVoorraadBegin {
    std::vector<QJsonObject> Locaties;   // as the service answers them, inactive ones included
    std::map<std::pair<int, int>, int> Stand; // (product, location) -> count
    std::vector<QJsonObject> Pakbonnen;  // as the service answers them, with their lines
    int LeesMs = 0;                      // how long a read-in takes
    QString Gebruiker = QStringLiteral("Bram Beheer");
};

void ProefVoorraadRoutes(TNepServer& server, TProefVoorraadBegin begin);

// Takes n pieces of a product off a location (0: the main one) as a sale
// at the checkout does: the count, the product's total and a movement.
void ProefVerkoopUitVoorraad(TNepServer& server, int product, int locatie, int n, const QString& referentie);
