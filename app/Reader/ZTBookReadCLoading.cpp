// The loaders of the chapter window and their main-thread ends.

#include "app/Reader/ZTBookReadC.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Thread.h"

namespace {

// What a loading thread may touch: the book (held) and the reader (not held).
struct LoaderContext {
    // Not owned, so a running loader never keeps a closed reader alive; handOver drops its result
    // once the reader is gone.
    std::weak_ptr<ZTBookReadC> reader;
    // Owned, so the book outlives every thread that is converting it.
    std::shared_ptr<ZTBook> book;
    ZTChapterTextSource chapterText;
    // Copied when the loader starts and stamped on each record; the main thread drops records
    // whose stamp no longer matches generation_.
    std::uint64_t generation = 0;
    // A copy of the chapter count, taken on the main thread, that bounds every conversion.
    std::int32_t chapterCount = 0;

    text::AttributedStringPtr convert(std::int32_t chapter, bool portrait) const {
        // A chapter outside the book gives nullptr instead of a conversion.
        if (chapter < 0 || chapter >= chapterCount) return nullptr;
        return chapterText(*book, chapter, portrait);
    }

    // The portrait text of `chapter` and/or the texts of its pair; each
    // chapter is converted once.
    ZTChapterRecord load(std::int32_t chapter, bool portrait, bool landscape) const {
        ZTChapterRecord record;
        // The stamp is set first, so even an empty record is judged by its generation.
        record.generation = generation;
        // For an out-of-range chapter, neither chapter field is set, so placeNeighbourRecord
        // places nothing.
        if (chapter < 0 || chapter >= chapterCount) return record;
        if (portrait) {
            record.portraitChapter = chapter;
            record.curChapterString = convert(chapter, true);
        }
        if (landscape) {
            const std::int32_t first = ZTChapterWindow::pairFirstOf(chapter);
            // When portrait was asked for and the chapter is one of its own pair, the portrait
            // text is reused rather than converted a second time.
            auto textOf = [&](std::int32_t index) {
                return portrait && index == chapter ? record.curChapterString
                                                    : convert(index, false);
            };
            record.pairFirstChapter = first;
            record.curChapterStringLandscape = textOf(first);
            // If first + 1 lies past the last chapter, convert gives nullptr for the second text.
            record.nextcurChapterStringLandscape = textOf(first + 1);
        }
        return record;
    }

    void handOver(ZTChapterRecord record,
                  void (ZTBookReadC::*handler)(const ZTChapterRecord&)) const {
        foundation::RunLoop::performOnMain(
            [reader = reader, record = std::move(record), handler] {
                // The reader is locked only on the main thread. If it is gone by then, the record
                // is dropped.
                if (auto shown = reader.lock()) ((*shown).*handler)(record);
            },
            true);
    }
};

}  // namespace

ZTPages ZTBookReadC::pageFrames(const graphics::Rect& rect,
                                const text::AttributedStringPtr& content,
                                const text::AttributedStringPtr& mergeContent,
                                std::int32_t* halfCount) const {
    // Reset first, so a null content still reports 0.
    if (halfCount) *halfCount = 0;
    if (!content) return nullptr;
    auto pages = std::make_shared<ZTPageArray>();
    // The value returned for the first text is what halfCount reports: the split between the two
    // chapters in the combined array.
    const std::int32_t first = services_.typesetter->appendPages(rect, content, *pages);
    if (halfCount) *halfCount = first;
    // The second chapter's pages go into the same array, after the first's.
    if (mergeContent) services_.typesetter->appendPages(rect, mergeContent, *pages);
    return pages;
}

void ZTBookReadC::threadLoad3ChapterWithIndex(std::int32_t chapter) {
    // Must run on the main thread, since it changes generation_ and the window that the handlers
    // also change.
    ZT_ASSERT_MAIN_THREAD();
    // Called before the window moves, so failOpening can return to the pages that were shown.
    rememberShownPosition();
    // Raising the generation turns every record still converting into a stale one.
    ++generation_;
    openingPending_ = true;
    window_.beginOpening(chapter);
    LoaderContext context{weakSelf(), book_, services_.chapterText, generation_, chapterCount()};
    const bool started = foundation::detachNewThread(
        [context, chapter] {
            ZTChapterRecord record = context.load(chapter, true, true);
            // The neighbours start only when the chapter was in range, from this thread, after the
            // chapter itself has converted.
            if (record.portraitChapter) {
                auto neighbour = [&](std::int32_t index, bool portrait, bool landscape,
                                     bool previous) {
                    if (index < 0 || index >= context.chapterCount) return;
                    foundation::detachNewThread(
                        [context, index, portrait, landscape, previous] {
                            context.handOver(context.load(index, portrait, landscape),
                                             previous ? &ZTBookReadC::onPreChapterLoaded
                                                      : &ZTBookReadC::onNextChapterLoaded);
                        },
                        "chapter-load");
                };
                // For chapter 5 this loads portrait 4 and 6 and the pairs of chapters 3 and 6. For
                // chapter 4 it loads portrait 3 and 5 and the pairs of 3 and 6. The handler is
                // chosen by side.
                if (chapter % 2 == 1) {
                    neighbour(chapter - 1, true, false, true);
                    neighbour(chapter - 2, false, true, true);
                    neighbour(chapter + 1, true, true, false);
                } else {
                    neighbour(chapter - 1, true, true, true);
                    neighbour(chapter + 1, true, false, false);
                    neighbour(chapter + 2, false, true, false);
                }
            }
            // Handed over after the neighbours were started, so a neighbour's record can reach the
            // main thread before this one.
            context.handOver(std::move(record), &ZTBookReadC::on3ChapterLoaded);
        },
        "chapter-open");
    // If the thread can't start, the opening fails at once on the main thread.
    if (!started) failOpening();
}

