// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/DataJson.h"

#include <algorithm>
#include <limits>
#include <set>

#include "datafile/DataFileRecords.h"
#include "datafile/DefaultData.h"
#include "exchange/RecordText.h"

namespace zephil {

namespace {

// ---- records to JSON ----------------------------------------------------------

struct ToJson {
    // Collects the fields in the order Fields or HeaderFields hands them over. set() replaces an
    // existing key in place, so each name appears once in the object.
    JsonValue object = JsonValue::Object();

    template <class T>
    void operator()(const char* name, const T& field) {
        object.set(name, Make(field));
    }

    // VisitByKind gets four handlers, for numbers, texts, arrays and nested records. Arrays
    // recurse element by element. A nested record is filled through a fresh ToJson, so its keys
    // land in its own object and never in the parent's.
    template <class T>
    static JsonValue Make(const T& field) {
        return VisitByKind(
            field, [](auto number) { return JsonValue::Integer(number); },
            [](const auto& text) { return TextToJson(std::string_view(text.data(), text.size())); },
            [](const auto& array) {
                JsonValue out = JsonValue::Array();
                for (const auto& item : array) out.push(Make(item));
                return out;
            },
            [](const auto& record) {
                ToJson sub;
                Fields(sub, record);
                return std::move(sub.object);
            });
    }
};

// Writes one channel record as a JSON object through the same field walk that DataFileToJson uses
// for the header.
template <class R>
JsonValue RecordJson(const R& record) {
    return ToJson::Make(record);
}

// ---- JSON to records ----------------------------------------------------------

class FromJson {
public:
    // error is shared by reference with every nested FromJson and static Read. The first message
    // written stops all later reads, through the checks at the top of operator(), CheckUnknownKeys
    // and Read. The JsonValue must outlive this object, because only a reference is kept.
    FromJson(const JsonValue& object, std::string path, std::string& error)
        : object_(object), path_(std::move(path)), error_(error) {}

    template <class T>
    void operator()(const char* name, T& field) {
        // The name is recorded before the error check and before the lookup. A field whose key is
        // absent still counts as known, so CheckUnknownKeys reports only keys that name no field.
        used_.insert(name);
        if (!error_.empty()) return;
        // An absent key leaves the field with the value it already held. DataFileFromJson relies
        // on this by starting from DefaultDataFileRecords.
        if (const JsonValue* value = object_.find(name)) Read(*value, field, Join(path_, name));
    }

    // After the fields: keys that name no field.
    void CheckUnknownKeys(const std::set<std::string>& alsoAllowed = {}) {
        if (!error_.empty()) return;
        // Members are walked in document order, so only the first unknown key is reported. With an
        // empty path_, a stray "Modle" gives "Modle: unknown field". Under "DTMF" it gives
        // "DTMF.Modle: unknown field".
        for (const auto& [key, value] : object_.members())
            if (!used_.contains(key) && !alsoAllowed.contains(key)) {
                // A plain key reads as a path; anything else (huge, control
                // characters) is quoted and cut.
                const bool plain = key.size() <= 40 && std::all_of(key.begin(), key.end(), [](char c) {
                                       // The test is false for a space, any control byte or 0x7F,
                                       // and also for keys over 40 bytes. Such keys go through
                                       // MessageQuote and appear quoted and cut.
                                       return static_cast<unsigned char>(c) > 0x20 && c != 0x7F;
                                   });
                error_ = Join(path_, plain ? key : MessageQuote(key)) + ": unknown field";
                return;
            }
    }

