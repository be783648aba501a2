/*
 * Answers the game's questions about its surroundings: the platform to act as, the user's
 * language, the folder for saved data, and opening web addresses. Settings that can be overridden
 * live in one process-wide State, which each accessor reads or writes under its mutex. A language
 * or data folder set there wins; otherwise the answer is worked out from the environment at each
 * call. OpenUrl checks an address, records it under the lock, and only then hands it to the
 * system.
 */
#include "platform/io/Application.h"

#include <pwd.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <thread>

// POSIX leaves this declaration to the program; Launch passes it on so that the child inherits the
// environment.
extern char** environ;

#ifndef BF_VERSION_TEXT
#define BF_VERSION_TEXT "1.0.0"
#endif

namespace bf {
namespace {

struct LanguageEntry {
  std::string_view code;
  std::string_view name;
};

// ISO 639-1 codes (plus a few legacy aliases) to the names the game's localisation files use.
constexpr std::array<LanguageEntry, 48> kLanguages = {{
    {"af", "Afrikaans"},  {"ar", "Arabic"},     {"be", "Belarusian"}, {"bg", "Bulgarian"},
    {"ca", "Catalan"},    {"cs", "Czech"},      {"da", "Danish"},     {"de", "German"},
    {"el", "Greek"},      {"en", "English"},    {"es", "Spanish"},    {"et", "Estonian"},
    {"eu", "Basque"},     {"fa", "Persian"},    {"fi", "Finnish"},    {"fo", "Faroese"},
    {"fr", "French"},     {"he", "Hebrew"},     {"hi", "Hindi"},      {"hr", "Croatian"},
    {"hu", "Hungarian"},  {"id", "Indonesian"}, {"in", "Indonesian"}, {"is", "Icelandic"},
    {"it", "Italian"},    {"iw", "Hebrew"},     {"ja", "Japanese"},   {"ko", "Korean"},
    {"lt", "Lithuanian"}, {"lv", "Latvian"},    {"ms", "Malay"},      {"nb", "Norwegian"},
    {"nl", "Dutch"},      {"nn", "Norwegian"},  {"no", "Norwegian"},  {"pl", "Polish"},
    {"pt", "Portuguese"}, {"ro", "Romanian"},   {"ru", "Russian"},    {"sk", "Slovak"},
    {"sl", "Slovenian"},  {"sr", "Serbian"},    {"sv", "Swedish"},    {"th", "Thai"},
    {"tr", "Turkish"},    {"uk", "Ukrainian"},  {"vi", "Vietnamese"}, {"zh", "ChineseSimplified"},
}};

std::string Lower(std::string_view s) {
  std::string out(s);
  // The cast matters: tolower is undefined for negative values, which a plain char can hold for
  // non-ASCII bytes.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// An empty variable counts as unset, so callers fall through to their next source.
const char* Env(const char* name) {
  const char* v = std::getenv(name);
  return v && *v ? v : nullptr;
}

// The mutex guards every other field. It is not recursive, so code holding it must not call
// another Application accessor.
struct State {
  std::mutex mutex;
  EmulatedPlatform platform = EmulatedPlatform::Android;
  std::filesystem::path dataPath;
  std::string lastUrl;
  int urlCount = 0;
  bool launchUrls = true;
  std::string_view language;  // emulated device language; empty: the locale's
};

State& GetState() {
  static State state;
  return state;
}

bool AcceptableUrl(std::string_view url) {
  static constexpr std::string_view kSchemes[] = {"http://", "https://", "market://"};
  for (unsigned char c : url) {
    if (c <= 0x20 || c == 0x7f) return false;
  }
  for (std::string_view scheme : kSchemes) {
    if (url.size() > scheme.size() && Lower(url.substr(0, scheme.size())) == scheme) return true;
  }
  return false;
}

// True means that the opener was started, not that a page appeared.
bool Launch(const std::string& url) {
#ifdef __EMSCRIPTEN__
  // The page opens the address in a new tab; node has nothing to open it with.
  return EM_ASM_INT({
    if (typeof window === 'undefined') return 0;
    window.open(UTF8ToString($0), '_blank', 'noopener');  // null with noopener, opened or not
    return 1;
  }, url.c_str()) != 0;
#else
  std::string program = "xdg-open";
  // argv needs writable strings, hence the local copies. No shell is involved, so the address
  // arrives as a single argument, whatever characters it holds.
  std::string arg = url;
  char* argv[] = {program.data(), arg.data(), nullptr};
  pid_t pid = 0;
  // posix_spawnp searches PATH and returns the error number itself, zero meaning success.
  if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) return false;
  // xdg-open may wait for the browser; reap it off the main thread so it never becomes a zombie.
  std::thread([pid] {
    int status = 0;
    // A signal can interrupt the wait, so it is repeated; any other failure ends the loop.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
#endif
}

}  // namespace

void Application::Vibrate(int milliseconds) {
#ifdef __EMSCRIPTEN__
  // Browsers without the vibration call, and node, skip this silently.
  EM_ASM({ if (typeof navigator !== 'undefined' && navigator.vibrate) navigator.vibrate($0); }, milliseconds);
#else
  (void)milliseconds;
#endif
}

std::optional<EmulatedPlatform> ParsePlatform(std::string_view text) {
  std::string t = Lower(text);
  if (t == "android") return EmulatedPlatform::Android;
  if (t == "ios") return EmulatedPlatform::IPhone;
  if (t == "desktop") return EmulatedPlatform::Desktop;
  return std::nullopt;
}

// Gives the spelling that ParsePlatform accepts, so the two must change together.
std::string_view PlatformName(EmulatedPlatform platform) {
  switch (platform) {
    case EmulatedPlatform::Android:
      return "android";
    case EmulatedPlatform::IPhone:
      return "ios";
    case EmulatedPlatform::Desktop:
      return "desktop";
  }
  // Reached only by a value outside the enumerators, such as one cast from an integer.
  return "android";
}

// Returns a view of static text, "Unknown" when the code is not in the table. "pt_BR.UTF-8" is cut
// at index 2, and "pt" gives "Portuguese".
std::string_view LanguageNameFromLocale(std::string_view code) {
  // language[_territory][.codeset][@modifier], or a BCP 47 tag with '-'.
  size_t end = code.find_first_of("_-.@");
  std::string language = Lower(code.substr(0, end));
  if (language == "c" || language == "posix") return "English";
  if (language == "zh") {
    // The separator stays at the front: "zh_TW.UTF-8" leaves "_tw.utf-8", where "tw" is found at 1
    // right after '_'.
    std::string rest = Lower(end == std::string_view::npos ? "" : code.substr(end));
    // Traditional script for Taiwan, Hong Kong, Macau or an explicit "Hant" subtag.
    for (std::string_view mark : {"tw", "hk", "mo", "hant"}) {
      size_t at = rest.find(mark);
      if (at != std::string::npos && at > 0 && (rest[at - 1] == '_' || rest[at - 1] == '-')) {
        return "ChineseTraditional";
      }
    }
    return "ChineseSimplified";
  }
  for (const auto& entry : kLanguages) {
    if (entry.code == language) return entry.name;
  }
  return "Unknown";
}

// Takes a language name or a locale code, in any case. Names go first, since "German" read as a
// code would be unknown.
std::optional<std::string_view> KnownLanguageName(std::string_view text) {
  std::string lower = Lower(text);
  // The table has no entry for the traditional form, so both Chinese names are compared here.
  for (std::string_view name : {std::string_view("ChineseSimplified"), std::string_view("ChineseTraditional")}) {
    if (Lower(name) == lower) return name;
  }
  for (const auto& entry : kLanguages) {
    if (Lower(entry.name) == lower) return entry.name;
  }
  // A bare "C" or "POSIX" would come back as English below, yet names no language.
  if (text.empty() || lower == "c" || lower == "posix") return std::nullopt;
  std::string_view name = LanguageNameFromLocale(text);
  if (name == "Unknown") return std::nullopt;
  return name;
}

std::string_view Application::Identifier() { return "com.balloonflight.game"; }
std::string_view Application::ProductName() { return "Balloon Flight"; }
std::string_view Application::VersionText() { return BF_VERSION_TEXT; }

EmulatedPlatform Application::Platform() {
  std::lock_guard lock(GetState().mutex);
  return GetState().platform;
}

void Application::SetPlatform(EmulatedPlatform platform) {
  std::lock_guard lock(GetState().mutex);
  GetState().platform = platform;
}

// An empty name drops the override; an unrecognised one returns false and leaves the current
// setting alone.
bool Application::SetSystemLanguage(std::string_view name) {
  std::string_view known;
  if (!name.empty()) {
    auto found = KnownLanguageName(name);
    if (!found) return false;
    // The view refers to static text rather than to the caller's argument, so it can be kept in
    // State.
    known = *found;
  }
  std::lock_guard lock(GetState().mutex);
  GetState().language = known;
  return true;
}

std::string_view Application::SystemLanguage() {
  {
    std::lock_guard lock(GetState().mutex);
    if (!GetState().language.empty()) return GetState().language;
  }
  // LANGUAGE is a priority list: with "xx:de:en", "xx" is unknown and skipped, and "de" gives
  // "German".
  if (const char* list = Env("LANGUAGE")) {
    std::string_view rest(list);
    while (!rest.empty()) {
      size_t colon = rest.find(':');
      std::string_view item = rest.substr(0, colon);
      std::string_view name = LanguageNameFromLocale(item);
      if (!item.empty() && name != "Unknown") return name;
      rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    }
  }
  // The first variable that is set decides, even if its result is "Unknown".
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    if (const char* value = Env(var)) return LanguageNameFromLocale(value);
  }
  return "English";
}

std::filesystem::path Application::PersistentDataPath() {
  std::filesystem::path folder;
  {
    std::lock_guard lock(GetState().mutex);
    folder = GetState().dataPath;
  }
  if (folder.empty()) {
    std::filesystem::path base;
    // A relative XDG_DATA_HOME is ignored, as the XDG convention demands.
    if (const char* xdg = Env("XDG_DATA_HOME"); xdg && xdg[0] == '/') {
      base = xdg;
    } else {
      const char* home = Env("HOME");
      if (!home) {
        const passwd* pw = getpwuid(getuid());
        home = pw && pw->pw_dir ? pw->pw_dir : nullptr;
      }
      base = std::filesystem::path(home ? home : ".") / ".local" / "share";
    }
    folder = base / "balloon-flight";
  }
  std::error_code ec;
  // With the error code overload a failure does not throw; the path is returned even if the folder
  // could not be made.
  std::filesystem::create_directories(folder, ec);
  return folder;
}

// An empty path brings back the default location.
void Application::SetPersistentDataPath(std::filesystem::path folder) {
  std::lock_guard lock(GetState().mutex);
  GetState().dataPath = std::move(folder);
}

// With launching switched off, an accepted address is still recorded and reported as opened. A
// refused one leaves the record untouched.
bool Application::OpenUrl(std::string_view url) {
  if (!AcceptableUrl(url)) return false;
  bool launch;
  {
    std::lock_guard lock(GetState().mutex);
    GetState().lastUrl = std::string(url);
    ++GetState().urlCount;
    // Copied under the lock so that Launch runs without holding it.
    launch = GetState().launchUrls;
  }
  return !launch || Launch(std::string(url));
}

// Returns a copy, because another thread may replace the text once the lock is released.
std::string Application::LastOpenedUrl() {
  std::lock_guard lock(GetState().mutex);
  return GetState().lastUrl;
}

int Application::OpenedUrlCount() {
  std::lock_guard lock(GetState().mutex);
  return GetState().urlCount;
}

void Application::SetUrlLaunchEnabled(bool launch) {
  std::lock_guard lock(GetState().mutex);
  GetState().launchUrls = launch;
}

bool Application::IsUrlLaunchEnabled() {
  std::lock_guard lock(GetState().mutex);
  return GetState().launchUrls;
}

}  // namespace bf
