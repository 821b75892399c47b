#pragma once
// The client side of an OAuth 1.0a service with the verifier (the
// microblog kit): a request token for a callback address, the address of
// the service's authorisation page, and the exchange of the authorised
// request token and its verifier for an access token. Requests are signed
// with HMAC-SHA1 and travel on the HTTP client's queue, so the network
// work never blocks the main thread; the answers come back on it.
//
//   net::OAuth1Client client(host, consumerKey, consumerSecret);
//   client.requestToken(callbackUrl, [](std::optional<std::string> query) {
//       ...  // "oauth_token=…&oauth_token_secret=…"
//   });

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace net {

class OAuth1Client {
  public:
    static constexpr const char* kRequestTokenPath = "/cgi-bin/request_token";
    static constexpr const char* kAuthorizePath = "/cgi-bin/authorize";
    static constexpr const char* kAccessTokenPath = "/cgi-bin/access_token";

    // The reply's query text; nothing when the request failed.
    using Reply = std::function<void(std::optional<std::string> query)>;

    // `host`: scheme and host of the service.
    OAuth1Client(std::string host, std::string consumerKey, std::string consumerSecret);
    virtual ~OAuth1Client() = default;

    virtual void requestToken(const std::string& callbackUrl, Reply reply);
    virtual std::string authorizeUrl(const std::string& requestToken) const;
    virtual void accessToken(const std::string& requestToken, const std::string& requestTokenSecret,
                             const std::string& verifier, Reply reply);

  private:
    void signedGet(const std::string& path, const std::string& token,
                   const std::string& tokenSecret,
                   std::vector<std::pair<std::string, std::string>> fields, Reply reply);

    std::string host_;
    std::string consumerKey_;
    std::string consumerSecret_;
};

}  // namespace net
