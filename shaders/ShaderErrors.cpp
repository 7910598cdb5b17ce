/*
 * Turns a GLSL compiler log into errors tied to their source. ParseDriverLog splits the log at
 * line feeds and keeps each line ParseLine recognises, with its line, column and message.
 * DescribeDriverErrors and PlaceDriverErrors both map each error's line through
 * ShaderSource::OriginOf. The first writes one text line per error; the second keeps only errors
 * whose stub has a known file and turns them into editor places.
 */
#include "shaders/ShaderErrors.h"

#include <cctype>

namespace {

// Reads decimal digits at `at`; false when there are none or too many.
bool ReadNumber(std::string_view text, std::size_t& at, std::int32_t& value) {
    const std::size_t start = at;
    std::int64_t parsed = 0;
    // At most nine digits are taken, so the value stays below 1,000,000,000 and fits an int32. A
    // tenth digit makes the check below fail, so "1234567890" is rejected rather than cut short.
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) && at - start < 9)
        parsed = parsed * 10 + (text[at++] - '0');
    if (at == start || (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))))
        return false;
    value = static_cast<std::int32_t>(parsed);
    return true;
}

bool Skip(std::string_view text, std::size_t& at, std::string_view expected) {
    if (text.substr(at, expected.size()) != expected)
        return false;
    at += expected.size();
    return true;
}

bool StartsWith(std::string_view text, std::string_view start) { return text.substr(0, start.size()) == start; }

// One log line in any of the three forms; false for anything else.
bool ParseLine(std::string_view text, DriverError& error) {
    std::size_t at = 0;
    std::int32_t source = 0;
    std::int32_t line = 0;
    if (Skip(text, at, "ERROR: ")) {
        if (!ReadNumber(text, at, source) || !Skip(text, at, ":") || !ReadNumber(text, at, line) ||
            !Skip(text, at, ":"))
            return false;
    } else {
        if (!ReadNumber(text, at, source))
            return false;
        std::int32_t& column = error.column;
        if (Skip(text, at, ":")) {  // Mesa
            if (!ReadNumber(text, at, line) || !Skip(text, at, "(") || !ReadNumber(text, at, column) ||
                !Skip(text, at, "):"))
                return false;
            ++column;                      // Mesa counts columns from 0
        } else if (Skip(text, at, "(")) {  // NVIDIA
            if (!ReadNumber(text, at, line) || !Skip(text, at, ")") || !Skip(text, at, " :"))
                return false;
        } else {
            return false;
        }
        std::string_view rest = text.substr(at);
        while (!rest.empty() && rest.front() == ' ')
            rest.remove_prefix(1);
        // Only the text after the position is tested, so a line whose text there starts with
        // "warning" is dropped, while the message itself keeps the word "error".
        if (!StartsWith(rest, "error"))
            return false;
    }
    std::string_view message = text.substr(at);
    while (!message.empty() && message.front() == ' ')
        message.remove_prefix(1);
    while (!message.empty() && (message.back() == ' ' || message.back() == '\r'))
        message.remove_suffix(1);
    error.line = line;
    error.message = std::string(message);
    return true;
}

}  // namespace

namespace Shaders {

std::vector<DriverError> ParseDriverLog(std::string_view log) {
    std::vector<DriverError> errors;
    while (!log.empty()) {
        const std::size_t end = log.find('\n');
        DriverError error;
        if (ParseLine(log.substr(0, end), error))
            errors.push_back(std::move(error));
        // The last piece has no line feed. A log that ends in one stops through the empty check
        // instead, so no empty line is parsed.
        if (end == std::string_view::npos)
            break;
        log.remove_prefix(end + 1);
    }
    return errors;
}

std::vector<std::string> DescribeDriverErrors(const ShaderSource& source, std::string_view log) {
    std::vector<std::string> lines;
    for (const DriverError& error : ParseDriverLog(log)) {
        const ShaderLineOrigin origin = source.OriginOf(error.line);
        std::string line = origin.stub != nullptr ? "stub \"" + *origin.stub + "\" line " : "generated line ";
        line += std::to_string(origin.line);
        line += ": ";
        line += error.message;
        lines.push_back(std::move(line));
    }
    return lines;
}

std::vector<PlacedDriverError> PlaceDriverErrors(const ShaderSource& source, std::string_view log) {
    std::vector<PlacedDriverError> placed;
    for (const DriverError& error : ParseDriverLog(log)) {
        const ShaderLineOrigin origin = source.OriginOf(error.line);
        // OriginOf gives a file only together with a stub, so origin.stub below is non-null
        // whenever this passes.
        if (origin.file == nullptr)
            continue;
        // The driver's words, less the "error: " the editor's line has already.
        std::string_view message = error.message;
        if (message.substr(0, 7) == "error: ")
            message.remove_prefix(7);
        // A column of 0 means the driver gave none, so the place falls on the line's first column.
        placed.push_back({origin.file->Path(), origin.file->PlaceOf(origin.line, error.column > 0 ? error.column : 1),
                          "stub \"" + *origin.stub + "\": " + std::string(message)});
    }
    return placed;
}

}  // namespace Shaders
