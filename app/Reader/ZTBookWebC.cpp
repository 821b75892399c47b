/*
 * Opens one address in a web view under a back bar. Before each load, webViewShouldStartLoad
 * compares the address's host with a shared host setting. A matching load is handed to UrlOpener
 * instead of running in place.
 */
#include "app/Reader/ZTBookWebC.h"

#include <algorithm>
#include <cctype>

#include "app/Reader/ZTScreenBar.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UrlOpener.h"

namespace {

// No store exists on this platform: until a host is set, every page loads in
// place.
std::string& appStoreHostSetting() {
    // A function-local static, so all instances share one setting; it starts empty.
    static std::string host;
    return host;
}

}  // namespace

std::shared_ptr<ZTBookWebC> ZTBookWebC::initWithURL(const std::string& url) {
    return std::make_shared<ZTBookWebC>(url);
}

ZTBookWebC::ZTBookWebC(std::string url) : url_(std::move(url)) {}

const std::string& ZTBookWebC::appStoreHost() {
    return appStoreHostSetting();
}

void ZTBookWebC::setAppStoreHost(std::string host) {
    appStoreHostSetting() = std::move(host);
}

std::string ZTBookWebC::hostOf(const std::string& url) {
    const auto scheme = url.find("://");
    if (scheme == std::string::npos) return {};
    std::string host = url.substr(scheme + 3);
    host = host.substr(0, host.find_first_of("/?#"));
    if (const auto at = host.rfind('@'); at != std::string::npos) host.erase(0, at + 1);
    if (const auto colon = host.find(':'); colon != std::string::npos) host.erase(colon);
    std::transform(host.begin(), host.end(), host.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return host;
}

void ZTBookWebC::loadView() {
    auto view = std::make_shared<ui::View>(ui::Screen::main().applicationFrame());
    view->setBackgroundColor(ui::Color::white());
    webView_ = std::make_shared<ui::WebView>(ui::Rect{0, 60, 320, 420});
    webView_->setBackgroundColor(ui::Color::white());
    // shared_from_this requires the controller to be owned by a shared_ptr, as initWithURL
    // provides.
    webView_->setDelegate(std::static_pointer_cast<ZTBookWebC>(shared_from_this()));
    view->addSubview(webView_);
    setView(view);
    auto bar = ZTAddScreenBar(*view);
    // The back button holds only a weak pointer, so the bar does not keep the controller alive.
    std::weak_ptr<ZTBookWebC> weak = std::static_pointer_cast<ZTBookWebC>(shared_from_this());
    bar->setLeftButton(ZTScreenBarButton("Back", [weak] {
        if (auto self = weak.lock()) self->onBack();
    }));
    webView_->loadRequest(url_);
}

void ZTBookWebC::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    // Posted each time the page appears, not only the first time.
    foundation::NotificationCenter::defaultCenter().post("BookReadReady");
}

void ZTBookWebC::onBack() {
    if (auto* navigation = navigationController()) navigation->popViewController(true);
}

bool ZTBookWebC::webViewShouldStartLoad(ui::WebView& /*webView*/, const std::string& url,
                                        ui::WebViewNavigationType /*type*/) {
    // An empty setting diverts nothing; returning false stops the web view from loading the
    // diverted address itself.
    if (!appStoreHost().empty() && hostOf(url) == appStoreHost()) {
        ui::UrlOpener::shared()->openURL(url);
        return false;
    }
    return true;
}
