#pragma once
// Pass ("Pass", NodeType 9): turns the stub graphs on its "Vertex shader" and
// "Fragment shader" slots into a linked program and feeds it at draw time.
//
// Evaluating an out-of-date pass (Operate) generates the GLSL text of each
// stage that has none cached, compiles and links both, and binds every active
// uniform and sampler either to a global uniform (read from the
// GlobalUniformBlock handed to Apply) or to the value or texture node that
// feeds the stub parameter. A private watch slot per node-fed uniform makes
// the pass a consumer of those nodes, so a value change is forwarded as
// RenderChanged without a rebuild; only a change of the stub graphs rebuilds.
//
// Decisions:
// - The program a rebuild replaces, and the program alive when the pass dies,
//   are deleted through the device.
// - An active uniform or sampler that no generated record names (a stub body
//   may declare its own) is skipped with a warning; the build goes on and the
//   uniform keeps whatever the driver gives it. OpenGL's built-in uniforms
//   ("gl_DepthRange" and the like) are skipped silently.
// - A node fed uniform whose node is destroyed is no longer read, even by an
//   Apply that comes before the next evaluation.
// - Without a drawing device nothing is compiled: the pass stays invalid.
//
// What this does NOT do: cache uniform values between draws, change its
// render state, or recompute `complete` (it is evaluated with empty slots too).

#include "drawing/DrawingAPI.h"
#include "nodes/Node.h"
#include "nodes/TypedSlot.h"
#include "render/GlobalUniformBlock.h"
#include "shaders/ShaderSource.h"
#include "shaders/StubNode.h"

#include <cstdint>
#include <memory>
#include <vector>

struct UniformBinding {
    std::int32_t location;
    Node* node;                // feeds the value; null for a global
    std::int32_t globalIndex;  // 0..12 for a global, 13 for a node
    TypeCode valueType;        // the uniform's type; the texture type for a sampler
};

class Pass : public Node {
public:
    Pass();
    ~Pass() override;

    void Operate() override;
    void OnSlotEvent(NodeEvent event, Slot* slot, Node* node) override;

    // Render state, program, uniforms and textures; the caller has evaluated
    // the pass first.
    void Apply(const GlobalUniformBlock& block);

    bool IsValid() const { return program != -1; }
    // The last build had both stages' texts and the driver would not compile
    // or link them (its errors were logged).
    bool Refused() const { return refused; }
    const std::vector<AttributeInfo>& GetAttributes() const { return attributes; }

    std::int32_t GetProgram() const { return program; }
    const RenderState& GetRenderState() const { return renderState; }
    const std::vector<UniformBinding>& GetUniformBindings() const { return uniformBindings; }
    // Position in this list is the texture unit.
    const std::vector<UniformBinding>& GetTextureBindings() const { return textureBindings; }
    std::size_t WatchSlotCount() const { return watchSlots.size(); }
    const ShaderSource* GetVertexSource() const { return vertexSource.get(); }
    const ShaderSource* GetFragmentSource() const { return fragmentSource.get(); }

    TypedSlot<NodeTypes::Stub, StubNode>& GetFragmentShaderSlot() { return fragmentShader; }
    TypedSlot<NodeTypes::Stub, StubNode>& GetVertexShaderSlot() { return vertexShader; }
    static const SlotName& NameFragmentShader();
    static const SlotName& NameVertexShader();

private:
    void Reset();
    void Watch(const std::vector<ShaderUniform>& records);
    void ReportDriverErrors(const ShaderFailure& failure) const;
    // Stops reading a node whose watch slot lost it.
    void ForgetNode(Node* node);

    TypedSlot<NodeTypes::Stub, StubNode> fragmentShader;
    TypedSlot<NodeTypes::Stub, StubNode> vertexShader;
    RenderState renderState{true, CullNone, BlendAlpha};
    std::int32_t program = -1;  // OpenGL program name, -1 while none
    bool refused = false;
    std::vector<UniformBinding> uniformBindings;
    std::vector<UniformBinding> textureBindings;
    std::vector<AttributeInfo> attributes;
    std::unique_ptr<ShaderSource> fragmentSource;
    std::unique_ptr<ShaderSource> vertexSource;
    std::vector<std::unique_ptr<Slot>> watchSlots;
    std::vector<Node*> watchedNodes;  // parallel to watchSlots
};
