// A throw-away certificate authority and a server certificate it signed, for
// 127.0.0.1 and localhost, made fresh at test time so that no key is ever
// committed.
#pragma once

#include <optional>
#include <string>

namespace support {

struct TestCertificates {
  std::string ca_pem;           // the CA certificate, for SSL_CERT_FILE
  std::string server_cert_pem;  // the server certificate
  std::string server_key_pem;   // the server's private key
};

// nullopt when OpenSSL fails to make them.
std::optional<TestCertificates> MakeTestCertificates();

}  // namespace support
