// The seven real parts on their real documents: which render when, the
// values their tracks write, and what their pictures show.

#include "AllocationCounter.h"
#include "ShowFixture.h"

#include "base/TimeListeners.h"
#include "drawing/DrawingAPI.h"
#include "drawing/Engine.h"
#include "nodes/ValueNode.h"
#include "player/Demopart.h"
#include "render/Camera.h"
#include "render/Drawable.h"
#include "render/SceneNode.h"
#include "shaders/StubNode.h"

#include <functional>

namespace {

using FloatValueNode = StaticValueNode<NodeTypes::Float>;
using Vec3ValueNode = StaticValueNode<NodeTypes::Vec3>;

// One animated value of a part, reached through the document as the part
// reaches it: a float, or one component of a vec3.
struct Knob {
    // Used only in failure messages.
    std::string name;
    Demopart* part = nullptr;
    FloatValueNode* number = nullptr;
    Vec3ValueNode* vector = nullptr;
    int component = 0;  // of vector: 0 x, 1 y, 2 z

    // A failed lookup or cast leaves both value pointers null, so Found is false and the tests
    // assert on it before Get or Set dereference anything.
    bool Found() const { return part != nullptr && (number != nullptr || vector != nullptr); }
    // A float node takes precedence; otherwise the vector node must be set, which Found
    // guarantees.
    float Get() const {
        if (number != nullptr)
            return number->GetStoredValue();
        const vec3& v = vector->GetStoredValue();
        return component == 0 ? v.x : component == 1 ? v.y : v.z;
    }
    // Read, change one component, then write back, so the other two components keep their stored
    // values.
    void Set(float value) const {
        if (number != nullptr)
            return number->SetValue(value);
        vec3 v = vector->GetStoredValue();
        (component == 0 ? v.x : component == 1 ? v.y : v.z) = value;
        vector->SetValue(v);
    }
};

// The knob holds a value only when the part has a stub of that name, the stub has that parameter
// slot, and the slot's connected node is a float value node; any miss leaves Found false.
Knob StubParameter(Demopart* part, const char* stub, const char* parameter) {
    Knob knob{std::string(stub) + " " + parameter, part};
    if (auto* node = dynamic_cast<StubNode*>(part ? part->FindNode(stub) : nullptr))
        if (Slot* slot = node->GetParamSlot(parameter))
            knob.number = dynamic_cast<FloatValueNode*>(slot->GetConnected());
    return knob;
}

// "Instances" gives a float; "Move" gives the move slot's vector, and any other name gives the
// rotate slot's. When the drawable is missing, the function returns before the component is
// stored.
Knob DrawableValue(Demopart* part, const char* drawable, const char* slotName, int component) {
    Knob knob{std::string(drawable) + " " + slotName, part};
    auto* node = dynamic_cast<Drawable*>(part ? part->FindNode(drawable) : nullptr);
    if (node == nullptr)
        return knob;
    const std::string slot = slotName;
    if (slot == "Instances")
        knob.number = dynamic_cast<FloatValueNode*>(node->GetInstancesSlot().GetConnected());
    else
        knob.vector =
            dynamic_cast<Vec3ValueNode*>((slot == "Move" ? node->GetMoveSlot() : node->GetRotateSlot()).GetConnected());
    knob.component = component;
    return knob;
}

// The quibo part writes the camera's own default, which feeds the slot.
Knob OrientationX(Demopart* part) {
    Knob knob{"kamera Orientation", part};
    if (auto* camera = dynamic_cast<Camera*>(part ? part->FindNode("kamera") : nullptr))
        knob.vector = &camera->GetOrientationSlot().GetDefault();
    return knob;
}

// Here the named node itself is the value node, with no slot in between.
Knob FloatNode(Demopart* part, const char* name) {
    return Knob{name, part, dynamic_cast<FloatValueNode*>(part ? part->FindNode(name) : nullptr)};
}

// Forwards to a real part and notes each render with its local time.
class Spy : public Demopart {
public:
    // The log is held by reference, so the caller's vector must outlive the spy.
    Spy(Demopart* spied, std::string partName, std::vector<std::string>& calls)
        : inner(spied), name(std::move(partName)), log(calls) {}
    vec2 GetTimeRange() override { return inner->GetTimeRange(); }
    void Render(float localTime, const vec2& viewport) override {
        // The spy logs before forwarding, so the log's order is the order of the calls.
        log.push_back(name + " " + std::to_string(localTime));
        inner->Render(localTime, viewport);
    }

private:
    Demopart* inner;
    std::string name;
    std::vector<std::string>& log;
};

class ShowParts : public ShowFixture {
protected:
    // An assertion in SetUp ends the test when any of the seven names was not found.
    void SetUp() override {
        ShowFixture::SetUp();
        for (Demopart* part : {(Demopart*)quibo, (Demopart*)vodod, (Demopart*)hatter, (Demopart*)greeting,
                               (Demopart*)szavazz, (Demopart*)julia, (Demopart*)gomb})
            ASSERT_NE(part, nullptr) << "a part is missing from the show";
    }

