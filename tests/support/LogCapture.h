#pragma once
// Collects every log line while it lives, for tests that check messages.

#include "base/LogListener.h"
#include "base/Message.h"

#include <string>
#include <vector>

struct CapturedLine {
    LogLevel level;
    std::wstring text;  // as dispatched
    std::string utf8;   // as the stderr listener would print it
};

class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<CapturedLine>& Lines() const { return lines; }
    // The lines as printed, one per entry.
    std::vector<std::string> Texts() const;
    // The lines as "LEVEL LINE", the level as its number: checks of both.
    std::vector<std::string> LevelsAndTexts() const;
    // Number of lines at exactly this level.
    int Count(LogLevel level) const;
    // True when some line equals prefix + message exactly.
    bool Has(const std::string& line) const;
    void Clear() { lines.clear(); }

private:
    void OnLine(LogLevel level, const wchar_t* line);
    std::vector<CapturedLine> lines;
};

// The line a message logs with these arguments, as printed (see Texts).
template <class... Args>
std::string MessageLine(MessageFor<std::type_identity_t<Args>...> message, Args... args) {
    return LineToUtf8(FormatMessage(message, args...).c_str());
}
// The same line at its level, as LevelsAndTexts shows it.
template <class... Args>
std::string LeveledLine(MessageFor<std::type_identity_t<Args>...> message, Args... args) {
    return std::to_string(message.Get().level) + " " + MessageLine(message, args...);
}

// line cut where open stands in it, for a line whose rest a test cannot know
// (a library's error text, an offset): build the line with open as that
// argument. The whole line when open is not in it.
std::string LineUpTo(const std::string& line, const std::string& open);
