/*
 * Shows the user accounts in a grid and lets the user add or edit one, set a new password or clear
 * the two-step verification. Laad reads the accounts into FLijst and fills the grid from it; the
 * actions then find their record in FLijst by the id selected in the grid. The dialogs write
 * straight to the auth service. After saving an account or clearing the verification, Laad runs
 * again, so the grid shows what the server holds rather than what was typed. The texts about roles
 * and verification methods come from free functions that need no screen.
 */
#include "uFmxGebruikers.h"

#include "uClientSession.h"
#include "uFout.h"
#include "uGebruikersTekst.h"
#include "uKvlDock.h"
#include "uKvlThema.h"
#include "uKvlVenster.h"
#include "uRechten.h"
#include "uSamenvoegen.h"
#include "uServiceInterfacesStart.h"
#include "uUitkomst.h"
#include "uVoorraadData.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <algorithm>
#include <memory>

// The position is the bit number: RolUitleg tests bit n of a role's mask and shows entry n.
// Reordering the entries would therefore describe the wrong rights, and a new right has to stand
// at the index of its bit.
const std::array<const char16_t*, 16> RechtNamen = {
    u"Agenda", u"Klanten", u"Medisch dossier", u"Kassa / afrekenen", u"Facturen", u"Financieel en rapporten",
    u"Voorraad bekijken", u"Voorraad beheren", u"Rooster en blokkades", u"Behandelingen en tarieven",
    u"Stamgegevens", u"Praktijkinstellingen", u"Wkkgz-register", u"Gebruikers en rechten", u"Toegangslog",
    u"Uitgebreide mobiele app",
};

namespace {

// Joins the names with a comma and a blank after each one, then strips commas and blanks from the
// end: "Agenda" and "Klanten" first give "Agenda, Klanten, " and then "Agenda, Klanten". An empty
// list gives an empty text.
QString Lijst(const QStringList& namen)
{
    QString s;
    for (const QString& n : namen)
        s += n + QStringLiteral(", ");
    while (s.endsWith(u',') || s.endsWith(u' '))
        s.chop(1);
    return s;
}

const QString kCrLf = QStringLiteral("\r\n");

} // namespace

// Splits the rights in one pass over the mask: a set bit sends its name to mag, a clear bit to
// magNiet. A mask with just bits 0 and 2 set puts "Agenda" and "Medisch dossier" after "Mag:" and
// the other rights after "Mag niet:".
QString RolUitleg(int rolIndex)
{
    // A combo without a selection reports -1, and the dialog passes its index on unchecked. The
    // test has to come before the casts to size_t, which would turn -1 into a huge index.
    if (rolIndex < 0 || rolIndex >= RolAantal)
        return {};
    const quint16 masker = RolMaskers[size_t(rolIndex)];
    QStringList mag, magNiet;
    for (int bit = 0; bit < RechtAantal; ++bit)
        ((masker >> bit) & 1 ? mag : magNiet) << QString::fromUtf16(RechtNamen[size_t(bit)]);
    QString s = QString::fromUtf16(RolNamen[size_t(rolIndex)]) + QStringLiteral(": ") +
                QString::fromUtf16(RolOmschrijvingen[size_t(rolIndex)]) + kCrLf + QStringLiteral("Mag: ") +
                Lijst(mag) + u'.';
    // A role that has every right gets no second sentence, instead of an empty "Mag niet: .".
    if (!magNiet.isEmpty())
        s += kCrLf + QStringLiteral("Mag niet: ") + Lijst(magNiet) + u'.';
    return s;
}

