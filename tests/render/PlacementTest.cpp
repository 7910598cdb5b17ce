// Matrix work of drawables, cameras and scenes, checked on the block alone.

#include "EventLog.h"

#include "render/Camera.h"
#include "render/Drawable.h"
#include "render/Material.h"
#include "render/Pass.h"
#include "render/SceneNode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>

namespace {

constexpr float Pi = 3.14159265f;
const float NaN = std::numeric_limits<float>::quiet_NaN();
const float Inf = std::numeric_limits<float>::infinity();

// Element by element over all 16 entries, so a failure reports which element differs.
void ExpectNear(const mat4& actual, const mat4& expected, float tolerance = 1e-5f) {
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(actual.m[i], expected.m[i], tolerance) << "element " << i;
}

void ExpectNear(const vec4& actual, const vec4& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
    EXPECT_NEAR(actual.w, expected.w, tolerance);
}

// Fills the matrix with distinct, easy-to-read values: seed 3 gives 3, 3.25, ... 6.75. A copied or
// recomputed matrix can then be told apart from any standard one.
mat4 Sample(float seed) {
    mat4 m;
    for (int i = 0; i < 16; ++i)
        m.m[i] = seed + static_cast<float>(i) * 0.25f;
    return m;
}

GlobalUniformBlock ParentBlock() {
    GlobalUniformBlock block{};
    block.gView = Identity();
    block.gProjection = Perspective(1.0f, 1.5f, 1.0f, 100.0f);
    // If Place rebuilt gTransformation, it would differ from this value, so the untouched-block
    // test can tell a copy from a rebuild.
    block.gTransformation = Sample(3.0f);  // deliberately not gProjection * gView
    block.gTime = 2.5f;
    return block;
}

}  // namespace

// Which field each global index names is fixed by the header's static
// asserts; what is left to check is that no other index names one.
TEST(GlobalUniformBlockTest, OnlyTheThirteenGlobalIndicesNameAField) {
    // Indices 0 to 12 name a field. Negative, just past the end and very large indices must all
    // return null.
    GlobalUniformBlock block{};
    for (int index = 0; index < 13; ++index)
        EXPECT_NE(GlobalUniformField(block, index), nullptr) << index;
    for (int index : {-1, 13, 14, 1 << 30})
        EXPECT_EQ(GlobalUniformField(block, index), nullptr) << index;
}

TEST(DrawablePlacementTest, NoRotationAndNoMovePassTheBlockOnUntouched) {
    const GlobalUniformBlock parent = ParentBlock();
    // A rotation of -0.0 counts as none. The result must be byte-for-byte the parent, including
    // the gTransformation that is not gProjection * gView.
    const GlobalUniformBlock local = Drawable::Place(parent, vec3(0, 0, 0), vec3(-0.0f, 0, 0));
    EXPECT_EQ(std::memcmp(&local, &parent, sizeof parent), 0);
}

TEST(DrawablePlacementTest, MoveAloneTranslatesTheViewAndRecomputesTheTransformation) {
    const GlobalUniformBlock parent = ParentBlock();
    const GlobalUniformBlock local = Drawable::Place(parent, vec3(0, 0, 0), vec3(1, 0, 0));
    ExpectNear(Transform(local.gView, vec4(0, 0, 0, 1)), vec4(1, 0, 0, 1));
    ExpectNear(Transform(local.gView, vec4(0, 2, -3, 1)), vec4(1, 2, -3, 1));
    // The parent's projection (1 radian, 3:2, 1 to 100) of the moved point
    // (1, 0, -5): x = 1 / tan(0.5) / 1.5, z = 5 * 101 / 99 - 200 / 99, w = 5.
    ExpectNear(Transform(local.gTransformation, vec4(0, 0, -5, 1)), vec4(1.2203251f, 0, 3.0808081f, 5));
    // Time is not part of placement and is copied from the parent.
    EXPECT_EQ(local.gTime, parent.gTime);
}

