#pragma once
// The comment composer: a text and a star rating for one book, sent to the
// service; the delegate hears of a successful post before the composer
// closes itself. A failed post leaves the text and rating for another try.
// Made from the interface file "ZTCommendViewController". Main thread only.

#include <memory>

#include "app/DataProvider/ZTAPIBook.h"
#include "app/DataProvider/ZTAPIResponse.h"
#include "platform/foundation/Value.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/StarRatingControl.h"
#include "platform/ui/TextView.h"
#include "platform/ui/ViewController.h"

class ZTCommendViewController;

class ZTCommendtViewControllerDelegate {
  public:
    virtual ~ZTCommendtViewControllerDelegate() = default;
    virtual void didPostCommentFinished(ZTCommendViewController& composer) {}
    virtual void didPostCommentFailed(ZTCommendViewController& composer) {}
};

class ZTCommendViewController : public ui::ViewController, public ui::ProgressOverlayDelegate {
  public:
    static constexpr int kPostedTag = 1000;
    static constexpr int kFailedTag = 1001;
    static constexpr double kResultDelay = 0.3;

    ZTCommendViewController();

    const std::shared_ptr<ZTAPIBook>& book() const { return book_; }
    void setBook(std::shared_ptr<ZTAPIBook> book) { book_ = std::move(book); }
    std::shared_ptr<ZTCommendtViewControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ZTCommendtViewControllerDelegate> delegate) {
        delegate_ = std::move(delegate);
    }

    // Outlets, connected by the interface file.
    std::shared_ptr<ui::StarRatingControl> starRatingControl;
    std::shared_ptr<ui::TextView> commentTextView;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // Actions of the screen.
    void didSendClicked();
    void didBackClicked();

    void beginPost();
    void _didFinishedPostComment(const ZTAPIResponse& response, const foundation::Dictionary&);
    void hudWasHidden(ui::ProgressOverlay& overlay) override;

    const std::shared_ptr<ui::ProgressOverlay>& postHud() const { return postHud_; }

  private:
    std::shared_ptr<ui::ProgressOverlay> postHud_;
    std::shared_ptr<ZTAPIBook> book_;
    std::weak_ptr<ZTCommendtViewControllerDelegate> delegate_;
};
