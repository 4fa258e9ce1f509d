#pragma once
// A session whose login state a test can set, for tests that are not about
// logging in itself.

#include "uClientSession.h"

class TProefSessie : public TClientSession {
public:
    using TClientSession::TClientSession;
    void ZetToken(const QString& token)
    {
        std::lock_guard slot(FSlot);
        FToken = token;
        FVolledigeNaam = QStringLiteral("Ans de Vries");
        FRol = QStringLiteral("admin");
        FMedewerkerId = 3;
    }
};
