#pragma once
// One note: its text on the note paper, read-only, in the reader theme's
// colours, with a bar to go back. Opened from the note list.

#include <memory>

#include "app/Books/ZTBookPoint.h"
#include "platform/foundation/Value.h"
#include "platform/ui/TextView.h"
#include "platform/ui/ViewController.h"

class ZTBookNoteDetailC : public ui::ViewController {
  public:
    static std::shared_ptr<ZTBookNoteDetailC> initWithNote(
        const foundation::Dictionary& note, std::weak_ptr<ui::ViewController> delegate);
    ZTBookNoteDetailC(const foundation::Dictionary& note,
                      std::weak_ptr<ui::ViewController> delegate);

    void loadView() override;
    void onBack();
    void onGo() {}

    const ZTBookPoint& mp() const { return mp_; }
    const std::shared_ptr<ui::TextView>& textView() const { return textView_; }

  private:
    ZTBookPoint mp_;
    std::string note_;
    std::weak_ptr<ui::ViewController> delegate_;
    std::shared_ptr<ui::TextView> textView_;
};
