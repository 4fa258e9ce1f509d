#pragma once
// Protected storage of small secrets (the device id), in place of Windows
// data protection: sealed with AES-256-GCM under a key bound to this user
// and this machine. A sealed blob read by another user, on another machine
// or with another context text does not open.

#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>

class IBeschermdeOpslag {
public:
    virtual ~IBeschermdeOpslag() = default;
    // The sealed bytes; nullopt when sealing is not possible here.
    virtual std::optional<QByteArray> Bescherm(const QByteArray& data, const QString& omschrijving,
                                               const QByteArray& context) = 0;
    // The opened bytes; nullopt when the blob is damaged or not ours.
    virtual std::optional<QByteArray> OntBescherm(const QByteArray& verzegeld, const QByteArray& context) = 0;
};

// The machine's implementation. Its per-user key lives in KeyMap (default:
// $XDG_DATA_HOME/Tolmaren, else ~/.local/share/Tolmaren), readable by the
// user only.
std::unique_ptr<IBeschermdeOpslag> MaakBeschermdeOpslag(const QString& sleutelMap = {});

// Writes bytes as the whole content of a file that only the user can read
// (mode 0600, folder 0700). False when that failed.
bool SchrijfPriveBestand(const QString& pad, const QByteArray& inhoud);
// Creates the folder (and its parents) readable by the user only.
bool MaakPriveMap(const QString& pad);
