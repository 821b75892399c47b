/*
 * Client side of OAuth 1.0a token requests for one service host. requestToken() and accessToken()
 * both go through signedGet(), which signs the fields with the consumer pair and any token pair,
 * appends the signed fields as the query and starts a GET. The Reply gets the body text or
 * nullopt. authorizeUrl() only builds an address and sends nothing.
 */
#include "platform/net/OAuth1Client.h"

#include "platform/net/HttpRequest.h"
#include "platform/net/OAuth1Signer.h"
#include "platform/net/UrlEncoding.h"

namespace net {

namespace {

constexpr double kTimeOutSeconds = 30;

}  // namespace

OAuth1Client::OAuth1Client(std::string host, std::string consumerKey, std::string consumerSecret)
    : host_(std::move(host)),
      consumerKey_(std::move(consumerKey)),
      consumerSecret_(std::move(consumerSecret)) {}

void OAuth1Client::requestToken(const std::string& callbackUrl, Reply reply) {
    // The first step has no token yet, so token and secret are empty.
    signedGet(kRequestTokenPath, {}, {}, {{"oauth_callback", callbackUrl}}, std::move(reply));
}

std::string OAuth1Client::authorizeUrl(const std::string& requestToken) const {
    // Percent-encoded so characters such as & cannot split the query.
    return host_ + kAuthorizePath + "?oauth_token=" + percentEncode(requestToken);
}

void OAuth1Client::accessToken(const std::string& requestToken,
                               const std::string& requestTokenSecret, const std::string& verifier,
                               Reply reply) {
    signedGet(kAccessTokenPath, requestToken, requestTokenSecret, {{"oauth_verifier", verifier}},
              std::move(reply));
}

void OAuth1Client::signedGet(const std::string& path, const std::string& token,
                             const std::string& tokenSecret, oauth1::Fields fields, Reply reply) {
    const std::string url = host_ + path;
    // Signed against the URL without a query; the signed fields then become the query of that same
    // URL.
    auto signedFields = oauth1::sign("GET", url, std::move(fields),
                                     {consumerKey_, consumerSecret_, token, tokenSecret});
    auto request = HttpRequest::create(url + "?" + oauth1::encodeFields(signedFields));
    request->setTimeOutSeconds(kTimeOutSeconds);
    request->setOnFinished([reply](HttpRequest& done) { reply(done.responseString()); });
    // Failures of every kind, including a status outside 2xx, reach the caller only as nullopt.
    request->setOnFailed([reply](HttpRequest&) { reply(std::nullopt); });
    // The request is not stored here; the queue's transfer keeps it alive until it ends.
    request->start();
}

}  // namespace net
