#include "tests/app/Reader/ReaderHostFixture.h"

#include <cstdlib>

#include "app/Books/ZTBOOKM.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Sandbox.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Screen.h"

namespace readerscreen {

void Shelf::onBookLoaded(ZTBookReadC& reader, bool isSuccess) {
    if (!isSuccess) {
        ++failed;
        return;
    }
    ++loaded;
    navigation->pushViewController(std::static_pointer_cast<ZTBookReadC>(reader.shared_from_this()),
                                   false);
}

void Shelf::onBookBack(ZTBookReadC& reader) {
    ++backs;
    pointAtBack = reader.book()->lastTimePoint();
    navigation->popViewController(false);
}

ReaderHostTest::ReaderHostTest() {
    foundation::Sandbox::setBundleResources(ZT_BUNDLE_DIR);
    auto& loop = foundation::RunLoop::main();
    loop.reset();
    loop.setClock(clock);
    ui::Animator::reset();
    ui::Screen::main().reset();
    // The settings are shared by the whole program; earlier tests may have
    // read them from an empty sandbox.
    ZTBOOKM::shared().setFontSize(0);
    ZTBOOKM::shared().setLightValue(1);
    window = std::make_shared<ui::Window>();
    shelf->navigation =
        std::make_shared<ui::NavigationController>(std::make_shared<ui::ViewController>());
    // The reader lies under the status bar, which it hides and shows.
    shelf->navigation->setWantsFullScreenLayout(true);
    ui::ViewController::setRootViewController(*window, shelf->navigation);
    host = std::make_unique<host::HeadlessHost>(window);
}

ReaderHostTest::~ReaderHostTest() {
    reader.reset();
    shelf->navigation.reset();
    host->advance(1);
    window.reset();
    ZTBOOKM::shared().setFontSize(0);
    ui::Animator::reset();
    foundation::RunLoop::main().reset();
    ui::Screen::main().reset();
}

std::shared_ptr<ZTBook> ReaderHostTest::openCorpusBook(const std::filesystem::path& epub) {
    auto opened = ZTBook::initWithBookPath(epub.string());
    if (!opened) {
        ADD_FAILURE() << opened.error();
        return nullptr;
    }
    return opened.value();
}

bool ReaderHostTest::runUntil(const std::function<bool()>& done, double seconds) {
    const bool ok = foundation::RunLoop::main().runUntil(done, clock->now() + seconds);
    window->layoutPass();
    return ok;
}

void ReaderHostTest::openReader(const std::shared_ptr<ZTBook>& opened) {
    book = opened;
    reader = ZTBookReadC::initWithBook(book, shelf);
    ASSERT_TRUE(runUntil([&] { return shelf->loaded + shelf->failed > 0; }));
    ASSERT_EQ(shelf->loaded, 1);
    ASSERT_TRUE(runUntil([&] { return view().progressSlider()->isEnabled(); }));
    advance(1);
}

void ReaderHostTest::waitForChapter() {
    ASSERT_TRUE(runUntil([&] { return !reader->isOpeningPending(); }));
    advance(1);
}

void ReaderHostTest::tap(ui::Point at) {
    host->tap(at);
    // Past the wait for a second tap and the slide of a page turn.
    advance(0.6);
}

void ReaderHostTest::tapView(const ui::View& target) {
    window->layoutPass();
    tap(target.convertPointTo(target.bounds().center(), window.get()));
}

void ReaderHostTest::swipe(ui::Point from, ui::Point to, int fingers) {
    host->swipe(from, to, fingers);
    advance(0.6);
}

void ReaderHostTest::rotate(ui::InterfaceOrientation orientation) {
    host->rotate(orientation, false);
    advance(0.5);
}

void ReaderHostTest::showBars() {
    if (!view().isToolBarHidden()) tap(view().bounds().center());
    ASSERT_TRUE(view().isToolBarHidden());
}

text::TextRange ReaderHostTest::leftRange() {
    const auto& frame = view().topPageView()->leftView()->layoutFrame();
    return frame ? frame->visibleRange() : text::TextRange{};
}

std::optional<text::TextRange> ReaderHostTest::rightRange() {
    const auto& frame = view().topPageView()->rightView()->layoutFrame();
    if (!frame) return std::nullopt;
    return frame->visibleRange();
}

int ReaderHostTest::leftNumber() {
    const std::string text = view().topPageView()->lblPageNumber()->text();
    return text.empty() ? -1 : std::atoi(text.c_str());
}

graphics::ImagePtr ReaderHostTest::screenshot(const std::string& name) {
    window->layoutPass();
    auto image = host->render();
    if (const char* dir = std::getenv("ZT_SCREENSHOT_DIR"); dir && *dir && image)
        image->writePng(std::string(dir) + "/" + name + ".png");
    return image;
}

}  // namespace readerscreen
