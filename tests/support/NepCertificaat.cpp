/*
 * Makes a P-256 key and a self-signed X.509 certificate for it in memory, with OpenSSL. The
 * constructor fills in the fields, adds the extensions through Voeg, signs last and keeps the PEM
 * text. The instance owns both OpenSSL objects until its destructor frees them.
 */
#include "NepCertificaat.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <stdexcept>
#include <string>

namespace {

void Voeg(X509* x, int nid, const char* waarde)
{
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    // Subject and issuer are the same certificate. The "hash" key identifier is computed from its
    // public key, so the key must be set before Voeg runs.
    X509V3_set_ctx(&ctx, x, x, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, waarde);
    if (!ext || !X509_add_ext(x, ext, -1))
        throw std::runtime_error("fake certificate: extension");
    X509_EXTENSION_free(ext);
}

} // namespace

TNepCertificaat::TNepCertificaat() : TNepCertificaat(nullptr) {}

TNepCertificaat::TNepCertificaat(const char* dnsNaam) : FCertificaat(X509_new()), FSleutel(EVP_EC_gen("P-256"))
{
    if (!FCertificaat || !FSleutel)
        throw std::runtime_error("fake certificate: no key");
    X509* x = FCertificaat;
    // The field counts from zero: 2 means X.509 version 3, the version that has extensions.
    X509_set_version(x, 2);
    unsigned char serie[8];
    RAND_bytes(serie, sizeof serie);
    BIGNUM* getal = BN_bin2bn(serie, sizeof serie, nullptr);
    BN_to_ASN1_INTEGER(getal, X509_get_serialNumber(x));
    BN_free(getal);
    // Valid from an hour ago, so a small clock difference does no harm, until two days from now.
    X509_gmtime_adj(X509_getm_notBefore(x), -3600);
    X509_gmtime_adj(X509_getm_notAfter(x), 2 * 86400);
    X509_set_pubkey(x, FSleutel);
    X509_NAME* naam = X509_get_subject_name(x);
    X509_NAME_add_entry_by_txt(naam, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(dnsNaam ? dnsNaam : "127.0.0.1"), -1, -1, 0);
    X509_set_issuer_name(x, naam);
    Voeg(x, NID_basic_constraints, "critical,CA:TRUE");
    Voeg(x, NID_subject_key_identifier, "hash");
    const std::string namen = dnsNaam ? "DNS:" + std::string(dnsNaam) : std::string("IP:127.0.0.1,DNS:localhost");
    Voeg(x, NID_subject_alt_name, namen.c_str());
    // The signature covers all fields above, so a change after this point would break it.
    if (!X509_sign(x, FSleutel, EVP_sha256()))
        throw std::runtime_error("fake certificate: not signed");

    BIO* uit = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(uit, x);
    char* data = nullptr;
    const long lengte = BIO_get_mem_data(uit, &data);
    // The data pointer refers to the BIO's own memory; the copy must be made before BIO_free.
    FPem = QByteArray(data, qsizetype(lengte));
    BIO_free(uit);
}

TNepCertificaat::~TNepCertificaat()
{
    X509_free(FCertificaat);
    EVP_PKEY_free(FSleutel);
}
