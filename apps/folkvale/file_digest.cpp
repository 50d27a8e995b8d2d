/*
 * Computes SHA-256 digests through OpenSSL's EVP interface. Both overloads feed one DigestContext
 * and finish with a single hex() call, which finalises the hash; nothing may be added after it.
 * The file overload streams its input, so memory use doesn't grow with the file.
 */
#include "apps/folkvale/file_digest.hpp"

#include <openssl/evp.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <memory>

namespace folkvale {

namespace {

struct DigestContext {
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx{EVP_MD_CTX_new(),
                                                                &EVP_MD_CTX_free};
    DigestContext() { EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr); }
    void add(const char* data, std::size_t size) { EVP_DigestUpdate(ctx.get(), data, size); }
    std::string hex() {
        std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
        unsigned int size = 0;
        EVP_DigestFinal_ex(ctx.get(), digest.data(), &size);
        std::string out;
        char pair[3];
        for (unsigned int i = 0; i < size; ++i) {
            // Two digits with a leading zero: byte 10 gives "0a", so 32 bytes make 64 digits.
            std::snprintf(pair, sizeof pair, "%02x", digest[i]);
            out += pair;
        }
        return out;
    }
};

}  // namespace

std::string FileDigest::sha256(std::string_view bytes) {
    DigestContext d;
    d.add(bytes.data(), bytes.size());
    return d.hex();
}

std::optional<std::string> FileDigest::sha256(const std::filesystem::path& file,
                                              std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read \"" + file.string() + "\"";
        return std::nullopt;
    }
    DigestContext d;
    std::array<char, 1 << 16> buffer{};
    while (in) {
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        // The last read usually falls short and ends the loop; gcount() keeps stale buffer bytes
        // out of the digest.
        d.add(buffer.data(), static_cast<std::size_t>(in.gcount()));
    }
    if (in.bad()) {
        error = "cannot read \"" + file.string() + "\"";
        return std::nullopt;
    }
    return d.hex();
}

}  // namespace folkvale
