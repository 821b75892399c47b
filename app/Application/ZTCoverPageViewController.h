#pragma once
// An empty page made from its interface file; kept for the shell's cover
// image, which nothing shows.

#include "platform/ui/ViewController.h"

class ZTCoverPageViewController : public ui::ViewController {
  public:
    ZTCoverPageViewController();
};
