/*
 * Builds the replies of a misbehaving service. Streamed replies carry a start function that makes
 * a fresh pieces function, which produces the body a piece at a time, so large bodies are never
 * held whole. Whole bodies come as strings: deeply nested JSON, an EPUB that unpacks far beyond
 * its size, and lists of ids and addresses that reach outside where they should. Streams are
 * handed out as shared, immutable StreamedReply values.
 */
#include "tools/service/HostileReplies.h"

#include <unistd.h>
#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace service::hostile {

namespace {

constexpr std::size_t kPieceBytes = 64 * 1024;

Stream make(StreamedReply reply) {
    return std::make_shared<const StreamedReply>(std::move(reply));
}

// Pieces of `body` from `from` to `to`.
StreamedReply::Pieces slices(std::shared_ptr<const std::string> body, std::uint64_t to,
                             std::size_t pieceBytes) {
    // The position sits behind a shared pointer, so copies of the returned function advance
    // together. Each call of slices starts again at zero. A `to` below the body's size means the
    // rest is never sent.
    auto at = std::make_shared<std::uint64_t>(0);
    return [body, to, pieceBytes, at]() -> std::optional<std::string> {
        if (*at >= to) return std::nullopt;
        std::uint64_t n = std::min<std::uint64_t>(pieceBytes, to - *at);
        std::string piece = body->substr(*at, n);
        *at += n;
        return piece;
    };
}

// Deflates zero bytes into a gzip stream, a piece at a time, so that the
// service never holds more than one piece of it.
class ZeroDeflater {
  public:
    // Window bits of 15 + 16 give a gzip header and trailer. Memory level 9 with best compression
    // keeps the output as small as zlib makes it. On failure ok_ stays false, and next yields
    // nothing, so the body is empty.
    explicit ZeroDeflater(std::uint64_t inflatedBytes) : left_(inflatedBytes) {
        ok_ = deflateInit2(&stream_, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9,
                           Z_DEFAULT_STRATEGY) == Z_OK;
    }
    ~ZeroDeflater() {
        if (ok_) deflateEnd(&stream_);
    }
    ZeroDeflater(const ZeroDeflater&) = delete;
    ZeroDeflater& operator=(const ZeroDeflater&) = delete;

    // Feeds the shared megabyte of zeros until deflate yields output, since with Z_NO_FLUSH it may
    // swallow whole megabytes silently. The last input switches to Z_FINISH. With 0 inflated
    // bytes, the first call yields only the gzip header and trailer.
    std::optional<std::string> next() {
        static const std::string zeros(1 << 20, '\0');
        std::string out;
        while (ok_ && !ended_ && out.empty()) {
            std::uint64_t n = std::min<std::uint64_t>(zeros.size(), left_);
            left_ -= n;
            stream_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.data()));
            stream_.avail_in = static_cast<uInt>(n);
            const int flush = left_ == 0 ? Z_FINISH : Z_NO_FLUSH;
            char buffer[16 * 1024];
            // A completely filled buffer means deflate may hold more. A finishing stream must go
            // on until it reports its end.
            do {
                stream_.next_out = reinterpret_cast<Bytef*>(buffer);
                stream_.avail_out = sizeof buffer;
                int rc = deflate(&stream_, flush);
                out.append(buffer, sizeof buffer - stream_.avail_out);
                if (rc == Z_STREAM_END) ended_ = true;
            } while (stream_.avail_out == 0 || (flush == Z_FINISH && !ended_));
        }
        if (out.empty()) return std::nullopt;
        return out;
    }

  private:
    z_stream stream_{};
    std::uint64_t left_;
    bool ok_ = false;
    bool ended_ = false;
};

// Method 0 at level 0 stores the entry uncompressed. The entry is closed even after a failed
// write, and both steps must succeed.
bool addEntry(zipFile zip, const std::string& name, const std::string& content, bool compress) {
    zip_fileinfo info{};
    if (zipOpenNewFileInZip(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                            compress ? Z_DEFLATED : 0, compress ? Z_BEST_COMPRESSION : 0) !=
        ZIP_OK) {
        return false;
    }
    bool ok =
        zipWriteInFileInZip(zip, content.data(), static_cast<unsigned>(content.size())) == ZIP_OK;
    return zipCloseFileInZip(zip) == ZIP_OK && ok;
}

