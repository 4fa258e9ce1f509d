#pragma once
// What every test binary sets up before its application object: private
// per-user folders (so no test touches the real ones) and libcurl.

#include <QString>

void ZetTestOmgeving(const QString& thuis);

// Makes the process-wide session for a test: a settings file in Map that
// points at BasisUrl (the fake server) and links "praktijk9".
void MaakSessieOp(const QString& basisUrl, const QString& map);
