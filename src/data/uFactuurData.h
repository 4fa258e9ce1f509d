#pragma once
// Invoice data access: server calls turned into plain records.

#include <QString>
#include <vector>

struct TKlantKort {
    int Id = 0;
    QString Naam;
    QString Plaats;
};

class TFactuurData {
public:
    // Active clients matching the text (trimmed), in the search's order, at
    // most 200. Throws with the server's message.
    static std::vector<TKlantKort> ZoekKlanten(const QString& tekst);
};
