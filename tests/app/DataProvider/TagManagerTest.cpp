// The categories: the bundle's rank tags, the stored category list, the
// reply that replaces it, the lookups, and the lock between the parse
// queue's lookups and the main thread's replacement.

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>

#include "app/DataProvider/StoreFiles.h"
#include "app/DataProvider/ZTTagManager.h"
#include "platform/foundation/OperationQueue.h"
#include "tests/app/DataProvider/StoreFixture.h"

namespace {

namespace fs = std::filesystem;
using storefixture::textBytes;
using Text = std::optional<std::string>;

// The first category holds sub-tags "11" and "hot", and "hot" is also a rank tag's id. The second
// category carries a count of 4. The third reuses "totalRank", a rank tag's id, to test which list
// a lookup prefers.
const char* kCategories = R"({"list":[
    {"tagid":"1","tagname":"古典诗词","subtag":[{"tagid":"11","tagname":"唐诗"},{"tagid":"hot"}]},
    {"tagid":"2","tagname":"经史子集","count":4},
    {"tagid":"totalRank","tagname":"与排行同号的分类"}]})";

// A tag without an id shows as "(absent)", so it still fails the comparison visibly.
std::vector<std::string> tagids(const ZTTag::TagList& tags) {
    std::vector<std::string> out;
    for (const auto& t : tags) out.push_back(t->tagid().value_or("(absent)"));
    return out;
}

class TagManager : public storefixture::StoreTest {};

TEST_F(TagManager, StartsWithTheBundleRankTagsAndTheStoredList) {
    // A new manager starts with no categories when nothing is stored, but its rank tags come from
    // the bundle.
    ZTTagManager first;
    EXPECT_TRUE(first.tags().empty());
    ASSERT_FALSE(first.rankTags().empty());
    EXPECT_EQ(first.rankTags()[0]->tagid(), Text("totalRank"));
    for (const auto& rank : first.rankTags()) {
        EXPECT_EQ(rank->tagType(), ZTTag::kRankTagType);
        EXPECT_TRUE(rank->tagname());
    }
    EXPECT_EQ(first.latestTag()->tagIdentifier(), Text("latestTag_1"));
    EXPECT_EQ(first.latestTag()->tagname(), Text("最新推荐"));
    EXPECT_EQ(first.classicTag()->tagIdentifier(), Text("classicTag_2"));
    EXPECT_EQ(first.classicTag()->tagname(), Text("经典推荐"));

    // After one instance takes a reply, a second, new instance sees the same list. The list must
    // therefore have been read back from storage.
    first.tagsListDownloaded(textBytes(kCategories));
    ZTTagManager second;
    EXPECT_EQ(tagids(second.tags()), (std::vector<std::string>{"1", "2", "totalRank"}));
    EXPECT_EQ(tagids(*second.tags()[0]->subtag()), (std::vector<std::string>{"11", "hot"}));
}

TEST_F(TagManager, OnlyAListReplacesTheCategories) {
    ZTTagManager manager;
    manager.tagsListDownloaded(textBytes(kCategories));
    // None of these replies replaces the list: no body, an empty body, non-JSON text, a top-level
    // array, an empty list, a list that isn't an array, and an object without a list.
    const std::optional<foundation::Bytes> replies[] = {
        std::nullopt,
        textBytes(""),
        textBytes("<html>error</html>"),
        textBytes(R"([{"tagid":"9"}])"),
        textBytes(R"({"list":[]})"),
        textBytes(R"({"list":"9"})"),
        textBytes(R"({"error":"busy"})"),
    };
    for (const auto& reply : replies) {
        manager.tagsListDownloaded(reply);
        EXPECT_EQ(tagids(manager.tags()), (std::vector<std::string>{"1", "2", "totalRank"}));
        // A new instance checks the stored copy as well, so a rejected reply must not have
        // overwritten the file either.
        EXPECT_EQ(tagids(ZTTagManager().tags()), (std::vector<std::string>{"1", "2", "totalRank"}));
    }
    // Elements that give no tag are skipped.
    manager.tagsListDownloaded(textBytes(R"({"list":[5,{"tagid":"3"}]})"));
    // The 5 is skipped, and the one remaining tag replaces all three earlier categories.
    EXPECT_EQ(tagids(manager.tags()), (std::vector<std::string>{"3"}));
}

TEST_F(TagManager, StoredListKeepsTheArchiveForm) {
    ZTTagManager manager;
    manager.tagsListDownloaded(textBytes(kCategories));
    // Reading the file as an archive shows it is stored as a mutable array of ZTTag objects, each
    // keeping fields such as count.
    auto root = storefiles::readArchive(ZTTagManager::sourcesFilePath());
    EXPECT_TRUE(root.isMutable());
    auto stored = root.arrayOf<ZTTag>();
    ASSERT_TRUE(stored);
    EXPECT_EQ(tagids(*stored), (std::vector<std::string>{"1", "2", "totalRank"}));
    EXPECT_EQ((*stored)[1]->count(), 4);
}

