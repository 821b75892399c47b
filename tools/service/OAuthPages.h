#pragma once
// Stand-ins of the social networks' OAuth pages, so that the sign-in flows
// run end to end on 127.0.0.1:
//
//   /cgi-bin/request_token   OAuth 1.0a, signed with HMAC-SHA1 (consumer secret)
//   /cgi-bin/authorize       approves at once: redirects to the callback
//                            with the request token and a verifier
//   /cgi-bin/access_token    signed with both secrets; the verifier must match
//   /oauth2/authorize        OAuth 2 implicit grant: redirects to redirect_uri
//                            with "#access_token=…&expires_in=…&state=…", or,
//                            while refusing, with "?error=access_denied&
//                            error_code=…&error_description=…&state=…"
//
// A bad signature, an unknown consumer or token, or a wrong verifier is
// answered with status 401. Tokens are made up per service and spent once.
// Safe from any thread.

#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "tools/service/RecordedRequest.h"
#include "tools/service/Reply.h"

namespace service {

class OAuthPages {
  public:
    // The OAuth 1.0a consumer of the repository's placeholder settings.
    OAuthPages();

    void setConsumer(const std::string& key, const std::string& secret);
    static constexpr long kDefaultOAuth2Lifetime = 86400;

    // The lifetime OAuth 2 tokens are given.
    void setOAuth2Lifetime(long seconds);
    // While set, OAuth 2 authorisations are refused with this code and text.
    struct Refusal {
        int code = 0;
        std::string description;
    };
    void setOAuth2Refusal(std::optional<Refusal> refusal);
    // The host the signatures were made for ("127.0.0.1:port").
    std::optional<Reply> handle(const RecordedRequest& request, const std::string& baseUrl);

    // The signature a request should carry (HMAC-SHA1, base64), computed
    // here independently of the clients.
    static std::string signature(const std::string& method, const std::string& url,
                                 const Fields& parameters, const std::string& consumerSecret,
                                 const std::string& tokenSecret);

  private:
    struct RequestToken {
        std::string secret;
        std::string consumerKey;
        std::string callback;
        std::string verifier;
    };

    Reply requestToken(const RecordedRequest& request, const std::string& url);
    Reply authorize(const RecordedRequest& request);
    Reply accessToken(const RecordedRequest& request, const std::string& url);
    Reply oauth2Authorize(const RecordedRequest& request);
    // The consumer's secret when the request is signed correctly with it
    // (and with `tokenSecret`).
    bool verified(const RecordedRequest& request, const std::string& url,
                  const std::string& tokenSecret, std::string* consumerKey) const;
    std::string next(const char* prefix);

    mutable std::mutex mutex_;
    std::map<std::string, std::string> consumers_;
    std::map<std::string, RequestToken> requestTokens_;
    int counter_ = 0;
    long oauth2Lifetime_ = kDefaultOAuth2Lifetime;
    std::optional<Refusal> refusal_;
};

}  // namespace service
