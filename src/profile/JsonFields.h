#pragma once
// Reading numbers, flags and texts out of JSON values that came from files, which may hold
// anything: a member of the wrong type reads as 0 (or an empty text) and never throws.
// jsoncpp throws from asInt() on a text and from operator[] on a non-object, so every reader
// of profile data goes through these.
#include <json/json.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace jsonfields {

// The member of an object, or a null value when v is not an object or lacks it.
const Json::Value& Member(const Json::Value& v, const char* key);
// Element i of an array, or a null value when v is not an array or is too short.
const Json::Value& Element(const Json::Value& v, Json::ArrayIndex i);

// A JSON number as a 64-bit integer: integers as they are (unsigned above INT64_MAX wrap),
// finite doubles truncated towards zero and clamped, true as 1; anything else 0.
int64_t Integer(const Json::Value& v);
inline uint8_t Byte(const Json::Value& v) {
    return static_cast<uint8_t>(Integer(v));
}
inline uint16_t Word(const Json::Value& v) {
    return static_cast<uint16_t>(Integer(v));
}
inline int32_t Int32(const Json::Value& v) {
    return static_cast<int32_t>(Integer(v));
}
// Flags: 1 for any non-zero number or true.
uint8_t Flag(const Json::Value& v);
// A text; numbers and other types read as an empty text.
std::string Text(const Json::Value& v);

// Makes v an object (an array, number or text held there is not ours to keep) and returns it.
Json::Value& AsObject(Json::Value& v);
// Makes v an array and returns it.
Json::Value& AsArray(Json::Value& v);
// v[key] after making v an object.
Json::Value& Slot(Json::Value& v, const char* key);
// v[i] after making v an array (the array grows with nulls up to i).
Json::Value& Slot(Json::Value& v, Json::ArrayIndex i);

// A one-byte member of a record and the JSON key it is kept under; a flag reads as 0 or 1.
// Records whose members are all bytes read and write themselves through a table of these.
template <typename Record>
struct ByteField {
    const char* key;
    uint8_t Record::*member;
    bool flag = false;
};

template <typename Record, size_t N>
void ReadByteFields(const Json::Value& object, const ByteField<Record> (&fields)[N],
                    Record* record) {
    for (const ByteField<Record>& f : fields) {
        const Json::Value& v = Member(object, f.key);
        record->*f.member = f.flag ? Flag(v) : Byte(v);
    }
}

template <typename Record, size_t N>
Json::Value WriteByteFields(const Record& record, const ByteField<Record> (&fields)[N]) {
    Json::Value object(Json::objectValue);
    for (const ByteField<Record>& f : fields) object[f.key] = record.*f.member;
    return object;
}

}  // namespace jsonfields
