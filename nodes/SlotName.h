#pragma once
// SlotName: a shared, immutable slot name. Every slot of one name in the
// built-in classes holds a reference to the same object, so the object's
// identity (its address) can key tables; the loader compares the text.
// A null SlotName is the empty name of a private slot.

#include <memory>
#include <string>

using SlotName = std::shared_ptr<const std::string>;

SlotName MakeSlotName(std::string text);

// The text of a name; the empty string for a null name.
const std::string& SlotNameText(const SlotName& name);
