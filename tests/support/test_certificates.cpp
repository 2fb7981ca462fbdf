/*
 * Builds a two-level certificate chain in memory with OpenSSL: a self-signed CA and a server
 * certificate signed by it, each with a fresh P-256 key. The CA certificate, server certificate
 * and server private key are then serialised to PEM strings. MakeCert covers both levels and picks
 * the CA extensions when no issuer is given. Keys and certificates live in unique_ptrs with
 * OpenSSL deleters, so every early return frees them.
 */
#include "support/test_certificates.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>

namespace support {
namespace {

struct KeyFree {
  void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct CertFree {
  void operator()(X509* c) const { X509_free(c); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;
using Cert = std::unique_ptr<X509, CertFree>;

// Builds an extension from OpenSSL's config-string form. The context supplies issuer and subject,
// so values such as "hash" and "keyid:always" can be computed from their keys. X509_add_ext stores
// a copy, so ext is freed here in both outcomes.
bool AddExtension(X509* cert, X509* issuer, int nid, const char* value) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
  X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
  if (ext == nullptr) return false;
  bool ok = X509_add_ext(cert, ext, -1) == 1;
  X509_EXTENSION_free(ext);
  return ok;
}

// A certificate for `key` named `common_name`; self-signed when `issuer` is null.
Cert MakeCert(EVP_PKEY* key, const char* common_name, long serial, X509* issuer,
              EVP_PKEY* issuer_key) {
  Cert cert(X509_new());
  if (!cert) return nullptr;
  X509* c = cert.get();
  // The value 2 selects X.509 v3, which extensions require.
  X509_set_version(c, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(c), serial);
  // Valid from an hour ago to a week ahead, so a small clock difference cannot make a fresh
  // certificate not yet valid.
  X509_gmtime_adj(X509_getm_notBefore(c), -3600);
  X509_gmtime_adj(X509_getm_notAfter(c), 7 * 24 * 3600);
  X509_set_pubkey(c, key);
  X509_NAME* name = X509_get_subject_name(c);
  X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>("orvanta-cli tests"), -1, -1,
                             0);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>(common_name), -1, -1, 0);
  bool is_ca = issuer == nullptr;
  X509* signer = is_ca ? c : issuer;
  X509_set_issuer_name(c, X509_get_subject_name(signer));
  // Each certificate gets a subject key identifier. The server's "keyid:always" authority
  // identifier is read from the CA's identifier, so the CA must be built with it.
  bool ok = AddExtension(c, signer, NID_subject_key_identifier, "hash");
  if (is_ca) {
    ok = ok && AddExtension(c, signer, NID_basic_constraints, "critical,CA:TRUE") &&
         AddExtension(c, signer, NID_key_usage, "critical,keyCertSign,cRLSign");
  } else {
    ok = ok && AddExtension(c, signer, NID_authority_key_identifier, "keyid:always") &&
         AddExtension(c, signer, NID_basic_constraints, "critical,CA:FALSE") &&
         AddExtension(c, signer, NID_key_usage, "critical,digitalSignature,keyEncipherment") &&
         AddExtension(c, signer, NID_ext_key_usage, "serverAuth") &&
         AddExtension(c, signer, NID_subject_alt_name, "DNS:localhost,IP:127.0.0.1");
  }
  // A CA signs itself with its own key; a server certificate is signed with the issuer's key.
  if (!ok || X509_sign(c, is_ca ? key : issuer_key, EVP_sha256()) == 0) return nullptr;
  return cert;
}

// Runs one PEM writer against a memory BIO and copies out exactly n bytes, because the buffer is
// not NUL-terminated. An empty string signals failure.
template <class Write>
std::string ToPem(Write write) {
  BIO* bio = BIO_new(BIO_s_mem());
  if (bio == nullptr) return "";
  std::string pem;
  if (write(bio)) {
    char* data = nullptr;
    long n = BIO_get_mem_data(bio, &data);
    pem.assign(data, static_cast<size_t>(n));
  }
  BIO_free(bio);
  return pem;
}

}  // namespace

std::optional<TestCertificates> MakeTestCertificates() {
  Key ca_key(EVP_EC_gen("P-256"));
  Key server_key(EVP_EC_gen("P-256"));
  if (!ca_key || !server_key) return std::nullopt;
  Cert ca = MakeCert(ca_key.get(), "orvanta-cli test CA", 1, nullptr, nullptr);
  if (!ca) return std::nullopt;
  // Serial 2 keeps the server certificate distinct from the CA's serial 1.
  Cert server = MakeCert(server_key.get(), "127.0.0.1", 2, ca.get(), ca_key.get());
  if (!server) return std::nullopt;
  TestCertificates out;
  out.ca_pem = ToPem([&](BIO* b) { return PEM_write_bio_X509(b, ca.get()) == 1; });
  out.server_cert_pem = ToPem([&](BIO* b) { return PEM_write_bio_X509(b, server.get()) == 1; });
  out.server_key_pem = ToPem([&](BIO* b) {
    return PEM_write_bio_PrivateKey(b, server_key.get(), nullptr, nullptr, 0, nullptr, nullptr) ==
           1;
  });
  // Any empty PEM means that writer failed.
  if (out.ca_pem.empty() || out.server_cert_pem.empty() || out.server_key_pem.empty()) {
    return std::nullopt;
  }
  return out;
}

}  // namespace support
