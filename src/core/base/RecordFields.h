#pragma once
// Field tables: every record describes its fields once, beside its struct, as
//
//   template <class V> void Fields(V& v, Record& r) { v("Name", r.Name); ... }
//
// calling v("Name", field) for each field in declared order. A field is an
// integer, a FixedText, a std::array of either or of records, or a record
// (visited through its own table). That one table drives the stored form in
// the data file (below), the JSON text form, the listing and the diff.
//
// Read-only visitors reach the fields of a const record through a const_cast:
// they never change a field themselves.
#include <array>
#include <cstddef>
#include <string_view>
#include <type_traits>

#include "base/Bytes.h"
#include "base/FixedText.h"

namespace zephil {

template <class T>
struct IsFixedText : std::false_type {};
template <std::size_t N>
struct IsFixedText<FixedText<N>> : std::true_type {};

template <class T>
struct IsStdArray : std::false_type {};
template <class T, std::size_t N>
struct IsStdArray<std::array<T, N>> : std::true_type {};

// The kinds of field a visitor meets.
template <class T>
constexpr bool kIsNumberField = std::is_integral_v<T>;
template <class T>
constexpr bool kIsTextField = IsFixedText<T>::value;
template <class T>
constexpr bool kIsArrayField = IsStdArray<T>::value;
template <class T>
constexpr bool kIsRecordField = !kIsNumberField<T> && !kIsTextField<T> && !kIsArrayField<T>;

// The stored form: the fields packed in declared order, 16-bit integers
// little-endian, 8-bit integers as one byte, a FixedText<N> as its N bytes,
// arrays element after element.
template <class T>
void WriteStored(ByteWriter& out, const T& field) {
    if constexpr (kIsNumberField<T>) {
        static_assert(sizeof(T) <= 2, "stored integers are 8 or 16 bits");
        if constexpr (sizeof(T) == 1)
            out.u8(static_cast<Byte>(field));
        else
            out.i16(static_cast<std::int16_t>(field));
    } else if constexpr (kIsTextField<T>) {
        out.text(field.str(), T::size());
    } else if constexpr (kIsArrayField<T>) {
        for (const auto& item : field) WriteStored(out, item);
    } else {
        auto each = [&out](const char*, const auto& f) { WriteStored(out, f); };
        Fields(each, const_cast<T&>(field));
    }
}

template <class T>
void ReadStored(ByteReader& in, T& field) {
    if constexpr (kIsNumberField<T>) {
        if constexpr (sizeof(T) == 1)
            field = static_cast<T>(in.u8());
        else
            field = static_cast<T>(in.i16());
    } else if constexpr (kIsTextField<T>) {
        field = in.text(T::size());
    } else if constexpr (kIsArrayField<T>) {
        for (auto& item : field) ReadStored(in, item);
    } else {
        auto each = [&in](const char*, auto& f) { ReadStored(in, f); };
        Fields(each, field);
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
        } else if constexpr (kIsRecordField<F>) {
            ClearReservedFields(f);
        } else if constexpr (kIsArrayField<F>) {
            if constexpr (kIsRecordField<typename F::value_type>)
                for (auto& item : f) ClearReservedFields(item);
        }
    };
    Fields(each, record);
}

}  // namespace zephil
