#include "platform/foundation/Digest.h"

#include <openssl/evp.h>

namespace foundation {

struct Md5::State {
    EVP_MD_CTX* context = nullptr;
};

Md5::Md5() : state_(new State) {
    state_->context = EVP_MD_CTX_new();
    if (state_->context) EVP_DigestInit_ex(state_->context, EVP_md5(), nullptr);
}

Md5::~Md5() {
    EVP_MD_CTX_free(state_->context);
    delete state_;
}

void Md5::update(std::string_view bytes) {
    if (state_->context) EVP_DigestUpdate(state_->context, bytes.data(), bytes.size());
}

std::string Md5::hexDigest() {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (!state_->context || EVP_DigestFinal_ex(state_->context, digest, &size) != 1) return {};
    static const char kHex[] = "0123456789abcdef";
    std::string text;
    text.reserve(size * 2);
    for (unsigned int i = 0; i < size; ++i) {
        text += kHex[digest[i] >> 4];
        text += kHex[digest[i] & 0x0f];
    }
    return text;
}

std::string md5Hex(std::string_view bytes) {
    Md5 md5;
    md5.update(bytes);
    return md5.hexDigest();
}

std::string md5Hex(const Bytes& bytes) {
    return md5Hex(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

}  // namespace foundation
