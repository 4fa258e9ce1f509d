#pragma once
// The query options of the fake server's entity lists, read once and applied
// to the stored objects as the practice server would: "$filter", "$orderby",
// "$top", "$skip" and "$expand". Only the forms the client sends are known;
// anything else is refused, so that a wrong query fails in a test instead of
// quietly matching everything.
//
// $filter: comparisons with eq, ne, gt, ge, lt, le; and, or; parentheses;
// contains(a, b). Operands are member paths ("Naam", "Klant/Id",
// "Factuur/Factuurdatum") and literals: 'text' (quote doubled), numbers,
// true, false, null, 2026-01-05 and 2026-01-05T09:30[:00[.000]] (local, no
// zone). Text compares case-sensitively, dates as dates, numbers as numbers.

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

// A query the fake server does not understand (answered with a 400).
class ENepQueryFout : public std::runtime_error {
public:
    explicit ENepQueryFout(const QString& bericht) : std::runtime_error(bericht.toStdString()), FBericht(bericht) {}
    const QString& Bericht() const noexcept { return FBericht; }

private:
    QString FBericht;
};

// The stored entity that a reference ("Klant(5)", "Instelling('x')") points
// to, or none.
using TNepZoeker = std::function<std::optional<QJsonObject>(const QString& verwijzing)>;

struct TNepFilterKnoop;

class TNepFilter {
public:
    // Throws ENepQueryFout on what it cannot read.
    explicit TNepFilter(const QString& tekst);
    ~TNepFilter();
    TNepFilter(TNepFilter&&) noexcept;
    TNepFilter& operator=(TNepFilter&&) noexcept;

    // Throws ENepQueryFout where a member's value does not fit the literal
    // it is compared with.
    bool Past(const QJsonObject& o, const TNepZoeker& zoek = {}) const;

private:
    QString FBron;
    std::unique_ptr<TNepFilterKnoop> FWortel;
};

class TNepSortering {
public:
    // "A,B desc,C/D asc". Throws ENepQueryFout.
    explicit TNepSortering(const QString& tekst);
    // Stable: equal objects keep the order they come in.
    void Sorteer(std::vector<size_t>& volgorde, const std::vector<QJsonObject>& lijst,
                 const TNepZoeker& zoek = {}) const;

private:
    struct TSleutel {
        QStringList Pad;
        bool Aflopend = false;
    };
    QString FBron;
    std::vector<TSleutel> FSleutels;
};

class TNepLijstVraag {
public:
    // The decoded query of a request. A list takes all five options, one
    // entity only "$expand"; any other parameter, and any given twice, is
    // refused.
    TNepLijstVraag(const std::vector<std::pair<QString, QString>>& query, bool lijst);
    ~TNepLijstVraag();
    TNepLijstVraag(TNepLijstVraag&&) noexcept;

    // The positions in `lijst` of the objects to answer, in answer order.
    std::vector<size_t> Kies(const std::vector<QJsonObject>& lijst, const TNepZoeker& zoek = {}) const;
    const QStringList& Expand() const { return FExpand; }

private:
    std::optional<TNepFilter> FFilter;
    std::optional<TNepSortering> FSortering;
    std::optional<qint64> FTop;
    qint64 FSkip = 0;
    QStringList FExpand;
};

// A member's value along a path: "Klant/Id" reads the key of a reference
// "Klant@xdata.ref" or the Id of an included object; a step through a
// reference looks the entity up. Undefined when a step is absent or null;
// a step through a list or a plain value is refused.
QJsonValue NepPadWaarde(const QJsonObject& o, const QStringList& pad, const TNepZoeker& zoek);