bool addZeros(zipFile zip, const std::string& name, std::uint64_t bytes) {
    zip_fileinfo info{};
    // Zip64, as the entry may pass 4 GiB.
    if (zipOpenNewFileInZip64(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                              Z_DEFLATED, Z_BEST_COMPRESSION, 1) != ZIP_OK) {
        return false;
    }
    static const std::string zeros(1 << 20, '\0');
    bool ok = true;
    // At most a megabyte per write, so the cast to unsigned cannot overflow, however large `bytes`
    // is.
    while (ok && bytes > 0) {
        auto n = static_cast<unsigned>(std::min<std::uint64_t>(zeros.size(), bytes));
        ok = zipWriteInFileInZip(zip, zeros.data(), n) == ZIP_OK;
        bytes -= n;
    }
    return zipCloseFileInZip(zip) == ZIP_OK && ok;
}

const char* const kContainer =
    R"(<?xml version="1.0"?><container version="1.0" )"
    R"(xmlns="urn:oasis:names:tc:opendocument:xmlns:container"><rootfiles>)"
    R"(<rootfile full-path="OEBPS/content.opf" media-type="application/oebps-package+xml"/>)"
    R"(</rootfiles></container>)";
// The manifest lists the filler entry, so it belongs to the book, while the spine reads only the
// chapter.
const char* const kOpf =
    R"(<?xml version="1.0"?><package xmlns="http://www.idpf.org/2007/opf" version="2.0" )"
    R"(unique-identifier="id"><metadata xmlns:dc="http://purl.org/dc/elements/1.1/">)"
    R"(<dc:title>膨胀之书</dc:title><dc:identifier id="id">inflating</dc:identifier>)"
    R"(<dc:language>zh-CN</dc:language></metadata><manifest>)"
    R"(<item id="ncx" href="toc.ncx" media-type="application/x-dtbncx+xml"/>)"
    R"(<item id="ch1" href="ch1.xhtml" media-type="application/xhtml+xml"/>)"
    R"(<item id="fill" href="filler.bin" media-type="application/octet-stream"/>)"
    R"(</manifest><spine toc="ncx"><itemref idref="ch1"/></spine></package>)";
const char* const kNcx =
    R"(<?xml version="1.0"?><ncx xmlns="http://www.daisy.org/z3986/2005/ncx/" version="2005-1">)"
    R"(<navMap><navPoint id="p1" playOrder="1"><navLabel><text>第一章</text></navLabel>)"
    R"(<content src="ch1.xhtml"/></navPoint></navMap></ncx>)";
const char* const kChapter =
    R"(<?xml version="1.0" encoding="utf-8"?><html xmlns="http://www.w3.org/1999/xhtml">)"
    R"(<head><title>第一章</title></head><body><p>床前明月光。</p></body></html>)";

}  // namespace

// The text is 32768 copies of "1,", exactly kPieceBytes. The first piece puts "[" in front, and
// every later piece repeats the text; nothing ends the array or the stream.
Stream endless() {
    StreamedReply reply;
    reply.start = [] {
        std::string ones;
        while (ones.size() < kPieceBytes) ones += "1,";
        return [first = true, ones = std::move(ones)]() mutable -> std::optional<std::string> {
            if (!first) return ones;
            first = false;
            return "[" + ones;
        };
    };
    return make(std::move(reply));
}

Stream gzipBomb(std::uint64_t inflatedBytes) {
    StreamedReply reply;
    reply.gzip = true;
    // ZeroDeflater cannot be copied, so the pieces function holds it through a shared pointer.
    // Each call of start begins a new deflater.
    reply.start = [inflatedBytes] {
        auto deflater = std::make_shared<ZeroDeflater>(inflatedBytes);
        return [deflater] { return deflater->next(); };
    };
    return make(std::move(reply));
}

Stream trickle(std::string body, std::chrono::milliseconds interval) {
    StreamedReply reply;
    reply.length = body.size();
    reply.interval = interval;
    auto shared = std::make_shared<const std::string>(std::move(body));
    reply.start = [shared] { return slices(shared, shared->size(), 1); };
    return make(std::move(reply));
}

