/*
 * Lists every catalogue image as an X-macro. ZTUIElements passes its own macro as X, so each row
 * is declared and defined from this one list, and a row added here appears in both places.
 * Each-call rows give an operation and a file. Kept rows give an operation, a slot, a file and the
 * left and top stretch caps. Each slot becomes a member named with a trailing underscore, so slot
 * names must be unique across both kept lists. In ZT_UI_KEPT_IMAGES each slot also becomes an
 * accessor of the same name, so it must not match an operation name. Only the four rows with
 * nonzero caps are stretchable.
 */
#pragma once
// The catalogue's images: those loaded on every call, and those kept in a
// slot after the first load (with the stretch caps of the four stretchable
// ones; 0, 0 for plain images). Expanded by ZTUIElements.

// operation, file
#define ZT_UI_EACH_CALL_IMAGES(X)                         \
    X(getDefaultAvatorImage, "default_avatar.png")        \
    X(getTabBarButtonImage, "tabBtn.png")                 \
    X(getTabBackImage, "tabbar.png")                      \
    X(getTabLeftImage, "tabLeft.png")                     \
    X(getTabMiddleImage, "tabMiddle.png")                 \
    X(getTabRightImage, "tabRight.png")                   \
    X(getTabLeftSelectedImage, "tabSelectedLeft.png")     \
    X(getTabMiddleSelectedImage, "tabSelectedMiddle.png") \
    X(getTabRightSelectedImage, "tabSelectedRight.png")   \
    X(getClassicImage, "classic.png")                     \
    X(getPersonalImage, "personal.png")                   \
    X(getRankImage, "rank.png")                           \
    X(getRecommendImage, "recommend.png")                 \
    X(getTabBarSelectedImage, "tabbarSelected.png")       \
    X(getDefaultFocusImage, "focusDefault.png")           \
    X(getDefaultBookImage, "imageDefault.png")            \
    X(getDefaultCategoryImage, "categoryDefault.png")

// operation, slot, file, left cap, top cap
#define ZT_UI_KEPT_IMAGES(X)                                                                       \
    X(getCoverLogoImage, coverLogoImage, "AppTransparentLogo.png", 0, 0)                           \
    X(getForwardImage, forwardImage, "ShareNormal.png", 0, 0)                                      \
    X(getAddSectionImage, addSectionImage, "addSection.png", 0, 0)                                 \
    X(getAppTitleImage, appTitleImage, "NormalLogo.png", 0, 0)                                     \
    X(getSectionBackgourdImage, sectionBackgourdImage, "ContentBoxBg.png", 0, 0)                   \
    X(getContentDictionaryImage, contentDictionaryImage, "Contents.png", 0, 0)                     \
    X(getEditDoneButtonImage, editDoneButtonImage, "donebutton.png", 5, 4)                         \
    X(getEditDoneButtonClickImage, editDoneButtonClickImage, "donebuttonClick.png", 5, 4)          \
    X(getReloadImage, reloadImage, "RefreshNormal.png", 0, 0)                                      \
    X(getReloadClickImage, reloadClickImage, "RefreshHighlight.png", 0, 0)                         \
    X(getTransparentAvatarImage, transparentAvatarImage, "TransparentAvatarImage.png", 0, 0)       \
    X(getSectionHeaderBackgroundImage, sectionHeaderBackgroundImage,                               \
      "SectionHeaderBackground.png", 0, 0)                                                         \
    X(getAvatarMaskImage, avatarMaskImage, "AvatarMask.png", 0, 0)                                 \
    X(getSliderThumbImage, sliderThumbImage, "sectiondot_highlight.png", 0, 0)                     \
    X(getSliderThumbDotImage, sliderThumbDotImage, "sectiondot_normal.png", 0, 0)                  \
    X(getNewStatusNormalImage, newStatusImage, "NewStatusNormal.png", 0, 0)                        \
    X(getNewStatusHighlightImage, newStatusHighlightImage, "NewStatusHighlight.png", 0, 0)         \
    X(getReturnNormalImage, returnNormalImage, "ReturnNormal.png", 0, 0)                           \
    X(getReturnHighlightImage, returnHighlightImage, "ReturnHighlight.png", 0, 0)                  \
    X(getSecondSectionLogoImage, secondSectionLogoImage, "secondSectionLogo.png", 0, 0)            \
    X(getLogoBgImage, logoBgImage, "logo_background.png", 0, 0)                                    \
    X(getStatusContentBg, statusContentBg, "statusContentBg.png", 50, 18)                          \
    X(getPostBackground, postBackground, "postBackground.jpg", 5, 4)                               \
    X(getDeleteButtonImage, deleteButtonImage, "delete.png", 0, 0)                                 \
    X(getQuoteImage, quoteImage, "quote.png", 0, 0)                                                \
    X(getOfflineImage, offlineImage, "offline.png", 0, 0)                                          \
    X(getNotSubscribedImage, notSubscribedImage, "NotSubscribedButton.png", 0, 0)                  \
    X(getSubscribedImage, subscribedImage, "SubscribedButton.png", 0, 0)                           \
    X(getCloseButtonImage, closeButtonImage, "close.png", 0, 0)                                    \
    X(getForwardCoverImage, forwardCoverImage, "forwardButton.png", 0, 0)                          \
    X(getSectionEditNormal, sectionEditNormal, "editButton.png", 0, 0)                             \
    X(getSectionEditHighlight, sectionEditHighlight, "editButtonClick.png", 0, 0)                  \
    X(getSectionEditDisable, sectionEditDisable, "editButtonClickStatus.png", 0, 0)                \
    X(getFavoritesHighlight, favoritesHighlight, "favoritesClick.png", 0, 0)                       \
    X(getFavoritesNormal, favoritesNormal, "favorites.png", 0, 0)                                  \
    X(getCatalogLogo, catalogLogo, "catalogLogo.png", 0, 0)                                        \
    X(getContentBackFrontImage, contentBackFrontImage, "contentback_front.png", 0, 0)              \
    X(getContentBackBottomImage, contentBackBottomImage, "contentback_bottom.png", 0, 0)           \
    X(getCommentClickImage, commentClickImage, "content_comment_click.png", 0, 0)                  \
    X(getCommentNormalImage, commentNormalImage, "content_comment_normal.png", 0, 0)               \
    X(getFavoritesClickImage, favoritesClickImage, "content_favorite_click.png", 0, 0)             \
    X(getFavoritesNormalImage, favoritesNormalImage, "content_favorite_normal.png", 0, 0)          \
    X(getRetweetClickImage, retweetClickImage, "content_retweet_click.png", 0, 0)                  \
    X(getRetweetNormalImage, retweetNormalImage, "content_retweet_normal.png", 0, 0)               \
    X(getShareClickImage, shareClickImage, "content_share_click.png", 0, 0)                        \
    X(getShareNormalImage, shareNormalImage, "content_share_normal.png", 0, 0)                     \
    X(getUnfavoriteClickImage, unfavoriteClickImage, "content_unfavorite_click.png", 0, 0)         \
    X(getUnfavoriteNormalImage, unfavoriteNormalImage, "content_unfavorite_normal.png", 0, 0)      \
    X(getFinalmodeCloseImage, finalmodeCloseImage, "finalmode_close.png", 0, 0)                    \
    X(getFinalmodeCloseClickImage, finalmodeCloseClickImage, "finalmode_closeclick.png", 0, 0)     \
    X(getFinalmodeSaveImage, finalmodeSaveImage, "finalmode_save.png", 0, 0)                       \
    X(getFinalmodeSaveClickImage, finalmodeSaveClickImage, "finalmode_saveclick.png", 0, 0)        \
    X(getFinalmodeZoominImage, finalmodeZoominImage, "finalmode_zoom_in.png", 0, 0)                \
    X(getFinalmodeZoominClickImage, finalmodeZoominClickImage, "finalmode_zoom_inclick.png", 0, 0) \
    X(getFinalmodeZoomoutImage, finalmodeZoomoutImage, "finalmode_zoom_out.png", 0, 0)             \
    X(getFinalmodeZoomoutClickImage, finalmodeZoomoutClickImage, "finalmode_zoom_outclick.png", 0, \
      0)

