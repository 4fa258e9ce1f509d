#pragma once
// What a failed request did on the server, and one press, one effect: an
// action that creates, books, pays or sends finds what a lost answer made
// before it writes again.

#include "uFout.h"

#include <QString>
#include <exception>
#include <functional>
#include <map>
#include <optional>
#include <type_traits>
#include <utility>

enum class TUitkomst {
    NietBereikt, // never arrived: no connection, name or TLS, connect time-out
    Geweigerd,   // the server answered with a refusal (its message): nothing done
    Onbekend,    // a write went out and no answer told what it did: it may be done
    Anders,      // a failure of our own, or a read left unanswered: nothing written by it
};

TUitkomst UitkomstVan(const std::exception& e);
inline bool IsOnbekend(const std::exception& e)
{
    return UitkomstVan(e) == TUitkomst::Onbekend;
}

// Raised by TSchrijfActie while what a write did is not known; the text is
// the user's, the failure beneath it is in the log.
class EOnbekendeUitkomst : public EKvlFout {
public:
    explicit EOnbekendeUitkomst(QString bericht) : EKvlFout(std::move(bericht)) { ZetUitkomstOnbekend(); }
    QString KlasseNaam() const override { return QStringLiteral("EOnbekendeUitkomst"); }
};

// Raised when the user, asked whether a write whose last attempt may have
// been done should go out again, says no: nothing was sent, and nothing
// needs telling (the toolkit shows no message while it is handled).
class EAfgezien : public EKvlFout {
public:
    EAfgezien() : EKvlFout(QStringLiteral("Niet opnieuw verstuurd.")) {}
    QString KlasseNaam() const override { return QStringLiteral("EAfgezien"); }
};

// What follows the reason of a lost answer in the user's text: the next
// press checks first, or the user should look before trying again.
QString OnbekendVervolg(bool kanNakijken);

// Asks the user a yes/no question for a write that no read can check; no
// value when no one can be asked (no screen, another thread). The toolkit
// installs it; returns the one before.
using TOpnieuwVraag = std::function<std::optional<bool>(const QString& vraag)>;
TOpnieuwVraag ZetOpnieuwVraag(TOpnieuwVraag vraag);

namespace kvl::detail {
// The user's texts of a lost answer: `kanNakijken` says whether the next
// press checks first or asks.
[[noreturn]] void WeesOnbekend(const std::exception& e, bool kanNakijken);
[[noreturn]] void NakijkenMislukt(const std::exception& e);
// A pending write that no read can tell: the user is asked `vraag`; yes
// returns, no raises EAfgezien; with no one to ask the press is refused.
void VraagEerst(const QString& vraag);
// The same hook for any yes/no question of a write; no value when no one
// can be asked.
std::optional<bool> VraagGebruiker(const QString& vraag);
// The read a check needs failed before the write: logged, and the write
// goes out without a check.
void VoorafMislukt(const std::exception& e);
void MeldGevonden();
} // namespace kvl::detail

// What else than a lost answer leaves a write to be checked first.
enum class TNaFout {
    Onbekend, // only an unknown outcome (a single request)
    Elke,     // every failure: a write of several requests may have done a part
};

// One action of a screen that creates, books, pays or sends, held by the
// screen for as long as its input stands (a member). After a write whose
// answer was lost, the next press first runs the check that came with that
// write ("what does the server hold now?") and goes on with what it found;
// it writes again only when the check finds nothing. Where no read can
// tell, the user is asked first (the action's question). Pending checks are
// kept per key, for a screen that writes to several records (an invoice
// id). Used on one thread.
//
// R is what the write gives (an id, a number); a check gives the same for
// what it found, or nothing. With R = void the check answers whether the
// write was done.
template <class R = void>
class TSchrijfActie {
public:
    using TGevonden = std::conditional_t<std::is_void_v<R>, bool, std::optional<R>>;
    using TSchrijf = std::function<R()>;
    using TZoek = std::function<TGevonden()>;

    // `vraag`: what the user is asked before a write goes out again whose
    // last attempt no read can check ("Het formulier is misschien al
    // opgeslagen. Toch nog een keer opslaan?").
    TSchrijfActie() = default;
    explicit TSchrijfActie(QString vraag) : FVraag(std::move(vraag)) {}

    // The last write (of this key) went out without an answer that says
    // what it did; nothing has checked it yet.
    bool Onzeker(const QString& sleutel = {}) const { return FOpen.count(sleutel) > 0; }
    // Some key is pending.
    bool IetsOnzeker() const { return !FOpen.empty(); }
    // Pending, and a read can tell (else the screen asks before writing).
    bool KanNakijken(const QString& sleutel = {}) const
    {
        const auto it = FOpen.find(sleutel);
        return it != FOpen.end() && bool(it->second);
    }
    // Forgets a pending check: the user chose to write again, or the
    // record was dealt with otherwise.
    void Vergeet(const QString& sleutel = {}) { FOpen.erase(sleutel); }
    void VergeetAlles() { FOpen.clear(); }
    // The last Voer gave what a check found, not a write's own answer.
    bool Nagekeken() const { return FNagekeken; }
    // Keeps a check for the next press without a write of this press: a
    // write that went through, whose result (an open amount) could not be
    // read after it.
    void ZetOnzeker(const QString& sleutel, TZoek zoek) { FOpen[sleutel] = std::move(zoek); }
    // Runs a pending check without writing: what it found, or nothing when
    // no check is pending (or none can tell). A failing check stays
    // pending; its failure passes unchanged.
    std::optional<TGevonden> KijkNa(const QString& sleutel = {})
    {
        const auto it = FOpen.find(sleutel);
        if (it == FOpen.end() || !it->second)
            return std::nullopt;
        TGevonden g = it->second();
        FOpen.erase(sleutel);
        return g;
    }