    // These initializers run when the fixture is constructed, before SetUp; the first Part call
    // creates the shared parts, which opens the engine first.
    TimelinePart* quibo = Part("quibo");
    TimelinePart* vodod = Part("vodod");
    TimelinePart* hatter = Part("greetings-hatter");
    TimelinePart* greeting = Part("greetings2");
    TimelinePart* szavazz = Part("szavazz");
    TimelinePart* julia = Part("julia");
    TimelinePart* gomb = Part("gomb");
};

}  // namespace

TEST_F(ShowParts, AreCreatedInTheirOrderWithTheirWindows) {
    const PartList& parts = Parts();
    ASSERT_EQ(parts.size(), 7u);
    const std::vector<Demopart*> expected{quibo, vodod, hatter, greeting, szavazz, julia, gomb};
    EXPECT_EQ(parts, PartList(expected.begin(), expected.end()));

    // Compared exactly, not with a tolerance; vodod's window begins before the show at -3.
    const vec2 windows[] = {{0.0f, 60.0f},      {-3.0f, 60.0f}, {84.0f, 107.624f}, {84.0f, 107.624f},
                            {107.624f, 200.0f}, {60.0f, 72.0f}, {72.0f, 84.0f}};
    for (std::size_t i = 0; i < parts.size(); ++i) {
        EXPECT_EQ(parts[i]->GetTimeRange().x, windows[i].x) << i;
        EXPECT_EQ(parts[i]->GetTimeRange().y, windows[i].y) << i;
    }

    // The greetings parts report one window object, read when asked.
    vec2& shared = *hatter->GetWindow();
    // The parts are static and shared by later tests, so the window is restored after the change.
    const vec2 saved = shared;
    shared.y = 100.0f;
    EXPECT_EQ(hatter->GetTimeRange().y, 100.0f);
    EXPECT_EQ(greeting->GetTimeRange().y, 100.0f);
    shared = saved;
}

TEST_F(ShowParts, EachFrameIsTheOpenPartsInCreationOrder) {
    struct Case {
        float t;
        std::vector<Demopart*> open;
        bool dark = false;  // SzavazzPart has faded to black by the end
    };
    // A window's start is inside it and its end is not: at 60.0 only julia renders, while at
    // 59.999 quibo and vodod still do.
    const Case cases[] = {
        {0.0f, {quibo, vodod}}, {50.0f, {quibo, vodod}},   {59.999f, {quibo, vodod}},   {60.0f, {julia}},
        {71.999f, {julia}},     {72.0f, {gomb}},           {84.0f, {hatter, greeting}}, {107.6f, {hatter, greeting}},
        {107.624f, {szavazz}},  {112.0f, {szavazz}, true},
    };
    for (const Case& c : cases) {
        const Picture frame = Frame(c.t);
        // The player's frame has to match the open parts rendered by hand, in that order. The
        // check for lit pixels, at least PixelCount / 10 = 5760, is skipped for the dark case.
        EXPECT_EQ(DifferentPixels(frame, Manual(c.t, c.open)), 0) << c.t;
        if (!c.dark) {
            EXPECT_GT(LitPixels(frame), PixelCount / 10) << c.t;
        }
    }
    // The switch at 60 is visible.
    EXPECT_GT(DifferentPixels(Frame(59.999f), Frame(60.0f)), PixelCount / 2);
}

