#pragma once
// The reference a part's frame is weighed against: a frame that clears as the
// show does and draws one plain full-screen pass writing a constant colour
// (no depth test, no blending, no texture), on the same target and driver.
// On a software renderer it is the cost of touching every pixel once, so
// "part frame / flat frame" reads as passes-worth of full-screen work and
// stays comparable from one machine, or one load, to another.

#include <memory>

struct ShaderProgram;

class FlatPass {
public:
    // Null when the program cannot be built (no device, or a driver fault).
    static std::unique_ptr<FlatPass> Create();
    ~FlatPass();
    FlatPass(const FlatPass&) = delete;
    FlatPass& operator=(const FlatPass&) = delete;

    // Clears and draws; the caller times it (TimeFrame).
    void Frame();

private:
    FlatPass() = default;

    std::unique_ptr<ShaderProgram> program;
    unsigned int vertices = 0;  // two triangles covering clip space
    int positionLocation = -1;
};
