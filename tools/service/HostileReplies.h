#pragma once
// Replies of a broken or hostile service, for the tests that prove the
// client survives them. Each is set for a path with Service::setBehaviour:
//
//     svc.setBehaviour("/i/books/tags.json", {.stream = service::hostile::endless()});
//     svc.setBehaviour("/i/books/tags.json", {.body = service::hostile::nestedJson(100000)});

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tools/service/StreamedReply.h"

namespace service::hostile {

using Stream = std::shared_ptr<const StreamedReply>;

// A JSON array that never ends: "[1,1,1,..." for as long as the client reads.
Stream endless();
// A gzip stream, announced as such, that inflates to `inflatedBytes` zero
// bytes while only about a thousandth of that crosses the wire.
Stream gzipBomb(std::uint64_t inflatedBytes);
// The body one byte at a time, each after `interval`.
Stream trickle(std::string body, std::chrono::milliseconds interval = std::chrono::seconds(1));
// The body announced whole (Content-Length) but cut after `sentBytes`.
Stream truncated(std::string body, std::uint64_t sentBytes);
// A well-formed JSON array of empty arrays, "[[],[],...,[]]", exactly
// `bytes` long (at least 2), made as it is sent.
Stream hugeJsonArray(std::uint64_t bytes);
// `depth` arrays, each inside the one before: "[[[...]]]".
std::string nestedJson(std::size_t depth);

// An EPUB 2 book with one chapter and an entry that inflates to
// `inflatedBytes` zero bytes: a file far smaller than what it unpacks to.
// Nothing when the archive could not be made.
std::optional<std::string> inflatingEpub(std::uint64_t inflatedBytes);

// Ids that, used as file names, would reach into other folders.
std::vector<std::string> pathSeparatorIds();
// Addresses of schemes other than http and https, and paths that are no
// web addresses at all.
std::vector<std::string> foreignSchemeAddresses();
// A store list reply (a JSON array of book dictionaries) with these ids,
// every cover at `coverAddress`.
std::string booksReply(const std::vector<std::string>& ids, const std::string& coverAddress);

}  // namespace service::hostile
