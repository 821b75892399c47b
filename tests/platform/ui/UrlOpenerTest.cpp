/*
 * Checks that the shared URL opener accepts only well-formed http, https and mailto addresses,
 * whatever the letter case of the scheme. It also checks that an opener installed with setShared
 * receives exactly the accepted addresses.
 */
#include <gtest/gtest.h>

#include "platform/ui/UrlOpener.h"

using ui::UrlOpener;

TEST(UrlOpener, OpensOnlyWebAndMailAddresses) {
    const struct {
        const char* url;
        bool allowed;
    } cases[] = {
        {"http://www.example.com/", true},
        {"HTTPS://example.com/a?b=1", true},
        {"mailto:reader@example.com", true},
        {"itms-apps://store.example/WebObjects/MZStore.woa/wa/viewContentsUserReviews", false},
        {"ftp://example.com/file", false},
        {"file:///etc/passwd", false},
        {"sms:", false},
        {"javascript:alert(1)", false},
        {"http://", false},
        {"http://example.com/a b", false},
        {"www.example.com", false},
        {"", false},
    };
    auto recorder = std::make_shared<ui::RecordingUrlOpener>();
    UrlOpener::setShared(recorder);
    std::vector<std::string> expected;
    for (const auto& c : cases) {
        EXPECT_EQ(UrlOpener::shared()->openURL(c.url), c.allowed) << c.url;
        if (c.allowed) expected.push_back(c.url);
    }
    // Refused addresses never reach the recorder, which holds only the allowed ones in the order
    // they were tried.
    EXPECT_EQ(recorder->opened(), expected);
    // Clears the installed recorder so it does not carry into later tests.
    UrlOpener::setShared(nullptr);
}
