#include "player/Demopart.h"

#include "base/System.h"
#include "base/Utf8.h"
#include "document/DeserializeDocument.h"
#include "nodes/Document.h"
#include "nodes/Graph.h"
#include "nodes/ValueNode.h"
#include "render/Camera.h"
#include "render/Drawable.h"
#include "render/SceneNode.h"
#include "shaders/StubNode.h"

#include <memory>

namespace {

std::string Quoted(std::string_view text) { return "\"" + Printable(text) + "\""; }

}  // namespace

bool Demopart::LoadDocument(const wchar_t* path) {
    documentName = PrintablePath(path);
    std::size_t size = 0;
    std::unique_ptr<char[]> text(System::ReadFile(path, &size));
    if (text == nullptr) {
        RecordMissing("cannot read " + documentName);
        return false;
    }
    document.reset(DeserializeDocument(text.get(), size));
    text.reset();
    if (document == nullptr) {
        RecordMissing(documentName + " could not be loaded");
        return false;
    }
    Graph* graph = document->GetFirstGraph();
    if (graph == nullptr) {
        RecordMissing(documentName + " has no graph");
        document.reset();
        return false;
    }
    graph->EvaluateNodes();
    return true;
}

Demopart::~Demopart() = default;

Node* Demopart::FindNode(std::string_view name) const {
    return document != nullptr ? document->FindNode(name) : nullptr;
}

void Demopart::RecordMissing(const std::string& what) {
    if (missing.empty())
        missing = what;
}

Node* Demopart::RequireNode(std::string_view name) {
    if (document == nullptr) {
        RecordMissing("no document");
        return nullptr;
    }
    Node* node = FindNode(name);
    if (node == nullptr)
        RecordMissing("no node " + Quoted(name) + " in " + documentName);
    return node;
}

template <class T>
T* Demopart::RequireAs(std::string_view name, const char* className) {
    Node* node = RequireNode(name);
    if (node == nullptr)
        return nullptr;
    T* typed = dynamic_cast<T*>(node);
    if (typed == nullptr)
        RecordMissing("node " + Quoted(name) + " in " + documentName + " is not a " + Quoted(className) + " node");
    return typed;
}

template <NodeType N>
StaticValueNode<N>* Demopart::RequireBehind(Node* owner, Slot& slot, const char* typeName) {
    auto* value = dynamic_cast<StaticValueNode<N>*>(slot.GetConnected());
    if (value == nullptr)
        RecordMissing("slot " + Quoted(slot.GetNameText()) + " of " + Quoted(owner->GetName()) + " in " + documentName +
                      " is not fed by a " + typeName + " value node");
    return value;
}

SceneNode* Demopart::RequireScene() { return RequireAs<SceneNode>("scene", "Scene"); }

Camera* Demopart::RequireCamera(std::string_view name) { return RequireAs<Camera>(name, "Camera"); }

Drawable* Demopart::RequireDrawable(std::string_view name) { return RequireAs<Drawable>(name, "Drawable"); }

StubNode* Demopart::RequireStub(std::string_view name) { return RequireAs<StubNode>(name, "Stub"); }

FloatValueNode* Demopart::RequireFloatNode(std::string_view name) { return RequireAs<FloatValueNode>(name, "Float"); }

FloatValueNode* Demopart::RequireFloatParameter(StubNode* stub, const char* parameter) {
    if (stub == nullptr)
        return nullptr;
    Slot* slot = stub->GetParamSlot(parameter);
    if (slot == nullptr) {
        RecordMissing("stub " + Quoted(stub->GetName()) + " in " + documentName + " has no parameter " +
                      Quoted(parameter));
        return nullptr;
    }
    return RequireBehind<NodeTypes::Float>(stub, *slot, "float");
}

FloatValueNode* Demopart::RequireFloatBehind(Node* owner, Slot& slot) {
    return RequireBehind<NodeTypes::Float>(owner, slot, "float");
}

Vec3ValueNode* Demopart::RequireVec3Behind(Node* owner, Slot& slot) {
    return RequireBehind<NodeTypes::Vec3>(owner, slot, "vec3");
}

namespace Demoparts {

std::wstring DataPath(const std::wstring& dataDirectory, const wchar_t* fileName) {
    return dataDirectory + L"/" + fileName;
}

}  // namespace Demoparts
