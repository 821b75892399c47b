#include "app/DataProvider/ZTThreadPoolManager.h"

#include "app/DataProvider/ZTCpuConsumingOperation.h"

using Job = ZTCpuConsumingOperation;

ZTThreadPoolManager::ZTThreadPoolManager()
    : operationQueue_(std::make_unique<foundation::OperationQueue>(1, "parse")) {}

ZTThreadPoolManager& ZTThreadPoolManager::sharedManager() {
    static auto* instance = new ZTThreadPoolManager();
    return *instance;
}

void ZTThreadPoolManager::queue(foundation::Dictionary paramDict, std::int32_t type) {
    operationQueue_->addOperation(std::make_shared<Job>(std::move(paramDict), type));
}

void ZTThreadPoolManager::parseTagBooksCallback(foundation::Dictionary paramDict) {
    queue(std::move(paramDict), Job::kTagBooks);
}

void ZTThreadPoolManager::parseTagBooksMoreCallback(foundation::Dictionary paramDict) {
    queue(std::move(paramDict), Job::kTagBooksMore);
}

void ZTThreadPoolManager::parseBookListBooksCallback(foundation::Dictionary paramDict) {
    queue(std::move(paramDict), Job::kBookListBooks);
}

void ZTThreadPoolManager::parseBookListMoreBooksCallback(foundation::Dictionary paramDict) {
    queue(std::move(paramDict), Job::kBookListBooksMore);
}

void ZTThreadPoolManager::parseLatestBooksCallback(foundation::Dictionary paramDict) {
    queue(std::move(paramDict), Job::kLatestBooks);
}

void ZTThreadPoolManager::parseLatestBooksMoreCallback(foundation::Dictionary paramDict) {
    queue(std::move(paramDict), Job::kLatestBooksMore);
}

void ZTThreadPoolManager::parseClassicRecommendBooksCallback(foundation::Dictionary paramDict) {
    queue(std::move(paramDict), Job::kClassicRecommend);
}

void ZTThreadPoolManager::parseClassicRecommendBooksMoreCallback(foundation::Dictionary paramDict) {
    queue(std::move(paramDict), Job::kClassicRecommendMore);
}

void ZTThreadPoolManager::parseRankingBooksCallback(foundation::Dictionary paramDict) {
    queue(std::move(paramDict), Job::kRankingBooks);
}

void ZTThreadPoolManager::parseRankingBooksMoreCallback(foundation::Dictionary paramDict) {
    queue(std::move(paramDict), Job::kRankingBooksMore);
}

void ZTThreadPoolManager::parsePersonalShelfBooksCallback(foundation::Dictionary paramDict) {
    queue(std::move(paramDict), Job::kPersonalShelfBooks);
}

void ZTThreadPoolManager::parsePersonalShelfBooksMoreCallback(foundation::Dictionary paramDict) {
    queue(std::move(paramDict), Job::kPersonalShelfBooksMore);
}
