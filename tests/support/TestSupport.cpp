/*
 * Gives the test programs their temporary folders, file helpers and scoped overrides. One root
 * folder per run is made with mkdtemp, or inherited through an environment variable from the test
 * program that started this one. Every TempDir is made inside that root. SandboxScope and
 * EnvironmentScope save the current values, set new ones, and put the old ones back on
 * destruction. ranUnderXvfb re-runs this program's own binary under xvfb-run when no display is
 * available.
 */
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/foundation/Sandbox.h"

namespace testsupport {

namespace {

std::filesystem::path makeTempFolder(const std::filesystem::path& in, const char* name) {
    std::string tmpl = (in / name).string();
    // mkdtemp replaces the trailing XXXXXX in the string's buffer in place and returns null on
    // failure.
    if (!::mkdtemp(tmpl.data()))
        throw std::runtime_error("cannot create a temporary folder in " + in.string());
    return tmpl;
}

// Removed by the process that made it, as it exits; not by a child forked
// from it that calls exit().
struct TempRoot {
    std::filesystem::path path;
    pid_t owner = 0;
    ~TempRoot() {
        // owner stays 0 when the root was inherited, and a forked child has its own pid, so only
        // the process that made the root removes it.
        if (owner != ::getpid()) return;
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

}  // namespace

const std::filesystem::path& tempRoot() {
    // Built once per process on first call; its destructor runs at exit.
    static const TempRoot root = [] {
        TempRoot made;
        std::error_code ec;
        const char* inherited = std::getenv(kTempRootVariable);
        // An inherited value counts only when it names an existing folder; otherwise a new root is
        // made.
        if (inherited && *inherited && std::filesystem::is_directory(inherited, ec)) {
            made.path = inherited;
            return made;
        }
        made.path = makeTempFolder(std::filesystem::temp_directory_path(), "zt-test-XXXXXX");
        made.owner = ::getpid();
        ::setenv(kTempRootVariable, made.path.c_str(), 1);
        return made;
    }();
    return root.path;
}

TempDir::TempDir() : path_(makeTempFolder(tempRoot(), "XXXXXX")) {}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::optional<std::filesystem::path> corpusFile(const std::string& name) {
    std::filesystem::path dir = ZT_CORPUS_DIR;
    // The environment variable, when set, overrides the compiled-in corpus folder.
    if (const char* env = std::getenv("ZT_CORPUS_DIR")) dir = env;
    auto path = dir / name;
    std::error_code ec;
    // A file that cannot be checked counts as missing, like one that is absent.
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    return path;
}

void writeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

EnvironmentScope::EnvironmentScope(std::string name, const std::optional<std::string>& value)
    : name_(std::move(name)) {
    // A variable that was unset is not recorded, so the destructor unsets it again rather than
    // restoring a value.
    if (const char* old = std::getenv(name_.c_str())) previous_ = old;
    if (value)
        ::setenv(name_.c_str(), value->c_str(), 1);
    else
        ::unsetenv(name_.c_str());
}

EnvironmentScope::~EnvironmentScope() {
    if (previous_)
        ::setenv(name_.c_str(), previous_->c_str(), 1);
    else
        ::unsetenv(name_.c_str());
}

SandboxScope::SandboxScope()
    : previousHome_(foundation::Sandbox::home()),
      previousBundle_(foundation::Sandbox::bundleResources()) {
    foundation::Sandbox::setHome(home_.str());
    foundation::Sandbox::setBundleResources(bundle_.str());
}

SandboxScope::~SandboxScope() {
    foundation::Sandbox::setHome(previousHome_);
    foundation::Sandbox::setBundleResources(previousBundle_);
}

namespace {

void skipTest(const char* why) {
    // GTEST_SKIP returns only from this helper; the caller must return on its own, which
    // ranUnderXvfb does by returning true.
    GTEST_SKIP() << why;
}

}  // namespace

bool ranUnderXvfb(const std::string& filter) {
    const char* display = std::getenv("DISPLAY");
    // With a display available, the caller runs the test itself.
    if (display && *display) return false;
    // The run under xvfb-run sets this variable; if there is still no display there, the test
    // fails instead of starting yet another run.
    if (std::getenv("ZT_SDL_UNDER_XVFB")) {
        ADD_FAILURE() << "xvfb-run gave no display";
        return true;
    }
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) {
        skipTest("no DISPLAY and no xvfb-run: cannot open a window");
        return true;
    }
    // /proc/<pid>/exe names this program's own binary, so the same tests run again.
    const std::string self = "/proc/" + std::to_string(::getpid()) + "/exe";
    const std::string cmd = "ZT_SDL_UNDER_XVFB=1 xvfb-run -a -s '-screen 0 1280x1100x24' " + self +
                            " --gtest_filter='" + filter + "' >/dev/null 2>&1";
    const int status = std::system(cmd.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the test failed under Xvfb";
    return true;
}

}  // namespace testsupport