    // Read is static so that DataFileFromJson can read list entries with no enclosing FromJson.
    // The path argument is only used to build the message.
    template <class T>
    static void Read(const JsonValue& value, T& field, const std::string& path, std::string& error) {
        if (!error.empty()) return;
        VisitByKind(
            field,
            [&](auto& number) {
                using N = std::remove_reference_t<decltype(number)>;
                const auto v = value.asInteger();
                // asInteger accepts only numbers parsed as whole numbers, so 1.5, 1.0, "1" and
                // true are all refused. For an int16 field, 40000 gives "... a whole number from
                // -32768 to 32767 expected".
                if (!v || *v < std::numeric_limits<N>::min() || *v > std::numeric_limits<N>::max()) {
                    error = path + ": a whole number from " + std::to_string(std::numeric_limits<N>::min()) +
                            " to " + std::to_string(std::numeric_limits<N>::max()) + " expected";
                    return;
                }
                number = static_cast<N>(*v);
            },
            [&](auto& text) {
                std::string bytes;
                // The field's byte size is passed so that TextFromJson can judge the value against
                // it. A non-empty returned message rejects the value and leaves the field
                // unchanged.
                const std::string problem = TextFromJson(value, text.size(), bytes);
                if (!problem.empty()) {
                    error = path + ": " + problem;
                    return;
                }
                text = bytes;
            },
            [&](auto& array) {
                // The length must match exactly. Every array field here has a fixed size, so a
                // list one entry short or long is refused as a whole.
                if (!value.isArray() || value.items().size() != array.size()) {
                    error = path + ": a list of " + std::to_string(array.size()) + " entries expected";
                    return;
                }
                // Elements after a failed one are not read, because each nested Read returns at
                // once once error is set. The message therefore names the first bad index only.
                for (std::size_t i = 0; i < array.size(); ++i)
                    Read(value.items()[i], array[i], path + "[" + std::to_string(i) + "]", error);
            },
            [&](auto& record) {
                if (!value.isObject()) {
                    error = path + ": an object {...} expected";
                    return;
                }
                // The sub-reader gets the same path, so its fields join as "path.name".
                // CheckUnknownKeys must come after Fields, because used_ is only filled while
                // Fields runs.
                FromJson sub(value, path, error);
                Fields(sub, record);
                sub.CheckUnknownKeys();
            });
    }

private:
    template <class T>
    void Read(const JsonValue& value, T& field, const std::string& path) {
        Read(value, field, path, error_);
    }
    // A top-level path is empty, so the join adds no leading dot: "" + "Model" gives "Model" and
    // "DTMF" + "Code" gives "DTMF.Code".
    static std::string Join(const std::string& path, std::string_view name) {
        return path.empty() ? std::string(name) : path + "." + std::string(name);
    }

