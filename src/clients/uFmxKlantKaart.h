#pragma once
// The client card: header with name, summary and the dossier buttons, the
// cheat-sheet banner, six tabs (personal data, treatments, anamneses,
// dossier history, foot chart, photos) and one dialog of its own drawn over
// the window. Data reach the server only through "Opslaan" on the personal
// data tab; the dialogs change fields and set the change flag.

#include "uEntities.h"
#include "uKvlBouw.h"
#include "uKvlVenster.h"
#include "uSpraakClient.h"
#include "uUitkomst.h"

#include <QObject>
#include <QPointer>
#include <array>
#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QTimer;
class TFmxDossierFotos;
class TFmxVoetenkaart;
class TIosDocumenten;
class TIosIntake;
class TIosNotities;
class TIosRiab;
class TKvlDimLaag;
class TKvlTaak;
namespace kvl {
struct TSamenvoegTekst;
}

// The birth-date field: empty for no date; its picker starts in 1960.
class TGeboorteVeld : public TKvlDatumVeld {
    Q_OBJECT
public:
    explicit TGeboorteVeld(QWidget* ouder);
    static QDate Begin() { return QDate(1960, 1, 1); }

protected:
    void stepBy(int stappen) override;
    bool eventFilter(QObject* o, QEvent* e) override;
};

class TFmxKlantKaart : public QObject {
    Q_OBJECT
protected:
    bool eventFilter(QObject* o, QEvent* e) override;

public:
    TFmxKlantKaart(QObject* eigenaar, QWidget* vorm, QWidget* ouder);
    ~TFmxKlantKaart() override;

    void Open(int klantId);
    void OpenNieuw();
    bool HeeftKlant() const { return FHeeftKlant; }
    bool Gewijzigd() const { return FHeeftKlant && FGewijzigd; }
    int KlantId() const { return FHeeftKlant && !FIsNieuw ? FKlant.Id : 0; }
    // A report typed on the treatments page that is not stored yet.
    bool VerslagOnopgeslagen() const;
    // Risk-inventory answers not saved yet, also while the form is hidden
    // behind its foot chart.
    bool RiabOnopgeslagen() const;
    void WisVerslag();
    bool Terug();
    // The width at which the personal data's rows fit without scrolling sideways.
    int NodigeBreedte() const;
    TProcInt OnOpgeslagen;

    // ---- frame ----
    void ToonTab(int index);
    void ZetKop();
    // The header's buttons go under the name when name and summary would
    // not fit beside them.
    void SchikKop();
    void ZetLetOp();
    // A tile at the end of a list.
    QWidget* Tegel(TKvlScroll* lijst, const QString& titel, const QString& body, const QString& rechts);
    // Opens the card's dialog and answers the box its controls go into. OK
    // closes it only when ok answers true.
    QWidget* MaakDialoog(const QString& titel, int breedte, int hoogte, std::function<bool()> ok);
    void SluitDialoog();
    bool DialoogOpen() const { return FDialoog != nullptr; }
    QWidget* Dialoog() const { return FDialoog; }

    // Opens a risk-inventory form's own chart on the foot-chart tab; terug
    // runs when the chart is left again.
    void RiabKaart(int kaartId, bool alleenLezen, std::function<void()> terug);
    // The dossier pages, made on first use.
    TIosNotities* Notities() const { return FNotities; }
    TIosIntake* Intake() const { return FIntake; }
    TIosDocumenten* Documenten() const { return FDocumenten; }
    TIosRiab* Riab() const { return FRiab; }

    // ---- personal data ----
    void Vul();
    // The card's captions of the client's members, for a save that meets
    // another desk's change.
    static const kvl::TSamenvoegTekst& KaartSamenvoegTekst();
    void Lees();
    void OpslaanTik();
    void ZorgTik();
    void WhatsAppTik();
    // After a risk-inventory form was saved: takes what the server changed
    // into the open card without touching the user's edits.
    void RiabBijgewerkt();

    // ---- treatments and anamneses ----
    void VulBehandelingen();
    void VerslagTik();
    void NieuweBehandeling(const QString& tekst);
    void AnamneseTik();

    // ---- dossier, reports, messages ----
    void VulDossier();
    void DeclaratieTik();
    void ZorgverlenerTik();
    void BerichtenTik();

    // ---- dictation ----
    void InsprekenTik();
    void StartOpname();
    void OpnameTik();
    void StopEnVerstuur();
    void TypInspreken();
    void SpraakKlaar(const TSpraakVoorstelInfo& voorstel, const QString& fout);
    // Both dictation buttons show tekst, or without one the idle texts.
    void ZetSpraakKnoppen(const QString& tekst = QString(), bool aan = true);
    bool SpraakBezig() const { return FSpraakBezig; }

    const TKlant& Klant() const { return FKlant; }
    QWidget* Vorm() const { return FForm; }
    QWidget* Vlak() const { return FVlak; }

