/*
 * Registers the "Text" and "Text Atlas" node classes and implements both nodes. A Text node's text
 * is laid out while the document is checked: CheckFields validates the fields, reads the named
 * font and keeps the layout in a LaidOut, then ReadFields, given that same data, moves it into the
 * node, whose SetLayout turns it into an atlas texture and vertices. A layout that fails is logged
 * but still lets the document load, leaving the node empty. The atlas node only points at the
 * atlas of the Text node on its slot.
 */
#include "render/TextNodes.h"

#include "base/Utf8.h"
#include "drawing/DrawingAPI.h"
#include "drawing/Engine.h"
#include "nodes/NodeClass.h"
#include "render/Drawable.h"
#include "render/GeneratorFields.h"
#include "render/RenderMessages.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <optional>
#include <string>

namespace {

constexpr int AtlasLimit = 4096;  // pixels a side, whatever the driver takes

// The largest atlas side the driver takes, up to the limit.
int LargestAtlas() {
    // Without a device, or with a report that is not positive, the limit alone holds: a driver
    // reporting 16384 gives 4096, and one reporting 2048 gives 2048.
    const int driver = Device != nullptr ? Device->MaxTextureSize() : 0;
    return driver > 0 ? std::min(driver, AtlasLimit) : AtlasLimit;
}

// Matching is exact and case-sensitive; on any other name, align is left as it was and false is
// returned.
bool AlignOf(std::string_view name, TextAlign& align) {
    if (name == "left")
        align = TextAlign::Left;
    else if (name == "centre" || name == "center")
        align = TextAlign::Centre;
    else if (name == "right")
        align = TextAlign::Right;
    else
        return false;
    return true;
}

constexpr std::array<DocumentField, 5> TextFields{{
    {"text", FieldType::String, true, "UTF-8; a line feed starts a new line", "what is written"},
    {"font", FieldType::String, false,
     "a TrueType or OpenType file's path relative to the document's folder, inside it",
     "the font, read when the document loads; DejaVu Sans when left out"},
    {"size", FieldType::Integer, false, "4 to 256 pixels", "the glyphs' size in the atlas: one em", "32"},
    {"height", FieldType::Number, false, "more than 0, world units", "the size of one em in the mesh", "1"},
    {"align", FieldType::String, false, "\"left\", \"centre\" (or \"center\") or \"right\"",
     "where each line stands against x = 0: starting there, centred on it or ending there", "\"left\""},
}};
// FLT_MIN, the smallest positive normal float, keeps height above zero.
constexpr std::array<FieldLimit, 2> TextLimits{{
    {"size", 4, 256},
    {"height", FLT_MIN, FLT_MAX},
}};

// Fills only what the fields say. The font path starts as the default, and CheckFields replaces it
// and the bytes when a font is named. AlignOf's result is ignored here because CheckFields has
// already rejected an unknown name.
TextSpec SpecOf(const FieldValues& values) {
    TextSpec spec;
    spec.text = std::string(values.String("text"));
    spec.fontPath = DefaultFontPath;
    spec.pixelSize = IntegerOr(values, TextFields, "size");
    spec.height = NumberOr(values, TextFields, "height");
    AlignOf(StringOr(values, TextFields, "align"), spec.align);
    return spec;
}

// The layout made while checking, for reading; empty when the text could not
// be laid out.
struct LaidOut : NodeClass::FieldData {
    TextSpec spec;
    TextLayout layout;
    // False when the font could not be read or the layout failed; ReadFields then leaves the node
    // as it is.
    bool usable = false;
};

struct NodeClass_TextMeshNode : NodeClassOf<TextMeshNode> {
    NodeClass_TextMeshNode()
        : NodeClassOf(
              "Text",
              "a UTF-8 text in DejaVu Sans or the font named, one quad per glyph in the XY plane facing +Z, the first "
              "baseline at y = 0; its glyphs through a \"Text Atlas\"") {}

    std::span<const DocumentField> Fields() const override { return TextFields; }

    bool MissesResources() const override { return Resources == nullptr; }

