#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "localization/EFIGSLanguage.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace bf {
class Label;
}

// Translates the authored text of the label on its object, once, the first time it is enabled
// with text; any code can translate through the same table. The table of a language is the
// comma-separated text resource "Localization/<language>": source text, translation.
class LocalizedText : public bf::Component {
 public:
  // A forced language; None uses the device language.
  static EFIGSLanguage Language;

  bool isLocalized = false;

  // The translation of defaultText, or defaultText itself when the table lacks it.
  static std::string GetLocalizedText(const std::string& defaultText);
  // A text with a value: the translation of defaultText with its "{0}" replaced by value.
  static std::string GetLocalizedText(const std::string& defaultText, const std::string& value);
  // This run's table, built on first use from the device language (or Language when forced).
  static const std::map<std::string, std::string>& Data();
  // The language of the table in use: "English" when the authored texts show (a language without a
  // table, or one whose table is missing, empty or damaged).
  static const std::string& TableInUse();
  // The table of the language named file: keys are the unique ids of the white-space-free
  // sources. Empty when the language has no table, or when the table of a shipped language is
  // missing, empty or damaged (one line naming it; none of it is used).
  static std::map<std::string, std::string> GetLocalizedData(const std::string& file);
  // input without any white-space character (Unicode's, not only ASCII's).
  static std::string RemoveWhitespace(std::string_view input);
  // The key a source text is stored under.
  static std::string KeyOf(std::string_view source);

  // The language the player chose in the settings, or None for the device language: stored in
  // the settings store under "Language".
  static EFIGSLanguage ChosenLanguage();
  // Stores the choice and applies it at once: the table is rebuilt and every label translated so
  // far is translated again from its authored text (the texts the code writes follow when it next
  // writes them).
  static void ChooseLanguage(EFIGSLanguage language);
  // The language on screen: the one a build forces, else the chosen one, else the device's
  // (English when the device's has no table).
  static EFIGSLanguage CurrentLanguage();

  // Forgets the table, so the next use builds it again (tests change the language).
  static void ResetData();
  static void ResetStatics();  // the table and Language, as at start

  bf::Label* TextComponent();

 protected:
  void OnEnable() override;

 private:
  static std::optional<std::map<std::string, std::string>> _data;
  static std::string _inUse;
  bf::Ref<bf::Label> _text;
  std::string source_;  // the authored text this label was translated from
};

void RegisterLocalizationTypes();
