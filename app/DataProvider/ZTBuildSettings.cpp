/*
 * Every accessor is value() with a fixed key pair. The environment is checked first, then
 * Settings.plist is read again from the bundle resources on each call, since nothing is cached.
 */
#include "app/DataProvider/ZTBuildSettings.h"

#include <cstdlib>

#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Sandbox.h"

std::string ZTBuildSettings::mainAPIHost() {
    return value("MainAPIHost", "ZT_MAIN_API_HOST");
}

std::string ZTBuildSettings::conversionHost() {
    return value("ConversionHost", "ZT_CONVERSION_HOST");
}

std::string ZTBuildSettings::staticHost() {
    return value("StaticHost", "ZT_STATIC_HOST");
}

std::string ZTBuildSettings::apiKey() {
    return value("APIKey", "ZT_API_KEY");
}

std::string ZTBuildSettings::analyticsKey() {
    return value("AnalyticsKey", "ZT_ANALYTICS_KEY");
}

std::string ZTBuildSettings::appStoreID() {
    return value("AppStoreID", "ZT_APP_STORE_ID");
}

std::string ZTBuildSettings::value(const char* plistKey, const char* environmentVariable) {
    // An empty variable counts as unset, so ZT_API_KEY="" still falls back to the plist.
    if (const char* overridden = std::getenv(environmentVariable); overridden && *overridden) {
        return overridden;
    }
    auto settings = foundation::propertylist::readFile(foundation::Sandbox::bundleResources() +
                                                       "/Settings.plist");
    // An unreadable plist, or an entry that is missing or not a string, gives an empty string.
    if (!settings) return {};
    const foundation::Value& entry = (*settings)[plistKey];
    return entry.isString() ? *entry.string() : std::string();
}
