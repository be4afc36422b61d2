/*
 * Tolerant accessors for jsoncpp values: the const readers return a shared static null instead of
 * throwing, and the Slot writers replace whatever type is in the way.
 */
#include "profile/JsonFields.h"

#include <cmath>
#include <limits>

namespace jsonfields {

namespace {
const Json::Value& Null() {
    static const Json::Value null;
    return null;
}
}  // namespace

const Json::Value& Member(const Json::Value& v, const char* key) {
    if (!v.isObject()) return Null();
    // Looked up with find, which reports a missing key as a null pointer rather than creating a
    // member or throwing.
    const Json::Value* found = v.find(key, key + std::char_traits<char>::length(key));
    return found ? *found : Null();
}

const Json::Value& Element(const Json::Value& v, Json::ArrayIndex i) {
    if (!v.isArray() || i >= v.size()) return Null();
    return v[i];
}

int64_t Integer(const Json::Value& v) {
    switch (v.type()) {
        case Json::intValue:
            return v.asInt64();
        case Json::uintValue:
            return static_cast<int64_t>(v.asUInt64());
        case Json::realValue: {
            double d = v.asDouble();
            if (!std::isfinite(d)) return 0;
            // 9.2e18 stays below INT64_MAX (about 9.22e18), so the cast below is always in range;
            // 3.9 gives 3 and -3.9 gives -3.
            if (d >= 9.2e18) return std::numeric_limits<int64_t>::max();
            if (d <= -9.2e18) return std::numeric_limits<int64_t>::min();
            return static_cast<int64_t>(d);
        }
        case Json::booleanValue:
            return v.asBool() ? 1 : 0;
        default:
            return 0;
    }
}

uint8_t Flag(const Json::Value& v) {
    // Doubles are tested directly, so 0.5 reads as 1 rather than truncating to 0.
    if (v.isDouble()) return v.asDouble() != 0.0 ? 1 : 0;
    return Integer(v) != 0 ? 1 : 0;
}

std::string Text(const Json::Value& v) {
    return v.isString() ? v.asString() : std::string();
}

Json::Value& AsObject(Json::Value& v) {
    // Replaces the held value, dropping its content.
    if (!v.isObject()) v = Json::Value(Json::objectValue);
    return v;
}

Json::Value& AsArray(Json::Value& v) {
    if (!v.isArray()) v = Json::Value(Json::arrayValue);
    return v;
}

Json::Value& Slot(Json::Value& v, const char* key) {
    return AsObject(v)[key];
}

Json::Value& Slot(Json::Value& v, Json::ArrayIndex i) {
    return AsArray(v)[i];
}

}  // namespace jsonfields
