/*
 * Collects input lines through callbacks set on the world's Input and UiService, and writes them
 * as scenario text in the order a replay needs. Lines gather in events_ until frame() is called
 * after a step. That call first writes the run of earlier frames, then any change of frame time or
 * screen size, then the gathered lines. The callbacks capture this, so close() has to unhook them
 * before the recorder goes away.
 */
#include "engine/scenario/Recorder.h"

#include "engine/input/Input.h"
#include "engine/ui/UiService.h"

namespace engine {

Recorder::Recorder(World& world, const std::string& file, unsigned long long seed, const std::string& note)
    : world_(world), file_(file), out_(file, std::ios::trunc) {
    ok_ = open_ = bool(out_);
    if (!ok_) return;
    out_ << "# A recorded run (" << note << "): every input, frame by frame. Replay it with\n"
         << "#   morvaneth --headless --fresh-data --scenario " << file << "\n"
         << "seed " << seed << "\n";
    auto add = [this](const std::string& line) { events_.push_back(line); };
    input(world_).recordLine = add;
    if (UiService* ui = world_.service<UiService>()) ui->recordLine = add;
}

Recorder::~Recorder() { close(); }

void Recorder::command(const std::string& line) {
    if (open_) events_.push_back(line);
}

void Recorder::frame(float dt) {
    if (!open_) return;
    Vec2 screen = screen_;
    if (UiService* ui = world_.service<UiService>()) screen = ui->screenSize();
    const bool newDt = dt != dt_, newScreen = !(screen == screen_);
    if (events_.empty() && !newDt && !newScreen) {
        ++pending_;
        return;
    }
    // The input given before this frame's step, after the frames before it.
    if (pending_ > 0) out_ << "frames " << pending_ << "\n";
    if (newDt) out_ << "dt " << exactText(dt) << "\n";
    if (newScreen) out_ << "screen " << exactText(screen.x) << " " << exactText(screen.y) << "\n";
    for (const auto& e : events_) out_ << e << "\n";
    events_.clear();
    dt_ = dt;
    screen_ = screen;
    // The frame just stepped is not written yet, so the count restarts at 1. With input on the
    // fourth frame after three quiet ones, the file gets "frames 3", then the input line, and the
    // fourth frame waits in the new count.
    pending_ = 1;
}

void Recorder::close() {
    if (!open_) return;
    open_ = false;
    input(world_).recordLine = nullptr;
    if (UiService* ui = world_.service<UiService>()) ui->recordLine = nullptr;
    // Input given after the last step changes nothing that was recorded.
    if (pending_ > 0) out_ << "frames " << pending_ << "\n";
    out_.flush();
    ok_ = ok_ && bool(out_);
}

}  // namespace engine
