#pragma once
// Takes an excerpt of a book and turns a selected part of it into a note of
// the book (written on the note paper) or into a mail. Nothing opens it in
// this system; the reader's dormant `openNote` would.

#include <memory>
#include <string>

#include "app/Books/ZTBook.h"
#include "app/Reader/ZTBookCopyOnlyTextView.h"
#include "platform/ui/MailComposeViewController.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/ViewController.h"

class ZTBookNoteEditC : public ui::ViewController, public ui::MailComposeDelegate {
  public:
    static inline const ui::Color kTint = ui::Color::fromRGB255(68, 62, 35);

    static std::shared_ptr<ZTBookNoteEditC> initWithBook(std::shared_ptr<ZTBook> book,
                                                         const std::string& text,
                                                         std::weak_ptr<void> delegate);
    ZTBookNoteEditC(std::shared_ptr<ZTBook> book, std::string text, std::weak_ptr<void> delegate);

    void loadView() override;
    void onClose();
    void onSeg(ui::Control& control);
    void showNoteEditWithText(const std::string& text);
    void cancelNoteEdit();
    void saveNote();
    void showMailWithText(const std::string& text);

    const std::shared_ptr<ZTBookCopyOnlyTextView>& textV() const { return textV_; }
    const std::shared_ptr<ui::Toolbar>& toolsBar() const { return toolsBar_; }
    const std::shared_ptr<ui::SegmentedControl>& segment() const { return segment_; }
    // The text view of the note being written, while the writing view is up.
    const std::shared_ptr<ui::TextView>& et() const { return et_; }
    const std::shared_ptr<ui::View>& writingView() const { return writingView_; }

  private:
    std::shared_ptr<ZTBookNoteEditC> self();
    std::string selectedText() const;

    std::weak_ptr<void> delegate_;
    std::shared_ptr<ZTBook> book_;
    std::string text_;
    std::shared_ptr<ZTBookCopyOnlyTextView> textV_;
    std::shared_ptr<ui::Toolbar> toolsBar_;
    std::shared_ptr<ui::SegmentedControl> segment_;
    std::shared_ptr<ui::TextView> et_;
    std::shared_ptr<ui::View> writingView_;
};
