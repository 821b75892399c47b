/*
 * Builds the side-bar shell the way start-up does and tears it down after each test. launch sets
 * the screen orientation, shows a window and gives the shell three recording children that all
 * write to the one journal. It then wraps the shell in a navigation controller used as the
 * window's root. tapView and pressSideBar drive the shell through host taps, and journalOf reads
 * back what the children recorded.
 */
#include "tests/app/Application/Shell/ShellFixture.h"

#include "platform/ui/Screen.h"

namespace shelltest {

ShellTest::ShellTest() = default;

ShellTest::~ShellTest() {
    closeEverything();
    shell.reset();
    navigation.reset();
    children.clear();
}

void ShellTest::launch(ui::InterfaceOrientation orientation) {
    ui::Screen::main().setInterfaceOrientation(orientation);
    showWindow(std::make_shared<ui::Window>());
    shell = std::make_shared<ZTSlideViewController>();
    for (const char* name : {"shelf", "centre", "settings"})
        children.push_back(std::make_shared<RecordingChild>(name, &journal));
    shell->setViewControllers({children[0], children[1], children[2]});
    navigation = std::make_shared<ui::NavigationController>(shell);
    ui::ViewController::setRootViewController(*window, navigation);
    // Lets the host finish pending work so the shell's view is loaded and laid out before the
    // first assertion.
    host->runPending();
}

void ShellTest::tapView(const ui::View& view) {
    // Converting to a null view gives window coordinates, which the host tap expects.
    const ui::Rect frame = view.convertRectTo(view.bounds(), nullptr);
    host->tap({frame.midX(), frame.midY()});
}

void ShellTest::pressSideBar(int tag) {
    auto* button = shell->sideBarButton(tag);
    // A failed ASSERT here only returns from pressSideBar; the calling test goes on running.
    ASSERT_NE(button, nullptr);
    tapView(*button);
}

std::vector<std::string> ShellTest::journalOf(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const auto& line : journal)
        if (line.rfind(prefix, 0) == 0) out.push_back(line);
    return out;
}

}  // namespace shelltest
