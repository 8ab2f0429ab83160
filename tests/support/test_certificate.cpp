/*
 * Builds an elliptic-curve key and a certificate signed with it in memory, and serialises the
 * certificate as PEM. The constructor either keeps both objects or frees both, so cert_ and key_
 * are set together or null together. writePem() relies on pem() returning an empty string on
 * failure.
 */
#include "support/test_certificate.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <fstream>

namespace pel::test {
namespace {

bool addExtension(X509* cert, int nid, const std::string& value) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  // The certificate is both issuer and subject here. The "hash" key identifier is computed from
  // its public key, so the key must be set before extensions are added.
  X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
  X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str());
  if (!ext) return false;
  const bool added = X509_add_ext(cert, ext, -1) == 1;
  // X509_add_ext stores a copy, so ext is freed whether or not it succeeded.
  X509_EXTENSION_free(ext);
  return added;
}

}  // namespace

TestCertificate::TestCertificate(const std::vector<std::string>& alternativeNames) {
  EVP_PKEY* key = EVP_EC_gen("P-256");
  X509* cert = X509_new();
  bool good = key && cert;
  if (good) {
    X509_set_version(cert, X509_VERSION_3);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    // Starting an hour in the past tolerates small clock differences.
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 24 * 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("Loopback test CA"),
                               -1, -1, 0);
    X509_set_issuer_name(cert, name);
    std::string names;
    for (const auto& n : alternativeNames) names += (names.empty() ? "" : ",") + n;
    // The signature covers the extensions, so signing comes last; a failure anywhere in the chain
    // skips the rest.
    good = addExtension(cert, NID_basic_constraints, "critical,CA:TRUE") &&
           addExtension(cert, NID_key_usage, "critical,digitalSignature,keyCertSign") &&
           addExtension(cert, NID_subject_key_identifier, "hash") &&
           (names.empty() || addExtension(cert, NID_subject_alt_name, names)) &&
           X509_sign(cert, key, EVP_sha256()) > 0;
  }
  if (good) {
    cert_ = cert;
    key_ = key;
  } else {
    X509_free(cert);
    EVP_PKEY_free(key);
  }
}

TestCertificate::~TestCertificate() {
  X509_free(cert_);
  EVP_PKEY_free(key_);
}

std::string TestCertificate::pem() const {
  if (!cert_) return {};
  BIO* bio = BIO_new(BIO_s_mem());
  std::string out;
  if (bio && PEM_write_bio_X509(bio, cert_) == 1) {
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    // data points into the BIO's own buffer, so the text is copied out before BIO_free.
    out.assign(data, static_cast<size_t>(size));
  }
  BIO_free(bio);
  return out;
}

bool TestCertificate::writePem(const std::string& path) const {
  const std::string text = pem();
  if (text.empty()) return false;
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << text;
  // Flushing first makes a late write error show in the result.
  return static_cast<bool>(file.flush());
}

}  // namespace pel::test
