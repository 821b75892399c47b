#include "platform/graphics/FontMatchSharing.h"

#include <dlfcn.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/graphics/LibraryHooks.h"

namespace graphics {
namespace {

using Sort = FcFontSet* (*)(FcConfig*, FcFontSet**, int, FcPattern*, FcBool, FcCharSet**,
                            FcResult*);
using Match = FcPattern* (*)(FcConfig*, FcFontSet**, int, FcPattern*, FcResult*);

Sort fontconfigSort() {
    static const auto real = reinterpret_cast<Sort>(dlsym(RTLD_NEXT, "FcFontSetSort"));
    return real;
}

Match fontconfigMatch() {
    static const auto real = reinterpret_cast<Match>(dlsym(RTLD_NEXT, "FcFontSetMatch"));
    return real;
}

// Far more than a book's styles in all its languages, and what they hold
// (a trimmed sort lists tens of fonts); past either, the answers start over.
constexpr std::size_t kMostAnswers = 1024;
constexpr std::size_t kMostBytes = 4u << 20;
// A font map chooses from the configuration's fonts, and a program from
// one or two configurations.
constexpr std::size_t kMostFontSets = 8;
// What an answer costs beside the fonts it lists: its question's pattern,
// map and list nodes.
constexpr std::size_t kAnswerOverhead = 512;

bool fontconfigReleaseTested() {
    static const bool tested = [] {
        const int version = FcGetVersion();
        return libraryHooksWanted() && version >= kFontMatchSharingFontconfigFrom &&
               version < kFontMatchSharingFontconfigBelow;
    }();
    return tested;
}

std::uint64_t mixed(std::uint64_t hash, std::uint64_t value) {
    hash ^= value * 0x9E3779B97F4A7C15ull;
    return (hash << 29 | hash >> 35) * 0xBF58476D1CE4E5B9ull;
}

// The fonts a question chooses from, kept once (each font referenced, so
// that no other font takes its address) for every answer that chooses from
// the same fonts. Each font map gathers the configuration's fonts into sets
// of its own, which hold the same fonts.
struct KeptFonts {
    std::uint64_t hash = 0;
    std::vector<int> sizes;  // of the sets
    std::vector<FcPattern*> fonts;

    static std::uint64_t hashOf(FcFontSet** sets, int count) {
        std::uint64_t hash = static_cast<std::uint64_t>(count);
        for (int i = 0; i < count; ++i) {
            const int size = sets[i] ? sets[i]->nfont : 0;
            hash = mixed(hash, static_cast<std::uint64_t>(size));
            for (int k = 0; k < size; ++k)
                hash = mixed(hash, reinterpret_cast<std::uintptr_t>(sets[i]->fonts[k]));
        }
        return hash;
    }

    KeptFonts(std::uint64_t h, FcFontSet** sets, int count) : hash(h) {
        for (int i = 0; i < count; ++i) {
            const int size = sets[i] ? sets[i]->nfont : 0;
            sizes.push_back(size);
            for (int k = 0; k < size; ++k) {
                FcPatternReference(sets[i]->fonts[k]);
                fonts.push_back(sets[i]->fonts[k]);
            }
        }
    }
    ~KeptFonts() {
        for (FcPattern* font : fonts) FcPatternDestroy(font);
    }
    KeptFonts(const KeptFonts&) = delete;
    KeptFonts& operator=(const KeptFonts&) = delete;

    bool holds(std::uint64_t h, FcFontSet** sets, int count) const {
        if (h != hash || static_cast<std::size_t>(count) != sizes.size()) return false;
        std::size_t next = 0;
        for (int i = 0; i < count; ++i) {
            const int size = sets[i] ? sets[i]->nfont : 0;
            if (size != sizes[static_cast<std::size_t>(i)]) return false;
            if (size > 0 && !std::equal(sets[i]->fonts, sets[i]->fonts + size,
                                        fonts.begin() + static_cast<std::ptrdiff_t>(next)))
                return false;
            next += static_cast<std::size_t>(size);
        }
        return true;
    }
};

// Whether two patterns fontconfig finds equal bind their values alike.
bool sameBindings(const FcPattern* a, const FcPattern* b) {
    FcPatternIter i, j;
    FcPatternIterStart(a, &i);
    FcPatternIterStart(b, &j);
    if (FcPatternIterIsValid(a, &i) != FcPatternIterIsValid(b, &j)) return false;
    if (!FcPatternIterIsValid(a, &i)) return true;  // both empty
    for (;;) {
        const int count = FcPatternIterValueCount(a, &i);
        if (count != FcPatternIterValueCount(b, &j)) return false;
        for (int k = 0; k < count; ++k) {
            FcValue value{};
            FcValueBinding x{}, y{};
            if (FcPatternIterGetValue(a, &i, k, &value, &x) != FcResultMatch ||
                FcPatternIterGetValue(b, &j, k, &value, &y) != FcResultMatch || x != y)
                return false;
        }
        // Past the last object the iterator stays valid: only the step
        // says it has ended.
        const bool moreA = FcPatternIterNext(a, &i);
        if (moreA != static_cast<bool>(FcPatternIterNext(b, &j))) return false;
        if (!moreA) return true;
    }
}

// What a sort or match depends on: the configuration, the fonts it
// chooses from, the pattern (each value and how it is bound), and for a
// sort whether it is trimmed. The pattern is owned once kept.
struct Question {
    char kind = 0;
    FcConfig* config = nullptr;
    FcBool trim = FcFalse;
    const KeptFonts* fonts = nullptr;
    FcPattern* pattern = nullptr;
    FcChar32 hash = 0;

