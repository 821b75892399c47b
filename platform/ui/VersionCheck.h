#pragma once
// Checks whether the App Store has a newer version of the application. The
// latest version comes from a source that can be configured; the default
// source is offline, so a check cannot be made. On a newer version that is
// not ignored the component shows its own alert (ignore, later, update), and
// when no latest version could be had its own failure alert; the delegate
// hears each outcome, exactly one per comparison or check. The ignored version and the time of the
// last check live in the user defaults. Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace ui {

struct VersionInfo {
    std::string version;
    std::string details;
};

class VersionSource {
  public:
    virtual ~VersionSource() = default;
    // Calls back on the main thread, with nothing when the store could not be asked.
    virtual void fetchLatest(std::function<void(std::optional<VersionInfo>)> done) = 0;
};

class OfflineVersionSource : public VersionSource {
  public:
    void fetchLatest(std::function<void(std::optional<VersionInfo>)> done) override;
};

// Answers a fixed version and counts the questions.
class FixedVersionSource : public VersionSource {
  public:
    explicit FixedVersionSource(std::optional<VersionInfo> info) : info_(std::move(info)) {}
    void fetchLatest(std::function<void(std::optional<VersionInfo>)> done) override;
    int fetches() const { return fetches_; }

  private:
    std::optional<VersionInfo> info_;
    int fetches_ = 0;
};

class VersionCheckDelegate {
  public:
    virtual ~VersionCheckDelegate() = default;
    virtual void versionCheckDidNotDetectNewVersion() {}
    // The latest version could not be had: nothing is known of it.
    virtual void versionCheckDidFailToCheck() {}
    virtual void versionCheckDidDetectNewVersion(const std::string& version,
                                                 const std::string& details) {}
};

class VersionCheck {
  public:
    static constexpr const char* kIgnoredVersionKey = "VersionCheckIgnoredVersion";
    static constexpr const char* kLastCheckedKey = "VersionCheckLastChecked";
    static constexpr const char* kFailedTitle = "无法检查更新";
    static constexpr const char* kFailedMessage = "暂时无法取得最新版本的信息，请稍后再试";

    static VersionCheck& shared();

    void setSource(std::shared_ptr<VersionSource> source);
    void setDelegate(std::weak_ptr<VersionCheckDelegate> delegate) {
        delegate_ = std::move(delegate);
    }
    const std::string& applicationVersion() const { return appVersion_; }
    void setApplicationVersion(const std::string& version) { appVersion_ = version; }
    void setAppStoreID(const std::string& id) { appStoreId_ = id; }
    // The store page of an application is this prefix followed by its id;
    // empty (the default) offers no page to open.
    void setStorePageURLPrefix(const std::string& prefix) { storePagePrefix_ = prefix; }
    // Days between checks.
    void setCheckPeriod(double days) { periodDays_ = days; }

    std::string ignoredVersion() const;
    void setIgnoredVersion(const std::string& version);

    // Compares what is already known of the latest version with ours; with
    // nothing known, the failure outcome.
    void checkIfNewVersion();
    // Whether the period has passed since the last check (or none was made).
    bool shouldCheckForNewVersion() const;
    // Asks the source afresh, then checkIfNewVersion; the failure outcome
    // when the source could not answer, whatever was known before.
    void checkForNewVersion();

    // −1, 0 or 1, comparing dot-separated numbers ("1.10" > "1.9").
    static int compareVersions(const std::string& a, const std::string& b);
    // Back to the offline source and nothing known, for tests.
    void reset();

  private:
    void showUpdateAlert(const VersionInfo& info);
    void reportFailure();

    std::shared_ptr<VersionSource> source_ = std::make_shared<OfflineVersionSource>();
    std::weak_ptr<VersionCheckDelegate> delegate_;
    std::string appVersion_;
    std::string appStoreId_;
    std::string storePagePrefix_;
    double periodDays_ = 0;
    std::optional<VersionInfo> latest_;
    std::shared_ptr<void> alertDelegate_;
};

}  // namespace ui
