/*
 * Fits a 16:9 picture inside the window and keeps an offscreen target of exactly that size. Each
 * frame, Prepare refits and binds the target, Frame tells drawing code where to render, and
 * Present copies the target into the window at the picture's offset. The target, its sample count
 * and the last fitted rectangle persist between frames.
 */
#include "player/ShowScreen.h"

#include "drawing/DrawingAPI.h"
#include "drawing/Engine.h"
#include "drawing/RenderTarget.h"
#include "player/PlayerMessages.h"

PictureRect FitPicture(int screenWidth, int screenHeight, int aspectWidth, int aspectHeight) {
    PictureRect rect;
    // Any non-positive size gives the all-zero rectangle, which Prepare takes as failure.
    if (screenWidth <= 0 || screenHeight <= 0 || aspectWidth <= 0 || aspectHeight <= 0)
        return rect;
    // Whole pixels: the wider screen is cut by its height, the taller by its width.
    const long long byHeight = static_cast<long long>(screenHeight) * aspectWidth / aspectHeight;
    // Example: a 1920x1200 screen gives byHeight = 1200*16/9 = 2133 > 1920, so the picture is
    // 1920x1080 at y = (1200-1080)/2 = 60.
    if (byHeight <= screenWidth) {
        rect.width = static_cast<int>(byHeight);
        rect.height = screenHeight;
    } else {
        rect.width = screenWidth;
        rect.height = static_cast<int>(static_cast<long long>(screenWidth) * aspectHeight / aspectWidth);
    }
    rect.x = (screenWidth - rect.width) / 2;
    rect.y = (screenHeight - rect.height) / 2;
    return rect;
}

ShowScreen::ShowScreen(int samplesPerPixel) : samples(samplesPerPixel) {}

ShowScreen::~ShowScreen() = default;

bool ShowScreen::Prepare(int windowWidth, int windowHeight) {
    const PictureRect fitted = FitPicture(windowWidth, windowHeight);
    if (fitted.width <= 0 || fitted.height <= 0)
        return false;
    // A target is made only on first use or when the fitted size changes, so a resize that fits to
    // the same size keeps it.
    if (target == nullptr || fitted.width != picture.width || fitted.height != picture.height) {
        target = Device->CreateRenderTarget(fitted.width, fitted.height, samples);
        if (target == nullptr && samples > 1) {
            Log(PlayerMessages::NoMultisampling, samples);
            samples = 1;
            target = Device->CreateRenderTarget(fitted.width, fitted.height, samples);
        }
        // The driver may give fewer than asked (it said so): ask for those
        // from now on, without another warning.
        if (target != nullptr)
            samples = target->Samples();
    }
    // Stored even without a target, so Frame can still give the window rectangle.
    picture = fitted;
    if (target == nullptr)
        return false;
    target->Bind();
    Device->SetViewport(0, 0, picture.width, picture.height, 0.0f, 1.0f);
    return true;
}

FrameView ShowScreen::Frame() const {
    if (target == nullptr)
        return {nullptr, picture.x, picture.y, picture.width, picture.height};
    return {target.get(), 0, 0, picture.width, picture.height};
}

void ShowScreen::Present() {
    if (target == nullptr)
        return;
    target->Present(picture.x, picture.y);
}
