#pragma once
// The book page, comments, personal centre and feedback screens in the
// headless host on a manual clock, against the stand-in service (started
// once for the program on 127.0.0.1), in a fresh sandbox whose bundle is the
// build's bundle. Shared managers are emptied between tests.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app/DataProvider/ZTAPIBook.h"
#include "app/DataProvider/ZTUser.h"
#include "tests/support/HostFixture.h"

namespace community {

class CommunityTest : public testsupport::HostTest {
  protected:
    CommunityTest();
    ~CommunityTest() override;

    // Runs the main loop until the predicate holds; false after `seconds`.
    bool runUntil(const std::function<bool()>& predicate, double seconds = 10) {
        return HostTest::runUntil(predicate, seconds);
    }
    // Until every request is answered and every parse job has run.
    bool settle() { return HostTest::settle(10); }
    void tap(ui::Point at) { HostTest::tap(at); }
    void tapView(const ui::View& view) { HostTest::tapView(view); }

    // Signs the own account in as a user of the stand-in's catalogue.
    std::shared_ptr<ZTUser> signIn(const std::string& userId, const std::string& name);
    void signOut();
    // A store record of a catalogue book, as a store list sends it.
    std::shared_ptr<ZTAPIBook> catalogueBook(const std::string& id);
};

// Views under `root` (depth-first) of the type with the text, or null.
ui::View* findText(ui::View& root, const std::string& text);
// The first subview of the type, depth-first.
template <class T>
T* findView(ui::View& root) {
    if (auto* hit = dynamic_cast<T*>(&root)) return hit;
    for (const auto& child : root.subviews()) {
        if (auto* hit = findView<T>(*child)) return hit;
    }
    return nullptr;
}

}  // namespace community
