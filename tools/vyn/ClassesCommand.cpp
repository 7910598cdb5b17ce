/*
 * Prints the Markdown reference of `vyn classes` from the code's tables: NodeClassReferences,
 * CommonNodeFields, the global uniforms, the vertex attributes and the timeline's field lists.
 * RunClasses prints one class found by its exact name, naming the nearest when none matches, or
 * the whole reference in a fixed order: an introduction, the keys of every node, each class, the
 * global uniforms, the vertex layout and the timeline. Cell and Code shape each value so that it
 * keeps to its table cell.
 */
#include "tools/vyn/ClassesCommand.h"

#include "base/NearestName.h"
#include "base/Utf8.h"
#include "drawing/VertexFormat.h"
#include "player/TimelineFields.h"
#include "shaders/GlobalUniforms.h"
#include "tools/vyn/NodeReference.h"
#include "tools/vyn/VynMessages.h"

#include <CLI/CLI.hpp>

#include <iostream>
#include <memory>

namespace {

// A table cell: a bar would end it.
std::string Cell(std::string_view text) {
    // Each bar becomes \|, so "a|b" prints as a\|b and stays one cell of the row.
    std::string out;
    for (const char c : text)
        out += c == '|' ? std::string("\\|") : std::string(1, c);
    return out;
}

// Empty text stays empty rather than becoming an empty pair of backticks.
std::string Code(std::string_view text) { return text.empty() ? "" : "`" + std::string(text) + "`"; }

// The default column is printed only withDefaults: class fields have it, the keys every node has
// do not.
void PrintFields(std::span<const DocumentField> fields, bool withDefaults, std::ostream& out) {
    out << "| key | JSON type | required | range and unit |" << (withDefaults ? " default |" : "") << " meaning |\n"
        << "|---|---|---|---|" << (withDefaults ? "---|" : "") << "---|\n";
    for (const DocumentField& field : fields) {
        out << "| " << Code(field.key) << " | " << Cell(FieldTypeName(field.type)) << " | "
            << (field.required ? "yes" : "no") << " | " << Cell(field.range) << " | ";
        // Code before Cell, so a bar inside the backticks is escaped too.
        if (withDefaults)
            out << Cell(Code(field.defaultValue)) << " | ";
        out << Cell(field.meaning) << " |\n";
    }
}

void PrintClass(const ClassReference& reference, std::ostream& out) {
    // The colon is written only before a summary, so with an empty one the sentence ends at the
    // closing bracket.
    out << "## \"" << reference.name << "\"\n\n"
        << "Gives " << WithArticle(reference.gives) << " (" << reference.gives << ")"
        << (reference.summary.empty() ? "" : ": ") << reference.summary << ".\n\n";
    // No listed slots and no parameter slots print "No slots."; listed slots get a table;
    // parameter slots add their paragraph, after the table when there is one.
    if (reference.slots.empty() && !reference.parameterSlots) {
        out << "No slots.\n\n";
    } else if (!reference.slots.empty()) {
        out << "| slot | type | single or multi | default |\n|---|---|---|---|\n";
        // One row a slot; a slot without a default shows none.
        for (const SlotReference& slot : reference.slots)
            out << "| " << Cell(slot.name) << " | " << NodeTypeName(slot.type) << " | "
                << (slot.multi ? "multi" : "single") << " | "
                << (slot.defaultValue.empty() ? "none" : Cell(Code(slot.defaultValue))) << " |\n";
        out << "\n";
    }
    if (reference.parameterSlots)
        out << "One slot for each `:param` of its source, named as the parameter: a value slot for float, vec2, "
               "vec3 and vec4 (default 0), a texture slot for sampler2D.\n\n";
    if (reference.fields.empty()) {
        out << "No fields.\n\n";
    } else {
        PrintFields(reference.fields, true, out);
        out << "\n";
    }
}

void PrintGlobals(std::ostream& out) {
    out << "## Global uniforms\n\n"
        << "The engine's own uniforms: a stub reads one with `:global TYPE NAME`.\n\n"
        << "| uniform | type | filled by |\n|---|---|---|\n";
    // The table holds GlobalUniformCount entries, one row each.
    for (int i = 0; i < Shaders::GlobalUniformCount; ++i)
        out << "| " << Code(Shaders::GlobalUniforms[i].name) << " | " << NodeTypeName(Shaders::GlobalUniforms[i].type)
            << " | " << Cell(Shaders::GlobalUniforms[i].source) << " |\n";
    out << "\n";
}

void PrintVertexLayout(std::ostream& out) {
    out << "## Vertex layout\n\n"
        << "A mesh's format is a mask: the sum of the bits of the attributes its vertices hold. A vertex holds "
           "them in bit order, packed with no gaps, as 32-bit floats; a stub reads one with `:input TYPE NAME`.\n\n"
        << "| bit | mask | attribute | type | bytes |\n|---|---|---|---|---|\n";
    // Each attribute is one bit: bit a has mask 1 << a, so bit 3 has mask 8.
    for (VertexAttribute a = 0; a < VertexAttributeCount; ++a)
        out << "| " << a << " | " << (1 << a) << " | " << Code(VertexAttributeName(a)) << " | "
            << NodeTypeName(AttributeValueType(a)) << " | " << ValueTypes::ByteSize(AttributeValueType(a)) << " |\n";
    // A format of every known attribute, so the offsets and stride printed are those VertexFormat
    // itself computes.
    const VertexFormat all(KnownAttributeMask);
    out << "\nMask " << KnownAttributeMask << ", the format of every generated mesh:";
    // The element with attribute 0 follows the colon with a space; every other one follows a
    // comma.
    for (const VertexElement& element : all.Elements())
        out << (element.attribute == 0 ? " " : ", ") << Code(VertexAttributeName(element.attribute)) << " at byte "
            << element.byteOffset;
    out << "; " << all.Stride() << " bytes a vertex.\n\n";
}

std::string_view ShapeOf(TimelineValue type) {
    switch (type) {
    case TimelineValue::Integer:
        return "an integer";
    case TimelineValue::Number:
        return "a number";
    case TimelineValue::String:
        return "a string";
    case TimelineValue::Boolean:
        return "true or false";
    case TimelineValue::Pair:
        return "[a, b], numbers";
    case TimelineValue::PairOrName:
        return "[a, b], numbers, or a string";
    case TimelineValue::Depth:
        return "\"depth\"";
    case TimelineValue::Objects:
        return "an array of objects";
    case TimelineValue::NumberOrVector:
        return "a number, or [x, y, z] or [x, y, z, w], numbers";
    case TimelineValue::Interpolation:
        return "\"hermite\", \"linear\", \"step\", \"smooth\", \"ramp\" or \"monotone\"";
    }
    // Reached only for a value outside the enumerators listed above.
    return "a value";
}

void PrintTimelineObject(std::string_view title, std::span<const TimelineField> fields, std::ostream& out) {
    // No default column here, unlike PrintFields with defaults.
    out << "### " << title << "\n\n| key | JSON type | required | meaning |\n|---|---|---|---|\n";
    for (const TimelineField& field : fields)
        out << "| " << Code(field.key) << " | " << Cell(ShapeOf(field.type)) << " | " << (field.required ? "yes" : "no")
            << " | " << Cell(field.meaning) << " |\n";
    out << "\n";
}

void PrintTimeline(std::ostream& out) {
    out << "## The timeline file\n\n"
        << "`timeline.json` in the data folder. Keys other than these are warned about and ignored.\n\n";
    // Printed in this fixed order, the file first and a key last.
    PrintTimelineObject("The file", TimelineFileFields(), out);
    PrintTimelineObject("A section", TimelineSectionFields(), out);
    PrintTimelineObject("A part", TimelinePartFields(), out);
    PrintTimelineObject("A track", TimelineTrackFields(), out);
    PrintTimelineObject("A key", TimelineKeyFields(), out);
}

}  // namespace

