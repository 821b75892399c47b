#include "tests/app/Application/Shell/ShellFixture.h"

#include <cstdlib>

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Sandbox.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Screen.h"

namespace shelltest {

ShellTest::ShellTest() {
    foundation::Sandbox::setBundleResources(ZT_BUNDLE_DIR);
    foundation::RunLoop::main().reset();
    ui::Animator::reset();
    ui::Screen::main().reset();
}

ShellTest::~ShellTest() {
    if (host) host->advance(1);
    shell.reset();
    navigation.reset();
    children.clear();
    window.reset();
    ui::Animator::reset();
    foundation::RunLoop::main().reset();
    ui::Screen::main().reset();
}

void ShellTest::launch(ui::InterfaceOrientation orientation) {
    ui::Screen::main().setInterfaceOrientation(orientation);
    window = std::make_shared<ui::Window>();
    host = std::make_unique<host::HeadlessHost>(window);
    shell = std::make_shared<ZTSlideViewController>();
    for (const char* name : {"shelf", "centre", "settings"})
        children.push_back(std::make_shared<RecordingChild>(name, &journal));
    shell->setViewControllers({children[0], children[1], children[2]});
    navigation = std::make_shared<ui::NavigationController>(shell);
    ui::ViewController::setRootViewController(*window, navigation);
    host->runPending();
}

void ShellTest::tapView(const ui::View& view) {
    const ui::Rect frame = view.convertRectTo(view.bounds(), nullptr);
    host->tap({frame.midX(), frame.midY()});
}

void ShellTest::pressSideBar(int tag) {
    auto* button = shell->sideBarButton(tag);
    ASSERT_NE(button, nullptr);
    tapView(*button);
}

void ShellTest::screenshot(const std::string& name) {
    const char* dir = std::getenv("ZT_SCREENSHOT_DIR");
    if (!dir || !*dir) return;
    EXPECT_TRUE(host->writePng(std::string(dir) + "/" + name + ".png"));
}

std::vector<std::string> ShellTest::journalOf(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const auto& line : journal)
        if (line.rfind(prefix, 0) == 0) out.push_back(line);
    return out;
}

}  // namespace shelltest
