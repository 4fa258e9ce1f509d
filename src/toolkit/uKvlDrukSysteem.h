#pragma once
// The printing of the print module: Qt's PDF viewer, the print dialog and
// the printers. Built into the module beside the program (and into tests);
// it uses Qt alone.

#include "uKvlDruk.h"

std::unique_ptr<IKvlDruk> MaakSysteemDruk();

// Prints every page of the document at pad (a PDF, or a picture as one
// page), each fitted to the printer's page. False when the document could
// not be read or the printer could not begin; onleesbaar then tells which.
bool KvlDrukDocumentAf(QPrinter& printer, const QString& pad, bool* onleesbaar = nullptr);
