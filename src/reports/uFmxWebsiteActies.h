#pragma once
// The rules of the actions shown on the practice's website: their state on
// a day, the checks of colour and link, the years a copy moves and the
// templates.

#include "uEntities.h"

#include <QDate>
#include <QString>
#include <array>

enum class TActieStand { Uit, Gepland, Verlopen, Zichtbaar };

// The state on the day, tested in the order Uit, Gepland, Verlopen.
TActieStand ActieStand(const TWebsiteActie& a, const QDate& vandaag);
// "Uit", "Gepland", "Verlopen" or "Zichtbaar".
QString ActieStandTekst(TActieStand s);
// The status line of the action on the day ("Gepland: vanaf 3 januari 2027").
QString ActieStatusRegel(const TWebsiteActie& a, const QDate& vandaag);

extern const std::array<const char16_t*, 3> KnopKeuzes;

// Empty, or "#" and six hexadecimal digits (any case).
bool ActieKleurGeldig(const QString& kleur);
// An own link: begins with "https://" (any case) and holds no blank.
bool ActieLinkGeldig(const QString& link);
// The whole years a copy's dates move so that its end is today or later; 0
// when the end is not set or not passed.
int KopieJaren(const QDate& tot, const QDate& vandaag);

struct TActieVoorbeeld {
    QDate Van;
    QDate Tot;
    QString Titel;
    QString Ondertitel;
    QString Tekst;
    QString Kleur;
};
// The second Sunday of May.
QDate Moederdag(int jaar);
// Template 1 to 4 from the day: this year's dates, next year's once this
// year's end has passed.
TActieVoorbeeld ActieVoorbeeld(int nummer, const QDate& vandaag);

#include "uKvlGrid.h"
#include "uSchermen.h"
#include "uUitkomst.h"

#include <QPointer>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class TKvlDatumVeld;

class TFmxWebsiteActies : public TFmxScherm {
    Q_OBJECT
public:
    TFmxWebsiteActies(QObject* eigenaar, QWidget* vorm, QWidget* ouder);
    ~TFmxWebsiteActies() override;
    void Laad() override;
    bool Terug() override { return false; }

    TKvlGrid* Grid() const { return FGrid; }
    TKvlFilterBalk* Balk() const { return FBalk; }
    QWidget* Editor() const { return FEditor; }
    TKvlLabel* Stand() const { return LblStand; }
    QLabel* AfbeeldingStatus() const { return LblAfbeelding; }

private:
    bool Online() const;
    void Bouw();
    void LaadLijst(int houdId);
    void ToonActie();
    void ToonBeeld(const QByteArray& bytes);
    void KnopGewijzigd();
    void KiesAfbeelding();
    void HaalBeeldWeg();
    void SlaOp();
    void KopieMaak();
    void Verwijder();
    void NieuweActie();
    void VulVoorbeeld(int nummer);
    TWebsiteActie* Huidig();

    QWidget* FForm;
    QPointer<QWidget> FLayout;
    std::vector<TWebsiteActie> FLijst;
    int FHuidig = -1;
    TKvlFilterBalk* FBalk = nullptr;
    TKvlGrid* FGrid = nullptr;
    QWidget* FEditor = nullptr;
    bool FStil = false;
    QLineEdit* EdTitel = nullptr;
    QLineEdit* EdOndertitel = nullptr;
    QLineEdit* EdKnopTekst = nullptr;
    QLineEdit* EdLink = nullptr;
    QLineEdit* EdKleur = nullptr;
    QPlainTextEdit* MemTekst = nullptr;
    TKvlDatumVeld* DtVan = nullptr;
    TKvlDatumVeld* DtTot = nullptr;
    QCheckBox* VkActief = nullptr;
    QCheckBox* VkBalk = nullptr;
    QComboBox* CbKnop = nullptr;
    TKvlLabel* LblStand = nullptr;
    QLabel* LblAfbeelding = nullptr;
    QLabel* ImgVoorbeeld = nullptr;
    QByteArray FNieuwBeeld;
    QString FNieuwMime;
    bool FBeeldWeg = false;
    // A new action, and a copy per source action: after a lost answer the
    // next press finds what the post made.
    TSchrijfActie<int> FNieuw{QStringLiteral("De actie is misschien al opgeslagen. Toch nog een keer opslaan?")};
    TSchrijfActie<int> FKopie{QStringLiteral("De kopie is misschien al gemaakt. Toch nog een keer kopiëren?")};
    // Per action id: a delete whose answer was lost.
    TSchrijfActie<> FVerwijderen;
};
