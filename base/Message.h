#pragma once
// Message: one log message of the system, defined once in the table of the
// folder that logs it (base/BaseMessages.h, nodes/NodesMessages.h, ...), and
// logged with Log(FolderMessages::Id, arguments...).
//
// A logged line is the prefix "[" function ":" line "]: " immediately
// followed by the formatted text, exactly as users and tests match it. The
// line number is part of that text: it is kept as it always was, whatever
// source line logs the message today.
//
// The text is a printf format whose conversions are checked against the
// argument types at compile time: MessageFor<Args...> can only be made, in a
// constant expression, from a message whose format takes exactly Args, so a
// mismatch fails the build the way -Wformat does for a literal format.
//
// What this does NOT do: choose a level or text at run time, or translate.

#include "Logger.h"

#include <cstddef>
#include <string>
#include <type_traits>

struct Message {
    LogLevel level;
    const char* function;  // "Class::Function()"
    int line;              // the number the prefix shows
    const char* text;      // printf format
    bool wide = false;     // formatted by the wide printf rules (swprintf): "%ls" wide, "%s" narrow
};

// The last argument of a table entry that is formatted by the wide rules.
inline constexpr bool WideFormat = true;

// One row of a printable table.
struct NamedMessage {
    const char* id;
    const Message* message;
};

// Expands one entry of a folder's list (see base/BaseMessages.h): into a
// named constant, or into a row of the printable table.
#define VYN_MESSAGE_CONSTANT(id, level, function, line, ...)                                                           \
    inline constexpr Message id{level, function, line, __VA_ARGS__};
#define VYN_MESSAGE_ROW(id, level, function, line, ...) NamedMessage{#id, &id},

// "[Class::Function():LINE]: "
std::string MessagePrefix(const Message& message);

