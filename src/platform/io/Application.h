#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace bf {

// The phone platform the desktop build behaves as, so platform-dependent flows still run.
enum class EmulatedPlatform { Android, IPhone, Desktop };

// "android", "ios" or "desktop" (any letter case); nothing for other text.
std::optional<EmulatedPlatform> ParsePlatform(std::string_view text);
std::string_view PlatformName(EmulatedPlatform platform);  // "android", "ios", "desktop"

// English name of the language in a POSIX locale or language code ("fr_FR.UTF-8", "pt-BR",
// "zh_TW", "de"), always one of a fixed set of names ("English", "French", ...,
// "ChineseSimplified", "ChineseTraditional"); "Unknown" for codes outside the table.
// "C" and "POSIX" read as "English".
std::string_view LanguageNameFromLocale(std::string_view code);

// One of that fixed set of names, from the name itself in any letter case ("french") or from a
// locale code ("fr_FR"); nothing for anything else, so outside text never becomes a name.
std::optional<std::string_view> KnownLanguageName(std::string_view text);

// Information about the running application, shared by the whole process.
class Application {
 public:
  static std::string_view Identifier();   // "com.balloonflight.game"
  static std::string_view ProductName();  // "Balloon Flight"
  static std::string_view VersionText();  // the build's BF_VERSION_TEXT, else "1.0.0"

  static EmulatedPlatform Platform();  // Android until set
  static void SetPlatform(EmulatedPlatform platform);

  // From LANGUAGE (first listed language the table knows), then the first of LC_ALL, LC_MESSAGES
  // and LANG that is set; English when none is. Read again on every call.
  static std::string_view SystemLanguage();
  // Emulates the device language (the runner's --language): a name KnownLanguageName accepts;
  // empty text goes back to the locale. False, and nothing changed, for any other text.
  static bool SetSystemLanguage(std::string_view name);

  // The per-user data folder: the one set, else $XDG_DATA_HOME or ~/.local/share, followed by
  // "balloon-flight". Created when asked for (a failure to create it is left to the first write).
  static std::filesystem::path PersistentDataPath();
  static void SetPersistentDataPath(std::filesystem::path folder);  // empty path restores default

  // Opens an http://, https:// or market:// address with xdg-open, started directly with its
  // argument vector (no shell) and reaped in the background. Other schemes, missing targets and
  // addresses holding white space or control characters are refused (false, nothing recorded).
  // True when the address was accepted and handed over (or recorded only, see below).
  static bool OpenUrl(std::string_view url);
  // The device's vibration motor for a moment; the desktop has none (nothing happens), a browser
  // uses its Vibration API where it has one.
  static void Vibrate(int milliseconds);
  static std::string LastOpenedUrl();  // empty until an address is accepted
  static int OpenedUrlCount();
  // Tests and headless runs: accept and record addresses without starting anything.
  static void SetUrlLaunchEnabled(bool launch);
  static bool IsUrlLaunchEnabled();
};

}  // namespace bf
