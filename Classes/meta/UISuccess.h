#pragma once
#include "base/ECreate.h"
#include "base/UILayer.h"

class UISuccess final : public UILayer {
public:
    E_CREATE_FUNC(UISuccess)

    UISuccess() = default;
    ~UISuccess() override;
    bool init() override;
};
