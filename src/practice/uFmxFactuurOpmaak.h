#pragma once
// The invoice layout: the practice data on the invoice and its texts on the
// left, logo and look on the right. The server renders every invoice from
// this one record; the preview asks it for a sample.

#include "uEntities.h"
#include "uSchermen.h"
#include "uUitkomst.h"

#include <QImage>
#include <QJsonObject>
#include <QPointer>
#include <QSize>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TKvlFilterBalk;
class TKvlScroll;
class TKvlVlak;

// "#RRGGBB" or "RRGGBB" (blanks around ignored) as an opaque colour.
bool LeesKleur(const QString& tekst, TAlphaColor& kleur);
// "#" and six upper-case hex digits.
QString KleurTekst(TAlphaColor kleur);
// The stored logo's size: at most 800 x 400, never enlarged, halves to even, at least 1.
QSize LogoMaat(int breedte, int hoogte);
// The picture at LogoMaat, drawn on opaque white.
QImage LogoBeeld(const QImage& bron);
// The width field after a new logo of this size: "30" for a logo less than
// 1.5 times as wide as high, else "45" when the field held less than 20.
QString LogoBreedteNaKeuze(const QSize& maat, const QString& huidig);
// A whole number from the trimmed text, 0 when it is none.
int LeesHeelGetal(const QString& tekst);
QString StandaardVoetTekst();

QString LeesGegeven(const QString& sleutel);
void SchrijfGegeven(const QString& sleutel, const QString& waarde);

class TFmxFactuurOpmaak : public TFmxScherm {
    Q_OBJECT
public:
    TFmxFactuurOpmaak(QObject* eigenaar, QWidget* vorm, QWidget* ouder);
    ~TFmxFactuurOpmaak() override;

    void Laad() override;
    bool Terug() override { return false; }
    bool Online() const { return IsOnline(); }

    bool Bewaar();
    void OpslaanTik();
    void VoorbeeldTik();
    void KiesLogo();
    // A chosen picture file; the part of KiesLogo after the dialog.
    void ZetLogoBestand(const QString& pad);
    void GeenLogo();

    TKvlFilterBalk* Balk() const { return FBalk; }
    const QByteArray& Logo() const { return FLogo; }
    QSize LogoGrootte() const { return QSize(FLogoB, FLogoH); }
    bool HeeftRecord() const { return FOpmaak.has_value(); }
    TAlphaColor StaalKleur() const;

    QLineEdit *EdNaam = nullptr, *EdAdres = nullptr, *EdPcp = nullptr, *EdTelefoon = nullptr, *EdEmail = nullptr,
              *EdKvk = nullptr, *EdBtw = nullptr, *EdIban = nullptr, *EdLogoMm = nullptr, *EdKleur = nullptr,
              *EdTitel = nullptr;
    QCheckBox *VkQr = nullptr, *VkPraktijk = nullptr, *VkRegistratie = nullptr, *VkAdresRechts = nullptr,
              *VkBtwSpec = nullptr, *VkBalk = nullptr;
    QComboBox *CbPositie = nullptr, *CbLetter = nullptr;
    QPlainTextEdit *MemKop = nullptr, *MemVoet = nullptr;
    QLabel* ImgLogo = nullptr;
    TKvlVlak* RectKleur = nullptr;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Bouw();
    // The layout's column beside the practice data where both fit, else
    // under it in one scroll box.
    void SchikKolommen();
    void ToonLogo();
    void ZetStaal();
    // The layout's own fields: available after a read, else empty and off.
    void ZetOpmaakGelezen(bool gelezen);

    QWidget* FForm;
    QPointer<QWidget> FLayout;
    TKvlFilterBalk* FBalk = nullptr;
    std::optional<TFactuurOpmaak> FOpmaak;
    bool FEigen = false;
    QByteArray FLogo;
    int FLogoB = 0;
    int FLogoH = 0;
    TKvlScroll* FLinks = nullptr;
    TKvlScroll* FRechts = nullptr;
    QWidget* FRechtsVlak = nullptr;  // the layout's column, in FRechts or under the data
    int FLinksNodig = 0;
    QPushButton* FStandaardKnop = nullptr;
    // The practice data as loaded: only a changed text is written back.
    std::vector<std::pair<QString, QString>> FGeladen;
    // The last read failed: a save would post a second layout.
    bool FLeesFout = false;
    // The post of the new layout, whose answer may be lost.
    TSchrijfActie<int> FNieuw;
    // Stored choices this program does not know (from a newer server): they
    // go back as they were while the user leaves the choice empty.
    QJsonObject FOnbekend;
};
