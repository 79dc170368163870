#pragma once
// The art gallery (starfall --gallery): a scrolling grid of every atlas frame, plain image
// and animation of the data pack, each cell with its name, every animation playing
// "Animation1" on a loop. A developer's tool for reviewing the art, not a game screen.
#include "hosts/desktop/GalleryAssets.h"
#include "platform/app/Application.h"
#include "platform/scene/Scene.h"

namespace platform {
class ScrollView;
}

namespace desktop {

class GalleryScene final : public platform::Scene {
public:
    // Loads the pack at FileUtils' data root (see loadGalleryAssets) and lays it out for the
    // director's window size. Autoreleased.
    static GalleryScene* create();
    bool init() override;

    const GalleryContents& getContents() const { return m_contents; }
    platform::ScrollView* getScrollView() const { return m_scroll; }
    // Mouse-wheel scrolling; positive moves the content up (shows what is further down).
    void scrollBy(float points);

private:
    GalleryScene() = default;
    void addCell(platform::Node* picture, const std::string& name, int index, float gridTop);

    GalleryContents m_contents;
    platform::ScrollView* m_scroll = nullptr;
};

// The gallery run as the whole application: sets the design resolution the game would and
// shows the gallery; background and foreground stop and restart the frame loop.
class GalleryApplication final : public platform::Application {
public:
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};

}  // namespace desktop
