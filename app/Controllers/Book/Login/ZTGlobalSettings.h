#pragma once
// The settings shared by the whole application: the share switches' states,
// read from the user defaults, and what the machine is. One instance,
// made on first use. Main thread only.

#include <string>
#include <vector>

#include "platform/foundation/Value.h"

class ZTGlobalSettings {
  public:
    // The share switches' user-defaults keys, each a BOOL number.
    static constexpr const char* kShareEvernote = "share_evernote";
    static constexpr const char* kShareInstapaper = "share_instapaper";
    static constexpr const char* kShareReadItLater = "share_readitlater";
    static constexpr const char* kShareSina = "share_sina";
    static constexpr const char* kShareQQ = "share_qq";
    static constexpr const char* kShareRenren = "share_renren";
    static constexpr const char* kShareZentavo = "share_zentavo";
    static constexpr const char* kShareEmailLink = "share_emaillink";
    static constexpr const char* kShareEmailArticle = "share_emailarticle";
    static constexpr const char* kShareCopyLink = "share_copylink";
    static constexpr const char* kShareDuanxin = "share_duanxin";
    static constexpr const char* kDefaultEmail = "defaultemail";
    static constexpr const char* kRunCount = "RunCount";

    static ZTGlobalSettings& sharedSettings();
    static const std::vector<std::string>& shareKeys();

    // Every key's stored value; YES where none is stored.
    void loadSettings();
    const foundation::Dictionary& shareSetting() const { return shareSetting_; }
    bool isShareOn(const std::string& key) const;

    // The hardware model ("x86_64" here).
    static std::string platform();
    static bool isIpad1();
    bool _isIpad1() const { return isIpad1_; }

    static bool firstStartup();
    static void resetStartupStatus();

  private:
    ZTGlobalSettings();

    foundation::Dictionary shareSetting_;
    bool isIpad1_ = false;
};
