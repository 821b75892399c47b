// Unpacking archives that inflate far beyond their own size.

#include <gtest/gtest.h>
#include <minizip/unzip.h>
#include <minizip/zip.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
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

// Lists every regular file below the folder as a path relative to it, sorted, so the result
// compares against an expected list whatever the directory order. Folders are left out, so an
// empty folder adds nothing.
std::vector<std::string> filesUnder(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) names.push_back(fs::relative(entry.path(), folder).string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// One archive is unpacked once per case, each time into its own folder. The expected lists bear
// out reading the three numbers of each Limits as bounds on one entry's bytes, on all bytes
// together, and on the count of entries. With 500 per entry, big.txt's 1000 bytes are refused.
// With 250 in total, a.txt and b.txt make 100, and c.txt's 200 would pass 250. With 2 entries,
// only the first two in archive order are written.
TEST(EpubArchiveTest, EntriesOverTheBoundsAreNotWritten) {
    struct Case {
        const char* what;
        Limits limits;
        std::vector<std::string> written;
    };
    // big.txt is 1000 zero bytes, which deflate to very little. It sits second so the entries
    // after it show that refusing one entry does not stop the rest.
    const std::vector<epubfixture::Entry> entries = {{"a.txt", std::string(50, 'a')},
                                                     {"big.txt", std::string(1000, '\0')},
                                                     {"b.txt", std::string(50, 'b')},
                                                     {"c.txt", std::string(200, 'c')}};
    // Expected names are in sorted order to match filesUnder: "b.txt" comes before "big.txt"
    // because '.' sorts before 'i'.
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
        // Complete is expected only when every entry was written; any refused entry makes the
        // result Incomplete.
        const bool everything = c.written.size() == entries.size();
        EXPECT_EQ(result, everything ? UnzipResult::Complete : UnzipResult::Incomplete) << c.what;
        EXPECT_EQ(filesUnder(folder), c.written) << c.what;
    }
}

// A quarter of a megabyte of archive that would inflate to 300 MiB.
TEST(EpubArchiveTest, DefaultBoundsRefuseAZipBomb) {
    // The archive is written through minizip directly, feeding the large entry chunk by chunk, so
    // the test never holds the whole inflated content in memory.
    testsupport::TempDir dir;
    const fs::path archive = dir.path() / "bomb.zip";
    zipFile zip = zipOpen64(archive.c_str(), APPEND_STATUS_CREATE);
    ASSERT_TRUE(zip);
    zip_fileinfo info{};
    // The final 1 asks for zip64 fields on the large entry; the small entry after it is written
    // without them.
    zipOpenNewFileInZip64(zip, "zeros.xhtml", &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                          Z_BEST_SPEED, 1);
    // 300 writes of this 1 MiB zero chunk give the 300 MiB entry.
    const std::string chunk(1 << 20, '\0');
    for (int i = 0; i < 300; ++i) {
        zipWriteInFileInZip(zip, chunk.data(), static_cast<unsigned>(chunk.size()));
    }
    zipCloseFileInZip(zip);
    // A small entry after the large one, which must still unpack when the large one is refused.
    zipOpenNewFileInZip64(zip, "small.txt", &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                          Z_BEST_SPEED, 0);
    zipWriteInFileInZip(zip, "ok", 2);
    zipCloseFileInZip(zip);
    zipClose(zip, nullptr);

    const fs::path folder = dir.path() / "out";
    // No Limits is passed, so the default bounds apply.
    EXPECT_EQ(epubarchive::unzipInto(archive.string(), folder.string()), UnzipResult::Incomplete);
    EXPECT_EQ(filesUnder(folder), std::vector<std::string>{"small.txt"});
}

}  // namespace

namespace {

// A book whose file is a few dozen kilobytes but unpacks to 40 MiB: within
// the absolute bounds, far beyond any proportion to its file. The book's own
// entries unpack; the inflating one is refused.
TEST(EpubArchiveTest, AnArchiveOutOfProportionToItsFileIsRefusedWhatIsOver) {
    // 40 << 20 is 40 MiB, inflated from a file under 100u << 10 bytes (100 KiB), a ratio above 400
    // to 1.
    auto bytes = service::hostile::inflatingEpub(40 << 20);
    ASSERT_TRUE(bytes);
    ASSERT_LT(bytes->size(), 100u << 10);
    testsupport::TempDir dir;
    const fs::path archive = dir.path() / "inflating.epub";
    testsupport::writeFile(archive, *bytes);

    const fs::path folder = dir.path() / "out";
    EXPECT_EQ(epubarchive::unzipInto(archive.string(), folder.string()), UnzipResult::Incomplete);
    // The names are in sorted order: uppercase "META-INF" sorts before lowercase "mimetype".
    // filler.bin, the inflating entry, is absent.
    EXPECT_EQ(filesUnder(folder),
              (std::vector<std::string>{"META-INF/container.xml", "OEBPS/ch1.xhtml",
                                        "OEBPS/content.opf", "OEBPS/toc.ncx", "mimetype"}));

    // Allowing 1 << 20 bytes per archive byte lifts the proportion bound, so the whole 40 MiB
    // entry unpacks within the default absolute bounds.
    Limits proportionless;
    proportionless.maxBytesPerArchiveByte = 1 << 20;
    const fs::path whole = dir.path() / "whole";
    EXPECT_EQ(epubarchive::unzipInto(archive.string(), whole.string(), proportionless),
              UnzipResult::Complete);
    EXPECT_EQ(fs::file_size(whole / "OEBPS" / "filler.bin"), 40u << 20);
}

}  // namespace

