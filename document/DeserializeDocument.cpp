/*
 * Both overloads hand the zero-terminated text to JSONDeserializer and return its root, or null.
 */
#include "document/DeserializeDocument.h"

#include "document/DocumentMessages.h"
#include "document/JSONDeserializer.h"

#include <cstring>

Document* DeserializeDocument(const char* text, const DocumentLoadOptions& options) {
    JSONDeserializer deserializer(text, options);
    return deserializer.GetDocument();
}

Document* DeserializeDocument(const char* text, std::size_t size, const DocumentLoadOptions& options) {
    if (text != nullptr) {
        const std::size_t length = std::strlen(text);
        // strlen stops at the first NUL, so with size 10 and a NUL at offset 4 the warning names
        // offset 4 and 5 ignored bytes.
        if (length < size)
            Log(DocumentMessages::DocumentHasNulByte, length, size - length - 1);
    }
    return DeserializeDocument(text, options);
}
