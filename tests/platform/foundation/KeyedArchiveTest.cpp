/*
 * Tests foundation's keyed archiver against its reader. TestTag and TestBook encode fields by key
 * in encodeWithCoder and rebuild themselves in a constructor taking the KeyedUnarchiver.
 * registerTestClasses maps their class names to those constructors in a shared registry, which
 * must be done before reading archives that name them. Round trips run once per property-list
 * format; structure tests read the bytes with propertylist::read to check the $objects/$top layout
 * and CF$UID references. Corrupt tests build such layouts as plain Values, spoil one part and
 * expect none.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/foundation/KeyedArchive.h"
#include "platform/foundation/PropertyList.h"
#include "tests/support/TestSupport.h"

using namespace foundation;

namespace {

// App-like records: a tag list nests tags, a book holds a bit of everything.
struct TestTag : Coding {
    std::string tagid;
    std::int32_t count = 0;
    std::vector<std::shared_ptr<TestTag>> subtags;
    // Carried into the archive so the subtag array reads back with the same mutability.
    bool subtagsMutable = false;

    TestTag() = default;
    // A missing or non-array "subtag" gives an empty list; subtagsMutable takes the stored array's
    // mutability.
    explicit TestTag(KeyedUnarchiver& coder) {
        if (auto s = coder.decodeObject("tagid").string()) tagid = *s;
        count = coder.decodeInt32("count");
        auto list = coder.decodeObject("subtag");
        subtags = list.arrayOf<TestTag>().value_or(std::vector<std::shared_ptr<TestTag>>{});
        subtagsMutable = list.isMutable();
    }
    std::string className() const override { return "TestTag"; }
    void encodeWithCoder(KeyedArchiver& coder) const override {
        coder.encodeObject("tagid", tagid);
        coder.encodeObject("subtag", ArchiveObject::array(subtags, subtagsMutable));
        coder.encodeInt32("count", count);
    }
};

struct TestBook : Coding {
    std::string id, title;
    std::optional<std::string> comment;
    float score = 0;
    double ratio = 0;
    std::int64_t big = 0;
    int pages = 0;
    bool isSerial = false;
    Date time;
    Data cover;
    std::vector<std::shared_ptr<TestTag>> tags;
    // Kept as an ArchiveObject so it is written and read back as given, mutability included.
    ArchiveObject extra;  // a dictionary

    TestBook() = default;
    // Damaged archives hand decoders nil and zero: they check what they get.
    static std::string text(KeyedUnarchiver& coder, const char* key) {
        auto s = coder.decodeObject(key).string();
        return s ? *s : std::string();
    }
    // Object fields fall back to defaults when missing or of another kind: empty strings, no
    // comment, Date{}, empty cover.
    explicit TestBook(KeyedUnarchiver& coder) {
        id = text(coder, "id");
        title = text(coder, "title");
        if (auto c = coder.decodeObject("comment").string()) comment = *c;
        score = coder.decodeFloat("score");
        ratio = coder.decodeDouble("ratio");
        big = coder.decodeInt64("big");
        pages = coder.decodeInt("pages");
        isSerial = coder.decodeBool("is_serial");
        if (auto v = coder.decodeObject("time").value()) time = v->date().value_or(Date{});
        if (auto v = coder.decodeObject("cover").value(); v && v->data()) cover = *v->data();
        // tags is still empty here, so a missing list leaves it empty.
        tags = coder.decodeObject("tags").arrayOf<TestTag>().value_or(tags);
        extra = coder.decodeObject("$extra");
    }
    std::string className() const override { return "TestBook"; }
    void encodeWithCoder(KeyedArchiver& coder) const override {
        coder.encodeObject("id", id);
        coder.encodeObject("title", title);
        // An empty optional is written as nil, so reading it back leaves comment unset.
        coder.encodeObject("comment", comment);
        coder.encodeFloat("score", score);
        coder.encodeDouble("ratio", ratio);
        coder.encodeInt64("big", big);
        coder.encodeInt("pages", pages);
        coder.encodeBool("is_serial", isSerial);
        coder.encodeObject("time", Value(time));
        coder.encodeObject("cover", Value(cover));
        // The array's mutable flag is written but TestBook keeps only the vector, so it is not
        // read back.
        coder.encodeObject("tags", ArchiveObject::array(tags, true));
        coder.encodeObject("$extra", extra);
    }
};

// Reads whatever it is given, to check the answers for missing keys.
struct Probe : Coding {
    // Starts at -1, -1, -1 and true so the test sees each decoder's answer for an absent key
    // replace them.
    int i = -1;
    std::int64_t i64 = -1;
    double d = -1;
    bool b = true;
    bool objectIsNone = false;

    explicit Probe(KeyedUnarchiver& coder)
        : i(coder.decodeInt("missing")),
          i64(coder.decodeInt64("missing")),
          d(coder.decodeDouble("missing")),
          b(coder.decodeBool("missing")),
          objectIsNone(coder.decodeObject("missing").isNone()) {}
    std::string className() const override { return "Probe"; }
    void encodeWithCoder(KeyedArchiver&) const override {}
};

// Encodes no keys; its registered factory throws, so archives naming it cannot be rebuilt unless
// another factory holds the name.
struct Thrower : Coding {
    std::string className() const override { return "Thrower"; }
    void encodeWithCoder(KeyedArchiver&) const override {}
};

void registerTestClasses() {
    // A function-local static runs the registrations once per process, however many tests call
    // this.
    static bool once = [] {
        KeyedUnarchiver::registerClass<TestTag>("TestTag");
        KeyedUnarchiver::registerClass<TestBook>("TestBook");
        KeyedUnarchiver::registerClass<Probe>("Probe");
        // A factory that throws, used by the "factory throws" case where it turns the whole read
        // into none.
        KeyedUnarchiver::registerClass("Thrower", [](KeyedUnarchiver&) -> std::shared_ptr<Coding> {
            throw std::runtime_error("cannot build");
        });
        return true;
    }();
    (void)once;
}

std::shared_ptr<TestTag> makeTag(std::string id, int count) {
    auto tag = std::make_shared<TestTag>();
    tag->tagid = std::move(id);
    tag->count = count;
    return tag;
}

// Every field gets a non-default value, including INT64_MIN and cover bytes 0 and 255, so a lost
// or zeroed field shows up.
std::shared_ptr<TestBook> makeBook() {
    auto child = makeTag("child", 2);
    auto parent = makeTag("文学", -7);
    // The parent lists child first, then a second tag left with no subtags and not mutable.
    parent->subtags = {child, makeTag("other", 0)};
    parent->subtagsMutable = true;
    auto book = std::make_shared<TestBook>();
    book->id = "1001";
    book->title = "三体";
    book->score = 4.5f;
    book->ratio = 0.1;
    book->big = INT64_MIN;
    book->pages = 320;
    book->isSerial = true;
    book->time = Date{1700000000.25};
    book->cover = Data{{0, 1, 2, 255}};
    book->tags = {parent, child};  // `child` is reachable twice
    book->extra = ArchiveObject(Value(Dictionary{{"b", 1}, {"a", Array{"x", 2.5, nullptr}}}));
    return book;
}

// Each test runs once for Xml and once for Binary; SetUp registers the classes first.
class KeyedArchiveTest : public ::testing::TestWithParam<PropertyListFormat> {
  protected:
    void SetUp() override { registerTestClasses(); }
};

TEST_P(KeyedArchiveTest, NestedObjectsRoundTrip) {
    auto original = makeBook();
    auto bytes = KeyedArchiver::archivedData(
        ArchiveObject::array({ArchiveObject(original), Value("tail")}, true), GetParam());
    ASSERT_TRUE(bytes);
    ArchiveObject root = KeyedUnarchiver::unarchiveObjectWithData(*bytes);
    ASSERT_TRUE(root.array());
    EXPECT_TRUE(root.isMutable());
    ASSERT_EQ(root.array()->size(), 2u);
    EXPECT_EQ(*root.array()->at(1).string(), "tail");

    auto book = root.array()->at(0).as<TestBook>();
    ASSERT_TRUE(book);
    EXPECT_EQ(book->id, "1001");
    EXPECT_EQ(book->title, "三体");
    EXPECT_FALSE(book->comment);
    EXPECT_EQ(book->score, 4.5f);
    EXPECT_EQ(book->ratio, 0.1);
    EXPECT_EQ(book->big, INT64_MIN);
    EXPECT_EQ(book->pages, 320);
    EXPECT_TRUE(book->isSerial);
    EXPECT_EQ(book->time, Date{1700000000.25});
    EXPECT_EQ(book->cover, original->cover);

    ASSERT_EQ(book->tags.size(), 2u);
    const auto& parent = book->tags[0];
    EXPECT_EQ(parent->tagid, "文学");
    EXPECT_EQ(parent->count, -7);
    EXPECT_TRUE(parent->subtagsMutable);
    ASSERT_EQ(parent->subtags.size(), 2u);
    EXPECT_EQ(parent->subtags[0]->tagid, "child");
    EXPECT_FALSE(parent->subtags[1]->subtagsMutable);
    // The object reached twice is one object again.
    EXPECT_EQ(parent->subtags[0], book->tags[1]);

    // extra came from a Value, not marked mutable, and reads back that way with key order b, a and
    // the null entry intact.
    EXPECT_FALSE(book->extra.isMutable());
    auto extra = book->extra.toValue();
    ASSERT_TRUE(extra);
    EXPECT_EQ(*extra, Value(Dictionary{{"b", 1}, {"a", Array{"x", 2.5, nullptr}}}));
    EXPECT_EQ(extra->dictionary()->keys(), (std::vector<std::string>{"b", "a"}));
    EXPECT_TRUE((*extra)["a"].at(2).isNull());
}

TEST_P(KeyedArchiveTest, MutableAndImmutableDictionariesAndFiles) {
    testsupport::TempDir dir;
    std::string path = (dir.path() / "account.plist").string();
    ArchiveObject::Map users{{"account_renren", ArchiveObject(makeTag("u1", 1))},
                             {"account_qq_weibo", ArchiveObject(makeTag("u2", 2))}};
    // Both passes write the same path, so the second replaces the first file.
    for (bool isMutable : {true, false}) {
        SCOPED_TRACE(isMutable);
        ASSERT_TRUE(KeyedArchiver::archiveRootObject(ArchiveObject::dictionary(users, isMutable),
                                                     path, GetParam()));
        ArchiveObject root = KeyedUnarchiver::unarchiveObjectWithFile(path);
        ASSERT_TRUE(root.dictionary());
        EXPECT_EQ(root.isMutable(), isMutable);
        ASSERT_EQ(root.dictionary()->size(), 2u);
        // Dictionary order is insertion order, not sorted.
        EXPECT_EQ(root.dictionary()->at(0).first, "account_renren");
        EXPECT_EQ(root["account_qq_weibo"].as<TestTag>()->count, 2);
        // A key not in the dictionary gives none.
        EXPECT_TRUE(root["account_sohu_weibo"].isNone());
    }
}

TEST_P(KeyedArchiveTest, MissingKeysDecodeAsZeroAndNone) {
    // Thrower encodes no keys, so its archive holds a class name and nothing under it.
    auto bytes =
        KeyedArchiver::archivedData(ArchiveObject(std::make_shared<Thrower>()), GetParam());
    ASSERT_TRUE(bytes);
    // Read the same bytes with a class that asks for keys that are not there.
    KeyedUnarchiver::registerClass<Probe>("Thrower");
    ArchiveObject root = KeyedUnarchiver::unarchiveObjectWithData(*bytes);
    // The throwing factory is put back because the registry is shared and the "factory throws"
    // case relies on it.
    KeyedUnarchiver::registerClass("Thrower", [](KeyedUnarchiver&) -> std::shared_ptr<Coding> {
        throw std::runtime_error("cannot build");
    });
    auto probe = root.as<Probe>();
    ASSERT_TRUE(probe);
    EXPECT_EQ(probe->i, 0);
    EXPECT_EQ(probe->i64, 0);
    EXPECT_EQ(probe->d, 0);
    EXPECT_FALSE(probe->b);
    EXPECT_TRUE(probe->objectIsNone);
}

INSTANTIATE_TEST_SUITE_P(Formats, KeyedArchiveTest,
                         ::testing::Values(PropertyListFormat::Xml, PropertyListFormat::Binary),
                         [](const auto& info) {
                             // Gives each instance a readable suffix in the test name.
                             return info.param == PropertyListFormat::Xml ? "Xml" : "Binary";
                         });

// ---- the stored structure ----

Value uidRef(std::int64_t n) {
    // In the Value form of a property list, a reference to entry n of $objects is the dictionary
    // {"CF$UID": n}.
    return Value(Dictionary{{"CF$UID", n}});
}

// The same tag listed twice and a string equal to its tagid show how references are shared.
TEST(KeyedArchiveStructureTest, HasThePlatformLayout) {
    registerTestClasses();
    auto tag = makeTag("t", 3);
    auto bytes = KeyedArchiver::archivedData(
        ArchiveObject::array({ArchiveObject(tag), ArchiveObject(tag), Value("t")}),
        PropertyListFormat::Xml);
    ASSERT_TRUE(bytes);
    auto plist = propertylist::read(*bytes);
    ASSERT_TRUE(plist);
    EXPECT_EQ((*plist)["$archiver"], Value("NSKeyedArchiver"));
    EXPECT_EQ((*plist)["$version"], Value(100000));
    EXPECT_EQ((*plist)["$top"], Value(Dictionary{{"root", uidRef(1)}}));
    const Array& objects = *(*plist)["$objects"].array();
    // Entry 0 is the nil placeholder; the root array is entry 1.
    EXPECT_EQ(objects[0], Value("$null"));

    const Value& array = objects[1];
    const Array& items = *array["NS.objects"].array();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0], items[1]);  // one tag, written once
    // Follows a UID reference to its entry in $objects.
    auto at = [&](const Value& ref) { return objects.at(ref["CF$UID"].intValue()); };
    EXPECT_EQ(at(items[2]), Value("t"));
    EXPECT_EQ(items[2], at(items[0])["tagid"]);  // equal strings stored once
    // Scalars such as count are stored inline under their key, not by reference.
    EXPECT_EQ(at(items[0])["count"], Value(3));
    // Class entries name the class followed by NSObject.
    EXPECT_EQ(
        at(at(items[0])["$class"]),
        Value(Dictionary{{"$classes", Array{"TestTag", "NSObject"}}, {"$classname", "TestTag"}}));
    EXPECT_EQ(at(array["$class"]), Value(Dictionary{{"$classes", Array{"NSArray", "NSObject"}},
                                                    {"$classname", "NSArray"}}));
}

TEST(KeyedArchiveStructureTest, DatesUseTheReferenceDate) {
    auto bytes =
        KeyedArchiver::archivedData(Value(Date{978307200.0 + 60.5}), PropertyListFormat::Binary);
    auto plist = propertylist::read(*bytes);
    ASSERT_TRUE(plist);
    const Value& date = (*plist)["$objects"].at(1);
    // NS.time is the Date minus 978307200, so Date{978307200 + 60.5} stores 60.5.
    EXPECT_EQ(date["NS.time"], Value(60.5));
    // The class entry is found through the date's $class reference.
    EXPECT_EQ((*plist)["$objects"].at(date["$class"]["CF$UID"].intValue())["$classname"],
              Value("NSDate"));
}

// ---- what must read as nothing ----

// A valid archive as a Value (UIDs as {"CF$UID": n}), for the table below to spoil.
Value validArchive() {
    // Entries: 0 the nil placeholder, 1 an NSArray whose one item is UID 2 and whose class is UID
    // 3, 2 the string "item", 3 the NSArray class entry; the root is UID 1.
    return Value(Dictionary{
        {"$archiver", "NSKeyedArchiver"},
        {"$objects",
         Array{"$null", Dictionary{{"NS.objects", Array{uidRef(2)}}, {"$class", uidRef(3)}}, "item",
               Dictionary{{"$classes", Array{"NSArray", "NSObject"}}, {"$classname", "NSArray"}}}},
        {"$top", Dictionary{{"root", uidRef(1)}}},
        {"$version", 100000}});
}

// Copies the valid archive and replaces one entry of $objects, so each case differs from the
// fixture in one place.
Value withObject(std::size_t index, Value object) {
    Value archive = validArchive();
    (*(*archive.dictionary())["$objects"].array())[index] = std::move(object);
    return archive;
}

Value classRef(const char* name) {
    return Value(Dictionary{{"$classes", Array{name, "NSObject"}}, {"$classname", name}});
}

// Proves the fixture itself reads in both formats, so a none in the cases below comes from the
// spoiled part.
TEST(KeyedArchiveCorruptTest, ValidFixtureReads) {
    for (auto format : {PropertyListFormat::Xml, PropertyListFormat::Binary}) {
        auto root =
            KeyedUnarchiver::unarchiveObjectWithData(*propertylist::write(validArchive(), format));
        ASSERT_TRUE(root.array());
        EXPECT_EQ(*root.array()->at(0).string(), "item");
    }
}

TEST(KeyedArchiveCorruptTest, BrokenStructuresReadAsNone) {
    registerTestClasses();
    // Replaces one top-level key of a copy.
    auto set = [](Value archive, const char* key, Value v) {
        archive.dictionary()->set(key, std::move(v));
        return archive;
    };
    struct Case {
        const char* name;
        Value archive;
    };
    // Each case breaks one rule: header keys, a missing or non-UID root, UIDs past the last entry
    // (UID 4 with entries 0 to 3) or to nil, self-reference, bad class entries, unregistered
    // names, malformed collection or date bodies, and keys of the wrong kind.
    std::vector<Case> cases = {
        {"plain dictionary", Value(Dictionary{{"a", 1}})},
        {"plain array", Value(Array{1, 2})},
        {"other archiver", set(validArchive(), "$archiver", "NSArchiver")},
        {"no version", [] {
             Value v = validArchive();
             v.dictionary()->erase("$version");
             return v;
         }()},
        {"objects not an array", set(validArchive(), "$objects", "x")},
        {"root not a UID", set(validArchive(), "$top", Dictionary{{"root", 1}})},
        {"no root", set(validArchive(), "$top", Dictionary{})},
        {"root out of range", set(validArchive(), "$top", Dictionary{{"root", uidRef(99)}})},
        {"item out of range",
         withObject(1, Dictionary{{"NS.objects", Array{uidRef(4)}}, {"$class", uidRef(3)}})},
        {"nil inside array",
         withObject(1, Dictionary{{"NS.objects", Array{uidRef(0)}}, {"$class", uidRef(3)}})},
        {"array holds itself",
         withObject(1, Dictionary{{"NS.objects", Array{uidRef(1)}}, {"$class", uidRef(3)}})},
        {"no class", withObject(1, Dictionary{{"NS.objects", Array{uidRef(2)}}})},
        {"class is a string",
         withObject(1, Dictionary{{"NS.objects", Array{}}, {"$class", uidRef(2)}})},
        {"class is the null entry",
         withObject(1, Dictionary{{"NS.objects", Array{}}, {"$class", uidRef(0)}})},
        {"unknown class", withObject(3, classRef("NoSuchClass"))},
        {"class name not text", withObject(3, Dictionary{{"$classname", 5}})},
        {"objects list missing", withObject(1, Dictionary{{"$class", uidRef(3)}})},
        {"raw array as object", withObject(2, Array{1})},
        {"UID as object", withObject(2, uidRef(2))},
        {"dictionary sizes differ", [] {
             // One key reference but an empty NS.objects list.
             Value v = withObject(3, classRef("NSDictionary"));
             (*(*v.dictionary())["$objects"].array())[1] = Dictionary{
                 {"NS.keys", Array{uidRef(2)}}, {"NS.objects", Array{}}, {"$class", uidRef(3)}};
             return v;
         }()},
        {"dictionary key not text", [] {
             // Entry 2 becomes the integer 5, so the dictionary's one key is not text.
             Value v = withObject(3, classRef("NSDictionary"));
             (*(*v.dictionary())["$objects"].array())[2] = 5;
             (*(*v.dictionary())["$objects"].array())[1] =
                 Dictionary{{"NS.keys", Array{uidRef(2)}},
                            {"NS.objects", Array{uidRef(2)}},
                            {"$class", uidRef(3)}};
             return v;
         }()},
        {"date without time", withObject(3, classRef("NSDate"))},
        {"factory throws", withObject(3, classRef("Thrower"))},
        // A TestTag whose subtags hold the tag itself.
        {"object cycle", [] {
             // Appends entry 4, an NSArray holding UID 1, and entry 5, its class; the tag at entry
             // 1 then lists itself under "subtag".
             Value v = withObject(3, classRef("TestTag"));
             (*(*v.dictionary())["$objects"].array())[1] =
                 Dictionary{{"tagid", uidRef(2)}, {"subtag", uidRef(4)}, {"$class", uidRef(3)}};
             (*(*v.dictionary())["$objects"].array())
                 .push_back(Dictionary{{"NS.objects", Array{uidRef(1)}}, {"$class", uidRef(5)}});
             (*(*v.dictionary())["$objects"].array()).push_back(classRef("NSArray"));
             return v;
         }()},
        // A count stored as text where the class reads an integer.
        {"wrong kind under a key", [] {
             // A mismatched scalar fails the whole read rather than decoding as zero.
             Value v = withObject(3, classRef("TestTag"));
             (*(*v.dictionary())["$objects"].array())[1] =
                 Dictionary{{"tagid", uidRef(2)}, {"count", "3"}, {"$class", uidRef(3)}};
             return v;
         }()},
        {"object key not a UID", [] {
             // tagid holds the text inline instead of a reference to an entry.
             Value v = withObject(3, classRef("TestTag"));
             (*(*v.dictionary())["$objects"].array())[1] =
                 Dictionary{{"tagid", "inline"}, {"$class", uidRef(3)}};
             return v;
         }()},
    };
    // Each case is written in both formats and must read as none from either.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (auto format : {PropertyListFormat::Xml, PropertyListFormat::Binary}) {
            auto bytes = propertylist::write(c.archive, format);
            ASSERT_TRUE(bytes);
            EXPECT_TRUE(KeyedUnarchiver::unarchiveObjectWithData(*bytes).isNone());
        }
    }
}

TEST(KeyedArchiveCorruptTest, DeepNestingReadsAsNone) {
    // Each array holds the next one: 2000 levels.
    Array objects{"$null"};
    const int levels = 2000;
    // Entry i holds an NSArray containing UID i + 1 and the last holds nothing; all share the
    // class entry at index levels + 1 = 2001.
    for (int i = 1; i <= levels; ++i) {
        Value next = i < levels ? Value(Array{uidRef(i + 1)}) : Value(Array{});
        objects.push_back(Dictionary{{"NS.objects", next}, {"$class", uidRef(levels + 1)}});
    }
    objects.push_back(classRef("NSArray"));
    Value archive(Dictionary{{"$archiver", "NSKeyedArchiver"},
                             {"$objects", objects},
                             {"$top", Dictionary{{"root", uidRef(1)}}},
                             {"$version", 100000}});
    auto bytes = propertylist::write(archive, PropertyListFormat::Binary);
    ASSERT_TRUE(bytes);
    EXPECT_TRUE(KeyedUnarchiver::unarchiveObjectWithData(*bytes).isNone());
}

TEST(KeyedArchiveCorruptTest, ForeignTruncatedAndDamagedBytesReadAsNone) {
    registerTestClasses();
    auto text = [](std::string s) { return Bytes(s.begin(), s.end()); };
    // Empty input, plain text, JSON, a bare binary header, unfinished XML and 4096 bytes of 0xFF.
    std::vector<Bytes> foreign = {
        {},
        text("not a property list"),
        text(R"({"$archiver":"NSKeyedArchiver"})"),
        text("bplist00"),
        text("<?xml version=\"1.0\"?><plist><dict><key>a</key>"),
        Bytes(4096, 0xFF),
    };
    for (const auto& bytes : foreign) {
        EXPECT_TRUE(KeyedUnarchiver::unarchiveObjectWithData(bytes).isNone());
    }

    for (auto format : {PropertyListFormat::Xml, PropertyListFormat::Binary}) {
        auto whole = KeyedArchiver::archivedData(ArchiveObject(makeBook()), format);
        ASSERT_TRUE(whole);
        // XML may lose only its closing lines and still be whole.
        std::size_t intact = format == PropertyListFormat::Xml ? whole->size() - 20 : whole->size();
        // Every prefix shorter than intact must read as none; for binary that is every prefix up
        // to one byte short.
        for (std::size_t n = 0; n < intact; ++n) {
            Bytes cut(whole->begin(), whole->begin() + n);
            ASSERT_TRUE(KeyedUnarchiver::unarchiveObjectWithData(cut).isNone()) << n;
        }
        // Damage each byte in turn: whatever comes back, nothing crashes or throws.
        for (std::size_t i = 0; i < whole->size(); ++i) {
            Bytes damaged = *whole;
            damaged[i] ^= 0x5A;
            (void)KeyedUnarchiver::unarchiveObjectWithData(damaged);
        }
    }
    // A missing file reads as none.
    EXPECT_TRUE(KeyedUnarchiver::unarchiveObjectWithFile("/nonexistent/file.plist").isNone());
}

// Starts from a file holding "old", then tries writes that must fail; at the end it still reads
// "old".
TEST(KeyedArchiveWriteTest, FailedWriteKeepsTheOldFile) {
    testsupport::TempDir dir;
    std::string path = (dir.path() / "tagsList.plist").string();
    ASSERT_TRUE(KeyedArchiver::archiveRootObject(Value("old"), path));
    // The object cannot be encoded: nothing is written.
    struct Nameless : Coding {
        // An empty class name makes encoding fail.
        std::string className() const override { return ""; }
        void encodeWithCoder(KeyedArchiver&) const override {}
    };
    EXPECT_FALSE(
        KeyedArchiver::archiveRootObject(ArchiveObject(std::make_shared<Nameless>()), path));
    struct Failing : Coding {
        std::string className() const override { return "Failing"; }
        void encodeWithCoder(KeyedArchiver&) const override { throw std::runtime_error("x"); }
    };
    EXPECT_FALSE(
        KeyedArchiver::archiveRootObject(ArchiveObject(std::make_shared<Failing>()), path));
    // A collection holding nothing would be written as one the reader refuses.
    std::vector<std::shared_ptr<TestTag>> withNull = {std::make_shared<TestTag>(), nullptr};
    EXPECT_FALSE(KeyedArchiver::archiveRootObject(ArchiveObject::array(withNull, true), path));
    // A none value inside a dictionary is refused the same way.
    EXPECT_FALSE(KeyedArchiver::archiveRootObject(
        ArchiveObject::dictionary({{"account", ArchiveObject()}}, true), path));
    // The rename fails (a folder with contents holds the name): the temporary
    // file is cleaned up and the folder is untouched.
    auto occupied = dir.path() / "occupied.plist";
    testsupport::writeFile(occupied / "inside", "kept");
    EXPECT_FALSE(KeyedArchiver::archiveRootObject(Value("new"), occupied.string()));
    EXPECT_EQ(testsupport::readFile(occupied / "inside"), "kept");

    EXPECT_EQ(*KeyedUnarchiver::unarchiveObjectWithFile(path).string(), "old");
    // Only tagsList.plist and the occupied.plist folder remain, so no failed write left a file
    // behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);
}

}  // namespace
