/*
 * Fills "${...}" placeholders in stub text. StubSource first copies a named value's text as it is;
 * failing that it hands the expression to Evaluate and writes the sum through GlslFloat. A
 * placeholder that does neither is logged and left in place, and text outside placeholders is
 * copied unchanged.
 */
#include "tools/author/StubSource.h"

#include "tools/author/AuthorMessages.h"

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <optional>

namespace author {

namespace {

// "a - b + 1.5": names and numbers joined by + and -, evaluated in double.
std::optional<double> Evaluate(const std::string& expression, const StubValues& values) {
    double sum = 0.0;
    double sign = 1.0;
    // wantTerm is true wherever a name or number must come next, so a leading sign, two operators
    // in a row or a trailing operator all yield nullopt. With greetings "84" and bar "1.5",
    // "greetings - bar" sums 84, sets sign -1, then gives 82.5.
    bool wantTerm = true;
    std::size_t i = 0;
    while (i < expression.size()) {
        const char c = expression[i];
        if (c == ' ') {
            ++i;
        } else if (!wantTerm && (c == '+' || c == '-')) {
            sign = c == '+' ? 1.0 : -1.0;
            wantTerm = true;
            ++i;
        } else if (wantTerm && std::isalpha(static_cast<unsigned char>(c))) {
            std::size_t end = i;
            while (end < expression.size() && std::isalnum(static_cast<unsigned char>(expression[end])))
                ++end;
            const auto value = values.find(expression.substr(i, end - i));
            if (value == values.end())
                return std::nullopt;
            // Named values are stored as text, so they are parsed back with strtod before adding.
            sum += sign * std::strtod(value->second.c_str(), nullptr);
            wantTerm = false;
            i = end;
        } else if (wantTerm && (std::isdigit(static_cast<unsigned char>(c)) || c == '.')) {
            char* end = nullptr;
            const double number = std::strtod(expression.c_str() + i, &end);
            sum += sign * number;
            wantTerm = false;
            // strtod reports where the number stopped, exponent included, and the scan resumes
            // there.
            i = static_cast<std::size_t>(end - expression.c_str());
        } else {
            return std::nullopt;
        }
    }
    if (wantTerm)
        return std::nullopt;
    return sum;
}

}  // namespace

std::string GlslFloat(double value) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof(text), static_cast<float>(value));
    std::string out(text, result.ptr);
    // to_chars writes the shortest text that reads back as the same float, and a whole number has
    // no point: 84 gives "84", made "84.0" here.
    if (out.find_first_of(".e") == std::string::npos)
        out += ".0";
    return out;
}

std::string StubSource(const std::string& text, const StubValues& values) {
    std::string out;
    std::size_t at = 0;
    for (std::size_t open; (open = text.find("${", at)) != std::string::npos;) {
        const std::size_t close = text.find('}', open);
        // Without a closing brace the scan stops, and the final append copies the rest, "${"
        // included, unchanged.
        if (close == std::string::npos)
            break;
        const std::string expression = text.substr(open + 2, close - open - 2);
        out.append(text, at, open - at);
        // An exact name match is tried first, so ${drop} keeps the value's own text instead of
        // being reformatted.
        if (const auto value = values.find(expression); value != values.end()) {
            out += value->second;
        } else if (const std::optional<double> sum = Evaluate(expression, values)) {
            out += GlslFloat(*sum);
        } else {
            Log(AuthorMessages::CannotFillIn, expression.c_str());
            out.append(text, open, close + 1 - open);
        }
        at = close + 1;
    }
    out.append(text, at);
    return out;
}

}  // namespace author