// Reads the method in two parts: the beginning gives the kind, the ending "-nw" adds that it is
// not confirmed yet. So "app-nw" becomes "authenticator-app (nog niet bevestigd)" and "email"
// becomes "code per e-mail". A method not known here is shown as received.
QString MfaTekst(const QString& methode)
{
    QString s;
    if (methode.isEmpty())
        s = QStringLiteral("nog niet ingesteld");
    else if (methode.startsWith(u"app"))
        s = QStringLiteral("authenticator-app");
    else if (methode.startsWith(u"email"))
        s = QStringLiteral("code per e-mail");
    else
        s = methode;
    // Tested on methode and not on s, because for the known kinds s already holds a display text
    // without the ending.
    if (methode.endsWith(u"-nw"))
        s += QStringLiteral(" (nog niet bevestigd)");
    return s;
}

TFmxGebruikers::TFmxGebruikers(QObject* eigenaar, QWidget* vorm, QWidget* ouder)
    : TFmxScherm(eigenaar, vorm, ouder), FForm(vorm)
{
    // All controls of the screen hang under this one widget, so the destructor can remove them
    // with a single delete.
    FLayout = KvlVulVlak(ouder);
    Bouw();
}

// The controls call back into the screen, so they go with it.
TFmxGebruikers::~TFmxGebruikers()
{
    // FLayout is a QPointer: if the page has already destroyed the layout it reads as null here,
    // and deleting null does nothing.
    delete FLayout.data();
}

void TFmxGebruikers::Bouw()
{
    FBalk = new TKvlFilterBalk(FLayout);
    KvlDock(FBalk, KvlUitlijn::Boven, {}, -1, 44);
    // The id stays 0, as the account does not exist yet. The role and the tick set here are only
    // the dialog's starting choices.
    FBalk->Knop(QStringLiteral("Nieuwe gebruiker"), 120, [this] {
        TGebruikerRec r;
        r.Rol = QStringLiteral("medewerker");
        r.Actief = true;
        Bewerk(r, true);
    });
    FBalk->Knop(QStringLiteral("Wijzigen..."), 85, [this] { Wijzigen(); });
    FBalk->Knop(QStringLiteral("Wachtwoord herstellen..."), 165, [this] { Wachtwoord(); });
    FBalk->Knop(QStringLiteral("Tweestapsverificatie resetten..."), 210, [this] { MfaReset(); });

    FGrid = new TKvlGrid(FLayout, QStringLiteral("gebruikers"));
    KvlDock(FGrid, KvlUitlijn::Vullen);
    FGrid->Kolom(QStringLiteral("Gebruikersnaam"), 150);
    FGrid->Kolom(QStringLiteral("Naam"), 180);
    FGrid->Kolom(QStringLiteral("Rol"), 100);
    FGrid->Kolom(QStringLiteral("Medewerker"), 150);
    FGrid->Kolom(QStringLiteral("E-mail"), 200);
    FGrid->Kolom(QStringLiteral("Tweestapsverificatie"), 200);
    FGrid->Kolom(QStringLiteral("Actief"), 60);
    FGrid->ZetStrekKolom(4);
    FGrid->OnOpen = [this](int) { Wijzigen(); };
    // The callback gets the row's id and not the record, so it looks the account up in FLijst.
    // Inactive accounts are drawn in grey; an id that is not in the list keeps its normal look.
    FGrid->OnOpmaak = [this](int id, int, TKvlCelOpmaak& opmaak) {
        for (const TGebruikerRec& r : FLijst)
            if (r.Id == id && !r.Actief)
                opmaak.Tekstkleur = 0xFF909090;
    };
    FGrid->Klaar();
}

