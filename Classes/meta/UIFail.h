#pragma once
#include "base/ECreate.h"
#include "base/UILayer.h"

class UIFail final : public UILayer {
public:
    E_CREATE_FUNC(UIFail)

    UIFail() = default;
    ~UIFail() override;
    bool init() override;
};
