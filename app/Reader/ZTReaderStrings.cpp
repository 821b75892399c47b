/*
 * Looks reader texts up in a fixed key-to-text table, and fills "%@" and "%d" places in a format
 * with texts taken in order.
 */
#include "app/Reader/ZTReaderStrings.h"

#include <map>

namespace {

// The application speaks Chinese; these are its texts for the keys the
// reader's screens use.
const std::map<std::string_view, std::string_view>& strings() {
    // Built once on first call; its string_view entries refer to literals, so they stay valid for
    // the whole run.
    static const std::map<std::string_view, std::string_view> table = {
        {"Back", "返回"},
        {"Go To", "跳转"},
        {"Note", "笔记"},
        {"Share", "分享"},
        {"Save", "保存"},
        {"MailSubject", "推荐一本好书：《%@》"},
        {"MailBody", "我正在读《%@》第%d章，推荐给你：%@"},
        {"Note List", "笔记列表"},
        {"Edit", "编辑"},
        {"Done", "完成"},
        {"SearchTargetTooShort", "“%@”太短，请至少输入两个字。"},
        {"OK", "确定"},
    };
    return table;
}

}  // namespace

std::string ZTReaderString(std::string_view key) {
    auto it = strings().find(key);
    return it == strings().end() ? std::string() : std::string(it->second);
}

std::string ZTReaderFormat(std::string_view format, const std::vector<std::string>& arguments) {
    std::string out;
    std::size_t next = 0;
    // Each '%' followed by '@' or 'd' consumes the next argument, and places beyond the arguments
    // become empty; any other '%' is copied. With {"X"}, "a%@b%dc" gives "aXbc".
    for (std::size_t i = 0; i < format.size(); ++i) {
        const bool place = format[i] == '%' && i + 1 < format.size() &&
                           (format[i + 1] == '@' || format[i + 1] == 'd');
        if (!place) {
            out += format[i];
            continue;
        }
        if (next < arguments.size()) out += arguments[next];
        ++next;
        ++i;
    }
    return out;
}
