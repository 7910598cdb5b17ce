#pragma once
// One scene of the show, rendered while its time window is open. Parts are
// created once at start-up and destroyed at the end, before the engine stops;
// each owns one document, loaded when the part is made, and keeps pointers to
// the few nodes of it that it animates. Destroying a part destroys its
// document and every node of it.
//
// A part whose document cannot be read or loaded, or lacks a node, a slot or
// a value of the type the part writes, is incomplete: Missing() says what is
// absent and the part must not be rendered (CreateDemoparts leaves it out).
// Only the first problem is kept; later look-ups after one failed give null
// quietly.
//
// What this does NOT do: notice connections changed after construction (a
// part keeps writing to the nodes it found).

#include "base/Math.h"
#include "nodes/Document.h"
#include "nodes/NodeType.h"

#include <memory>
#include <string>
#include <string_view>

class Camera;
class Drawable;
class Node;
class SceneNode;
class Slot;
class StubNode;
template <NodeType N>
class StaticValueNode;

using FloatValueNode = StaticValueNode<NodeTypes::Float>;
using Vec3ValueNode = StaticValueNode<NodeTypes::Vec3>;

class Demopart {
public:
    virtual ~Demopart();
    // The window (start, end) in show seconds; the part renders while
    // start <= t < end.
    virtual vec2 GetTimeRange() = 0;
    // Draws the part at its local time (show time - start), in seconds.
    virtual void Render(float localTime) = 0;

    // Reads and loads the document, keeps its root and evaluates every node of
    // its first graph once, so shaders, textures and buffers exist before the
    // show starts. False (and the part is incomplete) when the file cannot be
    // read, is refused, or has no graph.
    bool LoadDocument(const wchar_t* path);
    // The first node of the first graph named exactly so, or null.
    Node* FindNode(std::string_view name) const;

    Document* GetDocument() const { return document.get(); }
    bool IsComplete() const { return missing.empty(); }
    // What made the part incomplete, e.g. "no node \"kamera\" in data/quibo.vyn".
    const std::string& Missing() const { return missing; }

protected:
    // Look-ups for constructors: each returns null and records what is
    // missing when the thing is absent or of another class or value type.
    SceneNode* RequireScene();  // the node named "scene"
    Camera* RequireCamera(std::string_view name);
    Drawable* RequireDrawable(std::string_view name);
    StubNode* RequireStub(std::string_view name);
    FloatValueNode* RequireFloatNode(std::string_view name);
    // The node behind a stub's parameter slot: the slot's own default value
    // node unless another node is connected to it.
    FloatValueNode* RequireFloatParameter(StubNode* stub, const char* parameter);
    // The node behind a value slot of a Drawable or Camera.
    FloatValueNode* RequireFloatBehind(Node* owner, Slot& slot);
    Vec3ValueNode* RequireVec3Behind(Node* owner, Slot& slot);

    void RecordMissing(const std::string& what);

private:
    Node* RequireNode(std::string_view name);
    template <class T>
    T* RequireAs(std::string_view name, const char* className);
    template <NodeType N>
    StaticValueNode<N>* RequireBehind(Node* owner, Slot& slot, const char* typeName);

    // Names the document in messages, e.g. "data/quibo.vyn".
    std::string documentName;
    std::unique_ptr<Document> document;
    std::string missing;  // empty while the part is complete
};

// Helpers shared by the part classes.
namespace Demoparts {

// "dir/name" as a wide path.
std::wstring DataPath(const std::wstring& dataDirectory, const wchar_t* fileName);

}  // namespace Demoparts