// Replaces the list and the grid by what the server returns and then selects the same account
// again. Without a connection both stay as they were.
void TFmxGebruikers::Laad()
{
    if (!Online())
        return;
    // Read before the grid is emptied below, because the selection goes with the rows.
    const int gekozen = FGrid->GekozenId();
    FLijst.clear();
    try {
        for (const TGebruikerInfo& g : TClientSession::Instance().Auth().Gebruikers())
            FLijst.push_back({g.Id, g.Gebruikersnaam, g.VolledigeNaam, g.Rol, g.Email, g.MfaMethode, g.MedewerkerId,
                              g.MedewerkerNaam, g.Actief});
    } catch (const std::exception& e) {
        // The exception can come when part of the list has been filled, so that part is dropped.
        // The code then carries on and shows an empty grid rather than rows that no longer match
        // FLijst.
        FLijst.clear();
        KvlMelding(QStringLiteral("Gebruikers ophalen mislukt (alleen een admin mag dit): ") + GebruikersTekst(e));
    }
    FGrid->Leeg();
    for (const TGebruikerRec& r : FLijst)
        FGrid->Rij(r.Id, {r.Gebruikersnaam, r.VolledigeNaam, RolNaam(r.Rol), r.MedewerkerNaam, r.Email,
                          MfaTekst(r.MfaMethode), r.Actief ? QStringLiteral("ja") : QStringLiteral("nee")});
    FGrid->Klaar();
    FGrid->ZetInfo(QStringLiteral("Een gewijzigde rol geldt vanaf de volgende keer dat de gebruiker inlogt. "
                                  "Er blijft altijd minstens \u00e9\u00e9n actieve admin."));
    if (gekozen > 0)
        FGrid->Kies(gekozen);
}

// Returns a pointer into FLijst, or null after asking the user to choose a row. Laad clears that
// list, so the pointer holds only until the next load; a dialog that outlives this call has to
// work on a copy of the record.
const TGebruikerRec* TFmxGebruikers::GekozenGebruiker()
{
    const int id = FGrid->GekozenId();
    for (const TGebruikerRec& r : FLijst)
        if (r.Id == id)
            return &r;
    KvlMelding(QStringLiteral("Kies eerst een gebruiker in de lijst."));
    return nullptr;
}

void TFmxGebruikers::Wijzigen()
{
    if (const TGebruikerRec* r = GekozenGebruiker())
        Bewerk(*r, false);
}

namespace {

// What the user dialog holds while it is open.
struct TGebruikerDialoog {
    QCheckBox* VkActief = nullptr;
    // This field and EdWw are made only for a new account and stay null when an existing one is
    // edited. Bewerk uses that at its end to choose the field that gets the focus.
    QLineEdit* EdGebr = nullptr;
    QLineEdit* EdWw = nullptr;
    QLineEdit* EdNaam = nullptr;
    QLineEdit* EdEmail = nullptr;
    bool Nieuw = false;
    // The account as last known from the server. The save compares the input with it and uses it
    // as the starting point of the merge, so it changes only after a call has succeeded.
    TGebruikerRec W;
    // In the order of the combo, but one place behind it because entry 0 there is "(geen)": combo
    // index 3 stands for Mw[2].
    std::vector<TRefRec> Mw;
    QComboBox* CbRol = nullptr;
    QComboBox* CbMw = nullptr;
    TKvlLabel* LblUitleg = nullptr;
    TKvlVenster* V = nullptr;
    // Tells a deliberate choice of "(geen)" from a combo that shows "(geen)" because the linked
    // employee is not in the list.
    bool MwGewijzigd = false;
    // The account's creation, by user name: after a lost answer the next
    // "Opslaan" finds the account made.
    TSchrijfActie<> Aanmaak{QStringLiteral("Het account is misschien al aangemaakt. Toch nog een keer aanmaken?")};
};

// Returns the field it was given, so it can be wrapped around the call that creates the field.
QLineEdit* Wachtwoordveld(QLineEdit* e, const char* naam)
{
    e->setObjectName(QString::fromUtf8(naam));
    e->setEchoMode(QLineEdit::Password);
    return e;
}

} // namespace

