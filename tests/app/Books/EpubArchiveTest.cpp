// Unpacking archives that inflate far beyond their own size.

#include <gtest/gtest.h>
#include <minizip/zip.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Books/EpubArchive.h"
#include "tests/app/Books/EpubFixture.h"
#include "tests/support/TestSupport.h"
#include "tools/service/HostileReplies.h"

namespace fs = std::filesystem;
using epubarchive::Limits;
using epubarchive::UnzipResult;

namespace {

std::vector<std::string> filesUnder(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) names.push_back(fs::relative(entry.path(), folder).string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST(EpubArchiveTest, EntriesOverTheBoundsAreNotWritten) {
    struct Case {
        const char* what;
        Limits limits;
        std::vector<std::string> written;
    };
    const std::vector<epubfixture::Entry> entries = {{"a.txt", std::string(50, 'a')},
                                                     {"big.txt", std::string(1000, '\0')},
                                                     {"b.txt", std::string(50, 'b')},
                                                     {"c.txt", std::string(200, 'c')}};
    const std::vector<Case> cases = {
        {"generous bounds", {10000, 10000, 100}, {"a.txt", "b.txt", "big.txt", "c.txt"}},
        {"one entry too big", {500, 10000, 100}, {"a.txt", "b.txt", "c.txt"}},
        {"total reached", {500, 250, 100}, {"a.txt", "b.txt"}},
        {"too many entries", {10000, 10000, 2}, {"a.txt", "big.txt"}},
    };
    testsupport::TempDir dir;
    const fs::path archive = dir.path() / "bomb.zip";
    epubfixture::writeZip(archive, entries);
    for (const auto& c : cases) {
        const fs::path folder = dir.path() / c.what;
        const auto result = epubarchive::unzipInto(archive.string(), folder.string(), c.limits);
        const bool everything = c.written.size() == entries.size();
        EXPECT_EQ(result, everything ? UnzipResult::Complete : UnzipResult::Incomplete) << c.what;
        EXPECT_EQ(filesUnder(folder), c.written) << c.what;
    }
}

// A quarter of a megabyte of archive that would inflate to 300 MiB.
TEST(EpubArchiveTest, DefaultBoundsRefuseAZipBomb) {
    testsupport::TempDir dir;
    const fs::path archive = dir.path() / "bomb.zip";
    zipFile zip = zipOpen64(archive.c_str(), APPEND_STATUS_CREATE);
    ASSERT_TRUE(zip);
    zip_fileinfo info{};
    zipOpenNewFileInZip64(zip, "zeros.xhtml", &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                          Z_BEST_SPEED, 1);
    const std::string chunk(1 << 20, '\0');
    for (int i = 0; i < 300; ++i) {
        zipWriteInFileInZip(zip, chunk.data(), static_cast<unsigned>(chunk.size()));
    }
    zipCloseFileInZip(zip);
    zipOpenNewFileInZip64(zip, "small.txt", &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                          Z_BEST_SPEED, 0);
    zipWriteInFileInZip(zip, "ok", 2);
    zipCloseFileInZip(zip);
    zipClose(zip, nullptr);

    const fs::path folder = dir.path() / "out";
    EXPECT_EQ(epubarchive::unzipInto(archive.string(), folder.string()), UnzipResult::Incomplete);
    EXPECT_EQ(filesUnder(folder), std::vector<std::string>{"small.txt"});
}

}  // namespace

namespace {

// A book whose file is a few dozen kilobytes but unpacks to 40 MiB: within
// the absolute bounds, far beyond any proportion to its file. The book's own
// entries unpack; the inflating one is refused.
TEST(EpubArchiveTest, AnArchiveOutOfProportionToItsFileIsRefusedWhatIsOver) {
    auto bytes = service::hostile::inflatingEpub(40 << 20);
    ASSERT_TRUE(bytes);
    ASSERT_LT(bytes->size(), 100u << 10);
    testsupport::TempDir dir;
    const fs::path archive = dir.path() / "inflating.epub";
    testsupport::writeFile(archive, *bytes);

    const fs::path folder = dir.path() / "out";
    EXPECT_EQ(epubarchive::unzipInto(archive.string(), folder.string()), UnzipResult::Incomplete);
    EXPECT_EQ(filesUnder(folder),
              (std::vector<std::string>{"META-INF/container.xml", "OEBPS/ch1.xhtml",
                                        "OEBPS/content.opf", "OEBPS/toc.ncx", "mimetype"}));

    Limits proportionless;
    proportionless.maxBytesPerArchiveByte = 1 << 20;
    const fs::path whole = dir.path() / "whole";
    EXPECT_EQ(epubarchive::unzipInto(archive.string(), whole.string(), proportionless),
              UnzipResult::Complete);
    EXPECT_EQ(fs::file_size(whole / "OEBPS" / "filler.bin"), 40u << 20);
}

}  // namespace
