/*
 * Seals and opens small secrets with libcrypto and writes files that only the user can read. A
 * sealed blob is the mark, a nonce, the encrypted data and a tag, together 33 bytes longer than
 * the data. Bescherm and OntBescherm follow the same path: Crypto gives the library functions,
 * Sleutel derives the key anew from a stored secret, and Gcm does the work. A failure at any step
 * gives nullopt and no partial result.
 */
#include "uBeschermdeOpslag.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QSaveFile>

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <sys/stat.h>
#include <unistd.h>

#include <mutex>
#include <type_traits>

namespace {

// libcrypto is loaded when a secret is first sealed or opened, not at the
// program's start (the first window needs none).
struct TCrypto {
    // Filled by LaadCrypto by symbol name. Each signature must match libcrypto's own, because the
    // cast from a resolved symbol checks nothing.
    const EVP_MD* (*Sha256)() = nullptr;
    unsigned char* (*Hmac)(const EVP_MD*, const void*, int, const unsigned char*, size_t, unsigned char*,
                           unsigned int*) = nullptr;
    int (*RandBytes)(unsigned char*, int) = nullptr;
    EVP_CIPHER_CTX* (*CtxNieuw)() = nullptr;
    void (*CtxWeg)(EVP_CIPHER_CTX*) = nullptr;
    int (*CtxCtrl)(EVP_CIPHER_CTX*, int, int, void*) = nullptr;
    const EVP_CIPHER* (*Aes256Gcm)() = nullptr;
    int (*EncryptInit)(EVP_CIPHER_CTX*, const EVP_CIPHER*, ENGINE*, const unsigned char*,
                       const unsigned char*) = nullptr;
    int (*EncryptUpdate)(EVP_CIPHER_CTX*, unsigned char*, int*, const unsigned char*, int) = nullptr;
    int (*EncryptFinal)(EVP_CIPHER_CTX*, unsigned char*, int*) = nullptr;
    int (*DecryptInit)(EVP_CIPHER_CTX*, const EVP_CIPHER*, ENGINE*, const unsigned char*,
                       const unsigned char*) = nullptr;
    int (*DecryptUpdate)(EVP_CIPHER_CTX*, unsigned char*, int*, const unsigned char*, int) = nullptr;
    int (*DecryptFinal)(EVP_CIPHER_CTX*, unsigned char*, int*) = nullptr;
};

TCrypto LaadCrypto()
{
    TCrypto c;
    // Never unloaded: libcurl's TLS shares it.
    QLibrary bibliotheek(QStringLiteral("crypto"), 3);
    // Takes the field by reference and casts the symbol to that field's own type, so a name and
    // its field must be paired correctly in the list below.
    const auto haal = [&](auto& functie, const char* naam) {
        functie = reinterpret_cast<std::remove_reference_t<decltype(functie)>>(bibliotheek.resolve(naam));
        return functie != nullptr;
    };
    // All or nothing: the first missing symbol ends the chain and an empty table is returned, so a
    // half-filled one never gets out. That is why Crypto needs to look at one pointer only.
    if (!(haal(c.Sha256, "EVP_sha256") && haal(c.Hmac, "HMAC") && haal(c.RandBytes, "RAND_bytes") &&
          haal(c.CtxNieuw, "EVP_CIPHER_CTX_new") && haal(c.CtxWeg, "EVP_CIPHER_CTX_free") &&
          haal(c.CtxCtrl, "EVP_CIPHER_CTX_ctrl") && haal(c.Aes256Gcm, "EVP_aes_256_gcm") &&
          haal(c.EncryptInit, "EVP_EncryptInit_ex") && haal(c.EncryptUpdate, "EVP_EncryptUpdate") &&
          haal(c.EncryptFinal, "EVP_EncryptFinal_ex") && haal(c.DecryptInit, "EVP_DecryptInit_ex") &&
          haal(c.DecryptUpdate, "EVP_DecryptUpdate") && haal(c.DecryptFinal, "EVP_DecryptFinal_ex")))
        return TCrypto{};
    return c;
}

// Null when libcrypto is missing: then nothing is sealed or opened.
const TCrypto* Crypto()
{
    static TCrypto c;
    static std::once_flag geladen;
    // Threads that arrive together wait for a single load. A failed load is remembered as well and
    // is not tried again in this process.
    std::call_once(geladen, [] { c = LaadCrypto(); });
    return c.Hmac ? &c : nullptr;
}

constexpr char Merk[] = "KVLB1"; // format mark of a sealed blob
// Without the closing zero of Merk. The two must change together, and blobs sealed under another
// mark no longer open.
constexpr int MerkLengte = 5;
// The default nonce length of GCM in OpenSSL, so Gcm sets no length; another value would need an
// extra control call there.
constexpr int NonceLengte = 12;
constexpr int TagLengte = 16;

QString StandaardSleutelMap()
{
    QString basis = qEnvironmentVariable("XDG_DATA_HOME");
    if (basis.isEmpty())
        basis = QDir::homePath() + QStringLiteral("/.local/share");
    return basis + QStringLiteral("/Tolmaren");
}

QByteArray MachineId()
{
    // The first file with content wins, without its line end. If neither has any, the id is empty
    // and the key rests on the secret and the user alone.
    for (const char* pad : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        QFile f(QString::fromLatin1(pad));
        if (f.open(QIODevice::ReadOnly)) {
            const QByteArray id = f.readAll().trimmed();
            if (!id.isEmpty())
                return id;
        }
    }
    return {};
}

class TLinuxOpslag : public IBeschermdeOpslag {
public:
    explicit TLinuxOpslag(QString map) : FMap(std::move(map)) {}

