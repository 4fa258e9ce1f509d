/*
 * Defines the four appointment mails and runs the dialog in which a practice replaces their
 * subject and body. The codes, the display names and the two arrays of the dialog state are tied
 * together by position, 0 to 3. Opening reads eight settings and puts the built-in text where one
 * is empty; saving goes the other way and stores an empty value where a text equals the built-in
 * one. In between, the edits live in one state object, which takes over the visible fields before
 * a switch of kind and before a save.
 */
#include "uMailSjablonen.h"

#include "uClientSession.h"
#include "uEntities.h"
#include "uFmxInstellingen.h"
#include "uGebruikersTekst.h"
#include "uKvlThema.h"
#include "uKvlVeld.h"
#include "uKvlVenster.h"
#include "uPraktijkClient.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <array>
#include <memory>

// The position in this list is the index used throughout the dialog, and the code itself becomes
// part of the setting keys. Renaming a code would leave texts saved under the old key unread.
// Adding one also needs a name at the same position, larger arrays in TMailStaat and higher limits
// where the code counts to 4.
const QStringList& AfspraakMailSoorten()
{
    static const QStringList s{QStringLiteral("Bevestiging"), QStringLiteral("Gewijzigd"),
                               QStringLiteral("Herinnering"), QStringLiteral("Geannuleerd")};
    return s;
}

// Must run in the same order as AfspraakMailSoorten: the choice box shows these names, but its
// index picks the code.
const QStringList& AfspraakMailNamen()
{
    static const QStringList s{QStringLiteral("Afspraakbevestiging"), QStringLiteral("Gewijzigde afspraak"),
                               QStringLiteral("Herinnering (dag van tevoren)"),
                               QStringLiteral("Geannuleerde afspraak")};
    return s;
}

// Only decides which buttons the dialog offers. A new entry must also be added to VulSjabloon, or
// the preview shows it as typed.
const QStringList& AfspraakMailVelden()
{
    static const QStringList s{QStringLiteral("{aanhef}"),      QStringLiteral("{voornaam}"),
                               QStringLiteral("{achternaam}"),  QStringLiteral("{naam}"),
                               QStringLiteral("{datum}"),       QStringLiteral("{tijd}"),
                               QStringLiteral("{eindtijd}"),    QStringLiteral("{behandeling}"),
                               QStringLiteral("{behandelaar}"), QStringLiteral("{locatie}"),
                               QStringLiteral("{praktijk}")};
    return s;
}

// The dialog also measures against these texts: saving compares with them to decide whether a
// practice has a text of its own. A changed word here therefore reaches the dialog of practices
// whose stored value is empty.
std::pair<QString, QString> StandaardAfspraakMail(const QString& soort)
{
    const auto is = [&soort](const char16_t* code) { return soort.compare(QStringView(code), Qt::CaseInsensitive) == 0; };
    if (is(u"Gewijzigd"))
        return {QStringLiteral("Gewijzigde afspraak {datum} {tijd} - {praktijk}"),
                QStringLiteral("Beste {voornaam},\r\n\r\nUw afspraak is verplaatst. De nieuwe afspraak is:\r\n"
                               "{datum} om {tijd} uur - {behandeling} bij {behandelaar}.\r\n{locatie}\r\n\r\n"
                               "In de bijlage vindt u de afspraak voor uw agenda.\r\n"
                               "U ontvangt een dag van tevoren nog een herinnering.\r\n"
                               "Verhinderd? Laat het ons tijdig weten.\r\n\r\nMet vriendelijke groet,\r\n{praktijk}")};
    if (is(u"Geannuleerd"))
        return {QStringLiteral("Afspraak geannuleerd {datum} {tijd} - {praktijk}"),
                QStringLiteral("Beste {voornaam},\r\n\r\nUw afspraak is geannuleerd:\r\n"
                               "{datum} om {tijd} uur - {behandeling} bij {behandelaar}.\r\n\r\n"
                               "Met de bijlage haalt u de afspraak uit uw agenda.\r\n"
                               "Wilt u een nieuwe afspraak maken? Neem gerust contact met ons op.\r\n\r\n"
                               "Met vriendelijke groet,\r\n{praktijk}")};
    if (is(u"Herinnering"))
        return {QStringLiteral("Herinnering: afspraak {datum} {tijd} - {praktijk}"),
                QStringLiteral("Beste {voornaam},\r\n\r\nEen herinnering aan uw afspraak:\r\n"
                               "{datum} om {tijd} uur - {behandeling} bij {behandelaar}.\r\n{locatie}\r\n\r\n"
                               "Verhinderd? Laat het ons tijdig weten.\r\n\r\nMet vriendelijke groet,\r\n{praktijk}")};
    return {QStringLiteral("Afspraakbevestiging {datum} {tijd} - {praktijk}"),
            QStringLiteral("Beste {voornaam},\r\n\r\nHierbij bevestigen wij uw afspraak:\r\n"
                           "{datum} om {tijd} uur - {behandeling} bij {behandelaar}.\r\n{locatie}\r\n\r\n"
                           "In de bijlage vindt u de afspraak voor uw agenda.\r\n"
                           "U ontvangt een dag van tevoren nog een herinnering.\r\n"
                           "Verhinderd? Laat het ons tijdig weten.\r\n\r\nMet vriendelijke groet,\r\n{praktijk}")};
}

