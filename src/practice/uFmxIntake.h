#pragma once
// The intake questionnaires a client fills in before the first treatment:
// the forms, the treatments they belong to and their questions.

#include "uEntities.h"
#include "uKvlGrid.h"
#include "uSchermen.h"
#include "uUitkomst.h"

#include <QPointer>
#include <array>
#include <optional>
#include <vector>

class QCheckBox;
class QListWidget;
class QPlainTextEdit;
class TKvlVenster;

// The question kinds' codes and the editor's names for them, by index.
extern const std::array<const char16_t*, 7> IntakeSoorten;
extern const std::array<const char16_t*, 7> IntakeSoortNamen;
// Index of the kind code in IntakeSoorten (any case); 0 ("open") when unknown.
int SoortIndex(const QString& soort);
// The "," joined ids of a form's treatments: the ticked ones in list order,
// empty for none (every treatment). Only while the treatment list could not
// be read does the stored text go back as it was.
QString BehandelingIdsTekst(const std::vector<int>& aangevinkt, bool lijstGelezen,
                            const std::optional<QString>& bewaard);
// The numbers of a stored ids text; a part that is no number gives -1.
std::vector<int> LeesBehandelingIds(const std::optional<QString>& ids);

class TFmxIntakeFormulieren : public TFmxScherm {
    Q_OBJECT
public:
    TFmxIntakeFormulieren(QObject* eigenaar, QWidget* vorm, QWidget* ouder);
    ~TFmxIntakeFormulieren() override;
    void Laad() override;
    bool Terug() override { return false; }

    TKvlGrid* Grid() const { return FGrid; }
    TKvlGrid* GridVragen() const { return FGridVragen; }
    TKvlFilterBalk* Balk() const { return FBalk; }
    TKvlFilterBalk* VragenBalk() const { return FVragenBalk; }
    TKvlVenster* Venster() const { return FVenster; }
    QLineEdit* Naam() const { return EdNaam; }
    QPlainTextEdit* Inleiding() const { return MemInleiding; }
    QCheckBox* Actief() const { return VkActief; }
    QCheckBox* Auto() const { return VkAuto; }
    QListWidget* Behandelingen() const { return LbBeh; }

private:
    bool Online() const { return IsOnline(); }
    void Bouw();
    void LaadLijst(int houdId);
    void ToonFormulier();
    void LaadVragen(int kiesRij);
    int GekozenVraag() const;
    void SlaOp();
    void Verwijder();
    void VerwijderVraag();
    // One question deleted; gone after a lost answer is done.
    void VerwijderVraagRecord(const TIntakeVraag& v);
    void BewerkVraag(const TIntakeVraag& vraag, bool nieuw);
    void VoegVraagToe(int formulier, const QString& tekst, const QString& soort, const QStringList& opties,
                      bool verplicht, int volgorde);
    // Posts the sample's questions the form does not hold yet.
    void VulVoorbeeldAan(int formulier);
    void Verplaats(int stap);
    void MaakVoorbeeld();
    TIntakeFormulier* Huidig();

    QWidget* FForm;
    QPointer<QWidget> FLayout;
    std::vector<TIntakeFormulier> FLijst;
    std::vector<TIntakeVraag> FVragen;
    std::vector<TBehandelingType> FTypes;
    bool FTypesGelezen = false;
    int FHuidig = -1;  // index in FLijst; -1: a new, unsaved form
    // A new form, a new question (per form) and the sample form: after a
    // lost answer the next press finds what the post made.
    TSchrijfActie<int> FNieuwFormulier{
        QStringLiteral("Het formulier is misschien al opgeslagen. Toch nog een keer opslaan?")};
    TSchrijfActie<int> FNieuweVraag{QStringLiteral("De vraag is misschien al opgeslagen. Toch nog een keer opslaan?")};
    TSchrijfActie<int> FVoorbeeld{
        QStringLiteral("Het voorbeeldformulier is misschien al gemaakt. Toch nog een keer maken?")};
    // Per form and per question: a delete whose answer was lost.
    TSchrijfActie<> FVerwijderen;
    TKvlFilterBalk* FBalk = nullptr;
    TKvlFilterBalk* FVragenBalk = nullptr;
    TKvlGrid* FGrid = nullptr;
    TKvlGrid* FGridVragen = nullptr;
    QLineEdit* EdNaam = nullptr;
    QPlainTextEdit* MemInleiding = nullptr;
    QCheckBox* VkActief = nullptr;
    QCheckBox* VkAuto = nullptr;
    QListWidget* LbBeh = nullptr;
    bool FStil = false;
    QPointer<TKvlVenster> FVenster;
};