// Opens the dialog for a new or an existing account. Saving happens in the callback of the
// "Opslaan" button, which can run after this function has returned; the state therefore lives in a
// shared object held by the callbacks and not in local variables.
void TFmxGebruikers::Bewerk(const TGebruikerRec& rec, bool nieuw)
{
    auto d = std::make_shared<TGebruikerDialoog>();
    d->Nieuw = nieuw;
    d->W = rec;
    try {
        d->Mw = TVoorraadData::Medewerkers();
    } catch (...) {
        // The dialog opens without the employees as well. The combo then holds just "(geen)", and
        // saving keeps the existing link.
        d->Mw.clear();
    }
    const TKvlThema t = Thema();
    auto* V = new TKvlVenster(FForm, nieuw ? QStringLiteral("Nieuwe gebruiker")
                                           : QStringLiteral("Gebruiker - ") + rec.Gebruikersnaam,
                              620, 0);
    d->V = V;
    FVenster = V;
    if (nieuw) {
        d->EdGebr = V->Invoer(QStringLiteral("Gebruikersnaam"), QString());
        d->EdGebr->setObjectName(QStringLiteral("EdGebr"));
        d->EdWw = Wachtwoordveld(V->Invoer(QStringLiteral("Wachtwoord (minimaal 8 tekens)"), QString()), "EdWw");
    }
    d->EdNaam = V->Invoer(QStringLiteral("Volledige naam"), rec.VolledigeNaam);
    d->EdNaam->setObjectName(QStringLiteral("EdNaam"));
    d->EdEmail = V->Invoer(
        QStringLiteral("E-mailadres (koppelen van apparaten, nieuw toestel voor de tweestapsverificatie)"), rec.Email);
    d->EdEmail->setObjectName(QStringLiteral("EdEmail"));
    QStringList rollen;
    for (const char16_t* n : RolNamen)
        rollen << QString::fromUtf16(n);
    const int rol = RolIndex(rec.Rol);
    d->CbRol = V->Keuze(QStringLiteral("Rol"), rollen, rol < 0 ? 0 : rol);
    d->CbRol->setObjectName(QStringLiteral("CbRol"));
    d->LblUitleg = new TKvlLabel(V->Inhoud()->Inhoud(), RolUitleg(d->CbRol->currentIndex()));
    d->LblUitleg->setObjectName(QStringLiteral("LblUitleg"));
    d->LblUitleg->ZetKleur(t.TekstZacht);
    d->LblUitleg->setWordWrap(true);
    d->LblUitleg->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    V->Veld(QString(), d->LblUitleg, 110);
    // Kept in the dialog's state, not the combo's lambda, so that it lives as long as the dialog.
    KvlBijWijzig(d->CbRol, [d] { d->LblUitleg->setText(RolUitleg(d->CbRol->currentIndex())); });
    QStringList mws{QStringLiteral("(geen)")};
    int mwIndex = 0;
    for (size_t i = 0; i < d->Mw.size(); ++i) {
        mws << d->Mw[i].Naam;
        // The + 1 makes room for "(geen)" at index 0. The test on a positive id keeps an account
        // without an employee at that entry.
        if (d->Mw[i].Id == rec.MedewerkerId && rec.MedewerkerId > 0)
            mwIndex = int(i) + 1;
    }
    d->CbMw = V->Keuze(QStringLiteral("Hoort bij medewerker (pedicure)"), mws, mwIndex);
    d->CbMw->setObjectName(QStringLiteral("CbMw"));
    // Connected after the combo got its starting index, so that setting does not count as a change
    // by the user.
    KvlBijWijzig(d->CbMw, [d] { d->MwGewijzigd = true; });
    d->VkActief = V->Vink(QStringLiteral("Actief (mag inloggen)"), rec.Actief);
    d->VkActief->setObjectName(QStringLiteral("VkActief"));
    if (!nieuw)
        V->Tekst(QStringLiteral("Tweestapsverificatie: ") + MfaTekst(rec.MfaMethode), t.TekstZacht);

    V->Knop(QStringLiteral("Annuleren"), [V] { V->Sluit(); }, false, true, 110);
    // A failed check or an exception returns with the dialog still open, so the input is kept for
    // another attempt. Only a completed save closes it and reloads the list.
    V->Knop(QStringLiteral("Opslaan"), [this, d] {
        const QString email = d->EdEmail->text().trimmed();
        if (!email.isEmpty() && !(email.contains(u'@') && email.contains(u'.'))) {
            KvlMelding(QStringLiteral("Vul een geldig e-mailadres in, of laat het veld leeg."));
            return;
        }
        const int rolKeuze = d->CbRol->currentIndex();
        const QString rolCode = QString::fromUtf16(RolCodes[size_t(rolKeuze < 0 ? 0 : rolKeuze)]);
        const int keuzeMw = d->CbMw->currentIndex();
        // Entry 0 and an index outside the list give 0, the value for no employee.
        int mwId = keuzeMw >= 1 && size_t(keuzeMw) <= d->Mw.size() ? d->Mw[size_t(keuzeMw - 1)].Id : 0;
        // An employee who is no longer active is not in the choice; the link stays
        // until someone picks another one.
        if (!d->MwGewijzigd && keuzeMw == 0)
            mwId = d->W.MedewerkerId;
        const QString naam = d->EdNaam->text().trimmed();
        try {
            IAuthService auth = TClientSession::Instance().Auth();
            if (d->Nieuw) {
                const QString gebr = d->EdGebr->text().trimmed();
                if (gebr.isEmpty()) {
                    KvlMelding(QStringLiteral("Vul een gebruikersnaam in."));
                    return;
                }
                const QString ww = d->EdWw->text();
                // The password is not trimmed, unlike the other fields: blanks typed at its start
                // or end belong to it and count towards the 8.
                if (ww.size() < 8) {
                    KvlMelding(QStringLiteral("Het wachtwoord moet minimaal 8 tekens zijn."));
                    return;
                }
                // What a creation whose answer was lost made: an account of
                // this name that the list shown did not hold.
                bool bekend = false;
                for (const TGebruikerRec& g : FLijst)
                    bekend = bekend || g.Gebruikersnaam.compare(gebr, Qt::CaseInsensitive) == 0;
                // The lower-case name identifies the attempt, in line with the comparisons that
                // ignore case. The second function answers whether an earlier attempt made the
                // account; a name that was already in FLijst proves nothing, so the answer is then
                // false.
                d->Aanmaak.Voer(
                    gebr.toLower(), [&] { auth.MaakGebruiker(gebr, ww, naam, rolCode, mwId); },
                    [bekend, gebr] {
                        if (bekend)
                            return false;
                        const std::vector<TGebruikerInfo> nu = TClientSession::Instance().Auth().Gebruikers();
                        return std::any_of(nu.begin(), nu.end(), [&gebr](const TGebruikerInfo& g) {
                            return g.Gebruikersnaam.compare(gebr, Qt::CaseInsensitive) == 0;
                        });
                    });
                // From here on the dialog edits the account just made, so a retry
                // after a later failure does not make it a second time.
                d->Nieuw = false;
                d->W.Gebruikersnaam = gebr;
                // Both follow-up calls below ask for a positive id, so they are skipped if the
                // fresh list does not contain the account.
                d->W.Id = 0;
                // ... and as the server made it: that is what a retry merges with.
                for (const TGebruikerInfo& g : auth.Gebruikers())
                    if (g.Gebruikersnaam.compare(gebr, Qt::CaseInsensitive) == 0)
                        d->W = {g.Id, g.Gebruikersnaam, g.VolledigeNaam, g.Rol, g.Email, g.MfaMethode, g.MedewerkerId,
                                g.MedewerkerNaam, g.Actief};
                // The creation call carries no active flag; an account with the box unticked needs
                // the second call. If that call fails, W still says active, so the next "Opslaan"
                // sees the unticked box as a change.
                d->W.Actief = true;
                if (d->W.Id > 0 && !d->VkActief->isChecked()) {
                    auth.WijzigGebruiker(d->W.Id, naam, rolCode, mwId, false); // herhaalbaar: sets the account's fields
                    d->W.Actief = false;
                }
                if (d->W.Id > 0 && email.compare(d->W.Email, Qt::CaseInsensitive) != 0) {
                    auth.ZetGebruikerEmail(d->W.Id, email); // herhaalbaar: sets the address
                    d->W.Email = email;
                }
            } else {
                // The call sets every field of the account: what another desk
                // changed since the list was read stays where this one did not.
                TGebruikerInfo geladen;
                // The merge has three sides: geladen is what the dialog started from, bewerkt is
                // that with the input on top, and nu is the server's present record. If another
                // desk changed the role and only the name was changed here, the result has the new
                // name and the other desk's role.
                geladen.Id = d->W.Id;
                geladen.Gebruikersnaam = d->W.Gebruikersnaam;
                geladen.VolledigeNaam = d->W.VolledigeNaam;
                geladen.Rol = d->W.Rol;
                geladen.MedewerkerId = d->W.MedewerkerId;
                geladen.MedewerkerNaam = d->W.MedewerkerNaam;
                geladen.Actief = d->W.Actief;
                geladen.MfaMethode = d->W.MfaMethode;
                geladen.Email = d->W.Email;
                TGebruikerInfo bewerkt = geladen;
                bewerkt.VolledigeNaam = naam;
                bewerkt.Rol = rolCode;
                bewerkt.MedewerkerId = mwId;
                bewerkt.Actief = d->VkActief->isChecked();
                // An address retyped in other capitals is not a change, so the loaded spelling
                // stays.
                if (email.compare(d->W.Email, Qt::CaseInsensitive) != 0)
                    bewerkt.Email = email;
                std::optional<TGebruikerInfo> nu;
                for (const TGebruikerInfo& g : auth.Gebruikers())
                    if (g.Id == d->W.Id)
                        nu = g;
                const kvl::TSamenvoegTekst tekst{QStringLiteral("De gebruiker ") + d->W.Gebruikersnaam,
                                                 {{QStringLiteral("VolledigeNaam"), QStringLiteral("Volledige naam")},
                                                  {QStringLiteral("Rol"), QStringLiteral("Rol")},
                                                  {QStringLiteral("MedewerkerId"),
                                                   QStringLiteral("Hoort bij medewerker (pedicure)")},
                                                  {QStringLiteral("Actief"), QStringLiteral("Actief (mag inloggen)")},
                                                  {QStringLiteral("Email"), QStringLiteral("E-mailadres")}}};
                // The next statement dereferences nu, so this call has to leave by an exception,
                // which the catch below reports.
                if (!nu)
                    kvl::IntussenVerwijderd(tekst.Wat);
                const TGebruikerInfo uit =
                    kvl::VoegSamenGevraagd(geladen, bewerkt, *nu, kvl::EntiteitLeden<TGebruikerInfo>(), tekst).Uit;
                // herhaalbaar: sets the account's fields
                auth.WijzigGebruiker(d->W.Id, uit.VolledigeNaam, uit.Rol, uit.MedewerkerId, uit.Actief);
                // Compared with the address the server holds now and not with the loaded one, so
                // the call is left out when the address is already there.
                if (uit.Email.compare(nu->Email, Qt::CaseInsensitive) != 0)
                    auth.ZetGebruikerEmail(d->W.Id, uit.Email); // herhaalbaar: sets the address
            }
        } catch (const std::exception& e) {
            KvlMelding(QStringLiteral("Opslaan mislukt: ") + GebruikersTekst(e));
            return;
        }
        const int id = d->W.Id;
        d->V->Sluit();
        Laad();
        // Laad selects the row that was chosen before, which for a new account is a different one.
        // The id is still 0 when the new account was not found in the fresh list.
        if (id > 0)
            FGrid->Kies(id);
    }, true, true, 110);
    V->Toon();
    if (d->EdGebr)
        d->EdGebr->setFocus();
    else
        d->EdNaam->setFocus();
}

