// Costs of the engine's presentation models: the ui layout (the check of a frame in which
// nothing changed, and the whole pass) and pointer routing over a menu the size of the game's, and the start-up cost of synthesising the built-in sound clips.
#include <benchmark/benchmark.h>

#include "engine/audio/Audio.h"
#include "engine/core/TypeInfo.h"
#include "engine/ui/Ui.h"

namespace {

using namespace engine;

// Fifteen canvases of twenty elements each (a panel, buttons with labels, images), about the
// size of the main menu object with all its canvases.
struct Menu {
    World world{Project{}};
    UiService& svc = ui(world);
    Menu() {
        registerUiTypes(registry());
        svc.setScreenSize({1920, 1080});
        for (int c = 0; c < 15; ++c) {
            SceneObject& canvas = world.createObject("Canvas" + std::to_string(c));
            canvas.addComponent<Canvas>().sortingOrder = c;
            SceneObject& panel = world.createObject("Panel", &canvas);
            panel.addComponent<RectTransform>().stretch();
            panel.addComponent<Image>();
            for (int i = 0; i < 6; ++i) {
                SceneObject& b = world.createObject("Button" + std::to_string(i), &panel);
                auto& rt = b.addComponent<RectTransform>();
                rt.anchorMin = rt.anchorMax = {0.5f, 1.0f - 0.15f * float(i + 1)};
                rt.sizeDelta = {400, 100};
                b.addComponent<Image>();
                b.addComponent<Button>();
                SceneObject& label = world.createObject("Text", &b);
                label.addComponent<RectTransform>().stretch();
                auto& t = label.addComponent<Text>();
                t.text = "<color=#ffcc00>Level</color> " + std::to_string(i);
                t.resizeTextForBestFit = (i % 2) == 0;
                SceneObject& icon = world.createObject("Icon", &b);
                icon.addComponent<RectTransform>();
                icon.addComponent<Image>();
            }
            if (c != 14) canvas.getComponent<Canvas>()->setEnabled(c % 3 == 0);  // most canvases are off, as in play
        }
    }
};

// A frame's layout call when nothing has changed: the walk that finds every canvas clean.
void BM_UiLayout(benchmark::State& state) {
    Menu m;
    m.svc.layout();
    const uint64_t passes = m.svc.layoutPasses();
    for (auto _ : state) {
        m.svc.layout();
        benchmark::DoNotOptimize(m.svc.drawList().data());
    }
    state.counters["drawn"] = double(m.svc.drawList().size());
    state.counters["passes"] = double(m.svc.layoutPasses() - passes);  // 0: none was redone
}
BENCHMARK(BM_UiLayout);

// The whole pass: one button of the topmost canvas moves every frame.
void BM_UiLayoutChanged(benchmark::State& state) {
    Menu m;
    auto* rt = m.world.findPathAny("Canvas14/Panel/Button0")->getComponent<RectTransform>();
    const uint64_t passes = m.svc.layoutPasses();
    float x = 0;
    for (auto _ : state) {
        rt->anchoredPosition.x = (x = x > 100 ? 0 : x + 1);
        m.svc.layout();
        benchmark::DoNotOptimize(m.svc.drawList().data());
    }
    state.counters["passes"] = benchmark::Counter(double(m.svc.layoutPasses() - passes), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_UiLayoutChanged);

void BM_UiTap(benchmark::State& state) {
    Menu m;
    float x = 0;
    for (auto _ : state) {
        m.svc.tap({760 + x, 700});
        x = x > 300 ? 0 : x + 7;
    }
}
BENCHMARK(BM_UiTap);

void BM_UiRaycast(benchmark::State& state) {
    Menu m;
    m.svc.layout();
    for (auto _ : state) benchmark::DoNotOptimize(m.svc.receiverAt({960, 540}));
}
BENCHMARK(BM_UiRaycast);

void BM_RichTextParse(benchmark::State& state) {
    const std::string text = "Find the <color=#ff0000>clock details</color>: <b>3</b> of <color=yellow>5</color> delivered";
    for (auto _ : state) benchmark::DoNotOptimize(parseRichText(text, Color{}));
}
BENCHMARK(BM_RichTextParse);

// Every built-in clip, made from nothing: what the desktop game pays at start-up.
void BM_SynthesizeAllClips(benchmark::State& state) {
    double seconds = 0;
    for (auto _ : state) {
        seconds = 0;
        for (const auto& info : builtinClips()) {
            const AudioClip c = synthesizeClip(info.name);
            seconds += c.length();
            benchmark::DoNotOptimize(c.samples.data());
        }
    }
    state.counters["clips"] = double(builtinClips().size());
    state.counters["audio_s"] = seconds;
}
BENCHMARK(BM_SynthesizeAllClips)->Unit(benchmark::kMillisecond);

void BM_SynthesizeFootstep(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(synthesizeClip("step_gravel_2").samples.data());
}
BENCHMARK(BM_SynthesizeFootstep)->Unit(benchmark::kMicrosecond);

}  // namespace
