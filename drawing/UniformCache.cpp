/*
 * Gives each program a flat array of 4-byte words, with one slot per active uniform and sampler,
 * and entries sorted by location. Store finds a slot by binary search and compares the new bytes
 * with the held ones. UniformCache maps program names to these records and drops or resets them.
 */
#include "UniformCache.h"

#include <algorithm>
#include <cstring>

namespace {

// 4-byte words of a uniform of the type; 0 for a type that is not remembered.
int WordCount(TypeCode type) {
    switch (ValueTypes::Uniform(type)) {
    case UniformSetter::None:
        return 0;
    case UniformSetter::Sampler:
        return 1;  // the texture unit
    default:
        // A 16-byte value takes 4 words and a 64-byte value 16.
        return ValueTypes::ByteSize(type) / 4;
    }
}

}  // namespace

ProgramUniforms::ProgramUniforms(const ShaderProgram& program) {
    auto add = [&](int location, TypeCode type) {
        const int count = WordCount(type);
        if (location < 0 || count == 0)
            return;
        // Each entry's offset is the count of words before it, so a 4-byte uniform followed by a
        // 16-byte one get offsets 0 and 1.
        entries.push_back({location, type, static_cast<int>(words.size()), false});
        words.resize(words.size() + static_cast<std::size_t>(count));
    };
    for (const UniformInfo& uniform : program.uniforms)
        add(uniform.location, uniform.valueType);
    for (const SamplerInfo& sampler : program.samplers)
        add(sampler.location, ValueTypes::Texture);
    // The sort lets Store binary-search by location, and the offsets still point at each entry's
    // own words afterwards.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.location < b.location; });
}

bool ProgramUniforms::Store(int location, TypeCode type, const void* value) {
    auto it = std::lower_bound(entries.begin(), entries.end(), location,
                               [](const Entry& e, int wanted) { return e.location < wanted; });
    // Returning true tells the caller to send the value, since there is nothing to compare it
    // with.
    if (it == entries.end() || it->location != location || it->type != type)
        return true;
    std::uint32_t* held = words.data() + it->offset;
    const std::size_t bytes = sizeof(std::uint32_t) * static_cast<std::size_t>(WordCount(type));
    // Bytes, not values: -0 and 0 differ for the driver, and the same NaN
    // sent twice is the same state.
    if (it->known && std::memcmp(held, value, bytes) == 0)
        return false;
    std::memcpy(held, value, bytes);
    it->known = true;
    return true;
}

void ProgramUniforms::ForgetValues() {
    for (Entry& entry : entries)
        entry.known = false;
}

ProgramUniforms& UniformCache::Add(const ShaderProgram& program) {
    // The old entry is erased first because emplace keeps an existing entry under the same key
    // rather than replacing it.
    programs.erase(program.program);
    return programs.emplace(program.program, ProgramUniforms(program)).first->second;
}

void UniformCache::Remove(unsigned int program) { programs.erase(program); }

ProgramUniforms* UniformCache::Find(unsigned int program) {
    auto it = programs.find(program);
    return it != programs.end() ? &it->second : nullptr;
}

void UniformCache::ForgetValues() {
    for (auto& [name, uniforms] : programs)
        uniforms.ForgetValues();
}
