// The store's records: how they read JSON replies, and what their archives
// hold under which keys.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "app/DataProvider/StoreFiles.h"
#include "app/DataProvider/ZTAPIBook.h"
#include "app/DataProvider/ZTBookItem.h"
#include "app/DataProvider/ZTTag.h"
#include "app/DataProvider/ZTUser.h"
#include "app/Supports/NSDateHelper.h"
#include "platform/foundation/Json.h"
#include "tests/app/DataProvider/ArchiveKeys.h"

namespace {

using foundation::Value;
using Text = std::optional<std::string>;

Value parse(const std::string& json) {
    // Parses the test's literal JSON in lenient mode and takes the result with `value()`, so each
    // literal here must parse.
    return foundation::json::parse(json, foundation::json::Mode::Lenient).value();
}

class StoreRecords : public ::testing::Test {
  protected:
    // Registers the store record classes before each test, which the archive round trips below
    // need.
    void SetUp() override { storefiles::registerStoreClasses(); }
};

// ---- ZTAPIBook ----

struct BookCase {
    const char* what;
    const char* json;
    Text bookId;
    Text title;
    float score;
    // Expected seconds for the time field; `nullopt` means the record must have no time at all.
    std::optional<std::int64_t> time;
    std::int32_t is_serial;
    std::int32_t count;
    std::int32_t type;
};

constexpr std::int32_t kInt32Max = std::numeric_limits<std::int32_t>::max();

// Numbers and text convert both ways, and null or mismatched types read as absent or 0. Text
// counters take their leading number: " 12abc" gives 12 and "-3" gives -3. A float can hold about
// 3.4028e38, so 3.4e38 is kept while 1e300 and "-1e39" read as 0 rather than infinity. 9999999999
// is above 2147483647 and clamps to it. The time 4102444800 is also above 2147483647, so it only
// survives in 64 bits.
const BookCase kBookCases[] = {
    {"number id, text score, null time", R"({"id":1234,"score":"4.5","time":null})", "1234",
     std::nullopt, 4.5f, std::nullopt, 0, 0, 0},
    {"text and number flags, missing counters", R"({"is_serial":"1","type":1})", std::nullopt,
     std::nullopt, 0, std::nullopt, 1, 0, 1},
    {"text fields as given", R"({"id":"b-1","title":"唐诗选","count":12})", "b-1", "唐诗选", 0,
     std::nullopt, 0, 12, 0},
    {"null text is absent", R"({"id":null,"title":null})", std::nullopt, std::nullopt, 0,
     std::nullopt, 0, 0, 0},
    {"numbers as text fields", R"({"id":12.5,"title":2046})", "12.5", "2046", 0, std::nullopt, 0, 0,
     0},
    {"wrong types read as absent or 0",
     R"({"id":[1],"title":{"a":1},"score":[],"count":{},"type":null,"time":[5]})", std::nullopt,
     std::nullopt, 0, std::nullopt, 0, 0, 0},
    {"text with trailing junk", R"({"count":" 12abc","score":"abc","is_serial":"-3"})",
     std::nullopt, std::nullopt, 0, std::nullopt, -3, 12, 0},
    {"scores beyond float's range read as 0", R"({"score":1e300})", std::nullopt, std::nullopt, 0,
     std::nullopt, 0, 0, 0},
    {"and so does text", R"({"score":"-1e39"})", std::nullopt, std::nullopt, 0, std::nullopt, 0, 0,
     0},
    {"float's largest score is kept", R"({"score":3.4e38})", std::nullopt, std::nullopt, 3.4e38f,
     std::nullopt, 0, 0, 0},
    {"counters beyond 32 bits saturate", R"({"count":9999999999})", std::nullopt, std::nullopt, 0,
     std::nullopt, 0, kInt32Max, 0},
    {"time after 2038 keeps 64 bits", R"({"time":4102444800})", std::nullopt, std::nullopt, 0,
     4102444800, 0, 0, 0},
    {"time as text", R"({"time":"1325376000"})", std::nullopt, std::nullopt, 0, 1325376000, 0, 0,
     0},
};

TEST_F(StoreRecords, APIBookReadsJsonByItsRules) {
    for (const auto& c : kBookCases) {
        SCOPED_TRACE(c.what);
        // The factory gives null only for input that is not a dictionary, and every case here is a
        // dictionary.
        auto book = ZTAPIBook::bookWithJSONDictionary(parse(c.json));
        ASSERT_TRUE(book);
        EXPECT_EQ(book->bookId(), c.bookId);
        EXPECT_EQ(book->title(), c.title);
        EXPECT_FLOAT_EQ(book->score(), c.score);
        if (c.time) {
            ASSERT_TRUE(book->time());
            // Times are stored as seconds since 1970 in a double; the cast is exact for these
            // values, which are far below 2^53.
            EXPECT_EQ(book->time()->secondsSince1970, static_cast<double>(*c.time));
        } else {
            EXPECT_FALSE(book->time());
        }
        EXPECT_EQ(book->is_serial(), c.is_serial);
        EXPECT_EQ(book->count(), c.count);
        EXPECT_EQ(book->type(), c.type);
        // No case supplies `shelfType`, so it always stays 0.
        EXPECT_EQ(book->shelfType(), 0);
    }
}

TEST_F(StoreRecords, APIBookUpdateClearsMissingFieldsButKeepsTime) {
    ZTAPIBook book(parse(R"({"id":"1","title":"t","count":3,"time":100,"firstBookId":"9"})"));
    // An update replaces fields from the new dictionary. The missing title, `firstBookId` and
    // count become absent or 0, but the earlier time of 100 survives.
    book.updateWithJSONDictionary(parse(R"({"id":"2"})"));
    EXPECT_EQ(book.bookId(), Text("2"));
    EXPECT_FALSE(book.title());
    EXPECT_FALSE(book.firstBookId());
    EXPECT_EQ(book.count(), 0);
    ASSERT_TRUE(book.time());
    EXPECT_EQ(book.time()->secondsSince1970, 100);

    // Input that is not a dictionary leaves the record as it was, so the id is still "2".
    book.updateWithJSONDictionary(parse(R"(["not", "a", "dictionary"])"));
    EXPECT_EQ(book.bookId(), Text("2"));
    EXPECT_FALSE(ZTAPIBook::bookWithJSONDictionary(parse(R"("text")")));
}

std::shared_ptr<ZTAPIBook> fullBook() {
    // JSON fills most fields; note that the "description" key feeds `desc()`. The four setters
    // afterwards fill fields that the JSON here does not carry, so every archived key has a value.
    auto book = std::make_shared<ZTAPIBook>(parse(
        R"({"id":"1001","title":"唐诗选","keywords":"唐诗","cover":"http://h/c.png",
            "author":"李白","description":"绝句","score":9.2,"time":4102444800,
            "ISBN":"978-0","press_name":"出版社","price":"0.00","is_serial":1,"count":12,
            "type":1,"shelfType":2,"firstBookId":"1000"})"));
    book->setCatalog("目录");
    book->setAuthor_intro("诗人");
    book->setDetail("详情");
    book->setComment("评论");
    return book;
}

TEST_F(StoreRecords, APIBookArchiveKeepsEveryFieldButTheComment) {
    auto book = fullBook();
    auto back = archivekeys::roundTrip(book);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->bookId(), book->bookId());
    EXPECT_EQ(back->title(), book->title());
    EXPECT_EQ(back->catalog(), book->catalog());
    EXPECT_EQ(back->keywords(), book->keywords());
    EXPECT_EQ(back->cover(), book->cover());
    EXPECT_EQ(back->author_intro(), book->author_intro());
    EXPECT_EQ(back->author(), book->author());
    EXPECT_EQ(back->desc(), book->desc());
    EXPECT_EQ(back->detail(), book->detail());
    EXPECT_FALSE(back->comment());
    EXPECT_FLOAT_EQ(back->score(), 9.2f);
    // The whole time value must survive the archive, including a value too large for 32 bits.
    EXPECT_EQ(back->time(), book->time());
    EXPECT_EQ(back->isbn(), book->isbn());
    EXPECT_EQ(back->press_name(), book->press_name());
    EXPECT_EQ(back->price(), book->price());
    EXPECT_EQ(back->is_serial(), 1);
    EXPECT_EQ(back->count(), 12);
    EXPECT_EQ(back->type(), 1);
    EXPECT_EQ(back->shelfType(), 2);
    EXPECT_EQ(back->firstBookId(), book->firstBookId());
}

