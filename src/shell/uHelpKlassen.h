#pragma once
// Which help classes belong to a screen: the class names under which the
// built-in help texts of that screen are keyed.

#include <QString>
#include <QStringList>

// The classes for a screen key, most specific first, always ending with
// "TFrmMain"; an empty or unknown key gives "TFrmMain" alone.
QStringList SchermHelpKlassen(const QString& sleutel);
