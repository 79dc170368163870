#pragma once
// A property-list value: null, bool, int, real, string, array or dictionary.
// Conversions never fail: a missing or mistyped value reads as 0, false, "" or empty,
// with the string forms converted the way the C library's atoi/atof would.
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class Value;
using ValueVector = std::vector<Value>;
using ValueMap = std::map<std::string, Value>;

class Value final {
public:
    enum class Type { Null, Bool, Int, Real, String, Array, Dict };

    Value() = default;
    explicit Value(bool v);
    explicit Value(int v);
    explicit Value(double v);
    explicit Value(const char* v);
    explicit Value(std::string v);
    explicit Value(ValueVector v);
    explicit Value(ValueMap v);
    Value(const Value& other);
    Value(Value&& other) noexcept;
    Value& operator=(const Value& other);
    Value& operator=(Value&& other) noexcept;
    ~Value();

    Type getType() const { return m_type; }
    bool isNull() const { return m_type == Type::Null; }

    bool asBool() const;      // "true"/"yes"/non-zero → true
    int asInt() const;        // strings with atoi semantics
    double asDouble() const;  // strings with atof semantics
    float asFloat() const { return static_cast<float>(asDouble()); }
    std::string asString() const;  // numbers formatted; arrays and dicts give ""
    // Empty containers for any other type.
    const ValueVector& asValueVector() const;
    const ValueMap& asValueMap() const;
    ValueVector& asValueVector();  // converts a null value into an empty array
    ValueMap& asValueMap();        // converts a null value into an empty dictionary

    // Dictionary lookup; a null Value when absent or when this is not a dictionary.
    const Value& operator[](const std::string& key) const;

private:
    void clear();
    Type m_type = Type::Null;
    bool m_bool = false;
    long long m_int = 0;
    double m_real = 0;
    std::string m_string;
    std::unique_ptr<ValueVector> m_array;
    std::unique_ptr<ValueMap> m_dict;
};

}  // namespace platform
