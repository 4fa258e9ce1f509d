#include "uBeschermdeOpslag.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char Merk[] = "KVLB1"; // format mark of a sealed blob
constexpr int MerkLengte = 5;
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
        const auto sleutel = Sleutel(true);
        if (!sleutel)
            return std::nullopt;
        unsigned char nonce[NonceLengte];
        if (RAND_bytes(nonce, NonceLengte) != 1)
            return std::nullopt;
        QByteArray uit(Merk, MerkLengte);
        uit.append(reinterpret_cast<const char*>(nonce), NonceLengte);
        QByteArray versleuteld(data.size(), '\0');
        unsigned char tag[TagLengte];
        Q_UNUSED(omschrijving); // the description is not secret and not needed to open
        if (!Gcm(true, *sleutel, nonce, context, data, versleuteld, tag))
            return std::nullopt;
        uit.append(versleuteld);
        uit.append(reinterpret_cast<const char*>(tag), TagLengte);
        return uit;
    }

    std::optional<QByteArray> OntBescherm(const QByteArray& verzegeld, const QByteArray& context) override
    {
        if (verzegeld.size() < MerkLengte + NonceLengte + TagLengte || !verzegeld.startsWith(Merk))
            return std::nullopt;
        const auto sleutel = Sleutel(false);
        if (!sleutel)
            return std::nullopt;
        const auto* nonce = reinterpret_cast<const unsigned char*>(verzegeld.constData() + MerkLengte);
        const QByteArray versleuteld =
            verzegeld.mid(MerkLengte + NonceLengte, verzegeld.size() - MerkLengte - NonceLengte - TagLengte);
        unsigned char tag[TagLengte];
        memcpy(tag, verzegeld.constData() + verzegeld.size() - TagLengte, TagLengte);
        QByteArray open(versleuteld.size(), '\0');
        if (!Gcm(false, *sleutel, nonce, context, versleuteld, open, tag))
            return std::nullopt;
        return open;
    }

private:
    // The key: HMAC-SHA-256 of machine and user under a random per-user secret.
    std::optional<QByteArray> Sleutel(bool maakAan) const
    {
        const QString pad = FMap + QStringLiteral("/apparaatsleutel");
        QByteArray geheim;
        QFile f(pad);
        if (f.open(QIODevice::ReadOnly)) {
            geheim = f.readAll();
        } else if (maakAan) {
            geheim.resize(32);
            if (RAND_bytes(reinterpret_cast<unsigned char*>(geheim.data()), 32) != 1)
                return std::nullopt;
            if (!MaakPriveMap(FMap) || !SchrijfPriveBestand(pad, geheim))
                return std::nullopt;
        }
        if (geheim.size() != 32)
            return std::nullopt;
        const QByteArray binding = MachineId() + '|' + QByteArray::number(qulonglong(getuid()));
        unsigned char uit[32];
        unsigned int lengte = 0;
        if (!HMAC(EVP_sha256(), geheim.constData(), int(geheim.size()),
                  reinterpret_cast<const unsigned char*>(binding.constData()), size_t(binding.size()), uit, &lengte) ||
            lengte != 32)
            return std::nullopt;
        return QByteArray(reinterpret_cast<const char*>(uit), 32);
    }

    static bool Gcm(bool versleutel, const QByteArray& sleutel, const unsigned char* nonce, const QByteArray& aad,
                    const QByteArray& in, QByteArray& uit, unsigned char* tag)
    {
        std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
        if (!ctx)
            return false;
        const auto* k = reinterpret_cast<const unsigned char*>(sleutel.constData());
        int n = 0;
        const bool start = versleutel ? EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, k, nonce) == 1
                                      : EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, k, nonce) == 1;
        if (!start)
            return false;
        const auto* a = reinterpret_cast<const unsigned char*>(aad.constData());
        const auto* i = reinterpret_cast<const unsigned char*>(in.constData());
        auto* o = reinterpret_cast<unsigned char*>(uit.data());
        if (versleutel) {
            if ((!aad.isEmpty() && EVP_EncryptUpdate(ctx.get(), nullptr, &n, a, int(aad.size())) != 1) ||
                (!in.isEmpty() && EVP_EncryptUpdate(ctx.get(), o, &n, i, int(in.size())) != 1) ||
                EVP_EncryptFinal_ex(ctx.get(), o + (in.isEmpty() ? 0 : n), &n) != 1 ||
                EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, TagLengte, tag) != 1)
                return false;
            return true;
        }
        if ((!aad.isEmpty() && EVP_DecryptUpdate(ctx.get(), nullptr, &n, a, int(aad.size())) != 1) ||
            (!in.isEmpty() && EVP_DecryptUpdate(ctx.get(), o, &n, i, int(in.size())) != 1) ||
            EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, TagLengte, tag) != 1)
            return false;
        return EVP_DecryptFinal_ex(ctx.get(), o + (in.isEmpty() ? 0 : n), &n) == 1;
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
    return ::chmod(QFile::encodeName(pad).constData(), 0700) == 0;
}

bool SchrijfPriveBestand(const QString& pad, const QByteArray& inhoud)
{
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