Stream truncated(std::string body, std::uint64_t sentBytes) {
    StreamedReply reply;
    reply.length = body.size();
    auto shared = std::make_shared<const std::string>(std::move(body));
    // Clamped to the body, so a larger count simply sends all of it.
    sentBytes = std::min<std::uint64_t>(sentBytes, shared->size());
    reply.start = [shared, sentBytes] { return slices(shared, sentBytes, kPieceBytes); };
    return make(std::move(reply));
}

Stream hugeJsonArray(std::uint64_t bytes) {
    // No shorter array is valid, so the length is raised to 2, which yields "[]".
    bytes = std::max<std::uint64_t>(bytes, 2);
    StreamedReply reply;
    reply.start = [bytes] {
        // "[", "[]", then ",[]" as often as fits, spaces to make up the
        // length, and "]".
        const std::uint64_t repeats = bytes >= 4 ? (bytes - 4) / 3 : 0;
        // For 10 bytes: 2 repeats and listEnd 9, giving "[" + "[]" + ",[]" + ",[]" + "]" =
        // "[[],[],[]]". For 11 bytes: also 2 repeats, with one space before "]". For 3 bytes: "[
        // ]".
        const std::uint64_t listEnd = bytes >= 4 ? 3 + 3 * repeats : 1;
        auto at = [bytes, listEnd](std::uint64_t p) {
            if (p == 0) return '[';
            if (p == bytes - 1) return ']';
            if (p < 3 && bytes >= 4) return "[]"[p - 1];
            if (p < listEnd) return ",[]"[(p - 3) % 3];
            return ' ';
        };
        return [bytes, at, written = std::uint64_t(0)]() mutable -> std::optional<std::string> {
            if (written >= bytes) return std::nullopt;
            std::string piece;
            while (piece.size() < kPieceBytes && written < bytes) piece += at(written++);
            return piece;
        };
    };
    return make(std::move(reply));
}

std::string nestedJson(std::size_t depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

// The archive is made in a temporary file from mkstemp, which fills in the trailing XXXXXX in
// place. The descriptor is closed at once because zipOpen64 opens the path itself.
std::optional<std::string> inflatingEpub(std::uint64_t inflatedBytes) {
    std::string path = (std::filesystem::temp_directory_path() / "ztservice-XXXXXX").string();
    int fd = mkstemp(path.data());
    if (fd < 0) return std::nullopt;
    close(fd);
    zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    // mimetype comes first and stored, as EPUB readers expect. The && chain stops at the first
    // entry that fails.
    bool ok = zip != nullptr && addEntry(zip, "mimetype", "application/epub+zip", false) &&
              addEntry(zip, "META-INF/container.xml", kContainer, true) &&
              addEntry(zip, "OEBPS/content.opf", kOpf, true) &&
              addEntry(zip, "OEBPS/toc.ncx", kNcx, true) &&
              addEntry(zip, "OEBPS/ch1.xhtml", kChapter, true) &&
              addZeros(zip, "OEBPS/filler.bin", inflatedBytes);
    if (zip && zipClose(zip, nullptr) != ZIP_OK) ok = false;
    std::ostringstream bytes;
    // Read back only when every step succeeded; the file is removed in every case.
    if (ok) bytes << std::ifstream(path, std::ios::binary).rdbuf();
    std::filesystem::remove(path);
    if (!ok) return std::nullopt;
    return bytes.str();
}

std::vector<std::string> pathSeparatorIds() {
    return {"../../escaped", "a/b", "..", "/etc/passwd", "c\\..\\..\\d", "./.", "x/../../y"};
}

std::vector<std::string> foreignSchemeAddresses() {
    return {"file:///etc/passwd",
            "FILE:///etc/hosts",
            "file://localhost/etc/passwd",
            "ftp://127.0.0.1/cover.png",
            "data:image/png;base64,iVBORw0KGgo=",
            "javascript:alert(1)",
            "gopher://127.0.0.1:70/",
            "/etc/passwd",
            "../../etc/passwd"};
}

// Every book shares one cover address and score 8, so a test can point all covers at one address.
std::string booksReply(const std::vector<std::string>& ids, const std::string& coverAddress) {
    nlohmann::json books = nlohmann::json::array();
    for (const auto& id : ids) {
        books.push_back({{"id", id},
                         {"title", "书 " + id},
                         {"author", "作者"},
                         {"cover", coverAddress},
                         {"score", 8}});
    }
    return books.dump();
}

}  // namespace service::hostile