// Works on one running copy, a placeholder at a time, so a value put in early is searched again by
// the later steps. {Datum} is filled like {datum}; a name between braces that is not in the table
// stays as typed, and an empty value just removes its placeholder.
QString VulSjabloon(const QString& sjabloon, const TSjabloonWaarden& w)
{
    // {eindtijd} before {tijd}, or "{eind" would be left of it.
    const std::pair<const char16_t*, const QString*> stappen[] = {
        {u"{voornaam}", &w.Voornaam},       {u"{achternaam}", &w.Achternaam}, {u"{naam}", &w.Naam},
        {u"{aanhef}", &w.Aanhef},           {u"{datum}", &w.Datum},           {u"{eindtijd}", &w.EindTijd},
        {u"{tijd}", &w.Tijd},               {u"{behandeling}", &w.Behandeling},
        {u"{behandelaar}", &w.Behandelaar}, {u"{locatie}", &w.Locatie},       {u"{praktijk}", &w.Praktijk}};
    QString s = sjabloon;
    for (const auto& [veld, waarde] : stappen)
        s.replace(QString::fromUtf16(veld), *waarde, Qt::CaseInsensitive);
    return s;
}

// Date and times are given as finished text, because VulSjabloon does no formatting of its own.
TSjabloonWaarden VoorbeeldWaarden()
{
    TSjabloonWaarden w;
    w.Voornaam = QStringLiteral("Noor");
    w.Achternaam = QStringLiteral("van Dijk");
    w.Naam = QStringLiteral("Noor van Dijk");
    w.Aanhef = QStringLiteral("mevrouw Van Dijk");
    w.Datum = QStringLiteral("dinsdag 29 september 2026");
    w.Tijd = QStringLiteral("14:30");
    w.EindTijd = QStringLiteral("15:15");
    w.Behandeling = QStringLiteral("Medische pedicurebehandeling");
    w.Behandelaar = QStringLiteral("Esther");
    w.Locatie = QStringLiteral("Locatie: Praktijk Centrum, Dorpsstraat 1, 1234 AB Plaats.");
    w.Praktijk = QStringLiteral("Pedicurepraktijk Esther");
    return w;
}

std::function<void()> InvoegProc(QPlainTextEdit* memo, const QString& tekst)
{
    // The click handler may outlive the memo; the guarded pointer becomes null when the memo is
    // destroyed, and a click then does nothing.
    QPointer<QPlainTextEdit> doel(memo);
    return [doel, tekst] {
        if (doel)
            KvlVoegInMemo(doel, tekst);
    };
}

// For the code Herinnering the keys are MailOnderwerpHerinnering and MailTekstHerinnering. Reading
// and saving both build their keys here, so a new prefix would cut off texts saved earlier.
QString MailOnderwerpSleutel(const QString& soort) { return QStringLiteral("MailOnderwerp") + soort; }
QString MailTekstSleutel(const QString& soort) { return QStringLiteral("MailTekst") + soort; }

