#pragma once
// DocumentField: one key that a node object of a document may carry, as the
// node class that reads it describes it. Each NodeClass lists the fields of
// its own class (NodeClass::Fields); CommonNodeFields lists the keys every
// node object has. The loader, the validator, the author's document builder
// and `vyn check` all read these tables, so a class's fields are written
// down once, beside the class.
//
// FieldValues is how a class reads its fields from one node object: the
// document loader implements it over the parsed JSON, so node classes never
// see the JSON library. Values are only read after their JSON types have been
// checked against the table (CheckTypes), so the readers do not fail.
//
// What this does NOT do: describe slot settings (the "slots" object follows
// the slots each node has), or keys of the document's top level.

#include "base/FileReferences.h"
#include "base/Math.h"
#include "base/Message.h"
#include "base/TextPlace.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// The JSON shape of a field's value.
enum class FieldType {
    Integer,  // a JSON integer within the signed 32-bit range
    Number,   // any JSON number, stored as a 32-bit float
    String,   // a JSON string (UTF-8 bytes, NUL bytes allowed)
    Vec2,     // {"x", "y"}, numbers
    Vec3,     // {"x", "y", "z"}, numbers
    Vec4,     // {"x", "y", "z", "w"}, numbers
    Numbers,  // an array of numbers, each stored as a 32-bit float
    Object,   // a JSON object whose members the loader reads itself ("slots")
};

// A field type as messages and listings name it, with its article
// ("a 32-bit integer", "an array of numbers").
std::string_view FieldTypeName(FieldType type);

struct DocumentField {
    std::string_view key;
    FieldType type;
    bool required;
    std::string_view range;    // the values it may take, with their unit; "" for any
    std::string_view meaning;  // what it means to the node
    // The value taken when an optional key is left out, as JSON text ("32",
    // "\"left\""); "" when there is none to name.
    std::string_view defaultValue = {};
};

// The keys every node object may have, whatever its class.
std::span<const DocumentField> CommonNodeFields();

// The first field of the table with exactly this key, or null.
const DocumentField* FindField(std::span<const DocumentField> fields, std::string_view key);

// Something a loaded document keeps alive for its nodes (a texture),
// released after them; a refused load releases it at once.
struct DocumentResource {
    virtual ~DocumentResource() = default;
};

// The fields of one node object, for the node class that reads them.
// The one error line of a field check: who ("Node 5"), the key, "missing or "
// or nothing, the type's name. Classes with checks of their own give their
// own prefix for it.
using FieldMessage = MessageFor<const char*, const char*, const char*, const char*>;

class FieldValues {
public:
    virtual ~FieldValues() = default;

    // The node's document id, for messages.
    virtual std::int32_t Id() const = 0;

    // Checks every field of the node's class against its JSON type, in table
    // order. The first missing required field, or field of another type, is
    // one error line, this message (null: the validator's own), and false.
    virtual bool CheckTypes(const FieldMessage* message = nullptr) const = 0;
    // The same against another table: a class whose nodes give their data
    // in one of two forms (inline, or a referenced file) checks the form
    // the node uses, with that form's fields required.
    virtual bool CheckTypesOf(std::span<const DocumentField> table, const FieldMessage* message = nullptr) const = 0;

    virtual bool Has(std::string_view key) const = 0;
    virtual std::int32_t Integer(std::string_view key) const = 0;
    // Numbers beyond the float range become infinities.
    virtual float Number(std::string_view key) const = 0;
    virtual std::string_view String(std::string_view key) const = 0;
    virtual vec3 Vec3(std::string_view key) const = 0;
    virtual vec4 Vec4(std::string_view key) const = 0;
    // The numbers of a Numbers field: how many, and the first count of them
    // as floats.
    virtual std::size_t Count(std::string_view key) const = 0;
    virtual void Numbers(std::string_view key, float* out, std::size_t count) const = 0;

    // Files named by a string field ("file", "image"), found in the
    // document's folder (FileReferences). A refusal is one error line naming
    // the document, the node and the file, and the line an editor jumps to;
    // the node is then left empty and the load goes on.
    virtual std::optional<ReferencedFile> ReadReference(std::string_view key) const = 0;
    // A file that a referenced file names (a glTF buffer), relative to it;
    // nullopt, with why, when refused (reported by the caller).
    virtual std::optional<std::string> ReadNearReference(const std::string& reference, const std::string& from,
                                                         std::string& why) const = 0;
    // The same report for a referenced file that could be read but not used
    // (a broken image): why in a few words, after the file's name.
    virtual void RefuseReference(std::string_view key, const std::string& file, const std::string& why) const = 0;
    // Where the text of the string field key stands in the document's file,
    // for messages about places in it; nullopt without a file.
    virtual std::optional<TextOrigin> StringOrigin(std::string_view key) const = 0;
};
