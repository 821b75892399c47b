#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/foundation/Sandbox.h"

namespace testsupport {

TempDir::TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "zt-test-XXXXXX").string();
    char* made = ::mkdtemp(tmpl.data());
    if (!made) throw std::runtime_error("cannot create a temporary folder");
    path_ = made;
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::optional<std::filesystem::path> corpusFile(const std::string& name) {
    std::filesystem::path dir = ZT_CORPUS_DIR;
    if (const char* env = std::getenv("ZT_CORPUS_DIR")) dir = env;
    auto path = dir / name;
    std::error_code ec;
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

}  // namespace testsupport
