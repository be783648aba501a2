#pragma once
#include <concepts>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// The object serializer: a small binary format for texts, numbers, flags and records.
//
// Layout (all integers little-endian):
//   file    := magic "BFOS" (42 46 4F 53), format version byte (currently 0x01), value
//   value   := tag byte, payload
//     0x01 string : u32 byte length, that many bytes (UTF-8 by convention; kept as-is)
//     0x02 int64  : 8 bytes, two's complement
//     0x03 double : 8 bytes, IEEE 754 binary64 bit pattern (NaN payloads and -0 kept)
//     0x04 bool   : 1 byte, 0x00 or 0x01
//     0x05 record : u32 field count, then per field: u32 name length, name bytes, value
// Records keep their fields in order (names need not be unique) and may nest up to
// kMaxSerialDepth levels. Nothing may follow the top-level value.
//
// Every value has exactly one encoding, so equal values give equal bytes and any input that
// decodes re-encodes to itself. The reader checks every length against the bytes that remain
// before allocating, so truncated or hostile input fails with a message instead of crashing.
// A reader of version N rejects other versions: a future format must bump the version byte.

namespace bf {

inline constexpr uint8_t kSerialFormatVersion = 1;
inline constexpr int kMaxSerialDepth = 64;

class SerialValue;
struct SerialField;

struct SerialRecord {
  std::vector<SerialField> fields;

  // Declared here, defined once SerialField is complete (some compilers need that for the
  // variant below).
  SerialRecord();
  SerialRecord(const SerialRecord&);
  SerialRecord(SerialRecord&&) noexcept;
  SerialRecord& operator=(const SerialRecord&);
  SerialRecord& operator=(SerialRecord&&) noexcept;
  ~SerialRecord();

  SerialRecord& Add(std::string name, SerialValue value);
  // First field with that name, or null.
  const SerialValue* Find(std::string_view name) const;
};

class SerialValue {
 public:
  enum class Type { String, Int, Double, Bool, Record };

  SerialValue() : data(std::string()) {}
  SerialValue(std::string s) : data(std::move(s)) {}
  SerialValue(std::string_view s) : data(std::string(s)) {}
  SerialValue(const char* s) : data(std::string(s)) {}
  template <std::integral T>
  requires(!std::same_as<T, bool>) SerialValue(T i) : data(static_cast<int64_t>(i)) {}
  SerialValue(double d) : data(d) {}
  SerialValue(bool b) : data(b) {}
  SerialValue(SerialRecord r);

  Type GetType() const { return static_cast<Type>(data.index()); }
  const std::string* AsString() const { return std::get_if<std::string>(&data); }
  const int64_t* AsInt() const { return std::get_if<int64_t>(&data); }
  const double* AsDouble() const { return std::get_if<double>(&data); }
  const bool* AsBool() const { return std::get_if<bool>(&data); }
  const SerialRecord* AsRecord() const { return std::get_if<SerialRecord>(&data); }

  // Doubles compare by bit pattern, matching the bytes they serialize to.
  friend bool operator==(const SerialValue& a, const SerialValue& b);

 private:
  std::variant<std::string, int64_t, double, bool, SerialRecord> data;
};

struct SerialField {
  std::string name;
  SerialValue value;
};

inline SerialRecord::SerialRecord() = default;
inline SerialRecord::SerialRecord(const SerialRecord&) = default;
inline SerialRecord::SerialRecord(SerialRecord&&) noexcept = default;
inline SerialRecord& SerialRecord::operator=(const SerialRecord&) = default;
inline SerialRecord& SerialRecord::operator=(SerialRecord&&) noexcept = default;
inline SerialRecord::~SerialRecord() = default;

bool operator==(const SerialRecord& a, const SerialRecord& b);
bool operator==(const SerialField& a, const SerialField& b);

// Throws std::length_error for a text or record beyond 2^32 - 1 bytes or fields.
std::vector<uint8_t> Serialize(const SerialValue& value);
std::optional<SerialValue> Deserialize(std::span<const uint8_t> bytes,
                                       std::string* error = nullptr);

std::vector<uint8_t> SerializeText(std::string_view text);
// The text of a serialized string value; fails for any other value.
std::optional<std::string> DeserializeText(std::span<const uint8_t> bytes,
                                           std::string* error = nullptr);

}  // namespace bf