namespace {

// As LeesWaarde, but a failed request raises instead of reading as the
// built-in text, so that a save never overwrites texts it could not read.
QString LeesMailTekst(const QString& sleutel)
{
    QString waarde;
    if (ZoekPraktijkInstelling(sleutel, waarde))
        return waarde;
    // A missing setting and a null value both read as empty text, which the caller replaces by the
    // built-in one. An exception passes through to FmxMailTeksten, which then opens no dialog.
    const std::optional<TInstelling> i = TClientSession::Instance().Client().Get<TInstelling>(sleutel);
    return i ? i->Waarde.value_or(QString()).trimmed() : QString();
}

// Working copy of the four mails with the controls they are edited in. Huidig is the kind now in
// the fields, -1 before the first choice.
struct TMailStaat {
    std::array<QString, 4> Onderwerp;
    std::array<QString, 4> Tekst;
    int Huidig = -1;
    QPointer<TKvlVenster> V;
    QPointer<QComboBox> Keuze;
    QPointer<QLineEdit> EdOnderwerp;
    QPointer<QPlainTextEdit> MemTekst;
    QPointer<TKvlLabel> Voorbeeld;

    void NeemOver()
    {
        // Before the first choice the fields are empty and belong to no kind, so there is nothing
        // to take over.
        if (Huidig < 0 || !EdOnderwerp || !MemTekst)
            return;
        Onderwerp[size_t(Huidig)] = EdOnderwerp->text();
        // The memo keeps bare line feeds; the texts (and the built-in ones
        // they are compared with) break lines with CR LF.
        Tekst[size_t(Huidig)] = KvlMemoTekst(MemTekst, Tekst[size_t(Huidig)]);
    }
};

} // namespace

