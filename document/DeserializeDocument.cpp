#include "document/DeserializeDocument.h"

#include "document/JSONDeserializer.h"

Document* DeserializeDocument(const char* text) {
    JSONDeserializer deserializer(text);
    return deserializer.GetDocument();
}
