/*
 * Builds a JSON Schema (draft 7) of vyn documents or of the timeline file and prints it with
 * two-space indentation. Every value is made through one Schema, whose document's allocator owns
 * all the strings and members, so the Schema must outlive each value until Write has printed it.
 * DocumentSchema gives each class from NodeClassReferences a definition through ClassSchema
 * (common node fields, the class's own fields, its slots). It then adds a "node" definition that
 * picks the class definition from the "node" key. TimelineSchema turns TimelineFileFields into a
 * closed object, recursing through TimelineObject and TimelineValueSchema for arrays of nested
 * objects.
 */
#include "tools/vyn/SchemaCommand.h"

#include "player/Interpolation.h"
#include "player/TimelineFields.h"
#include "tools/vyn/NodeReference.h"

#include <CLI/CLI.hpp>
#include <rapidjson/document.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <cstdint>
#include <iostream>
#include <limits>
#include <memory>

namespace {

using rapidjson::Value;

// Builds schema values in one document's allocator.
class Schema {
public:
    // The root document only owns the allocator; the values built here are returned to callers and
    // never become members of it.
    Schema() { root.SetObject(); }

    Value Object() { return Value(rapidjson::kObjectType); }
    Value Array() { return Value(rapidjson::kArrayType); }
    // This rapidjson constructor copies the characters into the allocator, so the view may point
    // at a temporary std::string such as a concatenated description.
    Value Text(std::string_view text) {
        return Value(text.data(), static_cast<rapidjson::SizeType>(text.size()), allocator());
    }
    Value Type(const char* type) {
        Value v = Object();
        Add(v, "type", Text(type));
        return v;
    }
    // {"type": ..., "description": ...}
    Value Described(Value v, std::string_view description) {
        // An empty description adds no key, so a field without a meaning gets no "description" at
        // all rather than an empty one.
        if (!description.empty())
            Add(v, "description", Text(description));
        return v;
    }
    // The key is copied through Text, and AddMember moves the value out, leaving the caller's
    // variable null; callers use std::move to make that plain.
    void Add(Value& object, std::string_view key, Value value) { object.AddMember(Text(key), value, allocator()); }
    void Push(Value& array, Value value) { array.PushBack(value, allocator()); }
    // A value given as JSON text, or null when the text is not JSON.
    Value Parsed(std::string_view json) {
        // A default written as the JSON literal null also comes back as null, so FieldSchema drops
        // it in the same way as text that does not parse.
        rapidjson::Document parsed(&allocator());
        parsed.Parse(json.data(), json.size());
        return parsed.HasParseError() ? Value() : Value(parsed, allocator());
    }

    Value Integer32() {
        Value v = Type("integer");
        // The bounds are -2147483648 and 2147483647, so an editor flags ids and integers that
        // would not fit a 32-bit signed int.
        Add(v, "minimum", Value(std::numeric_limits<std::int32_t>::min()));
        Add(v, "maximum", Value(std::numeric_limits<std::int32_t>::max()));
        return v;
    }
    Value Vector(std::initializer_list<const char*> components) {
        // For {"x", "y"} this gives
        // {"type":"object","properties":{"x":{"type":"number"},"y":{"type":"number"}},"required":["x","y"],"additionalProperties":false},
        // so every component is needed and no other key is allowed.
        Value v = Type("object");
        Value properties = Object();
        Value required = Array();
        for (const char* c : components) {
            Add(properties, c, Type("number"));
            Push(required, Text(c));
        }
        Add(v, "properties", std::move(properties));
        Add(v, "required", std::move(required));
        Add(v, "additionalProperties", Value(false));
        return v;
    }

