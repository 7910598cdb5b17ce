#pragma once
// Reading the optional numbers of generator nodes (meshes, noise, text): a
// key left out takes the default its field table names, and a value outside
// the key's limits refuses the document with one line that names the node,
// the key and what the class takes (the range text of its table).

#include "nodes/DocumentField.h"

#include <span>
#include <string_view>

struct FieldLimit {
    std::string_view key;
    double least;  // smallest value taken
    double most;   // largest value taken
};

// Every limited key that the node object has lies within its limits (a
// number must also be finite). Otherwise one error line and false.
bool CheckFieldLimits(const FieldValues& values, std::span<const DocumentField> fields,
                      std::span<const FieldLimit> limits, std::string_view className);

// The number under key, or the field's default when the key is left out.
float NumberOr(const FieldValues& values, std::span<const DocumentField> fields, std::string_view key);
int IntegerOr(const FieldValues& values, std::span<const DocumentField> fields, std::string_view key);
// The string under key, or the field's default (a JSON string) unquoted.
std::string_view StringOr(const FieldValues& values, std::span<const DocumentField> fields, std::string_view key);
