/*
 * Turns game records into save files and back, and holds the small number, text, hash and folder
 * helpers used around them. A text save goes through SaveJson, which layers it as DataSaveType
 * asks and hands the bytes to savefiles; LoadJsonText comes back the same way and gives savefiles
 * a callback that judges each candidate generation. Save and Load do the same for serializer
 * values. The folder, extension and save type are process-wide state, so a load finds and decodes
 * a file only under the settings it was saved with.
 */
#include "persistence/Utilities.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <cctype>
#include <stdexcept>

#include "persistence/SaveGenerations.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Screen.h"
#include "platform/io/Application.h"
#include "platform/io/AtomicFile.h"
#include "platform/io/Digest.h"
#include "platform/io/Uuid.h"
#include "platform/services/Prefs.h"

namespace fs = std::filesystem;
using bf::Prefs;

std::string Utilities::SaveExtensionName = ".cup";
// Picks the layers for SaveJson and DecodeSaveText only; Save and Load use the Unreadable layers
// whatever it says.
Utilities::ESaveTypes Utilities::DataSaveType = Utilities::ESaveTypes::Unreadable;

namespace {

// A function-local static is built on first use, so SetSavePath works even when called during
// another file's static initialisation.
std::optional<std::string>& SavePathOverride() {
  static std::optional<std::string> p;
  return p;
}

constexpr std::string_view kBom = "\xEF\xBB\xBF";

// Strips repeated marks at both ends. The size test must come before each compare: on a shorter
// text, size() - 3 would wrap around to a huge offset and compare would throw.
std::string StripBom(std::string s) {
  while (s.size() >= kBom.size() && s.compare(0, kBom.size(), kBom) == 0) s.erase(0, kBom.size());
  while (s.size() >= kBom.size() && s.compare(s.size() - kBom.size(), kBom.size(), kBom) == 0)
    s.erase(s.size() - kBom.size());
  return s;
}

// Adds the two outer layers to bytes that are already serialized. A text save is therefore
// serialized, Base64-encoded and serialized again, and DecodeUnreadable peels off just these outer
// two, leaving its caller to deserialize the rest.
std::string EncodeUnreadable(std::span<const uint8_t> inner) {
  const std::string b64 = bf::Base64Encode(inner);
  auto outer = bf::SerializeText(b64);
  return std::string(outer.begin(), outer.end());
}

// Inner serializer bytes of an Unreadable file, or nothing.
std::optional<std::vector<uint8_t>> DecodeUnreadable(const std::string& file) {
  auto b64 = bf::DeserializeText(std::span(reinterpret_cast<const uint8_t*>(file.data()), file.size()));
  if (!b64) return std::nullopt;
  return bf::Base64Decode(*b64);
}

}  // namespace

std::string Utilities::SavePath() {
  if (SavePathOverride()) return *SavePathOverride();
  return (bf::Application::PersistentDataPath() / "Save").string();
}
void Utilities::SetSavePath(std::string folder) { SavePathOverride() = std::move(folder); }

// The extension is appended to the key as plain text, so a custom one must bring its own dot. The
// key "a" with the default gives "a.cup".
std::string Utilities::SaveFilePath(const std::string& key, const std::optional<std::string>& location,
                                    const std::optional<std::string>& extension) {
  const std::string folder = location ? *location : SavePath();
  return (fs::path(folder) / (key + (extension ? *extension : SaveExtensionName))).string();
}

// The raw digest bytes, not their hex form, are wrapped as a string value and hashed again by
// GenerateUniqueId. Changing any step here would make checksums already stored stop matching.
std::string Utilities::ChecksumOf(std::string_view fileBytes) {
  const bf::Md5Digest d = bf::Md5(fileBytes);
  return GenerateUniqueId(bf::SerialValue(std::string(reinterpret_cast<const char*>(d.data()), d.size())));
}

std::string Utilities::SaveJson(const std::string& data, const std::string& key,
                                const std::optional<std::string>& location,
                                const std::optional<std::string>& extension, bool useChecksum) {
  const std::string folder = location ? *location : SavePath();
  const std::string path = SaveFilePath(key, location, extension);
  if (DataSaveType == ESaveTypes::Readable) {
    savefiles::WriteSaveFile(folder, path, key, data, useChecksum);
    return data;
  }
  const auto inner = bf::SerializeText(data);
  // This is the middle layer, returned to the caller; the file itself gets one more serializer
  // layer around it from EncodeUnreadable.
  const std::string b64 = bf::Base64Encode(inner);
  savefiles::WriteSaveFile(folder, path, key, EncodeUnreadable(inner), useChecksum);
  return b64;
}

std::optional<std::string> Utilities::DecodeSaveText(const std::string& fileBytes) {
  if (DataSaveType == ESaveTypes::Readable) return StripBom(fileBytes);
  auto inner = DecodeUnreadable(fileBytes);
  if (!inner) return std::nullopt;
  auto text = bf::DeserializeText(*inner);
  if (!text) return std::nullopt;
  return StripBom(*text);
}

