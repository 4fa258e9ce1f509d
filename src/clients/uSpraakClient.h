#pragma once
// The client side of the speech service: two raw posts that turn a
// recording or a typed text into a proposal, the proposal's tolerant
// reader, and the typed calls that process or discard it.

#include <QByteArray>
#include <QString>
#include <vector>

// One proposed foot-chart marker.
struct TSpraakMarkering {
    int Index = 0;
    QString Actie;  // "bijwerken": a change to MarkeringId; else new
    int MarkeringId = 0;
    QString Voet;   // "links", else the right foot
    QString Zone;
    QString ZoneNaam;
    double RelX = 0;
    double RelY = 0;
    int CategorieId = 0;
    QString CategorieNaam;
    QString Kleur;
    QString Symbool;
    QString Notitie;
    bool Zeker = true;

    // "Linkervoet"/"Rechtervoet", then " - " and ZoneNaam when given.
    QString Plek() const;
    // CategorieNaam, or "(categorie kiezen na verwerken)".
    QString Soort() const;
};

// One proposal as read from the speech service.
struct TSpraakVoorstelInfo {
    int NotitieId = 0;
    int VoetenkaartId = 0;
    QString Transcriptie;
    QString Verslag;
    QString Samenvatting;
    QString Onduidelijk;
    QString Dienst;
    std::vector<TSpraakMarkering> Markeringen;
};

// The request bodies, compact, in the service's member order.
QString SpraakTranscribeerBody(int klantId, int voetenkaartId, const QByteArray& audio, const QString& mimeType,
                               int duurSeconden);
QString SpraakAnalyseerBody(int klantId, int voetenkaartId, const QString& tekst);

// Both posts make a proposal on the server, worked out by an outside
// service, that no read finds again: after a lost answer the user's text
// goes on with this, and the next send asks first.
QString SpraakOnbekendVervolg();

// Posts to "spraak/Transcribeer" (300 s time-out) and reads the reply.
TSpraakVoorstelInfo SpraakTranscribeer(int klantId, int voetenkaartId, const QByteArray& audio,
                                       const QString& mimeType, int duurSeconden);
// Posts to "spraak/AnalyseerTekst" (300 s time-out) and reads the reply.
TSpraakVoorstelInfo SpraakAnalyseerTekst(int klantId, int voetenkaartId, const QString& tekst);
// Raises "Onverwacht antwoord van de server." when the reply is not a JSON
// object; after one of the posts above that failure is an unknown outcome.
TSpraakVoorstelInfo LeesSpraakVoorstel(const QString& antwoord);
// Processes a proposal; answers the server's message and sets kaartId to
// the chart it used. Errors reach the caller.
QString SpraakVerwerk(int notitieId, int voetenkaartId, const QString& verslag, const std::vector<int>& overslaan,
                      int& kaartId);
// Discards a proposal; errors are swallowed.
void SpraakVerwerp(int notitieId);