// These rows are expanded by the same operation, slot and definition macros as ZT_UI_KEPT_IMAGES,
// but not by the property macro. Their slots are reached only through the operation, which loads
// the image on the first call. In every list, each row except the last ends with a backslash, so a
// row appended at the end needs one added to the row before it.
#define ZT_UI_KEPT_IMAGES_WITHOUT_PROPERTY(X)                                                     \
    X(getContentBackFrontClickImage, contentBackFrontClickImage, "contentback_frontClick.png", 0, \
      0)                                                                                          \
    X(getWebViewCanbackwardImage, webViewCanbackwardImage, "webView_canbackwardimage.png", 0, 0)  \
    X(getWebViewCanforwardImage, webViewCanforwardImage, "webView_canforwardimage.png", 0, 0)     \
    X(getWebViewDisablebackwardImage, webViewDisablebackwardImage,                                \
      "webView_disablebackwardimage.png", 0, 0)                                                   \
    X(getWebViewDisableforwardImage, webViewDisableforwardImage,                                  \
      "webView_disableforwardimage.png", 0, 0)                                                    \
    X(getWebViewRefreshImage, webViewRefreshImage, "webView_refreshimage.png", 0, 0)              \
    X(getWebViewStopImage, webViewStopImage, "webView_stopimage.png", 0, 0)                       \
    X(getAddSectionIcon, addSectionIcon, "addSectionIcon.png", 0, 0)                              \
    X(getWeiboQuoteImage, weiboQuoteImage, "weiboQuoteImage.png", 0, 0)                           \
    X(getSendDisableImage, sendDisableImage, "sendDisable.png", 0, 0)                             \
    X(getSendHighlightImage, sendHighlightImage, "sendHighlight.png", 0, 0)                       \
    X(getSendNormalImage, sendNormalImage, "sendNormal.png", 0, 0)                                \
    X(getFinalImageSaveOkImage, finalImageSaveOkImage, "finalimage_saveok.png", 0, 0)             \
    X(getFinalImageSaveFailImage, finalImageSaveFailImage, "finalimage_savefail.png", 0, 0)       \
    X(getLoginZentavoNormalImage, loginZentavoNormalImage, "loginzentavo_normal.png", 0, 0)       \
    X(getLoginZentavoDisableImage, loginZentavoDisableImage, "loginzentavo_disable.png", 0, 0)    \
    X(getLoginZentavoClickImage, loginZentavoClickImage, "loginzentavo_click.png", 0, 0)          \
    X(getPhotoBrowserDefaultImage, photoBrowserDefaultImage, "photoDefault.png", 0, 0)            \
    X(getPreviewImageLogo, previewImageLogo, "preview_image.png", 0, 0)                           \
    X(getPreviewWeiboLogo, previewWeiboLogo, "preview_weibo.png", 0, 0)                           \
    X(getPreviewArticleLogo, previewArticleLogo, "preview_article.png", 0, 0)
