#pragma once
// Helpers shared by every test program.

#include <filesystem>
#include <optional>
#include <string>

namespace testsupport {

// The folder every TempDir of this run of a test program is made in. The
// test program ctest starts makes it in the temporary folder (TMPDIR) and
// removes it as it exits; the test programs it starts in turn (a death
// test's run of itself, a run under xvfb-run) make theirs in it, so that
// whatever they leave when they are killed goes with it. main() asks for it
// before any thread starts: it sets an environment variable.
const std::filesystem::path& tempRoot();
// The environment variable that names it to the test programs it starts.
inline constexpr const char* kTempRootVariable = "ZT_TEST_TEMP_ROOT";

// A fresh temporary folder, removed with everything in it when destroyed.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::string str() const { return path_.string(); }

  private:
    std::filesystem::path path_;
};

// Path of a book of the shared test corpus, or nothing when the corpus is
// not there (tests then skip with a message).
std::optional<std::filesystem::path> corpusFile(const std::string& name);

// Writes bytes to a file, creating its folders.
void writeFile(const std::filesystem::path& path, const std::string& bytes);
std::string readFile(const std::filesystem::path& path);

// Points the sandbox's home folder and the bundle's resource folder at fresh
// temporary folders for the life of the scope, then restores the previous ones.
class SandboxScope {
  public:
    SandboxScope();
    ~SandboxScope();
    SandboxScope(const SandboxScope&) = delete;
    SandboxScope& operator=(const SandboxScope&) = delete;
    std::string home() const { return home_.str(); }
    std::string bundle() const { return bundle_.str(); }

  private:
    TempDir home_;
    TempDir bundle_;
    std::string previousHome_;
    std::string previousBundle_;
};

// Sets an environment variable (or removes it, given nothing) for the life
// of the scope, then restores what was there before.
class EnvironmentScope {
  public:
    EnvironmentScope(std::string name, const std::optional<std::string>& value);
    ~EnvironmentScope();
    EnvironmentScope(const EnvironmentScope&) = delete;
    EnvironmentScope& operator=(const EnvironmentScope&) = delete;

  private:
    std::string name_;
    std::optional<std::string> previous_;
};

// For a test that opens a window: without a display, runs the program's
// tests that match `filter` again under xvfb-run, records their outcome in
// this test (skipped when there is no xvfb-run) and returns true; the test
// then ends. With a display, false.
bool ranUnderXvfb(const std::string& filter);

}  // namespace testsupport

// Skips the current test when a corpus book is missing.
#define ZT_REQUIRE_CORPUS(var, name)                                                 \
    auto var##_opt = ::testsupport::corpusFile(name);                                \
    if (!var##_opt) GTEST_SKIP() << "corpus book " << (name) << " is not available"; \
    const std::filesystem::path var = *var##_opt
