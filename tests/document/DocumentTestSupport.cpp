/*
 * Starts the engine once for the whole test program and supplies the probe node and the GPU
 * read-back helpers that the document tests use. A gtest global environment, registered during
 * static initialisation, checks that the test window exists, starts the engine with that window's
 * entry point and resets the device state. It stops the engine after every test has run. The probe
 * keeps a static count of live instances in its constructor and destructor. Each read-back helper
 * binds, reads and unbinds through raw OpenGL, then calls ResetState so the device's caches stop
 * trusting bindings it never issued.
 */
#include "DocumentTestSupport.h"

#include "GLTestContext.h"

#include "drawing/DrawingAPI.h"
#include "drawing/Engine.h"
#include "nodes/NodeClass.h"
#include "DriverGL.h"

#include <gtest/gtest.h>

namespace {

// This is a function-local static, made on the first call, so the name is ready whenever the first
// probe is built, whatever the order of static initialisation.
const SlotName& NameLabel() {
    static const SlotName name = MakeSlotName("Label");
    return name;
}
const SlotName& NameItems() {
    static const SlotName name = MakeSlotName("Items");
    return name;
}

struct NodeClass_TestProbe : NodeClassOf<TestProbe> {
    NodeClass_TestProbe() : NodeClassOf("Test Probe") {}
};
NodeClass_TestProbe nodeClassTestProbe;

class EngineEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        // An ASSERT failure ends SetUp at once, so the engine is never started without a window.
        ASSERT_NE(TestWindow(), nullptr) << "no OpenGL window: run under a display or xvfb-run";
        StartEngine(&PlatformWindow::GLEntryPoint);
        Device->ResetState();
    }
    void TearDown() override { StopEngine(); }
};
[[maybe_unused]] ::testing::Environment* const engineEnvironment =
    ::testing::AddGlobalTestEnvironment(new EngineEnvironment);

}  // namespace

int TestProbe::live = 0;

TestProbe::TestProbe()
    : Node(13), label(this, NameLabel()), items(NodeTypes::Any, this, NameItems(), true, true, true) {
    ++live;
}

TestProbe::~TestProbe() { --live; }

Slot* SlotNamed(Node& node, const std::string& name) {
    for (Slot* slot : node.GetSlots()) {
        if (slot->GetNameText() == name)
            return slot;
    }
    return nullptr;
}

std::string ReadGpuBuffer(unsigned int buffer, int byteSize) {
    // The string is sized first so that glGetBufferSubData writes straight into its storage;
    // byteSize must not exceed the buffer's size.
    std::string bytes(static_cast<std::size_t>(byteSize), '\0');
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glGetBufferSubData(GL_ARRAY_BUFFER, 0, byteSize, bytes.data());
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    Device->ResetState();
    return bytes;
}

std::string ReadGpuTextureBGRA8(unsigned int texture, int width, int height) {
    // Four bytes per pixel, multiplied as size_t so that large sizes do not overflow int; for
    // example, 3x2 gives 24 bytes.
    std::string bytes(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, '\0');
    glBindTexture(GL_TEXTURE_2D, texture);
    // With alignment 1, rows come back with no padding between them.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_BYTE, bytes.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    Device->ResetState();
    return bytes;
}