    bool CheckFields(const FieldValues& values, std::unique_ptr<FieldData>& data) const override {
        if (!NodeClass::CheckFields(values, data) || !CheckFieldLimits(values, TextFields, TextLimits, GetName()))
            return false;
        const std::int32_t id = values.Id();
        TextAlign align{};
        const std::string_view alignName = StringOr(values, TextFields, "align");
        if (!AlignOf(alignName, align)) {
            Log(RenderMessages::UnknownTextAlign, id, Printable(alignName).c_str());
            return false;
        }
        // Each code point gives at most one quad of six vertices, so 1000 characters may need
        // 6000. This is checked before any font is read, so an oversized text costs no layout.
        const long long most = static_cast<long long>(CountCodePoints(values.String("text"))) * 6;
        if (most > RenderBudget::FrameVertices) {
            Log(RenderMessages::GeneratedMeshTooLarge, id, "Text", most,
                static_cast<long long>(RenderBudget::FrameVertices));
            return false;
        }
        auto laidOut = std::make_unique<LaidOut>();
        laidOut->spec = SpecOf(values);
        // A font that cannot be read leaves the text empty: it draws nothing.
        if (values.Has("font")) {
            std::optional<ReferencedFile> font = values.ReadReference("font");
            // Still true, so the document loads, and ReadFields finds usable false.
            if (!font) {
                data = std::move(laidOut);
                return true;
            }
            laidOut->spec.fontPath = std::move(font->path);
            laidOut->spec.fontBytes = std::move(font->bytes);
        }
        const int largest = LargestAtlas();
        // Every outcome returns true: a text that cannot be laid out is logged, not a reason to
        // reject the document.
        switch (LayOutText(laidOut->spec, largest, laidOut->layout)) {
        case TextProblem::None:
            laidOut->usable = true;
            break;
        case TextProblem::FontUnreadable:
            Log(RenderMessages::FontUnreadable, id, Printable(laidOut->spec.fontPath).c_str());
            break;
        case TextProblem::AtlasTooLarge:
            Log(RenderMessages::TextAtlasTooLarge, id, laidOut->spec.pixelSize, largest, largest);
            break;
        }
        data = std::move(laidOut);
        return true;
    }

    bool ReadFields(Node& node, const FieldValues&, std::unique_ptr<FieldData>& data, KeptResources&) const override {
        // CheckFields stores a LaidOut on each path that returns true, and this cast relies on it.
        // The layout is moved out, so the data's layout is spent after this call.
        auto& laidOut = static_cast<LaidOut&>(*data);
        if (laidOut.usable)
            static_cast<TextMeshNode&>(node).SetLayout(laidOut.spec, std::move(laidOut.layout));
        return true;
    }
};
NodeClass_TextMeshNode nodeClassTextMeshNode;

struct NodeClass_TextAtlasNode : NodeClassOf<TextAtlasNode> {
    NodeClass_TextAtlasNode()
        : NodeClassOf("Text Atlas",
                      "the glyph atlas of the \"Text\" node on its slot, the coverage in all four channels (RGBA8)") {}
};
NodeClass_TextAtlasNode nodeClassTextAtlasNode;

}  // namespace

// The node takes the layout even on a problem, and LayOutText leaves that layout empty, so a
// failure clears the previous text rather than keeping it.
TextProblem TextMeshNode::SetText(const TextSpec& text, int largestAtlas) {
    TextLayout layout;
    const TextProblem problem = LayOutText(text, largestAtlas, layout);
    SetLayout(text, std::move(layout));
    return problem;
}

void TextMeshNode::SetLayout(const TextSpec& text, TextLayout layout) {
    spec = text;
    // There is no atlas also when no glyph has pixels; the old atlas is released then.
    if (layout.atlas != nullptr)
        atlas.Make(layout.atlasWidth, layout.atlasHeight, std::move(layout.atlas));
    else
        atlas.Reset();
    SetVertices(layout.vertices);
}

const SlotName& TextAtlasNode::NameText() {
    static const SlotName name = MakeSlotName("Text");
    return name;
}

TextAtlasNode::TextAtlasNode() : text(this, NameText(), false, true, true) {}

void TextAtlasNode::Operate() {
    const TextMeshNode* source = text.GetSource();
    // Null when nothing is on the slot; the atlas stays owned by the Text node.
    value = source != nullptr ? source->GetAtlas() : nullptr;
}

const TextAtlasNode::Value& TextAtlasNode::GetValue() {
    Evaluate();
    // An emptied slot leaves the node incomplete, which Evaluate skips.
    if (text.GetSource() == nullptr)
        value = nullptr;
    return value;
}
