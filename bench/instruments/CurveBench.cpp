// The G-sensor chart repaints at every time update: a full render of a
// 1920 x 200 chart holding an hour of samples (25 per second).
#include "instruments/CGSensorChart.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

void BM_CurveFullRepaint(benchmark::State& state)
{
    constexpr int kSamples = 3600 * 25;
    std::vector<Acceleration> samples(kSamples);
    for (int i = 0; i < kSamples; ++i)
        samples[static_cast<std::size_t>(i)] = {i * 40, 0.22 * std::sin(i * 0.05), 0.33 * std::cos(i * 0.03), 1.0};
    CGSensorChart chart;
    chart.resize(1920, 200);
    chart.ClearSamples();
    chart.AppendSamples(samples);
    // The rate is 25 per second expressed per millisecond, 0.025, the same unit as the steps
    // above.
    chart.SetSampleRate(25.0 / 1000);
    chart.SetTimeScale(0.01);
    chart.SetWindowMode(2);
    chart.RecalcWindow();
    int ms = 0;
    for (auto _ : state) {
        chart.SetPosition(ms);
        // Each repaint is 100 ms later than the one before, wrapping at the end of the hour
        // (3,600,000 ms), so after 36,000 iterations the position is back at 0.
        ms = (ms + 100) % (3600 * 1000);
        benchmark::DoNotOptimize(chart.Render());
    }
}

} // namespace

BENCHMARK(BM_CurveFullRepaint)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    // This is set before the QApplication is built, which picks the platform when it is
    // constructed, so the chart renders without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
