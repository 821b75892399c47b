// Fontconfig's sorts and matches answered once for all the font maps of the
// process: every answer is the one fontconfig gives. Where the sharing is
// not in effect (a fontconfig release it was not tested with, or switched
// off), every answer is still fontconfig's and none is kept.

#include <dlfcn.h>
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>
#include <pango/pangofc-font.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/graphics/FontMatchSharing.h"
#include "platform/graphics/FontSystem.h"

namespace {

using Sort = FcFontSet* (*)(FcConfig*, FcFontSet**, int, FcPattern*, FcBool, FcCharSet**,
                            FcResult*);
using Match = FcPattern* (*)(FcConfig*, FcFontSet**, int, FcPattern*, FcResult*);

// Fontconfig's own answers, past the program's definitions.
Sort fontconfigSort() {
    return reinterpret_cast<Sort>(dlsym(RTLD_NEXT, "FcFontSetSort"));
}
Match fontconfigMatch() {
    return reinterpret_cast<Match>(dlsym(RTLD_NEXT, "FcFontSetMatch"));
}

std::string fileOf(const FcPattern* font) {
    FcChar8* file = nullptr;
    int index = 0;
    FcPatternGetString(font, FC_FILE, 0, &file);
    FcPatternGetInteger(font, FC_INDEX, 0, &index);
    return std::string(file ? reinterpret_cast<const char*>(file) : "?") + "#" +
           std::to_string(index);
}

std::vector<std::string> filesOf(FcFontSet* set) {
    std::vector<std::string> files;
    for (int i = 0; set && i < set->nfont; ++i) files.push_back(fileOf(set->fonts[i]));
    if (set) FcFontSetDestroy(set);
    return files;
}

std::string matched(FcPattern* match) {
    if (!match) return "none";
    FcChar8* text = FcNameUnparse(match);
    std::string out = reinterpret_cast<const char*>(text);
    FcStrFree(text);
    FcPatternDestroy(match);
    return out;
}

// A pattern as Pango asks with it: the configuration's substitutions made.
FcPattern* substituted(FcConfig* config, const char* name) {
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(name));
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    return pattern;
}

// The system's fonts in a set of one's own, as each font map gathers them.
FcFontSet* copyOfFonts(FcConfig* config) {
    FcFontSet* copy = FcFontSetCreate();
    FcFontSet* fonts = FcConfigGetFonts(config, FcSetSystem);
    for (int i = 0; fonts && i < fonts->nfont; ++i) {
        FcPatternReference(fonts->fonts[i]);
        FcFontSetAdd(copy, fonts->fonts[i]);
    }
    return copy;
}

}  // namespace

