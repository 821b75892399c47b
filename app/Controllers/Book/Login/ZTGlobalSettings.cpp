/*
 * Holds the application-wide settings in one instance: loadSettings copies each share switch from
 * the user defaults into a dictionary, and isShareOn answers from that dictionary, so loadSettings
 * has to run before the answers mean anything. The machine model comes from uname. A run counter
 * in the user defaults tells the first startup apart from later ones.
 */
#include "app/Controllers/Book/Login/ZTGlobalSettings.h"

#include <sys/utsname.h>

#include "platform/foundation/UserDefaults.h"

// isIpad1_ is computed once here, so _isIpad1 returns this cached answer while the static isIpad1
// calls uname again on every call.
ZTGlobalSettings::ZTGlobalSettings() : isIpad1_(isIpad1()) {}

ZTGlobalSettings& ZTGlobalSettings::sharedSettings() {
    // The instance is allocated on first call and never deleted, so the returned reference stays
    // valid even during static destruction at exit.
    static auto* settings = new ZTGlobalSettings();
    return *settings;
}

const std::vector<std::string>& ZTGlobalSettings::shareKeys() {
    static const std::vector<std::string> keys = {
        kShareEvernote,     kShareInstapaper, kShareReadItLater, kShareSina,
        kShareQQ,           kShareRenren,     kShareZentavo,     kShareEmailLink,
        kShareEmailArticle, kShareCopyLink,   kShareDuanxin};
    return keys;
}

// Every switch shows what was stored for it; a switch never touched is on.
void ZTGlobalSettings::loadSettings() {
    auto defaults = foundation::UserDefaults::standardUserDefaults();
    for (const auto& key : shareKeys()) {
        auto stored = defaults->objectForKey(key);
        // A stored value that is not a number, such as a string, is ignored and the switch stays
        // on; only a stored number is read with boolForKey.
        const bool on = stored && stored->isNumber() ? defaults->boolForKey(key) : true;
        shareSetting_.set(key, on);
    }
}

bool ZTGlobalSettings::isShareOn(const std::string& key) const {
    const foundation::Value& value = shareSetting_.get(key);
    // Any value that is not a boolean counts as off.
    return value.isBool() ? *value.boolean() : false;
}

std::string ZTGlobalSettings::platform() {
    utsname names{};
    // If uname fails the platform is an empty string, so isIpad1 is false.
    return uname(&names) == 0 ? std::string(names.machine) : std::string();
}

bool ZTGlobalSettings::isIpad1() {
    return platform().find("iPad1") != std::string::npos;
}

bool ZTGlobalSettings::firstStartup() {
    // A run count of 0 means first startup; resetStartupStatus raises it, so this stays true only
    // until the first resetStartupStatus call.
    return foundation::UserDefaults::standardUserDefaults()->integerForKey(kRunCount) == 0;
}

void ZTGlobalSettings::resetStartupStatus() {
    auto defaults = foundation::UserDefaults::standardUserDefaults();
    // Increments rather than setting 1, so the key counts every reset; synchronize writes it out
    // straight away.
    defaults->setObject(kRunCount, defaults->integerForKey(kRunCount) + 1);
    defaults->synchronize();
}
