#pragma once
// The one report of a cycle that a walk over the graph met (notification,
// evaluation, rendering, shader building): a warning naming the nodes along
// it, such as
//   Cycle of nodes, followed once: Drawable "a" -> Drawable "b" -> Drawable "a"
// A cycle is reported once: when every node on it was named by an earlier
// report, nothing more is logged. Walks go on past a cycle; each Part of the
// walk says what it skips.

#include "base/Message.h"

#include <string>
#include <vector>

class Node;

// path: the nodes in the order the walk went, the node met again last.
void ReportCycle(MessageFor<const char*> message, const std::vector<Node*>& path);

// "Drawable \"a\"", or "Drawable (unnamed)": a node as messages name it.
std::string DescribeNode(const Node& node);
