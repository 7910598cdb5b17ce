/*
 * Names field types for messages and holds the table of keys every node object shares. FindField
 * scans any such table by key. A class table or CommonNodeFields can be passed to it alike.
 */
#include "nodes/DocumentField.h"

#include <array>

std::string_view FieldTypeName(FieldType type) {
    switch (type) {
    case FieldType::Integer:
        return "a 32-bit integer";
    case FieldType::Number:
        return "a number";
    case FieldType::String:
        return "a string";
    case FieldType::Vec2:
        return "an object with numbers x, y";
    case FieldType::Vec3:
        return "an object with numbers x, y, z";
    case FieldType::Vec4:
        return "an object with numbers x, y, z, w";
    case FieldType::Numbers:
        return "an array of numbers";
    case FieldType::Object:
        return "an object";
    }
    // Reached only for a value outside the listed enumerators, so every call returns some name.
    return "a value";
}

std::span<const DocumentField> CommonNodeFields() {
    // A static table, so the span handed out stays valid for the whole run.
    static constexpr std::array<DocumentField, 5> fields{{
        {"id", FieldType::Integer, true, "unique within the document",
         "the node's identity; connections name nodes by it"},
        {"node", FieldType::String, true, "a registered class name, exact",
         "the node's class, looked up case- and blank-sensitively"},
        {"name", FieldType::String, false, "", "the name the player finds the node by"},
        {"position", FieldType::Vec2, false, "editor units, rounded down", "where an editor draws the node"},
        {"slots", FieldType::Object, false, "one member per listed slot",
         "slot defaults and connections, applied in file order"},
    }};
    return fields;
}

const DocumentField* FindField(std::span<const DocumentField> fields, std::string_view key) {
    for (const DocumentField& field : fields) {
        // Exact byte comparison with the first match winning: "name" finds the third entry, while
        // "Name" or " name" returns null.
        if (field.key == key)
            return &field;
    }
    return nullptr;
}
