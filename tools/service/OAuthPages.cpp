/*
 * Plays the provider side of OAuth 1.0a and OAuth 2. handle routes four paths to their pages and
 * yields nothing for any other path. The 1.0a flow must run request_token, then authorize, then
 * access_token. The first issues a token and secret, the second attaches a verifier, and the third
 * checks both signatures and the verifier, then spends the token. Consumers, tokens, the counter
 * and the OAuth 2 settings share one mutex.
 */
#include "tools/service/OAuthPages.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <algorithm>
#include <cstdio>

namespace service {

namespace {

// RFC 3986 unreserved characters stay; everything else is %XX.
std::string encode(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            char hex[4];
            // Every byte outside the unreserved set, each byte of a UTF-8 character included,
            // becomes %XX in upper-case hex, so a space gives "%20", never "+".
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        }
    }
    return out;
}

std::string base64(const unsigned char* data, unsigned length) {
    // Four characters per started group of three bytes: a 20-byte SHA-1 digest gives 28. The size
    // is then cut to what EVP_EncodeBlock reports.
    std::string out(4 * ((length + 2) / 3), '\0');
    const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), data,
                                        static_cast<int>(length));
    out.resize(written);
    return out;
}

Reply text(int status, const std::string& body) {
    return {status, body, "text/plain; charset=utf-8"};
}

Reply redirect(const std::string& location) {
    Reply reply{302, "", "text/html; charset=utf-8"};
    reply.headers.emplace_back("Location", location);
    return reply;
}

// Query fields first, then form fields; both are signed.
Fields allFields(const RecordedRequest& request) {
    Fields all = request.query;
    all.insert(all.end(), request.form.begin(), request.form.end());
    return all;
}

}  // namespace

OAuthPages::OAuthPages() {
    consumers_["tencent-consumer-key"] = "tencent-consumer-secret";
}

void OAuthPages::setConsumer(const std::string& key, const std::string& secret) {
    std::lock_guard lock(mutex_);
    consumers_[key] = secret;
}

void OAuthPages::setOAuth2Lifetime(long seconds) {
    std::lock_guard lock(mutex_);
    oauth2Lifetime_ = seconds;
}

void OAuthPages::setOAuth2Refusal(std::optional<Refusal> refusal) {
    std::lock_guard lock(mutex_);
    refusal_ = std::move(refusal);
}

std::string OAuthPages::signature(const std::string& method, const std::string& url,
                                  const Fields& parameters, const std::string& consumerSecret,
                                  const std::string& tokenSecret) {
    std::vector<std::string> pairs;
    for (const auto& [name, value] : parameters) {
        // The signature is left out of what it signs.
        if (name != "oauth_signature") pairs.push_back(encode(name) + "=" + encode(value));
    }
    std::sort(pairs.begin(), pairs.end());
    std::string joined;
    for (const auto& pair : pairs) joined += (joined.empty() ? "" : "&") + pair;
    const std::string base = method + "&" + encode(url) + "&" + encode(joined);
    // For request_token the token secret is empty, so the key is the encoded consumer secret
    // followed by "&".
    const std::string key = encode(consumerSecret) + "&" + encode(tokenSecret);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    HMAC(EVP_sha1(), key.data(), static_cast<int>(key.size()),
         reinterpret_cast<const unsigned char*>(base.data()), base.size(), digest, &length);
    return base64(digest, length);
}

std::optional<Reply> OAuthPages::handle(const RecordedRequest& request,
                                        const std::string& baseUrl) {
    const std::string url = baseUrl + request.path;
    if (request.path == "/cgi-bin/request_token") return requestToken(request, url);
    if (request.path == "/cgi-bin/authorize") return authorize(request);
    if (request.path == "/cgi-bin/access_token") return accessToken(request, url);
    if (request.path == "/oauth2/authorize") return oauth2Authorize(request);
    return std::nullopt;
}

