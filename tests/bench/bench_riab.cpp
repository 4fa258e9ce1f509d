// A risk-inventory form's "onderzoek" page (33 questions, 16 of them per
// foot) rebuilt as after a choice, against the same controls made bare in
// a QVBoxLayout in a QScrollArea.

#include "BenchMeting.h"
#include "BenchOpzet.h"
#include "NepServer.h"
#include "TestOmgeving.h"
#include "uClientSession.h"
#include "uIosDossier.h"
#include "uJsonSchrijver.h"
#include "uKvlBouw.h"
#include "uRiabDefinitie.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// Rebuilds the "onderzoek" page of a TIosRiab form and, beside it, a plain widget tree with
// controls for the same questions. Antwoorden makes one set of answers, which reaches the form
// through the fake server's reply and the bare side through TRiabAntwoorden. TOpzet opens the
// session, the form and the scroll area in that order, and Herbouw then has both sides replace
// their content. Each rebuild ends with Klaar, so that handling the pending events and deferred
// deletions belongs to the work on both sides.
const TRiabTabblad& Onderzoek()
{
    return *RiabDefinitie().ZoekTab(u"onderzoek");
}

// Every question of the page answered: the first option, both feet, the
// first two options of a multiple choice.
QString Antwoorden()
{
    TJsonSchrijver w;
    w.BeginObject();
    std::map<QString, QString> a;
    for (const auto& v : Onderzoek().Vragen) {
        // A question without options has no first one, so `value` falls back to the word "tekst".
        const QString eerste = v->Opties.value(0, QStringLiteral("tekst"));
        // Tested before the question type, so a question per foot gets the same single value under
        // its .l and .r keys, whatever its type.
        if (v->PerVoet) {
            a[v->Code + QStringLiteral(".l")] = eerste;
            a[v->Code + QStringLiteral(".r")] = eerste;
        } else if (v->VraagType == rvMeerkeuze) {
            // The bar is the separator on which KaleInhoud splits the answer again. `value` gives
            // an empty string for an index the list does not have.
            a[v->Code] = v->Opties.value(1) + QLatin1Char('|') + v->Opties.value(2);
        } else if (v->VraagType == rvDatum) {
            a[v->Code] = QStringLiteral("2026-03-01");
        } else {
            a[v->Code] = eerste;
        }
    }
    for (const auto& [k, w2] : a)
        w.Naam(k).Tekst(w2);
    w.EindObject();
    return w.ResultaatTekst();
}

QLabel* Label(const QString& s, int grootte, bool vet)
{
    auto* l = new QLabel(s);
    QFont f = l->font();
    // Sizes are scaled to points by 0.75: 12 becomes 9 pt.
    f.setPointSizeF(grootte * 0.75);
    f.setBold(vet);
    l->setFont(f);
    l->setWordWrap(true);
    return l;
}

// The same controls as the page, each filled from the answers, in a plain
// vertical layout.
QWidget* KaleInhoud(const TRiabAntwoorden& a)
{
    // Returned without a parent; the scroll area takes ownership in `setWidget`. The layout
    // parents the controls to this widget, so deleting it removes them too.
    auto* inhoud = new QWidget;
    auto* lay = new QVBoxLayout(inhoud);
    lay->addWidget(Label(Onderzoek().Intro, 13, false));
    for (const auto& vp : Onderzoek().Vragen) {
        const TRiabVraag& v = *vp;
        // Visibility depends on the answers, so a question they hide gets no controls here.
        if (!TRiabDefinitie::VraagZichtbaar(Onderzoek(), v, a))
            continue;
        lay->addWidget(Label(v.Tekst, 15, true));
        if (!v.Uitleg.isEmpty())
            lay->addWidget(Label(v.Uitleg, 12, false));
        if (v.NietGedaan)
            lay->addWidget(new QCheckBox(QStringLiteral("Test niet gedaan")));
        // One key per control: a question per foot yields two, and so two labelled controls, any
        // other question just its code.
        const QStringList sleutels = v.PerVoet ? QStringList{v.Code + QStringLiteral(".l"), v.Code + QStringLiteral(".r")}
                                               : QStringList{v.Code};
        for (const QString& s : sleutels) {
            if (v.PerVoet)
                lay->addWidget(Label(s.endsWith(QLatin1Char('l')) ? QStringLiteral("Links") : QStringLiteral("Rechts"), 13, true));
            const QString w = a.Waarde(s);
            switch (v.VraagType) {
            case rvTekst:
                lay->addWidget(new QLineEdit(w));
                break;
            case rvMemo: {
                auto* m = new QPlainTextEdit(w);
                m->setFixedHeight(96);
                lay->addWidget(m);
                break;
            }
            case rvKeuze: {
                auto* cb = new QComboBox;
                cb->addItem(QString());
                cb->addItems(v.Opties);
                // The empty item added first shifts the options by one: the first option is index
                // 1, and an answer not in the list gives -1 + 1 = 0, the empty item.
                cb->setCurrentIndex(int(v.Opties.indexOf(w)) + 1);
                lay->addWidget(cb);
                break;
            }
            case rvMeerkeuze: {
                const QStringList delen = w.split(QLatin1Char('|'));
                for (const QString& o : v.Opties) {
                    auto* c = new QCheckBox(o);
                    c->setChecked(delen.contains(o));
                    lay->addWidget(c);
                }
                break;
            }
            case rvDatum: {
                auto* rij = new QWidget;
                auto* h = new QHBoxLayout(rij);
                // The day Antwoorden fills in, 2026-03-01, already written in display order, so no
                // date is converted here.
                h->addWidget(new QLineEdit(QStringLiteral("01-03-2026")));
                h->addWidget(new QPushButton(QStringLiteral("Vandaag")));
                lay->addWidget(rij);
                break;
            }
            }
        }
    }
    lay->addStretch();
    return inhoud;
}