namespace MessageFormat {

// What a printf conversion reads, after the default argument promotions.
enum class Kind {
    Int,
    Unsigned,
    Long,
    UnsignedLong,
    LongLong,
    UnsignedLongLong,
    Double,
    LongDouble,
    Text,
    WideText,
    Pointer,
    Other
};

template <class T>
constexpr Kind KindOf() {
    using U = std::remove_cv_t<T>;
    if constexpr (std::is_enum_v<U>)
        return KindOf<std::underlying_type_t<U>>();
    else if constexpr (std::is_same_v<U, bool> || std::is_same_v<U, char> || std::is_same_v<U, signed char> ||
                       std::is_same_v<U, unsigned char> || std::is_same_v<U, short> ||
                       std::is_same_v<U, unsigned short> || std::is_same_v<U, int>)
        return Kind::Int;
    else if constexpr (std::is_same_v<U, unsigned>)
        return Kind::Unsigned;
    else if constexpr (std::is_same_v<U, long>)
        return Kind::Long;
    else if constexpr (std::is_same_v<U, unsigned long>)
        return Kind::UnsignedLong;
    else if constexpr (std::is_same_v<U, long long>)
        return Kind::LongLong;
    else if constexpr (std::is_same_v<U, unsigned long long>)
        return Kind::UnsignedLongLong;
    else if constexpr (std::is_same_v<U, float> || std::is_same_v<U, double>)
        return Kind::Double;
    else if constexpr (std::is_same_v<U, long double>)
        return Kind::LongDouble;
    else if constexpr (std::is_same_v<U, char*> || std::is_same_v<U, const char*>)
        return Kind::Text;
    else if constexpr (std::is_same_v<U, wchar_t*> || std::is_same_v<U, const wchar_t*>)
        return Kind::WideText;
    else if constexpr (std::is_pointer_v<U> || std::is_null_pointer_v<U>)
        return Kind::Pointer;
    else
        return Kind::Other;
}

namespace Detail {

constexpr bool IsFlag(char c) { return c == '-' || c == '+' || c == ' ' || c == '#' || c == '0'; }
constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

enum class Length { None, Char, Short, Long, LongLong, Size, Max, Difference, LongDouble };

// Whether a conversion with this length reads an argument of kind k.
constexpr bool Reads(char conversion, Length length, Kind k) {
    switch (conversion) {
    case 'd':
    case 'i':
    case 'u':
    case 'x':
    case 'X':
    case 'o':
        // Signedness may differ, as printf reads the same bits (GCC's -Wformat agrees).
        switch (length) {
        case Length::None:
        case Length::Char:
        case Length::Short:
            return k == Kind::Int || k == Kind::Unsigned;
        case Length::Long:
        case Length::Size:
        case Length::Max:
        case Length::Difference:
            return k == Kind::Long || k == Kind::UnsignedLong;
        case Length::LongLong:
            return k == Kind::LongLong || k == Kind::UnsignedLongLong;
        case Length::LongDouble:
            return false;
        }
        return false;
    case 'c':
        return length == Length::None && k == Kind::Int;
    case 's':
        return length == Length::None ? k == Kind::Text : length == Length::Long && k == Kind::WideText;
    case 'p':
        return length == Length::None && (k == Kind::Pointer || k == Kind::Text || k == Kind::WideText);
    case 'f':
    case 'F':
    case 'e':
    case 'E':
    case 'g':
    case 'G':
    case 'a':
    case 'A':
        return length == Length::None ? k == Kind::Double : length == Length::LongDouble && k == Kind::LongDouble;
    default:
        return false;
    }
}

}  // namespace Detail

// True when format's conversions read exactly count arguments of these kinds,
// in order ("*" widths and precisions included). Conversions in use: d i u x X
// o c s p f F e E g G a A and %%, with flags, width, precision and the length
// modifiers hh h l ll z j t L; anything else (%n included) is refused.
constexpr bool Takes(const char* format, const Kind* kinds, std::size_t count) {
    using namespace Detail;
    std::size_t used = 0;
    auto take = [&](Kind wanted, char conversion, Length length) {
        if (used == count)
            return false;
        const Kind k = kinds[used++];
        return conversion == '*' ? k == wanted : Reads(conversion, length, k);
    };
    const char* p = format;
    // A width or a precision: "*" reads an int argument, digits read none.
    auto number = [&] {
        if (*p != '*') {
            while (IsDigit(*p))
                ++p;
            return true;
        }
        ++p;
        return take(Kind::Int, '*', Length::None);
    };
    for (; *p != 0; ++p) {
        if (*p != '%')
            continue;
        ++p;
        if (*p == '%')
            continue;
        while (IsFlag(*p))
            ++p;
        if (!number())
            return false;
        if (*p == '.') {
            ++p;
            if (!number())
                return false;
        }
        Length length = Length::None;
        if (p[0] == 'h' && p[1] == 'h') {
            length = Length::Char;
            p += 2;
        } else if (p[0] == 'l' && p[1] == 'l') {
            length = Length::LongLong;
            p += 2;
        } else if (*p == 'h' || *p == 'l' || *p == 'z' || *p == 'j' || *p == 't' || *p == 'L') {
            length = *p == 'h'   ? Length::Short
                     : *p == 'l' ? Length::Long
                     : *p == 'z' ? Length::Size
                     : *p == 'j' ? Length::Max
                     : *p == 't' ? Length::Difference
                                 : Length::LongDouble;
            ++p;
        }
        if (*p == 0 || !take(Kind::Other, *p, length))
            return false;
    }
    return used == count;
}

template <class... Args>
constexpr bool Accepts(const char* format) {
    constexpr Kind kinds[] = {KindOf<Args>()..., Kind::Other};
    return Takes(format, kinds, sizeof...(Args));
}

}  // namespace MessageFormat

// A message whose format takes Args, checked where it is made.
template <class... Args>
class MessageFor {
public:
    consteval MessageFor(const Message& checked) : message(&checked) {
        if (!MessageFormat::Accepts<Args...>(checked.text))
            throw "the message's format does not take these arguments";
    }
    const Message& Get() const { return *message; }

private:
    const Message* message;
};

// Writes the message's line into line (Logger::LineCapacity characters) as
// the Logger would: the same cut, the same widening. The arguments follow.
void FormatMessageLine(wchar_t* line, const Message* message, ...);
// Formats and dispatches at the message's level.
void LogMessageLine(const Message* message, ...);

template <class... Args>
void Log(MessageFor<std::type_identity_t<Args>...> message, Args... args) {
    LogMessageLine(&message.Get(), args...);
}

// The exact line Log dispatches for these arguments.
template <class... Args>
std::wstring FormatMessage(MessageFor<std::type_identity_t<Args>...> message, Args... args) {
    wchar_t line[Logger::LineCapacity];
    FormatMessageLine(line, &message.Get(), args...);
    return line;
}
