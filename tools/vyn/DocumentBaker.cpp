/*
 * Produces a document's self-contained text. BakeDocument reads the file under the player's size
 * bound and hands the text to a Baker. The Baker parses it as JSON, requires a top-level object
 * with a "nodes" array, and writes the top level back out. Members other than "nodes" are written
 * compact in parsed order. Each node goes through Node, which copies its members but swaps the
 * reference key of a Stub, Texture or Static Mesh for what Inline reads through FileReferences.
 * The id of the node being baked is kept in a field so Refuse can name it, and any failure,
 * including running out of memory, gives no result rather than a partial text.
 */
#include "tools/vyn/DocumentBaker.h"

#include "assets/ImageFile.h"
#include "assets/MeshFile.h"
#include "base/Base64.h"
#include "base/FileReferences.h"
#include "base/System.h"
#include "base/TextPlace.h"
#include "base/Utf8.h"
#include "player/Demopart.h"
#include "render/Drawable.h"
#include "tools/vyn/VynMessages.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string_view>

namespace {

using Value = rapidjson::Value;
using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

// Images are checked against a driver when they load; here only against the
// largest texture any driver makes.
constexpr int LargestTextureSide = 1 << 15;

// The length comes from the value, not from a terminating zero, so embedded zero bytes are kept.
std::string_view Text(const Value& v) { return {v.GetString(), v.GetStringLength()}; }

// The shortest text that reads back, as the loader reads numbers (a double,
// then a float), as this float.
std::string FloatText(float f) {
    // 64 bytes holds any float or double text that to_chars writes, plus the terminating zero.
    char text[64];
    // This is the shortest text that reads back as f when parsed as a float. The loader parses a
    // double and then narrows it, and that can round differently.
    auto end = std::to_chars(text, text + sizeof text, f).ptr;
    *end = 0;
    // If the text parsed as a double does not narrow back to f, the shortest text of f widened to
    // double is used instead. That text reads back exactly as that double, so narrowing it gives f
    // again.
    if (static_cast<float>(std::strtod(text, nullptr)) != f) {
        end = std::to_chars(text, text + sizeof text, static_cast<double>(f)).ptr;
        *end = 0;
    }
    return text;
}

// One Baker serves one document. path names it in messages and is given to FileReferences; id is
// per-node state that Node sets before Inline so that Refuse can name the node.
class Baker {
public:
    explicit Baker(const std::string& path_) : path(path_), references(path_) {}

    // Returns the baked text, or nothing after logging why. A JSON error is logged twice: once as
    // a message and once at its place in the text.
    std::optional<std::string> Bake(const char* text) {
        rapidjson::Document dom;
        // Iterative parsing keeps deeply nested input from growing the call stack.
        dom.Parse<rapidjson::kParseIterativeFlag>(text);
        if (dom.HasParseError()) {
            const char* error = rapidjson::GetParseError_En(dom.GetParseError());
            Log(VynMessages::BakeNotJson, path.c_str(), error);
            LogAtPlace(LogError, path, PlaceInText(text, dom.GetErrorOffset()),
                       std::string("Document is not valid JSON: ") + error);
            return std::nullopt;
        }
        // A top level that is not an object, or that has no "nodes" array, gets the same message.
        if (!dom.IsObject()) {
            Log(VynMessages::BakeNoNodes, path.c_str());
            return std::nullopt;
        }
        auto nodes = dom.FindMember("nodes");
        if (nodes == dom.MemberEnd() || !nodes->value.IsArray()) {
            Log(VynMessages::BakeNoNodes, path.c_str());
            return std::nullopt;
        }
        // The top level as it was, "nodes" one node a line.
        std::string out = "{";
        bool first = true;
        // Members are written in parsed order, separated by ",\n".
        for (const auto& member : dom.GetObject()) {
            if (!first)
                out += ",\n";
            first = false;
            out += Compact(member.name) + ": ";
            // Comparing addresses picks out the very member FindMember returned. A second member
            // also named "nodes" is therefore written compact, not expanded.
            if (&member.value != &nodes->value) {
                out += Compact(member.value);
                continue;
            }
            out += "[\n";
            // One node is written per line, with a comma after every node but the last. The first
            // unusable reference ends the whole bake.
            for (rapidjson::SizeType i = 0; i < member.value.Size(); ++i) {
                std::optional<std::string> node = Node(member.value[i]);
                if (!node)
                    return std::nullopt;
                out += *node;
                out += i + 1 < member.value.Size() ? ",\n" : "\n";
            }
            out += "]";
        }
        out += "}\n";
        return out;
    }

private:
    // rapidjson's Writer emits no whitespace, so the value comes out on a single line.
    static std::string Compact(const Value& value) {
        rapidjson::StringBuffer buffer;
        Writer writer(buffer);
        value.Accept(writer);
        return {buffer.GetString(), buffer.GetSize()};
    }

