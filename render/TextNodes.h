#pragma once
// Text in the graph, as two nodes:
// - TextMeshNode ("Text", a mesh, NodeType 11): a UTF-8 text laid out in a
//   font at a pixel size (TextLayout.h), one quad per glyph; a Drawable
//   draws it like any mesh.
// - TextAtlasNode ("Text Atlas", a texture, NodeType 7): the glyph atlas of
//   the "Text" node on its "Text" slot, for the stub that draws the quads
//   (aTexCoord is the glyph's place in it).
//
// The text is laid out when the document loads and again whenever it is set,
// which tells the text's consumers: the drawable, and through the atlas node
// the passes that sample the atlas. A text that cannot be laid out (a font
// that cannot be read, glyphs that need an atlas beyond the limit) holds no
// vertices and no atlas, so it draws nothing.
//
// What this does NOT do: lay out anything while evaluated.

#include "nodes/TypedSlot.h"
#include "nodes/ValueNode.h"
#include "render/GeneratedMeshNode.h"
#include "render/OwnedTexture.h"
#include "render/TextLayout.h"

class TextMeshNode : public GeneratedMeshNode {
public:
    const TextSpec& GetText() const { return spec; }
    // Lays the text out again with an atlas of at most largestAtlas pixels a
    // side, then tells the consumers. On a problem the node holds nothing;
    // it logs nothing itself.
    TextProblem SetText(const TextSpec& text, int largestAtlas);
    // A layout made from this spec elsewhere (the document loader makes it
    // while checking the document).
    void SetLayout(const TextSpec& text, TextLayout layout);

    // The glyph atlas, or null.
    Texture* GetAtlas() const { return atlas.Get(); }

private:
    TextSpec spec;
    OwnedTexture atlas;
};

class TextAtlasNode : public ValueNode<NodeTypes::Texture> {
public:
    TextAtlasNode();

    void Operate() override;
    // The atlas of the text on "Text"; null without one.
    const Value& GetValue() override;

    TypedSlot<NodeTypes::Mesh, TextMeshNode>& GetTextSlot() { return text; }
    static const SlotName& NameText();

private:
    TypedSlot<NodeTypes::Mesh, TextMeshNode> text;
    Texture* value = nullptr;
};
