#pragma once
// The dossier pages opened from the client card's header: notes, intake
// questionnaires, documents and risk-inventory forms. Each page is drawn in
// one TIosScherm: a dimmed overlay over the whole window with a white card,
// a title, an optional bar, scrolling content and one or two rows of
// buttons. The frame has a fixed look of its own, not the theme's.

#include "uEntities.h"
#include "uKvlBouw.h"
#include "uRiabDefinitie.h"
#include "uServiceRecordsKlant.h"
#include "uUitkomst.h"

#include <QComboBox>
#include <QObject>
#include <QPointer>
#include <functional>
#include <optional>
#include <vector>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TKvlDimLaag;

using TVeldenProc = std::function<void(QWidget*)>;

// The fixed colours of the dossier pages' frame and texts.
namespace IosKleur {
inline constexpr TAlphaColor Grijs = 0xFF6B6B6B;
inline constexpr TAlphaColor Zwart = 0xFF000000;
inline constexpr TAlphaColor Blauw = 0xFF2F5D9A;
inline constexpr TAlphaColor Geel = 0xFFFFF6DC;
inline constexpr TAlphaColor Wit = 0xFFFFFFFF;
} // namespace IosKleur

// ---------- pure helpers ----------

struct TIosKnopVak {
    double Links = 0, Boven = 0, Breedte = 0, Hoogte = 0;
};
// 50 per row that holds buttons.
int IosKnoppenHoogte(int inRij0, int inRij1);
// The places of the buttons of the upper row, then those of the lower row,
// on a button area this wide.
std::vector<TIosKnopVak> IosKnopVakken(double breedte, int inRij0, int inRij1);
// The usable content width: the scroll box's once it is laid out, else the form's less 16, at least 200.
double IosBreedte(double scrollBreedte, double vormBreedte);
// Estimated height of a wrapped text.
double IosSchatHoogte(const QString& s, double grootte, double marge, double breedte);

QString DossierDatum(const QDateTime& d);
QString DossierDatumTijd(const QDateTime& d);
QString DossierGrootte(qint64 n);
bool DossierLeesDatum(const QString& s, QDate& d);
bool DossierInLijst(const QStringList& lijst, const QString& s);
// Yes/No with No as the default; bijJa runs only on Yes.
void Bevestig(const QString& vraag, TProc bijJa);

// ---------- the frame ----------

class TIosKnoppen;

class TIosScherm : public QObject {
    Q_OBJECT
public:
    TIosScherm(QWidget* vorm, const QString& titel);
    ~TIosScherm() override;

    TKvlScroll* Scroll() const { return FScroll; }
    TKvlDimLaag* Venster() const { return FVenster; }
    TKvlLabel* Titel() const { return FTitel; }
    QWidget* Knoppen() const { return FKnoppen; }

    void Toon();
    void Verberg();
    // Hides at once; frees itself on the next turn of the event loop.
    void Sluit();
    void NieuweInhoud();
    void WisKnoppen();
    QPushButton* Knop(const QString& tekst, TProc opKlik, int rij);
    QWidget* Balk();
    double Breedte() const;
    double SchatHoogte(const QString& s, double grootte, double marge) const;
    QWidget* Plaats(QWidget* c, int h, int links, int boven);
    TKvlLabel* Tekst(const QString& s, double grootte, bool vet, TAlphaColor kleur);
    TKvlVlak* Blok(const QString& s, TAlphaColor achtergrond, TProcInt opKlik, int tag);
    QPushButton* ScrollKnop(const QString& tekst, TProc opKlik);
    void Ruimte(int h);
    // Lays the content out now, scroll range included, not at the next turn.
    void Schik();
    void SchikKnoppen(bool hoogteAanpassen);

    // The buttons of both rows, upper row first.
    std::vector<QPushButton*> AlleKnoppen() const;

private:
    QPointer<QWidget> FForm;
    QPointer<TKvlDimLaag> FVenster;
    TKvlVlak* FKaart = nullptr;
    TKvlLabel* FTitel = nullptr;
    QWidget* FBalk = nullptr;
    QWidget* FKnoppen = nullptr;
    TKvlScroll* FScroll = nullptr;
    std::vector<QPointer<QPushButton>> FRij0;
    std::vector<QPointer<QPushButton>> FRij1;
    int FVolg = 0;
    bool FSluit = false;
};

