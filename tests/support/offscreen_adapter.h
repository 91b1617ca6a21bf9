// A screen adapter that shows nothing and takes no keys: the frame buffer is
// all there is, for tests and benchmarks that read the picture from memory.
#pragma once

#include "platform/screen/graph_result.h"
#include "platform/screen/screen_adapter.h"

namespace orvex::test {

class OffscreenAdapter : public screen::ScreenAdapter {
public:
    int open(std::string&) override { return screen::grOk; }
    void present(const screen::FrameBuffer&) override {}
    void leaveGraphics() override {}
    int close(const screen::FrameBuffer&, std::string&) override { return screen::grOk; }
    bool keysReturnAtOnce() const override { return true; }
    bool paced() const override { return false; }
    screen::InputState pollInput(std::deque<char>&, std::chrono::milliseconds) override
    {
        return screen::InputState::Running;
    }
};

}  // namespace orvex::test
