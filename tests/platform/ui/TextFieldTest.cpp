/*
 * Checks text fields and a text view through keyboard text sent to the window. The fixture adds a
 * name field and a secure password field that share one LimitingDelegate. The delegate refuses
 * edits that would exceed six UTF-16 units, logs begin, end, return and clear events, moves focus
 * to the next field on return, and lets the text view change only while it is editable. Tests
 * follow which field takes typed text, the event order on return, bullets and the return-key gate
 * for secure entry, the clear button, and text view edits at the selection.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/foundation/Utf16.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"

using namespace ui;

namespace {

// The limits the sign-in screens apply: at most `limit` UTF-16 units, and
// the return key moves on.
struct LimitingDelegate : TextFieldDelegate, TextViewDelegate {
    std::size_t limit = 6;
    std::vector<std::string> events;
    std::shared_ptr<TextField> next;
    bool shouldChangeCharactersInRange(TextField& f, TextRange range,
                                       const std::string& replacement) override {
        // The length after the edit is the current length minus the replaced range plus the
        // replacement, in UTF-16 units: three CJK characters are 3 units, so adding "abcd" would
        // make 7 and is refused, while "abc" makes exactly 6.
        const std::size_t after =
            foundation::utf16Length(f.text()) - range.length + foundation::utf16Length(replacement);
        return after <= limit;
    }
    void textFieldDidBeginEditing(TextField& f) override {
        events.push_back("begin " + f.placeholder());
    }
    void textFieldDidEndEditing(TextField& f) override { events.push_back("end " + f.text()); }
    bool textFieldShouldReturn(TextField&) override {
        events.push_back("return");
        // Making the next field first responder ends editing here, so "end" is logged after
        // "return" and before the next field's "begin".
        if (next) next->becomeFirstResponder();
        return true;
    }
    bool textFieldShouldClear(TextField&) override {
        events.push_back("clear");
        return true;
    }
    bool shouldChangeTextInRange(TextView& v, TextRange, const std::string& text) override {
        // A read-only text view refuses every change.
        return v.isEditable();
    }
    void textViewDidChange(TextView& v) override { events.push_back("changed " + v.text()); }
};

class TextFieldTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        user = std::make_shared<TextField>(Rect(60, 100, 400, 50));
        user->setPlaceholder("请输入昵称或注册邮箱");
        password = std::make_shared<TextField>(Rect(60, 160, 400, 50));
        password->setPlaceholder("请输入密码");
        password->setSecureTextEntry(true);
        password->setEnablesReturnKeyAutomatically(true);
        for (auto& f : {user, password}) {
            f->setDelegate(delegate);
            window->addSubview(f);
        }
        // Set after the loop so that return in the user field moves focus to the password field.
        delegate->next = password;
    }
    std::shared_ptr<LimitingDelegate> delegate = std::make_shared<LimitingDelegate>();
    std::shared_ptr<TextField> user, password;
};

}  // namespace

TEST_F(TextFieldTest, KeyboardTextGoesToTheFieldTappedWithinTheDelegatesLimit) {
    int changes = 0;
    user->addAction([&](Control&) { ++changes; }, EditingChanged);
    // (200, 125) falls inside the user field's frame, x 60 to 460 and y 100 to 150.
    tap({200, 125});
    EXPECT_TRUE(user->isFirstResponder());
    EXPECT_TRUE(window->sendText("读书人"));
    window->sendText("abcd");  // would make 7
    window->sendText("abc");
    EXPECT_EQ(user->text(), "读书人abc");
    // Only the two accepted inserts fire EditingChanged; the refused "abcd" fires nothing.
    EXPECT_EQ(changes, 2);
    window->sendDeleteBackward();
    EXPECT_EQ(user->text(), "读书人ab");

    // Return hands the keyboard on; editing ends in the first field.
    window->sendText("\n");
    EXPECT_TRUE(password->isFirstResponder());
    EXPECT_EQ(delegate->events, (std::vector<std::string>{"begin 请输入昵称或注册邮箱", "return",
                                                          "end 读书人ab", "begin 请输入密码"}));
}

TEST_F(TextFieldTest, SecureEntryShowsBulletsAndReturnWaitsForText) {
    password->becomeFirstResponder();
    delegate->events.clear();
    window->sendText("\n");
    // With return enabled automatically and no text yet, "\n" neither reaches
    // textFieldShouldReturn nor is inserted.
    EXPECT_TRUE(delegate->events.empty());  // no text yet: the return key is off
    window->sendText("密码123");
    EXPECT_EQ(password->text(), "密码123");
    // Five characters show as five bullets, in both displayText and inspectText, while text()
    // keeps the real characters.
    EXPECT_EQ(password->displayText(), "●●●●●");
    EXPECT_EQ(password->inspectText(), "●●●●●");
}

TEST_F(TextFieldTest, ClearButtonAsksTheDelegateAndEmptiesTheField) {
    user->setClearButtonMode(TextFieldViewMode::WhileEditing);
    user->becomeFirstResponder();
    window->sendText("abc");
    EXPECT_FALSE(user->clearButton()->isHidden());
    // After the delegate allows the clear, the field empties and the WhileEditing clear button
    // hides again, since there is no text left.
    user->clearButton()->sendActionsForControlEvents(TouchUpInside);
    EXPECT_EQ(user->text(), "");
    EXPECT_TRUE(user->clearButton()->isHidden());
    EXPECT_EQ(delegate->events.back(), "clear");
    user->resignFirstResponder();
    EXPECT_FALSE(user->isEditing());
}

TEST_F(TextFieldTest, TextViewEditsAtItsSelectionUnlessReadOnly) {
    auto view = std::make_shared<TextView>(Rect(36, 300, 464, 226));
    view->setDelegate(delegate);
    window->addSubview(view);
    view->setText("反馈");
    EXPECT_TRUE(view->becomeFirstResponder());
    window->sendText("内容\n");
    EXPECT_EQ(view->text(), "反馈内容\n");
    // Range {0, 2} selects the first two characters, so the typed text replaces them; delete
    // backward then removes the character before the caret.
    view->setSelectedRange({0, 2});
    window->sendText("意见");
    EXPECT_EQ(view->text(), "意见内容\n");
    window->sendDeleteBackward();
    EXPECT_EQ(view->text(), "意内容\n");
    // Turning editing off also resigns first responder, and any later becomeFirstResponder call
    // fails.
    view->setEditable(false);
    EXPECT_FALSE(view->isFirstResponder());
    EXPECT_FALSE(view->becomeFirstResponder());
}
