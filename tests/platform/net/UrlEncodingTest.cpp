/*
 * Checks the URL helpers against fixed inputs: percent-encoding, parameter text and query
 * appending, the scheme test that decides whether an address is fetched, and the removal of
 * userinfo, query and fragment from an address.
 */
#include <gtest/gtest.h>

#include "platform/net/UrlEncoding.h"

namespace {

using foundation::Dictionary;

TEST(UrlEncodingTest, PercentEncodingKeepsOnlyUnreservedCharacters) {
    struct Case {
        const char* text;
        const char* encoded;
    };
    const Case cases[] = {
        {"AZaz09-._~", "AZaz09-._~"},
        {"&=/?#", "%26%3D%2F%3F%23"},
        {"a b+c", "a%20b%2Bc"},
        {"中文", "%E4%B8%AD%E6%96%87"},
        {"%", "%25"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(net::percentEncode(c.text), c.encoded) << c.text;
}

TEST(UrlEncodingTest, ParametersFollowTheDictionaryOrderAsText) {
    Dictionary params{{"count", 10}, {"maxid", 5}, {"score", 4.5}, {"名", "唐诗&宋词"}};
    EXPECT_EQ(net::encodeParameters(params),
              "count=10&maxid=5&score=4.5&%E5%90%8D=%E5%94%90%E8%AF%97%26%E5%AE%8B%E8%AF%8D");
    EXPECT_EQ(net::appendQuery("http://h/get.json", {{"count", 10}, {"maxid", 5}}),
              "http://h/get.json?count=10&maxid=5");
    // An empty dictionary adds no '?', and an address that already has a query gets the new fields
    // after '&'.
    EXPECT_EQ(net::appendQuery("http://h/get.json", {}), "http://h/get.json");
    EXPECT_EQ(net::appendQuery("http://h/get.json?a=1", {{"b", 2}}), "http://h/get.json?a=1&b=2");
}

TEST(UrlEncodingTest, OnlyHttpAndHttpsAddressesAreFetched) {
    for (const char* url : {"http://127.0.0.1/x", "HTTPS://host", "http://h"}) {
        EXPECT_TRUE(net::isHttpUrl(url)) << url;
    }
    for (const char* url : {"", "http://", "ftp://host/f", "file:///etc/passwd", "/relative",
                            "javascript:alert(1)", " http://host"}) {
        EXPECT_FALSE(net::isHttpUrl(url)) << url;
    }
}

TEST(UrlEncodingTest, RedactedAddressesLoseQueryAndCredentials) {
    // Userinfo, query and fragment are removed, while scheme, host, port and path stay.
    EXPECT_EQ(net::redactUrl("http://user:pw@host:8080/i/user/login.json?password=x#f"),
              "http://host:8080/i/user/login.json");
    EXPECT_EQ(net::redactUrl("https://host?key=secret"), "https://host");
}

}  // namespace
