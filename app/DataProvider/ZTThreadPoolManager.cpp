/*
 * Each list page handed to parseListPage becomes a ZTCpuConsumingOperation on the one queue named
 * "parse", which the shared manager owns for the program's life.
 */
#include "app/DataProvider/ZTThreadPoolManager.h"

#include "app/DataProvider/ZTCpuConsumingOperation.h"

ZTThreadPoolManager::ZTThreadPoolManager()
    : operationQueue_(std::make_unique<foundation::OperationQueue>(1, "parse")) {}

ZTThreadPoolManager& ZTThreadPoolManager::sharedManager() {
    static auto* instance = new ZTThreadPoolManager();
    return *instance;
}

void ZTThreadPoolManager::parseListPage(ZTListJob job) {
    operationQueue_->addOperation(std::make_shared<ZTCpuConsumingOperation>(std::move(job)));
}
