/*
 * Exercises the shared VersionCheck: what its delegate hears for failed, up-to-date and newer
 * results, the alerts it raises, the store link, the ignored version, and number-by-number
 * comparison. VersionCheck::shared() is one object for every test, so the fixture resets it before
 * setting version 1.2 and store ID 123, and resets it again afterwards.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/UrlOpener.h"
#include "platform/ui/VersionCheck.h"
#include "tests/support/TestSupport.h"

using namespace ui;

namespace {

// Turns each delegate call into "none", "failed" or "new <version>" so a test can compare the
// whole sequence heard; the second string of a detected version is not kept.
struct Outcomes : VersionCheckDelegate {
    std::vector<std::string> heard;
    void versionCheckDidNotDetectNewVersion() override { heard.push_back("none"); }
    void versionCheckDidFailToCheck() override { heard.push_back("failed"); }
    void versionCheckDidDetectNewVersion(const std::string& v, const std::string&) override {
        heard.push_back("new " + v);
    }
};

class VersionCheckTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        // Reset first so settings and results an earlier test left on the singleton do not leak
        // in.
        check.reset();
        check.setApplicationVersion("1.2");
        check.setAppStoreID("123");
        check.setDelegate(outcomes);
    }
    void TearDown() override {
        check.reset();
        // Also drops any opener a test installed, since the shared opener outlives the test.
        UrlOpener::setShared(nullptr);
        UiTest::TearDown();
    }
    testsupport::SandboxScope sandbox;
    VersionCheck& check = VersionCheck::shared();
    std::shared_ptr<Outcomes> outcomes = std::make_shared<Outcomes>();
};

}  // namespace

// A check that could not be made is never reported as "no newer version":
// the delegate hears the failure and the component says so, once.
TEST_F(VersionCheckTest, AnUnansweredCheckIsAFailureNeverUpToDate) {
    EXPECT_TRUE(check.shouldCheckForNewVersion());
    // No source is set, so the check cannot be answered: after 0.1 s the delegate hears one
    // failure and one alert with kFailedTitle is up.
    check.checkForNewVersion();
    advance(0.1);
    EXPECT_EQ(outcomes->heard, (std::vector<std::string>{"failed"}));
    ASSERT_EQ(AlertView::visibleAlerts().size(), 1u);
    EXPECT_EQ(AlertView::visibleAlerts()[0]->title(), VersionCheck::kFailedTitle);
    AlertView::visibleAlerts()[0]->dismissWithClickedButtonIndex(0, false);
    advance(0.5);
    // Nothing known to compare is the same failure.
    check.checkIfNewVersion();
    EXPECT_EQ(outcomes->heard, (std::vector<std::string>{"failed", "failed"}));
    AlertView::visibleAlerts().at(0)->dismissWithClickedButtonIndex(0, false);
    advance(0.5);
    // A check was just attempted, so with a period of 1 another is not yet due.
    check.setCheckPeriod(1);
    EXPECT_FALSE(check.shouldCheckForNewVersion());

    // A version learnt earlier does not turn a failed check into an answer.
    auto source = std::make_shared<FixedVersionSource>(VersionInfo{"1.2", ""});
    // The source reports 1.2, the same as the application's version, so the delegate hears "none".
    check.setSource(source);
    check.checkForNewVersion();
    advance(0.1);
    EXPECT_EQ(outcomes->heard.back(), "none");
    check.setSource(nullptr);
    check.checkForNewVersion();
    advance(0.1);
    EXPECT_EQ(outcomes->heard.back(), "failed");
    EXPECT_EQ(AlertView::visibleAlerts().size(), 1u);
    AlertView::visibleAlerts().at(0)->dismissWithClickedButtonIndex(0, false);
    advance(0.5);
}

TEST_F(VersionCheckTest, NewerVersionShowsItsAlertAndCanBeIgnored) {
    auto opener = std::make_shared<RecordingUrlOpener>();
    UrlOpener::setShared(opener);
    // 1.10 is newer than 1.2 because parts compare as numbers (10 > 2), not as text.
    check.setSource(std::make_shared<FixedVersionSource>(VersionInfo{"1.10", "修正错误"}));
    check.setStorePageURLPrefix("https://store.example/app/id");
    check.checkForNewVersion();
    advance(0.5);
    EXPECT_EQ(outcomes->heard, (std::vector<std::string>{"new 1.10"}));
    ASSERT_EQ(AlertView::visibleAlerts().size(), 1u);
    // Button 2 opens the store page, built from the prefix followed by the store ID 123.
    AlertView::visibleAlerts()[0]->buttonAtIndex(2)->sendActionsForControlEvents(TouchUpInside);
    EXPECT_EQ(opener->opened(), (std::vector<std::string>{"https://store.example/app/id123"}));
    advance(0.5);

    // checkIfNewVersion compares the version already known, so its alert is up without advancing
    // the clock. Button 0 then records 1.10 as ignored, and the same check afterwards reports
    // "none".
    check.checkIfNewVersion();
    AlertView::visibleAlerts().at(0)->buttonAtIndex(0)->sendActionsForControlEvents(TouchUpInside);
    EXPECT_EQ(check.ignoredVersion(), "1.10");
    advance(0.5);
    check.checkIfNewVersion();
    EXPECT_EQ(outcomes->heard.back(), "none");

    // Clearing the ignored version lets the known version show again.
    check.setIgnoredVersion("");
    check.checkIfNewVersion();
    EXPECT_EQ(outcomes->heard.back(), "new 1.10");
    AlertView::visibleAlerts().at(0)->dismissWithClickedButtonIndex(1, false);
}

TEST(VersionCompare, ComparesNumberByNumber) {
    EXPECT_EQ(VersionCheck::compareVersions("1.10", "1.9"), 1);
    EXPECT_EQ(VersionCheck::compareVersions("1.2", "1.2.0"), 0);
    EXPECT_EQ(VersionCheck::compareVersions("1.2", "2"), -1);
}