    // One press: a pending check first; found, its result is returned and
    // nothing is written. Otherwise `schrijf` runs. When its outcome is
    // unknown, `zoek` (what this write would have made, with what it needs
    // captured) is kept for the next press and tried once at once: found,
    // the press succeeds with it. Still unknown, EOnbekendeUitkomst says so
    // in the user's words. Refusals and failures before sending pass
    // unchanged. zoek may be empty: no read can tell, and the next press
    // asks the action's question before it writes.
    // The first step of Voer on its own, for a write that runs elsewhere (a
    // pool task): a pending check of this key runs; true when it found what
    // the lost write made (in `gevonden`; the write must not go out again).
    // A pending write that no read can tell asks the action's question
    // first (no: EAfgezien). A failing check raises as in Voer.
    bool EerstNakijken(const QString& sleutel, TGevonden& gevonden)
    {
        FNagekeken = false;
        const auto it = FOpen.find(sleutel);
        if (it == FOpen.end())
            return false;
        if (!it->second) {
            kvl::detail::VraagEerst(FVraag);
            FOpen.erase(sleutel);
            return false;
        }
        TGevonden g{};
        try {
            g = it->second();
        } catch (const std::exception& e) {
            kvl::detail::NakijkenMislukt(e);
        }
        FOpen.erase(sleutel);
        if (!g)
            return false;
        FNagekeken = true;
        kvl::detail::MeldGevonden();
        gevonden = std::move(g);
        return true;
    }

    R Voer(const QString& sleutel, const TSchrijf& schrijf, TZoek zoek, TNaFout na = TNaFout::Onbekend)
    {
        if (TGevonden g{}; EerstNakijken(sleutel, g)) {
            if constexpr (std::is_void_v<R>)
                return;
            else
                return std::move(*g);
        }
        return Schrijf(sleutel, schrijf, std::move(zoek), na);
    }
    R Voer(const TSchrijf& schrijf, TZoek zoek, TNaFout na = TNaFout::Onbekend)
    {
        return Voer(QString(), schrijf, std::move(zoek), na);
    }

    // Voer for a write whose check needs what the server held before it
    // (the set's highest id, a list): `vooraf` reads that, only when the
    // write is to go out, and `zoek` gets what it read. That read is this
    // action's own business, never the user's: when it fails the write
    // still goes out, without a check, so that after a lost answer the
    // next press asks before writing again.
    template <class FVooraf, class FZoek>
    R VoerMetVooraf(const QString& sleutel, FVooraf vooraf, const TSchrijf& schrijf, FZoek zoek,
                    TNaFout na = TNaFout::Onbekend)
    {
        if (TGevonden g{}; EerstNakijken(sleutel, g)) {
            if constexpr (std::is_void_v<R>)
                return;
            else
                return std::move(*g);
        }
        TZoek z;
        try {
            z = [voor = vooraf(), zoek = std::move(zoek)] { return zoek(voor); };
        } catch (const std::exception& e) {
            kvl::detail::VoorafMislukt(e);
        }
        return Schrijf(sleutel, schrijf, std::move(z), na);
    }

private:
    R Schrijf(const QString& sleutel, const TSchrijf& schrijf, TZoek zoek, TNaFout na)
    {
        try {
            if constexpr (std::is_void_v<R>)
                schrijf();
            else
                return schrijf();
        } catch (const std::exception& e) {
            const bool onbekend = IsOnbekend(e);
            if (!onbekend && na == TNaFout::Onbekend)
                throw;
            FOpen[sleutel] = zoek;
            if (!onbekend)
                throw;
            if (zoek) {
                TGevonden g{};
                try {
                    g = zoek();
                } catch (const std::exception&) {
                    g = TGevonden{};
                }
                if (g) {
                    FOpen.erase(sleutel);
                    FNagekeken = true;
                    kvl::detail::MeldGevonden();
                    if constexpr (std::is_void_v<R>)
                        return;
                    else
                        return std::move(*g);
                }
            }
            kvl::detail::WeesOnbekend(e, bool(zoek));
        }
    }

    std::map<QString, TZoek> FOpen; // key -> the check of its lost write (empty: none can tell)
    bool FNagekeken = false;
    QString FVraag = QStringLiteral("De vorige poging is misschien al verwerkt. Toch nog een keer?");
};