    bool operator==(const Question& other) const {
        return kind == other.kind && config == other.config && trim == other.trim &&
               fonts == other.fonts && hash == other.hash &&
               FcPatternEqual(pattern, other.pattern) && sameBindings(pattern, other.pattern);
    }
};

struct QuestionHash {
    std::size_t operator()(const Question& q) const {
        return std::hash<const void*>{}(q.config) * 31 + std::hash<const void*>{}(q.fonts) * 7 +
               q.hash * 2 + static_cast<std::size_t>(q.kind);
    }
};

struct Answer {
    bool ready = false;
    FcResult result = FcResultNoMatch;
    bool found = false;
    std::vector<FcPattern*> fonts;  // of a sort, referenced
    FcPattern* match = nullptr;     // of a match, owned

    Answer() = default;
    Answer(const Answer&) = delete;
    Answer& operator=(const Answer&) = delete;
    ~Answer() {
        for (FcPattern* font : fonts) FcPatternDestroy(font);
        if (match) FcPatternDestroy(match);
    }
};
using AnswerPtr = std::shared_ptr<Answer>;

// What the answers hold, let go of together once no lock is held.
struct Kept {
    std::vector<std::unique_ptr<KeptFonts>> fontSets;  // outlive the questions naming them
    std::unordered_map<Question, AnswerPtr, QuestionHash> answers;
    std::unordered_set<FcConfig*> configs;
    std::size_t bytes = 0;

    Kept() = default;
    Kept(Kept&&) = default;
    Kept& operator=(Kept&&) = default;
    ~Kept() {
        for (auto& [question, answer] : answers) FcPatternDestroy(question.pattern);
        answers.clear();
        fontSets.clear();
        for (FcConfig* config : configs) FcConfigDestroy(config);
    }
};

// The answers kept. The first thread to ask a question works the answer
// out; any other that asks meanwhile waits for it rather than work it out
// again (the threads of a page count start on the same styles at once).
class Answers {
  public:
    // The answer kept for the question once it is ready, with `claimed`
    // false; or one the caller is to work out and give(), with `claimed`
    // true; or null where the answer is not kept.
    AnswerPtr find(char kind, FcConfig* config, FcFontSet** sets, int count, FcPattern* pattern,
                   FcBool trim, bool& claimed) {
        claimed = false;
        if (!config || !pattern || count < 0 || (count > 0 && !sets)) return nullptr;
        const std::uint64_t fontsHash = KeptFonts::hashOf(sets, count);
        Question question{kind, config, trim, nullptr, pattern, FcPatternHash(pattern)};
        Kept discarded;  // let go of after the lock
        std::unique_lock lock(mutex_);
        question.fonts = fontsFor(fontsHash, sets, count);
        if (question.fonts) {
            auto found = kept_.answers.find(question);
            if (found != kept_.answers.end()) {
                AnswerPtr answer = found->second;
                ready_.wait(lock, [&answer] { return answer->ready; });
                ++hits_;
                return answer;  // not changed again
            }
        }
        if (kept_.answers.size() >= kMostAnswers || kept_.bytes >= kMostBytes ||
            (!question.fonts && kept_.fontSets.size() >= kMostFontSets)) {
            discarded = std::move(kept_);
            kept_ = Kept();
            question.fonts = fontsFor(fontsHash, sets, count);
        }
        if (!question.fonts) return nullptr;
        question.pattern = FcPatternDuplicate(pattern);
        if (!question.pattern) return nullptr;
        if (kept_.configs.insert(config).second) FcConfigReference(config);
        auto answer = std::make_shared<Answer>();
        kept_.answers.emplace(question, answer);
        kept_.bytes += kAnswerOverhead;
        claimed = true;
        return answer;
    }

    // The answer to a question claimed.
    void give(Answer& answer, FcResult result, const FcFontSet* set, const FcPattern* match) {
        std::lock_guard lock(mutex_);
        answer.result = result;
        answer.found = set || match;
        for (int i = 0; set && i < set->nfont; ++i) {
            FcPatternReference(set->fonts[i]);
            answer.fonts.push_back(set->fonts[i]);
        }
        answer.match = match ? FcPatternDuplicate(match) : nullptr;
        kept_.bytes += answer.fonts.size() * sizeof(FcPattern*);
        answer.ready = true;
        ready_.notify_all();
    }

    std::size_t hits() const { return hits_.load(); }

    FontMatchAnswers kept() {
        std::lock_guard lock(mutex_);
        return {kept_.answers.size(), kept_.fontSets.size(), kept_.bytes};
    }