    std::optional<QByteArray> Bescherm(const QByteArray& data, const QString& omschrijving,
                                       const QByteArray& context) override
    {
        const TCrypto* c = Crypto();
        if (!c)
            return std::nullopt;
        // Sealing may create the secret when there is none yet.
        const auto sleutel = Sleutel(*c, true);
        if (!sleutel)
            return std::nullopt;
        // Fresh for every seal: GCM loses its protection when a nonce repeats under one key.
        // Sealing the same data twice therefore gives different blobs.
        unsigned char nonce[NonceLengte];
        if (c->RandBytes(nonce, NonceLengte) != 1)
            return std::nullopt;
        QByteArray uit(Merk, MerkLengte);
        uit.append(reinterpret_cast<const char*>(nonce), NonceLengte);
        // GCM output is as long as its input. Gcm writes straight into this array, so it must have
        // its full size beforehand.
        QByteArray versleuteld(data.size(), '\0');
        unsigned char tag[TagLengte];
        Q_UNUSED(omschrijving); // the description is not secret and not needed to open
        if (!Gcm(*c, true, *sleutel, nonce, context, data, versleuteld, tag))
            return std::nullopt;
        uit.append(versleuteld);
        uit.append(reinterpret_cast<const char*>(tag), TagLengte);
        return uit;
    }

    std::optional<QByteArray> OntBescherm(const QByteArray& verzegeld, const QByteArray& context) override
    {
        // At least 5 + 12 + 16 = 33 bytes, which is a sealed empty value. The check also keeps the
        // offsets and lengths below from running outside the blob.
        if (verzegeld.size() < MerkLengte + NonceLengte + TagLengte || !verzegeld.startsWith(Merk))
            return std::nullopt;
        const TCrypto* c = Crypto();
        if (!c)
            return std::nullopt;
        // Opening never creates a secret: a new one could not open a blob sealed under another.
        const auto sleutel = Sleutel(*c, false);
        if (!sleutel)
            return std::nullopt;
        const auto* nonce = reinterpret_cast<const unsigned char*>(verzegeld.constData() + MerkLengte);
        // In a blob of 43 bytes the data starts at 17 and is 43 - 33 = 10 bytes long.
        const QByteArray versleuteld =
            verzegeld.mid(MerkLengte + NonceLengte, verzegeld.size() - MerkLengte - NonceLengte - TagLengte);
        unsigned char tag[TagLengte];
        // A copy, because Gcm takes a writable tag: it fills it when sealing and reads it when
        // opening.
        memcpy(tag, verzegeld.constData() + verzegeld.size() - TagLengte, TagLengte);
        QByteArray open(versleuteld.size(), '\0');
        // Gcm writes the opened bytes before the tag has been checked, so after a failure they
        // must not be used.
        if (!Gcm(*c, false, *sleutel, nonce, context, versleuteld, open, tag))
            return std::nullopt;
        return open;
    }

private:
    // The key: HMAC-SHA-256 of machine and user under a random per-user secret.
    std::optional<QByteArray> Sleutel(const TCrypto& c, bool maakAan) const
    {
        const QString pad = FMap + QStringLiteral("/apparaatsleutel");
        QByteArray geheim;
        QFile f(pad);
        if (f.open(QIODevice::ReadOnly)) {
            geheim = f.readAll();
        } else if (maakAan) {
            geheim.resize(32);
            if (c.RandBytes(reinterpret_cast<unsigned char*>(geheim.data()), 32) != 1)
                return std::nullopt;
            // Stored before the key is used. Otherwise a blob could be sealed under a secret that
            // is gone at the next call.
            if (!MaakPriveMap(FMap) || !SchrijfPriveBestand(pad, geheim))
                return std::nullopt;
        }
        // Catches both a secret that was not found while opening and a file of the wrong length;
        // the latter is refused, not replaced.
        if (geheim.size() != 32)
            return std::nullopt;
        // Machine id "ab12" and user 1000 give "ab12|1000". Changing this text changes the key,
        // and existing blobs no longer open.
        const QByteArray binding = MachineId() + '|' + QByteArray::number(qulonglong(getuid()));
        unsigned char uit[32];
        unsigned int lengte = 0;
        if (!c.Hmac(c.Sha256(), geheim.constData(), int(geheim.size()),
                    reinterpret_cast<const unsigned char*>(binding.constData()), size_t(binding.size()), uit, &lengte) ||
            lengte != 32)
            return std::nullopt;
        return QByteArray(reinterpret_cast<const char*>(uit), 32);
    }

