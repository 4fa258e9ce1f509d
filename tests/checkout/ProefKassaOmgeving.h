/*
 * Runs the till against a server filled with the sample practice instead of hand-made answers.
 * SetUp makes the session, fills the server, signs in and then loads the till; TearDown goes the
 * other way round.
 */
#pragma once
// The till on the sample practice, signed in as its admin, with the
// simulated terminal set up.

#include "KassaOmgeving.h"
#include "KeuzeBladProef.h"
#include "ProefPraktijk.h"
#include "uFmxKassa.h"
#include "uLokaleInstellingen.h"

#include <QPushButton>
#include <memory>

class ProefKassaOmgeving : public KassaOmgeving {
protected:
    void SetUp() override
    {
        KassaOmgeving::SetUp();
        TProefGegevens g = ProefGegevens();
        // The sample data must belong to the administration the session already uses, so it is set
        // before the practice is built.
        g.Administratie = TClientSession::Instance().Administratie();
        praktijk = std::make_unique<TProefPraktijk>(server, g);
        ASSERT_TRUE(TClientSession::Instance().Login(QStringLiteral("admin"), QStringLiteral("Proef-admin-1")));
        SchrijfKassa(QStringLiteral("PinTerminal"), QStringLiteral("T-01"));
        kassa = std::make_unique<TFmxKassa>(nullptr, &vorm, ouder);
        kassa->Laad();
        Verwerk();
    }
    void TearDown() override
    {
        // The till goes while its form and session still exist.
        kassa.reset();
        SchrijfKassa(QStringLiteral("PinTerminal"), QString());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        KassaOmgeving::TearDown();
    }
    // Without the leading colons the name would find this method itself instead of the free
    // function.
    QStringList BladTeksten() const { return ::BladTeksten(vorm); }
    QPushButton* Afrekenen() const
    {
        for (auto* k : kassa->FLayout->findChildren<QPushButton*>())
            if (k->text() == QStringLiteral("Afrekenen"))
                return k;
        return nullptr;
    }

    std::unique_ptr<TProefPraktijk> praktijk;
    std::unique_ptr<TFmxKassa> kassa;
};
