#include "platform/sound/QuietAlsa.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "platform/sound/SoundLog.h"

#ifdef __linux__
#include <dlfcn.h>
#endif

namespace bf {

#ifdef __linux__
namespace {

// ALSA's snd_lib_error_handler_t, declared here so that the game needs no ALSA headers.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err, const char* fmt, ...);
using SetHandler = int (*)(AlsaErrorHandler);

void ToSoundLog(const char* file, int line, const char* function, int err, const char* fmt, ...) {
  char text[512];
  va_list args;
  va_start(args, fmt);
  std::vsnprintf(text, sizeof text, fmt, args);
  va_end(args);
  std::string message = std::string("audio: ALSA: ") + (function ? function : "?") + ": " + text;
  if (err != 0) message += " (error " + std::to_string(err) + ")";
  (void)file;
  (void)line;
  SoundLog(message);
}

}  // namespace

void QuietAlsa() {
  static bool done = false;
  if (done) return;
  done = true;
  // The same library SDL uses: a soname is loaded once per process, so the handler set here is
  // the one its ALSA calls report through. The handle stays open for the process's life.
  void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
  if (!alsa) return;
  if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(ToSoundLog);
}

#else

void QuietAlsa() {}

#endif

}  // namespace bf
