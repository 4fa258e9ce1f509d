#pragma once
// A self-signed certificate for 127.0.0.1 (or a given name) with its key, made at run time for
// the fake server's TLS: no key is ever written to disk or kept in the
// sources. The client trusts it through THttpClient::VertrouwTestCa(Pem()).

#include <QByteArray>

struct x509_st;
struct evp_pkey_st;

class TNepCertificaat {
public:
    TNepCertificaat();
    // For another host name than this machine's (a server that is not the
    // one asked for).
    explicit TNepCertificaat(const char* dnsNaam);
    ~TNepCertificaat();
    TNepCertificaat(const TNepCertificaat&) = delete;
    TNepCertificaat& operator=(const TNepCertificaat&) = delete;

    QByteArray Pem() const { return FPem; } // the certificate only
    x509_st* Certificaat() const { return FCertificaat; }
    evp_pkey_st* Sleutel() const { return FSleutel; }

private:
    x509_st* FCertificaat = nullptr;
    evp_pkey_st* FSleutel = nullptr;
    QByteArray FPem;
};
