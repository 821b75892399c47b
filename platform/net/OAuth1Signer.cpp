/*
 * Signs OAuth 1.0a requests with HMAC-SHA1. sign appends the protocol fields to the caller's
 * parameters and builds the base string from the upper-cased method, the normalized address and
 * all fields sorted, the URL's own query fields included. It then keys an HMAC with both secrets
 * and appends the Base64 signature as the last field. encodeFields and decodeFields turn field
 * lists into and out of form or query text, and the base string relies on decodeFields to read the
 * query.
 */
#include "platform/net/OAuth1Signer.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <algorithm>
#include <cctype>
#include <ctime>
#include <random>

#include "platform/foundation/Base64.h"
#include "platform/net/UrlEncoding.h"

namespace net::oauth1 {

namespace {

std::string lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// Decodes "%XX" escapes with two hex digits and turns "+" into a space, as form text does; a "%"
// without two hex digits after it is kept as it is, so "a%2Bb+c" gives "a+b c".
std::string percentDecode(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() &&
            std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            out += static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
            i += 2;
        } else {
            out += text[i] == '+' ? ' ' : text[i];
        }
    }
    return out;
}

// Scheme and authority in lower case without the default port, then the path.
std::string baseAddress(std::string_view url) {
    const std::size_t schemeEnd = url.find("://");
    if (schemeEnd == std::string_view::npos) return std::string(url);
    const std::string scheme = lower(url.substr(0, schemeEnd));
    std::string_view rest = url.substr(schemeEnd + 3);
    const std::size_t pathStart = rest.find('/');
    std::string authority =
        lower(pathStart == std::string_view::npos ? rest : rest.substr(0, pathStart));
    std::string path =
        pathStart == std::string_view::npos ? "/" : std::string(rest.substr(pathStart));
    const std::string defaultPort = scheme == "https" ? ":443" : ":80";
    if (authority.size() > defaultPort.size() &&
        authority.compare(authority.size() - defaultPort.size(), defaultPort.size(), defaultPort) ==
            0) {
        authority.resize(authority.size() - defaultPort.size());
    }
    return scheme + "://" + authority + path;
}

std::string newNonce() {
    // One generator per thread, seeded once from std::random_device, so concurrent callers share
    // no generator state.
    static thread_local std::mt19937_64 random{std::random_device{}()};
    static constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string nonce;
    for (int i = 0; i < 24; ++i) nonce += kDigits[random() % 36];
    return nonce;
}

}  // namespace

std::string signatureBaseString(std::string_view method, std::string_view url,
                                const Fields& parameters) {
    // The address stops at the query or fragment. The query's fields are decoded and join the
    // parameters, because they are signed too, while the fragment is dropped.
    std::string_view address = url.substr(0, url.find_first_of("?#"));
    Fields all = parameters;
    if (const std::size_t query = url.find('?'); query != std::string_view::npos) {
        std::string_view text = url.substr(query + 1);
        text = text.substr(0, text.find('#'));
        for (auto& field : decodeFields(text)) all.push_back(std::move(field));
    }
    std::vector<std::string> encoded;
    for (const auto& [name, value] : all) {
        // The signature is left out, so a field list that already carries one yields the same base
        // string.
        if (name == "oauth_signature") continue;
        encoded.push_back(percentEncode(name) + "=" + percentEncode(value));
    }
    // Sorts the encoded pairs as whole strings, byte by byte.
    std::sort(encoded.begin(), encoded.end());
    std::string joined;
    for (const auto& part : encoded) joined += (joined.empty() ? "" : "&") + part;
    std::string upper(method);
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    // The joined parameters are encoded a second time, so "a=1&b=2" appears as "a%3D1%26b%3D2".
    return upper + "&" + percentEncode(baseAddress(address)) + "&" + percentEncode(joined);
}

std::string hmacSha1Signature(std::string_view baseString, std::string_view consumerSecret,
                              std::string_view tokenSecret) {
    // Both secrets are percent-encoded and joined by "&"; with no token secret the key ends in
    // "&".
    const std::string key = percentEncode(consumerSecret) + "&" + percentEncode(tokenSecret);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    HMAC(EVP_sha1(), key.data(), static_cast<int>(key.size()),
         reinterpret_cast<const unsigned char*>(baseString.data()), baseString.size(), digest,
         &length);
    // SHA-1 gives a 20-byte digest, so the signature is 28 Base64 characters.
    return foundation::base64Encode(
        std::string_view(reinterpret_cast<const char*>(digest), length));
}

Fields sign(std::string_view method, std::string_view url, Fields parameters,
            const Credentials& credentials, std::string nonce, std::string timestamp) {
    // An empty nonce or timestamp means "make one"; passing fixed values makes the signature
    // reproducible.
    if (nonce.empty()) nonce = newNonce();
    if (timestamp.empty()) timestamp = std::to_string(static_cast<long long>(std::time(nullptr)));
    parameters.emplace_back("oauth_consumer_key", credentials.consumerKey);
    parameters.emplace_back("oauth_nonce", nonce);
    parameters.emplace_back("oauth_signature_method", "HMAC-SHA1");
    parameters.emplace_back("oauth_timestamp", timestamp);
    if (!credentials.token.empty()) parameters.emplace_back("oauth_token", credentials.token);
    parameters.emplace_back("oauth_version", "1.0");
    // The base string is taken before oauth_signature is added. The secrets go only into the HMAC
    // key, never into the returned fields.
    const std::string base = signatureBaseString(method, url, parameters);
    parameters.emplace_back("oauth_signature", hmacSha1Signature(base, credentials.consumerSecret,
                                                                 credentials.tokenSecret));
    return parameters;
}

// Keeps the list's order, unlike the base string, with no "&" before the first field.
std::string encodeFields(const Fields& fields) {
    std::string out;
    for (const auto& [name, value] : fields) {
        if (!out.empty()) out += '&';
        out += percentEncode(name) + "=" + percentEncode(value);
    }
    return out;
}

// Splits on "&", then on the first "=". Empty parts are skipped, so "a=1&&b" gives (a, "1") and
// (b, ""), while "=x" gives an empty name with value "x".
Fields decodeFields(std::string_view text) {
    Fields fields;
    while (!text.empty()) {
        const std::size_t amp = text.find('&');
        std::string_view part = text.substr(0, amp);
        const std::size_t eq = part.find('=');
        if (eq != std::string_view::npos) {
            fields.emplace_back(percentDecode(part.substr(0, eq)),
                                percentDecode(part.substr(eq + 1)));
        } else if (!part.empty()) {
            fields.emplace_back(percentDecode(part), std::string());
        }
        if (amp == std::string_view::npos) break;
        text.remove_prefix(amp + 1);
    }
    return fields;
}

}  // namespace net::oauth1
