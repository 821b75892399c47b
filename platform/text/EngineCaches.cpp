/*
 * Lists the text engine's caches in one fixed table and clears those that can be cleared from
 * outside their owners. The four counting helpers read live entry counts from the shared shaping
 * cache, fontconfig answer sharing, the paragraph layout cache and the font system's idle pool.
 * Rows whose size cannot be read from outside carry a null counter. engineCaches builds the table
 * on its first call and returns that same vector afterwards, while clearEngineCaches runs its
 * clears in an order that leaves dropping idle font maps for last.
 */
#include "platform/text/EngineCaches.h"

#include "platform/graphics/FontMatchSharing.h"
#include "platform/graphics/FontSystem.h"
#include "platform/text/ParagraphLayoutCache.h"
#include "platform/text/ShapingCache.h"

namespace text {
namespace {

// Counts only the process-wide cache; the per-thread cache of recent runs has no counter here.
std::size_t shapedRuns() {
    return ShapingCache::shared().entries();
}

std::size_t fontMatchAnswers() {
    return graphics::keptFontMatchAnswers().answers;
}

std::size_t keptLayouts() {
    return ParagraphLayoutCache::entries();
}

std::size_t idleFontMaps() {
    return graphics::FontSystem::idleContexts();
}

}  // namespace

const std::vector<EngineCache>& engineCaches() {
    // A function-local static, so the table is built once, on the first call. Fields in order are
    // name, scope, keyedOn, bound, clearedBy and entries. A null entries field marks a cache whose
    // size is not read from outside.
    static const std::vector<EngineCache> caches = {
        {"fontconfig answers (FontMatchSharing)", "process",
         "configuration, fonts chosen from (by a hash, each set kept once), pattern",
         "1,024 answers and 4 MiB, then starts over", "clearEngineCaches", fontMatchAnswers},
        {"open font faces (FontFaceKeeping)", "process", "font file",
         "the files the process has used", "never: kept open on purpose", nullptr},
        {"font maps (FontSystem pool)", "process", "none: any idle one is leased",
         "one per thread laying out text at once", "clearEngineCaches (idle ones)", idleFontMaps},
        {"fontsets (FontsetCaching)", "Pango font map", "context, language, font description",
         "512, then starts over", "with its font map", nullptr},
        {"shaped runs (ShapingCache)", "process",
         "font number, text of a run (a CJK character, a word)", "32 MiB, least recently used out",
         "clearEngineCaches", shapedRuns},
        {"recent shaped runs (ShapingCache)", "thread", "font number, text of a short run",
         "16,384 runs", "with its thread; holds runs, never stale", nullptr},
        {"font numbers (ShapingCache::fontId)", "process",
         "font description, language, script, level, gravity, glyph-changing attributes",
         "one per font and setting a book uses", "never: numbers held by kept runs", nullptr},
        {"font numbers of a font (ShapingCache)", "Pango font",
         "language, script, level, gravity, glyph-changing attributes",
         "one per setting the font is used in", "with its font (font map)", nullptr},
        {"characters of a font (DirectItems)", "Pango font", "character",
         "the characters the font was asked for", "with its font (font map)", nullptr},
        {"fonts of a fontset (DirectItems)", "Pango fontset", "character coverage",
         "the fontset's fonts", "with its fontset (font map)", nullptr},
        {"baselines of a font (ShapedParagraphLines)", "Pango font", "script tag",
         "the scripts the font set", "with its font (font map)", nullptr},
        {"break answers (PairwiseBreaks)", "process", "state and the classes of two characters",
         "96 classes, a fixed table", "never: rules of the library, not of a text", nullptr},
        {"HTML character references (HtmlConverter)", "process", "entity name",
         "HTML's named references", "never", nullptr},
        {"paragraph lines and table geometry (Layouter)", "layouter",
         "frame size, paragraph or table", "the string's paragraphs for each frame size",
         "with its layouter", nullptr},
        {"paragraph layouts drawn from (ParagraphLayoutCache)", "thread",
         "string, paragraph, start, frame size, drawing or not, forced breaks",
         "16 layouts and 1 MiB of their text, least recently used out",
         "clearEngineCaches (the caller's at once, other threads' at their next use)", keptLayouts},
        {"itemized and shaped paragraphs (ShapingReuse)", "ShapingReuse scope",
         "paragraph start, length, place", "the string's paragraphs", "with its scope", nullptr},
    };
    // The reference is to that one static vector, so callers may keep it for the life of the
    // process.
    return caches;
}

void clearEngineCaches() {
    // First, so that the font map the kept layouts held is idle and dropped.
    ParagraphLayoutCache::clear();
    // These two sit between the layout clear and the context drop; they hold no font map, so their
    // place among the steps does not affect which contexts end up idle.
    ShapingCache::shared().clear();
    graphics::clearFontMatchAnswers();
    // Last, so it drops every context the steps above left idle. The fontsets and the caches kept
    // on fonts and fontsets of those font maps go with them.
    graphics::FontSystem::dropIdleContexts();
}

}  // namespace text
