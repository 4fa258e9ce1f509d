#pragma once
// Importing a treatment plan from a care-mail message: the server reads the
// message with its attachments and proposes a client, medical data and a
// series of appointments; the user checks and adjusts that here.

#include "uUitkomst.h"
#include "uKvlBouw.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class TKvlDatumVeld;
class TKvlLabel;
class TKvlVenster;

// ---- reading rules of the proposal ----
// A missing object (nullptr) answers every member with the empty result.
std::optional<QJsonObject> JsonObject(const QJsonObject* o, const QString& naam);
QString JsonTekst(const QJsonObject* o, const QString& naam);
int JsonGetal(const QJsonObject* o, const QString& naam, int standaard);
bool JsonWaar(const QJsonObject* o, const QString& naam);
// "yyyy-mm-dd" or a longer ISO date-time; a null date otherwise.
QDate IsoDatum(const QString& tekst);
QString IsoDatumTekst(const QDate& d);
// One line of at most maximum characters, ending in "…" when cut.
QString EenRegel(const QString& tekst, int maximum);

// One reading's closed flag, shared by the wait dialog and the queued result.
class IBpVlag {
public:
    virtual ~IBpVlag() = default;
    virtual bool Gesloten() const = 0;
    virtual void Sluit() = 0;
};
class TBpVlag : public IBpVlag {
public:
    bool Gesloten() const override { return FGesloten; }
    void Sluit() override { FGesloten = true; }

private:
    bool FGesloten = false;
};

// Starts the reading in the background with a wait dialog over the form;
// returns at once. OnKlaar runs after the plan was processed or ignored.
void KvlBehandelplan(QWidget* form, int berichtId, bool opnieuw, TProc onKlaar);

// ---- rules of the dialog, without widgets ----
enum class TMedSoort { msJaNee, msGetal, msTekst };

// A proposed medical line: what the proposal holds for it.
struct TMedVoorstel {
    QString Sleutel;
    QString Naam;
    TMedSoort Soort = TMedSoort::msJaNee;
    QString NieuwTekst;
    int NieuwGetal = 0;
};
// The lines the proposal gives, in display order, only under their conditions.
std::vector<TMedVoorstel> BpMedischeRegels(const QJsonObject* medisch, const QJsonObject* patient,
                                           const QJsonObject* afzender);

struct TMedWeergave {
    QString Kop;
    bool Vink = false;
};
// Caption and tick of a line against the client's current values (nullptr: none).
TMedWeergave BpMedWeergave(const TMedVoorstel& r, const QJsonObject* huidig);

// The particulars text with today's date in front; empty when nothing was read.
QString BpBijzonderheden(const QJsonObject* medisch, const QJsonObject* plan, const QDate& vandaag);
// The proposed note on the client.
QString BpNotitie(const QJsonObject* afzender, const QJsonObject* voorstel, const QJsonObject* plan);
// One client choice item of a candidate.
QString BpKandidaatTekst(const QJsonObject& k);

// The refusal of a planning (empty when it can be checked).
QString BpPlanWeigering(int aantal, int interval, const QDate& eerste, bool metMedewerker, bool metBehandeling);
// The dates of the appointments: first + i × interval weeks.
std::vector<QDate> BpDatums(const QDate& eerste, int aantal, int interval);
QString BpControleJson(int medewerkerId, int behandelingTypeId, int duur, const QString& tijd,
                       const std::vector<QDate>& data);
// The explanation after a check; starts gets the accepted start moments.
QString BpControleUitleg(const QString& antwoord, int aantal, QStringList& starts);