    const JsonValue& object_;
    std::string path_;
    std::string& error_;
    std::set<std::string> used_;
};

}  // namespace

// The header values come from what the program stores for new data. SetDefaultRecords fills a
// RadioData, TakeSnapshot writes it into an empty file buffer, and the buffer is decoded back.
// Then every channel record is replaced by the record decoded from EmptyDataFileBuffer().
DataFileRecords DefaultDataFileRecords() {
    RadioData data;
    SetDefaultRecords(data);
    Bytes buffer = EmptyDataFileBuffer();
    TakeSnapshot(data, buffer);
    DataFileRecords r = DecodeDataFile(buffer);
    r.Records.fill(DecodeDataFile(EmptyDataFileBuffer()).Records[0]);
    return r;
}

// The checks run in a fixed order: band, then count, then the channel numbers of the records in
// use. Records behind UFreDataCount are never checked. With a count of 3 and ChannelNo 5, 7, 5,
// the result is "UFreData[2].ChannelNo: channel 5 is given twice".
std::string DataFileProblem(const DataFileRecords& r) {
    if (r.BandIndex < 0 || r.BandIndex >= kBandSetCount)
        return "BandIndex " + std::to_string(r.BandIndex) + " is not a band set (0, 1 or 2)";
    if (r.UFreDataCount < 0 || r.UFreDataCount > kChannelListSize)
        return "UFreDataCount " + std::to_string(r.UFreDataCount) + " is not 0..203";
    std::set<int> seen;
    for (int k = 0; k < r.UFreDataCount; ++k) {
        const int n = r.Records[static_cast<std::size_t>(k)].ChannelNo;
        const std::string where = "UFreData[" + std::to_string(k) + "].ChannelNo: ";
        if (n < 1 || n > kChannelListSize)
            return where + std::to_string(n) + " is not a channel number (1..203)";
        if (!seen.insert(n).second) return where + "channel " + std::to_string(n) + " is given twice";
    }
    return {};
}

// Format and FormatVersion are set first, so they lead the written object, ahead of the header
// fields.
JsonValue DataFileToJson(const DataFileRecords& records) {
    ToJson top;
    top.object.set("Format", JsonValue::String(kDataJsonFormat));
    top.object.set("FormatVersion", JsonValue::Integer(kDataJsonFormatVersion));
    HeaderFields(top, records);
    // The clamp keeps the split within the array even when the stored count is out of range. A
    // count of -1 puts all 203 records under UnusedChannelRecords, and 300 puts all of them under
    // UFreData. The header's own UFreDataCount is still written as stored.
    const int count = std::clamp<int>(records.UFreDataCount, 0, kChannelListSize);
    JsonValue used = JsonValue::Array();
    JsonValue unused = JsonValue::Array();
    // Each of the 203 records is written exactly once, so the two list lengths always add up to
    // kChannelListSize.
    for (int k = 0; k < kChannelListSize; ++k)
        (k < count ? used : unused).push(RecordJson(records.Records[static_cast<std::size_t>(k)]));
    top.object.set("UFreData", std::move(used));
    top.object.set("UnusedChannelRecords", std::move(unused));
    return std::move(top.object);
}

std::string DataFileToJsonText(const DataFileRecords& records) {
    return WriteJson(DataFileToJson(records));
}

// Both Format and FormatVersion may be left out. When present, Format must be exactly
// kDataJsonFormat. FormatVersion must be an integer equal to kDataJsonFormatVersion, so 1.0 or "1"
// is refused.
DataJsonLoad DataFileFromJson(const JsonValue& doc) {
    DataJsonLoad result;
    if (!doc.isObject()) {
        result.error = "the document is not a JSON object";
        return result;
    }
    if (const JsonValue* format = doc.find("Format");
        format && (!format->isString() || format->asString() != kDataJsonFormat)) {
        result.error = "Format: not a \"" + std::string(kDataJsonFormat) + "\" document";
        return result;
    }
    if (const JsonValue* version = doc.find("FormatVersion");
        version && version->asInteger() != std::optional<std::int64_t>(kDataJsonFormatVersion)) {
        result.error = "FormatVersion: only version " + std::to_string(kDataJsonFormatVersion) + " is known";
        return result;
    }

    // Starting from the defaults gives every header field absent from the document its new-data
    // value, and every channel slot not listed the empty-buffer record.
    DataFileRecords r = DefaultDataFileRecords();
    std::string error;
    FromJson top(doc, {}, error);
    HeaderFields(top, r);
    // These four keys are read by hand below, so they are allowed explicitly. Any other key that
    // is not a header field is refused.
    top.CheckUnknownKeys({"Format", "FormatVersion", "UFreData", "UnusedChannelRecords"});

    // next is a shared write position. The entries of UnusedChannelRecords are stored directly
    // after those of UFreData, as they are in the file.
    std::size_t next = 0;
    // missingField is the starting value of each entry, so fields an entry leaves out keep that
    // value. The function returns the list's length, or 0 when the key is absent or refused.
    const auto readRecords = [&](const char* key, const FreData& missingField) {
        const JsonValue* list = doc.find(key);
        if (!error.empty() || !list) return std::size_t{0};
        if (!list->isArray()) {
            error = std::string(key) + ": a list of channel records expected";
            return std::size_t{0};
        }
        // The limit counts both lists together. For example, 200 entries in UFreData followed by 4
        // in UnusedChannelRecords fail on UnusedChannelRecords.
        if (next + list->items().size() > r.Records.size()) {
            error = std::string(key) + ": more than 203 channel records in all";
            return std::size_t{0};
        }
        for (std::size_t i = 0; i < list->items().size() && error.empty(); ++i) {
            FreData record = missingField;
            FromJson::Read(list->items()[i], record, std::string(key) + "[" + std::to_string(i) + "]", error);
            // An entry is stored even when its read failed. On any error, the whole result is
            // dropped below.
            r.Records[next++] = record;
        }
        return list->items().size();
    };
    const FreData zeroRecord = DecodeDataFile(EmptyDataFileBuffer()).Records[0];
    const bool countGiven = doc.find("UFreDataCount") != nullptr;
    // UFreData must come first, because its length decides both where UnusedChannelRecords starts
    // and what the count becomes. Entries in use start from FreData{}, while leftovers start from
    // the empty-buffer record.
    const std::size_t used = readRecords("UFreData", FreData{});
    readRecords("UnusedChannelRecords", zeroRecord);
    if (error.empty()) {
        // With no UFreDataCount key, the count is the number of entries: five UFreData entries
        // give 5. When the key is given, the value read from the header must equal that number.
        if (!countGiven) {
            r.UFreDataCount = static_cast<std::int16_t>(used);
        } else if (static_cast<std::size_t>(r.UFreDataCount) != used) {
            error = "UFreDataCount: " + std::to_string(r.UFreDataCount) + " but UFreData holds " +
                    std::to_string(used) + " records";
        }
    }
    // DataFileProblem runs only after the structural checks, so its messages are about content:
    // band, count range and channel numbers.
    if (error.empty()) error = DataFileProblem(r);
    if (!error.empty()) {
        result.error = error;
        return result;
    }
    result.records = r;
    return result;
}

DataJsonLoad DataFileFromJsonText(std::string_view text) {
    const JsonParseResult parsed = ParseJson(text);
    if (!parsed.value) {
        DataJsonLoad result;
        result.error = "not valid JSON: " + parsed.error;
        return result;
    }
    return DataFileFromJson(*parsed.value);
}

}  // namespace zephil
