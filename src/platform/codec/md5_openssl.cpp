/*
 * Computes the MD5 digest with OpenSSL's one-shot EVP call.
 */
#include <openssl/evp.h>

#include "platform/codec/md5.h"
#include "platform/codec/codec_log.h"

namespace pel {

std::optional<std::array<std::uint8_t, 16>> md5(std::string_view bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  // EVP_Digest returns 1 on success; the size check ensures the copy below reads only bytes that
  // were written.
  if (EVP_Digest(bytes.data(), bytes.size(), digest, &size, EVP_md5(), nullptr) != 1 || size != 16) {
    log::error(codec_log::kMd5Unavailable);
    return std::nullopt;
  }
  std::array<std::uint8_t, 16> out{};
  for (size_t i = 0; i < out.size(); ++i) out[i] = digest[i];
  return out;
}

}  // namespace pel
