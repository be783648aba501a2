/*
 * Sends sound messages to one process-wide sink, or to stderr while none is set; one mutex guards
 * both replacing and calling it, so a sink must not call either function.
 */
#include "platform/sound/SoundLog.h"

#include <cstdio>
#include <mutex>

namespace bf {
namespace {

std::mutex& SinkLock() {
    static std::mutex m;
    return m;
}
SoundLogSink& Sink() {
    static SoundLogSink sink;
    return sink;
}

}  // namespace

void SetSoundLogSink(SoundLogSink sink) {
    std::lock_guard g(SinkLock());
    Sink() = std::move(sink);
}

void SoundLog(std::string_view message) {
    std::lock_guard g(SinkLock());
    if (Sink()) {
        Sink()(message);
    } else {
        std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
    }
}

}  // namespace bf