std::optional<std::string> Utilities::LoadJsonData(const std::string& key, const std::optional<std::string>& location,
                                                   const std::optional<std::string>& extension, bool useChecksum) {
  return LoadJsonText(key, location, extension, useChecksum, nullptr);
}

std::optional<std::string> Utilities::LoadJsonText(const std::string& key, const std::optional<std::string>& location,
                                                   const std::optional<std::string>& extension, bool useChecksum,
                                                   const TextCheck& isRecord) {
  try {
    const std::string folder = location ? *location : SavePath();
    // A generation whose layers do not decode, or whose text is not a record, is as damaged as
    // one that fails its checksum.
    auto accept = [&](const std::string& bytes, std::string* why) {
      // The decoded text is used only for the verdict. ReadSaveFile hands back file bytes, so the
      // accepted generation is decoded once more below.
      auto text = DecodeSaveText(bytes);
      if (!text) {
        *why = "its layers do not decode";
        return false;
      }
      return !isRecord || isRecord(*text, why);
    };
    auto file = savefiles::ReadSaveFile(folder, SaveFilePath(key, location, extension), key, useChecksum, accept);
    if (!file) return std::nullopt;
    return DecodeSaveText(*file);
  } catch (const bf::AtomicFileKilled&) {
    // Handlers are tried in order, so this one stays first: a kill goes on to the caller, while
    // other standard exceptions turn into an empty result.
    throw;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// The save path, extension and save type keep their current values.
void Utilities::ResetStatics() { savefiles::ForgetHeldBack(); }

void Utilities::Save(const bf::SerialValue& data, const std::string& key, const std::optional<std::string>& location,
                     const std::optional<std::string>& extension, bool useChecksum) {
  const std::string folder = location ? *location : SavePath();
  savefiles::WriteSaveFile(folder, SaveFilePath(key, location, extension), key, EncodeUnreadable(bf::Serialize(data)),
                useChecksum);
}

std::optional<bf::SerialValue> Utilities::Load(const std::string& key, const std::optional<std::string>& location,
                                               const std::optional<std::string>& extension, bool useChecksum) {
  try {
    const std::string folder = location ? *location : SavePath();
    auto accept = [](const std::string& bytes, std::string* why) {
      auto inner = DecodeUnreadable(bytes);
      // Both stages must succeed: the outer layers have to open and the inner bytes have to form a
      // value, or this generation is refused.
      if (inner && bf::Deserialize(*inner)) return true;
      *why = "its layers do not decode";
      return false;
    };
    auto file = savefiles::ReadSaveFile(folder, SaveFilePath(key, location, extension), key, useChecksum, accept);
    if (!file) return std::nullopt;
    auto inner = DecodeUnreadable(*file);
    if (!inner) return std::nullopt;
    return bf::Deserialize(*inner);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::string Utilities::GenerateUniqueId(const bf::SerialValue& data) {
  const auto bytes = bf::Serialize(data);
  const bf::Sha256Digest h = bf::Sha256(bytes);
  uint64_t n = 0;
  // Shifts in one byte at a time, highest first: bytes 0, 0, 0, 0, 1, 2 give 1 * 256 + 2 = 258.
  // Six bytes fit 48 bits, so the number never overflows; it is not zero-padded, so the text
  // length varies.
  for (int i = 0; i < 6; ++i) n = (n << 8) | h[i];
  return std::to_string(n);
}

std::string Utilities::GenerateUniqueId() {
  const bf::Uuid u = bf::Uuid::Random();
  return GenerateUniqueId(bf::SerialValue(std::string(reinterpret_cast<const char*>(u.bytes.data()), u.bytes.size())));
}

std::optional<std::vector<uint8_t>> Utilities::ObjectToByteArray(const bf::SerialValue* value) {
  if (!value) return std::nullopt;
  return bf::Serialize(*value);
}

std::optional<bf::SerialValue> Utilities::ByteArrayToObject(std::span<const uint8_t> bytes) {
  return bf::Deserialize(bytes);
}

// Copies by a round trip through the serializer, so the result shares nothing with the source. If
// the bytes do not read back, a default value is returned.
bf::SerialValue Utilities::Clone(const bf::SerialValue& source) {
  auto copy = bf::Deserialize(bf::Serialize(source));
  return copy ? *copy : bf::SerialValue();
}

// RoundTo(0.125, 2) scales to 12.5, rounds to the even 12 and returns 0.12.
float Utilities::RoundTo(float value, int digits) {
  // Scale in double so that the decimal step itself adds no error; nearbyint rounds ties to even.
  const double scale = std::pow(10.0, digits);
  return static_cast<float>(std::nearbyint(static_cast<double>(value) * scale) / scale);
}

int Utilities::LimitToRange(int value, int inclusiveMinimum, int inclusiveMaximum) {
  if (value < inclusiveMinimum) return inclusiveMinimum;
  if (value > inclusiveMaximum) return inclusiveMaximum;
  return value;
}

// The percentage is on a 0 to 100 scale: Fraction(200, 15) is about 30.
float Utilities::Fraction(float num, float percentage) { return percentage / 100.0f * num; }

// The comparison is strict, so a tolerance of 0 is false even for equal values.
bool Utilities::DifferenceCompare(float value, float other, float tolerance) {
  return std::fabs(value - other) < tolerance;
}

// Draws one bound on each side of inValue, then a value between them, so results gather near
// inValue. With 10, up 4 and down 2, the bounds fall in 8 to 10 and 10 to 14. Each call makes
// three random draws.
float Utilities::GetRandomNumberAround(float inValue, float up, float down) {
  const float low = bf::Random::Range(inValue - down, inValue);
  const float high = bf::Random::Range(inValue, inValue + up);
  return bf::Random::Range(low, high);
}

// Signs and decimal points are separators too: "a-12b3.5" gives 12, 3 and 5.
std::vector<int> Utilities::GetIntFromString(const std::string& inString) {
  // The pieces between runs of non-digits ("\\D+"), empty ones skipped.
  std::vector<int> out;
  size_t i = 0;
  while (i < inString.size()) {
    while (i < inString.size() && !std::isdigit(static_cast<unsigned char>(inString[i]))) ++i;
    const size_t start = i;
    while (i < inString.size() && std::isdigit(static_cast<unsigned char>(inString[i]))) ++i;
    // Happens when the text ends in non-digits. Without this, the empty run would fail to parse
    // and throw.
    if (i == start) continue;
    int v = 0;
    auto [p, ec] = std::from_chars(inString.data() + start, inString.data() + i, v);
    if (ec != std::errc()) throw std::out_of_range("\"" + inString.substr(start, i - start) + "\" is beyond a 32-bit integer");
    out.push_back(v);
  }
  return out;
}

uint32_t Utilities::TryParseConvinience(const std::string& str, uint32_t failResult) {
  size_t b = str.find_first_not_of(" \t\r\n");
  size_t e = str.find_last_not_of(" \t\r\n");
  if (b == std::string::npos) return failResult;
  std::string_view s(str.data() + b, e - b + 1);
  // from_chars accepts no leading plus, so one is dropped here; a minus still fails for an
  // unsigned target.
  if (!s.empty() && s[0] == '+') s.remove_prefix(1);
  uint32_t v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // Parsing must reach the end of the trimmed text, so "12abc" and "1 2" give failResult, as does
  // 4294967296, one past the 32-bit range.
  if (ec != std::errc() || p != s.data() + s.size() || s.empty()) return failResult;
  return v;
}

std::string Utilities::GetMD5CheckSum(const bf::SerialValue& input) {
  const auto bytes = bf::Serialize(input);
  const bf::Md5Digest d = bf::Md5(bytes);
  return bf::ToHex(d, /*upperCase=*/true);
}

std::string Utilities::CreateDirectoryMd5(const std::string& srcPath) {
  std::vector<fs::path> files;
  for (auto& e : fs::recursive_directory_iterator(srcPath))
    if (e.is_regular_file()) files.push_back(e.path());
  // Directory iteration order is unspecified; without sorting, the same files could give different
  // digests.
  std::sort(files.begin(), files.end());
  std::string all;
  for (auto& f : files) {
    // The path includes srcPath as the caller spelled it, so the same content under another folder
    // gives another digest.
    all += f.string();
    if (auto bytes = bf::ReadFile(f)) all += *bytes;
  }
  return bf::Md5Hex(all);
}

void Utilities::Empty(const std::string& directory) {
  std::vector<fs::path> files, dirs;
  // Entries are listed before anything is deleted, because removing them during iteration leaves
  // it unspecified what the iterator still reports. The directory itself stays.
  for (auto& e : fs::directory_iterator(directory)) (e.is_directory() ? dirs : files).push_back(e.path());
  for (auto& f : files) fs::remove(f);
  for (auto& d : dirs) fs::remove_all(d);
}

Utilities::EAspectRatio Utilities::GetAspectRatio() {
  const int h = bf::Screen::Height();
  if (h == 0) return EAspectRatio::AspectUnkown;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(bf::Screen::Width()) / h);
  // Keeps four characters for an exact text match against the table: 1080 by 1920 is 0.5625,
  // printed as "0.56", which selects Aspect_9_16. A neighbouring value such as "0.57" matches no
  // row.
  const std::string text = std::string(buf).substr(0, 4);
  struct Entry {
    const char* a;
    const char* b;
    const char* name;
    EAspectRatio result;
  };
  static const Entry kTable[] = {
      {"1.33", "0.75", "4:3", EAspectRatio::Aspect_3_4},   {"0.56", "1.77", "9:16", EAspectRatio::Aspect_9_16},
      {"0.62", "1.60", "10:16", EAspectRatio::Aspect_10_16}, {"0.67", "1.50", "3:2", EAspectRatio::Aspect_2_3},
      {"0.46", "2.16", "9:19.5", EAspectRatio::Aspect_9_195},
  };
  for (auto& e : kTable)
    if (text == e.a || text == e.b) {
      bf::Log::Info(e.name);
      return e.result;
    }
  return EAspectRatio::AspectUnkown;
}
