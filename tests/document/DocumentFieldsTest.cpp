// The node classes' field tables as the loader and the validator use them:
// every required field of every registered class is enforced under its key
// and JSON type, and keys that no field has are ignored, or warned about once
// per class and key when asked.

#include "DocumentTestSupport.h"
#include "LogCapture.h"

#include "document/DeserializeDocument.h"
#include "document/DocumentMessages.h"
#include "nodes/Document.h"
#include "nodes/NodeRegistry.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

const std::string NodesLine = MessageLine(DocumentMessages::LoadingNodes);
const std::string ConnectionsLine = MessageLine(DocumentMessages::LoadingConnections);
const std::string DoneLine = MessageLine(DocumentMessages::LoadingDone);

// A value of the field's JSON type that every class accepts: sizes of 0, so
// that no texture or mesh needs data.
std::string ExampleValue(FieldType type) {
    switch (type) {
    case FieldType::Integer:
        return "0";
    case FieldType::Number:
        return "1.5";
    case FieldType::String:
        return "\"RGBA8\"";
    case FieldType::Vec2:
        return R"({"x": 1, "y": 2})";
    case FieldType::Vec3:
        return R"({"x": 1, "y": 2, "z": 3})";
    case FieldType::Vec4:
        return R"({"x": 1, "y": 2, "z": 3, "w": 4})";
    case FieldType::Numbers:
        return "[]";
    case FieldType::Object:
        return "{}";
    }
    return "null";
}

// A document of a root and node 2 of the class, with every required field
// of its table but the one left out, in its inline form: a referenced file
// ("file", "image") stands in place of the inline fields, never beside them.
// Optional fields are left out: generators have limits of their own.
std::string WithFields(const NodeClass& nodeClass, std::string_view leftOut) {
    std::string node = R"({"node": ")" + nodeClass.GetName() + R"(", "id": 2)";
    for (const DocumentField& field : nodeClass.Fields()) {
        if (field.required && field.key != leftOut && field.key != "file" && field.key != "image")
            node += ", \"" + std::string(field.key) + "\": " + ExampleValue(field.type);
    }
    return R"({"nodes": [{"node": "Document", "id": 1}, )" + node + "}]}";
}

TEST(DocumentFields, EveryRequiredFieldOfEveryClassIsEnforcedByItsTable) {
    int checked = 0;
    for (const auto& [name, nodeClass] : NodeRegistry::Get().GetByName()) {
        if (nodeClass->Fields().empty())
            continue;
        SCOPED_TRACE(name);
        {
            LogCapture log;
            std::unique_ptr<Document> root(DeserializeDocument(WithFields(*nodeClass, "").c_str()));
            EXPECT_NE(root, nullptr);
        }
        for (const DocumentField& field : nodeClass->Fields()) {
            if (!field.required)
                continue;
            LogCapture log;
            std::unique_ptr<Document> root(DeserializeDocument(WithFields(*nodeClass, field.key).c_str()));
            EXPECT_EQ(root, nullptr) << field.key;
            ASSERT_EQ(log.Count(LogError), 1) << field.key;
            // Texture and Static Mesh log it under their own prefix: the text
            // after it is the one message's.
            const std::string expected =
                MessageLine(DocumentMessages::FieldNotOfType, "Node 2", std::string(field.key).c_str(), "missing or ",
                            std::string(FieldTypeName(field.type)).c_str())
                    .substr(MessagePrefix(DocumentMessages::FieldNotOfType).size());
            const std::string line = log.Texts().back();
            EXPECT_EQ(line.substr(line.find("]: ") + 3), expected);
            ++checked;
        }
    }
    // Float, Vec3, Vec4, Stub, Texture (4) and Static Mesh (3) at least.
    EXPECT_GE(checked, 11);
}

const char* const Misspelt = R"({"nodes": [
    {"node": "Document", "id": 1, "slots": {"graphs": [2]}},
    {"node": "Graph", "id": 2, "slots": {"nodes": [3, 4, 5, 6, 7]}, "nmae": "g"},
    {"node": "Float", "id": 3, "nmae": "speed", "value": 1},
    {"node": "Float", "id": 4, "nmae": "size", "name": "size", "value": 2},
    {"node": "Vec3", "id": 5, "nmae": "at", "value": {"x": 1, "y": 2, "z": 3}},
    {"node": "Time", "id": 6, "value": 5},
    {"node": "Sphere Mesh", "id": 7, "segmnts": 8}
]})";

TEST(DocumentFields, KeysNoFieldHasAreIgnoredOrWarnedOncePerClassAndKey) {
    {
        LogCapture log;
        std::unique_ptr<Document> root(DeserializeDocument(Misspelt));
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(log.Texts(), (std::vector<std::string>{NodesLine, ConnectionsLine, DoneLine}));
    }
    LogCapture log;
    DocumentLoadOptions options;
    options.warnUnknownKeys = true;
    std::unique_ptr<Document> root(DeserializeDocument(Misspelt, options));
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(log.Texts(),
              (std::vector<std::string>{
                  NodesLine,
                  MessageLine(DocumentMessages::UnknownFieldKeyNear, 2, "Graph", "nmae", "name"),
                  MessageLine(DocumentMessages::UnknownFieldKeyNear, 3, "Float", "nmae", "name"),
                  MessageLine(DocumentMessages::UnknownFieldKeyNear, 5, "Vec3", "nmae", "name"),
                  MessageLine(DocumentMessages::UnknownFieldKey, 6, "Time", "value"),
                  MessageLine(DocumentMessages::UnknownFieldKeyNear, 7, "Sphere Mesh", "segmnts", "segments"),
                  ConnectionsLine,
                  DoneLine,
              }));
    EXPECT_EQ(log.Count(LogWarning), 5);
    // The warnings change nothing of what loads.
    EXPECT_NE(root->FindNode("size"), nullptr);
}

}  // namespace
