/*
 * Makes shared immutable names; a null name reads as one static empty string.
 */
#include "nodes/SlotName.h"

SlotName MakeSlotName(std::string text) { return std::make_shared<const std::string>(std::move(text)); }

const std::string& SlotNameText(const SlotName& name) {
    static const std::string empty;
    return name ? *name : empty;
}
