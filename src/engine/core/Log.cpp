/*
 * Drops lines below the minimum level, then passes the rest to one replaceable sink, or to stderr
 * when that sink is empty.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace engine {

namespace {
// A function-local static is built on first use, so logging from another file's static initialiser
// works.
LogSink& sink() {
    static LogSink s;
    return s;
}
LogLevel& minimum() {
    static LogLevel l = LogLevel::Info;
    return l;
}
}  // namespace

LogSink setLogSink(LogSink s) {
    LogSink old = std::move(sink());
    sink() = std::move(s);
    return old;
}

void setLogLevel(LogLevel m) { minimum() = m; }

void logLine(LogLevel level, std::string_view text) {
    if (level < minimum()) return;
    if (sink()) {
        sink()(level, text);
        return;
    }
    const char* prefix = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
    // A string_view need not end in a zero byte, so its length is passed along.
    std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
}

LogCapture::LogCapture() {
    // Nested captures must end in reverse order, since each puts back the sink it found.
    previous_ = setLogSink([this](LogLevel level, std::string_view t) {
        if (level == LogLevel::Error) text_ += "error: ";
        if (level == LogLevel::Warning) text_ += "warning: ";
        text_.append(t);
        text_ += '\n';
    });
}

LogCapture::~LogCapture() { setLogSink(std::move(previous_)); }

}  // namespace engine
