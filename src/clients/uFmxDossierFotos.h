#pragma once
// The photo page of the client card: the client's photos by date with their
// description, the chosen one shown fitted, and adding a photo from a file.

#include "uEntities.h"
#include "uKvlBouw.h"
#include "uUitkomst.h"

#include <QImage>
#include <QObject>
#include <vector>

class QLineEdit;

// The chosen photo, drawn fitted and centred in its box.
class TFotoBeeld : public QWidget {
    Q_OBJECT
public:
    explicit TFotoBeeld(QWidget* ouder);
    void Zet(const QImage& beeld);
    const QImage& Beeld() const { return FBeeld; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QImage FBeeld;
};

class TFmxDossierFotos : public QObject {
    Q_OBJECT
public:
    TFmxDossierFotos(QObject* eigenaar, QWidget* vorm, QWidget* ouder);

    void Laad(int klantId);
    void KiesFoto(int index);
    void ToevoegenTik();
    int Gekozen() const { return FGekozen; }
    int Aantal() const { return int(FFotos.size()); }

    QWidget* FForm;
    TKvlScroll* FLijst = nullptr;
    TFotoBeeld* FBeeld = nullptr;
    QLineEdit* edOmschrijving = nullptr;
    TKvlKnopVlak* FKnopToevoegen = nullptr;

private:
    void VulLijst();
    void Voeg(const QByteArray& bytes, const QString& omschrijving);

    int FKlantId = 0;
    std::vector<TDossierFoto> FFotos;
    // After a lost answer the next add of the same photo reads the photos first.
    TSchrijfActie<> FToevoegen;
    int FGekozen = -1;
};
