// A frame of an unchanged or merely re-valued scene allocates nothing.

#include "AllocationCounter.h"
#include "RenderTestKit.h"

#include "drawing/Engine.h"
#include "drawing/ResourceManager.h"

namespace {

// The recorder writes calls down (and so allocates); frames here go straight
// to the OpenGL device.
class StraightToDevice {
public:
    // For this object's lifetime, the global Device is the real OpenGL device. The destructor
    // restores the saved one. Copying is deleted so the restore happens exactly once.
    StraightToDevice() : saved(Device) { Device = RealDevice(); }
    ~StraightToDevice() { Device = saved; }
    StraightToDevice(const StraightToDevice&) = delete;
    StraightToDevice& operator=(const StraightToDevice&) = delete;

private:
    DrawingAPI* saved;
};

// Samples a texture, multiplies by a colour param, and reads the global gTime while adding zero.
// One frame therefore sets a texture, a uniform and a global.
const char* const TexturedStub = ":name \"textured\"\n"
                                 ":param sampler2D image\n"
                                 ":param vec4 colour\n"
                                 ":output vec4 fragColor\n"
                                 ":global float gTime\n"
                                 "SHADER {\n"
                                 "  fragColor = texture(image, vec2(0.5)) * colour + vec4(gTime * 0.0);\n"
                                 "}\n";

}  // namespace

using FrameAllocationTest = RenderGLTest;

// The scene covers a textured material with a colour param, a child drawable, rotation, two
// instances and a shaking camera.
TEST_F(FrameAllocationTest, RenderingAWarmSceneAllocatesNothing) {
    static const unsigned char white[4] = {255, 255, 255, 255};
    Texture* texture = Resources->CreateTexture(1, 1, TextureFormatRGBA8, white);
    StaticValueNode<NodeTypes::Texture> image(texture);
    PaintedTriangle parent(vec4(1, 0, 0, 1), vec3(-10, 0, 0), PlaceStub, TexturedStub);
    parent.fragment->GetParamSlot("image")->Connect(&image);
    parent.fragment->GetParamSlot("colour")->Connect(parent.colour.get());
    PaintedTriangle child(vec4(0, 1, 0, 1), vec3(10, 0, 0));
    parent.drawable->GetChildrenSlot().Connect(child.drawable.get());
    parent.drawable->GetRotateSlot().GetDefault().SetValue(vec3(0.1f, 0.2f, 0.3f));
    parent.drawable->GetInstancesSlot().GetDefault().SetValue(2.0f);
    Camera camera;
    camera.GetShakeSlot().GetDefault().SetValue(1.0f);
    SceneNode scene;
    scene.GetCameraSlot().Connect(&camera);
    scene.GetDrawablesSlot().Connect(parent.drawable.get());
    const vec2 size(Width, Height);

    StraightToDevice straight;
    scene.Render(size, 0.0f);  // builds both passes
    ASSERT_TRUE(parent.pass->IsValid());
    ASSERT_TRUE(child.pass->IsValid());

    // Counting starts only after the warm-up frame. Between the two readings come an unchanged
    // frame, then changes to the colour, the shake time and the move, then another frame. None of
    // these may allocate.
    const std::size_t before = AllocationCount();
    scene.Render(size, 0.0f);
    parent.colour->SetValue(vec4(0, 0, 1, 1));
    camera.GetShakeTimeSlot().GetDefault().SetValue(0.5f);
    parent.drawable->GetMoveSlot().GetDefault().SetValue(vec3(1, 2, 3));
    scene.Render(size, 0.0f);
    EXPECT_EQ(AllocationCount() - before, 0u);

    // The texture record is freed by hand, through the real device, since Device still points at
    // that device here.
    RealDevice()->DeleteTexture(texture->texture);
    delete texture;
}
