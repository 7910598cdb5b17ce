/*
 * Names a node by its registered class name, or "node" when its class is not registered, followed
 * by its printable name. A cycle report marks every node on the path and joins their descriptions,
 * and it is skipped when all of them were already marked.
 */
#include "nodes/CycleReport.h"

#include "base/Utf8.h"
#include "nodes/Node.h"
#include "nodes/NodeRegistry.h"

#include <algorithm>
#include <string>
#include <typeinfo>

namespace {

constexpr std::size_t NamedAtMost = 12;  // nodes named in one message; a long cycle is summed up

}  // namespace

std::string DescribeNode(const Node& node) {
    const NodeClass* nodeClass = NodeRegistry::Get().FindByClass(typeid(node));
    std::string text = nodeClass != nullptr ? nodeClass->GetName() : std::string("node");
    if (node.GetName().empty())
        return text + " (unnamed)";
    return text + " \"" + Printable(node.GetName()) + "\"";
}

void ReportCycle(MessageFor<const char*> message, const std::vector<Node*>& path) {
    // One unmarked node is enough for the whole path to be logged again.
    if (std::all_of(path.begin(), path.end(), [](const Node* n) { return n->IsInReportedCycle(); }))
        return;
    std::string text;
    for (std::size_t i = 0; i < path.size(); ++i) {
        path[i]->MarkInReportedCycle();
        // The first twelve nodes and the last are named; a 20-entry path names entries 0 to 11,
        // puts the summary at 12, then names entry 19. The summary counts path.size() - 1 because
        // the last entry is the node met again.
        if (i < NamedAtMost || i + 1 == path.size()) {
            if (i > 0)
                text += " -> ";
            text += DescribeNode(*path[i]);
        } else if (i == NamedAtMost) {
            text += " -> ... (" + std::to_string(path.size() - 1) + " nodes)";
        }
    }
    Log(message, text.c_str());
}
