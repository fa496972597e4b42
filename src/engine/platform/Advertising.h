// The advertising platform: the game initialises it and asks it for full-screen videos, and
// uses no result. The build has no advertising: the default only logs what was asked.
#pragma once

namespace engine {

class Advertising {
public:
    virtual ~Advertising() = default;
    virtual void initialize() = 0;
    virtual void showFullScreenVideo() = 0;
    virtual bool initialized() const = 0;
};

class LoggingAdvertising : public Advertising {
public:
    void initialize() override;
    void showFullScreenVideo() override;
    bool initialized() const override { return initialized_; }

    int initializeCalls = 0;
    int videosAsked = 0;

private:
    bool initialized_ = false;
};

}  // namespace engine
