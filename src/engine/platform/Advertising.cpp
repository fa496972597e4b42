/*
 * Counts and logs each request and shows nothing; a video asked for before initialising still
 * counts, with the early call noted.
 */
#include "engine/platform/Advertising.h"

#include "engine/core/Log.h"

namespace engine {

void LoggingAdvertising::initialize() {
    ++initializeCalls;
    initialized_ = true;
    logInfo("advertising: initialise (no advertising in this build)");
}

void LoggingAdvertising::showFullScreenVideo() {
    ++videosAsked;
    logInfo("advertising: full-screen video asked for", initialized_ ? "" : " before initialising");
}

}  // namespace engine