    // Encrypts or decrypts in one go. uit must already be as long as in, and sleutel must hold 32
    // bytes. Data in aad is not stored in the output, but opening fails unless the same bytes are
    // given again.
    static bool Gcm(const TCrypto& c, bool versleutel, const QByteArray& sleutel, const unsigned char* nonce,
                    const QByteArray& aad, const QByteArray& in, QByteArray& uit, unsigned char* tag)
    {
        // The deleter frees the context on every return below.
        std::unique_ptr<EVP_CIPHER_CTX, void (*)(EVP_CIPHER_CTX*)> ctx(c.CtxNieuw(), c.CtxWeg);
        if (!ctx)
            return false;
        const auto* k = reinterpret_cast<const unsigned char*>(sleutel.constData());
        int n = 0;
        const bool start = versleutel ? c.EncryptInit(ctx.get(), c.Aes256Gcm(), nullptr, k, nonce) == 1
                                      : c.DecryptInit(ctx.get(), c.Aes256Gcm(), nullptr, k, nonce) == 1;
        if (!start)
            return false;
        const auto* a = reinterpret_cast<const unsigned char*>(aad.constData());
        const auto* i = reinterpret_cast<const unsigned char*>(in.constData());
        auto* o = reinterpret_cast<unsigned char*>(uit.data());
        if (versleutel) {
            // Update with a null output feeds the extra data, which is only authenticated. It also
            // sets n, so with an empty input n may still hold the length of aad; the final step
            // then starts at offset 0 instead. The tag can be fetched only after that step.
            if ((!aad.isEmpty() && c.EncryptUpdate(ctx.get(), nullptr, &n, a, int(aad.size())) != 1) ||
                (!in.isEmpty() && c.EncryptUpdate(ctx.get(), o, &n, i, int(in.size())) != 1) ||
                c.EncryptFinal(ctx.get(), o + (in.isEmpty() ? 0 : n), &n) != 1 ||
                c.CtxCtrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, TagLengte, tag) != 1)
                return false;
            return true;
        }
        // The expected tag is set before the final step, which needs it for its comparison.
        if ((!aad.isEmpty() && c.DecryptUpdate(ctx.get(), nullptr, &n, a, int(aad.size())) != 1) ||
            (!in.isEmpty() && c.DecryptUpdate(ctx.get(), o, &n, i, int(in.size())) != 1) ||
            c.CtxCtrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, TagLengte, tag) != 1)
            return false;
        // Here the tag is checked: a wrong key, nonce, context or changed byte makes this fail.
        return c.DecryptFinal(ctx.get(), o + (in.isEmpty() ? 0 : n), &n) == 1;
    }

    QString FMap;
};

} // namespace

std::unique_ptr<IBeschermdeOpslag> MaakBeschermdeOpslag(const QString& sleutelMap)
{
    return std::make_unique<TLinuxOpslag>(sleutelMap.isEmpty() ? StandaardSleutelMap() : sleutelMap);
}

bool MaakPriveMap(const QString& pad)
{
    if (!QDir().mkpath(pad))
        return false;
    // Set explicitly, since mkpath also succeeds on a folder that already exists with wider
    // rights.
    return ::chmod(QFile::encodeName(pad).constData(), 0700) == 0;
}

bool SchrijfPriveBestand(const QString& pad, const QByteArray& inhoud)
{
    // QSaveFile writes to a temporary file and puts it in place at commit. Every earlier return
    // drops that file and leaves the old content as it was.
    QSaveFile f(pad);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    // Before any byte is written, so the content is never readable by others.
    if (!f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return false;
    if (f.write(inhoud) != inhoud.size())
        return false;
    return f.commit();
}