void ZTBookReadC::startLoader(const LoaderJob& job) {
    // A chapter outside the book starts no thread.
    if (job.chapter < 0 || job.chapter >= chapterCount()) return;
    // Stamped with the current generation, so a later opening makes this record stale.
    LoaderContext context{weakSelf(), book_, services_.chapterText, generation_, chapterCount()};
    auto handler = job.side == LoaderSide::Previous ? &ZTBookReadC::onPreChapterLoaded
                                                    : &ZTBookReadC::onNextChapterLoaded;
    foundation::detachNewThread(
        [context, job, handler] {
            context.handOver(context.load(job.chapter, job.portrait, job.landscape), handler);
        },
        "chapter-load");
}

void ZTBookReadC::threadLoadPreChapterWithIndex(std::int32_t chapter) {
    // The three flags are the chapter, whether to load portrait, and whether to load the pair; the
    // side picks the handler.
    startLoader({chapter, true, true, LoaderSide::Previous});
}
void ZTBookReadC::threadLoadPortraitPreChapterWithIndex(std::int32_t chapter) {
    startLoader({chapter, true, false, LoaderSide::Previous});
}
void ZTBookReadC::threadLoadLandscapePreChapterWithIndex(std::int32_t chapter) {
    startLoader({chapter, false, true, LoaderSide::Previous});
}
void ZTBookReadC::threadLoadNextChapterWithIndex(std::int32_t chapter) {
    startLoader({chapter, true, true, LoaderSide::Next});
}
void ZTBookReadC::threadLoadPortraitNextChapterWithIndex(std::int32_t chapter) {
    startLoader({chapter, true, false, LoaderSide::Next});
}
void ZTBookReadC::threadLoadLandscapeNextChapterWithIndex(std::int32_t chapter) {
    startLoader({chapter, false, true, LoaderSide::Next});
}

void ZTBookReadC::on3ChapterLoaded(const ZTChapterRecord& record) {
    // A record from before a later opening is ignored.
    if (record.generation != generation_) return;
    // The opened chapter having no text fails the whole opening.
    if (isMissingChapterText(record.curChapterString)) {
        failOpening();
        return;
    }
    openingPending_ = false;
    // The opening succeeded, so there is no longer a place to go back to.
    shown_.reset();
    std::int32_t half = 0;
    // The portrait array comes from the chapter alone. The pair array joins both landscape texts,
    // and half receives the first text's page count.
    ZTPages portrait = pageFrames(pageRectPortrait_, record.curChapterString, nullptr);
    ZTPages pair = pageFrames(pageRectLandscape_, record.curChapterStringLandscape,
                              record.nextcurChapterStringLandscape, &half);
    window_.setCurrent(std::move(portrait), std::move(pair), half);
    // The position is shown only when the current array has pages.
    if (hasPages(curChapterPages())) showLoadedPosition();
    view_->showWaiting(false);
    // Only the first opening posts the ready notification and reports success to the delegate.
    if (!isOpen_) {
        foundation::NotificationCenter::defaultCenter().post(kBookReadReadyNotification);
        if (auto delegate = delegate_.lock()) delegate->onBookLoaded(*this, true);
    }
}

void ZTBookReadC::rememberShownPosition() {
    // Nothing is taken while an opening is pending or a snapshot already exists. This keeps the
    // position from before a chain of openings, not the middle of one.
    if (openingPending_ || shown_) return;
    shown_ = Shown{point(), window_.portraitChapter(), window_.pairFirst()};
}