// A block's tag: which item of the page's list it shows.
int IosBlokTag(const QWidget* blok);

// ---------- notes ----------

class TIosNotities : public QObject {
    Q_OBJECT
public:
    explicit TIosNotities(QWidget* vorm);
    ~TIosNotities() override;
    void Toon(int klantId, const QString& klantNaam);
    TIosScherm* Scherm() const { return FScherm; }

    TVeldenProc OnVelden;
    TProc OnGewijzigd;

    void ToonLijst();
    void NotitieClick(int index);
    void NieuwClick();
    void ToonBewerk();
    void OpslaanClick();
    void VerwijderClick();
    void TerugClick();
    void SluitClick();

    QPlainTextEdit* FMemo = nullptr;
    QCheckBox* FChkAfspraak = nullptr;
    QCheckBox* FChkKassa = nullptr;
    QCheckBox* FChkAf = nullptr;

private:
    void LaatBewerkLos();
    QWidget* FForm;
    QPointer<TIosScherm> FScherm;
    int FKlantId = 0;
    QString FKlantNaam;
    std::vector<TKlantNotitie> FLijst;
    std::optional<TKlantNotitie> FBewerk;
    bool FNieuw = false;
    // After a lost answer the next press reads the notes first; per new note.
    TSchrijfActie<> FNieuweNotitie;
    TSchrijfActie<> FVerwijderen; // per note
};

// ---------- intake ----------

// The text of submitted answers: questions with their answers, headings in capitals.
QString IntakeAntwoordTekst(const QString& json);
// Lower case of the letters A to Z only.
QString AsciiKlein(const QString& s);

class TIosIntake : public QObject {
    Q_OBJECT
public:
    explicit TIosIntake(QWidget* vorm);
    ~TIosIntake() override;
    void Toon(int klantId, const QString& klantNaam);
    TIosScherm* Scherm() const { return FScherm; }
    TVeldenProc OnVelden;

    struct TIntakeVeld {
        int Id = 0;
        QString Soort;
        QWidget* Ctrl = nullptr;
        std::vector<QCheckBox*> Checks;
    };

    void ToonLijst();
    void InzendingClick(int index);
    void ToonAntwoorden(int index);
    void KiesFormulier(int actie);
    void FormulierClick(int index);
    void ToonInvullen();
    // The answers object of the fill-in screen.
    QString AntwoordenJson() const;
    void OpslaanClick();
    const std::vector<TIntakeVeld>& Velden() const { return FVelden; }

private:
    QWidget* FForm;
    QPointer<TIosScherm> FScherm;
    int FKlantId = 0;
    QString FKlantNaam;
    std::vector<TIntakeInzendingInfo> FLijst;
    std::vector<TIntakeFormulier> FFormulieren;
    int FActie = 0;
    int FFormulierId = 0;
    int FInzendingId = 0;
    std::vector<TIntakeVeld> FVelden;
    // Writes whose answer may be lost: a mail is asked about before it goes
    // again, a new submission is read back first (both per form).
    TSchrijfActie<QString> FVersturen;
    TSchrijfActie<int> FNieuweInzending;
};

// ---------- documents ----------

// "Tolmaren-" + id + the extension cut to letters and digits, lower case.
QString DossierTempNaam(int id, const QString& bestandsnaam);
bool DossierIsBeeld(const QString& bestandsnaam);

class TIosDocumenten : public QObject {
    Q_OBJECT
public:
    explicit TIosDocumenten(QWidget* vorm);
    ~TIosDocumenten() override;
    void Toon(int klantId, const QString& klantNaam);
    TIosScherm* Scherm() const { return FScherm; }

    void ToonLijst();
    void DocumentClick(int index);
    void BestandClick();
    void VerwijderClick();
    void TerugClick();
    void RuimOp();
    const QString& TempPad() const { return FTempPad; }
    QWidget* Weergave() const { return FWeb; }
    QLabel* Beeld() const { return FBeeld; }

private:
    QWidget* FForm;
    QPointer<TIosScherm> FScherm;
    int FKlantId = 0;
    QString FKlantNaam;
    std::vector<TKlantDocumentInfo> FLijst;
    int FOpen = -1;
    QPointer<QWidget> FWeb;
    QPointer<QLabel> FBeeld;
    QString FTempPad;
    // After a lost answer the next add reads the documents first (per file).
    TSchrijfActie<int> FToevoegen;
    TSchrijfActie<> FVerwijderen; // per document
};