// Families, weights, sizes and languages a book asks for, sorted and matched
// in the system's set, in copies of it and in a set of half its fonts: each
// answer, kept or worked out, is fontconfig's, and asking again in another
// copy is answered from the kept one.
TEST(FontMatchSharing, AnswersAsFontconfigDoes) {
    FcConfig* config = graphics::FontSystem::fontConfig();
    ASSERT_NE(config, nullptr);
    const bool sharing = graphics::sharesFontMatches();
    graphics::clearFontMatchAnswers();
    const Sort sort = fontconfigSort();
    const Match match = fontconfigMatch();
    FcFontSet* first = copyOfFonts(config);
    FcFontSet* second = copyOfFonts(config);
    // Two halves of the fonts, as many in each.
    FcFontSet* halves[2] = {FcFontSetCreate(), FcFontSetCreate()};
    for (int i = 0; i + 1 < first->nfont; i += 2) {
        for (int k = 0; k < 2; ++k) {
            FcPatternReference(first->fonts[i + k]);
            FcFontSetAdd(halves[k], first->fonts[i + k]);
        }
    }
    const std::size_t before = graphics::sharedFontMatchAnswers();
    int asked = 0;
    for (const char* family : {"sans-serif", "serif", "monospace", "Noto Serif CJK SC",
                               "Times New Roman", "no such family"}) {
        for (const char* style : {"", ":weight=200", ":slant=100"}) {
            for (const char* size : {":size=12", ":size=20"}) {
                for (const char* lang : {":lang=zh-cn", ":lang=en", ":lang=ja"}) {
                    const std::string name = std::string(family) + style + size + lang;
                    SCOPED_TRACE(name);
                    FcPattern* pattern = substituted(config, name.c_str());
                    FcResult result = FcResultNoMatch;
                    const auto expected =
                        filesOf(sort(config, &first, 1, pattern, FcTrue, nullptr, &result));
                    const std::string expectedMatch =
                        matched(match(config, &first, 1, pattern, &result));
                    // Fewer fonts to choose from: fontconfig's answer for them.
                    for (FcFontSet* half : halves) {
                        EXPECT_EQ(
                            filesOf(
                                FcFontSetSort(config, &half, 1, pattern, FcTrue, nullptr, &result)),
                            filesOf(sort(config, &half, 1, pattern, FcTrue, nullptr, &result)));
                    }
                    for (FcFontSet* set : {first, second}) {
                        EXPECT_EQ(filesOf(FcFontSetSort(config, &set, 1, pattern, FcTrue, nullptr,
                                                        &result)),
                                  expected);
                        EXPECT_EQ(result, FcResultMatch);
                        EXPECT_EQ(matched(FcFontSetMatch(config, &set, 1, pattern, &result)),
                                  expectedMatch);
                    }
                    // Untrimmed, a sort lists every font.
                    EXPECT_EQ(
                        filesOf(
                            FcFontSetSort(config, &second, 1, pattern, FcFalse, nullptr, &result)),
                        filesOf(sort(config, &second, 1, pattern, FcFalse, nullptr, &result)));
                    FcPatternDestroy(pattern);
                    ++asked;
                }
            }
        }
    }
    // The second copy's sort and match, each time.
    if (sharing) {
        EXPECT_GE(graphics::sharedFontMatchAnswers() - before,
                  static_cast<std::size_t>(2 * asked));
    } else {
        EXPECT_EQ(graphics::sharedFontMatchAnswers(), before);
        EXPECT_EQ(graphics::keptFontMatchAnswers().answers, 0u);
    }
    FcFontSetDestroy(first);
    FcFontSetDestroy(second);
    for (FcFontSet* half : halves) FcFontSetDestroy(half);
}

// Two patterns with the same values, one family bound strongly and one
// weakly: fontconfig ranks the language above a weak family, so their sorts
// differ, and neither is answered with the other's.
TEST(FontMatchSharing, TellsPatternsApartByHowTheirValuesAreBound) {
    FcConfig* config = graphics::FontSystem::fontConfig();
    ASSERT_NE(config, nullptr);
    graphics::clearFontMatchAnswers();
    FcFontSet* fonts = FcConfigGetFonts(config, FcSetSystem);
    auto pattern = [&](bool weak) {
        FcPattern* p = FcPatternCreate();
        FcValue family;
        family.type = FcTypeString;
        family.u.s = reinterpret_cast<const FcChar8*>("DejaVu Serif");
        if (weak)
            FcPatternAddWeak(p, FC_FAMILY, family, FcFalse);
        else
            FcPatternAdd(p, FC_FAMILY, family, FcFalse);
        FcPatternAddString(p, FC_LANG, reinterpret_cast<const FcChar8*>("zh-cn"));
        FcDefaultSubstitute(p);
        return p;
    };
    FcPattern* strong = pattern(false);
    FcPattern* weak = pattern(true);
    ASSERT_TRUE(FcPatternEqual(strong, weak));  // only the binding tells them apart
    FcResult result = FcResultNoMatch;
    const auto strongFirst =
        filesOf(fontconfigSort()(config, &fonts, 1, strong, FcTrue, nullptr, &result));
    const auto weakFirst =
        filesOf(fontconfigSort()(config, &fonts, 1, weak, FcTrue, nullptr, &result));
    ASSERT_NE(strongFirst, weakFirst) << "the fonts installed rank both alike";
    // Either order of asking.
    EXPECT_EQ(filesOf(FcFontSetSort(config, &fonts, 1, strong, FcTrue, nullptr, &result)),
              strongFirst);
    EXPECT_EQ(filesOf(FcFontSetSort(config, &fonts, 1, weak, FcTrue, nullptr, &result)), weakFirst);
    EXPECT_EQ(filesOf(FcFontSetSort(config, &fonts, 1, strong, FcTrue, nullptr, &result)),
              strongFirst);
    FcPatternDestroy(strong);
    FcPatternDestroy(weak);
}

