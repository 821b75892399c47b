#include "platform/graphics/FontMatchSharing.h"

#include <dlfcn.h>
#include <fontconfig/fontconfig.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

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

// Far more than a book's styles in all its languages; answers past these
// are not kept.
constexpr std::size_t kMostAnswers = 1024;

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
// chooses from (each font map gathers the configuration's fonts into sets
// of its own, which hold the same fonts), the pattern (each value and how
// it is bound), and for a sort whether it is trimmed.
struct Question {
    char kind = 0;
    FcConfig* config = nullptr;
    FcBool trim = FcFalse;
    std::vector<int> sizes;         // of the sets
    std::vector<FcPattern*> fonts;  // of all the sets in turn; referenced once kept
    FcPattern* pattern = nullptr;   // not owned while asked, owned once kept
    FcChar32 hash = 0;

    // False where the answer is not kept.
    bool ask(char k, FcConfig* c, FcFontSet** s, int count, FcPattern* p, FcBool t) {
        if (!c || !p || count < 0 || (count > 0 && !s)) return false;
        kind = k;
        config = c;
        trim = t;
        for (int i = 0; i < count; ++i) {
            const int size = s[i] ? s[i]->nfont : 0;
            sizes.push_back(size);
            if (size > 0) fonts.insert(fonts.end(), s[i]->fonts, s[i]->fonts + size);
        }
        pattern = p;
        hash = FcPatternHash(p);
        return true;
    }

    // The same sort without the objects of the pattern that none of the
    // fonts has: a sort compares only what both the pattern and a font
    // have, so its answer is the same. Outline fonts have no size, so the
    // sizes of one style are sorted once. Its pattern is owned, and its
    // fonts are those of this question's kept entry.
    std::optional<Question> alike() const {
        FcPattern* general = FcPatternDuplicate(pattern);
        if (!general) return std::nullopt;
        std::vector<std::string> absent;
        FcPatternIter i;
        FcPatternIterStart(general, &i);
        for (bool more = FcPatternIterIsValid(general, &i); more;
             more = FcPatternIterNext(general, &i)) {
            const char* object = FcPatternIterGetObject(general, &i);
            bool had = false;
            for (const FcPattern* font : fonts) {
                FcValue value{};
                if (FcPatternGet(font, object, 0, &value) == FcResultMatch) {
                    had = true;
                    break;
                }
            }
            if (!had) absent.emplace_back(object);
        }
        for (const std::string& object : absent) FcPatternDel(general, object.c_str());
        Question q = *this;
        q.kind = 'a';
        q.pattern = general;
        q.hash = FcPatternHash(general);
        return q;
    }

    bool operator==(const Question& other) const {
        return kind == other.kind && config == other.config && trim == other.trim &&
               hash == other.hash && sizes == other.sizes && fonts == other.fonts &&
               FcPatternEqual(pattern, other.pattern) && sameBindings(pattern, other.pattern);
    }
};

struct QuestionHash {
    std::size_t operator()(const Question& q) const {
        return std::hash<const void*>{}(q.config) * 31 + q.hash * 2 +
               static_cast<std::size_t>(q.kind) + q.fonts.size();
    }
};

// The answers kept, for the life of the process. Each holds a reference to
// the fonts it names and to those its question chooses from, and to its
// configuration, so that no other can take their addresses. The first
// thread to ask a question works the answer out; any other that asks
// meanwhile waits for it rather than work it out again (the threads of a
// page count start on the same styles at once).
class Answers {
  public:
    struct Answer {
        bool ready = false;
        FcResult result = FcResultNoMatch;
        bool found = false;
        std::vector<FcPattern*> fonts;  // of a sort, referenced
        FcPattern* match = nullptr;     // of a match, owned
    };

