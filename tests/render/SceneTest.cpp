// Scenes and static meshes with the engine running.

#include "EventLog.h"
#include "RenderTestKit.h"

#include "DriverGL.h"
#include "drawing/Engine.h"
#include "drawing/ResourceManager.h"

namespace {

// Full red and green, which read back as 255 in one channel and are looked for with Find.
const vec4 Red(1, 0, 0, 1);
const vec4 Green(0, 1, 0, 1);

}  // namespace

using SceneGLTest = RenderGLTest;
using MeshTest = RenderGLTest;

TEST_F(SceneGLTest, WithoutACameraNothingIsDrawn) {
    PaintedTriangle kit(Red, vec3(0, 0, 0));
    SceneNode scene;
    scene.GetDrawablesSlot().Connect(kit.drawable.get());
    scene.Render(vec2(Width, Height), 0.0f);
    // A scene with drawables but no camera must issue no draw calls at all.
    EXPECT_TRUE(device->draws.empty());
    EXPECT_EQ(Find(Rgb{255, 0, 0}).count, 0);
}

TEST_F(SceneGLTest, DrawablesAreDrawnInConnectionOrder) {
    PaintedTriangle a(Red, vec3(0, 0, 0));
    PaintedTriangle b(Green, vec3(0, 0, 0));
    auto c = std::make_unique<PaintedTriangle>(Green, vec3(10, 0, 0));
    Camera camera;
    SceneNode scene;
    scene.GetCameraSlot().Connect(&camera);
    scene.GetDrawablesSlot().Connect(a.drawable.get());
    scene.GetDrawablesSlot().Connect(b.drawable.get());
    scene.GetDrawablesSlot().Connect(c->drawable.get());
    const vec2 size(Width, Height);

    scene.Render(size, 0.0f);
    ASSERT_EQ(device->draws.size(), 3u);
    // The recorded program of each draw shows the order; the second and third draws are both
    // green, so the pixels cannot tell them apart.
    EXPECT_EQ(device->draws[0].program, static_cast<unsigned int>(a.pass->GetProgram()));
    EXPECT_EQ(device->draws[1].program, static_cast<unsigned int>(b.pass->GetProgram()));
    EXPECT_EQ(device->draws[2].program, static_cast<unsigned int>(c->pass->GetProgram()));
    // Equal depth: the first triangle drawn keeps its pixels.
    EXPECT_GT(Find(Rgb{255, 0, 0}).count, 10);

    // a is disconnected, and c is destroyed while still connected; the single draw expected below
    // means destroying a drawable also removes it from the scene.
    scene.GetDrawablesSlot().Disconnect(a.drawable.get());
    c.reset();
    device->Forget();
    ClearTarget();
    scene.Render(size, 0.0f);
    ASSERT_EQ(device->draws.size(), 1u);
    EXPECT_EQ(device->draws[0].program, static_cast<unsigned int>(b.pass->GetProgram()));
    // The target was cleared and a is gone, so no red pixel may be left.
    EXPECT_EQ(Find(Rgb{255, 0, 0}).count, 0);
}

TEST_F(SceneGLTest, DrawablesOwnTheirCopyOfTheBlock) {
    PaintedTriangle moved(Red, vec3(0, 0, 0));
    PaintedTriangle still(Green, vec3(0, 0, 0));
    // Only the red triangle is moved 20 units along x; its centroid should land near pixel x 111,
    // while green stays near 80.
    moved.drawable->GetMoveSlot().GetDefault().SetValue(vec3(20, 0, 0));
    RenderWithDefaultCamera({moved.drawable.get(), still.drawable.get()});
    const Coverage green = Find(Rgb{0, 255, 0});
    EXPECT_NEAR(green.x, Projected(0, 0).x, 1.0);
    EXPECT_NEAR(Find(Rgb{255, 0, 0}).x, Projected(20, 0).x, 1.0);
}

TEST_F(SceneGLTest, ACycleOfChildrenPassesEachEventOnOnceAndDrawsEachDrawableOnce) {
    PaintedTriangle a(Red, vec3(-10, 0, 0));
    PaintedTriangle b(Green, vec3(10, 0, 0));
    a.drawable->GetChildrenSlot().Connect(b.drawable.get());
    // Each drawable is now a child of the other, forming a cycle.
    b.drawable->GetChildrenSlot().Connect(a.drawable.get());
    EventLog heardByA(*a.drawable);
    EventLog heardByB(*b.drawable);
    a.drawable->GetMoveSlot().GetDefault().SetValue(vec3(1, 2, 3));
    // One change to a's Move must reach b through a's children once, and come back to a through
    // b's children once, without looping.
    EXPECT_EQ(heardByB.Count(RenderChanged, &b.drawable->GetChildrenSlot()), 1);
    EXPECT_EQ(heardByA.Count(RenderChanged, &a.drawable->GetChildrenSlot()), 1);
    RenderWithDefaultCamera({a.drawable.get()});
    // Rendering from a draws a and then b through its children, and neither is drawn twice.
    EXPECT_EQ(device->draws.size(), 2u);
}

TEST_F(MeshTest, ReplacingTheBufferGivesTheOldOneBackAndTellsTheConsumersOnce) {
    auto mesh = MakeMesh(1, Triangle(vec3(0, 0, 0), 4.0f));
    // The GL name is saved now, because the old buffer is released during the replacement.
    const unsigned int oldGpuBuffer = mesh->GetVertexBuffer()->GpuBuffer();
    Drawable drawable;
    drawable.GetMeshSlot().Connect(mesh.get());
    EventLog heard(drawable);

    VertexBuffer* replacement = Resources->CreateVertexBuffer();
    replacement->SetFormat(Resources->GetVertexFormat(1), 3);
    // Empties the records so that only deletions caused by the replacement are counted.
    device->Forget();
    mesh->SetVertexBuffer(replacement);
    EXPECT_EQ(device->deletedVertexBuffers, std::vector<unsigned int>{oldGpuBuffer});
    // Confirms that the real device deleted the GL name as well, not only that the recorder saw
    // the call.
    EXPECT_FALSE(glIsBuffer(oldGpuBuffer));
    EXPECT_EQ(heard.Count(ValueChanged, &drawable.GetMeshSlot()), 1);
    EXPECT_EQ(mesh->GetVertexBuffer(), replacement);

    // The buffer already held is kept.
    mesh->SetVertexBuffer(replacement);
    // Setting the same buffer again deletes nothing, so the count stays at 1.
    EXPECT_EQ(device->deletedVertexBuffers.size(), 1u);
    EXPECT_TRUE(glIsBuffer(replacement->GpuBuffer()));

    const unsigned int held = replacement->GpuBuffer();
    // Destroying the mesh releases the buffer it holds, after the earlier one.
    mesh.reset();
    EXPECT_EQ(device->deletedVertexBuffers, (std::vector<unsigned int>{oldGpuBuffer, held}));
}

TEST_F(MeshTest, AMeshThatNeverHeldDataReleasesNothing) {
    auto mesh = std::make_unique<StaticMeshNode>();
    EXPECT_EQ(mesh->GetVertexBuffer(), nullptr);
    mesh.reset();
    // A mesh that never held a buffer deletes none when it is destroyed.
    EXPECT_TRUE(device->deletedVertexBuffers.empty());
}
