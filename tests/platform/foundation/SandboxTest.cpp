/*
 * Checks where the Sandbox places its folders: the home and bundle set by a SandboxScope, and the
 * defaults it falls back to when given an empty path. EnvironmentScope changes environment
 * variables for one test and puts them back when it ends.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/foundation/Sandbox.h"
#include "tests/support/TestSupport.h"

using foundation::Sandbox;

namespace {

// Sets or clears environment variables for one test and puts them back.
class EnvironmentScope {
  public:
    // The earlier value, or its absence, is saved before each change, even when the same name is
    // set again; a null value unsets the variable.
    void set(const char* name, const char* value) {
        const char* old = std::getenv(name);
        saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
        if (value) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~EnvironmentScope() {
        // Restoring in reverse puts a name set more than once back to its value before the first
        // set: HOME a, then b, then c gives back b, then a.
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second) {
                ::setenv(it->first.c_str(), it->second->c_str(), 1);
            } else {
                ::unsetenv(it->first.c_str());
            }
        }
    }

  private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

}  // namespace

TEST(Sandbox, FoldersHangOffTheHome) {
    testsupport::SandboxScope scope;
    EXPECT_EQ(Sandbox::home(), scope.home());
    EXPECT_EQ(Sandbox::documents(), scope.home() + "/Documents");
    EXPECT_EQ(Sandbox::caches(), scope.home() + "/Library/Caches");
    EXPECT_EQ(Sandbox::preferences(), scope.home() + "/Library/Preferences");
    EXPECT_EQ(Sandbox::bundleResources(), scope.bundle());
}

TEST(Sandbox, ScopeRestoresThePreviousFolders) {
    std::string home = Sandbox::home();
    std::string bundle = Sandbox::bundleResources();
    {
        testsupport::SandboxScope outer;
        {
            testsupport::SandboxScope inner;
            EXPECT_NE(Sandbox::home(), outer.home());
        }
        EXPECT_EQ(Sandbox::home(), outer.home());
        EXPECT_EQ(Sandbox::bundleResources(), outer.bundle());
    }
    EXPECT_EQ(Sandbox::home(), home);
    EXPECT_EQ(Sandbox::bundleResources(), bundle);
}

TEST(Sandbox, DefaultHomeFollowsTheEnvironment) {
    // An empty home makes the Sandbox fall back to the environment.
    Sandbox::setHome("");
    EnvironmentScope env;
    env.set("HOME", "/home/reader");
    env.set("ZT_HOME", nullptr);
    env.set("XDG_DATA_HOME", nullptr);
    // The order is setHome, then ZT_HOME, then an absolute XDG_DATA_HOME plus "/ztreader", then
    // HOME plus "/.local/share/ztreader"; a relative XDG_DATA_HOME is ignored.
    EXPECT_EQ(Sandbox::home(), "/home/reader/.local/share/ztreader");
    env.set("XDG_DATA_HOME", "relative/ignored");
    EXPECT_EQ(Sandbox::home(), "/home/reader/.local/share/ztreader");
    env.set("XDG_DATA_HOME", "/data");
    EXPECT_EQ(Sandbox::home(), "/data/ztreader");
    env.set("ZT_HOME", "/zt");
    EXPECT_EQ(Sandbox::home(), "/zt");
    Sandbox::setHome("/explicit");
    EXPECT_EQ(Sandbox::home(), "/explicit");
    // The empty home is put back so later tests see the environment default.
    Sandbox::setHome("");
}

TEST(Sandbox, DefaultBundleIsTheEnvironmentOrBesideTheProgram) {
    Sandbox::setBundleResources("");
    EnvironmentScope env;
    env.set("ZT_BUNDLE_DIR", "/opt/bundle");
    EXPECT_EQ(Sandbox::bundleResources(), "/opt/bundle");
    env.set("ZT_BUNDLE_DIR", nullptr);
    std::string bundle = Sandbox::bundleResources();
    // With no variable set, the bundle is looked for beside the running test program.
    EXPECT_TRUE(bundle.ends_with("/tests/bundle")) << bundle;
}
