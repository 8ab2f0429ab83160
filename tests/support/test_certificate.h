// A self-signed certificate made in the test with OpenSSL: a fresh P-256 key
// and an X.509 certificate that is its own CA, valid for the host names and
// addresses given as subject alternative names ("IP:127.0.0.1",
// "DNS:localhost"). pemFile() writes the certificate as PEM, for a client to
// trust as a CA file.
#pragma once

#include <string>
#include <vector>

using X509 = struct x509_st;
using EVP_PKEY = struct evp_pkey_st;

namespace pel::test {

class TestCertificate {
 public:
  explicit TestCertificate(const std::vector<std::string>& alternativeNames = {"IP:127.0.0.1"});
  ~TestCertificate();
  TestCertificate(const TestCertificate&) = delete;
  TestCertificate& operator=(const TestCertificate&) = delete;

  bool ok() const { return cert_ && key_; }
  X509* certificate() const { return cert_; }
  EVP_PKEY* key() const { return key_; }
  // The certificate in PEM form.
  std::string pem() const;
  // Writes pem() to `path`; false on failure.
  bool writePem(const std::string& path) const;

 private:
  X509* cert_ = nullptr;
  EVP_PKEY* key_ = nullptr;
};

}  // namespace pel::test
