#pragma once
#include <cstdint>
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
// The load takes the file when it matches K+"MD5" (or, while a save was interrupted, the pending
// checksum). When it does not, for whatever reason, the load falls back to the previous generation
// and logs one line; the damaged file is moved aside (SaveQuarantine.h). When neither generation
// matches its checksum, both are moved aside and the load returns nothing, so the fresh record
// that follows overwrites nothing a person could recover. An edited file never loads.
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
  template <typename T>
  static std::optional<T> LoadJsonData(const std::string& key, const std::optional<std::string>& location,
                                       const std::optional<std::string>& extension, bool useChecksum) {
    auto text = LoadJsonData(key, location, extension, useChecksum);
    if (!text) return std::nullopt;
    try {
      auto j = nlohmann::json::parse(*text);
      T record{};
      from_json(j, record);
      return record;
    } catch (const std::exception&) {
      return std::nullopt;
    }
  }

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
