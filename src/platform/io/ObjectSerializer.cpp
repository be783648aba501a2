/*
 * Converts a SerialValue tree to one byte buffer and back. Serialize writes magic and version,
 * then Writer recurses through the value; Deserialize checks the same header, then Reader recurses
 * in the same shape, moving one cursor over the input. A decoding failure travels up as false
 * while the message stays in the reader, and Deserialize passes it to the caller. The writer
 * reports its size limits by throwing instead.
 */
#include "platform/io/ObjectSerializer.h"

#include <bit>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace bf {
namespace {

constexpr uint8_t kMagic[4] = {'B', 'F', 'O', 'S'};

// These numbers are stored in the data and are separate from SerialValue::Type. Renumbering one
// would make existing bytes decode as another type or fail.
enum Tag : uint8_t {
  kTagString = 0x01,
  kTagInt = 0x02,
  kTagDouble = 0x03,
  kTagBool = 0x04,
  kTagRecord = 0x05,
};

class Writer {
 public:
  std::vector<uint8_t> out;

  void U8(uint8_t v) { out.push_back(v); }
  void U32(uint32_t v) { Le(v, 4); }
  void U64(uint64_t v) { Le(v, 8); }
  void Bytes(std::string_view s) {
    // Lengths are 32-bit; a 4 GiB text is a bug in the caller, not something to save.
    if (s.size() > std::numeric_limits<uint32_t>::max()) throw std::length_error("text too long");
    U32(static_cast<uint32_t>(s.size()));
    out.insert(out.end(), s.begin(), s.end());
  }

  void Value(const SerialValue& v) {
    switch (v.GetType()) {
      case SerialValue::Type::String:
        U8(kTagString);
        Bytes(*v.AsString());
        break;
      case SerialValue::Type::Int:
        U8(kTagInt);
        // The conversion is modulo 2^64, so -1 becomes eight 0xFF bytes and the reader's cast back
        // restores it.
        U64(static_cast<uint64_t>(*v.AsInt()));
        break;
      case SerialValue::Type::Double:
        U8(kTagDouble);
        U64(std::bit_cast<uint64_t>(*v.AsDouble()));
        break;
      case SerialValue::Type::Bool:
        U8(kTagBool);
        U8(*v.AsBool() ? 1 : 0);
        break;
      case SerialValue::Type::Record: {
        const auto& fields = v.AsRecord()->fields;
        if (fields.size() > std::numeric_limits<uint32_t>::max()) {
          throw std::length_error("record has too many fields");
        }
        U8(kTagRecord);
        U32(static_cast<uint32_t>(fields.size()));
        for (const auto& f : fields) {
          Bytes(f.name);
          Value(f.value);
        }
        break;
      }
    }
  }

 private:
  // Emits the low n bytes, least significant first. Shifting makes the result independent of the
  // host's byte order: 0x01020304 with n = 4 gives 04 03 02 01.
  void Le(uint64_t v, int n) {
    for (int i = 0; i < n; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
  }
};

// Cursor over borrowed bytes, which must outlive the reader. pos must not pass the end, or
// Remaining() would wrap around to a huge number.
class Reader {
 public:
  Reader(std::span<const uint8_t> b, size_t start) : bytes(b), pos(start) {}

  std::string error;

  size_t Remaining() const { return bytes.size() - pos; }
  size_t Pos() const { return pos; }

  // Keeps only the first message and returns false, so callers can fail in one statement.
  bool Fail(std::string why) {
    if (error.empty()) error = std::move(why) + " at byte " + std::to_string(pos);
    return false;
  }

  bool U8(uint8_t* v) {
    if (Remaining() < 1) return Fail("unexpected end of data");
    *v = bytes[pos++];
    return true;
  }
  bool U32(uint32_t* v) {
    uint64_t wide = 0;
    if (!Le(&wide, 4)) return false;
    *v = static_cast<uint32_t>(wide);
    return true;
  }
  bool U64(uint64_t* v) { return Le(v, 8); }
  bool Text(std::string* s) {
    uint32_t len = 0;
    if (!U32(&len)) return false;
    if (len > Remaining()) return Fail("text length " + std::to_string(len) + " past end of data");
    s->assign(reinterpret_cast<const char*>(bytes.data() + pos), len);
    pos += len;
    return true;
  }

