#pragma once
// What every test binary sets up before its application object: private
// per-user folders (so no test touches the real ones) and libcurl.

#include <QString>

void ZetTestOmgeving(const QString& thuis);
