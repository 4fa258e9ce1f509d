#pragma once
// The cost-based price calculation: the practice's yearly starting points
// and business assets, and per treatment and article the cost, proposed and
// current prices the server computes from them, with the materials used per
// treatment and the price data of each article.

#include "uKvlGrid.h"
#include "uPrijsData.h"
#include "uPrijsRegels.h"
#include "uSchermen.h"
#include "uVoorraadData.h"

#include <QPointer>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;

class TFmxPrijsberekening : public TFmxScherm {
    Q_OBJECT
public:
    TFmxPrijsberekening(QObject* eigenaar, QWidget* vorm, QWidget* ouder);
    ~TFmxPrijsberekening() override;
    void Laad() override;
    bool Terug() override { return false; }

    QTabWidget* Tabs() const { return FTabs; }
    // The starting-point edits in their order on the tab.
    std::vector<QLineEdit*> Invoer() const
    {
        return {EdInkomen, EdOverig, EdWeken, EdDagen, EdUren, EdBezetting, EdKmTarief, EdKm, EdReistijd, EdFactor,
                EdProRata};
    }
    QComboBox* CbAfrArt() const { return FCbAfrArt; }
    QComboBox* CbAfrBeh() const { return FCbAfrBeh; }
    QCheckBox* VkProRataAuto() const { return FVkProRataAuto; }
    TKvlGrid* GridOpbouw() const { return FGridOpbouw; }
    QPlainTextEdit* Toelichting() const { return FMemToelichting; }
    TKvlGrid* GridMiddel() const { return FGridMiddel; }
    TKvlGrid* GridBeh() const { return FGridBeh; }
    TKvlGrid* GridMat() const { return FGridMat; }
    QCheckBox* Salon() const { return FVkSalon; }
    QCheckBox* AanHuis() const { return FVkAanHuis; }
    TKvlGrid* GridArt() const { return FGridArt; }
    QComboBox* ArtFilter() const { return FCbArtFilter; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    bool Online() const { return IsOnline(); }
    void Bouw();
    void BouwUitgang(QWidget* tab);
    void BouwMiddelen(QWidget* tab);
    void BouwBeh(QWidget* tab);
    void BouwArt(QWidget* tab);
    void LaadUitgang();
    void LaadOpbouw();
    void BewaarUitgang();
    void LaadMiddelen();
    void Middel(const TMiddel& m);
    void VerwijderMiddel();
    void LaadBehandelingen();
    const TPrijsBeh* HuidigeBehandeling() const;
    void LaadMaterialen();
    void MateriaalToevoegen();
    void MateriaalAantal();
    void MateriaalWeg();
    void NeemBehOver(bool alle);
    void LaadArtikelen();
    void VulArtikelen();
    const TPrijsArt* HuidigArtikel() const;
    void ArtikelWijzig();
    void NeemArtOver(bool alle);

    QPointer<QWidget> FLayout;
    QTabWidget* FTabs = nullptr;
    QLineEdit* EdInkomen = nullptr;
    QLineEdit* EdOverig = nullptr;
    QLineEdit* EdWeken = nullptr;
    QLineEdit* EdDagen = nullptr;
    QLineEdit* EdUren = nullptr;
    QLineEdit* EdBezetting = nullptr;
    QLineEdit* EdKmTarief = nullptr;
    QLineEdit* EdKm = nullptr;
    QLineEdit* EdReistijd = nullptr;
    QLineEdit* EdFactor = nullptr;
    QLineEdit* EdProRata = nullptr;
    QComboBox* FCbAfrArt = nullptr;
    QComboBox* FCbAfrBeh = nullptr;
    QCheckBox* FVkProRataAuto = nullptr;
    TKvlGrid* FGridOpbouw = nullptr;
    QPlainTextEdit* FMemToelichting = nullptr;
    // The starting points' tab: beside a narrow window the summary at its
    // right gives way to the form, which needs FVormNodig.
    QWidget* FUitgangTab = nullptr;
    QWidget* FPaneel = nullptr;
    int FVormNodig = 0;
    std::vector<TMiddel> FMiddelen;
    TKvlGrid* FGridMiddel = nullptr;
    std::vector<TPrijsBeh> FBeh;
    std::vector<TPrijsMat> FMat;
    TKvlGrid* FGridBeh = nullptr;
    TKvlGrid* FGridMat = nullptr;
    QCheckBox* FVkSalon = nullptr;
    QCheckBox* FVkAanHuis = nullptr;
    std::vector<TPrijsArt> FArt;
    std::vector<TRefRec> FGroepen;
    TKvlGrid* FGridArt = nullptr;
    QComboBox* FCbArtFilter = nullptr;
    bool FStil = false;
    // A new asset, keyed by its description: after a lost answer the next
    // "Opslaan" of it finds the one made.
    TSchrijfActie<int> FNieuwMiddel{
        QStringLiteral("Het bedrijfsmiddel is misschien al opgeslagen. Toch nog een keer opslaan?")};
    // Whether the price basis shown came from the server: only then may it go back.
    bool FUitgangGelezen = false;
};