  // Decodes one value. *out is assigned only after its payload has decoded completely; depth
  // counts the records around it, 0 for the top-level value.
  bool Value(SerialValue* out, int depth) {
    uint8_t tag = 0;
    if (!U8(&tag)) return false;
    switch (tag) {
      case kTagString: {
        std::string s;
        if (!Text(&s)) return false;
        *out = SerialValue(std::move(s));
        return true;
      }
      case kTagInt: {
        uint64_t v = 0;
        if (!U64(&v)) return false;
        *out = SerialValue(static_cast<int64_t>(v));
        return true;
      }
      case kTagDouble: {
        uint64_t v = 0;
        if (!U64(&v)) return false;
        *out = SerialValue(std::bit_cast<double>(v));
        return true;
      }
      case kTagBool: {
        uint8_t v = 0;
        if (!U8(&v)) return false;
        // Taking 2 as true would give true a second encoding, which would come back as 1 when
        // written again.
        if (v > 1) return Fail("bool byte " + std::to_string(v));
        *out = SerialValue(v == 1);
        return true;
      }
      case kTagRecord: {
        // Bounds the recursion and so the stack. Records at depths 0 to 63 pass and one at 64
        // fails, while a plain value at depth 64 is still read.
        if (depth >= kMaxSerialDepth) return Fail("records nested too deep");
        uint32_t count = 0;
        if (!U32(&count)) return false;
        // Each field takes at least a name length and a tag, which bounds the reservation.
        constexpr size_t kMinFieldBytes = 4 + 1;
        // With 12 bytes left at most 2 fields fit, so a count of 3 fails before anything is
        // reserved.
        if (count > Remaining() / kMinFieldBytes) {
          return Fail("field count " + std::to_string(count) + " past end of data");
        }
        SerialRecord record;
        record.fields.reserve(count);
        for (uint32_t i = 0; i < count; ++i) {
          SerialField field;
          if (!Text(&field.name) || !Value(&field.value, depth + 1)) return false;
          record.fields.push_back(std::move(field));
        }
        *out = SerialValue(std::move(record));
        return true;
      }
      default:
        // Steps back onto the tag so the message gives its own offset: a bad tag right after the
        // header is reported at byte 5.
        --pos;
        return Fail("unknown value tag " + std::to_string(tag));
    }
  }

 private:
  bool Le(uint64_t* v, int n) {
    // Checked for the whole width at once, so a short read consumes nothing.
    if (Remaining() < static_cast<size_t>(n)) return Fail("unexpected end of data");
    uint64_t r = 0;
    // Widened before the shift, because a byte promoted to int cannot be shifted by 32 or more.
    for (int i = 0; i < n; ++i) r |= uint64_t(bytes[pos + i]) << (8 * i);
    pos += n;
    *v = r;
    return true;
  }

  std::span<const uint8_t> bytes;
  size_t pos = 0;
};

}  // namespace

SerialRecord& SerialRecord::Add(std::string name, SerialValue value) {
  fields.push_back(SerialField{std::move(name), std::move(value)});
  return *this;
}

// The result points into fields, so a later Add may reallocate and leave it dangling.
const SerialValue* SerialRecord::Find(std::string_view name) const {
  for (const auto& f : fields) {
    if (f.name == name) return &f.value;
  }
  return nullptr;
}

SerialValue::SerialValue(SerialRecord r) : data(std::move(r)) {}

bool operator==(const SerialValue& a, const SerialValue& b) {
  // Int 1 and double 1.0 therefore differ. It also guarantees that b holds a double when it is
  // dereferenced below.
  if (a.data.index() != b.data.index()) return false;
  if (auto* d = a.AsDouble()) {
    return std::bit_cast<uint64_t>(*d) == std::bit_cast<uint64_t>(*b.AsDouble());
  }
  // For records this recurses through the operators below, so nested doubles are compared by bits
  // too.
  return a.data == b.data;
}

bool operator==(const SerialRecord& a, const SerialRecord& b) { return a.fields == b.fields; }

bool operator==(const SerialField& a, const SerialField& b) {
  return a.name == b.name && a.value == b.value;
}

std::vector<uint8_t> Serialize(const SerialValue& value) {
  Writer w;
  w.out.assign(std::begin(kMagic), std::end(kMagic));
  w.U8(kSerialFormatVersion);
  w.Value(value);
  // out is a member, not a local variable, so without the move it would be copied.
  return std::move(w.out);
}

std::optional<SerialValue> Deserialize(std::span<const uint8_t> bytes, std::string* error) {
  auto fail = [&](std::string why) -> std::optional<SerialValue> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  // The size test comes first so that memcmp never reads past a short or empty span.
  if (bytes.size() < sizeof kMagic || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
    return fail("not serialized data (bad magic)");
  }
  Reader r(bytes, sizeof kMagic);
  uint8_t version = 0;
  if (!r.U8(&version)) return fail("missing format version");
  if (version != kSerialFormatVersion) {
    return fail("unsupported format version " + std::to_string(version));
  }
  SerialValue value;
  if (!r.Value(&value, 0)) return fail(r.error);
  if (r.Remaining() != 0) {
    return fail(std::to_string(r.Remaining()) + " unexpected bytes after the value");
  }
  return value;
}

std::vector<uint8_t> SerializeText(std::string_view text) { return Serialize(SerialValue(text)); }

std::optional<std::string> DeserializeText(std::span<const uint8_t> bytes, std::string* error) {
  auto value = Deserialize(bytes, error);
  if (!value) return std::nullopt;
  if (const std::string* s = value->AsString()) return *s;
  // Covers only valid data of another type; for a decoding failure Deserialize has already set the
  // message.
  if (error) *error = "serialized value is not a text";
  return std::nullopt;
}

}  // namespace bf