namespace {

// Every entry as minizip reads it through the C library's streams; nothing
// when it cannot open the archive.
std::optional<std::map<std::string, std::string>> entriesReadByStreams(const fs::path& archive) {
    // The reference reading: minizip's own unzip over the file, which unpacking is compared
    // against.
    unzFile zip = unzOpen64(archive.c_str());
    if (!zip) return std::nullopt;
    std::map<std::string, std::string> entries;
    // Walks the entries until minizip reports no further entry or an error.
    for (int status = unzGoToFirstFile(zip); status == UNZ_OK; status = unzGoToNextFile(zip)) {
        // Names are read into a 512-byte buffer; the test's names are far shorter.
        char name[512];
        unz_file_info64 info{};
        unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0);
        // The buffer is sized from the uncompressed size in the entry's header and filled with one
        // read.
        std::string content(info.uncompressed_size, '\0');
        unzOpenCurrentFile(zip);
        unzReadCurrentFile(zip, content.data(), static_cast<unsigned>(content.size()));
        unzCloseCurrentFile(zip);
        // Keying the map by name returns the entries sorted, like filesUnder's list.
        entries[name] = content;
    }
    unzClose(zip);
    return entries;
}

// A seeded mt19937 gives the same bytes on every run, and each output is cut to one char. Random
// bytes hardly compress, so deflated entries stay near their full size and span several windows of
// the file.
std::string randomBytes(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    return bytes;
}

}  // namespace

// The archive is read through a window of it: entries, headers and the end
// record lying across windows, found backwards past a long comment, all
// unpack to what minizip reads itself; what it cannot open, neither can
// unpacking.
TEST(EpubArchiveTest, UnpacksWhatMinizipReadsAcrossTheFilesWindows) {
    testsupport::TempDir dir;
    // Entries of 150 KiB and 70 KiB of random bytes and 90 KiB of one letter sit between short
    // ones, so entries and their headers fall at varied offsets.
    const std::vector<epubfixture::Entry> entries = {
        {"mimetype", "application/epub+zip"},
        {"OEBPS/noise.bin", randomBytes(150 * 1024, 1)},
        {"OEBPS/ch1.xhtml", std::string(90 * 1024, 'x')},
        {"OEBPS/small.txt", "ok"},
        {"OEBPS/more.bin", randomBytes(70 * 1024, 2)}};
    struct Case {
        std::string what;
        fs::path archive;
    };
    std::vector<Case> cases;
    auto made = [&](const std::string& name, bool stored, const std::string& comment) {
        const fs::path archive = dir.path() / name;
        epubfixture::writeZip(archive, entries, stored, comment);
        cases.push_back({name, archive});
    };
    made("deflated.zip", false, "");
    made("stored.zip", true, "");
    // A 65000-byte comment, close to the largest a zip comment can hold, places the end record
    // that far before the file's end.
    made("stored-with-comment.zip", true, std::string(65000, 'c'));
    // The corpus book is added only when the support library finds it.
    if (auto book = testsupport::corpusFile("debmake-doc.zh-cn.epub"))
        cases.push_back({"a real book", *book});
    // Cut in the middle of its entries: no end record.
    const fs::path cut = dir.path() / "cut.zip";
    std::string whole = testsupport::readFile(dir.path() / "stored.zip");
    testsupport::writeFile(cut, whole.substr(0, whole.size() / 2));
    cases.push_back({"cut", cut});
    const fs::path empty = dir.path() / "empty.zip";
    // An empty file, which neither minizip nor unpacking can open.
    testsupport::writeFile(empty, "");
    cases.push_back({"empty", empty});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto expected = entriesReadByStreams(c.archive);
        const fs::path folder = dir.path() / ("out-" + c.what);
        const auto result = epubarchive::unzipInto(c.archive.string(), folder.string());
        // Where minizip cannot open the archive, unzipInto must report CannotOpen.
        if (!expected) {
            EXPECT_EQ(result, UnzipResult::CannotOpen);
            continue;
        }
        EXPECT_EQ(result, UnzipResult::Complete);
        std::vector<std::string> names;
        for (const auto& [name, content] : *expected) {
            // Names ending in '/' are directory entries. They are skipped because filesUnder lists
            // files only.
            if (name.back() == '/') continue;
            names.push_back(name);
            EXPECT_EQ(testsupport::readFile(folder / name), content) << name;
        }
        // Comparing the reference's sorted names with what is on disk also catches any extra file
        // that unpacking wrote.
        EXPECT_EQ(filesUnder(folder), names);
    }
}
