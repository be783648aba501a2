/*
 * Looks up authored texts in a single language table that is loaded on first use and then kept in
 * static state. Data picks the language, GetLocalizedData reads and checks the resource, and KeyOf
 * makes the ids both for storing rows and for finding them. A component translates its label when
 * enabled and keeps the authored text, so ChooseLanguage can drop the table and translate again
 * from the source instead of from an earlier translation.
 */
#include "localization/LocalizedText.h"

#include <filesystem>

#include "boot/GameStatics.h"
#include "persistence/Utilities.h"
#include "platform/canvas/Label.h"
#include "platform/core/Asset.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/io/Application.h"
#include "platform/io/Csv.h"
#include "platform/io/ObjectSerializer.h"
#include "platform/services/Prefs.h"

EFIGSLanguage LocalizedText::Language = EFIGSLanguage::None;
std::optional<std::map<std::string, std::string>> LocalizedText::_data;
std::string LocalizedText::_inUse;

namespace {

// Unicode's white space (the separators, the ASCII controls and U+0085), by code point.
bool IsWhiteSpace(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

// The code point at s[i] and its length in bytes; a broken sequence reads as one byte.
std::pair<char32_t, size_t> NextCodePoint(std::string_view s, size_t i) {
  auto b = static_cast<unsigned char>(s[i]);
  // The high bits of the first byte give the length: 0xC2 >> 5 is 6, so two bytes. A stray
  // continuation byte matches no case and gets 0.
  size_t len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
  if (len == 0 || i + len > s.size()) return {0xFFFD, 1};
  if (len == 1) return {b, 1};
  // The mask keeps the payload bits of the first byte. For C2 A0 it is 0x1F, leaving 2; then (2 <<
  // 6) | 0x20 = 0xA0, the no-break space.
  char32_t c = b & (0x7F >> len);
  for (size_t k = 1; k < len; ++k) {
    auto n = static_cast<unsigned char>(s[i + k]);
    if ((n >> 6) != 0x2) return {0xFFFD, 1};
    c = (c << 6) | (n & 0x3F);
  }
  return {c, len};
}

}  // namespace

std::string LocalizedText::RemoveWhitespace(std::string_view input) {
  std::string out;
  out.reserve(input.size());
  for (size_t i = 0; i < input.size();) {
    auto [c, len] = NextCodePoint(input, i);
    // A broken byte reads as U+FFFD, which is not white space, so it is copied through unchanged.
    if (!IsWhiteSpace(c)) out.append(input.substr(i, len));
    i += len;
  }
  return out;
}

// Sources that differ only in white space, such as "X {0} bonus" and "X{0}bonus", share a key, so
// a changed line break in a scene does not lose the translation.
std::string LocalizedText::KeyOf(std::string_view source) {
  return Utilities::GenerateUniqueId(bf::SerialValue(RemoveWhitespace(source)));
}

std::map<std::string, std::string> LocalizedText::GetLocalizedData(const std::string& file) {
  bf::Log::Info("Device Language : " + file);
  bf::Log::Info("EFIG LangSetInScript : " + std::string(EFIGSLanguageName(Language)));
  std::map<std::string, std::string> table;
  std::string name = Language != EFIGSLanguage::None ? std::string(EFIGSLanguageName(Language)) : file;
  // Only a language name the engine knows becomes part of a resource path.
  auto known = bf::KnownLanguageName(name);
  if (!known || *known != name) return table;
  // A language the game ships a table for must have a sound one; any other language simply shows
  // the authored texts. A table that does not load whole is not used at all: half a table would
  // mix two languages on one screen.
  bool shipped = false;
  // None and English are left out because the authored texts serve for them; their lack of a table
  // is not logged.
  for (const char* n : bf::EnumNames<EFIGSLanguage>::names)
    shipped = shipped || (name == n && name != "None" && name != "English");
  const std::string path = "Localization/" + name;
  auto refuse = [&](const std::string& why) {
    if (shipped) bf::Log::Notice(path + ": " + why + ": the table is not used, the authored texts show");
    return std::map<std::string, std::string>();
  };
  auto asset = bf::Resources::Load<bf::TextAsset>(path);
  if (!asset) {
    std::error_code ec;
    // The error code overload keeps a file system error from throwing; such an error is then
    // reported as a missing table.
    const bool there = std::filesystem::exists(std::filesystem::path(bf::Resources::Root()) / (path + ".csv"), ec);
    return refuse(there ? "cannot be read" : "missing");
  }
  bf::CsvResult csv = bf::ParseCsv(asset->text);
  if (!csv.ok) return refuse("line " + std::to_string(csv.errorLine) + ": " + csv.error);
  for (const bf::CsvRow& row : csv.rows) {
    if (row.size() < 2) continue;
    // When two rows have the same key, the later one wins.
    table[KeyOf(row[0])] = row[1];
  }
  if (table.empty()) return refuse("empty");
  return table;
}

const std::map<std::string, std::string>& LocalizedText::Data() {
  // An empty table still counts as built, so a language without one is not looked for again at
  // every text.
  if (!_data) {
    GameStatics::Register(&LocalizedText::ResetStatics);
    const EFIGSLanguage chosen = ChosenLanguage();
    const std::string wanted = chosen != EFIGSLanguage::None ? std::string(EFIGSLanguageName(chosen))
                                                             : std::string(bf::Application::SystemLanguage());
    _data = GetLocalizedData(wanted);
    _inUse = "English";  // the authored texts
    // A forced Language overrides the wanted name here just as it does in GetLocalizedData, so the
    // name recorded is that of the table really loaded.
    if (!_data->empty()) _inUse = Language != EFIGSLanguage::None ? std::string(EFIGSLanguageName(Language)) : wanted;
  }
  return *_data;
}

const std::string& LocalizedText::TableInUse() {
  // _inUse is filled in by Data, so the table has to be built before the name is returned.
  Data();
  return _inUse;
}

EFIGSLanguage LocalizedText::ChosenLanguage() {
  const std::string name = bf::Prefs::GetString("Language");
  // Starting at 1 keeps a stored "None" from matching; it ends as None below, as does an absent or
  // unknown name.
  for (int i = 1; i < static_cast<int>(std::size(bf::EnumNames<EFIGSLanguage>::names)); ++i)
    if (name == bf::EnumNames<EFIGSLanguage>::names[i]) return static_cast<EFIGSLanguage>(i);
  return EFIGSLanguage::None;
}

EFIGSLanguage LocalizedText::CurrentLanguage() {
  const std::string& table = TableInUse();
  for (int i = 1; i < static_cast<int>(std::size(bf::EnumNames<EFIGSLanguage>::names)); ++i)
    if (table == bf::EnumNames<EFIGSLanguage>::names[i]) return static_cast<EFIGSLanguage>(i);
  // A table whose language is not in the enumeration also ends here and reads as English.
  return EFIGSLanguage::English;
}

void LocalizedText::ChooseLanguage(EFIGSLanguage language) {
  if (language == EFIGSLanguage::None)
    bf::Prefs::DeleteKey("Language");
  else
    bf::Prefs::SetString("Language", EFIGSLanguageName(language));
  if (std::string error; !bf::Prefs::Save(&error)) bf::Log::Warning("the language choice is not saved: " + error);
  // The old table must go before the labels are walked, or they would be translated with it again.
  // A failed save does not stop the switch.
  ResetData();
  if (bf::World::HasCurrent())
    for (LocalizedText* t : bf::World::Current().FindAll<LocalizedText>())
      if (bf::Label* label = t->TextComponent(); label && t->isLocalized && !t->source_.empty())
        label->SetText(GetLocalizedText(t->source_));
}

void LocalizedText::ResetData() {
  _data.reset();
  _inUse.clear();
}

void LocalizedText::ResetStatics() {
  _data.reset();
  _inUse.clear();
  Language = EFIGSLanguage::None;
}

std::string LocalizedText::GetLocalizedText(const std::string& defaultText) {
  const auto& table = Data();
  if (table.empty()) return defaultText;
  auto it = table.find(KeyOf(defaultText));
  return it != table.end() ? it->second : defaultText;
}

std::string LocalizedText::GetLocalizedText(const std::string& defaultText, const std::string& value) {
  std::string text = GetLocalizedText(defaultText);
  // Just the first "{0}" is replaced; a translation without one is returned without the value.
  if (size_t at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, value);
  return text;
}

bf::Label* LocalizedText::TextComponent() {
  if (!_text) _text.Reset(Owner()->GetComponent<bf::Label>());
  return _text.Get();
}

void LocalizedText::OnEnable() {
  if (isLocalized) return;
  bf::Label* label = TextComponent();
  if (!label || label->text.empty()) return;
  // The authored text has to be kept before SetText overwrites it. A label that is still empty
  // returned above with isLocalized off, so a later enable tries again.
  source_ = label->text;
  label->SetText(GetLocalizedText(label->text));
  isLocalized = true;
}

void RegisterLocalizationTypes() {
  // A scene can set this field to keep a label from being translated.
  bf::TypeRegistry::RegisterComponent<LocalizedText>("LocalizedText").Field("isLocalized", &LocalizedText::isLocalized);
}
