// A recording of a run: every input the world is given (keys, mouse motion, the cursor, the
// wheel, fingers, pointer presses on the interface), frame by frame, written as a scenario
// file that starts with the run's seed. Running that file in the headless runner gives the
// world the same input at the same frames, so the run comes out the same, frame for frame.
#pragma once

#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/World.h"

namespace engine {

class Recorder {
public:
    // Starts recording `world`'s input into `file`; `note` goes into the file's heading.
    Recorder(World& world, const std::string& file, unsigned long long seed, const std::string& note);
    ~Recorder();
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    bool ok() const { return ok_; }
    const std::string& file() const { return file_; }
    // A command given by the runner rather than the input (entering a level: "load 1").
    void command(const std::string& line);
    // Call after every World::step with its frame time.
    void frame(float dt);
    // Writes the frames not yet written and stops recording.
    void close();

private:
    World& world_;
    std::string file_;
    std::ofstream out_;
    bool ok_ = false;
    bool open_ = false;
    std::vector<std::string> events_;  // this frame's input so far
    long pending_ = 0;                 // frames stepped and not yet written
    float dt_ = 0;                     // the frame time written last
    Vec2 screen_{0, 0};                // the screen size written last
};

}  // namespace engine
