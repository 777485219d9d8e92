#include "app/SoundLibraryLog.h"

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/core/Log.h"
#endif

namespace app {

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
namespace {

// As ALSA declares it in <alsa/error.h>, which the build does not need.
using ErrorHandler = void (*)(const char* file, int line, const char* function, int err, const char* format, ...);
using SetErrorHandler = int (*)(ErrorHandler handler);

__attribute__((format(printf, 5, 6))) void ToLog(const char* file, int line, const char* function, int err,
                                                 const char* format, ...) {
  char text[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  std::string message = std::string("ALSA: ") + (file ? file : "") + ":" + std::to_string(line) + ":(" +
                        (function ? function : "") + ") " + text;
  if (err != 0) message += std::string(": ") + std::strerror(err < 0 ? -err : err);
  engine::Log::Info(message);
}

}  // namespace

void SendSoundLibraryMessagesToLog() {
  // Loaded here and never unloaded, so that the handler is still in place
  // when SDL loads the same library to open the device.
  void* library = ::dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
  if (!library) return;
  auto set = reinterpret_cast<SetErrorHandler>(::dlsym(library, "snd_lib_error_set_handler"));
  if (set) set(ToLog);
}
#else
void SendSoundLibraryMessagesToLog() {}
#endif

}  // namespace app
