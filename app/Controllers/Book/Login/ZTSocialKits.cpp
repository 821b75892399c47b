/*
 * Builds OAuth2 kits for two networks from the login and build settings. Renren's kit is built
 * once and shared, while every call for Sina Weibo builds a new kit that requests no permissions.
 */
#include "app/Controllers/Book/Login/ZTSocialKits.h"

#include "app/Controllers/Book/Login/ZTLoginSettings.h"
#include "app/DataProvider/ZTBuildSettings.h"

namespace ZTSocialKits {

// The scopes asked for in Renren's authorisation request.
const std::vector<std::string>& renrenPermissions() {
    static const std::vector<std::string> permissions = {
        "read_user_blog",  "publish_feed",    "status_update",     "read_user_status",
        "publish_comment", "read_user_photo", "read_user_comment", "read_user_share"};
    return permissions;
}

std::shared_ptr<ui::OAuth2Kit> sharedRenren() {
    // Built on the first call. The heap-held shared_ptr is never deleted, so the shared kit stays
    // alive through static destruction at exit.
    static auto* kit =
        new std::shared_ptr<ui::OAuth2Kit>(std::make_shared<ui::OAuth2Kit>(ui::OAuth2Request{
            ZTLoginSettings::renrenHost() + kAuthorizePath, ZTLoginSettings::renrenAppId(),
            ZTBuildSettings::conversionHost() + kRenrenRedirectPath, renrenPermissions()}));
    return *kit;
}

std::shared_ptr<ui::OAuth2Kit> makeSinaWeiboEngine() {
    return std::make_shared<ui::OAuth2Kit>(
        ui::OAuth2Request{ZTLoginSettings::sinaWeiboHost() + kAuthorizePath,
                          ZTLoginSettings::sinaWeiboAppKey(),
                          ZTBuildSettings::conversionHost() + kSinaRedirectPath,
                          {}});
}

}  // namespace ZTSocialKits
