/*
 * Lists every message of the document loader once, as an X-macro: VYN_DOCUMENT_MESSAGES takes a
 * macro M and applies it to each entry, so one list yields both the named constants that Log calls
 * pass and the All table, and the two stay in step. Each entry's text holds printf-style
 * conversions that its Log calls fill in order, such as DuplicateNodeId's id (%d) and two array
 * indexes (%u), or DocumentHasNulByte's two size_t values (%zu). A call site that passes other
 * types or counts must change with its entry. Entries ending in Near are logged instead of the
 * plain one when NearestName finds a close name, except NoSuchSlotNear, which follows NoSuchSlot
 * as an extra info line. CycleInConnections borrows the text of NodesMessages::CycleInNotify, so
 * both cycle reports share one wording.
 */
#pragma once
// Every message that document/ logs: one entry each, M(id, level, function, line,
// text[, WideFormat]), expanded into constants here and into the table that
// `vyn messages` prints. See base/Message.h.

#include "base/Message.h"
#include "nodes/NodesMessages.h"

// clang-format off
#define VYN_DOCUMENT_MESSAGES(M) \
    M(DocumentHasNulByte, LogWarning, "DeserializeDocument()", 18, "The file has a NUL byte at offset %zu; the %zu bytes after it are ignored") \
    M(DuplicateNodeId, LogWarning, "DocumentValidator::CheckNodes()", 68, "Node %d at index %u has the id of the node at index %u; every reference to it goes to the later one") \
    M(NoDocumentNode, LogError, "DocumentValidator::CheckNodes()", 70, "Document has no \"Document\" node") \
    M(UnknownFieldKey, LogWarning, "DocumentValidator::WarnUnknownKeys()", 94, "Node %d: \"%s\" nodes have no field \"%s\"; the key is ignored") \
    M(UnknownFieldKeyNear, LogWarning, "DocumentValidator::WarnUnknownKeys()", 94, "Node %d: \"%s\" nodes have no field \"%s\"; the key is ignored (did you mean \"%s\"?)") \
    M(NodeNotAnObject, LogError, "DocumentValidator::CheckNode()", 78, "Node at index %zu is not an object") \
    M(UnknownNodeClass, LogError, "DocumentValidator::CheckNode()", 78, "Node %d: unknown node class \"%s\"") \
    M(UnknownNodeClassNear, LogError, "DocumentValidator::CheckNode()", 78, "Node %d: unknown node class \"%s\"; did you mean \"%s\"?") \
    M(SlotNeedsDefaultString, LogError, "DocumentValidator::CheckSlotMember()", 230, "Node %d: slot \"%s\" needs {\"default\": string}") \
    M(SlotNeedsDefaultNumber, LogError, "DocumentValidator::CheckSlotMember()", 230, "Node %d: slot \"%s\" needs {\"default\": number}") \
    M(SlotNeedsDefaultVector, LogError, "DocumentValidator::CheckSlotMember()", 230, "Node %d: slot \"%s\" needs {\"default\": {%s}}") \
    M(SlotIdNotNumber, LogError, "DocumentValidator::CheckSlotMember()", 230, "Node %d: slot \"%s\": \"id\" is not a number") \
    M(SlotNamesMissingId, LogError, "DocumentValidator::CheckSlotMember()", 230, "Node %d: slot \"%s\" names id %.17g, which no node has") \
    M(SlotNeedsIds, LogError, "DocumentValidator::CheckNodeIds()", 278, "Node %d: slot \"%s\" needs an id or an array of ids") \
    M(SlotListNamesMissingId, LogError, "DocumentValidator::CheckNodeIds()", 278, "Node %d: slot \"%s\" names id %d, which no node has") \
    M(OutOfMemoryWhileLoading, LogError, "JSONDeserializer::JSONDeserializer()", 129, "Out of memory while loading") \
    M(NoDocumentText, LogError, "JSONDeserializer::Load()", 135, "No document text") \
    M(DocumentNestsTooDeep, LogError, "JSONDeserializer::Load()", 135, "Document nests deeper than %d levels (offset %zu)") \
    M(DocumentNotJson, LogError, "JSONDeserializer::Load()", 135, "Document is not valid JSON: %s (offset %zu)") \
    M(NoNodesArray, LogError, "JSONDeserializer::Load()", 135, "Document has no \"nodes\" array") \
    M(LoadingNodes, LogInfo, "JSONDeserializer::JSONDeserializer()", 13, "Loading nodes...") \
    M(EngineNotStarted, LogError, "JSONDeserializer::Load()", 135, "Document has textures or meshes but the engine is not started") \
    M(LoadingConnections, LogInfo, "JSONDeserializer::JSONDeserializer()", 18, "Loading connections...") \
    M(LoadingDone, LogInfo, "JSONDeserializer::JSONDeserializer()", 23, "Loading done.") \
    M(CannotCreateNode, LogError, "JSONDeserializer::ReadNode()", 197, "Node %d: cannot create a \"%s\" node") \
    M(NoSuchSlot, LogError, "JSONDeserializer::ConnectSlots()", 122, "No such slot: %s") \
    M(ReferenceRefused, LogError, "JsonFieldValues::ReadReference()", 140, "%s: node %d: \"%s\" %s; the node is left empty") \
    M(NoSuchSlotNear, LogInfo, "JSONDeserializer::ConnectSlots()", 122, "Node %d has no slot \"%s\"; did you mean \"%s\"?") \
    M(FieldNotOfType, LogError, "DocumentValidator::CheckNode()", 78, "%s: \"%s\" is %snot %s") \
    M(CycleInConnections, LogWarning, "JSONDeserializer::ConnectionOrder()", 285, NodesMessages::CycleInNotify.text)
// clang-format on

namespace DocumentMessages {
// This expansion and All below walk the same list, so adding, removing or renaming an entry
// changes its constant and its table row together. All keeps the list's order, and ids must stay
// unique because each one becomes a name in this namespace.
VYN_DOCUMENT_MESSAGES(VYN_MESSAGE_CONSTANT)

// Every entry, in the order of the list.
inline constexpr NamedMessage All[] = {VYN_DOCUMENT_MESSAGES(VYN_MESSAGE_ROW)};
}  // namespace DocumentMessages