void RegisterClassesCommand(CLI::App& vyn, CommandAction& chosen) {
    // Shared so the string NAME fills lives until run reads it.
    auto name = std::make_shared<std::string>();
    CLI::App* classes = vyn.add_subcommand(
        "classes", "Print every node class (slots, fields, what it gives), the global uniforms, the vertex layout "
                   "and the timeline's keys, as Markdown");
    classes->add_option("NAME", *name, "One class alone, by its exact name (\"Sphere Mesh\")");
    classes->footer("docs/nodes.md holds the whole output. Needs no OpenGL.");
    classes->callback([&chosen, name] {
        // The command only prints tables, so no OpenGL context is made first.
        chosen.needsContext = false;
        chosen.run = [name] { return RunClasses(*name, std::cout); };
    });
}

int RunClasses(const std::string& name, std::ostream& out) {
    const std::vector<ClassReference> classes = NodeClassReferences();
    // The match is exact and case-sensitive: "sphere mesh" does not find "Sphere Mesh".
    if (!name.empty()) {
        for (const ClassReference& reference : classes)
            if (reference.name == name) {
                PrintClass(reference, out);
                return ExitOk;
            }
        std::vector<std::string_view> names;
        for (const ClassReference& reference : classes)
            names.push_back(reference.name);
        const std::string near = NearestName(name, names);
        // NearestName gives an empty string when it finds no name to suggest, and the message then
        // names none.
        if (near.empty())
            Log(VynMessages::NoNodeClassNamed, Printable(name).c_str());
        else
            Log(VynMessages::NoNodeClassNamedNear, Printable(name).c_str(), near.c_str());
        // An unknown name is a usage error, with nothing printed on out.
        return ExitUsage;
    }
    out << "# Node classes and the timeline\n\n"
        << "Written by `vyn classes` from the code's own tables (`docs/nodes.md` is its output).\n\n"
        << "A document is `{\"nodes\": [...]}`: each node names its class in `\"node\"` and has the keys every "
           "node has, its class's fields, and in `\"slots\"` one member per slot it sets: a value slot takes "
           "`{\"default\": VALUE}`, with `\"id\": N` to be fed by node N instead; a node slot takes an id, or an "
           "array of ids for a multi slot.\n\n"
        << "## Keys of every node\n\n";
    // The keys every node has come first, without a default column.
    PrintFields(CommonNodeFields(), false, out);
    out << "\n";
    for (const ClassReference& reference : classes)
        PrintClass(reference, out);
    PrintGlobals(out);
    PrintVertexLayout(out);
    PrintTimeline(out);
    return ExitOk;
}
