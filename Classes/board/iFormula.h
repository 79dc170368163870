#pragma once
// Points for clearing a group, a process-wide singleton.
class iFormula final {
public:
    static iFormula* getInstance();
    static void destroyInstance();
    static bool hasInstance() { return s_Instance != nullptr; }

    // n ≤ 5: 50·n; 6–10: (n·1.2)·50; 11 and more: (n·1.5)·50, in double precision and
    // truncated toward zero, so 6 gives 359.
    int getScore(int n) const;

private:
    iFormula() = default;
    static iFormula* s_Instance;
};
