/*
 * Declares the cover page's interface and links it as each page is constructed.
 */
#include "app/Application/ZTCoverPageViewController.h"

#include "platform/ui/InterfaceBuilderRegistry.h"

ZT_DECLARE_INTERFACE(ZTCoverPageViewController)

ZTCoverPageViewController::ZTCoverPageViewController() : ViewController("ZTCoverPageViewController") {
    ZT_LINK_INTERFACE(ZTCoverPageViewController);
}
