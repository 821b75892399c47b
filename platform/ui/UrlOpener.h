#pragma once
// Hands an address to the desktop (the platform's "open URL"): web pages
// and mail addresses only. Any other scheme is refused, so no outside text
// can make the program run a handler of its choosing.
//
//   ui::UrlOpener::shared()->openURL("https://example.com");
//   ui::UrlOpener::setShared(std::make_shared<ui::RecordingUrlOpener>());   // tests

#include <memory>
#include <string>
#include <vector>

namespace ui {

class UrlOpener {
  public:
    virtual ~UrlOpener() = default;

    static std::shared_ptr<UrlOpener> shared();
    static void setShared(std::shared_ptr<UrlOpener> opener);

    // http, https or mailto, without control characters or blanks.
    static bool isAllowed(const std::string& url);
    bool canOpenURL(const std::string& url) const { return isAllowed(url); }
    // False (with a line on stderr) for a refused address or a failed launch.
    bool openURL(const std::string& url);

  protected:
    virtual bool launch(const std::string& url) = 0;
};

// Starts xdg-open with the address as its only argument (no shell).
class DesktopUrlOpener : public UrlOpener {
  protected:
    bool launch(const std::string& url) override;
};

// Keeps the addresses it was asked to open.
class RecordingUrlOpener : public UrlOpener {
  public:
    const std::vector<std::string>& opened() const { return opened_; }

  protected:
    bool launch(const std::string& url) override {
        opened_.push_back(url);
        return true;
    }

  private:
    std::vector<std::string> opened_;
};

}  // namespace ui