    // The controls, by the names the pages use.
    QWidget* FVlak = nullptr;
    QWidget* FKop = nullptr;
    TKvlLabel* FKopNaam = nullptr;
    TKvlLabel* FKopSub = nullptr;
    QWidget* FKopKnoppen = nullptr;
    TKvlKnopVlak* FKnopRiab = nullptr;
    TKvlKnopVlak* FKnopIntake = nullptr;
    TKvlKnopVlak* FKnopDocumenten = nullptr;
    TKvlKnopVlak* FKnopNotities = nullptr;
    TKvlVlak* FLetOp = nullptr;
    TKvlLabel* FLetOpTekst = nullptr;
    TKvlSegment* FTabs = nullptr;
    std::array<QWidget*, 6> FPaginas{};
    TFmxDossierFotos* FFotos = nullptr;
    TFmxVoetenkaart* FVoetenkaart = nullptr;
    TKvlKnopVlak* FKnopInsprekenBeh = nullptr;
    QTimer* FOpnameTimer = nullptr;

    TKvlScroll* FScroll = nullptr;
    QLineEdit *edVoornaam = nullptr, *edTussen = nullptr, *edAchternaam = nullptr, *edStraat = nullptr,
              *edHuisnr = nullptr, *edPostcode = nullptr, *edPlaats = nullptr, *edTelefoon = nullptr,
              *edMobiel = nullptr, *edWhatsApp = nullptr, *edEmail = nullptr, *edHuisarts = nullptr,
              *edPodo = nullptr, *edPolis = nullptr, *edAllergieen = nullptr, *edMedicatie = nullptr;
    QComboBox *cbGeslacht = nullptr, *cbSimms = nullptr, *cbZorgprofiel = nullptr, *cbVerzekeraar = nullptr;
    TGeboorteVeld* dtGeboorte = nullptr;
    std::array<QCheckBox*, 11> chkMedisch{};
    QCheckBox *chkAvg = nullptr, *chkDelen = nullptr, *chkAi = nullptr, *chkHerinnering = nullptr;
    QPlainTextEdit* memBijzonderheden = nullptr;
    TKvlKnopVlak* FKnopOpslaan = nullptr;
    TKvlKnopVlak* FKnopWhatsApp = nullptr;
    TKvlKnopVlak* FKnopZorg = nullptr;
    TKvlKnopVlak* FKnopBerichten = nullptr;

    TKvlScroll* FBehLijst = nullptr;
    TKvlScroll* FAnaLijst = nullptr;
    QPlainTextEdit* memVerslag = nullptr;
    TKvlKnopVlak* FKnopVerslag = nullptr;
    TKvlKnopVlak* FKnopAnamnese = nullptr;

    TKvlScroll* FDosLijst = nullptr;
    QComboBox* cbDossierFilter = nullptr;
    TKvlKnopVlak* FKnopVerversen = nullptr;
    TKvlKnopVlak* FKnopDeclaratie = nullptr;
    TKvlKnopVlak* FKnopZorgverlener = nullptr;

private:
    void Bouw();
    void BouwKop();
    void BouwGegevens(QWidget* pagina);
    void BouwBehandelingen(QWidget* pagina);
    void BouwAnamnese(QWidget* pagina);
    void BouwDossier(QWidget* pagina);
    void VolgWijzigingen();
    void VulVerzekeraars();
    void LaadVerzekeraars();
    void ZetGeboorte();
    void BouwSpraak();
    void StartNaVraag();
    // The consent box's caption with the date of the stored consent.
    void ZetAiTekst();
    void BewaarToestemming();
    void StuurSpraak(std::function<TSpraakVoorstelInfo()> werk);
    void NaVerwerken(int klantId, int kaartId);
    // The client a dictation was started for: its proposal belongs to
    // that client, whatever the card shows by then.
    struct TSpraakDoel {
        int KlantId = 0;
        int KaartId = 0;
        QString Naam;
    };
    TSpraakDoel HuidigDoel() const;
    // Today's chart of the dictation's client.
    int KaartVanVandaag(const TSpraakDoel& doel) const;

    QWidget* FForm;
    TKlant FKlant;
    // The client as last loaded or saved: what the reports print.
    TKlant FOpgeslagen;
    bool FHeeftKlant = false;
    bool FIsNieuw = false;
    bool FGewijzigd = false;
    // Writes whose answer may be lost: the next press reads back first.
    TSchrijfActie<TKlant> FNieuweKlant;
    TSchrijfActie<> FVerslagToe;        // per treatment and text
    TSchrijfActie<> FNieuweBehandeling; // per client and text
    TSchrijfActie<> FNieuweAnamnese;    // per client and complaint
    TSchrijfActie<> FUitwerken;         // per client: a dictation whose proposal was lost
    bool FVullen = false;
    std::vector<TVerzekeraar> FVerzekeraars;
    // The insurer text as filled in: while it stands, an insurer that is not
    // in the list (no longer active) stays linked.
    QString FVerzekeraarGetoond;
    QPointer<TKvlDimLaag> FDialoog;
    QPointer<QWidget> FVlakWacht;
    std::function<bool()> FDialoogOk;
    TIosNotities* FNotities = nullptr;
    TIosDocumenten* FDocumenten = nullptr;
    TIosIntake* FIntake = nullptr;
    TIosRiab* FRiab = nullptr;
    bool FSpraakBezig = false;
    TSpraakDoel FOpnameDoel;
    TSpraakDoel FSpraakDoel;
    std::unique_ptr<TKvlTaak> FSpraakTaak;
};

// Empties a list box.
void LeegLijst(TKvlScroll* lijst);
// A toolkit button placed along an edge of its parent.
TKvlKnopVlak* KaartKnop(QWidget* ouder, const QString& tekst, int soort, KvlUitlijn uitlijn, QMargins marges,
                        int breedte, int hoogte, TProc opKlik);
