/*
 * Registers the "Material" class and builds a node with one pass slot. The node relays
 * RenderChanged from that pass to its consumers and ignores every other event.
 */
#include "render/Material.h"

#include "nodes/NodeClass.h"

namespace {

struct NodeClass_Material : NodeClassOf<Material> {
    NodeClass_Material() : NodeClassOf("Material", "names the pass a drawable draws with") {}
};
NodeClass_Material nodeClassMaterial;

}  // namespace

const SlotName& Material::NameSolidPass() {
    static const SlotName name = MakeSlotName("Solid Pass");
    return name;
}

Material::Material() : Node(NodeTypes::Material), solidPass(this, NameSolidPass(), false, true, true) {}

void Material::OnSlotEvent(NodeEvent event, Slot*, Node*) {
    if (event == RenderChanged)
        NotifyConsumers(RenderChanged, nullptr);
}
