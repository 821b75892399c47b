/*
 * Answers the sharing kit's settings by name. A lookup table maps names to lambdas, a list of keys
 * of networks the application leaves out is answered with an empty string, and every other name
 * gets a default-constructed Value. The table is built once, and each lambda runs again on every
 * lookup, so values from ZTLoginSettings are read at lookup time.
 */
#include "app/Controllers/Book/Login/ZTShareConfigurator.h"

#include <functional>
#include <map>

#include "app/Controllers/Book/Login/ZTLoginSettings.h"

namespace {

using foundation::Array;
using foundation::Value;

// Turns a list of names into an array of string values; for example {"SHKMail", "SHKEvernote"}
// becomes a two-element array.
Value names(std::initializer_list<const char*> list) {
    Array out;
    for (const char* name : list) out.push_back(Value(std::string(name)));
    return Value(std::move(out));
}

// Keys and callbacks of the networks the application does not use.
constexpr const char* kUnusedSettings[] = {"vkontakteAppId",
                                           "facebookAppId",
                                           "facebookLocalAppId",
                                           "diigoKey",
                                           "twitterConsumerKey",
                                           "twitterSecret",
                                           "twitterCallbackUrl",
                                           "twitterUsername",
                                           "flickrConsumerKey",
                                           "flickrSecretKey",
                                           "bitLyLogin",
                                           "bitLyKey",
                                           "linkedInConsumerKey",
                                           "linkedInSecret",
                                           "linkedInCallbackUrl",
                                           "readabilityConsumerKey",
                                           "readabilitySecret",
                                           "foursquareV2ClientId",
                                           "foursquareV2RedirectURI"};

// A function-local static, so the map is built on the first lookup, and C++11 makes that
// initialisation happen only once even with concurrent callers.
const std::map<std::string, std::function<Value()>>& table() {
    static const std::map<std::string, std::function<Value()>> settings = {
        {"appName", [] { return Value(std::string("岚舟快报iPad版")); }},
        {"appURL", [] { return Value(ZTLoginSettings::shareSiteAddress()); }},
        {"readItLaterKey", [] { return Value(ZTLoginSettings::readItLaterAPIKey()); }},
        {"evernoteHost", [] { return Value(ZTLoginSettings::evernoteHost()); }},
        {"evernoteConsumerKey", [] { return Value(ZTLoginSettings::evernoteConsumerKey()); }},
        {"evernoteSecret", [] { return Value(ZTLoginSettings::evernoteConsumerSecret()); }},
        {"facebookListOfPermissions",
         [] {
             return names({"publish_stream", "offline_access"});
         }},
        {"flickrCallbackUrl", [] { return Value(std::string("app://flickr")); }},
        {"twitterUseXAuth", [] { return Value(0); }},
        {"readabilityUseXAuth", [] { return Value(1); }},
        {"forcePreIOS5TwitterAccess", [] { return Value(false); }},
        {"barStyle", [] { return Value(std::string("UIBarStyleDefault")); }},
        {"modalPresentationStyle",
         [] { return Value(std::string("UIModalPresentationFormSheet")); }},
        {"modalTransitionStyle",
         [] { return Value(std::string("UIModalTransitionStyleCoverVertical")); }},
        {"shareMenuAlphabeticalOrder", [] { return Value(0); }},
        {"showActionSheetMoreButton", [] { return Value(true); }},
        {"defaultFavoriteURLSharers",
         [] {
             return names({"SHKTwitter", "SHKFacebook", "SHKReadItLater"});
         }},
        {"defaultFavoriteImageSharers",
         [] {
             return names({"SHKMail", "SHKFacebook", "SHKCopy"});
         }},
        {"defaultFavoriteTextSharers",
         [] {
             return names({"SHKMail", "SHKTwitter", "SHKFacebook"});
         }},
        {"defaultFavoriteFileSharers",
         [] {
             return names({"SHKMail", "SHKEvernote"});
         }},
        {"autoOrderFavoriteSharers", [] { return Value(true); }},
        {"maxFavCount", [] { return Value(3); }},
        {"allowOffline", [] { return Value(true); }},
        {"allowAutoShare", [] { return Value(true); }},
        {"printOutputType", [] { return Value(1); }},
        {"mailIsHTML", [] { return Value(1); }},
        {"mailJPGQuality", [] { return Value(1.0); }},
        {"mailShareWithAppSignature", [] { return Value(0); }},
        {"popOverSourceRect", [] { return Value(std::string("{{0, 0}, {0, 0}}")); }},
        {"shareMenuCellClass", [] { return Value(std::string("UITableViewCell")); }},
    };
    // Only the lambdas are stored, never their results, so every setting() call builds a new
    // Value.
    return settings;
}

}  // namespace

Value ZTShareConfigurator::setting(const std::string& name) const {
    // The table is searched first. A name reaches the unused-key list only when the table lacks
    // it, and none of the listed keys appears in the table.
    if (auto found = table().find(name); found != table().end()) return found->second();
    for (const char* unused : kUnusedSettings) {
        // Keys of networks the application does not use get an empty string, which differs from
        // the empty Value given to names that are not known at all.
        if (name == unused) return Value(std::string());
    }
    // Names in neither list, for example a misspelt key, fall through to a default-constructed
    // Value.
    return Value();
}