struct TOpzet : TBenchSessie {
    TOpzet()
    {
        const QString antwoorden = Antwoorden();
        // The reply must be in place before `Open(1)` asks for the form. The answers travel as a
        // JSON text inside the JSON object.
        server.Antwoord(QStringLiteral("GET"), QStringLiteral("riab-svc/Haal"),
                        TNepAntwoord::Json(200, QJsonDocument(QJsonObject{{QStringLiteral("Id"), 1},
                                                                          {QStringLiteral("KlantId"), 5},
                                                                          {QStringLiteral("Status"), QStringLiteral("concept")},
                                                                          {QStringLiteral("Sims"), -1},
                                                                          {QStringLiteral("AntwoordenJson"), antwoorden}})
                                                    .toJson(QJsonDocument::Compact)));
        OpenSessie();
        a.LeesJson(antwoorden);
        vorm.resize(1400, 860);
        TKvlDock::Van(&vorm);
        vorm.show();
        riab = std::make_unique<TIosRiab>(&vorm);
        riab->Open(1);
        // A page name that is not found gives index -1; Herbouw checks the open page before it
        // measures anything.
        riab->Kiezer()->setCurrentIndex(int(riab->Paginas().indexOf(QStringLiteral("onderzoek"))));
        Klaar();
        kaal.resize(1384, 660);
        kaal.setWidgetResizable(true);
        kaal.setWidget(KaleInhoud(a));
        kaal.show();
        Klaar();
    }
    static void Klaar()
    {
        // `processEvents` alone can leave objects from `deleteLater` waiting, so their deletion is
        // sent explicitly, for all receivers. The second pass handles the events those deletions
        // cause.
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
    TRiabAntwoorden a;
    QWidget vorm;
    // Declared after `vorm`, so it is destroyed before the form it was built on.
    std::unique_ptr<TIosRiab> riab;
    QScrollArea kaal;
};

void Herbouw(benchmark::State& state, bool meetEigen)
{
    // A fresh set-up for each call, destroyed on return along with its widgets.
    TOpzet o;
    if (o.riab->Pagina() != QStringLiteral("onderzoek")) {
        state.SkipWithError("de pagina onderzoek is niet open");
        return;
    }
    BeurtOmBeurt(state, meetEigen,
                 [&] {
                     o.riab->Herbouw(true);
                     TOpzet::Klaar();
                     return o.riab->Pagina() == QStringLiteral("onderzoek");
                 },
                 [&] {
                     // `takeWidget` hands ownership back, so the old content is deleted here,
                     // before the new one is built.
                     delete o.kaal.takeWidget();
                     o.kaal.setWidget(KaleInhoud(o.a));
                     TOpzet::Klaar();
                     return o.kaal.widget() != nullptr;
                 });
}

// Registers at program start, as a side effect of initialising the constant.
const bool Geregistreerd = [] {
    RegistreerBeide("Riab_Herbouw", Herbouw, 1.5);
    return true;
}();

} // namespace
