#pragma once
// A test on the sample practice with the program's session signed in as its
// administrator, Anna Admin, on Wednesday 16-12-2026 at 10:00.

#include "NepServer.h"
#include "ProefPraktijk.h"
#include "TestOmgeving.h"
#include "uClientSession.h"
#include "uKlok.h"

#include <gtest/gtest.h>

class ProefIngelogd : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(TClientSession::Instance().Login(QStringLiteral("admin"), QStringLiteral("Proef-admin-1"))); }

    TVasteKlok klok{QDateTime(QDate(2026, 12, 16), QTime(10, 0))};
    TNepServer server;
    TProefPraktijk praktijk{server};
    TSessieOp sessie{server.BasisUrl(), ProefGegevens().Administratie};
};
