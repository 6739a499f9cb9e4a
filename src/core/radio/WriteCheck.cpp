// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio/WriteCheck.h"

#include <cstddef>
#include <cstdio>

#include "base/RecordFields.h"
#include "image/Channel.h"

namespace zephil {

namespace {

// One number or text of a record: where it sits in its record, how to copy
// it from one record of the type into another, how to show it.
struct Leaf {
    std::string path;
    std::string name;  // the last field name of the path
    std::ptrdiff_t offset;
    void (*copy)(void* to, const void* from);
    std::string (*show)(const void* field);
};

template <class T>
void CopyAs(void* to, const void* from) {
    *static_cast<T*>(to) = *static_cast<const T*>(from);
}

template <class T>
std::string ShowAs(const void* field) {
    const T& f = *static_cast<const T*>(field);
    if constexpr (kIsNumberField<T>) {
        return std::to_string(f);
    } else {
        std::string text = f.str();
        text = text.substr(0, text.find('\0'));
        while (!text.empty() && text.back() == ' ') text.pop_back();  // the padding
        std::string out = "\"";
        for (const char c : text) {
            const auto u = static_cast<unsigned char>(c);
            if (u < 0x20 || u >= 0x7F || c == '"' || c == '\\') {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\x%02x", u);
                out += buf;
            } else {
                out += c;
            }
        }
        return out + "\"";
    }
}

struct LeafCollector {
    std::vector<Leaf>& leaves;
    const char* root;
    std::string prefix;

    template <class T>
    void operator()(const char* name, T& field) {
        Add(prefix + name, name, field);
    }