TEST_F(StoreRecords, APIBookArchiveUsesTheStoredKeys) {
    // The map is archive key to stored kind. The keys are not always the accessor names: `desc()`
    // is stored as "description" and `isbn()` as "ISBN". The time is stored as an `NSDate`, the
    // score as a real and the counters as integers.
    archivekeys::KeyKinds expected = {
        {"id", "string"},         {"title", "string"},       {"catalog", "string"},
        {"keywords", "string"},   {"cover", "string"},       {"author_intro", "string"},
        {"author", "string"},     {"description", "string"}, {"detail", "string"},
        {"comment", "string"},    {"score", "real"},         {"time", "NSDate"},
        {"ISBN", "string"},       {"press_name", "string"},  {"price", "string"},
        {"is_serial", "integer"}, {"count", "integer"},      {"type", "integer"},
        {"shelfType", "integer"}, {"firstBookId", "string"}};
    EXPECT_EQ(archivekeys::archivedKeys(fullBook()), expected);

    // Absent fields are stored as nil, never as "(null)" text.
    auto empty = archivekeys::archivedKeys(std::make_shared<ZTAPIBook>());
    EXPECT_EQ(empty["title"], "null");
    EXPECT_EQ(empty["time"], "null");
}

// ---- ZTBookItem ----