TEST_F(TagManager, Lookups) {
    ZTTagManager manager;
    manager.tagsListDownloaded(textBytes(kCategories));

    // A sub-category is found though its parent does not match.
    ASSERT_TRUE(manager.tagWithTagId("11"));
    EXPECT_EQ(manager.tagWithTagId("11")->tagname(), Text("唐诗"));
    // A category is preferred to a rank tag of the same id...
    EXPECT_EQ(manager.tagWithTagId("totalRank")->tagType(), ZTTag::kCategoryTagType);
    // ...but the two narrow lookups keep to their own lists.
    EXPECT_EQ(manager.rankTagWithTagId("totalRank")->tagType(), ZTTag::kRankTagType);
    EXPECT_EQ(manager.categoryWithTagId("hot")->tagType(), ZTTag::kCategoryTagType);
    EXPECT_EQ(manager.rankTagWithTagId("hot")->tagType(), ZTTag::kRankTagType);
    EXPECT_FALSE(manager.categoryWithTagId("new"));
    // "new" is not a category, so the wide lookup falls back to the rank tag with that id.
    EXPECT_EQ(manager.tagWithTagId("new")->tagType(), ZTTag::kRankTagType);
    EXPECT_FALSE(manager.rankTagWithTagId("1"));
    // "latestTag" is part of an identifier, not a tag id, so looking it up by id finds nothing.
    EXPECT_FALSE(manager.tagWithTagId("latestTag"));
    EXPECT_FALSE(manager.tagWithTagId("404"));

    EXPECT_EQ(manager.tagWithTagIdentifier("latestTag_1"), manager.latestTag());
    EXPECT_EQ(manager.tagWithTagIdentifier("classicTag_2"), manager.classicTag());
    // Identifiers join the id and a type number with an underscore: "11_0" finds the sub-category
    // and "totalRank_3" the rank tag. "1_3" finds nothing, because no rank tag has id "1".
    EXPECT_EQ(manager.tagWithTagIdentifier("11_0")->tagname(), Text("唐诗"));
    EXPECT_EQ(manager.tagWithTagIdentifier("totalRank_3"), manager.rankTagWithTagId("totalRank"));
    EXPECT_FALSE(manager.tagWithTagIdentifier("1_3"));

    EXPECT_TRUE(manager.isInMyTags(*manager.tagWithTagId("11")));
    EXPECT_FALSE(manager.isInMyTags(*manager.rankTagWithTagId("new")));
    EXPECT_TRUE(manager.isInRankTags(*manager.rankTagWithTagId("new")));
    // A default tag with no id is in neither list.
    EXPECT_FALSE(manager.isInRankTags(ZTTag()));
}

// Lookups run on a queue's thread (as the parse jobs do) while the main
// thread keeps replacing the list; every lookup must see a whole list.
// Run under ThreadSanitizer as well.
TEST_F(TagManager, ReplacementAndLookupsShareTheLock) {
    ZTTagManager manager;
    manager.tagsListDownloaded(textBytes(kCategories));
    const char* other = R"({"list":[{"tagid":"0"},{"tagid":"1","subtag":[{"tagid":"11"}]}]})";

    // The two workers and the main thread all touch these, so they are atomics.
    std::atomic<bool> stop{false};
    std::atomic<int> lookups{0};
    std::atomic<int> misses{0};
    foundation::OperationQueue queue(2);
    for (int worker = 0; worker < 2; ++worker) {
        queue.addOperation([&] {
            while (!stop.load()) {
                auto sub = manager.tagWithTagId("11");
                auto parent = manager.categoryWithTagId("1");
                // Both lists contain category "1" and sub-tag "11", so a miss can only mean a
                // lookup saw a list partway through replacement.
                if (!sub || !parent || sub->tagid() != Text("11")) misses.fetch_add(1);
                lookups.fetch_add(1);
            }
        });
    }
    // At least 40 replacements, and more until the workers have done 100 lookups, so the
    // replacements overlap with lookups even on a slow machine.
    for (int i = 0; i < 40 || lookups.load() < 100; ++i) {
        manager.tagsListDownloaded(textBytes(i % 2 ? kCategories : other));
    }
    stop.store(true);
    // Workers capture manager and the counters by reference, so they must finish before the
    // counters are read and before the manager goes out of scope.
    queue.waitUntilAllOperationsAreFinished();
    EXPECT_EQ(misses.load(), 0);
    EXPECT_GE(lookups.load(), 100);
}

}  // namespace
