#pragma once
// JsonFieldValues: the fields of one node object of a parsed document, as a
// node class reads them (FieldValues, nodes/DocumentField.h). Member lookup
// is by key, as RapidJSON finds members: the first member of that name.
//
// Also the JSON shape checks that the validator shares: whether a value has
// a field type, and the one error line for a field that has not.

#include "document/DocumentSource.h"
#include "nodes/DocumentField.h"

#include "rapidjson/fwd.h"

#include <cstdint>
#include <span>

class JsonFieldValues : public FieldValues {
public:
    JsonFieldValues(const rapidjson::Value& object, std::int32_t nodeId, std::span<const DocumentField> table,
                    DocumentSource& document)
        : node(object), id(nodeId), fields(table), source(document) {}

    std::int32_t Id() const override { return id; }
    bool CheckTypes(const FieldMessage* message = nullptr) const override { return CheckTypesOf(fields, message); }
    bool CheckTypesOf(std::span<const DocumentField> table, const FieldMessage* message = nullptr) const override;
    bool Has(std::string_view key) const override;
    std::int32_t Integer(std::string_view key) const override;
    float Number(std::string_view key) const override;
    std::string_view String(std::string_view key) const override;
    vec3 Vec3(std::string_view key) const override;
    vec4 Vec4(std::string_view key) const override;
    std::size_t Count(std::string_view key) const override;
    void Numbers(std::string_view key, float* out, std::size_t count) const override;
    std::optional<ReferencedFile> ReadReference(std::string_view key) const override;
    std::optional<std::string> ReadNearReference(const std::string& reference, const std::string& from,
                                                 std::string& why) const override;
    void RefuseReference(std::string_view key, const std::string& file, const std::string& why) const override;
    std::optional<TextOrigin> StringOrigin(std::string_view key) const override;

    // True when value has the JSON shape of the type.
    static bool HasType(const rapidjson::Value& value, FieldType type);
    // Checks one field of a node object: a missing required field, or a
    // present one of another type, is one error line naming the node ("Node
    // 5") by who, and false.
    static bool CheckField(const rapidjson::Value& node, const DocumentField& field, const char* who,
                           FieldMessage message);

    // Numbers are stored as 32-bit floats; a double beyond the float range
    // becomes an infinity rather than an undefined conversion.
    static float ToFloat(double d);
    // Numbers "x", "y" (, "z", "w") of an object that has them.
    static vec2 ReadVec2(const rapidjson::Value& v);
    static vec3 ReadVec3(const rapidjson::Value& v);
    static vec4 ReadVec4(const rapidjson::Value& v);

private:
    const rapidjson::Value& Member(std::string_view key) const;

    const rapidjson::Value& node;
    std::int32_t id;
    std::span<const DocumentField> fields;
    DocumentSource& source;
};
