#include "app/Reader/ZTPageNumbers.h"

// Without a total, number 0 gives ("", "1") and 3 gives ("3", "4"); with total 5, number 5 gives
// ("5/5", "") because 6 is beyond it.
std::pair<std::string, std::string> pageNumberTexts(int number, int total, bool withTotal) {
    std::pair<std::string, std::string> texts;
    if (!withTotal) {
        if (number > 0) texts.first = std::to_string(number);
        texts.second = std::to_string(number + 1);
        return texts;
    }
    const std::string of = "/" + std::to_string(total);
    if (number > 0) texts.first = std::to_string(number) + of;
    if (total >= number + 1) texts.second = std::to_string(number + 1) + of;
    return texts;
}