    std::string Write(const Value& value) {
        rapidjson::StringBuffer buffer;
        rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
        writer.SetIndent(' ', 2);
        value.Accept(writer);
        // The trailing line feed is added here, so the printed schema ends with a newline.
        return std::string(buffer.GetString()) + "\n";
    }

private:
    rapidjson::Document::AllocatorType& allocator() { return root.GetAllocator(); }
    rapidjson::Document root;
};

Value FieldSchema(Schema& s, const DocumentField& field) {
    Value v;
    switch (field.type) {
    case FieldType::Integer:
        v = s.Integer32();
        break;
    case FieldType::Number:
        v = s.Type("number");
        break;
    case FieldType::String:
        v = s.Type("string");
        break;
    case FieldType::Vec2:
        v = s.Vector({"x", "y"});
        break;
    case FieldType::Vec3:
        v = s.Vector({"x", "y", "z"});
        break;
    case FieldType::Vec4:
        v = s.Vector({"x", "y", "z", "w"});
        break;
    case FieldType::Numbers:
        v = s.Type("array");
        s.Add(v, "items", s.Type("number"));
        break;
    case FieldType::Object:
        v = s.Type("object");
        break;
    }
    // The description is the meaning with the range in parentheses; a meaning "opacity" with range
    // "0 to 1" becomes "opacity (0 to 1)".
    std::string description(field.meaning);
    if (!field.range.empty())
        description += " (" + std::string(field.range) + ")";
    v = s.Described(std::move(v), description);
    // The default text is parsed as JSON, so "0.5" becomes the number 0.5 and {"x":1,"y":2}
    // becomes an object, while text that is not JSON adds no default.
    if (!field.defaultValue.empty())
        if (Value parsed = s.Parsed(field.defaultValue); !parsed.IsNull())
            s.Add(v, "default", std::move(parsed));
    return v;
}

// A slot of nodes takes either one id or an array of ids, each a 32-bit integer, written as anyOf
// over both shapes.
Value IdsSchema(Schema& s) {
    Value list = s.Type("array");
    s.Add(list, "items", s.Integer32());
    Value either = s.Array();
    s.Push(either, s.Integer32());
    s.Push(either, std::move(list));
    Value v = s.Object();
    s.Add(v, "anyOf", std::move(either));
    return v;
}

// What a "slots" member holds for a slot of this kind.
Value SlotSchema(Schema& s, SlotKind kind) {
    if (kind == SlotKind::Nodes)
        return IdsSchema(s);
    // Every kind but Nodes is an object with a required "default" shaped for the kind and an
    // optional "id"; the default branch covers Vec4 and any other kind.
    Value defaultValue;
    switch (kind) {
    case SlotKind::String:
        defaultValue = s.Type("string");
        break;
    case SlotKind::Float:
        defaultValue = s.Type("number");
        break;
    case SlotKind::Vec2:
        defaultValue = s.Vector({"x", "y"});
        break;
    case SlotKind::Vec3:
        defaultValue = s.Vector({"x", "y", "z"});
        break;
    default:
        defaultValue = s.Vector({"x", "y", "z", "w"});
        break;
    }
    Value properties = s.Object();
    s.Add(properties, "default", std::move(defaultValue));
    // For a string slot "id" gets the empty schema, which accepts any JSON value; every other kind
    // needs a number there.
    s.Add(properties, "id", kind == SlotKind::String ? s.Object() : s.Type("number"));
    Value v = s.Type("object");
    s.Add(v, "properties", std::move(properties));
    Value required = s.Array();
    s.Push(required, s.Text("default"));
    s.Add(v, "required", std::move(required));
    s.Add(v, "additionalProperties", Value(false));
    return v;
}

// Any slot member, for the slots a stub's source gives it.
Value AnySlotSchema(Schema& s) {
    // The list holds five kinds and leaves out String, so an extra slot accepted here cannot have
    // a string default.
    Value kinds = s.Array();
    for (const SlotKind kind : {SlotKind::Nodes, SlotKind::Float, SlotKind::Vec2, SlotKind::Vec3, SlotKind::Vec4})
        s.Push(kinds, SlotSchema(s, kind));
    Value v = s.Object();
    s.Add(v, "anyOf", std::move(kinds));
    return v;
}

std::string DefinitionName(const std::string& className) {
    // Only spaces are replaced, so a class named "A B" is defined and referred to as "A-B" in
    // "#/definitions/".
    std::string name = className;
    for (char& c : name)
        if (c == ' ')
            c = '-';
    return name;
}

// The key of a class's second form, its data read from a file in place of
// the inline keys it otherwise requires.
bool IsFileForm(const DocumentField& field) {
    // Only an optional string field keyed "file" or "image" qualifies; a required one, or one of
    // another type, stays an ordinary inline key.
    return !field.required && field.type == FieldType::String && (field.key == "file" || field.key == "image");
}

// Common node fields come first: "node" is pinned to this class's name through "const", "slots" is
// built from the class's own slots, and every other common field is added as FieldSchema gives it.
// Then come the class's fields.
Value ClassSchema(Schema& s, const ClassReference& reference) {
    Value properties = s.Object();
    Value required = s.Array();
    Value nodeName = s.Object();
    s.Add(nodeName, "const", s.Text(reference.name));
    for (const DocumentField& field : CommonNodeFields()) {
        if (field.key == "node") {
            s.Add(properties, "node", std::move(nodeName));
            s.Push(required, s.Text("node"));
        } else if (field.key == "slots") {
            Value slots = s.Type("object");
            Value slotProperties = s.Object();
            for (const SlotReference& slot : reference.slots) {
                // Each slot's description names its node type, then ", multi" or ", single", then
                // ", default X" when the slot has a default.
                std::string description = std::string(NodeTypeName(slot.type)) + (slot.multi ? ", multi" : ", single");
                if (!slot.defaultValue.empty())
                    description += ", default " + slot.defaultValue;
                s.Add(slotProperties, slot.name, s.Described(SlotSchema(s, slot.kind), description));
            }
            s.Add(slots, "properties", std::move(slotProperties));
            // With parameter slots, slot names not listed above are accepted as any slot kind;
            // otherwise an unknown slot name is rejected.
            s.Add(slots, "additionalProperties", reference.parameterSlots ? AnySlotSchema(s) : Value(false));
            s.Add(properties, "slots", s.Described(std::move(slots), field.meaning));
        } else {
            s.Add(properties, field.key, FieldSchema(s, field));
            if (field.required)
                s.Push(required, s.Text(field.key));
        }
    }
    // A class whose data may come from a file ("file", "image") takes
    // either its inline keys or that one, never both.
    const DocumentField* file = nullptr;
    // Should several fields qualify, the last one becomes the file key.
    for (const DocumentField& field : reference.fields)
        if (IsFileForm(field))
            file = &field;
    Value inlineRequired = s.Array();
    for (const DocumentField& field : reference.fields) {
        s.Add(properties, field.key, FieldSchema(s, field));
        // With a file key, a class's own required keys move into inlineRequired, so the top-level
        // "required" keeps only the common ones and the oneOf below decides between the two forms.
        if (field.required)
            s.Push(file != nullptr ? inlineRequired : required, s.Text(field.key));
    }
    Value v = s.Described(s.Type("object"), reference.summary);
    s.Add(v, "properties", std::move(properties));
    s.Add(v, "required", std::move(required));
    s.Add(v, "additionalProperties", Value(false));
    // oneOf matches when exactly one form matches: all inline keys without the file key passes,
    // the file key alone passes, and having both matches both forms and fails.
    if (file != nullptr) {
        Value inlineForm = s.Object();
        s.Add(inlineForm, "required", std::move(inlineRequired));
        Value fileRequired = s.Array();
        s.Push(fileRequired, s.Text(file->key));
        Value fileForm = s.Object();
        s.Add(fileForm, "required", std::move(fileRequired));
        Value forms = s.Array();
        s.Push(forms, std::move(inlineForm));
        s.Push(forms, std::move(fileForm));
        s.Add(v, "oneOf", std::move(forms));
    }
    return v;
}

Value DocumentSchema(Schema& s) {
    // The enum of class names and the if/then rules follow the order of NodeClassReferences.
    const std::vector<ClassReference> classes = NodeClassReferences();
    Value definitions = s.Object();
    Value names = s.Array();
    Value cases = s.Array();
    for (const ClassReference& reference : classes) {
        const std::string definition = DefinitionName(reference.name);
        s.Add(definitions, definition, ClassSchema(s, reference));
        s.Push(names, s.Text(reference.name));
        // {"if": {"properties": {"node": {"const": NAME}}, "required": ["node"]}, "then": {"$ref": ...}}
        Value constant = s.Object();
        s.Add(constant, "const", s.Text(reference.name));
        Value conditionProperties = s.Object();
        s.Add(conditionProperties, "node", std::move(constant));
        Value condition = s.Object();
        s.Add(condition, "properties", std::move(conditionProperties));
        Value requiredNode = s.Array();
        s.Push(requiredNode, s.Text("node"));
        s.Add(condition, "required", std::move(requiredNode));
        Value then = s.Object();
        // The reference uses the hyphenated name, matching the key under which ClassSchema's
        // result was stored above.
        s.Add(then, "$ref", s.Text("#/definitions/" + definition));
        Value rule = s.Object();
        s.Add(rule, "if", std::move(condition));
        s.Add(rule, "then", std::move(then));
        s.Push(cases, std::move(rule));
    }
    Value className = s.Described(s.Object(), "the node's class");
    s.Add(className, "enum", std::move(names));
    Value nodeProperties = s.Object();
    s.Add(nodeProperties, "node", std::move(className));
    Value nodeRequired = s.Array();
    s.Push(nodeRequired, s.Text("node"));
    // "id" is required of every node whatever its class, beside the class name.
    s.Push(nodeRequired, s.Text("id"));
    Value node = s.Type("object");
    s.Add(node, "properties", std::move(nodeProperties));
    s.Add(node, "required", std::move(nodeRequired));
    // Under allOf each rule's "if" fails unless "node" equals its class name, so only the matching
    // class's definition is applied to a node.
    s.Add(node, "allOf", std::move(cases));
    s.Add(definitions, "node", std::move(node));

    Value nodes = s.Described(s.Type("array"), "every node of the document, in file order");
    Value item = s.Object();
    s.Add(item, "$ref", s.Text("#/definitions/node"));
    s.Add(nodes, "items", std::move(item));
    Value properties = s.Object();
    s.Add(properties, "nodes", std::move(nodes));
    Value required = s.Array();
    s.Push(required, s.Text("nodes"));

    Value v = s.Object();
    s.Add(v, "$schema", s.Text("http://json-schema.org/draft-07/schema#"));
    s.Add(v, "title", s.Text("vyn document"));
    s.Add(v, "description", s.Text("A node graph the player loads (.vyn). Written by `vyn schema document`."));
    s.Add(v, "type", s.Text("object"));
    s.Add(v, "properties", std::move(properties));
    s.Add(v, "required", std::move(required));
    s.Add(v, "definitions", std::move(definitions));
    return v;
}

// Declared ahead because TimelineValueSchema and TimelineObject call each other for Objects
// fields.
Value TimelineObject(Schema& s, std::span<const TimelineField> fields);

Value TimelineValueSchema(Schema& s, const TimelineField& field) {
    Value v;
    switch (field.type) {
    case TimelineValue::Integer:
        v = s.Integer32();
        break;
    case TimelineValue::Number:
        v = s.Type("number");
        break;
    case TimelineValue::String:
        v = s.Type("string");
        s.Add(v, "minLength", Value(1));
        break;
    case TimelineValue::Boolean:
        v = s.Type("boolean");
        break;
    case TimelineValue::Pair:
    // The array of exactly two numbers is built first for both cases: Pair uses it as it is, and
    // PairOrName offers it beside a non-empty string.
    case TimelineValue::PairOrName: {
        Value pair = s.Type("array");
        s.Add(pair, "items", s.Type("number"));
        s.Add(pair, "minItems", Value(2));
        s.Add(pair, "maxItems", Value(2));
        if (field.type == TimelineValue::Pair) {
            v = std::move(pair);
            break;
        }
        Value name = s.Type("string");
        s.Add(name, "minLength", Value(1));
        Value either = s.Array();
        s.Push(either, std::move(pair));
        s.Push(either, std::move(name));
        v = s.Object();
        s.Add(v, "anyOf", std::move(either));
        break;
    }
    case TimelineValue::Depth:
        // A depth value is accepted only as the literal string "depth".
        v = s.Object();
        s.Add(v, "const", s.Text("depth"));
        break;
    case TimelineValue::NumberOrVector: {
        // A number, or an array of 3 or 4 numbers.
        Value vector = s.Type("array");
        s.Add(vector, "items", s.Type("number"));
        s.Add(vector, "minItems", Value(3));
        s.Add(vector, "maxItems", Value(4));
        Value either = s.Array();
        s.Push(either, s.Type("number"));
        s.Push(either, std::move(vector));
        v = s.Object();
        s.Add(v, "anyOf", std::move(either));
        break;
    }
    case TimelineValue::Interpolation: {
        Value names = s.Array();
        // The enum lists the name of every interpolation in AllInterpolations, so only those
        // spellings are accepted.
        for (Interpolation kind : AllInterpolations)
            s.Push(names, s.Text(InterpolationName(kind)));
        v = s.Object();
        s.Add(v, "enum", std::move(names));
        break;
    }
    case TimelineValue::Objects:
        v = s.Type("array");
        // Each item is a closed object of the field's own item fields, reached through the
        // forward-declared TimelineObject.
        s.Add(v, "items", TimelineObject(s, field.items));
        break;
    }
    return s.Described(std::move(v), field.meaning);
}

// Keys come from the fields in order; only required ones are listed, and additionalProperties
// false rejects any misspelt key.
Value TimelineObject(Schema& s, std::span<const TimelineField> fields) {
    Value properties = s.Object();
    Value required = s.Array();
    for (const TimelineField& field : fields) {
        s.Add(properties, field.key, TimelineValueSchema(s, field));
        if (field.required)
            s.Push(required, s.Text(field.key));
    }
    Value v = s.Type("object");
    s.Add(v, "properties", std::move(properties));
    s.Add(v, "required", std::move(required));
    s.Add(v, "additionalProperties", Value(false));
    return v;
}

Value TimelineSchema(Schema& s) {
    Value v = s.Object();
    s.Add(v, "$schema", s.Text("http://json-schema.org/draft-07/schema#"));
    s.Add(v, "title", s.Text("vyn timeline"));
    s.Add(v, "description", s.Text("The show: timeline.json in the data folder. Written by `vyn schema timeline`."));
    Value object = TimelineObject(s, TimelineFileFields());
    // The closed object's members are moved onto the root, so the file's top level itself is that
    // object beside $schema, title and description.
    for (auto& member : object.GetObject())
        s.Add(v, member.name.GetString(), std::move(member.value));
    return v;
}

}  // namespace

void RegisterSchemaCommand(CLI::App& vyn, CommandAction& chosen) {
    // The kind sits in a shared_ptr because CLI11 writes into it after this function returns, and
    // the deferred run lambda still reads it.
    auto kind = std::make_shared<std::string>();
    CLI::App* schema = vyn.add_subcommand("schema", "Print a JSON Schema of documents or of the timeline file");
    schema->add_option("KIND", *kind, "document or timeline")
        ->required()
        ->check(CLI::IsMember({"document", "timeline"}));
    schema->footer("For an editor's completion and checking: see the README. Needs no OpenGL.");
    schema->callback([&chosen, kind] {
        // needsContext false tells the caller no OpenGL context is made for this command.
        chosen.needsContext = false;
        chosen.run = [kind] { return RunSchema(*kind, std::cout); };
    });
}

int RunSchema(const std::string& kind, std::ostream& out) {
    Schema schema;
    // Any kind other than "timeline" gives the document schema; the Schema stays alive until Write
    // has printed the value, since the value's strings live in its allocator.
    const Value value = kind == "timeline" ? TimelineSchema(schema) : DocumentSchema(schema);
    out << schema.Write(value);
    return ExitOk;
}