TKvlVenster* FmxMailTeksten(QWidget* vorm)
{
    auto st = std::make_shared<TMailStaat>();
    const QStringList& soorten = AfspraakMailSoorten();
    try {
        TPraktijkInstellingenReferentie referentie;
        for (int i = 0; i < 4; ++i) {
            const auto [onderwerp, tekst] = StandaardAfspraakMail(soorten.at(i));
            const QString o = MetPraktijkTerugval(MailOnderwerpSleutel(soorten.at(i)),
                                                  LeesMailTekst(MailOnderwerpSleutel(soorten.at(i))));
            const QString t =
                MetPraktijkTerugval(MailTekstSleutel(soorten.at(i)), LeesMailTekst(MailTekstSleutel(soorten.at(i))));
            // Subject and body are judged separately, so a changed subject can go with a built-in
            // body.
            st->Onderwerp[size_t(i)] = o.isEmpty() ? onderwerp : o;
            st->Tekst[size_t(i)] = t.isEmpty() ? tekst : t;
        }
    } catch (const std::exception& e) {
        // All texts are read before any window is made, so a failure on one key leaves nothing
        // half open.
        KvlMelding(QStringLiteral("Mailteksten ophalen mislukt: ") + GebruikersTekst(e));
        return nullptr;
    }

    const TKvlThema t = Thema();
    auto* V = new TKvlVenster(vorm, QStringLiteral("Mailteksten"), 820, 0);
    st->V = V;
    // Starts without a choice, so that selecting index 0 further down is a real change and runs
    // the handler that fills the fields.
    st->Keuze = V->Keuze(QStringLiteral("Mail"), AfspraakMailNamen(), -1);
    st->Keuze->setObjectName(QStringLiteral("Mail"));
    st->EdOnderwerp = V->Invoer(QStringLiteral("Onderwerp"), QString());
    st->EdOnderwerp->setObjectName(QStringLiteral("Onderwerp"));
    st->MemTekst = V->Tekstvak(QStringLiteral("Tekst"), QString(), 220);
    st->MemTekst->setObjectName(QStringLiteral("Tekst"));
    V->Tekst(QStringLiteral("Invulvelden (klik om in de tekst in te voegen op de plek van de cursor):"), t.TekstZacht);
    QWidget* rij = V->Rij(34);
    // Eleven buttons need more than the dialog's width: a second line.
    TKvlDock::Van(rij)->ZetOmslaan(true);
    for (const QString& veld : AfspraakMailVelden()) {
        auto* b = new QPushButton(veld, rij);
        b->setObjectName(QStringLiteral("Veld.") + veld);
        // The button must not take the focus, so the memo keeps it while a placeholder is inserted
        // at its caret.
        b->setFocusPolicy(Qt::NoFocus);
        // The width follows the text: {tijd} has 6 characters and gets 7 x 6 + 16 = 58,
        // {behandelaar} has 13 and gets 107.
        KvlDock(b, KvlUitlijn::Links, QMargins(0, 0, 4, 0), 7 * int(veld.length()) + 16);
        KvlBijKlik(b, InvoegProc(st->MemTekst, veld));
    }
    auto* voorbeeld = new TKvlLabel(V->Inhoud()->Inhoud(), QString());
    voorbeeld->setObjectName(QStringLiteral("Voorbeeld"));
    voorbeeld->setWordWrap(true);
    voorbeeld->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    voorbeeld->ZetLetter(t.KleinGrootte);
    voorbeeld->ZetKleur(t.TekstZacht);
    V->Veld(QString(), voorbeeld, 150);
    // At least 150 high, and as high as the filled-in mail needs: the
    // standard texts are longer than 150 holds.
    voorbeeld->setMinimumHeight(150);
    KvlZetAutoHoogte(voorbeeld, true);
    st->Voorbeeld = voorbeeld;

    // The handlers capture this plain pointer; it stays valid because the OnGesloten callback set
    // below holds the shared one.
    TMailStaat* s = st.get();
    KvlBijWijzig(st->Keuze, [s] {
        // The edits go under the old index first; the other way round, the old text would end up
        // in the newly chosen mail.
        s->NeemOver();
        s->Huidig = s->Keuze ? s->Keuze->currentIndex() : -1;
        if (s->Huidig < 0 || s->Huidig > 3)
            return;
        s->EdOnderwerp->setText(s->Onderwerp[size_t(s->Huidig)]);
        s->MemTekst->setPlainText(s->Tekst[size_t(s->Huidig)]);
        const TSjabloonWaarden w = VoorbeeldWaarden();
        s->Voorbeeld->setText(QStringLiteral("Voorbeeld: ") + VulSjabloon(s->Onderwerp[size_t(s->Huidig)], w) +
                              QStringLiteral("\r\n\r\n") + VulSjabloon(s->Tekst[size_t(s->Huidig)], w));
    });
    // Must come after the handler is attached. Huidig is still -1 at that moment, so NeemOver
    // leaves the empty fields alone and the confirmation appears.
    st->Keuze->setCurrentIndex(0);

    // Only changes the fields on screen. The working copy takes them over at the next switch or
    // save, so Annuleren still undoes it.
    V->Knop(QStringLiteral("Standaardtekst"), [s] {
        if (s->Huidig < 0)
            return;
        const auto [onderwerp, tekst] = StandaardAfspraakMail(AfspraakMailSoorten().at(s->Huidig));
        s->EdOnderwerp->setText(onderwerp);
        s->MemTekst->setPlainText(tekst);
    }, false, false, 130);
    V->Knop(QStringLiteral("Annuleren"), [s] {
        if (s->V)
            s->V->Sluit();
    }, false, true, 110);
    V->Knop(QStringLiteral("Opslaan"), [s] {
        // Picks up the mail now on screen; the others were taken over when the user switched away
        // from them.
        s->NeemOver();
        const QStringList& soorten = AfspraakMailSoorten();
        try {
            // The values are written one by one, so a failure halfway leaves the earlier ones
            // stored. The dialog then stays open with the edits, and saving again writes all
            // eight.
            for (int i = 0; i < 4; ++i) {
                const auto [onderwerp, tekst] = StandaardAfspraakMail(soorten.at(i));
                const QString& o = s->Onderwerp[size_t(i)];
                const QString& b = s->Tekst[size_t(i)];
                // White space at the ends does not count in the comparison. A cleared field is
                // stored empty too, and therefore reads back as the built-in text.
                SchrijfWaarde(MailOnderwerpSleutel(soorten.at(i)), o.trimmed() == onderwerp.trimmed() ? QString() : o);
                SchrijfWaarde(MailTekstSleutel(soorten.at(i)), b.trimmed() == tekst.trimmed() ? QString() : b);
            }
        } catch (const std::exception& e) {
            KvlMelding(QStringLiteral("Opslaan mislukt: ") + GebruikersTekst(e));
            return;
        }
        if (s->V)
            s->V->Sluit();
        KvlMelding(QStringLiteral("De mailteksten zijn opgeslagen."));
    }, true, true, 110);
    // The state lives as long as the dialog.
    V->OnGesloten = [st] {};
    V->Toon();
    return V;
}
