// Every toolkit element on one page, to look at as a user would.
// kvl_galerij [--beeld bestand.png]: with --beeld it saves the page and quits.

#include "uFmxZijmenu.h"
#include "uKvlBouw.h"
#include "uKvlVenster.h"
#include "uQrCode.h"

#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTimer>

namespace {
// Draws a QR code as large as whole pixels per module allow, centred in the widget. The matrix is
// made once, in the constructor; a repaint or resize only scales it anew.
class QrVlak : public QWidget {
public:
    QrVlak(QWidget* ouder, const QString& tekst) : QWidget(ouder), FM(MaakQrCode(tekst, TQrFoutcorrectie::qfMidden)) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        const int n = FM.Size + 8;  // light border of four modules
        // Whole pixels keep the modules equally large. With 21 modules n is 29, so a widget of 200
        // by 300 gets 200 / 29 = 6 pixels each. Below n pixels the size stays 1 and the code runs
        // past the edge.
        const int m = std::max(1, std::min(width(), height()) / n);
        // Half of what is left over, plus the border of four modules: in that example x0 is (200 -
        // 174) / 2 + 24 = 37 and y0 is (300 - 174) / 2 + 24 = 87.
        const int x0 = (width() - n * m) / 2 + 4 * m, y0 = (height() - n * m) / 2 + 4 * m;
        for (int y = 0; y < FM.Size; ++y)
            for (int x = 0; x < FM.Size; ++x)
                if (QrModule(FM, x, y))
                    p.fillRect(x0 + x * m, y0 + y * m, m, m, Qt::black);
    }

private:
    TQrMatrix FM;
};

// A coloured panel docked with a margin of 6 on its sides. Callers pass -1 for a size they leave
// open: the height of a panel docked left, the width of one docked at the top, both for one that
// fills.
QWidget* Paneel(QWidget* ouder, KvlUitlijn u, int b, int h, TAlphaColor kleur)
{
    auto* w = new TKvlVlak(ouder);
    w->ZetVulling(kleur);
    KvlDock(w, u, QMargins(6, 6, 6, 6), b, h);
    return w;
}
}

