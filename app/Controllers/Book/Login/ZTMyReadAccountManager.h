#pragma once
// Starts the sharing kit's sign-in for one read-later or note service.

#include "platform/ui/NavigationController.h"

class ZTMyReadAccountManager {
  public:
    static constexpr int kInstapaper = 0;
    static constexpr int kReadItLater = 1;
    static constexpr int kEvernote = 2;

    // Shows the service's sign-in form unless it is signed in already; any
    // other code does nothing. The navigation controller is not used.
    static void enterReadAccountManager(int service, ui::NavigationController* navController);
};
