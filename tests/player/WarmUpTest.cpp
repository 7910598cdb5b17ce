// Making a part warms it up: every drawable of its scene is drawn once, into
// one pixel of the bound framebuffer, and nothing the show reads changes.

#include "ShowFixture.h"

#include "base/TimeListeners.h"
#include "drawing/DrawingAPI.h"
#include "drawing/Engine.h"
#include "player/Demoparts.h"
#include "render/Drawable.h"
#include "render/Material.h"
#include "render/Pass.h"
#include "render/SceneNode.h"
#include "tests/render/RecordingDevice.h"

#include <filesystem>
#include <memory>
#include <set>

namespace {

// The programs of the passes a scene draws with, children included.
std::set<unsigned int> ScenePrograms(SceneNode& scene) {
    std::set<unsigned int> programs;
    std::vector<TypedSlot<NodeTypes::Drawable, Drawable>*> pending{&scene.GetDrawablesSlot()};
    while (!pending.empty()) {
        TypedSlot<NodeTypes::Drawable, Drawable>* slot = pending.back();
        pending.pop_back();
        for (std::size_t i = 0; i < slot->GetConnections().size(); ++i) {
            Drawable* drawable = slot->GetSourceAt(i);
            if (drawable == nullptr)
                continue;
            if (Material* material = drawable->GetMaterialSlot().GetSource())
                if (Pass* pass = material->GetSolidPass(); pass != nullptr && pass->IsValid())
                    programs.insert(static_cast<unsigned int>(pass->GetProgram()));
            pending.push_back(&drawable->GetChildrenSlot());
        }
    }
    return programs;
}

struct TimeProbe {
    int heard = 0;
    void OnTime(float) { ++heard; }
};

using WarmUp = ShowFixture;

TEST_F(WarmUp, DrawsEveryPassIntoOnePixelAndChangesNothingTheShowReads) {
    const TimelineRow* row = nullptr;
    for (const TimelineRow& candidate : ShowTimeline().parts)
        if (candidate.name == "quibo")
            row = &candidate;
    ASSERT_NE(row, nullptr);
    constexpr std::uint32_t Backdrop = 0x336699;
    Device->Clear(true, true, Backdrop);

    TimeProbe probe;
    const auto listener = Delegate<float>::Bind<&TimeProbe::OnTime>(&probe);
    TimeListeners().Add(listener);
    DrawingAPI* real = Device;
    RecordingDevice recording(*real);
    Device = &recording;
    const std::unique_ptr<TimelinePart> part =
        CreatePart(*row, std::make_shared<vec2>(row->window), std::filesystem::path(VYN_DATA_DIR).wstring());
    Device = real;
    TimeListeners().Remove(listener);

    ASSERT_TRUE(part->IsComplete()) << part->Missing();
    auto* scene = dynamic_cast<SceneNode*>(part->FindNode("scene"));
    auto* quibo = dynamic_cast<Drawable*>(part->FindNode("quibo"));
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(quibo, nullptr);
    std::set<unsigned int> drawn;
    for (const InstancedDraw& draw : recording.draws) {
        EXPECT_TRUE(draw.scissored);
        EXPECT_GE(draw.instanceCount, 1);
        drawn.insert(draw.program);
    }
    EXPECT_EQ(drawn, ScenePrograms(*scene));
    EXPECT_FALSE(recording.scissorOn);
    EXPECT_EQ(probe.heard, 0);
    // quibo has no instance until its track raises them at the drop: it was
    // drawn all the same, and its value is back.
    const Pass* quiboPass = quibo->GetMaterialSlot().GetSource()->GetSolidPass();
    EXPECT_EQ(drawn.count(static_cast<unsigned int>(quiboPass->GetProgram())), 1u);
    EXPECT_EQ(quibo->GetInstancesSlot().GetValueNode()->GetValue(), 0.0f);

    // Only the lower left pixel, the last row's first, may have changed.
    Picture picture = Read();
    picture.erase(picture.end() - Width * 3, picture.end() - Width * 3 + 3);
    int changed = 0;
    for (std::size_t i = 0; i + 2 < picture.size(); i += 3)
        if (picture[i] != 0x33 || picture[i + 1] != 0x66 || picture[i + 2] != 0x99)
            ++changed;
    EXPECT_EQ(changed, 0);
}

}  // namespace