    void clear() {
        Kept discarded;
        std::lock_guard lock(mutex_);
        discarded = std::move(kept_);
        kept_ = Kept();
    }

  private:
    // The kept fonts the sets hold, kept now where there is room.
    const KeptFonts* fontsFor(std::uint64_t hash, FcFontSet** sets, int count) {
        for (const auto& fonts : kept_.fontSets)
            if (fonts->holds(hash, sets, count)) return fonts.get();
        if (kept_.fontSets.size() >= kMostFontSets) return nullptr;
        kept_.fontSets.push_back(std::make_unique<KeptFonts>(hash, sets, count));
        kept_.bytes += kept_.fontSets.back()->fonts.size() * sizeof(FcPattern*);
        return kept_.fontSets.back().get();
    }

    std::mutex mutex_;
    std::condition_variable ready_;
    Kept kept_;
    std::atomic<std::size_t> hits_{0};
};

Answers& answers() {
    static Answers* instance = new Answers;  // threads may still ask at exit
    return *instance;
}

}  // namespace

// Here, beside the hooks, which the libraries may call before anything else
// of the program runs.
bool libraryHooksWanted() {
    static const bool wanted = [] {
        const char* value = std::getenv("ZT_LIBRARY_HOOKS");
        return !value || std::string_view(value) != "off";
    }();
    return wanted;
}

bool fontMatchSharingWanted() {
    return fontconfigReleaseTested();
}

std::string fontMatchSharingNotWantedBecause() {
    if (fontconfigReleaseTested()) return {};
    if (!libraryHooksWanted()) return "the program's switched off: ZT_LIBRARY_HOOKS=off";
    const int version = FcGetVersion();
    const auto release = [](int v) {
        return std::to_string(v / 10000) + "." + std::to_string(v / 100 % 100);
    };
    return "fontconfig " + release(version) + "." + std::to_string(version % 100) + ", not the " +
           release(kFontMatchSharingFontconfigFrom) + " the program's were tested with";
}

bool sharesFontMatches() {
    return fontconfigSort() && fontconfigMatch() && fontconfigReleaseTested() &&
           dlsym(RTLD_DEFAULT, "FcFontSetSort") == reinterpret_cast<void*>(&FcFontSetSort) &&
           dlsym(RTLD_DEFAULT, "FcFontSetMatch") == reinterpret_cast<void*>(&FcFontSetMatch);
}

std::size_t sharedFontMatchAnswers() {
    return answers().hits();
}

FontMatchAnswers keptFontMatchAnswers() {
    return answers().kept();
}

std::size_t mostFontMatchAnswers() {
    return kMostAnswers;
}

std::size_t mostFontMatchBytes() {
    return kMostBytes;
}

void clearFontMatchAnswers() {
    answers().clear();
}

}  // namespace graphics

// Pango sorts and matches a fontset's pattern here. These definitions, in
// the program itself, come before fontconfig's: each answer is worked out
// once by fontconfig's and kept. A sort that also gathers the fonts'
// characters is not kept.
extern "C" __attribute__((visibility("default"))) FcFontSet* FcFontSetSort(
    FcConfig* config, FcFontSet** sets, int nsets, FcPattern* p, FcBool trim, FcCharSet** csp,
    FcResult* result) {
    const auto sort = graphics::fontconfigSort();
    if (!sort) {
        if (result) *result = FcResultNoMatch;
        return nullptr;
    }
    bool claimed = false;
    graphics::AnswerPtr kept;
    if (!csp && graphics::fontconfigReleaseTested())
        kept = graphics::answers().find('s', config, sets, nsets, p, trim, claimed);
    if (!kept || claimed) {
        FcResult own = FcResultNoMatch;
        FcFontSet* set = sort(config, sets, nsets, p, trim, csp, &own);
        if (claimed) graphics::answers().give(*kept, own, set, nullptr);
        if (result) *result = own;
        return set;
    }
    FcFontSet* set = nullptr;
    if (kept->found) {
        set = FcFontSetCreate();
        for (FcPattern* font : kept->fonts) {
            FcPatternReference(font);
            if (!FcFontSetAdd(set, font)) FcPatternDestroy(font);
        }
    }
    if (result) *result = kept->result;
    return set;
}

extern "C" __attribute__((visibility("default"))) FcPattern* FcFontSetMatch(FcConfig* config,
                                                                            FcFontSet** sets,
                                                                            int nsets, FcPattern* p,
                                                                            FcResult* result) {
    const auto match = graphics::fontconfigMatch();
    if (!match) {
        if (result) *result = FcResultNoMatch;
        return nullptr;
    }
    bool claimed = false;
    graphics::AnswerPtr kept;
    if (graphics::fontconfigReleaseTested())
        kept = graphics::answers().find('m', config, sets, nsets, p, FcFalse, claimed);
    if (!kept || claimed) {
        FcResult own = FcResultNoMatch;
        FcPattern* found = match(config, sets, nsets, p, &own);
        if (claimed) graphics::answers().give(*kept, own, nullptr, found);
        if (result) *result = own;
        return found;
    }
    if (result) *result = kept->result;
    return kept->match ? FcPatternDuplicate(kept->match) : nullptr;
}