TEST_F(StoreRecords, BookItemFromAPIBook) {
    auto book = fullBook();
    // The item copies the book's text fields and formats the book's time as its update text.
    // Source, favourite and downloaded start unset.
    auto item = ZTBookItem::bookItemFromAPIBook(*book);
    EXPECT_EQ(item->bookId(), Text("1001"));
    EXPECT_EQ(item->bookTitle(), book->title());
    EXPECT_EQ(item->bookKeywords(), book->keywords());
    EXPECT_EQ(item->bookCover(), book->cover());
    EXPECT_EQ(item->bookAuthor(), book->author());
    EXPECT_EQ(item->bookShortdesc(), book->desc());
    EXPECT_EQ(item->bookUpdateTime(), Text(NSDateHelper::formattedDate(*book->time())));
    EXPECT_FALSE(item->bookSourceId());
    EXPECT_FALSE(item->isBookFav());
    EXPECT_FALSE(item->isDownloaded());

    book->setTime(std::nullopt);
    // With no time on the book, the item gets no update text.
    EXPECT_FALSE(ZTBookItem::bookItemFromAPIBook(*book)->bookUpdateTime());
}

TEST_F(StoreRecords, BookItemFavouriteFlagIsReadOnlyFromText) {
    // Only text sets the flag: the number 1 and `true` both give false. Text counts as true for
    // "1", "YES", "true" and " +007", and as false for "0", "no" and "".
    const std::pair<const char*, bool> cases[] = {
        {R"({"isFav":1})", false},     {R"({"isFav":true})", false},
        {R"({"isFav":null})", false},  {R"({})", false},
        {R"({"isFav":"1"})", true},    {R"({"isFav":"YES"})", true},
        {R"({"isFav":"true"})", true}, {R"({"isFav":" +007"})", true},
        {R"({"isFav":"0"})", false},   {R"({"isFav":"no"})", false},
        {R"({"isFav":""})", false},
    };
    for (const auto& [json, expected] : cases) {
        SCOPED_TRACE(json);
        auto item = ZTBookItem::sourceWithJSONDictionary(parse(json));
        ASSERT_TRUE(item);
        EXPECT_EQ(item->isBookFav(), expected);
    }
    // A JSON array is not a dictionary, so no item is made.
    EXPECT_FALSE(ZTBookItem::sourceWithJSONDictionary(parse("[]")));
}

TEST_F(StoreRecords, BookItemArchive) {
    auto item = ZTBookItem::sourceWithJSONDictionary(parse(
        R"({"id":"7","title":"t","keywords":"k","sourceId":"s","cover":"c","author":"a",
            "shortdesc":"d","updateTime":"u","itemSource":"i","sourceName":"n","isFav":"1"})"));
    // `isDownloaded` does not come from the JSON, so it is set directly for the archive to carry
    // it.
    item->setIsDownloaded(true);
    archivekeys::KeyKinds expected = {
        {"id", "string"},         {"title", "string"},      {"keywords", "string"},
        {"sourceId", "string"},   {"cover", "string"},      {"author", "string"},
        {"shortdesc", "string"},  {"updateTime", "string"}, {"itemSource", "string"},
        {"sourceName", "string"}, {"isFav", "bool"},        {"isDownloaded", "bool"}};
    // Both flags are stored as bools; every other key is text.
    EXPECT_EQ(archivekeys::archivedKeys(item), expected);
    auto back = archivekeys::roundTrip(item);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->bookSourceName(), Text("n"));
    EXPECT_EQ(back->bookUpdateTime(), Text("u"));
    EXPECT_TRUE(back->isBookFav());
    EXPECT_TRUE(back->isDownloaded());
}

// ---- ZTTag ----