// Rotating pi/2 about z after moving by (1, 0, 0): the origin goes to (1, 0, 0) and then to (0, 1,
// 0); (0, 1, 0) goes to (1, 1, 0) and then to (-1, 1, 0).
TEST(DrawablePlacementTest, MovesFirstThenRotatesAboutTheParentOrigin) {
    const GlobalUniformBlock local = Drawable::Place(ParentBlock(), vec3(0, 0, Pi / 2), vec3(1, 0, 0));
    ExpectNear(Transform(local.gView, vec4(0, 0, 0, 1)), vec4(0, 1, 0, 1));
    ExpectNear(Transform(local.gView, vec4(0, 1, 0, 1)), vec4(-1, 1, 0, 1));
}

// The member Place must give exactly what the static Place gives for the same rotate and move
// values.
TEST(DrawablePlacementTest, ReadsRotateAndMoveThroughItsSlots) {
    Drawable drawable;
    drawable.GetRotateSlot().GetDefault().SetValue(vec3(0, 0, Pi / 2));
    drawable.GetMoveSlot().GetDefault().SetValue(vec3(1, 0, 0));
    const GlobalUniformBlock parent = ParentBlock();
    const GlobalUniformBlock expected = Drawable::Place(parent, vec3(0, 0, Pi / 2), vec3(1, 0, 0));
    const GlobalUniformBlock local = drawable.Place(parent);
    EXPECT_EQ(std::memcmp(&local, &expected, sizeof local), 0);
}

// Counts truncate toward zero. Zero, negatives, NaN and -infinity give 0. From 65536 up, including
// infinity and values past int's range, the result is MaxInstances.
TEST(DrawableTest, InstanceCountTruncatesAndNeverLeavesTheSafeRange) {
    struct Case {
        float value;
        int count;
    };
    const Case cases[] = {
        {1.0f, 1},
        {2.9f, 2},
        {0.0f, 0},
        {0.99f, 0},
        {-0.5f, 0},
        {-1.0f, 0},
        {-3e9f, 0},
        {NaN, 0},
        {-Inf, 0},
        {65535.0f, 65535},
        {65536.0f, Drawable::MaxInstances},
        {16777216.0f, Drawable::MaxInstances},
        {3e9f, Drawable::MaxInstances},
        {Inf, Drawable::MaxInstances},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Drawable::InstanceCount(c.value), c.count) << c.value;
}

TEST(DrawableTest, StartsWithOneInstance) {
    Drawable drawable;
    EXPECT_EQ(drawable.GetInstancesSlot().GetDefault().GetValue(), 1.0f);
}

// One RenderChanged from the pass reaches the drawable once, through its material slot. Swapping
// the material's pass for another emits neither RenderChanged nor ValueChanged.
TEST(MaterialTest, ForwardsItsPassRenderChangedOnceAndNothingOnReconnection) {
    Pass pass;
    Pass other;
    Material material;
    Drawable drawable;
    material.GetSolidPassSlot().Connect(&pass);
    drawable.GetMaterialSlot().Connect(&material);
    EventLog heard(drawable);

    pass.Notify(RenderChanged, nullptr, nullptr);
    EXPECT_EQ(heard.Count(RenderChanged, &drawable.GetMaterialSlot()), 1);

    heard.Clear();
    material.GetSolidPassSlot().Connect(&other);
    EXPECT_EQ(heard.Count(RenderChanged), 0);
    EXPECT_EQ(heard.Count(ValueChanged), 0);
    EXPECT_EQ(material.GetSolidPass(), &other);
}