    // The answer kept for the question, once it is ready. Null, with
    // `claimed` set, where the caller is to work it out and give() it there;
    // null without, where no more answers are kept. A sort claimed may have
    // an answer `alike`, kept for a question that differs only in what none
    // of the fonts has: the caller gives that one once it is ready.
    const Answer* find(const Question& question, Answer*& claimed, const Answer*& alike) {
        std::unique_lock lock(mutex_);
        claimed = nullptr;
        alike = nullptr;
        auto found = answers_.find(question);
        if (found == answers_.end()) {
            if (answers_.size() >= kMostAnswers) return nullptr;
            Question kept = question;
            kept.pattern = FcPatternDuplicate(question.pattern);
            if (!kept.pattern) return nullptr;
            if (configs_.insert(kept.config).second) FcConfigReference(kept.config);
            for (FcPattern* font : kept.fonts) FcPatternReference(font);
            auto answer = std::make_unique<Answer>();
            claimed = answer.get();
            if (kept.kind == 's') {
                if (auto general = kept.alike()) {
                    auto same = alike_.find(*general);
                    if (same != alike_.end()) {
                        alike = same->second;
                        // Kept, not destroyed: destroying a pattern may
                        // take fontconfig's cache lock, which the thread
                        // checker, told to look past fontconfig's own
                        // calls, would see released here but never taken.
                        unused_.push_back(general->pattern);
                    } else {
                        alike_.emplace(std::move(*general), claimed);
                    }
                }
            }
            answers_.emplace(std::move(kept), std::move(answer));
            return nullptr;
        }
        Answer* answer = found->second.get();
        ready_.wait(lock, [answer] { return answer->ready; });
        ++hits_;
        return answer;  // not changed again
    }

    // The answer alike, once it is ready.
    const Answer& waitFor(const Answer& answer) {
        std::unique_lock lock(mutex_);
        ready_.wait(lock, [&answer] { return answer.ready; });
        ++hits_;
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
        answer.ready = true;
        ready_.notify_all();
    }

    std::size_t hits() const { return hits_.load(); }

  private:
    std::mutex mutex_;
    std::condition_variable ready_;
    std::unordered_map<Question, std::unique_ptr<Answer>, QuestionHash> answers_;
    // Sorts by their questions without what none of the fonts has; each
    // points to the kept answer of the first question that came to it.
    std::unordered_map<Question, Answer*, QuestionHash> alike_;
    std::vector<FcPattern*> unused_;
    std::unordered_set<FcConfig*> configs_;
    std::atomic<std::size_t> hits_{0};
};

Answers& answers() {
    static Answers* instance = new Answers;  // threads may still ask at exit
    return *instance;
}

}  // namespace

bool sharesFontMatches() {
    return fontconfigSort() && fontconfigMatch() &&
           dlsym(RTLD_DEFAULT, "FcFontSetSort") == reinterpret_cast<void*>(&FcFontSetSort) &&
           dlsym(RTLD_DEFAULT, "FcFontSetMatch") == reinterpret_cast<void*>(&FcFontSetMatch);
}

std::size_t sharedFontMatchAnswers() {
    return answers().hits();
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
    graphics::Question question;
    graphics::Answers::Answer* claimed = nullptr;
    const graphics::Answers::Answer* kept = nullptr;
    const graphics::Answers::Answer* alike = nullptr;
    if (!csp && question.ask('s', config, sets, nsets, p, trim))
        kept = graphics::answers().find(question, claimed, alike);
    if (alike) kept = &graphics::answers().waitFor(*alike);
    if (!kept) {
        FcResult own = FcResultNoMatch;
        FcFontSet* set = sort(config, sets, nsets, p, trim, csp, &own);
        if (claimed) graphics::answers().give(*claimed, own, set, nullptr);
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
    if (claimed) graphics::answers().give(*claimed, kept->result, set, nullptr);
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
    graphics::Question question;
    graphics::Answers::Answer* claimed = nullptr;
    const graphics::Answers::Answer* kept = nullptr;
    const graphics::Answers::Answer* alike = nullptr;  // sorts only
    if (question.ask('m', config, sets, nsets, p, FcFalse))
        kept = graphics::answers().find(question, claimed, alike);
    if (!kept) {
        FcResult own = FcResultNoMatch;
        FcPattern* found = match(config, sets, nsets, p, &own);
        if (claimed) graphics::answers().give(*claimed, own, nullptr, found);
        if (result) *result = own;
        return found;
    }
    if (result) *result = kept->result;
    return kept->match ? FcPatternDuplicate(kept->match) : nullptr;
}
