#pragma once
// The download queue's state of one book.

#include <cstdint>

struct ZTBookDLInfo {
    std::int32_t rateValue = 0;
    std::int32_t dlState = 0;
};
