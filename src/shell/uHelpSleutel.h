#pragma once
// The caption key: a caption normalised so that help texts, the helpdesk's
// control search and the side menu find it whatever its decoration.

#include <QString>

QString HelpSleutel(const QString& bijschrift);
