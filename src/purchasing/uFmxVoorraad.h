#pragma once
// Shared pieces of the purchasing and stock screens: the file picker for
// uploads with its MIME tables, the small number and amount texts of the
// edit fields, and the wait layer of a long server call.

#include "uCurrency.h"
#include "uEntities.h"
#include "uKvlBouw.h"
#include "uKvlOpschrift.h"
#include "uSchermen.h"
#include "uUitkomst.h"
#include "uVoorraadData.h"
#include "uVoorraadRegels.h"

#include <QByteArray>
#include <QHash>
#include <QPointer>
#include <QString>
#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class TKvlGrid;
class TKvlTaak;

inline constexpr qint64 KiesBestandMax = 15728640;

// The platform's open dialog; refuses kinds the server does not take and
// files over 15 MB with a message. True when a file was taken.
bool KiesBestand(const QString& titel, bool alleenFoto, QString& naam, QString& mime, QByteArray& bytes);
// By the extension, in lower case; empty when unknown.
QString MimeVoorExtensie(const QString& bestand);
// The extension, with its point, for a stored picture.
QString ExtensieVoorMime(const QString& mime);
// A whole number, else the default.
int LeesGetal(const QString& tekst, int standaard);
// An amount by LeesEuro, else 0.
Currency LeesBedragOfNul(const QString& tekst);
// "0.00" with a decimal comma whatever the machine's locale.
QString BedragInvoerTekst(Currency bedrag);

// Runs a long server call on the pool behind a layer over the form that
// takes every key and click ("Bezig met inlezen…"); klaar gets the answer
// on the UI thread, fout the failure text. Nothing arrives when the
// receiver is gone.
void KvlMetWachtLaag(TKvlTaak& taak, QWidget* vorm, QObject* ontvanger, const QString& tekst, std::function<QString()> werk,
                     std::function<void(const QString&)> klaar, std::function<void(const QString&)> fout);

// The thin bar above a bottom pane that sets the pane's height (at least 80).
class TKvlPaneelSplitser : public QWidget {
public:
    TKvlPaneelSplitser(QWidget* ouder, QWidget* onder);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

private:
    QWidget* FOnder;
    qreal FStartY = 0;
    int FStartH = 0;
};

// "Artikelen en voorraad": the products with their stock, filtered here,
// and the movements of the chosen article; the article card, the count,
// the stock per location and the transfer.
class TFmxVoorraad : public TFmxVoorraadBasis {
    Q_OBJECT
public:
    TFmxVoorraad(QObject* eigenaar, QWidget* vorm, QWidget* ouder);
    ~TFmxVoorraad() override;

    void Laad() override;
    bool Terug() override { return false; }

    void VulKeuzes();
    int GekozenLocatie() const;
    void LaadStand();
    int StandVan(const TProduct& p) const;
    void LaadArtikelen(int id);
    bool ArtikelPast(const TProduct& p) const;
    void VulArtikelen();
    void VulMutaties();
    const TProduct* GekozenProduct() const;
    const TProduct* ProductMetId(int id) const;

    void Artikel(const TProduct& p, bool nieuw);
    void Telling(const TProduct& p);
    void PerLocatie(const TProduct& p);
    void Overboeken(const TProduct& p, int vanLocatieId);
    void Foto(const TProduct& p, int actie);
    void Info(const TProduct& p, int actie);
    void ActiesTik();
    void LijstTik();
    // The action menu's entries, for the right click as for the button.
    TKvlMenuItems ActieItems() const;
    void Actie(int index, int productId);

    QWidget* Vlak() const { return FLayout; }
    TKvlGrid* Grid() const { return FGrid; }
    TKvlGrid* GridMut() const { return FGridMut; }
    QLineEdit* ZoekVeld() const { return FZoek; }
    QComboBox* GroepKeuze() const { return FCbGroep; }
    QComboBox* LocatieKeuze() const { return FCbLocatie; }
    QComboBox* PeriodeKeuze() const { return FCbPeriode; }
    QCheckBox* Inactief() const { return FVkInactief; }
    QPushButton* KnopActies() const { return FKnActies; }
    QPushButton* KnopLijst() const { return FKnLijst; }
    const std::vector<TProduct>& Producten() const { return FProducten; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Bouw();
    void MaakRijTeksten();
    void FilterWijzig(QObject* bron);
    void PeriodeWijzig();
    bool ZoekToets();
    void NieuwArtikel();
    bool MagBeheer() const;
    struct TBijlageSoort;
    void Bijlage(int id, int actie, const TBijlageSoort& soort);

    QWidget* FForm;
    QWidget* FLayout = nullptr;
    QPointer<QWidget> FVlakWacht;
    std::vector<TProduct> FProducten;
    std::vector<TVoorraadMutatie> FMutaties;
    QHash<int, std::vector<int>> FMutPerProduct; // product id -> positions in FMutaties
    QHash<int, int> FPerId;                      // product id -> position in FProducten
    // per product, parallel to FProducten: its filter keys, and its row
    // texts for the stock now shown (made again when the location changes)
    std::vector<TArtikelSleutel> FSleutels;
    std::vector<QStringList> FRijTeksten;
    std::vector<int> FStanden;
    std::vector<TRefRec> FGroepen;
    std::vector<TLocatieRec> FLocaties;
    QHash<int, int> FStand;
    QLineEdit* FZoek = nullptr;
    QComboBox* FCbGroep = nullptr;
    QComboBox* FCbLocatie = nullptr;
    QComboBox* FCbPeriode = nullptr;
    QCheckBox* FVkInactief = nullptr;
    QPushButton* FKnActies = nullptr;
    QPushButton* FKnLijst = nullptr;
    TKvlGrid* FGrid = nullptr;
    TKvlGrid* FGridMut = nullptr;
    bool FStil = false;
    bool FGeladen = false;
    // Writes whose answer may be lost: a transfer per product, a new
    // article per name. The next press first reads what the server holds.
    TSchrijfActie<QString> FOverboeking{
        QStringLiteral("De overboeking is misschien al verwerkt. Toch nog een keer overboeken?")};
    TSchrijfActie<int> FNieuwArtikel;
};
