/*
 * Checks for a newer app version and offers it to the user. checkForNewVersion records the time
 * and asks the source; the source's answer arrives through the main run loop. No answer leads to
 * reportFailure, which tells the delegate and shows a one-button alert. An answer is kept in
 * latest_ and compared with appVersion_ and the ignored version stored in user defaults. A newer,
 * unignored version is told to the delegate and shown in a three-button alert, whose buttons store
 * the ignored version or open the store page.
 */
#include "platform/ui/VersionCheck.h"

#include <cstdlib>
#include <sstream>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/UrlOpener.h"

namespace ui {

namespace {

std::vector<long> parts(const std::string& v) {
    std::vector<long> out;
    std::stringstream in(v);
    std::string item;
    while (std::getline(in, item, '.')) out.push_back(std::strtol(item.c_str(), nullptr, 10));
    return out;
}

// The alert's buttons: 0 ignore this version, 1 later, 2 update.
class UpdateAlertDelegate : public AlertViewDelegate {
  public:
    UpdateAlertDelegate(VersionCheck& check, std::string version, std::string storeUrl)
        : check_(check), version_(std::move(version)), storeUrl_(std::move(storeUrl)) {}
    void alertViewClickedButtonAtIndex(AlertView&, int index) override {
        if (index == 0) check_.setIgnoredVersion(version_);
        // Index 1 does nothing; update opens a page only when a store address was built.
        if (index == 2 && !storeUrl_.empty()) UrlOpener::shared()->openURL(storeUrl_);
    }

  private:
    VersionCheck& check_;
    std::string version_;
    std::string storeUrl_;
};

}  // namespace

void OfflineVersionSource::fetchLatest(std::function<void(std::optional<VersionInfo>)> done) {
    // Always reports no answer, posted so that the callback runs later on the main loop, not
    // inside this call.
    foundation::RunLoop::main().post([done] { done(std::nullopt); });
}

void FixedVersionSource::fetchLatest(std::function<void(std::optional<VersionInfo>)> done) {
    ++fetches_;
    auto info = info_;
    // The answer is copied into the task when the fetch is made.
    foundation::RunLoop::main().post([done, info] { done(info); });
}

VersionCheck& VersionCheck::shared() {
    // Allocated once with new and never deleted.
    static VersionCheck* check = new VersionCheck;
    return *check;
}

void VersionCheck::setSource(std::shared_ptr<VersionSource> source) {
    // Null falls back to the offline source, so source_ is never null.
    source_ = source ? std::move(source) : std::make_shared<OfflineVersionSource>();
}

std::string VersionCheck::ignoredVersion() const {
    auto defaults = foundation::UserDefaults::standardUserDefaults();
    // Without user defaults there is no ignored version.
    return defaults ? defaults->stringForKey(kIgnoredVersionKey).value_or("") : "";
}

void VersionCheck::setIgnoredVersion(const std::string& version) {
    if (auto defaults = foundation::UserDefaults::standardUserDefaults())
        defaults->setObject(kIgnoredVersionKey, foundation::Value(version));
}

int VersionCheck::compareVersions(const std::string& a, const std::string& b) {
    auto x = parts(a), y = parts(b);
    const std::size_t n = std::max(x.size(), y.size());
    x.resize(n, 0);
    y.resize(n, 0);
    for (std::size_t i = 0; i < n; ++i) {
        // Shorter lists are padded with zeros: "1.2" equals "1.2.0", and "1.10" is newer than
        // "1.9".
        if (x[i] != y[i]) return x[i] < y[i] ? -1 : 1;
    }
    return 0;
}

void VersionCheck::checkIfNewVersion() {
    if (!latest_) {
        reportFailure();
        return;
    }
    auto d = delegate_.lock();
    const bool newer = compareVersions(latest_->version, appVersion_) > 0;
    // The ignored version must match the exact string: ignoring "1.3" doesn't hide "1.3.0".
    if (!newer || latest_->version == ignoredVersion()) {
        if (d) d->versionCheckDidNotDetectNewVersion();
        return;
    }
    if (d) d->versionCheckDidDetectNewVersion(latest_->version, latest_->details);
    showUpdateAlert(*latest_);
}

bool VersionCheck::shouldCheckForNewVersion() const {
    auto defaults = foundation::UserDefaults::standardUserDefaults();
    auto last = defaults ? defaults->objectForKey(kLastCheckedKey) : std::nullopt;
    // A missing or non-numeric record means a check is due.
    if (!last || !last->isNumber()) return true;
    // Seconds since the stored time against the period in days; with periodDays_ 0, any recorded
    // time is due.
    return foundation::RunLoop::main().now() - last->doubleValue() >= periodDays_ * 86400;
}

void VersionCheck::checkForNewVersion() {
    // The time is stored before fetching, so a check that fails still counts as done.
    if (auto defaults = foundation::UserDefaults::standardUserDefaults())
        defaults->setObject(kLastCheckedKey, foundation::Value(foundation::RunLoop::main().now()));
    source_->fetchLatest([this](std::optional<VersionInfo> info) {
        // An unanswered check says nothing of the latest version, not even that ours is.
        if (!info) {
            reportFailure();
            return;
        }
        latest_ = std::move(info);
        checkIfNewVersion();
    });
}

void VersionCheck::showUpdateAlert(const VersionInfo& info) {
    const std::string url =
        appStoreId_.empty() || storePagePrefix_.empty() ? "" : storePagePrefix_ + appStoreId_;
    auto delegate = std::make_shared<UpdateAlertDelegate>(*this, info.version, url);
    // This field owns the button delegate until the next update alert or reset.
    alertDelegate_ = delegate;
    auto alert =
        std::make_shared<AlertView>("发现新版本 " + info.version, info.details, delegate,
                                    "忽略此版本", std::vector<std::string>{"稍后提醒", "立即更新"});
    alert->show();
}

void VersionCheck::reportFailure() {
    if (auto d = delegate_.lock()) d->versionCheckDidFailToCheck();
    // The failure alert has no delegate and a single button.
    auto alert = std::make_shared<AlertView>(kFailedTitle, kFailedMessage,
                                             std::weak_ptr<AlertViewDelegate>{}, "确定");
    alert->show();
}

// Restores the in-memory settings only; the ignored version and the last-check time in user
// defaults stay.
void VersionCheck::reset() {
    source_ = std::make_shared<OfflineVersionSource>();
    delegate_.reset();
    latest_.reset();
    alertDelegate_.reset();
    appVersion_.clear();
    appStoreId_.clear();
    periodDays_ = 0;
}

}  // namespace ui