struct TBpNieuweKlant {
    QString Voorletters, Voornaam, Tussenvoegsel, Achternaam, Geslacht;
    QDate Geboortedatum;
    QString Bsn, Straat, Huisnummer, Postcode, Plaats, Telefoon, Mobiel, Email, Verzekeraar, Polisnummer;
};
struct TBpMedKeuze {
    QString Sleutel;
    TMedSoort Soort = TMedSoort::msJaNee;
    QString Tekst; // "ja"/"nee" or the edited text
    int Getal = 0;
};
struct TBpVerwerking {
    int KlantId = 0;
    TBpNieuweKlant Klant;
    std::vector<TBpMedKeuze> Medisch;
    QString Bijzonderheden; // empty: not added
    QString Notitie;
    bool Dossier = true;
    bool Bevestigen = false;
    int MedewerkerId = 0;
    int BehandelingTypeId = 0;
    int Duur = 0;
    QStringList Starts;
};
QString BpVerwerkJson(const TBpVerwerking& v);

// ---- the dialog ----
class TBpScherm : public QObject {
    Q_OBJECT
public:
    // Raises "Het voorstel van de server is niet leesbaar." when json is no object.
    TBpScherm(QWidget* form, int berichtId, const QString& json, TProc onKlaar);
    ~TBpScherm() override;

    TKvlVenster* Venster() const { return FV; }

private:
    struct TMedRegel {
        TMedVoorstel V;
        QCheckBox* Vink = nullptr;
        QLineEdit* Vak = nullptr;
    };
    void Bouw();
    void BouwKlant();
    void BouwMedisch();
    void BouwPlan();
    void KlantKeuze();
    void KlantWijzig(int id, const QString& naam);
    const QJsonObject* Huidig() const;
    void ToonMedisch();
    void PlanGewijzigd();
    bool Controleer();
    void Verwerk();
    QString VerwerkJson() const;
    void NietVerwerken();

    QPointer<QWidget> FForm;
    int FBerichtId = 0;
    TProc FOnKlaar;
    TKvlVenster* FV = nullptr;
    QJsonObject FData;
    std::optional<QJsonObject> FAiO, FPatientO, FMedischO, FPlanO, FVoorstelO, FAfzenderO;
    const QJsonObject *FAi = nullptr, *FPatient = nullptr, *FMedisch = nullptr, *FPlan = nullptr,
                      *FVoorstel = nullptr, *FAfzender = nullptr;
    std::vector<QJsonObject> FKandidaten;
    std::vector<std::optional<QJsonObject>> FHuidig;
    QComboBox* FKlant = nullptr;
    std::vector<int> FKlantIds;
    int FAndereId = 0;
    QString FAndereNaam;
    QLineEdit *edVoorletters = nullptr, *edVoornaam = nullptr, *edTussen = nullptr, *edAchternaam = nullptr,
              *edStraat = nullptr, *edHuisnr = nullptr, *edPostcode = nullptr, *edPlaats = nullptr,
              *edTelefoon = nullptr, *edMobiel = nullptr, *edEmail = nullptr, *edBsn = nullptr,
              *edVerzekeraar = nullptr, *edPolis = nullptr;
    QComboBox* cbGeslacht = nullptr;
    TKvlDatumVeld* deGeboorte = nullptr;
    std::vector<TMedRegel> FMed;
    QCheckBox* FVinkBijz = nullptr;
    QPlainTextEdit* FBijz = nullptr;
    QString FBijzVoorstel; // what FBijz was given
    QComboBox* FBeh = nullptr;
    QComboBox* FMedw = nullptr;
    std::vector<int> FBehIds, FMedwIds;
    QLineEdit *edDuur = nullptr, *edAantal = nullptr, *edInterval = nullptr, *edTijd = nullptr;
    TKvlDatumVeld* deStart = nullptr;
    TKvlLabel* FPlanUitleg = nullptr;
    QStringList FStarts;
    bool FGecontroleerd = false;
    QPlainTextEdit* FNotitie = nullptr;
    QString FNotitieVoorstel;
    QCheckBox *FVinkDossier = nullptr, *FVinkMail = nullptr;
    bool FBezig = false;
    // The processing whose answer may be lost: the message then says
    // whether its plan is processed.
    TSchrijfActie<QString> FVerwerking;
};
