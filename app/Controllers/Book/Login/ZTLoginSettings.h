#pragma once
// The build settings of registration, the social networks and the sharing
// services: hosts, application keys and secrets. Each comes from the
// bundle's Settings.plist and can be overridden by an environment variable;
// the repository holds placeholders only. None is ever logged.
//
//   key in Settings.plist        environment variable
//   "RegisterSecurityConstant"   ZT_REGISTER_SECURITY_CONSTANT  17 characters the service defines
//   "TencentWeiboHost"           ZT_TENCENT_WEIBO_HOST          OAuth 1.0a host (request token,
//                                                               authorise page, access token)
//   "TencentWeiboConsumerKey"    ZT_TENCENT_WEIBO_CONSUMER_KEY
//   "TencentWeiboConsumerSecret" ZT_TENCENT_WEIBO_CONSUMER_SECRET
//   "RenrenHost"                 ZT_RENREN_HOST                 OAuth 2 authorise and token host
//   "RenrenAppId"                ZT_RENREN_APP_ID
//   "RenrenAppKey"               ZT_RENREN_APP_KEY
//   "SinaWeiboHost"              ZT_SINA_WEIBO_HOST             OAuth 2 authorise and token host
//   "SinaWeiboAppKey"            ZT_SINA_WEIBO_APP_KEY
//   "SinaWeiboAppSecret"         ZT_SINA_WEIBO_APP_SECRET
//   "ShareSiteAddress"           ZT_SHARE_SITE_ADDRESS          the service's web site
//   "ReadItLaterAPIKey"          ZT_READ_IT_LATER_API_KEY
//   "EvernoteHost"               ZT_EVERNOTE_HOST
//   "EvernoteConsumerKey"        ZT_EVERNOTE_CONSUMER_KEY
//   "EvernoteConsumerSecret"     ZT_EVERNOTE_CONSUMER_SECRET
//   "InstapaperHost"             ZT_INSTAPAPER_HOST
//   "ReadItLaterHost"            ZT_READ_IT_LATER_HOST

#include <string>

class ZTLoginSettings {
  public:
    static std::string registerSecurityConstant();
    static std::string tencentWeiboHost();
    static std::string tencentWeiboConsumerKey();
    static std::string tencentWeiboConsumerSecret();
    static std::string renrenHost();
    static std::string renrenAppId();
    static std::string renrenAppKey();
    static std::string sinaWeiboHost();
    static std::string sinaWeiboAppKey();
    static std::string sinaWeiboAppSecret();
    static std::string shareSiteAddress();
    static std::string readItLaterAPIKey();
    static std::string evernoteHost();
    static std::string evernoteConsumerKey();
    static std::string evernoteConsumerSecret();
    static std::string instapaperHost();
    static std::string readItLaterHost();
};
