#pragma once
// One scene of the show, rendered while its time window is open. Parts are
// created once at start-up and destroyed at the end, before the engine stops;
// each holds one document, loaded when the part is made (or shared with
// other parts that write nothing into it, see DocumentLoads), and keeps
// pointers to the few nodes of it that it animates (TimelinePart makes them
// from the rows of the timeline file). Destroying the last part that holds a
// document destroys the document and every node of it.
//
// A part whose document cannot be read or loaded, or lacks a node, a slot or
// a value of the type the part writes, or holds a pass whose shader the
// driver refuses, is incomplete: Missing() says what is
// absent and the part must not be rendered (CreateDemoparts leaves it out).
// Only the first problem is kept.
//
// What this does NOT do: notice connections changed after construction (a
// part keeps writing to the nodes it found).

#include "base/Math.h"
#include "nodes/Document.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class Node;
class SceneNode;

class Demopart {
public:
    virtual ~Demopart();
    // The window (start, end) in show seconds; the part renders while
    // start <= t < end.
    virtual vec2 GetTimeRange() = 0;
    // Draws the part at its local time (show time - start), in seconds, for
    // a picture of viewport pixels (width, height).
    virtual void Render(float localTime, const vec2& viewport) = 0;

    // Reads and loads the document, keeps its root and evaluates every node of
    // its first graph once, so shaders, textures and buffers exist before the
    // show starts. False (and the part is incomplete) when the file cannot be
    // read, is refused, or has no graph. The file is read only when it is a
    // regular file of at most MaxDocumentBytes.
    bool LoadDocument(const wchar_t* path);
    // Takes a document another part loaded, already evaluated; name as
    // DocumentName() shows it.
    void UseDocument(std::shared_ptr<Document> loaded, std::string name);
    static constexpr std::int64_t MaxDocumentBytes = std::int64_t{1} << 30;  // bytes
    // The first node of the first graph named exactly so, or null.
    Node* FindNode(std::string_view name) const;

    Document* GetDocument() const { return document.get(); }
    const std::shared_ptr<Document>& SharedDocument() const { return document; }
    bool IsComplete() const { return missing.empty(); }
    // What made the part incomplete, e.g. "no node \"kamera\" in data/quibo.vyn".
    const std::string& Missing() const { return missing; }

    // Trades documents (and their names) with another part, so that a part
    // remade from a changed timeline row keeps the loaded document instead of
    // loading and compiling it again. Neither part is bound afresh.
    void SwapDocument(Demopart& other);

    // Keeps the first problem only.
    void RecordMissing(const std::string& what);
    // Records as missing the first "Pass" of the first graph whose program
    // the driver refused when the document was evaluated: the part would
    // draw without it.
    void RecordRefusedPrograms();
    // The document's path, e.g. "data/quibo.vyn", for messages.
    const std::string& DocumentName() const { return documentName; }

private:
    // Names the document in messages, e.g. "data/quibo.vyn".
    std::string documentName;
    std::shared_ptr<Document> document;
    std::string missing;  // empty while the part is complete
};
