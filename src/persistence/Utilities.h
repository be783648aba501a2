#pragma once
#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "persistence/SerialJson.h"
#include "platform/core/TypeRegistry.h"
#include "platform/io/ObjectSerializer.h"

// Save storage and small shared helpers.
//
// A save of key K is the file <folder>/K<extension> plus its checksum in the stored settings
// under K+"MD5". To survive a crash at any point of a save, a checksummed save also keeps:
//   - <file>.prev with the previous good content and its checksum under K+"MD5Prev";
//   - K+"MD5Pending": the checksum of the content being written, stored before the file is
//     replaced and removed once the new checksum is in place.
// Every checksum step is written twice: to the stored settings and, right after, to <file>.MD5
// beside the save ("key value" lines, the same keys), so a lost or damaged settings store still
// verifies an unedited save, and a crash between the two writes loses nothing.
// The load takes the file when it matches K+"MD5" (or, while a save was interrupted, the pending
// checksum) in either store and its content decodes to what the caller reads (the typed load: a
// record). When it does not, for whatever reason, the load falls back to the previous generation
// and logs one line; the damaged file is moved aside (SaveQuarantine.h). When neither generation
// is good, both are moved aside and the load returns nothing, so the fresh record that follows
// overwrites nothing a person could recover. A damaged file that cannot be moved aside is never
// replaced: the saves of its key fail until it can be. An edited file never loads.
class Utilities {
 public:
  enum class ESaveTypes { Readable = 0, Unreadable = 1 };
  enum class EAspectRatio { Aspect_3_4 = 0, Aspect_9_16, Aspect_10_16, Aspect_2_3, Aspect_9_195, AspectUnkown };

  // Folder of the save files: the persistent data folder joined with "Save" until set.
  static std::string SavePath();
  static void SetSavePath(std::string folder);
  static std::string SaveExtensionName;  // ".cup"
  static ESaveTypes DataSaveType;        // Unreadable

  // Stores the text; returns it (Readable) or its Base64 layer (Unreadable). Throws
  // std::runtime_error on any file or serializer failure (the stored checksum is then unchanged).
  static std::string SaveJson(const std::string& data, const std::string& key,
                              const std::optional<std::string>& location = std::nullopt,
                              const std::optional<std::string>& extension = std::nullopt, bool useChecksum = false);
  // The text back, or nothing when missing, failing its checksum or unreadable.
  static std::optional<std::string> LoadJsonData(const std::string& key,
                                                 const std::optional<std::string>& location = std::nullopt,
                                                 const std::optional<std::string>& extension = std::nullopt,
                                                 bool useChecksum = false);
  // The record built from the text: starts from T's defaults, then from_json(json, T&) fills it.
  // A text that does not make a T counts as a damaged save (the previous generation loads). A T
  // with a RecordShapeError(json, const T&) overload is also checked by it.
  template <typename T>
  static std::optional<T> LoadJsonData(const std::string& key, const std::optional<std::string>& location,
                                       const std::optional<std::string>& extension, bool useChecksum) {
    auto build = [](const std::string& text, std::string* why) -> std::optional<T> {
      try {
        auto j = nlohmann::json::parse(text);
        T record{};
        if constexpr (requires { RecordShapeError(j, record); }) {
          if (auto e = RecordShapeError(j, record)) {
            if (why) *why = *e;
            return std::nullopt;
          }
        }
        from_json(j, record);
        return record;
      } catch (const std::exception& e) {
        if (why) *why = e.what();
        return std::nullopt;
      }
    };
    auto text = LoadJsonText(key, location, extension, useChecksum,
                             [&](const std::string& t, std::string* why) { return build(t, why).has_value(); });
    if (!text) return std::nullopt;
    return build(*text, nullptr);
  }
  using TextCheck = std::function<bool(const std::string& text, std::string* why)>;
  // LoadJsonData, with the texts that isRecord refuses counted as damaged generations.
  static std::optional<std::string> LoadJsonText(const std::string& key, const std::optional<std::string>& location,
                                                 const std::optional<std::string>& extension, bool useChecksum,
                                                 const TextCheck& isRecord);
  // The text of a save file's bytes in the current form, checksum aside (none when the layers do
  // not decode).
  static std::optional<std::string> DecodeSaveText(const std::string& fileBytes);
  // Forgets the damaged files held back from saving (tests: a new process).
  static void ResetStatics();

  // The Unreadable layers applied to a serializer value instead of a text.
  static void Save(const bf::SerialValue& data, const std::string& key,
                   const std::optional<std::string>& location = std::nullopt,
                   const std::optional<std::string>& extension = std::nullopt, bool useChecksum = false);
  static std::optional<bf::SerialValue> Load(const std::string& key,
                                             const std::optional<std::string>& location = std::nullopt,
                                             const std::optional<std::string>& extension = std::nullopt,
                                             bool useChecksum = false);

  // Decimal of the first six bytes (big-endian) of the SHA-256 of the value's serializer bytes.
  static std::string GenerateUniqueId(const bf::SerialValue& data);
  // Records with a to_json are hashed through their JSON form.
  template <typename T>
    requires requires(nlohmann::json& j, const T& t) { to_json(j, t); }
  static std::string GenerateUniqueId(const T& record) {
    nlohmann::json j;
    to_json(j, record);
    return GenerateUniqueId(JsonToSerial(j));
  }
  // Unique id of a fresh random 128-bit identifier.
  static std::string GenerateUniqueId();

  static std::optional<std::vector<uint8_t>> ObjectToByteArray(const bf::SerialValue* value);
  static std::optional<bf::SerialValue> ByteArrayToObject(std::span<const uint8_t> bytes);
  static bf::SerialValue Clone(const bf::SerialValue& source);

  // Rounded to `digits` decimals, ties to the even digit.
  static float RoundTo(float value, int digits);
  static int LimitToRange(int value, int inclusiveMinimum, int inclusiveMaximum);
  static float Fraction(float num, float percentage);
  static bool DifferenceCompare(float value, float other, float tolerance);
  static float GetRandomNumberAround(float inValue, float up, float down);
  // The runs of digits in the text, as integers (throws std::out_of_range for a run beyond int).
  static std::vector<int> GetIntFromString(const std::string& inString);
  static uint32_t TryParseConvinience(const std::string& str, uint32_t failResult);
  // The member named by the text (EnumNames<T> must be specialised), or defaultValue.
  template <typename T>
  static T ToEnum(const std::string& value, T defaultValue) {
    if (value.empty()) return defaultValue;
    int i = 0;
    for (const char* n : bf::EnumNames<T>::names) {
      if (value == n) return static_cast<T>(i);
      ++i;
    }
    return defaultValue;
  }
  // Upper-case hex MD5 of the value's serializer bytes.
  static std::string GetMD5CheckSum(const bf::SerialValue& input);
  // One MD5 over every file below the folder in path order: each file's path, then its bytes.
  static std::string CreateDirectoryMd5(const std::string& srcPath);
  static void Empty(const std::string& directory);
  static void SetEnvironmentVariableForSerialization() {}  // nothing to prepare on this platform
  static EAspectRatio GetAspectRatio();

  // Checksum as stored in the settings: the unique id of the content's 16-byte MD5 digest.
  static std::string ChecksumOf(std::string_view fileBytes);
  // Save file of a key (folder and extension as the save operations pick them).
  static std::string SaveFilePath(const std::string& key, const std::optional<std::string>& location,
                                  const std::optional<std::string>& extension);
};
