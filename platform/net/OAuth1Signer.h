#pragma once
// OAuth 1.0a request signing with HMAC-SHA1 (RFC 5849): the signature base
// string of a request, its signature, and a request's full set of protocol
// parameters, signed.
//
//   net::oauth1::Credentials who{consumerKey, consumerSecret, token, tokenSecret};
//   auto fields = net::oauth1::sign("GET", url, {{"oauth_verifier", verifier}}, who);
//   request = HttpRequest::create(url + "?" + net::oauth1::encodeFields(fields));
//
// Secrets take part in the signature only; they never appear in the fields.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace net::oauth1 {

// Name and value pairs, in order, not encoded.
using Fields = std::vector<std::pair<std::string, std::string>>;

struct Credentials {
    std::string consumerKey;
    std::string consumerSecret;
    // Empty while no token has been issued (the request-token step).
    std::string token;
    std::string tokenSecret;
};

// The base string: the method in capitals, the base address (scheme and
// host in lower case, default port left out, no query) and the sorted
// parameters, the address's own query parameters included, each part
// percent-encoded as RFC 3986 asks.
std::string signatureBaseString(std::string_view method, std::string_view url,
                                const Fields& parameters);

// Base64 of HMAC-SHA1 over the base string, keyed with both secrets.
std::string hmacSha1Signature(std::string_view baseString, std::string_view consumerSecret,
                              std::string_view tokenSecret);

// `parameters` plus oauth_consumer_key, oauth_nonce, oauth_signature_method,
// oauth_timestamp, oauth_token (when there is one), oauth_version and
// oauth_signature. The nonce and the time are made here unless given.
Fields sign(std::string_view method, std::string_view url, Fields parameters,
            const Credentials& credentials, std::string nonce = {}, std::string timestamp = {});

// "name=value&..." with both sides percent-encoded.
std::string encodeFields(const Fields& fields);

// The fields of a form or query text ("a=1&b&c=3"), decoded ("+" is a
// space); a part without "=" is a name with an empty value.
Fields decodeFields(std::string_view text);

}  // namespace net::oauth1
