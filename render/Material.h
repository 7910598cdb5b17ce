#pragma once
// Material ("Material", NodeType 10): names the pass a drawable draws with,
// through its one slot "Solid Pass". Several drawables may share a material
// and several materials a pass.
//
// It forwards RenderChanged from its pass to its consumers and nothing else:
// a change of the connected pass neither clears `upToDate` nor recomputes
// `complete`, so drawables evaluate the pass themselves before each draw.
//
// What this does NOT do: compute or draw anything itself.

#include "nodes/Node.h"
#include "nodes/TypedSlot.h"
#include "render/Pass.h"

class Material : public Node {
public:
    Material();

    void OnSlotEvent(NodeEvent event, Slot* slot, Node* node) override;

    // The pass connected to "Solid Pass", or null.
    Pass* GetSolidPass() const { return solidPass.GetSource(); }
    TypedSlot<NodeTypes::Pass, Pass>& GetSolidPassSlot() { return solidPass; }
    static const SlotName& NameSolidPass();

private:
    TypedSlot<NodeTypes::Pass, Pass> solidPass;
};
