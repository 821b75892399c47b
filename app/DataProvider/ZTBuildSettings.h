#pragma once
// The build settings of the web API: the hosts and the application key.
// They come from the bundle's Settings.plist; each can be overridden by an
// environment variable (for a real deployment's key, which never enters the
// repository, and for pointing the application at the local stand-in).
//
//   key in Settings.plist   environment variable
//   "MainAPIHost"           ZT_MAIN_API_HOST      scheme and host of the JSON API
//   "ConversionHost"        ZT_CONVERSION_HOST    the EPUB conversion host (plain HTTP)
//   "StaticHost"            ZT_STATIC_HOST        fixed images (the default avatar)
//   "APIKey"                ZT_API_KEY            32 lower-case hexadecimal digits
//   "AnalyticsKey"          ZT_ANALYTICS_KEY      the analytics service's application key
//   "AppStoreID"            ZT_APP_STORE_ID       the application's id in the App Store
//
// A value that is missing or empty in both places is empty. Never logged.

#include <string>

class ZTBuildSettings {
  public:
    static std::string mainAPIHost();
    static std::string conversionHost();
    static std::string staticHost();
    static std::string apiKey();
    static std::string analyticsKey();
    static std::string appStoreID();

    // Any other setting: the environment variable when it is set and not
    // empty, else the entry of Settings.plist, else empty.
    static std::string value(const char* plistKey, const char* environmentVariable);
};
