#include "LogListener.h"

#include "Utf8.h"

#include <cstdio>

std::string LineToUtf8(const wchar_t* line) {
    std::string out;
    for (const wchar_t* p = line; *p != 0; ++p) {
        char32_t c = static_cast<char32_t>(*p) & 0xFFFF;
        if (c >= 0xFF80) {
            out += static_cast<char>(c & 0xFF);
        } else if (c >= 0xD800 && c < 0xDC00 && (p[1] & 0xFC00) == 0xDC00) {
            char32_t low = static_cast<char32_t>(*++p) & 0x3FF;
            AppendUtf8(out, 0x10000 + ((c & 0x3FF) << 10) + low);
        } else if (c >= 0xD800 && c < 0xE000) {
            AppendUtf8(out, 0xFFFD);  // an unpaired surrogate has no UTF-8 form
        } else {
            AppendUtf8(out, c);
        }
    }
    return out;
}

void LogListener(LogLevel, const wchar_t* line) {
    std::string text = LineToUtf8(line);
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fputs("\n", stderr);
}

void RegisterStderrLogListener() { Logger::Get().AddListener(Logger::Listener::Bind<&LogListener>()); }
