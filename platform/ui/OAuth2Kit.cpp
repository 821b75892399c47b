#include "platform/ui/OAuth2Kit.h"

#include "platform/ui/NavigationController.h"

namespace ui {

OAuth2Kit::OAuth2Kit(OAuth2Request request) : request_(std::move(request)) {}

void OAuth2Kit::logIn(ViewController& presenter, std::weak_ptr<OAuth2KitDelegate> delegate) {
    delegate_ = std::move(delegate);
    if (isLoggedIn()) {
        if (auto d = delegate_.lock()) d->kitAlreadyLoggedIn(*this);
        return;
    }
    auto dialog = std::make_shared<OAuth2Dialog>(request_);
    dialog->setDelegate(std::weak_ptr<OAuth2DialogDelegate>(shared_from_this()));
    std::weak_ptr<OAuth2Kit> weak = weak_from_this();
    dialog->navigationItem().setLeftBarButtonItem(
        std::make_shared<BarButtonItem>("取消", BarButtonItemStyle::Bordered, [weak] {
            if (auto kit = weak.lock()) kit->close();
        }));
    auto nav = std::make_shared<NavigationController>(dialog);
    nav->setModalPresentationStyle(ModalPresentationStyle::FormSheet);
    dialog_ = dialog;
    presenter.presentViewController(nav, true);
}

void OAuth2Kit::close() {
    if (auto dialog = dialog_.lock()) dialog->dismissViewController(true);
    dialog_.reset();
}

void OAuth2Kit::dialogDidAuthorize(OAuth2Dialog&, const std::string& accessToken, long) {
    accessToken_ = accessToken;
    auto keep = shared_from_this();
    close();
    if (auto d = delegate_.lock()) d->kitDidLogIn(*this);
}

void OAuth2Kit::dialogDidFail(OAuth2Dialog&, int code, const std::string& description) {
    auto keep = shared_from_this();
    close();
    if (auto d = delegate_.lock()) d->kitDidFailToLogIn(*this, code, description);
}

}  // namespace ui
