/*
 * Answers a node class's questions about one parsed JSON node object. The shape checks (HasType,
 * CheckField, CheckTypesOf) are meant to run first: the typed getters look the member up and read
 * it without testing it again. Every number is narrowed to float through ToFloat. File references
 * are resolved through the DocumentSource's References, and a refused one is logged once by node
 * id and, when its string can be placed in the text, again at that place.
 */
#include "document/JsonFieldValues.h"

#include "base/Utf8.h"
#include "document/DocumentMessages.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>

namespace {

using Value = rapidjson::Value;

// The key is wrapped without copying and with its length given, so a string_view that is not
// null-terminated still matches.
rapidjson::Value::ConstMemberIterator Find(const Value& object, std::string_view key) {
    return object.FindMember(Value(rapidjson::StringRef(key.data(), static_cast<rapidjson::SizeType>(key.size()))));
}

// Only the first count of x, y, z, w must be numbers; other members are ignored, so
// {"x":1,"y":2,"z":3} also has the shape of a Vec2.
bool IsVector(const Value& v, int count) {
    static const char* const keys[] = {"x", "y", "z", "w"};
    if (!v.IsObject())
        return false;
    for (int i = 0; i < count; ++i) {
        auto c = v.FindMember(keys[i]);
        if (c == v.MemberEnd() || !c->value.IsNumber())
            return false;
    }
    return true;
}

}  // namespace

bool JsonFieldValues::HasType(const Value& value, FieldType type) {
    switch (type) {
    case FieldType::Integer:
        // RapidJSON's IsInt: 3 passes, but 3.0 and 3000000000 do not.
        return value.IsInt();
    case FieldType::Number:
        return value.IsNumber();
    case FieldType::String:
        return value.IsString();
    case FieldType::Vec2:
        return IsVector(value, 2);
    case FieldType::Vec3:
        return IsVector(value, 3);
    case FieldType::Vec4:
        return IsVector(value, 4);
    case FieldType::Numbers:
        if (!value.IsArray())
            return false;
        // An empty array passes.
        for (const Value& number : value.GetArray()) {
            if (!number.IsNumber())
                return false;
        }
        return true;
    case FieldType::Object:
        return value.IsObject();
    }
    return false;
}

bool JsonFieldValues::CheckField(const Value& node, const DocumentField& field, const char* who, FieldMessage message) {
    auto member = Find(node, field.key);
    const bool missing = member == node.MemberEnd();
    // A missing optional field passes, a missing required one fails, and a present one passes only
    // with the right shape.
    if (missing ? !field.required : HasType(member->value, field.type))
        return true;
    const std::string key(field.key);
    const std::string type(FieldTypeName(field.type));
    // The "missing or " wording follows field.required, so a required field that is present but of
    // the wrong type is reported with it too.
    Log(message, who, key.c_str(), field.required ? "missing or " : "", type.c_str());
    return false;
}

bool JsonFieldValues::CheckTypesOf(std::span<const DocumentField> table, const FieldMessage* message) const {
    const std::string who = "Node " + std::to_string(id);
    // Stops at the first bad field, so one node gives at most one error line.
    for (const DocumentField& field : table) {
        if (!CheckField(node, field, who.c_str(),
                        message != nullptr ? *message : FieldMessage(DocumentMessages::FieldNotOfType)))
            return false;
    }
    return true;
}

const Value& JsonFieldValues::Member(std::string_view key) const { return Find(node, key)->value; }

bool JsonFieldValues::Has(std::string_view key) const { return Find(node, key) != node.MemberEnd(); }

std::int32_t JsonFieldValues::Integer(std::string_view key) const { return Member(key).GetInt(); }

float JsonFieldValues::Number(std::string_view key) const { return ToFloat(Member(key).GetDouble()); }

std::string_view JsonFieldValues::String(std::string_view key) const {
    const Value& v = Member(key);
    return {v.GetString(), v.GetStringLength()};
}

vec3 JsonFieldValues::Vec3(std::string_view key) const { return ReadVec3(Member(key)); }

vec4 JsonFieldValues::Vec4(std::string_view key) const { return ReadVec4(Member(key)); }

std::size_t JsonFieldValues::Count(std::string_view key) const { return Member(key).Size(); }

void JsonFieldValues::Numbers(std::string_view key, float* out, std::size_t count) const {
    const Value& numbers = Member(key);
    const Value* number = numbers.Begin();
    // Writes at most the array's length: with count 4 and [1, 2], only out[0] and out[1] are
    // written, and the rest keep what they held.
    const std::size_t given = std::min<std::size_t>(count, numbers.Size());
    for (std::size_t i = 0; i < given; ++i)
        out[i] = ToFloat(number[i].GetDouble());
}

std::optional<ReferencedFile> JsonFieldValues::ReadReference(std::string_view key) const {
    const std::string_view reference = String(key);
    std::string why;
    // Named by its path when it has one, else as written.
    const std::string path = source.References().PathOf(reference, {}, why);
    // An empty path means the reference could not be resolved, so the refusal names the reference
    // as written.
    if (path.empty()) {
        RefuseReference(key, std::string(reference), why);
        return std::nullopt;
    }
    std::optional<ReferencedFile> file = source.References().Read(reference, {}, why);
    // The path is known here, so the refusal names the resolved path instead.
    if (!file)
        RefuseReference(key, path, why);
    return file;
}

std::optional<std::string> JsonFieldValues::ReadNearReference(const std::string& reference, const std::string& from,
                                                              std::string& why) const {
    std::optional<ReferencedFile> file = source.References().Read(reference, from, why);
    if (!file)
        return std::nullopt;
    return std::move(file->bytes);
}

void JsonFieldValues::RefuseReference(std::string_view key, const std::string& file, const std::string& why) const {
    const std::string printable = Printable(file);
    Log(DocumentMessages::ReferenceRefused, source.Name().c_str(), id, printable.c_str(), why.c_str());
    const Value& value = Member(key);
    // The string's pointer locates the value in the source text; when it is found, a second line
    // is logged at that place.
    if (std::optional<TextPlace> place = source.PlaceOfValue(value.GetString()))
        LogAtPlace(LogError, source.Path(), *place,
                   "node " + std::to_string(id) + ": \"" + printable + "\" " + why + "; the node is left empty");
}

std::optional<TextOrigin> JsonFieldValues::StringOrigin(std::string_view key) const {
    return source.OriginOf(Member(key).GetString());
}

float JsonFieldValues::ToFloat(double d) {
    // Values beyond the float range saturate to an infinity; NaN satisfies neither comparison and
    // passes through the cast.
    if (d > FLT_MAX)
        return INFINITY;
    if (d < -FLT_MAX)
        return -INFINITY;
    return static_cast<float>(d);
}

vec2 JsonFieldValues::ReadVec2(const Value& v) { return {ToFloat(v["x"].GetDouble()), ToFloat(v["y"].GetDouble())}; }

vec3 JsonFieldValues::ReadVec3(const Value& v) {
    return {ToFloat(v["x"].GetDouble()), ToFloat(v["y"].GetDouble()), ToFloat(v["z"].GetDouble())};
}

vec4 JsonFieldValues::ReadVec4(const Value& v) {
    return {ToFloat(v["x"].GetDouble()), ToFloat(v["y"].GetDouble()), ToFloat(v["z"].GetDouble()),
            ToFloat(v["w"].GetDouble())};
}
