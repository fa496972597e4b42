// The engine log: debug output of the game ("ВЫХОД") and errors of the engine. Never shown to
// the player. Lines go to a sink (stderr by default); tests can capture them.
#pragma once

#include <functional>
#include <sstream>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

using LogSink = std::function<void(LogLevel, std::string_view)>;

// Replaces the sink; returns the previous one. An empty sink restores stderr.
LogSink setLogSink(LogSink sink);
// Lines below this level are dropped (default: Info).
void setLogLevel(LogLevel minimum);
void logLine(LogLevel level, std::string_view text);

namespace detail {
template <class... A>
std::string concat(const A&... parts) {
    std::ostringstream s;
    (s << ... << parts);
    return s.str();
}
}  // namespace detail

template <class... A> void logInfo(const A&... parts) { logLine(LogLevel::Info, detail::concat(parts...)); }
template <class... A> void logWarning(const A&... parts) { logLine(LogLevel::Warning, detail::concat(parts...)); }
template <class... A> void logError(const A&... parts) { logLine(LogLevel::Error, detail::concat(parts...)); }

// Collects the log while alive (tests); restores the previous sink when destroyed.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    const std::string& text() const { return text_; }
    bool contains(std::string_view s) const { return text_.find(s) != std::string::npos; }
    void clear() { text_.clear(); }

private:
    std::string text_;
    LogSink previous_;
};

}  // namespace engine
