#pragma once
// The one screen behind every master-data list: a filter bar, a grid and a
// card dialog per object, all built from the list's TBeheerConfig. It knows
// no entity; it reaches the objects through the configuration's callbacks
// and lets them send themselves. Server calls are synchronous.

#include "uBeheerConfig.h"
#include "uKvlGrid.h"
#include "uKvlVenster.h"
#include "uSchermen.h"

#include <QPointer>
#include <map>
#include <vector>

class QCheckBox;
class QLineEdit;
class QPushButton;

class QFontMetrics;

// The width of a list column: the configured one, or wider where its caption
// in the grid's header font would not fit and end in "…".
qreal BeheerKolomBreedte(qreal breedte, const QString& kop, const QFontMetrics& kopLetter);

class TFmxBeheer : public TFmxScherm {
    Q_OBJECT
public:
    TFmxBeheer(QObject* eigenaar, QWidget* vorm, QWidget* ouder, TBeheerConfig config);
    ~TFmxBeheer() override;

    void Laad() override;
    bool Terug() override { return false; }

    TKvlGrid* Grid() const { return FGrid; }
    QLineEdit* Zoek() const { return FZoek; }
    QCheckBox* Inactief() const { return FInactief; }
    TKvlFilterBalk* Balk() const { return FBalk; }
    // The open card dialog, if any.
    TKvlVenster* Venster() const { return FVenster; }
    const TBeheerConfig& Config() const { return FC; }

    // The texts of one cell as the grid shows it; also what the search sees.
    QString CelTekst(int veld, const TBeheerObj& o);
    TBeheerObj GekozenObject() const;
    bool Online() const { return IsOnline(); }

    void NieuwTik();
    void WijzigTik();
    void WegTik();
    void KnopTik(int index);
    void LijstTik();
    void Bewerk(const TBeheerObj& o, bool nieuw);
    // "Opslaan" of the open card dialog.
    void OpslaanTik();

private:
    struct TDialoog;
    void Vul();
    void MaakTeksten();
    void MaakZoekRegels();
    const std::vector<TBeheerRef>& RefsVan(int veld);
    void Opslaan(const std::shared_ptr<TDialoog>& d);
    void NaSluiten(const std::shared_ptr<TDialoog>& d);
    QString Waarde(const TDialoog& d, int veld) const;
    void SchrijfVelden(const TDialoog& d, const TBeheerObj& doel) const;
    // The fields the dialog writes, and their values in an object.
    std::vector<size_t> KenmerkVelden(const TDialoog& d) const;
    QStringList Kenmerk(const std::vector<size_t>& velden, const TBeheerObj& o) const;
    void MaakNieuw(const std::shared_ptr<TDialoog>& d);
    int KolomAantal() const;
    // For a save over what another desk saved since the dialog opened.
    kvl::TSamenvoegTekst SamenvoegTekst() const;
    TBeheerObject::TBeschrijf Beschrijf(const TBeheerObj& geladen, const TBeheerObj& eigen);

    QWidget* FForm;
    TBeheerConfig FC;
    QPointer<QWidget> FLayout;
    TKvlGrid* FGrid = nullptr;
    QLineEdit* FZoek = nullptr;
    QCheckBox* FInactief = nullptr;
    std::vector<TBeheerObj> FLijst;
    // Per object of the list, made once per load: its id, its cells and
    // the line the search looks in.
    std::vector<int> FIds;
    std::vector<QStringList> FCellen;
    std::vector<QString> FZoekRegels;
    bool FTekstenGemaakt = false;
    std::map<int, TBeheerObj> FPerId;
    std::map<int, std::vector<TBeheerRef>> FRefCache;

    TKvlFilterBalk* FBalk = nullptr;
    QPushButton* FLijstKnop = nullptr;
    QPointer<TKvlVenster> FVenster;
    std::weak_ptr<TDialoog> FDialoog;
};

// Formatting of value strings for the grid and the dialog, Dutch whatever
// the machine's locale: at most `decimalen` decimals, trailing zeros
// dropped, a decimal comma ("0.##" and "0.####").
QString BeheerDecimaalTekst(double d, int decimalen);
// An amount value string as typed in the dialog: two decimals, a comma ("0.00").
QString BeheerBedragInvoerTekst(const QString& waarde);
// The validation message of one typed text, empty when it is good.
QString BeheerControleerInvoer(const TBeheerVeld& veld, const QString& tekst);
