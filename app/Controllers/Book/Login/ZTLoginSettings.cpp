/*
 * Each accessor passes ZTBuildSettings::value a Settings.plist key and an environment-variable
 * name and returns whatever string it gives back. Nothing is cached or checked here, so every call
 * reads again and an empty value reaches the caller unchanged.
 */
#include "app/Controllers/Book/Login/ZTLoginSettings.h"

#include "app/DataProvider/ZTBuildSettings.h"

std::string ZTLoginSettings::registerSecurityConstant() {
    // Every accessor below passes the plist key first and the environment variable second; a new
    // accessor must keep that order.
    return ZTBuildSettings::value("RegisterSecurityConstant", "ZT_REGISTER_SECURITY_CONSTANT");
}

// This host and the consumer key and secret below go, in that order, into the OAuth1Client the
// Tencent Weibo screen creates when none was set.
std::string ZTLoginSettings::tencentWeiboHost() {
    return ZTBuildSettings::value("TencentWeiboHost", "ZT_TENCENT_WEIBO_HOST");
}

std::string ZTLoginSettings::tencentWeiboConsumerKey() {
    return ZTBuildSettings::value("TencentWeiboConsumerKey", "ZT_TENCENT_WEIBO_CONSUMER_KEY");
}

std::string ZTLoginSettings::tencentWeiboConsumerSecret() {
    return ZTBuildSettings::value("TencentWeiboConsumerSecret", "ZT_TENCENT_WEIBO_CONSUMER_SECRET");
}

// The Renren accessors are used by no code in these files.
std::string ZTLoginSettings::renrenHost() {
    return ZTBuildSettings::value("RenrenHost", "ZT_RENREN_HOST");
}

std::string ZTLoginSettings::renrenAppId() {
    return ZTBuildSettings::value("RenrenAppId", "ZT_RENREN_APP_ID");
}

std::string ZTLoginSettings::renrenAppKey() {
    return ZTBuildSettings::value("RenrenAppKey", "ZT_RENREN_APP_KEY");
}

std::string ZTLoginSettings::sinaWeiboHost() {
    return ZTBuildSettings::value("SinaWeiboHost", "ZT_SINA_WEIBO_HOST");
}

std::string ZTLoginSettings::sinaWeiboAppKey() {
    return ZTBuildSettings::value("SinaWeiboAppKey", "ZT_SINA_WEIBO_APP_KEY");
}

std::string ZTLoginSettings::sinaWeiboAppSecret() {
    return ZTBuildSettings::value("SinaWeiboAppSecret", "ZT_SINA_WEIBO_APP_SECRET");
}

// The share-site address, like the sharing-service settings after it, is read only on demand
// through the same lookup.
std::string ZTLoginSettings::shareSiteAddress() {
    return ZTBuildSettings::value("ShareSiteAddress", "ZT_SHARE_SITE_ADDRESS");
}

std::string ZTLoginSettings::readItLaterAPIKey() {
    return ZTBuildSettings::value("ReadItLaterAPIKey", "ZT_READ_IT_LATER_API_KEY");
}

std::string ZTLoginSettings::evernoteHost() {
    return ZTBuildSettings::value("EvernoteHost", "ZT_EVERNOTE_HOST");
}

std::string ZTLoginSettings::evernoteConsumerKey() {
    return ZTBuildSettings::value("EvernoteConsumerKey", "ZT_EVERNOTE_CONSUMER_KEY");
}

std::string ZTLoginSettings::evernoteConsumerSecret() {
    return ZTBuildSettings::value("EvernoteConsumerSecret", "ZT_EVERNOTE_CONSUMER_SECRET");
}

std::string ZTLoginSettings::instapaperHost() {
    return ZTBuildSettings::value("InstapaperHost", "ZT_INSTAPAPER_HOST");
}

std::string ZTLoginSettings::readItLaterHost() {
    // This is the last pair; its environment name follows the same ZT_ prefix and upper-case form
    // as the plist key.
    return ZTBuildSettings::value("ReadItLaterHost", "ZT_READ_IT_LATER_HOST");
}
