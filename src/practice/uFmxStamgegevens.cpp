#include "uFmxStamgegevens.h"

#include "uEntities.h"
#include "uFmxBeheer.h"
#include "uFout.h"
#include "uGebruikersTekst.h"
#include "uKvlBouw.h"
#include "uKvlVenster.h"
#include "uStamgegevens.h"
#include "uUitkomst.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <array>
#include <memory>

void KamersVenster(QWidget* vorm, int vestigingId, const QString& naam)
{
    auto* V = new TKvlVenster(vorm, QStringLiteral("Behandelkamers \u2013 ") + naam, 680, 460);
    auto* vlak = new QWidget(V->Inhoud()->Inhoud());
    vlak->setObjectName(QStringLiteral("Kamers"));
    V->Veld(QString(), vlak, 340);
    // Owned by the dialog: it goes when the dialog is closed. No connection
    // test of its own, as the list it came from had one.
    auto* scherm = new TFmxBeheer(V, vorm, vlak, KamersConfig(vestigingId));
    QPointer<TKvlVenster> v = V;
    V->Knop(QStringLiteral("Sluiten"), [v] { if (v) v->Sluit(); }, true, true, 100);
    V->Toon();
    scherm->Laad();
}

namespace {

struct TWerktijden {
    QPointer<TKvlVenster> V;
    int MedId = 0;
    std::vector<TWerktijd> Bestaand;
    // A save is fourteen requests: after any failure the store may hold part
    // of a week, which the next save reads first.
    TSchrijfActie<> Opslag;
    std::array<QCheckBox*, 7> Werkt{};
    std::array<QLineEdit*, 7> Van{};
    std::array<QLineEdit*, 7> Tot{};
};

QString WeekQuery(int medId)
{
    return QStringLiteral("$filter=Medewerker/Id eq %1&$orderby=DagVanWeek").arg(medId);
}

void SlaOp(const std::shared_ptr<TWerktijden>& st)
{
    if (!st->V || st->V->Gesloten())
        return;
    for (int d = 0; d < 7; ++d)
        if (!IsWerktijd(st->Van[size_t(d)]->text()) || !IsWerktijd(st->Tot[size_t(d)]->text())) {
            KvlMelding(QStringLiteral("Schrijf de tijden van ") + DagNamen()[d] + QStringLiteral(" als 09:00 en 17:00."));
            return;
        }
    try {
        st->Opslag.Voer(
            [st] {
                auto& client = TClientSession::Instance().Client();
                for (const TWerktijd& w : st->Bestaand)
                    client.Delete(w);
                TBeheerObj m = TBeheerData::Haal<TMedewerker>(st->MedId);
                if (!m)
                    throw EKvlFout(QStringLiteral("De medewerker is niet gevonden."));
                for (int d = 0; d < 7; ++d) {
                    TWerktijd w;
                    w.Medewerker.Zet(Als<TMedewerker>(m));
                    w.DagVanWeek = d + 1;
                    w.Werkt = st->Werkt[size_t(d)]->isChecked();
                    w.StartTijd = st->Van[size_t(d)]->text().trimmed();
                    w.EindTijd = st->Tot[size_t(d)]->text().trimmed();
                    client.Post(w);
                }
            },
            // What is stored now is what the next save replaces. Kept by
            // the state itself: a plain pointer, no cycle.
            [w = st.get()] {
                w->Bestaand = TClientSession::Instance().Client().List<TWerktijd>(WeekQuery(w->MedId));
                return false;
            },
            TNaFout::Elke);
    } catch (const std::exception& e) {
        KvlMelding(QStringLiteral("Opslaan is niet gelukt: ") + GebruikersTekst(e));
        return;
    }
    st->V->Sluit();
    KvlMelding(QStringLiteral("Werktijden opgeslagen. Online boekbare tijden volgen deze werktijden direct."));
}

} // namespace

void WerktijdenVenster(QWidget* vorm, int medewerkerId, const QString& naam)
{
    auto st = std::make_shared<TWerktijden>();
    st->MedId = medewerkerId;
    try {
        st->Bestaand = TClientSession::Instance().Client().List<TWerktijd>(WeekQuery(medewerkerId));
    } catch (const std::exception& e) {
        KvlMelding(GebruikersTekst(e));
        return;
    }
    auto* V = new TKvlVenster(vorm, QStringLiteral("Werktijden \u2013 ") + naam, 520, 470);
    st->V = V;
    V->Tekst(QStringLiteral("Online boekbare tijden volgen deze werktijden. Afwijkingen per dag en afwezigheid: Rooster."), 0);
    for (int d = 0; d < 7; ++d) {
        QWidget* rij = V->Rij(44);
        // Seven rows of 44 fill the card; no gap of the builder's between them.
        QMargins m = KvlMargesVan(rij);
        m.setTop(0);
        KvlZetMarges(rij, m);
        auto* werkt = new QCheckBox(DagNamen()[d], V->Inhoud()->Inhoud());
        werkt->setObjectName(QStringLiteral("Werkt.%1").arg(d + 1));
        V->Kolom(rij, QStringLiteral(" "), werkt, 130, false);
        QLineEdit* van = V->Invoer(QStringLiteral("Van"), QStringLiteral("09:00"), rij, 90);
        van->setObjectName(QStringLiteral("Van.%1").arg(d + 1));
        QLineEdit* tot = V->Invoer(QStringLiteral("Tot"), QStringLiteral("17:00"), rij, 90);
        tot->setObjectName(QStringLiteral("Tot.%1").arg(d + 1));
        // A caption of 18 and a control of 26 fill the row of 44.
        for (QWidget* c : {static_cast<QWidget*>(werkt), static_cast<QWidget*>(van), static_cast<QWidget*>(tot)})
            KvlDock(c, KvlUitlijn::Boven, {}, -1, 26);
        st->Werkt[size_t(d)] = werkt;
        st->Van[size_t(d)] = van;
        st->Tot[size_t(d)] = tot;
    }
    // Of two rows for one day the later wins; other day numbers are not shown.
    for (const TWerktijd& w : st->Bestaand) {
        if (w.DagVanWeek < 1 || w.DagVanWeek > 7)
            continue;
        const size_t d = size_t(w.DagVanWeek - 1);
        st->Werkt[d]->setChecked(w.Werkt);
        st->Van[d]->setText(w.StartTijd);
        st->Tot[d]->setText(w.EindTijd);
    }
    V->Knop(QStringLiteral("Opslaan"), [st] { SlaOp(st); }, true, true, 100);
    V->Knop(QStringLiteral("Annuleren"), [st] { if (st->V) st->V->Sluit(); }, false, true, 100);
    V->Toon();
}
