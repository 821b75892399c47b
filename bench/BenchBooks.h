#pragma once
// For the benchmark programs that read a folder of books:
//   <program> [BOOKS_FOLDER] [benchmark flags]
// their main function, and a sandbox whose bundle is the build's but for
// its "books" folder.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/foundation/Sandbox.h"

// The folder, when given, replaces `folder` (the build's sample books by
// default); a folder that does not exist ends the program with 2.
inline int runBenchmarksOnBooksFolder(int argc, char** argv, std::string& folder) {
    if (argc > 1 && argv[1][0] != '-') {
        folder = argv[1];
        for (int i = 1; i + 1 < argc; ++i) argv[i] = argv[i + 1];
        --argc;
    }
    if (!std::filesystem::is_directory(folder)) {
        std::fprintf(stderr, "%s: no books folder %s\n", argv[0], folder.c_str());
        return 2;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// A fresh home and a bundle of the program's own under the temporary folder,
// made the sandbox's for the life of the object.
struct BenchSandbox {
    std::filesystem::path root;
    explicit BenchSandbox(const std::string& name) {
        namespace fs = std::filesystem;
        root = fs::temp_directory_path() / (name + "-" + std::to_string(getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "bundle");
        for (const auto& entry : fs::directory_iterator(ZT_BUNDLE_DIR)) {
            if (entry.path().filename() == "books") continue;
            fs::create_symlink(entry.path(), root / "bundle" / entry.path().filename());
        }
        foundation::Sandbox::setBundleResources((root / "bundle").string());
        freshHome();
    }
    ~BenchSandbox() { std::filesystem::remove_all(root); }
    // The bundle's "books" folder: the given one, or none.
    void useBooks(const std::string& folder) {
        std::filesystem::remove(root / "bundle" / "books");
        if (!folder.empty())
            std::filesystem::create_directory_symlink(folder, root / "bundle" / "books");
    }
    void freshHome() {
        std::filesystem::remove_all(root / "home");
        std::filesystem::create_directories(root / "home");
        foundation::Sandbox::setHome((root / "home").string());
    }
};