// The fonts chosen from are kept once for all the copies of a set, every
// size of a style is its own question, and the answers kept stay within
// their bounds: past them they start over, and still answer as fontconfig.
TEST(FontMatchSharing, KeepsEachSetOfFontsOnceAndStaysBounded) {
    FcConfig* config = graphics::FontSystem::fontConfig();
    ASSERT_NE(config, nullptr);
    const bool sharing = graphics::sharesFontMatches();
    graphics::clearFontMatchAnswers();
    EXPECT_EQ(graphics::keptFontMatchAnswers().answers, 0u);
    FcFontSet* copies[2] = {copyOfFonts(config), copyOfFonts(config)};
    FcResult result = FcResultNoMatch;
    const std::size_t most = graphics::mostFontMatchAnswers();
    std::size_t asked = 0;
    // Without sharing, a few sizes show nothing is kept.
    for (std::size_t size = 1; asked < (sharing ? most + 10 : 64); ++size) {
        const std::string name = "serif:pixelsize=" + std::to_string(size);
        FcPattern* pattern = substituted(config, name.c_str());
        for (FcFontSet* set : copies) {
            const auto kept =
                filesOf(FcFontSetSort(config, &set, 1, pattern, FcTrue, nullptr, &result));
            if (!sharing || size % 97 == 1) {  // against fontconfig's own
                EXPECT_EQ(kept, filesOf(fontconfigSort()(config, &set, 1, pattern, FcTrue, nullptr,
                                                         &result)))
                    << name;
            }
        }
        FcPatternDestroy(pattern);
        ++asked;
        const auto now = graphics::keptFontMatchAnswers();
        if (!sharing) {
            ASSERT_EQ(now.answers, 0u) << "nothing is kept where sharing is off";
            ASSERT_EQ(now.fontSets, 0u);
            continue;
        }
        ASSERT_LE(now.answers, most);
        ASSERT_LE(now.bytes, graphics::mostFontMatchBytes() + 4096);
        ASSERT_EQ(now.fontSets, 1u) << "copies of one set of fonts are kept once";
        if (asked <= most) {
            ASSERT_EQ(now.answers, asked) << "each size is its own question";
        }
    }
    if (sharing) {
        EXPECT_LT(graphics::keptFontMatchAnswers().answers, most) << "the answers started over";
    }
    graphics::clearFontMatchAnswers();
    const auto cleared = graphics::keptFontMatchAnswers();
    EXPECT_EQ(cleared.answers, 0u);
    EXPECT_EQ(cleared.fontSets, 0u);
    for (FcFontSet* set : copies) FcFontSetDestroy(set);
}

// Threads that each lease fonts of their own load the same fontsets at once:
// each finds the same fonts, whichever thread's answer was kept.
TEST(FontMatchSharing, TheSameFontsOnEveryThread) {
    const std::vector<std::string> descriptions = {"serif 20", "sans-serif bold 16", "monospace 12",
                                                   "serif italic 24"};
    auto fontsOf = [&] {
        std::vector<std::string> files;
        graphics::FontSystem::ContextLease lease;
        PangoContext* context = lease.context();
        for (const std::string& d : descriptions) {
            PangoFontDescription* description = pango_font_description_from_string(d.c_str());
            for (const char* lang : {"zh-cn", "en"}) {
                PangoFontset* fontset =
                    pango_font_map_load_fontset(pango_context_get_font_map(context), context,
                                                description, pango_language_from_string(lang));
                // The first font, and the fallback for ideographs and for
                // Hangul.
                for (gunichar c : {U'A', U'中', U'한'}) {
                    PangoFont* font = pango_fontset_get_font(fontset, c);
                    files.push_back(fileOf(pango_fc_font_get_pattern(PANGO_FC_FONT(font))));
                    g_object_unref(font);
                }
                g_object_unref(fontset);
            }
            pango_font_description_free(description);
        }
        return files;
    };
    std::vector<std::vector<std::string>> found(4);
    std::vector<std::thread> threads;
    for (auto& f : found) threads.emplace_back([&f, &fontsOf] { f = fontsOf(); });
    for (auto& t : threads) t.join();
    ASSERT_FALSE(found[0].empty());
    for (const auto& f : found) EXPECT_EQ(f, found[0]);
    EXPECT_EQ(graphics::sharedFontMatchAnswers() > 0, graphics::sharesFontMatches());
}