void TFmxGebruikers::Wachtwoord()
{
    const TGebruikerRec* r = GekozenGebruiker();
    if (!r)
        return;
    // A copy, because Laad can refill FLijst while the window is open, which would leave r
    // pointing at freed memory.
    const TGebruikerRec G = *r;
    auto* V = new TKvlVenster(FForm, QStringLiteral("Wachtwoord herstellen - ") + G.Gebruikersnaam, 480, 300);
    FVenster = V;
    QLineEdit* Ed1 = Wachtwoordveld(V->Invoer(QStringLiteral("Nieuw wachtwoord (minimaal 8 tekens)"), QString()), "Ed1");
    QLineEdit* Ed2 = Wachtwoordveld(V->Invoer(QStringLiteral("Nog een keer"), QString()), "Ed2");
    V->Knop(QStringLiteral("Annuleren"), [V] { V->Sluit(); }, false, true, 110);
    // Captures the window, its two fields and the copied record but not the screen, since nothing
    // in the list changes with a password. The window stays open after a refused or failed
    // attempt.
    V->Knop(QStringLiteral("Wijzigen"), [V, Ed1, Ed2, G] {
        const QString ww = Ed1->text();
        if (ww.size() < 8) {
            KvlMelding(QStringLiteral("Het wachtwoord moet minimaal 8 tekens zijn."));
            return;
        }
        if (ww != Ed2->text()) {
            KvlMelding(QStringLiteral("De twee wachtwoorden zijn niet gelijk."));
            return;
        }
        try {
            // herhaalbaar: sets the password typed here
            TClientSession::Instance().Auth().ResetWachtwoord(G.Id, ww);
        } catch (const std::exception& e) {
            KvlMelding(QStringLiteral("Wachtwoord herstellen mislukt: ") + GebruikersTekst(e));
            return;
        }
        V->Sluit();
        KvlMelding(QStringLiteral("Het wachtwoord is gewijzigd. Geef het nieuwe wachtwoord veilig door aan de "
                                  "gebruiker."));
    }, true, true, 110);
    V->Toon();
    Ed1->setFocus();
}

