#pragma once
// What the application is told as it moves through its life cycle. Every
// call is optional.

namespace host {

class Application;

class ApplicationDelegate {
  public:
    virtual ~ApplicationDelegate() = default;
    virtual bool applicationDidFinishLaunchingWithOptions(Application& app) { return true; }
    virtual void applicationDidBecomeActive(Application& app) {}
    virtual void applicationWillResignActive(Application& app) {}
    virtual void applicationDidEnterBackground(Application& app) {}
    virtual void applicationWillEnterForeground(Application& app) {}
    virtual void applicationWillTerminate(Application& app) {}
    virtual void applicationDidReceiveMemoryWarning(Application& app) {}
};

}  // namespace host