// The chapter of an opening gave no text. Before the reader is shown the
// shelf drops it; afterwards the reader goes back to the pages it still
// shows and leaves its waiting state, so it never locks up.
void ZTBookReadC::failOpening() {
    openingPending_ = false;
    foundation::logWarning("reader: chapter %d of \"%s\" has no text", point().chapter,
                           book_->name().c_str());
    view_->showWaiting(false);
    // Goes back only when the reader is already open and the snapshot holds a valid portrait
    // chapter.
    const bool showing = isOpen_ && shown_ && shown_->portraitChapter >= 0;
    if (showing) {
        // The neighbours of the abandoned chapter may still be converting.
        ++generation_;
        // Restores the position before recentring, then reloads every missing array on both sides.
        setPoint(shown_->point);
        window_.recentre(shown_->portraitChapter, shown_->pairFirst);
        fillWindow(true, true);
    }
    shown_.reset();
    // Before the reader has been shown, the shelf learns of the failure through the delegate.
    if (!isOpen_) {
        if (auto delegate = delegate_.lock()) delegate->onBookLoaded(*this, false);
    }
}

void ZTBookReadC::onPreChapterLoaded(const ZTChapterRecord& record) {
    placeNeighbourRecord(record);
}

void ZTBookReadC::onNextChapterLoaded(const ZTChapterRecord& record) {
    placeNeighbourRecord(record);
}

// A record lands by the chapters it holds, not by the side its loader was
// started for: the window may have moved while it was converting.
void ZTBookReadC::placeNeighbourRecord(const ZTChapterRecord& record) {
    // A stale record is ignored.
    if (record.generation != generation_) return;
    const bool portraitMissing = isMissingChapterText(record.curChapterString);
    const bool pairMissing = isMissingChapterText(record.curChapterStringLandscape);
    const bool hadPortrait = hasPages(window_.PortraitChapterPages);
    const bool hadPair = hasPages(window_.LandscapeChapterPages);
    // When both texts are missing, the portrait slot is placed empty. Otherwise a present portrait
    // text is typeset and placed.
    if (record.portraitChapter && portraitMissing && pairMissing) {
        window_.placePortrait(*record.portraitChapter, nullptr);
    } else if (record.portraitChapter && record.curChapterString) {
        window_.placePortrait(*record.portraitChapter,
                              pageFrames(pageRectPortrait_, record.curChapterString, nullptr));
    }
    // The pair is placed when its text exists, or, emptied, when the portrait text is missing too.
    // A missing pair next to a present portrait leaves the pair slot as it was.
    if (record.pairFirstChapter && (!pairMissing || portraitMissing)) {
        std::int32_t half = 0;
        ZTPages pair = pairMissing
                           ? nullptr
                           : pageFrames(pageRectLandscape_, record.curChapterStringLandscape,
                                        record.nextcurChapterStringLandscape, &half);
        window_.placePair(*record.pairFirstChapter, std::move(pair), half);
    }
    // The current arrays of the orientation shown were missing after the
    // window moved past a chapter still loading: show the place now.
    const bool filled = isPortraitPages() ? !hadPortrait && hasPages(window_.PortraitChapterPages)
                                          : !hadPair && hasPages(window_.LandscapeChapterPages);
    // During an opening, on3ChapterLoaded shows the place instead, so nothing is redrawn here.
    if (filled && !openingPending_) {
        correctLastBookMark();
        view_->resetTextViews();
    }
}

// After a move that shifted the window: the portrait arrays are centred on
// the position's chapter, and the arrays that are missing on the side the
// window moved to (and the current ones, if missing) are loaded.
void ZTBookReadC::fillWindow(bool previousPair, bool nextPair) {
    const ZTBookPoint p = point();
    while (window_.portraitChapter() < p.chapter) window_.switchPortratiPageData(true);
    while (window_.portraitChapter() > p.chapter) window_.switchPortratiPageData(false);
    const std::int32_t c = window_.portraitChapter();
    if (!window_.prePortraitChapterPages) threadLoadPortraitPreChapterWithIndex(c - 1);
    // The current array goes through a Next loader; the side doesn't matter, because the record
    // lands by its chapters.
    if (!window_.PortraitChapterPages) threadLoadPortraitNextChapterWithIndex(c);
    if (!window_.nextPortraitChapterPages) threadLoadPortraitNextChapterWithIndex(c + 1);
    const std::int32_t f = window_.pairFirst();
    // Neighbouring pairs start two chapters away, at f - 2 and f + 2.
    if (previousPair && !window_.preLandscapeChapterPages)
        threadLoadLandscapePreChapterWithIndex(f - 2);
    if (!window_.LandscapeChapterPages) threadLoadLandscapeNextChapterWithIndex(f);
    if (nextPair && !window_.nextLandscapeChapterPages)
        threadLoadLandscapeNextChapterWithIndex(f + 2);
}