// Clears the verification after a confirmation and reloads the list, so that the column with the
// method follows the server.
void TFmxGebruikers::MfaReset()
{
    const TGebruikerRec* r = GekozenGebruiker();
    if (!r)
        return;
    // Copied for the same reason as in Wachtwoord: the answer to the question may come after
    // FLijst was refilled.
    const TGebruikerRec G = *r;
    const QString vraag = QStringLiteral("Tweestapsverificatie van ") + G.Gebruikersnaam + QStringLiteral(" resetten?") +
                          kCrLf + kCrLf + QStringLiteral("Bij de volgende keer inloggen stelt de ") +
                          QStringLiteral("gebruiker opnieuw een authenticator-app of e-mailadres in. Onthouden ") +
                          QStringLiteral("apparaten worden vergeten.") + kCrLf + kCrLf +
                          QStringLiteral("Tip: met een ") +
                          QStringLiteral("e-mailadres bij het account kan de gebruiker bij een nieuwe telefoon ") +
                          QStringLiteral("ook zelf een nieuw toestel instellen.");
    // A sign-out while the question is open frees the screen.
    KvlVraag(vraag, [this, zelf = QPointer<TFmxGebruikers>(this), G] {
        if (!zelf)
            return;
        try {
            TClientSession::Instance().Auth().ResetMfa(G.Id); // herhaalbaar: clears the account's devices
        } catch (const std::exception& e) {
            KvlMelding(QStringLiteral("Resetten mislukt: ") + GebruikersTekst(e));
            return;
        }
        Laad();
        KvlMelding(QStringLiteral("De tweestapsverificatie is gereset."));
    });
}