// ---------- risk-inventory forms ----------

using TRiabKaartProc = std::function<void(int kaartId, bool alleenLezen, TProc terug)>;

class TIosRiab : public QObject {
    Q_OBJECT
public:
    explicit TIosRiab(QWidget* vorm);
    ~TIosRiab() override;
    void Toon(int klantId, const QString& klantNaam);
    TIosScherm* Scherm() const { return FScherm; }

    TVeldenProc OnVelden;
    TRiabKaartProc OnKaart;
    TProc OnGewijzigd;
    // The open form's page went (the list shows, or nothing): a chart opened
    // for it has nothing to go back to.
    TProc OnFormWeg;

    // forms
    void ToonLijst();
    void NieuwClick();
    void Open(int id);
    bool Bewaar();
    void WisOnzichtbaar();
    void OpslaanClick();
    void KlaarClick();
    void KopieClick();
    void VerwijderClick();
    void SluitFormClick();
    void VerwijsbriefClick();
    void KaartClick();

    // pages
    void BouwPaginas();
    // With `anker`, the object name of the control the user just changed and
    // `ankerY` its place in the view before: the rebuilt page keeps that
    // control where it was, so the next click lands where the user aims.
    void Herbouw(bool houd, const QString& anker = QString(), int ankerY = -1);
    void HerbouwLater(const QString& anker = QString());
    bool Bewerkbaar(const TRiabTabblad& tab) const;
    void PaginaChange(int index);
    void VorigeClick();
    void VolgendeClick();
    void MarkeerGewijzigd() { FGewijzigd = true; }

    bool Gewijzigd() const { return FGewijzigd; }
    bool AlleenLezen() const { return FAlleenLezen; }
    const TRiabAntwoorden& Antwoorden() const { return FA; }
    const QStringList& Paginas() const { return FPaginas; }
    const QString& Pagina() const { return FPagina; }
    int PaginaIdx() const { return FPaginaIdx; }
    QComboBox* Kiezer() const { return FCbPagina; }
    bool HeeftForm() const { return FInfo.has_value(); }
    // A changed form is open, shown or hidden behind its foot chart.
    bool FormGewijzigd() const { return FScherm && FCbPagina && FGewijzigd; }
    // Closes the page without a question; what was not saved is dropped.
    void Vergeet();

private:
    void BouwInhoud();
    void ToonTabMeldingen(const TRiabTabblad& tab, const TRiabUitkomst& u);
    void ToonUitkomst(const TRiabUitkomst& u);
    void VraagVeld(const TRiabTabblad& tab, const TRiabVraag& vr);
    void VraagControls(const TRiabVraag& vr, const QString& sleutel);
    void Zet(const QString& sleutel, const QString& waarde);
    void TekstWijzig(const QString& sleutel, const QString& tekst);
    void DatumWijzig(const QString& sleutel, const QString& tekst);
    void KeuzeWijzig(const QString& sleutel, QComboBox* cb);
    void MeerkeuzeWijzig(const TRiabVraag* vr, const QString& sleutel, int optie, bool aan);
    void NietGedaanWijzig(const QString& code, bool aan);
    void SnelTekstWijzig(const QString& sleutel, QComboBox* cb);

    QWidget* FForm;
    QPointer<TIosScherm> FScherm;
    int FKlantId = 0;
    QString FKlantNaam;
    std::vector<TRiabFormulierInfo> FLijst;
    std::optional<TRiabFormulierInfo> FInfo;
    TRiabAntwoorden FA;
    bool FAlleenLezen = false;
    bool FGewijzigd = false;
    bool FVullen = false;
    QString FPagina;
    int FPaginaIdx = 0;
    QStringList FPaginas;
    QStringList FTitels;
    QPointer<QComboBox> FCbPagina;
    // After a lost answer the next press reads the forms first.
    TSchrijfActie<int> FNieuwConcept;
    TSchrijfActie<QString> FAfronden; // per form
    TSchrijfActie<> FVerwijderen;     // per concept
    // Room above the page that holds the questions in place where a block
    // above them got shorter; gone at the next page.
    int FAnkerRuimte = 0;
};