bool OAuthPages::verified(const RecordedRequest& request, const std::string& url,
                          const std::string& tokenSecret, std::string* consumerKey) const {
    // Callers hold mutex_, as consumers_ is read here unlocked. A missing or unknown consumer key,
    // or any method but HMAC-SHA1, fails before a signature is computed.
    const std::string key = request.field("oauth_consumer_key").value_or("");
    auto consumer = consumers_.find(key);
    if (consumer == consumers_.end()) return false;
    if (request.field("oauth_signature_method") != "HMAC-SHA1") return false;
    const std::string expected =
        signature(request.method, url, allFields(request), consumer->second, tokenSecret);
    if (request.field("oauth_signature") != expected) return false;
    if (consumerKey) *consumerKey = key;
    return true;
}

// One counter serves every prefix, so values never repeat: the first request token is "rt1" and
// its secret "rts2". Callers hold mutex_.
std::string OAuthPages::next(const char* prefix) {
    return prefix + std::to_string(++counter_);
}

Reply OAuthPages::requestToken(const RecordedRequest& request, const std::string& url) {
    std::lock_guard lock(mutex_);
    std::string consumerKey;
    if (!verified(request, url, "", &consumerKey)) return text(401, "signature_invalid");
    const std::string callback = request.field("oauth_callback").value_or("");
    if (callback.empty()) return text(400, "parameter_absent: oauth_callback");
    const std::string token = next("rt");
    requestTokens_[token] = {next("rts"), consumerKey, callback, {}};
    return text(200, "oauth_token=" + token + "&oauth_token_secret=" +
                         requestTokens_[token].secret + "&oauth_callback_confirmed=true");
}

Reply OAuthPages::authorize(const RecordedRequest& request) {
    std::lock_guard lock(mutex_);
    const std::string token = request.field("oauth_token").value_or("");
    auto found = requestTokens_.find(token);
    if (found == requestTokens_.end()) return text(400, "token_rejected");
    // Each visit issues a fresh verifier, replacing any earlier one.
    found->second.verifier = next("v");
    const std::string& callback = found->second.callback;
    // Token and verifier follow "?" or, when the callback already has a query, "&".
    return redirect(callback + (callback.find('?') == std::string::npos ? "?" : "&") +
                    "oauth_token=" + encode(token) + "&oauth_verifier=" + found->second.verifier);
}

Reply OAuthPages::accessToken(const RecordedRequest& request, const std::string& url) {
    std::lock_guard lock(mutex_);
    const std::string token = request.field("oauth_token").value_or("");
    auto found = requestTokens_.find(token);
    // An unknown or already exchanged token is refused before the signature check, which needs its
    // secret.
    if (found == requestTokens_.end()) return text(401, "token_rejected");
    if (!verified(request, url, found->second.secret, nullptr))
        return text(401, "signature_invalid");
    // An empty verifier means authorize was never visited, so no verifier matches.
    if (found->second.verifier.empty() || request.field("oauth_verifier") != found->second.verifier)
        return text(401, "verifier_invalid");
    // Erased before answering, so a token is exchanged at most once.
    requestTokens_.erase(found);
    return text(
        200, "oauth_token=" + next("at") + "&oauth_token_secret=" + next("ats") + "&name=reader");
}

Reply OAuthPages::oauth2Authorize(const RecordedRequest& request) {
    const std::string redirectUri = request.field("redirect_uri").value_or("");
    if (redirectUri.empty() || request.field("client_id").value_or("").empty())
        return text(400, "invalid_request");
    std::string location;
    {
        std::lock_guard lock(mutex_);
        if (refusal_) {
            location = redirectUri +
                       "?error=access_denied&error_code=" + std::to_string(refusal_->code) +
                       "&error_description=" + encode(refusal_->description);
        } else {
            location = redirectUri + "#access_token=" + next("o2at") +
                       "&expires_in=" + std::to_string(oauth2Lifetime_);
        }
    }
    // Appended after either the fragment or the error query, so the state returns in both cases.
    if (auto state = request.field("state")) location += "&state=" + encode(*state);
    return redirect(location);
}

}  // namespace service
