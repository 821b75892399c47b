// The screen's interface: a plain sheet (the network's kit shows its own
// dialog over it).

#include "app/Controllers/Book/Login/ZTLoginSinaViewController.h"

#include "platform/ui/InterfaceBuilderRegistry.h"

ZT_INTERFACE_BUILDER(ZTLoginSinaViewController) {
    return ZTOALoginBaseController::plainSheetView();
}