// Builds the page from left to right, shows it, and leaves the card dialog and the picture to
// timers that run once the event loop has started.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const TKvlThema t = Thema();
    QString beeld;
    // The loop stops one short of the end, so --beeld without a file name after it is ignored;
    // given twice, the last one counts.
    for (int i = 1; i + 1 < argc; ++i)
        if (QString::fromLocal8Bit(argv[i]) == QStringLiteral("--beeld"))
            beeld = QString::fromLocal8Bit(argv[i + 1]);

    // On the stack and declared after app, so the window with its children is gone before the
    // application object is.
    TKvlVlak venster(nullptr);
    venster.setWindowTitle(QStringLiteral("Kravelin – toolkit"));
    venster.ZetVulling(t.Achtergrond);
    venster.resize(1600, 1000);
    TKvlDock::Van(&venster);

    // Side menu.
    auto* menu = new TFmxZijmenu(&venster, &venster);
    auto* g1 = menu->Groep(QStringLiteral("Agenda"));
    // The second argument is the key by which Kies finds the item further on; the third is what
    // the user reads. The items have no action here.
    menu->Item(g1, QStringLiteral("agenda"), QStringLiteral("Agenda"), nullptr);
    menu->Item(g1, QStringLiteral("wachtlijst"), QStringLiteral("Wachtlijst"), nullptr);
    auto* g2 = menu->Groep(QStringLiteral("Financieel"));
    menu->Item(g2, QStringLiteral("facturen"), QStringLiteral("Facturen"), nullptr);
    menu->Item(g2, QStringLiteral("kassa"), QStringLiteral("Kassa"), nullptr);
    menu->Item(g2, QStringLiteral("kasboek"), QStringLiteral("Kasboek"), nullptr);
    auto* g3 = menu->Groep(QStringLiteral("Beheer"));
    menu->Item(g3, QStringLiteral("gebruikers"), QStringLiteral("Gebruikers"), nullptr);
    menu->Klaar();
    // One group closed and one item chosen, so that the page has both states of the menu to look
    // at.
    g3->ZetOpen(false);
    menu->ZetGebruiker(QStringLiteral("Anna de Vries"));
    menu->Kies(QStringLiteral("kassa"));

    // Column of builders, group card, rows and switch.
    auto* kolom = new TKvlScroll(&venster);
    KvlDock(kolom, KvlUitlijn::Links, {}, 400);
    KvlTekst(kolom, QStringLiteral("Bouwstenen"), t.TitelGrootte, t.Tekst, true);
    // Long enough to wrap at this column's width, with accents, the ĳ ligature, the euro sign and
    // a dash, so that a missing glyph or a bad line break shows.
    KvlTekst(kolom, QStringLiteral("Een tekst die over meer regels loopt: ë, é, ĳ en € 1.234,50 — de datum is ")
                        + DatumTekst(QDate(2026, 12, 15)) + QStringLiteral("."),
             t.TekstGrootte, t.TekstZacht, false);
    KvlZoekVeld(kolom, QStringLiteral("Zoek een klant"));
    KvlVeld(kolom, QStringLiteral("Naam"), QStringLiteral("Voornaam en achternaam"))->setText(QStringLiteral("Zoë Jansen"));
    KvlMemoVeld(kolom, QStringLiteral("Notitie"), 50)->setPlainText(QStringLiteral("Eelt op de hiel, volgende keer nakijken."));
    KvlKnop(kolom, QStringLiteral("Opslaan"), 0, nullptr);
    KvlKnop(kolom, QStringLiteral("Annuleren"), 1, nullptr);
    KvlKnop(kolom, QStringLiteral("Verwijderen"), 2, nullptr);
    new TKvlSegment(kolom, {QStringLiteral("Dag"), QStringLiteral("Week"), QStringLiteral("Maand")}, nullptr);
    // Rows go in first and Klaar follows the last one; the other groups on this page keep that
    // order too.
    auto* groep = new TKvlGroep(kolom, QStringLiteral("Facturen"));
    auto* r1 = groep->Rij(1, QStringLiteral("F2026-0012 · J. de Boer"), QStringLiteral("15-12-2026"),
                          EuroTekst(Currency::VanEenheden(456000)), [](int) {});
    r1->ZetLabel(QStringLiteral("Open"), t.Waarschuwing);
    // The awkward row: two lines of detail, a negative amount, a label and the chosen state
    // together.
    auto* r2 = groep->Rij(2, QStringLiteral("F2026-0011 · M. Bakker"), QStringLiteral("Pedicure basis\nNagels knippen"),
                          EuroTekst(Currency::VanEenheden(-125000)), [](int) {});
    r2->ZetLabel(QStringLiteral("Credit"), t.Paars);
    r2->ZetGekozen(true);
    // No callback and an empty detail text, unlike the two rows above.
    auto* r3 = groep->Rij(3, QStringLiteral("Zonder tik"), QString(), QStringLiteral("12"));
    r3->ZetLabel(QStringLiteral("Betaald"), t.Goed);
    groep->TekstRij(QStringLiteral("Een tekstregel in de kaart."), 0);
    groep->Klaar();
    auto* kleuren = new TKvlGroep(kolom, QStringLiteral("Kleuren"));
    // Made without a parent and handed to the card at once; the swatches are then built inside it.
    auto* strook = new QWidget;
    kleuren->Voeg(strook, 30);
    for (TAlphaColor k : {t.Primair, t.PrimairLicht, t.Accent, t.Tekst, t.TekstZacht, t.Lijn, t.Achtergrond, t.Goed,
                          t.Waarschuwing, t.Fout, t.Paars}) {
        auto* v = new TKvlVlak(strook);
        v->ZetVulling(k);
        v->ZetHoek(4);
        // The right margin is 0 because the next swatch brings its own 4 at the left; with 4 on
        // both sides the gaps would double.
        KvlDock(v, KvlUitlijn::Links, QMargins(4, 4, 0, 4), 28);
    }
    // The text is an SVG path: from (10, 6) by way of (13.17, 12) to (10, 18) and the tip at (16,
    // 12), an arrowhead pointing right.
    auto* ic = KvlIcoon(strook, QStringLiteral("M10 6L8.59 7.41 13.17 12l-4.58 4.59L10 18l6-6z"), t.Primair, 24);
    KvlZetUitlijn(ic, KvlUitlijn::Links);
    kleuren->Klaar();

    // List and detail, wide.
    auto* rechts = new QWidget(&venster);
    // Docked after the menu and the column, to fill the width they leave.
    KvlDock(rechts, KvlUitlijn::Vullen);
    auto* boven = Paneel(rechts, KvlUitlijn::Boven, -1, 430, t.Vlak);
    auto* ld = new TKvlLijstDetail(boven);
    auto* zoek = KvlZoekVeld(ld->LijstBoven(), QStringLiteral("Zoeken"));
    Q_UNUSED(zoek);
    KvlZetHoogte(ld->LijstBoven(), 40);
    auto* lijst = new TKvlGroep(ld->Lijst(), QStringLiteral("Klanten"));
    const char* namen[] = {"Bakker, M.", "Boer, J. de", "Dijk, P. van", "Jansen, Z."};
    // The second row is the chosen one, as the detail beside it shows the same customer.
    for (int i = 0; i < 4; ++i)
        lijst->Rij(i + 1, QString::fromUtf8(namen[i]), QStringLiteral("Utrecht"), QString(), [](int) {})->ZetGekozen(i == 1);
    lijst->Klaar();
    auto* detail = ld->NieuwDetail();
    KvlTekst(detail, QStringLiteral("J. de Boer"), t.TitelGrootte, t.Tekst, true);
    auto* dg = new TKvlGroep(detail, QStringLiteral("Contact"));
    dg->Rij(1, QStringLiteral("Telefoon"), QString(), QStringLiteral("06-12345678"));
    dg->Rij(2, QStringLiteral("E-mail"), QStringLiteral("j.deboer@voorbeeld.nl"), QString());
    dg->Klaar();
    // Called once the detail has its contents.
    ld->ToonDetail();

    // QR, the choice sheet and the card dialog, each over its own panel.
    auto* onder = new QWidget(rechts);
    KvlDock(onder, KvlUitlijn::Vullen);
    auto* qrPaneel = Paneel(onder, KvlUitlijn::Links, 220, -1, t.Vlak);
    KvlTekst(qrPaneel, QStringLiteral("QR-code (niveau M)"), t.KopGrootte, t.Primair, true);
    // An otpauth address is what authenticator apps read, so the drawn code can be tried with a
    // phone.
    auto* qr = new QrVlak(qrPaneel, QStringLiteral("otpauth://totp/Kravelin:anna?secret=JBFHX9CSUMMI2IFV&issuer=Kravelin"));
    KvlDock(qr, KvlUitlijn::Vullen, QMargins(10, 10, 10, 10));
    auto* keuzePaneel = Paneel(onder, KvlUitlijn::Links, 290, -1, t.Vlak);
    // Placed before the sheet, so that there is something under it to see.
    KvlTekst(keuzePaneel, QStringLiteral("Scherm onder het keuzeblad"), t.TekstGrootte, 0, false);
    KvlKeuze(keuzePaneel, QStringLiteral("Wat wilt u met deze afspraak doen?"),
             {QStringLiteral("Openen"), QStringLiteral("Afrekenen"), QStringLiteral("Annuleren afspraak")}, nullptr, 2);
    auto* kaartPaneel = Paneel(onder, KvlUitlijn::Vullen, -1, -1, t.Vlak);
    KvlTekst(kaartPaneel, QStringLiteral("Scherm onder de kaart"), t.TekstGrootte, 0, false);

    venster.show();
    // The card is sized on the panel's real size, so build it once laid out.
    QTimer::singleShot(0, [&] {
        auto* v = new TKvlVenster(kaartPaneel, QStringLiteral("Afspraak wijzigen"), 520, 0);
        // Date, time and treatment share this row; the fields after them are given none.
        auto* rij = v->Rij(50);
        v->Datum(QStringLiteral("Datum"), QDate(2026, 12, 15), rij, 130);
        v->Invoer(QStringLiteral("Tijd"), QStringLiteral("14:30"), rij, 80);
        v->Keuze(QStringLiteral("Behandeling"), {QStringLiteral("Pedicure basis"), QStringLiteral("Nagels knippen")}, 0, rij, 0);
        v->Invoer(QStringLiteral("Klant"), QStringLiteral("J. de Boer"));
        v->Tekstvak(QStringLiteral("Opmerking"), QStringLiteral("Graag de eerste afspraak van de dag."), 60);
        v->Vink(QStringLiteral("Herinnering sturen"), true);
        v->Tekst(QStringLiteral("De klant krijgt een bevestiging per e-mail."));
        // v is captured by value: the button is pressed long after this function has returned and
        // its local pointer is gone. The references of the outer function stay good, as main waits
        // in exec.
        v->Knop(QStringLiteral("Opslaan"), [v] { v->Sluit(); }, true, true, 100);
        v->Knop(QStringLiteral("Annuleren"), [v] { v->Sluit(); }, false, true, 100);
        v->Knop(QStringLiteral("Verwijderen"), nullptr, false, false, 100);
        v->Toon();
        // The wait gives the dialog time to be laid out and painted before the window is grabbed.
        // Without --beeld the page stays open until the user closes it.
        if (!beeld.isEmpty())
            QTimer::singleShot(300, [&] {
                // The picture's format follows from the file name's extension.
                venster.grab().save(beeld);
                app.quit();
            });
    });
    return app.exec();
}