TEST_F(ShowParts, AtTimeZeroQuiboRendersFirstThenVododAtLocalThree) {
    std::vector<std::string> log;
    Spy spies[] = {{quibo, "quibo", log},       {vodod, "vodod", log},     {hatter, "hatter", log},
                   {greeting, "greeting", log}, {szavazz, "szavazz", log}, {julia, "julia", log},
                   {gomb, "gomb", log}};
    PartList spied;
    for (Spy& spy : spies)
        spied.push_back(&spy);
    // Only quibo and vodod are open at 0, and vodod's local time is 0 - (-3) = 3.
    RenderShowFrame(spied, 0.0f, View());
    EXPECT_EQ(log, (std::vector<std::string>{"quibo 0.000000", "vodod 3.000000"}));

    // Where both show something the order matters: VododPart keeps the
    // colour QuiboPart drew and clears only depth.
    const Picture frame = Frame(50.0f);
    EXPECT_EQ(DifferentPixels(frame, Manual(50.0f, {quibo, vodod})), 0);
    // Swapping the order or leaving vodod out must change more than PixelCount / 100 = 576 pixels.
    EXPECT_GT(DifferentPixels(frame, Manual(50.0f, {vodod, quibo})), PixelCount / 100);
    EXPECT_GT(DifferentPixels(frame, Manual(50.0f, {quibo})), PixelCount / 100);
}

TEST_F(ShowParts, WrittenValuesFollowTheirTracks) {
    struct Case {
        Knob knob;
        float showTime;
        float expected;
    };
    const Knob instances = DrawableValue(quibo, "quibo", "Instances", 0);
    const Knob ratio = StubParameter(quibo, "quibostub", "Ratio");
    const Knob logoTime = StubParameter(vodod, "vodod-stub", "Time");
    const Knob ido = FloatNode(greeting, "ido");
    const Case cases[] = {
        {OrientationX(quibo), 0.0f, 4.59f},
        {OrientationX(quibo), 50.0f, 3.04f},
        {instances, 12.0f, 0.0f},
        {instances, 13.0f, 0.0f},
        {instances, 13.05f, 0.75f},  // a straight line up to 13.1
        {instances, 13.1f, 1.5f},
        {instances, 30.0f, 1.5f},
        {instances, 47.15f, 0.75f},
        {instances, 47.2f, 0.0f},
        {ratio, 10.0f, 4.5f},  // before the first key
        {ratio, 28.0f, 4.5f},
        {ratio, 34.0f, 2.0f},  // the Hermite midpoint of (28, 4.5) - (40, -0.5)
        {ratio, 45.0f, -0.5f},
        {StubParameter(quibo, "quibostub", "Dist"), 16.0f, 3.15f},
        // Between two equal keys, slopes taken from the outer neighbours overshoot.
        {StubParameter(quibo, "quibostub", "Dist"), 30.0f, 3.8628235f},
        {StubParameter(quibo, "napstub", "Ratio"), 40.5f, 0.5f},
        // VododPart runs 3 s ahead of the show.
        {logoTime, 40.0f, 0.0f},
        {logoTime, 44.5f, 0.0f},
        {logoTime, 49.25f, 0.9f},  // straight from (47.5, 0) to (57, 1.8)
        {logoTime, 54.0f, 1.8f},
        {logoTime, 59.0f, 1.8f},
        {DrawableValue(vodod, "vodod-proxy", "Move", 1), 0.0f, 50.0f},
        {DrawableValue(vodod, "rarazururi", "Rotate", 2), 0.0f, 1.2f},
        {DrawableValue(vodod, "brenvik", "Rotate", 2), 59.0f, -0.0342936f},
        {StubParameter(vodod, "brenvik-stub", "Time"), 59.0f, 1.3304348f},
        {ido, 84.0f, 0.0f},
        {ido, 95.812f, 8.0f},
        {ido, 107.6f, 15.98374f},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(c.knob.Found()) << c.knob.name;
        // The sentinel overwrites any value left from an earlier case, so the check passes only if
        // this render writes the value again.
        c.knob.Set(-1234.0f);
        RenderShowFrame(Parts(), c.showTime, View());
        EXPECT_NEAR(c.knob.Get(), c.expected, 1e-4f) << c.knob.name << " at " << c.showTime;
    }

    // QuiboPart replaces only x of the orientation.
    Knob orientation = OrientationX(quibo);
    // y and z are set to values that no track produces here, so any write to them would show.
    orientation.vector->SetValue(vec3(0.0f, 0.25f, 0.5f));
    RenderShowFrame(Parts(), 1.0f, View());
    EXPECT_EQ(orientation.vector->GetStoredValue().y, 0.25f);
    EXPECT_EQ(orientation.vector->GetStoredValue().z, 0.5f);
}

