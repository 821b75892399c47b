#pragma once
// The one store of the store's categories: the server's category list (kept
// in "tagsList.plist" and refreshed when the application becomes active),
// the ranking categories that ship in the bundle, the two recommendation
// lists, and the book page of the category or ranking a screen shows.
//
// Threads: the parse queue looks tags up while the main thread replaces the
// category list, so the list is guarded by one lock. The rank tags and the
// two recommendation tags never change after construction and are read
// without it. The selected tag and its book page are guarded too, as the
// screens set them on the main thread and refresh them on worker threads.

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "app/DataProvider/ZTAPIBook.h"
#include "app/DataProvider/ZTTag.h"
#include "platform/foundation/KeyedArchive.h"
#include "platform/foundation/Value.h"

class ZTTagManager : public std::enable_shared_from_this<ZTTagManager> {
  public:
    using TagList = ZTTag::TagList;

    // The id of the overall ranking among the rank tags.
    static constexpr std::string_view kTotalRankTagId = "totalRank";

    // Reads the bundle's rank tags and the stored category list of the
    // current sandbox.
    ZTTagManager();
    ZTTagManager(const ZTTagManager&) = delete;
    ZTTagManager& operator=(const ZTTagManager&) = delete;

    // Created on first use, never freed.
    static ZTTagManager& sharedManager();

    // "tagsList.plist" in Documents.
    static std::string sourcesFilePath();

    void makeRankTags();
    // Asks the server for the category list; tagsListDownloaded applies it.
    void updateTagsList();
    // The tag-list reply (nothing when the request failed). Only a dictionary
    // with a non-empty "list" replaces the categories, in memory and on disk.
    void tagsListDownloaded(const std::optional<foundation::Bytes>& body);

    // Among the categories (each followed by its sub-categories), then the
    // rank tags.
    std::shared_ptr<ZTTag> tagWithTagId(std::string_view tagid) const;
    // Only among the categories and their sub-categories.
    std::shared_ptr<ZTTag> categoryWithTagId(std::string_view tagid) const;
    // Only among the rank tags.
    std::shared_ptr<ZTTag> rankTagWithTagId(std::string_view tagid) const;
    // By identifier: the two recommendation tags, the categories, the rank tags.
    std::shared_ptr<ZTTag> tagWithTagIdentifier(std::string_view identifier) const;
    bool isInMyTags(const ZTTag& tag) const;
    bool isInRankTags(const ZTTag& tag) const;

    // Atomic; false when the file could not be written.
    static bool writeToPlistFile(const foundation::ArchiveObject& object,
                                 const std::string& filename);
    static foundation::ArchiveObject readFromPlistFile(const std::string& filename);

    // A copy of the categories as they are now.
    TagList tags() const;
    void setTags(TagList tags);
    const TagList& rankTags() const { return rankTags_; }
    const std::shared_ptr<ZTTag>& latestTag() const { return latestTag_; }
    const std::shared_ptr<ZTTag>& classicTag() const { return classicTag_; }

    std::shared_ptr<ZTTag> currentSelectedTag() const;
    void setCurrentSelectedTag(std::shared_ptr<ZTTag> tag);
    // Reloads the selected tag's book page from its cache.
    void refreshCurrentBooksArray();
    ZTAPIBookList currentTagBooksArray() const;
    void setCurrentTagBooksArray(ZTAPIBookList books);

  private:
    std::shared_ptr<ZTTag> findCategoryLocked(std::string_view tagid) const;
    void loadStoredTags();

    mutable std::mutex tagsMutex_;
    TagList tags_;  // guarded by tagsMutex_
    TagList rankTags_;
    std::shared_ptr<ZTTag> latestTag_;
    std::shared_ptr<ZTTag> classicTag_;

    mutable std::mutex selectionMutex_;
    std::shared_ptr<ZTTag> currentSelectedTag_;  // guarded by selectionMutex_
    ZTAPIBookList currentTagBooksArray_;         // guarded by selectionMutex_
};