    // A node object with its reference, if any, replaced by what it names.
    std::optional<std::string> Node(const Value& node) {
        // An entry of "nodes" that is not an object is kept as it is; judging it is left to the
        // loader.
        if (!node.IsObject())
            return Compact(node);
        // A node whose "node" member is missing or not a string has no class name, so it has no
        // reference key and is copied unchanged.
        std::string className;
        if (auto c = node.FindMember("node"); c != node.MemberEnd() && c->value.IsString())
            className = std::string(Text(c->value));
        // The member that holds a reference depends on the class: "file" for Stub and Static Mesh,
        // "image" for Texture. Every other class keeps all its members.
        const char* key = className == "Stub"          ? "file"
                          : className == "Texture"     ? "image"
                          : className == "Static Mesh" ? "file"
                                                       : nullptr;
        rapidjson::StringBuffer buffer;
        Writer writer(buffer);
        writer.StartObject();
        for (const auto& member : node.GetObject()) {
            // A matching member whose value is not a string is copied unchanged rather than
            // refused.
            if (key != nullptr && Text(member.name) == key && member.value.IsString()) {
                // id is reset for each reference, so a node without an integer "id" is named as 0
                // rather than as the previous node.
                id = 0;
                if (auto i = node.FindMember("id"); i != node.MemberEnd() && i->value.IsInt())
                    id = i->value.GetInt();
                // Inline writes the replacing members at this position, so the other members keep
                // their order.
                if (!Inline(writer, className, Text(member.value)))
                    return std::nullopt;
                continue;
            }
            member.name.Accept(writer);
            member.value.Accept(writer);
        }
        writer.EndObject();
        return std::string(buffer.GetString(), buffer.GetSize());
    }

    // Logs one error naming the document, the node id and the file. It returns false so that
    // callers can return its result directly.
    bool Refuse(const std::string& file, const std::string& why) {
        Log(VynMessages::BakeReferenceRefused, path.c_str(), id, Printable(file).c_str(), why.c_str());
        return false;
    }

    // For a Stub, the referenced bytes become "source". For a Texture, the decoded pixels with
    // their size are written. Any other class reaching here, which is only Static Mesh, gets its
    // decoded mesh.
    bool Inline(Writer& writer, const std::string& className, std::string_view reference) {
        std::string why;
        std::optional<ReferencedFile> file = references.Read(reference, {}, why);
        if (!file) {
            std::string textWhy;
            // The refusal names the resolved path when PathOf can form one, and otherwise the
            // reference as written. The reason given is Read's, not PathOf's.
            const std::string named = references.PathOf(reference, {}, textWhy);
            return Refuse(named.empty() ? std::string(reference) : named, why);
        }
        if (className == "Stub") {
            writer.Key("source");
            // The file's bytes, at their exact length, become the "source" string.
            writer.String(file->bytes.data(), static_cast<rapidjson::SizeType>(file->bytes.size()));
            return true;
        }
        if (className == "Texture") {
            // Only LargestTextureSide is checked here. A file that does not decode under that
            // limit is refused.
            std::optional<DecodedImage> image = DecodeImage(file->bytes, LargestTextureSide, why);
            if (!image)
                return Refuse(file->path, why);
            const std::string base64 = EncodeBase64(image->bgra.data(), image->bgra.size());
            writer.Key("width");
            writer.Int(image->width);
            writer.Key("height");
            writer.Int(image->height);
            writer.Key("type");
            writer.String("RGBA8");
            writer.Key("base64");
            writer.String(base64.data(), static_cast<rapidjson::SizeType>(base64.size()));
            return true;
        }
        const std::string& from = file->path;
        // Further files that the mesh names are read relative to the mesh file's own path, through
        // the same FileReferences.
        auto readNear = [this, &from](const std::string& uri, std::string& nearWhy) -> std::optional<std::string> {
            std::optional<ReferencedFile> near = references.Read(uri, from, nearWhy);
            if (!near)
                return std::nullopt;
            return std::move(near->bytes);
        };
        std::optional<DecodedMesh> mesh =
            DecodeMesh(file->bytes, file->path, readNear, static_cast<std::size_t>(RenderBudget::FrameVertices), why);
        if (!mesh)
            return Refuse(file->path, why);
        writer.Key("format");
        writer.Int(mesh->format);
        writer.Key("vertexcount");
        writer.Int(mesh->vertexCount);
        writer.Key("vertices");
        writer.StartArray();
        // Each number is written raw as FloatText's text, so the loader reads back the same float.
        // A refusal midway leaves the writer unfinished, but the whole bake is then dropped.
        for (float f : mesh->vertices) {
            // JSON has no infinities: such a mesh cannot be written faithfully.
            if (!std::isfinite(f))
                return Refuse(file->path, "has a vertex number that is not finite");
            const std::string number = FloatText(f);
            writer.RawValue(number.data(), number.size(), rapidjson::kNumberType);
        }
        writer.EndArray();
        return true;
    }

    std::string path;
    FileReferences references;
    int id = 0;  // of the node being baked
};

}  // namespace

// A document that cannot be read gives no result. Running out of memory during the bake is caught
// and logged, so a huge document yields no result instead of ending the tool.
std::optional<std::string> BakeDocument(const std::string& path) {
    std::size_t size = 0;
    // The bound is the same Demopart::MaxDocumentBytes that the player reads documents with.
    std::unique_ptr<char[]> text(System::ReadFile(WidenPath(path).c_str(), &size, Demopart::MaxDocumentBytes));
    if (text == nullptr)
        return std::nullopt;
    try {
        return Baker(path).Bake(text.get());
    } catch (const std::bad_alloc&) {
        Log(VynMessages::BakeOutOfMemory, path.c_str());
        return std::nullopt;
    }
}