TEST_F(StoreRecords, TagFromJson) {
    // The numeric `tagid` 7 becomes "7" and the text count "3" becomes 3. The type is missing and
    // stays 0. The identifier joins id and type: "7" and 0 give "7_0", the same pair that names
    // the tag's cache file.
    auto tag = ZTTag::tagWithJSONDictionary(parse(R"({"tagid":7,"tagname":"唐诗","count":"3"})"));
    ASSERT_TRUE(tag);
    EXPECT_EQ(tag->tagid(), Text("7"));
    EXPECT_FALSE(tag->subtag());
    EXPECT_FALSE(tag->avatar());
    EXPECT_EQ(tag->count(), 3);
    EXPECT_EQ(tag->tagType(), 0);
    EXPECT_EQ(tag->tagIdentifier(), Text("7_0"));

    auto parent = ZTTag::tagWithJSONDictionary(
        parse(R"({"tagid":"1","subtag":[{"tagid":"11"},"junk",{"tagid":"12"}]})"));
    ASSERT_TRUE(parent->subtag());
    ASSERT_EQ(parent->subtag()->size(), 2u);
    EXPECT_EQ((*parent->subtag())[1]->tagid(), Text("12"));

    parent->setTagType(3);
    // The update resets the type from 3 to 0 although the reply has no type, while a null `subtag`
    // leaves the existing sub-tags in place.
    parent->updateWithJSONDictionary(parse(R"({"tagid":"1","subtag":null})"));
    EXPECT_EQ(parent->tagType(), 0);
    EXPECT_EQ(parent->subtag()->size(), 2u);  // no list given, the sub-tags stay

    // With no identifier, `booksFilePath` in the cache tests gives no path for such a tag.
    EXPECT_FALSE(ZTTag().tagIdentifier());  // without an id a tag names no file
}

TEST_F(StoreRecords, TagArchiveKeepsSubtagsFirstBookAndType) {
    auto tag = ZTTag::tagWithJSONDictionary(parse(
        R"({"tagid":"1","tagname":"古典","avatar":"a","count":2,"subtag":[{"tagid":"11"}]})"));
    // Both values are set outside the JSON; the expected keys show that the archive stores them,
    // with `subtag` stored as a mutable array.
    tag->setFirstBookId("1001");
    tag->setTagType(3);
    archivekeys::KeyKinds expected = {{"tagid", "string"},       {"tagname", "string"},
                                      {"avatar", "string"},      {"subtag", "NSMutableArray"},
                                      {"firstBookId", "string"}, {"count", "integer"},
                                      {"tagType", "integer"}};
    EXPECT_EQ(archivekeys::archivedKeys(tag), expected);
    auto back = archivekeys::roundTrip(tag);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->tagname(), Text("古典"));
    EXPECT_EQ(back->avatar(), Text("a"));
    EXPECT_EQ(back->count(), 2);
    EXPECT_EQ(back->firstBookId(), Text("1001"));
    EXPECT_EQ(back->tagType(), 3);
    ASSERT_TRUE(back->subtag());
    ASSERT_EQ(back->subtag()->size(), 1u);
    EXPECT_EQ((*back->subtag())[0]->tagid(), Text("11"));
}

// ---- ZTUser ----

struct UserCase {
    const char* what;
    const char* json;
    Text userId;
    Text username;
    Text desc;
    std::int32_t doings;
    std::int32_t fans;
    std::int32_t follows;
};

// "username" wins over "screen_name", and "screen_name" is used when the username is missing or
// null. Counters take text, reals and null: "3" gives 3, 4.7 is cut to 4, and null gives 0.
const UserCase kUserCases[] = {
    {"number id, username first", R"({"id":7,"username":"u","screen_name":"s"})", "7", "u",
     std::nullopt, 0, 0, 0},
    {"screen name stands in", R"({"id":"7","screen_name":"s"})", "7", "s", std::nullopt, 0, 0, 0},
    {"null username counts as none", R"({"username":null,"screen_name":"s"})", std::nullopt, "s",
     std::nullopt, 0, 0, 0},
    {"null description", R"({"description":null})", std::nullopt, std::nullopt, std::nullopt, 0, 0,
     0},
    {"counters as text, real and null",
     R"({"doings_num":"3","fans_num":4.7,"follows_num":null,"description":"读者"})", std::nullopt,
     std::nullopt, "读者", 3, 4, 0},
    {"wrong types", R"({"id":{},"username":[1],"fans_num":[],"description":{"a":1}})", std::nullopt,
     std::nullopt, std::nullopt, 0, 0, 0},
};