// The default camera sits 50 units back along +z from the target, with a pi/3 vertical field of
// view and depth range 1 to 1000.
TEST(CameraTest, DefaultsLookDownMinusZFromFiftyUnits) {
    Camera camera;
    GlobalUniformBlock block{};
    camera.FillGlobals(block, vec2(1280, 720));

    ExpectNear(block.gView, Translation(vec3(0, 0, -50)));
    ExpectNear(block.gProjection, Perspective(Pi / 3, 1280.0f / 720.0f, 1.0f, 1000.0f));
    // 1 / tan(30 degrees), and that divided by the aspect ratio.
    EXPECT_NEAR(block.gProjection(1, 1), 1.7320508f, 1e-5f);
    EXPECT_NEAR(block.gProjection(0, 0), 1.7320508f * 720.0f / 1280.0f, 1e-5f);
    // Points through view and projection: the target 50 units ahead at the
    // centre, z = 50 * 1001 / 999 - 2000 / 999, w = 50; x scaled by
    // 1.7320508 * 720 / 1280.
    ExpectNear(Transform(block.gTransformation, vec4(0, 0, 0, 1)), vec4(0, 0, 48.098098f, 50));
    ExpectNear(Transform(block.gTransformation, vec4(10, 0, 0, 1)), vec4(9.7427858f, 0, 48.098098f, 50));
    // (0, 5, -10) is 60 units ahead after the view, so w = 60, y = 5 * 1.7320508 and z = 60 * 1001
    // / 999 - 2000 / 999, about 58.118.
    ExpectNear(Transform(block.gTransformation, vec4(0, 5, -10, 1)), vec4(0, 8.6602540f, 58.118118f, 60));
    EXPECT_EQ(block.gRenderTargetSize, vec2(1280, 720));
    EXPECT_EQ(block.gRenderTargetSizeRecip, vec2(1.0f / 1280.0f, 1.0f / 720.0f));
    EXPECT_EQ(block.gTime, 0.0f);  // not the camera's to write
}

// A quarter turn about y keeps the target 50 units ahead. The point (50, 0, 0) lands 100 units
// ahead, so the eye sits at (-50, 0, 0), on the far side of the target.
TEST(CameraTest, OrientationTurnsTheEyeAboutTheTargetAndIgnoresZ) {
    Camera camera;
    camera.GetOrientationSlot().GetDefault().SetValue(vec3(0, Pi / 2, 0));
    GlobalUniformBlock block{};
    camera.FillGlobals(block, vec2(1280, 720));
    ExpectNear(Transform(block.gView, vec4(0, 0, 0, 1)), vec4(0, 0, -50, 1));
    ExpectNear(Transform(block.gView, vec4(50, 0, 0, 1)), vec4(0, 0, -100, 1));

    camera.GetTargetSlot().GetDefault().SetValue(vec3(1, 2, 3));
    camera.GetOrientationSlot().GetDefault().SetValue(vec3(0.3f, 0.2f, 0.0f));
    camera.FillGlobals(block, vec2(1280, 720));
    // With any orientation, the target (1, 2, 3) stays 50 units straight ahead. Changing only the
    // z component must leave the view identical down to the bits.
    const mat4 withoutZ = block.gView;
    ExpectNear(Transform(withoutZ, vec4(1, 2, 3, 1)), vec4(0, 0, -50, 1));
    camera.GetOrientationSlot().GetDefault().SetValue(vec3(0.3f, 0.2f, 1.7f));
    camera.FillGlobals(block, vec2(1280, 720));
    EXPECT_EQ(std::memcmp(&block.gView, &withoutZ, sizeof withoutZ), 0);
}

