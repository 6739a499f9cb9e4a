// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/DataDiff.h"

#include <algorithm>
#include <map>

#include "exchange/ChannelValues.h"
#include "exchange/DataListing.h"
#include "image/ChannelTexts.h"

namespace zephil {

namespace {

// An empty value reads as "none" in lines, so a missing value is not shown as blank.
std::string Shown(const std::string& value) {
    return value.empty() ? "none" : value;
}

using Kind = DataDifference::Kind;

// Fields are paired by position and stop at the shorter list; each differing value gives one
// Changed entry named by label and the field's path.
void DiffFields(const std::string& label, const std::vector<FieldLine>& a, const std::vector<FieldLine>& b,
                std::vector<DataDifference>& out) {
    // Both lists come from the same record type: the same paths in the same order.
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (a[i].value != b[i].value)
            out.push_back({Kind::Changed, label + " " + a[i].path, a[i].value, b[i].value});
}

// Only the first UFreDataCount records count, clamped to 0..kChannelListSize. When a number occurs
// twice, the first record keeps it and later ones are ignored. order receives each number once, in
// list order, for the order check.
std::map<int, const FreData*> ChannelsByNumber(const DataFileRecords& r, std::vector<int>& order) {
    std::map<int, const FreData*> byNumber;
    const int count = std::clamp<int>(r.UFreDataCount, 0, kChannelListSize);
    for (int k = 0; k < count; ++k) {
        const FreData& c = r.Records[static_cast<std::size_t>(k)];
        if (byNumber.emplace(c.ChannelNo, &c).second) order.push_back(c.ChannelNo);
    }
    return byNumber;
}

// Joins labels with ", ": numbers 201, 1, 2 give "201, 1, 2" (as ChannelRowLabel writes each).
std::string JoinNumbers(const std::vector<int>& numbers) {
    std::string s;
    for (std::size_t i = 0; i < numbers.size(); ++i) s += (i ? ", " : "") + ChannelRowLabel(numbers[i]);
    return s;
}

}  // namespace

// Added and Removed put the receive frequency in brackets, and Unused puts its count. Order and
// Changed both fall through to the "a -> b" form.
std::string DifferenceLine(const DataDifference& d) {
    switch (d.kind) {
        case Kind::Added:
            return d.field + " added (" + Shown(d.b) + ")";
        case Kind::Removed:
            return d.field + " removed (" + Shown(d.a) + ")";
        case Kind::Unused:
            return d.field + ": " + d.a + " differ";
        case Kind::Order:
        case Kind::Changed:
            break;
    }
    return d.field + ": " + Shown(d.a) + " -> " + Shown(d.b);
}

std::vector<std::string> DiffDataFiles(const DataFileRecords& a, const DataFileRecords& b,
                                       DiffOptions options) {
    std::vector<std::string> lines;
    for (const DataDifference& d : DataDifferences(a, b, options)) lines.push_back(DifferenceLine(d));
    return lines;
}

// Differences come in a fixed order: first the main header section, then channels by ascending
// number, then the channel order, then the remaining header sections, then, if asked, the unused
// records.
std::vector<DataDifference> DataDifferences(const DataFileRecords& a, const DataFileRecords& b,
                                            DiffOptions options) {
    std::vector<DataDifference> out;
    const std::vector<HeaderSection> ha = FlattenHeader(a);
    const std::vector<HeaderSection> hb = FlattenHeader(b);
    DiffFields("header", ha.front().fields, hb.front().fields, out);

    std::vector<int> orderA, orderB;
    const auto ca = ChannelsByNumber(a, orderA);
    const auto cb = ChannelsByNumber(b, orderB);
    // The union of both files' numbers, sorted, so channels are matched and reported by number,
    // not by their position in the list.
    std::vector<int> numbers;
    for (const auto& [n, c] : ca) numbers.push_back(n);
    for (const auto& [n, c] : cb)
        if (!ca.contains(n)) numbers.push_back(n);
    std::sort(numbers.begin(), numbers.end());
    for (const int n : numbers) {
        const std::string label = "channel " + ChannelRowLabel(n);
        const auto ia = ca.find(n);
        const auto ib = cb.find(n);
        // A number only in a is Removed, with a's receive frequency; a number only in b is Added,
        // with b's; a number in both is compared field by field.
        if (ib == cb.end()) {
            out.push_back({Kind::Removed, label, FreqFieldDisplay(ia->second->RxFreq), {}});
        } else if (ia == ca.end()) {
            out.push_back({Kind::Added, label, {}, FreqFieldDisplay(ib->second->RxFreq)});
        } else {
            DiffFields(label, FlattenChannel(*ia->second), FlattenChannel(*ib->second), out);
        }
    }
    // The order of the channels both hold.
    std::vector<int> commonA, commonB;
    for (const int n : orderA)
        if (cb.contains(n)) commonA.push_back(n);
    for (const int n : orderB)
        if (ca.contains(n)) commonB.push_back(n);
    if (commonA != commonB)
        out.push_back({Kind::Order, "channel order", JoinNumbers(commonA), JoinNumbers(commonB)});

    // Sections from index 1 are paired by position and named by a's section name.
    for (std::size_t s = 1; s < ha.size() && s < hb.size(); ++s)
        DiffFields(ha[s].name, ha[s].fields, hb[s].fields, out);

    if (!options.unusedRecords) return out;
    // Unused records start after the larger of the two counts. Each record beyond that is compared
    // whole, and only the number that differ is reported.
    const int firstUnused = std::clamp<int>(std::max(a.UFreDataCount, b.UFreDataCount), 0, kChannelListSize);
    int unusedDiffer = 0;
    for (int k = firstUnused; k < kChannelListSize; ++k)
        unusedDiffer += a.Records[static_cast<std::size_t>(k)] != b.Records[static_cast<std::size_t>(k)];
    if (unusedDiffer > 0)
        out.push_back({Kind::Unused, "unused channel records", std::to_string(unusedDiffer), {}});
    return out;
}

}  // namespace zephil
