#pragma once
// The practice settings ("instellingen") and the website texts and pictures
// ("website") in one table-driven screen: every row is one builder call that
// draws caption and control and, for a stored setting, adds an entry to the
// field list. Load and save work on that list only. Server calls are
// synchronous on the UI thread.

#include "uSchermen.h"
#include "uServiceRecordsFactuur.h"
#include "uUitkomst.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <vector>

class QComboBox;
class QLineEdit;
class QScrollArea;
class QTabWidget;
class TKvlFilterBalk;
class TKvlLabel;

enum class TInstSoort { isKop, isUitleg, isTekst, isVink, isKeuze, isMemo, isGeheim, isKnop, isLokaal };

struct TInstVeld {
    TInstSoort Soort = TInstSoort::isTekst;
    QString Sleutel;
    QString Tekst;
    QString Standaard;
    QString Hint;
    QStringList Waarden;
    QStringList Namen;
    float Breedte = 0;
    float Hoogte = 0;
    TProc Actie;
    QWidget* Control = nullptr;
    QString Begin_;
};

// The keys that must hold a whole number when saved.
bool IsGeheelGetalSleutel(const QString& sleutel);
// Row height of an explanation of this length, and width of a button with
// this caption.
int UitlegHoogte(int lengte);
double KnopBreedte(const QString& tekst);

// The value to show for a key: cache or server, through the practice-data
// fallbacks, the default when empty.
QString LeesWaarde(const QString& sleutel, const QString& standaard);
// Stores one value: practice data through its mapping, any other key as a
// plain server setting and in the cache. Raises the server's message.
void SchrijfWaarde(const QString& sleutel, const QString& waarde);
// The current value of an entry's control, as it would be stored.
QString ControlWaarde(const TInstVeld& veld);
// The stored form of a changed value (KvK, VAT number and IBAN).
QString NormaliseerWaarde(const QString& sleutel, const QString& waarde);

// A terminal's code: the trimmed text up to its first blank.
QString TerminalCode(const QString& tekst);

// A new website key: a fixed prefix and 64 lower-case hex digits of 32
// random bytes from the system's generator.
QString MaakWebsiteSleutel();
// SHA-256 of the key's UTF-8 bytes in lower-case hex.
QString WebsiteSleutelHash(const QString& sleutel);
// "eindigt op XXXX, gemaakt d-M-yyyy".
QString WebsiteSleutelInfo(const QString& sleutel, const QDate& gemaakt);

class TFmxInstellingen : public TFmxScherm {
    Q_OBJECT
public:
    TFmxInstellingen(QObject* eigenaar, QWidget* vorm, QWidget* ouder, bool website);
    ~TFmxInstellingen() override;

    void Laad() override;
    bool Terug() override { return false; }
    bool Online() const { return IsOnline(); }

    void LaadWaarden();
    void Opslaan();

    void NieuweWebsiteSleutel();
    void TerminalsOphalen();
    void TerminalKoppelen();
    void TerminalOntkoppelen();
    void AfbeeldingBekijken(const QString& naam, const QString& titel);
    void AfbeeldingKiezen(const QString& naam, const QString& titel);
    void AfbeeldingVerwijderen(const QString& naam, const QString& titel);

    const std::vector<TInstVeld>& Velden() const { return FVelden; }
    QTabWidget* Tabs() const { return FTabs; }
    TKvlFilterBalk* Balk() const { return FBalk; }
    TKvlLabel* WebSleutelLabel() const { return FLblWebSleutel; }
    TKvlLabel* LaadFoutLabel() const { return FLblLaadFout; }
    QComboBox* Terminal() const { return FCbTerminal; }
    bool Website() const { return FWebsite; }

private:
    void Koppel(const QString& code, const QString& naam);
    void Bouw();
    void Definieer();
    void DefinieerWebsite();

    void NieuwTabblad(const QString& kop);
    QWidget* NieuweRij(int hoogte);
    TKvlLabel* Bijschrift(QWidget* rij, const QString& kop);
    void VoegKop(const QString& tekst);
    void VoegUitleg(const QString& tekst);
    void VoegTekst(const QString& sleutel, const QString& kop, const QString& standaard, int breedte,
                   const QString& prompt = QString());
    void VoegVink(const QString& sleutel, const QString& kop, const QString& standaard);
    void VoegKeuze(const QString& sleutel, const QString& kop, const QString& standaard, const QStringList& codes,
                   const QStringList& namen);
    void VoegMemo(const QString& sleutel, const QString& kop, const QString& standaard, int hoogte);
    void VoegGeheim(const QString& sleutel, const QString& kop);
    void VoegKnop(const QString& tekst, TProc actie);
    void Afbeelding(const QString& naam, const QString& titel);

    QWidget* FForm;
    QPointer<QWidget> FLayout;
    TKvlFilterBalk* FBalk = nullptr;
    QTabWidget* FTabs = nullptr;
    std::vector<TInstVeld> FVelden;
    QWidget* FHuidigTab = nullptr;
    TKvlLabel* FLblWebSleutel = nullptr;
    // Above the fields: the whole load failed, the fields show defaults.
    TKvlLabel* FLblLaadFout = nullptr;
    QComboBox* FCbTerminal = nullptr;
    bool FWebsite = false;
    // Pairing a terminal: after a lost answer the next pairing looks for
    // the terminal it made first (or asks, where the list could not be read).
    TSchrijfActie<TPinTerminal> FKoppeling;
    // Per picture id: a delete whose answer was lost.
    TSchrijfActie<> FAfbeeldingWeg;
};
