#pragma once
// Shared pieces of the purchasing and stock screens: the file picker for
// uploads with its MIME tables, the small number and amount texts of the
// edit fields, and the wait layer of a long server call.

#include "uCurrency.h"
#include "uKvlBouw.h"

#include <QByteArray>
#include <QString>
#include <functional>

class TKvlTaak;

inline constexpr qint64 KiesBestandMax = 15728640;

// The platform's open dialog; refuses kinds the server does not take and
// files over 15 MB with a message. True when a file was taken.
bool KiesBestand(const QString& titel, bool alleenFoto, QString& naam, QString& mime, QByteArray& bytes);
// By the extension, in lower case; empty when unknown.
QString MimeVoorExtensie(const QString& bestand);
// The extension, with its point, for a stored picture.
QString ExtensieVoorMime(const QString& mime);
// A whole number, else the default.
int LeesGetal(const QString& tekst, int standaard);
// An amount by LeesEuro, else 0.
Currency LeesBedragOfNul(const QString& tekst);
// "0.00" with a decimal comma whatever the machine's locale.
QString BedragInvoerTekst(Currency bedrag);

// Runs a long server call on the pool behind a layer over the form that
// takes every key and click ("Bezig met inlezen…"); klaar gets the answer
// on the UI thread, fout the failure text. Nothing arrives when the
// receiver is gone.
void KvlMetWachtLaag(TKvlTaak& taak, QWidget* vorm, QObject* ontvanger, const QString& tekst, std::function<QString()> werk,
                     std::function<void(const QString&)> klaar, std::function<void(const QString&)> fout);
