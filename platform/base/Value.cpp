/*
 * Holds one dynamically typed value and converts it when read. A type tag says which field counts:
 * constructors set both together, and readers switch on the tag and fall back to a zero or empty
 * result. Arrays and dictionaries sit behind owning pointers, so copies are deep. Moves and the
 * writable container accessors rely on clear(), which returns tag and fields to null together.
 * Read-only lookups that miss return references to shared empty objects.
 */
#include "platform/base/Value.h"

#include <strings.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "platform/base/Log.h"

namespace platform {

namespace {

int clampToInt(long long v) {
    if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

int doubleToInt(double v) {
    // Out-of-range conversions are undefined in C++: saturate instead (NaN reads as 0).
    if (!(v == v)) return 0;
    // Both limits are exact as doubles, so the cast below sees only values whose whole part fits:
    // 3e9 gives 2147483647 and -2.7 gives -2.
    if (v >= 2147483647.0) return std::numeric_limits<int>::max();
    if (v <= -2147483648.0) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

std::string formatReal(double v) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%g", v);
    // Six digits are kept only if they read back as the same number: 0.1 stays "0.1", but 1234567
    // would become "1.23457e+06" and is printed again with 17 digits as "1234567".
    if (std::strtod(buffer, nullptr) != v) std::snprintf(buffer, sizeof buffer, "%.17g", v);
    return buffer;
}

const ValueVector& emptyVector() {
    // Allocated once and not freed, so references handed out stay valid while other statics are
    // destroyed at exit.
    static const ValueVector* empty = new ValueVector();
    return *empty;
}

const ValueMap& emptyMap() {
    static const ValueMap* empty = new ValueMap();
    return *empty;
}

}  // namespace

Value::Value(bool v) : m_type(Type::Bool), m_bool(v) {}
Value::Value(int v) : m_type(Type::Int), m_int(v) {}
Value::Value(double v) : m_type(Type::Real), m_real(v) {}
Value::Value(const char* v) : m_type(Type::String), m_string(v ? v : "") {}
Value::Value(std::string v) : m_type(Type::String), m_string(std::move(v)) {}
Value::Value(ValueVector v) : m_type(Type::Array), m_array(std::make_unique<ValueVector>(std::move(v))) {}
Value::Value(ValueMap v) : m_type(Type::Dict), m_dict(std::make_unique<ValueMap>(std::move(v))) {}

Value::Value(const Value& other)
    : m_type(other.m_type),
      m_bool(other.m_bool),
      m_int(other.m_int),
      m_real(other.m_real),
      m_string(other.m_string),
      m_array(other.m_array ? std::make_unique<ValueVector>(*other.m_array) : nullptr),
      m_dict(other.m_dict ? std::make_unique<ValueMap>(*other.m_dict) : nullptr) {}

Value::Value(Value&& other) noexcept
    : m_type(other.m_type),
      m_bool(other.m_bool),
      m_int(other.m_int),
      m_real(other.m_real),
      m_string(std::move(other.m_string)),
      m_array(std::move(other.m_array)),
      m_dict(std::move(other.m_dict)) {
    // The tag was copied, not moved; clearing makes the source a proper null value instead of an
    // Array or Dict without its container.
    other.clear();
}

Value& Value::operator=(const Value& other) {
    if (this != &other) {
        // The copy is finished before the old contents go, so a value can be assigned from an
        // element of its own array, and a failed allocation leaves it unchanged.
        Value copy(other);
        *this = std::move(copy);
    }
    return *this;
}

Value& Value::operator=(Value&& other) noexcept {
    if (this != &other) {
        m_type = other.m_type;
        m_bool = other.m_bool;
        m_int = other.m_int;
        m_real = other.m_real;
        m_string = std::move(other.m_string);
        m_array = std::move(other.m_array);
        m_dict = std::move(other.m_dict);
        other.clear();
    }
    return *this;
}

Value::~Value() = default;

void Value::clear() {
    m_type = Type::Null;
    m_bool = false;
    m_int = 0;
    m_real = 0;
    m_string.clear();
    m_array.reset();
    m_dict.reset();
}

bool Value::asBool() const {
    switch (m_type) {
        case Type::Bool:
            return m_bool;
        case Type::Int:
            return m_int != 0;
        case Type::Real:
            return m_real != 0;
        case Type::String:
            if (strcasecmp(m_string.c_str(), "true") == 0 || strcasecmp(m_string.c_str(), "yes") == 0)
                return true;
            // Other strings count by their leading number: "0.5" is true, while "0" and "on" are
            // false.
            return std::atof(m_string.c_str()) != 0;
        default:
            return false;
    }
}

int Value::asInt() const {
    switch (m_type) {
        case Type::Bool:
            return m_bool ? 1 : 0;
        case Type::Int:
            return clampToInt(m_int);
        case Type::Real:
            return doubleToInt(m_real);
        case Type::String:
            // Parsing stops at the first character that cannot continue a whole number, so "12px"
            // gives 12 and "3.9" gives 3; "99999999999" is parsed in full and then limited to
            // 2147483647.
            return doubleToInt(static_cast<double>(std::strtoll(m_string.c_str(), nullptr, 10)));
        default:
            return 0;
    }
}

double Value::asDouble() const {
    switch (m_type) {
        case Type::Bool:
            return m_bool ? 1 : 0;
        case Type::Int:
            return static_cast<double>(m_int);
        case Type::Real:
            return m_real;
        case Type::String:
            return std::atof(m_string.c_str());
        default:
            return 0;
    }
}

std::string Value::asString() const {
    switch (m_type) {
        case Type::Bool:
            return m_bool ? "true" : "false";
        case Type::Int:
            return std::to_string(m_int);
        case Type::Real:
            return formatReal(m_real);
        case Type::String:
            return m_string;
        default:
            return std::string();
    }
}

const ValueVector& Value::asValueVector() const {
    return m_type == Type::Array && m_array ? *m_array : emptyVector();
}

const ValueMap& Value::asValueMap() const { return m_type == Type::Dict && m_dict ? *m_dict : emptyMap(); }

ValueVector& Value::asValueVector() {
    if (m_type == Type::Array && m_array) return *m_array;
    if (m_type != Type::Null) {
        // Never silently destroy a value of another type: writes go to a scratch array.
        logWarning("Value: array access on a value that is not an array");
        static ValueVector* scratch = new ValueVector();
        // The scratch array is shared by all mistyped array accesses, so each one empties what an
        // earlier caller wrote and may still refer to.
        scratch->clear();
        return *scratch;
    }
    clear();
    m_type = Type::Array;
    m_array = std::make_unique<ValueVector>();
    return *m_array;
}

ValueMap& Value::asValueMap() {
    if (m_type == Type::Dict && m_dict) return *m_dict;
    if (m_type != Type::Null) {
        logWarning("Value: dictionary access on a value that is not a dictionary");
        static ValueMap* scratch = new ValueMap();
        scratch->clear();
        return *scratch;
    }
    clear();
    m_type = Type::Dict;
    m_dict = std::make_unique<ValueMap>();
    return *m_dict;
}

const Value& Value::operator[](const std::string& key) const {
    static const Value* null = new Value();
    if (m_type != Type::Dict || !m_dict) return *null;
    auto found = m_dict->find(key);
    // A hit refers into the dictionary and lasts only as long as that entry; misses share one null
    // value, which lets root["a"]["b"] run through an absent "a".
    return found == m_dict->end() ? *null : found->second;
}

}  // namespace platform