TEST(CameraTest, ShakeOnlyWhenPositiveTurnsTheViewAboutTheEye) {
    Camera camera;
    camera.GetOrientationSlot().GetDefault().SetValue(vec3(0.4f, -0.7f, 0.0f));
    GlobalUniformBlock block{};
    camera.FillGlobals(block, vec2(1280, 720));
    const mat4 still = block.gView;

    // A shake strength of zero or below must leave the view byte-identical, whatever the shake
    // time and speed.
    for (float strength : {0.0f, -2.0f}) {
        camera.GetShakeSlot().GetDefault().SetValue(strength);
        camera.GetShakeTimeSlot().GetDefault().SetValue(5.0f);
        camera.GetShakeSpeedSlot().GetDefault().SetValue(3.0f);
        camera.FillGlobals(block, vec2(1280, 720));
        EXPECT_EQ(std::memcmp(&block.gView, &still, sizeof still), 0) << strength;
    }

    // Speed 0 freezes the clock at s = 0, where only the waves' phases are
    // left: the view turns by 0.1 (1 + sin 0.3) about x, 0.1 (1 + cos 0.8)
    // about y and 0.1 (1 + cos 0.5) about z, z first. Seen from a camera
    // looking straight down -z, the target 50 units ahead and a point one
    // unit beside it land where those turns of (0, 0, -50) and (1, 0, -50)
    // put them.
    Camera straight;
    straight.GetShakeSlot().GetDefault().SetValue(1.0f);
    straight.GetShakeSpeedSlot().GetDefault().SetValue(0.0f);
    straight.GetShakeTimeSlot().GetDefault().SetValue(5.0f);
    GlobalUniformBlock frozen{};
    straight.FillGlobals(frozen, vec2(1280, 720));
    ExpectNear(Transform(frozen.gView, vec4(0, 0, 0, 1)), vec4(-8.4428879f, 6.3667409f, -48.869032f, 1));
    ExpectNear(Transform(frozen.gView, vec4(1, 0, 0, 1)), vec4(-7.4745700f, 6.5732651f, -49.009417f, 1));

    camera.GetShakeSlot().GetDefault().SetValue(1.0f);

    // Otherwise the waves run on speed x time: the same product shakes the
    // same, another one otherwise; the shake turns the view about the eye,
    // which stays at the origin of view space.
    auto viewAt = [&](float speed, float time) {
        camera.GetShakeSpeedSlot().GetDefault().SetValue(speed);
        camera.GetShakeTimeSlot().GetDefault().SetValue(time);
        camera.FillGlobals(block, vec2(1280, 720));
        return block.gView;
    };
    // Speed 2 for 0.5 and speed 1 for 1.0 share the product 1.0, so they must give the same view.
    // A product of 1.5 must differ by more than 1e-3 in some element.
    const mat4 once = viewAt(2.0f, 0.5f);
    ExpectNear(viewAt(1.0f, 1.0f), once);
    const mat4 later = viewAt(1.0f, 1.5f);
    float largest = 0.0f;
    for (int i = 0; i < 16; ++i)
        largest = std::max(largest, std::fabs(later.m[i] - once.m[i]));
    EXPECT_GT(largest, 1e-3f);
    // The eye, 50 units from the target: (0, 0, 50) turned by -0.4 about x,
    // then by 0.7 about y.
    const vec4 eye(29.668189f, 19.470917f, 35.223315f, 1);
    ExpectNear(Transform(still, eye), vec4(0, 0, 0, 1));
    for (const mat4& shaken : {once, later}) {
        // Whatever the shake, the eye stays at the view-space origin, so the shake turns the view
        // about the eye.
        ExpectNear(Transform(shaken, eye), vec4(0, 0, 0, 1));
        const vec4 target = Transform(shaken, vec4(0, 0, 0, 1));  // keeps its distance, off the axis now
        EXPECT_NEAR(std::sqrt(target.x * target.x + target.y * target.y + target.z * target.z), 50.0f, 1e-3f);
        EXPECT_GT(std::fabs(target.x) + std::fabs(target.y), 0.01f);
    }
}

