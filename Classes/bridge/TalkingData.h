#pragma once
// Analytics events through the host activity's bridge class. Levels count from 0 in the
// game; the host receives the number plus 1.

class TalkingData final {
public:
    static TalkingData* sharedTalkingData();
    static void destroyInstance();
    static bool hasInstance() { return s_Instance != nullptr; }

    bool init() { return true; }
    void SelectLevel(int level);
    void SuccessLevel(int level);

private:
    TalkingData() = default;
    static TalkingData* s_Instance;
};
