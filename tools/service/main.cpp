// ztservice: runs the stand-in of the web service by hand, for trying the
// store against it.
//
//     ztservice [--catalog DIR] [--port N]

#include <pthread.h>

#include <csignal>
#include <cstdlib>
#include <iostream>
#include <string>

#include "tools/service/Service.h"

int main(int argc, char** argv) {
    std::filesystem::path catalog = service::Service::defaultCatalogDir();
    int port = 8080;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--catalog" && i + 1 < argc) {
            catalog = argv[++i];
        } else if (arg == "--port" && i + 1 < argc) {
            port = std::atoi(argv[++i]);
        } else {
            std::cerr << "usage: ztservice [--catalog DIR] [--port N]\n";
            return 2;
        }
    }
    // The service's threads inherit the mask, so the signal reaches the
    // sigwait below and nothing else.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    service::Service svc(catalog);
    if (!svc.start(port)) {
        std::cerr << "ztservice: " << svc.error() << "\n";
        return 1;
    }
    std::cout << "ztservice: serving " << catalog << " at " << svc.baseUrl() << std::endl;
    int signal = 0;
    sigwait(&stopSignals, &signal);
    svc.stop();
    return 0;
}
