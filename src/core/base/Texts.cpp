// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/Texts.h"

#include <array>
#include <utility>

namespace zephil {

namespace {

// An English text and its Chinese counterpart, both string literals with static storage.
struct Pair {
    const char* en;
    const char* zh;
};

const Pair& BiPair(BiTextId id) {
    // The entries follow BiTextId in order, because the enum's value is the index. A new
    // enumerator needs its pair at the same place, and the array size must match the enumerator
    // count.
    static const std::array<Pair, 19> pairs = {{
        {"Read data from radio", "从对讲机读取数据"},
        {"Write data to radio", "向对讲机写入数据"},
        {"Read Reset data from radio", "从对讲机读取复位数据"},
        {"Write Reset data to radio", "向对讲机写入复位数据"},
        {"Completion percentage:", "完成进度:"},
        {"Read data from radio.\r\nDo you wish continue?", "从对讲机读取数据。\r\n是否继续？"},
        {"Write data to radio.\r\nDo you wish continue?", "向对讲机写入数据。\r\n是否继续？"},
        {"Model type is wrong. Overwrite?", "机型类型错误。"},
        {"Version is wrong.", "版本错误。"},
        {"Band Error!", "频段错误！"},
        {"All data will be reset.", "所有数据将被重置。"},
        {"file error.", "文件错误。"},
        {"file will be Overwrite,Continue?", "文件将被覆盖，是否继续？"},
        {"File has been modify,save it now?", "当前文件已被修改，是否现在保存？"},
        {"Data File", "数据文件"},
        {"Frequency data will be cleared.", "频率数据将被清除。"},
        {"Warning", "警告"},
        {"&Close", "关闭(&C)"},
        {"&Help", "帮助(&H)"},
    }};
    // The reference stays valid after return because the array is static.
    return pairs[static_cast<std::size_t>(id)];
}

}  // namespace

std::string BuiltInBiText(BiTextId id, int langIndex) {
    const Pair& p = BiPair(id);
    return langIndex == 2 ? p.zh : p.en;
}

std::string BuiltInNumberedText(int number, int langIndex) {
    // Each number maps to a built-in English and Chinese text. The whole table is scanned, so its
    // order does not matter.
    static const std::pair<int, Pair> table[] = {
        {10221, {"&Roger Beep", "RB音(&R)"}},
        {12014, {"Roger Beep", "RB音"}},
        {29000, {"Roger Beep", "RB音"}},
        {29001, {"RB Tone", "RB音"}},
        {29002, {"Recycle Times", "循环次数"}},
        {29003, {"Inter Time[ms]", "间隔时间[ms]"}},
        {29004, {"Frequency[Hz]", "频率[Hz]"}},
        {29005, {"Tone Long[ms]", "音长[ms]"}},
        {29006, {"&Play", "播放(&P)"}},
        {29007, {"&Stop", "停止(&S)"}},
        {29100, {"First Tone", "第一个音"}},
        {29101, {"Second Tone", "第二个音"}},
        {29102, {"Third Tone", "第三个音"}},
        {29103, {"Fourth Tone", "第四个音"}},
        {29104, {"Fifth Tone", "第五个音"}},
        {29105, {"Sixth Tone", "第六个音"}},
        {29106, {"Seventh Tone", "第七个音"}},
        {29107, {"Eighth Tone", "第八个音"}},
        {29108, {"Ninth Tone", "第九个音"}},
        {29109, {"Tenth Tone", "第十个音"}},
        {29110, {"Eleventh Tone", "第十一个音"}},
        {29111, {"Twelfth Tone", "第十二个音"}},
        {29112, {"Thirteenth Tone", "第十三个音"}},
        {29113, {"Fourteenth Tone", "第十四个音"}},
        {29200, {"Off", "关"}},
        {29201, {"None", "无"}},
    };
    for (const auto& [n, p] : table)
        if (n == number) return langIndex == 2 ? p.zh : p.en;
    return {};
}

std::string ProgressTitle(int operation, int langIndex) {
    // Operation 3 and any other unlisted value have no title and give "".
    switch (operation) {
        case 1:
            return BuiltInBiText(BiTextId::ProgressRead, langIndex);
        case 2:
            return BuiltInBiText(BiTextId::ProgressWrite, langIndex);
        case 4:
            return BuiltInBiText(BiTextId::ProgressReadReset, langIndex);
        case 5:
            return BuiltInBiText(BiTextId::ProgressWriteReset, langIndex);
        default:
            return {};
    }
}

// A miss asks the wrapped Texts once and stores what it returns, an empty text included, so an
// absent number is not asked again until Clear(). The cache is mutable, which lets this const
// override fill it.
std::string CachedTexts::LangText(int number) const {
    auto it = cache_.find(number);
    if (it == cache_.end()) it = cache_.emplace(number, texts_.LangText(number)).first;
    return it->second;
}

}  // namespace zephil
