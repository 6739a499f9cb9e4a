// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Field tables: every record describes its fields once, beside its struct, as
//
//   template <class V, FieldsOf<Record> R> void Fields(V& v, R& r) { v("Name", r.Name); ... }
//
// calling v("Name", field) for each field in declared order; R is the record,
// const or not, so read-only visitors get const fields. A field is an integer,
// a FixedText, a std::array of either or of records, or a record (visited
// through its own table). That one table drives the stored form in the data
// file (below), the JSON text form, the listing and the diff; VisitByKind is
// the one place that tells the four kinds apart.
#include <array>
#include <concepts>
#include <cstddef>
#include <string_view>
#include <type_traits>

#include "base/Bytes.h"
#include "base/FixedText.h"

namespace zephil {

// R is Record or const Record: the parameter of a record's Fields.
template <class R, class Record>
concept FieldsOf = std::same_as<std::remove_const_t<R>, Record>;

template <class T>
struct IsFixedText : std::false_type {};
template <std::size_t N>
struct IsFixedText<FixedText<N>> : std::true_type {};

template <class T>
struct IsStdArray : std::false_type {};
template <class T, std::size_t N>
struct IsStdArray<std::array<T, N>> : std::true_type {};

// The kinds of field a visitor meets (const or not).
template <class T>
constexpr bool kIsNumberField = std::is_integral_v<std::remove_cv_t<T>>;
template <class T>
constexpr bool kIsTextField = IsFixedText<std::remove_cv_t<T>>::value;
template <class T>
constexpr bool kIsArrayField = IsStdArray<std::remove_cv_t<T>>::value;
template <class T>
constexpr bool kIsRecordField = !kIsNumberField<T> && !kIsTextField<T> && !kIsArrayField<T>;

// Hands field to the callable for its kind: a number, a FixedText, a
// std::array or a record. Only the chosen callable is instantiated.
template <class T, class OnNumber, class OnText, class OnArray, class OnRecord>
decltype(auto) VisitByKind(T& field, OnNumber&& onNumber, OnText&& onText, OnArray&& onArray,
                           OnRecord&& onRecord) {
    if constexpr (kIsNumberField<T>)
        return onNumber(field);
    else if constexpr (kIsTextField<T>)
        return onText(field);
    else if constexpr (kIsArrayField<T>)
        return onArray(field);
    else
        return onRecord(field);
}

// The stored form: the fields packed in declared order, 16-bit integers
// little-endian, 8-bit integers as one byte, a FixedText<N> as its N bytes,
// arrays element after element.
template <class T>
void WriteStored(ByteWriter& out, const T& field) {
    VisitByKind(
        field,
        [&out](const auto& number) {
            static_assert(sizeof(number) <= 2, "stored integers are 8 or 16 bits");
            if constexpr (sizeof(number) == 1)
                out.u8(static_cast<Byte>(number));
            else
                out.i16(static_cast<std::int16_t>(number));
        },
        [&out](const auto& text) { out.text(text.str(), text.size()); },
        [&out](const auto& array) {
            for (const auto& item : array) WriteStored(out, item);
        },
        [&out](const auto& record) {
            auto each = [&out](const char*, const auto& f) { WriteStored(out, f); };
            Fields(each, record);
        });
}

template <class T>
void ReadStored(ByteReader& in, T& field) {
    VisitByKind(
        field,
        [&in](auto& number) {
            using N = std::remove_reference_t<decltype(number)>;
            if constexpr (sizeof(N) == 1)
                number = static_cast<N>(in.u8());
            else
                number = static_cast<N>(in.i16());
        },
        [&in](auto& text) { text = in.text(text.size()); },
        [&in](auto& array) {
            for (auto& item : array) ReadStored(in, item);
        },
        [&in](auto& record) {
            auto each = [&in](const char*, auto& f) { ReadStored(in, f); };
            Fields(each, record);
        });
}

// The stored size of a type, from its field table alone: a record whose
// Fields is constexpr and that can be made at compile time can be checked
// against the size its file gives it (static_assert).
template <class T>
constexpr std::size_t StoredSize() {
    if constexpr (kIsNumberField<T>) {
        return sizeof(T);
    } else if constexpr (kIsTextField<T>) {
        return T::size();
    } else if constexpr (kIsArrayField<T>) {
        return std::tuple_size_v<T> * StoredSize<typename T::value_type>();
    } else {
        T record{};
        std::size_t size = 0;
        auto each = [&size](const char*, const auto& f) {
            size += StoredSize<std::remove_cvref_t<decltype(f)>>();
        };
        Fields(each, record);
        return size;
    }
}

// The stored form of a whole record.
template <class T>
Bytes StoredBytes(const T& record) {
    Bytes out;
    ByteWriter w(out);
    WriteStored(w, record);
    return out;
}

// Sets every field named "Reserved..." or "reserved..." to its zero value, at
// any depth: what is left is what the user's data consist of.
template <class T>
void ClearReservedFields(T& record) {
    auto each = [](const char* name, auto& f) {
        using F = std::remove_reference_t<decltype(f)>;
        const std::string_view n(name);
        if (n.starts_with("Reserved") || n.starts_with("reserved")) {
            f = F{};
            return;
        }
        const auto leave = [](auto&) {};
        VisitByKind(
            f, leave, leave,
            [](auto& array) {
                if constexpr (kIsRecordField<typename std::remove_reference_t<decltype(array)>::value_type>)
                    for (auto& item : array) ClearReservedFields(item);
            },
            [](auto& sub) { ClearReservedFields(sub); });
    };
    Fields(each, record);
}

}  // namespace zephil
