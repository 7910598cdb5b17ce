#pragma once
// JSONDeserializer: loads one document text into live, connected nodes, for
// one load only. The text is parsed once, in place in a copy of it (so every
// string's place in the file is known for messages, DocumentSource), and
// iteratively (so nesting cannot exhaust the stack; deeper than
// DocumentValidator::MaxNesting is refused),
// checked whole, and then turned into nodes in two passes over "nodes": the
// first creates every node and stores its own values, the second applies the
// slot settings and connects slots by id, so a node may name nodes that come
// after it.
//
// The second pass applies the entries in an order of their own: each after
// the entries of the nodes it connects to (sources before their consumers;
// entries sharing an id in file order). A connection then notifies nothing
// connected after it, so a long chain loads in time proportional to its
// length; the first cycle this meets is reported once. The lists of graphs
// and documents do not count: nothing travels along them.
//
// Each node's own fields are checked and read by its class (NodeClass::
// CheckFields, ReadFields), from the class's table of fields; the loader
// itself knows only the keys every node has, and finds the files that
// fields reference in the document's folder (DocumentLoadOptions::path). The root owns the nodes of a
// successful load and what their classes made for them, such as textures
// (Document::Adopt).
//
// A malformed document is refused with one error line and no result. The
// checks run before anything is created wherever the kind of slot does not
// matter; slot members are checked after the first pass and before the first
// connection. A refused load destroys every node it made (Time nodes leave
// the time listeners, meshes return their vertex buffers) and releases the
// textures it created, so nothing of it stays reachable or alive.
//
// What this does NOT do: keep the DOM or any string of it after the
// constructor, or evaluate anything.

#include "base/Math.h"
#include "document/DocumentValidator.h"

#include "rapidjson/fwd.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class Document;
class Node;
class Slot;

class JSONDeserializer {
public:
    // Does the whole load.
    explicit JSONDeserializer(const char* text, const DocumentLoadOptions& options = {});
    JSONDeserializer(const JSONDeserializer&) = delete;
    JSONDeserializer& operator=(const JSONDeserializer&) = delete;

    // The root, or null when the load was refused.
    Document* GetDocument() const { return root; }

private:
    bool Load(const char* text, const DocumentLoadOptions& options);
    bool ReadNode(const rapidjson::Value& n, DocumentValidator::FieldData& data);
    bool CheckSlots(const rapidjson::Value& n) const;
    void ConnectSlots(const rapidjson::Value& n);
    // The ids an entry's "slots" connect its node to (lists of graphs and
    // documents excepted).
    std::vector<std::int32_t> SourceIds(const rapidjson::Value& n) const;
    std::vector<rapidjson::SizeType> ConnectionOrder(const rapidjson::Value& nodes) const;
    template <class Steps>
    void ReportEntryCycle(const rapidjson::Value& nodes, const Steps& stack, rapidjson::SizeType again) const;
    void ConnectById(const rapidjson::Value& member, Slot* slot);
    // Destroys what a refused load made.
    void Discard();

    NodeIdTable ids;
    Document* root = nullptr;
    std::vector<Node*> created;                // every node made, in creation order
    NodeClass::KeptResources held;             // what their classes made for them
    DocumentSource* documentSource = nullptr;  // while Load runs
};
