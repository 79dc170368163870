#pragma once
// Skeletal (armature) animations from our ".ExportJson" format (documented in
// data/README.md): armatures by name, movements with a frame count, frame rate and loop
// flag, bones with keyed display frames and transforms. The display frames come from the
// atlas registered with the armature file.
//
// Bad data never crashes: an unknown armature name gives an empty armature (one logged
// error) and playing an unknown movement logs once and reports START and COMPLETE on the
// next frame, so chains that wait for the end of a movement still go on.
// Armature::create never returns null (an unknown name gives the empty armature above).
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/scene/Node.h"

namespace platform {

class Armature;
struct ArmatureData;

enum class MovementEventType { START, COMPLETE, LOOP_COMPLETE };

class ArmatureAnimation final {
public:
    using MovementCallback = std::function<void(Armature*, MovementEventType, const std::string& movementId)>;

    // `durationTo` (blend frames) is accepted for compatibility and ignored; `loop` −1 uses
    // the movement's own flag, 0 plays once, 1 loops.
    void play(const std::string& movementName, int durationTo = -1, int loop = -1);
    void playWithIndex(int index, int durationTo = -1, int loop = -1);
    void stop();
    void pause();
    void resume();
    bool isPlaying() const { return m_playing; }
    bool isComplete() const { return m_complete; }
    const std::string& getCurrentMovementID() const { return m_movement; }
    int getCurrentFrameIndex() const;
    void setSpeedScale(float scale) { m_speedScale = scale; }
    float getSpeedScale() const { return m_speedScale; }
    // Length of a movement in seconds at speed 1 (0 when unknown).
    float getMovementDuration(const std::string& movementName) const;
    std::vector<std::string> getMovementNames() const;
    void setMovementEventCallFunc(const MovementCallback& callback) { m_callback = callback; }

    // Advances the animation; called by the armature's per-frame update.
    void update(float dt);

private:
    friend class Armature;
    explicit ArmatureAnimation(Armature* owner) : m_owner(owner) {}
    Armature* m_owner;
    MovementCallback m_callback;
    std::string m_movement;
    float m_time = 0;
    float m_speedScale = 1;
    bool m_playing = false;
    bool m_complete = false;
    bool m_paused = false;
    int m_loop = -1;
    bool m_pendingUnknown = false;
    bool m_pendingStart = false;
    unsigned m_generation = 0;  // bumped by play/stop: events of an older play are dropped
};

class Armature final : public Node {
public:
    static Armature* create(const std::string& name);
    ~Armature() override;
    const std::string& getArmatureName() const { return m_armatureName; }
    ArmatureAnimation* getAnimation() { return m_animation.get(); }
    bool isEmpty() const { return m_data == nullptr; }

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    void draw(RenderTarget& target, const AffineTransform& world, uint8_t displayedOpacity) override;

protected:
    Armature();
    bool initWithName(const std::string& name);

private:
    friend class ArmatureAnimation;
    std::string m_armatureName;
    const ArmatureData* m_data = nullptr;
    std::shared_ptr<const ArmatureData> m_dataHold;  // keeps the data alive across removeAll()
    std::unique_ptr<ArmatureAnimation> m_animation;
};

// Registered armature files. Loading the same file twice is harmless.
class ArmatureDataManager final {
public:
    static ArmatureDataManager& getInstance();
    // Adds the atlas (frame list + texture) to the sprite-frame cache and reads the
    // armatures of the description. Returns false (one logged error) when the description
    // is missing or malformed.
    bool addArmatureFileInfo(const std::string& imageFile, const std::string& plistFile,
                             const std::string& exportJsonFile);
    const ArmatureData* getArmatureData(const std::string& name) const;
    std::shared_ptr<const ArmatureData> shareArmatureData(const std::string& name) const;
    std::vector<std::string> armatureNames() const;  // sorted
    void removeAll();

private:
    ArmatureDataManager();
    ~ArmatureDataManager();
    std::map<std::string, std::shared_ptr<ArmatureData>> m_armatures;
    std::set<std::string> m_loadedFiles;  // full paths of descriptions already read
};

}  // namespace platform
