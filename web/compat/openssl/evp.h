// The part of OpenSSL's EVP interface the game uses (MD5, SHA-256, Base64 blocks), on Nettle:
// libcrypto would add about 1.3 MB of WebAssembly to the page for these few calls.
#pragma once
#include <nettle/md5.h>
#include <nettle/sha2.h>

#include <cstddef>
#include <cstdint>

struct env_md_st {
  size_t digestSize;
};
using EVP_MD = env_md_st;
using ENGINE = void;

struct evp_md_ctx_st {
  const EVP_MD* md = nullptr;
  md5_ctx md5;
  sha256_ctx sha256;
};
using EVP_MD_CTX = evp_md_ctx_st;

inline const EVP_MD* EVP_md5() {
  static const EVP_MD md{MD5_DIGEST_SIZE};
  return &md;
}
inline const EVP_MD* EVP_sha256() {
  static const EVP_MD md{SHA256_DIGEST_SIZE};
  return &md;
}
inline EVP_MD_CTX* EVP_MD_CTX_new() { return new EVP_MD_CTX; }
inline void EVP_MD_CTX_free(EVP_MD_CTX* ctx) { delete ctx; }

inline int EVP_DigestInit_ex(EVP_MD_CTX* ctx, const EVP_MD* md, ENGINE*) {
  ctx->md = md;
  if (md == EVP_md5())
    md5_init(&ctx->md5);
  else if (md == EVP_sha256())
    sha256_init(&ctx->sha256);
  else
    return 0;
  return 1;
}
inline int EVP_DigestUpdate(EVP_MD_CTX* ctx, const void* data, size_t size) {
  const auto* bytes = static_cast<const uint8_t*>(data);
  if (ctx->md == EVP_md5())
    md5_update(&ctx->md5, size, bytes);
  else if (ctx->md == EVP_sha256())
    sha256_update(&ctx->sha256, size, bytes);
  else
    return 0;
  return 1;
}
inline int EVP_DigestFinal_ex(EVP_MD_CTX* ctx, unsigned char* out, unsigned int* outLen) {
  if (!ctx->md) return 0;
  if (ctx->md == EVP_md5())
    md5_digest(&ctx->md5, MD5_DIGEST_SIZE, out);
  else
    sha256_digest(&ctx->sha256, SHA256_DIGEST_SIZE, out);
  if (outLen) *outLen = static_cast<unsigned int>(ctx->md->digestSize);
  return 1;
}

namespace bf_evp {
inline constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
inline int Sextet(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  if (c == '=') return 0;
  return -1;
}
}  // namespace bf_evp

// As OpenSSL's: padded output, NUL-terminated, returns the length without the NUL.
inline int EVP_EncodeBlock(unsigned char* out, const unsigned char* in, int n) {
  int w = 0;
  for (int i = 0; i < n; i += 3) {
    const unsigned v = in[i] << 16 | (i + 1 < n ? in[i + 1] << 8 : 0) | (i + 2 < n ? in[i + 2] : 0);
    out[w++] = bf_evp::kAlphabet[v >> 18 & 63];
    out[w++] = bf_evp::kAlphabet[v >> 12 & 63];
    out[w++] = i + 1 < n ? bf_evp::kAlphabet[v >> 6 & 63] : '=';
    out[w++] = i + 2 < n ? bf_evp::kAlphabet[v & 63] : '=';
  }
  out[w] = 0;
  return w;
}

// As OpenSSL's for canonical input (the caller checks it): three bytes per group of four, the
// padding decoded as zero bytes; -1 on a character outside the alphabet.
inline int EVP_DecodeBlock(unsigned char* out, const unsigned char* in, int n) {
  if (n % 4 != 0) return -1;
  int w = 0;
  for (int i = 0; i < n; i += 4) {
    int s[4];
    for (int k = 0; k < 4; ++k)
      if ((s[k] = bf_evp::Sextet(in[i + k])) < 0) return -1;
    const unsigned v = static_cast<unsigned>(s[0] << 18 | s[1] << 12 | s[2] << 6 | s[3]);
    out[w++] = static_cast<unsigned char>(v >> 16);
    out[w++] = static_cast<unsigned char>(v >> 8);
    out[w++] = static_cast<unsigned char>(v);
  }
  return w;
}
