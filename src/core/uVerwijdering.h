#pragma once
// One press, one effect for a delete: the record gone is what it was for,
// so after a lost answer "gone" is done, whichever attempt removed it.

#include "uUitkomst.h"

#include <QString>
#include <exception>
#include <functional>
#include <utility>

// The server refused because the record is not there (404).
bool IsNietGevonden(const std::exception& e);

// A delete is done once the record is gone. After a lost answer `weg`
// ("is it gone from the server?") tells whether the delete went through;
// a later attempt that the server answers with "not found" was beaten to
// it by the lost one, and is done as well.
inline void VoerVerwijdering(TSchrijfActie<>& actie, const QString& sleutel, const std::function<void()>& verwijder,
                             std::function<bool()> weg)
{
    const bool eerder = actie.Onzeker(sleutel);
    actie.Voer(
        sleutel,
        [&] {
            try {
                verwijder();
            } catch (const std::exception& e) {
                if (!eerder || !IsNietGevonden(e))
                    throw;
            }
        },
        std::move(weg));
}
