// OAuth 1.0a signing against RFC 5849's own examples, and against the
// stand-in service's independent implementation.

#include <gtest/gtest.h>

#include "platform/net/OAuth1Signer.h"
#include "tools/service/OAuthPages.h"

namespace {

using net::oauth1::Fields;

TEST(OAuth1Signer, ProtectedResourceExampleOfTheRfc) {
    // The photo request of the RFC's introduction.
    const Fields oauth = {{"oauth_consumer_key", "dpf43f3p2l4k3l03"},
                          {"oauth_token", "nnpp935s01sl7vtp"},
                          {"oauth_signature_method", "HMAC-SHA1"},
                          {"oauth_timestamp", "137131202"},
                          {"oauth_nonce", "chapoH"}};
    // The URL's own query parameters join the oauth fields in the base string, so file and size
    // are signed along with them.
    const std::string base = net::oauth1::signatureBaseString(
        "GET", "http://photos.example.net/photos?file=vacation.jpg&size=original", oauth);
    EXPECT_EQ(net::oauth1::hmacSha1Signature(base, "kd94hf93k423kf44", "pfsferu6ol9j7j98"),
              "MdpQcU8iPSUjWoN/UDMsK2sui9I=");
}

TEST(OAuth1Signer, BaseStringExampleOfTheRfc) {
    // Query, form body and protocol parameters, with repeated names, empty
    // values, encoded characters and a default port to drop.
    Fields parameters = net::oauth1::decodeFields("c2&a3=2+q");
    for (auto field : Fields{{"oauth_consumer_key", "9djdj82h48djs9d2"},
                             {"oauth_token", "kkg2d1bg8f75shh5"},
                             {"oauth_signature_method", "HMAC-SHA1"},
                             {"oauth_timestamp", "137131201"},
                             {"oauth_nonce", "7d8f3e4a"},
                             {"oauth_signature", "djosJKDKJSD8743243%2Fjdk33klY%3D"}})
        parameters.push_back(field);
    // The method is uppercased, scheme and host are lowercased, port 80 is dropped and the query
    // is taken off the URL part. Parameters are sorted by name, then by value, so a3=2 q comes
    // before a3=a.
    EXPECT_EQ(
        net::oauth1::signatureBaseString(
            "post", "HTTP://Example.com:80/request?b5=%3D%253D&a3=a&c%40=&a2=r%20b", parameters),
        "POST&http%3A%2F%2Fexample.com%2Frequest&a2%3Dr%2520b%26a3%3D2%2520q"
        "%26a3%3Da%26b5%3D%253D%25253D%26c%2540%3D%26c2%3D%26oauth_consumer_key"
        "%3D9djdj82h48djs9d2%26oauth_nonce%3D7d8f3e4a%26oauth_signature_method"
        "%3DHMAC-SHA1%26oauth_timestamp%3D137131201%26oauth_token%3Dkkg2d1bg8f75shh5");
}

TEST(OAuth1Signer, SignedFieldsCarryNoSecretAndVerifyElsewhere) {
    const std::string url = "http://127.0.0.1:8080/cgi-bin/access_token";
    auto fields = net::oauth1::sign("GET", url, {{"oauth_verifier", "v 1/é"}},
                                    {"key", "consumer secret&", "token", "token-secret"});
    std::string sent = net::oauth1::encodeFields(fields);
    // Both secrets contain the word "secret", so its absence from the encoded fields shows that
    // neither was sent.
    EXPECT_EQ(sent.find("secret"), std::string::npos);
    auto received = net::oauth1::decodeFields(sent);
    // Encoding and decoding keep every field, including the space, slash and non-ASCII character
    // of the verifier.
    EXPECT_EQ(received, fields);
    std::string signature;
    service::Fields plain;
    for (const auto& [name, value] : received) {
        if (name == "oauth_signature") signature = value;
        plain.emplace_back(name, value);
    }
    EXPECT_EQ(service::OAuthPages::signature("GET", url, plain, "consumer secret&", "token-secret"),
              signature);
    // The service's own computation matches only when given the right token secret.
    EXPECT_NE(service::OAuthPages::signature("GET", url, plain, "consumer secret&", "other"),
              signature);
}

}  // namespace