// A width or height that is zero, negative, NaN or infinite is taken as 1. Every float the camera
// writes, reciprocals included, must stay finite.
TEST(CameraTest, UnusableViewportDimensionsCountAsOnePixel) {
    struct Case {
        vec2 viewport;
        vec2 size;
    };
    const Case cases[] = {
        {vec2(0, 720), vec2(1, 720)},  {vec2(1280, 0), vec2(1280, 1)}, {vec2(0, 0), vec2(1, 1)},
        {vec2(-5, 720), vec2(1, 720)}, {vec2(NaN, 720), vec2(1, 720)}, {vec2(1280, Inf), vec2(1280, 1)},
    };
    Camera camera;
    for (const Case& c : cases) {
        GlobalUniformBlock block{};
        camera.FillGlobals(block, c.viewport);
        EXPECT_EQ(block.gRenderTargetSize, c.size);
        EXPECT_EQ(block.gRenderTargetSizeRecip, vec2(1.0f / c.size.x, 1.0f / c.size.y));
        // Reads the block as a plain run of floats and checks each one.
        const float* floats = reinterpret_cast<const float*>(&block);
        for (std::size_t i = 0; i < sizeof block / sizeof(float); ++i)
            ASSERT_TRUE(std::isfinite(floats[i])) << "float " << i << " for " << c.viewport.x << "x" << c.viewport.y;
    }
}

// A camera value change reaches the scene as RenderChanged on its camera slot.
TEST(CameraTest, ValueChangesReachTheSceneAsRenderChanged) {
    Camera camera;
    SceneNode scene;
    scene.GetCameraSlot().Connect(&camera);
    EventLog heard(scene);
    camera.GetTargetSlot().GetDefault().SetValue(vec3(1, 0, 0));
    EXPECT_EQ(heard.Count(RenderChanged, &scene.GetCameraSlot()), 1);
}

TEST(SceneTest, GlobalsStartZeroed) {
    // The scene is constructed over storage filled with 0xAB. That proves the constructor zeroes
    // the globals itself rather than relying on memory that is already zero.
    alignas(SceneNode) unsigned char storage[sizeof(SceneNode)];
    std::memset(storage, 0xAB, sizeof storage);
    SceneNode* scene = new (storage) SceneNode();
    const GlobalUniformBlock& globals = scene->GetGlobals();
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&globals);
    for (std::size_t i = 0; i < sizeof globals; ++i)
        ASSERT_EQ(bytes[i], 0) << "byte " << i;
    // Placement new needs an explicit destructor call; the storage itself belongs to the stack.
    scene->~SceneNode();
}

// Without a camera, Render writes nothing: the time and view set beforehand remain, and the sizes
// stay at their zeroed start.
TEST(SceneTest, WithoutCameraTheGlobalsAreLeftAlone) {
    SceneNode scene;
    scene.GetGlobals().gTime = 7.0f;
    scene.GetGlobals().gView = Sample(1.0f);
    scene.Render(vec2(1280, 720), 2.5f);
    EXPECT_EQ(scene.GetGlobals().gTime, 7.0f);
    ExpectNear(scene.GetGlobals().gView, Sample(1.0f), 0.0f);
    EXPECT_EQ(scene.GetGlobals().gRenderTargetSize, vec2(0, 0));
    EXPECT_EQ(scene.GetGlobals().gViewportSize, vec2(0, 0));
}

// The time passed to Render becomes gTime. gViewportSize is the target size, and gPixelSize is its
// reciprocal per axis.
TEST(SceneTest, FillsTheTimeItIsRenderedAtAndTheTargetsSize) {
    SceneNode scene;
    Camera camera;
    scene.GetCameraSlot().Connect(&camera);
    scene.Render(vec2(640, 360), 2.5f);
    const GlobalUniformBlock& globals = scene.GetGlobals();
    EXPECT_EQ(globals.gTime, 2.5f);
    EXPECT_EQ(globals.gViewportSize, vec2(640, 360));
    EXPECT_EQ(globals.gPixelSize, vec2(1.0f / 640, 1.0f / 360));

    // A target of no usable size is taken as one pixel, as the camera takes it.
    scene.Render(vec2(0, 360), 3.0f);
    EXPECT_EQ(scene.GetGlobals().gTime, 3.0f);
    EXPECT_EQ(scene.GetGlobals().gViewportSize, vec2(1, 360));
    EXPECT_EQ(scene.GetGlobals().gPixelSize, vec2(1, 1.0f / 360));
}
