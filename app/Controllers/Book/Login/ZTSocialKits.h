#pragma once
// The OAuth 2 kits of the two networks that sign in through their own
// authorisation dialogs, made from the build settings. The Renren kit is
// one shared instance, as the network's own kit is; the microblog engine
// is made by each screen.

#include <memory>
#include <string>

#include "platform/ui/OAuth2Kit.h"

namespace ZTSocialKits {

inline constexpr const char* kAuthorizePath = "/oauth2/authorize";
inline constexpr const char* kRenrenRedirectPath = "/static/renren/callback.php";
inline constexpr const char* kSinaRedirectPath = "/static/sina/callback.php";

// The permissions the Renren dialog asks for, in order.
const std::vector<std::string>& renrenPermissions();

std::shared_ptr<ui::OAuth2Kit> sharedRenren();
std::shared_ptr<ui::OAuth2Kit> makeSinaWeiboEngine();

}  // namespace ZTSocialKits
