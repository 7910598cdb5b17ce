#include "tools/vyn/DocumentFile.h"

#include "base/Logger.h"
#include "base/System.h"
#include "document/DeserializeDocument.h"
#include "nodes/Document.h"

std::wstring WidePath(const std::string& text) {
    std::wstring out;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto b = static_cast<unsigned char>(text[i]);
        int length = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        char32_t c = length == 1 ? b : length == 2 ? (b & 0x1F) : length == 3 ? (b & 0x0F) : (b & 0x07);
        bool valid = length != 0 && i + static_cast<std::size_t>(length) <= text.size();
        for (int k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            valid = (next & 0xC0) == 0x80;
            c = (c << 6) | (next & 0x3F);
        }
        static constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (!valid || c < smallest[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        if (c >= 0x10000) {
            out.push_back(static_cast<wchar_t>(0xD800 + ((c - 0x10000) >> 10)));
            out.push_back(static_cast<wchar_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        } else {
            out.push_back(static_cast<wchar_t>(c));
        }
        i += static_cast<std::size_t>(length);
    }
    return out;
}

LoadedDocument LoadDocumentFile(const std::string& path) {
    LoadedDocument loaded;
    char* text = System::ReadFile(WidePath(path).c_str());
    if (text == nullptr)
        return loaded;
    loaded.root = DeserializeDocument(text);
    delete[] text;
    loaded.status = loaded.root != nullptr ? LoadedDocument::Loaded : LoadedDocument::Rejected;
    return loaded;
}

Graph* FirstGraphOf(Document* root) {
    Graph* graph = root->GetFirstGraph();
    if (graph == nullptr)
        Logger::Log(LogWarning, L"[FirstGraphOf():58]: ", "Document has no graph");
    return graph;
}