TEST_F(StoreRecords, UserReadsJsonByItsRules) {
    for (const auto& c : kUserCases) {
        SCOPED_TRACE(c.what);
        auto user = ZTUser::userWithJSONDictionary(parse(c.json));
        ASSERT_TRUE(user);
        EXPECT_EQ(user->userId(), c.userId);
        EXPECT_EQ(user->username(), c.username);
        EXPECT_EQ(user->desc(), c.desc);
        EXPECT_EQ(user->doings_num(), c.doings);
        EXPECT_EQ(user->fans_num(), c.fans);
        EXPECT_EQ(user->follows_num(), c.follows);
    }
    // An array is not a dictionary, so no user is made.
    EXPECT_FALSE(ZTUser::userWithJSONDictionary(parse("[1]")));
}

TEST_F(StoreRecords, UserUpdatesKeepWhatTheReplyDoesNotCarry) {
    ZTUser user;
    user.setPassword("secret");
    user.setSnsId("s");
    user.setUserType(41);
    // The reply carries no password, SNS id or user type, so those set earlier survive; the email
    // it does carry is taken.
    user.updateWithJSONDictionary(parse(R"({"id":"u1","username":"读者","email":"a@b"})"));
    EXPECT_EQ(user.password(), Text("secret"));
    EXPECT_EQ(user.snsId(), Text("s"));
    EXPECT_EQ(user.userType(), 41);
    EXPECT_EQ(user.email(), Text("a@b"));

    // A register reply fills `username` from "screen_name" and changes the id. The email is not in
    // this reply, so it stays "a@b".
    user.updateRegisterWithJSONDictionary(
        parse(R"({"id":"u2","screen_name":"新","avatar":"http://h/a.png"})"));
    EXPECT_EQ(user.userId(), Text("u2"));
    EXPECT_EQ(user.username(), Text("新"));
    EXPECT_EQ(user.email(), Text("a@b"));

    // An SNS reply without "sns_section_id" sets `snsId` to empty text, not to absent. The text
    // type "5" becomes user type 5, and a null title clears `snsTitle`.
    user.updateWithSnsLoginJSONDictionary(parse(R"({"sns_section_type":"5","title":null})"));
    EXPECT_EQ(user.snsId(), Text(""));
    EXPECT_EQ(user.userType(), 5);
    EXPECT_FALSE(user.snsTitle());
    EXPECT_EQ(user.password(), Text("secret"));

    // A numeric section id becomes the text "99", and the text "2" sets the fan count.
    user.updateWithSnsLoginJSONDictionary(parse(R"({"sns_section_id":99,"fans_num":"2"})"));
    EXPECT_EQ(user.snsId(), Text("99"));
    EXPECT_EQ(user.fans_num(), 2);
}

TEST_F(StoreRecords, UserArchiveNeverHoldsThePassword) {
    auto user = ZTUser::userWithJSONDictionary(parse(
        R"({"id":"u1","username":"读者","avatar":"a","email":"e","description":"d",
            "doings_num":1,"fans_num":2,"follows_num":3})"));
    user->setPassword("pa55-word");
    user->setSnsId("sid");
    user->setSnsTitle("微博");
    user->setUserType(41);
    // The password is not among the stored keys, while the SNS id, SNS title and user type are.
    archivekeys::KeyKinds expected = {
        {"id", "string"},        {"username", "string"},    {"avatar", "string"},
        {"email", "string"},     {"snsId", "string"},       {"snsTitle", "string"},
        {"userType", "integer"}, {"description", "string"}, {"doings_num", "integer"},
        {"fans_num", "integer"}, {"follows_num", "integer"}};
    EXPECT_EQ(archivekeys::archivedKeys(user), expected);

    auto bytes = foundation::KeyedArchiver::archivedData(foundation::ArchiveObject(user));
    ASSERT_TRUE(bytes);
    // Searches the raw archive bytes for the password text, which catches it under any key, not
    // just "password".
    std::string raw(bytes->begin(), bytes->end());
    EXPECT_EQ(raw.find("pa55-word"), std::string::npos);

    auto back = archivekeys::roundTrip(user);
    ASSERT_TRUE(back);
    // The decoded user has no password, since none was stored.
    EXPECT_FALSE(back->password());
    EXPECT_EQ(back->userId(), Text("u1"));
    EXPECT_EQ(back->username(), Text("读者"));
    EXPECT_EQ(back->avatar(), Text("a"));
    EXPECT_EQ(back->email(), Text("e"));
    EXPECT_EQ(back->desc(), Text("d"));
    EXPECT_EQ(back->snsId(), Text("sid"));
    EXPECT_EQ(back->snsTitle(), Text("微博"));
    EXPECT_EQ(back->userType(), 41);
    EXPECT_EQ(back->doings_num(), 1);
    EXPECT_EQ(back->fans_num(), 2);
    EXPECT_EQ(back->follows_num(), 3);
}

}  // namespace
