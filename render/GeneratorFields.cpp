/*
 * Reads the optional fields of generator nodes. CheckFieldLimits runs at load and stops at the
 * first out-of-range value. NumberOr, IntegerOr and StringOr then read each key, falling back to
 * the default text kept in the DocumentField table, which is parsed again on every call.
 */
#include "render/GeneratorFields.h"

#include "base/Utf8.h"
#include "render/RenderMessages.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace {

// The default of a field as written in its table: a number, or a JSON
// string without escapes.
std::string_view DefaultText(std::span<const DocumentField> fields, std::string_view key) {
    // A key missing from the table gives empty text.
    const DocumentField* field = FindField(fields, key);
    return field != nullptr ? field->defaultValue : std::string_view{};
}

double DefaultNumber(std::span<const DocumentField> fields, std::string_view key) {
    // strtod needs a terminated string, hence the copy; text it cannot parse yields 0.
    return std::strtod(std::string(DefaultText(fields, key)).c_str(), nullptr);
}

}  // namespace

bool CheckFieldLimits(const FieldValues& values, std::span<const DocumentField> fields,
                      std::span<const FieldLimit> limits, std::string_view className) {
    for (const FieldLimit& limit : limits) {
        const DocumentField* field = FindField(fields, limit.key);
        // Keys left out are not checked, since they take their defaults, which are assumed to lie
        // within the limits.
        if (field == nullptr || !values.Has(limit.key))
            continue;
        // An Integer field is read as int and widened. For "segments": 2 against 3..1024, the line
        // names 2 and the range text "3 to 1024".
        const double value = field->type == FieldType::Integer ? values.Integer(limit.key) : values.Number(limit.key);
        if (std::isfinite(value) && value >= limit.least && value <= limit.most)
            continue;
        Log(RenderMessages::GeneratorFieldOutOfRange, values.Id(), std::string(limit.key).c_str(), value,
            Printable(className).c_str(), std::string(field->range).c_str());
        return false;
    }
    return true;
}

float NumberOr(const FieldValues& values, std::span<const DocumentField> fields, std::string_view key) {
    return values.Has(key) ? values.Number(key) : static_cast<float>(DefaultNumber(fields, key));
}

int IntegerOr(const FieldValues& values, std::span<const DocumentField> fields, std::string_view key) {
    return values.Has(key) ? values.Integer(key) : static_cast<int>(DefaultNumber(fields, key));
}

std::string_view StringOr(const FieldValues& values, std::span<const DocumentField> fields, std::string_view key) {
    if (values.Has(key))
        return values.String(key);
    std::string_view text = DefaultText(fields, key);
    // Only a pair of surrounding quotes is stripped; escapes are kept as written, and a
    // single-character text stays as it is.
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
        text = text.substr(1, text.size() - 2);
    return text;
}