    template <class T>
    void Add(const std::string& path, const std::string& name, T& field) {
        if constexpr (kIsNumberField<T> || kIsTextField<T>) {
            leaves.push_back(
                {path, name, reinterpret_cast<const char*>(&field) - root, &CopyAs<T>, &ShowAs<T>});
        } else if constexpr (kIsArrayField<T>) {
            for (std::size_t i = 0; i < field.size(); ++i)
                Add(path + "[" + std::to_string(i) + "]", name + "[" + std::to_string(i) + "]", field[i]);
        } else {
            LeafCollector sub{leaves, root, path + "."};
            Fields(sub, field);
        }
    }
};

template <class R, class F>
std::vector<Leaf> LeavesOf(R& record, F visit) {
    std::vector<Leaf> leaves;
    LeafCollector c{leaves, reinterpret_cast<const char*>(&record), {}};
    visit(c, record);
    return leaves;
}

const std::vector<Leaf>& ChannelLeaves() {
    static const std::vector<Leaf> leaves = [] {
        FreData r;
        return LeavesOf(r, [](LeafCollector& c, FreData& x) { Fields(c, x); });
    }();
    return leaves;
}

// The records the encoders after the channels read, with the paths of the
// JSON document.
void OtherRecords(LeafCollector& c, RadioData& d) {
    Fields(c, d.signalling);
    c("CommuBook", d.book);
}

const std::vector<Leaf>& OtherLeaves() {
    static const std::vector<Leaf> leaves = [] {
        static RadioData d;
        return LeavesOf(d, OtherRecords);
    }();
    return leaves;
}

template <class R>
void TakeLeaf(R& to, const R& from, const Leaf& leaf) {
    leaf.copy(reinterpret_cast<char*>(&to) + leaf.offset, reinterpret_cast<const char*>(&from) + leaf.offset);
}

bool ChannelEncodes(const FreData& r) {
    ChannelList list;
    list.UFreData[0] = r;
    list.UFreDataCount = 1;
    CommImage image;
    return SetCommDataByFrequency(list, image);
}

bool StepEncodes(const ImageCodecStep& step, const RadioData& data) {
    RadioData copy = data;  // encoders may tidy the data they read
    CommImage image;
    return step.Encode(copy, image);
}

// Of the fields refused alone on new values, those wrong in their own
// record: a field that new values refuse only for want of its partner (a
// 5-Tone identity length beside an empty identity) is taken when the record's
// other values stand beside it. When the record without every such field is
// still refused, they all stay named.
template <class R, class Encodes>
std::vector<const Leaf*> BlamedAmong(const std::vector<const Leaf*>& alone, const R& data, const R& fresh,
                                     Encodes encodes) {
    R base = data;
    for (const Leaf* leaf : alone) TakeLeaf(base, fresh, *leaf);
    if (!encodes(base)) return alone;
    std::vector<const Leaf*> blamed;
    for (const Leaf* leaf : alone) {
        TakeLeaf(base, data, *leaf);
        if (!encodes(base)) blamed.push_back(leaf);
        TakeLeaf(base, fresh, *leaf);
    }
    return blamed.empty() ? alone : blamed;
}

}  // namespace

std::string WriteProblem::Where(const std::string& channelWord) const {
    const std::string shown = value.empty() ? std::string() : " = " + value;
    if (channel < 0) return path + shown;
    const std::string record = path.substr(0, path.find('.'));
    return channelWord + " " + ChannelLabel(channel) + " (" + record + ") " + field + shown;
}

std::vector<WriteProblem> FindWriteProblems(const RadioData& data, const ModelProfile& model,
                                            std::string_view encoder) {
    std::vector<WriteProblem> problems;
    if (model.Codecs.empty()) return problems;
    const auto wanted = [encoder](const ImageCodecStep& step) {
        return encoder.empty() || encoder == step.Name;
    };
    const ImageCodecStep& channelStep = model.Codecs[0];

    // Channels one by one, each field on a channel of the same number that
    // the encoder takes (channel 1's when the number itself is refused).
    const ChannelList& list = data.channels;
    for (int i = 0; wanted(channelStep) && i < list.UFreDataCount && i < kChannelListSize; ++i) {
        const FreData& r = list.UFreData[static_cast<std::size_t>(i)];
        if (ChannelEncodes(r)) continue;
        FreData base = DefaultChannelRecord(r.ChannelNo);
        if (!ChannelEncodes(base)) base = DefaultChannelRecord(1);
        const std::string record = "UFreData[" + std::to_string(i) + "]";
        const std::size_t before = problems.size();
        std::vector<const Leaf*> alone;  // refused alone on a channel the encoder takes
        for (const Leaf& leaf : ChannelLeaves()) {
            FreData trial = base;
            TakeLeaf(trial, r, leaf);
            if (!ChannelEncodes(trial)) alone.push_back(&leaf);
        }
        for (const Leaf* leaf : BlamedAmong(alone, r, base, ChannelEncodes))
            problems.push_back({record + "." + leaf->path, r.ChannelNo, leaf->name,
                                leaf->show(reinterpret_cast<const char*>(&r) + leaf->offset),
                                channelStep.Name});
        if (problems.size() == before)
            problems.push_back({record, r.ChannelNo, record, {}, channelStep.Name});
    }

    // The other encoders, each field on new data that they take.
    static const RadioData fresh;
    for (std::size_t s = 1; s < model.Codecs.size(); ++s) {
        const ImageCodecStep& step = model.Codecs[s];
        if (!wanted(step) || StepEncodes(step, data)) continue;
        const std::size_t before = problems.size();
        if (StepEncodes(step, fresh)) {
            RadioData trial = fresh;
            std::vector<const Leaf*> alone;  // refused alone on new data
            for (const Leaf& leaf : OtherLeaves()) {
                TakeLeaf(trial, data, leaf);
                if (!StepEncodes(step, trial)) alone.push_back(&leaf);
                TakeLeaf(trial, fresh, leaf);
            }
            for (const Leaf* leaf :
                 BlamedAmong(alone, data, fresh, [&](const RadioData& d) { return StepEncodes(step, d); }))
                problems.push_back({leaf->path, -1, leaf->path,
                                    leaf->show(reinterpret_cast<const char*>(&data) + leaf->offset),
                                    step.Name});
            // Fields refused only together (a code and its length): the
            // record of the field that tips the encoder over.
            for (const Leaf& leaf : problems.size() == before ? OtherLeaves() : std::vector<Leaf>{}) {
                TakeLeaf(trial, data, leaf);
                if (StepEncodes(step, trial)) continue;
                TakeLeaf(trial, fresh, leaf);
                const std::string record = leaf.path.substr(0, leaf.path.rfind('.'));
                if (problems.size() == before || problems.back().path != record)
                    problems.push_back({record, -1, record, {}, step.Name});
            }
        }
        if (problems.size() == before) problems.push_back({step.Name, -1, {}, {}, step.Name});
    }
    return problems;
}

}  // namespace zephil
