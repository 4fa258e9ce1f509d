#pragma once
// Shared by the screens that pick an employee: the staff picker, and the
// caption of a picker button.

#include <QString>
#include <functional>

class QWidget;

// Shows "Welke medewerker?" over the window with the active staff, with
// alleTekst first when metAlle (picking it answers 0 and alleTekst).
// Returns at once; opGekozen runs once on a pick, never on cancel.
void KvlKiesMedewerker(QWidget* vorm, bool metAlle, const QString& alleTekst,
                       std::function<void(int id, const QString& naam)> opGekozen);
// Puts the text on a button: a plain button's own caption, or the caption
// label directly inside a toolkit button. Null changes nothing.
void ZetKnopTekst(QWidget* knop, const QString& tekst);

// ---- the staff roster ----

#include "uKvlGrid.h"
#include "uPraktijkData.h"
#include "uSchermen.h"

#include <QPointer>
#include <array>
#include <vector>

class TKvlLijstDetail;

// What the user typed in the day dialog, before it is stored.
struct TRoosterInvoer {
    bool GeenDienst = false;
    bool ZelfdeAlsWerk = false;
    bool NietOnline = false;
    QString Werk;
    QString Online;
};
// The work and online texts to store; false with the message to show.
bool RoosterOpslagTijden(const TRoosterInvoer& in, QString& werk, QString& online, QString& melding);
// The grid's "Online" text of a day.
QString RoosterOnlineTekst(const TRoosterDag& d);
// The ten cell texts of a day row.
QStringList RoosterRijTeksten(const TRoosterDag& d);
// The cell style of a day in column kolom.
void RoosterCelOpmaak(const TRoosterDag& d, int kolom, const QDate& vandaag, TKvlCelOpmaak& o);
// The lower-case day name, Monday first.
QString RoosterDagNaam(const QDate& d);
// A new absence: midnight to midnight, or the day with the two times of day.
std::pair<QDateTime, QDateTime> AfwezigPeriode(const QDate& dag, bool heleDag, const QTime& van, const QTime& tot);

class TFmxRooster : public TFmxScherm {
    Q_OBJECT
public:
    static constexpr std::array<const char16_t*, 7> DagNamen = {u"maandag",   u"dinsdag", u"woensdag", u"donderdag",
                                                                u"vrijdag",   u"zaterdag", u"zondag"};

    TFmxRooster(QObject* eigenaar, QWidget* vorm, QWidget* ouder);
    ~TFmxRooster() override;

    void Laad() override;
    bool Terug() override;

    void MedewerkerTik();
    void VorigeWeek();
    void DezeWeek();
    void VolgendeWeek();
    void DagWijzigenTik();
    void DagTik(int index);

    TKvlGrid* Grid() const { return FGrid; }
    QWidget* MedKnop() const { return FMedKnop; }
    int MedewerkerId() const { return FMedewerkerId; }
    int Week() const { return FWeek; }
    QDate Maandag() const;
    const std::vector<TRoosterDag>& Dagen() const { return FDagen; }

private:
    void BouwDesktop();
    void ZetMedewerker(int id, const QString& naam);
    void VulLijst();
    void VulGrid();
    void DagVenster(int index);

    QWidget* FForm;
    QPointer<QWidget> FVlak;
    TKvlLijstDetail* FLD = nullptr;
    QWidget* FMedKnop = nullptr;
    int FMedewerkerId = 0;
    QString FMedewerkerNaam;
    int FWeek = 0;
    std::vector<TRoosterDag> FDagen;
    TKvlGrid* FGrid = nullptr;
};