// Each part is drawn alone at three times; each picture must light more than 576 pixels and differ
// from the next one in cyclic order, so all three pairs are compared.
TEST_F(ShowParts, EveryPartDrawsAPictureThatMoves) {
    struct Case {
        TimelinePart* part;
        float times[3];  // show seconds inside the part's window
    };
    const Case cases[] = {
        {quibo, {5.0f, 25.0f, 45.0f}},      {vodod, {48.0f, 52.0f, 58.0f}},      {hatter, {86.0f, 95.0f, 105.0f}},
        {greeting, {86.0f, 95.0f, 105.0f}}, {szavazz, {108.0f, 109.5f, 111.0f}}, {julia, {61.0f, 66.0f, 71.0f}},
        {gomb, {73.0f, 78.0f, 83.0f}},
    };
    for (const Case& c : cases) {
        const std::string name = c.part->GetName();
        Picture pictures[3];
        for (int i = 0; i < 3; ++i) {
            pictures[i] = Manual(c.times[i], {c.part});
            EXPECT_GT(LitPixels(pictures[i]), PixelCount / 100) << name << " at " << c.times[i];
        }
        for (int i = 0; i < 3; ++i)
            EXPECT_GT(DifferentPixels(pictures[i], pictures[(i + 1) % 3]), PixelCount / 100)
                << name << " at " << c.times[i] << " and " << c.times[(i + 1) % 3];
    }
}

TEST_F(ShowParts, EveryAnimatedValueChangesThePicture) {
    struct Case {
        Knob knob;
        float showTime;  // the rest of the part as its tracks have it then
        float a, b;
    };
    const Case cases[] = {
        {OrientationX(quibo), 20.0f, 4.59f, 3.04f},
        {StubParameter(quibo, "quibostub", "Dist"), 30.0f, 0.0f, 3.15f},
        {StubParameter(quibo, "quibostub", "Ratio"), 30.0f, 4.5f, -0.5f},
        {StubParameter(quibo, "napstub", "Ratio"), 40.0f, 0.0f, 1.0f},
        {DrawableValue(quibo, "quibo", "Instances", 0), 30.0f, 0.0f, 1.5f},
        {DrawableValue(vodod, "vodod-proxy", "Move", 1), 50.0f, 20.0f, 0.0f},
        {DrawableValue(vodod, "doravu", "Rotate", 2), 50.0f, 0.0f, 1.0f},
        {StubParameter(vodod, "vodod-stub", "Time"), 50.0f, 0.0f, 1.8f},
        {DrawableValue(vodod, "rarazururi-proxy", "Move", 1), 54.0f, 20.0f, 0.0f},
        {DrawableValue(vodod, "rarazururi", "Rotate", 2), 54.0f, 0.0f, 1.2f},
        {StubParameter(vodod, "rarazururi-stub", "Time"), 54.0f, 0.0f, 1.8f},
        {DrawableValue(vodod, "brenvik-proxy", "Move", 1), 57.0f, 20.0f, 0.0f},
        {DrawableValue(vodod, "brenvik", "Rotate", 2), 57.0f, -1.0f, 0.0f},
        {StubParameter(vodod, "brenvik-stub", "Time"), 57.0f, 0.0f, 1.8f},
        {FloatNode(greeting, "ido"), 90.0f, 2.0f, 8.0f},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(c.knob.Found()) << c.knob.name;
        // The scene node of the part is rendered directly below, rather than the part.
        auto* scene = dynamic_cast<SceneNode*>(c.knob.part->FindNode("scene"));
        ASSERT_NE(scene, nullptr);
        // One render of the part at showTime lets its tracks set every other value, then only the
        // knob is changed between the two pictures.
        Manual(c.showTime, {c.knob.part});
        Picture pictures[2];
        for (int i = 0; i < 2; ++i) {
            c.knob.Set(i == 0 ? c.a : c.b);
            Device->Clear(true, true, 0);
            // Rendering the scene, not the part, keeps the part's tracks from overwriting the
            // value just set.
            scene->Render(View().Size(), 0.0f);
            pictures[i] = Read();
        }
        EXPECT_GT(DifferentPixels(pictures[0], pictures[1]), PixelCount / 100)
            << c.knob.name << " = " << c.a << " or " << c.b << " at " << c.showTime;
    }
}

TEST_F(ShowParts, WarmFramesAllocateNothing) {
    // Every part renders at least once before counting starts.
    const float length = ShowTimeline().length;
    // The first pass, on whole and half seconds, brings every part through its first render.
    for (float t = 0.0f; t <= length; t += 0.5f)
        RenderShowFrame(Parts(), t, View());
    const std::size_t before = AllocationCount();
    // The second pass samples times between the first pass's times, and any allocation during it
    // fails the test.
    for (float t = 0.25f; t <= length; t += 0.5f)
        RenderShowFrame(Parts(), t, View());
    EXPECT_EQ(AllocationCount() - before, 0u);
}
