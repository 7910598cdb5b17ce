#include "UniformCache.h"

#include <algorithm>
#include <cstring>

namespace {

// 4-byte words of a value of the kind; 0 for a kind that is not remembered.
int WordCount(int kind) {
    switch (kind) {
    case 0:
    case 1:
    case 2:
    case 3:
        return kind + 1;
    case 5:
        return 16;
    case ProgramUniforms::SamplerKind:
        return 1;
    default:
        return 0;
    }
}

}  // namespace

ProgramUniforms::ProgramUniforms(const ShaderProgram& program) {
    auto add = [&](int location, int kind) {
        const int count = WordCount(kind);
        if (location < 0 || count == 0)
            return;
        entries.push_back({location, kind, static_cast<int>(words.size()), false});
        words.resize(words.size() + static_cast<std::size_t>(count));
    };
    for (const UniformInfo& uniform : program.uniforms)
        add(uniform.location, uniform.valueType);
    for (const SamplerInfo& sampler : program.samplers)
        add(sampler.location, SamplerKind);
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.location < b.location; });
}

bool ProgramUniforms::Store(int location, int kind, const void* value) {
    auto it = std::lower_bound(entries.begin(), entries.end(), location,
                               [](const Entry& e, int wanted) { return e.location < wanted; });
    if (it == entries.end() || it->location != location || it->kind != kind)
        return true;
    std::uint32_t* held = words.data() + it->offset;
    const std::size_t bytes = sizeof(std::uint32_t) * static_cast<std::size_t>(WordCount(kind));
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
