/*
 * Registers OnLine with the global Logger for as long as the object lives. Each line is stored
 * with its level, its wide text and its UTF-8 form, and the queries search or format those stored
 * lines.
 */
#include "LogCapture.h"

#include "base/LogListener.h"

#include <algorithm>

LogCapture::LogCapture() { Logger::Get().AddListener(Logger::Listener::Bind<&LogCapture::OnLine>(this)); }

// The listener is bound from the same member and object as in the constructor, so it matches the
// one added there and the logger stops calling into this object.
LogCapture::~LogCapture() { Logger::Get().RemoveListener(Logger::Listener::Bind<&LogCapture::OnLine>(this)); }

void LogCapture::OnLine(LogLevel level, const wchar_t* line) { lines.push_back({level, line, LineToUtf8(line)}); }

std::vector<std::string> LogCapture::Texts() const {
    std::vector<std::string> out;
    for (const auto& l : lines)
        out.push_back(l.utf8);
    return out;
}

std::vector<std::string> LogCapture::LevelsAndTexts() const {
    std::vector<std::string> out;
    for (const auto& l : lines)
        out.push_back(std::to_string(l.level) + " " + l.utf8);
    return out;
}

int LogCapture::Count(LogLevel level) const {
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const auto& l) { return l.level == level; }));
}

bool LogCapture::Has(const std::string& line) const {
    return std::any_of(lines.begin(), lines.end(), [&](const auto& l) { return l.utf8 == line; });
}

// When open is absent, find returns npos and substr(0, npos) keeps the whole line. When open
// stands at the start, the result is empty.
std::string LineUpTo(const std::string& line, const std::string& open) { return line.substr(0, line.find(open)); }
